// DXF32.FLT: LINE, POLYLINE, LWPOLYLINE, CIRCLE and ARC entities of a DXF
// text file as metafile figures. One drawing unit is one model unit (1/72
// inch); the units per inch are chosen so that every coordinate fits 16
// bits, and y turns downward. Open figures become polylines, closed ones a
// one-polygon polypolygon that repeats its first point.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filters/common/filter_support.h"

namespace {

constexpr size_t kMaxLine = 4096;
// Counts the repeated first point too, since the count goes into a signed 16-bit parameter.
constexpr size_t kMaxFigurePoints = 32767;
// Widest angle between neighbouring arc points; a full circle takes 36 chords.
constexpr double kChordDegrees = 10.0;

struct Point {
    double x, y;
};

struct Figure {
    std::vector<Point> points;
    // The closing point is not stored for this; ImportGr repeats the first one when it writes the
    // record.
    bool closed;
};

struct Pair {
    int code;
    std::string value;
};

// Splits the text into code/value pairs; LF or CR LF end a line.
uint16_t ReadPairs(const std::vector<uint8_t>& bytes, std::vector<Pair>* pairs) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        if (stop - start > kMaxLine) return FilterInvalidData;
        std::string line(reinterpret_cast<const char*>(bytes.data()) + start, stop - start);
        const size_t first = line.find_first_not_of(" \t");
        const size_t last = line.find_last_not_of(" \t");
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
        // A line end that closes the text starts no further line, because the loop stops at start
        // == size.
        start = end + 1;
    }
    // Codes and values alternate line by line, so an odd count means that the last code has no
    // value.
    if (lines.size() % 2) return FilterIncomplete;
    for (size_t i = 0; i < lines.size(); i += 2) {
        char* end = nullptr;
        // On overflow strtol returns the limit of long, so the range test refuses oversized codes
        // as well.
        const long code = std::strtol(lines[i].c_str(), &end, 10);
        if (lines[i].empty() || *end || code < 0 || code > 1071) return FilterInvalidData;
        pairs->push_back(Pair{int(code), lines[i + 1]});
    }
    return 0;
}

// A finite number below 1e9 in size; value is left alone otherwise.
bool Number(const std::string& text, double* value) {
    char* end = nullptr;
    // strtod also takes inf and nan, hence the finite test. The 1e9 bound lets ReadEntities cast
    // the flags to int without overflow.
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(v) || std::fabs(v) >= 1e9) return false;
    *value = v;
    return true;
}

// Capitals are made of a alone, so b must be given in capitals: Line matches LINE.
bool SameText(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// The pairs of one entity: from after its "0" pair to before the next one.
struct Entity {
    // Both pointers reach into the pairs vector, which must stay alive and unchanged while the
    // entity is used.
    const Pair* begin;
    const Pair* end;
    // The first pair with the code decides. If its text is not a number the result is false, and
    // later pairs with that code are not tried.
    bool Value(int code, double* value) const {
        for (const Pair* p = begin; p != end; ++p)
            if (p->code == code) return Number(p->value, value);
        return false;
    }
};

// Cuts the sweep into equal steps of at most kChordDegrees and stores both ends: 25 degrees gives
// 3 steps and 4 points. A circle gives 37 points, the last falling on the first.
void AddArc(double cx, double cy, double r, double startDeg, double sweepDeg, bool closed,
            std::vector<Figure>* figures) {
    const int steps = std::max(1, int(std::ceil(sweepDeg / kChordDegrees)));
    Figure f{{}, closed};
    for (int i = 0; i <= steps; ++i) {
        const double a = (startDeg + sweepDeg * i / steps) * M_PI / 180.0;
        f.points.push_back(Point{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    figures->push_back(f);
}

// Steps from one code 0 pair to the next, treating the pairs between as that entity's data.
// Unknown entities are passed over, but a known one with missing or malformed numbers ends the
// import.
uint16_t ReadEntities(const std::vector<Pair>& pairs, std::vector<Figure>* figures) {
    bool sectionsSeen = false, inEntities = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].code != 0) continue;
        const std::string& name = pairs[i].value;
        size_t next = i + 1;
        while (next < pairs.size() && pairs[next].code != 0) ++next;
        const Entity e{pairs.data() + i + 1, pairs.data() + next};
        if (SameText(name, "SECTION")) {
            sectionsSeen = true;
            inEntities = e.begin != e.end && e.begin->code == 2 && SameText(e.begin->value, "ENTITIES");
            continue;
        }
        if (SameText(name, "ENDSEC")) {
            inEntities = false;
            continue;
        }
        if (SameText(name, "EOF")) break;
        // A text without any SECTION is read as bare entities. Once a section has been seen,
        // entities count inside ENTITIES alone, so shapes defined in other sections are not drawn.
        if (sectionsSeen && !inEntities) continue;
        double x1, y1, x2, y2, r, a0, a1, flags = 0;
        if (SameText(name, "LINE")) {
            if (!e.Value(10, &x1) || !e.Value(20, &y1) || !e.Value(11, &x2) || !e.Value(21, &y2))
                return FilterInvalidData;
            figures->push_back(Figure{{{x1, y1}, {x2, y2}}, false});
        } else if (SameText(name, "CIRCLE")) {
            if (!e.Value(10, &x1) || !e.Value(20, &y1) || !e.Value(40, &r) || !(r > 0)) return FilterInvalidData;
            AddArc(x1, y1, r, 0.0, 360.0, true, figures);
        } else if (SameText(name, "ARC")) {
            if (!e.Value(10, &x1) || !e.Value(20, &y1) || !e.Value(40, &r) || !e.Value(50, &a0) ||
                !e.Value(51, &a1) || !(r > 0))
                return FilterInvalidData;
            // Arcs run counterclockwise from a0 to a1. From 350 to 10 the difference is -340,
            // which becomes a sweep of 20; equal angles give 0 and so a full turn of 360.
            double sweep = std::fmod(a1 - a0, 360.0);
            if (sweep <= 0) sweep += 360.0;
            AddArc(x1, y1, r, a0, sweep, false, figures);
        } else if (SameText(name, "LWPOLYLINE")) {
            // The result is ignored on purpose: without code 70 flags stays 0 and the figure is
            // open. Bit 1 marks it closed.
            e.Value(70, &flags);
            Figure f{{}, (int(flags) & 1) != 0};
            // Code 10 repeats for each vertex, so the pairs are walked here instead of through
            // Value, which would find the first one again and again. The 20 must follow its 10
            // directly.
            for (const Pair* p = e.begin; p != e.end; ++p) {
                if (p->code != 10) continue;
                const Pair* q = p + 1;
                if (q == e.end || q->code != 20 || !Number(p->value, &x1) || !Number(q->value, &y1))
                    return FilterInvalidData;
                f.points.push_back(Point{x1, y1});
            }
            if (f.points.size() < 2) return FilterInvalidData;
            figures->push_back(f);
        } else if (SameText(name, "POLYLINE")) {
            e.Value(70, &flags);
            Figure f{{}, (int(flags) & 1) != 0};
            // The vertices are entities of their own behind the POLYLINE, so they are gathered
            // here until another name turns up; that one must be SEQEND.
            size_t at = next;
            while (at < pairs.size() && SameText(pairs[at].value, "VERTEX") && pairs[at].code == 0) {
                size_t end = at + 1;
                while (end < pairs.size() && pairs[end].code != 0) ++end;
                const Entity v{pairs.data() + at + 1, pairs.data() + end};
                if (!v.Value(10, &x1) || !v.Value(20, &y1)) return FilterInvalidData;
                f.points.push_back(Point{x1, y1});
                at = end;
            }
            if (at >= pairs.size() || !SameText(pairs[at].value, "SEQEND")) return FilterIncomplete;
            // A polyline with fewer than two points is dropped without an error, unlike an
            // LWPOLYLINE. Either way the figures kept have two points or more, which ImportGr
            // relies on.
            if (f.points.size() >= 2) figures->push_back(f);
            // Leaves i on SEQEND, so that the loop goes on behind it and does not visit the
            // vertices again.
            i = at;
        }
    }
    return 0;
}

// Units per inch that keep every coordinate within 16 bits; integers map
// exactly when the drawing allows a whole multiple of 72.
uint16_t FitUnitsPerInch(const std::vector<Figure>& figures, double* scale) {
    // Starting at 1 avoids a division by zero when all points lie at the origin.
    double extent = 1.0;
    for (const Figure& f : figures)
        for (const Point& p : f.points) extent = std::max(extent, std::max(std::fabs(p.x), std::fabs(p.y)));
    const double limit = kFilterMaxSide;
    // An extent of 1000 gives multiple 32, so 2304 units per inch and a scale of 32. An extent of
    // 50000 gives multiple 0, so the fraction is used: 47 units per inch, where the farthest
    // coordinate becomes about 32639.
    const double multiple = std::floor(limit / extent);
    double units = multiple >= 1.0 ? std::min(72.0 * multiple, 72.0 * std::floor(limit / 72.0))
                                   : std::floor(limit * 72.0 / extent);
    while (units >= 1.0 && std::fabs(extent * units / 72.0) > limit) units -= 1.0;
    // Reached when even one unit per inch would overflow; the caller takes 0 as failure and scale
    // is not set.
    if (units < 1.0) return 0;
    *scale = units / 72.0;
    return uint16_t(units);
}

// The rounded value must fit 16 bits, which holds for points scaled by the result of
// FitUnitsPerInch.
int16_t Coordinate(double v) { return int16_t(std::lround(v)); }

}  // namespace

extern "C" int ImportGr(HDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL) {
    if (!picture) return FilterInvalidData;
    std::memset(picture, 0, sizeof *picture);
    std::vector<uint8_t> bytes;
    if (uint16_t code = ReadFilterFile(file, &bytes)) return code;
    std::vector<Pair> pairs;
    if (uint16_t code = ReadPairs(bytes, &pairs)) return code;
    std::vector<Figure> figures;
    if (uint16_t code = ReadEntities(pairs, &figures)) return code;
    if (figures.empty()) return FilterIncomplete;
    double scale = 1.0;
    const uint16_t units = FitUnitsPerInch(figures, &scale);
    if (!units) return FilterInvalidData;

    MetafileBytes records;
    // Five zero words describe a solid black pen of width 0. It is the first object created, so it
    // gets index 0, which the next record selects.
    records.Record(META_CREATEPENINDIRECT, {0, 0, 0, 0, 0});
    records.Record(META_SELECTOBJECT, {0});
    // Starts inside out, so that the first point sets all four sides.
    int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Figure& f : figures) {
        std::vector<int16_t> coords;
        for (const Point& p : f.points) {
            const int16_t x = Coordinate(p.x * scale), y = Coordinate(-p.y * scale);
            coords.push_back(x);
            coords.push_back(y);
            box[0] = std::min<int32_t>(box[0], x);
            box[1] = std::min<int32_t>(box[1], y);
            box[2] = std::max<int32_t>(box[2], x);
            box[3] = std::max<int32_t>(box[3], y);
        }
        if (f.closed) {
            coords.push_back(coords[0]);
            coords.push_back(coords[1]);
        }
        const size_t count = coords.size() / 2;
        if (count > kMaxFigurePoints) return FilterMetafileTooBig;
        std::vector<int16_t> params;
        // A polypolygon takes the number of polygons before the point count, a polyline the point
        // count alone.
        if (f.closed) params = {1, int16_t(count)};
        else params = {int16_t(count)};
        params.insert(params.end(), coords.begin(), coords.end());
        records.Record(f.closed ? META_POLYPOLYGON : META_POLYLINE, params);
        // Checked after each record, so that a drawing with many figures stops early instead of
        // growing to the end.
        if (records.Size() > kFilterMaxFileBytes) return FilterMetafileTooBig;
    }
    HMETAFILE metafile = records.Finish();
    if (!metafile) return FilterNoMemory;
    picture->metafile = metafile;
    std::memcpy(picture->bounds, box, sizeof box);
    picture->unitsPerInch = units;
    return 0;
}

// zobdump FILE                prints the design as JSON
// zobdump --rewrite IN OUT    reads IN and writes it again as OUT
// Both read without merging into a fresh document; a damaged file prints the
// error to stderr and exits 1.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "model/design_file.h"
#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/settings.h"

namespace {

// Text, alignment and font of one text frame, held outside the object because TypeData finds no
// text in the record itself. The string is a copy owned here, so it stays valid whatever happens
// to the buffer that KeepFrame was given.
struct FrameText {
    std::string text;
    uint16_t alignment;
    LOGFONT font;
};
// Keyed by the object's address, so an entry means something only while that object lives.
// KeepFrame fills it during the read; GiveFrame and TypeData look frames up afterwards.
std::map<const ObjectRecord*, FrameText> gFrames;

// Installed as gTextFrameLoaded. A frame with null text gets no entry, which GiveFrame reports as
// false and TypeData prints as a null text. An empty string does get an entry. A second call for
// the same frame replaces the first.
void KeepFrame(ObjectRecord* frame, const TextFrameContent* content) {
    if (content->text) gFrames[frame] = {content->text, content->alignment, content->font};
}

// Installed as gTextFrameContent, the counterpart of KeepFrame. Returns false and leaves content
// untouched when nothing was kept for the frame.
bool GiveFrame(const ObjectRecord* frame, TextFrameContent* content) {
    auto it = gFrames.find(frame);
    if (it == gFrames.end()) return false;
    // Lends a pointer into the map entry, not a copy. The caller must not free it, and it holds
    // only until that entry is changed or erased.
    content->text = it->second.text.c_str();
    content->alignment = it->second.alignment;
    content->font = it->second.font;
    return true;
}

// Set once PrintError has written something, so that main adds its general message only when no
// specific one came out.
bool gReported = false;
void PrintError(const char* text, const char* caption) {
    std::fprintf(stderr, "zobdump: %s: %s\n", caption, text);
    gReported = true;
}

std::string Quote(const char* s) {
    std::string out = "\"";
    // The unsigned view matters: where plain char is signed, bytes from 0x80 up would be negative,
    // pass the < 0x20 test as such and print with extra leading f digits.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += char(*p);
        } else if (*p < 0x20 || *p >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", *p);
            out += buffer;
        } else {
            out += char(*p);
        }
    }
    return out + "\"";
}

// JSON has no literals for NaN or the infinities, so these come out as quoted strings, and a
// consumer must accept either a number or a string here.
std::string Float(float f) {
    if (std::isnan(f)) return "\"NaN\"";
    if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buffer[32];
    // Nine significant digits are enough to get the same 32-bit float back, so two dumps differ
    // wherever finite values differ. 0.1f prints as 0.100000001.
    std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(f));
    return buffer;
}

std::string Vector(const float v[3]) {
    return "[" + Float(v[0]) + "," + Float(v[1]) + "," + Float(v[2]) + "]";
}

std::string Colour(const uint16_t c[3]) {
    return "[" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "]";
}

std::string Font(const LOGFONT& f) {
    // One byte longer than the field and zeroed, because a face name that fills lfFaceName
    // completely has no terminator, and Quote runs until it meets one.
    char face[sizeof(f.lfFaceName) + 1] = {};
    std::memcpy(face, f.lfFaceName, sizeof(f.lfFaceName));
    return "{\"height\":" + std::to_string(f.lfHeight) + ",\"width\":" + std::to_string(f.lfWidth) +
           ",\"escapement\":" + std::to_string(f.lfEscapement) +
           ",\"orientation\":" + std::to_string(f.lfOrientation) +
           ",\"weight\":" + std::to_string(f.lfWeight) + ",\"italic\":" + std::to_string(f.lfItalic) +
           ",\"underline\":" + std::to_string(f.lfUnderline) +
           ",\"strikeOut\":" + std::to_string(f.lfStrikeOut) +
           ",\"charSet\":" + std::to_string(f.lfCharSet) +
           ",\"outPrecision\":" + std::to_string(f.lfOutPrecision) +
           ",\"clipPrecision\":" + std::to_string(f.lfClipPrecision) +
           ",\"quality\":" + std::to_string(f.lfQuality) +
           ",\"pitchAndFamily\":" + std::to_string(f.lfPitchAndFamily) + ",\"faceName\":" + Quote(face) +
           "}";
}

// Declared early because TypeData and Object call each other: a dimension's label is itself an
// object.
std::string Object(const ObjectRecord* o);

// Returns the type-specific part as a JSON value. A type without a branch, or an opening,
// dimension or label whose typeData is null, falls through to null.
std::string TypeData(const ObjectRecord* o) {
    if (o->type == ObjWall) {
        int n = 0;
        // Counts direct children of whatever type, without checking that they are doors or
        // windows.
        for (const ObjectRecord* m = o->firstChild; m; m = m->next) ++n;
        return "{\"openingCount\":" + std::to_string(n) + "}";
    }
    if ((o->type == ObjDoor || o->type == ObjWindow) && o->typeData) {
        OpeningFileRecord r;
        // Openings are printed from the file form of the record, which refers to walls by index.
        // Those numbers stay comparable between runs, as pointers would not. r has no initial
        // values, so the printed fields rest on this call.
        WallRefToIndex(o, o->parent, &r);
        return "{\"openingType\":" + std::to_string(r.openingType) + ",\"style\":" + std::to_string(r.style) +
               ",\"startWallIndex\":" + std::to_string(r.startWallIndex) +
               ",\"endWallIndex\":" + std::to_string(r.endWallIndex) +
               ",\"startDistance\":" + Float(r.startDistance) + ",\"endDistance\":" + Float(r.endDistance) +
               ",\"width\":" + Float(r.width) + ",\"height\":" + Float(r.height) +
               ",\"sillHeight\":" + Float(r.sillHeight) + ",\"hingeSide\":" + std::to_string(r.hingeSide) +
               ",\"swingAngle\":" + Float(r.swingAngle) + ",\"swingFlags\":" + std::to_string(r.swingFlags) +
               ",\"verticalBars\":" + std::to_string(r.verticalBars) +
               ",\"horizontalBars\":" + std::to_string(r.horizontalBars) +
               ",\"frameWidth\":" + Float(r.frameWidth) + "}";
    }
    if (IsDimensionType(o->type) && o->typeData) {
        const auto* r = static_cast<const DimensionRecord*>(o->typeData);
        return "{\"styleFlags\":" + std::to_string(r->styleFlags) + ",\"plusValue\":" + Float(r->plusValue) +
               ",\"minusValue\":" + Float(r->minusValue) +
               ",\"label\":" + (r->label ? Object(r->label) : std::string("null")) + "}";
    }
    if (o->type == ObjDimensionLabel && o->typeData) {
        const auto* r = static_cast<const DimensionLabelRecord*>(o->typeData);
        return "{\"styleLow\":" + std::to_string(r->styleLow) + ",\"styleHigh\":" + std::to_string(r->styleHigh) +
               ",\"option\":" + std::to_string(r->option) + ",\"font\":" + Font(r->font) + "}";
    }
    if (o->type == ObjTextFrame) {
        auto it = gFrames.find(o);
        if (it == gFrames.end()) return "{\"text\":null}";
        return "{\"text\":" + Quote(it->second.text.c_str()) +
               ",\"alignment\":" + std::to_string(it->second.alignment) + ",\"font\":" + Font(it->second.font) +
               "}";
    }
    return "null";
}

std::string Point(const PointRecord* p) {
    return "{\"kind\":" + std::to_string(p->kind) + ",\"selected\":" + std::to_string(p->selected) +
           ",\"locked\":" + std::to_string(p->locked) + ",\"inTangent\":" + Vector(p->inTangent) +
           ",\"position\":" + Vector(p->position) + ",\"outTangent\":" + Vector(p->outTangent) +
           ",\"auxVector\":" + Vector(p->auxVector) + ",\"capTexture\":" + std::to_string(p->capTexture) +
           ",\"sideTexture\":" + std::to_string(p->sideTexture) + "}";
}

// Serialises an object with its points and, recursively, its children, so stack depth follows the
// nesting. Point and Object never return an empty string, which is why an empty accumulator
// reliably marks the first element, the one without a comma.
std::string Object(const ObjectRecord* o) {
    std::string points;
    for (const PointRecord* p = o->firstPoint; p; p = p->next) points += (points.empty() ? "" : ",") + Point(p);
    std::string children;
    for (const ObjectRecord* c = o->firstChild; c; c = c->next) {
        children += (children.empty() ? "" : ",") + Object(c);
    }
    return "{\"type\":" + std::to_string(o->type) + ",\"closed\":" + std::to_string(o->closed) +
           ",\"flag\":" + std::to_string(o->flag) + ",\"colourA\":" + Colour(o->colourA) +
           ",\"colourB\":" + Colour(o->colourB) + ",\"colourC\":" + Colour(o->colourC) +
           ",\"lineWidth\":" + Float(o->lineWidth) + ",\"lineStyle\":" + std::to_string(o->lineStyle) +
           ",\"pattern\":" + std::to_string(o->pattern) + ",\"outlineCount\":" + std::to_string(o->outlineCount) +
           ",\"pointCount\":" + std::to_string(o->pointCount) + ",\"textureMode\":" + std::to_string(o->textureMode) +
           ",\"texPlane\":" + std::to_string(o->texPlane) + ",\"points\":[" + points + "],\"children\":[" +
           children + "],\"typeData\":" + TypeData(o) + "}";
}

// Assembles the whole design in memory and writes it in one go. It needs doc.settings to be
// non-null and the frames kept by the read.
void PrintDesign(const DocumentContext& doc) {
    std::string out = "{\"magic\":" + std::to_string(gDesignMagic) + ",\"version\":" + std::to_string(gDesignVersion) +
                      ",\"settings\":\"";
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(doc.settings);
    // Dumps the settings as raw bytes in memory order, two hex digits each, so a byte of 10 gives
    // 0a. Any change to the layout of DesignSettings changes this string.
    for (size_t i = 0; i < sizeof(DesignSettings); ++i) {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02x", bytes[i]);
        out += hex;
    }
    out += "\",\"layers\":[";
    for (const LayerRecord* l = doc.firstLayer; l; l = l->next) {
        if (l != doc.firstLayer) out += ",";
        out += "{\"name\":" + Quote(l->name) + ",\"visible\":" + std::to_string(l->visible) +
               ",\"selectable\":" + std::to_string(l->selectable) + ",\"height\":" + Float(l->height) +
               ",\"objects\":[";
        for (const ObjectRecord* o = l->firstObject; o; o = o->next) {
            if (o != l->firstObject) out += ",";
            out += Object(o);
        }
        out += "]}";
    }
    out += "]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

int Usage() {
    std::fprintf(stderr, "usage: zobdump FILE\n       zobdump --rewrite IN OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The option counts only with exactly four arguments, program name included. With two, argv[1]
    // is always taken as a file name, even if it reads --rewrite.
    const bool rewrite = argc == 4 && std::strcmp(argv[1], "--rewrite") == 0;
    if (!rewrite && argc != 2) return Usage();
    const char* in = rewrite ? argv[2] : argv[1];

    DocumentContext doc = {};
    doc.undoAction = UndoNone;
    doc.settings = NewDesignSettings();
    if (!doc.settings) return 1;
    // ReadDesignFile and WriteDesignFile take only a path, so the document and the hooks reach
    // them through globals, which must be set before the first call.
    gActiveDocument = &doc;
    gMergeOnRead = 0;
    gShowFormatErrorBox = PrintError;
    gTextFrameLoaded = KeepFrame;
    gTextFrameContent = GiveFrame;

    int status = 0;
    if (!ReadDesignFile(in)) {
        // PrintError may already have explained the failure through the hook; this covers failures
        // that reported nothing.
        if (!gReported) std::fprintf(stderr, "zobdump: %s: cannot read a design from this file\n", in);
        status = 1;
    } else if (rewrite) {
        if (!WriteDesignFile(argv[3])) {
            std::fprintf(stderr, "zobdump: %s: cannot write the file\n", argv[3]);
            status = 1;
        }
    } else {
        PrintDesign(doc);
    }
    while (doc.firstLayer) DeleteLayer(doc.firstLayer);
    std::free(doc.settings);
    // doc is a local variable, so the global must not keep its address after main returns.
    gActiveDocument = nullptr;
    return status;
}

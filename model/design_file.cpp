/*
 * Converts the openings of a wall between memory, where they point at the wall's points, and the
 * file, where they hold positions in its point list. A copy by field name moves the shared values,
 * and the two point references are translated by walking the list. The whole-wall functions pair
 * the n-th member with the n-th record, so both lists must keep the same order. The hooks and the
 * default font for text frames are also defined here.
 */
#include "model/design_file.h"

#include <cstring>

#include "model/openings.h"

LOGFONT gTextFrameDefaultFont = {-200, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, 0, 0, 0, "Arial"};

void (*gTextFrameLoaded)(ObjectRecord* frame, const TextFrameContent* content) = nullptr;
bool (*gTextFrameContent)(const ObjectRecord* frame, TextFrameContent* content) = nullptr;

namespace {

bool IsWall(const ObjectRecord* wall) { return wall && wall->type == ObjWall; }

uint32_t WallPointIndex(const ObjectRecord* wall, const PointRecord* point) {
    uint32_t index = 0;
    for (const PointRecord* p = wall->firstPoint; p; p = p->next, ++index) {
        if (p == point) return index;
    }
    return 0;
}

PointRecord* WallPointAt(const ObjectRecord* wall, uint32_t index) {
    PointRecord* p = wall->firstPoint;
    for (uint32_t i = 0; p && i < index; ++i) p = p->next;
    // With 4 points, index 3 gives the last one, while index 4 runs off the list and gives the
    // first.
    return p ? p : wall->firstPoint;
}

// The fields that an OpeningRecord and its file form share by name: all but
// the wall-point references and the generated parts.
template <typename From, typename To>
void CopyOpeningFields(const From& from, To* to) {
    to->openingType = from.openingType;
    to->style = from.style;
    to->startDistance = from.startDistance;
    to->endDistance = from.endDistance;
    to->width = from.width;
    to->height = from.height;
    to->sillHeight = from.sillHeight;
    to->hingeSide = from.hingeSide;
    to->swingAngle = from.swingAngle;
    to->swingFlags = from.swingFlags;
    to->verticalBars = from.verticalBars;
    to->horizontalBars = from.horizontalBars;
    to->frameWidth = from.frameWidth;
}

}  // namespace

void WallRefToIndex(const ObjectRecord* opening, const ObjectRecord* wall,
                    OpeningFileRecord* stored) {
    // Cleared before the checks, so that an early return leaves zeros and partRefs and pad45 never
    // carry stray memory into the file.
    std::memset(stored, 0, sizeof(*stored));
    const OpeningRecord* record = GetOpeningRecord(opening);
    if (!record || !IsWall(wall)) return;
    CopyOpeningFields(*record, stored);
    stored->startWallIndex = WallPointIndex(wall, record->startWallPoint);
    stored->endWallIndex = WallPointIndex(wall, record->endWallPoint);
}

void WallRefToPointer(ObjectRecord* opening, const ObjectRecord* wall,
                      const OpeningFileRecord* stored) {
    OpeningRecord* record = GetOpeningRecord(opening);
    if (!record || !IsWall(wall)) return;
    // The parts must go before the memset, which wipes the record's references to them.
    FreeOpeningParts(record);
    std::memset(record, 0, sizeof(*record));
    CopyOpeningFields(*stored, record);
    record->startWallPoint = WallPointAt(wall, stored->startWallIndex);
    record->endWallPoint = WallPointAt(wall, stored->endWallIndex);
}

void WallRefsToIndices(const ObjectRecord* wall, std::vector<OpeningFileRecord>* stored) {
    stored->clear();
    if (!IsWall(wall)) return;
    for (const ObjectRecord* member = wall->firstChild; member; member = member->next) {
        // A member without a record still takes a zeroed entry, so later members keep their
        // positions.
        stored->emplace_back();
        WallRefToIndex(member, wall, &stored->back());
    }
}

void WallRefsToPointers(ObjectRecord* wall, const std::vector<OpeningFileRecord>& stored) {
    if (!IsWall(wall)) return;
    size_t i = 0;
    for (ObjectRecord* member = wall->firstChild; member && i < stored.size();
         member = member->next, ++i) {
        WallRefToPointer(member, wall, &stored[i]);
    }
}

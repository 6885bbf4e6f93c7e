#include "model/design_file.h"

#include <cstring>

LOGFONT gTextFrameDefaultFont = {-200, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, 0, 0, 0, "Arial"};

void (*gTextFrameLoaded)(ObjectRecord* frame, const TextFrameContent* content) = nullptr;
bool (*gTextFrameContent)(const ObjectRecord* frame, TextFrameContent* content) = nullptr;

uint32_t WallPointIndex(const ObjectRecord* wall, const PointRecord* point) {
    uint32_t index = 0;
    for (const PointRecord* p = wall ? wall->firstPoint : nullptr; p; p = p->next, ++index) {
        if (p == point) return index;
    }
    return 0;
}

PointRecord* WallPointAt(const ObjectRecord* wall, uint32_t index) {
    if (!wall) return nullptr;
    PointRecord* p = wall->firstPoint;
    for (uint32_t i = 0; p && i < index; ++i) p = p->next;
    return p ? p : wall->firstPoint;
}

void OpeningToFile(const OpeningRecord* opening, const ObjectRecord* wall,
                   OpeningFileRecord* stored) {
    std::memset(stored, 0, sizeof(*stored));
    if (!opening) return;
    stored->openingType = opening->openingType;
    stored->style = opening->style;
    stored->startWallIndex = WallPointIndex(wall, opening->startWallPoint);
    stored->endWallIndex = WallPointIndex(wall, opening->endWallPoint);
    stored->startDistance = opening->startDistance;
    stored->endDistance = opening->endDistance;
    stored->width = opening->width;
    stored->height = opening->height;
    stored->sillHeight = opening->sillHeight;
    stored->hingeSide = opening->hingeSide;
    stored->swingAngle = opening->swingAngle;
    stored->swingFlags = opening->swingFlags;
    stored->verticalBars = opening->verticalBars;
    stored->horizontalBars = opening->horizontalBars;
    stored->frameWidth = opening->frameWidth;
}

void OpeningFromFile(const OpeningFileRecord* stored, const ObjectRecord* wall,
                     OpeningRecord* opening) {
    std::memset(opening, 0, sizeof(*opening));
    opening->openingType = stored->openingType;
    opening->style = stored->style;
    opening->startWallPoint = WallPointAt(wall, stored->startWallIndex);
    opening->endWallPoint = WallPointAt(wall, stored->endWallIndex);
    opening->startDistance = stored->startDistance;
    opening->endDistance = stored->endDistance;
    opening->width = stored->width;
    opening->height = stored->height;
    opening->sillHeight = stored->sillHeight;
    opening->hingeSide = stored->hingeSide;
    opening->swingAngle = stored->swingAngle;
    opening->swingFlags = stored->swingFlags;
    opening->verticalBars = stored->verticalBars;
    opening->horizontalBars = stored->horizontalBars;
    opening->frameWidth = stored->frameWidth;
}

// Walls in plan (x, z) with their doors and windows in a design view whose
// display lengths equal model units, looking down on the floor.
#pragma once

#include <cmath>
#include <vector>

#include "../transform_tools/fixture.h"
#include "editing/hit_testing.h"
#include "editing/wall_drag.h"
#include "model/openings.h"
#include "model/units.h"
#include "model/walls.h"
#include "platform/internal/testing.h"

namespace {

class Walls : public Transforms {
protected:
    void SetUp() override {
        Transforms::SetUp();
        if (HasFatalFailure()) return;
        settings->worldUnit = UnitInches;
        settings->drawingScale = 72.0f;
        LookAt(PlaneFloor);
    }

    // An unselected wall through the plan points at height y.
    ObjectRecord* Wall(std::vector<std::pair<float, float>> xz, float thickness = 6.0f, uint8_t closed = 0,
                       float y = 0.0f) {
        std::vector<Vec3> v;
        for (auto [x, z] : xz) v.push_back({x, y, z});
        ObjectRecord* wall = MakePlainObject(ObjWall, closed, v, 0, Layer());
        wall->lineWidth = thickness;
        RebuildWallShapes(wall);
        ComputeObjectBounds(wall);
        return wall;
    }

    // A door or window on the segment from point `start` to the next (the
    // first after the last), its centre `centre` from the start, its jambs
    // at height y; the wall's last member.
    static ObjectRecord* Opening(ObjectRecord* wall, int start, float centre, float width,
                                 uint16_t type = ObjDoor, float y = 0.0f) {
        PointRecord* a = ObjectPoints(wall)[start];
        PointRecord* b = a->next ? a->next : wall->firstPoint;
        const float length = Plan(a, b);
        auto* record = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
        record->openingType = type;
        record->style = type == ObjDoor ? StyleDoorFrame : StyleWindowRail;
        record->startWallPoint = a;
        record->endWallPoint = b;
        record->startDistance = centre;
        record->endDistance = length - centre;
        record->width = width;
        record->height = 80.0f;
        record->sillHeight = type == ObjWindow ? 30.0f : 0.0f;
        record->frameWidth = 3.0f;
        const uint16_t colour[3] = {7, 8, 9};
        const float box[4] = {0, 0, 0, 0};
        ObjectRecord* opening =
            CreateObject(type, 0, 1, colour, colour, 1.0f, 6, 0, box, nullptr, nullptr, wall, wall->layer, record);
        for (float d : {centre - width / 2, centre + width / 2}) {
            const float f = d / length;
            const float p[3] = {a->position[0] + f * (b->position[0] - a->position[0]), y,
                                a->position[2] + f * (b->position[2] - a->position[2])};
            AppendObjectPoint(CreatePoint(PointOrdinary, 0, 0, nullptr, p, nullptr, nullptr, opening), opening);
        }
        opening->outlineCount = 1;
        ObjectRecord** link = &wall->firstChild;
        ObjectRecord* last = nullptr;
        while (*link) last = *link, link = &(*link)->next;
        *link = opening;
        opening->prev = last;
        ComputeObjectBounds(opening);
        BuildOpeningGeometry(opening);
        return opening;
    }

    static float Plan(const PointRecord* a, const PointRecord* b) {
        return std::hypot(b->position[0] - a->position[0], b->position[2] - a->position[2]);
    }
    static OpeningRecord* Record(const ObjectRecord* opening) { return GetOpeningRecord(opening); }
    static std::vector<ObjectRecord*> Members(const ObjectRecord* wall) {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* o = wall->firstChild; o; o = o->next) out.push_back(o);
        return out;
    }
    // Plan distances of the jambs from the segment's start.
    static std::pair<float, float> Jambs(const ObjectRecord* opening) {
        const OpeningRecord* r = Record(opening);
        return {Plan(r->startWallPoint, opening->firstPoint), Plan(r->startWallPoint, opening->firstPoint->next)};
    }
    // Where the model point lies in the view (logical pixels).
    static POINT Project(float x, float y, float z) {
        ProjectModelPoint(&x, &y, &z);
        return {ClampedPixel(x), ClampedPixel(y)};
    }
    // The mouse messages the queued input made, removed undispatched.
    static void DropMouseMessages() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
    }
    // Lets the cursor reach the input still queued.
    static void DrainInput() {
        POINT p;
        while (PlatformHeadlessPendingInput()) GetCursorPos(&p);
    }
    // Queues the drag, then runs the door drag on the hit record directly.
    void DragOpening(ObjectRecord* opening, PointRecord* jamb, const std::vector<POINT>& path) {
        gHitRecord = HitRecord{};
        gHitRecord.hit = 1;
        gHitRecord.object = opening;
        if (jamb) {
            gHitRecord.vertexHit = 1;
            gHitRecord.point = jamb;
        } else {
            gHitRecord.edgeHit = 1;
            gHitRecord.point = opening->firstPoint;
            gHitRecord.secondPoint = opening->firstPoint->next;
        }
        DrainInput();
        QueueDrag(path);
        DragOpeningAlongWall(0, 0, EventDown);
        DrainInput();
        DropMouseMessages();
    }
};

}  // namespace

// Selected objects in a front view in wire frame, dragged with the Pointer,
// Rotate, Skew and Extrude tools through queued mouse input.
#pragma once

#include <cmath>
#include <cstring>

#include "../drag/drag_fixture.h"
#include "editing/transform_tools.h"
#include "editing/undo.h"
#include "editing/wire_frame.h"
#include "model/object_copy.h"

namespace {

class Transforms : public DesignView {
protected:
    POINT c{};  // a logical pixel away from the origin markers

    void SetUp() override {
        DesignView::SetUp();
        if (HasFatalFailure()) return;
        gCurrentTool = 200;
        settings->renderStyle = StyleWireFrame;
        settings->originMarkerX = settings->originMarkerZ = 0;
        c = Offset(Centre(), 60, 40);
    }
    // A closed outline through the pixels' model points, selected.
    ObjectRecord* Outline(std::initializer_list<POINT> corners, uint16_t type = ObjRectangle) {
        std::vector<Vec3> v;
        for (POINT p : corners) v.push_back({float(p.x), float(p.y), settings->gridOriginZ});
        ObjectRecord* o = MakePlainObject(type, 1, v, 1, Layer());
        ComputeObjectBounds(o);
        return o;
    }
    // The box of w x h pixels with its top left corner at p.
    ObjectRecord* Box(POINT p, int w, int h) {
        return Outline({p, Offset(p, w, 0), Offset(p, w, h), Offset(p, 0, h)});
    }
    void Drag(const std::vector<POINT>& path) {
        QueueDrag(path);
        RunInput();
    }
    static std::vector<Vec3> Positions(const ObjectRecord* o) {
        std::vector<Vec3> out;
        for (PointRecord* p : ObjectPoints(o)) out.push_back({p->position[0], p->position[1], p->position[2]});
        return out;
    }
    // Every coordinate of the object moved by (dx, dy) from before, exactly.
    static void ExpectMoved(const ObjectRecord* o, const std::vector<Vec3>& before, float dx, float dy,
                            const char* what) {
        const std::vector<PointRecord*> points = ObjectPoints(o);
        ASSERT_EQ(points.size(), before.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i]->position[0], before[i].x + dx) << what << " point " << i;
            EXPECT_EQ(points[i]->position[1], before[i].y + dy) << what << " point " << i;
            EXPECT_EQ(points[i]->position[2], before[i].z) << what << " point " << i;
        }
    }
    static void ExpectNearAll(const ObjectRecord* o, const std::vector<Vec3>& expected, float tolerance) {
        const std::vector<PointRecord*> points = ObjectPoints(o);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) ExpectNear3(points[i], expected[i], tolerance);
    }
    static bool UndoOffered() {
        SendMessage(gFrameWnd, WM_INITMENUPOPUP, WPARAM(GetSubMenu(gMainMenu, 1)), 1);
        return !(GetMenuState(gMainMenu, 16, MF_BYCOMMAND) & MF_GRAYED);
    }
    void ClearLayer() {
        while (ObjectRecord* o = Layer()->firstObject) FreeObject(o);
        ClearUndoState();
    }
};

}  // namespace

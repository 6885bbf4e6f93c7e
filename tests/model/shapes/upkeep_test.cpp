// View facing, the fixed tool camera, group boxes and the redraw switch of
// text-frame windows.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixture.h"
#include "model/object_copy.h"
#include "platform/win32.h"

namespace {

class Upkeep : public ShapesTest {
protected:
    // A closed two-row surface facing +z or -z in the front plane.
    ObjectRecord* MakeSurface(bool reversed) {
        std::vector<Vec3> row = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        // Exchanging the second and fourth corners keeps the square's outline but runs round it
        // the other way, which reverses the winding.
        if (reversed) std::swap(row[1], row[3]);
        std::vector<Vec3> points = row;
        // The second row repeats the four corners at z + 5, giving eight points in all. The
        // outlineCount of 2 set below has to agree with that, as it tells how many rows the points
        // divide into.
        for (Vec3 v : row) points.push_back({v.x, v.y, v.z + 5});
        ObjectRecord* surface = MakeObject(ObjPolygon, 1, points);
        surface->outlineCount = 2;
        return surface;
    }
};

TEST_F(Upkeep, ViewFacingFollowsTheCamera) {
    ObjectRecord* front = MakeSurface(false);
    ObjectRecord* back = MakeSurface(true);
    ObjectRecord* flat = MakeObject(ObjPolygon, 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    flat->facing = 5;  // one outline: not a surface to face
    for (ObjectRecord* o : {front, back, flat}) ComputeViewFacing(o);
    EXPECT_EQ(front->facing, -back->facing);
    // The facing is tied to ComputeSurfaceWinding rather than to a fixed sign: 1 when it reports
    // true, otherwise -1.
    EXPECT_EQ(front->facing, ComputeSurfaceWinding(front, 0) ? 1 : -1);
    EXPECT_EQ(flat->facing, 5);
    int16_t seenFromFront = front->facing;

    // Turned half round, the same surface faces the other way.
    gViewTrig[kTrigCosTurn] = -1.0f;
    ComputeViewFacing(front);
    EXPECT_EQ(front->facing, -seenFromFront);
}

// RecomputeWithFixedCamera has to do three things: compute facings under its own camera, skip
// hidden layers, and leave gViewTrig matching the user's view. The test works out the first by
// hand, plants a marker value for the second and reads the trig table back for the third.
TEST_F(Upkeep, FixedCameraFacingThenTheViewIsSetBack) {
    ObjectRecord* surface = MakeSurface(false);
    LayerRecord* hidden = CreateLayer("Hidden", 0, 1, nullptr);
    ASSERT_NE(hidden, nullptr);
    AppendLayer(hidden);
    ObjectRecord* unseen = MakeSurface(false);
    // MakeSurface puts the object on the fixture's layer, so it is unlinked before it joins
    // another one. An object is chained through its own next pointer and can't be in two layer
    // lists at once.
    UnlinkObject(unseen);
    AddObjectToLayer(unseen, hidden);
    unseen->facing = 5;

    // The expected facing under the tool camera, worked out by hand.
    SetupViewTransform(20.0f, 330.0f, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
    ComputeViewFacing(surface);
    int16_t expected = surface->facing;
    // Cleared so that the match below has to come from RecomputeWithFixedCamera and not from the
    // call just made.
    surface->facing = 0;

    // The trig table still holds the 20 and 330 degree camera at this point. Tilt and turn of 0
    // therefore require it to be rebuilt from these variables afterwards, with cosines 1 and sines
    // 0.
    gViewTilt = 0;
    gViewTurn = 0;
    gPerspectiveOn = 0;
    RecomputeWithFixedCamera(document.firstLayer);
    EXPECT_EQ(surface->facing, expected);
    EXPECT_EQ(unseen->facing, 5);
    EXPECT_FLOAT_EQ(gViewTrig[kTrigCosTilt], 1.0f);
    EXPECT_FLOAT_EQ(gViewTrig[kTrigCosTurn], 1.0f);
    EXPECT_FLOAT_EQ(gViewTrig[kTrigSinTilt], 0.0f);
    EXPECT_FLOAT_EQ(gViewTrig[kTrigSinTurn], 0.0f);
}

TEST_F(Upkeep, GroupBoxesCoverTheirMembers) {
    ObjectRecord* member = MakeObject(ObjPolygon, 1, {{-4, 2, 1}, {6, 8, 3}}, 0);
    // A member is reached through its group, so it leaves the layer's own list before the group is
    // added there.
    UnlinkObject(member);
    const uint16_t colour[3] = {};
    const float box[4] = {};
    ObjectRecord* group = CreateObject(ObjGroup, 0, 0, colour, colour, 0, 6, 0, box, nullptr,
                                       member, nullptr, layer, nullptr);
    member->parent = group;
    member->layer = layer;
    AddObjectToLayer(group, layer);

    // The last argument limits the refresh to selected groups. The box was created as zeros, so a
    // 0 here means that it was not written.
    RefreshGroupBounds(document.firstLayer, 0, 0, 1);  // not selected: left alone
    EXPECT_EQ(group->bounds3D[1], 0);
    RefreshGroupBounds(document.firstLayer, 0, 0, 0);
    // The boxes start with top and left: the members' smallest y is 2 and smallest x is -4. Index
    // 5 of the 3D box is the largest z, 3.
    EXPECT_EQ(group->bounds3D[0], 2);
    EXPECT_EQ(group->bounds3D[1], -4);
    EXPECT_EQ(group->bounds3D[5], 3);
    EXPECT_EQ(group->bounds2D[1], -4);
    EXPECT_EQ(group->bounds2D[3], 6);
}

// Shared between the window procedure, which appends to it, and the test, which clears it before
// each step it wants to observe.
std::vector<std::pair<HWND, WPARAM>> gRedraws;

// Notes each WM_SETREDRAW with its on or off value, then passes the message on so that the window
// still behaves normally.
LRESULT CALLBACK RedrawProbe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETREDRAW) gRedraws.emplace_back(hwnd, wp);
    return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(Upkeep, TextWindowsRedrawOnlyOnVisibleLayers) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = RedrawProbe;
    wc.lpszClassName = "ShapesRedrawProbe";
    ASSERT_NE(RegisterClass(&wc), 0);
    auto probe = [] {
        return CreateWindow("ShapesRedrawProbe", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr);
    };
    HWND shown = probe(), hiddenWindow = probe(), grouped = probe();
    ObjectRecord* visibleFrame = MakeObject(ObjTextFrame, 1, {{0, 0, 0}});
    visibleFrame->typeData = shown;

    LayerRecord* hidden = CreateLayer("Hidden", 0, 1, nullptr);
    ASSERT_NE(hidden, nullptr);
    AppendLayer(hidden);
    ObjectRecord* hiddenFrame = MakeObject(ObjTextFrame, 1, {{0, 0, 0}});
    UnlinkObject(hiddenFrame);
    AddObjectToLayer(hiddenFrame, hidden);
    hiddenFrame->typeData = hiddenWindow;
    // A member frame is switched with its group.
    ObjectRecord* member = MakeObject(ObjTextFrame, 1, {{0, 0, 0}});
    UnlinkObject(member);
    member->typeData = grouped;
    member->layer = hidden;
    hiddenFrame->firstChild = member;
    member->parent = hiddenFrame;

    gRedraws.clear();
    RefreshTextWindowsVisibility();
    // The order matters in this comparison: the visible layer comes before the appended one, and a
    // parent before its child. One message is expected for each window, so a member visited twice
    // would fail too.
    std::vector<std::pair<HWND, WPARAM>> expected = {
        {shown, TRUE}, {hiddenWindow, FALSE}, {grouped, FALSE}};
    EXPECT_EQ(gRedraws, expected);

    gRedraws.clear();
    member->layer = nullptr;  // an object without a layer is not touched
    SetTextWindowVisibility(member);
    EXPECT_TRUE(gRedraws.empty());

    // The windows are detached from their frames before they are destroyed, so that no record
    // keeps a dead handle.
    for (ObjectRecord* o : {visibleFrame, hiddenFrame, member}) o->typeData = nullptr;
    for (HWND w : {shown, hiddenWindow, grouped}) DestroyWindow(w);
}

}  // namespace

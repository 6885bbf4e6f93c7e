// Cut, Copy and Paste through the memory stream.
#include "model/clipboard.h"
#include "model/file/design_fixture.h"
#include "model/selection.h"

namespace {

// Runs Cut, Copy and Paste on rectangles and groups in a one-layer design and checks both the
// objects that come back and the globals behind the clipboard. A copy or cut writes the selection
// to gStreamBuffer as file records closed by a two-byte end tag; PasteSelection reads them back
// and appends to the layer, which is why LastObject finds the newest paste. gPasteOffset is the
// shared state: it holds the displacement of the next paste, 36 after a copy and 0 after a cut,
// and grows by 36 with each paste.
class ClipboardTest : public DesignBuildTest {
protected:
    LayerRecord* layer = nullptr;

    void SetUp() override {
        // The base fixture has to run first, because the lines below write through
        // document.settings.
        DesignBuildTest::SetUp();
        gPointSelectionMode = 0;
        // Globals outlive a test, so a step left by an earlier one would shift the positions
        // expected here.
        gPasteOffset = 0.0f;
        document.settings->drawingPlane = PlaneFloor;
        layer = AddLayer("L");
    }

    static ObjectRecord* LastObject(LayerRecord* l) {
        // Returns null for an empty layer, so callers check the object count or compare the result
        // first.
        ObjectRecord* o = l->firstObject;
        while (o && o->next) o = o->next;
        return o;
    }
};

// Offsets are measured from the copied place, not from the last paste: on the floor plane the
// third copy of (10, 20, 30) lands at (118, 20, 138).
TEST_F(ClipboardTest, PastesStepThirtySixUnitsAlongTheDrawingPlane) {
    struct Plane {
        int16_t plane;
        float dx, dy, dz;
    };
    // A factor of 1 marks an axis lying in the plane, so the axis across the plane must stay
    // unchanged.
    const Plane planes[] = {{PlaneFloor, 1, 0, 1}, {PlaneFront, 1, 1, 0}, {PlaneSide, 0, 1, 1}};
    for (const Plane& p : planes) {
        SCOPED_TRACE(p.plane);
        while (layer->firstObject) FreeObject(layer->firstObject);
        document.settings->drawingPlane = p.plane;
        ObjectRecord* original = Rect(layer, 10, 20, 30, 1);
        CopyCommand();
        ASSERT_NE(gStreamBuffer, nullptr);
        // One rectangle record is 2 tag + 77 header + 4 count + 4 x 77 point bytes = 391, and the
        // end tag adds 2.
        EXPECT_EQ(gStreamBufferSize, 391u + 2u);
        EXPECT_EQ(gStreamMemoryMode, 0);
        EXPECT_EQ(gStreamOffset, 0u);
        for (int n = 1; n <= 3; ++n) {
            PasteSelection();
            ObjectRecord* pasted = LastObject(layer);
            ASSERT_NE(pasted, original);
            const float d = 36.0f * n;
            EXPECT_EQ(pasted->firstPoint->position[0], 10 + d * p.dx);
            EXPECT_EQ(pasted->firstPoint->position[1], 20 + d * p.dy);
            EXPECT_EQ(pasted->firstPoint->position[2], 30 + d * p.dz);
            EXPECT_TRUE(IsObjectSelected(pasted));
            EXPECT_FALSE(IsObjectSelected(original));
            EXPECT_EQ(original->firstPoint->position[0], 10.0f);
        }
        EXPECT_EQ(CountObjects(layer), 4);
        // 36 from the copy plus three pastes of 36: the place the next paste would take.
        EXPECT_EQ(gPasteOffset, 144.0f);
    }
}

// The original is gone after a cut, so the first paste uses offset 0 and the second steps by 36,
// from 5 to 41 and from 7 to 43.
TEST_F(ClipboardTest, CutThenPasteRestoresThePlace) {
    Rect(layer, 5, 0, 7, 1);
    Rect(layer, 100, 0, 100, 0);
    CutCommand();
    ASSERT_EQ(CountObjects(layer), 1);
    // Empties the update region, so that a region found after the paste comes from the paste.
    ValidateRect(gActiveDesignView, nullptr);
    PasteSelection();
    RECT dirty = {};
    EXPECT_TRUE(GetUpdateRect(gActiveDesignView, &dirty, FALSE));  // the view repaints
    ASSERT_EQ(CountObjects(layer), 2);
    ObjectRecord* back = LastObject(layer);
    EXPECT_EQ(back->firstPoint->position[0], 5.0f);
    EXPECT_EQ(back->firstPoint->position[2], 7.0f);
    EXPECT_TRUE(IsObjectSelected(back));
    EXPECT_EQ(back->bounds3D[1], 5.0f);
    PasteSelection();
    EXPECT_EQ(LastObject(layer)->firstPoint->position[0], 41.0f);
    EXPECT_EQ(LastObject(layer)->firstPoint->position[2], 43.0f);
}

TEST_F(ClipboardTest, GroupsKeepTheirSelectedMembers) {
    struct Case {
        uint8_t selected[3];
        int members;
    };
    const Case cases[] = {{{1, 1, 1}, 3}, {{0, 1, 0}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        while (layer->firstObject) FreeObject(layer->firstObject);
        ObjectRecord* group = Group(layer);
        for (int i = 0; i < 3; ++i) Member(group, Rect(nullptr, float(10 * i), 0, 0, c.selected[i]));
        CopyCommand();
        PasteSelection();
        ASSERT_EQ(CountObjects(layer), 2);
        ObjectRecord* pasted = LastObject(layer);
        ASSERT_EQ(pasted->type, ObjGroup);
        ASSERT_EQ(CountChildren(pasted), c.members);
        EXPECT_EQ(pasted->firstChild->parent, pasted);
        EXPECT_EQ(pasted->firstChild->layer, layer);
        // Checked on z, which starts at 0 for each member; x would differ between the cases, since
        // the members stand at 0, 10 and 20.
        EXPECT_EQ(pasted->firstChild->firstPoint->position[2], 36.0f);
    }
}

TEST_F(ClipboardTest, PartlySelectedObjectMovesOnlyItsSelectedPoints) {
    ObjectRecord* rect = Rect(layer, 0, 0, 0, 0);
    rect->firstPoint->selected = 1;
    rect->firstPoint->next->selected = 1;
    CopyCommand();
    PasteSelection();
    ObjectRecord* pasted = LastObject(layer);
    ASSERT_NE(pasted, rect);
    // The corners start at x = 0, 40, 40, 0; the two selected ones move by 36 and the others stay.
    const float expectedX[4] = {36, 76, 40, 0};
    int i = 0;
    for (PointRecord* p = pasted->firstPoint; p; p = p->next, ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p->selected, i < 2 ? 1 : 0);
        EXPECT_EQ(p->position[0], expectedX[i]);
    }
}

TEST_F(ClipboardTest, CopyOfNothingHoldsTheEndTagAndPastesNothing) {
    Rect(layer, 0, 0, 0, 0);
    Group(layer);  // memberless groups of the current layer go at Paste
    CopyCommand();
    ASSERT_EQ(gStreamBufferSize, 2u);
    // The end tag is 400, stored high byte first as 0x01 0x90.
    EXPECT_EQ(gStreamBuffer[0], 0x01);
    EXPECT_EQ(gStreamBuffer[1], 0x90);
    PasteSelection();
    EXPECT_EQ(CountObjects(layer), 1);
    EXPECT_EQ(layer->firstObject->type, ObjRectangle);
}

TEST_F(ClipboardTest, PasteNeedsTheDesignViewAndAClipboard) {
    Rect(layer, 0, 0, 0, 1);
    PasteSelection();  // nothing copied yet
    EXPECT_EQ(CountObjects(layer), 1);
    CopyCommand();
    HWND view = gActiveDesignView;
    gActiveDesignView = nullptr;
    PasteSelection();
    gActiveDesignView = view;
    EXPECT_EQ(CountObjects(layer), 1);
    // A refused paste does not advance the offset, so it is still the 36 set by the copy.
    EXPECT_EQ(gPasteOffset, 36.0f);
}

}  // namespace

// Single-level undo through command 16 and the Edit menu's Undo item.
#include "drag_fixture.h"

#include <cmath>
#include <cstring>

#include "editing/undo.h"
#include "model/dispatch.h"
#include "model/layers.h"
#include "model/object_copy.h"
#include "model/selection.h"

namespace {

// Checks that command 16 takes back the last action, that a second one redoes it, and that the
// menu text follows. Creations are made with real drags. Transforms are applied directly, and the
// globals a tool would have left (anchor, factors, angle, offset, hit record) are filled in by
// hand before the command is sent. The undo state is split between the document, which holds the
// action and whether it is undone, and globals naming the object and the document it belongs to.
// Both halves must agree, and the later tests cover when they are cleared.
class Undo : public DesignView {
public:
    using DesignView::Centre;
    using DesignView::QueueClick;

protected:
    void SetUp() override {
        DesignView::SetUp();
        gCurrentTool = 300;
    }
    // The Undo item after the Edit menu opens: its text and whether it is enabled.
    std::string UndoItem(bool* enabled = nullptr) {
        // The item is brought up to date when the menu opens, so the message is sent first;
        // without it the text could date from an earlier state.
        SendMessage(gFrameWnd, WM_INITMENUPOPUP, WPARAM(GetSubMenu(gMainMenu, 1)), 1);
        char text[64] = "";
        GetMenuString(gMainMenu, 16, text, sizeof text, MF_BYCOMMAND);
        if (enabled) *enabled = !(GetMenuState(gMainMenu, 16, MF_BYCOMMAND) & MF_GRAYED);
        return text;
    }
    ObjectRecord* DrawRectangle() {
        const POINT a = Offset(Centre(), 10, 10);
        QueueDrag({a, Offset(a, 40, 30)});
        RunInput();
        // The shape comes from the undo record rather than the layer, and it is whatever
        // gCurrentTool draws, an oval for tool 301.
        return gUndoObject;
    }
    // Selects the objects and records a transform of the selection as its tool would.
    void RecordTransform(int16_t action, ObjectRecord* hit) {
        gActiveDocument->undoAction = action;
        gActiveDocument->undone = 0;
        gUndoPending = 1;
        gUndoDocument = gActiveDocument;
        gHitRecord = HitRecord{};
        gHitRecord.hit = 1;
        gHitRecord.object = hit;
    }
    static std::vector<Vec3> Positions(ObjectRecord* o) {
        std::vector<Vec3> out;
        for (PointRecord* p : ObjectPoints(o)) out.push_back({p->position[0], p->position[1], p->position[2]});
        return out;
    }
    static void ExpectPositions(ObjectRecord* o, const std::vector<Vec3>& expected, float tolerance) {
        const std::vector<PointRecord*> points = ObjectPoints(o);
        // A mismatch leaves this helper but not the calling test; it keeps the loop from reading
        // past the shorter list.
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) ExpectNear3(points[i], expected[i], tolerance);
    }
};

TEST_F(Undo, CommandSixteenTogglesACreationAndTheMenuFollows) {
    bool enabled = true;
    EXPECT_EQ(UndoItem(&enabled), "Undo");
    EXPECT_FALSE(enabled);
    ObjectRecord* object = DrawRectangle();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(UndoItem(&enabled), "Undo Rectangle");
    EXPECT_TRUE(enabled);
    ValidateRect(view, nullptr);
    Command(16);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(UndoItem(), "Redo Rectangle");
    RECT update;
    EXPECT_TRUE(GetUpdateRect(view, &update, FALSE)) << "the object's box is repainted";
    Command(16);
    // The same pointer comes back, so undoing a creation takes the object out of its layer without
    // freeing it.
    EXPECT_EQ(Layer()->firstObject, object);
    EXPECT_EQ(UndoItem(), "Undo Rectangle");
    gCurrentTool = 301;
    DrawRectangle();
    EXPECT_EQ(UndoItem(), "Undo Oval");
}

TEST_F(Undo, AnUndoneCreationIsFreedWhenTheActionIsForgotten) {
    // Each forgets an undone creation; the object, out of every layer, must be freed.
    struct Case {
        const char* what;
        void (*forget)(Undo*);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and reach the
    // fixture through the argument.
    const Case cases[] = {
        {"a new drag", [](Undo* t) { t->QueueClick(t->Centre()); t->RunInput(); }},
        {"a command that changes the design", [](Undo*) { Command(5199); }},
        {"no current layer", [](Undo*) {
             LayerRecord* layer = gActiveDocument->currentLayer;
             // The undone object belongs to no layer, so forgetting it must work without a current
             // one. The layer is put back for the Command and the count that follow.
             gActiveDocument->currentLayer = nullptr;
             ClearUndoState();
             gActiveDocument->currentLayer = layer;
         }},
    };
    for (const Case& c : cases) {
        ASSERT_NE(DrawRectangle(), nullptr) << c.what;
        // After this command the undo record is what still holds the object, so dropping the
        // record without freeing the object would leak it.
        Command(16);
        ASSERT_EQ(gActiveDocument->undone, 1);
        c.forget(this);
        EXPECT_EQ(gUndoObject, nullptr) << c.what;
        EXPECT_EQ(gActiveDocument->undoAction, UndoNone) << c.what;
        Command(16);
        EXPECT_EQ(ObjectCount(), 0) << c.what << ": nothing comes back";
    }
}

TEST_F(Undo, RedoPutsTheObjectAtTheEndOfTheCurrentLayerOrKeepsItWithoutOne) {
    ObjectRecord* object = DrawRectangle();
    Command(16);
    LayerRecord* first = gActiveDocument->currentLayer;
    // With no layer to receive the object the redo is refused, and the record must stay undone so
    // that a later command can still bring it back.
    gActiveDocument->currentLayer = nullptr;
    Command(16);
    EXPECT_EQ(gActiveDocument->undone, 1) << "no layer to link it into";
    EXPECT_EQ(object->layer, nullptr);
    LayerRecord* second = CreateLayer("Second", 1, 1, nullptr);
    AppendLayer(second);
    // An object already in the second layer shows that the redone one is linked in after it and
    // not at the front.
    MakePlainObject(ObjPolygon, 1, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, 0, second);
    gActiveDocument->currentLayer = second;
    Command(16);
    EXPECT_EQ(object->layer, second);
    EXPECT_EQ(object->next, nullptr);
    EXPECT_EQ(second->firstObject->next, object);
    // The redo follows the current layer, not the one the rectangle was drawn in, so the first
    // layer stays empty.
    EXPECT_EQ(first->firstObject, nullptr);
    gActiveDocument->currentLayer = first;
}

TEST_F(Undo, ResizeIsUndoneByTheInverseInPlaneFactorsAndNeverByAZeroOne) {
    LookAt(PlaneFloor);
    ObjectRecord* o = AddRectangle({{10, 3, 10}, {30, 3, 10}, {30, 3, 40}, {10, 3, 40}});
    const std::vector<Vec3> before = Positions(o);
    const float anchor[3] = {10, 3, 10};
    std::memcpy(gLastTransformAnchor, anchor, sizeof anchor);
    const float scale[3] = {2.0f, 7.0f, 1.5f};  // y is across the floor: ignored
    std::memcpy(gLastResizeScale, scale, sizeof scale);
    TransformRecord forward = {};
    forward.scaleX = 2.0f, forward.scaleY = 1.0f, forward.scaleZ = 1.5f;
    forward.anchorX = 10, forward.anchorZ = 10;
    // About the anchor (10, 10) on the floor, x 30 moves to 10 + 20 * 2 = 50 and z 40 to 10 + 30 *
    // 1.5 = 55. Undo scales by 1/2 and 1/1.5 about the same anchor to return to 30 and 40.
    ApplyToAllLayers(gActiveDocument->firstLayer, 1, OpResize, &forward);
    const std::vector<Vec3> resized = Positions(o);
    RecordTransform(UndoResize, o);
    Command(16);
    ExpectPositions(o, before, 1e-4f);
    EXPECT_EQ(UndoItem(), "Redo Resize");
    Command(16);
    ExpectPositions(o, resized, 1e-4f);
    // A factor of zero has no inverse. The command must leave the points exactly where they are,
    // hence the tolerance of zero, and must not mark the action undone.
    gLastResizeScale[0] = 0.0f;
    Command(16);
    ExpectPositions(o, resized, 0.0f);
    EXPECT_EQ(gActiveDocument->undone, 0) << "a zero factor cannot be undone";
}

TEST_F(Undo, RotateIsUndoneAboutTheCentreTheToolTurnedAbout) {
    ObjectRecord* triangle = AddRectangle({{0, 0, -1080}, {40, 0, -1080}, {5, 30, -1080}});
    ObjectRecord* square = AddRectangle({{60, 60, -1080}, {80, 60, -1080}, {80, 80, -1080}, {60, 80, -1080}});
    const std::vector<Vec3> t0 = Positions(triangle), s0 = Positions(square);
    TransformRecord forward = {};
    forward.angle = 0.7f;
    // This is the average of the triangle's corners: (0 + 40 + 5) / 3 = 15 and (0 + 0 + 30) / 3 =
    // 10. The middle of its box is (20, 15), so an undo that worked out a centre of its own could
    // miss, while the recorded one returns both objects.
    forward.anchorX = 15, forward.anchorY = 10, forward.anchorZ = -1080;
    ApplyToAllLayers(gActiveDocument->firstLayer, 1, OpRotate, &forward);
    const std::vector<Vec3> t1 = Positions(triangle);
    gLastRotateAngle = 0.7f;
    gLastRotateCentre[0] = 15, gLastRotateCentre[1] = 10, gLastRotateCentre[2] = -1080;
    RecordTransform(UndoRotate, triangle);
    Command(16);
    ExpectPositions(triangle, t0, 1e-4f);
    ExpectPositions(square, s0, 1e-4f);
    Command(16);
    ExpectPositions(triangle, t1, 1e-4f);
}

TEST_F(Undo, MoveUndoReversesTheAppliedOffsetAndOnlyTheDraggedLineEnd) {
    ObjectRecord* line = MakePlainObject(ObjLine, 0, {{0, 0, -1080}, {50, 0, -1080}}, 1, Layer());
    PointRecord* end = line->firstPoint->next;
    line->firstPoint->position[0] += 12.0f;  // the move tool dragged the first end by 12
    gLastMoveOffset[0] = 12.0f, gLastMoveOffset[1] = 0.0f, gLastMoveOffset[2] = 0.0f;
    RecordTransform(UndoMove, line);
    // The hit on a vertex limits the undo to that one end. It is set after RecordTransform, which
    // clears the record.
    gHitRecord.vertexHit = 1;
    gHitRecord.point = line->firstPoint;
    Command(16);
    EXPECT_NEAR(line->firstPoint->position[0], 0.0f, 1e-5f);
    // If the offset were taken from the whole line, this end would land at 38.
    EXPECT_NEAR(end->position[0], 50.0f, 1e-5f);
    // The undo must leave the selection of the other end as it should be for later commands, with
    // no held point remaining.
    EXPECT_EQ(end->selected, 1);
    EXPECT_EQ(gUndoHeldPoint, 0);
    EXPECT_EQ(UndoItem(), "Redo Move");
}

TEST_F(Undo, AnotherDocumentCannotUndoAndShowsNoUndo) {
    ObjectRecord* object = DrawRectangle();
    DocumentContext* mine = gActiveDocument;
    // The copy shares its layers with the first design but has its own undo fields, while
    // gUndoDocument still names the first. Command 16 must therefore do nothing, even though the
    // copy has an action set.
    DocumentContext other = *mine;
    other.undoAction = UndoMove;  // left from an older drag
    gActiveDocument = &other;
    bool enabled = true;
    Command(16);
    EXPECT_EQ(object->layer, mine->currentLayer) << "the first design keeps its rectangle";
    other.undoAction = UndoNone;
    UndoItem(&enabled);
    EXPECT_FALSE(enabled);
    // The copy is local to this test, so the global has to return to the real document before the
    // test ends.
    gActiveDocument = mine;
    // A drag in the first design forgets what the other one still names.
    other.undoAction = UndoMove;
    gUndoDocument = &other;
    // The new drag clears the action of the document named in gUndoDocument, not just of the
    // active one, and then takes over the record.
    DrawRectangle();
    EXPECT_EQ(other.undoAction, UndoNone);
    EXPECT_EQ(gUndoDocument, mine);
}

TEST_F(Undo, APressThatOnlySelectsForgetsATransformButNotACreation) {
    gCurrentTool = 200;
    settings->renderStyle = StyleWireFrame;  // hit-tested by its wire frame
    for (int16_t action : {UndoMove, UndoRectangle}) {
        const POINT c = Offset(Centre(), action == UndoMove ? 60 : 160, 40);  // away from the markers; no double-click
        // The click point is the first corner of the rectangle, so it lies on an edge, where a
        // wire frame can be hit.
        ObjectRecord* o = AddRectangle({{float(c.x), float(c.y), -1080}, {float(c.x + 40), float(c.y), -1080},
                                        {float(c.x + 40), float(c.y + 30), -1080}, {float(c.x), float(c.y + 30), -1080}},
                                       0);
        ComputeObjectBounds(o);
        RecordTransform(action, o);
        QueueClick(c);
        RunInput();
        // Shows that the press reached the object; without that, a creation record left unchanged
        // would prove nothing.
        EXPECT_TRUE(IsObjectSelected(o)) << action;
        EXPECT_EQ(gActiveDocument->undoAction, action == UndoMove ? UndoNone : UndoRectangle) << action;
        FreeObject(o);
    }
}

}  // namespace

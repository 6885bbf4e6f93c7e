// Library objects: dropped into the design at the drop point and grouped,
// refused outside the drawing area; Delete Object on custom and stock objects.
#include "symbol_fixture.h"

#include <cmath>

#include "editing/pointer.h"
#include "model/layers.h"

namespace {

// Exercises library objects through real files in the folder of category 13. The base fixture
// creates that folder and finds entries by their design path, since a test should not depend on
// listing order. One derived fixture saves a small design and drags it into an emptied layer; the
// other writes several designs with companion files and checks which of them survive a deletion.
// In both, the files must exist before Show fills the column.
class Objects : public SymbolBar {
protected:
    void SetUp() override {
        SymbolBar::SetUp();
        if (HasFatalFailure()) return;
        folder = ObjectsFolder(13);
        MakeFolders(folder);
        gObjectCategory = 13;
    }
    // Path of a library file as the program spells it.
    std::string Library(const char* name) const {
        return std::string(gWorkingDir) + "\\Objects\\Dining\\Tables\\" + name;
    }
    int Ordinal(const char* design) const {
        // Ordinals count from 1, leaving 0 to mean that no entry has this path.
        for (int i = 1; i <= gSymEntryCount; ++i)
            if (Record(i) && std::string(Record(i)->designPath) == Library(design)) return i;
        return 0;
    }
    static std::vector<ObjectRecord*> Objects_() {
        std::vector<ObjectRecord*> all;
        // Walks only the layer's top level. A group counts as one object, and its members are
        // reached through firstChild.
        for (ObjectRecord* o = Layer()->firstObject; o; o = o->next) all.push_back(o);
        return all;
    }
    std::string folder;
};

class ObjectDrops : public Objects {
protected:
    void SetUp() override {
        Objects::SetUp();
        if (HasFatalFailure()) return;
        AddFace(0, 0, 10, 10);
        AddFace(20, 0, 30, 10);
        // The two faces exist only to be saved as the library design. They are freed straight
        // afterwards, so whatever a test later finds in the layer came from a drop.
        ASSERT_TRUE(WriteDesignFile(Library("Table.ZOB").c_str()));
        FreeLayerObjects(Layer());
        settings->drawingPlane = PlaneFront;
        // The wide extents and the grid origin of 400 make the test's drop points acceptable; the
        // refusal test changes only the origin.
        settings->extentLeft = -400, settings->extentRight = 400;
        settings->extentTop = -400, settings->extentBottom = 400;
        settings->gridOriginY = 400;
        Render();
        Show(CatObjects);
        ASSERT_EQ(gSymEntryCount, 1);
    }
    // The world point of a view pixel on the drawing plane.
    static void World(int x, int y, float* wx, float* wy) {
        float wz = 0;
        ScreenToWorldPoint(x, y, wx, wy, &wz, 0, nullptr, 1);
    }
    // The bounds hold y before x: entries 1 and 4 are the two x limits, 0 and 3 the two y limits.
    static void Centre(const ObjectRecord* o, float* x, float* y) {
        *x = (o->bounds3D[1] + o->bounds3D[4]) / 2, *y = (o->bounds3D[0] + o->bounds3D[3]) / 2;
    }
};

TEST_F(ObjectDrops, EachDropMergesTheDesignGroupedAtTheDropPoint) {
    DragEntry(1, ViewPoint(100, 120));
    std::vector<ObjectRecord*> placed = Objects_();
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(placed[0]->type, ObjGroup);
    int members = 0;
    for (ObjectRecord* m = placed[0]->firstChild; m; m = m->next) ++members;
    EXPECT_EQ(members, 2);
    // The new group must not be left selected after the drop.
    EXPECT_FALSE(IsObjectSelected(placed[0]));

    DragEntry(1, ViewPoint(160, 90));
    placed = Objects_();
    ASSERT_EQ(placed.size(), 2u);
    float ax, ay, bx, by, x1, y1, x2, y2;
    World(100, 120, &ax, &ay);
    World(160, 90, &bx, &by);
    Centre(placed[0], &x1, &y1);
    Centre(placed[1], &x2, &y2);
    // Whichever came first, the two groups lie as far apart as the drop points.
    EXPECT_NEAR(std::fabs(x2 - x1), std::fabs(bx - ax), 1.01f);
    // Distances are compared instead of positions, so the test need not know which part of the
    // design lands on the cursor. The tolerance allows about one unit of rounding.
    EXPECT_NEAR(std::fabs(y2 - y1), std::fabs(by - ay), 1.01f);
    // Guards the comparisons above, which would also hold if both distances were zero.
    EXPECT_GT(std::fabs(bx - ax), 30.0f);
}

TEST_F(ObjectDrops, OutsideTheDrawingAreaTheCursorSaysNoDragAndNothingIsPlaced) {
    settings->gridOriginY = -390;  // a band the view's pixels do not reach
    const POINT from = EntryCentre(1), to = ViewPoint(100, 120);
    SetCursorPos(from.x, from.y);
    Send(Entry(1), WM_LBUTTONDOWN);
    EXPECT_EQ(gObjectOutlineShown, 1);
    SetCursorPos(to.x, to.y);
    Send(Entry(1), WM_MOUSEMOVE);
    EXPECT_EQ(GetCursor(), gNoDragCursor);
    Send(Entry(1), WM_LBUTTONUP);
    EXPECT_EQ(gObjectOutlineShown, 0);
    EXPECT_TRUE(Objects_().empty());
    // Inside, the finger shows while dragging.
    settings->gridOriginY = 400;
    // Repeats the same drag with only the origin restored, showing that the area caused the
    // refusal.
    SetCursorPos(from.x, from.y);
    Send(Entry(1), WM_LBUTTONDOWN);
    SetCursorPos(to.x, to.y);
    Send(Entry(1), WM_MOUSEMOVE);
    EXPECT_EQ(GetCursor(), gFingerCursor);
    Send(Entry(1), WM_LBUTTONUP);
    EXPECT_EQ(Objects_().size(), 1u);
}

// Four designs cover the cases: Mine has all three files and a [Custom] section, Half is custom
// but has no preview, Stock has a description without that section, and Other is a neighbour with
// a full set. A further file one folder up would reveal a deletion that reaches too far.
class DeleteObject : public Objects {
protected:
    void SetUp() override {
        Objects::SetUp();
        if (HasFatalFailure()) return;
        const char* custom = "[Description]\nObjectName=Mine\n[Custom]\nOption=1\n";
        for (const char* name : {"Mine.ZOB", "Mine.ZPV", "Half.ZOB", "Other.ZOB", "Other.ZOD", "Other.ZPV"})
            WriteText(folder + "/" + name, "x");
        WriteText(folder + "/Mine.ZOD", custom);
        WriteText(folder + "/Half.ZOD", custom);
        WriteText(folder + "/Stock.ZOB", "x");
        WriteText(folder + "/Stock.ZOD", "[Description]\nObjectName=Stock\n");
        WriteText(dir + "/Objects/Dining/keep.txt", "x");
        Show(CatObjects);
        // One entry per .ZOB; the companion files add none.
        ASSERT_EQ(gSymEntryCount, 4);
    }
    // Sets the remembered selection directly, as DeleteCustomObject is called without a click on
    // an entry.
    void Select(const char* design) { gCatalogueSelection[CatObjects - 1] = Ordinal(design); }
    bool Kept(const char* name) const { return Exists(folder + "/" + name); }
    void ExpectNeighboursKept() const {
        for (const char* name : {"Other.ZOB", "Other.ZOD", "Other.ZPV", "Stock.ZOB", "Stock.ZOD"})
            EXPECT_TRUE(Kept(name)) << name;
        EXPECT_TRUE(Exists(dir + "/Objects/Dining/keep.txt"));
    }
};

TEST_F(DeleteObject, AStockObjectIsRefused) {
    Select("Stock.ZOB");
    Answer({VK_RETURN});
    DeleteCustomObject();
    EXPECT_EQ(gAnswer.shown, 1);
    EXPECT_TRUE(Said("This is not a custom object and cannot be deleted."));
    ExpectNeighboursKept();
}

TEST_F(DeleteObject, NoKeepsTheFilesAndYesDeletesOnlyTheEntrysOwn) {
    Select("Mine.ZOB");
    Answer({'N'});
    DeleteCustomObject();
    EXPECT_TRUE(Said("Deleting an object cannot be undone. The object will be permanently deleted from your hard "
                     "drive.  Are you sure you want to permanently delete the selected object?"));
    for (const char* name : {"Mine.ZOB", "Mine.ZOD", "Mine.ZPV"}) EXPECT_TRUE(Kept(name)) << name;
    // Forgets the box from the refused attempt, so the count below covers the second attempt
    // alone.
    gAnswer = BoxAnswer();
    Answer({'Y'});
    DeleteCustomObject();
    EXPECT_EQ(gAnswer.shown, 1);  // no error box
    for (const char* name : {"Mine.ZOB", "Mine.ZOD", "Mine.ZPV"}) EXPECT_FALSE(Kept(name)) << name;
    ExpectNeighboursKept();
}

TEST_F(DeleteObject, AnAbsentPreviewIsSkippedWithoutABox) {
    Select("Half.ZOB");
    Answer({'Y'});
    DeleteCustomObject();
    // The single box is the confirmation; the absent .ZPV must not raise another.
    EXPECT_EQ(gAnswer.shown, 1);
    EXPECT_FALSE(Kept("Half.ZOB"));
    EXPECT_FALSE(Kept("Half.ZOD"));
    ExpectNeighboursKept();
}

TEST_F(DeleteObject, TheEntrysMenuSendsCommand36AndTheColumnIsRefilled) {
    const int mine = Ordinal("Mine.ZOB");
    // Down and Return choose the menu's first item, and Y then answers the confirmation. All three
    // are queued before the press that opens the menu.
    Answer({VK_DOWN, VK_RETURN, 'Y'});
    SendMessage(Entry(mine), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    // Handles the messages still waiting after the menu closes; the deletion and refill are
    // checked only after that.
    Pump();
    EXPECT_EQ(gCatalogueSelection[CatObjects - 1], mine);
    EXPECT_FALSE(Kept("Mine.ZOB"));
    EXPECT_EQ(gSymEntryCount, 3);
    // 0 means the path is no longer listed, so the entry that went is the right one and not merely
    // one of the four.
    EXPECT_EQ(Ordinal("Mine.ZOB"), 0);
}

}  // namespace

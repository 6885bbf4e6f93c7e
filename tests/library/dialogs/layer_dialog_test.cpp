// Layer Properties as click sequences, checked on the layers afterwards.
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "library/layer_dialog.h"

namespace {

// Control ids of the dialog. The scripts pass them to Click, ClickRow and Field, and the checks
// use them to find the same control in a captured window, so they must match the ids the dialog
// gives its controls. kOk equals the Win32 IDOK.
enum { kOk = 1, kNew = 5, kList = 6, kName = 8, kRename = 10, kRemove = 11, kShow = 12, kShowAll = 13, kHide = 14,
       kHideAll = 15 };

class LayerDialogTest : public DialogTest {
protected:
    // Layers "A" (current, holding an object), "B" and "C" (hidden).
    void ThreeLayers() {
        // The document already holds one layer, so "A" is that layer renamed, and the two appended
        // ones follow it in list order.
        std::strcpy(document.firstLayer->name, "A");
        MakePlainObject(ObjRectangle, 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0, document.firstLayer);
        AppendLayer(CreateLayer("B", 1, 1, nullptr));
        AppendLayer(CreateLayer("C", 0, 1, nullptr));
        // The first layer's next is "B", so this must come after the AppendLayer calls. It gives
        // "B" an object, which makes its later removal cover a layer that has content.
        MakePlainObject(ObjRectangle, 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0, document.firstLayer->next);
    }

    // "name" for a visible layer, "(name)" for a hidden one, in order.
    std::vector<std::string> Layers() const {
        std::vector<std::string> names;
        for (const LayerRecord* l = document.firstLayer; l; l = l->next)
            names.push_back(l->visible ? l->name : "(" + std::string(l->name) + ")");
        return names;
    }

    // The result is the dialog's own: 1 when OK closes it, 0 when Escape does.
    int Open(std::vector<Action> script) { return Run(ShowLayerPropertiesDialog, std::move(script)); }

    // Snapshots count from 0 in the order of the Snap() actions in the last script. An index past
    // the end gives null, as does a snapshot without the dialog, so tests assert the pointer
    // before using it.
    const WindowState* Dialog(size_t snap) const {
        return snap < gDriver.snaps.size() ? ShownWindow(gDriver.snaps[snap], "Layer Properties") : nullptr;
    }
};

using Names = std::vector<std::string>;

TEST_F(LayerDialogTest, ListsTheLayersWithTheirVisibility) {
    ThreeLayers();
    EXPECT_EQ(Open({kEscape}), 0);
    const WindowState* dialog = ShownWindow(gDriver.first, "Layer Properties");
    ASSERT_NE(dialog, nullptr);
    // A row is a two-character mark and the name: "* " for a visible layer, two spaces for a
    // hidden one such as "C".
    EXPECT_EQ(dialog->Control(kList)->rows, (Names{"* A", "* B", "  C"}));
    EXPECT_EQ(dialog->Control(kList)->selection, 0);
    EXPECT_EQ(dialog->Text(kName), "A");
}

TEST_F(LayerDialogTest, RefusesToRemoveTheLastOrTheCurrentLayer) {
    // The first Enter answers the message box, not the dialog. The second snapshot therefore shows
    // the dialog again with its row intact, and OK still closes it with 1.
    EXPECT_EQ(Open({Click(kRemove), Snap(), kEnter, Snap(), Click(kOk)}), 1);
    EXPECT_EQ(BoxText(gDriver.snaps[0]), "At least one layer must remain for drawing.");
    ASSERT_NE(Dialog(1), nullptr);
    EXPECT_EQ(Dialog(1)->Control(kList)->rows, Names{"* Untitled"});
    EXPECT_EQ(Layers(), Names{"Untitled"});

    ThreeLayers();
    // Each run starts its snapshots afresh, so index 0 is now the box of this second script. Row 0
    // is "A", the current layer; with three layers present the refusal is about that and not about
    // the last one.
    EXPECT_EQ(Open({ClickRow(kList, 0), Click(kRemove), Snap(), kEnter, Click(kOk)}), 1);
    EXPECT_EQ(BoxText(gDriver.snaps[0]), "This layer is the current drawing layer and cannot be removed.");
    EXPECT_EQ(Layers(), (Names{"A", "B", "(C)"}));
}

TEST_F(LayerDialogTest, NewRenameShowAndHide) {
    ThreeLayers();
    // The cases build on each other: each script starts from the layers the previous one left, so
    // they can't be reordered or dropped singly. Rows count from 0, so in the show and hide case
    // row 2 is "C" and row 4 is "Lamp".
    const struct {
        std::vector<Action> script;
        Names after;
    } cases[] = {
        // New with an empty name field adds a visible "Untitled" row and selects it.
        {{Field(kName, ""), Click(kNew), Snap(), Click(kOk)}, {"A", "B", "(C)", "Untitled"}},
        {{Field(kName, "Lamp"), Click(kNew), Click(kOk)}, {"A", "B", "(C)", "Untitled", "Lamp"}},
        // New, then Remove on that new row: nothing is added.
        {{Field(kName, "Gone"), Click(kNew), Click(kRemove), Click(kOk)}, {"A", "B", "(C)", "Untitled", "Lamp"}},
        {{ClickRow(kList, 1), Field(kName, ""), Click(kRename), Click(kOk)},
         {"A", "Untitled", "(C)", "Untitled", "Lamp"}},
        {{ClickRow(kList, 2), Click(kShow), ClickRow(kList, 4), Click(kHide), Click(kOk)},
         {"A", "Untitled", "C", "Untitled", "(Lamp)"}},
        {{Click(kHideAll), Click(kOk)}, {"(A)", "(Untitled)", "(C)", "(Untitled)", "(Lamp)"}},
        {{Click(kShowAll), Click(kOk)}, {"A", "Untitled", "C", "Untitled", "Lamp"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.script), 1);
        EXPECT_EQ(Layers(), c.after);
    }
    // The first case's snapshot: the new row selected and its name in the field.
    Open({Field(kName, ""), Click(kNew), Snap(), kEscape});
    ASSERT_NE(Dialog(0), nullptr);
    EXPECT_EQ(Dialog(0)->Control(kList)->rows.back(), "* Untitled");
    // Five layers exist by now, in rows 0 to 4, so the new row is number 5. Escape then discards
    // it.
    EXPECT_EQ(Dialog(0)->Control(kList)->selection, 5);
    EXPECT_EQ(Dialog(0)->Text(kName), "Untitled");
}

TEST_F(LayerDialogTest, CancelAfterChangesLeavesTheLayers) {
    ThreeLayers();
    // Remove, Hide All, New and Rename all act before Escape. That the list is unchanged
    // afterwards shows that the dialog's edits reach the document's layers on OK, not as they are
    // clicked.
    EXPECT_EQ(Open({ClickRow(kList, 1), Click(kRemove), Click(kHideAll), Field(kName, "X"), Click(kNew),
                    ClickRow(kList, 0), Click(kRename), kEscape}),
              0);
    EXPECT_EQ(Layers(), (Names{"A", "B", "(C)"}));
}

TEST_F(LayerDialogTest, RemovedLayersAreFreedAndTheOthersKeepTheirOrder) {
    ThreeLayers();
    AppendLayer(CreateLayer("D", 1, 1, nullptr));
    // Remove B, then C (the rows move up), rename D.
    EXPECT_EQ(Open({ClickRow(kList, 1), Click(kRemove), ClickRow(kList, 1), Click(kRemove), ClickRow(kList, 1),
                    Field(kName, "Top"), Click(kRename), Snap(), Click(kOk)}),
              1);
    // Row 1 is clicked three times and means another layer each time: A B C D loses B, A C D loses
    // C, and in A D it is D that becomes "Top".
    EXPECT_EQ(Dialog(0)->Control(kList)->rows, (Names{"* A", "* Top"}));
    EXPECT_EQ(Layers(), (Names{"A", "Top"}));
    // This compares pointers, not names: the current layer must still be the very record at the
    // head of the list after its neighbours are gone.
    EXPECT_EQ(document.currentLayer, document.firstLayer);
    EXPECT_NE(document.firstLayer->firstObject, nullptr) << "the current layer keeps its object";
}

TEST_F(LayerDialogTest, NamesKeepAtMost254Characters) {
    EXPECT_EQ(Open({Field(kName, std::string(300, 'n')), Click(kNew), Click(kOk)}), 1);
    // The new layer is appended last, so back() is the one whose 300 typed characters were cut to
    // 254.
    EXPECT_EQ(Layers().back(), std::string(254, 'n'));
}

}  // namespace

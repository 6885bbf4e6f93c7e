// The Layers submenu of the Design menu.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace {

class LayersMenu : public DocumentTest {
protected:
    // Set by MakeBar while it builds the Design popup. The submenu belongs to the bar it hangs in,
    // so the handle is dead once that bar is destroyed.
    HMENU layersMenu = nullptr;

    // A menu bar of barItems popups whose Design menu (at designPosition)
    // holds the Layers submenu as its item 10, with two stale items.
    HMENU MakeBar(int barItems, int designPosition) {
        HMENU bar = CreateMenu();
        for (int i = 0; i < barItems; ++i) {
            HMENU popup = CreatePopupMenu();
            if (i == designPosition) {
                // Ten plain items fill positions 0 to 9, so the submenu appended after them lands
                // at position 10.
                for (int item = 0; item < 10; ++item) AppendMenu(popup, MF_STRING, 100 + item, "x");
                layersMenu = CreatePopupMenu();
                // Two stale items make the outcome readable from the count: 2 afterwards means the
                // submenu was left alone, any other number means it was rebuilt.
                AppendMenu(layersMenu, MF_STRING, 1, "stale");
                AppendMenu(layersMenu, MF_STRING, 2, "stale");
                AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(layersMenu), "&Layers");
            }
            AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "menu");
        }
        return bar;
    }

    std::string ItemText(int position) {
        // The buffer starts zeroed, so a position without an item reads as an empty string.
        char text[300] = {};
        GetMenuString(layersMenu, position, text, sizeof text, MF_BYPOSITION);
        return text;
    }

    void TearDown() override {
        // DestroyMenu takes attached popups and submenus along, so layersMenu needs no call of its
        // own.
        if (gMainMenu) DestroyMenu(gMainMenu);
        gMainMenu = nullptr;
        DocumentTest::TearDown();
    }
};

TEST_F(LayersMenu, ListsTheLayersInOrderWithTheCurrentCheckedAndShown) {
    gMainMenu = MakeBar(6, 2);
    LayerRecord* a = AddLayer("Ground");
    LayerRecord* b = AddLayer("Roof");
    LayerRecord* c = AddLayer("Garden");
    // The current layer is hidden as well, while Garden is hidden without being current. That
    // keeps the two rules apart: one must be shown and checked, the other grayed.
    document.currentLayer = b;
    b->visible = 0;
    c->visible = 0;
    RebuildLayersMenu();
    ASSERT_EQ(GetMenuItemCount(layersMenu), 3);
    const char* names[] = {"Ground", "Roof", "Garden"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ItemText(i), names[i]);
        // Command ids follow the layer order from 10001, so the third layer has 10003.
        EXPECT_EQ(GetMenuItemID(layersMenu, i), UINT(10001 + i));
    }
    EXPECT_EQ(b->visible, 1);  // the current layer is always shown
    EXPECT_EQ(c->visible, 0);
    const UINT stateA = GetMenuState(layersMenu, 0, MF_BYPOSITION);
    const UINT stateB = GetMenuState(layersMenu, 1, MF_BYPOSITION);
    const UINT stateC = GetMenuState(layersMenu, 2, MF_BYPOSITION);
    EXPECT_FALSE(stateA & (MF_CHECKED | MF_GRAYED));
    EXPECT_TRUE(stateB & MF_CHECKED);
    EXPECT_FALSE(stateB & MF_GRAYED);
    EXPECT_TRUE(stateC & MF_GRAYED);
    EXPECT_FALSE(stateC & MF_CHECKED);
    (void)a;
}

TEST_F(LayersMenu, ABarOfSevenMenusHasTheDesignMenuOneFurther) {
    // With six menus the Design popup is at position 2, with seven at position 3.
    gMainMenu = MakeBar(7, 3);
    AddLayer("Only");
    RebuildLayersMenu();
    ASSERT_EQ(GetMenuItemCount(layersMenu), 1);
    EXPECT_EQ(ItemText(0), "Only");
}

TEST_F(LayersMenu, WithoutTheSubmenuOrADocumentNothingChanges) {
    gMainMenu = MakeBar(6, 4);  // no Layers submenu where it is looked for
    AddLayer("Only");
    RebuildLayersMenu();
    // The submenu hangs in popup 4 here, so the rebuild must not find it and both stale items
    // stay.
    EXPECT_EQ(GetMenuItemCount(layersMenu), 2);
    // TearDown destroys just the bar held in gMainMenu at the end, so the first one has to go
    // before it is replaced.
    DestroyMenu(gMainMenu);
    gMainMenu = MakeBar(6, 2);
    gActiveDocument = nullptr;
    RebuildLayersMenu();
    EXPECT_EQ(GetMenuItemCount(layersMenu), 2);
    gActiveDocument = &document;
}

}  // namespace

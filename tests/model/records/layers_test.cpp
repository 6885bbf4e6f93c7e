/*
 * Checks the list of layers in the active document: creating and linking them, deleting them,
 * adding up their heights and finding them by name. It also covers the layers with names such as
 * X_TOP, which are made on first request for a view command. Creating a layer does not link it;
 * AppendLayer does that through the active document, and only a linked layer is released by the
 * fixture. Tests that leave a layer unlinked free it themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixture.h"

namespace {

class Layers : public DocumentTest {};

TEST_F(Layers, CreateCopiesAtMost255CharactersAndTerminates) {
    // 300 characters are more than a name can hold: 255 are kept, followed by the terminating
    // zero.
    std::string longName(300, 'n');
    LayerRecord* layer = CreateLayer(longName.c_str(), 1, 0, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(std::string(layer->name), std::string(255, 'n'));
    EXPECT_EQ(layer->height, 96.0f);
    EXPECT_EQ(layer->visible, 1);
    EXPECT_EQ(layer->selectable, 0);
    std::free(layer);
    LayerRecord* unnamed = CreateLayer(nullptr, 1, 1, nullptr);
    EXPECT_STREQ(unnamed->name, "");
    std::free(unnamed);
}

TEST_F(Layers, AppendMakesTheFirstLayerCurrentOnly) {
    LayerRecord* a = AddLayer("A");
    EXPECT_EQ(document.firstLayer, a);
    EXPECT_EQ(document.currentLayer, a);
    LayerRecord* b = AddLayer("B");
    EXPECT_EQ(document.currentLayer, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    // Without an active document AppendLayer must leave the list alone. The pointer is put back
    // below because TearDown relies on it to delete the layers.
    gActiveDocument = nullptr;
    LayerRecord* c = CreateLayer("C", 1, 1, nullptr);
    AppendLayer(c);  // no document: not linked
    EXPECT_EQ(b->next, nullptr);
    gActiveDocument = &document;
    std::free(c);
}

TEST_F(Layers, DeleteReplacesFirstCurrentAndViewLayer) {
    LayerRecord* a = AddLayer("A");
    LayerRecord* b = AddLayer("B");
    LayerRecord* c = AddLayer("C");
    AddObject(a, ObjRectangle, 4);
    document.viewLayer = a;
    // Deleting the view layer sets viewLayer to null; unlike the first and current layer, it gets
    // no replacement.
    DeleteLayer(a);  // first and current: the next layer takes both
    EXPECT_EQ(document.firstLayer, b);
    EXPECT_EQ(document.currentLayer, b);
    EXPECT_EQ(document.viewLayer, nullptr);
    EXPECT_EQ(b->prev, nullptr);

    // Here the current layer is the last one, so there is no next layer to take over. The view
    // layer is a different one and must stay.
    document.currentLayer = c;
    document.viewLayer = b;
    DeleteLayer(c);  // a later current layer: its predecessor
    EXPECT_EQ(document.currentLayer, b);
    EXPECT_EQ(document.firstLayer, b);
    EXPECT_EQ(document.viewLayer, b);
    EXPECT_EQ(b->next, nullptr);

    // With the last layer gone nothing can take over, so both pointers become null.
    DeleteLayer(b);
    EXPECT_EQ(document.firstLayer, nullptr);
    EXPECT_EQ(document.currentLayer, nullptr);
}

TEST_F(Layers, ElevationSumsTheLayersBelow) {
    LayerRecord* a = AddLayer("A");
    LayerRecord* b = AddLayer("B");
    LayerRecord* c = AddLayer("C");
    EXPECT_EQ(GetLayerElevation(a), 0.0f);
    // Only the layers before C count, not C itself: 96 + 96 = 192, and 96 + 10.5 = 106.5 once B is
    // lower.
    EXPECT_EQ(GetLayerElevation(c), 192.0f);
    b->height = 10.5f;
    EXPECT_EQ(GetLayerElevation(c), 106.5f);
    EXPECT_EQ(GetLayerElevation(nullptr), 0.0f);
}

TEST_F(Layers, FindByNameIsExact) {
    AddLayer("Second Floor");
    LayerRecord* b = AddLayer("second floor");
    EXPECT_EQ(FindLayerByName("second floor"), b);
    // A name that differs only in case is passed over, and the beginning of a name is not enough.
    EXPECT_EQ(FindLayerByName("Second"), nullptr);
}

TEST_F(Layers, ViewLayerIsCreatedOnceAndSharedByTopAndBottom) {
    AddLayer("Main");
    LayerRecord* top = GetViewLayer(5150);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->name, "X_TOP");
    // Both commands lead to the same layer, so the second request returns the first one's result
    // instead of adding another.
    EXPECT_EQ(GetViewLayer(5149), top);
    EXPECT_EQ(GetViewLayer(1), top);  // any other command: X_TOP
    const struct {
        uint16_t command;
        const char* name;
    } cases[] = {{5151, "X_LEFT"}, {5152, "X_RIGHT"}, {5153, "X_FRONT"}, {5154, "X_BACK"}};
    for (const auto& c : cases) {
        LayerRecord* layer = GetViewLayer(c.command);
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->name, c.name);
        EXPECT_EQ(GetViewLayer(c.command), layer);
    }
    int count = 0;
    for (LayerRecord* l = document.firstLayer; l; l = l->next) ++count;
    // Main and the five view layers, top, left, right, front and back, make six; a repeated
    // request that added a layer would raise the count.
    EXPECT_EQ(count, 6);
    // Making view layers must not change which layer is current.
    EXPECT_STREQ(document.currentLayer->name, "Main");
}

TEST_F(Layers, ActivatingAViewLayerHidesTheOtherViewLayers) {
    LayerRecord* main = AddLayer("Main");
    LayerRecord* top = GetViewLayer(5149);
    LayerRecord* front = GetViewLayer(5153);
    // The name merely begins like a view layer's, so it must be matched in full and this layer
    // stays visible.
    LayerRecord* lookalike = AddLayer("X_TOPS");
    ActivateViewLayer(front);
    EXPECT_EQ(top->visible, 0);
    EXPECT_EQ(top->selectable, 0);
    EXPECT_EQ(front->visible, 1);
    EXPECT_EQ(front->selectable, 1);
    EXPECT_EQ(main->visible, 1);
    EXPECT_EQ(lookalike->visible, 1);
    // With null there is no layer to show, so the view layers are hidden and ordinary layers keep
    // their state.
    ActivateViewLayer(nullptr);
    EXPECT_EQ(front->visible, 0);
    EXPECT_EQ(top->visible, 0);
    EXPECT_EQ(main->visible, 1);
}

TEST_F(Layers, MovingObjectsSetsTheLayerOnTheWholeTree) {
    LayerRecord* main = AddLayer("Main");
    ObjectRecord* text = AddObject(main, ObjTextFrame, 4);
    ObjectRecord* shape = AddObject(main, ObjRectangle, 4);
    ObjectRecord* group = AddObject(main, ObjGroup, 0);
    // The group goes along because of the label inside it, while the group holding only a
    // rectangle stays behind.
    AddChild(group, MakeObject(ObjDimensionLabel, 4));
    ObjectRecord* otherGroup = AddObject(main, ObjGroup, 0);
    AddChild(otherGroup, MakeObject(ObjRectangle, 4));
    // The test has not made X_RIGHT, so the move has to create the layer itself.
    MoveTextObjectsToViewLayer(main, 5152);
    LayerRecord* right = FindLayerByName("X_RIGHT");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(main->firstObject, shape);
    // Objects are taken out from between others, so the ones that stay must be linked to each
    // other again.
    EXPECT_EQ(shape->next, otherGroup);
    EXPECT_EQ(right->firstObject, text);
    // The moved objects keep their order: the text comes before the group.
    EXPECT_EQ(text->next, group);
    EXPECT_EQ(group->layer, right);
    // The member got the main layer when it was added to the group, so moving the group must also
    // update the objects below it.
    EXPECT_EQ(group->firstChild->layer, right);
    EXPECT_EQ(otherGroup->firstChild->layer, main);
}

}  // namespace

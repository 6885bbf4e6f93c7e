/*
 * Keeps the active document's list of layers and the objects in them: creating, finding and
 * deleting layers, moving objects between them and showing the list as a menu. List order carries
 * meaning, since it sets both a layer's elevation and its menu id. Five reserved layer names
 * belong to the 2D views; such a layer is made on first use, and activating one hides the others.
 * Menu ids follow the list, so the menu has to be rebuilt after the list changes.
 */
#include "model/layers.h"

#include <cstdlib>
#include <cstring>

#include "model/document.h"
#include "model/globals.h"
#include "model/object_copy.h"

// calloc leaves the links null, so the layer belongs to no list until AppendLayer. A name too long
// for the field is cut to leave room for the terminator.
LayerRecord* CreateLayer(const char* name, uint8_t visible, uint8_t selectable,
                         ObjectRecord* firstObject) {
    auto* layer = static_cast<LayerRecord*>(std::calloc(1, sizeof(LayerRecord)));
    if (!layer) return nullptr;
    if (name) {
        size_t n = strnlen(name, sizeof layer->name - 1);
        std::memcpy(layer->name, name, n);
        layer->name[n] = '\0';
    }
    layer->visible = visible;
    layer->selectable = selectable;
    layer->firstObject = firstObject;
    layer->height = 96.0f;
    return layer;
}

// The first layer of a document also becomes the current one. The layer must not be in the list
// already, as its next link is cleared.
void AppendLayer(LayerRecord* layer) {
    if (!gActiveDocument || !layer) return;
    layer->next = nullptr;
    if (!gActiveDocument->firstLayer) {
        layer->prev = nullptr;
        gActiveDocument->firstLayer = layer;
        gActiveDocument->currentLayer = layer;
        return;
    }
    LayerRecord* last = gActiveDocument->firstLayer;
    while (last->next) last = last->next;
    last->next = layer;
    layer->prev = last;
}

// Mends the neighbours only. The document's own pointers to the layer must be moved by the caller,
// as DeleteLayer does.
void UnlinkLayer(LayerRecord* layer) {
    if (!layer) return;
    if (layer->prev) layer->prev->next = layer->next;
    if (layer->next) layer->next->prev = layer->prev;
    layer->prev = nullptr;
    layer->next = nullptr;
}

// firstObject is not reset and points to freed memory afterwards, so the layer must be freed next,
// as in DeleteLayer.
void FreeLayerObjects(LayerRecord* layer) {
    if (!layer) return;
    ObjectRecord* object = layer->firstObject;
    while (object) {
        ObjectRecord* next = object->next;
        FreeObject(object);
        object = next;
    }
}

void DeleteLayer(LayerRecord* layer) {
    if (!gActiveDocument || !layer) return;
    // Chosen before UnlinkLayer clears the links. The first layer has no prev, so its successor
    // becomes the new head; deleting the only layer leaves both firstLayer and currentLayer null.
    LayerRecord* replacement = layer->prev ? layer->prev : layer->next;
    if (gActiveDocument->firstLayer == layer) gActiveDocument->firstLayer = replacement;
    if (gActiveDocument->currentLayer == layer) gActiveDocument->currentLayer = replacement;
    // The view layer must not name a freed layer; the next 2D view command
    // finds or creates its layer again.
    if (gActiveDocument->viewLayer == layer) gActiveDocument->viewLayer = nullptr;
    UnlinkLayer(layer);
    FreeLayerObjects(layer);
    std::free(layer);
}

// Earlier layers in the list lie below later ones. With three layers of height 96 the third sits
// at 192 and the first at 0.
float GetLayerElevation(LayerRecord* layer) {
    if (!layer) return 0.0f;
    double sum = 0.0;
    for (LayerRecord* below = layer->prev; below; below = below->prev) sum += below->height;
    return static_cast<float>(sum);
}

LayerRecord* FindLayerByName(const char* name) {
    if (!gActiveDocument || !name) return nullptr;
    for (LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        if (std::strcmp(layer->name, name) == 0) return layer;
    }
    return nullptr;
}

// The Design menu sits at position 2 of the menu bar, or 3 while the bar
// holds 7 or more items; the Layers submenu is its item 10.
static HMENU LayersSubmenu() {
    if (!gMainMenu) return nullptr;
    const int designPosition = GetMenuItemCount(gMainMenu) >= 7 ? 3 : 2;
    HMENU design = GetSubMenu(gMainMenu, designPosition);
    if (!design) return nullptr;
    return GetSubMenu(design, 10);
}

void RebuildLayersMenu() {
    if (!gActiveDocument) return;
    HMENU layers = LayersSubmenu();
    if (!layers) return;
    // Deletes at position 0 because the remaining items move up each time. The break prevents an
    // endless loop when a deletion fails.
    while (GetMenuItemCount(layers) > 0) {
        if (!DeleteMenu(layers, 0, MF_BYPOSITION)) break;
    }
    // Ids rise in list order, so the third layer gets kFirstLayerMenuId + 2.
    UINT id = kFirstLayerMenuId;
    UINT position = 0;
    for (LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        if (!AppendMenu(layers, MF_STRING, id, layer->name)) break;
        if (layer == gActiveDocument->currentLayer) {
            CheckMenuItem(layers, position, MF_BYPOSITION | MF_CHECKED);
            // Has to come before the test below, or a hidden current layer would be grayed.
            layer->visible = 1;  // the current layer is always shown
        }
        if (!layer->visible) EnableMenuItem(layers, position, MF_BYPOSITION | MF_GRAYED);
        ++id;
        ++position;
    }
}

// Must hold the same names that ViewLayerName returns; a name missing here would not be hidden
// when another view is activated.
static const char* const kViewLayerNames[] = {"X_TOP", "X_FRONT", "X_BACK", "X_LEFT", "X_RIGHT"};

const char* ViewLayerName(uint16_t command) {
    switch (command) {
    case 5151: return "X_LEFT";
    case 5152: return "X_RIGHT";
    case 5153: return "X_FRONT";
    case 5154: return "X_BACK";
    default: return "X_TOP";  // 5149, 5150 and anything else
    }
}

// Null means no document or no memory. A layer that already exists is returned with its flags
// unchanged.
LayerRecord* GetViewLayer(uint16_t command) {
    if (!gActiveDocument) return nullptr;
    const char* name = ViewLayerName(command);
    LayerRecord* layer = FindLayerByName(name);
    if (layer) return layer;
    layer = CreateLayer(name, 1, 1, nullptr);
    if (!layer) return nullptr;
    AppendLayer(layer);
    return layer;
}

static bool IsViewLayerName(const char* name) {
    for (const char* reserved : kViewLayerNames) {
        if (std::strcmp(name, reserved) == 0) return true;
    }
    return false;
}

// Hides the reserved layers first and then shows the chosen one, which is normally among them; the
// other order would hide it again. A null layer leaves them all hidden.
void ActivateViewLayer(LayerRecord* layer) {
    if (!gActiveDocument) return;
    for (LayerRecord* l = gActiveDocument->firstLayer; l; l = l->next) {
        if (IsViewLayerName(l->name)) {
            l->visible = 0;
            l->selectable = 0;
        }
    }
    if (layer) {
        layer->visible = 1;
        layer->selectable = 1;
    }
    RefreshTextWindowsVisibility();
}

// Sets only the layer field and relinks nothing. Siblings of the object passed in are not touched,
// only its descendants.
void SetObjectLayerRecursive(ObjectRecord* object, LayerRecord* layer) {
    if (!object) return;
    object->layer = layer;
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        SetObjectLayerRecursive(child, layer);
    }
}

void MoveObjectToLayer(ObjectRecord* object, LayerRecord* layer) {
    if (!object || !layer) return;
    UnlinkObject(object);
    AddObjectToLayer(object, layer);
    SetObjectLayerRecursive(object, layer);
}

static bool IsTextLikeType(uint16_t type) {
    return type == ObjTextFrame || type == ObjDimensionLabel || type == ObjLinearDimension;
}

void MoveTextObjectsToViewLayer(LayerRecord* layer, uint16_t command) {
    if (!layer) return;
    LayerRecord* target = GetViewLayer(command);
    if (!target || target == layer) return;
    ObjectRecord* object = layer->firstObject;
    while (object) {
        // Read before the move, because relinking the object changes its next pointer and the walk
        // would carry on in the target layer.
        ObjectRecord* next = object->next;
        // A group is judged by its first child alone and moves as a whole.
        bool move = IsTextLikeType(object->type) ||
                    (object->type == ObjGroup && object->firstChild &&
                     IsTextLikeType(object->firstChild->type));
        if (move) MoveObjectToLayer(object, target);
        object = next;
    }
}

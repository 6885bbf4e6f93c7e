// The layer list of the active document: creating, appending and deleting
// layers, elevations, the view layers of the 2D views and the Layers submenu.
#pragma once

#include <cstdint>

#include "model/records.h"

// Names longer than 255 characters are cut.
LayerRecord* CreateLayer(const char* name, uint8_t visible, uint8_t selectable,
                         ObjectRecord* firstObject);
void AppendLayer(LayerRecord* layer);
void DeleteLayer(LayerRecord* layer);
void UnlinkLayer(LayerRecord* layer);
void FreeLayerObjects(LayerRecord* layer);
float GetLayerElevation(LayerRecord* layer);
LayerRecord* FindLayerByName(const char* name);

// Layers submenu item ids start here, in layer-list order.
constexpr uint16_t kFirstLayerMenuId = 10001;
// Refills the Layers submenu from the layer list: the current layer checked
// (and shown), hidden layers grayed.
void RebuildLayersMenu();

// The reserved layer name of a 2D view command (5149..5154; else "X_TOP").
const char* ViewLayerName(uint16_t command);
LayerRecord* GetViewLayer(uint16_t command);
void ActivateViewLayer(LayerRecord* layer);

void MoveObjectToLayer(ObjectRecord* object, LayerRecord* layer);
void SetObjectLayerRecursive(ObjectRecord* object, LayerRecord* layer);
void MoveTextObjectsToViewLayer(LayerRecord* layer, uint16_t command);

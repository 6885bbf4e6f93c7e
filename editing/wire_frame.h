// The wire-frame walk: every edge of every object of a layer list, straight
// or curved, with the plan symbols of walls, doors and windows, the text of
// text frames and the placeholder of a lost dimension label. The same walk
// draws the design views, the inverting drag previews, printing and the
// exports; Draw3DLine decides per segment where a line ends up, this module
// chooses pen and raster mode once per object.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// DrawFlags: handed down unchanged through the walk (higher bits travel on to
// the vertex transforms).
enum : uint32_t {
    DrawAll = 1,            // every object of a visible layer
    DrawSelectedOnly = 2,   // only selected objects
    DrawInverted = 4,       // R2_NOTXORPEN and a black pen
    DrawBlack = 8,          // a black pen in the current raster mode
    PreviewMove = 16,       // vertex copies moved by the transform block
    PreviewResize = 32,
    PreviewSkew = 64,       // not for text frames and dimension labels
    PreviewRotate = 128,    // not for text frames and dimension labels
};

// The transform block of a drag preview is a DragRecord (a RevolveRecord
// starts with the same fields); null applies no transform and draws walls
// through their derived bodies.

// Each layer from first to the end of the list, in order.
void DrawLayers(HDC dc, LayerRecord* first, const RECT* clip, uint32_t flags,
                const DragRecord* block);
// The objects of a visible layer in order; a wall (without a block) first
// through its derived body.
void DrawLayerObjects(HDC dc, LayerRecord* layer, const RECT* clip, uint32_t flags,
                      const DragRecord* block);
// One object and, recursively, its children. The clip rectangle is used only
// by text frames.
void DrawObject(HDC dc, ObjectRecord* object, const RECT* clip, uint32_t flags,
                const DragRecord* block);
// The outline edge a -> b (nothing when a starts a bridge edge).
void DrawVertexEdge(HDC dc, const ObjectRecord* object, const PointRecord* a,
                    const PointRecord* b, uint32_t flags, const DragRecord* block);
// The edge from a point of one outline row to its partner in the next row,
// curved by the two points' auxVector tangents.
void DrawProfileEdge(HDC dc, const ObjectRecord* object, const PointRecord* a,
                     const PointRecord* b, uint32_t flags, const DragRecord* block);

bool IsObjectDrawable(const ObjectRecord* object, uint32_t flags);
// For width > 1 both outputs become -(width / 2); otherwise unchanged.
void GetHalfWidthOffset(int16_t width, int16_t* dx, int16_t* dy);
// Invalidates the whole client area of the active design view, erasing.
void InvalidateDesignView();
// True when the object's zoomed 2D box, grown by a pixel, meets the
// rectangle; always for dimensions 100 to 107 and while drawing is
// redirected.
bool ObjectTouchesRect(const ObjectRecord* object, const RECT* rect);

// Pictures (types 301 and 302) have no wire frame.
void EmptyShape301(ObjectRecord* object, uint32_t flags, const DragRecord* block);
void EmptyShape302(ObjectRecord* object, uint32_t flags, const DragRecord* block);

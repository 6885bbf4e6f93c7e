// Geometry between a font's native glyph outline and the letters of 3D text:
// the fixed-to-float conversion, spline sampling, polygons from flattened
// contours, hole detection by containment parity, the bridge cut of a hole
// into its contour, and joining one contour object to another as a row.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Flag of a flattened point sampled from a curve; corners carry 0.
constexpr uint16_t kGlyphCurveSample = 0xFFFF;
// Every letter lies in this z before it is extruded.
constexpr float kGlyphPlaneZ = 36.0f;

#pragma pack(push, 1)
// One flattened contour point (10 bytes).
struct GlyphPoint {
    float x;
    float y;
    uint16_t flag;
};
#pragma pack(pop)
static_assert(sizeof(GlyphPoint) == 10, "GlyphPoint is 10 bytes");

// A native outline point after ConvertGlyphOutline: two f32 in the eight
// bytes of the POINTFX.
struct GlyphFloatPoint {
    float x;
    float y;
};
static_assert(sizeof(GlyphFloatPoint) == sizeof(POINTFX), "converted in place");

// Converts every point of a native outline buffer in place from 16.16 fixed
// point to f32. Headers or records that run past size end the walk.
void ConvertGlyphOutline(void* buffer, uint32_t size);
void QuadraticSplinePoint(float x0, float y0, float x1, float y1, float x2, float y2, float t,
                          float* x, float* y);
// x' = x * scale + offsetX, y' = -(y * scale).
void TransformGlyphPoint(GlyphPoint* out, float x, float y, uint16_t flag, float scale,
                         float offsetX);

// A closed polygon (type 8) at z 36 in the current layer from a flattened
// contour whose last entry repeats the first (a repeated start before it is
// dropped too); curve samples become point kind 7. Needs more than two
// points left and a design view. Becomes the object that Undo removes.
ObjectRecord* CreatePolygonFromPoints(const GlyphPoint* points, uint32_t count);

// Cuts every hole (a contour inside an odd number of others) into its
// innermost container. outer and companion hold one polygon per contour
// (either may be null); used-up entries become null. points holds the
// contours one after the other, counts their lengths.
void CutGlyphHoles(ObjectRecord** outer, ObjectRecord** companion, const GlyphPoint* points,
                   const uint16_t* counts, int32_t contourCount, uint8_t offsetOption);
// Joins hole h into container c through a bridge at their closest pair of
// points, in the outer and the companion polygons alike; frees the hole
// polygons and clears their entries. Nothing when no pair is found.
void CutHoleIntoContour(ObjectRecord** outer, ObjectRecord** companion, int32_t hole,
                        int32_t container);
// Moves source's points behind target's as one more row and frees source.
bool AppendContourMesh(ObjectRecord* source, ObjectRecord* target);

int32_t DoubleToFixed(double value);
MAT2 MakeRotationMatrix(double degrees);
MAT2 MakeShearMatrix(double shear);
MAT2 MakeIdentityMatrix();

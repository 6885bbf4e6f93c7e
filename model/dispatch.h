// The two object dispatchers. The first family visits every object of the
// visible layers (optionally only the selected ones) and descends into group
// members and the doors and windows of walls; the second visits only the
// selected top-level objects and carries the operations that create, delete
// or relink whole objects (their codes are in model/arrange.h).
//
// The argument is untyped: a DesignSettings* for the colour, nudge, style,
// merge and duplicate codes, a TransformRecord* for 6000-6004, a
// RevolveRecord* for 6005, a LOGFONT* for 30, and a plain number (see
// NumberArg) for 5209, 5212 and 8000-8005.
#pragma once

#include <cstdint>

#include "model/records.h"

// Codes of the object-by-object operations.
enum : int32_t {
    OpSetFont = 30,
    OpAlignRight = 40,
    OpAlignLeft = 41,
    OpAlignCenter = 42,
    CmdObjectColor = 5019,
    CmdFlipHorizontal = 5034,
    CmdFlipVertical = 5035,
    CmdNudgeUp = 5036,
    CmdNudgeDown = 5037,
    CmdNudgeLeft = 5038,
    CmdNudgeRight = 5039,
    CmdSmooth = 5041,
    CmdUnsmooth = 5043,
    OpApplyDefaultStyle = 5065,
    OpApplyDefaultWidth = 5066,
    OpSetDimensionTerminatorFirst = 5086,
    OpSetDimensionTerminatorLast = 5092,
    CmdObjectColorAlt = 5134,
    OpSetPointCapTexture = 5209,
    OpSetPointSideTexture = 5212,
    OpOffsetFirstMeshRow = 5217,
    OpPlanarTexCoords = 5247,
    OpArcLengthTexCoords = 5248,
    OpMove = 6000,
    OpResize = 6001,
    OpSkew = 6002,
    OpRotate = 6003,
    OpExtrude = 6004,
    OpRevolve = 6005,
    OpShowTextWindow = 7000,
    OpHideTextWindow = 7001,
    OpRaiseTextWindow = 7002,
    OpSetPattern = 8000,
    OpSelect = 8001,
    OpSetLabelStyleLow = 8003,
    OpSetLabelStyleHigh = 8004,
    OpSetLabelOption = 8005,
    OpMergeCommonProperties = 8006,
};

inline void* NumberArg(intptr_t value) { return reinterpret_cast<void*>(value); }

void ApplyToAllLayers(LayerRecord* firstLayer, uint8_t selectedOnly, int32_t code, void* arg);
void ApplyToLayerObjects(LayerRecord* layer, uint8_t selectedOnly, int32_t code, void* arg);
void ApplyObjectCommand(ObjectRecord* object, uint8_t selectedOnly, int32_t code, void* arg);

void ApplyToSelectedObjects(LayerRecord* firstLayer, int32_t code, void* arg);
void ApplySelectedInLayer(LayerRecord* layer, int32_t code, void* arg);
void ApplySelectedCommand(ObjectRecord* object, int32_t code, void* arg);

// Bodies, openings and box of a wall after its points changed; nothing for
// other objects.
void RebuildWallAfterEdit(ObjectRecord* object);

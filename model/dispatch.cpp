/*
 * Carries out command codes on the objects of the visible layers, in two families.
 * ApplyToAllLayers hands objects down to ApplyObjectCommand, which lets ApplyToOne edit one
 * object, recomputes its boxes if asked, recurses into the members and finally rebuilds a wall
 * whose points moved. ApplyToSelectedObjects instead treats selected top-level objects as wholes:
 * deleting, duplicating, grouping or moving them between layers. The type behind arg depends on
 * the code, and gSelectedCount is a counter that both families use. The walks read the next
 * pointer before acting, because a command may free or relink the object.
 */
#include "model/dispatch.h"

#include <cstdlib>
#include <cstring>

#include "model/arrange.h"
#include "model/bounds.h"
#include "model/common_properties.h"
#include "model/dimensions.h"
#include "model/document.h"
#include "model/extrude.h"
#include "model/object_copy.h"
#include "model/object_ops.h"
#include "model/openings.h"
#include "model/selection.h"
#include "model/text_frames.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "model/vertex_transforms.h"
#include "model/walls.h"
#include "platform/win32.h"

namespace {

bool IsOpening(const ObjectRecord* object) {
    return object->type == ObjDoor || object->type == ObjWindow;
}

// A text frame keeps its window handle in typeData. The null for other types lets callers use the
// result as the type test as well.
HWND TextWindow(const ObjectRecord* object) {
    return object->type == ObjTextFrame ? static_cast<HWND>(object->typeData) : nullptr;
}

DimensionLabelRecord* LabelRecord(const ObjectRecord* object) {
    if (object->type != ObjDimensionLabel) return nullptr;
    return static_cast<DimensionLabelRecord*>(object->typeData);
}

// The label record reached from a linear dimension, or a label's own.
DimensionLabelRecord* FontTarget(const ObjectRecord* object) {
    if (object->type == ObjLinearDimension && object->typeData) {
        const auto* dimension = static_cast<const DimensionRecord*>(object->typeData);
        return dimension->label ? LabelRecord(dimension->label) : nullptr;
    }
    return LabelRecord(object);
}

bool IsSelectedUnlockedOpening(const ObjectRecord* object) {
    return IsOpening(object) && IsObjectSelected(object) && !HasFlaggedPoint(object);
}

// Colour A (which 0) or C (which 1) of the object, its wall bodies and its
// opening parts.
void SetColour(ObjectRecord* object, const uint16_t colour[3], int which) {
    auto paint = [&](ObjectRecord* target) {
        if (!target) return;
        uint16_t* field = which == 0 ? target->colourA : target->colourC;
        for (int c = 0; c < 3; ++c) field[c] = colour[c];
    };
    paint(object);
    if (object->type == ObjWall) {
        // A wall keeps its first body in typeData and the second in secondBody. Either may be
        // null, which paint accepts.
        paint(static_cast<ObjectRecord*>(object->typeData));
        paint(object->secondBody);
    }
    if (OpeningRecord* record = GetOpeningRecord(object)) {
        for (ObjectRecord* part = record->parts; part; part = part->next) paint(part);
    }
}

void SetPointTextures(ObjectRecord* object, int32_t value, bool cap) {
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        (cap ? p->capTexture : p->sideTexture) = value;
    }
}

// Moves a text frame or label by the change of its box centre under the
// skew or rotation; the record's delta carries the move.
void MoveFrameCentre(ObjectRecord* object, TransformRecord* record, bool skew) {
    // In the 2D box, indexes 1 and 3 are x and 0 and 2 are y: {10, 20, 50, 100} has its centre at
    // (60, 30). Only this centre is skewed or rotated, so the frame keeps its shape and upright
    // position.
    float cx = static_cast<float>(
        (static_cast<double>(object->bounds2D[3]) - object->bounds2D[1]) / 2.0 + object->bounds2D[1]);
    float cy = static_cast<float>(
        (static_cast<double>(object->bounds2D[2]) - object->bounds2D[0]) / 2.0 + object->bounds2D[0]);
    float x = cx, y = cy;
    if (skew) {
        SkewPoint(record->skewFromX, record->skewFromY, record->skewToX, record->skewToY, &x, &y,
                  record->anchorX, record->anchorY);
    } else {
        RotatePointAbout(&x, &y, record->anchorX, record->anchorY, record->angle);
    }
    // If the centre goes from (60, 30) to (40, 80), the delta is (-20, 50). This overwrites the
    // delta fields of the caller's record, so they hold the last moved frame's values after the
    // walk.
    record->deltaX = static_cast<float>(static_cast<double>(x) - cx);
    record->deltaY = static_cast<float>(static_cast<double>(y) - cy);
    MoveSelectedVertices(object, record);
}

void InvalidateTextFrame(const ObjectRecord* object) {
    if (!gActiveDesignView) return;
    // The corners are given as x, y although the box stores y first. They are scaled by the zoom
    // into logical coordinates, and LPtoDP then applies the view's own mapping, because
    // InvalidateRect expects client pixels. The device context is needed for that conversion only.
    POINT corners[2] = {{RoundHalfUpToInt(ScaleByZoom(object->bounds2D[1])),
                         RoundHalfUpToInt(ScaleByZoom(object->bounds2D[0]))},
                        {RoundHalfUpToInt(ScaleByZoom(object->bounds2D[3])),
                         RoundHalfUpToInt(ScaleByZoom(object->bounds2D[2]))}};
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    LPtoDP(dc, corners, 2);
    ReleaseDC(gActiveDesignView, dc);
    RECT rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    InvalidateRect(gActiveDesignView, &rect, TRUE);
}

float NudgeDistance(const DesignSettings* settings) {
    // With snapping on, the step is the user's distance converted from display units. Otherwise it
    // is the model length that the zoom scales to 1: zoom 2 gives 0.5. Zoom 0 falls back to 1 to
    // avoid the division.
    if (settings->snapToGrid) return DisplayToModel(settings->nudgeDistance, settings, 0);
    float zoom = settings->zoom;
    return zoom != 0.0f ? static_cast<float>(1.0 / zoom) : 1.0f;
}

int16_t NudgeDirection(int32_t code) {
    switch (code) {
    case CmdNudgeUp: return NudgeUp;
    case CmdNudgeDown: return NudgeDown;
    case CmdNudgeLeft: return NudgeLeft;
    default: return NudgeRight;
    }
}

// Works in local boxes and copies them over at the end, so the object's own boxes keep their old
// values while the computation runs.
void ComputeFreshBounds(ObjectRecord* object) {
    float box2D[4];
    float box3D[6];
    SeedBox2D(box2D);
    SeedBox3D(box3D);
    ComputeObject2DBounds(object, 0, box2D, 0, 0);
    ComputeObject3DBounds(object, 0, box3D, 0);
    std::memcpy(object->bounds2D, box2D, sizeof box2D);
    std::memcpy(object->bounds3D, box3D, sizeof box3D);
}

// Tells the caller what is left to do, not whether the object changed: a move returns Unchanged
// because no fresh boxes are asked for. After Freed the object must not be touched again.
enum class Outcome { Unchanged, Refresh, Freed };

// One object's share of a code of the first family; *pointsMoved tells that
// a wall's points changed.
Outcome ApplyToOne(ObjectRecord* object, int32_t code, void* arg, bool* pointsMoved) {
    // Three readings of the same argument, of which only the one matching the code may be used.
    // number is the value carried in the pointer itself, not something it points to.
    const auto* settings = static_cast<const DesignSettings*>(arg);
    auto* transform = static_cast<TransformRecord*>(arg);
    intptr_t number = reinterpret_cast<intptr_t>(arg);
    switch (code) {
    case OpDelete:
    case CmdClear:
        // In this family the delete codes act on openings alone; whole objects are deleted through
        // ApplySelectedCommand.
        if (!IsSelectedUnlockedOpening(object)) return Outcome::Unchanged;
        FreeOpening(object);
        return Outcome::Freed;
    case OpSetFont: {
        if (!arg) return Outcome::Unchanged;
        const auto* font = static_cast<const LOGFONT*>(arg);
        if (HWND window = TextWindow(object)) {
            if (HFONT handle = CreateFontIndirect(font)) {
                SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(handle), 0);
            }
            AutoSizeTextFrame(object);
            return Outcome::Refresh;
        }
        // The font can be reached from the dimension or from its label, so it also takes effect
        // when only one of them is visited.
        if (DimensionLabelRecord* label = FontTarget(object)) {
            std::memcpy(&label->font, font, sizeof label->font);
            return Outcome::Refresh;
        }
        return Outcome::Unchanged;
    }
    case OpAlignRight:
    case OpAlignLeft:
    case OpAlignCenter:
        if (HWND window = TextWindow(object)) {
            // Alignment is changed by building a new edit window, so typeData must take over the
            // new handle. If none is made, the old handle stays.
            if (HWND edit = RecreateTextFrameEdit(window, static_cast<uint16_t>(code), object)) {
                object->typeData = edit;
            }
            return Outcome::Refresh;
        }
        return Outcome::Unchanged;
    case OpCheckGroupDepth:
        // gSelectedCount serves here as a count of groups in one top-level tree, groups side by
        // side included, and ApplyToLayerObjects sets it to 0 before each tree. The first group
        // beyond kMaxGroupsPerTree raises the flag, which then stops further counting.
        if (object->type == ObjGroup && !gGroupNestingExceeded) {
            if (++gSelectedCount > kMaxGroupsPerTree) gGroupNestingExceeded = 1;
        }
        return Outcome::Unchanged;
    case CmdObjectColor:
    case CmdObjectColorAlt: {
        // The selection is tested here again because the recursion also brings in members that are
        // not selected themselves.
        if (!settings || !IsObjectSelected(object)) return Outcome::Unchanged;
        uint16_t colour[3];
        if (code == CmdObjectColor) {
            std::memcpy(colour, settings->colourA, sizeof colour);
        } else {
            std::memcpy(colour, settings->colourC, sizeof colour);
        }
        SetColour(object, colour, code == CmdObjectColor ? 0 : 1);
        return Outcome::Unchanged;
    }
    case CmdFlipHorizontal:
    case CmdFlipVertical:
        MirrorObjectPoints(object, code == CmdFlipHorizontal ? 1 : 0);
        *pointsMoved = true;
        return Outcome::Refresh;
    case CmdNudgeUp:
    case CmdNudgeDown:
    case CmdNudgeLeft:
    case CmdNudgeRight:
        if (!settings) return Outcome::Unchanged;
        NudgeObjectPoints(object, NudgeDistance(settings), NudgeDirection(code));
        *pointsMoved = true;
        return Outcome::Refresh;
    case CmdSmooth:
        SmoothObject(object);
        return Outcome::Refresh;
    case CmdUnsmooth:
        UnsmoothObject(object);
        return Outcome::Refresh;
    case OpApplyDefaultStyle:
        if (settings) object->lineStyle = settings->lineStyle;
        return Outcome::Unchanged;
    case OpSetDimensionTerminatorFirst:
    case OpSetDimensionTerminatorFirst + 1:
    case OpSetDimensionTerminatorFirst + 2:
    case OpSetDimensionTerminatorFirst + 3:
    case OpSetDimensionTerminatorFirst + 4:
    case OpSetDimensionTerminatorFirst + 5:
    case OpSetDimensionTerminatorLast:
        // The command code doubles as the id from which SetDimensionTerminator derives the bit.
        SetDimensionTerminator(object, code);
        return Outcome::Unchanged;
    case OpApplyDefaultWidth:
        // The width comes from the active document, not from arg as the line style above does.
        if (gActiveDocument && gActiveDocument->settings) {
            object->lineWidth = static_cast<float>(gActiveDocument->settings->lineWidth);
        }
        return Outcome::Unchanged;
    case OpSetPointCapTexture:
    case OpSetPointSideTexture:
        SetPointTextures(object, static_cast<int32_t>(number), code == OpSetPointCapTexture);
        return Outcome::Unchanged;
    case OpOffsetFirstMeshRow:
        OffsetFirstMeshRow(object);
        return Outcome::Refresh;
    case OpPlanarTexCoords:
        AssignPlanarTexCoords(object);
        return Outcome::Unchanged;
    case OpArcLengthTexCoords:
        AssignArcLengthTexCoords(object);
        return Outcome::Unchanged;
    case OpMove:
        // Openings are not moved on their own: the wall they belong to is moved, and its rebuild
        // afterwards updates them.
        if (!transform || IsOpening(object)) return Outcome::Unchanged;
        MoveSelectedVertices(object, transform);
        *pointsMoved = true;
        return Outcome::Unchanged;
    case OpResize:
        if (!transform || IsOpening(object)) return Outcome::Unchanged;
        ResizeSelectedVertices(object, transform);
        if (TextWindow(object) && gActiveDocument && gActiveDocument->settings) {
            float zoom = gActiveDocument->settings->zoom;
            // The frame is fitted to its text only at zooms from 0.95 to 1.5; at zoom 2, for
            // example, it keeps the size the resize gave it.
            if (zoom >= 0.95f && zoom <= 1.5f) AutoSizeTextFrame(object);
        }
        *pointsMoved = true;
        return Outcome::Unchanged;
    case OpSkew:
        if (!transform) return Outcome::Unchanged;
        // Frames and labels only travel with the skew. pointsMoved is left alone, as no wall
        // points are involved.
        if (TextWindow(object) || object->type == ObjDimensionLabel) {
            MoveFrameCentre(object, transform, true);
        } else {
            SkewSelectedVertices(object, transform);
            *pointsMoved = true;
        }
        return Outcome::Unchanged;
    case OpRotate:
        // Openings follow their wall's rebuild, while linear dimensions and their labels take no
        // part in a rotation at all.
        if (!transform || IsOpening(object) || object->type == ObjDimensionLabel ||
            object->type == ObjLinearDimension) {
            return Outcome::Unchanged;
        }
        if (TextWindow(object)) {
            MoveFrameCentre(object, transform, false);
        } else {
            RotateSelectedVertices(object, transform);
            *pointsMoved = true;
        }
        return Outcome::Unchanged;
    case OpExtrude:
        if (transform) ExtrudeObject(object, transform->depth);
        return Outcome::Unchanged;
    case OpRevolve:
        if (arg) RevolveObject(object, static_cast<RevolveRecord*>(arg));
        return Outcome::Unchanged;
    case OpShowTextWindow:
        if (HWND window = TextWindow(object)) {
            EnableWindow(window, TRUE);
            SendMessage(window, WM_SETREDRAW, TRUE, 0);
        }
        return Outcome::Unchanged;
    case OpHideTextWindow:
        if (HWND window = TextWindow(object)) {
            EnableWindow(window, FALSE);
            SendMessage(window, WM_SETREDRAW, FALSE, 0);
            // With redrawing switched off the window no longer paints itself, so the view is told
            // to repaint the area it covered.
            InvalidateTextFrame(object);
        }
        return Outcome::Unchanged;
    case OpRaiseTextWindow:
        if (HWND window = TextWindow(object)) BringWindowToTop(window);
        return Outcome::Unchanged;
    case OpSetPattern:
        // Open outlines keep their pattern unchanged.
        if (object->closed) object->pattern = static_cast<uint16_t>(number);
        return Outcome::Unchanged;
    case OpSelect:
        SetObjectSelection(object, SelSelect, 1);
        return Outcome::Unchanged;
    case OpSetLabelStyleLow:
    case OpSetLabelStyleHigh:
    case OpSetLabelOption: {
        // Unlike the font, these fields are reached only through the label object itself, not
        // through its dimension.
        DimensionLabelRecord* label = LabelRecord(object);
        if (!label) return Outcome::Unchanged;
        if (code == OpSetLabelStyleLow) label->styleLow = static_cast<uint16_t>(number);
        else if (code == OpSetLabelStyleHigh) label->styleHigh = static_cast<uint16_t>(number);
        else label->option = static_cast<uint8_t>(number);
        return Outcome::Refresh;
    }
    case OpMergeCommonProperties: {
        auto* design = static_cast<DesignSettings*>(arg);
        if (!design) return Outcome::Unchanged;
        auto* scratch =
            static_cast<CommonPropertiesRecord*>(std::malloc(sizeof(CommonPropertiesRecord)));
        if (!scratch) return Outcome::Unchanged;
        // The merge works on a copy that is written back afterwards. Each object starts from the
        // result of the one before, so the properties accumulate over the walk. If no memory is
        // available, the object is passed over and the design's record stays as it was.
        std::memcpy(scratch, &design->commonProperties, sizeof *scratch);
        MergeObjectProperties(design, scratch, object);
        std::memcpy(&design->commonProperties, scratch, sizeof *scratch);
        std::free(scratch);
        return Outcome::Unchanged;
    }
    default:
        return Outcome::Unchanged;
    }
}

}  // namespace

// The order counts: the wall's shapes come first, the openings are then updated on them, and the
// bounds are taken last from the finished result. Other types and null are ignored, so callers
// need not check.
void RebuildWallAfterEdit(ObjectRecord* object) {
    if (!object || object->type != ObjWall) return;
    RebuildWallShapes(object);
    UpdateWallOpenings(object);
    ComputeObjectBounds(object);
}

void ApplyToAllLayers(LayerRecord* firstLayer, uint8_t selectedOnly, int32_t code, void* arg) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        ApplyToLayerObjects(layer, selectedOnly, code, arg);
    }
}

void ApplyToLayerObjects(LayerRecord* layer, uint8_t selectedOnly, int32_t code, void* arg) {
    // Objects on hidden layers are left out, even when they are selected.
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object;) {
        ObjectRecord* next = object->next;
        // selectedOnly filters top-level objects only. ApplyObjectCommand passes it on without
        // testing it, so the members of a selected group are handled whatever their own state.
        if (!selectedOnly || IsObjectSelected(object)) {
            if (code == OpCheckGroupDepth) gSelectedCount = 0;
            // The type is read before the command, since the object might no longer exist
            // afterwards. A group's box is refreshed here once more because its members change
            // only after its own turn.
            bool group = object->type == ObjGroup;
            ApplyObjectCommand(object, selectedOnly, code, arg);
            // A group is never freed by the first family (only openings are).
            if (selectedOnly && group && code != OpCheckGroupDepth) RefreshObjectBounds(object, 0, 0);
        }
        object = next;
    }
}

void ApplyObjectCommand(ObjectRecord* object, uint8_t selectedOnly, int32_t code, void* arg) {
    if (!object) return;
    bool pointsMoved = false;
    Outcome outcome = ApplyToOne(object, code, arg, &pointsMoved);
    if (outcome == Outcome::Freed) return;
    // These boxes are taken before the members are visited, so they do not yet reflect changes
    // made to the members.
    if (outcome == Outcome::Refresh) ComputeFreshBounds(object);
    for (ObjectRecord* child = object->firstChild; child;) {
        // A member that is an opening can be freed by its own command, so its successor is read
        // first.
        ObjectRecord* next = child->next;
        ApplyObjectCommand(child, selectedOnly, code, arg);
        child = next;
    }
    // A wall's doors and windows were handled first (a flip or skew moves
    // them too), so that they are placed and rebuilt on the final wall.
    if (pointsMoved) RebuildWallAfterEdit(object);
}

void ApplyToSelectedObjects(LayerRecord* firstLayer, int32_t code, void* arg) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        ApplySelectedInLayer(layer, code, arg);
    }
}

void ApplySelectedInLayer(LayerRecord* layer, int32_t code, void* arg) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object;) {
        // The command may delete the object or link it into another layer, after which its next
        // pointer no longer leads along this one.
        ObjectRecord* next = object->next;
        if (IsObjectSelected(object)) ApplySelectedCommand(object, code, arg);
        object = next;
    }
}

// Acts on the object as a whole and does not walk its members. Cases that return directly need no
// box refresh or may have freed the object; the others leave the loop with result set.
void ApplySelectedCommand(ObjectRecord* object, int32_t code, void* arg) {
    if (!gActiveDocument || !object) return;
    ObjectRecord* result = nullptr;  // the object whose group box is refreshed
    switch (code) {
    case OpDelete:
    case CmdClear:
        DeleteWholeObject(object, code);
        return;
    case OpCountSelected:
        // Both counters are only added to here. They must be set to 0 before the walk, as
        // gSelectedCount may still hold a group count from OpCheckGroupDepth.
        ++gSelectedCount;
        if (object->outlineCount == 1) ++gSingleOutlineCount;
        return;
    case CmdDuplicate:
    case CmdMirrorHorizontal:
    case CmdMirrorVertical:
        if (!arg) return;
        result = DuplicateObject(object, code, static_cast<const DesignSettings*>(arg));
        break;
    case CmdGroup:
        // The group's box must cover members taken from later layers too.
        result = GroupObject(object);
        break;
    case CmdUngroup:
        Ungroup(object);
        return;
    case OpMoveToLastLayerEnd:
        MoveObjectToLastLayerEnd(object);
        return;
    case OpMoveToFirstLayerStart:
        MoveObjectToFirstLayerStart(object);
        return;
    case OpMoveToNextLayer:
    case OpMoveToPreviousLayer:
        MoveObjectToAdjacentLayer(object, code);
        // Moving keeps the same object, so it is its own result, whereas the copying cases below
        // take the new object that is returned.
        result = object;
        break;
    case OpCopyToNextLayer:
    case OpCopyToPreviousLayer:
        result = CopyObjectToAdjacentLayer(object, code);
        break;
    case OpDeleteEmptyText:
        if (HWND window = TextWindow(object)) {
            if (SendMessage(window, WM_GETTEXTLENGTH, 0, 0) == 0) {
                // The object is deselected while it still exists, then freed. Only a window
                // reporting a text length of 0 leads here, so a frame holding a single space
                // stays.
                SetObjectSelection(object, SelDeselect, 1);
                FreeObject(object);
            }
        }
        return;
    default:
        return;
    }
    // A null result, as when no copy was made, and objects that are not groups need no refresh
    // here.
    if (result && result->type == ObjGroup) RefreshObjectBounds(result, 0, 0);
}

/*
 * Copies objects in depth and keeps up the data derived from their points: boxes, facing and the
 * redraw state of text windows. CopyObject makes the record, copies the points, links the new
 * object, then gives it type data and recurses into the members. That order matters, because a
 * copied opening finds its wall's points through its parent. The facing code reads the shared view
 * transform, which RecomputeWithFixedCamera replaces for a while and then sets back.
 */
#include "model/object_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/bounds.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/object_ops.h"
#include "model/selection.h"
#include "model/text_frames.h"
#include "model/units.h"
#include "platform/win32.h"

namespace {

// Points of the two walls walked in step: the source's start and end points
// become the target's points at the same positions in the list.
void RepointOpeningWallPoints(const OpeningRecord* from, OpeningRecord* to,
                              const ObjectRecord* sourceWall, const ObjectRecord* targetWall) {
    const PointRecord* s = sourceWall->firstPoint;
    PointRecord* t = targetWall->firstPoint;
    // Stops at the end of the shorter list. A start or end point that is not met leaves the
    // target's field null from calloc, and IsOpeningPlaced then reports the copy as unplaced.
    for (; s && t; s = s->next, t = t->next) {
        if (s == from->startWallPoint) to->startWallPoint = t;
        if (s == from->endWallPoint) to->endWallPoint = t;
    }
}

void* CopyOpening(const ObjectRecord* source, const ObjectRecord* target) {
    const auto* from = static_cast<const OpeningRecord*>(source->typeData);
    auto* to = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
    if (!to) return nullptr;
    to->openingType = from->openingType;
    to->style = from->style;
    // Without a wall on both sides there are no points to pair, so the copy gets its type and
    // style only and the rest stays zero.
    if (!source->parent || !target->parent) return to;
    // The target wall must have its own points by now; CopyObject copies a wall's points before it
    // recurses into the members.
    RepointOpeningWallPoints(from, to, source->parent, target->parent);
    to->startDistance = from->startDistance;
    to->endDistance = from->endDistance;
    to->width = from->width;
    to->height = from->height;
    to->sillHeight = from->sillHeight;
    // The generated parts belong to the source; the copy's are built anew.
    to->parts = to->partB = to->partC = nullptr;
    to->hingeSide = from->hingeSide;
    to->swingAngle = from->swingAngle;
    to->swingFlags = from->swingFlags;
    to->verticalBars = from->verticalBars;
    to->horizontalBars = from->horizontalBars;
    to->frameWidth = from->frameWidth;
    return to;
}

// The picture's own record with its own copy of the metafile.
void* CopyPicture(const ObjectRecord* source) {
    const auto* from = static_cast<const PictureObjectRecord*>(source->typeData);
    auto* to = static_cast<PictureObjectRecord*>(std::calloc(1, sizeof(PictureObjectRecord)));
    if (!to) return nullptr;
    *to = *from;
    // The assignment above also copied the metafile handle, so it is replaced at once: the two
    // records must not share one handle. A picture without a metafile is copied without one.
    to->metafile = from->metafile ? CopyMetaFile(from->metafile, nullptr) : nullptr;
    // If the metafile cannot be copied, the whole record is dropped and the copied object ends up
    // with null type data.
    if (from->metafile && !to->metafile) {
        std::free(to);
        return nullptr;
    }
    return to;
}

// A second EDIT on the source's box with its text, alignment and a copy of
// its font, disabled, on top and not redrawing.
void* CopyTextFrame(const ObjectRecord* source) {
    HWND from = static_cast<HWND>(source->typeData);
    char* text = nullptr;
    int length = GetWindowTextLength(from);
    if (length >= 1) {
        // One byte more for the terminating zero: 5 characters take a buffer of 6. If the
        // allocation fails, the new window is still made, without text.
        text = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
        if (text) GetWindowText(from, text, length + 1);
    }
    const DWORD style = TextFrameStyleOfAlignment(TextFrameAlignmentOfEdit(from));
    // The box is stored as top, left, bottom, right. Each edge is rounded by itself and the size
    // taken from the rounded edges: a left of 10.4 and a right of 20.6 give 10 and 21, so a width
    // of 11.
    int32_t top = RoundHalfUpToInt(source->bounds2D[0]);
    int32_t left = RoundHalfUpToInt(source->bounds2D[1]);
    int32_t bottom = RoundHalfUpToInt(source->bounds2D[2]);
    int32_t right = RoundHalfUpToInt(source->bounds2D[3]);
    HWND edit = CreateTextFrameEdit(style, left, top, right - left, bottom - top,
                                    gActiveDesignView);
    if (edit) {
        if (text) SetWindowText(edit, text);
        HFONT font = CopyEditFont(from);
        SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        EnableWindow(edit, FALSE);
        BringWindowToTop(edit);
        // SetTextWindowVisibility switches redrawing on again when the object's layer is visible.
        SendMessage(edit, WM_SETREDRAW, FALSE, 0);
    }
    std::free(text);
    return edit;
}

// Both boxes start from their seeds so that nothing of the old extent survives. selectedOnly and
// pointsOnly reach the 2D box alone; the 3D call gets fixed zeros whatever the caller asked for.
void ComputeBoundsWith(ObjectRecord* object, uint8_t selectedOnly, uint8_t pointsOnly) {
    SeedBox2D(object->bounds2D);
    SeedBox3D(object->bounds3D);
    ComputeObject2DBounds(object, selectedOnly, object->bounds2D, pointsOnly, 0);
    ComputeObject3DBounds(object, 0, object->bounds3D, 0);
}

// The tangents are swapped together with the position so that a curve keeps its form in the
// exchanged axes. A second call with the same axes restores the points. Members are not visited
// and the boxes are not recomputed.
void SwapAxes(ObjectRecord* object, int a, int b) {
    if (!object) return;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        for (float* triple : {p->inTangent, p->position, p->outTangent}) {
            float keep = triple[a];
            triple[a] = triple[b];
            triple[b] = keep;
        }
    }
}

// Only the sign of the third coefficient counts. The order of the points decides it, so passing
// them in reverse flips the answer unless the coefficient is 0.
uint8_t PlaneFacing(const float* a, const float* b, const float* c) {
    float pa, pb, pc, pd;
    ComputePlaneEquation(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], &pa, &pb, &pc,
                         &pd);
    return pc <= 0.0f;
}

}  // namespace

ObjectRecord* CopyObject(ObjectRecord* source, ObjectRecord* parent,
                         ObjectRecord* previousSibling, const float offset[2],
                         uint8_t linkToLayer, int32_t code) {
    if (!source) return nullptr;
    const float zero[2] = {0.0f, 0.0f};
    // A null offset means no move; the code below can then read both elements without a test.
    if (!offset) offset = zero;
    // The first offset goes to left and right, the second to top and bottom: a box of 10, 20, 30,
    // 40 moved by (5, 7) becomes 17, 25, 37, 45.
    float bounds[4] = {
        static_cast<float>(static_cast<double>(source->bounds2D[0]) + offset[1]),
        static_cast<float>(static_cast<double>(source->bounds2D[1]) + offset[0]),
        static_cast<float>(static_cast<double>(source->bounds2D[2]) + offset[1]),
        static_cast<float>(static_cast<double>(source->bounds2D[3]) + offset[0]),
    };
    ObjectRecord* copy =
        CreateObject(source->type, source->closed, source->flag, source->colourA,
                     source->colourC, source->lineWidth, source->lineStyle, source->pattern,
                     bounds, nullptr, nullptr, nullptr, source->layer, nullptr);
    if (!copy) return nullptr;
    std::memcpy(copy->colourB, source->colourB, sizeof copy->colourB);
    copy->outlineCount = source->outlineCount;
    copy->hasSurface = source->hasSurface;
    copy->facing = source->facing;
    copy->textureMode = source->textureMode;
    std::memcpy(copy->texBoxA, source->texBoxA, sizeof copy->texBoxA);
    std::memcpy(copy->texBoxB, source->texBoxB, sizeof copy->texBoxB);
    copy->texPlane = source->texPlane;

    bool mirror = code == CopyCodeMirrorHorizontal || code == CopyCodeMirrorVertical;
    // A mirrored copy gets its points selected because MirrorObjectPoints reflects selected points
    // only; otherwise the copy would stay unmirrored. The offset is applied first, the reflection
    // after it.
    CopyPointsWithOffset(source, copy, offset, mirror ? 1 : 0);
    if (mirror) MirrorObjectPoints(copy, code == CopyCodeMirrorHorizontal ? 1 : 0);

    // The first match wins. previousSibling has to be the last of its list, and parent must have
    // no members yet, because next or firstChild is overwritten without being read.
    if (previousSibling) {
        copy->prev = previousSibling;
        previousSibling->next = copy;
        copy->parent = previousSibling->parent;
    } else if (parent) {
        copy->parent = parent;
        parent->firstChild = copy;
    } else if (linkToLayer) {
        AddObjectToLayer(copy, source->layer);
    }

    // Needs the parent set by the linking above: CopyOpening stops after type and style when the
    // target has none.
    CopyObjectTypeData(source, copy);
    ComputeObjectBounds(copy);

    // Members are chained behind the last one that could be copied, so a failed member leaves no
    // gap. Either the parent or a sibling is passed each time, so the linkToLayer branch is never
    // taken for members.
    ObjectRecord* lastChild = nullptr;
    for (ObjectRecord* child = source->firstChild; child; child = child->next) {
        ObjectRecord* childCopy =
            CopyObject(child, lastChild ? nullptr : copy, lastChild, offset, linkToLayer, code);
        if (childCopy) lastChild = childCopy;
    }
    return copy;
}

void CopyObjectTypeData(ObjectRecord* source, ObjectRecord* target) {
    // A source without type data leaves the target's field alone. Otherwise the field is
    // overwritten without freeing what it held, so the target should be a fresh object.
    if (!source || !target || !source->typeData || !gActiveDocument) return;
    switch (source->type) {
    case ObjDoor:
    case ObjWindow:
        target->typeData = CopyOpening(source, target);
        break;
    case ObjPicture:
        target->typeData = CopyPicture(source);
        break;
    case ObjTextFrame:
        target->typeData = CopyTextFrame(source);
        break;
    default:
        // Outline types carry none; walls get their bodies rebuilt by the
        // caller; dimensions and labels keep none.
        break;
    }
}

void ComputeObjectBounds(ObjectRecord* object) {
    if (!object) return;
    ComputeBoundsWith(object, 0, 0);
}

void RefreshObjectBounds(ObjectRecord* object, uint8_t selectedOnly, uint8_t flag) {
    if (!object) return;
    ComputeBoundsWith(object, selectedOnly, flag);
}

void RefreshGroupBounds(LayerRecord* firstLayer, uint8_t selectedOnly, uint8_t flag,
                        uint8_t selectedGroupsOnly) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        // Groups on hidden layers keep their old boxes.
        if (!layer->visible) continue;
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            if (object->type != ObjGroup) continue;
            if (selectedGroupsOnly && !IsObjectSelected(object)) continue;
            RefreshObjectBounds(object, selectedOnly, flag);
        }
    }
}

uint8_t ComputeSurfaceWinding(ObjectRecord* object, uint8_t setNegative) {
    if (!object || object->pointCount < 3) return 1;
    // The list is followed link by link as well, so a pointCount larger than the real list cannot
    // lead to a null point.
    const PointRecord* a = object->firstPoint;
    const PointRecord* b = a ? a->next : nullptr;
    const PointRecord* c = b ? b->next : nullptr;
    if (!c) return 1;
    if (PlaneFacing(a->position, b->position, c->position)) {
        object->facing = 1;
        return 1;
    }
    // With setNegative 0 a negative outcome is only reported and facing keeps its old value, while
    // a positive one is stored either way.
    if (setNegative) object->facing = -1;
    return 0;
}

void ComputeViewFacing(ObjectRecord* object) {
    if (!object) return;
    // A wall's surface is the body object in its typeData. From here on the body takes the wall's
    // place, so the loop at the end visits the body's members and not the wall's openings. A wall
    // without a body is skipped.
    if (object->type == ObjWall) object = static_cast<ObjectRecord*>(object->typeData);
    if (!object) return;
    const PointRecord* a = object->firstPoint;
    const PointRecord* b = a ? a->next : nullptr;
    const PointRecord* c = b ? b->next : nullptr;
    // Objects that fail this test keep the facing they have. The third point is tested here
    // because the projection needs three corners.
    if (object->hasSurface && object->closed && c && object->outlineCount > 1) {
        float projected[3][3];
        const PointRecord* corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            // ProjectPoint gets pointers to the coordinates, so it works on copies and the stored
            // positions stay as they are.
            std::memcpy(projected[i], corners[i]->position, sizeof projected[i]);
            ProjectPoint(&projected[i][0], &projected[i][1], &projected[i][2],
                         gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                         gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                         gViewCentre[1], gViewCentre[2], 1);
        }
        object->facing = PlaneFacing(projected[0], projected[1], projected[2]) ? 1 : -1;
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        ComputeViewFacing(child);
    }
}

void ComputeLayerViewFacing(LayerRecord* layer) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
        ComputeViewFacing(object);
    }
}

// The projection takes its angles from the shared gViewTrig, so the fixed view has to be written
// there and the current view put back before returning. The facings found in between remain stored
// after the view is restored.
void RecomputeWithFixedCamera(LayerRecord* firstLayer) {
    SetupViewTransform(20.0f, 330.0f, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        ComputeLayerViewFacing(layer);
    }
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
}

// The object's own points are tested before the members, and the first locked one ends the search.
// An object with neither points nor members gives false.
bool HasFlaggedPoint(const ObjectRecord* object) {
    if (!object) return false;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        if (p->locked) return true;
    }
    for (const ObjectRecord* child = object->firstChild; child; child = child->next) {
        if (HasFlaggedPoint(child)) return true;
    }
    return false;
}

void RefreshTextWindowsVisibility() {
    if (!gActiveDocument) return;
    // Hidden layers are walked too, because their windows have to be told to stop redrawing.
    for (LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            SetTextWindowVisibility(object);
        }
    }
}

// Each object is judged by its own layer field. One without a layer ends the descent, so its
// members are left as they are.
void SetTextWindowVisibility(ObjectRecord* object) {
    if (!object || !object->layer) return;
    if (object->type == ObjTextFrame && object->typeData) {
        SendMessage(static_cast<HWND>(object->typeData), WM_SETREDRAW,
                    object->layer->visible ? TRUE : FALSE, 0);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        SetTextWindowVisibility(child);
    }
}

void SwapPointsYZ(ObjectRecord* object) { SwapAxes(object, 1, 2); }

void SwapPointsXZ(ObjectRecord* object) { SwapAxes(object, 0, 2); }

// Relinks the existing point records instead of moving values, so pointers to them held elsewhere,
// such as an opening's wall points, stay valid. With 8 points in 2 rows, 1 2 3 4 5 6 7 8 becomes 4
// 3 2 1 8 7 6 5; the rows keep their order.
void ReverseOutlineRows(ObjectRecord* object) {
    if (!object || object->outlineCount == 0) return;
    uint16_t type = object->type;
    if (type != ObjType3 && (type < ObjPolygon || type > ObjWall)) return;
    std::vector<PointRecord*> points;
    for (PointRecord* p = object->firstPoint; p; p = p->next) points.push_back(p);
    // The division drops a remainder: 9 points in 2 rows give 4 per row, and the ninth stays at
    // the end.
    size_t perRow = points.size() / object->outlineCount;
    // Also catches an empty list, so prev and points.front() are valid further down.
    if (perRow < 2) return;
    for (size_t row = 0; row < object->outlineCount; ++row) {
        auto first = points.begin() + static_cast<std::ptrdiff_t>(row * perRow);
        std::reverse(first, first + static_cast<std::ptrdiff_t>(perRow));
    }
    PointRecord* prev = nullptr;
    // The reversal changed only the vector, so both links of every point are written again in the
    // new order.
    for (PointRecord* p : points) {
        p->prev = prev;
        if (prev) prev->next = p;
        prev = p;
    }
    prev->next = nullptr;
    object->firstPoint = points.front();
}

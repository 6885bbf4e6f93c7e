// A design holding every stored kind of object.
#pragma once

#include "model/arrange.h"
#include "model/file/file_fixture.h"
#include "model/selection.h"

// Builds a whole design in memory, so that tests can save it, read it back and compare. Small
// static helpers each make one object, hang its type-specific record on typeData and place it in a
// layer or leave it detached for a parent. BuildEveryType calls them in a fixed order and puts
// their results into two filled layers and an empty one. Points, text frames, openings, dimensions
// and nested groups are all covered there.
class DesignBuildTest : public DesignFileTest {
protected:
    // Makes a 40 by 20 rectangle lying flat at height y, with (x, z) as its low corner.
    // Rect(upper, 100, 0, 100) gets the x, z corners (100, 100), (140, 100), (140, 120) and (100,
    // 120). With a null layer the object stays detached, ready to be given to Member.
    static ObjectRecord* Rect(LayerRecord* layer, float x, float y, float z, uint8_t selected = 0) {
        ObjectRecord* o = MakeObject(ObjRectangle, 0, 0);
        const float corners[4][2] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
        for (const auto& c : corners) {
            const float p[3] = {x + c[0], y, z + c[1]};
            AppendObjectPoint(CreatePoint(PointOrdinary, selected, 0, nullptr, p, nullptr, nullptr, o), o);
        }
        o->closed = 1;
        o->outlineCount = 1;
        if (layer) AddObjectToLayer(o, layer);
        // Texture coordinates are assigned last, once the four corners are in place.
        Finish(o);
        return o;
    }

    // A group has no points or outlines of its own, so Finish is not called. Pass a null layer for
    // a group that will sit inside another.
    static ObjectRecord* Group(LayerRecord* layer) {
        ObjectRecord* g = MakeObject(ObjGroup, 0);
        g->outlineCount = 0;
        if (layer) AddObjectToLayer(g, layer);
        return g;
    }

    static void Member(ObjectRecord* parent, ObjectRecord* child) { AddChild(parent, child); }

    // A wall of three points with a door between points 0 and 1 and a window
    // between points 1 and 2.
    static ObjectRecord* WallWithOpenings(LayerRecord* layer) {
        ObjectRecord* wall = MakeObject(ObjWall, 3);
        wall->outlineCount = 1;
        AddObjectToLayer(wall, layer);
        Finish(wall);
        // Pass 0 makes the door between points 0 and 1 with style 3, and pass 1 the window between
        // points 1 and 2 with style 4. Two spans need the three points the wall was made with.
        for (int i = 0; i < 2; ++i) {
            ObjectRecord* opening = MakeObject(i == 0 ? ObjDoor : ObjWindow, 2);
            opening->outlineCount = 1;
            // calloc leaves any field not set below at zero, so the record's contents are the same
            // on each run.
            auto* record = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
            record->openingType = opening->type;
            record->style = uint16_t(3 + i);
            record->startWallPoint = PointAt(wall, i);
            record->endWallPoint = PointAt(wall, i + 1);
            record->startDistance = 10.5f;
            record->endDistance = 20.25f;
            record->width = 36;
            record->height = 80;
            record->sillHeight = 30;
            record->hingeSide = 1;
            record->swingAngle = 90;
            record->swingFlags = 4;
            record->verticalBars = 2;
            record->horizontalBars = 3;
            record->frameWidth = 1.5f;
            opening->typeData = record;
            // Openings hang under the wall as children. The wall alone was added to the layer, so
            // a count of the layer's objects does not include them.
            AddChild(wall, opening);
        }
        return wall;
    }

    // A linear dimension; with a label, the label sits in the layer beside it.
    static ObjectRecord* Dimension(LayerRecord* layer, uint16_t type, bool withLabel) {
        ObjectRecord* d = MakeObject(type, 2);
        d->outlineCount = 1;
        AddObjectToLayer(d, layer);
        Finish(d);
        // Zeroed memory means that without a label the record's label pointer stays null.
        auto* record = static_cast<DimensionRecord*>(std::calloc(1, sizeof(DimensionRecord)));
        record->styleFlags = 0x00012345u;
        record->plusValue = 0.125f;
        record->minusValue = -0.5f;
        d->typeData = record;
        if (withLabel) {
            ObjectRecord* label = Rect(layer, 5, 0, 5);
            // The label starts as a plain rectangle and is then retagged, so it keeps the four
            // corners and the outline Rect gave it.
            label->type = ObjDimensionLabel;
            auto* labelRecord =
                static_cast<DimensionLabelRecord*>(std::calloc(1, sizeof(DimensionLabelRecord)));
            labelRecord->styleLow = 7;
            labelRecord->styleHigh = 9;
            labelRecord->option = 2;
            labelRecord->font = gTextFrameDefaultFont;
            // The weight is changed in the label's own copy of the font, so the shared default
            // font keeps its value.
            labelRecord->font.lfWeight = 700;
            // The link runs both ways: the label names its dimension here, and the dimension's
            // record names the label below.
            labelRecord->owner = d;
            label->typeData = labelRecord;
            record->label = label;
        }
        return d;
    }

    // A linear dimension and its label in a group of their own, selected, as
    // the dimension tool leaves them.
    static ObjectRecord* GroupedDimension(LayerRecord* layer) {
        ObjectRecord* dimension = Dimension(layer, ObjLinearDimension, true);
        ObjectRecord* label = static_cast<DimensionRecord*>(dimension->typeData)->label;
        SetPointSelectedRecursive(dimension, 1);
        SetPointSelectedRecursive(label, 1);
        // Cleared before the two GroupObject calls, so that the dimension starts a new group and
        // the label joins it instead of an earlier one.
        gNewGroup = nullptr;
        GroupObject(dimension);
        return GroupObject(label);
    }

    // Every kind of stored record in one design of two layers, in the state
    // a read leaves it: only the dimension read last with its label and the
    // objects after it keep a selection.
    void BuildEveryType() {
        LayerRecord* ground = AddLayer("Ground");
        LayerRecord* upper = AddLayer("Upper floor");
        upper->height = 120.5f;
        Rect(ground, 0, 0, 0);
        ObjectRecord* curve = MakeObject(ObjCurve, 5);
        curve->outlineCount = 1;
        // This value has its top bit set, and some fields below are negative, so a field stored
        // with the wrong sign or width would come back changed.
        curve->colourB[1] = 0xBEEF;
        curve->lineWidth = 2.5f;
        curve->hasSurface = 1;
        curve->facing = -1;
        curve->textureMode = -7;
        for (PointRecord* p = curve->firstPoint; p; p = p->next) {
            p->inTangent[0] = -1.25f;
            p->outTangent[2] = 3.5f;
            p->auxVector[1] = 0.75f;
            p->capTexture = 12;
            p->sideTexture = -3;
            p->selectable = 1;
            p->locked = 1;
        }
        AddObjectToLayer(curve, ground);
        Finish(curve);
        WallWithOpenings(ground);
        GroupedDimension(ground);
        // With no label, this covers a dimension record whose label pointer is null.
        Dimension(upper, 100, false);
        ObjectRecord* frame = Rect(upper, 100, 0, 100);
        // Changing the type also changes what typeData means. Here it holds a window handle, while
        // openings and dimensions keep an allocated record there, so check the type before using
        // the pointer.
        frame->type = ObjTextFrame;
        // A text frame keeps its text in its edit window.
        frame->typeData = CreateWindow("EDIT", "Note", ES_MULTILINE, 0, 0, 40, 20, nullptr, nullptr,
                                       nullptr, nullptr);
        ObjectRecord* picture = Rect(upper, 200, 0, 200);
        picture->type = ObjPicture;
        ObjectRecord* group = Group(upper);
        // The nested group is made detached because it belongs to the outer group, not to the
        // layer. The result is a group holding a rectangle and a second group, which holds one
        // more rectangle.
        ObjectRecord* nested = Group(nullptr);
        Member(group, Rect(nullptr, 300, 0, 300));
        Member(group, nested);
        Member(nested, Rect(nullptr, 400, 0, 400));
        // The last argument selects all four corners, unlike the other rectangles here.
        Rect(upper, 500, 0, 500, 1);
        // A layer without objects covers an object count of zero.
        AddLayer("Empty");
    }
};

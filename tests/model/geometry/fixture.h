// Shared set-up of the geometry tests: an active document with a settings
// block, a camera reset to the identity, and objects built from positions.
#pragma once

#include <deque>
#include <initializer_list>

#include "model/camera.h"
#include "model/document.h"
#include "model/records.h"

// Settings of an active document: zoom 1, 8 curve steps, the floor plane,
// extents +-1080, text depth 52. Removed again on destruction.
struct ActiveDesign {
    // document points at this member, so both have to live equally long. Keeping them in one
    // object ensures that.
    DesignSettings settings{};
    DocumentContext document{};
    ActiveDesign() {
        settings.zoom = 1.0f;
        settings.curveSteps = 8;
        settings.drawingPlane = PlaneFloor;
        settings.extentTop = settings.extentLeft = -1080.0f;
        settings.extentBottom = settings.extentRight = 1080.0f;
        settings.textDepth = 52.0f;
        document.settings = &settings;
        // The global points into this object, so the design counts as active for exactly as long
        // as the variable is in scope.
        gActiveDocument = &document;
    }
    // Sets null and does not restore an earlier design, so two of these must not overlap.
    ~ActiveDesign() { gActiveDocument = nullptr; }
    // A copy would still point at the settings of its source, and destroying either one would
    // deactivate the design.
    ActiveDesign(const ActiveDesign&) = delete;
    ActiveDesign& operator=(const ActiveDesign&) = delete;
};

// The camera looking straight along -z at the origin, orthographic.
inline void ResetCamera() {
    gViewTrig[kTrigCosTilt] = gViewTrig[kTrigCosTurn] = 1.0f;
    gViewTrig[kTrigSinTilt] = gViewTrig[kTrigSinTurn] = 0.0f;
    gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
    gPerspectiveOn = 0;
    // The worked numbers in the tests rest on these values: the eye at 600 and a perspective scale
    // of 6.
    gPerspectiveDistance = 600.0f;
    gPerspectiveScale = 6.0f;
    gClipStartCut = gClipEndCut = 0;
}

struct Vec3 {
    float x, y, z;
};

// The fields run from the most to the least often given, so a test can write just a position and
// get straight, ordinary, selected points.
struct PointSpec {
    Vec3 position;
    Vec3 inTangent{0, 0, 0};
    Vec3 outTangent{0, 0, 0};
    uint16_t kind = PointOrdinary;
    uint8_t selected = 1;
};

// Objects and points owned by the test, linked as the model links them.
class ObjectPool {
public:
    // The object belongs to the pool, and the pointer stays valid until the pool is destroyed.
    // Parent and layer are left for AddChild and MakeLayer to fill in.
    ObjectRecord* Make(uint16_t type, uint8_t closed, std::initializer_list<PointSpec> points,
                       uint16_t outlineCount = 1) {
        ObjectRecord& object = objects_.emplace_back();
        object.type = type;
        object.closed = closed;
        object.outlineCount = outlineCount;
        for (const PointSpec& entry : points) Append(&object, entry);
        return &object;
    }
    PointRecord* Append(ObjectRecord* object, const PointSpec& entry) {
        PointRecord& p = points_.emplace_back();
        Set(p.position, entry.position);
        Set(p.inTangent, entry.inTangent);
        Set(p.outTangent, entry.outTangent);
        p.kind = entry.kind;
        p.selected = entry.selected;
        p.selectable = 1;
        p.rowDistance = p.rowLength = 1.0f;
        p.ownerObject = object;
        // Walks to the tail to keep the points in the order given. last stays null for an object
        // without points, and the new point then becomes the first.
        PointRecord* last = object->firstPoint;
        while (last && last->next) last = last->next;
        if (last) {
            last->next = &p;
            p.prev = last;
        } else {
            object->firstPoint = &p;
        }
        // The count has to keep in step with the list, so points should be added through this
        // function.
        ++object->pointCount;
        return &p;
    }
    static void AddChild(ObjectRecord* parent, ObjectRecord* child) {
        ObjectRecord** link = &parent->firstChild;
        ObjectRecord* prev = nullptr;
        // link ends at the empty slot, either firstChild or the next field of the last sibling, so
        // a parent without children needs no special case. The child's own next is not reset, so
        // it must not be in another list.
        while (*link) {
            prev = *link;
            link = &(*link)->next;
        }
        *link = child;
        child->prev = prev;
        child->parent = parent;
    }
    // Overwrites the layer and neighbour links of its members, so an object should be given to one
    // layer only.
    LayerRecord* MakeLayer(std::initializer_list<ObjectRecord*> members, uint8_t visible = 1) {
        LayerRecord& layer = layers_.emplace_back();
        layer.visible = visible;
        layer.selectable = 1;
        ObjectRecord* prev = nullptr;
        for (ObjectRecord* object : members) {
            object->layer = &layer;
            object->prev = prev;
            if (prev) {
                prev->next = object;
            } else {
                layer.firstObject = object;
            }
            prev = object;
        }
        return &layer;
    }

private:
    static void Set(float* out, const Vec3& v) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    // Adding at the end of a deque does not move the existing elements, which the raw pointers
    // between the records depend on. A vector could reallocate and leave them dangling.
    std::deque<ObjectRecord> objects_;
    std::deque<PointRecord> points_;
    std::deque<LayerRecord> layers_;
};

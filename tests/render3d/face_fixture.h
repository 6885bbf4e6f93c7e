// An active design with default settings seen through the identity camera
// (view x, y, z are model x, y, z), and builders of face lists by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/camera.h"
#include "model/document.h"
#include "model/records.h"
#include "model/settings.h"
#include "render3d/face_records.h"
#include "render3d/view_colors.h"
#include "shell/shell_state.h"
#include "support/design_fixture.h"

// Sets up the global state that face code reads, and offers helpers that assemble fragments and
// nodes without the builder. SetUp points gActiveDocument at a document with one visible layer and
// fresh settings, so derived fixtures must call it before they touch settings_. Vertex feeds
// MakeFragment, MakeFragment feeds MakeNode, and Fragments reads the chain back as a vector.
// TearDown frees whatever list gFaceList holds, so a test that frees it earlier must also null it.
class FaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = NewDesignSettings();
        ASSERT_NE(settings_, nullptr);
        document_.settings = settings_;
        layer_.visible = layer_.selectable = 1;
        document_.firstLayer = document_.currentLayer = &layer_;
        gActiveDocument = &document_;
        SetIdentityCamera();
        gPerspectiveDistance = 600.0f;
        gPerspectiveScale = 6.0f;
        gRenderWindowEnabled = 1;
        gNavigating = 0;
    }
    void TearDown() override {
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
        gActiveDocument = nullptr;
        // SetUp does not touch this flag, so a test that turns perspective on relies on this line
        // to keep it from the next one.
        gPerspectiveOn = 0;
        gNavigating = 0;
        std::free(settings_);
    }

    DesignSettings* settings_ = nullptr;
    DocumentContext document_{};
    LayerRecord layer_{};
};

inline FaceVertex Vertex(float x, float y, float z = 0.0f, int16_t marker = 0) {
    return FaceVertex{x, y, z, marker, 0.0f, 0.0f, 0.0f};
}

// A fragment over a malloc'd copy of the vertices, its plane from them.
inline FaceFragment* MakeFragment(const std::vector<FaceVertex>& vertices, uint16_t side = SideWall,
                                  ObjectRecord* owner = nullptr) {
    // The array is handed on to CreateFaceFragment and not freed here, so it cannot be the
    // vector's own storage.
    auto* copy = static_cast<FaceVertex*>(std::malloc(vertices.size() * sizeof(FaceVertex)));
    for (size_t i = 0; i < vertices.size(); ++i) copy[i] = vertices[i];
    float bounds[6], a, b, c, d;
    ComputeVertexArrayBounds(copy, int32_t(vertices.size()), bounds);
    ComputeFragmentPlane(copy, int32_t(vertices.size()), &a, &b, &c, &d);
    FaceFragment* f = CreateFaceFragment(copy, int32_t(vertices.size()), a, b, c, d, bounds);
    // Creation takes only the geometry; side and owner are filled in afterwards.
    f->side = side;
    f->owner = owner;
    return f;
}

// A node holding the fragments in order.
inline FaceNode* MakeNode(const std::vector<FaceFragment*>& fragments, int16_t kind = NodePlain) {
    FaceNode* node = CreateFaceNode();
    node->kind = kind;
    FaceFragment* prev = nullptr;
    for (FaceFragment* f : fragments) {
        // Links both ways as it goes. The fragments themselves are taken over, not copied, so one
        // must not be given to two nodes; an empty vector leaves a node without fragments.
        f->prev = prev;
        if (prev) {
            prev->next = f;
        } else {
            node->firstFragment = f;
        }
        prev = f;
    }
    return node;
}

inline std::vector<FaceFragment*> Fragments(const FaceNode* node) {
    std::vector<FaceFragment*> out;
    // The pointers are borrowed from the node and dangle once it is freed.
    for (FaceFragment* f = node->firstFragment; f; f = f->next) out.push_back(f);
    return out;
}

// Face-builder tests: objects of profiles built by hand in the fixture's
// layer, a white canvas as the drawing DC, a cull window over everything.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/records.h"
#include "render3d/face_builder.h"
#include "render3d/face_fixture.h"
#include "support/memory_canvas.h"

// Builds small scenes of profile objects, runs the face builder over them and tallies the
// resulting face list. A test makes objects from rows of Corner, links them into layer_ with Add,
// calls Build, and reads gFaceList directly or through Count. Nodes gather in the global
// gFaceList, so a test that builds more than once must free and null it between builds. TearDown
// frees the faces, then the objects in the layer, then what FaceTest owns.
struct Corner {
    Vec3 at;
    Vec3 in{0, 0, 0}, out{0, 0, 0};
};

class BuilderTest : public FaceTest {
public:
    void SetUp() override {
        FaceTest::SetUp();
        // Mode 2 gives a plain box one node per face, mode 1 a single node for the object; tests
        // switch it where that matters.
        settings_->viewMode = 2;
        settings_->curveSteps = 8;
        // The window covers -10000 to 10000 in x and y, so only an object placed well outside it,
        // such as one at x 50000, is culled.
        gFaceCullOrigin[0] = gFaceCullOrigin[1] = -10000;
        gFaceCullSize[0] = gFaceCullSize[1] = 20000;
    }
    void TearDown() override {
        // Nodes can point at objects and clear their faceCache when freed, so the list goes while
        // the objects still exist. It is nulled because FaceTest::TearDown frees gFaceList again.
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
        while (layer_.firstObject) FreeObject(layer_.firstObject);
        FaceTest::TearDown();
    }

    // An object of rows profiles of the same point count, unlinked.
    static ObjectRecord* MakeProfiles(uint16_t type, uint8_t closed,
                                      const std::vector<std::vector<Corner>>& rows) {
        const uint16_t colour[3] = {0xC0C0, 0x4040, 0x2020}, cap[3] = {0x2020, 0x8080, 0xC0C0};
        const float box[4] = {0, 0, 0, 0};
        ObjectRecord* object = CreateObject(type, closed, 1, colour, cap, 1.0f, 6, 0, box, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
        // All rows go into one chain of points with nothing marking where a row ends.
        for (const auto& row : rows) {
            for (const Corner& c : row) {
                const float in[3] = {c.in.x, c.in.y, c.in.z}, at[3] = {c.at.x, c.at.y, c.at.z},
                            out[3] = {c.out.x, c.out.y, c.out.z};
                AppendObjectPoint(CreatePoint(PointOrdinary, 0, 0, in, at, out, nullptr, object), object);
            }
        }
        // The row count is what divides the chain into profiles: 8 points with a count of 2 are
        // two squares of 4.
        object->outlineCount = uint16_t(rows.size());
        return object;
    }
    // A square of side 40 about (x, y) at depth z.
    static std::vector<Corner> Square(float x, float y, float z) {
        return {{{x - 20, y - 20, z}}, {{x + 20, y - 20, z}}, {{x + 20, y + 20, z}}, {{x - 20, y + 20, z}}};
    }
    // A closed, filled box: the square at depths 0 and 30.
    static ObjectRecord* MakeBox(float x = 0, float y = 0) {
        return MakeProfiles(ObjPolygon, 1, {Square(x, y, 0), Square(x, y, 30)});
    }
    // Returns the object so a test can alter it between adding and building. Objects in the layer
    // are freed by TearDown; others are the test's to free.
    ObjectRecord* Add(ObjectRecord* object) {
        AddObjectToLayer(object, &layer_);
        return object;
    }
    void Build() { BuildLayerFaces(canvas_.dc(), &layer_, 0, 0, nullptr, nullptr, nullptr, BuildFragments); }

    struct Counts {
        int nodes = 0, fragments = 0, caps = 0, patches = 0, disabled = 0;
    };
    static Counts Count(const FaceNode* list) {
        Counts c;
        for (const FaceNode* n = list; n; n = n->next) {
            ++c.nodes;
            c.patches += n->kind == NodeCurvedPatch;
            c.disabled += !n->enabled;
            // Caps are counted per fragment but patches per node, since kind belongs to the node
            // and side to the fragment.
            for (const FaceFragment* f = n->firstFragment; f; f = f->next) {
                ++c.fragments;
                c.caps += f->side == SideCap;
            }
        }
        return c;
    }

    Canvas canvas_{64, 64};
};

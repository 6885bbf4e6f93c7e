/*
 * Turns the objects of the layers into a list of face nodes and hands it to the hidden surface
 * drawing. BuildAndDrawFaceList goes through the layers when gFaceList is empty; BuildLayerFaces
 * picks the objects, BuildObjectFaces divides them into caps and wall bands, and BuildCapFace and
 * BuildWallFaces make the fragments. These meet in gBuildingFaceNode: EnsureNode opens a node, the
 * builders add to it, and FinishNode closes it onto gFaceList, so a node has to be finished before
 * another object is started. FillFloorAreas and the outline mode draw straight to the device
 * context instead.
 */
#include "render3d/face_builder.h"

#include <cstdlib>
#include <cstring>

#include "editing/grids.h"
#include "exchange/metafile_export.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/hermite_patch.h"
#include "model/openings.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "render3d/gdi_painter.h"
#include "render3d/outline_vertices.h"
#include "render3d/shading.h"
#include "render3d/software_zbuffer.h"
#include "render3d/textures.h"
#include "render3d/view_colors.h"

namespace {

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

bool IsZero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

float Distance(const float p[3], const float q[3]) {
    return Distance3D(p[0], p[1], p[2], q[0], q[1], q[2]);
}

// A piece that finds no node under construction starts one.
void EnsureNode() {
    if (!gBuildingFaceNode) gBuildingFaceNode = CreateFaceNode();
}

// Ends the node under construction: coloured from the object, freed when it
// got no fragment, else bounded and appended to gFaceList. Returns the
// appended node, or null.
FaceNode* FinishNode(const ObjectRecord* object) {
    FaceNode* node = gBuildingFaceNode;
    // Cleared before any return, so the next piece cannot add to a node that is already listed or
    // freed.
    gBuildingFaceNode = nullptr;
    if (!node) return nullptr;
    for (int i = 0; i < 3; ++i) {
        node->wallColor[i] = object->colourA[i];
        node->capColor[i] = object->colourC[i];
    }
    if (!node->firstFragment) {
        FreeFaceNode(node);
        return nullptr;
    }
    ComputeFragmentListBounds(node, node->bounds);
    gFaceList = AppendFaceNode(node, gFaceList);
    return node;
}

// Hands the array to the node under construction, or frees it.
void AddToBuildingNode(FaceVertex* vertices, int32_t count, uint8_t cull, uint16_t side,
                       ObjectRecord* owner) {
    if (!vertices) return;
    if (!gBuildingFaceNode || count < 1) {
        FreePointArray(vertices);
        return;
    }
    float a, b, c, d;
    ComputeFragmentPlane(vertices, count, &a, &b, &c, &d);
    AddFaceFragment(vertices, count, a, b, c, d, gBuildingFaceNode, cull, side, owner);
}

// Texture numbers of a band segment or curved step and their repeats.
void SetNodeTextures(const PointRecord* a, float extentU, float extentV) {
    // The node has to exist. Repeats are worked out for non-zero texture numbers alone; otherwise
    // the node's values are left.
    FaceNode* node = gBuildingFaceNode;
    node->capTexture = static_cast<uint32_t>(a->capTexture);
    node->wallTexture = static_cast<uint32_t>(a->sideTexture);
    if (node->capTexture)
        GetTextureRepeat(a->capTexture, extentU, extentV, &node->capRepeatU, &node->capRepeatV);
    if (node->wallTexture)
        GetTextureRepeat(a->sideTexture, extentU, extentV, &node->wallRepeatU, &node->wallRepeatV);
}

// The four edges q4 -> q1 -> q2 -> q3 -> q4, each carrying the texture
// coordinates of its two corners.
FaceVertex* ClipQuad(const float* const q[4], const float uv[4][2], uint8_t withTexture,
                     int32_t* count) {
    FaceVertex* array = nullptr;
    int32_t size = 0;
    EdgeChain chain{};
    for (int k = 0; k < 4 && size >= 0; ++k) {
        // Begins with the closing edge: k = 0 gives from = 3, so q4 -> q1 comes first. The chain
        // carries state from one edge to the next, and a negative size, which stops the loop, is
        // reported as count 0.
        const int from = (k + 3) % 4;
        AppendChainedEdge(&array, q[from], q[k], &size, uv[from], uv[k], withTexture, &chain);
    }
    *count = size < 0 ? 0 : size;
    return array;
}

void DrawProjectedLine(HDC dc, const float p[3], const float q[3]) {
    float a[3] = {p[0], p[1], p[2]}, b[3] = {q[0], q[1], q[2]};
    gClipStartCut = gClipEndCut = 0;
    ProjectSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], gPerspectiveOn);
    if (gClipStartCut && gClipEndCut) return;
    MoveToEx(dc, static_cast<int>(a[0] + 0.5f), static_cast<int>(a[1] + 0.5f), nullptr);
    LineTo(dc, static_cast<int>(b[0] + 0.5f), static_cast<int>(b[1] + 0.5f));
}

PointRecord* Advance(PointRecord* p, uint32_t steps) {
    for (uint32_t i = 0; i < steps && p; ++i) p = p->next;
    return p;
}

// The cap of one profile as its own piece (per-piece nodes) or into the
// object's node.
void BuildProfileCap(PointRecord* first, int32_t count, bool perPiece, uint8_t reverse,
                     ObjectRecord* object, uint16_t mode, void* const buffers[3]) {
    // Without perPiece the node stays open, so that bands and caps collect in one node which
    // BuildObjectFaces finishes.
    EnsureNode();
    BuildCapFace(first, count, mode, buffers[0], buffers[1], buffers[2], object->colourA, reverse,
                 object);
    if (perPiece) FinishNode(object);
}

void BuildBandSegment(HDC dc, PointRecord* a, PointRecord* b, PointRecord* c, PointRecord* d,
                      uint8_t textured, bool perPiece, ObjectRecord* object, uint16_t mode,
                      int32_t steps) {
    EnsureNode();
    BuildWallFaces(dc, a, b, c, d, steps, mode, nullptr, nullptr, nullptr, object->colourA,
                   textured, object);
    if (perPiece) FinishNode(object);
}

// The profiles of an object of rows > 1 rows, points per profile each.
void BuildProfileBands(HDC dc, ObjectRecord* object, uint32_t perProfile, bool perPiece,
                       uint16_t mode, int32_t steps, void* const buffers[3]) {
    // All profiles sit in one linked list, so pa and a walk along one profile while pb and b walk
    // the next. With 3 rows of 4 points a0 is point 0 and b0 point 4, and the first band segment
    // joins 0-1 to 4-5.
    PointRecord* a0 = object->firstPoint;
    PointRecord* b0 = Advance(a0, perProfile);
    if (!a0 || !b0) return;
    const ObjectRecord* wall = object->secondBody;
    const bool openings = wall && wall->type == ObjWall && wall->firstChild;
    const bool filledClosed = object->closed && object->hasSurface;
    PointRecord *pa = a0, *pb = b0, *a = a0->next, *b = b0->next;
    uint32_t index = 0;
    while (a && b) {
        if (openings) {
            EnsureNode();
            BuildWallFaces(dc, pa, pb, a, b, steps, mode, nullptr, nullptr, nullptr,
                           object->colourA, 0, object);
            // A curved segment closes its nodes itself, so there may be none left whose first
            // fragment can be read.
            if (gBuildingFaceNode) {
                OpeningCutHook(object, object->secondBody, pa, pb, a, b, int32_t(index),
                               gBuildingFaceNode->firstFragment);
            }
            if (perPiece) FinishNode(object);
        } else {
            BuildBandSegment(dc, pa, pb, a, b, 1, perPiece, object, mode, steps);
        }
        // perProfile is at least 2 by the caller's test, so perProfile - 1 cannot wrap; it is the
        // number of segments before the closing one.
        if (++index == perProfile - 1) {
            if (object->closed) {
                BuildBandSegment(dc, a, b, a0, b0, 1, perPiece, object, mode, steps);
                if (object->hasSurface) {
                    // Caps made in the loop are reversed for facing 1, the last one after it for
                    // facing -1, so the two ends of an object are turned opposite ways; a shared
                    // node reverses the loop caps and not the last.
                    const uint8_t reverse = perPiece ? object->facing == 1 : 1;
                    BuildProfileCap(a0, int32_t(perProfile), perPiece, reverse, object, mode,
                                    buffers);
                }
                // In the 3 by 4 example a is point 3 here, so a0 moves to 4 and b0 to 8. After the
                // last band a0 is 8, the start of the last profile, which the cap after the loop
                // uses.
                a0 = a->next;
                b0 = b->next;
            }
            // Steps over the gap between two profiles: pa and a go from 2-3 to 3-4 here and to 4-5
            // below, so points 3 and 4 are not joined. After the last band b is null and the loop
            // ends.
            pa = a, a = a->next, pb = b, b = b->next;
            index = 0;
            if (!a) break;
        }
        if (b) pa = a, a = a->next, pb = b, b = b->next;
    }
    if (filledClosed && a0) {
        const uint8_t reverse = perPiece ? object->facing == -1 : 0;
        BuildProfileCap(a0, int32_t(perProfile), perPiece, reverse, object, mode, buffers);
    }
}

bool BuildsFaces(uint16_t type) {
    // Both tests are ranges over the type numbers, so the order of those constants decides which
    // objects get faces.
    return (type >= ObjPolygon && type <= ObjType15) ||
           (type >= ObjOpeningPart && type <= ObjDoorSwing);
}

bool IsWallBodyOrRoof(uint16_t type) {
    return type == ObjFreeform || type == ObjFreeformOpen || type == ObjWall || type == ObjFloor;
}

// Forgets a freed object in the node that lists it.
void ReleaseFaceCache(ObjectRecord* object) { SetFaceNodeLink(object, nullptr); }

// Its constructor installs the hook during static initialisation, so no start-up code has to call
// for it.
struct InstallReleaseHook {
    InstallReleaseHook() { gFaceCacheReleaseHook = ReleaseFaceCache; }
} gInstallReleaseHook;

}  // namespace

void SetFaceNodeLink(ObjectRecord* object, FaceNode* node) {
    if (!object) return;
    auto* old = static_cast<FaceNode*>(object->faceCache);
    if (old == node) return;
    if (old && old->childObjects) {
        ObjectRecord** out = old->childObjects;
        // Compacts the null-terminated list in place: A, B, C without B becomes A, C and a new
        // terminator.
        for (ObjectRecord** in = old->childObjects; *in; ++in) {
            if (*in != object) *out++ = *in;
        }
        *out = nullptr;
    }
    // Both directions are clear before the new entry is made, so a failed realloc leaves the
    // object plainly unlinked instead of half linked.
    object->faceCache = nullptr;
    if (!node) return;
    size_t count = 0;
    while (node->childObjects && node->childObjects[count]) ++count;
    auto* grown = static_cast<ObjectRecord**>(
        std::realloc(node->childObjects, (count + 2) * sizeof(ObjectRecord*)));
    if (!grown) return;  // the link stays clear
    grown[count] = object;
    grown[count + 1] = nullptr;
    node->childObjects = grown;
    object->faceCache = node;
}

void BuildAndDrawFaceList(HDC dc, LayerRecord* firstLayer, float spacingA, float spacingB,
                          float offsetA, float offsetB, const float* extents, int16_t plane,
                          const float* origin, uint8_t gridFlag, uint8_t drawGrid) {
    if (!ActiveSettings()) return;
    gRoofSeen = 0;
    HCURSOR previous = nullptr;
    if (!gNavigating) previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    HDC viewDC = dc;
    HDC ownDC = nullptr;
    if (gDrawToOutputDC || gDrawToMetafile) {
        // The culling rectangle below is measured on the design window, so output to another
        // device context needs a window context of its own.
        ownDC = gActiveDesignView ? GetDC(gActiveDesignView) : nullptr;
        if (!ownDC) {
            if (previous) SetCursor(previous);
            return;
        }
        viewDC = ownDC;
    }
    if (drawGrid) {
        if (gDrawToOutputDC) {
            FillExtentsRectInMetafile(dc, spacingA, spacingB, offsetA, offsetB, extents, gridFlag,
                                      plane, origin);
        } else {
            DrawGridPlane(dc, spacingA, spacingB, offsetA, offsetB, extents, gridFlag, plane,
                          origin);
        }
    }
    // An existing list is drawn again as it is, so a changed design needs gFaceList emptied before
    // this call to show up.
    if (!gFaceList) {
        ForgetTextureSizes();
        POINT org = {0, 0};
        if (viewDC) GetWindowOrgEx(viewDC, &org);
        gFaceCullOrigin[0] = static_cast<int16_t>(org.x);
        gFaceCullOrigin[1] = static_cast<int16_t>(org.y);
        RECT client = {0, 0, 0, 0};
        if (gActiveDesignView) GetClientRect(gActiveDesignView, &client);
        gFaceCullSize[0] = static_cast<int16_t>(client.right - client.left);
        gFaceCullSize[1] = static_cast<int16_t>(client.bottom - client.top);
        for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
            BuildLayerFaces(dc, layer, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
            BuildFloorAreaFaces(layer);
        }
    }
    // The returned head must be stored, because the next call draws from gFaceList.
    gFaceList = DrawFacesHiddenSurface(dc, gFaceList);
    gRoofSeen = 0;
    if (previous) SetCursor(previous);
    if (ownDC) ReleaseDC(gActiveDesignView, ownDC);
}

void BuildLayerFaces(HDC dc, LayerRecord* layer, int32_t passA, int32_t passB, void* bufferA,
                     void* bufferB, void* bufferC, uint16_t mode) {
    if (!layer) return;
    if (layer->visible) {
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            if (object->type == ObjFloor) gRoofSeen = 1;
            if (object->type != ObjWall) {
                BuildObjectFaces(dc, object, passA, passB, bufferA, bufferB, bufferC, mode);
                continue;
            }
            // A wall is shown through its body object and the parts of its openings; the wall
            // record itself gets no faces here.
            auto* body = static_cast<ObjectRecord*>(object->typeData);
            if (body) BuildObjectFaces(dc, body, passA, passB, bufferA, bufferB, bufferC, mode);
            // Opening parts are left out while navigating, and a list built then stays without
            // them until it is rebuilt.
            if (gNavigating) continue;
            for (ObjectRecord* opening = object->firstChild; opening; opening = opening->next) {
                const OpeningRecord* record = GetOpeningRecord(opening);
                if (!record) continue;
                for (ObjectRecord* part = record->parts; part; part = part->next)
                    BuildObjectFaces(dc, part, passA, passB, bufferA, bufferB, bufferC, mode);
            }
        }
    }
    // A layer with one of these exact names also brings in the ObjFloor objects of the layer
    // before it. That layer's own visibility decides, not this one's.
    const bool upperFloor =
        std::strcmp(layer->name, "Second Floor") == 0 || std::strcmp(layer->name, "Third Floor") == 0;
    if (upperFloor && layer->prev && layer->prev->visible) {
        for (ObjectRecord* object = layer->prev->firstObject; object; object = object->next) {
            if (object->type == ObjFloor)
                BuildObjectFaces(dc, object, passA, passB, bufferA, bufferB, bufferC, mode);
        }
    }
}

void BuildObjectFaces(HDC dc, ObjectRecord* object, int32_t passA, int32_t passB, void* bufferA,
                      void* bufferB, void* bufferC, uint16_t mode) {
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !object) return;
    const int32_t steps = GetCurveSteps();
    // View mode 1 gathers a whole object in one node, except for the types in IsWallBodyOrRoof,
    // which get a node per cap or band as in the other modes.
    const bool perPiece = settings->viewMode != 1 || IsWallBodyOrRoof(object->type);
    gBuildingFaceNode = perPiece ? nullptr : CreateFaceNode();

    const uint32_t rows = object->outlineCount;
    // 12 points in 3 rows give 4 per profile; 0 rows give 0 and so no faces, without dividing by
    // zero.
    const uint32_t perProfile = rows ? object->pointCount / rows : 0;
    if (BuildsFaces(object->type) && perProfile >= 2) {
        if (rows == 1) {
            if (object->firstPoint && object->hasSurface) {
                EnsureNode();
                BuildCapFace(object->firstPoint, int32_t(object->pointCount), mode, bufferA,
                             bufferB, bufferC, object->colourA, 0, object);
                FinishNode(object);
            }
        } else {
            void* const buffers[3] = {bufferA, bufferB, bufferC};
            BuildProfileBands(dc, object, perProfile, perPiece, mode, steps, buffers);
        }
    }

    ObjectRecord* parent = object->parent;
    const uint16_t type = object->type;
    if (!perPiece) {
        // Tells a node that ended up empty from one that was already finished above, because
        // FinishNode returns null for both.
        const bool current = gBuildingFaceNode != nullptr;
        FaceNode* node = FinishNode(object);
        if (node && type == ObjOpeningPart) {
            // The node of an opening part is switched off and linked to the parent object, so it
            // can be reached through the parent's faceCache.
            node->enabled = 0;
            SetFaceNodeLink(parent, node);
        } else if (current && !node) {
            if (type != ObjDoorSwing) SetFaceNodeLink(parent, nullptr);
        } else if (type != ObjWindowPane && type != ObjDoorSwing) {
            // Window panes and door swings leave the parent's link as it is, so a link set by an
            // opening part with the same parent survives them.
            SetFaceNodeLink(parent, nullptr);
        }
    } else if (type != ObjWindowPane && type != ObjDoorSwing) {
        SetFaceNodeLink(parent, nullptr);
    }

    // The children reuse gBuildingFaceNode, so they come after this object's node has been closed.
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        BuildObjectFaces(dc, child, passA, passB, bufferA, bufferB, bufferC, mode);
}

void BuildCapFace(PointRecord* first, int32_t count, uint16_t mode, void* bufferA, void* bufferB,
                  void* bufferC, const uint16_t* colour, uint8_t reverse, ObjectRecord* object) {
    const DesignSettings* settings = ActiveSettings();
    const bool software = mode >= BuildSoftwareFirst && mode <= BuildSoftwareLast;
    if (!settings || !first || (mode != BuildFragments && !software)) return;
    int32_t made = count;
    FaceVertex* vertices = FlattenClosedOutline(first, &made);
    if (!vertices) return;
    // Software modes paint at once into the buffers and keep nothing, so the vertices are freed
    // below; only fragment mode goes on to the node.
    if (made >= 2 && software)
        RenderCapInSoftware(vertices, made, bufferA, bufferB, bufferC, colour, nullptr, FillFlat);
    if (made < 2 || software) {
        FreePointArray(vertices);
        return;
    }
    float a, b, c, d;
    ComputeFragmentPlane(vertices, made, &a, &b, &c, &d);
    // Negating all four values keeps the same plane and turns its normal: 0, 0, 1, 5 becomes 0, 0,
    // -1, -5. The vertex order stays.
    if (reverse) a = -a, b = -b, c = -c, d = -d;
    FaceNode* node = gBuildingFaceNode;
    if (!node) {
        FreePointArray(vertices);
        return;
    }
    node->kind = NodeCap;
    if (settings->viewMode == 2 && object) {
        node->capTexture = static_cast<uint32_t>(first->capTexture);
        node->wallTexture = static_cast<uint32_t>(first->sideTexture);
        // The extents come from opposite entries: a box of 10, 20, 110, 220 gives w = 220 - 20 =
        // 200 and h = 110 - 10 = 100.
        const float w = object->texBoxA[3] - object->texBoxA[1];
        const float h = object->texBoxA[2] - object->texBoxA[0];
        if (node->capTexture) GetTextureRepeat(first->capTexture, w, h, &node->capRepeatU, &node->capRepeatV);
        if (node->wallTexture)
            GetTextureRepeat(first->sideTexture, w, h, &node->wallRepeatU, &node->wallRepeatV);
    }
    AddFaceFragment(vertices, made, a, b, c, d, node, 1, SideCap, object);
}

void BuildWallFaces(HDC dc, PointRecord* a, PointRecord* b, PointRecord* c, PointRecord* d,
                    int32_t steps, uint16_t mode, void*, void*, void*, const uint16_t*,
                    uint8_t textured, ObjectRecord* object) {
    const DesignSettings* settings = ActiveSettings();
    // a -> c runs along one profile and b -> d along the next, so the quads below are a, b, d, c.
    // A segment starting at a PointBridgeStart point gets no face.
    if (!a || !b || !c || !d || !dc || !object || !settings || a->kind == PointBridgeStart) return;
    if (mode != BuildOutlines && mode != BuildFragments) return;
    const bool mapped = settings->viewMode == 2;
    // Row lengths and distances feed the texture coordinates in view mode 2 alone; in other modes
    // they are 1 and BuildTexturedWallQuad ignores them.
    const float lengthA = mapped ? a->rowLength : 1.0f, lengthB = mapped ? b->rowLength : 1.0f;
    const float arcA = mapped ? a->rowDistance : 1.0f, arcB = mapped ? b->rowDistance : 1.0f;
    const float arcC = mapped ? c->rowDistance : 1.0f, arcD = mapped ? d->rowDistance : 1.0f;
    const PointRecord* corners[4] = {a, b, c, d};
    bool flat = true;
    // One non-zero tangent among the eight is enough to make the segment a curved patch.
    for (const PointRecord* p : corners) flat = flat && IsZero(p->inTangent) && IsZero(p->outTangent);

    if (flat) {
        if (mode == BuildOutlines) {
            DrawQuadOutline(dc, a->position, b->position, d->position, c->position);
            return;
        }
        if (textured) {
            BuildTexturedWallQuad(a->position, b->position, d->position, c->position, lengthA,
                                  lengthB, object, arcA, arcB, arcC, arcD);
        } else {
            BuildPlainWallQuad(a->position, b->position, d->position, c->position);
        }
        if (gBuildingFaceNode && mapped) SetNodeTextures(a, lengthA, Distance(a->position, b->position));
        return;
    }

    PatchMatrix m, mt, gx, gy, gz, scratch, cx, cy, cz;
    PatchVector S, T;
    SetHermiteBasis(m);
    SetHermiteBasisTransposed(mt);
    BuildPatchCoefficients(gx, gy, gz, m, mt, scratch, cx, cy, cz, a, b, c, d, 1,
                           static_cast<int16_t>(steps), 1);
    auto at = [&](float s, float t, float p[3]) {
        EvaluatePatchPoint(cx, cy, cz, S, T, s, t, &p[0], &p[1], &p[2]);
    };
    float runA = arcA, runB = arcB;
    // Each step is a strip of the patch, s along the profiles and t from the a side to the b side:
    // with 4 steps the first strip spans s 0 to 0.25.
    for (int32_t k = 0; k < steps; ++k) {
        const float s0 = static_cast<float>(static_cast<double>(k) / steps);
        const float s1 = static_cast<float>(static_cast<double>(k + 1) / steps);
        float q1[3], q2[3], q3[3], q4[3];
        at(s0, 0.0f, q1);
        at(s0, 1.0f, q2);
        at(s1, 1.0f, q3);
        at(s1, 0.0f, q4);
        if (mode == BuildOutlines) {
            DrawQuadOutline(dc, q1, q2, q3, q4);
            continue;
        }
        EnsureNode();
        const bool node = gBuildingFaceNode != nullptr;
        const float along = mapped && node ? Distance(q1, q4) : 0.0f;
        const float across = mapped && node ? Distance(q1, q2) : 0.0f;
        // Distances grow by the strip's length on the a side: from 10, a strip of 2.5 ends at
        // 12.5, where the next begins.
        BuildTexturedWallQuad(q1, q2, q3, q4, lengthA, lengthB, object, runA, runB,
                              static_cast<float>(static_cast<double>(runA) + along),
                              static_cast<float>(static_cast<double>(runB) + along));
        runA = static_cast<float>(static_cast<double>(runA) + along);
        runB = static_cast<float>(static_cast<double>(runB) + along);
        if (!gBuildingFaceNode) continue;
        if (mapped) SetNodeTextures(a, lengthA, across);
        // Marks and closes the node even when the object is not split per piece, since the kind
        // applies to a whole node.
        gBuildingFaceNode->kind = NodeCurvedPatch;
        FinishNode(object);
    }
}

void BuildTexturedWallQuad(const float q1[3], const float q2[3], const float q3[3],
                           const float q4[3], float lengthA, float lengthB, ObjectRecord* object,
                           float arcA, float arcB, float arcC, float arcD) {
    const DesignSettings* settings = ActiveSettings();
    if (!q1 || !q2 || !q3 || !q4 || !object || !settings) return;
    float u0 = 1.0f, u1 = 1.0f;
    const bool mapped = settings->viewMode == 2;
    if (mapped) {
        if (lengthA == 0.0f) lengthA = 1.0f;
        if (lengthB == 0.0f) lengthB = 1.0f;
        u0 = static_cast<float>(static_cast<double>(arcA) / lengthA);
        // End distances of 0 are taken to mean that the segment returns to the start of the row.
        // With arcA 30, a segment of 10 and a row of 40, u runs from 0.75 to 1.0 instead of back
        // from 0.75 to 0.
        if (arcC == 0.0f && arcD == 0.0f) {
            arcC = static_cast<float>(static_cast<double>(arcA) + Distance(q4, q1));
            arcD = static_cast<float>(static_cast<double>(arcB) + Distance(q2, q3));
        }
        u1 = static_cast<float>(static_cast<double>(arcC) / lengthA);
    }
    const float* const q[4] = {q1, q2, q3, q4};
    // u follows the distance along the a side; v is 1 on that side and 0 on the b side.
    const float uv[4][2] = {{u0, 1.0f}, {u0, 0.0f}, {u1, 0.0f}, {u1, 1.0f}};
    int32_t count = 0;
    FaceVertex* vertices = ClipQuad(q, uv, mapped, &count);
    if (count < 3) {
        FreePointArray(vertices);
        return;
    }
    AddToBuildingNode(vertices, count, 1, SideWall, object);
}

void BuildPlainWallQuad(const float q1[3], const float q2[3], const float q3[3], const float q4[3]) {
    if (!q1 || !q2 || !q3 || !q4) return;
    const float* const q[4] = {q1, q2, q3, q4};
    // The texture spans the quad once, whatever its size and the view mode; unlike the textured
    // quad this one is added with cull 0 and no owner.
    const float uv[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    int32_t count = 0;
    FaceVertex* vertices = ClipQuad(q, uv, 1, &count);
    if (count < 3) {
        FreePointArray(vertices);
        return;
    }
    AddToBuildingNode(vertices, count, 0, SideWall, nullptr);
}

void OpeningCutHook(ObjectRecord*, ObjectRecord*, PointRecord*, PointRecord*, PointRecord*,
                    PointRecord*, int32_t, FaceFragment*) {}

void BuildFloorAreaFaces(LayerRecord* layer) {
    const DesignSettings* settings = ActiveSettings();
    if (!layer || !layer->visible || !settings) return;
    for (ObjectRecord* wall = layer->firstObject; wall; wall = wall->next) {
        if (wall->type != ObjWall || wall->pointCount <= 2 || !wall->firstPoint) continue;
        int32_t count = int32_t(wall->pointCount);
        FaceVertex* vertices = FlattenClosedOutline(wall->firstPoint, &count);
        if (count < 3) {
            FreePointArray(vertices);
            continue;
        }
        FaceNode* node = CreateFaceNode();
        if (!node) {
            FreePointArray(vertices);
            continue;
        }
        gBuildingFaceNode = node;
        AddFaceFragment(vertices, count, 0, 0, 0, 0, node, 1, SideWall, wall);
        // The node is completed by hand rather than through FinishNode, which would colour it from
        // the object instead of from floorColour.
        for (int i = 0; i < 3; ++i) node->wallColor[i] = settings->floorColour[i];
        node->kind = NodeFloorArea;
        if (node->firstFragment) {
            ComputeFragmentListBounds(node, node->bounds);
            gFaceList = AppendFaceNode(node, gFaceList);
        } else {
            FreeFaceNode(node);
        }
        // The node is listed or freed by now, so EnsureNode must not find it again.
        gBuildingFaceNode = nullptr;
    }
}

void FillFloorAreas(HDC dc, LayerRecord* layer) {
    const DesignSettings* settings = ActiveSettings();
    if (!dc || !layer || !layer->visible || !settings) return;
    uint16_t colour[3] = {settings->floorColour[0], settings->floorColour[1], settings->floorColour[2]};
    if (settings->renderStyle == StyleOutline) colour[0] = colour[1] = colour[2] = 65535;
    if (settings->renderStyle == StyleShadedGray) RgbToGray(colour, colour);
    HBRUSH brush = CreateSolidBrush(RGB(colour[0] / 257, colour[1] / 257, colour[2] / 257));
    if (!brush) return;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const bool output = gDrawToOutputDC != 0;
    for (ObjectRecord* wall = layer->firstObject; wall; wall = wall->next) {
        if (wall->type != ObjWall || wall->pointCount <= 2 || !wall->firstPoint) continue;
        int32_t count = int32_t(wall->pointCount);
        FaceVertex* vertices = FlattenClosedOutline(wall->firstPoint, &count);
        auto* points = vertices && count > 0
                           ? static_cast<POINT*>(std::malloc(size_t(count) * sizeof(POINT)))
                           : nullptr;
        if (points) {
            for (int32_t i = 0; i < count; ++i) {
                const float sx = output ? gOutputScaleX : 1.0f, sy = output ? gOutputScaleY : 1.0f;
                // Scaled for output, then rounded by adding 0.5: 12.6 becomes 13.
                points[i].x = static_cast<LONG>(vertices[i].x * sx + 0.5f);
                points[i].y = static_cast<LONG>(vertices[i].y * sy + 0.5f);
            }
            Polygon(dc, points, count);
            std::free(points);
        }
        FreePointArray(vertices);
    }
    // GDI objects must not be deleted while selected, so the old brush returns first.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
}

void DrawQuadOutline(HDC dc, const float q1[3], const float q2[3], const float q3[3],
                     const float q4[3]) {
    if (!dc || !q1 || !q2 || !q3 || !q4) return;
    const float* const q[4] = {q1, q2, q3, q4};
    for (int k = 0; k < 4; ++k) DrawProjectedLine(dc, q[k], q[(k + 1) % 4]);
}

int32_t FaceBuilderHeldEntryA() { return 0; }
int32_t FaceBuilderHeldEntryB() { return 0; }

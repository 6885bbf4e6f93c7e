/*
 * Scans every fragment of the list for the one under the press, testing the cheap pixel bounds
 * first, then the polygon, then the depth of the face plane at that pixel. The winner's depth
 * completes the pixel to a 3D view point, which is taken back through perspective and view
 * rotation to model coordinates.
 */
#include "editing/face_pick.h"

#include "model/camera.h"
#include "model/records.h"
#include "render3d/face_records.h"
#include "render3d/tessellation.h"

namespace {

constexpr float kPixelLimit = 32767.0f;

// Clamped to +-32767, then rounded by adding 0.5 and truncating to 16 bits.
int16_t RoundedPixel(float v) {
    if (v != v) return 0;
    // Clamping comes before the cast because converting a float outside the 16-bit range is
    // undefined.
    if (v > kPixelLimit) v = kPixelLimit;
    if (v < -kPixelLimit) v = -kPixelLimit;
    return static_cast<int16_t>(static_cast<double>(v) + 0.5);
}

}  // namespace

bool PickFace(FaceNode* list, HitRecord* hit, uint16_t* side) {
    if (!list || !hit || !side) return false;
    const int32_t px = hit->pixelX, py = hit->pixelY;
    FaceVertex press{};
    press.x = static_cast<float>(px);
    press.y = static_cast<float>(py);
    bool found = false;
    float bestDepth = 0.0f;
    ObjectRecord* owner = nullptr;
    for (FaceNode* node = list; node; node = node->next) {
        for (FaceFragment* f = node->firstFragment; f; f = f->next) {
            const int16_t left = RoundedPixel(f->bounds[1]), top = RoundedPixel(f->bounds[0]);
            const int16_t right = RoundedPixel(f->bounds[4]), bottom = RoundedPixel(f->bounds[3]);
            if (px < left || px >= right || py < top || py >= bottom) continue;
            if (!IsPointInPolygon(&press, f->vertices, f->vertexCount)) continue;
            const float depth = SolvePlaneZ(press.x, press.y, f->planeA, f->planeB, f->planeC, f->planeD);
            // Greater depth is nearer here. A fragment at equal depth does not replace the one
            // found earlier, so the first in list order wins a tie.
            if (found && !(depth > bestDepth)) continue;
            found = true;
            bestDepth = depth;
            owner = f->owner;
            *side = f->side;
        }
    }
    if (found && owner) {
        hit->faceHit = 1;
        hit->point = owner->firstPoint;
        hit->object = owner;
        float x = press.x, y = press.y, z = bestDepth;
        // Perspective was applied last in projecting, so it is undone first; the rotation needs
        // undistorted view coordinates.
        if (gPerspectiveOn) UnapplyPerspective(&x, &y, &z, gPerspectiveDistance, 0, 0, 0);
        UnrotatePointFromView(&x, &y, &z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                              gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                              gViewCentre[1], gViewCentre[2]);
        hit->hitX = x;
        hit->hitY = y;
        hit->hitZ = z;
    }
    return found;
}

/*
 * Releases each non-null list and nulls its pointer, so a repeated call does nothing.
 */
#include "render3d/face_lists.h"

#include "render3d/face_records.h"

void FreeFaceLists() {
    if (gFaceList) {
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
    if (gFaceListFlat) {
        FreeFaceNodeChain(gFaceListFlat);
        gFaceListFlat = nullptr;
    }
}

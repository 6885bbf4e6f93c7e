// Picking of the rendered face under a press in a 3D view.
#pragma once

#include <cstdint>

struct FaceNode;
struct HitRecord;

// The nearest fragment of the list whose polygon holds the record's pixel
// point; its FaceSide goes to *side. When it has an owning object, the
// record gets faceHit, the object, its first point and the model point of
// the press on the face. False when nothing lies under the point (the record
// is then untouched) or an argument is null.
bool PickFace(FaceNode* list, HitRecord* hit, uint16_t* side);

#include "render3d/face_lists.h"

// No face list is built yet, so there is nothing to free.
void FreeFaceLists() {}

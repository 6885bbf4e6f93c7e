// The icons 100 to 105 of the 3D Lighting dialog: the lit object, then a
// lamp above, right of, below, left of and in front of it.
#pragma once

#include <cstddef>

#include "platform/resource_format.h"

const ResourcePicture* DialogIcons(size_t* count);

// The design's face lists, built by the renderers and freed before a rebuild.
#pragma once

// Frees both face lists; the next render rebuilds them from the design.
void FreeFaceLists();

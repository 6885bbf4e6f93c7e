// Import of Flatwick 2D drawing files.
#pragma once

// Reads a ".QDW" drawing into the current layer, the new objects selected; false on failure.
bool ImportFlatwickFile(const char* path);

// The object library's description and preview files of a saved design.
#pragma once

// Writes the ".ZOD" description and ".ZPV" preview beside the design at path.
void SaveToObjectLibrary(const char* designPath);

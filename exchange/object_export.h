// The design in the maker's 3D object layout.
#pragma once

// Writes the open design to path; false on failure.
bool ExportObjectFile(const char* path);

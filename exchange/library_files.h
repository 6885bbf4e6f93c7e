// The object library's files beside a design saved into it: a description
// (".zod", INI text) and a 50 x 50 preview picture (".zpv", a 24-bit BMP).
#pragma once

// Writes the design to path again, then the description file with
// gLibraryObjectName, gLibraryObjectDescription and the custom-object mark,
// empties the two texts and writes the preview. Nothing without an active
// document, design view and settings, or for a path of 4 characters or
// fewer; a design that cannot be written gets a beep and no siblings. A
// description file that cannot be written is reported.
void SaveToObjectLibrary(const char* designPath);

// Renders the design as the library preview (textured, Final Quality in 4
// passes, backdrop RGB(206, 217, 251), no grid) and writes the 50 x 50 square
// at the middle of the render window to path, 7654 bytes. A file that cannot
// be written whole is removed and reported. The view stays textured.
void WriteObjectPreview(const char* path);

// The design as a placeable metafile.
#pragma once

#include <cstdint>

// Set while a metafile is being drawn; the GDI face view reads it.
extern uint8_t gDrawToMetafile;

// Writes the active design view as a placeable metafile at path.
void ExportWmfFile(const char* path);

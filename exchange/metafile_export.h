// The design as a placeable metafile.
#pragma once

// Writes the active design view as a placeable metafile at path.
void ExportWmfFile(const char* path);

// The editor's resource tables: menu 128, the "MdiAccel" accelerators, the
// splash and About dialogs (2000, 2002), the Set Zoom dialog (1040) and the
// 22 named cursors.
#pragma once

#include "platform/resource_format.h"

extern const ResourceCursor kEditorCursors[];
extern const size_t kEditorCursorCount;

// Registers the tables with the layer; later calls do nothing.
void RegisterEditorResources();
// The tool buttons' pictures and status texts (called by RegisterEditorResources).
void RegisterToolResources();
// The DXF writer's header and trailer templates ("hdrs" 1, "tlrs" 1).
void RegisterDxfTemplates();
// The pictures of the toolbar, the view strip and the readout bar (called by
// RegisterEditorResources).
void RegisterBarResources();

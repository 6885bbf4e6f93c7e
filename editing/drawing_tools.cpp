#include "editing/drawing_tools.h"

// Placeholders until these tools exist: a drag with them changes nothing and
// records nothing to undo (the design view releases the capture).
void TrackMultigonTool(int32_t, int32_t, float, float, float, int16_t) {}
void TrackLineTool(int32_t, int32_t, float, float, float, int16_t) {}
void TrackPolygonCurveTool(int32_t, int32_t, float, float, float, int16_t) {}
void TrackArcTool(int32_t, int32_t, float, float, float, int16_t, uint16_t) {}

/*
 * Defines the redirection and export globals, which start with both features switched off.
 */
#include "model/output_redirection.h"

uint8_t gDrawToOutputDC = 0;
HDC gOutputDC = nullptr;
float gOutputScaleX = 1.0f;
float gOutputScaleY = 1.0f;
uint8_t gOutputIsMetafile = 0;

uint8_t gExportDxf2D = 0;
uint8_t gExportDxf3D = 0;
uint16_t gExportFormat = 0;
HANDLE gExportFile = nullptr;

#include "exchange/rendered_output.h"

uint8_t gImageToPath = 0;

// Placeholders until rendered output exists: nothing is written.
void OutputRenderedImage(int, int, uint16_t, const char*) {}
void ExportWireFrameBmp(const char*) {}

// 3D text: each character's TrueType outline from the text font is flattened
// into contours, holes are cut into the letters around them and every letter
// is extruded by the design's text depth into a solid of the current layer.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// One character of the last text built, in gGlyphList.
struct GlyphRecord {
    GlyphRecord* prev;
    uint16_t character;
    int16_t aWidth;  // A width of the character's ABC widths
    void* outline;  // native outline, converted to f32 in place; null for a space
    uint32_t outlineSize;  // bytes
    int32_t cellIncX;
    GlyphRecord* next;
};

// The glyphs of the last call of BuildTextShapes, kept until the next one.
extern GlyphRecord* gGlyphList;

// Shows the font error (replaceable for tests; null shows nothing).
extern void (*gShowTextMessage)(const char* text);
constexpr const char* kFontParseErrorText = "An error occurred while parsing the font.";

// Builds the letters of text in the current layer from gTextLogFont.
void BuildTextShapes(const char* text, uint8_t offsetOption);
// Fills glyph with the character's outline, A width and cell increment.
bool ReadGlyphOutline(HDC dc, uint16_t character, GlyphRecord* glyph);
// Builds and extrudes the letters of a glyph list for text.
void BuildGlyphShapes(HWND view, GlyphRecord* glyphs, const char* text, uint8_t offsetOption);
void FreeGlyphList();

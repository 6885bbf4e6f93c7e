// Text frames: a four-corner object (type 200) whose text lives in a
// multi-line EDIT child of the design view laid over the rectangle. The
// EDIT's window handle is the object's type data; its style holds the
// alignment and it holds the font. The frame grows with its line count and
// the wire-frame drawing paints the lines on screen, printers and metafiles.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

struct TextFrameContent;

// Child, visible, clipping, multi-line, automatic vertical scroll, Enter kept.
constexpr DWORD kTextFrameEditStyle = 0x56001044;

// Alignment codes of the object operations.
enum : uint16_t { TextAlignRight = 40, TextAlignLeft = 41, TextAlignCentre = 42 };

// The EDIT style of an alignment code (40 right, 42 centre, any other left).
DWORD TextFrameStyleOfAlignment(uint16_t code);
// The alignment code of an EDIT's style.
uint16_t TextFrameAlignmentOfEdit(HWND edit);

// Ends the text editing in progress; installed by the document window.
extern void (*gEndTextFrameEditing)();

// A new font from the LOGFONT of the edit's font; null when it has none.
HFONT CopyEditFont(HWND edit);
HWND CreateTextFrameEdit(DWORD style, int32_t x, int32_t y, int32_t width, int32_t height,
                         HWND parent);
// A new EDIT with the same text and a copy of the font and the alignment of
// code; the old one is destroyed. Returns the old edit when it is null or
// empty, without an active document, or when the new one cannot be made.
HWND RecreateTextFrameEdit(HWND edit, uint16_t code, ObjectRecord* object);
// The top-level text frame of a visible layer whose window is edit.
ObjectRecord* FindTextFrameByEdit(HWND edit, uint8_t selectedOnly);
// The frame's 3D box in the drawing plane, rounded and shrunk by 3.
void GetTextFrameBox(const ObjectRecord* object, RECT* box);
// Fits the EDIT's formatting rectangle and the object to the line count.
void AutoSizeTextFrame(ObjectRecord* object);
// Moves the corners to a formatting rectangle (grown by 3); the 2D box
// keeps its top, left and right.
void SetTextFrameRect(ObjectRecord* object, const RECT* rect);
// Draws the frame's lines on hdc, or on gOutputDC while drawing is
// redirected (printer or metafile).
void DrawTextFrame(HDC hdc, HWND edit, ObjectRecord* object);

// The design file's hooks: a frame read from a file gets its EDIT, a frame
// written hands over its text, alignment and font.
void LoadTextFrame(ObjectRecord* frame, const TextFrameContent* content);
bool GetTextFrameContent(const ObjectRecord* frame, TextFrameContent* content);
void InstallTextFrameFileHooks();

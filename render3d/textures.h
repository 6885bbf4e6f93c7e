// Face textures: numbered images of the texture library loaded into the
// OpenGL texture object of the same number, their repeat across a face from
// the texture's real size (".ZTI" description), and the texture and colour
// drops on a picked face. Valid numbers run 1..13999; 0 means none.
#pragma once

#include <cstdint>

#include "platform/win32.h"

constexpr int32_t kTextureNumberLimit = 14000;
// Template of the texture-number dialog (the Set Zoom box) and its field.
constexpr int kTextureNumberDialog = 1040;
constexpr int kTextureNumberField = 6;

// Uploads the image of texture n at its own size (linear filtering, repeat,
// modulate); nothing for a number of no texture or an unreadable image.
void LoadTexture(int32_t n);
// Texture n bound for drawing (linear filters, modulated by the colour), or
// texturing turned off for 0.
void BindDrawingTexture(uint32_t n);
// Repeats of texture n over a face of the given model extents: 1.0, or
// extent / the texture's real size (v negative). Outputs untouched without
// both pointers, an active document or a valid number.
void GetTextureRepeat(int32_t n, float extentU, float extentV, float* repeatU, float* repeatV);
// "Width" and "Height" of section "Size" of the texture's ".ZTI" file, 100
// each by default; each file is read once until ForgetTextureSizes.
void ReadTextureSize(int32_t n, int32_t* width, int32_t* height);
// The face builds call it first, so that a build reads the files afresh.
void ForgetTextureSizes();
// Drops on the face under (x, y) of the view (logical units) of the last
// render's face list: texture n on the points' cap or wall texture, or the
// colour (0x00BBGGRR) on colour C or A, clearing that side's textures.
// 1 when an object was hit and changed.
uint8_t ApplyTextureToPickedFace(HWND view, int32_t x, int32_t y, int32_t n);
uint8_t ApplyColorToPickedFace(HWND view, int32_t x, int32_t y, COLORREF colour);
// The texture-number dialog; its result (0 on Cancel).
int32_t AskTextureNumber();
INT_PTR CALLBACK TextureNumberDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

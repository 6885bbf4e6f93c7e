// Texture numbers (1..13999) to the names of their image, description and
// preview files in the texture library under "TEXTURES".
#pragma once

#include <cstddef>
#include <cstdint>

// The working directory taken at start, without a trailing backslash; null
// until the shell sets it. Every data file is found relative to it.
extern char* gWorkingDir;

// Room for any relative texture file name with its NUL ("GROUNDCOVER\GRDCVR34.ZTX").
constexpr size_t kTextureFileNameMax = 32;
// Characters a full path adds beyond gWorkingDir, NUL included.
constexpr size_t kTexturePathExtra = 35;

// Each function takes the caller's buffer and its size in bytes. A number
// outside 1..13999, a null buffer or a zero size (and, for the two full
// paths, a null gWorkingDir) leave the buffer untouched and return false.
// Otherwise the buffer receives the name, or only its base ("" or
// gWorkingDir + "\TEXTURES\") when the number names no file; the result is
// true only when a whole file name was written. A name that does not fit
// leaves an empty string.

// FOLDER\STEMk.ZTX, relative to the texture folder.
bool GetTextureFileName(int32_t number, char* buffer, size_t size);
// gWorkingDir\TEXTURES\FOLDER\STEMk.ZTI
bool GetTextureInfoPath(int32_t number, char* buffer, size_t size);
// gWorkingDir\TEXTURES\FOLDER\STEMk.ZPV
bool GetTexturePreviewPath(int32_t number, char* buffer, size_t size);

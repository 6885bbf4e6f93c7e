// Start-up of the editor: command line, working directory, fonts, cursors,
// window classes and the application palette.
#pragma once

#include "platform/win32.h"

// Copies the command line into gCommandLinePath and sets gMetricMode: the host
// passes the design path followed by one mode character ("M" for metric), and
// that last character is removed whatever it is. A line too long for the path
// buffer is rejected whole (no design path, imperial mode).
void ParseCommandLine(const char* commandLine);
// gWorkingDir from the current directory, one trailing separator removed; null
// when the current directory cannot be read.
void TakeWorkingDirectory();
// gWorkingDir + "\Moldhlp.HLP" into buffer (kPathBufferSize bytes); only
// "\Moldhlp.HLP" without a working directory.
void BuildHelpFilePath(char* buffer);
// The default text font: "Arial", height -200, TrueType precision.
void InitTextLogFont(LOGFONT* font);
// Loads the 22 named cursors; one that fails stays null.
void LoadNamedCursors(HINSTANCE instance);
// Destroys every named cursor that was loaded and clears its handle.
void DestroyNamedCursors();
// Registers the twelve window classes in order; 0 at the first failure.
BOOL RegisterWindowClasses(HINSTANCE instance);
// Unregisters the seven classes the program removes after its loop.
void UnregisterWindowClasses(HINSTANCE instance);

// Writes 8 shades from the light to the dark colour into entries first .. first + 7.
void FillPaletteRamp(int16_t lightR, int16_t lightG, int16_t lightB, int16_t darkR, int16_t darkG,
                     int16_t darkB, int first, LOGPALETTE* palette);
// Copies the display's static colours into both ends; -1 when the display
// palette is not 256 entries.
int CopySystemPaletteEntries(LOGPALETTE* palette);
// The application palette (null when its memory was not obtained); fills gCustomColors.
HPALETTE CreateAppPalette();

// The program's message loop: MDI system keys, then the "MdiAccel" accelerators,
// then translation and dispatch; returns the wParam of the WM_QUIT that ended it.
int RunMessageLoop();

// Internal seam of the kernel stand-ins, for the rest of the layer and for
// tests. Not for the system's code.
#pragma once

#include "platform/kernel.h"
#include "platform/types.h"

#include <string>

// The host form of a path the system built: "\" becomes "/", a leading drive
// ("C:") is dropped, and when the path does not exist as spelled each
// component is matched case-insensitively against the existing names. Parts
// that match nothing keep the spelling given, so new files keep their names.
std::string PlatformHostPath(const char* path);

// Case-insensitive comparison in the C locale (ASCII letters only).
bool PlatformNamesEqual(const char* a, const char* b);

// The virtual clock of the headless back end starts here.
constexpr DWORD kPlatformVirtualClockStart = 1000000;
bool PlatformUsesVirtualClock();
// Moves the virtual clock forward; does nothing on the real clock.
void PlatformAdvanceVirtualClock(DWORD ms);

// Called by Sleep before it waits on the real clock, so the display shows what
// was drawn before a program pauses without pumping (set by the window manager).
extern void (*gPlatformBeforeSleep)();

// The folder of the running executable (no trailing "/"), as remembered by
// PlatformStartProgram; empty before that.
std::string PlatformProgramFolder();
// Tests point module loading and WinExec at a folder of their own.
void PlatformSetProgramFolder(const char* folder);

// The host path of the last help page WinHelp asked for, empty when the last
// request found no page.
std::string PlatformLastHelpPage();

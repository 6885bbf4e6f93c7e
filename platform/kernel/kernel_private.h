// Shared helpers of the kernel stand-ins (this folder and platform/help).
#pragma once

#include "platform/kernel.h"

#include <string>
#include <vector>

inline char PlatformLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Whether the headless back end was chosen (CARVETTE_BACKEND=headless).
bool PlatformKernelHeadless();

// The host path of an existing entry below the program's folder named by a
// relative or absolute path ("\" allowed, names matched case-insensitively);
// empty when it is missing or would lie outside that folder.
std::string PlatformResolveInProgramFolder(const char* name);

// Sets the last error from an errno value and returns it.
DWORD PlatformSetErrorFromErrno(int err);

// Starts a program with an argument vector (argv[0] included) and no shell,
// in the current directory, without waiting; a background thread reaps it.
// With searchPath the program name is looked up on PATH (only for fixed
// program names). Returns 0 on success or the errno of the failure.
int PlatformSpawnDetached(const std::string& program, const std::vector<std::string>& args,
                          bool searchPath);

// The name of an entry of a folder that equals name case-insensitively
// (exact spelling first); empty when there is none.
std::string PlatformFindNameInFolder(const std::string& folder, const std::string& name);

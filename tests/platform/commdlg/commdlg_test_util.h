// Queued input and scratch folders for the common dialog tests.
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

void QueueKey(WORD vk);
void QueueShiftKey(WORD vk);
// Letters (either case), digits, '.', '/', '-', '_' and spaces as key presses.
void QueueTyping(const std::string& text);

// A fresh folder under the test output folder, removed by the destructor.
struct ScratchFolder {
    explicit ScratchFolder(const char* name);
    ~ScratchFolder();
    std::string Touch(const std::string& relative) const;  // creates an empty file, returns its path
    std::string Mkdir(const std::string& relative) const;
    std::string path;
};

// Items of a list box control.
std::vector<std::string> ListItems(HWND dlg, int id);

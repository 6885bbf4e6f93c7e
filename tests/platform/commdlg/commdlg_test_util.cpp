/*
 * Turns keys and text into press and release events that tests queue before opening a modal
 * dialog, whose own message loop then consumes them. It also manages a scratch folder on disk and
 * reads a list box back as strings.
 */
#include "commdlg_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/send_input.h"

void QueueKey(WORD vk) {
    SendKeyInput(vk, false);
    SendKeyInput(vk, true);
}

void QueueShiftKey(WORD vk) {
    SendKeyInput(VK_SHIFT, false);
    QueueKey(vk);
    SendKeyInput(VK_SHIFT, true);
}

void QueueTyping(const std::string& text) {
    for (char c : text) {
        // Virtual key codes of letters equal their capital ASCII codes, so 'g' becomes 0x47; a
        // capital adds Shift.
        if (c >= 'a' && c <= 'z') QueueKey(WORD(c - 'a' + 'A'));
        else if (c >= 'A' && c <= 'Z') QueueShiftKey(WORD(c));
        else if (c >= '0' && c <= '9') QueueKey(WORD(c));
        else if (c == '.') QueueKey(VK_OEM_PERIOD);
        else if (c == '/') QueueKey(VK_OEM_2);
        else if (c == '-') QueueKey(VK_OEM_MINUS);
        else if (c == '_') QueueShiftKey(VK_OEM_MINUS);
        else if (c == ' ') QueueKey(VK_SPACE);
        else ADD_FAILURE() << "cannot type '" << c << "'";
    }
}

ScratchFolder::ScratchFolder(const char* name) {
    const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
    std::filesystem::path base = out && *out ? out : CARVETTE_TEST_OUTPUT_DIR;
    std::filesystem::path p = base / "commdlg" / name;
    // Leftovers of an aborted run would otherwise show up in the dialogs' lists.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    path = std::filesystem::absolute(p).lexically_normal().string();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

std::string ScratchFolder::Touch(const std::string& relative) const {
    std::string p = path + "/" + relative;
    // Opening a stream creates no folders, so Mkdir must have made the parent first.
    std::ofstream(p).put('x');
    return p;
}

std::string ScratchFolder::Mkdir(const std::string& relative) const {
    std::string p = path + "/" + relative;
    std::filesystem::create_directories(p);
    return p;
}

std::vector<std::string> ListItems(HWND dlg, int id) {
    std::vector<std::string> out;
    LRESULT n = SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[512] = "";
        SendDlgItemMessage(dlg, id, LB_GETTEXT, WPARAM(i), LPARAM(buf));
        out.push_back(buf);
    }
    return out;
}

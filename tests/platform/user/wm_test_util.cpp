/*
 * Test windows share one window procedure that appends each message outside the noise list to
 * gLog, then offers it to gHandler and falls back to DefWindowProc. A test registers the classes,
 * creates windows, queues input and calls RunUntilIdle to dispatch it, then reads the log through
 * Messages or Sequence. Nothing here empties gLog or resets gHandler, so both carry over until a
 * test changes them.
 */
#include "wm_test_util.h"

#include <gtest/gtest.h>

#include "support/send_input.h"

std::vector<RecordedMsg> gLog;
bool (*gHandler)(HWND, UINT, WPARAM, LPARAM, LRESULT*) = nullptr;

bool IsNoise(UINT msg) {
    switch (msg) {
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_NCPAINT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_ERASEBKGND:
    case WM_CTLCOLORBTN:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logging comes before handling, so messages sent from inside a handler land after the one
    // that caused them. Noise skips the log but still reaches gHandler.
    if (!IsNoise(msg)) gLog.push_back(RecordedMsg{hwnd, msg, wParam, lParam});
    LRESULT result = 0;
    if (gHandler && gHandler(hwnd, msg, wParam, lParam, &result)) return result;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterRecordingClasses() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 4;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "Rec";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The same struct is reused, so the second class differs only in style and name.
    wc.style = 0;
    wc.lpszClassName = "RecPlain";
    ASSERT_NE(RegisterClass(&wc), 0);
}

std::vector<RecordedMsg> Messages(UINT msg, HWND hwnd) {
    std::vector<RecordedMsg> out;
    for (const RecordedMsg& m : gLog)
        if (m.msg == msg && (!hwnd || m.hwnd == hwnd)) out.push_back(m);
    return out;
}

std::vector<std::string> Sequence(const std::vector<std::pair<HWND, std::string>>& names,
                                  const std::vector<UINT>& kinds) {
    static const std::pair<UINT, const char*> labels[] = {
        {WM_NCCREATE, "NCCREATE"},   {WM_CREATE, "CREATE"},       {WM_SIZE, "SIZE"},
        {WM_MOVE, "MOVE"},           {WM_SHOWWINDOW, "SHOW"},     {WM_DESTROY, "DESTROY"},
        {WM_NCDESTROY, "NCDESTROY"}, {WM_PARENTNOTIFY, "PARENTNOTIFY"}, {WM_ACTIVATE, "ACTIVATE"},
        {WM_ACTIVATEAPP, "ACTIVATEAPP"}, {WM_NCACTIVATE, "NCACTIVATE"}, {WM_SETFOCUS, "SETFOCUS"},
        {WM_KILLFOCUS, "KILLFOCUS"}, {WM_PAINT, "PAINT"},         {WM_CAPTURECHANGED, "CAPTURECHANGED"},
    };
    std::vector<std::string> out;
    for (const RecordedMsg& m : gLog) {
        bool wanted = false;
        for (UINT k : kinds) wanted = wanted || k == m.msg;
        if (!wanted) continue;
        // "?" marks a window not in names; its messages are dropped below. If a handle is listed
        // twice, the last name wins.
        std::string who = "?";
        for (const auto& n : names)
            if (n.first == m.hwnd) who = n.second;
        if (who == "?") continue;
        // Kinds without a label keep their decimal number: WM_TIMER (0x113) on a window named "a"
        // gives "275@a".
        std::string label = std::to_string(m.msg);
        for (const auto& l : labels)
            if (l.first == m.msg) label = l.second;
        out.push_back(label + "@" + who);
    }
    return out;
}

std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

void QueueMouse(DWORD flags, int x, int y, DWORD time) { SendMouseInput(flags, x, y, time); }

void QueueKey(WORD vk, bool up) { SendKeyInput(vk, up); }

void RunUntilIdle() {
    MSG msg;
    // PeekMessage takes queued input one record at a time and generates
    // WM_PAINT last; a bound keeps a test that never validates from hanging.
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // WM_QUIT has already been removed and is not posted again; messages behind it stay
        // queued.
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

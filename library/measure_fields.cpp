#include "library/measure_fields.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int32_t ReadIntField(HWND dialog, int id) {
    if (!dialog) return 0;
    char text[255] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    // A 32-bit long: out-of-range numbers stop at its limits.
    const long value = std::atol(text);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void WriteIntField(HWND dialog, int id, int32_t value, uint8_t focus) {
    if (!dialog) return;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    SetDlgItemText(dialog, id, text);
    if (!focus) return;
    HWND control = GetDlgItem(dialog, id);
    SetFocus(control);
    SendMessage(control, EM_SETSEL, 0, -1);
}

// Shared by the menu tests of the headless and the SDL2 back end: whether a
// popup menu on the screen shows the text of its first item.
#pragma once

#include "platform/internal/surface.h"
#include "platform/types.h"

#include <cstddef>
#include <cstdint>

// Fewer ink pixels than this in the first item's row: no text there.
constexpr int kMenuTextPixels = 10;

// Pixels of the first item's row (inside the popup's 2-pixel frame, one menu
// row high) that differ from the row's background at its left end. `popup` is
// the popup's rectangle on the surface; 0 when it does not lie on it.
inline int FirstMenuItemInk(const PlatformSurface& screen, const RECT& popup, int itemHeight) {
    const int width = popup.right - popup.left, height = popup.bottom - popup.top;
    if (popup.left < 0 || popup.top < 0 || popup.right > screen.width || popup.bottom > screen.height || width < 8 ||
        height < itemHeight + 4)
        return 0;
    auto at = [&](int x, int y) {
        return screen.pixels[size_t(popup.top + y) * size_t(screen.width) + size_t(popup.left + x)] & 0xFFFFFFu;
    };
    const uint32_t background = at(3, 2 + itemHeight / 2);
    int ink = 0;
    for (int y = 3; y < 1 + itemHeight; ++y)
        for (int x = 4; x < width - 4; ++x) ink += at(x, y) != background;
    return ink;
}

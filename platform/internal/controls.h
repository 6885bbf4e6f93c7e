// Internal seam: the standard control classes ("BUTTON", "EDIT", "STATIC", "LISTBOX",
// "COMBOBOX", "SCROLLBAR", "MDICLIENT", the tooltip class, the dialog class).
#pragma once

// Registers the layer's own window classes; the window manager calls it once,
// before the first class lookup.
void PlatformRegisterControlClasses();

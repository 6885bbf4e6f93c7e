// Checks, grays and the Undo text of the menu bar, from the open design.
#pragma once

// Brings gMainMenu in line with the active design; nothing without a
// document with settings, a design view or the menu.
void UpdateFrameMenus();

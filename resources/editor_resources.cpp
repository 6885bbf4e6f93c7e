/*
 * Describes the main menu, its keyboard shortcuts, two picture boxes and the status texts as
 * constant tables, and registers them with the platform layer. Command ids tie the tables
 * together: an item, its shortcut and its status text carry the same number. MakeTables gathers
 * the tables and adds the cursors, which are declared elsewhere. RegisterEditorResources is the
 * entry point: it registers this set first and then calls the functions that register the other
 * sets.
 */
#include "resources/editor_resources.h"
#include "resources/dialog_templates.h"

namespace {

// A popup has no command of its own, so its id is 0. Its contents are the entries that follow it
// with a depth one higher.
#define POPUP(depth, text) {depth, MF_POPUP, 0, text}
// The & marks the letter that selects the item from the keyboard. What follows \t is only shown at
// the right edge; the key itself works through an accelerator.
#define ITEM(depth, id, text) {depth, MF_STRING, id, text}
#define SEPARATOR(depth) {depth, MF_SEPARATOR, 0, nullptr}

// The menu tree as a flat list, where depth tells the nesting: "DXF (&2D)..." at depth 2 belongs
// to "&Export" at depth 1, which belongs to "&File" at depth 0. The next entry with a lower depth
// closes the submenu. Moving a line can therefore put it under another parent. Separators count as
// positions: the Layers submenu is at position 10 of its menu only because the two separators
// above it are counted too.
const ResourceMenuItem kMainMenu[] = {
    POPUP(0, "&File"),
    ITEM(1, 2, "&New\tCtrl+N"),
    ITEM(1, 3, "&Open...\tCtrl+O"),
    ITEM(1, 4, "&Close\tCtrl+W"),
    ITEM(1, 5, "&Save\tCtrl+S"),
    ITEM(1, 6, "Save &As..."),
    ITEM(1, 10000, "Save to Object &Library..."),
    SEPARATOR(1),
    POPUP(1, "&Export"),
    ITEM(2, 5255, "DXF (&2D)..."),
    ITEM(2, 5256, "DXF (&3D)..."),
    POPUP(1, "Export &BMP"),
    ITEM(2, 5381, "&Low Quality"),
    ITEM(2, 5382, "&High Quality"),
    ITEM(2, 5383, "&Ultra High Quality"),
    ITEM(2, 5384, "&Excellent Quality"),
    SEPARATOR(2),
    ITEM(2, 5385, "&Wire Frame"),
    SEPARATOR(1),
    POPUP(1, "&Print"),
    ITEM(2, 9, "Print &Wire Frame...\tCtrl+P"),
    SEPARATOR(2),
    ITEM(2, 5377, "&Low Quality..."),
    ITEM(2, 5378, "&High Quality..."),
    ITEM(2, 5379, "&Ultra-High Quality..."),
    ITEM(2, 5380, "&Excellent Quality..."),
    ITEM(1, 8, "P&rinter Setup..."),
    SEPARATOR(1),
    ITEM(1, 1, "E&xit\tCtrl+Q"),

    POPUP(0, "&Edit"),
    ITEM(1, 16, "&Undo\tCtrl+Z"),
    SEPARATOR(1),
    ITEM(1, 18, "Cu&t\tCtrl+X"),
    ITEM(1, 19, "&Copy\tCtrl+C"),
    ITEM(1, 20, "&Paste\tCtrl+V"),
    ITEM(1, 5199, "Cl&ear\tDel"),
    SEPARATOR(1),
    ITEM(1, 5003, "Select &All\tCtrl+A"),
    SEPARATOR(1),
    POPUP(1, "&Duplicate"),
    ITEM(2, 5006, "Duplicate &Object\tCtrl+D"),
    ITEM(2, 5007, "Duplicate &Properties..."),
    POPUP(1, "&Mirror"),
    ITEM(2, 5008, "&Horizontal"),
    ITEM(2, 5138, "&Vertical"),
    POPUP(1, "&Flip"),
    ITEM(2, 5034, "&Horizontal"),
    ITEM(2, 5035, "&Vertical"),
    POPUP(1, "&Nudge"),
    ITEM(2, 5036, "&Up"),
    ITEM(2, 5037, "&Down"),
    ITEM(2, 5038, "&Left"),
    ITEM(2, 5039, "&Right"),
    SEPARATOR(2),
    ITEM(2, 5040, "Di&stance..."),
    SEPARATOR(1),
    ITEM(1, 5025, "&Group"),
    ITEM(1, 5026, "U&ngroup"),
    SEPARATOR(1),
    ITEM(1, 6005, "&Revolve..."),

    // The Layers submenu stays at position 10: the program rebuilds it from the design.
    POPUP(0, "&Design"),
    ITEM(1, 5044, "&Grid Visible"),
    ITEM(1, 5045, "&Snap to Grid"),
    ITEM(1, 5046, "Grid S&pacing..."),
    ITEM(1, 5002, "Grid Si&ze..."),
    SEPARATOR(1),
    ITEM(1, 5239, "&Floor Grid (X-Z Axis)"),
    ITEM(1, 5240, "F&ront Grid (X-Y Axis)"),
    ITEM(1, 5241, "S&ide Grid (Z-Y Axis)"),
    SEPARATOR(1),
    ITEM(1, 5019, "&Object Color..."),
    POPUP(1, "La&yers"),
    ITEM(1, 5099, "Layer &Properties..."),

    POPUP(0, "&Options"),
    ITEM(1, 5018, "Draw from &Center"),
    ITEM(1, 5223, "Draw from C&orner"),
    SEPARATOR(1),
    ITEM(1, 5249, "O&bject Selection"),
    ITEM(1, 5250, "&Point Selection"),
    SEPARATOR(1),
    POPUP(1, "Curve &Smoothing"),
    ITEM(2, 5041, "&Smooth"),
    ITEM(2, 5043, "&Unsmooth"),
    SEPARATOR(2),
    ITEM(2, 5042, "Curve &Tension..."),
    SEPARATOR(1),
    ITEM(1, 5137, "Object Si&ze..."),
    ITEM(1, 5009, "Custom &Options..."),

    POPUP(0, "&View"),
    POPUP(1, "&2D View"),
    ITEM(2, 5149, "&Top"),
    ITEM(2, 5150, "&Bottom"),
    ITEM(2, 5151, "&Left"),
    ITEM(2, 5152, "&Right"),
    ITEM(2, 5153, "&Front"),
    ITEM(2, 5154, "B&ack"),
    POPUP(1, "3D &Camera Angle"),
    ITEM(2, 5225, "&Top"),
    ITEM(2, 5226, "&Bottom"),
    ITEM(2, 5227, "&Left"),
    ITEM(2, 5228, "&Right"),
    ITEM(2, 5229, "&Front"),
    ITEM(2, 5230, "B&ack"),
    SEPARATOR(1),
    ITEM(1, 5155, "View in &Perspective"),
    ITEM(1, 5162, "View in &Orthographic"),
    ITEM(1, 5028, "R&eset View"),
    ITEM(1, 5260, "Set &Zoom..."),
    SEPARATOR(1),
    POPUP(1, "3D Rendering St&yle"),
    ITEM(2, 5163, "&Wire Frame"),
    ITEM(2, 5224, "&Textured"),
    ITEM(1, 5325, "Re&nder Seethra"),
    ITEM(1, 5285, "Render 3D &Final Quality"),
    POPUP(1, "3D Final &Quality"),
    ITEM(2, 5291, "&Low"),
    ITEM(2, 5292, "&High (Moderate)"),
    ITEM(2, 5293, "&Ultra High"),
    ITEM(2, 5294, "&Excellent"),
    ITEM(1, 5214, "3D &Lighting..."),
    SEPARATOR(1),
    ITEM(1, 5258, "2D &Design Tools\tCtrl+2"),
    ITEM(1, 5259, "3D Desi&gn Tools\tCtrl+3"),
    ITEM(1, 5071, "Position Rea&douts"),

    POPUP(0, "&Help"),
    ITEM(1, 5111, "&Contents...\tF1"),
    ITEM(1, 5219, "&Search..."),
    ITEM(1, 5112, "&Using Help..."),
    SEPARATOR(1),
    ITEM(1, 5113, "&About Carvette..."),
};

#undef POPUP
#undef ITEM
#undef SEPARATOR

// The menu is found by the number 128, while the accelerator table below goes by a name.
const ResourceMenu kMenus[] = {
    {MAKEINTRESOURCE(128), kMainMenu, sizeof kMainMenu / sizeof kMainMenu[0]},
};

// With FVIRTKEY the key is a virtual key code and not a character. For letters and digits the code
// equals the capital letter or the digit, so 'N' and '2' work as they stand. A small letter would
// mean another key: 'n' is 0x6E, the decimal key of the number pad.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;

// Each shortcut sends the id of a menu item, so Ctrl+N and "&New" both arrive as command 2 and
// need one handler. The menu only prints the key names: when a shortcut changes, change the text
// after \t there as well.
const ACCEL kMdiAccel[] = {
    {kCtrl, 'N', 2},     {FVIRTKEY, VK_F1, 5111}, {kCtrl, 'O', 3},     {kCtrl, 'W', 4},
    {kCtrl, 'S', 5},     {kCtrl, 'P', 9},         {kCtrl, 'Q', 1},     {kCtrl, 'Z', 16},
    {kCtrl, 'A', 5003},  {kCtrl, 'D', 5006},      {kCtrl, 'X', 18},    {kCtrl, 'C', 19},
    {kCtrl, 'V', 20},    {kCtrl, '2', 5258},      {kCtrl, '3', 5259},
};

// The count comes from the array, so a new shortcut needs no other change here.
const ResourceAccelerators kAccelerators[] = {
    {"MdiAccel", kMdiAccel, sizeof kMdiAccel / sizeof kMdiAccel[0]},
};

// The splash and About boxes size themselves to the picture when they open.
const ResourceDialog kDialogs[] = {
    {MAKEINTRESOURCE(2000), WS_POPUP | WS_BORDER, 0, 0, 0, 253, 178, "", nullptr, 0, nullptr, 0},
    {MAKEINTRESOURCE(2002), WS_POPUP | WS_BORDER, 0, 0, 0, 253, 178, "", nullptr, 0, nullptr, 0},
};

// Status texts: the view strip's buttons, the toolbar's buttons and a line
// for each item of menu 128 (the status bar shows them by item id).
const ResourceString kStatusStrings[] = {
    {7001, "Toggle draw objects from their corners or center"},
    {7002, "Toggle edit and select object boundaries or points"},
    {7003, "Set the 3D Rendering Style to textures and color or Wire Frame"},
    {7004, "Viewing Options"},
    {5240, "Set the active drawing/editing grid to the front X-Y axis"},
    {5239, "Set the active drawing/editing grid to the floor X-Z axis"},
    {5241, "Set the active drawing/editing grid to the side Z-Y axis"},
    {5325, "Toggle Seethra"},
    {5285, "Render 3D Final Quality"},
    {5259, "Show the 3D Design Tools"},
    {5258, "Show the 2D Design Tools"},
    {5044, "Toggle the Gridlines on and off"},
    {5045, "Toggle the Snap-Grid on and off"},
    {2, "Start a new design"},
    {3, "Open an existing design"},
    {4, "Close the design"},
    {5, "Save the design"},
    {6, "Save the design under a new name"},
    {10000, "Save the selected objects as an object of the library"},
    {5255, "Export the design as a 2D DXF file"},
    {5256, "Export the design as a 3D DXF file"},
    {5381, "Export the rendered design as a low quality bitmap"},
    {5382, "Export the rendered design as a high quality bitmap"},
    {5383, "Export the rendered design as an ultra high quality bitmap"},
    {5384, "Export the rendered design as an excellent quality bitmap"},
    {5385, "Export the wire frame of the design as a bitmap"},
    {9, "Print the wire frame of the design"},
    {5377, "Print the design rendered in low quality"},
    {5378, "Print the design rendered in high quality"},
    {5379, "Print the design rendered in ultra-high quality"},
    {5380, "Print the design rendered in excellent quality"},
    {8, "Choose and set up the printer"},
    {1, "Exit and return to Housmere"},
    {16, "Undo the last change"},
    {18, "Cut the selection to the clipboard"},
    {19, "Copy the selection to the clipboard"},
    {20, "Paste the objects of the clipboard"},
    {5199, "Delete the selection"},
    {5003, "Select all objects of the layer"},
    {5006, "Duplicate the selected objects"},
    {5007, "Set the count and offsets of duplicates"},
    {5008, "Mirror the selection horizontally"},
    {5138, "Mirror the selection vertically"},
    {5034, "Flip the selection horizontally"},
    {5035, "Flip the selection vertically"},
    {5036, "Nudge the selection up"},
    {5037, "Nudge the selection down"},
    {5038, "Nudge the selection left"},
    {5039, "Nudge the selection right"},
    {5040, "Set the nudge distance"},
    {5025, "Group the selected objects"},
    {5026, "Ungroup the selected groups"},
    {6005, "Revolve the selected 2D objects into 3D"},
    {5046, "Set the spacing of the grid and the snap"},
    {5002, "Set the size of the grid"},
    {5019, "Set the color of the selected objects"},
    {5099, "Set the properties of the layers"},
    {5018, "Draw objects from their center"},
    {5223, "Draw objects from their corner"},
    {5249, "Edit and select whole objects"},
    {5250, "Edit and select the points of objects"},
    {5041, "Smooth the selected curves"},
    {5043, "Unsmooth the selected curves"},
    {5042, "Set the tension of curves"},
    {5137, "Set the size of the selected objects"},
    {5009, "Set the custom drawing options"},
    {5149, "Show the design from the top in 2D"},
    {5150, "Show the design from the bottom in 2D"},
    {5151, "Show the design from the left in 2D"},
    {5152, "Show the design from the right in 2D"},
    {5153, "Show the design from the front in 2D"},
    {5154, "Show the design from the back in 2D"},
    {5225, "Turn the 3D camera to the top"},
    {5226, "Turn the 3D camera to the bottom"},
    {5227, "Turn the 3D camera to the left"},
    {5228, "Turn the 3D camera to the right"},
    {5229, "Turn the 3D camera to the front"},
    {5230, "Turn the 3D camera to the back"},
    {5155, "Show the design in perspective"},
    {5162, "Show the design without perspective"},
    {5028, "Return to the 3D view of the whole design"},
    {5260, "Set the zoom of the design view"},
    {5163, "Show the design as a wire frame"},
    {5224, "Show the design with its textures and colors"},
    {5291, "Render 3D Final Quality in low quality"},
    {5292, "Render 3D Final Quality in high quality"},
    {5293, "Render 3D Final Quality in ultra high quality"},
    {5294, "Render 3D Final Quality in excellent quality"},
    {5214, "Set the 3D lighting"},
    {5071, "Show or hide the position readouts"},
    {5111, "Show the contents of the help"},
    {5219, "Search the help for a topic"},
    {5112, "Learn how to use the help"},
    {5113, "Show the program's version and copyright"},
};

// Collects pointers to the constant tables; nothing in them is copied. The counts come from
// sizeof, which works only while the arrays themselves are visible here.
ResourceTables MakeTables() {
    ResourceTables t;
    t.menus = kMenus;
    t.menuCount = sizeof kMenus / sizeof kMenus[0];
    t.accelerators = kAccelerators;
    t.acceleratorCount = sizeof kAccelerators / sizeof kAccelerators[0];
    // This kDialogs is private to the unnamed namespace, so it does not clash with the table of
    // the same name that holds the settings dialogs.
    t.dialogs = kDialogs;
    t.dialogCount = sizeof kDialogs / sizeof kDialogs[0];
    // The cursors are defined outside this table set, so their number comes from its own constant
    // instead of sizeof.
    t.cursors = kEditorCursors;
    t.cursorCount = kEditorCursorCount;
    t.strings = kStatusStrings;
    t.stringCount = sizeof kStatusStrings / sizeof kStatusStrings[0];
    return t;
}

}  // namespace

// Makes the editor's resources known to the platform layer, and has to run before a menu, dialog
// or string from these tables is looked up. Calling it again does nothing.
void RegisterEditorResources() {
    // Static, because the platform layer is given the address and the tables have to remain after
    // this function returns.
    static const ResourceTables tables = MakeTables();
    static bool registered = false;
    if (registered) return;
    // Set before the calls below, so that a call made while they run returns at once instead of
    // registering everything twice.
    registered = true;
    PlatformRegisterResources(&tables);
    // This function and RegisterDxfTemplates keep flags of their own, so it does no harm if either
    // was already called directly, as a program that needs only the dialogs might do.
    RegisterDialogTemplates();
    RegisterToolResources();
    RegisterBarResources();
    RegisterDxfTemplates();
}

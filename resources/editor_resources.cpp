#include "resources/editor_resources.h"
#include "resources/dialog_templates.h"

namespace {

#define POPUP(depth, text) {depth, MF_POPUP, 0, text}
#define ITEM(depth, id, text) {depth, MF_STRING, id, text}
#define SEPARATOR(depth) {depth, MF_SEPARATOR, 0, nullptr}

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

const ResourceMenu kMenus[] = {
    {MAKEINTRESOURCE(128), kMainMenu, sizeof kMainMenu / sizeof kMainMenu[0]},
};

constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;

const ACCEL kMdiAccel[] = {
    {kCtrl, 'N', 2},     {FVIRTKEY, VK_F1, 5111}, {kCtrl, 'O', 3},     {kCtrl, 'W', 4},
    {kCtrl, 'S', 5},     {kCtrl, 'P', 9},         {kCtrl, 'Q', 1},     {kCtrl, 'Z', 16},
    {kCtrl, 'A', 5003},  {kCtrl, 'D', 5006},      {kCtrl, 'X', 18},    {kCtrl, 'C', 19},
    {kCtrl, 'V', 20},    {kCtrl, '2', 5258},      {kCtrl, '3', 5259},
};

const ResourceAccelerators kAccelerators[] = {
    {"MdiAccel", kMdiAccel, sizeof kMdiAccel / sizeof kMdiAccel[0]},
};

constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The splash and About boxes size themselves to the picture when they open.
const ResourceDialog kDialogs[] = {
    {MAKEINTRESOURCE(2000), WS_POPUP | WS_BORDER, 0, 0, 0, 253, 178, "", nullptr, 0, nullptr, 0},
    {MAKEINTRESOURCE(2002), WS_POPUP | WS_BORDER, 0, 0, 0, 253, 178, "", nullptr, 0, nullptr, 0},
};

ResourceTables MakeTables() {
    ResourceTables t;
    t.menus = kMenus;
    t.menuCount = sizeof kMenus / sizeof kMenus[0];
    t.accelerators = kAccelerators;
    t.acceleratorCount = sizeof kAccelerators / sizeof kAccelerators[0];
    t.dialogs = kDialogs;
    t.dialogCount = sizeof kDialogs / sizeof kDialogs[0];
    t.cursors = kEditorCursors;
    t.cursorCount = kEditorCursorCount;
    return t;
}

}  // namespace

void RegisterEditorResources() {
    static const ResourceTables tables = MakeTables();
    static bool registered = false;
    if (registered) return;
    registered = true;
    PlatformRegisterResources(&tables);
    RegisterDialogTemplates();
    RegisterToolResources();
}

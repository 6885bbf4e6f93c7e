/*
 * Holds dialog boxes as constant tables and registers them, together with the pictures from
 * DialogIcons, as one set of resources. Each box is an array of controls, and kDialogs ties the
 * array to a dialog id, a size and a caption. MakeTables collects the pointers and counts, and
 * RegisterDialogTemplates passes them on once. Positions and sizes are in dialog units, which
 * scale with the dialog's font. The order inside an array matters: it is the Tab order, and it
 * decides which radio buttons form a group.
 */
#include "resources/dialog_templates.h"

#include "resources/dialog_icons.h"

namespace {

// Centred when made, before the procedure centres them on the screen.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
// ES_AUTOHSCROLL lets a text grow past the visible width; without it typing stops at the right
// edge of these narrow fields.
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabel = SS_LEFT;
// WS_GROUP opens a run of controls that lasts until the next control with WS_GROUP. Arrow keys
// move inside the run, so the first button of each set must use this style and the others kRadio.
// BS_RADIOBUTTON does not change its own mark: the dialog procedure has to set and clear the marks
// on a click.
constexpr DWORD kFirstRadio = BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_RADIOBUTTON;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// The WS_GROUP here also ends a radio group that stands before the box in the array.
constexpr DWORD kGroupBox = BS_GROUPBOX | WS_GROUP;
// Enter presses this button. Its WS_GROUP closes the last radio group, so arrow keys do not run on
// from the radio buttons into OK.
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// For a drop-down list the height in the item covers the opened list, which is why these items are
// 40 to 100 units high although the closed box is one line.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// For controls that are not looked up by id; several items of one dialog may share it.
constexpr int kNoId = -1;

// Adds two items, with Cancel placed gap units below OK: OK_CANCEL(121, 6, 50, 14, 18) puts OK at
// y = 6 and Cancel at y = 24, which leaves 4 units between them. The sum y + gap is an int, hence
// the cast to short. IDOK and IDCANCEL are 1 and 2, so the other controls use ids from 3 up.
#define OK_CANCEL(x, y, w, h, gap)                                   \
    {"BUTTON", "OK", IDOK, kDefault, 0, x, y, w, h},                 \
    {"BUTTON", "Cancel", IDCANCEL, kButton, 0, x, short(y + gap), w, h}

// A label is 8 units high and its field 12, so the label starts 2 units lower (8 against 6) to be
// level with the middle of the field.
const ResourceDialogItem kDuplicateItems[] = {
    {"STATIC", "Horizontal Offset:", kNoId, kLabel, 0, 6, 8, 62, 8},
    {"EDIT", "", 8, kEdit, 0, 70, 6, 44, 12},
    {"STATIC", "Vertical Offset:", kNoId, kLabel, 0, 6, 26, 62, 8},
    {"EDIT", "", 9, kEdit, 0, 70, 24, 44, 12},
    {"STATIC", "Repetitions:", kNoId, kLabel, 0, 6, 44, 62, 8},
    {"EDIT", "", 11, kEdit, 0, 70, 42, 44, 12},
    OK_CANCEL(121, 6, 50, 14, 18),
};

const ResourceDialogItem kNudgeItems[] = {
    {"STATIC", "Distance:", kNoId, kLabel, 0, 6, 10, 34, 8},
    {"EDIT", "", 6, kEdit, 0, 42, 8, 50, 12},
    OK_CANCEL(104, 4, 50, 14, 18),
};

// The scroll bar starts at x = 40 + 36 = 76, right against the field, and works as its up and down
// arrows. The two controls are not linked by the template: the dialog procedure has to turn the
// scroll messages into a new number.
const ResourceDialogItem kCurveTensionItems[] = {
    {"STATIC", "Tension:", kNoId, kLabel, 0, 6, 12, 32, 8},
    {"EDIT", "", 6, kEdit, 0, 40, 10, 36, 12},
    {"SCROLLBAR", "", 7, SBS_VERT, 0, 76, 8, 10, 16},
    OK_CANCEL(100, 6, 50, 14, 19),
};

// Two separate radio groups: ids 4 and 5, then 6 to 8. The second one starts anew because its
// first button is a kFirstRadio; with kRadio there, arrow keys would treat the groups less clearly
// apart.
const ResourceDialogItem kCustomOptionsItems[] = {
    {"STATIC", "Multigon Tool - # of Sides:", kNoId, kLabel, 0, 4, 30, 116, 8},
    {"EDIT", "", 21, kEdit, 0, 122, 28, 28, 10},
    {"STATIC", "Curve-Drawing Smoothness:", kNoId, kLabel, 0, 4, 40, 116, 8},
    {"EDIT", "", 24, kEdit, 0, 122, 38, 28, 10},
    {"STATIC", "Number of Grid Dividers for Ruler:", kNoId, kLabel, 0, 4, 50, 116, 8},
    {"EDIT", "", 27, kEdit, 0, 122, 48, 28, 10},
    {"BUTTON", "3D Viewing Navigation", 3, kGroupBox, 0, 4, 1, 100, 24},
    {"BUTTON", "Continuous", 4, kFirstRadio, 0, 8, 12, 46, 10},
    {"BUTTON", "Controlled", 5, kRadio, 0, 55, 12, 46, 10},
    {"BUTTON", "3D Viewing Speed", 86, kGroupBox, 0, 108, 1, 104, 24},
    {"BUTTON", "Slow", 6, kFirstRadio, 0, 112, 12, 28, 10},
    {"BUTTON", "Normal", 7, kRadio, 0, 142, 12, 34, 10},
    {"BUTTON", "Fast", 8, kRadio, 0, 178, 12, 30, 10},
    OK_CANCEL(160, 29, 50, 13, 16),
};

// The captions Horizontal and Vertical occur twice, so only the ids tell the fields apart: 7 and 8
// belong to the gridlines, 9 and 10 to the snap grid.
const ResourceDialogItem kGridSpacingItems[] = {
    {"BUTTON", "Gridlines", 103, kGroupBox, 0, 6, 4, 140, 38},
    {"STATIC", "Horizontal:", kNoId, kLabel, 0, 12, 16, 40, 8},
    {"EDIT", "", 7, kEdit, 0, 56, 14, 50, 12},
    {"STATIC", "Vertical:", kNoId, kLabel, 0, 12, 30, 40, 8},
    {"EDIT", "", 8, kEdit, 0, 56, 28, 50, 12},
    {"BUTTON", "Snap Grid", 108, kGroupBox, 0, 6, 46, 140, 38},
    {"STATIC", "Horizontal:", kNoId, kLabel, 0, 12, 58, 40, 8},
    {"EDIT", "", 9, kEdit, 0, 56, 56, 50, 12},
    {"STATIC", "Vertical:", kNoId, kLabel, 0, 12, 72, 40, 8},
    {"EDIT", "", 10, kEdit, 0, 56, 70, 50, 12},
    OK_CANCEL(152, 8, 50, 14, 18),
};

// The statics 112 and 113 are empty but have ids, so that a text can be put behind each field at
// run time. They end at 75 + 38 = 113, one unit before the buttons, which limits how long that
// text can be.
const ResourceDialogItem kGridSizeItems[] = {
    {"STATIC", "Width:", kNoId, kLabel, 0, 6, 8, 24, 8},
    {"EDIT", "", 8, kEdit, 0, 32, 6, 40, 12},
    {"STATIC", "", 112, kLabel, 0, 75, 8, 38, 8},
    {"STATIC", "Depth:", kNoId, kLabel, 0, 6, 26, 24, 8},
    {"EDIT", "", 9, kEdit, 0, 32, 24, 40, 12},
    {"STATIC", "", 113, kLabel, 0, 75, 26, 38, 8},
    OK_CANCEL(114, 6, 46, 14, 18),
};

const ResourceDialogItem kSetZoomItems[] = {
    {"STATIC", "Zoom:", kNoId, kLabel, 0, 8, 10, 24, 8},
    {"EDIT", "", 6, kEdit, 0, 34, 8, 36, 12},
    {"STATIC", "%", 100, kLabel, 0, 73, 10, 10, 8},
    OK_CANCEL(96, 4, 50, 14, 18),
};

// The icons sit in a row over the group; each light's radio button is under
// its icon, the lit object's icon first.
const ResourceDialogItem kLightingItems[] = {
    {"BUTTON", "Light Direction", 3, kGroupBox, 0, 4, 2, 163, 40},
    {"STATIC", "#100", 5, SS_ICON, 0, 10, 10, 22, 20},
    {"STATIC", "#101", 6, SS_ICON, 0, 36, 10, 22, 20},
    {"STATIC", "#102", 7, SS_ICON, 0, 62, 10, 22, 20},
    {"STATIC", "#103", 8, SS_ICON, 0, 88, 10, 22, 20},
    {"STATIC", "#104", 22, SS_ICON, 0, 114, 10, 22, 20},
    {"STATIC", "#105", 23, SS_ICON, 0, 140, 10, 22, 20},
    {"BUTTON", "", 10, kFirstRadio, 0, 43, 31, 10, 9},
    {"BUTTON", "", 11, kRadio, 0, 69, 31, 10, 9},
    {"BUTTON", "", 12, kRadio, 0, 95, 31, 10, 9},
    {"BUTTON", "", 13, kRadio, 0, 121, 31, 10, 9},
    {"BUTTON", "", 14, kRadio, 0, 147, 31, 10, 9},
    {"STATIC", "Dim", 25, kLabel, 0, 4, 47, 14, 8},
    {"SCROLLBAR", "", 15, SBS_HORZ | WS_TABSTOP, 0, 20, 46, 62, 10},
    {"STATIC", "Bright", 26, kLabel, 0, 85, 47, 22, 8},
    {"BUTTON", "OK", IDOK, kDefault, 0, 109, 44, 28, 13},
    {"BUTTON", "Cancel", IDCANCEL, kButton, 0, 139, 44, 28, 13},
};

// Tab follows the array, so it goes Show, Show All, Hide, Hide All, although Hide stands between
// the first two on the screen. LBS_NOTIFY makes the list report selection changes and double
// clicks. LBS_SORT is left out, so the names stay in the order in which they are added.
const ResourceDialogItem kLayerItems[] = {
    {"STATIC", "Layer Name:", kNoId, kLabel, 0, 6, 6, 60, 8},
    {"EDIT", "", 8, kEdit, 0, 6, 16, 120, 12},
    {"LISTBOX", "", 6, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0, 6, 32, 120, 90},
    {"BUTTON", "New", 5, kButton, 0, 132, 16, 42, 14},
    {"BUTTON", "Rename", 10, kButton, 0, 132, 34, 42, 14},
    {"BUTTON", "Remove", 11, kButton, 0, 132, 52, 42, 14},
    {"BUTTON", "Show", 12, kButton, 0, 178, 16, 42, 14},
    {"BUTTON", "Show All", 13, kButton, 0, 178, 52, 42, 14},
    {"BUTTON", "Hide", 14, kButton, 0, 178, 34, 42, 14},
    {"BUTTON", "Hide All", 15, kButton, 0, 178, 70, 42, 14},
    {"BUTTON", "OK", IDOK, kDefault, 0, 132, 106, 42, 14},
    {"BUTTON", "Cancel", IDCANCEL, kButton, 0, 178, 106, 42, 14},
};

// Two radio groups: 8 and 9 choose the way of sizing, 3 and 15 to 18 the anchor. The anchor ids
// are not in one run: a range from 3 to 18 would also take in the fields 4 and 5 and the buttons 8
// and 9. Center lies midway between the corner buttons, at x = (12 + 68) / 2 = 40 and y = (92 +
// 116) / 2 = 104.
const ResourceDialogItem kObjectSizeItems[] = {
    {"STATIC", "Horizontal %", 6, kLabel, 0, 10, 10, 58, 8},
    {"EDIT", "", 4, kEdit, 0, 70, 8, 54, 12},
    {"STATIC", "Vertical %", 7, kLabel, 0, 10, 28, 58, 8},
    {"EDIT", "", 5, kEdit, 0, 70, 26, 54, 12},
    {"BUTTON", "Size From", 1000, kGroupBox, 0, 6, 44, 118, 34},
    {"STATIC", "Size From:", 102, kLabel, 0, 12, 58, 40, 8},
    {"BUTTON", "Object Size", 8, kFirstRadio, 0, 56, 54, 62, 10},
    {"BUTTON", "Percent", 9, kRadio, 0, 56, 65, 62, 10},
    {"BUTTON", "Anchor", kNoId, kGroupBox, 0, 6, 82, 118, 48},
    {"BUTTON", "Upper Left", 3, kFirstRadio, 0, 12, 92, 54, 10},
    {"BUTTON", "Lower Left", 15, kRadio, 0, 12, 116, 54, 10},
    {"BUTTON", "Center", 16, kRadio, 0, 40, 104, 50, 10},
    {"BUTTON", "Upper Right", 17, kRadio, 0, 68, 92, 54, 10},
    {"BUTTON", "Lower Right", 18, kRadio, 0, 68, 116, 54, 10},
    OK_CANCEL(148, 8, 50, 14, 18),
};

// The small buttons leave room for the second radio group: Cancel ends at y = 2 + 13 + 12 = 27,
// and the first plane button, which reaches under it, starts at 29.
const ResourceDialogItem kRevolveItems[] = {
    {"STATIC", "Revolve Angle:", kNoId, kLabel, 0, 4, 6, 50, 8},
    {"EDIT", "", 3, kEdit, 0, 54, 4, 30, 11},
    {"STATIC", "Radius:", 9, kLabel, 0, 4, 21, 50, 8},
    {"EDIT", "", 8, kEdit, 0, 54, 19, 30, 11},
    {"BUTTON", "Degrees", 6, kFirstRadio, 0, 88, 2, 40, 9},
    {"BUTTON", "Radians", 7, kRadio, 0, 88, 11, 40, 9},
    {"STATIC", "Revolve Parallel To:", 10, kLabel, 0, 4, 39, 80, 8},
    {"BUTTON", "Floor (X-Z)", 11, kFirstRadio, 0, 88, 29, 68, 9},
    {"BUTTON", "Front Wall (X-Y)", 12, kRadio, 0, 88, 38, 68, 9},
    {"BUTTON", "Side Wall (Z-Y)", 13, kRadio, 0, 88, 47, 68, 9},
    OK_CANCEL(130, 2, 26, 12, 13),
};

// The button that starts printing carries IDOK, so Enter presses it and the procedure receives it
// as OK. Its caption differs, so the pair is written out instead of using OK_CANCEL.
const ResourceDialogItem kPrintItems[] = {
    {"BUTTON", "Print Wire-Frame to Scale", 3000, kFirstRadio, 0, 8, 6, 130, 10},
    {"BUTTON", "Print Rendered Image", 3001, kRadio, 0, 8, 18, 130, 10},
    {"BUTTON", "Print Quality", 1000, kGroupBox, 0, 6, 34, 132, 48},
    {"BUTTON", "Draft (Fast)", 3, kFirstRadio, 0, 14, 45, 110, 10},
    {"BUTTON", "Proof (Moderate)", 4, kRadio, 0, 14, 56, 110, 10},
    {"BUTTON", "Final (Slow)", 5, kRadio, 0, 14, 67, 110, 10},
    {"BUTTON", "Print...", IDOK, kDefault, 0, 146, 6, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, kButton, 0, 146, 24, 50, 14},
};

// Field and scroll bar are paired as in the curve tension dialog, with the unit as a plain label
// behind them.
const ResourceDialogItem kScrollStepItems[] = {
    {"STATIC", "Scroll Step:", kNoId, kLabel, 0, 6, 12, 42, 8},
    {"EDIT", "", 6, kEdit, 0, 48, 10, 30, 12},
    {"SCROLLBAR", "", 7, SBS_VERT, 0, 78, 8, 10, 16},
    {"STATIC", "pixels", kNoId, kLabel, 0, 90, 12, 24, 8},
    OK_CANCEL(118, 6, 46, 14, 19),
};

// The focus starts in the custom width, so it comes first.
const ResourceDialogItem kPageSizeItems[] = {
    {"EDIT", "", 8, kEdit, 0, 76, 70, 36, 12},
    {"BUTTON", "ARCH", 10, kFirstRadio, 0, 6, 7, 40, 10},
    {"COMBOBOX", "", 12, kList, 0, 50, 5, 112, 80},
    {"BUTTON", "ANSI", 11, kRadio, 0, 6, 23, 40, 10},
    {"COMBOBOX", "", 13, kList, 0, 50, 21, 112, 70},
    {"BUTTON", "DIN", 14, kRadio, 0, 6, 39, 40, 10},
    {"COMBOBOX", "", 16, kList, 0, 50, 37, 112, 80},
    {"BUTTON", "ISO", 15, kRadio, 0, 6, 55, 40, 10},
    {"COMBOBOX", "", 17, kList, 0, 50, 53, 112, 70},
    {"BUTTON", "Custom", 19, kRadio, 0, 6, 71, 40, 10},
    {"STATIC", "Width:", kNoId, kLabel, 0, 50, 72, 24, 8},
    {"STATIC", "Depth:", kNoId, kLabel, 0, 116, 72, 24, 8},
    {"EDIT", "", 9, kEdit, 0, 142, 70, 36, 12},
    {"COMBOBOX", "", 20, kList, 0, 182, 70, 34, 50},
    OK_CANCEL(172, 6, 50, 14, 18),
};

// The check box switches its own mark, so the procedure only needs to read its state.
const ResourceDialogItem kScaleUnitsItems[] = {
    {"STATIC", "Screen Units:", kNoId, kLabel, 0, 6, 8, 46, 8},
    {"EDIT", "", 7, kEdit, 0, 54, 6, 40, 12},
    {"COMBOBOX", "", 9, kList, 0, 98, 6, 50, 40},
    {"STATIC", "World Units:", kNoId, kLabel, 0, 6, 26, 46, 8},
    {"EDIT", "", 8, kEdit, 0, 54, 24, 40, 12},
    {"COMBOBOX", "", 10, kList, 0, 98, 24, 50, 100},
    {"BUTTON", "Lock Scale", 12, kCheck, 0, 6, 44, 90, 10},
    OK_CANCEL(154, 6, 44, 14, 18),
};

// Places swatch n in a grid of four columns, counted from 0 along the rows: n = 6 gives column 2
// and row 1, so x = 6 + 2 * 22 = 50 and y = 6 + 1 * 18 = 24. BS_OWNERDRAW buttons paint nothing
// themselves; the dialog gets WM_DRAWITEM for each and has to fill in the color.
#define SWATCH(id, n) {"BUTTON", "", id, BS_OWNERDRAW, 0, short(6 + (n % 4) * 22), short(6 + (n / 4) * 18), 20, 16}

// The id of a swatch is its grid number plus 3, so the ids 3 to 18 give the position back by
// subtraction. Keep both in step when changing the grid.
const ResourceDialogItem kSwatchItems[] = {
    SWATCH(3, 0),   SWATCH(4, 1),   SWATCH(5, 2),   SWATCH(6, 3),
    SWATCH(7, 4),   SWATCH(8, 5),   SWATCH(9, 6),   SWATCH(10, 7),
    SWATCH(11, 8),  SWATCH(12, 9),  SWATCH(13, 10), SWATCH(14, 11),
    SWATCH(15, 12), SWATCH(16, 13), SWATCH(17, 14), SWATCH(18, 15),
    OK_CANCEL(100, 6, 50, 14, 18),
    {"BUTTON", "Other Color...", 19, kButton, 0, 100, 42, 50, 14},
};

#undef SWATCH

// The text field comes first, so it is the control to which the dialog manager offers the focus
// when the box opens.
const ResourceDialogItem kText3DItems[] = {
    {"EDIT", "", 6, kEdit, 0, 6, 6, 150, 22},
    {"BUTTON", "Group Letters", 9, kCheck, 0, 6, 34, 70, 10},
    {"BUTTON", "Offset Outline", 12, kCheck, 0, 80, 34, 70, 10},
    {"BUTTON", "Font...", 10, kButton, 0, 6, 48, 50, 14},
    {"BUTTON", "Depth...", 11, kButton, 0, 60, 48, 50, 14},
    OK_CANCEL(162, 6, 50, 14, 18),
};

// The preview holds a 100-pixel letter drawn up to 102 pixels deep.
const ResourceDialogItem kTextDepthItems[] = {
    {"SCROLLBAR", "", 4, SBS_HORZ | WS_TABSTOP, 0, 6, 18, 150, 10},
    {"STATIC", "", 3, kLabel, 0, 6, 6, 60, 8},
    {"STATIC", "", 5, SS_OWNERDRAW, 0, 6, 32, 150, 134},
    OK_CANCEL(164, 6, 50, 14, 18),
};

// The ids 3 to 7 run without a gap, so the whole group can be handled as one range.
const ResourceDialogItem kPageOrientationItems[] = {
    {"BUTTON", "Letter, Upright", 3, kFirstRadio, 0, 8, 6, 100, 10},
    {"BUTTON", "Letter, Across", 4, kRadio, 0, 8, 18, 100, 10},
    {"BUTTON", "Legal, Upright", 5, kRadio, 0, 8, 30, 100, 10},
    {"BUTTON", "Legal, Across", 6, kRadio, 0, 8, 42, 100, 10},
    {"BUTTON", "Envelope, 9.5 x 4.125 in", 7, kRadio, 0, 8, 54, 100, 10},
    OK_CANCEL(114, 6, 50, 14, 18),
};

// The print progress window: no caption, a system menu whose Close is greyed.
const ResourceDialogItem kPrintProgressItems[] = {
    {"STATIC", "Printing In Progress...", kNoId, SS_CENTER, 0, 8, 10, 104, 9},
};
// Unlike kModal this has no DS_CENTER, so the style alone does not centre the window.
constexpr DWORD kPrintProgressStyle = WS_POPUP | WS_BORDER | WS_SYSMENU | DS_MODALFRAME;

// Save to Object Library: the object's name and description, and the
// category folder it is saved in; 30002 offers the exterior ones only.
constexpr DWORD kFirstAutoRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// With the auto style Windows clears the other buttons of the same WS_GROUP run on a click. A
// WS_GROUP in the middle of the list would split it and allow two categories to be marked at once.
constexpr DWORD kAutoRadio = BS_AUTORADIOBUTTON;
// The five items that both library dialogs begin with, so that the ids 201 and 202 mean name and
// description in either one. The last item has no comma, because the place of use adds it.
#define LIBRARY_OBJECT_INFO                                                  \
    {"BUTTON", "Object Info", 1003, kGroupBox, 0, 6, 4, 318, 44},            \
    {"STATIC", "Object Name:", 1000, kLabel, 0, 12, 17, 70, 8},              \
    {"EDIT", "", 201, kEdit, 0, 84, 15, 232, 12},                            \
    {"STATIC", "Object Description:", 1001, kLabel, 0, 12, 32, 70, 8},       \
    {"EDIT", "", 202, kEdit, 0, 84, 30, 232, 12}

// The 35 categories have the ids 50 to 84 and fill three columns from top to bottom, twelve rows
// each at most and 10 units apart. Array order follows the columns, so the arrow keys do too.
const ResourceDialogItem kSaveToLibraryItems[] = {
    LIBRARY_OBJECT_INFO,
    {"BUTTON", "Object Category", 1004, kGroupBox, 0, 6, 52, 318, 140},
    {"BUTTON", "Bath Fixtures", 50, kFirstAutoRadio, 0, 12, 64, 100, 10},
    {"BUTTON", "Bath Furniture", 51, kAutoRadio, 0, 12, 74, 100, 10},
    {"BUTTON", "Bedroom Acces.", 52, kAutoRadio, 0, 12, 84, 100, 10},
    {"BUTTON", "Bedroom Beds", 53, kAutoRadio, 0, 12, 94, 100, 10},
    {"BUTTON", "Bedroom Childrens", 54, kAutoRadio, 0, 12, 104, 100, 10},
    {"BUTTON", "Bedroom Dressers", 55, kAutoRadio, 0, 12, 114, 100, 10},
    {"BUTTON", "Dining Chairs", 56, kAutoRadio, 0, 12, 124, 100, 10},
    {"BUTTON", "Dining Cupboards", 57, kAutoRadio, 0, 12, 134, 100, 10},
    {"BUTTON", "Dining Sets", 58, kAutoRadio, 0, 12, 144, 100, 10},
    {"BUTTON", "Dining Tables", 59, kAutoRadio, 0, 12, 154, 100, 10},
    {"BUTTON", "Exterior Acces.", 60, kAutoRadio, 0, 12, 164, 100, 10},
    {"BUTTON", "Exterior Buildings", 61, kAutoRadio, 0, 12, 174, 100, 10},
    {"BUTTON", "Exterior Furniture", 62, kAutoRadio, 0, 116, 64, 100, 10},
    {"BUTTON", "Exterior Planters", 63, kAutoRadio, 0, 116, 74, 100, 10},
    {"BUTTON", "Exterior Playground", 64, kAutoRadio, 0, 116, 84, 100, 10},
    {"BUTTON", "Exterior Pools", 65, kAutoRadio, 0, 116, 94, 100, 10},
    {"BUTTON", "Fireplaces", 66, kAutoRadio, 0, 116, 104, 100, 10},
    {"BUTTON", "Floor Rugs", 67, kAutoRadio, 0, 116, 114, 100, 10},
    {"BUTTON", "Game Room", 68, kAutoRadio, 0, 116, 124, 100, 10},
    {"BUTTON", "Kitchen Appliances", 69, kAutoRadio, 0, 116, 134, 100, 10},
    {"BUTTON", "Kitchen Dark Cabinets", 70, kAutoRadio, 0, 116, 144, 100, 10},
    {"BUTTON", "Kitchen Light Cabinets", 71, kAutoRadio, 0, 116, 154, 100, 10},
    {"BUTTON", "Kitchen Furniture", 72, kAutoRadio, 0, 116, 164, 100, 10},
    {"BUTTON", "Library", 73, kAutoRadio, 0, 116, 174, 100, 10},
    {"BUTTON", "Ceiling Lighting", 74, kAutoRadio, 0, 220, 64, 100, 10},
    {"BUTTON", "Floor Lighting", 75, kAutoRadio, 0, 220, 74, 100, 10},
    {"BUTTON", "Table Lighting", 76, kAutoRadio, 0, 220, 84, 100, 10},
    {"BUTTON", "Living Room Acces.", 77, kAutoRadio, 0, 220, 94, 100, 10},
    {"BUTTON", "Living Room Chairs", 78, kAutoRadio, 0, 220, 104, 100, 10},
    {"BUTTON", "Living Room Sofas", 79, kAutoRadio, 0, 220, 114, 100, 10},
    {"BUTTON", "Living Room Tables", 80, kAutoRadio, 0, 220, 124, 100, 10},
    {"BUTTON", "Office Accessories", 81, kAutoRadio, 0, 220, 134, 100, 10},
    {"BUTTON", "Office Equipment", 82, kAutoRadio, 0, 220, 144, 100, 10},
    {"BUTTON", "Office Furniture", 83, kAutoRadio, 0, 220, 154, 100, 10},
    {"BUTTON", "Default Directory", 84, kAutoRadio, 0, 220, 164, 100, 10},
    {"BUTTON", "Save", IDOK, kDefault, 0, 218, 198, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, kButton, 0, 274, 198, 50, 14},
};

// A category keeps the id it has in the full dialog, so 60 to 65 and 84 mean the same in both.
// Since 60 comes first here, it takes the style that opens the group.
const ResourceDialogItem kSaveToLibraryExteriorItems[] = {
    LIBRARY_OBJECT_INFO,
    {"BUTTON", "Object Category", 1004, kGroupBox, 0, 6, 52, 318, 46},
    {"BUTTON", "Exterior Acces.", 60, kFirstAutoRadio, 0, 12, 64, 100, 10},
    {"BUTTON", "Exterior Buildings", 61, kAutoRadio, 0, 12, 74, 100, 10},
    {"BUTTON", "Exterior Furniture", 62, kAutoRadio, 0, 12, 84, 100, 10},
    {"BUTTON", "Exterior Planters", 63, kAutoRadio, 0, 116, 64, 100, 10},
    {"BUTTON", "Exterior Playground", 64, kAutoRadio, 0, 116, 74, 100, 10},
    {"BUTTON", "Exterior Pools", 65, kAutoRadio, 0, 116, 84, 100, 10},
    {"BUTTON", "Default Directory", 84, kAutoRadio, 0, 220, 64, 100, 10},
    {"BUTTON", "Save", IDOK, kDefault, 0, 218, 104, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, kButton, 0, 274, 104, 50, 14},
};

#undef LIBRARY_OBJECT_INFO

#undef OK_CANCEL

// The item count comes from sizeof, so items must be the name of an array and not a pointer. Added
// or removed controls are then counted without further change. The font given here also fixes the
// size of a dialog unit.
#define DIALOG(id, cx, cy, caption, items) \
    {MAKEINTRESOURCE(id), kModal, 0, 0, 0, cx, cy, caption, "MS Sans Serif", 8, items, sizeof items / sizeof items[0]}

// Each id occurs once. The last entry is written out because DIALOG would give it the kModal
// style; its item count is a plain 1 and must be changed by hand if kPrintProgressItems grows.
const ResourceDialog kDialogs[] = {
    DIALOG(1000, 177, 65, "Duplicate Properties", kDuplicateItems),
    DIALOG(1007, 160, 41, "Nudge Distance", kNudgeItems),
    DIALOG(1012, 158, 46, "Curve Tension", kCurveTensionItems),
    DIALOG(1033, 216, 60, "Custom Options", kCustomOptionsItems),
    DIALOG(1004, 207, 90, "Grid Spacing", kGridSpacingItems),
    DIALOG(1027, 165, 49, "Grid Size", kGridSizeItems),
    DIALOG(1040, 153, 41, "Set Zoom", kSetZoomItems),
    DIALOG(1032, 171, 58, "3D Lighting", kLightingItems),
    DIALOG(1014, 223, 127, "Layer Properties", kLayerItems),
    DIALOG(502, 205, 135, "Object Size", kObjectSizeItems),
    DIALOG(1039, 158, 59, "Revolve", kRevolveItems),
    DIALOG(1030, 203, 102, "Print", kPrintItems),
    DIALOG(1005, 168, 46, "Scroll Step", kScrollStepItems),
    DIALOG(1010, 226, 90, "Page Size", kPageSizeItems),
    DIALOG(1011, 202, 60, "Drawing Scale", kScaleUnitsItems),
    DIALOG(1017, 156, 78, "Colors", kSwatchItems),
    DIALOG(1029, 218, 68, "3D Text", kText3DItems),
    DIALOG(1031, 220, 172, "3D Text Depth", kTextDepthItems),
    DIALOG(1034, 168, 70, "Page Orientation", kPageOrientationItems),
    DIALOG(30001, 330, 218, "Save to Object Library", kSaveToLibraryItems),
    DIALOG(30002, 330, 124, "Save to Object Library", kSaveToLibraryExteriorItems),
    {MAKEINTRESOURCE(2001), kPrintProgressStyle, 0, 0, 0, 120, 30, "", "MS Sans Serif", 8, kPrintProgressItems, 1},
};

#undef DIALOG

ResourceTables MakeTables() {
    ResourceTables t;
    t.dialogs = kDialogs;
    t.dialogCount = sizeof kDialogs / sizeof kDialogs[0];
    // The pictures are drawn during this call. The returned array is static, so the pointer stays
    // good after the function returns.
    t.icons = DialogIcons(&t.iconCount);
    return t;
}

}  // namespace

// Gives out the table itself and not a copy, and works whether or not the templates have been
// registered.
const ResourceDialog* DialogTemplates(size_t* count) {
    *count = sizeof kDialogs / sizeof kDialogs[0];
    return kDialogs;
}

// The tables are static because their address is handed to the platform layer and must not end
// with this call. They are built on the first call, and the flag keeps later calls from
// registering them a second time.
void RegisterDialogTemplates() {
    static const ResourceTables tables = MakeTables();
    static bool registered = false;
    if (registered) return;
    registered = true;
    PlatformRegisterResources(&tables);
}

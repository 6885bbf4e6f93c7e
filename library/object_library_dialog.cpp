/*
 * Asks for the name, description and category of a library object and leaves the answers in three
 * globals. Opening the dialog resets both texts to placeholders; Save copies the fields back,
 * finds the checked category in the table and joins its folder to the working directory. The
 * globals count as an answer only when ShowSaveToObjectLibraryDialog returns 1: Cancel leaves the
 * placeholders in place, and a folder that is too long leaves the new texts beside the previous
 * folder.
 */
#include "library/object_library_dialog.h"

#include <cstdio>
#include <cstring>

#include "library/dialog_support.h"
#include "model/texture_names.h"

char gLibraryObjectName[kLibraryTextSize] = "";
char gLibraryObjectDescription[kLibraryTextSize] = "";
char gLibraryFolder[kFileBufferSize] = "";

// Ids run from 50 to 83 without a gap, one row per radio button. Each folder begins and ends with
// a backslash, so it can follow the working directory directly and a file name can follow it:
// C:\Work and row 50 give C:\Work\Objects\Bath\Fixtures\. A new row also needs
// kLibraryCategoryCount raised and a button with its id in the template.
const LibraryCategory kLibraryCategories[kLibraryCategoryCount] = {
    {50, "Bath Fixtures", "\\Objects\\Bath\\Fixtures\\"},
    {51, "Bath Furniture", "\\Objects\\Bath\\Furniture\\"},
    {52, "Bedroom Acces.", "\\Objects\\Bedroom\\Accessories\\"},
    {53, "Bedroom Beds", "\\Objects\\Bedroom\\Beds\\"},
    {54, "Bedroom Childrens", "\\Objects\\Bedroom\\Childrens\\"},
    {55, "Bedroom Dressers", "\\Objects\\Bedroom\\Dressers\\"},
    {56, "Dining Chairs", "\\Objects\\Dining\\Chairs\\"},
    {57, "Dining Cupboards", "\\Objects\\Dining\\Cupboards\\"},
    {58, "Dining Sets", "\\Objects\\Dining\\Sets\\"},
    {59, "Dining Tables", "\\Objects\\Dining\\Tables\\"},
    {60, "Exterior Acces.", "\\Objects\\Exterior\\Accessories\\"},
    {61, "Exterior Buildings", "\\Objects\\Exterior\\Buildings\\"},
    {62, "Exterior Furniture", "\\Objects\\Exterior\\Furniture\\"},
    {63, "Exterior Planters", "\\Objects\\Exterior\\Planters\\"},
    {64, "Exterior Playground", "\\Objects\\Exterior\\Playground\\"},
    {65, "Exterior Pools", "\\Objects\\Exterior\\Pools\\"},
    {66, "Fireplaces", "\\Objects\\Fireplaces\\"},
    {67, "Floor Rugs", "\\Objects\\FloorRugs\\"},
    {68, "Game Room", "\\Objects\\GameRoom\\"},
    {69, "Kitchen Appliances", "\\Objects\\Kitchen\\Appliances\\"},
    {70, "Kitchen Dark Cabinets", "\\Objects\\Kitchen\\DkCabinets\\"},
    {71, "Kitchen Light Cabinets", "\\Objects\\Kitchen\\LtCabinets\\"},
    {72, "Kitchen Furniture", "\\Objects\\Kitchen\\Furniture\\"},
    {73, "Library", "\\Objects\\Library\\"},
    {74, "Ceiling Lighting", "\\Objects\\Lighting\\Ceiling\\"},
    {75, "Floor Lighting", "\\Objects\\Lighting\\Floor\\"},
    {76, "Table Lighting", "\\Objects\\Lighting\\Table\\"},
    {77, "Living Room Acces.", "\\Objects\\Living\\Accessories\\"},
    {78, "Living Room Chairs", "\\Objects\\Living\\Chairs\\"},
    {79, "Living Room Sofas", "\\Objects\\Living\\Sofas\\"},
    {80, "Living Room Tables", "\\Objects\\Living\\Tables\\"},
    {81, "Office Accessories", "\\Objects\\Office\\Accessories\\"},
    {82, "Office Equipment", "\\Objects\\Office\\Equipment\\"},
    {83, "Office Furniture", "\\Objects\\Office\\Furniture\\"},
};

namespace {

// 84 has no row in the table, so checking it makes CheckedFolder fall through to the root.
enum { kNameEdit = 201, kDescriptionEdit = 202, kFirstCategory = 50, kDefaultDirectory = 84 };
constexpr char kLibraryRoot[] = "\\Objects\\";
constexpr char kFolderTooLong[] = "The object library folder's path is too long. The design was not saved.";

// The folder of the first checked category, else the library root ("Default
// Directory" or nothing checked).
const char* CheckedFolder(HWND dialog) {
    for (const LibraryCategory& category : kLibraryCategories)
        if (IsDlgButtonChecked(dialog, category.id) == BST_CHECKED) return category.folder;
    return kLibraryRoot;
}

// gLibraryFolder := working directory + folder; false, with it unchanged,
// when that does not fit.
bool SetLibraryFolder(const char* folder) {
    // Built in a local buffer of the same size, so that a path that does not fit never reaches the
    // global.
    char path[sizeof gLibraryFolder];
    const int length = std::snprintf(path, sizeof path, "%s%s", gWorkingDir ? gWorkingDir : "", folder);
    // snprintf returns the full length without the NUL even when it cuts the text, so a length
    // equal to the buffer size is already one too many.
    if (length < 0 || size_t(length) >= sizeof path) return false;
    // The extra byte copies the NUL.
    std::memcpy(gLibraryFolder, path, size_t(length) + 1);
    return true;
}

}  // namespace

INT_PTR CALLBACK SaveToObjectLibraryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        // Set at each opening, so texts from an earlier save do not come back.
        std::snprintf(gLibraryObjectName, sizeof gLibraryObjectName, "%s", "Object Name");
        std::snprintf(gLibraryObjectDescription, sizeof gLibraryObjectDescription, "%s", "Object Description");
        // EM_LIMITTEXT counts characters without the NUL, hence 127 for a buffer of 128;
        // GetDlgItemText below counts the NUL and takes the full size.
        SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, kLibraryTextSize - 1, 0);
        SendDlgItemMessage(dialog, kDescriptionEdit, EM_LIMITTEXT, kLibraryTextSize - 1, 0);
        SetDlgItemText(dialog, kNameEdit, gLibraryObjectName);
        SetDlgItemText(dialog, kDescriptionEdit, gLibraryObjectDescription);
        CheckDlgButton(dialog, kFirstCategory, BST_CHECKED);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            GetDlgItemText(dialog, kNameEdit, gLibraryObjectName, int(sizeof gLibraryObjectName));
            GetDlgItemText(dialog, kDescriptionEdit, gLibraryObjectDescription,
                           int(sizeof gLibraryObjectDescription));
            // The texts are already stored here. A path that does not fit closes the dialog with
            // 0, as Cancel does, instead of leaving it open for another choice.
            if (!SetLibraryFolder(CheckedFolder(dialog))) {
                ShowInvalidValue(kFolderTooLong);
                EndDialog(dialog, 0);
                return TRUE;
            }
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        // Clicks on the category radios end here. Nothing tracks them, since Save reads the state
        // from the buttons themselves.
        default: return FALSE;
    }
}

int ShowSaveToObjectLibraryDialog(DesignSettings* settings) {
    // Reduces whatever nonzero result the dialog gives to 1.
    return RunSettingsDialog(30001, SaveToObjectLibraryDlgProc, settings) ? 1 : 0;
}

/*
 * Printing happens entirely while the window is being created: WM_CREATE runs the dialog, loads
 * and prints the image, frees the globals and posts the quit message before CreateWindow returns.
 * The message loop in PrintManagerMain therefore has little to do beyond picking up that quit. The
 * dialog record, document record, image handle and bits offset are shared globals, filled in that
 * order before the pages are sent. Failure travels back as a pointer to the text to show, with
 * null meaning success.
 */
#include "printmgr/print_manager.h"

#include "library/bmp_loader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

const char kPrintManagerTitle[] = "3D Print Manager";
const char kPrintFileError[] = "PRINT3D.BMP is missing or damaged. Nothing was printed.";
const char kPrintJobError[] = "The printer could not print PRINT3D.BMP. Nothing was printed.";

namespace {

constexpr int kDocInfoSize32 = 20;
constexpr SIZE_T kInitialImageBytes = 1064;  // a 40-byte header and 256 colours
const char kImageFileName[] = "\\PRINT3D.BMP";
const char kJobName[] = "3D View";

PRINTDLG gPrintDialog;
DOCINFO gDocInfo;
HGLOBAL gImageMemory = nullptr;
DWORD gImageBitsOffset = 0;
HINSTANCE gPrintInstance = nullptr;

// The current directory without one trailing backslash, and the file name.
std::string ImagePath() {
    // With a zero size the call returns the length needed, terminator included, or 0 on failure.
    // On failure the folder is empty and the path becomes "\PRINT3D.BMP", the root of the current
    // drive.
    DWORD length = GetCurrentDirectory(0, nullptr);
    std::vector<char> folder(length + 1, '\0');
    if (length == 0 || GetCurrentDirectory(DWORD(folder.size()), folder.data()) == 0) folder.assign(1, '\0');
    std::string path = folder.data();
    // The file name brings its own backslash, so "C:\" must lose its one to give "C:\PRINT3D.BMP".
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path + kImageFileName;
}

// Every copy as one page of one job; false when the job failed and was abandoned.
bool PrintCopies(HDC dc, const BYTE* image, const PrintPlacement& at, int imageWidth, int imageHeight) {
    if (StartDoc(dc, &gDocInfo) <= 0) return false;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(image);
    for (WORD copy = 0; copy < gPrintDialog.nCopies; ++copy) {
        // The chain stops at the first call that fails, and AbortDoc then drops the whole job,
        // including copies already sent. StretchDIBits returns the scan lines it set, so 0 counts
        // as failure.
        if (StartPage(dc) <= 0 ||
            StretchDIBits(dc, at.x, at.y, at.width, at.height, 0, 0, imageWidth, imageHeight,
                          image + gImageBitsOffset, info, DIB_RGB_COLORS, SRCCOPY) <= 0 ||
            EndPage(dc) <= 0) {
            AbortDoc(dc);
            return false;
        }
    }
    return EndDoc(dc) > 0;
}

// Loads the file and prints it; the text of the box to show, or null.
const char* PrintImageFile(HDC dc) {
    // The block stays in the global on every return path; EndPrintManager frees it, so the early
    // returns need no cleanup.
    gImageMemory = GlobalAlloc(GMEM_MOVEABLE, kInitialImageBytes);
    if (!gImageMemory) return kPrintJobError;
    const std::string path = ImagePath();
    if (!LoadDibFile(nullptr, path.c_str(), &gImageMemory, &gImageBitsOffset)) return kPrintFileError;
    const BYTE* image = static_cast<const BYTE*>(GlobalLock(gImageMemory));
    if (!image) return kPrintJobError;
    BITMAPINFOHEADER header;
    std::memcpy(&header, image, sizeof header);
    const int pageWidth = GetDeviceCaps(dc, HORZRES);
    const int pageHeight = GetDeviceCaps(dc, VERTRES);
    // A negative biHeight marks a top-down bitmap. Negating in 64 bits turns -2147483648 into
    // 2147483648, which the range check below rejects.
    const int64_t rows = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    const char* failure = nullptr;
    if (header.biWidth <= 0 || rows <= 0 || rows > INT32_MAX) {
        failure = kPrintFileError;
    } else {
        const int imageWidth = int(header.biWidth), imageHeight = int(rows);
        PrintPlacement at = FitImageToPage(pageWidth, pageHeight, imageWidth, imageHeight);
        // A very flat image can round to nothing: 10000 x 1 on a 1000 x 1000 page gives height
        // int(0.1) = 0, reported as a job error.
        if (at.width <= 0 || at.height <= 0 || !PrintCopies(dc, image, at, imageWidth, imageHeight))
            failure = kPrintJobError;
    }
    GlobalUnlock(gImageMemory);
    return failure;
}

void PrintOnChosenPrinter() {
    std::memset(&gPrintDialog, 0, sizeof gPrintDialog);
    gPrintDialog.lStructSize = PRINTDLG_SIZE32;
    gPrintDialog.Flags = PD_RETURNDC | PD_COLLATE | PD_NOSELECTION;
    gPrintDialog.nFromPage = gPrintDialog.nToPage = 1;
    gPrintDialog.nMinPage = gPrintDialog.nMaxPage = 1;
    gPrintDialog.nCopies = 1;
    std::memset(&gDocInfo, 0, sizeof gDocInfo);
    gDocInfo.cbSize = kDocInfoSize32;
    gDocInfo.lpszDocName = kJobName;
    PrintDlg(&gPrintDialog);
    // The record was zeroed, so a null hDC is what tells that no printer was chosen.
    HDC dc = gPrintDialog.hDC;
    if (!dc) return;  // cancelled
    const char* failure = PrintImageFile(dc);
    DeleteDC(dc);
    gPrintDialog.hDC = nullptr;
    if (failure) MessageBox(nullptr, failure, kPrintManagerTitle, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

// Runs after WM_CREATE and again on WM_DESTROY; clearing the handles keeps the second run from
// freeing them twice.
void EndPrintManager() {
    if (gImageMemory) GlobalFree(gImageMemory);
    gImageMemory = nullptr;
    if (gPrintDialog.hDevMode) GlobalFree(gPrintDialog.hDevMode);
    if (gPrintDialog.hDevNames) GlobalFree(gPrintDialog.hDevNames);
    gPrintDialog.hDevMode = gPrintDialog.hDevNames = nullptr;
    PostQuitMessage(0);
}

}  // namespace

PrintPlacement FitImageToPage(int pageWidth, int pageHeight, int imageWidth, int imageHeight) {
    PrintPlacement at;
    if (pageWidth <= 0 || pageHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return at;
    // Compares proportions by cross-multiplying, in 64 bits so the products cannot overflow. Page
    // 2000 x 3000 with image 400 x 300: 600000 < 1200000, so width is 2000, height 1500, x 0 and y
    // 750.
    if (int64_t(pageWidth) * imageHeight < int64_t(pageHeight) * imageWidth) {
        at.width = pageWidth;
        at.height = int(double(pageWidth) / imageWidth * imageHeight);
    } else {
        at.height = pageHeight;
        at.width = int(double(pageHeight) / imageHeight * imageWidth);
    }
    at.x = (pageWidth - at.width) / 2;
    at.y = (pageHeight - at.height) / 2;
    return at;
}

LRESULT CALLBACK PrintManagerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        PrintOnChosenPrinter();
        EndPrintManager();
        return 0;
    case WM_DESTROY:
        EndPrintManager();
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

int PrintManagerMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASS windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = PrintManagerWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "papyrel";
    RegisterClass(&windowClass);
    gPrintInstance = instance;
    CreateWindow("papyrel", "", WS_OVERLAPPEDWINDOW, 20, 20, 220, 220, nullptr, nullptr, instance, nullptr);
    MSG msg = {};
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Carries the value given to PostQuitMessage, so the exit code is 0 whether printing
    // succeeded, failed or was cancelled.
    return int(msg.wParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return PrintManagerMain(instance, previous, commandLine, showCommand);
}

// Window classes: registration, lookup and class longs.
#include "platform/user/wm_private.h"
#include "platform/internal/controls.h"
#include "platform/internal/kernel.h"

#include <memory>

namespace {

// Keeps the registered window classes, finds them by name or atom, and reads and writes the class
// and window values addressed by index. This list owns the class objects while windows hold plain
// pointers to them, so unregistering moves an object to the retired list instead of freeing it.
// The layer's own classes are registered on the first outside lookup or registration, which means
// their names are taken before a caller can claim them. Class longs and window longs share one
// index check, Slot.
std::vector<std::unique_ptr<PlatformWindowClass>> gClasses;
// Unregistered classes: destroyed windows may still point at them.
std::vector<std::unique_ptr<PlatformWindowClass>> gRetiredClasses;
// Advances only when a registration succeeds: the first class gets 0xC000, the second 0xC001.
// Unregistering does not give an atom back.
ATOM gNextAtom = 0xC000;
// True only while PlatformRegisterControlClasses runs. RegisterClass copies it into layerClass,
// and UnregisterClass refuses classes marked that way.
bool gLayerClassesRegistering = false;
bool gLayerClassesRegistered = false;

// The done flag is set before the registration call, so a nested RegisterClass or
// PlatformFindClass returns here at once instead of starting over.
void EnsureLayerClasses() {
    if (gLayerClassesRegistered) return;
    gLayerClassesRegistered = true;
    gLayerClassesRegistering = true;
    PlatformRegisterControlClasses();
    gLayerClassesRegistering = false;
}

// A name may be an atom packed into the pointer, which is compared as a number and not
// dereferenced. This lookup does not trigger the layer registration, so RegisterClass can use it
// while that is still running.
PlatformWindowClass* FindClassRaw(const char* name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        ATOM atom = ATOM(reinterpret_cast<uintptr_t>(name));
        for (auto& c : gClasses)
            if (c->atom == atom) return c.get();
        return nullptr;
    }
    for (auto& c : gClasses)
        if (PlatformNamesEqual(c->name.c_str(), name)) return c.get();
    return nullptr;
}

// Class and window extra bytes are counted in 4-byte longs of the original
// layout; each long is a pointer-sized slot here.
size_t SlotCount(int bytes) { return bytes > 0 ? size_t(bytes + 3) / 4 : 0; }

// The slot of a non-negative long index, null (with the documented error) when out of range.
LONG_PTR* Slot(std::vector<LONG_PTR>& extra, int index) {
    // Index 8 is the third slot (8 / 4 = 2) and needs at least 9 extra bytes; index 6 is refused
    // because it is not a multiple of 4. Negative codes that a caller's switch does not handle
    // also end in the error below.
    if (index >= 0 && index % 4 == 0 && size_t(index / 4) < extra.size()) return &extra[size_t(index / 4)];
    SetLastError(1413);  // ERROR_INVALID_INDEX
    return nullptr;
}

}  // namespace

PlatformWindowClass* PlatformFindClass(const char* name) {
    EnsureLayerClasses();
    return FindClassRaw(name);
}

ATOM WINAPI RegisterClass(const WNDCLASS* wc) {
    if (!gLayerClassesRegistering) EnsureLayerClasses();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The upper limits allow at most 10 class slots (40 / 4) and 64 window slots (256 / 4).
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40 || wc->cbWndExtra > 256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An atom cannot name a new class, because the name is stored as text. Retired classes are not
    // searched, so a name can be registered again after UnregisterClass.
    if (IS_INTRESOURCE(wc->lpszClassName) || FindClassRaw(wc->lpszClassName)) {
        SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    auto c = std::make_unique<PlatformWindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // The menu is kept either as a number or as text, and a menuId of 0 means that no number was
    // given.
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c->menuId = WORD(reinterpret_cast<uintptr_t>(wc->lpszMenuName));
        else
            c->menuName = wc->lpszMenuName;
    }
    c->cbClsExtra = wc->cbClsExtra;
    c->cbWndExtra = wc->cbWndExtra;
    c->extra.assign(SlotCount(wc->cbClsExtra), 0);
    c->atom = gNextAtom++;
    c->layerClass = gLayerClassesRegistering;
    // Read before the move below, which leaves c empty.
    ATOM atom = c->atom;
    gClasses.push_back(std::move(c));
    return atom;
}

// A layer class is reported as not existing, just like an unknown name. The instance argument
// plays no part in the search.
BOOL WINAPI UnregisterClass(LPCSTR name, HINSTANCE) {
    PlatformWindowClass* c = FindClassRaw(name);
    if (!c || c->layerClass) {
        SetLastError(1411);  // ERROR_CLASS_DOES_NOT_EXIST
        return FALSE;
    }
    // A class with live windows stays registered.
    for (HWND top : PlatformTopLevelWindows()) {
        // The callback returns FALSE at the first child of this class, and a zero result from
        // EnumChildWindows is read as such a match.
        bool used = top->cls == c ||
                    !EnumChildWindows(
                        top,
                        [](HWND h, LPARAM p) -> BOOL { return h->cls != reinterpret_cast<PlatformWindowClass*>(p); },
                        LPARAM(c));
        if (used) {
            SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
            return FALSE;
        }
    }
    for (size_t i = 0; i < gClasses.size(); ++i) {
        if (gClasses[i].get() == c) {
            // Moving the unique_ptr leaves the object at the same address, so pointers held
            // elsewhere stay valid. The emptied entry is then erased, and the loop must stop
            // because the list has shifted.
            gRetiredClasses.push_back(std::move(gClasses[i]));
            gClasses.erase(gClasses.begin() + long(i));
            break;
        }
    }
    return TRUE;
}

// The returned strings point into the class object, so the caller must not free them.
BOOL WINAPI GetClassInfo(HINSTANCE, LPCSTR name, LPWNDCLASS wc) {
    PlatformWindowClass* c = PlatformFindClass(name);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->cbClsExtra;
    wc->cbWndExtra = c->cbWndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menuId ? MAKEINTRESOURCE(c->menuId) : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int max) {
    hwnd = WmValid(hwnd);
    if (!hwnd || !buffer || max <= 0) return 0;
    // string::copy writes no terminator, so one byte is held back for it: "STATIC" with max 4
    // gives "STA" and returns 3.
    size_t n = hwnd->cls->name.copy(buffer, size_t(max - 1));
    buffer[n] = '\0';
    return int(n);
}

// A result of 0 may be a stored value or a failure; for a bad index, Slot also sets the last
// error.
LONG_PTR WINAPI GetClassLong(HWND hwnd, int index) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return 0;
    PlatformWindowClass* c = hwnd->cls;
    switch (index) {
    case GCL_HBRBACKGROUND: return LONG_PTR(c->background);
    case GCL_HCURSOR: return LONG_PTR(c->cursor);
    case GCL_HICON: return LONG_PTR(c->icon);
    case GCL_WNDPROC: return LONG_PTR(c->proc);
    case GCL_STYLE: return LONG_PTR(c->style);
    case GCL_CBWNDEXTRA: return c->cbWndExtra;
    case GCL_CBCLSEXTRA: return c->cbClsExtra;
    case GCL_MENUNAME: return LONG_PTR(c->menuId ? MAKEINTRESOURCE(c->menuId) : c->menuName.c_str());
    default: {
        LONG_PTR* slot = Slot(c->extra, index);
        return slot ? *slot : 0;
    }
    }
}

// The change is made on the class object and is therefore seen through every window that points to
// it. A window's own proc is a separate field that GCL_WNDPROC does not touch here.
LONG_PTR WINAPI SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return 0;
    PlatformWindowClass* c = hwnd->cls;
    LONG_PTR old = GetClassLong(hwnd, index);
    switch (index) {
    case GCL_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCL_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCL_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = UINT(value); break;
    // The extra-byte counts and the menu name have no case above, so their negative indexes are
    // rejected here and cannot be changed.
    default: {
        LONG_PTR* slot = Slot(c->extra, index);
        if (!slot) return 0;
        *slot = value;
        break;
    }
    }
    return old;
}

LONG_PTR WINAPI GetWindowLong(HWND hwnd, int index) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return 0;
    switch (index) {
    // The cast to LONG makes the value signed, so a style with the top bit set, such as WS_POPUP,
    // reads back negative.
    case GWL_STYLE: return LONG_PTR(LONG(hwnd->style));
    case GWL_EXSTYLE: return LONG_PTR(hwnd->exStyle);
    case GWL_WNDPROC: return LONG_PTR(hwnd->proc);
    case GWL_ID: return LONG_PTR(hwnd->id);
    case GWL_USERDATA: return hwnd->userData;
    case GWL_HINSTANCE: return LONG_PTR(hwnd->instance);
    case GWL_HWNDPARENT: return LONG_PTR(hwnd->parent ? hwnd->parent : hwnd->owner);
    default: {
        LONG_PTR* slot = Slot(hwnd->extra, index);
        return slot ? *slot : 0;
    }
    }
}

// Only the stored value changes; this function itself sends no message and repaints nothing. The
// old value is read first because the switch overwrites it.
LONG_PTR WINAPI SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE: hwnd->style = DWORD(value); break;
    case GWL_EXSTYLE: hwnd->exStyle = DWORD(value); break;
    case GWL_WNDPROC: hwnd->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_ID: hwnd->id = UINT_PTR(value); break;
    case GWL_USERDATA: hwnd->userData = value; break;
    case GWL_HINSTANCE: hwnd->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT:
        // A child keeps its parent and the value is ignored. For other windows the owner becomes
        // the top-level window of the given handle, so a later read may return a different handle
        // from the one passed.
        if (!hwnd->parent) hwnd->owner = PlatformTopLevelOf(WmValid(reinterpret_cast<HWND>(value)));
        break;
    default: {
        LONG_PTR* slot = Slot(hwnd->extra, index);
        if (!slot) return 0;
        *slot = value;
        break;
    }
    }
    return old;
}

// The extra slots a window of the class gets.
size_t WmWindowExtraSlots(const PlatformWindowClass* c) { return SlotCount(c->cbWndExtra); }

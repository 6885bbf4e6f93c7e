// Type data of copied text frames and pictures: each copy owns its window,
// font and metafile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixture.h"
#include "model/object_copy.h"
#include "platform/win32.h"

namespace {

// Reads a window's text through a zero-filled buffer, so a window without text gives an empty
// string. Text beyond 255 characters would be cut off.
std::string TextOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

class TypeData : public ShapesTest {};

// Copies a text frame once for each alignment and compares the new edit window with its source in
// text, style, place and font. The font is created once and shared by the three source windows, so
// a copy that took over or deleted the source's handle would show up in a later round or in the
// final check.
TEST_F(TypeData, TextFrameCopyHasItsOwnWindowAndFont) {
    LOGFONT logFont = {};
    logFont.lfHeight = -200;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&logFont);
    ASSERT_NE(font, nullptr);
    // The expected style is the base 0x56001044 with the alignment value or-ed in; for alignment 2
    // that is 0x56001046.
    struct Case {
        DWORD alignment;
        DWORD style;
    } cases[] = {{0x0, 0x56001044}, {0x1, 0x56001045}, {0x2, 0x56001046}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND source = CreateWindow("EDIT", nullptr, 0x56001044 | c.alignment, 0, 0, 80, 40,
                                   gActiveDesignView, nullptr, nullptr, nullptr);
        ASSERT_NE(source, nullptr);
        SetWindowText(source, "Two\r\nlines");
        SendMessage(source, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ObjectRecord* frame = MakeObject(ObjTextFrame, 1, {{20, 10, 0}, {120, 10, 0},
                                                           {120, 60, 0}, {20, 60, 0}});
        // The order is top, left, bottom, right. The fractions show that the window is placed by
        // rounding to nearest: left 19.6 becomes 20, where truncation would give 19, and top 10.4
        // becomes 10. The size follows as 120 - 20 = 100 by 60 - 10 = 50.
        frame->bounds2D[0] = 10.4f;
        frame->bounds2D[1] = 19.6f;
        frame->bounds2D[2] = 60;
        frame->bounds2D[3] = 120;
        frame->typeData = source;
        const float offset[2] = {0, 0};
        ObjectRecord* copy = CopyObject(frame, nullptr, nullptr, offset, 1, CopyCodeDuplicate);
        ASSERT_NE(copy, nullptr);
        HWND edit = static_cast<HWND>(copy->typeData);
        ASSERT_NE(edit, nullptr);
        EXPECT_NE(edit, source);
        EXPECT_EQ(TextOf(edit), "Two\r\nlines");
        // The copy is expected to be disabled, which sets WS_DISABLED in its style. The bit is
        // masked out here and checked on its own in the next expectation.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE)) & ~DWORD(WS_DISABLED), c.style);
        EXPECT_FALSE(IsWindowEnabled(edit));
        EXPECT_EQ(GetParent(edit), gActiveDesignView);
        RECT r;
        GetWindowRect(edit, &r);
        // GetWindowRect answers in screen coordinates, while the frame's bounds are relative to
        // the design view. Subtracting the view's client origin in screen coordinates makes the
        // two comparable.
        POINT origin = {0, 0};
        ClientToScreen(gActiveDesignView, &origin);
        EXPECT_EQ(r.left - origin.x, 20);
        EXPECT_EQ(r.top - origin.y, 10);
        EXPECT_EQ(r.right - r.left, 100);
        EXPECT_EQ(r.bottom - r.top, 50);

        // Same font, but its own handle: deleting either leaves the other.
        auto copiedFont = reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0));
        ASSERT_NE(copiedFont, nullptr);
        EXPECT_NE(copiedFont, font);
        LOGFONT copied = {};
        ASSERT_EQ(GetObject(copiedFont, sizeof copied, &copied), int(sizeof copied));
        EXPECT_EQ(copied.lfHeight, -200);
        EXPECT_STREQ(copied.lfFaceName, "Arial");
        DeleteObject(copiedFont);

        // Both records let go of their windows before these are destroyed, so no object is left
        // holding a dead handle.
        copy->typeData = frame->typeData = nullptr;
        DestroyWindow(edit);
        DestroyWindow(source);
    }
    // GetObject still fills a whole LOGFONT, which shows that the source font outlived the
    // deletion of all three copied fonts.
    LOGFONT still = {};
    EXPECT_EQ(GetObject(font, sizeof still, &still), int(sizeof still));
    DeleteObject(font);
}

TEST_F(TypeData, EmptyTextFrameWithoutFontCopiesToAnEmptyWindow) {
    HWND source = CreateWindow("EDIT", nullptr, 0x56001044, 0, 0, 80, 40, gActiveDesignView,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(source, nullptr);
    ObjectRecord* frame = MakeObject(ObjTextFrame, 1, {{0, 0, 0}, {10, 0, 0}});
    frame->typeData = source;
    const float offset[2] = {0, 0};
    ObjectRecord* copy = CopyObject(frame, nullptr, nullptr, offset, 1, CopyCodeDuplicate);
    ASSERT_NE(copy, nullptr);
    HWND edit = static_cast<HWND>(copy->typeData);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit), "");
    // WM_GETFONT answers null while a window uses the system font, so the copy was not given a
    // font that its source did not have.
    EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), 0);
    copy->typeData = frame->typeData = nullptr;
    DestroyWindow(edit);
    DestroyWindow(source);
}

// Copies a picture frame with a metafile and then one without. The records come from calloc and
// the copies are released with std::free, so CopyObject has to allocate picture records with the
// matching allocator.
TEST_F(TypeData, PictureCopyOwnsItsRecordAndMetafile) {
    // A null name records the metafile in memory. CloseMetaFile ends the recording and returns the
    // handle to use from then on; the recording context is no longer valid.
    HDC recorder = CreateMetaFile(nullptr);
    ASSERT_NE(recorder, nullptr);
    MoveToEx(recorder, 0, 0, nullptr);
    LineTo(recorder, 40, 30);
    HMETAFILE metafile = CloseMetaFile(recorder);
    ASSERT_NE(metafile, nullptr);

    auto* picture = static_cast<PictureObjectRecord*>(std::calloc(1, sizeof(PictureObjectRecord)));
    ASSERT_NE(picture, nullptr);
    picture->kind = 4;
    picture->frame[2] = 77;
    picture->flags = 9;
    picture->metafile = metafile;
    ObjectRecord* frame = MakeObject(ObjPicture, 1, {{0, 0, 0}, {5, 5, 0}});
    frame->typeData = picture;
    const float offset[2] = {0, 0};
    ObjectRecord* copy = CopyObject(frame, nullptr, nullptr, offset, 1, CopyCodeDuplicate);
    ASSERT_NE(copy, nullptr);
    auto* copied = static_cast<PictureObjectRecord*>(copy->typeData);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, picture);
    EXPECT_EQ(copied->kind, 4);
    EXPECT_EQ(copied->frame[2], 77);
    EXPECT_EQ(copied->flags, 9);
    ASSERT_NE(copied->metafile, nullptr);
    EXPECT_NE(copied->metafile, metafile);
    // With a null buffer GetMetaFileBitsEx returns the number of bytes needed, so equal sizes
    // stand in for comparing the contents. The size is kept because the source is deleted before
    // the second comparison.
    UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    EXPECT_GT(size, 0u);
    EXPECT_EQ(GetMetaFileBitsEx(copied->metafile, 0, nullptr), size);
    // If the copy shared the source's handle, this deletion would make the next size query return
    // 0.
    DeleteMetaFile(metafile);
    EXPECT_EQ(GetMetaFileBitsEx(copied->metafile, 0, nullptr), size);  // still its own

    // The metafile goes first, since its handle is stored in the record that is freed next.
    DeleteMetaFile(copied->metafile);
    std::free(copied);
    std::free(picture);
    copy->typeData = frame->typeData = nullptr;

    // A picture without a metafile copies without one.
    auto* bare = static_cast<PictureObjectRecord*>(std::calloc(1, sizeof(PictureObjectRecord)));
    ASSERT_NE(bare, nullptr);
    // The same frame is used again. Its typeData was cleared after the first picture was freed,
    // and calloc leaves the new record's metafile null.
    frame->typeData = bare;
    ObjectRecord* second = CopyObject(frame, nullptr, nullptr, offset, 1, CopyCodeDuplicate);
    ASSERT_NE(second, nullptr);
    auto* secondData = static_cast<PictureObjectRecord*>(second->typeData);
    ASSERT_NE(secondData, nullptr);
    EXPECT_EQ(secondData->metafile, nullptr);
    std::free(secondData);
    std::free(bare);
    second->typeData = frame->typeData = nullptr;
}

}  // namespace

// The parts of the model that touch windows: selection repaints, text-frame
// alignment and the release of type data.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixture.h"
#include "model/common_properties.h"
#include "model/selection.h"

namespace {

// Set to zero in SetUp and raised by the window procedure, so a test reads how often a window of
// this class was activated.
int gActivations = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The low word of wParam carries the activation state; the high word tells whether the window
    // is minimised and must be masked off.
    if (msg == WM_ACTIVATE && LOWORD(wParam) == WA_ACTIVE) ++gActivations;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ModelWindows : public DocumentTest {
protected:
    HWND view = nullptr;

    void SetUp() override {
        DocumentTest::SetUp();
        WNDCLASS wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "RecordsTestView";
        // The class outlives a test, so from the second test on this call fails and the first
        // registration stays in use.
        RegisterClass(&wc);
        view = Make(WS_POPUP | WS_VISIBLE);
        ASSERT_NE(view, nullptr);
        gActiveDesignView = view;
        gCurrentTool = 200;
        // Comes after the window is made, because showing a popup can itself activate it and be
        // counted.
        gActivations = 0;
    }

    static HWND Make(DWORD style) {
        return CreateWindow("RecordsTestView", "", style, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
    }

    // True while a repaint is pending. FALSE leaves the background alone, and asking does not
    // clear the pending area.
    bool ViewInvalid() {
        RECT r;
        return GetUpdateRect(view, &r, FALSE) != 0;
    }
};

TEST_F(ModelWindows, SelectionChangesWithRedrawRepaintTheView) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* o = AddObject(layer, ObjRectangle, 4);
    // The steps build on each other: each begins with the selection left by the one before, so
    // their order cannot change.
    const struct {
        uint8_t mode;
        uint8_t redraw;
        bool repaint;
    } steps[] = {
        {SelSelect, 0, false},    // changed, but no redraw asked
        {SelSelect, 1, false},    // already selected: no change
        {SelLock, 1, true},
        {SelDeselect, 1, true},
        {SelDeselect, 1, false},
        {SelToggle, 1, true},
    };
    for (const auto& step : steps) {
        // Clears the pending area, so that an invalid view afterwards comes from this step alone.
        ValidateRect(view, nullptr);
        SetObjectSelection(o, step.mode, step.redraw);
        EXPECT_EQ(ViewInvalid(), step.repaint) << "mode " << int(step.mode);
    }
    gPointSelectionMode = 1;
    ValidateRect(view, nullptr);
    SelectObjectPoint(PointAt(o, 0), o, SelDeselect, 1);
    EXPECT_TRUE(ViewInvalid());
    EXPECT_EQ(PointAt(o, 0)->selected, 0);
}

TEST_F(ModelWindows, TextFramesMergeTheAlignmentOfTheirEditStyle) {
    CommonPropertiesRecord record;
    const struct {
        DWORD style;
        uint16_t alignment;
    } cases[] = {{0x0, 41}, {0x1, 42}, {0x2, 40}, {0x3, 42}};
    // The low bits of the style are those of an edit control: 1 is centred and 2 is right. Style 3
    // gives 42 like style 1, so the centre bit wins over the right bit.
    for (const auto& c : cases) {
        InitCommonProperties(document.settings, &record);
        ObjectRecord* frame = MakeObject(ObjTextFrame, 4);
        frame->typeData = Make(WS_POPUP | c.style);
        MergeObjectProperties(document.settings, &record, frame);
        EXPECT_EQ(record.alignment, c.alignment) << c.style;
        EXPECT_EQ(record.sameAlignment, 1);
        // Also destroys the window held in typeData, so the test does not do it.
        FreeObject(frame);
    }
    InitCommonProperties(document.settings, &record);
    ObjectRecord* left = MakeObject(ObjTextFrame, 4);
    left->typeData = Make(WS_POPUP);
    ObjectRecord* right = MakeObject(ObjTextFrame, 4);
    right->typeData = Make(WS_POPUP | 0x2);
    MergeObjectProperties(document.settings, &record, left);
    // The first frame sets 41. The second would give 40, which clears the sameAlignment flag but
    // leaves the first value in place.
    MergeObjectProperties(document.settings, &record, right);
    EXPECT_EQ(record.sameAlignment, 0);
    EXPECT_EQ(record.alignment, 41);
    FreeObject(left);
    FreeObject(right);
}

TEST_F(ModelWindows, FreeingATextFrameDestroysItsWindowAndReactivatesTheView) {
    ObjectRecord* frame = MakeObject(ObjTextFrame, 4);
    // Created hidden, so making it causes no activation and the single one counted below comes
    // from FreeObject.
    HWND edit = Make(WS_POPUP);
    frame->typeData = edit;
    FreeObject(frame);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(gActivations, 1);
}

}  // namespace

namespace {

TEST_F(ModelWindows, FreeingAPictureDeletesItsMetafile) {
    HDC recorder = CreateMetaFile(nullptr);
    ASSERT_NE(recorder, nullptr);
    HMETAFILE metafile = CloseMetaFile(recorder);
    ASSERT_NE(metafile, nullptr);
    // With no buffer the call returns the size needed, and 0 for an invalid handle, so it serves
    // to test whether the metafile exists before and after the release.
    ASSERT_NE(GetMetaFileBitsEx(metafile, 0, nullptr), 0u);
    ObjectRecord* picture = MakeObject(ObjPicture, 4);
    auto* data = static_cast<PictureObjectRecord*>(std::calloc(1, sizeof(PictureObjectRecord)));
    data->metafile = metafile;
    picture->typeData = data;
    FreeObject(picture);
    EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), 0u);
}

}  // namespace

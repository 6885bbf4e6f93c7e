// Texture sizes and repeats from the ".ZTI" descriptions, the colour and
// texture drops on a picked face, and the texture-number dialog.
#include <gtest/gtest.h>

#include "model/globals.h"
#include "model/units.h"
#include "render3d/bmp_bytes.h"
#include "render3d/face_fixture.h"
#include "render3d/textures.h"
#include "resources/editor_resources.h"
#include "support/send_input.h"

namespace {

// Exercises texture sizes and repeats against description files written to a scratch folder, then
// drops colours and textures on a hand-built face list. The drop tests share one two-point object:
// a drop names a point in the view, the face there leads to its owner, and the results are read
// back from the object and its points. A drop with Ctrl runs the number dialog inside the call, so
// its keys must be queued before the drop is made.
class TextureTest : public FaceTest {
protected:
    ScratchWorkingDir dir_;
};

TEST_F(TextureTest, SizesAndRepeatsFromTheDescriptionFile) {
    // 850.. are BRICK1..; 852 (BRICK3) has no description.
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK1.ZTI", "[Size]\r\nWidth=-1\r\nHeight=-1\r\n"));
    // Another section stands before [Size] here, so the size must be found by its section and not
    // by its place in the file.
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK2.ZTI", "[Description]\r\nName=Red\r\n[Size]\r\nWidth=0\r\nHeight=50\r\n"));
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK4.ZTI", "[Size]\r\nWidth=24\r\nHeight=36\r\n"));
    // Extents are in model units, so the display sizes go through the same conversion; dividing
    // extent by size then gives whole repeats.
    const float w24 = DisplayToModel(24, settings_, 0), h36 = DisplayToModel(36, settings_, 0);
    const float m100 = DisplayToModel(100, settings_, 0), m50 = DisplayToModel(50, settings_, 0);
    // A size of -1 gives a repeat of 1 and a size of 0 also gives 1, whatever the extent. A real
    // size gives extent over size with V negated: without a file the size is 100, so 2 * m100 by
    // m100 yields 2 and -1.
    struct Case {
        const char* what;
        int32_t n;
        int32_t width, height;
        float extentU, extentV, repeatU, repeatV;
    } cases[] = {
        {"both -1", 850, -1, -1, 500, 500, 1.0f, 1.0f},
        {"width 0", 851, 0, 50, 500, m50, 1.0f, -1.0f},
        {"missing file", 852, 100, 100, 2 * m100, m100, 2.0f, -1.0f},
        {"extent of the real size", 853, 24, 36, w24, h36, 1.0f, -1.0f},
        {"number of no texture", 3, 100, 100, m100, m100, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        // Starting values that no row expects, so an output left unwritten fails the comparison.
        int32_t width = 7, height = 7;
        ReadTextureSize(c.n, &width, &height);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        float ru = 9, rv = 9;
        GetTextureRepeat(c.n, c.extentU, c.extentV, &ru, &rv);
        EXPECT_FLOAT_EQ(ru, c.repeatU) << c.what;
        EXPECT_FLOAT_EQ(rv, c.repeatV) << c.what;
    }
    // Out of range: outputs untouched.
    for (int32_t n : {0, 14000, -5}) {
        // The same markers serve the opposite check here: 7 + 7 and 9 + 9 must still add up to 14
        // and 18.
        int32_t width = 7, height = 7;
        float ru = 9, rv = 9;
        ReadTextureSize(n, &width, &height);
        GetTextureRepeat(n, 1, 1, &ru, &rv);
        EXPECT_EQ(width + height, 14) << n;
        EXPECT_EQ(ru + rv, 18.0f) << n;
    }
}

// Reads one texture number in two folders and then in the first again; a size remembered by number
// alone would fail the second read.
TEST_F(TextureTest, SizesAreReadAgainInAnotherWorkingFolder) {
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK1.ZTI", "[Size]\r\nWidth=24\r\nHeight=36\r\n"));
    int32_t width = 0, height = 0;
    ReadTextureSize(850, &width, &height);
    // Packs both sizes into one number: 24 * 1000 + 36 = 24036.
    EXPECT_EQ(width * 1000 + height, 24036);
    {
        ScratchWorkingDir other;
        ASSERT_TRUE(other.WriteTextureFile("BRICK", "BRICK1.ZTI", "[Size]\r\nWidth=60\r\nHeight=80\r\n"));
        ReadTextureSize(850, &width, &height);
        EXPECT_EQ(width * 1000 + height, 60080);
    }
    // Points the global back at the first folder after the inner one has gone out of scope. Only a
    // pointer is stored, so the string behind it must outlive the read.
    gWorkingDir = const_cast<char*>(dir_.path().c_str());
    ReadTextureSize(850, &width, &height);
    EXPECT_EQ(width * 1000 + height, 24036);
}

// A design object whose cap covers x 0..50 and whose wall covers x 100..150
// of the face list, its two points textured 11 (caps) and 22 (walls).
class DropTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        const float origin[3] = {0, 0, 0};
        object_.firstPoint = &points_[0];
        for (int i = 0; i < 2; ++i) {
            points_[i].position[0] = origin[0];
            points_[i].capTexture = 11;
            points_[i].sideTexture = 22;
            // The back link from point to object; the object itself reaches its points through
            // firstPoint and next.
            points_[i].ownerObject = &object_;
        }
        points_[0].next = &points_[1];
        points_[1].prev = &points_[0];
        // 1000 is no multiple of 257, so no colour drop can produce it and an untouched channel
        // stays recognisable.
        for (int i = 0; i < 3; ++i) object_.colourA[i] = object_.colourC[i] = 1000;
        FaceNode* cap = MakeNode({MakeFragment({Vertex(0, 0), Vertex(50, 0), Vertex(50, 50), Vertex(0, 50)},
                                               SideCap, &object_)},
                                 NodeCap);
        FaceNode* wall = MakeNode({MakeFragment({Vertex(100, 0), Vertex(150, 0), Vertex(150, 50), Vertex(100, 50)},
                                                SideWall, &object_)});
        // The cap has to end up at the head: a later test reaches it through
        // gFaceList->firstFragment.
        gFaceList = AppendFaceNode(wall, cap);
        view_ = MakePlainWindow("DropTestView", 200, 100);
        gFrameWnd = MakePlainWindow("DropTestFrame", 300, 200);
        RegisterEditorResources();
    }
    void TearDown() override {
        // A key's release may still be queued behind the dialog's end.
        MSG msg;
        // A null window takes the messages of every window on this thread, so no leftover key
        // reaches the next test.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        DestroyWindow(view_);
        DestroyWindow(gFrameWnd);
        gFrameWnd = nullptr;
        TextureTest::TearDown();
    }
    // The second argument of SendKeyInput is false for the press and true for the release.
    static void Tap(WORD vk) {
        SendKeyInput(vk, false);
        SendKeyInput(vk, true);
    }
    // Ctrl held at the drop and let go once the dialog is up.
    static void CtrlDrop() {
        SendKeyInput(VK_CONTROL, false);
        SendKeyInput(VK_CONTROL, true);
    }

    ObjectRecord object_{};
    PointRecord points_[2]{};
    HWND view_ = nullptr;
};

// The cap's colour lives in colourC and the wall's in colourA; a drop sets one and clears the
// matching texture on every point, leaving the other side alone.
TEST_F(DropTest, ColourOnACapChangesColourCAndClearsOnlyCapTextures) {
    EXPECT_EQ(ApplyColorToPickedFace(view_, 25, 25, RGB(10, 20, 30)), 1);
    // An 8-bit channel is widened by 257, so 10 becomes 2570 and 255 becomes 65535, the full
    // 16-bit range.
    EXPECT_EQ(object_.colourC[0], 10 * 257);
    EXPECT_EQ(object_.colourC[2], 30 * 257);
    EXPECT_EQ(object_.colourA[0], 1000);
    for (const PointRecord& p : points_) {
        EXPECT_EQ(p.capTexture, 0);
        EXPECT_EQ(p.sideTexture, 22);
    }
    EXPECT_EQ(ApplyColorToPickedFace(view_, 120, 25, RGB(255, 0, 1)), 1);
    EXPECT_EQ(object_.colourA[0], 65535);
    EXPECT_EQ(object_.colourA[2], 257);
    for (const PointRecord& p : points_) EXPECT_EQ(p.sideTexture, 0);
}

// With no Ctrl held there is no dialog, and the number passed in is stored as it is.
TEST_F(DropTest, TextureDropsOnTheSideHit) {
    EXPECT_EQ(ApplyTextureToPickedFace(view_, 120, 25, 850), 1);
    for (const PointRecord& p : points_) {
        EXPECT_EQ(p.sideTexture, 850);
        EXPECT_EQ(p.capTexture, 11);
    }
    // Zero is a valid number that removes the texture, so the drop still answers 1.
    EXPECT_EQ(ApplyTextureToPickedFace(view_, 10, 10, 0), 1);
    for (const PointRecord& p : points_) EXPECT_EQ(p.capTexture, 0);
    EXPECT_EQ(object_.textureMode, 0);
}

TEST_F(DropTest, DropsBesideEveryFaceOrWithoutAListChangeNothing) {
    // x 75 lies in the gap between the cap's edge at 50 and the wall's at 100.
    EXPECT_EQ(ApplyTextureToPickedFace(view_, 75, 25, 850), 0);
    EXPECT_EQ(ApplyColorToPickedFace(view_, 75, 25, RGB(1, 2, 3)), 0);
    EXPECT_EQ(ApplyTextureToPickedFace(nullptr, 25, 25, 850), 0);
    EXPECT_EQ(ApplyTextureToPickedFace(view_, 25, 25, 14000), 0);
    EXPECT_EQ(ApplyTextureToPickedFace(view_, 25, 25, -1), 0);
    // A fragment without an owner (a plain wall quad) names no object.
    gFaceList->firstFragment->owner = nullptr;
    EXPECT_EQ(ApplyColorToPickedFace(view_, 25, 25, RGB(1, 2, 3)), 0);
    FreeFaceNodeChain(gFaceList);
    // Cleared because the nodes are freed; the next drop must meet an empty list and not a
    // dangling one.
    gFaceList = nullptr;
    EXPECT_EQ(ApplyColorToPickedFace(view_, 25, 25, RGB(1, 2, 3)), 0);
    // Checked once at the end, so this covers all the refused drops above.
    EXPECT_EQ(object_.colourC[0], 1000);
    EXPECT_EQ(points_[0].capTexture, 11);
}

// The typed -25 splits in two: 25 goes to the points and the sign to textureMode. The 850 given to
// the call is not used.
TEST_F(DropTest, NegativeTypedNumberStoresItsMagnitudeAndModeMinusOne) {
    CtrlDrop();
    Tap(VK_OEM_MINUS);
    Tap('2');
    Tap('5');
    Tap(VK_RETURN);
    EXPECT_EQ(ApplyTextureToPickedFace(view_, 120, 25, 850), 1);
    EXPECT_EQ(object_.textureMode, -1);
    for (const PointRecord& p : points_) EXPECT_EQ(p.sideTexture, 25) << "the typed number for every point";
}

TEST_F(DropTest, ShiftAtTheDialogsEndSetsModeTwo) {
    CtrlDrop();
    Tap('2');
    Tap('5');
    // Shift goes down after the digits, which it would otherwise turn into other characters, and
    // stays down until Return has ended the dialog.
    SendKeyInput(VK_SHIFT, false);
    Tap(VK_RETURN);
    SendKeyInput(VK_SHIFT, true);
    EXPECT_EQ(ApplyTextureToPickedFace(view_, 10, 10, 850), 1);
    EXPECT_EQ(object_.textureMode, 2);
    for (const PointRecord& p : points_) EXPECT_EQ(p.capTexture, 25);
}

// The drop answers 1 in each case, since a face was hit. The minus sign still sets mode -1
// although the number, far beyond 32 bits, is refused.
TEST_F(DropTest, CancelOrAnOutOfRangeNumberRemovesTheTexture) {
    struct Case {
        std::vector<WORD> keys;
        int32_t mode;
    } cases[] = {
        {{VK_ESCAPE}, 0},
        {{'1', '4', '0', '0', '0', VK_RETURN}, 0},
        {{VK_OEM_MINUS, '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', VK_RETURN}, -1},
    };
    for (const Case& c : cases) {
        // Reset so that each row's mode comes from its own keys.
        object_.textureMode = 0;
        CtrlDrop();
        for (WORD vk : c.keys) Tap(vk);
        EXPECT_EQ(ApplyTextureToPickedFace(view_, 120, 25, 850), 1);
        EXPECT_EQ(object_.textureMode, c.mode);
        for (const PointRecord& p : points_) EXPECT_EQ(p.sideTexture, 0);
    }
}

TEST_F(DropTest, DialogShowsZeroSelectedAndAnswersItsNumber) {
    Tap('7');  // replaces the selected 0
    Tap(VK_RETURN);
    EXPECT_EQ(AskTextureNumber(), 7);
    // Return alone accepts the 0 the dialog opens with.
    Tap(VK_RETURN);
    EXPECT_EQ(AskTextureNumber(), 0);
    gActiveDocument = nullptr;  // the procedure then handles nothing
    EXPECT_EQ(TextureNumberDlgProc(gFrameWnd, WM_INITDIALOG, 0, 0), FALSE);
}

}  // namespace

// Colours and textures dragged or stamped onto the rendered view: faces,
// the backdrop, the refusals, and the outline that a second drawing erases.
#include "symbol_fixture.h"

namespace {

// Runs colour and texture drops against one rendered face on an otherwise empty backdrop. SetUp
// gives each possible target a starting value that a drop would visibly change, then renders so
// that screen captures begin from that state. A test fills the catalogue with Show, sends mouse
// messages to an entry, and then reads the settings, the face's points and the drag globals. Left
// drags are driven step by step, with the cursor placed before each message. Stamp mode reads its
// own input inside a single right press, so everything it needs has to be queued before that press
// is sent.
class Drops : public SymbolBar {
protected:
    void SetUp() override {
        SymbolBar::SetUp();
        if (HasFatalFailure()) return;
        settings->colourTable[0] = RGB(200, 100, 50);
        settings->backdropTexture = 1234;
        face = AddFace(20, 20, 60, 60);
        // Each point of the face carries the texture, not just the first one that CapTexture
        // reads.
        for (PointRecord* p = face->firstPoint; p; p = p->next) p->capTexture = 77;
        Render();
    }
    // The frame's pixels round a screen point, as the screen shows them.
    static std::vector<uint32_t> ScreenAround(POINT at) {
        // Captures 61 x 61 pixels, row by row. Nothing is clipped, so the point must lie at least
        // 30 pixels inside the screen or the index leaves the buffer. The 30-pixel reach also
        // covers the drag outline, which extends at most 23 pixels from the cursor.
        const PlatformSurface* screen = PlatformComposeScreen();
        std::vector<uint32_t> out;
        for (int y = at.y - 30; y <= at.y + 30; ++y)
            for (int x = at.x - 30; x <= at.x + 30; ++x) out.push_back(screen->pixels[size_t(y * screen->width + x)]);
        return out;
    }
    static int CapTexture(const ObjectRecord* o) { return o->firstPoint->capTexture; }
    ObjectRecord* face = nullptr;
};

TEST_F(Drops, AColourOnEmptySpaceBecomesTheBackdropAndClearsItsTexture) {
    Show(CatColors);
    const POINT drop = ViewPoint(150, 150);
    // Taken before the press, so an equal capture after the release shows that the outline left no
    // trace.
    const std::vector<uint32_t> before = ScreenAround(drop);
    DragEntry(1, drop);
    // An 8-bit channel widens to 16 bits by multiplying by 257: 200 gives 51400, 100 gives 25700
    // and 50 gives 12850.
    EXPECT_EQ(settings->backgroundColour[0], 51400);
    EXPECT_EQ(settings->backgroundColour[1], 25700);
    EXPECT_EQ(settings->backgroundColour[2], 12850);
    EXPECT_EQ(settings->backdropTexture, 0);
    // The face still has its starting colour, so the drop reached the backdrop alone.
    EXPECT_EQ(face->colourC[0], 0xC0C0);
    EXPECT_EQ(gSwatchDragActive, 0);
    EXPECT_EQ(gSwatchOutlineShown, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(gSelectedSymEntry, 1);
    // The remembered selections are indexed by catalogue kind less one, while the selected ordinal
    // itself counts from 1.
    EXPECT_EQ(gCatalogueSelection[CatColors - 1], 1);
    EXPECT_TRUE(ScreenAround(drop) == before) << "the outline was not erased";
}

TEST_F(Drops, ATextureOnEmptySpaceBecomesTheBackdropTexture) {
    Show(CatTextures);
    DragEntry(3, ViewPoint(150, 150));
    // The category starts at texture 850 and ordinals start at 1, so the third entry is 850 + 3 -
    // 1 = 852.
    EXPECT_EQ(settings->backdropTexture, 852);
    EXPECT_EQ(CapTexture(face), 77);
}

TEST_F(Drops, AColourOnACapColoursItWithoutCapTextures) {
    Show(CatColors);
    // Model and view coordinates coincide under the front camera, so (40, 40) falls in the middle
    // of the face spanning 20 to 60.
    DragEntry(1, ViewPoint(40, 40));
    EXPECT_EQ(face->colourC[0], 200 * 257);
    EXPECT_EQ(face->colourC[1], 100 * 257);
    EXPECT_EQ(face->colourC[2], 50 * 257);
    EXPECT_EQ(CapTexture(face), 0);
    EXPECT_EQ(settings->backdropTexture, 1234);
}

TEST_F(Drops, ShownOutlineFollowsTheCursorAndAReleaseOnTheEntryAppliesNothing) {
    Show(CatColors);
    const POINT from = EntryCentre(1), to = ViewPoint(150, 150);
    SetCursorPos(from.x, from.y);
    Send(Entry(1), WM_LBUTTONDOWN);
    // The outline runs from 23 pixels left of and above the cursor to 22 pixels right of and below
    // it.
    EXPECT_EQ(gSwatchDragRect.left, from.x - 23);
    EXPECT_EQ(gSwatchDragRect.bottom, from.y + 22);
    EXPECT_EQ(GetCapture(), Entry(1));
    SetCursorPos(to.x, to.y);
    Send(Entry(1), WM_MOUSEMOVE);
    EXPECT_EQ(gSwatchDragRect.top, to.y - 23);
    // The dotted black outline inverts pixels of the view under it.
    const std::vector<uint32_t> shown = ScreenAround(to);
    SetCursorPos(from.x, from.y);
    Send(Entry(1), WM_MOUSEMOVE);
    // Inequality proves that the earlier capture really held a visible outline. Without this, the
    // erasure check in the first test could pass with nothing ever drawn.
    EXPECT_FALSE(ScreenAround(to) == shown);
    Send(Entry(1), WM_LBUTTONUP);
    EXPECT_EQ(settings->backdropTexture, 1234);
    EXPECT_EQ(face->colourC[0], 0xC0C0);
}

TEST_F(Drops, WireFrameAndSeeThroughRefuseButTheEntryIsSelected) {
    struct Case {
        int16_t style;
        const char* text;
    } cases[] = {
        {StyleWireFrame, "Colors and textures cannot be applied when viewing in the Wire Frame 3D Rendering Style.  "
                         "Please change your 3D Rendering Style to Textured."},
        {StyleSeeThrough, "Colors and textures cannot be applied when viewing in the Seethra Rendering Style.  "
                          "Please change your 3D Rendering Style to Textured."},
    };
    Show(CatColors);
    int ordinal = 1;
    for (const Case& c : cases) {
        // Clears the box count, so each round must show exactly one box of its own.
        gAnswer = BoxAnswer();
        settings->renderStyle = c.style;
        // The answer has to be ready beforehand, because SendMessage returns only once the press
        // has been handled in full.
        Answer({VK_RETURN});
        // The increment comes first, so the rounds press entries 2 and 3. Different entries keep a
        // selection left by the first round from satisfying the second.
        Send(Entry(++ordinal), WM_LBUTTONDOWN);
        EXPECT_EQ(gAnswer.shown, 1);
        EXPECT_TRUE(Said(c.text)) << c.style;
        EXPECT_EQ(gSwatchDragActive, 0);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(gSelectedSymEntry, ordinal);
    }
}

TEST_F(Drops, ARightPressDuringADragIsIgnored) {
    Show(CatColors);
    const POINT from = EntryCentre(1);
    SetCursorPos(from.x, from.y);
    Send(Entry(1), WM_LBUTTONDOWN);
    SendMessage(Entry(1), WM_RBUTTONDOWN, MK_RBUTTON, 0);  // stamp mode would wait for input
    EXPECT_EQ(gSwatchDragActive, 1);
    EXPECT_EQ(gSwatchOutlineShown, 1);
    Send(Entry(1), WM_LBUTTONUP);
    EXPECT_EQ(gSwatchDragActive, 0);
}

// Stamp mode takes mouse messages before keys: the rest of the input is
// queued once the key press has been read, so the key comes first.
POINT gStampFace, gStampEmpty;
HWND gStampEntry = nullptr;
// Acts on the first 'A' key press only: clearing gStampEntry disarms it, and the test later reads
// that null as proof that the key arrived. The queued script is a double click, a right click over
// the face, a right click over empty space and a final left click.
bool QueueStampsAfterTheKey(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != 'A' || !gStampEntry) return false;
    PostMessage(gStampEntry, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    gStampEntry = nullptr;
    // The times rise in steps of 10 from just past the current tick, giving the events one clear
    // order.
    const DWORD t = GetTickCount() + 1;
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, gStampFace.x, gStampFace.y, t);
    SendMouseInput(MOUSEEVENTF_RIGHTDOWN, 0, 0, t + 10);
    SendMouseInput(MOUSEEVENTF_RIGHTUP, 0, 0, t + 20);
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, gStampEmpty.x, gStampEmpty.y, t + 30);
    SendMouseInput(MOUSEEVENTF_RIGHTDOWN, 0, 0, t + 40);
    SendMouseInput(MOUSEEVENTF_RIGHTUP, 0, 0, t + 50);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0, t + 60);
    SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0, t + 70);
    return false;
}

TEST_F(Drops, StampModeStampsOnRightPressesIgnoresKeysAndDoubleClicksAndEndsOnALeftPress) {
    Show(CatColors);
    const POINT start = EntryCentre(1);
    gStampFace = ViewPoint(40, 40), gStampEmpty = ViewPoint(150, 150), gStampEntry = Entry(1);
    SetCursorPos(start.x, start.y);
    SendKeyInput('A', false);
    SendKeyInput('A', true);
    PlatformAddMessageFilter(QueueStampsAfterTheKey);
    const std::vector<uint32_t> before = ScreenAround(start);
    // Returns only when stamp mode has ended, so the left press queued by the filter is what lets
    // the test continue.
    SendMessage(Entry(1), WM_RBUTTONDOWN, MK_RBUTTON, 0);
    PlatformRemoveMessageFilter(QueueStampsAfterTheKey);
    EXPECT_EQ(gStampEntry, nullptr) << "the key never arrived";
    // One run colours both targets: the face by the first right press, the backdrop by the second.
    EXPECT_EQ(face->colourC[0], 200 * 257);
    EXPECT_EQ(settings->backgroundColour[0], 51400);
    EXPECT_EQ(settings->backdropTexture, 0);
    EXPECT_EQ(gSwatchOutlineShown, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    while (PlatformHeadlessPendingInput()) IsMouseButtonDown();
    // Compared only after the loop above has used up the remaining input. The outline first
    // appears round the entry, so that is where a leftover would show.
    EXPECT_TRUE(ScreenAround(start) == before);
}

TEST_F(Drops, WithoutADesignTheBoxesAskForOne) {
    Show(CatColors);
    HWND view = gActiveDesignView;
    gActiveDesignView = nullptr;
    Answer({VK_RETURN});
    Send(Entry(1), WM_LBUTTONDOWN);
    Answer({VK_RETURN});
    SendMessage(Entry(1), WM_RBUTTONDOWN, MK_RBUTTON, 0);
    // Restored before the first ASSERT, which would otherwise leave the test early with no view
    // for TearDown and later tests.
    gActiveDesignView = view;
    // Must be an ASSERT, since the lambda below indexes boxes 0 and 1 directly.
    ASSERT_EQ(gAnswer.allTexts.size(), 2u);
    auto said = [](size_t box, const char* text) {
        const auto& texts = gAnswer.allTexts[box];
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(said(0, "Please create a new design, or open an existing design before attempting to place a texture."));
    EXPECT_TRUE(said(1, "Please create a new design, or open an existing design before attempting to place a color "
                        "or texture."));
    EXPECT_EQ(gSwatchDragActive, 0);
}

}  // namespace

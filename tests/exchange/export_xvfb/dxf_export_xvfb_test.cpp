// File > Export > DXF (2D)... as a user meets it: Moldrix on a private X
// server, a box drawn with the Rectangle tool, the export chosen through the
// menu and its dialog answered by keys; the file is read with ezdxf.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_pointer.h"
#include "support/outside_programs.h"
#include "support/scratch_folder.h"
#include "support/x_session.h"

namespace {

using xsession::Pause;

// Cuts the compiled-in path of this source at its last "/tests/exchange/", which leaves the source
// root. The reader script is found from there, whatever folder the test is started in.
std::string SourceDir() {
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/exchange/"));
}

bool Exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

TEST(DxfExportOnX, BoxExportedThroughTheMenuIsReadByEzdxf) {
    const std::string binary = xsession::BuildDir() + "/Moldrix";
    if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
    REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
    REQUIRE_FILE("/usr/lib/python3/dist-packages/ezdxf/__init__.py", "python3-ezdxf");
    const ScratchDataFolder scratch("carvette-dxf-xvfb");
    const std::string& folder = scratch.path();
    ASSERT_FALSE(folder.empty());
    xsession::Session session;
    // Built without a display, because none exists until the session has begun. Use() hands it the
    // session's display before the first click.
    xsession::FakePointer pointer(nullptr);
    ASSERT_TRUE(session.Begin(binary, {}, folder)) << "Xvfb or Moldrix did not start";
    const Window frame = session.WaitFor("Carvette - [");
    pointer.Use(session.x());
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(pointer.Ready()) << "XTest is missing";
    Pause(1500);

    // A box: the Rectangle tool's band, then its depth.
    pointer.Click(111, 73);
    Pause(200);
    // The button is released at (560, 560). The move up to (560, 470) and the click there then
    // give the depth.
    pointer.Drag(400, 450, 560, 560);
    Pause(200);
    pointer.Move(560, 470);
    Pause(200);
    pointer.Click(560, 470);
    Pause(800);

    session.Menu(frame, {XK_f, XK_e, XK_2});
    ASSERT_NE(session.WaitFor("Export DXF (2D)", 5), 0u) << "the export dialog";
    Pause(400);
    session.Screenshot("dxf-export-1-dialog");
    // The name is typed without an extension, so finding box.dxf below also shows that the export
    // adds one.
    for (KeySym k : {XK_b, XK_o, XK_x}) session.Key(frame, k);
    session.Key(frame, XK_Return);
    const std::string path = folder + "/box.dxf";
    // Waits at most 100 times 50 ms, about five seconds. The file can exist before its last bytes
    // are written, hence the further half second.
    for (int i = 0; i < 100 && !Exists(path); ++i) Pause(50);
    Pause(500);
    session.Screenshot("dxf-export-2-done");
    ASSERT_TRUE(Exists(path)) << CaptureOutput("ls -la '" + folder + "'");

    // 2>&1 brings Python's own errors into the text that the failing expectations print.
    const std::string read = CaptureOutput("/usr/bin/python3 '" + SourceDir() + "/tests/exchange/dxf_export/read_dxf.py' '" +
                                     path + "' 2>&1");
    std::istringstream lines(read);
    std::string first;
    std::getline(lines, first);
    // AC1009 is the DXF version mark of R12. getline takes this line off, so the loop below counts
    // entities alone.
    EXPECT_EQ(first, "AC1009 0 0") << read;
    int entities = 0;
    for (std::string line; std::getline(lines, line); ++entities) {
        std::istringstream in(line);
        std::string type, layer;
        double v[6] = {};
        in >> type >> layer >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
        EXPECT_EQ(type, "LINE") << line;
        EXPECT_EQ(layer, "0") << line;
        EXPECT_EQ(v[2], 0.0) << line;
        EXPECT_EQ(v[5], 0.0) << line;
    }
    // Twelve lines mean that hidden edges are exported too and that no edge is written twice.
    EXPECT_EQ(entities, 12) << "the box's twelve edges\n" << read;

    Pause(500);
    session.CtrlKey(frame, XK_q);
    // The question on leaving need not come. If it does, N answers it so that the program can end.
    if (session.WaitFor("Exit & Return to Housmere", 5)) session.Key(frame, XK_n);
    EXPECT_TRUE(session.Ends()) << "Moldrix did not end cleanly";
}

}  // namespace

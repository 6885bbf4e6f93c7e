// A document with one layer, an identity front camera and a design view for
// the export tests; the files they write go to a scratch folder, message
// boxes are answered with Enter, and outside readers' output is captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exchange/dxf_lines.h"
#include "exchange/import/import_fixture.h"
#include "exchange/vector_export.h"
#include "model/output_redirection.h"
#include "resources/editor_resources.h"
#include "support/outside_programs.h"
#include "support/view_cameras.h"

inline std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ExportTest : public OneLayerDesignTest {
protected:
    void SetUp() override {
        OneLayerDesignTest::SetUp();
        document.settings->zoom = 1.0f;
        document.settings->curveSteps = 8;
        FrontView();
        RegisterDxfTemplates();
        gExportDxf2D = gExportDxf3D = 0;
    }
    void TearDown() override {
        gExportDxf2D = gExportDxf3D = 0;
        DesignFileTest::TearDown();
    }

    ObjectRecord* Line(Vec3 a, Vec3 b, LayerRecord* into = nullptr) {
        return MakePlainObject(ObjLine, 0, {a, b}, 0, into ? into : layer);
    }

    // The DXF export of the active design, as the command runs it.
    Bytes ExportDxf(const std::string& path, bool threeD = false) {
        uint8_t& flag = threeD ? gExportDxf3D : gExportDxf2D;
        flag = 1;
        ExportDrawingToFile(kExportDxf, path.c_str());
        flag = 0;
        return ReadWholeFile(path);
    }

    static std::string Resource(const char* type) {
        HGLOBAL handle = nullptr;
        const void* bytes = LockNamedResource(type, MAKEINTRESOURCE(1), &handle);
        HRSRC info = FindResource(nullptr, MAKEINTRESOURCE(1), type);
        std::string text = bytes && info ? std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, info))
                                         : std::string();
        FreeNamedResource(handle);
        return text;
    }

    // Version, audit counts and entities as ezdxf (Debian's python3-ezdxf) reads them.
    static std::string ReadWithEzdxf(const std::string& path) {
        return CaptureOutput("/usr/bin/python3 '" + std::string(CARVETTE_TEST_SOURCE_DIR) +
                             "/tests/exchange/dxf_export/read_dxf.py' '" + path + "' 2>&1");
    }
};

// The 14 lines of one LINE entity, each ended by CR LF.
inline std::string DxfLineRecord(const char* x1, const char* y1, const char* z1, const char* x2, const char* y2,
                                 const char* z2) {
    std::string out;
    for (const char* line : {"0", "LINE", "10", x1, "20", y1, "30", z1, "11", x2, "21", y2, "31", z2})
        out += std::string(line) + "\r\n";
    return out;
}

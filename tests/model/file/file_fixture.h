// Helpers of the design-file tests: a scratch folder, whole-file reads and
// writes, a big-endian byte builder and a document with objects of every
// stored kind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/design_file.h"
#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/records/fixture.h"
#include "model/stream.h"
#include "model/texture_coords.h"
#include "platform/win32.h"

using Bytes = std::vector<uint8_t>;

// Returns an empty string on failure, so callers assert on the result. The base folder falls back
// to /tmp when the variable is unset or empty.
inline std::string MakeScratchFolder() {
    const char* base = std::getenv("CARVETTE_TEST_OUTPUT");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zob-XXXXXX";
    // The base folder must exist first, because mkdtemp creates just the last part of the path.
    std::string command = "mkdir -p '" + std::string(base && *base ? base : "/tmp") + "'";
    if (std::system(command.c_str()) != 0) return "";
    // mkdtemp overwrites the six X characters in place, so it needs a writable copy that ends in a
    // null byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : "";
}

// A file that cannot be opened gives an empty vector, the same result as an empty file.
inline Bytes ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream closes on return, so the bytes can be read back at
// once.
inline void WriteWholeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Big-endian builder of hand-made records.
struct ByteBuilder {
    Bytes bytes;
    // Each method returns the builder itself, so that a record can be written as one chain of
    // calls.
    ByteBuilder& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    ByteBuilder& U16(uint16_t v) { return U8(uint8_t(v >> 8)).U8(uint8_t(v)); }
    // Larger values are split into halves, high half first. U32(10000) is 0x00002710 and appends
    // 00 00 27 10.
    ByteBuilder& U32(uint32_t v) { return U16(uint16_t(v >> 16)).U16(uint16_t(v)); }
    ByteBuilder& F32(float f) {
        uint32_t v;
        // Copies the bit pattern instead of converting the number, so 1.0f appends 3F 80 00 00.
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    // Bytes go in as they lie in memory, without the reordering done for numbers.
    ByteBuilder& Raw(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
        return *this;
    }
    ByteBuilder& Zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
};

// WM_NCCREATE has to return TRUE, or Windows abandons the window and CreateWindow returns null.
inline LRESULT CALLBACK TestViewProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_NCCREATE ? TRUE : 0;
}

// A bare window standing in for the design view.
inline HWND CreateTestView() {
    // The class name can be registered once per process, so the atom is kept between calls. If
    // registration fails it stays zero and the next call tries again.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = TestViewProc;
        wc.lpszClassName = "ZobTestView";
        atom = RegisterClass(&wc);
    }
    return CreateWindow("ZobTestView", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                        nullptr);
}

class DesignFileTest : public DocumentTest {
protected:
    std::string folder;

    // The stream and reader settings are globals that outlive a test, so each one is put back to a
    // known value here.
    void SetUp() override {
        DocumentTest::SetUp();
        gActiveDesignView = CreateTestView();
        ASSERT_NE(gActiveDesignView, nullptr);
        folder = MakeScratchFolder();
        ASSERT_FALSE(folder.empty());
        gMetricMode = 0;
        gMergeOnRead = 0;
        gDesignFormatErrors = 0;
        gShowFormatErrorBox = nullptr;  // no modal box in tests
        gStreamMemoryMode = 0;
        gStreamOffset = 0;
        ReleaseStreamBuffer();
    }

    void TearDown() override {
        gMetricMode = 0;
        gMergeOnRead = 0;
        ReleaseStreamBuffer();
        // The handle is saved before the base TearDown, so the window still exists while that runs
        // and can be destroyed afterwards whatever happens to the global.
        HWND view = gActiveDesignView;
        DocumentTest::TearDown();
        DestroyWindow(view);
    }

    std::string PathOf(const char* name) const { return folder + "/" + name; }

    // Saves the active document and returns the file's bytes.
    Bytes SaveBytes(const char* name) {
        const std::string path = PathOf(name);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WriteDesignFile(path.c_str()));
        return ReadWholeFile(path);
    }

    // The records the writer produces in memory mode for the selected
    // objects of the active document.
    static Bytes MemoryRecords() {
        // Dropping the old block first keeps earlier bytes out of the result. Memory mode is
        // switched off again before returning, so later saves go to a file.
        ReleaseStreamBuffer();
        gStreamMemoryMode = 1;
        gStreamOffset = 0;
        ClearStreamError();
        WriteDesignRecords();
        gStreamMemoryMode = 0;
        gStreamOffset = 0;
        // The result is a copy and stays valid after the stream buffer is released.
        Bytes out(gStreamBuffer, gStreamBuffer + gStreamBufferSize);
        return out;
    }

    static ObjectRecord* FirstObject(LayerRecord* layer) { return layer ? layer->firstObject : nullptr; }

    // Follows the layer's own list, so a group counts as one object whatever it contains. A null
    // layer counts as zero.
    static int CountObjects(const LayerRecord* layer) {
        int n = 0;
        for (const ObjectRecord* o = layer ? layer->firstObject : nullptr; o; o = o->next) ++n;
        return n;
    }

    // Counts direct children, not those of nested groups. Unlike CountObjects, it needs a non-null
    // argument.
    static int CountChildren(const ObjectRecord* object) {
        int n = 0;
        for (const ObjectRecord* o = object->firstChild; o; o = o->next) ++n;
        return n;
    }

    static void Finish(ObjectRecord* object) {
        AssignPlanarTexCoords(object);
        AssignArcLengthTexCoords(object);
    }
};

// A design file test whose document has one layer, "Layer 1", the current one.
class OneLayerDesignTest : public DesignFileTest {
protected:
    LayerRecord* layer = nullptr;

    // The base SetUp prepares the document first, since the layer is added to it.
    void SetUp() override {
        DesignFileTest::SetUp();
        layer = AddLayer("Layer 1");
        document.currentLayer = layer;
    }
};

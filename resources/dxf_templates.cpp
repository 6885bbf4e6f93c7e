// The DXF writer's fixed text: the header up to the opening of the ENTITIES
// section ("hdrs" 1) and the trailer that closes it ("tlrs" 1). Group codes
// stand right-aligned in three characters; integer values in five, and the
// first 24 float values carry one leading blank, which brings the header to
// its 2,946 bytes.
#include "resources/editor_resources.h"

#include "platform/win32.h"

namespace {

// One entry of the STYLE table: the style's name is also its font file.
#define DXF_TEXT_STYLE(name)                                                                 \
    "  0\r\nSTYLE\r\n  2\r\n" name "\r\n 70\r\n    0\r\n 40\r\n0.0\r\n 41\r\n1.0\r\n 50\r\n0.0\r\n" \
    " 71\r\n    0\r\n 42\r\n1.0\r\n  3\r\n" name "\r\n  4\r\n\r\n"

// The text is made of pairs of lines, a group code and then its value, so lines must be added or
// removed in pairs. In a line type, code 73 gives the number of code 49 lengths that follow and
// code 40 their total without signs: DASHED has 2 lengths, 0.5 and -0.25, and the total 0.75.
// Negative lengths are gaps, and 0.0 is a dot. Changing a pattern means changing all three. The
// layer named by $CLAYER, 1, is the one that the LAYER table defines.
const char kDxfHeader[] =
    "  0\r\nSECTION\r\n"
    "  2\r\nHEADER\r\n"
    "  9\r\n$LTSCALE\r\n"
    " 40\r\n 10\r\n"
    "  9\r\n$LIMMIN\r\n"
    " 10\r\n 0.0\r\n"
    " 20\r\n 0.0\r\n"
    "  9\r\n$LIMMAX\r\n"
    " 10\r\n 500.00\r\n"
    " 20\r\n 500.00\r\n"
    "  9\r\n$EXTMIN\r\n"
    " 10\r\n 0.0\r\n"
    " 20\r\n 0.0\r\n"
    "  9\r\n$EXTMAX\r\n"
    " 10\r\n 500.00\r\n"
    " 20\r\n 500.00\r\n"
    "  9\r\n$CLAYER\r\n"
    "  8\r\n1\r\n"
    "  9\r\n$CECOLOR\r\n"
    " 62\r\n    7\r\n"
    "  9\r\n$CELTYPE\r\n"
    "  6\r\nCONTINUOUS\r\n"
    "  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n"
    "  2\r\nTABLES\r\n"
    "  0\r\nTABLE\r\n"
    "  2\r\nLTYPE\r\n"
    " 70\r\n   10\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nCONTINUOUS\r\n"
    " 70\r\n   64\r\n"
    "  3\r\nSolid line\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    0\r\n"
    " 40\r\n 0.0\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nDASHED\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n__ __ __ __ __ __ __ __ __ __ __ __ __ __ __\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    2\r\n"
    " 40\r\n 0.75\r\n"
    " 49\r\n 0.5\r\n"
    " 49\r\n -0.25\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nHIDDEN\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    2\r\n"
    " 40\r\n 0.375\r\n"
    " 49\r\n 0.25\r\n"
    " 49\r\n -0.125\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nCENTER\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n____ _ ____ _ ____ _ ____ _ ____ _ ____ _ __\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    4\r\n"
    " 40\r\n 2.0\r\n"
    " 49\r\n 1.25\r\n"
    " 49\r\n -0.25\r\n"
    " 49\r\n 0.25\r\n"
    " 49\r\n -0.25\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nPHANTOM\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    6\r\n"
    " 40\r\n 2.5\r\n"
    " 49\r\n 1.25\r\n"
    " 49\r\n -0.25\r\n"
    " 49\r\n0.25\r\n"
    " 49\r\n-0.25\r\n"
    " 49\r\n0.25\r\n"
    " 49\r\n-0.25\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nDOT\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n............................................\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    2\r\n"
    " 40\r\n0.25\r\n"
    " 49\r\n0.0\r\n"
    " 49\r\n-0.25\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nDASHDOT\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n__ . __ . __ . __ . __ . __ . __ . __ . __ .\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    4\r\n"
    " 40\r\n1.0\r\n"
    " 49\r\n0.5\r\n"
    " 49\r\n-0.25\r\n"
    " 49\r\n0.0\r\n"
    " 49\r\n-0.25\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nBORDER\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n__ __ . __ __ . __ __ . __ __ . __ __ . __ _\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    6\r\n"
    " 40\r\n1.75\r\n"
    " 49\r\n0.5\r\n"
    " 49\r\n-0.25\r\n"
    " 49\r\n0.5\r\n"
    " 49\r\n-0.25\r\n"
    " 49\r\n0.0\r\n"
    " 49\r\n-0.25\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\nDIVIDE\r\n"
    " 70\r\n    0\r\n"
    "  3\r\n__ . . __ . . __ . . __ . . __ . . __ . . __\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    6\r\n"
    " 40\r\n1.25\r\n"
    " 49\r\n0.5\r\n"
    " 49\r\n-0.25\r\n"
    " 49\r\n0.0\r\n"
    " 49\r\n-0.25\r\n"
    " 49\r\n0.0\r\n"
    " 49\r\n-0.25\r\n"
    "  0\r\nLTYPE\r\n"
    "  2\r\n     9\r\n"
    " 70\r\n    0\r\n"
    "  3\r\nclose\r\n"
    " 72\r\n   65\r\n"
    " 73\r\n    2\r\n"
    " 40\r\n0.1\r\n"
    " 49\r\n0.05\r\n"
    " 49\r\n-0.05\r\n"
    "  0\r\nENDTAB\r\n"
    "  0\r\nTABLE\r\n"
    "  2\r\nLAYER\r\n"
    " 70\r\n  256\r\n"
    "  0\r\nLAYER\r\n"
    "  2\r\n1\r\n"
    " 70\r\n    0\r\n"
    "  6\r\nCONTINUOUS\r\n"
    " 62\r\n    1\r\n"
    "  0\r\nENDTAB\r\n"
    "  0\r\nTABLE\r\n"
    "  2\r\nSTYLE\r\n"
    " 70\r\n    8\r\n"
    DXF_TEXT_STYLE("TXT")
    DXF_TEXT_STYLE("COMPLEX")
    DXF_TEXT_STYLE("ITALIC")
    DXF_TEXT_STYLE("SIMPLEX")
    DXF_TEXT_STYLE("MONOTXT")
    DXF_TEXT_STYLE("SCRIPTC")
    DXF_TEXT_STYLE("GOTHICE")
    "  0\r\nENDTAB\r\n"
    "  0\r\nTABLE\r\n"
    "  2\r\nVIEW\r\n"
    " 70\r\n    0\r\n"
    "  0\r\nENDTAB\r\n"
    "  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n"
    "  2\r\nENTITIES\r\n";
#undef DXF_TEXT_STYLE
// The array ends with a zero byte that is not part of the text, hence the - 1. Any edit that
// changes the length stops the build here, so a lost blank or line end does not go unnoticed.
static_assert(sizeof kDxfHeader - 1 == 2946, "DXF header template size");

// The lines already end in \r\n, in the header as well, so the text has to be written in binary
// mode; text mode on Windows would make \r\r\n of them.
const char kDxfTrailer[] = "0\r\nENDSEC\r\n0\r\nEOF\r\n";
// The four lines add up as 3 + 8 + 3 + 5 = 19 bytes, counting two for each line end.
static_assert(sizeof kDxfTrailer - 1 == 19, "DXF trailer template size");

// The sizes leave out the closing zero byte, so code that copies a resource by its size gets text
// that can be followed directly by more text. It must not expect a terminator within that size.
const ResourceCustom kDxfTemplates[] = {
    {"HDRS", MAKEINTRESOURCE(1), kDxfHeader, sizeof kDxfHeader - 1},
    {"TLRS", MAKEINTRESOURCE(1), kDxfTrailer, sizeof kDxfTrailer - 1},
};

}  // namespace

// Registers the two templates once. The flag is set before the work, and later calls return early.
// The table is static, so its address stays valid after the call, and its fields are filled before
// it is passed on.
void RegisterDxfTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    static ResourceTables tables;
    tables.customs = kDxfTemplates;
    tables.customCount = sizeof kDxfTemplates / sizeof kDxfTemplates[0];
    PlatformRegisterResources(&tables);
}

/*
 * Fills a design's settings block with its defaults, turns radio choices into style bits and works
 * out the drawing extents. NewDesignSettings allocates a block and hands it to InitDesignSettings,
 * which writes the fields first and then runs the three style flag setters on them. The two extent
 * methods work on a block that is already filled: both overwrite the four extents and then pull
 * the grid origin inside them. Initialising a block also changes process-wide globals.
 */
#include "model/settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/common_properties.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"

// Six palettes of twelve, 0x00BBGGRR.
const uint32_t kDefaultColourTable[72] = {
    0x4C9B59, 0xFFFFFF, 0x696CDF, 0xD36E5D, 0x576F6A, 0x26D457,
    0xB03C4C, 0x4C3DC1, 0x72A07F, 0x5C7092, 0x8A4E3E, 0x8C847B,
    0xC6D3EB, 0x85ABBB, 0x3D5DC2, 0x4537A4, 0x2EA9FF, 0x52D5E6,
    0xB5BE84, 0xB1BECD, 0x7FA85B, 0x3BD8C0, 0xFE4B28, 0xD29200,
    0x0456B2, 0x9494C2, 0x26B6C0, 0x12A01F, 0x7D68C2, 0x8CDCFA,
    0xE2D3E4, 0x3EB9FA, 0x14611A, 0xC8B682, 0x00E8FF, 0x76376A,
    0xBAE4EC, 0xAED7EF, 0x9FCFF0, 0x7A94BE, 0x386382, 0x57657B,
    0x6B7789, 0x718FBF, 0xB9D2E1, 0x5B82C2, 0x9CAED5, 0x3B59A2,
    0x7F0000, 0x7F00FF, 0xFF7F7F, 0xFF0000, 0xFFFF00, 0x0000FF,
    0x007FFF, 0x1DE2BB, 0x00FFFF, 0xFF00FF, 0xFF7FFF, 0x3F003F,
    0xFFFFFF, 0xF4F4F4, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0xA0A0A0,
    0x8E8E8E, 0x888888, 0x808080, 0x707070, 0x5C5C5C, 0x000000,
};

// The block comes from calloc, so it must go back through free, not delete, and no constructor
// runs on it. The caller owns it.
DesignSettings* NewDesignSettings() {
    auto* settings = static_cast<DesignSettings*>(std::calloc(1, sizeof(DesignSettings)));
    if (!settings) return nullptr;
    InitDesignSettings(settings);
    return settings;
}

// Takes 16 bits per channel. The defaults passed in are bytes doubled, as 0x40 to 0x4040, whereas
// the palette table packs one byte per channel.
static void SetColour(uint16_t target[3], uint16_t r, uint16_t g, uint16_t b) {
    target[0] = r;
    target[1] = g;
    target[2] = b;
}

// Bit first + (value - low) for a value in low..high; no bit otherwise.
static void SetFlagGroup(DesignSettings* settings, uint32_t mask, int first, int16_t value,
                         int16_t low, int16_t high) {
    // The mask must cover bits first to first + (high - low); otherwise an earlier choice would
    // stay set beside the new one. Readout 5061 gives 12 + (5061 - 5058), which is bit 15.
    settings->dimensionStyleFlags &= ~mask;
    if (value >= low && value <= high) {
        settings->dimensionStyleFlags |= 1u << (first + (value - low));
    }
}

void SetStyleFlagsTerminator(DesignSettings* settings) {
    if (!settings) return;
    SetFlagGroup(settings, 0x7Fu, 0, settings->dimensionTerminator, 5086, 5092);
}

// The default option 5053 lies just below the range, so it leaves bits 9 to 11 clear.
void SetStyleFlagsOption(DesignSettings* settings) {
    if (!settings) return;
    SetFlagGroup(settings, 0xE00u, 9, settings->dimensionOption, 5054, 5056);
}

// The mask ends at bit 18, so bit 19, which InitDesignSettings sets, is kept.
void SetStyleFlagsReadout(DesignSettings* settings) {
    if (!settings) return;
    SetFlagGroup(settings, 0x7F000u, 12, settings->readoutFormat, 5058, 5064);
}

void InitDesignSettings(DesignSettings* settings) {
    if (!settings) return;
    const bool metric = gMetricMode == 1;
    DesignSettings& s = *settings;
    // Must come before the assignments: it wipes the whole block, and a field not set below stays
    // 0.
    std::memset(settings, 0, sizeof *settings);

    s.duplicateOffsetH = 1.0f;
    s.duplicateOffsetV = -1.0f;
    s.duplicateCount = 1;
    // The origin starts in a corner of the default extents, X at extentRight and Z at extentTop,
    // so these figures have to change together with extent below.
    s.gridOriginX = metric ? 1800.0f : 1080.0f;
    s.gridOriginY = 0.0f;
    s.gridOriginZ = metric ? -1800.0f : -1080.0f;
    s.drawingPlane = PlaneFloor;
    s.originMarkerY = 1;
    s.carried27 = 1;
    s.gridVisible = 1;
    s.snapToGrid = 1;
    s.gridSpacingH = 1.0f;
    s.gridSpacingV = 1.0f;
    s.snapSpacingH = 0.25f;
    s.snapSpacingV = 0.25f;
    s.scrollStep = 40;
    s.nudgeDistance = 1.0f;
    s.lineStyle = 6;
    s.lineWidth = 1;
    s.carried58 = 10;
    const float extent = metric ? 1800.0f : 1080.0f;
    s.extentTop = -extent;
    s.extentLeft = -extent;
    s.extentBottom = extent;
    s.extentRight = extent;
    s.paperFamily = 19;
    // Choices count from 1. The 0 left by the zero fill would match no row in PickPaper.
    for (int16_t& choice : s.paperChoice) choice = 1;
    s.paperUnit = 3;
    s.gridWidth = metric ? 50.0f : 30.0f;
    s.gridDepth = metric ? 50.0f : 30.0f;
    s.dimensionTerminator = 5086;
    s.dimensionOption = 5053;
    s.carried108 = 4.0f;
    s.offsetMode = 8;
    SetColour(s.colourC, 0x0000, 0x4040, 0x8888);
    SetColour(s.colourA, 0x0000, 0x4040, 0x8888);
    SetColour(s.backgroundColour, 0xFFFF, 0xFFFF, 0xFFFF);
    s.readoutFormat = 5061;
    s.carried140 = 24;
    s.redrawToolbar = 1;
    s.screenUnit = UnitInches;
    s.worldUnit = metric ? UnitDecimetres : UnitFeet;
    s.screenLength = 1.0f;
    s.worldLength = 1.0f;
    s.curveSteps = 8;
    s.multigonSides = 6;
    s.carried166 = 50;
    s.handleSize = 5;
    s.curveTension = 5;
    s.zoom = metric ? 0.25f : 1.0f;
    s.zoomStep = 100;

    // The whole word is assigned before the setters run, because each of them changes just its own
    // group. With the defaults above, bit 0 comes from 5086, bit 15 from 5061 and nothing from
    // 5053, which gives 0x00088001.
    s.dimensionStyleFlags = 0x00080000u;
    SetStyleFlagsTerminator(settings);
    SetStyleFlagsReadout(settings);
    SetStyleFlagsOption(settings);
    s.captionMode = 5100;
    InitCommonProperties(settings, &s.commonProperties);

    // The length is that of the destination, so kDefaultColourTable must never become smaller than
    // the field.
    std::memcpy(s.colourTable, kDefaultColourTable, sizeof s.colourTable);
    s.renderStyle = StyleTextured;
    s.carried236 = 9;
    s.carried238 = 5.0f;
    s.wallThickness = 4.0f;
    SetColour(s.doorColour, 0xF9F9, 0xF2F2, 0xD3D3);
    s.doorStyle = 500;
    s.doorWidth = 30.0f;
    s.doorHeight = 80.0f;
    s.doorFrameWidth = 3.0f;
    SetColour(s.windowColour, 0xB0B0, 0x7C7C, 0x1E1E);
    s.windowStyle = 600;
    s.windowVerticalBars = 0;
    s.windowHorizontalBars = 1;
    s.windowWidth = 36.0f;
    s.windowHeight = 36.0f;
    s.windowSillHeight = 44.0f;
    s.windowFrameWidth = 3.0f;
    SetColour(s.carried298, 0xB0B0, 0x7C7C, 0x1E1E);
    s.carried304 = 8;
    s.carried306 = 2.0f;
    s.floorThickness = 3.0f;
    SetColour(s.carried314, 0xC7C7, 0x9B9B, 0x7070);
    SetColour(s.floorColour, 0xEEEE, 0xD6D6, 0xA8A8);
    s.carried326 = 8;
    SetColour(s.dimensionColourC, 0, 0, 0);
    s.readoutUnitSystem = 3;
    s.viewMode = 2;
    s.carried338 = 1;
    s.backdropTexture = 0;
    s.textDepth = 52.0f;
    s.offsetDistance = 5.0f;
    s.textScale352 = 1.0f;
    s.lightAngles[0] = 90.0f;
    s.lightAngles[1] = 90.0f;
    s.lightAngles[2] = 0.0f;
    s.lightDirection = 14;
    s.brightness = 1.5f;
    s.cameraTilt = 20.0f;
    s.cameraTurn = 330.0f;
    s.gridMode = 0;
    s.navigationOption = 5;
    s.navigationSpeed = 6;
    s.rulerDividers = 4;
    s.rulerTicks = 1;

    // Placed after the extents are set, since the camera goes to the bottom edge. Only x and z are
    // written; the rest of the placement stays as it was.
    if (gActiveDesignView) {
        gCameraPlacement.x = 0.0f;
        gCameraPlacement.z = s.extentBottom;
    }
    UpdateDrawingScale(settings);

    // These are globals, not fields, so making a block for another design resets them as well.
    gFinalQualityPasses = 8;
    gFillAlpha = 128;
    gSeeThrough = 0;
    gRenderOptions = 0;
}

// Inches in the first two tables, millimetres in the last two; the width is the longer side
// throughout.
struct PaperSize {
    float width;
    float depth;
};

// The row order is part of the stored settings: choice n means row n - 1, so moving a row would
// change what an existing choice selects.
static const PaperSize kArchSizes[] = {{12, 9},  {18, 12}, {24, 18}, {36, 24},
                                       {48, 36}, {40, 28}, {42, 30}};
static const PaperSize kAnsiSizes[] = {{11, 8.5f}, {17, 11}, {22, 17}, {34, 22}, {44, 34}};
static const PaperSize kIsoSizes[] = {{297, 210}, {420, 297},  {594, 420},
                                      {841, 594}, {1189, 841}, {1000, 707}};
static const PaperSize kIsoExtraSizes[] = {{330, 240}, {450, 330}, {625, 450},
                                           {880, 625}, {1230, 880}};

// The row count comes from the table's type, so a longer table needs no change here. Values below
// 1 are turned away before the unsigned cast, and out is left untouched on failure.
template <size_t N>
static bool PickPaper(const PaperSize (&table)[N], int16_t choice, PaperSize* out) {
    if (choice < 1 || static_cast<size_t>(choice) > N) return false;
    *out = table[choice - 1];
    return true;
}

static float ClampInto(float v, float low, float high) {
    if (v > high) return high;
    if (v < low) return low;
    return v;
}

// Each paper family reads its own slot of paperChoice, so changing the family does not disturb the
// choice made in another. Depth becomes top and bottom, width becomes left and right.
void ComputeDrawingExtents(DesignSettings* settings) {
    if (!settings) return;
    // Used for an unknown family or a choice outside its table: 12 by 12 inches, giving extents of
    // plus and minus 432.
    PaperSize size = {12.0f, 12.0f};
    bool millimetres = false;
    PaperSize picked;
    switch (settings->paperFamily) {
    case 10:
        if (PickPaper(kArchSizes, settings->paperChoice[0], &picked)) size = picked;
        break;
    case 11:
        if (PickPaper(kAnsiSizes, settings->paperChoice[1], &picked)) size = picked;
        break;
    case 14:
        if (PickPaper(kIsoSizes, settings->paperChoice[2], &picked)) {
            size = picked;
            // Set only when a row was found, because the 12 by 12 fallback is already in inches.
            millimetres = true;
        }
        break;
    case 15:
        if (PickPaper(kIsoExtraSizes, settings->paperChoice[3], &picked)) {
            size = picked;
            millimetres = true;
        }
        break;
    case 19:
        // Divided by 72 to cancel the multiplication below, so the extents end up as half of what
        // DisplayToModel returns.
        size.width = DisplayToModel(settings->gridWidth, settings, 0) / 72.0f;
        size.depth = DisplayToModel(settings->gridDepth, settings, 0) / 72.0f;
        break;
    default:
        break;
    }
    if (millimetres) {
        size.width = MillimetresToInches(size.width);
        size.depth = MillimetresToInches(size.depth);
    }
    // Extents are 72 units to the inch, half on each side of zero: 11 by 8.5 inches gives 396 and
    // 306. The absolute value keeps top below bottom and left below right, as ClampInto needs.
    const double halfDepth = 72.0 * std::fabs(static_cast<double>(size.depth)) / 2.0;
    const double halfWidth = 72.0 * std::fabs(static_cast<double>(size.width)) / 2.0;
    settings->extentTop = static_cast<float>(-halfDepth);
    settings->extentBottom = static_cast<float>(halfDepth);
    settings->extentLeft = static_cast<float>(-halfWidth);
    settings->extentRight = static_cast<float>(halfWidth);
    // Follows the new extents, so shrinking the paper moves the origin: X 1080 becomes 396 on 11
    // by 8.5 inches.
    settings->gridOriginX = ClampInto(settings->gridOriginX, settings->extentLeft,
                                      settings->extentRight);
    settings->gridOriginZ = ClampInto(settings->gridOriginZ, settings->extentTop,
                                      settings->extentBottom);
}

void ComputeDrawingExtentsFromGridSize(DesignSettings* settings) {
    if (!settings) return;
    float width = settings->gridWidth;
    float depth = settings->gridDepth;
    // Converted to feet first, so that the limit below is compared in feet for either unit.
    if (settings->paperUnit == 2) {
        width = InchesToFeet(MetresToInches(width));
        depth = InchesToFeet(MetresToInches(depth));
    }
    constexpr float kLargest = 100.0f;
    if (width > kLargest || depth > kLargest) {
        MessageBox(nullptr, "The grid size is too large.  The maximum grid size will be used.",
                   gAppTitle, MB_ICONINFORMATION | MB_TASKMODAL);
        // Each side is cut by itself, and only in the local copy: gridWidth and gridDepth keep
        // what was entered, so the next call reports it again. 50 metres is about 164 feet and is
        // cut to 100.
        if (width > kLargest) width = kLargest;
        if (depth > kLargest) depth = kLargest;
    }
    width = FeetToInches(width);
    depth = FeetToInches(depth);
    // The full size goes to each side of zero, so 100 feet gives extents of plus and minus 1200.
    settings->extentTop = -depth;
    settings->extentBottom = depth;
    settings->extentLeft = -width;
    settings->extentRight = width;
    settings->gridOriginX = ClampInto(settings->gridOriginX, settings->extentLeft,
                                      settings->extentRight);
    settings->gridOriginZ = ClampInto(settings->gridOriginZ, settings->extentTop,
                                      settings->extentBottom);
}

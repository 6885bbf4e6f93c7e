// The in-memory records of a design: layers, objects and points chained into
// doubly linked lists, the type data of doors and windows, the argument
// records of the transforms, and the process-wide state of the press, the
// drag and the single-level undo that the tools share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

struct LayerRecord;
struct ObjectRecord;
struct PointRecord;

// ObjectType values (u16).
enum : uint16_t {
    ObjRectangle = 1,
    ObjOval = 2,
    ObjType3 = 3,  // made by nothing, tested by some operations
    ObjMultigon = 4,
    ObjArc = 5,
    ObjLine = 6,
    ObjType7 = 7,  // made by nothing, drawn specially by the renderer
    ObjPolygon = 8,
    ObjCurve = 9,
    ObjFreeform = 10,
    ObjFreeformOpen = 11,
    ObjWall = 12,
    ObjType13 = 13,  // made by nothing, dragged like a wall
    ObjFloor = 14,
    ObjType15 = 15,  // made by nothing, hit-tested by its box
    ObjDoor = 16,
    ObjWindow = 17,
    ObjOpeningPart = 18,
    ObjWindowPane = 19,
    ObjDoorSwing = 20,
    ObjDimensionFirst = 100,
    ObjLinearDimension = 102,
    ObjDimensionLast = 108,
    ObjTextFrame = 200,
    ObjDimensionLabel = 201,
    ObjPicture = 302,
    ObjGroup = 1000,
};

// PointKind values (u16).
enum : uint16_t {
    PointOrdinary = 1,
    PointBridgeEnd = 2,     // end of a bridge edge joining a hole to its contour
    PointArcCentre = 4,     // centre point an imported arc carries last
    PointArc = 5,
    PointBridgeStart = 6,   // the other end of a bridge edge; hides the edge after it
    PointCurveSample = 7,
};

// DrawingPlane values (i16, settings byte 22).
enum : int16_t {
    PlaneFront = 1,  // x, y; depth z
    PlaneFloor = 2,  // x, z; depth y
    PlaneSide = 3,   // z, y; depth x
};

// RenderStyle values (i16, settings byte 234).
enum : int16_t {
    StyleWireFrame = 1,
    StyleOutline = 2,
    StyleShadedGray = 3,
    StyleHiddenLine = 4,
    StyleShadedColors = 5,
    StyleTextured = 6,
    StyleSeeThrough = 7,
};

struct LayerRecord {
    LayerRecord* prev;
    char name[256];  // always NUL-terminated
    uint8_t visible;
    uint8_t selectable;
    ObjectRecord* firstObject;
    float height;  // 96.0 when created
    LayerRecord* next;
};

struct ObjectRecord {
    ObjectRecord* prev;
    uint16_t type;
    uint8_t closed;
    uint8_t flag;
    uint16_t colourA[3];  // side colour, 16 bits a channel
    uint16_t colourB[3];
    uint16_t colourC[3];  // cap colour
    float lineWidth;
    uint16_t lineStyle;
    uint16_t pattern;
    float bounds2D[4];  // top, left, bottom, right
    float bounds3D[6];  // min y, x, z, max y, x, z
    PointRecord* firstPoint;
    ObjectRecord* firstChild;
    ObjectRecord* parent;
    LayerRecord* layer;
    void* typeData;
    uint16_t outlineCount;
    uint32_t pointCount;
    uint8_t hasSurface;
    int16_t facing;
    int32_t textureMode;
    float texBoxA[4];  // min v, min u, max v, max u
    float texBoxB[4];
    uint16_t texPlane;
    ObjectRecord* secondBody;
    void* faceCache;
    ObjectRecord* next;
};

struct PointRecord {
    PointRecord* prev;
    uint16_t kind;
    uint8_t selected;
    uint8_t selectable;
    uint8_t locked;
    float inTangent[3];
    float position[3];
    float outTangent[3];
    float auxVector[3];
    ObjectRecord* ownerObject;
    int32_t capTexture;
    int32_t sideTexture;
    float planarU;
    float planarV;
    float rowDistance;
    float rowLength;
    PointRecord* next;
};

// Type data of a door (16) or window (17), a child of a wall. In memory the
// two wall points are references; the design file carries them as indices.
// Allocated with calloc; FreeObject releases it with the opening.
struct OpeningRecord {
    uint16_t openingType;  // 16 door, 17 window
    uint16_t style;
    PointRecord* startWallPoint;
    PointRecord* endWallPoint;
    float startDistance;  // along the segment from its start to the centre
    float endDistance;    // from the centre to the segment's end
    float width;
    float height;
    float sillHeight;
    ObjectRecord* parts;  // chain of generated parts (types 18 to 20)
    ObjectRecord* partB;
    ObjectRecord* partC;
    uint8_t hingeSide;
    float swingAngle;
    uint16_t swingFlags;  // value 4: a swing door opens to the positive side
    uint32_t verticalBars;
    uint32_t horizontalBars;
    float frameWidth;  // display units
};

// Type data of every dimension (types 100 to 108); owned by the dimension.
struct DimensionRecord {
    uint32_t styleFlags;  // DimensionStyleFlags, the design's word at creation
    ObjectRecord* label;  // its label object (type 201), or null
    float plusValue;
    float minusValue;
};

// Type data of a dimension's label (type 201); owned by the label.
struct DimensionLabelRecord {
    uint16_t styleLow;  // 0 in a new label
    uint16_t styleHigh;  // 9 in a new label
    uint8_t option;
    LOGFONT font;  // of the dimension text
    ObjectRecord* owner;  // the dimension the label belongs to
};

// Type data of a picture frame (type 302), built by an import filter; owned
// by the object together with its metafile.
struct PictureObjectRecord {
    uint16_t kind;
    int32_t frame[4];
    uint16_t flags;
    HMETAFILE metafile;
};

// Argument of the transform codes 6000 to 6004.
struct TransformRecord {
    float deltaX, deltaY, deltaZ;
    float scaleX, scaleY, scaleZ;
    float angle;
    float anchorX, anchorY, anchorZ;
    float skewFromX, skewFromY, skewFromZ;
    float skewToX, skewToY, skewToZ;
    float depth;
};
static_assert(sizeof(TransformRecord) == 17 * sizeof(float), "TransformRecord is 17 f32");

// A drag in progress, handed to the single-point transforms.
struct DragRecord {
    float startX, startY, startZ;
    float currentX, currentY, currentZ;
    float anchorX, anchorY, anchorZ;
    float startAngle, currentAngle;
};
static_assert(sizeof(DragRecord) == 11 * sizeof(float), "DragRecord is 11 f32");

// Argument of the revolve (6005): a DragRecord's layout plus the total angle.
struct RevolveRecord {
    float startX, startY, startZ;
    float currentX, currentY, currentZ;
    float centreX, centreY, centreZ;
    float startAngle, currentAngle;
    float totalAngle;
};
static_assert(sizeof(RevolveRecord) == 12 * sizeof(float), "RevolveRecord is 12 f32");

// What a press in a design view hit.
struct HitRecord {
    uint8_t hit;
    int32_t pixelX;
    int32_t pixelY;
    uint16_t keyState;  // negative (as i16) while Shift is held
    uint8_t vertexHit;
    uint8_t edgeHit;
    uint8_t faceHit;
    uint8_t boxHandleHit;
    int16_t handle;  // box corner 1 to 8
    PointRecord* point;
    PointRecord* secondPoint;
    float sampleBefore[3];
    float sampleAfter[3];
    float tBefore;
    float tAfter;
    ObjectRecord* object;
    float hitX;
    float hitY;
    float hitZ;
};

// ToolEvent (i16): the last argument of every tool handler.
enum : int16_t { EventDown = 1, EventDrag = 2, EventUp = 3 };

// UndoAction (i16) kept in the document's undoAction.
enum : int16_t {
    UndoNone = -1,
    UndoMove = 7,
    UndoPointMove = 8,
    UndoResize = 9,
    UndoSkew = 10,
    UndoRotate = 11,
    UndoRectangle = 13,
    UndoOval = 14,
    UndoPolygon = 15,
    UndoMultigon = 16,
    UndoArc = 17,
    UndoLine = 18,
    UndoSpline = 19,
};

// The press's pixel, its snapped world anchor and the last world point.
struct DragAnchorRecord {
    int32_t pixelX;
    int32_t pixelY;
    float anchorX, anchorY, anchorZ;
    float lastX, lastY, lastZ;
};

struct CameraPlacementRecord {
    float x;
    float z;
    float heading;  // degrees
};

// Stored byte for byte (little-endian) inside the DesignSettings block: which
// properties every merged object shares (each a flag and a value).
#pragma pack(push, 1)
struct CommonPropertiesRecord {
    uint8_t first;  // 1 until the first object has been merged
    uint8_t samePattern;
    uint16_t pattern;
    uint8_t sameColourA;
    uint8_t pad5;
    uint16_t colourA[3];
    uint8_t sameLineWidth;
    uint8_t pad13;
    int16_t lineWidth;
    uint8_t sameColourC;
    uint8_t pad17;
    uint16_t colourC[3];
    uint8_t sameLineStyle;
    uint8_t pad25;
    int16_t lineStyle;
    uint8_t sameLineHidden;
    uint8_t pad29;
    uint8_t lineHidden;
    uint8_t pad31;
    uint8_t sameTerminator;
    uint8_t pad33;
    int16_t terminator;  // command id 5086..5092
    uint8_t sameBit8;
    uint8_t pad37;
    uint8_t bit8;
    uint8_t pad39;
    uint8_t sameOption;
    uint8_t pad41;
    int16_t option;  // command id 5053..5056
    uint8_t sameAlignment;
    uint8_t pad45;
    uint16_t alignment;  // 40 right, 41 left, 42 centred
};
static_assert(sizeof(CommonPropertiesRecord) == 48, "CommonPropertiesRecord is 48 bytes");

// The per-design settings, stored in the design file byte for byte
// (little-endian, packed). Lengths are display units unless marked model.
// Many fields are unaligned: read them by value; never bind a reference or
// pointer of the field's type to one (copy it into a local first).
struct DesignSettings {
    float duplicateOffsetH;  // 0
    float duplicateOffsetV;  // 4, stored negated
    uint16_t duplicateCount;  // 8
    float gridOriginX;  // 10, model units
    float gridOriginY;  // 14
    float gridOriginZ;  // 18
    int16_t drawingPlane;  // 22
    uint8_t originMarkerY;  // 24: origin-marker axis flags
    uint8_t originMarkerZ;  // 25
    uint8_t originMarkerX;  // 26
    uint8_t carried27;
    uint8_t carried28;
    uint8_t gridVisible;  // 29
    uint8_t snapToGrid;  // 30
    uint8_t gap31;
    float gridSpacingH;  // 32
    float gridSpacingV;  // 36
    float snapSpacingH;  // 40
    float snapSpacingV;  // 44
    int16_t scrollStep;  // 48, pixels
    float nudgeDistance;  // 50
    uint16_t lineStyle;  // 54, of new objects
    int16_t lineWidth;  // 56, of new objects
    uint16_t carried58;
    float extentTop;  // 60, model units (min z)
    float extentLeft;  // 64 (min x)
    float extentBottom;  // 68 (max z)
    float extentRight;  // 72 (max x)
    int16_t paperFamily;  // 76
    int16_t paperChoice[4];  // 78, 80, 82, 84: within families 10, 11, 14, 15
    int16_t paperUnit;  // 86
    float gridWidth;  // 88, world units
    float gridDepth;  // 92
    int16_t dimensionTerminator;  // 96, command id 5086..5092
    float dimensionPlus;  // 98
    float dimensionMinus;  // 102
    int16_t dimensionOption;  // 106, command id 5053..5056
    float carried108;
    uint16_t offsetMode;  // 112, 7, 8 or 9
    uint16_t carried114[3];
    uint16_t colourC[3];  // 120, cap colour of new objects
    uint16_t colourA[3];  // 126, side colour of new objects
    uint16_t backgroundColour[3];  // 132
    int16_t readoutFormat;  // 138, 5058..5064
    uint16_t carried140;
    uint8_t redrawToolbar;  // 142
    uint8_t gap143;
    float drawingScale;  // 144
    int16_t screenUnit;  // 148, UnitCode of screenLength
    int16_t worldUnit;  // 150, UnitCode of display and world lengths
    uint8_t unitsDialogFlag;  // 152
    uint8_t gap153;
    float screenLength;  // 154
    float worldLength;  // 158
    int16_t curveSteps;  // 162
    int16_t multigonSides;  // 164
    int16_t carried166;
    int16_t handleSize;  // 168, pixels
    int16_t curveTension;  // 170, 1..50
    float zoom;  // 172
    int16_t zoomStep;  // 176, percent
    uint8_t drawFromCentre;  // 178
    uint8_t carried179;
    uint32_t dimensionStyleFlags;  // 180
    int16_t captionMode;  // 184, command id 5100..5103
    CommonPropertiesRecord commonProperties;  // 186
    int16_t renderStyle;  // 234
    int16_t carried236;
    float carried238;
    float wallThickness;  // 242
    uint16_t doorColour[3];  // 246
    uint16_t doorStyle;  // 252
    float doorWidth;  // 254
    float doorHeight;  // 258
    float doorFrameWidth;  // 262
    uint16_t windowColour[3];  // 266
    uint16_t windowStyle;  // 272
    int32_t windowVerticalBars;  // 274
    int32_t windowHorizontalBars;  // 278
    float windowWidth;  // 282
    float windowHeight;  // 286
    float windowSillHeight;  // 290
    float windowFrameWidth;  // 294
    uint16_t carried298[3];
    uint16_t carried304;
    float carried306;
    float floorThickness;  // 310
    uint16_t carried314[3];
    uint16_t floorColour[3];  // 320
    uint16_t carried326;
    uint16_t dimensionColourC[3];  // 328
    int16_t readoutUnitSystem;  // 334: 3 imperial, 4 metric
    int16_t viewMode;  // 336: 1 GDI painting, 2 OpenGL rendering
    uint8_t carried338;
    uint8_t gap339;
    int32_t backdropTexture;  // 340
    float textDepth;  // 344
    float offsetDistance;  // 348, read by the outline offset
    float textScale352;  // 352, read by 3D text
    float lightAngles[3];  // 356, degrees
    uint16_t lightDirection;  // 368
    float brightness;  // 370
    float cameraTilt;  // 374, degrees
    float cameraTurn;  // 378
    uint16_t gridMode;  // 382
    uint16_t navigationOption;  // 384
    uint16_t navigationSpeed;  // 386
    uint32_t colourTable[72];  // 388, COLORREF 0x00BBGGRR
    int16_t rulerDividers;  // 676
    uint8_t rulerTicks;  // 678
    uint8_t reserved679;
};
#pragma pack(pop)
static_assert(sizeof(DesignSettings) == 680, "DesignSettings is 680 bytes");
static_assert(offsetof(DesignSettings, gridOriginX) == 10, "layout");
static_assert(offsetof(DesignSettings, drawingPlane) == 22, "layout");
static_assert(offsetof(DesignSettings, gridSpacingH) == 32, "layout");
static_assert(offsetof(DesignSettings, scrollStep) == 48, "layout");
static_assert(offsetof(DesignSettings, extentTop) == 60, "layout");
static_assert(offsetof(DesignSettings, dimensionTerminator) == 96, "layout");
static_assert(offsetof(DesignSettings, colourC) == 120, "layout");
static_assert(offsetof(DesignSettings, drawingScale) == 144, "layout");
static_assert(offsetof(DesignSettings, curveSteps) == 162, "layout");
static_assert(offsetof(DesignSettings, zoom) == 172, "layout");
static_assert(offsetof(DesignSettings, dimensionStyleFlags) == 180, "layout");
static_assert(offsetof(DesignSettings, commonProperties) == 186, "layout");
static_assert(offsetof(DesignSettings, renderStyle) == 234, "layout");
static_assert(offsetof(DesignSettings, doorColour) == 246, "layout");
static_assert(offsetof(DesignSettings, windowVerticalBars) == 274, "layout");
static_assert(offsetof(DesignSettings, windowFrameWidth) == 294, "layout");
static_assert(offsetof(DesignSettings, floorThickness) == 310, "layout");
static_assert(offsetof(DesignSettings, readoutUnitSystem) == 334, "layout");
static_assert(offsetof(DesignSettings, backdropTexture) == 340, "layout");
static_assert(offsetof(DesignSettings, lightAngles) == 356, "layout");
static_assert(offsetof(DesignSettings, brightness) == 370, "layout");
static_assert(offsetof(DesignSettings, cameraTilt) == 374, "layout");
static_assert(offsetof(DesignSettings, navigationSpeed) == 386, "layout");
static_assert(offsetof(DesignSettings, colourTable) == 388, "layout");
static_assert(offsetof(DesignSettings, rulerDividers) == 676, "layout");

// Fill pattern of every new object (2 at start).
extern uint16_t gNewObjectPattern;

extern HitRecord gHitRecord;

// Single-level undo.
extern uint32_t gUndoPending;
extern ObjectRecord* gUndoObject;
extern float gLastRotation;
inline float& gLastRotateAngle = gLastRotation;
extern float gLastSkewFrom[3];
extern float gLastSkewTo[3];
extern float gLastTransformAnchor[3];
extern float gLastResizeScale[3];

// 3D box of the selection when the drag began (min y, x, z, max y, x, z).
extern float gSelectionBox[6];
// Values last shown in the position readouts, display units (x, y, z).
extern float gReadoutValues[3];

extern DragAnchorRecord gDragAnchor;
static_assert(offsetof(DragAnchorRecord, pixelY) == 4 && offsetof(DragAnchorRecord, anchorX) == 8 &&
                  offsetof(DragAnchorRecord, lastX) == 20,
              "DragAnchorRecord keeps its pixel and its two points contiguous");
// The press pixel (x, y) and the world point given with the button-up.
inline int32_t* const gDragPressPixel = &gDragAnchor.pixelX;
inline float* const gDragEndPoint = &gDragAnchor.lastX;
// The drag state: DragRecord's eleven f32 (start, current and centre points,
// start and current angle) and a spare word, always 0; copied whole.
constexpr int kDragStateWords = 12;
extern float gDragValues[kDragStateWords];
inline float (&gDragState)[kDragStateWords] = gDragValues;
inline float* const gDragStart = &gDragValues[0];
inline float* const gDragCurrent = &gDragValues[3];
inline float* const gDragCentre = &gDragValues[6];
inline float& gDragStartAngle = gDragValues[9];
inline float& gDragAngle = gDragValues[10];
extern uint16_t gKeyFlags;  // value 4 (MK_SHIFT): constrain

extern CameraPlacementRecord gCameraPlacement;

// Objects.
ObjectRecord* CreateObject(uint16_t type, uint8_t closed, uint8_t flag, const uint16_t colourA[3],
                           const uint16_t colourC[3], float lineWidth, uint16_t lineStyle,
                           uint16_t pattern, const float bounds2D[4], PointRecord* firstPoint,
                           ObjectRecord* firstChild, ObjectRecord* parent, LayerRecord* layer,
                           void* typeData);
void AddObjectToLayer(ObjectRecord* object, LayerRecord* layer);
void UnlinkObject(ObjectRecord* object);
void FreeObject(ObjectRecord* object);
// The system's own delete of an object record; the GDI function of the same
// name takes a GDI handle.
void DeleteObject(ObjectRecord* object);
// Called by FreeObject for an object whose faceCache is set, before the
// record goes: the face lists must forget it. Installed by the renderer.
extern void (*gFaceCacheReleaseHook)(ObjectRecord* object);
void GetObjectCenter(ObjectRecord* object, float* x, float* y, float* z);
// Frees the type data the object owns (as far as this layer knows it) and
// clears typeData.
void FreeObjectTypeData(ObjectRecord* object);

// Points.
PointRecord* CreatePoint(uint16_t kind, uint8_t selected, uint8_t locked, const float inTangent[3],
                         const float position[3], const float outTangent[3],
                         const float auxVector[3], ObjectRecord* ownerObject);
void AppendObjectPoint(PointRecord* point, ObjectRecord* object);
void InsertObjectPoint(PointRecord* point, ObjectRecord* object, PointRecord* after);
void FreeObjectPoints(ObjectRecord* object);
void CopyPointsWithOffset(ObjectRecord* source, ObjectRecord* target, const float offset[2],
                          uint8_t selected);

// Wall segments.
bool AreAllWallPointsSelected(ObjectRecord* object);
// The object's two selected points in list order; false unless exactly two
// are selected.
bool FindTwoSelectedPoints(ObjectRecord* object, PointRecord** first, PointRecord** second);
bool GetSelectedWallSegment(ObjectRecord* wall, PointRecord** a, PointRecord** b);
bool SegmentHasOpenings(ObjectRecord* wall, PointRecord* a, PointRecord* b);
void RepairOpeningsAfterWallEdit(ObjectRecord* wall);

// Whole object counts of the point list, for code that walks rows.
inline bool IsDimensionType(uint16_t type) {
    return type >= ObjDimensionFirst && type <= ObjDimensionLast;
}

#pragma once
// The 3D tuning switches: one process-wide record of the switches with
// which the 3D view's drawing and editing are tuned and debugged, the step
// tables the indexed switches select, the debug record with its primitive
// counters, and the snapping of the 3D editors. Nothing of it is stored:
// the switches start at their start values and return to them (all but
// CrossSectionsCurves) whenever the welcome screen is hidden.
#include "engine/styled_thick_line.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vialtro {

struct T3dTuningSwitches {
    uint8_t TerrainMode = 0;
    uint8_t TinViewMode = 0;
    bool TinWireframe = false;
    uint8_t TinTextureMode = 0;
    int32_t TinSlopeThreshold = 5;
    int32_t TinTileFactor = 2;
    uint8_t TinSelectFunction = 4;
    bool TinGrass = false;
    bool DemPipeline = false;
    bool DemRendering = true;
    int32_t DemDrawingDistance = 5;
    bool DemTiles = false;
    bool DemWireframe = false;
    bool DemLod = true;
    int32_t DemLodScreenError = 2;
    bool DemLodLinkMerging = true;
    bool DemLodLinkColoring = false;
    bool DemLodCrackFixing = true;
    bool CrossSectionsVisible = false;
    bool CrossSectionsWireframe = false;
    bool CrossSectionsCurves = false;
    int32_t CrossSectionsVariation = 10;
    bool StripesVisible = true;
    int32_t StripesSamplingStep = 2;
    bool StripesLod = true;
    int32_t StripesLodTolerance = 2;
    bool StripesWireframe = false;
    uint8_t StripeKind = 3;
    uint8_t StripeRoadKind = 1;
    bool StripeWide = false;
    int32_t StripeColor = 0;
    bool StripeRoadAsSource = true;
    int32_t StripeDiagram = 0;
    bool LinesVisible = true;
    bool LinesRoadAsSource = false;
    bool LinesClipping = false;
    bool LinesMultipass = true;
    bool LinesMergeStrips = false;
    bool LinesClipStrips = false;
    bool LinesWireframe = false;
    uint8_t LineStyle = 1;
    int32_t LineSegments = 0;
    double LineWidth = 0.15;
    uint8_t LineJoinStyle = 4;
    uint8_t LineCapStyle = 0;
    uint8_t LineCapAlignment = 0;
    bool LineClosed = false;
    int32_t LinePatternName = 1;
    int32_t LinePatternAngle = 0;
    int32_t LinePatternScale = 8;
    double LineFillWidth = 0.15;
    uint8_t LineFillJoinStyle = 4;
    uint8_t LineFillCapStyle = 0;
    uint8_t LineFillCapAlignment = 0;
    int32_t LineArcQuality = 2;
    int32_t LineColor = 0;
    uint8_t LineTextureMode = 0;
    int32_t LineTextureSet = 0;
    bool LineTextureScaled = true;
    bool MarkingsVisible = true;
    bool MarkingsClipping = true;
    bool MarkingsWireframe = false;
    bool MarkingsTextureBased = false;
    bool MarkingsRoadAsSource = false;
    bool MarkingsTesselation = true;
    int32_t MarkingsTesselationStep = 0;
    uint8_t MarkingKind = 0;
    int32_t MarkingColor = 0;
    bool BarriersVisible = true;
    int32_t BarriersPostType = 3;
    bool BarriersLod = true;
    bool BarriersBoundingVolume = false;
    bool TagsVisible = false;
    bool ModelsVisible = true;
    bool ModelsLod = true;
    bool ModelsBoundingVolume = false;
    bool CarVisible = false;
    int32_t SnapPositionX = 0;
    int32_t SnapPositionY = 0;
    int32_t SnapAngle = 0;
    bool ExternalView = false;
    bool ViewQuadTree = false;
    bool InfiniteGrid = false;
    bool SlopeGraphVisible = false;
    int32_t LogoType = 0;
    int32_t LogoSize = 0;
    int32_t InsetPosition = 0;
    bool FramesPerSecond = true;
    bool AnisotropicFiltering = true;
};

// The upper end of LinePatternName's range: the number of line fill
// patterns, set by the code that loads them.
extern int32_t T3dFillPatternCount;

// One switch as its panel shows it: a flag toggles, an indexed switch
// (byte or int) advances and wraps to 0 after Max; a Real is shown only.
struct T3dTuningSwitchInfo {
    const char* Name;
    int32_t Max;
    std::variant<bool T3dTuningSwitches::*, uint8_t T3dTuningSwitches::*, int32_t T3dTuningSwitches::*,
                 double T3dTuningSwitches::*>
        Field;
};
std::span<const T3dTuningSwitchInfo> T3dTuningSwitchTable();
// A click on the switch in its panel.
void ClickT3dTuningSwitch(T3dTuningSwitches& Switches, const T3dTuningSwitchInfo& Info);

T3dTuningSwitches& T3dSwitches();

inline constexpr std::array<double, 4> StripeSamplingSteps{1, 0.5, 0.2, 0.1};
inline constexpr std::array<double, 4> StripeLodTolerances{0.05, 0.01, 0.005, 0.001};
inline constexpr std::array<polyra::vcTVector2, 4> MarkingTesselationSteps{
    {polyra::vcTVector2{{{1, 1}}}, polyra::vcTVector2{{{0.5, 0.5}}}, polyra::vcTVector2{{{0.2, 0.2}}},
     polyra::vcTVector2{{{0.1, 0.1}}}}};
inline constexpr std::array<double, 4> SnapPositionSteps{1, 0.5, 0.2, 0.1};
// 60, 45, 30 and 15 degrees.
inline constexpr std::array<double, 4> SnapAngleSteps{1.0471975511965976, 0.7853981633974483, 0.5235987755982988,
                                                       0.2617993877991494};

struct TT3dDebugPrimitives {
    int32_t CrossSectionTriangles = 0, StripeTriangles = 0, Line2dVertices = 0, Line2dLines = 0,
            Line2dTriangles = 0, Line3dTriangles = 0, MarkingTriangles = 0, BarrierTriangles = 0, TagTriangles = 0,
            ModelTriangles = 0, CarTriangles = 0;
};

struct TT3dDebug {
    TT3dDebugPrimitives Primitives;
    int32_t FrameCount = 0;
    polyra::vcTVector2i MousePos{};
    bool Hit = false;
    std::string HitTag;
    double HitT = 0;
    polyra::vcTVector3 HitPoint{};
    polyra::vcTVector2 HitPointCSection{};
    polyra::vcTVector3 CameraTarget{}, CameraSpherical{};
    int32_t RayBox = 0, RayTriangle = 0;
    double Z = 0, V85Speed = 0, DebugReal1 = 0;
    int32_t DebugInteger1 = 0;
};
TT3dDebug& T3dDebug();
// Lines of the 3D debug log, shown by the log page of the in-view panels.
std::vector<std::string>& T3dDebugLog();

// Every switch but CrossSectionsCurves back to its start value.
void ResetT3dDebug();

// A value snapped to the Step-th entry of Steps (1 is the first): the
// entry times the integer nearest to Value / entry, halves to even; a Step
// below 1 leaves the value.
double SnapToStep(double Value, int32_t Step, std::span<const double> Steps);
polyra::vcTVector2 SnapToGridStep(const polyra::vcTVector2& P);
// The four dash patterns of the user's road lines, chosen by LineSegments:
// solid; 0.5 dash, 0.5 gap; 2, 1, 4, 1; 1 dash, 0.5 gap.
const std::array<polyra::TStyledThickLinePattern, 4>& LineDashPatterns();
double SnapToAngleStep(double Angle);

}  // namespace vialtro

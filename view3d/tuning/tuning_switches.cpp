// The 3D tuning switches, their table, the debug record and the editor
// snapping.
#include "view3d/tuning/tuning_switches.h"

#include <cmath>
#include <string_view>
#include <type_traits>

namespace vialtro {

// Starts at 1, which is also LinePatternName's start value, so that value lies within its range
// before a loader sets the count.
int32_t T3dFillPatternCount = 1;

// The record is built on the first call and lives until the program ends. Callers get a reference
// to it and write through it directly, so a change is seen by the next reader without any
// notification.
T3dTuningSwitches& T3dSwitches()
{
    static T3dTuningSwitches switches;
    return switches;
}

// Kept apart from the switches: ResetT3dDebug does not touch this record, so its counters and hit
// data survive a reset.
TT3dDebug& T3dDebug()
{
    static TT3dDebug debug;
    return debug;
}

// Hands out the vector itself, so whatever one caller adds or clears is what the others see.
// References to single lines may dangle once the vector grows.
std::vector<std::string>& T3dDebugLog()
{
    static std::vector<std::string> log;
    return log;
}

// Each row ties a name and a range to a pointer to member, which says which field is meant but not
// in which record; the same row therefore works on the process-wide switches and on a local copy.
// The variant alternative follows from the field's declared type. Max is the last valid index, not
// a count, and stays 0 for flags and reals, where a click ignores it. A switch added to the struct
// needs a row here to be reachable through the table.
std::span<const T3dTuningSwitchInfo> T3dTuningSwitchTable()
{
    // LinePatternName's range ends at the fill pattern count, read when the
    // table is asked for.
    static T3dTuningSwitchInfo table[] = {
        {"TerrainMode", 1, &T3dTuningSwitches::TerrainMode},
        {"TinViewMode", 3, &T3dTuningSwitches::TinViewMode},
        {"TinWireframe", 0, &T3dTuningSwitches::TinWireframe},
        {"TinTextureMode", 1, &T3dTuningSwitches::TinTextureMode},
        {"TinSlopeThreshold", 17, &T3dTuningSwitches::TinSlopeThreshold},
        {"TinTileFactor", 3, &T3dTuningSwitches::TinTileFactor},
        {"TinSelectFunction", 4, &T3dTuningSwitches::TinSelectFunction},
        {"TinGrass", 0, &T3dTuningSwitches::TinGrass},
        {"DemPipeline", 0, &T3dTuningSwitches::DemPipeline},
        {"DemRendering", 0, &T3dTuningSwitches::DemRendering},
        {"DemDrawingDistance", 10, &T3dTuningSwitches::DemDrawingDistance},
        {"DemTiles", 0, &T3dTuningSwitches::DemTiles},
        {"DemWireframe", 0, &T3dTuningSwitches::DemWireframe},
        {"DemLod", 0, &T3dTuningSwitches::DemLod},
        {"DemLodScreenError", 15, &T3dTuningSwitches::DemLodScreenError},
        {"DemLodLinkMerging", 0, &T3dTuningSwitches::DemLodLinkMerging},
        {"DemLodLinkColoring", 0, &T3dTuningSwitches::DemLodLinkColoring},
        {"DemLodCrackFixing", 0, &T3dTuningSwitches::DemLodCrackFixing},
        {"CrossSectionsVisible", 0, &T3dTuningSwitches::CrossSectionsVisible},
        {"CrossSectionsWireframe", 0, &T3dTuningSwitches::CrossSectionsWireframe},
        {"CrossSectionsCurves", 0, &T3dTuningSwitches::CrossSectionsCurves},
        {"CrossSectionsVariation", 19, &T3dTuningSwitches::CrossSectionsVariation},
        {"StripesVisible", 0, &T3dTuningSwitches::StripesVisible},
        {"StripesSamplingStep", 3, &T3dTuningSwitches::StripesSamplingStep},
        {"StripesLod", 0, &T3dTuningSwitches::StripesLod},
        {"StripesLodTolerance", 3, &T3dTuningSwitches::StripesLodTolerance},
        {"StripesWireframe", 0, &T3dTuningSwitches::StripesWireframe},
        {"StripeKind", 6, &T3dTuningSwitches::StripeKind},
        {"StripeRoadKind", 2, &T3dTuningSwitches::StripeRoadKind},
        {"StripeWide", 0, &T3dTuningSwitches::StripeWide},
        {"StripeColor", 1, &T3dTuningSwitches::StripeColor},
        {"StripeRoadAsSource", 0, &T3dTuningSwitches::StripeRoadAsSource},
        {"StripeDiagram", 1, &T3dTuningSwitches::StripeDiagram},
        {"LinesVisible", 0, &T3dTuningSwitches::LinesVisible},
        {"LinesRoadAsSource", 0, &T3dTuningSwitches::LinesRoadAsSource},
        {"LinesClipping", 0, &T3dTuningSwitches::LinesClipping},
        {"LinesMultipass", 0, &T3dTuningSwitches::LinesMultipass},
        {"LinesMergeStrips", 0, &T3dTuningSwitches::LinesMergeStrips},
        {"LinesClipStrips", 0, &T3dTuningSwitches::LinesClipStrips},
        {"LinesWireframe", 0, &T3dTuningSwitches::LinesWireframe},
        {"LineStyle", 2, &T3dTuningSwitches::LineStyle},
        {"LineSegments", 3, &T3dTuningSwitches::LineSegments},
        {"LineWidth", 0, &T3dTuningSwitches::LineWidth},
        {"LineJoinStyle", 4, &T3dTuningSwitches::LineJoinStyle},
        {"LineCapStyle", 4, &T3dTuningSwitches::LineCapStyle},
        {"LineCapAlignment", 2, &T3dTuningSwitches::LineCapAlignment},
        {"LineClosed", 0, &T3dTuningSwitches::LineClosed},
        {"LinePatternName", 0, &T3dTuningSwitches::LinePatternName},
        {"LinePatternAngle", 35, &T3dTuningSwitches::LinePatternAngle},
        {"LinePatternScale", 15, &T3dTuningSwitches::LinePatternScale},
        {"LineFillWidth", 0, &T3dTuningSwitches::LineFillWidth},
        {"LineFillJoinStyle", 4, &T3dTuningSwitches::LineFillJoinStyle},
        {"LineFillCapStyle", 4, &T3dTuningSwitches::LineFillCapStyle},
        {"LineFillCapAlignment", 2, &T3dTuningSwitches::LineFillCapAlignment},
        {"LineArcQuality", 4, &T3dTuningSwitches::LineArcQuality},
        {"LineColor", 1, &T3dTuningSwitches::LineColor},
        {"LineTextureMode", 1, &T3dTuningSwitches::LineTextureMode},
        {"LineTextureSet", 2, &T3dTuningSwitches::LineTextureSet},
        {"LineTextureScaled", 0, &T3dTuningSwitches::LineTextureScaled},
        {"MarkingsVisible", 0, &T3dTuningSwitches::MarkingsVisible},
        {"MarkingsClipping", 0, &T3dTuningSwitches::MarkingsClipping},
        {"MarkingsWireframe", 0, &T3dTuningSwitches::MarkingsWireframe},
        {"MarkingsTextureBased", 0, &T3dTuningSwitches::MarkingsTextureBased},
        {"MarkingsRoadAsSource", 0, &T3dTuningSwitches::MarkingsRoadAsSource},
        {"MarkingsTesselation", 0, &T3dTuningSwitches::MarkingsTesselation},
        {"MarkingsTesselationStep", 3, &T3dTuningSwitches::MarkingsTesselationStep},
        {"MarkingKind", 3, &T3dTuningSwitches::MarkingKind},
        {"MarkingColor", 1, &T3dTuningSwitches::MarkingColor},
        {"BarriersVisible", 0, &T3dTuningSwitches::BarriersVisible},
        {"BarriersPostType", 3, &T3dTuningSwitches::BarriersPostType},
        {"BarriersLod", 0, &T3dTuningSwitches::BarriersLod},
        {"BarriersBoundingVolume", 0, &T3dTuningSwitches::BarriersBoundingVolume},
        {"TagsVisible", 0, &T3dTuningSwitches::TagsVisible},
        {"ModelsVisible", 0, &T3dTuningSwitches::ModelsVisible},
        {"ModelsLod", 0, &T3dTuningSwitches::ModelsLod},
        {"ModelsBoundingVolume", 0, &T3dTuningSwitches::ModelsBoundingVolume},
        {"CarVisible", 0, &T3dTuningSwitches::CarVisible},
        {"SnapPositionX", 4, &T3dTuningSwitches::SnapPositionX},
        {"SnapPositionY", 4, &T3dTuningSwitches::SnapPositionY},
        {"SnapAngle", 4, &T3dTuningSwitches::SnapAngle},
        {"ExternalView", 0, &T3dTuningSwitches::ExternalView},
        {"ViewQuadTree", 0, &T3dTuningSwitches::ViewQuadTree},
        {"InfiniteGrid", 0, &T3dTuningSwitches::InfiniteGrid},
        {"SlopeGraphVisible", 0, &T3dTuningSwitches::SlopeGraphVisible},
        {"LogoType", 2, &T3dTuningSwitches::LogoType},
        {"LogoSize", 2, &T3dTuningSwitches::LogoSize},
        {"InsetPosition", 3, &T3dTuningSwitches::InsetPosition},
        {"FramesPerSecond", 0, &T3dTuningSwitches::FramesPerSecond},
        {"AnisotropicFiltering", 0, &T3dTuningSwitches::AnisotropicFiltering},
    };
    // The array is initialised just once, so the 0 in LinePatternName's row is overwritten on
    // every call with the current count. Spans handed out earlier view the same array and see the
    // new range too.
    for (T3dTuningSwitchInfo& info : table)
        if (std::string_view(info.Name) == "LinePatternName")
            info.Max = T3dFillPatternCount;
    return table;
}

// Changes the record passed in, which need not be the process-wide one. The field's type decides
// the action, and a double matches neither branch, so a click leaves it as it was.
void ClickT3dTuningSwitch(T3dTuningSwitches& Switches, const T3dTuningSwitchInfo& Info)
{
    // The lambda is instantiated once for each field type in the variant, and the constexpr tests
    // keep just the branch that suits that type.
    std::visit(
        [&](auto member) {
            // Must be a reference, or the click would change a copy and the switch would keep its
            // value.
            auto& value = Switches.*member;
            using T = std::remove_reference_t<decltype(value)>;
            // The flag test has to come first because bool also counts as an integral type. The
            // index branch compares with >= so that a value above Max, possible for
            // LinePatternName when the pattern count drops, returns to 0 instead of climbing on.
            // With Max 3, 2 becomes 3 and 3 becomes 0.
            if constexpr (std::is_same_v<T, bool>)
                value = !value;
            else if constexpr (std::is_integral_v<T>)
                value = int32_t(value) >= Info.Max ? T(0) : T(value + 1);
        },
        Info.Field);
}

// Start values come from the member initialisers of the struct, so a new switch is reset without
// any change here. The record is overwritten in place and references to it stay valid.
void ResetT3dDebug()
{
    T3dTuningSwitches& s = T3dSwitches();
    // Has to be read before the assignment below, which overwrites it with false.
    const bool curves = s.CrossSectionsCurves;
    s = T3dTuningSwitches{};
    s.CrossSectionsCurves = curves;
}

// Steps holds the sizes in the units of Value, and its entries must not be zero because the value
// is divided by one of them.
double SnapToStep(double Value, int32_t Step, std::span<const double> Steps)
{
    // Step 0 means no snapping. The test for values below 1 comes first, so a negative Step never
    // reaches the cast to size_t, where it would turn into a huge number. A Step past the last
    // entry also returns the value unchanged.
    if (Step < 1 || size_t(Step) > Steps.size())
        return Value;
    const double c = Steps[size_t(Step) - 1];
    // nearbyint follows the current floating-point rounding mode; the default one sends halves to
    // the even neighbour, so on a step of 1 both 1.5 and 2.5 become 2. Negative values snap in the
    // same way: -1.26 on a step of 0.5 gives -1.5.
    return c * std::nearbyint(Value / c);
}

// Each axis uses its own switch, so one coordinate can snap while the other passes through
// untouched. The grid is anchored at the origin of P's coordinates.
polyra::vcTVector2 SnapToGridStep(const polyra::vcTVector2& P)
{
    const T3dTuningSwitches& s = T3dSwitches();
    polyra::vcTVector2 r;
    r.X = SnapToStep(P.X, s.SnapPositionX, SnapPositionSteps);
    r.Y = SnapToStep(P.Y, s.SnapPositionY, SnapPositionSteps);
    return r;
}

// Takes and returns radians. Full turns are not removed: 7 rad on the 60 degree step is 6.68 steps
// and becomes 7 steps, about 7.33 rad.
double SnapToAngleStep(double Angle) { return SnapToStep(Angle, T3dSwitches().SnapAngle, SnapAngleSteps); }

const std::array<polyra::TStyledThickLinePattern, 4>& LineDashPatterns()
{
    using polyra::StyledThickLinePattern;
    // The position in this array is the LineSegments value, whose table range ends at 3. Adding or
    // removing a pattern means changing that Max and the array size together, and reordering them
    // changes what an index selects.
    static const std::array<polyra::TStyledThickLinePattern, 4> patterns{
        StyledThickLinePattern({1}), StyledThickLinePattern({0.5, 0.5}), StyledThickLinePattern({2, 1, 4, 1}),
        StyledThickLinePattern({1, 0.5})};
    return patterns;
}

}  // namespace vialtro

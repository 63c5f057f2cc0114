// The 3D tuning switches, their reset and the editor snapping.
#include "view3d/tuning/tuning_switches.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace vialtro;

namespace {

// Saves the process-wide switches and gives them back.
struct TSwitchesGuard {
    // The copy is made when the guard is built, so a test must declare the guard before it writes
    // a switch.
    T3dTuningSwitches Saved = T3dSwitches();
    // Runs on every way out of a test, so changed switches do not leak into the next one in the
    // same process.
    ~TSwitchesGuard() { T3dSwitches() = Saved; }
};

}  // namespace

TEST(TuningSwitches, SnapStepsRoundHalvesToEven)
{
    TSwitchesGuard guard;
    // Position step 2 selects the entry 0.5, and step 0 on Y switches snapping off for that axis
    // alone.
    T3dSwitches().SnapPositionX = 2;
    T3dSwitches().SnapPositionY = 0;
    const polyra::vcTVector2 p = SnapToGridStep(polyra::vcTVector2{{{1.26, 7.777}}});
    // 1.26 / 0.5 is 2.52, which rounds to 3, and 3 * 0.5 gives 1.5.
    EXPECT_DOUBLE_EQ(p.X, 1.5);
    EXPECT_DOUBLE_EQ(p.Y, 7.777);
    T3dSwitches().SnapAngle = 4;
    // Angle step 4 is 15 degrees, so 0.3 rad is 1.146 steps and snaps to one step.
    EXPECT_DOUBLE_EQ(SnapToAngleStep(0.3), std::numbers::pi / 12);
    EXPECT_DOUBLE_EQ(SnapToStep(2.5, 1, SnapPositionSteps), 2.0);  // 2.5 m on a 1 m step: even
    EXPECT_DOUBLE_EQ(SnapToStep(3.5, 1, SnapPositionSteps), 4.0);
    EXPECT_DOUBLE_EQ(SnapToStep(3.3, 0, SnapPositionSteps), 3.3);
    EXPECT_DOUBLE_EQ(SnapToStep(3.3, 5, SnapPositionSteps), 3.3);  // outside the table: unchanged
}

TEST(TuningSwitches, ResetSparesCrossSectionsCurves)
{
    TSwitchesGuard guard;
    // A reference, not a copy: the reset assigns into the same record, so the checks below see its
    // result.
    T3dTuningSwitches& s = T3dSwitches();
    s.CrossSectionsCurves = true;
    s.StripesVisible = false;
    s.LineWidth = 9;
    s.SnapAngle = 3;
    ResetT3dDebug();
    EXPECT_TRUE(s.CrossSectionsCurves);
    EXPECT_TRUE(s.StripesVisible);
    EXPECT_EQ(s.LineWidth, 0.15);
    EXPECT_EQ(s.SnapAngle, 0);
}

TEST(TuningSwitches, RangesAndStartValuesAsOneTable)
{
    struct TRow {
        const char* Name;
        int32_t Max;
        double Start;
    };
    const TRow rows[] = {
        {"TerrainMode", 1, 0},       {"TinSlopeThreshold", 17, 5},   {"TinTileFactor", 3, 2},
        {"TinSelectFunction", 4, 4}, {"DemRendering", 0, 1},         {"DemDrawingDistance", 10, 5},
        {"DemLodScreenError", 15, 2}, {"CrossSectionsVariation", 19, 10}, {"StripesSamplingStep", 3, 2},
        {"StripeKind", 6, 3},        {"StripeRoadKind", 2, 1},       {"LineStyle", 2, 1},
        {"LineWidth", 0, 0.15},      {"LineJoinStyle", 4, 4},        {"LinePatternAngle", 35, 0},
        {"LinePatternScale", 15, 8}, {"LineArcQuality", 4, 2},       {"MarkingsTesselationStep", 3, 0},
        {"MarkingKind", 3, 0},       {"BarriersPostType", 3, 3},     {"SnapPositionX", 4, 0},
        {"SnapAngle", 4, 0},         {"InsetPosition", 3, 0},        {"AnisotropicFiltering", 0, 1},
        {"LinePatternName", 1, 1},
    };
    // A fresh record supplies the start values, so switches changed elsewhere in the process
    // cannot affect the comparison.
    const T3dTuningSwitches start;
    const auto table = T3dTuningSwitchTable();
    EXPECT_EQ(table.size(), 89u);
    for (const TRow& row : rows) {
        const T3dTuningSwitchInfo* info = nullptr;
        for (const T3dTuningSwitchInfo& i : table)
            if (std::string_view(i.Name) == row.Name)
                info = &i;
        // Stops the test on a misspelt or dropped name, before the null pointer would be read
        // below.
        ASSERT_NE(info, nullptr) << row.Name;
        EXPECT_EQ(info->Max, row.Max) << row.Name;
        // Reads the field through its member pointer and widens flags, bytes and ints to double,
        // so one Start column serves all the types; a true flag compares as 1.
        const double value = std::visit([&](auto m) { return double(start.*m); }, info->Field);
        EXPECT_EQ(value, row.Start) << row.Name;
    }
}

TEST(TuningSwitches, ClickingAnIndexedSwitchWrapsAfterItsRange)
{
    T3dTuningSwitches s;
    const auto table = T3dTuningSwitchTable();
    for (const T3dTuningSwitchInfo& info : table)
        if (std::string_view(info.Name) == "StripesSamplingStep") {
            // Starting at 2 with a Max of 3, four clicks go 3, 0, 1, 2, a full cycle back to the
            // start value.
            for (int k = 0; k < 4; ++k)
                ClickT3dTuningSwitch(s, info);
            EXPECT_EQ(s.StripesSamplingStep, 2);
            // Two more clicks go to 3 and then wrap to 0.
            ClickT3dTuningSwitch(s, info);
            ClickT3dTuningSwitch(s, info);
            EXPECT_EQ(s.StripesSamplingStep, 0);
        } else if (std::string_view(info.Name) == "TinWireframe") {
            ClickT3dTuningSwitch(s, info);
            EXPECT_TRUE(s.TinWireframe);
        }
}

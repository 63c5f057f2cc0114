// The options of direct ramps and loops: their settings sections, the
// exchange with an interchange's diverge record and the tangent length of
// the ramp's curve.
#include "core/folders.h"
#include "core/my_ini_file.h"
#include "road/plan_junctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// Gives each test a settings folder of its own: the constructor points the global SettingsFolder
// at a new temporary directory, and the save and load calls without an ini argument then work on
// files there. Saved is initialized before the constructor body runs, so it holds the value from
// before the change.
struct RampSettings : ::testing::Test {
    fs::path Dir;
    TPath Saved = SettingsFolder;
    RampSettings()
    {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable string that
        // lives until the path has been copied from it.
        std::string pattern = (fs::temp_directory_path() / "vialtro-ramps-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
        SettingsFolder = Dir;
    }
    ~RampSettings() override
    {
        // Restored before the directory goes, so the global does not name a deleted folder.
        SettingsFolder = Saved;
        fs::remove_all(Dir);
    }
};

// The keys both sections share, in the order they are written. The comparison is exact, so order
// and spelling count, including "Div." beside "Div".
const std::vector<std::string> RampKeys = {
    "Main Road Lane Width",       "Main Road Trans. Lane Width", "Deceleration Length",
    "Transition Length",          "Div. Road Width",             "Div. Road Shoulder",
    "Div. Road Trans. Lane Width", "Div. Road Widen Length",     "Div Road Radius",
    "Div Road In Cloth. Param.",  "Common Length",               "Main Total Road Lane Width",
    "Div Road Out Cloth. Param."};

}  // namespace

TEST_F(RampSettings, SavedSectionsHoldTheirKeysInOrderWithTheSwitchAsZeroOrOne)
{
    TDirectRampOptions d;
    d.UseDist = true;
    d.Dist = 75;
    d.DstRadius = 120;
    SaveDirectRampOptions(d);
    TLoopOptions l;
    l.DstParam2 = 44;
    SaveLoopOptions(l);
    // Opened after both saves, so the test also shows that saving the loop section leaves the
    // direct ramp section in place.
    TMyIniFile ini(Dir / "Vialtro.ini");
    std::vector<std::string> direct = RampKeys;
    for (const char* k : {"On Distance", "Distance", "Extra Distance"})
        direct.push_back(k);
    EXPECT_EQ(ini.ReadSection("Direct Ramp Options"), direct);
    EXPECT_EQ(ini.ReadSection("Loop Options"), RampKeys);
    EXPECT_EQ(ini.ReadString("Direct Ramp Options", "On Distance", ""), "1");
    d.UseDist = false;
    SaveDirectRampOptions(d);
    // A second reader is opened after the save, so the check does not depend on whether the first
    // one notices a changed file.
    TMyIniFile again(Dir / "Vialtro.ini");
    EXPECT_EQ(again.ReadString("Direct Ramp Options", "On Distance", ""), "0");

    TDirectRampOptions back;
    LoadDirectRampOptions(back);
    EXPECT_EQ(back.Dist, 75);
    EXPECT_EQ(back.DstRadius, 120);
    EXPECT_FALSE(back.UseDist);
    TLoopOptions loopBack;
    LoadLoopOptions(loopBack);
    EXPECT_EQ(loopBack.DstParam2, 44);
}

TEST_F(RampSettings, TheOlderFileIsReadWhileTheCurrentOneIsMissing)
{
    // The radius has a decimal comma: "65,5" must load as 65.5.
    std::ofstream(Dir / "Pelvo.ini") << "[Loop Options]\nDiv Road Radius=65,5\n"
                                        "[Direct Ramp Options]\nOn Distance=1\nCommon Length=12\n";
    TLoopOptions l;
    LoadLoopOptions(l);
    EXPECT_EQ(l.DstRadius, 65.5);
    EXPECT_EQ(l.DstParam, 30);  // a missing key keeps its value
    TDirectRampOptions d;
    LoadDirectRampOptions(d);
    EXPECT_TRUE(d.UseDist);
    EXPECT_EQ(d.D1Length, 12);
    // Once the current file exists the older one is not read.
    std::ofstream(Dir / "Vialtro.ini") << "[Loop Options]\nDiv Road Radius=70\n";
    // Loaded into the same object, which still holds 65.5 from the older file, so 70 can only come
    // from the current one.
    LoadLoopOptions(l);
    EXPECT_EQ(l.DstRadius, 70);
}

TEST_F(RampSettings, ValuesThatAreNoFiniteNumbersKeepTheirsAndARadiusStaysAtLeastFive)
{
    // Two outcomes are told apart: a finite number below the limit is raised to it ("3" gives 5),
    // while text that gives no finite number leaves the creation value 50. "1e999" belongs to the
    // second group because it overflows a double.
    struct TCase {
        const char* Text;
        double Radius;
    } cases[] = {{"3", 5}, {"0", 5}, {"-40", 5}, {"abc", 50}, {"1e999", 50}, {"nan", 50}, {"80", 80}};
    for (const TCase& c : cases) {
        TMyIniFile ini("none.ini", std::string("[Loop Options]\nDiv Road Radius=") + c.Text + "\n");
        TLoopOptions l;
        LoadLoopOptions(l, ini);
        EXPECT_EQ(l.DstRadius, c.Radius) << c.Text;
    }
}

TEST(RampOptions, DefaultsAndTheExchangeWithTheDivergeRecord)
{
    TDirectRampOptions d;
    // Starts away from the default, so the 50 below shows that the field is really overwritten.
    d.DstRadius = 1;
    DefaultDirectRampOptions(d);
    EXPECT_EQ(d.DstRadius, 50);
    EXPECT_EQ(d.DecelerationLength, 150);
    EXPECT_EQ(d.TransLength, 60);
    EXPECT_EQ(d.Dist, 50);
    EXPECT_FALSE(d.UseDist);

    d.SrcRoadLane = 3.5;
    d.DstParam2 = 41;
    d.D1Length = 14;
    TDivergeRec rec;
    // The station and the angle are not part of the options; these marks show that the export
    // leaves them alone.
    rec.Xth = 777;
    rec.DstAngle = 33;
    DirectRampOptionsToDiverge(d, rec);
    EXPECT_EQ(rec.SrcRoadLane, 3.5);
    EXPECT_EQ(rec.DstParam2, 41);
    EXPECT_EQ(rec.D1Length, 14);
    EXPECT_EQ(rec.Xth, 777);
    EXPECT_EQ(rec.DstAngle, 33);
    TRampOptions back;
    RampOptionsFromDiverge(back, rec);
    EXPECT_EQ(back.SrcRoadLane, 3.5);
    EXPECT_EQ(back.DstParam2, 41);
    TLoopOptions l;
    l.DstRadius = 90;
    // Goes into the record already filled above, so the radius must be replaced.
    LoopOptionsToDiverge(l, rec);
    EXPECT_EQ(rec.DstRadius, 90);
}

TEST(RampOptions, TangentLengthHasNoAsymmetryWithoutDeflectionOrWhenSymmetric)
{
    TRampOptions o;
    o.DstRadius = 100;
    o.DstParam = 60;
    o.DstParam2 = 60;
    // Equal parameters: both ends alike.
    EXPECT_NEAR(o.TangentLength(40, true, false, false), o.TangentLength(40, false, false, false), 1e-9);
    o.DstParam2 = 40;
    // The parameters are now 60 and 40, yet at zero deflection swapping the ends' roles changes
    // nothing; at 40 degrees it does.
    EXPECT_NEAR(o.TangentLength(0, true, false, false), o.TangentLength(0, true, true, false), 1e-12);
    EXPECT_NE(o.TangentLength(40, true, false, false), o.TangentLength(40, true, true, false));
    // No radius: the plain tangent and the common length.
    o.DstRadius = 0;
    EXPECT_NEAR(o.TangentLength(40, true, false, false), o.D1Length, 1e-12);
    // A parameter beyond 2 R counts as no clothoid on that end.
    o.DstRadius = 10;
    // The limit is 2 * 10 = 20. DstParam2 is still 40 and exceeds it too, so neither end has a
    // clothoid and the result is 10 * tan(20°), about 3.64, plus D1Length.
    o.DstParam = 25;
    const double d = 40 * M_PI / 180;
    EXPECT_TRUE(std::isfinite(o.TangentLength(40, true, true, false)));
    EXPECT_NEAR(o.TangentLength(40, true, true, false), 10 * std::tan(d / 2) + o.D1Length, 1e-9);
}

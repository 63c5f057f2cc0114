// Road option presets: the key order of a section, the round trip, partial
// sections and bad values, and the two partial copies.
#include "core/log.h"
#include "core/my_ini_file.h"
#include "core/road_options.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::TempFolder;

namespace {

// In-memory settings files write themselves back when changed: give them a
// place in a temporary folder, never the working folder.
fs::path ScratchIni(const char* name)
{
    // Function-local static: one folder is made at the first call and shared by the tests of this
    // process. It outlives the settings objects local to a test, so their write-back on
    // destruction still finds it. Objects alive at the same time need different names, as x.ini
    // and y.ini have below.
    static TempFolder scratch;
    return scratch.Path / name;
}

}  // namespace

namespace {

// A record with a distinct value in every field.
TRoadOptions Distinct()
{
    TRoadOptions o;
    DefaultRoadOptions(o);
    // The step is added before the assignment, so DesignSpeed gets 2.75, AllowedSpeed 4.25,
    // Friction 5.75 and so on. These are multiples of a quarter, exact in binary, and two swapped
    // fields cannot pass for each other.
    double v = 1.25;
    for (double* d : {&o.DesignSpeed, &o.AllowedSpeed, &o.Friction, &o.Classic_R, &o.Classic_A, &o.Classic_L,
                      &o.Classic_e, &o.VehicleLength, &o.PlatosLeft, &o.PlatosRight, &o.ErismaLeft, &o.ErismaRight,
                      &o.NisidaLeft, &o.NisidaRight, &o.PlatosCircLeft, &o.PlatosCircRight, &o.LeaLeft, &o.LeaRight,
                      &o.SecAxisLeft, &o.SecAxisRight, &o.CircLane, &o.SweptPathDistLeft, &o.SweptPathDistRight,
                      &o.MaxEpCurve, &o.EpNormLeft, &o.EpNormRight, &o.EpErismaLeft, &o.EpErismaRight, &o.EpiklDiff,
                      &o.EpiklOuterCurve, &o.DsMin, &o.DsMax, &o.DsCycle, &o.EpiklInLine, &o.MinLineLength,
                      &o.UnionDistOmoropes, &o.UnionDistAntiropes, &o.SuperElevation, &o.DiaLineStep,
                      &o.DiaCurveStep, &o.DiaRestLength, &o.DiaFixedDist, &o.DiaZoneLength, &o.DiaZoneWidthLeft,
                      &o.DiaZoneWidthRight, &o.SlopeMaxSamplingStep, &o.SlopeMinSamplingStep,
                      &o.NeededVisLengthMul})
        *d = (v += 1.5);
    // Counts up before assigning: VehicleType gets 4, RoadType 5, up to 13 for
    // SlopeColorScaleIndex.
    int32_t n = 3;
    for (int32_t* i : {&o.VehicleType, &o.RoadType, &o.GroundType, &o.CorridorType, &o.EpiklErismaType,
                       &o.EpCalcType, &o.EniaiaEpiklish, &o.DiaStartDiaNo, &o.DiaSymmPiknOnLineNo,
                       &o.SlopeColorScaleIndex})
        *i = ++n;
    // Set by hand and not by the counter, because the loader refuses some turn types: 7 and -3
    // leave the record's value in the bad-value test below, while 10 and 22 are taken.
    o.KorType = 10;
    // Two values cannot be distinct over so many flags, so each is turned away from its default. A
    // flag lost on the way then comes back as the default and shows.
    for (bool* b : {&o.LseForRail, &o.UniDirectional, &o.SameDirection, &o.RightTrafficDirection, &o.FullHelpPrani,
                    &o.OriogrFollowAxes, &o.NisidesFollowAxes, &o.AASHTOHalfKlisi, &o.DiaInsertEpsillon,
                    &o.DiaInsertOmega, &o.DiaInsertDelta, &o.DiaSymmPiknOnLine, &o.DiaSymmPiknOnStart,
                    &o.DiaSymmPiknOnCurve, &o.DiaRawPikn, &o.DiaRawInsertCardinals, &o.DiaAddLseSections})
        *b = !*b;
    o.OptionsName = "Τύπος δοκιμής";
    o.RoadDescription = "περιγραφή";
    o.CountrySpecs = "XX";
    for (size_t i = 0; i < o.cDiaName.size(); ++i)
        o.cDiaName[i] = "N" + std::to_string(i);
    // Differs from the default 0.005, so the round trip can tell a kept default from a loaded
    // value.
    o.DiaDEMSecPointsReduction = 0.125;
    return o;
}

TEST(RoadPresets, SectionHoldsTheKeysInTheirOrder)
{
    TMyIniFile ini(ScratchIni("presets.ini"), "");
    TRoadOptions o;
    DefaultRoadOptions(o);
    // This flag is stored under the key "ExtCircSlopes", whose text is checked as "1" below.
    o.FullHelpPrani = true;
    o.SaveTo(ini, "P");
    const std::vector<std::string> keys = ini.ReadSection("P");
    // Stops the test when the count is wrong, since the iterator range and the indices up to 91
    // below rely on it.
    ASSERT_EQ(keys.size(), 92u);
    const std::vector<std::string> head(keys.begin(), keys.begin() + 22);
    const std::vector<std::string> expected = {
        "Options Name", "Road Description", "Design Speed", "Allowed Speed", "Friction Coeff.", "Turn Type",
        "Classic R", "Classic A", "Classic L", "Classic e", "Vehicle Type", "Vehicle Length", "Road Type",
        "Ground Type", "Country Specifications", "Corridor Type", "LseForRail", "UniDirectional", "SameDirection",
        "RightTrafficDirection", "ExtCircSlopes", "Pavement Width Left"};
    EXPECT_EQ(head, expected);
    // Key 78 is the last one before the 13 diatomh names at 79 to 91. The names are not written in
    // array order: "FirstDia Name" is the second of them but takes its text from cDiaName[8].
    EXPECT_EQ(keys[78], "Needed Vis. Length Mul.");
    EXPECT_EQ(keys[79], "NormalDia Name");
    EXPECT_EQ(keys[80], "FirstDia Name");
    EXPECT_EQ(keys[83], "ADia Name");
    EXPECT_EQ(keys[91], "InterHelpDia Name");
    EXPECT_EQ(ini.ReadString("P", "ExtCircSlopes", ""), "1");
    EXPECT_EQ(ini.ReadString("P", "FirstDia Name", ""), o.cDiaName[8]);
    // The point reduction is a field of the record that SaveTo does not write, which is why the
    // round trip treats it apart.
    EXPECT_FALSE(ini.ValueExists("P", "DiaDEMSecPointsReduction"));
}

TEST(RoadPresets, RoundTripKeepsEveryFieldButThePointReduction)
{
    TempFolder t;
    const fs::path file = t.Path / "sub" / "RoadTemplates.ini";
    const TRoadOptions a = Distinct();
    a.Save(file, "P");  // makes the missing folder
    TRoadOptions b;
    DefaultRoadOptions(b);
    ASSERT_TRUE(b.Load(file, "P"));
    // The section has no key for this field, so b keeps its default and does not get the 0.125 of
    // a.
    EXPECT_EQ(b.DiaDEMSecPointsReduction, 0.005);
    b.DiaDEMSecPointsReduction = a.DiaDEMSecPointsReduction;
    // Every field compared through the section they write.
    TMyIniFile x(ScratchIni("x.ini"), ""), y(ScratchIni("y.ini"), "");
    a.SaveTo(x, "P");
    b.SaveTo(y, "P");
    // Comparing the two texts covers all saved keys at once. The checks after it look at a few
    // fields of the record directly, among them Greek text and the last of the names.
    EXPECT_EQ(x.Text(), y.Text());
    EXPECT_EQ(b.KorType, 10);
    EXPECT_EQ(b.OptionsName, "Τύπος δοκιμής");
    EXPECT_EQ(b.cDiaName[12], "N12");
    // A section that is not there is reported by the return value.
    EXPECT_FALSE(b.Load(file, "missing"));
}

TEST(RoadPresets, PartialSectionsAndBadValuesKeepTheRecord)
{
    TRoadOptions d;
    DefaultRoadOptions(d);
    // The defaults as SaveTo writes them, the reference text for the cases below.
    TMyIniFile ref(ScratchIni("ref.ini"), "");
    d.SaveTo(ref, "P");
    // A section text with the DesignSpeed and KorType expected after loading it over the defaults,
    // which are 60 and 1.
    struct TCase {
        const char* text;
        double speed;
        int32_t korType;
    };
    // Values that are not finite or not numbers leave the default speed of 60. A bad value does
    // not end the loading: after "abc" the turn type 22 is still taken.
    const TCase cases[] = {
        {"[P]\nDesign Speed=80\n", 80, 1},
        {"[P]\nDesign Speed=nan\n", 60, 1},
        {"[P]\nDesign Speed=inf\nTurn Type=7\n", 60, 1},
        {"[P]\nDesign Speed=abc\nTurn Type=22\n", 60, 22},
        {"[P]\nTurn Type=-3\n", 60, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        TMyIniFile ini("p.ini", c.text);
        TRoadOptions o = d;
        // Loading succeeds even with a refused value, because the section itself exists.
        ASSERT_TRUE(o.LoadFrom(ini, "P"));
        EXPECT_EQ(o.DesignSpeed, c.speed);
        EXPECT_EQ(o.KorType, c.korType);
        // Nothing else changed.
        o.DesignSpeed = d.DesignSpeed;
        // With the two fields under test put back, the record must write the same text as the
        // defaults, so a change to another saved field would show here.
        o.KorType = d.KorType;
        TMyIniFile out(ScratchIni("o.ini"), "");
        o.SaveTo(out, "P");
        EXPECT_EQ(out.Text(), ref.Text());
    }
}

TEST(RoadPresets, PartialCopiesTakeOnlyTheirGroup)
{
    TRoadOptions d;
    DefaultRoadOptions(d);
    const TRoadOptions src = Distinct();
    // Each copy starts from the defaults and takes from a source that differs from them, such as a
    // DesignSpeed of 2.75 against 60. A field copied by mistake is therefore as visible as one
    // left out.
    TRoadOptions slopes = d;
    slopes.CopySlopesFrom(src);
    EXPECT_EQ(slopes.PlatosLeft, d.PlatosLeft);
    // The last of the width fields in the order Distinct fills them, with MaxEpCurve right after
    // it: the two checks hold the border between the groups.
    EXPECT_EQ(slopes.SweptPathDistRight, d.SweptPathDistRight);
    EXPECT_EQ(slopes.MaxEpCurve, src.MaxEpCurve);
    EXPECT_EQ(slopes.SuperElevation, src.SuperElevation);
    EXPECT_EQ(slopes.AASHTOHalfKlisi, src.AASHTOHalfKlisi);
    // The speed belongs to neither group, so both copies must leave it.
    EXPECT_EQ(slopes.DesignSpeed, d.DesignSpeed);
    TRoadOptions widths = d;
    widths.CopyWidthsFrom(src);
    EXPECT_EQ(widths.PlatosLeft, src.PlatosLeft);
    // The widths group also takes flags, not just lengths.
    EXPECT_EQ(widths.NisidesFollowAxes, src.NisidesFollowAxes);
    EXPECT_EQ(widths.SweptPathDistRight, src.SweptPathDistRight);
    EXPECT_EQ(widths.MaxEpCurve, d.MaxEpCurve);
    EXPECT_EQ(widths.DsCycle, d.DsCycle);
    EXPECT_EQ(widths.DesignSpeed, d.DesignSpeed);
}

}  // namespace

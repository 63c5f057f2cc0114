/*
 * Checks how the file of road templates is created, repaired and read back. EnsureRoadTemplates
 * writes the built-in templates and settles the global RoadTemplate selection, so the tests call
 * it before they open RoadTemplatesFile(). LoadRoadTemplate then reads one section into a record.
 * The fixture gives each test its own installation and resets the global language, country and
 * selection that the tests rely on. The reference curve is compared with a numerical integration
 * made here, so the expected shift does not come from the code under test.
 */
#include "core/language.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/road_templates.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::PortableInstallation;

namespace {

struct RoadTemplates : ::testing::Test {
    // A member, so the folders are set up before the constructor body runs, and GoogleTest builds
    // a new fixture for each test.
    PortableInstallation Installation;
    RoadTemplates()
    {
        // These are globals that outlast a test: one below leaves the language at "EN" and a
        // selection behind, which would change the results of the next.
        CurrentLanguage = "EL";
        CountrySpecification = "GR";
        RoadTemplate.clear();
    }
    TRoadTemplateOptions Load(const char* name)
    {
        TRoadTemplateOptions o;
        TMyIniFile ini(RoadTemplatesFile());
        // An EXPECT, because the ASSERT macros need a function returning void. After a failure the
        // test goes on with the record as it is.
        EXPECT_TRUE(LoadRoadTemplate(o, ini, name)) << name;
        return o;
    }
};

// The shift of the circle by a clothoid, integrated numerically here.
double ShiftByIntegration(double r, double a)
{
    // Simpson's rule over the clothoid's length, with weights 1, 4, 2, ..., 4, 1; n must stay even
    // for that pattern. The sum gives the end's offset from the tangent, from which the circle's
    // own part is taken. For r = 200 and a = 100: l = 50, the offset is about 2.081, the circle's
    // part about 1.560, and the shift about 0.52.
    const double l = a * a / r;
    const int n = 20000;
    double y = 0;
    for (int i = 0; i <= n; ++i) {
        double s = l * i / n;
        double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        y += w * std::sin(s * s / (2 * a * a));
    }
    y *= l / n / 3;
    return y - r * (1 - std::cos(l / (2 * r)));
}

}  // namespace

TEST_F(RoadTemplates, FirstStartWritesAllTemplatesInOrder)
{
    EnsureRoadTemplates();
    TMyIniFile ini(RoadTemplatesFile());
    auto sections = ini.ReadSections();
    // Must hold before sections[19] is read.
    ASSERT_EQ(sections.size(), 20u);
    EXPECT_EQ(sections, BuiltInRoadTemplateNames());
    EXPECT_EQ(sections[0], "Type 1");
    EXPECT_EQ(sections[1], "Type 2");
    EXPECT_EQ(sections[2], "Τύπος 1");
    EXPECT_EQ(sections[19], "Τύπος η1");
    // The selection was empty, so it falls to the first template of the current language, here
    // "EL".
    EXPECT_EQ(RoadTemplate, "Τύπος 1");
    EXPECT_EQ(ini.ReadString("Type 1", "Country Specifications", ""), "INT");
    EXPECT_EQ(ini.ReadString("Τύπος β2", "Country Specifications", ""), "GR");
    EXPECT_EQ(ini.ReadString("Τύπος β2", "Options Name", ""), "Τύπος β2");
}

TEST_F(RoadTemplates, TemplatesWithoutCompletionKeepTheDefaultCurve)
{
    EnsureRoadTemplates();
    // These two keep the default length 50 and shift 0.52, although R = 650 and A = 220 would give
    // a length of 48400 / 650, about 74.46.
    for (const char* name : {"Τύπος α6νσ", "Type 2"}) {
        TRoadTemplateOptions o = Load(name);
        EXPECT_EQ(o.Classic_R, 650);
        EXPECT_EQ(o.Classic_A, 220);
        EXPECT_EQ(o.Classic_L, 50);
        EXPECT_EQ(o.Classic_e, 0.52);
        EXPECT_EQ(o.DsMin, 0.4);
        EXPECT_EQ(o.DsMax, 1.6);
        EXPECT_EQ(o.DesignSpeed, 120);
        EXPECT_EQ(o.AllowedSpeed, 120);
        EXPECT_EQ(o.PlatosRight, 15.45);
    }
    // A completed template: the length now follows from R and A, and the shift must agree with the
    // integration.
    TRoadTemplateOptions o = Load("Τύπος α4νσ");
    EXPECT_NEAR(o.Classic_L, 220.0 * 220.0 / 650.0, 1e-12);
    EXPECT_NEAR(o.Classic_e, ShiftByIntegration(650, 220), 1e-9);
    EXPECT_NEAR(o.DsMin, 0.845, 1e-12);
    EXPECT_EQ(o.DsMax, 0.9);
    TRoadTemplateOptions z = Load("Τύπος ζ2");  // a narrow slow road
    EXPECT_NEAR(z.DsMin, 0.275, 1e-12);
    EXPECT_NEAR(z.DsMax, 2.75 * 0.5, 1e-12);
    TRoadTemplateOptions t1 = Load("Type 1");
    EXPECT_EQ(t1.RoadType, 1);
    EXPECT_EQ(t1.PlatosLeft, 5.25);
}

TEST_F(RoadTemplates, UserTemplatesStayAndDeletedBuiltInsComeBack)
{
    EnsureRoadTemplates();
    {
        // The block ends the life of this settings object, and UpdateFile writes the changes,
        // before EnsureRoadTemplates looks at the file.
        TMyIniFile ini(RoadTemplatesFile());
        ini.WriteFloat("Τύπος β2", "Design Speed", 70);
        ini.EraseSection("Τύπος γ2");
        ini.WriteString("Mine", "Options Name", "Mine");
        ini.UpdateFile();
    }
    RoadTemplate = "Mine";
    EnsureRoadTemplates();
    EXPECT_EQ(Load("Τύπος β2").DesignSpeed, 70);
    EXPECT_EQ(Load("Τύπος γ2").DesignSpeed, 90);
    EXPECT_EQ(RoadTemplate, "Mine");

    // A selection without a section falls back to the first template of the language, while "Mine"
    // above was kept because its section exists.
    RoadTemplate = "Deleted";
    EnsureRoadTemplates();
    EXPECT_EQ(RoadTemplate, "Τύπος 1");

    CurrentLanguage = "EN";
    RoadTemplate = "Gone";
    EnsureRoadTemplates();
    EXPECT_EQ(RoadTemplate, "Type 1");
    // A Greek template stays selected under "EN": the language matters only when the selected name
    // is not found.
    RoadTemplate = "Τύπος α4νσ";
    EnsureRoadTemplates();
    EXPECT_EQ(RoadTemplate, "Τύπος α4νσ");
}

TEST_F(RoadTemplates, UnreadableFileIsSetAsideAndWrittenAnew)
{
    // A folder in the file's place makes it unreadable for any user, which permission bits would
    // not do for root.
    fs::create_directories(RoadTemplatesFile());
    EnsureRoadTemplates();
    EXPECT_TRUE(fs::is_regular_file(RoadTemplatesFile()));
    EXPECT_TRUE(fs::exists(CommonLibraryFolder / "RoadTemplates.ini.old"));
    EXPECT_EQ(TMyIniFile(RoadTemplatesFile()).ReadSections().size(), 20u);
}

TEST(ReferenceClothoid, LengthAndShiftFromRadiusAndParameter)
{
    // Values that no result here can have, so it shows whether the outputs were written.
    double l = -1, e = -1;
    EXPECT_TRUE(CompleteReferenceClothoid(200, 100, l, e));
    EXPECT_DOUBLE_EQ(l, 50);
    EXPECT_NEAR(e, ShiftByIntegration(200, 100), 1e-9);
    EXPECT_NEAR(e, 0.52, 0.005);
    l = e = -1;
    // The limit itself is refused, 200 against 2 * 100, and the outputs stay untouched.
    EXPECT_FALSE(CompleteReferenceClothoid(100, 200, l, e));  // A not below 2R
    EXPECT_EQ(l, -1);
    // Radius zero is a case of its own: A = 100 is not below 2 * 0, yet the call succeeds and
    // gives zeros.
    EXPECT_TRUE(CompleteReferenceClothoid(0, 100, l, e));
    EXPECT_EQ(l, 0);
    EXPECT_EQ(e, 0);
}

// The slope-area dialog: areas by zone over the whole current terrain or
// inside a boundary, the checks of the boundary, the results that stop
// belonging to the choices, the text table and the project it lets go of.
#include "terrain/ui/terrain_slopes_form.h"

#include "core/codepage.h"
#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "core/text_file_lines.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/tests/terrain_test_support.h"
#include "ui/context_help.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>
#include <numeric>

namespace vialtro {
namespace {

using namespace vialtro::terrain_test;

TColorScale Zones(const char* Name, std::initializer_list<double> Values)
{
    TColorScale s;
    s.Name = Name;
    int k = 0;
    for (double v : Values) {
        s.Stops.push_back({v, k * 0.25, 1 - k * 0.25, 0});
        ++k;
    }
    return s;
}

// A 40 x 40 m network: flat for x up to 20, rising 8 % beyond.
struct TSlopesFixture {
    testing::TempFolder Tmp;
    TProject Project;
    TTerrainSet* Set = nullptr;
    TTerrain* Ground = nullptr;
    std::vector<std::string> Messages;
    TMessageBoxHandler OldHandler;
    TTerrainSlopesForm Form;
    TSlopesFixture()
    {
        auto set = std::make_unique<TTerrainSet>(&Project);
        Set = set.get();
        Project.TerrainSet = std::move(set);
        Ground = Set->NewTerrain();
        Ground->Name = "Υφιστάμενο";
        Ground->Settings.PointNaming = false;
        Ground->CurrentLayer = Ground->NewLayer();
        GridNetwork(*Ground, 5, 10, [](double x, double) { return x <= 20 ? 0.0 : 0.08 * (x - 20); },
                    [](int, int) { return false; });
        Ground->CalculateExtents();
        Set->CurrentTerrain = Ground;
        Project.ColorScales = {Zones("Κλίσεις Εδάφους", {0, 5, 10, 20}), Zones("Δύο", {-1, 3})};
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return ButtonResult(TMsgButton::OK);
        });
        Form.ImportData(Project, nullptr);
    }
    ~TSlopesFixture() { SetMessageBoxHandler(OldHandler); }
    std::string File(const char* Name, const std::string& Text) const
    {
        const std::string path = (Tmp.Path / Name).string();
        std::ofstream(path, std::ios::binary) << Text;
        return path;
    }
    const std::vector<double>& Results() const { return Form.CalculationState.Results; }
};

std::string Cell(const QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text().toStdString() : std::string();
}

}  // namespace

TEST(TerrainSlopesForm, WithoutABoundaryTheZoneAreasAddUpToThePlanAreaAsTheGolden)
{
    TSlopesFixture f;
    EXPECT_EQ(f.Form.windowTitle().toStdString(), "Υπολογισμός Εμβαδού ανά Ζώνη");
    EXPECT_EQ(HelpContextOf(&f.Form), 2220);
    EXPECT_TRUE(f.Form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Cell(f.Form.sgZones, 3, 2), "Άπειρο");
    EXPECT_EQ(Cell(f.Form.sgZones, 0, 3), "");
    EXPECT_FALSE(f.Form.sbExportToASCII->isEnabled());
    ASSERT_TRUE(f.Form.sbCalculateClick());
    ASSERT_EQ(f.Results().size(), 4u);
    EXPECT_NEAR(f.Results()[0], 800, 1e-9);
    EXPECT_NEAR(f.Results()[1], 800, 1e-9);
    EXPECT_EQ(f.Results()[2], 0);
    EXPECT_NEAR(std::accumulate(f.Results().begin(), f.Results().end(), 0.0), f.Ground->CalculateArea(), 1e-9);
    EXPECT_EQ(Cell(f.Form.sgZones, 1, 3), "800.00 τ.μ.");
    EXPECT_EQ(Cell(f.Form.sgZones, 1, 0), "5.00");
    EXPECT_TRUE(f.Form.sbExportToASCII->isEnabled());
    // The swatch shows the stored colour itself: 0.75 as 191.
    EXPECT_EQ(f.Form.Shapes[1]->palette().color(QPalette::Window), QColor(64, 191, 0));
    f.Form.resize(620, 420);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f.Form, "terrain_slopes_form"));
}

TEST(TerrainSlopesForm, ABoundaryCountsOnlyTheAreaInsideEvenAlongTriangleEdgesAndThroughTerrainPoints)
{
    struct TCase {
        const char* File;
        double Flat, Sloped;
    };
    const TCase cases[] = {
        // Corners on terrain points, sides along triangle edges, the first repeated.
        {"1,10,10\n2,35,10\n3,35,30\n4,10,30\n5,10,10\n", 200, 300},
        {"1,12.5,11.25\n2,35,11.25\n3,35,31.25\n4,12.5,31.25\n", 150, 300},
        // Not convex, clockwise, along the terrain's own border.
        {"1,0,0\n2,0,40\n3,20,40\n4,20,20\n5,40,20\n6,40,0\n", 800, 400},
    };
    for (const TCase& c : cases) {
        TSlopesFixture f;
        ASSERT_TRUE(f.Form.LoadExtents(f.File("b.txt", c.File)));
        ASSERT_TRUE(f.Form.sbCalculateClick()) << c.File;
        EXPECT_NEAR(f.Results()[0], c.Flat, 1e-6) << c.File;
        EXPECT_NEAR(f.Results()[1], c.Sloped, 1e-6) << c.File;
        EXPECT_NEAR(f.Results()[2] + f.Results()[3], 0, 1e-6) << c.File;
        EXPECT_EQ(f.Form.CalculationState.ExtentsPointCount, static_cast<int32_t>(f.Form.Extents.size()));
        EXPECT_EQ(f.Set->Terrains.size(), 1u);
        EXPECT_EQ(f.Ground->PointCount(), 25);
    }
    TSlopesFixture f;
    ASSERT_TRUE(f.Form.LoadExtents(f.File("b.txt", cases[0].File)));
    EXPECT_EQ(f.Form.Extents.size(), 4u);
    EXPECT_EQ(Cell(f.Form.sgExtents, 1, 1), "35.000");
    EXPECT_EQ(Cell(f.Form.sgExtents, 3, 0), "4");
}

TEST(TerrainSlopesForm, ABoundaryThatIsNoSimplePolygonIsRefusedWithItsMessage)
{
    struct TCase {
        const char* File;
        const char* Message;
    };
    const TCase cases[] = {
        {"1,0,0\n2,10,10\n", "Χρειάζονται τουλάχιστον τρία σημεία για τον ορισμό της περιμέτρου"},
        {"1,0,0\n2,20,0\n3,20,20\n4,10,0\n", "Το όριο υπολογισμού περιέχει ταυτόσημα σημεία"},
        {"1,0,0\n2,20,20\n3,20,0\n4,0,20\n", "Το όριο υπολογισμού περιέχει διασταυρούμενες πλευρές"},
    };
    for (const TCase& c : cases) {
        TSlopesFixture f;
        ASSERT_TRUE(f.Form.sbCalculateClick());
        ASSERT_TRUE(f.Form.LoadExtents(f.File("b.txt", c.File)));
        EXPECT_FALSE(f.Form.CalculationState.Valid);
        EXPECT_FALSE(f.Form.sbCalculateClick());
        ASSERT_EQ(f.Messages.size(), 1u) << c.File;
        EXPECT_EQ(f.Messages[0], c.Message);
        EXPECT_FALSE(f.Form.CalculationState.Valid);
        EXPECT_FALSE(f.Form.sbExportToASCII->isEnabled());
        EXPECT_EQ(f.Form.sgExtents->item(0, 1)->foreground().color(), QColor(Qt::gray)) << c.File;
        // Grey until a boundary passes the check.
        f.Form.sbExtentsClearClick();
        EXPECT_EQ(f.Form.sgExtents->rowCount(), 1);
        ASSERT_TRUE(f.Form.LoadExtents(f.File("c.txt", "1,0,0\n2,20,0\n3,20,20\n")));
        EXPECT_EQ(f.Form.sgExtents->item(0, 1)->foreground().color(), QColor(Qt::gray));
        ASSERT_TRUE(f.Form.sbCalculateClick());
        EXPECT_EQ(f.Form.sgExtents->item(0, 1)->foreground().color(), QColor(Qt::black));
    }
}

TEST(TerrainSlopesForm, AnyChangeOfScaleOrBoundaryEmptiesTheAreasAndReopeningKeepsTheBoundary)
{
    TSlopesFixture f;
    const auto calculated = [&f] {
        EXPECT_TRUE(f.Form.sbCalculateClick());
        EXPECT_EQ(Cell(f.Form.sgZones, 0, 3), "800.00 τ.μ.");
    };
    calculated();
    f.Form.cbSlopeColorScale->setCurrentIndex(1);
    EXPECT_EQ(Cell(f.Form.sgZones, 0, 3), "");
    EXPECT_FALSE(f.Form.sbExportToASCII->isEnabled());
    f.Form.cbSlopeColorScale->setCurrentIndex(0);
    calculated();
    ASSERT_TRUE(f.Form.LoadExtents(f.File("b.txt", "1,0,0\n2,20,0\n3,20,20\n")));
    EXPECT_EQ(Cell(f.Form.sgZones, 0, 3), "");
    EXPECT_TRUE(f.Form.sbCalculateClick());
    // A bad file line names the file and line and leaves the boundary as it was.
    EXPECT_FALSE(f.Form.LoadExtents(f.File("bad.txt", "1,0,0\nx,1,1\n")));
    EXPECT_EQ(f.Form.Extents.size(), 3u);
    EXPECT_TRUE(f.Form.CalculationState.Valid);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_NE(f.Messages[0].find("bad.txt"), std::string::npos);
    f.Form.ImportData(f.Project, nullptr);
    EXPECT_EQ(f.Form.Extents.size(), 3u);
    EXPECT_FALSE(f.Form.CalculationState.Valid);
    EXPECT_EQ(Cell(f.Form.sgZones, 0, 3), "");
    f.Form.sbExtentsClearClick();
    EXPECT_TRUE(f.Form.Extents.empty());
}

TEST(TerrainSlopesForm, TheExportWritesTheTableWithTheScaleItWasComputedWith)
{
    TSlopesFixture f;
    ASSERT_TRUE(f.Form.sbCalculateClick());
    // The project's scales replaced meanwhile: the table keeps its own.
    f.Project.ColorScales.clear();
    const std::string file = (f.Tmp.Path / "zones.txt").string();
    ASSERT_TRUE(f.Form.ExportToASCII(file));
    const std::string bytes = ReadFileBytes(file, 1 << 20);
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    const std::vector<std::string> lines = SplitTextLines(AnsiToUtf8(bytes));
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0].rfind("Πίνακας Εμβαδών ανά Ζώνη (", 0), 0u);
    EXPECT_EQ(lines[2], "Έδαφος  : Υφιστάμενο");
    EXPECT_EQ(lines[3], "Κλίμακα : Κλίσεις Εδάφους");
    EXPECT_EQ(lines[5], "Κλίσεις (%)            Εμβαδό (τ.μ.)");
    EXPECT_EQ(lines[6], std::string(36, '-'));
    EXPECT_EQ(lines[8], "     0.00 -      5.00         800.00");
    EXPECT_EQ(lines[9], "     5.00 -     10.00         800.00");
    EXPECT_EQ(lines[11], "    20.00 -    Άπειρο           0.00");
    // A file that cannot be written is said so.
    EXPECT_FALSE(f.Form.ExportToASCII((f.Tmp.Path / "no" / "such" / "x.txt").string()));
    EXPECT_EQ(f.Messages.size(), 1u);
}

TEST(TerrainSlopesForm, AProjectThatGoesIsLetGoWithItsTerrainAndScale)
{
    TTerrainSlopesForm form;
    EXPECT_EQ(TTerrainSlopesForm::Shared(), &form);
    auto project = std::make_unique<TProject>();
    auto set = std::make_unique<TTerrainSet>(project.get());
    TTerrain* t = set->NewTerrain();
    GridNetwork(*t, 3, 10, [](double, double) { return 0.0; }, [](int, int) { return false; });
    set->CurrentTerrain = t;
    project->TerrainSet = std::move(set);
    form.ImportData(*project, reinterpret_cast<TGrx*>(0x10));  // a view of that project, gone with it
    ASSERT_TRUE(form.sbCalculateClick());
    EXPECT_EQ(form.CalculationState.Ground, t);
    project.reset();
    EXPECT_EQ(form.Project, nullptr);
    EXPECT_EQ(form.Grx, nullptr);
    EXPECT_EQ(form.CalculationState.Ground, nullptr);
    EXPECT_EQ(form.CalculationState.ColorScale.Count(), 0);
    EXPECT_FALSE(form.CalculationState.Valid);
    EXPECT_EQ(form.LiveGrx(), nullptr);
    form.sbExtentsSelectClick();
    EXPECT_FALSE(form.sbCalculateClick());
    EXPECT_FALSE(form.ExportToASCII("/nonexistent"));
}

}  // namespace vialtro

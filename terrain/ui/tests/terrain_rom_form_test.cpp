#include "terrain/ui/terrain_rom_form.h"

#include "core/error.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/test_terrains.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace vialtro {
namespace {

// A set with one current terrain, the generator run on it without
// triangulation.
struct Generated {
    TTerrainSet Set;
    TTerrain* First = nullptr;
    explicit Generated(const char* Name, bool Triangulate = false)
    {
        First = Set.CurrentTerrain = Set.NewTerrain();
        TTestTerrainRun run{Set};
        run.CalculateTriangles = Triangulate;
        const TTestTerrainGenerator* g = FindTestTerrainGenerator(Name);
        EXPECT_NE(g, nullptr) << Name;
        if (g)
            g->Run(run);
    }
};

TEST(TestTerrains, GridCircleAndHemisphereLandOnTheirFormulaPoints)
{
    Generated grid("Grid");
    ASSERT_EQ(grid.First->PointCount(), 9);
    std::set<double> xs, ys;
    for (const TTerrainPoint& p : grid.First->PointList) {
        xs.insert(p.FX);
        ys.insert(p.FY);
        EXPECT_EQ(p.FZ, 2);
    }
    EXPECT_EQ(xs, (std::set<double>{990, 1000, 1010}));
    EXPECT_EQ(ys, (std::set<double>{990, 1000, 1010}));

    Generated circle("Κύκλος");
    ASSERT_EQ(circle.First->PointCount(), 36);
    for (const TTerrainPoint& p : circle.First->PointList) {
        EXPECT_NEAR(std::hypot(p.FX, p.FY), 256, 1e-9);
        EXPECT_EQ(p.FZ, 0);
    }

    Generated dome("Ημισφαίριο");
    ASSERT_EQ(dome.First->PointCount(), 18 * 72 + 1);
    const TTerrainPoint& pole = dome.First->PointList.back();
    EXPECT_EQ(pole.FX, 400);
    EXPECT_EQ(pole.FY, 400);
    EXPECT_EQ(pole.FZ, 400);
    for (const TTerrainPoint& p : dome.First->PointList)
        EXPECT_NEAR(std::hypot(p.FX - 400, p.FY - 400, p.FZ), 400, 1e-3);

    Generated rotated("Περιστραμμένο grid");
    EXPECT_EQ(rotated.First->PointCount(), 441);
}

TEST(TestTerrains, TwoTerrainGeneratorPutsTheFirstSurfaceInANewTerrainAndLeavesTheOldOneCurrent)
{
    Generated two("Δύο ημισφαίρια ΙΙ");
    ASSERT_EQ(two.Set.Count(), 2);
    EXPECT_EQ(two.Set.CurrentTerrain, two.First);
    TTerrain* dome = two.Set.GetTerrain(1);
    ASSERT_EQ(dome->PointCount(), 1297);
    ASSERT_EQ(two.First->PointCount(), 1297);
    EXPECT_EQ(dome->PointList.back().FZ, 100);
    // The bowl stays in the terrain that was current.
    EXPECT_EQ(two.First->PointList.back().FZ, -100);
}

TEST(TestTerrains, TriangulationRunsOnEachSurfaceOnlyWhenAskedAndNeverOnRandomPoints)
{
    for (const bool ask : {false, true}) {
        TTerrainSet set;
        set.CurrentTerrain = set.NewTerrain();
        std::vector<std::pair<TTerrain*, int32_t>> calls;
        TTestTerrainRun run{set};
        run.CalculateTriangles = ask;
        run.Triangulate = [&](TTerrain& T) { calls.emplace_back(&T, T.PointCount()); };
        FindTestTerrainGenerator("Επίπεδο & ημισφαίριο ΙΙ")->Run(run);
        if (!ask) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].first, set.GetTerrain(1));
        EXPECT_EQ(calls[0].second, 1297);
        EXPECT_EQ(calls[1].first, set.GetTerrain(0));
        EXPECT_EQ(calls[1].second, 4);
        EXPECT_EQ(set.GetTerrain(0)->PointList[0].FZ, 30);
        calls.clear();
        FindTestTerrainGenerator("Τυχαία σημεία")->Run(run);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(set.GetTerrain(0)->PointCount(), 4 + 10000);
    }
}

TEST(TestTerrains, RandomPointsRepeatForTheSameSeed)
{
    Generated a("Τυχαία σημεία"), b("Τυχαία σημεία");
    ASSERT_EQ(a.First->PointCount(), 10000);
    for (int32_t i = 0; i < 10000; i += 997) {
        EXPECT_EQ(a.First->PointList[i].FX, b.First->PointList[i].FX);
        EXPECT_EQ(a.First->PointList[i].FZ, b.First->PointList[i].FZ);
        EXPECT_LE(std::abs(a.First->PointList[i].FX), 999);
    }
}

TEST(TestTerrains, RasterGeneratorsTurnTheCurrentTerrainIntoARasterInPlace)
{
    Generated simple("Super Simple DEM");
    const TTerrainDEM2& d = simple.First->DEM2;
    EXPECT_EQ(simple.First->TerrainMode, 1);
    ASSERT_EQ(d.XCount, 2);
    ASSERT_EQ(d.YCount, 2);
    EXPECT_EQ(d.Height(0, 0), 10);
    EXPECT_EQ(d.Height(1, 0), 10);
    EXPECT_EQ(d.Height(0, 1), 10);
    EXPECT_EQ(d.Height(1, 1), 40);
    EXPECT_EQ(simple.First->PointCount(), 0);

    Generated wave("Simple DEM");
    ASSERT_EQ(wave.First->DEM2.Heights.size(), 100u * 200u);
    EXPECT_FLOAT_EQ(wave.First->DEM2.Height(0, 0), static_cast<float>(0 + 0.255 + 1));
    EXPECT_EQ(wave.First->DEM2.YDistance, -2);
}

TEST(TestTerrains, HeightsFileWithABadLineStopsWithAnErrorKeepingTheHeightsRead)
{
    const auto file = std::filesystem::temp_directory_path() / "vialtro_test_heights.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "1,234.5\r\n  7 \n12x\n";
    }
    TTerrainSet set;
    set.CurrentTerrain = set.NewTerrain();
    TTestTerrainRun run{set};
    MakeTestRaster(run, 0, 0, 1, -1, 512, 512, [](int32_t, int32_t) { return 0.0f; });
    EXPECT_THROW(ReadTestRasterHeights(run, file.string()), EVialtroError);
    const TTerrainDEM2& d = set.CurrentTerrain->DEM2;
    EXPECT_EQ(d.Heights[0], 1234.5f);
    EXPECT_EQ(d.Heights[1], 7.0f);
    EXPECT_EQ(d.Heights[2], 0.0f);
    // Too few lines is an error too, and a missing file.
    {
        std::ofstream out(file, std::ios::binary);
        out << "3\n";
    }
    EXPECT_THROW(ReadTestRasterHeights(run, file.string()), EVialtroError);
    EXPECT_EQ(d.Heights[0], 3.0f);
    std::filesystem::remove(file);
    EXPECT_THROW(ReadTestRasterHeights(run, file.string()), EVialtroError);
    // Cancelling the file question leaves the terrain as it was.
    TTerrainSet other;
    other.CurrentTerrain = other.NewTerrain();
    TTestTerrainRun cancelled{other};
    cancelled.AskHeightsFile = [] { return std::string(); };
    FindTestTerrainGenerator("Fuji")->Run(cancelled);
    EXPECT_EQ(other.CurrentTerrain->TerrainMode, 0);
}

TEST(TerrainROMForm, GroupNodesCannotBeChosenAndOkTakesTheSelectedGeneratorAsTheGolden)
{
    TTerrainROMForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Εισαγωγή Εδάφους");
    EXPECT_TRUE(form.cbCalculateTriangles->isChecked());
    EXPECT_FALSE(form.bnOk->isEnabled());
    QTreeWidget& tree = *form.tvAvailableTINs;
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), "Μονά");
    EXPECT_EQ(tree.topLevelItem(2)->text(0).toStdString(), "DEM");
    EXPECT_TRUE(tree.topLevelItem(2)->isExpanded());
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
    // Selecting a group selects nothing.
    tree.topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_FALSE(form.bnOk->isEnabled());
    // Enter without a generator is taken and does nothing.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(form.InsertTINProc, nullptr);

    ASSERT_TRUE(form.SelectGenerator("Super Simple DEM"));
    EXPECT_TRUE(form.bnOk->isEnabled());
    form.resize(320, 420);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_rom_form"));

    form.cbCalculateTriangles->setChecked(false);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_NE(form.InsertTINProc, nullptr);
    EXPECT_STREQ(form.InsertTINProc->Name, "Super Simple DEM");
    EXPECT_FALSE(form.CalculateTriangles);

    TTerrainSet set;
    set.CurrentTerrain = set.NewTerrain();
    form.TerrainSet = &set;
    form.InsertTIN();
    EXPECT_EQ(set.CurrentTerrain->TerrainMode, 1);
    EXPECT_EQ(set.CurrentTerrain->DEM2.Height(1, 1), 40);
}

}  // namespace
}  // namespace vialtro

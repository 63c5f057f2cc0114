// The dialog of the elevation fitting: the boxes and their rules, and the
// fitting of the chosen pair.
#include "terrain/ui/fit_z_form.h"

#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/tests/terrain_test_support.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

namespace vialtro {
namespace {

using namespace vialtro::terrain_test;

// Three networks and a raster; the second network is current.
struct TFitFixture {
    TTerrainSet Set{nullptr};
    TFitFixture()
    {
        const char* names[4] = {"Α", "Β", "Γ", "Δ"};
        for (int k = 0; k < 4; ++k) {
            TTerrain& t = *Set.NewTerrain();
            t.Name = names[k];
            t.Settings.PointNaming = false;
            t.CurrentLayer = t.NewLayer();
            GridNetwork(t, 3, 10, [k](double, double) { return 10.0 * k; }, [](int, int) { return false; });
        }
        Set.Terrains[3]->TerrainMode = 1;
        Set.CurrentTerrain = Set.Terrains[1].get();
    }
};

std::string Text(const QComboBox* c) { return c->currentText().toStdString(); }

}  // namespace

TEST(FitZForm, TheCurrentTerrainIsTheTargetAndAChoiceOfTheSameMovesTheOtherAsTheGolden)
{
    TFitFixture f;
    TFitZForm form;
    form.Terrain = &f.Set;
    form.FormShow();
    EXPECT_EQ(form.windowTitle().toStdString(), "Προσαρμογή Υψομέτρων");
    EXPECT_EQ(Text(form.cbGround1), "Β [TIN]");
    EXPECT_EQ(Text(form.cbGround2), "Α [TIN]");
    EXPECT_EQ(form.cbGround2->itemText(3).toStdString(), "Δ [DEM]");
    EXPECT_TRUE(form.bnOk->isEnabled());
    form.resize(300, 110);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "fit_z_form"));
    // The source chosen as the target's terrain: the target goes to the first.
    form.cbGround2->setCurrentIndex(1);
    EXPECT_EQ(form.cbGround1->currentIndex(), 0);
    // The first chosen in the other box: that one goes to the second.
    form.cbGround1->setCurrentIndex(1);
    EXPECT_EQ(form.cbGround2->currentIndex(), 0);
    // Two rasters: no OK.
    f.Set.Terrains[2]->TerrainMode = 1;
    form.cbGround1->setCurrentIndex(3);
    form.cbGround2->setCurrentIndex(2);
    EXPECT_FALSE(form.bnOk->isEnabled());
    form.cbGround2->setCurrentIndex(0);
    EXPECT_TRUE(form.bnOk->isEnabled());
    // The current terrain the first: the source is the second.
    f.Set.CurrentTerrain = f.Set.Terrains[0].get();
    form.FormShow();
    EXPECT_EQ(form.cbGround2->currentIndex(), 1);
}

TEST(FitZForm, TheChosenTargetTakesTheSourcesHeights)
{
    TFitFixture f;
    TFitZForm form;
    form.Terrain = &f.Set;
    form.FormShow();
    form.cbGround2->setCurrentIndex(2);
    EXPECT_EQ(form.InterpolateHeights(), 9);
    for (const TTerrainPoint& p : f.Set.Terrains[1]->PointList)
        EXPECT_EQ(p.FZ, 20);
    EXPECT_EQ(f.Set.Terrains[0]->PointList[0].FZ, 0);
}

}  // namespace vialtro

// The terrain volume dialog: filled from a volume, its outline from a file
// and its state, OK that stores only checked inputs and calculates, and
// the project it lets go of.
#include "terrain/ui/terrain_volume_form.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"
#include "terrain/tests/terrain_test_support.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using namespace vialtro::terrain_test;

// A terrain set of three 5 x 5 networks 10 m apart: heights 100, 100 + x / 10
// and 90.
struct TVolumeFixture {
    testing::TempFolder Tmp;
    TTerrainSet Set{nullptr};
    std::vector<std::string> Messages;
    TMessageBoxHandler OldHandler;
    TVolumeFixture()
    {
        const double heights[3][2] = {{100, 0}, {100, 0.1}, {90, 0}};
        const char* names[3] = {"Υφιστάμενο", "Τελικό", "Εκσκαφή"};
        for (int k = 0; k < 3; ++k) {
            TTerrain& t = *Set.NewTerrain();
            t.Name = names[k];
            t.Settings.PointNaming = false;
            t.CurrentLayer = t.NewLayer();
            const double z0 = heights[k][0], s = heights[k][1];
            GridNetwork(t, 5, 10, [=](double x, double) { return z0 + s * x; }, [](int, int) { return false; });
            t.CalculateExtents();
        }
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return ButtonResult(TMsgButton::OK);
        });
    }
    ~TVolumeFixture() { SetMessageBoxHandler(OldHandler); }
    std::string File(const char* name, const std::string& text) const
    {
        const std::string path = (Tmp.Path / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

}  // namespace

TEST(TerrainVolumeForm, UnsetGroundsSelectTheFirstAndLastTerrainAsTheGolden)
{
    TVolumeFixture f;
    TTerrainVolume& v = *f.Set.Volume;
    v.Ground = false;
    v.Plane.Mode = 2;
    v.Plane.Z = 95.5;
    v.Plane.PointA[1] = {1.23456789, 2, 3};
    TTerrainVolumeForm form;
    EXPECT_EQ(TTerrainVolumeForm::Shared(), &form);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    form.ImportData(v);
    EXPECT_EQ(v.GroundIndex1, 0);
    EXPECT_EQ(v.GroundIndex2, 2);
    EXPECT_EQ(form.cbGround1->currentText().toStdString(), "Υφιστάμενο");
    EXPECT_EQ(form.cbGround2->currentText().toStdString(), "Εκσκαφή");
    EXPECT_TRUE(form.rbPlane->isChecked());
    EXPECT_FALSE(form.cbGround2->isEnabled());
    EXPECT_TRUE(form.PageControl1->isEnabled());
    EXPECT_EQ(form.PageControl1->currentIndex(), 2);
    EXPECT_EQ(form.ebZValue->text().toStdString(), "95.5");
    EXPECT_EQ(form.ebPoints[3]->text().toStdString(), "1.235");
    EXPECT_EQ(form.lbExtents->text().toStdString(), "Χρειάζονται τρία σημεία για τον ορισμό του επιπέδου");
    EXPECT_EQ(form.sgExtents->rowCount(), 1);
    form.resize(560, 520);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_volume_form"));
    // Stored again unedited, the coordinate keeps its full precision.
    ASSERT_TRUE(form.ExportData());
    EXPECT_DOUBLE_EQ(v.Plane.PointA[1].X, 1.23456789);
    EXPECT_FALSE(v.Ground);
    EXPECT_EQ(v.Plane.Mode, 2);
}

TEST(TerrainVolumeForm, TheOutlineFileGivesItsPointsStateAndPlane)
{
    TVolumeFixture f;
    TTerrainVolumeForm form;
    form.ImportData(*f.Set.Volume);
    ASSERT_TRUE(form.LoadExtents(f.File("o.txt", "1,0,0,100\n2,40,0,104\n3,40,40,104\n4,0,40,100\n5,0,0,100\n")));
    ASSERT_EQ(form.Outline.size(), 4u);
    EXPECT_EQ(form.ExtentsState, voUsable);
    EXPECT_EQ(form.sgExtents->rowCount(), 4);
    EXPECT_EQ(form.sgExtents->item(1, 1)->text().toStdString(), "40.000");
    EXPECT_EQ(form.sgExtents->item(3, 0)->text().toStdString(), "4");
    EXPECT_EQ(form.lbExtents->text().toStdString().rfind("Επίπεδο (", 0), 0u);
    // Off the plane: code 4, still black rows.
    ASSERT_TRUE(form.LoadExtents(f.File("p.txt", "1,0,0,100\n2,40,0,104\n3,40,40,104\n4,0,40,101\n")));
    EXPECT_EQ(form.lbExtents->text().toStdString(), "Τα σημεία του ορίου υπολογισμού δεν είναι συνεπίπεδα");
    EXPECT_EQ(form.sgExtents->item(0, 1)->foreground().color(), QColor(Qt::black));
    // Two points: grey rows.
    ASSERT_TRUE(form.LoadExtents(f.File("q.txt", "1, 5, 5\n2, 6, 6\n")));
    EXPECT_EQ(form.ExtentsState, voTooFewPoints);
    EXPECT_EQ(form.sgExtents->item(0, 3)->text().toStdString(), "0.000");
    EXPECT_EQ(form.sgExtents->item(0, 1)->foreground().color(), QColor(Qt::gray));
    // A bad line names file and line and leaves the outline.
    EXPECT_FALSE(form.LoadExtents(f.File("r.txt", "1,0,0\n\n")));
    EXPECT_EQ(form.Outline.size(), 2u);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_NE(f.Messages[0].find("r.txt\" δεν έχει έγκυρα δεδομένα στη γραμμή 2"), std::string::npos);
    form.sbExtentsClearClick();
    EXPECT_TRUE(form.Outline.empty());
}

TEST(TerrainVolumeForm, OkStoresNothingUntilEveryFieldIsANumberAndTheOutlineIsSimple)
{
    TVolumeFixture f;
    TTerrainVolume& v = *f.Set.Volume;
    TTerrainVolumeForm form;
    form.ImportData(v);
    form.rbPlane->setChecked(true);
    form.PageControl1->setCurrentIndex(1);
    form.ebPoints[0]->setText("12.5");
    form.ebPoints[0]->setModified(true);
    form.ebAngle1B->setText("3x");
    EXPECT_FALSE(form.ExportData());
    EXPECT_EQ(f.Messages, (std::vector<std::string>{"Το \"3x\" δεν είναι αριθμός."}));
    EXPECT_TRUE(v.Ground == false && v.Plane.Mode == 0 && v.Plane.PointA[0].X == 0);
    form.ebAngle1B->setText("30");
    ASSERT_TRUE(form.LoadExtents(f.File("bow.txt", "1,0,0\n2,10,10\n3,10,0\n4,0,10\n")));
    f.Messages.clear();
    EXPECT_FALSE(form.ExportData());
    EXPECT_EQ(f.Messages, (std::vector<std::string>{"Το όριο υπολογισμού περιέχει διασταυρούμενες πλευρές"}));
    EXPECT_EQ(v.Plane.Mode, 0);
    ASSERT_TRUE(form.LoadExtents(f.File("sq.txt", "1,0,0,95\n2,40,0,95\n3,40,40,95\n4,0,40,95\n")));
    ASSERT_TRUE(form.ExportData());
    EXPECT_EQ(v.Plane.Mode, 1);
    EXPECT_DOUBLE_EQ(v.Plane.PointB[0].X, 0);
    EXPECT_DOUBLE_EQ(v.Plane.PointA[0].X, 12.5);
    EXPECT_DOUBLE_EQ(v.Plane.AngleB, 30);
    EXPECT_EQ(v.Extents.Points.size(), 4u);
    EXPECT_NEAR(v.Plane.D / v.Plane.C, -95, 1e-9);
}

TEST(TerrainVolumeForm, OkCalculatesTheVolumeBetweenTheTerrainsInsideTheOutline)
{
    TVolumeFixture f;
    TTerrainVolume& v = *f.Set.Volume;
    v.Ground = true;
    TTerrainVolumeForm form;
    form.ImportData(v);
    form.cbGround2->setCurrentIndex(2);
    ASSERT_TRUE(form.LoadExtents(f.File("sq.txt", "1,10,10\n2,30,10\n3,30,30\n4,10,30\n")));
    const int32_t before = v.Iteration;
    form.bnOkClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(v.Iteration, before);
    double area = 0, surface = 0, volume = 0, za = 0, zb = 0;
    ASSERT_TRUE(v.GetDataFromXY(20, 20, area, surface, volume, za, zb));
    EXPECT_NEAR(std::abs(za - zb), 10, 1e-6);
    EXPECT_FALSE(v.GetDataFromXY(35, 35, area, surface, volume, za, zb));
}

TEST(TerrainVolumeForm, AProjectThatGoesIsLetGo)
{
    TTerrainVolumeForm form;
    auto project = std::make_unique<TProject>();
    auto set = std::make_unique<TTerrainSet>(project.get());
    TTerrainVolume& volume = *set->Volume;
    project->TerrainSet = std::move(set);
    form.Project = project.get();
    form.Grx = reinterpret_cast<TGrx*>(0x10);  // a view of that project, gone with it
    form.ImportData(volume);
    project.reset();
    EXPECT_EQ(form.Project, nullptr);
    EXPECT_EQ(form.Grx, nullptr);
    EXPECT_EQ(form.Volume, nullptr);
    EXPECT_EQ(form.LiveGrx(), nullptr);
    form.SelectPoint(0);  // nothing to pick from
    form.sbExtentsSelectClick();
    EXPECT_FALSE(form.ExportData());
}

}  // namespace vialtro

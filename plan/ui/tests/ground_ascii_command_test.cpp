// The plan window's entries of the terrain ASCII files: File > Export >
// "Στοιχείων Εδάφους" writes the sample's current terrain to the three
// files, and File > Import > "Στοιχείων Εδάφους" reads them back into a
// terrain emptied of its elements.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/fit_z_form.h"
#include "terrain/ui/ground_ascii_form.h"
#include "terrain/ui/platform_ground_dlg.h"
#include "terrain/ui/terrain_volume_form.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_volume.h"

#include "plan/ui/oriz_form.h"

#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Runs the plan window's menu commands without a user. Message boxes are answered with OK and
// their texts kept in Boxes, while the dialogs a command would open are answered by type in
// ExecDialog and their titles kept in Captions. A test triggers the action and then checks both
// lists and the terrain.
class GroundAsciiCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // The handler is set for the whole program and captures this fixture, so TearDown must put
        // the old one back before the fixture is gone.
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return int(mrOk);
        });
        Form->ExecDialog = [this](QDialog& d) {
            if (auto* fit = dynamic_cast<TFitZForm*>(&d)) {
                Captions.push_back(fit->windowTitle().toStdString());
                // Presses nothing in the dialog; it only answers as its OK button would allow.
                return fit->bnOk->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            if (auto* platform = dynamic_cast<TPlatformGroundDlg*>(&d)) {
                Captions.push_back(platform->windowTitle().toStdString());
                platform->tbGroundClick();
                return int(QDialog::Accepted);
            }
            auto* form = dynamic_cast<TGroundASCIIForm*>(&d);
            // A dialog of a type not listed here is cancelled and leaves no caption, so a new
            // command needs its own branch above.
            if (!form)
                return int(QDialog::Rejected);
            Captions.push_back(form->windowTitle().toStdString());
            // Only the points file is named. The triangles and the lines go to files of the same
            // base name beside it, and export and import both get this path, so the import reads
            // what the export wrote.
            form->coPoints->setEditText(QString::fromStdString((Tmp.Path / "sample.GRD").string()));
            form->bnOkClick();
            // The result is whatever bnOkClick has set, so input the form refuses isn't reported
            // as accepted.
            return form->result();
        };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TTerrain& Current()
    {
        auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
        // EXPECT and not ASSERT, because the fatal macros of GoogleTest return without a value and
        // can't stand in a function that returns one.
        EXPECT_NE(set, nullptr);
        EXPECT_NE(set->CurrentTerrain, nullptr);
        return *set->CurrentTerrain;
    }
    vialtro::testing::TempFolder Tmp;
    TMessageBoxHandler Old;
    std::vector<std::string> Boxes, Captions;
};

}  // namespace

TEST_F(GroundAsciiCommands, TheCurrentTerrainGoesToItsThreeFilesAndComesBack)
{
    TTerrain& t = Current();
    // Taken as numbers now, since t is the live terrain that is emptied and filled again below.
    const int32_t points = t.PointCount(), triangles = t.TriangleCount(), lines = t.POBCount();
    ASSERT_GT(points, 0);
    ASSERT_GT(triangles, 0);
    QAction* save = Form->Command("mi_SaveAsciiGround");
    ASSERT_NE(save, nullptr);
    save->trigger();
    ASSERT_EQ(Captions, (std::vector<std::string>{"Εξαγωγή σε ASCII"}));
    for (const char* ext : {"GRD", "TRG", "BKL"})
        EXPECT_TRUE(std::filesystem::exists(Tmp.Path / ("sample." + std::string(ext)))) << ext;
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes.back(), "Η εξαγωγή ολοκληρώθηκε με επιτυχία");

    // Triangles refer to their points by index, so they are removed before the points are.
    t.DeleteAllTriangles();
    t.DeleteAllPOB(-1);
    t.DeleteAllPoints();
    ASSERT_EQ(t.PointCount(), 0);
    // Cleared so that the comparison at the end proves the import raised exactly one box. Captions
    // still holds the export's title, which is why only its last entry is read below.
    Boxes.clear();
    QAction* load = Form->Command("mi_LoadAsciiGround");
    ASSERT_NE(load, nullptr);
    load->trigger();
    EXPECT_EQ(Captions.back(), "Εισαγωγή από ASCII");
    // The counts are read through the same reference, so the import must have filled the current
    // terrain in place and not added another.
    EXPECT_EQ(t.PointCount(), points);
    EXPECT_EQ(t.TriangleCount(), triangles);
    EXPECT_EQ(t.POBCount(), lines);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Η εισαγωγή ολοκληρώθηκε με επιτυχία"}));
}

TEST_F(GroundAsciiCommands, TheVolumeCommandShowsTheDialogThatPicksFromThePlan)
{
    TTerrain& t = Current();
    // The dialog the program makes at its start.
    auto* made = new TTerrainVolumeForm;
    QAction* volume = Form->Command("mi_CalculateVolumeDifference");
    ASSERT_NE(volume, nullptr);
    volume->trigger();
    TTerrainVolumeForm* form = TTerrainVolumeForm::Shared();
    ASSERT_EQ(form, made);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Project, Project.get());
    EXPECT_EQ(form->LiveGrx(), Form->Grx());
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    EXPECT_EQ(form->Volume, set->Volume.get());
    // A terrain point selected in the plan goes into point 2 of the
    // three-point plane.
    Form->Grx()->ClearSelected();
    // SelectPoint takes its point from the plan's selection, so the old selection is cleared first
    // and exactly one element may be selected.
    t.ElementItem(TTerrainElementKind::tePoint, 3).SelectItem();
    ASSERT_EQ(Form->Grx()->SelectedCount(), 1);
    form->SelectPoint(1);
    // Coordinates holds three numbers for each plane point, counted from 0: index 1 starts at 3 x
    // 1 = 3 with X and has Z at 5. The 3 given to GetPoint is the terrain point that was picked
    // and only happens to match.
    EXPECT_DOUBLE_EQ(form->Coordinates[3], t.GetPoint(3).FX);
    EXPECT_DOUBLE_EQ(form->Coordinates[5], t.GetPoint(3).FZ);
    // Text set by the program leaves a line edit unmodified, so the picked value doesn't pass for
    // one typed by the user.
    EXPECT_FALSE(form->ebPoints[3]->isModified());
    // A terrain line selected gives the outline.
    if (t.POBCount() > 0) {
        Form->Grx()->ClearSelected();
        t.ElementItem(TTerrainElementKind::teLine, 0).SelectItem();
        form->sbExtentsSelectClick();
        EXPECT_FALSE(form->Outline.empty());
    }
    form->hide();
    // The project goes: the dialog lets go of it.
    Form.reset();
    Project.reset();
    EXPECT_EQ(form->Project, nullptr);
    EXPECT_EQ(form->Grx, nullptr);
    delete form;
}

TEST_F(GroundAsciiCommands, TheFitCommandGivesTheCurrentTerrainAnothersHeights)
{
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_NE(set, nullptr);
    TTerrain& current = Current();
    // A flat network over the sample's terrain becomes the source.
    TTerrain& flat = *set->NewTerrain();
    flat.Settings.PointNaming = false;
    flat.CurrentLayer = flat.NewLayer();
    // The limits are read from the terrain's fields just below, so they are brought up to date
    // first. The margin of 1 on each side keeps every sample point strictly inside the flat
    // network, where a height can be found for it.
    current.CalculateExtents();
    const double x0 = current.MinimumX - 1, y0 = current.MinimumY - 1;
    const double x1 = current.MaximumX + 1, y1 = current.MaximumY + 1;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        TTerrainPoint& p = flat.NewPoint();
        p.FX = x;
        p.FY = y;
        p.FZ = 123;
    }
    // The corners are numbered 0 lower left, 1 lower right, 2 upper left and 3 upper right. The
    // two triangles share the diagonal from 1 to 2 and together cover the rectangle without a gap.
    flat.NewTriangle().Points = {0, 2, 1};
    flat.NewTriangle().Points = {1, 2, 3};
    // The links are worked out from the finished triangles, so these calls come after both have
    // been added.
    flat.SetVertexOrder();
    flat.LinkTriangles();
    flat.LinkPointsToTriangles();
    QAction* fit = Form->Command("mi_FitZ");
    ASSERT_NE(fit, nullptr);
    // The Terrain menu, opened, offers the command of two terrains.
    QMenu* terrainMenu = Form->findChild<QMenu*>("m_Terrain");
    ASSERT_NE(terrainMenu, nullptr);
    // Stands in for opening the menu, which is when the command's state is brought up to date for
    // the number of terrains.
    Q_EMIT terrainMenu->aboutToShow();
    ASSERT_TRUE(fit->isEnabled());
    fit->trigger();
    ASSERT_EQ(Captions, (std::vector<std::string>{"Προσαρμογή Υψομέτρων"}));
    // The source box starts at the first terrain, the sample's own: nothing
    // changes but the heights the first terrain lends, its own.
    set->CurrentTerrain = &current;
    TFitZForm form;
    form.Terrain = set;
    form.FormShow();
    // Chosen after FormShow, which starts the box at the first terrain. The flat network was added
    // last, so it is the last entry.
    form.cbGround2->setCurrentIndex(static_cast<int>(set->Terrains.size()) - 1);
    // The number returned is that of the points given a height; one outside the flat network would
    // make it fall short. All four corners are at 123, so interpolating in either triangle gives
    // 123.
    EXPECT_EQ(form.InterpolateHeights(), current.PointCount());
    for (const TTerrainPoint& p : current.PointList)
        ASSERT_NEAR(p.FZ, 123, 1e-9);
}

TEST_F(GroundAsciiCommands, ThePlatformCommandMakesAPlatformTerrainInTheProject)
{
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_NE(set, nullptr);
    const size_t before = set->Terrains.size();
    QAction* platform = Form->Command("mi_TeacherVolume");
    ASSERT_NE(platform, nullptr);
    platform->trigger();
    ASSERT_EQ(Captions, (std::vector<std::string>{"Πλατεία Ανεμογεννήτριας"}));
    // The command must add exactly one terrain, at the end of the set, where it is picked up
    // below.
    ASSERT_EQ(set->Terrains.size(), before + 1);
    const TTerrain& t = *set->Terrains.back();
    // The count includes the first point, which stays in the list although it is disabled.
    EXPECT_EQ(t.PointCount(), 7);
    EXPECT_FALSE(t.PointList[0].GetEnabled());
    EXPECT_EQ(t.TriangleCount(), 4);
}

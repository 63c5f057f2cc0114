// The DXF import from the plan window: the drawing import, the dialog's
// pre-processing, its layer lists and controls, a bad number that changes
// nothing, and the terrain data it brings in (fixtures written by ezdxf at
// test time with the reader's own fixture script).
#include "road/road.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "plan/ui/dxf_in_form.h"
#include "plan/ui/oriz_form.h"
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"

#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdlib>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

class DxfInFormTest : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return mrOk;
        });
        Saved = {DxfMaxTextDistanceUsed, DxfMinPointAngleUsed, DxfSortLayers};
        SavedDistance = DxfMaxTextDistance;
        SavedAngle = DxfMinPointAngle;
        DxfMaxTextDistanceUsed = true;
        DxfMaxTextDistance = 3;
        DxfMinPointAngleUsed = false;
        DxfMinPointAngle = 2;
        DxfSortLayers = false;
        const std::string script =
            std::string(VIALTRO_TEST_DATA) + "/../../../../terrain/dxf_in/tests/data/make_fixtures.py";
        for (const char* python : {"/usr/bin/python3", "python3"})
            if (std::system((std::string(python) + " '" + script + "' '" + Folder.Path.string() + "'").c_str()) == 0)
                break;
        Fixture = (Folder.Path / "fixture_r2000.dxf").string();
        if (!std::filesystem::exists(Fixture))
            ADD_FAILURE() << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        Form->ChooseFile = [this](bool, const std::string&, const std::string&) { return Fixture; };
    }
    void TearDown() override
    {
        DxfMaxTextDistanceUsed = Saved[0];
        DxfMinPointAngleUsed = Saved[1];
        DxfSortLayers = Saved[2];
        DxfMaxTextDistance = SavedDistance;
        DxfMinPointAngle = SavedAngle;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    void Trigger(const char* name)
    {
        auto* a = Form->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    static void Select(QComboBox& combo, const QString& text)
    {
        const int i = combo.findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo.setCurrentIndex(i);
    }

    TMessageBoxHandler Old = nullptr;
    std::vector<std::string> Boxes;
    std::array<bool, 3> Saved{};
    double SavedDistance = 0, SavedAngle = 0;
    vialtro::testing::TempFolder Folder;
    std::string Fixture;
};

}  // namespace

TEST_F(DxfInFormTest, TheDrawingImportBringsTheFileIntoThePlanDrawing)
{
    ASSERT_EQ(Form->GetDrawing()->LayerByName("Lines"), nullptr);
    Trigger("mi_ImportDXF");
    TDrawingLayer* lines = Form->GetDrawing()->LayerByName("Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Count(), 1);
    EXPECT_TRUE(Boxes.empty());
    // A file that is not there is said so, nothing happens.
    Fixture = (Folder.Path / "missing.dxf").string();
    Trigger("mi_ImportDXF");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("missing.dxf"), std::string::npos);
}

TEST_F(DxfInFormTest, TheDialogListsTheLayersAndImportsTheChosenTerrainData)
{
    const int32_t before = Terrain().PointCount();
    bool shown = false;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDxfInForm&>(d);
        shown = true;
        // Everything starts clear and disabled; the land page is hidden.
        for (QCheckBox* c : {f.cbPoints, f.cbPointHeights, f.cbPointNames, f.cbTriangles, f.cbBreaklines,
                             f.cbLand, f.cbLoadPOB, f.cbImportDrawing})
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_FALSE(f.bnOk->isEnabled());
        EXPECT_FALSE(f.pcPageControl->isTabVisible(f.pcPageControl->indexOf(f.tsLand)));
        f.FormActivate();
        EXPECT_TRUE(f.DXFin->PreProcessed);
        EXPECT_TRUE(f.cbPoints->isEnabled());
        EXPECT_FALSE(f.cbPointHeights->isEnabled());  // only once points are ticked
        f.cbPoints->setChecked(true);
        EXPECT_TRUE(f.cbPointHeights->isEnabled());
        EXPECT_TRUE(f.cbPointNames->isEnabled());
        // Sorted, the points layer comes first with the whole weight.
        f.cbSortLayers->setChecked(true);
        EXPECT_EQ(f.coLayerPoints->itemText(0).toStdString(), "9 : PTS");
        f.cbPointHeights->setChecked(true);
        f.cbPointNames->setChecked(true);
        Select(*f.coLayerPointHeights, f.coLayerPointHeights->itemText(0));
        EXPECT_EQ(f.coLayerPointHeights->currentText().toStdString(), "9 : H");
        Select(*f.coLayerPointNames, f.coLayerPointNames->itemText(0));
        EXPECT_EQ(f.coLayerPointNames->currentText().toStdString(), "5 : N");  // 4 of the 7 name texts
        f.cbTriangles->setChecked(true);
        Select(*f.coLayerTriangles, "9 : TRI");
        f.show();
        f.bnOk->setFocus();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "dxf_in_form"));
        f.bnOkClick();
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        EXPECT_EQ(f.DXFin->ImportClassLayer[dxcPoints], "PTS");
        return f.result();
    };
    Trigger("mi_ImportDXFTerrain");
    EXPECT_TRUE(shown);
    int named = 0;
    for (const TTerrainPoint& p : Terrain().PointList)
        if (p.FName == "P1" || p.FName == "P2" || p.FName == "P3" || p.FName == "P4")
            ++named;
    EXPECT_EQ(named, 4);
    EXPECT_GT(Terrain().PointCount(), before + 4);
    // "Εισαγωγή σχεδίου" was clear: the layers of the table come, no items,
    // not even the far text.
    ASSERT_NE(Form->GetDrawing()->LayerByName("Lines"), nullptr);
    EXPECT_EQ(Form->GetDrawing()->LayerByName("Lines")->Count(), 0);
    ASSERT_NE(Form->GetDrawing()->LayerByName("H"), nullptr);
    EXPECT_EQ(Form->GetDrawing()->LayerByName("H")->Count(), 0);
    EXPECT_TRUE(DxfSortLayers);
}

TEST_F(DxfInFormTest, ABadNumberChangesNothingAndTheDialogStaysOpen)
{
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDxfInForm&>(d);
        f.FormActivate();
        f.cbPoints->setChecked(true);
        f.cbMaxTextDistance->setChecked(false);
        f.edMinPointAngle->setText("abc");
        f.bnOkClick();
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
        EXPECT_TRUE(f.bnOk->isEnabled());
        EXPECT_FALSE(f.DXFin->ImportClass[dxcPoints]);
        EXPECT_TRUE(DxfMaxTextDistanceUsed);
        return int(QDialog::Rejected);
    };
    const int32_t before = Terrain().PointCount();
    Trigger("mi_ImportDXFTerrain");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Πρέπει να εισάγετε αριθμό");
    EXPECT_EQ(Terrain().PointCount(), before);
}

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
#include "graphics/world_overlay2d_rulers.h"
#include "plan/ui/dxf_in_form.h"
#include "plan/ui/oriz_form.h"
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    // The fixture's faces have no drawing item, nor has the point of its
    // block (a terrain point only), inserted twice: the import says so.
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         "Δεν εισήχθησαν από το DXF, γιατί το σχέδιο δεν έχει αντίστοιχο στοιχείο: 3DFACE 4, POINT 2"}));
    Boxes.clear();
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

// Contours drawn as 2D polylines come in at their elevations, not at the
// Z of 0 their writer puts on every vertex; a 3D polyline keeps the
// heights of its vertices.
TEST_F(DxfInFormTest, A2DPolylinesBreaklineTakesItsElevationNotItsVerticesZ)
{
    Fixture = (Folder.Path / "polyline_heights.dxf").string();
    ASSERT_TRUE(std::filesystem::exists(Fixture));
    const size_t lines = Terrain().POBList.size();
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDxfInForm&>(d);
        f.FormActivate();
        f.cbBreaklines->setChecked(true);
        const int brk = f.coLayerBreaklines->findText("BRK", Qt::MatchEndsWith);
        EXPECT_GE(brk, 0);
        f.coLayerBreaklines->setCurrentIndex(brk);
        f.cbLoadPOB->setChecked(true);
        f.bnOkClick();
        return f.result();
    };
    Trigger("mi_ImportDXFTerrain");
    ASSERT_EQ(Terrain().POBList.size(), lines + 3);
    // Each line by its first point's Y: (Y, heights of its three vertices).
    const struct {
        double Y;
        double Z[3];
    } expected[] = {{0, {4, 4, 4}}, {20, {6, 6, 6}}, {40, {7, 8, 9}}};
    for (size_t i = 0; i < 3; ++i) {
        const TTerrainLine& l = Terrain().POBList[lines + i];
        ASSERT_EQ(l.Count(), 3) << i;
        const TTerrainPoint& first = Terrain().PointList[static_cast<size_t>(l.POBPointList[0])];
        const auto* row = std::find_if(std::begin(expected), std::end(expected),
                                       [&](const auto& e) { return std::fabs(first.FY - e.Y) < 1e-9; });
        ASSERT_NE(row, std::end(expected)) << first.FY;
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(Terrain().PointList[static_cast<size_t>(l.POBPointList[static_cast<size_t>(k)])].FZ, row->Z[k],
                        1e-6)
                << row->Y << " " << k;
    }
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

// A file cut short, or with a number that is none, is refused by both
// import commands with the line it stands on: the drawing, the terrain and
// the history stay as they were (the cut file used to come in as far as it
// went, the nan as 0).
TEST_F(DxfInFormTest, ACutFileOrANanIsRefusedWithItsLineAndChangesNothing)
{
    const std::string head = "  0\nSECTION\n  2\nENTITIES\n";                                     // lines 1-4
    const std::string line = "  0\nLINE\n  8\nCut\n 10\n1\n 20\n1\n 11\n2\n 21\n2\n";               // 12 lines
    const std::string point = "  0\nPOINT\n  8\nCut\n 10\n5\n 20\n5\n 30\n%Z\n";                    // 10 lines
    std::string nan = head + line + point + "  0\nENDSEC\n  0\nEOF\n";
    nan.replace(nan.find("%Z"), 2, "nan");                                                         // line 26
    const struct {
        const char* Command;
        std::string Text;
        const char* Told;
    } rows[] = {
        {"mi_ImportDXF", head + line + line + line + line.substr(0, 20), "γραμμή 45,"},
        {"mi_ImportDXF", nan, "γραμμή 26 "},
        {"mi_ImportDXFTerrain", head + line + line + line + line.substr(0, 20), "γραμμή 45,"},
        {"mi_ImportDXFTerrain", nan, "γραμμή 26 "},
    };
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDxfInForm&>(d);
        f.FormActivate();
        // The pass before the dialog's choices refuses the file: only
        // Cancel is left.
        EXPECT_FALSE(f.DXFin->PreProcessed);
        EXPECT_FALSE(f.bnOk->isEnabled());
        EXPECT_TRUE(f.bnCancel->isEnabled());
        return int(QDialog::Rejected);
    };
    for (const auto& row : rows) {
        Fixture = (Folder.Path / "refused.dxf").string();
        std::ofstream(Fixture, std::ios::binary | std::ios::trunc) << row.Text;
        const size_t layers = Form->GetDrawing()->LayerList.size();
        const int32_t points = Terrain().PointCount();
        const auto steps = Project->GetUndo()->UndoCaptions();
        const bool changed = Project->Modified();
        Boxes.clear();
        Trigger(row.Command);
        ASSERT_EQ(Boxes.size(), 1u) << row.Command;
        EXPECT_NE(Boxes[0].find(row.Told), std::string::npos) << row.Command << ": " << Boxes[0];
        EXPECT_NE(Boxes[0].find("refused.dxf"), std::string::npos) << Boxes[0];
        EXPECT_EQ(Form->GetDrawing()->LayerByName("Cut"), nullptr) << row.Command;
        EXPECT_EQ(Form->GetDrawing()->LayerList.size(), layers) << row.Command;
        EXPECT_EQ(Terrain().PointCount(), points) << row.Command;
        EXPECT_EQ(Project->GetUndo()->UndoCaptions(), steps) << row.Command;
        EXPECT_EQ(Project->Modified(), changed) << row.Command;
    }
}

namespace {

// A DXF group of code and value lines.
std::string Group(int Code, const std::string& Value) { return std::to_string(Code) + "\n" + Value + "\n"; }
std::string Group(int Code, double Value)
{
    std::ostringstream s;
    s.precision(17);
    s << Value;
    return Group(Code, s.str());
}

struct TBox {
    double X0, Y0, X1, Y1;
    const char* What;
};

}  // namespace

// Every kind of item a drawing brings is inside the view once the import
// zooms to the extents: arcs and bulges that swing past their ends, an
// ellipse turned on its side, a turned text, a scaled and turned block,
// all placed well off the sample so that each sets a side of the extents.
TEST_F(DxfInFormTest, TheZoomAfterADrawingImportShowsEveryImportedItem)
{
    double l, r, b, t;
    Form->Grx()->GetExtents(l, r, b, t);
    // The drawing lies right of the sample, three times as wide.
    const double s = 3 * (r - l), x0 = r + s, y0 = (b + t) / 2;
    std::string dxf = Group(0, "SECTION") + Group(2, "BLOCKS") + Group(0, "BLOCK") + Group(8, "0") +
                      Group(2, "TICK") + Group(70, "0") + Group(10, 0.0) + Group(20, 0.0) + Group(30, 0.0) +
                      Group(3, "TICK") + Group(0, "LINE") + Group(8, "0") + Group(10, 0.0) + Group(20, 0.0) +
                      Group(11, s / 8) + Group(21, 0.0) + Group(0, "ENDBLK") + Group(8, "0") +
                      Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES");
    std::vector<TBox> boxes;
    // The sample's own items stay in sight too.
    Form->Grx()->ZoomExtents();
    boxes.push_back({Form->Grx()->minX, Form->Grx()->minY, Form->Grx()->maxX, Form->Grx()->maxY, "sample"});
    // The base line.
    dxf += Group(0, "LINE") + Group(8, "Base") + Group(10, x0) + Group(20, y0) + Group(11, x0 + s) + Group(21, y0);
    boxes.push_back({x0, y0, x0 + s, y0, "line"});
    // A half circle over the base line: its top is no end of it.
    dxf += Group(0, "ARC") + Group(8, "Arcs") + Group(10, x0 + s / 2) + Group(20, y0) + Group(40, s / 2) +
           Group(50, 0.0) + Group(51, 180.0);
    boxes.push_back({x0, y0, x0 + s, y0 + s / 2, "arc"});
    // A polyline bulging a half circle under the base line.
    dxf += Group(0, "LWPOLYLINE") + Group(8, "Poly") + Group(90, "2") + Group(70, "0") + Group(10, x0) +
           Group(20, y0) + Group(42, 1.0) + Group(10, x0 + s) + Group(20, y0);
    boxes.push_back({x0, y0 - s / 2, x0 + s, y0, "bulged polyline"});
    // A circle left of the base line.
    dxf += Group(0, "CIRCLE") + Group(8, "Arcs") + Group(10, x0 - s / 4) + Group(20, y0) + Group(40, s / 8);
    boxes.push_back({x0 - 3 * s / 8, y0 - s / 8, x0 - s / 8, y0 + s / 8, "circle"});
    // An ellipse standing upright right of the base line, taller than the arcs.
    dxf += Group(0, "ELLIPSE") + Group(8, "Ell") + Group(10, x0 + 1.25 * s) + Group(20, y0) + Group(11, 0.0) +
           Group(21, 0.75 * s) + Group(40, 0.2) + Group(41, 0.0) + Group(42, 2 * M_PI);
    boxes.push_back({x0 + 1.25 * s - 0.15 * s, y0 - 0.75 * s, x0 + 1.25 * s + 0.15 * s, y0 + 0.75 * s, "ellipse"});
    // A text turned upright, its foot on the base line's start: it rises
    // (and leans left) past everything else.
    dxf += Group(0, "TEXT") + Group(8, "Texts") + Group(10, x0 + s / 4) + Group(20, y0 + 0.8 * s) +
           Group(40, s / 10) + Group(50, 90.0) + Group(1, "TALL");
    boxes.push_back({x0 + s / 4 - s / 10, y0 + 0.8 * s, x0 + s / 4, y0 + 0.8 * s + s / 5, "turned text"});
    // A level text under the base line, standing on its foot.
    dxf += Group(0, "TEXT") + Group(8, "Level") + Group(10, x0 + s / 2) + Group(20, y0 - 0.3 * s) +
           Group(40, s / 20) + Group(1, "LEVEL");
    // The block's tick doubled and turned down: it reaches under the ellipse.
    dxf += Group(0, "INSERT") + Group(8, "Blocks") + Group(2, "TICK") + Group(10, x0 + s / 2) +
           Group(20, y0 - 0.6 * s) + Group(41, 2.0) + Group(42, 2.0) + Group(50, -90.0);
    boxes.push_back({x0 + s / 2, y0 - 0.6 * s - s / 4, x0 + s / 2, y0 - 0.6 * s, "block"});
    dxf += Group(0, "ENDSEC") + Group(0, "EOF");
    Fixture = (Folder.Path / "extents.dxf").string();
    std::ofstream(Fixture, std::ios::binary) << dxf;

    Trigger("mi_ImportDXF");
    EXPECT_TRUE(Boxes.empty());
    for (const char* layer : {"Base", "Arcs", "Poly", "Ell", "Texts"}) {
        ASSERT_NE(Form->GetDrawing()->LayerByName(layer), nullptr) << layer;
        EXPECT_GT(Form->GetDrawing()->LayerByName(layer)->Count(), 0) << layer;
    }
    Form->Grx()->GetExtents(l, r, b, t);
    // What the rulers along the left and the top leave in sight.
    TWorldOverlay2dOptionsRulers rulers;
    rulers.SetPreset(std::clamp(Form->Grx()->RulersIndex, 0, 4), Form->Grx()->DPIScale);
    ASSERT_GT(rulers.Size, 0);
    l += rulers.Size / Form->Grx()->ViewScaleX;
    t -= rulers.Size / Form->Grx()->ViewScaleY;
    const double slack = 1e-6 * s;
    for (const TBox& box : boxes) {
        EXPECT_LE(l, box.X0 + slack) << box.What;
        EXPECT_GE(r, box.X1 - slack) << box.What;
        EXPECT_LE(b, box.Y0 + slack) << box.What;
        EXPECT_GE(t, box.Y1 - slack) << box.What;
    }
    // The turned text's limits lie where its glyphs are: left of its foot
    // (the text's top faces left) and up, at its height on the plan's
    // print scale.
    const TGrxItem& text = *Form->GetDrawing()->LayerByName("Texts")->List.front();
    EXPECT_LE(text.GetminX(), x0 + s / 4 - 0.9 * s / 10);
    EXPECT_LE(text.GetmaxX(), x0 + s / 4 + slack);
    EXPECT_GE(text.GetmaxY(), y0 + 0.8 * s + s / 5);
    const TGrxItem& level = *Form->GetDrawing()->LayerByName("Level")->List.front();
    EXPECT_NEAR(level.GetminX(), x0 + s / 2, s / 200);
    EXPECT_NEAR(level.GetminY(), y0 - 0.3 * s, s / 200) << "the level text rises from its foot";
    EXPECT_GE(level.GetmaxY(), y0 - 0.3 * s + 0.9 * s / 20);
    // Fitted, not zoomed far out: the sample on the left, the ellipse's
    // limits (its centre plus and minus its larger radius) on the right.
    EXPECT_LT(r - l, 1.05 * (x0 + 2 * s - (x0 - s - s / 3)));
}

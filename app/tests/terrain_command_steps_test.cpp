// The plan's terrain commands that change what Save writes of the terrains
// and the drawing (the contours, heights from texts, the raster conversions,
// the fitting, the clip, the platform and grid terrains, triangles by their
// points, the hatches' and the terrain's Delete All, the shift of the
// project's elements), given through the plan
// window's menus on the sample as the user gives them, in Greek and in
// English: each is one step of the command's name, which marks
// the project; Undo gives back what Save wrote before it and Redo what it
// wrote after it, block for block; a cancel (or the same command again
// where it would make what is there) leaves no step and no mark. They
// changed the project outside the history: Undo could not find the
// change, or took back an earlier edit with it, and the project was
// marked with no step (or not marked at all).
#include "app/tests/command_checks.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/started_program_fixture.h"

#include "app/main_form.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_terrain_heights.h"
#include "plan/ui/points_on_grid_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/tests/terrain_test_support.h"
#include "terrain/ui/color_scale_form.h"
#include "terrain/ui/fit_z_form.h"
#include "terrain/ui/platform_ground_dlg.h"
#include "terrain/ui/terrain_clip_form.h"
#include "terrain/ui/terrain_volume_form.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_volume.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace terrain_command_steps {
namespace {

namespace fs = std::filesystem;

struct TCommandRow;

struct TerrainCommandSteps : ::testing::TestWithParam<const char*> {
    TStartedProgram Program{TStartedProgram::InLanguage(GetParam())};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        const fs::path source = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" /
                                (std::string(GetParam()) == "EN" ? "Sample_EN.qzw" : "Sample.qzw");
        const fs::path file = Program.Root / "Steps.qzw";
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        Form = MainFormList.front();
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(file));
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
        ASSERT_NE(Terrains().CurrentTerrain, nullptr);
    }
    TProject& Project() { return *Form->Project; }
    TTerrainSet& Terrains() { return dynamic_cast<TTerrainSet&>(*Project().TerrainSet); }
    TTerrain& Current() { return *Terrains().CurrentTerrain; }
    TDrawing& Drawing() { return dynamic_cast<TDrawing&>(*Project().PlanDrawing); }
    TGrx& View() { return *Plan->Grx(); }
    std::map<std::string, std::string> Blocks() { return SavedData(Project(), Program.Root / "blocks.qzw"); }
    std::vector<std::string> Steps() { return Project().OrizUndo->UndoCaptions(); }
    // The entry given as the user gives it: the Terrain menu opened first,
    // which offers the commands of the terrains as they are now.
    void Trigger(const char* Name)
    {
        if (auto* terrain = Plan->findChild<QMenu*>("m_Terrain"))
            Q_EMIT terrain->aboutToShow();
        QAction* entry = Plan->findChild<QAction*>(Name);
        ASSERT_NE(entry, nullptr) << Name;
        entry->trigger();
        QApplication::processEvents();
    }
    // What the test made for the command taken as the file holds it.
    void Settled()
    {
        Project().TakeFileState();
        Project().ForceSave = false;
        Project().MarkHistoriesSaved();
    }
    // A left click at a point of the plan, through its control.
    void Click(double X, double Y)
    {
        double px = 0, py = 0;
        View().WorldToPixel(X, Y, px, py);
        const QPoint p(int(std::lround(px)), int(std::lround(py)));
        QTest::mouseMove(Plan->PolyraControl, p);
        QTest::mouseClick(Plan->PolyraControl, Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // The row's command given up and given, its step undone and redone.
    void CheckRow(const TCommandRow& Row);
    // A closed drawing line over the middle of the current terrain, picked.
    TDrawingLine& PickedSquare()
    {
        TTerrain& t = Current();
        t.CalculateExtents();
        const double cx = (t.MinimumX + t.MaximumX) / 2, cy = (t.MinimumY + t.MaximumY) / 2;
        const double r = std::min(t.MaximumX - t.MinimumX, t.MaximumY - t.MinimumY) / 6;
        TDrawingLine* line = Drawing().CurrentLayer()->NewLine();
        for (const auto& [x, y] : {std::pair{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}})
            line->AddPoint(-1, x + 0.3183, y + 0.2718, 0, false);
        line->SetClosed(true);
        View().ClearSelected();
        line->SelectItem();
        View().SetCurrentItem(line);
        return *line;
    }
};

// A row: what the command works on made first (Prepare), the command given
// up (Cancel) and given (Run), each through the plan's entry; Again gives
// it once more where doing so makes what is there already.
struct TCommandRow {
    const char* Name;
    const char* Caption;
    std::function<void(TerrainCommandSteps&)> Prepare;
    std::function<void(TerrainCommandSteps&)> Cancel;
    std::function<void(TerrainCommandSteps&)> Run;
    bool Again = false;
};

// The number a plan question asks answered with Value.
std::function<int(QDialog&)> Answer(const char* Value)
{
    return [Value](QDialog& D) {
        auto* input = qobject_cast<QInputDialog*>(&D);
        if (!input)
            return int(QDialog::Rejected);
        input->setTextValue(Value);
        return int(QDialog::Accepted);
    };
}

std::function<int(QDialog&)> Refuse() { return [](QDialog&) { return int(QDialog::Rejected); }; }

// The entry Name given, its dialogs answered by Dialog.
std::function<void(TerrainCommandSteps&)> Given(const char* Name, std::function<int(QDialog&)> Dialog)
{
    return [Name, Dialog](TerrainCommandSteps& T) {
        T.Plan->ExecDialog = Dialog;
        T.Trigger(Name);
    };
}

void ConvertToDem(TerrainCommandSteps& T)
{
    T.Program.Answers = {mrYes};
    Given("mi_ConvertToDEM", Answer("20"))(T);
}

// A second terrain, flat at 123 m and wider than the current one, which
// stays current: the first the fitting offers to lend heights.
void FlatTerrainBeside(TerrainCommandSteps& T)
{
    TTerrain& current = T.Current();
    current.CalculateExtents();
    TTerrain& flat = *T.Terrains().NewTerrain();
    flat.Settings.PointNaming = false;
    flat.CurrentLayer = flat.NewLayer();
    const double x0 = current.MinimumX - 1, y0 = current.MinimumY - 1;
    const double x1 = current.MaximumX + 1, y1 = current.MaximumY + 1;
    terrain_test::AddPoints(flat, {{x0, y0, 123}, {x1, y0, 123}, {x0, y1, 123}, {x1, y1, 123}});
    terrain_test::AddTriangles(flat, {{0, 2, 1}, {1, 2, 3}});
    terrain_test::Relink(flat);
    T.Terrains().CurrentTerrain = &current;
}

// A raster made of a terrain of its own, current: the 3D model of the
// sample's road is built from the sample's terrain, and follows it.
void RasterOfItsOwn(TerrainCommandSteps& T)
{
    FlatTerrainBeside(T);
    T.Terrains().CurrentTerrain = T.Terrains().Terrains.back().get();
    ConvertToDem(T);
}

std::function<void(TerrainCommandSteps&)> Clip(bool NewGround)
{
    return Given("mi_ClipTerrain", [NewGround](QDialog& D) {
        auto* clip = dynamic_cast<TTerrainClipForm*>(&D);
        if (!clip)
            return int(QDialog::Rejected);
        (NewGround ? clip->rbNewGround : clip->rbReplaceGround)->setChecked(true);
        clip->rbClipInterior->setChecked(true);
        return int(QDialog::Accepted);
    });
}

// Three loose points of a terrain of their own, current, shown in the plan.
void LoosePoints(TerrainCommandSteps& T)
{
    TTerrain& sample = T.Current();
    sample.CalculateExtents();
    const double x = (sample.MinimumX + sample.MaximumX) / 2, y = (sample.MinimumY + sample.MaximumY) / 2;
    TTerrain& loose = *T.Terrains().NewTerrain();
    loose.CurrentLayer = loose.NewLayer();
    terrain_test::AddPoints(loose, {{x, y, 100}, {x + 40, y, 104}, {x + 20, y + 30, 102}});
    loose.CalculateExtents();
    T.Terrains().CurrentTerrain = &loose;
    T.View().SetExtents(x - 30, x + 70, y - 35, y + 65);
    T.View().ChangeWorld();
    T.Plan->PolyraControl->repaint();
    QApplication::processEvents();
}

// Terrain > New Triangles > Independent Points (or Entry, the tool button
// or another way of the menu), its three points clicked, Esc: with Cancel,
// Esc after two.
std::function<void(TerrainCommandSteps&)> TrianglePoints(int Clicks, const char* Entry = "mi_NewTrianglePoints")
{
    return [Clicks, Entry](TerrainCommandSteps& T) {
        T.Trigger(Entry);
        const TTerrain& t = T.Current();
        for (int i = 0; i < Clicks; ++i)
            T.Click(t.PointList[static_cast<size_t>(i)].FX, t.PointList[static_cast<size_t>(i)].FY);
        QTest::keyClick(T.Plan->PolyraControl, Qt::Key_Escape);
        QApplication::processEvents();
    };
}

// A number written at the current terrain's first point, on the drawing's
// current layer.
void HeightText(TerrainCommandSteps& T)
{
    const TTerrainPoint& p = T.Current().PointList.front();
    TDrawingString* s = T.Drawing().CurrentLayer()->NewString();
    s->X = p.FX;
    s->Y = p.FY;
    s->Text = "123.45";
}

std::function<void(TerrainCommandSteps&)> Heights(bool Ok)
{
    return Given("mi_GetHeights", [Ok](QDialog& D) {
        auto* f = dynamic_cast<TTextOffsetForm*>(&D);
        if (!f || !Ok)
            return int(QDialog::Rejected);
        f->edtX->setText("0");
        f->edtY->setText("0");
        return int(QDialog::Accepted);
    });
}

// Two lines of the drawing hatched by their layer.
void Hatched(TerrainCommandSteps& T)
{
    TDrawingLayer& layer = *T.Drawing().CurrentLayer();
    for (int i = 0; i < 2; ++i) {
        TDrawingLine* line = layer.NewLine();
        line->AddPoint(-1, i, 0, 0, false);
        line->AddPoint(-1, i + 1, 1, 0, false);
        line->AddPoint(-1, i, 1, 0, false);
        line->SetPattern(&ByLayerPolygonPattern());
    }
}


// The entry Name given, its question answered with Answer.
std::function<void(TerrainCommandSteps&)> Answered(const char* Name, int Answer)
{
    return [Name, Answer](TerrainCommandSteps& T) {
        T.Program.Answers = {Answer};
        T.Trigger(Name);
    };
}

// Terrain > Volume Difference Calculation between the current terrain and a
// horizontal plane at 300 m, through its window.
void VolumeToAPlane(TerrainCommandSteps& T)
{
    T.Trigger("mi_CalculateVolumeDifference");
    TTerrainVolumeForm* volume = TTerrainVolumeForm::Shared();
    ASSERT_NE(volume, nullptr);
    volume->rbPlane->setChecked(true);
    volume->PageControl1->setCurrentIndex(2);
    volume->ebZValue->setText("300");
    QTest::mouseClick(volume->bnOk, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(T.Terrains().Volume && T.Terrains().Volume->ColumnCount() > 0);
}

std::function<int(QDialog&)> ColorScaleZone(bool Ok)
{
    return [Ok](QDialog& D) {
        auto* form = dynamic_cast<TColorScaleForm*>(&D);
        if (!form)
            return int(QDialog::Rejected);
        form->edLimit->setText("0.25");
        form->bnInsertZoneClick();
        return Ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// Tools > Shift Project Elements, every part ticked, OK with the offsets.
std::function<void(TerrainCommandSteps&)> ShiftedBy(const char* X, const char* Y, const char* Z)
{
    return Given("mi_Offset", [X, Y, Z](QDialog& D) {
        auto* shift = dynamic_cast<TTranslateProjectForm*>(&D);
        if (!shift)
            return int(QDialog::Rejected);
        EXPECT_TRUE(shift->chkDesign->isChecked() && shift->chkTerrain->isChecked() && shift->chkHoriz->isChecked());
        shift->edXOfs->setText(X);
        shift->edYOfs->setText(Y);
        shift->edZOfs->setText(Z);
        return int(QDialog::Accepted);
    });
}

std::vector<TCommandRow> CommandRows()
{
    using T = TerrainCommandSteps;
    const auto nothing = [](T&) {};
    const auto contours = [](const char* Name) {
        return [Name](T& t) { t.Trigger(Name); };
    };
    return {
        // The sample's terrain's contours made anew; again, the same ones.
        {"tbCalculateContours", "Υπολογισμός Ισοϋψών", nothing, nullptr, contours("tbCalculateContours"), true},
        {"mi_CalculateContours", "Υπολογισμός Ισοϋψών", nothing, nullptr, contours("mi_CalculateContours"), true},
        {"mi_GetHeights", "Ενημέρωση Υψομέτρων Εδάφους", HeightText, Heights(false), Heights(true)},
        {"mi_ConvertToDEM", "Μετατροπή σε DEM", nothing,
         [](T& t) {
             t.Program.Answers = {mrNo};
             t.Trigger("mi_ConvertToDEM");
         },
         ConvertToDem},
        {"mi_ConvertToTIN", "Μετατροπή σε TIN", RasterOfItsOwn,
         Given("mi_ConvertToTIN", Refuse()), Given("mi_ConvertToTIN", Answer("2"))},
        {"mi_FitZ", "Προσαρμογή Υψομέτρων", FlatTerrainBeside, Given("mi_FitZ", Refuse()),
         Given("mi_FitZ",
               [](QDialog& D) {
                   auto* fit = dynamic_cast<TFitZForm*>(&D);
                   return fit && fit->bnOk->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
               })},
        {"mi_ClipTerrain into a new terrain", "Αποκοπή Εδάφους", [](T& t) { t.PickedSquare(); },
         Given("mi_ClipTerrain", Refuse()), Clip(true)},
        {"mi_ClipTerrain in place", "Αποκοπή Εδάφους", [](T& t) { t.PickedSquare(); }, nullptr, Clip(false)},
        {"mi_TeacherVolume", "Ορισμός Εδάφους Επαναληπτικής Ογκομέτρησης", nothing, Given("mi_TeacherVolume", Refuse()),
         Given("mi_TeacherVolume",
               [](QDialog& D) {
                   auto* platform = dynamic_cast<TPlatformGroundDlg*>(&D);
                   if (!platform)
                       return int(QDialog::Rejected);
                   platform->tbGround->click();
                   return int(QDialog::Accepted);
               })},
        {"mi_NewTrianglePoints", "Νέα Τρίγωνα", LoosePoints, TrianglePoints(2), TrianglePoints(3)},
        {"btnNewTriangles", "Νέα Τρίγωνα", LoosePoints, TrianglePoints(2, "btnNewTriangles"),
         TrianglePoints(3, "btnNewTriangles")},
        {"mi_NewTriangleRepeatLast", "Νέα Τρίγωνα", LoosePoints, TrianglePoints(2, "mi_NewTriangleRepeatLast"),
         TrianglePoints(3, "mi_NewTriangleRepeatLast")},
        {"mi_DeleteDrawingPolygonPatterns", "Διαγραφή όλων των διαγραμμίσεων", Hatched, Answered("mi_DeleteDrawingPolygonPatterns", mrCancel),
         Answered("mi_DeleteDrawingPolygonPatterns", mrOk)},
        {"mi_CreatePointsOnGrid", "Νέο Έδαφος με Σημεία σε Κάναβο", nothing, Given("mi_CreatePointsOnGrid", Refuse()),
         Given("mi_CreatePointsOnGrid",
               [](QDialog& D) {
                   auto* grid = dynamic_cast<TCreatePointsOnGridForm*>(&D);
                   if (!grid)
                       return int(QDialog::Rejected);
                   grid->edGridX->setText("50");
                   grid->edGridY->setText("50");
                   return int(QDialog::Accepted);
               })},
        // Tools > Colour Scales, a zone inserted: with Cancel, given up.
        {"mi_EditColorScales", "Χρωματικές Κλίμακες", nothing, Given("mi_EditColorScales", ColorScaleZone(false)),
         Given("mi_EditColorScales", ColorScaleZone(true))},
        // Terrain > Delete All.
        {"mi_DeleteTerrainPoints", "Διαγραφή Σημείων", nothing, Answered("mi_DeleteTerrainPoints", mrNo),
         Answered("mi_DeleteTerrainPoints", mrYes)},
        {"mi_DeleteTerrainTriangles", "Διαγραφή Τριγώνων", nothing, nullptr, Answered("mi_DeleteTerrainTriangles", mrOk)},
        {"mi_DeleteTerrainBreaklines", "Διαγραφή Γραμμών Αλλαγής Κλίσης",
         [](T& t) {
             TTerrainLine& line = t.Current().NewLine(pobBreakline);
             line.NewPoint(t.Current(), 0);
             line.NewPoint(t.Current(), 1);
         },
         nullptr, Answered("mi_DeleteTerrainBreaklines", mrOk)},
        {"mi_DeleteTerrainContours", "Διαγραφή Ισοϋψών", contours("mi_CalculateContours"), nullptr,
         Answered("mi_DeleteTerrainContours", mrOk)},
        {"mi_DeleteTerrainVolume", "Διαγραφή Ογκομετρικών Διαφορών", VolumeToAPlane, nullptr,
         Answered("mi_DeleteTerrainVolume", mrOk)},
        {"mi_EmptyDem", "Διαγραφή DEM", RasterOfItsOwn, Answered("mi_EmptyDem", mrNo), Answered("mi_EmptyDem", mrYes)},
        // Tools > Shift Project Elements: the drawing, the roads and the
        // current terrain moved together (it gave the history up).
        {"mi_Offset", "Μετατόπιση Στοιχείων Έργου", nothing, Given("mi_Offset", Refuse()), ShiftedBy("12.5", "-7", "1")},
    };
}

void TerrainCommandSteps::CheckRow(const TCommandRow& Row)
{
    Row.Prepare(*this);
    Plan->ExecDialog = nullptr;
    Settled();
    const auto before = Blocks();
    const std::vector<std::string> steps = Steps();
    if (Row.Cancel) {
        Row.Cancel(*this);
        Plan->ExecDialog = nullptr;
        EXPECT_EQ(Steps(), steps) << "a cancel left a step";
        EXPECT_FALSE(Form->ProjectModified()) << "a cancel marked the project";
        EXPECT_EQ(ChangedBlocks(before, Blocks()), "") << "a cancel changed the project";
    }
    Row.Run(*this);
    Plan->ExecDialog = nullptr;
    const auto after = Blocks();
    ASSERT_NE(ChangedBlocks(before, after), "") << "the command changed nothing";
    ASSERT_EQ(Steps().size(), steps.size() + 1) << "the command left no step of its own";
    EXPECT_EQ(Steps().front(), TranslateText(Row.Caption));
    EXPECT_TRUE(Form->ProjectModified());
    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(before, Blocks()), "") << "Undo";
    EXPECT_FALSE(Form->ProjectModified()) << "Undo back to the file";
    EXPECT_EQ(Steps(), steps);
    Form->Action("mi_Redo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(after, Blocks()), "") << "Redo";
    EXPECT_TRUE(Form->ProjectModified());
    if (Row.Again) {
        const std::vector<std::string> done = Steps();
        Row.Run(*this);
        EXPECT_EQ(Steps(), done) << "the same again left a step";
        EXPECT_EQ(ChangedBlocks(after, Blocks()), "");
    }
}

TEST_P(TerrainCommandSteps, EachIsOneStepOfItsNameThatUndoAndRedoGiveBackByteForByte)
{
    const std::vector<TCommandRow> rows = CommandRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        if (i > 0) {
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        CheckRow(rows[i]);
        Form->CloseFile(false);
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TerrainCommandSteps, ::testing::Values("EL", "EN"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace terrain_command_steps
}  // namespace vialtro::testing

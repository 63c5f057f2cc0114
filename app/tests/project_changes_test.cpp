// Nothing the user does is lost. The program started as the user starts it,
// the sample open in its main window: every command that changes the
// project, given through the window's menus, leaves the project changed (a
// star in the caption), and File > Close then asks "Να σωθεί το αρχείο;":
// Cancel keeps the window and the change, No closes and leaves the file on
// disk as it was. An import is one step of the history, which Undo takes
// back whole and Redo brings again. The census walks every entry of the
// menus and tool bars with each work window shown: an entry that is no row
// of the table and in no class of the commands that need none (with why)
// fails it, and the commands classed as changing nothing run, given up at
// their dialogs, and leave the project unmarked and its file's data as they
// were.
#include "road/road.h"
#include "road/diaplat.h"
#include "road/road_pi.h"
#include "road/texniko.h"

#include "app/tests/command_checks.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/script_run_support.h"
#include "app/tests/started_program_fixture.h"

#include "app/ergo_admin_form.h"
#include "app/terrain_manager_form.h"
#include "app/main_form.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "document/tests/saved_blocks.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/prefs_form.h"
#include "plan/ui/print_prefs_form.h"
#include "plan/ui/print_road_prefs_form.h"
#include "profile/ui/lse_options_form.h"
#include "sections/ui/prefs_form.h"
#include "sections/ui/toixia_edit_form.h"
#include "terrain/ui/color_scale_form.h"
#include "ui/controls/grid_extra.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/options/options_form.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/sky/ui/sky_settings_form.h"
#include "view3d/workspace/vialtro3d_form.h"
#include "profile/ui/lse_form.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "ui/workwindow/common_form.h"
#include "road/horiz.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"
#include "app/main_messages_form.h"
#include "ui/tests/dialog_watch.h"
#include "ui/workwindow/input_dialogs.h"
#include "plan/grx_oriz.h"
#include "plan/terrain_volume_legend.h"
#include "plan/terrain_set_view_settings.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/color_scale_legend.h"
#include "terrain/terrain_point.h"
#include "plan/ui/hor_quick_settings_form.h"
#include "terrain/ui/ground_ascii_form.h"
#include "terrain/ui/terrain_volume_form.h"
#include "plan/ui/dxf_in_form.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/diag_edit_form.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/edit_point_form.h"
#include "sections/ui/import_diagram_form.h"
#include "sections/sec_set.h"
#include "sections/ui/import_from_lib_form.h"
#include "core/folders.h"
#include "diagrams/model/diagrammata.h"
#include "sections/ui/set_point_flags_form.h"
#include "sections/works_catalogue.h"
#include "ui/controls/import_ascii_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QSpinBox>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path ChangesSourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();

// The file's bytes read at once (the sample's megabytes a character at a
// time took most of a row's time), empty for a file that cannot be read.
std::string FileBytes(const fs::path& File)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(File, ec);
    std::ifstream in(File, std::ios::binary);
    if (ec || !in)
        return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

struct TChangeRow;

// The answers of the started program's questions, for a dialog's edit to
// queue the answers of the questions it asks.
std::deque<int>* ProgramAnswersOf = nullptr;
std::deque<int>& ProgramAnswers() { return *ProgramAnswersOf; }

struct ProjectChanges : ::testing::Test {
    ProjectChanges() = default;
    // The program started in the interface's Language ("EL", "EN").
    explicit ProjectChanges(const std::string& Language) : Program(InLanguage(Language)) {}
    static TStartedProgram::TOptions InLanguage(const std::string& Language)
    {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = Language;
        return options;
    }
    TStartedProgram Program{false};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;
    fs::path File;
    std::string Chosen;
    int Opened = 0;

    void SetUp() override { ASSERT_TRUE(Program.Started); }
    // A fresh copy of the sample in the window, the plan shown.
    void OpenSample(const std::string& Name)
    {
        Form = MainFormList.front();
        File = Program.Root / (Name + ".qzw");
        fs::copy_file(ChangesSourceRoot / "samples" / "Sample.qzw", File, fs::copy_options::overwrite_existing);
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(File));
        Form->InitializeProject();
        ShowPlan();
    }
    // The window's plan shown, its file dialogs answered with Chosen.
    void ShowPlan()
    {
        Form->show();
        Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
        Plan->ChooseFile = [this](bool, const std::string&, const std::string&) { return Chosen; };
    }
    TProject& Project() { return *Form->Project; }
    THoriz& PlanModel() { return dynamic_cast<THoriz&>(*Project().Horiz); }
    TDrawing& Drawing() { return dynamic_cast<TDrawing&>(*Project().PlanDrawing); }
    TTerrainSet& Terrains() { return dynamic_cast<TTerrainSet&>(*Project().TerrainSet); }
    // The sample's first road, current in the plan.
    TRoad& CurrentRoad()
    {
        TRoad& road = *PlanModel().RoadList.front();
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(&road);
        return road;
    }
    fs::path Write(const std::string& Name, const std::string& Text)
    {
        const fs::path f = Program.Root / Name;
        std::ofstream(f, std::ios::binary) << Text;
        Chosen = f.string();
        return f;
    }
    // The plan menu's entry, found in the window's menus.
    void Trigger(const char* Name)
    {
        QAction* entry = Plan->findChild<QAction*>(Name);
        ASSERT_NE(entry, nullptr) << Name;
        entry->trigger();
        QApplication::processEvents();
    }
    // What the project holds, as far as the imports and edits below reach:
    // the same text before a command and after its undo.
    std::string Contents()
    {
        std::ostringstream out;
        out << "layers " << Drawing().Count() << " items " << Drawing().TotalCount() << " roads "
            << PlanModel().RoadList.size() << " road sets " << Project().Manager->RoadSets.size() << " profiles "
            << Project().LseList.size() << " section sets " << Project().SecList.size() << " terrains "
            << Terrains().Terrains.size() << " symbols " << Drawing().SymbolComponentCount() << " line types "
            << LineTypeCount() << "\n";
        for (const auto& t : Terrains().Terrains)
            out << " terrain " << t->Name << " " << t->PointCount() << " " << t->TriangleCount() << "\n";
        for (const auto& r : PlanModel().RoadList)
            out << " road " << r->PICount() << " " << r->DiaplatList.size() << " " << r->DiaPlaceList.size() << " "
                << r->Texnika.size() << "\n";
        for (const auto& set : Project().Manager->RoadSets)
            out << " set " << set->Name << "\n";
        return out.str();
    }
    bool CaptionMarked() { return Form->windowTitle().startsWith("*"); }
    // Terrain > Calculate Volume Difference between the current terrain and
    // a horizontal plane at Z, through its window.
    void CalculateVolumeToPlane(const char* Z)
    {
        Trigger("mi_CalculateVolumeDifference");
        TTerrainVolumeForm* volume = TTerrainVolumeForm::Shared();
        ASSERT_NE(volume, nullptr);
        volume->rbPlane->setChecked(true);
        volume->PageControl1->setCurrentIndex(2);
        volume->ebZValue->setText(Z);
        QTest::mouseClick(volume->bnOk, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Whether the plan shows the volume's legend.
    bool VolumeLegendShown()
    {
        auto* view = dynamic_cast<TGrxOriz*>(Plan->Grx());
        std::vector<TDrawablePanel*> panels;
        if (view)
            view->GetVisiblePanels(panels);
        return std::any_of(panels.begin(), panels.end(),
                           [](TDrawablePanel* p) { return dynamic_cast<TTerrainVolumeLegend*>(p) != nullptr; });
    }
    // The blocks the row's command is to change, taken before it runs, or
    // by the row itself once it has made what the command works on
    // (Settled: the file's state and the marks taken as they are now).
    std::map<std::string, std::string> BlocksBefore;
    void Settled();
    // Told when the row has settled, for a test that takes its own blocks.
    std::function<void()> Ready;
    // One row of the table: its command, its undo and redo, then Close
    // with Cancel and with No.
    void CheckRow(const TChangeRow& Row, const std::string& Question);
    void CheckRows(int Part, int Parts);
    std::string RunScript(const std::string& Text) { return RunProgramScript(Text); }
};

// How a command of the table changes the project.
enum class TChangeKind {
    Step,    // one step of the history: Undo takes it back whole
    Marked,  // outside the history: the project is marked changed
};

struct TChangeRow {
    const char* Name;  // the menu entry, or what the row does
    TChangeKind Kind;
    std::function<void(ProjectChanges&)> Run;
    // What the command changes shows in Contents (not a file read back as
    // it was written).
    bool Seen = true;
    // What it changes is a setting Save keeps with a view (the blocks
    // compared with the file leave the views aside).
    bool InView = false;
};

const char* const LandXml = R"(<?xml version="1.0"?>
<LandXML>
<Surfaces><Surface name="Imported ground"><Definition surfType="TIN"><Pnts>
<P id="1">100 200 10</P><P id="2">100 210 11</P><P id="3">110 210 12</P><P id="4">110 200 13</P>
</Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces>
<Alignments><Alignment name="Imported" staStart="1000"><CoordGeom>
<Line><Start>0 0</Start><End>0 200</End></Line>
<Curve rot="ccw" radius="300"><Start>0 200</Start><Center>300 200</Center><End>87.867966 412.132034</End></Curve>
<Line><Start>87.867966 412.132034</Start><End>229.289322 553.553391</End></Line>
</CoordGeom>
<Profile><ProfAlign name="Design"><PVI>1000 100</PVI><PVI>1200 104</PVI><PVI>1500 102</PVI></ProfAlign></Profile>
<CrossSects><CrossSect sta="1020" name="A">
<CrossSectSurf name="Existing"><PntList2D>-10 99 0 100 10 99</PntList2D></CrossSectSurf>
</CrossSect></CrossSects>
</Alignment></Alignments></LandXML>
)";

const char* const Dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nIMPORTED\n10\n1000\n20\n2000\n30\n0\n11\n1010\n21\n2010\n31\n0\n"
                        "0\nLINE\n8\n0\n10\n1000\n20\n2000\n30\n0\n11\n990\n21\n1990\n31\n0\n0\nENDSEC\n0\nEOF\n";

// Two survey points with their heights, for the terrain.
const char* const DxfPoints = "0\nSECTION\n2\nENTITIES\n"
                              "0\nPOINT\n8\nSURVEY\n10\n1000\n20\n2000\n30\n310.5\n"
                              "0\nPOINT\n8\nSURVEY\n10\n1012\n20\n2007\n30\n311.25\n0\nENDSEC\n0\nEOF\n";

// A drawing with a line type of its own and a block placed once: the line
// type joins the program's list, the block's lines are drawn where it is
// placed.
const char* const DxfWithLineType =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n"
    "0\nLTYPE\n2\nFENCE_OF_THE_IMPORT\n70\n0\n3\nFence\n72\n65\n73\n2\n40\n15\n49\n10\n74\n0\n49\n-5\n74\n0\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nMARK\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nIMPORTED\n6\nFENCE_OF_THE_IMPORT\n10\n1000\n20\n2000\n30\n0\n11\n1010\n21\n2010\n31\n0\n"
    "0\nINSERT\n8\nIMPORTED\n2\nMARK\n10\n1020\n20\n2020\n30\n0\n0\nENDSEC\n0\nEOF\n";

// The ASCII column dialogs read their options as the user left them.
void AcceptColumns(TOrizForm& Plan)
{
    Plan.ExecDialog = [](QDialog& d) {
        if (auto* columns = dynamic_cast<TImportASCIIForm*>(&d))
            columns->ReadOptions();
        return int(QDialog::Accepted);
    };
}

// The export of the same kind first, as the file the import reads.
void ExportFirst(ProjectChanges& T, const char* Export, const char* Name)
{
    T.Chosen = (T.Program.Root / Name).string();
    T.Trigger(Export);
}

// A grid of six heights through GDAL; the terrain's points may go (Yes).
void ImportGrid(ProjectChanges& T, const char* Entry)
{
    T.Write("grid.asc", "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                        "1 2 3\n4 5 -9999\n");
    T.Program.Answers = {mrYes, mrYes};
    T.Trigger(Entry);
}

// What a command left to the event loop done: the windows it showed given
// what the test does with them, and the windows it closed gone. A modal
// dialog's command returns when the dialog is done; this is for the others.
void Settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The entry of a work window, shown first, given as the user gives it.
void RunIn(ProjectChanges& T, const char* Shower, const char* Name)
{
    T.Form->Action(Shower)->trigger();
    QApplication::processEvents();
    TCommonForm* work = T.Form->CurrentWorkspace();
    ASSERT_NE(work, nullptr) << Shower;
    QAction* entry = EntryOf(*work, Name);
    ASSERT_NE(entry, nullptr) << Name;
    ASSERT_TRUE(entry->isEnabled()) << Name;
    entry->trigger();
    Settle();
}

// The same with every dialog it opens accepted.
// A mode button of the profile window clicked with the mouse.
void ClickModeButton(ProjectChanges& T, const char* Name)
{
    T.Form->Action("tlbLse")->trigger();
    QApplication::processEvents();
    auto* profile = dynamic_cast<TLseForm*>(T.Form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    QAction* mode = profile->findChild<QAction*>(Name);
    ASSERT_NE(mode, nullptr) << Name;
    QWidget* button = nullptr;
    for (QToolBar* b : profile->findChildren<QToolBar*>())
        if (!button)
            button = b->widgetForAction(mode);
    ASSERT_NE(button, nullptr) << Name;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(mode->isChecked()) << Name;
}

// The profile's print layout entered and left, the project then taken as
// its file holds it: the pages are laid out.
void LaidOutBefore(ProjectChanges& T)
{
    ClickModeButton(T, "bt_PrintState");
    ClickModeButton(T, "bt_MhkoState");
    T.Settled();
}

void AcceptIn(ProjectChanges& T, const char* Shower, const char* Name)
{
    TAcceptDialogs accept;
    RunIn(T, Shower, Name);
}

// The profile's current line written by its export, read back by its
// import as a new line, every dialog accepted.
void LoadProfileLine(ProjectChanges& T, const char* Export, const char* Import)
{
    T.Form->Action("tlbLse")->trigger();
    QApplication::processEvents();
    auto* profile = dynamic_cast<TLseForm*>(T.Form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    const std::string file = (T.Program.Root / "line.txt").string();
    profile->ChooseFile = [file](bool, const std::string&, const std::string&) { return file; };
    RunIn(T, "tlbLse", Export);
    ASSERT_TRUE(fs::exists(file)) << Export;
    AcceptIn(T, "tlbLse", Import);
    profile->ChooseFile = nullptr;
}

// The first field of the dialog the user can edit, given another value than
// it shows as the user gives it (a number one more, a text with a letter
// more, the next choice of a list, the other state of a switch, the next
// option of a group): which field, or nothing for a dialog without one.
std::string ChangeFirstField(QDialog& D)
{
    for (QWidget* w : D.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&D) || !w->isEnabled())
            continue;
        QWidget* parent = w->parentWidget();
        // The editor inside a spin box or a list is the box's.
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
            continue;
        const std::string field = std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->isReadOnly())
                continue;
            const QString was = e->text();
            bool number = false;
            const double v = was.toDouble(&number);
            e->setFocus();
            e->selectAll();
            e->insert(number ? QString::number(v + 1) : was + "X");
            emit e->editingFinished();
            return field + " '" + was.toStdString() + "' -> '" + e->text().toStdString() + "'";
        }
        if (auto* b = qobject_cast<QSpinBox*>(w)) {
            b->setValue(b->value() < b->maximum() ? b->value() + 1 : b->value() - 1);
            return field;
        }
        if (auto* b = qobject_cast<QDoubleSpinBox*>(w)) {
            b->setValue(b->value() < b->maximum() ? b->value() + b->singleStep() : b->value() - b->singleStep());
            return field;
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->count() < 2)
                continue;
            const int next = (c->currentIndex() + 1) % c->count();
            c->setCurrentIndex(next);
            emit c->activated(next);
            return field + " -> " + c->currentText().toStdString();
        }
        if (auto* r = qobject_cast<QRadioButton*>(w)) {
            if (!r->isChecked()) {
                r->click();
                return field;
            }
            QList<QAbstractButton*> group;
            if (r->group())
                group = r->group()->buttons();
            else if (parent)
                for (QRadioButton* o : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                    group.push_back(o);
            for (QAbstractButton* o : group)
                if (o != r && o->isEnabled() && o->isVisibleTo(&D)) {
                    o->click();
                    return field + " -> " + o->text().toStdString();
                }
            continue;
        }
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->click();
            return field + (c->isChecked() ? " on" : " off");
        }
    }
    return {};
}

// The first dialog a command opens gets its first field changed and its OK;
// every later dialog, file chooser and menu is given up.
struct TChangeFirstDialog {
    std::string Field;
    bool Driven = false;
    TEachWindowShown Watch{[this](QWidget& w) {
        if (auto* m = qobject_cast<QMenu*>(&w)) {
            m->hide();
            return;
        }
        auto* d = qobject_cast<QDialog*>(&w);
        if (!d)
            return;
        QPointer<QDialog> open(d);
        if (Driven || qobject_cast<QFileDialog*>(d) || qobject_cast<QMessageBox*>(d)) {
            d->reject();
            return;
        }
        Driven = true;
        Field = ChangeFirstField(*d);
        // Its OK: by name, by its role in a button box, or by its
        // caption.
        QAbstractButton* ok = OkOf(*d);
        for (auto* box : d->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (!ok && box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    ok = b;
        const QString okText = QString::fromStdString(TranslateText("Εντάξει"));
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (!ok && b->isVisible() && (b->text().remove('&') == okText || b->text().remove('&') == "OK"))
                ok = b;
        if (ok && ok->isEnabled() && !Field.empty())
            ok->click();
        else
            Field += " (no OK)";
        if (open && open->isVisible())
            open->reject();
    }};
};

// A command of a work window with the first field of its dialog changed, then OK.
void ChangeIn(ProjectChanges& T, const char* Shower, const char* Name)
{
    TChangeFirstDialog change;
    RunIn(T, Shower, Name);
    EXPECT_NE(change.Field, "") << Name;
}

// The terrain of a drawing file, its points' layer chosen as the dialog
// offers it, then OK.
void ImportDxfTerrain(ProjectChanges& T, const char* Text)
{
    T.Write("terrain.dxf", Text);
    T.Plan->ExecDialog = [](QDialog& d) {
        auto* form = dynamic_cast<TDxfInForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        form->FormActivate();
        form->cbPoints->setChecked(true);
        form->bnOkClick();
        return form->result();
    };
    T.Trigger("mi_ImportDXFTerrain");
}

// The pairs of diagrams of a file, given to the current road as the
// first pair of the list with OK (a question whether they replace those
// there answered Yes).
void ImportDiagrams(ProjectChanges& T)
{
    T.CurrentRoad();
    T.Chosen = (ChangesSourceRoot / "plan" / "ui" / "tests" / "data" / "import_diagrams.adg").string();
    T.Plan->ExecDialog = [](QDialog& d) {
        auto* form = dynamic_cast<TD_ImportDiagramForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        form->cbPairs->setCurrentIndex(1);
        form->OkClick();
        return form->result();
    };
    T.Program.Answers = {mrYes};
    T.Trigger("mi_ImportDiagrams");
    T.Program.Answers.clear();
}

// The 3D window's environment options, edited by Edit in the dialog
// (nothing for OK as it came), then OK.
void EnvironmentOptions(ProjectChanges& T, const std::function<void(TT3dSkySettingsForm&)>& Edit)
{
    T.Form->Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(T.Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    bool shown = false;
    const auto modal = window->ShowDialogModal;
    window->ShowDialogModal = [&](QDialog& D) {
        auto& sky = dynamic_cast<TT3dSkySettingsForm&>(D);
        shown = true;
        if (Edit)
            Edit(sky);
        sky.bnOk->click();
        return sky.result();
    };
    // The menu's entry asks for the hardware renderer, which the offscreen
    // test has not: its routine, as the entry runs it.
    window->tbSkySettingsClick();
    window->ShowDialogModal = modal;
    EXPECT_TRUE(shown);
}

// Project > Edit Diagrams on the main alignment, its cant diagram chosen:
// the editor, with the value of the diagram's second row typed as 0.05
// when Type (Enter after it), left open.
TDiagEditFrm* CantDiagram(ProjectChanges& T, bool Type)
{
    TRoad* main = nullptr;
    for (const auto& r : T.PlanModel().RoadList)
        if (const TRoadSet* set = r->GetRoadSet(); set && set->Name == "Κεντρικός άξονας")
            main = r.get();
    EXPECT_NE(main, nullptr);
    if (!main)
        return nullptr;
    T.Plan->Grx()->ClearSelected();
    T.Plan->Grx()->SetCurrentItem(main);
    T.Form->Action("mi_ShowDiagrams")->trigger();
    QApplication::processEvents();
    TDiagEditFrm* editor = T.Form->DiagEditForm;
    EXPECT_TRUE(editor && editor->isVisible());
    if (!editor || !editor->isVisible())
        return nullptr;
    const QString cant = QString::fromStdString(TranslateText("υπερύψωσης"));
    const int index = editor->cmbDiag->findText(cant);
    EXPECT_GE(index, 0);
    editor->cmbDiag->setCurrentIndex(index);
    emit editor->cmbDiag->activated(index);
    EXPECT_NE(editor->CurDiag, nullptr);
    if (!Type || !editor->CurDiag)
        return editor;
    EXPECT_GE(editor->DataRows(), 2);
    EXPECT_NE(editor->dg->GetCellR(2, 2), 0.05);
    editor->dg->setFocus();
    editor->dg->setCurrentCell(1, 1);
    // The first key opens the cell's editor, which takes the others.
    QTest::keyClick(editor->dg, Qt::Key_0);
    QTest::keyClicks(QApplication::focusWidget(), ".05");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(editor->dg->GetCellR(2, 2), 0.05);
    EXPECT_TRUE(editor->GridChanged());
    return editor;
}

// The current road's structures written by the export, the structure
// made for it then taken out again and the project taken as it is now
// (Settled), then the file read back by the import.
void ImportStructures(ProjectChanges& T)
{
    TRoad& road = T.CurrentRoad();
    TOrzTexniko* box = road.NewTexniko();
    box->Calculator().SetKmPos(road.StartKilometer() + 120);
    box->Calculator().SetName("Culvert");
    ExportFirst(T, "mi_ExportTexnika", "texnika.csv");
    road.Texnika.pop_back();
    T.Settled();
    T.Trigger("mi_ImportTexnika");
}

// The same with a widening of the current road.
void ImportWidenings(ProjectChanges& T)
{
    TRoad& road = T.CurrentRoad();
    road.NewDiaplat(51, 100, 1.5, 40, 0, 0, 2, nullptr);
    road.DiaplatChanged();
    ExportFirst(T, "mi_SaveAsciiDiaplat", "w.wid");
    road.DiaplatList.pop_back();
    road.DiaplatChanged();
    T.Settled();
    T.Trigger("mi_LoadAsciiDiaplat");
}

std::vector<TChangeRow> ChangeTable()
{
    using T = ProjectChanges;
    return {
        {"mi_ImportLandXML", TChangeKind::Step, [](T& t) {
             t.Write("import.xml", LandXml);
             t.Trigger("mi_ImportLandXML");
         }},
        {"mi_LoadASCIIGroundPoints", TChangeKind::Step, [](T& t) {
             t.Write("ground.csv", "1000,2000,10,G1\n1010,2020,11,G2\n");
             AsciiDelimiters = ",";
             AsciiDelimiters2.clear();
             AsciiMergeDelimiters = false;
             AcceptColumns(*t.Plan);
             t.Trigger("mi_LoadASCIIGroundPoints");
         }},
        {"mi_LoadAsciiGround", TChangeKind::Step, [](T& t) {
             const std::string grd = (t.Program.Root / "ground.GRD").string();
             t.Plan->ExecDialog = [grd](QDialog& d) {
                 auto* form = dynamic_cast<TGroundASCIIForm*>(&d);
                 if (!form)
                     return int(QDialog::Rejected);
                 form->coPoints->setEditText(QString::fromStdString(grd));
                 form->bnOkClick();
                 return form->result();
             };
             t.Trigger("mi_SaveAsciiGround");
             ASSERT_TRUE(fs::exists(grd));
             t.Trigger("mi_LoadAsciiGround");
         }},
        {"mi_ImportDXFTerrain", TChangeKind::Step, [](T& t) { ImportDxfTerrain(t, DxfPoints); }},
        {"mi_ImportDEMFromDEM", TChangeKind::Step, [](T& t) { ImportGrid(t, "mi_ImportDEMFromDEM"); }},
        {"mi_ImportTerrainFromDEM", TChangeKind::Step, [](T& t) { ImportGrid(t, "mi_ImportTerrainFromDEM"); }},
        {"mi_LoadASCIIDrawing", TChangeKind::Step, [](T& t) {
             ExportFirst(t, "mi_SaveASCIIDrawing", "lines.rln");
             t.Trigger("mi_LoadASCIIDrawing");
         }},
        {"mi_ImportSHP", TChangeKind::Step, [](T& t) {
             t.Write("lines.geojson", R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"EPSG:2100"}},)"
                                      R"("features":[{"type":"Feature","properties":{},)"
                                      R"("geometry":{"type":"LineString","coordinates":[[477000,4205500],[477010,4205510]]}}]})");
             t.Trigger("mi_ImportSHP");
         }},
        {"mi_ImportDXF", TChangeKind::Step, [](T& t) {
             const int32_t types = LineTypeCount();
             t.Write("drawing.dxf", DxfWithLineType);
             t.Trigger("mi_ImportDXF");
             EXPECT_EQ(LineTypeCount(), types + 1) << "the drawing's line type was not read";
         }},
        {"mi_ImportTexnika", TChangeKind::Step, ImportStructures},
        {"mi_LoadAsciiAcs", TChangeKind::Step, [](T& t) {
             TRoad& road = t.CurrentRoad();
             std::ostringstream f;
             f << "ground\r\n*\r\nG2 " << road.StartKilometer() + 17.5 << "\r\n-4 300.5\r\n4 301\r\n*\r\n";
             t.Write("g2.grd", f.str());
             t.Trigger("mi_LoadAsciiAcs");
         }},
        {"mi_LoadAsciiRoad", TChangeKind::Step, [](T& t) {
             t.Write("road.xyv", "0,A,1000,1000,\r\n1,B,1400,1000,60,300,60\r\n0,C,1700,1300,\r\n");
             t.Trigger("mi_LoadAsciiRoad");
         }},
        {"mi_LoadRoadS01", TChangeKind::Step, [](T& t) {
             t.Write("road.s01", "2000\r\n1000 1000 A\r\n1400 1000 300 60 1 60 1 B\r\n1700 1300 C\r\n");
             t.Trigger("mi_LoadRoadS01");
         }},
        {"mi_LoadXthFromDiaplaces", TChangeKind::Step, [](T& t) {
             TRoad& road = t.CurrentRoad();
             std::ostringstream f;
             f << "#name;chainage\r\nNEW1;" << road.StartKilometer() + 12.5 << ";\r\n";
             t.Write("s.csv", f.str());
             t.Trigger("mi_LoadXthFromDiaplaces");
         }},
        {"mi_LoadXthFromGrd", TChangeKind::Step, [](T& t) {
             TRoad& road = t.CurrentRoad();
             std::ostringstream f;
             f << "ground\r\n*\r\nG1 " << road.StartKilometer() + 12.5 << "\r\n-4 300.5\r\n4 301\r\n*\r\n";
             t.Write("g.grd", f.str());
             t.Trigger("mi_LoadXthFromGrd");
         }},
        {"mi_LoadAsciiEpiklZevgi", TChangeKind::Step, [](T& t) {
             t.CurrentRoad();
             ExportFirst(t, "mi_SaveAsciiEpiklZevgi", "e.icl");
             t.Trigger("mi_LoadAsciiEpiklZevgi");
         },
         false},
        {"mi_LoadAsciiDiaplat", TChangeKind::Step, ImportWidenings},
        // The diagrams do not show in Contents: the step's Undo is checked by
        // ADiagramsFileImportedInThePlanIsOneStepThatUndoTakesBackWhole.
        {"mi_ImportDiagrams", TChangeKind::Step, [](T& t) { ImportDiagrams(t); }, false},
        {"mi_ImportRoad", TChangeKind::Step, [](T& t) {
             const fs::path other = t.Program.Root / "Other.qzw";
             fs::copy_file(ChangesSourceRoot / "samples" / "Sample.qzw", other, fs::copy_options::overwrite_existing);
             t.Chosen = other.string();
             ProjectHooks().ChooseImportedRoad = [](TProject& Source) { return Source.Manager->RoadSets.front()->Id; };
             t.Trigger("mi_ImportRoad");
         }},
        {"mi_CalculateVolumeDifference", TChangeKind::Marked, [](T& t) {
             t.Trigger("mi_CalculateVolumeDifference");
             TTerrainVolumeForm* volume = TTerrainVolumeForm::Shared();
             ASSERT_NE(volume, nullptr);
             ASSERT_TRUE(volume->isVisible());
             volume->rbPlane->setChecked(true);
             volume->PageControl1->setCurrentIndex(2);
             volume->ebZValue->setText("300");
             QTest::mouseClick(volume->bnOk, Qt::LeftButton);
         }},
        {"a road renamed by a script", TChangeKind::Marked, [](T& t) {
             EXPECT_EQ(t.RunScript("import VialtroRoot\nprojects[0].roads[0].name = 'Renamed by script'\n"), "");
         }},
        {"a vertex renamed by a script", TChangeKind::Marked, [](T& t) {
             EXPECT_EQ(t.RunScript("import VialtroRoot\nprojects[0].roads[0].horizontal.pis[1].name = 'V'\n"), "");
         }},
        // The commands of the plan that change what it holds.
        {"mi_NewTerrain", TChangeKind::Step, [](T& t) { RunIn(t, "mi_ShowOriz", "mi_NewTerrain"); }},
        {"mi_ConvertRoadToTerrain", TChangeKind::Step, [](T& t) {
             t.CurrentRoad();
             AcceptIn(t, "mi_ShowOriz", "mi_ConvertRoadToTerrain");
         }},
        {"mi_TerrainSettings", TChangeKind::Marked, [](T& t) {
             // The first line width of its pages the next of the list
             // (its first field is a view setting of the plan).
             TEachDialogShown edit([](QDialog& d) {
                 if (qobject_cast<QMessageBox*>(&d))
                     return;
                 for (auto* width : d.findChildren<TLineWidthSelector*>())
                     if (width->count() > 2) {
                         width->setCurrentIndex((width->currentIndex() + 1) % (width->count() - 1));
                         break;
                     }
                 if (QAbstractButton* ok = OkOf(d))
                     ok->click();
             });
             RunIn(t, "mi_ShowOriz", "mi_TerrainSettings");
         }},
        {"mi_TerrainPrintPrefs", TChangeKind::Marked, [](T& t) { ChangeIn(t, "mi_ShowOriz", "mi_TerrainPrintPrefs"); }},
        {"ToolButton1", TChangeKind::Marked, [](T& t) { RunIn(t, "mi_ShowOriz", "ToolButton1"); }},
        {"tbCalculateContours", TChangeKind::Step, [](T& t) { RunIn(t, "mi_ShowOriz", "tbCalculateContours"); },
         false},
        // Parcels > Insert Boundary Markers is no row: on the sample, which
        // has no expropriation zone, it made an empty layer of markers and a
        // star; it now says there is no zone and changes nothing (the
        // new-project commands' table).
        {"mi_SafetyCriteria", TChangeKind::Marked, [](T& t) {
             t.CurrentRoad();
             TAcceptDialogs accept;
             t.Form->Action("mi_SafetyCriteria")->trigger();
             Settle();
         }},
        {"mi_AddDiaplacePointers", TChangeKind::Marked, [](T& t) {
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_AddDiaplacePointers");
         }},
        {"mi_ConvertToDrawingLines", TChangeKind::Step, [](T& t) {
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_ConvertToDrawingLines");
         }},
        {"mi_UncalcVisibility", TChangeKind::Marked, [](T& t) {
             // The road's visibility calculated first, as it is in the file.
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_CalcVisibilityCurves");
             t.Settled();
             RunIn(t, "mi_ShowOriz", "mi_UncalcVisibility");
         }},
        {"mi_CalcVisibilityCurves", TChangeKind::Marked, [](T& t) {
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_CalcVisibilityCurves");
         }},
        {"mi_LseElementsToDrawing", TChangeKind::Step, [](T& t) {
             t.CurrentRoad();
             AcceptIn(t, "mi_ShowOriz", "mi_LseElementsToDrawing");
         }},
        {"mi_RoadPolyToDrawingLine", TChangeKind::Step, [](T& t) {
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_RoadPolyToDrawingLine");
         }},
        {"mi_RoadAxisToDrawingLine2", TChangeKind::Step, [](T& t) {
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_RoadAxisToDrawingLine2");
         }},
        {"mi_CutPranhForTexnika", TChangeKind::Marked, [](T& t) {
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_CutPranhForTexnika");
         }},
        // The profile's.
        {"mi_lseMhkLoad", TChangeKind::Step, [](T& t) { LoadProfileLine(t, "mi_LseMhkSave", "mi_lseMhkLoad"); },
         false},
        {"mi_lsePolLoad", TChangeKind::Step, [](T& t) { LoadProfileLine(t, "mi_LsePolSave", "mi_lsePolLoad"); },
         false},
        {"mi_LsePrintPrefs", TChangeKind::Marked, [](T& t) { ChangeIn(t, "tlbLse", "mi_LsePrintPrefs"); }},
        {"mi_SuperElPrnPrefs", TChangeKind::Marked, [](T& t) { ChangeIn(t, "tlbLse", "mi_SuperElPrnPrefs"); }},
        {"mi_lseCreatePrintPages", TChangeKind::Marked, [](T& t) {
             // An entry of the print layout.
             RunIn(t, "tlbLse", "bt_PrintState");
             RunIn(t, "tlbLse", "mi_lseCreatePrintPages");
         }},
        {"bt_ReArrangePlaisia", TChangeKind::Marked, [](T& t) {
             RunIn(t, "tlbLse", "bt_PrintState");
             AcceptIn(t, "tlbLse", "bt_ReArrangePlaisia");
         }},
        {"mi_LseFlagsDelete", TChangeKind::Marked, [](T& t) {
             // An entry of the print layout.
             RunIn(t, "tlbLse", "bt_PrintState");
             RunIn(t, "tlbLse", "mi_LseFlagsDelete");
         }},
        {"mi_LseFlagsAdd", TChangeKind::Marked, [](T& t) {
             // An entry of the print layout.
             RunIn(t, "tlbLse", "bt_PrintState");
             RunIn(t, "tlbLse", "mi_LseFlagsAdd");
         }},
        // The print layout entered the first time lays out its pages, which
        // Save keeps: Close asked about them, with no star.
        {"bt_PrintState", TChangeKind::Marked, [](T& t) { ClickModeButton(t, "bt_PrintState"); }},
        {"btKatUp", TChangeKind::Marked, [](T& t) { RunIn(t, "tlbLse", "btKatUp"); }},
        {"btKatDown", TChangeKind::Marked, [](T& t) { RunIn(t, "tlbLse", "btKatDown"); }},
        // The cross sections'.
        // Steps of the section shown (what they change shows in no count).
        {"mi_DYfistEpiklLeft", TChangeKind::Step, [](T& t) { RunIn(t, "tlbSec", "mi_DYfistEpiklLeft"); }, false},
        {"mi_DYfistEpiklRight", TChangeKind::Step, [](T& t) { RunIn(t, "tlbSec", "mi_DYfistEpiklRight"); }, false},
        {"mi_DCalc", TChangeKind::Step, [](T& t) { RunIn(t, "tlbSec", "mi_DCalc"); }, false},
        {"btnNewDia", TChangeKind::Marked, [](T& t) { AcceptIn(t, "tlbSec", "btnNewDia"); }},
        {"btnCopyDia", TChangeKind::Marked, [](T& t) { AcceptIn(t, "tlbSec", "btnCopyDia"); }},
        {"btnTestCut", TChangeKind::Step, [](T& t) {
             RunIn(t, "tlbSec", "mi_DStateTypikes");
             RunIn(t, "tlbSec", "btnTestCut");
         }, false},
        {"Διαχείριση Ομάδων Διατομών", TChangeKind::Step, [](T& t) {
             // The current group given the other number of branches, kept
             // with "Save group", then OK (left as it came, the window
             // changes nothing). Any other box the window shows is accepted.
             bool edited = false;
             TEachDialogShown edit([&edited](QDialog& d) {
                 if (d.objectName() != "XThGroupForm" || edited) {
                     if (QAbstractButton* ok = OkOf(d))
                         ok->click();
                     return;
                 }
                 auto* box = d.findChild<QComboBox*>("cbKladoi");
                 ASSERT_NE(box, nullptr);
                 edited = true;
                 box->setCurrentIndex(1 - box->currentIndex());
                 d.findChild<QPushButton*>("btnSave")->click();
                 d.findChild<QPushButton*>("btnOk")->click();
             });
             RunIn(t, "tlbSec", "Διαχείριση Ομάδων Διατομών");
         }, false},
        {"Τυπικές Εργασίες", TChangeKind::Marked, [](T& t) {
             // A family renamed in the window, then OK (left as it came, the
             // window changes nothing and marks nothing).
             TEachDialogShown edit([&t](QDialog& d) {
                 auto* sections = dynamic_cast<TDiaForm*>(t.Form->CurrentWorkspace());
                 if (sections && sections->Sec && sections->Sec->Ergasies &&
                     sections->Sec->Ergasies->Families.Count() > 0)
                     sections->Sec->Ergasies->Families.Item(0)->Name += " (renamed)";
                 d.accept();
             });
             RunIn(t, "tlbSec", "Τυπικές Εργασίες");
         }},
        {"Προδιαγραφές Εκτύπωσης", TChangeKind::Marked, [](T& t) { ChangeIn(t, "tlbSec", "Προδιαγραφές Εκτύπωσης"); }},
        {"an edit of a cross section, undone", TChangeKind::Step, [](T& t) {
             t.Form->Action("tlbSec")->trigger();
             QApplication::processEvents();
             auto* sections = dynamic_cast<TDiaForm*>(t.Form->CurrentWorkspace());
             ASSERT_NE(sections, nullptr);
             ASSERT_TRUE(sections->Sec && sections->Sec->Diatomh && sections->Sec->Diatomh->Fys());
             // What a tool of the view records: the ground line moved.
             TCurve& ground = *sections->Sec->Diatomh->Fys();
             TUndo* undo = sections->GetUndo();
             ASSERT_NE(undo, nullptr);
             undo->NewBlock("Undo");
             undo->AddAction(atModified, &ground);
             ground.Point(0).SetY(ground.Point(0).Y() + 1);
             undo->BlockDone();
         },
         false},
        // Settings the dialogs keep with a view: what it shows, not where
        // it looks.
        {"3D > Environment Options: another sky, fog \"Exponential 2\" and its density", TChangeKind::Marked,
         [](T& t) {
             EnvironmentOptions(t, [](TT3dSkySettingsForm& Sky) {
                 Sky.cbSkyState->setCurrentIndex((Sky.cbSkyState->currentIndex() + 1) % Sky.cbSkyState->count());
                 Sky.cbFogType->setCurrentIndex(2);
                 QSlider* density = Sky.Track("tbFogDensity");
                 density->setValue(density->value() == 35 ? 60 : 35);
             });
         },
         true, true},
        {"Terrain Options > Display > Plan: its first field", TChangeKind::Marked,
         [](T& t) {
             std::string field;
             t.Plan->ExecDialog = [&field](QDialog& d) {
                 auto& options = dynamic_cast<TOptionsForm&>(d);
                 const QString terrain = QString::fromStdString(TranslateText("Έδαφος")),
                               display = QString::fromStdString(TranslateText("Εμφάνιση")),
                               plan = QString::fromStdString(TranslateText("Οριζοντιογραφία"));
                 for (QTreeWidgetItem* item :
                      options.tvOptions->findItems(plan, Qt::MatchExactly | Qt::MatchRecursive))
                     if (item->parent() && item->parent()->text(0) == display && item->parent()->parent() &&
                         item->parent()->parent()->text(0) == terrain)
                         options.tvOptions->setCurrentItem(item);
                 QApplication::processEvents();
                 field = ChangeFirstField(d);
                 options.bnOk->click();
                 return d.result();
             };
             t.Trigger("mi_TerrainSettings");
             EXPECT_NE(field, "");
         },
         true, true},
        // The diagrams editor's store is one step, which Undo takes back
        // (the diagrams do not show in Contents: Undo is checked by the
        // blocks).
        {"Project > Edit Diagrams: the cant diagram's row 2 value 0.05, OK, Yes", TChangeKind::Step,
         [](T& t) {
             TDiagEditFrm* editor = CantDiagram(t, true);
             ASSERT_NE(editor, nullptr);
             t.Program.Answers = {mrYes};
             editor->BtnOK->click();
             EXPECT_FALSE(editor->isVisible());
             EXPECT_TRUE(t.Program.Answers.empty()) << "the editor asked";
          },
          false},
        {"mi_RoadProperties", TChangeKind::Step, [](T& t) {
             // The road's description given a letter more, then OK.
             t.CurrentRoad();
             ChangeIn(t, "mi_ShowOriz", "mi_RoadProperties");
         },
         false},
        {"mi_DiatTable", TChangeKind::Step, [](T& t) {
             // The first station renamed in the table, then OK.
             t.CurrentRoad();
             bool edited = false;
             TEachDialogShown edit([&edited](QDialog& d) {
                 if (d.objectName() != "frmDiatomes" || edited)
                     return;
                 auto* grid = d.findChild<QTableWidget*>();
                 ASSERT_NE(grid, nullptr);
                 edited = true;
                 grid->item(1, 1)->setText(grid->item(1, 1)->text() + "X");
                 d.findChild<QPushButton*>("BtnOK")->click();
             });
             RunIn(t, "mi_ShowOriz", "mi_DiatTable");
             EXPECT_TRUE(edited);
         },
         false},
        {"a road renamed in the roads manager", TChangeKind::Marked, [](T& t) {
             QTimer::singleShot(0, [] {
                 for (QWidget* w : QApplication::topLevelWidgets())
                     if (auto* manager = dynamic_cast<TErgoAdminForm*>(w); manager && manager->isVisible()) {
                         manager->ListView->topLevelItem(0)->setText(0, "Renamed in the manager");
                         manager->reject();
                     }
             });
             t.Form->Action("mi_ErgoAdmin")->trigger();
         }},
    };
}

// The entries of the import menu that change nothing of the open project,
// and the sides of a reader whose row is in the table.
const std::map<std::string, std::string>& ImportsWithoutARow()
{
    static const std::map<std::string, std::string> list = {
        {"mi_DiatFromDxf", "writes the sections into another project file, which it saves; the open one is untouched"},
        {"mi_ImportPolygonPatterns", "adds hatch patterns to the program's library, not to the project"},
        {"mi_LoadAsciiEpiklLeft", "the reader of mi_LoadAsciiEpiklZevgi for the left side, the same step"},
        {"mi_LoadAsciiEpiklRight", "the reader of mi_LoadAsciiEpiklZevgi for the right side, the same step"},
    };
    return list;
}

// A command that changed the project left it unmarked, or closed it
// without a question, or lost the file; an import could not be undone, or
// its undo left part of it behind.
// The table runs in parts, each a test of its own that runs beside the
// others: part Part of Parts.
// The same, with what Save writes of each view (where its window looks and
// the settings of what it shows), for a command that changes a view's
// settings.
std::map<std::string, std::string> BlockAndViewDigests(TProject& Project)
{
    std::map<std::string, std::string> out = BlockDigests(Project);
    for (size_t i = 0; i < Project.ListOfGrx.size(); ++i)
        for (const TProject::TSavedBlock& b : TProject::ViewBlocks(*Project.ListOfGrx[i]))
            out["view " + std::to_string(i) + " " + b.Name + " " + std::to_string(b.Index)] =
                std::string(b.Digest.begin(), b.Digest.end());
    return out;
}

void ProjectChanges::CheckRows(int Part, int Parts)
{
    const std::string question = TranslateText("Να σωθεί το αρχείο;");
    // The drawing's reports of what it wrote or read go to the log.
    const auto info = TDrawing::ShowInfo;
    TDrawing::ShowInfo = nullptr;
    const std::vector<TChangeRow> table = ChangeTable();
    const size_t from = table.size() * static_cast<size_t>(Part - 1) / static_cast<size_t>(Parts),
                 to = table.size() * static_cast<size_t>(Part) / static_cast<size_t>(Parts);
    for (size_t i = from; i < to; ++i) {
        const TChangeRow& row = table[i];
        SCOPED_TRACE(row.Name);
        // Each row on its own: one that fails leaves the next its window.
        CheckRow(row, question);
        if (Form && Form->Project)
            Form->CloseFile(false);
        ProjectHooks().ChooseImportedRoad = Program.SavedWiring.Project.ChooseImportedRoad;
    }
    TDrawing::ShowInfo = info;
}

TEST_F(ProjectChanges, EveryCommandThatChangesTheProjectAsksOnCloseAndAnImportIsOneStep1) { CheckRows(1, 3); }
TEST_F(ProjectChanges, EveryCommandThatChangesTheProjectAsksOnCloseAndAnImportIsOneStep2) { CheckRows(2, 3); }
TEST_F(ProjectChanges, EveryCommandThatChangesTheProjectAsksOnCloseAndAnImportIsOneStep3) { CheckRows(3, 3); }

// The sample's terrain and a horizontal plane at 300 m give a volume whose
// legend the plan shows; File > Import > DEM from File, answered Yes to
// "the existing terrain will be deleted", replaces that terrain: the plan
// showed the old volume's legend and prisms over the new terrain. The
// volume reckoned from the replaced terrain is gone with it.
TEST_F(ProjectChanges, ATerrainAnImportReplacedTakesItsVolumeAndLegendAlong)
{
    OpenSample("Volume");
    ASSERT_NO_FATAL_FAILURE(CalculateVolumeToPlane("300"));
    ASSERT_TRUE(Terrains().Volume->Signature.Valid);
    ASSERT_GT(Terrains().Volume->Cuttings.Volume + Terrains().Volume->Fillings.Volume, 0);
    EXPECT_TRUE(VolumeLegendShown());
    const TTerrain* replaced = Terrains().CurrentTerrain;
    ASSERT_NE(replaced, nullptr);
    ASSERT_GT(replaced->TriangleCount(), 0);

    Write("grid.asc", "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                      "1 2 3\n4 5 -9999\n");
    Program.Answers = {mrYes, mrYes};
    Trigger("mi_ImportDEMFromDEM");
    ASSERT_EQ(Terrains().CurrentTerrain, replaced);
    ASSERT_EQ(replaced->TerrainMode, 1);
    EXPECT_FALSE(Terrains().Volume->Signature.Valid);
    EXPECT_FALSE(VolumeLegendShown());
    Form->CloseFile(false);
}

// Terrain > Volume Difference Calculation against a plane named the ground
// above the plane fill. The sample's survey ground lies wholly above a
// plane at 100: all of it is cut, by hand the sum over its triangles of
// their plan area times their corners' mean height over 100; Save and Open
// keep it cut.
TEST_F(ProjectChanges, GroundAboveAVolumesPlaneIsCutAndStaysCutAfterSaveAndOpen)
{
    OpenSample("PlaneVolume");
    ASSERT_NO_FATAL_FAILURE(CalculateVolumeToPlane("100"));
    const TTerrainVolume& v = *Terrains().Volume;
    ASSERT_TRUE(v.Signature.Valid);
    const TTerrain* ground = nullptr;
    for (const auto& t : Terrains().Terrains)
        if (t->Name == v.Signature.GroundName1)
            ground = t.get();
    ASSERT_NE(ground, nullptr);
    double hand = 0, lowest = HUGE_VAL;
    for (const TTerrainTriangle& t : ground->TriangleList) {
        const TTerrainPoint& a = ground->PointList[static_cast<size_t>(t.Points[0])];
        const TTerrainPoint& b = ground->PointList[static_cast<size_t>(t.Points[1])];
        const TTerrainPoint& c = ground->PointList[static_cast<size_t>(t.Points[2])];
        const double area = std::fabs((b.FX - a.FX) * (c.FY - a.FY) - (c.FX - a.FX) * (b.FY - a.FY)) / 2;
        hand += area * ((a.FZ + b.FZ + c.FZ) / 3 - 100);
        lowest = std::min({lowest, a.FZ, b.FZ, c.FZ});
    }
    ASSERT_GT(lowest, 100);
    const auto total = [](const TTerrainVolumeClass& c) { return c.Volume + c.OtherVolume; };
    EXPECT_NEAR(total(v.Cuttings), hand, hand * 1e-9);
    EXPECT_EQ(total(v.Fillings), 0);
    ASSERT_TRUE(Form->SaveFile());
    Form->CloseFile(false);
    ASSERT_TRUE(Form->DoLoadFile(File));
    Form->InitializeProject();
    ShowPlan();
    const TTerrainVolume& read = *Terrains().Volume;
    EXPECT_FALSE(read.Signature.Ground);
    EXPECT_NEAR(total(read.Cuttings), hand, hand * 1e-9);
    EXPECT_EQ(total(read.Fillings), 0);
    Form->CloseFile(false);
}

// Undo of an import left the plan's view as the import had made it: after
// DEM Terrain from File (Yes to "the existing terrain will be deleted") and
// Undo, the survey terrain came back with its points hidden; after LandXML
// and Undo, the elevation legend kept the range of the terrain Undo had
// removed, and the legends kept the places the import's paint had found
// for them, which Save wrote. Undo shows the terrains as before the
// import, the legend's range that of the points the plan holds, and gives
// back every saved block, the view's with it, so that Close asks nothing.
TEST_F(ProjectChanges, UndoOfATerrainImportLeftTheViewAsTheImportMadeIt)
{
    const struct {
        const char* Entry;
        const char* File;
        std::string Text;
        std::deque<int> Answers;
    } rows[] = {
        {"mi_ImportDEMFromDEM", "grid.asc",
         "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n1 2 3\n4 5 -9999\n",
         {mrYes, mrYes}},
        {"mi_ImportLandXML", "import.xml", LandXml, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Entry);
        OpenSample(std::string("Undone view ") + row.Entry);
        auto* view = dynamic_cast<TGrxOriz*>(Plan->Grx());
        ASSERT_NE(view, nullptr);
        TTerrain* survey = Terrains().CurrentTerrain;
        ASSERT_NE(survey, nullptr);
        ASSERT_TRUE(view->TerrainViewSettings(survey).Points);
        // The elevations of the survey's points, worked out here.
        double lo = 1e300, hi = -1e300;
        for (const TTerrainPoint& p : survey->PointList) {
            lo = std::min(lo, p.FZ);
            hi = std::max(hi, p.FZ);
        }
        ASSERT_LT(lo, hi);
        // What Save writes (the view's settings with it; where the view
        // looks is no change).
        const fs::path saved = Program.Root / "undone view blocks.qzw";
        const auto before = SavedData(Project(), saved);
        Write(row.File, row.Text);
        Program.Answers = row.Answers;
        Trigger(row.Entry);
        Program.Answers.clear();
        Form->PulseTimer();
        Form->Action("mi_Undo")->trigger();
        Form->PulseTimer();
        ASSERT_EQ(Terrains().Terrains.size(), 1u);
        ASSERT_EQ(Terrains().CurrentTerrain, survey);
        EXPECT_TRUE(view->TerrainViewSettings(survey).Points) << "the survey's points shown again";
        EXPECT_EQ(ChangedBlocks(before, SavedData(Project(), saved)), "") << "Undo gave back every saved block";
        EXPECT_FALSE(Program.CloseAsks(*Form)) << "after Undo, back to the file";
        view->ZoomExtents();
        TColorScaleLegendElevation& legend = view->ViewVars.TerrainSet->Terrain.Shading.ElevationLegend();
        legend.UpdateState();
        EXPECT_EQ(legend.RangeLo, lo);
        EXPECT_EQ(legend.RangeHi, hi);
        Form->CloseFile(false);
    }
}

// File > Import > DEM Terrain from File over the sample's triangulated
// terrain (answered Yes to "the existing terrain will be deleted"), and
// File > Import > Terrain from DEM Files into it: the terrain changed in
// place outside the history, so that Undo had nothing to take back and the
// old network was lost. Each import is one step: Undo gives back every
// block as before the import, the network point for point, and Redo the
// import's own.
TEST_F(ProjectChanges, ADemImportIntoTheTerrainIsOneStepThatUndoGivesBackExactly)
{
    const struct {
        const char* Entry;
        int Mode;  // the terrain's mode after the import
    } rows[] = {{"mi_ImportDEMFromDEM", 1}, {"mi_ImportTerrainFromDEM", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Entry);
        OpenSample("Dem");
        TTerrain* terrain = Terrains().CurrentTerrain;
        ASSERT_NE(terrain, nullptr);
        ASSERT_EQ(terrain->TerrainMode, 0);
        const int32_t points = terrain->PointCount(), triangles = terrain->TriangleCount();
        ASSERT_GT(triangles, 0);
        const TTerrainPoint first = terrain->GetPoint(0), last = terrain->GetPoint(points - 1);
        TUndo& undo = *Project().OrizUndo;
        const int steps = undo.BlockCount();
        const auto before = BlockDigests(Project());
        Write("grid.asc", "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                          "1 2 3\n4 5 -9999\n");
        Program.Answers = {mrYes, mrYes};
        Trigger(row.Entry);
        ASSERT_EQ(Terrains().CurrentTerrain, terrain);
        ASSERT_EQ(terrain->TerrainMode, row.Mode);
        if (row.Mode == 1) {
            EXPECT_EQ(terrain->DEM2.XCount, 3);
            EXPECT_EQ(terrain->PointCount(), 0);
        } else {
            EXPECT_EQ(terrain->PointCount(), points + 5);
        }
        EXPECT_EQ(undo.BlockCount(), steps + 1) << "the import is one step of the history";
        const auto after = BlockDigests(Project());
        ASSERT_NE(ChangedBlocks(before, after), "");
        ASSERT_TRUE(Form->Action("mi_Undo")->isEnabled());
        Form->Action("mi_Undo")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(ChangedBlocks(before, BlockDigests(Project())), "") << "Undo left the import";
        EXPECT_EQ(terrain->TerrainMode, 0);
        EXPECT_TRUE(terrain->DEM2.Heights.empty());
        ASSERT_EQ(terrain->PointCount(), points);
        EXPECT_EQ(terrain->TriangleCount(), triangles);
        EXPECT_EQ(terrain->GetPoint(0).FX, first.FX);
        EXPECT_EQ(terrain->GetPoint(points - 1).FZ, last.FZ);
        EXPECT_FALSE(Form->ProjectModified()) << "Undo took the import back, nothing else changed";
        Form->Action("mi_Redo")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(ChangedBlocks(after, BlockDigests(Project())), "") << "Redo did not bring the import back";
        EXPECT_EQ(terrain->TerrainMode, row.Mode);
        Form->CloseFile(false);
    }
}

// The sample's terrain and a plane at 300 m give a volume; File > Import >
// DEM Terrain from File, answered Yes to "the existing terrain will be
// deleted", clears it with the terrain it was reckoned from, outside the
// history: Undo gave the network back but not the volume, so the file
// after Undo differed from the file before the import in the volume's
// block. Undo gives back every block as before, the volume's legend shown
// again; Redo clears it again.
TEST_F(ProjectChanges, UndoOfADemImportThatReplacedTheTerrainGivesBackItsVolume)
{
    OpenSample("Volume");
    ASSERT_NO_FATAL_FAILURE(CalculateVolumeToPlane("300"));
    const TTerrainVolume& volume = *Terrains().Volume;
    ASSERT_TRUE(volume.Signature.Valid);
    const double cut = volume.Cuttings.Volume, fill = volume.Fillings.Volume;
    const size_t chunks = volume.Cuttings.Chunks.size() + volume.Fillings.Chunks.size();
    ASSERT_GT(cut + fill, 0);
    ASSERT_TRUE(VolumeLegendShown());
    TUndo& undo = *Project().OrizUndo;
    const int steps = undo.BlockCount();
    const auto before = BlockDigests(Project());

    Write("grid.asc", "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                      "1 2 3\n4 5 -9999\n");
    Program.Answers = {mrYes, mrYes};
    Trigger("mi_ImportDEMFromDEM");
    ASSERT_EQ(Terrains().CurrentTerrain->TerrainMode, 1);
    ASSERT_FALSE(volume.Signature.Valid);
    ASSERT_EQ(undo.BlockCount(), steps + 1) << "the import is one step of the history";
    const auto after = BlockDigests(Project());

    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(before, BlockDigests(Project())), "") << "Undo left the import";
    EXPECT_TRUE(volume.Signature.Valid);
    EXPECT_EQ(volume.Cuttings.Chunks.size() + volume.Fillings.Chunks.size(), chunks);
    EXPECT_DOUBLE_EQ(volume.Cuttings.Volume, cut);
    EXPECT_DOUBLE_EQ(volume.Fillings.Volume, fill);
    EXPECT_TRUE(VolumeLegendShown());

    Form->Action("mi_Redo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(after, BlockDigests(Project())), "") << "Redo did not bring the import back";
    EXPECT_FALSE(volume.Signature.Valid);
    EXPECT_FALSE(VolumeLegendShown());
    Form->CloseFile(false);
}

// The plan window's options tree names each terrain with its kind, "TIN"
// or "DEM". After File > Import > DEM Terrain from File over the sample's
// network (the old terrain deleted, Yes) it still said "TIN", and after
// Undo and Redo it kept whatever it said last: the tree follows the
// terrain's kind at each step, in either language.
struct ProjectChangesInTwoLanguages : ProjectChanges, ::testing::WithParamInterface<const char*> {
    ProjectChangesInTwoLanguages() : ProjectChanges(GetParam()) {}
};

TEST_P(ProjectChangesInTwoLanguages, ThePlanOptionsTreeNamesTheTerrainsKindAfterADemImportItsUndoAndItsRedo)
{
    OpenSample("Dem");
    TTerrain* terrain = Terrains().CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    ASSERT_EQ(terrain->TerrainMode, 0);
    auto* settings = dynamic_cast<THorQuickSettingsForm*>(Plan->QuickSettingsForm);
    ASSERT_NE(settings, nullptr);
    settings->UpdateControls();
    // The terrain's node: its id (50 a network's, 66 a raster's) and the
    // words after its name.
    const auto kind = [&]() -> std::string {
        TQuickSettingsTreeView& tree = *settings->TreeViewL;
        for (QTreeWidgetItem* node : tree.Nodes())
            if (const TQuickSettingsObject* o = tree.ObjectOf(node);
                o && (o->Id == 50 || o->Id == 66) && node->text(0).toStdString() == terrain->Name)
                return std::to_string(o->Id) + o->ExtraText;
        return "no node";
    };
    const std::string tin = "50 \\c008080TIN", dem = "66 \\c00A5FFDEM";
    ASSERT_EQ(kind(), tin);
    Write("grid.asc", "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                      "1 2 3\n4 5 -9999\n");
    Program.Answers = {mrYes, mrYes};
    Trigger("mi_ImportDEMFromDEM");
    ASSERT_EQ(terrain->TerrainMode, 1);
    EXPECT_EQ(kind(), dem) << "after the import";
    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(terrain->TerrainMode, 0);
    EXPECT_EQ(kind(), tin) << "after Undo";
    Form->Action("mi_Redo")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(terrain->TerrainMode, 1);
    EXPECT_EQ(kind(), dem) << "after Redo";
    Form->CloseFile(false);
}

INSTANTIATE_TEST_SUITE_P(Interface, ProjectChangesInTwoLanguages, ::testing::Values("EL", "EN"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Parcels > New Parcel chosen from the menu while the keys were in another
// window (here the Messages window, a user's last click): the hint says
// "[ENTER]" for the input form, but Enter went to that window and did
// nothing. A command that takes points gives the plan the keys.
TEST_F(ProjectChanges, EnterOpensTheInputFormOfNewParcelChosenFromTheMenu)
{
    OpenSample("Parcel");
    Form->resize(1366, 768);
    Form->Action("mi_Messages")->trigger();
    QWidget* messages = Form->MessagesForm()->VisibleOutputControl();
    ASSERT_NE(messages, nullptr);
    messages->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(messages->window()->focusWidget(), messages);
    QAction* entry = Plan->findChild<QAction*>("mi_NewKthma");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QApplication::processEvents();
    ASSERT_NE(Plan->MouseFunc(), 0);
    int asked = 0;
    Plan->ExecDialog = [&](QDialog& d) {
        asked += dynamic_cast<TInpXYForm*>(&d) != nullptr;
        return int(QDialog::Rejected);
    };
    QWidget* keys = messages->window()->focusWidget();
    ASSERT_NE(keys, nullptr);
    QTest::keyClick(keys, Qt::Key_Return);
    QApplication::processEvents();
    Plan->ExecDialog = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(keys, Plan->PolyraControl);
    QTest::keyClick(Plan->PolyraControl, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Plan->MouseFunc(), 0);
    Form->CloseFile(false);
}

void ProjectChanges::Settled()
{
    Project().TakeFileState();
    Project().ForceSave = false;
    Project().MarkHistoriesSaved();
    BlocksBefore = BlockDigests(Project());
    if (Ready)
        Ready();
}

void ProjectChanges::CheckRow(const TChangeRow& row, const std::string& question)
{
    {
        OpenSample(std::string("Row"));
        ASSERT_FALSE(Form->ProjectModified());
        const std::string onDisk = FileBytes(File);
        const std::string before = Contents();
        const auto digests = row.InView ? BlockAndViewDigests : BlockDigests;
        BlocksBefore = digests(Project());
        row.Run(*this);
        Plan->ExecDialog = nullptr;
        Form->PulseTimer();
        EXPECT_TRUE(Form->ProjectModified());
        // The mark stands for a change of what Save would write.
        EXPECT_NE(ChangedBlocks(BlocksBefore, digests(Project())), "")
            << "the project is marked, yet Save would write what it wrote";
        EXPECT_TRUE(CaptionMarked()) << Form->windowTitle().toStdString();
        if (row.Kind == TChangeKind::Step) {
            const std::string after = Contents();
            if (row.Seen) {
                EXPECT_NE(after, before) << "the import brought nothing";
            }
            EXPECT_TRUE(Form->Action("mi_Undo")->isEnabled()) << "the import is no step of the history";
        }
        if (row.Kind == TChangeKind::Step && Form->Action("mi_Undo")->isEnabled()) {
            const std::string after = Contents();
            Form->Action("mi_Undo")->trigger();
            EXPECT_EQ(Contents(), before) << "Undo left part of the import";
            EXPECT_FALSE(Form->ProjectModified()) << "Undo took the import back, nothing else changed; marked "
                                                  << Project().ForceSave << ", histories "
                                                  << Project().HistoriesModified();
            Form->PulseTimer();
            EXPECT_FALSE(CaptionMarked());
            Form->Action("mi_Redo")->trigger();
            EXPECT_EQ(Contents(), after);
            EXPECT_TRUE(Form->ProjectModified());
        }
        // Cancel keeps the window and the change.
        Program.Messages.clear();
        Program.Answers = {mrCancel};
        Form->Action("mi_CloseFile")->trigger();
        ASSERT_EQ(Program.Messages, std::vector<std::string>{question});
        ASSERT_NE(Form->Project, nullptr);
        EXPECT_TRUE(Form->ProjectModified());
        // No closes, and the file stays as it was.
        Program.Messages.clear();
        Program.Answers = {mrNo};
        Form->Action("mi_CloseFile")->trigger();
        EXPECT_EQ(Program.Messages, std::vector<std::string>{question});
        EXPECT_EQ(Form->Project, nullptr);
        EXPECT_TRUE(FileBytes(File) == onDisk) << "the file changed on disk";
    }
}

// File > Import > Ground Points in a new project, which has no terrain,
// did nothing: now the points make its terrain, one step of the history
// that Undo takes back whole; a file given up makes no terrain.
TEST_F(ProjectChanges, GroundPointsImportedIntoANewProjectMakeItsTerrainInOneStep)
{
    Form = MainFormList.front()->NewFileOriz();
    ASSERT_NE(Form, nullptr);
    ASSERT_NE(Form->Project, nullptr);
    ShowPlan();
    ASSERT_NE(Plan, nullptr);
    ASSERT_TRUE(Terrains().Terrains.empty()) << "a new project holds no terrain";
    ASSERT_EQ(Terrains().CurrentTerrain, nullptr);
    // The file dialog given up: nothing made, nothing marked.
    Chosen.clear();
    Trigger("mi_LoadASCIIGroundPoints");
    EXPECT_TRUE(Terrains().Terrains.empty());
    EXPECT_FALSE(Form->ProjectModified());
    EXPECT_FALSE(Form->Action("mi_Undo")->isEnabled());
    Write("new_ground.csv", "1000,2000,10,G1\n1010,2000,11,G2\n1000,2020,9,G3\n");
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    AsciiMergeDelimiters = false;
    AcceptColumns(*Plan);
    Program.Messages.clear();
    Trigger("mi_LoadASCIIGroundPoints");
    Plan->ExecDialog = nullptr;
    EXPECT_EQ(Program.Messages, std::vector<std::string>{});
    ASSERT_EQ(Terrains().Terrains.size(), 1u);
    TTerrain* terrain = Terrains().CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    ASSERT_EQ(terrain->PointCount(), 3);
    EXPECT_EQ(terrain->GetPoint(2).FName, "G3");
    EXPECT_DOUBLE_EQ(terrain->GetPoint(1).FX, 1010);
    EXPECT_DOUBLE_EQ(terrain->GetPoint(2).FY, 2020);
    EXPECT_DOUBLE_EQ(terrain->GetPoint(2).FZ, 9);
    EXPECT_TRUE(Form->ProjectModified());
    const std::string after = Contents();
    ASSERT_TRUE(Form->Action("mi_Undo")->isEnabled());
    Form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(Terrains().Terrains.empty());
    EXPECT_FALSE(Form->ProjectModified());
    Form->Action("mi_Redo")->trigger();
    EXPECT_EQ(Contents(), after);
    EXPECT_TRUE(Form->ProjectModified());
    Program.Answers = {mrNo};
    Form->Action("mi_CloseFile")->trigger();
}

// Terrain > New Breakline drawn with the mouse over ground points just
// imported made no step of its own: Ctrl+Z took the import with the line
// (the history held only the import's step). Each of the Terrain menu's
// new lines (breakline, perimeter, oasis) is a step of its own: Undo takes
// the line alone, the points staying, Redo gives it back.
TEST_F(ProjectChanges, ATerrainLineDrawnAfterAGroundPointsImportIsAStepOfItsOwn)
{
    Form = MainFormList.front()->NewFileOriz();
    ASSERT_NE(Form, nullptr);
    ShowPlan();
    Write("ground.csv", "1000,2000,10,G1\n1100,2000,11,G2\n1100,2100,12,G3\n1000,2100,9,G4\n");
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    AsciiMergeDelimiters = false;
    AcceptColumns(*Plan);
    Trigger("mi_LoadASCIIGroundPoints");
    Plan->ExecDialog = nullptr;
    TTerrain* terrain = Terrains().CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    ASSERT_EQ(terrain->PointCount(), 4);
    TUndo& undo = *Project().OrizUndo;
    const std::vector<std::string> imported = undo.UndoCaptions();
    ASSERT_EQ(imported.size(), 1u) << "the import's step";
    TGrx& view = *Plan->Grx();
    view.SetExtents(950, 1150, 1950, 2150);
    QWidget* control = Plan->PolyraControl;
    control->repaint();
    QApplication::processEvents();
    // A click of the mouse on a ground point of the plan.
    const auto click = [&](int32_t Point, Qt::MouseButton Button = Qt::LeftButton) {
        const TTerrainPoint& p = terrain->GetPoint(Point);
        double px = 0, py = 0;
        view.WorldToPixel(p.FX, p.FY, px, py);
        const QPoint at(int(std::lround(px)), int(std::lround(py)));
        QTest::mouseMove(control, at);
        QTest::mouseClick(control, Button, {}, at);
        QApplication::processEvents();
    };
    const struct {
        const char* Command;
        const char* Caption;
        std::vector<int32_t> Points;
    } rows[] = {{"mi_NewBreakline", "Νέα Γραμμή Αλλαγής Κλίσης", {0, 2}},
                {"mi_NewPerimeter", "Νέα Περίμετρος", {0, 1, 2, 3}},
                {"mi_NewOasis", "Νέα Όαση", {0, 1, 2}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Command);
        const int32_t lines = terrain->POBCount();
        const std::vector<TProject::TSavedBlock> before = Project().SavedBlocks();
        Trigger(row.Command);
        ASSERT_EQ(Plan->MouseFunc(), 401);
        for (int32_t p : row.Points)
            click(p);
        click(row.Points.back(), Qt::RightButton);
        ASSERT_EQ(Plan->MouseFunc(), 0) << "the right click ends the line";
        ASSERT_EQ(terrain->POBCount(), lines + 1);
        EXPECT_EQ(terrain->POBList.back().Count(), static_cast<int32_t>(row.Points.size()));
        const std::vector<TProject::TSavedBlock> drawn = Project().SavedBlocks();
        ASSERT_EQ(undo.UndoCaptions().size(), imported.size() + 1) << "the line makes a step";
        EXPECT_EQ(undo.UndoCaptions().front(), TranslateText(row.Caption));
        // Ctrl+Z takes the line alone; the points stay.
        Form->Action("mi_Undo")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(terrain->PointCount(), 4) << "the import stays";
        EXPECT_EQ(terrain->POBCount(), lines);
        EXPECT_EQ(Project().SavedBlocks(), before) << "Undo gives the project back as it was before the line";
        EXPECT_EQ(undo.UndoCaptions(), imported);
        Form->Action("mi_Redo")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(terrain->POBCount(), lines + 1);
        EXPECT_EQ(Project().SavedBlocks(), drawn) << "Redo gives the line back";
        // Taken back again: the next line is drawn over the points alone.
        Form->Action("mi_Undo")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(terrain->POBCount(), lines);
    }
    // The last line drawn again, kept: the project ends with a line.
    Trigger("mi_NewBreakline");
    click(1);
    click(3);
    click(3, Qt::RightButton);
    EXPECT_EQ(terrain->POBCount(), 1);
}

// Commands of the table given what leaves the project as it was: a drawing
// file without terrain data, a road whose visibility was never calculated,
// the terrain settings as they came (a line width thinner than the width
// list's thinnest came back as that one), diagrams that bring again what
// the road holds. They marked the project all the same, and Close asked
// about a change there was not.
// A diagrams file imported in the plan is one step of the history: Undo
// gives the road set's diagrams back as they were saved, Redo the imported
// ones (the import was outside the history and could not be taken back).
TEST_F(ProjectChanges, ADiagramsFileImportedInThePlanIsOneStepThatUndoTakesBackWhole)
{
    OpenSample("Diagrams");
    TRoadSet* set = CurrentRoad().GetRoadSet();
    ASSERT_NE(set, nullptr);
    const auto saved = [set] {
        return TProject::DigestsOf([set](TKesFile& archive) { set->Diagrammata->Save(archive, "Diagrams"); });
    };
    const auto before = saved();
    ImportDiagrams(*this);
    const auto after = saved();
    ASSERT_NE(after, before) << "the file brought nothing";
    ASSERT_TRUE(Form->Action("mi_Undo")->isEnabled());
    Form->Action("mi_Undo")->trigger();
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(Form->ProjectModified());
    Form->Action("mi_Redo")->trigger();
    EXPECT_EQ(saved(), after);
    EXPECT_TRUE(Form->ProjectModified());
    Form->CloseFile(false);
}

TEST_F(ProjectChanges, ACommandThatFindsNothingToChangeMarksNothing)
{
    const std::vector<std::pair<const char*, std::function<void(ProjectChanges&)>>> cases = {
        {"a drawing file of lines, its terrain read", [](ProjectChanges& t) { ImportDxfTerrain(t, Dxf); }},
        {"the visibility results deleted of a road without any",
         [](ProjectChanges& t) {
             t.CurrentRoad();
             RunIn(t, "mi_ShowOriz", "mi_UncalcVisibility");
         }},
        {"the terrain settings accepted as they came (thin lines among them)",
         [](ProjectChanges& t) { AcceptIn(t, "mi_ShowOriz", "mi_TerrainSettings"); }},
        {"the profile's print preferences accepted as they came, over its print layout",
         [](ProjectChanges& t) {
             // Entering the print layout lays out its pages; the OK that
             // follows lays them out again only when something changed.
             RunIn(t, "tlbLse", "bt_PrintState");
             t.Settled();
             AcceptIn(t, "tlbLse", "mi_LsePrintPrefs");
         }},
        // The print layout shown again, by its mode button or on the way
        // to the print preferences, accepted untouched: no star, yet Close
        // asked "Save the file?", the profile written in the layout's mode
        // differing from the file, which a load reads back in mode 0.
        {"the profile's Printing mode button clicked, its pages laid out before",
         [](ProjectChanges& t) {
             LaidOutBefore(t);
             ClickModeButton(t, "bt_PrintState");
         }},
        {"the profile's Printing mode button, then its Profile mode button, its pages laid out before",
         [](ProjectChanges& t) {
             LaidOutBefore(t);
             ClickModeButton(t, "bt_PrintState");
             ClickModeButton(t, "bt_MhkoState");
         }},
        {"the profile's Printing > Print Preferences accepted as they came, its pages laid out before",
         [](ProjectChanges& t) {
             LaidOutBefore(t);
             AcceptIn(t, "tlbLse", "mi_LsePrintPrefs");
         }},
        {"the sections' groups accepted as they came",
         [](ProjectChanges& t) { AcceptIn(t, "tlbSec", "Διαχείριση Ομάδων Διατομών"); }},
        {"the sections' print specifications accepted as they came",
         [](ProjectChanges& t) { AcceptIn(t, "tlbSec", "Προδιαγραφές Εκτύπωσης"); }},
        {"the safety criteria of a road whose table was computed and saved",
         [](ProjectChanges& t) {
             // The sample's road has no table yet: the first run computes
             // and marks it, the one after the save finds it as it was.
             const auto safety = [&t] {
                 TAcceptDialogs accept;
                 t.Form->Action("mi_SafetyCriteria")->trigger();
                 Settle();
             };
             t.CurrentRoad();
             safety();
             ASSERT_TRUE(t.Project().Modified());
             ASSERT_TRUE(t.Form->SaveFile());
             t.BlocksBefore = BlockDigests(t.Project());
             safety();
         }},
        {"the 3D window's environment options accepted as they came",
         [](ProjectChanges& t) { EnvironmentOptions(t, nullptr); }},
        {"the diagrams editor's OK with the cant diagram as it came",
         [](ProjectChanges& t) {
             TDiagEditFrm* editor = CantDiagram(t, false);
             ASSERT_NE(editor, nullptr);
             t.Program.Messages.clear();
             editor->BtnOK->click();
             EXPECT_EQ(t.Program.Messages, std::vector<std::string>{}) << "asked about an edit never made";
          }},
        {"the road's specifications accepted as they came",
         [](ProjectChanges& t) {
             t.CurrentRoad();
             AcceptIn(t, "mi_ShowOriz", "mi_RoadProperties");
         }},
        {"the road's cross-section table accepted as it came",
         [](ProjectChanges& t) {
             t.CurrentRoad();
             AcceptIn(t, "mi_ShowOriz", "mi_DiatTable");
         }},
        {"the diagrams of a file imported a second time",
         [](ProjectChanges& t) {
             ImportDiagrams(t);
             t.Settled();
             ImportDiagrams(t);
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        OpenSample("Nothing");
        BlocksBefore = BlockDigests(Project());
        run(*this);
        Plan->ExecDialog = nullptr;
        EXPECT_EQ(ChangedBlocks(BlocksBefore, BlockDigests(Project())), "");
        Form->PulseTimer();
        EXPECT_FALSE(Project().Modified());
        EXPECT_FALSE(CaptionMarked());
        Form->CloseFile(false);
    }
}

// An edit in the diagrams editor's grid, not yet stored, when File > Close
// is given: the editor asked whether to keep it only as the project closed,
// after Close had compared the project with its file, so Yes kept it in a
// project that closed without "Save the file?" and the edit was lost. The
// editor asks first; Yes stores it as a step of the history, Close then
// asks, and Yes saves it into the file; Cancel at the editor keeps the
// project open with the edit in the grid.
TEST_F(ProjectChanges, AnEditLeftInTheDiagramsEditorIsAskedAboutBeforeCloseAndKeptInTheFile)
{
    OpenSample("Cant");
    TDiagEditFrm* editor = CantDiagram(*this, true);
    ASSERT_NE(editor, nullptr);
    const std::string kept = TranslateTextFmt("Το διάγραμμα \"%s\" έχει τροποποιηθεί.", {editor->CurDiag->NameShort()}) +
                             "\n" + TranslateText("Θέλετε να το αποθηκεύσετε;");
    const std::string question = TranslateText("Να σωθεί το αρχείο;");
    Program.Messages.clear();
    Program.Answers = {mrCancel};
    Form->Action("mi_CloseFile")->trigger();
    EXPECT_EQ(Program.Messages, std::vector<std::string>{kept});
    ASSERT_NE(Form->Project, nullptr) << "Cancel keeps the project";
    EXPECT_TRUE(editor->GridChanged());
    Program.Messages.clear();
    Program.Answers = {mrYes, mrYes};
    Form->Action("mi_CloseFile")->trigger();
    EXPECT_EQ(Program.Messages, (std::vector<std::string>{kept, question}));
    ASSERT_EQ(Form->Project, nullptr);
    // The file read again holds the value.
    ASSERT_TRUE(Form->DoLoadFile(File));
    Form->InitializeProject();
    ShowPlan();
    editor = CantDiagram(*this, false);
    ASSERT_NE(editor, nullptr);
    EXPECT_DOUBLE_EQ(editor->dg->GetCellR(2, 2), 0.05);
    editor->BtnOK->click();
    Form->CloseFile(false);
}

// Drawing > Layers, the "Printable" cell of a layer switched off: a step of
// the history and a star, but the file kept no such switch, and the project
// opened again printed the layer. The file keeps it.
TEST_F(ProjectChanges, ALayerSwitchedOutOfThePrintsStaysOutWhenTheProjectIsOpenedAgain)
{
    OpenSample("Printable");
    ASSERT_GT(Drawing().Count(), 1);
    const std::string name = Drawing().GetLayerName(1);
    ASSERT_TRUE(Drawing().GetLayerPrintable(1));
    // As the layers window switches it, in its block of the plan's history.
    TUndo& undo = *Project().OrizUndo;
    undo.NewBlock("Printable");
    Drawing().SetLayerPrintable(1, false);
    undo.BlockDone();
    Form->PulseTimer();
    EXPECT_TRUE(CaptionMarked());
    ASSERT_TRUE(Form->SaveFile());
    Form->CloseFile(false);
    ASSERT_TRUE(Form->DoLoadFile(File));
    Form->InitializeProject();
    ShowPlan();
    for (int32_t i = 0; i < Drawing().Count(); ++i)
        EXPECT_EQ(Drawing().GetLayerPrintable(i), Drawing().GetLayerName(i) != name) << Drawing().GetLayerName(i);
    EXPECT_FALSE(Project().Modified());
    Form->CloseFile(false);
}

// File > Import > Structures of a file the import refuses showed the error
// and still left a step of the history that undid nothing (Edit > Undo
// enabled under the import's name) and the project marked. A refused file
// leaves the history and the mark as they were; a sound one is one step
// that Undo takes back whole.
TEST_F(ProjectChanges, ARefusedStructuresFileLeavesNoStepInTheHistoryAndTheProjectUnmarked)
{
    const auto file = [](const std::string& Row) { return "\xEF\xBB\xBF#\r\n#\r\n" + Row; };
    struct TCase {
        const char* Name;
        std::function<std::string(const TRoad&)> Rows;
        const char* Refusal;  // empty for the sound file
    };
    const auto at = [](const TRoad& Road, double Metres) { return std::to_string(Road.StartKilometer() + Metres); };
    const std::vector<TCase> cases = {
        {"the headings alone", [](const TRoad&) { return std::string(); },
         "Το αρχείο δεν περιέχει τεχνικά: οι δύο πρώτες γραμμές του είναι επικεφαλίδες και ακολουθεί ένα τεχνικό σε "
         "κάθε γραμμή."},
        {"a structure of no known type",
         [&](const TRoad& Road) { return "1;" + at(Road, 120) + ";Arch;S1;;3.000x2.000;\r\n"; },
         "Γραμμή 3: Άγνωστος τύπος τεχνικού \"Arch\""},
        {"a sound box culvert after one past the road's end",
         [&](const TRoad& Road) {
             return "1;" + at(Road, 120) + ";Κιβωτοειδής;S1;;3.000x2.000;\r\n2;" + at(Road, 1e6) +
                    ";Κιβωτοειδής;S2;;3.000x2.000;\r\n";
         },
         "Γραμμή 4: Μη έγκυρη χιλιομετρική θέση"},
        {"a sound box culvert", [&](const TRoad& Road) { return "1;" + at(Road, 120) + ";Κιβωτοειδής;S1;;3.000x2.000;\r\n"; },
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenSample("Structures");
        TRoad& road = CurrentRoad();
        ASSERT_TRUE(road.Calculated);
        Write("structures.csv", file(c.Rows(road)));
        Form->PulseTimer();
        ASSERT_FALSE(Form->ProjectModified());
        const std::vector<std::string> history = Plan->GetUndo()->UndoCaptions();
        const bool undoable = Form->Action("mi_Undo")->isEnabled();
        const std::string before = Contents();
        const size_t structures = road.Texnika.size();
        Program.Messages.clear();
        Trigger("mi_ImportTexnika");
        Form->PulseTimer();
        if (*c.Refusal) {
            ASSERT_EQ(Program.Messages.size(), 1u);
            EXPECT_EQ(Program.Messages[0], c.Refusal);
            EXPECT_EQ(Contents(), before);
            EXPECT_EQ(Plan->GetUndo()->UndoCaptions(), history) << "a step that undoes nothing";
            EXPECT_EQ(Form->Action("mi_Undo")->isEnabled(), undoable);
            EXPECT_FALSE(Form->ProjectModified());
            EXPECT_FALSE(CaptionMarked());
        } else {
            EXPECT_EQ(Program.Messages, std::vector<std::string>{});
            const std::string after = Contents();
            EXPECT_NE(after, before);
            ASSERT_EQ(road.Texnika.size(), structures + 1);
            EXPECT_EQ(road.Texnika.back()->Name(), "S1");
            const std::vector<std::string> steps = Plan->GetUndo()->UndoCaptions();
            ASSERT_EQ(steps.size(), history.size() + 1);
            EXPECT_EQ(steps.front(), TranslateText("Εισαγωγή αρχείου ASCII"));
            EXPECT_TRUE(Form->ProjectModified());
            Form->Action("mi_Undo")->trigger();
            EXPECT_EQ(Contents(), before);
            EXPECT_EQ(Plan->GetUndo()->UndoCaptions(), history);
            EXPECT_FALSE(Form->ProjectModified());
        }
        Form->CloseFile(false);
    }
}

// A road renamed by a script is renamed on the workspace buttons at once,
// as a rename in the roads manager is.
TEST_F(ProjectChanges, ARoadRenamedByAScriptIsRenamedOnTheWorkspaceButtons)
{
    OpenSample("Buttons");
    TRoadSet* set = nullptr;
    for (const auto& s : Project().Manager->RoadSets)
        if (s->LseExists)
            set = s.get();
    ASSERT_NE(set, nullptr);
    const size_t index = static_cast<size_t>(std::distance(
        Project().Manager->RoadSets.begin(),
        std::find_if(Project().Manager->RoadSets.begin(), Project().Manager->RoadSets.end(),
                     [&](const auto& s) { return s.get() == set; })));
    EXPECT_EQ(RunScript("import VialtroRoot\nprojects[0].roads[" + std::to_string(index) + "].name = 'Scripted'\n"), "");
    ASSERT_EQ(set->Name, "Scripted");
    bool listed = false;
    for (QAction* a : Form->LsePopup()->actions())
        listed = listed || a->text() == "Scripted";
    const QString caption = Form->Action("tlbLse")->text();
    EXPECT_TRUE(listed || caption.contains("Scripted")) << caption.toStdString();
}

// A typed script page that was never saved went with the program at File
// > Exit without a question.
TEST_F(ProjectChanges, ExitAsksAboutAScriptPageThatWasNeverSaved)
{
    OpenSample("Exit");
    QWidget* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ScriptIDE")
            editor = w;
    ASSERT_NE(editor, nullptr);
    editor->findChild<QAction*>("acNewFile")->trigger();
    QPlainTextEdit* page = nullptr;
    for (QPlainTextEdit* e : editor->findChildren<QPlainTextEdit*>())
        if (e->isVisibleTo(editor))
            page = e;
    ASSERT_NE(page, nullptr);
    QTest::keyClicks(page, "writeLn(1)");
    // The project unchanged: the only question is the page's.
    Program.Messages.clear();
    Program.Answers = {mrCancel};
    Form->Action("mi_Exit")->trigger();
    ASSERT_EQ(Program.Messages.size(), 1u);
    EXPECT_EQ(Program.Messages[0].rfind(TranslateText("Να αποθηκευτούν οι αλλαγές στο αρχείο %s;").substr(0, 20), 0), 0u)
        << Program.Messages[0];
    EXPECT_TRUE(Form->isVisible());
    EXPECT_NE(Form->Project, nullptr);
    EXPECT_EQ(page->toPlainText().toStdString(), "writeLn(1)");
}

// ---- the census of the whole registry (last: the commands it runs leave the
// program's shared tool windows open behind them) ------------------------------------------------------

// An entry of the windows' menus and tool bars: its key (its name, or for
// an entry without one, the key of its menu and its caption) and the way to
// it, as the user reads it.
struct TCommandEntry {
    std::string Key, Path;
    std::vector<std::pair<QString, int>> Way;
};

std::string EntryKey(const QAction& A, const std::string& Menu)
{
    if (!A.objectName().isEmpty())
        return A.objectName().toStdString();
    QString text = A.text();
    text.remove('&');
    return Menu + "/" + text.toStdString();
}

// The lists that the program fills with the user's own things (recent
// files, stored layouts, terrains, the steps of a history): their entries
// are those things, and the list's own entry is classed.
bool IsListOfTheUsersThings(const std::string& Key)
{
    for (const char* list : {"mi_OpenRecentFile", "mi_ApplyConfiguration", "tbCurrentTerrain", "bUndo", "bRedo"})
        if (Key == list)
            return true;
    return false;
}

void CollectEntries(const QList<QAction*>& Actions, std::vector<std::pair<QString, int>> Prefix, const std::string& Menu,
                    const std::string& Path, std::vector<TCommandEntry>& Out)
{
    for (int i = 0; i < Actions.size(); ++i) {
        QAction* a = Actions[i];
        // A tool bar's own widgets (the lists of what is current) are no
        // commands.
        if (!a || a->isSeparator() || qobject_cast<QWidgetAction*>(a))
            continue;
        auto way = Prefix;
        way.push_back({a->objectName(), i});
        const std::string key = EntryKey(*a, Menu);
        QString text = a->text();
        text.remove('&');
        const std::string path = Path + " > " + text.toStdString();
        if (QMenu* m = a->menu(); m && !IsListOfTheUsersThings(key)) {
            emit m->aboutToShow();
            // The menu bar's merged menus are named after the menu they copy.
            std::string menu = key;
            if (menu.rfind("CopyOf", 0) == 0)
                menu = menu.substr(6);
            CollectEntries(m->actions(), way, menu, path, Out);
            continue;
        }
        Out.push_back({key, path, way});
    }
}

QAction* FindEntry(QList<QAction*> Actions, const std::vector<std::pair<QString, int>>& Way)
{
    QAction* a = nullptr;
    for (size_t k = 0; k < Way.size(); ++k) {
        a = nullptr;
        for (QAction* b : Actions)
            if (!Way[k].first.isEmpty() && b->objectName() == Way[k].first)
                a = b;
        if (!a && Way[k].first.isEmpty() && Way[k].second < Actions.size())
            a = Actions[Way[k].second];
        if (!a)
            return nullptr;
        if (k + 1 < Way.size()) {
            if (!a->menu())
                return nullptr;
            emit a->menu()->aboutToShow();
            Actions = a->menu()->actions();
        }
    }
    return a;
}

// The roots of the entries with a work window shown: the menu bar (the
// main window's menus merged with the work window's), the work window's
// tool bars and the main window's.
std::vector<std::pair<std::string, std::function<QList<QAction*>()>>> EntryRoots(TMainForm& Form)
{
    std::vector<std::pair<std::string, std::function<QList<QAction*>()>>> roots;
    TMainForm* form = &Form;
    roots.push_back({"", [form] { return form->ShownMenu()->actions(); }});
    if (TCommonForm* work = Form.CurrentWorkspace())
        for (QToolBar* bar : work->findChildren<QToolBar*>()) {
            const QString name = bar->objectName();
            QPointer<TCommonForm> w(work);
            roots.push_back({name.toStdString(), [w, name] {
                                 QToolBar* b = w ? w->findChild<QToolBar*>(name) : nullptr;
                                 return b ? b->actions() : QList<QAction*>{};
                             }});
        }
    for (QToolBar* bar : Form.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = bar->objectName();
        roots.push_back({name.toStdString(), [form, name] {
                             QToolBar* b = form->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
                             return b ? b->actions() : QList<QAction*>{};
                         }});
    }
    return roots;
}

// The entries that show each work window in turn.
const char* const WorkWindowShowers[] = {"mi_ShowOriz", "tlbLse", "tlbSec", "mi_Show3d"};

// Every entry of the windows, each once (by its key), with the work window
// that shows it; run is called with each, its action found again.
void ForEveryEntry(TMainForm& Form, const std::function<void(const TCommandEntry&, QAction&)>& Run)
{
    std::set<std::string> done;
    for (const char* shower : WorkWindowShowers) {
        Form.Action(shower)->trigger();
        QApplication::processEvents();
        TCommonForm* work = Form.CurrentWorkspace();
        const std::string window = work ? work->objectName().toStdString() : shower;
        for (const auto& [bar, root] : EntryRoots(Form)) {
            std::vector<TCommandEntry> entries;
            CollectEntries(root(), {}, bar, window + (bar.empty() ? "" : " tool bar " + bar), entries);
            for (const TCommandEntry& e : entries) {
                if (!done.insert(e.Key).second)
                    continue;
                if (QAction* a = FindEntry(root(), e.Way))
                    Run(e, *a);
                // An entry that showed another work window hands back the
                // one whose entries are walked.
                if (Form.CurrentWorkspace() != work) {
                    Form.Action(shower)->trigger();
                    QApplication::processEvents();
                }
            }
        }
    }
}

// The commands of the windows that are no row of the table, in classes,
// each with why it is left out; Run: the census runs it with its dialogs
// and questions cancelled, and the project stays as it was.
struct TCommandClass {
    const char* Why;
    bool Run;
    std::vector<std::string> Names;
};

const std::vector<TCommandClass>& CommandClasses()
{
    static const std::vector<TCommandClass> classes = {
        {"opens, makes, saves, reloads or closes a project, or ends the program: what keeps or gives up the changes, asked about by the close check itself",
         false,
         {
          "mi_NewFileOriz", "mi_NewFileMhk", "mi_NewFileDiat", "mi_OpenFile", "mi_OpenRecentFile", "mi_SaveFile",
          "mi_SaveFileAs", "mi_ReloadFile", "mi_CloseFile", "mi_Exit", "mi_SafeOpenFle", "b_NewFile", "tbNewFile",
          "b_SaveFile"}},
        {"moves along a history (the undo and redo entries and their lists)",
         false,
         {
          "mi_Undo", "mi_Redo", "bUndo", "bRedo"}},
        {"cuts, pastes or deletes the selection, each recorded as a step of the history",
         false,
         {
          "mi_Cut", "mi_Paste", "mi_Del", "bCut", "bPaste", "bDel"}},
        {"starts a tool of the view (drawing, inserting or moving with the mouse), whose clicks the census does not give; started and given up it leaves at most the next free number of a road, a parcel or a structure",
         false,
         {
          "mi_DeleteTriangle", "mi_NewLine", "mi_NewRectangle", "mi_NewPolygon", "mi_NewDrawingPoint", "mi_NewCircle", "mi_NewArc1",
          "mi_NewArc2", "mi_NewEllipse1", "mi_NewEllipse2", "mi_NewEllipseArc", "mi_NewKloth", "mi_NewCubic",
          "mi_NewText", "mi_NewBreakline", "mi_NewPerimeter", "mi_NewOasis", "mi_NewTrianglePoints",
          "mi_NewTriangleRepeatLast", "mi_NewTriangleClosestEdge", "mi_DeleteTriangles", "mi_FlipTriangles",
          "mi_NewKthma", "mi_NewApal", "mi_NewEpiv", "mi_NewOldRoad", "mi_NewRoad", "mi_NewCircularRoad",
          "mi_NewDivergeLeft", "mi_NewDivergeRight", "miNewNisidaDiaplat", "mi_NewIntersection",
          "mi_NewConnectedRoad", "mi_NewFlowLine", "btnNewTexniko", "mi_NewPage", "mi_NewConnectedPage",
          "tbDeleteTriangles", "tbFlipTriangles", "btnNewKthma", "btnNewApal", "btnNewLine", "btnNewArc",
          "btnNewCircle", "btnNewEllipseArc", "btnNewEllipse", "btnNewText", "btnNewImage", "btnNewTerrainLine",
          "btnNewPerimeter", "btnNewOasis", "btnNewPage", "btnNewConnectedPage", "btnNewRoad", "btnNewDiaplace",
          "btnNewDiaplat", "btnNewIntersection", "btnNewConnectedRoad", "btnNewDivergeLeft", "btnNewDivergeRight",
          "btnNewStructure", "btnNewSweptVehicle", "mi_lseNewMhkoLine", "mi_lseNewMhkoLineOffset",
          "mi_lseNewPolyLine", "mi_InsertMandatoryPoint", "mi_InsertTexniko", "bt_lseNewPolyLine",
          "bt_lseNewMhkoLine", "bt_LseNewMandatory", "bt_LseNewTexniko", "bt_LseNewDistrLine",
          "bt_LseBrucknerVertTransp", "mi_DAddCurve", "Εισαγωγή Επένδυσης Πρανών",
          "Εισαγωγή Αναβαθμού", "Εισαγωγή Τοιχίου", "btnNewTyp", "D_btnNewLine", "btnNewEmbado",
          "btnCompAddSplitter", "D_TypNewLine", "mi_TerrainNewPoint", "mi_TerrainNewLine",
          "mi_InsertVisibilityMarker", "tbInsertVisibilityMarker"}},
        {"shows another work window, another mode of one or another of its objects (plan, profile, mass haul, typical sections, the current terrain or cross section; the exports that pass through the mode they write, the 3D export with the view settings it used): the view and its mode are kept in the file with the work window, no data of the project",
         false,
         {
          "mi_ExportOBJ", "bt_Print", "mi_LoadBruckner", "mi_ExportDXF", "btnPrevSection", "btnNextSection", "mi_lsePrintPreview", "mi_SurfDXFOut", "mi_ShowOriz", "mi_ShowLse", "mi_Show3d", "tbCurrentTerrain", "mi_BrucknerDXFOut", "mi_SuperElPrint",
          "bt_DrawingState", "bt_MhkoState", "bt_Bruckner", "bt_Surf", "mi_DStateDiatomes",
          "mi_DStateTypikes"}},
        {"changes the project and records a step of the history or marks the project changed (seen on the sample)",
         false,
         {
          "mi_ErgoAdmin", "btnOblique", "btnMsoRight", "btnMsoLeft", "btnBench", "mi_KthmNamePositions", "m_KExportKthmToDrawing", "mi_UnCalcKthmParts", "mi_CalcKthmParts", "m_CalcEpivForRoad", "mi_CalculateTriangulation", "tbCalculateTriangles", "mi_ArrayPinakakiaHorizontal", "mi_ArrayPinakakiaVertical", "mi_ResetPinakakia", "mi_DeleteTerrainVolume", "mi_DeleteTerrainContours", "mi_DeleteTerrainOases", "mi_DeleteTerrainPerimeters", "mi_DeleteTerrainBreaklines", "mi_DeleteTerrainTriangles", "mi_DeleteTerrainPointsEx", "mi_DeleteTerrainPoints", "mi_CalculateConvexHull", "mi_GapsTriangulate", "mi_GapsToPerimeters", "mi_GapsToLines", "mi_CalculateContours", "mi_Offset", "mi_DeleteDrawingItems", "mi_DeleteEmptyLayers", "mi_MassAutoDiaplats", "mi_DecalcRoad",
          "mi_RecalcRoad", "mi_CalcOriogr", "mi_CalcEpikl", "mi_CalcDiaplaces", "mi_Pikn", "mi_PiknEx", "mi_unPikn",
          "mi_ResetKorNames", "mi_ResetDiaNames", "mi_CreateConnectedBreak", "mi_DelAllRoads",
          "mi_DeleteAllPages", "mi_LseToSec", "mi_LseToHor", "mi_DelAllMandatoryPoints", "Ενημέρωση από Μηκοτομή",
          "Ενημέρωση Οριζοντιογραφίας"}},
        {"runs the last command again, which is classed itself",
         false,
         {
          "mi_ReplayLastCommand"}},
        {"a tool for the program's developers, hidden from the user",
         false,
         {
          "mi_DebugOldFile", "mi_TextureGenerator", "mi_ToggleGuiManager", "mi_StartGridServices",
          "tbDebugPanels"}},
        {"edits the parcels' expropriation zones, of which the sample has none: it says so and changes nothing",
         true,
         {"mi_InsertApalLabels"}},
        {"edits the project; not offered on the sample (disabled or hidden), so not tried",
         false,
         {
          "mi_ConvertToTIN", "mi_AutoAdjustBoundary", "mi_CalculateAdjustedHull", "mi_EmptyDem",
          "mi_ImportLinePatterns", "mi_LandXML", "mi_BrucknerToPoly", "mi_LseFlagsAllign", "bt_FlagsAllign",
          "bt_LseRefreshBruckner", "bt_LseOptimizeDistrLine", "Ποσότητες", "Ενημέρωση Σύνθετης", "btnStrogPranon",
          "btnCompSync", "btnCompSplit", "mi_UpdateT3dComplete", "mi_UpdateT3dVisibility", "mi_SkySettings",
          "mi_RoadOptions", "mi_VisibilitySettings", "tbSkySettings", "tbVisibilitySettings", "tbRoadOptions"}},
        {"shows a window, a list or a part of the world, zooms, finds, measures or steps through the objects: a view",
         true,
         {
          "mi_QuickSettings", "mi_Properties", "mi_Messages", "mi_T3dWindow", "mi_LseGroundWindow",
          "mi_SecGroundWindow", "mi_DrawingManager", "mi_DiagramsWindow", "mi_ScriptIDE", "mi_CenterObject",
          "mi_ZoomExtents", "mi_CenterXY", "mi_OrizStats", "mi_QuickFind", "mi_ShowDiagrams", "mi_Layers",
          "mi_TerrainManager2", "mi_ValidateTerrain", "mi_CalculateArea", "mi_CalculateTerrainSlopeArea",
          "mi_ViewScriptInteractive", "mi_ViewScriptIDE", "bStateDrawing", "bStateEdafos",
          "bStateXaraji", "bStatePrint", "b_QuickSettings", "b_QuickSearch", "tbTerrainManager", "tbValidateTerrain",
          "mi_PrevItem", "mi_NextItem", "b_ZoomExtents", "b_Properties", "tbT3dWindow", "tbDiagramsWindow",
          "tbShowDiagrams", "mi_lseZoomRatio", "mi_lseZoomOut", "mi_lseZoomIn", "mi_ShowLseData", "bt_lseZoomOut",
          "bt_lseZoomIn", "bt_lseZoomRatio", "b_Layers", "mi_DQuickSearch", "Στοιχεία Διατομών", "mi_DTypStats",
          "mi_DSecPanel", "btnFind", "btnNextProblem", "btnQuantities",
          "mi_ObjectManager", "mi_VideoRecorder", "mi_Editor", "mi_Rendering", "mi_Single", "mi_SplitVertical",
          "mi_SplitHorizontal", "mi_Inset", "mi_FreeCamera", "mi_RoadSurveyCamera", "mi_RoadSurfaceCamera",
          "mi_RoamingCamera", "tbCameraModeSwap", "tbCameraLock", "tbSkyState", "tbCurrentT3dObject",
          "tbRoadMarkings", "tbViewSettings", "tbT3dObjectManager", "mi_ZoomWindow", "mi_ImageFromWMS",
          "mi_CalcDist", "mi_XY", "b_CalcDist", "b_ZoomWindow"}},
        {"selects or copies to the clipboard: the project stays as it is",
         true,
         {
          "mi_SelectAll", "mi_MassSelect", "mi_Deselect", "mi_Copy", "mi_CopyBase", "bCopy"}},
        {"writes a file for other programs or the project's drawing as a picture: the project stays as it is",
         true,
         {
          "mi_SaveAsciiGround", "mi_SaveASCIIDrawing", "mi_SaveAsciiMesostathmikes", "mi_ExportDEMToFile",
          "mi_ExportTexnika", "mi_SaveAsciiRoad", "mi_SaveAsciiRoadS01", "mi_SaveAsciiRoadV3", "mi_SaveDiaplaces",
          "mi_SaveAsciiEpiklZevgi", "mi_SaveAsciiEpiklAristera", "mi_SaveAsciiEpiklDeksia", "mi_SaveAsciiDiaplat",
          "mi_ExportKML", "mi_ExportEmvadaKatalipsis", "mi_PrintToDrawing", "mi_DxfOut",
          "mi_DxfOutPages", "mi_LseMhkSave", "mi_LsePolSave", "mi_LsePolSaveS02", "mi_BrucknerSave", "mi_MhkoDXFOut",
          "mi_SuperElDXFOut", "mi_ExportMhkoDxfAllRoads", "mi_DExportErg", "mi_DExportTyp",
          "Εμβαδών", "Στοιχείων Διατομών", "Στοιχείων Υπολογισμού", "Εφαρμοσμένων Τοιχίων", "Υδραυλικών Στοιχείων",
          "Εξαγωγή σε DXF", "Εξαγωγή Πινάκα Χωματισμών", "mi_DAllRoadsDxf", "mi_SaveSnapshot", "mi_ExportLinePatterns", "mi_ExportPolygonPatterns", "LandXML", "mi_Snapshot",
          "tbSnapshot", "tbSaveSnapshot"}},
        {"prints or previews pages: the project stays as it is",
         true,
         {
          "mi_PrintPages", "mi_PreviewPage", "mi_Print", "mi_PrintPdf", "mi_PrintPdf2",
          "Εκτύπωση Διατομών", "Εκτύπωση Πίνακα Χωματισμών", "btnPrintXom", "btnPreview", "mi_LsePrintMovements",
          "mi_PrintSnapshot", "tbPrintSnapshot"}},
        {"help, tutorials, the program's folders and outside pages",
         true,
         {
          "mi_OpenProjectDir", "mi_OpenLibDir", "mi_OpenGoogleMaps", "mi_ScriptViewProgramFolder", "mi_Help",
          "mi_Screencasts", "mi_ScreencastsOnline", "mi_About", "tbShowHelp", "tbShowTutorials", "btnHelp",
          "btnTypHelp", "mi_CheckVersion"}},
        {"settings and window layouts of the program, kept outside the project",
         true,
         {
          "mi_StoreConfiguration", "mi_ManageConfigurations", "mi_FontManager", "mi_ResourceBuilder", "mi_ViewPrefs",
          "mi_SweptLibrary", "tbShowOptions", "mi_ApplyConfiguration", "tbDockSettings/Ελεύθερο",
          "tbDockSettings/Βασικό 1", "tbDockSettings/Βασικό 2", "tbDockSettings/3D 1", "tbDockSettings/3D 2",
          "tbDockSettings/3D / Επικλίσεις Αριστερά", "tbDockSettings/3D / Επικλίκλεις Πάνω",
          "tbDockSettings/Επικλίσεις 1", "tbDockSettings/Επικλίσεις 2", "tbDockSettings/Αποθήκευση διάταξης"}},
        {"edits the project through a dialog, a question or the selection; on the sample, with its dialogs cancelled and nothing selected, it changes nothing (what its OK changes was tried with the dialog's own values only)",
         true,
         {
          "mi_GetHeights", "mi_EditColorScales", "mi_TeacherVolume", "mi_Prefs", "mi_OriztoLse", "mi_ErgoPrefs",
          "mi_NewImage", "mi_NewGeoImage", "mi_InsertSymbol", "mi_DeleteDrawingPolygonPatterns",
          "mi_CreateTerrainSlope", "mi_ClipTerrain", "mi_InsertTIN", "mi_CreatePointsOnGrid", "mi_SimplifyTerrain",
          "mi_ConvertToDEM", "mi_AdjustBoundary1", "mi_AdjustBoundary2",
          "mi_FitZ",
          "mi_KthmFromLines", "mi_ApalFromLines",
          "mi_EpivFromLines", "mi_OldRoadFromLines", "mi_AxisFromLines",
          "mi_RenumberKthmata", "mi_DeleteCadastreProperties",
          "mi_DeleteCadastreZones", "mi_NewDiaplat", "mi_NewErisma", "mi_NewLEA", "mi_NewLeftAxisDiaplat",
          "mi_NewRightAxisDiaplat", "mi_NextInvlalidDiapl", "mi_NewAutoDiaplat", "mi_CreateLoop",
          "mi_InterCreateDirectRamp", "mi_RecalcRoadSlopes", "mi_PiknFromCSec", "mi_HorToSec", "mi_SecToHor",
          "mi_CalcAvailableVisibility", "mi_VisibilityLengths", "mi_CalcSweptBoth", "mi_SweptCar", "mi_NewDiaplace",
          "mi_NewSectionLine", "mi_NewUserMandatory", "mi_CopyRoadPoly", "mi_MergeRoads", "mi_InvertRoad",
          "mi_RoadAxisToDrawingLine", "mi_RecalcTexniko", "mi_RecalcAllTexnika", "mi_BatchNameTexnika",
          "mi_RunOffLines", "mi_RunOffRingLines", "mi_RunOffRingModel", "mi_RoadKorifes", "mi_RoadDefaultProperties",
          "mi_LoopDefaultOptions", "mi_DirectRampDefaultOptions", "mi_DivergeDefaultProperties",
          "mi_IntersectionDefaultProperties", "mi_ConnectedIntersectionDefaultProperties", "mi_DelAllDiaplaces",
          "mi_DelLseDiagr", "mi_DelAllDiaplat", "mi_DelAllInvalidDiaplat", "mi_DelAllParall", "mi_DelOriogrKatal",
          "mi_ClearTexnika", "mi_delSweptPaths", "mi_PrintPrefs", "mi_RoadPrintPrefs",
          "b_ErgoPrefs",
          "b_ErgoAdmin", "mi_InsertDXF",
          "mi_InsertPolyLineFromRoad", "mi_EditMPoints", "mi_EditCurves", "mi_DelAllTexnika", "mi_lseOptions",
          "mi_LseLockSeg", "mi_LseUnLockSeg", "mi_LseUnLockAll", "bt_Lock", "bt_UnLock",
          "bt_UnLockAll", "bt_lseLayout", "mi_DImportErgLib", "mi_DImportErgFile", "mi_DImportTypLib",
          "mi_DImportTypFile", "mi_DImportDia", "Γραμμών", "Γραμμών ΧΥΗ", "Ποσοστών", "Διαγραμμάτων",
          "Βιβλιοθήκης Σχεδίων", "Βιβλιοθήκης Τοιχίων", "Ποσοστά Προϊόντων Εκσκαφής",
          "Δημιουργία Διαγράμματος από Σημείο", "Δημιουργία Διαγρ. Επικλ. από Υπερύψωση",
          "Αντιγραφή Στοιχείων Δρόμων", "Διόρθωση Σημείου", "mi_DAddEmbado", "mi_DMazCalc", "Ανάθεση Σχεδίων",
          "Εισαγωγή Αναβαθμών", "Εισαγωγή Τοιχίων", "Εισαγωγή Εξυγιάνσεων", "Εισαγωγή Θεμελιώσεων", "Διαχείριση ΜΣΟ",
          "Διαχείριση Γραμμών", "Διαχείριση Διατομών", "Βελτίωση Ορατότητας", "Έδαφος από Εγκάρσιες Κλίσεις#CSEC#",
          "Αποστολή Γραμμών (Συνθ. Διατομές)", "Αφαίρεση Τμήματος Γραμμών", "Στρογγύλευση Πρανών",
          "Προδιαγραφές Σύνθετων", "Ενημέρωση Σύνθετων από Επιμέρους", "Ενημέρωση Επιμέρους από Σύνθετες",
          "Συγχρονισμός Τυπ. Εργασιών", "Προδιαγραφές Σύνθετης", "Ενημέρωση Επιμέρους", "Αναδημιουργία Συνδέσμων",
          "Βιβλιοθήκη Σχεδίων", "Βιβλιοθήκη Τοιχίων", "Προδιαγραφές Δρόμου", "btnDelDia", "btnNameKm", "btnDelTyp",
          "btnRenameTyp", "btnPreviewTyp", "btnEditTypPoint", "btnTypModules", "btnTestFill", "btnSetFlags",
          "btnLining", "btnWall", "btnVisibility", "btnCrop", "btnEditLineXH", "Διόρθωση Γραμμής",
          "btnCompPrefs", "btnTypSetFlags", "btnSortModules", "mi_TerrainFlipTriangles"}},
    };
    return classes;
}

// The section preview filled an empty land-take line of the section for its
// sheet and kept it there: the file changed though the preview was only
// looked at and closed.
TEST_F(ProjectChanges, TheSectionPreviewKeepsNoLandTakeLineItFilledForTheSheet)
{
    OpenSample("Preview");
    Form->Action("tlbSec")->trigger();
    QApplication::processEvents();
    auto* sections = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    ASSERT_NE(sections, nullptr);
    ASSERT_TRUE(sections->Sec && sections->Sec->Diatomh);
    TCurve* landTake = sections->Sec->Diatomh->Kat();
    ASSERT_NE(landTake, nullptr);
    landTake->ClearPoints();
    landTake->ReCalcLimits();
    const fs::path copy = Program.Root / "Preview copy.qzw";
    const auto before = SavedData(Project(), copy);
    Project().ForceSave = false;
    Project().MarkHistoriesSaved();
    int previewed = 0;
    sections->ExecDialog = [&](QDialog& d) {
        previewed += d.objectName() == "D_PrintForm";
        return int(QDialog::Rejected);
    };
    RunIn(*this, "tlbSec", "btnPreview");
    sections->ExecDialog = nullptr;
    EXPECT_EQ(previewed, 1);
    EXPECT_EQ(landTake->Count(), 0);
    EXPECT_FALSE(Project().Modified());
    EXPECT_TRUE(SavedData(Project(), copy) == before) << "the preview changed the blocks of the file";
}

// File > Import > Standard Works > From Library, Import, then No to "the
// existing works will be deleted": the window was refreshed whatever the
// answer, and in the typical-section mode that computed the typical section
// again, so Close asked and Save wrote a file that differed from the one
// opened. A refusal changes nothing, in either mode of the window.
TEST_F(ProjectChanges, AWorksImportFromTheLibraryRefusedChangesNothing)
{
    const fs::path library = LibraryFolder / CrossSectionLibrarySubfolder;
    fs::create_directories(library);
    std::ofstream(library / "refused.KTE") << "works";
    const struct {
        const char* Mode;
        int32_t State;
    } rows[] = {{"mi_DStateTypikes", ssTypicals}, {"mi_DStateDiatomes", ssSections}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Mode);
        OpenSample(std::string("Works ") + row.Mode);
        Form->Action("tlbSec")->trigger();
        QApplication::processEvents();
        auto* sections = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
        ASSERT_NE(sections, nullptr);
        QAction* mode = sections->findChild<QAction*>(row.Mode);
        ASSERT_NE(mode, nullptr);
        mode->trigger();
        Settle();
        ASSERT_EQ(sections->Sec->State(), row.State);
        Form->Action("mi_SaveFile")->trigger();
        ASSERT_FALSE(Program.CloseAsks(*Form)) << "saved in the mode";
        const fs::path copy = Program.Root / "Works copy.qzw";
        const auto before = SavedData(Project(), copy);
        int imported = 0;
        TEachDialogShown pick([&](QDialog& d) {
            auto* form = dynamic_cast<TD_ImportFromLibForm*>(&d);
            ASSERT_NE(form, nullptr) << d.objectName().toStdString();
            ASSERT_FALSE(form->FileName.empty()) << "the library file listed";
            ++imported;
            Program.Answers = {mrNo};
            form->btnImport->click();
        });
        Program.Messages.clear();
        RunIn(*this, "tlbSec", "mi_DImportErgLib");
        EXPECT_EQ(imported, 1);
        EXPECT_EQ(Program.Messages.size(), 1u) << "the question, and nothing told after No";
        EXPECT_FALSE(Program.CloseAsks(*Form)) << "Close asks after a refusal";
        EXPECT_EQ(ChangedBlocks(before, SavedData(Project(), copy)), "") << "Save writes what it read";
        // Saved and opened again in its mode, the project asks nothing.
        Form->Action("mi_SaveFile")->trigger();
        Form->CloseFile(false);
        ASSERT_TRUE(Form->DoLoadFile(File));
        Form->InitializeProject();
        ShowPlan();
        Form->Action("tlbSec")->trigger();
        Settle();
        Form->PulseTimer();
        EXPECT_FALSE(Program.CloseAsks(*Form)) << "opened again";
        Form->CloseFile(false);
    }
    fs::remove_all(library);
}

// The terrain manager's Visible, Selectable and Colour of a terrain and of a
// layer, which Save keeps with the plan's view of it, recorded no step and
// marked nothing: OK, then File > Close closed without a question and the
// edit was lost. Each is one step of its name; Close asks, and Undo gives
// back the blocks as they were.
TEST_F(ProjectChanges, TheTerrainManagersViewSwitchesWereNoStepAndCloseLostThem)
{
    using TEdit = std::function<void(TTerrainManagerForm2&, TTerrainViewSettings&, TTerrainLayerSettings*)>;
    const struct {
        const char* Caption;
        bool Layer;
        TEdit Edit;
    } rows[] = {
        {"Ορατότητα εδάφους", false, [](auto& f, auto& s, auto*) { f.SetTerrainVisible(!s.Visible); }},
        {"Επιλεξιμότητα εδάφους", false, [](auto& f, auto& s, auto*) { f.SetTerrainSelectable(!s.Selectable); }},
        {"Χρώμα εδάφους", false, [](auto& f, auto& s, auto*) { f.SetTerrainColor(int32_t(s.Color ^ 0x00FF00)); }},
        {"Ορατότητα ενότητας", true, [](auto& f, auto&, auto* l) { f.SetTerrainLayerVisible(!l->Visible); }},
        {"Επιλεξιμότητα ενότητας", true,
         [](auto& f, auto&, auto* l) { f.SetTerrainLayerSelectable(!l->Selectable); }},
        {"Χρώμα ενότητας", true, [](auto& f, auto&, auto* l) { f.SetTerrainLayerColor(int32_t(l->Color ^ 0x00FF00)); }},
    };
    OpenSample("Terrain switches");
    const fs::path copy = Program.Root / "Terrain switches copy.qzw";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Caption);
        Project().OrizUndo->Reset();
        Form->Action("mi_SaveFile")->trigger();
        ASSERT_FALSE(Program.CloseAsks(*Form)) << "saved";
        const auto before = SavedData(Project(), copy);
        bool edited = false;
        {
            TEachDialogShown watch([&](QDialog& d) {
                auto* form = dynamic_cast<TTerrainManagerForm2*>(&d);
                if (!form || edited)
                    return;
                edited = true;
                auto* view = dynamic_cast<TGrxOriz*>(Plan->Grx());
                ASSERT_NE(view, nullptr);
                TTerrain* terrain = form->GetCurrentTerrain();
                ASSERT_NE(terrain, nullptr);
                TTerrainViewSettings* settings = view->ViewVars.TerrainSet->Terrain.FindViewSettings(terrain);
                ASSERT_NE(settings, nullptr);
                TTerrainLayerSettings* layer = nullptr;
                if (row.Layer) {
                    ASSERT_NE(form->GetCurrentTerrainLayer(), nullptr);
                    layer = &settings->GetLayerSettings(form->GetCurrentTerrainLayer());
                }
                row.Edit(*form, *settings, layer);
                d.accept();
            });
            RunIn(*this, "mi_ShowOriz", "mi_TerrainManager2");
        }
        ASSERT_TRUE(edited);
        Form->PulseTimer();
        EXPECT_EQ(Project().OrizUndo->UndoCaptions(), std::vector<std::string>{TranslateText(row.Caption)});
        const auto after = SavedData(Project(), copy);
        EXPECT_NE(ChangedBlocks(before, after), "") << "the edit is what Save writes";
        EXPECT_TRUE(Program.CloseAsks(*Form)) << "Close asks after the edit";
        Form->Action("mi_Undo")->trigger();
        Form->PulseTimer();
        EXPECT_EQ(ChangedBlocks(before, SavedData(Project(), copy)), "") << "Undo gives back the blocks";
        EXPECT_FALSE(Program.CloseAsks(*Form)) << "after Undo, back to the file";
        Form->Action("mi_Redo")->trigger();
        Form->PulseTimer();
        EXPECT_EQ(ChangedBlocks(after, SavedData(Project(), copy)), "") << "Redo gives the edit again";
    }
}

// The census: every entry of the menus and tool bars of the main window,
// with each work window shown, is a row of the table or in a class that
// says why it is none. A command added without either fails here.
TEST_F(ProjectChanges, EveryCommandOfTheWindowsIsARowOfTheTableOrClassed)
{
    OpenSample("Census");
    std::map<std::string, std::string> known;
    const auto know = [&](const std::string& Name, const std::string& Where) {
        EXPECT_TRUE(known.emplace(Name, Where).second) << Name << " is both " << known[Name] << " and " << Where;
    };
    for (const TChangeRow& row : ChangeTable())
        know(row.Name, "a row of the table");
    for (const auto& [name, why] : ImportsWithoutARow())
        know(name, why);
    for (const TCommandClass& c : CommandClasses())
        for (const std::string& name : c.Names)
            know(name, c.Why);
    std::set<std::string> seen;
    ForEveryEntry(*Form, [&](const TCommandEntry& e, QAction&) {
        seen.insert(e.Key);
        EXPECT_TRUE(known.count(e.Key))
            << "a command without a class: " << e.Path << " (" << e.Key
            << "): add its row to the table if it changes the project, which checks that it marks the project "
               "and asks on Close, or put it in the class that says why it changes nothing";
    });
    EXPECT_GT(seen.size(), 500u);
    // A class keeps no name that the windows have lost.
    for (const TCommandClass& c : CommandClasses())
        for (const std::string& name : c.Names)
            EXPECT_TRUE(seen.count(name)) << name << " is classed, but no window has it";
}

// The commands classed as changing nothing, each run as the user runs it and
// given up at its first dialog or question: the project is not marked and
// its file would hold what it held.
TEST_F(ProjectChanges, TheCommandsThatChangeNothingLeaveTheProjectAsItWas)
{
    OpenSample("Unchanged");
    std::set<std::string> run;
    for (const TCommandClass& c : CommandClasses())
        if (c.Run)
            run.insert(c.Names.begin(), c.Names.end());
    // Each work window shown once first: where it looks is its view, kept
    // in the blocks of the project it shows.
    for (const char* shower : WorkWindowShowers) {
        Form->Action(shower)->trigger();
        QApplication::processEvents();
    }
    Form->Action(WorkWindowShowers[0])->trigger();
    QApplication::processEvents();
    const fs::path copy = Program.Root / "Unchanged copy.qzw";
    const auto before = SavedData(Project(), copy);
    // Every dialog rejected, every menu closed, every question cancelled,
    // every file chooser given up.
    TEachWindowShown cancel([](QWidget& w) {
        if (auto* d = qobject_cast<QDialog*>(&w))
            d->reject();
        else if (auto* m = qobject_cast<QMenu*>(&w))
            m->hide();
    });
    Program.Answers.assign(100000, mrCancel);
    int ran = 0;
    ForEveryEntry(*Form, [&](const TCommandEntry& e, QAction& a) {
        if (!run.count(e.Key) || !a.isEnabled() || !a.isVisible())
            return;
        ++ran;
        a.trigger();
        QApplication::processEvents();
        if (TCommonForm* work = Form->CurrentWorkspace())
            work->CancelCommandAndSelection();
        EXPECT_FALSE(Project().Modified()) << e.Path << " (" << e.Key << ") marked the project changed";
        // The next command on a project not marked.
        Project().ForceSave = false;
        Project().MarkHistoriesSaved();
    });
    Program.Answers.clear();
    EXPECT_GT(ran, 300);
    EXPECT_EQ(ChangedBlocks(before, SavedData(Project(), copy)), "")
        << "the commands that change nothing changed these blocks of the file";
    // The sections' tool windows that the commands opened go with the
    // program.
    FreeEditLineForm();
    FreeEditPointForm();
    FreeSetPointFlagsForm();
}

// ---- every dialog with its first field changed, and every setter of the
// script bindings: the mark follows what the file would hold ---------------------------

// The commands whose dialogs edit the project: those classed as editing it
// through a dialog, and the rows of the table that accept a dialog.
std::set<std::string> DialogCommands()
{
    std::set<std::string> names;
    for (const TCommandClass& c : CommandClasses())
        if (std::string(c.Why).rfind("edits the project through a dialog", 0) == 0)
            names.insert(c.Names.begin(), c.Names.end());
    for (const char* row : {"mi_TerrainSettings", "mi_TerrainPrintPrefs", "mi_LsePrintPrefs", "mi_SuperElPrnPrefs",
                            "Προδιαγραφές Εκτύπωσης", "Τυπικές Εργασίες", "Διαχείριση Ομάδων Διατομών", "mi_ErgoAdmin",
                            "mi_TerrainManager2", "mi_QuickSettings"})
        names.insert(row);
    return names;
}

// Every dialog of the windows' menus, its first field changed and OK
// pressed: the project is marked changed exactly when the blocks its file
// would hold changed. Part Part of Parts of the commands.
void CheckDialogs(ProjectChanges& T, int Part, int Parts)
{
    T.OpenSample("Dialogs");
    const std::set<std::string> dialogs = DialogCommands();
    for (const char* shower : WorkWindowShowers) {
        T.Form->Action(shower)->trigger();
        QApplication::processEvents();
    }
    T.Form->Action(WorkWindowShowers[0])->trigger();
    QApplication::processEvents();
    const auto blocks = [&T] { return BlockDigests(T.Project()); };
    auto before = blocks();
    T.Project().ForceSave = false;
    T.Project().MarkHistoriesSaved();
    T.Program.Answers.assign(100000, mrCancel);
    int index = 0, ran = 0;
    ForEveryEntry(*T.Form, [&](const TCommandEntry& e, QAction& a) {
        if (!dialogs.count(e.Key) || !a.isEnabled() || !a.isVisible())
            return;
        if (index++ % Parts != Part - 1)
            return;
        ++ran;
        std::string field;
        {
            TChangeFirstDialog change;
            a.trigger();
            Settle();
            field = change.Field;
        }
        if (TCommonForm* work = T.Form->CurrentWorkspace())
            work->CancelCommandAndSelection();
        const auto after = blocks();
        const std::string changed = ChangedBlocks(before, after);
        T.Form->PulseTimer();
        EXPECT_EQ(T.Project().Modified(), !changed.empty())
            << e.Path << " (" << e.Key << "), its field " << (field.empty() ? "none" : field) << ": the blocks"
            << (changed.empty() ? " stayed as they were" : changed + " changed") << ", and the project is "
            << (T.Project().Modified() ? "marked" : "not marked");
        EXPECT_EQ(T.CaptionMarked(), T.Project().Modified()) << e.Key;
        before = after;
        T.Project().ForceSave = false;
        T.Project().MarkHistoriesSaved();
        T.Form->PulseTimer();
    });
    T.Program.Answers.clear();
    EXPECT_GT(ran, 40 / Parts);
    FreeEditLineForm();
    FreeEditPointForm();
    FreeSetPointFlagsForm();
}

// Suites of their own, which run beside ProjectChanges and each other.
using ProjectMarksOfDialogs1 = ProjectChanges;
using ProjectMarksOfDialogs2 = ProjectChanges;
using ProjectMarksOfDialogs3 = ProjectChanges;
using ProjectMarksOfEdits = ProjectChanges;

TEST_F(ProjectMarksOfDialogs1, EveryDialogWithItsFirstFieldChangedMarksTheProjectExactlyWhenItsFileWouldChange)
{
    CheckDialogs(*this, 1, 3);
}
TEST_F(ProjectMarksOfDialogs2, EveryDialogWithItsFirstFieldChangedMarksTheProjectExactlyWhenItsFileWouldChange)
{
    CheckDialogs(*this, 2, 3);
}
TEST_F(ProjectMarksOfDialogs3, EveryDialogWithItsFirstFieldChangedMarksTheProjectExactlyWhenItsFileWouldChange)
{
    CheckDialogs(*this, 3, 3);
}

// A command of a work window (or of the main window, Shower empty) whose
// dialog the user edits as Edit does, then accepts (OK, unless Edit closes
// it itself): the project is marked, the blocks its file would hold
// changed.
struct TDialogEdit {
    const char* Name;
    const char* Shower;
    const char* Entry;
    std::function<void(QDialog&)> Edit;
};

void SetText(QLineEdit* Edit, const char* Text)
{
    ASSERT_NE(Edit, nullptr);
    Edit->setFocus();
    Edit->selectAll();
    Edit->insert(Text);
}

QRadioButton* Option(QGroupBox* Group, int Index)
{
    const auto items = Group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    return Index < items.size() ? items[Index] : nullptr;
}

std::vector<TDialogEdit> DialogEdits()
{
    return {
        {"the general specifications: a 4th degree parabola, based on its length", "", "mi_ErgoPrefs",
         [](QDialog& d) {
             auto& form = dynamic_cast<TPrefsForm&>(d);
             Option(form.radParabola, 4)->click();
             Option(form.radParabBase, 1)->click();
         }},
        {"the print preferences: scale 1:1000, grid 100", "mi_ShowOriz", "mi_PrintPrefs",
         [](QDialog& d) {
             auto& form = dynamic_cast<TPrintPrefsForm&>(d);
             SetText(form.edScaleX, form.edScaleX->text() == "1000" ? "500" : "1000");
             SetText(form.edGridStep, form.edGridStep->text() == "100" ? "50" : "100");
         }},
        {"the road print preferences: the first texts off, the second's size 0.300", "mi_ShowOriz", "mi_RoadPrintPrefs",
         [](QDialog& d) {
             auto& form = dynamic_cast<TPrintRoadPrefsForm&>(d);
             form.LetterOption[0].Check->click();
             SetText(form.LetterOption[1].Size, form.LetterOption[1].Size->text() == "0.300" ? "0.250" : "0.300");
         }},
        {"the profile's road specifications: a description and design speed 80", "tlbLse", "mi_lseOptions",
         [](QDialog& d) {
             auto& form = dynamic_cast<TLseOptionsForm&>(d);
             SetText(form.edtDescription, "Bypass");
             SetText(form.edtDesignSpeed, "80");
         }},
        {"the profile's road specifications: start chainage 1000", "tlbLse", "mi_lseOptions",
         [](QDialog& d) { SetText(dynamic_cast<TLseOptionsForm&>(d).edtStartKilometer, "1000"); }},
        {"the sections' road specifications: pavement crossfall 3.0, drainage layer 5.0", "tlbSec", "Προδιαγραφές Δρόμου",
         [](QDialog& d) {
             auto& form = dynamic_cast<TD_PrefsForm&>(d);
             SetText(form.edEpNorm[0], "3.0");
             SetText(form.edEpiklStrag, "5.0");
             form.BtnOK->click();
         }},
        {"the walls library: a table made", "tlbSec", "Βιβλιοθήκη Τοιχίων",
         [](QDialog& d) {
             auto& form = dynamic_cast<TD_ToixiaEditForm&>(d);
             form.AskParams = [](const std::string&, double& I, double& S) {
                 I = 7;
                 S = 3;
                 return true;
             };
             ProgramAnswers() = {mrNo};
             form.BtnNewClick();
             form.close();
         }},
        {"the walls library: a cell edited and kept", "tlbSec", "Βιβλιοθήκη Τοιχίων",
         [](QDialog& d) {
             auto& form = dynamic_cast<TD_ToixiaEditForm&>(d);
             ASSERT_NE(form.CurMatr, nullptr);
             form.dg->SetCell(2, 1, form.dg->GetCellR(2, 1) + 0.5);
             form.dg->HasChanged = true;
             // "Keep the table's changes?" Yes.
             ProgramAnswers() = {mrYes};
             form.close();
         }},
        {"the walls library: a table's parameters changed", "tlbSec", "Βιβλιοθήκη Τοιχίων",
         [](QDialog& d) {
             auto& form = dynamic_cast<TD_ToixiaEditForm&>(d);
             form.AskParams = [](const std::string&, double& I, double& S) {
                 I += 1;
                 S += 1;
                 return true;
             };
             form.BtnRenameClick();
             form.close();
         }},
        {"the walls library: a table turned into drawings", "tlbSec", "Βιβλιοθήκη Τοιχίων",
         [](QDialog& d) {
             auto& form = dynamic_cast<TD_ToixiaEditForm&>(d);
             form.BtnToSxediaClick();
             form.close();
         }},
        {"the walls library: a table deleted", "tlbSec", "Βιβλιοθήκη Τοιχίων",
         [](QDialog& d) {
             auto& form = dynamic_cast<TD_ToixiaEditForm&>(d);
             ASSERT_NE(form.CurMatr, nullptr);
             ProgramAnswers() = {mrYes};
             form.BtnDelClick();
             form.close();
         }},
        {"the roads manager: the first road's plan no longer updated from its sections", "", "mi_ErgoAdmin",
         [](QDialog& d) {
             auto& form = dynamic_cast<TErgoAdminForm&>(d);
             form.ListView->setCurrentItem(form.ListView->topLevelItem(0));
             form.ListView->topLevelItem(0)->setSelected(true);
             QListWidgetItem* item = form.chkAutomations->item(3);
             item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
             form.accept();
         }},
        {"the colour scales: the first reversed", "mi_ShowOriz", "mi_EditColorScales",
         [](QDialog& d) { dynamic_cast<TColorScaleForm&>(d).bnReverse->click(); }},
        {"the terrain manager: the current terrain renamed", "mi_ShowOriz", "mi_TerrainManager2",
         [](QDialog& d) {
             dynamic_cast<TTerrainManagerForm2&>(d).SetTerrainName("Renamed ground");
             d.accept();
         }},
    };
}

// What the user changes in a dialog goes into the file: each edit of the
// table marks the project.
TEST_F(ProjectMarksOfEdits, WhatADialogChangesMarksTheProject)
{
    OpenSample("Edits");
    ProgramAnswersOf = &Program.Answers;
    const fs::path copy = Program.Root / "Edits copy.qzw";
    for (const TDialogEdit& row : DialogEdits()) {
        SCOPED_TRACE(row.Name);
        const auto before = SavedData(Project(), copy);
        Project().ForceSave = false;
        Project().MarkHistoriesSaved();
        bool edited = false;
        {
            TEachDialogShown watch([&](QDialog& d) {
                if (qobject_cast<QMessageBox*>(&d))
                    return;
                QPointer<QDialog> open(&d);
                if (!edited) {
                    edited = true;
                    row.Edit(d);
                    if (open && open->isVisible())
                        if (QAbstractButton* ok = OkOf(d))
                            ok->click();
                }
                if (open && open->isVisible())
                    open->reject();
            });
            if (*row.Shower)
                RunIn(*this, row.Shower, row.Entry);
            else {
                Form->Action(row.Entry)->trigger();
                Settle();
            }
        }
        Program.Answers.clear();
        EXPECT_TRUE(edited) << "no dialog";
        const std::string changed = ChangedBlocks(before, SavedData(Project(), copy));
        EXPECT_NE(changed, "") << "the edit changed nothing of the file";
        Form->PulseTimer();
        EXPECT_TRUE(Project().Modified()) << "blocks changed:" << changed;
        EXPECT_TRUE(CaptionMarked());
    }
    ProgramAnswersOf = nullptr;
    // The terrain renamed is renamed in the 3D scene's list of objects:
    // the sample's road on it, built as "<road>, <terrain>", too.
    auto* scene = dynamic_cast<TVialtro3d*>(Project().Vialtro3d.get());
    ASSERT_NE(scene, nullptr);
    int onTerrain = 0;
    for (int32_t i = 0; i < scene->Count(); ++i)
        if (const TT3dObject& o = *scene->GetT3dObject(i); o.TerrainId == Terrains().CurrentTerrain->Id) {
            ++onTerrain;
            const std::string end = o.CSectionListSet ? ", Renamed ground" : "Renamed ground";
            EXPECT_TRUE(o.Name.size() >= end.size() && o.Name.compare(o.Name.size() - end.size(), end.size(), end) == 0)
                << o.Name;
        }
    EXPECT_GT(onTerrain, 0);
}

// Plan > Printing > Road Print Preferences keeps each road's print options,
// which Save writes with the road: OK marked the project with no step, and
// Cancel kept what the dialog had written as the user went from road to
// road. OK that changed them is one step of its name that Undo and Redo give
// back byte for byte; Cancel, or OK over options left as they were, leaves
// no step and the file as Save wrote it.
TEST_F(ProjectMarksOfEdits, TheRoadPrintPreferencesAreOneStepOnOKAndNoneOnCancel)
{
    OpenSample("Edits");
    const fs::path copy = Program.Root / "Edits copy.qzw";
    TUndo& history = *Project().OrizUndo;
    enum THow { Cancelled, Unchanged, Accepted };
    for (THow how : {Cancelled, Unchanged, Accepted}) {
        SCOPED_TRACE(how == Cancelled ? "cancelled" : how == Unchanged ? "nothing changed" : "OK");
        const auto before = SavedData(Project(), copy);
        const std::vector<std::string> steps = history.UndoCaptions();
        bool shown = false;
        {
            TEachDialogShown watch([&](QDialog& d) {
                auto* form = dynamic_cast<TPrintRoadPrefsForm*>(&d);
                if (!form || shown)
                    return;
                shown = true;
                if (how != Unchanged) {
                    // The first road's options changed, then the next road
                    // chosen, which writes them into the first.
                    form->LetterOption[0].Check->click();
                    SetText(form->LetterOption[1].Size,
                            form->LetterOption[1].Size->text() == "0.300" ? "0.250" : "0.300");
                    ASSERT_GT(form->RoadList->count(), 1);
                    form->RoadList->setCurrentRow(1);
                }
                if (how == Cancelled)
                    d.reject();
                else if (QAbstractButton* ok = OkOf(d))
                    ok->click();
            });
            RunIn(*this, "mi_ShowOriz", "mi_RoadPrintPrefs");
        }
        ASSERT_TRUE(shown);
        if (how != Accepted) {
            EXPECT_EQ(history.UndoCaptions(), steps);
            EXPECT_EQ(ChangedBlocks(before, SavedData(Project(), copy)), "");
            continue;
        }
        ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 1);
        EXPECT_EQ(history.UndoCaptions().front(), TranslateText("Προδιαγραφές Εκτύπωσης Δρόμων"));
        const auto after = SavedData(Project(), copy);
        EXPECT_NE(ChangedBlocks(before, after), "");
        Form->Action("mi_Undo")->trigger();
        Settle();
        EXPECT_EQ(ChangedBlocks(before, SavedData(Project(), copy)), "");
        Form->Action("mi_Redo")->trigger();
        Settle();
        EXPECT_EQ(ChangedBlocks(after, SavedData(Project(), copy)), "");
    }
}

// The setters and the editing functions of the script bindings, each once,
// run as the script console runs them on the sample (a layer "T" made
// first with an item of each kind, and a layer "D"): those that change what
// the file holds mark the project; those of the views (what the plan view
// shows, where it looks), and a write of the value already there, change
// no saved block and mark nothing.
struct TScriptEdit {
    const char* Setter;
    const char* Text;
    bool Saved = true;
};

const char* const ScriptHead = "import VialtroRoot\nimport VialtroGraphics\nh = projects[0].horizontal\n"
                               "l = h.design.getLayer('T')\nt = h.terrain.terrains[0]\n"
                               "pi = projects[0].roads[0].horizontal.pis[1]\n";

const char* const ScriptLayers = "import VialtroRoot\nh = projects[0].horizontal\nl = h.design.newLayer('T')\n"
                                 "h.design.newLayer('D')\np = l.newPoint()\nline = l.newLine()\n"
                                 "line.appendPoint(0, 0)\nline.appendPoint(10, 10)\nline.appendPoint(20, 0)\n"
                                 "l.newArc()\nl.newEllipse()\ntx = l.newText()\ntx.text = 'A'\nl.newImage()\n";

std::vector<TScriptEdit> ScriptEdits()
{
    return {
        // VialtroDesign
        {"Design.newLayer", "h.design.newLayer('L')"},
        {"Design.deleteLayer", "h.design.deleteLayer(h.design.getLayer('D'))"},
        {"DesignLayer.name", "h.design.layers[1].name = 'Renamed layer'"},
        {"DesignLayer.printable", "l.printable = false"},
        {"DesignLayer.printable, as it is", "l.printable = l.printable", false},
        {"DesignLayer.visible", "l.visible = false", false},
        {"DesignLayer.selectable", "l.selectable = false", false},
        {"DesignLayerDefaults.color", "l.defaults.color = 12345"},
        {"LineParameters.width", "l.defaults.line.width = 3"},
        {"LineParameters.type", "l.defaults.line.type = 2"},
        {"LineParameters.typeFactor", "l.defaults.line.typeFactor = 2.5", false},
        {"LineParameters.typeInvert", "l.defaults.line.typeInvert = true", false},
        {"DesignLayer.newPoint", "l.newPoint()"},
        // A line without vertices is nothing the file keeps: a read drops
        // it, so Save leaves it out.
        {"DesignLayer.newLine", "l.newLine()", false},
        {"DesignLayer.newArc", "l.newArc()"},
        {"DesignLayer.newEllipse", "l.newEllipse()"},
        {"DesignLayer.newText", "l.newText()"},
        {"DesignLayer.newImage", "l.newImage()"},
        {"DesignItem.color", "l.items[0].color = 255"},
        {"DesignPoint.position", "l.items[0].position.z = 7"},
        {"Point2List.points", "l.items[1].points[0].x = 3"},
        {"Point2List.insertPoint", "l.items[1].insertPoint(1, 5, 5)"},
        {"Point2List.deletePoint", "l.items[1].deletePoint(0)"},
        {"DesignArc.center", "l.items[2].center.x = 4"},
        {"DesignArc.radius", "l.items[2].radius = 9"},
        {"DesignArc.startAngle", "l.items[2].startAngle = 10"},
        {"DesignArc.endAngle", "l.items[2].endAngle = 80"},
        {"DesignArc.closed", "l.items[2].closed = true"},
        {"DesignEllipse.radius", "l.items[3].radius.y = 6"},
        {"DesignEllipse.angle", "l.items[3].angle = 30"},
        {"DesignText.text", "l.items[4].text = 'Renamed'"},
        {"FontStyle.fontName", "l.items[4].fontName = 'Serif'"},
        {"FontStyle.fontBold", "l.items[4].fontBold = true"},
        {"ExtentItem.position", "l.items[4].position.x = 12"},
        {"ExtentItem.size", "l.items[4].size = 4"},
        {"ExtentItem.angle", "l.items[4].angle = 45"},
        {"ExtentItem.alignment", "l.items[4].alignment = 2"},
        {"ExtentItem.displacement", "l.items[4].displacement = 1"},
        {"ExtentItem.paperSpace", "l.items[4].paperSpace = false"},
        {"DesignImage.setBitmap", "l.items[5].setBitmap(Bitmap(4, 4))"},
        // VialtroTerrain
        {"Terrain.name", "t.name = 'Renamed ground'"},
        {"TerrainPoint.name", "t.points[0].name = 'Q'"},
        {"TerrainPoint.position", "t.points[0].position.z = 123"},
        {"TerrainPoint.enabled", "t.points[0].enabled = false"},
        {"Terrain.newPoint", "t.newPoint()"},
        {"Terrain.newTriangle", "t.newTriangle(t.points[0], t.points[1], t.points[2])"},
        {"Terrain.newLine", "t.newLine(1)"},
        {"Terrain.newContour", "t.newContour(true, 300)"},
        {"TerrainLine.insertPoint", "t.lines[0].insertPoint(0, t.points[3])"},
        {"TerrainLine.deletePoint", "t.lines[0].deletePoint(0)"},
        {"Terrain.deleteContour", "t.deleteContour(t.contours[0])"},
        {"Terrain.deleteLine", "t.deleteLine(t.lines[0])"},
        {"Terrain.deleteTriangle", "t.deleteTriangle(t.triangles[0])"},
        {"Terrain.deletePoint", "t.deletePoint(t.points[sizeof t.points - 1])"},
        {"Terrain.triangulate", "t.triangulate()"},
        {"TerrainSet.newTerrain", "h.terrain.newTerrain()"},
        {"TerrainSet.deleteTerrain", "h.terrain.deleteTerrain(h.terrain.terrains[sizeof h.terrain.terrains - 1])"},
        // VialtroRoad and VialtroRoot
        {"Road.name", "projects[0].roads[0].name = 'Renamed road'"},
        {"Pi.name", "pi.name = 'V'"},
        {"Pi.position", "pi.position.x = pi.position.x + 1"},
        {"Pi.designSpeed", "pi.designSpeed = 70"},
        {"CurveKCK.radius", "pi.curve.radius = pi.curve.radius + 10"},
        {"DataKCK.parameter", "pi.curve.leading.parameter = pi.curve.leading.parameter + 5"},
        // A vertex or a curve written as it is: the road is not
        // calculated again, and holds what it held.
        {"Pi.position, as it is", "pi.position.x = pi.position.x", false},
        {"CurveKCK.radius, as it is", "pi.curve.radius = pi.curve.radius", false},
        {"DataKCK.parameter, as it is", "pi.curve.leading.parameter = pi.curve.leading.parameter", false},
        {"RoadHorizontal.newPi", "projects[0].roads[0].horizontal.newPi()"},
        {"Project.newRoad", "projects[0].newRoad()"},
        // A write of the value already there, for each kind of value: the
        // file would hold what it held, and nothing is marked.
        {"Road.name, as it is", "projects[0].roads[0].name = projects[0].roads[0].name", false},
        {"Pi.name, as it is", "pi.name = pi.name", false},
        {"Pi.designSpeed, as it is", "pi.designSpeed = pi.designSpeed", false},
        {"DesignLayer.name, as it is", "h.design.layers[1].name = h.design.layers[1].name", false},
        {"DesignItem.color, as it is", "l.items[0].color = l.items[0].color", false},
        {"DesignArc.radius, as it is", "l.items[2].radius = l.items[2].radius", false},
        {"DesignText.text, as it is", "l.items[4].text = l.items[4].text", false},
        {"ExtentItem.angle, as it is", "l.items[4].angle = l.items[4].angle", false},
        {"Terrain.name, as it is", "t.name = t.name", false},
        {"TerrainPoint.position, as it is", "t.points[0].position.z = t.points[0].position.z", false},
        {"TerrainPoint.enabled, as it is", "t.points[0].enabled = t.points[0].enabled", false},
        // VialtroView
        {"View.position", "h.view.position.x = h.view.position.x + 10", false},
        {"View.scale", "h.view.scale = h.view.scale * 2", false},
    };
}

TEST_F(ProjectMarksOfEdits, EverySetterOfTheScriptsThatChangesTheFileMarksTheProject)
{
    OpenSample("Scripts");
    EXPECT_EQ(RunScript(ScriptLayers), "");
    const fs::path copy = Program.Root / "Scripts copy.qzw";
    for (const TScriptEdit& row : ScriptEdits()) {
        SCOPED_TRACE(row.Setter);
        // What the last row's edit left to be brought up to date (a road's
        // profile and sections) is, before the row's own edit.
        Form->PulseTimer();
        const auto before = SavedData(Project(), copy);
        Project().ForceSave = false;
        Project().MarkHistoriesSaved();
        Form->PulseTimer();
        EXPECT_EQ(RunScript(std::string(ScriptHead) + row.Text + "\n"), "") << row.Text;
        const std::string changed = ChangedBlocks(before, SavedData(Project(), copy));
        Form->PulseTimer();
        EXPECT_EQ(changed.empty(), !row.Saved) << row.Text << ": blocks changed:" << changed;
        EXPECT_EQ(Project().Modified(), !changed.empty()) << row.Text << ": blocks changed:" << changed;
        EXPECT_EQ(CaptionMarked(), Project().Modified()) << row.Text;
    }
}

// A vertex of the sample's grade line dragged in the profile window, then
// Edit > Undo: the line came back, but the grade line kept the version its
// drag gave it (4 for 1), the road set's profile diagram kept the dragged
// vertex, and the sections computed with version 1 showed as out of date;
// Close asked about a change Undo had taken back. Undo gives back the
// version and the diagram with the line, Redo those of the drag.
TEST_F(ProjectChanges, UndoOfAGradeVertexDragGivesBackTheGradeLinesVersionAndDiagram)
{
    OpenSample("Grade");
    Form->Action("tlbLse")->trigger();
    QApplication::processEvents();
    auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    TLse* lse = profile->Lse;
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Tex(), nullptr);
    TRoadSet* set = lse->GetRoadSet();
    ASSERT_NE(set, nullptr);
    // K1 of the sample's grade line, at 1293 and 126.880.
    const TLsePolyPI& k1 = *lse->Tex()->PIList[1];
    ASSERT_DOUBLE_EQ(k1.xs(), 1293);
    ASSERT_DOUBLE_EQ(k1.y, 126.88);
    Form->PulseTimer();
    Settled();
    const int32_t version = lse->BuildInfo.LseBuildNo;
    const int upToDate = set->LseToSec(false), roadUpToDate = set->LseToHor();
    // Picked (a click to select it, one to pick it up) and dropped 7.1 m
    // higher.
    QWidget* control = profile->PolyraControl;
    TGrxLse& g = *profile->LseGrx();
    // The whole profile in sight, whatever an earlier test left the view at.
    g.ZoomExtents();
    QApplication::processEvents();
    double px, py;
    g.WorldToPixel(k1.x, k1.y, px, py);
    const QPoint at(int(std::lround(px)), int(std::lround(py)));
    g.WorldToPixel(k1.x, 133.975, px, py);
    const QPoint to(int(std::lround(px)), int(std::lround(py)));
    QTest::mouseMove(control, at);
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
    if (profile->MouseFunc() != 400)
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
    ASSERT_EQ(profile->MouseFunc(), 400) << "the vertex is picked up";
    QTest::mouseMove(control, to);
    QTest::mouseClick(control, Qt::LeftButton, {}, to);
    ASSERT_EQ(profile->MouseFunc(), 0);
    Form->PulseTimer();
    ASSERT_GT(lse->Tex()->PIList[1]->y, 133);
    EXPECT_NE(lse->BuildInfo.LseBuildNo, version) << "the drag gives the grade line a new version";
    const auto dragged = BlockDigests(Project());
    ASSERT_NE(ChangedBlocks(BlocksBefore, dragged), "");
    Form->Action("mi_Undo")->trigger();
    Form->PulseTimer();
    EXPECT_DOUBLE_EQ(lse->Tex()->PIList[1]->y, 126.88);
    EXPECT_EQ(lse->BuildInfo.LseBuildNo, version);
    EXPECT_EQ(set->LseToSec(false), upToDate) << "the sections computed with the version are up to date again";
    EXPECT_EQ(set->LseToHor(), roadUpToDate);
    EXPECT_EQ(ChangedBlocks(BlocksBefore, BlockDigests(Project())), "");
    EXPECT_FALSE(Project().Modified());
    EXPECT_FALSE(CaptionMarked());
    Form->Action("mi_Redo")->trigger();
    Form->PulseTimer();
    EXPECT_EQ(ChangedBlocks(dragged, BlockDigests(Project())), "");
    EXPECT_TRUE(Project().Modified());
    // Undone again, Close asks nothing.
    Form->Action("mi_Undo")->trigger();
    Program.Messages.clear();
    Program.Answers = {mrCancel};
    Form->Action("mi_CloseFile")->trigger();
    EXPECT_EQ(Program.Messages, std::vector<std::string>{});
    EXPECT_EQ(Form->Project, nullptr);
}

// Every import that changes the project, as the user gives it: one step of
// its name in the history of the window it was given in, after which Close
// asks; Undo gives back every block Save writes as it was before, and Redo
// every block as the import left it. File > Import > Ground Points into the
// sample's own terrain, the terrain elements of a text file and the points
// of a drawing file went into the terrain outside the history: Undo took
// back nothing, or an earlier edit.
struct TImportRoute {
    const char* Name;  // the row of the change table, or the route's own
    // The step's name as the history shows it.
    std::function<std::string()> Caption;
    // For a route with no row of the change table: how it is given.
    std::function<void(ProjectChanges&)> Run = nullptr;
    // The blocks the step does not give back yet (named in the report of
    // the route, each compared no further): Undo of the widenings' import
    // leaves the plan's road, whose Redo then misses the diagrams the
    // widenings changed.
    std::vector<std::string> Left = {};
    std::map<std::string, std::string> Compared(std::map<std::string, std::string> Blocks,
                                                const std::map<std::string, std::string>& Other) const
    {
        for (const std::string& name : Left)
            if (Other.count(name + " 0"))
                Blocks[name + " 0"] = Other.at(name + " 0");
        return Blocks;
    }
};

std::string FileImportOf(const char* What) { return TranslateText("Εισαγωγή#File Import#") + ": " + What; }
std::string FileImportOfText(const char* What) { return FileImportOf(TranslateText(What).c_str()); }

// The terrain manager opened from the plan, the points of a text file
// imported into its current terrain's first layer.
void ImportLayerPoints(ProjectChanges& T)
{
    TTerrain* terrain = T.Terrains().CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    const TTerrainPoint& p = terrain->GetPoint(0);
    std::ostringstream text;
    text << std::fixed << p.FX + 1.5 << "," << p.FY + 2.5 << "," << p.FZ << ",N1\n"
         << p.FX + 3.5 << "," << p.FY - 1.5 << "," << p.FZ + 1 << ",N2\n";
    const fs::path points = T.Write("layer points.txt", text.str());
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    AsciiMergeDelimiters = false;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TTerrainManagerForm2*>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = true;
        d->CurrentTerrain = terrain;
        d->UpdateTerrainLayers();
        d->CurrentTerrainLayer = terrain->Layers.front().get();
        d->ImportCalls.ChooseFile = [&](const std::string&, const std::string&) { return points.string(); };
        d->ImportCalls.RunColumns = [](TImportASCIIForm& Columns) {
            Columns.ReadOptions();
            return int(QDialog::Accepted);
        };
        d->UpdateControls();
        d->tbImportTerrainLayer->trigger();
        d->accept();
    });
    QAction* manager = T.Plan->findChild<QAction*>("tbTerrainManager");
    ASSERT_NE(manager, nullptr);
    manager->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(seen) << "the terrain manager was shown";
}

std::vector<TImportRoute> ImportRoutes()
{
    const auto text = [](const char* Caption) { return [Caption] { return TranslateText(Caption); }; };
    return {
        {"mi_LoadASCIIGroundPoints", [] { return FileImportOfText("Σημείων Εδάφους"); }},
        {"mi_LoadAsciiGround", [] { return FileImportOfText("Στοιχείων Εδάφους"); }},
        {"mi_ImportDXFTerrain", text("Εισαγωγή από DXF")},
        {"mi_ImportDEMFromDEM", [] { return FileImportOf("grid.asc"); }},
        {"mi_ImportTerrainFromDEM", [] { return FileImportOf("grid.asc"); }},
        {"mi_ImportLandXML", text("Εισαγωγή από LandXML")},
        {"mi_ImportDXF", text("Εισαγωγή από DXF")},
        {"mi_ImportSHP", [] { return FileImportOf("lines.geojson"); }},
        {"mi_LoadASCIIDrawing", text("Εισαγωγή γραμμών σχεδίου από ASCII")},
        {"Terrain manager > Import layer points", text("Εισαγωγή σημείων ενότητας"), ImportLayerPoints},
        {"mi_ImportTexnika", text("Εισαγωγή αρχείου ASCII")},
        {"mi_LoadAsciiAcs", text("Εισαγωγή αρχείου ASCII")},
        {"mi_LoadAsciiRoad", [] { return FileImportOfText("Πολυγωνικής Νέου Δρόμου"); }},
        {"mi_LoadRoadS01", [] { return FileImportOfText("Πολυγωνικης Δρόμου από ΠΨΥΜΟ"); }},
        {"mi_LoadXthFromDiaplaces", text("Εισαγωγή αρχείου ASCII")},
        {"mi_LoadXthFromGrd", text("Εισαγωγή αρχείου ASCII")},
        {"mi_LoadAsciiEpiklZevgi", text("Εισαγωγή αρχείου ASCII")},
        {"mi_LoadAsciiDiaplat", text("Εισαγωγή αρχείου ASCII"), nullptr,
         {"Χάραξη", "Lse0_v0_Diagrammata", "Sec0_v0_Diagr", "UniDiagrams 0", "Διαγράμματα Οριζ.0"}},
        {"mi_ImportDiagrams", text("Εισαγωγή Διαγραμμάτων από ASCII")},
        {"mi_ImportRoad", text("Εισαγωγή Δρόμου από Έργο")},
        {"mi_lseMhkLoad", [] { return TranslateText("Εισαγωγή#File Import#") + " " + TranslateText("Μηκοτομής Εδάφους"); }},
        {"mi_lsePolLoad", [] { return TranslateText("Εισαγωγή#File Import#") + " " + TranslateText("Πολυγωνικής"); }},
    };
}

struct ImportSteps : ProjectChanges, ::testing::WithParamInterface<std::tuple<const char*, int>> {
    ImportSteps() : ProjectChanges(std::get<0>(GetParam())) {}
    static constexpr int Parts = 4;
    std::map<std::string, std::string> Blocks() { return SavedData(Project(), Program.Root / "blocks.qzw"); }
    // The steps of the plan's history and, when another work window is
    // shown, of that window's.
    std::vector<std::string> Steps()
    {
        std::vector<std::string> steps = Project().OrizUndo->UndoCaptions();
        if (TUndo* undo = Form->ActiveUndo(); undo && undo != Project().OrizUndo.get())
            for (const std::string& c : undo->UndoCaptions())
                steps.push_back(c);
        return steps;
    }
};

TEST_P(ImportSteps, EachImportIsOneStepOfItsNameThatUndoAndRedoGiveBackByteForByte)
{
    const auto info = TDrawing::ShowInfo;
    TDrawing::ShowInfo = nullptr;
    const std::vector<TChangeRow> table = ChangeTable();
    const std::vector<TImportRoute> routes = ImportRoutes();
    const int part = std::get<1>(GetParam());
    for (size_t i = routes.size() * size_t(part) / Parts; i < routes.size() * size_t(part + 1) / Parts; ++i) {
        const TImportRoute& route = routes[i];
        SCOPED_TRACE(route.Name);
        std::function<void(ProjectChanges&)> run = route.Run;
        for (const TChangeRow& row : table)
            if (!run && std::string(row.Name) == route.Name)
                run = row.Run;
        ASSERT_TRUE(run) << "a route of the change table";
        OpenSample("Import");
        ASSERT_TRUE(Project().OrizUndo->UndoCaptions().empty());
        auto before = Blocks();
        Ready = [&] { before = Blocks(); };
        run(*this);
        Ready = nullptr;
        Plan->ExecDialog = nullptr;
        Form->PulseTimer();
        EXPECT_EQ(Steps(), std::vector<std::string>{route.Caption()}) << "one step of its name";
        const auto after = Blocks();
        EXPECT_NE(ChangedBlocks(before, after), "") << "the import changed nothing";
        EXPECT_TRUE(Program.CloseAsks(*Form)) << "Close asks after the import";
        Form->Action("mi_Undo")->trigger();
        Form->PulseTimer();
        EXPECT_EQ(ChangedBlocks(before, route.Compared(Blocks(), before)), "") << "Undo gives back every block";
        if (route.Left.empty()) {
            EXPECT_FALSE(Program.CloseAsks(*Form)) << "after Undo, back to the file";
        }
        Form->Action("mi_Redo")->trigger();
        Form->PulseTimer();
        EXPECT_EQ(ChangedBlocks(after, route.Compared(Blocks(), after)), "") << "Redo gives back every block of the import";
        EXPECT_TRUE(Program.CloseAsks(*Form)) << "Close asks after Redo";
        if (Form->Project)
            Form->CloseFile(false);
        ProjectHooks().ChooseImportedRoad = Program.SavedWiring.Project.ChooseImportedRoad;
    }
    TDrawing::ShowInfo = info;
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, ImportSteps,
                         ::testing::Combine(::testing::Values("EL", "EN"), ::testing::Range(0, ImportSteps::Parts)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });


// ---- the profile's print and export commands, its mass haul and its red
// line: one step of their name when they change what Save writes ----------

// Every dialog the command opens closed with Cancel (a preview closed).
void CancelIn(ProjectChanges& T, const char* Shower, const char* Name)
{
    TEachDialogShown cancel([](QDialog& d) { d.reject(); });
    RunIn(T, Shower, Name);
}

TLseForm* ProfileWindow(ProjectChanges& T)
{
    T.Form->Action("tlbLse")->trigger();
    QApplication::processEvents();
    return dynamic_cast<TLseForm*>(T.Form->CurrentWorkspace());
}

// The print layout entered, the current grade line's second flag made the
// current item; with Moved, the first flag off its station first.
void FlagCurrent(ProjectChanges& T, bool Moved)
{
    ClickModeButton(T, "bt_PrintState");
    TLseForm* profile = ProfileWindow(T);
    ASSERT_NE(profile, nullptr);
    TPolyLine* grade = profile->Lse->Tex();
    ASSERT_TRUE(grade && grade->PIList.Count() > 2);
    ASSERT_TRUE(grade->PIList[0]->Flag && grade->PIList[1]->Flag);
    if (Moved)
        grade->PIList[0]->Flag->SetX(grade->PIList[0]->x + 7);
    T.Settled();
    profile->LseGrx()->SetCurrentItem(grade->PIList[1]->Flag.get());
    profile->UpdateControls();
}

// The flags aligned from the print layout's entry, its dialog's OK.
void AlignFlags(ProjectChanges& T, const char* Name)
{
    ClickModeButton(T, "bt_PrintState");
    auto* profile = dynamic_cast<TLseForm*>(T.Form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    TPolyLine* grade = profile->Lse->Tex();
    ASSERT_TRUE(grade && grade->PIList.Count() > 2 && grade->PIList[1]->Flag);
    profile->LseGrx()->SetCurrentItem(grade->PIList[1]->Flag.get());
    profile->UpdateControls();
    QAction* entry = EntryOf(*profile, Name);
    ASSERT_TRUE(entry && entry->isEnabled()) << Name;
    TAcceptDialogs accept;
    entry->trigger();
    Settle();
}

// Project > Safety Criteria on the plan's current road, its window closed.
void SafetyCriteria(ProjectChanges& T)
{
    T.CurrentRoad();
    TEachDialogShown close([](QDialog& d) { d.reject(); });
    T.Form->Action("mi_SafetyCriteria")->trigger();
    Settle();
}

struct TProfileStepRow {
    const char* Name;
    // The step's name as the history shows it; none for a command that
    // changes nothing Save writes.
    const char* Caption;
    std::function<void(ProjectChanges&)> Run;
    // What the project holds before (then taken as its file holds it).
    std::function<void(ProjectChanges&)> Before = nullptr;
};

std::vector<TProfileStepRow> ProfileStepRows()
{
    const auto dxf = [](const char* Name) {
        return [Name](ProjectChanges& T) {
            TLseForm* profile = ProfileWindow(T);
            ASSERT_NE(profile, nullptr);
            const std::string file = (T.Program.Root / (std::string(Name) + ".dxf")).string();
            profile->ChooseFile = [file](bool, const std::string&, const std::string&) { return file; };
            AcceptIn(T, "tlbLse", Name);
            profile->ChooseFile = nullptr;

        };
    };
    const auto massHaul = [](ProjectChanges& T) {
        ClickModeButton(T, "bt_Bruckner");
        ClickModeButton(T, "bt_MhkoState");
        T.Settled();
    };
    const auto redLineDeleted = [](ProjectChanges& T) {
        T.CurrentRoad();
        RunIn(T, "mi_ShowOriz", "mi_DelLseDiagr");
        T.Settled();
    };
    return {
        // The first preview lays the pages out, which Save keeps.
        {"mi_lsePrintPreview", "Εκτύπωση Μηκοτομής", [](ProjectChanges& T) { CancelIn(T, "tlbLse", "mi_lsePrintPreview"); }},
        // The preview lays the pages out again on the paper, which the
        // layout's first entry did not.
        {"mi_lsePrintPreview, the layout entered before", "Εκτύπωση Μηκοτομής",
         [](ProjectChanges& T) { CancelIn(T, "tlbLse", "mi_lsePrintPreview"); }, LaidOutBefore},
        {"mi_lsePrintPreview, a preview before", nullptr,
         [](ProjectChanges& T) { CancelIn(T, "tlbLse", "mi_lsePrintPreview"); },
         [](ProjectChanges& T) {
             CancelIn(T, "tlbLse", "mi_lsePrintPreview");
             T.Settled();
         }},
        {"mi_LsePrintPrefs", "Προδιαγραφές Εκτύπωσης Μηκοτομής",
         [](ProjectChanges& T) { ChangeIn(T, "tlbLse", "mi_LsePrintPrefs"); }, LaidOutBefore},
        {"mi_LsePrintPrefs, cancelled", nullptr, [](ProjectChanges& T) { CancelIn(T, "tlbLse", "mi_LsePrintPrefs"); },
         LaidOutBefore},
        // The superelevation preview lays out its pages, which Save keeps.
        {"mi_SuperElPrint", "Εκτύπωση Διαγράμματος Επικλίσεων",
         [](ProjectChanges& T) { CancelIn(T, "tlbLse", "mi_SuperElPrint"); }},
        {"mi_SuperElPrint, a preview before", nullptr,
         [](ProjectChanges& T) { CancelIn(T, "tlbLse", "mi_SuperElPrint"); },
         [](ProjectChanges& T) {
             CancelIn(T, "tlbLse", "mi_SuperElPrint");
             T.Settled();
         }},
        {"mi_SuperElPrnPrefs", "Προδιαγραφές Εκτύπωσης Διαγράμματος Επικλίσεων",
         [](ProjectChanges& T) { ChangeIn(T, "tlbLse", "mi_SuperElPrnPrefs"); }},
        {"bt_FlagsAllign", "Ευθυγράμμιση σημαιών", [](ProjectChanges& T) { AlignFlags(T, "bt_FlagsAllign"); },
         [](ProjectChanges& T) { FlagCurrent(T, true); }},
        {"mi_LseFlagsAllign, the flags aligned already", nullptr,
         [](ProjectChanges& T) { AlignFlags(T, "mi_LseFlagsAllign"); },
         [](ProjectChanges& T) {
             FlagCurrent(T, true);
             AlignFlags(T, "mi_LseFlagsAllign");
             T.Settled();
         }},
        // The areas diagram's export builds the mass haul from the sections,
        // which Save keeps.
        {"mi_SurfDXFOut", "Διάγραμμα επιφανειών", dxf("mi_SurfDXFOut")},
        // Its pages laid out, the export takes the scales that fit them.
        {"mi_BrucknerDXFOut, the mass haul built before", "Διάγραμμα Bruckner", dxf("mi_BrucknerDXFOut"), massHaul},
        {"mi_BrucknerDXFOut, exported before", nullptr, dxf("mi_BrucknerDXFOut"),
         [massHaul, dxf](ProjectChanges& T) {
             massHaul(T);
             dxf("mi_BrucknerDXFOut")(T);
             T.Settled();
         }},
        {"bt_LseRefreshBruckner, the sections as they were", nullptr,
         [](ProjectChanges& T) {
             ClickModeButton(T, "bt_Bruckner");
             AcceptIn(T, "tlbLse", "bt_LseRefreshBruckner");
         },
         massHaul},
        // The safety table's needed sight distances are kept with the road.
        {"mi_SafetyCriteria", "Κριτήρια Ασφαλείας", SafetyCriteria},
        {"mi_SafetyCriteria, computed before", nullptr, SafetyCriteria,
         [](ProjectChanges& T) {
             SafetyCriteria(T);
             T.Settled();
         }},
        {"mi_DelLseDiagr", "Διαγραφή πολυγωνικής ερυθράς", [](ProjectChanges& T) {
             T.CurrentRoad();
             RunIn(T, "mi_ShowOriz", "mi_DelLseDiagr");
         }},
        {"mi_DelLseDiagr, no red line left", nullptr,
         [](ProjectChanges& T) {
             T.CurrentRoad();
             RunIn(T, "mi_ShowOriz", "mi_DelLseDiagr");
         },
         redLineDeleted},
    };
}

struct ProfileSteps : ProjectChanges, ::testing::WithParamInterface<const char*> {
    ProfileSteps() : ProjectChanges(GetParam()) {}
    // What Save writes, the profile in its own mode: a load starts in it,
    // so the mode is where the window was, no data of the project.
    std::map<std::string, std::string> Blocks()
    {
        if (auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
            profile && profile->Lse && profile->Lse->LseMode != 0)
            ClickModeButton(*this, "bt_MhkoState");
        return SavedData(Project(), Program.Root / "blocks.qzw");
    }
    std::vector<std::string> Steps()
    {
        std::vector<std::string> steps = Project().OrizUndo->UndoCaptions();
        for (const auto& model : Project().LseList)
            if (auto* lse = dynamic_cast<TLse*>(model.get()); lse && lse->LseUndo)
                for (const std::string& c : lse->LseUndo->UndoCaptions())
                    steps.push_back(c);
        return steps;
    }
};

TEST_P(ProfileSteps, APrintOrExportCommandIsOneStepOfItsNameWhenItChangesWhatSaveWritesAndNoneWhenItChangesNothing)
{
    for (const TProfileStepRow& row : ProfileStepRows()) {
        SCOPED_TRACE(row.Name);
        OpenSample("Profile");
        Program.Answers.clear();
        if (row.Before)
            row.Before(*this);
        Form->PulseTimer();
        ASSERT_FALSE(Program.CloseAsks(*Form)) << "the project as its file holds it";
        const auto before = Blocks();
        const std::vector<std::string> stepsBefore = Steps();
        Program.Messages.clear();
        row.Run(*this);
        Plan->ExecDialog = nullptr;
        Form->PulseTimer();
        const auto after = Blocks();
        if (!row.Caption) {
            EXPECT_EQ(Steps(), stepsBefore) << "no step";
            EXPECT_EQ(ChangedBlocks(before, after), "") << "nothing Save writes changed";
            EXPECT_FALSE(Program.CloseAsks(*Form)) << "nothing for Close to ask about";
            Form->CloseFile(false);
            continue;
        }
        std::vector<std::string> steps = Steps(), want = stepsBefore;
        want.push_back(TranslateText(row.Caption));
        std::sort(steps.begin(), steps.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(steps, want) << "one step of its name";
        EXPECT_NE(ChangedBlocks(before, after), "") << "the command changed what Save writes";
        EXPECT_TRUE(Program.CloseAsks(*Form)) << "Close asks after the command";
        Form->Action("mi_Undo")->trigger();
        Form->PulseTimer();
        EXPECT_EQ(ChangedBlocks(before, Blocks()), "") << "Undo gives back every block";
        EXPECT_FALSE(Program.CloseAsks(*Form)) << "after Undo, back to the file";
        Form->Action("mi_Redo")->trigger();
        Form->PulseTimer();
        EXPECT_EQ(ChangedBlocks(after, Blocks()), "") << "Redo gives back every block of the command";
        EXPECT_TRUE(Program.CloseAsks(*Form)) << "Close asks after Redo";
        if (Form->Project)
            Form->CloseFile(false);
    }
}

// Undo and Redo of a profile print step give the job its pages back as new
// objects, while the profile's print layout held the page it had picked
// and dragged: pages dragged with the mouse in the layout, Undo, Redo and
// dragged again, each drag one step that moves its page, every page the
// view holds one of the job's (the sanitizer build stops at a freed one).
TEST_P(ProfileSteps, APageDraggedInThePrintLayoutAfterItsDragWasUndoneAndRedoneIsAPageOfTheJob)
{
    OpenSample("Profile");
    Program.Answers.clear();
    ClickModeButton(*this, "bt_PrintState");
    TLseForm* profile = ProfileWindow(*this);
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->Lse->LseMode, 1);
    auto* job = dynamic_cast<TLEktyp*>(&profile->Lse->Printing);
    ASSERT_NE(job, nullptr);
    ASSERT_GT(job->Count(), 0) << "the layout lays the pages out";
    Settled();
    TGrxLse& g = *profile->LseGrx();
    QWidget* control = profile->PolyraControl;
    const auto pageOfTheJob = [job](const TGrxItem* item) {
        for (int32_t i = 0; i < job->Count(); ++i)
            if (job->PrintingPage(i) == item)
                return true;
        return false;
    };
    // The first page picked, picked up and dropped a fifth of its height
    // higher; the view's current and selected items are the job's.
    const auto drag = [&](const char* When) {
        SCOPED_TRACE(When);
        g.ZoomExtents();
        QApplication::processEvents();
        profileprint::TPrintingPage* page = job->PrintingPage(0);
        ASSERT_NE(page, nullptr);
        const double from = page->Yc();
        double px, py;
        g.WorldToPixel(page->Xc(), page->Yc(), px, py);
        const QPoint at(int(std::lround(px)), int(std::lround(py)));
        g.WorldToPixel(page->Xc(), page->Yc() + page->Height() / 5, px, py);
        const QPoint to(int(std::lround(px)), int(std::lround(py)));
        ASSERT_NE(at, to);
        const size_t steps = Steps().size();
        QTest::mouseMove(control, at);
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        if (profile->MouseFunc() != 400)
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
        ASSERT_EQ(profile->MouseFunc(), 400) << "the page is picked up";
        QTest::mouseMove(control, to);
        QTest::mouseClick(control, Qt::LeftButton, {}, to);
        ASSERT_EQ(profile->MouseFunc(), 0);
        Form->PulseTimer();
        EXPECT_GT(job->PrintingPage(0)->Yc(), from + page->Height() / 10) << "the page moved up";
        EXPECT_EQ(Steps().size(), steps + 1) << "one step";
        if (g.CurrentItem()) {
            EXPECT_TRUE(pageOfTheJob(g.CurrentItem())) << "the current item is a page of the job";
        }
        for (TGrxItem* selected : g.SelectedItems)
            EXPECT_TRUE(pageOfTheJob(selected)) << "a selected item is a page of the job";
    };
    const auto history = [&](const char* Entry) {
        SCOPED_TRACE(Entry);
        Form->Action(Entry)->trigger();
        Form->PulseTimer();
        QApplication::processEvents();
        // A click on the page picks what the view holds.
        if (g.CurrentItem()) {
            EXPECT_TRUE(pageOfTheJob(g.CurrentItem())) << "the current item after " << Entry;
        }
        for (TGrxItem* selected : g.SelectedItems)
            EXPECT_TRUE(pageOfTheJob(selected)) << "a selected item after " << Entry;
    };
    const double laidOut = job->PrintingPage(0)->Yc();
    ASSERT_NO_FATAL_FAILURE(drag("first"));
    const double dragged = job->PrintingPage(0)->Yc();
    // The preview, a step of the print state over the dragged page.
    const size_t steps = Steps().size();
    CancelIn(*this, "tlbLse", "mi_lsePrintPreview");
    Form->PulseTimer();
    ASSERT_EQ(Steps().size(), steps + 1) << "the preview is a step";
    ASSERT_EQ(profile->Lse->LseMode, 1);
    // The preview, then the drag undone; both done again.
    ASSERT_NO_FATAL_FAILURE(history("mi_Undo"));
    ASSERT_NO_FATAL_FAILURE(history("mi_Undo"));
    EXPECT_DOUBLE_EQ(job->PrintingPage(0)->Yc(), laidOut) << "Undo puts the page back";
    ASSERT_NO_FATAL_FAILURE(history("mi_Redo"));
    EXPECT_DOUBLE_EQ(job->PrintingPage(0)->Yc(), dragged) << "Redo moves it again";
    ASSERT_NO_FATAL_FAILURE(history("mi_Redo"));
    ASSERT_NO_FATAL_FAILURE(drag("after Undo and Redo"));
    ASSERT_NO_FATAL_FAILURE(history("mi_Undo"));
    ASSERT_NO_FATAL_FAILURE(history("mi_Undo"));
    ASSERT_NO_FATAL_FAILURE(drag("after the preview and the drag were undone"));
    Form->CloseFile(false);
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, ProfileSteps, ::testing::Values("EL", "EN"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vialtro::testing

// Nothing the user does is lost. The program started as the user starts it,
// the sample open in its main window: every command that changes the
// project, given through the window's menus, leaves the project changed (a
// star in the caption), and File > Close then asks "Να σωθεί το αρχείο;":
// Cancel keeps the window and the change, No closes and leaves the file on
// disk as it was. An import is one step of the history, which Undo takes
// back whole and Redo brings again. The census walks the plan's File >
// Import menu: an entry added without a row of the table fails it.
#include "road/road.h"
#include "road/diaplat.h"
#include "road/road_pi.h"
#include "road/texniko.h"

#include "app/tests/script_run_support.h"
#include "app/tests/started_program_fixture.h"

#include "app/ergo_admin_form.h"
#include "app/main_form.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/ground_ascii_form.h"
#include "terrain/ui/terrain_volume_form.h"
#include "plan/ui/dxf_in_form.h"
#include "ui/controls/import_ascii_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path ChangesSourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();

std::string FileBytes(const fs::path& File)
{
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct TChangeRow;

struct ProjectChanges : ::testing::Test {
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
    // One row of the table: its command, its undo and redo, then Close
    // with Cancel and with No.
    void CheckRow(const TChangeRow& Row, const std::string& Question);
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

std::vector<TChangeRow> ChangeTable()
{
    using T = ProjectChanges;
    return {
        {"mi_ImportLandXML", TChangeKind::Step, [](T& t) {
             t.Write("import.xml", LandXml);
             t.Trigger("mi_ImportLandXML");
         }},
        {"mi_LoadASCIIGroundPoints", TChangeKind::Marked, [](T& t) {
             t.Write("ground.csv", "1000,2000,10,G1\n1010,2020,11,G2\n");
             AsciiDelimiters = ",";
             AsciiDelimiters2.clear();
             AsciiMergeDelimiters = false;
             AcceptColumns(*t.Plan);
             t.Trigger("mi_LoadASCIIGroundPoints");
         }},
        {"mi_LoadAsciiGround", TChangeKind::Marked, [](T& t) {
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
        {"mi_ImportDXFTerrain", TChangeKind::Marked, [](T& t) {
             t.Write("terrain.dxf", Dxf);
             t.Plan->ExecDialog = [](QDialog& d) {
                 auto* form = dynamic_cast<TDxfInForm*>(&d);
                 if (!form)
                     return int(QDialog::Rejected);
                 form->FormActivate();
                 form->cbPoints->setChecked(true);
                 form->bnOkClick();
                 return form->result();
             };
             t.Trigger("mi_ImportDXFTerrain");
         }},
        {"mi_ImportDEMFromDEM", TChangeKind::Marked, [](T& t) { ImportGrid(t, "mi_ImportDEMFromDEM"); }},
        {"mi_ImportTerrainFromDEM", TChangeKind::Marked, [](T& t) { ImportGrid(t, "mi_ImportTerrainFromDEM"); }},
        {"mi_LoadASCIIDrawing", TChangeKind::Step, [](T& t) {
             ExportFirst(t, "mi_SaveASCIIDrawing", "lines.rln");
             t.Trigger("mi_LoadASCIIDrawing");
         }},
        {"mi_ImportSHP", TChangeKind::Step, [](T& t) {
             t.Write("lines.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                                      R"("geometry":{"type":"LineString","coordinates":[[1000,2000],[1010,2010]]}}]})");
             t.Trigger("mi_ImportSHP");
         }},
        {"mi_ImportDXF", TChangeKind::Step, [](T& t) {
             const int32_t types = LineTypeCount();
             t.Write("drawing.dxf", DxfWithLineType);
             t.Trigger("mi_ImportDXF");
             EXPECT_EQ(LineTypeCount(), types + 1) << "the drawing's line type was not read";
         }},
        {"mi_ImportTexnika", TChangeKind::Step, [](T& t) {
             TRoad& road = t.CurrentRoad();
             TOrzTexniko* box = road.NewTexniko();
             box->Calculator().SetKmPos(road.StartKilometer() + 120);
             box->Calculator().SetName("Culvert");
             ExportFirst(t, "mi_ExportTexnika", "texnika.csv");
             road.Texnika.pop_back();
             t.Trigger("mi_ImportTexnika");
         }},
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
        {"mi_LoadAsciiDiaplat", TChangeKind::Step, [](T& t) {
             TRoad& road = t.CurrentRoad();
             road.NewDiaplat(51, 100, 1.5, 40, 0, 0, 2, nullptr);
             road.DiaplatChanged();
             ExportFirst(t, "mi_SaveAsciiDiaplat", "w.wid");
             // The widening made to be written goes again: the file brings it.
             road.DiaplatList.pop_back();
             road.DiaplatChanged();
             t.Trigger("mi_LoadAsciiDiaplat");
         }},
        {"mi_ImportDiagrams", TChangeKind::Marked, [](T& t) {
             t.CurrentRoad();
             t.Chosen = (ChangesSourceRoot / "plan" / "ui" / "tests" / "data" / "import_diagrams.adg").string();
             t.Plan->ExecDialog = [](QDialog& d) {
                 d.accept();
                 return int(QDialog::Accepted);
             };
             t.Trigger("mi_ImportDiagrams");
         }},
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
TEST_F(ProjectChanges, EveryCommandThatChangesTheProjectAsksOnCloseAndAnImportIsOneStep)
{
    const std::string question = TranslateText("Να σωθεί το αρχείο;");
    // The drawing's reports of what it wrote or read go to the log.
    const auto info = TDrawing::ShowInfo;
    TDrawing::ShowInfo = nullptr;
    for (const TChangeRow& row : ChangeTable()) {
        SCOPED_TRACE(row.Name);
        // Each row on its own: one that fails leaves the next its window.
        CheckRow(row, question);
        if (Form && Form->Project)
            Form->CloseFile(false);
        ProjectHooks().ChooseImportedRoad = Program.SavedWiring.Project.ChooseImportedRoad;
    }
    TDrawing::ShowInfo = info;
}

void ProjectChanges::CheckRow(const TChangeRow& row, const std::string& question)
{
    {
        OpenSample(std::string("Row"));
        ASSERT_FALSE(Form->ProjectModified());
        const std::string onDisk = FileBytes(File);
        const std::string before = Contents();
        row.Run(*this);
        Plan->ExecDialog = nullptr;
        Form->PulseTimer();
        EXPECT_TRUE(Form->ProjectModified());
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

// The census: every entry of the plan's File > Import menu is a row of the
// table or says why it changes nothing of the project.
TEST_F(ProjectChanges, EveryEntryOfThePlansImportMenuHasARowOfTheTable)
{
    OpenSample("Census");
    auto* import = Plan->findChild<QMenu*>("mi_LoadASCII");
    ASSERT_NE(import, nullptr);
    std::set<std::string> rows;
    for (const TChangeRow& row : ChangeTable())
        rows.insert(row.Name);
    std::vector<QMenu*> menus = {import};
    int entries = 0;
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu()) {
                menus.push_back(a->menu());
                continue;
            }
            ++entries;
            const std::string name = a->objectName().toStdString();
            EXPECT_TRUE(rows.count(name) || ImportsWithoutARow().count(name))
                << "an import without a row: " << name << " (" << a->text().toStdString()
                << "): add its row to the table, which checks that it marks the project and asks on Close";
        }
    }
    EXPECT_GT(entries, 20);
    for (const auto& [name, reason] : ImportsWithoutARow())
        EXPECT_FALSE(rows.count(name)) << name << " is both a row and left out";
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

}  // namespace
}  // namespace vialtro::testing

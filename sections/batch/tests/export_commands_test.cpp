// The section window's exports and batch commands, run from its menu
// entries: every entry is enabled once the program's commands are
// registered, a batch change shows on the current section, and what it writes
// reads back through the program's own readers (the lines and percentages
// imports, the diagram reader, the libraries' imports) or, for DXF, through
// ezdxf; the sections chosen in the batch list are the ones written.
#include "sections/batch/batch_commands.h"
#include "sections/batch/export_ascii_form.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/batch/select4print_form.h"

#include "core/codepage.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "core/program_settings.h"
#include "core/tests/shell_output.h"
#include "core/tests/test_folders.h"
#include "diagrams/model/diagramma.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "diagrams/model/diagrammata.h"
#include "sec_window_fixture.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/libraries/toixio_matrix.h"
#include "sections/project/diagram_text.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/section_index.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/ui/section_set_dialogs.h"
#include "sections/view/grx_dia.h"
#include "sections/works/section_text.h"
#include "sections/works_catalogue.h"
#include "terrain/export/tests/ezdxf_audit.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/workwindow/section_commands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "core/folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vialtro {
namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SectionExports : public testing::SectionWindowTest {
protected:
    static void SetUpTestSuite()
    {
        Icons = new testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
    }
    static void TearDownTestSuite()
    {
        FreeProgramIcons();
        delete Icons;
    }
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        // The DXF export reads its template from the program's resources:
        // the folders the program builds at its start (a first log line
        // used to build them here by chance).
        if (!ProgramFoldersBuilt())
            BuildProgramFolders();
        RegisterSectionView(ProjectModelRegistry());
        InitializeDockCommon(96);
        Saved = SectionCommands();
        RegisterBatchSectionCommands();
        RegisterSectionSetDialogs();
        Decimals = {SecExportAsciiKMDecs, SecExportAsciiXYDecs};
        SecExportAsciiKMDecs = 3;
        SecExportAsciiXYDecs = 4;
    }
    void TearDown() override
    {
        Window.reset();
        SectionCommands() = Saved;
        SetDiagramExportChooser(nullptr);
        SecExportAsciiKMDecs = Decimals.first;
        SecExportAsciiXYDecs = Decimals.second;
        FinalizeDockCommon();
        SectionWindowTest::TearDown();
    }
    // Four sections with ground, design line and a drawing line (work 16).
    TSecProjectModel& Open()
    {
        TSecProjectModel& set = SetWithSections(4);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            TCurve* c = set.SecIndex[i]->Diatomh->NewCurveByEKS(16, 0, 0);
            c->NewPoint(-1, spPoint, -2, 101.5 + i, 0);
            c->NewPoint(-1, spPoint, 3, 102.25, 0);
            set.SecIndex[i]->Diatomh->Pososta = {10.0 + i, 20, 30, 40, 0};
        }
        Window.reset(NewDiaForm(Project, 1, false, nullptr, nullptr, nullptr));
        Window->resize(900, 500);
        Window->show();
        QApplication::processEvents();
        Window->ChooseFile = [this](bool, const std::string&, const std::string&) {
            ++Asked;
            return File.string();
        };
        // A batch list: every section chosen but the second, then its button.
        Window->ExecDialog = [this](QDialog& d) {
            if (auto* form = dynamic_cast<TD_DiaSelectForm*>(&d)) {
                form->InitializeForm();
                form->ToggleRow(1);
                if (auto* e = dynamic_cast<TD_ExportAsciiForm*>(form)) {
                    if (e->cbWork)
                        for (int i = 0; i < e->cbWork->count(); ++i)
                            if (BatchWorkCode(*e->cbWork, i) == LinesWork)
                                e->cbWork->setCurrentIndex(i);
                    e->CalcBtnClick();
                } else if (auto* p = dynamic_cast<TD_Select4PrintForm*>(form)) {
                    p->BtnPrintClick();
                }
            }
            return int(QDialog::Accepted);
        };
        return set;
    }
    static int32_t BatchWorkCode(const QComboBox& box, int i)
    {
        const auto* w = static_cast<const TErgasiaItem*>(box.itemData(i).value<void*>());
        return w ? w->eCode() : -1;
    }
    // The window's menu entry of a registered command.
    QAction* Entry(const std::string& Command) const
    {
        for (QAction* a : Window->findChildren<QAction*>())
            if (a->property("secCommand").toString().toStdString() == Command)
                return a;
        return nullptr;
    }
    void Run(const std::string& Command, const std::string& Name)
    {
        File = Folder.Path / Name;
        QAction* a = Entry(Command);
        ASSERT_NE(a, nullptr) << Command;
        Window->PrepareMainMenu();
        ASSERT_TRUE(a->isEnabled()) << Command;
        Messages.clear();
        a->trigger();
    }

    static inline testing::TempFolder* Icons = nullptr;
    std::map<std::string, TSectionCommand> Saved;
    std::pair<int, int> Decimals;
    std::unique_ptr<TDiaForm> Window;
    testing::TempFolder Folder;
    std::filesystem::path File;
    int Asked = 0;
    int32_t LinesWork = 16;
};

// "Γραμμών" saved as a CSV file wrote the block form, blank-separated, that
// a spreadsheet reads as one column. Read by Python's csv module with the
// program's list separator (',' or ';'): a header, then a row a point with
// the quoted name (a comma and a quote in it kept), the chainage, the
// number of the line in its section, the offset and the elevation, for the
// chosen sections only; and the lines import reads the file back.
TEST_F(SectionExports, LinesAsCsvAreOneFieldAColumnWithQuotedNamesAndReadBack)
{
    const std::string python = testing::PythonWith("csv");
    ASSERT_FALSE(python.empty()) << "python3 is missing";
    TSecProjectModel& set = Open();
    set.SecIndex[0]->Diatomh->SetName("Δ1, \"α\"");
    // A second line of the work in the third section.
    TCurve* more = set.SecIndex[2]->Diatomh->NewCurveByEKS(16, 0, 0);
    more->NewPoint(-1, spPoint, 5, 99.125, 0);
    more->NewPoint(-1, spPoint, 7.5, 98, 0);
    const char saved = CsvSeparator;
    for (const char separator : {',', ';'}) {
        CsvSeparator = separator;
        Run("Εξαγωγή σε ASCII: Γραμμών", "lines.csv");
        ASSERT_TRUE(std::filesystem::exists(File)) << separator;
        int status = 0;
        const std::string read = testing::Shell(
            python + " -c 'import csv,sys\nfor r in csv.reader(open(sys.argv[1], encoding=\"cp1253\", newline=\"\"), "
                     "delimiter=sys.argv[2]): print(\"|\".join(r))' '" +
                File.string() + "' '" + std::string(1, separator) + "'",
            status);
        ASSERT_EQ(status, 0) << read;
        std::vector<std::string> rows;
        std::istringstream lines(read);
        for (std::string line; std::getline(lines, line);)
            rows.push_back(line);
        const double start = set.SetStartKilometer();
        const auto chainage = [&](int32_t i) {
            char b[32];
            std::snprintf(b, sizeof b, "%.3f", set.SecIndex[i]->KmAA + start);
            return std::string(b);
        };
        const std::vector<std::string> expected = {
            TranslateText("Διατομή#CSEC#") + "|" + TranslateText("Χ.Θ.#Chainage#") + "|" + TranslateText("Γραμμή") +
                "|" + TranslateText("Απόσταση") + "|" + TranslateText("Υψόμετρο"),
            "Δ1, \"α\"|" + chainage(0) + "|1|-2.0000|101.5000",
            "Δ1, \"α\"|" + chainage(0) + "|1|3.0000|102.2500",
            "Δ3|" + chainage(2) + "|1|-2.0000|103.5000",
            "Δ3|" + chainage(2) + "|1|3.0000|102.2500",
            "Δ3|" + chainage(2) + "|2|5.0000|99.1250",
            "Δ3|" + chainage(2) + "|2|7.5000|98.0000",
            "Δ4|" + chainage(3) + "|1|-2.0000|104.5000",
            "Δ4|" + chainage(3) + "|1|3.0000|102.2500",
        };
        EXPECT_EQ(rows, expected) << separator;

        // Back through the lines import into the same sections without lines.
        TSecProjectModel copy(nullptr);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            TDiatomh* d = nullptr;
            copy.NewDiatByKmAA(set.SecIndex[i]->Name, set.SecIndex[i]->KmAA, DiaMode::dmIndexed, d);
        }
        ImportAsciiText(copy, AnsiToUtf8(ReadAll(File)), 16, imUpdate, TDCurveParams{}, TDDiagOpts{}, FindByName);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            const int32_t at = copy.SecIndex.IndexOfName(set.SecIndex[i]->Name);
            ASSERT_GE(at, 0) << i;
            const TDiatomh& back = *copy.SecIndex[at]->Diatomh;
            const TDiatomh& sent = *set.SecIndex[i]->Diatomh;
            std::vector<std::vector<std::pair<double, double>>> got, want;
            for (const TCurve* c : back.Curves)
                if (c->eCode() == 16) {
                    got.emplace_back();
                    for (int32_t k = 0; k < c->Count(); ++k)
                        got.back().emplace_back(c->GetX(k), c->GetY(k));
                }
            if (i != 1)
                for (const TCurve* c : sent.Curves)
                    if (c->eCode() == 16) {
                        want.emplace_back();
                        for (int32_t k = 0; k < c->Count(); ++k)
                            want.back().emplace_back(c->GetX(k), c->GetY(k));
                    }
            EXPECT_EQ(got, want) << separator << " section " << i;
        }
    }
    CsvSeparator = saved;
}

// The drawing lines of the chosen sections come back into a set of the same
// sections through the lines import; the section left out of the list is
// not in the file.
TEST_F(SectionExports, LinesExportOfTheChosenSectionsReadsBackThroughTheLinesImport)
{
    TSecProjectModel& set = Open();
    Run("Εξαγωγή σε ASCII: Γραμμών", "lines.acs");
    ASSERT_TRUE(std::filesystem::exists(File));
    EXPECT_EQ(Asked, 1);
    const std::string text = AnsiToUtf8(ReadAll(File));
    EXPECT_EQ(text.find("Δ2 "), std::string::npos) << text;
    TSecProjectModel copy(nullptr);
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
        TDiatomh* d = nullptr;
        copy.NewDiatByKmAA(set.SecIndex[i]->Name, set.SecIndex[i]->KmAA, DiaMode::dmIndexed, d);
    }
    ImportAsciiText(copy, text, 16, imUpdate, TDCurveParams{}, TDDiagOpts{}, FindByName);
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
        const int32_t at = copy.SecIndex.IndexOfName(set.SecIndex[i]->Name);
        ASSERT_GE(at, 0);
        int32_t k = -1;
        const TCurve* back = copy.SecIndex[at]->Diatomh->CurveByEKS(0, k, 16, 0, 0);
        if (i == 1) {
            EXPECT_EQ(back, nullptr);
            continue;
        }
        ASSERT_NE(back, nullptr) << i;
        ASSERT_EQ(back->Count(), 2);
        EXPECT_DOUBLE_EQ(back->GetY(0), 101.5 + i);
        EXPECT_DOUBLE_EQ(back->GetX(1), 3);
    }
}

// The percentages of every section (a ".csv" file) come back through the
// percentages import of the same window, by name.
TEST_F(SectionExports, PercentagesExportReadsBackThroughThePercentagesImport)
{
    TSecProjectModel& set = Open();
    Run("Εξαγωγή σε ASCII: Ποσοστών", "pososta.csv");
    ASSERT_TRUE(std::filesystem::exists(File));
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        set.SecIndex[i]->Diatomh->Pososta = {};
    // By name, in the question's dialog.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->done(1);
    });
    QAction* import = nullptr;
    for (QAction* a : Window->findChildren<QAction*>())
        if (a->property("secCommand").toString().toStdString() == "Εισαγωγή από ASCII: Ποσοστών")
            import = a;
    ASSERT_NE(import, nullptr);
    Window->PrepareMainMenu();
    ASSERT_TRUE(import->isEnabled());
    import->trigger();
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        EXPECT_DOUBLE_EQ(set.SecIndex[i]->Diatomh->Pososta[0], 10.0 + i) << i;
    EXPECT_DOUBLE_EQ(set.SecIndex[3]->Diatomh->Pososta[3], 40);
}

// A left-right pair of diagrams and a single one come back through the
// diagram reader point for point.
TEST_F(SectionExports, DiagramsExportReadsBackThroughTheDiagramReader)
{
    TSecProjectModel& set = Open();
    TDiagrammata* diags = set.Diagrammata();
    ASSERT_NE(diags, nullptr);
    TDiagramma& left = diags->ReNewDiagramma(-4, "L");
    TDiagramma& right = diags->ReNewDiagramma(4, "R");
    left.AddPoint(-1, 0, -2.5, 0);
    left.AddPoint(-1, 60, 2.5, 0);
    right.AddPoint(-1, 0, 2.5, 0);
    right.AddPoint(-1, 60, -2.5, 0);
    SetDiagramExportChooser([](const TDiagrammata&, TDiagramExportChoice& c) {
        c = {-4, 4, true};
        return true;
    });
    Run("Εξαγωγή σε ASCII: Διαγραμμάτων", "slopes.adg");
    TDiagramTextFile pair;
    pair.Prepare(ReadAll(File));
    ASSERT_TRUE(pair.PairsOk);
    ASSERT_EQ(pair.Left.size(), 2u);
    ASSERT_EQ(pair.Right.size(), 2u);
    EXPECT_DOUBLE_EQ(pair.Left[1].Xth, 60);
    EXPECT_DOUBLE_EQ(pair.Left[1].Value, 2.5);
    EXPECT_DOUBLE_EQ(pair.Right[1].Value, -2.5);

    SetDiagramExportChooser([](const TDiagrammata&, TDiagramExportChoice& c) {
        c = {4, 0, false};
        return true;
    });
    Run("Εξαγωγή σε ASCII: Διαγραμμάτων", "right.adg");
    TDiagramTextFile single;
    single.Prepare(ReadAll(File));
    ASSERT_TRUE(single.SingleOk);
    ASSERT_EQ(single.Single.size(), 2u);
    EXPECT_DOUBLE_EQ(single.Single[0].Value, 2.5);
}

// The drawings and walls libraries come back through their own imports.
TEST_F(SectionExports, LibrariesExportReadBackThroughTheLibrariesImports)
{
    TSecProjectModel& set = Open();
    TCurve shape;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}})
        shape.NewPoint(-1, spPoint, x, y, 0);
    ASSERT_NE(set.LibGfx.AddCurve(shape, "Τρίγωνο"), nullptr);
    const int32_t drawings = set.LibGfx.Count();
    Run("Εξαγωγή σε ASCII: Βιβλιοθήκης Σχεδίων", "drawings.kdr");
    TLibGfx back;
    EXPECT_EQ(back.ImportTxt(File.string()), drawings);
    EXPECT_NE(back.CurveByName("Τρίγωνο"), nullptr);

    // A table of walls of the user's: an empty library writes nothing.
    if (set.ToixiaLib.Count() == 0)
        set.ToixiaLib.NewMatrix(1.5, 200)->NewToixioItem(2, 2.2, 0.4, 0.3, 0.5, 1.1, 0.4, 0.5);
    int32_t walls = 0;
    for (int32_t m = 0; m < set.ToixiaLib.Count(); ++m)
        walls += set.ToixiaLib.GetItem(m)->Toixia.Count();
    Run("Εξαγωγή σε ASCII: Βιβλιοθήκης Τοιχίων", "walls.kst");
    ASSERT_TRUE(std::filesystem::exists(File));
    TToixiaLib wallsBack;
    wallsBack.Clear();
    EXPECT_EQ(wallsBack.ImportTxt(File.string()), walls);
}

// The section data, computation data, applied walls, hydraulic data and
// area points of the chosen sections: each file holds its header and one
// line for each chosen section (or each of its items), none for the one
// left out.
TEST_F(SectionExports, SectionDataExportsWriteTheChosenSectionsOnly)
{
    Open();
    for (const char* command : {"Εξαγωγή σε ASCII: Στοιχείων Διατομών", "Εξαγωγή σε ASCII: Στοιχείων Υπολογισμού"}) {
        Run(command, "data.csv");
        const std::string text = AnsiToUtf8(ReadAll(File));
        EXPECT_EQ(text.substr(0, 1), "#") << command;
        for (const char* name : {"Δ1;", "Δ3;", "Δ4;"})
            EXPECT_NE(text.find(std::string("\n") + name), std::string::npos) << command << " " << name;
        EXPECT_EQ(text.find("\nΔ2;"), std::string::npos) << command;
        std::filesystem::remove(File);
    }
    for (const char* command : {"Εξαγωγή σε ASCII: Εφαρμοσμένων Τοιχίων", "Εξαγωγή σε ASCII: Υδραυλικών Στοιχείων",
                                "Εξαγωγή σε ASCII: Εμβαδών"}) {
        Run(command, "items.csv");
        EXPECT_TRUE(std::filesystem::exists(File)) << command;
        std::filesystem::remove(File);
    }
}

// Nothing chosen: a warning, no file asked for or written.
TEST_F(SectionExports, AnExportWithNoSectionChosenWarnsAndWritesNothing)
{
    Open();
    Window->ExecDialog = [](QDialog& d) {
        if (auto* form = dynamic_cast<TD_ExportAsciiForm*>(&d)) {
            form->InitializeForm();
            form->DeselectBtnClick();
            form->CalcBtnClick();
        }
        return int(QDialog::Accepted);
    };
    Run("Εξαγωγή σε ASCII: Γραμμών", "none.acs");
    EXPECT_EQ(Asked, 0);
    EXPECT_FALSE(std::filesystem::exists(File));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], TranslateText("Δεν υπάρχουν επιλεγμένες διατομές."));
}

// "Εξαγωγή σε DXF" writes the chosen sections' pages; ezdxf reads the file
// and finds the ground lines on their layer.
TEST_F(SectionExports, DxfExportOfTheChosenSectionsIsReadByEzdxf)
{
    Open();
    Run("Εξαγωγή σε DXF", "sections.dxf");
    ASSERT_TRUE(std::filesystem::exists(File)) << (Messages.empty() ? "" : Messages.back());
    const dxftest::TEzdxfAudit audit = dxftest::AuditWithEzdxf(File);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    int polylines = 0;
    for (const auto& [key, n] : audit.Counts)
        if (key.second == "LWPOLYLINE" || key.second == "POLYLINE")
            polylines += n;
    // Three sections, each with a ground, a design and a drawing line at
    // least.
    EXPECT_GE(polylines, 9) << audit.Output;
}

// The files of an export of every road are named after the roads: what a
// file system refuses becomes "_", a name left empty or taken by an earlier
// road's file gets its road set's number, so no road overwrites another's.
TEST(RoadSetFileName, NamesAFileARoadThatNoOtherRoadsFileTakes)
{
    TProject project;
    const auto named = [&](int32_t id, const std::string& name) {
        project.Manager->AddRoadSet(id)->Name = name;
        return id;
    };
    const struct {
        int32_t Id;
        std::vector<std::string> Taken;
        const char* Expected;
    } cases[] = {
        {named(1, "Κεντρικός άξονας"), {}, "Κεντρικός άξονας"},
        {named(2, "A/B:C*?\"<>|"), {}, "A_B_C______"},
        {named(3, "Road 3. . "), {}, "Road 3"},
        {named(4, "..."), {}, " (4)"},
        {named(5, "Κεντρικός άξονας"), {"Κεντρικός άξονας"}, "Κεντρικός άξονας (5)"},
        {named(6, "Line\tfeed"), {}, "Line_feed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoadSetFileName(project, c.Id, c.Taken), c.Expected) << c.Id;
}

// A batch calculation run from its menu entry changes how the sections are
// computed, the current one among them: its panel shows the change at once.
// It showed the section as it was until another section was picked.
TEST_F(SectionExports, ABatchCalculationShowsItsChangeOnTheCurrentSectionsPanel)
{
    TSecProjectModel& set = Open();
    TTypikh& typical = AddTypical(set, "Τ1");
    for (TIndexItem* e : set.SecIndex) {
        e->Diatomh->TypikhId = typical.id;
        e->Diatomh->MeTypikh = 1;
    }
    // As the main window sets it up: the panel on the set.
    Window->InitializeForms();
    Window->SectionControlForm->UpdateMyControls();
    QComboBox* way = Window->SectionControlForm->DCalcWayCombo;
    ASSERT_EQ(way->currentIndex(), 1);
    bool ran = false;
    Window->ExecDialog = [&ran](QDialog& d) {
        if (auto* calc = dynamic_cast<TD_MazCalcForm*>(&d)) {
            calc->InitializeForm();
            calc->rbPoints->setChecked(true);
            calc->SetWay(1);
            calc->CalcBtnClick();
            ran = true;
        }
        return int(QDialog::Accepted);
    };
    Run("Μαζικός Υπολογισμός", "unused");
    ASSERT_TRUE(ran);
    ASSERT_EQ(set.Diatomh->MeTypikh, 0);
    EXPECT_EQ(way->currentIndex(), 0);
}

}  // namespace
}  // namespace vialtro

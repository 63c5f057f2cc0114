// The road specifications dialog and the vertex list editor over the
// sample's roads: width limits, the suggested radius, templates and their
// restore, the railway switch, the vertex table's edits, commits and
// exports.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/folders.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/road_templates.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "document/undo.h"
#include "geometry/kor_element.h"
#include "graphics/drawing.h"
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_stats_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "plan/ui/road_form.h"
#include "ui/tests/widget_golden.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// Gives a test a temporary template library, the country GR and a message box that answers by
// itself. The message texts pile up in Messages, so a test can check both that a question came and
// that none did. The replaced settings are globals shared by the whole test program, which is why
// their old values are kept in members and put back.
class RoadDialogs : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        SavedLibrary = CommonLibraryFolder;
        SavedTemplate = RoadTemplate;
        SavedCountry = CountrySpecification;
        // The folder and the country are switched before the templates are ensured, so that call
        // works on the temporary library and for GR rather than on the user's settings.
        CommonLibraryFolder = Library.Path;
        CountrySpecification = "GR";
        EnsureRoadTemplates();
        // The handler reads Answer when a message arrives, not when it is installed. A test may
        // therefore change the reply halfway, as the undo block test does from inside the dialog
        // hook.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return Answer;
        });
    }
    void TearDown() override
    {
        // The lambda holds this fixture's pointer, so the former handler must be back before the
        // fixture is destroyed; a later message would otherwise call into a dead object.
        SetMessageBoxHandler(Previous);
        CommonLibraryFolder = SavedLibrary;
        RoadTemplate = SavedTemplate;
        CountrySpecification = SavedCountry;
        TOrizSampleTest::TearDown();
    }
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    static void Type(QLineEdit* e, const QString& text)
    {
        // A null edit ends Type alone, not the calling test, which goes on with the failure
        // recorded.
        ASSERT_NE(e, nullptr);
        e->setText(text);
        // QLineEdit::setText clears the modified flag, so it is set afterwards to make the text
        // count as typed by the user. In the opposite order the flag would be lost.
        e->setModified(true);
    }

    vialtro::testing::TempFolder Library;
    std::filesystem::path SavedLibrary;
    std::string SavedTemplate, SavedCountry;
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
    int Answer = mrYes;
};

TEST_F(RoadDialogs, TheWidthsAreLimitedToFitTogetherOnOk)
{
    TRoad& road = Road(0);
    road.Calculated = false;  // no recalculation questions here
    TRoadForm form;
    form.FillFormFromRoad(*Project, &road);
    // On the left 2.5 is typed for LeaLeft and 1.5 expected, half of the 3.0 in PlatosLeft. On the
    // right 6.0 for PlatosCircRight comes back as 5.25, the value of PlatosRight. The negative
    // ErismaLeft becomes 0. The corrections are silent: no message may appear.
    Type(form.Edit("PlatosLeft"), "3.0");
    Type(form.Edit("LeaLeft"), "2.5");
    Type(form.Edit("PlatosRight"), "5.25");
    Type(form.Edit("PlatosCircRight"), "6.0");
    Type(form.Edit("ErismaLeft"), "-0.5");
    // Commas, infinities and overflow read as 0.
    Type(form.Edit("NisidaLeft"), "1,5");
    Type(form.Edit("NisidaRight"), "INF");
    // The form writes into this copy, so the checks read what the form returned and not the road's
    // own options.
    TRoadOptions o = road.Options;
    form.FillRoadFromForm(o, &road);
    EXPECT_DOUBLE_EQ(o.LeaLeft, 1.5);
    EXPECT_DOUBLE_EQ(o.PlatosCircRight, 5.25);
    EXPECT_DOUBLE_EQ(o.ErismaLeft, 0);
    EXPECT_DOUBLE_EQ(o.NisidaLeft, 0);
    EXPECT_DOUBLE_EQ(o.NisidaRight, 0);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(RoadDialogs, TheSuggestedRadiusHasThreeDecimalsAndNoneWhenTheDenominatorIsZero)
{
    // The figures follow R = V² / (127 (f + e)), with e given in percent: 60² / (127 × (0.12 +
    // 0.07)) = 3600 / 24.13 = 149.192. In the next case 0.1 - 0.10 leaves a zero denominator, and
    // the text is empty instead of an infinite radius.
    EXPECT_EQ(SuggestedRadiusText(60, 0.12, 7), "> 149.192");
    EXPECT_EQ(SuggestedRadiusText(80, 0.1, -10), "");
    TRoadForm form;
    form.FillFormFromRoad(*Project, &Road(0));
    // Nothing is called between the typing and the check, so the label has to follow the text
    // changes themselves. Here 100² / (127 × 0.17) = 10000 / 21.59 = 463.177.
    Type(form.Edit("DesignSpeed"), "100");
    Type(form.Edit("Friction"), "0.1");
    Type(form.Edit("MaxEpCurve"), "7");
    EXPECT_EQ(form.SuggestedRadius->text().toStdString(), "> 463.177");
}

TEST_F(RoadDialogs, TheRailwaySelectsTheParabolaAndAsksOnlyToRecalculateTheRoad)
{
    TRoad& road = Road(0);
    // The recalculation question depends on this flag; with an uncalculated road the single
    // expected message would not come, and the test would fail for the wrong reason.
    ASSERT_TRUE(road.Calculated);
    TRoadForm form;
    form.FillFormFromRoad(*Project, &road);
    Type(form.Edit("PlatosLeft"), "4");
    Type(form.Edit("EpNormLeft"), "3");
    // Only the railway button is touched. The parabola must become checked as a consequence, and
    // KorType 2 in the options read back shows that the change reaches the road's data and not
    // just the screen.
    form.Radio("rbRail")->setChecked(true);
    EXPECT_TRUE(form.Radio("rbParabola")->isChecked());
    QLabel* label = form.findChild<QLabel*>("lbPlatosCircLeft");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Πλάτος γραμμής αριστερά");
    TRoadOptions o = road.Options;
    form.FillRoadFromForm(o, &road);
    EXPECT_EQ(o.CorridorType, 1);
    EXPECT_EQ(o.KorType, 2);
    // Width, slope and corridor type have all changed, yet exactly one question is allowed.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Να ξαναυπολογιστεί ο δρόμος;");
}

TEST_F(RoadDialogs, TheCurveEditsKeepTheirValueWhenTheTextIsNoNumber)
{
    TRoadForm form;
    form.FillFormFromRoad(*Project, &Road(0));
    // R and A are typed and L is derived from A² = R · L, so 100² / 200 gives 50, shown with five
    // decimals.
    form.KlothEditType = 0;
    Type(form.Edit("Classic_R"), "200");
    Type(form.Edit("Classic_A"), "100");
    form.CalcRest();
    EXPECT_DOUBLE_EQ(form.Kloth.L1, 50);
    EXPECT_EQ(form.Edit("Classic_L")->text().toStdString(), "50.00000");
    // The text is not a number, so A1 keeps the 100 of the previous calculation, and the complaint
    // is written in the suggested radius label.
    Type(form.Edit("Classic_A"), "abc");
    form.CalcRest();
    EXPECT_DOUBLE_EQ(form.Kloth.A1, 100);
    EXPECT_EQ(form.SuggestedRadius->text().toStdString(), "Πρέπει να εισάγετε αριθμητική τιμή");
}

TEST_F(RoadDialogs, SpeedsCopiedToEveryVertexKeepTheirFraction)
{
    TRoad& road = Road(0);
    TRoadForm form;
    form.Undo = Project->OrizUndo.get();
    form.FillFormFromRoad(*Project, &road);
    // A speed with a fraction is chosen on purpose: a conversion to a whole number anywhere on the
    // way to the vertices would give 62 or 63 and be noticed.
    Type(form.Edit("DesignSpeed"), "62.5");
    form.CopySpeedsToVertices();
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_DOUBLE_EQ(road.iPI(i)->DesignSpeed, 62.5);
}

TEST_F(RoadDialogs, TemplatesOfTheCountryOrIntAreListedAndCancelRestoresTheFile)
{
    {
        // The inner block destroys the ini object before the file is read below. The foreign
        // template is written before the snapshot, so it belongs to the state that must come back.
        TMyIniFile ini(RoadTemplatesFile());
        ini.WriteString("Ξένος", "Country Specifications", "XX");
        ini.UpdateFile();
    }
    const std::string before = vialtro::testing::ReadFile(RoadTemplatesFile());
    TRoadForm form;
    // The backup has to precede the edits, since RestoreTemplates returns the file to this moment.
    ASSERT_TRUE(form.BackupTemplates());
    // Without a road the form edits the templates for new roads, which its window title shows.
    form.FillFormFromRoad(*Project, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < form.TemplateList->count(); ++i)
        listed.push_back(form.TemplateList->item(i)->text().toStdString());
    ASSERT_FALSE(listed.empty());
    // The template marked XX matches neither the country GR nor the international ones, so it
    // stays in the file but must not be listed.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Ξένος"), 0);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Type 1"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Τύπος 1"), listed.end());
    // The country's own come first.
    EXPECT_LT(std::find(listed.begin(), listed.end(), "Τύπος 1") - listed.begin(),
              std::find(listed.begin(), listed.end(), "Type 1") - listed.begin());
    EXPECT_EQ(form.windowTitle().toStdString(), "Γενικές Προδιαγραφές Νέων Δρόμων");
    // Choosing another template stores the edits first; delete one too.
    Type(form.Edit("DesignSpeed"), "77");
    form.TemplateList->setCurrentRow(1);
    form.DeleteTemplateClick();
    // Proves that the edit and the deletion did reach the file; without it the comparison after
    // the restore would also pass if nothing had ever been written.
    EXPECT_NE(vialtro::testing::ReadFile(RoadTemplatesFile()), before);
    form.RestoreTemplates();
    EXPECT_EQ(vialtro::testing::ReadFile(RoadTemplatesFile()), before);
}

TEST_F(RoadDialogs, ThePlanWindowEditsARoadInOneUndoBlockAndTheDialogLooksAsBefore)
{
    TRoad& road = Road(0);
    // The menu command works on the selected road, so the selection comes before the trigger.
    road.SelectItem();
    const int blocks = Project->OrizUndo->BlockCount();
    // The hook takes the place of the modal loop: it receives the dialog the command prepared,
    // acts as the user and returns the result. The cast to a reference throws if another dialog
    // arrives.
    Form->ExecDialog = [this](QDialog& d) {
        auto& form = dynamic_cast<TRoadForm&>(d);
        form.PageControl->setCurrentIndex(1);
        // The picture depends on the size and on a finished layout, so the size is fixed and the
        // events are pumped before comparing. The new width is typed afterwards to keep it out of
        // the picture.
        form.resize(900, 640);
        form.show();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "road_form_widths"));
        Type(form.Edit("ErismaRight"), "1.25");
        // Declines the recalculation question. The width must be stored all the same, and in a
        // single undo block.
        Answer = mrNo;
        return int(QDialog::Accepted);
    };
    Form->Command("mi_RoadProperties")->trigger();
    EXPECT_DOUBLE_EQ(road.Options.ErismaRight, 1.25);
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
}

// ---- the vertex list ----------------------------------------------------------

class VertexList : public RoadDialogs {
protected:
    void SetUp() override
    {
        RoadDialogs::SetUp();
        // The list gets its project, undo and graphics before SetRoad. These are plain pointers to
        // objects owned elsewhere.
        List = std::make_unique<TfrmKoryfesList>();
        List->Ergo = Project.get();
        List->Undo = Project->OrizUndo.get();
        List->Grx = Form->Grx();
        List->SetRoad(&Road(0));
    }
    void TearDown() override
    {
        // The list goes first, because it points into the project and the window that the base
        // fixture takes down.
        List.reset();
        RoadDialogs::TearDown();
    }
    std::unique_ptr<TfrmKoryfesList> List;
};

TEST_F(VertexList, TheCsvExportHasCommaBlankCellsCrLfAndABom)
{
    const std::string csv = List->CsvText();
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "koryfes_sample.csv";
    // With the variable set to 1 the reference file is rewritten from the present output, so the
    // comparison below then passes by itself. The temporary stream closes at the end of the
    // statement, before the file is read, and binary mode keeps the CrLf endings as they are.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::ofstream(golden, std::ios::binary) << csv;
    EXPECT_EQ(csv, vialtro::testing::ReadFile(golden));
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    // A row appended without a vertex is named by its number; a cell with a
    // comma is quoted.
    List->AppendRow();
    const std::vector<std::vector<std::string>> table = List->ExportTable();
    // The appended row lives in the list alone until a commit, so the road still has its old count
    // and the new row gets the number after it.
    EXPECT_EQ(table.back()[0], std::to_string(Road(0).PICount() + 1));
    // The label K1, "a" must come out as "K1, ""a""": wrapped in quotes for its comma, with the
    // inner quotes doubled. It is set on the vertex itself and the list is not reloaded, so the
    // export has to take the current label.
    Road(0).iPI(0)->TopLabel = "K1, \"a\"";
    EXPECT_NE(List->CsvText().find("\"K1, \"\"a\"\"\", "), std::string::npos);
}

// The last two columns hold the curve group's length and the external
// distance; in English their headers said "Transition length" and
// "Length of the curve section". And a road that starts at 1+000 lists its
// vertices from there, as its statistics and its profile count them.
TEST_F(VertexList, TheHeadersNameTheCurveLengthAndTheExternalDistanceAndStationsRunFromTheRoadsStart)
{
    const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." /
                                                       ".." / "resources" / "i18n" / "i18n.txt");
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    {
        // The destructor drops the translations when the block ends, also when the size assertion
        // leaves the test early, so the Greek header below is read without them.
        struct TGreekAgain {
            ~TGreekAgain() { FreeTranslations(); }
        } greekAgain;
        const std::vector<std::string> headers = VertexColumnHeaders();
        ASSERT_EQ(headers.size(), 17u);
        EXPECT_EQ(headers[15], "Curve length");
        EXPECT_EQ(headers[16], "External distance");
    }
    // In Greek the header stays as it was.
    EXPECT_EQ(VertexColumnHeaders()[15].rfind("Μήκος συναρμογής", 0), 0u);

    TRoadSet* set = Road(0).GetRoadSet();
    ASSERT_NE(set, nullptr);
    // Row 0 of the exported table holds the headers, so row 2 is the second vertex; column 1 is
    // the station. The text is copied before the start changes.
    const std::string first = List->ExportTable()[2][1];
    set->Options.StartKilometer = 1000;
    // Setting the same road again rebuilds the rows with the new start: the first vertex moves
    // from 0 to 1000.000 and the second by the same 1000.
    List->SetRoad(&Road(0));
    const std::vector<std::vector<std::string>> rows = List->ExportTable();
    EXPECT_EQ(rows[1][1], "1000.000");
    EXPECT_EQ(std::stod(rows[2][1]), std::stod(first) + 1000);
}

// The spreadsheet held every figure as a text cell and named its sheet
// "Πίνακας Χωματισμών", the earthworks table's name, in every language.
// Read back by openpyxl, in Greek and in English: the sheet is the vertex
// table's, in the interface's language; the headers and names are texts,
// every figure a number cell of the value the table shows, the vertices'
// coordinates those of the road.
TEST_F(VertexList, TheXlsxExportHoldsTheFiguresAsNumbersOnASheetNamedAfterTheVertexTable)
{
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const auto script = Library.Path / "cells.py";
    // The script prints the sheet count and first sheet's name, then a line for each row with tabs
    // between the cells. A prefix keeps the cell type visible: the number 12.5 prints as n12.5,
    // the text K1 as sK1, an empty cell as nothing.
    std::ofstream(script) << "import sys, openpyxl\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "print(len(wb.sheetnames), wb.sheetnames[0])\n"
                             "for row in wb.worksheets[0].iter_rows():\n"
                             "    print('\\t'.join('' if c.value is None else\n"
                             "        ('n' + repr(c.value) if isinstance(c.value, (int, float)) else 's' + c.value)\n"
                             "        for c in row))\n";
    const TTranslationFile translations = ReadTranslationFile(std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." /
                                                              ".." / ".." / "resources" / "i18n" / "i18n.txt");
    SetTranslations(translations.Entries, translations.Present);
    // Puts the language back to Greek however the test ends, including a failed assertion inside
    // the loop. The language is a global that later tests would inherit.
    struct TGreekAgain {
        ~TGreekAgain()
        {
            SetTranslationLanguages("EL", "EL");
            FreeTranslations();
        }
    } greekAgain;
    for (const auto& [language, sheetName] : {std::pair<std::string, std::string>{"EL", "Πίνακας Κορυφών Δρόμου"},
                                              {"EN", "Road Vertex Table"}}) {
        SCOPED_TRACE(language);
        SetTranslationLanguages("EL", language);
        const auto file = Library.Path / ("vertices-" + language + ".xlsx");
        ASSERT_TRUE(List->ExportXlsx(file));
        int status = 0;
        const std::string out =
            vialtro::testing::Shell(python + " '" + script.string() + "' '" + file.string() + "'", status);
        ASSERT_EQ(status, 0) << out;
        std::istringstream lines(out);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << out;
        EXPECT_EQ(line, "1 " + sheetName) << out;
        // Taken while the language of this round is active, so the headers it holds are comparable
        // with those in the file.
        const std::vector<std::vector<std::string>> table = List->ExportTable();
        // The entry and the exit clothoid's columns were named alike.
        EXPECT_EQ(std::set<std::string>(table[0].begin(), table[0].end()).size(), table[0].size())
            << ::testing::PrintToString(table[0]);
        size_t r = 0;
        int numbers = 0;
        while (std::getline(lines, line)) {
            ASSERT_LT(r, table.size()) << line;
            std::vector<std::string> cells;
            std::istringstream l(line);
            for (std::string c; std::getline(l, c, '\t');)
                cells.push_back(c);
            for (size_t c = 0; c < table[r].size(); ++c) {
                // Splitting at tabs yields no last cell when the line ends in a tab, so a row may
                // come out shorter than the table. The cells lacking at the end count as empty.
                const std::string cell = c < cells.size() ? cells[c] : std::string();
                const std::string& shown = table[r][c];
                if (shown.empty()) {
                    EXPECT_EQ(cell, "") << "row " << r + 1 << " column " << c + 1;
                } else if (r == 0 || c == 0) {
                    EXPECT_EQ(cell, "s" + shown) << "row " << r + 1 << " column " << c + 1;
                } else {
                    ASSERT_EQ(cell.substr(0, 1), "n") << "row " << r + 1 << " column " << c + 1 << ": " << cell;
                    ++numbers;
                    const double value = std::strtod(cell.c_str() + 1, nullptr);
                    // The cell must equal the figure as the table shows it, already rounded. The
                    // road's coordinates are compared more loosely below, within 0.0005, which is
                    // half of the last millimetre shown.
                    EXPECT_NEAR(value, std::strtod(shown.c_str(), nullptr), 1e-9) << "row " << r + 1 << " column " << c + 1;
                    // The vertex's own coordinates, to the table's mm.
                    const TRoadPI* pi =
                        r <= static_cast<size_t>(Road(0).PICount()) ? Road(0).iPI(int32_t(r - 1)) : nullptr;
                    if (pi && (c == 2 || c == 3)) {
                        EXPECT_NEAR(value, c == 2 ? pi->X : pi->Y, 0.0005) << "row " << r + 1;
                    }
                }
            }
            ++r;
        }
        // Catches a file with too few rows; one with too many fails at the assertion at the top of
        // the loop.
        EXPECT_EQ(r, table.size());
        // Guards against a table that is nearly blank, where the cell checks would pass with
        // hardly a figure compared.
        EXPECT_GT(numbers, 4 * Road(0).PICount()) << out;
    }
}

TEST_F(VertexList, AnAngleOf180IsRefusedAndMinus180Accepted)
{
    ASSERT_GE(List->Rows().size(), 3u);
    const double before = List->Rows()[2]->Values[5];
    // Column 5 is the angle and column 4 the distance. 180° and -180° are the same direction, so
    // the half-open interval leaves one way to write it. A refused entry must leave the old value
    // in place.
    EXPECT_FALSE(List->SetCellText(2, 5, "180"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Η γωνία πρέπει να είναι στο διάστημα [-180°, 180°)");
    EXPECT_DOUBLE_EQ(List->Rows()[2]->Values[5], before);
    EXPECT_TRUE(List->SetCellText(2, 5, "-180"));
    EXPECT_FALSE(List->SetCellText(2, 4, "0"));
    EXPECT_FALSE(List->SetCellText(2, 4, "12a"));
    EXPECT_EQ(Messages.back(), "Πρέπει να εισάγετε αριθμητική τιμή");
}

TEST_F(VertexList, DistanceAndAngleInTheThirdRowPlaceTheVertexTurnedLeft)
{
    const auto& rows = List->Rows();
    // The angle is a deflection at the previous vertex, so the row needs two vertices before it.
    // The distance is set first and must survive the angle edit, which the checks on columns 4 and
    // 5 confirm.
    ASSERT_TRUE(List->SetCellText(2, 4, "100"));
    ASSERT_TRUE(List->SetCellText(2, 5, "90"));
    const double x0 = rows[0]->Values[2], y0 = rows[0]->Values[3], x1 = rows[1]->Values[2], y1 = rows[1]->Values[3];
    // The direction is that of the first leg turned 90° to the left. With vertices at (0, 0) and
    // (10, 0) the third would land at (10, 100).
    const double b = std::atan2(y1 - y0, x1 - x0) + std::numbers::pi / 2;
    EXPECT_NEAR(rows[2]->Values[2], x1 + 100 * std::cos(b), 1e-9);
    EXPECT_NEAR(rows[2]->Values[3], y1 + 100 * std::sin(b), 1e-9);
    EXPECT_NEAR(rows[2]->Values[4], 100, 1e-9);
    EXPECT_NEAR(rows[2]->Values[5], 90, 1e-9);
    // The next row's angle follows the moved vertex.
    EXPECT_NEAR(rows[3]->Values[5],
                Deflection(x1, y1, rows[2]->Values[2], rows[2]->Values[3], rows[3]->Values[2], rows[3]->Values[3]),
                1e-12);
}

TEST_F(VertexList, ACommitOfFewerThanTwoVerticesIsRefusedAndTheRoadStays)
{
    const int count = Road(0).PICount();
    // Deleting affects the rows of the list; the road keeps its vertices until a commit, and the
    // refused commit must leave both the road object and its count alone.
    while (List->Rows().size() > 1)
        List->DeleteRow(0);
    EXPECT_FALSE(List->SaveToErgo());
    EXPECT_EQ(Messages.back(), "Ο δρόμος πρέπει να έχει τουλάχιστον δύο κορυφές.");
    ASSERT_EQ(Horiz().RoadList.front().get(), &Road(0));
    EXPECT_EQ(Road(0).PICount(), count);
}

TEST_F(VertexList, ADeletedAndAnAppendedRowCommitInTableOrderAndASecondCommitChangesNothing)
{
    TRoad& road = Road(0);
    const int count = road.PICount();
    // One row goes and one comes, so the count after the commit equals the old one and proves
    // little. This pointer shows that the deleted vertex really left its place, and the end
    // coordinates show that the new one came last.
    TRoadPI* second = road.iPI(1);
    const double lastX = road.iPI(count - 1)->X, lastY = road.iPI(count - 1)->Y;
    List->DeleteRow(1);
    List->AppendRow();
    const int row = static_cast<int>(List->Rows().size()) - 1;
    // std::to_string writes six decimals, hence the 1e-6 tolerance when the coordinates are read
    // back.
    ASSERT_TRUE(List->SetCellText(row, 2, std::to_string(lastX + 50)));
    ASSERT_TRUE(List->SetCellText(row, 3, std::to_string(lastY + 20)));
    // The new end vertex commits with its coordinates alone: its station
    // and curve values are the calculation's, and an end has no curve.
    for (int c : {1, 13, 14, 15, 16})
        EXPECT_FALSE(List->SetCellText(row, c, "1")) << c;
    ASSERT_TRUE(List->Check());
    const int blocks = Project->OrizUndo->BlockCount();
    ASSERT_TRUE(List->SaveToErgo());
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    ASSERT_EQ(road.PICount(), count);
    EXPECT_NE(road.iPI(1), second);
    EXPECT_NEAR(road.iPI(count - 1)->X, lastX + 50, 1e-6);
    EXPECT_EQ(road.iPI(count - 1)->KorType, KorClassic);
    // With nothing changed since, a second commit succeeds but adds no undo block; otherwise the
    // user would have an undo step without effect.
    EXPECT_TRUE(List->SaveToErgo());
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
}

TEST_F(VertexList, TheWindowOpensTheListFromItsRoadMenu)
{
    Road(0).SelectItem();
    bool shown = false;
    Form->ExecDialog = [&](QDialog& d) {
        auto& list = dynamic_cast<TfrmKoryfesList&>(d);
        shown = true;
        // The list must already hold the selected road and a grid row for each vertex when the
        // dialog is about to open.
        EXPECT_EQ(list.Road(), &Road(0));
        EXPECT_EQ(list.Grid->rowCount(), Road(0).PICount());
        return int(QDialog::Rejected);
    };
    QAction* a = Form->Command("mi_RoadKorifes");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_TRUE(shown);
}

// Alignment > Road Vertex Table on a road without vertices (one the plan
// made and the user left at once): it opened nothing and said nothing. It
// says that the road has no vertices.
TEST_F(VertexList, TheListOfARoadWithoutVerticesSaysSoInsteadOfOpeningNothing)
{
    TRoad* empty = Horiz().NewRoad(true);
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->PICount(), 0);
    // Without clearing, a sample road still selected could be the one the command picks, and its
    // list would open.
    Form->Grx()->ClearSelected();
    empty->SelectItem();
    bool shown = false;
    Form->ExecDialog = [&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    };
    // Drops anything reported during the preparation, so the count below belongs to this command.
    Messages.clear();
    Form->Command("mi_RoadKorifes")->trigger();
    EXPECT_FALSE(shown);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει κορυφές.", {empty->Name()}));
}

}  // namespace

namespace {

// ---- the statistics -----------------------------------------------------------

class OrizStats : public vialtro::testing::TOrizSampleTest {};

std::string Value(const std::vector<std::pair<std::string, std::string>>& Rows, const std::string& Name)
{
    for (const auto& [n, v] : Rows)
        if (n == Name)
            return v;
    // A missing name gives a visible mark instead of an empty text, so a row that is gone fails
    // the comparison and can be told from a row with an empty value.
    return "?";
}

TEST_F(OrizStats, TheStatisticsCountTheSampleAndCollapseMoreThan32Layers)
{
    // Afterwards this pointer is just tested against null, to prove that the dialog came. The rows
    // are stored in the test's own vectors while the dialog is at hand.
    TOrizStatsForm* shown = nullptr;
    std::vector<std::pair<std::string, std::string>> roads, road, terrain, cadastre;
    Form->ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TOrizStatsForm&>(d);
        shown = &form;
        form.FillLeftTree();
        QTreeWidget& tree = *form.LeftTree;
        EXPECT_EQ(tree.topLevelItemCount(), 4);
        EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
        roads = form.RowsOf(tree.topLevelItem(2));
        road = form.RowsOf(tree.topLevelItem(2)->child(0));
        terrain = form.RowsOf(tree.topLevelItem(1)->child(0));
        cadastre = form.RowsOf(tree.topLevelItem(3));
        return int(QDialog::Rejected);
    };
    Form->Command("mi_OrizStats")->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Value(roads, "Δρόμοι"), std::to_string(Horiz().Count()));
    TRoad& first = *Horiz().RoadList.front();
    EXPECT_EQ(Value(road, "Κορυφές"), std::to_string(first.PICount()));
    // The length shown is the station of the last vertex, with two decimals.
    EXPECT_EQ(Value(road, "Μήκος"), FixedText(first.iPI(first.PICount() - 1)->KKiloPos, 2));
    EXPECT_NE(Value(terrain, "Τρίγωνα"), "?");
    EXPECT_EQ(Value(cadastre, "Κτήματα"), "0 (0 σημεία)");
    // 33 layers: the drawing's node starts collapsed.
    TDrawing& drawing = *Horiz().Drawing();
    // The layer's name is built from the current count, which grows with each one added, so the
    // new names differ from each other.
    while (drawing.Count() < 33)
        drawing.NewLayer("L" + std::to_string(drawing.Count()));
    // A new form is filled after the layers exist, because the expanded state is checked as the
    // filling leaves it.
    TOrizStatsForm form;
    form.Ergo = Project.get();
    form.FillLeftTree();
    EXPECT_FALSE(form.LeftTree->topLevelItem(0)->isExpanded());
}

TEST_F(OrizStats, AGridTerrainShowsItsNodeCountsAsColumnsTimesRows)
{
    auto& set = dynamic_cast<TTerrainSet&>(*Project->TerrainSet);
    TTerrain& grid = *set.NewTerrain();
    // Mode 1 and the DEM2 figures are enough for the statistics; no heights are loaded.
    grid.TerrainMode = 1;
    grid.DEM2.XCount = 1000;
    grid.DEM2.YCount = 800;
    grid.DEM2.XDistance = 5;
    grid.DEM2.YDistance = -5;
    TOrizStatsForm form;
    form.Ergo = Project.get();
    form.FillLeftTree();
    QTreeWidgetItem* terrains = form.LeftTree->topLevelItem(1);
    // The terrain just created is the last child of the terrains node, after those of the sample.
    const auto rows = form.RowsOf(terrains->child(terrains->childCount() - 1));
    // The counts are shown as columns times rows, not multiplied out to 800000, and the spacing of
    // 5 appears with two decimals and its unit.
    EXPECT_EQ(Value(rows, "Σημεία"), "1000 * 800");
    EXPECT_EQ(Value(rows, "Πυκνότητα X"), "5.00m");
}

}  // namespace

// The plan's pop-up entries on terrain points and lines, each given as the
// user gives it in the main window: the elements picked with the mouse (a
// selection box, a click), a right click and the entry. Each is one step of
// its name where it changes what Save writes, and none (with a word) where
// it does not; Undo gives back every block Save writes; and the plan's
// selection works after the Undo as before the entry.
#include "app/tests/ground_points_import.h"
#include "app/tests/plan_popup_entry.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/started_program_fixture.h"

#include "app/main_form.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

struct PlanTerrainEntries : ::testing::TestWithParam<const char*> {
    static TStartedProgram::TOptions InLanguage(const std::string& Language)
    {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = Language;
        return options;
    }
    TStartedProgram Program{InLanguage(GetParam())};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;
    TTerrain* Ground = nullptr;

    TProject& Project() { return *Form->Project; }
    TTerrainSet& Terrains() { return dynamic_cast<TTerrainSet&>(*Project().TerrainSet); }
    TGrx& View() { return *Plan->Grx(); }
    QWidget* Control() { return Plan->PolyraControl; }
    void Pump()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPoint At(double X, double Y)
    {
        double px = 0, py = 0;
        View().WorldToPixel(X, Y, px, py);
        return {int(std::lround(px)), int(std::lround(py))};
    }
    void Click(double X, double Y, Qt::KeyboardModifiers Modifiers = {})
    {
        const QPoint p = At(X, Y);
        QTest::mouseMove(Control(), p);
        QTest::mouseClick(Control(), Qt::LeftButton, Modifiers, p);
        Pump();
    }
    // A selection box from one empty place of the plan to another: a click
    // on each corner.
    void Box(double X1, double Y1, double X2, double Y2)
    {
        Click(X1, Y1);
        ASSERT_EQ(Plan->MouseFunc(), 105) << "the first corner of the box";
        Click(X2, Y2);
        ASSERT_EQ(Plan->MouseFunc(), 0);
    }
    void Escape()
    {
        QTest::keyClick(Control(), Qt::Key_Escape);
        Pump();
    }
    // A right click at a world point opens the pop-up menu there, as the user
    // sees it, and its entry Id, which it must offer, is chosen.
    void ChooseInPopupAt(double X, double Y, int Id)
    {
        const bool offered = ChoosePlanPopupEntry(*Plan, At(X, Y), Id);
        Pump();
        ASSERT_TRUE(offered) << "the pop-up menu offers entry " << Id;
    }
    std::map<std::string, std::string> Blocks() { return SavedData(Project(), Program.Root / "blocks.qzw"); }
    static std::vector<std::string> Differing(const std::map<std::string, std::string>& A,
                                              const std::map<std::string, std::string>& B)
    {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : A)
            if (const auto it = B.find(name); it == B.end() || it->second != bytes)
                names.push_back(name);
        for (const auto& [name, bytes] : B)
            if (!A.count(name))
                names.push_back(name);
        return names;
    }
    std::vector<std::string> Steps() { return Project().OrizUndo->UndoCaptions(); }

    // The points of a 5 x 5 grid 10 m apart on one grade imported into a new
    // project, and three breaklines drawn from its points with the pop-up
    // menu: two meeting at a point of the middle row, one along the top row.
    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Plan = NewProjectPlan(Form);
        ASSERT_NE(Plan, nullptr);
        const std::filesystem::path file = Program.Root / "grid.csv";
        {
            std::ofstream out(file, std::ios::binary);
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 5; ++i)
                    out << 1000 + 10 * i << "," << 2000 + 10 * j << "," << 100 + i + 2 * j << ",P" << j * 5 + i
                        << "\n";
        }
        ImportGroundPoints(*Plan, file);
        Ground = Terrains().CurrentTerrain;
        ASSERT_NE(Ground, nullptr);
        ASSERT_EQ(Ground->PointCount(), 25);
        View().SetExtents(970, 1070, 1970, 2070);
        Control()->repaint();
        Pump();
        const auto breakline = [&](double Y, double X1, double X2) {
            Box(X1 - 5, Y - 5, X2 + 5, Y + 5);
            ChooseInPopupAt(X1, Y, 815);
            Escape();
        };
        breakline(2020, 1000, 1020);
        breakline(2020, 1020, 1040);
        breakline(2040, 1000, 1040);
        ASSERT_EQ(Ground->POBCount(), 3);
        Program.Messages.clear();
    }
};

// One entry of the table: what the user picks, where the pop-up is opened
// and the entry; its step's caption, or none when it changes nothing (with
// the word it says).
struct TEntryRow {
    const char* Name;
    std::function<void(PlanTerrainEntries&)> Pick;
    double X, Y;
    int Id;
    const char* Caption;  // nullptr: no step
    std::function<std::string(PlanTerrainEntries&)> Word;
};

std::string NothingChanged(const char* Caption)
{
    return TranslateTextFmt("%s: δεν άλλαξε τίποτα.", {TranslateText(Caption)});
}

const std::vector<TEntryRow>& EntryRows()
{
    using T = PlanTerrainEntries;
    // The bottom row's first three points, in a box; a line clicked between
    // two of its points; the second with Ctrl.
    const auto threePoints = [](T& t) { t.Box(995, 1995, 1025, 2005); };
    const auto topLine = [](T& t) { t.Click(1015, 2040); };
    // The top line's second vertex picked.
    const auto topVertex = [](T& t) {
        t.Click(1010, 2040);
        const auto* line = dynamic_cast<const TTerrainElementItem*>(t.View().CurrentItem());
        ASSERT_TRUE(line && line->Kind == TTerrainElementKind::teLine) << "the line is picked";
        ASSERT_EQ(t.View().CurrentData.Item, 1) << "at its second vertex";
    };
    const auto twoLines = [](T& t) {
        t.Click(1005, 2020);
        t.Click(1035, 2020, Qt::ControlModifier);
    };
    static const std::vector<TEntryRow> rows{
        {"Create breakline", threePoints, 1000, 2000, 815, "Δημιουργία ΓΑΚ", nullptr},
        {"Join lines", twoLines, 1005, 2020, 710, "Ένωση γραμμών", nullptr},
        {"Remove vertex", topVertex, 1010, 2040, 750, "Απαλοιφή σημείου", nullptr},
        {"Delete vertex", topVertex, 1010, 2040, 760, "Διαγραφή σημείου", nullptr},
        {"Split at the point", topVertex, 1010, 2040, 720, "Σπάσιμο στο σημείο", nullptr},
        {"Split lines", topLine, 1015, 2040, 700, "Σπάσιμο γραμμών", nullptr},
        {"Convert to a drawing line", topLine, 1015, 2040, 790, "Μετατροπή σε γραμμή σχεδίου", nullptr},
        {"Send backward", topLine, 1015, 2040, 280, "Μεταφορά πίσω", nullptr},
        {"Bring forward", twoLines, 1005, 2020, 281, "Μεταφορά μπροστά", nullptr},
        {"Fit elevations of points on the grade", threePoints, 1000, 2000, 810, nullptr,
         [](T&) { return NothingChanged("Προσαρμογή υψομέτρων"); }},
        {"Copy terrain elements into their own terrain", threePoints, 1000, 2000, 850, nullptr,
         [](T& t) {
             return TranslateTextFmt("Τα στοιχεία ανήκουν ήδη στο έδαφος %s. Ορίστε ως τρέχον το έδαφος στο οποίο "
                                     "θα αντιγραφούν.",
                                     {t.Ground->Name});
         }},
        {"Delete", topLine, 1015, 2040, 400, "Διαγραφή αντικειμένου ", nullptr},
    };
    return rows;
}

TEST_P(PlanTerrainEntries, EachEntryIsOneStepOfItsNameOrNoneAndSelectionWorksAfterItsUndo)
{
    for (const TEntryRow& row : EntryRows()) {
        SCOPED_TRACE(row.Name);
        const std::map<std::string, std::string> before = Blocks();
        const std::vector<std::string> steps = Steps();
        const bool modified = Form->ProjectModified();
        Program.Messages.clear();
        Escape();
        row.Pick(*this);
        ASSERT_GT(View().SelectedCount(), 0) << "the pick selects";
        // Delete is named after the one object it deletes.
        TFloatData none;
        const std::string caption =
            !row.Caption ? std::string()
            : row.Id == 400 ? TranslateText("Διαγραφή αντικειμένου ") + "\"" +
                                  View().SelectedItems.front()->ObjectName(false, none) + "\""
                            : TranslateText(row.Caption);
        ChooseInPopupAt(row.X, row.Y, row.Id);
        const std::map<std::string, std::string> after = Blocks();
        if (row.Caption) {
            EXPECT_EQ(Program.Messages, std::vector<std::string>{});
            ASSERT_EQ(Steps().size(), steps.size() + 1) << "one step";
            EXPECT_EQ(Steps().front(), caption);
            EXPECT_FALSE(Differing(before, after).empty()) << "the entry changes the file";
            Form->Action("mi_Undo")->trigger();
            Pump();
            EXPECT_EQ(Steps(), steps);
            EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{}) << "Undo gives every block back";
        } else {
            EXPECT_EQ(Program.Messages, std::vector<std::string>{row.Word(*this)});
            if (std::string(GetParam()) == "EN") {
                for (const std::string& m : Program.Messages)
                    EXPECT_EQ(m.find_first_of("\xCE\xCF"), std::string::npos) << "English: " << m;
            }
            EXPECT_EQ(Steps(), steps) << "no step";
            EXPECT_EQ(Differing(before, after), std::vector<std::string>{});
            EXPECT_EQ(Form->ProjectModified(), modified);
        }
        // The selection after it: the same points in a box, a line clicked.
        Escape();
        ASSERT_EQ(View().SelectedCount(), 0);
        Box(995, 1995, 1025, 2005);
        EXPECT_EQ(View().SelectedCount(), 3) << "a box selects the three points";
        Escape();
        Click(1015, 2040);
        ASSERT_EQ(View().SelectedCount(), 1) << "a click selects the top line";
        const auto* line = dynamic_cast<const TTerrainElementItem*>(View().SelectedItems.front());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Kind, TTerrainElementKind::teLine);
        Escape();
    }
}

// The copy into another terrain, made current once the points are
// selected: one step, and Undo takes the copied points away.
TEST_P(PlanTerrainEntries, ACopyIntoAnotherTerrainIsOneStepThatUndoTakesBack)
{
    TTerrain* other = Terrains().NewTerrain();
    ASSERT_NE(other, nullptr);
    Escape();
    Box(995, 1995, 1025, 2005);
    ASSERT_EQ(View().SelectedCount(), 3);
    Terrains().CurrentTerrain = other;
    const std::map<std::string, std::string> before = Blocks();
    const std::vector<std::string> steps = Steps();
    Program.Answers = {mrOk};
    ChooseInPopupAt(1000, 2000, 850);
    ASSERT_EQ(Program.Messages.size(), 1u) << "the question";
    EXPECT_EQ(other->PointCount(), 3);
    EXPECT_EQ(Ground->PointCount(), 25);
    ASSERT_EQ(Steps().size(), steps.size() + 1);
    EXPECT_EQ(Steps().front(), TranslateText("Αντιγραφή στοιχείων εδάφους"));
    Form->Action("mi_Undo")->trigger();
    Pump();
    EXPECT_EQ(other->PointCount(), 0);
    EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{});
    Terrains().CurrentTerrain = Ground;
    Escape();
    Box(995, 1995, 1025, 2005);
    EXPECT_EQ(View().SelectedCount(), 3);
}

// File > Import > Ground Points finished without a word: Messages say
// how many points came in and how many lines were skipped, in the
// interface's language (three points and two unreadable lines, by hand).
TEST_P(PlanTerrainEntries, GroundPointsImportSaysInMessagesWhatCameInAndWhatWasSkipped)
{
    const std::filesystem::path file = Program.Root / "more.csv";
    std::ofstream(file, std::ios::binary) << "1100,2100,120,Q1\nnorth,east,up,Q2\n1110,2100,121,Q3\n"
                                             "x,2110,122,Q4\n1120,2100,122,Q5\n";
    ImportGroundPoints(*Plan, file);
    EXPECT_EQ(Ground->PointCount(), 28);
    const std::string expected = GetParam() == std::string("EN")
                                     ? "Ground points from more.csv: 3 points imported, 2 lines skipped."
                                     : "Σημεία εδάφους από το more.csv: εισήχθησαν 3 σημεία, παραλείφθηκαν 2 γραμμές.";
    const std::string messages = Plan->MessagesText();
    EXPECT_NE(messages.find(expected), std::string::npos) << messages;
    // Cut at the panel's edge, the line reads whole under the pointer.
    ASSERT_NE(Plan->OutputControl, nullptr);
    const int lines = Plan->OutputControl->topLevelItemCount();
    ASSERT_GT(lines, 0);
    EXPECT_EQ(Plan->OutputControl->topLevelItem(lines - 1)->toolTip(0).toStdString(), expected);
}

INSTANTIATE_TEST_SUITE_P(Interface, PlanTerrainEntries, ::testing::Values("EL", "EN"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

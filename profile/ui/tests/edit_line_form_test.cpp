// The line editor of the profile: the two column layouts, what a typed cell
// recomputes and refuses, rows inserted and deleted in the ground lines and
// the grade line, the vertical shift, the tools blocked while a cell is
// edited, every write undone through the profile's history; its picture.
#include "profile/ui/edit_line_form.h"
#include "core/tests/test_folders.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/ui/lse_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Stations 0, 20, 40 (chainages 1000, 1020, 1040 with the start
// kilometre); ground lines "Έδαφος" (100, 102, 101) and a second one
// (200, 210, 220); a grade line of PIs at 0, 50, 100.
struct TProfile {
    TProject Project;
    TLse Lse{&Project};
    TRoadSet* Set = nullptr;
    TMhkoLine *A = nullptr, *B = nullptr;
    TPolyLine* P = nullptr;
    explicit TProfile(std::vector<double> Stations = {0, 20, 40}, std::vector<std::string> Names = {"1", "2", "3"})
    {
        Set = Project.Manager->AddRoadSet(-1);
        Lse.SetRoadSetId(Set->Id);
        Set->Options.StartKilometer = 1000;
        for (size_t i = 0; i < Stations.size(); ++i) {
            TSection* s = Lse.NewSection(-1);
            s->x = Stations[i];
            s->SetName(Names[i]);
        }
        A = Lse.NewMLine();
        B = Lse.NewMLine();
        for (size_t i = 0; i < Stations.size(); ++i) {
            A->Addpoint(-1, 100 + (i == 1 ? 2 : i == 2 ? 1 : 0), true);
            B->Addpoint(-1, 200 + 10.0 * static_cast<double>(i), true);
        }
        P = Lse.NewPLine();
        for (double x : {0.0, 50.0, 100.0})
            P->Addpoint(-1, x, 100 + x / 10)->SetRadius(0);
        P->CalcAllPIs();
    }
};

struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Old;
    TMessages()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 0;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

// The dialog on one line of the profile, filled as when it is shown.
struct TEditor {
    TL_EditLineForm Form;
    TLseGrid* G = nullptr;
    TEditor(TProfile& p, TGrxItem* Line)
    {
        Form.InitForm(&p.Lse, nullptr);
        G = Form.dg;
        Form.FillLineCombo();
        for (size_t i = 0; i < Form.ComboLines.size(); ++i)
            if (Form.ComboLines[i] == Line)
                Form.ComboBox1Change(static_cast<int>(i));
    }
    // Types Text into a cell and moves to the next row; whether the cursor
    // left the cell.
    bool Type(int32_t Col, int32_t Row, const std::string& Text)
    {
        G->DefCell(Col, Row);
        G->mSelectCell(Col, Row);
        G->SetCells(Col, Row, Text);
        const int32_t to = Row + 1 < G->RowCount() ? Row + 1 : Row - 1;
        G->setCurrentCell(to - 1, Col - 1);
        return G->pRow == to;
    }
    std::string Cell(int32_t Col, int32_t Row) const { return G->Cells(Col, Row); }
};

}  // namespace

TEST(LineEditor, ColumnsOfTheTwoLayoutsWithThreeDecimalsAndTheStartKilometre)
{
    TProfile p;
    TEditor ground(p, p.A);
    const std::vector<std::string> groundCaptions{TranslateText("Διατομή#HOR#"), TranslateText("Χ.Θ."), "H",
                                                  TranslateText("Δx"), TranslateText("Κλίση")};
    for (int32_t c = 1; c <= 5; ++c)
        EXPECT_EQ(ground.Cell(c, 0), groundCaptions[static_cast<size_t>(c - 1)]);
    ASSERT_EQ(ground.G->RowCount(), 4);
    EXPECT_EQ(ground.Cell(1, 2), "2");
    EXPECT_EQ(ground.Cell(2, 2), "1020.000");
    EXPECT_EQ(ground.Cell(3, 2), "102.000");
    EXPECT_EQ(ground.Cell(4, 2), "20.000");
    EXPECT_EQ(ground.Cell(5, 2), "10.000");
    EXPECT_EQ(ground.Cell(5, 3), "-5.000");

    TEditor grade(p, p.P);
    const std::vector<std::string> gradeCaptions{TranslateText("Χ.Θ."), "H", TranslateText("Δx"),
                                                 TranslateText("Κλίση"), TranslateText("Ακτίνα")};
    for (int32_t c = 1; c <= 5; ++c)
        EXPECT_EQ(grade.Cell(c, 0), gradeCaptions[static_cast<size_t>(c - 1)]);
    EXPECT_EQ(grade.Cell(1, 3), "1100.000");
    EXPECT_EQ(grade.Cell(2, 3), "110.000");
    EXPECT_EQ(grade.Cell(4, 3), "10.000");
    EXPECT_EQ(grade.Cell(5, 3), "0.000");
}

// What a typed cell recomputes in its row, and what reaches the line.
TEST(LineEditor, TypedCellsRecomputeTheirRowAndReachTheLine)
{
    struct Case {
        int32_t col;
        const char* text;
        const char *station, *height, *dx, *slope;
        double modelX, modelY;
    };
    // Row 2 of the ground line: station 1020, elevation 102 after 1000, 100.
    for (const Case& c : {
             Case{5, "-5", "1020.000", "99.000", "20.000", "-5.000", 20, 99},
             Case{3, "110", "1020.000", "110.000", "20.000", "50.000", 20, 110},
             Case{2, "1010", "1010.000", "102.000", "10.000", "20.000", 10, 102},
             Case{4, "5", "1005.000", "102.000", "5.000", "40.000", 5, 102},
             Case{4, "0", "1000.000", "102.000", "0.000", "1000000000000.000", 0, 102},
         }) {
        TProfile p({0, 20, 40});
        TEditor e(p, p.A);
        e.G->RangeCheck = false;
        ASSERT_TRUE(e.Type(c.col, 2, c.text)) << c.text;
        EXPECT_EQ(e.Cell(2, 2), c.station) << c.col;
        EXPECT_EQ(e.Cell(3, 2), c.height) << c.col;
        EXPECT_EQ(e.Cell(4, 2), c.dx) << c.col;
        EXPECT_EQ(e.Cell(5, 2), c.slope) << c.col;
        EXPECT_EQ(p.Lse.Sections[1]->x, c.modelX) << c.col;
        EXPECT_EQ(p.A->Points[1]->y, c.modelY) << c.col;
        EXPECT_EQ(p.B->Points[1]->y, 210) << "the other line keeps its elevation";
    }
}

TEST(LineEditor, AnElevationTypedWithDxZeroGivesTheHugeSlope)
{
    TProfile p({0, 20, 20});
    TEditor e(p, p.A);
    ASSERT_TRUE(e.Type(3, 3, "105"));
    EXPECT_EQ(e.Cell(5, 3), "1000000000000.000");
}

TEST(LineEditor, StationsOutOfOrderAndLoneSignsAreRefused)
{
    struct Case {
        int32_t row;
        const char* text;
        bool moveNext, rangeCheck, accepted;
    };
    for (const Case& c : {
             Case{2, "1000", false, true, false},  // equal to the row before
             Case{2, "1040", false, true, false},  // not below the next row
             Case{2, "1040", true, true, true},    // moving the next rows: only the lower bound
             Case{2, "990", true, true, false},
             Case{2, "990", false, false, true},  // no range check
             Case{1, "1030", false, true, true},  // the first row is not compared
             Case{2, "-", false, true, false},
             Case{2, "", false, true, false},
             Case{2, "abc", false, true, false},
         }) {
        TProfile p;
        TEditor e(p, p.A);
        e.G->MoveAllNext = c.moveNext;
        e.G->RangeCheck = c.rangeCheck;
        EXPECT_EQ(e.Type(2, c.row, c.text), c.accepted) << c.text;
        EXPECT_EQ(p.Lse.Sections[c.row - 1]->x == 20.0 * (c.row - 1), !c.accepted) << c.text;
    }
}

TEST(LineEditor, AnEmptyElevationBecomesZero)
{
    TProfile p;
    TEditor e(p, p.A);
    ASSERT_TRUE(e.Type(3, 2, ""));
    EXPECT_EQ(e.Cell(3, 2), "0.000");
    EXPECT_EQ(p.A->Points[1]->y, 0);
}

TEST(LineEditor, MovingTheFollowingRowsShiftsThemAllInTheLine)
{
    TProfile p;
    TEditor e(p, p.A);
    e.Form.chbMoveNext->setChecked(true);
    ASSERT_TRUE(e.Type(2, 2, "1025"));
    EXPECT_EQ(e.Cell(2, 3), "1045.000");
    e.G->setCurrentCell(0, 1);
    EXPECT_EQ(p.Lse.Sections[1]->x, 25);
    EXPECT_EQ(p.Lse.Sections[2]->x, 45);

    TEditor grade(p, p.P);
    grade.Form.chbMoveNext->setChecked(true);
    // Moved forwards past the next PI: no PI is held by the one not moved.
    ASSERT_TRUE(grade.Type(1, 2, "1160"));
    grade.G->setCurrentCell(0, 0);
    EXPECT_EQ(p.P->PIList[1]->x, 160);
    EXPECT_EQ(p.P->PIList[2]->x, 210);
}

TEST(LineEditor, ARowAppendedAfterADxOfZeroGoesTwentyOnWithTheNextWholeName)
{
    TProfile p({0, 10, 10}, {"12", "A", ""});
    TEditor e(p, p.A);
    ASSERT_TRUE(e.G->mInsertRow(e.G->RowCount()));
    ASSERT_EQ(e.G->RowCount(), 5);
    EXPECT_EQ(e.Cell(2, 4), "1030.000");
    EXPECT_EQ(e.Cell(1, 4), "13");
    ASSERT_EQ(p.Lse.SectionsCount(), 4);
    EXPECT_EQ(p.Lse.Sections[3]->x, 30);
    EXPECT_EQ(p.Lse.Sections[3]->Name.str(), "13");
    EXPECT_EQ(p.A->Points.Count(), 4);
    EXPECT_EQ(p.B->Points.Count(), 4);
}

TEST(LineEditor, ARowInsertedInTheCurrentGroundLineAddsAnInterpolatedPointToTheOthers)
{
    TProfile p;
    TEditor e(p, p.A);
    ASSERT_TRUE(e.G->mInsertRow(2));
    EXPECT_EQ(e.Cell(1, 2), "1'");
    EXPECT_EQ(e.Cell(2, 2), "1010.000");
    EXPECT_EQ(e.Cell(3, 2), "101.000");
    ASSERT_EQ(p.Lse.SectionsCount(), 4);
    EXPECT_EQ(p.Lse.Sections[1]->x, 10);
    EXPECT_EQ(p.Lse.Sections[1]->Name.str(), "1'");
    EXPECT_EQ(p.A->Points[1]->y, 101);
    ASSERT_EQ(p.B->Points.Count(), 4);
    EXPECT_EQ(p.B->Points[1]->y, 205);
    EXPECT_EQ(p.B->Points[2]->y, 210);
    // Before the first row: 20 before it, its elevation, the name "??".
    ASSERT_TRUE(e.G->mInsertRow(1));
    EXPECT_EQ(e.Cell(1, 1), "??");
    EXPECT_EQ(e.Cell(2, 1), "980.000");
    EXPECT_EQ(e.Cell(4, 2), "20.000");
    EXPECT_EQ(p.Lse.Sections[0]->x, -20);
    EXPECT_EQ(p.B->Points.Count(), 5);
}

TEST(LineEditor, ANonCurrentGroundLineWritesOnlyElevationAndSlope)
{
    TProfile p;
    TEditor e(p, p.B);
    ASSERT_EQ(e.G->curM, p.B);
    const std::vector<bool> writable{false, false, false, true, false, true};
    for (int32_t c = 1; c <= 5; ++c)
        EXPECT_EQ(e.G->ColRW[static_cast<size_t>(c)], writable[static_cast<size_t>(c)]) << c;
    EXPECT_FALSE(e.G->mInsertRow(2));
    e.G->mDeleteRow(2);
    EXPECT_EQ(p.Lse.SectionsCount(), 3);
    EXPECT_EQ(e.G->RowCount(), 4);
    ASSERT_TRUE(e.Type(3, 2, "250"));
    EXPECT_EQ(p.B->Points[1]->y, 250);
}

TEST(LineEditor, GradeLineRowsInsertDeleteAndTakeTheirRadius)
{
    TProfile p;
    TEditor e(p, p.P);
    ASSERT_TRUE(e.G->mInsertRow(2));
    ASSERT_EQ(p.P->PIList.Count(), 4);
    EXPECT_EQ(p.P->PIList[1]->x, 25);
    EXPECT_EQ(p.P->PIList[1]->y, 102.5);
    ASSERT_TRUE(e.Type(5, 3, "500"));
    EXPECT_EQ(p.P->PIList[2]->Radius(), 500);
    e.G->mDeleteRow(2);
    ASSERT_EQ(p.P->PIList.Count(), 3);
    EXPECT_EQ(p.P->PIList[1]->x, 50);
    EXPECT_EQ(e.G->RowCount(), 4);
}

// A deleted row leaves two curves side by side that overrun each other:
// R 4,000 at (100, 102) and (200, 100) once the PI at (150, 101) between
// them is gone, grades of +-2 %. K1 was sized first as if K2 gave way and
// then against K2's whole curve: 1,000.99 beside 4,000. By hand they share
// the side of hypot(100, 2) = 100.02 m, 50.01 m each, R 2,500.49 to the
// centimetre below, and the user is told of both.
TEST(LineEditor, ARowDeletedBetweenTwoCurvesLetsThemShareTheSideTheyOverrun)
{
    TProfile p;
    TMessages messages;
    TPolyLine* line = p.Lse.NewPLine();
    for (const auto& [x, y, r] : std::vector<std::array<double, 3>>{
             {0, 100, 0}, {100, 102, 4000}, {150, 101, 0}, {200, 100, 4000}, {300, 102, 0}})
        line->Addpoint(-1, x, y)->SetRadius(r);
    line->CalcAllPIs();
    TEditor e(p, line);
    ASSERT_EQ(e.G->curP, line);
    e.G->mDeleteRow(3);
    ASSERT_EQ(line->PIList.Count(), 4);
    EXPECT_EQ(line->PIList[2]->x, 200);
    for (const int k : {1, 2}) {
        EXPECT_NEAR(line->PIList[k]->Radius(), 2500.49, 1e-9) << k;
        EXPECT_TRUE(line->PIList[k]->OkL && line->PIList[k]->OkR) << k;
        EXPECT_EQ(e.Cell(e.G->cR, k + 1), "2500.490") << "the row of K" << k << " shows its radius";
    }
    ASSERT_EQ(messages.Shown.size(), 1u);
    for (const char* k : {"K1", "K2"})
        EXPECT_NE(messages.Shown[0].find(TranslateTextFmt("Η καμπύλη της κορυφής %s δεν χωράει ανάμεσα στις "
                                                          "γειτονικές της: η ακτίνα της μειώθηκε από %s σε %s.",
                                                          {k, "4000.00", "2500.49"})),
                  std::string::npos)
            << messages.Shown[0];
}

// Every write into the profile is a step of its history: a row deletion
// takes a station out of every ground line, and undo brings all back.
TEST(LineEditor, EveryWriteCanBeUndone)
{
    TProfile p;
    TUndo& undo = *p.Lse.GetUndo();
    TEditor e(p, p.A);
    const int32_t start = undo.ActPos();
    e.G->mDeleteRow(2);
    ASSERT_EQ(p.Lse.SectionsCount(), 2);
    ASSERT_EQ(p.B->Points.Count(), 2);
    ASSERT_TRUE(e.Type(3, 1, "90"));
    ASSERT_EQ(p.A->Points[0]->y, 90);
    EXPECT_GT(undo.ActPos(), start);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(p.A->Points[0]->y, 100);
    ASSERT_TRUE(undo.UndoAction());
    ASSERT_EQ(p.Lse.SectionsCount(), 3);
    EXPECT_EQ(p.Lse.Sections[1]->x, 20);
    ASSERT_EQ(p.B->Points.Count(), 3);
    EXPECT_EQ(p.B->Points[1]->y, 210);
    EXPECT_EQ(p.A->Points[1]->y, 102);

    // A move that changes nothing records nothing.
    TEditor again(p, p.A);
    const int32_t pos = undo.ActPos();
    again.G->setCurrentCell(1, 2);
    again.G->setCurrentCell(2, 2);
    EXPECT_EQ(undo.ActPos(), pos);

    // The grade line's PIs and a new line.
    TEditor grade(p, p.P);
    ASSERT_TRUE(grade.Type(2, 2, "120"));
    ASSERT_EQ(p.P->PIList[1]->y, 120);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(p.P->PIList[1]->y, 105);
    grade.Form.AskName = [](std::string& v, const std::string&, const std::string&) {
        v = "Νέα";
        return true;
    };
    grade.Form.BtnAddMhkoClick();
    ASSERT_EQ(p.Lse.MLines.Count(), 3);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(p.Lse.MLines.Count(), 2);
}

TEST(LineEditor, NewLinesTakeTheTypedNameAndTheCurrentGroundLinesElevations)
{
    TProfile p;
    TEditor e(p, p.B);
    std::vector<std::string> asked;
    e.Form.AskName = [&](std::string& v, const std::string& caption, const std::string& label) {
        asked.push_back(caption + "|" + label + "|" + v);
        v = "Βόρειο";
        return true;
    };
    e.Form.BtnAddMhkoClick();
    ASSERT_EQ(p.Lse.MLines.Count(), 3);
    TMhkoLine* m = p.Lse.MLines.Last();
    EXPECT_EQ(m->Props.Name, "Βόρειο");
    ASSERT_EQ(m->Points.Count(), 3);
    EXPECT_EQ(m->Points[1]->y, 102) << "from the current ground line";
    EXPECT_EQ(e.G->curM, m);
    e.Form.btnAddPolyClick();
    ASSERT_EQ(p.Lse.PLines.Count(), 2);
    EXPECT_EQ(p.Lse.PLines.Last()->KoryfesProps.Name, "Βόρειο");
    EXPECT_EQ(p.Lse.PLines.Last()->CurveProps.Name, "Βόρειο");
    e.Form.ComboBox1Change(0);
    const std::string oldName = p.A->Props.Name;
    e.Form.BtnRenameClick();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], TranslateText("Νέο έδαφος") + "|" + TranslateText("Όνομα εδάφους") + "|");
    EXPECT_EQ(asked[1], TranslateText("Νέα πολυγωνική") + "|" + TranslateText("Όνομα πολυγωνικής") + "|");
    EXPECT_EQ(asked[2], TranslateText("Αλλαγή ονόματος") + "|" + TranslateText("Όνομα εδάφους \"%s\"").replace(
                                                                      TranslateText("Όνομα εδάφους \"%s\"").find("%s"),
                                                                      2, oldName) +
                            "|" + oldName);
    EXPECT_EQ(p.A->Props.Name, "Βόρειο");
    EXPECT_EQ(e.Form.ComboBox1->currentText().toStdString(), "Βόρειο");
    // Cancelled: nothing made.
    e.Form.AskName = [](std::string&, const std::string&, const std::string&) { return false; };
    e.Form.BtnAddMhkoClick();
    EXPECT_EQ(p.Lse.MLines.Count(), 3);
}

TEST(LineEditor, TheShiftReachesTheLastPointTypedJustShortOfIt)
{
    TProfile p;
    TEditor e(p, p.A);
    std::string caption;
    std::array<std::string, 3> defaults, labels;
    e.Form.AskShift = [&](const std::string& c, const std::array<std::string, 3>& l, std::array<std::string, 3>& v) {
        caption = c;
        labels = l;
        defaults = v;
        v = {"2.5", "20", "39.995"};
        return true;
    };
    e.Form.BtnDyClick();
    EXPECT_EQ(caption, TranslateText("Μετατόπιση εδάφους"));
    EXPECT_EQ(defaults, (std::array<std::string, 3>{"1", "0", "40"}));
    // "Έως", not "Εώς" (dawn).
    EXPECT_EQ(labels[2], TranslateText("Έως Χ.Θ."));
    EXPECT_EQ(labels[2], "Έως Χ.Θ.");
    EXPECT_EQ(p.A->Points[0]->y, 100);
    EXPECT_EQ(p.A->Points[1]->y, 104.5);
    EXPECT_EQ(p.A->Points[2]->y, 103.5);
    EXPECT_EQ(e.Cell(3, 3), "103.500");
    // A field that is not a number changes nothing.
    TMessages m;
    e.Form.AskShift = [](const std::string&, const std::array<std::string, 3>&, std::array<std::string, 3>& v) {
        v = {"x", "0", "40"};
        return true;
    };
    e.Form.BtnDyClick();
    EXPECT_EQ(m.Shown.size(), 1u);
    EXPECT_EQ(p.A->Points[0]->y, 100);
}

// A ground line over part of the road, in two stretches, as the LandXML
// import leaves it: stations every 20 m from 0 to 200, ground at 60-100 and
// 140-160 (H = 10 + i at station i), none elsewhere, the points there
// holding 0 before the ground and the last height carried on. The editor
// showed those held heights as data (H 0.000 before the ground, the last
// height after it) and slopes from them (500 % from 0 to 13 at 60). On
// every route of the editor, every column, the current line and another,
// a station without ground shows no height and no slope to or from it is
// shown; elsewhere the slope is the hand one, (H - H0) / Dx; the stations
// without ground keep none, until a height is typed there.
TEST(LineEditor, StationsWithoutGroundShowNoHeightNorSlopeOnEveryRoute)
{
    struct TRoute {
        const char* Name;
        bool Current;  // the profile's current ground line, with its stations
        std::function<void(TProfile&, TEditor&)> Work;
    };
    const auto at = [](TProfile& p, double x) {
        for (int32_t i = 0; i < p.Lse.SectionsCount(); ++i)
            if (p.Lse.Sections[i]->x == x)
                return i + 1;
        return -1;
    };
    // Shift line vertically by 2 m over the whole road.
    const auto shift = [](TProfile&, TEditor& e) {
        e.Form.AskShift = [](const std::string&, const std::array<std::string, 3>&, std::array<std::string, 3>& v) {
            v = {"2", "0", "200"};
            return true;
        };
        e.Form.BtnDyClick();
    };
    const TRoute routes[] = {
        {"shown", true, [](TProfile&, TEditor&) {}},
        {"shown, another ground line", false, [](TProfile&, TEditor&) {}},
        {"a height typed where there is ground", true,
         [&](TProfile& p, TEditor& e) { ASSERT_TRUE(e.Type(3, at(p, 80), "20")); }},
        {"a height typed, shift following", true,
         [&](TProfile& p, TEditor& e) {
             e.Form.chbMoveNext->setChecked(true);
             ASSERT_TRUE(e.Type(3, at(p, 60), "15"));
         }},
        {"a station moved where there is none", true,
         [&](TProfile& p, TEditor& e) { ASSERT_TRUE(e.Type(2, at(p, 20), "1025")); }},
        {"a station moved, shift following", true,
         [&](TProfile& p, TEditor& e) {
             e.Form.chbMoveNext->setChecked(true);
             ASSERT_TRUE(e.Type(2, at(p, 20), "1025"));
         }},
        {"a Dx typed where there is none", true,
         [&](TProfile& p, TEditor& e) { ASSERT_TRUE(e.Type(4, at(p, 120), "15")); }},
        {"a row inserted between stations without ground", true,
         [&](TProfile& p, TEditor& e) { ASSERT_TRUE(e.G->mInsertRow(at(p, 20))); }},
        {"a row inserted where the ground starts", true,
         [&](TProfile& p, TEditor& e) { ASSERT_TRUE(e.G->mInsertRow(at(p, 60))); }},
        {"a row inserted first and last", true,
         [&](TProfile&, TEditor& e) {
             ASSERT_TRUE(e.G->mInsertRow(1));
             ASSERT_TRUE(e.G->mInsertRow(e.G->RowCount()));
         }},
        {"the last row before the ground deleted", true,
         [&](TProfile& p, TEditor& e) { e.G->mDeleteRow(at(p, 40)); }},
        {"the first row of the ground deleted", true,
         [&](TProfile& p, TEditor& e) { e.G->mDeleteRow(at(p, 140)); }},
        {"shifted vertically", true, shift},
        {"shifted vertically, another ground line", false, shift},
    };
    for (const TRoute& route : routes) {
        SCOPED_TRACE(route.Name);
        TProfile p({0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200},
                   {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
        for (TMhkoLine* line : {p.A, p.B}) {
            double held = 0;
            for (int32_t i = 0; i < 11; ++i) {
                const bool ground = (i >= 3 && i <= 5) || (i >= 7 && i <= 8);
                if (ground)
                    held = 10 + i + (line == p.B ? 100 : 0);
                line->Points[i]->y = held;
                line->Points[i]->Valid = ground;
            }
        }
        TMhkoLine* line = route.Current ? p.A : p.B;
        TEditor e(p, line);
        ASSERT_EQ(e.G->curM, line);
        std::map<std::string, bool> before;  // by the station's name
        for (int32_t i = 0; i < line->Points.Count(); ++i)
            before[p.Lse.Sections[i]->Name.str()] = line->Points[i]->Valid;
        route.Work(p, e);
        e.Form.FormCloseQuery();
        // The rows as written, and as the editor shows the line afresh.
        for (const bool afresh : {false, true}) {
            SCOPED_TRACE(afresh ? "afresh" : "as written");
            std::unique_ptr<TEditor> again;
            TEditor* shown = &e;
            if (afresh) {
                again = std::make_unique<TEditor>(p, line);
                shown = again.get();
            }
            ASSERT_EQ(shown->G->RowCount() - 1, line->Points.Count());
            for (int32_t r = 1; r < shown->G->RowCount(); ++r) {
                SCOPED_TRACE("row " + std::to_string(r));
                const TMhkoPoint& point = *line->Points[r - 1];
                EXPECT_EQ(shown->Cell(3, r).empty(), !point.Valid) << shown->Cell(3, r);
                const bool slope = point.Valid && r > 1 && line->Points[r - 2]->Valid;
                EXPECT_EQ(shown->Cell(5, r).empty(), !slope) << shown->Cell(5, r);
                if (point.Valid) {
                    EXPECT_NEAR(std::stod(shown->Cell(3, r)), point.y, 5e-4);
                }
                if (slope && r > 1) {
                    const double dx = p.Lse.Sections[r - 1]->x - p.Lse.Sections[r - 2]->x;
                    EXPECT_NEAR(std::stod(shown->Cell(5, r)), (point.y - line->Points[r - 2]->y) / dx * 100, 5e-4);
                }
            }
        }
        // No station gained ground it did not have, nor lost it; a station
        // inserted or moved beside one without ground has none.
        for (int32_t i = 0; i < line->Points.Count(); ++i) {
            const auto was = before.find(p.Lse.Sections[i]->Name.str());
            EXPECT_EQ(line->Points[i]->Valid, was != before.end() && was->second) << p.Lse.Sections[i]->Name.str();
        }
    }
}

// A height typed at a station without ground gives it that ground, with
// the slopes to it and from it; a slope typed where the station before has
// no ground has no height to start from, and is refused.
TEST(LineEditor, AHeightTypedWhereThereIsNoGroundGivesItGroundAndASlopeFromNoneIsRefused)
{
    TProfile p({0, 20, 40, 60}, {"1", "2", "3", "4"});
    for (int32_t i = 0; i < 4; ++i) {
        p.A->Points[i]->y = i < 2 ? 0 : 12;
        p.A->Points[i]->Valid = i >= 2;
    }
    TEditor e(p, p.A);
    EXPECT_EQ(e.Cell(3, 2), "");
    EXPECT_EQ(e.Cell(5, 3), "");
    EXPECT_FALSE(e.Type(5, 2, "5")) << "no height before it";
    e.G->SetCells(5, 2, "");
    e.G->setCurrentCell(0, 4);
    EXPECT_FALSE(p.A->Points[1]->Valid);
    ASSERT_TRUE(e.Type(3, 2, "10"));
    EXPECT_TRUE(p.A->Points[1]->Valid);
    EXPECT_EQ(p.A->Points[1]->y, 10);
    EXPECT_EQ(e.Cell(5, 2), "") << "the station before has none";
    EXPECT_EQ(e.Cell(5, 3), "10.000");
    EXPECT_FALSE(p.A->Points[0]->Valid);
    // Now a slope typed from it gives the next height.
    ASSERT_TRUE(e.Type(5, 3, "-5"));
    EXPECT_EQ(p.A->Points[2]->y, 9);
}

TEST(LineEditor, ACellInEditBlocksTheToolsAndTheClose)
{
    TProfile p;
    TMessages m;
    TEditor e(p, p.A);
    e.Form.show();
    QApplication::processEvents();
    bool asked = false;
    e.Form.AskName = [&](std::string&, const std::string&, const std::string&) { return asked = true; };
    e.G->DefCell(3, 2);
    e.G->mSelectCell(3, 2);
    e.G->edit(e.G->model()->index(1, 2));
    ASSERT_TRUE(e.G->Editing());
    e.Form.BtnAddMhkoClick();
    e.Form.btnAddPolyClick();
    e.Form.ComboBox1->setCurrentIndex(2);
    e.Form.ComboBox1Change(2);
    e.Form.Button1Click();
    EXPECT_FALSE(asked);
    ASSERT_EQ(m.Shown.size(), 4u);
    for (const std::string& s : m.Shown)
        EXPECT_EQ(s, TranslateText("Είστε σε κατάσταση διόρθωσης σημείου.#13Ολοκληρώστε τη διόρθωση και "
                                   "προσπαθήστε ξανά."));
    EXPECT_EQ(e.Form.ComboBox1->currentIndex(), e.Form.ComboIndex);
    EXPECT_EQ(e.G->curM, p.A);
    EXPECT_TRUE(e.Form.isVisible()) << "not closed";
    EXPECT_EQ(p.Lse.MLines.Count(), 2);
}

TEST(LineEditor, ClosingDropsLinesLeftEmptyUndoably)
{
    TProfile p;
    TEditor e(p, p.P);
    for (int i = 0; i < 3; ++i)
        e.G->mDeleteRow(1);
    ASSERT_EQ(p.P->PIList.Count(), 0);
    ASSERT_TRUE(e.Form.FormCloseQuery());
    EXPECT_EQ(p.Lse.PLines.Count(), 0);
    EXPECT_EQ(p.Lse.CurrentPoly(), -1);
    ASSERT_TRUE(p.Lse.GetUndo()->UndoAction());
    EXPECT_EQ(p.Lse.PLines.Count(), 1);
}

TEST(LineEditor, AGradeLineSelectedAsAWholeStartsOnTheFirstRow)
{
    TProfile p;
    TEditor e(p, p.P);
    e.G->curI = -1;
    e.Form.FillGrid();
    EXPECT_EQ(e.G->pRow, 1);
}

TEST(LineEditor, TheCommandIsRegistered)
{
    LseCommands().erase("mi_EditCurves");
    RegisterEditLineCommand();
    EXPECT_TRUE(LseCommands().count("mi_EditCurves"));
    LseCommands().erase("mi_EditCurves");
}

TEST(LineEditor, LooksAsCommitted)
{
    TProfile p;
    TEditor e(p, p.A);
    e.Form.resize(520, 300);
    e.Form.show();
    QApplication::processEvents();
    const QImage picture = e.Form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/edit_line_form.png";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/edit_line_form_actual.png");
    EXPECT_TRUE(expected == picture);
}

/*
 * Drives the grid editors for section lines and library drawings through their handlers and checks
 * grid, line and undo history together. A typed cell goes from the grid into the TCurve when the
 * cursor leaves it, and the section's SecUndo records the step. The drawing editor has the same
 * grid but hands its result to a callback as a library curve, leaving the section's lines and
 * history as they were. Point i stands in grid row i + 1. Forms are bound to a set before a line
 * is loaded.
 */
#include "document/undo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/ui/dia_grid.h"
#include "sections/ui/edit_line_form.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QComboBox>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace vialtro {
namespace {

class LineEditing : public testing::SectionWindowTest {
protected:
    // The set is made on the first call and kept, so Section(), Edit() and the test body share one
    // section.
    TSecProjectModel& Set()
    {
        if (!FSet) {
            FSet = &NewSet();
            TDiatomh* d = nullptr;
            FSet->NewDiatByKmAA("Α1", 0, DiaMode::dmIndexed, d);
        }
        return *FSet;
    }
    TDiatomh& Section() { return *Set().Diatomh; }
    // The design line of the current section with these points, in the editor.
    TCurve& Edit(TD_EditLineForm& Form, std::vector<std::pair<double, double>> Points, sKind Kind = sXY,
                 int32_t ArcAt = -1)
    {
        TCurve& line = *Section().Tex();
        line.ClearPoints();
        // Only the point at ArcAt becomes an arc, with 5 as its last argument. The default -1
        // equals no index, so all points are then plain.
        for (size_t i = 0; i < Points.size(); ++i)
            line.NewPoint(-1, static_cast<int32_t>(i) == ArcAt ? spArc : spPoint, Points[i].first, Points[i].second,
                          static_cast<int32_t>(i) == ArcAt ? 5 : 0);
        // Binding comes first, so that the kind and the line are set on a bound form. curL has to
        // be set before LineToGrid() fills the rows.
        Form.BindToSection(&Set(), nullptr, nullptr);
        Form.cbKind->setCurrentIndex(Kind);
        Form.cbKindChange();
        Form.dg->curL = &line;
        Form.dg->curI = 0;
        Form.LineToGrid();
        return line;
    }
    // A typed cell as the grid takes it when the cursor leaves it.
    static bool Type(TDiaGrid& g, int32_t Col, int32_t Row, const std::string& Text)
    {
        // pCol and pRow name the cell being left. LastGoodS must be read before SetCells()
        // overwrites the text to fall back to. The result of the move tells whether the cursor may
        // leave.
        g.pCol = Col;
        g.pRow = Row;
        g.LastGoodS = g.Cells(Col, Row);
        g.SetCells(Col, Row, Text);
        return g.mSelectCell(1, Row);
    }
    std::vector<std::string> Captions() { return Section().SecUndo->UndoCaptions(); }
    TSecProjectModel* FSet = nullptr;
};

TEST_F(LineEditing, AppendedRowFollowsTheLastSegmentInBlueUntilItsHeightIsTyped)
{
    TD_EditLineForm form;
    TCurve& line = Edit(form, {{0, 100}, {5, 101}});
    TDiaGrid& g = *form.dg;
    // Row 3 is just past the two points, so the new point repeats the last segment: X 5 + 5 = 10
    // and height 101 + 1 = 102.
    ASSERT_TRUE(g.mInsertRow(3));
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cX, 3), 10);
    EXPECT_NEAR(g.GetCellR(g.cY, 3), 102, 1e-6);
    EXPECT_EQ(g.InterpolationRow(), 3);
    EXPECT_EQ(g.CellColor(1, 3), 0xFF0000u);
    EXPECT_EQ(g.CellColor(1, 2), 0u);
    ASSERT_EQ(line.Count(), 3);

    // The segment rises 1 over 5, so X 12 gives 100 + 12 / 5 = 102.4. The height is still
    // interpolated, so the row stays marked.
    ASSERT_TRUE(Type(g, g.cX, 3, "12"));
    EXPECT_NEAR(g.GetCellR(g.cY, 3), 102.4, 1e-6);
    EXPECT_EQ(g.InterpolationRow(), 3);
    EXPECT_DOUBLE_EQ(line.GetX(2), 12);
    EXPECT_NEAR(line.GetY(2), 102.4, 1e-6);

    ASSERT_TRUE(Type(g, g.cY, 3, "103"));
    EXPECT_EQ(g.InterpolationRow(), -1);
    EXPECT_EQ(g.CellColor(1, 3), 0u);
    EXPECT_DOUBLE_EQ(line.GetY(2), 103);
}

TEST_F(LineEditing, InsertionBetweenPlainPointsTakesTheMidpointAndBeforeAnArcTheUndefinedValue)
{
    TD_EditLineForm form;
    TCurve& line = Edit(form, {{0, 100}, {4, 102}, {8, 102}}, sXY, 2);
    TDiaGrid& g = *form.dg;
    ASSERT_TRUE(g.mInsertRow(2));
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cX, 2), 2);
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cY, 2), 101);
    EXPECT_EQ(g.InterpolationRow(), 2);
    // The arc point is now row 4; a row before it has no place to take.
    ASSERT_TRUE(g.mInsertRow(4));
    // -98765 fills both cells as the undefined value. The insertion still succeeds and adds a
    // point, which pushes the arc from index 3 to 4 with its type kept.
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cX, 4), -98765);
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cY, 4), -98765);
    EXPECT_EQ(line.Count(), 5);
    EXPECT_EQ(line.Typos(4), spArc);
}

TEST_F(LineEditing, ALoneSignRestoresTheTextAndAnUnreadableNumberKeepsTheCellOpen)
{
    TD_EditLineForm form;
    TCurve& line = Edit(form, {{0, 100}, {5, 101}});
    TDiaGrid& g = *form.dg;
    const std::string before = g.Cells(g.cY, 1);
    // Each bad text refuses the move, but a lone minus is replaced by the earlier text, while the
    // others stay in the cell to be corrected.
    EXPECT_FALSE(Type(g, g.cY, 1, "-"));
    EXPECT_EQ(g.Cells(g.cY, 1), before);
    // Parsers such as strtod read inf and nan as numbers, so being text is not the only ground for
    // refusal.
    for (const char* bad : {"1.2.3", "abc", "inf", "nan"}) {
        EXPECT_FALSE(Type(g, g.cY, 1, bad)) << bad;
        EXPECT_EQ(g.Cells(g.cY, 1), bad);
        EXPECT_DOUBLE_EQ(line.GetY(0), 100) << bad;
    }
    EXPECT_TRUE(Captions().empty());
}

TEST_F(LineEditing, HeightOfAPointChangesOnlyItsOwnAndTheNextRowsDifference)
{
    TD_EditLineForm form;
    TCurve& line = Edit(form, {{0, 100}, {2, 101}, {4, 102}, {6, 103}}, sDxDy);
    TDiaGrid& g = *form.dg;
    ASSERT_EQ(g.ColCount(), 5);
    // Row 3 is the point (4, 102). At 105 it stands 4 above its predecessor's 101, and the next
    // difference becomes 103 - 105 = -2. The next point stays at (6, 103): differences give way,
    // not heights.
    ASSERT_TRUE(Type(g, g.cY, 3, "105"));
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cDy, 2), 1);
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cDy, 3), 4);
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cDy, 4), -2);
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cX, 4), 6);
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cY, 4), 103);
    EXPECT_DOUBLE_EQ(line.GetY(2), 105);
    EXPECT_DOUBLE_EQ(line.GetY(3), 103);
    // A typed difference moves the point from its predecessor.
    ASSERT_TRUE(Type(g, g.cDx, 4, "3"));
    EXPECT_DOUBLE_EQ(line.GetX(3), 7);
}

TEST_F(LineEditing, LengthLeftOfThePreviousPointIsNegativeAndSlopesAreInPercent)
{
    TD_EditLineForm form;
    Edit(form, {{0, 100}, {-3, 104}, {-3, 110}}, sMhkosKlish);
    TDiaGrid& g = *form.dg;
    // From (0, 100) to (-3, 104) the length is the root of 9 + 16, which is 5, and it turns
    // negative because the point lies to the left.
    EXPECT_DOUBLE_EQ(g.GetCellR(g.cMhkos, 2), -5);
    // The last two points share X -3, so the slope would divide by zero. The cell holds 100000 in
    // size instead, and std::fabs leaves its sign open.
    EXPECT_DOUBLE_EQ(std::fabs(g.GetCellR(g.cKlish, 3)), 100000);
    EXPECT_EQ(g.Title(3), "Μήκος");
    EXPECT_EQ(g.Title(4), "Κλίση");
}

TEST_F(LineEditing, ColumnsOfEveryWayOfDefinition)
{
    TD_EditLineForm form;
    Edit(form, {{0, 100}, {5, 101}});
    const struct {
        sKind Kind;
        int32_t Cols;
        const char* Third;
        const char* Fourth;
    } cases[] = {{sXY, 3, "", ""},
                 {sDxDy, 5, "Δx", "Δh"},
                 {sDxKlish, 5, "Δx", "Κλίση"},
                 {sDyKlish, 5, "Δh", "Κλίση"},
                 {sMhkosKlish, 5, "Μήκος", "Κλίση"}};
    for (const auto& c : cases) {
        form.cbKind->setCurrentIndex(c.Kind);
        form.cbKindChange();
        EXPECT_EQ(form.dg->ColCount(), c.Cols) << c.Kind;
        EXPECT_EQ(form.dg->Title(1), "X");
        EXPECT_EQ(form.dg->Title(2), "H");
        if (c.Cols == 5) {
            EXPECT_EQ(form.dg->Title(3), c.Third);
            EXPECT_EQ(form.dg->Title(4), c.Fourth);
        }
    }
    // Rebinding keeps the kind the user chose.
    form.BindToSection(&Set(), nullptr, nullptr);
    EXPECT_EQ(form.dg->curKind, sMhkosKlish);
}

TEST_F(LineEditing, EveryEditIsOneUndoStepAndTheFirstPointsOfAnEmptyLineTwo)
{
    TD_EditLineForm form;
    TCurve& line = Edit(form, {{0, 100}, {5, 101}});
    TDiaGrid& g = *form.dg;
    const std::string name = line.GetNameId();
    ASSERT_TRUE(Type(g, g.cY, 2, "102"));
    ASSERT_TRUE(g.mInsertRow(3));
    g.mDeleteRow(1);
    EXPECT_EQ(line.Count(), 2);
    EXPECT_DOUBLE_EQ(line.GetX(0), 5);
    // Captions come newest first, so the deletion leads and the change of height is last.
    const std::vector<std::string> expected = {"Διαγραφή σημείου \"" + name + "\"", "Νέο σημείο \"" + name + "\"",
                                               "Αλλαγή σημείου \"" + name + "\""};
    EXPECT_EQ(Captions(), expected);

    // A line without points: the typed row and the new row are two steps.
    TCurve* empty = Section().NewCurveByEKS(4, 0, 0);
    ASSERT_NE(empty, nullptr);
    // The line is put into the grid directly, without the combo box, so LineToGrid() has to be
    // called to show it. With no points there is still one blank row, hence a row count of 2.
    g.curL = empty;
    form.LineToGrid();
    ASSERT_EQ(g.RowCount(), 2);
    const size_t steps = Captions().size();
    Type(g, g.cX, 1, "1");
    Type(g, g.cY, 1, "50");
    // One point gives no segment to extend, so the new row goes 1 further at the same height: X 1
    // + 1 = 2 and height 50.
    ASSERT_TRUE(g.mInsertRow(2));
    ASSERT_EQ(empty->Count(), 2);
    EXPECT_DOUBLE_EQ(empty->GetX(0), 1);
    EXPECT_DOUBLE_EQ(empty->GetX(1), 2);
    EXPECT_DOUBLE_EQ(empty->GetY(1), 50);
    EXPECT_EQ(Captions().size(), steps + 2);

    // After undo the grid touches no line or point the history took away.
    while (Section().SecUndo->UndoAction()) {
    }
    Type(g, g.cY, 1, "7");
    g.mInsertRow(2);
    g.mDeleteRow(1);
}

TEST_F(LineEditing, DeletingTheOnlyPointLeavesOneEmptyRow)
{
    TD_EditLineForm form;
    TCurve& line = Edit(form, {{3, 100}});
    form.dg->mDeleteRow(1);
    EXPECT_EQ(line.Count(), 0);
    EXPECT_EQ(form.dg->RowCount(), 2);
}

TEST_F(LineEditing, HandEditOfATypicalComputedDesignLineSwitchesTheSectionToPoints)
{
    TD_EditLineForm form;
    Edit(form, {{0, 100}, {5, 101}});
    // MeTypikh is set directly, without an undo step, so the single caption at the end shows that
    // the edit and the switch to 0 share one step.
    Section().MeTypikh = 1;
    ASSERT_TRUE(Type(*form.dg, form.dg->cY, 1, "99"));
    EXPECT_EQ(Section().MeTypikh, 0);
    EXPECT_EQ(Captions().size(), 1u);
}

TEST_F(LineEditing, NewLineMenuNamesFamilyAndWorkAndReusesGroundAndDesignLines)
{
    TD_EditLineForm form;
    Set();
    form.BindToSection(&Set(), nullptr, nullptr);
    form.FillLinesPopup();
    ASSERT_FALSE(form.LinesPopup->actions().isEmpty());
    const TErgasies& works = *Set().Ergasies;
    for (QAction* a : form.LinesPopup->actions()) {
        const TErgasiaItem& w = works.Ergasia(a->data().toInt());
        EXPECT_EQ(a->text().toStdString(), "[" + works.Family(w.fCode()).Name + "] " + w.Name);
    }
    TCurve* ground = Section().Fys();
    TCurve* design = Section().Tex();
    // The count is taken after Fys() and Tex(), so a line these calls might make is not mistaken
    // for one from the menu.
    const int32_t lines = Section().Curves.Count();
    form.LinesPopupClick(1);
    EXPECT_EQ(form.dg->curL, ground);
    form.LinesPopupClick(2);
    EXPECT_EQ(form.dg->curL, design);
    EXPECT_EQ(Section().Curves.Count(), lines);
    EXPECT_TRUE(Section().SecUndo->UndoCaptions().empty());
}

TEST_F(LineEditing, NewSideSlopeLineComesAfterTheLastInCalculationOrder)
{
    TD_EditLineForm form;
    form.BindToSection(&Set(), nullptr, nullptr);
    // The menu code is looked up through family code 6. If several works match, the last one wins;
    // -1 remains when none does.
    int32_t work6 = -1;
    for (int32_t i = 0; i < Set().Ergasies->Ergasies.Count(); ++i)
        if (Set().Ergasies->Ergasies.Item(i)->fCode() == 6)
            work6 = Set().Ergasies->Ergasies.Item(i)->eCode();
    ASSERT_GE(work6, 0);
    TCurve* first = Section().NewCurveByEKS(work6, 0, 0);
    first->SetCalcOrder(7);
    form.LinesPopupClick(work6);
    ASSERT_NE(form.dg->curL, nullptr);
    EXPECT_NE(form.dg->curL, first);
    EXPECT_EQ(form.dg->curL->CalcOrder(), 8);
    EXPECT_FALSE(form.dg->curL->AutoRemove);
}

TEST_F(LineEditing, AnEmptyNewLineGoesWhenTheEditorLosesTheFocus)
{
    TD_EditLineForm form;
    form.BindToSection(&Set(), nullptr, nullptr);
    const int32_t lines = Section().Curves.Count();
    form.LinesPopupClick(4);
    ASSERT_EQ(Section().Curves.Count(), lines + 1);
    // The line just made has no points, so deactivating the form removes it. curL has to become
    // null with it, or the grid would point at a line that is gone.
    form.FormDeactivate();
    EXPECT_EQ(Section().Curves.Count(), lines);
    EXPECT_EQ(form.dg->curL, nullptr);
}

TEST_F(LineEditing, ShiftMovesEveryPointInOneStepAndZeroOrCancelNothing)
{
    TD_EditLineForm form;
    TCurve& line = Edit(form, {{0, 100}, {5, 101}});
    std::string asked;
    double answer = 0.5;
    bool confirm = true;
    // Stands in for the number dialog: v arrives with the proposed 1 and leaves with the answer,
    // and the result says whether the user confirmed. Capture by reference lets later changes to
    // answer and confirm take effect.
    form.AskNumber = [&](const std::string& Caption, const std::string&, double& v) {
        asked = Caption;
        EXPECT_DOUBLE_EQ(v, 1);
        v = answer;
        return confirm;
    };
    form.BtnDxClick();
    EXPECT_EQ(asked, "Οριζόντια μετατόπιση");
    EXPECT_DOUBLE_EQ(line.GetX(0), 0.5);
    EXPECT_DOUBLE_EQ(line.GetX(1), 5.5);
    EXPECT_DOUBLE_EQ(form.dg->GetCellR(1, 2), 5.5);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Ορ. Μετατόπιση \"" + line.GetNameId() + "\""});
    answer = 0;
    form.BtnDyClick();
    confirm = false;
    answer = 3;
    form.BtnDyClick();
    EXPECT_EQ(Captions().size(), 1u);
    EXPECT_DOUBLE_EQ(line.GetY(0), 100);
}

TEST_F(LineEditing, EnvelopeLinesAreNeverListed)
{
    TD_EditLineForm form;
    Section().FysPer();
    Section().NewCurveByEKS(-1, 0, 0);
    form.BindToSection(&Set(), nullptr, nullptr);
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        EXPECT_GT(static_cast<TCurve*>(form.ComboBox1->itemData(i).value<void*>())->fCode, 0);
}

TEST_F(LineEditing, SharedEditorIsReboundWhenVisibleAndPlacedLeftOfThePoint)
{
    Set();
    ShowEditLineForm(&Set(), nullptr, nullptr, 300, 200);
    TD_EditLineForm& form = EditLineForm();
    EXPECT_TRUE(form.isVisible());
    // A tool window of its section window, not one over every window.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    const QPoint at = form.pos();
    ShowEditLineForm(&Set(), nullptr, nullptr, 10, 10);
    EXPECT_EQ(form.pos(), at);
    FreeEditLineForm();
}

TEST_F(LineEditing, LineEditorLooksAsCommitted)
{
    TD_EditLineForm form;
    form.resize(330, 300);
    form.show();
    Edit(form, {{-6, 101}, {-3.5, 101.05}, {0, 101.12}, {3.5, 101.05}, {6, 101}}, sDxKlish);
    // Edit() sets curL without touching the combo box, so the entry is found by pointer to make
    // the picture show the same line as the grid.
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        if (form.ComboBox1->itemData(i).value<void*>() == form.dg->curL)
            form.ComboBox1->setCurrentIndex(i);
    form.dg->SetInterpolationRow(3);
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "edit_line_form"));
}

}  // namespace
}  // namespace vialtro

#include "sections/libraries/lib_curve.h"
#include "sections/ui/edit_sxedia_line_form.h"

namespace vialtro {
namespace {

class DrawingLineEditing : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &NewSet();
        TDiatomh* d = nullptr;
        Set->NewDiatByKmAA("Α1", 0, DiaMode::dmIndexed, d);
        Drawing.Name = "Στηθαίο Α";
        Drawing.NewPoint(-1, 0, 0);
        Drawing.NewPoint(-1, 0.5, 0.8);
        Drawing.NewPoint(-1, 0.6, 0.8);
    }
    TSecProjectModel* Set = nullptr;
    TLibCurve Drawing;
};

TEST_F(DrawingLineEditing, EditsReachTheLibraryAtOnceAndCancelPutsTheDrawingBack)
{
    TD_EditSxediaLineForm f;
    TLibCurve library;
    Drawing.CopyTo(library);
    int handed = 0;
    // The form knows nothing of the local library, so this callback is the only way an edit or a
    // cancel can reach it.
    f.UpdateByCurve = [&](TD_EditSxediaLineForm& Form) {
        ++handed;
        Form.CommitLine()->CopyTo(library);
    };
    f.Initialize(Set, nullptr, nullptr);
    f.EditLine(Drawing);
    const int32_t lines = Set->Diatomh->Curves.Count();
    TDiaGrid& g = *f.dg;
    g.pCol = g.cY;
    g.pRow = 2;
    g.SetCells(g.cY, 2, "1.25");
    ASSERT_TRUE(g.mSelectCell(1, 2));
    EXPECT_GT(handed, 0);
    EXPECT_DOUBLE_EQ(library.GetPoint(1)->Y, 1.25);
    EXPECT_EQ(library.Name, "Στηθαίο Α");
    EXPECT_TRUE(Set->Diatomh->SecUndo->UndoCaptions().empty());
    EXPECT_EQ(Set->Diatomh->Curves.Count(), lines);

    // Cancelling has to send the first drawing through the callback again, since the library
    // already holds 1.25.
    f.btnCancelClick();
    ASSERT_EQ(library.Count(), 3);
    EXPECT_DOUBLE_EQ(library.GetPoint(1)->Y, 0.8);
    EXPECT_EQ(library.Name, "Στηθαίο Α");
}

TEST_F(DrawingLineEditing, KindIsTheEditorsOwnAndAnEmptyDrawingStartsWithABlankRow)
{
    TD_EditSxediaLineForm f;
    f.Initialize(Set, nullptr, nullptr);
    f.cbKind->setCurrentIndex(sDxDy);
    f.cbKindChange();
    TD_EditLineForm other;
    other.BindToSection(Set, nullptr, nullptr);
    EXPECT_EQ(other.dg->curKind, sXY);
    EXPECT_EQ(f.dg->curKind, sDxDy);

    TLibCurve empty;
    empty.Name = "Κενό";
    f.EditLine(empty);
    EXPECT_EQ(f.dg->RowCount(), 2);
    TDiaGrid& g = *f.dg;
    g.pCol = g.cX;
    g.pRow = 1;
    g.SetCells(g.cX, 1, "2");
    // Only X is typed, and the cursor moves to the height in the same row. The inserted row then
    // takes X 2 + 1 = 3, so two points are committed.
    g.mSelectCell(g.cY, 1);
    ASSERT_TRUE(g.mInsertRow(2));
    const auto committed = f.CommitLine();
    ASSERT_EQ(committed->Count(), 2);
    EXPECT_DOUBLE_EQ(committed->GetPoint(0)->X, 2);
    EXPECT_DOUBLE_EQ(committed->GetPoint(1)->X, 3);
    EXPECT_EQ(committed->Name, "Κενό");
}

TEST_F(DrawingLineEditing, DrawingLineEditorLooksAsCommitted)
{
    TD_EditSxediaLineForm f;
    f.Initialize(Set, nullptr, nullptr);
    f.EditLine(Drawing);
    f.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "edit_sxedia_line_form"));
}

}  // namespace
}  // namespace vialtro

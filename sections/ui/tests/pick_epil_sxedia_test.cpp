/*
 * Checks how a library drawing becomes a line of a section or of a typical section, first through
 * PlaceDrawingInSection and then through the dialog. In the dialog tests Panels and ToWhat are
 * set, LoadStandards fills the list and selects the first drawing, the controls choose branch,
 * position and base point, and OkBtnClick does the placing. The result is read from NewLine for a
 * line of the section and from aCurve for one of the typical. Base points count from 1, while the
 * points of a curve are indexed from 0, hence the many "- 1".
 */
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/pick_epil_sxedia_dlg.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace vialtro {
namespace {

using testing::SectionWindowTest;

void AddDrawing(TLibGfx& lib, const std::string& name, std::initializer_list<std::pair<double, double>> pts)
{
    TLibCurve* c = lib.Append(TLibGfx::NewCurve());
    c->Name = name;
    // An index of -1 appends, so the points keep the order of the list.
    for (const auto& [x, y] : pts)
        c->NewPoint(-1, x, y);
}

class DrawingPicker : public SectionWindowTest {
protected:
    // The library is emptied first, so it holds exactly the drawings asked for, named Σ1, Σ2 and
    // so on. Each is a rectangle of four points, 2 wide and 1 high, listed clockwise.
    TSecProjectModel& Set(int32_t drawings)
    {
        TSecProjectModel& set = SetWithSections(1);
        set.LibGfx.Clear();
        for (int32_t i = 0; i < drawings; ++i)
            AddDrawing(set.LibGfx, "Σ" + std::to_string(i + 1), {{0, 0}, {2, 0}, {2, -1}, {0, -1}});
        return set;
    }
    void Open(TD_PickEpilSxediaDlg& dlg, TSecProjectModel& set)
    {
        // The later checks expect the code 5 given here to come back from eCode() of the new line.
        dlg.Panels = TD_PickEpilSxediaDlg::pPosition | TD_PickEpilSxediaDlg::pKlados;
        dlg.ToWhat = TD_PickEpilSxediaDlg::tgCurve;
        dlg.LoadStandards(&set, nullptr, nullptr, nullptr, nullptr, 5, "Κράσπεδο");
    }
};

TEST_F(DrawingPicker, PlacementPutsTheChosenPointOnTheBranchAxis)
{
    TSecProjectModel& set = Set(0);
    TDiatomh& d = *set.Diatomh;
    // The call below passes branch 3, and branches count from 1, so this is its axis.
    d.Axes[2] = {10, 100};
    TLibCurve drawing;  // already clockwise
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0, 1}, {3, 1}, {3, 0}})
        drawing.NewPoint(-1, x, y);
    struct Case {
        bool Auto;
        TSxedioPos Pos;
        int32_t Base;
        int32_t OnAxis;  // 0-based point that lands on the axis, -1 for the centred cases
    };
    // To the right, base point 2 is index 1. To the left it is counted from the other end, 4 - 2 =
    // index 2. The last case asks for Right with automatic placement off and still comes out
    // centred, so the position is then ignored.
    for (const Case c : {Case{true, TSxedioPos::Right, 2, 1}, Case{true, TSxedioPos::Left, 2, 2},
                         Case{true, TSxedioPos::Centre, 3, -1}, Case{false, TSxedioPos::Right, 3, -1}}) {
        TCurve* line = PlaceDrawingInSection(d, drawing, 5, 3, c.Auto, c.Pos, c.Base);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->Count(), 4);
        EXPECT_EQ(line->eCode(), 5);
        if (c.OnAxis >= 0) {
            EXPECT_DOUBLE_EQ(line->GetX(c.OnAxis), 10) << c.Base;
            EXPECT_DOUBLE_EQ(line->GetY(c.OnAxis), 100) << c.Base;
        } else {
            double xmin = line->GetX(0), xmax = xmin;
            // The extent is searched over all the points, so the check does not depend on their
            // order. The drawing is 3 wide, giving 10 - 1.5 and 10 + 1.5.
            for (int32_t i = 1; i < 4; ++i) {
                xmin = std::min(xmin, line->GetX(i));
                xmax = std::max(xmax, line->GetX(i));
            }
            EXPECT_DOUBLE_EQ(xmin, 8.5);  // centred on the axis
            EXPECT_DOUBLE_EQ(xmax, 11.5);
            // Centring settles only x; the height still comes from the base point.
            EXPECT_DOUBLE_EQ(line->GetY(c.Base - 1), 100);
        }
    }
    TLibCurve empty;
    // A drawing without points gives no curve, so callers must expect null.
    EXPECT_EQ(PlaceDrawingInSection(d, empty, 5, 3, true, TSxedioPos::Right, 1), nullptr);
}

TEST_F(DrawingPicker, AnEmptyLibraryDisablesTheBasePointAndOkMakesNothing)
{
    TSecProjectModel& set = Set(0);
    const int32_t lines = set.Diatomh->Curves.Count();
    TD_PickEpilSxediaDlg dlg;
    Open(dlg, set);
    EXPECT_EQ(dlg.LinesList->count(), 0);
    EXPECT_EQ(dlg.BasePntNo, -1);
    EXPECT_FALSE(dlg.BasePntUpDown->isEnabled());
    dlg.BtnNextPrevClick(1);
    EXPECT_EQ(dlg.LinesList->currentIndex(), -1);
    dlg.OkBtnClick();
    EXPECT_EQ(dlg.NewLine, nullptr);
    EXPECT_EQ(set.Diatomh->Curves.Count(), lines);
}

TEST_F(DrawingPicker, NavigationStopsAtTheEndsAndTheBasePointFollowsTheDrawing)
{
    TSecProjectModel& set = Set(3);
    TD_PickEpilSxediaDlg dlg;
    Open(dlg, set);
    EXPECT_EQ(dlg.CurDrawing, set.LibGfx.iCurve(0));
    EXPECT_EQ(dlg.BasePntNo, 1);
    EXPECT_EQ(dlg.BasePntUpDown->maximum(), 4);
    // The argument is a command, not an index: -2 goes to the last drawing, 0 to the first, 1 and
    // -1 one step on or back. A step past either end leaves the selection where it is.
    dlg.BtnNextPrevClick(-2);
    dlg.BtnNextPrevClick(1);
    EXPECT_EQ(dlg.CurDrawing, set.LibGfx.iCurve(2));
    dlg.BtnNextPrevClick(0);
    dlg.BtnNextPrevClick(-1);
    EXPECT_EQ(dlg.CurDrawing, set.LibGfx.iCurve(0));
    dlg.BasePntUpDown->setValue(9);  // kept within the drawing
    EXPECT_EQ(dlg.BasePntNo, 4);
}

TEST_F(DrawingPicker, DeletingTheLastDrawingSelectsTheNewLastOne)
{
    TSecProjectModel& set = Set(3);
    TD_PickEpilSxediaDlg dlg;
    Open(dlg, set);
    dlg.BtnNextPrevClick(-2);
    // The answer to the confirmation is queued before the click that asks for it; the question
    // itself lands in Messages.
    Answers = {mrYes};
    dlg.BtnDelClick();
    ASSERT_EQ(set.LibGfx.Count(), 2);
    EXPECT_EQ(dlg.LinesList->count(), 2);
    // Index 2 is gone after the deletion, so the selection falls back to index 1.
    EXPECT_EQ(dlg.CurDrawing, set.LibGfx.iCurve(1));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("\"Σ3\""), std::string::npos);
}

TEST_F(DrawingPicker, OkMakesALineOfTheWorkOnTheSingleBranchAxis)
{
    TSecProjectModel& set = Set(1);
    TDiatomh& d = *set.Diatomh;
    // With a single branch the third axis is the one used, and the dialog offers KladosM. Both are
    // set before the dialog loads the section.
    d.DyoKladoi = false;
    d.Axes[2] = {0, 101};
    TD_PickEpilSxediaDlg dlg;
    Open(dlg, set);
    EXPECT_TRUE(dlg.KladosM->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.PosM->isChecked());
    EXPECT_TRUE(dlg.AutoPos->isChecked());
    dlg.PosR->setChecked(true);
    dlg.BasePntUpDown->setValue(2);
    const int32_t lines = d.Curves.Count();
    dlg.OkBtnClick();
    ASSERT_NE(dlg.NewLine, nullptr);
    EXPECT_EQ(d.Curves.Count(), lines + 1);
    EXPECT_EQ(dlg.NewLine->eCode(), 5);
    // Base point 2 is (2, 0) in the drawing and index 1 in the line; it is moved onto the axis at
    // (0, 101).
    EXPECT_DOUBLE_EQ(dlg.NewLine->GetX(1), 0);
    EXPECT_DOUBLE_EQ(dlg.NewLine->GetY(1), 101);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(DrawingPicker, WithoutThePositionPanelAutomaticPlacementIsOff)
{
    TSecProjectModel& set = Set(1);
    TD_PickEpilSxediaDlg dlg;
    dlg.Panels = 0;
    dlg.ToWhat = TD_PickEpilSxediaDlg::tgMSOL;
    dlg.LoadStandards(&set, nullptr, nullptr, nullptr, nullptr, std::vector<int32_t>{14});
    EXPECT_FALSE(dlg.AutoPos->isChecked());
    EXPECT_FALSE(dlg.PosPanel->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.ErgPanel->isVisibleTo(&dlg));
    const int32_t lines = set.Diatomh->Curves.Count();
    dlg.OkBtnClick();
    // For this target OK leaves the choice in CurDrawing and adds no line to the section.
    EXPECT_EQ(dlg.CurDrawing, set.LibGfx.iCurve(0));
    EXPECT_EQ(set.Diatomh->Curves.Count(), lines);
}

TEST_F(DrawingPicker, LooksAsCommitted)
{
    TSecProjectModel& set = Set(2);
    TD_PickEpilSxediaDlg dlg;
    Open(dlg, set);
    // The base point and the window size are part of the committed picture; changing either needs
    // a new one.
    dlg.BasePntUpDown->setValue(3);
    dlg.resize(440, 400);
    dlg.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(dlg, "pick_epil_sxedia_dlg"));
}

// An open line runs left to right when clockwise, right to left when
// anticlockwise.
bool RunsRightToLeft(const TCurve& c) { return c.GetX(0) > c.GetX(c.Count() - 1); }

// Adds a typical section with two branches. The three axes differ in both x and height, so a line
// put on the wrong branch fails on either coordinate.
class TypicalDrawingPicker : public DrawingPicker {
protected:
    TTypikh& Typical(TSecProjectModel& set)
    {
        // An arch that runs left to right.
        set.LibGfx.Clear();
        AddDrawing(set.LibGfx, "Τόξο", {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
        TTypikh& typ = AddTypical(set, "Τ1");
        typ.DyoKladoi = true;
        set.TypDiatomh->TypikhId = typ.id;
        set.TypDiatomh->DyoKladoi = true;
        set.TypDiatomh->Axes[0] = {-5, 50};
        set.TypDiatomh->Axes[1] = {5, 60};
        set.TypDiatomh->Axes[2] = {0, 70};
        return typ;
    }
    static int32_t Modules(const TTypOdostrosia& o) { return o.Level(0)->Modules.Count(); }
};

TEST_F(TypicalDrawingPicker, TheRightBranchTakesTheDrawingAnticlockwiseAndCountsTheBasePointFromTheEnd)
{
    TSecProjectModel& set = Set(1);
    TTypikh& typ = Typical(set);
    struct Case {
        bool Right;
        int32_t Carriageway;  // 0-based in the drawings carriageways
        int32_t Side;
        bool AntiClockwise;
        int32_t BaseOut;  // from base point 2
    };
    // The drawing has four points, so base point 2 becomes 4 + 1 - 2 = 3 when the line is reversed
    // and stays 2 when it is not.
    for (const Case c : {Case{true, 1, 1, true, 3}, Case{false, 0, 2, false, 2}}) {
        TD_PickEpilSxediaDlg dlg;
        dlg.Panels = TD_PickEpilSxediaDlg::pErgasia | TD_PickEpilSxediaDlg::pKlados | TD_PickEpilSxediaDlg::pPosition;
        dlg.ToWhat = TD_PickEpilSxediaDlg::tgEpilSxedia;
        dlg.LoadStandards(&set, nullptr, nullptr, nullptr, nullptr, std::vector<int32_t>{8, 13, 14, 5});
        ASSERT_TRUE(dlg.KladosR->isEnabled());
        (c.Right ? dlg.KladosR : dlg.KladosL)->click();
        dlg.AutoPos->setChecked(false);
        dlg.BasePntUpDown->setValue(2);
        TTypOdostrosia& o = *typ.EpilSxedia[static_cast<size_t>(c.Carriageway)];
        const int32_t before = Modules(o);
        dlg.OkBtnClick();
        ASSERT_NE(dlg.aCurve, nullptr) << c.Right;
        const TCurve& line = *dlg.aCurve;
        // OK also makes the chosen carriageway and its first level the edited ones.
        EXPECT_EQ(typ.EditOdostrosia, &o);
        EXPECT_EQ(typ.EditLevel, o.Level(0));
        EXPECT_EQ(o.Side, c.Side);
        EXPECT_EQ(line.Side(), c.Side);
        EXPECT_EQ(RunsRightToLeft(line), c.AntiClockwise);
        // OK rewrites BasePntNo to match the finished line, so the checks below can index with it
        // directly.
        EXPECT_EQ(dlg.BasePntNo, c.BaseOut);
        EXPECT_EQ(Modules(o), before + 1);
        // Not placed automatically: centred on the branch axis, the chosen
        // point (1,1) at the axis height, whichever way the line runs.
        const auto& axis = set.TypDiatomh->Axes[static_cast<size_t>(c.Carriageway)];
        // The arch spans 0 to 3, so its middle is 1.5 and the point at x = 1 lies 0.5 left of the
        // axis: 4.5 on the right branch, -5.5 on the left. Only the order of the points is
        // reversed; the shape is not mirrored.
        EXPECT_DOUBLE_EQ(line.GetX(dlg.BasePntNo - 1), axis.X - 0.5);
        EXPECT_DOUBLE_EQ(line.GetY(dlg.BasePntNo - 1), axis.Y);
    }
}

TEST_F(TypicalDrawingPicker, ALineFromTheLibraryJoinsTheEditedCarriagewayOnItsBranch)
{
    TSecProjectModel& set = Set(1);
    TTypikh& typ = Typical(set);
    TD_PickEpilSxediaDlg dlg;
    dlg.Panels = 0;
    dlg.ToWhat = TD_PickEpilSxediaDlg::tgTypModule;
    dlg.LoadStandards(&set, nullptr, nullptr, nullptr, nullptr, 5, "Κράσπεδο");
    // Without a carriageway being edited there is nowhere to put it.
    typ.EditOdostrosia = nullptr;
    typ.EditLevel = nullptr;
    dlg.OkBtnClick();
    EXPECT_EQ(dlg.aCurve, nullptr);

    TTypOdostrosia& left = *typ.Odostrosia(0);
    // Branch 1 selects the first axis, at (-5, 50).
    left.Klados = 1;
    typ.EditOdostrosia = &left;
    // The edited level has to belong to the edited carriageway, so one is created if there is none
    // yet.
    if (!left.Level(0))
        left.NewLevel(-1);
    typ.EditLevel = left.Level(0);
    ASSERT_NE(typ.EditLevel, nullptr);
    const int32_t before = typ.EditLevel->Modules.Count();
    dlg.OkBtnClick();  // no position panel: centred on the left branch axis
    ASSERT_NE(dlg.aCurve, nullptr);
    EXPECT_EQ(dlg.aCurve->eCode(), 5);
    EXPECT_EQ(dlg.aCurve->Side(), 1);
    // The direction follows the side, not the branch: here side 1 on the left branch is reversed,
    // while side 2 on the left branch in the test above was not.
    EXPECT_TRUE(RunsRightToLeft(*dlg.aCurve));
    EXPECT_EQ(dlg.BasePntNo, 4);  // point 1 counted from the other end
    // Centred on -5, the arch runs from -6.5 to -3.5. Its first point, the base point, is now the
    // last, index 3.
    EXPECT_DOUBLE_EQ(dlg.aCurve->GetX(3), -6.5);
    EXPECT_DOUBLE_EQ(dlg.aCurve->GetY(3), 50);
    EXPECT_EQ(typ.EditLevel->Modules.Count(), before + 1);
}

}  // namespace
}  // namespace vialtro

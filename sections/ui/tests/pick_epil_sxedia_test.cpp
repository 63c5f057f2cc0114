#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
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
    for (const auto& [x, y] : pts)
        c->NewPoint(-1, x, y);
}

class DrawingPicker : public SectionWindowTest {
protected:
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
        dlg.Panels = TD_PickEpilSxediaDlg::pPosition | TD_PickEpilSxediaDlg::pKlados;
        dlg.ToWhat = TD_PickEpilSxediaDlg::tgCurve;
        dlg.LoadStandards(&set, nullptr, nullptr, nullptr, nullptr, 5, "Κράσπεδο");
    }
};

TEST_F(DrawingPicker, PlacementPutsTheChosenPointOnTheBranchAxis)
{
    TSecProjectModel& set = Set(0);
    TDiatomh& d = *set.Diatomh;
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
            for (int32_t i = 1; i < 4; ++i) {
                xmin = std::min(xmin, line->GetX(i));
                xmax = std::max(xmax, line->GetX(i));
            }
            EXPECT_DOUBLE_EQ(xmin, 8.5);  // centred on the axis
            EXPECT_DOUBLE_EQ(xmax, 11.5);
            EXPECT_DOUBLE_EQ(line->GetY(c.Base - 1), 100);
        }
    }
    TLibCurve empty;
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
    Answers = {mrYes};
    dlg.BtnDelClick();
    ASSERT_EQ(set.LibGfx.Count(), 2);
    EXPECT_EQ(dlg.LinesList->count(), 2);
    EXPECT_EQ(dlg.CurDrawing, set.LibGfx.iCurve(1));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("\"Σ3\""), std::string::npos);
}

TEST_F(DrawingPicker, OkMakesALineOfTheWorkOnTheSingleBranchAxis)
{
    TSecProjectModel& set = Set(1);
    TDiatomh& d = *set.Diatomh;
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
    EXPECT_EQ(dlg.CurDrawing, set.LibGfx.iCurve(0));
    EXPECT_EQ(set.Diatomh->Curves.Count(), lines);
}

TEST_F(DrawingPicker, LooksAsCommitted)
{
    TSecProjectModel& set = Set(2);
    TD_PickEpilSxediaDlg dlg;
    Open(dlg, set);
    dlg.BasePntUpDown->setValue(3);
    dlg.resize(440, 400);
    dlg.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(dlg, "pick_epil_sxedia_dlg"));
}

}  // namespace
}  // namespace vialtro

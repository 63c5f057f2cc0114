// The batch dialogs on chosen sections: the choice and its filters and
// keys, the run over the chosen sections, and the batch computation.
#include "document/project_models.h"
#include "document/undo.h"
#include "sections/batch/dia_select_form.h"
#include "sections/batch/maz_anab_form.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/batch/maz_toixia_form.h"
#include "core/program_settings.h"
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "sections/libraries/toixio_matrix.h"
#include "sections/ui/anab_props_frame.h"
#include "sections/batch/strog_pranon_form.h"
#include "sections/curve.h"
#include "sections/works_catalogue.h"
#include "sections/sec_messages.h"
#include "sections/typical/typ_slopes.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vialtro {
namespace {

// A plan whose road of set 1 has a build number to compare with.
class TFakePlan final : public TCloneable, public TPlanNetworkModel {
public:
    explicit TFakePlan(TProject& p) : TCloneable(&p) {}
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    TCloneable* RoadByRoadSetId(int32_t) const override { return nullptr; }
    std::vector<int32_t> RoadSetIds() const override { return {1}; }
    // Set 1 is the one with a build number; another id gives nullopt, which stands for a road
    // without build information.
    std::optional<TBuildInfo> RoadBuildInfo(int32_t id) const override
    {
        if (id != 1)
            return std::nullopt;
        TBuildInfo b;
        b.RoadBuildNo = Build;
        return b;
    }
    bool DeletingRoad(TCloneable&, bool) override { return true; }
    std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t) const override { return std::nullopt; }
    // The stale plan test gives its section set build number 3, so this 7 makes the set look older
    // than the road.
    int32_t Build = 7;
};

// The base form with the stations its operation met.
class TRecordingForm : public TD_DiaSelectForm {
public:
    using TD_DiaSelectForm::TD_DiaSelectForm;
    // The base operation is not called: the override just records its arguments. Keeping both the
    // row and the name shows that the section handed over is the one standing at that row.
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override
    {
        Rows.push_back(row);
        Names.push_back(aDia->Name());
    }
    std::vector<int32_t> Rows;
    std::vector<std::string> Names;
};

class BatchFormTest : public testing::SectionWindowTest {
protected:
    // Counts the marks in the index itself, without asking the form, so a test can set the result
    // against SelectedCount() and notice when the two drift apart.
    static int32_t Checked(const TSec& set)
    {
        int32_t n = 0;
        for (const TIndexItem* e : set.SecIndex)
            n += e->Checked ? 1 : 0;
        return n;
    }
    // Flat ground at 100 and a design line crossing it twice: a section
    // that computes from its points.
    static void Computable(TDiatomh& d)
    {
        // The ground gets 61 points from x = -30 to x = 30. The design line climbs from 95 to 101
        // between x = -20 and x = -6, so it meets height 100 five sixths of the way, at about x =
        // -8.33, and again at about 8.33 on the other side. Both lines are emptied first because
        // NewPoint adds to what is there.
        d.Fys()->ClearPoints();
        for (int32_t i = 0; i <= 60; ++i)
            d.Fys()->NewPoint(-1, spPoint, -30 + i, 100, 0);
        d.Tex()->ClearPoints();
        for (const auto& [x, y] : {std::pair{-20.0, 95.0}, {-6.0, 101.0}, {6.0, 101.0}, {20.0, 95.0}})
            d.Tex()->NewPoint(-1, spPoint, x, y, 0);
    }
    // Adds one slope of kind 1 and one of kind 2 to the typical section, then gives its twelve
    // default ids twelve different numbers. Were two of them equal, a run that swapped or mixed
    // them up could go unnoticed.
    static TTypikh& TypicalWithSlopes(TSecProjectModel& set)
{
    TTypikh& t = AddTypical(set, "Τ1");
    t.NewPranes(-1, "Επίχωμα 2").Kind = 1;
    t.NewPranes(-1, "Όρυγμα 2").Kind = 2;
    t.DefOdosEL = 11, t.DefOdosER = 12, t.DefOdosOL = 13, t.DefOdosOR = 14;
    t.DefOdosELes = 15, t.DefOdosERes = 16, t.DefOdosOLes = 17, t.DefOdosORes = 18;
    t.DefPranOrygL = 21, t.DefPranEpixL = 22, t.DefPranOrygR = 23, t.DefPranEpixR = 24;
    return t;
}
};

TEST_F(BatchFormTest, OpensWithEverySectionChosenAndKeysToggleChooseClearAndChooseAll)
{
    TSecProjectModel& set = SetWithSections(5);
    // One mark is taken off before the form opens, so the 5/5 below shows that InitializeForm
    // chooses every section again instead of keeping the marks it finds.
    set.SecIndex[2]->Checked = false;
    TD_DiaSelectForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_EQ(form.SelectedCount(), 5);
    EXPECT_EQ(Checked(set), 5);
    EXPECT_EQ(form.gbList->title().toStdString(), "Επιλεγμένες διατομές 5/5");

    struct Step {
        int Key;
        Qt::KeyboardModifiers Mods;
        int32_t RowAfter;
        int32_t CountAfter;
    };
    form.SetCurrentRow(0);
    // The steps build on each other and can't be reordered: each starts from the row and marks the
    // previous one left. From 5 chosen, the count goes 4, 5, 4, 3, 3, 2, 5, 0.
    const Step steps[] = {
        {Qt::Key_Space, Qt::NoModifier, 0, 4},     // toggles row 0 off, stays
        {Qt::Key_Space, Qt::NoModifier, 0, 5},     // and on again
        {Qt::Key_Delete, Qt::NoModifier, 1, 4},    // unchooses row 0, moves down
        {Qt::Key_Delete, Qt::NoModifier, 2, 3},    // unchooses row 1
        {Qt::Key_Insert, Qt::NoModifier, 3, 3},    // row 2 already chosen: count kept, moves on
        {Qt::Key_Down, Qt::ShiftModifier, 4, 2},   // toggles row 3 off and moves
        {Qt::Key_A, Qt::ControlModifier, 4, 5},    // not all chosen: chooses all
        {Qt::Key_A, Qt::ControlModifier, 4, 0},    // all chosen: clears
    };
    for (const Step& s : steps) {
        form.ListKey(s.Key, s.Mods);
        EXPECT_EQ(form.CurrentRow(), s.RowAfter) << s.Key;
        EXPECT_EQ(form.SelectedCount(), s.CountAfter) << s.Key;
        // The count stays at 3 for Insert, which alone would not tell whether the key kept the
        // mark of row 2, so the mark is checked too.
        if (s.Key == Qt::Key_Insert) {
            EXPECT_TRUE(set.SecIndex[2]->Checked);
        }
        // The count always agrees with the marks.
        EXPECT_EQ(Checked(set), form.SelectedCount());
    }
}

TEST_F(BatchFormTest, ChainageFilterChoosesSectionsAtItsBoundsWithinHalfAMillimetre)
{
    TSecProjectModel& set = SetWithSections(6);  // 0, 20, ..., 100
    TD_DiaSelectForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_DOUBLE_EQ(form.XthMin, 0);
    EXPECT_DOUBLE_EQ(form.XthMax, 100);
    // With every section chosen, Ctrl+A clears the choice, so whatever is chosen later comes from
    // the filter.
    form.ListKey(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(form.SelectedCount(), 0);
    form.cbFltXth->setChecked(true);
    // The bounds miss the stations 20 and 60 by 0.4 mm on the inner side. Both sections must still
    // be taken, which together with 40 makes three.
    form.FltXthApo = 20.0004;
    form.FltXthMexri = 59.9996;
    form.SelectBtnClick();
    EXPECT_EQ(form.SelectedCount(), 3);
    EXPECT_TRUE(set.SecIndex[1]->Checked);
    EXPECT_TRUE(set.SecIndex[3]->Checked);
    EXPECT_FALSE(set.SecIndex[4]->Checked);
    // Unchoosing by the same filter leaves the others.
    form.FltXthApo = 40;
    // The range now covers 40 to 100. Of the three chosen sections it drops 40 and 60, leaving 20;
    // the sections at 80 and 100 were not chosen to begin with.
    form.FltXthMexri = 100;
    form.DeselectBtnClick();
    EXPECT_EQ(form.SelectedCount(), 1);
    EXPECT_TRUE(set.SecIndex[1]->Checked);
}

TEST_F(BatchFormTest, TheChainageBoxesOfANewSetShowItsStartNotThePlaceholdersStation)
{
    TSecProjectModel& set = NewSet();
    // A new set already holds one entry, the placeholder. The bounds must come out as 0 to 0 and
    // not take that entry's station.
    ASSERT_EQ(set.SecIndex.Count(), 1);
    TD_DiaSelectForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_DOUBLE_EQ(form.XthMin, 0);
    EXPECT_DOUBLE_EQ(form.XthMax, 0);
    EXPECT_EQ(form.findChild<QLineEdit*>("edXthApo")->text().toStdString(), "0.000");
    EXPECT_EQ(form.findChild<QLineEdit*>("edXthMexri")->text().toStdString(), "0.000");
    // Beside sections of the road, the placeholder gives no bound either.
    TDiatomh* d = nullptr;
    ASSERT_TRUE(set.NewDiatByKmAA("A", 40, DiaMode::dmIndexed, d));
    ASSERT_TRUE(set.NewDiatByKmAA("B", 60, DiaMode::dmIndexed, d));
    // The bounds are worked out in InitializeForm, so it is called again after the sections are
    // added. A placeholder counted by mistake would move them away from 40 and 60.
    form.InitializeForm();
    EXPECT_DOUBLE_EQ(form.XthMin, 40);
    EXPECT_DOUBLE_EQ(form.XthMax, 60);
}

TEST_F(BatchFormTest, TypicalBranchAndStateFiltersChooseByTheListsColumns)
{
    TSecProjectModel& set = SetWithSections(4);
    TTypikh& typ = AddTypical(set, "Τ1");
    // Each row gets a different state, so a filter that reads the wrong column picks the wrong
    // row. Row 3 keeps the mode it was created with, which the list shows as points.
    set.SecIndex[0]->Diatomh->MeTypikh = 1;
    set.SecIndex[0]->Diatomh->TypikhId = typ.id;
    set.SecIndex[1]->Diatomh->MeTypikh = 1;  // typical mode without a typical section: "-"
    set.SecIndex[2]->Diatomh->MeTypikh = 3;
    set.SecIndex[2]->Diatomh->DyoKladoi = true;
    set.SecIndex[3]->Diatomh->CalcOk = true;
    TD_DiaSelectForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_EQ(form.RowText(0, 3).toStdString(), "Τ1");
    EXPECT_EQ(form.RowText(1, 3).toStdString(), "-");
    EXPECT_EQ(form.RowText(2, 3).toStdString(), "* Από Σύνθετο *");
    EXPECT_EQ(form.RowText(3, 3).toStdString(), "* Σημεία *");
    EXPECT_EQ(form.RowText(2, 2).toStdString(), "2");

    struct Case {
        const char* Name;
        std::function<void()> Set;
        std::vector<bool> Chosen;
    };
    // The lambdas set one filter each and run later, inside the loop. In the combo, index 0 is the
    // "-" entry, 1 is points and 3 is the typical section added above. Each list of flags gives
    // the expected marks for rows 0 to 3.
    const std::vector<Case> cases = {
        {"typical -", [&] { form.cbFltTyp->setChecked(true), form.cbTyp->setCurrentIndex(0); }, {false, true, false, false}},
        {"typical T1", [&] { form.cbFltTyp->setChecked(true), form.cbTyp->setCurrentIndex(3); }, {true, false, false, false}},
        {"points", [&] { form.cbFltTyp->setChecked(true), form.cbTyp->setCurrentIndex(1); }, {false, false, false, true}},
        {"two branches", [&] { form.cbFltKladoi->setChecked(true), form.rbKladoi2->setChecked(true); }, {false, false, true, false}},
        {"computed", [&] { form.cbFltState->setChecked(true), form.rbCalced->setChecked(true); }, {false, false, false, true}},
        {"not computed", [&] { form.cbFltState->setChecked(true), form.rbNotCalced->setChecked(true); }, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        // Without the reset, the filter of the previous case would still be on and would narrow
        // this one.
        form.ResetFilters();
        // Ctrl+A clears only when all sections are chosen; otherwise it chooses all. A case that
        // left one of four chosen therefore needs two presses, 1 to 4 and then 4 to 0, while the
        // first case, starting with all four, needs one.
        form.ListKey(Qt::Key_A, Qt::ControlModifier);
        if (form.SelectedCount() != 0)
            form.ListKey(Qt::Key_A, Qt::ControlModifier);
        c.Set();
        form.SelectBtnClick();
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(set.SecIndex[i]->Checked, c.Chosen[static_cast<size_t>(i)]) << c.Name << " row " << i;
    }
}

TEST_F(BatchFormTest, RunVisitsTheChosenSectionsInStationOrderAndEmptiesTheirUndoHistory)
{
    TSecProjectModel& set = SetWithSections(4);
    // Each section gets an undo history with one finished block, so that the run has something to
    // empty.
    for (TIndexItem* e : set.SecIndex) {
        e->Diatomh->SecUndo = std::make_unique<TUndo>(&Project);
        e->Diatomh->SecUndo->NewBlock("x");
        e->Diatomh->SecUndo->AddAction(0, e->Diatomh.get());
        e->Diatomh->SecUndo->BlockDone();
    }
    // The count is read before the run and must be above 0; otherwise an untouched history could
    // not be told from an emptied one.
    const int kept = set.SecIndex[1]->Diatomh->SecUndo->BlockCount();
    ASSERT_GT(kept, 0);
    TRecordingForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    // Row 1 is left out of the run. It must be missing from the recorded rows and must keep its
    // undo blocks, while row 0, which is visited, loses them.
    form.ToggleRow(1);
    form.DoCalculations();
    EXPECT_EQ(form.Rows, (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(form.Names, (std::vector<std::string>{"Δ1", "Δ3", "Δ4"}));
    EXPECT_EQ(set.SecIndex[0]->Diatomh->SecUndo->BlockCount(), 0);
    EXPECT_EQ(set.SecIndex[1]->Diatomh->SecUndo->BlockCount(), kept);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(BatchFormTest, NothingChosenShowsTheMessageAndRunsNothing)
{
    TSecProjectModel& set = SetWithSections(3);
    TRecordingForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.ListKey(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(form.SelectedCount(), 0);
    // DoCalculations returns true here although nothing ran, so its result does not say whether a
    // section was visited. The empty Rows and the message do.
    EXPECT_TRUE(form.DoCalculations());
    EXPECT_TRUE(form.Rows.empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν έχετε επιλέξει καμία διατομή.");
}

// ---- the batch computation ----

std::vector<int32_t> Defaults(const TTypikh& t)
{
    // Copies the ids in a fixed order into one vector, so a single comparison covers them all and
    // a failure prints the complete list.
    return {t.DefOdosEL,   t.DefOdosER,   t.DefOdosOL,    t.DefOdosOR,    t.DefOdosELes,  t.DefOdosERes,
            t.DefOdosOLes, t.DefOdosORes, t.DefPranOrygL, t.DefPranEpixL, t.DefPranOrygR, t.DefPranEpixR};
}

// The computation form whose operation fails on the second section after
// it has changed the typical section's defaults as a run does.
class TThrowingCalcForm : public TD_MazCalcForm {
public:
    using TD_MazCalcForm::TD_MazCalcForm;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override
    {
        // The normal operation goes first, so the defaults have already been changed when the
        // exception comes. Throwing on the second call of three also leaves one section that the
        // run does not reach.
        TD_MazCalcForm::DoCalcPerSec(aDia, row);
        if (++Calls == 2)
            throw std::runtime_error("broken section");
    }
    int Calls = 0;
};

TEST_F(BatchFormTest, TypicalDefaultIdsAreTheSameAfterARunAndAfterOneThatFails)
{
    TSecProjectModel& set = SetWithSections(3);
    TTypikh& typ = TypicalWithSlopes(set);
    const std::vector<int32_t> before = Defaults(typ);
    // Pass 0 runs the normal form and pass 1 the throwing one, on the same set. The defaults must
    // equal the same first snapshot both times, so a leftover of pass 0 would show up as well.
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<TD_MazCalcForm> form =
            pass == 0 ? std::make_unique<TD_MazCalcForm>(&set, nullptr, nullptr)
                      : std::make_unique<TThrowingCalcForm>(&set, nullptr, nullptr);
        form->InitializeForm();
        // InitializeForm picks the only typical section and starts in way 0, the typical way. The
        // slope settings below depend on both.
        ASSERT_EQ(form->DTyp, &typ);
        ASSERT_EQ(form->Way(), 0);
        // Slopes imposed with "Αυτόματα" on the left: the run writes the
        // section's slope ids into the typical section's defaults.
        form->rbPrMan->setChecked(true);
        form->rbOdoMan->setChecked(true);
        form->cbPrKind[0]->setCurrentIndex(1);
        form->cbPrEpix[0]->setCurrentIndex(1);
        form->CalcBtnClick();
        EXPECT_EQ(Defaults(typ), before) << pass;
        for (TIndexItem* e : set.SecIndex)
            if (e->Diatomh->MeTypikh == 1) {
                // The sections a run has put in typical mode point to the chosen typical section,
                // but the imposed slopes do not leave them flagged as having manual slopes.
                EXPECT_EQ(e->Diatomh->TypikhId, typ.id);
                EXPECT_FALSE(e->Diatomh->ManPranh);
            }
    }
    // The failed run told the user and still reloaded the current section.
    ASSERT_FALSE(Messages.empty());
    // The text of the exception is what the user sees, so CalcBtnClick has to catch it and not let
    // it leave the click.
    EXPECT_EQ(Messages.back(), "broken section");
    EXPECT_NE(set.Diatomh, nullptr);
}

TEST_F(BatchFormTest, CompositeSetOffersOnlyThePointsWay)
{
    TSecProjectModel& set = NewSet(true);
    AddSection(set, "Σ1", 0);
    // A typical section is there to be chosen, so the disabled controls come from the set being
    // composite and not from an empty list.
    AddTypical(set, "Τ1");
    TD_MazCalcForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_EQ(form.Way(), 1);
    EXPECT_FALSE(form.rbTypikh->isEnabled());
    EXPECT_FALSE(form.rbPoints->isEnabled());
    EXPECT_FALSE(form.rbAsIs->isEnabled());
    EXPECT_FALSE(form.cbTypikh->isEnabled());
}

TEST_F(BatchFormTest, StalePlanIsAskedBeforeTheRunAndNoEndsItUntouched)
{
    TSecProjectModel& set = SetWithSections(2);
    Project.Horiz = std::make_unique<TFakePlan>(Project);
    // 3 against the plan's 7 marks the sections as made from an older state of the road, which is
    // what brings up the question.
    static_cast<TSec&>(set).BuildInfo.RoadBuildNo = 3;  // the road is at 7
    for (TIndexItem* e : set.SecIndex)
        Computable(*e->Diatomh);
    // An old information message is put in to show when the list is tidied: it is gone even after
    // the answer No, so the removal does not wait for the run to be accepted.
    set.Errors->AddMsg(secInfo, nullptr, "old");
    TD_MazCalcForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.SetWay(1);
    Answers = {mrNo};
    form.CalcBtnClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("Οριζοντιογραφία σε Διατομές"), std::string::npos);
    EXPECT_NE(Messages[0].find("θέλετε να γίνει ο υπολογισμός;"), std::string::npos);
    EXPECT_EQ(set.Errors->Count(), 0);  // only the information messages went
    // The sections can be computed, so CalcOk staying false shows that No stopped the run and not
    // that the computation failed.
    for (TIndexItem* e : set.SecIndex)
        EXPECT_FALSE(e->Diatomh->CalcOk);

    Answers = {mrYes};
    form.CalcBtnClick();
    // The computation may add messages of its own, so the test asks for at least one and reads the
    // last, where the completion report stands.
    ASSERT_GE(set.Errors->Count(), 1);
    const std::string last = set.Errors->Item(set.Errors->Count() - 1)->Msg.Mess;
    EXPECT_EQ(last, "[Πληροφορία] Ολοκληρώθηκε ο υπολογισμός 2 διατομών.");
    for (TIndexItem* e : set.SecIndex)
        EXPECT_TRUE(e->Diatomh->CalcOk);
}

TEST_F(BatchFormTest, ReportCountsTheFailedSections)
{
    TSecProjectModel& set = SetWithSections(3);
    for (TIndexItem* e : set.SecIndex)
        Computable(*e->Diatomh);
    // Sections without a ground line fail to compute.
    set.SecIndex[0]->Diatomh->Fys()->ClearPoints();
    set.SecIndex[2]->Diatomh->Fys()->ClearPoints();
    TD_MazCalcForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.SetWay(1);
    form.CalcBtnClick();
    // Counting the information messages as well as keeping the last one makes sure the run leaves
    // a single report and not one for each section.
    int infos = 0;
    std::string report;
    for (int32_t i = 0; i < set.Errors->Count(); ++i)
        if (set.Errors->Item(i)->Kind == secInfo)
            ++infos, report = set.Errors->Item(i)->Msg.Mess;
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(form.errcount, 2) << report;
    // The first number is the sections the run went through, failed ones included, and the second
    // is errcount. With two failures out of three it reads 3 and 2, not 1 and 2.
    EXPECT_EQ(report, "[Πληροφορία] Ολοκληρώθηκε ο υπολογισμός 3 διατομών. Υπήρξαν προβλήματα σε 2 διατομές.");
}

TEST_F(BatchFormTest, BaseAndComputationFormsMatchTheirGoldenImages)
{
    TSecProjectModel& set = SetWithSections(12);
    TTypikh& typ = TypicalWithSlopes(set);
    // A row with a typical section and a computed row give the images more than one kind of list
    // entry.
    set.SecIndex[3]->Diatomh->MeTypikh = 1;
    set.SecIndex[3]->Diatomh->TypikhId = typ.id;
    set.SecIndex[5]->Diatomh->CalcOk = true;
    {
        TD_DiaSelectForm form(&set, nullptr, nullptr);
        form.resize(560, 480);
        form.show();
        QApplication::processEvents();
        form.ToggleRow(2);
        // The list is redrawn after the mark of row 2 changes, and the events are processed once
        // more, so that the image holds the new mark.
        form.RedrawList();
        QApplication::processEvents();
        EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_select_form"));
    }
    {
        TD_MazCalcForm form(&set, nullptr, nullptr);
        form.resize(900, 560);
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_calc_form"));
    }
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// ---- slope rounding ----

class SlopeRoundingTest : public testing::SectionWindowTest {
protected:
    // Flat ground at 0, the design line a fill on the left and a cut on the
    // right.
    static void FillLeftCutRight(TDiatomh& d)
    {
        // The design line runs through (-20, 0), (-10, 5), (10, -5) and (20, 0) and crosses the
        // ground at x = 0. Left of the axis it lies above the ground, a fill, and right of it
        // below, a cut. The limits of both curves are recalculated once their points have been
        // replaced.
        TCurve* ground = d.FysPer();
        ground->ClearPoints();
        ground->NewPoint(-1, spPoint, -50, 0, 0);
        ground->NewPoint(-1, spPoint, 50, 0, 0);
        ground->ReCalcLimits();
        TCurve* tex = d.Tex();
        tex->ClearPoints();
        for (const auto& [x, y] : {std::pair{-20.0, 0.0}, {-10.0, 5.0}, {10.0, -5.0}, {20.0, 0.0}})
            tex->NewPoint(-1, spPoint, x, y, 0);
        tex->ReCalcLimits();
    }
    // The lines of a work: how many, and how many lie left of the axis.
    static std::pair<int, int> Lines(const TDiatomh& d, int32_t code)
    {
        // Empty curves are skipped. The side is judged by the first point alone, and a line that
        // starts exactly at x = 0 is not counted as left.
        int n = 0, left = 0;
        for (const TCurve* c : d.Curves)
            if (c->eCode() == code && c->Count() > 0) {
                ++n;
                left += c->GetX(0) < 0 ? 1 : 0;
            }
        return {n, left};
    }
};

TEST_F(SlopeRoundingTest, RatioBoxesClampToZeroToOneWithTwoDecimals)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_StrogPranonForm form(nullptr, &set);
    form.show();
    struct Case {
        const char* Typed;
        const char* Shown;
        double Used;
    };
    // Both boxes write the same Proportion, so each value is tried in both. The text shown and the
    // value used must be limited together: 1.7 becomes "1.00" and 1.0, not a corrected text over
    // an uncorrected number.
    for (const Case& c : {Case{"1.7", "1.00", 1.0}, Case{"-0.2", "0.00", 0.0}, Case{"0.25", "0.25", 0.25}})
        for (QLineEdit* e : {form.Panel->edRatioA, form.Panel->edRatioB}) {
            e->setText(c.Typed);
            emit e->textEdited(e->text());
            EXPECT_EQ(e->text().toStdString(), c.Shown) << c.Typed;
            EXPECT_DOUBLE_EQ(form.Panel->StrogPranon.Proportion, c.Used) << c.Typed;
        }
}

TEST_F(SlopeRoundingTest, ChecksComeInOrderAndOnlyTheActiveMethodsBoxesCount)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_StrogPranonForm form(nullptr, &set);
    form.show();
    TStrogPranonPanel& p = *form.Panel;
    const auto last = [this] { return Messages.empty() ? std::string() : Messages.back(); };
    // Each click stops at the first thing missing, so the test supplies one item at a time to
    // bring up the next message: side, slopes, outer distance, inner distance.
    form.ApplyBtnClick();
    EXPECT_EQ(last(), "Παρακαλώ επιλέξτε την πλευρά υπολογισμού");
    p.cbRight->setChecked(true);
    form.ApplyBtnClick();
    EXPECT_EQ(last(), "Παρακαλώ επιλέξτε τα πρανή υπολογισμού");
    p.cbEpix->setChecked(true);
    // Both distances are emptied at once to show that the outer one is reported first.
    p.edOuter->clear();
    p.edInner->clear();
    form.ApplyBtnClick();
    EXPECT_EQ(last(), "Παρακαλώ εισάγετε την οριζόντια απόσταση εξωτερικού σημείου");
    p.edOuter->setText("1");
    form.ApplyBtnClick();
    EXPECT_EQ(last(), "Παρακαλώ εισάγετε την οριζόντια απόσταση εσωτερικού σημείου");
    // Method B does not look at the boxes of method A, nor A at B's.
    p.rbMethodB->setChecked(true);
    const size_t before = Messages.size();
    form.ApplyBtnClick();
    EXPECT_EQ(Messages.size(), before);
    p.edRadius->clear();
    form.ApplyBtnClick();
    EXPECT_EQ(last(),
              "Παρακαλώ εισάγετε την ακτίνα του κύκλου για τον υπολογισμό του εσωτερικού και εξωτερικού σημείου");
    // The radius stays empty while method A runs, the same check the other way round.
    p.rbMethodA->setChecked(true);
    p.edInner->setText("1");
    const size_t then = Messages.size();
    form.ApplyBtnClick();
    EXPECT_EQ(Messages.size(), then);
    // With only the right side ticked side is 2, and with only fills ticked mEpixOryg is 2.
    EXPECT_EQ(p.side, 2);
    EXPECT_EQ(p.mEpixOryg, 2);
    EXPECT_TRUE(p.StrogPranon.useMethod1);
}

TEST_F(SlopeRoundingTest, BothSidesAndKindsRoundTheLeftFillAndTheRightCutEachTimeApplied)
{
    TSecProjectModel& set = SetWithSections(1);
    FillLeftCutRight(*set.Diatomh);
    TD_StrogPranonForm form(nullptr, &set);
    form.show();
    TStrogPranonPanel& p = *form.Panel;
    ASSERT_NE(p.StrogPranon.ToLineEpix, nullptr);
    ASSERT_NE(p.StrogPranon.ToLineOryg, nullptr);
    const int32_t fill = p.StrogPranon.ToLineEpix->eCode();
    const int32_t cut = p.StrogPranon.ToLineOryg->eCode();
    // Lines() tells the results apart by work code alone, so the fill and the cut need different
    // target works for the counts below to mean anything.
    ASSERT_NE(fill, cut);
    for (QCheckBox* c : {p.cbLeft, p.cbRight, p.cbOryg, p.cbEpix})
        c->setChecked(true);
    form.ApplyBtnClick();
    EXPECT_EQ(Lines(*set.Diatomh, fill), (std::pair{1, 1}));
    EXPECT_EQ(Lines(*set.Diatomh, cut), (std::pair{1, 0}));
    // A second click adds a line to each work and does not replace the first: the fill goes from
    // {1, 1} to {2, 2}, the cut from {1, 0} to {2, 0}.
    form.ApplyBtnClick();
    EXPECT_EQ(Lines(*set.Diatomh, fill), (std::pair{2, 2}));
    EXPECT_EQ(Lines(*set.Diatomh, cut), (std::pair{2, 0}));
    // Only cuts on a section whose slopes are both fills: nothing, silently.
    TDiatomh& d = *set.Diatomh;
    // Raising the third point from (10, -5) to (10, 5) puts the design line above the ground on
    // both sides, so no cut is left to round.
    d.Tex()->SetY(2, 5);
    p.cbEpix->setChecked(false);
    const size_t msgs = Messages.size();
    d.Curves.Count();
    const auto before = Lines(d, cut);
    form.ApplyBtnClick();
    EXPECT_EQ(Lines(d, cut), before);
    EXPECT_EQ(Messages.size(), msgs);
}

TEST_F(SlopeRoundingTest, BatchFormRoundsEveryChosenSectionAndRefusesWithoutAChoice)
{
    TSecProjectModel& set = SetWithSections(3);
    for (TIndexItem* e : set.SecIndex)
        FillLeftCutRight(*e->Diatomh);
    TD_MazStrogPranonForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    for (QCheckBox* c : {form.Panel->cbLeft, form.Panel->cbEpix})
        c->setChecked(true);
    // Row 1 is taken out of the choice, so its section must end with no line while its neighbours
    // get one each.
    form.ToggleRow(1);
    form.CalcBtnClick();
    const int32_t fill = form.Panel->StrogPranon.ToLineEpix->eCode();
    EXPECT_EQ(Lines(*set.SecIndex[0]->Diatomh, fill), (std::pair{1, 1}));
    EXPECT_EQ(Lines(*set.SecIndex[1]->Diatomh, fill), (std::pair{0, 0}));
    EXPECT_EQ(Lines(*set.SecIndex[2]->Diatomh, fill), (std::pair{1, 1}));
    EXPECT_TRUE(Messages.empty());
    // Two of three sections are chosen, so the first Ctrl+A chooses all and the second clears
    // them.
    form.ListKey(Qt::Key_A, Qt::ControlModifier);
    form.ListKey(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(form.SelectedCount(), 0);
    form.CalcBtnClick();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Δεν έχετε επιλέξει καμία διατομή."}));
    // Applying adds a line each time, so a count still at one shows that the refused run placed
    // nothing.
    EXPECT_EQ(Lines(*set.SecIndex[0]->Diatomh, fill), (std::pair{1, 1}));
}

TEST_F(SlopeRoundingTest, BatchRoundingFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(6);
    TD_MazStrogPranonForm form(&set, nullptr, nullptr);
    form.resize(860, 520);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_slope_rounding_form"));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// ---- benches ----

class BatchBenchTest : public testing::SectionWindowTest {};

TEST_F(BatchBenchTest, OptionsFrameShowsAndKeepsTheDefaultDecimalsAndEnablesTheStepsByKind)
{
    TD_AnabPropsFrame frame(nullptr);
    TAnabOptions o;
    // The default of three decimals applies to the stored value as well as to the text: after
    // SetData the option itself holds 1.235 and not 1.23456.
    o.StepX = 1.23456;
    o.StepKlish = -4;
    o.VertKlish = 12.5;
    // Step kind 1 opens the Y box alone, kind 2 both boxes and kind 0 the X box alone.
    o.StepKind = 1;
    frame.SetData(o);
    EXPECT_EQ(frame.edStepX->text().toStdString(), "1.235");
    EXPECT_DOUBLE_EQ(frame.Opt.StepX, 1.235);
    EXPECT_DOUBLE_EQ(frame.Opt.StepKlish, -4);
    EXPECT_DOUBLE_EQ(frame.Opt.VertKlish, 12.5);  // hidden, carried through
    EXPECT_FALSE(frame.edStepX->isEnabled());
    EXPECT_TRUE(frame.edStepY->isEnabled());
    frame.cbStepKind->setCurrentIndex(2);
    EXPECT_EQ(frame.Opt.StepKind, 2);
    EXPECT_TRUE(frame.edStepX->isEnabled());
    EXPECT_TRUE(frame.edStepY->isEnabled());
    frame.cbStepKind->setCurrentIndex(0);
    EXPECT_TRUE(frame.edStepX->isEnabled());
    EXPECT_FALSE(frame.edStepY->isEnabled());
    // A box writes its value at once; a slope of the ground takes no sign.
    frame.edGroundKlishMax->setText("-30");
    EXPECT_DOUBLE_EQ(frame.Opt.GroundKlishMax, 30);
}

TEST_F(BatchBenchTest, NeverComputedSectionsGiveOneErrorEachAndReportNone)
{
    TSecProjectModel& set = SetWithSections(3);
    TD_MazAnabForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    // A filled work list rules out a missing work as the reason for the errors counted below.
    ASSERT_GT(form.ComboAnabErg->count(), 0);
    form.CalcBtnClick();
    int errors = 0;
    std::string report;
    for (int32_t i = 0; i < set.Errors->Count(); ++i) {
        const TSecError* e = set.Errors->Item(i);
        errors += e->Kind == secError ? 1 : 0;
        if (e->Kind == secInfo)
            report = e->Msg.Mess;
    }
    // The run goes on after a section fails: three sections give three errors, and the closing
    // report still comes, with a count of 0.
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(form.aCount, 0);
    EXPECT_EQ(report, "[Πληροφορία] Ολοκληρώθηκε η εισαγωγή αναβαθμών σε 0 διατομές.");
}

TEST_F(BatchBenchTest, ClosingWithoutARunStoresTheOptionsInTheSet)
{
    TSecProjectModel& set = SetWithSections(2);
    TD_MazAnabForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    // The value is typed and the form closed without CalcBtnClick, so closing alone has to carry
    // the options into the set.
    form.aFrame->edStepY->setText("0.75");
    form.CloseBtnClick();
    EXPECT_DOUBLE_EQ(set.AnabOptions.StepY, 0.75);
}

TEST_F(BatchBenchTest, BatchBenchFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(6);
    TD_MazAnabForm form(&set, nullptr, nullptr);
    form.resize(820, 560);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_bench_form"));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// ---- walls ----

class BatchWallTest : public testing::SectionWindowTest {};

TEST_F(BatchWallTest, MissingTableOrDiagramStopsTheRunButTheSettingsAreKept)
{
    TSecProjectModel& set = SetWithSections(2);
    // Matrixes owns the tables and CurMatrix is a plain pointer to one of them. It has to be set
    // to null along with the clearing, or it would point to a destroyed table.
    set.ToixiaLib.Matrixes.clear();
    set.ToixiaLib.CurMatrix = nullptr;
    TD_MazToixiaForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.edKlish->setText("50");
    form.edMargin->setText("0.5");
    form.CalcBtnClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν υπάρχει επιλεγμένος πίνακας τοιχίων.");
    // The slope and the margin reach the library although the run was refused, so they are stored
    // before the table is checked.
    EXPECT_DOUBLE_EQ(set.ToixiaLib.ToixioKlish, 50);
    EXPECT_DOUBLE_EQ(set.ToixiaLib.ToixioMargin, 0.5);
    EXPECT_EQ(set.Errors->Count(), 0);  // nothing ran, nothing reported

    // The new table is seen only after InitializeForm runs again. It then becomes the current one,
    // and the next click gets past the table check to the missing diagram.
    set.ToixiaLib.Matrixes.push_back(std::make_unique<TToixioMatrix>());
    form.InitializeForm();
    form.rbDiag->setChecked(true);
    form.DxDiag = nullptr;
    form.CalcBtnClick();
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1], "Δεν έχετε επιλέξει διάγραμμα για τον ορισμό της απόστασης.");
    EXPECT_EQ(set.ToixiaLib.CurMatrix, set.ToixiaLib.Matrixes[0].get());
}

TEST_F(BatchWallTest, DiagramOffsetAddsTheSignedValueAndCountsNothingOutsideTheDiagram)
{
    TSecProjectModel& set = SetWithSections(3);  // stations 0, 20, 40
    TD_MazToixiaForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    TDiagramma diagram;
    // The diagram covers stations 0 to 20. The section at 20 gets a value, while the one at 40
    // lies past the end, where ValueAt gives Undefined.
    diagram.NewPointXth(0, 2);
    diagram.NewPointXth(20, 4);
    TDiatomh& beyond = *set.SecIndex[2]->Diatomh;
    TDiatomh& inside = *set.SecIndex[1]->Diatomh;
    inside.Axes[2].X = 1;
    beyond.Axes[2].X = 1;
    form.Dx = 0.5;
    // In this mode the axis position does not count: the offset is 0.5, not 1.5, although the axis
    // stands at 1.
    EXPECT_DOUBLE_EQ(form.WallOffset(inside), 0.5);  // Δx mode
    form.rbDiag->setChecked(true);
    form.DxDiag = &diagram;
    const double v = diagram.ValueAt(inside.KmAA());
    ASSERT_NE(v, Undefined);
    // The offset is the axis position plus the diagram value plus Dx. With a value of 4 that is 1
    // + 4 + 0.5 = 5.5, and with the sign box ticked 1 - 4 + 0.5 = -2.5.
    EXPECT_DOUBLE_EQ(form.WallOffset(inside), 1 + v + 0.5);
    form.cbDiagSign->setChecked(true);
    EXPECT_DOUBLE_EQ(form.WallOffset(inside), 1 - v + 0.5);
    ASSERT_EQ(diagram.ValueAt(beyond.KmAA()), Undefined);
    // Undefined is a marker and must stay out of the sum. The value counts as 0, which leaves 1 +
    // 0.5, and the sign box, still ticked, makes no difference.
    EXPECT_DOUBLE_EQ(form.WallOffset(beyond), 1.5);
}

TEST_F(BatchWallTest, BatchWallFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(4);
    TD_MazToixiaForm form(&set, nullptr, nullptr);
    form.resize(760, 480);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_wall_form"));
}

TEST_F(BatchWallTest, ReversedWallsSettingChangesAtOnce)
{
    TSecProjectModel& set = SetWithSections(1);
    // WallsReversed outlives the test, so its value is put back at the end. The checks in between
    // are EXPECT and not ASSERT: a failing ASSERT would return early and leave the changed value
    // for the tests that follow.
    const bool saved = WallsReversed;
    WallsReversed = false;
    TD_MazToixiaForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_FALSE(form.cbReversed->isChecked());
    // Ticking the box changes the setting straight away, with no run and no closing of the form.
    form.cbReversed->setChecked(true);
    EXPECT_TRUE(WallsReversed);
    WallsReversed = saved;
}

}  // namespace
}  // namespace vialtro

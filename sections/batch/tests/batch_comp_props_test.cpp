// The batch composite properties: the default road order, participation
// and earthwork mode handed to the chosen composite sections.
#include "sections/batch/maz_comp_props_form.h"

#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "geometry/unique_list.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace vialtro {
namespace {

// Drives the batch form over a small composite set and reads the result back from the join orders.
// CompositeSet gives the sections and the set's default deliberately different values, so a
// changed or kept value shows where it came from. Each test builds its own set and form; those
// that apply changes call InitializeForm first, then set the controls, then CalcBtnClick. Roads
// and Valid flatten a join order into vectors whose positions match, so one road's order and
// participation can be compared together.
class CompositeProperties : public testing::SectionWindowTest {
protected:
    static TDiatJoinOrderItem* Item(const TDiatJoinOrder& o, int32_t i)
    {
        // The list's element is cast without a check, so the index must be in range and the list
        // must hold only join-order items.
        return static_cast<TDiatJoinOrderItem*>((*o.Diat)[i]);
    }
    static std::vector<int32_t> Roads(const TDiatJoinOrder& o)
    {
        std::vector<int32_t> r;
        for (int32_t i = 0; i < o.Diat->Count(); ++i)
            r.push_back(Item(o, i)->RoadId);
        return r;
    }
    static std::vector<bool> Valid(const TDiatJoinOrder& o)
    {
        std::vector<bool> r;
        for (int32_t i = 0; i < o.Diat->Count(); ++i)
            r.push_back(Item(o, i)->Valid);
        return r;
    }
    // A composite set of two sections, each joining roads 7, 8 and 9 in
    // that order, all taking part, one earthwork; the default order 9, 7, 8
    // with road 8 left out and many earthworks.
    TSecProjectModel& CompositeSet()
    {
        TSecProjectModel& set = NewSet(true);
        for (const double km : {0.0, 20.0})
            AddSection(set, "Σ" + std::to_string(int(km)), km);
        // The search runs again after each deletion because the remaining indices may shift; it
        // ends when the name gives a negative index.
        for (int32_t at = set.SecIndex.IndexOfName("??"); at >= 0; at = set.SecIndex.IndexOfName("??"))
            set.DelDiatByIndex(at);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            TDiatomh* d = set.SecIndex[i]->Diatomh.get();
            d->SubDiats = std::make_unique<TDiatJoinOrder>();
            int32_t order = 0;
            // Roads 7, 8 and 9 get order keys 0, 1 and 2.
            for (const int32_t road : {7, 8, 9})
                d->SubDiats->AddRoad(road, order++);
            d->SubDiats->Diat->Sort();
            d->SubDiats->OneTex = true;
            // Starts false so that a later true can only come from applying the order.
            d->SubDiats->WithOrder = false;
        }
        set.DefRoadOrder = std::make_unique<TDiatJoinOrder>();
        set.DefRoadOrder->AddRoad(9, 0);
        set.DefRoadOrder->AddRoad(7, 1);
        // AddRoad hands back the new item, which lets road 8 be left out while keeping its third
        // place.
        set.DefRoadOrder->AddRoad(8, 2)->Valid = false;
        set.DefRoadOrder->Diat->Sort();
        set.DefRoadOrder->OneTex = false;
        set.DiatomhId = set.SecIndex[0]->Diatomh->id();
        set.ReloadDiatomh();
        return set;
    }
    // Needs a section whose SubDiats is already filled, as CompositeSet does; the reference reads
    // the live section, not a copy.
    static TDiatJoinOrder& SubOf(TSecProjectModel& set, int32_t i) { return *set.GetCSectionByIndex(i)->SubDiats; }
};

TEST_F(CompositeProperties, TheFormShowsTheDefaultOrderAndHidesTheBranchAndTypicalFilters)
{
    TSecProjectModel& set = CompositeSet();
    TD_MazCompPropsForm form(&set, nullptr, nullptr, &Project);
    form.InitializeForm();
    ASSERT_EQ(form.OrderFrame->ListView1->count(), 3);
    // Row 2 is road 8, third in the default 9, 7, 8.
    EXPECT_EQ(form.OrderFrame->ListView1->item(2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(form.rbManyTex->isChecked());
    EXPECT_TRUE(form.cbOrder->isChecked() && form.cbValid->isChecked() && form.cbOneTex->isChecked());
    // The form is never shown here, so isVisible would be false for every control; isHidden is
    // true only for those hidden explicitly.
    EXPECT_TRUE(form.cbFltTyp->isHidden());
    EXPECT_TRUE(form.cbFltKladoi->isHidden());
}

TEST_F(CompositeProperties, EarthworkOnlyKeepsEachSectionsOrderAndParticipation)
{
    TSecProjectModel& set = CompositeSet();
    TD_MazCompPropsForm form(&set, nullptr, nullptr, &Project);
    form.InitializeForm();
    // Only cbOneTex stays ticked, so just the earthwork mode should reach the sections.
    form.cbOrder->setChecked(false);
    form.cbValid->setChecked(false);
    form.CalcBtnClick();
    for (int32_t i = 0; i < 2; ++i) {
        const TDiatJoinOrder& o = SubOf(set, i);
        // Copying the form's order would give 9, 7, 8 here, and copying its participation would
        // give false for road 8.
        EXPECT_EQ(Roads(o), (std::vector<int32_t>{7, 8, 9})) << i;
        EXPECT_EQ(Valid(o), (std::vector<bool>{true, true, true})) << i;
        // The sections started with true, so false proves the form's many-earthworks choice
        // arrived.
        EXPECT_FALSE(o.OneTex) << i;
        EXPECT_FALSE(o.WithOrder) << i;
    }
    // The set's default takes the form's state whatever is applied.
    EXPECT_TRUE(set.DefRoadOrder->WithOrder);
    EXPECT_EQ(Roads(*set.DefRoadOrder), (std::vector<int32_t>{9, 7, 8}));
}

TEST_F(CompositeProperties, OrderAndParticipationFollowTheReorderedFrameAndTheDefaultKeepsThem)
{
    TSecProjectModel& set = CompositeSet();
    TD_MazCompPropsForm form(&set, nullptr, nullptr, &Project);
    form.InitializeForm();
    // Road 8 moved to the top and ticked, road 7 unticked: 8, 9, 7.
    QListWidget* list = form.OrderFrame->ListView1;
    // takeItem detaches the row and passes its ownership to the caller, and insertItem gives it
    // back to the list. It runs first, so 9, 7, 8 becomes 9, 7 and then 8, 9, 7.
    list->insertItem(0, list->takeItem(2));
    list->item(0)->setCheckState(Qt::Checked);
    // Row numbers now follow the new order: row 2 is road 7.
    list->item(2)->setCheckState(Qt::Unchecked);
    // The default began with many earthworks, so this choice must change it.
    form.rbOneTex->setChecked(true);
    form.CalcBtnClick();
    EXPECT_EQ(Roads(*set.DefRoadOrder), (std::vector<int32_t>{8, 9, 7}));
    EXPECT_EQ(Valid(*set.DefRoadOrder), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(set.DefRoadOrder->OneTex);
    for (int32_t i = 0; i < 2; ++i) {
        const TDiatJoinOrder& o = SubOf(set, i);
        EXPECT_EQ(Roads(o), (std::vector<int32_t>{8, 9, 7})) << i;
        EXPECT_EQ(Valid(o), (std::vector<bool>{true, true, false})) << i;
        EXPECT_TRUE(o.OneTex) << i;
        EXPECT_TRUE(o.WithOrder) << i;
    }
}

TEST_F(CompositeProperties, FormMatchesItsGoldenImage)
{
    TSecProjectModel& set = CompositeSet();
    TD_MazCompPropsForm form(&set, nullptr, nullptr, &Project);
    // The size is fixed before showing because the image comparison depends on it.
    form.resize(900, 560);
    form.show();
    // Lets pending layout and paint events run before the form is compared.
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_composite_properties_form"));
}

}  // namespace
}  // namespace vialtro

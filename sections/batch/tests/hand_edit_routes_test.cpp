// Every route by which the user changes sections' lines outside a section's
// own history (the batch works of the sections window, the text imports,
// a section made or copied by hand) records the edit by hand on each section
// it changed and on no other: the plan's ground update asks about those
// before it takes their ground again, and about nothing a route left alone.
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/batch/maz_crop_diats_form.h"
#include "sections/batch/maz_diax_diats_form.h"
#include "sections/batch/maz_diax_form.h"
#include "sections/batch/maz_egarsies_form.h"
#include "sections/curve.h"
#include "sections/ui/new_dia_form.h"
#include "sections/works/section_text.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace vialtro {
namespace hand_edit_routes {

class HandEditRoutes : public testing::SectionWindowTest {
public:
    using SectionWindowTest::Answers;
};

// The fixture's three sections are Δ1, Δ2 and Δ3 at 0, 20 and 40; a route
// works on the sections it is given (Δ1 and Δ2 where it takes a choice).
struct TRoute {
    const char* Name;
    std::function<void(HandEditRoutes&, TSecProjectModel&)> Run;
    // The sections the route changed, by name.
    std::set<std::string> Edited;
};

// A batch form with the last section left out of the choice.
template <class Form>
void ChooseTheFirstTwo(Form& f)
{
    f.InitializeForm();
    f.ToggleRow(2);
    ASSERT_EQ(f.SelectedCount(), 2);
}

const TErgasiaItem& Ground(TSecProjectModel& set) { return set.Ergasies->Ergasia(1); }

// A work of the catalogue whose lines need no placement.
const TErgasiaItem* PlainWork(TSecProjectModel& set)
{
    for (int32_t code = 16; code <= 30; ++code) {
        const TErgasiaItem& w = set.Ergasies->Ergasia(code);
        if (w.eCode() == code && w.fCode() > 3 && w.fCode() != 6 && w.fCode() != 8 && w.fCode() != 12)
            return &w;
    }
    return nullptr;
}

// Batch > Sections Management on Δ1 and Δ2 in the mode (1 delete the lines
// but the ground, 2 shift them 0.5 across and 0.25 up).
void ManageSections(HandEditRoutes& t, TSecProjectModel& set, int Mode)
{
    TD_MazDiaxDiatsForm f(&set, nullptr, nullptr);
    ChooseTheFirstTwo(f);
    f.rbMode[Mode]->click();
    f.edDx->setText("0.5");
    f.edDh->setText("0.25");
    t.Answers = {mrYes};
    f.CalcBtnClick();
}

// The New Section dialog (Copy the current one with Copy) OK'd with the
// section Ν at 70.
void SectionByHand(TSecProjectModel& set, bool Copy)
{
    TD_NewDiaForm f;
    f.CopyMode = Copy;
    f.aSec = &set;
    f.FormShow();
    f.edName->setText("Ν");
    f.edKm->setText("70");
    f.btnOkClick();
    ASSERT_GE(set.SecIndex.IndexOfName("Ν"), 0);
}

const TRoute Routes[] = {
    {"LinesManagementMovesTheGround",
     [](HandEditRoutes& t, TSecProjectModel& set) {
         TD_MazDiaxForm f(&set, nullptr, nullptr);
         ChooseTheFirstTwo(f);
         f.aMode = 3;
         f.AlterOK = true;
         f.FromLine = &Ground(set);
         f.FromLineNo = 1;
         f.AllFrom = 0;
         f.AlterMode = 0;
         f.X = 0;
         f.Y = 0.5;
         t.Answers = {mrYes};
         f.CalcBtnClick();
     },
     {"Δ1", "Δ2"}},
    {"LinesManagementDeletesALineOnlyOneSectionHas",
     [](HandEditRoutes& t, TSecProjectModel& set) {
         const TErgasiaItem* w = PlainWork(set);
         ASSERT_NE(w, nullptr);
         TCurve* line = set.SecIndex[1]->Diatomh->NewCurveByEKS(w->eCode(), 0, 0);
         line->AutoRemove = false;
         line->NewPoint(-1, spPoint, -1, 100, 0);
         line->NewPoint(-1, spPoint, 1, 100, 0);
         TD_MazDiaxForm f(&set, nullptr, nullptr);
         f.InitializeForm();
         f.aMode = 4;
         f.FromLine = w;
         f.FromLineNo = 1;
         f.AllFrom = 0;
         t.Answers = {mrYes};
         f.CalcBtnClick();
         EXPECT_EQ(set.SecIndex[1]->Diatomh->CurveByEKSCount(w->eCode(), 0, 0), 0);
     },
     {"Δ2"}},
    {"GroundFromCrossfalls",
     [](HandEditRoutes& t, TSecProjectModel& set) {
         auto* diagrams = dynamic_cast<TDiagrammata*>(set.GetRoadSet()->Diagrammata.get());
         ASSERT_NE(diagrams, nullptr);
         TDiagramma& crossfall = diagrams->ReNewDiagramma(12, "Crossfall");
         crossfall.NewPoint(0, 2.5);
         crossfall.NewPoint(100, 2.5);
         TD_MazEgarsiesForm f(&set, nullptr, nullptr);
         ChooseTheFirstTwo(f);
         t.Answers = {mrYes};
         f.CalcBtnClick();
         EXPECT_EQ(set.SecIndex[0]->Diatomh->Fys()->Count(), 3);
     },
     {"Δ1", "Δ2"}},
    {"LinesCroppedRightOfTheAxis",
     [](HandEditRoutes&, TSecProjectModel& set) {
         TD_MazCropDiatsForm f(&set, nullptr, nullptr);
         ChooseTheFirstTwo(f);
         f.CropFrame->SetFrameData(2, 0);
         f.CalcBtnClick();
     },
     {"Δ1", "Δ2"}},
    {"SectionsManagementShiftsTheLines",
     [](HandEditRoutes& t, TSecProjectModel& set) { ManageSections(t, set, 2); },
     {"Δ1", "Δ2"}},
    {"SectionsManagementDeletesTheLinesButTheGround",
     [](HandEditRoutes& t, TSecProjectModel& set) {
         ManageSections(t, set, 1);
         EXPECT_EQ(set.SecIndex[0]->Diatomh->Tex()->Count(), 0);
     },
     {"Δ1", "Δ2"}},
    {"TextImportUpdatesTheGroundOfTheSectionsItNames",
     [](HandEditRoutes&, TSecProjectModel& set) {
         ImportAsciiText(set, "*\nΔ1 0\n-5 100\n5 101\n*\nΔ2 20\n-5 100\n5 102\n*\n", 1, imUpdate, {}, {},
                         FindByName);
     },
     {"Δ1", "Δ2"}},
    {"TextImportCreatesASection",
     [](HandEditRoutes&, TSecProjectModel& set) {
         ImportAsciiText(set, "*\nΝ 70\n-5 100\n5 101\n*\n", 1, imCreate, {}, {}, FindByName);
         ASSERT_GE(set.SecIndex.IndexOfName("Ν"), 0);
     },
     {"Ν"}},
    {"PointListImportCreatesItsSections",
     [](HandEditRoutes&, TSecProjectModel& set) {
         std::vector<TXYZDiat> lists(2);
         lists[0].name = "Α";
         lists[0].pnt = {{1000, 2000, 100}, {1005, 2000, 101}};
         lists[1].name = "Β";
         lists[1].pnt = {{1000, 2020, 100}, {1005, 2020, 102}};
         ImportAsciiXYH(set, lists, 1, imCreate, {}, {}, true, FindByName);
         ASSERT_EQ(set.SecIndex.Count(), 2);
     },
     {"Α", "Β"}},
    {"NewSectionByHand", [](HandEditRoutes&, TSecProjectModel& set) { SectionByHand(set, false); }, {"Ν"}},
    {"SectionCopiedByHand", [](HandEditRoutes&, TSecProjectModel& set) { SectionByHand(set, true); }, {"Ν"}},
};

class HandEditRouteTable : public HandEditRoutes, public ::testing::WithParamInterface<size_t> {};

TEST_P(HandEditRouteTable, MarksEverySectionItChangedAndNoOther)
{
    const TRoute& route = Routes[GetParam()];
    TSecProjectModel& set = SetWithSections(3);
    for (const TIndexItem* e : set.SecIndex)
        ASSERT_FALSE(e->Diatomh->HandEdited);
    ASSERT_NO_FATAL_FAILURE(route.Run(*this, set));
    std::set<std::string> marked;
    for (const TIndexItem* e : set.SecIndex)
        if (e->Diatomh && e->Diatomh->HandEdited)
            marked.insert(e->Diatomh->Name());
    EXPECT_EQ(marked, route.Edited);
    EXPECT_EQ(set.HoldsHandEdits(), !route.Edited.empty());
}

INSTANTIATE_TEST_SUITE_P(SectionRoutes, HandEditRouteTable, ::testing::Range<size_t>(0, std::size(Routes)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return Routes[i.param].Name; });

// A batch work that finds nothing to change in a section leaves it as the
// plan gave it: no question about it later.
TEST_F(HandEditRoutes, ALinesManagementRunThatChangesNothingMarksNothing)
{
    TSecProjectModel& set = SetWithSections(3);
    const TErgasiaItem* w = PlainWork(set);
    ASSERT_NE(w, nullptr);
    TD_MazDiaxForm f(&set, nullptr, nullptr);
    f.InitializeForm();
    f.aMode = 4;
    f.FromLine = w;
    f.FromLineNo = 1;
    f.AllFrom = 0;
    Answers = {mrYes};
    f.CalcBtnClick();
    EXPECT_FALSE(set.HoldsHandEdits());
}

}  // namespace hand_edit_routes
}  // namespace vialtro

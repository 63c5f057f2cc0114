// The road selection dialog over two given road sets (the branches of a
// merge) and over the roads of a project without views.
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "plan/ui/select_road_form.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

// Checks the entries, their order and the chosen road of the road selection dialog on projects
// built in memory, with no plan window. Each test makes a TPlanProject, adds named roads with
// AddRoad, passes road set ids or the project to the dialog code and reads the combo box through
// Entries. The model registry is shared by the whole process, so TPlanProject swaps in its own for
// its lifetime and puts the former one back at the end.
struct TPlanProject {
    // Copied as a member initialiser, which runs before the constructor body empties the registry.
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        // Members are destroyed after this body, so without the reset the project would still be
        // alive when the registry changes back.
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TRoad* AddRoad(const char* name)
    {
        TRoad* road = Plan().NewRoad(true);
        for (double x : {0.0, 100.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
        }
        road->GetRoadSet()->Name = name;
        return road;
    }
};

std::vector<std::string> Entries(const QComboBox& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i)
        out.push_back(c.itemText(i).toStdString());
    return out;
}

}  // namespace

TEST(SelectRoadVariants, TwoRoadSetsKeepTheirOrderWithoutTheAllRoadsBoxOrAPreview)
{
    TPlanProject p;
    TRoad* a = p.AddRoad("Κλάδος 2");
    TRoad* b = p.AddRoad("Κλάδος 10");
    TRoad* c = p.AddRoad("Άλλος");
    TSelectRoadForm form;
    form.FillForm(*p.Project, a->RoadSetID, b->RoadSetID);
    EXPECT_EQ(Entries(*form.ComboBox1), (std::vector<std::string>{"Κλάδος 2", "Κλάδος 10"}));
    // The same two ids swapped: the entries follow the arguments, so no sort by name takes part,
    // and the second fill replaces the first list instead of adding to it.
    form.FillForm(*p.Project, b->RoadSetID, a->RoadSetID);
    EXPECT_EQ(Entries(*form.ComboBox1), (std::vector<std::string>{"Κλάδος 10", "Κλάδος 2"}));
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
    EXPECT_TRUE(form.chkAllRoads->isHidden());
    EXPECT_FALSE(form.chkAllRoads->isChecked());
    EXPECT_EQ(form.PrevRoad, nullptr);
    for (TRoad* r : {a, b, c})
        EXPECT_FALSE(r->PreviewDraw);
    EXPECT_EQ(form.SelectedRoad().Road, b);
    form.ComboBox1->setCurrentIndex(1);
    form.ComboBox1Change();
    EXPECT_EQ(form.SelectedRoad().Road, a);
    EXPECT_FALSE(form.SelectedRoad().AllRoads);
    EXPECT_EQ(LastChosenRoad(), a);
    // Without a plan window nothing is previewed.
    EXPECT_FALSE(a->PreviewDraw);
}

TEST(SelectRoadVariants, AProjectWithoutViewsListsEveryRoadSetThatHasARoad)
{
    TPlanProject p;
    p.AddRoad("Δρόμος 10");
    TRoad* two = p.AddRoad("Δρόμος 2");
    p.AddRoad("δρόμος 3");
    // A road set without a plan road is not listed.
    p.Project->Manager->AddRoadSet(-1)->Name = "Χωρίς δρόμο";
    TSelectRoadForm form;
    form.FillForm(*p.Project, true);
    // Added as 10, 2, 3 and listed as 2, 3, 10: the numbers are ordered by value, where plain text
    // order would put 10 before 2, and the small δ does not move its road to the end.
    EXPECT_EQ(Entries(*form.ComboBox1), (std::vector<std::string>{"Δρόμος 2", "δρόμος 3", "Δρόμος 10"}));
    EXPECT_FALSE(form.chkAllRoads->isHidden());
    EXPECT_EQ(form.SelectedRoad().Road, two);
    EXPECT_EQ(form.PrevRoad, nullptr);
    form.chkAllRoads->setChecked(true);
    EXPECT_FALSE(form.ComboBox1->isEnabled());
    EXPECT_TRUE(form.SelectedRoad().AllRoads);
    // Filling again without the all-roads choice must also free the combo box, which the ticked
    // box had disabled.
    form.FillForm(*p.Project, false);
    EXPECT_TRUE(form.chkAllRoads->isHidden());
    EXPECT_TRUE(form.ComboBox1->isEnabled());
}

// A merge asks for its merged profile's branch in this dialog: the shorter
// branch first, the road set of the one chosen, -1 on Cancel.
TEST(SelectRoadVariants, TheMergeQuestionAnswersTheRoadSetChosenOrNoneOnCancel)
{
    TPlanProject p;
    TRoad* a = p.AddRoad("Κλάδος 2");
    TRoad* b = p.AddRoad("Κλάδος 10");
    std::vector<std::string> shown;
    const auto pickSecond = [&](QDialog& d) {
        auto& form = static_cast<TSelectRoadForm&>(d);
        shown = Entries(*form.ComboBox1);
        form.ComboBox1->setCurrentIndex(1);
        form.ComboBox1Change();
        return static_cast<int>(QDialog::Accepted);
    };
    // The second road set is passed first, so index 1 is "Κλάδος 2" and its id comes back.
    EXPECT_EQ(AskRoadOfTwo(nullptr, *p.Project, b->RoadSetID, a->RoadSetID, pickSecond), a->RoadSetID);
    EXPECT_EQ(shown, (std::vector<std::string>{"Κλάδος 10", "Κλάδος 2"}));
    EXPECT_EQ(AskRoadOfTwo(nullptr, *p.Project, a->RoadSetID, b->RoadSetID,
                           [](QDialog&) { return static_cast<int>(QDialog::Rejected); }),
              -1);
}

// The updates between the plan road and the profile on the sample: equal
// stations keep the profile's lines, a difference rebuilds the stations
// and keeps every line, edge lines
// are replaced rather than added, a missing profile is made, and the
// question and refusals.
#include "updates/profile_plan_updates.h"
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/section.h"
#include "road/dia_place.h"
#include "road/road.h"

#include <algorithm>
#include <filesystem>

using namespace vialtro;

namespace {

constexpr uint32_t Ground = 1u << 2, PavementEdges = 1u << 6, Silent = 1u << 12, NewGroundLine = 1u << 16;

struct ProfileFromPlan : vialtro::testing::SampleWindow {
    TRoadSet* Set = nullptr;
    TLse* Lse = nullptr;
    TRoad* Road = nullptr;

    void OpenSample()
    {
        SampleWindow::OpenSample();
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->LseExists)
                Set = set.get();
        ASSERT_NE(Set, nullptr);
        Lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(Set->Id));
        Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Set->Id));
        ASSERT_TRUE(Lse && Road);
    }
    int Named(const std::string& Name) const
    {
        int n = 0;
        for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
            n += Lse->MLines[i]->Props.Name == Name;
        return n;
    }
};

TEST_F(ProfileFromPlan, EqualStationsKeepTheLinesAndADifferenceRebuildsTheStationsLosingNoGroundLine)
{
    OpenSample();
    const int64_t stations = Lse->Sections.Count();
    ASSERT_EQ(stations, static_cast<int64_t>(Road->DiaPlaceList.size()));
    TMhkoLine* other = Lse->NewMLine();
    for (int64_t i = 0; i < stations; ++i)
        other->Addpoint(-1, 1.0, true);
    const int64_t lines = Lse->MLines.Count();
    Road->BuildInfo.RoadBuildNo = 42;
    Form->Project->ForceSave = false;
    ASSERT_TRUE(UpdateProfileFromPlan(*Form->Project, Set->Id, Ground | Silent));
    EXPECT_EQ(Lse->Sections.Count(), stations);
    EXPECT_EQ(Lse->MLines.Count(), lines) << "equal stations keep every ground line";
    EXPECT_EQ(Lse->MLines[Lse->CurrentMhko]->Points.Count(), stations);
    EXPECT_EQ(Lse->BuildInfo.RoadBuildNo, 42);
    EXPECT_EQ(Road->BuildInfo.LseBuildNo, Lse->BuildInfo.LseBuildNo);
    EXPECT_TRUE(Form->Project->ForceSave);
    // The sample's terrain lies under the whole road: every station found.
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text;
    for (int64_t i = 0; i < stations; ++i)
        EXPECT_TRUE(Lse->MLines[Lse->CurrentMhko]->Points[i]->Valid) << i;

    // A new ground line each time, named after the terrain, while the
    // stations agree.
    ASSERT_TRUE(UpdateProfileFromPlan(*Form->Project, Set->Id, NewGroundLine | Silent));
    EXPECT_EQ(Lse->MLines.Count(), lines + 1);

    // One name differs: the stations are the road's again and no ground
    // line is lost. The line named after the terrain is sampled from it
    // again, the lines no terrain gives (the sample's rock line and the one
    // added here) keep their heights, each named in a message.
    TMhkoLine* fromTerrain = Lse->MLines[Lse->CurrentMhko];
    Lse->CurrentMhko = 0;
    const TMhkoLine* current = Lse->MLines[0];
    std::vector<double> kept;
    for (int64_t i = 0; i < stations; ++i)
        kept.push_back(other->Points[i]->y);
    fromTerrain->Points[5]->y += 50;
    Lse->Sections[3]->Name = "άλλο";
    Messages.clear();
    ASSERT_TRUE(UpdateProfileFromPlan(*Form->Project, Set->Id, Ground | Silent));
    EXPECT_EQ(Lse->MLines.Count(), lines + 1);
    EXPECT_EQ(Lse->MLines[Lse->CurrentMhko], current);
    EXPECT_EQ(Lse->Sections.Count(), stations);
    EXPECT_EQ(Lse->Sections[3]->Name, Road->DiaPlaceList[3]->Name);
    for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
        EXPECT_EQ(Lse->MLines[i]->Points.Count(), stations) << Lse->MLines[i]->Props.Name;
    for (int64_t i = 0; i < stations; ++i)
        EXPECT_EQ(other->Points[i]->y, kept[size_t(i)]) << i;
    EXPECT_NEAR(fromTerrain->Points[5]->y, current->Points[5]->y, 1e-9) << "sampled from its terrain again";
    int carried = 0;
    for (const TMessageRequest& m : Messages)
        carried += m.Text.find("δεν προέρχεται από έδαφος") != std::string::npos;
    EXPECT_EQ(carried, 2) << "the rock line and the added one";

    // Without the ground a difference is refused.
    Messages.clear();
    Lse->Sections[3]->Name = "άλλο";
    EXPECT_FALSE(UpdateProfileFromPlan(*Form->Project, Set->Id, PavementEdges | Silent));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text.rfind("Η Οριζοντιογραφία με την Μηκοτομή δεν έχουν τις ίδιες διατομές.", 0), 0u);
}

TEST_F(ProfileFromPlan, EdgeLinesAreReplacedAndTheQuestionEndsInTheLanguagesQuestionMark)
{
    OpenSample();
    ASSERT_TRUE(UpdateProfileFromPlan(*Form->Project, Set->Id, PavementEdges | Silent));
    ASSERT_TRUE(UpdateProfileFromPlan(*Form->Project, Set->Id, PavementEdges | Silent));
    EXPECT_EQ(Named("Αριστ. Οριογραμμή Οδ."), 1);
    EXPECT_EQ(Named("Δεξιά Οριογραμμή Οδ."), 1);
    for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
        EXPECT_EQ(Lse->MLines[i]->Points.Count(), Lse->Sections.Count());

    // No to the question changes nothing.
    const int64_t lines = Lse->MLines.Count();
    Answers = {mrNo};
    EXPECT_FALSE(UpdateProfileFromPlan(*Form->Project, Set->Id, Ground | PavementEdges));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Θέλετε να γίνει ενημέρωση της Μηκοτομής του δρόμου \"" + Road->Name() +
                                    "\" με έδαφος, έδαφος οριογρ. οδοστρώματος;");
    EXPECT_EQ(Lse->MLines.Count(), lines);

    // In English it ends in the English question mark, not the Greek one.
    const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() /
                                                       "resources" / "i18n" / "i18n.txt");
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    struct TGreekAgain {
        ~TGreekAgain() { FreeTranslations(); }
    } greekAgain;
    Answers = {mrNo};
    EXPECT_FALSE(UpdateProfileFromPlan(*Form->Project, Set->Id, Ground | PavementEdges));
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].Text.back(), '?') << Messages[1].Text;
    EXPECT_EQ(Messages[1].Text.find(';'), std::string::npos) << Messages[1].Text;
    // The road's name and the words after it on one line, a space between.
    EXPECT_NE(Messages[1].Text.find("\" with ground"), std::string::npos) << Messages[1].Text;
}

TEST_F(ProfileFromPlan, ARoadWithoutAProfileGetsOneWithAGroundLine)
{
    OpenSample();
    TRoadSet* bare = nullptr;
    for (const auto& set : Form->Project->Manager->RoadSets)
        if (!set->LseExists && set->RoadExists())
            bare = set.get();
    ASSERT_NE(bare, nullptr);
    auto* road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(bare->Id));
    ASSERT_TRUE(UpdateProfileFromPlan(*Form->Project, bare->Id, PavementEdges | Silent));
    EXPECT_TRUE(bare->LseExists);
    auto* made = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(bare->Id));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Sections.Count(), static_cast<int64_t>(road->DiaPlaceList.size()));
    EXPECT_EQ(made->MLines.Count(), 3) << "the ground line and the two pavement edges";
    EXPECT_EQ(made->CurrentMhko, 0);
    EXPECT_EQ(made->MLines[0]->Points.Count(), made->Sections.Count());

    // A road set without a road: refused.
    EXPECT_FALSE(UpdateProfileFromPlan(*Form->Project, 9999, Ground | Silent));
    EXPECT_FALSE(UpdateProfileFromPlan(*Form->Project, bare->Id, 0)) << "no option does nothing";
}

}  // namespace

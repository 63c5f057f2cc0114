// A batch of sections with the form's defaults on the untouched samples
// gives the areas the samples keep, on one worker as on several: the
// samples' generator stored its sections with the axis at a fixed height
// rounded to the millimetre, where a batch takes it from the grade line.
#include "sample_sections_fixture.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "profile/masshaul/mass_haul_sections.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "sections/curve.h"
#include "sections/section_index.h"
#include "updates/profile_section_updates.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/diatomh.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/embado.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {
namespace {

struct TArea {
    std::string Section;
    int32_t Index = 0;
    double Value = 0;
};

std::vector<TArea> Areas(TSecProjectModel& Set)
{
    std::vector<TArea> all;
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i) {
        TDiatomh* d = Set.GetCSectionByIndex(i);
        if (!d)
            continue;
        for (int32_t k = 0; k < d->Embada.Count(); ++k)
            all.push_back({d->Name(), k, d->Embada[k]->Embado()});
    }
    return all;
}

struct TSampleRun {
    const char* File;
    int32_t Workers;
};

class BatchSampleAreasTest : public testing::TSampleSectionsTest, public ::testing::WithParamInterface<TSampleRun> {
protected:
    const char* SampleFile() const override { return GetParam().File; }
    bool RebuildsSections() const override { return false; }
};

TEST_P(BatchSampleAreasTest, BatchWithTheDefaultsMovesAnAreaTheSampleKeeps)
{
    const std::vector<TArea> stored = Areas(*Sec);
    ASSERT_GT(stored.size(), 1000u);
    TD_MazCalcForm form(Sec, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_EQ(form.Way(), 0);
    form.Workers = GetParam().Workers;
    form.CalcBtnClick();
    EXPECT_EQ(form.errcount, 0);
    const std::vector<TArea> batch = Areas(*Sec);
    ASSERT_EQ(batch.size(), stored.size());
    int32_t moved = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        ASSERT_EQ(batch[i].Section, stored[i].Section);
        if (std::fabs(batch[i].Value - stored[i].Value) > 1e-6 && ++moved <= 5)
            ADD_FAILURE() << "section " << stored[i].Section << ", area " << stored[i].Index + 1 << ": "
                          << stored[i].Value << " stored, " << batch[i].Value << " computed";
    }
    EXPECT_EQ(moved, 0);
}

// A batch "as they are" in which sections failed ended without a word;
// their reasons came only from the mass haul's refresh. The batch ends
// telling how many it ran and naming each section not computed with what
// its computation said, in the user's language, on one worker or several.
TEST_P(BatchSampleAreasTest, ABatchNamesEachSectionItCouldNotComputeWithItsReason)
{
    const bool loaded = TranslationsLoaded();
    ASSERT_TRUE(LoadTranslations(std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                                     .parent_path() / "resources" / "i18n" / "i18n.txt"));
    SetTranslationLanguages("EL", std::string(GetParam().File) == "Sample_EN.qzw" ? "EN" : "EL");
    std::vector<TMessageRequest> told;
    const TMessageBoxHandler fixture = SetMessageBoxHandler([&](const TMessageRequest& r) {
        told.push_back(r);
        return static_cast<int>(mrOk);
    });
    // Two sections with a ground point of no height cannot be computed.
    std::vector<std::string> names;
    std::string reason;
    std::vector<double> heights;
    for (const int32_t at : {3, 7}) {
        TDiatomh* d = Sec->GetCSectionByIndex(at);
        ASSERT_NE(d, nullptr);
        TCurve* ground = d->Fys();
        ASSERT_GE(ground->Count(), 3);
        heights.push_back(ground->GetY(1));
        ground->SetY(1, std::nan(""));
        names.push_back(d->Name());
        reason = TranslateTextFmt("Η γραμμή \"%s\" έχει σημείο χωρίς έγκυρες συντεταγμένες (%s).",
                                  {ground->GetName(), "2"});
    }
    TD_MazCalcForm form(Sec, nullptr, nullptr);
    form.InitializeForm();
    form.Workers = GetParam().Workers;
    form.rbAsIs->click();
    ASSERT_EQ(form.Way(), 2);
    form.CalcBtnClick();
    SetMessageBoxHandler(fixture);
    EXPECT_EQ(form.errcount, 2);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Kind, TMsgKind::Warning);
    // The two under their one reason.
    EXPECT_EQ(told[0].Text,
              TranslateTextFmt("Ολοκληρώθηκε ο υπολογισμός %s διατομών. Υπήρξαν προβλήματα σε %s διατομές.",
                               {std::to_string(Sec->SecIndex.Count()), "2"}) +
                  "\n\n" +
                  TranslateTextFmt("Δεν υπολογίστηκαν οι διατομές: %s", {"\n" + names[0] + ", " + names[1] + ": " + reason}));
    // Computed again with their ground back, nothing is named.
    told.clear();
    SetMessageBoxHandler([&](const TMessageRequest& r) {
        told.push_back(r);
        return static_cast<int>(mrOk);
    });
    for (size_t k = 0; k < 2; ++k)
        Sec->GetCSectionByIndex(k == 0 ? 3 : 7)->Fys()->SetY(1, heights[k]);
    form.CalcBtnClick();
    SetMessageBoxHandler(fixture);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Kind, TMsgKind::Information);
    EXPECT_EQ(told[0].Text.find(names[0]), std::string::npos) << told[0].Text;
    SetTranslationLanguages("EL", "EL");
    if (!loaded)
        FreeTranslations();
}

// The grade line raised at a vertex and sent to the sections left them
// computed with their areas of the old heights, so the mass haul refreshed
// from them kept its old curve without a word. Those that take their
// height from the grade line are no longer computed, and the refresh asks
// about them; the batch computes them again.
TEST_P(BatchSampleAreasTest, AGradeLineSentChangedLeavesTheSectionsOnItNotComputed)
{
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Set->Id));
    ASSERT_NE(lse, nullptr);
    TPolyLine* grade = lse->Tex();
    ASSERT_NE(grade, nullptr);
    // The grade line sent, the sections computed on it.
    ASSERT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, true, false));
    TD_MazCalcForm form(Sec, nullptr, nullptr);
    form.InitializeForm();
    form.Workers = GetParam().Workers;
    form.CalcBtnClick();
    std::vector<TDiatomh*> onGrade, byPoints;
    for (const TIndexItem* e : Sec->SecIndex)
        if (TDiatomh* d = e->Diatomh.get(); d && d->CalcOk)
            (d->MeTypikh != 0 && d->MeTypikh != 3 ? onGrade : byPoints).push_back(d);
    ASSERT_GT(onGrade.size(), 10u);
    const IMassHaulSections* sections = TLse::MassHaulSections ? TLse::MassHaulSections(*lse) : nullptr;
    ASSERT_NE(sections, nullptr);
    // Sent again as it is, it marks nothing.
    ASSERT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, true, false));
    Asked.clear();
    EXPECT_TRUE(lse->MassHaulSectionsReady(sections));
    EXPECT_TRUE(Asked.empty()) << Asked.front();

    grade->PIList[1]->y -= 1.38;
    grade->CalcAllPIs();
    ASSERT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, true, false));
    for (const TDiatomh* d : onGrade)
        EXPECT_FALSE(d->CalcOk) << d->Name();
    for (const TDiatomh* d : byPoints)
        EXPECT_TRUE(d->CalcOk) << d->Name();
    Answer = mrCancel;
    Asked.clear();
    EXPECT_FALSE(lse->MassHaulSectionsReady(sections));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].find(TranslateTextFmt("%s διατομές δεν είναι υπολογισμένες: ", {std::to_string(onGrade.size())})),
              0u)
        << Asked[0];
}

INSTANTIATE_TEST_SUITE_P(Samples, BatchSampleAreasTest,
                         ::testing::Values(TSampleRun{"Sample.qzw", 1}, TSampleRun{"Sample.qzw", 4},
                                           TSampleRun{"Sample_EN.qzw", 1}, TSampleRun{"Sample_EN.qzw", 4}));

// The Greek sample was made without the texts the program sets at its start,
// so its section sets had no material names and the earthworks table's
// sub-columns read "Ποσ.", "Εμβ.", "Όγκ." five times over with nothing to
// tell them apart. Each sample names its materials in its own language, as a
// set made in the running program does.
struct TSampleMaterials {
    const char* File;
    std::array<const char*, 3> Names;
    std::array<const char*, 3> Columns;
};

class SampleMaterialNames : public testing::TSampleSectionsTest,
                            public ::testing::WithParamInterface<TSampleMaterials> {
protected:
    const char* SampleFile() const override { return GetParam().File; }
    bool RebuildsSections() const override { return false; }
};

TEST_P(SampleMaterialNames, EachSampleNamesItsMaterialsAndTheEarthworksColumnsTellThemApart)
{
    const TSampleMaterials& c = GetParam();
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Sec->PosostaName[k], c.Names[k]) << k;
    ASSERT_NE(Sec->Xomatismoi, nullptr);
    ASSERT_GT(Sec->Xomatismoi->Count(), 0);
    for (int32_t t = 0; t < Sec->Xomatismoi->Count(); ++t) {
        const TXomPinakas* table = Sec->Xomatismoi->Item(t);
        ASSERT_NE(table, nullptr);
        for (size_t k = 0; k < 3; ++k)
            for (size_t j = 0; j < 3; ++j)
                EXPECT_EQ(table->Yposthlh[5 + 3 * k + j], std::string(c.Columns[j]) + " " + c.Names[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleMaterialNames,
    ::testing::Values(TSampleMaterials{"Sample.qzw", {"Γαίες", "Ημίβραχος", "Βράχος"}, {"Ποσ.", "Εμβ.", "Όγκ."}},
                      TSampleMaterials{"Sample_EN.qzw", {"Earth", "Soft rock", "Rock"}, {"Perc.", "Area", "Vol."}}));

}  // namespace
}  // namespace vialtro

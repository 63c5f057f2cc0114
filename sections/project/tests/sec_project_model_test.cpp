#include "sections/project/sec_project_model.h"

#include "core/folders.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "diagrams/model/diagrammata.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/field_stream.h"
#include "document/foreign_blocks.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "platform/work_pieces.h"
#include "profile/model/lse.h"
#include "sections/curve.h"
#include "sections/sec_item.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using TBlocks = std::map<std::string, std::string>;

TBlocks BlocksOf(const fs::path& file)
{
    TBlocks blocks;
    auto container = TKesFile::CreateRead(file);
    for (int32_t i = 0; i < container->FileCount(); ++i) {
        const std::string name = container->FileName(i);
        TBlockStream b(*container, name);
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        blocks[name] = bytes;
    }
    return blocks;
}

TBlocks WithPrefix(const TBlocks& all, const std::string& prefix)
{
    TBlocks some;
    for (const auto& [name, bytes] : all)
        if (name.rfind(prefix, 0) == 0)
            some[name] = bytes;
    return some;
}

void ExpectSampleSectionBlocksRoundTrip(const fs::path& sample, const fs::path& b, const std::string& descriptor);

class SectionSetModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
    }
    void TearDown() override { ProjectModelRegistry() = Saved; }

    // A section set of a road set in the project, as the main window makes
    // one; without its default typical sections unless keepDefaults.
    static TSecProjectModel& NewSet(TProject& project, int32_t roadSetId, bool composite = false,
                                    bool keepDefaults = false)
    {
        TRoadSet* rs = project.Manager->RoadSetById(roadSetId);
        if (!rs)
            rs = project.Manager->AddRoadSet(roadSetId);
        (composite ? rs->CompSecExists : rs->SecExists) = true;
        auto sec = ProjectModelRegistry().SectionSet(project);
        sec->SetComposite(composite);
        sec->SetRoadSetId(roadSetId);
        project.SecList.push_back(std::move(sec));
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.back());
        if (!keepDefaults) {
            set.TypDiatomh->TypikhId = -1;
            set.Typikes.Clear();
        }
        return set;
    }

    static TDiatomh* AddSection(TSec& set, const std::string& name, double km)
    {
        TDiatomh* d = nullptr;
        if (!set.NewDiatByKmAA(name, km, DiaMode::dmIndexed, d))
            return nullptr;
        TCurve* ground = d->Fys();
        for (int32_t i = 0; i < 60; ++i)
            ground->NewPoint(-1, spPoint, -30 + i, 100 + 0.01 * i * i + km / 1000, 0);
        TCurve* design = d->Tex();
        design->NewPoint(-1, spPoint, -6, 101, 0);
        design->NewPoint(-1, spPoint, 6, 101, 0);
        return d;
    }

    static TTypikh& AddTypical(TSecProjectModel& set, const std::string& name)
    {
        auto typ = std::make_unique<TTypikh>(&set);
        typ->SetName(name);
        typ->NewOdostrosia(-1, "Αριστερά").Side = 1;
        typ->NewOdostrosia(-1, "Δεξιά").Side = 2;
        typ->NewPranes(-1, "Πρανή");
        // Pairs and default ids as a load repairs them.
        typ->InitAfterLoad();
        return set.AddTypikh(std::move(typ));
    }

    TProjectModelRegistry Saved;
    TempFolder Folder;
};

// A project's sections are decoded on the work threads as it opens: each
// keeps its typical section (which a section checks against its set's while
// it is read), and the project hears of the change on its own thread only,
// where its views and its OnChange live.
TEST_F(SectionSetModel, ManySectionsOpenWithTheirTypicalsAndTheProjectHearsOfItOnItsOwnThread)
{
    const fs::path a = Folder.Path / "a.qzw";
    int32_t typicalId = -1;
    {
        TProject project;
        TSecProjectModel& set = NewSet(project, 3);
        for (int32_t i = 0; i < 300; ++i)
            ASSERT_NE(AddSection(set, "Δ" + std::to_string(i + 1), 20.0 * i), nullptr);
        typicalId = AddTypical(set, "Τυπική Α").id;
        for (int32_t i = 0; i < 300; i += 7) {
            TDiatomh* d = set.GetCSectionByIndex(set.SecIndex.IndexOfName("Δ" + std::to_string(i + 1)));
            ASSERT_NE(d, nullptr) << i;
            d->TypikhId = typicalId;
            d->MeTypikh = 1;
        }
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    platform::SetWorkThreadLimit(4);
    TProject project;
    std::vector<std::thread::id> told;
    project.OnChange = [&told] { told.push_back(std::this_thread::get_id()); };
    const bool opened = project.LoadFromFile(a);
    platform::SetWorkThreadLimit(0);
    ASSERT_TRUE(opened);
    ASSERT_EQ(project.SecList.size(), 1u);
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
    for (int32_t i = 0; i < 300; ++i) {
        TDiatomh* d = set.GetCSectionByIndex(set.SecIndex.IndexOfName("Δ" + std::to_string(i + 1)));
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(d->Fys()->Count(), 60) << i;
        EXPECT_EQ(d->TypikhId, i % 7 == 0 ? typicalId : -1) << i;
    }
    EXPECT_FALSE(told.empty());
    for (const std::thread::id& id : told)
        EXPECT_EQ(id, std::this_thread::get_id());
}

// A project with a section set keeps every section, curve and typical
// section through save and open, reads none of the set's blocks as foreign,
// and a second save gives the same blocks as the first.
TEST_F(SectionSetModel, ProjectWithASectionSetSavesOpensAndSavesTheSameBlocks)
{
    const fs::path a = Folder.Path / "a.qzw", b = Folder.Path / "b.qzw", c = Folder.Path / "c.qzw";
    {
        TProject project;
        TSecProjectModel& set = NewSet(project, 3);
        set.Options.RoadDescription = "Κεντρικός";
        for (int32_t i = 0; i < 12; ++i)
            ASSERT_NE(AddSection(set, "Δ" + std::to_string(i + 1), 20.0 * i), nullptr);
        AddTypical(set, "Τυπική Α");
        AddTypical(set, "Τυπική Β");
        set.AssignTypikh(*set.TypDiatomh, set.TypikhAt(1), true);
        TDiatomh* fifth = set.GetCSectionByIndex(set.SecIndex.IndexOfName("Δ5"));
        fifth->TypikhId = set.TypikhAt(0)->id;
        fifth->MeTypikh = 1;
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(a));
        // Only the road's diagrams under the set's name go unread: the road
        // set's own block holds them, yet every save writes them.
        for (const TForeignBlock& block : project.ForeignBlocks)
            if (block.Name.rfind("Sec3_v0", 0) == 0) {
                EXPECT_EQ(block.Name, "Sec3_v0_Diagr");
            }
        ASSERT_EQ(project.SecList.size(), 1u);
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
        EXPECT_EQ(set.Options.RoadDescription, "Κεντρικός");
        EXPECT_EQ(set.SecIndex.Count(), 13);  // with the placeholder the new set began with
        ASSERT_EQ(set.TypikhCount(), 2);
        EXPECT_EQ(set.TypikhAt(0)->Name(), "Τυπική Α");
        EXPECT_EQ(set.TypikhAt(1)->Odostrosies.Count(), 2);
        EXPECT_EQ(set.TypDiatomh->TypikhId, set.TypikhAt(1)->id);
        EXPECT_EQ(set.TypDiatomh->Name(), "Τυπική Β");
        const TDiatomh* d = set.GetCSectionById(set.SecIndex.GetItem(set.SecIndex.IndexOfName("Δ5"))->id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->TypikhId, set.TypikhAt(0)->id);
        EXPECT_EQ(d->MeTypikh, 1);
        EXPECT_EQ(d->CurveByEKSCount(1, 0, 0), 1);
        EXPECT_EQ(set.TypikhByName("τυπική β"), set.TypikhAt(1));
        ASSERT_TRUE(project.SaveToFile(b, true, nullptr));
    }
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(b));
        ASSERT_TRUE(project.SaveToFile(c, true, nullptr));
    }
    const TBlocks first = WithPrefix(BlocksOf(a), "Sec3_v0");
    const TBlocks second = WithPrefix(BlocksOf(b), "Sec3_v0");
    const TBlocks third = WithPrefix(BlocksOf(c), "Sec3_v0");
    EXPECT_GE(first.count("Sec3_v0_Typikh1"), 1u);
    EXPECT_GE(first.count("Sec3_v0_TypDiagr"), 1u);
    EXPECT_GE(first.count("Sec3_v0_TypErgasies"), 1u);
    ASSERT_EQ(second.size(), third.size());
    for (const auto& [name, bytes] : second)
        EXPECT_TRUE(bytes == third.at(name)) << name;
    // A fresh catalogue's calculation order is renumbered by its first load,
    // and a load drops the sections' curves of fewer than two points (the
    // standard curves a new section starts with); every other block is the
    // same already after the first save.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first)
        if (name != "Sec3_v0_TypErgasies" && name.rfind("Sec3_v0_Diatomh", 0) != 0) {
            EXPECT_TRUE(bytes == second.at(name)) << name;
        }
}

// The set's blocks that no model reads (of a later version, say) come back
// byte for byte; a project opened in safe
// mode reads its sections as always.
TEST_F(SectionSetModel, UnreadBlocksOfTheSetStayAndSafeModeReadsTheSections)
{
    const fs::path a = Folder.Path / "a.qzw", b = Folder.Path / "b.qzw";
    {
        TProject project;
        TSecProjectModel& set = NewSet(project, 7);
        AddSection(set, "Α", 10);
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    {
        auto container = TKesFile::Create(a);
        for (const char* name : {"Sec7_v0_Future", "Sec7_v0_Later"}) {
            TRecordStream s = TRecordStream::CreateNew(*container, name);
            const std::string bytes = std::string("bytes of ") + name;
            s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
            s.Close();
        }
        container->Close();
    }
    {
        SafeOpenMode = true;
        TProject project;
        const bool loaded = project.LoadFromFile(a);
        SafeOpenMode = false;
        ASSERT_TRUE(loaded);
        ASSERT_EQ(project.SecList.size(), 1u);
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
        EXPECT_GE(set.SecIndex.IndexOfName("Α"), 0);
        int32_t kept = 0;
        for (const TForeignBlock& block : project.ForeignBlocks)
            kept += block.Name == "Sec7_v0_Future" || block.Name == "Sec7_v0_Later";
        EXPECT_EQ(kept, 2);
        ASSERT_TRUE(project.SaveToFile(b, true, nullptr));
    }
    const TBlocks before = BlocksOf(a), after = BlocksOf(b);
    for (const char* name : {"Sec7_v0_Future", "Sec7_v0_Later"}) {
        ASSERT_EQ(after.count(name), 1u) << name;
        EXPECT_TRUE(after.at(name) == before.at(name)) << name;
    }
}

TEST_F(SectionSetModel, EarthworksTablesAreSavedAndLoadedWithTheSet)
{
    const fs::path a = Folder.Path / "a.qzw";
    {
        TProject project;
        TSecProjectModel& set = NewSet(project, 7);
        AddSection(set, "Α", 10);
        ASSERT_EQ(set.Xomatismoi->Count(), 1);
        TXomPinakas& t = *set.Xomatismoi->Item(0);
        t.Titlos = "Πίνακας της οδού";
        t.MeEfMhkh = false;
        t.XomSthles.Clear();
        t.NewSthlh(-1, 3);
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(a));
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
    ASSERT_EQ(set.Xomatismoi->Count(), 1);
    const TXomPinakas& t = *set.Xomatismoi->Item(0);
    EXPECT_EQ(t.Titlos, "Πίνακας της οδού");
    EXPECT_FALSE(t.MeEfMhkh);
    ASSERT_EQ(t.XomSthles.Count(), 1);
    EXPECT_EQ(t.XomSthlh(0)->sCode, 3);

    // A table block that cannot be read reports the file damaged; the set
    // opens with the table's defaults, and saving writes it readable.
    {
        auto container = TKesFile::Create(a);
        TRecordStream s = TRecordStream::CreateNew(*container, "Sec7_v0_XomPin1");
        const std::string bytes = "not a table";
        s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        s.Close();
        container->Close();
    }
    const fs::path b = Folder.Path / "b.qzw";
    {
        TProject damaged;
        EXPECT_FALSE(damaged.LoadFromFile(a));
        auto& again = dynamic_cast<TSecProjectModel&>(*damaged.SecList.front());
        ASSERT_EQ(again.Xomatismoi->Count(), 2);
        EXPECT_EQ(again.Xomatismoi->Item(0)->Titlos, "Πίνακας της οδού");
        EXPECT_EQ(again.Xomatismoi->Item(1)->id, 1);
        EXPECT_EQ(again.Xomatismoi->Item(1)->XomSthles.Count(), 2);
        ASSERT_TRUE(damaged.SaveToFile(b, true, nullptr));
    }
    TProject mended;
    EXPECT_TRUE(mended.LoadFromFile(b));
}

// A typical-section block whose name differs from the set's only in case
// is the set's; a block of another road set's set with the same ending is
// not.
TEST_F(SectionSetModel, TypicalBlocksAreTheSetsByNameIgnoringCaseAndNoOthers)
{
    const fs::path a = Folder.Path / "a.qzw";
    {
        TProject project;
        TSecProjectModel& one = NewSet(project, 1);
        TSecProjectModel& twelve = NewSet(project, 12);
        AddTypical(one, "Του δρόμου 1");
        AddTypical(twelve, "Του δρόμου 12");
        AddTypical(twelve, "Δεύτερη του 12");
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    {
        auto container = TKesFile::Create(a);
        const int32_t entry = container->FindEntry("Sec1_v0_Typikh1");
        ASSERT_GE(entry, 0);
        std::string bytes;
        {
            TBlockStream b(*container, "Sec1_v0_Typikh1");
            bytes.resize(static_cast<size_t>(b.Size()));
            b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        }
        container->DeleteBlock(entry);
        TRecordStream s = TRecordStream::CreateNew(*container, "SEC1_V0_TYPIKH1");
        s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        s.Close();
        container->Close();
    }
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(a));
    auto* one = dynamic_cast<TSecProjectModel*>(project.SecByRoadSetId(1, false));
    auto* twelve = dynamic_cast<TSecProjectModel*>(project.SecByRoadSetId(12, false));
    ASSERT_TRUE(one && twelve);
    ASSERT_EQ(one->TypikhCount(), 1);
    EXPECT_EQ(one->TypikhAt(0)->Name(), "Του δρόμου 1");
    EXPECT_EQ(twelve->TypikhCount(), 2);
    EXPECT_TRUE(twelve->HasTypikh(twelve->TypikhAt(1)->id).value_or(false));
    EXPECT_FALSE(twelve->HasTypikh(99).value_or(true));
}

// Deleting a typical section leaves the sections computed from it computed
// from their points, and the current section as it was.
TEST_F(SectionSetModel, DeletingATypicalSectionDetachesTheSectionsUsingIt)
{
    TProject project;
    TSecProjectModel& set = NewSet(project, 2);
    TTypikh& used = AddTypical(set, "Α");
    AddTypical(set, "Β");
    TDiatomh* d1 = AddSection(set, "1", 10);
    TDiatomh* d2 = AddSection(set, "2", 20);
    for (TDiatomh* d : {d1, d2}) {
        d->MeTypikh = 1;
        d->TypikhId = used.id;
    }
    set.DiatomhId = d2->id();
    set.ReloadDiatomh();
    set.DelTypikh(&used);
    EXPECT_EQ(set.TypikhCount(), 1);
    for (TDiatomh* d : {d1, d2}) {
        EXPECT_EQ(d->MeTypikh, 0);
        EXPECT_EQ(d->TypikhId, -1);
    }
    EXPECT_EQ(set.Diatomh, d2);
}

// The sample project's sections and typical section open, and the sample
// saved and opened again saves the same blocks of its set; only the
// catalogue, which its first load renumbers, the barrier definitions and
// the libraries, which it does not hold, differ from the committed file.
TEST_F(SectionSetModel, SampleProjectSectionsRoundTrip)
{
    const fs::path sample = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                            "samples" / "Sample.qzw";
    const fs::path b = Folder.Path / "b.qzw";
    std::string descriptor;
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(sample));
        ASSERT_EQ(project.SecList.size(), 1u);
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
        descriptor = set.SecDescriptor();
        // A section at every station of the main road.
        EXPECT_GE(set.SecIndex.Count(), 150);
        EXPECT_LE(set.SecIndex.Count(), 300);
        int32_t withAreas = 0;
        for (const TIndexItem* entry : set.SecIndex) {
            ASSERT_NE(entry->Diatomh, nullptr);
            // The terrain across: the zone's ends, the axis and the
            // triangle edges between.
            EXPECT_GE(entry->Diatomh->Fys()->Count(), 5) << entry->Name;
            // Computed from the typical section: the design line with its
            // slopes, the pavement layers and their areas.
            EXPECT_GE(entry->Diatomh->Tex()->Count(), 3) << entry->Name;
            withAreas += entry->Diatomh->Embada.Count() > 0 ? 1 : 0;
        }
        EXPECT_GE(withAreas, set.SecIndex.Count() * 3 / 4);
        ASSERT_EQ(set.TypikhCount(), 1);
        EXPECT_EQ(set.TypikhAt(0)->Name(), "Τυπική διατομή");
        EXPECT_GE(set.TypikhAt(0)->PranhCount(0), 1);
        EXPECT_GE(set.TypikhAt(0)->PranhCount(1), 1);
        EXPECT_EQ(set.TypDiatomh->TypikhId, set.TypikhAt(0)->id);
        ASSERT_TRUE(project.SaveToFile(b, true, nullptr));
    }
    ExpectSampleSectionBlocksRoundTrip(sample, b, descriptor);
    // The English sample likewise.
    const fs::path english = sample.parent_path() / "Sample_EN.qzw";
    const fs::path e = Folder.Path / "e.qzw";
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(english));
        ASSERT_EQ(project.SecList.size(), 1u);
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
        descriptor = set.SecDescriptor();
        EXPECT_GE(set.SecIndex.Count(), 150);
        ASSERT_TRUE(project.SaveToFile(e, true, nullptr));
    }
    ExpectSampleSectionBlocksRoundTrip(english, e, descriptor);
}

// The blocks of the set in the sample, in the sample saved (b), and in b
// opened and saved again: b and its copy alike, and b's section blocks
// those of the committed file.
void ExpectSampleSectionBlocksRoundTrip(const fs::path& sample, const fs::path& b, const std::string& descriptor)
{
    const fs::path c = b.parent_path() / ("again_" + b.filename().string());
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(b));
        ASSERT_TRUE(project.SaveToFile(c, true, nullptr));
    }
    const TBlocks first = WithPrefix(BlocksOf(sample), descriptor);
    const TBlocks second = WithPrefix(BlocksOf(b), descriptor);
    const TBlocks third = WithPrefix(BlocksOf(c), descriptor);
    ASSERT_GE(first.size(), 150u) << sample;
    // The set now writes its drawing and wall libraries and its earthworks
    // table, which the committed sample may lack.
    for (const auto& [name, bytes] : second)
        if (first.count(name) == 0) {
            EXPECT_TRUE(name == descriptor + "_LibSxedia" || name == descriptor + "_ToixiaLib" ||
                        name == descriptor + "_XomPin0" || name == descriptor + "_PrintPrefs")
                << name;
        }
    ASSERT_GE(second.size(), first.size());
    ASSERT_EQ(second.size(), third.size());
    for (const auto& [name, bytes] : second) {
        EXPECT_TRUE(bytes == third.at(name)) << name;
        // The committed set block ends with the set record: the barrier
        // definitions are written after it.
        if (name == descriptor)
            EXPECT_TRUE(bytes.substr(0, first.at(name).size()) == first.at(name));
        // The print preferences hold their column titles in the language
        // of the program that saved them: the English sample's come back in
        // Greek from a program without its translation table.
        else if (name != descriptor + "_TypErgasies" && name != descriptor + "_PrintPrefs" && first.count(name)) {
            EXPECT_TRUE(bytes == first.at(name)) << name;
        }
    }
}

// The sections of a set ask the set's catalogue for works and families; a
// default catalogue answers as the built-in table does.
TEST_F(SectionSetModel, SectionsAskTheSetsCatalogue)
{
    TProject project;
    TSecProjectModel& set = NewSet(project, 1);
    TDiatomh* d = AddSection(set, "Α", 0);
    const TSectionWorks& works = d->Works();
    EXPECT_EQ(&works, set.SetWorks());
    const TSectionWorks& table = DefaultSectionWorks();
    for (int32_t e = -7; e <= 32; ++e) {
        const RSectionWork a = works.Ergasia(e), b = table.Ergasia(e);
        if (b.Name.empty())
            continue;  // a code the table lacks: the catalogue's default work
        EXPECT_EQ(a.fCode, b.fCode) << e;
        EXPECT_EQ(a.Name, b.Name) << e;
    }
    for (int32_t f = -7; f <= 23; ++f) {
        const RSectionFamily a = works.Family(f), b = table.Family(f);
        if (b.Name.empty())
            continue;
        EXPECT_EQ(a.Name, b.Name) << f;
        EXPECT_EQ(a.HasTarget, b.HasTarget) << f;
        EXPECT_EQ(a.Target, b.Target) << f;
        EXPECT_EQ(a.TargetRule, b.TargetRule) << f;
    }
    // A work added to the catalogue is the sections' at once.
    TErgasiaItem& added = set.Ergasies->Ergasia(2);
    added.Name = "Άλλο όνομα";
    EXPECT_EQ(works.Ergasia(2).Name, "Άλλο όνομα");
}

// A work is marked used exactly when some section has a curve of its code;
// works of negative codes keep their mark.
TEST_F(SectionSetModel, CheckCurvesErgasiesMarksTheWorksTheCurvesCarry)
{
    TProject project;
    TSecProjectModel& set = NewSet(project, 1);
    AddSection(set, "Α", 0);  // ground (1) and design line (2)
    TDiatomh* b = AddSection(set, "Β", 20);
    b->NewCurveByEKS(22, 3, 3)->NewPoint(-1, spPoint, 0, 0, 0);
    set.Ergasies->Ergasia(5).Used = true;
    set.Ergasies->Ergasia(-3).Used = true;
    set.Ergasies->Ergasia(-4).Used = false;
    set.CheckCurvesErgasies();
    for (int32_t code : {1, 2, 22})
        EXPECT_TRUE(set.Ergasies->Ergasia(code).Used) << code;
    EXPECT_FALSE(set.Ergasies->Ergasia(5).Used);
    EXPECT_TRUE(set.Ergasies->Ergasia(-3).Used);
    EXPECT_FALSE(set.Ergasies->Ergasia(-4).Used);
}

// ---- composite links ----

class CompositeLinks : public SectionSetModel {
protected:
    void SetUp() override
    {
        SectionSetModel::SetUp();
        Main = &NewSet(Project, 1);
        Comp = &NewSet(Project, 1, true);
        C100 = AddSection(*Comp, "Σ100", 100);
        C250 = AddSection(*Comp, "Σ250", 250);
        for (int32_t road : {5, 3}) {
            TSecProjectModel& set = NewSet(Project, road);
            Roads[road] = &set;
            for (double at : {100.0004, 250.0, 100.0006 + 300}) {
                TDiatomh* d = AddSection(set, std::to_string(at), at);
                d->MainRoadId = 1;
                d->KPosofMain = at;
                d->DistFromMain = road;
            }
        }
        // A section at 100.0006 of the main road lies beside none.
        TDiatomh* off = AddSection(*Roads[3], "off", 50);
        off->MainRoadId = 1;
        off->KPosofMain = 100.0006;
    }

    int32_t LinkedRoads(const TDiatomh& d) const { return d.SubDiats ? d.SubDiats->Diat->Count() : 0; }

    TProject Project;
    TSecProjectModel* Main = nullptr;
    TSecProjectModel* Comp = nullptr;
    TDiatomh* C100 = nullptr;
    TDiatomh* C250 = nullptr;
    std::map<int32_t, TSecProjectModel*> Roads;
};

TEST_F(CompositeLinks, SectionsWithinTheToleranceAreLinkedAndTheDefaultOrderSorted)
{
    Project.InitializeSec();
    EXPECT_EQ(LinkedRoads(*C100), 2);
    EXPECT_EQ(LinkedRoads(*C250), 2);
    const TDiatomh* sub = Roads[5]->GetCSectionByIndex(Roads[5]->SecIndex.KmAAExist(100.0004, 1e-9));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->CompositeDia, C100);
    const TDiatomh* off = Roads[3]->GetCSectionByIndex(Roads[3]->SecIndex.IndexOfName("off"));
    EXPECT_EQ(off->CompositeDia, nullptr);
    // Met as 5 then 3, sorted 3 first.
    ASSERT_NE(Comp->DefRoadOrder, nullptr);
    ASSERT_EQ(Comp->DefRoadOrder->Diat->Count(), 2);
    EXPECT_EQ(Comp->DefRoadOrder->DiatRec(0)->RoadId, 3);
    EXPECT_EQ(Comp->DefRoadOrder->DiatRec(1)->RoadId, 5);
    EXPECT_EQ(C100->SubDiats->DiatRec(0)->RoadId, 3);
    // Ordered by axis position: road 3 lies at 3, road 5 at 5.
    EXPECT_EQ(C100->SubDiats->DiatRecByX(0)->RoadId, 3);
}

TEST_F(CompositeLinks, DeletingARoadsSetDropsItsLinksEverywhere)
{
    Project.InitializeSec();
    Project.Manager->DeleteSec(5);
    EXPECT_EQ(Project.SecByRoadSetId(5, false), nullptr);
    for (const TDiatomh* c : {C100, C250}) {
        ASSERT_EQ(LinkedRoads(*c), 1);
        EXPECT_EQ(c->SubDiats->DiatRec(0)->RoadId, 3);
    }
    ASSERT_EQ(Comp->DefRoadOrder->Diat->Count(), 1);
    EXPECT_EQ(Comp->DefRoadOrder->DiatRec(0)->RoadId, 3);
}

TEST_F(CompositeLinks, DeletingALinkedSectionOrTheCompositeSetLeavesNoLinkBehind)
{
    Project.InitializeSec();
    TSecProjectModel& three = *Roads[3];
    TDiatomh* sub = three.GetCSectionByIndex(three.SecIndex.KmAAExist(250, 1e-9));
    ASSERT_EQ(sub->CompositeDia, C250);
    three.DelDiatById(sub->id());
    EXPECT_EQ(LinkedRoads(*C250), 1);
    EXPECT_EQ(C250->SubDiats->DiatRec(0)->RoadId, 5);

    // A guide line of another road in a sub-section goes with the set.
    TDiatomh* sub5 = Roads[5]->GetCSectionByIndex(Roads[5]->SecIndex.KmAAExist(100.0004, 1e-9));
    TCurve* guide = sub5->NewCurveByEKS(27, 3, 3);
    guide->Road = 3;
    TCurve* own = sub5->NewCurveByEKS(27, 3, 3);
    own->Road = 5;
    Project.Manager->DeleteCompSec(1);
    EXPECT_EQ(Project.SecByRoadSetId(1, true), nullptr);
    EXPECT_EQ(sub5->CompositeDia, nullptr);
    EXPECT_EQ(sub5->CurveByEKSCount(27, 0, 0), 1);
    EXPECT_EQ(sub5->CurveById(own->id), own);
}

// The composite set's deletion freed it with no record: Undo could not give
// it back, nor the guide curves of other roads its sub-sections lost. It is
// one step whose Undo puts back the same set, in its place, with its links
// found again and the sub-sections as they were; Redo takes it again.
TEST_F(CompositeLinks, TheCompositeSetsDeletionStepGivesBackItsLinksAndTheSubSectionsGuideCurves)
{
    Project.InitializeSec();
    TDiatomh* sub5 = Roads[5]->GetCSectionByIndex(Roads[5]->SecIndex.KmAAExist(100.0004, 1e-9));
    ASSERT_EQ(sub5->CompositeDia, C100);
    sub5->NewCurveByEKS(27, 3, 3)->Road = 3;
    sub5->NewCurveByEKS(27, 3, 3)->Road = 5;
    const auto at = [&] {
        return std::find_if(Project.SecList.begin(), Project.SecList.end(),
                            [&](const auto& s) { return s.get() == Comp; }) -
               Project.SecList.begin();
    };
    const auto place = at();
    const auto links = [&](const TDiatomh& c) {
        std::vector<std::pair<int32_t, int32_t>> l;
        for (int32_t k = 0; c.SubDiats && k < c.SubDiats->Diat->Count(); ++k) {
            const TDiatJoinOrderItem* link = c.SubDiats->DiatRec(k);
            EXPECT_TRUE(link->Diatomh && link->Diatomh->CompositeDia == &c) << c.Name() << " " << link->RoadId;
            l.emplace_back(link->RoadId, link->DiaId);
        }
        return l;
    };
    const auto l100 = links(*C100), l250 = links(*C250);
    ASSERT_EQ(l100.size(), 2u);
    TUndo& undo = *Project.GetUndo();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the deletion" : "Redo");
        if (round == 0)
            Project.Manager->DeleteCompSecStep(1);
        else
            ASSERT_TRUE(undo.RedoAction());
        EXPECT_EQ(Project.SecByRoadSetId(1, true), nullptr);
        EXPECT_FALSE(Project.Manager->RoadSetById(1)->CompSecExists);
        EXPECT_EQ(sub5->CompositeDia, nullptr);
        EXPECT_EQ(sub5->CurveByEKSCount(27, 0, 0), 1);
        ASSERT_TRUE(undo.UndoAction());
        EXPECT_EQ(Project.SecByRoadSetId(1, true), Comp);
        EXPECT_EQ(at(), place);
        EXPECT_TRUE(Project.Manager->RoadSetById(1)->CompSecExists);
        EXPECT_EQ(links(*C100), l100);
        EXPECT_EQ(links(*C250), l250);
        EXPECT_EQ(sub5->CompositeDia, C100);
        EXPECT_EQ(sub5->CurveByEKSCount(27, 0, 0), 2);
    }
}

TEST_F(CompositeLinks, LinksAreResolvedAgainAfterTheProjectIsOpened)
{
    Project.InitializeSec();
    const fs::path file = Folder.Path / "comp.qzw";
    ASSERT_TRUE(Project.SaveToFile(file, true, nullptr));
    TProject opened;
    ASSERT_TRUE(opened.LoadFromFile(file));
    opened.InitializeSec();
    auto* comp = dynamic_cast<TSecProjectModel*>(opened.SecByRoadSetId(1, true));
    ASSERT_NE(comp, nullptr);
    const TDiatomh* c100 = comp->GetCSectionByIndex(comp->SecIndex.KmAAExist(100, 1e-9));
    ASSERT_EQ(LinkedRoads(*c100), 2);
    for (int32_t k = 0; k < 2; ++k) {
        const TDiatJoinOrderItem* link = c100->SubDiats->DiatRec(k);
        ASSERT_NE(link->Diatomh, nullptr);
        EXPECT_EQ(link->Diatomh->CompositeDia, c100);
        EXPECT_EQ(link->Diatomh->MainRoadId, 1);
    }
}

TEST_F(CompositeLinks, AnOrdinarySetChangesNothing)
{
    Project.InitializeSec();
    TSecProjectModel& five = *Roads[5];
    five.Comp_BuildLinks();
    five.Comp_BuildDefRoadOrder();
    five.Comp_OrderDiatsByDefRoadOrder();
    five.FixCompositeStructure();
    five.Comp_FixLinksIntegrity();
    five.Comp_ReleaseSubSections();
    EXPECT_EQ(five.DefRoadOrder, nullptr);
    EXPECT_EQ(LinkedRoads(*C100), 2);
    const TDiatomh* sub = five.GetCSectionByIndex(five.SecIndex.KmAAExist(100.0004, 1e-9));
    EXPECT_EQ(sub->CompositeDia, C100);
}

// A new set carries the earthworks-only and the three-layer typical
// sections and the standard barriers; one loaded without any typical
// section gets the two again.
TEST_F(SectionSetModel, NewSetAndSetLoadedWithoutTypicalsGetTheTwoDefaultTypicals)
{
    const fs::path a = Folder.Path / "a.qzw";
    {
        TProject project;
        TSecProjectModel& set = NewSet(project, 4, false, true);
        ASSERT_EQ(set.TypikhCount(), 2);
        EXPECT_EQ(set.TypikhAt(0)->Name(), "Χωματουργικό");
        EXPECT_EQ(set.TypikhAt(1)->Name(), "3 Στρώσεις");
        EXPECT_EQ(set.TypikhAt(0)->Pranh.Count(), 3);
        EXPECT_EQ(set.TypikhAt(1)->Pranh.Count(), 3);
        EXPECT_EQ(set.TypikhAt(1)->Odostrosies.Count(), 4);
        EXPECT_NE(set.TypikhAt(0)->id, set.TypikhAt(1)->id);
        EXPECT_EQ(set.TypDiatomh->TypikhId, set.TypikhAt(0)->id);
        EXPECT_EQ(set.TypDiatomh->Name(), "Χωματουργικό");
        EXPECT_EQ(set.Mso[0].side, 1);
        EXPECT_EQ(set.Mso[1].side, 2);
        EXPECT_EQ(set.Mso[0].eCode, 17);
        EXPECT_EQ(set.Mso[1].fCode, 14);
        EXPECT_EQ(set.Mso[0].C.Count(), 18);
        AddSection(set, "Α", 10);
        set.Typikes.Clear();
        set.TypDiatomh->TypikhId = -1;
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(a));
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
    ASSERT_EQ(set.TypikhCount(), 2);
    EXPECT_EQ(set.TypikhAt(0)->Name(), "Χωματουργικό");
    EXPECT_EQ(set.TypikhAt(1)->Name(), "3 Στρώσεις");
    EXPECT_EQ(set.State(), ssSections);
    EXPECT_EQ(set.TypDiatomh->TypikhId, set.TypikhAt(0)->id);
}

// The barrier definitions, the drawings and the wall tables go with the set:
// what was changed comes back, and a second save gives the same set,
// drawing and wall blocks as the first.
TEST_F(SectionSetModel, LibrariesAndBarriersSaveOpenAndSaveTheSameBlocks)
{
    const fs::path a = Folder.Path / "a.qzw", b = Folder.Path / "b.qzw";
    for (const bool composite : {false, true}) {
        {
            TProject project;
            TSecProjectModel& set = NewSet(project, 5, composite, true);
            AddSection(set, "Α", 10);
            set.Mso[0].eCode = 30;
            set.Mso[1].C.NewPoint(-1, 0.5, 0.25);
            auto drawing = TLibGfx::NewCurve();
            drawing->Name = "Κράσπεδο";
            drawing->NewPoint(-1, 0, 0);
            drawing->NewPoint(-1, 0.2, -0.3);
            set.LibGfx.Append(std::move(drawing));
            set.ToixiaLib.NewMatrix(2.5, 150);
            set.ToixiaLib.ToixioMargin = 0.25;
            set.PrintPrefs.Scale[4] = 1000;
            set.PrintPrefs.Layer(8)->LWidth = 25;
            ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
        }
        {
            TProject project;
            ASSERT_TRUE(project.LoadFromFile(a));
            auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
            EXPECT_EQ(set.Composite(), composite);
            EXPECT_EQ(set.Mso[0].eCode, 30);
            EXPECT_EQ(set.Mso[1].C.Count(), 19);
            ASSERT_EQ(set.LibGfx.CList.size(), 1u);
            EXPECT_EQ(set.LibGfx.CList[0]->Name, "Κράσπεδο");
            EXPECT_EQ(set.LibGfx.CList[0]->Count(), 2);
            ASSERT_EQ(set.ToixiaLib.Matrixes.size(), 1u);
            EXPECT_DOUBLE_EQ(set.ToixiaLib.ToixioMargin, 0.25);
            EXPECT_EQ(set.PrintPrefs.Scale[4], 1000);
            EXPECT_EQ(set.PrintPrefs.Layer(8)->LWidth, 25);
            for (const TForeignBlock& block : project.ForeignBlocks)
                EXPECT_EQ(block.Name.find("_LibSxedia"), std::string::npos);
            ASSERT_TRUE(project.SaveToFile(b, true, nullptr));
        }
        const std::string d = composite ? "ComSec5_v0" : "Sec5_v0";
        const TBlocks first = BlocksOf(a), second = BlocksOf(b);
        for (const std::string& name : {d, d + "_LibSxedia", d + "_ToixiaLib", d + "_PrintPrefs"}) {
            ASSERT_EQ(first.count(name), 1u) << name;
            ASSERT_EQ(second.count(name), 1u) << name;
            EXPECT_TRUE(first.at(name) == second.at(name)) << name;
        }
    }
}

// The chainage groups and the DXF layer table end the set block: they come
// back from the project file, and a second save writes the same block.
// The set's print job lays out its marked sections on its own print
// preferences: with every scale switched off nothing fits.
TEST_F(SectionSetModel, ThePrintJobLaysOutTheMarkedSectionsOnTheSetsPreferences)
{
    TProject project;
    TSecProjectModel& set = NewSet(project, 3);
    TDiatomh* d = AddSection(set, "Α", 10);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(set.Printing, nullptr);
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        set.SecIndex[i]->Checked = set.SecIndex[i]->Diatomh.get() == d;
    EXPECT_EQ(set.Printing->CreatePages(true, 0, 0), TLayoutResult::Laid);
    ASSERT_EQ(set.Printing->Layout.PagesCount, 1);
    set.PrintPrefs.ScaleEnabled = {false, false, false, false, false};
    EXPECT_EQ(set.Printing->CreatePages(true, 0, 0), TLayoutResult::NoSection);
}

// A section whose land-take outline was never made is printed with one made
// from its design outline's marked points; the section keeps its own as it
// was, printing changes no section.
TEST_F(SectionSetModel, ASectionPrintedWithoutItsLandTakeIsPrintedWithOneAndKeepsItsOwn)
{
    TProject project;
    TSecProjectModel& set = NewSet(project, 3);
    TDiatomh* d = AddSection(set, "Α", 10);
    ASSERT_NE(d, nullptr);
    TCurve* outline = d->TexPer();
    for (auto [x, y] : {std::pair{-9.0, 99.0}, {-6.0, 101.0}, {6.0, 101.0}, {9.0, 99.5}})
        outline->NewPoint(-1, spPoint, x, y, 0);
    for (int32_t i = 0; i < outline->Count(); ++i)
        outline->Point(i).DimSet = DimFlagBit(dfDx);
    ASSERT_EQ(d->Kat()->Count(), 0);
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        set.SecIndex[i]->Checked = set.SecIndex[i]->Diatomh.get() == d;
    EXPECT_EQ(set.Printing->CreatePages(false, 287000, 200000), TLayoutResult::Laid);
    EXPECT_EQ(d->Kat()->Count(), 0);
    ASSERT_TRUE(set.Printing->Printer.LandTakeCopies.count(d));
    const TCurve& printed = *set.Printing->Printer.LandTakeCopies.at(d);
    ASSERT_EQ(printed.Count(), 4);
    EXPECT_DOUBLE_EQ(printed.Point(0).X(), -9);
    EXPECT_DOUBLE_EQ(printed.Point(3).X(), 9);
}

TEST_F(SectionSetModel, ChainageGroupsAndLayerTableSurviveSaveAndOpen)
{
    const fs::path a = Folder.Path / "a.qzw", b = Folder.Path / "b.qzw";
    for (const bool composite : {false, true}) {
        {
            TProject project;
            TSecProjectModel& set = NewSet(project, 5, composite, true);
            AddSection(set, "Α", 10);
            auto g = std::make_unique<TXThGroupItem>();
            g->XThStart = 0;
            g->XThEnd = 50;
            g->TypId = 2;
            g->DyoKladoi = true;
            set.XThGroup->Add(std::move(g));
            auto l = std::make_unique<TDxfLayerItem>();
            l->LayerName = "ΕΔΑΦΟΣ";
            l->TaskId = 1;
            set.DxfToDia->Add(std::move(l));
            ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
        }
        {
            TProject project;
            ASSERT_TRUE(project.LoadFromFile(a));
            auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
            ASSERT_EQ(set.XThGroup->Count(), 1) << composite;
            EXPECT_EQ(set.XThGroup->Group(0)->TypId, 2);
            EXPECT_TRUE(set.XThGroup->Group(0)->DyoKladoi);
            ASSERT_EQ(set.DxfToDia->Count(), 1);
            EXPECT_EQ(set.DxfToDia->Layer(0)->LayerName, "ΕΔΑΦΟΣ");
            ASSERT_TRUE(project.SaveToFile(b, true, nullptr));
        }
        const std::string d = composite ? "ComSec5_v0" : "Sec5_v0";
        EXPECT_TRUE(BlocksOf(a).at(d) == BlocksOf(b).at(d)) << composite;
    }
}

// A set block whose records after the set record cannot be followed as
// barrier definitions is written back as it was read, and the barriers are
// the standard ones.
TEST_F(SectionSetModel, SetBlockWithUnreadableBarriersIsKeptAsRead)
{
    const fs::path a = Folder.Path / "a.qzw", b = Folder.Path / "b.qzw";
    {
        TProject project;
        TSecProjectModel& set = NewSet(project, 6, false, true);
        AddSection(set, "Α", 10);
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    // The set record followed by a barrier record and an outline record
    // that claims more points than the block holds.
    {
        auto container = TKesFile::Create(a);
        TRecordStream s = TRecordStream::CreateNew(*container, "Sec6_v0");
        TSec plain;
        plain.SetRoadSetId(6);
        plain.SaveSetRecord(s);
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(1);
        s.EndRecord();
        s.BeginRecord();
        w.AnsiText("x");
        w.Int32(1000000);
        s.EndRecord();
        s.Close();
        container->Close();
    }
    const std::string tail = BlocksOf(a).at("Sec6_v0");
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(a));
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
        EXPECT_EQ(set.Mso[0].eCode, 17);
        EXPECT_EQ(set.Mso[1].C.Count(), 18);
        EXPECT_TRUE(set.BarriersInTail);
        EXPECT_FALSE(set.SetBlockTail.empty());
        EXPECT_EQ(tail.substr(tail.size() - set.SetBlockTail.size()), set.SetBlockTail);
        ASSERT_TRUE(project.SaveToFile(b, true, nullptr));
    }
    EXPECT_TRUE(BlocksOf(b).at("Sec6_v0") == BlocksOf(a).at("Sec6_v0"));
}

// A set taking its defaults appends the drawings of the default drawings
// file and replaces its walls by the default walls file, when they exist.
TEST_F(SectionSetModel, DefaultLibrariesComeFromTheLibraryFolder)
{
    if (!ProgramFoldersBuilt())
        BuildProgramFolders();
    const TPath library = LibraryFolder;
    const std::string drawings = DefaultDrawingsFile, walls = DefaultWallsFile;
    LibraryFolder = Folder.Path;
    DefaultDrawingsFile = "Default.KDR";
    DefaultWallsFile = "Default.KST";
    TProject project;
    TSecProjectModel& set = NewSet(project, 8, false, true);
    set.ToixiaLib.NewMatrix(9, 9);
    set.LoadDefaultLibraries();
    EXPECT_EQ(set.LibGfx.CList.size(), 0u);
    EXPECT_EQ(set.ToixiaLib.Matrixes.size(), 1u);
    std::ofstream(Folder.Path / "Default.KDR", std::ios::binary) << "A\r\n0 0\r\n1 0\r\n";
    std::ofstream(Folder.Path / "Default.KST", std::ios::binary) << "2 150\r\n3 2.6 0.3 0.5 0.4 1.2 0.3 0.1\r\n";
    set.LoadDefaultLibraries();
    LibraryFolder = library;
    DefaultDrawingsFile = drawings;
    DefaultWallsFile = walls;
    ASSERT_EQ(set.LibGfx.CList.size(), 1u);
    EXPECT_EQ(set.LibGfx.CList[0]->Name, "A");
    ASSERT_EQ(set.ToixiaLib.Matrixes.size(), 1u);
    EXPECT_DOUBLE_EQ(set.ToixiaLib.Matrixes[0]->yota, 2);
    EXPECT_DOUBLE_EQ(set.ToixiaLib.Matrixes[0]->sigma, 150);
}

// A set without walls takes the default walls the first time it is
// offered them, and the project asks to be saved; a set that has walls, a
// set offered them before (walls deleted since stay deleted) and a new set
// that took the library folder's walls already are left as they are.
TEST_F(SectionSetModel, OnlyASetWithoutWallsTakesTheDefaultWallsAndOnlyOnce)
{
    if (!ProgramFoldersBuilt())
        BuildProgramFolders();
    const TPath library = LibraryFolder;
    const std::string walls = DefaultWallsFile;
    LibraryFolder = Folder.Path;
    DefaultWallsFile = "Default.KST";
    std::ofstream(Folder.Path / "Default.KST", std::ios::binary)
        << "2 150\r\n3 2.6 0.3 0.5 0.4 1.2 0.3 0.1\r\n1.5 200\r\n2 1.5 0.3 0.4 0.3 0.6 0.4 0.1\r\n";
    struct TCase {
        const char* Name;
        std::function<void(TSecProjectModel&)> Before;
        bool Takes;
        size_t Tables;
    };
    const TCase cases[] = {
        {"without walls", [](TSecProjectModel&) {}, true, 2},
        {"with a table", [](TSecProjectModel& s) { s.ToixiaLib.NewMatrix(9, 9); }, false, 1},
        {"offered before, its walls deleted since",
         [](TSecProjectModel& s) {
             s.OfferDefaultWalls();
             s.ToixiaLib.Clear();
         },
         false, 0},
        {"new, its walls deleted since",
         [](TSecProjectModel& s) {
             s.LoadDefaultLibraries();
             s.ToixiaLib.Clear();
         },
         false, 0},
    };
    for (const TCase& c : cases) {
        TProject project;
        TSecProjectModel& set = NewSet(project, 8, false, true);
        c.Before(set);
        project.ForceSave = false;
        EXPECT_EQ(set.OfferDefaultWalls(), c.Takes) << c.Name;
        EXPECT_EQ(set.ToixiaLib.Matrixes.size(), c.Tables) << c.Name;
        EXPECT_EQ(project.Modified(), c.Takes) << c.Name;
    }
    LibraryFolder = library;
    DefaultWallsFile = walls;
}


// The profile of a road set builds its mass haul from the road set's
// ordinary set in its project: an empty index (its placeholder) gives no
// section; sections give their stations in index order, their names and
// area plus added area of the computed columns of cut (2) and fill (1),
// 0 where a column is missing; the build number is the set's.
TEST_F(SectionSetModel, TheRoadSetsProfileReadsItsMassHaulSectionsFromTheOrdinarySet)
{
    TProject project;
    TSecProjectModel& composite = NewSet(project, 3, true);
    TSecProjectModel& set = NewSet(project, 3);
    TLse lse(&project);
    lse.SetRoadSetId(3);
    ASSERT_TRUE(TLse::MassHaulSections);
    const IMassHaulSections* read = TLse::MassHaulSections(lse);
    EXPECT_EQ(read, static_cast<const IMassHaulSections*>(&set));
    EXPECT_NE(read, static_cast<const IMassHaulSections*>(&composite));
    ASSERT_EQ(set.SecIndex.Count(), 1);  // the placeholder
    EXPECT_EQ(read->SectionCount(), 0);

    const auto column = [](TDiatomh& d, int32_t code, double area, double added) {
        auto c = std::make_unique<TCalcedSthlh>();
        c->sCode = code;
        c->Embado = area;
        c->ePlus = added;
        d.CalcedSthles.Add(std::move(c));
    };
    set.ClearDiatomesFromMem();
    TDiatomh* b = AddSection(set, "B", 20);
    TDiatomh* a = AddSection(set, "A", 0);
    ASSERT_TRUE(a && b);
    column(*a, 2, 4, 0.5);
    column(*a, 1, 1, 0);
    column(*b, 1, 7.25, 0.25);
    column(*b, 5, 99, 0);
    set.TSec::BuildInfo.SecBuildNo = 12;
    ASSERT_EQ(read->SectionCount(), 2);
    EXPECT_EQ(read->SectionName(0), "A");
    EXPECT_EQ(read->SectionName(1), "B");
    EXPECT_DOUBLE_EQ(read->SectionStation(0), 0);
    EXPECT_DOUBLE_EQ(read->SectionStation(1), 20);
    EXPECT_DOUBLE_EQ(read->SectionCut(0), 4.5);
    EXPECT_DOUBLE_EQ(read->SectionFill(0), 1);
    EXPECT_DOUBLE_EQ(read->SectionCut(1), 0);
    EXPECT_DOUBLE_EQ(read->SectionFill(1), 7.5);
    EXPECT_EQ(read->SecBuildNo(), 12);

    // A profile of a road set without sections, or outside a project,
    // reads none.
    TLse other(&project);
    other.SetRoadSetId(4);
    EXPECT_EQ(TLse::MassHaulSections(other), nullptr);
    TLse alone;
    EXPECT_EQ(TLse::MassHaulSections(alone), nullptr);
}


TEST_F(CompositeLinks, RebuildingTheLinksKeepsTheUsersFlagsAndOrder)
{
    TSecProjectModel& seven = NewSet(Project, 7);
    TDiatomh* sub = AddSection(seven, "7-100", 100);
    sub->MainRoadId = 1;
    sub->KPosofMain = 100;
    Project.InitializeSec();
    ASSERT_EQ(LinkedRoads(*C100), 3);
    const auto road7 = [](const TDiatJoinOrder& order) -> const TDiatJoinOrderItem* {
        for (int32_t k = 0; k < order.Diat->Count(); ++k)
            if (order.DiatRec(k)->RoadId == 7)
                return order.DiatRec(k);
        return nullptr;
    };
    for (TDiatJoinOrder* order : {C100->SubDiats.get(), Comp->DefRoadOrder.get()}) {
        auto* link = const_cast<TDiatJoinOrderItem*>(road7(*order));
        ASSERT_NE(link, nullptr);
        link->Valid = false;
        link->Order = 2;
        order->Diat->Sort();
    }
    C100->SubDiats->OneTex = false;
    Comp->Comp_ReBuildLinks();
    for (const TDiatJoinOrder* order : {C100->SubDiats.get(), Comp->DefRoadOrder.get()}) {
        const TDiatJoinOrderItem* link = road7(*order);
        ASSERT_NE(link, nullptr);
        EXPECT_FALSE(link->Valid);
        EXPECT_EQ(link->Order, 2);
        // Sorted by order: 2 before 3 and 5.
        EXPECT_EQ(order->DiatRec(0)->RoadId, 7);
    }
    EXPECT_FALSE(C100->SubDiats->OneTex);
    EXPECT_EQ(LinkedRoads(*C250), 2);
    ASSERT_EQ(Comp->DefRoadOrder->Diat->Count(), 3);
    // The sub-sections point to their composite sections again.
    EXPECT_EQ(sub->CompositeDia, C100);
    // An ordinary set changes nothing.
    Roads[5]->Comp_ReBuildLinks();
    EXPECT_EQ(Roads[5]->DefRoadOrder, nullptr);
}

}  // namespace
}  // namespace vialtro

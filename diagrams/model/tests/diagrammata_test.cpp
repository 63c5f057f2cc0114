// Diagram sets: codes of user diagrams, lookups, values with a fallback,
// the standard diagrams with their defaults, the stored record and its
// load with and without overwriting, and the road set's diagrams as the
// project reads and writes them.
#include "diagrams/model/diagrammata.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// A project file in a fresh folder of its own, removed with it.
struct TTempFile {
    vialtro::testing::TempFolder Folder;
    fs::path Path = Folder.Path / "diagrams.qzw";
};

void SaveSet(TDiagrammata& set, const fs::path& file, const std::string& name)
{
    auto container = TKesFile::Rewrite(file);
    set.Save(*container, name);
    container->Close();
}

std::vector<int32_t> Codes(const TDiagrammata& set)
{
    std::vector<int32_t> codes;
    for (const auto& d : set.Diags)
        codes.push_back(d->Code);
    return codes;
}

}  // namespace

TEST(Diagrammata, UserCodesComeFromCurCode)
{
    TDiagrammata set;
    EXPECT_EQ(set.NewDiagramma(100, "α").Code, 100);
    EXPECT_EQ(set.NewDiagramma(250, "β").Code, 101);
    EXPECT_EQ(set.NewDiagramma(100, "γ").Code, 102);
    EXPECT_EQ(set.CurCode, 103);
    TDiagramma& first = set.NewDiagramma(4, "a");
    set.NewDiagramma(4, "b");
    EXPECT_EQ(set.DiagrammaByCode(4), &first);
    EXPECT_EQ(set.DiagrammaByCode(5), nullptr);
    TDiagramma& renewed = set.ReNewDiagramma(4, "c");
    EXPECT_EQ(&renewed, &first);
    EXPECT_EQ(first.Name, "c");
    EXPECT_EQ(set.Count(), 5);
}

TEST(Diagrammata, NamesMatchIgnoringTheCaseOfLatinLettersOnly)
{
    TDiagrammata set;
    TDiagramma& latin = set.NewDiagramma(100, "Widths Left");
    TDiagramma& greek = set.NewDiagramma(100, "Πλάτη");
    EXPECT_EQ(set.DiagrammaByName("WIDTHS left"), &latin);
    EXPECT_EQ(set.DiagrammaByName("Πλάτη"), &greek);
    EXPECT_EQ(set.DiagrammaByName("ΠΛΆΤΗ"), nullptr);
    EXPECT_EQ(set.DiagrammaByName("πλάτη"), nullptr);
}

TEST(Diagrammata, ValueWithFallback)
{
    TDiagrammata set;
    EXPECT_EQ(set.DiagValueAt(4, 50, -2.5), -2.5);
    TDiagramma& d = set.NewDiagramma(4, "");
    d.AddPoint(-1, 0, -1, 0);
    d.AddPoint(-1, 100, -3, 0);
    EXPECT_EQ(set.DiagValueAt(4, 150, -2.5), -2.5);
    EXPECT_DOUBLE_EQ(set.DiagValueAt(4, 50, -2.5), -2);
    EXPECT_DOUBLE_EQ(set.ValueAt(4, 50), -2);
    EXPECT_EQ(set.ValueAt(7, 50), Undefined);
}

TEST(Diagrammata, DefaultsInOrderWithTheirValues)
{
    TDiagrammata set;
    set.MakeDefaults(0, 1000, " (T)");
    const std::vector<int32_t> order = {0, 10, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -7, 7, 16};
    const std::vector<double> values = {2, 0, 1.2, 1.2, 3.75, 3.75, 4.5, 4.5, -2.5, -2.5, 3, 3, -2, -2, 0};
    ASSERT_EQ(Codes(set), order);
    for (size_t i = 0; i < order.size(); ++i) {
        const TDiagramma& d = *set.Diags[i];
        EXPECT_EQ(d.Name, DiagramKindNames(order[i]).Full + " (T)");
        ASSERT_EQ(d.Count(), 2);
        EXPECT_EQ(d.iPoint(0)->X, 0);
        EXPECT_EQ(d.iPoint(1)->X, 1000);
        EXPECT_EQ(d.iPoint(0)->Y, values[i]) << order[i];
        EXPECT_EQ(d.iPoint(1)->Y, values[i]) << order[i];
    }
    EXPECT_EQ(set.Diags[14]->Name, "Διάγραμμα υπερύψωσης (T)");
    EXPECT_EQ(DiagramKindNames(-6).Medium, "απαιτ. πλ. ελ. χώρου αριστερά");
    EXPECT_EQ(DiagramKindNames(12).Short, "Εγκάρσια κλίση");
    EXPECT_TRUE(DiagramKindNames(9).Full.empty());
    EXPECT_TRUE(DiagramKindNames(17).Full.empty());
    EXPECT_EQ(DiagramPairName(-4), "Διαγράμματα επικλίσεων");
    EXPECT_EQ(DiagramPairName(-7), "Διαγράμματα επικλίσεων υφιστάμενου");
    EXPECT_TRUE(DiagramPairName(4).empty());
    EXPECT_EQ(UserDiagramWord(), "γενικής χρήσης");
    set.MakeDefaults(0, 1000, " (T)");
    EXPECT_EQ(set.Count(), 15);

    TDiagrammata empty;
    EXPECT_EQ(empty.UpdateDefaults(" (O)"), 0);
    EXPECT_EQ(empty.Diags[0]->iPoint(0)->X, -1e9);
    EXPECT_EQ(empty.Diags[0]->iPoint(1)->X, 1e9);
}

TEST(Diagrammata, LoadOverwritesOrKeeps)
{
    TTempFile file;
    TDiagrammata stored;
    stored.CurCode = 140;
    stored.RoadSetID = 9;
    stored.NewDiagramma(0, "stored").AddPoint(-1, 0, 5, 0);
    stored.NewDiagramma(4, "crossfall").AddPoint(-1, 0, -2.5, 0);
    SaveSet(stored, file.Path, "UniDiagrams 9");

    const auto loaded = [&](bool overwrite) {
        auto set = std::make_unique<TDiagrammata>();
        set->NewDiagramma(0, "own");
        set->NewDiagramma(16, "super");
        auto container = TKesFile::CreateRead(file.Path);
        set->Load(*container, "UniDiagrams 9", overwrite);
        return set;
    };
    auto kept = loaded(false);
    EXPECT_EQ(Codes(*kept), (std::vector<int32_t>{0, 16, 4}));
    EXPECT_EQ(kept->DiagrammaByCode(0)->Name, "own");
    EXPECT_EQ(kept->CurCode, 140);
    EXPECT_EQ(kept->RoadSetID, 9u);
    auto replaced = loaded(true);
    EXPECT_EQ(Codes(*replaced), (std::vector<int32_t>{16, 0, 4}));
    EXPECT_EQ(replaced->DiagrammaByCode(0)->Name, "stored");
    EXPECT_EQ(replaced->DiagrammaByCode(0)->iPoint(0)->Y, 5);

    TDiagrammata untouched;
    untouched.CurCode = 120;
    untouched.RoadSetID = 4;
    untouched.NewDiagramma(0, "own");
    auto container = TKesFile::CreateRead(file.Path);
    untouched.Load(*container, "UniDiagrams 1", true);
    EXPECT_EQ(untouched.Count(), 1);
    EXPECT_EQ(untouched.CurCode, 120);
    EXPECT_EQ(untouched.RoadSetID, 4u);
}

TEST(Diagrammata, SaveLoadSaveIsIdentical)
{
    TTempFile a, b;
    TDiagrammata set;
    set.RoadSetID = 3;
    set.MakeDefaults(0, 500, "");
    set.DiagrammaByCode(4)->AddPoint(-1, 250, -6, 120);
    SaveSet(set, a.Path, "S");
    TDiagrammata back;
    {
        auto container = TKesFile::CreateRead(a.Path);
        back.Load(*container, "S", true);
    }
    SaveSet(back, b.Path, "S");
    const auto bytes = [](const fs::path& p) {
        auto container = TKesFile::CreateRead(p);
        TBlockStream s(*container, "S");
        std::string data(static_cast<size_t>(s.Size()), '\0');
        s.Read(data.data(), static_cast<int32_t>(data.size()));
        return data;
    };
    EXPECT_EQ(bytes(a.Path), bytes(b.Path));
    EXPECT_EQ(back.DiagrammaByCode(4)->Count(), 3);
}

// A plan's per-road block "Διαγράμματα Οριζ.<id>" is named in Greek. The
// container takes names in UTF-8 and stores them in the Greek code page;
// the diagrams converted the name once more before, so the file held
// "??????????? ????.7" and a file whose block bears the real name (an
// older file, whose plan diagrams live only there) was never read.
TEST(Diagrammata, ADiagramBlockWithAGreekNameIsWrittenAndReadUnderThatName)
{
    const std::string name = "Διαγράμματα Οριζ.7";
    // The name's 18 bytes in the Greek code page, as the file holds them.
    const std::string stored = "\xC4\xE9\xE1\xE3\xF1\xDC\xEC\xEC\xE1\xF4\xE1\x20\xCF\xF1\xE9\xE6\x2E\x37";
    TDiagrammata set;
    set.RoadSetID = 7;
    set.NewDiagramma(4, "crossfall").AddPoint(-1, 0, -2.5, 0);
    set.DiagrammaByCode(4)->AddPoint(-1, 120, 6, 0);
    const auto fileBytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    TTempFile written;
    SaveSet(set, written.Path, name);
    EXPECT_NE(fileBytes(written.Path).find(stored), std::string::npos) << "the file names the block in Greek";
    {
        auto container = TKesFile::CreateRead(written.Path);
        const int32_t entry = container->FindEntry(name);
        ASSERT_GE(entry, 0);
        EXPECT_EQ(container->GetBlockName(entry), name);
    }

    // A file written by another program: the same block under a Latin name
    // of as many bytes, renamed in the file's directory to the Greek one.
    TTempFile older;
    const std::string latin = "DiagrammataOriz..7";
    ASSERT_EQ(latin.size(), stored.size());
    SaveSet(set, older.Path, latin);
    std::string bytes = fileBytes(older.Path);
    const size_t at = bytes.find(latin);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, latin.size(), stored);
    std::ofstream(older.Path, std::ios::binary | std::ios::trunc) << bytes;
    TDiagrammata back;
    {
        auto container = TKesFile::CreateRead(older.Path);
        back.Load(*container, name, true);
    }
    ASSERT_NE(back.DiagrammaByCode(4), nullptr) << "the diagrams under the Greek name are read";
    EXPECT_EQ(back.DiagrammaByCode(4)->Count(), 2);
    EXPECT_EQ(back.DiagrammaByCode(4)->iPoint(1)->Y, 6);
}

// The road set's diagrams are a project's model: with the diagrams
// registered, a road set's diagrams are read from and written to its
// "UniDiagrams" block, and the views and the profile read them.
TEST(Diagrammata, RoadSetDiagramsGoWithTheProject)
{
    ProjectModelRegistry() = TProjectModelRegistry{};
    RegisterDiagrams(ProjectModelRegistry());
    TTempFile file;
    {
        TProject project;
        TRoadSet* rs = project.Manager->AddRoadSet(2);
        rs->Options.StartKilometer = 1000;
        auto* set = dynamic_cast<TDiagrammata*>(rs->Diagrammata.get());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->RoadSetID, 2u);
        set->MakeDefaults(0, 300, "");
        TDiagramma& d = *set->DiagrammaByCode(4);
        d.AddPoint(-1, 150, -6, 0);
        EXPECT_EQ(d.Xth(*d.iPoint(1)), 1150);
        auto container = TKesFile::Rewrite(file.Path);
        project.Manager->Save(*container);
        container->Close();
    }
    {
        TProject project;
        auto container = TKesFile::CreateRead(file.Path);
        project.Manager->Load(*container);
        TRoadSet* rs = project.Manager->RoadSetById(2);
        ASSERT_NE(rs, nullptr);
        const IRoadSetDiagramsRead* read = DiagramsReadOf(*rs);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->HasDiagram(16));
        EXPECT_DOUBLE_EQ(read->ValueAt(4, 75), -4.25);
        EXPECT_EQ(read->DiagramPoints(4).size(), 3u);
        auto* lse = dynamic_cast<ILseDiagrams*>(rs->Diagrammata.get());
        ASSERT_NE(lse, nullptr);
        double slope = 0;
        EXPECT_GE(lse->PolySlopeAt(4, 75, slope), 1);
        EXPECT_DOUBLE_EQ(slope, -3.5 / 150);
        EXPECT_EQ(lse->StraightLines(4).size(), 3u);
        lse->ResetDiagram(-4, "Left");
        lse->AddDiagramPoint(-4, 0, -2.5, 0);
        EXPECT_EQ(read->DiagramPoints(-4).size(), 1u);
    }
    ProjectModelRegistry() = TProjectModelRegistry{};
}

// The sample project's road sets carry the standard diagrams over their
// roads, as the diagrams window and the profile read them.
TEST(Diagrammata, SampleRoadSetsHoldTheStandardDiagrams)
{
    ProjectModelRegistry() = TProjectModelRegistry{};
    RegisterDiagrams(ProjectModelRegistry());
    const fs::path sample = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                            "samples" / "Sample.qzw";
    TProject project;
    auto container = TKesFile::CreateRead(sample);
    project.Manager->Load(*container);
    ASSERT_EQ(project.Manager->RoadSets.size(), 3u);
    for (const auto& rs : project.Manager->RoadSets) {
        const IRoadSetDiagramsRead* read = DiagramsReadOf(*rs);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->DiagramPoints(16).size(), 2u);
        EXPECT_GT(read->DiagramPoints(4).back().xi, 100);
        EXPECT_DOUBLE_EQ(read->ValueAt(4, 50), -2.5);
        EXPECT_DOUBLE_EQ(read->ValueAt(-4, 50), -2.5);
        EXPECT_DOUBLE_EQ(read->ValueAt(16, 50), 0);
    }
    ProjectModelRegistry() = TProjectModelRegistry{};
}

TEST(Diagrammata, DeletingADiagramRemovesOnlyThatCode)
{
    TDiagrammata set;
    set.NewDiagramma(-4, "L");
    set.NewDiagramma(4, "R");
    set.NewDiagramma(0, "W");
    TRoadSetDiagrams& diagrams = set;
    EXPECT_TRUE(diagrams.DeleteDiagram(-4));
    EXPECT_FALSE(diagrams.DeleteDiagram(-4));
    EXPECT_EQ(set.DiagrammaByCode(-4), nullptr);
    EXPECT_NE(set.DiagrammaByCode(4), nullptr);
    EXPECT_NE(set.DiagrammaByCode(0), nullptr);
    EXPECT_EQ(set.Count(), 2);
}

TEST(Diagrammata, CopiedDiagramReplacesTheOneOfItsCodeAndLeavesTheSourceAlone)
{
    TDiagrammata src;
    TDiagramma& right = src.NewDiagramma(4, "right");
    right.AddPoint(-1, 0, -2.5, 0);
    right.AddPoint(-1, 80, 4, 0);
    TDiagrammata dst;
    TDiagramma& old = dst.NewDiagramma(4, "old");
    old.AddPoint(-1, 10, 1, 0);
    ASSERT_TRUE(src.CopyDiagramTo(4, dst));
    ASSERT_EQ(dst.Count(), 1);
    const TDiagramma* copy = dst.DiagrammaByCode(4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name, "right");
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_DOUBLE_EQ(copy->iPoint(1)->X, 80);
    EXPECT_DOUBLE_EQ(copy->iPoint(1)->Y, 4);
    EXPECT_EQ(src.DiagrammaByCode(4)->Count(), 2);
    // A code the source has not, or a copy onto itself, does nothing.
    EXPECT_FALSE(src.CopyDiagramTo(-4, dst));
    EXPECT_FALSE(src.CopyDiagramTo(4, src));
    EXPECT_EQ(src.Count(), 1);
}

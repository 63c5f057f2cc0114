#include "sections/sec_set.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vialtro;

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> BlockNames(const TKesFile& f)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < f.FileCount(); ++i)
        names.push_back(f.FileName(i));
    std::sort(names.begin(), names.end());
    return names;
}

std::string Block(TKesFile& f, const std::string& name)
{
    TBlockStream b(f, name);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A set of road set 12 with three sections of ground and design lines.
void FillSet(TSec& set)
{
    set.SetRoadSetId(12);
    set.Options.RoadDescription = "Οδός Α";
    set.AnabOptions.StepX = 3.5;
    set.BuildInfo.SecBuildDate = 45000.5;
    for (double km : {300.0, 100.0, 200.0}) {
        TDiatomh* d = nullptr;
        ASSERT_TRUE(set.NewDiatByKmAA("Δ" + std::to_string(static_cast<int>(km)), km, DiaMode::dmIndexed, d));
        for (int i = 0; i < 6; ++i)
            d->Fys()->NewPoint(-1, spPoint, -15 + 6 * i, 100 + 0.1 * i, 0);
        for (int i = 0; i < 3; ++i)
            d->Tex()->NewPoint(-1, spPoint, -5 + 5 * i, 101, 0);
    }
}

}  // namespace

TEST(SetBlocks, SavedReopenedAndSavedAgainGivesTheSameBlocks)
{
    vialtro::testing::TempFolder folder;
    const auto first = folder.Path / "a.qzw";
    const auto second = folder.Path / "b.qzw";
    TSec set;
    FillSet(set);
    set.DiatomhId = 2;
    // Curves without two points do not survive a reading.
    for (const TIndexItem* entry : set.SecIndex)
        entry->Diatomh->RemoveCurvesWith01Points();
    {
        auto f = TKesFile::Rewrite(first);
        set.Save(*f);
        f->Close();
    }
    TSec loaded;
    loaded.SetRoadSetId(12);
    {
        auto f = TKesFile::CreateRead(first);
        loaded.Load(*f);
        EXPECT_EQ(BlockNames(*f), (std::vector<std::string>{"Sec12_v0", "Sec12_v0_Diatomh0", "Sec12_v0_Diatomh1",
                                                            "Sec12_v0_Diatomh2", "Sec12_v0_Diatomh3",
                                                            "Sec12_v0_Index"}));
    }
    ASSERT_EQ(loaded.SecIndex.Count(), 4);
    EXPECT_EQ(loaded.SecIndex.GetItem(1)->KmAA, 100);
    EXPECT_EQ(loaded.SecIndex.GetItem(1)->Name, "Δ100");
    EXPECT_EQ(loaded.SecIndex.idMax, 4);
    EXPECT_EQ(loaded.Diatomh, loaded.GetCSectionById(2));
    EXPECT_TRUE(loaded.Diatomh->NeedSave);
    EXPECT_FALSE(loaded.GetCSectionById(3)->NeedSave);
    EXPECT_EQ(loaded.GetCSectionById(3)->Fys()->Count(), 6);
    EXPECT_EQ(loaded.Options.RoadDescription, "Οδός Α");
    EXPECT_EQ(loaded.AnabOptions.StepX, 3.5);
    EXPECT_EQ(loaded.BuildInfo.SecBuildDate, 45000.5);
    {
        auto f = TKesFile::Rewrite(second);
        loaded.Save(*f);
        f->Close();
    }
    auto a = TKesFile::CreateRead(first);
    auto b = TKesFile::CreateRead(second);
    ASSERT_EQ(BlockNames(*a), BlockNames(*b));
    for (const std::string& name : BlockNames(*a))
        EXPECT_EQ(Block(*a, name), Block(*b, name)) << name;
}

TEST(SetBlocks, SetRecordKeepsItsByteLayout)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "r.qzw";
    TSec set;
    set.SetRoadSetId(12);
    set.BuildInfo.SecBuildDate = 45000.25;
    {
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Record");
        set.SaveSetRecord(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    const std::string bytes = Block(*f, "Record");
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "set_record.bin";
    if (!std::filesystem::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, ReadAll(golden));
}

TEST(SetBlocks, ShorterSetRecordKeepsTheDefaults)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "s.qzw";
    {
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Sec12_v0");
        TFieldWriter w(s);
        s.BeginRecord();
        w.AnsiText("Παλιά");
        w.Int32(-1);
        s.EndRecord();
        s.Close();
        f->Close();
    }
    TSec set;
    set.SetRoadSetId(12);
    set.TypicalPos = 5;
    set.AnabOptions.VertKlish = 7;
    auto f = TKesFile::CreateRead(path);
    set.Load(*f);
    EXPECT_EQ(set.Options.RoadDescription, "Παλιά");
    EXPECT_EQ(set.TypicalPos, 0);
    EXPECT_EQ(set.AnabOptions.VertKlish, 100000);
    EXPECT_EQ(set.SyntelEpipl[2], 1.15);
    // No index block: the placeholder, current.
    ASSERT_EQ(set.SecIndex.Count(), 1);
    EXPECT_EQ(set.Diatomh, set.GetCSectionByIndex(0));
    EXPECT_EQ(set.Diatomh->Name(), "??");
    EXPECT_EQ(set.DiatomhId, -1);
}

TEST(SetBlocks, SectionBlocksMatchTheirSetIgnoringCase)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "c.qzw";
    auto f = TKesFile::Rewrite(path);
    for (const char* name : {"SEC3_V0_TYPIKH5", "Sec1_v0_Typikh2", "Sec12_v0_Typikh2", "sec3_v0_diatomh4",
                             "Sec3_v0_Diatomh7", "Sec31_v0_Diatomh1"}) {
        TBlockStream b = TBlockStream::CreateNew(*f, name);
        b.Write("x", 1);
        b.Close();
    }
    EXPECT_EQ(BlocksWithPrefix(*f, "Sec3_v0_Typikh").size(), 1u);
    EXPECT_EQ(BlocksWithPrefix(*f, "Sec12_v0_Typikh").size(), 1u);
    EXPECT_EQ(BlocksWithPrefix(*f, "Sec1_v0_Typikh").size(), 1u);
    TSec set;
    set.SetRoadSetId(3);
    set.ClearDiatomesFromDisk(*f);
    EXPECT_EQ(BlockNames(*f), (std::vector<std::string>{"SEC3_V0_TYPIKH5", "Sec12_v0_Typikh2", "Sec1_v0_Typikh2",
                                                        "Sec31_v0_Diatomh1"}));
    f->Close();
}

// A section of the index whose block is gone or empty comes back as a new
// section, with the standard curves: sections made for reading leave them
// out, for the record to bring, and a section left without them would have
// no ground line to compute on.
TEST(SetBlocks, SectionWithoutItsBlockGetsTheStandardCurves)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "a.qzw";
    TSec set;
    FillSet(set);
    {
        auto f = TKesFile::Rewrite(path);
        set.Save(*f);
        f->Close();
    }
    {
        auto f = TKesFile::Create(path);
        ASSERT_TRUE(f->DeleteBlock("Sec12_v0_Diatomh2"));
        TBlockStream emptied = TBlockStream::CreateNew(*f, "Sec12_v0_Diatomh3");
        emptied.Close();
        f->Close();
    }
    TSec loaded;
    loaded.SetRoadSetId(12);
    {
        auto f = TKesFile::CreateRead(path);
        loaded.Load(*f);
    }
    const TDiatomh fresh(&loaded);
    ASSERT_GT(fresh.Curves.Count(), 0);
    for (int32_t id : {2, 3}) {
        const TDiatomh* d = loaded.GetCSectionById(id);
        ASSERT_NE(d, nullptr) << id;
        ASSERT_EQ(d->Curves.Count(), fresh.Curves.Count()) << id;
        for (int32_t i = 0; i < fresh.Curves.Count(); ++i) {
            EXPECT_EQ(d->Curves.GetItem(i)->eCode(), fresh.Curves.GetItem(i)->eCode()) << id << " " << i;
            EXPECT_EQ(d->Curves.GetItem(i)->id, fresh.Curves.GetItem(i)->id) << id << " " << i;
            EXPECT_EQ(d->Curves.GetItem(i)->Count(), 0) << id << " " << i;
        }
    }
    EXPECT_EQ(loaded.GetCSectionById(1)->Fys()->Count(), 6) << "the sections that have blocks are read";
}

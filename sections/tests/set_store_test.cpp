#include "sections/sec_set.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "platform/work_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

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

// The record of an edit by hand goes with the section into the file and
// back: only the edited section carries it, and a section without it
// writes the bytes it wrote before. A set of a file older than the
// records, built since its ground update (its build count not 0), may
// hold edits by hand in any section: each counts as edited. One not built
// since holds none.
TEST(SetBlocks, TheRecordOfAnEditByHandIsKeptAndAnOlderFileBuiltSinceItsUpdateCountsEverySectionEdited)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "h.qzw";
    TSec set;
    FillSet(set);
    for (const TIndexItem* entry : set.SecIndex)
        entry->Diatomh->RemoveCurvesWith01Points();
    set.BuildInfo.SecBuildNo = 7;
    TDiatomh* edited = set.GetCSectionByIndex(2);
    ASSERT_NE(edited, nullptr);
    {
        auto f = TKesFile::Rewrite(path);
        set.Save(*f);
        f->Close();
    }
    std::string unedited;
    {
        auto f = TKesFile::CreateRead(path);
        unedited = Block(*f, edited->DiaDescriptor());
    }
    edited->HandEdited = true;
    {
        auto f = TKesFile::Rewrite(path);
        set.Save(*f);
        f->Close();
    }
    const auto editedOf = [](const TSec& s) {
        std::vector<std::string> names;
        for (const TIndexItem* entry : s.SecIndex)
            if (entry->Diatomh && entry->Diatomh->HandEdited)
                names.push_back(entry->Name);
        return names;
    };
    {
        TSec loaded;
        loaded.SetRoadSetId(12);
        auto f = TKesFile::CreateRead(path);
        loaded.Load(*f);
        EXPECT_EQ(editedOf(loaded), std::vector<std::string>{edited->Name()});
        EXPECT_TRUE(loaded.HoldsHandEdits());
        const std::string bytes = Block(*f, edited->DiaDescriptor());
        EXPECT_EQ(bytes.size(), unedited.size() + 1) << "one byte for the record";
    }
    edited->HandEdited = false;
    {
        auto f = TKesFile::Rewrite(path);
        set.Save(*f);
        f->Close();
        auto r = TKesFile::CreateRead(path);
        EXPECT_EQ(Block(*r, edited->DiaDescriptor()), unedited);
    }
    // The set block as an older file has it: its record ends with the last
    // bench option, whatever the build count. Written with the count 0
    // (which says nothing after it), the count then put in its place.
    const auto setBlock = [&](int32_t Built) {
        set.BuildInfo.SecBuildNo = Built;
        auto f = TKesFile::Rewrite(path);
        set.Save(*f);
        f->Close();
        auto r = TKesFile::CreateRead(path);
        return Block(*r, set.SecDescriptor());
    };
    const std::string zero = setBlock(0), built = setBlock(0x01020304);
    ASSERT_EQ(built.size(), zero.size() + 1);
    // Past the record's length, which the said record changes.
    const size_t at =
        static_cast<size_t>(std::mismatch(zero.begin() + 4, zero.end(), built.begin() + 4).first - zero.begin());
    ASSERT_LE(at + 4, zero.size());
    for (const int32_t count : {7, 0}) {
        SCOPED_TRACE(count);
        std::string older = zero;
        std::memcpy(older.data() + at, &count, 4);
        {
            // Every block as the set writes it, the set block as an older
            // file has it.
            setBlock(0);
            std::vector<std::pair<std::string, std::string>> blocks;
            {
                auto r = TKesFile::CreateRead(path);
                for (const std::string& name : BlockNames(*r))
                    blocks.emplace_back(name, name == set.SecDescriptor() ? older : Block(*r, name));
            }
            auto f = TKesFile::Rewrite(path);
            for (const auto& [name, bytes] : blocks) {
                TBlockStream b = TBlockStream::CreateNew(*f, name);
                b.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
                b.Close();
            }
            f->Close();
        }
        TSec loaded;
        loaded.SetRoadSetId(12);
        auto f = TKesFile::CreateRead(path);
        loaded.Load(*f);
        ASSERT_EQ(loaded.BuildInfo.SecBuildNo, count);
        ASSERT_EQ(loaded.SecIndex.Count(), 4);
        EXPECT_EQ(editedOf(loaded).size(), count != 0 ? 4u : 0u);
        EXPECT_EQ(loaded.HoldsHandEdits(), count != 0);
    }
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

// Every section of the index is saved with its block: one whose block is
// gone or empty is damage, named to the open as missing (the open says the
// project opened without it), and meanwhile comes back as a new section with
// the standard curves: sections made for reading leave them out, for the
// record to bring, and a section left without them would have no ground
// line to compute on. The set and its index are what every section needs.
TEST(SetBlocks, SectionWithoutItsBlockIsNamedMissingNotTakenForANewSection)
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
        EXPECT_EQ(f->MissingBlocks(), (std::vector<TKesFile::TMissingBlock>{{"Sec12_v0_Diatomh2", false},
                                                                            {"Sec12_v0_Diatomh3", false}}));
    }
    {
        auto f = TKesFile::CreateRead(path);
        TSec other;
        other.SetRoadSetId(13);
        other.Load(*f);
        EXPECT_EQ(f->MissingBlocks(), (std::vector<TKesFile::TMissingBlock>{{"Sec13_v0", true}}))
            << "a set without its block loses every section";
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

namespace {

// The work threads for a test, the processors' count again after it.
class TWorkThreads {
public:
    explicit TWorkThreads(std::size_t n) { platform::SetWorkThreadLimit(n); }
    ~TWorkThreads() { platform::SetWorkThreadLimit(0); }
    TWorkThreads(const TWorkThreads&) = delete;
    TWorkThreads& operator=(const TWorkThreads&) = delete;
};

// A set of road set 12 with n sections, each with a ground line of its own
// (a section read into another's place shows) and a design line, saved.
void SaveManySections(const std::filesystem::path& path, int n)
{
    TSec set;
    set.SetRoadSetId(12);
    set.Options.RoadDescription = "Οδός Α";
    for (int k = 0; k < n; ++k) {
        TDiatomh* d = nullptr;
        ASSERT_TRUE(set.NewDiatByKmAA("Δ" + std::to_string(k), 20.0 * k, DiaMode::dmIndexed, d));
        for (int i = 0; i < 8 + k % 5; ++i)
            d->Fys()->NewPoint(-1, spPoint, -15 + 4 * i, 100 + 0.1 * i + 0.001 * k, 0);
        for (int i = 0; i < 3; ++i)
            d->Tex()->NewPoint(-1, spPoint, -5 + 5 * i, 101 + 0.01 * k, 0);
    }
    for (const TIndexItem* entry : set.SecIndex)
        entry->Diatomh->RemoveCurvesWith01Points();
    auto f = TKesFile::Rewrite(path);
    set.Save(*f);
    f->Close();
}

// Replaces a block's bytes.
void PutBlock(const std::filesystem::path& path, const std::string& name, const std::string& bytes)
{
    auto f = TKesFile::Create(path);
    TBlockStream b = TBlockStream::CreateNew(*f, name);
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    f->Close();
}

// The block and the id of section Δk: the set's own empty section took id 0.
int SectionId(int k) { return k + 1; }
std::string SectionBlock(int k) { return "Sec12_v0_Diatomh" + std::to_string(SectionId(k)); }

}  // namespace

// The sections of a set are decoded on the work threads while the reading
// thread reads their blocks: however many threads, the set read is the set
// saved, each section in its own place.
TEST(SetBlocks, ManySectionsReadOnTheWorkThreadsAreEachInItsOwnPlace)
{
    vialtro::testing::TempFolder folder;
    const auto saved = folder.Path / "a.qzw";
    SaveManySections(saved, 300);
    for (std::size_t threads : {1u, 3u, 8u}) {
        const TWorkThreads limit(threads);
        TSec loaded;
        loaded.SetRoadSetId(12);
        {
            auto f = TKesFile::CreateRead(saved);
            loaded.Load(*f);
            EXPECT_FALSE(f->Corrupt()) << threads;
        }
        // The set's own empty section first, at no chainage.
        ASSERT_EQ(loaded.SecIndex.Count(), 301) << threads;
        for (int k = 0; k < 300; ++k) {
            const TIndexItem* entry = loaded.SecIndex.GetItem(k + 1);
            ASSERT_NE(entry->Diatomh, nullptr) << threads << " " << k;
            EXPECT_EQ(entry->Name, "Δ" + std::to_string(k)) << threads;
            EXPECT_EQ(entry->Diatomh->KmAA(), 20.0 * k) << threads;
            EXPECT_EQ(entry->Diatomh->Fys()->Count(), 8 + k % 5) << threads << " " << k;
            EXPECT_FALSE(entry->Diatomh->NeedSave) << threads << " " << k;
        }
        const auto again = folder.Path / ("b" + std::to_string(threads) + ".qzw");
        {
            auto f = TKesFile::Rewrite(again);
            loaded.Save(*f);
            f->Close();
        }
        auto a = TKesFile::CreateRead(saved);
        auto b = TKesFile::CreateRead(again);
        ASSERT_EQ(BlockNames(*a), BlockNames(*b)) << threads;
        for (const std::string& name : BlockNames(*a))
            EXPECT_EQ(Block(*a, name), Block(*b, name)) << threads << " " << name;
    }
}

// A block of another section is told of as the one-by-one reading told of
// it: in the order of the sections, on the thread that reads the set (a
// message box anywhere else would be a window made off the interface's
// thread).
TEST(SetBlocks, StrangeBlocksAreToldInTheSectionsOrderOnTheReadingThread)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "a.qzw";
    SaveManySections(path, 300);
    {
        auto f = TKesFile::CreateRead(path);
        const std::string forty = Block(*f, SectionBlock(40)), late = Block(*f, SectionBlock(250));
        f->Close();
        PutBlock(path, SectionBlock(40), late);
        PutBlock(path, SectionBlock(250), forty);
    }
    const TWorkThreads limit(8);
    std::vector<std::string> shown;
    std::vector<std::thread::id> threads;
    auto old = SetMessageBoxHandler([&](const TMessageRequest& m) {
        shown.push_back(m.Text);
        threads.push_back(std::this_thread::get_id());
        return 1;
    });
    TSec loaded;
    loaded.SetRoadSetId(12);
    {
        auto f = TKesFile::CreateRead(path);
        loaded.Load(*f);
    }
    SetMessageBoxHandler(old);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Δ250"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("Δ40"), std::string::npos) << shown[1];
    for (const std::thread::id& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // Both are left as new sections; their neighbours are read.
    EXPECT_EQ(loaded.GetCSectionById(SectionId(40))->Fys()->Count(), 0);
    EXPECT_EQ(loaded.GetCSectionById(SectionId(250))->Fys()->Count(), 0);
    EXPECT_EQ(loaded.GetCSectionById(SectionId(41))->Fys()->Count(), 8 + 41 % 5);
    EXPECT_EQ(loaded.GetCSectionById(SectionId(249))->Fys()->Count(), 8 + 249 % 5);
}

// A damaged section block, decoded on a work thread, still marks the
// container as damaged once the set is read, as the one-by-one reading did.
TEST(SetBlocks, ADamagedSectionBlockDecodedOnAWorkThreadMarksTheContainer)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "a.qzw";
    SaveManySections(path, 100);
    {
        auto f = TKesFile::CreateRead(path);
        std::string bytes = Block(*f, SectionBlock(70));
        f->Close();
        // The header record claims more than the block holds.
        ASSERT_GE(bytes.size(), 4u);
        const uint32_t size = static_cast<uint32_t>(bytes.size()) + 100;
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
        PutBlock(path, SectionBlock(70), bytes);
    }
    const TWorkThreads limit(8);
    TSec loaded;
    loaded.SetRoadSetId(12);
    auto f = TKesFile::CreateRead(path);
    loaded.Load(*f);
    EXPECT_TRUE(f->Corrupt());
    for (int k : {0, 69, 71, 99})
        EXPECT_EQ(loaded.GetCSectionById(SectionId(k))->Fys()->Count(), 8 + k % 5) << k;
}

// A read that raises part-way (here the container's progress, as a cancel
// would) leaves what the one-by-one reading left: the sections before the
// one being read, that one as a new section and none after it; and the
// raise reaches the caller.
TEST(SetBlocks, AReadThatRaisesPartWayLeavesTheSectionsBeforeItAsOneByOne)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "a.qzw";
    SaveManySections(path, 200);
    for (std::size_t threads : {1u, 8u}) {
        const TWorkThreads limit(threads);
        TSec loaded;
        loaded.SetRoadSetId(12);
        auto f = TKesFile::CreateRead(path);
        bool inBlock = false;
        f->OnBlockOpen = [&](TKesFile& file, PBlockHandle block) {
            inBlock = block && file.GetBlockName(block->BlockEntry) == SectionBlock(120);
        };
        f->OnRead = [&](TKesFile&, int64_t, int64_t) {
            if (inBlock)
                throw EVialtroError("cancelled");
        };
        EXPECT_THROW(loaded.Load(*f), EVialtroError) << threads;
        // The set's own empty section first, then Δ0, Δ1...
        for (int k = 0; k < 120; ++k) {
            const TIndexItem* entry = loaded.SecIndex.GetItem(k + 1);
            ASSERT_NE(entry->Diatomh, nullptr) << threads << " " << k;
            EXPECT_EQ(entry->Diatomh->Fys()->Count(), 8 + k % 5) << threads << " " << k;
        }
        ASSERT_NE(loaded.SecIndex.GetItem(121)->Diatomh, nullptr) << threads;
        EXPECT_EQ(loaded.SecIndex.GetItem(121)->Diatomh->Fys()->Count(), 0) << threads;
        for (int k = 121; k < 200; ++k)
            EXPECT_EQ(loaded.SecIndex.GetItem(k + 1)->Diatomh, nullptr) << threads << " " << k;
    }
}

/*
 * Exercises the culvert item through a road and a project: creation, saving and loading, moving,
 * deleting and renumbering. Most tests install the item with a scoped registration, build a short
 * road and reach the culvert by the road's own calls. The tests of kept records damage the bytes
 * of a good record, wrap them in a record of their own and load that straight into an item.
 * Comparisons are made on stored bytes, since a kept record has to return exactly as it came.
 */
#include "analysis/culverts/orz_texniko_item.h"

#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Has to stand before the first NewTexniko of a test, as the road gets its culverts through this
// hook. The destructor sets the hook back to null, so each test that needs it registers for
// itself.
struct TRegistered {
    TRegistered() { TOrzTexnikoItem::Register(); }
    ~TRegistered() { RoadServices().NewTexniko = nullptr; }
};

// The process id in the name keeps test runs side by side from sharing a file. The destructor also
// runs when an assertion leaves the test early, and removing a file that was not written is no
// error.
struct TTempFile {
    fs::path Path = fs::temp_directory_path() / ("culvert_item_" + std::to_string(::getpid()) + ".kes");
    ~TTempFile() { fs::remove(Path); }
};

// The road's culvert block as bytes, and read back into another road.
std::string SaveBlock(const fs::path& file, const TRoad& road)
{
    {
        // The writer lives in a scope of its own, so stream and container are closed and destroyed
        // before the same file is opened for reading.
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        road.SaveTexnika(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void LoadBlock(const fs::path& file, TRoad& road)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    road.LoadTexnika(s);
}

// A straight road of 1000 m with no start chainage given, so that in these tests the value passed
// to SetKmPos comes back as the station. The project is declared before the road that points to
// it.
struct TProjectRoad {
    TProject project;
    TRoad road{&project};
    TProjectRoad()
    {
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        road.RoadSetID = set->Id;
        road.AutoDiaPlace = false;
        road.NewPI()->X = 0;
        road.NewPI()->X = 1000;
        road.Calculate(true);
        road.Calculated = true;
    }
};

TEST(OrzTexnikoItem, ANewCulvertIsABoxCulvertWithTheDefaultSizes)
{
    TRegistered registered;
    TProjectRoad a;
    TOrzTexniko* t = a.road.NewTexniko();
    // The cast shows that the road used the registered maker and not another kind of culvert.
    auto* item = dynamic_cast<TOrzTexnikoItem*>(t);
    ASSERT_NE(item, nullptr);
    const TOrzTexnikoData& d = item->Data();
    EXPECT_EQ(d.fName, "Κιβωτοειδής οχετός");
    EXPECT_EQ(d.fTexType, 0);
    EXPECT_EQ(d.fHeight, 2);
    EXPECT_EQ(d.fWidth, 2);
    EXPECT_EQ(d.fDiameter, 2);
    for (double phi : {d.fPhi1, d.fPhi2, d.fPhi3, d.fPhi4})
        EXPECT_EQ(phi, 45);
    EXPECT_EQ(d.fFinalL, 1.5);
    EXPECT_EQ(d.fKoronidaH, 0.25);
    EXPECT_EQ(d.fPlakaH, 0.07);
    EXPECT_EQ(d.fKoronidaPer, 0.125);
    EXPECT_EQ(d.fSxaraWidthL, 1.5);
    EXPECT_EQ(d.fSxaraWidthR, 1.5);
    EXPECT_EQ(d.fFytika, 0.3);
    EXPECT_EQ(d.fH0, 0.25);
    EXPECT_EQ(d.fFixedPoint, 0);
    EXPECT_EQ(d.fLseID, -1);
    // The road belongs to a project with a manager, so an id was allocated; without one it would
    // have stayed -1.
    EXPECT_GE(d.fID, 0);
    EXPECT_EQ(t->CalcLevel(), 0);
    // Ids come from the project's counter.
    EXPECT_NE(a.road.NewTexniko()->ID(), t->ID());
}

TEST(OrzTexnikoItem, SaveLoadSaveOfTheRoadsCulvertsIsByteIdenticalAndKeepsUnreadableRecords)
{
    TRegistered registered;
    TTempFile file;
    TProjectRoad a;
    TOrzTexniko* t = a.road.NewTexniko();
    t->Calculator().SetKmPos(300);
    t->Calculator().SetWidth(3.5);
    EXPECT_EQ(t->KmPos(), 300);
    EXPECT_EQ(t->Width(), 3.5);
    // The reference for the round trip. It is held as a string because the file is written again
    // further down.
    const std::string first = SaveBlock(file.Path, a.road);

    TProjectRoad b;
    LoadBlock(file.Path, b.road);
    ASSERT_EQ(b.road.Texnika.size(), 1u);
    auto* back = dynamic_cast<TOrzTexnikoItem*>(b.road.Texnika[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->Kept());
    EXPECT_EQ(back->KmPos(), 300);
    EXPECT_EQ(back->ID(), t->ID());
    // This overwrites the file the second road was read from, which is possible because that road
    // is already loaded.
    EXPECT_EQ(SaveBlock(file.Path, b.road), first);

    // A record with a skew of 90 degrees is not read, and is written back
    // as it came; its setters change nothing.
    TOrzTexnikoData bad;
    bad.fName = "x";
    std::string bytes = WriteTexnikoRecord(bad);
    const double ninety = 90;
    // The record opens with a 4-byte length, the one byte of the name and a first real, so 4 + 1 +
    // 8 = 13 is where the skew starts. Eight bytes replace eight, and the rest of the record keeps
    // its place.
    std::memcpy(bytes.data() + 4 + 1 + 8, &ninety, 8);
    {
        auto container = TKesFile::Rewrite(file.Path);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        StreamBeginRecord(s);
        TFieldWriter(s).Bytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        StreamEndRecord(s);
        s.Close();
        container->Close();
    }
    // Loaded directly and not through the road, so the item's own reading is what gets tested; it
    // takes no id from the project.
    TOrzTexnikoItem kept(&b.road, false);
    {
        auto container = TKesFile::CreateRead(file.Path);
        TRecordStream s(*container, "R");
        kept.LoadFromStream(s);
    }
    EXPECT_TRUE(kept.Kept());
    // The name and the sizes are still shown, as far as they can be read from the stored bytes.
    EXPECT_EQ(kept.Name(), "x");
    EXPECT_EQ(kept.Width(), 2);
    EXPECT_EQ(kept.CalcLevel(), 0);
    // The call passes through the road's adapter, finds no calculator and is dropped. The byte
    // comparison at the end would reveal any trace of it.
    kept.Calculator().SetWidth(5);
    EXPECT_EQ(kept.Calc(), nullptr);
    {
        auto container = TKesFile::Rewrite(file.Path);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        kept.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, "R");
    std::string again;
    TOrzTexnikoData data;
    // Starts as true, so that the false expected below must come from the loader.
    bool parsed = true;
    ASSERT_TRUE(LoadTexnikoRecord(s, again, data, parsed));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(again, bytes);
}

TEST(OrzTexnikoItem, TranslatingMovesTheOutlineAndEndsButNotTheStation)
{
    TRegistered registered;
    TProjectRoad a;
    auto* t = static_cast<TOrzTexnikoItem*>(a.road.NewTexniko());
    t->Calculator().SetKmPos(100);
    // A copy is needed: Data() returns a reference to the very data that Translate changes.
    TOrzTexnikoData before = t->Data();
    t->Translate(10, -5, 2);
    const TOrzTexnikoState& s = t->Data().fState;
    // Exact equality is right here, because the test repeats the same single addition on the same
    // doubles. A NaN coordinate would fail, so these lines also show that the outline is known.
    EXPECT_EQ(s.fCenter.X, before.fState.fCenter.X + 10);
    EXPECT_EQ(s.fTopL.Y, before.fState.fTopL.Y - 5);
    EXPECT_EQ(s.fBack[5].X, before.fState.fBack[5].X + 10);
    EXPECT_EQ(t->KmPos(), 100);
    // Unknown here (the road has no ground for an invert) or the same.
    EXPECT_TRUE(s.fLeftKmPos == before.fState.fLeftKmPos ||
                (std::isnan(s.fLeftKmPos) && std::isnan(before.fState.fLeftKmPos)));
}

TEST(OrzTexnikoItem, DeletingTakesTheCulvertOutOfItsRoad)
{
    TRegistered registered;
    TProjectRoad a;
    TOrzTexniko* t = a.road.NewTexniko();
    TOrzTexniko* u = a.road.NewTexniko();
    t->DeleteItem();
    ASSERT_EQ(a.road.Texnika.size(), 1u);
    // The count alone would not tell which culvert went; the remaining entry must be the second
    // one itself.
    EXPECT_EQ(a.road.Texnika[0].get(), u);
}

// Every block of a project file by name.
std::map<std::string, std::string> BlocksOf(const fs::path& file)
{
    // Keyed by name, so that two files compare equal whatever the order of their blocks.
    std::map<std::string, std::string> blocks;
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

// A project file whose road holds a culvert opens with the culvert as one
// the program calculates (not a record kept unread), and saving what was
// opened writes the same blocks as saving it again.
TEST(OrzTexnikoItem, AProjectsCulvertOpensAsACulvertAndSavesTheSameBytes)
{
    // The registry is shared by the whole process. It is copied, replaced by one holding just the
    // plan network before any project is built, and put back at the end.
    TProjectModelRegistry saved = ProjectModelRegistry();
    ProjectModelRegistry() = TProjectModelRegistry();
    RegisterPlanNetwork(ProjectModelRegistry());
    TRegistered registered;
    const fs::path dir = fs::temp_directory_path() / ("culvert_project_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path a = dir / "a.qzw", b = dir / "b.qzw", c = dir / "c.qzw";
    // Declared out here because the project that hands out the id is gone when the loaded culvert
    // is checked.
    int64_t id = -1;
    {
        TProject project;
        TRoad* road = static_cast<THoriz&>(*project.Horiz).NewRoad(true);
        for (const double x : {0.0, 500.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        road->Calculate();
        TOrzTexniko* t = road->NewTexniko();
        t->Calculator().SetKmPos(120);
        t->Calculator().SetWidth(3);
        id = t->ID();
        ASSERT_TRUE(project.SaveToFile(a, true, nullptr));
    }
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(a));
        auto& plan = static_cast<THoriz&>(*project.Horiz);
        ASSERT_EQ(plan.RoadList.size(), 1u);
        ASSERT_EQ(plan.RoadList[0]->Texnika.size(), 1u);
        auto* t = dynamic_cast<TOrzTexnikoItem*>(plan.RoadList[0]->Texnika[0].get());
        ASSERT_NE(t, nullptr);
        // A record kept unread could show the same station and width, so the state is checked
        // separately.
        EXPECT_FALSE(t->Kept());
        EXPECT_EQ(t->KmPos(), 120);
        EXPECT_EQ(t->Width(), 3);
        EXPECT_EQ(t->ID(), id);
        // The comparison below is between b and c, both written by a project that had itself been
        // opened from a file; a is only the starting point.
        ASSERT_TRUE(project.SaveToFile(b, true, nullptr));
    }
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(b));
        ASSERT_TRUE(project.SaveToFile(c, true, nullptr));
    }
    const auto second = BlocksOf(b), third = BlocksOf(c);
    // Equal counts, together with each name of one file being found in the other, mean that both
    // hold the same blocks.
    ASSERT_EQ(second.size(), third.size());
    // The count is tested before at(), which would throw for a missing name; the name is printed
    // for a block that differs.
    for (const auto& [name, bytes] : second)
        EXPECT_TRUE(third.count(name) && bytes == third.at(name)) << name;
    fs::remove_all(dir);
    ProjectModelRegistry() = saved;
}

// A copied road gives its culverts ids of their own: a culvert takes the
// id, and so does the record of one kept unread, where the record holds it.
TEST(OrzTexnikoItem, ANewIdReachesACulvertAndTheRecordOfAKeptOne)
{
    TRegistered registered;
    TTempFile file;
    TProjectRoad a;
    TOrzTexniko* t = a.road.NewTexniko();
    // A live culvert just takes the value into its data.
    t->SetID(4242);
    EXPECT_EQ(t->ID(), 4242);

    TOrzTexnikoData bad;
    bad.fName = "kept";
    bad.fID = 7;
    std::string bytes = WriteTexnikoRecord(bad);
    const double ninety = 90;
    // The name has 4 bytes here, so the skew starts at 4 + 4 + 8 = 16.
    std::memcpy(bytes.data() + 4 + 4 + 8, &ninety, 8);
    // The full record holds the id at 4 + 4 + 256 = 264. The one cut to 20 bytes ends in the
    // middle of the skew, far short of the 272 bytes SetID asks for.
    for (const size_t length : {bytes.size(), size_t{20}}) {
        const std::string stored = bytes.substr(0, length);
        {
            auto container = TKesFile::Rewrite(file.Path);
            TRecordStream s = TRecordStream::CreateNew(*container, "R");
            StreamBeginRecord(s);
            TFieldWriter(s).Bytes(stored.data(), static_cast<int32_t>(stored.size()));
            StreamEndRecord(s);
            s.Close();
            container->Close();
        }
        TOrzTexnikoItem kept(&a.road, false);
        {
            auto container = TKesFile::CreateRead(file.Path);
            TRecordStream s(*container, "R");
            kept.LoadFromStream(s);
        }
        // Both must be kept, the one for its skew and the other for its length; otherwise SetID
        // would take the path of a live culvert and prove nothing here.
        ASSERT_TRUE(kept.Kept()) << length;
        kept.SetID(99);
        {
            auto container = TKesFile::Rewrite(file.Path);
            TRecordStream s = TRecordStream::CreateNew(*container, "R");
            kept.SaveToStream(s);
            s.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(file.Path);
        TRecordStream s(*container, "R");
        std::string again;
        TOrzTexnikoData data;
        bool parsed = true;
        ASSERT_TRUE(LoadTexnikoRecord(s, again, data, parsed));
        EXPECT_FALSE(parsed);
        // The id is overwritten in place, so the record must not grow or shrink in either round.
        ASSERT_EQ(again.size(), stored.size());
        TOrzTexnikoData peeked;
        PeekTexnikoRecord(again, peeked);
        if (length == bytes.size()) {
            // Only the eight bytes of the id changed.
            EXPECT_EQ(kept.ID(), 99);
            // Reading the id back out of the saved bytes shows that it was written where the
            // record format expects it, and not just into the shown data.
            EXPECT_EQ(peeked.fID, 99);
            size_t differ = 0;
            for (size_t i = 0; i < again.size(); ++i)
                differ += again[i] != stored[i];
            // Going from 7 to 99 changes just the lowest byte, as the other seven are zero in
            // both. The bounds allow for any change confined to the id's eight bytes and rule out
            // no change at all.
            EXPECT_LE(differ, 8u);
            EXPECT_GE(differ, 1u);
        } else {
            // Too short to hold an id: written back as it came.
            EXPECT_EQ(again, stored);
        }
    }
}

}  // namespace
}  // namespace vialtro

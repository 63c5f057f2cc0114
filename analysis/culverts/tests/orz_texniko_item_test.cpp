#include "analysis/culverts/orz_texniko_item.h"

#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

struct TRegistered {
    TRegistered() { TOrzTexnikoItem::Register(); }
    ~TRegistered() { RoadServices().NewTexniko = nullptr; }
};

struct TTempFile {
    fs::path Path = fs::temp_directory_path() / ("culvert_item_" + std::to_string(::getpid()) + ".kes");
    ~TTempFile() { fs::remove(Path); }
};

// The road's culvert block as bytes, and read back into another road.
std::string SaveBlock(const fs::path& file, const TRoad& road)
{
    {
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
    const std::string first = SaveBlock(file.Path, a.road);

    TProjectRoad b;
    LoadBlock(file.Path, b.road);
    ASSERT_EQ(b.road.Texnika.size(), 1u);
    auto* back = dynamic_cast<TOrzTexnikoItem*>(b.road.Texnika[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->Kept());
    EXPECT_EQ(back->KmPos(), 300);
    EXPECT_EQ(back->ID(), t->ID());
    EXPECT_EQ(SaveBlock(file.Path, b.road), first);

    // A record with a skew of 90 degrees is not read, and is written back
    // as it came; its setters change nothing.
    TOrzTexnikoData bad;
    bad.fName = "x";
    std::string bytes = WriteTexnikoRecord(bad);
    const double ninety = 90;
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
    TOrzTexnikoItem kept(&b.road, false);
    {
        auto container = TKesFile::CreateRead(file.Path);
        TRecordStream s(*container, "R");
        kept.LoadFromStream(s);
    }
    EXPECT_TRUE(kept.Kept());
    EXPECT_EQ(kept.Name(), "x");
    EXPECT_EQ(kept.Width(), 2);
    EXPECT_EQ(kept.CalcLevel(), 0);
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
    TOrzTexnikoData before = t->Data();
    t->Translate(10, -5, 2);
    const TOrzTexnikoState& s = t->Data().fState;
    EXPECT_EQ(s.fCenter.X, before.fState.fCenter.X + 10);
    EXPECT_EQ(s.fTopL.Y, before.fState.fTopL.Y - 5);
    EXPECT_EQ(s.fBack[5].X, before.fState.fBack[5].X + 10);
    EXPECT_EQ(t->KmPos(), 100);
    EXPECT_EQ(s.fLeftKmPos, before.fState.fLeftKmPos);
}

TEST(OrzTexnikoItem, DeletingTakesTheCulvertOutOfItsRoad)
{
    TRegistered registered;
    TProjectRoad a;
    TOrzTexniko* t = a.road.NewTexniko();
    TOrzTexniko* u = a.road.NewTexniko();
    t->DeleteItem();
    ASSERT_EQ(a.road.Texnika.size(), 1u);
    EXPECT_EQ(a.road.Texnika[0].get(), u);
}

}  // namespace
}  // namespace vialtro

// The project records of the drawings library, the wall library and the
// barrier definitions: their bytes, and how damaged or missing blocks are
// read.
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/mso.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/tests/block_files.h"
#include "library_fixture.h"

#include "core/codepage.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using testing::ExpectGolden;
using testing::PointsOf;
using testing::SetPoints;
using testing::TBlockFile;
using testing::TBytes;
using testing::TXY;

// The first drawing runs right and the second runs left, so a load that turns drawings clockwise
// keeps the order of the one and reverses the other.
TLibGfx TwoDrawings()
{
    TLibGfx lib;
    auto a = TLibGfx::NewCurve();
    a->Name = "Κράσπεδο";
    SetPoints(*a, {{0, 0}, {0.15, 0}, {0.15, 0.25}});
    lib.Append(std::move(a));
    auto b = TLibGfx::NewCurve();
    b->Name = "B";
    SetPoints(*b, {{0, 0}, {-1.5, 2}});
    lib.Append(std::move(b));
    return lib;
}

TEST(LibraryRecords, DrawingsRecordHoldsCountNamesPointCountsAndPointRecords)
{
    const TLibGfx lib = TwoDrawings();
    TBlockFile file;
    {
        auto container = TKesFile::Rewrite(file.Path());
        lib.Save(*container, "Sec3_v1");
        container->Close();
    }
    const std::string bytes = file.Bytes("Sec3_v1_LibSxedia");
    TBytes want;
    want.Record(TBytes().I32(2));
    want.Record(TBytes().Text(Utf8ToAnsi("Κράσπεδο")).I32(3));
    want.Record(TBytes().F64(0).F64(0));
    want.Record(TBytes().F64(0.15).F64(0));
    want.Record(TBytes().F64(0.15).F64(0.25));
    want.Record(TBytes().Text("B").I32(2));
    want.Record(TBytes().F64(0).F64(0));
    // Save writes the points in the order they are held, so the leftward line of B is stored as it
    // stands and is turned round only by Load.
    want.Record(TBytes().F64(-1.5).F64(2));
    EXPECT_EQ(bytes, want.Bytes);
    ExpectGolden(bytes, "lib_sxedia_record.bin");

    // Read back into a library that held something: it is replaced, and
    // every drawing is made clockwise.
    TLibGfx back;
    back.Append(TLibGfx::NewCurve());
    auto container = TKesFile::CreateRead(file.Path());
    back.Load(*container, "Sec3_v1");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.iCurve(0)->Name, "Κράσπεδο");
    EXPECT_EQ(PointsOf(*back.iCurve(1)), (TXY{{-1.5, 2}, {0, 0}}));
}

TEST(LibraryRecords, WallRecordHoldsSettingsCurrentIndexTablesAndWalls)
{
    TToixiaLib lib;
    lib.ToixioeCode = 12;
    lib.ToixioKlish = 66.5;
    lib.ToixioMargin = 0.25;
    TToixioMatrix* a = lib.NewMatrix(2, 150);
    // Added after the 3 m wall but placed before it, because a table keeps its walls in ascending
    // order of their first value.
    a->NewToixioItem(3, 2.5, 0.3, 0.5, 0.4, 1.2, 0.4, 0.1);
    a->NewToixioItem(2, 1.6, 0.3, 0.4, 0.3, 0.9, 0.35, 0.05);
    TToixioMatrix* b = lib.NewMatrix(1.5, 200);
    b->NewToixioItem(4, 3.4, 0.3, 0.6, 0.5, 1.6, 0.5, 0.1);
    lib.CurMatrix = b;

    TBlockFile file;
    {
        auto container = TKesFile::Rewrite(file.Path());
        lib.Save(*container, "Sec3_v1");
        container->Close();
    }
    const std::string bytes = file.Bytes("Sec3_v1_ToixiaLib");
    const auto wall = [](std::initializer_list<double> v) {
        TBytes f;
        for (const double d : v)
            f.F64(d);
        return f;
    };
    TBytes want;
    // The current table is a pointer in memory but an index in the record: b is the second table,
    // so 1 is stored. Load turns the index back into the address of its own second table.
    want.Record(TBytes().I32(2).I32(1).I32(12).F64(66.5).F64(0.25));
    want.Record(TBytes().F64(2).F64(150).I32(2));
    want.Record(wall({2, 1.6, 0.3, 0.4, 0.3, 0.9, 0.35, 0.05}));  // in ascending Hact
    want.Record(wall({3, 2.5, 0.3, 0.5, 0.4, 1.2, 0.4, 0.1}));
    want.Record(TBytes().F64(1.5).F64(200).I32(1));
    want.Record(wall({4, 3.4, 0.3, 0.6, 0.5, 1.6, 0.5, 0.1}));
    EXPECT_EQ(bytes, want.Bytes);
    ExpectGolden(bytes, "toixia_lib_record.bin");

    TToixiaLib back;
    auto container = TKesFile::CreateRead(file.Path());
    back.Load(*container, "Sec3_v1");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.CurMatrix, back.GetItem(1));
    EXPECT_EQ(back.ToixioeCode, 12);
    EXPECT_EQ(back.ToixioKlish, 66.5);
    EXPECT_EQ(back.ToixioMargin, 0.25);
    // Item 1 is the 3 m wall, created first but sorted second. Its last value is 0.1, against 0.05
    // for the 2 m wall.
    EXPECT_EQ(back.GetItem(0)->Toixia.GetItem(1)->d2, 0.1);
    EXPECT_EQ(back.GetItem(1)->sigma, 200);
}

TEST(LibraryRecords, BarrierRecordHasZeroReservedBytesThenItsOutline)
{
    TMso m;
    m.side = 2;
    m.eCode = 21;
    m.fCode = 14;
    m.isDefault = true;
    m.C.Name = "R";
    SetPoints(m.C, {{0, 0}, {0.5, 1}});
    TBlockFile file;
    file.Write("S", [&](TRecordStream& s) { m.SaveToStream(s); });
    const std::string bytes = file.Bytes("S");
    TBytes want;
    // SaveToStream writes the reserved part as a 64-bit and a 32-bit integer zero, and F64(0)
    // gives the same eight zero bytes. The fields add up to 4 + 4 + 4 + 8 + 4 + 1 + 1 = 26 bytes.
    want.Record(TBytes().I32(2).I32(21).I32(14).F64(0).I32(0).U8(1).U8(0));
    want.Record(TBytes().Text("R").I32(2));
    want.Record(TBytes().F64(0).F64(0));
    want.Record(TBytes().F64(0.5).F64(1));
    EXPECT_EQ(bytes, want.Bytes);
    ExpectGolden(bytes, "mso_record.bin");

    // The reserved bytes are ignored on reading, and the outline keeps the
    // order it was stored in.
    std::string altered = bytes;
    // The record's size takes the first 4 bytes and the three integers the next 12, so the
    // reserved bytes lie at offsets 16 to 27. The default mark follows at 28 and must stay intact;
    // the closing byte at 29 is altered separately.
    for (size_t i = 4 + 12; i < 4 + 24; ++i)
        altered[i] = '\x5A';
    altered[4 + 25] = '\x7F';
    // The altered bytes already contain the size in front of each record, so they are written raw,
    // without opening a record around them.
    file.Write("S", [&](TRecordStream& s) { s.Write(altered.data(), static_cast<int32_t>(altered.size())); });
    auto r = file.Read("S");
    TMso back;
    ASSERT_TRUE(back.LoadFromStream(*r.Stream));
    EXPECT_EQ((std::array{back.side, back.eCode, back.fCode}), (std::array{2, 21, 14}));
    EXPECT_TRUE(back.isDefault);
    EXPECT_EQ(back.C.Name, "R");
    EXPECT_EQ(PointsOf(back.C), (TXY{{0, 0}, {0.5, 1}}));
}

TEST(LibraryRecords, MissingBlocksKeepTheLibraries)
{
    TLibGfx gfx = TwoDrawings();
    TToixiaLib walls;
    walls.NewMatrix(1, 2)->NewToixioItem(1, 1, 1, 1, 1, 1, 1, 1);
    TBlockFile file;
    // One block of another name makes the file a valid container in which neither library's block
    // is found. Load then has to return before it clears anything.
    file.Write("Other", [](TRecordStream& s) { TFieldWriter(s).Int32(1); });
    auto container = TKesFile::CreateRead(file.Path());
    gfx.Load(*container, "Sec3_v1");
    walls.Load(*container, "Sec3_v1");
    EXPECT_EQ(gfx.Count(), 2);
    EXPECT_EQ(walls.Count(), 1);
}

// A stored current-table index past the tables read, and counts past the
// records that follow: the tables that came are kept, no current table.
TEST(LibraryRecords, CountsPastTheRecordsAndABadCurrentIndexAreNotBelieved)
{
    TBytes b;
    // The first record claims 1000000 tables with index 5 current, and the next claims 2000000000
    // walls, but a single wall record follows. Reading must stop where the records end, and memory
    // must not be sized by such counts.
    b.Record(TBytes().I32(1000000).I32(5).I32(11).F64(100).F64(0));
    b.Record(TBytes().F64(2).F64(150).I32(2000000000));
    b.Record(TBytes().F64(2).F64(1).F64(0.3).F64(0.4).F64(0.3).F64(0.9).F64(0.35).F64(0.05));
    TBlockFile file;
    file.Write("S_ToixiaLib", [&](TRecordStream& s) { s.Write(b.Bytes.data(), static_cast<int32_t>(b.Bytes.size())); });
    TToixiaLib lib;
    {
        // The inner scope releases the reading container before the same file is written again
        // below.
        auto container = TKesFile::CreateRead(file.Path());
        lib.Load(*container, "S");
        // The shortage is marked on the container and not thrown, so the caller keeps what was
        // read: one table with one wall.
        EXPECT_TRUE(container->Corrupt());
    }
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.GetItem(0)->Toixia.Count(), 1);
    EXPECT_EQ(lib.CurMatrix, nullptr);

    TBytes g;
    g.Record(TBytes().I32(1000000));
    g.Record(TBytes().Text("A").I32(2000000000));
    g.Record(TBytes().F64(1).F64(2));
    file.Write("S_LibSxedia", [&](TRecordStream& s) { s.Write(g.Bytes.data(), static_cast<int32_t>(g.Bytes.size())); });
    TLibGfx gfx;
    {
        auto container = TKesFile::CreateRead(file.Path());
        gfx.Load(*container, "S");
        EXPECT_TRUE(container->Corrupt());
    }
    ASSERT_EQ(gfx.Count(), 1);
    EXPECT_EQ(PointsOf(*gfx.iCurve(0)), (TXY{{1, 2}}));

    // A block too short for its first record keeps both libraries as they
    // were.
    file.Write("S_LibSxedia", [](TRecordStream& s) { s.Write("\x02\x00", 2); });
    {
        auto container = TKesFile::CreateRead(file.Path());
        gfx.Load(*container, "S");
    }
    EXPECT_EQ(gfx.Count(), 1);
    file.Write("S_ToixiaLib", [](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        // This record is well formed but only 8 bytes long, while the library's first record takes
        // 28: three 4-byte integers and two doubles.
        w.Int32(1);
        w.Int32(0);
        StreamEndRecord(s);
    });
    // The short record ends before this field. The value 77 therefore survives only if Load leaves
    // the settings alone until the whole first record has been read.
    lib.ToixioeCode = 77;
    {
        auto container = TKesFile::CreateRead(file.Path());
        lib.Load(*container, "S");
        EXPECT_TRUE(container->Corrupt());
    }
    EXPECT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.ToixioeCode, 77);
}

}  // namespace
}  // namespace vialtro

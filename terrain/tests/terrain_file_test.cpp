// The terrain blocks of the project file: the golden project reads and
// writes back byte for byte, the layouts hold their fixed words, and damaged
// or older blocks load without breaking the network.
#include "terrain/terrain.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_record.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"
#include "terrain_test_support.h"

#include "core/log.h"
#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// The reference file that the saved set is compared with. The first test below rewrites it when
// VIALTRO_UPDATE_GOLDEN is set; the other tests just read it.
std::filesystem::path GoldenPath() { return std::filesystem::path(VIALTRO_TEST_DATA) / "terrain_golden.qzw"; }

// Binary mode keeps line ends untranslated, which a byte for byte comparison needs. A file that
// cannot be opened gives an empty string rather than an error, so a caller that depends on the
// file has to check for that.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without a log file path the answer is an empty string, so a search for a message then fails as
// not found.
std::string LogText()
{
    const std::filesystem::path p = LogFilePath();
    return p.empty() ? std::string() : ReadBytes(p);
}

// Gives a test a folder named after itself under the temporary directory. Test programs running
// side by side then don't write over one another's containers, and TearDown removes whatever the
// test left there.
class TerrainFile : public ::testing::Test {
protected:
    std::filesystem::path Dir;
    void SetUp() override
    {
        Dir = std::filesystem::path(::testing::TempDir()) /
              ("terrain_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::filesystem::path Path(const char* name) const { return Dir / name; }

    // Saves the set in a new container and answers the file's bytes.
    std::string Saved(TTerrainSet& set, const char* name = "saved.qzw")
    {
        // The container is closed before the file is read back, so the bytes answered are those of
        // the finished file. A second call with the same name writes over the first file.
        auto arc = TKesFile::Rewrite(Path(name));
        set.Save(*arc);
        arc->Close();
        return ReadBytes(Path(name));
    }

    // A container written by the function.
    template <class F>
    std::filesystem::path Written(const char* name, F write)
    {
        // The function gets an open container and leaves the closing to this helper. The path
        // answered is therefore ready for CreateRead.
        auto arc = TKesFile::Rewrite(Path(name));
        write(*arc);
        arc->Close();
        return Path(name);
    }
};

// The golden project's set: a TIN of 5 x 5 points in two layers with a
// perimeter, a breakline and an oasis, a major and a minor contour and a
// 4 x 3 raster; a second, empty terrain that is current; a small volume.
void BuildGoldenSet(TTerrainSet& set)
{
    // Whatever is set here ends up in the golden bytes. A changed value, or a changed order of
    // adding things, makes the golden comparison fail until the file is written again, and the
    // counts and indexes checked in the tests below have to follow.
    TTerrain& t = *set.NewTerrain();
    t.Name = "Έδαφος δοκιμής";
    t.ZIndex = 3;
    TTerrainLayer* second = t.NewLayer();
    second->Name = "Ρέμα";
    // Builds a sloped plane without holes: 25 points and 4 x 4 cells of two triangles, hence the
    // 32 triangles expected later. It has to come before the loops and lines below, which name
    // points by index.
    GridNetwork(t, 5, 10.0, [](double x, double y) { return 100 + 0.25 * x - 0.125 * y; },
                [](int, int) { return false; });
    // Points 0, 3, 6 and so on up to 24 move to the second layer, which makes the 9 points the
    // reading test expects there. The colour differs from point to point, so points written in the
    // wrong order change the bytes.
    for (int32_t i = 0; i < t.PointCount(); ++i) {
        TTerrainPoint& p = t.PointList[static_cast<size_t>(i)];
        if (i % 3 == 0)
            p.DoSetLayer(second);
        p.FColor = 0x102030u + static_cast<uint32_t>(i);
    }
    t.PointList[7].SetEnabled(false);
    t.PointList[12].FName = "Κέντρο";
    TTerrainLine& perimeter = t.NewLine(pobPerimeter);
    // The four corners of the grid in order around it; the first corner is not repeated at the
    // end. The oasis below goes around a single cell in the same way.
    for (int32_t p : {0, 4, 24, 20})
        perimeter.NewPoint(t, p);
    TTerrainLine& breakline = t.NewLine(pobBreakline);
    // Passes through point 7, which was disabled above, so the set also holds a line with a
    // disabled vertex.
    for (int32_t p : {5, 6, 7, 8})
        breakline.NewPoint(t, p);
    breakline.FLType = 3;
    breakline.FLTypeFactor = 2.5;
    breakline.FLTypeInvert = true;
    TTerrainLine& oasis = t.NewLine(pobOasis);
    for (int32_t p : {11, 12, 17, 16})
        oasis.NewPoint(t, p);
    // Runs after the last line is made, so that the points' side list covers the three lines.
    t.LinkPointsToLines();
    TTerrainContour& major = t.NewContour();
    major.Major = true;
    major.Z = 105;
    major.Color = 0xFF8000;
    for (int i = 0; i < 4; ++i)
        major.NewPoint(-1, 20 + i * 0.5, i * 10.0);
    TTerrainContour& minor = t.NewContour();
    minor.Z = 104;
    minor.Color = 0x804000;
    minor.NewPoint(-1, 16, 0);
    minor.NewPoint(-1, 17.5, 40);
    t.CurrentLayer = second;
    t.Settings.ContourStep = 0.5;
    t.Settings.MajorContourStep = 2.5;
    t.Settings.PointNamePrefix = "Σ";
    t.Settings.PointNameSuffix = 26;
    t.DEM2.XPosition = 1000;
    t.DEM2.YPosition = 2000;
    t.DEM2.XDistance = 5;
    t.DEM2.YDistance = -5;
    t.DEM2.XCount = 4;
    t.DEM2.YCount = 3;
    t.DEM2.NoDataHeight = -98765.0f;
    // The 12 heights are XCount times YCount, and a count that differs from this would not match
    // the header. Height 5 is the no-data value; the last is 50 + 0.5 * 11 = 55.5, which the
    // reading test looks for.
    for (int i = 0; i < 12; ++i)
        t.DEM2.Heights.push_back(i == 5 ? -98765.0f : 50.0f + 0.5f * static_cast<float>(i));
    t.DEM2.CalcExtents();

    TTerrain& other = *set.NewTerrain();
    other.Name = "Δεύτερο";
    // Making the second terrain current lets the tests tell a current terrain that was read from
    // the fallback, which is the first one.
    set.CurrentTerrain = &other;

    TTerrainVolume& v = *set.Volume;
    // The time and date are fixed strings and not taken from the clock, as the saved bytes have to
    // be the same on each run.
    v.Signature = {"12:30:00", "01/02/2026", true, "Έδαφος δοκιμής", "Δεύτερο", 0.5, -0.25, 1, 2, true};
    for (int i = 0; i < 4; ++i)
        v.Columns.push_back({i * 1.0, i * 2.0, 10.0 + i, 9.0 - i});
    v.Cuttings.Chunks.push_back({{{0, 1, 2}, {1, 2, 3}}});
    v.Fillings.Chunks.push_back({{{0, 2, 3}}});
    // An empty chunk at the end: the reading test expects two filling chunks, so a chunk without
    // triples must be written and read as well.
    v.Fillings.Chunks.push_back({});
}

}  // namespace

TEST_F(TerrainFile, GoldenProjectIsWhatTheBuiltSetSaves)
{
    TTerrainSet set;
    BuildGoldenSet(set);
    const std::string bytes = Saved(set);
    // The stream is a temporary that is closed at the end of its statement, so the comparison
    // below already reads the new file. A run with the variable set therefore compares the bytes
    // with themselves.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(GoldenPath(), std::ios::binary) << bytes;
    }
    EXPECT_EQ(bytes, ReadBytes(GoldenPath())) << "run with VIALTRO_UPDATE_GOLDEN=1 after a deliberate change";
}

// The fuzz seed: the golden project's blocks in the fuzz target's framing
// (kind, part, uint32 length, bytes), written with VIALTRO_WRITE_FUZZ_SEED=<file>.
TEST_F(TerrainFile, FuzzSeedFramesTheGoldenBlocks)
{
    const char* seed = std::getenv("VIALTRO_WRITE_FUZZ_SEED");
    auto arc = TKesFile::CreateRead(GoldenPath());
    std::string framed;
    // The position in this array is the kind byte of the frame, so a reordering would give the
    // blocks other kinds. The frames are built and their size checked without the variable too; it
    // just decides whether they are written out.
    const char* names[5] = {TerrainBlockName, TerrainExtensionBlockName, CurrentTerrainBlockName,
                            TerrainRasterBlockName, TTerrainVolume::BlockName};
    for (int kind = 0; kind < 5; ++kind) {
        const int32_t parts = arc->FileCount(names[kind]);
        for (int32_t part = 0; part < parts; ++part) {
            TBlockStream b(*arc, names[kind], part);
            ASSERT_TRUE(b.HasBlock());
            std::string bytes(static_cast<size_t>(b.Size()), '\0');
            b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
            const uint32_t length = static_cast<uint32_t>(bytes.size());
            framed += static_cast<char>(kind);
            framed += static_cast<char>(part);
            // The length goes out as the four bytes it has in memory, so its byte order is that of
            // the machine that writes the seed.
            framed.append(reinterpret_cast<const char*>(&length), 4);
            framed += bytes;
        }
    }
    EXPECT_GT(framed.size(), 1000u);
    if (seed)
        std::ofstream(seed, std::ios::binary) << framed;
}

TEST_F(TerrainFile, GoldenProjectReadsAndWritesBackByteForByte)
{
    // A missing golden file reads as an empty string, so this stops the test with a clear cause
    // before anything is loaded.
    const std::string golden = ReadBytes(GoldenPath());
    ASSERT_FALSE(golden.empty());
    TTerrainSet set;
    {
        // The container is gone at the end of this scope, before the set is checked and saved
        // again. The set has to hold its data itself by then.
        auto arc = TKesFile::CreateRead(GoldenPath());
        set.Load(*arc);
        EXPECT_FALSE(arc->Corrupt());
    }
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.CurrentTerrain, set.GetTerrain(1));
    TTerrain& t = *set.GetTerrain(0);
    EXPECT_EQ(t.Name, "Έδαφος δοκιμής");
    EXPECT_EQ(t.ZIndex, 3);
    EXPECT_EQ(t.PointCount(), 25);
    EXPECT_EQ(t.TriangleCount(), 32);
    EXPECT_TRUE(LinksConsistent(t));
    ASSERT_EQ(t.Layers.size(), 2u);
    EXPECT_EQ(t.CurrentLayer, t.Layers[1].get());
    EXPECT_EQ(t.Layers[1]->Name, "Ρέμα");
    EXPECT_EQ(t.Layers[1]->PointCount, 9);
    EXPECT_EQ(t.PointList[3].FLayer, t.Layers[1].get());
    EXPECT_FALSE(t.PointList[7].GetEnabled());
    EXPECT_EQ(t.PointList[12].FName, "Κέντρο");
    ASSERT_EQ(t.POBCount(), 3);
    EXPECT_EQ(t.POBList[0].FPOBType, pobPerimeter);
    EXPECT_EQ(t.POBList[1].FLTypeFactor, 2.5);
    EXPECT_TRUE(t.POBList[1].FLTypeInvert);
    EXPECT_EQ(t.POBList[2].POBPointList, (std::vector<int32_t>{11, 12, 17, 16}));
    ASSERT_EQ(t.ContourCount(), 2);
    EXPECT_TRUE(t.ContourList[0]->Major);
    EXPECT_EQ(t.ContourList[1]->Count(), 2);
    EXPECT_EQ(t.Settings.PointNamePrefix, "Σ");
    EXPECT_EQ(t.DEM2.XCount, 4);
    EXPECT_EQ(t.DEM2.XPosition, 1000) << "a version-2 header keeps the origin";
    ASSERT_EQ(t.DEM2.Heights.size(), 12u);
    EXPECT_EQ(t.DEM2.Heights[11], 55.5f);
    ASSERT_EQ(set.Volume->ColumnCount(), 4);
    EXPECT_EQ(set.Volume->Fillings.Chunks.size(), 2u);
    EXPECT_EQ(set.Volume->Signature.GroundName2, "Δεύτερο");

    // Saving what was loaded must give the same bytes, which also covers the fields not checked
    // one by one above.
    EXPECT_EQ(Saved(set), golden);
}

TEST_F(TerrainFile, MemoryStreamFormWritesBackByteForByte)
{
    TTerrainSet set;
    BuildGoldenSet(set);
    TTerrain& t = *set.GetTerrain(0);
    // The flag selects the form of the record, so the writer and the reader below both have to set
    // it before they touch the stream.
    t.UsingMemoryStream = true;
    TMemoryStream first;
    t.SaveToStream(first);

    TTerrain copy(nullptr);
    copy.UsingMemoryStream = true;
    first.SetPosition(0);
    EXPECT_TRUE(copy.ReadTerrainRecord(first));
    EXPECT_EQ(first.Position(), first.Size()) << "the reader takes exactly the record";
    copy.FixLayers();
    EXPECT_EQ(copy.PointCount(), 25);
    EXPECT_EQ(copy.POBList[0].Count(), 4);
    EXPECT_EQ(copy.ContourList[0]->Count(), 4);
    // Without layers every point is in the one new layer; positions are
    // written as the layer list has them, so the copy gets its layers first.
    copy.Layers.clear();
    for (const auto& l : t.Layers)
        copy.NewLayer()->Name = l->Name;
    // Clearing the layer list destroyed the layers the points referred to, so the points need a
    // new layer before the save looks at it. The new layers stand in the same order as the old, so
    // a position found in the first terrain holds for the copy.
    for (size_t i = 0; i < copy.PointList.size(); ++i)
        copy.PointList[i].FLayer = copy.Layers[static_cast<size_t>(t.LayerIndex(t.PointList[i].FLayer))].get();
    TMemoryStream second;
    copy.SaveToStream(second);
    ASSERT_EQ(first.Size(), second.Size());
    EXPECT_EQ(0, std::memcmp(first.Memory(), second.Memory(), static_cast<size_t>(first.Size())));

    // The minor contour is the last thing: major flag, Z, colour, count, pairs.
    const uint8_t* end = first.Memory() + first.Size();
    // Counted back from the end, the contour takes 49 bytes: the flag at 0, Z at 1, the colour at
    // 9, the count at 13 and two pairs of 16 bytes from 17. The values are copied out because
    // these offsets are not aligned for a double or an int32.
    const uint8_t* c = end - (1 + 8 + 4 + 4 + 2 * 16);
    EXPECT_EQ(c[0], 0);
    double z = 0;
    std::memcpy(&z, c + 1, 8);
    EXPECT_EQ(z, 104);
    int32_t count = 0;
    std::memcpy(&count, c + 13, 4);
    EXPECT_EQ(count, 2);
}

TEST_F(TerrainFile, HeaderHoldsCountsFixedColourWordsIdNameAndZIndex)
{
    TTerrainSet set;
    BuildGoldenSet(set);
    auto arc = TKesFile::Rewrite(Path("h.qzw"));
    set.Save(*arc);
    // The part is read through the container it was just written to, which is still open for
    // writing.
    TRecordStream s(*arc, TerrainBlockName, 0);
    ASSERT_TRUE(s.HasBlock());
    ASSERT_GT(StreamReadRecord(s), 0);
    TTerrainRecordIn h(s, true);
    int32_t v = 0;
    std::vector<int32_t> words;
    // Eleven words: the counts of points, triangles, lines and contours (25, 32, 3, 2), six fixed
    // colours, and the id, which is 0 for the first terrain.
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(h.Int32(v));
        words.push_back(v);
    }
    EXPECT_EQ(words, (std::vector<int32_t>{25, 32, 3, 2, 0xA8A8A8, 0xFF0000, 0x00A800, 0x00A800, 0x5454FC, 0xFCFC54, 0}));
    std::string name;
    ASSERT_TRUE(h.Text(name));
    EXPECT_EQ(name, "Έδαφος δοκιμής");
    ASSERT_TRUE(h.Int32(v));
    EXPECT_EQ(v, 3);
    // Nothing may follow the ZIndex in this record. The record is then ended before the next is
    // read, a pairing kept throughout the test.
    EXPECT_EQ(h.Remaining(), 0);
    StreamEndRecord(s);
    EXPECT_EQ(StreamReadRecord(s), 0) << "two empty records follow";
    StreamEndRecord(s);
    EXPECT_EQ(StreamReadRecord(s), 0);
    StreamEndRecord(s);
    // The first point: name ("D1"), X, Y, Z, enabled, layer, colour.
    EXPECT_EQ(StreamReadRecord(s), 4 + 2 + 24 + 1 + 4 + 4);
    StreamEndRecord(s);
    // The blocks in their order.
    std::vector<std::string> names;
    for (const char* n : {TerrainBlockName, TerrainExtensionBlockName, CurrentTerrainBlockName,
                          TerrainRasterBlockName, TTerrainVolume::BlockName})
        names.push_back(n);
    // The name is spelt out here because blocks are looked up by name: with another name, files
    // saved earlier would not give their rasters.
    EXPECT_EQ(names[3], "Έδαφος [DEM]");
    EXPECT_EQ(arc->FileCount(TerrainExtensionBlockName), 2);
    EXPECT_EQ(arc->FileCount(TerrainRasterBlockName), 2) << "also for the terrain whose raster holds no heights";
    EXPECT_EQ(arc->FileCount(CurrentTerrainBlockName), 1);
    EXPECT_EQ(arc->FileCount(TTerrainVolume::BlockName), 1);
}

// A container without blocks must still leave a usable set, with a current terrain that has a
// layer. The id counts from 0, while the number in the name counts from 1.
TEST_F(TerrainFile, NoTerrainBlocksGiveOneTerrainWithOneLayer)
{
    auto path = Written("empty.qzw", [](TKesFile&) {});
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.CurrentTerrain, set.GetTerrain(0));
    EXPECT_EQ(set.CurrentTerrain->Id, 0);
    EXPECT_EQ(set.CurrentTerrain->Name, "Έδαφος 1");
    EXPECT_EQ(set.CurrentTerrain->Layers.size(), 1u);
}

TEST_F(TerrainFile, UnknownCurrentIdFallsBackToTheFirstTerrain)
{
    TTerrainSet built;
    BuildGoldenSet(built);
    auto path = Written("id.qzw", [&](TKesFile& arc) {
        built.Save(arc);
        // Written after the save, so that the id read back is 77, which neither terrain has. The
        // built set has its second terrain current, so finding the first one current shows the
        // fallback at work.
        TRecordStream s = TRecordStream::CreateNew(arc, CurrentTerrainBlockName);
        TTerrainRecordOut out;
        out.Int32(77);
        out.WriteRecord(s);
        s.Close();
    });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    EXPECT_NO_THROW(set.Load(*arc));
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.CurrentTerrain, set.GetTerrain(0));
    EXPECT_EQ(set.GetTerrain(0)->Layers.size(), 2u) << "the rest of the blocks is still read";
}

TEST_F(TerrainFile, WithoutTheCurrentTerrainBlockTheOtherBlocksAreStillRead)
{
    TTerrainSet built;
    BuildGoldenSet(built);
    auto path = Written("nocurrent.qzw", [&](TKesFile& arc) {
        built.Save(arc);
        arc.DeleteBlock(CurrentTerrainBlockName);
    });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    EXPECT_EQ(set.CurrentTerrain, set.GetTerrain(0));
    TTerrain& t = *set.GetTerrain(0);
    EXPECT_EQ(t.Layers.size(), 2u);
    EXPECT_EQ(t.DEM2.Heights.size(), 12u);
    EXPECT_EQ(set.Volume->ColumnCount(), 4);
}

namespace {

// A terrain part whose records the function writes after the header.
template <class F>
void WriteTerrainPart(TKesFile& arc, int32_t points, int32_t triangles, F body)
{
    // The counts in the header are the caller's and are not compared with what the function
    // writes, so a test can claim more records than there are. The same record buffer is handed on
    // to the function.
    TRecordStream s = TRecordStream::CreateNewMulti(arc, TerrainBlockName, 0);
    TTerrainRecordOut out;
    terrain_test::WriteTerrainHeader(s, out, points, triangles);
    body(s, out);
    s.Close();
}

// Writes the fields in the order the reader takes them: name, coordinates, enabled, layer, colour.
// With an empty name the record has 4 + 24 + 1 + 4 + 4 = 37 bytes.
void WritePoint(TStream& s, TTerrainRecordOut& out, double x, double y, double z)
{
    out.Text("");
    out.Double(x);
    out.Double(y);
    out.Double(z);
    out.Byte(1);
    out.Int32(0);
    out.UInt32(0);
    out.WriteRecord(s);
}

void WriteTriangle(TStream& s, TTerrainRecordOut& out, int32_t a, int32_t b, int32_t c)
{
    out.Int32(a);
    out.Int32(b);
    out.Int32(c);
    out.WriteRecord(s);
}

}  // namespace

TEST_F(TerrainFile, TrianglesNamingMissingPointsAreDroppedOutsideSafeModeToo)
{
    // A log of its own: test programs running beside this one start the
    // shared log again at any moment.
    vialtro::testing::PortableInstallation installation;
    auto path = Written("links.qzw", [](TKesFile& arc) {
        // The valid indexes are 0 to 3. The two triangles that stay share the side from 0 to 2, so
        // the check of the links also covers a pair of neighbours on either side of the dropped
        // one.
        WriteTerrainPart(arc, 4, 3, [](TStream& s, TTerrainRecordOut& out) {
            WritePoint(s, out, 0, 0, 1);
            WritePoint(s, out, 10, 0, 2);
            WritePoint(s, out, 10, 10, 3);
            WritePoint(s, out, 0, 10, 4);
            WriteTriangle(s, out, 0, 1, 2);
            WriteTriangle(s, out, 0, 2, 4);  // the third index equals the point count
            WriteTriangle(s, out, 0, 2, 3);
        });
    });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    TTerrain& t = *set.GetTerrain(0);
    EXPECT_EQ(t.TriangleCount(), 2);
    EXPECT_TRUE(LinksConsistent(t));
    EXPECT_NE(LogText().find("Link error, points 0 2 4"), std::string::npos);
}

TEST_F(TerrainFile, PointWithNonFiniteCoordinateIsDroppedWithItsTriangles)
{
    auto path = Written("nan.qzw", [](TKesFile& arc) {
        // Points 1 and 3 are dropped, so 0, 2 and 4 become 0, 1 and 2. The first and last
        // triangles name a dropped point and go; the middle one, 0 2 4, stays as 0 1 2, which is
        // wrong unless the indexes are mapped.
        WriteTerrainPart(arc, 5, 3, [](TStream& s, TTerrainRecordOut& out) {
            WritePoint(s, out, 0, 0, 1);
            WritePoint(s, out, std::numeric_limits<double>::quiet_NaN(), 0, 2);
            WritePoint(s, out, 10, 0, 2);
            WritePoint(s, out, 10, 10, std::numeric_limits<double>::infinity());
            WritePoint(s, out, 0, 10, 4);
            WriteTriangle(s, out, 0, 1, 2);
            WriteTriangle(s, out, 0, 2, 4);
            WriteTriangle(s, out, 2, 3, 4);
        });
    });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    TTerrain& t = *set.GetTerrain(0);
    ASSERT_EQ(t.PointCount(), 3);
    ASSERT_EQ(t.TriangleCount(), 1);
    EXPECT_EQ(t.PointList[1].FX, 10) << "the points after a dropped one move up";
    EXPECT_TRUE(LinksConsistent(t));
}

TEST_F(TerrainFile, CountsBeyondTheBytesLeftStopAtTheRecordsThere)
{
    auto path = Written("counts.qzw", [](TKesFile& arc) {
        // Both counts are the largest int32, so a reader that set aside room for them at once
        // would ask for billions of entries.
        WriteTerrainPart(arc, 0x7FFFFFFF, 0x7FFFFFFF, [](TStream& s, TTerrainRecordOut& out) {
            WritePoint(s, out, 0, 0, 1);
            WritePoint(s, out, 1, 0, 1);
            WritePoint(s, out, 0, 1, 1);
            // Read as a point, this record gives an empty name from the word 0 and an X from the
            // words 1 and 2. That X is a tiny but finite number, so the point is not dropped.
            WriteTriangle(s, out, 0, 1, 2);
        });
    });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    EXPECT_TRUE(arc->Corrupt());
    // The count says where the points end, so the triangle's record reads
    // as a fourth point; the reading stops at the end of the block.
    EXPECT_EQ(set.GetTerrain(0)->PointCount(), 4);
    EXPECT_EQ(set.GetTerrain(0)->TriangleCount(), 0);
}

TEST_F(TerrainFile, ContourRecordEndingAfterZTakesTheColourOfItsKind)
{
    // A record stream, where the contour's first record ends after Z.
    auto path = Written("contours.qzw", [](TKesFile& arc) {
        TRecordStream s = TRecordStream::CreateNewMulti(arc, TerrainBlockName, 0);
        TTerrainRecordOut o;
        o.Int32(0);
        o.Int32(0);
        o.Int32(0);
        o.Int32(2);
        // Six colour words and the id, followed by the name and the ZIndex. The three writes after
        // them give the header and the two empty records that stand before the data.
        for (int i = 0; i < 7; ++i)
            o.Int32(0);
        o.Text("");
        o.Int32(0);
        o.WriteRecord(s);
        o.WriteRecord(s);
        o.WriteRecord(s);
        // The first record holds a flag and a Z, 9 bytes without a colour. The vertices follow in
        // a multi record of their own, so the reader must not take the missing colour from there.
        for (bool major : {true, false}) {
            o.Bool(major);
            o.Double(major ? 10 : 9);
            o.WriteRecord(s);
            StreamBeginMultiRecord(s);
            o.Double(1);
            o.Double(2);
            o.WriteRecord(s);
            StreamEndMultiRecord(s);
        }
        s.Close();
    });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    TTerrain& loaded = *set.GetTerrain(0);
    ASSERT_EQ(loaded.ContourCount(), 2);
    EXPECT_EQ(loaded.ContourList[0]->Color, 0xFF8000u);
    EXPECT_EQ(loaded.ContourList[1]->Color, 0x804000u);
    EXPECT_EQ(loaded.ContourList[1]->Count(), 1);
}

TEST_F(TerrainFile, ExtensionWithCurrentLayerMinusOneSelectsTheFirst)
{
    TTerrainSet built;
    BuildGoldenSet(built);
    // Saved without a current layer, which the extension block holds as -1. The first layer
    // expected below is not the one BuildGoldenSet chose, so the result cannot come from the built
    // set.
    built.GetTerrain(0)->CurrentLayer = nullptr;
    auto path = Written("layer.qzw", [&](TKesFile& arc) { built.Save(arc); });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    TTerrain& t = *set.GetTerrain(0);
    EXPECT_EQ(t.CurrentLayer, t.Layers[0].get());
}

TEST_F(TerrainFile, TerrainWithoutExtensionGetsOneLayerHoldingAllPoints)
{
    TTerrainSet built;
    BuildGoldenSet(built);
    auto path = Written("noext.qzw", [&](TKesFile& arc) {
        built.Save(arc);
        // There is an extension part for each of the two terrains, so the deletion goes on until
        // none is left.
        while (arc.FileCount(TerrainExtensionBlockName) > 0)
            arc.DeleteBlock(TerrainExtensionBlockName);
    });
    TTerrainSet set;
    auto arc = TKesFile::CreateRead(path);
    set.Load(*arc);
    TTerrain& t = *set.GetTerrain(0);
    ASSERT_EQ(t.Layers.size(), 1u);
    // The 9 points saved in the second layer are counted here too: their layer no longer exists,
    // and they join the one new layer.
    EXPECT_EQ(t.Layers[0]->PointCount, 25);
    EXPECT_EQ(t.CurrentLayer, t.Layers[0].get());
    EXPECT_TRUE(t.DEM2.Heights.empty()) << "no raster header: the heights part has nothing to fill";
}

TEST(TerrainRaster, VersionOneHeaderMovesTheOriginHalfACell)
{
    TTerrainRecordOut out;
    out.Double(100);
    out.Double(200);
    out.Double(4);
    out.Double(-2);
    out.Int32(3);
    out.Int32(2);
    out.Double(-98765);
    out.Int32(6);  // the old count
    ASSERT_EQ(out.Bytes().size(), 52u);
    TMemoryStream m;
    out.WriteBytes(m);
    m.SetPosition(0);
    TTerrainRecordIn in(m, true);
    TTerrainDEM2 dem;
    EXPECT_TRUE(dem.LoadFromStream(in));
    // Half a cell is added to the origin: 100 + 4 / 2 = 102 and 200 + (-2) / 2 = 199. The negative
    // Y distance moves the origin down.
    EXPECT_EQ(dem.XPosition, 102);
    EXPECT_EQ(dem.YPosition, 199);
    EXPECT_EQ(dem.NoDataHeight, -98765.0f);
}

TEST(TerrainRaster, CountsOtherThanTheNodesOrBeyondTheBlockAreRefused)
{
    struct Case {
        int32_t X, Y;
        int64_t Count;
        bool Accepted;
    };
    // The product of -3 and -2 is 6 and matches the count, so the signs have to be checked apart
    // from it. The last case needs the product in 64 bits, as 10000000000 does not fit an int32;
    // its header is accepted, since it agrees with itself.
    for (const Case& c : {Case{3, 2, 6, true}, Case{3, 2, 7, false}, Case{-3, -2, 6, false},
                          Case{100000, 100000, 10000000000, true}}) {
        TTerrainRecordOut out;
        TTerrainDEM2 src;
        src.XCount = c.X;
        src.YCount = c.Y;
        src.SaveToStream(out);
        std::vector<uint8_t> bytes = out.Bytes();
        // The count is the header's last field and takes 8 bytes. It is replaced here because the
        // saved header comes from a raster without heights.
        std::memcpy(bytes.data() + bytes.size() - 8, &c.Count, 8);
        TMemoryStream m;
        m.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        m.SetPosition(0);
        TTerrainRecordIn in(m, true);
        TTerrainDEM2 dem;
        EXPECT_EQ(dem.LoadFromStream(in), c.Accepted) << c.X << " x " << c.Y << " " << c.Count;
        // A refused header must leave no size behind that the heights could later be read with.
        if (!c.Accepted) {
            EXPECT_EQ(dem.XCount, 0);
        }
        if (c.Accepted && c.Count > 100) {
            // 10^10 heights from a few bytes of stream: refused before any allocation.
            TMemoryStream few;
            few.Write("xxxx", 4);
            few.SetPosition(0);
            EXPECT_FALSE(dem.LoadFromStreamEx(few));
            EXPECT_TRUE(dem.Heights.empty());
        }
    }
}

TEST(TerrainRaster, HeightsRoundTripThroughZlib)
{
    TTerrainDEM2 dem;
    dem.XCount = 300;
    dem.YCount = 200;
    for (int i = 0; i < 60000; ++i)
        dem.Heights.push_back(static_cast<float>(std::sin(i * 0.01) * 100));
    TMemoryStream m;
    dem.SaveToStreamEx(m);
    // 60000 floats take 240000 bytes, so a smaller stream shows that the heights were compressed.
    EXPECT_LT(m.Size(), 240000);
    m.SetPosition(0);
    TTerrainDEM2 back;
    // The sizes are set by hand, as they come from the raster header and not from the heights
    // stream.
    back.XCount = 300;
    back.YCount = 200;
    ASSERT_TRUE(back.LoadFromStreamEx(m));
    EXPECT_EQ(back.Heights, dem.Heights);
    // A cut stream is refused.
    TMemoryStream cut;
    cut.Write(m.Memory(), static_cast<int32_t>(m.Size() / 2));
    cut.SetPosition(0);
    // The raster still holds the heights of the good read, so this also shows that a failed read
    // clears the sizes instead of keeping the old ones.
    EXPECT_FALSE(back.LoadFromStreamEx(cut));
    EXPECT_EQ(back.XCount, 0);
}

TEST(SampleTerrain, SampleProjectHoldsATriangulatedTerrainUnderTheRoad)
{
    const std::filesystem::path sample =
        std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
    auto arc = TKesFile::CreateRead(sample);
    TTerrainSet set;
    set.Load(*arc);
    EXPECT_FALSE(arc->Corrupt());
    ASSERT_EQ(set.Count(), 1);
    TTerrain& t = *set.CurrentTerrain;
    EXPECT_EQ(t.Name, "Έδαφος μελέτης");
    EXPECT_GT(t.PointCount(), 19000);
    // A triangulation of n points without holes has 2n - 2 - h triangles, h being the points on
    // its boundary. The bound therefore leaves room for nearly a thousand boundary points but
    // fails for a network with large parts missing.
    EXPECT_GT(t.TriangleCount(), 2 * t.PointCount() - 1000);
    EXPECT_EQ(t.POBCount(), 3);
    EXPECT_TRUE(LinksConsistent(t));
    // Under the road's first and last vertices.
    double z = 0;
    EXPECT_TRUE(t.GetZFromXY(476500, 4205300, z));
    // Writes over the z of the first vertex, so the height checked below is the one under the last
    // vertex.
    EXPECT_TRUE(t.GetZFromXY(479700, 4206620, z));
    EXPECT_GT(z, 100);
}

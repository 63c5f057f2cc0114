// The project record of the terrain DXF export settings: its bytes for a
// two-terrain project, what reads back, and what damaged or unlike records
// leave.
#include "terrain/export/terrain_dxf_settings_record.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace vialtro {
namespace {

const char* const Block = "Terrain DXF settings (r2011.08.08)";

class TerrainDxfSettingsRecord : public ::testing::Test {
protected:
    // Leaves T1 with two layers and T2 with one. The lists are cleared first, so these counts do
    // not depend on what a new terrain starts with. The tests rely on the difference to tell the
    // two entries apart.
    void SetUp() override
    {
        for (TTerrain* t : {&T1, &T2}) {
            t->Layers.clear();
            t->NewLayer()->Name = "0";
        }
        T1.NewLayer()->Name = "ΣΗΜΕΙΑ";
    }
    // Returns the raw bytes of the block that saving the settings produces, read back through a
    // plain block stream so that the record's own reader takes no part.
    std::string Saved(const TTerrainSetDxfExportSettings& s)
    {
        // The archive of an earlier call is let go before the same path is rewritten; assigning
        // alone would open the new one while the old still held the file.
        Arc.reset();
        Arc = TKesFile::Rewrite(Dir.Path / "t.qzw");
        {
            // The scope ends the record stream before the block is opened again for reading.
            TRecordStream out = TRecordStream::CreateNew(*Arc, Block);
            SaveTerrainSetDxfExportSettings(out, s);
        }
        TBlockStream b(*Arc, Block);
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    // Puts the bytes into a block as they are, not through the record writer, so a test can feed
    // cut or altered records to the loader. Terrains are those the entries are to be bound to, in
    // order.
    void Load(const std::string& bytes, TTerrainSetDxfExportSettings& s, const std::vector<TTerrain*>& terrains)
    {
        auto arc = TKesFile::Rewrite(Dir.Path / "in.qzw");
        {
            TBlockStream b = TBlockStream::CreateNew(*arc, Block);
            b.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        }
        TRecordStream in(*arc, Block);
        LoadTerrainSetDxfExportSettings(in, s, terrains);
    }
    // Members are destroyed in reverse order, so the archive goes before the folder that holds its
    // file.
    testing::TempFolder Dir;
    std::unique_ptr<TKesFile> Arc;
    TTerrain T1{nullptr}, T2{nullptr};
};

TEST_F(TerrainDxfSettingsRecord, TwoTerrainsWriteTheCommittedBytesAndReadBackByPosition)
{
    TTerrainSetDxfExportSettings s(nullptr);
    TTerrainDxfExportSettings& a = s.InsertTerrain(&T1);
    // Output is on by default, so switching it off marks the second entry and shows below which
    // terrain it was bound to.
    s.InsertTerrain(&T2).Output = false;
    s.VolumeOutput = true;
    a.PointNames.FontStyle = vcfsBold | vcfsItalics;
    a.PointNames.Layer = "ΟΝΟΜΑΤΑ";
    a.Layers[1]->Color = 0x123456;
    a.Layers[1]->Output = false;
    a.ContourSplineFactor = 0.25;
    a.Breaklines.LineType = "DASHED";
    const std::string bytes = Saved(s);

    const std::filesystem::path golden =
        std::filesystem::path(VIALTRO_SOURCE_DIR) / "terrain/export/tests/data/terrain_dxf_settings.bin";
    // With the variable set, the committed file is replaced before it is read, so that run
    // compares the bytes with themselves.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(bytes, committed.str());
    // A Greek name is one byte a letter, after its count.
    EXPECT_NE(bytes.find(std::string("\x07\0\0\0\xCF\xCD\xCF\xCC\xC1\xD4\xC1", 11)), std::string::npos);

    // Read into a project whose terrains are in the other order: bound by
    // position, so the first entry (two layers) goes to the terrain with two.
    TTerrain u1{nullptr}, u2{nullptr};
    u1.Layers.clear();
    u1.NewLayer();
    u1.NewLayer();
    u2.Layers.clear();
    u2.NewLayer();
    TTerrainSetDxfExportSettings r(nullptr);
    Load(bytes, r, {&u1, &u2});
    ASSERT_EQ(r.Terrains.size(), 2u);
    EXPECT_TRUE(r.VolumeOutput);
    const TTerrainDxfExportSettings& b = r.GetSettings(&u1);
    EXPECT_TRUE(b.Output);
    EXPECT_FALSE(r.GetSettings(&u2).Output);
    EXPECT_EQ(b.PointNames.FontStyle, vcfsBold | vcfsItalics);
    EXPECT_EQ(b.PointNames.Layer, "ΟΝΟΜΑΤΑ");
    EXPECT_EQ(b.Layers[1]->Color, 0x123456u);
    EXPECT_FALSE(b.Layers[1]->Output);
    EXPECT_DOUBLE_EQ(b.ContourSplineFactor, 0.25);
    EXPECT_EQ(b.Breaklines.LineType, "DASHED");
    EXPECT_EQ(b.ContoursMinorElevations.Layer, "CONTOURS_MINOR_ELEVATIONS");
    // Saving what was read gives the same bytes again, which also covers the fields not compared
    // one by one above.
    EXPECT_EQ(Saved(r), bytes);
}

TEST_F(TerrainDxfSettingsRecord, NoTerrainsWriteACountOfZeroAndAnUnlikeCountReadsNoEntry)
{
    TTerrainSetDxfExportSettings none(nullptr);
    none.TerrainOutput = false;
    const std::string bytes = Saved(none);
    // The outer record, the flags record of three bytes, the count record.
    EXPECT_EQ(bytes.size(), 4u + (4 + 3) + (4 + 4));
    // The whole record is 4 + 7 + 8 = 19 bytes, and the last four hold the terrain count.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
    TTerrainSetDxfExportSettings r(nullptr);
    Load(bytes, r, {});
    EXPECT_TRUE(r.Terrains.empty());
    EXPECT_FALSE(r.TerrainOutput);

    TTerrainSetDxfExportSettings two(nullptr);
    two.InsertTerrain(&T1);
    two.InsertTerrain(&T2);
    TTerrainSetDxfExportSettings one(nullptr);
    // Two stored entries against one terrain: not even the first is bound, unlike layers, which
    // are paired as far as they go.
    Load(Saved(two), one, {&T1});
    EXPECT_TRUE(one.Terrains.empty());
}

TEST_F(TerrainDxfSettingsRecord, AnUnlikeLayerCountPairsLayersByPositionAndDefaultsTheRest)
{
    TTerrainSetDxfExportSettings s(nullptr);
    TTerrainDxfExportSettings& a = s.InsertTerrain(&T1);  // two layers
    for (auto& l : a.Layers)
        l->Color = 0x010203;
    a.Points.Layer = "P";
    const std::string bytes = Saved(s);

    // The record holds two layers. With one layer in the terrain the second stored entry has no
    // partner; with three, indices 0 and 1 get 0x010203 and index 2 keeps the default white.
    for (const int layers : {1, 3}) {
        TTerrain t{nullptr};
        t.Layers.clear();
        for (int i = 0; i < layers; ++i)
            t.NewLayer();
        TTerrainSetDxfExportSettings r(nullptr);
        ASSERT_NO_THROW(Load(bytes, r, {&t})) << layers;
        ASSERT_EQ(r.Terrains.size(), 1u);
        const TTerrainDxfExportSettings& e = *r.Terrains[0];
        ASSERT_EQ(e.Layers.size(), static_cast<size_t>(layers));
        for (int i = 0; i < layers; ++i)
            EXPECT_EQ(e.Layers[static_cast<size_t>(i)]->Color, i < 2 ? 0x010203u : 0xFFFFFFu) << layers << i;
        // What follows the layers is still read.
        EXPECT_EQ(e.Points.Layer, "P") << layers;
    }
}

TEST_F(TerrainDxfSettingsRecord, EveryCutOfTheRecordReadsWithoutFaultAndKeepsDefaultsForWhatIsMissing)
{
    TTerrainSetDxfExportSettings s(nullptr);
    s.InsertTerrain(&T1).Points.Layer = "ΧΧ";
    s.InsertTerrain(&T2);
    const std::string bytes = Saved(s);
    // Steps of three move the cut through the different offsets of a four-byte field, so counts
    // are split as well as texts. At n = 0 the block is empty.
    for (size_t n = 0; n <= bytes.size(); n += 3) {
        TTerrainSetDxfExportSettings r(nullptr);
        ASSERT_NO_THROW(Load(bytes.substr(0, n), r, {&T1, &T2})) << n;
        // Either no entry is made or one for both terrains; a cut never leaves a single entry.
        EXPECT_TRUE(r.Terrains.empty() || r.Terrains.size() == 2u) << n;
    }
    // A text count far beyond the record allocates nothing of that size.
    std::string huge = bytes;
    // Looks for the stored "ΧΧ": a count of 2 in four bytes, low byte first, then one byte a
    // letter. The length 6 is given because the literal contains zero bytes, at which the string
    // would otherwise end.
    const size_t at = huge.find(std::string("\x02\0\0\0\xD7\xD7", 6));
    ASSERT_NE(at, std::string::npos);
    // Sets the count's highest byte, turning 2 into 0x7F000002, over two thousand million letters
    // and still positive as a signed 32-bit number.
    huge[at + 3] = '\x7f';
    TTerrainSetDxfExportSettings r(nullptr);
    ASSERT_NO_THROW(Load(huge, r, {&T1, &T2}));
}

}  // namespace
}  // namespace vialtro

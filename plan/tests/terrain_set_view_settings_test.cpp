// The terrain set view settings of a view: the volume part and its class
// lookups, the legends a view shows, and the record tree of the project
// file (golden bytes, short and damaged records, counts unlike the model's).
#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_set_view_settings_store.h"
#include "plan/terrain_volume_legend.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "graphics/drawable_panel.h"
#include "terrain/color_scale_legend.h"
#include "terrain/scale_libraries.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

using Source = TTerrainSetShadingColorSource;

// Each instance gets a fresh directory of its own, so tests running at the same time don't write
// to the same settings.qzw. Only the directory exists after construction; the file appears with
// the first Save, LoadBytes or Written.
struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        // A named, writable string, because mkdtemp replaces the six X in place and returns a
        // pointer into the same buffer.
        std::string pattern = (fs::temp_directory_path() / "vialtro-tvs-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data())) / "settings.qzw";
    }
    // Removes the directory with whatever is in it, not just the file.
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

// Two terrains, the first with two layers; the settings made as a plan view
// makes them (the scale libraries there, so that the mappings have scales).
struct TTwoTerrains {
    TTerrainSet Set;
    TTwoTerrains()
    {
        // The scales have to exist before NewSettings is called. The destructor frees them in the
        // reverse order of their creation.
        CreateBuiltInNumericalScales();
        CreateBuiltInColorScales();
        // A new terrain has its first layer.
        Set.NewTerrain()->NewLayer();
        // Only its first layer here, so the set holds three layers in all: two and one.
        Set.NewTerrain();
    }
    ~TTwoTerrains()
    {
        FreeBuiltInColorScales();
        FreeBuiltInNumericalScales();
    }
    // With Insert false the terrain list stays empty, for a load to fill. The settings point at
    // the volume and the terrains of Set, so a test declares them after the fixture, to be
    // destroyed before it.
    std::unique_ptr<TTerrainSetViewSettings> NewSettings(bool Insert = true) const
    {
        auto s = std::make_unique<TTerrainSetViewSettings>(Set.Volume.get());
        // No renderer is needed, but the terrain set is: the load functions get only a stream and
        // the settings, so the model has to be known to the settings by then.
        s->SetRenderer(static_cast<TGrx*>(nullptr), &Set);
        if (Insert)
            for (const auto& t : Set.Terrains)
                s->Terrain.InsertTerrain(t.get());
        return s;
    }
};

// Reads the content of the one block and not the whole container file, so that comparisons rest on
// the record tree alone.
std::string BlockBytes(const fs::path& File)
{
    auto container = TKesFile::CreateRead(File);
    TBlockStream b(*container, "Settings");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

std::string Save(const fs::path& File, const TTerrainSetViewSettings& S)
{
    {
        // The inner scope ends the stream and the container before BlockBytes opens the same path
        // again. The bytes returned are thus those that reached the disk. Rewrite starts the file
        // anew, so one path serves several saves in a test.
        auto container = TKesFile::Rewrite(File);
        TRecordStream rs = TRecordStream::CreateNew(*container, "Settings");
        SaveTerrainSetViewSettings(rs, S);
        rs.Close();
        container->Close();
    }
    return BlockBytes(File);
}

// Raw bytes written as the block, then read into the settings.
void LoadBytes(const fs::path& File, const std::string& Bytes, TTerrainSetViewSettings& S)
{
    {
        // Written through a plain block stream, which adds no record lengths: cut or altered bytes
        // reach the loader just as given.
        auto container = TKesFile::Rewrite(File);
        TBlockStream b = TBlockStream::CreateNew(*container, "Settings");
        b.Write(Bytes.data(), static_cast<int32_t>(Bytes.size()));
        b.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(File);
    TRecordStream rs(*container, "Settings");
    LoadTerrainSetViewSettings(rs, S);
}

// A record tree written by hand, as an earlier program might have.
std::string Written(const fs::path& File, const std::function<void(TStream&)>& Body)
{
    {
        // Body opens and closes the records itself, the outermost included; see OldSet.
        auto container = TKesFile::Rewrite(File);
        TRecordStream rs = TRecordStream::CreateNew(*container, "Settings");
        Body(rs);
        rs.Close();
        container->Close();
    }
    return BlockBytes(File);
}

// Returns the stored bytes of the golden file. With VIALTRO_UPDATE_GOLDEN set, the file is first
// written from Bytes, so the comparison then holds by construction. A golden file that isn't there
// reads as an empty string, and the comparison fails.
std::string Golden(const std::string& Name, const std::string& Bytes)
{
    const fs::path path = fs::path(VIALTRO_TEST_DATA) / "golden" / Name;
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the file is read below.
        std::ofstream(path, std::ios::binary) << Bytes;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TerrainSetViewSettings, VolumeClassesTakeTheirColoursAndLookupsRaiseOnStrangers)
{
    TTerrainVolume volume;
    // Tags and chunks are filled in before the settings are made, since the constructor already
    // gives each chunk its settings: two chunks, two entries.
    volume.Cuttings.Tag = vcCuttings;
    volume.Fillings.Tag = vcFillings;
    volume.Cuttings.Chunks.resize(2);
    TTerrainSetViewSettings s(&volume);
    EXPECT_EQ(s.Volume.Cuttings.Color, 0x331A00u);
    EXPECT_EQ(s.Volume.Fillings.Color, 0x994C00u);
    EXPECT_EQ(&s.Volume.GetClassSettings(0), &s.Volume.Cuttings);
    EXPECT_EQ(&s.Volume.GetClassSettings(&volume.Fillings), &s.Volume.Fillings);
    ASSERT_EQ(s.Volume.Cuttings.Chunks.size(), 2u);
    EXPECT_EQ(&s.Volume.Cuttings.GetChunkSettings(&volume.Cuttings.Chunks[1]), s.Volume.Cuttings.Chunks[1].get());
    EXPECT_EQ(s.Volume.LegendPanel->ReqAlign, TDrawablePanelAlign::alBottomMiddle);
    TTerrainVolumeClass stranger;
    // The indices on either side of the two classes, 2 and -1, and a class that belongs to no
    // volume of these settings.
    for (const std::function<void()>& f : std::initializer_list<std::function<void()>>{
             [&] { s.Volume.GetClassSettings(2); }, [&] { s.Volume.GetClassSettings(-1); },
             [&] { s.Volume.GetClassSettings(&stranger); }}) {
        // Caught by hand instead of with EXPECT_THROW, to compare the message as well as the type.
        try {
            f();
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Terrain volume class settings not found");
        }
    }
    // A chunk in the list of another class is refused too, although it has the right type.
    EXPECT_THROW(s.Volume.Cuttings.GetChunkSettings(&stranger.Chunks.emplace_back()), std::out_of_range);
}

TEST(TerrainSetViewSettings, PanelsInOrderOnlyWhenLegendsAreShown)
{
    TTwoTerrains f;
    for (const auto& t : f.Set.Terrains) {
        t->PointList.resize(3);
        t->TriangleList.resize(1);
    }
    auto s = f.NewSettings();
    TTerrainSetShading& sh = s->Terrain.Shading;
    std::vector<TDrawablePanel*> panels;
    // The vector is emptied before every further call, so the counts below hold whether or not the
    // call empties it itself.
    s->GetVisiblePanels(panels);
    ASSERT_EQ(panels.size(), 1u) << "two terrains by elevation: one elevation legend";
    EXPECT_EQ(panels[0], &sh.ElevationLegend());
    EXPECT_EQ(sh.ElevationLegend().ReqAlign, TDrawablePanelAlign::alTopLeft);

    sh.ColorMapping.Legend = false;
    panels.clear();
    s->GetVisiblePanels(panels);
    EXPECT_TRUE(panels.empty());
    sh.ColorMapping.Legend = true;

    // A valid volume puts its legend first; aspect before elevation.
    const_cast<TTerrainVolume&>(*s->Volume.Volume).Signature.Valid = true;
    // Triangles and points now ask for different scales; with the volume that makes three panels.
    sh.Triangles.Source = Source::csAspect;
    sh.Points.Source = Source::csElevation;
    panels.clear();
    s->GetVisiblePanels(panels);
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0], static_cast<TDrawablePanel*>(s->Volume.LegendPanel.get()));
    EXPECT_EQ(panels[1], &sh.AspectLegend());
    EXPECT_EQ(sh.AspectLegend().ColorScale, sh.ColorMapping.Aspect.ColorScale.get())
        << "the aspect legend shows the aspect scale";
    EXPECT_EQ(panels[2], &sh.ElevationLegend());

    // A raster coloured by aspect asks for nothing of aspect.
    for (const auto& t : f.Set.Terrains) {
        t->TerrainMode = 1;
        t->DEM2.XCount = 2;
    }
    // The other reasons for a legend are taken away: the volume's is off and the points have a
    // plain colour. The triangles are still coloured by aspect, so an empty list shows that a
    // raster ignores their source.
    s->Volume.Legend = false;
    sh.Points.Source = Source::csColor;
    panels.clear();
    s->GetVisiblePanels(panels);
    EXPECT_TRUE(panels.empty());
}

TEST(TerrainSetViewSettings, RecordTreeOfTwoTerrainsIsTheGoldenBytes)
{
    TTempFile file;
    TTwoTerrains f;
    auto s = f.NewSettings();
    const std::string bytes = Save(file.Path, *s);
    EXPECT_EQ(bytes, Golden("terrain_view_settings_two_terrains.bin", bytes));
    // A default layer: length 6, visible, selectable, red 255, green 128, blue 128.
    const std::string layer("\x06\x00\x00\x00\x01\x01\x80\x80\xFF\x00", 10);
    // The layer pattern is built with an explicit length because it holds zero bytes. The colour
    // 0xFF8080 is stored lowest byte first, hence 80 80 FF 00.
    size_t at = bytes.find(layer), count = 0;
    while (at != std::string::npos) {
        ++count;
        at = bytes.find(layer, at + 1);
    }
    // Two layers of the first terrain and one of the second.
    EXPECT_EQ(count, 3u);
    // The terrain list holds T = 2, the first terrain's layers record two layers.
    EXPECT_NE(bytes.find(std::string("\x02\x00\x00\x00", 4)), std::string::npos);
    // 0x14 is 20: two layer records of 10 bytes each, 4 for the length and 6 of content.
    EXPECT_NE(bytes.find(std::string("\x14\x00\x00\x00", 4) + layer + layer), std::string::npos);
    // The triangles record: its source and the 33-byte lighting record.
    std::string triangles("\x26\x00\x00\x00\x04\x21\x00\x00\x00\x01", 10);
    // 0x26 is 38: one byte for the source, 4 for the length of the inner record and 0x21 = 33 for
    // its content. The source byte 4 is elevation.
    EXPECT_NE(bytes.find(triangles), std::string::npos);

    // Changed settings come back.
    s->Visible = false;
    // Values unlike the defaults, so that a field left unread shows: the ambient is otherwise 0.2,
    // the label distance 128 and the decimals 3, 1, 1.
    s->Volume.PrismEdges = true;
    s->Volume.Cuttings.Color = 0x010203;
    s->Terrain.Shading.Triangles.Source = Source::csSlope;
    s->Terrain.Shading.Triangles.Lighting.Ambient = 0.5;
    s->Terrain.Shading.ColorMapping.Elevation.Continuous = true;
    s->Terrain.Shading.ElevationLegend().RequestAlign(TDrawablePanelAlign::alBottomRight);
    TTerrainViewSettings& first = s->Terrain.GetViewSettings(0);
    first.Layers[1].Color = 0x00FF00;
    first.HeightTextDistance = 64;
    first.DecimalPlaces = {2, 0, 4};
    s->Terrain.GetViewSettings(1).TriangleEdges = false;
    const std::string changed = Save(file.Path, *s);
    // Starts without terrain entries, so the two found below were made by the load and tied to the
    // model's terrains in their order.
    auto r = f.NewSettings(false);
    LoadBytes(file.Path, changed, *r);
    EXPECT_FALSE(r->Visible);
    EXPECT_TRUE(r->Volume.PrismEdges);
    EXPECT_EQ(r->Volume.Cuttings.Color, 0x010203u);
    EXPECT_EQ(r->Terrain.Shading.Triangles.Source, Source::csSlope);
    EXPECT_EQ(r->Terrain.Shading.Triangles.Lighting.Ambient, 0.5);
    EXPECT_TRUE(r->Terrain.Shading.ColorMapping.Elevation.Continuous);
    EXPECT_EQ(r->Terrain.Shading.ElevationLegend().ReqAlign, TDrawablePanelAlign::alBottomRight);
    ASSERT_EQ(r->Terrain.Count(), 2);
    EXPECT_EQ(r->Terrain.GetViewSettings(0).Terrain, f.Set.Terrains[0].get());
    EXPECT_EQ(r->Terrain.GetViewSettings(0).Layers[1].Color, 0x00FF00u);
    EXPECT_EQ(r->Terrain.GetViewSettings(0).HeightTextDistance, 64);
    EXPECT_EQ(r->Terrain.GetViewSettings(0).DecimalPlaces, (std::array<int32_t, 3>{2, 0, 4}));
    EXPECT_FALSE(r->Terrain.GetViewSettings(1).TriangleEdges);
    // Saving what was read gives the same bytes again, which also covers the fields not compared
    // one by one above.
    EXPECT_EQ(Save(file.Path, *r), changed);
}

// A paint lays the legends out where the view has room for them (a smaller
// window, the rulers, the messages shown): Save wrote that place, so that a
// file saved after a repaint, or after Undo of an import whose paint had
// moved them, differed from the file read. Save writes the place read.
TEST(TerrainSetViewSettings, WhereAPaintLaidTheLegendsOutIsNotWhatSaveWrites)
{
    TTempFile file;
    TTwoTerrains f;
    auto s = f.NewSettings();
    s->Terrain.Shading.ElevationLegend().RequestAlign(TDrawablePanelAlign::alBottomRight);
    const std::string read = Save(file.Path, *s);
    auto r = f.NewSettings(false);
    LoadBytes(file.Path, read, *r);
    TTerrainSetShading& sh = r->Terrain.Shading;
    // As a layout leaves them: docked elsewhere, moved, asking for nothing.
    for (TDrawablePanel* p : {static_cast<TDrawablePanel*>(&sh.AspectLegend()),
                              static_cast<TDrawablePanel*>(&sh.ElevationLegend()),
                              static_cast<TDrawablePanel*>(&sh.SlopeLegend()),
                              static_cast<TDrawablePanel*>(r->Volume.LegendPanel.get())}) {
        // The fields are set directly, as a layout does, and not through RequestAlign, whose place
        // is the one that belongs in the file.
        p->Align = TDrawablePanelAlign::alTopMiddle;
        p->ReqAlign = TDrawablePanelAlign::alNone;
        p->Left = 39;
        p->Top = 44;
    }
    EXPECT_EQ(Save(file.Path, *r), read);
}

TEST(TerrainSetViewSettings, ALayerAddedAfterSavingKeepsItsDefaults)
{
    TTempFile file;
    TTwoTerrains f;
    auto s = f.NewSettings();
    // The default is visible, so a hidden layer shows that the stored layers were read.
    s->Terrain.GetViewSettings(0).Layers[0].Visible = false;
    const std::string bytes = Save(file.Path, *s);
    // The file now holds two layers for this terrain and the model three. The load must give the
    // third an entry of its own.
    f.Set.Terrains[0]->NewLayer();
    auto r = f.NewSettings(false);
    LoadBytes(file.Path, bytes, *r);
    const TTerrainViewSettings& t = r->Terrain.GetViewSettings(0);
    ASSERT_EQ(t.Layers.size(), 3u);
    EXPECT_FALSE(t.Layers[0].Visible);
    EXPECT_TRUE(t.Layers[2].Visible);
    EXPECT_TRUE(t.Layers[2].Selectable);
    EXPECT_EQ(t.Layers[2].Color, 0xFF8080u);
}

// A terrain view written by an earlier program: its contour settings of
// 11 bytes (no label spacing), and no layers or decimals.
void OldTerrainView(TStream& St, bool Visible)
{
    StreamBeginRecord(St);
    // Writes one record: the single bytes first, then the doubles.
    auto rec = [&St](std::initializer_list<uint8_t> b, std::initializer_list<double> d = {}) {
        StreamBeginRecord(St);
        for (uint8_t x : b)
            St.WriteBuffer(&x, 1);
        for (double x : d)
            St.WriteBuffer(&x, 8);
        StreamEndRecord(St);
    };
    StreamBeginRecord(St);
    // The first inner record is 6 bytes, two flags and the colour. Only the first flag varies; the
    // tests read it back as Visible.
    const uint8_t flags[2] = {static_cast<uint8_t>(Visible), 1};
    St.WriteBuffer(flags, 2);
    const uint32_t color = 0x0000FF;
    St.WriteBuffer(&color, 4);
    StreamEndRecord(St);
    rec({1, 1, 0});
    rec({1, 1, 1});
    rec({1, 0, 1});
    // Three flags and the spline factor: 3 + 8 = 11 bytes. A longer record would go on with the
    // label spacing.
    rec({1, 0, 1}, {0.75});
    StreamEndRecord(St);
}

// The set around a terrain list of Count entries, the shading's triangles
// coloured by slope.
void OldSet(TStream& St, int32_t Count, bool Visible)
{
    // Default settings supply the volume and the shading through today's writers; only the terrain
    // views are written in the short form.
    TTerrainSetViewSettings plain;
    StreamBeginRecord(St);
    const uint8_t visible = 1;
    St.WriteBuffer(&visible, 1);
    SaveTerrainSetVolume(St, plain.Volume);
    // Opens the terrain part, and the next line its first record, which holds just a visibility
    // byte. The shading and the terrain list follow inside the same part.
    StreamBeginRecord(St);
    StreamBeginRecord(St);
    St.WriteBuffer(&visible, 1);
    StreamEndRecord(St);
    // Set before the shading is written. Slope is not the default, so finding it after a load
    // proves the shading was read.
    plain.Terrain.Shading.Triangles.Source = Source::csSlope;
    WriteTerrainShading(St, plain.Terrain.Shading);
    StreamBeginRecord(St);
    St.WriteBuffer(&Count, 4);
    for (int32_t i = 0; i < Count; ++i)
        OldTerrainView(St, Visible);
    // The three ends close the terrain list, the terrain part and the whole set, in that order.
    StreamEndRecord(St);
    StreamEndRecord(St);
    StreamEndRecord(St);
}

TEST(TerrainSetViewSettings, ShortRecordsOfAnEarlierProgramKeepTheDefaults)
{
    TTempFile file;
    TTwoTerrains f;
    // A view and a print page have different default label distances, 128 and 8, and the short
    // record must leave each its own.
    for (bool printing : {false, true}) {
        const std::string bytes = Written(file.Path, [](TStream& St) { OldSet(St, 2, false); });
        // Built directly, since NewSettings has no way to ask for print settings.
        auto r = std::make_unique<TTerrainSetViewSettings>(f.Set.Volume.get(), printing);
        r->SetRenderer(static_cast<TGrx*>(nullptr), &f.Set);
        LoadBytes(file.Path, bytes, *r);
        ASSERT_EQ(r->Terrain.Count(), 2);
        EXPECT_EQ(r->Terrain.Shading.Triangles.Source, Source::csSlope);
        for (int32_t i = 0; i < 2; ++i) {
            const TTerrainViewSettings& t = r->Terrain.GetViewSettings(i);
            EXPECT_FALSE(t.Visible);
            EXPECT_EQ(t.Color, 0x0000FFu);
            EXPECT_EQ(t.ContourSplineFactor, 0.75);
            EXPECT_EQ(t.HeightTextDistance, printing ? 8.0 : 128.0);
            EXPECT_EQ(t.DecimalPlaces, (std::array<int32_t, 3>{3, 1, 1}));
            for (const TTerrainLayerSettings& l : t.Layers)
                EXPECT_EQ(l.Color, 0xFF8080u);
        }
    }
}

TEST(TerrainSetViewSettings, ATerrainCountUnlikeTheProjectsStillGivesEveryTerrainAnEntry)
{
    TTempFile file;
    TTwoTerrains f;
    // One entry more than the model's two terrains, one fewer, and none.
    for (int32_t count : {3, 1, 0}) {
        const std::string bytes = Written(file.Path, [count](TStream& St) { OldSet(St, count, false); });
        auto r = f.NewSettings(false);
        LoadBytes(file.Path, bytes, *r);
        EXPECT_EQ(r->Terrain.Shading.Triangles.Source, Source::csSlope) << "the shading before the list is read";
        ASSERT_EQ(r->Terrain.Count(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            // Lookup by terrain and by index must reach the same entry, so the entries follow the
            // order of the model.
            EXPECT_EQ(&r->Terrain.GetViewSettings(f.Set.Terrains[size_t(i)].get()), &r->Terrain.GetViewSettings(i));
            // The stored views are all hidden and the default is visible. With a count of 1,
            // terrain 0 reads as hidden and terrain 1 stays visible; with 3 both are hidden and
            // the surplus entry goes to no terrain.
            EXPECT_EQ(r->Terrain.GetViewSettings(i).Visible, i >= count) << count << " " << i;
        }
    }
}

TEST(TerrainSetViewSettings, AChunkCountUnlikeTheClassesKeepsTheChunksAndReadsOn)
{
    TTempFile file;
    TTwoTerrains f;
    f.Set.Volume->Cuttings.Chunks.resize(2);
    auto s = f.NewSettings();
    // Hidden in the file, yet the loaded chunks below are all visible: when the counts differ, 2
    // stored against 3 in the model, none of the stored chunk settings is applied.
    s->Volume.Cuttings.Chunks[0]->Visible = false;
    // The shading comes after the volume in the file, so this value can come back only if the
    // reader gets past the chunks in step.
    s->Terrain.Shading.Points.Source = Source::csSlope;
    const std::string bytes = Save(file.Path, *s);
    f.Set.Volume->Cuttings.Chunks.resize(3);
    auto r = f.NewSettings(false);
    LoadBytes(file.Path, bytes, *r);
    ASSERT_EQ(r->Volume.Cuttings.Chunks.size(), 3u);
    for (const auto& c : r->Volume.Cuttings.Chunks)
        EXPECT_TRUE(c->Visible);
    EXPECT_EQ(r->Terrain.Shading.Points.Source, Source::csSlope) << "reading went on";
    EXPECT_EQ(r->Terrain.Count(), 2);
}

TEST(TerrainSetViewSettings, UnsoundFieldsKeepTheirDefaults)
{
    TTempFile file;
    TTwoTerrains f;
    auto s = f.NewSettings();
    s->Terrain.Shading.Points.Source = Source::csElevation;
    s->Terrain.Shading.Triangles.Lighting.Ambient = 0.75;
    std::string bytes = Save(file.Path, *s);
    // The points source (first byte of the shading's first record) and the
    // lighting's ambient replaced by an unknown source and a NaN.
    const std::string points("\x01\x00\x00\x00\x04", 5);
    const size_t p = bytes.find(points);
    ASSERT_NE(p, std::string::npos);
    // Skips the 4 length bytes to the source itself. 9 is no known source, so the points fall back
    // to their plain colour.
    bytes[p + 4] = 9;
    const double ambient = 0.75, nan = std::numeric_limits<double>::quiet_NaN();
    const size_t a = bytes.find(std::string(reinterpret_cast<const char*>(&ambient), 8));
    ASSERT_NE(a, std::string::npos);
    std::memcpy(bytes.data() + a, &nan, 8);
    auto r = f.NewSettings(false);
    LoadBytes(file.Path, bytes, *r);
    EXPECT_EQ(r->Terrain.Shading.Points.Source, Source::csColor);
    EXPECT_EQ(r->Terrain.Shading.Triangles.Lighting.Ambient, 0.2);
    EXPECT_EQ(r->Terrain.Count(), 2);
    // A stored elevation scale without colours keeps the default scale.
    auto z = f.NewSettings();
    z->Terrain.Shading.ColorMapping.Elevation.ColorScale->SetColors(TListOfColors());
    z->Terrain.Shading.ColorMapping.Elevation.ColorScale->Clear();
    // Two values and no colours make a scale that can't be drawn. The load drops the values 0 and
    // 1 as well, rather than pairing them with the default colours, so that a texture can still be
    // made.
    TListOfReals only;
    only.Append(0);
    only.Append(1);
    z->Terrain.Shading.ColorMapping.Elevation.ColorScale->SetValues(only);
    const std::string noColours = Save(file.Path, *z);
    auto y = f.NewSettings(false);
    LoadBytes(file.Path, noColours, *y);
    EXPECT_EQ(y->Terrain.Shading.ColorMapping.Elevation.ColorScale->Values().Values(), DefaultElevationValues->Values());
    EXPECT_NE(y->Terrain.Shading.ColorMapping.Elevation.GetTexture(), nullptr);
    // Every cut of the tree still leaves an entry for each terrain.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        // Lengths 0, 7, 14 and so on, the first an empty block. A step of 7 shifts the cut against
        // 4-byte and 8-byte fields, so it also falls inside lengths and numbers. The bytes still
        // carry the unknown source and the NaN from above.
        auto t = f.NewSettings(false);
        LoadBytes(file.Path, bytes.substr(0, n), *t);
        EXPECT_EQ(t->Terrain.Count(), 2) << n;
    }
}

}  // namespace

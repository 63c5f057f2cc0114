// Terrain rasters through GDAL: GeoTIFFs made here read as a terrain raster
// or as points, converted between coordinate systems as PROJ's cs2cs does,
// colour-only files refused, and a raster written back that gdalinfo reads
// with the source's size, geotransform, no-data value and checksum.
#include "terrain/gdal/dem_exchange.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "platform/gdal_library.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

using platform::TGdalApi;

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

struct TRasterSpec {
    std::string System = "EPSG:2100";
    double Gt[6] = {400000, 10, 0, 4200000, 0, -10};
    int Columns = 6, Rows = 4, Bands = 1;
    bool Colour = false;  // red, green, blue bands
    bool NoData = true;
    double Scale = 1;
};

// A GeoTIFF of heights 100 + column + 10 row, node (1, 2) missing.
void WriteRaster(const std::filesystem::path& file, const TRasterSpec& s)
{
    const TGdalApi& api = platform::Gdal();
    void* ds = api.GDALCreate(api.GDALGetDriverByName("GTiff"), file.string().c_str(), s.Columns, s.Rows, s.Bands,
                              platform::GdalFloat32, nullptr);
    ASSERT_NE(ds, nullptr);
    void* srs = api.OSRNewSpatialReference(nullptr);
    char* wkt = nullptr;
    ASSERT_EQ(api.OSRSetFromUserInput(srs, s.System.c_str()), 0);
    ASSERT_EQ(api.OSRExportToWkt(srs, &wkt), 0);
    api.GDALSetProjection(ds, wkt);
    api.VSIFree(wkt);
    api.OSRRelease(srs);
    double gt[6];
    std::copy(std::begin(s.Gt), std::end(s.Gt), gt);
    api.GDALSetGeoTransform(ds, gt);
    std::vector<float> h(static_cast<size_t>(s.Columns * s.Rows));
    for (int j = 0; j < s.Rows; ++j)
        for (int i = 0; i < s.Columns; ++i)
            h[static_cast<size_t>(j * s.Columns + i)] = static_cast<float>(100 + i + 10 * j);
    h[static_cast<size_t>(2 * s.Columns + 1)] = -9999;
    for (int b = 1; b <= s.Bands; ++b) {
        void* band = api.GDALGetRasterBand(ds, b);
        if (s.NoData)
            api.GDALSetRasterNoDataValue(band, -9999);
        ASSERT_EQ(api.GDALRasterIO(band, platform::GdalWrite, 0, 0, s.Columns, s.Rows, h.data(), s.Columns, s.Rows,
                                   platform::GdalFloat32, 0, 0),
                  0);
    }
    api.GDALClose(ds);
    if (s.Colour)
        RunCommand("gdal_edit.py -colorinterp_1 red -colorinterp_2 green -colorinterp_3 blue '" + file.string() +
            "' 2>/dev/null");
    if (s.Scale != 1)
        RunCommand("gdal_edit.py -scale " + std::to_string(s.Scale) + " '" + file.string() + "' 2>/dev/null");
}

class DemExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool loaded = platform::StartProgramGdal([](const std::string&) {});
        ASSERT_TRUE(loaded);
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        auto& set = Terrains();
        if (!set.CurrentTerrain)
            set.CurrentTerrain = set.NewTerrain();
        SavedCrs = ProjectCrs;
        ProjectCrs = "epsg:2100";
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return Answer;
        });
        Host.Message = [this](const std::string& s) { Messages.push_back(s); };
        Host.RasterShown = [this](TTerrain&) { ++RasterShown; };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(SavedBox);
        ProjectCrs = SavedCrs;
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    TTerrainSet& Terrains() { return *dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()); }
    TTerrain& Terrain() { return *Terrains().CurrentTerrain; }
    bool Said(const std::string& text) const
    {
        return std::find(Messages.begin(), Messages.end(), text) != Messages.end();
    }

    TProjectModelRegistry Saved;
    std::string SavedCrs;
    TMessageBoxHandler SavedBox;
    std::unique_ptr<TProject> Project;
    TDemImportHost Host;
    std::vector<std::string> Messages, Boxes;
    int Answer = mrYes;
    int RasterShown = 0;
    vialtro::testing::TempFolder Folder;
};

TEST(DemPointStep, ThinsAboveFiveMillionCellsRoundingHalvesToEven)
{
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {5000000, 1}, {2000 * 3000, 1}, {12500000, 2}, {4000 * 4000, 3}, {17500000, 4}, {22500000, 4}, {1, 1}};
    for (const auto& [cells, step] : cases)
        EXPECT_EQ(DemPointStep(cells), step) << cells;
}

TEST_F(DemExchange, RasterKeepsTheGeotransformAndStoredHeightsAndReplacesThePoints)
{
    TTerrainPoint& old = Terrain().NewPoint();
    old.FX = 1;
    const auto file = Folder.Path / "dem.tif";
    TRasterSpec spec;
    spec.Scale = 0.1;
    WriteRaster(file, spec);
    ASSERT_TRUE(ImportDEM(*Project, file.string(), true, Host));
    // The terrain held a point: the user was asked first.
    ASSERT_EQ(Boxes.size(), 1u);
    const TTerrainDEM2& d = Terrain().DEM2;
    EXPECT_EQ(Terrain().TerrainMode, 1);
    EXPECT_TRUE(Terrain().PointList.empty());
    EXPECT_EQ(RasterShown, 1);
    EXPECT_EQ(d.XCount, 6);
    EXPECT_EQ(d.YCount, 4);
    EXPECT_DOUBLE_EQ(d.XPosition, 400000);
    EXPECT_DOUBLE_EQ(d.YPosition, 4200000);
    EXPECT_DOUBLE_EQ(d.XDistance, 10);
    EXPECT_DOUBLE_EQ(d.YDistance, -10);
    EXPECT_EQ(d.NoDataHeight, -9999);
    // Stored values, without the band's scale.
    EXPECT_EQ(d.Heights[3 * 6 + 5], 135);
    EXPECT_TRUE(Said("Δεν χρειάζεται μετατροπή συστημάτων συντεταγμένων."));
    EXPECT_TRUE(Said("Έγινε εισαγωγή εδάφους."));
}

TEST_F(DemExchange, PointsTakeTheScaleAndSkipNoDataNodesAndDecliningAsksNoMore)
{
    const auto file = Folder.Path / "dem.tif";
    TRasterSpec spec;
    spec.Scale = 0.1;
    WriteRaster(file, spec);
    ASSERT_TRUE(ImportDEM(*Project, file.string(), false, Host));
    // Points are added to an empty terrain of points without a question.
    EXPECT_TRUE(Boxes.empty());
    ASSERT_EQ(Terrain().PointList.size(), 6u * 4 - 1);
    const TTerrainPoint& last = Terrain().PointList.back();
    EXPECT_DOUBLE_EQ(last.X(), 400000 + 50);
    EXPECT_DOUBLE_EQ(last.Y(), 4200000 - 30);
    EXPECT_NEAR(last.Z(), 13.5, 1e-5);

    // A raster now would delete the points: declining changes nothing.
    Answer = mrNo;
    EXPECT_FALSE(ImportDEM(*Project, file.string(), true, Host));
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Terrain().PointList.size(), 6u * 4 - 1);
    EXPECT_EQ(Terrain().TerrainMode, 0);
}

TEST_F(DemExchange, ColourBandsOnlyImportNothingAndAnUnreadableFileShowsGdalsReason)
{
    const auto file = Folder.Path / "rgb.tif";
    TRasterSpec spec;
    spec.Bands = 3;
    spec.Colour = true;
    WriteRaster(file, spec);
    EXPECT_FALSE(ImportDEM(*Project, file.string(), true, Host));
    EXPECT_TRUE(Said("Δεν βρέθηκε γεωπληροφορία."));
    EXPECT_EQ(Terrain().TerrainMode, 0);
    EXPECT_TRUE(Terrain().DEM2.Heights.empty());

    const auto junk = Folder.Path / "junk.tif";
    std::FILE* f = std::fopen(junk.string().c_str(), "wb");
    std::fputs("not a raster", f);
    std::fclose(f);
    Boxes.clear();
    EXPECT_FALSE(ImportDEM(*Project, junk.string(), true, Host));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(Boxes[0].empty());
}

TEST_F(DemExchange, GeographicRasterCornersMatchCs2csInTheProjectSystem)
{
    if (RunCommand("command -v cs2cs").empty())
        GTEST_SKIP() << "cs2cs (proj-bin) not installed";
    const auto file = Folder.Path / "wgs84.tif";
    TRasterSpec spec;
    spec.System = "EPSG:4326";
    spec.Gt[0] = 23.5, spec.Gt[1] = 0.001, spec.Gt[3] = 38.2, spec.Gt[5] = -0.001;
    WriteRaster(file, spec);
    ASSERT_TRUE(ImportDEM(*Project, file.string(), true, Host));
    EXPECT_TRUE(Said("Θα γίνει μετατροπή από EPSG:4326 σε epsg:2100"));
    // cs2cs takes latitude first for EPSG:4326 and prints easting, northing.
    std::istringstream out(RunCommand("printf '38.2 23.5\\n38.196 23.506\\n' | cs2cs -f %.6f EPSG:4326 EPSG:2100"));
    double e1, n1, z1, e2, n2, z2;
    ASSERT_TRUE(out >> e1 >> n1 >> z1 >> e2 >> n2 >> z2);
    const TTerrainDEM2& d = Terrain().DEM2;
    EXPECT_NEAR(d.XPosition, e1, 0.001);
    EXPECT_NEAR(d.YPosition, n1, 0.001);
    EXPECT_NEAR(d.XPosition + 6 * d.XDistance, e2, 0.001);
    EXPECT_NEAR(d.YPosition + 4 * d.YDistance, n2, 0.001);
}

TEST_F(DemExchange, ExportedGeoTiffReadsBackWithTheSourcesSizeGeotransformNoDataAndChecksum)
{
    const auto source = Folder.Path / "source.tif";
    WriteRaster(source, TRasterSpec{});
    ASSERT_TRUE(ImportDEM(*Project, source.string(), true, Host));
    const auto copy = Folder.Path / "copy.tif";
    std::string error;
    ASSERT_TRUE(ExportDEM(copy.string(), Terrain().DEM2, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(Folder.Path / "copy.tif.part.tif"));
    const auto info = [](const std::filesystem::path& f) {
        const std::string json = RunCommand("gdalinfo -json -checksum '" + f.string() + "'");
        std::smatch m;
        std::string out;
        for (const char* key : {"\"size\":\\s*\\[[^\\]]*\\]", "\"geoTransform\":\\s*\\[[^\\]]*\\]",
                                "\"noDataValue\":\\s*[-0-9.e]+", "\"checksum\":\\s*[0-9]+"}) {
            if (std::regex_search(json, m, std::regex(key)))
                out += std::regex_replace(m.str(), std::regex("\\s+"), "") + "\n";
            else
                out += std::string("missing ") + key + "\n";
        }
        return out;
    };
    const std::string a = info(source), b = info(copy);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.find("missing"), std::string::npos) << a;
}

TEST_F(DemExchange, ExportWithoutAUsableProjectSystemWritesNoFile)
{
    const auto source = Folder.Path / "source.tif";
    WriteRaster(source, TRasterSpec{});
    ASSERT_TRUE(ImportDEM(*Project, source.string(), true, Host));
    ProjectCrs = "no such system";
    const auto copy = Folder.Path / "copy.tif";
    std::string error;
    EXPECT_FALSE(ExportDEM(copy.string(), Terrain().DEM2, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(copy));
}

}  // namespace

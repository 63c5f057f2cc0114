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
#include "document/kes_file.h"
#include "terrain/terrain.h"
#include "terrain/terrain_raster_conversion.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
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
    // The first node at the first pixel's centre: the file's values are
    // its cells', and other programs read them there.
    EXPECT_DOUBLE_EQ(d.XPosition, 400005);
    EXPECT_DOUBLE_EQ(d.YPosition, 4199995);
    EXPECT_DOUBLE_EQ(d.XDistance, 10);
    EXPECT_DOUBLE_EQ(d.YDistance, -10);
    EXPECT_EQ(d.NoDataHeight, -9999);
    // Stored values, without the band's scale.
    EXPECT_EQ(d.Heights[3 * 6 + 5], 135);
    EXPECT_TRUE(Said("Δεν χρειάζεται μετατροπή συστημάτων συντεταγμένων."));
    EXPECT_TRUE(Said("Έγινε εισαγωγή εδάφους."));
}

// A raster whose geotransform turns it (a 30 x 20 raster of 10 m pixels
// turned 30 degrees) came in as an axis-aligned strip about 347 x 20 m with
// cells of 11.94 x -1.03 m, said to be imported: the turn was applied to two
// corner nodes only. It is now resampled onto a grid along the axes that
// holds the whole parallelogram, and reads at each pixel centre the height
// the file gives there; outside the parallelogram there is no data.
TEST_F(DemExchange, ARotatedRasterIsResampledOntoTheAxesAndReadsItsHeightsAtItsPixelCentres)
{
    const auto file = Folder.Path / "rotated.tif";
    TRasterSpec spec;
    const double gt[6] = {483000, 8.66, 5, 4205400, 5, -8.66};
    std::copy(std::begin(gt), std::end(gt), spec.Gt);
    spec.Columns = 30;
    spec.Rows = 20;
    WriteRaster(file, spec);
    ASSERT_TRUE(ImportDEM(*Project, file.string(), true, Host));
    const TTerrainDEM2& d = Terrain().DEM2;
    ASSERT_EQ(Terrain().TerrainMode, 1);
    const auto centre = [&gt](double c, double r) {
        return std::pair{gt[0] + (c + 0.5) * gt[1] + (r + 0.5) * gt[2], gt[3] + (c + 0.5) * gt[4] + (r + 0.5) * gt[5]};
    };
    // The grid holds the four corner pixels' centres: 29 x 8.66 + 19 x 5 m
    // wide and 29 x 5 + 19 x 8.66 m high.
    const double width = (d.XCount - 1) * d.XDistance, height = (d.YCount - 1) * std::fabs(d.YDistance);
    EXPECT_NEAR(width, 29 * 8.66 + 19 * 5, d.XDistance);
    EXPECT_NEAR(height, 29 * 5 + 19 * 8.66, d.XDistance);
    EXPECT_NEAR(d.XDistance, std::hypot(8.66, 5), 1e-9);
    EXPECT_NEAR(d.YDistance, -std::hypot(8.66, 5), 1e-9);
    for (const auto& [c, r] : {std::pair{0, 0}, {29, 0}, {0, 19}, {29, 19}}) {
        const auto [x, y] = centre(c, r);
        EXPECT_GE(x, d.XPosition - 1e-6);
        EXPECT_LE(x, d.XPosition + width + 1e-6);
        EXPECT_LE(y, d.YPosition + 1e-6);
        EXPECT_GE(y, d.YPosition - height - 1e-6);
    }
    // The file's heights are 100 + column + 10 row: a plane, which both
    // interpolations keep. Pixel (1, 2) holds no data; away from it:
    for (int c : {4, 15, 26})
        for (int r : {5, 10, 16}) {
            const auto [x, y] = centre(c, r);
            EXPECT_NEAR(d.GetZAt(x, y), 100 + c + 10 * r, 1e-3) << c << " " << r;
        }
    // Beyond the parallelogram's corner, inside the grid: no height.
    const auto [x, y] = centre(-3, -3);
    double z = 0;
    EXPECT_FALSE(d.GetZFromXY(x, y, z));
    EXPECT_TRUE(std::any_of(Messages.begin(), Messages.end(), [](const std::string& m) {
        return m.rfind("Το DEM είναι στραμμένο ως προς τους άξονες: αναδειγματοληπτήθηκε", 0) == 0;
    }));
}

// A Float32 raster without a no-data value whose pixels hold NaN: those
// pixels are holes, where they were nodes of height NaN (shown "Z=nan"),
// and in a points import they give no point.
TEST_F(DemExchange, NaNPixelsOfARasterWithoutNoDataAreHoles)
{
    const auto file = Folder.Path / "nan.tif";
    {
        const TGdalApi& api = platform::Gdal();
        void* ds = api.GDALCreate(api.GDALGetDriverByName("GTiff"), file.string().c_str(), 3, 2, 1,
                                  platform::GdalFloat32, nullptr);
        ASSERT_NE(ds, nullptr);
        double gt[6] = {400000, 10, 0, 4200000, 0, -10};
        api.GDALSetGeoTransform(ds, gt);
        float h[6] = {1, 2, std::nanf(""), 4, 5, 6};
        ASSERT_EQ(api.GDALRasterIO(api.GDALGetRasterBand(ds, 1), platform::GdalWrite, 0, 0, 3, 2, h, 3, 2,
                                   platform::GdalFloat32, 0, 0),
                  0);
        api.GDALClose(ds);
    }
    ASSERT_TRUE(ImportDEM(*Project, file.string(), true, Host));
    const TTerrainDEM2& d = Terrain().DEM2;
    ASSERT_EQ(d.XCount, 3);
    EXPECT_FALSE(d.Valid(2, 0));
    EXPECT_TRUE(d.Valid(1, 0));
    EXPECT_TRUE(d.Valid(2, 1));
    Answer = mrYes;
    ASSERT_TRUE(ImportDEM(*Project, file.string(), false, Host));
    EXPECT_EQ(Terrain().PointList.size(), 5u);
    for (const TTerrainPoint& p : Terrain().PointList)
        EXPECT_TRUE(std::isfinite(p.Z()));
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
    EXPECT_DOUBLE_EQ(last.X(), 400000 + 55);
    EXPECT_DOUBLE_EQ(last.Y(), 4200000 - 35);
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
    // cs2cs takes latitude first for EPSG:4326 and prints easting, northing:
    // the centres of the first and the last pixel are the first and the
    // last node.
    std::istringstream out(
        RunCommand("printf '38.1995 23.5005\\n38.1965 23.5055\\n' | cs2cs -f %.6f EPSG:4326 EPSG:2100"));
    double e1, n1, z1, e2, n2, z2;
    ASSERT_TRUE(out >> e1 >> n1 >> z1 >> e2 >> n2 >> z2);
    const TTerrainDEM2& d = Terrain().DEM2;
    EXPECT_NEAR(d.XPosition, e1, 0.001);
    EXPECT_NEAR(d.YPosition, n1, 0.001);
    EXPECT_NEAR(d.XPosition + 5 * d.XDistance, e2, 0.001);
    EXPECT_NEAR(d.YPosition + 3 * d.YDistance, n2, 0.001);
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

// A raster another program wrote, of a plane sampled at its pixels'
// centres, under either meaning of its values (AREA_OR_POINT Area, GDAL's
// default, or Point): read as a terrain raster, it gives the plane's
// height everywhere between its nodes, and as points, the plane's height
// at each point.
TEST_F(DemExchange, AnotherProgramsRasterIsReadAtItsPixelCentresAsAreaOrPoint)
{
    const auto plane = [](double x, double y) { return 120 + 0.05 * (x - 400000) - 0.08 * (y - 4200000); };
    for (const char* meaning : {"Area", "Point"}) {
        SCOPED_TRACE(meaning);
        const TGdalApi& api = platform::Gdal();
        const auto file = Folder.Path / (std::string(meaning) + ".tif");
        const int columns = 8, rows = 5;
        double gt[6] = {400000, 10, 0, 4200000, 0, -10};
        void* ds = api.GDALCreate(api.GDALGetDriverByName("GTiff"), file.string().c_str(), columns, rows, 1,
                                  platform::GdalFloat32, nullptr);
        ASSERT_NE(ds, nullptr);
        void* srs = api.OSRNewSpatialReference(nullptr);
        char* wkt = nullptr;
        ASSERT_EQ(api.OSRSetFromUserInput(srs, "EPSG:2100"), 0);
        ASSERT_EQ(api.OSRExportToWkt(srs, &wkt), 0);
        api.GDALSetProjection(ds, wkt);
        api.VSIFree(wkt);
        api.OSRRelease(srs);
        ASSERT_EQ(api.GDALSetMetadataItem(ds, "AREA_OR_POINT", meaning, nullptr), 0);
        api.GDALSetGeoTransform(ds, gt);
        std::vector<float> h(static_cast<size_t>(columns * rows));
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                h[static_cast<size_t>(j * columns + i)] =
                    static_cast<float>(plane(gt[0] + (i + 0.5) * gt[1], gt[3] + (j + 0.5) * gt[5]));
        ASSERT_EQ(api.GDALRasterIO(api.GDALGetRasterBand(ds, 1), platform::GdalWrite, 0, 0, columns, rows, h.data(),
                                   columns, rows, platform::GdalFloat32, 0, 0),
                  0);
        api.GDALClose(ds);
        EXPECT_NE(RunCommand("gdalinfo '" + file.string() + "'").find(std::string("AREA_OR_POINT=") + meaning),
                  std::string::npos);

        ASSERT_TRUE(ImportDEM(*Project, file.string(), true, Host));
        const TTerrainDEM2& d = Terrain().DEM2;
        for (const auto& [x, y] : {std::pair{400005.0, 4199995.0}, std::pair{400012.5, 4199981.25},
                                   std::pair{400071.0, 4199957.0}, std::pair{400040.0, 4199970.0}}) {
            double z = 0;
            ASSERT_TRUE(d.GetZFromXY(x, y, z)) << x << " " << y;
            EXPECT_NEAR(z, plane(x, y), 1e-3) << x << " " << y;
        }
        Terrain().DeleteAllPoints();
        Terrain().EmptyDEM();
        Terrain().TerrainMode = 0;
        ASSERT_TRUE(ImportDEM(*Project, file.string(), false, Host));
        ASSERT_EQ(Terrain().PointList.size(), size_t(columns * rows));
        for (const TTerrainPoint& p : Terrain().PointList)
            EXPECT_NEAR(p.Z(), plane(p.X(), p.Y()), 1e-3) << p.X() << " " << p.Y();
        Terrain().DeleteAllPoints();
    }
}

// The sample's terrain as a 5 m raster, exported and sampled by GDAL at
// 1,000 random places with the pixel-centre reading every GDAL user makes
// (bilinear between the four nearest pixel centres): the heights lie on
// the triangulated terrain as closely as the raster itself interpolates
// it, and not half a cell away.
TEST_F(DemExchange, TheExportedSampleRasterSampledByGdalLiesOnTheTriangulatedTerrain)
{
    const std::string python = RunCommand("for p in /usr/bin/python3 python3; do if $p -c 'from osgeo import gdal' "
                                          "2>/dev/null; then echo $p; break; fi; done");
    ASSERT_FALSE(python.empty()) << "python3 with GDAL (python3-gdal) is missing";
    const std::filesystem::path sample =
        std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
        "samples" / "Sample.qzw";
    TTerrainSet tin, grid;
    for (TTerrainSet* set : {&tin, &grid}) {
        auto arc = TKesFile::CreateRead(sample);
        set->Load(*arc);
        ASSERT_NE(set->CurrentTerrain, nullptr);
    }
    TTerrain& t = *tin.CurrentTerrain;
    TTerrain& r = *grid.CurrentTerrain;
    ASSERT_GT(t.TriangleCount(), 1000);
    const double cell = 5;
    ASSERT_TRUE(ConvertTerrainToRaster(r, cell, nullptr));
    r.DEM2.CalcExtents();
    const TTerrainDEM2& d = r.DEM2;
    const auto file = Folder.Path / "sample.tif";
    std::string error;
    ASSERT_TRUE(ExportDEM(file.string(), d, error)) << error;
    EXPECT_NE(RunCommand("gdalinfo '" + file.string() + "'").find("AREA_OR_POINT=Point"), std::string::npos);

    // Places among the nodes, a fixed sequence.
    std::vector<std::pair<double, double>> places;
    uint64_t seed = 20240611;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(seed >> 11) / double(1ULL << 53);
    };
    const double w = (d.XCount - 1) * d.XDistance, h = (d.YCount - 1) * d.YDistance;
    while (places.size() < 1000) {
        const double x = d.XPosition + next() * w, y = d.YPosition + next() * h;
        double z = 0, zr = 0;
        if (t.GetZFromXY(x, y, z) && d.GetZFromXY(x, y, zr))
            places.emplace_back(x, y);
    }
    {
        std::ofstream f(Folder.Path / "places.txt");
        f.precision(17);
        for (const auto& [x, y] : places)
            f << x << " " << y << "\n";
    }
    const std::string script = Folder.Path.string() + "/sample.py";
    {
        std::ofstream f(script);
        f << "import sys, math\n"
             "from osgeo import gdal\n"
             "ds = gdal.Open(sys.argv[1])\n"
             "gt = ds.GetGeoTransform()\n"
             "b = ds.GetRasterBand(1)\n"
             "a = b.ReadAsArray()\n"
             "nd = b.GetNoDataValue()\n"
             "for line in open(sys.argv[2]):\n"
             "    x, y = map(float, line.split())\n"
             "    px = (x - gt[0]) / gt[1] - 0.5\n"
             "    py = (y - gt[3]) / gt[5] - 0.5\n"
             "    i, j = int(math.floor(px)), int(math.floor(py))\n"
             "    u, v = px - i, py - j\n"
             "    i1, j1 = min(i + 1, ds.RasterXSize - 1), min(j + 1, ds.RasterYSize - 1)\n"
             "    q = [a[j][i], a[j][i1], a[j1][i], a[j1][i1]]\n"
             "    if i < 0 or j < 0 or any(c == nd for c in q):\n"
             "        print('none')\n"
             "        continue\n"
             "    z = (q[0] * (1 - u) + q[1] * u) * (1 - v) + (q[2] * (1 - u) + q[3] * u) * v\n"
             "    print('%.6f' % z)\n";
    }
    std::istringstream out(RunCommand(python.substr(0, python.find('\n')) + " '" + script + "' '" + file.string() +
                                      "' '" + (Folder.Path / "places.txt").string() + "'"));
    std::vector<double> gdalErrors, ownErrors;
    std::string value;
    for (const auto& [x, y] : places) {
        ASSERT_TRUE(out >> value) << "GDAL gave fewer values than places";
        if (value == "none")
            continue;
        double z = 0, zr = 0;
        t.GetZFromXY(x, y, z);
        d.GetZFromXY(x, y, zr);
        gdalErrors.push_back(std::fabs(std::stod(value) - z));
        ownErrors.push_back(std::fabs(zr - z));
    }
    ASSERT_GT(gdalErrors.size(), 900u);
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double worst = *std::max_element(gdalErrors.begin(), gdalErrors.end());
    const double bound = *std::max_element(ownErrors.begin(), ownErrors.end());
    RecordProperty("gdal_median_mm", std::to_string(std::lround(1000 * median(gdalErrors))));
    RecordProperty("gdal_worst_mm", std::to_string(std::lround(1000 * worst)));
    RecordProperty("raster_median_mm", std::to_string(std::lround(1000 * median(ownErrors))));
    RecordProperty("raster_worst_mm", std::to_string(std::lround(1000 * bound)));
    EXPECT_LE(worst, bound + 1e-3) << "median " << median(gdalErrors) << " against the raster's own "
                                   << median(ownErrors);
    EXPECT_LE(median(gdalErrors), median(ownErrors) + 1e-3);
}

}  // namespace

// A raster that says it is in WGS 84 while its numbers are the project's
// metres: no node converts, and every node came in as a point of NaN
// coordinates (or a raster of NaN corners) that replaced the terrain. Now
// nothing of it is placed, the terrain stays as it was, and the message
// says why, whether the file comes in as points or as a raster.
TEST_F(DemExchange, ARasterWhoseCornersDoNotConvertLeavesTheTerrainAsItWas)
{
    const auto file = Folder.Path / "named_wrong.tif";
    TRasterSpec spec;
    spec.System = "EPSG:4326";
    spec.Gt[0] = 478000, spec.Gt[3] = 4206000;
    WriteRaster(file, spec);
    for (const bool asRaster : {false, true}) {
        SCOPED_TRACE(asRaster ? "raster" : "points");
        Messages.clear();
        Terrain().PointList.clear();
        TTerrainPoint& old = Terrain().NewPoint();
        old.FX = 478100, old.FY = 4206100, old.FZ = 120;
        EXPECT_FALSE(ImportDEM(*Project, file.string(), asRaster, Host));
        ASSERT_EQ(Terrain().PointList.size(), 1u);
        EXPECT_DOUBLE_EQ(Terrain().PointList.front().X(), 478100);
        EXPECT_EQ(Terrain().TerrainMode, 0);
        EXPECT_TRUE(Said("Οι γωνίες του DEM δεν μετατρέπονται από το σύστημα του αρχείου στο σύστημα του έργου "
                         "(epsg:2100): δεν εισήχθη."))
            << ::testing::PrintToString(Messages);
        EXPECT_FALSE(Said("Έγινε εισαγωγή εδάφους."));
    }
}

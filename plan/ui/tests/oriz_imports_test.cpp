// The plan window's imports of rasters, hatch libraries and road diagrams,
// its GeoTIFF export read back through GDAL, the labels made from the
// attributes of drawing items and the coordinate label.
#include "road/road_pi.h"
#include "road/road.h"
#include "road/horiz.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/shell_output.h"
#include "core/tests/test_folders.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "plan/grx_oriz.h"
#include "platform/gdal_library.h"
#include "sections/ui/import_diagram_form.h"
#include "terrain/gdal/dem_exchange.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_slope_zones.h"
#include "document/color_scale.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "terrain/ui/save_image_form.h"
#include "ui/docking/dock_common.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_imports.h"
#include "plan/ui/oriz_form_labels.h"
#include "plan/ui/oriz_form_save_image.h"

#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// The build has to define VIALTRO_TEST_DATA as a string literal. The hatch library and the
// diagrams file are read from this folder, and the DXF template is found by climbing up from it.
const fs::path Data = fs::path(VIALTRO_TEST_DATA);

// A GeoTIFF of the bands given, 4 by 3 cells of 10 m from (1000, 2030)
// down, written through the program's GDAL.
void WriteGeoTiff(const fs::path& File, int Bands)
{
    const platform::TGdalApi& gdal = platform::Gdal();
    void* driver = gdal.GDALGetDriverByName("GTiff");
    ASSERT_NE(driver, nullptr);
    // Several bands are written as bytes and a single one as 32-bit floats, which gives the tests
    // a picture and a height grid from one function.
    const int type = Bands > 1 ? 1 : platform::GdalFloat32;
    void* ds = gdal.GDALCreate(driver, File.string().c_str(), 4, 3, Bands, type, nullptr);
    ASSERT_NE(ds, nullptr);
    // In GDAL's order: left edge, pixel width, rotation, top edge, rotation, pixel height. The
    // height is negative because rows run southwards. The edges are pixel corners, so the first
    // pixel's centre is at (1005, 2025).
    double transform[6] = {1000, 10, 0, 2030, 0, -10};
    gdal.GDALSetGeoTransform(ds, transform);
    for (int b = 1; b <= Bands; ++b) {
        void* band = gdal.GDALGetRasterBand(ds, b);
        if (Bands > 1) {
            // Each band is one flat value, 60 times its number: three bands hold 60, 120 and 180.
            // Band 4, with 240, is the last whose value fits a byte.
            std::vector<unsigned char> cells(12, static_cast<unsigned char>(60 * b));
            gdal.GDALRasterIO(band, platform::GdalWrite, 0, 0, 4, 3, cells.data(), 4, 3, 1, 0, 0);
        } else {
            std::vector<float> cells{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
            gdal.GDALRasterIO(band, platform::GdalWrite, 0, 0, 4, 3, cells.data(), 4, 3, platform::GdalFloat32, 0, 0);
        }
    }
    // Closing writes out what GDAL still holds in memory, so the file must not be read before
    // this.
    gdal.GDALClose(ds);
}

// Runs the window's imports without a user. Chosen answers the file questions, Answers the message
// boxes, and ExecDialog accepts the dialogs without showing them. Boxes, Saves and Dialogs record
// what was asked. A test sets the answers, calls the import and then compares the project and
// these records.
class OrizImports : public vialtro::testing::TOrizSampleTest {
protected:
    static void SetUpTestSuite()
    {
        TOrizSampleTest::SetUpTestSuite();
        // A local static is initialised once per process, so GDAL is started a single time
        // although this function runs again for the suites derived from this one. Its result is
        // not used here, as SetUp asks GdalLoaded.
        static const bool gdal = platform::StartProgramGdal([](const std::string&) {});
        (void)gdal;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test gets as far as
        // calling GDAL when it is not loaded.
        ASSERT_TRUE(platform::GdalLoaded());
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            // Queued answers are used up in order, and once the queue is empty every box is
            // answered Yes. A test that needs No has to queue it before the import.
            if (Answers.empty())
                return int(mrYes);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
        Form->ChooseFile = [this](bool Save, const std::string&, const std::string&) {
            // True stands for a question where to save, false for one what to open.
            Saves.push_back(Save);
            return Chosen;
        };
        Form->ExecDialog = [this](QDialog& d) {
            ++Dialogs;
            if (auto* diagrams = dynamic_cast<TD_ImportDiagramForm*>(&d)) {
                // New diagrams keep the names proposed.
                diagrams->AskName = [](std::string&, const std::string&, const std::string&) { return true; };
                // The form's own OK handler has to run, since it does the form's work and sets the
                // result returned below. Other dialogs are just reported as accepted, with
                // whatever values they propose.
                diagrams->OkClick();
                return diagrams->result();
            }
            return int(QDialog::Accepted);
        };
        OldResources = CommonResourcesFolder;
        // Counted after the base's SetUp, so patterns loaded there belong to the list the test has
        // to leave behind.
        PatternsBefore = SystemPolygonPatterns().size();
    }
    void TearDown() override
    {
        // The hatch imports leave the program's pattern list as they found
        // it: the plan draws with it.
        if (PatternsBefore == 0)
            FreePolygonPatterns();
        // Only a list that was empty at the start is cleared above. One that already held patterns
        // must come out of the test with the same number by itself.
        EXPECT_EQ(SystemPolygonPatterns().size(), PatternsBefore);
        CommonResourcesFolder = OldResources;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    // Looks the terrain up at each call, so a test that calls it again after an import sees the
    // terrain that is current then.
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    // The diagrams of the first road, selected as the import wants it.
    TDiagrammata& SelectedRoadsDiagrams()
    {
        TRoad& road = *Horiz().RoadList.at(0);
        TRoadSet* set = road.GetRoadSet();
        EXPECT_NE(set, nullptr);
        // A road set without diagrams gets an empty container, so there is one to return and the
        // tests can count from it.
        if (!set->Diagrammata)
            set->Diagrammata = std::make_unique<TDiagrammata>();
        // The road ends up as the only selected item and also as the current one; what was
        // selected before is dropped first.
        Form->Grx()->ClearSelected();
        road.SelectItem();
        Form->Grx()->SetCurrentItem(&road);
        return dynamic_cast<TDiagrammata&>(*set->Diagrammata);
    }
    THoriz& Horiz() { return dynamic_cast<THoriz&>(*Project->Horiz); }
    int DrawingItems()
    {
        int n = 0;
        TDrawing& d = *Form->GetDrawing();
        for (int i = 0; i < d.Count(); ++i)
            n += static_cast<int>(d.Layer(i)->List.size());
        return n;
    }
    // Counts over all layers. The cast's result adds 0 or 1, and items of classes derived from T
    // count as well.
    template <class T>
    int ItemsOf()
    {
        int n = 0;
        TDrawing& d = *Form->GetDrawing();
        for (int i = 0; i < d.Count(); ++i)
            for (const auto& item : d.Layer(i)->List)
                n += dynamic_cast<const T*>(item.get()) != nullptr;
        return n;
    }
    TMessageBoxHandler Old = nullptr;
    std::vector<std::string> Boxes;
    std::deque<int> Answers;
    std::vector<bool> Saves;
    int Dialogs = 0;
    std::string Chosen;
    fs::path OldResources;
    size_t PatternsBefore = 0;
    vialtro::testing::TempFolder Folder;
};

// ---- rasters through GDAL ------------------------------------------------------------------------

TEST(GdalRasterKinds, TerrainExtensionsInAnyCaseAndOneBandTifsAreTerrainTheRestImages)
{
    struct TCase {
        const char* Name;
        int Bands;
        TGdalRasterKind Kind;
    };
    // Bands is what the callback will answer, not something read from a file: none of these names
    // has to exist.
    const TCase cases[] = {
        {"a.img", 0, TGdalRasterKind::Terrain}, {"a.IMG", 0, TGdalRasterKind::Terrain},
        {"a.dem", 0, TGdalRasterKind::Terrain}, {"a.Dem", 0, TGdalRasterKind::Terrain},
        {"a.ecw", 3, TGdalRasterKind::Image},   {"a.ECW", 1, TGdalRasterKind::Image},
        {"a.png", 1, TGdalRasterKind::Image},   {"a.jp2", 1, TGdalRasterKind::Image},
        {"noext", 1, TGdalRasterKind::Image},   {"a.tif", 1, TGdalRasterKind::Terrain},
        {"a.tif", 0, TGdalRasterKind::Terrain}, {"a.tif", 3, TGdalRasterKind::Image},
        // An upper-case extension is given the band test too.
        {"a.TIF", 3, TGdalRasterKind::Image},   {"a.Tif", 4, TGdalRasterKind::Image},
        {"a.TIF", 1, TGdalRasterKind::Terrain},
    };
    for (const TCase& c : cases) {
        int asked = 0;
        const TGdalRasterKind kind = GdalRasterKind(c.Name, [&](const std::string&) {
            ++asked;
            return c.Bands;
        });
        EXPECT_EQ(kind, c.Kind) << c.Name << " with " << c.Bands << " bands";
        const std::string ext = fs::path(c.Name).extension().string();
        // The bands may be asked for once with a tif name, in each of its three spellings here,
        // and not at all otherwise. With other names the extension decides alone, so a.png with
        // one band is still an image.
        EXPECT_EQ(asked, ext == ".tif" || ext == ".TIF" || ext == ".Tif" ? 1 : 0) << c.Name;
    }
}

TEST_F(OrizImports, AOneBandGeoTiffBecomesTheTerrainAndAThreeBandOneInUpperCaseAnImage)
{
    const fs::path heights = Folder.Path / "heights.tif";
    WriteGeoTiff(heights, 1);
    Form->ImportWithGDAL(heights.string());
    EXPECT_NE(Form->MessagesText().find("Το αρχείο αναγνωρίστηκε σαν έδαφος."), std::string::npos);
    TTerrain& t = Terrain();
    // Mode 1 is the raster terrain; the sample's triangulated terrain has mode 0.
    EXPECT_EQ(t.TerrainMode, 1);
    EXPECT_EQ(t.DEM2.XCount, 4);
    EXPECT_EQ(t.DEM2.YCount, 3);
    // The grid's first node is the centre of the file's upper left pixel.
    EXPECT_DOUBLE_EQ(t.DEM2.XPosition, 1005);
    EXPECT_DOUBLE_EQ(t.DEM2.YPosition, 2025);

    // Counted first, so images the sample may already hold do not disturb the comparison.
    const int images = ItemsOf<TDrawingImage>();
    const fs::path photo = Folder.Path / "photo.TIF";
    WriteGeoTiff(photo, 3);
    Form->ImportWithGDAL(photo.string());
    EXPECT_NE(Form->MessagesText().find("Το αρχείο αναγνωρίστηκε σαν εικόνα."), std::string::npos);
    EXPECT_EQ(ItemsOf<TDrawingImage>(), images + 1);
    // The terrain stays the grid it was.
    EXPECT_EQ(Terrain().DEM2.XCount, 4);
}

TEST_F(OrizImports, AMissingEmptyTruncatedOrHostileRasterLeavesTheProjectAsItWasAndSaysWhy)
{
    const fs::path good = Folder.Path / "good.tif";
    WriteGeoTiff(good, 1);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary, closed at the end of its statement, so the file is complete on
    // disk before its path is returned.
    const auto write = [&](const std::string& Name, const std::string& Bytes) {
        const fs::path f = Folder.Path / Name;
        std::ofstream(f, std::ios::binary) << Bytes;
        return f.string();
    };
    // A TIFF header that claims a huge image over no data.
    std::string hostile("II*\0\x08\0\0\0", 8);
    // Every piece is given its length because the bytes contain zeros, and a string made from a
    // bare literal would end at the first one.
    hostile += std::string("\x03\0", 2) + std::string("\x00\x01\x04\0\x01\0\0\0\xff\xff\xff\x7f", 12) +
               std::string("\x01\x01\x04\0\x01\0\0\0\xff\xff\xff\x7f", 12) +
               std::string("\x11\x01\x04\0\x01\0\0\0\x00\x00\x00\x00", 12) + std::string(4, '\0');
    // The extensions vary because they choose the way in: img is taken as terrain, png, ecw and
    // jp2 as images, and for tif the bands have to be asked for, which already means opening the
    // bad file.
    const std::vector<std::string> files = {
        (Folder.Path / "missing.tif").string(), write("empty.tif", ""), write("cut.tif", bytes.substr(0, 200)),
        write("hostile.tif", hostile), write("text.img", "ncols x\nnrows\n"),
        (Folder.Path / "missing.png").string(), write("empty.png", ""), write("cut.ecw", bytes.substr(0, 200)),
        write("hostile.jp2", hostile)};
    TTerrain& t = Terrain();
    const size_t points = t.PointList.size(), triangles = t.TriangleList.size();
    const int items = DrawingItems();
    for (const std::string& f : files) {
        Boxes.clear();
        Form->ImportWithGDAL(f);
        // Exactly one box: a failed import must neither stay silent nor report the same failure
        // twice on its way out.
        EXPECT_EQ(Boxes.size(), 1u) << f << ": " << (Boxes.empty() ? "" : Boxes.back());
        EXPECT_EQ(Terrain().TerrainMode, 0) << f;
        EXPECT_EQ(Terrain().PointList.size(), points) << f;
        EXPECT_EQ(Terrain().TriangleList.size(), triangles) << f;
        EXPECT_EQ(DrawingItems(), items) << f;
    }
}

// A raster terrain has no triangles: its area and its area per slope zone
// were 0.00 m², and the Terrain menu kept the network's commands after the
// import. A 50 x 40 raster of 10 m cells rising 10 % eastwards has 49 x 39
// cells of 100 m² each (191,100 m² in plan), each sloping sqrt(1.01) times
// its plan area, all in the zone that holds 10 %.
TEST_F(OrizImports, TheAreaAndTheAreaPerZoneOfARasterAreTheSumsOfItsCells)
{
    const fs::path grid = Folder.Path / "slope.asc";
    {
        std::ofstream out(grid);
        out << "ncols 50\nnrows 40\nxllcorner 478000\nyllcorner 4205000\ncellsize 10\nNODATA_value -9999\n";
        // The height depends on the column only, 100, 101, 102 and so on, so each 10 m step east
        // rises 1 m. That is the 10 % slope, and the factor sqrt(1 + 0.1 * 0.1) used for the
        // surface below.
        for (int row = 0; row < 40; ++row) {
            for (int col = 0; col < 50; ++col)
                out << (col ? " " : "") << 100 + col;
            out << "\n";
        }
    }
    ASSERT_TRUE(Form->ImportDemFile(grid.string(), true));
    TTerrain& t = Terrain();
    ASSERT_EQ(t.TerrainMode, 1);
    EXPECT_TRUE(Form->Command("mi_CalculateArea")->isVisible());
    EXPECT_TRUE(Form->Command("mi_CalculateTerrainSlopeArea")->isVisible());
    EXPECT_FALSE(Form->Command("mi_CalculateTriangulation")->isVisible());
    Form->Command("mi_CalculateArea")->trigger();
    const std::string text = Form->MessagesText();
    const double plan = 49.0 * 39.0 * 100.0, surface = plan * std::sqrt(1.01);
    // The blanks around the number make it match as a whole and not as part of a longer one.
    EXPECT_NE(text.find(TranslateText("Συνολικό εμβαδό") + " " + FixedText(plan, 2) + " "), std::string::npos) << text;
    EXPECT_NE(text.find(TranslateText("Συνολική επιφάνεια") + " " + FixedText(surface, 2) + " "), std::string::npos)
        << text;
    // A zone reaches from its own value to the next one. The 10 % of this raster lies between 5
    // and 20, so everything must land at index 1.
    TColorScale zones;
    for (double v : {0.0, 5.0, 20.0})
        zones.Add(v, {});
    std::vector<double> areas;
    t.CalculateSlopeAreas(zones, areas);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[0], 0, 1e-6);
    // The zones add up plan areas: 191,100 m² is expected here, not the slightly larger sloping
    // surface.
    EXPECT_NEAR(areas[1], plan, 1e-6);
    EXPECT_NEAR(areas[2], 0, 1e-6);
    // Inside an outline over the western 20 columns of nodes' cells, wider
    // than the raster north and south: 20 columns of 39 cells.
    const TTerrainDEM2& dem = t.DEM2;
    // Positions are those of nodes, so 20 steps of 10 m from the first node enclose exactly 20
    // columns of cells.
    const double x0 = dem.XPosition, x1 = x0 + 20 * dem.XDistance;
    // The smaller of the two ends is the south side whichever way the rows run. The 39 steps of 10
    // m make 390 m; starting 50 m below and reaching 490 m up leaves 50 m over in the north as
    // well.
    const double y0 = std::min(dem.YPosition, dem.YPosition + 39 * dem.YDistance) - 50, y1 = y0 + 490;
    const TVolumeOutline west = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    CalculateZoneSlopeAreas(t, west, zones, areas);
    ASSERT_EQ(areas.size(), 3u);
    // 20 by 39 cells of 100 m² make 78,000 m². The vector still held the 191,100 of the call
    // before, so this also shows that the results are replaced and not added to.
    EXPECT_NEAR(areas[1], 20 * 39 * 100.0, 1e-6);
    EXPECT_NEAR(areas[0] + areas[2], 0, 1e-6);
}

TEST_F(OrizImports, TheDemExportWritesAGeoTiffThatGdalReadsBackWithTheGridsSizeOriginAndHeights)
{
    const fs::path grid = Folder.Path / "grid.asc";
    // Six cells, the last of them without data, so the heights and the no-data value can both be
    // followed into the file.
    std::ofstream(grid) << "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                           "1.5 2 3\n4 5.25 -9999\n";
    ASSERT_TRUE(Form->ImportDemFile(grid.string(), true));
    const TTerrainDEM2& dem = Terrain().DEM2;
    Chosen = (Folder.Path / "out.tif").string();
    // The folder hook is replaced by one that does nothing, so the export shows no folder while
    // the test runs.
    Form->ShowFolder = [](const std::string&) {};
    Boxes.clear();
    Form->mi_ExportDEMToFileClick();
    EXPECT_TRUE(Boxes.empty());
    const platform::TGdalApi& gdal = platform::Gdal();
    void* ds = gdal.GDALOpen(Chosen.c_str(), platform::GdalRead);
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(gdal.GDALGetRasterXSize(ds), dem.XCount);
    EXPECT_EQ(gdal.GDALGetRasterYSize(ds), dem.YCount);
    EXPECT_EQ(gdal.GDALGetRasterCount(ds), 1);
    double transform[6] = {};
    ASSERT_EQ(gdal.GDALGetGeoTransform(ds, transform), 0);
    EXPECT_DOUBLE_EQ(transform[0], 1000);
    // The file's origin is the outer corner of its upper left pixel: x is xllcorner, and y is
    // yllcorner 2000 plus two rows of 5 m, hence 2010.
    EXPECT_DOUBLE_EQ(transform[3], 2010);
    EXPECT_DOUBLE_EQ(transform[1], 5);
    EXPECT_DOUBLE_EQ(transform[5], -5);
    void* band = gdal.GDALGetRasterBand(ds, 1);
    EXPECT_EQ(gdal.GDALGetRasterDataType(band), platform::GdalFloat32);
    std::vector<float> heights(6);
    ASSERT_EQ(gdal.GDALRasterIO(band, platform::GdalRead, 0, 0, 3, 2, heights.data(), 3, 2, platform::GdalFloat32, 0, 0),
              0);
    int hasNoData = 0;
    const double noData = gdal.GDALGetRasterNoDataValue(band, &hasNoData);
    // The band belongs to the dataset, so heights and no-data value are fetched before this and
    // only the copies are used afterwards.
    gdal.GDALClose(ds);
    EXPECT_EQ(heights, dem.Heights);
    // Five cells are compared with the numbers typed into the grid. The sixth had no data, so it
    // is compared with the no-data value the file itself declares.
    EXPECT_EQ((std::vector<float>{heights[0], heights[1], heights[2], heights[3], heights[4]}),
              (std::vector<float>{1.5f, 2, 3, 4, 5.25f}));
    EXPECT_TRUE(hasNoData);
    EXPECT_EQ(static_cast<float>(noData), heights[5]);
}

// On the sample's triangulated terrain the export asked nothing and wrote
// nothing: now it asks the step as "Μετατροπή σε DEM" does and writes the
// raster that conversion makes, the terrain left a network. Read by GDAL's
// Python bindings: a node every 10 m over the whole extent (the east
// column and the south row included), the pixel centres on the nodes, and
// each node the terrain's height there or no data outside the network.
TEST_F(OrizImports, TheDemExportOfATriangulatedTerrainWritesItsRasterOverTheWholeExtent)
{
    // The raster is read in a separate Python process, so the check does not depend on the GDAL
    // calls of the program that wrote it.
    const std::string python = vialtro::testing::PythonWith("osgeo.gdal");
    ASSERT_FALSE(python.empty()) << "python3 with GDAL (python3-gdal) is missing";
    TTerrain& t = Terrain();
    ASSERT_EQ(t.TerrainMode, 0);
    // The extents are brought up to date first, because the expected size, origin and node
    // positions below are all worked out from them.
    t.CalculateExtents();
    const int32_t points = t.PointCount(), triangles = t.TriangleCount();
    Chosen = (Folder.Path / "tin.tif").string();
    Form->ShowFolder = [](const std::string&) {};
    Dialogs = 0;
    Form->findChild<QAction*>("mi_ExportDEMToFile")->trigger();
    // The test accepts the dialog unchanged, so the 10 m spacing used in all the checks below is
    // the step the dialog proposes.
    EXPECT_EQ(Dialogs, 1) << "the step asked";
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    EXPECT_EQ(Saves, (std::vector<bool>{true}));
    EXPECT_EQ(t.TerrainMode, 0);
    EXPECT_EQ(t.PointCount(), points);
    EXPECT_EQ(t.TriangleCount(), triangles);
    ASSERT_TRUE(fs::exists(Chosen));

    int status = 0;
    // The script prints the size, the six transform numbers, the no-data value and then the rows
    // from north to south. Everything is separated by blanks or line ends, so the stream can read
    // it in that order.
    const std::string read = vialtro::testing::Shell(
        python + " -c 'import sys\nfrom osgeo import gdal\nd = gdal.Open(sys.argv[1])\nb = d.GetRasterBand(1)\n"
                 "print(d.RasterXSize, d.RasterYSize, *d.GetGeoTransform(), b.GetNoDataValue())\n"
                 "for row in b.ReadAsArray():\n    print(*row)' '" + Chosen + "'",
        status);
    ASSERT_EQ(status, 0) << read;
    std::istringstream in(read);
    int nx = 0, ny = 0;
    double gt[6] = {}, noData = 0;
    in >> nx >> ny >> gt[0] >> gt[1] >> gt[2] >> gt[3] >> gt[4] >> gt[5] >> noData;
    const double w = t.MaximumX - t.MinimumX, h = t.MaximumY - t.MinimumY;
    // A width of 200 m has 20 steps and therefore 21 nodes. The small addition keeps a width that
    // is an exact multiple of 10 from losing a node when the division comes out a hair too low.
    EXPECT_EQ(nx, int(std::floor(w / 10 + 1e-9)) + 1);
    EXPECT_EQ(ny, int(std::floor(h / 10 + 1e-9)) + 1);
    // The first node sits on the corner of the extent, and the pixel around it begins half a step,
    // 5 m, further west and north.
    EXPECT_DOUBLE_EQ(gt[0], t.MinimumX - 5);
    EXPECT_DOUBLE_EQ(gt[3], t.MaximumY + 5);
    EXPECT_EQ(gt[1], 10);
    EXPECT_EQ(gt[5], -10);
    int32_t withData = 0, wrong = 0, eastOrSouth = 0;
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j) {
            double cell = 0, z = 0;
            ASSERT_TRUE(in >> cell) << i << " " << j;
            const bool has = t.GetZFromXY(t.MinimumX + 10.0 * j, t.MaximumY - 10.0 * i, z);
            // A cell is wrong if just one side has data, or if both have and differ by more than
            // 0.001. The tolerance is there because the raster holds floats while the terrain
            // answers in doubles.
            if (has != (cell != noData) || (has && std::fabs(cell - z) > 1e-3))
                ++wrong;
            withData += has;
            eastOrSouth += has && (i == ny - 1 || j == nx - 1);
        }
    EXPECT_EQ(wrong, 0);
    // If raster and terrain both had no data everywhere, they would agree at every node and the
    // check above would pass. So more than half of the nodes must carry a height.
    EXPECT_GT(withData, nx * ny / 2);
    // The sample's outline reaches its east and south sides.
    EXPECT_GT(eastOrSouth, 0);
}

// ---- hatch pattern libraries ----------------------------------------------------------------------

// The program's patterns of one library.
size_t PatternsOf(const std::string& Namespace)
{
    const auto& all = SystemPolygonPatterns();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const TPolygonPattern* p) { return p->Namespace == Namespace; }));
}

TEST_F(OrizImports, AHatchLibraryIsCopiedIntoTheResourcesAndReplacesOneOfItsNameOnlyWhenTheUserSaysYes)
{
    const fs::path resources = Folder.Path / "resources";
    fs::create_directories(resources);
    // The import copies libraries into this folder, so it is pointed at a temporary one; TearDown
    // puts the old path back.
    CommonResourcesFolder = resources;
    // The folder remembered for the next import outlives a single test, so it is emptied for a
    // known start.
    HatchPatternFolder().clear();
    const fs::path source = Folder.Path / "source";
    fs::create_directories(source);
    // The library is chosen from a folder of its own, so the folder remembered afterwards can be
    // told from the data folder and from the one used for the second library.
    fs::copy_file(Data / "import_hatches.pat", source / "import_hatches.pat");
    const size_t before = PatternsOf("import_hatches");

    Chosen = (source / "import_hatches.pat").string();
    ImportHatchPatterns(*Form);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(fs::exists(resources / "import_hatches.pat"));
    // The library holds two patterns, and they join the list at its end, as the next check shows.
    EXPECT_EQ(PatternsOf("import_hatches"), before + 2);
    EXPECT_EQ(SystemPolygonPatterns().back()->Namespace, "import_hatches");
    // The next import starts where this one was chosen.
    EXPECT_EQ(HatchPatternFolder(), source.string() + "/");

    // Another library of the same name: asked, and No keeps the old one.
    const fs::path other = Folder.Path / "other";
    fs::create_directories(other);
    std::ofstream(other / "import_hatches.pat") << "*ONE\n45, 0, 0, 0, 3\n";
    Chosen = (other / "import_hatches.pat").string();
    Answers = {mrNo};
    ImportHatchPatterns(*Form);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("import_hatches.pat"), std::string::npos);
    EXPECT_EQ(vialtro::testing::ReadFile(resources / "import_hatches.pat"),
              vialtro::testing::ReadFile(Data / "import_hatches.pat"));
    EXPECT_EQ(PatternsOf("import_hatches"), before + 2);
    // The refused import does not move the starting folder either, although its file was chosen
    // from another one.
    EXPECT_EQ(HatchPatternFolder(), source.string() + "/");
    Answers = {mrYes};
    ImportHatchPatterns(*Form);
    EXPECT_EQ(vialtro::testing::ReadFile(resources / "import_hatches.pat"),
              vialtro::testing::ReadFile(other / "import_hatches.pat"));
    // On disk the library is replaced, but the loaded list grows: the two patterns of the first
    // import and the single one of the new file make three.
    EXPECT_EQ(PatternsOf("import_hatches"), before + 3);
}

TEST_F(OrizImports, AHatchFileThatDoesNotReadIsNeitherCopiedNorListed)
{
    const fs::path resources = Folder.Path / "resources";
    fs::create_directories(resources);
    CommonResourcesFolder = resources;
    const size_t before = SystemPolygonPatterns().size();
    // Nothing of these names may be loaded beforehand, or the zero expected after each import
    // would say nothing about the import.
    ASSERT_EQ(PatternsOf("hostile") + PatternsOf("cut"), 0u);
    const auto write = [&](const std::string& Name, const std::string& Bytes) {
        std::ofstream(Folder.Path / Name, std::ios::binary) << Bytes;
        return (Folder.Path / Name).string();
    };
    // One file that does not exist, one that stops in the middle of a pattern line, and one with
    // bytes that are not text and numbers out of range. Both written files start with a valid
    // looking name line, so the failure comes while the pattern itself is read.
    for (const std::string& f : {(Folder.Path / "missing.pat").string(), write("cut.pat", "*CUT\n45, 0, 0,"),
                                 write("hostile.pat", "*X\n45, \xff\xfe, 1e999999, nan\n")}) {
        Boxes.clear();
        Chosen = f;
        ImportHatchPatterns(*Form);
        EXPECT_EQ(Boxes.size(), 1u) << f << ": " << (Boxes.empty() ? "" : Boxes.back());
        EXPECT_FALSE(fs::exists(resources / fs::path(f).filename())) << f;
        EXPECT_EQ(SystemPolygonPatterns().size(), before) << f;
        // A library's patterns carry the file name without its extension as their namespace, so
        // that is what is looked up here.
        EXPECT_EQ(PatternsOf(fs::path(f).stem().string()), 0u) << f;
    }
}

TEST_F(OrizImports, TheHatchImportProposesTheExportFoldersHatchesWithoutTheCadProgram)
{
    HatchPatternFolder().clear();
    // An empty answer names no file, so what is left to check is the folder that was proposed for
    // the question.
    Chosen.clear();
    ImportHatchPatterns(*Form);
    EXPECT_EQ(HatchPatternFolder(), DefaultHatchPatternFolder());
    EXPECT_EQ(DefaultHatchPatternFolder(), (ExportFolder / "AutoCAD" / "Hatches").string() + "/");
}

// ---- road diagrams ----------------------------------------------------------------------------------

TEST_F(OrizImports, ADiagramsFileGoesIntoTheRoadsDiagramsAndABadOneChangesNothing)
{
    TDiagrammata& diagrams = SelectedRoadsDiagrams();
    const int before = diagrams.Count();

    Chosen = (Folder.Path / "missing.adg").string();
    ImportRoadDiagrams(*Form);
    EXPECT_EQ(Boxes.size(), 1u);
    // The file is refused before the names form opens. With the good file further down, the form
    // comes up once.
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(diagrams.Count(), before);

    Boxes.clear();
    Chosen = (Data / "import_diagrams.adg").string();
    ImportRoadDiagrams(*Form);
    EXPECT_EQ(Dialogs, 1);
    ASSERT_EQ(diagrams.Count(), before + 2);
}

// A file whose stations stand less than the diagram key's tolerance apart,
// out of order: the imported diagram holds them strictly by station, the
// file's order kept between equal ones.
TEST_F(OrizImports, ADiagramFileOutOfOrderWithinTheKeysToleranceLandsInStationOrder)
{
    TDiagrammata& diagrams = SelectedRoadsDiagrams();
    const double start = diagrams.StartKilometer();
    const auto station = [start](double x) {
        char text[64];
        // Seven decimals are the fewest that still keep the station at 0.0000001 apart from the
        // one at 0 in the text.
        std::snprintf(text, sizeof text, "%.7f", start + x);
        return std::string(text);
    };
    const fs::path file = Folder.Path / "near_equal.adg";
    // Each line has its own value, so the order of the points can later be read from the values
    // alone.
    std::ofstream(file, std::ios::binary) << station(20) << " 1\r\n"
                                          << station(20.0004) << " 2\r\n"
                                          << station(20.0002) << " 3\r\n"
                                          << station(20.0002) << " 4\r\n"
                                          << station(0.0000001) << " 9\r\n"
                                          << station(0) << " 8\r\n";
    // The diagrams present before are remembered by address, so the new one is found wherever it
    // is inserted and whatever name it was given.
    std::set<const TDiagramma*> old;
    for (int32_t i = 0; i < diagrams.Count(); ++i)
        old.insert(diagrams.GetDiagramma(i));
    Chosen = file.string();
    ImportRoadDiagrams(*Form);
    ASSERT_EQ(diagrams.Count(), static_cast<int32_t>(old.size()) + 1);
    const TDiagramma* added = nullptr;
    for (int32_t i = 0; i < diagrams.Count(); ++i) {
        if (!old.count(diagrams.GetDiagramma(i)))
            added = diagrams.GetDiagramma(i);
    }
    ASSERT_NE(added, nullptr);
    const TDiagramma& d = *added;
    std::vector<double> values;
    for (int32_t i = 0; i < d.Count(); ++i) {
        values.push_back(d.iPoint(i)->Y);
        if (i > 0) {
            EXPECT_LE(d.iPoint(i - 1)->X, d.iPoint(i)->X) << i;
        }
    }
    // By station this is 0 (8), 0.0000001 (9), 20 (1), 20.0002 twice (3, then 4, as in the file)
    // and 20.0004 (2). Treating near stations as equal would have left 1, 2, 3, 4 and 9, 8 in the
    // file's order.
    EXPECT_EQ(values, (std::vector<double>{8, 9, 1, 3, 4, 2}));
}

// ---- labels -------------------------------------------------------------------------------------------

class OrizLabels : public OrizImports {
protected:
    // A closed triangle 10 wide in the default layer. The tests place them 100 apart, so no two of
    // them touch.
    TDrawingLine& Line(double X)
    {
        TDrawingLine* line = Form->GetDrawing()->GetDefaultLayer()->NewLine();
        line->AddPoint(-1, X, 0, 0, false);
        line->AddPoint(-1, X + 10, 0, 0, false);
        line->AddPoint(-1, X + 10, 10, 0, false);
        line->Closed = true;
        return *line;
    }
    // Builds the popup menu with the line as the only selected and current item and returns the
    // tags of its entries. The point handed over lies past the view's maximum on both axes, so the
    // menu has to follow the selection and not an item found at that point.
    std::vector<int> PopupIds(TDrawingLine& L)
    {
        TGrx& g = *Form->Grx();
        g.ClearSelected();
        L.SelectItem();
        g.SetCurrentItem(&L);
        Form->BuildOrizPopupMenu(g.maxX + 1000, g.maxY + 1000);
        std::vector<int> ids;
        // The lambda calls itself for submenus, which takes a named std::function captured by
        // reference. An action that opens a submenu is not listed itself, only what is in it, and
        // separators are left out.
        std::function<void(QMenu&)> walk = [&](QMenu& m) {
            for (QAction* a : m.actions())
                if (a->menu())
                    walk(*a->menu());
                else if (!a->isSeparator())
                    ids.push_back(a->property("vialtroTag").toInt());
        };
        walk(*Form->Generalpopup);
        return ids;
    }
    static bool Has(const std::vector<int>& Ids, int Id) { return std::find(Ids.begin(), Ids.end(), Id) != Ids.end(); }
};

TEST_F(OrizLabels, ALineWithAttributesOffersItsNamedAttributesAndAnEntryLabelsEveryItemThatHasIt)
{
    TDrawingLine& a = Line(0);
    TDrawingLine& b = Line(100);
    TDrawingLine& plain = Line(200);
    for (TAttribute attr : std::vector<TAttribute>{{"NAME", std::string("Plot 7")}, {"", 3.0}, {"AREA", 12.5}})
        Project->AddAttribute(&a, std::move(attr));
    for (TAttribute attr : std::vector<TAttribute>{{"NAME", std::string("Plot 8")}})
        Project->AddAttribute(&b, std::move(attr));
    // 329 is the tag of the attribute labels entry: it has to be there for the line with
    // attributes and missing for the plain one.
    EXPECT_TRUE(Has(PopupIds(a), 329));
    EXPECT_FALSE(Has(PopupIds(plain), 329));
    EXPECT_EQ(AttributeLabelsMenu(*Form, plain), nullptr);

    std::unique_ptr<QMenu> menu = AttributeLabelsMenu(*Form, a);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> names;
    for (QAction* entry : menu->actions())
        names.push_back(entry->text().toStdString());
    // The attribute without a name is left out and the others keep the order in which they were
    // added.
    EXPECT_EQ(names, (std::vector<std::string>{"NAME", "AREA"}));
    const int texts = ItemsOf<TDrawingString>();
    menu->actions()[0]->trigger();
    // The menu was made for the first line alone, yet its NAME entry labels both lines that have
    // that attribute. The plain line has none and gets no label, so there are two new texts and
    // not three.
    EXPECT_EQ(ItemsOf<TDrawingString>(), texts + 2);
    std::vector<std::string> made;
    for (const auto& item : Form->GetDrawing()->GetDefaultLayer()->List)
        if (auto* s = dynamic_cast<const TDrawingString*>(item.get()))
            made.push_back(s->Text);
    EXPECT_NE(std::find(made.begin(), made.end(), "Plot 7"), made.end());
    EXPECT_NE(std::find(made.begin(), made.end(), "Plot 8"), made.end());
}

TEST_F(OrizLabels, AttributesThatAllLackANameOpenAnEmptyMenu)
{
    TDrawingLine& a = Line(0);
    for (TAttribute attr : std::vector<TAttribute>{{"", std::string("x")}, {"", uint32_t(4)}})
        Project->AddAttribute(&a, std::move(attr));
    bool shown = false;
    // The callback takes the place of showing the menu, so the test does not wait for a user. It
    // must be called even when there is nothing to list, which the flag records.
    CreateLabelsFromAttributes(*Form, a, [&](QMenu& M) {
        shown = true;
        EXPECT_TRUE(M.actions().isEmpty());
    });
    EXPECT_TRUE(shown);
}

TEST_F(OrizLabels, TheWebMapImageEntryAndTheCoordinateLabelStartTheirInsertions)
{
    TDrawingLine& a = Line(0);
    const std::vector<int> ids = PopupIds(a);
    EXPECT_TRUE(Has(ids, 463));
    const int lines = ItemsOf<TDrawingLine>();
    Form->PopupClicked(nullptr, 463, 0, 0);
    // Both insertions in this test leave the window in the same mouse mode, 401, with the new item
    // already in the drawing.
    EXPECT_EQ(Form->MouseFunc(), 401);
    EXPECT_EQ(ItemsOf<TDrawingLine>(), lines + 1);

    QAction* xy = Form->findChild<QAction*>("mi_XY");
    ASSERT_NE(xy, nullptr);
    const int labels = ItemsOf<TDrawingStringXY>();
    xy->trigger();
    EXPECT_EQ(ItemsOf<TDrawingStringXY>(), labels + 1);
    EXPECT_EQ(Form->MouseFunc(), 401);
    // The new label must also be the first selected item.
    EXPECT_NE(dynamic_cast<TDrawingStringXY*>(Form->Grx()->SelectedAt(0)), nullptr);
}

// ---- the plan rectangle's image --------------------------------------------------------------------

TEST_F(OrizImports, ARectangleDrawnEitherWayGivesTheSameImage)
{
    TGrx& g = *Form->Grx();
    auto& t = Terrain();
    t.CalculateExtentsPosition();
    const double cx = (t.MinimumX + t.MaximumX) / 2, cy = (t.MinimumY + t.MaximumY) / 2;
    // 120 by 80 pixels turned into plan units at the present scale, which is why the saved image
    // is expected to be exactly that size.
    const double w = 120 / g.ViewScaleX, h = 80 / g.ViewScaleY;
    const auto save = [&](bool FromLowerRight, const std::string& Name) {
        TDrawingLine* line = Form->GetDrawing()->GetDefaultLayer()->NewLine();
        // With 1 the outline starts at the lower right and with -1 at the upper left corner. Both
        // signs flip together, so both outlines run round the same rectangle in the same sense and
        // differ only in where they begin.
        const double s = FromLowerRight ? 1 : -1;
        line->AddPoint(-1, cx + s * w / 2, cy - s * h / 2, 0, false);
        line->AddPoint(-1, cx + s * w / 2, cy + s * h / 2, 0, false);
        line->AddPoint(-1, cx - s * w / 2, cy + s * h / 2, 0, false);
        line->AddPoint(-1, cx - s * w / 2, cy - s * h / 2, 0, false);
        line->Closed = true;
        g.ClearSelected();
        line->SelectItem();
        g.SetCurrentItem(line);
        // The name the save question settled, its extension given.
        const std::string file = (Folder.Path / Name).string() + ".BMP";
        // The callback fills in the form as a user would, and returning true accepts it. The file
        // name is answered through the form's own question, so no dialog opens.
        SavePlanRectangleImage(*Form, [&](TSaveImageForm& F) {
            F.cbProcessImage->setChecked(false);
            F.AskFileName = [&] { return file; };
            return true;
        });
        // The next rectangle is drawn alone.
        g.ClearSelected();
        g.SetCurrentItem(nullptr);
        line->Layer()->RemoveItem(line);
        return QImage(QString::fromStdString(file), "BMP");
    };
    const QImage a = save(true, "lower_right"), b = save(false, "upper_left");
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), QSize(120, 80));
    // Both are brought to one pixel format, so the comparison is about the pixels and not about
    // how they are stored.
    EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
    // One image is enough for the golden file, since the other has just been compared with it.
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(a, "oriz_plan_rectangle_image"));
}

// ---- every import on bad files ---------------------------------------------------------------------

// What an import may change, taken before and after.
struct TProjectState {
    int Roads = 0, PIs = 0, DrawingItems = 0, Layers = 0, TerrainMode = 0;
    size_t Points = 0, Triangles = 0, Lines = 0, Patterns = 0;
    int Diagrams = 0;
    // The comparison takes in every field, so a field added here is checked as soon as State fills
    // it.
    bool operator==(const TProjectState&) const = default;
};

// One snapshot serves all the formats in the table: a reader that fails must not leave traces in a
// part of the project it was not even meant for.
class OrizBadImports : public OrizImports {
protected:
    TProjectState State()
    {
        TProjectState s;
        for (const auto& road : Horiz().RoadList) {
            ++s.Roads;
            s.PIs += road->PICount();
        }
        s.DrawingItems = DrawingItems();
        s.Layers = Form->GetDrawing()->Count();
        const TTerrain& t = Terrain();
        s.TerrainMode = t.TerrainMode;
        s.Points = t.PointList.size();
        s.Triangles = t.TriangleList.size();
        s.Lines = t.POBList.size();
        s.Patterns = SystemPolygonPatterns().size();
        // Diagrams are counted on the first road only, the one the test selects before each
        // import. A road set without a container counts as 0, like an empty one.
        if (TRoadSet* set = Horiz().RoadList.at(0)->GetRoadSet(); set && set->Diagrammata)
            s.Diagrams = dynamic_cast<TDiagrammata&>(*set->Diagrammata).Count();
        return s;
    }
    // Binary mode writes the bytes just as given, so line ends and zeros reach the reader
    // unchanged.
    std::string Write(const std::string& Name, const std::string& Bytes)
    {
        const fs::path f = Folder.Path / Name;
        std::ofstream(f, std::ios::binary) << Bytes;
        return f.string();
    }
};

TEST_F(OrizBadImports, EveryImportOnAMissingEmptyTruncatedOrHostileFileLeavesTheProjectAsItWasAndSaysWhy)
{
    const fs::path resources = Folder.Path / "resources";
    fs::create_directories(resources);
    CommonResourcesFolder = resources;
    TRoad& road = *Horiz().RoadList.at(0);
    // The container is created before the loop, so a diagram import meets the bad file and does
    // not stop earlier for want of a place to put its result.
    if (TRoadSet* set = road.GetRoadSet(); set && !set->Diagrammata)
        set->Diagrammata = std::make_unique<TDiagrammata>();
    // A start of each format that stops inside its first record.
    const std::string dxf = vialtro::testing::ReadFile(Data / "../../../../resources/dxf/DxfTemplate.dxf");
    // Command is the object name of the menu action, and Ext names the four files made for the
    // format. Cut is the beginning of such a file, as each format needs its own.
    struct TFormat {
        const char* Command;
        const char* Ext;
        std::string Cut;
    };
    const TFormat formats[] = {
        {"mi_ImportDXF", "dxf", dxf.substr(0, dxf.size() / 3)},
        {"mi_LoadASCIIDrawing", "rln", "LINE\r\n1 2 3\r\n4 "},
        {"mi_ImportSHP", "shp", std::string("\0\0\x27\x0a\0\0\0\0", 8)},
        {"mi_ImportLandXML", "xml", "<LandXML><Alignments><Alignment name=\"A\"><CoordGeom><Line><Start>0 0</Start>"},
        {"mi_LoadAsciiRoad", "xyv", "A 1000 2000 0 0 0\r\nB 11"},
        {"mi_LoadAsciiDiaplat", "wid", "100 1.5 1 50"},
        {"mi_ImportDiagrams", "adg", "0"},
        {"mi_ImportPolygonPatterns", "pat", "*CUT, cut\r\n45, 0, 0,"},
        {"mi_ImportDEMFromDEM", "asc", "ncols 3\nnrows 2\nxllcorner 1000\n"},
        {"mi_ImportTerrainFromDEM", "asc", "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\n1 2"},
    };
    std::string hostile("\xff\xfe\0\x01 1e999999 nan -inf 0x7fffffff\r\n", 32);
    // One content goes to every format: numbers too large for a double or an integer, nan,
    // infinity, long runs of bytes that are not text, and quotes left open.
    hostile += std::string(64, '\xff') + "\n\n\n-9999999999999999999999 ;;;; \"\"\"\n";
    for (const TFormat& f : formats) {
        QAction* entry = Form->findChild<QAction*>(f.Command);
        ASSERT_NE(entry, nullptr) << f.Command;
        const std::string ext = std::string(".") + f.Ext;
        const std::vector<std::string> files = {(Folder.Path / ("missing" + ext)).string(), Write("empty" + ext, ""),
                                                Write("cut" + ext, f.Cut), Write("hostile" + ext, hostile)};
        for (const std::string& file : files) {
            // The road is selected afresh for each file, so every import starts from the same
            // selection whatever the one before did with it.
            Form->Grx()->ClearSelected();
            road.SelectItem();
            Form->Grx()->SetCurrentItem(&road);
            const TProjectState before = State();
            // The window's text is kept from one import to the next, so a message counts as new
            // only if the text differs from this copy.
            const std::string tree = Form->MessagesText();
            Boxes.clear();
            Chosen = file;
            entry->trigger();
            EXPECT_TRUE(State() == before) << f.Command << " on " << file;
            // Told in a box, or (the rasters' reader) in the window's
            // messages, which it shows.
            EXPECT_TRUE(!Boxes.empty() || Form->MessagesText() != tree) << f.Command << " on " << file;
        }
    }
}

}  // namespace

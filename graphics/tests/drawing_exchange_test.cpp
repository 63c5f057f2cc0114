// The drawing's exchange files: the polyline text file both ways, the
// weighted gradient report, and vector files through GDAL (fixtures made
// by GDAL at test time).
#include "drawing_view_test_support.h"

#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/shared_tools.h"
#include "core/tests/test_folders.h"
#include "graphics/drawing_exchange.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "platform/gdal_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifdef VIALTRO_TEST_GDAL
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#endif

using namespace vialtro;
using vialtro::testing::TDrawingProject;
namespace fs = std::filesystem;

namespace {

// Opened in binary so that "\r\n" and the other bytes come back unchanged for an exact comparison.
// A file that cannot be opened reads as an empty string, so the caller sees a text mismatch and
// not an error.
std::string ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Compares with the committed golden file; VIALTRO_UPDATE_GOLDEN=1 writes it.
void ExpectGolden(const std::string& bytes, const std::string& name)
{
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / name;
    // Any value of the variable switches the writing on, even "0", because only its presence is
    // tested. The temporary stream is closed at the end of its statement, so the comparison below
    // already reads the new bytes.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, ReadAll(golden)) << name;
}

// The fixture swaps process-wide hooks and settings for recording ones: information texts land in
// Infos, message boxes in Boxes. A test runs an exchange on P and then looks at the files in
// Folder and at these two lists. Whatever SetUp replaces, TearDown must put back, since the hooks
// outlive the fixture object.
struct DrawingExchange : ::testing::Test {
    void SetUp() override
    {
        CreateLineTypes();
        // The list separator is a global, so its value is kept for TearDown. It becomes a
        // semicolon to differ from the comma of the text file; with equal separators the CSV test
        // could not tell the two formats apart.
        Separator = CsvSeparator;
        CsvSeparator = ';';
        // This lambda and the one below hold the fixture's address, so both must be removed before
        // the fixture is destroyed.
        TDrawing::ShowInfo = [this](const std::string& title, const std::string& text) {
            Infos.push_back(title + " " + text);
        };
        // Answering mrOk at once lets the code under test go on without a user. The handler that
        // was set before is returned and kept for TearDown.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        CsvSeparator = Separator;
        TDrawing::ShowInfo = nullptr;
        // Set by the drape test alone, but cleared here because TearDown also runs when a failed
        // ASSERT leaves a test early.
        TDrawing::DrapeOnTerrain = nullptr;
        SetMessageBoxHandler(Previous);
        FreeLineTypes();
    }
    // Builds a line from x, y, z triples; the index -1 appends, so the vertices keep the order of
    // the list.
    TDrawingLine* Line(TDrawingLayer& layer, std::initializer_list<std::array<double, 3>> points)
    {
        TDrawingLine* l = layer.NewLine();
        for (const auto& p : points)
            l->AddPoint(-1, p[0], p[1], p[2], false);
        return l;
    }
    // A new drawing already has this one layer. That is why the imports below expect a layer count
    // of 2 and find their own layer at index 1.
    TDrawingLayer& Layer() { return *P.Drawing->GetDefaultLayer(); }
    // Being a member, the project is built before SetUp runs and destroyed after TearDown.
    TDrawingProject P;
    vialtro::testing::TempFolder Folder;
    std::vector<std::string> Infos, Boxes;
    TMessageBoxHandler Previous;
    char Separator = ',';
};

}  // namespace

TEST_F(DrawingExchange, LineFileRoundTripsToThreeDecimals)
{
    // The values show the rounding: 1000.12345 is saved as 1000.123, and 2001.0004 loses its
    // fourth decimal and comes back as 2001.
    Line(Layer(), {{{1000.12345, 2000.5, 10}}, {{1001, 2001.0004, 10.25}}, {{1002, 2000, -3}}});
    // The second line sits in another layer to show that the export goes through the layers. On
    // loading, both lines land in the default layer.
    TDrawingLayer& other = *P.Drawing->NewLayer("other");
    Line(other, {{{-5, 7, 0}}, {{1e12, 3, 1}}});
    const fs::path file = Folder.Path / "lines.txt";
    P.Drawing->SaveToASCII(file.string());
    ExpectGolden(ReadAll(file), "drawing_lines.txt");
    // An ASSERT, because the next check indexes the list.
    ASSERT_EQ(Infos.size(), 1u);
    EXPECT_NE(Infos[0].find("2 γραμμές σχεδίου σώθηκαν."), std::string::npos) << Infos[0];
    // A second project, so that what is counted there can only come from the file.
    TDrawingProject q;
    q.Drawing->LoadFromASCII(file.string());
    const TDrawingLayer& back = *q.Drawing->GetDefaultLayer();
    ASSERT_EQ(back.Count(), 2);
    const auto& l = static_cast<const TDrawingLine&>(*back.Item(0));
    ASSERT_EQ(l.Count(), 3);
    // Exact equality holds here because the text 1000.123 and the literal are read as the same
    // nearest double.
    EXPECT_EQ(l.GetPointX(0), 1000.123);
    EXPECT_EQ(l.GetPointY(1), 2001.0);
    EXPECT_EQ(l.GetPointZ(2), -3);
    EXPECT_EQ(static_cast<const TDrawingLine&>(*back.Item(1)).GetPointX(1), 1e12);
    // One undo removes the import.
    q.Project.OrizUndo->UndoAction();
    EXPECT_EQ(back.Count(), 0);
}

TEST_F(DrawingExchange, CsvInCapitalsUsesTheListSeparatorAndBothAreRead)
{
    Line(Layer(), {{{1, 2, 3}}, {{4, 5, 6}}});
    // The extension in capitals checks that the choice of separator ignores case: this file gets
    // the semicolon, the .txt one below the comma.
    const fs::path csv = Folder.Path / "LINES.CSV";
    P.Drawing->SaveToASCII(csv.string());
    EXPECT_NE(ReadAll(csv).find("1.000;2.000;3.000"), std::string::npos);
    const fs::path txt = Folder.Path / "lines.txt";
    P.Drawing->SaveToASCII(txt.string());
    EXPECT_NE(ReadAll(txt).find("1.000,2.000,3.000"), std::string::npos);
    TDrawingProject q;
    // Only the semicolon file is read back here; the round trip test above reads the comma form.
    q.Drawing->LoadFromASCII(csv.string());
    EXPECT_EQ(q.Drawing->GetDefaultLayer()->Count(), 1) << "the list separator is read";
}

TEST_F(DrawingExchange, RowsOfTheLineFile)
{
    // Counts the rows of the text, not the vertices: headers, closing stars and the skipped row
    // are included, which makes 12.
    int64_t rows = 0;
    // A one-character height, a missing height, a row that is no number, a
    // line of one vertex and a last line without its closing row.
    const auto lines = ParseLineFile("1\n1,2,3\n4,5\nx,y,z\n7,8,9.5\n*\n1\n3,3,3\n*\n1\n5,5,5\n6,6,6\n", ',', rows);
    EXPECT_EQ(rows, 12);
    // Three blocks go in and two lines come out, as the block with the single vertex 3,3,3 is
    // dropped. The last block is kept though the text ends without its star.
    ASSERT_EQ(lines.size(), 2u);
    // The missing height of 4,5 becomes 0, and x,y,z is left out without ending the line, so three
    // vertices give nine numbers.
    EXPECT_EQ(lines[0].XYZ, (std::vector<double>{1, 2, 3, 4, 5, 0, 7, 8, 9.5}));
    EXPECT_EQ(lines[1].XYZ.size(), 6u);
    P.Drawing->LoadFromASCII((Folder.Path / "missing.txt").string());
    EXPECT_EQ(Boxes.size(), 1u) << "a missing file is reported";
}

TEST_F(DrawingExchange, WeightedGradientCountsRisesBelowTheLimit)
{
    // Three vertices 50 apart in plan. The first step rises 5, a gradient of 10 %, and counts
    // under the limit of 20; the second falls by 2 and adds nothing. Weighted is 100 * 5 / 100 = 5
    // %.
    const std::vector<double> xyz = {0, 0, 100, 50, 0, 105, 100, 0, 103};
    std::string out;
    const TGradientSummary s = AppendGradientRows(out, xyz, 20, " ");
    EXPECT_EQ(s.PositiveDh, 5);
    EXPECT_EQ(s.TotalDistance, 100);
    EXPECT_EQ(s.Weighted, 5);
    EXPECT_NE(out.find("5.000"), std::string::npos);
    ExpectGolden(out, "gradient_rows.txt");
    std::string limited;
    // The limit is exclusive: the only rise is exactly 10 %, so nothing is left to weigh.
    EXPECT_EQ(AppendGradientRows(limited, xyz, 10, " ").Weighted, 0) << "a rise of 10 % is not below 10";
    std::string same;
    // The first step rises 1 with no plan length, where a gradient would divide by zero, so it is
    // left out. The second rises 1 over 10, which gives 100 * 1 / 10 = 10 %.
    const TGradientSummary z = AppendGradientRows(same, {0, 0, 1, 0, 0, 2, 10, 0, 3}, 20, " ");
    EXPECT_EQ(z.PositiveDh, 1) << "a step of no plan length adds no rise";
    EXPECT_EQ(z.Weighted, 10);
}

TEST_F(DrawingExchange, ReportOfTheSelectionWithTheDrape)
{
    TDrawingLine* l = Line(Layer(), {{{0, 0, 100}}, {{50, 0, 105}}, {{100, 0, 103}}});
    // A line of one vertex is selected too, though it has no step to take a gradient from.
    Line(Layer(), {{{0, 0, 0}}});
    P.View->SelectItem(*l);
    P.View->SelectItem(*Layer().Item(1));
    TDrawing::DrapeOnTerrain = [](const std::vector<double>& in, std::vector<double>& out) {
        out = {in[0], in[1], 90, in[6], in[7], 95};
        return true;
    };
    const fs::path file = Folder.Path / "report.txt";
    P.Drawing->SaveToASCIIMesostathmikes(file.string(), 20, *P.View);
    const std::string text = ReadAll(file);
    // The first row is cut off, so the golden file does not depend on its text.
    const size_t body = text.find("\r\n");
    ASSERT_NE(body, std::string::npos);
    ExpectGolden(text.substr(body), "gradient_report.txt");
    EXPECT_NE(text.find("Type 2 Calculation"), std::string::npos);
}

#ifdef VIALTRO_TEST_GDAL

namespace {

// A vector file made by GDAL: one layer with the features given as WKT.
void VectorFile(const fs::path& file, const char* driver, const char* layer, OGRwkbGeometryType type,
                std::initializer_list<const char*> wkts, const char* field = nullptr)
{
    GDALAllRegister();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName(driver), file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    // In a helper, ASSERT returns from the helper alone; the calling test carries on and is marked
    // as failed.
    ASSERT_NE(ds, nullptr) << driver;
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    // The coordinates count as degrees, so the import transforms them and a test cannot expect the
    // WKT numbers as drawing coordinates.
    OSRImportFromEPSG(srs, 4326);
    // The encoding lets the Greek field value survive the shapefile's attribute table. It is
    // passed to that driver only; the list must end with a null pointer.
    const char* options[] = {"ENCODING=UTF-8", nullptr};
    OGRLayerH l = GDALDatasetCreateLayer(ds, layer, srs, type,
                                         std::string(driver) == "ESRI Shapefile" ? const_cast<char**>(options) : nullptr);
    if (field) {
        OGRFieldDefnH f = OGR_Fld_Create(field, OFTString);
        OGR_L_CreateField(l, f, 1);
        // The layer keeps its own copy of the field definition, so this one is freed here.
        OGR_Fld_Destroy(f);
    }
    for (const char* wkt : wkts) {
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(l));
        OGRGeometryH g = nullptr;
        // The parser moves this pointer forward past what it has read, hence a separate variable;
        // the text itself is not written to.
        char* text = const_cast<char*>(wkt);
        OGR_G_CreateFromWkt(&text, nullptr, &g);
        // The feature takes ownership of the geometry and frees it in OGR_F_Destroy, so it must
        // not be destroyed separately.
        OGR_F_SetGeometryDirectly(f, g);
        if (field)
            OGR_F_SetFieldString(f, 0, "Οδός");
        EXPECT_EQ(OGR_L_CreateFeature(l, f), OGRERR_NONE);
        OGR_F_Destroy(f);
    }
    OSRRelease(srs);
    // Closing writes out what is still buffered. The import opens the file by name and would
    // otherwise find it incomplete.
    GDALClose(ds);
}

}  // namespace

TEST_F(DrawingExchange, KmlPolygonImportsClosedAndSolid)
{
    ASSERT_TRUE(platform::LoadGdal());
    const fs::path kml = Folder.Path / "area.KML";
    // The ring repeats its first vertex at the end, as WKT requires. The import turns these four
    // positions into three vertices and the Closed flag.
    VectorFile(kml, "KML", "fields", wkbPolygon25D, {"POLYGON Z ((23 38 1, 23.01 38 2, 23.01 38.01 3, 23 38 1))"});
    P.Drawing->ImportFromSHP(kml.string(), false);
    ASSERT_EQ(P.Drawing->Count(), 2);
    const TDrawingLayer& layer = *P.Drawing->Layer(1);
    ASSERT_EQ(layer.Count(), 1);
    const auto& l = static_cast<const TDrawingLine&>(*layer.Item(0));
    EXPECT_TRUE(l.Closed);
    EXPECT_EQ(l.Pattern->Tag, ppSolid);
    EXPECT_EQ(l.Count(), 3) << "no repeated last vertex";
}

TEST_F(DrawingExchange, ImportedLayersTakeTheNamedColoursFromDarkRedOn)
{
    ASSERT_TRUE(platform::LoadGdal());
    const std::vector<TDrawingColor> kept = DrawingColors;
    // The third row holds 0x123456 and not a real dark red, so the check below can tell a colour
    // read from this table from the built-in 0x8B0000.
    DrawingColors = {{"Μαύρο/Λευκό", 0xFFFFFF}, {"Κόκκινο", 0xFF0000}, {"Σκούρο Κόκκινο", 0x123456}, {"Καφέ", 0x804000}};
    const fs::path kml = Folder.Path / "area.kml";
    VectorFile(kml, "KML", "fields", wkbPolygon25D, {"POLYGON Z ((23 38 1, 23.01 38 2, 23.01 38.01 3, 23 38 1))"});
    P.Drawing->ImportFromSHP(kml.string(), false);
    ASSERT_EQ(P.Drawing->Count(), 2);
    EXPECT_EQ(P.Drawing->Layer(1)->Color, 0x123456) << "the first layer takes the dark red row";
    // With the table empty, the same file is imported again into a further layer, which shows the
    // fallback colour.
    DrawingColors.clear();
    P.Drawing->ImportFromSHP(kml.string(), false);
    ASSERT_EQ(P.Drawing->Count(), 3);
    EXPECT_EQ(P.Drawing->Layer(2)->Color, 0x8B0000) << "without the table the short list";
    DrawingColors = kept;
}

// Points were dropped without a word (a file of points alone imported
// nothing): each point is a point item, a multipoint's every point too.
TEST_F(DrawingExchange, PointsBecomePointItemsAndAttributesAttachToTheFirstItem)
{
    ASSERT_TRUE(platform::LoadGdal());
    const fs::path points = Folder.Path / "points.shp";
    VectorFile(points, "ESRI Shapefile", "wells", wkbPoint25D, {"POINT Z (1 2 7)", "POINT Z (3 4 8)"});
    P.Drawing->ImportFromSHP(points.string(), true);
    // The same places as the vertices of a line, through the same transformation.
    const fs::path through = Folder.Path / "through.geojson";
    // The line gives the expected places: its vertices have the same x and y as the two points, so
    // the test needs no transformed numbers of its own.
    VectorFile(through, "GeoJSON", "through", wkbLineString, {"LINESTRING (1 2, 3 4)"});
    P.Drawing->ImportFromSHP(through.string(), false);
    ASSERT_EQ(P.Drawing->Count(), 3);
    const TDrawingLayer& wells = *P.Drawing->Layer(1);
    // The layer is named after the file, not after the "wells" given when it was made.
    EXPECT_EQ(wells.Name, "points");
    ASSERT_EQ(wells.Count(), 2);
    const auto& line = dynamic_cast<const TDrawingLine&>(*P.Drawing->Layer(2)->Item(0));
    for (int k = 0; k < 2; ++k) {
        // The pointer form of the cast gives null for another item type, which the next check
        // reports with its index.
        const auto* p = dynamic_cast<const TDrawingPoint*>(wells.Item(k));
        ASSERT_NE(p, nullptr) << k;
        EXPECT_NEAR(p->X, line.GetPointX(k), 1e-6);
        EXPECT_NEAR(p->Y, line.GetPointY(k), 1e-6);
        // The heights 7 and 8 pass through unchanged while x and y are transformed.
        EXPECT_EQ(p->Z, 7 + k);
    }
    const fs::path many = Folder.Path / "many.geojson";
    VectorFile(many, "GeoJSON", "many", wkbMultiPoint, {"MULTIPOINT ((5 6), (7 8), (9 10))"});
    P.Drawing->ImportFromSHP(many.string(), false);
    ASSERT_EQ(P.Drawing->Count(), 4);
    EXPECT_EQ(P.Drawing->Layer(3)->Count(), 3);
    // Takes the name before the import does. The layers are then the default, points, through,
    // many, this one at index 4 and the imported one at index 5.
    P.Drawing->NewLayer("roads");
    const fs::path shp = Folder.Path / "roads.shp";
    VectorFile(shp, "ESRI Shapefile", "roads", wkbLineString, {"LINESTRING (0 0, 10 0, 10 5)"}, "NAME");
    P.Drawing->ImportFromSHP(shp.string(), true);
    ASSERT_EQ(P.Drawing->Count(), 6);
    const TDrawingLayer& layer = *P.Drawing->Layer(5);
    EXPECT_EQ(layer.Name, "roads 1") << "a taken name gets a number";
    ASSERT_EQ(layer.Count(), 1);
    // Attributes are kept in the project under the item's pointer, not in the item.
    const auto& attrs = P.Project.ItemAttributes[layer.Item(0)];
    ASSERT_EQ(attrs.size(), 1u);
    EXPECT_EQ(attrs[0].Name, "NAME");
    EXPECT_EQ(std::get<std::string>(attrs[0].Value), "Οδός");
    P.Drawing->ImportFromSHP((Folder.Path / "none.shp").string(), false);
    EXPECT_FALSE(Boxes.empty()) << "a file GDAL cannot open is reported";
}

TEST_F(DrawingExchange, TheImportReportsItsProgressFromNoneByEveryHundredFeatures)
{
    ASSERT_TRUE(platform::LoadGdal());
    // This test writes its file by hand and does not call VectorFile, so the drivers are
    // registered here.
    platform::Gdal().GDALAllRegister();
    const fs::path file = Folder.Path / "lines.geojson";
    {
        // The inner block closes the stream, and so completes the file, before the import opens
        // it.
        std::ofstream out(file);
        out << R"({"type": "FeatureCollection", "features": [)";
        for (int i = 0; i < 250; ++i)
            // Longitudes and latitudes, as a GeoJSON file holds them.
            out << (i ? "," : "") << R"({"type": "Feature", "properties": {}, "geometry": {"type": "LineString", )"
                << R"("coordinates": [[)" << 20 + 0.01 * i << ", 38], [" << 20 + 0.01 * i << ", 38.01]]}}";
        out << "]}";
    }
    std::vector<double> steps;
    TDrawing::ImportProgress = [&steps](double f) { steps.push_back(f); };
    P.Drawing->ImportFromSHP(file.string(), false);
    // The hook refers to the local list and must be cleared before the list goes out of scope.
    TDrawing::ImportProgress = nullptr;
    // Reports come before features 0, 100 and 200 of 250: 0, 100 / 250 = 0.4 and 200 / 250 = 0.8.
    // No closing 1 is sent.
    EXPECT_EQ(steps, (std::vector<double>{0, 0.4, 0.8}));
    ASSERT_EQ(P.Drawing->Count(), 2);
    EXPECT_EQ(P.Drawing->Layer(1)->Count(), 250);
}

#endif

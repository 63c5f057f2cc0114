// The DXF reader: drawings written by ezdxf (R12, R2000, R2007, made at
// test time by tests/data/make_fixtures.py) and small hand-written files for
// what ezdxf does not write.
#include "terrain/dxf_in/dxf_in.h"

#include "core/tests/test_folders.h"
#include "document/prefs.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Tries the system interpreter by its full path first, then whatever python3 the PATH gives. Exit
// status 0 from importing ezdxf decides, so an interpreter without the module is passed over. An
// empty result means that neither can write the fixtures.
std::string PythonWithEzdxf()
{
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
            return p;
    return {};
}

// The fixtures, written once per run.
const fs::path& FixtureDir()
{
    // The static initialiser runs the script on the first call and later calls just return the
    // path. The process id in the name keeps test processes that run side by side out of each
    // other's files.
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("vialtro_dxf_in_" + std::to_string(::getpid()));
        fs::create_directories(d);
        const std::string python = PythonWithEzdxf();
        // Without a usable interpreter the directory stays empty and nothing fails here. Fixture()
        // reports the missing file to the test that asks for it, so tests built on Snippet() still
        // run.
        if (!python.empty())
            std::system((python + " '" + std::string(VIALTRO_TEST_DATA) + "/make_fixtures.py' '" + d.string() + "'")
                            .c_str());
        return d;
    }();
    return dir;
}

// Gives each test a project, terrain set, drawing and reader of its own. The line types are
// different: they are created once for the suite and shared, so a test that changes them would be
// seen by the tests after it.
struct DxfIn : ::testing::Test {
    static void SetUpTestSuite() { CreateLineTypes(); }
    static void TearDownTestSuite()
    {
        FreeLineTypes();
        // With an error_code, remove_all reports a failed clean-up through ec instead of throwing
        // out of the suite's teardown.
        std::error_code ec;
        fs::remove_all(FixtureDir(), ec);
    }
    void SetUp() override
    {
        Project.TerrainSet = std::make_unique<TTerrainSet>(&Project);
        // A plain view of the set that the project owns. It is valid as long as Project.TerrainSet
        // is not replaced.
        Set = static_cast<TTerrainSet*>(Project.TerrainSet.get());
        Drawing = std::make_unique<TDrawing>(&Project);
        Reader = std::make_unique<TDXFin>(&Project, nullptr);
        // The reader gets a raw pointer. A test that replaces Drawing must set this again before
        // its next import, or the reader would write into a destroyed drawing.
        Reader->Drawing = Drawing.get();
        // These are the defaults the tests count on: the text distance limit is active at 3, while
        // point thinning is off. The angle of 2 is set all the same, and the thinning test turns
        // its switch on.
        Reader->MaxTextDistanceUsed = true;
        Reader->MaxTextDistance = 3;
        Reader->MinPointAngleUsed = false;
        Reader->MinPointAngle = 2;
        Reader->ImportViewports = false;
    }
    void TearDown() override
    {
        // The reader goes first because it holds a raw pointer to the drawing.
        Reader.reset();
        Drawing.reset();
    }
    fs::path Fixture(const std::string& name)
    {
        // ADD_FAILURE marks the test as failed but does not leave it, so the path is returned even
        // when nothing exists there.
        const fs::path p = FixtureDir() / name;
        if (!fs::exists(p))
            ADD_FAILURE() << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        return p;
    }
    fs::path Snippet(const std::string& text)
    {
        // The counter gives each snippet of a test its own file name, which matters where an error
        // message must name the right file. Binary mode writes the bytes as given, line ends
        // included.
        const fs::path p = Dir.Path / ("snippet" + std::to_string(++Snippets) + ".dxf");
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    void Import(const fs::path& file)
    {
        Reader->SetFileName(file.string());
        Reader->ImportDXF();
    }
    // Collects the items of one type in the order of the layer's list, and tests index the result
    // on that basis. A missing layer gives an empty vector, just like a layer without such items.
    // The pointers belong to the drawing and die with it.
    template <class T>
    std::vector<T*> Items(const std::string& layer)
    {
        std::vector<T*> r;
        if (TDrawingLayer* l = Drawing->LayerByName(layer))
            for (const auto& i : l->List)
                if (auto* t = dynamic_cast<T*>(i.get()))
                    r.push_back(t);
        return r;
    }
    // Imports with every terrain class on its fixture layer.
    void ImportTerrain(const fs::path& file, int32_t matching = 0)
    {
        // The two arrays run in parallel: points, heights, names, triangles, breaklines, and a
        // sixth class that stays off. An entity is taken for a class when it stands on the layer
        // in the same slot, so PTS feeds slot 0 and BRK slot 4.
        Reader->ImportClass = {true, true, true, true, true, false};
        Reader->ImportClassLayer = {"PTS", "H", "N", "TRI", "BRK", ""};
        // 0 pairs texts with points by reference order, 1 by nearest distance.
        Reader->PointTextMatching = matching;
        Reader->LoadPOB = true;
        Import(file);
    }
    // Makes a terrain current if there is none. Called before an import it fixes where the data
    // will go, so the reference a test holds is the terrain the import fills.
    TTerrain& Current()
    {
        if (!Set->CurrentTerrain)
            Set->CurrentTerrain = Set->NewTerrain();
        return *Set->CurrentTerrain;
    }

    vialtro::testing::TempFolder Dir;
    int Snippets = 0;
    // Declared ahead of Drawing and Reader, which are built with its address: members are
    // destroyed in reverse order, so the project outlives both.
    TProject Project;
    TTerrainSet* Set = nullptr;
    std::unique_ptr<TDrawing> Drawing;
    std::unique_ptr<TDXFin> Reader;
};

// A minimal file around entity text: header of the version, then ENTITIES.
std::string File(const std::string& version, const std::string& entities, const std::string& before = {})
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + version + "\n  0\nENDSEC\n" + before +
           "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

}  // namespace

// ---- strings and numbers ----

TEST(DxfInStrings, EscapesAndPerCentCodesDecodeAndTrailingBlanksGo)
{
    // Codes that are cut short stay as written: \U+03 lacks two hex digits and 100% has a single
    // sign. After %% a number is a character code, so 065 gives A, and one digit is enough, so
    // %%1x gives character 1 followed by x. A letter such as d or c just loses its signs.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\U+03B1", "α"},      {"a\\U+03B1b", "aαb"}, {"%%176", "°"},       {"%%065", "A"},
        {"%%uUnder%%u", "Under"}, {"%%d", "d"},          {"x%%c", "xc"},       {"trail   ", "trail"},
        {"\\U+03", "\\U+03"},    {"100%", "100%"},       {"%%", "%%"},         {"", ""},
        {"%%1x", "\x01x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDXFin::DecodeDxfString(c.in), c.out) << c.in;
}

// These two helpers are lenient: they read as far as the number goes and fall back to 0. An import
// is stricter and refuses a coordinate such as 3e2x with its line number, as the refusal test
// further down checks.
TEST(DxfInStrings, NumbersReadTheirLeadingPartAndNeverRaise)
{
    EXPECT_DOUBLE_EQ(TDXFin::ToReal(" 12.5 "), 12.5);
    EXPECT_DOUBLE_EQ(TDXFin::ToReal("-3e2x"), -300);
    EXPECT_DOUBLE_EQ(TDXFin::ToReal(".5"), 0.5);
    EXPECT_DOUBLE_EQ(TDXFin::ToReal("abc"), 0);
    // Overflow differs between the two: a real beyond the range of a double becomes 0, while ToInt
    // clamps 9e99 to the largest 32-bit value.
    EXPECT_DOUBLE_EQ(TDXFin::ToReal("1e999"), 0);
    EXPECT_DOUBLE_EQ(TDXFin::ToReal("nan"), 0);
    EXPECT_EQ(TDXFin::ToInt(" 42 "), 42);
    EXPECT_EQ(TDXFin::ToInt("2.5"), 2);  // halves to even
    EXPECT_EQ(TDXFin::ToInt("3.5"), 4);
    EXPECT_EQ(TDXFin::ToInt("9e99"), 2147483647);
    EXPECT_EQ(TDXFin::ToInt("x"), 0);
}

TEST(DxfInStrings, MTextCodesLeavePlainTextWithParagraphBreaksAndTheFont)
{
    // A colour of -1 means that the text set none. The first \C wins, so \C1 followed by \C2 gives
    // 1, and the lower-case \c255 sets nothing. \P stays in the plain text as its two characters,
    // since the drawing's strings keep it as their paragraph break. A code without its closing
    // semicolon, as in the last row, swallows the rest.
    const struct {
        const char* in;
        const char* text;
        const char* font;
        int32_t color;
    } cases[] = {
        {"{\\fArial|b0|i0;First\\PSecond}", "First\\PSecond", "Arial", -1},
        {"\\C1;Red\\C2;Still", "RedStill", "", 1},
        {"\\H2.5;\\W0.8;\\pxi-3;Text", "Text", "", -1},
        {"\\LUnder\\l \\A1;x", "Under x", "", -1},
        {"a^Jb", "ab", "", -1},
        {"\\S1/2;", "/2", "", -1},  // the character after S goes with it
        {"\\Farial.shx;F", "F", "", -1},
        {"\\c255;tc", "tc", "", -1},
        {"non\\~break", "non break", "", -1},
        {"\\U+0041\\U+03B1", "Aα", "", -1},
        {"\\Hno end", "", "", -1},
    };
    for (const auto& c : cases) {
        // A new parser per row, so that a font or colour found in one row cannot show up in the
        // next.
        TMTextParser p;
        p.ParseMText(c.in);
        EXPECT_EQ(p.PlainText, c.text) << c.in;
        EXPECT_EQ(p.FontName, c.font) << c.in;
        EXPECT_EQ(p.Color, c.color) << c.in;
    }
}

// ---- the fixtures ----

TEST_F(DxfIn, AnR2000FileReadsInTheAnsiCodePageAndItsLayersFollowTheTable)
{
    Import(Fixture("fixture_r2000.dxf"));
    EXPECT_EQ(Reader->AcadVersion, TAcadVersion::AutoCadv2000);
    TDrawingLayer* lines = Drawing->LayerByName("Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Color, 0xFF0000);
    EXPECT_EQ(lines->LWidth, 1);
    // DEFPOINTS and external references make no layer: their lines land on
    // the default layer.
    EXPECT_EQ(Drawing->LayerByName("DEFPOINTS"), nullptr);
    EXPECT_EQ(Drawing->LayerByName("xref|wall"), nullptr);
    EXPECT_EQ(Items<TDrawingLine>(Drawing->GetDefaultLayerName()).size(), 2u);
    // A layer the table did not list is made when an entity uses it.
    ASSERT_EQ(Items<TDrawingLine>("NotInTable").size(), 1u);
    EXPECT_EQ(Items<TDrawingLine>("NotInTable")[0]->Color, 0x00FF00);
    // The Greek layer name of the ANSI file.
    EXPECT_NE(Drawing->LayerByName("Δρόμος"), nullptr);
    // A second import reuses the layers.
    const int32_t count = Drawing->Count();
    // The second import goes into the same drawing. Count() is the number of layers, so it must
    // not move even though the entities are read again.
    Import(Fixture("fixture_r2000.dxf"));
    EXPECT_EQ(Drawing->Count(), count);
}

TEST_F(DxfIn, AnArcWithADownwardExtrusionKeepsItsTrueShapeInTheWorld)
{
    Import(Fixture("fixture_r2000.dxf"));
    const auto arcs = Items<TDrawingCircle>("Arcs");
    ASSERT_EQ(arcs.size(), 2u);
    // One of the two is a full circle and the other an arc. Picking the one that is not closed
    // keeps the test free of their order.
    const TDrawingCircle* arc = arcs[0]->Closed ? arcs[1] : arcs[0];
    EXPECT_NEAR(arc->GetPoint(0).xi, -10, 1e-9);
    EXPECT_NEAR(arc->GetPoint(0).yi, 0, 1e-9);
    EXPECT_NEAR(arc->Rad, 10, 1e-9);
    // Through (-20, 0) and (-10, 10).
    bool throughA = false, throughB = false;
    // Point 0 is the centre and points 1 to 3 lie on the curve. The search covers all three, so
    // the test does not fix which of them is the start or the end; a mirrored arc may well swap
    // them.
    for (int i = 1; i <= 3; ++i) {
        const TRealPoint p = arc->GetPoint(i);
        throughA |= std::hypot(p.xi + 20, p.yi) < 1e-9;
        throughB |= std::hypot(p.xi + 10, p.yi - 10) < 1e-9;
    }
    EXPECT_TRUE(throughA);
    EXPECT_TRUE(throughB);
}

TEST_F(DxfIn, PolylinesTakeTheirElevationClosureAndBulges)
{
    Import(Fixture("fixture_r2000.dxf"));
    // ezdxf writes Z 0 on every vertex of a 2D polyline: its height is its
    // elevation all the same.
    const auto poly = Items<TDrawingLine>("Poly");
    ASSERT_EQ(poly.size(), 1u);
    ASSERT_EQ(poly[0]->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(poly[0]->GetPointZ(i), 12.5);
    const auto lw = Items<TDrawingLine>("LW");
    ASSERT_EQ(lw.size(), 1u);
    // A drawing line keeps its closure as a flag, so three vertices stay three. A terrain
    // breakline repeats its first vertex instead, as the closed breakline test shows.
    EXPECT_TRUE(lw[0]->Closed);
    EXPECT_EQ(lw[0]->Count(), 3);
    EXPECT_TRUE(lw[0]->HasBulges());
    const auto ell = Items<TDrawingEllipse>("Ell");
    ASSERT_EQ(ell.size(), 1u);
    EXPECT_DOUBLE_EQ(ell[0]->RX, 10);
    EXPECT_DOUBLE_EQ(ell[0]->RY, 5);
    EXPECT_FALSE(ell[0]->Closed);
    // The angles are in degrees, and this is half an ellipse. Only the difference is checked, so
    // the angle at which it starts is left open.
    EXPECT_NEAR(ell[0]->EndAngle - ell[0]->StartAngle, 180, 1e-9);
}

TEST_F(DxfIn, GreekStyleTextsOfOldFilesReadInGreekAndOfNewFilesStayLatin)
{
    Import(Fixture("fixture_r2000.dxf"));
    const auto texts = Items<TDrawingString>("Texts");
    ASSERT_EQ(texts.size(), 2u);
    // The R2007 file gives Kmvy for its first text, as checked below. In the R2000 file the Latin
    // K and m come out as the Greek capital kappa and mu.
    EXPECT_EQ(texts[0]->Text, "Κμvy");
    EXPECT_EQ(texts[0]->FontName, "Arial Narrow");
    EXPECT_EQ(texts[1]->Text, "Plain");
    EXPECT_EQ(texts[1]->FontName, "ROMANS");
    const auto mtext = Items<TDrawingString>("MT");
    ASSERT_EQ(mtext.size(), 1u);
    EXPECT_EQ(mtext[0]->Text, "First\\PSecond");
    EXPECT_EQ(mtext[0]->FontName, "Arial");

    // Without a new drawing, index 0 below would still be the text of the R2000 file. The
    // assignment destroys the old drawing, so the pointers in texts and mtext must not be used
    // from here on.
    Drawing = std::make_unique<TDrawing>(&Project);
    Reader->Drawing = Drawing.get();
    Import(Fixture("fixture_r2007.dxf"));
    EXPECT_EQ(Reader->AcadVersion, TAcadVersion::AutoCadv2007);
    ASSERT_EQ(Items<TDrawingString>("Texts").size(), 2u);
    EXPECT_EQ(Items<TDrawingString>("Texts")[0]->Text, "Kmvy");
    EXPECT_NE(Drawing->LayerByName("Δρόμος"), nullptr);
}

TEST_F(DxfIn, BlocksInsertWithScaleRotationAndNestedInsertions)
{
    Import(Fixture("fixture_r2000.dxf"));
    const auto lines = Items<TDrawingLine>("BlockLines");
    ASSERT_EQ(lines.size(), 2u);
    // Base (5, 5), line (5, 5)-(6, 5), at (100, 200), scale 2, rotation 90.
    EXPECT_NEAR(lines[0]->GetPointX(0), 100, 1e-9);
    EXPECT_NEAR(lines[0]->GetPointY(0), 200, 1e-9);
    // The far end (6, 5) less the base (5, 5) is (1, 0). Scaled by 2 it is (2, 0), turned by 90
    // degrees (0, 2), and moved to (100, 200) it lands on (100, 202).
    EXPECT_NEAR(lines[0]->GetPointX(1), 100, 1e-9);
    EXPECT_NEAR(lines[0]->GetPointY(1), 202, 1e-9);
    // Through OUTER at (1000, 0): B1 at (10, 0) inside it.
    EXPECT_NEAR(lines[1]->GetPointX(0), 1010, 1e-9);
    // A length of 1 shows that the nested insertion has a scale of its own: the factor 2 of the
    // first insertion does not carry over.
    EXPECT_NEAR(lines[1]->GetPointX(1), 1011, 1e-9);
    // The block's point is no drawing item.
    EXPECT_EQ(Items<TDrawingPoint>("PTS").size(), 4u);
}

// MINSERT grids nested three deep (100 x 100 copies of 100 x 100 of
// 100 x 100) ask for 10^12
// copies of a line: the pass stops placing copies at its bound and tells
// how many insertions it left out; a grid of more than 10,000 copies places
// those and tells the rest.
TEST_F(DxfIn, NestedMinsertGridsStopAtTheirBoundAndTellWhatTheyLeftOut)
{
    Import(Fixture("minsert_nested_grids.dxf"));
    // The upper figure is the bound on items in one pass. The lower one makes sure that the reader
    // gets well towards it instead of giving up on the grid altogether.
    EXPECT_LE(Reader->ItemsCreated, 200000);
    EXPECT_GT(Reader->ItemsCreated, 100000);
    EXPECT_GT(Reader->LeftOut["INSERT"], 0);
    Drawing = std::make_unique<TDrawing>(&Project);
    Reader->Drawing = Drawing.get();
    Import(fs::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." / ".." / "fuzz" / "corpus" / "dxf_import" /
           "minsert_grid_extrusions.dxf");
    // 30,000 x 30,000 copies of a line and a circle, and the file's text.
    EXPECT_EQ(Reader->ItemsCreated, 2 * 10000 + 1);
    // 900,000,000 copies were asked for and 10,000 placed, so 899,990,000 are told. The figure
    // counts copies of the block, not entities: each placed copy made two items, a line and a
    // circle. Plain insertions are counted under INSERT, grids under MINSERT.
    EXPECT_EQ(Reader->LeftOut["MINSERT"], 30000LL * 30000 - 10000);
}

TEST_F(DxfIn, TheR12FileReadsItsEntities)
{
    Import(Fixture("fixture_r12.dxf"));
    // An R12 file is given the AutoCadv14 value, and its Greek-style text is converted just like
    // that of the R2000 file.
    EXPECT_EQ(Reader->AcadVersion, TAcadVersion::AutoCadv14);
    EXPECT_EQ(Items<TDrawingLine>("Lines").size(), 1u);
    EXPECT_EQ(Items<TDrawingLine>("Poly").size(), 1u);
    EXPECT_EQ(Items<TDrawingString>("Texts")[0]->Text, "Κμvy");
}

// ---- pre-processing ----

TEST_F(DxfIn, ThePreProcessingPassCountsPerLayerAndMakesNothing)
{
    // In this mode the pass fills DxfLayer with counts per layer and class.
    Reader->PreProcessing = true;
    Reader->ImportDXFInner(Fixture("fixture_r2000.dxf").string());
    const auto find = [&](const std::string& name) -> const TDxfLayer* {
        for (const auto& l : Reader->DxfLayer)
            if (l.Name == name)
                return &l;
        return nullptr;
    };
    ASSERT_NE(find("PTS"), nullptr);
    EXPECT_EQ(find("PTS")->Value[dxcPoints], 5);  // four points and one inside the block definition
    EXPECT_EQ(find("H")->Value[dxcHeights], 5);
    EXPECT_EQ(find("N")->Value[dxcNames], 4);
    // Two of these four faces are quadrilaterals. Each is split in two on import, so the same file
    // yields six triangles in the terrain.
    EXPECT_EQ(find("TRI")->Value[dxcTriangles], 4);  // faces, as written
    EXPECT_EQ(find("BRK")->Value[dxcBreaklines], 1);
    // Just the default layer exists: this pass does not even create the layers of the file's
    // table.
    EXPECT_EQ(Drawing->Count(), 1);
    EXPECT_EQ(Drawing->GetDefaultLayer()->Count(), 0);
}

// ---- terrain data ----

TEST_F(DxfIn, PointsTakeHeightsAndNamesFromTheirTextsByReferenceOrder)
{
    TTerrain& t = Current();
    ImportTerrain(Fixture("fixture_r2000.dxf"), 0);
    std::map<std::string, double> z;
    // Corners of faces become terrain points as well but have no name, so they are left out of the
    // map.
    for (const TTerrainPoint& p : t.PointList)
        if (!p.FName.empty())
            z[p.FName] = p.FZ;
    ASSERT_EQ(z.size(), 4u);
    EXPECT_DOUBLE_EQ(z["P1"], 125.37);  // Z 0 takes the text
    EXPECT_DOUBLE_EQ(z["P2"], 125.37);  // the text has more decimals
    EXPECT_DOUBLE_EQ(z["P3"], 125.4);   // too far apart: Z stays
    EXPECT_DOUBLE_EQ(z["P4"], 125.4);   // 125 has no decimals
    // The far text was not matched and went to the drawing; the matched
    // ones did not.
    const auto h = Items<TDrawingString>("H");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]->Text, "99.5");
    EXPECT_TRUE(Items<TDrawingString>("N").empty());
}

TEST_F(DxfIn, NearestMatchingGivesTheSameHeights)
{
    TTerrain& t = Current();
    ImportTerrain(Fixture("fixture_r2000.dxf"), 1);
    // Counting the hits keeps the test from passing when no P2 was read at all, and catches a P2
    // that was made twice.
    int named = 0;
    for (const TTerrainPoint& p : t.PointList)
        if (p.FName == "P2") {
            EXPECT_DOUBLE_EQ(p.FZ, 125.37);
            ++named;
        }
    EXPECT_EQ(named, 1);
}

TEST_F(DxfIn, FacesSharingAnEdgeGiveFourPointsAndAQuadrilateralTwoTrianglesInsideIt)
{
    TTerrain& t = Current();
    ImportTerrain(Fixture("fixture_r2000.dxf"));
    // Two faces, the square of 100 m2 and the dart of 50 m2 as two each.
    EXPECT_EQ(t.TriangleList.size(), 6u);
    // The faces are told apart by the X of their first corner: the dart starts at 70, the square
    // at 50, and the two faces with a common edge lie below that and are skipped. The sum proves
    // the split. Cutting a dart along its outer diagonal gives two overlapping triangles whose
    // areas add up to more than its 50 m2.
    double square = 0, dart = 0;
    for (const auto& tri : t.TriangleList) {
        const TTerrainPoint& p = t.PointList[static_cast<size_t>(tri.Points[0])];
        const TTerrainPoint& q = t.PointList[static_cast<size_t>(tri.Points[1])];
        const TTerrainPoint& r = t.PointList[static_cast<size_t>(tri.Points[2])];
        // Half the cross product of two sides. The absolute value makes the result independent of
        // the direction in which the corners run.
        const double area = std::fabs((q.FX - p.FX) * (r.FY - p.FY) - (q.FY - p.FY) * (r.FX - p.FX)) / 2;
        if (p.FX >= 70)
            dart += area;
        else if (p.FX >= 50)
            square += area;
    }
    EXPECT_NEAR(square, 100, 1e-9);
    EXPECT_NEAR(dart, 50, 1e-9);
    // Two triangles have six corners, and the common edge brings them down to four points. Looking
    // for unnamed points in the 10 by 10 square keeps the survey points out of the count.
    int corners = 0;
    for (const TTerrainPoint& p : t.PointList)
        if (p.FName.empty() && p.FX >= 0 && p.FX <= 10 && p.FY >= 0 && p.FY <= 10)
            ++corners;
    EXPECT_EQ(corners, 4);
}

TEST_F(DxfIn, TheBlockPointIsATerrainPointThroughItsInsertionLayer)
{
    TTerrain& t = Current();
    Reader->ImportClass = {true, false, false, false, false, false};
    // The point itself stands on PTS inside the block, as the pre-processing counts show. The
    // class is set to BLK, the layer of the insertion, and that must be enough to bring the point
    // in.
    Reader->ImportClassLayer = {"BLK", "", "", "", "", ""};
    Import(Fixture("fixture_r2000.dxf"));
    // Base (5, 5, 0), point (5, 5, 7): at the insertion point, Z 7; the
    // nested one through OUTER at (1010, 0).
    bool single = false, nested = false;
    // In plan the point sits on the block's base, so (5, 5) less (5, 5) is (0, 0), and neither
    // scale nor rotation can move it off the insertion point. The flags gather over the loop since
    // the order of the points is not part of the test.
    for (const TTerrainPoint& p : t.PointList) {
        single |= std::hypot(p.FX - 100, p.FY - 200) < 1e-9 && p.FZ == 7;
        nested |= std::hypot(p.FX - 1010, p.FY) < 1e-9;
    }
    EXPECT_TRUE(single);
    EXPECT_TRUE(nested);
}

TEST_F(DxfIn, ThinningKeepsTheEndsOfANearlyStraightBreakline)
{
    TTerrain& t = Current();
    // SetUp leaves thinning off; this is the test that needs it on.
    Reader->MinPointAngleUsed = true;
    Reader->MinPointAngle = 2;
    ImportTerrain(Fixture("fixture_r2000.dxf"));
    ASSERT_EQ(t.POBList.size(), 1u);
    EXPECT_EQ(t.POBList[0].Count(), 2);
}

TEST_F(DxfIn, ABreaklinesBulgesBecomeChordsOfItsArc)
{
    // As ezdxf reads the file back: the semicircle's centre (25, 0), radius
    // 25, below the chord, at height 4; the quarter arc of centre (110, 0),
    // radius 10.
    TTerrain& t = Current();
    ImportTerrain(Fixture("bulges.dxf"));
    ASSERT_EQ(t.POBList.size(), 2u);
    // The circle an arc of the fixture lies on, with the height expected along it. Below says that
    // the arc runs on the side of negative Y.
    struct TArc {
        double CX, CY, R, Z;
        bool Below;
    };
    // In the order of the breaklines in POBList, as both are indexed by i.
    const TArc arcs[] = {{25, 0, 25, 4, true}, {110, 0, 10, 0, false}};
    for (size_t i = 0; i < 2; ++i) {
        const TTerrainLine& l = t.POBList[i];
        const TArc& a = arcs[i];
        ASSERT_GT(l.Count(), 5) << i;
        double farthest = 0;
        for (int32_t k = 0; k < l.Count(); ++k) {
            // A breakline stores indices into the terrain's PointList, not the points themselves.
            const TTerrainPoint& p = t.PointList[static_cast<size_t>(l.POBPointList[static_cast<size_t>(k)])];
            EXPECT_NEAR(std::hypot(p.FX - a.CX, p.FY - a.CY), a.R, 1e-6) << i << " " << k;
            EXPECT_NEAR(p.FZ, a.Z, 1e-9);
            if (a.Below) {
                EXPECT_LE(p.FY, 1e-9);
            }
            // The largest distance from the X axis shows that the arc really bulges out: the
            // semicircle must get down to Y -25. The tolerance below is 0.1 because the chords
            // need not have a vertex at the very lowest point.
            farthest = std::max(farthest, std::fabs(p.FY));
        }
        EXPECT_NEAR(farthest, a.Below ? 25 : 10, 0.1) << i;
        // Each chord stays within a tenth of the arc.
        for (int32_t k = 0; k + 1 < l.Count(); ++k) {
            // A chord is farthest from its arc at its middle, where the gap is the radius less the
            // middle's distance from the centre. For radius 25 a gap of 0.1 allows a chord of
            // about 10.3 degrees, so the semicircle needs at least 18. For radius 10 it allows
            // about 16.2 degrees, so the quarter arc needs 6.
            const TTerrainPoint& p = t.PointList[static_cast<size_t>(l.POBPointList[static_cast<size_t>(k)])];
            const TTerrainPoint& q = t.PointList[static_cast<size_t>(l.POBPointList[static_cast<size_t>(k + 1)])];
            const double mid = std::hypot((p.FX + q.FX) / 2 - a.CX, (p.FY + q.FY) / 2 - a.CY);
            EXPECT_LE(a.R - mid, 0.1 + 1e-9) << i << " " << k;
        }
    }
}

TEST_F(DxfIn, AClosedBreaklineStartsAndEndsOnOneVertex)
{
    TTerrain& t = Current();
    Reader->ImportClass = {false, false, false, false, true, false};
    Reader->ImportClassLayer = {"", "", "", "", "B", ""};
    Reader->LoadPOB = true;
    // Group 90 gives three vertices and bit 1 of group 70 closes the polyline: (0, 0), (10, 0),
    // (10, 10).
    Import(Snippet(File("AC1015", "  0\nLWPOLYLINE\n  8\nB\n 90\n3\n 70\n1\n 10\n0\n 20\n0\n 10\n10\n 20\n0\n 10\n10\n 20\n10\n")));
    ASSERT_EQ(t.POBList.size(), 1u);
    const TTerrainLine& l = t.POBList[0];
    // Four entries over three points: the last entry repeats the index of the first. A fourth
    // point at the same place would leave the ring open in the terrain's own terms, which is why
    // PointCount is checked too.
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l.POBPointList.front(), l.POBPointList.back());
    EXPECT_EQ(t.PointCount(), 3);
}

TEST_F(DxfIn, WithoutACurrentTerrainTheDataGoesToANewOne)
{
    // Current() is not called here, since it would create the very terrain that the import has to
    // make for itself.
    ASSERT_EQ(Set->CurrentTerrain, nullptr);
    ImportTerrain(Fixture("fixture_r2000.dxf"));
    ASSERT_NE(Set->CurrentTerrain, nullptr);
    EXPECT_GT(Set->CurrentTerrain->PointCount(), 4);
}

// ---- hand-written files ----

TEST_F(DxfIn, ALayerOffIsHiddenItsColourKeptAndBadColoursAreWhite)
{
    const std::string tables = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n"
                               "  0\nLAYER\n  2\nOff\n 62\n-5\n  0\nLAYER\n  2\nZero\n 62\n0\n"
                               "  0\nLAYER\n  2\nBig\n 62\n300\n  0\nENDTAB\n  0\nENDSEC\n";
    Import(Snippet(File("AC1015", "", tables)));
    ASSERT_NE(Drawing->LayerByName("Off"), nullptr);
    // A negative colour number switches the layer off and its absolute value is the colour: -5 is
    // index 5, blue, stored as 0xRRGGBB. Layer colours run from 1 to 255, so 0 and 300 fall
    // outside and turn white.
    EXPECT_EQ(Drawing->LayerByName("Off")->Color, 0x0000FF);
    EXPECT_EQ(Drawing->LayerByName("Zero")->Color, 0xFFFFFF);
    EXPECT_EQ(Drawing->LayerByName("Big")->Color, 0xFFFFFF);
}

TEST_F(DxfIn, TheLineTypeScaleComesFromTheHeaderOrThePrintScale)
{
    Project.Prefs->SetPrintScaleX(1000);
    const std::string line = "  0\nLINE\n  8\nL\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    // Written out in full because File() has no place for further header variables.
    Import(Snippet("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$LTSCALE\n 40\n2\n  0\nENDSEC\n"
                   "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n  0\nEOF\n"));
    ASSERT_EQ(Items<TDrawingLine>("L").size(), 1u);
    EXPECT_DOUBLE_EQ(Items<TDrawingLine>("L")[0]->LTypeFactor, 2);
    Import(Snippet(File("AC1015", line)));
    ASSERT_EQ(Items<TDrawingLine>("L").size(), 2u);
    // The second import adds its line behind the first, hence index 1. Its file has no $LTSCALE,
    // so the print scale of 1000 gives 100; the 2 of the earlier file must not linger in the
    // reader.
    EXPECT_DOUBLE_EQ(Items<TDrawingLine>("L")[1]->LTypeFactor, 100);
}

TEST_F(DxfIn, ReadingStopsAtTheFirstViewportUnlessViewportsAreImported)
{
    const std::string text = File("AC1015", "  0\nLINE\n  8\nL\n  0\nVIEWPORT\n  8\nL\n  0\nLINE\n  8\nL\n");
    Import(Snippet(text));
    EXPECT_EQ(Items<TDrawingLine>("L").size(), 1u);
    Reader->ImportViewports = true;
    Import(Snippet(text));
    // One line from the first import and both lines from the second, as the two go into the same
    // drawing.
    EXPECT_EQ(Items<TDrawingLine>("L").size(), 3u);
}

TEST_F(DxfIn, ASelfInsertingBlockStopsAndAnEarlyOrPaperSpaceInsertMakesNothing)
{
    const std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n"
                               "  0\nBLOCK\n  2\nSELF\n 10\n0\n 20\n0\n  0\nLINE\n  8\nS\n 11\n1\n"
                               "  0\nINSERT\n  2\nSELF\n  0\nENDBLK\n"
                               "  0\nBLOCK\n  2\nPAPER\n 67\n1\n  0\nLINE\n  8\nP\n 11\n1\n  0\nENDBLK\n"
                               "  0\nENDSEC\n";
    // The insertion of SELF draws its line once, and the insertion of SELF within itself is not
    // followed. PAPER carries 67 = 1, which marks paper space, so its line is not drawn.
    Import(Snippet(File("AC1015", "  0\nINSERT\n  2\nSELF\n 10\n5\n  0\nINSERT\n  2\nPAPER\n", blocks)));
    EXPECT_EQ(Items<TDrawingLine>("S").size(), 1u);
    EXPECT_TRUE(Items<TDrawingLine>("P").empty());
    // An insertion before its definition inserts nothing.
    Drawing = std::make_unique<TDrawing>(&Project);
    Reader->Drawing = Drawing.get();
    // ENTITIES comes before BLOCKS here. An insertion is resolved when it is read, and LATE is not
    // known at that moment.
    Import(Snippet("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                   "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nLATE\n  0\nENDSEC\n"
                   "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nLATE\n  0\nLINE\n  8\nS\n  0\nENDBLK\n  0\nENDSEC\n"
                   "  0\nEOF\n"));
    EXPECT_TRUE(Items<TDrawingLine>("S").empty());
}

TEST_F(DxfIn, ShortEntitiesProduceNothingAndReadingGoesOn)
{
    const std::string entities =
        "  0\nLWPOLYLINE\n  8\nA\n 90\n1\n 10\n0\n 20\n0\n"                   // a count of 1 ends at once
        "  0\nLWPOLYLINE\n  8\nA\n 90\n2\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n 10\n2\n 20\n2\n"  // more than counted
        "  0\nCIRCLE\n  8\nA\n 40\n0\n"                                          // no radius
        "  0\nTEXT\n  8\nA\n  1\n\n"                                             // no text
        "  0\nATTRIB\n  8\nA\n  1\nhidden\n 70\n1\n"                             // invisible attribute
        "  0\nDIMENSION\n  8\nA\n  2\n*D1\n"
        "  0\nLINE\n  8\nA\n 10\n+.5\n 20\n-.25\n 11\n1E+2\n 21\n1\n";         // numbers as writers spell them
    Import(Snippet(File("AC1015", entities)));
    const auto lines = Items<TDrawingLine>("A");
    ASSERT_EQ(lines.size(), 2u);
    // The count in group 90 says 2 but three vertices follow, and all three are kept. Only this
    // polyline and the last LINE leave anything on the layer.
    EXPECT_EQ(lines[0]->Count(), 3);
    // Strict number reading still has to take a leading plus sign, a missing digit before the
    // point and a capital E: +.5 is 0.5 and 1E+2 is 100.
    EXPECT_DOUBLE_EQ(lines[1]->GetPointX(0), 0.5);
    EXPECT_DOUBLE_EQ(lines[1]->GetPointY(0), -0.25);
    EXPECT_DOUBLE_EQ(lines[1]->GetPointX(1), 100);
    EXPECT_TRUE(Items<TDrawingCircle>("A").empty());
    EXPECT_TRUE(Items<TDrawingString>("A").empty());
}

// A file the reader cannot read whole is refused with the line it stands
// on, and the pass takes back what it had made: the drawing's layers, their
// items and colours and the line types are as before, and the terrain gets
// nothing. The line numbers are counted by hand in the texts below.
TEST_F(DxfIn, BadNumbersCodesBinaryAndCutFilesAreRefusedWithTheirLineAndLeaveAllAsItWas)
{
    // Lines 1-10: the header; 11-18 open TABLES and its LAYER table.
    const std::string tables = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n"
                               "  0\nLAYER\n  2\nOld\n 62\n1\n"     // lines 19-24: the existing layer turns red
                               "  0\nLAYER\n  2\nFresh\n 62\n3\n"   // lines 25-30: a new layer
                               "  0\nENDTAB\n  0\nENDSEC\n";        // lines 31-34
    // Lines 35-38 open ENTITIES: a line on each layer (39-50, 51-62) and a
    // terrain point (63-72); a bad line from line 73 on, its X on line 78
    // and its Y on line 80.
    const std::string good = "  0\nLINE\n  8\nOld\n 10\n1\n 20\n1\n 11\n2\n 21\n2\n"
                             "  0\nLINE\n  8\nFresh\n 10\n1\n 20\n1\n 11\n2\n 21\n2\n"
                             "  0\nPOINT\n  8\nPTS\n 10\n5\n 20\n5\n 30\n7\n";
    // Puts one faulty LINE behind the good entities, so that by the time the error is met the pass
    // has already made layers, lines and a terrain point that it must take back.
    const auto bad = [&](const std::string& x, const std::string& y) {
        return File("AC1015", good + "  0\nLINE\n  8\nOld\n 10\n" + x + "\n 20\n" + y + "\n 11\n0\n 21\n0\n",
                    tables);
    };
    const std::string whole = File("AC1015", good, tables);
    const std::string upToThePoint = whole.substr(0, whole.find("  0\nPOINT"));
    // γραμμή is the word for line in the program's Greek messages. The blank or comma after the
    // number is part of the match, so that 78 cannot be found within a longer number. Numbers
    // beyond the limits must also name the range ±1e9. The binary row gives its length of 22
    // explicitly, since the marker ends in a zero byte at which a plain string literal would stop.
    const struct {
        const char* Case;
        std::string Text;
        std::vector<std::string> Told;  // what the message names
    } rows[] = {
        {"nan", bad("nan", "0"), {"γραμμή 78 ", "«nan»"}},
        {"a decimal comma", bad("12,5", "0"), {"γραμμή 78 ", "«12,5»"}},
        {"trailing letters", bad("1", "3e2x"), {"γραμμή 80 ", "«3e2x»"}},
        {"no number", bad("", "0"), {"γραμμή 78 ", "«»"}},
        {"infinite", bad("1", "-inf"), {"γραμμή 80 ", "«-inf»"}},
        {"beyond the limits", bad("1e300", "0"), {"γραμμή 78 ", "1e300", "±1e9"}},
        {"beyond a double", bad("1", "1e999"), {"γραμμή 80 ", "1e999", "±1e9"}},
        {"a code that is no number", File("AC1015", good + "  0\nLINE\n  8\nOld\nten\n1\n", tables),
         {"γραμμή 77 ", "«ten»"}},
        {"cut inside the entities", upToThePoint + "  0\nPOINT\n  8\nPTS\n 10\n5\n", {"γραμμή 68,", "ENTITIES"}},
        {"cut after a code", upToThePoint + "  0\nPOINT\n  8\nPTS\n 10", {"γραμμή 67,", "ENTITIES"}},
        {"cut before its last ENDSEC", whole.substr(0, whole.rfind("  0\nENDSEC")), {"γραμμή 72,", "ENTITIES"}},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(40, '\x01'), {"ASCII"}},
        {"garbage", "garbage\n\n\n", {"γραμμή 1 ", "«garbage»"}},
        {"text of another kind", "x;y;z\n1;2;3\n", {"γραμμή 1 ", "«x;y;z»"}},
        {"empty", "", {"κενό"}},
    };
    Reader->ImportClass = {true, false, false, false, false, false};
    Reader->ImportClassLayer = {"PTS", "", "", "", "", ""};
    // A layer that exists before the import, green and with one line. The file's table turns it
    // red and its entities add to it, so a pass that is not fully taken back shows in the colour
    // or the count.
    TDrawingLayer* old = Drawing->NewLayer("Old");
    old->SetColor(0x00FF00);
    old->NewLine();
    const int32_t lineTypes = LineTypeCount();
    // One reader and one drawing serve all the rows, so each refusal must also leave the reader
    // fit for the next file.
    for (const auto& row : rows) {
        const fs::path file = Snippet(row.Text);
        std::string told;
        try {
            Import(file);
        } catch (const EVialtroError& e) {
            told = e.what();
        }
        // told is still empty if nothing was thrown. The ASSERT ends the test there, because the
        // checks below make sense only after a refusal.
        ASSERT_FALSE(told.empty()) << row.Case << ": read as if whole";
        for (const std::string& part : row.Told)
            EXPECT_NE(told.find(part), std::string::npos) << row.Case << ": " << told;
        EXPECT_NE(told.find(file.filename().string()), std::string::npos) << row.Case << ": " << told;
        EXPECT_EQ(Drawing->LayerByName("Fresh"), nullptr) << row.Case;
        EXPECT_EQ(Drawing->LayerByName("PTS"), nullptr) << row.Case;
        EXPECT_EQ(old->Count(), 1) << row.Case;
        EXPECT_EQ(old->Color, 0x00FF00) << row.Case;
        EXPECT_EQ(Drawing->Count(), 2) << row.Case;  // the default layer and Old
        EXPECT_EQ(LineTypeCount(), lineTypes) << row.Case;
        // Current() creates a terrain if the refused pass left none, so the count must be 0 either
        // way.
        EXPECT_EQ(Current().PointCount(), 0) << row.Case;
    }
    // The same file whole reads, and one that closed its sections without
    // EOF is whole too.
    for (const std::string& text : {whole, whole.substr(0, whole.rfind("  0\nEOF"))}) {
        // Each whole text gets a drawing of its own, so the counts of 1 are exact. The pointer old
        // is dead from here on.
        Drawing = std::make_unique<TDrawing>(&Project);
        Reader->Drawing = Drawing.get();
        Import(Snippet(text));
        EXPECT_EQ(Items<TDrawingLine>("Old").size(), 1u);
        EXPECT_EQ(Items<TDrawingLine>("Fresh").size(), 1u);
        EXPECT_GT(Current().PointCount(), 0);
    }
}

TEST_F(DxfIn, AMissingFileRaises)
{
    // Setting the name stands outside the EXPECT_THROW: a missing file is reported by the import,
    // not by naming it.
    Reader->SetFileName((Dir.Path / "missing.dxf").string());
    EXPECT_THROW(Reader->ImportDXF(), EVialtroError);
}

TEST_F(DxfIn, InsertsAtADownwardExtrusionMirrorTheirPoint)
{
    const std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n  0\nLINE\n  8\nM\n 11\n1\n"
                               "  0\nENDBLK\n  0\nENDSEC\n";
    Import(Snippet(File("AC1015", "  0\nINSERT\n  2\nB\n 10\n10\n 20\n20\n 230\n-1\n", blocks)));
    const auto lines = Items<TDrawingLine>("M");
    ASSERT_EQ(lines.size(), 1u);
    // Group 230 = -1 points the extrusion down, and in that system the X axis runs the other way
    // while Y stays: the insertion at (10, 20) lands on (-10, 20).
    EXPECT_DOUBLE_EQ(lines[0]->GetPointX(0), -10);
    EXPECT_DOUBLE_EQ(lines[0]->GetPointY(0), 20);
}

TEST_F(DxfIn, APolylineElevationGoesToVerticesWithoutAZ)
{
    // %X is replaced by the X of each vertex. There is no group 30 here, so the height can come
    // only from the 12.5 of the POLYLINE itself.
    const std::string vertex = "  0\nVERTEX\n  8\nE\n 10\n%X\n 20\n0\n";
    std::string entities = "  0\nPOLYLINE\n  8\nE\n 66\n1\n 10\n0\n 20\n0\n 30\n12.5\n";
    for (const char* x : {"0", "5", "10"}) {
        std::string v = vertex;
        v.replace(v.find("%X"), 2, x);
        entities += v;
    }
    entities += "  0\nSEQEND\n";
    // A polyface mesh makes nothing.
    entities += "  0\nPOLYLINE\n  8\nMesh\n 70\n64\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n1\n 20\n1\n  0\nSEQEND\n";
    Import(Snippet(File("AC1015", entities)));
    const auto lines = Items<TDrawingLine>("E");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(lines[0]->GetPointZ(i), 12.5);
    EXPECT_TRUE(Items<TDrawingLine>("Mesh").empty());
}

// The sample terrain as the program's own DXF export writes it comes back:
// every point with its height, every triangle (the sample's points have no
// names: their name texts are empty).
TEST_F(DxfIn, TheProgramsOwnTerrainExportReadsBackIntoTheSameTerrain)
{
    const fs::path file = fs::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." / "export" / "tests" / "data" /
                          "sample_terrain.dxf";
    ASSERT_TRUE(fs::exists(file));
    TTerrain& t = Current();
    Reader->ImportClass = {true, true, true, true, false, false};
    Reader->ImportClassLayer = {"POINTS", "POINT_ELEVATIONS", "POINT_NAMES", "TRIANGLES", "", ""};
    Reader->PointTextMatching = 1;
    // Terrain data only: whatever belongs to no class is not to be drawn.
    Reader->ImportDrawing = false;
    Import(file);
    EXPECT_EQ(t.PointCount(), 402);
    EXPECT_EQ(t.TriangleCount(), 717);
    for (const TTerrainPoint& p : t.PointList)
        EXPECT_GT(p.FZ, 50) << p.FX << " " << p.FY;
    // Nothing went into the drawing.
    for (int32_t i = 0; i < Drawing->Count(); ++i)
        EXPECT_EQ(Drawing->Layer(i)->Count(), 0) << Drawing->Layer(i)->Name;
}

// The strict reading keeps every drawing the program ships and its tests
// read: the templates, the vehicle drawings and the files its own writers
// made.
TEST_F(DxfIn, EveryDrawingOfTheRepositoryReadsWhole)
{
    const fs::path root = fs::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." / "..";
    // The exact count at the end catches a folder whose drawings have gone, where the loop would
    // otherwise pass without reading them. Adding or removing a drawing in these folders means
    // changing that number.
    int files = 0;
    for (const char* dir : {"resources/dxf", "analysis/swept/ui/tests/data", "graphics/drivers/tests/data",
                            "profile/print/tests/data", "road/sight/tests/data", "sections/print/tests/data/golden",
                            "terrain/export/tests/data", "view3d/export/tests/data"})
        for (const auto& entry : fs::directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".dxf" && ext != ".DXF")
                continue;
            ++files;
            // A new drawing per file keeps the layers of one from affecting the next.
            // EXPECT_NO_THROW lets the loop go on, so one run names all the files that are
            // refused.
            Drawing = std::make_unique<TDrawing>(&Project);
            Reader->Drawing = Drawing.get();
            EXPECT_NO_THROW(Import(entry.path())) << entry.path();
        }
    EXPECT_EQ(files, 11);
}

// The terrain ASCII files: what the writer puts in the three files, how the
// reader ties triangles and lines to the points by name, what it leaves out
// and reports, and that a bad point line merges nothing.
#include "terrain/terrain_ascii_files.h"

#include "core/codepage.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// Holds the texts of up to three files as streams, with the record of pointers to them that the
// import takes. The pointers lead to this object's own members, so it must stay in place while the
// import runs. The texts are copied, so a caller may pass temporary strings.
struct TFiles {
    std::istringstream Points, Triangles, Lines;
    TGroundAsciiStreams Streams;
    TFiles(const std::string& grd, const char* trg = nullptr, const char* bkl = nullptr)
        : Points(grd), Triangles(trg ? trg : ""), Lines(bkl ? bkl : "")
    {
        Streams.Points = &Points;
        Streams.PointsName = "t.GRD";
        // A null text leaves the stream pointer as it was, so the file counts as not given,
        // whereas an empty text would be a file without lines.
        if (trg) {
            Streams.Triangles = &Triangles;
            Streams.TrianglesName = "t.TRG";
        }
        if (bkl) {
            Streams.Lines = &Lines;
            Streams.LinesName = "t.BKL";
        }
    }
};

// A terrain without automatic names, with a layer.
struct TTarget {
    TTerrain T{nullptr};
    TTarget()
    {
        // With automatic naming off, a point bears only the name that a test or a file gives it,
        // and may have none.
        T.Settings.PointNaming = false;
        T.CurrentLayer = T.NewLayer();
    }
};

// Each name is followed by a semicolon, so a point without a name still shows as a lone one.
std::string Names(const TTerrain& t)
{
    std::string s;
    for (const TTerrainPoint& p : t.PointList)
        s += std::string(p.FName) + ";";
    return s;
}

// Runs any one of the three writers. The export names are worked out anew on each call, so names
// changed just before it are seen.
std::string Written(void (*write)(std::ostream&, const TTerrain&, const TGroundAsciiNames&), const TTerrain& t)
{
    std::ostringstream out;
    write(out, t, GroundAsciiExportNames(t));
    return out.str();
}

}  // namespace

TEST(GroundAsciiFiles, ThePointLineHasThreeDecimalsCommaBlankAndCrLf)
{
    TTarget f;
    // The values are chosen for the number form: 2e6 must come out without an exponent, and 3.0004
    // is rounded to 3.000.
    AddPoints(f.T, {{1234.5, 5678.25, 101}, {-0.5, 2e6, 3.0004}});
    f.T.PointList[0].FName = "P17";
    f.T.PointList[1].FName = "Σ1";
    EXPECT_EQ(Written(WriteGroundPoints, f.T),
              "1234.500, 5678.250, 101.000, P17\r\n-0.500, 2000000.000, 3.000, " + Utf8ToAnsi("Σ1") + "\r\n");
}

TEST(GroundAsciiFiles, TrianglesAndLinesWriteTheExportNamesAndTheKindHeaders)
{
    TTarget f;
    // Point 2 stays unnamed and is written as its position counted from 0, "2". Point 3 repeats
    // the name "A" and becomes "A (3)".
    AddPoints(f.T, {{0, 0}, {10, 0}, {0, 10}, {10, 10}});
    f.T.PointList[0].FName = "A";
    f.T.PointList[1].FName = "B";
    f.T.PointList[3].FName = "A";
    AddTriangles(f.T, {{0, 2, 1}});
    // The three kinds are written with the headers 1, 2 and 3, in this order, and each block ends
    // with "*".
    for (const int32_t kind : {pobBreakline, pobPerimeter, pobOasis}) {
        TTerrainLine& l = f.T.NewLine(kind);
        l.POBPointList = {0, 1, 3};
    }
    Relink(f.T);
    const TTerrainTriangle& t = f.T.TriangleList[0];
    const std::vector<std::string> names{"A", "B", "2", "A (3)"};
    // The expected line is built from the vertices as the terrain holds them, so the test does not
    // depend on the order in which they were passed in.
    EXPECT_EQ(Written(WriteGroundTriangles, f.T), names[static_cast<size_t>(t.Points[0])] + ", " +
                                                      names[static_cast<size_t>(t.Points[1])] + ", " +
                                                      names[static_cast<size_t>(t.Points[2])] + "\r\n");
    EXPECT_EQ(Written(WriteGroundLines, f.T),
              "1\r\nA\r\nB\r\nA (3)\r\n*\r\n2\r\nA\r\nB\r\nA (3)\r\n*\r\n3\r\nA\r\nB\r\nA (3)\r\n*\r\n");
}

TEST(GroundAsciiFiles, ExportNamesAreMadeUniqueAndTheQuestionCountsWhatChanged)
{
    TTarget f;
    AddPoints(f.T, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}});
    // Point 5 has no name and point 1 already holds "5", so it ends as "5 (5)". The "a" at
    // position 8 meets the "A" at position 3.
    const char* own[] = {"x", "5", "y", "A", "z", "", "w", "v", "a", "q,r\nS"};
    for (size_t i = 0; i < 10; ++i)
        f.T.PointList[i].FName = own[i];
    const TGroundAsciiNames n = GroundAsciiExportNames(f.T);
    // An unnamed point takes its position, renamed while another holds it;
    // a name repeated without regard to case gets its position appended;
    // a comma and a line break become '_'.
    EXPECT_EQ(n.Names, (std::vector<std::string>{"x", "5", "y", "A", "z", "5 (5)", "w", "v", "a (8)", "q_r_S"}));
    // Point 5 counts twice, here as unnamed and below as renamed, since the name it was given was
    // taken. The other renamed point is "a (8)".
    EXPECT_EQ(n.Unnamed, 1);
    EXPECT_EQ(n.Renamed, 2);
    // Points are counted and not characters: the comma and the line break are in one name.
    EXPECT_EQ(n.Replaced, 1);
    EXPECT_EQ(GroundAsciiExportQuestion(n),
              "Βρέθηκε 1 σημείο χωρίς όνομα, καθώς και 2 σημεία με μή μοναδικό όνομα, καθώς και 1 σημείο με "
              "χαρακτήρες στο όνομα που δεν γράφονται στο αρχείο.\r\rΝα γίνουν διορθώσεις και να προχωρήσει η "
              "εξαγωγή;");
    // A name that collides twice counts twice.
    f.T.PointList[1].FName = "A";
    f.T.PointList[2].FName = "A (3)";
    f.T.PointList[9].FName = "A";
    const TGroundAsciiNames twice = GroundAsciiExportNames(f.T);
    EXPECT_EQ(twice.Names[2], "A (3)");
    EXPECT_EQ(twice.Names[3], "A (3) (3)");
    EXPECT_EQ(twice.Names[5], "5");
    EXPECT_EQ(twice.Names[9], "A (9)");
    EXPECT_EQ(twice.Renamed, 4);
    // Nothing to correct: no question.
    TTarget clean;
    AddPoints(clean.T, {{0, 0}});
    clean.T.PointList[0].FName = "P";
    EXPECT_EQ(GroundAsciiExportQuestion(GroundAsciiExportNames(clean.T)), "");
    // Only the counts above zero get a part in the question, and three points need the plural
    // form.
    EXPECT_EQ(GroundAsciiExportQuestion({{}, 3, 0, 0}), "Βρέθηκαν 3 σημεία χωρίς όνομα.\r\rΝα γίνουν διορθώσεις και "
                                                       "να προχωρήσει η εξαγωγή;");
}

TEST(GroundAsciiFiles, NamesFindTheirPointsWithoutCaseAndBlanksAroundFieldsAreDropped)
{
    TTarget f;
    // The files hold their texts in the code page.
    TFiles files(Utf8ToAnsi("  12.5 , 7 ,\t3.25 , A  \n0,0,0,P1\n10,0,1,p2\r\n0,10,2,Ω3\n"),
                 Utf8ToAnsi("p1, P2, a\nA,P1,ω3\n").c_str(), "1\nP1\np2\n*\n2\nA\nP1\nP2\n*\n");
    // The texts mix LF with CR LF, put blanks and a tab around fields, and refer to names in
    // another case, a Greek letter included. None of this may count as a rejection.
    const TGroundAsciiCounts c = ImportGroundAscii(f.T, files.Streams);
    EXPECT_FALSE(c.Any());
    ASSERT_EQ(f.T.PointCount(), 4);
    // A point keeps the spelling of the point file, whatever the case in which the other files
    // refer to it.
    EXPECT_EQ(Names(f.T), "A;P1;p2;Ω3;");
    EXPECT_DOUBLE_EQ(f.T.PointList[0].FX, 12.5);
    EXPECT_DOUBLE_EQ(f.T.PointList[0].FY, 7);
    EXPECT_DOUBLE_EQ(f.T.PointList[0].FZ, 3.25);
    EXPECT_EQ(f.T.PointList[0].FLayer->Name, "Ενότητα 1");
    EXPECT_EQ(f.T.TriangleCount(), 2);
    EXPECT_EQ(GroundAsciiImportReport(c), "");
    // Headers honoured: a breakline and a perimeter.
    ASSERT_EQ(f.T.POBCount(), 2);
    EXPECT_EQ(f.T.POBList[0].FPOBType, pobBreakline);
    // The names have become positions in the point list: P1 is 1 and p2 is 2.
    EXPECT_EQ(f.T.POBList[0].POBPointList, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(f.T.POBList[1].FPOBType, pobPerimeter);
    EXPECT_EQ(f.T.POBList[1].POBPointList, (std::vector<int32_t>{0, 1, 2}));
}

TEST(GroundAsciiFiles, UnresolvedAndAmbiguousReferencesAreLeftOutCountedAndReported)
{
    TTarget f;
    // Two points without a name repeat the empty name; B repeats too.
    TFiles files("0,0,0\n10,0,0\n0,10,0,B\n10,10,0,B\n5,5,0,C\n20,20,0,D\n",
                 ",C,D\nB,C,D\nX,C,D\nC,D,Y\n",
                 "1\nC\nD\n*\n1\nB\nC\n*\n\n1\nC\n*\n1\nZ\nC\nD\n*\n3\nC\nD\n*\n1\nC\nD");
    const TGroundAsciiCounts c = ImportGroundAscii(f.T, files.Streams);
    // The first bearer of a name is not counted: the second unnamed point and the second B make 2.
    EXPECT_EQ(c.RepeatedPoints, 2);
    // The empty name and B each stand for two points, so the first two triangles are ambiguous. X
    // and Y name no point and make the two missing ones.
    EXPECT_EQ(c.TrianglesAmbiguous, 2);
    EXPECT_EQ(c.TrianglesMissing, 2);
    // The blank line after a block is the next header and "1" a name that
    // no point bears.
    EXPECT_EQ(c.LinesMissing, 2);
    // The block that refers to B, which two points bear.
    EXPECT_EQ(c.LinesAmbiguous, 1);
    EXPECT_EQ(c.LinesTooShort, 1);  // an oasis of two points
    // Every point is merged, the repeated ones too.
    EXPECT_EQ(f.T.PointCount(), 6);
    EXPECT_EQ(f.T.TriangleCount(), 0);
    // The first block and the last, which the file ends without its "*".
    ASSERT_EQ(f.T.POBCount(), 2);
    EXPECT_EQ(GroundAsciiImportReport(c),
              "Απορρίφθηκαν:\r\r2 σημεία λόγω μή μοναδικού ονόματος, \r\r2 τρίγωνα λόγω αναφοράς σε ανύπαρκτο "
              "σημείο, \r\r2 τρίγωνα λόγω αμφίσημης αναφοράς σε σημείο, \r\r2 ΓΑΚ λόγω αναφοράς σε ανύπαρκτο "
              "σημείο, \r\r1 ΓΑΚ λόγω αμφίσημης αναφοράς σε σημείο, \r\r1 ΓΑΚ λόγω πολύ λίγων σημείων.");
}

TEST(GroundAsciiFiles, ABadPointLineNamesFileAndLineAndMergesNothing)
{
    // Each text is refused for its own reason, among them a missing or empty field, an exponent
    // without digits, nan and inf, a value as large as 1e300, a blank inside a number, a doubled
    // sign and a lone point.
    const char* bad[] = {"1,2\n", "1,2,\n", "1,x,3\n", "1,2,3e\n", "1,2,nan\n", "1,2,inf\n", "1,2,1e300\n",
                         "1,,3\n", "\n", "1,2,3,A\n\n", "1 2,3,4\n", "--1,2,3\n", "1,2,.\n"};
    for (const char* text : bad) {
        TTarget f;
        // This point and its layer are there before the import, so that the counts below can show
        // that nothing was added.
        AddPoints(f.T, {{100, 100, 5}});
        TFiles files(std::string("0,0,0,A\n") + text, "A,A,A\n");
        try {
            ImportGroundAscii(f.T, files.Streams);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ETerrainAsciiFileError& e) {
            EXPECT_EQ(e.FileName, "t.GRD") << text;
            EXPECT_EQ(e.Line, std::string(text) == "1,2,3,A\n\n" ? 3 : 2) << text;
            EXPECT_EQ(std::string(e.what()), "Το αρχείο \"t.GRD\" δεν έχει έγκυρα δεδομένα στη γραμμή " +
                                                 std::to_string(e.Line));
        }
        // The good first line has not been merged either: the point file must be read to its end
        // before the terrain is changed.
        EXPECT_EQ(f.T.PointCount(), 1) << text;
        EXPECT_EQ(f.T.Layers.size(), 1u) << text;
    }
    // Signs, fractions, exponents and a leading '+' are numbers.
    TTarget f;
    // Digits may be missing on one side of the point, as in "-2." and ".25e+1", which is 2.5, and
    // the exponent may be a capital E.
    TFiles files("+1.5,-2.,.25e+1,A\n1E2,3e-1,-0,B\n");
    ImportGroundAscii(f.T, files.Streams);
    ASSERT_EQ(f.T.PointCount(), 2);
    EXPECT_DOUBLE_EQ(f.T.PointList[0].FX, 1.5);
    EXPECT_DOUBLE_EQ(f.T.PointList[0].FY, -2);
    EXPECT_DOUBLE_EQ(f.T.PointList[0].FZ, 2.5);
    EXPECT_DOUBLE_EQ(f.T.PointList[1].FX, 100);
}

TEST(GroundAsciiFiles, ALineLongerThanTheLimitStopsTheImport)
{
    TTarget f;
    // The point file is good and the triangle file has one line that is a single character over
    // the limit.
    TFiles files("0,0,0,A\n1,1,1,B\n2,0,0,C\n", (std::string(MaxGroundAsciiLineLength + 1, 'x') + "\n").c_str());
    try {
        ImportGroundAscii(f.T, files.Streams);
        ADD_FAILURE();
    } catch (const ETerrainAsciiFileError& e) {
        EXPECT_EQ(e.FileName, "t.TRG");
        EXPECT_EQ(e.Line, 1);
    }
    // The three good points are not merged, so an error in a later file also leaves the terrain as
    // it was.
    EXPECT_EQ(f.T.PointCount(), 0);
}

TEST(GroundAsciiFiles, ExportThenImportGivesBackPointsTrianglesAndLinesWithTheirExportNames)
{
    TTarget src;
    GridNetwork(src.T, 4, 10, [](double x, double y) { return x * 0.1 + y * 0.01; }, [](int, int) { return false; });
    for (size_t i = 0; i < src.T.PointList.size(); ++i)
        src.T.PointList[i].FName = i % 3 ? "N" + std::to_string(i) : "dup";
    // The corners of the grid of 4 by 4 points, which are numbered row by row.
    const std::vector<int32_t> perimeter{0, 3, 15, 12};
    src.T.NewLine(pobPerimeter).POBPointList = perimeter;
    src.T.NewLine(pobOasis).POBPointList = {5, 6, 10};
    Relink(src.T);
    // The names are worked out once and passed to all three writers, so that triangles and lines
    // refer to the points by the names the point file holds.
    const TGroundAsciiNames names = GroundAsciiExportNames(src.T);
    std::ostringstream grd, trg, bkl;
    WriteGroundPoints(grd, src.T, names);
    WriteGroundTriangles(trg, src.T, names);
    WriteGroundLines(bkl, src.T, names);
    TTarget dst;
    TFiles files(grd.str(), trg.str().c_str(), bkl.str().c_str());
    EXPECT_FALSE(ImportGroundAscii(dst.T, files.Streams).Any());
    ASSERT_EQ(dst.T.PointCount(), src.T.PointCount());
    for (size_t i = 0; i < src.T.PointList.size(); ++i) {
        EXPECT_EQ(std::string(dst.T.PointList[i].FName), names.Names[i]);
        // The files keep three decimals, so a height may differ by half of the last one, 0.0005.
        EXPECT_NEAR(dst.T.PointList[i].FZ, src.T.PointList[i].FZ, 5e-4);
    }
    ASSERT_EQ(dst.T.TriangleCount(), src.T.TriangleCount());
    for (int32_t i = 0; i < src.T.TriangleCount(); ++i) {
        const auto& p = src.T.TriangleList[static_cast<size_t>(i)].Points;
        // Points come back in file order, so the positions of the source serve for the copy too.
        // Only the set of vertices is compared, not which one comes first.
        EXPECT_TRUE(dst.T.TriangleList[static_cast<size_t>(i)].SameVertices(p[0], p[1], p[2]));
    }
    ASSERT_EQ(dst.T.POBCount(), 2);
    EXPECT_EQ(dst.T.POBList[0].FPOBType, pobPerimeter);
    EXPECT_EQ(dst.T.POBList[0].POBPointList, perimeter);
    EXPECT_EQ(dst.T.POBList[1].FPOBType, pobOasis);
}

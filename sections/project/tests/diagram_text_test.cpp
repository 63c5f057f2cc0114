// Diagram text files as the diagram import reads them: the pair marker in
// its spellings, dropped and comment lines, the decoding of the bytes and
// the line numbers of what could not be read.
#include "sections/project/diagram_text.h"

#include "diagrams/model/diagramma.h"

#include "core/program_settings.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

using namespace vialtro;

TEST(DiagramTextFile, TwoZerosWithAnySeparatorMakeAPairFileSplitAtTheFirst)
{
    for (const char* marker : {"0 0", "0;0", "0,0", " 0 \t; 0 ", "0\t0"}) {
        TDiagramTextFile f;
        f.Prepare(std::string("100 1.5\n200;2.5;30\n") + marker + "\n100 -1\n0 0\n");
        EXPECT_TRUE(f.PairsOk) << marker;
        EXPECT_FALSE(f.SingleOk);
        ASSERT_EQ(f.Left.size(), 2u) << marker;
        EXPECT_EQ(f.Left[1].Xth, 200);
        EXPECT_EQ(f.Left[1].Value, 2.5);
        EXPECT_EQ(f.Left[1].Radius, 30);
        // Past the first marker a "0 0" is a point of the right diagram.
        ASSERT_EQ(f.Right.size(), 2u);
        EXPECT_EQ(f.Right[0].Value, -1);
        EXPECT_EQ(f.Right[1].Xth, 0);
        EXPECT_TRUE(f.Messages.empty());
    }
    TDiagramTextFile single;
    single.Prepare("0 0.5\n0.0 0\n");
    EXPECT_TRUE(single.SingleOk);
    EXPECT_EQ(single.Single.size(), 2u);
}

TEST(DiagramTextFile, StarLinesAreDroppedFirstAndHashLinesAreComments)
{
    TDiagramTextFile f;
    f.Prepare("* 0 0\n  *0;0\n# 0 0 a comment\n10 1\n# not a point\n20 2\n");
    EXPECT_FALSE(f.PairsOk);
    ASSERT_EQ(f.Lines.size(), 4u);
    EXPECT_EQ(f.Lines[0], "# 0 0 a comment");
    EXPECT_EQ(f.LineNumbers[0], 3);
    ASSERT_EQ(f.Single.size(), 2u);
    EXPECT_EQ(f.Single[1].Xth, 20);
    EXPECT_TRUE(f.Messages.empty());
}

TEST(DiagramTextFile, LinesThatAreNotPointsAreReportedWithTheirFileLineNumbers)
{
    TDiagramTextFile f;
    f.Prepare("*dropped\n10 1\nabc 2\n30\n40 4 r\n\n50 5\n" + std::string(5000, '7') + " 1\n60 1e999\n");
    ASSERT_EQ(f.Single.size(), 3u);
    EXPECT_EQ(f.Single[1].Xth, 40);
    EXPECT_EQ(f.Single[1].Radius, 0);
    ASSERT_EQ(f.Messages.size(), 5u);
    for (auto [i, line] : {std::pair{0, "3"}, std::pair{1, "4"}, std::pair{2, "5"}, std::pair{3, "8"}, std::pair{4, "9"}})
        EXPECT_NE(f.Messages[i].find(std::string(" ") + line + ":"), std::string::npos) << f.Messages[i];
}

TEST(DiagramTextFile, TheBytesAreReadByTheirByteOrderMarkElseInTheAnsiCodePage)
{
    const std::string ansi = "# \xC5\xC4\xC1\xD6\xCF\xD3\r\n10 1\r\n";
    const std::string utf8 = "\xEF\xBB\xBF# ΕΔΑΦΟΣ\r\n10 1\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"# ΕΔΑΦΟΣ\r\n10 1\r\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    for (const std::string& bytes : {ansi, utf8, utf16}) {
        TDiagramTextFile f;
        f.Prepare(bytes);
        ASSERT_EQ(f.Lines.size(), 2u);
        EXPECT_EQ(f.Lines[0], "# ΕΔΑΦΟΣ");
        EXPECT_EQ(f.Single.size(), 1u);
    }
}

// Also stations less than the diagram key's tolerance apart, which the
// diagram's own insertion takes as equal and kept in the file's order.
TEST(DiagramTextFile, PointsGoIntoTheDiagramInStrictStationOrderAlsoWithinTheKeysTolerance)
{
    struct TCase {
        const char* Text;
        std::vector<std::pair<double, double>> Points;  // station, value
    };
    for (const TCase& c : {
             TCase{"30 3\n10 1\n20 2 5\n", {{10, 1}, {20, 2}, {30, 3}}},
             TCase{"10 1\n10.0004 2\n10.0002 3\n", {{10, 1}, {10.0002, 3}, {10.0004, 2}}},
             TCase{"0.0000001 10\n0 2\n0 -1\n", {{0, 2}, {0, -1}, {0.0000001, 10}}},
             // Equal stations keep the file's order: a jump.
             TCase{"5 1\n5 7\n4 0\n", {{4, 0}, {5, 1}, {5, 7}}},
         }) {
        TDiagramTextFile f;
        f.Prepare(c.Text);
        TDiagramma d;
        TDiagramTextFile::AddPoints(d, f.Single);
        std::vector<std::pair<double, double>> got;
        for (const TDiagrammaPoint& p : d.Points())
            got.emplace_back(p.X, p.Y);
        EXPECT_EQ(got, c.Points) << c.Text;
    }
    TDiagramTextFile f;
    f.Prepare("20 2 5\n");
    TDiagramma d;
    TDiagramTextFile::AddPoints(d, f.Single);
    EXPECT_EQ(d.iPoint(0)->R, 5);
}

// What the export writes the import reads back: the points of a single
// diagram and of a pair, the start chainage added and taken off again, and
// a point at chainage 0 with value 0 never taken for the pair's marker.
TEST(DiagramTextFile, ExportedSinglesAndPairsReadBackPointForPoint)
{
    const int decimals = SecExportAsciiXYDecs;
    SecExportAsciiXYDecs = 4;
    TDiagramma left, right;
    left.Name = "Διάγραμμα επικλίσεων αριστερά";
    for (auto [x, y, r] : {std::tuple{0.0, 0.0, 0.0}, {12.5, -2.5, 150.0}, {80.0, 3.125, 0.0}})
        left.AddPoint(-1, x, y, r);
    for (auto [x, y, r] : {std::tuple{0.0, 2.5, 0.0}, {40.0, -1.0, 0.0}})
        right.AddPoint(-1, x, y, r);
    const auto points = [](const TDiagramma& d) {
        std::vector<std::tuple<double, double, double>> p;
        for (const TDiagrammaPoint& q : d.Points())
            p.emplace_back(q.X, q.Y, q.R);
        return p;
    };
    TDiagramTextFile single;
    single.Prepare(DiagramText(left));
    ASSERT_TRUE(single.SingleOk);
    EXPECT_FALSE(single.PairsOk);
    TDiagramma back;
    TDiagramTextFile::AddPoints(back, single.Single);
    EXPECT_EQ(points(back), points(left));

    TDiagramTextFile pair;
    pair.Prepare(DiagramPairText(left, right));
    ASSERT_TRUE(pair.PairsOk);
    TDiagramma l, r;
    TDiagramTextFile::AddPoints(l, pair.Left);
    TDiagramTextFile::AddPoints(r, pair.Right);
    EXPECT_EQ(points(l), points(left));
    EXPECT_EQ(points(r), points(right));
    EXPECT_TRUE(pair.Messages.empty());
    SecExportAsciiXYDecs = decimals;
}

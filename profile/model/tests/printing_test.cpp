// Printing stretches of grade and ground lines on a recording driver:
// elevations by the height ratio, offsets of the breaks, the step of the PI
// polygon at a break PI and the pieces cut at the page's start.
#include "profile/model/lse.h"

#include "output_test_support.h"

#include "core/text_helpers.h"
#include "geometry/plane_geometry.h"
#include "profile/model/pi_flag.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TPrinted : vialtro::testing::TRecordingOutput {
    struct TRun {
        std::string Layer;
        std::vector<double> V;  // x, y pairs
    };
    void SetLayer(const std::string& aLayer) override { Layer = aLayer; }
    void PrnPolylineBegin(bool) override { Polylines.push_back({Layer, {}}); }
    void PrnPolyPoint(double X, double Y) override
    {
        Polylines.back().V.push_back(X);
        Polylines.back().V.push_back(Y);
    }
    void PrnPolylineEnd(double) override {}
    void PrnLine(double X1, double Y1, double X2, double Y2) override { Segments.push_back({Layer, {X1, Y1, X2, Y2}}); }
    void PrnEllipseArc(double x, double y, double rx, double ry, double a1, double a2, double, bool, int32_t) override
    {
        Arcs.push_back({Layer, {x, y, rx, ry, a1, a2}});
    }
    std::string Layer;
    std::vector<TRun> Polylines, Segments, Arcs;
};

}  // namespace

TEST(ProfilePrinting, GradeLinePolygonStepsAtABreakPI)
{
    TLse lse;
    TMhkoLine* ground = lse.NewMLine();
    for (int i = 0; i < 5; ++i) {
        lse.NewSection(-1)->x = 25.0 * i;
        ground->Addpoint(-1, 100, true);
    }
    lse.Sections[3]->dy = 5;
    lse.Sections[4]->dy = 5;
    lse.Sections[2]->BreakPoint = true;
    TPolyLine* line = lse.NewPLine();
    for (auto [x, y, r] : {std::array{0.0, 100.0, 0.0}, {40, 104, 200}, {100, 100, 0}})
        line->Addpoint(-1, x, y)->_ArcRadius = r;
    line->CalcAllPIs();
    ASSERT_TRUE(lse.SetMode(1));
    TPrinted out;
    lse.Printing.Prn = &out;
    lse.Printing.PRatio = 10;
    line->PrintSegment(10, 200);
    // The PI polygon: cut at 10, stepping by the offset after the break at 50.
    ASSERT_EQ(out.Polylines.size(), 2u);
    EXPECT_EQ(out.Polylines[0].Layer, "POLYGONIKI");
    const double y10 = 101;
    const double y50 = 104 - 4 * 10 / 60.0;
    EXPECT_EQ(out.Polylines[0].V, (std::vector<double>{10, y10 * 10, 40, 1040, 50, y50 * 10}));
    EXPECT_EQ(out.Polylines[1].V, (std::vector<double>{50, (103.333333333333333 + 5) * 10, 100, 1050}));
    // The finished line: the vertical curve split at the break, each part in
    // the printed frame with the offset at its end.
    ASSERT_EQ(out.Arcs.size(), 2u);
    const TLsePolyPI& v = *line->PIList[1];
    EXPECT_EQ(out.Arcs[0].Layer, "ERYTHRA");
    EXPECT_DOUBLE_EQ(out.Arcs[0].V[1], v._ArcY * 10);
    EXPECT_DOUBLE_EQ(out.Arcs[1].V[1], (v._ArcY + 5) * 10);
    EXPECT_DOUBLE_EQ(out.Arcs[0].V[3], 2000);
    // A crest: from the end's direction to the start's.
    EXPECT_DOUBLE_EQ(out.Arcs[1].V[4], AngleOfVector(v._ArcE2X - v._ArcX, (v._ArcE2Y - v._ArcY) * 10));
    // The first tangent starts at 10, the last piece is raised by 5.
    ASSERT_FALSE(out.Segments.empty());
    EXPECT_EQ(out.Segments[0].V[0], 10);
    EXPECT_DOUBLE_EQ(out.Segments.back().V[3], 1050);
}

TEST(ProfilePrinting, GroundLineBreaksAtInvalidPointsAndStepsAtBreaks)
{
    TLse lse;
    TMhkoLine* ground = lse.NewMLine();
    for (int i = 0; i < 6; ++i) {
        lse.NewSection(-1)->x = 10.0 * i;
        ground->Addpoint(-1, 100 + i, true);
    }
    ground->Points[1]->Valid = false;
    lse.Sections[3]->BreakPoint = true;
    lse.Sections[4]->dy = 2;
    lse.Sections[5]->dy = 2;
    ASSERT_TRUE(lse.SetMode(1));
    TPrinted out;
    lse.Printing.Prn = &out;
    lse.Printing.PRatio = 1;
    ground->PrintSegment(5, 38);
    ASSERT_EQ(out.Polylines.size(), 3u);
    EXPECT_EQ(out.Polylines[0].V, (std::vector<double>{5, 100.5}));
    EXPECT_EQ(out.Polylines[1].V, (std::vector<double>{20, 102, 30, 103}));
    EXPECT_EQ(out.Polylines[2].V, (std::vector<double>{30, 105, 40, 106}));
    ground->Props.PrintLine = false;
    out.Polylines.clear();
    ground->PrintSegment(5, 38);
    EXPECT_TRUE(out.Polylines.empty());
}

namespace {

struct TFlagPrinted : vialtro::testing::TRecordingOutput {
    void PrnString(const std::string& Text, polyra::vcTRectAlignment Align, const std::string&, polyra::vcTFontStyles,
                   int32_t, double, double Angle, double X, double Y, double) override
    {
        Strings.push_back({Text, Align, Angle, X, Y});
    }
    void PrnLine(double X1, double Y1, double X2, double Y2) override { Lines.push_back({X1, Y1, X2, Y2}); }
    void PrnCircleArc(double x, double y, double r, double, double, bool, int32_t) override
    {
        Circles.push_back(r);
        Centres.push_back({x, y});
    }
    void PrnPolylineBegin(bool) override
    {
        ++Polylines;
        Points.emplace_back();
    }
    void PrnPolyPoint(double x, double y) override { Points.back().push_back({x, y}); }
    struct TString {
        std::string Text;
        polyra::vcTRectAlignment Align;
        double Angle, X, Y;
    };
    std::vector<TString> Strings;
    std::vector<TLine> Lines;
    std::vector<double> Circles;
    std::vector<std::pair<double, double>> Centres;
    std::vector<std::vector<std::pair<double, double>>> Points;  // of each polyline
    int Polylines = 0;
    const TString* Find(const std::string& text) const
    {
        for (const TString& s : Strings)
            if (s.Text == text)
                return &s;
        return nullptr;
    }
    bool Has(const std::string& text) const
    {
        for (const TString& s : Strings)
            if (s.Text == text)
                return true;
        return false;
    }
};

}  // namespace

TEST(ProfilePrinting, FlagWithGradesCurveDataAndChainages)
{
    TLse lse;
    TPolyLine* line = lse.NewPLine();
    for (auto [x, y, r] : {std::array{0.0, 100.0, 0.0}, {1200, 106, 5000}, {1400, 102, 0}})
        line->Addpoint(-1, x, y)->_ArcRadius = r;
    line->CalcAllPIs();
    lse.FlagR = 0.01;
    lse.FlagLRLen = 0.02;
    lse.FlagTopLen = 0.014;
    TPIFlag& flag = *line->PIList[1]->Flag;
    flag._dy = 20;
    TFlagPrinted out;
    flag.Print(0.005, -0.02, out);
    EXPECT_TRUE(out.Has("H = 106.00"));
    EXPECT_TRUE(out.Has("Χ.Θ. = 1+200.00"));
    EXPECT_TRUE(out.Has("1+200.00"));   // the vertical text at the PI
    EXPECT_TRUE(out.Has("0.0050"));     // the left grade with the style's 4 decimals
    EXPECT_TRUE(out.Has("0.0200"));     // the right one without its sign
    EXPECT_TRUE(out.Has("R = 5000.00"));
    EXPECT_TRUE(out.Has("T = 62.50"));
    EXPECT_TRUE(out.Has("δ = 0.39"));
    ASSERT_EQ(out.Circles.size(), 1u);
    EXPECT_DOUBLE_EQ(out.Circles[0], 10);  // FlagR on paper at 1:1000
    // The right arm falls 1 mm of paper for a falling grade.
    bool falling = false;
    for (const auto& l : out.Lines)
        falling |= l.X1 == 1210 && l.X2 == 1230 && l.Y2 == l.Y1 - 1;
    EXPECT_TRUE(falling);

    // The first PI prints no left grade; the narrow layout only the
    // elevation in its circle.
    TFlagPrinted first;
    lse.Printing.NarrowFlags = true;
    line->PIList[0]->Flag->_dy = 20;
    line->PIList[0]->Flag->Print(-98765, 0.005, first);
    EXPECT_TRUE(first.Has("100.00"));
    EXPECT_FALSE(first.Has("0.0050"));
    EXPECT_FALSE(first.Has("R = 300.00"));
    // Curve start and end flags on the page that holds them.
    TFlagPrinted ends;
    lse.Printing.NarrowFlags = false;
    flag.PrintTFlags(1000, 1300, ends);
    EXPECT_EQ(ends.Polylines, 2);
    EXPECT_TRUE(ends.Has(ChainageText(line->PIList[1]->_ArcE1X)));
    TFlagPrinted none;
    line->PIList[1]->isInterpolation = true;
    flag.Print(0, 0, none);
    flag.PrintTFlags(1000, 1300, none);
    EXPECT_TRUE(none.Strings.empty());
    EXPECT_EQ(none.Polylines, 0);
}

namespace {

// A grade line over a crest at 1+200 (R 5000), its first PI given a radius
// but no curve, the flags sized.
TPolyLine* CrestWithFlags(TLse& lse)
{
    TPolyLine* line = lse.NewPLine();
    for (auto [x, y, r] : {std::array{0.0, 100.0, 300.0}, {1200, 106, 5000}, {1400, 102, 0}})
        line->Addpoint(-1, x, y)->_ArcRadius = r;
    line->CalcAllPIs();
    lse.UpdateFlags();
    return line;
}

}  // namespace

// A printed flag keeps to its page: a flag set down on its PI (its circle
// over the PI's own upright chainage and height) and on the page's right
// edge was printed there, cut by the edge and written over by those texts.
TEST(ProfilePrinting, FlagStandsInsideItsPageOverTheUprightTextsOfItsPi)
{
    TLse lse;
    TPolyLine* line = CrestWithFlags(lse);
    const double s = lse.Printing.PrintScaleX, ratio = lse.Printing.PRatio;
    const double R = lse.FlagR * s, top = lse.FlagTopLen * s;
    TPIFlag& flag = *line->PIList[1]->Flag;
    flag._dy = 0;  // on the PI
    TFlagRoom room;
    room.Left = 900;
    room.Right = 1205;
    room.Margin = 2;
    room.OverGrade = 7;
    room.Top = 1e6;
    TFlagPrinted out;
    flag.Print(0.005, -0.02, out, room);
    ASSERT_EQ(out.Centres.size(), 1u);
    const auto [cx, cy] = out.Centres[0];
    // The right arm with its grade ends 2 mm inside the edge.
    EXPECT_LE(cx + R + lse.FlagLRLen * s, room.Right - room.Margin + 1e-9);
    EXPECT_LT(cx, 1200);
    // The upright texts stand at the flag over the grade line and what is
    // written there; the circle over them.
    const TFlagPrinted::TString* chainage = out.Find("1+200.00");
    ASSERT_NE(chainage, nullptr);
    EXPECT_EQ(chainage->Angle, 90);
    double yC = 0;
    line->Curve.YatX(1200, yC);
    EXPECT_NEAR(chainage->Y, std::max(106.0 * ratio, yC * ratio + room.OverGrade), 1e-9);
    EXPECT_NEAR(cy + R + top - chainage->Y, (flag.PrintedHeight()) * s, 1e-6);
    // Under a low top the pennant stays 2 mm inside it.
    TFlagPrinted low;
    room.Top = chainage->Y + flag.PrintedHeight() * s;
    flag._dy = 500;
    flag.Print(0.005, -0.02, low, room);
    ASSERT_EQ(low.Centres.size(), 1u);
    EXPECT_NEAR(low.Centres[0].second + R + top, room.Top - room.Margin, 1e-9);
}

// A curve's end flag whose texts would run past the page's side points the
// other way, and one that would run past its top hangs under the curve; a
// PI with a radius but no curve (the line's end) prints no end flags over
// its own flag.
TEST(ProfilePrinting, CurveEndFlagsTurnAndHangToKeepTheirTextsOnThePage)
{
    TLse lse;
    TPolyLine* line = CrestWithFlags(lse);
    const TLsePolyPI& pi = *line->PIList[1];
    const double ratio = lse.Printing.PRatio, s = lse.Printing.PrintScaleX;
    const std::string start = ChainageText(pi._ArcE1X), end = ChainageText(pi._ArcE2X);
    // Room enough: the start flag points ahead, the end flag back, both up.
    TFlagPrinted free;
    line->PIList[1]->Flag->PrintTFlags(1000, 1300, free);
    ASSERT_NE(free.Find(start), nullptr);
    ASSERT_NE(free.Find(end), nullptr);
    EXPECT_GT(free.Find(start)->X, pi._ArcE1X);
    EXPECT_LT(free.Find(end)->X, pi._ArcE2X);
    EXPECT_EQ(free.Find(start)->Align, polyra::vcalTopRight);
    // The page ends 4 mm after the curve's start and 3 mm over the curve.
    TFlagRoom room;
    room.Right = pi._ArcE1X + 0.004 * s;
    room.Margin = 0.002 * s;
    room.Top = pi._ArcE1Y * ratio + 0.003 * s;
    TFlagPrinted tight;
    line->PIList[1]->Flag->PrintTFlags(1000, room.Right, tight, room);
    const TFlagPrinted::TString* t = tight.Find(start);
    ASSERT_NE(t, nullptr);
    EXPECT_LT(t->X, pi._ArcE1X);
    EXPECT_EQ(t->Align, polyra::vcalBottomLeft);  // back, reading up from under the curve
    EXPECT_LT(t->Y, pi._ArcE1Y * ratio);
    ASSERT_EQ(tight.Points.size(), 1u);
    for (const auto& [x, y] : tight.Points[0]) {
        EXPECT_LE(y, pi._ArcE1Y * ratio + 1e-9);
        EXPECT_LE(x, room.Right - room.Margin + 1e-9);
    }
    TFlagPrinted none;
    line->PIList[0]->Flag->PrintTFlags(-100, 1300, none);
    EXPECT_EQ(none.Polylines, 0);
    EXPECT_TRUE(none.Strings.empty());
}

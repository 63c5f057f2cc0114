// The drawing of a profile's lines, flags and mandatory points: exact
// coordinates on a recording canvas in the editing and print-pages modes,
// the curve handles the picking finds, and one golden image drawn by the
// engine's software rasteriser.
#include "profile/model/pi_flag.h"
#include "profile/model/profile_canvas.h"
#include "profile_test_view.h"

#include "drawing_test_support.h"

#include "core/program_globals.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// What the items draw, with the colour of the moment.
class TRecordingCanvas : public TProfileCanvas {
public:
    struct TColor {
        double r = 0, g = 0, b = 0, a = 1;
        bool operator==(const TColor&) const = default;
    };
    struct TShape {
        std::string Kind;  // line, strip, arc, ellipse, filled, marker, flag, cross
        std::vector<double> V;
        TColor Color;
        int32_t Code = 0;  // marker kind; 1 for a flag pennant to the right
    };
    void PushState() override { Stack.push_back(Color); }
    void PopState() override
    {
        Color = Stack.back();
        Stack.pop_back();
    }
    void SetColor(double r, double g, double b, double a) override { Color = {r, g, b, a}; }
    void SetColorRGB(int32_t rgb, double alpha) override
    {
        Color = {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
    }
    void SetLineType(int32_t lType) override { LineType = lType; }
    void Line(double x1, double y1, double x2, double y2) override { Add("line", {x1, y1, x2, y2}); }
    void BeginStrip() override { Strip.clear(); }
    void Vertex(double x, double y) override
    {
        Strip.push_back(x);
        Strip.push_back(y);
    }
    void EndStrip() override { Add("strip", Strip); }
    void Arc(double cx, double cy, double r, double a1, double a2) override { Add("arc", {cx, cy, r, a1, a2}); }
    void EllipseOutline(double cx, double cy, double rx, double ry) override { Add("ellipse", {cx, cy, rx, ry}); }
    void EllipseFilled(double cx, double cy, double rx, double ry) override { Add("filled", {cx, cy, rx, ry}); }
    void PointMarker(double x, double y, int32_t kind) override { Add("marker", {x, y}, kind); }
    void VertexFlag(double x, double y, bool Right) override { Add("flag", {x, y}, Right ? 1 : 0); }
    void CircleCrossMark(double x, double y) override { Add("cross", {x, y}); }

    std::vector<const TShape*> Of(const std::string& kind) const
    {
        std::vector<const TShape*> out;
        for (const TShape& s : Shapes)
            if (s.Kind == kind)
                out.push_back(&s);
        return out;
    }
    std::vector<TShape> Shapes;
    TColor Color;
    int32_t LineType = 0;

private:
    void Add(const char* kind, std::vector<double> v, int32_t code = 0)
    {
        Shapes.push_back({kind, std::move(v), Color, code});
    }
    std::vector<TColor> Stack;
    std::vector<double> Strip;
};

class ProfileDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Previous = SetProfileCanvas(&Canvas);
        // One world unit a pixel.
        Off = std::make_unique<polyra::vcTOffScreen>(600, 100);
        polyra::vcSetContext(Off.get());
        P.View->Target = Off.get();
        P.View->SetExtents(-100, 500, 50, 150);
        polyra::vcSetWindow(-100, 500, 50, 150);
    }
    void TearDown() override
    {
        polyra::vcSetContext(nullptr);
        SetProfileCanvas(Previous);
    }
    TPolyLine* Grade(const std::vector<std::array<double, 3>>& pis)
    {
        TPolyLine* line = P.Lse->NewPLine();
        for (const auto& p : pis)
            line->Addpoint(-1, p[0], p[1])->_ArcRadius = p[2];
        line->CalcAllPIs();
        return line;
    }
    TMhkoLine* Ground(const std::vector<double>& ys, double step)
    {
        TMhkoLine* line = P.Lse->NewMLine();
        for (size_t i = 0; i < ys.size(); ++i) {
            if (P.Lse->MLines.Count() == 1)
                P.Lse->NewSection(-1)->x = step * static_cast<double>(i);
            line->Addpoint(-1, ys[i], true);
        }
        return line;
    }
    TProfileInView P;
    TRecordingCanvas Canvas;
    TProfileCanvas* Previous = nullptr;
    std::unique_ptr<polyra::vcTOffScreen> Off;
};

const TRecordingCanvas::TColor Yellow{1, 1, 0, 1};

}  // namespace

TEST_F(ProfileDrawing, EditingModeDrawsFittingCurvesWithHandlesAndYellowWhereTheyOverlap)
{
    TPolyLine* line = Grade({{{0, 100, 0}}, {{100, 110, 400}}, {{150, 100, 400}}, {{300, 110, 0}}});
    line->Draw();
    // The two curves overlap: neither arc nor the tangent between them is
    // drawn, and the handles on the overlapping sides are yellow.
    EXPECT_TRUE(Canvas.Of("arc").empty());
    const auto flags = Canvas.Of("flag");
    ASSERT_EQ(flags.size(), 4u);
    const TLsePolyPI& a = *line->PIList[1];
    EXPECT_EQ(flags[0]->V, (std::vector<double>{a._ArcE1X, a._ArcE1Y}));
    EXPECT_EQ(flags[0]->Code, 1);  // pennant into the curve
    EXPECT_FALSE(flags[0]->Color == Yellow);
    EXPECT_TRUE(flags[1]->Color == Yellow);
    EXPECT_EQ(flags[1]->Code, 0);
    EXPECT_TRUE(flags[2]->Color == Yellow);
    EXPECT_FALSE(flags[3]->Color == Yellow);
    // Only the first and last tangents fit.
    ASSERT_EQ(Canvas.Of("line").size(), 2u);
    EXPECT_EQ(Canvas.Of("line")[0]->V, (std::vector<double>{0, 100, a._ArcE1X, a._ArcE1Y}));

    Canvas.Shapes.clear();
    line->PIList[1]->SetRadius(100);
    line->PIList[2]->SetRadius(100);
    line->Draw();
    const auto arcs = Canvas.Of("arc");
    ASSERT_EQ(arcs.size(), 2u);
    // A crest is passed counter-clockwise from its end to its start.
    EXPECT_EQ(arcs[0]->V, (std::vector<double>{a._ArcX, a._ArcY, 100, a._ArcF2, a._ArcF1}));
    const TLsePolyPI& b = *line->PIList[2];
    EXPECT_EQ(arcs[1]->V, (std::vector<double>{b._ArcX, b._ArcY, 100, b._ArcF1, b._ArcF2}));
    for (const auto* f : Canvas.Of("flag"))
        EXPECT_FALSE(f->Color == Yellow);
    EXPECT_EQ(Canvas.Of("line").size(), 3u);
    // The PI polygon as one strip with the two markers of an unselected line.
    ASSERT_EQ(Canvas.Of("strip").size(), 1u);
    EXPECT_EQ(Canvas.Of("strip")[0]->V.size(), 8u);
    EXPECT_EQ(Canvas.Of("marker").size(), 8u);
}

TEST_F(ProfileDrawing, CurveHandlesAreThirtyScreenUnitsHighForPicking)
{
    TPolyLine* line = Grade({{{0, 100, 0}}, {{200, 106, 5000}}, {{400, 102, 0}}});
    const TLsePolyPI& v = *line->PIList[1];
    TFloatData fd;
    EXPECT_EQ(line->DistFromItem(v._ArcE2X + 0.5, v._ArcE2Y + 29, fd), 0);
    EXPECT_EQ(line->DistFromItem(v._ArcE2X + 0.5, v._ArcE2Y + 31, fd), 1e100);
    EXPECT_FALSE(line->SelectItemAt(v._ArcE1X, v._ArcE1Y + 10));
    EXPECT_EQ(P.View->CurrentData.SelMode, 10);
    EXPECT_EQ(P.View->CurrentData.Item, 1);
}

TEST_F(ProfileDrawing, PrintPagesModeRaisesEachPieceByTheOffsetAtItsEnd)
{
    TMhkoLine* ground = Ground({100, 101, 102, 103, 104, 105}, 20);
    TPolyLine* line = Grade({{{0, 100, 0}}, {{50, 104, 0}}, {{100, 101, 0}}});
    for (int i = 4; i < 6; ++i)
        P.Lse->Sections[i]->dy = 10;
    P.Lse->Sections[3]->BreakPoint = true;
    P.Lse->Sections[3]->Frozen = true;
    ground->Points[1]->Valid = false;
    ASSERT_TRUE(P.Lse->SetMode(1));
    ASSERT_EQ(line->PIList.Count(), 4);  // the break PI at 60
    P.Lse->SetShowFlags(false);
    line->Draw();
    const auto lines = Canvas.Of("line");
    // Curve pieces, then polygon sides: the piece ending at 100 is raised
    // by 10 at both ends.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2]->V, (std::vector<double>{60, 113.4, 100, 111}));
    EXPECT_EQ(lines[1]->V, (std::vector<double>{50, 104, 60, 103.4}));
    EXPECT_EQ(Canvas.Of("marker").size(), 3u);  // not at the break PI

    Canvas.Shapes.clear();
    ground->Draw();
    const auto strips = Canvas.Of("strip");
    // The invalid point ends a strip; the break steps to the next offset.
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[0]->V, (std::vector<double>{0, 100}));
    EXPECT_EQ(strips[1]->V, (std::vector<double>{40, 102, 60, 103}));
    EXPECT_EQ(strips[2]->V, (std::vector<double>{60, 113, 80, 114, 100, 115}));
    // No marker at the station without ground (it had a grey one at the
    // height it does not have).
    const auto markers = Canvas.Of("marker");
    ASSERT_EQ(markers.size(), 5u);
    EXPECT_EQ(markers[1]->V, (std::vector<double>{40, 102}));
    EXPECT_EQ(markers[2]->Code, 1);  // frozen
    EXPECT_EQ(markers[3]->V, (std::vector<double>{80, 114}));
}

TEST_F(ProfileDrawing, FlagsAndMandatoryPoints)
{
    TPolyLine* line = Grade({{{0, 100, 0}}, {{200, 106, 0}}, {{400, 102, 0}}});
    P.Lse->FlagRx = 4;
    P.Lse->FlagRy = 2;
    P.Lse->FlagLRLen = 0.01;
    P.Lse->FlagTopLen = 0.07;
    P.Lse->TFlagLen = 0.02;
    TPIFlag& first = *line->PIList[0]->Flag;
    first.Draw();
    EXPECT_EQ(first._dy, 0.02 * 100 + 2);  // the default height above the PI
    // No left arm on the first PI; the stem goes down to the PI.
    ASSERT_EQ(Canvas.Of("ellipse").size(), 1u);
    EXPECT_EQ(Canvas.Of("ellipse")[0]->V, (std::vector<double>{0, 104, 4, 2}));
    const auto lines = Canvas.Of("line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->V, (std::vector<double>{4, 104, 4 + 0.01 * 1000, 104}));
    EXPECT_EQ(lines[1]->V, (std::vector<double>{0, 102, 0, 100}));
    const auto pennant = Canvas.Of("strip");
    ASSERT_EQ(pennant.size(), 1u);
    EXPECT_EQ(pennant[0]->V, (std::vector<double>{0, 106, 0, 113, 4, 106 + 7 * 12.0 / 14, 0, 106 + 7 * 10.0 / 14}));
    // An interpolation PI's flag and a flag that is not printable draw nothing.
    Canvas.Shapes.clear();
    line->PIList[1]->isInterpolation = true;
    line->PIList[1]->Flag->Draw();
    line->PIList[2]->Flag->isPrintable = false;
    line->PIList[2]->Flag->Draw();
    EXPECT_TRUE(Canvas.Shapes.empty());

    TMandatoryPoint* mp = P.Lse->MandatoryPoints.Add(150, 103);
    mp->Draw();
    ASSERT_EQ(Canvas.Of("cross").size(), 1u);
    EXPECT_EQ(Canvas.Of("cross")[0]->V, (std::vector<double>{150, 103}));
    EXPECT_EQ(Canvas.Of("cross")[0]->Color, (TRecordingCanvas::TColor{0.7, 0.7, 0.1, 1}));
    mp->Visible = false;
    Canvas.Shapes.clear();
    mp->Draw();
    EXPECT_TRUE(Canvas.Shapes.empty());
    mp->DrawSelected();
    ASSERT_EQ(Canvas.Of("cross").size(), 1u);
    EXPECT_EQ(Canvas.Of("cross")[0]->Color, (TRecordingCanvas::TColor{0.1, 0.1, 1, 1}));
}

TEST_F(ProfileDrawing, RotationPreviewTurnsAboutTheGivenPoint)
{
    TPolyLine* line = Grade({{{0, 100, 0}}, {{10, 100, 0}}});
    line->DrawSpecial(0, 100, 90, -98765, -98765);
    ASSERT_EQ(Canvas.Of("strip").size(), 1u);
    const auto& v = Canvas.Of("strip")[0]->V;
    EXPECT_NEAR(v[2], 0, 1e-12);
    EXPECT_NEAR(v[3], 110, 1e-12);
    Canvas.Shapes.clear();
    line->DrawSpecial(5, 1, -98765, -98765, -98765);
    EXPECT_EQ(Canvas.Of("strip")[0]->V, (std::vector<double>{5, 101, 15, 101}));
}

// The engine draws a profile with curves, a flag, two ground lines (one
// with an invalid point) and a mandatory point on the software rasteriser.
TEST(ProfileImage, LinesFlagsAndAMandatoryPoint)
{
    BuildGammaTable();
    LoadMarkerImages();
    CreateLineTypes();
    {
        TProfileInView p;
        TLse& lse = *p.Lse;
        TMhkoLine* g1 = lse.NewMLine();
        TMhkoLine* g2 = lse.NewMLine();
        const double ys[] = {100, 102, 104.5, 103, 101, 99.5, 100.5, 102, 103.5};
        for (int i = 0; i < 9; ++i) {
            lse.NewSection(-1)->x = 50.0 * i;
            g1->Addpoint(-1, ys[i], true);
            g2->Addpoint(-1, ys[i] - 2.5, i != 4);
        }
        TPolyLine* line = lse.NewPLine();
        for (auto [x, y, r] : {std::array{0.0, 101.0, 0.0}, {160, 105.5, 2000}, {300, 100, 4000}, {400, 103, 0}})
            line->Addpoint(-1, x, y)->_ArcRadius = r;
        line->CalcAllPIs();
        lse.MandatoryPoints.Add(230, 102.6);
        auto off = std::make_unique<polyra::vcTOffScreen>(480, 200);
        polyra::vcSetContext(off.get());
        p.View->Target = off.get();
        p.View->SetExtents(-20, 420, 94, 110);
        polyra::vcSetWindow(-20, 420, 94, 110);
        polyra::vcClear();
        for (TGrxItem* item : p.View->Items())
            item->Draw();
        // One flag as the print pages show it.
        lse.FlagRx = 6;
        lse.FlagRy = 0.8;
        lse.FlagLRLen = 0.012;
        lse.FlagTopLen = 0.002;
        line->PIList[1]->Flag->_dy = 2.5;
        line->PIList[1]->Flag->DrawFlag(line->PIList[1]->Flag->x(), line->PIList[1]->Flag->y(), false);
        EXPECT_TRUE(polyra::testing::MatchesGolden(*off->Surface, "profile_lines"));
        polyra::vcSetContext(nullptr);
    }
    FreeLineTypes();
    FreeMarkerImages();
}

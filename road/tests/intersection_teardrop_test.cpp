// The small teardrop island on the legs of the shared fixture's crossings.
#include "geometry/plane_geometry.h"
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/intersection_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using test_junction::TJunctionPlan;
using test_junction::TKind;

std::string DumpIslands(const TIntersection& x)
{
    std::string out;
    char buf[256];
    for (const auto& i : x.IslandList) {
        std::snprintf(buf, sizeof buf, "island %d par %d helper %d segments %d pattern %.3f\n", i->iType, i->ParId,
                      i->Helper, i->Segments, i->PatternAngle);
        out += buf;
        for (int e = 0; e < i->Count(); ++e) {
            const TIslandElement* el = i->Element(e);
            if (const auto* p = dynamic_cast<const TIslandPoint*>(el))
                std::snprintf(buf, sizeof buf, "  point %.3f %.3f\n", p->P.xi, p->P.yi);
            else if (const auto* a = dynamic_cast<const TIslandArc*>(el))
                std::snprintf(buf, sizeof buf, "  arc %.3f %.3f r %.3f %.3f..%.3f ccw %d from %.3f %.3f to %.3f %.3f\n",
                              a->K.xi, a->K.yi, a->R, a->A1, a->A2, a->CCW, a->FirstPoint().xi, a->FirstPoint().yi,
                              a->LastPoint().xi, a->LastPoint().yi);
            else if (const auto* l = dynamic_cast<const TIslandLine*>(el))
                std::snprintf(buf, sizeof buf, "  line %.3f %.3f  %.3f %.3f\n", l->P1.xi, l->P1.yi, l->P2.xi, l->P2.yi);
            out += buf;
        }
    }
    for (const auto& m : x.MessageList)
        out += "message " + m.Text + "\n";
    return out;
}

struct TEnds {
    TRealPoint First, Last;
    const TIslandArc* Arc = nullptr;
};

TEnds Ends(const TIslandElement* e)
{
    if (const auto* a = dynamic_cast<const TIslandArc*>(e))
        return {a->FirstPoint(), a->LastPoint(), a};
    if (const auto* l = dynamic_cast<const TIslandLine*>(e))
        return {l->P1, l->P2};
    const auto* p = static_cast<const TIslandPoint*>(e);
    return {p->P, p->P};
}

// Whether the straight join from p (on arc a, when given) runs along the
// tangent of the arc there.
bool TangentAt(const TIslandArc* a, TRealPoint p, TRealPoint towards)
{
    if (!a)
        return false;
    const double gx = towards.xi - p.xi, gy = towards.yi - p.yi, g = std::hypot(gx, gy);
    const double rx = p.xi - a->K.xi, ry = p.yi - a->K.yi, r = std::hypot(rx, ry);
    return std::abs((gx * rx + gy * ry) / (g * r)) < 1e-6;
}

// The first fault of a closed outline: consecutive elements (the last
// before the first) meet within 1e-6 m or are joined by a straight piece
// that touches both arcs; every value a number. Empty when none.
std::string OutlineFault(const TIsland& island)
{
    const int n = island.Count();
    if (n == 0)
        return "empty";
    for (int i = 0; i < n; ++i) {
        const TEnds a = Ends(island.Element(i)), b = Ends(island.Element((i + 1) % n));
        for (TRealPoint p : {a.First, a.Last})
            if (!std::isfinite(p.xi) || !std::isfinite(p.yi))
                return "no value at element " + std::to_string(i);
        const double gap = PointDistance(a.Last, b.First);
        if (gap < 1e-6)
            continue;
        if (!TangentAt(a.Arc, a.Last, b.First) || !TangentAt(b.Arc, b.First, a.Last))
            return "gap of " + std::to_string(gap) + " after element " + std::to_string(i);
    }
    return "";
}

// The three outlines of a side's teardrop: construction, island, hatch.
struct TTeardrop {
    const TIsland* Help = nullptr;
    const TIsland* Outline = nullptr;
    const TIsland* Hatch = nullptr;
};

TTeardrop Teardrop(const TIntersection& x, int side)
{
    TTeardrop t;
    for (const auto& i : x.IslandList) {
        if (i->iType != 4 + side)
            continue;
        if (i->Helper)
            t.Help = i.get();
        else if (!t.Outline)
            t.Outline = i.get();
        else
            t.Hatch = i.get();
    }
    return t;
}

struct TSmallCase {
    TJunctionPlan J{TKind::Crossing};
    TIntersection& X = *J.X;
    TRealPoint CentreOut, TailOut, CentreIn, TailIn;
    double ROut = -1, RIn = -1;
    TSmallCase()
    {
        EXPECT_TRUE(X.FindCrossing());
        X.IslandList.clear();
        for (int side : {1, 2})
            X.StagonaOptions[side - 1].Major = false, X.DefaultStagonesOptions(side, false);
    }
    bool Run(int side) { return CalcSmallTeardrop(X, side, side + 2, CentreOut, TailOut, CentreIn, TailIn, ROut, RIn); }
    bool HasMessage(const std::string& part) const
    {
        for (const auto& m : X.MessageList)
            if (m.Text.find(part) != std::string::npos)
                return true;
        return false;
    }
    int Messages() const { return static_cast<int>(X.MessageList.size()); }
};

TEST(SmallTeardrop, BothSidesOfTheRightAngleCrossingCloseTheirOutlines)
{
    TSmallCase c;
    for (int side : {1, 2}) {
        ASSERT_TRUE(c.Run(side)) << side;
        const TTeardrop t = Teardrop(c.X, side);
        ASSERT_TRUE(t.Help && t.Outline && t.Hatch) << side;
        EXPECT_TRUE(t.Help->Segments) << side;
        EXPECT_EQ(t.Outline->ParId, 250) << side;
        EXPECT_EQ(t.Hatch->ParId, 250) << side;
        EXPECT_EQ(OutlineFault(*t.Outline), "") << side;
        // The tail's hatch follows the secondary road (azimuth 90, turned
        // on its left) less 45 degrees.
        EXPECT_NEAR(t.Hatch->PatternAngle, side == 1 ? 45 : 225, 1e-6) << side;
        // The island lies on its leg: side 1 left of the main road.
        for (int e = 0; e < t.Outline->Count(); ++e)
            EXPECT_GT(Ends(t.Outline->Element(e)).First.yi * (side == 1 ? 1 : -1), 0) << side;
        // The handed-back circles are the turning circles, 12 m, touching
        // the main axis.
        EXPECT_EQ(c.RIn, 12);
        EXPECT_EQ(c.ROut, 12);
        EXPECT_NEAR(std::abs(c.CentreIn.yi), 12, 1e-6) << side;
        EXPECT_NEAR(std::abs(c.CentreOut.yi), 12, 1e-6) << side;
        EXPECT_NEAR(PointDistance(c.TailIn, c.TailOut), 2 * c.X.StagonaOptions[side - 1].RadiusTail, 0.2) << side;
    }
    EXPECT_EQ(c.Messages(), 0);
}

TEST(SmallTeardrop, OptionCorrectionsAreKeptAndReportedOnce)
{
    struct TCase {
        const char* What;
        void (*Set)(TIslandOptions&);
        const char* Message;
        double (*Get)(const TIslandOptions&);
        double Expected;
    };
    const TCase cases[] = {
        {"width above half the smaller radius", [](TIslandOptions& o) { o.RadiusOut = 10, o.MinWidth = 5.5; },
         "Η τιμή του πλάτους μειώθηκε από 5.5", [](const TIslandOptions& o) { return o.MinWidth; }, 5},
        {"tail distance below the centre distance", [](TIslandOptions& o) { o.SDistance = 8; },
         "Η απόσταση κέντρου μειώθηκε από 10", [](const TIslandOptions& o) { return o.MaxWidth; }, 8},
        {"head radius above half the width", [](TIslandOptions& o) { o.RadiusHead = 2; },
         "Η ακτίνα κεφαλής μειώθηκε από 2", [](const TIslandOptions& o) { return o.RadiusHead; }, 1.5},
        {"head radius of 0", [](TIslandOptions& o) { o.RadiusHead = 0; }, "Η ακτίνα κεφαλής αυξήθηκε από 0",
         [](const TIslandOptions& o) { return o.RadiusHead; }, 0.01},
        {"tail radius above half the width", [](TIslandOptions& o) { o.RadiusTail = 1.6; },
         "Η ακτίνα πίσω κεφαλής μειώθηκε από 1.6", [](const TIslandOptions& o) { return o.RadiusTail; }, 1.5},
        {"tail radius below 0.01", [](TIslandOptions& o) { o.RadiusTail = 0.001; },
         "Η ακτίνα πίσω κεφαλής αυξήθηκε από 0.00 σε 0.01.", [](const TIslandOptions& o) { return o.RadiusTail; }, 0.01},
    };
    for (const TCase& k : cases) {
        TSmallCase c;
        k.Set(c.X.StagonaOptions[0]);
        c.Run(1);
        EXPECT_TRUE(c.HasMessage(k.Message)) << k.What << (c.X.MessageList.empty() ? "" : ": " + c.X.MessageList[0].Text);
        EXPECT_NEAR(k.Get(c.X.StagonaOptions[0]), k.Expected, 1e-12) << k.What;
        int corrections = 0;
        for (const auto& m : c.X.MessageList)
            corrections += m.Text.find("από") != std::string::npos;
        EXPECT_EQ(corrections, 1) << k.What;
    }
}

TEST(SmallTeardrop, CutWidthIsTheOneTheHeadAndTailChecksUse)
{
    TSmallCase c;
    TIslandOptions& o = c.X.StagonaOptions[0];
    o.RadiusIn = o.RadiusOut = 6;
    o.MinWidth = 5;
    o.RadiusHead = 2;
    c.Run(1);
    // 2 fits half of the entered width but not half of the cut one.
    EXPECT_EQ(o.MinWidth, 3);
    EXPECT_TRUE(c.HasMessage("Η τιμή του πλάτους μειώθηκε από 5.00 σε 3.00."));
    EXPECT_TRUE(c.HasMessage("Η ακτίνα κεφαλής μειώθηκε από 2.00 σε 1.50."));
    EXPECT_NEAR(o.RadiusHead, 1.5, 1e-12);
}

TEST(SmallTeardrop, LargeIslandOptionsAreReplacedByTheSmallDefaults)
{
    TSmallCase c;
    c.X.StagonaOptions[0].Major = true;
    c.X.DefaultStagonesOptions(1, false);
    ASSERT_TRUE(c.X.StagonaOptions[0].Major);
    EXPECT_TRUE(c.Run(1));
    EXPECT_FALSE(c.X.StagonaOptions[0].Major);
    EXPECT_EQ(c.X.StagonaOptions[0].RadiusIn, 12);
}

TEST(SmallTeardrop, HiddenHatchLeavesTheHatchedIslandEmpty)
{
    TSmallCase c;
    c.X.StagonaOptions[1].HideZebra = true;
    EXPECT_TRUE(c.Run(2));
    const TTeardrop t = Teardrop(c.X, 2);
    ASSERT_TRUE(t.Hatch);
    EXPECT_EQ(t.Hatch->Count(), 0);
    EXPECT_EQ(t.Hatch->PatternAngle, 45);
}

TEST(SmallTeardrop, BadOptionsAnswerFalseWithoutANonNumberPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* What;
        void (*Set)(TIslandOptions&, double);
    };
    const TCase cases[] = {
        {"no entry radius", [](TIslandOptions& o, double v) { o.RadiusIn = v; }},
        {"no width", [](TIslandOptions& o, double v) { o.MinWidth = v; }},
        {"no tail distance", [](TIslandOptions& o, double v) { o.SDistance = v; }},
        {"zero radii", [](TIslandOptions& o, double) { o.RadiusIn = o.RadiusOut = 0; }},
        {"huge radii", [](TIslandOptions& o, double) { o.RadiusIn = o.RadiusOut = 5000; }},
        {"huge tail distance", [](TIslandOptions& o, double) { o.SDistance = o.MaxWidth = 1e6; }},
    };
    for (const TCase& k : cases) {
        TSmallCase c;
        k.Set(c.X.StagonaOptions[0], nan);
        EXPECT_FALSE(c.Run(1)) << k.What;
        for (const auto& i : c.X.IslandList)
            for (int e = 0; e < i->Count(); ++e) {
                const TEnds ends = Ends(i->Element(e));
                EXPECT_TRUE(std::isfinite(ends.First.xi) && std::isfinite(ends.Last.yi)) << k.What;
            }
    }
}

TEST(SmallTeardrop, TurningCirclesThatDoNotCrossGiveTheCombinedWarning)
{
    struct TRadii {
        double In, Out;
        const char* Message;
    };
    // 12 and 60 m circles stay apart; a 12 m entry beside a 6 m exit has
    // no room for the head.
    const TRadii cases[] = {{12, 60, "Μεγάλη ακτίνα εισόδου ή εξόδου στη σταγόνα 1."},
                            {60, 12, "Μεγάλη ακτίνα εισόδου ή εξόδου στη σταγόνα 1."},
                            {12, 6, "Μεγάλη ακτίνα κεφαλής, εισόδου ή εξόδου στη σταγόνα 1."}};
    for (const TRadii& k : cases) {
        TSmallCase d;
        d.X.StagonaOptions[0].RadiusIn = k.In;
        d.X.StagonaOptions[0].RadiusOut = k.Out;
        EXPECT_FALSE(d.Run(1)) << k.In << " " << k.Out;
        ASSERT_EQ(d.Messages(), 1) << k.In << " " << k.Out;
        EXPECT_NE(d.X.MessageList[0].Text.find(k.Message), std::string::npos) << d.X.MessageList[0].Text;
        // Only the construction outline, with both turning arcs, is left.
        const TTeardrop t = Teardrop(d.X, 1);
        ASSERT_TRUE(t.Help);
        EXPECT_FALSE(t.Outline);
        EXPECT_EQ(d.RIn, k.In);
        EXPECT_EQ(d.ROut, k.Out);
    }
}

TEST(SmallTeardrop, SideWithoutTouchingPointsStopsInsteadOfRunningAnArcFromNoValue)
{
    // A tail as wide as the island leaves no tangent from its circle to
    // the entry circle: the entry side has no touching points this run.
    TSmallCase c;
    c.X.StagonaOptions[0].RadiusTail = 1.5;
    EXPECT_FALSE(c.Run(1));
    EXPECT_TRUE(c.HasMessage("Μεγάλη ακτίνα πίσω κεφαλής στη σταγόνα 1."));
    EXPECT_TRUE(c.HasMessage("Μεγάλη ακτίνα εξόδου στη σταγόνα 1."));
    const TTeardrop t = Teardrop(c.X, 1);
    ASSERT_TRUE(t.Outline);
    EXPECT_EQ(t.Outline->Count(), 0);
    EXPECT_FALSE(t.Hatch);
}

}  // namespace
}  // namespace vialtro

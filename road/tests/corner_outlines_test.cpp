// The outline segments of an intersection's two roads around its corners
// and the corner outlines they are joined into, on a right-angle crossing
// in fill, the same crossing with one quarter in cut and a ring with three
// accesses, all with stations that carry section results.
#include "core/log.h"
#include "core/tests/test_folders.h"
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_side_slopes.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/tests/corner_outline_fixture.h"
#include "road/tests/golden_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using namespace test_junction;

// A plan calculated, its stations filled and every road updated twice: an
// access's main road builds its slope lines only once the helper roads'
// segments exist.
struct TBuilt {
    // Sections need the calculated corners, and the slope update needs the sections, so the order
    // is fixed. A constructor cannot use googletest's ASSERT macros, so success is kept in Ok for
    // the test to check.
    explicit TBuilt(TSlopeKind kind) : P(kind)
    {
        Ok = P.Calculate();
        P.FillSections();
        P.UpdateSlopes();
        P.UpdateSlopes();
    }
    TSlopePlan P;
    bool Ok = false;
};

// Outline kinds run by quarter q: 8 + q is the main road's segment, 12 + q the secondary road's
// and 16 + q the joined corner, so quarter 3 has kinds 11, 15 and 19. A ParId of 0 takes every
// line. The pointers belong to the intersection's list and must be fetched again after an update,
// which replaces the outlines.
std::vector<const TIsland*> Outlines(const TIntersection& x, int iType, int ParId = 0)
{
    std::vector<const TIsland*> out;
    for (const auto& i : x.IslandList)
        if (i->iType == iType && (ParId == 0 || i->ParId == ParId))
            out.push_back(i.get());
    return out;
}

// Both ends of the range are included, and outlines without elements count too.
int CountKinds(const TIntersection& x, int from, int to)
{
    int n = 0;
    for (const auto& i : x.IslandList)
        n += i->iType >= from && i->iType <= to ? 1 : 0;
    return n;
}

std::string DumpAll(const TSlopePlan& p)
{
    std::string out;
    for (const TIntersection* x : p.X)
        out += DumpCornerOutlines(*x);
    return out;
}

// The end points of an outline's elements in running order.
std::vector<TRealPoint> EndPoints(const TIsland& island)
{
    std::vector<TRealPoint> pts;
    for (int i = 0; i < island.Count(); ++i) {
        const TIslandElement* e = island.Element(i);
        // An arc gives two points and a point element one, so a point followed by an arc gives
        // three. Where elements meet, the shared place appears twice, which does not matter to
        // tests that look at each point alone.
        if (const auto* a = dynamic_cast<const TIslandArc*>(e)) {
            pts.push_back(a->FirstPoint());
            pts.push_back(a->LastPoint());
        } else if (const auto* p = dynamic_cast<const TIslandPoint*>(e)) {
            pts.push_back(p->P);
        }
    }
    return pts;
}

// ---- the three fixtures ----

TEST(CornerOutlines, FixturesMatchTheirGoldenTextAndConsecutiveElementsMeet)
{
    const struct {
        TSlopeKind Kind;
        const char* Golden;
    } cases[] = {{TSlopeKind::Crossing90Fill, "corner_outlines_fill.txt"},
                 {TSlopeKind::Crossing90OneCut, "corner_outlines_one_cut.txt"},
                 {TSlopeKind::Ring3, "corner_outlines_ring.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Golden);
        TBuilt b(c.Kind);
        ASSERT_TRUE(b.Ok);
        for (const TIntersection* x : b.P.X) {
            // Every active quarter has its pavement and deck corner.
            for (int q = 1; q <= 4; ++q) {
                if (!x->QuarterActive(q))
                    continue;
                // These are the user pavement edge, the user deck edge and the land take. The
                // fatal assertion on the empty list guards the call to front() after it.
                for (int id : {52, 102, 121}) {
                    const auto corner = Outlines(*x, 16 + q, id);
                    ASSERT_FALSE(corner.empty()) << "quarter " << q << " line " << id;
                    EXPECT_GT(corner.front()->Count(), 1) << "quarter " << q << " line " << id;
                }
            }
            // The gap check covers the segments of both roads as well as the joined corners, so a
            // break is reported with its kind and line before the whole text is compared.
            for (const auto& i : x->IslandList)
                if (i->iType >= 9 && i->iType <= 20) {
                    EXPECT_EQ(OutlineGap(*i, 1e-6), "") << "kind " << int(i->iType) << " line " << i->ParId;
                }
        }
        CheckGoldenText(VIALTRO_TEST_DATA, DumpAll(b.P), c.Golden);
    }
}

// ---- order and repetition of the updates ----

TEST(CornerOutlines, MainRoadUpdatedFirstBuildsSegmentsOnlyAndTheSecondaryUpdateJoinsThem)
{
    TSlopePlan p(TSlopeKind::Crossing90Fill);
    ASSERT_TRUE(p.Calculate());
    p.FillSections();
    TIntersection& x = *p.X[0];
    // With the main road alone updated, kinds 9 to 12 exist and 13 to 20 do not: a corner needs
    // the segments of both roads, so the join happens in whichever update comes second.
    p.J.Main->UpdatePranhOnIntersections();
    EXPECT_GT(CountKinds(x, 9, 12), 0);
    EXPECT_EQ(CountKinds(x, 13, 20), 0);
    p.J.Sec->UpdatePranhOnIntersections();
    EXPECT_GT(CountKinds(x, 13, 16), 0);
    for (int q = 1; q <= 4; ++q)
        for (int id : {52, 102, 111, 121})
            EXPECT_EQ(Outlines(x, 16 + q, id).size(), 1u) << "quarter " << q << " line " << id;

    // The other order gives the same outlines.
    TSlopePlan o(TSlopeKind::Crossing90Fill);
    ASSERT_TRUE(o.Calculate());
    o.FillSections();
    o.J.Sec->UpdatePranhOnIntersections();
    EXPECT_EQ(CountKinds(*o.X[0], 17, 20), 0);
    o.J.Main->UpdatePranhOnIntersections();
    // The comparison uses the element counts of the joined outlines, gathered by kind and then by
    // line, so the order in which each intersection stores its outlines has no influence.
    std::string a, b;
    for (int t = 17; t <= 20; ++t)
        for (int id : {52, 102, 111, 121})
            for (const TIsland* i : Outlines(x, t, id))
                a += std::to_string(i->Count()) + " ";
    for (int t = 17; t <= 20; ++t)
        for (int id : {52, 102, 111, 121})
            for (const TIsland* i : Outlines(*o.X[0], t, id))
                b += std::to_string(i->Count()) + " ";
    EXPECT_EQ(a, b);
}

TEST(CornerOutlines, RepeatedUpdatesReplaceTheSegmentsInsteadOfAppendingMore)
{
    for (TSlopeKind kind : {TSlopeKind::Crossing90OneCut, TSlopeKind::Ring3}) {
        SCOPED_TRACE(int(kind));
        TBuilt b(kind);
        ASSERT_TRUE(b.Ok);
        // The sizes are taken after the two updates in TBuilt, when a ring's accesses have their
        // slope lines as well, so any further growth would come from repetition.
        std::vector<size_t> sizes;
        for (const TIntersection* x : b.P.X)
            sizes.push_back(x->IslandList.size());
        const std::string first = DumpAll(b.P);
        b.P.UpdateSlopes();
        b.P.UpdateSlopes();
        for (size_t k = 0; k < b.P.X.size(); ++k)
            EXPECT_EQ(b.P.X[k]->IslandList.size(), sizes[k]);
        // Equal sizes alone would not show a changed outline, so the text is compared too. The
        // limit of one below covers kinds 9 to 16 only, because a corner of kind 17 to 20 may have
        // two outlines where cut meets fill.
        EXPECT_EQ(DumpAll(b.P), first);
        // One segment per kind and line.
        for (const TIntersection* x : b.P.X)
            for (int t = 9; t <= 16; ++t)
                for (int id : {52, 102, 111, 121, 141, 142, 143})
                    EXPECT_LE(Outlines(*x, t, id).size(), 1u) << "kind " << t << " line " << id;
    }
}

TEST(CornerOutlines, CornerOutlinesAreJoinedLineByLineInTheirOrder)
{
    // The slope start and the land take come after the ditches (the
    // ring's merged outlines fit them to what the ditches left).
    TBuilt b(TSlopeKind::Crossing90OneCut);
    std::vector<int> order;
    for (const auto& i : b.P.X[0]->IslandList)
        if (i->iType >= 17 && i->iType <= 20 && (order.empty() || order.back() != i->ParId))
            order.push_back(i->ParId);
    EXPECT_EQ(order, (std::vector<int>{52, 102, 141, 142, 111, 121}));
}

// ---- cut and fill ----

TEST(CornerOutlines, CutAgainstFillGivesTwoOutlinesOfOneKindWithoutARoundingArc)
{
    TBuilt b(TSlopeKind::Crossing90OneCut);
    const TIntersection& x = *b.P.X[0];
    for (int id : {111, 121}) {
        SCOPED_TRACE(id);
        // All three kinds belong to quarter 3, where the secondary road is in cut and the main
        // road in fill. The assertion that the two segments differ secures this premise before the
        // corner is judged.
        const auto M = Outlines(x, 11, id), S = Outlines(x, 15, id), C = Outlines(x, 19, id);
        ASSERT_EQ(M.size(), 1u);
        ASSERT_EQ(S.size(), 1u);
        ASSERT_NE(M[0]->OnCut, S[0]->OnCut);
        ASSERT_EQ(C.size(), 2u);
        EXPECT_NE(C[0]->OnCut, C[1]->OnCut);
        // The counts must add up exactly, as a rounding arc would be one more element. Segments of
        // 4 and 3 elements give two outlines with 7 between them, while the pavement edge below
        // gives a single outline with 8.
        EXPECT_EQ(C[0]->Count() + C[1]->Count(), M[0]->Count() + S[0]->Count());
    }
    // The user edges stay one outline, joined by the rounding arc.
    const auto M = Outlines(x, 11, 52), S = Outlines(x, 15, 52), C = Outlines(x, 19, 52);
    ASSERT_EQ(C.size(), 1u);
    EXPECT_EQ(C[0]->Count(), M[0]->Count() + S[0]->Count() + 1);
    // A quarter in fill keeps one outline per line.
    EXPECT_EQ(Outlines(x, 17, 121).size(), 1u);
}

TEST(CornerOutlines, DitchLinesGiveEmptySegmentsWhereTheSlopeIsInFill)
{
    TBuilt b(TSlopeKind::Crossing90OneCut);
    const TIntersection& x = *b.P.X[0];
    for (int id : {141, 142, 143}) {
        // Kind 15 is left out here because it is the one segment in cut. A missing segment passes
        // this loop; one that exists must have no elements.
        for (int t : {9, 10, 11, 12, 13, 14, 16})
            for (const TIsland* i : Outlines(x, t, id))
                EXPECT_EQ(i->Count(), 0) << "kind " << t << " line " << id;
        // The secondary road's slope in quarter 3 is in cut with its ditch.
        const auto S = Outlines(x, 15, id);
        // Exactly one segment is required before S[0] is read, and it must hold elements, so the
        // empty results above cannot come from ditch lines that are never built.
        ASSERT_EQ(S.size(), 1u);
        EXPECT_GT(S[0]->Count(), 0) << id;
    }
}

TEST(CornerOutlines, OnlySidesOfTheMainRoadWithBothQuartersActiveGetSegments)
{
    TSlopePlan p(TSlopeKind::Crossing90Fill);
    ASSERT_TRUE(p.Calculate());
    p.FillSections();
    TIntersection& x = *p.X[0];
    // Quarters 1 and 3 share one side of the main road, and 2 and 4 the other. Switching off
    // quarter 3 therefore also takes away the segment of quarter 1, which is still active, while
    // kinds 10 and 12 remain.
    x.Options[3].Active = false;
    UpdatePranhOnMain(x);
    EXPECT_TRUE(Outlines(x, 9).empty());
    EXPECT_TRUE(Outlines(x, 11).empty());
    EXPECT_FALSE(Outlines(x, 10).empty());
    EXPECT_FALSE(Outlines(x, 12).empty());
}

// The stations between the two mark points (the mouth of the crossing)
// belong to neither quarter: no segment passes their edges.
TEST(CornerOutlines, StationsBetweenTheMarkPointsAreNeverUsed)
{
    TBuilt b(TSlopeKind::Crossing90Fill);
    const TIntersection& x = *b.P.X[0];
    const TRoad& main = *x.MainRoad();
    const TRoad& sec = *x.SecRoad();
    // Quarters 1 and 3 are the pair on the negative side, 2 and 4 the pair on the other: for q =
    // 3, qB is 1 and qA is 3. The mark points of the pair bound the mouth on that side.
    for (int q = 1; q <= 4; ++q) {
        // The main road's side of quarter q and its pair of quarters.
        const int qB = x.QuarterSign(q) < 0 ? 1 : 2, qA = qB + 2;
        const double mB = main.KmPosOfPoint(x.Options[qB].MarkPoint), mA = main.KmPosOfPoint(x.Options[qA].MarkPoint);
        for (int id : {52, 102, 111}) {
            for (const TIsland* i : Outlines(x, 8 + q, id))
                for (TRealPoint pt : EndPoints(*i)) {
                    // Each end point is projected back to a position along the road. It must lie
                    // at or before the first mark point or at or after the second, with a
                    // micrometre allowed for rounding.
                    const double k = main.KmPosOfPoint(pt);
                    EXPECT_TRUE(k <= mB + 1e-6 || k >= mA - 1e-6) << "quarter " << q << " line " << id << " at " << k;
                }
        }
        // On the secondary road the pair is found from the side and the direction along the road,
        // because the quarters that share a side there are not those that share one on the main
        // road.
        const int s = x.SecRoadSign(q);
        const int qa = x.QuarterFromSecSideSign(s, -1), qb = x.QuarterFromSecSideSign(s, +1);
        const double sA = sec.KmPosOfPoint(x.Options[qa].MarkPoint), sB = sec.KmPosOfPoint(x.Options[qb].MarkPoint);
        for (int id : {52, 102, 111})
            for (const TIsland* i : Outlines(x, 12 + q, id))
                for (TRealPoint pt : EndPoints(*i)) {
                    const double k = sec.KmPosOfPoint(pt);
                    EXPECT_TRUE(k <= sA + 1e-6 || k >= sB - 1e-6) << "quarter " << q << " line " << id << " at " << k;
                }
    }
}

// ---- one segment ----

TEST(SegmentOfAQuarter, CornerPointWithinHalfAMillimetreOfTheStretchEndCountsAsPassed)
{
    TBuilt b(TSlopeKind::Crossing90Fill);
    TIntersection& x = *b.P.X[0];
    const TRoad& main = *x.MainRoad();
    const TRoad& sec = *x.SecRoad();
    // The secondary road's land take on its left, the quarter before the
    // crossing.
    {
        // X1 and X2 bound the stretch on the left side of the secondary road, before and after the
        // crossing. The first station after X1 is needed later to place a corner point with no
        // station in between.
        const double X1 = x.SecXthOfCorner(x.RKat, -1, -1), X2 = x.SecXthOfCorner(x.RKat, -1, +1);
        int i = -1;
        const TDiaPlace* after = sec.DiaplaceAfterXth(X1, i);
        ASSERT_NE(after, nullptr);
        const int q = x.QuarterFromSecSideSign(-1, -1);
        TRealPoint start;
        double w = 0;
        sec.ParLineByID(-121)->GetWidthXYAtXth(X1, w, start);
        // Each call puts the corner point on the line itself, rebuilds the segment and returns its
        // end points. P is handed back so that the caller can compare the outline's end with it,
        // and at(0) throws if no segment was built.
        const auto build = [&](double cornerXth, TRealPoint& P) {
            sec.ParLineByID(-121)->GetWidthXYAtXth(cornerXth, w, P);
            SecParlineInQuarter(x, -121, -1, X1, X2, cornerXth, P, 0);
            return EndPoints(*Outlines(x, 12 + q, 121).at(0));
        };
        // Passed from the start: only the line's point at the stretch start.
        TRealPoint P;
        // An offset of 0.4 mm is below the half millimetre, so the corner point counts as passed
        // and a single point at the stretch start remains.
        auto pts = build(X1 + 0.0004, P);
        ASSERT_EQ(pts.size(), 1u);
        EXPECT_LT(PointDistance(pts[0], start), 1e-9);
        // Not passed: the outline reaches the corner point.
        pts = build((X1 + after->KiloPos) / 2, P);
        ASSERT_FALSE(pts.empty());
        EXPECT_LT(PointDistance(pts.back(), P), 1e-6);
    }
    // The same on the main road.
    {
        // On the main road the segment comes from BuildMainSegment and is kind 9, quarter 1: the
        // left side before the crossing. The same two corner positions are tried, just past the
        // start and half-way to the next station.
        const double XthA = x.MainXthOfCorner(x.RKat, -1, -1), XthB = x.MainXthOfCorner(x.RKat, -1, +1);
        int i = -1;
        const TDiaPlace* after = main.DiaplaceAfterXth(XthA, i);
        ASSERT_NE(after, nullptr);
        TRealPoint start;
        double w = 0;
        main.ParLineByID(-121)->GetWidthXYAtXth(XthA, w, start);
        const auto build = [&](double xthP, TRealPoint& P) {
            main.ParLineByID(-121)->GetWidthXYAtXth(xthP, w, P);
            BuildMainSegment(x, -121, -1, XthA, XthB, xthP, P, 0);
            return EndPoints(*Outlines(x, 9, 121).at(0));
        };
        TRealPoint P;
        auto pts = build(XthA + 0.0004, P);
        ASSERT_EQ(pts.size(), 1u);
        EXPECT_LT(PointDistance(pts[0], start), 1e-9);
        pts = build((XthA + after->KiloPos) / 2, P);
        ASSERT_FALSE(pts.empty());
        EXPECT_LT(PointDistance(pts.back(), P), 1e-6);
    }
}

TEST(SegmentOfAQuarter, CutFillChangeBetweenStationsTakesOneStationsValueInsteadOfInterpolating)
{
    TBuilt b(TSlopeKind::Crossing90Fill);
    TIntersection& x = *b.P.X[0];
    TRoad& main = *x.MainRoad();
    int i = -1;
    // The call sets i to the index of the first station after 900, and A is the station just
    // before it, so the two are neighbours with nothing between them.
    ASSERT_NE(main.DiaplaceAfterXth(900, i), nullptr);
    TDiaPlace& A = *main.DiaPlaceList[size_t(i) - 1];
    TDiaPlace& B = *main.DiaPlaceList[size_t(i)];
    // A in fill on the right, B in cut with its ditch.
    A.PranType = 1;
    B.PranType = 2;
    // The start of the slope lies 0.2 m beyond the deck edge at A and 2.2 m beyond it at B.
    // Interpolation at a quarter of the way would give 0.7, so an answer of exactly 0.2 or 2.2
    // shows that one station was taken whole.
    A.TexBeginRight = A.KatPlatosRight + 0.2;
    B.TexBeginRight = B.KatPlatosRight + 2.2;
    A.TexEndRight = A.TexBeginRight + 3;
    B.TexEndRight = B.TexBeginRight + 1;
    B.TafBiRight = B.OdoUserRight + 1.5;
    A.OdoUserRight = A.OdoPlatosRight + 0.4;
    B.OdoUserRight = B.OdoPlatosRight;
    // k lies nearer to A and late nearer to B. This separates the two rules: the sign for the side
    // of the crossing picks the station at a plain intersection, the distance picks it at an
    // access.
    const double k = A.KiloPos + 0.25 * (B.KiloPos - A.KiloPos);
    const double late = A.KiloPos + 0.75 * (B.KiloPos - A.KiloPos);
    // Plain intersection: the side of the crossing decides.
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, k, -1, 0, 111), 0.2, 1e-9);
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, k, +1, 0, 111), 2.2, 1e-9);
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, k, +1, 0, 142), 1.5, 1e-9);
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, k, -1, 0, 142), 0, 1e-9);
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, k, -1, 0, 121), 0.2, 1e-9);
    // The pavement edge keeps the width given and interpolates.
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, k, -1, 5, 52), 5 + 0.75 * 0.4, 1e-9);
    // An access takes the nearer station.
    x.ConnectedRoad = true;
    // The signs are chosen against the distances: +1 would pick B at a plain intersection but k is
    // nearer A, and -1 would pick A but late is nearer B.
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, k, +1, 0, 111), 0.2, 1e-9);
    EXPECT_NEAR(FixWidthFromDiaplaces(x, main, late, -1, 0, 111), 2.2, 1e-9);
    x.ConnectedRoad = false;
}

// ---- accesses ----

TEST(AccessSegments, StretchEndOffTheHelperRoadIsLoggedAndBuildsNothing)
{
    // Created first and therefore destroyed last, so it is still in place when the log is read at
    // the end of the test.
    vialtro::testing::PortableInstallation inst;
    TBuilt b(TSlopeKind::Ring3);
    TIntersection& x = *b.P.X[0];
    bool onStart = false;
    x.HalfSecond(onStart);
    // The positions used below, such as 20 and 500, count from the start of the secondary road, so
    // the access has to be at that end.
    ASSERT_TRUE(onStart);
    const int32_t helper = x.InRoadId >= 0 ? x.InRoadId : x.OutRoadId;
    ASSERT_GE(helper, 0);
    const size_t before = x.IslandList.size();
    // The stretch ends 500 m up the secondary road, far beyond the helper
    // road.
    const TRoad& sec = *x.SecRoad();
    TRealPoint P;
    double w = 0;
    sec.ParLineByID(-102)->GetWidthXYAtXth(20, w, P);
    const int q = x.QuarterFromSecSideSign(-1, +1);
    // The segment left by the earlier updates is counted first, because the call removes it even
    // when it builds nothing new. With one segment there before, the list must end one shorter.
    const size_t had = Outlines(x, 12 + q, 102).size();
    SecParlineInQuarter_Connected(x, helper, -102, +1, 500, 0, 500, 20, P, P, 0);
    const std::string log = vialtro::testing::ReadFile(LogFilePath());
    // The logged text is matched literally, so a change to the wording of that message has to be
    // made here too.
    EXPECT_NE(log.find("Calc/SecParlineInQuarter_Connected Xth2 nul"), std::string::npos);
    EXPECT_EQ(Outlines(x, 12 + q, 102).size(), 0u);
    EXPECT_EQ(x.IslandList.size(), before - had);
}

// A one-arc corner (type 0) has no corner points of its own to aim at:
// both targets count as passed, and the segment never reaches them.
TEST(AccessSegments, OneArcCornerCountsBothCornerTargetsAsPassed)
{
    TBuilt b(TSlopeKind::Ring3);
    TIntersection& x = *b.P.X[0];
    bool onStart = false;
    x.HalfSecond(onStart);
    ASSERT_TRUE(onStart);
    const int32_t helper = x.InRoadId >= 0 ? x.InRoadId : x.OutRoadId;
    const TRoad* H = x.Plan()->RoadByRoadSetID(helper);
    ASSERT_NE(H, nullptr);
    const TRoad& sec = *x.SecRoad();
    const int q = x.QuarterFromSecSideSign(-1, +1);
    ASSERT_TRUE(x.QuarterActive(q));
    // The stretch must be longer than 1 m, so that a corner point half-way along it is clearly
    // apart from both ends.
    const double X2 = x.SecXthOfQuarterCorner(q, x.ROdo);
    ASSERT_GT(X2, 1);
    // A corner point half-way along the stretch, and where it lands on the
    // helper road's line.
    TRealPoint P;
    double w = 0;
    sec.ParLineByID(-52)->GetWidthXYAtXth(X2 / 2, w, P);
    // The corner point is carried over to the helper road by its position there, and the target is
    // the helper's own line -52 at that position. This is the point the segment would pass
    // through.
    const double Xc = H->KmPosOfPoint(P);
    ASSERT_NE(Xc, Undefined);
    TRealPoint onHelper;
    H->DistFromProperByXth(-52, Xc, onHelper);
    // The quarter's type is changed for one build only and put back before the outline is read, so
    // the two calls differ in nothing else. The old segment is replaced by the build, so only the
    // new one is searched.
    const auto reaches = [&](int type) {
        const int saved = x.Options[q].QuarterType;
        x.Options[q].QuarterType = type;
        SecParlineInQuarter_Connected(x, helper, -52, +1, X2, 0, X2, X2 / 2, P, P, 0);
        x.Options[q].QuarterType = saved;
        const auto S = Outlines(x, 12 + q, 52);
        if (S.empty())
            return false;
        for (TRealPoint pt : EndPoints(*S[0]))
            if (PointDistance(pt, onHelper) < 1e-6)
                return true;
        return false;
    };
    // Type 2 is the control: it shows that the target can be reached with this geometry, which
    // gives the negative result for type 0 its meaning.
    EXPECT_TRUE(reaches(2));
    EXPECT_FALSE(reaches(0));
}

TEST(AccessSegments, HelperRoadIdsMissingBuildNoHelperSegmentsFromTheMainRoadsUpdate)
{
    TSlopePlan p(TSlopeKind::Ring3);
    ASSERT_TRUE(p.Calculate());
    p.FillSections();
    TIntersection& x = *p.X[0];
    // The secondary road's flag is set by hand because only the main road is updated. With the
    // flag on, the missing helper ids are what keeps kinds 13 to 16 from being built, while the
    // main road's own segments still appear.
    x.InRoadId = x.OutRoadId = -1;
    x.SecRoadParlines = true;
    UpdatePranhOnMain(x);
    EXPECT_EQ(CountKinds(x, 13, 16), 0);
    EXPECT_GT(CountKinds(x, 9, 12), 0);
}

// ---- what the update tells others ----

TEST(SideSlopeUpdate, SecondaryUpdateResetsTheMainRoadsTicksAndEveryAccessOnIt)
{
    const TRoadHooks saved = RoadHooks();
    std::vector<const TRoad*> reset;
    RoadHooks().ResetPranh = [&reset](TRoad& road) { reset.push_back(&road); };
    {
        TSlopePlan p(TSlopeKind::Ring3);
        ASSERT_TRUE(p.Calculate());
        p.FillSections();
        p.J.Main->UpdatePranhOnIntersections();
        // The flags are set by hand so that a false value afterwards can only come from the
        // secondary road's update. Clearing the record next drops the resets noted during the main
        // road's update.
        for (TIntersection* x : p.X)
            x->PrecalcedPranh = true;
        reset.clear();
        p.J.Sec->UpdatePranhOnIntersections();
        ASSERT_FALSE(reset.empty());
        // Several resets are allowed, but each must be for the main road. The flag has to fall on
        // all accesses, although the updated road belongs to the first one only.
        for (const TRoad* r : reset)
            EXPECT_EQ(r, p.J.Main);
        for (const TIntersection* x : p.X)
            EXPECT_FALSE(x->PrecalcedPranh);
    }
    RoadHooks() = saved;
}

// ---- bad input ----

TEST(SideSlopeUpdate, StationDataThatIsNoNumberLeavesTheOutlinesItReachesEmpty)
{
    TSlopePlan p(TSlopeKind::Crossing90Fill);
    ASSERT_TRUE(p.Calculate());
    p.FillSections();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values are spoiled after FillSections, so the road's lines were built from good numbers
    // and only the stations are bad. The start of the slope stays finite on the right, so one side
    // has a bad end only and the other has both bad.
    for (const auto& d : p.J.Sec->DiaPlaceList) {
        d->TexEndLeft = d->TexEndRight = nan;
        d->TexBeginLeft = nan;
    }
    p.UpdateSlopes();
    for (const auto& i : p.X[0]->IslandList)
        if (i->iType >= 9 && i->iType <= 20) {
            // An outline without elements passes this check, while a single coordinate, radius or
            // angle that is no number fails it.
            EXPECT_EQ(OutlineGap(*i, 1e-6), "") << "kind " << int(i->iType) << " line " << i->ParId;
        }
}

TEST(SideSlopeUpdate, RoadsWithoutStationsOrLinesBuildWithoutACrash)
{
    for (TSlopeKind kind : {TSlopeKind::Crossing90Fill, TSlopeKind::Ring3}) {
        TSlopePlan p(kind);
        ASSERT_TRUE(p.Calculate());
        p.FillSections();
        // The stations go after the lines have been built from them, so these roads have lines but
        // no stations. The main road keeps its stations, and the update has to join a full road
        // with empty ones.
        for (TRoad* r : p.Roads())
            if (r != p.J.Main)
                r->DiaPlaceList.clear();
        p.UpdateSlopes();
        for (const TIntersection* x : p.X)
            for (const auto& i : x->IslandList)
                if (i->iType >= 9 && i->iType <= 20) {
                    EXPECT_EQ(OutlineGap(*i, 1e-6), "");
                }
        // A main road without its slope lines.
        std::erase_if(p.J.Main->ParLinesList, [](const std::unique_ptr<TParLine>& l) {
            const int a = std::abs(l->ID);
            return a == 111 || a == 121 || a == 142;
        });
        // The outlines of the previous update are still in the lists here, so replacing them is
        // exercised without the main road's lines as well. Reaching the end without a crash is the
        // whole check for this step.
        p.UpdateSlopes();
    }
}

}  // namespace
}  // namespace vialtro

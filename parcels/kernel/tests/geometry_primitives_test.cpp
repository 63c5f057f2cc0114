// How two segments meet, within the tolerance, in every way the polygon
// operations rely on; projections; the id broker and its record.
#include "parcels/kernel/geometry_primitives.h"
#include "parcels/kernel/id_broker.h"

#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vialtro;
using namespace vialtro::parcels;
using enum TIntersectionType;
using enum TEdgePos;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

}  // namespace

TEST(IntersectSegments, EveryWayTwoSegmentsMeet)
{
    // A pair of directed segments and what is expected of it. Inner means left of A-B and outer
    // right of it, so a C-D going upwards across an A-B that runs along +X crosses from right to
    // left.
    struct Case {
        const char* what;
        TVector2 A, B, C, D;
        TIntersectionType type;
        int32_t sub;
        // At a single meeting s0 is the length along A-B and s1 the length along C-D, so a
        // diagonal C-D met at its far end gives sqrt(2). For a collinear overlap both are lengths
        // along A-B, in the direction of C-D: A-B from 0 to 2 with C-D from 3 to 1 gives 2, then
        // 1.
        double s0, s1;
        TVector2 P0, P1;
        TEdgePos pos;
    };
    // Expected in the fields that have no value when the segments do not meet.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A meeting at an end of both segments is intVertex, at an end of only one intSingle. The
    // cases 1e-5 and 3e-5 short lie on either side of the 2e-5 tolerance.
    const Case cases[] = {
        {"crossing", V(0, 0), V(2, 0), V(1, -1), V(1, 1), intSingle, 5, 1, 1, V(1, 0), V(1, 0), edgeCrossingRL},
        {"crossing reversed", V(0, 0), V(2, 0), V(1, 1), V(1, -1), intSingle, 5, 1, 1, V(1, 0), V(1, 0),
         edgeCrossingLR},
        {"end to start", V(0, 0), V(1, 0), V(1, 0), V(1, 1), intVertex, 1, 1, 0, V(1, 0), V(1, 0), edgeInner},
        {"end to start, right", V(0, 0), V(1, 0), V(1, 0), V(1, -1), intVertex, 1, 1, 0, V(1, 0), V(1, 0),
         edgeOuter},
        {"start to end", V(0, 0), V(1, 0), V(-1, 1), V(0, 0), intVertex, 2, 0, std::sqrt(2.0), V(0, 0), V(0, 0),
         edgeInner},
        {"end to end", V(0, 0), V(1, 0), V(2, -1), V(1, 0), intVertex, 3, 1, std::sqrt(2.0), V(1, 0), V(1, 0),
         edgeOuter},
        {"start to start", V(0, 0), V(1, 0), V(0, 0), V(1, 1), intVertex, 4, 0, 0, V(0, 0), V(0, 0), edgeInner},
        {"through A", V(0, 0), V(2, 0), V(0, -1), V(0, 1), intSingle, 1, 0, 1, V(0, 0), V(0, 0), edgeCrossingRL},
        {"through B", V(0, 0), V(2, 0), V(2, -1), V(2, 1), intSingle, 2, 2, 1, V(2, 0), V(2, 0), edgeCrossingRL},
        {"C on A-B", V(0, 0), V(2, 0), V(1, 0), V(1, 1), intSingle, 3, 1, 0, V(1, 0), V(1, 0), edgeInner},
        {"D on A-B", V(0, 0), V(2, 0), V(1, -1), V(1, 0), intSingle, 4, 1, 1, V(1, 0), V(1, 0), edgeOuter},
        {"1e-5 short touches", V(0, 0), V(2, 0), V(1, 1), V(1, 1e-5), intSingle, 4, 1, 1 - 1e-5, V(1, 1e-5),
         V(1, 1e-5), edgeInner},
        {"3e-5 short misses", V(0, 0), V(2, 0), V(1, 1), V(1, 3e-5), intNone, 0, nan, nan, V(nan, nan),
         V(nan, nan), edgeUndef},
        {"collinear same way", V(0, 0), V(2, 0), V(1, 0), V(3, 0), intCoSame, 1, 1, 2, V(1, 0), V(2, 0),
         edgeCoSame},
        {"collinear opposite way", V(0, 0), V(2, 0), V(3, 0), V(1, 0), intCoDiff, 5, 2, 1, V(2, 0), V(1, 0),
         edgeCoDiff},
        {"collinear inside", V(0, 0), V(4, 0), V(1, 0), V(2, 0), intCoSame, 3, 1, 2, V(1, 0), V(2, 0), edgeCoSame},
        {"collinear covering", V(1, 0), V(2, 0), V(0, 0), V(4, 0), intCoSame, 7, 0, 1, V(1, 0), V(2, 0),
         edgeCoSame},
        {"collinear the same", V(0, 0), V(2, 0), V(0, 0), V(2, 0), intCoSame, 9, 0, 2, V(0, 0), V(2, 0),
         edgeCoSame},
        {"collinear the same reversed", V(0, 0), V(2, 0), V(2, 0), V(0, 0), intCoDiff, 9, 2, 0, V(2, 0), V(0, 0),
         edgeCoDiff},
        {"collinear end to start", V(0, 0), V(2, 0), V(2, 0), V(3, 0), intVertex, 1, 2, 0, V(2, 0), V(2, 0),
         edgeCoSame},
        {"collinear end to end", V(0, 0), V(2, 0), V(3, 0), V(2, 0), intVertex, 3, 2, 1, V(2, 0), V(2, 0),
         edgeCoDiff},
        {"collinear apart", V(0, 0), V(2, 0), V(3, 0), V(4, 0), intNone, 0, nan, nan, V(nan, nan), V(nan, nan),
         edgeUndef},
        {"parallel left", V(0, 0), V(2, 0), V(0, 1), V(2, 1), intNone, 0, nan, nan, V(nan, nan), V(nan, nan),
         edgeInner},
        {"parallel right", V(0, 0), V(2, 0), V(0, -1), V(2, -1), intNone, 0, nan, nan, V(nan, nan), V(nan, nan),
         edgeOuter},
        {"crossing lines apart", V(0, 0), V(2, 0), V(5, -1), V(5, 1), intNone, 0, nan, nan, V(nan, nan),
         V(nan, nan), edgeUndef},
        // Both ends of a same-way pair within the tolerance of A: no meeting.
        {"both ends at A", V(0, 0), V(2, 0), V(-1.5e-5, 0), V(1.5e-5, 0), intNone, 0, nan, nan, V(nan, nan),
         V(nan, nan), edgeUndef},
        // Greek-grid coordinates.
        {"far from the origin", V(480000, 4200000), V(480002, 4200000), V(480001, 4199999), V(480001, 4200001),
         intSingle, 5, 1, 1, V(480001, 4200000), V(480001, 4200000), edgeCrossingRL},
    };
    // NaN is unequal even to itself, so an expected NaN needs its own test. The margin of 1e-9 is
    // far below the geometric tolerance, yet just above the gap between neighbouring doubles near
    // 4200000, about 9.3e-10, which the case far from the origin needs.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-9; };
    for (const Case& c : cases) {
        const TIntersectionResult r = IntersectSegments(c.A, c.B, c.C, c.D);
        EXPECT_EQ(r.IntType, c.type) << c.what;
        EXPECT_EQ(r.IntSubType, c.sub) << c.what;
        EXPECT_TRUE(same(r.s[0], c.s0) && same(r.s[1], c.s1)) << c.what << " s " << r.s[0] << " " << r.s[1];
        EXPECT_TRUE(same(r.P[0].X, c.P0.X) && same(r.P[0].Y, c.P0.Y) && same(r.P[1].X, c.P1.X) &&
                    same(r.P[1].Y, c.P1.Y))
            << c.what;
        EXPECT_EQ(r.EdgePos, c.pos) << c.what;
        // The length of A-B is filled in even when nothing meets.
        EXPECT_DOUBLE_EQ(r.LAB, PointDistance(c.A, c.B)) << c.what;
    }
}

TEST(IntersectSegments, NearlyParallelLinesCountAsParallel)
{
    // 1e-6 rad apart: parallel, so the crossing far away is not sought.
    const TIntersectionResult r = IntersectSegments(V(0, 0), V(1, 0), V(0, 1), V(1, 1 + 1e-6));
    // The lines would meet a million units away, at x = -1e6. Taken as parallel, the pair still
    // reports the side on which C-D lies.
    EXPECT_EQ(r.IntType, intNone);
    EXPECT_EQ(r.EdgePos, edgeInner);
    // 1e-5 rad: lines that cross (beyond the segments).
    EXPECT_EQ(IntersectSegments(V(0, 0), V(1, 0), V(0, 1), V(1, 1 + 1e-5)).EdgePos, edgeUndef);
}

TEST(IntersectSegments, ZeroLengthAndNonFiniteSegmentsRaise)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    try {
        // FAIL returns from the test, so reaching it means that nothing was raised.
        IntersectSegments(V(1, 1), V(1, 1), V(0, 0), V(1, 0));
        FAIL();
    } catch (const EGeometricError& e) {
        EXPECT_EQ(std::string(e.what()), TranslateText("Το ευθ. τμήμα έχει μηδενικό μήκος"));
    }
    // Collinear, but the second one shorter than the tolerance along the first.
    EXPECT_THROW(IntersectSegments(V(0, 0), V(2, 0), V(1, 0), V(1 + 1e-6, 0)), EGeometricError);
    EXPECT_THROW(IntersectSegments(V(0, 0), V(nan, 0), V(1, 0), V(2, 0)), EGeometricError);
    EXPECT_THROW(IntersectSegments(V(0, 0), V(inf, 0), V(1, 0), V(2, 0)), EGeometricError);
    // Both ends are finite, but their distance of 2e308 is beyond the largest double, about
    // 1.8e308, and overflows to infinity.
    EXPECT_THROW(IntersectSegments(V(-1e308, 0), V(1e308, 0), V(1, -1), V(1, 1)), EGeometricError);
}

TEST(ProjectPointOnSegment, SideAlongAndFoot)
{
    // A-B runs along +X, so a point above it is on the left.
    const TSegmentProjection p = ProjectPointOnSegment(V(0, 0), V(4, 0), V(1, 3));
    EXPECT_EQ(p.Length, 4);
    EXPECT_EQ(p.Along, 1);
    EXPECT_EQ(p.Across, 3);
    EXPECT_EQ(p.Foot.X, 1);
    EXPECT_EQ(p.Foot.Y, 0);
    EXPECT_EQ(p.Side, TPointPos::pntInner);
    EXPECT_EQ(ProjectPointOnSegment(V(0, 0), V(4, 0), V(1, -3)).Side, TPointPos::pntOuter);
    // The side is judged against the endless line: the point is past the end of A-B at 4, yet 1e-5
    // off the line counts as on it. A caller that means the segment must check Along as well, as
    // TKthmGrid does.
    EXPECT_EQ(ProjectPointOnSegment(V(0, 0), V(4, 0), V(9, 1e-5)).Side, TPointPos::pntCoincident);
    try {
        // A length of 1e-5 counts as zero, and the message names the start of the segment with 7
        // decimals.
        ProjectPointOnSegment(V(1, 2), V(1, 2 + 1e-5), V(0, 0));
        FAIL();
    } catch (const EGeometricError& e) {
        EXPECT_EQ(std::string(e.what()),
                  TranslateText("Το ευθύγραμμο τμήμα έχει μηδενικό μήκος") + " (1.0000000,2.0000000)");
    }
}

TEST(PointText, RoundsToTheDecimalsAskedAndNamesNaN)
{
    EXPECT_EQ(PointText(V(1.23456789, -2), 3), "(1.235,-2.000)");
    // The sixth decimal is rounded up and the seventh filled with a zero, although 7 decimals were
    // asked for.
    EXPECT_EQ(PointText(V(480000.1234567, 4200000.5), 7), "(480000.1234570,4200000.5000000)");
    EXPECT_EQ(PointText(V(std::numeric_limits<double>::quiet_NaN(), 0), 1), "(NaN,0.0)");
}

TEST(RectanglesOverlap, TouchingCounts)
{
    const TRect2 a{0, 0, 1, 1};
    // These two share only the corner (1,1). The next is a tall strip across a, where neither
    // rectangle holds a corner of the other.
    EXPECT_TRUE(RectanglesOverlap(a, TRect2{1, 1, 2, 2}));
    EXPECT_TRUE(RectanglesOverlap(a, TRect2{0.5, -5, 0.6, 5}));
    EXPECT_FALSE(RectanglesOverlap(a, TRect2{1.01, 0, 2, 1}));
    EXPECT_FALSE(RectanglesOverlap(a, TRect2{0, -2, 1, -0.01}));
}

TEST(IDBroker, HandsOutInOrderRefusesToWrapAndKeepsTheNextIdInItsRecord)
{
    TIDBroker b;
    EXPECT_EQ(b.Allocate(), 0u);
    EXPECT_EQ(b.Allocate(), 1u);
    EXPECT_EQ(b.Allocate(), 2u);
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "ids.qzw";
    {
        // The blocks end the life of each file object before the same path is opened again.
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Ids");
        b.SaveToStream(s);
        s.Close();
        f->Close();
    }
    {
        auto f = TKesFile::CreateRead(path);
        TRecordStream s(*f, "Ids");
        TIDBroker c;
        ASSERT_TRUE(c.LoadFromStream(s));
        // Ids 0 to 2 went out before saving, so the record holds 3.
        EXPECT_EQ(c.Allocate(), 3u);
        // Nothing more to read: the broker stays.
        EXPECT_FALSE(c.LoadFromStream(s));
        EXPECT_EQ(c.NextID(), 4u);
    }
    {
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Ids");
        StreamBeginRecord(s);
        // The largest 32-bit value, written by hand as the next id, since getting there through
        // Allocate would take over four billion calls.
        const uint32_t last = 4294967295u;
        s.Write(&last, 4);
        StreamEndRecord(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TRecordStream s(*f, "Ids");
    TIDBroker full;
    ASSERT_TRUE(full.LoadFromStream(s));
    try {
        // Handing this id out would wrap the next one to 0 and repeat ids already given, so the
        // broker refuses and, as checked at the end, stays where it was.
        full.Allocate();
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot allocate ID");
    }
    EXPECT_EQ(full.NextID(), 4294967295u);
}

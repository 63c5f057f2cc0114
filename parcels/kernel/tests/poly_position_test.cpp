// The position of points and segments against polygon sets: inside,
// outside, on the boundary, holes and orientation; a segment split into its
// parts; and the answers beside GEOS on a map of jittered parcels.
#include "parcels/kernel/poly_position.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

TVertexList* Ring(TPolySet& s, const std::vector<TVector2>& p)
{
    TVertexList* l = s.NewLine(true);
    for (const TVector2& q : p)
        l->AddAfterLast(q);
    return l;
}

TVertexList* Square(TPolySet& s, double x, double y, double side, bool ccw)
{
    if (ccw)
        return Ring(s, {V(x, y), V(x + side, y), V(x + side, y + side), V(x, y + side)});
    return Ring(s, {V(x, y), V(x, y + side), V(x + side, y + side), V(x + side, y)});
}

// A ring of n vertices about the origin, its radius 100 waving by the
// amplitude over the lobes.
std::vector<TVector2> Wave(int n, double amplitude, int lobes)
{
    std::vector<TVector2> wave;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        const double r = 100 + amplitude * std::sin(lobes * t);
        wave.push_back(V(r * std::cos(t), r * std::sin(t)));
    }
    return wave;
}

}  // namespace

TEST(PointInPolygon, InsideOutsideOnTheBoundaryAndInHoles)
{
    struct Case {
        TVector2 p;
        TPointPos pos;
    };
    TPolySet s;
    Square(s, 480000, 4200000, 10, true);
    Square(s, 480004, 4200004, 2, false);
    TPointPosFinder f;
    for (const Case& c : {
             Case{V(480001, 4200001), TPointPos::pntInner},
             Case{V(480005, 4200005), TPointPos::pntOuter},  // in the hole
             Case{V(480020, 4200005), TPointPos::pntOuter},
             Case{V(480005, 4200000), TPointPos::pntCoincident},  // on an edge, at its middle
             Case{V(480003, 4200000), TPointPos::pntCoincident},
             Case{V(480000, 4200000), TPointPos::pntCoincident},  // a vertex
             Case{V(480004, 4200005), TPointPos::pntCoincident},  // the hole's edge
             Case{V(480000 - 1e-6, 4200003), TPointPos::pntCoincident},
             Case{V(480010.001, 4200003), TPointPos::pntOuter},
         })
        EXPECT_EQ(f.PointInPolygon(s, c.p), c.pos) << c.p.X << " " << c.p.Y;
    TPolySet cw;
    TVertexList* l = Square(cw, 0, 0, 10, false);
    EXPECT_EQ(f.PointInPolygon(*l, V(5, 5)), TPointPos::pntOuter);
    EXPECT_EQ(f.VertexList(), l);
    TPolySet empty;
    EXPECT_EQ(f.PointInPolygon(empty, V(0, 0)), TPointPos::pntOuter);
    EXPECT_THROW(f.PointInPolygon(s, V(NAN, 0)), EGeometricError);
}

TEST(LinePos, ASegmentAcrossASquareHasThreeParts)
{
    struct Case {
        TVector2 p1, p2;
        std::vector<TEdgePos> parts;
    };
    using enum TEdgePos;
    TPolySet s;
    Square(s, 0, 0, 10, true);
    TLinePosFinder f;
    for (const Case& c : {
             Case{V(-5, 5), V(15, 5), {edgeOuter, edgeInner, edgeOuter}},
             Case{V(15, 5), V(-5, 5), {edgeOuter, edgeInner, edgeOuter}},
             Case{V(2, 2), V(8, 3), {edgeInner}},
             Case{V(-5, 0), V(15, 0), {edgeOuter, edgeCoSame, edgeOuter}},
             Case{V(15, 0), V(-5, 0), {edgeOuter, edgeCoDiff, edgeOuter}},
             Case{V(5, 5), V(15, 5), {edgeInner, edgeOuter}},
             Case{V(20, 20), V(30, 20), {edgeOuter}},
         }) {
        TVertexList parts;
        f.LinePos(c.p1, c.p2, s, parts);
        std::vector<TEdgePos> got;
        for (TVertex* v = parts.First(); v && v->NextV(); v = v->NextV())
            got.push_back(v->EdgePos);
        EXPECT_EQ(got, c.parts) << c.p1.X << "," << c.p1.Y << " " << c.p2.X << "," << c.p2.Y;
        EXPECT_EQ(parts.First()->X(), c.p1.X);
        EXPECT_EQ(parts.Last()->X(), c.p2.X);
    }
}

// 400 jittered parcels sharing their corners at Greek-grid coordinates, a
// hole in every seventh one: the position of 10,000 points off the edges
// agrees with GEOS's covers.
TEST(PointInPolygon, AgreesWithGeosOnAParcelMap)
{
    constexpr int N = 20;
    constexpr double X0 = 480000, Y0 = 4200000, Cell = 50;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-12, 12);
    std::vector<TVector2> corner((N + 1) * (N + 1));
    for (int j = 0; j <= N; ++j)
        for (int i = 0; i <= N; ++i)
            corner[j * (N + 1) + i] = V(X0 + i * Cell + (i % N ? jitter(rng) : 0), Y0 + j * Cell + (j % N ? jitter(rng) : 0));
    auto at = [&](int i, int j) { return corner[j * (N + 1) + i]; };
    GEOSContextHandle_t ctx = GEOS_init_r();
    auto ring = [&](const std::vector<TVector2>& p) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(p.size() + 1), 2);
        for (size_t k = 0; k <= p.size(); ++k)
            GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(k), p[k % p.size()].X, p[k % p.size()].Y);
        return GEOSGeom_createLinearRing_r(ctx, seq);
    };
    struct TParcel {
        TPolySet Set;
        GEOSGeometry* Geos = nullptr;
    };
    std::vector<TParcel> parcels(N * N);
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            TParcel& p = parcels[j * N + i];
            const std::vector<TVector2> outer{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            Ring(p.Set, outer);
            GEOSGeometry* holes[1] = {nullptr};
            unsigned nHoles = 0;
            if ((j * N + i) % 7 == 0) {
                const double cx = (at(i, j).X + at(i + 1, j + 1).X) / 2, cy = (at(i, j).Y + at(i + 1, j + 1).Y) / 2;
                const std::vector<TVector2> hole{V(cx - 5, cy - 5), V(cx - 5, cy + 5), V(cx + 5, cy + 5),
                                                 V(cx + 5, cy - 5)};
                Ring(p.Set, hole);
                holes[0] = ring(hole);
                nHoles = 1;
            }
            p.Geos = GEOSGeom_createPolygon_r(ctx, ring(outer), holes, nHoles);
        }
    std::uniform_real_distribution<double> x(X0 - 20, X0 + N * Cell + 20), y(Y0 - 20, Y0 + N * Cell + 20);
    std::uniform_int_distribution<int> which(0, N * N - 1);
    TPointPosFinder f;
    int compared = 0, inside = 0;
    for (int k = 0; k < 10000; ++k) {
        const TVector2 q = V(x(rng), y(rng));
        // A nearby parcel, so that inside answers are frequent.
        const int ci = std::clamp(static_cast<int>((q.X - X0) / Cell) + static_cast<int>(rng() % 3) - 1, 0, N - 1);
        const int cj = std::clamp(static_cast<int>((q.Y - Y0) / Cell) + static_cast<int>(rng() % 3) - 1, 0, N - 1);
        TParcel& p = parcels[k % 5 == 0 ? which(rng) : cj * N + ci];
        GEOSGeometry* point = GEOSGeom_createPointFromXY_r(ctx, q.X, q.Y);
        GEOSGeometry* boundary = GEOSBoundary_r(ctx, p.Geos);
        double d = 0;
        GEOSDistance_r(ctx, boundary, point, &d);
        const char covers = GEOSCovers_r(ctx, p.Geos, point);
        GEOSGeom_destroy_r(ctx, boundary);
        GEOSGeom_destroy_r(ctx, point);
        if (d < 1e-3)
            continue;
        const TPointPos ours = f.PointInPolygon(p.Set, q);
        ASSERT_EQ(ours == TPointPos::pntInner, covers == 1) << PointText(q, 4);
        ASSERT_NE(ours, TPointPos::pntCoincident) << PointText(q, 4);
        ++compared;
        inside += covers == 1;
    }
    EXPECT_GT(compared, 9900);
    EXPECT_GT(inside, 500);
    for (TParcel& p : parcels)
        GEOSGeom_destroy_r(ctx, p.Geos);
    GEOS_finish_r(ctx);
}

// The meetings found over the edges gathered near a box must be those of the
// search over the whole set, in the same order, also after meetings have put
// vertices into gathered edges (the closing edge of a ring among them).
TEST(IntersectionFinder, GatheredEdgesMissNoMeetingAfterInsertions)
{
    TPolySet b;
    const std::vector<TVector2> wave = Wave(400, 7, 13);
    TVertexList* outer = Ring(b, wave);
    Square(b, -20, -20, 40, false);
    TVertexList* open = b.NewLine(false);
    for (int i = 0; i <= 40; ++i)
        open->AddAfterLast(V(-120 + 6 * i, 0.5 * (i % 2)));
    // A vertex on the closing edge and one collinear with an edge of the hole.
    const TVertex* last = outer->Last();
    const TVector2 onClosing{(last->X() + outer->First()->X()) / 2, (last->Y() + outer->First()->Y()) / 2};

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(-125, 125), len(-15, 15);
    TIntersectionFinder finder;
    TIntersectionList whole, gathered;
    std::vector<TEdgeRun> runs;
    int meetings = 0;
    for (int k = 0; k < 300; ++k) {
        const TVector2 c = k == 0 ? onClosing : V(at(rng), at(rng));
        const TBox2 box{V(c.X - 15, c.Y - 15), V(c.X + 15, c.Y + 15)};
        TIntersectionFinder::GatherEdges(b, box, runs);
        // Vertices put into the gathered edges after gathering.
        for (size_t r = 0; r < runs.size(); r += 3) {
            TVertex* f = runs[r].From;
            TVertex* t = runs[r].To;
            runs[r].List->AddAfter(f, V((f->X() + t->X()) / 2, (f->Y() + t->Y()) / 2));
        }
        for (int s = 0; s < 6; ++s) {
            TVector2 p1 = V(c.X + len(rng), c.Y + len(rng)), p2 = V(c.X + len(rng), c.Y + len(rng));
            if (k == 0 && s == 0) {
                p1 = onClosing;
                p2 = V(c.X * 0.9, c.Y * 0.9);
            }
            if (s == 1)
                p2 = V(-20, p1.Y < -20 ? -20 : p1.Y > 15 ? 15 : p1.Y), p1 = V(-20, p2.Y + 5);
            auto outside = [&](const TVector2& p) {
                return p.X < box.P1.X || p.X > box.P2.X || p.Y < box.P1.Y || p.Y > box.P2.Y;
            };
            if (outside(p1) || outside(p2))
                continue;
            finder.FindIntersections(p1, p2, b, whole);
            finder.FindIntersections(p1, p2, runs, gathered);
            ASSERT_EQ(whole.Count(), gathered.Count()) << k << " " << s;
            for (TIntersection *w = whole.First(), *g = gathered.First(); w;
                 w = static_cast<TIntersection*>(w->Next()), g = static_cast<TIntersection*>(g->Next())) {
                EXPECT_EQ(w->vb1, g->vb1);
                EXPECT_EQ(w->vb2, g->vb2);
                EXPECT_EQ(w->lstb, g->lstb);
                EXPECT_EQ(w->I.IntType, g->I.IntType);
                EXPECT_EQ(w->I.s[0], g->I.s[0]);
            }
            meetings += whole.Count();
        }
    }
    EXPECT_GT(meetings, 200);
}

// The point test looks only for the first meeting of its long ray: an edge
// passed over because it lies farther along than a meeting already found
// must never be the one the search of every meeting puts first (rays from
// inside, outside, from vertices, along edges and through vertices).
TEST(IntersectionFinder, TheSearchForTheFirstMeetingFindsTheFirstOfEveryMeeting)
{
    TPolySet b;
    const std::vector<TVector2> wave = Wave(300, 9, 11);
    Ring(b, wave);
    Square(b, -20, -20, 40, false);
    Square(b, 30, 30, 10, false);
    TVertexList* open = b.NewLine(false);
    for (int i = 0; i <= 40; ++i)
        open->AddAfterLast(V(-120 + 6 * i, 0.5 * (i % 2)));
    std::vector<TVertexList*> lines;
    for (int32_t i = 0; i < b.Count(); ++i)
        lines.push_back(b.Line(i));

    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(-130, 130), turn(0, 2 * M_PI);
    TIntersectionFinder finder;
    TIntersectionList every, first;
    int found = 0;
    for (int k = 0; k < 2000; ++k) {
        TVector2 p = V(at(rng), at(rng));
        TVector2 q{};
        switch (k % 4) {
        case 0: {  // far away in any direction
            const double a = turn(rng);
            q = V(p.X + 10000 * std::cos(a), p.Y + 10000 * std::sin(a));
            break;
        }
        case 1: {  // through a vertex of the wave
            const TVector2 w = wave[static_cast<size_t>(k) % wave.size()];
            q = V(p.X + (w.X - p.X) * 100, p.Y + (w.Y - p.Y) * 100);
            break;
        }
        case 2: {  // from a vertex of the wave, along its edge
            const size_t i = static_cast<size_t>(k) % wave.size();
            p = wave[i];
            const TVector2 w = wave[(i + 1) % wave.size()];
            q = V(p.X + (w.X - p.X) * 1000, p.Y + (w.Y - p.Y) * 1000);
            break;
        }
        default:  // along the hole's side and the open line
            p = V(-20, -30 + (k % 7));
            q = V(-20, 10000);
            if (k % 8 == 3)
                p = V(-130, 0), q = V(10000, 0.5);
            break;
        }
        finder.FindIntersections(p, q, lines, every);
        finder.FindNearestIntersections(p, q, lines, first);
        ASSERT_EQ(every.Count() > 0, first.Count() > 0) << k;
        if (every.Count() == 0)
            continue;
        ++found;
        const TIntersection& w = *every.First();
        const TIntersection& f = *first.First();
        EXPECT_EQ(w.vb1, f.vb1) << k;
        EXPECT_EQ(w.vb2, f.vb2) << k;
        EXPECT_EQ(w.lstb, f.lstb) << k;
        EXPECT_EQ(w.I.IntType, f.I.IntType) << k;
        EXPECT_EQ(w.I.IntSubType, f.I.IntSubType) << k;
        EXPECT_EQ(w.I.EdgePos, f.I.EdgePos) << k;
        EXPECT_EQ(w.I.s[0], f.I.s[0]) << k;
        EXPECT_LE(first.Count(), every.Count());
    }
    EXPECT_GT(found, 1500);
}

// A map of 400 jittered parcels sharing their corners at Greek-grid
// coordinates, some with holes, and a curved zone band with a hole: the
// intersection of every parcel with the band, the union of every parcel with
// its neighbour and the union of the whole map have GEOS's areas and ring
// counts.
#include "parcels/kernel/poly_intersect.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

// Builds one map twice, as polygon sets for the kernel and as GEOS geometries, and compares what
// the same operation gives on both. TMap computes each point once and hands it to both sides, so a
// difference comes from the operations and not from the input. Its constructor fills the parcels
// and the band, the tests read them, and its destructor frees the GEOS half. Results are compared
// by area and ring count, which do not depend on where a ring starts or in which order the rings
// come.
TVector2 V(double x, double y) { return TVector2{x, y}; }

constexpr int N = 20;
// Above 4,194,304 neighbouring doubles lie about 9.3e-10 apart, so rounding weighs more here than
// it would near the origin.
constexpr double X0 = 480000, Y0 = 4200000, Cell = 50;

struct TMap {
    // Created before any geometry, since each GEOS call here needs it.
    GEOSContextHandle_t Ctx = GEOS_init_r();
    std::vector<std::unique_ptr<TPolySet>> Parcels;
    std::vector<GEOSGeometry*> GeosParcels;
    TPolySet Band;
    GEOSGeometry* GeosBand = nullptr;

    GEOSGeometry* Ring(const std::vector<TVector2>& p)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Ctx, static_cast<unsigned>(p.size() + 1), 2);
        // The index runs one past the end and the remainder wraps it: with 4 corners, k = 4 writes
        // corner 0 again, because a GEOS linear ring must repeat its first point. The polygon set
        // gets no such repeat; its list is flagged closed instead.
        for (size_t k = 0; k <= p.size(); ++k)
            GEOSCoordSeq_setXY_r(Ctx, seq, static_cast<unsigned>(k), p[k % p.size()].X, p[k % p.size()].Y);
        return GEOSGeom_createLinearRing_r(Ctx, seq);
    }
    static void Add(TPolySet& s, const std::vector<TVector2>& p)
    {
        TVertexList* l = s.NewLine(true);
        for (const TVector2& q : p)
            l->AddAfterLast(q);
    }
    TMap()
    {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> jitter(-12, 12);
        std::vector<TVector2> corner((N + 1) * (N + 1));
        // The remainders are 0 on the rim, so the outline stays an exact 1000 m square while rim
        // corners slide along it. Inside, two neighbours approach by at most 24 of their 50 m.
        for (int j = 0; j <= N; ++j)
            for (int i = 0; i <= N; ++i)
                corner[j * (N + 1) + i] =
                    V(X0 + i * Cell + (i % N ? jitter(rng) : 0), Y0 + j * Cell + (j % N ? jitter(rng) : 0));
        auto at = [&](int i, int j) { return corner[j * (N + 1) + i]; };
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                auto set = std::make_unique<TPolySet>();
                const std::vector<TVector2> outer{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                Add(*set, outer);
                GEOSGeometry* holes[1] = {nullptr};
                unsigned nHoles = 0;
                // Parcels 0, 7, 14 up to 399 get a hole, 58 in all, running clockwise against the
                // counter-clockwise outer ring.
                if ((j * N + i) % 7 == 0) {
                    const double cx = (at(i, j).X + at(i + 1, j + 1).X) / 2 + 0.37;
                    const double cy = (at(i, j).Y + at(i + 1, j + 1).Y) / 2 - 0.21;
                    const std::vector<TVector2> hole{V(cx - 5, cy - 5), V(cx - 5, cy + 5), V(cx + 5, cy + 5),
                                                     V(cx + 5, cy - 5)};
                    Add(*set, hole);
                    holes[0] = Ring(hole);
                    nHoles = 1;
                }
                // The polygon takes over its rings, as each ring took over its coordinate
                // sequence, so destroying the polygon frees them all.
                GeosParcels.push_back(GEOSGeom_createPolygon_r(Ctx, Ring(outer), holes, nHoles));
                Parcels.push_back(std::move(set));
            }
        // The band: 60 m either side of a winding line, a round hole in it.
        std::vector<TVector2> lower, upper;
        // The band overshoots the map on both sides, so it crosses the rims instead of ending on
        // them.
        for (double x = X0 - 53.3; x <= X0 + N * Cell + 53.3; x += 7.1) {
            const double y = Y0 + 503.7 + 170 * std::sin((x - X0) / 190);
            lower.push_back(V(x, y - 60));
            upper.push_back(V(x, y + 60));
        }
        std::vector<TVector2> outline = lower;
        outline.insert(outline.end(), upper.rbegin(), upper.rend());
        Add(Band, outline);
        const double hx = X0 + 611.3, hy = Y0 + 503.7 + 170 * std::sin(611.3 / 190);
        std::vector<TVector2> hole;
        for (int k = 0; k < 24; ++k) {
            // The minus sign makes the hole clockwise, in steps of 15 degrees.
            const double a = -2 * std::numbers::pi * k / 24;
            hole.push_back(V(hx + 23 * std::cos(a), hy + 23 * std::sin(a)));
        }
        Add(Band, hole);
        GEOSGeometry* bandHoles[1] = {Ring(hole)};
        GeosBand = GEOSGeom_createPolygon_r(Ctx, Ring(outline), bandHoles, 1);
    }
    ~TMap()
    {
        // The geometries go before the context they were made in.
        for (GEOSGeometry* g : GeosParcels)
            GEOSGeom_destroy_r(Ctx, g);
        GEOSGeom_destroy_r(Ctx, GeosBand);
        GEOS_finish_r(Ctx);
    }
    int Rings(const GEOSGeometry* g) const
    {
        int n = 0;
        for (int i = 0; i < GEOSGetNumGeometries_r(Ctx, g); ++i) {
            const GEOSGeometry* p = GEOSGetGeometryN_r(Ctx, g, i);
            // Shapes that merely touch can leave points or lines in a GEOS result, which have no
            // rings to count. A polygon with two holes counts 3, as a polygon set holds three
            // lists for it.
            if (GEOSGeomTypeId_r(Ctx, p) == GEOS_POLYGON && !GEOSisEmpty_r(Ctx, p))
                n += 1 + GEOSGetNumInteriorRings_r(Ctx, p);
        }
        return n;
    }
    double Area(const GEOSGeometry* g) const
    {
        double a = 0;
        GEOSArea_r(Ctx, g, &a);
        return a;
    }
};

void ExpectSame(const TPolySet& ours, double area, int rings, const std::string& what)
{
    // The tolerance is relative with a floor: 2.5e-6 for an area of 2500, 1e-9 for an empty
    // result.
    EXPECT_NEAR(ours.CalcSurface(), area, 1e-9 * std::max(1.0, area)) << what;
    EXPECT_EQ(ours.Count(), rings) << what;
}

}  // namespace

TEST(AgainstGeos, IntersectionsWithAZoneBand)
{
    TMap m;
    TPolyIntersector x;
    int met = 0;
    for (size_t i = 0; i < m.Parcels.size(); ++i) {
        TPolySet res;
        x.Intersect(*m.Parcels[i], m.Band, res, 0);
        GEOSGeometry* g = GEOSIntersection_r(m.Ctx, m.GeosParcels[i], m.GeosBand);
        ExpectSame(res, m.Area(g), m.Rings(g), "parcel " + std::to_string(i));
        met += res.Count() > 0;
        GEOSGeom_destroy_r(m.Ctx, g);
    }
    // Without this the test would also pass if both sides found nothing anywhere.
    EXPECT_GT(met, 60);
}

TEST(AgainstGeos, UnionsWithTheNeighbourAndOfTheWholeMap)
{
    TMap m;
    TPolyIntersector x;
    for (int j = 0; j < N; ++j)
        for (int i = 0; i + 1 < N; ++i) {
            const size_t a = static_cast<size_t>(j * N + i), b = a + 1;
            TPolySet res;
            x.Union(*m.Parcels[a], *m.Parcels[b], res);
            EXPECT_TRUE(x.IntersectionsExist());
            GEOSGeometry* g = GEOSUnion_r(m.Ctx, m.GeosParcels[a], m.GeosParcels[b]);
            ExpectSame(res, m.Area(g), m.Rings(g), "parcels " + std::to_string(a) + "+" + std::to_string(b));
            GEOSGeom_destroy_r(m.Ctx, g);
        }
    std::vector<TPolySet*> all;
    for (auto& p : m.Parcels)
        all.push_back(p.get());
    TPolySet map;
    UnionAll(all, map);
    // The collection takes over the geometries it is given, so it gets clones; the originals are
    // still destroyed by TMap.
    std::vector<GEOSGeometry*> clones;
    for (GEOSGeometry* g : m.GeosParcels)
        clones.push_back(GEOSGeom_clone_r(m.Ctx, g));
    GEOSGeometry* coll =
        GEOSGeom_createCollection_r(m.Ctx, GEOS_MULTIPOLYGON, clones.data(), static_cast<unsigned>(clones.size()));
    GEOSGeometry* u = GEOSUnaryUnion_r(m.Ctx, coll);
    ExpectSame(map, m.Area(u), m.Rings(u), "the whole map");
    GEOSGeom_destroy_r(m.Ctx, u);
    GEOSGeom_destroy_r(m.Ctx, coll);
}

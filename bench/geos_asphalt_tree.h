// The GEOS peer of the benchmarks that clip against a road model's asphalt:
// the model's asphalt triangles in road coordinates, in an STR tree, and the
// count of pieces a polygon cuts out of them.
#pragma once

#include "view3d/road/road_model.h"

#include <geos_c.h>

#include <cstdint>
#include <vector>

namespace vialtro::bench {

class TGeosAsphaltTree {
public:
    explicit TGeosAsphaltTree(const TCSectionList& Model) : Geos(GEOS_init_r()), Tree(GEOSSTRtree_create_r(Geos, 10))
    {
        for (const TCSectionTriangle& t : Model.CSectionTriangles) {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Geos, 4, 2);
            for (unsigned k = 0; k < 4; ++k) {
                const TCSectionVertex& v = Model.CSectionVertices[size_t(t.V[k % 3])];
                GEOSCoordSeq_setXY_r(Geos, seq, k, v.U, v.V);
            }
            Triangles.push_back(
                GEOSGeom_createPolygon_r(Geos, GEOSGeom_createLinearRing_r(Geos, seq), nullptr, 0));
        }
        for (GEOSGeometry* g : Triangles)
            GEOSSTRtree_insert_r(Geos, Tree, g, g);
    }
    ~TGeosAsphaltTree()
    {
        GEOSSTRtree_destroy_r(Geos, Tree);
        for (GEOSGeometry* g : Triangles)
            GEOSGeom_destroy_r(Geos, g);
        GEOS_finish_r(Geos);
    }
    TGeosAsphaltTree(const TGeosAsphaltTree&) = delete;
    TGeosAsphaltTree& operator=(const TGeosAsphaltTree&) = delete;

    // The closed ring of N points (the last equal to the first) as a polygon,
    // cut with every triangle it meets: the pieces with an area.
    template <typename Point>
    int64_t Pieces(const Point* Ring, unsigned N) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Geos, N, 2);
        for (unsigned k = 0; k < N; ++k)
            GEOSCoordSeq_setXY_r(Geos, seq, k, Ring[k].X, Ring[k].Y);
        GEOSGeometry* polygon = GEOSGeom_createPolygon_r(Geos, GEOSGeom_createLinearRing_r(Geos, seq), nullptr, 0);
        struct TQuery {
            GEOSContextHandle_t Geos;
            GEOSGeometry* Polygon;
            int64_t Pieces;
        } q{Geos, polygon, 0};
        GEOSSTRtree_query_r(
            Geos, Tree, polygon,
            [](void* Item, void* Data) {
                auto* q = static_cast<TQuery*>(Data);
                GEOSGeometry* cut = GEOSIntersection_r(q->Geos, q->Polygon, static_cast<GEOSGeometry*>(Item));
                if (cut) {
                    double area = 0;
                    GEOSArea_r(q->Geos, cut, &area);
                    q->Pieces += area > 1e-9;
                    GEOSGeom_destroy_r(q->Geos, cut);
                }
            },
            &q);
        GEOSGeom_destroy_r(Geos, polygon);
        return q.Pieces;
    }

private:
    GEOSContextHandle_t Geos;
    GEOSSTRtree* Tree;
    std::vector<GEOSGeometry*> Triangles;
};

}  // namespace vialtro::bench

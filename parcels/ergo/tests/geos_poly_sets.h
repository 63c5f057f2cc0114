#pragma once
// A parcel polygon set as GEOS sees it, for the tests and the benchmark that
// check areas against GEOS: the union of its rings, and the area of a GEOS
// geometry (destroying it).
#include "parcels/kernel/poly_set.h"

#include <geos_c.h>

#include <vector>

namespace vialtro::parcels::geos_check {

inline GEOSGeometry* GeosOf(GEOSContextHandle_t Ctx, const TPolySet& Set)
{
    std::vector<GEOSGeometry*> polys;
    for (int32_t i = 0; i < Set.Count(); ++i) {
        const TVertexList& l = *Set.Line(i);
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Ctx, static_cast<unsigned>(l.Count() + 1), 2);
        unsigned k = 0;
        for (const TVertex* v = l.First(); v; v = v->NextV())
            GEOSCoordSeq_setXY_r(Ctx, seq, k++, v->X(), v->Y());
        GEOSCoordSeq_setXY_r(Ctx, seq, k, l.First()->X(), l.First()->Y());
        polys.push_back(GEOSGeom_createPolygon_r(Ctx, GEOSGeom_createLinearRing_r(Ctx, seq), nullptr, 0));
    }
    GEOSGeometry* coll =
        GEOSGeom_createCollection_r(Ctx, GEOS_MULTIPOLYGON, polys.data(), static_cast<unsigned>(polys.size()));
    GEOSGeometry* u = GEOSUnaryUnion_r(Ctx, coll);
    GEOSGeom_destroy_r(Ctx, coll);
    return u;
}

inline double GeosArea(GEOSContextHandle_t Ctx, GEOSGeometry* g)
{
    double a = 0;
    GEOSArea_r(Ctx, g, &a);
    GEOSGeom_destroy_r(Ctx, g);
    return a;
}

}  // namespace vialtro::parcels::geos_check

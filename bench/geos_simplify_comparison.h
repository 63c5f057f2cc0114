#pragma once
// What the benchmarks that put a simplification of ours beside GEOS's
// Douglas-Peucker simplifier share: the peer's run over line strings made
// before the timing, their release, and the counters of the comparison
// (ours_ms, geos_ms, the ratio ours_per_geos and both point counts).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cstdint>
#include <vector>

// The points GEOS keeps of every line at that tolerance.
inline int64_t GeosSimplifiedPoints(GEOSContextHandle_t Geos, const std::vector<GEOSGeometry*>& Strings,
                                    double Tolerance)
{
    int64_t points = 0;
    for (GEOSGeometry* g : Strings) {
        GEOSGeometry* simple = GEOSSimplify_r(Geos, g, Tolerance);
        points += GEOSGeomGetNumPoints_r(Geos, simple);
        GEOSGeom_destroy_r(Geos, simple);
    }
    return points;
}

// Frees the lines and ends the GEOS context.
inline void FinishGeosLines(GEOSContextHandle_t Geos, std::vector<GEOSGeometry*>& Strings)
{
    for (GEOSGeometry* g : Strings)
        GEOSGeom_destroy_r(Geos, g);
    Strings.clear();
    GEOS_finish_r(Geos);
}

// Ours and GEOS's total milliseconds over the run's iterations.
inline void CountBesideGeos(benchmark::State& State, double Ours, double Peer, int64_t OursPoints,
                            int64_t PeerPoints)
{
    const double n = static_cast<double>(State.iterations());
    State.counters["ours_ms"] = Ours / n;
    State.counters["geos_ms"] = Peer / n;
    State.counters["ours_per_geos"] = Peer > 0 ? Ours / Peer : 0;
    State.counters["ours_points"] = static_cast<double>(OursPoints);
    State.counters["geos_points"] = static_cast<double>(PeerPoints);
}

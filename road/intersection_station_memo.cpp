/*
 * Answers repeated station and half-road queries from two lists held in one function-local static.
 * Scopes only move a depth counter; the lookups read and fill the lists while it is above zero,
 * and otherwise ask the road or intersection directly. Entries are keyed by object address, so a
 * road or intersection asked about inside a scope must stay alive until the outermost scope ends.
 */
#include "road/intersection_station_memo.h"

#include "road/plan_junctions.h"
#include "road/road.h"

#include <vector>

namespace vialtro {

namespace {

struct TStationEntry {
    const TRoad* Road;
    double X, Y, Station;
};

struct THalfEntry {
    const TIntersection* X;
    bool Result, OnStart;
};

struct TMemo {
    int Depth = 0;
    std::vector<TStationEntry> Stations;
    std::vector<THalfEntry> Halves;
};

TMemo& Memo()
{
    static TMemo memo;
    return memo;
}

}  // namespace

TStationMemoScope::TStationMemoScope() { ++Memo().Depth; }

TStationMemoScope::~TStationMemoScope()
{
    TMemo& m = Memo();
    // Nested scopes share the lists: with depths 1, 2, 1, 0 they are emptied only at the last
    // step.
    if (--m.Depth == 0) {
        m.Stations.clear();
        m.Halves.clear();
    }
}

double MemoStation(const TRoad& road, TRealPoint P)
{
    TMemo& m = Memo();
    if (m.Depth == 0)
        return road.KmPosOfPoint(P);
    // Most recent first: a point is mostly asked again soon.
    for (auto it = m.Stations.rbegin(); it != m.Stations.rend(); ++it)
        if (it->Road == &road && it->X == P.xi && it->Y == P.yi)
            return it->Station;
    const double s = road.KmPosOfPoint(P);
    // Coordinates are compared exactly, so a point that differs in the last bit gets an entry of
    // its own.
    m.Stations.push_back({&road, P.xi, P.yi, s});
    return s;
}

bool MemoHalfSecond(const TIntersection& x, bool& OnStart)
{
    TMemo& m = Memo();
    if (m.Depth == 0)
        return x.HalfSecond(OnStart);
    for (const THalfEntry& e : m.Halves)
        if (e.X == &x) {
            OnStart = e.OnStart;
            return e.Result;
        }
    const bool r = x.HalfSecond(OnStart);
    m.Halves.push_back({&x, r, OnStart});
    return r;
}

}  // namespace vialtro

#pragma once
// While the outlines of an intersection are rebuilt, the same fixed plan
// points (corner ends, mark points, corner end points of an access) are
// placed on the same roads again and again. Inside a memo scope the
// station of a point on a road, and the half of the secondary road that
// meets the main road, are found once and remembered; the memo is emptied
// when the outermost scope ends, and outside a scope every query is
// answered afresh. The roads' axes must not change inside a scope (their
// lines may). Main thread only.
#include "core/real_point.h"

namespace vialtro {

class TIntersection;
class TRoad;

class TStationMemoScope {
public:
    TStationMemoScope();
    ~TStationMemoScope();
    TStationMemoScope(const TStationMemoScope&) = delete;
    TStationMemoScope& operator=(const TStationMemoScope&) = delete;
};

// road.KmPosOfPoint(P).
double MemoStation(const TRoad& road, TRealPoint P);
// x.HalfSecond(OnStart).
bool MemoHalfSecond(const TIntersection& x, bool& OnStart);

}  // namespace vialtro

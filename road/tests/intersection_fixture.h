#pragma once
// Reproducible intersections, shared by the tests and the benchmark: a plan
// with a main road along x and a secondary road that crosses it at station
// 1000 or, for the T-junction, starts at it; both with pavement, shoulder and
// hard-shoulder lines, the intersection with the program's default options;
// or an access of a secondary road that leaves a one-way ring of radius 25 m
// (centred 25 m south of the secondary road's start) northwards.
#include "core/real_point.h"

#include <functional>
#include <memory>
#include <string>

namespace vialtro {
class TIntersection;
class THoriz;
class TProject;
class TRoad;
struct TProjectModelRegistry;
}  // namespace vialtro

namespace vialtro::test_junction {

enum class TKind { Crossing, TJunction, Access };

class TJunctionPlan {
public:
    // Angle: the crossing's angle in degrees (the secondary road turned
    // about the crossing, 90 upright); Register: more models for the
    // project (diagrams, profiles, drawing) beside the plan's.
    explicit TJunctionPlan(TKind kind, double Angle = 90,
                           const std::function<void(TProjectModelRegistry&)>& Register = {});
    ~TJunctionPlan();
    TJunctionPlan(const TJunctionPlan&) = delete;
    TJunctionPlan& operator=(const TJunctionPlan&) = delete;

    // Moves every vertex of the secondary road by dx along x and
    // recalculates it.
    void MoveSecondary(double dx);

    std::unique_ptr<TProjectModelRegistry> Saved;
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    TRoad* Main = nullptr;
    TRoad* Sec = nullptr;
    TIntersection* X = nullptr;
};

// A number to 0.001 in fixed notation ("nan" when it is none, no "-0.000"),
// and a point as two of them.
std::string Num(double v);
std::string Pt(TRealPoint p);
// Stand-ins for the secondary road's corner stretches and points that the
// width diagrams ask for (IntersectionSteps()): a side from corner to
// corner, from the road's start to the corner after the crossing, or from
// the corner before it to the road's end; the corner points of a side at
// the line offsets. The caller keeps and restores the steps.
void RegisterSecCornerStandIns();

// The state of an intersection as text: the crossing, the quarters with
// their crossings of the pavement edges, the handles and every widening it
// made on its two roads (line, station, width, length, type), numbers to
// 0.001 m.
std::string DumpIntersection(const TIntersection& x);
// The same for an access, then per active quarter its fixed-middle axis
// (radii, angles, middles, vertex, end points, the connection and lane
// width on the secondary road) and each helper road with its vertices and
// stations (station, code, name).
std::string DumpAccess(const TIntersection& x);

}  // namespace vialtro::test_junction

// The road model's traffic lanes and road class, and the adjustments that
// make a road model a valid terrain surface.
#include "view3d/road/road_model.h"

#include "core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vialtro {

using namespace polyra;

namespace {

// Derives the traffic lanes and road class from the lane options, and moves section points in plan
// so that coinciding points and steep faces gain some width. Plan means X and Y here, with Z as
// the height. GetLaneSettings, CreateLanes and ClassifyRoad go in that order, as each reads what
// the one before left in LaneSettings. AdjustPoints works on a section's own Vertices, while the
// Displace methods reach their points through ModelVertex.
double PlanDistance(const vcTVector3& A, const vcTVector3& B) { return std::hypot(B.X - A.X, B.Y - A.Y); }

// The unit plan vector from A to B; false when the two coincide in plan.
bool PlanDirection(const vcTVector3& A, const vcTVector3& B, double& DX, double& DY)
{
    const double l = PlanDistance(A, B);
    if (!(l > 0))
        return false;
    DX = (B.X - A.X) / l;
    DY = (B.Y - A.Y) / l;
    return true;
}

}  // namespace

void TCSectionList::GetLaneSettings()
{
    if (!Source)
        return;
    const TRoadModelLaneOptions o = Source->LaneOptions();
    LaneSettings.Left.Surface = o.PlatosLeft;
    LaneSettings.Left.Emergency = o.LeaLeft;
    LaneSettings.Left.SideStripe = true;
    LaneSettings.Right.Surface = o.PlatosRight;
    LaneSettings.Right.Emergency = o.LeaRight;
    LaneSettings.Right.SideStripe = true;
    LaneSettings.Circulation = o.CircLane;
}

void TCSectionList::CreateLanes()
{
    TT3dRoadLaneSettings& s = LaneSettings;
    auto count = [&](const TT3dRoadSideLaneSettings& side) {
        // A surface of 7.5 with an emergency strip of 0.5 and lanes of 3.5 holds floor(7 / 3.5) =
        // 2 lanes. A lane width of 0 or less gives none.
        const double n = s.Circulation > 0 ? std::floor((side.Surface - side.Emergency) / s.Circulation) : 0.0;
        // The clamp comes before the cast because converting a double beyond the range of int32_t
        // is undefined.
        return std::isfinite(n) ? int32_t(std::clamp(n, -1e6, 1e6)) : 0;
    };
    s.LaneCountR = count(s.Right);
    s.LaneCountL = count(s.Left);
    auto add = [&](TCSectionLaneSide side, double position) {
        auto l = std::make_unique<TCSectionLane>();
        l->Side = side;
        l->Position = position;
        l->Width = s.Circulation;
        Lanes[int(side)].push_back(std::move(l));
    };
    Lanes[0].clear();
    Lanes[1].clear();
    const double eL = s.Left.Emergency == 0 ? 0.25 : s.Left.Emergency;
    // Left positions are negative and mark a lane's outer edge: 0.5 - 7.5 = -7 for the outermost
    // lane, then -3.5. The outermost lane is made even when the count is 0.
    add(TCSectionLaneSide::lsLeft, eL - s.Left.Surface);
    for (int32_t n = s.LaneCountL - 1; n >= 1; --n)
        add(TCSectionLaneSide::lsLeft, -n * s.Circulation);
    const double eR = s.Right.Emergency == 0 ? 0.25 : s.Right.Emergency;
    // Right positions mark a lane's inner edge: with the same numbers 7.5 - 0.5 - 3.5 = 3.5, then
    // 0. The loop starts at the count less 2 because the outermost lane is already in.
    add(TCSectionLaneSide::lsRight, s.Right.Surface - eR - s.Circulation);
    for (int32_t n = s.LaneCountR - 2; n >= 0; --n)
        add(TCSectionLaneSide::lsRight, n * s.Circulation);
}

void TCSectionList::ClassifyRoad()
{
    RoadClass = TwoBranches || LaneSettings.LaneCountL > 1 || LaneSettings.LaneCountR > 1 ? 1 : 0;
}

void TCSection::AdjustPoints(double Adjustment)
{
    std::vector<TCSectionPoint>& p = Points[0];
    size_t axis = SIZE_MAX;
    // The last point is left out of the search, so an axis flag there does not count.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i].Axis) {
            axis = i;
            break;
        }
    if (axis == SIZE_MAX) {
        LogLine("3D Road: Could not find axis");
        return;
    }
    const vcTVector3 axisPos = Vertices.at(size_t(p[axis].Index)).Pos;
    // One side from its outer point S towards the axis; an axis on the outer
    // point itself leaves no direction and nothing to adjust on that side.
    auto side = [&](size_t outer, int step) {
        TCSectionVertex& sv = Vertices.at(size_t(p[outer].Index));
        const vcTVector3 S = sv.Pos;
        double dx, dy;
        if (!PlanDirection(S, axisPos, dx, dy))
            return;
        sv.U = 0;
        double prev = 0;
        // Walks inward and stops before the axis, which is not moved. With an Adjustment of 0.01,
        // distances 2, 2, 2 and 5 become 2, 2.01, 2.02 and 5.
        for (size_t j = size_t(std::ptrdiff_t(outer) + step); j != axis; j = size_t(std::ptrdiff_t(j) + step)) {
            TCSectionVertex& v = Vertices.at(size_t(p[j].Index));
            const double c = PlanDistance(S, v.Pos);
            if (c >= prev && std::fabs(c - prev) > 1e-7)
                v.U = c;
            else {
                v.U = prev + Adjustment;
                v.Pos.X = S.X + v.U * dx;
                v.Pos.Y = S.Y + v.U * dy;
            }
            // Carries the corrected distance on, so that a run of coinciding points spreads out
            // instead of collecting at one new place.
            prev = v.U;
        }
    };
    side(0, 1);
    side(p.size() - 1, -1);
}

void TCSectionList::AdjustPoints(double Adjustment)
{
    for (auto& s : CSections)
        s->AdjustPoints(Adjustment);
}

void TCSection::DisplacePoints(bool Reverse, double Displacement)
{
    if (Points[0].size() < 2)
        return;
    double ax, ay;
    if (!PlanDirection(ModelVertex(Points[0].front().Index).Pos, ModelVertex(Points[0].back().Index).Pos, ax, ay))
        return;
    // Square to the line from the first to the last profile point. If that runs along +X, the
    // profile row moves towards -Y and the ground row towards +Y; Reverse swaps the two.
    double bx = ay, by = -ax;
    if (Reverse) {
        bx = -bx;
        by = -by;
    }
    for (int list = 0; list < 2; ++list) {
        const std::vector<TCSectionPoint>& p = Points[list];
        const double sx = list == 0 ? bx : -bx, sy = list == 0 ? by : -by;
        size_t m = 0;
        // Handles the row in runs between shared vertices. The ends of a run stay put, so the
        // profile and ground rows still meet there, and the row's last point ends a run even when
        // not shared.
        while (m + 1 < p.size()) {
            size_t k = m + 1;
            while (k + 1 < p.size() && !ModelVertex(p[k].Index).Shared)
                ++k;
            const vcTVector3 S = ModelVertex(p[m].Index).Pos, E = ModelVertex(p[k].Index).Pos;
            const double t = PlanDistance(S, E);
            for (size_t j = m + 1; j < k; ++j) {
                vcTVector3& P = ModelVertex(p[j].Index).Pos;
                const double v = PlanDistance(S, P);
                // A is the height of the straight line from S to E beside P. Between heights 100
                // and 104, halfway is 102; a point at 105 with a Displacement of 0.01 moves by
                // 0.03.
                const double A = t > 0 ? S.Z + v / t * (E.Z - S.Z) : S.Z;
                const double d = Displacement * std::fabs(P.Z - A);
                P.X += d * sx;
                P.Y += d * sy;
            }
            m = k;
        }
    }
}

void TCSectionList::DisplacePoints(double Displacement)
{
    if (CSections.empty())
        return;
    // The two end sections move in opposite senses; a lone section is moved once, as the front.
    CSections.front()->DisplacePoints(false, Displacement);
    if (CSections.size() > 1)
        CSections.back()->DisplacePoints(true, Displacement);
}

void TCSection::DisplaceSidePoints(double Displacement)
{
    if (!NextCSection)
        return;
    for (int32_t i = 0; i < 2; ++i) {
        int32_t e, n;
        SampleEdge(i, e, n);
        const vcTVector3 E = ModelVertex(e).Pos, N = ModelVertex(n).Pos;
        double dx, dy;
        // Skipping an edge without plan length also keeps the division by len below from being by
        // zero.
        if (!PlanDirection(E, N, dx, dy))
            continue;
        // For an edge running along +Y, side 0 moves towards +X and side 1 towards -X.
        const double nx = i == 0 ? dy : -dy, ny = i == 0 ? -dx : dx;
        const double len = PlanDistance(E, N);
        for (const TCSectionSidePoint& sp : SidePoints[i]) {
            // Points with SideZ 0 keep their place; the others move in proportion to their height
            // above or below the edge.
            if (sp.SideZ == 0)
                continue;
            vcTVector3& P = ModelVertex(sp.Index).Pos;
            const double f = PlanDistance(E, P);
            const double h = E.Z + f / len * (N.Z - E.Z);
            const double d = Displacement * std::fabs(P.Z - h);
            P.X += d * nx;
            P.Y += d * ny;
        }
    }
}

void TCSectionList::DisplaceSidePoints(double Displacement)
{
    for (auto& s : CSections)
        s->DisplaceSidePoints(Displacement);
}

std::vector<std::string> TCSectionList::GetDebugList1() const
{
    std::vector<std::string> lines;
    for (const auto& s : CSections) {
        std::string line;
        // One letter per segment, starting at A: tasks 0, 1 and 3 print as ABD.
        for (const auto& seg : s->Segments)
            line += char(65 + seg->TaskIndex);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace vialtro

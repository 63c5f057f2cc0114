#include "analysis/culverts/texniko_placing.h"

#include "analysis/culverts/culvert_geometry.h"
#include "analysis/culverts/texniko_outline.h"
#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section.h"
#include "core/real_point.h"
#include "road/par_line.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"

#include <cmath>
#include <limits>

namespace vialtro {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const TParLine* Edge(const TRoad& road, int user, int computed)
{
    const TParLine* l = road.ParLineByID(user);
    return l ? l : road.ParLineByID(computed);
}

// The point at a signed offset from the axis at the station, turned about
// the centre by minus the skew.
bool Beside(const TOrzTexnikoData& d, const TRoad& road, double offset, vcTVector2& P)
{
    double x = NaN, y = NaN;
    road.ExtPointPerpToAxis(d.fKmPos, offset, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    vcTVector2 other = d.fState.fCenter;
    P = {x, y};
    RotatePairAbout(P, other, d.fState.fCenter, -d.fPhi);
    return true;
}

// The ground along the centre -> To: (distance·sign, level − topsoil) of
// each point with a level, skipping the first point when asked.
template <class F>
void GroundAlong(TTerrain& t, const vcTVector2& c, const vcTVector2& to, bool skipFirst, F&& add)
{
    TTerrainPath& path = *t.Path;
    path.Open();
    path.Vertex(c.X, c.Y);
    path.Vertex(to.X, to.Y);
    if (t.TerrainMode == 1)
        path.CloseDEM();
    else
        path.Close(-1);
    for (int32_t k = skipFirst ? 1 : 0; k < path.PointCount; ++k) {
        const TTerrainPathPoint& p = path.Point[static_cast<size_t>(k)];
        if (p.ValidZ && std::isfinite(p.Z))
            add(std::hypot(p.X - c.X, p.Y - c.Y), p.Z);
    }
}

}  // namespace

bool PlaceOnRoad(TOrzTexnikoData& d, const TRoad& road, double WidthCalc)
{
    TOrzTexnikoState& s = d.fState;
    s.fCalcLevel = 0;
    double x = NaN, y = NaN;
    int koryfi = 0, element = 0;
    road.ExtItemsofAxis(d.fKmPos, x, y, koryfi, element, -1);
    s.fCenter = {x, y};
    const TParLine* left = Edge(road, -102, -101);
    const TParLine* right = Edge(road, 102, 101);
    if (!left || !right || !std::isfinite(x) || !std::isfinite(y))
        return false;
    double wL = 0, wR = 0;
    TRealPoint pl, pr;
    if (!left->ExtGetWidthXYAtXth(d.fKmPos, wL, pl) || !right->ExtGetWidthXYAtXth(d.fKmPos, wR, pr) ||
        wL == Undefined || wR == Undefined)
        return false;
    vcTVector2 PL{}, PR{};
    if (!Beside(d, road, wL, PL) || !Beside(d, road, wR, PR))
        return false;
    s.fTopL = {PL.X, PL.Y, NaN};
    s.fTopR = {PR.X, PR.Y, NaN};
    ProvisionalOutline(d, WidthCalc);
    s.fCalcLevel = 1;
    return true;
}

bool CalcGround(TOrzTexnikoData& d, const TRoad& road, TTerrain* terrain)
{
    d.fGround.clear();
    if (!terrain || !terrain->Path)
        return false;
    vcTVector2 PL{}, PR{};
    if (!Beside(d, road, -70, PL) || !Beside(d, road, 70, PR))
        return false;
    const vcTVector2 c = d.fState.fCenter;
    std::vector<TTexnikoCurveNode> left;
    // A path point on a triangle edge and at a vertex comes twice: the
    // section keeps one node for it.
    const auto add = [](std::vector<TTexnikoCurveNode>& to, double x, double y) {
        if (to.empty() || to.back().X != x || to.back().Y != y)
            to.push_back({x, y});
    };
    GroundAlong(*terrain, c, PL, false, [&](double dist, double z) { add(left, -dist, z - d.fFytika); });
    d.fGround.assign(left.rbegin(), left.rend());
    GroundAlong(*terrain, c, PR, true, [&](double dist, double z) { add(d.fGround, dist, z - d.fFytika); });
    return !d.fGround.empty();
}

bool StoreBottom(TOrzTexnikoData& d, const TRoad& road, const vcTVector2& L, const vcTVector2& R)
{
    if (!std::isfinite(L.X) || !std::isfinite(L.Y) || !std::isfinite(R.X) || !std::isfinite(R.Y))
        return false;
    TOrzTexnikoState& s = d.fState;
    const double ux = s.fTopR.X - s.fCenter.X, uy = s.fTopR.Y - s.fCenter.Y, len = std::hypot(ux, uy);
    if (!(len > 0) || !std::isfinite(len))
        return false;
    const vcTVector2 u{ux / len, uy / len};
    s.fBottomL = {s.fCenter.X + u.X * L.X, s.fCenter.Y + u.Y * L.X, L.Y};
    s.fBottomR = {s.fCenter.X + u.X * R.X, s.fCenter.Y + u.Y * R.X, R.Y};
    s.fSlope = InvertSlope(L, R);
    s.fAxisAltitude = InvertAxisLevel(L, R);
    double dist = 0;
    s.fLeftKmPos = road.KmPosOfPoint(TRealPoint{s.fBottomL.X, s.fBottomL.Y}, dist);
    s.fRightKmPos = road.KmPosOfPoint(TRealPoint{s.fBottomR.X, s.fBottomR.Y}, dist);
    s.fCalcLevel = 2;
    return true;
}

}  // namespace vialtro

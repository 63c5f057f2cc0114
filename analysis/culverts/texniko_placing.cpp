/*
 * Turns a culvert's station and skew into plan points and section curves, all written into the
 * TOrzTexnikoData passed in. PlaceOnRoad has to run first, because it sets the centre and top
 * points that the later steps measure from. CalcGround then fills fGround, and the four Pranes
 * functions are alternative sources of fPranes that change nothing when they return false, so a
 * caller can go on to another. StoreBottom brings the invert ends found in the section back to the
 * plan. Section curves run from left to right, with X the signed distance from the centre
 * (negative on the left) and Y the level. fCalcLevel records progress: 0 not placed, 1 placed, 2
 * invert stored.
 */
#include "analysis/culverts/texniko_placing.h"

#include "analysis/culverts/culvert_geometry.h"
#include "analysis/culverts/texniko_outline.h"
#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section.h"
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project.h"
#include "engine/vectors.h"
#include "road/par_line.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/sec_set.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace vialtro {

namespace {

// Marks a coordinate or level that is not known yet. Outputs start with it, so a road call that
// leaves them untouched is caught by the isfinite tests.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The point at a signed offset from the axis at the station, turned about
// the centre by minus the skew.
bool Beside(const TOrzTexnikoData& d, const TRoad& road, double offset, vcTVector2& P)
{
    double x = NaN, y = NaN;
    road.ExtPointPerpToAxis(d.fKmPos, offset, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // RotatePairAbout turns two points at once. The second one here is the centre itself, which a
    // turn about the centre leaves where it is.
    vcTVector2 other = d.fState.fCenter;
    P = polyra::vcVector2(x, y);
    RotatePairAbout(P, other, d.fState.fCenter, -d.fPhi);
    return true;
}

// Where the skewed line through the centre crosses the deck edge Line,
// which lies Width from the axis at the station: Width / cos(skew) along
// the skewed line on a straight road, the crossing itself on a curve.
bool EdgeOnSkew(const TOrzTexnikoData& d, const TRoad& road, const TParLine& Line, double Width, vcTVector2& P)
{
    const double c = std::cos(d.fPhi * std::numbers::pi / 180);
    // Written as a negated comparison so that an undefined skew is refused together with one of 90
    // degrees or more.
    if (!(c > 0) || !std::isfinite(Width))
        return false;
    // The straight-road answer comes first and stays as the result if no crossing is found. A
    // width of 5 m at a skew of 60 degrees gives 5 / 0.5 = 10 m along the skewed line.
    if (!Beside(d, road, Width / c, P))
        return false;
    vcTVector2 far{};
    // The second point, at twice the offset, makes a search line that runs past the expected edge,
    // since on a curve the edge can lie further out. With a width of 0 the line would have no
    // length, so the first point stands.
    if (Width == 0 || !Beside(d, road, 2 * Width / c, far))
        return true;
    vcTVector2 crossing{};
    if (CrossParLine(d.fState.fCenter, far, Line, d.fKmPos, P.X, P.Y, crossing))
        P = crossing;
    return true;
}

// The ground along the centre -> To: (distance·sign, level − topsoil) of
// each point with a level, skipping the first point when asked.
// Whether the triangle T of the network holds the point (on its sides
// too); false for an index the network does not have.
bool Holds(const TTerrain& t, int32_t T, const vcTVector2& p)
{
    // The index may come from an earlier calculation, so it is checked against the present list
    // before use, as are the point indices below.
    if (T < 0 || static_cast<size_t>(T) >= t.TriangleList.size())
        return false;
    const auto& v = t.TriangleList[static_cast<size_t>(T)].Points;
    double s[3];
    for (int i = 0; i < 3; ++i) {
        const size_t a = static_cast<size_t>(v[static_cast<size_t>(i)]), b = static_cast<size_t>(v[static_cast<size_t>((i + 1) % 3)]);
        if (a >= t.PointList.size() || b >= t.PointList.size())
            return false;
        const TTerrainPoint& A = t.PointList[a];
        const TTerrainPoint& B = t.PointList[b];
        // The sign tells on which side of the edge A to B the point lies, and 0 means on it. All
        // three must agree, whichever way round the triangle is listed. For (0,0), (4,0), (0,4)
        // the point (1,1) gives 4, 8, 4 and is inside, while (5,1) gives a second value of -8 and
        // is outside.
        s[i] = (B.FX - A.FX) * (p.Y - A.FY) - (B.FY - A.FY) * (p.X - A.FX);
    }
    return (s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0);
}

// Walks the terrain's own Path object, which both walks of CalcGround share, so the points are
// handed to add before the next walk rebuilds it. The distance passed on is unsigned; the caller
// gives it its sign and takes off the topsoil.
template <class F>
void GroundAlong(TTerrain& t, const vcTVector2& c, const vcTVector2& to, bool skipFirst, int32_t seed, F&& add)
{
    TTerrainPath& path = *t.Path;
    path.Open();
    path.Vertex(c.X, c.Y);
    path.Vertex(to.X, to.Y);
    // In terrain mode 1 the path is closed without a starting triangle; otherwise it starts from
    // seed.
    if (t.TerrainMode == 1)
        path.CloseDEM();
    else
        path.Close(seed);
    // Point 0 is the centre. The second walk skips it so that it does not enter the section twice.
    for (int32_t k = skipFirst ? 1 : 0; k < path.PointCount; ++k) {
        const TTerrainPathPoint& p = path.Point[static_cast<size_t>(k)];
        if (p.ValidZ && std::isfinite(p.Z))
            add(std::hypot(p.X - c.X, p.Y - c.Y), p.Z);
    }
}

}  // namespace

const TParLine* EdgeLine(const TRoad& road, int user, int computed)
{
    // The result is null when the road has neither line, so callers must test it.
    const TParLine* l = road.ParLineByID(user);
    return l ? l : road.ParLineByID(computed);
}

bool PlaceOnRoad(TOrzTexnikoData& d, const TRoad& road, double WidthCalc)
{
    TOrzTexnikoState& s = d.fState;
    // Reset before anything can fail, so that each early return leaves the culvert marked as not
    // placed.
    s.fCalcLevel = 0;
    double x = NaN, y = NaN;
    int koryfi = 0, element = 0;
    road.ExtItemsofAxis(d.fKmPos, x, y, koryfi, element, -1);
    s.fCenter = polyra::vcVector2(x, y);
    // Lines left of the axis have negative numbers and those on the right the same numbers
    // positive.
    const TParLine* left = EdgeLine(road, -102, -101);
    const TParLine* right = EdgeLine(road, 102, 101);
    if (!left || !right || !std::isfinite(x) || !std::isfinite(y))
        return false;
    double wL = 0, wR = 0;
    TRealPoint pl, pr;
    // A width can come back as Undefined even though the call succeeded, so both are tested.
    if (!left->ExtGetWidthXYAtXth(d.fKmPos, wL, pl) || !right->ExtGetWidthXYAtXth(d.fKmPos, wR, pr) ||
        wL == Undefined || wR == Undefined)
        return false;
    vcTVector2 PL{}, PR{};
    if (!EdgeOnSkew(d, road, *left, wL, PL) || !EdgeOnSkew(d, road, *right, wR, PR))
        return false;
    s.fTopL = polyra::vcVector3(PL.X, PL.Y, NaN);
    s.fTopR = polyra::vcVector3(PR.X, PR.Y, NaN);
    // Until the invert is found here its ends stand at this station's deck
    // edges, without levels: nothing of a station the culvert left stays
    // with it (nor in the file).
    s.fBottomL = polyra::vcVector3(PL.X, PL.Y, NaN);
    s.fBottomR = polyra::vcVector3(PR.X, PR.Y, NaN);
    // Nor the slope, the axis level or the ends' stations of that invert.
    s.fSlope = s.fAxisAltitude = NaN;
    s.fLeftKmPos = s.fRightKmPos = NaN;
    // Needs both top points, so it comes after them; the level is raised to 1 only once the
    // outline stands.
    ProvisionalOutline(d, WidthCalc);
    s.fCalcLevel = 1;
    return true;
}

bool CalcGround(TOrzTexnikoData& d, const TRoad& road, TTerrain* terrain, int32_t* Seed)
{
    // Cleared first, so a failed call does not leave the ground of an earlier station behind.
    d.fGround.clear();
    if (!terrain || !terrain->Path)
        return false;
    // The ground 70 m either side across the road, however skewed the
    // culvert's line: 70 m along a line at 60 degrees reach 35 m across,
    // short of the toe of an 18 m fill.
    const double reach = 70 / std::max(std::cos(d.fPhi * std::numbers::pi / 180), 0.1);
    vcTVector2 PL{}, PR{};
    // At a skew of 60 degrees the reach is 70 / 0.5 = 140 m along the line. The floor of 0.1 on
    // the cosine limits it to 700 m as the skew nears 90 degrees.
    if (!Beside(d, road, -reach, PL) || !Beside(d, road, reach, PR))
        return false;
    const vcTVector2 c = d.fState.fCenter;
    // Both walks start from the triangle at the centre: the one of the last
    // calculation when it still holds it, else the one the network's index
    // finds, never a scan of every triangle.
    int32_t seed = Seed && Holds(*terrain, *Seed, c) ? *Seed : -1;
    // Mode 1 walks without a triangle, so no search is made for it.
    if (seed < 0 && terrain->TerrainMode != 1)
        seed = terrain->GetTriangleFromXYWithTree(c.X, c.Y);
    // Stored even when no triangle was found, so that an outdated index is not kept.
    if (Seed)
        *Seed = seed;
    std::vector<TTexnikoCurveNode> left;
    // A path point on a triangle edge and at a vertex comes twice: the
    // section keeps one node for it.
    const auto add = [](std::vector<TTexnikoCurveNode>& to, double x, double y) {
        if (to.empty() || to.back().X != x || to.back().Y != y)
            to.push_back({x, y});
    };
    // This walk goes outwards from the centre, giving for example 0, -5, -12. It is collected
    // apart and copied in reverse as -12, -5, 0, so the right-hand walk can simply be added after
    // it and the section runs from left to right.
    GroundAlong(*terrain, c, PL, false, seed, [&](double dist, double z) { add(left, -dist, z - d.fFytika); });
    d.fGround.assign(left.rbegin(), left.rend());
    GroundAlong(*terrain, c, PR, true, seed, [&](double dist, double z) { add(d.fGround, dist, z - d.fFytika); });
    return !d.fGround.empty();
}

bool PranesFromSection(TOrzTexnikoData& d, const TRoad& road)
{
    const TProject* project = road.Project();
    auto* set = project ? dynamic_cast<TSec*>(project->SecByRoadSetId(road.RoadSetID, false)) : nullptr;
    if (!set)
        return false;
    for (int32_t i = 0; i < set->SecIndex.Count(); ++i) {
        TDiatomh* dia = set->GetCSectionByIndex(i);
        // Stations are compared in metres, and skews in degrees turned into radians: 0.001 rad is
        // about 0.057 degrees. The negated comparisons also pass over a section whose station or
        // skew is undefined.
        if (!dia || !(std::fabs(dia->KmAA() - d.fKmPos) < 0.001) ||
            !(std::fabs(dia->Gonia - d.fPhi) * std::numbers::pi / 180 < 0.001))
            continue;
        const TCurve* design = dia->Tex();
        // The first section that matches decides. If its design line is empty the search ends here
        // instead of trying a later one.
        if (!design || design->Count() == 0)
            return false;
        std::vector<TTexnikoCurveNode> nodes;
        const TSecPoint& first = design->Point(0);
        const TSecPoint& last = design->Point(design->Count() - 1);
        // Each drop stands straight below its end point: an end at (-8, 120) gets a node at (-8,
        // -880) in front of it. This closes the embankment at the sides far below the road.
        nodes.push_back({first.X(), first.Y() - 1000});
        for (int32_t k = 0; k < design->Count(); ++k)
            nodes.push_back({design->Point(k).X(), design->Point(k).Y()});
        nodes.push_back({last.X(), last.Y() - 1000});
        d.fPranes = std::move(nodes);
        return true;
    }
    return false;
}

bool PranesFromComputedSections(TOrzTexnikoData& d, const TRoad& road)
{
    const TProject* project = road.Project();
    auto* set = project ? dynamic_cast<TSec*>(project->SecByRoadSetId(road.RoadSetID, false)) : nullptr;
    const double c = std::cos(d.fPhi * std::numbers::pi / 180);
    if (!set || !(c > 0))
        return false;
    // The computed section square to the road nearest the culvert.
    TDiatomh* nearest = nullptr;
    for (int32_t i = 0; i < set->SecIndex.Count(); ++i) {
        TDiatomh* dia = set->GetCSectionByIndex(i);
        const TCurve* design = dia ? dia->Tex() : nullptr;
        // Only sections exactly square to the road count, because the offsets are stretched for
        // the skew further down; a line of one point gives no section.
        if (!design || design->Count() < 2 || dia->Gonia != 0 || !std::isfinite(dia->KmAA()))
            continue;
        // The strict comparison keeps the earlier of two sections that lie equally far away.
        if (!nearest || std::fabs(dia->KmAA() - d.fKmPos) < std::fabs(nearest->KmAA() - d.fKmPos))
            nearest = dia;
    }
    if (!nearest || !(std::fabs(nearest->KmAA() - d.fKmPos) <= MaxComputedSectionDistance))
        return false;
    // Its levels carried to the culvert's station along the grade line.
    double shift = 0;
    const TDiagrammata* diagrams = RoadDiagrams(road);
    if (const TDiagramma* grade = diagrams ? diagrams->DiagrammaByCode(0) : nullptr) {
        // With the grade line at 101.20 here and 100.90 at the section, every level is raised by
        // 0.30. Without a usable grade line the shift stays 0 and the levels are taken as they
        // are.
        const double here = grade->ValueAt(d.fKmPos), there = grade->ValueAt(nearest->KmAA());
        if (here != Undefined && there != Undefined && std::isfinite(here - there))
            shift = here - there;
    }
    const TCurve& design = *nearest->Tex();
    std::vector<TTexnikoCurveNode> nodes;
    for (int32_t k = 0; k < design.Count(); ++k) {
        const TSecPoint& p = design.Point(k);
        // An offset measured square to the road is longer along the skewed line: 6 m at 60 degrees
        // becomes 12 m.
        const TTexnikoCurveNode n{p.X() / c, p.Y() + shift};
        if (!std::isfinite(n.X) || !std::isfinite(n.Y))
            return false;
        // Keeps X strictly increasing. Where the design line steps vertically or turns back, the
        // first point stays, and the interpolation below never divides by zero.
        if (nodes.empty() || n.X > nodes.back().X)
            nodes.push_back(n);
    }
    // The line must reach both sides of the axis, or there would be no level at X = 0 to compare
    // the ends with.
    if (nodes.size() < 2 || !(nodes.front().X < 0) || !(nodes.back().X > 0))
        return false;
    // A side whose outer end stands above the axis is in cut.
    double axis = nodes.front().Y;
    // Interpolates the level at X = 0: nodes (-4, 100) and (6, 101) give 100 + 1 * 4 / 10 = 100.4.
    // A node exactly on the axis matches two segments, and both give its own level.
    for (size_t k = 1; k < nodes.size(); ++k)
        if (nodes[k - 1].X <= 0 && nodes[k].X >= 0)
            axis = nodes[k - 1].Y + (nodes[k].Y - nodes[k - 1].Y) * (0 - nodes[k - 1].X) / (nodes[k].X - nodes[k - 1].X);
    d.fState.fLeftSideType = nodes.front().Y > axis ? 1 : 0;
    d.fState.fRightSideType = nodes.back().Y > axis ? 1 : 0;
    // Added only now, because the side kinds above read the true outer ends. With the drops in
    // place both sides would look like fill.
    nodes.insert(nodes.begin(), {nodes.front().X, nodes.front().Y - 1000});
    nodes.push_back({nodes.back().X, nodes.back().Y - 1000});
    d.fPranes = std::move(nodes);
    return true;
}

bool PranesFromParLines(TOrzTexnikoData& d, const TRoad& road, TTerrain* terrain)
{
    TOrzTexnikoState& s = d.fState;
    // Ordered from left to right: land take, deck edge, pavement edge, axis, then the same in
    // reverse. Slot 3 stays null because the centre is already known.
    const TParLine* lines[7] = {road.ParLineByID(-121), EdgeLine(road, -102, -101), EdgeLine(road, -52, -51), nullptr,
                                EdgeLine(road, 52, 51),     EdgeLine(road, 102, 101),   road.ParLineByID(121)};
    const TDiagrammata* diagrams = RoadDiagrams(road);
    const TDiagramma* grade = diagrams ? diagrams->DiagrammaByCode(0) : nullptr;
    const TDiagramma* eL = diagrams ? diagrams->DiagrammaByCode(-4) : nullptr;
    const TDiagramma* eR = diagrams ? diagrams->DiagrammaByCode(4) : nullptr;
    for (int k = 0; k < 7; ++k)
        if (k != 3 && !lines[k])
            return false;
    if (!grade || !eL || !eR)
        return false;
    // The long top line and its crossings with the lines.
    const vcTVector2 tl = polyra::vcVector2(s.fTopL.X, s.fTopL.Y), tr = polyra::vcVector2(s.fTopR.X, s.fTopR.Y);
    const vcTVector2 along = polyra::vcVector2(tr.X - tl.X, tr.Y - tl.Y);
    // The top line is prolonged by 100 times its length at both ends, so that it also reaches the
    // land-take lines outside the deck. A 10 m top becomes a line of 2010 m.
    const vcTVector2 from = polyra::vcVector2(tl.X - 100 * along.X, tl.Y - 100 * along.Y),
                     to = polyra::vcVector2(tr.X + 100 * along.X, tr.Y + 100 * along.Y);
    vcTVector2 P[7]{};
    for (int k = 0; k < 7; ++k) {
        if (k == 3)
            P[k] = s.fCenter;
        else if (!CrossParLine(from, to, *lines[k], d.fKmPos, s.fCenter.X, s.fCenter.Y, P[k]))
            return false;
    }
    const double h = grade->ValueAt(d.fKmPos);
    if (h == Undefined || !std::isfinite(h))
        return false;
    double st[7]{}, dist[7]{}, X[7]{};
    for (int k = 0; k < 7; ++k) {
        st[k] = road.KmPosOfPoint(TRealPoint{P[k].X, P[k].Y}, dist[k]);
        // The size is the distance along the skewed line; the sign comes from the line's place in
        // the array.
        X[k] = std::hypot(P[k].X - s.fCenter.X, P[k].Y - s.fCenter.Y) * (k < 3 ? -1 : k > 3 ? 1 : 0);
    }
    const auto width = [&](int k, double at) {
        double w = 0;
        TRealPoint p;
        return lines[k]->ExtGetWidthXYAtXth(at, w, p) ? w : 0.0;
    };
    // Starts from the grade line at the edge's own station, adds the pavement's cross slope up to
    // the pavement edge, then the slope from ErEpiklFromEpikl over the rest. On the right, slopes
    // of -2.5 and -4 with widths of 5 and 7 give -0.125 - 0.08 = -0.205 m. On the left, side is -1
    // to offset the negative widths there.
    const auto edgeLevel = [&](int deck, int pav, const TDiagramma& e, int side) {
        const double at = st[deck], slope = e.ValueAt(at), wPav = width(pav, at), wDeck = width(deck, at);
        const double er = ErEpiklFromEpikl(road, slope, side);
        return grade->ValueAt(at) + side * slope * wPav / 100 + side * er * (wDeck - wPav) / 100;
    };
    const auto groundAt = [&](const vcTVector2& p) {
        double z = 0;
        if (!terrain || !terrain->GetZFromXY(p.X, p.Y, z))
            z = 0;
        return z;
    };
    const double Z2 = h - eL->ValueAt(st[2]) * dist[2] / 100, Z4 = h + eR->ValueAt(st[4]) * dist[4] / 100;
    const double Z1 = edgeLevel(1, 2, *eL, -1), Z5 = edgeLevel(5, 4, *eR, 1);
    const double Z0 = groundAt(P[0]), Z6 = groundAt(P[6]);
    std::vector<TTexnikoCurveNode> nodes;
    // Lines that meet at the same place and level give one node instead of two.
    const auto add = [&](double x, double y) {
        if (nodes.empty() || nodes.back().X != x || nodes.back().Y != y)
            nodes.push_back({x, y});
    };
    int leftType = 0, rightType = 0;
    // In cut the section ends at the deck edge with a vertical drop. In fill it goes on to the
    // land take, where it meets the ground lowered by the topsoil depth.
    if (Z0 > Z1) {
        add(X[1], Z1 - 1000);
        leftType = 1;
    } else {
        add(X[0], Z0 - 1000);
        add(X[0], Z0 - d.fFytika);
    }
    add(X[1], Z1);
    add(X[2], Z2);
    add(0, h);
    add(X[4], Z4);
    add(X[5], Z5);
    // Mirrors the left side, with the nodes in the opposite order so that the curve still runs
    // from left to right.
    if (Z6 > Z5) {
        add(X[5], Z5 - 1000);
        rightType = 1;
    } else {
        add(X[6], Z6 - d.fFytika);
        add(X[6], Z6 - 1000);
    }
    d.fPranes = std::move(nodes);
    s.fLeftSideType = leftType;
    s.fRightSideType = rightType;
    return true;
}

bool PranesFromDiagrams(TOrzTexnikoData& d, const TRoad& road, TTerrain* terrain, double HeightCalc)
{
    TOrzTexnikoState& s = d.fState;
    const TDiagrammata* diagrams = RoadDiagrams(road);
    const TDiagramma* grade = diagrams ? diagrams->DiagrammaByCode(0) : nullptr;
    const TDiagramma* eL = diagrams ? diagrams->DiagrammaByCode(-4) : nullptr;
    const TDiagramma* eR = diagrams ? diagrams->DiagrammaByCode(4) : nullptr;
    if (!eL || !eR)
        return false;
    const double dx = s.fTopR.X - s.fTopL.X, dy = s.fTopR.Y - s.fTopL.Y, len = std::hypot(dx, dy);
    // Coinciding or undefined top points give no direction for the culvert line.
    if (!(len > 0) || !std::isfinite(len))
        return false;
    const vcTVector2 dir = polyra::vcVector2(dx / len * 1000, dy / len * 1000);
    double h = 0;
    if (grade) {
        h = grade->ValueAt(d.fKmPos);
    } else {
        double z = 0;
        if (!terrain || !terrain->GetZFromXY(s.fCenter.X, s.fCenter.Y, z))
            z = 0;
        // Without a grade line the deck is assumed to lie 0.7 m above a culvert of height
        // HeightCalc standing on the ground.
        h = z + HeightCalc + 0.7;
    }
    if (h == Undefined || !std::isfinite(h))
        return false;
    const auto sideLevel = [&](const vcTVector3& top, const TDiagramma& e, int side) {
        double dist = 0;
        const double st = road.KmPosOfPoint(TRealPoint{top.X, top.Y}, dist);
        return h + side * e.ValueAt(st) / 100 * dist;
    };
    const double zL = sideLevel(s.fTopL, *eL, -1), zR = sideLevel(s.fTopR, *eR, 1);
    // A kilometre along the skewed line covers only 1000 * cos(skew) across the road. The 2:3 fall
    // is therefore 666.67 m for a square culvert and 333.33 m at 60 degrees.
    const double drop = 1000 / 1.5 * std::cos(d.fPhi * std::numbers::pi / 180);
    const vcTVector2 FL = polyra::vcVector2(s.fTopL.X - dir.X, s.fTopL.Y - dir.Y),
                     FR = polyra::vcVector2(s.fTopR.X + dir.X, s.fTopR.Y + dir.Y);
    const auto from = [&](double x, double y) { return std::hypot(x - s.fCenter.X, y - s.fCenter.Y); };
    // Five nodes with growing X. The long slopes themselves carry the ends far down, so no
    // vertical drops are added.
    d.fPranes = {{-from(FL.X, FL.Y), zL - drop},
                 {-from(s.fTopL.X, s.fTopL.Y), zL},
                 {0, h},
                 {from(s.fTopR.X, s.fTopR.Y), zR},
                 {from(FR.X, FR.Y), zR - drop}};
    // The ground is not compared with the deck here, so neither side can be found to be in cut.
    s.fLeftSideType = s.fRightSideType = 0;
    return true;
}

bool StoreBottom(TOrzTexnikoData& d, const TRoad& road, const vcTVector2& L, const vcTVector2& R)
{
    // Refused before anything is stored, so the former invert and calculation level remain.
    if (!std::isfinite(L.X) || !std::isfinite(L.Y) || !std::isfinite(R.X) || !std::isfinite(R.Y))
        return false;
    TOrzTexnikoState& s = d.fState;
    const double ux = s.fTopR.X - s.fCenter.X, uy = s.fTopR.Y - s.fCenter.Y, len = std::hypot(ux, uy);
    if (!(len > 0) || !std::isfinite(len))
        return false;
    // The unit direction points to the right top point, so a negative X leads to the left. With
    // the centre at (100, 200) and the right top at (100, 206), the left end (-9, 47.2) goes to
    // (100, 191) at level 47.2.
    const vcTVector2 u = polyra::vcVector2(ux / len, uy / len);
    s.fBottomL = polyra::vcVector3(s.fCenter.X + u.X * L.X, s.fCenter.Y + u.Y * L.X, L.Y);
    s.fBottomR = polyra::vcVector3(s.fCenter.X + u.X * R.X, s.fCenter.Y + u.Y * R.X, R.Y);
    s.fSlope = InvertSlope(L, R);
    s.fAxisAltitude = InvertAxisLevel(L, R);
    double dist = 0;
    // On a skewed culvert the ends lie at other stations than the centre, so each is projected
    // onto the road by itself.
    s.fLeftKmPos = road.KmPosOfPoint(TRealPoint{s.fBottomL.X, s.fBottomL.Y}, dist);
    s.fRightKmPos = road.KmPosOfPoint(TRealPoint{s.fBottomR.X, s.fBottomR.Y}, dist);
    s.fCalcLevel = 2;
    return true;
}

}  // namespace vialtro

/*
 * Turns a station's section line in plan into ground points, each an offset from the axis and a
 * height, and appends them to a section curve. GetSecPoints takes the line from SectionLineOf and
 * either walks it over the terrain with SampleSectionPaths or projects the points of a strip along
 * the road onto it. LevelGroundFromProfile works without the terrain and reads one height from the
 * profile's ground line. The terrain's Path is a work object that each walk refills, so a result
 * has to be copied out before the next walk. The error flag and the no-ground count build up over
 * calls, while Discontinuity starts afresh in each.
 */
#include "updates/section_ground.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/space_helpers.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/section.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "sections/curve.h"
#include "sections/sec_point.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace vialtro {

namespace {

double Radians(double Degrees) { return Degrees * std::numbers::pi / 180.0; }

// Null when the project is null, has no terrain set, or holds one of another type; the callers
// treat that as no terrain.
TTerrain* CurrentTerrainOf(const TProject* Project)
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    return set ? set->CurrentTerrain : nullptr;
}

}  // namespace

// An offset that is not a number compares equal to everything, since both tests fail.
int CompareSectionPointOffsets(const CPoint& a, const CPoint& b)
{
    if (a.x < b.x)
        return -1;
    if (a.x > b.x)
        return 1;
    return 0;
}

// Each pass draws a line through the kept point and its follower, looks for the first later point
// off that line, and keeps the point just before it as the next start. With tolerance 0.1 the
// points (0,0), (1,0), (2,0), (3,0), (4,1) give (0,0), (3,0), (4,1). An empty list gives an empty
// one, and a single point comes back alone.
std::vector<CPoint> ReduceDemSectionPoints(const std::vector<CPoint>& Points, double Tolerance)
{
    std::vector<CPoint> kept;
    const size_t n = Points.size();
    if (n == 0)
        return kept;
    size_t i = 0;
    while (i + 1 < n) {
        kept.push_back(Points[i]);
        const CPoint& a = Points[i];
        const CPoint& b = Points[i + 1];
        // Zero can stand for "none found" because the search starts at index 2 or later.
        size_t far = 0;
        for (size_t k = i + 2; k < n; ++k)
            if (DistanceToLine(Points[k].x, Points[k].y, a.x, a.y, b.x, b.y) > Tolerance) {
                far = k;
                break;
            }
        if (far == 0)
            break;
        // far is at least i + 2, so i moves on by at least one and the loop ends.
        i = far - 1;
    }
    // The loop stops before it pushes the last point, so it is added here exactly once.
    kept.push_back(Points[n - 1]);
    return kept;
}

// Walks from the axis out to each side and joins the two results into one list from left to right.
// The steps are: find the axis triangle, walk both sides (together if possible), copy the left
// side, then the right. After an error on the left the list is empty; after one on the right it
// still holds the left side's points, so the caller has to look at TerrainError and not only at
// the list.
std::vector<CPoint> SampleSectionPaths(TTerrain& Terrain, const TSectionLineGeometry& G, double DemReduction,
                                       int32_t& SeedTriangle, bool& TerrainError, bool& Discontinuity,
                                       int32_t& NoGroundCount, TTerrainPath* OwnPath)
{
    Discontinuity = false;
    // A missing path counts as no ground here, not as a terrain error.
    if (!OwnPath && !Terrain.Path) {
        ++NoGroundCount;
        return {};
    }
    TTerrain* terrain = &Terrain;
    const TTerrain& shared = Terrain;
    TTerrainPath& path = OwnPath ? *OwnPath : *Terrain.Path;
    const bool dem = Terrain.TerrainMode == 1;
    const double lx = G.LX, ly = G.LY, rx = G.RX, ry = G.RY, lex = G.LEX, ley = G.LEY, rex = G.REX, rey = G.REY;
    const TExtraPoints& extra = G.Extra;
    struct {
        double X, Y;
    } P{G.X, G.Y};
    std::vector<CPoint> points;
    bool leftGap = false, rightGap = false, any = false, error = false;
    if (dem) {
        SeedTriangle = 0;
    } else {
        // From the previous station's triangle, a walk over its neighbours;
        // the triangle tree when the walk finds none.
        // A path of its own reads the terrain only, through its own scratch.
        int32_t t = -1;
        // The seed may come from an earlier call, so it is checked against the present triangle
        // count before it is used as an index.
        if (SeedTriangle >= 0 && SeedTriangle < terrain->TriangleCount())
            t = OwnPath ? shared.GetTriangleFromXY(P.X, P.Y, SeedTriangle, OwnPath->Walk())
                        : terrain->GetTriangleFromXY(P.X, P.Y, SeedTriangle);
        if (t < 0)
            t = OwnPath ? shared.GetTriangleFromXYWithTree(P.X, P.Y)
                        : terrain->GetTriangleFromXYWithTree(P.X, P.Y, SeedTriangle);
        // Both sides start from this triangle, and the caller gets it back as the seed for its
        // next call; it is negative when neither search found one.
        SeedTriangle = t;
    }
    // One side's path: its vertices, closed over the terrain; false
    // when the terrain raised an error.
    const auto walk = [&](double ex, double ey, double extX, double extY, bool left) {
        try {
            path.Open();
            path.Vertex(P.X, P.Y);
            path.Vertex(ex, ey);
            // A composite side runs on from the zone end through the dependent axis points of this
            // side, in list order, to the extension's end. Undefined means that the path stops at
            // the zone end.
            if (extX != Undefined) {
                for (const TExtraPoint& e : extra)
                    if (e.Left == left)
                        path.Vertex(e.X, e.Y);
                path.Vertex(extX, extY);
            }
            if (dem)
                path.CloseDEM();
            else
                path.Close(SeedTriangle);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    // Offset measured along the bent line: straight from the axis up to the zone end, then d1 plus
    // the distance from that end. With a zone of 10, a point 3 beyond the end gets 13, even where
    // the extension turns off and the straight distance is shorter. Mark 4 needs exact equality
    // with d1, which is why it is tested before d is changed.
    const auto distance = [&](const TTerrainPathPoint& q, double ex, double ey, double d1, int32_t& mark) {
        double d = std::hypot(q.X - P.X, q.Y - P.Y);
        mark = d == d1 ? 4 : -1;
        if (d > d1)
            d = d1 + std::hypot(q.X - ex, q.Y - ey);
        return d;
    };
    // Without extensions the two sides are walked together, each walk's
    // loads under way while the other computes; the walks one after the
    // other when that cannot answer.
    // A height that is no number is a fault of the terrain, met as a raised
    // error is: the side gives no point.
    const auto finite = [](const TTerrainPath& side) {
        // Only valid points are tested, because the others are dropped when the sides are copied.
        for (int32_t i = 0; i < side.PointCount; ++i)
            if (const TTerrainPathPoint& q = side.Point[size_t(i)]; q.ValidZ && !std::isfinite(q.Z))
                return false;
        return true;
    };
    TTerrainPath* leftPath = &path;
    TTerrainPath* rightPath = &path;
    bool paired = false;
    // The paired walk gives each path two vertices only, so a side with an extension has to take
    // the single walks.
    if (!dem && lex == Undefined && rex == Undefined) {
        try {
            TTerrainPath& twin = path.Twin();
            path.Open();
            path.Vertex(P.X, P.Y);
            path.Vertex(lx, ly);
            twin.Open();
            twin.Vertex(P.X, P.Y);
            twin.Vertex(rx, ry);
            paired = TTerrainPath::CloseTwo(path, twin, SeedTriangle);
            if (paired)
                rightPath = &twin;
        } catch (const std::exception&) {
            // The single walks reopen the path from the start, so nothing of the failed attempt is
            // used.
            paired = false;
        }
    }
    // When paired, the left path is already closed and walk is skipped; only the check of the
    // heights remains.
    if ((!paired && !walk(lx, ly, lex, ley, true)) || !finite(*leftPath)) {
        TerrainError = true;
        error = true;
    } else {
        leftGap = leftPath->ReturnCode == 1;
        // The right side about as long as the left (its own count once
        // walked together).
        points.reserve(static_cast<size_t>(leftPath->PointCount) +
                       static_cast<size_t>(paired ? rightPath->PointCount : leftPath->PointCount) + 2);
        const double d1 = std::hypot(lx - P.X, ly - P.Y);
        // Runs backwards so that offsets rise towards the axis, and stops at index 1 because the
        // axis point at index 0 is left to the right side. Distances 0, 5, 10 on both sides give
        // -10, -5, then 0, 5, 10, with the axis once.
        for (int32_t i = leftPath->PointCount - 1; i >= 1; --i) {
            const TTerrainPathPoint& q = leftPath->Point[size_t(i)];
            if (!q.ValidZ)
                continue;
            int32_t mark = -1;
            const double d = distance(q, lx, ly, d1, mark);
            points.push_back({-d, q.Z, mark});
            any = true;
        }
        // Unpaired, this walk refills the same path object the left side used, so the left points
        // and its return code must have been read by now.
        if ((!paired && !walk(rx, ry, rex, rey, false)) || !finite(*rightPath)) {
            TerrainError = true;
            error = true;
        } else {
            rightGap = rightPath->ReturnCode == 1;
            const double d2 = std::hypot(rx - P.X, ry - P.Y);
            for (int32_t i = 0; i < rightPath->PointCount; ++i) {
                const TTerrainPathPoint& q = rightPath->Point[size_t(i)];
                if (!q.ValidZ)
                    continue;
                int32_t mark = -1;
                const double d = distance(q, rx, ry, d2, mark);
                points.push_back({d, q.Z, mark});
                any = true;
            }
        }
    }
    // A terrain error is reported by its flag alone and is not counted as missing ground as well.
    if (!any && !error)
        ++NoGroundCount;
    Discontinuity = leftGap || rightGap;
    if (dem) {
        // Thinning compares neighbours in the list, so the sort has to come first; being stable,
        // it leaves points of equal offset in path order.
        std::stable_sort(points.begin(), points.end(),
                         [](const CPoint& u, const CPoint& v) { return CompareSectionPointOffsets(u, v) < 0; });
        if (DemReduction > 0.0001)
            points = ReduceDemSectionPoints(points, DemReduction);
    }
    return points;
}

// The two ends lie on opposite sides of the axis point, each at its own width. At an angle of 90
// degrees and widths of 20 the left end is (X, Y + 20) and the right (X, Y - 20). Without a road
// the ends stay at 0, so callers should make sure of the road first, as GetSecPoints does.
TSectionLineGeometry SectionLineOf(const TDiaPlace& P, bool WithDependents)
{
    TSectionLineGeometry line;
    line.X = P.X;
    line.Y = P.Y;
    const TRoad* road = P.Road();
    if (!road)
        return line;
    const TRoadOptions& o = road->Options;
    const double a = Radians(P.DiaAngle() - P.Angle);
    line.LX = P.X + std::cos(a) * o.DiaZoneWidthLeft, line.LY = P.Y + std::sin(a) * o.DiaZoneWidthLeft;
    line.RX = P.X - std::cos(a) * o.DiaZoneWidthRight, line.RY = P.Y - std::sin(a) * o.DiaZoneWidthRight;
    if (WithDependents)
        P.CompositeZoneEnds(line.LX, line.LY, line.RX, line.RY, line.LEX, line.LEY, line.REX, line.REY, line.Extra);
    return line;
}

namespace {

// The ends of a station's line are no break points; a single point gets a
// second one a metre on.
void FinishSecPoints(TCurve& Curve)
{
    // Works on the whole curve, including points it held before the present ones were appended.
    const int32_t n = Curve.Count();
    if (n > 0) {
        Curve.Point(0).IsWhat = -1;
        Curve.Point(n - 1).IsWhat = -1;
        if (n == 1)
            if (TSecPoint* copy = Curve.NewPoint(-1, spPoint, Curve.GetX(0) + 1, Curve.GetY(0), 0))
                copy->IsWhat = -1;
    }
}

}  // namespace

void AppendSectionPoints(const std::vector<CPoint>& Points, TCurve& Curve)
{
    for (const CPoint& c : Points)
        if (TSecPoint* s = Curve.NewPoint(-1, spPoint, c.x, c.y, 0))
            s->IsWhat = c.isBreakPoint;
    // Has to follow the loop, because it clears the mark of the first and last point. A 4 at the
    // zone end therefore survives only where further points lie beyond it.
    FinishSecPoints(Curve);
}

bool SamplesTerrainPaths(const TProject& Project)
{
    // A project without preferences is sampled along paths.
    return !Project.Prefs || Project.Prefs->UseTriangles;
}

void GetSecPoints(const TDiaPlace& P, TCurve& Curve, bool WithDependents, int32_t& SeedTriangle, bool& TerrainError,
                  bool& Discontinuity, int32_t& NoGroundCount)
{
    Discontinuity = false;
    const TRoad* road = P.Road();
    TProject* project = P.Project();
    TTerrain* terrain = CurrentTerrainOf(project);
    // Both ways of sampling work through the terrain's own path, so it is required even when
    // points are only projected.
    if (!road || !terrain || !terrain->Path) {
        ++NoGroundCount;
        return;
    }
    const TRoadOptions& o = road->Options;
    TSectionLineGeometry line = SectionLineOf(P, WithDependents);
    if (SamplesTerrainPaths(*project)) {
        AppendSectionPoints(SampleSectionPaths(*terrain, line, o.DiaDEMSecPointsReduction, SeedTriangle, TerrainError,
                                               Discontinuity, NoGroundCount),
                            Curve);
        return;
    }
    const double lx = line.LX, ly = line.LY, rx = line.RX, ry = line.RY;
    TTerrainPath& path = *terrain->Path;
    const int i = P.Index();
    // The strip reaches half the zone length to each side, but where it would overlap a
    // neighbour's strip it is cut at the midpoint, so that close stations share the ground between
    // them. With a length of 20, a station at 100 and the previous one at 85, the start 90 lies
    // before 95 and becomes 92.5.
    const double h = o.DiaZoneLength / 2;
    double from = P.KiloPos - h, to = P.KiloPos + h;
    if (i > 0) {
        const double prev = road->DiaPlaceList[size_t(i - 1)]->KiloPos;
        if (from < prev + h)
            from = (prev + P.KiloPos) / 2;
    }
    if (i >= 0 && size_t(i + 1) < road->DiaPlaceList.size()) {
        const double next = road->DiaPlaceList[size_t(i + 1)]->KiloPos;
        if (to > next - h)
            to = (next + P.KiloPos) / 2;
    }
    try {
        path.ProjectionGetZone(lx, ly, rx, ry, P.KiloPos - from, to - P.KiloPos);
    } catch (const std::exception&) {
        TerrainError = true;
        return;
    }
    // All heights are tested before the first point is appended, so an error leaves the curve as
    // it was.
    for (int32_t k = 0; k < path.PointCount; ++k)
        if (!std::isfinite(path.Point[size_t(k)].Z)) {
            TerrainError = true;
            return;
        }
    if (path.PointCount == 0)
        ++NoGroundCount;
    // The axis as a fraction of the way from the left end to the right one, to tell the side of
    // each projected point. Widths of 10 left and 30 right give 0.25, and a point with U 0.4 gets
    // a positive offset. The longer coordinate difference is the divisor, which avoids dividing by
    // zero on lines parallel to an axis; a line of no length keeps 0.
    double t0 = 0;
    if (std::fabs(rx - lx) < std::fabs(ry - ly))
        t0 = (P.Y - ly) / (ry - ly);
    else if (rx != lx)
        t0 = (P.X - lx) / (rx - lx);
    for (int32_t k = 0; k < path.PointCount; ++k) {
        const TTerrainPathPoint& q = path.Point[size_t(k)];
        const double d = std::hypot(q.X - P.X, q.Y - P.Y);
        Curve.NewPoint(-1, spPoint, q.U > t0 ? d : -d, q.Z, 0);
    }
    FinishSecPoints(Curve);
}

// Every refusal comes before the first NewPoint, which is what keeps Curve untouched on false.
bool LevelGroundFromProfile(const TDiaPlace& P, TCurve& Curve, std::string* LineName)
{
    const TRoad* road = P.Road();
    TProject* project = P.Project();
    const auto* lse = road && project ? dynamic_cast<const TLse*>(project->LseByRoadSetId(road->RoadSetID)) : nullptr;
    const TMhkoLine* line = lse ? lse->Fys() : nullptr;
    if (!line)
        return false;
    // The profile's station at the station's own place: the same index
    // when the profile follows the road's stations, else the nearest.
    constexpr double Near = 0.0005;
    // Sections and line points are paired by index, so only the range that both have is searched.
    const int32_t n = std::min(lse->SectionsCount(), static_cast<int32_t>(line->Points.Count()));
    int32_t at = -1;
    const int32_t own = P.Index();
    if (own >= 0 && own < n && std::fabs(lse->Sections[own]->x - P.KiloPos) <= Near)
        at = own;
    // Runs only when the station's own index did not match, and takes the first section within
    // Near; if there is none, the station gets no level ground.
    for (int32_t j = 0; j < n && at < 0; ++j)
        if (std::fabs(lse->Sections[j]->x - P.KiloPos) <= Near)
            at = j;
    // Heights that FillGroundGaps spread from a neighbour stay marked not valid, so they are
    // refused here.
    if (at < 0 || !line->Points[at]->Valid)
        return false;
    const double y = line->GetPointY(at);
    if (!std::isfinite(y) || y == Undefined)
        return false;
    // A side of no width adds no point; a line of the axis point alone gets
    // a second a metre on, as a sampled one does.
    const TRoadOptions& o = road->Options;
    const double left = std::isfinite(o.DiaZoneWidthLeft) ? std::fabs(o.DiaZoneWidthLeft) : 0;
    const double right = std::isfinite(o.DiaZoneWidthRight) ? std::fabs(o.DiaZoneWidthRight) : 0;
    // Filled from left to right: widths 15 and 20 give -15, 0, 20, and two zero widths give 0, 1.
    std::vector<double> offsets;
    if (left > 0.001)
        offsets.push_back(-left);
    offsets.push_back(0);
    offsets.push_back(right > 0.001 ? right : 1.0);
    for (const double x : offsets)
        if (TSecPoint* s = Curve.NewPoint(-1, spPoint, x, y, 0))
            s->IsWhat = -1;
    Curve.ReCalcLimits();
    if (LineName)
        *LineName = line->Props.Name;
    return true;
}

std::string LevelGroundText(int32_t Count, const std::string& LineName)
{
    // The singular has a sentence of its own with the number written in it, so it takes the line's
    // name as its only argument; any other count goes in first, before the name.
    if (Count == 1)
        return TranslateTextFmt("Το έδαφος δεν φτάνει σε 1 διατομή: το έδαφός της είναι οριζόντιο στο υψόμετρο της "
                                "γραμμής εδάφους \"%s\" της μηκοτομής στον άξονα.",
                                {LineName});
    return TranslateTextFmt("Το έδαφος δεν φτάνει σε %s διατομές: το έδαφός τους είναι οριζόντιο στο υψόμετρο της "
                            "γραμμής εδάφους \"%s\" της μηκοτομής στον άξονα.",
                            {std::to_string(Count), LineName});
}

}  // namespace vialtro

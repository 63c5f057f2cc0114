// Picking a road and its sub-items in a view.
#include "road/road_pick.h"

#include "geometry/cycle_element.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx_item.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// Turns a plan point into a distance from a road and one of its sub-items, or stores that sub-item
// in the view's edit state. RoadDistFromItem measures and fills the caller's float data, while
// RoadSelectItemAt writes CurrentData() and selects the road. Both run a chain of tests in which
// vertices block stations, and some later tests, such as the ring centre, replace an earlier hit.
// SelMode 0 makes Item an index into the vertices and SelMode 1 an index into the stations, so the
// two must be read and written together.
constexpr double Far = 1e100;

// The arc centre of a clothoid-arc-clothoid vertex; false for other kinds.
bool ArcCentre(const TRoadPI& pi, double& x, double& y)
{
    if (pi.KorType != KorClassic)
        return false;
    // Element 1 is the middle of the three elements. The cast gives null when it is no circular
    // element, and x and y then keep their old values.
    const auto* arc = dynamic_cast<const TCycleElement*>(pi.Element(1));
    if (!arc)
        return false;
    x = arc->XO;
    y = arc->YO;
    return true;
}

// The plan distance of the point from a line of the road: from the line's
// point at the station of the point; -98765 where the line has none.
double LineDistance(const TRoad& road, const TParLine& line, double xi, double yi)
{
    double d = 0;
    const double s = road.KmPosOfPoint(xi, yi, d, 0);
    if (s == Undefined)
        return Undefined;
    double width;
    TRealPoint p;
    // The line is taken at the same station as the point, so this is the distance between two
    // points of one section, not the shortest distance to the line.
    if (!line.GetWidthXYAtXth(s, width, p))
        return Undefined;
    return Distance2D(xi, yi, p.xi, p.yi);
}

// The station nearest to the point's station when the point lies near the
// first line of the road; -1 when none.
int StationByFirstLine(const TRoad& road, double xi, double yi, double tolerance, double& lineDist)
{
    const TParLine* line = road.ParLine(0);
    if (!line)
        return -1;
    lineDist = LineDistance(road, *line, xi, yi);
    // Undefined is negative and would pass the tolerance test as a very near line, so it is tested
    // by itself first.
    if (lineDist == Undefined || lineDist > tolerance)
        return -1;
    double d = 0;
    const double s = road.KmPosOfPoint(xi, yi, d, 0);
    // One unit of slack is allowed past each end of the road. The negated form also turns away
    // Undefined, which lies far below -1.
    if (!(s > -1 && s < road.EndXth() + 1))
        return -1;
    // A negative limit switches the distance check off: once the point is on the line, the station
    // may be any distance along the road.
    const TDiaPlace* near = road.DiaplaceNearXth(s, -1);
    return near ? road.IndexOfDiaPlace(near) : -1;
}

// Inside the filled road surface between the deck edges: the station
// nearest within 40 (stations visible), or the vertex whose group holds the
// point's station. kind 1 station, 0 vertex, -1 nothing.
int FilledSurface(const TRoad& road, double xi, double yi, bool stations, int& index)
{
    const TParLine* left = road.ParLineByID(-101);
    const TParLine* right = road.ParLineByID(101);
    if (!left || !right)
        return -1;
    double d = 0;
    const double s = road.KmPosOfPoint(xi, yi, d, 0);
    if (!(s > -1 && s < road.EndXth() + 1))
        return -1;
    const double wl = left->GetWidthAtXth(s), wr = right->GetWidthAtXth(s);
    // The offset d is signed and either edge may hold the smaller value, hence min and max. With
    // edges at -4 and 4, an offset of 3 is inside and one of exactly 4 is not.
    if (wl == Undefined || wr == Undefined || !(d > std::min(wl, wr) && d < std::max(wl, wr)))
        return -1;
    if (stations) {
        const TDiaPlace* near = road.DiaplaceNearXth(s, 40);
        // With stations visible there is no fall back to the vertex: a point on the surface more
        // than 40 from the station found gives nothing.
        if (!near)
            return -1;
        index = road.IndexOfDiaPlace(near);
        return 1;
    }
    TRealPoint p;
    int vertex = -1;
    road.ItemsofAxis(s, p, vertex);
    if (vertex < 0)
        return -1;
    index = vertex;
    return 0;
}

// The reach of 2.5 is in world units, so unlike the other handles it does not follow the view's
// pick tolerance.
bool NearRingCentre(const TRoad& road, double xi, double yi)
{
    return road.IsRoadClosed() && road.GradeOptions.RoundAbout &&
           Distance2D(xi, yi, road.GradeOptions.Center.xi, road.GradeOptions.Center.yi) < 2.5;
}

}  // namespace

// Walks the list while the distance to Xth keeps falling and stops at the first station that is no
// closer, which relies on ascending chainage. For stations 0, 20 and 40 and Xth 27 the distances
// are 27, 7 and 13, so 20 is returned; for Xth 30 the tie keeps the earlier one, 20. A MaxDist of
// zero or less means no limit, and an empty list gives null.
TDiaPlace* TRoad::DiaplaceNearXth(double Xth, double MaxDist) const
{
    if (DiaPlaceList.empty())
        return nullptr;
    size_t best = 0;
    double dist = std::fabs(DiaPlaceList[0]->KiloPos - Xth);
    for (size_t k = 1; k < DiaPlaceList.size(); ++k) {
        const double d = std::fabs(DiaPlaceList[k]->KiloPos - Xth);
        if (!(d < dist))
            break;
        dist = d;
        best = k;
    }
    if (MaxDist > 0 && dist > MaxDist)
        return nullptr;
    return DiaPlaceList[best].get();
}

namespace {

// The station's Azimuth(0, 0) with the vertex search of its road started
// at Hint. Stations asked in ascending chainage may pass the vertex found
// for one as the hint of the next: every vertex before it ends at or before
// that chainage, so the search from the start would pass them all too and
// the answer is the same. Hint is left alone when no search ran.
double StationAzimuth(const TDiaPlace& st, int& Hint)
{
    const TRoad* road = st.Road();
    if (!road)
        return Undefined;
    double x = 0, y = 0;
    int koryfi = 0, element = -1;
    const double az = road->ExtItemsofAxis(st.KiloPos, x, y, koryfi, element, Hint);
    // Outside the chainage range of the first and last vertex, or with a single vertex, the hint
    // must not move, since later stations would start from a vertex that no search found.
    if (road->PICount() > 1 && st.KiloPos >= road->iPI(0)->KKiloPos && st.KiloPos <= road->iPI(-1)->KKiloPos &&
        koryfi >= 0)
        Hint = koryfi;
    // The axis azimuth is turned by a quarter and the station's own Angle taken off: 30 with an
    // Angle of 10 gives 110. Undefined is passed on as it is, because normalizing it would make it
    // look like a real angle.
    return az == Undefined ? Undefined : NormalizeAngle360(az + 90 - st.Angle);
}

// Builds the section line as a segment through the station along az and measures the point against
// it. With both widths 10, az 0 and the station at (100, 50), L is (110, 50) and R is (90, 50).
// Codes 11 and 12 halve the widths, giving 105 and 95. The caller supplies az so that a loop over
// many stations can share one vertex search.
double DistanceFromDiaplaceLine(const TRoad& road, const TDiaPlace& st, double xi, double yi, double az)
{
    double wl = road.Options.DiaZoneWidthLeft, wr = road.Options.DiaZoneWidthRight;
    if (st.Code == 11 || st.Code == 12) {
        wl /= 2;
        wr /= 2;
    }
    if (az == Undefined)
        return Undefined;
    const double a = DegToRad(az);
    const TRealPoint L{st.X + wl * std::cos(a), st.Y + wl * std::sin(a)};
    const TRealPoint R{st.X - wr * std::cos(a), st.Y - wr * std::sin(a)};
    const TRealPoint I{st.IntermedX, st.IntermedY};
    TRealPoint p1 = L, p2 = R;
    // A dependent station draws only one half of the line, from its middle point to one end, and
    // it has a line only if the service finds its main station.
    if (st.Dependence == 2 || st.Dependence == 3) {
        const auto& main = RoadServices().MainDiaplace;
        if (!main || !main(st))
            return Undefined;
        bool left;
        // The sign of DistFromMain chooses the end, negative meaning L. Within 1e-5 of zero the
        // sign says nothing, so the Platos pair decides, and when those are equal too, the Epikl
        // pair does.
        if (std::fabs(st.DistFromMain) < 1e-5) {
            const bool equal = std::fabs(st.OdoPlatosLeft - st.OdoPlatosRight) < 1e-5;
            left = equal ? st.OdoEpiklRight > st.OdoEpiklLeft : st.OdoPlatosLeft > st.OdoPlatosRight;
        } else {
            left = st.DistFromMain < 0;
        }
        p1 = I;
        p2 = left ? L : R;
    } else if (st.Code == 12 && Distance2D(I.xi, I.yi, st.X, st.Y) > 0.1) {
        if (PointDistance(I, L) < PointDistance(I, R)) {
            p1 = I;
            p2 = R;
        } else {
            p1 = L;
            p2 = I;
        }
    }
    return SignedDistToSegmentXY(p1.xi, p1.yi, p2.xi, p2.yi, xi, yi);
}

}  // namespace

double DistanceFromDiaplaceLine(const TRoad& road, const TDiaPlace& st, double xi, double yi)
{
    // Looks up the azimuth afresh for this one station, so it needs no ascending order and no hint
    // from the caller.
    return DistanceFromDiaplaceLine(road, st, xi, yi, st.Azimuth(0, 0));
}

// Runs from the finest handles to the coarsest area. An exact handle hit gives 0 and skips the
// straights and stations; a straight hit does not, so a station can still take its place.
double RoadDistFromItem(TRoad& road, TRoadPickView& view, double xi, double yi, TFloatData& fd)
{
    TRoadPickVisibility vis;
    double b;
    TRoadEditState& cd = view.CurrentData();
    if (view.Is3D()) {
        // In 3D the visibility stays at its defaults, with polygon and stations on and the filled
        // surface off, and the tolerance is a fixed 6.
        b = 6;
    } else {
        vis = view.Visibility(road);
        // Drops the arc centre mark set by an earlier call, redrawing only if there was one. The
        // loop below sets it again if the point is still on a centre.
        if (cd.SelMode2 != 0) {
            cd.SelMode2 = 0;
            view.Redraw();
        }
        b = view.MouseClickNearX();
    }
    const int n = road.PICount();
    if (n == 0)
        return Far;
    bool found = false;
    double result = Far;
    if (vis.PolyLineVisible) {
        const bool current = view.IsCurrentItem(road);
        for (int i = 0; i < n; ++i) {
            const TRoadPI& pi = *road.iPI(i);
            double cx, cy;
            if (std::fabs(xi - pi.X) < b && std::fabs(yi - pi.Y) < b) {
                fd = {0, 0, i};
                found = true;
                result = 0;
                // Arc centres answer only on the current road and within two vertices of the
                // current one: with Item 5 these are vertices 3 to 7. ArcCentre must come before
                // the comparisons, as it fills cx and cy.
                b = 0;
            } else if (!found && current && std::abs(cd.Item - i) < 3 && ArcCentre(pi, cx, cy) &&
                       std::fabs(xi - cx) < b && std::fabs(yi - cy) < b) {
                fd = {0, 1, i};
                cd.SelMode2 = -i;
                view.Redraw();
                found = true;
                result = 0;
                // A zero tolerance makes the strict comparisons fail for the remaining vertices,
                // so the first handle hit stands.
                b = 0;
            }
        }
        if (!found)
            for (int i = 1; i < n; ++i) {
                const TRoadPI& a = *road.iPI(i);
                const TRoadPI& p = *road.iPI(i - 1);
                // Beyond the ends of the straight the distance is Undefined, whose absolute value
                // is 98765 and so well outside a normal pick tolerance.
                const double f = std::fabs(SignedDistToSegmentXY(a.X, a.Y, p.X, p.Y, xi, yi));
                if (f <= view.MouseClickNearX()) {
                    result = std::min(std::fabs(result), f);
                    fd = {0, 1, i};
                }
            }
    }
    if (vis.SecVisible && !found) {
        // A station line lies within this reach of its station (its ends and
        // the middle point that dependent stations and stations of code 12
        // draw to are no farther): a station farther than that and
        // the pick distance is near neither its line nor its point, and its
        // line's direction is not needed.
        const double reach =
            std::max(std::fabs(road.Options.DiaZoneWidthLeft), std::fabs(road.Options.DiaZoneWidthRight));
        int hint = 0;
        double lastKilo = -std::numeric_limits<double>::infinity();
        for (int k = 0; k < static_cast<int>(road.DiaPlaceList.size()); ++k) {
            const TDiaPlace& st = *road.iDiaPlace(k);
            const bool middle = st.Dependence == 2 || st.Dependence == 3 || st.Code == 12;
            const double far =
                std::max(reach, middle ? Distance2D(st.X, st.Y, st.IntermedX, st.IntermedY) : 0.0) + 1.5 * b + 1e-3;
            // The test is made on each axis, before the costly azimuth. With a reach of 10 and b
            // of 2, a station more than 13.001 away in X or Y is skipped.
            if (std::fabs(xi - st.X) > far || std::fabs(yi - st.Y) > far)
                continue;
            double a = Undefined;
            if (vis.SecLinesVisible) {
                // The hint is valid only while chainage does not fall. A station that steps back
                // restarts the search at the first vertex, and the infinite start value lets the
                // first station through.
                if (!(st.KiloPos >= lastKilo))
                    hint = 0;
                lastKilo = st.KiloPos;
                a = DistanceFromDiaplaceLine(road, st, xi, yi, StationAzimuth(st, hint));
            }
            if (a != Undefined && std::fabs(a) < b) {
                result = std::fabs(a);
                fd.SelMode = 1;
                fd.Item = k;
                break;
            }
            if (std::fabs(xi - st.X) < b && std::fabs(yi - st.Y) < b) {
                result = std::max(std::fabs(xi - st.X), std::fabs(yi - st.Y));
                fd.SelMode = 1;
                fd.Item = k;
                break;
            }
        }
        double lineDist = 0;
        // The first line has the last word here: when the point is near it, the station nearest
        // along the road replaces the one found above, together with its distance.
        const int near = StationByFirstLine(road, xi, yi, view.MouseClickNearX(), lineDist);
        if (near >= 0) {
            result = lineDist;
            fd.SelMode = 1;
            fd.Item = near;
        }
    }
    // Far left untouched passes this test, so the surface answers only when no handle, straight or
    // station did.
    if (result > 1000 && vis.KatastrVisible && vis.RoadFilled) {
        int index = -1;
        const int kind = FilledSurface(road, xi, yi, vis.SecVisible, index);
        if (kind == 1) {
            fd.SelMode = 1;
            fd.Item = index;
            result = 0;
        } else if (kind == 0) {
            fd = {0, 0, index};
            result = 0;
        }
    }
    // Tested last so that the ring centre wins over whatever lies under it. The plan view must be
    // showing the intersection handles for this.
    if ((view.Is3D() || view.IntersectionsHandlesVisible()) && NearRingCentre(road, xi, yi)) {
        fd = {0, 0, 0};
        result = 0;
    }
    return result;
}

// Gathers the hit in sel and the flags first and writes cd.Item only at the end. SelectItem resets
// the sub-item state when the road was not current, so it has to run before Item and Count are
// stored.
bool RoadSelectItemAt(TRoad& road, TRoadPickView& view, double xi, double yi)
{
    TRoadEditState& cd = view.CurrentData();
    const TRoadPickVisibility vis = view.Visibility(road);
    double b = view.MouseClickNearX();
    int sel = -1;
    bool hitVertex = false, hitStation = false, wholeRoad = false;
    const int n = road.PICount();
    // cd.Item still holds the old sub-item here, so a redraw is asked for only when the index
    // differs. A negative mode2 leaves SelMode2 as it was.
    auto pick = [&](int index, int mode, int mode2) {
        sel = index;
        if (index != cd.Item)
            view.Redraw();
        cd.SelMode = mode;
        if (mode2 >= 0)
            cd.SelMode2 = mode2;
    };
    for (int i = 0; i < n; ++i) {
        const TRoadPI& pi = *road.iPI(i);
        const double dx = std::fabs(xi - pi.X), dy = std::fabs(yi - pi.Y);
        if (dx < b && dy < b) {
            pick(i, 0, 0);
            hitVertex = true;
            // Narrowing the tolerance lets a closer vertex replace this one. After offsets of 3
            // and 1, b is 3, so a later vertex at 2 and 2 wins.
            b = std::max(dx, dy);
        }
    }
    if (!hitVertex && vis.SecVisible) {
        for (int k = 0; k < static_cast<int>(road.DiaPlaceList.size()); ++k) {
            const TDiaPlace& st = *road.iDiaPlace(k);
            const double h = vis.SecLinesVisible ? DistanceFromDiaplaceLine(road, st, xi, yi) : Undefined;
            if (h != Undefined && std::fabs(h) < b) {
                pick(k, 1, -1);
                hitStation = true;
                b = std::fabs(h);
            }
            // b may just have been narrowed by the line test, so the station's point counts only
            // if it is closer than its line.
            const double dx = std::fabs(xi - st.X), dy = std::fabs(yi - st.Y);
            if (dx < b && dy < b) {
                pick(k, 1, -1);
                hitStation = true;
                b = std::max(dx, dy);
            }
        }
        double lineDist = 0;
        const int near = StationByFirstLine(road, xi, yi, view.MouseClickNearX(), lineDist);
        if (near >= 0) {
            pick(near, 1, -1);
            hitStation = true;
        }
    }
    if (!hitVertex && !hitStation && vis.KatastrVisible && vis.RoadFilled) {
        int index = -1;
        const int kind = FilledSurface(road, xi, yi, vis.SecVisible, index);
        if (kind == 1) {
            pick(index, 1, -1);
            hitStation = true;
        } else if (kind == 0) {
            pick(index, 0, 0);
            hitVertex = true;
            // The surface stands for the road as a whole: hitVertex blocks the tests that follow,
            // while wholeRoad keeps the vertex from being reported as picked or clicked again.
            wholeRoad = true;
        }
    }
    if (!hitVertex && !hitStation && n > 0) {
        sel = -1;
        for (int i = 1; i < n; ++i) {
            const TRoadPI& a = *road.iPI(i);
            const TRoadPI& p = *road.iPI(i - 1);
            // A straight is stored under the vertex at its far end, so the one between vertices 2
            // and 3 gives 3. hitVertex stays false, which keeps VertexPicked false.
            if (std::fabs(SignedDistToSegmentXY(a.X, a.Y, p.X, p.Y, xi, yi)) < view.MouseClickNearX())
                pick(i, 0, 0);
        }
    }
    if (NearRingCentre(road, xi, yi)) {
        view.Redraw();
        cd.SelMode = 0;
        cd.SelMode2 = 0;
        // The ring centre selects the road without a sub-item. Setting hitVertex blocks the arc
        // handles, and a sel of -1 keeps the result and VertexPicked false.
        sel = -1;
        hitVertex = true;
    }
    // Runs after a station or straight hit as well, and an arc handle then replaces it. The end
    // vertices are left out, and a SelMode2 of 1 marks the handle rather than the vertex itself.
    if (!hitVertex)
        for (int i = 1; i < n - 1; ++i) {
            double cx, cy;
            if (ArcCentre(*road.iPI(i), cx, cy) && std::fabs(xi - cx) < view.MouseClickNearX() &&
                std::fabs(yi - cy) < view.MouseClickNearY()) {
                pick(i, 0, 1);
                hitVertex = true;
            }
        }
    if (cd.SelMode == 1) {
        view.SelectItem(road);
        cd.Item = sel;
        cd.Count = static_cast<int>(road.DiaPlaceList.size());
        cd.VertexPicked = false;
        return false;
    }
    bool result = false;
    if (!hitVertex || wholeRoad) {
        view.SelectItem(road);
    } else {
        const bool wasCurrent = view.SelectItem(road);
        // Compares with the old Item, so it must come before the assignment below. A second click
        // on the same vertex or arc handle gives true.
        result = wasCurrent && sel >= 0 && sel == cd.Item;
    }
    cd.Item = sel;
    cd.Count = n;
    cd.SelMode = 0;
    cd.VertexPicked = hitVertex && !wholeRoad && sel >= 0 && cd.SelMode2 != 1;
    return result;
}

bool RoadSubObjectCenter(const TRoad& road, const TRoadEditState& s, double& xc, double& yc)
{
    // iPI(-1) stands for the last vertex, so a negative Item must be stopped here or it would give
    // a real point. On false, xc and yc keep their values.
    if (s.Item < 0)
        return false;
    if (s.SelMode == 0) {
        const TRoadPI* pi = road.iPI(s.Item);
        if (!pi)
            return false;
        xc = pi->X;
        yc = pi->Y;
        return true;
    }
    if (s.SelMode == 1) {
        const TDiaPlace* st = road.iDiaPlace(s.Item);
        if (!st)
            return false;
        xc = st->X;
        yc = st->Y;
        return true;
    }
    return false;
}

}  // namespace vialtro

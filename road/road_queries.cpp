// The stationing queries of a road: station to point and direction, plan
// point to station and signed offset.
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/axis_sampler.h"
#include "road/road.h"
#include "road/road_axis_cache.h"
#include "road/road_built_lines.h"
#include "road/road_pi.h"
#include "road/road_station_index.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

constexpr double SearchRadius = 500.0;  // R of the point search
// What the cells of the search reach beyond its radius: more than rounding
// can move a distance at the largest coordinates.
constexpr double StationIndexMargin = 1.0;
// The searches after a change that ask every vertex before the cells are
// made: making them takes about as long as some 20 such searches, so a
// road searched once per change (a vertex dragged) is not slowed down.
constexpr int ScansBeforeCells = 16;
constexpr double NoOffset = 1e100;
// A station this little beyond an end of the road is that end: an end
// station worked out another way (summing other lengths, in another order)
// differs from the road's own by rounding only.
constexpr double AxisEndTolerance = 1e-6;

// The station, moved onto the end of the stations first..last that it lies
// within the tolerance of.
double OntoAxisEnds(double station, double first, double last)
{
    if (station < first && station >= first - AxisEndTolerance)
        return first;
    if (station > last && station <= last + AxisEndTolerance)
        return last;
    return station;
}

double GroupLength(const TRoadPI& pi)
{
    double sum = 0;
    for (const auto& e : pi.Elements)
        sum += e->Length;
    return sum;
}

// Whether the stations of the vertex's group are looked up among its elements.
bool HasGroup(const TRoadPI& pi) { return pi.ElementCount() > 0 && GroupLength(pi) != 0; }

// The first element from `from` on whose end lies beyond the station, when
// the station has reached the group; -1 otherwise.
int ElementAt(const TRoadPI& pi, bool group, double kPos, int from)
{
    if (group && kPos >= pi.Elements.front()->Kilopos)
        for (size_t k = static_cast<size_t>(from); k < pi.Elements.size(); ++k) {
            const TKorElement& e = *pi.Elements[k];
            if (kPos < e.Kilopos + e.Length)
                return static_cast<int>(k);
        }
    return -1;
}

// The vertex's turning side on angles computed from its neighbours.
bool TurnsLeftAt(const TRoad& road, int i)
{
    double a, d, b, l;
    road.GetKorAngles(i, a, d, b, l);
    return AngleNearerToSum(a, d, b);
}

}  // namespace

bool TRoad::TurnsLeft(int i) const { return TurnsLeftAt(*this, i); }

int TRoad::WhichTop(double kPos, int& iElement, int KoryfiHint) const
{
    iElement = -1;
    const int n = PICount();
    if (n < 2)
        return -1;
    int i;
    if (KoryfiHint > n - 1) {
        i = n - 1;
    } else {
        i = std::max(KoryfiHint, 0);
        while (i < n - 1 && kPos >= KorEndXth(i))
            ++i;
    }
    const TRoadPI& pi = *iPI(i);
    iElement = ElementAt(pi, HasGroup(pi), kPos, 0);
    return i;
}

int TRoad::CornerAtStation(int Koryfi, double CurKilo) const
{
    // A corner without a curve.
    if (Koryfi > 1 && iPI(Koryfi - 1)->KorType != KorAuxiliary) {
        const TRoadPI* a = iPI(Koryfi - 1);
        const TRoadPI* b = iPI(Koryfi);
        const double da = std::fabs(CurKilo - a->KKiloPos), db = std::fabs(CurKilo - b->KKiloPos);
        const bool nearA = da < 0.0005, nearB = db < 0.0005 && Koryfi < PICount() - 1;
        if (nearA || nearB)
            return nearA && (!nearB || da <= db) ? Koryfi - 1 : Koryfi;
    }
    return -1;
}

double TRoad::ItemsofAxis(double CurKilo) const
{
    TRealPoint p;
    return ItemsofAxis(CurKilo, p);
}

double TRoad::ItemsofAxis(double CurKilo, TRealPoint& AxPoint) const
{
    int k = 0;
    return ItemsofAxis(CurKilo, AxPoint, k);
}

double TRoad::ItemsofAxis(double CurKilo, TRealPoint& AxPoint, int& Koryfi) const
{
    // The walk starts at the vertex the bisection of the groups' ends finds
    // (the walk from the first vertex would stop there too), so that a
    // query per vertex or per station costs no walk along the whole road.
    int e = -1;
    return ItemsofAxis(CurKilo, AxPoint.xi, AxPoint.yi, Koryfi, e, AxisHintAt(CurKilo));
}

double TRoad::ItemsofAxis(double CurKilo, double& xAxis, double& yAxis, int& Koryfi, int& Element,
                          int KoryfiHint) const
{
    xAxis = yAxis = 0;
    Koryfi = 0;
    Element = -1;
    const int n = PICount();
    if (n == 0)
        return Undefined;
    Koryfi = -1;
    CurKilo = OntoAxisEnds(CurKilo, iPI(0)->KKiloPos, iPI(-1)->KKiloPos);
    // Off the road there is no axis: the point and the azimuth are
    // undefined, so that a caller that keeps only the point can tell too.
    if (!(CurKilo >= iPI(0)->KKiloPos && CurKilo <= iPI(-1)->KKiloPos)) {
        xAxis = yAxis = Undefined;
        return Undefined;
    }
    Koryfi = WhichTop(CurKilo, Element, KoryfiHint);
    if (Koryfi < 0) {
        xAxis = yAxis = Undefined;
        return Undefined;
    }
    if (Element >= 0)
        return iPI(Koryfi)->Element(Element)->AngleXYOfKiloPos(CurKilo, xAxis, yAxis);
    if (const int vi = CornerAtStation(Koryfi, CurKilo); vi >= 0) {
        const TRoadPI* v = iPI(vi);
        double al, de, be, la;
        GetKorAngles(vi, al, de, be, la);
        double lam = AngleNearerToSum(al, de, be) ? la : la + 180;
        if (std::fabs(be) < 1e-4 || std::fabs(be - 180) < 1e-4)
            lam = de + 90;
        xAxis = v->X;
        yAxis = v->Y;
        return lam - 90;
    }
    // On the straight before the vertex.
    double xth, px, py;
    EndofPrevKor(Koryfi, xth, px, py);
    const TRoadPI* v = iPI(Koryfi);
    PointOnLineAtDistXY(1, CurKilo - xth, px, py, v->X, v->Y, xAxis, yAxis);
    if (Koryfi > 0 && Koryfi < n - 1 && std::fabs(v->CurveEnd() - v->CurveStart()) < 0.001 &&
        std::fabs(CurKilo - v->KKiloPos) < 0.001) {
        double al, de, be, la;
        GetKorAngles(Koryfi, al, de, be, la);
        return AngleNearerToSum(al, de, be) ? la - 90 : la + 90;
    }
    const TRoadPI* prev = iPI(Koryfi - 1);
    if (!prev)
        return 0;
    return AngleOfVector(v->X - prev->X, v->Y - prev->Y);
}

TAxisSampler::TAxisSampler(const TRoad& road) : FRoad(road), FCount(road.PICount())
{
    if (FCount >= 2) {
        FFirst = road.iPI(0)->KKiloPos;
        FLast = road.iPI(-1)->KKiloPos;
    }
}

bool TAxisSampler::At(double station, double& x, double& y)
{
    x = y = 0;
    if (FCount >= 2)
        station = OntoAxisEnds(station, FFirst, FLast);
    if (FCount < 2 || !(station >= FFirst && station <= FLast)) {
        FHint = 0;
        return false;
    }
    // The vertex, as WhichTop finds it from the hint.
    int i = std::min(std::max(FHint, 0), FCount - 1);
    for (;;) {
        if (i >= FCount - 1)
            break;
        if (FEndVertex != i) {
            FEndVertex = i;
            FEnd = FRoad.KorEndXth(i);
        }
        if (!(station >= FEnd))
            break;
        ++i;
    }
    FHint = i;
    if (FVertex != i) {
        FVertex = i;
        FPI = FRoad.iPI(i);
        FGroup = HasGroup(*FPI);
        FElement = 0;
        FSampled = -1;
        FStraight = false;
    } else if (station < FStation) {
        FElement = 0;
    }
    FStation = station;
    const TRoadPI& pi = *FPI;
    // The elements before the one found end at or before this station, and
    // so before every later one.
    if (const int k = ElementAt(pi, FGroup, station, FElement); k >= 0) {
        FElement = k;
        if (FSampled != k) {
            FSampler = TElementSampler(*pi.Elements[static_cast<size_t>(k)]);
            FSampled = k;
        }
        FSampler.At(station, x, y);
        return true;
    }
    if (const int vi = FRoad.CornerAtStation(i, station); vi >= 0) {
        x = FRoad.iPI(vi)->X;
        y = FRoad.iPI(vi)->Y;
        return true;
    }
    if (!FStraight) {
        FRoad.EndofPrevKor(i, FXth, FPx, FPy);
        FStraight = true;
    }
    PointOnLineAtDistXY(1, station - FXth, FPx, FPy, pi.X, pi.Y, x, y);
    return true;
}

double TRoad::ExtItemsofAxis(double CurKilo, TRealPoint& AxPoint) const
{
    int k = 0, e = -1;
    return ExtItemsofAxis(CurKilo, AxPoint.xi, AxPoint.yi, k, e, AxisHintAt(CurKilo));
}

double TRoad::ExtItemsofAxis(double CurKilo, double& xAxis, double& yAxis, int& Koryfi, int& Element,
                             int KoryfiHint) const
{
    const int n = PICount();
    Element = -1;
    if (n == 0) {
        xAxis = yAxis = 0;
        Koryfi = 0;
        return Undefined;
    }
    if (n == 1) {
        xAxis = iPI(0)->X;
        yAxis = iPI(0)->Y;
        Koryfi = 0;
        return 0;
    }
    const TRoadPI* first = iPI(0);
    const TRoadPI* last = iPI(-1);
    if (CurKilo >= first->KKiloPos && CurKilo <= last->KKiloPos)
        return ItemsofAxis(CurKilo, xAxis, yAxis, Koryfi, Element, KoryfiHint);
    if (CurKilo < first->KKiloPos) {
        const TRoadPI* second = iPI(1);
        Koryfi = 0;
        PointOnLineAtDistXY(2, first->KKiloPos - CurKilo, second->X, second->Y, first->X, first->Y, xAxis,
                            yAxis);
        return AngleOfVector(second->X - first->X, second->Y - first->Y);
    }
    const TRoadPI* before = iPI(-2);
    Koryfi = n - 1;
    PointOnLineAtDistXY(2, CurKilo - last->KKiloPos, before->X, before->Y, last->X, last->Y, xAxis, yAxis);
    return AngleOfVector(last->X - before->X, last->Y - before->Y);
}

double TRoad::KmPosOfPoint(TRealPoint P) const
{
    double d;
    return KmPosOfPoint(P.xi, P.yi, d, 0);
}

double TRoad::KmPosOfPoint(TRealPoint P, double& AxisDist) const { return KmPosOfPoint(P.xi, P.yi, AxisDist, 0); }

double TRoad::SampledGroupDistance(int i, double px, double py) const
{
    const TRoadPI& pi = *iPI(i);
    double s = Distance2D(px, py, pi.X, pi.Y);
    if (!(GroupLength(pi) > 0))
        return s;
    for (const auto& ep : pi.Elements) {
        const TKorElement& e = *ep;
        double m = std::min(Distance2D(px, py, e.X1, e.Y1), Distance2D(px, py, e.X2, e.Y2));
        auto at = [&](double station) {
            double x, y;
            e.AngleXYOfKiloPos(station, x, y);
            m = std::min(m, Distance2D(px, py, x, y));
        };
        const int t = e.ElementType;
        if ((t == 21 || t == 22 || t == 41 || t == 42) && e.Length > 0) {
            const auto& tr = dynamic_cast<const TTransitionFields&>(e);
            m = std::min(m, Distance2D(px, py, tr.XE, tr.YE));
            if (e.Length > SearchRadius) {
                m = std::min(m, Distance2D(px, py, (tr.XE + e.X1) / 2, (tr.YE + e.Y1) / 2));
                m = std::min(m, Distance2D(px, py, (tr.XE + e.X2) / 2, (tr.YE + e.Y2) / 2));
            }
            if (e.Length > 2 * tr.R) {
                at(e.Kilopos + e.Length / 4);
                at(e.Kilopos + 3 * e.Length / 4);
            }
        } else if (t == 10 || t == 11 || t == 12) {
            const double r = e.RadiusAtKiloPos(e.Kilopos);
            if (m < 4 * SearchRadius && e.Length > SearchRadius) {
                at(e.Kilopos + e.Length / 2);
                if (e.Length > 2 * SearchRadius) {
                    at(e.Kilopos + e.Length / 4);
                    at(e.Kilopos + 3 * e.Length / 4);
                }
            }
            if (e.Length > r)
                at(e.Kilopos + e.Length / 2);
            if (e.Length > 2 * r) {
                at(e.Kilopos + e.Length / 4);
                at(e.Kilopos + 3 * e.Length / 4);
            }
        }
        s = std::min(s, m);
    }
    return s;
}

double TRoad::KmPosOfPoint(double XPoint, double YPoint, double& AxisDist, int Flag) const
{
    return PointStation(XPoint, YPoint, AxisDist, Flag, true);
}

double TRoad::KmPosOfPointByScan(double XPoint, double YPoint, double& AxisDist, int Flag) const
{
    return PointStation(XPoint, YPoint, AxisDist, Flag, false);
}

void TRoad::ForgetStationIndex()
{
    FStationIndex.reset();
    FScansSinceChange = 0;
    FAxisDrawValid = false;
    // The axis points and lines kept by a hold belong to the axis that was.
    FAxisCache.reset();
    if (FBuiltLines)
        FBuiltLines->Clear();
}

const TStationIndex* TRoad::StationIndex() const
{
    // A vertex list changed without a word still gets cells of its own.
    if (FStationIndex && FStationIndex->VertexCount() == PICount())
        return FStationIndex.get();
    FStationIndex.reset();
    if (++FScansSinceChange <= ScansBeforeCells)
        return nullptr;
    FStationIndex = std::make_unique<TStationIndex>(*this, SearchRadius + StationIndexMargin);
    return FStationIndex.get();
}

double TRoad::PointStation(double XPoint, double YPoint, double& AxisDist, int Flag, bool indexed) const
{
    double S = Undefined;
    AxisDist = NoOffset;
    const int n = PICount();
    if (n < 2 || !Calculated)
        return S;
    const double R = SearchRadius;
    auto adjust = [Flag, R](double& tol) {
        if (Flag < 0)
            tol /= 2;
        else if (Flag > 0)
            tol = std::min(tol * 2, R - 0.01);
    };
    const TStationSearchEnds ends(*this);
    const TRoadPI& v0 = *iPI(0);
    const TRoadPI& v1 = *iPI(1);
    const TRoadPI& vl = *iPI(-1);
    const double Lf = ends.Lf, Ll = ends.Ll;
    const double dFirst = Distance2D(XPoint, YPoint, v0.X, v0.Y);
    const double dLast = Distance2D(XPoint, YPoint, vl.X, vl.Y);
    double T = R, B = R, B2 = R;
    int t = 0, c1 = 0, c2 = 0;
    double Fx = 0, Fy = 0, dBest = NoOffset;

    // The straight before vertex i and its curve group; true when the
    // search ends there (a road of two vertices).
    auto ask = [&](int i) {
        const TRoadPI& vi = *iPI(i);
        if (vi.KorType == KorAuxiliary)
            return false;
        double ax, ay, ex, ey;
        SearchStraight(*this, ends, i, ax, ay, ex, ey);
        double fx, fy;
        const double d = PerpFootOnSegmentXY(ax, ay, ex, ey, XPoint, YPoint, fx, fy);
        const bool between = std::fabs(ax - ex) >= std::fabs(ay - ey) ? (ax - fx) * (ex - fx) <= 0
                                                                       : (ay - fy) * (ey - fy) <= 0;
        if (d != Undefined && std::fabs(d) < T && between) {
            T = std::fabs(d);
            adjust(T);
            t = i;
            Fx = fx;
            Fy = fy;
            dBest = d;
        }
        if (n == 2 && t == 1) {
            AxisDist = dBest;
            S = Distance2D(ax, ay, Fx, Fy) - Lf;
            return true;
        }
        if (n > 2 && i < n - 1) {
            // The sampled points lie in the group's box: a box farther than
            // both candidates cannot change them.
            const TRealRect& box = vi.GroupBox;
            const double bx = std::max({box.Left - XPoint, 0.0, XPoint - box.Right});
            const double by = std::max({box.Top - YPoint, 0.0, YPoint - box.Bottom});
            if (bx * bx + by * by > std::max(B, B2) * std::max(B, B2))
                return false;
            const double s = SampledGroupDistance(i, XPoint, YPoint);
            if (s < B) {
                if (B < B2 && B != R) {
                    B2 = B;
                    c2 = c1;
                }
                B = s;
                adjust(B);
                c1 = i;
            } else if (s < B2) {
                B2 = s;
                c2 = i;
            }
        }
        return false;
    };
    // The vertices that the point's cell lists are those whose straight or
    // group can come within the search radius; the others change nothing.
    const int32_t *first = nullptr, *last = nullptr;
    const TStationIndex* cells = indexed && n > 2 ? StationIndex() : nullptr;
    if (cells && cells->Candidates(XPoint, YPoint, first, last)) {
        for (const int32_t* k = first; k != last; ++k)
            ask(*k);
    } else {
        for (int i = 1; i <= n - 1; ++i)
            if (ask(i))
                return S;
    }
    if (n == 2)
        return S;
    // The station from the straight.
    if (t == 1) {
        const TKorElement* first = v1.Element(0);
        S = first ? first->Kilopos - Distance2D(first->X1, first->Y1, Fx, Fy)
                  : v1.KKiloPos - Distance2D(v1.X, v1.Y, Fx, Fy);
        AxisDist = dBest;
        if (T <= B / 2 && !(GroupLength(*iPI(c1)) > 0))
            return S;
        if (S < 0)
            T = dFirst;
    } else if (t >= 2) {
        double xe, pex, pey;
        EndofPrevKor(t, xe, pex, pey);
        S = xe + Distance2D(pex, pey, Fx, Fy);
        AxisDist = dBest;
        if (t - 1 < n - 2 && T <= B / 2)
            return S;
        if (t - 1 == n - 2 && S > vl.KKiloPos)
            T = dLast;
    }
    int lo = 0, hi = -1;
    if (c1 > 0 && c1 < n - 1) {
        const double endXth = EndXth();
        double Lf2 = Lf, Ll2 = Ll;
        if (const double r1 = GetMinRadiusOnKoryfh(1); r1 > 0)
            Lf2 = std::min(Lf, r1);
        if (const double r2 = GetMinRadiusOnKoryfh(n - 2); r2 > 0)
            Ll2 = std::min(Ll, r2);
        double W;
        if (S != Undefined && S >= 0 && S <= endXth)
            W = T;
        else if (S != Undefined && -Lf2 < S && S < 0)
            W = std::max(2 * T, -S);
        else if (S != Undefined && endXth < S && S < endXth + Ll2)
            W = std::max(2 * T, S - endXth);
        else
            W = (t > 0 || GroupLength(*iPI(c1)) > 0) ? R : B;
        lo = std::max(c1 - 1, 1);
        hi = std::min(c1 + 1, n - 2);
        const TRoadPI& vc = *iPI(c1);
        if (!(GroupLength(vc) > 0)) {
            const double dv = Distance2D(XPoint, YPoint, vc.X, vc.Y);
            if (W < R && dv <= W && dv < dFirst && dv < dLast) {
                S = vc.KKiloPos;
                double al, de, be, la;
                GetKorAngles(c1, al, de, be, la);
                const double theta = AngleDifference(la, AngleOfVector(XPoint - vc.X, YPoint - vc.Y));
                const bool left = AngleNearerToSum(al, de, be);
                AxisDist = (left && theta < 90) || (!left && theta > 90) ? -dv : dv;
            }
        } else {
            bool done = false;
            for (int k = lo; k <= hi && !done; ++k)
                for (const auto& e : iPI(k)->Elements) {
                    double s2 = Undefined, d2 = 0;
                    if (e->KmPosOfPoint(XPoint, YPoint, s2, d2) && std::fabs(d2) < W) {
                        W = std::fabs(d2);
                        S = s2;
                        AxisDist = d2;
                        if (e->ElementType == ElementArc)
                            adjust(W);
                        if (Flag < 0) {
                            done = true;
                            break;
                        }
                    }
                }
        }
        if (c2 > 0 && c2 < n - 1 && (c2 < lo || c2 > hi) && GroupLength(*iPI(c2)) > 0) {
            int lo2 = std::max(c2 - 1, 1), hi2 = std::min(c2 + 1, n - 2);
            if (c1 < c2)
                lo2 = std::max(lo2, hi + 1);
            else
                hi2 = std::min(hi2, lo - 1);
            for (int k = lo2; k <= hi2; ++k)
                for (const auto& e : iPI(k)->Elements) {
                    double s2 = Undefined, d2 = 0;
                    if (e->KmPosOfPoint(XPoint, YPoint, s2, d2) && std::fabs(d2) < W) {
                        W = std::fabs(d2);
                        S = s2;
                        AxisDist = d2;
                    }
                }
        }
    }
    return S;
}

}  // namespace vialtro

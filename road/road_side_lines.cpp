// The road's side lines rebuilt from the values the cross sections wrote
// into its stations: the user pavement and deck edges and the ditch edge and
// bottoms. A line gets a point at every station and, where a ditch appears,
// disappears or changes its lining or the slope changes class, a pair of
// points 2 mm apart in the middle of the interval, so that it jumps there.
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

// Turns a station's distance into a line's signed width: 3.5 becomes -3.5 for a negative id. An id
// of 0 counts as the right side.
double Side(int parId) { return parId < 0 ? -1.0 : 1.0; }

// No range check: k has to lie from 0 to the station count less one, because a negative k would
// turn into a huge index in the cast.
const TDiaPlace& Station(const TRoad& road, int k) { return *road.DiaPlaceList[static_cast<size_t>(k)]; }

// The own width of the road's line id at x; 0 when the line is missing or
// gives none there.
double LineWidth(const TRoad& road, int id, double x)
{
    const TParLine* line = road.ParLineByID(id);
    if (!line)
        return 0;
    const double w = line->GetWidthAtXth(x);
    // Undefined is a marker and not a length, so it must not get into the sums and differences the
    // callers form from these widths.
    return w == Undefined ? 0 : w;
}

// A point of a rebuilt line: along the axis, straight codes.
TParPoint* AddSidePoint(TParLine& line, double xth, double w, bool penUp = false)
{
    TParPoint* p = line.NewPoint();
    p->FollowAxis = true;
    p->_SetID1(2);
    p->_SetID2(2);
    p->_SetXth(xth);
    p->_SetW(w);
    p->_SetPenUp(penUp ? 1 : 0);
    return p;
}

// A point written at a station passed over takes the hiding of the point
// before it along the line (the stretch it continues), or first when it is
// the line's first point. The point just before it in chainage counts, not
// the one written last: a jump written at the interval's middle lies after it.
void CopyPenFromBefore(TParLine& line, TParPoint& p, bool first)
{
    const int k = line.IndexOfPoint(&p);
    p.SetPenUp(k > 0 ? line.iPoint(k - 1)->PenIsUp() : first);
}

// The line of the id, emptied, or a new one.
TParLine& FreshLine(TRoad& road, int parId)
{
    TParLine* line = road.ParLineByID(parId);
    if (!line)
        line = road.NewParLine(parId);
    // Emptying the existing object instead of replacing it keeps the pointers valid that other
    // lines hold to it as their Parent.
    line->Clear();
    return *line;
}

// Places the point at its width from the axis, whatever its parent.
void PlaceFromAxis(const TRoad& road, TParPoint& p)
{
    // x and y start from the point's present position and are copied back only if k is not
    // negative; otherwise the point stays where it was.
    double x = p._X, y = p._Y;
    int k = 0, m = -1;
    road.PointPerpToAxis(p._Xth, p._W, x, y, k, m, 0);
    if (k >= 0) {
        p._X = x;
        p._Y = y;
    }
}

}  // namespace

bool TRoad::SameZeroState(double a, double b)
{
    // True when both values count as zero or neither does, with 0.01 as the bound and the sign
    // ignored. So 0 and 0.005 agree, 0.3 and 2.0 agree, but 0.005 and 0.3 do not.
    return (std::abs(a) < 0.01) == (std::abs(b) < 0.01);
}

bool TRoad::SamePranes(int PranType1, int PranType2, int SignParId)
{
    if (SignParId == 0)
        return false;
    // 0 no class, 1 fill, 2 cut.
    const auto cls = [SignParId](int t) {
        // One type number describes both sides at once. On the left 1 and 2 are fill, on the right
        // 1 and 3 are, so type 2 is fill on the left and cut on the right, and going from type 1
        // to type 2 changes the class on the right only.
        if (t < 1 || t > 4)
            return 0;
        if (SignParId < 0)
            return t <= 2 ? 1 : 2;
        return (t == 1 || t == 3) ? 1 : 2;
    };
    const int a = cls(PranType1), b = cls(PranType2);
    // Stations without a class never match, not even each other, so callers treat an interval
    // between two of them as a change of class.
    return a != 0 && a == b;
}

bool TRoad::ChangePranesNeeded(int iDia, int SideSign) const
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (iDia <= 0 || iDia >= n)
        return false;
    // A sign of 0 is taken as the right side here, since SamePranes would answer false for it
    // whatever the types are.
    const int sign = SideSign < 0 ? -1 : 1;
    const TDiaPlace& a = Station(*this, iDia - 1);
    const TDiaPlace& b = Station(*this, iDia);
    if (SamePranes(a.PranType, b.PranType, sign))
        return false;
    const auto wide = [sign](const TDiaPlace& d) {
        return sign < 0 ? std::abs(d.TexEndLeft - d.TexBeginLeft) > 0.02
                        : std::abs(d.TexEndRight - d.TexBeginRight) > 0.02;
    };
    // A change of class counts only if the slope is wider than 2 cm at one end of the interval at
    // least; with no real slope at either station there is nothing to change.
    return wide(b) || wide(a);
}

bool TRoad::UserDeckJoinChanges(int i, int parId) const
{
    if (i <= 0 || i >= static_cast<int>(DiaPlaceList.size()))
        return false;
    // The deck is joined to the pavement when their user edges are less than 1 cm apart. Edges of
    // 3.50 and 3.50 followed by 4.25 and 3.50 report a change; 4.25 followed by 4.60 against the
    // same 3.50 does not.
    const auto joined = [parId](const TDiaPlace& d) {
        return parId < 0 ? std::abs(d.KatUserLeft - d.OdoUserLeft) < 0.01
                         : std::abs(d.KatUserRight - d.OdoUserRight) < 0.01;
    };
    return joined(Station(*this, i)) != joined(Station(*this, i - 1));
}

bool TRoad::IntersectionZoneLimit(int parId, bool& OnStart, double& Xlimit) const
{
    OnStart = false;
    // Without the service the result is false and Xlimit keeps the caller's value. Callers preset
    // it to Undefined, which they read as a zone without a limit.
    const auto& f = RoadServices().IntersectionZoneLimit;
    return f && f(*this, parId, OnStart, Xlimit);
}

void TRoad::CalcUserOdostromaFromSec(int parId)
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0)
        return;
    const bool pavement = std::abs(parId) == 52;
    const int s = parId < 0 ? -1 : 1;
    const int baseId = s * (pavement ? 51 : 101);
    TParLine& line = FreshLine(*this, parId);
    // The line starts as a copy of the computed one, and the loop below alters it only around
    // stations where the user's value differs. The id is set again after copying so that the line
    // is still found under parId.
    if (const TParLine* base = ParLineByID(baseId)) {
        base->CloneObject(line);
        line.ID = parId;
    }
    const auto computed = [&](int k) {
        const TDiaPlace& d = Station(*this, k);
        return pavement ? (s < 0 ? d.OdoPlatosLeft : d.OdoPlatosRight) : (s < 0 ? d.KatPlatosLeft : d.KatPlatosRight);
    };
    const auto user = [&](int k) {
        const TDiaPlace& d = Station(*this, k);
        return pavement ? (s < 0 ? d.OdoUserLeft : d.OdoUserRight) : (s < 0 ? d.KatUserLeft : d.KatUserRight);
    };
    const auto newPoint = [&](double xth, double w) {
        TParPoint* p = line.NewPoint();
        p->FollowAxis = true;
        p->_SetXth(xth);
        p->_SetW(w);
        line.FillId1Id2LdR(p, baseId);
        return p;
    };
    // Deletes the points after the chainage up to the one before p (never
    // the line's first point); a point within 0.5 mm of the chainage is the
    // interval's start and stays.
    const auto deleteBack = [&](const TParPoint* p, double from) {
        // Walking backwards keeps the indexes still to be visited valid after a deletion. With
        // stations at 100 and 120 and points at 100, 107, 113 and 120, the points at 113 and 107
        // go, so that the line runs straight between the stations.
        for (int j = line.IndexOfPoint(p) - 1; j >= 1; --j) {
            if (line.iPoint(j)->_Xth <= from + 0.0005)
                break;
            line.DeletePoint(j);
        }
    };
    bool run = false;
    for (int i = 0; i < n; ++i) {
        const double xi = Station(*this, i).KiloPos;
        // A run is a series of stations whose user value is more than 0.5 mm off the computed one.
        // With computed 3.5 throughout and user values 3.5, 4.0, 4.0, 3.5, the run opens at the
        // second station and closes at the fourth; the first and last keep their width and only
        // the inner two are moved.
        if (std::abs(computed(i) - user(i)) > 0.0005) {
            // The station before the run still has the computed width, so an existing point there
            // is not moved. Only its code towards the run, ID2, becomes straight; ID1 keeps
            // describing the stretch before it. The closing station does the reverse with ID1.
            if (i > 0 && !run) {
                const double xp = Station(*this, i - 1).KiloPos;
                const int k = line.ParPointAtXth(xp);
                if (k >= 0) {
                    line.iPoint(k)->_SetID2(2);
                } else {
                    TParPoint* p = newPoint(xp, s * user(i - 1));
                    p->_SetID2(2);
                    PlaceFromAxis(*this, *p);
                }
            }
            run = true;
            TParPoint* p = nullptr;
            if (const int k = line.ParPointAtXth(xi); k >= 0) {
                p = line.iPoint(k);
                p->_SetW(s * user(i));
            } else {
                p = newPoint(xi, s * user(i));
            }
            p->_SetID1(2);
            p->_SetID2(2);
            // Has to follow the setting of the width, which it reads: a point copied from the
            // computed line still has the coordinates of its old width.
            PlaceFromAxis(*this, *p);
            if (i > 0)
                deleteBack(p, Station(*this, i - 1).KiloPos);
        } else if (run) {
            // A run can be open only from the second station on, so station i - 1 used below
            // exists.
            run = false;
            TParPoint* p = nullptr;
            if (const int k = line.ParPointAtXth(xi); k >= 0) {
                p = line.iPoint(k);
            } else {
                p = newPoint(xi, s * user(i));
                PlaceFromAxis(*this, *p);
            }
            p->_SetID1(2);
            deleteBack(p, Station(*this, i - 1).KiloPos);
        }
    }
    line.ResetDrawing();
}

TParLine* TRoad::CalcUserKatastromaFromSec(int parId)
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0)
        return nullptr;
    const double s = Side(parId);
    const int si = parId < 0 ? -1 : 1;
    TParLine& line = FreshLine(*this, parId);
    // The widths written below are measured from this parent, the computed deck edge, and not from
    // the axis: a user edge at 4.5 over a computed 4.0 is stored as 0.5 on the right and -0.5 on
    // the left.
    line.Parent = ParLineByID(si * 101);
    bool onStart = false;
    double xlimit = Undefined;
    const bool zone = IntersectionZoneLimit(parId, onStart, xlimit);
    // An undefined limit puts the whole line in the zone. Otherwise the zone lies before the limit
    // when it is at the start of the road and after it when not; the limit itself is outside.
    const auto inZone = [&](double x) {
        return zone && (xlimit == Undefined || (onStart && x < xlimit) || (!onStart && x > xlimit));
    };
    const auto f = [si](const TDiaPlace& d, double TDiaPlace::*l, double TDiaPlace::*r) {
        return si < 0 ? d.*l : d.*r;
    };
    // Compares signed widths by distance from the axis on this side, strictly: on the left -4 is
    // outward of -3.
    const auto outward = [s](double x, double y) { return s * x > s * y; };
    for (int i = 0; i < n; ++i) {
        const TDiaPlace& b = Station(*this, i);
        const double Tb = s * f(b, &TDiaPlace::TafLeft, &TDiaPlace::TafRight);
        const bool Lb = si < 0 ? b.UseEpendTafrosL : b.UseEpendTafrosR;
        if (i > 0) {
            const TDiaPlace& a = Station(*this, i - 1);
            const double Ta = s * f(a, &TDiaPlace::TafLeft, &TDiaPlace::TafRight);
            const bool La = si < 0 ? a.UseEpendTafrosL : a.UseEpendTafrosR;
            if (UserDeckJoinChanges(i, parId) || !SameZeroState(Ta, Tb) || La != Lb) {
                const double mid = (a.KiloPos + b.KiloPos) / 2;
                const double katA = f(a, &TDiaPlace::KatPlatosLeft, &TDiaPlace::KatPlatosRight);
                const double katB = f(b, &TDiaPlace::KatPlatosLeft, &TDiaPlace::KatPlatosRight);
                double before = s * (f(a, &TDiaPlace::KatUserLeft, &TDiaPlace::KatUserRight) - katA);
                double after = s * (f(b, &TDiaPlace::KatUserLeft, &TDiaPlace::KatUserRight) - katB);
                // Where the class changes inside an intersection zone both sides take the mean, so
                // 0.5 and 0.9 give one point at 0.7 and no jump. Outside the zone each side keeps
                // its own width.
                if (!SamePranes(a.PranType, b.PranType, si)) {
                    if (inZone(mid))
                        before = after = (before + after) / 2;
                } else {
                    // w is the distance between deck and user pavement at the middle as the lines
                    // give it, and corr is how far that differs from a station's own figure.
                    // Taking corr off the ditch edge keeps the ditch at its distance from the
                    // pavement edge.
                    const double w = LineWidth(*this, si * 101, mid) - LineWidth(*this, si * 52, mid);
                    const auto corr = [&](const TDiaPlace& d) {
                        return w - s * (f(d, &TDiaPlace::KatPlatosLeft, &TDiaPlace::KatPlatosRight) -
                                        f(d, &TDiaPlace::OdoUserLeft, &TDiaPlace::OdoUserRight));
                    };
                    const double ma = Ta - corr(a), mb = Tb - corr(b);
                    // The ditch edge farther from the axis counts; signed widths make that the
                    // smaller one on the left. It is then measured from each station's deck edge
                    // to be comparable with before and after.
                    const double m = si < 0 ? std::min(ma, mb) : std::max(ma, mb);
                    const double qa = m - s * katA, qb = m - s * katB;
                    // The wider deck is cut back to the ditch edge if that lies strictly between
                    // the two widths. On the right, before 0.5, after 1.5 and an edge at 1.1 turn
                    // after into 1.1. The two tests ask for opposite directions of widening, so
                    // one of them at most applies.
                    if (outward(after, qb) && outward(qb, before))
                        after = qb;
                    if (outward(before, qa) && outward(qa, after))
                        before = qa;
                }
                // Widths equal to within 1 mm need no jump. Otherwise stations at 100 and 120 get
                // points at 109.999 and 110.001.
                if (std::abs(before - after) <= 0.001) {
                    AddSidePoint(line, mid, before);
                } else {
                    AddSidePoint(line, mid - 0.001, before);
                    AddSidePoint(line, mid + 0.001, after);
                }
            }
        }
        AddSidePoint(line, b.KiloPos,
                     s * (f(b, &TDiaPlace::KatUserLeft, &TDiaPlace::KatUserRight) -
                          f(b, &TDiaPlace::KatPlatosLeft, &TDiaPlace::KatPlatosRight)));
    }
    line.ResetDrawing();
    return &line;
}

TParLine* TRoad::CalcTafroFromSec(int parId)
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0)
        return nullptr;
    const int a = std::abs(parId);
    if (a != 141 && a != 142 && a != 143)
        return nullptr;
    const double s = Side(parId);
    const int si = parId < 0 ? -1 : 1;
    if (a != 141) {
        const TParLine* twin = ParLineByID(si * (a == 142 ? 143 : 142));
        if (twin && twin->Count() > 0) {
            bool differ = false;
            for (const auto& d : DiaPlaceList)
                differ = differ || (si < 0 ? d->TafBiLeft != d->TafBoLeft : d->TafBiRight != d->TafBoRight);
            if (!differ)
                return nullptr;
        }
    }
    TParLine& line = FreshLine(*this, parId);
    line.Parent = ParLineByID(si * 52);
    const auto value = [&](const TDiaPlace& d) {
        if (a == 141)
            return si < 0 ? d.TafLeft : d.TafRight;
        if (a == 142)
            return si < 0 ? d.TafBiLeft : d.TafBiRight;
        return si < 0 ? d.TafBoLeft : d.TafBoRight;
    };
    const auto odoUser = [&](const TDiaPlace& d) { return si < 0 ? d.OdoUserLeft : d.OdoUserRight; };
    double prevE = 0, prevC = 0;
    bool prevL = false;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        const TDiaPlace& d = Station(*this, i);
        const double v = value(d);
        // A value under 1 mm means no ditch: the line falls back to the user pavement edge, its
        // parent, and is hidden there. Otherwise 6.2 with the pavement at 3.5 gives 2.7 on the
        // right and -2.7 on the left.
        const double e = v < 0.001 ? 0 : s * (v - odoUser(d));
        const double c = s * ((si < 0 ? d.KatUserLeft : d.KatUserRight) - odoUser(d));
        const bool L = si < 0 ? d.UseEpendTafrosL : d.UseEpendTafrosR;
        const bool hidden = std::abs(e) < 1e-5;
        if (i > 0 && (!SameZeroState(prevE, e) || prevL != L)) {
            const double mid = (Station(*this, i - 1).KiloPos + d.KiloPos) / 2;
            const bool lining = SameZeroState(prevE, e) && prevL != L;
            // Each side keeps its distance from its own deck edge, carried over to the mean deck
            // width at the middle. With prevE 2.7, prevC 1.5 and c 1.1 the mean is 1.3 and before
            // becomes 2.5.
            const double Lm = (c + prevC) / 2;
            double before = prevE - prevC + Lm, after = e - c + Lm;
            double M = (prevE + e) / 2, N = M;
            const double X = LineWidth(*this, si * 102, mid) + LineWidth(*this, si * 101, mid) -
                             LineWidth(*this, si * 52, mid);
            if (lining) {
                // When only the lining changes, the side whose ditch edge lies farther out, and
                // beyond its deck edge, is closed at X and the other at 0. If neither is so, both
                // keep the mean in M and N.
                if (std::abs(after) > std::abs(before) && std::abs(after) > std::abs(c)) {
                    N = X;
                    M = 0;
                }
                if (std::abs(before) > std::abs(after) && std::abs(before) > std::abs(prevC)) {
                    M = X;
                    N = 0;
                }
            } else {
                // Where a ditch appears or disappears, the side with the nearer edge is moved to
                // X. The stroke across the middle then closes the ditch between X and its edge
                // instead of running from the pavement.
                if (s * after > s * before && s * after > s * c)
                    before = X;
                if (s * before > s * after && s * before > s * prevC)
                    after = X;
            }
            AddSidePoint(line, mid - 0.001, before, a != 141);
            if (a == 141 && lining) {
                AddSidePoint(line, mid - 0.0005, M, true);
                AddSidePoint(line, mid + 0.0005, N, false);
            }
            AddSidePoint(line, mid + 0.001, after, hidden);
        }
        // Values within 1 mm of the last one written are skipped. As prevE moves only with a
        // written point, small drifts add up: 2.0000, 2.0006, 2.0012 gives a point at the third
        // station.
        if (i == 0 || i == n - 1 || std::abs(prevE - e) > 0.001) {
            // After skipped stations the old value is first repeated at the station just before,
            // or the line would slant from the last written point. Values 2.0, 2.0, 2.0, 2.5 get
            // points at the first, third and fourth station when more stations follow.
            if (i != last + 1 && i != n - 1)
                CopyPenFromBefore(line, *AddSidePoint(line, Station(*this, i - 1).KiloPos, prevE), hidden);
            AddSidePoint(line, d.KiloPos, e, hidden);
            prevE = e;
            last = i;
        }
        // Unlike prevE, these advance at every station, since they describe the near end of the
        // next interval.
        prevL = L;
        prevC = c;
    }
    line.ResetDrawing();
    return &line;
}

}  // namespace vialtro

namespace vialtro {

namespace {

// The station values of one side that the slope-start and land-take lines
// are built from, measured from the deck edge (F, U, C, B) or the axis (T,
// G) and signed by the side.
struct TSlopeSide {
    double e = 0;  // slope start from the deck edge, unsigned
    double F = 0, U = 0, C = 0, T = 0, B = 0, G = 0;
    double kat = 0, odoUser = 0;
    bool A = false;
    int color = 1;
};

TSlopeSide SlopeSide(const TDiaPlace& d, int si)
{
    const bool left = si < 0;
    const double s = si;
    TSlopeSide v;
    v.kat = left ? d.KatPlatosLeft : d.KatPlatosRight;
    v.odoUser = left ? d.OdoUserLeft : d.OdoUserRight;
    v.e = (left ? d.TexBeginLeft : d.TexBeginRight) - v.kat;
    v.F = s * v.e;
    v.U = s * ((left ? d.KatUserLeft : d.KatUserRight) - v.kat);
    const double taf = left ? d.TafLeft : d.TafRight;
    const double tafBi = left ? d.TafBiLeft : d.TafBiRight;
    // Without a ditch taf is 0, yet C is then minus the deck distance and not 0. Tests for a ditch
    // therefore have to use T, and G for the bottom, never C or B.
    v.C = s * (taf - v.kat);
    v.T = s * taf;
    v.B = s * (tafBi - v.kat);
    v.G = s * tafBi;
    v.A = left ? d.UseEpendTafrosL : d.UseEpendTafrosR;
    v.color = d.PranColor(left);
    return v;
}

// How far the deck line's distance from the user pavement line at mid
// differs from the one the station states.
double Corr(const TRoad& road, int si, double mid, const TSlopeSide& v)
{
    // Subtracting the result moves a station value onto the deck line at the middle. On the right,
    // lines at 7.0 and 5.5 against station values 7.2 and 5.5 give -0.2, so an edge 1.0 beyond the
    // station's deck becomes 1.2; both lie at 8.2 from the axis.
    return (LineWidth(road, si * 101, mid) - LineWidth(road, si * 52, mid)) - si * (v.kat - v.odoUser);
}

TParPoint* AddColoredPoint(TParLine& line, double xth, double w, bool penUp, int color)
{
    TParPoint* p = AddSidePoint(line, xth, w, penUp);
    // The colour is kept in eight bits, so it has to lie within 0 to 255.
    p->Color = static_cast<uint8_t>(color);
    return p;
}

}  // namespace

TParLine* TRoad::CalcKatalipsiFromSec(int parId)
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0)
        return nullptr;
    const int si = parId < 0 ? -1 : 1;
    const double s = si;
    TParLine& line = FreshLine(*this, parId);
    line.Parent = ParLineByID(si * 101);
    for (int i = 0; i < n; ++i) {
        const TDiaPlace& b = Station(*this, i);
        const TSlopeSide cur = SlopeSide(b, si);
        if (i > 0) {
            const TDiaPlace& a = Station(*this, i - 1);
            if (!SamePranes(a.PranType, b.PranType, parId)) {
                const TSlopeSide prev = SlopeSide(a, si);
                const double mid = (a.KiloPos + b.KiloPos) / 2;
                const double Dprev = prev.C - Corr(*this, si, mid, prev);
                const double Dcur = cur.C - Corr(*this, si, mid, cur);
                const double DBprev = prev.B - Corr(*this, si, mid, prev);
                const double DBcur = cur.B - Corr(*this, si, mid, cur);
                const bool sameZero = SameZeroState(prev.T, cur.T);
                double before = 0, after = 0;
                // With the lining used at both stations and the ditch present at both or at
                // neither, the two sides meet at the mean slope start. If lining and ditch both
                // change, they meet at the farther slope start.
                if (prev.A && cur.A && sameZero) {
                    before = after = (prev.F + cur.F) / 2;
                } else if (prev.A != cur.A && !sameZero) {
                    before = after = s * std::max(prev.e, cur.e);
                } else if (cur.e <= prev.e) {
                    // The previous slope starts farther out, so its ditch decides: the sides meet
                    // at its slope start if it has no ditch, else at its ditch edge. If it has a
                    // bottom, after moves to that bottom, or to the current slope start when the
                    // bottom is no farther out than that. The next branch is the mirror image.
                    before = prev.T == 0 ? s * prev.e : Dprev;
                    after = before;
                    if (prev.G != 0)
                        after = std::abs(prev.B) <= cur.e ? s * cur.e : DBprev;
                } else {
                    after = cur.T == 0 ? s * cur.e : Dcur;
                    before = after;
                    if (cur.G != 0)
                        before = std::abs(cur.B) <= prev.e ? s * prev.e : DBcur;
                }
                // The pair is written even when both widths are equal, because the colour also
                // changes between the two points.
                AddColoredPoint(line, mid - 0.001, before, false, prev.color);
                AddColoredPoint(line, mid + 0.001, after, false, cur.color);
            }
        }
        const double texEnd = si < 0 ? b.TexEndLeft : b.TexEndRight;
        AddColoredPoint(line, b.KiloPos, s * (texEnd - cur.kat), false, cur.color);
    }
    line.ResetDrawing();
    return &line;
}

void TRoad::ResetPranh()
{
    // Counts, ticks and done flags of both sides are cleared together so that they keep agreeing
    // with each other.
    PranhTickCountL = PranhTickCountR = 0;
    PranhTicksL.clear();
    PranhTicksR.clear();
    PranhDoneL = PranhDoneR = false;
}

bool TRoad::DitchCrossesSlopeStart(int i, int parId, double Tprev, double Tcur) const
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (i <= 0 || i >= n)
        return false;
    const int si = parId < 0 ? -1 : 1;
    const double s = si;
    const TSlopeSide prev = SlopeSide(Station(*this, i - 1), si);
    const TSlopeSide cur = SlopeSide(Station(*this, i), si);
    const double m = si < 0 ? std::min(Tprev, Tcur) : std::max(Tprev, Tcur);
    const double qPrev = m - s * prev.kat, qCur = m - s * cur.kat;
    const auto between = [s](double lo, double x, double hi) { return s * lo <= s * x && s * x <= s * hi; };
    // Each test fails when its bounds are reversed, so together they cover a slope start moving
    // outward and one moving inward; the bounds themselves count. On the right with decks at 6,
    // ditch edges 0 and 8 give an edge 2 beyond the deck, which lies between slope starts 1 and 3.
    return between(prev.F, qCur, cur.F) || between(cur.F, qPrev, prev.F);
}

TParLine* TRoad::CalcBegPranesFromSec(int parId)
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0)
        return nullptr;
    const int si = parId < 0 ? -1 : 1;
    const double s = si;
    TParLine& line = FreshLine(*this, parId);
    line.Parent = ParLineByID(si * 101);
    bool onStart = false;
    double xlimit = Undefined;
    const bool zone = IntersectionZoneLimit(parId, onStart, xlimit);
    const auto inZone = [&](double x) {
        return zone && (xlimit == Undefined || (onStart && x < xlimit) || (!onStart && x > xlimit));
    };
    double lastF = 0;
    int last = -999;
    bool pen = false;
    TSlopeSide prev;  // zero before station 0
    prev.A = false;
    for (int i = 0; i < n; ++i) {
        const TDiaPlace& d = Station(*this, i);
        const TSlopeSide cur = SlopeSide(d, si);
        if (i == 0) {
            const auto* plan = dynamic_cast<const THoriz*>(Owner);
            const int diverges = plan ? plan->CountInterchangesWithDivergeRoad(this) : 0;
            // The line starts hidden if the slope begins at the deck edge and no road diverges
            // here. An owner that is not a THoriz counts as having none. The first change of class
            // shows the line, and it is not hidden again.
            pen = std::abs(cur.F) < 1e-5 && diverges == 0;
        }
        const double mid = i > 0 ? (Station(*this, i - 1).KiloPos + d.KiloPos) / 2 : d.KiloPos;
        bool transition = false;
        if (i > 0 && !SamePranes(Station(*this, i - 1).PranType, d.PranType, parId)) {
            transition = true;
            // In an intersection zone each side takes half the change of the user deck width. If U
            // and the slope start both go from 0.4 to 1.0, half is 0.3 and both sides come to 0.7,
            // so the line follows the deck edge without a jump.
            const double half = inZone(mid) ? (cur.U - prev.U) / 2 : 0;
            const double Dprev = prev.C - Corr(*this, si, mid, prev);
            const double Dcur = cur.C - Corr(*this, si, mid, cur);
            const bool sameZero = SameZeroState(prev.T, cur.T);
            double before = 0, after = 0;
            // A slope start moving inward looks to the previous station's ditch, one moving
            // outward to the current one's. An unlined ditch puts its edge on the ditch's own side
            // of the jump, a lined one on the opposite side. Without a ditch both sides keep their
            // slope starts, shifted by half.
            if (s * cur.F < s * lastF) {
                if (prev.A && sameZero) {
                    before = after = (cur.F + lastF) / 2;
                } else {
                    before = (prev.T == 0 || prev.A) ? lastF + half : Dprev;
                    after = (prev.T == 0 || !prev.A) ? cur.F - half : Dprev;
                }
            } else {
                if (cur.A && sameZero) {
                    before = after = (cur.F + lastF) / 2;
                } else {
                    before = (cur.T == 0 || !cur.A) ? lastF + half : Dcur;
                    after = (cur.T == 0 || cur.A) ? cur.F - half : Dcur;
                }
            }
            pen = false;
            AddColoredPoint(line, mid - 0.001, before, false, 1);
            AddColoredPoint(line, mid + 0.001, after, false, cur.color);
        }
        const bool lastStation = i == n - 1;
        if (i == 0 || lastStation || std::abs(lastF - cur.F) > 0.001) {
            // The old value is repeated at the last skipped station only if the value really
            // changes. The last station is written in any case, and with an unchanged value the
            // line is already straight up to it.
            if (i > 0 && last != i - 1 && (!lastStation || std::abs(lastF - cur.F) > 0.001)) {
                CopyPenFromBefore(line, *AddColoredPoint(line, Station(*this, i - 1).KiloPos, lastF, false, prev.color),
                                  pen);
            }
            // Within one class a ditch that appears or disappears bends the line only if its edge
            // crosses the path of the slope start. One point at the middle then takes it to the
            // edge of the ditch farther from the axis.
            if (i > 0 && !transition && !SameZeroState(prev.T, cur.T) &&
                DitchCrossesSlopeStart(i, parId, prev.T, cur.T)) {
                if (std::abs(prev.T) <= std::abs(cur.T)) {
                    const double Dcur = cur.C - Corr(*this, si, mid, cur);
                    if (line.Count() > 0)
                        line.iPoint(-1)->SetPenUp(false);
                    AddColoredPoint(line, mid, Dcur, false, prev.color);
                } else {
                    const double Dprev = prev.C - Corr(*this, si, mid, prev);
                    AddColoredPoint(line, mid, Dprev, false, prev.color);
                }
            }
            AddColoredPoint(line, d.KiloPos, cur.F, pen, cur.color);
            lastF = cur.F;
            last = i;
        }
        // prev follows every station, whereas lastF and last move only with a written point; the
        // jump and the repeated point rely on that difference.
        prev = cur;
    }
    line.ResetDrawing();
    return &line;
}

}  // namespace vialtro

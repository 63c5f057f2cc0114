// The cross-section stations of a road: the list kept in chainage order,
// the automatic densification, and the copy of a whole road.
#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_plan_links.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

double TRoad::CrossingSense(double X1, double Y1, double X2, double Y2) const
{
    double a1 = 0, a2 = 0;
    KmPosOfPoint(TRealPoint{X1, Y1}, a1);
    KmPosOfPoint(TRealPoint{X2, Y2}, a2);
    return a2 >= a1 ? 1 : -1;
}

double TRoad::KmPosOfMainRoadDiaplace(const TDiaPlace& MainDiaplace, double& SignDist) const
{
    SignDist = 1;
    double d = MainDiaplace.DiaAngle();
    if (d == Undefined)
        return Undefined;
    d -= MainDiaplace.Angle;
    const double ux = std::cos(DegToRad(d)), uy = std::sin(DegToRad(d));
    const TRealPoint P{MainDiaplace.X, MainDiaplace.Y};
    const auto sense = [&](const TRealPoint& Q) { return CrossingSense(Q.xi + ux, Q.yi + uy, Q.xi - ux, Q.yi - uy); };
    SignDist = sense(P);
    const TRealPoint P1{P.xi + 7 * ux, P.yi + 7 * uy}, P2{P.xi - 7 * ux, P.yi - 7 * uy};
    double a1 = 0, a2 = 0;
    const double k1 = KmPosOfPoint(P1, a1), k2 = KmPosOfPoint(P2, a2);
    TRealPoint Q = P;
    if (k1 != Undefined || k2 != Undefined) {
        Q = k1 == Undefined || std::fabs(a1) > std::fabs(a2) ? P2 : P1;
        SignDist = sense(Q);
    }
    for (int step = 0; step < 100; ++step) {
        double a = 0;
        if (KmPosOfPoint(Q, a) == Undefined)
            return Undefined;
        Q = TRealPoint{Q.xi + SignDist * a * ux, Q.yi + SignDist * a * uy};
        if (std::fabs(a) <= 1e-6)
            break;
    }
    double a = 0;
    return KmPosOfPoint(Q, a);
}

// The least spacing of the densification: below the distance within which
// a station is reused, a step would place nothing new.
static constexpr double MinDiaStep = 0.01;

// The number of whole steps in a length, 0 for a count that has no value
// (options read from a damaged preset) and never more than a road can hold.
static long StepCount(double length, double step)
{
    const double q = std::trunc(length / step);
    if (!std::isfinite(q) || q < 0)
        return 0;
    return static_cast<long>(std::min(q, 1e7));
}

TDiaPlace* TRoad::NewDiaPlace()
{
    DiaPlaceList.push_back(std::make_unique<TDiaPlace>(this));
    return DiaPlaceList.back().get();
}

TDiaPlace* TRoad::iDiaPlace(int i) const
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (i < 0)
        i += n;
    return i >= 0 && i < n ? DiaPlaceList[static_cast<size_t>(i)].get() : nullptr;
}

int TRoad::IndexOfDiaPlace(const TDiaPlace* d) const
{
    // Stations are in chainage order: look near the station's own chainage.
    if (!d)
        return -1;
    auto it = std::lower_bound(DiaPlaceList.begin(), DiaPlaceList.end(), d->KiloPos,
                               [](const std::unique_ptr<TDiaPlace>& p, double v) { return p->KiloPos < v; });
    for (auto j = it; j != DiaPlaceList.end() && (*j)->KiloPos == d->KiloPos; ++j)
        if (j->get() == d)
            return static_cast<int>(j - DiaPlaceList.begin());
    for (size_t i = 0; i < DiaPlaceList.size(); ++i)
        if (DiaPlaceList[i].get() == d)
            return static_cast<int>(i);
    return -1;
}

void TRoad::DeleteDiaplace(int i)
{
    if (i >= 0 && i < static_cast<int>(DiaPlaceList.size())) {
        PartLeaving();
        DiaPlaceList.erase(DiaPlaceList.begin() + i);
    }
}

void TRoad::DeleteDiaplacesXth(double FromXth, double ToXth)
{
    for (int i = static_cast<int>(DiaPlaceList.size()) - 1; i >= 0; --i) {
        const double k = DiaPlaceList[static_cast<size_t>(i)]->KiloPos;
        if (FromXth < k && k < ToXth)
            DeleteDiaplace(i);
    }
}

namespace {

// The first station whose chainage is not less than x.
int FirstNotBefore(const std::vector<std::unique_ptr<TDiaPlace>>& list, double x)
{
    auto it = std::lower_bound(list.begin(), list.end(), x,
                               [](const std::unique_ptr<TDiaPlace>& p, double v) { return p->KiloPos < v; });
    return static_cast<int>(it - list.begin());
}

// The first station within tol of x, -1 when none.
int StationNear(const std::vector<std::unique_ptr<TDiaPlace>>& list, double x, double tol)
{
    if (tol <= 0)
        return -1;
    auto it = std::upper_bound(list.begin(), list.end(), x - tol,
                               [](double v, const std::unique_ptr<TDiaPlace>& p) { return v < p->KiloPos; });
    if (it != list.end() && std::fabs((*it)->KiloPos - x) < tol)
        return static_cast<int>(it - list.begin());
    return -1;
}

}  // namespace

TDiaPlace* TRoad::AddDiaPlace(double akiloPos)
{
    if (PICount() == 0 || akiloPos > iPI(-1)->KKiloPos || akiloPos < -1)
        return nullptr;
    double x = 0, y = 0;
    int v = -1, e = -1;
    ExtItemsofAxis(akiloPos, x, y, v, e, AxisHintAt(akiloPos));
    if (v < 0)
        return nullptr;
    const TKorElement* el = e >= 0 ? iPI(v)->Element(e) : nullptr;
    const int ct = el ? el->CurveType() : 2;
    const int q = FirstNotBefore(DiaPlaceList, akiloPos);
    const int near = StationNear(DiaPlaceList, akiloPos, 0.01);
    if (near >= 0 && near <= q)
        return DiaPlaceList[static_cast<size_t>(near)].get();
    const int p = q - 1;
    const std::string name = p < 0 ? std::string("0") : DiaPlaceList[static_cast<size_t>(p)]->Name + "'";
    return AddDiaPlace(-1, -1, akiloPos, x, y, 0, ct, name, p + 1);
}

TDiaPlace* TRoad::AddDiaPlace(double Xth1, double Xth2, double aKiloPos, double aX, double aY, int aCode,
                              int aCurveType, const std::string& aName, int idx)
{
    const bool inRange = (Xth1 == -1 && Xth2 == -1) || (Xth1 >= 0 && Xth2 >= 0 && Xth1 <= aKiloPos && aKiloPos <= Xth2);
    if (!inRange)
        return nullptr;
    auto owned = std::make_unique<TDiaPlace>(this);
    TDiaPlace* d = owned.get();
    if (idx < 0 || idx >= static_cast<int>(DiaPlaceList.size()))
        DiaPlaceList.push_back(std::move(owned));
    else
        DiaPlaceList.insert(DiaPlaceList.begin() + idx, std::move(owned));
    d->KiloPos = aKiloPos;
    d->Koryfh = KoryfhAtXth(aKiloPos);
    d->X = aX;
    d->Y = aY;
    d->Code = aCode;
    d->CurveType = aCurveType;
    d->Name = aName;
    return d;
}

int TRoad::AddDiaPlaceIdx(double Xth1, double Xth2, double aKiloPos, double aX, double aY, int aCode,
                          int aCurveType, const std::string& aName, int idx, double DiaFixedDist)
{
    const bool inRange = (Xth1 == -1 && Xth2 == -1) || (Xth1 >= 0 && Xth2 >= 0 && Xth1 <= aKiloPos && aKiloPos <= Xth2);
    if (!inRange)
        return -1;
    if (idx < 0) {
        double x = 0, y = 0;
        int v = -1, e = -1;
        ExtItemsofAxis(aKiloPos, x, y, v, e, AxisHintAt(aKiloPos));
        if (v < 0)
            return 0;
        const int near = StationNear(DiaPlaceList, aKiloPos, DiaFixedDist);
        if (near >= 0)
            return near;
        idx = FirstNotBefore(DiaPlaceList, aKiloPos);
    }
    TDiaPlace* d = AddDiaPlace(-1, -1, aKiloPos, aX, aY, aCode, aCurveType, aName, idx);
    return IndexOfDiaPlace(d) + 1;
}

void TRoad::MoveDiaPlace(TDiaPlace* d, double aKilo)
{
    const int a = IndexOfDiaPlace(d);
    if (a < 0)
        return;
    std::unique_ptr<TDiaPlace> owned = std::move(DiaPlaceList[static_cast<size_t>(a)]);
    DiaPlaceList.erase(DiaPlaceList.begin() + a);
    d->KiloPos = aKilo;
    const int at = FirstNotBefore(DiaPlaceList, aKilo);
    DiaPlaceList.insert(DiaPlaceList.begin() + at, std::move(owned));
}

int TRoad::KoryfhAtXth(double x) const
{
    const int n = PICount();
    if (Calculated && n > 1) {
        // The groups of a calculated road start in increasing stations: the
        // first vertex (auxiliary ones passed over) whose group starts after
        // x is found by bisection, and the answer is the vertex before it.
        auto next = [this, n](int i) {
            while (i < n && iPI(i)->KorType == KorAuxiliary)
                ++i;
            return i;
        };
        auto after = [&](int i) {
            const int j = next(i);
            return j == n || iPI(j)->CurveStart() > x;
        };
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (after(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        for (int i = lo - 1; i >= 0; --i)
            if (iPI(i)->KorType != KorAuxiliary)
                return i;
        return 0;
    }
    int result = 0;
    for (int i = 0; i < PICount(); ++i) {
        const TRoadPI* pi = iPI(i);
        if (pi->KorType == KorAuxiliary)
            continue;
        if (pi->CurveStart() > x)
            break;
        result = i;
    }
    return result;
}

void TRoad::RenumberDiaLabels(int iDia, int aCode, bool DontAsk)
{
    if (aCode != 0)
        return;
    const TDiaPlace* ref = iDiaPlace(iDia - 1);
    if (!ref || iDia - 1 < 0)
        return;
    const std::string& name = ref->Name;
    size_t cut = name.size();
    while (cut > 0 && name[cut - 1] >= '0' && name[cut - 1] <= '9')
        --cut;
    if (cut == name.size() || name.size() - cut > 9)
        return;
    const std::string prefix = name.substr(0, cut);
    long number = std::stol(name.substr(cut));
    if (!DontAsk && ShowCustomDialog(TranslateText("Αρίθμηση διατομών."),
                                     TranslateText("Θέλετε να αλλάξουν τα ονόματα των επόμενων διατομών;"),
                                     TMsgKind::Confirmation,
                                     MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    for (int j = iDia; j < static_cast<int>(DiaPlaceList.size()); ++j) {
        TDiaPlace* d = iDiaPlace(j);
        if (d->Code == 0)
            d->Name = prefix + Options.cDiaName[0] + std::to_string(++number);
    }
}

// ---- densification ----

void TRoad::PiknosiOnLine(int i, int& n, double Xth1, double Xth2)
{
    const TRoadOptions& o = Options;
    auto place = [&](double kilo, TRealPoint p, int code, const std::string& name) {
        TDiaPlace* d = AddDiaPlace(kilo);
        if (!d)
            return;
        d->Koryfh = i;
        d->X = p.xi;
        d->Y = p.yi;
        d->Code = code;
        d->CurveType = 2;
        d->Name = name;
    };
    auto numbered = [&](double kilo, TRealPoint p) { place(kilo, p, 0, std::to_string(++n)); };
    const TRoadPI* pi = iPI(i);
    if (i == 0 && Xth1 <= 0) {
        place(pi->KKiloPos, {pi->X, pi->Y}, 8, o.cDiaName[8]);
        return;
    }
    TRealPoint end{pi->X, pi->Y};
    if (const TKorElement* e = pi->Element(0))
        end = {e->X1, e->Y1};
    double b = pi->CurveStart();
    const TRoadPI* prev = iPI(i - 1);
    if (prev && i - 1 >= 1 && prev->KorType == KorAuxiliary)
        prev = iPI(i - 2);
    if (i == 0)
        prev = iPI(-1);
    TRealPoint start{prev->X, prev->Y};
    double a = prev->KKiloPos;
    if (const TKorElement* e = prev->Element(-1)) {
        start = {e->X2, e->Y2};
        a = e->Kilopos + e->Length;
    }
    if (Xth1 != -1 && a < Xth1) {
        ItemsofAxis(Xth1, start);
        a = Xth1;
    }
    if (Xth2 != -1 && Xth2 < b) {
        ItemsofAxis(Xth2, end);
        b = Xth2;
    }
    if (a > b)
        return;
    if (a == Xth1 && Xth1 > 0)
        numbered(a, start);
    const double step = o.DiaLineStep;
    if (step >= MinDiaStep && std::isfinite(step)) {
        const double L = PointDistance(start, end);
        const long m = StepCount(L - o.DiaRestLength, step);
        const double r = L - static_cast<double>(m) * step;
        double off = o.DiaSymmPiknOnLine && m < o.DiaSymmPiknOnLineNo && (o.DiaSymmPiknOnStart || m == 1)
                         ? (r + step) / 2
                         : step;
        for (long k = 1; k <= m; ++k) {
            TRealPoint p;
            PointOnLineAtDistXY(1, off, start.xi, start.yi, end.xi, end.yi, p.xi, p.yi);
            numbered(a + off, p);
            if (o.DiaSymmPiknOnLine && !o.DiaSymmPiknOnStart && k == m - 1)
                off += (step + r) / 2;
            else
                off += step;
        }
    }
    if (i == PICount() - 1 && (Xth2 == -1 || Xth2 > pi->KKiloPos))
        place(pi->KKiloPos, {pi->X, pi->Y}, 9, o.cDiaName[9]);
    else if (b == Xth2)
        numbered(b, end);
}

void TRoad::PiknosiOnElement(int mode, const TKorElement& e, int CT, int& n, double Xth1, double Xth2)
{
    const TRoadOptions& o = Options;
    const double s = o.DiaCurveStep, R = o.DiaRestLength, K = e.Kilopos, L = e.Length;
    if (!(s >= MinDiaStep))
        return;
    auto step = [&](double kilo, double tol) {
        double x = 0, y = 0;
        e.AngleXYOfKiloPos(kilo, x, y);
        AddDiaPlaceIdx(Xth1, Xth2, kilo, x, y, 0, CT, std::to_string(++n), -1, tol);
    };
    if (mode == 1 || mode == -1) {
        const long q = StepCount(L - R, s);
        if (mode == 1)
            for (long k = 1; k <= q; ++k)
                step(K + static_cast<double>(k) * s, 0.01);
        else
            for (long k = q; k >= 1; --k)
                step(K + L - static_cast<double>(k) * s, 0.01);
        return;
    }
    const long q = StepCount(L / 2 - R, s);
    for (long k = 1; k <= q; ++k)
        step(K + static_cast<double>(k) * s, 0);
    if (o.DiaInsertDelta) {
        const double kilo = K + L / 2;
        double x = 0, y = 0;
        e.AngleXYOfKiloPos(kilo, x, y);
        const TRoadPI* v = dynamic_cast<const TRoadPI*>(e.Koryfi);
        AddDiaPlaceIdx(Xth1, Xth2, kilo, x, y, 4, CT, o.cDiaName[4] + (v ? v->TopLabelSuffix() : std::string()), -1,
                       0.01);
    }
    for (long k = q; k >= 1; --k)
        step(K + L - static_cast<double>(k) * s, 0.01);
}

void TRoad::PiknosiOnCurve(int i, int& n, double Xth1, double Xth2)
{
    TRoadPI* pi = iPI(i);
    if (!pi || pi->ElementCount() == 0)
        return;
    const TRoadOptions& o = Options;
    const bool raw = o.DiaRawPikn;
    const bool twoVertex = pi->KorType == KorEgg || pi->KorType == KorTwoClassic || pi->KorType == KorTwoArcs;
    const std::string label = pi->TopLabelSuffix();
    const TRoadPI* nextPi = iPI(i + 1);
    const std::string nextLabel = nextPi && i + 1 < PICount() ? nextPi->TopLabelSuffix() : std::string();
    const int leaving = o.DiaSymmPiknOnCurve ? -1 : 1;
    int arcMode = 1;
    if (o.DiaSymmPiknOnCurve && !twoVertex)
        arcMode = pi->Element(0)->Length == pi->Element(-1)->Length ? 0 : 1;
    auto at = [&](const TKorElement& e, bool atEnd, int code, int ct, const std::string& name) {
        const double kilo = atEnd ? e.Kilopos + e.Length : e.Kilopos;
        const double x = atEnd ? e.X2 : e.X1, y = atEnd ? e.Y2 : e.Y1;
        AddDiaPlaceIdx(Xth1, Xth2, kilo, x, y, code, ct, name, -1, 0.01);
    };
    auto special = [&](double kilo, int code, const std::string& name) {
        TDiaPlace* d = AddDiaPlace(kilo);
        if (!d)
            return;
        d->Name = name;
        d->Code = code;
    };
    auto lengthOf = [pi](int j) {
        const TKorElement* e = pi->Element(j);
        return e && j >= 0 && j < pi->ElementCount() ? e->Length : 0.0;
    };
    const auto& N = o.cDiaName;
    for (int j = 0; j < pi->ElementCount(); ++j) {
        const TKorElement& e = *pi->Element(j);
        const double L = e.Length;
        switch (e.ElementType) {
        case 10: {
            const int mode = twoVertex && j >= 3 ? -1 : arcMode;
            if (L <= 0)
                at(e, false, 10, 0, N[10] + label);
            else if (!raw)
                PiknosiOnElement(mode, e, 0, n, Xth1, Xth2);
            else if (o.DiaRawInsertCardinals && o.DiaInsertDelta) {
                const double kilo = e.Kilopos + L / 2;
                double x = 0, y = 0;
                e.AngleXYOfKiloPos(kilo, x, y);
                AddDiaPlaceIdx(Xth1, Xth2, kilo, x, y, 4, 0, N[4] + label, -1, 0);
            }
            break;
        }
        case 11:
        case 21:
        case 41: {
            const int ct = e.ElementType == 11 ? 0 : (e.ElementType == 21 ? 1 : 4);
            if (lengthOf(j + 1) > 0)
                at(e, false, 1, 2, N[1] + label);
            if (!raw)
                PiknosiOnElement(1, e, ct, n, Xth1, Xth2);
            if (o.DiaInsertOmega && L > 0)
                at(e, true, 3, ct, N[3] + label);
            if (e.ElementType == 21 && o.DiaInsertEpsillon && L > 0)
                special(e.Kilopos + pi->AE, 2, N[2] + label);
            break;
        }
        case 12:
        case 22:
        case 42: {
            const int ct = e.ElementType == 12 ? 0 : (e.ElementType == 22 ? 1 : 4);
            const std::string lab = e.ElementType == 22 && twoVertex ? nextLabel : label;
            if (o.DiaInsertOmega && L > 0)
                at(e, false, 5, ct, N[5] + lab);
            if (!raw)
                PiknosiOnElement(leaving, e, ct, n, Xth1, Xth2);
            if (lengthOf(j - 1) > 0) {
                if (e.ElementType != 22 || !nextPi || std::fabs(pi->CurveEnd() - nextPi->CurveStart()) > 0.001) {
                    at(e, true, 7, 2, N[7] + lab);
                } else if (i < PICount() - 2) {
                    // Two curve groups meet without a straight between them.
                    const TRoadPI* labVertex = twoVertex ? nextPi : pi;
                    const int after = IndexOfPI(labVertex) + 1;
                    const TRoadPI* afterPi = iPI(after);
                    const std::string afterLabel = afterPi && after < PICount() ? afterPi->TopLabelSuffix() : "";
                    at(e, true, 7, 2, N[7] + lab + N[1] + afterLabel);
                }
            }
            if (e.ElementType == 22 && o.DiaInsertEpsillon && L > 0)
                special(e.Kilopos + L - pi->ATET, 6, N[6] + lab);
            break;
        }
        case 30:
            if (L <= 0) {
                at(e, true, 1, 2, N[7] + label + N[1] + nextLabel);
            } else {
                at(e, false, 5, 2, N[5] + label);
                if (!raw)
                    PiknosiOnElement(1, e, 1, n, Xth1, Xth2);
                at(e, true, 3, 2, N[3] + nextLabel);
            }
            break;
        default:
            break;
        }
    }
}

void TRoad::PiknosiRaw(double Xth1, double Xth2)
{
    const TRoadOptions& o = Options;
    if (!Calculated || !(o.DiaLineStep >= MinDiaStep) || !(o.DiaCurveStep >= MinDiaStep) || PICount() == 0 ||
        !std::isfinite(o.DiaLineStep) || !std::isfinite(o.DiaCurveStep))
        return;
    long number = o.DiaStartDiaNo;
    const double end = iPI(-1)->CurveEnd();
    const double tol = std::max(0.01, o.DiaFixedDist);
    double c = 0;
    int hint = 0;
    for (bool last = false; !last;) {
        if (c >= end) {
            c = end;
            last = true;
        }
        double x = 0, y = 0;
        int v = -1, e = -1;
        ItemsofAxis(c, x, y, v, e, hint);
        if (v >= 0) {
            hint = v;
            AddDiaPlaceIdx(Xth1, Xth2, c, x, y, 0, 2, std::to_string(number), -1, tol);
            ++number;
        }
        // Where the axis gives no point the walk still advances, as on a straight.
        c += v >= 0 && e >= 0 ? o.DiaCurveStep : o.DiaLineStep;
    }
}

namespace {

// The most stations one densification places on a road: a spacing that
// would give more is refused with a message, and the stations stay.
constexpr long MaxDensifiedStations = 100000;

// About how many stations the densification of Xth1..Xth2 (-1 for an end
// of the road) walks through with the options' spacings: at least as many
// as it places; infinite for lengths that are not numbers.
double DensifiedStationsEstimate(const TRoad& road, double Xth1, double Xth2)
{
    const TRoadOptions& o = road.Options;
    const int n = road.PICount();
    if (n == 0)
        return 0;
    const double end = road.EndXth();
    const double from = Xth1 == -1 ? 0 : Xth1, to = Xth2 == -1 ? end : Xth2;
    // The steps of one spacing over a length; a spacing the densification
    // does not step by places nothing.
    const auto steps = [](double length, double step) {
        if (!(step >= MinDiaStep))
            return 0.0;
        return std::isfinite(length) && std::isfinite(step) ? std::max(length, 0.0) / step
                                                            : std::numeric_limits<double>::infinity();
    };
    if (o.DiaRawPikn && !o.DiaRawInsertCardinals)
        return steps(end, std::min(o.DiaLineStep, o.DiaCurveStep)) + 1;
    // The curve elements are stepped whole, wherever the range lies; the
    // straights only inside it. A few named stations at every vertex.
    double curves = 0, curvesInRange = 0;
    for (const auto& pi : road.PIList)
        for (const auto& el : pi->Elements) {
            curves += std::max(el->Length, 0.0);
            const double a = std::max(el->Kilopos, from), b = std::min(el->Kilopos + el->Length, to);
            if (b > a)
                curvesInRange += b - a;
        }
    double planned = 16.0 * n + steps(curves, o.DiaCurveStep);
    if (!o.DiaRawPikn)
        planned += steps(std::min(to, end) - std::max(from, 0.0) - curvesInRange, o.DiaLineStep);
    else
        planned += steps(end, std::min(o.DiaLineStep, o.DiaCurveStep));
    return std::isfinite(curves) ? planned : std::numeric_limits<double>::infinity();
}

}  // namespace

void TRoad::Piknosi(double Xth1, double Xth2)
{
    if (!Calculated || PICount() == 0)
        return;
    const TRoadOptions& o = Options;
    double s = StartXthBetweenRoundAbouts(), e = EndXthBetweenRoundAbouts();
    if (e < s)
        std::swap(s, e);
    if (s > 0)
        Xth1 = std::max(Xth1, s + 0.001);
    if (EndXth() > e)
        Xth2 = std::min(EndXth(), e - 0.001);
    // A spacing far too fine for the road's length is refused before any
    // station goes: the road keeps the stations it has.
    if (const double planned = DensifiedStationsEstimate(*this, Xth1, Xth2); !(planned <= MaxDensifiedStations)) {
        const std::string count = std::isfinite(planned) ? std::to_string(static_cast<long long>(planned)) : "∞";
        const char* text = "Οι αποστάσεις των διατομών δίνουν περίπου %s διατομές, περισσότερες από %s: δεν τοποθετήθηκαν διατομές.";
        SaveRoadMessage(2, TranslateTextFmt(text, {count, std::to_string(MaxDensifiedStations)}));
        return;
    }
    if (Xth1 == -1 && Xth2 == -1) {
        DiaPlaceList.clear();
    } else {
        const double from = Xth1 == -1 ? 0 : Xth1;
        const double to = Xth2 == -1 ? EndXth() : Xth2;
        for (int i = static_cast<int>(DiaPlaceList.size()) - 1; i >= 0; --i) {
            const double k = DiaPlaceList[static_cast<size_t>(i)]->KiloPos;
            if (from <= k && k <= to)
                DeleteDiaplace(i);
        }
    }
    if (!(o.DiaRawPikn && !o.DiaRawInsertCardinals)) {
        int n = o.DiaStartDiaNo - 1;
        for (int i = 0; i < PICount(); ++i) {
            if (iPI(i)->KorType == KorAuxiliary)
                continue;
            if (!o.DiaRawPikn)
                PiknosiOnLine(i, n, Xth1, Xth2);
            if (i > 0 && i < PICount() - 1)
                PiknosiOnCurve(i, n, Xth1, Xth2);
        }
        // Once for the whole road: the limits and the view after the
        // stations of the straights.
        if (!o.DiaRawPikn) {
            ReCalcLimits();
            if (const TRoadServices& services = RoadServices(); services.ChangeWorld)
                services.ChangeWorld(*this);
        }
    }
    if (o.DiaRawPikn)
        PiknosiRaw(Xth1, Xth2);
    AutoDiaPlace = true;
    CalcDiaplacesWidths();
    if (RoadHooks().CalcDiaplacesEpikl)
        RoadHooks().CalcDiaplacesEpikl(*this);
    if (auto* links = dynamic_cast<TRoadPlanLinks*>(Owner)) {
        for (TRoad* other : links->PlanRoads()) {
            if (!other || other == this)
                continue;
            bool released = false;
            for (const auto& d : other->DiaPlaceList) {
                if (d->MainRoadId != RoadSetID || (d->Dependence != 2 && d->Dependence != 3))
                    continue;
                double dist = 0;
                const double k = KmPosOfPoint(TRealPoint{d->IntermedX, d->IntermedY}, dist);
                if (std::fabs(k - d->KPosofMain) < 0.001 && links->MainDiaplaceExists(*d))
                    continue;
                d->Dependence = 0;
                d->MainRoadId = -1;
                released = true;
            }
            if (released)
                other->UpdateBuildInfo();
        }
    }
    long c = static_cast<long>(DiaPlaceList.size());
    if (o.DiaAddLseSections && RoadHooks().AddLseSections)
        c += RoadHooks().AddLseSections(*this);
    SaveRoadMessage(1, TranslateTextFmt("Τοποθετήθηκαν %s διατομές.", {std::to_string(c)}));
}

// ---- vertices ----

void TRoad::DeletePI(int i, bool Recalculate)
{
    if (i < 0 || i >= PICount())
        return;
    PIList.erase(PIList.begin() + i);
    ForgetStationIndex();
    if (PICount() > 0 && iPI(-1)->KorType != KorClassic) {
        TRoadPI* last = iPI(-1);
        last->KorType = KorClassic;
        last->DefaultElements();
        if (PICount() > 1 && iPI(-2)->KorType != KorClassic) {
            TRoadPI* before = iPI(-2);
            before->KorType = KorClassic;
            before->DefaultElements();
        }
    }
    if (AutoCalculate && Recalculate)
        Calculate();
}

// ---- the copy of a road ----

std::unique_ptr<TCloneable> TRoad::NewClone(TCloneable*) const { return std::make_unique<TRoad>(Owner); }

void TRoad::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TRoad&>(clone);
    c.RoadSetID = RoadSetID;
    c.Calculated = Calculated;
    // The copy's lines and stations are not those of a preview.
    c.FPreviewBase.clear();
    c.ForgetStationIndex();
    c.AutoCalculate = AutoCalculate;
    c.AutoDiaPlace = AutoDiaPlace;
    c.AutoCalcEpikl = AutoCalcEpikl;
    c.Options = Options;
    c.BuildInfo = BuildInfo;
    // What the calculation said of this state (why it left the road
    // uncalculated), told again when an undo or a redo brings it back.
    c.RoadMsg.clear();
    for (const TRoadMessage& m : RoadMsg)
        c.RoadMsg.push_back({m.Text, m.Event ? std::make_unique<TMsgEvent>(*m.Event) : nullptr});
    // What the road's record stores besides, so that an undo copy gives back
    // the same road.
    c.GradeOptions = GradeOptions;
    c.PrintOptions = PrintOptions;
    c.zIndex = zIndex;
    AssignVisibilityTo(c);

    c.PIList.clear();
    for (const auto& pi : PIList)
        pi->CloneObject(*c.NewPI(-1));

    c.ParLinesList.clear();
    for (const auto& l : ParLinesList)
        l->CloneObject(*c.NewParLine(l->ID));
    // Each parent by its place in this road's list, found without reading
    // it: a parent that is no line of this road gives none.
    for (size_t k = 0; k < ParLinesList.size(); ++k) {
        const TParLine* parent = ParLinesList[k]->Parent;
        c.ParLinesList[k]->Parent = nullptr;
        for (size_t j = 0; parent && j < ParLinesList.size(); ++j)
            if (ParLinesList[j].get() == parent)
                c.ParLinesList[k]->Parent = c.ParLinesList[j].get();
    }

    c.DiaplatList.clear();
    for (const auto& d : DiaplatList)
        d->CloneObject(*c.NewDiaplat(d->ParID, -1));
    for (size_t k = 0; k < DiaplatList.size(); ++k) {
        const TDiaplat& d = *DiaplatList[k];
        TDiaplat& copy = *c.DiaplatList[k];
        copy.Master = d.Master ? c.iDiaplat(IndexOfDiaplat(d.Master)) : nullptr;
        copy.Slave = d.Slave ? c.iDiaplat(IndexOfDiaplat(d.Slave)) : nullptr;
    }

    c.DiaPlaceList.clear();
    for (const auto& d : DiaPlaceList)
        d->CloneObject(*c.NewDiaPlace());

    c.Texnika.clear();
    for (const auto& t : Texnika)
        if (auto copy = t->CloneObject(&c))
            if (auto* structure = dynamic_cast<TOrzTexniko*>(copy.get())) {
                copy.release();
                c.Texnika.emplace_back(structure);
            }
}

}  // namespace vialtro

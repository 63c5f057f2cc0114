// The evaluation of a typical section at the station of one section: the
// point functions of normal and oblique sections, the placement of one point
// from its definition, and the change of a definition to a position the
// user dragged a point to.
#include "sections/typical/typ_station_source.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/section_line_geometry.h"
#include "sections/typical/typ_typikh.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// A point without a place.
constexpr double NoPlace = TypNoPlace;
constexpr double Far = 1e9;
// The magnitude of the undefined slope.
constexpr double UndefinedSlope = 98765;

bool Differ(double a, double b) { return std::fabs(a - b) > SectionTolerance; }
double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
// The diagram sign of a flag: 2 plus the value, 3 minus it.
double DiagSign(int32_t flag) { return flag == 3 ? -1.0 : 1.0; }

TTypModule* ModuleOf(const TTypPoint& P) { return dynamic_cast<TTypModule*>(P.Owner); }
TTypLevel* AxisLevelOf(const TTypPoint& P) { return dynamic_cast<TTypLevel*>(P.Owner); }

TTypOdostrosia* OdostrOf(const TTypPoint& P)
{
    if (const TTypModule* m = ModuleOf(P))
        return m->Odostr();
    if (const TTypLevel* l = AxisLevelOf(P))
        return l->Odostr();
    return nullptr;
}

// The axis point of a level: the one its record names, else its own.
TTypPoint* AxisOf(const TTypLevel& lvl)
{
    TTypPoint* a = lvl.LevelAxis();
    return a ? a : lvl.LevelAxisPnt.get();
}

// The point before P in its module, the axis of its level for the first;
// nullptr for a point outside a module.
TTypPoint* PredecessorOrAxis(const TTypPoint& P)
{
    const TTypModule* m = ModuleOf(P);
    if (!m)
        return nullptr;
    if (TTypPoint* q = m->Prev(&P))
        return q;
    const TTypLevel* lvl = m->OwnerLevel();
    return lvl ? AxisOf(*lvl) : nullptr;
}

// The position of a level in its carriageway: the generic level comes
// after all the levels.
int32_t LevelIndex(const TTypOdostrosia& odo, const TTypLevel& lvl)
{
    if (&lvl == odo.GenericLevel.get())
        return odo.Levels.Count();
    return odo.Levels.IndexOf(&lvl);
}

// The slope from Q to R in percent: positive when R is not higher than Q,
// 100000 for a vertical segment.
double SlopeBetween(const TTypPoint& Q, const TTypPoint& R)
{
    const double dx = R.X - Q.X;
    const double dy = R.Y - Q.Y;
    const double k = std::fabs(dx) <= SectionTolerance ? VerticalSlope : 100 * std::fabs(dy / dx);
    return R.Y > Q.Y ? -k : k;
}

int32_t SideIndex(int32_t side) { return side == 1 ? 0 : 1; }

// What the shoulder rule of a code adds to a carriageway's crossfall c
// (minus the superelevation) with the shoulder and normal crossfalls N, n.
double ShoulderAdd(int32_t code, int32_t erismaType, double c, double N, double n, const TSecRoadOptions& o)
{
    switch (code) {
    case 0:
        if (erismaType == 1) {
            if (c >= 0)
                return std::max(c, N);
            if (o.EpiklDiff > std::fabs(c) + N)
                return N;
            return std::max(o.EpiklDiff - std::fabs(c), 0.0);
        }
        return c <= 0 ? o.EpiklOuterCurve : N;
    case 1: return n <= c && c <= N ? N : c;
    case 2: return std::max(o.EpiklStrag, c);
    default: return 0;
    }
}

// Where segments A and B cross; false when they do not.
bool Cross(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2, double& X,
           double& Y)
{
    bool found = false;
    int codeA = 0, codeB = 0;
    IntersectSegments(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, X, Y, found, codeA, codeB);
    return found;
}

// The far end of a line from (x, y) along slope k to the side s, straight
// up or down for a vertical slope.
void SlopeLineEnd(double x, double y, double k, double s, double& ex, double& ey)
{
    if (std::fabs(k) < VerticalSlope) {
        ex = x + s * Far;
        ey = y - k / 100 * Far;
    } else {
        ex = x;
        ey = y + Sign(k) * Far;
    }
}

const TSecRoadOptions& DefaultRoadOptions()
{
    static const TSecRoadOptions options;
    return options;
}

}  // namespace

// ---- sources ----

const TDiagrammata* TTypikh::CurDiagrammata() const
{
    const auto* source = dynamic_cast<const TTypStationSource*>(Owner);
    return source ? source->TypCurDiagrammata() : nullptr;
}

const TSecRoadOptions& TTypikh::RoadOptions() const
{
    const auto* source = dynamic_cast<const TTypStationSource*>(Owner);
    return source ? source->TypRoadOptions() : DefaultRoadOptions();
}

const TDiagramma* TTypikh::Diagram(int32_t code) const
{
    const TDiagrammata* d = CurDiagrammata();
    return d ? d->DiagrammaByCode(code) : nullptr;
}

bool TTypikh::DiagramValue(int32_t code, double& v) const
{
    v = Undefined;
    const TDiagramma* d = Diagram(code);
    if (!d)
        return false;
    v = d->ValueAt(KmAA);
    if (!std::isfinite(v))
        v = Undefined;
    return true;
}

// ---- preparing for a section ----

void TTypikh::CalcNormal()
{
    _KlisiFactor = CurDia ? CurDia->KlisiFactor : 1;
    _DxFactor = CurDia ? CurDia->DxFactor : 1;
    XfromDx = &TTypikh::CalcXNormal;
    YfromDy = &TTypikh::CalcYFromDy;
    KlishFrom = &TTypikh::CalcKlishNormal;
    MhkosFrom = &TTypikh::CalcMhkosNormal;
}

void TTypikh::CalcOblique()
{
    XfromDx = &TTypikh::CalcXOblique;
    YfromDy = &TTypikh::CalcYFromDy;
    KlishFrom = &TTypikh::CalcKlishOblique;
    MhkosFrom = &TTypikh::CalcMhkosOblique;
    _KlisiFactor = CurDia ? CurDia->KlisiFactor : 1;
    _DxFactor = CurDia ? CurDia->DxFactor : 1;
    OdoL = CurDia ? CurDia->ObliqueOdoLeft : 0;
    OdoR = CurDia ? CurDia->ObliqueOdoRight : 0;
    KatL = CurDia ? CurDia->ObliqueKatLeft : 0;
    KatR = CurDia ? CurDia->ObliqueKatRight : 0;

    // A diagram that is missing, or gives no value there, counts as 0.
    const TDiagrammata* diagrams = CurDiagrammata();
    const auto at = [&](int32_t code, double station) {
        const TDiagramma* d = diagrams ? diagrams->DiagrammaByCode(code) : nullptr;
        const double v = d ? d->ValueAt(station) : 0;
        return std::isfinite(v) && v != Undefined ? v : 0.0;
    };
    // A crossfall over a width of zero, or one that is not finite, is 0.
    const auto fall = [](double dh, double width) {
        const double v = width != 0 ? dh * 100 / width : 0;
        return std::isfinite(v) ? v : 0.0;
    };
    const TSecRoadOptions& o = RoadOptions();
    const double station = CurDia ? CurDia->KmAA() : KmAA;
    const double h0 = at(0, station);

    struct TSideOut {
        double *Od, *ErAix, *ErOut, *ErFol, *StragFol;
    };
    const auto side = [&](int32_t sign, double xthOdo, double xthKat, double odo, double kat, int32_t optIndex,
                          TSideOut out) {
        const double hE = at(0, xthOdo) + at(4 * sign, xthOdo) / 100 * at(2 * sign, xthOdo);
        *out.Od = fall(hE - h0, odo);
        const double w = at(2 * sign, xthKat);
        const double e = at(4 * sign, xthKat);
        const double h1 = at(0, xthKat) + e / 100 * w;
        const double b = at(3 * sign, xthKat) - w;
        const double c = -e;
        const double N = o.EpErisma[static_cast<size_t>(optIndex)];
        const double n = o.EpNorm[static_cast<size_t>(optIndex)];
        const double rA = ShoulderAdd(0, 1, c, N, n, o);
        const double rB = ShoulderAdd(0, 0, c, N, n, o);
        const double rC = ShoulderAdd(1, o.EpiklErismaType, c, N, n, o);
        *out.ErAix = fall(hE - (h1 - rA / 100 * b), kat - odo);
        *out.ErOut = fall(hE - (h1 - rB / 100 * b), kat - odo);
        *out.ErFol = fall(hE - (h1 - rC / 100 * b), kat - odo);
        *out.StragFol = std::max(o.EpiklStrag * _KlisiFactor, *out.Od);
    };
    side(-1, CurDia ? CurDia->XthOdoLeft : KmAA, CurDia ? CurDia->XthKatLeft : KmAA, OdoL, KatL, 0,
         {&EpiklOdL, &EpiklErAixL, &EpiklErOutL, &EpiklErFolL, &EpiklStragisisFolL});
    side(1, CurDia ? CurDia->XthOdoRight : KmAA, CurDia ? CurDia->XthKatRight : KmAA, OdoR, KatR, 1,
         {&EpiklOdR, &EpiklErAixR, &EpiklErOutR, &EpiklErFolR, &EpiklStragisisFolR});
}

// ---- the point functions ----

namespace {

int32_t BranchOf(const TTypPoint& P)
{
    const TTypOdostrosia* odo = OdostrOf(P);
    const int32_t k = odo ? odo->Klados : 3;
    return k >= 1 && k <= 3 ? k : 3;
}

}  // namespace

double TTypikh::CalcXNormal(double s, const TTypPoint& P) const
{
    const TDRealPoint& axis = Axes[static_cast<size_t>(BranchOf(P) - 1)];
    switch (P.DxF) {
    case 0:
    case 4: return s * P.Dx + axis.X;
    case 1: {
        const TTypPoint* r = P.DxPoint();
        return r ? s * P.Dx + r->X : Undefined;
    }
    case 2:
    case 3: {
        const double base = s * P.Dx + Axes[2].X;
        double v = 0;
        if (!DiagramValue(P.DXCalcCode, v))
            return base;
        return v == Undefined ? Undefined : base + DiagSign(P.DxF) * s * v;
    }
    default: return Undefined;
    }
}

double TTypikh::CalcXOblique(double s, const TTypPoint& P) const
{
    const TDRealPoint& axis = Axes[static_cast<size_t>(BranchOf(P) - 1)];
    switch (P.DxF) {
    case 0:
    case 4: return s * P.Dx * _DxFactor + axis.X;
    case 1: {
        const TTypPoint* r = P.DxPoint();
        return r ? s * P.Dx * _DxFactor + r->X : Undefined;
    }
    case 2:
    case 3: {
        const double base = s * P.Dx * _DxFactor + Axes[2].X;
        switch (P.DXCalcCode) {
        case -2: return base + s * OdoL;
        case 2: return base + s * OdoR;
        case -3: return base + s * KatL;
        case 3: return base + s * KatR;
        default: break;
        }
        double v = 0;
        if (!DiagramValue(P.DXCalcCode, v))
            return base;
        return v == Undefined ? Undefined : base + DiagSign(P.DxF) * s * v * _DxFactor;
    }
    default: return Undefined;
    }
}

double TTypikh::CalcYFromDy(const TTypPoint& P) const
{
    switch (P.DyF) {
    case 0: return Axes[static_cast<size_t>(BranchOf(P) - 1)].Y - P.Dy;
    case 1: {
        const TTypPoint* r = P.DyPoint();
        return r ? r->Y - P.Dy : Undefined;
    }
    case 2:
    case 3: {
        double v = 0;
        if (!DiagramValue(P.DYCalcCode, v))
            return -P.Dy;
        return v == Undefined ? Undefined : -P.Dy + DiagSign(P.DyF) * v;
    }
    case 4: {
        if (P.DYCalcCode != 0 || !CurDia)
            return Undefined;
        double y = 0;
        int32_t index = -1;
        return CurDia->Fys()->YatX(P.X, y, index, 1) ? y - P.Dy : Undefined;
    }
    default: return Undefined;
    }
}

double TTypikh::SegmentKlish(const TTypPoint& P) const
{
    const TTypModule* m = ModuleOf(P);
    const TTypPoint* q = m ? m->Prev(&P) : nullptr;
    return q ? SlopeBetween(*q, P) : Undefined;
}

double TTypikh::RefSegmentKlish(const TTypPoint& P) const
{
    const TTypPoint* R = P.KlishPoint();
    const TTypModule* m = R ? ModuleOf(*R) : nullptr;
    const TTypPoint* Q = m ? m->Prev(R) : nullptr;
    if (!Q)
        return Undefined;
    const double k = SlopeBetween(*Q, *R);
    const TTypOdostrosia* odo = OdostrOf(P);
    const double s = SideSign(odo ? odo->Side : 1);
    return s * (R->X - Q->X) < 0 ? -k : k;
}

double TTypikh::ShoulderRule(const TTypPoint& P) const
{
    const TTypOdostrosia* odo = OdostrOf(P);
    const int32_t side = odo ? odo->Side : 1;
    double e = Undefined;
    DiagramValue(side == 1 ? -4 : 4, e);
    const TSecRoadOptions& o = RoadOptions();
    const size_t i = static_cast<size_t>(SideIndex(side));
    return ShoulderAdd(P.KlishCalcCode, o.EpiklErismaType, -e, o.EpErisma[i], o.EpNorm[i], o);
}

double TTypikh::CalcKlishNormal(const TTypPoint& P) const
{
    switch (P.KlishF) {
    case 0: return P.Klish;
    case 1: {
        const double k = RefSegmentKlish(P);
        return k == Undefined ? Undefined : k + P.Klish;
    }
    case 2:
    case 3: {
        double v = 0;
        if (!DiagramValue(P.KlishCalcCode, v))
            return P.Klish;
        if (v == Undefined)
            return Undefined;
        const int32_t c = std::abs(P.KlishCalcCode);
        return c == 4 || c == 7 ? P.Klish - DiagSign(P.KlishF) * v : P.Klish + DiagSign(P.KlishF) * v;
    }
    case 4: return P.Klish + ShoulderRule(P);
    default: return Undefined;
    }
}

double TTypikh::CalcKlishOblique(const TTypPoint& P) const
{
    const double f = _KlisiFactor;
    switch (P.KlishF) {
    case 0: return P.Klish * f;
    case 1: {
        const double k = RefSegmentKlish(P);
        return k == Undefined ? Undefined : k + P.Klish * f;
    }
    case 2:
    case 3: {
        if (P.KlishCalcCode == -4)
            return P.Klish * f - DiagSign(P.KlishF) * EpiklOdL;
        if (P.KlishCalcCode == 4)
            return P.Klish * f - DiagSign(P.KlishF) * EpiklOdR;
        double v = 0;
        if (!DiagramValue(P.KlishCalcCode, v))
            return 100;
        return v == Undefined ? Undefined : P.Klish * f + v * f;
    }
    case 4: {
        const TTypOdostrosia* odo = OdostrOf(P);
        const bool left = !odo || odo->Side == 1;
        double add = 0;
        switch (P.KlishCalcCode) {
        case 0:
            if (RoadOptions().EpiklErismaType == 1)
                add = left ? EpiklErAixL : EpiklErAixR;
            else
                add = left ? EpiklErOutL : EpiklErOutR;
            break;
        case 1: add = left ? EpiklErFolL : EpiklErFolR; break;
        case 2: add = left ? EpiklStragisisFolL : EpiklStragisisFolR; break;
        default: break;
        }
        return P.Klish * f + add;
    }
    default: return Undefined;
    }
}

namespace {

// The length of the segment ending at the length reference; 0 when it is
// first or missing.
double RefSegmentLength(const TTypPoint& P)
{
    const TTypPoint* R = P.MhkosPoint();
    const TTypModule* m = R ? ModuleOf(*R) : nullptr;
    const TTypPoint* Q = m ? m->Prev(R) : nullptr;
    return Q ? DistanceXY(Q->X, Q->Y, R->X, R->Y) : 0;
}

}  // namespace

double TTypikh::CalcMhkosNormal(const TTypPoint& P) const
{
    switch (P.MhkosF) {
    case 0:
    case 4: return P.Mhkos;
    case 1: return RefSegmentLength(P) + P.Mhkos;
    case 2:
    case 3: {
        double v = 0;
        if (!DiagramValue(P.MhkosCalcCode, v))
            return P.Mhkos;
        return v == Undefined ? Undefined : P.Mhkos + DiagSign(P.MhkosF) * v;
    }
    default: return Undefined;
    }
}

double TTypikh::CalcMhkosOblique(const TTypPoint& P) const
{
    const double f = _DxFactor;
    switch (P.MhkosF) {
    case 0:
    case 4: return P.Mhkos * f;
    case 1: return RefSegmentLength(P) + P.Mhkos * f;
    case 2:
    case 3: {
        double v = 0;
        if (!DiagramValue(P.MhkosCalcCode, v))
            return P.Mhkos * f;
        return v == Undefined ? Undefined : P.Mhkos * f + DiagSign(P.MhkosF) * v;
    }
    default: return Undefined;
    }
}

// ---- placing a point ----

std::string TTypikh::FindXYfromTypPoint(double& X, double& Y, TTypPoint& P)
{
    X = Y = NoPlace;
    const std::string badPoint = TranslateText("Λάθος ορισμός σημείου :") + " ";
    const std::string noValue = TranslateText("Ένα διάγραμμα δεν έχει τιμή.");

    double s = 1;
    const TTypPoint* B = nullptr;
    if (const TTypModule* m = ModuleOf(P)) {
        s = SideSign(m->Side());
        B = PredecessorOrAxis(P);
    } else if (const TTypLevel* lvl = AxisLevelOf(P)) {
        const TTypOdostrosia* odo = lvl->Odostr();
        const int32_t i = odo ? LevelIndex(*odo, *lvl) : -1;
        if (i == 0)
            return "Error in First Level Axis.";
        const TTypLevel* above = odo && i > 0 ? odo->Level(i - 1) : nullptr;
        if (above) {
            B = AxisOf(*above);
            P.Dy = above->Paxos;
        }
        s = odo && odo->Klados == 1 ? -1.0 : 1.0;
    }
    if (!B)
        return badPoint;

    switch (P.Kind) {
    case 0:
        X = (this->*XfromDx)(s, P);
        P.X = X;
        Y = (this->*YfromDy)(P);
        break;
    case 1: {
        X = (this->*XfromDx)(s, P);
        if (X == Undefined)
            return noValue;
        const double k = (this->*KlishFrom)(P);
        if (std::fabs(k) == UndefinedSlope)
            return noValue;
        if (!std::isfinite(k))
            break;
        Y = std::fabs(k) < VerticalSlope ? B->Y - k / 100 * std::fabs(X - B->X) : B->Y;
        break;
    }
    case 2: {
        Y = (this->*YfromDy)(P);
        const double k = (this->*KlishFrom)(P);
        if (!std::isfinite(k) || std::fabs(k) <= SectionTolerance)
            X = Y = NoPlace;  // a flat line reaches no height of its own
        else if (std::fabs(k) >= VerticalSlope)
            X = B->X;
        else
            X = B->X + s * std::fabs(Y - B->Y) / (k / 100);
        break;
    }
    case 3: {
        const double k = (this->*KlishFrom)(P);
        const double L = (this->*MhkosFrom)(P);
        if (!std::isfinite(k))
            break;
        if (std::fabs(k) < VerticalSlope) {
            X = B->X + s * L / std::sqrt((k / 100) * (k / 100) + 1);
            Y = B->Y - k / 100 * std::fabs(X - B->X);
        } else {
            X = B->X;
            Y = B->Y - Sign(k) * L;
        }
        break;
    }
    case 4: {
        const double k = (this->*KlishFrom)(P);
        double ex = 0, ey = 0;
        SlopeLineEnd(B->X, B->Y, k, s, ex, ey);
        const TTypPoint* S = P.SegPoint();
        if (!S)
            return " " + TranslateText("Μη ορισμένο \"SegPoint\"");
        if (!std::isfinite(k))
            break;
        const TTypPoint* A = PredecessorOrAxis(*S);
        if (!A)
            A = S;
        double fx = 0, fy = 0;
        ExtendSegment(A->X, A->Y, S->X, S->Y, Far, fx, fy);
        if (!Cross(B->X, B->Y, ex, ey, A->X, A->Y, fx, fy, X, Y)) {
            X = Y = NoPlace;
        } else if (std::fabs(P.SegDx) > SectionTolerance) {
            const double d = s * (X - B->X) + P.SegDx;
            if (std::fabs(k) <= SectionTolerance) {
                X = B->X + s * d;
                Y = B->Y;
            } else if (std::fabs(k) < VerticalSlope) {
                X = B->X + s * d;
                Y = B->Y - k / 100 * std::fabs(d);
            } else {
                X = B->X;
                Y = B->Y + Sign(k) * std::fabs(d);
            }
        }
        break;
    }
    case 5: {
        const double k = (this->*KlishFrom)(P);
        double ex = 0, ey = 0;
        SlopeLineEnd(B->X, B->Y, k, s, ex, ey);
        const TTypPoint* T = P.Klish2Point();
        if (!T)
            return " " + TranslateText("Μη ορισμένο \"Klish2Point\"");
        const double m = P.Klish2 * _KlisiFactor;
        if (!std::isfinite(k) || !std::isfinite(m))
            break;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (std::fabs(m) < VerticalSlope) {
            x1 = T->X - s * Far;
            y1 = T->Y + m / 100 * Far;
            x2 = T->X + s * Far;
            y2 = T->Y - m / 100 * Far;
        } else {
            x1 = x2 = T->X;
            y1 = T->Y - Sign(m) * Far;
            y2 = T->Y + Sign(m) * Far;
        }
        if (!Cross(B->X, B->Y, ex, ey, x1, y1, x2, y2, X, Y))
            X = Y = NoPlace;
        break;
    }
    default: break;
    }

    // A place that is not finite (a definition or a diagram value that is
    // not) is no place.
    if (!std::isfinite(X) || !std::isfinite(Y))
        X = Y = NoPlace;
    P.X = X;
    P.Y = Y;
    if (std::fabs(X) >= NoPlace || std::fabs(Y) >= NoPlace)
        return badPoint;
    return {};
}

// ---- editing by position ----

bool TTypikh::UpdateModulePoint(TTypPoint& P, double newX, double newY)
{
    const TTypModule* m = ModuleOf(P);
    const TTypPoint* Q = PredecessorOrAxis(P);
    if (!m || !Q || !std::isfinite(newX) || !std::isfinite(newY))
        return false;
    const double s = SideSign(m->Side());
    const double k = (this->*KlishFrom)(P);
    const double fromDefinition = k - P.Klish;
    const bool vertical = !Differ(newX, Q->X);
    const auto slopeAsKind1 = [&] {
        return vertical ? VerticalSlope : -(newY - Q->Y) * 100 / std::fabs(newX - Q->X) - fromDefinition;
    };

    switch (P.Kind) {
    case 0:
        if (Differ(newX, P.X))
            P.Dx += s * (newX - P.X);
        if (Differ(newY, P.Y))
            P.Dy += P.Y - newY;
        break;
    case 1:
        P.Klish = slopeAsKind1();
        if (Differ(newX, P.X))
            P.Dx += s * (newX - P.X);
        break;
    case 2:
        P.Klish = vertical ? VerticalSlope : std::fabs(newY - Q->Y) * 100 / ((newX - Q->X) / s) - fromDefinition;
        if (Differ(newY, P.Y))
            P.Dy += P.Y - newY;
        break;
    case 3:
        P.Klish = slopeAsKind1();
        P.Mhkos = DistanceXY(Q->X, Q->Y, newX, newY);
        return true;
    case 4: {
        P.Klish = slopeAsKind1();
        double ex = 0, ey = 0;
        ExtendSegment(Q->X, Q->Y, newX, newY, Far, ex, ey);
        if (const TTypPoint* S = P.SegPoint()) {
            const TTypPoint* A = PredecessorOrAxis(*S);
            if (!A)
                A = S;
            const double w = SegmentKlish(*S);
            double fx = 0, fy = 0;
            if (std::fabs(w) < VerticalSlope) {
                fx = S->X + s * Far;
                fy = A->Y - w / 100 * Far;
            } else {
                fx = A->X;
                fy = A->Y + Sign(w) * Far;
            }
            double X = 0, Y = 0;
            if (Cross(Q->X, Q->Y, ex, ey, A->X, A->Y, fx, fy, X, Y))
                P.SegDx = s * (newX - X);
        }
        break;
    }
    default: return true;
    }
    P.X = newX;
    P.Y = newY;
    return true;
}

TTypPoint* TTypikh::AddModulePoint(TTypPoint& P, int32_t firstLast, double newX, double newY)
{
    TTypModule* m = ModuleOf(P);
    if (!m || !std::isfinite(newX) || !std::isfinite(newY))
        return nullptr;
    double s = 1;
    if (m->Side() == 1) {
        firstLast = firstLast == 1 ? 2 : (firstLast == 2 ? 1 : firstLast);
        s = -1;
    }
    const int32_t at = m->Points.IndexOf(&P);
    TTypPoint* n = m->NewPoint(firstLast == 1 ? at : at + 1);
    const TTypPoint* R = PredecessorOrAxis(*n);
    n->X = newX;
    n->Y = newY;
    if (R) {
        n->Dx = s * (newX - R->X);
        n->Dy = R->Y - newY;
        SetTypPointRef(R, n->DxPointRec);
        SetTypPointRef(R, n->DyPointRec);
    }
    n->DxF = 1;
    n->DyF = 1;
    return n;
}

}  // namespace vialtro

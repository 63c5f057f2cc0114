/*
 * Computes the operating-speed table of a road from its vertices and profile, and from it the
 * stopping sight distances and the sight rays. Calculate must run first: it fetches the edge lines
 * and the profile, fills the columns and builds the V85 line. Row 2i+1 belongs to vertex i and row
 * 2i+2 to the tangent after it; row 0 holds no values. The curve rows are filled before the
 * tangent speeds, which are derived from them. FindShAtXth then reads the V85 line, and both the
 * extreme distances and the rays are built on it. Undefined marks a missing value throughout, so
 * values are tested with Def before use.
 */
#include "road/sight/safety_table.h"

#include "core/error.h"
#include "core/log.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cycle_element.h"
#include "geometry/kor_element.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/needed_free_space.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vialtro::sight {

namespace {

inline constexpr double Deg2Rad = 0.017453292519943295;
inline constexpr double GonKmPerRad = 63661.97723675813;
inline constexpr double DegToGon = 1.1111111111153325;

// Also refuses NaN and infinity, so a failed calculation counts as missing and does not spread.
bool Def(double v) { return v != Undefined && std::isfinite(v); }

// A single group has one arc, element 1; a double group has elements 1 to 3 between its first and
// last, and its second vertex has type 21.
bool SingleGroup(int32_t k) { return k == 1 || k == 2 || k == 10; }
bool DoubleGroup(int32_t k) { return k == 20 || k == 22 || k == 23; }

// Gives the shortest text that reads back as the same number, with a decimal point in any locale.
std::string PlainNumber(double x)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// The result is null when the road has neither line; LoadRayAtXth then takes a width of 0.
const TParLine* LineOr(const TRoad& road, int preferred, int fallback)
{
    if (const TParLine* l = road.ParLineByID(preferred))
        return l;
    return road.ParLineByID(fallback);
}

double RadiusOf(const TRoadPI& pi, int element)
{
    const auto* c = dynamic_cast<const TCycleElement*>(pi.Element(element));
    return c ? c->R : Undefined;
}

double LengthOf(const TRoadPI& pi, int element)
{
    const TKorElement* e = pi.Element(element);
    return e ? e->Length : Undefined;
}

}  // namespace

TSafetyTable::TSafetyTable(TCloneable* ADromos)
{
    // The other methods use the owner without testing it, so an object that is not a road must be
    // refused here.
    fOwner = dynamic_cast<TRoad*>(ADromos);
    if (!fOwner)
        throw EVialtroError("Invalid class for owner");
    static constexpr double D[9][2] = {{50, 4.4}, {60, 4.2},  {70, 4.0},  {80, 3.8}, {90, 3.6},
                                       {100, 3.4}, {110, 3.3}, {120, 3.1}, {130, 3.0}};
    for (const auto& p : D)
        dCoeff.Add(p[0], p[1]);
}

TSafetyTable::~TSafetyTable() = default;

double TSafetyTable::ProfileAt(double Xth) const
{
    // Without a profile the road counts as level: every height is 0, and so is every average
    // grade.
    if (!fLsePoly)
        return 0;
    return fLsePoly->ValueAt(Xth);
}

double TSafetyTable::DecelerationAt(double V85) const
{
    // The ends are answered directly, so the table is asked only for speeds strictly between its
    // first and last entries.
    if (V85 <= 50 + 1e-6)
        return 4.4;
    if (V85 >= 130 - 1e-6)
        return 3.0;
    double a = Undefined;
    if (dCoeff.YAtX(V85, a) < 0 || !Def(a))
        return V85 < 90 ? 4.4 : 3.0;
    return a;
}

double TSafetyTable::CalcKe(int i) const
{
    const TRoadPI* pi = fOwner->iPI(i);
    if (!pi || !(SingleGroup(pi->KorType) || DoubleGroup(pi->KorType)))
        return 0;
    const double len = pi->CurveEnd() - pi->CurveStart();
    if (!(len > 0))
        return 0;
    // Turning angle over length, in gon per km. With Beta = 150 and a curve of 200 m, 30 degrees
    // are 0.5236 rad, which gives 33333 / 200 = 166.7. An auxiliary vertex, or a curve without
    // length, has returned 0 before this.
    return (180 - pi->Beta) * Deg2Rad * GonKmPerRad / len;
}

double TSafetyTable::CalcAverageSAtXth(double Xth1, double Xth2) const
{
    // The order of the two ends matters: an empty or reversed stretch has no grade, which also
    // keeps the division below from a zero length.
    if (!(Xth2 > Xth1))
        return Undefined;
    const double z1 = ProfileAt(Xth1), z2 = ProfileAt(Xth2);
    if (!Def(z1) || !Def(z2))
        return Undefined;
    return (z2 - z1) / (Xth2 - Xth1) * 100;
}

double TSafetyTable::CalcV85Side(double DesignSpeed, double AllowedSpeed, double Length, double S, double Ke) const
{
    const TProject* project = fOwner->Project();
    // With this preference a downhill grade is treated as the same uphill grade, so both
    // directions of CalcV85 give one speed.
    if (project && project->Prefs && project->Prefs->OMOEAbsS && Def(S))
        S = std::fabs(S);
    switch (fOwner->Options.RoadType) {
    case 0:
        return DesignSpeed >= 100 ? DesignSpeed + 20 : DesignSpeed + 30;
    case 1:
        if (!Def(S) || !Def(Ke))
            return Undefined;
        // A steep grade counts only on a length of at least 250 m, and a downhill one, being
        // negative, takes this branch too. A missing length is a large negative number and so
        // counts as short.
        if (S <= 5 || Length < 250)
            return 1000000 / (8.529 * Ke + 10150.1) + (fOwner->Options.CircLane - 3.5) * 20;
        if (S <= 7)
            return 73.26 - 0.015 * Ke;
        return 69.456 - 0.014 * Ke;
    case 2:
    case 3:
        return AllowedSpeed + 20;
    case 4:
        return AllowedSpeed + 10;
    default:
        return Undefined;
    }
}

// Averages the two directions of travel, the second seeing the grade with its sign reversed. On
// category 1 with a 3.5 m lane, 300 m at 6 % and Ke = 100 give 71.76 uphill and 90.88 downhill, so
// 81.32 km/h.
double TSafetyTable::CalcV85(double DesignSpeed, double AllowedSpeed, double Length, double S, double Ke) const
{
    const double a = CalcV85Side(DesignSpeed, AllowedSpeed, Length, S, Ke);
    // A missing grade must not be negated: +98765 would pass as a real value.
    const double b = CalcV85Side(DesignSpeed, AllowedSpeed, Length, Def(S) ? -S : S, Ke);
    if (!Def(a) || !Def(b))
        return Undefined;
    return (a + b) * 0.5;
}

double TSafetyTable::CalcfR(int ARow, double V) const
{
    const double q = Table[colQmax][static_cast<size_t>(ARow)];
    // A row without a superelevation uses the formulas for low values. The row's colQmax must
    // therefore be filled before this call.
    const bool low = !Def(q) || q <= 3;
    const TRoadOptions& o = fOwner->Options;
    double f = 0;
    if (o.RoadType == 0 || o.RoadType == 1) {
        if (low)
            f = 0.055 - 0.000451 * V + 0.0000014 * V * V;
        else if (o.GroundType == 0)
            f = 0.245 - 0.002018 * V + 0.00000628 * V * V;
        else
            f = 0.218 - 0.001795 * V + 0.00000559 * V * V;
    } else {
        f = low ? 0.164 - 0.001348 * V + 0.0000042 * V * V : 0.327 - 0.002692 * V + 0.00000838 * V * V;
    }
    // For V = 80 on category 1, ground type 0 and 6 % superelevation, f is 0.1238 and the result
    // 0.0866.
    return f * 0.7;
}

double TSafetyTable::CalcfRA(int ARow) const
{
    const size_t r = static_cast<size_t>(ARow);
    const double v = Table[colV85][r], q = Table[colQmax][r], R = Table[colR][r];
    // Without a radius there is no side friction to ask for.
    if (!Def(v) || !Def(q) || !Def(R) || R == 0)
        return Undefined;
    // With V85 = 90, R = 300 and q = 6 this is 8100 / 38100 - 0.06 = 0.153.
    return v * v / (127 * R) - q / 100;
}

// The speed reached on a tangent too short for the full one, from the speeds of the curve rows on
// both sides. With 80 km/h at both ends and TL = 200, D is 25600 + 8812 and the result 92.8 km/h.
// A tangent just long enough to pass from the lower speed to the higher gives the higher.
double TSafetyTable::CalcPartialV85(int ARow) const
{
    const size_t r = static_cast<size_t>(ARow);
    if (ARow < 1 || r + 1 >= Table[colV85].size())
        return Undefined;
    const double a = Table[colV85][r - 1], b = Table[colV85][r + 1], TL = Table[colTL][r];
    if (!Def(a) || !Def(b) || !Def(TL))
        return Undefined;
    const double M = std::max(a, b), m = std::min(a, b);
    const double D = 4 * M * M + (TL - (M * M - m * m) / 22.03) * 44.06;
    return D > 0 ? std::sqrt(D) / 2 : Undefined;
}

// Needs TL, TLmin and TLmax of the row. On an inner tangent between curves of 80 km/h both limits
// are 163.4 m, so 100 m gives 1 (dependent), 200 m gives 3 (partially independent) and 400 m gives
// 2 (independent).
int TSafetyTable::CheckExarthsh(int ARow) const
{
    const size_t r = static_cast<size_t>(ARow);
    const double TL = Table[colTL][r], TLmin = Table[colTLmin][r], TLmax = Table[colTLmax][r];
    int kind = 0;
    if (ARow == 2 || ARow == RowCount() - 2)
        kind = 2;
    else if (TLmin > TL)
        kind = 1;
    if (TL >= 2 * TLmax)
        kind = 2;
    if (TLmin <= TL && TL < 2 * TLmax)
        kind = 3;
    return kind;
}

// Steps over the auxiliary vertices, whose curve belongs to the vertex before. Passing -1 finds
// the first vertex, and a result of -1 means that none is left.
int TSafetyTable::NextCurvePI(int i) const
{
    const int n = fOwner->PICount();
    for (int k = i + 1; k < n; ++k)
        if (fOwner->iPI(k)->KorType != 21)
            return k;
    return -1;
}

void TSafetyTable::BuildV85Line()
{
    auto line = std::make_unique<TLine>();
    const auto& v85 = Table[colV85];
    const int rows = RowCount();
    // Fills the gaps of the column: a row without a speed takes the next defined one further on,
    // else the nearest one before, else the design speed. A dependent tangent thus runs at the
    // speed of the curve it leads to.
    const auto valueFrom = [&](int row) {
        if (row >= 0 && row < rows && Def(v85[static_cast<size_t>(row)]))
            return v85[static_cast<size_t>(row)];
        for (int k = row + 1; k < rows; ++k)
            if (k >= 0 && Def(v85[static_cast<size_t>(k)]))
                return v85[static_cast<size_t>(k)];
        for (int k = std::min(row, rows) - 1; k >= 0; --k)
            if (Def(v85[static_cast<size_t>(k)]))
                return v85[static_cast<size_t>(k)];
        return fOwner->Options.DesignSpeed;
    };
    int a = NextCurvePI(-1);
    int b = a >= 0 ? NextCurvePI(a) : -1;
    while (a >= 0 && b >= 0) {
        const TRoadPI& A = *fOwner->iPI(a);
        const TRoadPI& B = *fOwner->iPI(b);
        // Row 2b is the tangent that arrives at vertex b, and row 2b+1 is its curve. The two
        // points at B.CurveStart() make the speed change there in a step.
        const double tangent = valueFrom(2 * b);
        line->Add(A.CurveEnd(), tangent);
        line->Add(B.CurveStart(), tangent);
        const double curve = valueFrom(2 * b + 1);
        line->Add(B.CurveStart(), curve);
        line->Add(B.CurveEnd(), curve);
        a = b;
        b = NextCurvePI(a);
    }
    V85Line = std::move(line);
}

void TSafetyTable::Calculate()
{
    TRoad& road = *fOwner;
    // The extreme distances kept from an earlier run belong to the old speeds and must be found
    // again.
    fMinMaxKnown = false;
    fPLkatastromaL = LineOr(road, -102, -101);
    fPLkatastromaR = LineOr(road, 102, 101);
    fPLodostromaL = LineOr(road, -52, -51);
    fPLodostromaR = LineOr(road, 52, 51);
    const int n = road.PICount();
    fMaxXth = n > 0 ? road.iPI(-1)->CurveEnd() : 0;
    fLsePoly = nullptr;
    if (const TRoadSet* set = road.GetRoadSet())
        if (const auto* diags = dynamic_cast<const TDiagrammata*>(set->Diagrammata.get()))
            fLsePoly = diags->DiagrammaByCode(0);
    // All columns get 2n rows, so the indexes up to 2n-1 used below exist in each, and values of a
    // former run are wiped.
    for (auto& col : Table)
        col.assign(static_cast<size_t>(std::max(2 * n, 0)), Undefined);
    V85Average = 0;
    V85Line.reset();
    fCalculated = true;
    if (n == 0)
        return;
    double sumL = 0, sumLKe = 0;
    const auto cell = [this](int col, int row) -> double& { return Table[static_cast<size_t>(col)][static_cast<size_t>(row)]; };
    for (int i = 0; i < n; ++i) {
        const TRoadPI& pi = *road.iPI(i);
        const int r = 2 * i + 1;
        const int32_t kt = pi.KorType;
        if (i > 0 && i < n - 1) {
            if (SingleGroup(kt) || DoubleGroup(kt)) {
                const int last = pi.ElementCount() - 1;
                cell(colR, r) = RadiusOf(pi, 1);
                cell(colL1, r) = LengthOf(pi, 0);
                if (SingleGroup(kt)) {
                    cell(colLc, r) = LengthOf(pi, 1);
                } else {
                    double lc = 0;
                    // One missing element leaves the whole arc length missing, rather than giving
                    // a sum that is too short.
                    for (int e = 1; e <= 3; ++e) {
                        const double l = LengthOf(pi, e);
                        lc = Def(l) && Def(lc) ? lc + l : Undefined;
                    }
                    cell(colLc, r) = lc;
                }
                cell(colL2, r) = LengthOf(pi, last);
                const double L = pi.CurveEnd() - pi.CurveStart();
                cell(colSumL, r) = L;
                const double ke = CalcKe(i);
                cell(colKe, r) = ke;
                cell(colQmax, r) = pi.MaxEpCurve;
                cell(colAngle, r) = (180 - pi.Beta) * DegToGon;
                sumL += L;
                sumLKe += L * ke;
            } else if (kt == 21) {
                // The radius of the second arc is held by the vertex before, as element 3 of its
                // double group.
                cell(colR, r) = RadiusOf(*road.iPI(i - 1), 3);
                cell(colAngle, r) = (180 - pi.Beta) * DegToGon;
            }
        }
        if (kt != 21) {
            cell(colGrade, r) = CalcAverageSAtXth(pi.CurveStart(), pi.CurveEnd());
            const double v85 = CalcV85(pi.DesignSpeed, pi.AllowedSpeed, cell(colSumL, r), cell(colGrade, r),
                                       cell(colKe, r));
            // Stored before CalcfRA is called, since that reads the speed, the superelevation and
            // the radius back from the row.
            cell(colV85, r) = v85;
            if (Def(v85))
                cell(colCrit1, r) = std::fabs(v85 - pi.DesignSpeed);
            const double fR = CalcfR(r, pi.DesignSpeed);
            cell(colfR, r) = fR;
            const double fRA = CalcfRA(r);
            cell(colfRA, r) = fRA;
            if (Def(fR) && Def(fRA) && i > 0)
                cell(colDfR, r) = fR - fRA;
        }
        cell(colVe, r) = pi.DesignSpeed;
        if (i < n - 1) {
            const int t = 2 * i + 2;
            const TRoadPI& next = *road.iPI(i + 1);
            double TL = 0;
            // The group of an auxiliary vertex ends where the vertex before says, so the tangent
            // after it is measured from there; inside the group, the branch below gives 0.
            if (kt == 21 && i > 0)
                TL = next.CurveStart() - road.iPI(i - 1)->CurveEnd();
            else if (next.KorType == 21)
                TL = 0;
            else
                TL = next.CurveStart() - pi.CurveEnd();
            cell(colTL, t) = TL;
            cell(colKe, t) = 0;
            cell(colGrade, t) = CalcAverageSAtXth(pi.CurveEnd(), next.CurveStart());
            cell(colVe, t) = pi.DesignSpeed;
        }
    }
    // Ke is weighted by curve length: 100 m at 200 and 300 m at 100 give 125. Without curves the
    // average stays 0, which the display takes as none.
    if (sumL != 0)
        V85Average = CalcV85(road.Options.DesignSpeed, road.Options.AllowedSpeed, 0, 0, sumLKe / sumL);
    for (int j = 0; j <= n - 2; ++j) {
        const int t = 2 * j + 2, r1 = 2 * j + 1, r2 = 2 * j + 3;
        const double a = cell(colV85, r1), b = cell(colV85, r2);
        // The slower neighbour decides the limits; if only one has a speed, that one is used, and
        // with neither the limits stay undefined.
        const double V = Def(a) && Def(b) ? std::min(a, b) : Def(a) ? a : b;
        if (Def(V)) {
            // TLmin uses the speed rounded to a multiple of 5, TLmax the speed itself. For V = 83,
            // c is 85, so TLmin is (105² - 85²) / 22.03 = 172.5 m and TLmax (100² - 83²) / 22.03 =
            // 141.2 m.
            const double c = 5 * std::nearbyint(V / 5);
            cell(colTLmin, t) = ((c + 20) * (c + 20) - c * c) / 22.03;
            cell(colTLmax, t) = (100.0 * 100.0 - V * V) / 22.03;
        }
        const TRoadPI& pj = *road.iPI(j);
        double v85 = Undefined;
        // The kind depends on the two limits stored just above, so they must come first. A
        // dependent tangent gets no speed of its own.
        switch (CheckExarthsh(t)) {
        case 2:
            // An independent tangent at either end of the road is given the speed of the inner
            // vertex beside it; one in between is reckoned as a straight, with Ke = 0.
            if (j == 0) {
                const TRoadPI& p1 = *road.iPI(std::min(1, n - 1));
                v85 = CalcV85(p1.DesignSpeed, p1.AllowedSpeed, cell(colSumL, 3), cell(colGrade, 3), cell(colKe, 3));
            } else if (j == n - 2) {
                v85 = CalcV85(pj.DesignSpeed, pj.AllowedSpeed, cell(colSumL, r1), cell(colGrade, r1), cell(colKe, r1));
            } else {
                v85 = CalcV85(pj.DesignSpeed, pj.AllowedSpeed, cell(colTL, t), cell(colGrade, t), 0);
            }
            break;
        case 3:
            v85 = CalcPartialV85(t);
            break;
        default:
            break;
        }
        cell(colV85, t) = v85;
        if (Def(v85))
            cell(colCrit1, t) = std::fabs(v85 - pj.DesignSpeed);
    }
    for (int k = 0; k <= 2 * n - 3; ++k) {
        const double v = cell(colV85, k);
        if (!Def(v))
            continue;
        // When the next row has no speed, as on a dependent tangent, the curve is compared with
        // the one after it. The loop ends at 2n-3 so that k + 2 stays inside the column.
        double next = cell(colV85, k + 1);
        if (!Def(next))
            next = cell(colV85, k + 2);
        if (Def(next))
            cell(colCrit2, k) = std::fabs(v - next);
    }
    // A failure here costs only the speed line: the table stays usable, and FindShAtXth later
    // reports the missing V85.
    try {
        BuildV85Line();
    } catch (const std::exception& e) {
        V85Line.reset();
        LogLine(std::string("Safety table: no V85 line: ") + e.what());
    }
}

// ShRight is the distance needed towards increasing chainage, ShLeft towards decreasing. It raises
// an error where the V85 line gives no speed, before either result is written.
void TSafetyTable::FindShAtXth(double Xth, double& ShRight, double& ShLeft)
{
    double v85 = Undefined;
    if (!V85Line || V85Line->YAtX(Xth, v85) < 0 || !Def(v85))
        throw EVialtroError(TranslateTextFmt("Δεν βρέθηκε V85 για την χιλιομετρική θέση %s", {PlainNumber(Xth)}));
    const double v = v85 / 3.6;
    const double c = 2 * v;
    const double a = DecelerationAt(v85);
    const double e = v * v / 2 / a;
    // The grade is taken over the braking stretch only, after the reaction distance. At 90 km/h v
    // is 25 m/s, c is 50 m and e is 625 / 2 / 3.6 = 86.8 m, so the heights are read 50 m and 136.8
    // m ahead. With dir = -1 they are read backwards, which makes a climb in that direction
    // positive.
    const auto grade = [&](double dir) {
        if (!fLsePoly)
            return 0.0;
        const double z1 = fLsePoly->ValueAt(Xth + dir * c), z2 = fLsePoly->ValueAt(Xth + dir * (c + e));
        return Def(z1) && Def(z2) && e > 0 ? (z2 - z1) / e * 100 : 0.0;
    };
    ShRight = StoppingSightDistance(v85, a, grade(1));
    ShLeft = StoppingSightDistance(v85, a, grade(-1));
}

void TSafetyTable::FindMinMaxSh(double& ShRightMax, double& ShRightMin, double& ShLeftMax, double& ShLeftMin)
{
    // The search samples the road once a metre and keeps its result until the next Calculate. If a
    // sample raises an error, nothing is kept and the next call searches again.
    if (!fMinMaxKnown) {
        double rMax = -1e100, rMin = 1e100, lMax = -1e100, lMin = 1e100;
        for (long k = 0;; ++k) {
            const double x = static_cast<double>(k);
            if (!(x < fMaxXth))
                break;
            double r = 0, l = 0;
            FindShAtXth(x, r, l);
            if (Def(r)) {
                rMax = std::max(rMax, r);
                rMin = std::min(rMin, r);
            }
            if (Def(l)) {
                lMax = std::max(lMax, l);
                lMin = std::min(lMin, l);
            }
        }
        // If no sample gave a distance, the starting values stay, so the maximum is -1e100 and the
        // minimum 1e100.
        fMinMax[0] = rMax;
        fMinMax[1] = rMin;
        fMinMax[2] = lMax;
        fMinMax[3] = lMin;
        fMinMaxKnown = true;
    }
    ShRightMax = fMinMax[0];
    ShRightMin = fMinMax[1];
    ShLeftMax = fMinMax[2];
    ShLeftMin = fMinMax[3];
}

void TSafetyTable::FindMinMaxSh(double& ShMax, double& ShMin)
{
    double rMax = 0, rMin = 0, lMax = 0, lMin = 0;
    FindMinMaxSh(rMax, rMin, lMax, lMin);
    ShMax = std::max(rMax, lMax);
    ShMin = std::min(rMin, lMin);
}

void TSafetyTable::LoadRayAtXth(double Xth, vcTVector2& RayRight1, vcTVector2& RayRight2, vcTVector2& RayLeft1,
                                vcTVector2& RayLeft2, double& ShRight, double& ShLeft)
{
    // Comes first, so that a missing speed raises its error before any ray point is written.
    FindShAtXth(Xth, ShRight, ShLeft);
    const TRoadOptions& o = fOwner->Options;
    const auto offset = [&](bool right, double x) {
        const TParLine* line = right ? fPLodostromaR : fPLodostromaL;
        const double w = line ? line->ExtGetWidthAtXtH(x) : 0;
        // Moves from the edge line by the edge strip and half a lane. The signs differ because the
        // left widths are counted negative, so both moves go towards the axis.
        return right ? w - o.LeaRight - o.CircLane / 2 : w + o.LeaLeft + o.CircLane / 2;
    };
    const auto onAxis = [&](bool right, double x, vcTVector2& P) {
        int koryfi = 0, element = -1;
        fOwner->PointPerpToAxis(x, offset(right, x), P.X, P.Y, koryfi, element, 0);
    };
    const auto beyond = [&](bool right, double x, vcTVector2& P) {
        fOwner->ExtPointPerpToAxis(x, offset(right, x), P.X, P.Y);
    };
    onAxis(true, Xth, RayRight1);
    onAxis(false, Xth, RayLeft1);
    // The end point gets the offset of its own chainage, so the ray follows a change of width.
    // With an undefined distance the end point is left as the caller passed it.
    if (Def(ShRight))
        beyond(true, Xth + ShRight, RayRight2);
    if (Def(ShLeft))
        beyond(false, Xth - ShLeft, RayLeft2);
}

}  // namespace vialtro::sight

// TIntersection: the corners of one road line from the entered corner of
// each quarter.
#include "core/translate.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cfenv>
#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

// The widths between the lines of a code on the two roads: a radius of the
// deck line is smaller by them, one of the hard-shoulder line larger.
struct TLineWidths {
    double Main = 0, Sec = 0;
    int Sign = 0;  // -1 deck line, +1 hard-shoulder line, 0 no correction
    double Mean() const { return (Main + Sec) / 2; }
    // Works on one radius and never goes below 0: on the deck line a radius of 12 with a width of
    // 1.5 becomes 10.5, and a radius of 1 becomes 0. With Sign 0 the value passes unchanged.
    double Corrected(double r, double w) const { return Sign == 0 ? r : std::max(0.0, r + Sign * w); }
};

// The clothoid parameter on R with the shift that A gives on R0.
double SameShiftParameter(double R0, double A, double R)
{
    // A missing clothoid or radius returns A as it came, so a parameter of 0 stays 0. Failures of
    // the two computations below do the same.
    if (!(R0 > 0) || !(R > 0) || !(A > 0))
        return A;
    double a = A, L = 0, p = 0;
    if (!KlothParams(R0, a, L, p, 0))
        return A;
    double a2 = 0, L2 = 0;
    // The shift p found on R0 is now the given value and the parameter is solved from it. As the
    // shift is about L * L / (24 * R), going from radius 100 to 81 takes a length of 30 to about
    // 27 and the parameter from about 54.8 to 46.8.
    if (!KlothParams(R, a2, L2, p, 2))
        return A;
    return a2;
}

}  // namespace

void TIntersection::PutFourArcs(TIntersectionOptions& o, bool exchange, int q, int Code, TQuarterRec& R)
{
    if (exchange) {
        // The swap is made in the caller's options, so the corner fit that receives them
        // afterwards sees the same order as R. Only the first and third arcs change places.
        std::swap(o.Ras4Radius1, o.Ras4Radius3);
        std::swap(o.Ras4RadiusAngle1, o.Ras4RadiusAngle3);
    }
    R.R1[q] = o.Ras4Radius1;
    R.R2[q] = o.Ras4Radius2;
    R.R3[q] = o.Ras4Radius3;
    R.R4[q] = o.Ras4Radius4;
    R.TapLength[q] = o.Ras4TaperLength;
    // Without an angle the fourth arc does not exist, so its radius and the taper after it are
    // cleared together. The warning is tied to the carriageway line, as the other lines of the
    // quarter come through here too.
    if (o.Ras4RadiusAngle4 <= 0) {
        R.R4[q] = 0;
        R.TapLength[q] = 0;
        if (Code == 51)
            SaveMessage(3, TranslateText("Προσοχή. Μηδενική γωνία 0."));
    }
}

// Shortens a value by about a tenth to a whole number, with stronger cuts where rounding would
// give the same value back: 20 becomes 18, 4 becomes 3 through 0.8, and 2 becomes 1 through 0.6.
// Both 0 and 1 come back unchanged, so a caller needs its own limit on repeats.
double TIntersection::ReduceCornerValue(double x)
{
    const int mode = std::fegetround();
    // nearbyint follows the current rounding mode, so round-to-nearest is set for these steps and
    // the previous mode restored before returning.
    std::fesetround(FE_TONEAREST);
    double y = std::nearbyint(0.9 * x);
    if (std::abs(y - x) < 0.1)
        y = std::nearbyint(0.8 * x);
    if (std::abs(y - x) < 0.1)
        y = std::nearbyint(0.6 * x);
    std::fesetround(mode);
    return y;
}

TIntersectionOptions TIntersection::QuarterLineOptions(int q, int Code, TQuarterRec& R)
{
    // A copy: each line is corrected from the stored values, so corrections of one line do not add
    // up in the next.
    TIntersectionOptions o = Options[q];
    TLineWidths w;
    if (Code == 101)
        w = {o.DeckWidthMain, o.DeckWidthSec, -1};
    else if (Code == 245)
        w = {o.ShoulderWidthMain, o.ShoulderWidthSec, 1};
    if (!o.RightTurn) {
        o.QuarterType = RasSimple;
        o.RasRadius = 2;
        // A quarter without a right turn gets the same radius of 2 on every line, so the width
        // correction is switched off.
        w.Sign = 0;
    }
    const bool exchange = q == 1 || q == 4;
    // The key is read before any radius changes and decides for the whole group: if it is not
    // positive, none of the group is corrected.
    const auto correct = [&](double key, std::initializer_list<std::pair<double*, double>> radii) {
        if (key > 0)
            for (auto [r, width] : radii)
                *r = w.Corrected(*r, width);
    };
    switch (o.QuarterType) {
        case RasSimple:
            correct(o.RasRadius, {{&o.RasRadius, w.Mean()}});
            R.R[q] = o.RasRadius;
            break;
        case Taper:
            correct(o.TaperRadius, {{&o.TaperRadius, w.Mean()}});
            if (exchange) {
                std::swap(o.TaperOffset1, o.TaperOffset2);
                std::swap(o.TaperLT1, o.TaperLT2);
            }
            R.R[q] = o.TaperRadius;
            R.Param1[q] = o.TaperOffset1;
            R.Param2[q] = o.TaperOffset2;
            break;
        case Cloth: {
            const double entered = o.ClothRadius;
            correct(o.ClothRadius, {{&o.ClothRadius, w.Mean()}});
            // The parameters are recomputed only for a changed radius, so the corner keeps the
            // clothoid shift that was entered.
            if (o.ClothRadius != entered) {
                o.ClothParam1 = SameShiftParameter(entered, o.ClothParam1, o.ClothRadius);
                o.ClothParam2 = SameShiftParameter(entered, o.ClothParam2, o.ClothRadius);
            }
            if (exchange)
                std::swap(o.ClothParam1, o.ClothParam2);
            R.R[q] = o.ClothRadius;
            R.Param1[q] = o.ClothParam1;
            R.Param2[q] = o.ClothParam2;
            break;
        }
        case Taper2:
            correct(o.Taper2Radius1, {{&o.Taper2Radius1, w.Mean()}, {&o.Taper2Radius2, w.Sec}});
            R.R1[q] = o.Taper2Radius1;
            R.R2[q] = o.Taper2Radius2;
            R.Param1[q] = o.Taper2Offset;
            R.Param2[q] = o.Taper2Offset2;
            break;
        case Ras3:
            // Widths belong to the entered order, the first radius to the main road and the third
            // to the secondary, so the correction must come before the exchange. With shoulder
            // widths 1.5 and 0.5, radii 20, 10 and 30 become 21.5, 11 and 30.5; quarters 1 and 4
            // then store them as 30.5, 11 and 21.5.
            correct(o.RasRadius2, {{&o.RasRadius1, w.Main}, {&o.RasRadius2, w.Mean()}, {&o.RasRadius3, w.Sec}});
            if (exchange) {
                std::swap(o.RasRadius1, o.RasRadius3);
                std::swap(o.RasRadiusAngle1, o.RasRadiusAngle3);
            }
            // Only radii go into R here. The exchanged angles travel in the returned options,
            // which is why the fit needs both.
            R.R1[q] = o.RasRadius1;
            R.R2[q] = o.RasRadius2;
            R.R3[q] = o.RasRadius3;
            break;
        case Ras4:
            correct(o.Ras4Radius2, {{&o.Ras4Radius1, w.Main},
                                    {&o.Ras4Radius2, w.Mean()},
                                    {&o.Ras4Radius3, w.Sec},
                                    {&o.Ras4Radius4, w.Main}});
            PutFourArcs(o, exchange, q, Code, R);
            break;
        case Taper3:
            correct(o.Taper3Radius2,
                    {{&o.Taper3Radius1, w.Main}, {&o.Taper3Radius2, w.Mean()}, {&o.Taper3Radius3, w.Sec}});
            if (exchange) {
                std::swap(o.Taper3Radius1, o.Taper3Radius3);
                std::swap(o.Taper3Angle1, o.Taper3Angle3);
            }
            R.R1[q] = o.Taper3Radius1;
            R.R2[q] = o.Taper3Radius2;
            R.R3[q] = o.Taper3Radius3;
            break;
        default:
            correct(o.AashtoRadius2,
                    {{&o.AashtoRadius1, w.Main}, {&o.AashtoRadius2, w.Mean()}, {&o.AashtoRadius3, w.Sec}});
            if (exchange) {
                std::swap(o.AashtoRadius1, o.AashtoRadius3);
                std::swap(o.AashtoOffset1, o.AashtoOffset2);
            }
            R.R1[q] = o.AashtoRadius1;
            R.R2[q] = o.AashtoRadius2;
            R.R3[q] = o.AashtoRadius3;
            break;
    }
    return o;
}

void TIntersection::SetQuarterLineParams(int Code, TQuarterRec& R)
{
    for (int q = 1; q <= 4; ++q) {
        // An inactive quarter is skipped, and its entries in R keep whatever they held.
        if (!Options[q].Active)
            continue;
        const TIntersectionOptions o = QuarterLineOptions(q, Code, R);
        FitQuarterCorner(q, Code, R, o);
    }
}

// Judges the corner as a chain of four points from the main road to the secondary. It reads R, so
// the fit for the same quarter and line must have run before.
bool TIntersection::CheckAccessCornerShape(int Code, int q, const TQuarterRec& R) const
{
    const int type = Options[q].QuarterType;
    if (type == RasSimple || type == Taper || type == Ras4 || type == Taper3)
        return true;
    std::vector<TRealPoint> pts;
    for (TRealPoint p : {R.MainOrig[q], R.Main2Orig[q], R.Sec2[q], R.Sec[q]})
        if (pts.empty() || std::abs(p.xi - pts.back().xi) > 1e-6 || std::abs(p.yi - pts.back().yi) > 1e-6)
            pts.push_back(p);
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        if (AngleDifference(PointBearing(pts[i], pts[i - 1]), PointBearing(pts[i], pts[i + 1])) < 90)
            return false;
    if (Code == 51) {
        const auto dist = [](TRealPoint a, TRealPoint b) { return std::hypot(b.xi - a.xi, b.yi - a.yi); };
        const double d1 = dist(R.MainOrig[q], R.Main2Orig[q]), d2 = dist(R.Main2Orig[q], R.Sec2[q]),
                     d3 = dist(R.Sec2[q], R.Sec[q]);
        // Neither end piece may exceed five times the middle one: 12 beside a middle of 2 is
        // refused, as the limit is 10.
        if (std::max(d1, d3) > 5 * d2)
            return false;
        // Catches short corners that pass the ratio: ends of 3 and 2.5 with a middle of 1.5 are
        // refused, since 5.5 is over 5 and 1.5 under 2.
        if (d1 + d3 > 5 && d2 < 2)
            return false;
    }
    return true;
}

}  // namespace vialtro

namespace vialtro {

namespace {

// Of two values, the larger: the first when it is greater, else the second.
double& Larger(double& a, double& b) { return a > b ? a : b; }

}  // namespace

std::string TIntersection::LineLabel(int Code)
{
    switch (Code) {
        case 51: return TranslateText("Οδόστρωμα");
        case 101: return TranslateText("Κατάστρωμα");
        case 245: return TranslateText("ΛΕΑ");
        case 240: return TranslateText("Νησίδα");
        default: return "-";
    }
}

// Changes the stored options, not a copy, so the next try starts from the reduced values. Where
// only the larger of a pair is cut, repeated calls even the two out: 20 and 19 become 18 and 19,
// then 18 and 17.
void TIntersection::ReduceAccessCornerLengths(int q)
{
    TIntersectionOptions& o = Options[q];
    const auto reduce = [](double& v) { v = ReduceCornerValue(v); };
    switch (o.QuarterType) {
        case Ras3: reduce(Larger(o.RasRadiusAngle1, o.RasRadiusAngle3)); break;
        case Aashto3: reduce(Larger(o.AashtoOffset1, o.AashtoOffset2)); break;
        case Taper:
            reduce(o.TaperLT1);
            reduce(o.TaperLT2);
            break;
        case Cloth: reduce(Larger(o.ClothParam1, o.ClothParam2)); break;
        case Taper2: reduce(Larger(o.Taper2LT, o.Taper2Offset2)); break;
        default: break;
    }
}

void TIntersection::ReduceAccessCornerRadii(int q)
{
    TIntersectionOptions& o = Options[q];
    const auto reduce = [](std::initializer_list<double*> values) {
        for (double* v : values)
            *v = ReduceCornerValue(*v);
    };
    switch (o.QuarterType) {
        case RasSimple: reduce({&o.RasRadius}); break;
        case Ras3: reduce({&o.RasRadius1, &o.RasRadius2, &o.RasRadius3}); break;
        case Aashto3: reduce({&o.AashtoRadius1, &o.AashtoRadius2, &o.AashtoRadius3}); break;
        case Taper: reduce({&o.TaperRadius}); break;
        // The clothoid values are cut along with the radius; the radius alone would leave a corner
        // of different proportions.
        case Cloth: reduce({&o.ClothParam1, &o.ClothRadius, &o.ClothParam2}); break;
        case Taper2: reduce({&o.Taper2Radius1, &o.Taper2Radius2}); break;
        default: break;
    }
}

// Compares the working values with those entered, not with the previous try, so several reductions
// appear as one message from the first value to the last.
void TIntersection::ReportAccessCornerChanges(int Code, int q)
{
    const TIntersectionOptions& o = Options[q];
    const TCornerParams& e = o.Entered;
    struct TChange {
        int Type;
        // A pointer to a member lets one loop read the same field from the entered and the working
        // parameters; a new row in the table is enough to report another field.
        double TCornerParams::* Value;
        const char* Text;
    };
    static constexpr TChange Changes[] = {
        {Cloth, &TCornerParams::ClothParam1, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε το πρώτο μήκος από %f σε %f."},
        {Cloth, &TCornerParams::ClothParam2, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε το δεύτερο μήκος από %f σε %f."},
        {Taper, &TCornerParams::TaperLT1, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε το μήκος ευθείας από %f σε %f."},
        {Taper2, &TCornerParams::Taper2LT, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε το μήκος ευθείας από %f σε %f."},
        {Taper2, &TCornerParams::Taper2Offset2, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε το μήκος τόξου από %f σε %f."},
        {Aashto3, &TCornerParams::AashtoOffset1, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε το πρώτο μήκος από %f σε %f."},
        {Aashto3, &TCornerParams::AashtoOffset2, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε το δεύτερο μήκος από %f σε %f."},
        {Aashto3, &TCornerParams::AashtoRadius2, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε η δεύτερη ακτίνα από %f σε %f."},
        {Ras3, &TCornerParams::RasRadiusAngle1, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε η πρώτη γωνία από %f σε %f."},
        {Ras3, &TCornerParams::RasRadiusAngle3, "Γραμμή %s: Στο τεταρτημόριο %d άλλαξε η δεύτερη γωνία από %f σε %f."},
    };
    const std::string label = LineLabel(Code);
    for (const TChange& c : Changes) {
        const double entered = e.*c.Value, working = o.CornerParams().*c.Value;
        // A row counts only for the quarter's own corner type and only when the value went down.
        if (c.Type == o.QuarterType && entered > working)
            SaveMessage(3, TranslateTextFmt(c.Text, {label, q, entered, working}));
    }
}

}  // namespace vialtro

namespace vialtro {

namespace {

// The clothoid length on R with the shift that the length L gives on R0.
double SameShiftLength(double R0, double L, double R)
{
    // Equal radii return the length untouched, so callers need not test whether the radius was
    // corrected.
    if (!(R0 > 0) || !(R > 0) || !(L > 0) || R0 == R)
        return L;
    double A = 0, l = L, p = 0;
    if (!KlothParams(R0, A, l, p, 1))
        return L;
    double A2 = 0, L2 = 0;
    // The length is solved from the shift found on R0: a length of 30 on radius 100 has a shift of
    // about 0.375, which on radius 81 takes a length of about 27.
    if (!KlothParams(R, A2, L2, p, 2) || !std::isfinite(L2))
        return L;
    return L2;
}

}  // namespace

// Corrects a copy of the quarter's options for one line, stores the values in R and fits the
// corner. The result is false when the fit fails or, on the carriageway, when the corner leaves
// too little of the secondary road.
bool TIntersection::SetAccessQuarterLineParams(int q, int Code, TQuarterRec& R)
{
    TIntersectionOptions o = Options[q];
    if (!o.RightTurn)
        o.QuarterType = RasSimple;
    const bool corner = ConnectedAndCorner(q);
    // At such a corner the line lies on the other side, so the width correction changes sign. A
    // deck width of 1.5 turns a radius of 12 into 10.5 normally and into 13.5 here.
    const double k = corner ? -1 : 1;
    double wMain = 0, wSec = 0, sign = 0, add = 0;
    if (Code == 101) {
        wMain = o.DeckWidthMain;
        wSec = o.DeckWidthSec;
        sign = -k;
    } else if (Code == 245) {
        wMain = o.ShoulderWidthMain;
        wSec = o.ShoulderWidthSec;
        sign = k;
    } else if (Code == 240) {
        // This line has no width correction; its radii all move by one fixed offset instead.
        add = o.MedianRadiusOffset;
    }
    const double wMean = (wMain + wSec) / 2;
    // A radius corrected by a width of the line, never below 0.
    const auto fix = [&](double& r, double w) { r = std::max(0.0, r + sign * w + add); };
    // For the first radius at such a corner: the line's offset still counts, but the main road's
    // width does not.
    const auto keep = [&](double& r) { r = std::max(0.0, r + add); };
    const bool normal = isNormalOrder(q);
    const bool exchange14 = q == 1 || q == 4;
    switch (o.QuarterType) {
        case RasSimple:
            fix(o.RasRadius, corner ? wSec : wMean);
            if (!Options[q].RightTurn)
                o.RasRadius = 2;
            R.R[q] = o.RasRadius;
            break;
        case Taper:
            fix(o.TaperRadius, corner ? wSec : wMean);
            if (normal) {
                std::swap(o.TaperOffset1, o.TaperOffset2);
                std::swap(o.TaperLT1, o.TaperLT2);
            }
            R.R[q] = o.TaperRadius;
            // The straight lengths are stored here, whereas QuarterLineOptions stores the offsets
            // in the same two fields.
            R.Param1[q] = o.TaperLT1;
            R.Param2[q] = o.TaperLT2;
            break;
        case Cloth: {
            const double entered = o.ClothRadius;
            fix(o.ClothRadius, corner ? wSec : wMean);
            // The clothoid values are treated as lengths here, not as parameters as in
            // QuarterLineOptions, so the two conversions must not be interchanged.
            o.ClothParam1 = SameShiftLength(entered, o.ClothParam1, o.ClothRadius);
            o.ClothParam2 = SameShiftLength(entered, o.ClothParam2, o.ClothRadius);
            if (normal)
                std::swap(o.ClothParam1, o.ClothParam2);
            R.R[q] = o.ClothRadius;
            R.Param1[q] = o.ClothParam1;
            R.Param2[q] = o.ClothParam2;
            break;
        }
        case Taper2:
            fix(o.Taper2Radius1, corner ? wSec : wMean);
            fix(o.Taper2Radius2, wSec);
            R.R1[q] = o.Taper2Radius1;
            R.R2[q] = o.Taper2Radius2;
            R.Param1[q] = o.Taper2Offset;
            R.Param2[q] = o.Taper2Offset2;
            break;
        case Ras3:
            if (corner)
                keep(o.RasRadius1);
            else
                fix(o.RasRadius1, wMain);
            fix(o.RasRadius2, corner ? wSec : wMean);
            fix(o.RasRadius3, wSec);
            // The swap comes after the correction, while the first radius still belongs to the
            // main road, and moves each angle with its radius.
            if (normal) {
                std::swap(o.RasRadius1, o.RasRadius3);
                std::swap(o.RasRadiusAngle1, o.RasRadiusAngle3);
            }
            R.R1[q] = o.RasRadius1;
            R.R2[q] = o.RasRadius2;
            R.R3[q] = o.RasRadius3;
            R.Param1[q] = o.RasRadiusAngle1;
            R.Param2[q] = o.RasRadiusAngle3;
            break;
        case Ras4: {
            // No axis correction for four arcs.
            add = 0;
            fix(o.Ras4Radius1, wMain);
            fix(o.Ras4Radius2, wMean);
            fix(o.Ras4Radius3, wSec);
            fix(o.Ras4Radius4, wMain);
            // Four arcs are exchanged by quarter number, not by isNormalOrder as in most cases
            // here.
            PutFourArcs(o, exchange14, q, Code, R);
            break;
        }
        case Taper3:
            add = 0;
            if (corner)
                keep(o.Taper3Radius1);
            else
                fix(o.Taper3Radius1, wMain);
            fix(o.Taper3Radius2, corner ? wSec : wMean);
            fix(o.Taper3Radius3, wSec);
            if (exchange14) {
                std::swap(o.Taper3Radius1, o.Taper3Radius3);
                std::swap(o.Taper3Angle1, o.Taper3Angle3);
            }
            R.R1[q] = o.Taper3Radius1;
            R.R2[q] = o.Taper3Radius2;
            R.R3[q] = o.Taper3Radius3;
            break;
        default:
            if (corner)
                keep(o.AashtoRadius1);
            else
                fix(o.AashtoRadius1, wMain);
            fix(o.AashtoRadius2, corner ? wSec : wMean);
            fix(o.AashtoRadius3, wSec);
            if (normal) {
                std::swap(o.AashtoRadius1, o.AashtoRadius3);
                std::swap(o.AashtoOffset1, o.AashtoOffset2);
            }
            R.R1[q] = o.AashtoRadius1;
            R.R2[q] = o.AashtoRadius2;
            R.R3[q] = o.AashtoRadius3;
            // Turns an arc length into its angle in degrees: 10 on a radius of 50 gives about
            // 11.5. Length and radius were swapped together above, so they still belong to each
            // other, and a radius of 0 gives angle 0 instead of a division by zero.
            R.Param1[q] = o.AashtoRadius1 > 0 ? o.AashtoOffset1 / o.AashtoRadius1 * DegPerRad : 0;
            R.Param2[q] = o.AashtoRadius3 > 0 ? o.AashtoOffset2 / o.AashtoRadius3 * DegPerRad : 0;
            break;
    }
    bool Ok = CalcRingCorner(q, Code, R, o);
    if (Code == 51) {
        bool OnStart = false;
        HalfSecond(OnStart);
        const TRoad* sec = SecRoad();
        const double x = sec ? sec->KmPosOfPoint(R.Sec[q]) : -98765;
        // At least 10 of the secondary road must remain beyond the corner. On a road ending at 60
        // with OnStart set, a corner reaching 52 is refused. The test for a missing road stands
        // first because the later ones use the pointer.
        if (!sec || x == -98765 || (OnStart && x > sec->EndXth() - 10) || (!OnStart && x < 10))
            Ok = false;
    }
    return Ok;
}

void TIntersection::AdjustQuarterLineLengths(int Code, TQuarterRec& R)
{
    // Without a connected road the corners are computed once, with no shape check and no
    // reductions.
    if (!ConnectedRoad) {
        SetQuarterLineParams(Code, R);
        return;
    }
    for (int q = 1; q <= 4; ++q) {
        if (!Options[q].Active)
            continue;
        int j = 1;
        // Allows at most 14 tries. A corner that fits but has a poor shape gets shorter lengths,
        // and one that does not fit gets smaller radii, so the fit has to be tested before the
        // shape.
        while (j < 15) {
            if (SetAccessQuarterLineParams(q, Code, R)) {
                if (CheckAccessCornerShape(Code, q, R))
                    break;
                ReduceAccessCornerLengths(q);
                ++j;
            } else {
                ReduceAccessCornerRadii(q);
                ++j;
                // The quarter is made active again for the next try; after the last failed one the
                // flag stays as the fit left it.
                if (j < 15)
                    Options[q].Active = true;
            }
        }
        // A count above 1 means that at least one reduction was tried, so there may be something
        // to report.
        if (j > 1)
            ReportAccessCornerChanges(Code, q);
    }
}

}  // namespace vialtro

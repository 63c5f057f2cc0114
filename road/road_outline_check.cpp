// The check of a road's outline once its lines are computed: a point of a
// pavement, shoulder, emergency-lane, carriageway-axis, island or
// swept-path line that is not a number, or lies farther from the axis than
// the road's widest section reaches, is a fault of the calculation. It is
// reported in the road's messages and taken out of the line, which is cut
// there: such a point is never drawn, exported or saved.
#include "core/msg_event.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// The lines whose offsets the road's calculation gives (by magnitude of id):
// the user's own edges and lines, and the slope lines the sections give,
// are theirs.
constexpr int OutlineLineIds[] = {51, 101, 240, 245, 250, 260};

bool IsOutlineLine(int id)
{
    const int a = std::abs(id);
    return std::find(std::begin(OutlineLineIds), std::end(OutlineLineIds), a) != std::end(OutlineLineIds);
}

// A width as far as it counts: its magnitude, nothing for a value that is
// undefined, not a number or beyond any distance of the project.
double Magnitude(double v) { return IsProjectCoordinate(v) && v != Undefined ? std::fabs(v) : 0.0; }

// The corner of a vertex without a curve puts the lines' points on the
// bisector, w / sin(beta / 2) from the vertex; up to ten times the offset
// (a deflection of about 168 degrees) that is the corner's geometry, past it
// an axis that turns back on itself.
constexpr double MiterLimit = 10;

bool IsNumberPoint(const TParPoint& p)
{
    return std::isfinite(p._Xth) && p._Xth != Undefined && std::isfinite(p._W) && p._W != Undefined &&
           std::isfinite(p._X) && std::isfinite(p._Y) && p._X != Undefined && p._Y != Undefined;
}

}  // namespace

double TRoad::OutlineReach() const
{
    // The offset of a line: its typical one and every widening of the line
    // at its full width (widenings add up along the line), with its parent
    // line's when it is measured from one.
    const auto lineReach = [this](int id) {
        double r = Magnitude(DefaultParPlatos(id));
        for (const auto& d : DiaplatList)
            if (d->ParID == id)
                r += Magnitude(d->_Width);
        return r;
    };
    double reach = 0;
    for (int a : OutlineLineIds)
        for (int id : {-a, a}) {
            double r = lineReach(id);
            if (const TParLine* line = ParLineByID(id); line && line->Parent)
                r += lineReach(line->Parent->ID);
            reach = std::max(reach, r);
        }
    // The widths the cross sections have (a junction reads its corners'
    // widths from them).
    for (const auto& p : DiaPlaceList)
        for (double w : {p->OdoPlatosLeft, p->OdoPlatosRight, p->KatPlatosLeft, p->KatPlatosRight, p->OdoUserLeft,
                         p->OdoUserRight, p->KatUserLeft, p->KatUserRight})
            reach = std::max(reach, Magnitude(w));
    return reach;
}

bool TRoad::OutlinePointWithinReach(const TParPoint& p, double Reach, double& Distance) const
{
    Distance = Undefined;
    if (!IsNumberPoint(p))
        return false;
    // A point where its station and offset put it: its offset, on the
    // road only (past its ends the axis is produced along its end
    // tangents, and a point made there lies off the road at any offset).
    const double end = EndXth();
    if (double offset = 0;
        p._Xth >= 0 && p._Xth <= end && p.MadeFromItsStation(offset) && std::isfinite(offset)) {
        Distance = std::fabs(offset);
        if (Distance <= Reach)
            return true;
    }
    // From the axis point of the point's own station: for a point that
    // follows the axis, its offset. While the lines are rebuilt that point
    // was found for the line itself, and is taken from the rebuild's axis
    // points rather than walked to again; otherwise the walk starts where
    // the line's last one ended (its points come in order of station).
    double ax = 0, ay = 0;
    int koryfi = 0;
    const double station = std::clamp(p._Xth, 0.0, std::max(end, 0.0));
    const TParLine* line = p.Line();
    const int hint = line ? line->AxisHint(station) : AxisHintAt(station);
    if (PerpToAxisShared(station, 0, ax, ay, koryfi, hint) != Undefined && koryfi >= 0) {
        if (line)
            line->KeepAxisHint(station, koryfi);
        Distance = std::hypot(p._X - ax, p._Y - ay);
        if (Distance <= Reach)
            return true;
    }
    // A point placed by its position: from the nearest point of the axis.
    double offset = 0;
    if (KmPosOfPoint(TRealPoint{p._X, p._Y}, offset) != Undefined && std::isfinite(offset)) {
        Distance = Distance == Undefined ? std::fabs(offset) : std::min(Distance, std::fabs(offset));
        if (Distance <= Reach)
            return true;
    }
    // The corner of a vertex without a curve.
    for (const auto& pi : PIList) {
        if (std::fabs(pi->KKiloPos - p._Xth) > 1e-6)
            continue;
        const double s = std::sin(DegToRad(pi->Beta / 2));
        const double corner = std::hypot(p._X - pi->X, p._Y - pi->Y);
        if (std::isfinite(s) && corner <= Reach / std::max(std::fabs(s), 1 / MiterLimit))
            return true;
    }
    // Within a junction of the plan, its corners' curves and islands.
    if (const auto* plan = dynamic_cast<const THoriz*>(Owner)) {
        const auto inside = [&](const TBoundedGrxItem& j) {
            return j.GetminX() <= j.GetmaxX() && j.GetminY() <= j.GetmaxY() && p._X >= j.GetminX() - Reach &&
                   p._X <= j.GetmaxX() + Reach && p._Y >= j.GetminY() - Reach && p._Y <= j.GetmaxY() + Reach;
        };
        for (const auto& j : plan->InterSectionList)
            if (inside(*j))
                return true;
        for (const auto& j : plan->InterChangeList)
            if (inside(*j))
                return true;
        for (const auto& j : plan->InterMergeList)
            if (inside(*j))
                return true;
    }
    return false;
}

int TRoad::DropRunawayOutlinePoints()
{
    if (!Calculated || PICount() < 2 || !OutlineCheckOn)
        return 0;
    const double reach = OutlineReach() + OutlineMargin;
    int dropped = 0;
    for (const auto& owned : ParLinesList) {
        TParLine& line = *owned;
        if (!IsOutlineLine(line.ID))
            continue;
        bool changed = false;
        for (int i = 0; i < line.Count();) {
            double distance = 0;
            if (OutlinePointWithinReach(*line.iPoint(i), reach, distance)) {
                ++i;
                continue;
            }
            // A run of such points is one fault, at the station where the
            // line is cut (the point's own, when it has one).
            const TParPoint* before = line.iPoint(i - 1);
            const double own = line.iPoint(i)->_Xth;
            const double station = std::isfinite(own) && own != Undefined && own >= 0 && own <= EndXth() + 1
                                       ? own
                                       : (before && i > 0 ? before->_Xth : 0.0);
            const double far = distance;
            const bool number = far != Undefined && IsProjectCoordinate(far);
            const int first = i;
            while (i < line.Count() && !OutlinePointWithinReach(*line.iPoint(i), reach, distance)) {
                line.DeletePoint(i);
                ++dropped;
            }
            i = first;
            // The stretch from the point before to the point after is not
            // drawn.
            if (TParPoint* q = line.iPoint(i - 1); q && i > 0)
                q->_SetPenUp(1);
            changed = true;
            // A fault found after the road's calculation (a junction cut its
            // lines) is told with the command that met it.
            if (OrizSession != PlanSessionCounter && !FPreviewing) {
                ClearRoadMsg();
                OrizSession = PlanSessionCounter;
            }
            TRealPoint at;
            const bool located = ItemsofAxis(station, at) != Undefined;
            const std::string what = TranslateText(ParIdName(line.ID)) + " " +
                                     TranslateText(line.ID < 0 ? "αριστερά" : "δεξιά");
            // clang-format off
            const std::string text = number
                ? TranslateTextFmt("%s, Χ.Θ. %s: σημείο της γραμμής %s σε απόσταση %s m από τον άξονα, πέρα από το πλατύτερο τμήμα του δρόμου (%s m). Η γραμμή διακόπτεται εκεί.",
                                   {Name(), StationTextDec(station), what, FixedText(far, 2), FixedText(reach, 2)})
                : TranslateTextFmt("%s, Χ.Θ. %s: σημείο της γραμμής %s χωρίς αριθμητική θέση. Η γραμμή διακόπτεται εκεί.",
                                   {Name(), StationTextDec(station), what});
            // clang-format on
            // The lines are built more than once in a calculation: a fault
            // is told once.
            const std::string shown = TranslateTextFmt("[Λάθος] %s", {text});
            if (std::none_of(RoadMsg.begin(), RoadMsg.end(), [&](const TRoadMessage& m) { return m.Text == shown; }))
                SaveRoadMessage(2, text, located ? NewMsgEvent(1, at.xi, at.yi) : nullptr);
        }
        if (changed) {
            line.ResetDrawing();
            line.ReCalcLimits();
            line.Changed();
        }
    }
    return dropped;
}

}  // namespace vialtro

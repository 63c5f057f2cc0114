#include "road/road_reshape.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

TRealPoint VertexXY(const TRoad& Road, int i)
{
    const TRoadPI* pi = Road.iPI(i);
    return {pi->X, pi->Y};
}

TUndo* UndoOf(TRoad& Road) { return Road.Project() ? Road.Project()->OrizUndo.get() : nullptr; }

// The road's end after a reshaping: recalculated, its junctions built
// again on the new axis, then the design that reads their widths.
void Recalculate(TRoad& Road) { Road.CalculateWithJunctions(); }

// The first vertex whose station exceeds Xth; the vertex count when none.
int FirstVertexAfter(const TRoad& Road, double Xth)
{
    const int n = Road.PICount();
    for (int i = 0; i < n; ++i)
        if (Road.iPI(i)->KKiloPos > Xth)
            return i;
    return n;
}

// A plain circular curve of radius R at P, station Xth, inserted at index i.
void InsertCircularVertex(TRoad& Road, int i, TRealPoint P, double Xth, double R)
{
    TRoadPI* pi = Road.NewPI(i);
    pi->X = P.xi;
    pi->Y = P.yi;
    pi->KKiloPos = Xth;
    pi->KorType = KorClassic;
    pi->DefaultElements();
    for (int k = 0; k < pi->ElementCount(); ++k) {
        TKorElement* e = pi->Element(k);
        if (auto* arc = dynamic_cast<TCycleElement*>(e)) {
            arc->R = R;
            arc->e1 = arc->e2 = 0;
        } else if (auto* t = dynamic_cast<TKlothElement*>(e)) {
            t->R = R;
            t->L = 0;
            t->A = 0;
            t->e = 0;
        }
    }
}

}  // namespace

bool PointOnTangentPolygon(const TRoad& Road, double Xth, TRealPoint& P)
{
    double x = 0, y = 0;
    int k = -1, element = -1;
    const double z = Road.ItemsofAxis(Xth, x, y, k, element, 0);
    if (z == Undefined || !std::isfinite(z) || k < 0)
        return false;
    const TRealPoint axis{x, y};
    if (element < 0) {
        P = axis;
        return true;
    }
    const int n = Road.PICount();
    const TKorElement* e = Road.iPI(k)->Element(element);
    TRealPoint a, b;
    if (e && (e->ElementType == ElementKlothIn || e->ElementType == ElementKlothOut)) {
        a = {e->XZ1, e->YZ1};
        b = {e->XZ2, e->YZ2};
    } else {
        const bool before = e && e->ElementType == ElementSideArcFirst
                                ? true
                                : e && e->ElementType == ElementSideArcLast ? false : Xth < Road.iPI(k)->KKiloPos;
        const int from = before ? k - 1 : k;
        if (from < 0 || from + 1 >= n)
            return false;
        a = VertexXY(Road, from);
        b = VertexXY(Road, from + 1);
    }
    PerpFootOnLine(a, b, axis, P);
    return true;
}

bool RotateNextTangent(TRoad& Road, int iK, double Angle, int RotateFrom)
{
    const int n = Road.PICount();
    if (iK < 0 || iK + 1 >= n || RotateFrom < RotateAboutCurrentCentre || RotateFrom > RotateAboutNextVertex ||
        !std::isfinite(Angle))
        return false;
    // A curve centre needs a curve: the first and the last vertex have none.
    if ((RotateFrom == RotateAboutCurrentCentre && iK == 0) || (RotateFrom == RotateAboutNextCentre && iK + 2 >= n))
        return false;
    const TRealPoint P1 = VertexXY(Road, iK), P2 = VertexXY(Road, iK + 1);
    TRealPoint N1, N2;
    switch (RotateFrom) {
    case RotateAboutSideMiddle: {
        const TRealPoint K = MidPoint(P1, P2);
        RotatePoint(K.xi, K.yi, P1.xi, P1.yi, Angle, N1.xi, N1.yi);
        RotatePoint(K.xi, K.yi, P2.xi, P2.yi, Angle, N2.xi, N2.yi);
        break;
    }
    case RotateAboutCurrentVertex:
        N1 = P1;
        RotatePoint(P1.xi, P1.yi, P2.xi, P2.yi, Angle, N2.xi, N2.yi);
        break;
    case RotateAboutNextVertex:
        N2 = P2;
        RotatePoint(P2.xi, P2.yi, P1.xi, P1.yi, Angle, N1.xi, N1.yi);
        break;
    default: {
        // The side keeps its distance from the centre: its foot turns about
        // the centre, and the two vertices keep their distances from it.
        const TRealPoint K = Road.iPI(RotateFrom == RotateAboutCurrentCentre ? iK : iK + 1)->GetCircleCenter();
        TRealPoint F;
        const double b = PerpFootOnLine(P1, P2, K, F);
        const double g = NormalizeAngle360(PointBearing(K, F) + Angle);
        if (b == 0) {
            // The centre on the side itself: the side turns about it.
            RotatePoint(K.xi, K.yi, P1.xi, P1.yi, Angle, N1.xi, N1.yi);
            RotatePoint(K.xi, K.yi, P2.xi, P2.yi, Angle, N2.xi, N2.yi);
            break;
        }
        const TRealPoint H = PolarPoint(K, std::fabs(b), g);
        const double t = NormalizeAngle360(g + (b < 0 ? -90.0 : 90.0));
        N1 = PolarPoint(H, PointDistance(P1, F), t);
        N2 = PolarPoint(H, PointDistance(P2, F), NormalizeAngle360(t + 180));
        break;
    }
    }
    if (!(std::isfinite(N1.xi) && std::isfinite(N1.yi) && std::isfinite(N2.xi) && std::isfinite(N2.yi)))
        return false;
    // The neighbouring sides keep their lines: each moved vertex slides along
    // its other side onto the turned one (both lie on the line N1 N2).
    const TRealPoint L1 = N1, L2 = N2;
    if (iK > 0 && RotateFrom != RotateAboutCurrentVertex) {
        const TRealPoint before = VertexXY(Road, iK - 1);
        if (!(before.xi == P1.xi && before.yi == P1.yi) && !LinesIntersection(before, P1, L1, L2, N1))
            return false;
    }
    if (iK < n - 2 && RotateFrom != RotateAboutNextVertex) {
        const TRealPoint after = VertexXY(Road, iK + 2);
        if (!(after.xi == P2.xi && after.yi == P2.yi) && !LinesIntersection(P2, after, L1, L2, N2))
            return false;
    }
    TUndo* undo = UndoOf(Road);
    if (undo) {
        undo->NewBlock(TranslateText("Στροφή επόμενης ευθυγραμμίας"));
        undo->AddAction(3, &Road);
    }
    Road.iPI(iK)->X = N1.xi;
    Road.iPI(iK)->Y = N1.yi;
    Road.iPI(iK + 1)->X = N2.xi;
    Road.iPI(iK + 1)->Y = N2.yi;
    Recalculate(Road);
    if (undo)
        undo->BlockDone();
    return true;
}

void CreateConnectedBreak(TRoad& Road, double Xth, double R, double Deflection, bool ReversedRoad,
                          const TIntersection* Junction)
{
    const std::string outside = TranslateText("Δεν μπορεί να γίνει εκτροπή εντός των ορίων του κλάδου.");
    auto warn = [](const std::string& Text) { ShowMessageBox(Text, TMsgKind::Warning); };
    double d = ReversedRoad ? -Deflection : Deflection;
    const double l = d > 0 ? 1.0 : d < 0 ? -1.0 : 0.0;
    d = std::fabs(d);
    const double h = std::acos((R - d) / R);
    double m = (R / std::cos(h / 2) - R + d) / std::tan(h / 2);
    const double S = R * std::sin(h);
    const double C = (S + (S + (m + S) / 2) / 2) / 2;
    const double D = std::sqrt((R - d) * (R - d) + C * C);
    const double I = 2 * (std::acos((R - d) / D) - std::acos(R / D));
    m += C;
    const double M = m * std::tan(I / 2) / (std::tan(h / 2) + std::tan(I / 2));
    const double O = M * std::tan(h / 2);
    const double Q = 2 * R * std::tan(h / 4);
    const double W = R / 4 * std::tan(I / 4);
    // No shift, a radius that is not positive or a shift beyond the curve
    // give no geometry: the same refusal as a station out of reach.
    if (!(R > 0) || !std::isfinite(Xth) || !(d > 0) ||
        !(std::isfinite(m) && std::isfinite(M) && std::isfinite(O) && std::isfinite(Q) && std::isfinite(W))) {
        warn(outside + " ");
        return;
    }
    const double end = Road.EndXth();
    double a, V;
    if (Xth >= 0) {
        a = Xth - M;
        V = Xth + m - M;
    } else if (!ReversedRoad) {
        Xth = end + Xth - (m - M);
        a = Xth - M;
        V = Xth + m - M;
    } else {
        V = -Xth;
        Xth = V + (m - M);
        a = Xth + M;
    }
    double x = 0, y = 0;
    int k = -1, element = -1;
    const double z = Road.ItemsofAxis(Xth, x, y, k, element, 0);
    if (z == Undefined || !std::isfinite(z) || k < 0) {
        warn(outside + " #1");
        return;
    }
    if (element >= 0)
        if (const TKorElement* e = Road.iPI(k)->Element(element);
            e && std::fabs(e->RadiusAtKiloPos(Xth)) < 2 * R) {
            warn(TranslateText("Δεν μπορεί να γίνει εκτροπή σε περιοχή με μεγάλη καμπυλότητα."));
            return;
        }
    const bool within = ReversedRoad ? V > 1 && a < end - 1 : a > 1 && V < end - 1;
    if (!within) {
        warn(outside + " ");
        return;
    }
    TRealPoint Pa, Pv;
    if (!PointOnTangentPolygon(Road, a, Pa)) {
        warn(outside + " #2");
        return;
    }
    if (!PointOnTangentPolygon(Road, V, Pv)) {
        warn(outside + " #3");
        return;
    }
    const double k0 = Road.iPI(k)->KKiloPos;
    TUndo* undo = UndoOf(Road);
    if (undo) {
        undo->NewBlock(TranslateText("Εκτροπή δρόμου"));
        undo->AddAction(3, &Road);
    }
    const TRealPoint Pm = PolarPoint(TRealPoint{x, y}, l * O, z - 90);
    const int n0 = Road.PICount();
    // The first new vertex, unless it would come within its tangent of the
    // neighbouring curve.
    int j = FirstVertexAfter(Road, a);
    if (j > 0 && j < n0) {
        const bool room = ReversedRoad ? a < Road.iPI(j)->CurveStart() - Q - 0.1
                                       : a > Road.iPI(j - 1)->CurveEnd() + Q + 0.1;
        if (room)
            InsertCircularVertex(Road, j, Pa, a, 2 * R);
    }
    // The middle vertex, always.
    InsertCircularVertex(Road, FirstVertexAfter(Road, Xth), Pm, Xth, R);
    // The last new vertex, on the same terms.
    j = FirstVertexAfter(Road, V);
    if (j > 0 && j < Road.PICount()) {
        const bool room = ReversedRoad ? V > Road.iPI(j - 1)->CurveEnd() + W + 0.1
                                       : V < Road.iPI(j)->CurveStart() - W - 0.1;
        if (room)
            InsertCircularVertex(Road, j, Pv, V, R / 4);
    }
    // The vertex that governed the station goes when the new ones span it
    // (the road is calculated once, at the end).
    if ((a - k0) * (V - k0) < 0)
        for (int i = 0; i < Road.PICount(); ++i)
            if (std::fabs(Road.iPI(i)->KKiloPos - k0) <= 0.001) {
                Road.DeletePI(i, false);
                break;
            }
    if (Junction) {
        TRoadPI* last = Road.iPI(ReversedRoad ? 0 : -1);
        last->X = Junction->InterX;
        last->Y = Junction->InterY;
    }
    Recalculate(Road);
    if (undo)
        undo->BlockDone();
}

}  // namespace vialtro

// TIntersection: the widths of an access's helper roads. Near the main road
// a helper road's edges follow the corner curves of the access; further out
// they follow the secondary road's edge lines. The widths at any station,
// the rows its width diagrams get, and the helper road's middle line in the
// plan drawing.
#include "document/project.h"
#include "geometry/circle_geometry.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "graphics/color_ref.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_island_tools.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace vialtro {

using island_tools::Finite;

namespace {

using F = TConnectedQuarterRec;

// The middle line's colour as the settings keep it (0x00BBGGRR).
constexpr uint32_t MiddleLineColorRef = 16579668;
// The spacing of the middle line's points.
constexpr double MiddleLineStep = 0.2;

// Undefined is a sentinel compared exactly. Infinities and NaN are rejected as well, so a station
// or bearing that passes can go straight into arithmetic.
bool Defined(double x) { return x != Undefined && std::isfinite(x); }

// A point with no usable coordinates gives Undefined instead of reaching the projection, so
// callers need only one test, Defined.
double StationOn(const TRoad& road, TRealPoint P) { return Finite(P) ? road.KmPosOfPoint(P) : Undefined; }

// The point of line L whose projection on H falls at station K, searched
// from station Xs of L's road: up to five rounds moving Xs by what the
// projection misses, the point of the corrected station once it misses by
// less than 1 mm. A projection that fails stops the search when StopUndefined
// (the last point is kept). Nothing when L gives no point.
std::optional<TRealPoint> PointBesideStation(const TParLine& L, const TRoad& S, const TRoad& H, double K, double Xs,
                                             bool StopUndefined)
{
    const double end = S.EndXth();
    const auto at = [&](double x) -> std::optional<TRealPoint> {
        double w = 0;
        TRealPoint P;
        // Only the station handed to the line is clamped to the road, not Xs itself. A search that
        // runs past an end therefore keeps getting the point at that end, and the error is still
        // added to the unclamped value.
        if (!L.GetWidthXYAtXth(std::clamp(x, 0.0, end), w, P) || !Finite(P))
            return std::nullopt;
        return P;
    };
    if (!Defined(Xs))
        Xs = 0;
    std::optional<TRealPoint> A;
    for (int round = 0; round < 5; ++round) {
        A = at(Xs);
        if (!A)
            return std::nullopt;
        const double m = H.KmPosOfPoint(*A);
        if (!Defined(m)) {
            if (StopUndefined)
                break;
            continue;
        }
        // The miss is carried over one to one: with K = 50 and a projection at 48.5, Xs moves on
        // by 1.5. After five rounds without a close enough hit, A is the point of the last round,
        // taken before that round's shift.
        Xs += K - m;
        // The miss tested here belongs to the point before the shift. The point is therefore taken
        // once more at the corrected station, and A stays as it was if the line gives nothing
        // there.
        if (std::abs(K - m) < 0.001) {
            if (auto B = at(Xs))
                A = B;
            break;
        }
    }
    return A;
}

// The element of piece i of a corner of the given type (see
// HelperCornerDistance): an arc, a transition, or none.
struct TPieceElement {
    enum { None, Arc, Clothoid } Kind = None;
    TRealPoint C;
    double R = 0, A1 = 0, A2 = 0;
    bool Fixed = false;  // the bearings keep their order in either order of the corner
    bool MainSide = false;  // the transition on the main road's side
};

// Piece i lies between key points i - 1 and i of the list built in HelperCornerDistance, so the
// numbering here must follow that list. None marks a piece whose edge is the straight chord
// between its two key points.
TPieceElement PieceElement(const TQuarterRec& R, int type, int q, int piece)
{
    TPieceElement e;
    const auto arc = [&](TRealPoint C, double r, double a1, double a2) {
        e.Kind = TPieceElement::Arc;
        e.C = C;
        e.R = r;
        e.A1 = a1;
        e.A2 = a2;
    };
    switch (type) {
        case 0: arc(R.Center[q], R.R[q], R.A11[q], R.A12[q]); break;
        case 1: case 2: case 6: case 7:
            if (piece == 1)
                arc(R.Center1[q], R.R1[q], R.A1[q], R.A2[q]);
            else if (piece == 2)
                arc(R.Center2[q], R.R2[q], R.A2[q], R.A23b[q]);
            else if (piece == 3)
                arc(R.Center3[q], R.R3[q], R.A23b[q], R.A33[q]);
            else if (piece == 4 && type == 6) {
                arc(R.Center4[q], R.R4[q], R.A33[q], R.A34[q]);
                // The fourth arc's bearings go to the crossing test as stored, even for a corner
                // that is not in normal order, where those of the other arcs are exchanged.
                e.Fixed = true;
            }
            break;
        // Only the middle piece is an arc; pieces 1 and 3 fall through to None and are taken as
        // straight.
        case 3:
            if (piece == 2)
                arc(R.Center[q], R.R[q], R.A11[q], R.A12[q]);
            break;
        case 4:
            if (piece == 2)
                arc(R.Center[q], R.R[q], R.A11[q], R.A12[q]);
            else if (piece == 1 || piece == 3) {
                e.Kind = TPieceElement::Clothoid;
                e.MainSide = piece == 1;
            }
            break;
        // The numbering is shifted by one: piece 1 is straight, so the first arc record belongs to
        // piece 2 and the second to piece 3.
        case 5:
            if (piece == 2)
                arc(R.Center1[q], R.R1[q], R.A2[q], R.A23b[q]);
            else if (piece == 3)
                arc(R.Center2[q], R.R2[q], R.A23b[q], R.A33[q]);
            break;
        default: break;
    }
    return e;
}

}  // namespace

// Casts a ray from P1 towards P2 and measures to the corner's outline. The outline is first tried
// as chords between key points; where the ray meets a chord, the arc or transition of that piece
// then refines the hit. On failure before or without a crossing, Dist is -1 and T is the origin.
bool TIntersection::HelperCornerDistance(TRealPoint P1, TRealPoint P2, const TQuarterRec& R, int Quarter,
                                         double& Dist, TRealPoint& T) const
{
    Dist = -1;
    T = {0, 0};
    const int q = Quarter;
    if (q < 1 || q > 4 || !Finite(P1) || !Finite(P2) || PointDistance(P1, P2) < 1e-9)
        return false;
    const bool normal = isNormalOrder(q);
    const double s = normal ? 1 : -1;
    // Only the direction of P2 matters to the caller: the ray is rebuilt 200 m long, so an outline
    // further away than that is not found.
    P2 = PolarPoint(P1, 200, PointBearing(P1, P2));
    const int type = Options[q].QuarterType;

    std::vector<TRealPoint> keys;
    if (type == 0)
        keys = {R.MainOrig[q], R.Sec[q]};
    else if (type == 6)
        keys = {R.Main[q], R.Main2[q], R.Sec2[q], R.Sec3T[q], R.Sec3[q], R.Sec[q]};
    else
        keys = {R.MainOrig[q], R.Main2Orig[q], R.Sec3[q], R.Sec[q]};

    // The lead-in that ends at the first key point.
    std::optional<TRealPoint> lead;
    const auto beyond = [](TRealPoint from, TRealPoint through) {
        return PolarPoint(through, 10, PointBearing(from, through));
    };
    switch (type) {
        // The lead-in leaves the arc's first point at a quarter turn from its first bearing, along
        // the tangent. The sign s picks the way: a bearing of 90 gives 0 in normal order and 180
        // otherwise.
        case 0: lead = PolarPoint(R.MainOrig[q], 20, R.A11[q] - s * 90); break;
        case 1: case 2: lead = PolarPoint(R.MainOrig[q], 20, R.A1[q] - s * 90); break;
        case 3: case 5:
            // When the two main points coincide there is no direction between them to carry on, so
            // the tangent of the first arc is used instead.
            if (PointDistance(R.MainOrig[q], R.Main2Orig[q]) < 1e-6)
                lead = PolarPoint(R.MainOrig[q], 20, (type == 3 ? R.A11[q] : R.A2[q]) - s * 90);
            else
                lead = beyond(R.Main2Orig[q], R.MainOrig[q]);
            break;
        case 4: lead = beyond(R.Kor[q], R.MainOrig[q]); break;
        default: break;
    }
    // Where the ray from P1 crosses the segment within it (ahead of P1).
    const auto crossing = [&](TRealPoint A, TRealPoint B, TRealPoint& X) {
        if (!Finite(A) || !Finite(B) || PointDistance(A, B) < 1e-9)
            return false;
        bool onRay = false, onSegment = false;
        // Both flags are needed: the first drops crossings behind P1 or past the ray's end, the
        // second those outside the segment.
        return SegmentsIntersection(P1, P2, A, B, X, onRay, onSegment) && onRay && onSegment && Finite(X);
    };
    TRealPoint X;
    if (lead && crossing(*lead, keys[0], X)) {
        Dist = PointDistance(P1, X);
        T = X;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (!crossing(keys[i - 1], keys[i], X))
            continue;
        const double d = PointDistance(P1, X);
        // The chord crossing is kept as a fallback, and only when nearer than what was found so
        // far. It remains the answer if the element of this piece has no usable radius or is not
        // met by the ray.
        if (Dist < 0 || d < Dist) {
            Dist = d;
            T = X;
        }
        const TPieceElement e = PieceElement(R, type, q, static_cast<int>(i));
        if (e.Kind == TPieceElement::None)
            break;
        TRealPoint Y;
        if (e.Kind == TPieceElement::Arc) {
            if (!(e.R > 0) || !Finite(e.C))
                continue;
            // A corner not in normal order runs the other way round, so the arc's two bearings
            // change places: 30 and 80 are passed as 80 and 30.
            const bool swap = !normal && !e.Fixed;
            if (LineArcCross(P1, P2, e.C, e.R, swap ? e.A2 : e.A1, swap ? e.A1 : e.A2, Y) > 0 && Finite(Y)) {
                // A hit on the real element replaces the earlier distance even when that was
                // shorter, such as one from the lead-in, and ends the search.
                Dist = PointDistance(P1, Y);
                T = Y;
                break;
            }
        } else {
            KlothItemType p;
            // The flag is true for the main side's transition in normal order and for the other
            // one in reversed order.
            FillParamsInto(p, R, q, e.MainSide == normal);
            p.LenStart = 0;
            if (FindLineCrossCloth(P1, P2, p, Y) && Finite(Y)) {
                Dist = PointDistance(P1, Y);
                T = Y;
                break;
            }
        }
    }
    // A ray that starts exactly on the outline has distance 0 and reports false, although Dist and
    // T are filled in.
    return Dist > 0;
}

// Gives the width on one side of the helper road at a single station, choosing between the corner
// and the secondary road's lines by the station of the corner's end point R1.Sec. Zero stands both
// for no width and for every failure, such as a road, axis point or line that is not found.
double TIntersection::GetHelperWidth(int32_t HelpRoadId, int iQ, int Side, bool onStart, bool OnAxis,
                                     const TQuarterRec& R1, double KiloPos, int ParID) const
{
    const THoriz* plan = Plan();
    const TRoad* H = plan && HelpRoadId >= 0 ? plan->RoadByRoadSetID(HelpRoadId) : nullptr;
    if (!H || iQ < 1 || iQ > 4 || !std::isfinite(KiloPos))
        return 0;
    double x = 0, y = 0;
    int k = 0, element = -1;
    const double az = H->ExtItemsofAxis(KiloPos, x, y, k, element, 0);
    if (!Defined(az))
        return 0;
    const TRealPoint A{x, y};
    const double a = NormalizeAngle360(az + 90);
    const double dir = onStart ? -1 : 1;
    // Sides are mirrored when onStart is set, so +1 becomes -1. All line IDs and the ray's
    // direction below use the mirrored value.
    if (onStart)
        Side = -Side;
    const double c = StationOn(*H, R1.Sec[iQ]);
    // A station within 0.1 mm of the tangent point counts as beyond the
    // corner, whichever way the helper road runs.
    if (Defined(c) && (KiloPos - c) * dir <= 1e-4) {
        // With dir = 1 and the tangent point at 30, station 25 gives -5 and is beyond the corner,
        // while 35 gives 5 and is within it. With dir = -1 the two change places. An undefined
        // tangent station leaves everything to the corner.
        const TRoad* S = SecRoad();
        if (!S)
            return 0;
        const TParLine* L = nullptr;
        if (OnAxis) {
            L = S->ParLineByID(-240 * Side);
            if (!L)
                L = S->ParLineByID(0);
        } else {
            // The sign of the ID selects the side: ParID 245 with Side -1 asks for line -245, and
            // for -51 when that does not exist.
            L = S->ParLineByID(ParID * Side);
            if (!L)
                L = S->ParLineByID(51 * Side);
        }
        if (!L)
            return 0;
        const auto Q = PointBesideStation(*L, *S, *H, KiloPos, S->KmPosOfPoint(A), false);
        return Q ? PointDistance(A, *Q) : 0;
    }
    double d = 0;
    TRealPoint T;
    if (HelperCornerDistance(A, PolarPoint(A, 10, Side <= 0 ? a : a + 180), R1, iQ, d, T))
        return d;
    return 0;
}

void TIntersection::GetHelperWidths(int32_t helpRoadId, double KiloPos, double& w1, double& w2) const
{
    w1 = w2 = 0;
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    GetQ1Q2(Q1, Q2, onStart);
    const TRoad* S = SecRoad();
    const bool oneWay = S && S->Options.UniDirectional;
    // With a one-way secondary road both sides are bounded by corner edges, so each side takes its
    // own quarter. Otherwise one side is the corner and the other is measured with OnAxis from
    // RSAxis, both in the same quarter.
    if (oneWay) {
        w1 = GetHelperWidth(helpRoadId, Q2, +1, onStart, false, RLea, KiloPos, 245);
        w2 = GetHelperWidth(helpRoadId, Q1, -1, onStart, false, RLea, KiloPos, 245);
    } else if (helpRoadId == InRoadId) {
        w1 = GetHelperWidth(InRoadId, Q2, +1, onStart, false, RLea, KiloPos, 245);
        w2 = GetHelperWidth(InRoadId, Q2, -1, onStart, true, RSAxis, KiloPos, 245);
    } else {
        // Every ID other than InRoadId is measured on OutRoadId here.
        w1 = GetHelperWidth(OutRoadId, Q1, +1, onStart, true, RSAxis, KiloPos, 245);
        w2 = GetHelperWidth(OutRoadId, Q1, -1, onStart, false, RLea, KiloPos, 245);
    }
    // GetHelperWidth mirrors Side only when onStart, so only then does +1 look along the axis
    // bearing plus 90. The swap in the other case makes w1 the width on that same side either way,
    // which DrawMiddleLine relies on.
    if (!onStart)
        std::swap(w1, w2);
}

std::vector<TIntersection::THelperSideRow> TIntersection::HelperSideRows() const
{
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    GetQ1Q2(Q1, Q2, onStart);
    const TRoad* S = SecRoad();
    // The quarters and sides match those in GetHelperWidths and must change together with them.
    // The last value of a row is OnAxis, false throughout for a one-way road.
    if (S && S->Options.UniDirectional)
        return {{InRoadId, Q2, +1, false}, {InRoadId, Q1, -1, false}, {OutRoadId, Q1, -1, false},
                {OutRoadId, Q2, +1, false}};
    return {{InRoadId, Q2, +1, false}, {InRoadId, Q2, -1, true}, {OutRoadId, Q1, -1, false},
            {OutRoadId, Q1, +1, true}};
}

// Goes through the helper road's diagram places and gives pavement and deck widths for one side,
// R1 supplying the pavement's corner and R2 the deck's. A place where neither width is found gets
// no row, so the result can be shorter than the list of places.
std::vector<TIntersection::THelperSideWidth> TIntersection::HelperSideWidths(int32_t HelpRoadId, int iQ, int Side,
                                                                             bool onStart, bool OnAxis,
                                                                             const TQuarterRec& R1,
                                                                             const TQuarterRec& R2) const
{
    std::vector<THelperSideWidth> out;
    const THoriz* plan = Plan();
    const TRoad* H = plan && HelpRoadId >= 0 ? plan->RoadByRoadSetID(HelpRoadId) : nullptr;
    const TRoad* S = SecRoad();
    if (!H || iQ < 1 || iQ > 4)
        return out;
    const double dir = onStart ? -1 : 1;
    if (onStart)
        Side = -Side;
    const bool flag = isNormalOrder(iQ) != onStart;
    const double e = StationOn(*H, (OnAxis ? RSAxis : ROdo).Sec[iQ]);
    const int fq = ConnectedAndCorner(iQ) ? PairedQuarter(iQ) : iQ;
    const double f = StationOn(*H, V_Connected[fq].PointAt(F::fMainEdgePoint));
    // g is the helper road's end on the corner's side of e: with dir = -1 the corner holds the
    // stations below e, so it is 0, and with dir = 1 those above e, so it is the road's end.
    const double g = onStart ? 0 : H->EndXth();
    const TParLine* L51 = S ? S->ParLineByID(51 * Side) : nullptr;
    const TParLine* L101 = S ? S->ParLineByID(101 * Side) : nullptr;
    const TParLine* LAxis = S ? S->ParLineByID(-240 * Side) : nullptr;
    out.reserve(H->DiaPlaceList.size());
    for (const auto& place : H->DiaPlaceList) {
        const double K = place->KiloPos;
        const TRealPoint P{place->X, place->Y};
        if (!std::isfinite(K) || !Finite(P))
            continue;
        THelperSideWidth w;
        w.Xth = K;
        // The comparison is strict, so a place exactly at the tangent station is handled as within
        // the corner, as is every place when e is undefined.
        if (Defined(e) && (K - e) * dir < 0) {
            // Beyond the corner: the secondary road's lines.
            if (!S)
                continue;
            const double Xs = S->KmPosOfPoint(P);
            std::optional<TRealPoint> A, B;
            if (!OnAxis) {
                if (!L51 || !L101)
                    continue;
                A = PointBesideStation(*L51, *S, *H, K, Xs, true);
                B = PointBesideStation(*L101, *S, *H, K, Xs, true);
            } else {
                if (!LAxis)
                    continue;
                TRealPoint axis;
                // The deck is measured to the secondary road's own axis at the station where P
                // projects, the pavement to the line beside it. Either may be absent without
                // losing the other.
                if (Defined(Xs) && Defined(S->ItemsofAxis(Xs, axis)) && Finite(axis))
                    B = axis;
                A = PointBesideStation(*LAxis, *S, *H, K, Xs, false);
            }
            if (A) {
                w.HasPavement = true;
                w.Pavement = PointDistance(P, *A);
            }
            if (B) {
                w.HasDeck = true;
                w.Deck = PointDistance(P, *B);
            }
        } else {
            // Within the corner: along the section line to the corner curves.
            const double az = place->Azimuth(0, 0);
            if (!Defined(az))
                continue;
            const TRealPoint ray = PolarPoint(P, 10, Side <= 0 ? az : az + 180);
            const bool atEnd = (Defined(f) && std::abs(K - f) < 0.01) || std::abs(K - g) < 0.01;
            // Side is already mirrored here. With flag set the closing side is -1, otherwise +1,
            // and only at places within 1 cm of f or g.
            const bool closing = atEnd && (flag ? Side < 0 : Side > 0);
            double d = 0;
            TRealPoint T;
            if (HelperCornerDistance(P, ray, R1, iQ, d, T) || closing) {
                w.HasPavement = true;
                // A closing place gets this small fixed width even if the ray did meet the corner.
                // The deck's 0.02 below keeps it wider than the pavement.
                w.Pavement = closing ? 0.01 : d;
            }
            if (!OnAxis) {
                if (HelperCornerDistance(P, ray, R2, iQ, d, T) || closing) {
                    w.HasDeck = true;
                    w.Deck = closing ? 0.02 : d;
                }
            } else {
                // DistFromMain is signed and only its size is kept. A zero distance gives no deck,
                // while an end place gets 0.03 whatever its distance.
                const double dm = atEnd ? 0.03 : place->DistFromMain;
                if (std::abs(dm) > 0) {
                    w.HasDeck = true;
                    w.Deck = std::abs(dm);
                }
            }
        }
        if (w.HasPavement || w.HasDeck)
            out.push_back(w);
    }
    return out;
}

// Adds a new line to the layer at each call and leaves lines already there untouched. Returns null
// when the road, its project, the plan drawing or the layer cannot be had.
TDrawingLine* TIntersection::DrawMiddleLine(int32_t HelpRoadId) const
{
    const THoriz* plan = Plan();
    const TRoad* H = plan && HelpRoadId >= 0 ? plan->RoadByRoadSetID(HelpRoadId) : nullptr;
    TProject* project = H ? H->Project() : nullptr;
    auto* drawing = project ? dynamic_cast<TDrawing*>(project->PlanDrawing.get()) : nullptr;
    if (!drawing)
        return nullptr;
    const std::string name = "_MedLine";
    TDrawingLayer* layer = drawing->LayerByName(name);
    if (!layer)
        layer = drawing->NewLayer(name);
    if (!layer)
        return nullptr;
    TDrawingLine* line = layer->NewLine();
    line->Color = DrawingColorOfColorRef(MiddleLineColorRef);
    const double end = H->EndXth();
    for (int i = 0;; ++i) {
        // The station is multiplied out from the index so that rounding does not build up over
        // many steps. The end itself gets no point: a road 1 m long has points at 0, 0.2, 0.4, 0.6
        // and 0.8.
        const double K = i * MiddleLineStep;
        if (!(K < end))
            break;
        double w1 = 0, w2 = 0;
        GetHelperWidths(HelpRoadId, K, w1, w2);
        double x = 0, y = 0;
        int k = 0, element = -1;
        const double az = H->ExtItemsofAxis(K, x, y, k, element, 0);
        if (!Defined(az))
            continue;
        const TRealPoint A{x, y};
        const double a = NormalizeAngle360(az + 90);
        const TRealPoint left = PolarPoint(A, w1, a), right = PolarPoint(A, w2, a + 180);
        // The middle of the two edges, not the axis: widths of 4 and 2 put the point 1 m to the
        // side of w1. With both widths zero it falls on the axis.
        line->AddPoint(-1, (left.xi + right.xi) / 2, (left.yi + right.yi) / 2, 0, false);
    }
    return line;
}

}  // namespace vialtro

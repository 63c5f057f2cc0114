// The road's answers to the insertion protocol of the plan view, the
// circular road and the straight removal.
#include "road/road_insert.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/road_options.h"
#include "core/road_templates.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace vialtro {

namespace {

// The first vertex inserted in the current insertion; -1 when none.
int RenumberStart = -1;

// Callers that append pass -1 as the index. The kind is stored before DefaultElements runs, so
// that call already sees it.
TRoadPI* NewVertex(TRoad& road, int at, double x, double y, int32_t korType)
{
    TRoadPI* pi = road.NewPI(at);
    pi->X = x;
    pi->Y = y;
    pi->KorType = korType;
    pi->DefaultElements();
    return pi;
}

// The clothoid group's radius from a point: R = |c sin(Beta/2) - e1|, or the
// typed value when py is undefined; the clothoids keep their parameters.
void SetRadius(TRoad& road, int item, double px, double py)
{
    TRoadPI* pi = road.iPI(item);
    if (!pi || pi->ElementCount() < 3)
        return;
    auto* arc = dynamic_cast<TCycleElement*>(pi->Element(1));
    auto* in = dynamic_cast<TKlothElement*>(pi->Element(0));
    auto* out = dynamic_cast<TKlothElement*>(pi->Element(2));
    if (!arc || !in || !out)
        return;
    double R = px;
    // With a defined py only the distance of the point from the vertex counts, not its direction.
    // The formula reads the point as the arc's centre, lying R + e1 from both tangents: with c =
    // 100, Beta = 90 and e1 = 0.5, R is 70.71 - 0.5 = 70.21.
    if (py != Undefined) {
        const double c = Distance2D(pi->X, pi->Y, px, py);
        R = std::fabs(c * std::sin(DegToRad(pi->Beta / 2)) - arc->e1);
    }
    arc->R = R;
    for (TKlothElement* t : {in, out}) {
        t->R = R;
        KlothParams(R, t->A, t->L, t->e, 0);
    }
}

// The straight before vertex i (from the previous group's end to its group's
// start) and the one after it.
void Straights(const TRoad& road, int i, double& before, double& after)
{
    // Both results are station differences, so curve groups that overlap give a negative length.
    // Vertex i must exist; a missing next vertex gives an after of 0. A previous group ending at
    // 120 and a start at 150 give a before of 30.
    double xth, x, y;
    road.EndofPrevKor(i, xth, x, y);
    const TRoadPI* pi = road.iPI(i);
    before = pi->CurveStart() - xth;
    const TRoadPI* next = road.iPI(i + 1);
    after = next ? next->CurveStart() - pi->CurveEnd() : 0;
}

// Whether vertex i carries a clothoid group that ZeroTangent may change.
bool ClothoidVertex(const TRoad& road, int i)
{
    const TRoadPI* pi = road.iPI(i);
    if (!pi || pi->KorType != KorClassic)
        return false;
    const TRoadPI* prev = road.iPI(i - 1);
    // An auxiliary vertex before this one means a group over two vertices ends there, and then the
    // vertex qualifies only if that group is an egg. The test i >= 1 matters because iPI(-1) is
    // the last vertex, as InvertRoad uses it, not a missing one.
    if (prev && i >= 1 && prev->KorType == KorAuxiliary) {
        const TRoadPI* first = i >= 2 ? road.iPI(i - 2) : nullptr;
        return first && first->KorType == KorEgg;
    }
    return true;
}

}  // namespace

int RoadPreCreate(TRoadEditState& s, int mode, int baseResult)
{
    s.ExtraData.clear();
    // A refusal by the base is handed on before the mode, the mouse position and the renumbering
    // start are touched. Only the form's data has been dropped by then.
    if (baseResult != 0)
        return baseResult;
    RenumberStart = -1;
    s.PreX = s.PreY = 0;
    s.PreMode = mode;
    if (mode >= RoadInsertBefore && mode <= RoadSetRadius)
        return -4;
    if (mode == RoadAppend || mode == RoadCircle)
        return -3;
    return 0;
}

int RoadPreInsert(TRoad& road, TRoadEditState& s, double px, double py, bool final, std::string& status)
{
    status.clear();
    // A fresh record starts at -1. Raising it to 0 makes the first final click count as 1, which
    // the circle mode turns into index 0 of PrePnt.
    if (s.PrePhase < 0)
        s.PrePhase = 0;
    s.PreX = px;
    s.PreY = py;
    const int mode = s.PreMode;
    if (final) {
        ++s.PrePhase;
        int result = 0;
        switch (mode) {
        case RoadAppend:
            NewVertex(road, -1, px, py, road.Options.KorType);
            s.Item = road.PICount() - 1;
            s.Count = road.PICount();
            result = 2;
            break;
        case RoadInsertBefore:
            // The new vertex takes the current index and pushes the former current vertex one up.
            // Item stays, so a further click inserts before the vertex just made, and renumbering
            // still starts at the same index.
            NewVertex(road, s.Item, px, py, KorClassic);
            RenumberStart = s.Item;
            s.Count = road.PICount();
            result = 2;
            break;
        case RoadInsertAfter:
            NewVertex(road, s.Item + 1, px, py, KorClassic);
            // Item moves on so that successive clicks chain in order. With five vertices and Item
            // 2, the first click makes vertex 3 and the next makes vertex 4, while RenumberStart
            // stays 3. A vertex added at the very end sets no start, as nothing after it needs a
            // new label.
            ++s.Item;
            if (RenumberStart == -1 && s.Item < road.PICount() - 1)
                RenumberStart = s.Item;
            s.Count = road.PICount();
            result = 2;
            break;
        case RoadMoveVertex:
            if (TRoadPI* pi = road.iPI(s.Item)) {
                pi->X = px;
                pi->Y = py;
            }
            road.Calculate(true);
            break;
        case RoadSetRadius:
            SetRadius(road, s.Item, px, py);
            road.Calculate(true);
            break;
        case RoadCircle:
            // The click is already counted, so the centre goes to index 0 and the rim point to
            // index 1. The first click returns 1 to ask for the rim, the second returns 0. A click
            // with an undefined py is counted but stores no point.
            if (py != Undefined) {
                const size_t at = static_cast<size_t>(s.PrePhase - 1);
                if (s.PrePnt.size() <= at)
                    s.PrePnt.resize(at + 1);
                s.PrePnt[at] = {px, py};
            }
            result = s.PrePhase == 1 ? 1 : 0;
            break;
        default:
            break;
        }
        road.SetLimitsInvalidated(true);
        road.ReCalcLimits();
        return result;
    }

    // From here on it is a mouse move. a and b are the vertices that L1 and L2 are measured to; b
    // starts at n, out of range on purpose, so that appending shows L1 alone.
    const int n = road.PICount();
    int a = s.Item, b = n;
    switch (mode) {
    case RoadInsertBefore:
        a = s.Item - 1;
        b = s.Item;
        break;
    case RoadInsertAfter:
        b = s.Item + 1;
        break;
    case RoadMoveVertex:
    case RoadSetRadius:
        a = s.Item - 1;
        b = s.Item + 1;
        if (mode == RoadMoveVertex) {
            // The preview writes into the road's own vertex, not into a copy. Only the lighter
            // CalculatePreviewOf follows here; the full calculation waits for the final click.
            if (TRoadPI* pi = road.iPI(s.Item)) {
                pi->X = px;
                pi->Y = py;
            }
        } else {
            SetRadius(road, s.Item, px, py);
        }
        road.CalculatePreviewOf(s.Item);
        break;
    default:
        break;
    }
    // A moved or re-curved vertex has a curve group, so the lengths shown are the straights left
    // between groups. An inserted or appended point has no curve yet, so its plain distance to the
    // neighbouring vertices is shown.
    const bool straights = mode == RoadMoveVertex || mode == RoadSetRadius;
    const TRoadPI* cur = road.iPI(s.Item);
    if (a >= 0 && a < n) {
        const double L1 = straights && cur ? cur->CurveStart() - road.iPI(a)->CurveEnd()
                                           : Distance2D(road.iPI(a)->X, road.iPI(a)->Y, s.PreX, s.PreY);
        status = "L1=" + FixedText(L1, 3);
    }
    if (b >= 0 && b < n) {
        const double L2 = straights && cur ? road.iPI(b)->CurveStart() - cur->CurveEnd()
                                           : Distance2D(road.iPI(b)->X, road.iPI(b)->Y, s.PreX, s.PreY);
        if (!status.empty())
            status += ' ';
        status += "L2=" + FixedText(L2, 3);
    }
    return 2;
}

std::string RoadPrePrompt(const TRoadEditState& s)
{
    if (s.PreMode == RoadCircle)
        return TranslateText(s.PrePhase <= 0 ? "Δώστε το κέντρο." : "Δώστε ένα σημείο στην περιφέρεια.");
    return TranslateText("Δώστε συντεταγμένες κορυφής.");
}

int RoadPreDone(TRoad& road, TRoadEditState& s, int baseResult)
{
    const int mode = s.PreMode;
    // Without a final click a road under creation is cancelled, and thereby deleted, while an edit
    // just ends and the existing road stays.
    if (s.PrePhase <= 0)
        return mode == RoadAppend || mode == RoadCircle ? -2 : -1;
    if (mode != RoadCircle && road.PICount() < 2)
        return -2;
    switch (mode) {
    case RoadAppend: {
        // Vertices that all lie on one point make a road of no length.
        const TRoadPI* first = road.iPI(0);
        bool apart = false;
        // Each vertex is compared with the first one; a single vertex more than 1e-6 away is
        // enough, and the loop stops there.
        for (int i = 1; i < road.PICount() && !apart; ++i)
            apart = Distance2D(first->X, first->Y, road.iPI(i)->X, road.iPI(i)->Y) > 1e-6;
        if (!apart) {
            ShowMessageBox(TranslateText("Ο δρόμος δεν έχει μήκος: όλες οι κορυφές του είναι στο ίδιο σημείο."),
                           TMsgKind::Error);
            return -2;
        }
        return -3;
    }
    case RoadInsertBefore:
    case RoadInsertAfter:
    case RoadMoveVertex:
        // Moving a vertex leaves RenumberStart at -1, so labels are renumbered only after an
        // insertion that has vertices behind it.
        if (RenumberStart >= 0)
            road.RenumberTopLabels(RenumberStart, false);
        road.CheckSlavery();
        return -4;
    case RoadSetRadius:
        return -4;
    case RoadCircle: {
        if (s.PrePhase < 2 || s.PrePnt.size() < 2)
            return -2;
        // Form data decides between typed and drawn dimensions. It is cleared on success and on
        // refusal alike, so that the next ring does not take the form's path by mistake.
        const bool form = !s.ExtraData.empty();
        std::string refusal;
        if (!CreateCircularPIs(road, s, form, Undefined, false, &refusal)) {
            s.ExtraData.clear();
            ShowMessageBox(refusal, TMsgKind::Error);
            return -2;
        }
        if (form)
            road.Calculate();
        s.ExtraData.clear();
        return -3;
    }
    default:
        return baseResult;
    }
}

// The member pointers let one loop check, and another clamp, fields of different meaning.
// RingDimensionOutOfBounds returns an index into this table, so a row's place is part of its
// contract with the dialog.
const TRingDimensionBound RingDimensionBounds[7] = {
    {"Διάμετρος εγγεγραμμένου κύκλου (m)", &TGradeOptions::ICD, 10, 3000},
    {"Υπερβατή ζώνη (m)", &TGradeOptions::Apron, 0, 20},
    {"Πλάτος δακτυλίου κυκλοφορίας (m)", &TGradeOptions::RingWidth, 1, 30},
    {"Πλάτος ασφαλτικού ερείσματος (m)", &TGradeOptions::Margin, 0, 10},
    {"Πλάτος εξωτερικού ερείσματος (m)", &TGradeOptions::Shoulder, 0, 10},
    {"Πύκνωση ανά (m)", &TGradeOptions::StationStep, 0.1, 100},
    {"Πρόσθετο πλάτος (m)", &TGradeOptions::InnMargin, 0, 10},
};

namespace {

// The shortest text that reads back as the value ("4205417.1", "nan", "inf").
std::string ShortestText(double v)
{
    // The shortest form of a double needs at most 24 characters, so 32 are enough and the error
    // code of to_chars need not be read.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

}  // namespace

int RingDimensionOutOfBounds(const TGradeOptions& G, std::string& Message)
{
    Message.clear();
    for (size_t i = 0; i < std::size(RingDimensionBounds); ++i) {
        const TRingDimensionBound& b = RingDimensionBounds[i];
        const double v = G.*b.Field;
        // Both bounds are inclusive: a diameter of 10 or 3000 passes. The first dimension that
        // fails ends the search, so the message names just one.
        if (std::isfinite(v) && v >= b.Min && v <= b.Max)
            continue;
        Message = TranslateTextFmt("«%s»: η τιμή πρέπει να είναι από %s έως %s· δόθηκε %s.",
                                   {TranslateText(b.Caption), ShortestText(b.Min), ShortestText(b.Max),
                                    ShortestText(v)});
        return static_cast<int>(i);
    }
    return -1;
}

void LimitToRingDimensionBounds(TGradeOptions& G)
{
    for (const TRingDimensionBound& b : RingDimensionBounds) {
        double& v = G.*b.Field;
        // std::clamp would hand a NaN back unchanged, hence the separate test. A diameter of 5000
        // becomes 3000, but an infinite one becomes 10.
        v = std::isfinite(v) ? std::clamp(v, b.Min, b.Max) : b.Min;
    }
}

bool CreateCircularPIs(TRoad& road, const TRoadEditState& s, bool DataFromForm, double Angle,
                       bool RightTrafficDirectionChanged, std::string* Message)
{
    TRoadOptions& o = road.Options;
    TGradeOptions& g = road.GradeOptions;
    // b is the radius of the road's axis and c the sense in which the vertices run round the
    // centre: +1 by growing angle, -1 by falling angle. A ring drawn with the mouse keeps c = 1.
    double b = 0, c = 1;
    bool newRing = true;
    TRealPoint O{0, 0}, P0{0, 0};
    if (DataFromForm) {
        c = o.RightTrafficDirection ? 1 : -1;
        if (g.Center.xi != Undefined) {
            O = g.Center;
            // When the present carriageway differs from the wanted ring width by more than 0.1,
            // the axis goes to the middle of the ring: ICD 40, Margin 0.5 and RingWidth 8 give b =
            // 20 - 0.5 - 4 = 15.5. Otherwise the outer width is kept and the axis follows from it.
            if (std::fabs(o.PlatosLeft + o.PlatosRight - o.LeaLeft - o.LeaRight - g.RingWidth) > 0.1) {
                b = g.ICD / 2 - g.Margin - g.RingWidth / 2;
            } else {
                newRing = false;
                // After a change of direction the stored widths still belong to the old one, so
                // the outer side is picked by the direction before the change.
                const bool right = o.RightTrafficDirection != RightTrafficDirectionChanged;
                b = g.ICD / 2 - (right ? o.PlatosRight : o.PlatosLeft);
            }
        } else {
            if (s.PrePnt.empty())
                return false;
            O = s.PrePnt[0];
            b = g.ICD / 2 - g.Margin - g.RingWidth / 2;
        }
        if (Angle == Undefined)
            Angle = s.PrePnt.size() >= 2 ? PointBearing(O, s.PrePnt[1]) : 0;
    } else {
        if (s.PrePnt.size() < 2)
            return false;
        O = s.PrePnt[0];
        b = PointDistance(O, s.PrePnt[1]);
        Angle = PointBearing(O, s.PrePnt[1]);
    }
    // The ring starts at the middle of the square's side, 0.4 mm outside
    // the radius, whether typed or clicked: on the radius itself the first
    // and last tangents are as long as their straights, and the calculation
    // finds the curves overlapping by a rounding.
    P0 = {O.xi + (b + 0.0004) * std::cos(DegToRad(Angle)), O.yi + (b + 0.0004) * std::sin(DegToRad(Angle))};
    // Nothing changes before the ring is known to be sound: the diameter
    // the mouse gives is checked as a typed one.
    TGradeOptions checked = g;
    if (!DataFromForm)
        checked.ICD = (b + g.Margin + g.RingWidth / 2) * 2;
    std::string refusal;
    // The plan check runs only when the dimensions hold, so their message is not overwritten. b >
    // 0 needs its own test: ICD 10, Margin 10 and RingWidth 1 are each within bounds, yet give b =
    // -5.5.
    if (RingDimensionOutOfBounds(checked, refusal) < 0 &&
        !(IsProjectCoordinate(O.xi) && IsProjectCoordinate(O.yi) && IsProjectCoordinate(P0.xi) &&
          IsProjectCoordinate(P0.yi) && std::isfinite(b) && b > 0 && std::isfinite(Angle)))
        refusal = TranslateText("Το κέντρο ή η ακτίνα του δακτυλίου είναι εκτός των ορίων του έργου.");
    if (!refusal.empty()) {
        if (Message)
            *Message = refusal;
        return false;
    }
    g.ICD = checked.ICD;
    // Half the diagonal of the square around the ring, so the distance of its corners from the
    // centre. For b = 15.5 it is about 21.921.
    const double a = std::sqrt(2.0) * (b + 0.0004);
    o.DiaRawPikn = true;
    o.DiaRawInsertCardinals = false;
    o.DiaLineStep = o.DiaCurveStep = 10;
    TRoadOptions preset = o;
    if (!RoadTemplate.empty()) {
        try {
            preset.Load(RoadTemplatesFile(), RoadTemplate);
        } catch (const std::exception&) {
            // The road's own values stand in for an unreadable preset.
        }
    }
    // Changing the dimensions of an existing ring in the same direction skips this, so cross
    // slopes set by the user survive. The preset supplies only the outer shoulder's slope.
    if (RightTrafficDirectionChanged || newRing) {
        if (c > 0) {
            o.MaxEpCurve = o.EpNormLeft = o.EpErismaLeft = -std::fabs(o.EpNormLeft);
            o.EpNormRight = std::fabs(o.EpNormRight);
            o.EpErismaRight = preset.EpErismaRight;
        } else {
            o.MaxEpCurve = o.EpNormRight = o.EpErismaRight = -std::fabs(o.EpNormRight);
            o.EpNormLeft = std::fabs(o.EpNormLeft);
            o.EpErismaLeft = preset.EpErismaLeft;
        }
    }
    if (DataFromForm) {
        double& outer = c > 0 ? o.PlatosRight : o.PlatosLeft;
        double& inner = c > 0 ? o.PlatosLeft : o.PlatosRight;
        // With b = 15.5, ICD 40, RingWidth 8, Margin 0.5 and InnMargin 0.3, outer is 4.5 and inner
        // 8 - 4.5 + 0.3 + 0.5 = 4.3. Less both margins that is 8 again, which is how a later edit
        // recognises an unchanged ring width.
        outer = g.ICD / 2 - b;
        inner = g.RingWidth - outer + g.InnMargin + g.Margin;
        o.ErismaLeft = g.Apron;
        o.ErismaRight = g.Shoulder;
        o.LeaLeft = g.InnMargin;
        o.LeaRight = g.Margin;
        // The values above are written for an inner side on the left. The exchange must come
        // before the lane widths below, which subtract each side's own margin.
        if (c < 0) {
            std::swap(o.ErismaLeft, o.ErismaRight);
            std::swap(o.LeaLeft, o.LeaRight);
        }
        o.PlatosCircLeft = o.PlatosLeft - o.LeaLeft;
        o.PlatosCircRight = o.PlatosRight - o.LeaRight;
        o.CircLane = std::min(o.PlatosCircLeft, o.PlatosCircRight);
        o.DiaLineStep = o.DiaCurveStep = g.StationStep;
    }
    // The first and the last vertex share this point, which closes the road. The four corners
    // between them lie at 45, 135, 225 and 315 degrees from Angle, in the sense of c.
    NewVertex(road, -1, P0.xi, P0.yi, KorClassic);
    for (int i = 1; i <= 4; ++i) {
        const double dir = DegToRad(Angle + c * (i * 90 - 45));
        TRoadPI* pi = NewVertex(road, -1, O.xi + a * std::cos(dir), O.yi + a * std::sin(dir), KorClassic);
        for (int k : {0, 2})
            if (auto* t = dynamic_cast<TKlothElement*>(pi->Element(k))) {
                // Without transitions each corner is a plain quarter circle whose tangent equals
                // b. Half a side is b + 0.0004, so 0.4 mm of straight remains at both ends of the
                // road and 0.8 mm between arcs.
                t->R = b;
                t->L = t->e = t->A = 0;
            }
        if (auto* arc = dynamic_cast<TCycleElement*>(pi->Element(1))) {
            arc->R = b;
            arc->e1 = arc->e2 = 0;
        }
    }
    NewVertex(road, -1, P0.xi, P0.yi, KorClassic);
    return true;
}

int ZeroTangentTest(const TRoad& road, int i)
{
    const int n = road.PICount();
    int lo = 0, hi = n - 1;
    if (const auto& interchanges = RoadServices().DivergeInterchanges)
        for (const TRoadServices::TDivergeEnd& e : interchanges(road)) {
            // A diverge holds the vertices at the end where it joins, one more with an egg. With
            // eight vertices and an egg, i may run from 3 to 6 if it joins at the start, and from
            // 1 to 4 if at the end.
            if (e.DstInversed)
                hi = e.UseEgg ? n - 3 : n - 2;
            else
                lo = e.UseEgg ? 2 : 1;
        }
    if (!(lo < i && i < hi) || !ClothoidVertex(road, i))
        return 0;
    double before, after;
    Straights(road, i, before, after);
    // Straights within 1 mm of each other count as equal. One of 0.5 mm or less counts as used up,
    // which covers the 0.1 mm that ZeroTangent leaves, so a vertex already treated yields 0.
    if (std::fabs(before - after) < 0.001)
        return before > 0.0005 ? 3 : 0;
    if (before < after)
        return before > 0.0005 ? 1 : 0;
    return after > 0.0005 ? 2 : 0;
}

void ZeroTangent(TRoad& road, int i, double f)
{
    const int n = road.PICount();
    if (!(0 < i && i < n - 1) || !ClothoidVertex(road, i))
        return;
    TRoadPI* pi = road.iPI(i);
    auto* arc = dynamic_cast<TCycleElement*>(pi->Element(1));
    auto* in = dynamic_cast<TKlothElement*>(pi->Element(0));
    auto* out = dynamic_cast<TKlothElement*>(pi->Element(2));
    if (!arc || !in || !out)
        return;
    // The block is opened only after the early returns, so none of them leaves it open, and the
    // road is recorded before its elements change.
    TUndo* undo = road.Project() ? road.Project()->OrizUndo.get() : nullptr;
    if (undo) {
        undo->NewBlock(TranslateText(f != 0 ? "Υποδιπλασιασμός ευθυγραμμίας." : "Μηδενισμός ευθυγραμμίας."));
        undo->AddAction(3, &road);
    }
    f = std::clamp(f, 0.0, 1.0);
    double before, after;
    Straights(road, i, before, after);
    double T;
    TKlothElement* given;
    TKlothElement* other;
    // T is the tangent length the group should get on the side of the shorter straight. With 80
    // from the vertex to the previous group's end, a straight of 20 and f = 0.5, T is 69.9999
    // instead of 60. The 0.0001 keeps the curves from touching. Equal straights take the second
    // branch.
    if (before < after) {
        double xth, x, y;
        road.EndofPrevKor(i, xth, x, y);
        T = Distance2D(pi->X, pi->Y, x, y) - 0.0001 - before * f;
        given = in;
        other = out;
    } else {
        const TRealPoint next = road.iPI(i + 1)->CurveStartXY();
        T = Distance2D(pi->X, pi->Y, next.xi, next.yi) - 0.0001 - after * f;
        given = out;
        other = in;
    }
    // Both clothoid parameters stay, so the radius is the one unknown; it is solved for the side
    // whose tangent is given, and the other tangent follows from it.
    const double R = KlothRadiusFromTangentByParams(180 - pi->Beta, T, given->A, other->A);
    arc->R = R;
    for (TKlothElement* t : {in, out}) {
        t->R = R;
        KlothParams(R, t->A, t->L, t->e, 0);
    }
    arc->e1 = in->e;
    arc->e2 = out->e;
    road.CalculateWithJunctions();
    if (undo)
        undo->BlockDone();
}

}  // namespace vialtro

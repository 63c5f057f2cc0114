// THoriz: a road end lying on another road turned into an interchange, and
// the tests of such an end before it is turned into a junction.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/horiz.h"
#include "road/junction_ramps.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

// Projects an end vertex of one road onto another road's axis and, where it lies within the deck
// edge, creates an interchange there. Control runs from ConvertToDiverge through DetectDiverge and
// DetectDivergeEx, which checks the geometry, to NewDetectedInterchange, which creates, fills,
// validates and, on failure, deletes the interchange. The state handed along is its DivergeRec.
// InitInterchangeFromDivRoad must set DstInversed there before DetectInterValuesFromDstRoad runs,
// because that flag decides which vertex and which end of its curve the values come from.
// CanDetectDivergeAndMerge and ShowDetectDivergeAndMergeItem are const queries that create
// nothing.
bool THoriz::CanDetectDivergeAndMerge(const TRoad& Main, const TRoadPI& K) const
{
    const TRoad* road = K.Road();
    if (!Main.Calculated || !road || road == &Main || road->PICount() < 2)
        return false;
    const int k = road->IndexOfPI(&K);
    if (k != 0 && k != road->PICount() - 1)
        return false;
    const TRoadPI* P = road->iPI(k == 0 ? 1 : -2);
    if (!P || !std::isfinite(K.X) || !std::isfinite(K.Y))
        return false;
    double d = 0;
    const double s = Main.KmPosOfPoint(TRealPoint{K.X, K.Y}, d);
    if (s == Undefined || !std::isfinite(s) || !std::isfinite(d))
        return false;
    // The sign of d picks the deck edge on the point's own side. Magnitudes are compared below, so
    // an edge width of -3.75 accepts d = -3 but rejects d = -3.75, a point exactly on the edge.
    const TParLine* deck = Main.ParLineByID(d < 0 ? -101 : 101);
    const double w = deck ? deck->GetWidthAtXth(s) : Undefined;
    // Written as a negated "greater than" so that a NaN width is rejected as well.
    if (w == Undefined || !(std::fabs(w) > std::fabs(d)))
        return false;
    // With both vertices at one place the leg has no direction to measure.
    if (P->X == K.X && P->Y == K.Y)
        return false;
    const double leg = AngleOfVector(P->X - K.X, P->Y - K.Y);
    // A leg drawn at 30 degrees comes back from its coordinates a hair
    // below it.
    const double azimuth = Main.ItemsofAxis(s);
    // Passes from 30 degrees upwards, whereas DetectDivergeEx takes legs up to 30; with the two
    // tolerances a leg of exactly 30 degrees passes both.
    return azimuth != Undefined && LineAngleDifference(leg, azimuth) >= 30 - 1e-9;
}

bool THoriz::ShowDetectDivergeAndMergeItem(const TRoad& Road1, const TRoad& Road2) const
{
    // Tries both ends of the other road against the main one; the caller runs it both ways round,
    // since either road may be the one that ends on the other.
    auto ends = [this](const TRoad& main, const TRoad& other) {
        const TRoadPI* first = other.iPI(0);
        const TRoadPI* last = other.iPI(-1);
        return (first && CanDetectDivergeAndMerge(main, *first)) || (last && CanDetectDivergeAndMerge(main, *last));
    };
    return ends(Road1, Road2) || ends(Road2, Road1);
}

// ---- road ends into interchanges ----

namespace {

// The end vertex's index in its road (0 or the last), -1 for an inner one.
int EndIndex(const TRoad& road, const TRoadPI& K)
{
    const int k = road.IndexOfPI(&K);
    if (k == 0)
        return 0;
    if (k >= 0 && k == road.PICount() - 1)
        return k;
    return -1;
}

}  // namespace

// Copies the option defaults first (kind 1 direct ramp, 2 loop, anything else the general ones),
// then writes the values measured from the two roads over them. If a road or one of the first two
// vertices is missing it returns early, leaving the record partly filled.
void THoriz::InitInterchangeFromDivRoad(TInterchange& inter, TRoadPI& K, int kind)
{
    TDivergeRec& rec = inter.DivergeRec;
    if (kind == 1) {
        DirectRampOptionsToDiverge(DirectRampDefaults(), rec);
    } else if (kind == 2) {
        LoopOptionsToDiverge(LoopDefaults(), rec);
    } else {
        DefaultDivergeRec().CopyDivergeOptionsToRec(rec);
    }
    TRoad* road = K.Road();
    TRoad* main = inter.MainRoad();
    if (!road || !main)
        return;
    const bool first = road->IndexOfPI(&K) == 0;
    // K1 is the joining end and K2, K3 follow inwards from it: vertices 0, 1, 2 at the start of
    // the road, or 5, 4, 3 at the end of one with six vertices.
    TRoadPI* K1 = road->iPI(first ? 0 : -1);
    TRoadPI* K2 = road->iPI(first ? 1 : -2);
    TRoadPI* K3 = road->iPI(first ? 2 : -3);
    rec.DstInversed = !first;
    rec.DstSign = first ? 1 : -1;
    if (!K1 || !K2)
        return;
    inter.X = K1->X;
    inter.Y = K1->Y;
    double d = 0;
    rec.Xth = main->KmPosOfPoint(TRealPoint{K1->X, K1->Y}, d);
    const double s2 = main->KmPosOfPoint(TRealPoint{K2->X, K2->Y}, d);
    rec.DstApoklisi = rec.Xth < s2;
    // The side is taken midway between K2 and K3, farther along the road than K1, which lies on
    // the main road's deck. Without K3 the midpoint is K2 itself.
    const TRoadPI* far = K3 ? K3 : K2;
    main->KmPosOfPoint(TRealPoint{(K2->X + far->X) / 2, (K2->Y + far->Y) / 2}, d);
    rec.SrcSide = d < 0 ? -1 : 1;
    // Direction and side together decide. With K1 at station 500 and K2 at 560, side 1 gives a
    // diverge and side -1 does not; with K2 at 440 it is the reverse.
    rec.Diverge = (rec.DstApoklisi && rec.SrcSide == 1) || (!rec.DstApoklisi && rec.SrcSide == -1);
    DetectInterValuesFromDstRoad(inter, K2, K3, nullptr);
    // The widths of an interchange already on the same diverging road replace the defaults, so
    // that the two agree; this has to come after the defaults are copied.
    if (const TInterchange* other = GetInterchangeOnSameDiverge(&inter)) {
        rec.SrcTotalRoadLane = other->DivergeRec.SrcTotalRoadLane;
        rec.DstRoadWidth = other->DivergeRec.DstRoadWidth;
        rec.DstRoadLEA = other->DivergeRec.DstRoadLEA;
        rec.DstRoadErisma = other->DivergeRec.DstRoadErisma;
    }
}

// Returns the finished interchange, or null after deleting the one it had begun. The caller must
// have checked the end vertex and the angle already.
TInterchange* THoriz::NewDetectedInterchange(TRoad& Main, TRoadPI& K, const TRampOptions& Options, bool ShowDialog,
                                             bool NoUseEgg, int kind)
{
    TRoad* road = K.Road();
    if (!road)
        return nullptr;
    TInterchange* inter = NewInterchange();
    if (!inter)
        return nullptr;
    inter->MainRoadId = Main.RoadSetID;
    inter->DivergeRoadId = road->RoadSetID;
    inter->DivergeRec.DetectedOrMoved = true;
    inter->DivergeRec.DivLock = true;
    InitInterchangeFromDivRoad(*inter, K, kind);
    // The same end already joined to the same road nearby.
    for (int i = 0; TInterchange* other = iInterchange(i); ++i) {
        // Needs the Xth that the initialisation has just measured. Stations 250.0 and 250.6 count
        // as the same place, 250.0 and 251.0 do not.
        if (other != inter && other->MainRoadId == inter->MainRoadId &&
            other->DivergeRoadId == inter->DivergeRoadId &&
            std::fabs(other->DivergeRec.Xth - inter->DivergeRec.Xth) < 1) {
            DeleteJunction(inter);
            return nullptr;
        }
    }
    if (ShowDialog) {
        // With a dialog requested but no hook installed, the creation is cancelled just as if the
        // user had declined.
        const auto& edit = InterchangeHooks().EditNewInterchange;
        if (!edit || !edit(*inter)) {
            DeleteJunction(inter);
            return nullptr;
        }
    }
    TInterchange* S = GetInterchangeOnSameDiverge(inter);
    // False only when a calculated interchange that is not inversed shares the diverging road; the
    // widths copied from it then stay, and the options do not overwrite them.
    const bool ownWidths = !S || S->DivergeRec.DstInversed || !S->Calculated;
    TDivergeRec& rec = inter->DivergeRec;
    // An Undefined SrcRoadLane marks the whole option set as absent, which is how DetectDiverge
    // calls in.
    if (Options.SrcRoadLane != Undefined) {
        rec.DstWidenLength = Options.DstWidenLength;
        rec.SrcRoadLane = Options.SrcRoadLane;
        rec.SrcTotalRoadLane = Options.SrcTotalRoadLane;
        rec.SrcRoadTransLEA = Options.SrcRoadTransLEA;
        rec.DecelerationLength = Options.DecelerationLength;
        rec.TransLength = Options.TransLength;
        if (ownWidths) {
            rec.DstRoadWidth = Options.DstRoadWidth;
            rec.DstRoadErisma = Options.DstRoadErisma;
            rec.DstRoadLEA = Options.DstRoadLEA;
        }
    }
    // A lane that does not fit is shortened, its taper first.
    const double oldLane = rec.DecelerationLength;
    const double oldTrans = rec.TransLength;
    int error = 0;
    bool valid = inter->IsValid(error, inter);
    // Steps of 10 until the record validates or nothing more may be cut. With a taper of 40, a
    // lane of 100 and D1Length 60, the taper goes to 30, 20, 10, then the lane to 90, 80, 70,
    // where it stops because 70 is not above 70.11.
    while (!valid) {
        if (rec.TransLength > 15)
            rec.TransLength -= 10;
        else if (rec.DecelerationLength > rec.D1Length + 10.11)
            rec.DecelerationLength -= 10;
        else
            break;
        valid = inter->IsValid(error, inter);
    }
    if (!valid) {
        if (ShowDialog)
            ShowMessageBox(InterchangeErrorText(error, true), TMsgKind::Error);
        DeleteJunction(inter);
        return nullptr;
    }
    if (ShowDialog && (rec.DecelerationLength != oldLane || rec.TransLength != oldTrans)) {
        const std::string text =
            TranslateTextFmt("Μειώθηκε το μήκος λωρίδας αλλαγής ταχύτητας απο %f σε %f.",
                             {oldLane + oldTrans, rec.DecelerationLength + rec.TransLength}) +
            "\r" + TranslateTextFmt("Μειώθηκε το μήκος συναρμογής απο %f σε %f.", {oldTrans, rec.TransLength});
        ShowCustomDialog(inter->InterName(), text, TMsgKind::Information, MsgButtons({TMsgButton::OK}));
    }
    if (ownWidths)
        SetDstRoadOptions(*inter, !S);
    NewDivergeRoad(*inter, Undefined, false, false, false, NoUseEgg);
    // When the two interchanges depend on each other, the other one is marked for recalculation
    // instead of finalizing here.
    if (S && DependentDiverges(inter, S))
        MarkForRecalcInterchanges(*S);
    else
        FinalizeInterchanges();
    return inter;
}

bool THoriz::DetectDivergeEx(TRoad& Main, TRoadPI& K, const TRampOptions& Options, bool ShowDialog, bool NoUseEgg,
                             int kind)
{
    TRoad* road = K.Road();
    // Three vertices are required, one more than CanDetectDivergeAndMerge asks for, because the
    // set-up reads K1, K2 and K3 inwards from the end.
    if (!Main.Calculated || !road || road == &Main || road->PICount() <= 2)
        return false;
    const int k = EndIndex(*road, K);
    if (k < 0 || !std::isfinite(K.X) || !std::isfinite(K.Y))
        return false;
    double d = 0;
    const double s = Main.KmPosOfPoint(TRealPoint{K.X, K.Y}, d);
    if (s == Undefined || !std::isfinite(s) || !std::isfinite(d))
        return false;
    const TParLine* deck = Main.ParLineByID(d < 0 ? -101 : 101);
    const double w = deck ? deck->GetWidthAtXth(s) : Undefined;
    if (w == Undefined || !(std::fabs(w) > std::fabs(d)))
        return false;
    if (GetIntersectionWithHelpRoad_Connected(&Main) || GetIntersectionWithHelpRoad_Connected(road))
        return false;
    const TRoadPI* P = road->iPI(k == 0 ? 1 : -2);
    if (!P || (P->X == K.X && P->Y == K.Y))
        return false;
    const double leg = AngleOfVector(P->X - K.X, P->Y - K.Y);
    // A leg drawn at 30 degrees comes back from its coordinates a hair
    // above it.
    if (const double azimuth = Main.ItemsofAxis(s); azimuth == Undefined || LineAngleDifference(leg, azimuth) > 30 + 1e-9) {
        // Shown even when ShowDialog is false; the earlier refusals return without a message.
        ShowMessageBox(TranslateText("Μη αποδεκτή γωνία μεταξύ των δρόμων."), TMsgKind::Error);
        return false;
    }
    TInterchange* inter = NewDetectedInterchange(Main, K, Options, ShowDialog, NoUseEgg, kind);
    if (!inter)
        return false;
    TProject* project = Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    // The creation is recorded only inside an undo block that the caller has already started.
    if (undo && undo->StartedBlock())
        undo->AddAction(atCreated, inter);
    return true;
}

bool THoriz::DetectDiverge(TRoad& Main, TRoadPI& K, bool ShowDialog, bool NoUseEgg, int kind)
{
    TRampOptions none;
    none.SrcRoadLane = Undefined;
    return DetectDivergeEx(Main, K, none, ShowDialog, NoUseEgg, kind);
}

void THoriz::ConvertToDiverge(const std::vector<TRoad*>& Selected)
{
    if (Selected.size() != 2 || !Selected[0] || !Selected[1] || Selected[0] == Selected[1]) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε δύο δρόμους."), TMsgKind::Error);
        return;
    }
    // Each end is tried with the dialog on, the egg allowed and kind 0, that is with the general
    // defaults.
    const bool made = ConvertRoadEnds(*Selected[0], *Selected[1], [this](TRoad& main, TRoadPI& K) {
        return DetectDiverge(main, K, true, false, 0);
    });
    if (!made)
        ShowMessageBox(TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού ή συμβολής."), TMsgKind::Error);
}

// ---- values read back from the diverging road ----

namespace {

// A clothoid's or an egg's parameter, a circle's radius and an element's
// start station; -98765 when the vertex has no such element there.
double ElementParam(const TRoadPI& v, int i)
{
    const TKorElement* e = v.Element(i);
    // A missing element is a null pointer, on which both casts yield null, so the result is
    // Undefined.
    if (const auto* k = dynamic_cast<const TKlothElement*>(e))
        return k->A;
    if (const auto* g = dynamic_cast<const TEggElement*>(e))
        return g->A;
    return Undefined;
}

double ElementRadius(const TRoadPI& v, int i)
{
    const auto* c = dynamic_cast<const TGeneralCycleElement*>(v.Element(i));
    return c ? c->R : Undefined;
}

double ElementStart(const TRoadPI& v, int i)
{
    const TKorElement* e = v.Element(i);
    return e ? e->Kilopos : Undefined;
}

// A value found is kept, a missing one leaves the field as it was.
void Take(double& field, double value)
{
    if (value != Undefined && std::isfinite(value))
        field = value;
}

// Radius and the two parameters of the egg combination at V, read from the
// end the flag gives.
void ReadEggCurve(const TRoadPI& V, bool fromEnd, TDivergeRec& rec)
{
    // Negative indexes count from the end. On a curve of five elements, 2 and -3 are the same
    // middle element, so DstParam is the same either way, while the radius and DstParam2 come from
    // opposite ends.
    if (!fromEnd) {
        Take(rec.DstRadius, ElementRadius(V, -2));
        Take(rec.DstParam2, ElementParam(V, -1));
        Take(rec.DstParam, ElementParam(V, -3));
    } else {
        Take(rec.DstRadius, ElementRadius(V, 1));
        Take(rec.DstParam2, ElementParam(V, 0));
        Take(rec.DstParam, ElementParam(V, 2));
    }
}

}  // namespace

void THoriz::DetectInterValuesFromDstRoad(TInterchange& inter, TRoadPI* K2, TRoadPI* K3, TInterchange* second)
{
    // An installed hook replaces the whole reading below, including the fallback for null
    // vertices.
    if (const auto& f = InterchangeHooks().DetectInterValuesFromDstRoad) {
        f(inter, K2, K3, second);
        return;
    }
    if (!K2)
        K2 = inter.DstBasicKoryfh();
    if (!K3)
        K3 = inter.DstBasicKoryfhforAngles();
    if (!K2 || !K3)
        return;
    TDivergeRec& rec = inter.DivergeRec;
    // The flag is only ever raised here; a true value set earlier survives.
    if ((K2->KorType == 20 || K2->KorType == 21) && K3->Beta < K2->Beta)
        rec.UseEgg = true;
    // V is whichever of the two comes first along the diverging road: K2 when the road starts at
    // the interchange, K3 when it ends there.
    TRoadPI* V = rec.DstInversed ? K3 : K2;
    TRoadPI* U = rec.DstInversed ? K2 : K3;
    const TRoad* road = V->Road();
    const TRoadPI* first = road ? road->iPI(0) : nullptr;
    const TRoadPI* last = road ? road->iPI(-1) : nullptr;
    const bool calculated = road && road->Calculated && first && last;
    if (K2->KorType == 1) {
        // A Beta of 150 gives a DstAngle of 30.
        rec.DstAngle = 180 - K2->Beta;
        Take(rec.DstRadius, ElementRadius(*K2, 1));
        const double a0 = ElementParam(*K2, 0), a1 = ElementParam(*K2, -1);
        Take(rec.DstParam, rec.DstInversed ? a1 : a0);
        Take(rec.DstParam2, rec.DstInversed ? a0 : a1);
        if (calculated) {
            if (!rec.DstInversed)
                Take(rec.D1Length, K2->CurveStart());
            else if (K2->CurveEnd() != Undefined)
                rec.D1Length = std::fabs(K2->CurveEnd() - last->KKiloPos);
        }
        return;
    }
    if (V->KorType != 20)
        return;
    // Without the egg the combination is read from the other end.
    const bool f = rec.UseEgg ? rec.DstInversed : !rec.DstInversed;
    // Works out to K3's Beta with the egg and K2's without it, whichever way the road runs, since
    // f and the choice of V both turn on DstInversed.
    rec.DstAngle = 180 - (f ? V->Beta : U->Beta);
    ReadEggCurve(*V, f, rec);
    if (!calculated)
        return;
    if (!rec.UseEgg) {
        const double at = f ? V->CurveEnd() : V->CurveStart();
        if (at != Undefined)
            rec.D1Length = std::fabs(at - (f ? last->KKiloPos : first->KKiloPos));
    } else {
        // Measured from the joining end of the road: if it ends at 400 and element -2 starts at
        // 310, D1Length becomes 90.
        const double s = ElementStart(*V, f ? -2 : 2);
        if (s != Undefined)
            rec.D1Length = f ? last->KKiloPos - s : s - first->KKiloPos;
    }
}

// Refreshes just the radius and the two parameters from the curve as it now stands; the angle,
// D1Length and UseEgg stay untouched. A vertex of another type changes nothing.
void THoriz::SyncRadiusParams(TInterchange& inter)
{
    TDivergeRec& rec = inter.DivergeRec;
    const TRoadPI* V = rec.DstInversed ? inter.DstBasicKoryfhforAngles() : inter.DstBasicKoryfh();
    if (V && V->KorType == 20)
        ReadEggCurve(*V, rec.DstInversed, rec);
}

// Reads the element that ReadEggCurve uses for DstParam, but into the caller's variable, which
// keeps its value when no parameter is found; the record itself is not changed.
void THoriz::GetParamFromDivRoad(TInterchange& inter, double& DstParam)
{
    const TDivergeRec& rec = inter.DivergeRec;
    const TRoadPI* V = rec.DstInversed ? inter.DstBasicKoryfhforAngles() : inter.DstBasicKoryfh();
    if (V && V->KorType == 20)
        Take(DstParam, ElementParam(*V, rec.DstInversed ? 2 : -3));
}

}  // namespace vialtro

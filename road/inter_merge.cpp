// A merge of two branch roads into a main road: its record and copies, its
// roads by id, the cut and widening of the branches' edge lines at their
// crossing and the common stations of the branches near the junction.
#include "core/real_point.h"
#include "core/translate.h"
#include "core/message_box.h"
#include "document/field_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "document/stream_helpers.h"
#include "geometry/kor_element.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/record_reader.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>
#include <vector>

namespace vialtro {

// Keeps a merge junction as ids of a main road, two branches and a help road, and looks the roads
// up by id whenever it works on them. CreateHelpRoad continues a copy of the main road with the
// curve and far end of the chosen branch. MergeParLines cuts the branches' edge lines where they
// cross and stores the crossings in this record. Piknosi reads those stored crossings to name
// stations on the first branch and repeat them on the second, so they must be computed or loaded
// before it runs. A coordinate equal to Undefined means that there is no such crossing.
TInterMerge::TInterMerge(THoriz* aOwner) : TPlanJunction(aOwner) {}

std::string TInterMerge::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Συγχωνεύσεις") : TranslateText("Συγχώνευση#Junction#");
}

std::unique_ptr<TCloneable> TInterMerge::NewClone(TCloneable*) const
{
    return std::make_unique<TInterMerge>(Plan());
}

void TInterMerge::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    // The cast is to a reference, so a target that is no TInterMerge throws std::bad_cast instead
    // of being half copied.
    auto& c = dynamic_cast<TInterMerge&>(clone);
    // Every stored field: a copy that kept only the handle would bring back
    // another merge when an undo restores it.
    c.MainRoadId = MainRoadId;
    c.Road1Id = Road1Id;
    c.Road2Id = Road2Id;
    c.HelpRoadId = HelpRoadId;
    c.SelectedRoadId = SelectedRoadId;
    c.OriginalX = OriginalX;
    c.OriginalY = OriginalY;
    c.HandleX = HandleX;
    c.HandleY = HandleY;
    c.MainRoadSign = MainRoadSign;
    c.OdoCrossX = OdoCrossX;
    c.OdoCrossY = OdoCrossY;
    c.KatCrossX = KatCrossX;
    c.KatCrossY = KatCrossY;
    c.LeaCrossX = LeaCrossX;
    c.LeaCrossY = LeaCrossY;
    c.LeaCrossX2 = LeaCrossX2;
    c.LeaCrossY2 = LeaCrossY2;
    c.Name = Name;
    c.OrizSession = OrizSession;
    c.SetSelected(GetSelected());
}

// ---- stream ----

void TInterMerge::SaveToStream(TStream& St) const
{
    // The order of the fields is the format: four ids, the handle, the side flag, the selected id,
    // then ten coordinates. LoadFromStream reads the same sequence, so a field added or moved here
    // must be added or moved there too.
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (int32_t v : {MainRoadId, Road1Id, Road2Id, HelpRoadId})
        w.Int32(v);
    w.Double(HandleX);
    w.Double(HandleY);
    w.Bool(MainRoadSign);
    w.Int32(SelectedRoadId);
    for (double v : {OriginalX, OriginalY, OdoCrossX, OdoCrossY, KatCrossX, KatCrossY, LeaCrossX, LeaCrossY,
                     LeaCrossX2, LeaCrossY2})
        w.Double(v);
    StreamEndRecord(St);
}

void TInterMerge::LoadFromStream(TStream& St)
{
    TBoundedGrxItem::LoadFromStream(St);
    ReadRecordFields(St, [&](TRecordReader& r) {
        for (int32_t* v : {&MainRoadId, &Road1Id, &Road2Id, &HelpRoadId})
            r.Int32(*v);
        r.FiniteDouble(HandleX);
        r.FiniteDouble(HandleY);
        r.Bool(MainRoadSign);
        r.Int32(SelectedRoadId);
        for (double* v : {&OriginalX, &OriginalY, &OdoCrossX, &OdoCrossY, &KatCrossX, &KatCrossY, &LeaCrossX,
                          &LeaCrossY, &LeaCrossX2, &LeaCrossY2})
            r.FiniteDouble(*v);
    });
}

// ---- roads ----

TRoad* TInterMerge::RampRoad() const { return SelectedRoadId == Road1Id ? Road1() : Road2(); }

// The counterpart of RampRoad. When SelectedRoadId matches neither branch, for example -1,
// RampRoad gives the second branch and this one the first.
TRoad* TInterMerge::NotRampRoad() const { return SelectedRoadId == Road1Id ? Road2() : Road1(); }

double TInterMerge::SplitXth() const
{
    // MainRoadSign means that the junction is at the main road's start, where CreateHelpRoad puts
    // the branch's vertices in front. The branch is then the first part of the joined road and its
    // end is the split; otherwise the main road comes first.
    const TRoad* road = MainRoadSign ? RampRoad() : MainRoad();
    return road ? road->EndXth() : Undefined;
}

void TInterMerge::ProposeRoads(int32_t& Id1, int32_t& Id2) const
{
    const TRoad* r1 = Road1();
    const TRoad* r2 = Road2();
    // The branch whose last vertex has the smaller chainage is proposed first: with 120 on road 1
    // and 300 on road 2, Id1 becomes Road1Id. On a tie, or when a branch is missing or empty, road
    // 2 comes first.
    const bool road1First = r1 && r2 && r1->PICount() > 0 && r2->PICount() > 0 &&
                            r2->iPI(-1)->KKiloPos > r1->iPI(-1)->KKiloPos;
    Id1 = road1First ? Road1Id : Road2Id;
    Id2 = road1First ? Road2Id : Road1Id;
}

namespace {

// The clothoids and the arc of a clothoid group (nullptr where missing).
TTransitionFields* GroupTransition(TRoadPI& pi, int i)
{
    // Callers pass 0 for the entry clothoid and -1 for the exit one. An end element of another
    // kind fails the cast and also gives nullptr.
    return pi.ElementCount() > 0 ? dynamic_cast<TTransitionFields*>(pi.Element(i)) : nullptr;
}

TCycleElement* GroupArc(TRoadPI& pi)
{
    for (int i = 0; i < pi.ElementCount(); ++i)
        if (auto* arc = dynamic_cast<TCycleElement*>(pi.Element(i)))
            return arc;
    return nullptr;
}

double Dist(const TRoadPI& a, const TRoadPI& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

}  // namespace

bool TInterMerge::CreateHelpRoad()
{
    // No chosen ramp ends quietly with false; the failures below also show a message.
    if (SelectedRoadId < 0)
        return false;
    TRoad* main = MainRoad();
    // Unlike RampRoad, an id that matches neither branch gives no road here, so a stale selection
    // is refused instead of falling to road 2.
    TRoad* ramp = SelectedRoadId == Road1Id ? Road1() : SelectedRoadId == Road2Id ? Road2() : nullptr;
    auto* plan = dynamic_cast<THoriz*>(Owner);
    if (!ramp || !main || !plan || main->PICount() < 2 || ramp->PICount() < 2) {
        ShowMessageBox(TranslateText("Λάθος"), TMsgKind::Error);
        return false;
    }
    TRampOptions O;
    RampOptionsFromDiverge(O, DefaultDivergeRec());
    TProject* project = Project();
    TManager* manager = project ? project->Manager.get() : nullptr;
    TRoad* help = nullptr;
    if (HelpRoadId < 0) {
        help = plan->NewRoad(true);
        HelpRoadId = help->RoadSetID;
    } else if (!(help = plan->RoadByRoadSetID(HelpRoadId))) {
        // The help road is gone but its id is still stored. The replacement takes over that id, so
        // HelpRoadId stays valid.
        help = plan->NewRoad(false);
        help->RoadSetID = HelpRoadId;
        if (manager)
            manager->FixIntegrity();
    }
    main->CloneObject(*help);
    // Set again after the copy, so that the help road keeps its own id whatever CloneObject
    // carried over from the main road.
    help->RoadSetID = HelpRoadId;
    // The copy's structures are structures of their own.
    if (manager)
        for (const auto& t : help->Texnika)
            t->SetID(manager->AllocateTexnikoID());
    if (TRoadSet* set = help->GetRoadSet())
        set->Name = main->Name() + "+" + ramp->Name();
    const double toFirst = std::hypot(help->iPI(0)->X - HandleX, help->iPI(0)->Y - HandleY);
    const double toLast = std::hypot(help->iPI(-1)->X - HandleX, help->iPI(-1)->Y - HandleY);
    // True when the handle is nearer the start: 5 from the first vertex and 400 from the last
    // gives true. A tie counts as the end.
    MainRoadSign = toFirst < toLast;
    // The junction vertex of the help road becomes a vertex without curve.
    TRoadPI& J = *help->iPI(MainRoadSign ? 0 : -1);
    // Finds which end of the ramp touches the junction vertex. With g = 300 and m = 2 it is the
    // last one, so atRampLast is true.
    const double g = Dist(J, *ramp->iPI(0)), m = Dist(J, *ramp->iPI(-1));
    const bool atRampLast = g > m;
    J.KorType = KorClassic;
    J.DefaultElements();
    // Zero clothoids and a zero radius leave the vertex a plain corner, without the curve data
    // that DefaultElements put there.
    for (int i : {0, -1})
        if (TTransitionFields* t = GroupTransition(J, i))
            t->A = t->L = t->e = 0;
    if (TCycleElement* arc = GroupArc(J))
        arc->R = 0;
    J.MaxEpCurve = -ramp->Options.EpNormLeft;
    // The branch's curve.
    TRoadPI& V = *ramp->iPI(atRampLast ? 1 : -2);
    // The default radius and parameters hold only when the branch's vertex is not of the classic
    // kind. A classic vertex supplies its own values, and a missing arc or clothoid counts as 0.
    double r = O.DstRadius, a1 = O.DstParam, a2 = O.DstParam2;
    if (V.KorType == KorClassic) {
        const TCycleElement* arc = GroupArc(V);
        const TTransitionFields* in = GroupTransition(V, 0);
        const TTransitionFields* out = GroupTransition(V, -1);
        r = arc ? arc->R : 0;
        a1 = in ? in->A : 0;
        a2 = out ? out->A : 0;
    } else if (!atRampLast) {
        std::swap(a1, a2);
    }
    // The help road passes the ramp in the ramp's own direction when both flags agree: far end
    // first, junction last, or the reverse. When they differ it runs against it, so entry and exit
    // clothoids change places. For the defaults, together with the swap above, the result depends
    // on MainRoadSign alone: they are exchanged exactly when it is false.
    if (atRampLast != MainRoadSign)
        std::swap(a1, a2);
    const std::string prefix = TranslateText("Κ#PI#");
    // Vertices are added outward from the junction, at the front or at the back. The curve vertex
    // must therefore come before the far end: the result reads far, curve, junction or junction,
    // curve, far.
    TRoadPI* N1 = MainRoadSign ? help->NewPI(0) : help->NewPI();
    N1->X = V.X;
    N1->Y = V.Y;
    if (MainRoadSign)
        N1->TopLabel = prefix + TranslateText("Β#PI Created by Junction#");
    N1->KorType = KorClassic;
    N1->DefaultElements();
    for (auto [i, a] : {std::pair{0, a1}, std::pair{-1, a2}})
        if (TTransitionFields* t = GroupTransition(*N1, i)) {
            t->A = a;
            t->R = r;
            KlothParams(r, t->A, t->L, t->e, 0);
        }
    if (TCycleElement* arc = GroupArc(*N1))
        arc->R = r;
    const TRoadPI& far = *ramp->iPI(atRampLast ? 0 : -1);
    TRoadPI* N2 = MainRoadSign ? help->NewPI(0) : help->NewPI();
    N2->X = far.X;
    N2->Y = far.Y;
    if (MainRoadSign)
        N2->TopLabel = prefix + TranslateText("Α#PI Created by Junction#");
    N2->KorType = KorClassic;
    N2->DefaultElements();
    // Needed once all vertices and elements are in place, since the geometry copied from the main
    // road does not include the added part.
    help->Calculate();
    if (TRoadSet* set = help->GetRoadSet(); set && set->Diagrammata)
        for (int code : {-4, 4})
            set->Diagrammata->DeleteDiagram(code);
    return true;
}

TInterMergeHooks& InterMergeHooks()
{
    // One table for the whole program, built on first use. It is returned by reference, so a step
    // assigned through it is seen by every later call.
    static TInterMergeHooks hooks;
    return hooks;
}

int32_t TInterMerge::AskRampRoad()
{
    int32_t id1 = -1, id2 = -1;
    ProposeRoads(id1, id2);
    const auto& ask = InterMergeHooks().AskRampRoad;
    // Without a registered question the answer is -1, a negative id that CreateHelpRoad refuses as
    // a selection.
    return ask ? ask(*this, id1, id2) : -1;
}

void TInterMerge::CreateMergedProfile()
{
    if (const auto& step = InterMergeHooks().CreateMergedProfile)
        step(*this);
}

void TInterMerge::UpdateSecondaryLses()
{
    if (const auto& step = InterMergeHooks().UpdateSecondaryLses)
        step(*this);
}

int TInterMerge::RoadSign(const TRoad* road) const
{
    // A missing or empty road counts as -1, the same as a road that starts at the junction, so
    // this value alone does not prove that the road exists.
    if (!road || road->PICount() == 0)
        return -1;
    const TRoadPI* first = road->iPI(0);
    const TRoadPI* last = road->iPI(-1);
    const double toFirst = std::hypot(HandleX - first->X, HandleY - first->Y);
    const double toLast = std::hypot(HandleX - last->X, HandleY - last->Y);
    // 1 when the road ends at the junction, -1 when it starts there: 200 from the first vertex and
    // 10 from the last gives 1. This is the opposite sense to MainRoadSign, which is true at the
    // start.
    return toFirst > toLast ? 1 : -1;
}

// ---- the branches' edge lines ----

bool TInterMerge::Cut2ParLines(int Road1Sign, int Road2Sign, int ParID, double& CutX, double& CutY)
{
    TRoad* road1 = Road1();
    TRoad* road2 = Road2();
    const THoriz* plan = Plan();
    if (!road1 || !road2 || !plan)
        return false;
    // The sign of a line's id picks the side of the road. Two branches that both end at the
    // junction, with ParID 245, use -245 on the first and 245 on the second. A branch running the
    // other way has its sides exchanged, so its sign flips too.
    TParLine* P1 = road1->ParLineByID(-Road1Sign * ParID);
    TParLine* P2 = road2->ParLineByID(Road2Sign * ParID);
    std::vector<TRealPoint> crossings;
    // Without a crossing CutX and CutY keep their values, so callers copy them only after a true
    // result.
    if (plan->FindRoadCross(P1, P2, crossings, 0.1) == 0)
        return false;
    const TRealPoint T = crossings.front();
    // Each line is lifted from the crossing towards the junction end of its road, which is the
    // road's end for sign 1 and its start for -1.
    P1->PenUpFromToEnd(T.xi, T.yi, Road1Sign == 1);
    P2->PenUpFromToEnd(T.xi, T.yi, Road2Sign == 1);
    CutX = T.xi;
    CutY = T.yi;
    return true;
}

void TInterMerge::MergeParLines()
{
    TRoad* road1 = Road1();
    TRoad* road2 = Road2();
    for (TRoad* road : {road1, road2})
        if (road) {
            ClearDiaplats(road);
            road->DiaplatChanged();
        }
    // Either road may still be null here: RoadSign accepts that and Cut2ParLines then returns
    // false, so the dereferences further down are reached only with both roads present.
    const int s1 = RoadSign(road1), s2 = RoadSign(road2);
    double x = 0, y = 0;
    // The order matters. This first crossing sets the place and width of the widenings; the last
    // cut below meets the widened lines and goes into LeaCrossX2 and LeaCrossY2. Without a first
    // crossing nothing is widened and the stored crossings stay unchanged.
    if (!Cut2ParLines(s1, s2, 245, x, y))
        return;
    LeaCrossX = x;
    LeaCrossY = y;
    // Each branch's hard-shoulder line narrows to the crossing over 5 m,
    // 10 m before it on the branch's side of the junction.
    auto widen = [this, x, y](TRoad& road, int id, int s) {
        double d = 0;
        const double xth = road.KmPosOfPoint(TRealPoint{x, y}, d);
        if (xth == Undefined || !std::isfinite(d))
            return;
        TDiaplat* w = road.NewDiaplat(id, -1);
        if (!w)
            return;
        // Moves away from the junction on either kind of branch: a crossing at 300 gives 290 for
        // sign 1 and 310 for sign -1.
        w->SetXth(xth - 10.0 * s);
        // The width is stored as a negative number on both sides, so a distance of 7.5 or -7.5
        // gives -7.5.
        w->SetWidth(-std::fabs(d));
        w->SetLength(5);
        w->SetR1(0);
        w->SetR2(0);
        w->SetDiaplType(2);
        w->CreatedBy = this;
        w->OwnerKind = JunctionMerge;
        w->StoredCreator = -1;
    };
    // These ids must be the ones Cut2ParLines picks for 245, or the widening would land on the
    // opposite edge from the crossing.
    widen(*road1, -s1 * 245, s1);
    widen(*road2, s2 * 245, s2);
    if (Cut2ParLines(s1, s2, 51, x, y)) {
        OdoCrossX = x;
        OdoCrossY = y;
    }
    if (Cut2ParLines(s1, s2, 101, x, y)) {
        KatCrossX = x;
        KatCrossY = y;
    }
    if (Cut2ParLines(s1, s2, 245, x, y)) {
        LeaCrossX2 = x;
        LeaCrossY2 = y;
    }
}

// ---- common stations ----

namespace {

// The station of the point on the road; -98765 when the point has none or
// is undefined.
double StationOf(const TRoad& road, double x, double y)
{
    if (x == Undefined || y == Undefined)
        return Undefined;
    double d = 0;
    return road.KmPosOfPoint(TRealPoint{x, y}, d);
}

// A named station at the chainage; nothing for an undefined chainage or
// one off the road.
TDiaPlace* NamedStation(TRoad& road, double xth, const std::string& name)
{
    // The Undefined chainage is tested by name as well as by sign, so a failed station lookup can
    // be passed in directly and simply yields no station.
    if (xth == Undefined || !std::isfinite(xth) || xth < 0)
        return nullptr;
    TDiaPlace* d = road.AddDiaPlace(xth);
    if (d)
        d->Name = name;
    return d;
}

}  // namespace

void TInterMerge::Piknosi()
{
    TRoad* road1 = Road1();
    TRoad* road2 = Road2();
    if (!road1 || !road2 || road1->PICount() < 2)
        return;
    const int s1 = RoadSign(road1), s2 = RoadSign(road2);
    // Beyond the deck crossing as far as the hard-shoulder crossing lies
    // before it.
    const bool pDefined = KatCrossX != Undefined && KatCrossY != Undefined && LeaCrossX != Undefined &&
                          LeaCrossY != Undefined;
    // Mirrors the hard-shoulder crossing through the deck crossing: with x at 90 and 100 the point
    // gets 110.
    const double Px = pDefined ? 2 * KatCrossX - LeaCrossX : Undefined;
    const double Py = pDefined ? 2 * KatCrossY - LeaCrossY : Undefined;

    const double p1 = StationOf(*road1, Px, Py);
    double A = 0, Omega = Undefined, from = 0, to = 0;
    // A is the junction end of road 1 and Omega the inner limit of the curve element nearest to
    // it: the start of the last element when the road ends here, the end of the first when it
    // starts here.
    if (s1 == 1) {
        A = road1->EndXth();
        from = p1;
        to = A;
        const int n = road1->PICount();
        const TRoadPI* pi = road1->iPI(-2);
        // A vertex of kind 21 next to the end is passed over for the one before it, which exists
        // only from three vertices up.
        if (pi && pi->KorType == 21 && n >= 3)
            pi = road1->iPI(-3);
        if (pi && pi->ElementCount() > 0)
            Omega = pi->Element(pi->ElementCount() - 1)->Kilopos;
    } else {
        A = 0;
        from = 0;
        to = p1;
        const TRoadPI* pi = road1->iPI(1);
        if (pi && pi->ElementCount() > 0)
            Omega = pi->Element(0)->EndKiloPos();
    }
    // Old stations between the mirrored point and the junction go before the new ones are named;
    // done later, this would delete the new ones as well.
    if (p1 != Undefined)
        road1->DeleteDiaplacesXth(from, to);

    // An Omega that practically coincides with A gets no station of its own.
    const bool withOmega = Omega != Undefined && std::fabs(Omega - A) > 0.001;
    TDiaPlace* dA = NamedStation(*road1, A, TranslateText("Α#Junction station name#"));
    TDiaPlace* dOmega = withOmega ? NamedStation(*road1, Omega, TranslateText("Ω#Junction station name#")) : nullptr;
    TDiaPlace* dDelta =
        NamedStation(*road1, StationOf(*road1, OdoCrossX, OdoCrossY), TranslateText("Δ#Junction station name#"));
    TDiaPlace* dEpsilon =
        NamedStation(*road1, StationOf(*road1, KatCrossX, KatCrossY), TranslateText("Ε#Junction station name#"));
    TDiaPlace* dZeta = NamedStation(*road1, p1, TranslateText("Ζ#Junction station name#"));

    const double p2 = StationOf(*road2, Px, Py);
    const double D = withOmega ? std::fabs(Omega - A) : 0;
    const double end2 = road2->EndXth();
    // Puts Omega on road 2 at the same distance from the junction as on road 1. With A = 500 and
    // Omega = 460, D is 40; a second branch ending here at 380 gets 340, one starting here gets
    // 40.
    const double C = s2 == 1 ? end2 - D : D;
    if (p2 != Undefined) {
        if (s2 == 1)
            road2->DeleteDiaplacesXth(p2, end2);
        else
            road2->DeleteDiaplacesXth(0, p2);
    }
    // Road 2 takes its stations from those made on road 1, so a name that found no place there is
    // left out here too. This follows the clearing of road 2 for the same reason as on road 1.
    if (dA)
        road2->Piknosi1DiaplaceFrom(*dA);
    if (dOmega && D > 0.001)
        road2->Piknosi1DiaplaceFrom(*dOmega, C);
    if (dDelta)
        road2->Piknosi1DiaplaceFrom(*dDelta, OdoCrossX, OdoCrossY);
    if (dEpsilon)
        road2->Piknosi1DiaplaceFrom(*dEpsilon, KatCrossX, KatCrossY);
    if (dZeta)
        road2->Piknosi1DiaplaceFrom(*dZeta, Px, Py);
    if (const auto& redraw = RoadServices().ChangeWorld)
        redraw(*road1);
}

}  // namespace vialtro

/*
 * Manages a road's vertex list and what hangs on it, and answers questions about the chain of
 * curve groups, the road's shape and its limits. Vertices are reached through iPI, which accepts
 * indexes from the end and returns nullptr outside the list. Adding a vertex or moving the road
 * drops the station index; the transforms then move the owned items, clear the slope ticks and
 * calculate again. The chain queries read the stations and elements which that calculation leaves
 * on the vertices. The name and road set are looked up through RoadSetID in the project's manager.
 * Messages gather in RoadMsg until they are shown in the pane.
 */
#include "road/road.h"
#include "road/road_limits.h"

#include <string_view>

#include "core/message_box.h"
#include "core/log.h"
#include "core/msg_event.h"
#include "core/program_settings.h"
#include "core/road_templates.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_design.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road_axis_cache.h"
#include "road/road_built_lines.h"
#include "road/road_station_index.h"
#include "road/road_pi.h"
#include "road/road_record.h"
#include "road/road_services.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>

namespace vialtro {

void InitRoadOptions(TRoad& road)
{
    road.RoadSetID = -1;
    DefaultRoadOptions(road.Options);
    // The preset the "Road Template" setting names; the defaults stay when
    // it is missing.
    if (!RoadTemplate.empty()) {
        // A preset that cannot be read is only logged, so constructing a road does not fail
        // because of it.
        try {
            road.Options.Load(RoadTemplatesFile(), RoadTemplate);
        } catch (const std::exception& e) {
            LogLine(std::string("Could not read the road template: ") + e.what());
        }
    }
}

void TRoad::CopyFromGeneralPrintOptions()
{
    PrintOptions = GeneralPrintOptions();
    // The vertex tables were measured under the former options and must be measured again before
    // use.
    PinakakiMetricsReady = false;
}

void TRoad::CopyToGeneralPrintOptions() const { GeneralPrintOptions() = PrintOptions; }

std::string TRoad::LayerWithSuffix(const std::string& mainString) const { return mainString + "_" + Name(); }

// The replacement runs over the joined name, so characters from the road's name are covered too:
// "AXIS" with a road "A/1" in front becomes "A_1_AXIS". The cast to unsigned char keeps bytes
// above 127, as in Greek text, from comparing as negative and being taken for control characters.
std::string TRoad::LayerWithSuffixDxf(const std::string& mainString) const
{
    std::string layer = mainString;
    if (PrintOptions.AddLayerSuffix)
        layer = PrintOptions.LayerSuffixInFront ? Name() + "_" + mainString : mainString + "_" + Name();
    // Characters a DXF layer name may not hold, and control characters.
    for (char& c : layer)
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>/\\\":;?*|=,`").find(c) != std::string_view::npos)
            c = '_';
    return layer;
}

// The safety table and the swept path come from optional services; without a service the member
// stays null.
TRoad::TRoad(TCloneable* aOwner) : TBoundedGrxItem(aOwner)
{
    InitRoadOptions(*this);
    PrintOptions = GeneralPrintOptions();
    TRoadServices& services = RoadServices();
    if (services.NewSafetyTable)
        SafetyTable = services.NewSafetyTable(*this);
    SetHelpId(1520);
    // Set after InitRoadOptions, so 1.3 holds whatever the road template gave.
    Options.NeededVisLengthMul = 1.3;
    if (services.NewSweptPath)
        SweptPath = services.NewSweptPath(*this);
}

// Defined here because road.h only forward-declares many of the types its unique_ptr members own,
// and destroying them needs the full types.
TRoad::~TRoad() = default;

TRoadPrintRecord* TRoad::GetVisibilityPrint()
{
    if (!VisibilityPrint) {
        if (const auto& make = RoadServices().NewVisibilityPrint)
            VisibilityPrint = make(*this);
        // Covers both a missing service and one that returned nothing, so the caller gets a record
        // in either case. The road keeps ownership.
        if (!VisibilityPrint)
            VisibilityPrint = std::make_unique<TRoadKeptRecord>(this);
    }
    return VisibilityPrint.get();
}

TCloneable* TRoad::UndoCompanion(int actType)
{
    // A changed road takes its profile and sections back with it when the
    // automatic updates follow its edits.
    if (actType == atModified) {
        // The design goes along only while it follows the road; otherwise nullptr leaves the road
        // on its own.
        TRoadSet* set = GetRoadSet();
        TRoadSetDesign* design = set ? set->Design() : nullptr;
        return design && design->Follows() ? design : nullptr;
    }
    // A road made takes the road set made with it (and what its first
    // calculation put there); one made or deleted alone takes the road set
    // that holds nothing else.
    if (actType != atDeleted && actType != atCreated)
        return nullptr;
    TProject* project = Project();
    if (!project || !project->Manager)
        return nullptr;
    return actType == atCreated ? project->Manager->RoadSetOfNewRoad(RoadSetID)
                                : project->Manager->RoadSetOnlyOfRoad(RoadSetID);
}

// ---- vertices ----

TRoadPI* TRoad::iPI(int i) const
{
    // With five vertices, -1 gives the last and -5 the first; -6 is still negative after the
    // addition and gives nullptr.
    const int n = PICount();
    if (i < 0)
        i += n;
    return i >= 0 && i < n ? PIList[static_cast<size_t>(i)].get() : nullptr;
}

// The list owns the new vertex and the returned pointer is only borrowed. An index equal to the
// count appends as well. Later vertices shift by one but keep their labels, so an insertion can
// leave two equal labels until RenumberTopLabels runs. Nothing is calculated here.
TRoadPI* TRoad::NewPI(int i)
{
    ForgetStationIndex();
    auto pi = std::make_unique<TRoadPI>(this);
    TRoadPI* raw = pi.get();
    int index;
    if (i < 0 || i >= PICount()) {
        PIList.push_back(std::move(pi));
        index = PICount() - 1;
    } else {
        PIList.insert(PIList.begin() + i, std::move(pi));
        index = i;
    }
    raw->TopLabel = VertexLabelPrefix() + std::to_string(index + 1);
    return raw;
}

// The hint is tried first to save the search; a wrong or out-of-range one only costs the walk
// through the list.
int TRoad::IndexOfPI(const TRoadPI* pi, int hint) const
{
    const int n = PICount();
    if (hint >= 0 && hint < n && PIList[static_cast<size_t>(hint)].get() == pi)
        return hint;
    for (int k = 0; k < n; ++k)
        if (PIList[static_cast<size_t>(k)].get() == pi)
            return k;
    return -1;
}

int TRoad::KoryfhofDoubleS()
{
    const int n = PICount();
    if (n <= 4)
        return -1;
    // The bounds keep i - 1 and i + 1 on inner vertices, since the ends have no turn. The first
    // change of side decides: inner turns left, left, right, left give vertex 3, while left,
    // right, right give -1 because the side does not change back at once.
    for (int i = 2; i <= n - 3; ++i) {
        const bool here = iPI(i)->LeftTurnKor();
        if (here != iPI(i - 1)->LeftTurnKor())
            return iPI(i + 1)->LeftTurnKor() != here ? i : -1;
    }
    return -1;
}

namespace {

// The number after the prefix of a label; -1 without the prefix or number.
long LabelNumber(const std::string& label, const std::string& prefix)
{
    // The rest of the label after the prefix has to be a number in full: with prefix "K", "K12"
    // gives 12, while "K12a", "K-3" and "K" alone give -1.
    const size_t at = label.find(prefix);
    if (at == std::string::npos)
        return -1;
    const std::string rest = label.substr(at + prefix.size());
    long v = -1;
    const auto res = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (res.ec != std::errc() || res.ptr != rest.data() + rest.size() || v < 0)
        return -1;
    return v;
}

}  // namespace

// Counts on from the vertex before iKor: if that one is "K4", iKor becomes "K5" and the next "K6".
// A reference label without a number ends the call before the user is asked anything.
void TRoad::RenumberTopLabels(int iKor, bool DontAsk)
{
    const TRoadPI* ref = iPI(iKor > 0 ? iKor - 1 : 0);
    if (!ref)
        return;
    const std::string prefix = VertexLabelPrefix();
    long k = LabelNumber(ref->TopLabel, prefix);
    if (k < 0)
        return;
    if (!DontAsk && ShowCustomDialog(TranslateText("Αρίθμηση κορυφών."),
                                     TranslateText("Θέλετε να αλλάξουν τα ονόματα των επόμενων κορυφών;"),
                                     TMsgKind::Confirmation,
                                     MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // From the first vertex there is no predecessor to count from, so numbering restarts and
    // vertex 0 gets 1. Its old label still had to hold a number to get this far.
    if (iKor == 0)
        k = 0;
    for (int j = std::max(iKor, 0); j < PICount(); ++j)
        iPI(j)->TopLabel = prefix + std::to_string(++k);
}

// Alpha and Delta are the directions from the vertex to its previous and next neighbours, Beta the
// angle between them and Lamda their bisector, all in degrees. An end vertex, which lacks a
// neighbour, gets the fixed directions 0 and 90.
void TRoad::GetKorAngles(int iKor, double& Alpha, double& Delta, double& Beta, double& Lamda) const
{
    const int n = PICount();
    if (iKor > 0 && iKor < n - 1) {
        const TRoadPI* p = iPI(iKor);
        const TRoadPI* q = iPI(iKor - 1);
        const TRoadPI* r = iPI(iKor + 1);
        Alpha = AngleOfVector(q->X - p->X, q->Y - p->Y);
        Delta = AngleOfVector(r->X - p->X, r->Y - p->Y);
    } else {
        Alpha = 0;
        Delta = 90;
    }
    Lamda = (Alpha + Delta) / 2;
    Beta = std::fabs(Alpha - Delta);
    // The plain mean points to the wrong side when the directions lie across zero. For 350 and 30,
    // Beta is 320 and Lamda 190; they become 40 and 10.
    if (Beta > 180) {
        Beta = 360 - Beta;
        Lamda += 180;
        if (Lamda >= 360)
            Lamda -= 360;
    }
}

// ---- transforms ----

void TRoad::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    ForgetStationIndex();
    // An unset centre must keep the exact Undefined value; shifted, it would no longer be
    // recognised as unset.
    if (GradeOptions.Center.xi != Undefined && GradeOptions.Center.yi != Undefined) {
        GradeOptions.Center.xi += XOff;
        GradeOptions.Center.yi += YOff;
    }
    for (const auto& pi : PIList)
        pi->Translate(XOff, YOff, ZOff);
    for (const auto& line : ParLinesList)
        line->Translate(XOff, YOff, ZOff);
    for (const auto& place : DiaPlaceList)
        place->Translate(XOff, YOff, ZOff);
    for (const auto& widening : DiaplatList)
        widening->Translate(XOff, YOff, ZOff);
    // Only structures that are also graphic items can be moved; the cast passes over the others.
    for (const auto& structure : Texnika)
        if (auto* item = dynamic_cast<TGrxItem*>(structure.get()))
            item->Translate(XOff, YOff, ZOff);
    // Comes after everything has moved: the ticks hold old coordinates, and stations and curve
    // elements are worked out again from the moved vertices.
    ResetPranh();
    Calculate(false);
}

namespace {

// The vertices, parallel lines, stations, widenings and structures.
template <class F>
void ForEachOwnedItem(TRoad& road, F f)
{
    // Used by Rotate and Scale. Translate walks the same five lists in its own loops, so a new
    // kind of owned item has to be added there as well.
    for (const auto& pi : road.PIList)
        f(*pi);
    for (const auto& line : road.ParLinesList)
        f(*line);
    for (const auto& place : road.DiaPlaceList)
        f(*place);
    for (const auto& widening : road.DiaplatList)
        f(*widening);
    for (const auto& structure : road.Texnika)
        if (auto* item = dynamic_cast<TGrxItem*>(structure.get()))
            f(*item);
}

}  // namespace

void TRoad::Rotate(double XOff, double YOff, double aAngle)
{
    TBoundedGrxItem::Rotate(XOff, YOff, aAngle);
    ForgetStationIndex();
    if (GradeOptions.Center.xi != Undefined && GradeOptions.Center.yi != Undefined) {
        const double s = std::sin(DegToRad(aAngle)), c = std::cos(DegToRad(aAngle));
        RotatePointSinCos(XOff, YOff, GradeOptions.Center.xi, GradeOptions.Center.yi, s, c, GradeOptions.Center.xi,
                          GradeOptions.Center.yi);
    }
    ForEachOwnedItem(*this, [&](TGrxItem& item) { item.Rotate(XOff, YOff, aAngle); });
    ResetPranh();
    Calculate(false);
}

void TRoad::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    TBoundedGrxItem::Scale(XOff, YOff, ScaleX, ScaleY);
    ForgetStationIndex();
    // A zero factor would collapse the centre onto the base point, so the ring settings are then
    // left alone. Otherwise the centre moves away from the base point: base 100, centre 130 and
    // factor 2 give 160. ICD is a single length and follows ScaleX.
    if (ScaleX != 0 && ScaleY != 0 && GradeOptions.Center.xi != Undefined && GradeOptions.Center.yi != Undefined) {
        GradeOptions.Center.xi = XOff + (GradeOptions.Center.xi - XOff) * ScaleX;
        GradeOptions.Center.yi = YOff + (GradeOptions.Center.yi - YOff) * ScaleY;
        GradeOptions.ICD *= ScaleX;
    }
    ForEachOwnedItem(*this, [&](TGrxItem& item) { item.Scale(XOff, YOff, ScaleX, ScaleY); });
    ResetPranh();
    Calculate(false);
}

// ---- road set ----

TRoadSet* TRoad::GetRoadSet() const
{
    // Looked up afresh on each call, so no pointer to the road set is held here that could outlive
    // it. Callers must expect nullptr, as Name does by returning an empty text.
    const TProject* project = Project();
    return project && project->Manager ? project->Manager->RoadSetById(RoadSetID) : nullptr;
}

std::string TRoad::Name() const
{
    const TRoadSet* set = GetRoadSet();
    return set ? set->Name : std::string();
}

std::string TRoad::ObjectName(bool Plural, const TFloatData& floatData) const
{
    if (Plural)
        return TranslateText("Δρόμοι");
    std::string s = TranslateTextFmt("Δρόμος (%s)", {Name()});
    // Item counts vertices only in selection mode 0; in another mode, or out of range, the road is
    // named alone.
    if (floatData.Item >= 0 && floatData.SelMode == 0 && floatData.Item < PICount()) {
        const std::string caption = TranslateText("Κορυφή");
        const std::string& label = iPI(floatData.Item)->TopLabel;
        if (!caption.empty() && !label.empty())
            s += " , " + caption + " " + label;
    }
    return s;
}

// ---- messages ----

void TRoad::SaveRoadMessage(int aType, const std::string& str, std::unique_ptr<TMsgEvent> MsgEvent)
{
    // A preview calculates repeatedly during an edit, and its messages would pile up in the list.
    if (FPreviewing)
        return;
    std::string text;
    switch (aType) {
    case 2:
        text = TranslateTextFmt("[Λάθος] %s", {str});
        break;
    case 3:
        text = TranslateTextFmt("[Προειδοποίηση] %s", {str});
        break;
    case 1:
        text = TranslateTextFmt("[Πληροφορία] %s", {str});
        break;
    default:
        text = str;
        break;
    }
    if (!MsgEvent) {
        // An event of its own, stamped like every other.
        MsgEvent = NewMsgEvent(1, 0, 0);
        MsgEvent->EventType = 0;
    }
    // Overwrites the type of a passed event too. UncalculatedReason finds errors by this value,
    // not by the text's prefix.
    MsgEvent->ErrorType = aType;
    RoadMsg.push_back({std::move(text), std::move(MsgEvent)});
}

void TRoad::ClearRoadMsg()
{
    while (!RoadMsg.empty())
        RoadMsg.pop_back();
}

// Without a message pane nothing is shown, the status bar included. The pane receives plain
// pointers to events that RoadMsg still owns.
void TRoad::ShowRoadMessages() const
{
    const TRoadServices& services = RoadServices();
    TRoadMessagePane* pane = services.MessagePane ? services.MessagePane(*this) : nullptr;
    if (!pane)
        return;
    pane->ClearOrizMessages();
    for (const TRoadMessage& m : RoadMsg)
        pane->AddOrizMessage(m.Text, m.Event.get(), 0);
    // The junctions on the road were calculated with it: what they said
    // follows (an intersection that failed with the road, for one).
    if (const auto* plan = dynamic_cast<const THoriz*>(Owner)) {
        const auto say = [&](const TPlanJunction& j, std::initializer_list<const TRoad*> Roads) {
            // A junction speaks here only if it was calculated in the same session as the road and
            // this road is one of those listed for it; older messages would describe another
            // state.
            if (j.OrizSession != OrizSession || std::find(Roads.begin(), Roads.end(), this) == Roads.end())
                return;
            for (const TJunctionMessage& m : j.MessageList)
                pane->AddOrizMessage(m.Text, nullptr, 0);
        };
        for (const auto& j : plan->InterSectionList)
            say(*j, {j->MainRoad(), j->SecRoad()});
        for (const auto& j : plan->InterChangeList)
            say(*j, {j->MainRoad(), j->DivergeRoad()});
        for (const auto& j : plan->InterMergeList)
            say(*j, {j->MainRoad()});
    }
    // A road left uncalculated says why in the status bar too.
    if (!Calculated && services.StatusMessage)
        if (const std::string why = UncalculatedReason(); !why.empty())
            services.StatusMessage(*this, why);
}

std::string TRoad::UncalculatedReason() const
{
    if (Calculated)
        return {};
    // The first error in the order of saving wins; the general sentence serves when the road is
    // uncalculated without one.
    for (const TRoadMessage& m : RoadMsg)
        if (m.Event && m.Event->ErrorType == 2)
            return m.Text;
    return TranslateTextFmt("Ο δρόμος (%s) δεν μπορεί να υπολογιστεί.", {Name()});
}

// ---- limits ----

void TRoad::ReCalcLimits() { ReCalcRoadLimits(*this, 0, PICount() - 1); }

// Recomputes the limits of vertices From to To and of those marked invalid, yet builds the road's
// box anew from every vertex point, because a box that is only expanded could never shrink.
void ReCalcRoadLimits(TRoad& Road, int From, int To)
{
    Road.ClearLimits();
    for (int i = 0; i < Road.PICount(); ++i) {
        TRoadPI& pi = *Road.iPI(i);
        if ((i >= From && i <= To) || pi.GetLimitsInvalidated())
            pi.ReCalcLimits();
        Road.ExpandLimits(pi.X, pi.Y);
    }
    Road.SetLimitsInvalidated(false);
    if (!Road.Calculated)
        return;
    for (int i = 0; i < Road.PICount(); ++i) {
        const TRoadPI& pi = *Road.iPI(i);
        // The tables are placed beside their vertices once the road is
        // calculated; before, they wait at the origin.
        Road.ExpandLimits(pi.Pinakaki.X, pi.Pinakaki.Y);
        // Element 1 of a classic curve is its arc when the curve has one; the centre is taken into
        // the box along with the table.
        if (pi.KorType == KorClassic)
            if (const auto* arc = dynamic_cast<const TGeneralCycleElement*>(pi.Element(1)))
                Road.ExpandLimits(arc->XO, arc->YO);
    }
}

TRealPoint TRoad::GetBarycenter() const
{
    TRealPoint p;
    // Without vertices the point stays as constructed.
    if (PICount() > 0)
        ItemsofAxis(iPI(-1)->KKiloPos / 2, p);
    return p;
}

// ---- chain helpers ----

TRoadPI* TRoad::PrevKorPI(int aNPoint) const
{
    if (aNPoint < 0)
        aNPoint += PICount();
    const TRoadPI* prev = iPI(aNPoint - 1);
    // For vertex 0 the lookup above has wrapped round to the last vertex, so the index itself is
    // tested before prev is used.
    if (aNPoint - 1 < 0 || !prev)
        return nullptr;
    // An auxiliary vertex is the second one of a curve over two vertices, and the curve belongs to
    // the vertex before it. With a curve over vertices 1 and 2, the group before vertex 3 is that
    // of vertex 1.
    if (prev->KorType == KorAuxiliary)
        return aNPoint - 2 >= 0 ? iPI(aNPoint - 2) : nullptr;
    return iPI(aNPoint - 1);
}

TRoadPI* TRoad::KorEndPI(int index) const
{
    TRoadPI* pi = iPI(index);
    if (!pi)
        return nullptr;
    // These kinds span two vertices, so the group ends on the next one; nullptr when the list
    // stops before it. The index is made positive first because index + 1 would turn -1 into 0.
    if (pi->KorType == KorEgg || pi->KorType == KorTwoClassic || pi->KorType == KorTwoArcs) {
        if (index < 0)
            index += PICount();
        return index + 1 < PICount() ? iPI(index + 1) : nullptr;
    }
    return pi;
}

double TRoad::KorEndXth(int index) const
{
    if (index < 0)
        index += PICount();
    if (index == 0)
        return 0;
    const TRoadPI* pi = iPI(index);
    if (!pi)
        return Undefined;
    // The curve data sit on the first vertex of the pair, so the auxiliary one steps back to ask
    // for the end.
    if (pi->KorType == KorAuxiliary && index >= 1)
        pi = iPI(index - 1);
    return pi->CurveEnd();
}

void TRoad::EndofPrevKor(int aNPoint, double& Xth, double& X, double& Y) const
{
    if (aNPoint < 0)
        aNPoint += PICount();
    // Nothing but the road's start lies before vertex 1, so station 0 and the first vertex's point
    // are given, or zeros for an empty road.
    if (aNPoint <= 1 || PICount() == 0) {
        Xth = 0;
        const TRoadPI* first = iPI(0);
        X = first ? first->X : 0;
        Y = first ? first->Y : 0;
        return;
    }
    const TRoadPI* prev = PrevKorPI(aNPoint);
    if (!prev) {
        Xth = 0;
        X = iPI(0)->X;
        Y = iPI(0)->Y;
        return;
    }
    // A vertex without elements is a bare corner and ends where it stands.
    if (prev->ElementCount() == 0) {
        Xth = prev->KKiloPos;
        X = prev->X;
        Y = prev->Y;
        return;
    }
    const TKorElement* last = prev->Element(-1);
    // The end is the last element's start plus its length: 120 and 30 give 150.
    Xth = last->Kilopos + last->Length;
    X = last->X2;
    Y = last->Y2;
}

// Beyond the last vertex the answer is that vertex's station, or 0 for an empty road.
void TRoad::StartofNextKor(int aNPoint, double& Xth) const
{
    if (aNPoint < 0)
        aNPoint += PICount();
    if (aNPoint + 1 >= PICount()) {
        const TRoadPI* last = iPI(-1);
        Xth = last ? last->KKiloPos : 0;
        return;
    }
    int a = aNPoint + 1;
    // If the next vertex is auxiliary, it shares the curve of aNPoint, whose own start is then
    // used.
    if (iPI(a)->KorType == KorAuxiliary)
        a = aNPoint;
    Xth = iPI(a)->CurveStart();
}

// ---- shape ----

double TRoad::EndXth() const { return PICount() > 0 ? iPI(-1)->CurveEnd() : 0; }

bool TRoad::IsMainOf(const TRoad& Other) const
{
    for (const auto& place : Other.DiaPlaceList)
        if (place->MainRoadId == RoadSetID)
            return true;
    return false;
}

bool TRoad::IsRoadClosed() const
{
    if (PICount() <= 2)
        return false;
    const TRoadPI* a = iPI(0);
    const TRoadPI* b = iPI(-1);
    // The ends count as one point when they differ by less than 0.01 in X and in Y separately.
    return std::fabs(a->X - b->X) < 0.01 && std::fabs(a->Y - b->Y) < 0.01;
}

bool TRoad::IsCircularRoad(TRealPoint& Center) const
{
    Center = {Undefined, Undefined};
    const int n = PICount();
    if (n < 5)
        return false;
    const TRealPoint ref = iPI(1)->GetCircleCenter();
    TRealPoint sum{0, 0};
    // The inner vertices after the first must share its circle centre to within 0.01, or Center
    // stays Undefined. The mean leaves out vertex 1, which is only the reference: with six
    // vertices, i runs 2, 3, 4, and the divisor n - 3 is 3.
    for (int i = 2; i <= n - 2; ++i) {
        const TRealPoint c = iPI(i)->GetCircleCenter();
        if (PointDistance(c, ref) >= 0.01)
            return false;
        sum.xi += c.xi;
        sum.yi += c.yi;
    }
    Center = {sum.xi / (n - 3), sum.yi / (n - 3)};
    return true;
}

// A closed road answers by its geometry, true when vertex 1 turns right; an open one falls back on
// the traffic side option. Vertex 1 exists here because a closed road has more than two vertices.
bool TRoad::IsClosedRoadImperial()
{
    if (IsRoadClosed())
        return !iPI(1)->LeftTurnKor();
    return !Options.RightTrafficDirection;
}

// Answers -1 for the end vertices, for kinds without an arc and where the expected element is not
// an arc. An auxiliary vertex takes the curve of the one before it.
double TRoad::GetMinRadiusOnKoryfh(int K) const
{
    const int n = PICount();
    if (K < 0)
        K += n;
    if (K <= 0 || K >= n - 1)
        return -1;
    const TRoadPI* pi = iPI(K);
    if (pi->KorType == KorAuxiliary)
        pi = iPI(K - 1);
    auto radius = [pi](int i) {
        const TKorElement* e = pi->Element(i);
        if (const auto* arc = dynamic_cast<const TGeneralCycleElement*>(e))
            return arc->R;
        return -1.0;
    };
    switch (pi->KorType) {
    case KorClassic:
    case KorCubic:
    case KorKanistr:
        return radius(1);
    case KorEgg:
        if (const auto* egg = dynamic_cast<const TEggElement*>(pi->Element(2)))
            return std::min(egg->R1, egg->R2);
        return -1;
    case KorTwoClassic:
    case KorTwoArcs:
        // The two arcs are elements 1 and 3. If either is missing its -1 is the smaller value, so
        // the pair has no radius rather than half an answer.
        return std::min(radius(1), radius(3));
    default:
        return -1;
    }
}

bool TRoad::UncalculateVisibility()
{
    // The state is noted before anything is cleared, here for the ratios and in the loop for each
    // curve just before its reset; afterwards the answer could not be told.
    bool had = AvailToNeededRatioR != Undefined || AvailToNeededRatioL != Undefined;
    for (auto* c : {&NeededFreeSpaceL, &NeededFreeSpaceR, &OrzAvailableVisLengthL, &OrzAvailableVisLengthR,
                    &LseAvailableVisLengthL, &LseAvailableVisLengthR, &TtlAvailableVisLengthL,
                    &TtlAvailableVisLengthR, &NeededVisLengthL, &NeededVisLengthR}) {
        had = had || *c;
        c->reset();
    }
    AvailToNeededRatioR = AvailToNeededRatioL = Undefined;
    return had;
}

}  // namespace vialtro

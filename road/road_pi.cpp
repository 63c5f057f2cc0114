/*
 * Keeps one vertex of a road together with the curve elements it owns, and answers questions about
 * their stations, points and angles. A new vertex copies its settings from the road's options,
 * while its elements are made separately, in travel order, according to KorType. Much of the rest
 * reads the first and last element as the ends of the curve and falls back to the vertex itself
 * when there are none. Descriptions of the transitions are worked out on first request and kept,
 * so a change to the elements or angles has to be followed by ClearCachedItems. Neighbouring
 * vertices are reached through the owning road, by way of the vertex's index.
 */
#include "road/road_pi.h"

#include "core/global_texts.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"
#include "road/road.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vialtro {

// An empty prefix is looked up again on the next call, as the result is not stored here.
std::string VertexLabelPrefix()
{
    // The start-up sets the prefix once; before that it is looked up.
    return PINamePrefix.empty() ? TranslateText("Κ#PI#") : PINamePrefix;
}

// With a null owner OptionsToPI changes nothing, and the fields keep their initial values. No
// elements are made here.
TRoadPI::TRoadPI(TRoad* aOwner) : TBoundedGrxItem(aOwner)
{
    TopLabel = VertexLabelPrefix();
    SetHelpId(1520);
    OptionsToPI();
}

TRoadPI::~TRoadPI() = default;

TRoad* TRoadPI::Road() const { return static_cast<TRoad*>(Owner); }

// Position in the road's list, or -1 without a road. The last answer is passed on as a hint for
// the next search.
int TRoadPI::Index() const
{
    const TRoad* road = Road();
    if (!road)
        return -1;
    // The lines of one road fill on several threads at once, each asking
    // the vertices for their place.
    std::atomic_ref<int> hint(FIndexHint);
    const int k = road->IndexOfPI(this, hint.load(std::memory_order_relaxed));
    hint.store(k, std::memory_order_relaxed);
    return k;
}

// Overwrites the vertex's own settings with the road's. Both curve limits start equal, and so do
// V85Speed and AllowedSpeed; the elements are not touched.
void TRoadPI::OptionsToPI()
{
    const TRoad* road = Road();
    if (!road)
        return;
    const TRoadOptions& o = road->Options;
    MaxEpCurve = MaxEpCurve2 = o.MaxEpCurve;
    SuperElevation = o.SuperElevation;
    DsCycle = o.DsCycle;
    EpiklInLine = o.EpiklInLine;
    DesignSpeed = o.DesignSpeed;
    AllowedSpeed = V85Speed = o.AllowedSpeed;
}

// ---- what the elements ask ----

double TRoadPI::NextVertexDelta() const
{
    const TRoad* road = Road();
    const TRoadPI* next = road ? road->iPI(Index() + 1) : nullptr;
    return next ? next->Delta : Delta;
}

// The angles are asked from the road anew and not read from the neighbour's fields. For the last
// vertex the result stays as constructed.
TKorAngles TRoadPI::NextVertexAngles() const
{
    TKorAngles a;
    const TRoad* road = Road();
    const int i = Index();
    if (road && i >= 0 && i + 1 < road->PICount())
        road->GetKorAngles(i + 1, a.Alpha, a.Delta, a.Beta, a.Lamda);
    return a;
}

double TRoadPI::AxisAt(double station, double& x, double& y) const
{
    const TRoad* road = Road();
    if (!road) {
        x = y = 0;
        return Undefined;
    }
    int koryfi = 0, element = -1;
    // The search along the axis starts at this vertex; an index of -1 becomes 0.
    return road->ItemsofAxis(station, x, y, koryfi, element, std::max(Index(), 0));
}

// ---- elements ----

TKorElement* TRoadPI::Element(int i) const
{
    const int n = ElementCount();
    if (i < 0)
        i += n;
    return i >= 0 && i < n ? Elements[static_cast<size_t>(i)].get() : nullptr;
}

// Inserts before position i, or appends when i is outside the list, -1 included. The list owns the
// element, and the returned pointer stays good while others are added. If the type cannot be
// created the result is null and the list is unchanged.
TKorElement* TRoadPI::NewElement(int32_t aType, int i)
{
    std::unique_ptr<TKorElement> e = CreateKorElement(aType, this);
    if (!e)
        return nullptr;
    e->Koryfi = this;
    TKorElement* raw = e.get();
    if (i < 0 || i >= ElementCount())
        Elements.push_back(std::move(e));
    else
        Elements.insert(Elements.begin() + i, std::move(e));
    return raw;
}

// The element codes of a curve type in travel order. A type without a case has none, so its vertex
// fits only with an empty element list.
std::vector<int32_t> KorTypeElementCodes(int32_t korType)
{
    switch (korType) {
    case KorClassic:
        return {ElementKlothIn, ElementArc, ElementKlothOut};
    case KorCubic:
        return {ElementCubicIn, ElementArc, ElementCubicOut};
    case KorKanistr:
        return {ElementSideArcFirst, ElementArc, ElementSideArcLast};
    case KorEgg:
    case KorTwoClassic:
    case KorTwoArcs:
        return {ElementKlothIn, ElementArc, ElementEgg, ElementArc, ElementKlothOut};
    default:
        return {};
    }
}

bool TRoadPI::ElementsFitKorType() const
{
    const std::vector<int32_t> codes = KorTypeElementCodes(KorType);
    if (codes.size() != Elements.size())
        return false;
    for (size_t k = 0; k < codes.size(); ++k) {
        const int32_t t = Elements[k]->ElementType;
        // The egg clothoid comes in three codes.
        if (t != codes[k] && !(codes[k] == ElementEgg && (t == 31 || t == 32)))
            return false;
    }
    return true;
}

// Replaces the elements with a fresh set for KorType, so earlier pointers to them end here. When
// zeroed, the options are default constructed instead of the road's, but the two types from the
// preferences still apply.
void TRoadPI::BuildElements(bool zeroed)
{
    Elements.clear();
    const TRoad* road = Road();
    const TProject* project = road ? road->Project() : nullptr;
    const int editType = project && project->Prefs ? project->Prefs->KlothEditType : 0;
    const int parabType = project && project->Prefs ? project->Prefs->DefaultParabolaType : 0;
    TRoadOptions o;
    if (road && !zeroed)
        o = road->Options;
    switch (KorType) {
    case KorClassic:
    case KorCubic: {
        const bool cubic = KorType == KorCubic;
        auto transition = [&](int32_t code) {
            TKorElement* e = NewElement(code);
            auto* t = dynamic_cast<TTransitionFields*>(e);
            t->R = o.Classic_R;
            t->L = o.Classic_L;
            t->e = o.Classic_e;
            t->A = o.Classic_A;
            if (cubic) {
                TransitionParams(t->R, t->A, t->L, t->e, editType, parabType);
                static_cast<TCubicElement*>(e)->ParabolaType = parabType;
            } else {
                KlothParams(t->R, t->A, t->L, t->e, editType);
            }
            // Read after the parameter call, so that the arc gets the shift that call leaves.
            return t->e;
        };
        const double shift = transition(cubic ? ElementCubicIn : ElementKlothIn);
        auto* arc = static_cast<TCycleElement*>(NewElement(ElementArc));
        arc->R = o.Classic_R;
        // Both ends of the arc take the shift of the entry transition; the exit one is built from
        // the same inputs.
        arc->e1 = arc->e2 = zeroed ? 0.0 : shift;
        transition(cubic ? ElementCubicOut : ElementKlothOut);
        break;
    }
    case KorKanistr: {
        const double r = zeroed ? 0.0 : o.Classic_R;
        // The side arcs get twice the radius of the middle one: Classic_R 100 gives 200, 100, 200.
        static_cast<TGeneralCycleElement*>(NewElement(ElementSideArcFirst))->R = 2 * r;
        static_cast<TGeneralCycleElement*>(NewElement(ElementArc))->R = r;
        static_cast<TGeneralCycleElement*>(NewElement(ElementSideArcLast))->R = 2 * r;
        break;
    }
    case KorEgg:
    case KorTwoClassic:
    case KorTwoArcs:
        // These groups keep the values their elements are created with; the options are not
        // applied.
        for (int32_t code : {ElementKlothIn, ElementArc, ElementEgg, ElementArc, ElementKlothOut})
            NewElement(code);
        break;
    default:
        break;
    }
}

void TRoadPI::DefaultElements() { BuildElements(false); }

void TRoadPI::ZeroedElements() { BuildElements(true); }

// ---- angles ----

double TRoadPI::GetGamma() const
{
    const TRoad* road = Road();
    const int i = Index();
    if (!road || i <= 0 || i >= road->PICount() - 1 || KorType == KorAuxiliary)
        return 0;
    return 180 - Beta;
}

// Refreshes the stored angles from the road before testing them, so this call changes the vertex.
// Without a road it judges by the angles already stored.
bool TRoadPI::LeftTurnKor()
{
    if (const TRoad* road = Road(); road && Index() >= 0)
        road->GetKorAngles(Index(), Alpha, Delta, Beta, Lamda);
    return AngleNearerToSum(Alpha, Delta, Beta);
}

int TRoadPI::KorTypeTosgType() const
{
    switch (KorType) {
    case 10:
    case 11:
        return 2;
    case 20:
    case 21:
    case 22:
    case 23:
    case 25:
        return 1;
    default:
        return 0;
    }
}

// ---- the curve group ----

TRealPoint TRoadPI::CurveStartXY() const
{
    const TKorElement* e = Element(0);
    return e ? TRealPoint{e->X1, e->Y1} : TRealPoint{X, Y};
}

TRealPoint TRoadPI::CurveEndXY() const
{
    const TKorElement* e = Element(-1);
    return e ? TRealPoint{e->X2, e->Y2} : TRealPoint{X, Y};
}

double TRoadPI::CurveStart() const
{
    const TKorElement* e = Element(0);
    return e ? e->Kilopos : KKiloPos;
}

// Last element's start plus its length: 320 and 25 give 345. Without elements the curve shrinks to
// the vertex's own station.
double TRoadPI::CurveEnd() const
{
    const TKorElement* e = Element(-1);
    return e ? e->Kilopos + e->Length : KKiloPos;
}

// Gives the first arc with a positive length, which in the groups with two arcs is the earlier
// one. An auxiliary vertex borrows from the vertex before it, one step back at most.
TKorElement* TRoadPI::GetCircleElement() const
{
    if (KorType == KorAuxiliary) {
        const TRoad* road = Road();
        const TRoadPI* prev = road ? road->iPI(Index() - 1) : nullptr;
        // The index test keeps the first vertex from asking for position -1, which the road takes
        // as its last vertex.
        return prev && Index() > 0 && prev->KorType != KorAuxiliary ? prev->GetCircleElement() : nullptr;
    }
    for (const auto& e : Elements)
        if (e->ElementType == ElementArc && e->Length > 0)
            return e.get();
    return nullptr;
}

TRealPoint TRoadPI::GetCircleCenter() const
{
    if (const auto* arc = dynamic_cast<const TGeneralCycleElement*>(GetCircleElement()))
        return {arc->XO, arc->YO};
    return {X, Y};
}

// Has a value only when the first and last elements are exactly equal in length; otherwise 0.
double TRoadPI::GetKDLength() const
{
    if ((KorType == KorClassic || KorType == KorCubic) && ElementCount() > 0 &&
        Element(0)->Length == Element(-1)->Length)
        return KDelta;
    return 0;
}

double TRoadPI::GetAATLength() const
{
    switch (KorType) {
    case KorClassic:
    case KorCubic:
    case KorEgg:
    case KorTwoClassic:
    case KorTwoArcs:
        return ElementCount() > 0 ? Element(-1)->EndKiloPos() - Element(0)->Kilopos : 0;
    default:
        return 0;
    }
}

// Shifts the station by the road set's start: 250 with a StartKilometer of 1000 reads 1250.
// Without a set it is unchanged.
double TRoadPI::InfoKKiloPos() const
{
    const TRoad* road = Road();
    const TRoadSet* set = road ? road->GetRoadSet() : nullptr;
    return KKiloPos + (set ? set->Options.StartKilometer : 0.0);
}

// The first and last vertices answer without looking at x and y. For the others the first element
// that accepts the point decides, and Undefined means that none did.
double TRoadPI::KmPosOfPoint(double x, double y) const
{
    const TRoad* road = Road();
    const int i = Index();
    if (i == 0)
        return 0;
    if (road && i == road->PICount() - 1)
        return CurveEnd();
    for (const auto& e : Elements) {
        double km = Undefined, dist = 0;
        if (e->KmPosOfPoint(x, y, km, dist))
            return km;
    }
    return Undefined;
}

bool TRoadPI::SnapOnFeature(double& myX, double& myY, double xi, double yi, double MouseSnapNearX) const
{
    for (const auto& e : Elements)
        if (e->Length > 0 && e->SnapOnFeature(myX, myY, xi, yi, MouseSnapNearX))
            return true;
    return false;
}

// ---- placed descriptions of the transitions ----

const KlothItemType& TRoadPI::Cached(std::unique_ptr<KlothItemType>& slot, int which)
{
    if (slot)
        return *slot;
    slot = std::make_unique<KlothItemType>();
    KlothItemType& k = *slot;
    const bool entering = which == 0 || which == 2;
    const TKorElement* e = which == 4 ? Element(2) : entering ? Element(0) : Element(-1);
    // Without an element the empty description is kept as well, until the slots are cleared.
    if (!e)
        return k;
    k.XstartL = e->XZ1;
    k.YstartL = e->YZ1;
    k.XStopL = e->XZ2;
    k.YStopL = e->YZ2;
    if (which == 4) {
        const auto* egg = dynamic_cast<const TEggElement*>(e);
        const double r1 = egg ? egg->R1 : 0, r2 = egg ? egg->R2 : 0;
        // The egg is described from its larger radius to its smaller one. R1 300 and R2 100 start
        // at X1 with L1; R1 100 and R2 300 start at X2 with L2.
        k.FirstKloth = r1 > r2;
        k.Xstart = k.FirstKloth ? e->X1 : e->X2;
        k.Ystart = k.FirstKloth ? e->Y1 : e->Y2;
        k.XStop = k.FirstKloth ? e->X2 : e->X1;
        k.YStop = k.FirstKloth ? e->Y2 : e->Y1;
        k.LenStart = k.FirstKloth ? (egg ? egg->L1 : 0) : (egg ? egg->L2 : 0);
        k.LenStop = k.FirstKloth ? (egg ? egg->L2 : 0) : (egg ? egg->L1 : 0);
        k.AParam = egg ? egg->A : 0;
    } else {
        const auto* t = dynamic_cast<const TTransitionFields*>(e);
        k.FirstKloth = entering;
        // Both transitions are described from the outer end of the curve inwards, so the exit one
        // swaps its ends. That is why LenStart is 0 for both.
        k.Xstart = entering ? e->X1 : e->X2;
        k.Ystart = entering ? e->Y1 : e->Y2;
        k.XStop = entering ? e->X2 : e->X1;
        k.YStop = entering ? e->Y2 : e->Y1;
        k.LenStart = 0;
        k.LenStop = t ? t->L : 0;
        k.AParam = t ? t->A : 0;
        if (which == 2 || which == 3)
            if (const auto* cubic = dynamic_cast<const TCubicElement*>(Element(0)))
                k.ParabType = cubic->ParabolaType;
    }
    k.LineAngle = AngleOfVector(k.XStopL - k.XstartL, k.YStopL - k.YstartL);
    k.CAngle = std::cos(DegToRad(k.LineAngle));
    k.SAngle = std::sin(DegToRad(k.LineAngle));
    // Direction across the line, turned the other way when the element is described backwards. An
    // entering line at 90 degrees gives 0, hence 1 and 0 for the two factors.
    const double r = DegToRad(k.LineAngle + (k.FirstKloth ? -90 : 90));
    k.CRAngle = std::cos(r);
    k.SRAngle = std::sin(r);
    // Depends on the stored angles, so new angles make a filled slot outdated even if the elements
    // stay put.
    k.DevSign = AngleNearerToSum(Alpha, Delta, Beta) ? -1 : 1;
    return k;
}

// The getters return references into the slots; ClearCachedItems frees what they refer to, so they
// must not be held across it.
const KlothItemType& TRoadPI::GetKlothItemsIn() { return Cached(_KlothIn, 0); }
const KlothItemType& TRoadPI::GetKlothItemsOut() { return Cached(_KlothOut, 1); }
const KlothItemType& TRoadPI::GetCubicItemsIn() { return Cached(_CubicIn, 2); }
const KlothItemType& TRoadPI::GetCubicItemsOut() { return Cached(_CubicOut, 3); }
const KlothItemType& TRoadPI::GetKlothItemsEgg() { return Cached(_Egg, 4); }

void TRoadPI::ClearCachedItems()
{
    _KlothIn.reset();
    _KlothOut.reset();
    _CubicIn.reset();
    _CubicOut.reset();
    _Egg.reset();
}

// ---- identity ----

std::string TRoadPI::ObjectName(bool Plural, const TFloatData&) const
{
    // The label joins the singular form alone, because + binds before the conditional.
    return Plural ? TranslateText("Κορυφές") : TranslateText("Κορυφή") + " " + TopLabel;
}

std::string TRoadPI::TopLabelSuffix() const
{
    if (TopLabel.empty())
        return {};
    // The first character, which may take several bytes in UTF-8.
    size_t n = 1;
    // Bytes of the form 10xxxxxx continue a character. In "Κ12" the Greek letter takes two bytes,
    // so n becomes 2 and "12" is returned.
    while (n < TopLabel.size() && (static_cast<unsigned char>(TopLabel[n]) & 0xC0) == 0x80)
        ++n;
    return TopLabel.substr(n);
}

// ---- transforms and limits ----

void TRoadPI::UpdateGroupBox()
{
    // Starting from the vertex gives a valid box even without elements. An element of length 40
    // widens it by 20 around both of its ends.
    TRealRect b{X, Y, X, Y};
    // Every point of an element lies within half its length of one of its ends.
    for (const auto& e : Elements) {
        const double m = std::fabs(e->Length) / 2;
        b.Left = std::min({b.Left, e->X1 - m, e->X2 - m});
        b.Right = std::max({b.Right, e->X1 + m, e->X2 + m});
        b.Top = std::min({b.Top, e->Y1 - m, e->Y2 - m});
        b.Bottom = std::max({b.Bottom, e->Y1 + m, e->Y2 + m});
    }
    GroupBox = b;
}

// These limits take in the vertex and the centres of its arcs; the extent of the elements
// themselves is in GroupBox.
void TRoadPI::ReCalcLimits()
{
    ClearLimits();
    ExpandLimits(X, Y);
    for (const auto& e : Elements)
        if (e->ElementType == ElementArc && e->Length > 0) {
            const auto* arc = static_cast<const TGeneralCycleElement*>(e.get());
            ExpandLimits(arc->XO, arc->YO);
        }
    SetLimitsInvalidated(false);
}

// Moves the vertex with everything placed relative to it. A shift keeps sizes, so GroupBox is
// moved along and not worked out again.
void TRoadPI::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    for (auto [x, y] : {std::pair{&X, &Y}, {&XKT, &YKT}, {&XKT2, &YKT2}, {&Xd, &Yd}, {&XT1, &YT1}, {&XT2, &YT2}}) {
        *x += XOff;
        *y += YOff;
    }
    // The qualified call runs the base class version even where an element type overrides it.
    for (const auto& e : Elements)
        e->TKorElement::Translate(XOff, YOff, ZOff);
    GroupBox = {GroupBox.Left + XOff, GroupBox.Top + YOff, GroupBox.Right + XOff, GroupBox.Bottom + YOff};
    Pinakaki.Translate(XOff, YOff, ZOff);
    ClearCachedItems();
}

// Turns the vertex's points and Pinakaki about the given centre, with one sine and cosine for them
// all. The elements, the stored angles and GroupBox keep their values in this call.
void TRoadPI::Rotate(double XOff, double YOff, double aAngle)
{
    const double s = std::sin(DegToRad(aAngle)), c = std::cos(DegToRad(aAngle));
    for (auto [x, y] : {std::pair{&X, &Y}, {&XKT, &YKT}, {&XKT2, &YKT2}, {&Xd, &Yd}, {&XT1, &YT1}, {&XT2, &YT2}})
        RotatePointSinCos(XOff, YOff, *x, *y, s, c, *x, *y);
    RotatePointSinCos(XOff, YOff, Pinakaki.X, Pinakaki.Y, s, c, Pinakaki.X, Pinakaki.Y);
    Pinakaki.SetLimitsInvalidated(true);
    ClearCachedItems();
}

void TRoadPI::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    // A zero factor would collapse the points onto one coordinate, which could not be scaled back,
    // so nothing is changed.
    if (ScaleX == 0 || ScaleY == 0)
        return;
    for (auto [x, y] : {std::pair{&X, &Y}, {&XKT, &YKT}, {&XKT2, &YKT2}, {&Xd, &Yd}, {&XT1, &YT1}, {&XT2, &YT2}}) {
        *x = XOff + (*x - XOff) * ScaleX;
        *y = YOff + (*y - YOff) * ScaleY;
    }
    Pinakaki.X = XOff + (Pinakaki.X - XOff) * ScaleX;
    Pinakaki.Y = YOff + (Pinakaki.Y - YOff) * ScaleY;
    Pinakaki.SetLimitsInvalidated(true);
    ClearCachedItems();
}

// ---- copy ----

std::unique_ptr<TCloneable> TRoadPI::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TRoadPI>(static_cast<TRoad*>(aOwner ? aOwner : Owner));
}

// The clone must be a TRoadPI, as the cast is not checked. Its former elements are replaced by new
// ones of its own, so the two vertices share none.
void TRoadPI::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = static_cast<TRoadPI&>(clone);
    c.TopLabel = TopLabel;
    c.X = X;
    c.Y = Y;
    c.KKiloPos = KKiloPos;
    c.XKT = XKT;
    c.YKT = YKT;
    c.XKT2 = XKT2;
    c.YKT2 = YKT2;
    c.Xd = Xd;
    c.Yd = Yd;
    c.XT1 = XT1;
    c.YT1 = YT1;
    c.XT2 = XT2;
    c.YT2 = YT2;
    c.KA = KA;
    c.KAT = KAT;
    c.KDelta = KDelta;
    c.AE = AE;
    c.ATET = ATET;
    c.AVDVA = AVDVA;
    c.Beta = Beta;
    c.Alpha = Alpha;
    c.Delta = Delta;
    c.Lamda = Lamda;
    c.d = d;
    c.DesignSpeed = DesignSpeed;
    c.V85Speed = V85Speed;
    c.AllowedSpeed = AllowedSpeed;
    c.Zapo = Zapo;
    c.ZapoT = ZapoT;
    c.MaxEpCurve = MaxEpCurve;
    c.MaxEpCurve2 = MaxEpCurve2;
    c.DsCycle = DsCycle;
    c.EpiklInLine = EpiklInLine;
    c.SuperElevation = SuperElevation;
    c.KorType = KorType;
    c.Master = Master;
    c.CalcError = CalcError;
    c.AutoDiaplat = AutoDiaplat;
    Pinakaki.CloneObject(c.Pinakaki);
    c.Elements.clear();
    for (const auto& e : Elements)
        if (TKorElement* copy = c.NewElement(e->ElementType, -1))
            e->CloneObject(*copy);
    // The copy's group box is that of its own elements.
    c.UpdateGroupBox();
    // The clone's slots may describe the geometry it had before the copy.
    c.ClearCachedItems();
}

}  // namespace vialtro

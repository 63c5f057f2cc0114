#include "view3d/road/road_stripe_manager.h"

#include "engine/vectors.h"
#include "view3d/road/road_managed_items.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"
#include "visuals/manager_input.h"
#include "visuals/section_stripe_diagram.h"

#include <algorithm>
#include <cmath>

namespace vialtro::road3d {

using namespace polyra;

namespace {

constexpr uint16_t KeyEscape = 27;
constexpr uint16_t KeyPageUp = 33;
constexpr uint16_t KeyPageDown = 34;
constexpr uint16_t KeyDelete = 46;
constexpr uint16_t KeyAdd = 107;
constexpr uint16_t KeySubtract = 109;
constexpr int32_t StripeKindCount = 7;

}  // namespace

const std::array<TCSectionStripeDiagram*, 2>& StripeDiagrams()
{
    static TCSectionStripeDiagramStraight straight(0);
    static TCSectionStripeDiagramDrunk drunk(0);
    static const std::array<TCSectionStripeDiagram*, 2> diagrams{&straight, &drunk};
    return diagrams;
}

// ------------------------------------------------------------ stripe

TStripe::TStripe(TStripeManager* AOwner, TCSectionList* ACSectionList)
    : Owner(AOwner), CSectionList(ACSectionList),
      CSectionStripe(std::make_unique<TCSectionStripe>(ACSectionList ? ACSectionList->GetStripeRoad() : nullptr))
{
}

TStripe::~TStripe() = default;

void TStripe::SetKind(TCSectionStripeKind Value)
{
    FKind = Value;
    Invalidate();
}

void TStripe::SetRoadKind(TCSectionStripeRoadKind Value)
{
    FRoadKind = Value;
    Invalidate();
}

void TStripe::SetWide(bool Value)
{
    FWide = Value;
    Invalidate();
}

void TStripe::SetColorIndex(int32_t Value)
{
    FColorIndex = Value;
    Invalidate();
}

void TStripe::SetRangeLo(double Value)
{
    FRangeLo = Value;
    Invalidate();
}

void TStripe::SetRangeHi(double Value)
{
    FRangeHi = Value;
    Invalidate();
}

void TStripe::SetDisplacement(double Value)
{
    FDisplacement = Value;
    Invalidate();
}

void TStripe::SetRoadAsSource(bool Value)
{
    FRoadAsSource = Value;
    Invalidate();
}

void TStripe::SetDiagramIndex(int32_t Value)
{
    FDiagramIndex = Value;
    Invalidate();
}

void TStripe::SetIsCurrent(bool Value)
{
    FIsCurrent = Value;
    Invalidate();
}

bool TStripe::ContainsPoint(const vcTVector2& P) const { return CSectionStripe->ContainsPoint(P); }

void TStripe::Generate()
{
    if (!FInvalidated)
        return;
    const double alpha = FIsCurrent ? 1 : 0.6;
    TCSectionStripe& s = *CSectionStripe;
    s.SetKind(FKind);
    s.SetRoadKind(FRoadKind);
    s.SetWide(FWide);
    s.Color = FColorIndex == 1 ? vcColor4(1, 0.8, 0, alpha) : vcColor4(1, 1, 1, alpha);
    s.SetRangeLo(FRangeLo);
    s.SetRangeHi(FRangeHi);
    s.SetDisplacement(FDisplacement);
    s.SetRoadAsSource(FRoadAsSource);
    // An index the panels never give takes no diagram.
    const auto& diagrams = StripeDiagrams();
    s.SetDiagram(FDiagramIndex >= 0 && FDiagramIndex < int32_t(diagrams.size()) ? diagrams[size_t(FDiagramIndex)]
                                                                                 : nullptr);
    if (s.Owner)
        s.Generate();
    FInvalidated = false;
}

void TStripeAction::SetCurrentStripe(TStripe* Value) { SetCurrentManagedItem(FCurrentStripe, Value); }

std::string TStripeInputObject::GetActionString() const
{
    const auto* m = static_cast<const TStripeManager*>(Actor);
    if (!m)
        return {};
    switch (m->Action.Tag) {
    case saNone: return "None";
    case saInsert: return "Insert";
    case saInsertFirst: return "Insert F.";
    case saInsertSecond: return "Insert S.";
    case saModify: return "Modify";
    }
    return {};
}

// ------------------------------------------------------------ manager

TStripeManager::~TStripeManager()
{
    Unregister();
    // The stripes stay the road model's; they no longer name a manager.
    if (CSectionList)
        ReleaseManagedItems(CSectionList->ManagedStripes, this);
}

void TStripeManager::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    InputObject = RegisterManagerInput<TStripeInputObject>(*AInputManager, *this, "Stripes", InputPriority);
}

void TStripeManager::Unregister() { UnregisterManagerInput(*this); }

void TStripeManager::Redraw() const
{
    if (Grx)
        Grx->ChangeWorld();
}

void TStripeManager::SetAction(TStripeActionTag Tag)
{
    const TStripeActionTag old = Action.Tag;
    MoveManagerInput(InputObject, old, Tag);
    if (Tag != old)
        Redraw();
    Action.Tag = Tag;
    if (Tag == saNone) {
        Action.CurrentPoint = vcVector2(0, 0);
        Action.SetCurrentStripe(nullptr);
        Action.CurrentStripeVertex = -1;
        Action.Anchor = vcVector2(0, 0);
        Action.Displacement = 0;
    }
}

TStripe* TStripeManager::NewStripe()
{
    if (!CSectionList)
        return nullptr;
    const T3dTuningSwitches& sw = T3dSwitches();
    auto s = std::make_unique<TStripe>(this, CSectionList);
    s->SetKind(TCSectionStripeKind(std::min<int32_t>(sw.StripeKind, StripeKindCount - 1)));
    s->SetRoadKind(TCSectionStripeRoadKind(std::min<int32_t>(sw.StripeRoadKind, rkNonResidential)));
    s->SetWide(sw.StripeWide);
    s->SetColorIndex(sw.StripeColor);
    s->SetRangeLo(0);
    s->SetRangeHi(0);
    s->SetDisplacement(0);
    s->SetRoadAsSource(sw.StripeRoadAsSource);
    s->SetDiagramIndex(sw.StripeDiagram);
    CSectionList->ManagedStripes.push_back(std::move(s));
    return CSectionList->ManagedStripes.back().get();
}

TStripe* TStripeManager::CloneStripe(const TStripe& Stripe)
{
    if (!CSectionList)
        return nullptr;
    auto s = std::make_unique<TStripe>(this, CSectionList);
    s->SetKind(Stripe.Kind());
    s->SetRoadKind(Stripe.RoadKind());
    s->SetWide(Stripe.Wide());
    s->SetColorIndex(Stripe.ColorIndex());
    s->SetRangeLo(Stripe.RangeLo());
    s->SetRangeHi(Stripe.RangeHi());
    s->SetDisplacement(Stripe.Displacement());
    s->SetRoadAsSource(Stripe.RoadAsSource());
    s->SetDiagramIndex(Stripe.DiagramIndex());
    CSectionList->ManagedStripes.push_back(std::move(s));
    return CSectionList->ManagedStripes.back().get();
}

void TStripeManager::InvalidateAll()
{
    if (CSectionList)
        for (auto& s : CSectionList->ManagedStripes)
            s->Invalidate();
}

TStripeHitRecord TStripeManager::DoPicking(const vcTVector2& P) const
{
    TStripeHitRecord hit;
    if (!CSectionList)
        return hit;
    for (auto& s : CSectionList->ManagedStripes) {
        // A stripe not drawn yet has no triangles to test.
        s->Generate();
        if (s->ContainsPoint(P)) {
            hit.Stripe = s.get();
            return hit;
        }
    }
    return hit;
}

void TStripeManager::BeginStripe()
{
    SetAction(saInsert);
    Action.SetCurrentStripe(NewStripe());
}

void TStripeManager::BeginStripeRange()
{
    SetAction(saInsertFirst);
    Action.SetCurrentStripe(NewStripe());
}

void TStripeManager::RemoveStripe(TStripe* Stripe)
{
    if (CSectionList)
        RemoveManagedItem(CSectionList->ManagedStripes, Stripe);
}

void TStripeManager::EndStripe()
{
    TStripe* current = Action.CurrentStripe();
    SetAction(saNone);
    RemoveStripe(current);
}

void TStripeManager::DeleteStripe() { EndStripe(); }

void TStripeManager::SplitStripe(TStripe& Stripe, double Position)
{
    if (TStripe* clone = CloneStripe(Stripe))
        clone->SetRangeLo(Position);
    Stripe.SetRangeHi(Position);
}

bool TStripeManager::PickRoad(int32_t X, int32_t Y, vcTVector2& P) const
{
    return CSectionList && Grx && Grx->PickRoadPoint(X, Y, P);
}

void TStripeManager::PlaceAlongRoad(const vcTVector2& P)
{
    Action.CurrentPoint = P;
    TStripe* s = Action.CurrentStripe();
    if (!s)
        return;
    const double last = CSectionList->CSections.empty() ? 0 : CSectionList->CSections.back()->Position;
    s->SetRangeLo(0);
    s->SetRangeHi(std::floor(last));
    s->SetDisplacement(P.X);
}

void TStripeManager::PlaceOverRange(const vcTVector2& P)
{
    Action.CurrentPoint = P;
    TStripe* s = Action.CurrentStripe();
    if (!s)
        return;
    s->SetRangeLo(std::min(Action.Anchor.Y, P.Y));
    s->SetRangeHi(std::max(Action.Anchor.Y, P.Y));
    s->SetDisplacement(P.X);
}

void TStripeManager::KeyDown(uint16_t Key, TShiftState, bool& Handled)
{
    if (!CSectionList)
        return;
    TStripe* current = Action.CurrentStripe();
    const bool inserting = Action.Tag == saInsert || Action.Tag == saInsertFirst || Action.Tag == saInsertSecond;
    switch (Key) {
    case KeyEscape:
        if (inserting) {
            EndStripe();
            Handled = true;
        }
        return;
    case KeyPageUp:
    case KeyPageDown:
        if (!current)
            return;
        {
            const int32_t step = Key == KeyPageUp ? StripeKindCount - 1 : 1;
            const auto kind = TCSectionStripeKind((current->Kind() + step) % StripeKindCount);
            current->SetKind(kind);
            if (Action.Tag == saInsert)
                T3dSwitches().StripeKind = uint8_t(kind);
        }
        break;
    case KeyAdd:
    case KeySubtract:
        if (!current)
            return;
        current->SetWide(Key == KeyAdd);
        if (Action.Tag == saInsert)
            T3dSwitches().StripeWide = Key == KeyAdd;
        break;
    case KeyDelete:
        if (!current)
            return;
        DeleteStripe();
        break;
    default: return;
    }
    Redraw();
    Handled = true;
}

void TStripeManager::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    if (Action.Tag != saInsert && Action.Tag != saInsertSecond && Action.Tag != saModify)
        return;
    vcTVector2 p{};
    if (!PickRoad(X, Y, p))
        return;
    switch (Action.Tag) {
    case saInsert: PlaceAlongRoad(p); break;
    case saInsertSecond: PlaceOverRange(p); break;
    default:
        Action.CurrentPoint = p;
        if (TStripe* s = Action.CurrentStripe())
            s->SetDisplacement(p.X - Action.Anchor.X);
        break;
    }
    Redraw();
    Handled = false;
}

void TStripeManager::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector2 p{};
    if (!PickRoad(X, Y, p))
        return;
    if (Button == TMouseButton::mbLeft) {
        switch (Action.Tag) {
        case saNone: {
            const TStripeHitRecord hit = DoPicking(p);
            if (hit.Stripe && Shift.Contains(ssShift))
                SplitStripe(*hit.Stripe, p.Y);
            Action.SetCurrentStripe(hit.Stripe);
            Action.CurrentStripeVertex = hit.StripeVertex;
            Redraw();
            return;
        }
        case saInsert:
            PlaceAlongRoad(p);
            Action.SetCurrentStripe(NewStripe());
            Redraw();
            break;
        case saInsertFirst:
            SetAction(saInsertSecond);
            Action.Anchor.Y = p.Y;
            Redraw();
            break;
        case saInsertSecond:
            PlaceOverRange(p);
            SetAction(saNone);
            Redraw();
            break;
        case saModify:
            Action.CurrentPoint = p;
            if (TStripe* s = Action.CurrentStripe())
                s->SetDisplacement(p.X - Action.Anchor.X);
            SetAction(saNone);
            break;
        }
        Handled = true;
        return;
    }
    if (Button != TMouseButton::mbRight)
        return;
    switch (Action.Tag) {
    case saNone: {
        const TStripeHitRecord hit = DoPicking(p);
        if (!hit.Stripe)
            return;
        SetAction(saModify);
        Action.CurrentPoint = p;
        Action.SetCurrentStripe(hit.Stripe);
        Action.Anchor.X = p.X - hit.Stripe->Displacement();
        Action.Displacement = hit.Stripe->Displacement();
        Redraw();
        break;
    }
    case saInsert:
    case saInsertFirst:
    case saInsertSecond: EndStripe(); break;
    case saModify:
        if (TStripe* s = Action.CurrentStripe())
            s->SetDisplacement(Action.Displacement);
        SetAction(saNone);
        break;
    }
    Handled = true;
}

}  // namespace vialtro::road3d

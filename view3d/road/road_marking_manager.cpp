/*
 * Lets the user place and edit road markings through one input object whose handlers run a small
 * state machine in Action. Mouse events are turned into road points by the view's pick ray and
 * then change the current marking. The marking's setters just raise a dirty flag, and Generate
 * later rebuilds the node tree from the road model. The road model's list owns the markings, while
 * Action holds a plain pointer that has to be dropped before its marking is freed. Unregister ends
 * a running action first, since the input object is removed from the waiting list.
 */
#include "view3d/road/road_marking_manager.h"

#include "engine/matrices.h"
#include "engine/vectors.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// Largest distance in road coordinates between a left click and the marking's position that still
// starts a move; a hit farther out just selects the marking.
constexpr double PickRadius = 0.5;
constexpr int32_t MarkingPriority = 2000;

// The polar angle of V in [0, 2 pi).
double PolarAngle(const vcTVector2& V)
{
    // atan2 gives negative angles for the lower half plane, so V = (0, -1) yields -pi/2 and is
    // returned as 3 pi/2.
    const double a = std::atan2(V.Y, V.X);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

vcTVector2 Minus(const vcTVector2& A, const vcTVector2& B) { return vcVector2(A.X - B.X, A.Y - B.Y); }

}  // namespace

// ------------------------------------------------------------ marking

TMarking::TMarking(TMarkingManager* AOwner, TCSectionList* ACSectionList)
    : Owner(AOwner), CSectionList(ACSectionList),
      CSectionMarkingNode(std::make_unique<TCSectionMarkingNode>(ACSectionList, nullptr))
{
}

TMarking::~TMarking() = default;

void TMarking::SetKind(TMarkingKind Value)
{
    FKind = Value;
    FInvalidated = true;
}

void TMarking::SetPosition(const vcTVector2& Value)
{
    FPosition = Value;
    FInvalidated = true;
}

void TMarking::SetAngle(double Value)
{
    FAngle = Value;
    FInvalidated = true;
}

void TMarking::SetColorIndex(int32_t Value)
{
    FColorIndex = Value;
    FInvalidated = true;
}

// The highlight is part of the colour baked into the node tree, so a change of selection needs a
// rebuild too.
void TMarking::SetIsCurrent(bool Value)
{
    FIsCurrent = Value;
    FInvalidated = true;
}

// The identity is passed as parent because the root node carries the marking's road position and
// angle itself. The answer follows the last generated tree, not setters called since.
bool TMarking::ContainsPoint(const vcTVector2& P) const
{
    return CSectionMarkingNode && CSectionMarkingNode->ContainsPoint(vcMatrix3Identity(), P);
}

// Does nothing while the marking is clean, so it can be called before each draw or pick. The
// current marking is opaque, the others get alpha 0.6.
void TMarking::Generate()
{
    if (!FInvalidated || !CSectionList)
        return;
    const double alpha = FIsCurrent ? 1 : 0.6;
    const vcTColor4 c = FColorIndex == 1 ? vcColor4(1, 0.8, 0, alpha) : vcColor4(1, 1, 1, alpha);
    CSectionMarkingNode.reset();
    switch (FKind) {
    case mkArrow: CSectionMarkingNode = CSectionList->GenerateArrowSign(FPosition, FAngle, c); break;
    case mkText: CSectionMarkingNode = CSectionList->GenerateTextSign(FPosition, FAngle, c); break;
    case mkZebra: CSectionMarkingNode = CSectionList->GenerateZebraCrossing(FPosition, FAngle, c); break;
    case mkTest: CSectionMarkingNode = CSectionList->GenerateTest(FPosition, FAngle, c); break;
    }
    if (CSectionMarkingNode)
        CSectionMarkingNode->Generate(vcMatrix3Identity());
    // Cleared even when no node came back, so the build is not tried again until something
    // invalidates the marking.
    FInvalidated = false;
}

// The previous marking is still written to here, so it must be alive; a marking about to be freed
// goes through ForgetCurrentMarking instead. Passing the same marking again leaves it current.
void TMarkingAction::SetCurrentMarking(TMarking* Value)
{
    if (FCurrentMarking)
        FCurrentMarking->SetIsCurrent(false);
    FCurrentMarking = Value;
    if (FCurrentMarking)
        FCurrentMarking->SetIsCurrent(true);
}

std::string TMarkingInputObject::GetActionString() const
{
    const auto* m = static_cast<const TMarkingManager*>(Actor);
    if (!m)
        return {};
    switch (m->Action.Tag) {
    case maNone: return "None";
    case maInsert: return "Insert";
    case maModifyPosition: return "M. Position";
    case maModifyAngle: return "M. Angle";
    }
    return {};
}

// ------------------------------------------------------------ manager

TMarkingManager::~TMarkingManager()
{
    // The markings stay the road model's; they no longer name a manager.
    if (CSectionList)
        for (auto& m : CSectionList->ManagedMarkings)
            if (m->Owner == this)
                m->Owner = nullptr;
}

// The handlers capture this and the object's Actor points here, so the manager has to stay alive
// as long as the input object can be called.
void TMarkingManager::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    auto object = std::make_unique<TMarkingInputObject>(AInputManager);
    object->Actor = this;
    object->Name = "Markings";
    object->SetPriority(MarkingPriority);
    object->OnMouseDown = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
        MouseDown(B, S, X, Y, H);
    };
    object->OnMouseMove = [this](TShiftState S, int32_t X, int32_t Y, bool& H) { MouseMove(S, X, Y, H); };
    object->OnMouseUp = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
        MouseUp(B, S, X, Y, H);
    };
    object->OnKeyDown = [this](uint16_t K, TShiftState S, bool& H) { KeyDown(K, S, H); };
    // Keep the plain pointer before the move hands ownership to the input manager.
    InputObject = object.get();
    AInputManager->InsertToWaiting(std::move(object));
}

// Ending the action moves an active input object back to the waiting list, where the removal looks
// for it. Later calls of SetAction find no input object and just change the state.
void TMarkingManager::Unregister()
{
    SetAction(maNone);
    if (InputManager && InputObject)
        InputManager->RemoveFromWaiting(InputObject);
    InputObject = nullptr;
}

void TMarkingManager::InvalidateAll()
{
    if (CSectionList)
        for (auto& m : CSectionList->ManagedMarkings)
            m->Invalidate();
}

void TMarkingManager::Redraw() const
{
    if (Grx)
        Grx->ChangeWorld();
}

// The input object changes lists only on a step between maNone and a running action, not between
// two running actions.
void TMarkingManager::SetAction(TMarkingActionTag Tag)
{
    const TMarkingActionTag old = Action.Tag;
    if (InputObject) {
        if (Tag == maNone && old != maNone)
            InputObject->MoveToWaiting();
        else if (Tag != maNone && old == maNone)
            InputObject->MoveToActive();
    }
    if (Tag != old)
        Redraw();
    Action.Tag = Tag;
    // Returning to maNone also deselects, even if the tag was maNone already. For other tags the
    // caller fills in the point, anchor and marking afterwards.
    if (Tag == maNone) {
        Action.CurrentPoint = vcVector2(0, 0);
        Action.SetCurrentMarking(nullptr);
        Action.Anchor = vcVector2(0, 0);
        Action.AnchorAngle = 0;
    }
}

// Returns null without a road model. The list holds unique pointers, so pointers to earlier
// markings stay valid when it grows.
TMarking* TMarkingManager::NewMarking()
{
    if (!CSectionList)
        return nullptr;
    const T3dTuningSwitches& sw = T3dSwitches();
    auto m = std::make_unique<TMarking>(this, CSectionList);
    // Kinds beyond the last one fall back to mkTest: a switch value of 7 gives 3.
    m->SetKind(TMarkingKind(std::min<int32_t>(sw.MarkingKind, mkTest)));
    m->SetColorIndex(sw.MarkingColor);
    CSectionList->ManagedMarkings.push_back(std::move(m));
    return CSectionList->ManagedMarkings.back().get();
}

// The first marking in list order that contains P wins, so where two overlap the older one is
// picked. Generating first brings moved markings up to date before the test.
TMarkingHitRecord TMarkingManager::DoPicking(const vcTVector2& P) const
{
    TMarkingHitRecord hit;
    if (!CSectionList)
        return hit;
    for (auto& m : CSectionList->ManagedMarkings) {
        // A marking not drawn yet has no tree to test.
        m->Generate();
        if (m->ContainsPoint(P)) {
            hit.Marking = m.get();
            hit.MarkingHit = std::hypot(P.X - m->Position().X, P.Y - m->Position().Y) <= PickRadius;
            return hit;
        }
    }
    return hit;
}

// The new marking sits at its default position until the first mouse move over the road.
void TMarkingManager::BeginMarking()
{
    SetAction(maInsert);
    Action.CurrentPoint = vcVector2(0, 0);
    Action.SetCurrentMarking(NewMarking());
}

// The marking being placed stays in the list; DeleteMarking is the call that removes it.
void TMarkingManager::EndMarking() { SetAction(maNone); }

void TMarkingManager::DeleteMarking()
{
    TMarking* current = Action.CurrentMarking();
    if (CSectionList && current) {
        // Must come before the erase: SetAction below clears the current marking and would
        // otherwise write to freed memory.
        Action.ForgetCurrentMarking();
        auto& list = CSectionList->ManagedMarkings;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& m) { return m.get() == current; }),
                   list.end());
    }
    SetAction(maNone);
}

bool TMarkingManager::PickRoad(int32_t X, int32_t Y, vcTVector2& P) const
{
    return CSectionList && Grx && Grx->PickRoadPoint(X, Y, P);
}

void TMarkingManager::KeyDown(uint16_t Key, TShiftState, bool& Handled)
{
    if (!CSectionList)
        return;
    TMarking* current = Action.CurrentMarking();
    switch (Key) {
    case vkMarkingEscape:
        if (Action.Tag == maInsert) {
            EndMarking();
            Handled = true;
        }
        break;
    case vkMarkingPageUp:
    case vkMarkingPageDown:
        if (!current)
            break;
        {
            // Adding 3 modulo 4 steps back without going negative: kind 0 becomes 3, kind 2
            // becomes 1.
            const int32_t step = Key == vkMarkingPageUp ? 3 : 1;  // one back or one on, of four
            const auto kind = TMarkingKind((current->Kind() + step) % 4);
            current->SetKind(kind);
            // While inserting, the choice is remembered so that NewMarking gives the next marking
            // the same kind.
            if (Action.Tag == maInsert)
                T3dSwitches().MarkingKind = kind;
            Redraw();
        }
        Handled = true;
        break;
    case vkMarkingDelete:
        if (current) {
            DeleteMarking();
            Handled = true;
        }
        break;
    default: break;
    }
}

void TMarkingManager::MouseDown(TMouseButton, TShiftState, int32_t, int32_t, bool&) {}

void TMarkingManager::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector2 p{};
    if (!PickRoad(X, Y, p))
        return;
    Action.CurrentPoint = p;
    TMarking* m = Action.CurrentMarking();
    switch (Action.Tag) {
    case maInsert:
        if (m)
            m->SetPosition(SnapToGridStep(p));
        break;
    case maModifyPosition:
        // Anchor is the offset from the marking to the grabbing click, so the marking does not
        // jump to the pointer. Grabbed at (2.3, 100.2) while at (2, 100), it goes to (3, 105)
        // before snapping when the pointer reaches (3.3, 105.2).
        if (m)
            m->SetPosition(SnapToGridStep(Minus(p, Action.Anchor)));
        break;
    case maModifyAngle:
        if (m)
            m->SetAngle(SnapToAngleStep(Action.AnchorAngle + PolarAngle(Minus(p, m->Position()))));
        break;
    case maNone: return;
    }
    Redraw();
    Handled = false;
}

// Actions start and end on button release, so a move or turn runs from one click to the next with
// no button held.
void TMarkingManager::MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector2 p{};
    if (!PickRoad(X, Y, p))
        return;
    if (Button == TMouseButton::mbLeft) {
        switch (Action.Tag) {
        case maNone: {
            const TMarkingHitRecord hit = DoPicking(p);
            if (hit.Marking && hit.MarkingHit) {
                SetAction(maModifyPosition);
                Action.Anchor = Minus(p, hit.Marking->Position());
                Handled = true;
            }
            Action.CurrentPoint = p;
            // A hit outside PickRadius leaves the action at maNone but selects the marking for the
            // keys; a miss passes null and deselects.
            Action.SetCurrentMarking(hit.Marking);
            Redraw();
            break;
        }
        case maInsert:
            Action.CurrentPoint = p;
            if (TMarking* m = Action.CurrentMarking())
                m->SetPosition(SnapToGridStep(p));
            // Insertion goes on: the placed marking loses its highlight and a fresh one follows
            // the pointer.
            Action.SetCurrentMarking(NewMarking());
            Redraw();
            Handled = true;
            break;
        case maModifyPosition:
        case maModifyAngle:
            SetAction(maNone);
            Handled = true;
            break;
        }
    } else if (Button == TMouseButton::mbRight) {
        switch (Action.Tag) {
        case maNone: {
            const TMarkingHitRecord hit = DoPicking(p);
            if (!hit.Marking)
                return;
            SetAction(maModifyAngle);
            Action.CurrentPoint = p;
            Action.SetCurrentMarking(hit.Marking);
            // Stores the angle less the pointer's polar angle, so turning starts without a jump.
            // An angle of 0.5 with the pointer at 2.0 gives -1.5; moving the pointer to 2.3 then
            // gives 0.8 before snapping.
            Action.AnchorAngle = hit.Marking->Angle() - PolarAngle(Minus(p, hit.Marking->Position()));
            Redraw();
            Handled = true;
            break;
        }
        case maInsert:
            DeleteMarking();
            Handled = true;
            break;
        case maModifyPosition:
        case maModifyAngle:
            SetAction(maNone);
            Handled = true;
            break;
        }
    }
}

}  // namespace vialtro

#pragma once
// Stripes placed by the user on a road in the 3D view: a managed stripe
// (kind, road kind, width, colour, range along the road, lateral offset,
// source and wavering diagram) with the section stripe that lays it on the
// surface, and the manager that inserts stripes along the whole road or
// over a range, moves them sideways, splits, retypes and deletes them with
// the mouse and the keys as one input object of the view's input manager.
// The stripes live in the road model's ManagedStripes, which the stripe
// pass draws after the model's own.
//
// The manager works in road coordinates (x the lateral offset, y the
// position along the road) through the same view interface as the marking
// manager.
#include "engine/vector_types.h"
#include "view3d/road/road_marking_manager.h"
#include "visuals/input_manager.h"
#include "visuals/section_stripe.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TCSectionList;
class TCSectionStripeDiagram;
// Apart from the profile's band rows and plan lines of the same names.
namespace road3d {

class TStripeManager;

// The two wavering diagrams a managed stripe chooses from: 0 straight,
// 1 irregular, both with distance 0.
const std::array<TCSectionStripeDiagram*, 2>& StripeDiagrams();

class TStripe {
public:
    TStripe(TStripeManager* AOwner, TCSectionList* ACSectionList);
    ~TStripe();
    TStripe(const TStripe&) = delete;
    TStripe& operator=(const TStripe&) = delete;

    TCSectionStripeKind Kind() const { return FKind; }
    TCSectionStripeRoadKind RoadKind() const { return FRoadKind; }
    bool Wide() const { return FWide; }
    int32_t ColorIndex() const { return FColorIndex; }
    double RangeLo() const { return FRangeLo; }
    double RangeHi() const { return FRangeHi; }
    double Displacement() const { return FDisplacement; }
    bool RoadAsSource() const { return FRoadAsSource; }
    int32_t DiagramIndex() const { return FDiagramIndex; }
    bool IsCurrent() const { return FIsCurrent; }
    bool Invalidated() const { return FInvalidated; }
    // Each setter stores the value and invalidates, also when it is the
    // same.
    void SetKind(TCSectionStripeKind Value);
    void SetRoadKind(TCSectionStripeRoadKind Value);
    void SetWide(bool Value);
    void SetColorIndex(int32_t Value);
    void SetRangeLo(double Value);
    void SetRangeHi(double Value);
    void SetDisplacement(double Value);
    void SetRoadAsSource(bool Value);
    void SetDiagramIndex(int32_t Value);
    void SetIsCurrent(bool Value);
    void Invalidate() { FInvalidated = true; }
    bool ContainsPoint(const polyra::vcTVector2& P) const;
    // Hands the values to the section stripe and rebuilds it when
    // invalidated; the current stripe is opaque, the others translucent.
    void Generate();

    TStripeManager* Owner;
    TCSectionList* CSectionList;
    std::unique_ptr<TCSectionStripe> CSectionStripe;

private:
    TCSectionStripeKind FKind = skSingleContinuous;
    TCSectionStripeRoadKind FRoadKind = rkHighway;
    bool FWide = false;
    int32_t FColorIndex = 0;
    double FRangeLo = 0, FRangeHi = 0;
    double FDisplacement = 0;
    bool FRoadAsSource = false;
    int32_t FDiagramIndex = 0;
    bool FIsCurrent = false;
    bool FInvalidated = true;
};

enum TStripeActionTag : uint8_t { saNone, saInsert, saInsertFirst, saInsertSecond, saModify };

struct TStripeAction {
    TStripe* CurrentStripe() const { return FCurrentStripe; }
    // Clears IsCurrent of the previous stripe, sets it on the new one.
    void SetCurrentStripe(TStripe* Value);
    // Forgets the current stripe without touching it (it is being freed).
    void ForgetCurrentStripe() { FCurrentStripe = nullptr; }
    TStripeActionTag Tag = saNone;
    polyra::vcTVector2 CurrentPoint{};
    int32_t CurrentStripeVertex = -1;
    // y: the first end of a range insertion; x: the grab offset of a
    // sideways move.
    polyra::vcTVector2 Anchor{};
    // The offset of the moved stripe before the move began.
    double Displacement = 0;

private:
    TStripe* FCurrentStripe = nullptr;
};

struct TStripeHitRecord {
    TStripe* Stripe = nullptr;
    int32_t StripeVertex = -1;
};

class TStripeInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TStripeManager {
public:
    static constexpr int32_t InputPriority = 2000;

    explicit TStripeManager(TMarkingManagerView* AGrx) : Grx(AGrx) {}
    ~TStripeManager();
    TStripeManager(const TStripeManager&) = delete;
    TStripeManager& operator=(const TStripeManager&) = delete;

    TMarkingManagerView* Grx;
    TStripeAction Action;
    TCSectionList* CSectionList = nullptr;
    TInputManager* InputManager = nullptr;
    TStripeInputObject* InputObject = nullptr;

    // The input object "Stripes", priority 2000, into the waiting list.
    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    void SetAction(TStripeActionTag Tag);
    // A stripe with the template values of the tuning switches, appended
    // to the road model's list; none without a road model.
    TStripe* NewStripe();
    TStripe* CloneStripe(const TStripe& Stripe);
    void InvalidateAll();
    TStripeHitRecord DoPicking(const polyra::vcTVector2& P) const;
    void BeginStripe();
    void BeginStripeRange();
    // Both drop the current stripe.
    void EndStripe();
    void DeleteStripe();
    // The stripe ends at Position; a copy of it, appended, goes on from
    // there to its old end.
    void SplitStripe(TStripe& Stripe, double Position);

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton, TShiftState, int32_t, int32_t, bool&) {}
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);

private:
    bool PickRoad(int32_t X, int32_t Y, polyra::vcTVector2& P) const;
    void Redraw() const;
    void PlaceAlongRoad(const polyra::vcTVector2& P);
    void PlaceOverRange(const polyra::vcTVector2& P);
    void RemoveStripe(TStripe* Stripe);
};

}  // namespace road3d
}  // namespace vialtro

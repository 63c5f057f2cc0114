#pragma once
// Road markings placed by the user in the 3D view: a marking (kind,
// position and angle in road coordinates, colour) with the marking node
// tree that draws it, and the manager that inserts, moves, turns, changes
// and deletes them with the mouse and the keys as one input object of the
// view's input manager. The markings live in the road model's
// ManagedMarkings, which the marking pass draws after the model's own.
#include "engine/vector_types.h"
#include "visuals/input_manager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TCSectionList;
class TCSectionMarkingNode;
class TMarkingManager;

enum TMarkingKind : uint8_t { mkArrow, mkText, mkZebra, mkTest };
enum TMarkingActionTag : uint8_t { maNone, maInsert, maModifyPosition, maModifyAngle };

// Virtual key codes the manager reacts to (the window maps its keys so).
inline constexpr uint16_t vkMarkingEscape = 27;
inline constexpr uint16_t vkMarkingPageUp = 33;
inline constexpr uint16_t vkMarkingPageDown = 34;
inline constexpr uint16_t vkMarkingDelete = 46;

class TMarking {
public:
    TMarking(TMarkingManager* AOwner, TCSectionList* ACSectionList);
    ~TMarking();
    TMarking(const TMarking&) = delete;
    TMarking& operator=(const TMarking&) = delete;

    TMarkingKind Kind() const { return FKind; }
    const polyra::vcTVector2& Position() const { return FPosition; }
    double Angle() const { return FAngle; }
    int32_t ColorIndex() const { return FColorIndex; }
    bool IsCurrent() const { return FIsCurrent; }
    bool Invalidated() const { return FInvalidated; }
    void SetKind(TMarkingKind Value);
    void SetPosition(const polyra::vcTVector2& Value);
    void SetAngle(double Value);
    void SetColorIndex(int32_t Value);
    void SetIsCurrent(bool Value);
    void Invalidate() { FInvalidated = true; }
    bool ContainsPoint(const polyra::vcTVector2& P) const;
    // Rebuilds the node tree when invalidated.
    void Generate();

    TMarkingManager* Owner;
    TCSectionList* CSectionList;
    std::unique_ptr<TCSectionMarkingNode> CSectionMarkingNode;

private:
    TMarkingKind FKind = mkArrow;
    polyra::vcTVector2 FPosition{};
    double FAngle = 0;
    int32_t FColorIndex = 0;
    bool FIsCurrent = false;
    bool FInvalidated = true;
};

struct TMarkingAction {
    TMarking* CurrentMarking() const { return FCurrentMarking; }
    // Clears IsCurrent of the previous marking, sets it on the new one.
    void SetCurrentMarking(TMarking* Value);
    // Forgets the current marking without touching it (it is being freed).
    void ForgetCurrentMarking() { FCurrentMarking = nullptr; }
    TMarkingActionTag Tag = maNone;
    polyra::vcTVector2 CurrentPoint{};
    polyra::vcTVector2 Anchor{};
    double AnchorAngle = 0;

private:
    TMarking* FCurrentMarking = nullptr;
};

struct TMarkingHitRecord {
    TMarking* Marking = nullptr;
    bool MarkingHit = false;
};

// What the manager needs of the 3D view: the road point under a screen
// point (the pick ray through it hitting a road triangle of the road
// model's scene object) and a redraw.
class TMarkingManagerView {
public:
    virtual ~TMarkingManagerView() = default;
    // False over terrain, over nothing or outside the panels.
    virtual bool PickRoadPoint(int32_t X, int32_t Y, polyra::vcTVector2& CSectionP) = 0;
    virtual void ChangeWorld() = 0;
};

class TMarkingInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TMarkingManager {
public:
    explicit TMarkingManager(TMarkingManagerView* AGrx) : Grx(AGrx) {}
    ~TMarkingManager();
    TMarkingManager(const TMarkingManager&) = delete;
    TMarkingManager& operator=(const TMarkingManager&) = delete;

    TMarkingManagerView* Grx;
    TMarkingAction Action;
    TCSectionList* CSectionList = nullptr;
    TInputManager* InputManager = nullptr;
    TMarkingInputObject* InputObject = nullptr;

    // The input object "Markings", priority 2000, into the waiting list.
    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    void InvalidateAll();
    void SetAction(TMarkingActionTag Tag);
    TMarking* NewMarking();
    TMarkingHitRecord DoPicking(const polyra::vcTVector2& P) const;
    void BeginMarking();
    void EndMarking();
    void DeleteMarking();

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);

private:
    bool PickRoad(int32_t X, int32_t Y, polyra::vcTVector2& P) const;
    void Redraw() const;
};

}  // namespace vialtro

#pragma once
// Input routing of views that host several independent actors (cameras,
// editors, panels, the start page and its sidebar). Every actor registers
// one TInputObject with the view's TInputManager; the view hands each mouse,
// wheel and key event to the manager, which offers it to the objects one
// after the other until one declares it handled: first the active objects
// (actors in the middle of an action), the most recently activated first,
// then the waiting ones by ascending priority (equal priorities in the order
// of insertion). Disabled objects and objects without a handler of the
// event's kind are passed over.
//
// The manager owns every registered object (each in exactly one of its two
// lists) and frees them with itself; a registrant that unregisters ends its
// action first and then removes its object from WaitingObjects.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftFlag, as bits 1 << flag.
struct TShiftState {
    uint8_t Bits = 0;
    bool Contains(TShiftFlag Flag) const { return (Bits >> Flag) & 1; }
    void Include(TShiftFlag Flag) { Bits = uint8_t(Bits | (1 << Flag)); }
    friend bool operator==(TShiftState, TShiftState) = default;
};

// Handlers set Handled to true to stop the routing.
using TOnMouseDown = std::function<void(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)>;
using TOnMouseUp = TOnMouseDown;
using TOnMouseMove = std::function<void(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)>;
using TOnMouseWheel = std::function<void(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled)>;
using TOnKeyDown = std::function<void(uint16_t Key, TShiftState Shift, bool& Handled)>;
using TOnKeyPress = std::function<void(char16_t Key, bool& Handled)>;
using TOnKeyUp = TOnKeyDown;

class TInputManager;

class TInputObject {
public:
    TInputManager* Owner;
    // The object on whose behalf this one acts; not owned.
    void* Actor = nullptr;
    std::string Name = "Unknown";
    TOnMouseDown OnMouseDown;
    TOnMouseUp OnMouseUp;
    TOnMouseMove OnMouseMove;
    TOnMouseWheel OnMouseWheel;
    TOnKeyDown OnKeyDown;
    TOnKeyPress OnKeyPress;
    TOnKeyUp OnKeyUp;

    // Not yet in a list: the registrant sets the fields and the handlers it
    // needs, then calls Owner->InsertToWaiting.
    explicit TInputObject(TInputManager* AOwner) : Owner(AOwner) {}
    virtual ~TInputObject() = default;
    TInputObject(const TInputObject&) = delete;
    TInputObject& operator=(const TInputObject&) = delete;

    int32_t Priority() const { return FPriority; }
    // A waiting object moves to its new place; an active one keeps the value
    // for later.
    void SetPriority(int32_t Value);
    bool Enabled() const { return FEnabled; }
    // Disabling an active object puts it back among the waiting ones.
    void SetEnabled(bool Value);
    // Raise EVialtroError "Input object 'NAME' not in waiting list" (or
    // "... active list") and move nothing when the object is elsewhere.
    void MoveToActive();
    void MoveToWaiting();
    // The name of the actor's current action.
    virtual std::string GetActionString() const = 0;

private:
    int32_t FPriority = 0;
    bool FEnabled = true;
};

class TInputManager {
public:
    std::vector<std::unique_ptr<TInputObject>> ActiveObjects;
    std::vector<std::unique_ptr<TInputObject>> WaitingObjects;

    TInputManager() = default;
    TInputManager(const TInputManager&) = delete;
    TInputManager& operator=(const TInputManager&) = delete;

    void InsertToActive(std::unique_ptr<TInputObject> AInputObject);
    // Before the first waiting object of a strictly greater priority.
    void InsertToWaiting(std::unique_ptr<TInputObject> AInputObject);
    // Takes the object out of a list and hands it over (null when absent).
    std::unique_ptr<TInputObject> TakeFromActive(const TInputObject* AInputObject);
    std::unique_ptr<TInputObject> TakeFromWaiting(const TInputObject* AInputObject);
    // Unregistering: removes the object from WaitingObjects and frees it.
    void RemoveFromWaiting(const TInputObject* AInputObject);

    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled);
    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void KeyPress(char16_t Key, bool& Handled);
    void KeyUp(uint16_t Key, TShiftState Shift, bool& Handled);

private:
    // Offers the event to each object whose handler Call finds assigned.
    template <class F>
    void Route(bool& Handled, F Call);
};

}  // namespace vialtro

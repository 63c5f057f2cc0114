/*
 * Holds input objects in two owning lists and walks them to deliver events. A move between the
 * lists takes the owning pointer out of one and inserts it into the other, so the object's address
 * stays the same and raw pointers to it remain usable. Position carries the routing order: the end
 * of ActiveObjects is asked first, and InsertToWaiting keeps its list sorted by priority. The
 * event methods differ only in the handler they look up; the enabled test and the stop on Handled
 * are in Route.
 */
#include "visuals/input_manager.h"

#include "core/error.h"

#include <algorithm>

namespace vialtro {

namespace {

using TList = std::vector<std::unique_ptr<TInputObject>>;

TList::iterator Find(TList& List, const TInputObject* Object)
{
    return std::find_if(List.begin(), List.end(), [&](const auto& p) { return p.get() == Object; });
}

std::unique_ptr<TInputObject> Take(TList& List, const TInputObject* Object)
{
    auto it = Find(List, Object);
    if (it == List.end())
        return nullptr;
    // Moving the pointer out first leaves erase an empty one to destroy; erasing directly would
    // free the object.
    std::unique_ptr<TInputObject> taken = std::move(*it);
    List.erase(it);
    return taken;
}

}  // namespace

void TInputObject::SetPriority(int32_t Value)
{
    // Set before the reinsertion, which reads Priority() to find the place. Setting the same value
    // again still puts a waiting object behind its equals.
    FPriority = Value;
    if (std::unique_ptr<TInputObject> self = Owner->TakeFromWaiting(this))
        Owner->InsertToWaiting(std::move(self));
}

// Enabling changes no list: an object that was disabled while active stays among the waiting ones
// until MoveToActive is called.
void TInputObject::SetEnabled(bool Value)
{
    FEnabled = Value;
    if (!Value)
        if (std::unique_ptr<TInputObject> self = Owner->TakeFromActive(this))
            Owner->InsertToWaiting(std::move(self));
}

void TInputObject::MoveToActive()
{
    std::unique_ptr<TInputObject> self = Owner->TakeFromWaiting(this);
    // A null pointer stored in the list would be dereferenced by the next Route.
    if (!self)
        throw EVialtroError("Input object '" + Name + "' not in waiting list");
    Owner->InsertToActive(std::move(self));
}

void TInputObject::MoveToWaiting()
{
    std::unique_ptr<TInputObject> self = Owner->TakeFromActive(this);
    if (!self)
        throw EVialtroError("Input object '" + Name + "' not in active list");
    Owner->InsertToWaiting(std::move(self));
}

void TInputManager::InsertToActive(std::unique_ptr<TInputObject> AInputObject)
{
    ActiveObjects.push_back(std::move(AInputObject));
}

void TInputManager::InsertToWaiting(std::unique_ptr<TInputObject> AInputObject)
{
    const int32_t priority = AInputObject->Priority();
    // With priorities 10, 20, 20 waiting, a new 20 finds nothing greater and goes to the end,
    // while a 15 goes before the first 20.
    auto place = std::find_if(WaitingObjects.begin(), WaitingObjects.end(),
                              [&](const auto& p) { return p->Priority() > priority; });
    WaitingObjects.insert(place, std::move(AInputObject));
}

std::unique_ptr<TInputObject> TInputManager::TakeFromActive(const TInputObject* AInputObject)
{
    return Take(ActiveObjects, AInputObject);
}

std::unique_ptr<TInputObject> TInputManager::TakeFromWaiting(const TInputObject* AInputObject)
{
    return Take(WaitingObjects, AInputObject);
}

// The returned pointer is dropped at once, which destroys the object. One that is active or
// unknown is not found, and nothing happens.
void TInputManager::RemoveFromWaiting(const TInputObject* AInputObject) { TakeFromWaiting(AInputObject); }

// A handler may move objects between the lists, or unregister one, while
// the event is routed: the walk reads the lists afresh at every step and
// keeps the asked object alive until its handler returns. An object that a
// handler frees while it runs is its own registrant's business.
template <class F>
void TInputManager::Route(bool& Handled, F Call)
{
    Handled = false;
    for (size_t i = ActiveObjects.size(); i-- > 0 && !Handled;) {
        // Handlers may have shortened the list: if three objects were active and the call at index
        // 2 leaves one, index 1 is passed over and the walk goes on at 0.
        if (i >= ActiveObjects.size())
            continue;
        TInputObject* object = ActiveObjects[i].get();
        if (object->Enabled())
            Call(*object, Handled);
    }
    for (size_t i = 0; !Handled && i < WaitingObjects.size(); ++i) {
        TInputObject* object = WaitingObjects[i].get();
        if (object->Enabled())
            Call(*object, Handled);
    }
}

void TInputManager::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    Route(Handled, [&](TInputObject& o, bool& h) {
        if (o.OnMouseDown) {
            // The copy keeps the callable alive while it runs, even if it reassigns OnMouseDown;
            // the other event methods copy theirs for the same reason.
            TOnMouseDown handler = o.OnMouseDown;
            handler(Button, Shift, X, Y, h);
        }
    });
}

void TInputManager::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    Route(Handled, [&](TInputObject& o, bool& h) {
        if (o.OnMouseUp) {
            TOnMouseUp handler = o.OnMouseUp;
            handler(Button, Shift, X, Y, h);
        }
    });
}

void TInputManager::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    Route(Handled, [&](TInputObject& o, bool& h) {
        if (o.OnMouseMove) {
            TOnMouseMove handler = o.OnMouseMove;
            handler(Shift, X, Y, h);
        }
    });
}

void TInputManager::MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled)
{
    Route(Handled, [&](TInputObject& o, bool& h) {
        if (o.OnMouseWheel) {
            TOnMouseWheel handler = o.OnMouseWheel;
            handler(Shift, WheelDelta, X, Y, h);
        }
    });
}

void TInputManager::KeyDown(uint16_t Key, TShiftState Shift, bool& Handled)
{
    Route(Handled, [&](TInputObject& o, bool& h) {
        if (o.OnKeyDown) {
            TOnKeyDown handler = o.OnKeyDown;
            handler(Key, Shift, h);
        }
    });
}

void TInputManager::KeyPress(char16_t Key, bool& Handled)
{
    Route(Handled, [&](TInputObject& o, bool& h) {
        if (o.OnKeyPress) {
            TOnKeyPress handler = o.OnKeyPress;
            handler(Key, h);
        }
    });
}

void TInputManager::KeyUp(uint16_t Key, TShiftState Shift, bool& Handled)
{
    Route(Handled, [&](TInputObject& o, bool& h) {
        if (o.OnKeyUp) {
            TOnKeyUp handler = o.OnKeyUp;
            handler(Key, Shift, h);
        }
    });
}

}  // namespace vialtro

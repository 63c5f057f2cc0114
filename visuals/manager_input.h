#pragma once
// What every editing manager of the 3D views does with its input object:
// made with the input manager as owner, acting for the manager under a
// fixed name and priority, its key and mouse events handed to the
// manager's handlers, and put among the waiting objects; and taken out
// again after the manager's action ended.
#include "visuals/input_manager.h"

#include <memory>
#include <string>

namespace vialtro {

template <class TObject, class TManager>
TObject* RegisterManagerInput(TInputManager& AInputManager, TManager& Manager, const char* Name, int32_t Priority)
{
    auto object = std::make_unique<TObject>(&AInputManager);
    TObject* result = object.get();
    object->Actor = &Manager;
    object->Name = Name;
    object->SetPriority(Priority);
    TManager* m = &Manager;
    object->OnKeyDown = [m](uint16_t K, TShiftState S, bool& H) { m->KeyDown(K, S, H); };
    object->OnMouseDown = [m](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
        m->MouseDown(B, S, X, Y, H);
    };
    object->OnMouseMove = [m](TShiftState S, int32_t X, int32_t Y, bool& H) { m->MouseMove(S, X, Y, H); };
    object->OnMouseUp = [m](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
        m->MouseUp(B, S, X, Y, H);
    };
    AInputManager.InsertToWaiting(std::move(object));
    return result;
}

// Ends the manager's action and frees its input object.
template <class TManager>
void UnregisterManagerInput(TManager& Manager)
{
    if (!Manager.InputManager || !Manager.InputObject)
        return;
    Manager.SetAction({});
    Manager.InputManager->RemoveFromWaiting(Manager.InputObject);
    Manager.InputManager = nullptr;
    Manager.InputObject = nullptr;
}

// Moves the input object on the way from no action to one and back.
template <class TTag>
void MoveManagerInput(TInputObject* Object, TTag From, TTag To)
{
    if (!Object)
        return;
    if (To == TTag{} && From != TTag{})
        Object->MoveToWaiting();
    else if (To != TTag{} && From == TTag{})
        Object->MoveToActive();
}

}  // namespace vialtro

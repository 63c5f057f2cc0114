#pragma once
// TInspectorFormBase: what the inspector needs of a dockable window: whether
// it floats, and the dockable show and hide of its named window. The inspector is a dockable
// form of the docking core.
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/dockable_window_manager.h"

namespace vialtro {

class TInspectorFormBase : public TDockableForm {
public:
    using TDockableForm::TDockableForm;
    virtual bool IsFloating() const { return Floating(); }
    // The form's named window shown or hidden (its visible flag follows),
    // or the form itself when it has no named window; without Activating,
    // a floating form leaves the keyboard where it is.
    virtual void DockableShow(bool Activating = true)
    {
        const bool quiet = ShowNoActivate;
        ShowNoActivate = quiet || !Activating;
        if (Window)
            Window->Show();
        else
            View();
        ShowNoActivate = quiet;
    }
    virtual void DockableHide()
    {
        if (Window)
            Window->Hide();
        else
            hide();
    }
};

}  // namespace vialtro

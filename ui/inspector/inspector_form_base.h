#pragma once
// TInspectorFormBase: what the inspector needs of a dockable window: whether
// it floats, and the dockable show and hide. The inspector is a dockable
// form of the docking core.
#include "ui/docking/dockable_form_base.h"

namespace vialtro {

class TInspectorFormBase : public TDockableForm {
public:
    using TDockableForm::TDockableForm;
    virtual bool IsFloating() const { return Floating(); }
    virtual void DockableShow() { View(); }
    virtual void DockableHide() { hide(); }
};

}  // namespace vialtro

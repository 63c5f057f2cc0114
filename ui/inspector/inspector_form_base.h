#pragma once
// TInspectorFormBase: what the inspector needs of a dockable window: whether
// it floats, and the dockable show and hide. Until the docking core carries
// the inspector, a plain widget: a top-level widget floats.
#include <QWidget>

namespace vialtro {

class TInspectorFormBase : public QWidget {
public:
    using QWidget::QWidget;
    virtual bool IsFloating() const { return isWindow(); }
    virtual void DockableShow() { show(); }
    virtual void DockableHide() { hide(); }
};

}  // namespace vialtro

#pragma once
// TMainMessagesForm: the messages window of a main window. It holds one
// read-only message list per work window of the project and shows the list
// of the active work window.
#include "ui/docking/dockable_form_base.h"

#include <functional>
#include <vector>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TMainMessagesForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TMainMessagesForm(QWidget* Parent = nullptr);

    // What a work window gives its list: the hint, the double-click handler
    // and the pop-up menu (each may be empty).
    struct TOutputOptions {
        QString Hint;
        std::function<void(QTreeWidgetItem*)> OnDblClick;
        QMenu* PopupMenu = nullptr;
    };
    // A new list for a plan window (with its hint "Διπλό click για zoom στο
    // λάθος."), a cross-section window, a profile window or the 3D window.
    QTreeWidget* AddHorizontalForm(std::function<void(QTreeWidgetItem*)> OnDblClick, QMenu* MsgMenu);
    QTreeWidget* AddCrossSectionsForm(std::function<void(QTreeWidgetItem*)> OnDblClick, QMenu* MessagePopup);
    QTreeWidget* AddLongSectionForm();
    QTreeWidget* AddT3dForm();

    // Shows the list and hides the one shown before; a list that was never
    // registered raises "Output control not found".
    void SetVisibleOutput(QWidget* OutputControl);
    // A closed work window's list no longer reaches the window: hidden, its
    // handlers dropped.
    void ReleaseOutput(QWidget* OutputControl);

    const std::vector<QTreeWidget*>& OutputControls() const { return FOutputControls; }
    QWidget* VisibleOutputControl() const { return FVisibleOutputControl; }

private:
    QTreeWidget* AddOutput(const TOutputOptions& options);

    std::vector<QTreeWidget*> FOutputControls;
    QWidget* FVisibleOutputControl = nullptr;
};

}  // namespace vialtro

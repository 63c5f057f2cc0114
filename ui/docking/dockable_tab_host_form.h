#pragma once
// A tool window whose client is a page control holding several dockable
// forms as tabs. The page control shows its tab bar only while it holds more
// than one visible form; a middle click on a tab closes that tab's form;
// when its last visible form leaves, the host closes itself.
#include "ui/docking/dockable_form_base.h"

#include <QTabWidget>

namespace vialtro {

class TDockableTabHostForm;

class TDockablePageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TDockablePageControl(TDockableTabHostForm& Host);

    // Docks a form as a tab (made the active page).
    void DockClient(TDockableFormBase& Form);
    // Takes a form out; the host is asked to close when no visible form is left.
    void RemoveDockClient(TDockableFormBase& Form);
    int32_t VisibleDockClientCount() const;
    int32_t DockClientCount() const { return count(); }
    TDockableFormBase* DockClient(int32_t Index) const;

    void ShowTab(TDockableFormBase& Form);
    void HideTab(TDockableFormBase& Form);
    // The page of the TabIndex-th visible tab, -1 when none.
    int32_t GetPageIndexFromTabIndex(int32_t TabIndex) const;
    void CloseTabs();
    void SetTabVisibility();

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    TDockableTabHostForm& FHost;
};

class TDockableTabHostForm : public TDockableFormBase {
    Q_OBJECT
public:
    explicit TDockableTabHostForm(QWidget* Parent = nullptr);
    TDockablePageControl* PageControl;

    // Docks Control as a tab; the forms of another tab host move over one by one.
    void DockToPageControl(TDockableFormBase& Control);
    void CloseDockClients() { PageControl->CloseTabs(); }
    void UndockControls();
    // The caption follows the active page; with none the host closes.
    void TabHostChange();
    // Whether a dragged form may become a tab here.
    bool TabHostDockOver(const TDockableFormBase& Dragged) const;

    void dbCloseClick(TDockButton&) override { close(); }
    // The close of the host: its visible forms close first; without any it
    // hides (forms left) or goes away. True when it closed.
    bool RequestClose();

protected:
    void closeEvent(QCloseEvent* E) override;
};

// A tab host for a form like Template (its dock groups copied), shown off
// the screen until it is docked.
TDockableTabHostForm* CreateTabHostForm(const TDockableFormBase& Template);

}  // namespace vialtro

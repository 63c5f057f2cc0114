#pragma once
// The common base of the work windows (plan, profile, sections, 3D): a
// dockable window filled by the engine control, whose keys, mouse, wheel,
// resize and paint go to virtual handlers; a status bar of four message
// panels; a workspace button in the caption; the floating hint; and the
// pairing with the window's quick-settings panel in the main window's host.
//
// The base reaches its view and its main window through the two small
// interfaces below; each derived window sets FormGrx, Project, ParentForm,
// Host and QuickSettingsForm before InitializeForm.
#include "ui/docking/dockable_form_base.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QWheelEvent;

namespace polyra {
class TPolyraControl;
}

namespace vialtro {

class TAlphaHintWindow;
class TCommonStatusBar;
class TDockableFormHost;
class TInspector2Form;
class TObjectInspector;
class TProject;
class TQuickSettingsForm;

// What the work-window base needs of the window's view object.
class ICommonFormView {
public:
    virtual ~ICommonFormView() = default;
    virtual void ZoomWorld(double Factor) = 0;
    virtual void MoveWorldPixels(int32_t DX, int32_t DY) = 0;
    virtual void ChangeWorld() = 0;
    // Whether the view's engine context exists, and its resize to the control.
    virtual bool HasContext() const = 0;
    virtual void ResizeContext() = 0;
    virtual void MakeContextCurrent() {}
    // The world cache while a mouse function runs.
    virtual void SetWorldCaching(bool On) = 0;
    // The view hints' timer: idle (state 0) and its restart.
    virtual bool HintsIdle() const = 0;
    virtual void RestartHintTimer(uint32_t Tick) = 0;
    // The project's delete in this view: 2 cut, 1 delete, -1 the current point.
    virtual void DeleteSelection(int32_t Mode) = 0;
};

// What the work-window base asks of its main window.
class ICommonFormHost {
public:
    virtual ~ICommonFormHost() = default;
    virtual void SwitchToWorkspace(bool Shift) = 0;
    virtual void ReplayLastCommand() = 0;
    virtual void PrevItem() = 0;
    virtual void NextItem() = 0;
    virtual void Redo() = 0;
    // 0 plan, 1 profile, 2 sections, 3 3D.
    virtual void ShowWorkspace(int32_t Workspace) = 0;
    virtual TDockableFormHost* QuickSettingsHost() = 0;
    // The main window's active control.
    virtual QWidget* ActiveControl() const = 0;
    virtual void SetActiveControl(QWidget* Control) = 0;
    // A work window's message list in the main window's messages window,
    // with its double-click handler and pop-up menu (0 plan, 1 profile,
    // 2 sections, 3 3D); nothing where there is no messages window.
    virtual QTreeWidget* AddMessageList(int32_t Workspace, std::function<void(QTreeWidgetItem*)> OnDblClick,
                                        QMenu* Menu)
    {
        (void)Workspace, (void)OnDblClick, (void)Menu;
        return nullptr;
    }
    // Shows the messages window with that list in it.
    virtual void ShowMessageList(QWidget* List) { (void)List; }
    // A work window going away: its list no longer reaches it.
    virtual void ReleaseMessageList(QWidget* List) { (void)List; }
    // A menu item or tool button of the main window by name, nothing when
    // there is none.
    virtual QAction* MainAction(const QString& Name) const
    {
        (void)Name;
        return nullptr;
    }
};

struct TCurrentMsg {
    std::string s;
    int32_t ImgIndex = -1;
};

class TCommonForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TCommonForm(QWidget* Parent = nullptr);
    ~TCommonForm() override;

    int32_t MouseFunc() const { return _MouseFunc; }
    void SetMouseFunc(int32_t mf);
    void AddMsg(const std::string& s, int32_t Panel, int32_t ImgIndex = -1);
    void ClearMsg(int32_t Panel);
    void ShowHintWindow(const std::string& Hint);
    void HideHintWindow();
    TAlphaHintWindow* HintWindow() const { return FHintWindow.get(); }
    const std::array<TCurrentMsg, 4>& CurrentMsgArray() const { return FCurrentMsgArray; }

    int32_t MouseSubFunc = 0;
    uint32_t ActivityTimestamp = 0;
    std::string ActionTitle;
    polyra::TPolyraControl* PolyraControl;
    TCommonStatusBar* StatusBar;
    TProject* Project = nullptr;
    ICommonFormView* FormGrx = nullptr;
    QWidget* ParentForm = nullptr;
    ICommonFormHost* Host = nullptr;
    bool Closing = false;
    int32_t InsertPhase = 0;
    int32_t MouseStat = 0;
    bool FormsInitialized = false;
    TDockButton* bnWorkspace = nullptr;
    QMenu* pmWorkspace;
    TQuickSettingsForm* QuickSettingsForm = nullptr;
    // The window's message list (in the main window's messages window).
    QTreeWidget* OutputControl = nullptr;

    // Binds the window once FormGrx and Project are set.
    virtual void InitializeForm();
    virtual void FinalizeForm();
    virtual void InitializeForms();
    virtual void ShowForms() {}
    virtual void HideForms() {}
    virtual void UpdateForms();
    virtual void FinalizeForms();
    virtual void WorkspaceSet() {}
    virtual void TimerProcess() {}
    virtual void PanelClick(int32_t Panel) { (void)Panel; }
    virtual void DoChange();
    virtual void AddFormMessage(const std::string& s, const void* Obj, bool ShowMessage);
    virtual void InspectorFillDefaultProperties(TObjectInspector&) {}
    virtual TInspector2Form* GetInspectorForm() = 0;

    // The view keys; false (the key passed on) for keys the base does not know.
    virtual bool PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift);
    virtual void PolyraControlMouseDown(QMouseEvent* E);
    virtual void PolyraControlMouseMove(QMouseEvent* E);
    virtual void PolyraControlMouseUp(QMouseEvent*) {}
    virtual void PolyraControlMouseWheel(QWheelEvent* E);
    virtual void PolyraControlMouseWheelDown(QWheelEvent* E);
    virtual void PolyraControlMouseWheelUp(QWheelEvent* E);
    virtual void PolyraControlMouseLeave() { HideHintWindow(); }
    virtual void PolyraControlPaint() {}
    virtual void PolyraControlResize() {}

    // A click on a status panel at a status-bar point: the last panel whose
    // left edge lies left of it (panel 0 left of every edge).
    void StatusBarClick(int X);
    void CaptionClick();
    void CaptionDblClick();
    void miQuickSettingsClick();
    void bnWorkspaceClick();
    // Makes the engine control active and this window's quick settings shown.
    void Activate();

protected:
    int32_t _MouseFunc = 0;
    void resizeEvent(QResizeEvent* E) override;
    bool event(QEvent* E) override;

private:
    void FocusStep();
    std::array<TCurrentMsg, 4> FCurrentMsgArray;
    std::unique_ptr<TAlphaHintWindow> FHintWindow;
    QPoint FHintPosition;
};

}  // namespace vialtro

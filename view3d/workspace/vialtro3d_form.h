#pragma once
// TVialtro3dForm: the "3D" work window. It shows the project's 3D view in
// the window's engine control; the pointer and the keys go through the
// window's input manager to the cameras of the current scene object, and
// the status bar tells the point under the pointer in project coordinates.
#include "ui/workwindow/common_form.h"
#include "ui/dialogs/input_events.h"
#include "view3d/workspace/overlay_panel_drag.h"
#include "visuals/input_manager.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class QDialog;
class QMenu;
class QPrinter;
class QMenuBar;
class QToolBar;

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TGrx3d;
class TT3dObject;
class TMarkingManager;
class TGuiManager;
namespace road3d {
class TStripeManager;
class TLineManager;
}  // namespace road3d
class TMarkingManagerView;
class TTerrainManager;
class TRoadManager;
class TT3dSnapshotForm;
class TT3dVideoForm;
namespace panels3d {
class TDebugPanelManager3d;
}

class TVialtro3dForm;

// Shows the grid services window modally over the 3D window, with the
// project, the window's view and the lock under which the grid renders on
// that view. The program sets it; without it the command is hidden.
using TGridServicesShow = std::function<void(TVialtro3dForm& Owner, TProject* Project, TGrx3d& View,
                                             std::recursive_mutex& ViewLock)>;
TGridServicesShow& GridServicesShowHook();

class TT3dVideoFormClient;
class TT3dVideoFormRecorder;
// Makes the video window's network page over its recorder page; the program
// sets it.
using TVideoRemotePageMaker = std::function<TT3dVideoFormClient*(TT3dVideoForm& Window, TT3dVideoFormRecorder& Recorder)>;
TVideoRemotePageMaker& VideoRemotePageHook();

class TVialtro3dForm : public TCommonForm {
    Q_OBJECT
public:
    explicit TVialtro3dForm(QWidget* Parent = nullptr);
    ~TVialtro3dForm() override;

    // The window shows View (none: an empty window); the cameras of its
    // current object take the window's input.
    void SetView(TGrx3d* View);
    TGrx3d* View() const { return FView; }
    TInputManager InputManager;
    // The drag of one of the view's overlay panels (the colour-scale
    // legends) by its caption: the input manager sees nothing of it.
    TOverlayPanelDrag PanelDrag;
    // The cameras frame the current object at the first resize that gives
    // the control a size (a view new to the project).
    bool FrameWhenSized = false;
    // The text of the last drawing that failed (empty after a good one).
    const std::string& PaintError() const { return FPaintError; }
    // The status bar's text for the pointer at a control pixel: "X=", "Y="
    // over the ground grid, and "Z=" on a terrain or road, 3 decimals;
    // empty elsewhere.
    std::string PointerStatus(int32_t X, int32_t Y);
    // The current object's cameras take the window's input again (after
    // the view changed its current object).
    void BindInput();

    // The cameras of the current object (which the scene may have changed)
    // take the input.
    void UpdateControls() override;
    TInspector2Form* GetInspectorForm() override;

    // ---- the window's commands, each ending with the refresh ----
    // The back end: the tool button switches it, the entries choose it.
    void tbT3dStateClick();
    void SetSoftware(bool Software);
    // The layout: the button steps single, side by side, one above the
    // other, inset and single again (then unlinked, camera 0 focused);
    // "single" from the list unlinks and keeps the focus.
    void tbViewModeClick();
    void SetViewMode(int32_t Mode);
    // Whether the view shows an object for a command on it to work on;
    // otherwise the user reads that the view is empty.
    bool HasCurrentObject() const;
    // The focus camera's mode: free, survey, surface, roaming and free
    // again, or free and roaming alone when the object has no roads; the
    // views are unlinked.
    void tbCameraModeClick();
    void SetCameraMode(int32_t Mode);
    void tbCameraModeSwapClick();
    // Linking makes the unfocused camera follow the focused one at once.
    void tbCameraLockClick();
    // The next sky state, 0 after the last.
    void tbSkyStateClick();
    // The next scene object, 0 after the last.
    void tbCurrentT3dObjectClick();
    void SetCurrentObject(int32_t Index);
    // The user's road markings: new ones follow the pointer on the first
    // road of the current object until Escape (nothing without a road).
    void tbRoadMarkingsClick();
    // The manager of the road markings, on the first road model of the
    // current object (none without one).
    TMarkingManager* Markings() const { return FMarkings.get(); }
    // The managers of the user's stripes and lines, bound to the same road
    // model but given no input: no command of this window starts them.
    road3d::TStripeManager* Stripes() const { return FStripes.get(); }
    road3d::TLineManager* Lines() const { return FLines.get(); }
    // The icon buttons over the view: hidden at (32, 32), without buttons.
    TGuiManager* Gui() const { return FGui.get(); }
    // The refresh after a command: controls, the main menu and the frame.
    void RefreshView();
    QToolBar* ToolBar = nullptr;
    // The buttons that do not fit beside the window's width, on a second
    // row below the first (hidden while every button fits on one).
    QToolBar* ToolBar2 = nullptr;
    void FitToolBars();
    TUndo* GetUndo() override { return nullptr; }
    bool PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void PolyraControlMouseDown(QMouseEvent* E) override;
    void PolyraControlMouseMove(QMouseEvent* E) override;
    void PolyraControlMouseUp(QMouseEvent* E) override;
    void PolyraControlMouseWheel(QWheelEvent* E) override;
    void PolyraControlPaint() override;
    void PolyraControlResize() override;
    // A tick of the main window's hint timer: the view's hint shows or
    // hides while the window's view is on screen.
    void TimerProcess() override;

    // ---- the editing of the terrain and the road ----
    // Made with the view, after the cameras; they take the input before
    // the cameras while an action runs.
    std::unique_ptr<TTerrainManager> TerrainManager;
    std::unique_ptr<TRoadManager> RoadManager;
    // The managers edit the current object: its terrain and its first road
    // model; every action ends.
    void UpdateManagers();
    void mi_DeleteTriangleClick();
    void mi_TerrainFlipTrianglesClick();
    void mi_InsertVisibilityMarkerClick();
    // An undo or redo may have changed the terrain under the view.
    void SelectionChanged() override;

    // ---- the window's menu and the option dialogs of the 3D view ----
    // The window's own menu, merged into the main window's: "Αρχείο" with
    // "Ενημέρωση > Πλήρης", "Έδαφος" (in the editing back end only) and "3D"
    // with the sight-distance markers, the option dialogs and the object
    // manager; made at the first call.
    QMenuBar* GetFormMenu() override { return FormMenu(); }
    QMenuBar* FormMenu();
    // A top entry of the window's menu, made once, found by its name after.
    QMenu* FormMenuEntry(const char* Name, const char* Caption, uint8_t Group);
    // The dialogs' menu entries and tool buttons.
    void CreateDialogCommands();
    // Their enabled states from the back end and the current object.
    void UpdateDialogCommands();
    // The environment dialog on the view's sky.
    void tbSkySettingsClick();
    void tbT3dObjectManagerClick();
    void tbVisibilitySettingsClick();
    void tbRoadOptionsClick();
    // The current road object rebuilt from the plan with the progress
    // window; the outcome in a message box.
    void mi_UpdateT3dCompleteClick();
    // The current object's road models take the plan roads' sight
    // distances again.
    void mi_UpdateT3dVisibilityClick();
    // Shows a dialog of these commands modally; its result (tests answer it).
    std::function<int(QDialog&)> ShowDialogModal;
    QMenuBar* mmMain = nullptr;

    // ---- the window's menu: video and model exports of the current object ----
    // "Αρχείο" (DXF, OBJ) and "3D" (video), merged into the main menu.
    // The video window on the view, its recorder, producer and player pages
    // initialised; the view is in its recording set-up until it goes.
    std::unique_ptr<TT3dVideoForm> CreateVideoForm();
    void mi_VideoRecorderClick();
    // "3D > Εξαγωγή Εικόνας": the picture window on the view.
    std::unique_ptr<TT3dSnapshotForm> CreateSnapshotForm();
    void mi_SnapshotClick();
    void mi_ExportDXFClick();
    void mi_ExportOBJClick();
    // "3D > Εικόνα Κεντρικού Παραθύρου > Αποθήκευση" (Ctrl+Alt+S): the view
    // as the window shows it, drawn anew off screen at the window's size
    // (the panels and gadgets stay out, as of every recorded picture), as a
    // 24-bit bitmap. With the picture window's automatic names on it goes
    // under the automatic name into SnapshotFolder; otherwise the save
    // dialog, starting there, names it and its folder becomes SnapshotFolder.
    // The messages tell the file.
    void mi_SaveSnapshotClick();
    // "... > Εκτύπωση" (Ctrl+Alt+P): the same picture through the print
    // dialog (landscape when the view is wider than high), one page a copy,
    // scaled to the page at its top-left. A printer that fails ends the job
    // without a word.
    void mi_PrintSnapshotClick();
    // That picture, top row first; none without a view or an object.
    std::unique_ptr<polyra::vcTSurface> MainWindowPicture();
    // The folder of the pictures saved from the 3D windows during the run:
    // empty at first, then the export folder's "Images" until the save
    // dialog chooses another.
    static std::string SnapshotFolder;
    // Shows the print dialog on the printer; true on OK (tests answer it).
    std::function<bool(QPrinter&)> ExecPrintDialog;
    // A line in the window's messages (its list in the main window's
    // messages window, which is shown).
    void AddT3dMessage(const std::string& Text);
    // The status bar says what the current object's road model leaves out
    // of its road's cross sections (their chainages no stations of the road
    // any more), as the scene last found it; nothing when it is whole.
    void ShowSectionsLeftOut();
    // The current object into the file; a failure is shown. True when written.
    bool ExportDXF(const std::string& FileName, int32_t DxfVersion);
    bool ExportOBJ(const std::string& FileName);
    // ---- end of the video and export commands ----

    // ---- the render grid (a developer command) ----
    // "3D > Start Grid Services (*)": while the grid services window is
    // open the window serves: it does not draw its view, which the grid's
    // servers render on under the view lock. Afterwards the current object,
    // the engine context and the controls are as before.
    void mi_StartGridServicesClick();
    bool Serving() const { return FServing; }

    // ---- the in-view panels (a developer command) ----
    // Hidden at first; "Panels" (shown with internal features on) shows or
    // hides them. They are drawn over the view by both back ends.
    std::unique_ptr<panels3d::TDebugPanelManager3d> DebugPanels;
    void tbDebugPanelsClick();

protected:
    void resizeEvent(QResizeEvent* E) override;

private:
    void CreateQuickSettings();
    void KeepEditingPreview();
    void CreateEditingCommands();
    void UpdateEditingCommands();
    void BuildFormMenu();

    void CreateDebugPanels();
    void BindDebugPanels();
    // Says once, while it lasts, that the current object shows a terrain
    // the project no longer has.
    void TellTerrainGone();
    void WorkspaceSet() override;
    // After an export: that the file holds no terrain, when the object's is
    // gone.
    void TellExportedWithoutTerrain(const TT3dObject& Object, const std::string& FileName);
    TGrx3d* FView = nullptr;
    std::set<int32_t> FToldTerrainGone;
    bool FServing = false;
    std::string FPaintError;
    bool FPaintErrorLogged = false;
    QPoint FPointer{-1, -1};
    std::unique_ptr<TMarkingManagerView> FMarkingView;
    std::unique_ptr<TMarkingManager> FMarkings;
    std::unique_ptr<road3d::TStripeManager> FStripes;
    std::unique_ptr<road3d::TLineManager> FLines;
    std::unique_ptr<TGuiManager> FGui;
    bool FSectionsLeftOutShown = false;
};

}  // namespace vialtro

#pragma once
// TMainForm: a main window. There is one per open project, and the first
// one, made at start-up, may hold none. A window makes, opens, saves,
// reloads and closes its project, keeps the recent files, shows the menus,
// the main and start tool bars, the workspace tool bar, the caption and the
// status bar with the progress of a load or save, and writes the autosave
// copy.
#include "document/project_window.h"
#include "ui/workwindow/common_form.h"

#include <QPointer>
#include <QMainWindow>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace vialtro {

class TCommandReplay;
class TDockPanel;
class TDockableFormHost;
class TLseGroundForm;
class TSecGroundForm;
class TInspector2Form;
class TDrawingLayersForm;
class TIDEInteractiveForm;
class TIDEMainForm;
class TOrizForm;
class TDiagramsViewForm;
class TT3dViewForm;
class TDiagEditFrm;
class TDockableWindowManager;
class TMainMessagesForm;
class TVialtroDockSettings;
struct TDockLayoutSites;
class TProject;
class TRecentFiles;
class TUndo;

// The main menu's entries (by name) and the tool buttons (by name) of the
// same commands, whose pictures the entries show.
const std::vector<std::pair<QString, QString>>& MenuItemToolButtons();

class TMainForm : public QMainWindow, public IProjectWindow, public ICommonFormHost {
    Q_OBJECT
public:
    TMainForm();
    ~TMainForm() override;

    // ---- the project --------------------------------------------------------
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TRecentFiles> RecentFiles;
    int32_t DockGroupId = 0;
    int32_t tlbSecTag = -1, tlbLseTag = -1;
    bool tlbSecIsComp = false;
    uint32_t LastProjectFileReadTime = 0;

    // An empty project for this window, which holds none.
    void CreateProject();
    // Drops the half-built project of a failed load.
    void FailLoad();
    // A new plan, profile or sections project: in this window when it holds
    // none, else in a new window. The window that holds it.
    TMainForm* NewFileOriz();
    TMainForm* NewFileMhk();
    TMainForm* NewFileDiat();
    // Opens a project file: the window that already shows it comes to the
    // front; otherwise this window, when it holds no project, or a new one
    // loads it. The window that shows the file (or this one, empty, that
    // tried to load it); nothing when a window made for the file failed to
    // load it: that window goes again.
    TMainForm* LoadFile(const std::filesystem::path& file);
    // Loads a file into this window, which holds no project; false when the
    // load failed (the project has told the user why).
    bool DoLoadFile(const std::filesystem::path& file);
    // The open dialog, then LoadFile.
    void OpenFile();
    // The recent file of that index: opened when it exists, else the error
    // "Το αρχείο %s δεν υπάρχει.".
    void RecentFileClick(int index);
    // Opens a file of the recent list, or says it is not there.
    void OpenRecentFile(const std::filesystem::path& file);
    // Saves the project under its name, asking for one when it has none or a
    // foreign extension. True when the project was written; when it was not,
    // the project keeps the name it had (a new project stays untitled).
    bool SaveFile();
    // Asks for a new name and saves under it; true when written.
    bool SaveFileAs();
    // The save under that name (with the extension ".qzw"), its progress
    // shown and a failure told; true when written. The project takes the
    // name only with the file written.
    bool SaveFileTo(const std::filesystem::path& File);
    // Closes the project and opens its file again.
    void ReloadFile();
    // Closes the project (asking to save it when Confirm); the only main
    // window stays open, any other closes. False when the user kept it.
    bool CloseFile(bool Confirm);
    // Ends the program (File > Exit, scripts): every window is asked about
    // its project by the project's name, and one the user keeps keeps the
    // program; false then.
    bool CloseApplication(bool Confirm);
    // Yes when the window may close: unchanged, or saved, or not to save.
    // Changed is marked (ProjectModified) or holding other data than its
    // file (TProject::DiffersFromFile), whatever command changed it. Named:
    // the question names the project, as when the program ends.
    bool AskSaveProject(bool Named = false);
    // The project changed since its last save (TProject::Modified): what
    // the caption's star and the autosave read.
    bool ProjectModified() const;
    // The project's name as the caption shows it: its file, or "[Νέο έργο]".
    std::string ProjectName() const;
    // The script editor's pages that were never saved, asked about before
    // the window goes (and its editor with it); false on Cancel.
    bool AskSaveScripts();
    void CloseProject();
    void InitializeProject();
    // The 3D windows follow the project's scene list (its objects came or
    // went); while another thread holds the engine's drawing turn, a little
    // later.
    void FollowT3dObjects();
    // The scene's road objects follow the history's steps (an edit, an
    // undo, a redo) once the step is done, so that every 3D window shows
    // the road as it now is; while another thread holds the engine's
    // drawing turn, a little later; while a mouse edit is under way, at its
    // drop. Opening, the objects are taken as built from the roads as
    // they open.
    void FollowRoadsIn3d(bool Opening = false);
    // Lines of the 3D scene that a road model leaves out cross sections of
    // its road: in the messages of the window at work (the 3D window's own
    // when it is that), and the 3D windows' status bars follow.
    void TellSectionsLeftOut(const std::vector<std::string>& Lines);
    // The quick settings of every work window list the project's terrains
    // and roads again.
    void FollowProjectLists();
    // As FollowProjectLists, and every work window's own controls.
    void FollowTerrains();
    // Shows the first workspace of a new or loaded project (the one shown at
    // the last save, else the plan, profile or sections).
    void InitializeWorkspace();
    // The window's place and size (or that it is maximised) into the
    // settings, for the next start.
    void StoreWindowBounds();

    // Dropped files, in the order given: project files open; DXF drawings
    // go into the plan drawing (of a new project when none is open); other
    // kinds are left.
    void DropFiles(const std::vector<std::filesystem::path>& files);

    // A file handed over by another start of the program. Brings the window
    // to the front and opens the file once the request has been answered;
    // returns whether the request was taken.
    bool OpenRequestedFile(const std::filesystem::path& file);

    // The project of any main window showing the same file (same device
    // and inode; for a file that cannot be examined, the same normalised
    // path).
    static TProject* FindFile(const std::filesystem::path& file);
    static bool IsFileLoaded(const std::filesystem::path& file) { return FindFile(file) != nullptr; }

    // ---- autosave -----------------------------------------------------------
    // The pulse (every 200 ms): the autosave.
    void PulseTimer();
    // The hint of the active work window's view, every pulse.
    void HintTimerTimer();
    void DoAutoSave();
    // The 32-bit millisecond clock and whether an insertion is being
    // previewed; tests replace them.
    std::function<uint32_t()> TickCount;
    std::function<bool()> PreviewMode;

    // ---- menus, tool bars, caption -------------------------------------------
    // The menu bar: the main menu, merged by group index with the current
    // work window's own menu (GetFormMenu) while a workspace shows; the
    // merged bar made before is freed.
    void UpdateMainMenu() override;
    // The menu bar the window shows (the main menu or the merged one).
    QMenuBar* ShownMenu() const { return FMergedMenu ? FMergedMenu : FVialtroMenu; }
    void UpdateCaption();
    void RefreshOpenRecentCustom(QMenuBar* menu);
    void pmRecentFilesPopup();
    void EnableProjectCommands();
    void DisableProjectCommands();
    // The menu item or tool button action of that name ("mi_SaveFile",
    // "b_SaveFile", ...), nullptr when none.
    QAction* Action(const QString& name) const;
    QMenuBar* VialtroMenu() const { return FVialtroMenu; }
    QMenu* TopMenu(const QString& name) const;  // "m_File", "m_Edit", ...
    QMenu* RecentFilesPopup() const { return FRecentFilesPopup; }
    QMenu* UndoPopup() const { return FUndoPop; }
    QMenu* RedoPopup() const { return FRedoPop; }
    QToolBar* MainToolBar() const { return FMainToolBar; }
    QToolBar* StartToolBar() const { return FStartToolBar; }
    QToolBar* WorkspaceToolBar() const { return FWorkspaceToolBar; }
    QProgressBar* LoadingBar() const { return FLoading; }
    TMainMessagesForm* MessagesForm() const { return FMessagesForm; }

    // The last menu or tool-bar command of this window and of its work
    // windows ("Επανάληψη τελευταίας εντολής", the repeat button).
    TCommandReplay* Replay = nullptr;
    // The base point of a paste: 0, 0 when a paste starts, where the work
    // window's placement starts from.
    TRealPoint Pnt1{};

    // ---- workspaces ------------------------------------------------------------
    // The road-set pop-ups of the profile and section buttons, rebuilt from
    // the project's road sets in natural order of their names.
    void UpdateWorkspaceButtons();
    void UpdateWorkspaceCaptions();
    QMenu* LsePopup() const { return FLsePopup; }
    // The work window of a workspace type (0 plan, 1 profile, 2 sections,
    // 3 3D), made by its registered factory the first time; nothing without
    // a project or a factory.
    TCommonForm* WorkspaceForm(int32_t Workspace);
    TCommonForm* CurrentWorkspace() const { return FCurrentWorkspace; }
    // The workspace's window made current: the previous one hidden (HideForms
    // first), the new one docked in the centre and shown, WorkspaceSet,
    // InitializeForms the first time, UpdateForms, ShowForms.
    void ShowWorkspace(int32_t Workspace) override;
    // True, and said, when the profile (or sections) button has no road
    // chosen to show.
    bool SayThatNoRoadIsChosen(bool Profile);
    bool ShowWorkspaceAt(int32_t RoadSetId, int32_t Kind, int32_t ItemIndex) override;
    // Every work window finalised and freed (the project closes).
    void FreeWorkspaces();
    // The window of a workspace type freed (hidden and let go of first).
    void FreeWorkspaceForm(int32_t Workspace);
    // Takes a work window's companions down and frees it.
    void DisposeWorkspaceForm(TCommonForm* Form);
    QMenu* SecPopup() const { return FSecPopup; }

    // ---- inspectors ----
    // The four inspectors (plan, profile, sections, 3D), the dockable
    // windows "HorInspector", "LseInspector", "SecInspector", "T3dInspector".
    TInspector2Form* HorInspectorForm = nullptr;
    TInspector2Form* LseInspectorForm = nullptr;
    TInspector2Form* SecInspectorForm = nullptr;
    TInspector2Form* T3dInspectorForm = nullptr;
    // The dockable window "DrawingLayers" of the active work window's
    // drawing.
    TDrawingLayersForm* DrawingLayersForm = nullptr;
    // The script IDE and the script console of this window.
    TIDEMainForm* ScriptIDEForm = nullptr;
    TIDEInteractiveForm* ScriptInteractiveForm = nullptr;
    // "Ιδιότητες" (F11): the current work window's inspector explicitly
    // shown, opaque, its fade stopped.
    void mi_PropertiesClick();
    // "Ενότητες Σχεδίου" (F9): the layers window of the current drawing,
    // refilled and shown.
    void mi_DrawingManagerClick();
    // The dockable window "DiagramsView" of the project's diagrams.
    TDiagramsViewForm* DiagramsViewForm = nullptr;
    TT3dViewForm* T3dViewForm = nullptr;
    // "Παράθυρο Διαγραμμάτων": the road set of the current work window (in
    // the plan the current road, or one chosen) shown in the diagrams
    // window; nothing without one.
    void mi_DiagramsWindowClick();
    void mi_T3dWindowClick();
    // Shows a script window (the IDE or the console) and brings it into view.
    void ShowScriptWindow(TDockableForm* form);
    // The plan window's assignment of its selection to a variable of this
    // window's script console (asking for the name, or the last one again).
    void AssignToScriptVariable(TOrizForm& form, bool queryUser);
    // "Επεξεργασία Διαγραμμάτων": the modeless diagram editor on the
    // diagrams of the current work window's road set (in the plan the
    // current road); it follows that road set while it is shown.
    TDiagEditFrm* DiagEditForm = nullptr;
    void mi_ShowDiagramsClick();
    // The editor on another road set's diagrams when the current one
    // changed and it holds no unstored edits.
    void FollowDiagramEditor();
    // The diagrams editor on a set that is no road set's any more (its road
    // deleted, the road's creation undone) closed, the user told.
    void DiagramEditorLeavesAGoneSet();
    // "Zoom στα Όρια" (F4), "Μεγέθυνση Παραθύρου" (Alt+Z, the box drawn next) and
    // "Εύρεση Συντεταγμένων" (the view centred on a typed point), on the
    // current work window's view.
    void mi_ZoomExtentsClick();
    void mi_ZoomWindowClick();
    void mi_CenterXYClick();
    // Edit > "Αποκοπή", "Αντιγραφή", "Αντιγραφή με Κέντρο" (the base point
    // given next in the view), "Επικόλληση" (placed at the point given next)
    // and "Διαγραφή", on the current work window's selection; the tool
    // buttons bCut, bCopy, bPaste and bDel.
    void mi_CutClick();
    void mi_CopyClick();
    void mi_CopyBaseClick();
    void mi_PasteClick();
    void mi_DelClick();
    // A work window's delete (its Delete key: 2 cut, 1 delete, -1 the
    // current point), then its selection-changed reaction.
    void DeleteInWorkWindow(TCommonForm& Form, int32_t Mode);
    // A work window's selection copied to the clipboard.
    void CopyInWorkWindow(TCommonForm& Form, bool BasePointReady);
    // "Επικόλληση" and bPaste enabled exactly while the clipboard holds items.
    void EnablePaste();
    // "Επιλογή Όλων" (the drawing items of the selectable layers) and
    // "Αποεπιλογή" in the current view.
    void mi_SelectAllClick();
    void mi_DeselectClick();
    // Project > "Γενικές Προδιαγραφές": the project's preferences dialog.
    void mi_ErgoPrefsClick();
    // "Περιεχόμενα" (F1): the help topic of the current item, else of the
    // current work window (plan 1280, profile 1810, a profile in mode 1
    // 1890), else 0.
    int ContextHelpId() const;
    // "Έλεγχος για νέα έκδοση": the version check off the main thread, its
    // message shown when it ends.
    void mi_CheckVersionClick();

    // ---- dock sites and layouts ---------------------------------------------
    // The central site of the work windows and the four side sites, in the
    // order left, right, top, bottom of a layout.
    TDockPanel* MainPanel = nullptr;
    TDockPanel *DockPanelLeft = nullptr, *DockPanelRight = nullptr, *DockPanelTop = nullptr,
               *DockPanelBottom = nullptr;
    TDockableFormHost* QuickSettingsHostForm = nullptr;
    TDockableFormHost* SecControlsHostForm = nullptr;
    TDockableWindowManager& DockableWindowManager() const { return *FDockableWindowManager; }
    TDockLayoutSites Sites() const;
    // Applies a layout (the screen's default one, with a log line, when it
    // cannot be applied) and makes it the current one.
    void ApplyDockLayout(const TVialtroDockSettings& layout);
    // Hides the inspectors of the work windows not shown and, without a
    // project, the layers window.
    void HideUnusedInspectors();
    void StepItem(bool Next);
    // The arrangement as a new layout "Configuration n".
    TVialtroDockSettings& StoreDockSettings();
    // The arrangement into the current layout (at exit).
    void StoreCurrentDockSettings();
    void RefreshDockConfigurations();

    // ---- undo -----------------------------------------------------------------
    // One block of the current work window's history undone or redone:
    // the replayed command forgotten, the window's command ended and its
    // selection cleared first; its selection-changed reaction after.
    void ActUndo();
    void ActRedo();

    // ---- IProjectWindow ------------------------------------------------------
    void ShowUndoEntries(const std::vector<std::string>& captions) override;
    void ShowRedoEntries(const std::vector<std::string>& captions) override;
    TUndo* ActiveUndo() override;
    void UpdateRoads() override;
    void DelLseFormGrx(int32_t roadSetId) override;
    void DelDiaFormGrx(int32_t roadSetId, bool composite) override;
    void PlanItemsLeft() override;

    // ---- ICommonFormHost -------------------------------------------------------
    void SwitchToWorkspace(bool Shift) override;
    // Enter in a work window with no mouse function, the repeat entry and
    // the repeat button: the last command of this window again.
    void ReplayLastCommand() override;
    // The previous and next item: the current sub-item of the view's
    // current item, wrapping where the item says so; also the plan
    // inspector's Ctrl+Left and Ctrl+Right.
    void PrevItem() override { StepItem(false); }
    void NextItem() override { StepItem(true); }
    void Redo() override { ActRedo(); }
    TDockableFormHost* QuickSettingsHost() override { return QuickSettingsHostForm; }
    TDockableFormHost* SectionControlsHost() override { return SecControlsHostForm; }
    QWidget* ActiveControl() const override { return FActiveControl; }
    void SetActiveControl(QWidget* Control) override;
    QTreeWidget* AddMessageList(int32_t Workspace, std::function<void(QTreeWidgetItem*)> OnDblClick,
                                QMenu* Menu) override;
    void ShowMessageList(QWidget* List) override;
    void ReleaseMessageList(QWidget* List) override;
    QAction* MainAction(const QString& Name) const override { return Action(Name); }
    TInspector2Form* InspectorForm(int32_t Workspace) override;
    void BindDrawingLayers(TCommonForm* Form, TDrawing* Drawing, TProjectView* View, TUndo* Undo) override;
    void ShowDrawingLayers() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Asks a 3D window's running render grid window to close; true while one serves.
    bool EndGridServing();
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBars();
    // The menu entries that have a tool button of their command take its
    // picture (MenuItemToolButtons).
    void GiveMenuItemsTheirIcons();
    void CreateStatusBar();
    void InitializeDocking(QWidget* central);
    void FillDockSettingsMenu(QMenu* menu);
    void BindLoadEvents();
    void ShowProgress(bool visible);
    void SetProgress(double fraction);
    void ShutDownApplication();
    void ShowStartToolBar(bool show);
    void ShowMenuBar(QMenuBar* bar);
    void SetProjectMenusVisible(bool visible);
    void StepHistory(bool Undo);
    void FillUndoPopup(QMenu* popup, const std::vector<std::string>& captions, bool undo);
    QAction* AddCommand(QObject* owner, const char* name, const QString& caption, const QString& shortcut,
                        uint8_t group, std::function<void()> onClick);
    QAction* AddButton(QToolBar* bar, const char* name, const QString& hint, const char* image, int side,
                       std::function<void()> onClick, QMenu* dropDown = nullptr);
    std::string ProjectExtension() const;

    std::unique_ptr<TDockableWindowManager> FDockableWindowManager;
    QMenu* FDockSettingsPopup = nullptr;
    QMenuBar* FVialtroMenu = nullptr;
    QMenuBar* FMergedMenu = nullptr;
    // Merged menu bars taken off while a command chosen in one of their
    // menus may still run (its dialog open): freed once none is open.
    std::vector<QPointer<QMenuBar>> FRetiredMenus;
    std::map<QString, QAction*> FActions;
    std::map<QString, QMenu*> FTopMenus;
    QMenu* FRecentFilesPopup = nullptr;
    QMenu* FUndoPop = nullptr;
    QMenu* FRedoPop = nullptr;
    QMenu* FLsePopup = nullptr;
    QMenu* FSecPopup = nullptr;
    QToolBar* FMainToolBar = nullptr;
    QToolBar* FStartToolBar = nullptr;
    QToolBar* FWorkspaceToolBar = nullptr;
    QStatusBar* FStatusBar = nullptr;
    QProgressBar* FLoading = nullptr;
    QTimer* FPulse = nullptr;
    TMainMessagesForm* FMessagesForm = nullptr;
    bool FClosingProject = false;
    // A road set came or went: the quick settings list the roads again once
    // the command that made it is done (the road joins the plan after its
    // set), once however many came.
    bool FRoadsFollowDue = false;
    QTimer* F3dRoadsFollow = nullptr;
    bool FLayoutApplied = false;
    bool FAutoSaveFailureReported = false;
    std::map<int32_t, TCommonForm*> FWorkspaceForms;
    // The profile windows of the road sets not shown now, hidden, by road
    // set id: each road set keeps its window.
    std::map<int32_t, TCommonForm*> FOtherLseForms;
    TCommonForm* FCurrentWorkspace = nullptr;
    // The work window the drawing layers window is bound to.
    QPointer<TCommonForm> FDrawingLayersParent;
    // A control of the current work window, which may go before this one.
    QPointer<QWidget> FActiveControl;
    // This window's ground previews (tool windows of its own docking), which
    // the plan's commands reach as the ground previews in use while this
    // window's work windows show.
    QPointer<TLseGroundForm> FLseGround;
    QPointer<TSecGroundForm> FSecGround;
    void UseOwnGroundPreviews();
};

// The open main windows, in creation order, and the open projects. The lists
// do not own them.
extern std::vector<TMainForm*> MainFormList;
extern std::vector<TProject*> ProjectList;

// The column breaks of a road-set pop-up of n items: the indices 20, 40,
// ... below n.
std::vector<int> PopupColumnBreaks(int n);

}  // namespace vialtro

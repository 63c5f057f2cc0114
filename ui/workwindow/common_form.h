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
#include "core/real_point.h"
#include "engine/vector_types.h"
#include "ui/docking/dockable_form_base.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QPointer>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QKeyEvent;
class QPainter;
class QToolBar;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QWheelEvent;

namespace polyra {
class TPolyraControl;
}

namespace vialtro {

class TAlphaHintWindow;
class TCloneable;
class TCommandReplay;
class TCommonStatusBar;
class TDockableFormHost;
class TDrawing;
class TProjectView;
class TDrawingItem;
class TDrawingLayer;
class TGrx;
class TGrxItem;
class TUndo;
class TGrxInspectorView;
class TInspector2Form;
class TObjectInspector;
class TPropertyEditor;
class TProject;
class TQuickSettingsForm;

class TCommonForm;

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
    // The view object behind the view: the insertion protocol, the edit
    // previews and the style combos work on it; none in views without one.
    virtual TGrx* Grx() { return nullptr; }
    // The overlay panels at a control pixel: 0 none, 1 a panel's caption,
    // 2 a caption button of a panel; and the drag of a panel by its caption.
    // The base asks the panel manager of Grx (none: no panels).
    virtual int32_t PanelCaptionAt(int32_t X, int32_t Y);
    virtual void StartPanelMove(int32_t X, int32_t Y);
    virtual void UpdatePanelMove(int32_t X, int32_t Y);
    virtual void StopPanelMove(int32_t X, int32_t Y);
};

enum class TNewItemSetUp { Cubic, Text };

// The property classes of the four style combos' editors (colour, line
// type, line width, drawing layer), registered by the property editors.
struct TStyleComboClasses {
    const struct TPropertyClassInfo* Color = nullptr;
    const struct TPropertyClassInfo* LineType = nullptr;
    const struct TPropertyClassInfo* LineWidth = nullptr;
    const struct TPropertyClassInfo* Layer = nullptr;
};
TStyleComboClasses& StyleComboClasses();
enum class TImageLoad { Failed, Loaded, Geolocated };

// What the work-window base asks of the classes above it (roads, terrain,
// sections, profiles): each entry is optional and set at start-up.
struct TWorkWindowHooks {
    // The text "  " + what the plan says of the road at a world point.
    std::function<std::string(TCommonForm&, double X, double Y)> RoadAtText;
    // Deletes an item thrown away at the end of its insertion; false: the
    // item is of no class the hook knows, and deletes itself.
    std::function<bool(TCommonForm&, TGrxItem&)> DeleteThrownAwayItem;
    // An edit in place has ended (answer -4): the section window marks its
    // section not computed.
    std::function<void(TCommonForm&, TGrxItem&)> EditDone;
    // The move (0), rotate (1) or scale (2) of an item of a class the base
    // does not know, by the view's insertion record; false: not handled.
    std::function<bool(TCommonForm&, TGrxItem&, int32_t Op)> TransformItem;
    // The project's current terrain height at a world point.
    std::function<bool(TCommonForm&, double X, double Y, double& Z)> TerrainZ;
    // A new drawing item of a kind code owned by the layer (not yet in its
    // list); nothing for a kind the hook does not make (the drawing's own
    // kinds are made by the drawing).
    std::function<std::unique_ptr<TDrawingItem>(int32_t Kind, TDrawingLayer&)> NewDrawingItem;
    // The set-up of a new cubic parabola (Cubic on, the project's parabola
    // type) and of a new text (its translated text) once selected.
    std::function<void(TCommonForm&, TGrxItem&, TNewItemSetUp)> SetUpNewItem;
    // Sizes a new image item (5) and loads the file into it.
    std::function<TImageLoad(TCommonForm&, TGrxItem& Image, const std::string& FileName)> LoadDrawingImage;
    std::function<void(TGrxItem& Image, double Opacity)> SetImageOpacity;
    // The symbol dialog of the drawing command: false when cancelled; on OK
    // Prepare runs, then the chosen symbol's instance is put into the layer
    // (none when the chosen cell holds no symbol).
    std::function<bool(TCommonForm&, TDrawingLayer&, const std::function<void()>& Prepare, TGrxItem*& Instance)>
        PickAndInsertSymbol;
    // The point-list window follows the selection (shown for one drawing or
    // profile line, hidden otherwise).
    std::function<void(TCommonForm&)> PointListSelectionChanged;
    // The main window's view commands enabled once a work window is ready.
    std::function<void(TCommonForm&)> EnableViewCommands;
    // The main window's look of a popup about to be shown (bold "@B"
    // captions, its colours).
    std::function<void(QMenu&)> OwnerDrawPopup;
    // The Delete key of a section window: the selection deleted in the
    // delete mode as the main window's Edit > Delete deletes it; false when
    // no main window holds the window.
    std::function<bool(TCommonForm&, int32_t Mode)> DeleteKey;
};
TWorkWindowHooks& WorkWindowHooks();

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
    // The workspace of a kind (0 plan, 1 profile, 2 sections, 3 composite
    // sections) of a road set at the item of a position: the plan centred on
    // the road's section station of that position, the road selected; the
    // section of that position of the set's index current. False when it
    // could not be shown (told).
    virtual bool ShowWorkspaceAt(int32_t RoadSetId, int32_t Kind, int32_t ItemIndex)
    {
        (void)RoadSetId, (void)ItemIndex;
        ShowWorkspace(Kind == 3 ? 2 : Kind);
        return true;
    }
    virtual TDockableFormHost* QuickSettingsHost() = 0;
    // The host of the section window's docked panels; nothing where there
    // is none.
    virtual TDockableFormHost* SectionControlsHost() { return nullptr; }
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
    // The main window's inspector of a workspace type (0 plan, 1 profile,
    // 2 sections, 3 3D), nothing where there is none.
    virtual TInspector2Form* InspectorForm(int32_t Workspace)
    {
        (void)Workspace;
        return nullptr;
    }
    // The main window's drawing layers window bound to a work window's
    // drawing, view and undo history; with no drawing, unbound when it is
    // still bound to that window.
    virtual void BindDrawingLayers(TCommonForm* Form, TDrawing* Drawing, TProjectView* View, TUndo* Undo)
    {
        (void)Form, (void)Drawing, (void)View, (void)Undo;
    }
    // Shows the drawing layers window.
    virtual void ShowDrawingLayers() {}
    // The menu bar built again: the main menu merged with the current work
    // window's own (GetFormMenu). A work window asks for it after it added
    // or removed entries of its menu; enabled and visible states show at
    // once.
    virtual void UpdateMainMenu() {}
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
    // The name of the item under the pointer in the hint and the status
    // bar; the two let go of it as soon as the view drops the items under
    // the pointer (the item may be gone), until the pointer moves again.
    void ShowHoverName(const std::string& Name);
    void HoverItemsLeft();

    // The view's selection is not empty and every selected item is a T (or
    // derives from it).
    template <class T>
    bool SelectedItemsAre() const
    {
        return SelectionTest([](const TGrxItem* Item) { return dynamic_cast<const T*>(Item) != nullptr; }, true);
    }
    // No selected item is a T (true for an empty selection).
    template <class T>
    bool SelectedItemsAreNot() const
    {
        return SelectionTest([](const TGrxItem* Item) { return dynamic_cast<const T*>(Item) != nullptr; }, false);
    }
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
    // The file of a file command: the open or save dialog (a save adds
    // DefaultExt when none is typed), or what a test puts in ChooseFile.
    // Empty on Cancel.
    std::function<std::string(bool Save, const std::string& Filter, const std::string& DefaultExt)> ChooseFile;
    // Title, when given, is the dialog's (translated by the caller); the
    // dialog starts in Folder when one is given.
    std::string ChooseCommandFile(bool Save, const std::string& Filter, const std::string& DefaultExt,
                                  const std::string& Title = {}, const std::string& Folder = {});
    // The folder of a command that writes several files: a folder dialog,
    // or what a test puts in ChooseFolder. Empty on Cancel.
    std::function<std::string(const std::string& Title)> ChooseFolder;
    std::string ChooseCommandFolder(const std::string& Title);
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

    // ---- the mouse functions and the insertion protocol ----
    // The view object of FormGrx, none without one.
    TGrx* Grx() const;
    // All selected items pass Test (Every), or none does (not Every); an
    // empty selection passes only the second.
    bool SelectionTest(const std::function<bool(const TGrxItem*)>& Test, bool Every) const;
    // The cursor of MouseStat and MouseFunc (1 normal, 2 zoom, 3 pan,
    // 4 insert, 5 zoom box, 6 select object, 7 on a small item).
    void UpdateCursor();
    int32_t CursorIndex() const { return FCursorIndex; }
    // The common mouse-down routine the 2D windows call first.
    void HandleMouseDown(Qt::MouseButton Button, int32_t X, int32_t Y);
    // Panning with the pointer: StartPan keeps the view's place and the press
    // point, PanTo moves the view by the drag since then (a window may add to
    // that: the plan clears its error marker).
    void StartPan(const QPoint& P);
    virtual void PanTo(const QPoint& P);
    // What the pointer does to the pan and the boxes, the same in the 2D
    // windows: a right press moved more than DragThreshold pixels along X or
    // Y starts the pan, which goes on while the right or middle button (or
    // KeepPanning) holds; a left press in function 0 moved as far opens the
    // selection box (function 105); snapping is off while Ctrl is held. True
    // while panning, when the move does nothing else.
    static constexpr int DragThreshold = 6;
    bool TrackPanAndBox(const QPoint& P, Qt::MouseButtons Held, Qt::KeyboardModifiers Mods, bool KeepPanning = false);
    // The zoom or selection box's second corner follows the pointer, with
    // Text in status panel 0.
    void FollowBoxCorner(double X, double Y, const std::string& Text);
    // The release in the zoom box's functions (101 first corner, 102 zoom)
    // and the selection box's (105): a box opened by a drag stays open until
    // the next click, which selects what is inside; any other button ends
    // the function. False in other functions.
    bool ReleaseBox(bool Left, double X, double Y, Qt::KeyboardModifiers Mods);
    // The pointer snapped for an insertion or a tool: the current item's own
    // snap while its preview runs, else the view's items and, with
    // Extension, when they gave nothing or an intersection, the extensions
    // of the marked vertices. The result is the view's PreSnap.
    int SnapPointer(double X, double Y, double& SX, double& SY, bool Extension = true);
    // The pointer moves an overlay panel (mouse function 600) or holds one of
    // the view's overlay controls, a scroll button or thumb (601): true when
    // it did, and the window's move handling stops there.
    bool HandlePanelMove(int32_t X, int32_t Y);
    // The release ends a panel's move: function 0, MouseStat 0, and the
    // release goes on as one in function 0. The release of an overlay
    // control ends its repeat or drag, leaves function 0 and MouseStat 0,
    // and is the window's no further: true then.
    bool HandlePanelDrop(int32_t X, int32_t Y);
    void BeginInsertItem(int32_t Kind, const std::string& Caption);
    void InsertItemPoint(double x, double y);
    virtual void ActionFloat(double x, double y);
    // The end of the insertion of the item being drawn (see
    // TGrx::InsertedItem): kept, thrown away or its edit done, as its
    // PreDone answers.
    void EndInsertItem();
    // A point given to the item being inserted: before the item takes it,
    // and once it took it (and the insertion ended, when the point ended it).
    virtual void ItemPointComing(TGrxItem& Item) {}
    virtual void ItemPointTaken() {}
    // A new item complete (its PreDone answered -3), before its creation is
    // recorded: what the window does to it here (a road calculated) is part
    // of the same step.
    virtual void NewItemComplete(TGrxItem& Item, int32_t Kind) {}
    // After EndInsertItem kept a new item (its PreDone answered -3) that
    // was inserted in mode Kind; a window may start the next one here.
    virtual void InsertionCompleted(TGrxItem& Item, int32_t Kind) {}
    // After EndInsertItem ended the edit of an item (its PreDone answered
    // -4: a vertex moved, a line extended).
    virtual void EditCompleted(TGrxItem& Item) {}
    void ClearAction();
    virtual void IdleAction();
    // Esc in a view: the running command ends and the selection is cleared.
    void CancelCommandAndSelection();
    // The drawing that the drawing commands add to; none in the base.
    virtual TDrawing* GetDrawing() { return nullptr; }
    // The window's history (nothing when it keeps none); the main window's
    // Undo, Redo and Undo list act on it while the window is current.
    virtual TUndo* GetUndo() = 0;
    // After the main window's undo or redo moved GetUndo: the window shows
    // what the history brought back (the base: the selection reaction).
    virtual void HistoryStepped() { SelectionChanged(); }
    // The window's own main menu, which the main window merges into its
    // menu bar by group index while the window's workspace shows; nothing
    // for a window without one. The menu bar itself is never shown.
    virtual QMenuBar* GetFormMenu() { return nullptr; }
    virtual void SelectionChanged();
    virtual void LockStateSet() {}
    // After the view's display options or the layer of selected items
    // changed: what can be picked and the commands that follow what the
    // view shows are brought up to date; the locks stay as they are.
    virtual void ViewStateSet() { LockStateSet(); }
    virtual void UpdateControls();
    // The drawing menu "Σχέδιο", whose entries the derived window puts into
    // its own menu; entries of item kinds the drawing lacks are left out.
    QMenu* CommonMenu() const { return FCommonMenu; }
    void mi_NewLineClick();
    void mi_NewRectangleClick();
    void mi_NewPolygonClick();
    void mi_NewDrawingPointClick();
    void mi_NewCircleClick();
    void mi_NewArc1Click();
    void mi_NewArc2Click();
    void mi_NewEllipse1Click();
    void mi_NewEllipse2Click();
    void mi_NewEllipseArcClick();
    void mi_NewKlothClick();
    void mi_NewCubicClick();
    void mi_NewTextClick();
    void mi_NewImageClick();
    void mi_InsertSymbolClick();
    virtual void mi_LayersClick();
    // The image command with a chosen file (the dialog is its first step).
    void InsertImageFile(const std::string& FileName);
    // Whether the current layer can take an item of the kind code.
    bool DrawingKindAvailable(int32_t ItemKind);
    // Shows the drawing menu's entries of the kinds the drawing has.
    void UpdateDrawingMenu();
    // The section window's pending mode, in which no insertion starts.
    virtual bool InsertionPending() const { return false; }
    // Creates an item of the drawing kind in the current layer and starts
    // its insertion; false when there is no layer or the kind is not built.
    bool InsertDrawingItem(int32_t ItemKind, int32_t Kind, const std::string& Caption,
                           const std::function<void(TGrxItem&)>& Before = {},
                           const std::function<void(TGrxItem&)>& After = {});

    // ---- edit previews and commands ----
    void DrawZoomBox();
    void DrawSelectionBox();
    void DrawSelectedMovePreview();
    void DrawSnapMarker();
    void DrawPastePreview();
    void DrawRotatePreview();
    void DrawScaleMirrorPreview();
    void DrawMeasurePreview();
    // The pixel height of the measure's labels: 12 on a screen of 96 pixels
    // an inch, whatever the zoom.
    static double MeasureLabelHeight();
    // The pixel boxes of the measure's labels as its last preview wrote
    // them, none over another.
    std::vector<polyra::vcTRectangle> MeasureLabelBounds;
    // The preview of a derived window's own mouse function, drawn in the
    // view's world transform over the cached view.
    virtual void DrawModePreview() {}
    // The aspect-kept box of ZoomBox in a context of the view's shape.
    polyra::vcTRectangle AspectZoomBox() const;
    void FocusZoomBox();
    void MoveSelectedClick(double x, double y);
    void RotateSelectedClick(double x, double y);
    void ScaleMirrorSelectedClick(double x, double y);
    void PasteAt(double x, double y);
    // A click of the measuring tool (left: a point, else the end).
    void MeasureClick(bool Left, double x, double y);
    // A left click of the measure at the world point (X, Y): the snapped
    // point is taken and the preview drawn to it.
    void MeasurePointAt(double X, double Y, bool Extension = true);
    void TranslateSelected();
    void RotateSelected();
    void ScaleSelected();
    // Starts a two-click command with its first prompt: move, rotate and
    // scale want a base point, the mirrors apply at their first click.
    void StartEditCommand(int32_t mf);
    void StartMeasure();
    // The preview of the current mouse function over the cached view,
    // bracketed as every frame is (the derived window's mouse move).
    void DrawPreviewFrame();
    // The derived windows' test for the profile and plan windows.
    virtual bool IsProfileWindow() const { return false; }
    virtual bool IsPlanWindow() const { return false; }

    // ---- the style combos ----
    QToolBar* SxComboToolbar;
    QComboBox *sxColorCombo, *sxLnTypeCombo, *sxPaxosCombo, *sxLayerCombo;
    // 0 colour, 1 line type, 2 line width, 3 layer.
    QComboBox* StyleCombo(int32_t Which) const;
    TPropertyEditor* StyleComboEditor(int32_t Which);
    // The inspector whose editors the combos use: the inspector window's.
    virtual TObjectInspector* StyleInspector();
    void FillStyleCombos();
    void UpdateStyleCombos();
    void StyleComboChange(int32_t Which);
    void StyleComboDrawItem(int32_t Which, QPainter& Painter, int32_t Index, const QRect& Rect, bool Selected);

    // ---- popup menu and hint ----
    QMenu* Generalpopup;
    int32_t PopupCount = 0;
    int32_t PopupResult = -1;
    void ClearPopup();
    // "id:" first (an id that is not a number raises), sub-menus split by
    // "\", a leaf "-" is a separator, a leading "*", "+" or "-" marks it.
    QAction* AddPopupItem(const std::string& Path, std::function<void()> Handler = {});
    int32_t ShowPopup();
    virtual void PopupClicked(const std::vector<TCloneable*>* Objects, int32_t PopResult, double wX, double wY) {}
    // Replays the remembered popup command in this window.
    void PopupClickFromReplay(TCommandReplay& Replay);
    void UpdateHintWindow();
    void AddFloatObjectsToHint(std::string& AHint) const;

    std::array<TRealPoint, 100> Pnt{};
    polyra::vcTVector2 DownPos{}, DownPos2{};
    polyra::vcTVector2i HintMousePosition{};
    int32_t SnapRes = 0;
    double PanX = 0, PanY = 0;
    polyra::vcTRectanglei PanBox{};
    polyra::vcTRectangle ZoomBox{};
    double MouseX = 0, MouseY = 0;

    // The window shows View: FormGrx goes to it, its Delete key runs
    // OnDelete with the delete mode, and it gets a drawing context on the
    // engine control when it has none. Without a view FormGrx is none.
    void AttachView(TGrx* View, std::function<void(int32_t)> OnDelete);
    std::unique_ptr<ICommonFormView> FView;

    // Binds the window once FormGrx and Project are set.
    virtual void InitializeForm();
    virtual void FinalizeForm();
    // The window becomes current for the first time: its inspector is bound
    // to its view's selection, project and undo history (blank until the
    // selection changes). FinalizeForms lets go of them.
    virtual void InitializeForms();
    // The inspector brought into view when its named window is marked
    // visible; HideForms hides it (another workspace has its own).
    virtual void ShowForms();
    virtual void HideForms();
    virtual void UpdateForms();
    virtual void FinalizeForms();
    // ---- the floating windows ----
    // A floating window the window opened or bound to its objects (a tool
    // window, a modeless dialog, one of the program's shared editors)
    // belongs to it: when the window goes (its project closed, the window of
    // another road made in its place, its main window closed, the program's
    // end) LetGo runs, in which the floating window forgets the window's
    // objects and hides; without one the floating window closes. A floating
    // window kept by another work window since belongs to that one only.
    void KeepFloatingWindow(QWidget& Floating, std::function<void()> LetGo = {});
    // The floating windows the window keeps let go (or close) now; the main
    // window calls it before the window goes, the window's end at the latest.
    void ReleaseFloatingWindows();
    // The work window that keeps Floating; none when no window does.
    static TCommonForm* FloatingWindowOwner(const QWidget& Floating);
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
    void BuildCommonMenu();
    void BuildStyleCombos();
    void ShowInsertPrompt();
    // The end of Item's insertion (EndInsertItem's, or the end of one that
    // ended at its beginning).
    void EndInsertOf(TGrxItem& Item);
    void PrepareNewDrawingItem();
    // The status panel 1 of a command waiting for input.
    void ShowInputForm();
    // One undo block of modified acts of the selection, then the change.
    void ApplyToSelection(const std::string& Caption, void (TCommonForm::*Apply)());
    void EndEditCommand();
    void ShowMovePrompt();
    // The pixel length of a world segment in the view.
    double PixelLength(double x1, double y1, double x2, double y2) const;
    // 0 translate, 1 rotate, 2 scale, by the view's insertion record.
    void TransformSelected(int32_t Op);
    QMenu* FCommonMenu;
    int32_t FCursorIndex = 1;
    std::array<TCurrentMsg, 4> FCurrentMsgArray;
    std::unique_ptr<TAlphaHintWindow> FHintWindow;
    QPoint FHintPosition;
    std::string FHintPrompt;  // the prompt without the lines of the items under the pointer
    // The hint and the status bar's third panel name the item under the
    // pointer (not a command's prompt).
    bool FHoverNameShown = false;
    std::unique_ptr<TGrxInspectorView> FInspectorView;
    QPointer<TInspector2Form> FBoundInspector;
};

}  // namespace vialtro

#pragma once
// TDiaForm: the work window of the cross sections of one road set
// ("Διατομές"). It shows the section view (TGrxDia) of the set in the engine
// control of the work-window base and works in one of the set's two editing
// states: 1 the current cross section, 2 the free section through which a
// typical section is edited. Each state keeps its own view position.
//
// The current section is stepped with the previous/next buttons, Page
// Up/Down, the chainage track bar KmPosTrackBar and the quick search; the
// set's messages are listed in the main window's messages pane. Every edit
// goes into the undo history of the section shown (its SecUndo).
//
// What the pointer does is decided by the mouse function (0 hover and pick,
// 101/102 zoom window, 105 selection box, 106-111 move, rotate, scale and
// mirror, 170 distance measure, 400 drag of one point, 401 insertion of
// points, 402 object pick for an editor) and the press state MouseStat.
//
// Menu entries and tool buttons whose work lives in other parts of the
// program call the command registered under their caption in
// SectionCommands() (ui/workwindow/section_commands.h); without one they
// are disabled.
#include "sections/view/grx_dia.h"
#include "ui/workwindow/common_form.h"

#include <QMenu>

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <string>

class QDialog;
class QLineEdit;
class QLabel;
class QMenuBar;
class QSlider;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TDiatomh;
class TSecError;
class TSecProjectModel;
class TSecQuickSettingsForm;
class TD_EditTypicalPointForm;
class TTypicalControlForm;
class TSectionControlForm;
class TTypikh;
class TTypOdostrosia;
class TTypPoint;
class TSecPoint;
class TCurve;

// A road-picker entry of a composite section: the section it leads to.
class TMenuItemSection : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    TDiatomh* Section = nullptr;
};

class TDiaForm : public TCommonForm, public ISecViewWindow {
    Q_OBJECT
public:
    explicit TDiaForm(QWidget* Parent = nullptr);
    ~TDiaForm() override;

    // Shows a section view (nothing: an empty window); Sec becomes its set.
    void SetView(TGrxDia* View);
    TGrxDia* DiaGrx() const { return FGrx; }

    // ---- state ----
    int32_t LastCropSide = 0;
    TTypikh* MazCalcTyp = nullptr;
    // The section set shown; not owned.
    TSecProjectModel* Sec = nullptr;
    // The work of the last new line asked to come from the drawings library.
    int32_t LibraryLineCode = 0;
    std::string LibraryLineName;
    bool PendingModeOn() const { return FPendingMode; }
    // A new value runs MyUpdateMainMenu and notifies the project; the value
    // already held does nothing.
    void SetPendingMode(bool Value);

    // ---- entries other parts call ----
    void InitSelectObject() override;
    int32_t InspectorRow() const override;
    void NextItem();
    void PrevItem();
    void Refresh_PickRoad();
    void MyClearActions();
    void UpdatePnInfoEx();
    // Range 0 .. sections - 1, the position and the hint "%d / %d", with the
    // change event detached.
    void KmPosTrackBarSetPos(int32_t Index);
    // After the current section changed: limits again, then zoomed to
    // extents unless the scale is locked or the view has no context.
    void AfterLoadingNewDiatomh();
    void PrepareMainMenu();
    void MyUpdateMainMenu();
    // The mode of the set's state (after TSec.SetState).
    void SwitchState();
    // The toolbars of the mode.
    void ArrangeControls();
    // The user diagrams (code 100 or more, with points) as constants over
    // stations 0 and 10 in the typical diagrams.
    void CopyUserDiagramsToTypical();

    // ---- current section ----
    void PrevSectionClick();
    void NextSectionClick();
    // The user moved the track bar.
    void KmPosTrackBarChange();
    void QuickSearchClick();
    void NewSectionClick(bool CopyMode);
    void TypStatsClick();
    // The mode button's entries: 1 sections, 2 typical sections.
    void SetModeClick(int32_t State);

    // ---- messages ----
    // The message's section (or typical section) shown, its line selected
    // with the point Item1 clamped to the line's points.
    void GotoMessage(const TSecError& Message);
    // The tree view of the set's messages in the main window; nothing
    // without one.
    QTreeWidget* MessagesView() const { return OutputControl; }
    QMenu* MessagePopup = nullptr;

    // ---- the common work-window operations ----
    bool PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void PolyraControlMouseDown(QMouseEvent* E) override;
    void PolyraControlMouseMove(QMouseEvent* E) override;
    void PolyraControlMouseUp(QMouseEvent* E) override;
    void PolyraControlMouseWheelDown(QWheelEvent* E) override;
    void PolyraControlMouseWheelUp(QWheelEvent* E) override;
    void PolyraControlPaint() override;
    void PolyraControlResize() override;
    void ActionFloat(double x, double y) override;
    void PanelClick(int32_t Panel) override;
    TUndo* GetUndo() override;
    void InitializeForm() override;
    void SelectionChanged() override;
    // The selection reaction (the inspector lets go of the objects the
    // history replaced), then the panel of the mode shows the section or
    // typical section as the history left it, the typical one without
    // recording a step.
    void HistoryStepped() override;
    // The line editor, the section point editor and the point-flags dialog,
    // when shown, take the line and point now selected in the view.
    void FollowSelectionInEditors();
    void UpdateControls() override;
    TInspector2Form* GetInspectorForm() override;
    QMenuBar* GetFormMenu() override { return DiaMenu; }
    bool InsertionPending() const override { return FPendingMode; }
    void InitializeForms() override;
    void ShowForms() override;
    void HideForms() override;
    void UpdateForms() override;
    void FinalizeForms() override;
    void WorkspaceSet() override;

    // ---- what the view asks ----
    bool PendingMode() const override { return FPendingMode; }
    bool TypicalPointEditorVisible() const override;
    const TTypPoint* EditedTypPoint() const override;
    const TTypPoint* OriginalTypPoint() const override;

    // ---- the insertion commands ----
    void D_btnNewLineClick();
    void btnNewEmbadoClick();
    // After the wall dialog: with a current wall table of the set's wall
    // library, the offset of the wall is given with the mouse (function
    // 800) under its preview; false, nothing started, without a table.
    bool BeginWallPlacing();
    // After the crop dialog (the side 1 left, 2 right): with the mouse the
    // axis is given with the mouse (function 802) under its preview, else
    // the shown section is cropped at Offset and computed again.
    void BeginCrop(int32_t Side, double Offset, bool WithMouse);
    // "Αφαίρεση τμήματος γραμμών": the crop dialog, then BeginCrop.
    void CropClick();
    void mi_DAddCurveClick();

    // ---- commands on the current section ----
    // "Clear": pending action ended, selection cleared, inspector refilled.
    void ClearForCommand();
    // The current section deleted after a question; the next one (the
    // previous for the last) becomes current. A set keeps one section.
    void DeleteSectionClick();
    // Name and chainage of the current section; a blank name or a chainage
    // of another section is refused with the reason, nothing changed.
    void NameKmClick();
    // The next section not computed, wrapping, the current one last.
    void NextProblemClick();
    // Side 0 left, 1 right: the section's barrier switched, then computed.
    void MsoClick(int32_t Side);
    // "Βελτίωση ορατότητας": the slopes of the current section opened
    // where the sight-distance diagrams need it, under one undo block.
    void VisibilityClick();
    void ObliqueClick();
    // "Δημιουργία Διαγρ. Επικλ. Υφ. Δρόμου": the existing road's cross
    // slopes of a side (1 left, 2 right) from the sections' ground.
    void ExistingRoadSlopesClick(int32_t Side);
    // "Δημιουργία Διαγρ. Επικλ. από Υπερύψωση": the cross slopes from the
    // superelevation over a rail distance the user gives.
    void SlopesFromSuperElevationClick();
    // After the set's works were read anew: in typical mode the typical
    // section is computed again (its selection kept); the controls follow.
    void AfterWorksImport();
    // Shows or hides the main window's section-controls host.
    void SectionPanelClick();
    void CalcClick();
    void HelpClick();
    // With one bench line selected that bench is made again, else the
    // section gets its automatic benches; one undo block.
    void BenchClick();
    // "Αντιγραφή Στοιχείων Δρόμων" over the project's sets, composite ones
    // included, the window's own set not offered.
    void CopyRoadElementsClick();
    // The sections from the road set's profile (its grade line as the
    // axis diagram), and the plan road from the computed sections; each
    // says what it did when it ran.
    void UpdateFromProfileClick();
    void UpdatePlanClick();
    // A composite set only: a ground splitter of no road at offset -2 on
    // the current section, in one undo block, to be dragged into place.
    void AddSplitterClick();
    // The current composite section rebuilt from its members (every line
    // but the ground), or its lines given back to its members; nothing
    // without a member list.
    void SyncCompositeClick();
    void SplitCompositeClick();
    // Every composite section of the set rebuilt from its members after a
    // question: the main road's works catalogue copied to the set, each
    // member road's works matched into its conversion entry (made when
    // missing).
    void JoinAllCompositesClick();
    // Every member section rebuilt from its composite section after a
    // question.
    void SplitAllCompositesClick();
    // The member roads' works matched into the set's catalogue and the
    // catalogue given the composite settings; a composite set only.
    void SyncCompositeWorksClick();
    // The links of the composite sections to their members made anew, in
    // the default road order, after a question.
    void RebuildCompositeLinksClick();

    // ---- typical-section mode ----
    // A copy of the edited typical section under the name asked ("1." in
    // front of a name in use), then edited.
    void NewTypikhClick();
    // The edited typical section deleted after a question (a set keeps
    // one); the one at its place (the one before for the last) is edited.
    void DelTypikhClick();
    // A new name in one undo block; the same name opens none.
    void RenameTypikhClick();
    void TypModulesClick();
    // The preview's ground moved so that it lies at least 2 below (fill) or
    // above (cut) the axis elevation at offset 0; nothing, with the reason,
    // without an axis elevation or a ground at the axis.
    void TypTestClick(bool Fill);
    // The typical section shown in the preview and the panel.
    void ShowEditedTypikh(TTypikh* Typ);
    // The typical section of the preview; nullptr without one.
    TTypikh* PreviewTypikh() const;

    // ---- commands of other parts ----
    // A window's command by name: its action or menu, else the main window's.
    QAction* Command(const QString& Name) const;
    bool RunRegistered(const std::string& Name);

    // ---- dialogs a test answers ----
    int ShowModal(QDialog& Dialog);
    std::function<int(QDialog&)> ExecDialog;
    // ---- the context menu of the view ----
    // A still right click with no mouse function: the menu for the mode,
    // the selection and the items under (X, Y); counted for tests.
    int32_t ContextMenuCount = 0;
    void BuildPopupMenu(double X, double Y);
    // Built, then shown when ShowPopupMenu (a test builds only) and the
    // chosen entry carried out.
    void CreateAndShowPopupMenu(double X, double Y);
    bool ShowPopupMenu = true;
    // The entry numbers of the menu built last, in menu order.
    std::vector<int32_t> PopupIds() const;
    void PopupClicked(const std::vector<TCloneable*>* Objects, int32_t PopResult, double wX, double wY) override;
    // A new area that was closed: the section's step of its insertion.
    void InsertionCompleted(TGrxItem& Item, int32_t Kind) override;
    // The set's clip points as a line of the shown section (the new-line
    // dialog asks its work) in one undo block; nothing when cancelled.
    TCurve* PasteClipAsNewLine();
    // An edit of the window's data as one step named Caption of the shown
    // section's history: each of Objects (the shown section, other sections
    // of the set, the road's diagrams) is recorded as modified before Edit
    // runs, and the step stays only when what Save writes changed (nothing
    // changed: no step and no mark). Inside a block already open the
    // objects join it. The shown section counts as edited by hand only
    // when ByHand (otherwise the command itself says which sections it
    // edited). True when the edit changed what Save writes.
    bool EditStep(const std::string& Caption, const std::vector<TCloneable*>& Objects,
                  const std::function<void()>& Edit, bool ByHand = false);
    // What a command over the whole set may change: every section of its
    // index (the shown one first), the set's own state (its build stamp,
    // chainage groups, wall library) and the road in the plan, which the
    // computed sections update.
    std::vector<TCloneable*> SetObjects() const;

    // ---- controls ----
    QMenuBar* DiaMenu = nullptr;
    QToolBar *tbPickSections1 = nullptr, *D_StateToolbar = nullptr, *SecCompositeToolbar = nullptr,
             *tbControlSections = nullptr, *tbControlTypical = nullptr, *tbPickSections2 = nullptr,
             *tbVertSections = nullptr, *tbVertSectionsComposite = nullptr, *tbVertTypical = nullptr,
             *sxBtnToolbar = nullptr;
    QToolButton* btn_FormState = nullptr;
    QToolButton* btnPickRoad = nullptr;
    QMenu* pmPickRoad = nullptr;
    QMenu* pmFormState = nullptr;
    QSlider* KmPosTrackBar = nullptr;
    TSecQuickSettingsForm* SecQuickSettings = nullptr;
    // The panel of the typical-section mode ("Στοιχεία Τυπικής").
    TTypicalControlForm* TypicalPanel = nullptr;
    // Shown with a full refresh in the typical-section mode, hidden with
    // its selection remembered in the other one.
    void ShowTypicalPanel(bool On);
    // In the main window's section-controls host (else a tool window).
    bool TypicalPanelHosted() const;
    // The typical point editor ("Διόρθωση σημείου"), a tool window.
    TD_EditTypicalPointForm* PointEditor = nullptr;
    // Shows the editor beside the pointer, or hides it when shown.
    void ToggleTypicalPointEditor();
    // The docked panel "Στοιχεία Διατομής" of the sections mode; owned.
    TSectionControlForm* SectionControlForm = nullptr;
    // Paints of the engine control so far.
    int64_t PaintCount = 0;

protected:
    void resizeEvent(QResizeEvent* E) override;

private:
    // The view as the window fitted it on opening: while the engineer has
    // not moved or zoomed it, a resize (the layout settling) fits it again.
    bool FOpeningFit = false;
    double FFitView[4] = {0, 0, 0, 0};
    void FitOnOpening();
    bool ViewIsOpeningFit() const;
    // The view let go: no longer told of this window, its context on this
    // window's engine control freed.
    void ReleaseView();
    void BuildToolBars();
    void BuildMenus();
    void BuildMessagePopup();
    void Enable(const QString& Name, bool On);
    void AttachMessages();
    void DetachMessages();
    void FitTrackBar();
    // The current section by its index position: saved, loaded, shown.
    void GotoSection(TDiatomh* Section);
    void ShowStatePosition(bool Typical);
    // The view's limits lie in the shown part of the world, not lost in it
    // (true without a drawn view or limits).
    bool ViewShowsLimits() const;
    void SaveStatePosition(bool Typical);
    void HoverHitTest(double X, double Y);
    void LeftClickModeZero(double X, double Y, Qt::KeyboardModifiers Mods);
    bool StartPointDrag(TGrxItem& Item, double X, double Y);
    void WheelStep(QWheelEvent* E, bool Down);
    std::string PositionText(double X, double Y) const;
    void ToolRelease(bool Left, double X, double Y);
    // The typical section computed again and the panel's drawings grid
    // refilled after lines were moved by hand in the typical-section mode.
    void RefreshTypicalAfterMove();

public:
    // The move, rotation or scaling of a section item by the view's
    // insertion record: in the typical-section mode a moved line moves its
    // module; otherwise the item is transformed and the section shown marked
    // not computed. False for items of other classes.
    static bool TransformSectionItem(TCommonForm& Form, TGrxItem& Item, int32_t Op);
    // An edit in place of a section line ended: in section mode the current
    // section is to be computed again, and a line other than its ground and
    // design line leaves it apart from its typical section.
    static void SectionEditDone(TCommonForm& Form, TGrxItem& Item);

private:
    // The release of an object pick: the item under (X, Y) (none when not
    // Picked) goes to the inspector row that asked for it.
    void CommitObjectPick(double X, double Y, bool Picked);
    // Crops the shown section at the axis X on the side LastCropSide and
    // computes it again, in one undo block.
    void CropAtAxis(double X);
    void CropShownSection(int32_t Side, double X);
    // ---- context-menu helpers ----
    // The typical point of the current point of the one selected line (the
    // line itself in Line); nullptr when there is none.
    TTypPoint* CurrentTypPoint(TCurve** Line) const;
    // The carriageway across the axis from C in the typical preview;
    // nullptr when there is none.
    TTypOdostrosia* ConjugateOdostrosia(const TTypOdostrosia& C) const;
    void AddConjugateEntries(const TCurve& Line, const TTypPoint& T, const TSecPoint& P);
    // The section marked not computed, its indicator redrawn.
    void MarkNotComputed();
    void SelectWithPoint(TGrxItem& Item, int32_t Point);
    static bool ReadNumber(QLineEdit* Edit, double& Value);
    // The current point deleted (the whole item when it has one), in one
    // block of the section's history.
    void DeleteCurrentPoint();
    void CopyToConjugate(bool Barriers);
    void MirrorToConjugate(int32_t Module);
    std::vector<TGrxItem*> FPopupItems;
    // Adds the automatic wall of the set's wall library at the offset X of
    // the shown section, in one undo block.
    void PlaceWallAt(double X);
    void StartLineInsertion(int32_t Code);
    // One block of the shown section's history recording the whole section
    // as modified, before an edit; nothing while a block is open.
    void StartSectionUndo(const std::string& Caption);
    // The section as it was before the area being inserted was made, and
    // that section: recorded as the step once the area is closed, so that
    // an insertion given up before it records nothing and marks nothing.
    std::unique_ptr<TCloneable> FAreaBefore;
    const TDiatomh* FAreaSection = nullptr;
    void KmPosTrackBarAttach(bool On);
    // The panel of the mode made the active one of the section-controls
    // host (none in the typical mode, whose panel is not part of the
    // window).
    void ActivatePanelOfMode();
    void PickRoadClick(TMenuItemSection* Item);

    TGrxDia* FGrx = nullptr;
    bool FPendingMode = false;
    bool FTrackBarAttached = false;
    // The section last shown, by its set's road set, kind and its own id:
    // a move to another section is known by them.
    int32_t FShownRoadSetId = -1;
    bool FShownComposite = false;
    int32_t FShownSectionId = -1;
    QPoint FPressPos;
    class TMessagesTree;
    std::unique_ptr<TMessagesTree> FMessages;
};

// Registers the section window as the factory of the sections workspace.
void RegisterSectionsWorkspace();

// A section window on the section set of a road set (composite or not):
// the project's section view of that set (made when the project has none),
// captioned "Διατομές (" + the road set's short name + ")" (" Σύνθ." for a
// composite set); bound and ready to show. Nothing when the set is missing.
TDiaForm* NewDiaForm(TProject& Project, int32_t RoadSetId, bool Composite, ICommonFormHost* Host, QWidget* ParentForm,
                     QWidget* Parent);

}  // namespace vialtro

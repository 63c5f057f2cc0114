#pragma once
// TLseForm: the profile work window "Μηκοτομή" of one road set. It shows the
// profile view of the road set's profile in the engine control of the
// work-window base and switches between the profile's display modes
// (0 profile, 1 print layout, 2 areas diagram, 3 mass-haul diagram,
// 4 drawing); the mode lives in the profile (LseMode), never in the window.
//
// The window's edits go into the profile's own undo history (LseUndo).
// What the pointer does is decided by the mouse function (MouseFunc: 0 hover
// and pick, 101/102 zoom window, 105 selection box, 106-111 and 170 the
// transformation and measuring tools, 400 the edit of a picked item, 401 an
// insertion) and the press state MouseStat (0 idle, 1 panning, 2 after a
// wheel step, 3 left press that may open a box, 4 right press that pans once
// it moves more than 6 pixels).
//
// Menu entries and tool buttons whose work belongs to other parts of the
// program call a command registered by name in LseCommands(); an entry
// without a registered command is disabled and its pop-up entry not offered.
#include "ui/workwindow/common_form.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QActionGroup;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace vialtro {

class TCloneable;
class TGrxLse;
class TGrxItem;
class TLse;
class TLseForm;
class TLsePrintView;
class TMhkoLine;
class TPolyLine;

// The commands of the window that other parts of the program carry out,
// by the name of the menu entry, tool button ("bt_…") or pop-up entry
// ("popup_<id>") that calls them.
using TLseCommand = std::function<void(TLseForm&)>;
std::map<std::string, TLseCommand>& LseCommands();

// The project's delete for the window's Delete key (2 cut, 1 delete, -1 the
// current point), which the main window holding it provides; false when
// there is none (the window then deletes its selection itself).
struct TLseEditHooks {
    std::function<bool(TLseForm&, int32_t Mode)> Delete;
    // A line for the project's messages (the plan's list, which the
    // Messages window shows beside the profile).
    std::function<void(TLseForm&, const std::string&)> Message;
};
TLseEditHooks& LseEditHooks();

// A profile line's name as it shows: a default name (with or without its
// number) in the current language, any other name unchanged.
std::string ShownLineName(const std::string& Name);

class TLseForm : public TCommonForm {
    Q_OBJECT
public:
    explicit TLseForm(QWidget* Parent = nullptr);
    ~TLseForm() override;

    // Shows a profile view (nothing: an empty window); the view's control
    // context is made on the engine control and Lse becomes its profile.
    void SetView(TGrxLse* View);
    TGrxLse* LseGrx() const { return FGrx; }
    // The view as the profile print job's view (its drawing on the pages),
    // made for the view shown; nothing without a view or a print job.
    TLsePrintView* PrintView();
    // The profile the window edits (not owned).
    TLse* Lse = nullptr;

    // ---- the common work-window operations ----
    bool PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void PolyraControlMouseDown(QMouseEvent* E) override;
    void PolyraControlMouseMove(QMouseEvent* E) override;
    void PolyraControlMouseUp(QMouseEvent* E) override;
    void PolyraControlMouseWheelDown(QWheelEvent* E) override;
    void PolyraControlMouseWheelUp(QWheelEvent* E) override;
    void PolyraControlPaint() override;
    void PolyraControlResize() override;
    // The next resize to a real size zooms the view to its extents.
    bool ZoomExtentsWhenSized = false;
    void ActionFloat(double x, double y) override;
    // The profile's own undo history.
    TUndo* GetUndo() override;
    void SelectionChanged() override;
    void PanelClick(int32_t Panel) override;
    TDrawing* GetDrawing() override;
    void LockStateSet() override { SelectionChanged(); }
    void UpdateControls() override;
    TInspector2Form* GetInspectorForm() override;
    // LseMenu, which the main window merges into its menu bar.
    QMenuBar* GetFormMenu() override { return LseMenu; }
    bool IsProfileWindow() const override { return true; }
    void InitializeForms() override;
    void ShowForms() override;
    void HideForms() override;
    void UpdateForms() override;
    void FinalizeForms() override;
    void WorkspaceSet() override;
    // The quick-settings panel changed a setting: the project changed, the
    // controls and the view follow.
    virtual void QuickSettingsChanged(TQuickSettingsForm& Sender);

    // ---- status texts ----
    // Status panel 0 (the profile model's messages while it draws).
    void MyAddMsg(const std::string& Text) { AddMsg(Text, 0); }
    // Status panel 3: the picked point of the single selected line.
    void UpdatePnInfoEx();
    // The chainage (station plus the road set's start chainage), height and
    // slope texts of the window's settings.
    std::string ChainageText(double Station) const;
    static std::string HeightText(double Value);
    static std::string SlopeText(double Value);
    // "Χ.Θ.=" + chainage + "  H=" + height.
    std::string PositionText(double X, double Y) const;
    // The height of the profile's current ground line at a station; false
    // where it has none.
    bool GroundHeightAt(double Station, double& Height) const;

    // ---- display modes and controls ----
    // The mode-dependent buttons and entries, then UpdateControls.
    void FixNormalModeToolbar();
    // The main window's measuring and zoom buttons enabled.
    void PrepareMainMenu();
    // The handler of the five mode buttons, by the mode a button stands for.
    void ModeButtonClick(int32_t Mode);
    // Presses the button of the profile's present mode again.
    void ResetModeButton();
    // The drawing-break step rule: the shift for a screen distance in pixels.
    double DrawingBreakShift(int32_t Pixels);
    // Page Up/Down and the print tool buttons: the unfrozen drawing moved.
    void ShiftDrawing(bool Up, int32_t Pixels);
    // "Σμίκρυνση", "Μεγέθυνση": ViewScaleX divided or multiplied by 1.2.
    void ZoomOutClick();
    void ZoomInClick();
    // "Λόγος Κλιμάκων (Χ/Υ)": the ratio asked for, ViewScaleX set from it.
    void ZoomRatioClick();
    // The ratio of the print (modes 0, 1, 4).
    void SameRatioAsPrintClick();

    // ---- commands ----
    // A window's command by name: its action, else the main window's.
    QAction* Command(const QString& Name) const;
    // Runs the registered command of that name; false when there is none.
    // A print or export command is one step of its name when it changed
    // the print settings or the pages laid out (ProfileStep).
    bool RunRegistered(const std::string& Name);
    // Run (a command, a dialog) as one step of Caption in the profile's
    // history, the objects recorded as modified before it: no step and no
    // mark when what Save writes came out as it was (nothing changed, the
    // dialog cancelled). Within a step already open, Run is part of it. Whether
    // a step was recorded.
    bool ProfileStep(const std::string& Caption, const std::vector<TCloneable*>& Objects,
                     const std::function<void()>& Run);
    // ProfileStep of the print settings, the pages and the mass-haul curve
    // with its print job, named as the command's entry shows it.
    bool PrintStep(const std::string& Name, const std::function<void()>& Run);
    // The insertion commands: the running command ended, the new item
    // selected, then the insertion started (mouse function 401).
    void StartInsertion(TGrxItem& Item, int32_t Kind, const std::string& Caption);
    void NewMhkoLineClick(bool Offset);
    void NewPolyLineClick();
    // "Νέα Πολυγωνική από Προβολή": a grade line projected from another
    // road's profile, chosen in "Πολυγωνική από Προβολή"; one undo block.
    void InsertPolyLineFromRoadClick();
    // "Ευθυγράμμιση": the flags of the grade line of the current PI flag
    // aligned as chosen in the dialog of that name.
    void AlignFlagsClick();
    void NewMandatoryPointClick();
    // A new structure placed by the next click (its section's middle), one
    // step of the profile's history; given up, it leaves the project as it
    // was.
    void NewTexnikoClick();
    void DrawingToolClick(int32_t Tool);
    // Every mandatory point deleted in one undo block of the profile.
    void DelAllMandatoryPointsClick();
    // "Διαγραφή Όλων > Τεχνικών": every structure of the profile deleted,
    // without a question, as one step of the profile's history; a structure
    // selected is let go first.
    void DelAllTexnikaClick();
    void LseOptionsClick();
    void RedLineToNewMhkoLine();
    void MhkoLineToNewPolyLine();
    void RecreatePagesClick();
    void LockSegClick(bool Lock);
    void UnLockAllClick();
    void FlagsShowAllClick(bool Show);
    void LoadDrawingClick();
    void SaveDrawingClick();
    // Loads a ground line (Mhko) or grade line file into the line the line
    // choice gives, or into a new one.
    void LoadLineClick(bool Mhko);
    // The mass-haul diagram's commands.
    void RefreshBrucknerClick();
    // The profile has a mass-haul curve, or its road set sections to build
    // one from; else says so (the road set has no computed sections).
    bool MassHaulSourceOrCurve();
    // Before a print or an export of the curve: a curve the sections have
    // changed under is offered for a rebuild, as the mass-haul mode does;
    // whether a curve is there to print or export.
    bool MassHaulUpToDate();
    void NewDistrLineClick();
    void BrucknerVertTranspClick();
    void OptimizeDistrLineClick();
    void LoadBrucknerClick();
    void SaveBrucknerClick();
    void BrucknerToPolyClick();
    // A click on the balancing line that is already the current item moves
    // it (with Shift: chooses its crossings again); false for another item.
    bool StartDistrLineEdit(TGrxItem& Item, bool Shift);
    void SaveLineClick(int32_t What);
    // The print layout entered from modes 0 and 4 (print preferences and
    // the print command), then the registered command.
    void PrintCommand(const std::string& Name);

    // The selected items deleted in one block of the profile's history.
    void DeleteSelectedItems();

    // ---- the pop-up menu ----
    // Builds the menu of a world point; shows it and runs the choice unless
    // a test reads the built menu (ShowPopupMenu false).
    void CreateAndShowPopupMenu(double Wx, double Wy);
    void BuildPopupMenu(double Wx, double Wy);
    void PopupClicked(const std::vector<TCloneable*>* Objects, int32_t PopResult, double wX, double wY) override;
    // The ids of the built menu, in order (separators left out).
    std::vector<int32_t> PopupIds() const;
    // Whether the profile is that of an access's secondary road or helper
    // road whose secondary road has ground and grade lines (the branch's
    // grade-line update is offered then).
    bool BranchUpdateOffered() const;
    bool ShowPopupMenu = true;
    std::vector<TGrxItem*> PopupItems;

    // ---- dialogs and texts a test answers ----
    // Shows a modal dialog: exec, or what a test puts in ExecDialog.
    int ShowModal(QDialog& Dialog);
    std::function<int(QDialog&)> ExecDialog;
    // The scale-ratio box: the answer (Cancel returns the default).
    std::function<std::string(const std::string& Caption, const std::string& Prompt, const std::string& Default)>
        InputQuery;

    // ---- controls ----
    QMenuBar* LseMenu = nullptr;
    QToolBar *sxBtnToolbar = nullptr, *LsePrintModeToolBar = nullptr, *LseNormalModeTooBar = nullptr,
             *BrucknerBar = nullptr, *barStates = nullptr, *tlbLseView = nullptr;
    QWidget *Panel1 = nullptr, *Panel2 = nullptr;
    QActionGroup* ModeButtons = nullptr;
    QAction *bt_MhkoState = nullptr, *bt_PrintState = nullptr, *bt_Surf = nullptr, *bt_Bruckner = nullptr,
            *bt_DrawingState = nullptr;
    // Paints of the engine control so far.
    int64_t PaintCount = 0;

protected:
    // A placed structure becomes the step of its command.
    void InsertionCompleted(TGrxItem& Item, int32_t Kind) override;

private:
    // The profile's structures before New Structure, for its step.
    std::unique_ptr<TCloneable> FStructuresBefore;
    // Binds the grade line's drag messages to this window.
    void HearEditMessages();
    // Presents the frame drawn by the view's paint.
    void PresentFrame();
    void BuildToolBars();
    void BuildMenus();
    // Enables an entry or button by name; an entry of a command that is not
    // registered stays disabled.
    void Enable(const char* Name, bool On);
    void SetCaption(const char* Name, const std::string& Caption);
    void SetModeCaptions(const char* Preview, const char* Prefs);
    void HoverHitTest(double X, double Y);
    void LeftClickModeZero(double X, double Y, Qt::KeyboardModifiers Shift);
    bool StartEdit(TGrxItem& Item, Qt::KeyboardModifiers Shift);
    std::string GradeLineText(double X, double Y);
    std::string PointerText(double X, double Y);
    std::string NameOf(TGrxItem& Item, double X, double Y);
    void WheelStep(QWheelEvent* E, bool Down);
    void EndRunningCommand();
    void DeletePickedPoint(const char* Caption);
    QPoint PressPos;
    // The print job stops using the window's print view.
    void DropPrintView();
    TGrxLse* FGrx = nullptr;
    double FPopupX = 0, FPopupY = 0;
    std::unique_ptr<TLsePrintView> FPrintView;
};

}  // namespace vialtro

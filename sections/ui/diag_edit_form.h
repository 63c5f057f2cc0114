#pragma once
// TDiagEditFrm: the editor of the diagrams of one diagram set. It lists the
// set's diagrams, shows the points of the chosen one in a grid of chainage,
// value and radius, and offers new, rename, delete, clear, mass shifts of
// chainages and values, copy and paste of points and the copy of one pair of
// diagrams onto another. Edits stay in the grid until they are stored into
// the diagram; every choice that would lose them asks first.
//
// The grid rows keep a copy of the diagram point they came from (its point
// code, indices and plan point are carried over when the grid is stored);
// the copies are the editor's own, so that no row ever points into a
// diagram whose points have been replaced.
#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace vialtro {

class TDiagramma;
class TDiagrammata;
class TCloneable;
class TGridExtra;
class TProject;
class TRoad;
struct TDiagrammaPoint;

// The code of the diagram last chosen in any diagram editor; -999 at start.
extern int32_t LastDiagramCode;

class TDiagEditFrm : public QDialog {
public:
    explicit TDiagEditFrm(QWidget* Parent = nullptr);
    ~TDiagEditFrm() override;

    // The set to edit; a different set forgets the diagram shown.
    void SetDiagrammata(TProject* AErgo, TDiagrammata* ADiagrammata);

    // ---- operations ----
    void RefreshDiagramList();
    void FillGrid();
    // The button pressed: 6 Yes, 7 No, 2 Cancel.
    int AskSaveChanges(bool WithCancel);
    // The grid into the diagram: one step of the project's history, which
    // marks it (nothing when the grid holds what the diagram holds).
    bool StoreGrid();
    // Before the project is closed: the grid's edits, asked about with
    // Cancel, stored or given up; false on Cancel.
    bool StorePendingEdits();
    // Undo or Redo put the set's diagrams back: the list and the grid are
    // read again.
    void HistoryStepped();
    // The set shown left the project with its road set (the road deleted,
    // the road's creation undone): the editor is hidden and holds no set,
    // the grid's edits given up. Whether it was shown, and whether the grid
    // held edits not stored, in Shown and Lost.
    void LeaveGoneSet(bool& Shown, bool& Lost);
    // The road the caption names.
    const std::string& RoadName() const { return FRoadName; }
    void BuildNewDiagramMenu();
    void NewDiagramMenuClick(int32_t Code);
    void NewStandardDiagram(int32_t Code);
    void CreateDiagram(int32_t Code, const std::string& Name);
    bool AskNewDiagramName(std::string& Name);
    void RenameDiagram();
    void CopyDiagramPair(int32_t Source, int32_t Target);
    void UpdateClipButtons();
    // The list refilled, the caption set and the clipboard emptied, as when
    // the window is shown.
    void FormShow();

    // ---- handlers ----
    void cmbDiagChange();
    void BtnNewClick();
    void BtnDelClick();
    void BtnClearClick();
    void btnDxClick();
    void btnDmClick();
    void btnCopyClick();
    void btnPasteClick();
    // The chosen diagram drawn as a green line of the plan drawing's default
    // layer beside the road's axis; nothing without the plan road.
    void btnDrawClick();
    void BtnOKClick();
    void BtnCancelClick();

    // The number of data rows of the grid.
    int32_t DataRows() const;
    // Whether the grid holds edits not yet stored.
    bool GridChanged() const;

    int32_t MaxCols = 4;
    QLabel* Label3;
    QComboBox* cmbDiag;
    QToolButton *BtnNew, *BtnDel, *btnDx, *btnDm, *BtnRename, *btnCopy, *btnPaste, *BtnClear, *btnDraw;
    QWidget* Panel1;
    QPushButton *BtnOK, *btnCancel;
    QMenu* pmDiags;
    QMenu* CopyPopupMenu;
    TGridExtra* dg;
    std::unique_ptr<TDiagramma> ClipDiag;
    TProject* Ergo = nullptr;
    TDiagrammata* Diagrammata = nullptr;
    TDiagramma* CurDiag = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void FormDeactivate();
    // Appends a row with its chainage, value, radius and linked point.
    void AddRow(int32_t Row, double Xth, double Y, double R, const TDiagrammaPoint* Link);
    void ColourRow(int32_t Row);
    // Adds Delta to column Col of every data row.
    void ShiftColumn(int32_t Col, const char* Caption, const char* Prompt);
    // Asks about unstored edits with Cancel: false on Cancel, after storing
    // on Yes.
    bool SettleChanges();
    const TDiagrammaPoint* RowLink(int32_t Row) const;
    // The set's diagrams as they are, for the history; none without one.
    std::unique_ptr<TCloneable> DiagramsBefore() const;
    // A change of the set's diagrams (and of Road, when given) made one
    // step of the project's history, the project marked changed.
    void RecordStep(std::unique_ptr<TCloneable> DiagramsBefore, TRoad* Road = nullptr,
                    std::unique_ptr<TCloneable> RoadBefore = nullptr);

    std::vector<std::unique_ptr<TDiagrammaPoint>> FLinks;
    bool FClosing = false;
    std::string FRoadName;
};

}  // namespace vialtro

#pragma once
// The dialog "Επεξεργασία γραμμής": one line of a profile as a table, a
// ground line (one row per profile station: name, chainage, elevation, Dx,
// slope) or a grade line (one row per PI: chainage, elevation, Dx, slope,
// radius). An accepted cell is written into the line when the cursor leaves
// its row, rows inserted and deleted at once; every write that changes the
// profile is one step of the profile's undo history. Chainages are shown and
// typed with the road set's start chainage.
#include "ui/controls/grid_extra.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class QWidget;

namespace vialtro {

class TGrxItem;
class TGrxLse;
class TLse;
class TMhkoLine;
class TPolyLine;

enum class lKind : uint8_t { lNone, lMhko, lPoly };

class TLseGrid : public TGridExtra {
public:
    explicit TLseGrid(QWidget* AOwner);

    bool RangeCheck = true;
    int32_t cName = 1, cXth = 2, cH = 3, cDx = 4, cKlish = 5, cR = 6;
    TMhkoLine* curM = nullptr;
    TPolyLine* curP = nullptr;
    int32_t curI = -1;
    lKind curKind = lKind::lNone;
    bool AllowInsDel = true;
    TGrxLse* aGrx = nullptr;
    TLse* Lse = nullptr;
    double dxAll = 0, dhAll = 0;
    bool MoveAllNext = false;
    // Told after the view's selection followed the grid (the window's
    // selection update and redraw).
    std::function<void()> OnViewChanged;

    // Shows a line (nothing for lNone) and forgets the other.
    void SetLine(lKind Kind, TMhkoLine* M, TPolyLine* P);
    // The column layout of the kind shown, with its captions.
    void FixSthles();
    void RefreshRow(int32_t ACol, int32_t ARow);
    // Whether row ARow holds a height: false at a ground line's station
    // without ground (its height and its slope cells blank), until a height
    // is typed there.
    bool HasHeight(int32_t ARow) const;
    // A cell that shows and holds no value.
    void SetNoValue(int32_t ACol, int32_t ARow);
    // Writes row ARow (and, with MoveAllNext, every row after it) into the
    // line; rows beyond the line's points are ignored.
    void UpdateLines(int32_t ARow);
    void UpdateRest(int32_t ARow);
    void UpdateGrx(int32_t ARow);
    // Points (PIs) of the line shown.
    int32_t LineCount() const;
    // The line shown, as a view item.
    TGrxItem* LineItem() const;

    bool isCellValid(int32_t ACol, int32_t ARow) override;
    bool mSelectCell(int32_t ACol, int32_t ARow) override;
    bool mInsertRow(int32_t aRow) override;
    void mDeleteRow(int32_t aRow) override;

private:
    double StartKm() const;
    // Validates the cell being edited (its editor text first) and writes its
    // row when the grid changed; false keeps the cell.
    bool LeaveCell();
    // Whether writing rows From..To would change the line.
    bool RowDiffers(int32_t ARow) const;
    void WriteRow(int32_t ARow);
    void RecordUndo();
    // The curves of the grade line's PIs from rows From to To (and their
    // neighbours) brought to fit, their radii shown again, and the user
    // told of each one reduced.
    void FitCurvesOfRows(int32_t From, int32_t To);
    bool FInserting = false;
};

class TL_EditLineForm : public QDialog {
public:
    explicit TL_EditLineForm(QWidget* Owner = nullptr);

    void InitForm(TLse* ALse, TGrxLse* AGrx);
    void FillLineCombo();
    void FillGrid();
    void BtnAddMhkoClick();
    void btnAddPolyClick();
    void BtnRenameClick();
    void ComboBox1Change(int Index);
    void BtnDyClick();
    void Button1Click();
    void chbMoveNextClick();
    // The name box; on OK true and the text typed, otherwise false and an
    // empty text.
    bool AskLineName(std::string& Value, const std::string& Caption, const std::string& Label);

    // The answers a test scripts instead of the name box and of the box of
    // the vertical shift (three texts, edited in place; true on OK).
    std::function<bool(std::string& Value, const std::string& Caption, const std::string& Label)> AskName;
    std::function<bool(const std::string& Caption, const std::array<std::string, 3>& Labels,
                       std::array<std::string, 3>& Values)>
        AskShift;

    QWidget* ToolBar1 = nullptr;
    QToolButton *BtnAddMhko = nullptr, *btnAddPoly = nullptr, *BtnRename = nullptr, *BtnDy = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QWidget* Panel1 = nullptr;
    QCheckBox* chbMoveNext = nullptr;
    TLse* Lse = nullptr;
    TGrxLse* aGrx = nullptr;
    TLseGrid* dg = nullptr;
    int32_t ComboIndex = -1;
    // The line of each combo item.
    std::vector<TGrxItem*> ComboLines;

    void done(int r) override;
    // Whether the dialog may close now (writes the current row back and
    // tidies the profile's empty lines when it may).
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent* E) override;

private:
    // While a cell is edited: the warning, the editor focused, true.
    bool CellInEdit();
    void ShowLine(TGrxItem* Line, int32_t Item);
    void SelectAlone(TGrxItem* Line, int32_t Count);
    void RedrawView();
    TGrxItem* FMadeLine = nullptr;
};

// The profile window's command "Επεξεργασία Γραμμών" (also its pop-up
// entry).
void RegisterEditLineCommand();

}  // namespace vialtro

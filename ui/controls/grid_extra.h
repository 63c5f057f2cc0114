#pragma once
// The small editable table of many dialogs: a string grid whose columns
// have a kind (real, integer, text), that keeps a typed value behind every
// data cell, validates a cell before the cursor may leave it, filters
// keystrokes in numeric columns, inserts and deletes rows from the keyboard,
// numbers its rows and writes itself to a semicolon-separated file.
//
// Grid coordinates as the dialogs use them: row 0 is the title row (the
// table's column headers) and column 0 shows the row numbers (the table's
// row headers); data cells are columns 1.. and rows 1...
#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

enum class geCellKind : uint8_t { geReal, geInteger, geString };

using TUpdateLineProc = std::function<void(int32_t aRow)>;

class TGridExtra : public QTableWidget {
    Q_OBJECT
public:
    explicit TGridExtra(QWidget* AOwner);
    ~TGridExtra() override;

    std::vector<bool> ColRW;
    std::vector<geCellKind> ColKind;
    std::vector<double> ColPcnt;
    // Whether the user may edit the cells (of the ColRW columns); read when
    // an edit starts, so it may change at any time.
    bool EditCells = true;
    bool EqualSize = true;
    int32_t Decimals = 3;
    int32_t pRow = 1, pCol = 1;
    int32_t MaxRows = -1;
    bool HasChanged = false;
    std::string LastGoodS;
    TUpdateLineProc OnSelectRow, OnUpdateData;

    int32_t RowCount() const { return rowCount() + 1; }
    int32_t ColCount() const { return columnCount() + 1; }
    void SetRowCount(int32_t Value);
    void SetColCount(int32_t Value);
    bool EnableInsDel() const { return FEnableInsDel; }
    void SetEnableInsDel(bool Value);
    void* RowObject(int32_t aRow) const;
    void SetRowObject(int32_t aRow, void* Object);

    void SetCell(int32_t ACol, int32_t ARow, double Value);
    void SetCell(int32_t ACol, int32_t ARow, int32_t Value);
    void SetCell(int32_t ACol, int32_t ARow, const std::string& Value);
    bool GetCell(int32_t ACol, int32_t ARow, double& Value) const;
    bool GetCell(int32_t ACol, int32_t ARow, int32_t& Value) const;
    bool GetCell(int32_t ACol, int32_t ARow, std::string& Value) const;
    double GetCellR(int32_t ACol, int32_t ARow) const;
    int32_t GetCellI(int32_t ACol, int32_t ARow) const;
    std::string GetCellS(int32_t ACol, int32_t ARow) const;
    // The shown text of any cell (titles and row numbers included).
    std::string Cells(int32_t ACol, int32_t ARow) const;
    void SetCells(int32_t ACol, int32_t ARow, const std::string& Text);
    uint32_t CellColor(int32_t ACol, int32_t ARow) const;
    void SetCellColor(int32_t ACol, int32_t ARow, uint32_t Color);
    uint8_t CellAlign(int32_t ACol, int32_t ARow) const;
    void SetCellAlign(int32_t ACol, int32_t ARow, uint8_t Align);

    void EmptyCell(int32_t ACol, int32_t ARow);
    void FreeCell(int32_t ACol, int32_t ARow);
    void ClearGridRows();
    void DefCell(int32_t ACol, int32_t ARow);
    bool FlushCell();
    void InitializeCols();
    // UTF-8, one line per row (titles first), columns 1.. joined by ";";
    // a field holding ";", a quote or a line break is quoted.
    void SaveToCsv(const std::string& FileName) const;

    virtual void mSelectRow(int32_t) {}
    virtual void mUpdateData(int32_t) {}
    virtual bool mSelectCell(int32_t ACol, int32_t ARow);
    virtual bool mInsertRow(int32_t aRow);
    virtual void mDeleteRow(int32_t aRow);
    virtual bool isCellValid(int32_t ACol, int32_t ARow);

    // The keystroke filter of a numeric column: the text to keep and the caret.
    static std::string FilterEditText(geCellKind Kind, const std::string& Text, int32_t& Caret);
    // What the in-place editor holds while a cell is edited.
    std::string EditorText() const;
    void SetEditorText(const std::string& Text);
    bool Editing() const;
    using QTableWidget::edit;

protected:
    void keyPressEvent(QKeyEvent* E) override;
    bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void resizeEvent(QResizeEvent* E) override;

private:
    struct TCell {
        bool HasObject = false;
        double Value = 0;
        std::string ValStr;
        uint32_t Color = 0;
        uint8_t Align = 2;
    };
    TCell& Cell(int32_t ACol, int32_t ARow);
    const TCell& Cell(int32_t ACol, int32_t ARow) const;
    void TakeRow(int32_t To, int32_t From);
    void ShowCell(int32_t ACol, int32_t ARow);
    void ApplyColumnWidths();
    void NumberRow(int32_t ARow);
    QString Fixed(double Value) const;
    void MoveTo(int32_t ACol, int32_t ARow);
    void FireUpdateData(int32_t aRow);
    void FireSelectRow(int32_t aRow);
    void TakeEditorText();

    bool FEnableInsDel = true;
    bool FAfterInitCols = false;
    bool FMoving = false;
    std::vector<std::vector<TCell>> FCells;  // [column][row], grid coordinates
    std::vector<void*> FRowObjects;
    friend class TGridExtraDelegate;
};

}  // namespace vialtro

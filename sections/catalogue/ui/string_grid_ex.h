#pragma once
// String grids with a stored alignment and colour per cell (TStringGridEx),
// with row keys, a row limit and a numeric input filter (TStringGridExD),
// and the two-column grid of mass-table columns and factors of the work
// dialog (TSecValue).
//
// Indexes as the dialogs use them: row 0 is the title row (the table's
// header); data rows are 1.., shown as the table's rows 0... Column 0 of a
// TStringGridExD holds the row numbers.
#include <QTableWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;

namespace vialtro {

// The typed text with the first character that cannot belong to a number
// taken out (blanks, a sign, digits, '.', digits, an exponent); an
// incomplete start (a lone sign, '.', nothing) stays. Caret: where the
// caret goes when a character was removed. Complete: the text reads as a
// number.
std::string FilterNumberText(const std::string& Text, int32_t& Caret, bool& Complete);

class TStringGridEx : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGridEx(QWidget* Parent = nullptr);

    // Rows counting the title row, as the dialogs count them.
    int32_t RowCount() const { return rowCount() + 1; }
    void SetRowCount(int32_t n) { setRowCount(n > 1 ? n - 1 : 0); }
    std::string Cell(int32_t ACol, int32_t ARow) const;
    void SetCell(int32_t ACol, int32_t ARow, const std::string& Text);
    int32_t Row() const { return currentRow() + 1; }
    int32_t Col() const { return currentColumn(); }
    void SetCurrent(int32_t ACol, int32_t ARow) { setCurrentCell(ARow - 1, ACol); }

    uint8_t GetCellAlign(int32_t ACol, int32_t ARow) const;
    uint32_t GetCellColor(int32_t ACol, int32_t ARow) const;
    void SetCellAlign(int32_t ACol, int32_t ARow, uint8_t Value);
    void SetCellColor(int32_t ACol, int32_t ARow, uint32_t Value);

    // Indexed [column][row].
    std::vector<std::vector<uint32_t>> ColorArray;
    std::vector<std::vector<uint8_t>> AlignArray;

protected:
    // The in-place editor's text after every change; the filter of the
    // numeric grids.
    virtual void EditTextChanged(QLineEdit* Editor);
    friend class TNumberDelegate;
};

class TStringGridExD : public TStringGridEx {
    Q_OBJECT
public:
    explicit TStringGridExD(QWidget* Parent = nullptr);
    // The largest row count Enter and Ctrl+I may reach; -1 none.
    int32_t MaxRows = -1;
    bool HasChanged = false;

    // The three keys of the grid.
    void EnterKey();
    void InsertRowKey();
    void DeleteRowKey();

protected:
    void keyPressEvent(QKeyEvent* E) override;
    void EditTextChanged(QLineEdit* Editor) override;

private:
    void CopyRow(int32_t From, int32_t To);
};

class TSecValue : public TStringGridEx {
    Q_OBJECT
public:
    explicit TSecValue(QWidget* Parent = nullptr);
    int32_t Decimals = 2;
    void AddRow(const std::string& aKey, double aVal);
    void DeleteRow(int32_t aRow);
};

}  // namespace vialtro

#pragma once
// The dialog "Υποχρεωτικά σημεία": every mandatory point of a profile in
// one table (station with the road set's start chainage, elevation, name).
// The table is text until "Εντάξει": then, when every row is complete, rows
// with a point write into it, the others add points, and the points of
// deleted rows go; "Άκυρο" leaves the profile as it was.
#include <QDialog>

#include <string>
#include <vector>

class QTableWidget;
class QToolButton;
class QPushButton;

namespace vialtro {

class TLse;
class TMandatoryPoint;

class TfrmMandatoryPoints : public QDialog {
public:
    explicit TfrmMandatoryPoints(QWidget* Parent = nullptr);

    // One row a point of the profile, in list order; one empty row without.
    void SetLse(TLse* Profile);

    // A station or elevation cell must read as a number ('.' the decimal
    // point): it is shown with 3 decimals and the next column becomes
    // current, else "Πρέπει να εισάγετε αριθμό" and the cell's text from
    // before. After a name, a new row follows the last one.
    void CellEdited(int Row, int Column);
    // A row at the current one, the rows below moved down (Ctrl+I).
    void InsertRow();
    // The current row's point to delete when it has one; its row removed
    // (emptied when it is the only one) (Ctrl+D).
    void DeleteRow();
    void AppendRow();
    // Checks every row and writes the points; false, the offending cell
    // current, on an incomplete row.
    bool Confirm();

    TLse* Lse = nullptr;
    QTableWidget* grd = nullptr;
    QToolButton *BtnNew = nullptr, *BtnDel = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;
    // The point each row shows (nullptr for a row typed here).
    std::vector<TMandatoryPoint*> RowPoints;
    std::vector<TMandatoryPoint*> ToDelete;
    std::string LastValidString;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool FWriting = false;
    std::string Cell(int Row, int Column) const;
    void SetCell(int Row, int Column, const std::string& Text);
};

// The profile window's command "Επεξεργασία Υποχρεωτικών Σημείων".
void RegisterMandatoryPointsCommand();

}  // namespace vialtro

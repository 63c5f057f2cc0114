#pragma once
// TfrmDiatomes: the table of a road's cross-section stations, one row per
// station with its name, its chainage (shown with the road's start
// chainage added) and its distance from the previous station. The rows are
// a working copy; the road changes only when OK finds the chainages in
// increasing order.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

namespace vialtro {
class TDiaPlace;
class TRoad;
}  // namespace vialtro

namespace vialtro::sight {

// One row of the table; -98765 is an undefined value.
struct TDiaplaceData {
    double Kilopos = -98765;
    double dXth = -98765;
    std::string Name;
    TDiaPlace* Origin = nullptr;  // the road's station, nothing for a new row
};

class TfrmDiatomes : public QDialog {
public:
    explicit TfrmDiatomes(QWidget* parent = nullptr);
    ~TfrmDiatomes() override;

    // Fills the rows from the road's stations.
    void SetRoad(TRoad* aRoad);
    TRoad* Road = nullptr;

    // Stores the text typed into cell (row, col) of the table (row 1 the
    // first station; columns 1 name, 2 chainage, 3 distance). A chainage
    // or distance that is no number gives "Πρέπει να εισάγετε αριθμό" and
    // changes nothing; false then.
    bool StoreEdit(int row, int col, const std::string& text);
    // A new empty row before row (1 the first); the distance of the row
    // that moves down becomes undefined.
    void InsertRow(int row);
    // Removes row, keeping its station for deletion at OK.
    void DeleteRow(int row);
    // Names the rows from row on a + 1, a + 2 ... where their names are
    // empty or whole numbers, a the whole number of row's name.
    void Renumber(int row);
    // Checks the order of the chainages and applies the rows to the road,
    // each station named as its row (the following ones are renumbered only
    // by the table's own button, never asked about per row): false, with "Λάθος Χ.Θ. για την διατομή %s" and nothing applied,
    // when a chainage does not rise above the one before it.
    bool Apply();
    // Whether the last Apply changed the road's stations.
    bool Changed() const { return FChanged; }
    const std::vector<std::unique_ptr<TDiaplaceData>>& Rows() const { return Diaplaces; }
    // The text cell (row, col) shows.
    std::string CellText(int row, int col) const;
    QTableWidget* Grid() const { return grd; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double Start() const;
    void Refresh();
    std::vector<std::unique_ptr<TDiaplaceData>> Diaplaces;
    std::vector<TDiaPlace*> ToDelete;
    QTableWidget* grd = nullptr;
    QPushButton *BtnNew = nullptr, *BtnDel = nullptr, *BtnRenumber = nullptr, *BtnOK = nullptr,
                *cmdCancel = nullptr;
    bool Filling = false;
    bool FChanged = false;
};

}  // namespace vialtro::sight

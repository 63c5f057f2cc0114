#pragma once
// TfrmKoryfesList: "Κορυφές δρόμου", the table editor of a road's vertices.
// One row a vertex: name, chainage, coordinates, distance and deflection
// from the previous vertex, the clothoids and the radius of its curve and
// four derived values. Edits go to copies of the rows; "Εφαρμογή" and
// "Εντάξει" commit them to the road in one undo block. The table exports
// to CSV and to an .xlsx workbook.
#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace vialtro {

class TGrx;
class TProject;
class TRoad;
class TRoadPI;
class TUndo;

// The columns: 1 chainage, 2 X, 3 Y, 4 distance, 5 deflection, 6-8 entry
// clothoid A, L, e, 9 radius, 10-12 exit clothoid A, L, e, 13 β, 14 γ,
// 15 transition length, 16 arc length.
inline constexpr int KoryfhColumns = 17;

// One row of the table.
struct TKoryfhData {
    // A row for a vertex of a road of Count vertices at Index, or an empty
    // row (no vertex); KlothEditType: which clothoid value the user types.
    TKoryfhData(int KlothEditType, TRoadPI* Vertex, int Index, int Count);
    std::array<double, KoryfhColumns> Values{};
    std::array<bool, KoryfhColumns> IsFilled{}, IsReadOnly{}, IsModified{};
    bool IsClassic = true;
    TRoadPI* Koryfh = nullptr;
    void SetAllUnFilled() { IsFilled.fill(false); }
    void SetAllReadOnly() { IsReadOnly.fill(true); }
};

// The bearing of a segment in degrees (0 for a zero segment).
double SegmentBearing(double dx, double dy);
// The deflection at P1 of the path P0, P1, P2, in (-180, 180].
double Deflection(double x0, double y0, double x1, double y1, double x2, double y2);

class TfrmKoryfesList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKoryfesList(QWidget* Parent = nullptr);
    ~TfrmKoryfesList() override;

    TProject* Ergo = nullptr;
    TUndo* Undo = nullptr;
    // The road's view, whose selection a commit clears.
    TGrx* Grx = nullptr;
    std::function<void()> OnSelectionChanged;
    // The plan window's message session around a commit: the calculation's
    // messages are shown when it ends.
    std::function<void()> StartSession, EndSession;
    int KlothEditType = 0;

    // The rows of the road's vertices.
    void SetRoad(TRoad* Road);
    TRoad* Road() const { return fRoad; }
    // Every clothoid-arc-clothoid row complete; else the message and false.
    bool Check();
    // The rows committed to the road in one undo block; nothing without a
    // change. A commit that would leave the road with fewer than two
    // vertices is refused (false, with a message). The road is calculated
    // and its junctions built again; a road left uncalculated says so. The
    // names of the vertices from the first one inserted or deleted follow
    // their order, and the rows are the road's again.
    bool SaveToErgo();
    // Whether Cancel gave back commits whose calculation was refused.
    bool GaveBack() const { return fGaveBack; }
    // A typed cell of a data row (0 first) and column (1-16): false, with
    // the row unchanged, when the text is refused (message shown).
    bool SetCellText(int Row, int Col, const std::string& Text);
    // The row commands.
    void InsertRowBefore(int Row);
    // A new row after Row (0 first); after the last row, or with no row
    // current, at the end.
    void InsertRowAfter(int Row);
    void AppendRow();
    void DeleteRow(int Row);
    void CalcDistances();
    void CalcAngles();
    const std::vector<std::unique_ptr<TKoryfhData>>& Rows() const { return fData; }
    // The export table: the headers, then one line a row.
    std::vector<std::vector<std::string>> ExportTable() const;
    // The CSV file's bytes: UTF-8 with its byte-order mark, cells joined by
    // ", ", lines ending with CR LF; a cell with a comma, a quote or a line
    // break is quoted.
    std::string CsvText() const;
    bool ExportCsv(const std::filesystem::path& FileName);
    // The same table in the first sheet, "Πίνακας Χωματισμών", of an .xlsx
    // workbook; false (reported) when it cannot be written.
    bool ExportXlsx(const std::filesystem::path& FileName);
    // The grid shows the rows again.
    void RefreshGrid();
    QTableWidget* Grid = nullptr;

    // Cancel (or Esc, or the window's close): the commits since the last
    // one the road was calculated by are given back, newest first, and the
    // history keeps none of them; an earlier commit that calculated stays.
    void reject() override;

private:
    // The row's clothoid (entry or exit) from its radius and the value of
    // the kind edited; false, with why in Why and the row unchanged, when no
    // clothoid has that value on that radius.
    bool CompleteClothoid(TKoryfhData& Row, bool Entry, std::string& Why);
    bool PlaceFromDistanceAngle(int Row);
    void CellChanged(QTableWidgetItem* Item);
    void ExportClick(bool Xlsx);
    TRoad* fRoad = nullptr;
    std::vector<std::unique_ptr<TKoryfhData>> fData, fToDelete;
    bool fRefreshing = false;
    // The commits left on top of the history whose calculation the road
    // refused, and the history's position after the last of them.
    int fRefusedSteps = 0;
    int32_t fRefusedAt = -1;
    bool fGaveBack = false;
};

// The 17 column headers, translated ("#13" a line break).
std::vector<std::string> VertexColumnHeaders();

}  // namespace vialtro

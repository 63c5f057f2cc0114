#pragma once
// The window "Στοιχεία Διατομών": every section of a set in one table, its
// name, chainage, axis point and direction, angle, offset from the main
// axis and four skew widths, edited in place, copied between cells, read
// from a delimited text file and written back on OK.
#include <array>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class QAction;
class QLabel;

namespace vialtro {

class TGridExtra;
class TImportASCIIForm;
class TSecProjectModel;

// The eleven values of one imported line: the name and ten numbers in the
// order chainage, X, Y, azimuth, angle, offset, then the four skew widths.
struct TSecInfoLine {
    std::string Name;
    std::array<double, 10> Values{};
};

// Finds the rows of imported lines by name (exactly), by chainage or by
// axis point (within a tolerance), the first such row in row order, by
// hash and without scanning every row per line. Rows change as lines are
// taken.
class TSecInfoMatcher {
public:
    // byWhat: 1 name, 2 chainage, 3 axis point.
    TSecInfoMatcher(int byWhat, double epsilon) : ByWhat(byWhat), Eps(epsilon > 0 ? epsilon : 1e-9) {}
    void SetRow(int32_t row, const std::string& name, double km, double x, double y);
    // -1 when none.
    int32_t Find(const std::string& name, double km, double x, double y) const;

private:
    struct TKey {
        int64_t a = 0, b = 0;
        bool operator<(const TKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct TRow {
        std::string Name;
        double Km = 0, X = 0, Y = 0;
        bool Set = false;
    };
    void Remove(int32_t row);
    int64_t Cell(double v) const;
    int ByWhat;
    double Eps;
    std::vector<TRow> Rows;
    std::map<std::string, std::set<int32_t>> ByName;
    std::map<TKey, std::set<int32_t>> ByCell;
};

class TD_MazSecInfoForm : public QDialog {
public:
    explicit TD_MazSecInfoForm(TSecProjectModel& Sec, QWidget* parent = nullptr);

    void FillGrid();
    // Sizes the columns to their titles and cells and the window to them.
    void FitColumns();
    // Refuses (with the message, the dialog open) empty names and two
    // chainages within 0.0005; otherwise writes every row back into its
    // section, then sorts the index by chainage and closes.
    bool OkClick();
    void CopyCell();
    void PasteCells();
    void ZeroCells();
    void ClearClip();
    void ImportClick();
    void ExportClick();
    void PrecisionClick();
    // The lines of a prepared wizard into the table; the messages.
    std::vector<std::string> ImportLines(TImportASCIIForm& Wizard);

    // Replaceable for tests: the file chosen (Save false: to open), the
    // wizard run, the matching asked (1 name, 2 chainage, 3 axis point).
    std::function<bool(std::string& FileName, bool Save)> ChooseFile;
    std::function<int(TImportASCIIForm&)> RunWizard;
    std::function<int()> AskMatch;

    TGridExtra* tGrid = nullptr;
    QAction* btnPaste = nullptr;
    QLabel* lbClip = nullptr;
    std::string clip;
    double myEpsilon = 0.01;
    int byWhat = 1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetSelection(const std::string& Text);

    TSecProjectModel& aSec;
};

void RegisterMazSecInfoForm();

}  // namespace vialtro

#pragma once
// TInspectorListForm: "Επιλεγμένα Αντικείμενα", the inspector's selection as
// a table in a TPropertyGrid2, one row per object and one column per
// property row the inspector handed over. A cell edited in place is one
// undo block of its own ("Μεταβολή τιμής: <name>"), after which the
// inspector is told to refresh (OnChanged). The form fits itself to its
// data (at most 1024 pixels either way, a scroll bar's room added) and
// exports the table as UTF-8 CSV with exact numbers.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QToolButton;

namespace vialtro {

class TGeneralProperty;
class TPropertyGrid2;
class TUndo;

class TInspectorListForm : public QDialog {
public:
    explicit TInspectorListForm(QWidget* parent = nullptr);
    ~TInspectorListForm() override;

    // The inspector's property rows to show, one column each; each one's
    // editor holds the property of every object.
    std::vector<TGeneralProperty*> Properties;
    TUndo* Undo = nullptr;
    bool AlignDecimalNumbers = false;
    int IndicateApproximation = 0;
    bool HighlightCurrentRow = true, KeepHighlight = true;
    // After a value was written: the inspector shows it.
    std::function<void()> OnChanged;
    // The file a CSV export goes to; empty when the user cancels. The save
    // dialog unless set.
    std::function<std::string()> ChooseCsvFile;

    // Builds the table from Properties, sorted, the first selectable cell
    // current.
    void Fill();
    // Sizes the form to its table.
    void AutoResize();
    // Writes the table to the file; false (and a message) when it cannot.
    bool ExportToCsv(const std::string& fileName);
    void ExportToCsvClick();

    TPropertyGrid2& Grid() const { return *FGrid; }
    // The grid's place: 8 pixels inside the form, below the tool bar.
    static constexpr int GridLeft = 8, GridTop = 26 + 8;
    QToolButton& AutoResizeButton() const { return *FAutoResize; }
    QToolButton& ExportButton() const { return *FExport; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void PropertiesDrawCell(int c, int r, const QRect& rect);
    bool WriteValue(TGeneralProperty& property, const std::string& text);

    TPropertyGrid2* FGrid;
    QToolButton *FAutoResize, *FExport;
};

}  // namespace vialtro

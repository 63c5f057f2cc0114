#pragma once
// The window "Ποσοστά Προϊόντων Εκσκαφής": the excavation-product
// percentages of every section of a set in one table, edited cell by cell
// or over a block, exchanged with a text file and applied on OK.
#include <functional>
#include <string>

#include <QDialog>

class QAction;
class QLabel;
class QTableWidget;

namespace vialtro {

class TSecProjectModel;

class TD_PosostaForm : public QDialog {
public:
    explicit TD_PosostaForm(TSecProjectModel& Sec, QWidget* parent = nullptr);

    // The table's rows follow the set's station index; columns 0 and 1
    // hold the name and chainage, 2..6 the five percentages.
    void FillGrid();
    // Every cell that reads as a number into its section's percentages.
    void OkClick();
    void CopyCell();
    void PasteCells();
    void ZeroCells();
    void ClearClip();
    // The table to a percentages file, and a percentages file into it.
    void ExportToFile(const std::string& FileName);
    // False, with a message, when the file cannot be read.
    bool ImportFromFile(const std::string& FileName);
    void ImportClick();
    void ExportClick();

    // The file chosen for opening (Save false) or saving; false when the
    // user cancelled. Qt's dialog unless replaced.
    std::function<bool(std::string& FileName, bool Save)> ChooseFile;
    // How file lines are matched to sections: 2 by chainage, any other
    // answer by name. The update dialog unless replaced.
    std::function<int()> AskMatch;

    QTableWidget* tGrid = nullptr;
    QAction* btnCopy = nullptr;
    QAction* btnPaste = nullptr;
    QAction* btnZero = nullptr;
    QAction* btnImport = nullptr;
    QAction* btnExport = nullptr;
    QLabel* lbClip = nullptr;
    std::string clip;
    int acckm = 2;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetCellsOfSelection(const std::string& Text);
    void CellEdited(QObject* Editor);

    TSecProjectModel& aSec;
};

void RegisterPosostaForm();

}  // namespace vialtro

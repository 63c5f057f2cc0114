#pragma once
// The earthworks table window of a cross-section set: the set's sections
// with their check marks, the table's columns and sub-columns as a tree
// (tick, drag, delete, positive and negative column for the earth
// movement), the catalogue's mass columns and the twenty predefined
// sub-columns as check lists, the method (mean areas or applicable
// lengths), the earth-movement and participation switches, the titles and
// header texts, the font and the page set-up; its print button runs the
// table into the paged preview, from which it prints, and its export
// button writes the table to an .xlsx workbook or a .csv file.
//
// While the user arranges sub-columns and signs the window also changes
// the catalogue's own mass columns, so that a column ticked later starts
// with what was last chosen for it.
#include "sections/batch/dia_select_form.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/earthworks/xom_run.h"

#include <QDialog>
#include <QFont>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTreeWidgetItem;

namespace vialtro {

class TD_ProepXomForm;
class TD_XomForm;
class TErgasies;
class TSec;
class TXomSheet;

// The tree of the table's columns; drops from the two check lists and
// moves within the tree go to the window.
class TXomTree : public QTreeWidget {
    Q_OBJECT
public:
    TXomTree(TD_XomForm& form, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TD_XomForm& FForm;
};

class TD_XomForm : public QDialog {
    Q_OBJECT
public:
    // The set's sections are listed from its station index, their check
    // marks being the index entries'; catalogue is the set's works
    // catalogue, whose mass columns the window shows and changes.
    TD_XomForm(TSec& set, TErgasies& catalogue, QWidget* parent = nullptr);
    ~TD_XomForm() override;

    TSec* aSec;
    TErgasies& Ergasies;
    TXomPinakas* tXom = nullptr;
    TYposthlhArray YposthlhNames;
    QTreeWidgetItem* CurNode = nullptr;
    QTreeWidgetItem* CurYpostNode = nullptr;
    std::unique_ptr<TD_ProepXomForm> myD_ProepXomForm;
    int32_t ToWhat = 0;
    // The table's font (the font dialog's) and the printer of the page
    // set-up.
    QFont TableFont;
    std::unique_ptr<QPrinter> Printer;
    // Messages after an export are shown (a window opened on a view).
    bool ShowMessages = true;

    // ---- the batch part: sections, selection, progress, buttons ----
    QTreeWidget* DiatList = nullptr;
    QLabel* SelectedLabel = nullptr;
    // "Επιλογή" chooses the unchosen sections that pass every active
    // filter, "Αποεπιλογή" unchooses the chosen ones that pass them.
    QPushButton *SelectAllBtn = nullptr, *SelectNoneBtn = nullptr;
    QCheckBox* cbFltXth = nullptr;
    QLineEdit *edXthApo = nullptr, *edXthMexri = nullptr;
    QCheckBox* cbFltState = nullptr;
    QRadioButton *rbCalced = nullptr, *rbNotCalced = nullptr;
    double XthMin = 0, XthMax = 0;
    double FltXthApo = 0, FltXthMexri = 0;
    TBatchFilter Filter() const;
    void SelectBtnClick();
    void DeselectBtnClick();
    void ResetFilters();
    void UpdateFilterControls();
    QProgressBar* ProgressBar = nullptr;
    QPushButton *CalcBtn = nullptr, *CloseBtn = nullptr;
    int32_t SelectedCount() const;

    // ---- the table part ----
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TXomTree* TreeSthles = nullptr;
    QListWidget* ListSthl = nullptr;
    QListWidget* ListYpost = nullptr;
    QGroupBox* MethodGroup = nullptr;
    QRadioButton* MethodItems[2] = {nullptr, nullptr};
    QCheckBox* ChGaies = nullptr;
    QCheckBox* ChSym = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *TitloiBtn = nullptr, *YpostilesButton = nullptr, *FontButton = nullptr, *PrnSetUpButton = nullptr;
    QPushButton* btnExport = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction *NDel = nullptr, *NSyn = nullptr, *NPlin = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;

    int MethodIndex() const;
    void SetMethodIndex(int index);

    // The window shows the table; FormShow refills the lists (run when
    // the window is shown, or by hand).
    void XomToForm(TXomPinakas& table);
    void FormShow();
    void FormToXom();
    void SelectTreeNode(QTreeWidgetItem* node);

    // ---- the user's actions on the lists and the tree ----
    void ListSthlCheck(int row, bool checked);
    void ListYpostCheck(int row, bool checked);
    // Deletes the current node (a column or a sub-column).
    void NDelClick();
    // The current column becomes the positive (1) or negative (0) column.
    void SetSign(int32_t sign);
    // The sign of a column node steps -1, 0, 1, -1 (the table's only).
    void StepSign(QTreeWidgetItem* node);
    void DropFromListSthl(int row);
    void DropFromListYpost(int row, QTreeWidgetItem* onto);
    // A node dropped on another: sub-columns within their column and
    // columns among themselves move before the node dropped on.
    void DropNode(QTreeWidgetItem* moved, QTreeWidgetItem* onto);
    // The sub-column title of that list row renamed everywhere it shows.
    void RenameYpost(int row, const std::string& title);

    // ---- runs ----
    // One table run into target; false, with the warning, when no section
    // is selected.
    bool DoCalculations(TXomTarget& target);
    // The preview's size and font for the current printer.
    void SetupPreview();
    // A preview run into the preview dialog's pages; false when nothing
    // was selected. CalcBtnClick then shows the dialog.
    bool PreviewRun();
    void CalcBtnClick();
    // The pages from..to (1-based, 0 for all) drawn on the printer, each
    // page as it is previewed.
    bool PrintTable(QPrinter& printer, int fromPage = 0, int toPage = 0);
    void PrintFromPreview();

    // ---- exports ----
    void btnExportClick();
    bool ExportClick_NoForm(const std::filesystem::path& FileName);
    // The spreadsheet-only export: the save question, then the workbook
    // written to the name it settled.
    void XlsBtnClick();
    // The file as named. False, nothing written, when no section is
    // selected or the file cannot be written (the message says which).
    bool ExportSpreadsheet(const std::filesystem::path& FileName);
    // The spreadsheet's cells of the chosen sections (two rows a section);
    // false, with the warning, when none is chosen.
    bool SpreadsheetSheet(TXomSheet& sheet);
    bool ExportText(const std::filesystem::path& FileName);

    void TitloiBtnClick();
    void YpostilesButtonClick();
    void FontButtonClick();
    void PrnSetUpButtonClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class TXomTree;
    QTreeWidgetItem* AddColumnNode(int32_t sCode, const std::string& name, int32_t sign);
    QTreeWidgetItem* AddSubNode(QTreeWidgetItem* column, int32_t code);
    void SetNodeImage(QTreeWidgetItem* node, int32_t image);
    int32_t NodeImage(const QTreeWidgetItem* node) const;
    int32_t NodeData(const QTreeWidgetItem* node) const;
    bool IsColumnNode(const QTreeWidgetItem* node) const;
    void SetListChecked(QListWidget* list, int row, bool checked);
    void ReselectAfterChange();
    void RebuildCatalogueSubColumns(QTreeWidgetItem* column);
    void FillSections();
    void TreeContextMenu(const QPoint& pos);
    std::unique_ptr<TXomRun> MakeRun();
    bool RunSheet(TXomSheet& sheet);
    void ChooseByFilters(bool Choose);
    bool FFilling = false;
};

// Opens the earthworks table window on the first table of the set (a new
// one with defaults when it has none), modally; the window's columns,
// sub-columns, signs and method go into the table when it closes with OK.
// The result of the window.
int OpenXomForm(TSec& set, TErgasies& catalogue, TXomPinakes& tables, QWidget* parent);

}  // namespace vialtro

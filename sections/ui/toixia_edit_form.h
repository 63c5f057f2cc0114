#pragma once
// The retaining-wall library window: the tables of a set's wall library,
// one shown at a time in an editable grid of walls, with creation,
// parameters, deletion, clearing, text import and export, and copying a
// table's walls into the drawings library. The grid's edits reach the table
// only when the user answers the save question with Yes.
#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QPushButton;
class QToolButton;

namespace vialtro {

class TGridExtra;
class TToixiaLib;
class TToixioMatrix;
class TSecProjectModel;

class TD_ToixiaEditForm : public QDialog {
public:
    explicit TD_ToixiaEditForm(QWidget* Parent = nullptr);

    // Fills the table list (keeping the current table when it is still
    // there) and shows the current table; with KeepEdits a grid holding
    // unsaved edits of the current table is left as the user made it.
    void FillMatrices(bool KeepEdits = false);
    void ShowMatrix();
    // The grid's rows, all-zero rows dropped, become the current table's
    // walls (sorted by their height).
    void SaveGrid();
    // The save question when the grid holds changes of a table:
    // mrYes / mrNo / mrCancel, or mrNo when there is nothing to ask.
    int AskSave();

    void cmbMatrixChange(int Index);
    void BtnNewClick();
    void BtnRenameClick();
    void BtnClearClick();
    void BtnDelClick();
    void btnImportClick();
    void btnExportClick();
    void BtnToSxediaClick();

    TToixiaLib* ToixiaLib = nullptr;
    TToixioMatrix* CurMatr = nullptr;
    TGridExtra* dg = nullptr;
    QComboBox* cmbMatrix = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnToSxedia = nullptr;
    QToolButton* BtnNew = nullptr;
    QToolButton* BtnDel = nullptr;
    QToolButton* BtnRename = nullptr;
    QToolButton* BtnClear = nullptr;
    QToolButton* btnImport = nullptr;
    QToolButton* btnExport = nullptr;

    // The slope and stress of a table asked with the caption; false on
    // Cancel. The parameters dialog unless replaced (tests).
    std::function<bool(const std::string& Caption, double& I, double& S)> AskParams;
    // The file chosen for import (Save false) or export; empty when none.
    // A file dialog unless replaced (tests).
    std::function<std::string(bool Save)> ChooseFile;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    bool AskParamsDialog(const std::string& Caption, double& I, double& S);
    std::string ChooseFileDialog(bool Save);
    int ShownIndex = -1;
};

// What the set's walls library is saved as, with the number of drawings
// of the set's drawings library (which walls tables are turned into); and
// the set's project marked changed when that is no longer Before.
std::string SavedWalls(const TSecProjectModel& Sec);
void MarkIfWallsChanged(TSecProjectModel& Sec, const std::string& Before);

// Registers "Βιβλιοθήκη Τοιχίων" of the section window.
void RegisterWallLibraryWindowCommand();

}  // namespace vialtro

#pragma once
// The picker behind the imports from the program's cross-section
// libraries: the library files of one kind in the cross-section library
// folder of the current language and, in the wide mode, the project's
// section sets as a check list of target roads.
#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace vialtro {

class TSec;

class TD_ImportFromLibForm : public QDialog {
public:
    explicit TD_ImportFromLibForm(QWidget* parent = nullptr);

    // 0 narrow (a file only), 1 wide (a file and the target roads).
    void SetMode(int Mode);
    // The files of the folder matching the pattern ("*.KTD", the extension
    // compared ignoring case), by name, the first chosen; with a set, the
    // sets of its project as target roads, only that set ticked. The
    // ticked sets go to the result list on the import button.
    void SetData(const std::string& Pattern, TSec* Sec, std::vector<TSec*>* Result);
    void ImportClick();

    // The folder listed: the cross-section library folder of the current
    // language unless the caller sets another before SetData.
    std::filesystem::path LibFolder;
    // The chosen file, folder and name; empty while none is chosen.
    std::string FileName;
    int curMode = 0;

    QTreeWidget* lvFiles = nullptr;
    QTreeWidget* lvRoads = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExit = nullptr;

private:
    TSec* fSec = nullptr;
    std::vector<TSec*>* fSecList = nullptr;
    std::vector<std::filesystem::path> fList;
};

void RegisterImportFromLibForm();

}  // namespace vialtro

#pragma once
// The two typical-section import dialogs of the section window:
// TD_ImportTypikhForm ("Εισαγωγή Τυπ.Διατομών") copies typical sections of a
// road of another project file, TD_ImportTypikhFromLibForm ("Εισαγωγή
// Τυπικών Διατομών") those of the library files (.KTD) of the library
// folder, into the checked section sets of the open project.
#include "sections/catalogue/typikh_import.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vialtro {

class TProject;
class TSecProjectModel;

// The sets of the project that can take typical sections (no composite
// ones), each under its road's short name, only Current checked.
void FillTargetList(QListWidget* List, TProject& Project, const TSecProjectModel* Current);
// The sets checked in the list.
std::vector<TSecProjectModel*> CheckedTargets(const QListWidget* List);

class TD_ImportTypikhForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_ImportTypikhForm(QWidget* Parent = nullptr);

    std::string FileName;
    TSecProjectModel* aSec = nullptr;
    TProject* Project = nullptr;
    std::vector<MyRec> Roads;

    QLabel* lblQZWName;
    QComboBox* cbRoad;
    QListWidget *TypList, *SecList;
    QPushButton *BtnImport, *BtnCancel;

    // Found: whether the file has a road with sections.
    void SetData(const std::string& AFileName, TSecProjectModel& ASec, TProject& AProject, bool& Found);
    void cbRoadChange();
    void BtnImportClick();
};

class TD_ImportTypikhFromLibForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_ImportTypikhFromLibForm(QWidget* Parent = nullptr);

    TSecProjectModel* aSec = nullptr;
    TProject* Project = nullptr;
    std::string FileName;
    // The library files listed, sorted by name.
    std::vector<std::filesystem::path> Files;

    QListWidget *ListView1, *TypList, *SecList;
    QPushButton *BtnImport, *BtnCancel;

    // Lists the .KTD files of Folder (the library's cross-section folder
    // when empty).
    void SetData(TSecProjectModel& ASec, TProject& AProject, const std::filesystem::path& Folder = {});
    void ListView1Change();
    void BtnImportClick();
};

// The section window's two commands.
void RegisterImportTypikhCommands();

}  // namespace vialtro

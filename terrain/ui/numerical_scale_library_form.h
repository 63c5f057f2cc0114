#pragma once
// The browser and editor of the program's numerical scale library: its
// categories, the scales of the selected category and the values of the
// selected scale, side by side. The dialog works on a copy; OK writes the
// whole copy back. Built-in scales cannot be edited, built-in categories
// cannot be deleted.
#include "terrain/scale_lists.h"
#include "terrain/ui/scale_library_grids.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vialtro {

class TNumericalScaleLibraryForm : public QDialog {
public:
    explicit TNumericalScaleLibraryForm(QWidget* Parent = nullptr);

    std::unique_ptr<TListOfRealsGroup> ListOfRealsRoot;
    int32_t ListOfRealsGroupIndex = 0, ListOfRealsIndex = 0, RealIndex = 0;

    QTableWidget* sgListOfRealsGroups = nullptr;
    QTableWidget* sgListsOfReals = nullptr;
    QTableWidget* sgListOfReals = nullptr;
    QPushButton* bnNewGroup = nullptr;
    QPushButton* bnCopyGroup = nullptr;
    QPushButton* bnDeleteGroup = nullptr;
    QPushButton* bnNewList = nullptr;
    QPushButton* bnCopyList = nullptr;
    QPushButton* bnDeleteList = nullptr;
    QLineEdit* edValue = nullptr;
    QPushButton* bnInsertValue = nullptr;
    QPushButton* bnDeleteValue = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

    // The working copy becomes a copy of the library, the first category,
    // scale and value selected.
    void ImportLists();
    // The library becomes a copy of the working copy.
    void ExportLists() const;
    // Of the working copy; none when the selection holds none.
    TListOfReals* GetSelectedScale() const;

    // The value box's text: the infinity words (with an optional sign) or a
    // whole number.
    static std::optional<double> ReadValue(const std::string& Text);

    void NewGroupClick();
    void CopyGroupClick();
    void DeleteGroupClick();
    void NewListClick();
    void CopyListClick();
    void DeleteListClick();
    void InsertValueClick();
    void DeleteValueClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The category and scale operations over the working copy.
    TScaleLibrarySelection<TListOfReals> Selection() const;
    TListOfRealsGroup* SelectedGroup() const;
    void Refresh();
    void UpdateButtons();
    bool FRefreshing = false;
};

}  // namespace vialtro

#pragma once
// The window "Διαχείριση Ομάδων Διατομών": the chainage groups of a section
// set in a grid and an edit panel, derived from the sections, edited, and
// applied to the sections in their ranges.
#include "sections/chainage_groups.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <array>
#include <functional>
#include <vector>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace vialtro {

class TDiatomh;
class TSecProjectModel;
class TTypikh;

// The grid of the groups: nine columns, one row per group.
class TXThGroupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TXThGroupModel(const TSecProjectModel& set, const TXThGroupList& list, QObject* parent)
        : QAbstractTableModel(parent), Set(set), List(list)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Refill()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const TSecProjectModel& Set;
    const TXThGroupList& List;
};

class TXThGroupForm : public QDialog {
    Q_OBJECT
public:
    // Works on a copy of the set's groups; the set's list changes on
    // "Εντάξει" and "Υπολογισμός Όλων" only.
    TXThGroupForm(TSecProjectModel& mySec, QWidget* parent = nullptr);
    ~TXThGroupForm() override;

    void InitializeForm();
    void CreateGroupsFromSec();
    // The group curGrpIdx into the panel, and the panel into a new group.
    void SetEditData();
    std::unique_ptr<TXThGroupItem> GetEditData() const;
    void UpdateTyp(bool withGrp);
    // The panel saved into the current group (asking first unless silent);
    // false when the user said No.
    bool FlushEdit(bool Silent);
    void UpdateGrid();
    // Sizes the grid's columns to their titles and cells.
    void FitColumns();
    // False, with the message, on the first pair of overlapping ranges.
    bool CheckGroups();

    void AddGroup();
    void DeleteGroup();
    void UpdateFromProject();
    void ComputeGroup();
    void ComputeAll();
    void OkClick();
    void CancelClick();

    TXThGroupList& Groups() { return *GrpList; }
    int32_t CurrentGroup() const { return curGrpIdx; }

    // Computes a group's sections once they took it (with the typical
    // section holding the group's choices), reporting how many are done;
    // none leaves the sections linked and to be computed by their next
    // update.
    std::function<void(const std::vector<TDiatomh*>&, TTypikh&, const std::function<void(int32_t)>&)>
        ComputeSections;

    QTableView* Grid;
    QLineEdit* edFrom;
    QLineEdit* edTo;
    QComboBox* cbKladoi;
    QComboBox* cbTyp;
    // Outer left/right fill and cut, inner left/right fill and cut.
    std::array<QComboBox*, 8> cbOdos{};
    // Left cut, left fill, right cut, right fill.
    std::array<QComboBox*, 4> cbPran{};
    std::array<QLabel*, 2> lbInner{};
    QProgressBar* Progress;

protected:
    void reject() override;

private:
    void RowChanged(int row);
    void TypChosen(int index);
    void KladoiChosen(int index);
    void ApplyGroups(const std::vector<int32_t>& groups);
    TTypikh* TypAt(int index) const;

    TSecProjectModel& aSec;
    std::unique_ptr<TXThGroupList> GrpList;
    // The groups as the form showed them on opening (those of the sections
    // proposed when the set had none): OK with them as they were leaves
    // the set's groups as they came.
    std::unique_ptr<TXThGroupList> Opened;
    TXThGroupModel* Model;
    int32_t curGrpIdx = -1;
    TTypikh* curTyp = nullptr;
    bool HasBeenEdited = false;
    bool Loading = false;
};

// The form opened from the section window.
void RegisterXThGroupForm();

}  // namespace vialtro

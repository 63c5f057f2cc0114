#pragma once
// "Μαζική Διαχείριση ΜΣΟ": barriers on the left and right edges of the
// chosen sections inserted by the fill height or unconditionally, or
// deleted; then the runs of consecutive sections with a barrier checked
// against a minimum run length and a minimum distance between runs, the
// offending sections marked in the list. The form carries its own copy of
// the batch list and its run protocol: it opens with nothing chosen and
// shows the barrier state of each side instead of the branches.
#include "sections/batch/section_choice_list.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QAbstractTableModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vialtro {

class TDiatomh;
class TSecProjectModel;
class TTypikh;

// A run of consecutive sections with a barrier on one side.
struct TSecGroup {
    double Len = 0;
    double kmStart = 0;
    double kmStop = 0;
    int32_t idStart = 0;
    int32_t idStop = 0;
};

using TGrpArray = std::vector<TSecGroup>;
using TIntArray = std::vector<int32_t>;

class TD_MazMSOForm : public QDialog, public TSectionChoiceList {
public:
    TD_MazMSOForm(TSecProjectModel* mySec, QWidget* AOwner);
    ~TD_MazMSOForm() override;

    // ---- the run protocol ----
    void SetSelectedCount(int32_t Value) override;
    virtual bool DoCalculations();
    virtual void DoCalcPerSec(TDiatomh*& aDia, int32_t row);
    virtual void InitializeForm();

    void FillForm();
    void FillDiatList();
    void ResetFilters();
    bool PassesFilters(int32_t i) const override;
    QString RowText(int32_t i, int32_t column) const;
    void RedrawList() override;
    int32_t RowCount() const override;
    TSecProjectModel* ChoiceSet() const override;
    int32_t ChosenCount() const override { return SelectedCount; }
    QTableView* ChoiceView() const override { return List; }

    // Every entry's share of road: half the distance between its
    // neighbours' stations, half the distance to the only one at the ends.
    void ComputeNewKmAA();
    // The run check of one side (1 left, 2 right) over every section of
    // the set, chosen or not.
    void CheckMsoGroups(int32_t side);
    void CalcBtnClick();
    // Leaves the form writing the three criteria back into the set.
    void CloseBtnClick();
    void btCheckGroupsClick();
    void UpdateOptionControls();

    // The status of a side at an index entry: 0 no barrier, 1 barrier in a
    // long enough run, 2 in a run too short, -1 a barrier proposed.
    int32_t Status(int32_t side, int32_t row) const;
    const TGrpArray& Groups(int32_t side) const { return Grp[side == 1 ? 0 : 1]; }

    TSecProjectModel* aSec;
    int32_t SelectedCount = 0;
    double XthMin = 0, XthMax = 0;
    double FltXthApo = 0, FltXthMexri = 0;
    TTypikh* FltDTyp = nullptr;

    double MSOHeight = 0;
    double MSOMinLength = 0;
    double MSODistBetween = 0;

    // ---- controls ----
    QGroupBox* gbList = nullptr;
    QTableView* List = nullptr;
    QCheckBox* cbFltXth = nullptr;
    QLineEdit* edXthApo = nullptr;
    QLineEdit* edXthMexri = nullptr;
    QCheckBox* cbFltTyp = nullptr;
    QComboBox* cbTyp = nullptr;
    QCheckBox* cbFltState = nullptr;
    QRadioButton* rbCalced = nullptr;
    QRadioButton* rbNotCalced = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnDeselect = nullptr;
    QCheckBox* cbLeft = nullptr;
    QCheckBox* cbRight = nullptr;
    QRadioButton* rbInsert = nullptr;
    QRadioButton* rbDelete = nullptr;
    QRadioButton* rbByH = nullptr;
    QRadioButton* rbForced = nullptr;
    QLineEdit* edHeight = nullptr;
    QLineEdit* edMinLength = nullptr;
    QLineEdit* edDistBetween = nullptr;
    QPushButton* btCheckGroups = nullptr;
    QPushButton* CalcBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;
    void UpdateFilterControls();

private:
    QAbstractTableModel* Model = nullptr;
    TGrpArray Grp[2];
    TIntArray Stat[2];
    bool Shown = false;
};

}  // namespace vialtro

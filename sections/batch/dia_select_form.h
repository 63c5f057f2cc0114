#pragma once
// The base of the batch dialogs on chosen sections: every section of a set
// listed in station order, chosen by hand or through filters (chainage
// range, typical section, branches, computed state), and a run that hands
// each chosen section to the derived form's operation in station order
// with a progress bar. The choice lives in the marks of the set's index
// entries, shared by every batch dialog.
#include "sections/batch/section_choice_list.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QAbstractTableModel;
class QPixmap;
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
class TGrx;
class TSecProjectModel;
class TTypikh;

// The pseudo typical-section names of sections without a typical section:
// one built from its points, one taken over from a composite set.
// Translated when a batch dialog is created.
const std::string& SecPointsName();
const std::string& SecFromCompositeName();

// The state icons of the batch lists: a green disc with a tick for a
// computed section, a red disc for one that is not; greyed when the state
// filter is off.
QPixmap BatchStateIcon(bool Computed, bool Grey);

class TIndexItem;

// The chainage-range and computed-state filters of the batch lists: an
// entry passes when every active filter lets it through. The range is
// widened by half a millimetre at each end, so that a section at a bound
// passes.
struct TBatchFilter {
    bool ByXth = false;
    double XthApo = 0, XthMexri = 0;
    bool ByState = false;
    bool Calced = true;
    bool Passes(const TIndexItem& Entry) const;
};

class TD_DiaSelectForm : public QDialog, public TSectionChoiceList {
public:
    TD_DiaSelectForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);
    ~TD_DiaSelectForm() override;

    // ---- the protocol of the derived forms ----
    // Every change of the chosen count goes through here.
    void SetSelectedCount(int32_t Value) override;
    // The run over the chosen sections; true.
    virtual bool DoCalculations();
    // The operation on one chosen section, row its row in the list.
    virtual void DoCalcPerSec(TDiatomh*& aDia, int32_t row);
    // A form whose DoCalcPerSec only prepares each section (true; false in
    // the base) computes them all at once in DoCalcPrepared, after the loop
    // over the chosen sections and before the list is redrawn: the second
    // half of the progress bar, Done sections each time it is given.
    virtual bool ComputesPrepared() const { return false; }
    virtual void DoCalcPrepared(const std::function<void(int32_t Done)>& Progress);
    // A form whose operation is the user's own change of the sections'
    // lines (true; false in the base, whose forms compute): each chosen
    // section whose lines it changed counts as edited by hand, which the
    // plan's ground update asks about before it takes the ground again.
    virtual bool EditsByHand() const { return false; }
    // Fills the form when it is shown: the list with every section chosen.
    virtual void InitializeForm();
    // The run button's handler; derived forms wrap it.
    virtual void CalcBtnClick();

    void FillForm();
    void FillDiatList();
    void ResetFilters();
    // Whether row i passes every active filter.
    bool PassesFilters(int32_t i) const override;
    // The texts of the list's columns of row i.
    QString RowText(int32_t i, int32_t column) const;
    void RedrawList() override;
    int32_t RowCount() const override;
    TSecProjectModel* ChoiceSet() const override;
    int32_t ChosenCount() const override { return FSelectedCount; }
    QTableView* ChoiceView() const override { return List; }

    int32_t SelectedCount() const { return FSelectedCount; }

    TSecProjectModel* aSec;
    TGrx* Grx;
    double XthMin = 0, XthMax = 0;
    double FltXthApo = 0, FltXthMexri = 0;
    TTypikh* FltDTyp = nullptr;

    // ---- controls ----
    QGroupBox* gbList = nullptr;
    QTableView* List = nullptr;
    QCheckBox* cbFltXth = nullptr;
    QLineEdit* edXthApo = nullptr;
    QLineEdit* edXthMexri = nullptr;
    QCheckBox* cbFltTyp = nullptr;
    QComboBox* cbTyp = nullptr;
    QCheckBox* cbFltKladoi = nullptr;
    QRadioButton* rbKladoi1 = nullptr;
    QRadioButton* rbKladoi2 = nullptr;
    QCheckBox* cbFltState = nullptr;
    QRadioButton* rbCalced = nullptr;
    QRadioButton* rbNotCalced = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnDeselect = nullptr;
    QPushButton* CalcBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QProgressBar* ProgressBar = nullptr;
    // Where the derived forms put their option controls, beside the list.
    QWidget* OptionsHost = nullptr;

protected:
    void showEvent(QShowEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;
    void UpdateFilterControls();

private:
    QAbstractTableModel* Model = nullptr;
    int32_t FSelectedCount = 0;
    bool Shown = false;
};

}  // namespace vialtro

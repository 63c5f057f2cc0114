#pragma once
// TD_EditPranForm ("Στοιχεία Πρανών"): one slope set of a typical section,
// its table of slope steps (slope in percent and height per step, required
// steps of a cut set drawn blue) and its calculation parameters. The dialog
// edits a working copy; FormToPranes writes the dialog into the set.
#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class ITypicalPanelLink;
class TStepGrid;
class TTypPranes;

class TD_EditPranForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_EditPranForm(QWidget* Parent = nullptr);
    ~TD_EditPranForm() override;

    QLabel* NameLbl = nullptr;
    QRadioButton *CalcModeClassic = nullptr, *CalcModeOmoe = nullptr;
    QLineEdit *Hlim_Edit = nullptr, *BMax_Edit = nullptr, *BFac_Edit = nullptr, *Tmax_Edit = nullptr,
              *TFac_Edit = nullptr, *DyLimmit_Edit = nullptr;
    QLabel *Label3 = nullptr, *Label5 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QCheckBox* RoundCBox = nullptr;
    TStepGrid* tGrid = nullptr;
    QPushButton *SaveBtn = nullptr, *CancelBtn = nullptr;

    TTypPranes* OriginalPran = nullptr;
    std::unique_ptr<TTypPranes> tPran;
    bool _Need2Save = false;

    void PranesToForm(TTypPranes& S);
    void FormToPranes();
    // The cell being edited committed; whether anything changed.
    bool HasChanged();
    void RoundCBoxClick();
    void CalcModeClick();
    // Ctrl+Y in a cut set: the required steps as a prefix up to the current
    // row (or one before it when that row was required already).
    void ToggleRequired();
    bool Required(int32_t Row) const;
};

// The slope table dialog for one slope set, shown modally (through Exec, a
// test's answer, when given); on OK with a change, the set is written in one
// undo block "Μεταβολή πρανούς" of the typical panel, which then computes
// the typical section again. True when the set was written.
bool EditSlopeSet(QWidget* Parent, TTypPranes& Set, ITypicalPanelLink& Panel,
                  const std::function<int(QDialog&)>& Exec = {});

}  // namespace vialtro

#pragma once
// The slope rounding dialogs: the rounding arcs added where the slopes of
// the current section ("Στρογγύλευση Πρανών") or of every chosen section
// ("Μαζική Στρογγύλευση Πρανών") meet the ground, by side and by slope
// kind, with one of the two constructions and the works of the new lines.
#include "sections/batch/dia_select_form.h"
#include "sections/strog_pranon.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vialtro {

class TDiatomh;
class TSecProjectModel;

// The choices both dialogs share, with the rounding they fill in.
class TStrogPranonPanel : public QWidget {
public:
    explicit TStrogPranonPanel(QWidget* Parent);

    // The set given to the rounding, method A chosen, the work lists
    // filled (code 13 preselected for cuts, 10 for fills).
    void FormShow(TSecProjectModel* aSec);
    // The checks before a run: false, the message shown, at the first that
    // fails. On success the side and kind codes (0 both, else 1 or 2) and
    // the method are stored.
    bool CheckInput();
    void UpdateMethod();
    // The rounding of the stored sides and kinds on one section, the left
    // side first.
    void Apply(TDiatomh& Dia);

    TStrogPranon StrogPranon;
    int32_t side = 0;
    int32_t mEpixOryg = 0;

    QCheckBox* cbLeft = nullptr;
    QCheckBox* cbRight = nullptr;
    QCheckBox* cbOryg = nullptr;
    QCheckBox* cbEpix = nullptr;
    QRadioButton* rbMethodA = nullptr;
    QRadioButton* rbMethodB = nullptr;
    QLineEdit* edInner = nullptr;
    QLineEdit* edOuter = nullptr;
    QLineEdit* edRatioA = nullptr;
    QLineEdit* edRadius = nullptr;
    QLineEdit* edRatioB = nullptr;
    QComboBox* cbWorkOryg = nullptr;
    QComboBox* cbWorkEpix = nullptr;
};

class TD_StrogPranonForm : public QDialog {
public:
    TD_StrogPranonForm(QWidget* AOwner, TSecProjectModel* aSec);

    // The rounding on the set's current section; the form stays open.
    void ApplyBtnClick();

    TSecProjectModel* Sec;
    TStrogPranonPanel* Panel = nullptr;

protected:
    void showEvent(QShowEvent* E) override;

private:
    bool Shown = false;
};

class TD_MazStrogPranonForm : public TD_DiaSelectForm {
public:
    TD_MazStrogPranonForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    void CalcBtnClick() override;

    TStrogPranonPanel* Panel = nullptr;
};

}  // namespace vialtro

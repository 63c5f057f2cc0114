#pragma once
// The dialog "Επιλογές εμφάνισης": which sight-distance curves the
// sight-distance diagram draws (available on plan, on the profile and in
// total, needed, and needed times the road's multiplier).
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace vialtro::sight {

// The display switches of a sight-distance diagram; all on at first.
struct TVisibilityViewSwitches {
    bool ViewOrzAvail = true;
    bool ViewLseAvail = true;
    bool ViewTtlAvail = true;
    bool ViewNeeded = true;
    bool ViewNeededMul = true;
};

class TfrmVisibilityViewSettings : public QDialog {
public:
    explicit TfrmVisibilityViewSettings(QWidget* Owner = nullptr);

    void FillFormFromData(const TVisibilityViewSwitches& s);
    void FillDataFromForm(TVisibilityViewSwitches& s) const;

    QCheckBox *chkOrzAvailVisLength, *chkLseAvailVisLength, *chkTtlAvailVisLength, *chkNeededVisLength,
        *chkNeededVisLengthMul;
    QPushButton *cmdOK, *cmdCancel;
};

// Shows the dialog for the switches; they change only on OK. True on OK.
bool ShowVisibilityViewSettings(TVisibilityViewSwitches& s, QWidget* Owner);

}  // namespace vialtro::sight

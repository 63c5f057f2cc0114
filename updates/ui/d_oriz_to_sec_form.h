#pragma once
// TD_OrizToSecForm: "Ενημέρωση Διατομών", the options of a plan-to-sections
// update of an existing section set: which existing sections are kept in
// step with the stations (synchronisation), the line that takes the
// terrain's points, how sections are matched with stations, and an optional
// range of chainages. Groups the run does not offer are hidden and the
// dialog shrinks by their height.
#include "updates/update_messages.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TD_OrizToSecForm : public QDialog {
public:
    explicit TD_OrizToSecForm(QWidget* Owner);

    // The groups shown, the works offered, the start values.
    void SetForm(const TOrizToSecSettings& Settings);
    // The user's choices written back; false, nothing written, when the
    // boxes do not read.
    bool GetForm(TOrizToSecSettings& Settings);
    void SetControlStates();
    // The work chosen in the list; 1 without a list.
    int32_t ChosenWork() const;

    double MinKilopos = 0, MaxKilopos = 0;

    QGroupBox *gbSync = nullptr, *gbLine = nullptr, *gbCompare = nullptr, *gbRange = nullptr;
    QCheckBox *cbAddNew = nullptr, *cbDeleteOld = nullptr, *cbDeleteAll = nullptr, *cbPartial = nullptr;
    QComboBox* cbWork = nullptr;
    QRadioButton *rbStation = nullptr, *rbName = nullptr, *rbAxisXY = nullptr;
    QLineEdit *xyAcc = nullptr, *edFrom = nullptr, *edTo = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

private:
    void ClampBox(QLineEdit* Box);
    bool FSetting = false;
};

// The update's dialog and message window registered with the updates
// (UpdateHooks()), owned by the program's active window.
void RegisterUpdateDialogs();

}  // namespace vialtro

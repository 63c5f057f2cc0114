#pragma once
// The dialog "Ευθυγράμμιση": how the PI flags of a grade line are aligned,
// at the PI stations alone or also at the height Η or the Δh of the chosen
// flag.
#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TL_AlignFlagsForm : public QDialog {
    Q_OBJECT
public:
    explicit TL_AlignFlagsForm(QWidget* Parent = nullptr);

    // The chosen item: 0 at the PI stations, 1 also at the chosen flag's Η,
    // 2 also at its Δh.
    int ItemIndex() const;

    QLabel* Label1;
    QButtonGroup* RadioGroup1;
    QRadioButton* Items[3];
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

}  // namespace vialtro

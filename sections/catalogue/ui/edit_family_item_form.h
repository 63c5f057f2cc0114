#pragma once
// TD_EditFamilyItemForm ("Διόρθωση Οικογένειας"): the trimming and joining
// rules of one family of a works catalogue. OK asks once more; only Yes
// stores the values and closes with OK, No leaves the family and the dialog
// as they were.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace vialtro {

class TErgasies;
class TFamilyItem;

class TD_EditFamilyItemForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_EditFamilyItemForm(QWidget* Parent = nullptr);

    TErgasies* Erg = nullptr;
    TFamilyItem* OrgFamily = nullptr;

    QLineEdit* edName;
    QComboBox *cbTargetfCode, *cbTargetTrimFunction, *cbTargetJoinWay, *cbShapedByfCode, *cbBoundaryfCode;
    QComboBox *cbSortBy, *cbTSSide, *cbFTSOrder, *cbLTSOrder;
    QSpinBox *udFTScope, *udLTScope;
    QPlainTextEdit* RichEdit1;
    QPushButton *BtnOK, *BtnCancel;

    void SetFamilyToForm(TFamilyItem& Family);
    // True when the values were stored (the user answered Yes).
    bool GetFamilyFromForm();
};

}  // namespace vialtro

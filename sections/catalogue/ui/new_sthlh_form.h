#pragma once
// TD_NewSthlhForm ("Στήλη"): one mass-table column of a works catalogue,
// made anew (appended to the catalogue on OK) or edited: its name, whether
// and how the quantities legend shows it, and its two heading lines in the
// earthworks table.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vialtro {

class TErgasies;
class TSthlhItem;

class TD_NewSthlhForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_NewSthlhForm(QWidget* Parent = nullptr);

    bool New = false;
    TErgasies* Ergs = nullptr;
    // The column edited, or the one made on OK.
    TSthlhItem* Sthlh = nullptr;

    QLineEdit* Name;
    QToolButton* SpeedButton1;
    QCheckBox* YpShow;
    QComboBox* YpKind;
    QLineEdit *XoName1, *XoName2;
    QPushButton *BtnOK, *BtnCancel;

    // Column: the one edited, or the one a new column is based on; nullptr
    // for a blank new column.
    void SetData(TErgasies& AErgs, TSthlhItem* Column, bool ANew);
    void BtnOKClick();
};

}  // namespace vialtro

#pragma once
// The small input dialogs of the work windows: a point with optional
// height, a point or an offset, a percentage and an angle, each read back
// into its public fields on every change of its boxes; Cancel puts the
// undefined value -98765 into the fields the dialog asks for. And the
// window that lists messages and saves them as text.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QFormLayout;
class QVBoxLayout;
class QLineEdit;
class QListWidget;

namespace vialtro {

// A dialog of labelled number boxes with OK and Cancel.
class TInpNumberForm : public QDialog {
    Q_OBJECT
public:
    explicit TInpNumberForm(QWidget* Parent, const std::string& Caption);
    // Cancel: the cancelled fields become -98765, then the dialog closes.
    void Cancel();

protected:
    struct TBox {
        QLineEdit* Edit;
        double* Field;
        int32_t Decimals;
        bool Cancelled;  // set to -98765 by Cancel
    };
    QLineEdit* AddBox(const std::string& Label, double& Field, int32_t Decimals, bool Cancelled);
    void showEvent(QShowEvent* E) override;
    void reject() override { Cancel(); }
    std::vector<TBox> FBoxes;
    QFormLayout* FForm;
    QVBoxLayout* FLayout;
};

class TInpXYForm : public TInpNumberForm {
    Q_OBJECT
public:
    explicit TInpXYForm(QWidget* Parent = nullptr);
    double X = 0, Y = 0, Z = 0;
    QLineEdit *edtX, *edtY, *edtZ;
};

class TInpXYCForm : public TInpNumberForm {
    Q_OBJECT
public:
    explicit TInpXYCForm(QWidget* Parent = nullptr);
    double X = 0, Y = 0;
    QLineEdit *edtX, *edtY;
    // Ticked: X, Y are an offset from the caller's current point.
    QCheckBox* chkRel;
};

class TInpScaleForm : public TInpNumberForm {
    Q_OBJECT
public:
    explicit TInpScaleForm(QWidget* Parent = nullptr);
    double Scale = 100;  // percent
    QLineEdit* edtScale;
};

class TInpAngleForm : public TInpNumberForm {
    Q_OBJECT
public:
    explicit TInpAngleForm(QWidget* Parent = nullptr);
    double Angle = 0;
    QLineEdit* edtAngle;
};

class TErrMsgForm : public QDialog {
    Q_OBJECT
public:
    explicit TErrMsgForm(QWidget* Parent = nullptr);
    QListWidget* ListBox1;
    // Writes the lines to the file, one a line; false (and the message)
    // when it cannot be written.
    bool SaveLines(const std::string& FileName, std::string& Error) const;
    // The "Αποθήκευση" entry: the save dialog, then SaveLines.
    void N1Click();
};

// Shows the lines in the message list window, modally.
void ShowErrorMessages(QWidget* Owner, const std::vector<std::string>& Messages);

}  // namespace vialtro

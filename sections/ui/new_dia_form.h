#pragma once
// The dialog "Νέα διατομή": a new, empty section of the current set at a
// typed chainage, or in copy mode ("Αντιγραφή διατομής") a copy of the
// current section at another chainage, which may overwrite the section that
// stands there. The dialog checks and carries out the creation itself; on OK
// the new (or overwritten) section is the set's current section.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vialtro {

class TGrx;
class TSec;

class TD_NewDiaForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_NewDiaForm(QWidget* Parent = nullptr);

    // Set by the opener before the dialog is shown; not owned.
    bool CopyMode = false;
    TSec* aSec = nullptr;
    TGrx* aGrx = nullptr;

    // The proposals of the shown dialog: after the last section its
    // chainage + 20, else the midpoint to the next section; the current
    // section's name with an apostrophe. Run when the dialog shows.
    void FormShow();
    // Checks the input and creates the section; the dialog closes with OK
    // only when a section was made current.
    void btnOkClick();

    QLineEdit* edName;
    QLineEdit* edKm;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* E) override;
    void keyReleaseEvent(QKeyEvent* E) override;

private:
    void NewSection(const std::string& Name, double KmPos);
    void CopySection(const std::string& Name, double KmPos);
};

}  // namespace vialtro

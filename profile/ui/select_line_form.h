#pragma once
// The dialog "Επιλογή Γραμμής": the ground line or grade line of a profile
// that a file is loaded into, or a new one.
#include <QDialog>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vialtro {

class TLse;

class TL_SelectLineInOutForm : public QDialog {
    Q_OBJECT
public:
    // The list holds Profile's ground lines (IsMhko) or grade lines, its
    // current one selected; when adding, "Δημιουργία νέας γραμμής" is ticked
    // and the list disabled.
    TL_SelectLineInOutForm(QWidget* Parent, TLse* Profile, bool IsAdding, bool IsMhko);

    // The list is enabled exactly when "Επιλογή υπάρχουσας" is ticked, and
    // its selection cleared then.
    void rbClick();
    // "Όλες οι γραμμές" enables "Από όλους τους δρόμους"; unticked, it
    // unticks and disables it.
    void chkAllLinesClick();
    // A new line (-1), or the selected one; with none selected and not all
    // lines asked for, a message and the dialog stays open.
    void btnOkClick();
    // The selected row, -1 for none.
    int32_t SelectedLine() const;

    TLse* Lse = nullptr;
    bool FormIsAdding = false;
    int32_t ResultLine = -1;

    QTableWidget* ListView1;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QRadioButton* rbNewLine;
    QRadioButton* rbChooseLine;
    QCheckBox* chkAllLines;
    QCheckBox* chkAllRoads;
};

}  // namespace vialtro

#pragma once
// The tool window "Εύρεση": another section of the set made current, found
// by chainage ("Χ.Θ.") or by name ("Διατομή"). The box in use has a blue
// caption; the window stays open for further searches.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vialtro {

class TDiaForm;
class TSec;

class TD_QuickSearchForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_QuickSearchForm(QWidget* Parent = nullptr);

    // Both boxes emptied; the first to take the focus is the one in use.
    void FormShow();
    // Makes a box the one in use (blue caption).
    void SetFocused(QLineEdit* Box);
    // The section of the box in use made current: the one at the typed
    // chainage (to the centimetre shown) or, when none stands there, the
    // nearest one, the window saying how far it is; or the one of exactly
    // the typed name. Nothing for an empty box; a chainage that cannot be
    // read is refused with a message.
    void btnFindClick();

    // Set by the opener; not owned.
    TSec* Sec = nullptr;
    TDiaForm* DForm = nullptr;
    QLineEdit* Focused = nullptr;

    QLineEdit* edXth;
    QLineEdit* edDiatomh;
    QLabel* lbXth;
    QLabel* lbDiatomh;
    // What the last chainage search found when no section stood there.
    QLabel* lbFound;
    QPushButton* btnFind;

protected:
    void showEvent(QShowEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;
};

}  // namespace vialtro

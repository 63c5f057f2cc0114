#pragma once
// The window "Στατιστικά Τυπικών Διατομών": every typical section of the
// set with the number of its sections that use it (0 for an unused one).
#include <QDialog>

class QPushButton;
class QTableWidget;

namespace vialtro {

class TSecProjectModel;

class TD_TypStatsForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_TypStatsForm(QWidget* Parent = nullptr);

    // Counts the sections of the station index per typical section and
    // lists the set's typical sections in their order.
    void FormShow();

    // Set by the opener; not owned.
    TSecProjectModel* aSec = nullptr;

    QTableWidget* ValueList;
    QPushButton* btnOk;

protected:
    void showEvent(QShowEvent* E) override;
};

}  // namespace vialtro

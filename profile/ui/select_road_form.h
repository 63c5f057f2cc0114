#pragma once
// The dialog "Πολυγωνική από Προβολή": the other road whose profile's
// current grade line is projected, station by station, into a new grade
// line of this profile.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace vialtro {

class TLse;
class TProject;

class TfrmSelectRoad : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectRoad(QWidget* Parent = nullptr);

    // The road sets of Ergo that still have their plan road, other than
    // Lse's, each with its profile, in the manager's order.
    void FormShow();
    // Without a chosen road a warning, the dialog staying open; else the new
    // grade line in Lse and the dialog closed with OK.
    void cmdOkClick();
    // The profile of a list item.
    TLse* ItemProfile(int Row) const;

    TProject* Ergo = nullptr;
    TLse* Lse = nullptr;

    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* Event) override;
};

}  // namespace vialtro

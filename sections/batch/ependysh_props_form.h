#pragma once
// "Επένδυση Πρανών": a lining of given thickness laid along the design
// outline of one slope of the current section, from a point the user picks
// in the section view. Modeless: while it is open another point may be
// picked and taken; "Εντάξει" works on the section current then.
#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TCurve;
class TGrx;
class TSecPoint;
class TSecProjectModel;
class TSectionControlForm;

class TD_EpendPropsForm : public QDialog {
public:
    explicit TD_EpendPropsForm(QWidget* AOwner);

    // The set, its view (whose current point is the start point) and the
    // section panel; the starting values and the start point from the view.
    void FormInit(TSecProjectModel* aaSec, TGrx* aaGrx, TSectionControlForm* aaCForm);
    // The view's current point becomes the start point, or none.
    void TakeStartPoint();
    // "Εντάξει": false, with the error and nothing changed, without a start
    // point of the current section; otherwise the lining added in one undo
    // block and the dialog closed.
    bool OkClick();

    TSecProjectModel* aSec = nullptr;
    TGrx* aGrx = nullptr;
    TSectionControlForm* aCForm = nullptr;
    TSecPoint* Pnt = nullptr;
    // The line the start point lies on.
    TCurve* PntCurve = nullptr;
    int32_t aeCode = -1;
    double aPaxos = 0.30;
    int32_t aSide = 1;
    bool aWithOdo = false;
    bool aEpiklOdo = true;
    double aEpiklNum = -7;

    QComboBox* cbWork = nullptr;
    QLineEdit* edPaxos = nullptr;
    QCheckBox* cbWithOdo = nullptr;
    QPushButton* btnPoint = nullptr;
    QLabel* lbPoint = nullptr;
    QRadioButton *rbLeft = nullptr, *rbRight = nullptr;
    QRadioButton *rbEpiklOdo = nullptr, *rbEpiklNum = nullptr;
    QLineEdit* edEpikl = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

private:
    void UpdateEnabled();
};

}  // namespace vialtro

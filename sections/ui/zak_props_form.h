#pragma once
// TD_ZakPropsForm ("ΖΑΚ Αριστερά" / "ΖΑΚ Δεξιά"): the point through which a
// carriageway's slope must pass, and whether the slope keeps a constant
// distance from it. Opened from the typical-section panel; while it is open
// the section window waits for a pick in the view and its typical tool bars
// are frozen. The carriageway and the point are held by their ids and
// resolved again on "Εντάξει", so an undo meanwhile can never leave the
// dialog writing into a carriageway that is gone.
#include "sections/sec_point.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vialtro {

class ITypicalPanelLink;
class TDiaForm;
class TGrxDia;
class TTypOdostrosia;
class TTypikh;
class TSecProjectModel;

class TD_ZakPropsForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_ZakPropsForm(QWidget* Parent = nullptr);
    ~TD_ZakPropsForm() override;

    QLabel* lbPoint = nullptr;
    QPushButton* btnPickPoint = nullptr;
    QCheckBox* chkAuto = nullptr;
    QLineEdit* lbeDx = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;

    TTypPointRec Pnt;
    TSecProjectModel* Sec = nullptr;
    TDiaForm* DForm = nullptr;
    TGrxDia* Grx = nullptr;
    ITypicalPanelLink* TForm = nullptr;
    // The carriageway by its id in the typical section being edited.
    int32_t OdoId = -1;

    void FormInit(TSecProjectModel* ASec, TDiaForm* ADForm, TGrxDia* AGrx, const TTypOdostrosia& Odo,
                  ITypicalPanelLink* Panel);
    // The typical section edited and the carriageway, looked up now.
    TTypikh* Typikh() const;
    TTypOdostrosia* Odo() const;
    void chkAutoClick();
    // The view's selected point becomes the dialog's point (refused with a
    // message when it lies on the other side).
    void PickPoint();
    void BtnOKClick();

protected:
    void closeEvent(QCloseEvent* E) override;
    void done(int Result) override;

private:
    void ShowPoint();
    void Freeze(bool On);
    bool FFrozen = false;
};

}  // namespace vialtro

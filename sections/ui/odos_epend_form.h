#pragma once
// TD_OdosEpendForm ("Επένδυση Πρανών"): the slope lining of one carriageway
// of the typical section being edited, on a working copy: automatic or not,
// where it starts, its work, and either a layer parallel to the slope or
// steps of slope and width. "Εντάξει" writes it in one undo block of the
// typical panel, which computes the typical section again. The carriageway
// is held by its id and looked up when the lining is written.
#include "sections/sec_point.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class ITypicalPanelLink;
class TDiaForm;
class TGrxDia;
class TGrxItem;
class TStepGrid;
class TTypEpendysh;
class TTypOdostrosia;
class TSecProjectModel;

class TD_OdosEpendForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_OdosEpendForm(QWidget* Parent = nullptr);
    ~TD_OdosEpendForm() override;

    QLabel* LblTitle = nullptr;
    QCheckBox* EpendAuto = nullptr;
    QLabel *RefTitleLbl = nullptr, *RefLbl = nullptr;
    QComboBox* CurveCombo = nullptr;
    QRadioButton *TypePar = nullptr, *TypeSlope = nullptr;
    QLabel* PaxosLbl = nullptr;
    QLineEdit* EdtPaxos = nullptr;
    QCheckBox* UseOdoPranh = nullptr;
    QLabel* lbEpikl = nullptr;
    QRadioButton *rbEpiklOdo = nullptr, *rbEpiklNum = nullptr;
    QLineEdit* edEpiklNum = nullptr;
    TStepGrid* tGrid = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;

    bool epiklOK = false;
    TSecProjectModel* Sec = nullptr;
    TGrxDia* Grx = nullptr;
    TDiaForm* DForm = nullptr;
    ITypicalPanelLink* TForm = nullptr;
    std::unique_ptr<TTypEpendysh> tEpend;
    int32_t OdoId = -1;
    TTypPointRec Pnt;
    bool PendingPnt = false;

    // The lining of the carriageway; nothing without a section set.
    void EpendyshToForm(TSecProjectModel* ASec, TGrxDia* AGrx, TDiaForm* ADForm, ITypicalPanelLink* Panel,
                        const TTypOdostrosia& Odo);
    TTypOdostrosia* Odo() const;
    void EpendAutoClick();
    void TypeClick();
    void rbEpiklClick();
    // The reference pick: the first click starts it, the second takes the
    // view's selected point.
    void RefLblClick();
    void CancelPick();
    void BtnOKClick();
    void FormToEpendysh(TTypEpendysh& Out);
    std::string RefPointText() const;

protected:
    bool eventFilter(QObject* Object, QEvent* E) override;
    void done(int Result) override;

private:
    void FillSlopeGrid();
    TGrxItem* FCurItem = nullptr;
    int FCurDataItem = -1, FCurDataCount = 0;
};

}  // namespace vialtro

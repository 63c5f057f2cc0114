#pragma once
// TD_SththaioForm ("Στηθαίο"): one side's barrier definition (its work and
// whether its outline is the standard one) and, when it is opened from the
// typical-section panel for a carriageway, the widening of the carriageway
// that the barrier causes (the point it applies to and its width). The
// dialog edits a copy; "Εντάξει" checks first and then writes. The
// carriageway and the point are held by ids and resolved on "Εντάξει".
#include "sections/libraries/mso.h"
#include "sections/sec_point.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class ITypicalPanelLink;
class TDiaForm;
class TErgasies;
class TGrxDia;
class TTypOdostrosia;
class TSecProjectModel;

class TD_SththaioForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_SththaioForm(QWidget* Parent = nullptr);
    ~TD_SththaioForm() override;

    QGroupBox* gbDiaplat = nullptr;
    QLabel* lbPoint = nullptr;
    QPushButton* btnPickPoint = nullptr;
    QLineEdit* lbeDx = nullptr;
    QComboBox* CurveCombo = nullptr;
    QLabel* lbMsoName = nullptr;
    QRadioButton *rbIsDef = nullptr, *rbIsLib = nullptr;
    QPushButton* btnSelectLine = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;

    TTypPointRec Pnt;
    // The working copy of the definition; the set's own is written on OK.
    TMso Mso;
    TSecProjectModel* Sec = nullptr;
    TGrxDia* Grx = nullptr;
    TDiaForm* DForm = nullptr;
    ITypicalPanelLink* TForm = nullptr;
    // The carriageway of the widening by id; -1 without one (the dialog
    // opened from the section window).
    int32_t OdoId = -1;

    // From the typical panel: the definition and the widening of the
    // carriageway; the window pending, its typical tool bars frozen.
    void FormInit(int Left, int Top, TSecProjectModel* ASec, TGrxDia* AGrx, TDiaForm* ADForm,
                  ITypicalPanelLink* Panel, const TTypOdostrosia& Odo, int32_t MsoSide);
    // The barrier group for the set's definition of side MsoSide (1, 2).
    void MsoToForm(TSecProjectModel* ASec, TGrxDia* AGrx, TDiaForm* ADForm, int32_t MsoSide);
    TTypOdostrosia* Odo() const;
    void CurveComboChange();
    void rbIsDefClick();
    void PickPoint();
    void BtnOKClick();

protected:
    void done(int Result) override;

private:
    void ShowMsoName();
    void Freeze(bool On);
    bool FFrozen = false;
};

// The section window's barrier command of a side, shown modally (through
// Exec when given); true when the definition was written.
bool EditSectionBarrier(TSecProjectModel& Sec, TDiaForm* DForm, int32_t MsoSide, QWidget* Parent,
                        const std::function<int(QDialog&)>& Exec = {});

}  // namespace vialtro

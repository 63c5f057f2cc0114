#pragma once
// TSectionControlForm: the docked panel "Στοιχεία Διατομής" of the
// cross-section window. It shows the data of the current section that its
// computation uses (the way of computation, the typical section, one or
// two branches with deck heights and axis offsets, the carriageways, the
// side slopes, the topsoil strip, the percentages of the excavation
// products), its computed quantities and general values, and the list of
// the set's sections to jump to; it starts the computation and offers the
// undo bracket the section's editors use around their changes.
//
// Most fields reach the section only when the computation starts; the
// percentages and the drawing-selection switch are written at once.
// Showing a section never changes it.
#include "ui/docking/dockable_form_base.h"

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace vialtro {

class TDiatomh;
class TGrxDia;
class TSecProjectModel;
class TTypikh;
class TUndo;

class TSectionControlForm : public TDockableForm {
public:
    explicit TSectionControlForm(QWidget* Parent = nullptr);
    ~TSectionControlForm() override;

    // ---- what the work window gives ----
    TGrxDia* Grx = nullptr;
    TSecProjectModel* Sec = nullptr;
    // The window's undo history (the section's own when not given).
    std::function<TUndo*()> GetUndo;
    // The window's pending action ended, its controls refreshed, its
    // inspector refilled; each optional.
    std::function<void()> MyClearActions, UpdateControls, RefillInspector;
    // Computes the current section as "Υπολογισμός" asks (not in batch,
    // not as it is, with its items); true on success. Without it the
    // button only writes the form into the section.
    std::function<bool(TDiatomh&)> ComputeSection;
    // Told the current section's position whenever the section list is
    // filled again (the window's chainage track bar follows it).
    std::function<void(int32_t)> SectionListChanged;
    // Shows the section the list made current as the window shows any
    // section it moves to (without it the form only fits its view).
    std::function<void()> SectionShown;

    void InitializeForm();
    // ---- the section and the form ----
    TDiatomh* CurDia() const;
    void DiatomhToForm();
    void UpdateMyControls();
    // False, with the message shown and the section unchanged, when a
    // required choice is missing.
    bool FormToDiatomh();
    void Refresh_Controls();
    void RefreshSomeControls();
    void AfterLoadingNewDiatomh();
    void UpdateDiatList();
    void UpdateSecInfo();
    void UpdateSgPosothtes();
    void UpdateCalcOK();
    void DTypHasChanged();
    // ---- the undo bracket ----
    // A step of the section's history; a step that only computes the
    // section (ByHand false) leaves its record of edits by hand as it was,
    // and stays only when it changed what Save writes.
    void StartDiaUndo(const std::string& mes, bool ByHand = true);
    void StopUndo();
    // ---- handlers ----
    void D_DiatListChange();
    void DTypListChange();
    void D_CalcDiatomhClick();
    void DCalcWayComboChange();
    void DKladTypManClick();
    void DKladoi12Click();
    void DOdoTypManClick();
    void chDDiaApplyEpilSxediaClick();
    void DPranTypManClick();
    void DPranKindChange(int32_t Side);
    void DFytTypManClick();
    void DFytVathosChange();
    void DFytRadioClick();
    void chk_DFytFreeClick();
    void D_ePosChange(int32_t Tag);

    // The list line of a section: two blanks, the name in 10 characters
    // (a longer one cut to its first 5), two blanks, the chainage.
    static std::string DiatListLine(const std::string& Name, double KmAA, double KmPos);

    bool WithUndo = false, UndoInProgress = false;
    bool DKladManOk = false, DFytManOk = false, DFytOk = false, DDiaTabsEnabled = true;
    TTypikh* DTyp = nullptr;

    QListWidget* D_DiatList;
    QLabel* DCalcOkImage;
    QComboBox* DTypList;
    QComboBox* DCalcWayCombo;
    QPushButton* D_CalcDiatomh;
    QTabWidget* DDiaTabs;
    QRadioButton *DKladTyp, *DKladMan, *DKladoi1, *DKladoi2;
    QGroupBox *GroupKlados1, *GroupKlados2;
    QLineEdit *DK1_HKatastromatos, *DK2_HLKatastromatos, *DK2_DxL, *DK2_HRKatastromatos, *DK2_DxR;
    QCheckBox *DK1_HApoMhkotomh, *DK2_HLApoMhkotomh, *DK2_DxLApoDiag, *DK2_HRApoMhkotomh, *DK2_DxRApoDiag;
    QRadioButton *DOdoTyp, *DOdoMan;
    QComboBox *DOdoLCmb, *DOdoRCmb, *DOdoLesCmb, *DOdoResCmb;
    QCheckBox* chDDiaApplyEpilSxedia;
    QRadioButton *DPranTyp, *DPranMan;
    QComboBox *DPranKindL, *DPranKindR, *DPranL, *DPranR;
    QRadioButton *DFytTyp, *DFytMan, *DFytTmhmata, *DFytAxis, *DFytPranh;
    QLineEdit* DFytVathos;
    QCheckBox* chk_DFytFree;
    QLineEdit *DFytWidthEL, *DFytWidthER, *DFytWidthOL, *DFytWidthOR;
    QCheckBox *DOdoYfistamenosDel, *DFytYfistamenosDel;
    QLabel* D_K[5];
    QLineEdit* D_ePos[5];
    QTableWidget* sgPos;
    QTableWidget* veSecInfo;

private:
    // The required choices present (else the message shown); the form
    // written into the section.
    bool CheckForm();
    void WriteForm();
    void BranchRule();
    void WayRule();
    void CarriagewayRule();
    void SlopeRule();
    void DepthRule();
    void ZoneRule();
    void FillCarriageways(const TTypikh* typ, int32_t l, int32_t r, int32_t les, int32_t res);
    void FillSlopes(QComboBox* list, const TTypikh* typ, int32_t kind, int32_t selectId, bool natural);
    TTypikh* ChosenTyp() const;
    bool FFilling = false;
};

}  // namespace vialtro

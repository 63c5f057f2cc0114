#pragma once
// "Μαζικός Υπολογισμός Διατομών": the chosen sections of a set computed
// again in one pass, with a typical section, from their own points or as
// they stand, and with branch, carriageway, slope, oblique-size and topsoil
// settings imposed on every one of them on the way.
#include "sections/batch/dia_select_form.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace vialtro {

class TTypikh;

// The twelve default carriageway and slope ids of a typical section, kept
// when made and put back when it goes, however the scope is left.
class TTypDefaultIdsKeeper {
public:
    explicit TTypDefaultIdsKeeper(TTypikh* Typ);
    ~TTypDefaultIdsKeeper();
    TTypDefaultIdsKeeper(const TTypDefaultIdsKeeper&) = delete;
    TTypDefaultIdsKeeper& operator=(const TTypDefaultIdsKeeper&) = delete;

private:
    TTypikh* FTyp;
    std::array<int32_t, 12> FIds{};
};

class TD_MazCalcForm : public TD_DiaSelectForm {
public:
    TD_MazCalcForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    void CalcBtnClick() override;

    // The three ways; each returns whether the section computed.
    bool ComputeByTypikh(TDiatomh*& aDia, int32_t row);
    bool ComputeByPoints(TDiatomh*& aDia, int32_t row);
    bool ComputeAsIs(TDiatomh*& aDia, int32_t row);

    // Selecting in the typical list (nothing when the same one again).
    void SelectTypikh(int Index);
    // The way chosen: 0 typical, 1 points, 2 as is.
    int Way() const;
    void SetWay(int Way);
    void UpdateEnabled();

    TTypikh* DTyp = nullptr;
    bool DTypHas2Kladoys = false;
    bool DFytOk = false;
    bool DFytManOk = false;
    bool DKladManOk = false;
    int32_t aKlados = 3;
    std::array<int32_t, 4> aOdoLidx{}, aOdoRidx{};
    int32_t errcount = 0;

    // ---- controls ----
    QRadioButton* rbTypikh = nullptr;
    QRadioButton* rbPoints = nullptr;
    QRadioButton* rbAsIs = nullptr;
    QComboBox* cbTypikh = nullptr;
    QTabWidget* Pages = nullptr;
    QWidget* tsKladoi = nullptr;
    QWidget* tsOdoPranh = nullptr;
    QWidget* tsFytika = nullptr;
    // Branches.
    QRadioButton* rbKlDef = nullptr;
    QRadioButton* rbKlAsIs = nullptr;
    QRadioButton* rbKlMan = nullptr;
    QRadioButton* rbKl1 = nullptr;
    QRadioButton* rbKl2 = nullptr;
    QLineEdit* edDy = nullptr;
    QCheckBox* cbYApo = nullptr;
    std::array<QLineEdit*, 2> edBrDy{}, edBrDx{};
    std::array<QCheckBox*, 2> cbBrYApo{}, cbBrXApo{};
    // Carriageways and slopes.
    QRadioButton* rbOdoDef = nullptr;
    QRadioButton* rbOdoMan = nullptr;
    QComboBox* cbOdoL = nullptr;
    QComboBox* cbOdoR = nullptr;
    QComboBox* cbOdoLes = nullptr;
    QComboBox* cbOdoRes = nullptr;
    QRadioButton* rbPrDef = nullptr;
    QRadioButton* rbPrMan = nullptr;
    // Per side (0 left, 1 right): the kind, the fill and the cut slope set.
    std::array<QComboBox*, 2> cbPrKind{}, cbPrEpix{}, cbPrOryg{};
    QComboBox* cbOblique = nullptr;
    // Topsoil.
    QRadioButton* rbFyDef = nullptr;
    QRadioButton* rbFyAsIs = nullptr;
    QRadioButton* rbFyMan = nullptr;
    QLineEdit* edFytDepth = nullptr;
    std::array<QRadioButton*, 3> rbFytMode{};
    QCheckBox* cbFytFree = nullptr;
    QLineEdit* edEpixL = nullptr;
    QLineEdit* edEpixR = nullptr;
    QLineEdit* edOrygL = nullptr;
    QLineEdit* edOrygR = nullptr;
    QCheckBox* cbOdoYfDel = nullptr;
    QCheckBox* cbFytYfDel = nullptr;

private:
    void FillOdoPranhLists();
    void KladosChosen();
    void ImposeKladoi(TDiatomh& d) const;
    void ImposeFytika(TDiatomh& d) const;
    bool Compute(TDiatomh& d, bool asIs);
    double Num(QLineEdit* Edit) const;

    // The ids behind the lists' entries ("Ως έχει" first, -1).
    std::vector<int32_t> OdoLIds, OdoRIds, EpixIds, OrygIds;
    int FTypIndex = -1;
};

}  // namespace vialtro

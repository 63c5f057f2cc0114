#pragma once
// "Μαζικός Υπολογισμός Διατομών": the chosen sections of a set computed
// again in one pass, with a typical section, from their own points or as
// they stand, and with branch, carriageway, slope, oblique-size and topsoil
// settings imposed on every one of them on the way.
#include "sections/batch/dia_select_form.h"

#include <array>
#include <functional>
#include <string>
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
    // Imposes the run's settings on the section by the chosen way; the
    // sections so prepared are computed together by DoCalcPrepared, on
    // every core (Workers; 0, the default, one per core).
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool ComputesPrepared() const override { return true; }
    void DoCalcPrepared(const std::function<void(int32_t)>& Progress) override;
    // Computes the chosen sections and tells the user how many, and names
    // each that failed with the reasons its computation gave.
    void CalcBtnClick() override;
    int32_t Workers = 0;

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
    // The three ways, each imposing its settings on the section.
    void PrepareByTypikh(TDiatomh& d);
    void PrepareByPoints(TDiatomh& d);
    void PrepareAsIs(TDiatomh& d);
    // The typical section the section is computed from, nullptr for none.
    TTypikh* TypikhOf(const TDiatomh& d) const;
    double Num(QLineEdit* Edit) const;

    // A prepared section and, in the typical way, the slope defaults of
    // the typical section for it.
    struct TPrepared {
        TDiatomh* Section = nullptr;
        bool WithDefaults = false;
        std::array<int32_t, 4> Defaults{};
    };
    std::vector<TPrepared> FPrepared;

    // The ids behind the lists' entries ("Ως έχει" first, -1).
    std::vector<int32_t> OdoLIds, OdoRIds, EpixIds, OrygIds;
    int FTypIndex = -1;
};

}  // namespace vialtro

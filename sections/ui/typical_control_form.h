#pragma once
// TTypicalControlForm ("Στοιχεία Τυπικής"): the panel of the section window
// in its typical-section mode. It edits the typical section of the set's
// typical-editing section (TSec.TypDiatomh): which typical section is
// edited, its carriageway pairs and the default carriageways of cut and
// fill, its levels, its slope sets and the default slope sets, one or two
// branches with their axis definitions, the topsoil strip and the selected
// drawings; from it the lining, barrier and Z.A.K. dialogs of a carriageway
// open.
//
// Every edit opens the panel's undo bracket (StartTypUndo .. StopUndo;
// brackets nest, the block ending with the outermost, so an edit and the
// steps it sets off make one block), writes the typical section, clears the
// view's selection and recomputes the typical-editing section
// (UpdateTypikh), which refreshes the window.
#include "geometry/section_constants.h"
#include "sections/ui/typical_panel_dialogs.h"
#include "ui/docking/dockable_form_base.h"

#include <cstdint>
#include <functional>
#include <string>

class QDialog;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace vialtro {

class TDiaForm;
class TDiagramma;
class TDiagrammata;
class TDiatomh;
class TGrxDia;
class TPropertyGrid;
class TSecProjectModel;
class TTypModule;
class TTypPranes;
class TTypikh;
class TTypOdostrosia;

// A remembered selection of the view: the line's four references and the
// index of its selected point. Empty when every id is -1 and Item is -1.
struct CurTypSelectionRecord {
    TCurveRefRec Ref{{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    int32_t Item = -1;
    bool Empty() const { return CurveRefIsEmpty(Ref) && Item == -1; }
};

// An up-down control of the trial page: it steps the diagram whose code is
// its Tag.
class TTrialStepper : public QWidget {
public:
    TTrialStepper(QWidget* Parent, const char* Name, int32_t aTag);
    int32_t Tag;
    QToolButton* Up;
    QToolButton* Down;
};

class TTypicalControlForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TTypicalControlForm(QWidget* Parent = nullptr);

    // Set by the window before InitializeForm.
    TDiaForm* DForm = nullptr;
    TGrxDia* Grx = nullptr;
    TSecProjectModel* Sec = nullptr;

    bool UndoInProgress = false;
    bool TypNeedsUpdate = true;
    bool WithUndo = true;
    CurTypSelectionRecord CurTypSelection;
    int32_t TCurOdoRow = 1;
    int32_t TOdoCountL = 0;
    // 0 list order, 1 natural name order.
    int32_t OdoSortType = 0;
    int32_t PranSortType = 0;
    int32_t TPranCount = 0;
    int32_t TCurPranRow = 1;
    // The typical section's topsoil depth is above 0.
    bool TFytOk = false;
    // The typical-editing section, taken at every full refresh.
    TDiatomh* tDia = nullptr;

    void InitializeForm();
    // The typical section being edited; nullptr when none.
    TTypikh* Typikh() const;

    // ---- the undo bracket and the recomputation ----
    void StartTypUndo(const std::string& mes);
    void StopUndo();
    void UpdateTypikh(bool withPushPop);
    void PushTypSelected();
    void PopTypSelected();

    // ---- refreshes ----
    void UpdateMyControls();
    void TUpdateTypPropsForm();
    void TUpdateUsedBy();
    void TUpdateAllButTree();
    void FillTypCombo();
    void TUpdateOdoGrid();
    void TUpdateOdoCombos();
    void TUpdateInnerOdoControls();
    void TUpdatePranGrid();
    void TUpdatePranCombos();
    void TUpdateLevelGrid();
    void TUpdateKladoiControls();
    void TEnableKladoiGroups();
    void TUpdateFytControls();
    void TEnableFytWidths();
    // The topsoil controls enabled by the depth.
    void FytDepthRule();
    void TUpdateSxedGrid();
    // The number of sections of the set computed from the typical section.
    int32_t UsedBy(const TTypikh& Typ) const;

    // ---- handlers ----
    void TypComboBoxChange();
    // Another typical section in the preview, the panel refreshed for it and
    // the preview's history started again; nothing for the one shown.
    void ShowTypikh(TTypikh* Typ);
    void T_TypCalculateClick();
    void T_TypikhTabsChange();
    void T_OdoGridFixedCellClick(int32_t Col);
    void T_OdoGridSetEditText(int32_t Row, const std::string& Text);
    void BtnNewOdosClick();
    void BtnDelOdosClick();
    void btnMakeEsoterikiClick();
    // 0 fill left, 1 fill right, 2 cut left, 3 cut right.
    void DefOdosChange(int32_t Which);

    // ---- levels ----
    void LevelGridChange();
    void BtnNewStrosiClick();
    void BtnDelStrosiClick();

    // ---- slope sets ----
    void T_PranGridFixedCellClick(int32_t Col);
    void T_PranGridSetEditText(int32_t Row, const std::string& Text);
    void BtnNewPranClick();
    void BtnDelPranClick();
    void BtnEditPranClick();
    // 0 fill left, 1 fill right, 2 cut left, 3 cut right.
    void DefPranChange(int32_t Which);
    // The slope table dialog shown modally; a test answers it.
    std::function<int(QDialog&)> ExecSlopeTable;

    // ---- branches ----
    void T_Kladoi12Click();
    // The edit or check box of an axis field changed.
    void AxisValueChange(QWidget* Control);

    // ---- topsoil ----
    void T_FytVathosChange();
    // Type 1 by segments, 2 a zone from the axis, 3 a zone from the slopes.
    void FytTypeClick(int32_t Type);
    // The edit of a zone width or an exclusion box changed.
    void FytValueChange(QWidget* Control);

    // ---- selected drawings ----
    void chkEpilSxediaApplyClick();
    void SxedNewClick();
    void SxedDelClick();
    // The module shown by a data row of the drawings grid; nullptr when none.
    TTypModule* SxedModuleOfRow(int32_t Row) const;

    // ---- the trial page "Δοκιμές" (no undo; each change recomputes) ----
    // The diagram chosen in TDiagsCombo.
    TDiagramma* TCurDiag = nullptr;
    // The set's current diagrams (the typical ones in the typical-section
    // mode); nullptr when none.
    TDiagrammata* CurDiagrammata() const;
    // The station of the typical-editing section.
    double Station() const;
    // s: +1 up, -1 down.
    void UDClick(TTrialStepper* Stepper, int32_t s);
    void TDiagsUpDownClick(int32_t s);
    void TDiagsComboChange();
    // Tag below 0 a left turn, else a right one.
    void StrofiClick(int32_t Tag);
    void EtheiaBttClick();
    void T_EditDiagBtnClick();
    void btnInitialValuesClick();
    void TFixHint(TTrialStepper* Stepper);
    void TUpdateEpiklLabels();
    // The diagram list refilled, the last chosen; the hints of the steppers.
    void TUpdateTrialPage();
    // The diagram editor shown modally; a test answers it.
    std::function<void(QDialog&)> ExecDiagramEditor;

    QWidget* T_Dok;
    TTrialStepper *Mhko, *MAxis, *LAxis, *RAxis, *LOdos, *ROdos, *LKatast, *RKatast, *LEpikl, *REpikl;
    TTrialStepper* TDiagsUpDown;
    QLabel *LKlishLbl, *RKlishLbl;
    QToolButton *LStrofi, *EtheiaBtt, *RStrofi;
    QComboBox* TDiagsCombo;
    QPushButton* T_EditDiagBtn;
    QPushButton* btnInitialValues;

    // ---- the side dialogs of the carriageways page ----
    // The undo bracket and recomputation as the panel's dialogs ask for them.
    ITypicalPanelLink& Link() { return FLink; }
    void BtnEpendysiLClick();
    void BtnEpendysiRClick();
    void BtnBarieraLClick();
    void BtnBarieraRClick();
    void BtnZakLClick();
    void BtnZakRClick();
    QPushButton *BtnEpendysiL, *BtnEpendysiR, *BtnBarieraL, *BtnBarieraR, *BtnZakL, *BtnZakR;

    // ---- controls ----
    QLabel* T_UsedByLbl;
    QComboBox* TypComboBox;
    QPushButton* T_TypCalculate;
    QTabWidget* T_TypikhTabs;
    QWidget* Tab_Odostr;
    QTableWidget* T_OdoGrid;
    QPushButton* BtnNewOdos;
    QPushButton* BtnDelOdos;
    QPushButton* btnMakeEsoteriki;
    QComboBox *T_OdoELCmb, *T_OdoERCmb, *T_OdoELesCmb, *T_OdoEResCmb;
    QComboBox *T_OdoOLCmb, *T_OdoORCmb, *T_OdoOLesCmb, *T_OdoOResCmb;
    QLabel *T_OdoELesLbl, *T_OdoEResLbl, *T_OdoOLesLbl, *T_OdoOResLbl;

    QWidget* Tab_Levels;
    QWidget* T_LevelPanel;
    // Made by InitializeForm.
    TPropertyGrid* T_LevelGrid = nullptr;
    QPushButton *BtnNewStrosi, *BtnDelStrosi;

    QWidget* Tab_Pran;
    QTableWidget* T_PranGrid;
    QPushButton *BtnNewPran, *BtnDelPran, *BtnEditPran;
    QComboBox *T_PranELCmb, *T_PranERCmb, *T_PranOLCmb, *T_PranORCmb;

    QWidget* Tab_Kladoi;
    QRadioButton *T_Kladoi1, *T_Kladoi2;
    QGroupBox *TK1_GBox, *TK2_GBox;
    QLineEdit *TK1_HKatastromatos, *TK2_HLKatastromatos, *TK2_DxL, *TK2_HRKatastromatos, *TK2_DxR;
    QCheckBox *TK1_HApoMhkotomh, *TK2_HLApoMhkotomh, *TK2_DxLApoDiag, *TK2_HRApoMhkotomh, *TK2_DxRApoDiag;

    QWidget* Tab_Gen;
    QLineEdit* T_FytVathos;
    QLabel* T_FytCalcLbl;
    QRadioButton *T_FytTmhmata, *T_FytAxis, *T_FytPranh;
    QLabel *T_FytEpixLbl, *T_FytOrygLbl, *T_FytELLbl, *T_FytERLbl, *T_FytOLLbl, *T_FytORLbl;
    QLineEdit *T_FytWidthEL, *T_FytWidthER, *T_FytWidthOL, *T_FytWidthOR;
    QLabel* T_FytYfistLbl;
    QCheckBox *T_FytYfistamenosDel, *T_OdoYfistamenosDel;

    QWidget* Tab_Sxedia;
    QTableWidget* SxedGrid;
    QPushButton* SxedNew;
    QPushButton* SxedDel;
    QCheckBox* chkEpilSxediaApply;

private:
    void BuildTrialPage();
    // The lining, barrier and Z.A.K. buttons of both sides.
    QWidget* BuildSideDialogButtons(QWidget* Page);
    TTypicalPanelLink FLink{*this};
    void BuildLevelsPage();
    void BuildPranPage();
    void BuildKladoiPage();
    void BuildFytPage();
    void BuildSxediaPage();
    // The slope set of a data row of the slope grid; nullptr when none.
    TTypPranes* PranOfRow(int32_t Row) const;
    // Steps the diagram of a code by 0.5 s; false when the set has none.
    bool Step(int32_t Code, int32_t s);
    // The carriageway of a data row of the grid; nullptr when none.
    TTypOdostrosia* OdoOfRow(int32_t Row) const;
    // The edit pattern around Write: ends the window's action, opens the
    // bracket, writes, clears the selection, recomputes, closes.
    void Edit(const std::string& Caption, const std::function<void()>& Write);
    bool FFilling = false;
    // Open brackets; the block is ended when the outermost one closes.
    int32_t FUndoDepth = 0;
    bool FOwnBlock = false;
};

}  // namespace vialtro

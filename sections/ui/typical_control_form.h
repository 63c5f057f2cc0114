#pragma once
// TTypicalControlForm ("Στοιχεία Τυπικής"): the panel of the section window
// in its typical-section mode. It edits the typical section of the set's
// typical-editing section (TSec.TypDiatomh): which typical section is
// edited, its carriageway pairs and the default carriageways of cut and
// fill.
//
// Every edit opens the panel's undo bracket (StartTypUndo .. StopUndo;
// brackets nest, the block ending with the outermost, so an edit and the
// steps it sets off make one block), writes the typical section, clears the
// view's selection and recomputes the typical-editing section
// (UpdateTypikh), which refreshes the window.
#include "geometry/section_constants.h"
#include "ui/docking/dockable_form_base.h"

#include <cstdint>
#include <functional>
#include <string>

class QDialog;

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace vialtro {

class TDiaForm;
class TDiagramma;
class TDiagrammata;
class TDiatomh;
class TGrxDia;
class TSecProjectModel;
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

private:
    void BuildTrialPage();
    // Steps the diagram of a code by 0.5 s; false when the set has none.
    bool Step(int32_t Code, int32_t s);
    // The carriageway of a data row of the grid; nullptr when none.
    TTypOdostrosia* OdoOfRow(int32_t Row) const;
    // The edit pattern around Write: ends the window's action, opens the
    // bracket, writes, clears the selection, recomputes, closes.
    template <class F> void Edit(const std::string& Caption, F&& Write);
    bool FFilling = false;
    // Open brackets; the block is ended when the outermost one closes.
    int32_t FUndoDepth = 0;
    bool FOwnBlock = false;
};

}  // namespace vialtro

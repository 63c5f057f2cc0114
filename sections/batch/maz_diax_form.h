#pragma once
// "Μαζική Διαχείριση Γραμμών": the lines of every chosen section copied,
// cut and pasted, joined, altered or deleted, chosen by their work (one
// line by its ordinal, every line of the work, or of its family), with one
// of sixteen alterations applied to altered and pasted lines.
#include "geometry/section_constants.h"
#include "sections/batch/dia_select_form.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vialtro {

class TCurve;
class TD_MazSxediaPropsDlg;
class TDiagramma;
class TErgasiaItem;

class TD_MazDiaxForm : public TD_DiaSelectForm {
public:
    TD_MazDiaxForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }
    // The confirmation, the properties of a new line, the run and its
    // report.
    void CalcBtnClick() override;

    // The warning lines of the confirmation, each " - " and a text; empty
    // when nothing is lost.
    std::string ConfirmText() const;

    void Do_CopyPaste(TDiatomh& d);
    void Do_CutPaste(TDiatomh& d);
    void Do_Join(TDiatomh& d);
    void Do_Alter(TDiatomh& d);
    void Do_Del(TDiatomh& d);
    void AlterCurve(TCurve& c, TDiatomh& d);
    void FixExtraParams(TDiatomh& d, TCurve& src, TCurve& tgt, bool WithOrder);
    void ExtendToTomh(double dist, bool fromStart, TCurve& c, TDiatomh& d);

    // The line of work w with that ordinal (1 the first in creation order,
    // -1 the last); the ground, design and topsoil lines whatever the
    // ordinal; nullptr when there is none.
    static TCurve* AddressedLine(TDiatomh& d, const TErgasiaItem* w, int32_t no);

    // ---- state ----
    int32_t aMode = 0;
    int32_t AllFrom = 0;
    const TErgasiaItem* FromLine = nullptr;
    int32_t FromLineNo = 1;
    const TErgasiaItem* ToLine = nullptr;
    int32_t ToLineNo = 0;
    bool AlterOK = true;
    int32_t AlterMode = 0;
    int32_t RefPointNo = 1;
    double X = 0, Y = 0;
    const TDiagramma* XDiag = nullptr;
    const TDiagramma* YDiag = nullptr;
    int32_t XDiagSign = 1, YDiagSign = 1;
    bool ToLineWithTex = true;
    TDCurveParams sPars{};
    bool testing = false;
    // Runs the line placement dialog; true on OK. The dialog's exec by
    // default; tests answer it.
    std::function<bool(TD_MazSxediaPropsDlg&)> RunPropsDialog;

    // ---- controls ----
    std::vector<QRadioButton*> rbMode;
    QComboBox* cbFrom = nullptr;
    QSpinBox* seFromNo = nullptr;
    QRadioButton *rbByWork = nullptr, *rbByFamily = nullptr;
    QCheckBox* cbShowOutlines = nullptr;
    QComboBox* cbTo = nullptr;
    QLabel* lbTo = nullptr;
    QSpinBox* seToNo = nullptr;
    QLabel* lbAlter = nullptr;
    QComboBox* cbAlter = nullptr;
    QLabel* lbRef = nullptr;
    QSpinBox* seRef = nullptr;
    QLabel *lbX = nullptr, *lbXEdit = nullptr, *lbY = nullptr, *lbYEdit = nullptr;
    QLineEdit *edX = nullptr, *edY = nullptr;
    QComboBox *cbXDiag = nullptr, *cbYDiag = nullptr;
    QCheckBox *cbXSign = nullptr, *cbYSign = nullptr;

    void ModeChanged(int32_t mode);
    void FromChanged();
    void FromNoChanged(int value);
    void FillFromCombo();
    void FillToCombo();
    void AlterChanged(int32_t kind);
    void UpdateAlterControls();

private:
    std::vector<TCurve*> SourceLines(TDiatomh& d) const;
    // The target addressed for a paste (0 creates it); nullptr when none.
    TCurve* PasteTarget(TDiatomh& d, bool create) const;
    void Fill(TDiatomh& d, TCurve& src, TCurve& tgt, bool WithOrder);
    int FRefPrevious = 1;
};

}  // namespace vialtro

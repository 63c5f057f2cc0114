#pragma once
// TD_EditTypicalPointForm ("Διόρθωση σημείου"): a tool window that edits the
// recipe of one typical point, the one the section point selected in the
// typical-section view was made from. The editor works on a copy of the
// point and writes it back only on "Αποθήκευση" (no recomputation) or
// "Υπολογισμός" (recomputed), each one undo block of the typical-editing
// section.
//
// The point edited is kept by its reference record, not by its address:
// undo and the recomputation may replace the typical section's parts by
// copies, and the record is resolved again whenever the point is needed.
// When it no longer resolves, the editor is emptied.
//
// A reference point (of the offset, height, slope, length, segment or
// second slope) is picked by clicking its label, selecting a point in the
// view and clicking the label again.
#include "graphics/grx.h"
#include "sections/sec_point.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vialtro {

class TDiaForm;
class TGrxDia;
class TSecProjectModel;
class TTypicalControlForm;
class TTypikh;
class TTypPoint;

class TD_EditTypicalPointForm : public QWidget {
    Q_OBJECT
public:
    explicit TD_EditTypicalPointForm(QWidget* Parent = nullptr);
    ~TD_EditTypicalPointForm() override;

    TSecProjectModel* Sec = nullptr;
    TGrxDia* Grx = nullptr;
    TDiaForm* DiaForm = nullptr;
    TTypicalControlForm* TypForm = nullptr;
    // Decimals of the numbers shown and of the comparison of recipes.
    int32_t acc = 3;
    int32_t CurRefType = 0;

    void InitializeForm();
    void FormActivate();
    // The typical point of the view's selected section point; nullptr.
    TTypPoint* GetSelectedPoint();
    void PointToForm(TTypPoint* aPnt);
    // Before the selection moves to another point: an unsaved change is
    // applied or dropped as the user answers.
    void CheckForChanges();
    void StopPointChange();
    bool InPendingState() const { return FPending; }
    void SetInPendingState(bool v);

    // The working copy; nullptr when none.
    TTypPoint* EditPnt() const { return FEditPnt.get(); }
    // The point edited, resolved in the typical section now; nullptr.
    TTypPoint* OriginalPnt() const;
    // The copy is of the point edited and its recipe differs.
    bool ChangePending() const;

    void CalcWayChange();
    void btn_SaveClick();
    void btn_CalcClick();
    void btn_cancelClick();
    void btn_syzygesClick();
    // 1 offset, 2 height, 3 slope, 4 length, 5 segment, 6 second slope.
    void PickFromPoint(int32_t Type);

    // ---- controls ----
    QLabel *Label1, *TitleLbl1, *Lb_Odo, *Lb_Level, *CalcWayLbl;
    QToolButton* btn_syzyges;
    QComboBox* CalcWay;
    QLineEdit *Dx, *Dy, *Klish, *Mhkos, *SegDx, *Klish2;
    QLabel *DxLbl, *DyLbl, *KlishLbl, *MhkosLbl, *SegDxLbl, *Klish2Lbl;
    QComboBox *DxFrom, *DyFrom, *KlishFrom, *MhkosFrom;
    QLabel *SegDxFromLabel, *Klish2FromLabel;
    QComboBox *DxFromDiag, *DyFromDiag, *KlishFromDiag, *MhkosFromDiag;
    QComboBox *DyFromFunc, *KlishFromFunction;
    QLabel *DxFromPoint, *DyFromPoint, *KlishFromPoint, *MhkosFromPoint, *SegFromPoint, *Klish2FromPoint;
    QPushButton *btn_Save, *btn_Calc, *btn_cancel;

protected:
    void closeEvent(QCloseEvent* E) override;
    void hideEvent(QHideEvent* E) override;
    bool eventFilter(QObject* O, QEvent* E) override;

private:
    TTypikh* Typikh() const;
    void ApplyEditedPoint();
    void ToForm();
    // Shows the rows of the definition kind.
    void PlaceRows();
    void ShowFromPointCaption(QLabel* L, const TTypPoint* P);
    QLabel* RefLabel(int32_t Type) const;
    TTypPointRec* RefRec(int32_t Type) const;
    // The two axis points of the pair of references of the line of CurvePnt.
    bool AxisPair(bool SK, TTypPoint*& A, TTypPoint*& B) const;
    void FillDiagLists();

    std::unique_ptr<TTypPoint> FEditPnt;
    TTypPointRec FOriginal;
    bool FPending = false;
    bool FLoading = false;
    // The view's current item and data when a pick began.
    TGrxItem* CurItem = nullptr;
    TCurrentData CurData{};
    // The line and the index of the section point last looked up.
    TCurveRefRec FCurveRef{};
    int32_t FCurveSide = 0;
    int32_t FCurveIsWhat = -1, FCurveIsWhatSide = -1;
};

}  // namespace vialtro

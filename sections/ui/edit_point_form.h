#pragma once
// TD_EditPointForm ("Διόρθωση Σημείου"): edits one point of a line of the
// current cross section relative to a reference point, the point selected
// in the section view. The point edited is the one before it, the reference
// point itself or the one after it; it is typed by its X and H or by two
// values relative to the reference point. A previous or next point that does
// not exist is created at that end of the line by the values typed, and the
// points beyond a moved one may follow it. One shared instance serves the
// program.
#include "sections/ui/section_edit_host.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vialtro {

class TCurve;
class TDiaForm;
class TGrxDia;
class TSecPoint;
class TSecProjectModel;

class TD_EditPointForm : public QWidget {
    Q_OBJECT
public:
    explicit TD_EditPointForm(QWidget* Parent = nullptr);
    ~TD_EditPointForm() override;

    QLabel* lbCurve = nullptr;
    QComboBox* cbisPrev = nullptr;
    QGroupBox* gbBasePnt = nullptr;
    QLineEdit *edBaseX = nullptr, *edBaseY = nullptr;
    QToolButton *btn_first = nullptr, *btn_prev = nullptr, *btn_next = nullptr, *btn_last = nullptr;
    QGroupBox* gbCurPnt = nullptr;
    QLineEdit *edCurX = nullptr, *edCurY = nullptr, *edDx = nullptr, *edDy = nullptr, *edKlish = nullptr,
              *edMhkos = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbKind = nullptr;
    QCheckBox* chbMoveRest = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    TSecProjectModel* aSec = nullptr;
    TGrxDia* aGrx = nullptr;
    int32_t Decimals = 3;
    TCurve* aCurve = nullptr;
    int32_t index = -1;
    TSecPoint* Cur = nullptr;
    TSecPoint* Base = nullptr;
    double CurX = 0, CurY = 0;
    int32_t isPrev = 1;
    int32_t Kind = 0;
    double aDx = 0, aDy = 0, aKlish = 0, aMhkos = 0;
    std::array<std::string, 7> OrgStr;  // by tag 1..6
    std::array<bool, 7> Altered{};
    int32_t Side = 1;
    bool HasChanged = false;
    TSectionEditHost CForm;

    void Initialize(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm, TCurve* Curve, int32_t Index);
    // The section window goes: the editor forgets its section, view and
    // line (what it held unconfirmed is dropped) and hides.
    void LetGo();
    void PointToForm();
    void cbisPrevChange();
    void cbKindChange();
    void ArrangeEdits();
    void RecalcPoint(bool FromXY);
    // The exit of a number field: an altered text is applied.
    void FieldExit(QLineEdit* Edit);
    void ApplyPoint();
    void SelectInView();
    void btn_firstClick() { MoveTo(0); }
    void btn_prevClick() { MoveTo(index - 1); }
    void btn_nextClick() { MoveTo(index + 1); }
    void btn_lastClick();
    // "Εφαρμογή": the focused field's exit.
    void Button2Click();

    // The tag of a number field (1 X, 2 H, 3 Δx, 4 Δh, 5 length, 6 slope).
    int32_t Tag(const QLineEdit* Edit) const;
    QLineEdit* EditOfTag(int32_t Tag) const;

private:
    void MoveTo(int32_t NewIndex);
    void ReadField(QLineEdit* Edit);
    void Show(QLineEdit* Edit, double Value);
    void Relative(double X, double H, double& Dx, double& Dy, double& Klish, double& Mhkos) const;
    void SetButtons();
    void StoreOrg();
    bool LineAlive() const;
    QGridLayout* FRelLayout = nullptr;
    std::array<QLabel*, 7> FLabels{};
    QLineEdit* FFocused = nullptr;
};

TD_EditPointForm& EditPointForm();
// Shows the editor for the point of the line (re-initialised only when it is
// visible); placed at Left - 20, Top when both are 0 or more.
void ShowEditPointForm(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm, TCurve* Curve, int32_t Index, int Left,
                       int Top);
void FreeEditPointForm();
// Whether the program's point editor exists and is shown.
bool SharedPointFormVisible();

}  // namespace vialtro

#pragma once
// TD_EditSxediaLineForm ("Διόρθωση Σημείων"): the points of one drawing of
// the section drawings library typed in the line grid. The drawing becomes
// a working section line for the grid; every committed change is handed to
// the library window at once, "Εντάξει" keeps the result and "Άκυρο" puts
// the drawing back as it was. Used modally by the library window.
#include "sections/ui/dia_grid.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QPushButton;

namespace vialtro {

class TCurve;
class TDiaForm;
class TGrxDia;
class TLibCurve;
class TSecProjectModel;

class TD_EditSxediaLineForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_EditSxediaLineForm(QWidget* Parent = nullptr);
    ~TD_EditSxediaLineForm() override;

    QComboBox* cbKind = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    TSecProjectModel* aSec = nullptr;
    TGrxDia* aGrx = nullptr;
    TDiaForm* aDForm = nullptr;
    TDiaGrid* dg = nullptr;
    std::string TempName;
    std::unique_ptr<TCurve> BackupLine;
    // The library window's taking over of the edited line (its
    // UpdateByCurve); called after every committed change and on cancel.
    std::function<void(TD_EditSxediaLineForm&)> UpdateByCurve;

    void Initialize(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm);
    void EditLine(const TLibCurve& Curve);
    // A new drawing of the grid's line, named as the one edited.
    std::unique_ptr<TLibCurve> CommitLine() const;
    // The drawing's points as plain points of Line (made, owned by the
    // current section but not in its lines, when none is given).
    std::unique_ptr<TCurve> LibCurveToCurve(const TLibCurve& Curve) const;
    static void CurveToLibCurve(const TCurve& Line, TLibCurve& Curve);
    void cbKindChange();
    void btnCancelClick();
    void FormDeactivate();

protected:
    void closeEvent(QCloseEvent* E) override;
    void changeEvent(QEvent* E) override;

private:
    std::unique_ptr<TCurve> FLine;
};

}  // namespace vialtro

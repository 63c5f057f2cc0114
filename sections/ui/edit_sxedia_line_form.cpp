/*
 * Edits the points of a library line in a grid, working on a TCurve built from the TLibCurve.
 * Initialize hands the grid its section, EditLine builds the working line and a separate backup,
 * and changes reported by the grid go on to UpdateByCurve. CommitLine turns the working line into
 * a new library curve, while cancelling puts the backup's points back.
 */
#include "sections/ui/edit_sxedia_line_form.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/libraries/lib_curve.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

TD_EditSxediaLineForm::TD_EditSxediaLineForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_EditSxediaLineForm");
    setWindowTitle(Q("Διόρθωση Σημείων"));
    auto* layout = new QVBoxLayout(this);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(Q("Ορισμός με :"), this));
    cbKind = new QComboBox(this);
    for (int i = 0; i < 5; ++i)
        cbKind->addItem(Q(DiaKindTexts()[i]));
    cbKind->setCurrentIndex(0);
    kindRow->addWidget(cbKind, 1);
    layout->addLayout(kindRow);
    Panel1 = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    dg = new TDiaGrid(Panel1, false);
    panelLayout->addWidget(dg);
    layout->addWidget(Panel1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(Q("Εντάξει"), this);
    btnCancel = new QPushButton(Q("Άκυρο"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The working line is in no section's list and in no view: its edits go
    // to the library window, and "Άκυρο" is their undo.
    dg->LineInSection = false;
    dg->curKind = sXY;
    // UpdateByCurve is tested at each change, so it may be set after construction or left empty.
    dg->OnLineChanged = [this] {
        if (UpdateByCurve)
            UpdateByCurve(*this);
    };
    resize(300, 320);
    connect(cbKind, &QComboBox::activated, this, [this] { cbKindChange(); });
    // The point being typed is flushed first, since CommitLine reads the working line and does not
    // flush the grid.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        dg->FlushPoint();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

// The grid is a child widget and is destroyed by the base class, after FLine and the other members
// are gone. Clearing both links keeps it from reaching them in between.
TD_EditSxediaLineForm::~TD_EditSxediaLineForm()
{
    dg->OnLineChanged = nullptr;
    dg->curL = nullptr;
}

void TD_EditSxediaLineForm::Initialize(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm)
{
    aSec = Sec;
    aGrx = Grx;
    aDForm = DForm;
    dg->aSec = Sec;
    dg->aGrx = nullptr;
    dg->aCForm = nullptr;
    dg->curKind = sXY;
    cbKindChange();
    dg->LineToGrid();
}

// Only the coordinates cross over, so EditLine keeps the name apart in TempName for CommitLine to
// put back.
std::unique_ptr<TCurve> TD_EditSxediaLineForm::LibCurveToCurve(const TLibCurve& Curve) const
{
    auto line = std::make_unique<TCurve>(aSec ? aSec->Diatomh : nullptr);
    line->ClearPoints();
    for (const auto& p : Curve.PList)
        line->NewPoint(-1, spPoint, p->X, p->Y, 0);
    return line;
}

void TD_EditSxediaLineForm::CurveToLibCurve(const TCurve& Line, TLibCurve& Curve)
{
    Curve.Clear();
    for (int32_t i = 0; i < Line.Count(); ++i)
        Curve.NewPoint(-1, Line.GetX(i), Line.GetY(i));
}

void TD_EditSxediaLineForm::EditLine(const TLibCurve& Curve)
{
    TempName = Curve.Name;
    // Assigning FLine destroys the previous working line, so the grid lets go of it first.
    dg->curL = nullptr;
    FLine = LibCurveToCurve(Curve);
    BackupLine = LibCurveToCurve(Curve);
    dg->curL = FLine.get();
    dg->curI = 0;
    dg->LineToGrid();
}

// The caller owns the result. Without a working line it is a curve with no points that still bears
// the name.
std::unique_ptr<TLibCurve> TD_EditSxediaLineForm::CommitLine() const
{
    auto curve = std::make_unique<TLibCurve>();
    if (FLine)
        CurveToLibCurve(*FLine, *curve);
    curve->Name = TempName;
    return curve;
}

void TD_EditSxediaLineForm::cbKindChange() { dg->ApplyKindChoice(cbKind); }

void TD_EditSxediaLineForm::btnCancelClick()
{
    // The points are restored inside the same FLine object, so the grid's curL stays valid, and
    // the owner is told so that it shows the old shape again.
    if (FLine && BackupLine) {
        FLine->ClearPoints();
        for (int32_t i = 0; i < BackupLine->Count(); ++i)
            FLine->NewPoint(-1, spPoint, BackupLine->GetX(i), BackupLine->GetY(i), 0);
        if (UpdateByCurve)
            UpdateByCurve(*this);
    }
    // Set before the window starts to close, because closeEvent flushes the grid unless the result
    // is Rejected.
    setResult(QDialog::Rejected);
    reject();
}

void TD_EditSxediaLineForm::FormDeactivate()
{
    // A QDialog's result is Rejected from the start, so it is tested together with visibility: a
    // dialog still open and unanswered goes on to the flush.
    if (result() == QDialog::Rejected && !isVisible())
        return;
    dg->FlushPoint();
    if (FLine && FLine->Count() == 0) {
        // An empty drawing keeps its (empty) working line: a later row
        // starts it again.
        Initialize(aSec, aGrx, aDForm);
    }
}

void TD_EditSxediaLineForm::closeEvent(QCloseEvent* E)
{
    if (result() != QDialog::Rejected)
        dg->FlushPoint();
    QDialog::closeEvent(E);
}

void TD_EditSxediaLineForm::changeEvent(QEvent* E)
{
    QDialog::changeEvent(E);
    // ActivationChange comes on gaining the focus as well as on losing it; only the loss, with the
    // window still shown, counts here.
    if (E->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}

}  // namespace vialtro

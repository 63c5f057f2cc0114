/*
 * Edits a copy of one side's barrier definition and, for a carriageway, the widening that goes
 * with it. FormInit and EditSectionBarrier both load the copy through MsoToForm; the handlers then
 * work on Mso and Pnt, and BtnOKClick copies the result back. A negative OdoId means that there is
 * no carriageway and only the definition is written. With a carriageway the section window stays
 * frozen while the dialog is open, and the write runs inside one undo block of the typical panel.
 */
#include "sections/ui/sththaio_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typ_point_pick.h"
#include "sections/ui/typical_panel_link.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

void Error(const char* Text)
{
    ShowMessageBoxEx(TranslateText(Text), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
}

}  // namespace

TD_SththaioForm::TD_SththaioForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_SththaioForm");
    setWindowTitle(Q("Στηθαίο"));
    auto* layout = new QVBoxLayout(this);
    gbDiaplat = new QGroupBox(Q("Διαπλάτυνση λόγω στηθαίου"), this);
    auto* g = new QGridLayout(gbDiaplat);
    g->addWidget(new QLabel(Q("Η διαπλάτυνση θα εφαρμοστεί στο:"), gbDiaplat), 0, 0, 1, 2);
    lbPoint = new QLabel(Q("Μη ορισμένο"), gbDiaplat);
    btnPickPoint = new QPushButton(Q("Επιλογή σημείου"), gbDiaplat);
    g->addWidget(lbPoint, 1, 0);
    g->addWidget(btnPickPoint, 1, 1);
    g->addWidget(new QLabel(Q("Πλάτος διαπλάτυνσης"), gbDiaplat), 2, 0);
    lbeDx = new QLineEdit(gbDiaplat);
    lbeDx->setAlignment(Qt::AlignRight);
    g->addWidget(lbeDx, 2, 1);
    layout->addWidget(gbDiaplat);
    auto* gbMSO = new QGroupBox(Q("Στοιχεία στηθαίου"), this);
    auto* m = new QGridLayout(gbMSO);
    m->addWidget(new QLabel(Q("Εργασία"), gbMSO), 0, 0);
    CurveCombo = new QComboBox(gbMSO);
    m->addWidget(CurveCombo, 0, 1, 1, 2);
    lbMsoName = new QLabel(Q("Στηθαίο : Default Left"), gbMSO);
    m->addWidget(lbMsoName, 1, 0, 1, 3);
    rbIsDef = new QRadioButton(Q("Τυποποιημένο"), gbMSO);
    rbIsLib = new QRadioButton(Q("Από βιβλιοθήκη σχεδίων"), gbMSO);
    btnSelectLine = new QPushButton(Q("Επιλογή"), gbMSO);
    m->addWidget(rbIsDef, 2, 0, 1, 3);
    m->addWidget(rbIsLib, 3, 0, 1, 2);
    m->addWidget(btnSelectLine, 3, 2);
    layout->addWidget(gbMSO);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = new QPushButton(Q("Εντάξει"), this);
    BtnCancel = new QPushButton(Q("Άκυρο"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // The library drawing picker is not part of this dialog's program yet:
    // the button stays off.
    btnSelectLine->setEnabled(false);
    connect(CurveCombo, &QComboBox::activated, this, [this] { CurveComboChange(); });
    connect(rbIsDef, &QRadioButton::clicked, this, [this] { rbIsDefClick(); });
    connect(rbIsLib, &QRadioButton::clicked, this, [this] { rbIsDefClick(); });
    connect(btnPickPoint, &QPushButton::clicked, this, [this] { PickPoint(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The number read while typing is dropped; BtnOKClick reads the field again.
    connect(lbeDx, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(lbeDx, v, false);
    });
}

// Covers a dialog destroyed without passing through done; after done the call changes nothing.
TD_SththaioForm::~TD_SththaioForm() { Freeze(false); }

// Looked up at each call and not stored, because an undo or a change of typical section can
// replace the object. Null without a section, a typical section or an id.
TTypOdostrosia* TD_SththaioForm::Odo() const
{
    const TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    TTypikh* typ = d ? Sec->TypikhById(d->TypikhId) : nullptr;
    return typ && OdoId >= 0 ? typ->OdostrosiaById(OdoId) : nullptr;
}

// Calls do not nest: a repeat of the present state returns at once, so BtnOKClick, done and the
// destructor can each lift the freeze.
void TD_SththaioForm::Freeze(bool On)
{
    if (On == FFrozen)
        return;
    FFrozen = On;
    if (!DForm)
        return;
    DForm->SetPendingMode(On);
    for (QToolBar* bar : {DForm->D_StateToolbar, DForm->tbVertTypical})
        if (bar)
            bar->setEnabled(!On);
}

void TD_SththaioForm::ShowMsoName()
{
    lbMsoName->setText(QString::fromStdString(TranslateText("ΜΣΟ") + " : " + Mso.C.Name));
}

// Side 1 takes entry 0 of the set's definitions, any other value entry 1. DForm is stored here, so
// this must run before Freeze(true).
void TD_SththaioForm::MsoToForm(TSecProjectModel* ASec, TGrxDia* AGrx, TDiaForm* ADForm, int32_t MsoSide)
{
    Sec = ASec;
    Grx = AGrx;
    DForm = ADForm;
    if (!Sec)
        return;
    const TMso& org = Sec->Mso[MsoSide == 1 ? 0 : 1];
    org.CopyTo(Mso);
    Mso.fCode = org.fCode;
    setWindowTitle(Q(Mso.side == 1 ? "Ορισμός ΜΣΟ Αριστερά" : "Ορισμός ΜΣΟ Δεξιά"));
    CurveCombo->clear();
    if (Sec->Ergasies) {
        const TErgasiaChoices choices = Sec->Ergasies->ErgasiesChoices(Mso.eCode, false, {14});
        // An entry without a work carries -1, which CurveComboChange stores in Mso.eCode like any
        // other code.
        for (const TErgasiaChoice& c : choices.Entries)
            CurveCombo->addItem(QString::fromStdString(c.Text), c.Work ? c.Work->eCode() : -1);
        CurveCombo->setCurrentIndex(choices.Selected);
    }
    ShowMsoName();
    // setChecked does not emit clicked, so rbIsDefClick is not run and the definition just loaded
    // is not reset to the default.
    rbIsDef->setChecked(Mso.isDefault);
    rbIsLib->setChecked(!Mso.isDefault);
}

// The order matters: MsoToForm sets the Sec, Grx and DForm used below. Were Freeze called before
// it on a new dialog, it would note the freeze without having a window to put in pending mode.
void TD_SththaioForm::FormInit(int Left, int Top, TSecProjectModel* ASec, TGrxDia* AGrx, TDiaForm* ADForm,
                               ITypicalPanelLink* Panel, const TTypOdostrosia& AOdo, int32_t MsoSide)
{
    move(Left, Top);
    TForm = Panel;
    // The id is kept instead of the reference, which may not outlive an undo; Odo() finds the
    // carriageway again.
    OdoId = AOdo.id;
    MsoToForm(ASec, AGrx, ADForm, MsoSide);
    gbDiaplat->setVisible(true);
    EditSetFloat(lbeDx, AOdo.MSOExtraDx);
    Pnt = AOdo.MSOExtraDxPntRec;
    Freeze(true);
    lbPoint->setText(QString::fromStdString(ShowTypPointInView(Sec, Grx, Pnt, AOdo.Side)));
}

void TD_SththaioForm::CurveComboChange()
{
    if (CurveCombo->currentIndex() >= 0)
        Mso.eCode = CurveCombo->currentData().toInt();
}

// Serves both radio buttons. Choosing the standard outline resets the copy, but side and work are
// carried over the reset: BtnOKClick picks the entry to overwrite from side, and the combo still
// shows the chosen work.
void TD_SththaioForm::rbIsDefClick()
{
    Mso.isDefault = rbIsDef->isChecked();
    if (Mso.isDefault) {
        const int32_t side = Mso.side, e = Mso.eCode;
        Mso.Default();
        Mso.side = side;
        Mso.eCode = e;
        ShowMsoName();
    }
}

// Needs the carriageway for its side, and does nothing when it is gone. The two refusals give a
// message and leave the label as it was; of the other results, only the two that show text change
// it.
void TD_SththaioForm::PickPoint()
{
    const TTypOdostrosia* odo = Odo();
    if (!odo)
        return;
    std::string text;
    switch (PickTypPoint(Sec, Grx, odo->Side, true, Pnt, text)) {
    case TTypPick::WrongSide: Error("Το σημείο που διαλέξατε δεν ανήκει στη σωστή πλευρά της διατομής."); break;
    case TTypPick::BarrierPoint:
        Error("Το σημείο που εφαρμόζεται η διαπλάτυνση δεν μπορεί να ανήκει στο στηθαίο.");
        break;
    case TTypPick::NoTypicalPoint:
    case TTypPick::Taken: lbPoint->setText(QString::fromStdString(text)); break;
    default: break;
    }
}

void TD_SththaioForm::BtnOKClick()
{
    if (!Sec) {
        reject();
        return;
    }
    // The same mapping as in MsoToForm: side 1 writes entry 0, side 2 entry 1.
    TMso& org = Sec->Mso[Mso.side == 1 ? 0 : 1];
    if (OdoId < 0) {
        // From the section window: the definition only, no carriageway.
        Mso.CopyTo(org);
        accept();
        return;
    }
    TTypOdostrosia* odo = Odo();
    double dx = odo ? odo->MSOExtraDx : 0;
    // Checked before anything is written: a carriageway that went (an undo,
    // another typical section) leaves everything as it is.
    if (!odo || !TForm) {
        reject();
        return;
    }
    EditGetFloat(lbeDx, dx, false);
    // Lifted before the update, so the window is no longer pending while the typical section is
    // worked on. The call in done then finds nothing to lift.
    Freeze(false);
    // Opened before the first write, so the definition, the point and the width all change inside
    // one block, and closed only after UpdateTypikh.
    TForm->StartTypUndo(TranslateText("Αλλαγή ΜΣΟ"));
    Mso.CopyTo(org);
    odo->MSOExtraDxPntRec = Pnt;
    odo->MSOExtraDx = dx;
    TForm->UpdateTypikh(1);
    TForm->StopUndo();
    accept();
}

// QDialog brings accept, reject and closing the window through done, which makes this the common
// place to lift the freeze.
void TD_SththaioForm::done(int Result)
{
    Freeze(false);
    QDialog::done(Result);
}

// OdoId keeps its -1, so BtnOKClick writes the definition alone, with no undo block, and the
// window is never frozen. Exec replaces the modal loop when given and must return the dialog's
// result code.
bool EditSectionBarrier(TSecProjectModel& Sec, TDiaForm* DForm, int32_t MsoSide, QWidget* Parent,
                        const std::function<int(QDialog&)>& Exec)
{
    TD_SththaioForm form(Parent);
    form.MsoToForm(&Sec, DForm ? DForm->DiaGrx() : nullptr, DForm, MsoSide);
    // No carriageway here: the widening has nothing to read or write.
    form.gbDiaplat->setVisible(false);
    return (Exec ? Exec(form) : form.exec()) == QDialog::Accepted;
}

}  // namespace vialtro

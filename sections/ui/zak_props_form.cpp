/*
 * Lets the user tie a carriageway's slope to a fixed point and stores the choice in the typical
 * section. FormInit copies the carriageway's values into the dialog and freezes the section
 * window; picking then changes only the dialog's own copy of the point. BtnOKClick looks the
 * carriageway up again and writes point, distance and flag as one undo step. However the dialog
 * ends, the freeze is lifted, so FormInit must run before the other steps have anything to work
 * on.
 */
#include "sections/ui/zak_props_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typ_point_pick.h"
#include "sections/ui/typical_panel_link.h"
#include "sections/view/grx_dia.h"
#include "ui/controls/numeric_edit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

TD_ZakPropsForm::TD_ZakPropsForm(QWidget* Parent) : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("D_ZakPropsForm");
    setWindowTitle("Z.A.K.");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(Q("Το πρανές πρέπει να περνά υποχρεωτικά από το:"), group), 0, 0, 1, 2);
    lbPoint = new QLabel(Q("Μη ορισμένο"), group);
    btnPickPoint = new QPushButton(Q("Επιλογή σημείου"), group);
    g->addWidget(lbPoint, 1, 0);
    g->addWidget(btnPickPoint, 1, 1);
    chkAuto = new QCheckBox(Q("Πρανές σε σταθερή απόσταση"), group);
    g->addWidget(chkAuto, 2, 0, 1, 2);
    g->addWidget(new QLabel(Q("Απόσταση από σημείο"), group), 3, 0);
    lbeDx = new QLineEdit(group);
    lbeDx->setAlignment(Qt::AlignRight);
    g->addWidget(lbeDx, 3, 1);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = new QPushButton(Q("Εντάξει"), this);
    BtnCancel = new QPushButton(Q("Άκυρο"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(chkAuto, &QCheckBox::clicked, this, [this] { chkAutoClick(); });
    connect(btnPickPoint, &QPushButton::clicked, this, [this] { PickPoint(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // textEdited fires on typing, not on setText. The value read here is dropped; BtnOKClick reads
    // the field again for the one it stores.
    connect(lbeDx, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(lbeDx, v, true);
    });
}

TD_ZakPropsForm::~TD_ZakPropsForm() { Freeze(false); }

TTypikh* TD_ZakPropsForm::Typikh() const
{
    const TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    return d ? Sec->TypikhById(d->TypikhId) : nullptr;
}

TTypOdostrosia* TD_ZakPropsForm::Odo() const
{
    TTypikh* typ = Typikh();
    // An OdoId of -1, the value before FormInit, gives null without a lookup, so callers must test
    // the result.
    return typ && OdoId >= 0 ? typ->OdostrosiaById(OdoId) : nullptr;
}

void TD_ZakPropsForm::Freeze(bool On)
{
    // done, closeEvent and the destructor may all release the same freeze; this test lets the
    // first one act and turns the rest into no-ops.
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

void TD_ZakPropsForm::FormInit(TSecProjectModel* ASec, TDiaForm* ADForm, TGrxDia* AGrx, const TTypOdostrosia& AOdo,
                               ITypicalPanelLink* Panel)
{
    Sec = ASec;
    DForm = ADForm;
    Grx = AGrx;
    TForm = Panel;
    OdoId = AOdo.id;
    EditSetFloat(lbeDx, AOdo.AutoZAKDx);
    chkAuto->setChecked(AOdo.AutoZAK);
    Pnt = AOdo.AutoZAKPntRec;
    setWindowTitle(Q(AOdo.Side == sdLeft ? "ΖΑΚ Αριστερά" : "ΖΑΚ Δεξιά"));
    // Needs DForm, set above. ShowPoint below likewise relies on Sec, Grx, OdoId and Pnt being
    // filled first.
    Freeze(true);
    ShowPoint();
    // setChecked does not emit clicked, so the enabled state of the point controls is brought in
    // line by hand.
    chkAutoClick();
}

void TD_ZakPropsForm::ShowPoint()
{
    const TTypOdostrosia* odo = Odo();
    lbPoint->setText(QString::fromStdString(ShowTypPointInView(Sec, Grx, Pnt, odo ? odo->Side : sdRight)));
}

void TD_ZakPropsForm::chkAutoClick()
{
    lbPoint->setEnabled(chkAuto->isChecked());
    btnPickPoint->setEnabled(chkAuto->isChecked());
}

void TD_ZakPropsForm::PickPoint()
{
    const TTypOdostrosia* odo = Odo();
    std::string text;
    // Without a carriageway the side passed is -1 instead of a real one. Results not listed leave
    // the label as it was.
    switch (PickTypPoint(Sec, Grx, odo ? odo->Side : -1, false, Pnt, text)) {
    case TTypPick::WrongSide:
        ShowMessageBoxEx(TranslateText("Το σημείο που διαλέξατε δεν ανήκει στη σωστή πλευρά της διατομής."),
                         TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        break;
    case TTypPick::NoTypicalPoint:
    case TTypPick::Taken: lbPoint->setText(QString::fromStdString(text)); break;
    default: break;
    }
}

void TD_ZakPropsForm::BtnOKClick()
{
    TTypOdostrosia* odo = Odo();
    // The carriageway went (an undo, another typical section): nothing to
    // write into.
    if (!odo || !TForm) {
        reject();
        return;
    }
    // Starts from the stored distance and is read before the undo step opens, so nothing is
    // written yet.
    double dx = odo->AutoZAKDx;
    EditGetFloat(lbeDx, dx, true);
    TForm->StartTypUndo(TranslateText("Τροποποίηση σταθερού ZAK"));
    odo->AutoZAK = chkAuto->isChecked();
    odo->AutoZAKPntRec = Pnt;
    odo->AutoZAKDx = dx;
    // Must follow the assignment of AutoZAKPntRec, as the point is looked up from the carriageway.
    // With the box ticked but no point found, the flag is stored as false.
    if (!odo->AutoZAKPoint())
        odo->AutoZAK = false;
    TForm->StopUndo();
    accept();
}

void TD_ZakPropsForm::done(int Result)
{
    // Accept and reject both pass through here; the section window is released before QDialog
    // hides the dialog and emits its finished signals.
    Freeze(false);
    QDialog::done(Result);
}

void TD_ZakPropsForm::closeEvent(QCloseEvent* E)
{
    Freeze(false);
    QDialog::closeEvent(E);
}

}  // namespace vialtro

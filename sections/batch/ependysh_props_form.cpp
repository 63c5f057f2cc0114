/*
 * Collects the values for a slope lining and adds that lining to the current section. The controls
 * write what the user changes into public members, and OkClick reads those members, not the
 * dialog's own widgets. FormInit has to run before the dialog is used: it supplies the set, the
 * view and the panel, sets the starting values and takes the first start point. TakeStartPoint may
 * then replace that point as often as wanted. OkClick checks the point against the section current
 * at that moment before it changes anything, then adds the line and recomputes the section inside
 * one undo block.
 */
#include "sections/batch/ependysh_props_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "graphics/grx.h"
#include "sections/batch/work_combo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/closing.h"
#include "sections/pipeline/computed_columns.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/ui/section_control_form.h"
#include "sections/works/linings.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }


}  // namespace

TD_EpendPropsForm::TD_EpendPropsForm(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName("D_EpendPropsForm");
    setWindowTitle(Tr("Επένδυση Πρανών"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Tr("Εργασία"), this), 0, 0);
    cbWork = new QComboBox(this);
    cbWork->setObjectName("cbWork");
    UseWorkColors(cbWork);
    g->addWidget(cbWork, 0, 1, 1, 2);
    g->addWidget(new QLabel(Tr("Πάχος:"), this), 1, 0);
    edPaxos = new QLineEdit(this);
    edPaxos->setObjectName("edPaxos");
    g->addWidget(edPaxos, 1, 1);
    cbWithOdo = new QCheckBox(Tr("Χρήση πρανών οδοστρωσίας"), this);
    g->addWidget(cbWithOdo, 2, 0, 1, 3);
    l->addLayout(g);

    auto* gbPoint = new QGroupBox(this);
    auto* pl = new QVBoxLayout(gbPoint);
    btnPoint = new QPushButton(Tr("Επιλογή σημείου αρχής"), gbPoint);
    lbPoint = new QLabel(gbPoint);
    lbPoint->setObjectName("lbPoint");
    pl->addWidget(btnPoint);
    pl->addWidget(lbPoint);
    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(new QLabel(Tr("Πλευρά :"), gbPoint));
    rbLeft = new QRadioButton(Tr("Αριστερά"), gbPoint);
    rbRight = new QRadioButton(Tr("Δεξιά"), gbPoint);
    auto* sides = new QButtonGroup(this);
    sides->addButton(rbLeft);
    sides->addButton(rbRight);
    sideRow->addWidget(rbLeft);
    sideRow->addWidget(rbRight);
    sideRow->addStretch();
    pl->addLayout(sideRow);
    l->addWidget(gbPoint);

    auto* gbEpikl = new QGroupBox(Tr("Επίκλιση στέψης"), this);
    auto* el = new QGridLayout(gbEpikl);
    rbEpiklOdo = new QRadioButton(Tr("ίδια με τμήμα αρχής"), gbEpikl);
    rbEpiklNum = new QRadioButton(Tr("σταθερή"), gbEpikl);
    auto* epikl = new QButtonGroup(this);
    epikl->addButton(rbEpiklOdo);
    epikl->addButton(rbEpiklNum);
    edEpikl = new QLineEdit(gbEpikl);
    edEpikl->setObjectName("edEpikl");
    el->addWidget(rbEpiklOdo, 0, 0, 1, 3);
    el->addWidget(rbEpiklNum, 1, 0);
    el->addWidget(edEpikl, 1, 1);
    el->addWidget(new QLabel("%", gbEpikl), 1, 2);
    l->addWidget(gbEpikl);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkBtn = new QPushButton(Tr("Εντάξει"), this);
    CancelBtn = new QPushButton(Tr("Άκυρο"), this);
    OkBtn->setDefault(true);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    l->addLayout(buttons);

    // An index without a work behind it, as in an empty list, gives the code -1.
    connect(cbWork, &QComboBox::currentIndexChanged, this, [this] {
        const TErgasiaItem* w = BatchComboWork(cbWork);
        aeCode = w ? w->eCode() : -1;
    });
    // textEdited fires for typing only, not for a text set from code, so whoever fills these edits
    // from code has to set aPaxos and aEpiklNum as well, as FormInit does.
    connect(edPaxos, &QLineEdit::textEdited, this, [this] { EditGetFloat(edPaxos, aPaxos, false); });
    connect(edEpikl, &QLineEdit::textEdited, this, [this] { EditGetFloat(edEpikl, aEpiklNum, true); });
    connect(cbWithOdo, &QCheckBox::toggled, this, [this](bool on) { aWithOdo = on; });
    connect(rbLeft, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            aSide = 1;
    });
    connect(rbRight, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            aSide = 2;
    });
    // One connection is enough: the two buttons share a group, so choosing either of them toggles
    // this one.
    connect(rbEpiklOdo, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(btnPoint, &QPushButton::clicked, this, [this] { TakeStartPoint(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { close(); });
}

// Copies the crest slope choice into aEpiklOdo and leaves the percentage editable only for the
// fixed slope. aEpiklNum keeps its value while the edit is disabled.
void TD_EpendPropsForm::UpdateEnabled()
{
    aEpiklOdo = rbEpiklOdo->isChecked();
    edEpikl->setEnabled(!aEpiklOdo);
}

void TD_EpendPropsForm::FormInit(TSecProjectModel* aaSec, TGrx* aaGrx, TSectionControlForm* aaCForm)
{
    aSec = aaSec;
    aGrx = aaGrx;
    aCForm = aaCForm;
    aPaxos = 0.30;
    aSide = 1;
    aEpiklNum = -7;
    EditSetFloat(edPaxos, aPaxos);
    EditSetFloat(edEpikl, aEpiklNum);
    rbEpiklOdo->setChecked(true);
    // Called directly because setChecked emits nothing when the button is checked already, which
    // would leave the edit's state to chance.
    UpdateEnabled();
    cbWithOdo->setChecked(false);
    aWithOdo = cbWithOdo->isChecked();
    TakeStartPoint();
    // The list starts on the first lining work.
    FillBatchWorkCombo(cbWork, aSec, -1, {LiningFamily});
    if (cbWork->count() > 0)
        cbWork->setCurrentIndex(0);
    // Read again by hand: setCurrentIndex(0) emits no signal when the index is 0 already, and
    // aeCode could then keep the code of an earlier filling.
    const TErgasiaItem* w = BatchComboWork(cbWork);
    aeCode = w ? w->eCode() : -1;
}

void TD_EpendPropsForm::TakeStartPoint()
{
    // Dropped first, so that a view without a usable current point leaves no start point at all
    // instead of the previous one.
    Pnt = nullptr;
    PntCurve = nullptr;
    auto* line = aGrx ? dynamic_cast<TCurve*>(aGrx->CurrentItem()) : nullptr;
    const int item = aGrx ? aGrx->CurrentData.Item : -1;
    // The current item has to be a curve and the index has to lie within its points, because
    // Point(item) is taken by reference just below. The text counts from one: index 4 is shown as
    // point 5.
    if (line && aGrx->CurrentData.Count > 0 && item >= 0 && item < line->Count()) {
        Pnt = &line->Point(item);
        PntCurve = line;
        // The text breaks its line with a carriage return.
        QString text = QString::fromStdString(
            TranslateTextFmt("Αρχή από το %sο σημείο της#13\"%s\"", {std::to_string(item + 1), line->GetNameId()}));
        text.replace("\r", "\n");
        lbPoint->setText(text);
        if (Pnt->Side == 1)
            rbLeft->setChecked(true);
        else if (Pnt->Side == 2)
            rbRight->setChecked(true);
        return;
    }
    lbPoint->setText(Tr("Μη ορισμένο σημείο αρχής"));
}

bool TD_EpendPropsForm::OkClick()
{
    TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    // The point must still be one of the current section's: another
    // section may have been loaded since it was taken.
    bool ofSection = false;
    // Compares addresses only and never reads through Pnt or PntCurve, which may point to objects
    // that are gone since the point was taken. Only the lines of the current section are walked,
    // so a point of another section is not found and the dialog stays open with the error.
    if (Pnt && d)
        for (const TCurve* c : d->Curves)
            if (c == PntCurve)
                for (int32_t i = 0; i < c->Count() && !ofSection; ++i)
                    ofSection = &c->Point(i) == Pnt;
    if (!ofSection) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε ορίσει σημείο αναφοράς για την επένδυση πρανών."), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
        return false;
    }
    // From here on d and aSec are known to be set, since ofSection can only become true with both.
    // The undo block opens before the first change to the section, so that the change of MeTypikh
    // belongs to it too.
    if (aCForm)
        aCForm->StartDiaUndo(TranslateText("Προσθήκη επένδυσης πρανών"));
    d->MeTypikh = 0;
    if (aCForm && aCForm->DCalcWayCombo) {
        aCForm->DCalcWayCombo->setCurrentIndex(0);
        aCForm->DCalcWayComboChange();
    }
    if (TCurve* c = AddParalEpendysh(*d, aeCode, aPaxos, *Pnt, aSide, aWithOdo, aEpiklOdo, aEpiklNum, 0, -1)) {
        // The marks go on the new line before CalcGenCurves runs on the section, and the computed
        // columns follow the curves. The panel is refreshed last, when both are up to date.
        c->EpendAuto = true;
        c->EpendKind = 2;
        c->UsedState = 0;
        CalcGenCurves(*d, LiningFamily);
        if (aSec->Ergasies)
            CalcedSthlesCompute(*d, *aSec->Ergasies);
        if (aCForm)
            aCForm->UpdateMyControls();
    }
    // Reached also when no lining came back, so the block opened above is closed either way.
    if (aCForm)
        aCForm->StopUndo();
    // The point is used up: another OkClick needs a new TakeStartPoint.
    Pnt = nullptr;
    PntCurve = nullptr;
    close();
    return true;
}

}  // namespace vialtro

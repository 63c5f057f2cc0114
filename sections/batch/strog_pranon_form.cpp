/*
 * Gathers the choices for slope rounding in one panel and runs them from two dialogs, one on the
 * current section and one on the sections of a batch. Typed numbers and chosen works go into the
 * panel's TStrogPranon as they change, while sides, slope kinds and method are taken over only
 * when CheckInput succeeds. FormShow has to run first, because it supplies the set and its works.
 * CheckInput has to succeed before Apply, which reads the codes it stored and does not look at the
 * check boxes.
 */
#include "sections/batch/strog_pranon_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"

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

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Returns false so that a check can show its message and fail in a single return statement.
bool Refuse(const char* Text)
{
    ShowMessageBoxEx(TranslateText(Text), TMsgKind::Information, MsgButtons({TMsgButton::OK}));
    return false;
}

// Spaces alone count as empty. Whether the text is a number is not tested here.
bool Empty(const QLineEdit* Edit) { return Edit->text().trimmed().isEmpty(); }

// Leaves the combo with the work of the given code chosen, or the last work when none has it. No
// signal leaves the combo meanwhile, so the caller has to read the choice itself, as FormShow
// does.
void FillWorks(QComboBox* Combo, const TErgasies* Erg, int32_t Code)
{
    // Clearing the list and adding its first item both change the current index; unblocked, the
    // panel's handlers would store those passing values as the chosen work.
    Combo->blockSignals(true);
    Combo->clear();
    if (Erg) {
        const TErgasiaChoices choices = Erg->ErgasiesChoices(Code, false, {});
        int selected = -1;
        for (const TErgasiaChoice& c : choices.Entries) {
            // Skipped entries make combo positions differ from positions in choices, which is why
            // the index below comes from the combo's count.
            if (!c.Work)
                continue;
            // The item holds the bare address of the work, not a copy, so the list has to be
            // filled again if the catalogue's items are replaced.
            AddWorkItem(Combo, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                        QVariant::fromValue(static_cast<void*>(c.Work)));
            // The first match wins. If the third work added has the code, count() is 3 and
            // selected becomes 2.
            if (c.Work->eCode() == Code && selected < 0)
                selected = Combo->count() - 1;
        }
        // With no works at all, count() - 1 is -1, which Qt takes as no selection.
        Combo->setCurrentIndex(selected >= 0 ? selected : Combo->count() - 1);
    }
    Combo->blockSignals(false);
}

// Null when nothing is selected, since the empty variant converts to a null pointer. The type
// asked for must stay void*, as FillWorks stored it.
const TErgasiaItem* ChosenWork(const QComboBox* Combo)
{
    return static_cast<const TErgasiaItem*>(Combo->currentData().value<void*>());
}

}  // namespace

TStrogPranonPanel::TStrogPranonPanel(QWidget* Parent) : QWidget(Parent)
{
    setObjectName("StrogPranonPanel");
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);

    auto* choices = new QHBoxLayout;
    auto* gSide = new QGroupBox(Tr("Πλευρά υπολογισμού"), this);
    auto* sl = new QVBoxLayout(gSide);
    cbLeft = new QCheckBox(Tr("Αριστερά"), gSide);
    cbRight = new QCheckBox(Tr("Δεξιά"), gSide);
    sl->addWidget(cbLeft);
    sl->addWidget(cbRight);
    auto* gKind = new QGroupBox(Tr("Πρανή υπολογισμού"), this);
    auto* kl = new QVBoxLayout(gKind);
    cbOryg = new QCheckBox(Tr("Όρυγμα"), gKind);
    cbEpix = new QCheckBox(Tr("Επίχωμα"), gKind);
    kl->addWidget(cbOryg);
    kl->addWidget(cbEpix);
    choices->addWidget(gSide);
    choices->addWidget(gKind);
    all->addLayout(choices);

    auto* gMethod = new QGroupBox(Tr("Μέθοδος υπολογισμού"), this);
    auto* ml = new QGridLayout(gMethod);
    rbMethodA = new QRadioButton(Tr("Μέθοδος Α"), gMethod);
    rbMethodB = new QRadioButton(Tr("Μέθοδος Β"), gMethod);
    const auto box = [gMethod](const char* Name, double Value) {
        auto* e = new QLineEdit(gMethod);
        e->setObjectName(Name);
        e->setMaximumWidth(80);
        EditSetFloat(e, Value);
        return e;
    };
    edInner = box("edInner", 1);
    edOuter = box("edOuter", 1);
    edRatioA = box("edRatioA", 0.5);
    edRadius = box("edRadius", 1);
    edRatioB = box("edRatioB", 0.5);
    EditSetFloat(edRatioA, 0.5, 2);
    EditSetFloat(edRatioB, 0.5, 2);
    ml->addWidget(rbMethodA, 0, 0, 1, 2);
    ml->addWidget(new QLabel(Tr("Οριζόντια απόσταση εσωτερικού σημείου"), gMethod), 1, 0);
    ml->addWidget(edInner, 1, 1);
    ml->addWidget(new QLabel(Tr("Οριζόντια απόσταση εξωτερικού σημείου"), gMethod), 2, 0);
    ml->addWidget(edOuter, 2, 1);
    ml->addWidget(new QLabel(Tr("Λόγος για το τρίτο σημείο (0-1)"), gMethod), 3, 0);
    ml->addWidget(edRatioA, 3, 1);
    ml->addWidget(rbMethodB, 4, 0, 1, 2);
    ml->addWidget(new QLabel(Tr("Ακτίνα κύκλου για το εσωτερικό και εξωτερικό σημείο"), gMethod), 5, 0);
    ml->addWidget(edRadius, 5, 1);
    ml->addWidget(new QLabel(Tr("Λόγος για το τρίτο σημείο (0-1)"), gMethod), 6, 0);
    ml->addWidget(edRatioB, 6, 1);
    all->addWidget(gMethod);

    auto* works = new QGridLayout;
    cbWorkOryg = new QComboBox(this);
    cbWorkEpix = new QComboBox(this);
    cbWorkOryg->setObjectName("cbWorkOryg");
    cbWorkEpix->setObjectName("cbWorkEpix");
    UseWorkColors(cbWorkOryg);
    UseWorkColors(cbWorkEpix);
    works->addWidget(new QLabel(Tr("Εργασία στρογγύλευσης ορύγματος"), this), 0, 0);
    works->addWidget(cbWorkOryg, 0, 1);
    works->addWidget(new QLabel(Tr("Εργασία στρογγύλευσης επιχώματος"), this), 1, 0);
    works->addWidget(cbWorkEpix, 1, 1);
    all->addLayout(works);
    all->addStretch();

    // Both radio buttons share a parent and exclude each other, so listening to method A catches a
    // change in either direction.
    connect(rbMethodA, &QRadioButton::toggled, this, [this] { UpdateMethod(); });
    // textEdited fires on typing and not on setText, so the numbers the constructor puts in the
    // boxes do not pass through these handlers.
    connect(edInner, &QLineEdit::textEdited, this, [this] { EditGetFloat(edInner, StrogPranon.a, true); });
    connect(edOuter, &QLineEdit::textEdited, this, [this] { EditGetFloat(edOuter, StrogPranon.b, true); });
    connect(edRadius, &QLineEdit::textEdited, this, [this] { EditGetFloat(edRadius, StrogPranon.InRad, true); });
    // Both ratio boxes write the one Proportion field. The pointer e is captured by value because
    // the loop variable is gone when the handler runs.
    for (QLineEdit* e : {edRatioA, edRatioB})
        connect(e, &QLineEdit::textEdited, this,
                [this, e] { EditGetFloatInRange(e, StrogPranon.Proportion, 2, 0, 1); });
    // Unlike textEdited, this signal also fires on changes made by code, hence the blocking in
    // FillWorks.
    connect(cbWorkOryg, &QComboBox::currentIndexChanged, this,
            [this] { StrogPranon.ToLineOryg = ChosenWork(cbWorkOryg); });
    connect(cbWorkEpix, &QComboBox::currentIndexChanged, this,
            [this] { StrogPranon.ToLineEpix = ChosenWork(cbWorkEpix); });
    // Comes after the connections, so that the toggle reaches UpdateMethod and greys the boxes of
    // method B.
    rbMethodA->setChecked(true);
}

// A greyed box keeps its text, so switching the method back and forth loses nothing typed.
void TStrogPranonPanel::UpdateMethod()
{
    const bool a = rbMethodA->isChecked();
    edInner->setEnabled(a);
    edOuter->setEnabled(a);
    edRatioA->setEnabled(a);
    edRadius->setEnabled(!a);
    edRatioB->setEnabled(!a);
}

// Resets the method and the works only; sides, slope kinds and typed numbers stay. A null set
// gives empty lists and null works.
void TStrogPranonPanel::FormShow(TSecProjectModel* aSec)
{
    StrogPranon.Sec = aSec;
    rbMethodA->setChecked(true);
    // Needed as a direct call: when method A is already checked, setChecked emits no toggled
    // signal.
    UpdateMethod();
    const TErgasies* erg = aSec ? aSec->Ergasies.get() : nullptr;
    FillWorks(cbWorkOryg, erg, 13);
    FillWorks(cbWorkEpix, erg, 10);
    // FillWorks ran with signals blocked, so the handlers stored nothing; without these two reads
    // the works of an earlier set would stay in use.
    StrogPranon.ToLineOryg = ChosenWork(cbWorkOryg);
    StrogPranon.ToLineEpix = ChosenWork(cbWorkEpix);
}

// Stops at the first failed check and leaves the stored codes as they were. The boxes are tested
// for being empty, not for their value.
bool TStrogPranonPanel::CheckInput()
{
    if (!cbLeft->isChecked() && !cbRight->isChecked())
        return Refuse("Παρακαλώ επιλέξτε την πλευρά υπολογισμού");
    if (!cbOryg->isChecked() && !cbEpix->isChecked())
        return Refuse("Παρακαλώ επιλέξτε τα πρανή υπολογισμού");
    // Only the boxes of the chosen method count; the greyed ones may be empty.
    if (rbMethodA->isChecked()) {
        if (Empty(edOuter))
            return Refuse("Παρακαλώ εισάγετε την οριζόντια απόσταση εξωτερικού σημείου");
        if (Empty(edInner))
            return Refuse("Παρακαλώ εισάγετε την οριζόντια απόσταση εσωτερικού σημείου");
        if (Empty(edRatioA))
            return Refuse("Παρακαλώ εισάγετε το λόγο για τον υπολογισμό του τρίτου σημείου");
    } else {
        if (Empty(edRadius))
            return Refuse("Παρακαλώ εισάγετε την ακτίνα του κύκλου για τον υπολογισμό του εσωτερικού και εξωτερικού "
                          "σημείου");
        if (Empty(edRatioB))
            return Refuse("Παρακαλώ εισάγετε το λόγο για τον υπολογισμό του τρίτου σημείου");
    }
    // At least one side is checked by now, so the last case means right alone: both give 0, left
    // alone 1, right alone 2. Slope kinds are coded the same way, with cut as 1 and fill as 2.
    side = cbLeft->isChecked() && cbRight->isChecked() ? 0 : cbLeft->isChecked() ? 1 : 2;
    mEpixOryg = cbOryg->isChecked() && cbEpix->isChecked() ? 0 : cbOryg->isChecked() ? 1 : 2;
    StrogPranon.useMethod1 = rbMethodA->isChecked();
    return true;
}

// The rounding keeps pointing at this section after the call, until the next Apply replaces it.
void TStrogPranonPanel::Apply(TDiatomh& Dia)
{
    StrogPranon.mDiatomh = &Dia;
    // Has to be taken before DoAdd, because NoteEditByHand needs the lines as they stood before
    // the rounding.
    const std::string before = Dia.LinesBytes();
    // Code 0 is split into one call per side. Side 0 with kind 2 runs DoAdd(1, 2) and then
    // DoAdd(2, 2).
    if (side == 0) {
        StrogPranon.DoAdd(1, mEpixOryg);
        StrogPranon.DoAdd(2, mEpixOryg);
    } else {
        StrogPranon.DoAdd(side, mEpixOryg);
    }
    Dia.NoteEditByHand(before);
}

// ---- the single form ----

TD_StrogPranonForm::TD_StrogPranonForm(QWidget* AOwner, TSecProjectModel* aSec) : QDialog(AOwner), Sec(aSec)
{
    setObjectName("D_StrogPranonForm");
    setWindowTitle(Tr("Στρογγύλευση Πρανών"));
    Panel = new TStrogPranonPanel(this);
    auto* apply = new QPushButton(Tr("Εφαρμογή"), this);
    apply->setObjectName("btnApply");
    apply->setDefault(true);
    auto* close = new QPushButton(Tr("Έξοδος"), this);
    close->setObjectName("btnClose");
    connect(apply, &QPushButton::clicked, this, [this] { ApplyBtnClick(); });
    // Leaves with Accepted whether or not a rounding was applied, so the result does not tell the
    // caller if the section changed.
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Panel);
    all->addLayout(buttons);
}

// The panel is filled on the first show only. A window that is hidden or minimised and shown again
// gets another show event, and filling again would reset the method and works the user chose.
void TD_StrogPranonForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    if (!Shown) {
        Shown = true;
        Panel->FormShow(Sec);
    }
}

// The input is checked first, so its message appears even without a section; a missing set or
// section then ends the click silently. Each press that passes runs the rounding once more.
void TD_StrogPranonForm::ApplyBtnClick()
{
    if (!Panel->CheckInput() || !Sec || !Sec->Diatomh)
        return;
    Panel->Apply(*Sec->Diatomh);
}

// ---- the batch form ----

TD_MazStrogPranonForm::TD_MazStrogPranonForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazStrogPranonForm");
    setWindowTitle(Tr("Μαζική Στρογγύλευση Πρανών"));
    Panel = new TStrogPranonPanel(OptionsHost);
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Panel);
}

void TD_MazStrogPranonForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    Panel->FormShow(aSec);
}

// One check before the run gives one message instead of one per section, and stores the codes that
// DoCalcPerSec relies on.
void TD_MazStrogPranonForm::CalcBtnClick()
{
    if (!Panel->CheckInput())
        return;
    TD_DiaSelectForm::CalcBtnClick();
}

// A null section is passed over. The row is not needed, since the choices are the same for the
// whole batch.
void TD_MazStrogPranonForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (aDia)
        Panel->Apply(*aDia);
}

}  // namespace vialtro

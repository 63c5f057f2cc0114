/*
 * Lets the user set the options of a sections update and connects the update dialogs to the update
 * code through UpdateHooks(). TD_OrizToSecForm is loaded from a TOrizToSecSettings by SetForm,
 * keeps its controls consistent through SetControlStates while the user works, and is written back
 * by GetForm after it is accepted. RegisterUpdateDialogs installs the functions that run this
 * form, the placement dialog that may follow it, the progress window, the two dialogs built on
 * TD_SecToLseForm and the message window. Those functions have to be registered before the update
 * calls the hooks.
 */
#include "updates/ui/d_oriz_to_sec_form.h"

#include "core/translate.h"
#include "sections/works_catalogue.h"
#include "sections/project/sec_project_model.h"
#include "updates/ui/d_maz_sxedia_props_dlg.h"
#include "updates/ui/d_sec_to_lse_form.h"
#include "ui/controls/numeric_edit.h"
#include "ui/workwindow/input_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TD_OrizToSecForm::TD_OrizToSecForm(QWidget* Owner) : QDialog(Owner)
{
    setWindowTitle(Tr("Ενημέρωση Διατομών"));
    auto* layout = new QVBoxLayout(this);

    gbSync = new QGroupBox(Tr("Συγχρονισμός διατομών"), this);
    auto* sync = new QHBoxLayout(gbSync);
    cbAddNew = new QCheckBox(Tr("Προσθήκη νέων"), gbSync);
    cbDeleteOld = new QCheckBox(Tr("Διαγραφή παλιών"), gbSync);
    sync->addWidget(cbAddNew);
    sync->addWidget(cbDeleteOld);
    layout->addWidget(gbSync);

    gbLine = new QGroupBox(Tr("Σημεία από Οριζοντιογραφία"), this);
    auto* line = new QVBoxLayout(gbLine);
    line->addWidget(new QLabel(Tr("Γραμμή στην οποία θα εισαχθούν τα σημεία"), gbLine));
    cbWork = new QComboBox(gbLine);
    line->addWidget(cbWork);
    cbDeleteAll = new QCheckBox(Tr("Δημιουργία διατομών από την αρχή"), gbLine);
    line->addWidget(cbDeleteAll);
    layout->addWidget(gbLine);

    gbCompare = new QGroupBox(Tr("Σύγκριση διατομών"), this);
    auto* compare = new QGridLayout(gbCompare);
    rbStation = new QRadioButton(Tr("με τη Χιλιομετρική Θέση"), gbCompare);
    rbName = new QRadioButton(Tr("με το Όνομα"), gbCompare);
    rbAxisXY = new QRadioButton(Tr("με τις Συντεταγμένες του άξονα"), gbCompare);
    compare->addWidget(rbStation, 0, 0, 1, 2);
    compare->addWidget(rbName, 1, 0, 1, 2);
    compare->addWidget(rbAxisXY, 2, 0, 1, 2);
    compare->addWidget(new QLabel(Tr("Ακρίβεια"), gbCompare), 3, 0);
    xyAcc = new QLineEdit(gbCompare);
    compare->addWidget(xyAcc, 3, 1);
    layout->addWidget(gbCompare);

    gbRange = new QGroupBox(Tr("Από μέχρι Χ.Θ."), this);
    auto* range = new QGridLayout(gbRange);
    cbPartial = new QCheckBox(Tr("Μερική ενημέρωση διατομών"), gbRange);
    edFrom = new QLineEdit(gbRange);
    edTo = new QLineEdit(gbRange);
    range->addWidget(cbPartial, 0, 0, 1, 2);
    range->addWidget(edFrom, 1, 0);
    range->addWidget(edTo, 1, 1);
    layout->addWidget(gbRange);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnCancel = new QPushButton(Tr("Άκυρο"), this);
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so it shrinks when SetForm hides a group and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // These are the same three reads as in GetForm, so a form accepted here can be read back
    // there.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        double v = 0;
        if (EditGetFloat(xyAcc, v, false, 3) && EditGetFloat(edFrom, v, true, 3) && EditGetFloat(edTo, v, true, 3))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(xyAcc, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(xyAcc, v, false, 3);
    });
    for (QLineEdit* box : {edFrom, edTo}) {
        connect(box, &QLineEdit::textEdited, this, [box] {
            double v = 0;
            EditGetFloat(box, v, true, 3);
        });
        // Clamped when editing ends, not on each key: with a minimum of 1000, the "1" that begins
        // "1500" would at once be replaced by 1000.
        connect(box, &QLineEdit::editingFinished, this, [this, box] { ClampBox(box); });
    }
    connect(edTo, &QLineEdit::textChanged, this, [this] { SetControlStates(); });
    // This signal also fires while SetForm clears and fills the list; FSetting keeps
    // SetControlStates quiet until the form is complete.
    connect(cbWork, &QComboBox::currentIndexChanged, this, [this] { SetControlStates(); });
    connect(cbAddNew, &QCheckBox::clicked, this, [this] { SetControlStates(); });
    connect(cbPartial, &QCheckBox::clicked, this, [this] { SetControlStates(); });
    // Building from scratch implies adding new sections, matching by station and the full range.
    // clicked is not emitted by setChecked, so loading the form does not force these choices, and
    // the states need the explicit call below. Unticking the box enables the controls again but
    // does not bring back their earlier values.
    connect(cbDeleteAll, &QCheckBox::clicked, this, [this] {
        if (cbDeleteAll->isChecked()) {
            cbAddNew->setChecked(true);
            rbStation->setChecked(true);
            cbPartial->setChecked(false);
        }
        SetControlStates();
    });
    // toggled rather than clicked, because the button also goes off when rbStation is checked from
    // code, and the accuracy box has to follow.
    connect(rbAxisXY, &QRadioButton::toggled, this, [this] { SetControlStates(); });
}

void TD_OrizToSecForm::ClampBox(QLineEdit* Box)
{
    double v = 0;
    EditGetFloat(Box, v, true, 3);
    // std::clamp needs its lower bound not above the upper one, and the inner max ensures that.
    // For a range of 0 to 1250.5, 2000 becomes 1250.5; with a minimum of 500 and a maximum of 0
    // both bounds are 500.
    const double clamped = std::clamp(v, MinKilopos, std::max(MinKilopos, MaxKilopos));
    // Text already within the range is left as typed.
    if (clamped != v)
        EditSetFloat(Box, clamped, 3);
}

// The fallback 1 is also the code for which SetControlStates enables the synchronisation options,
// so an empty list leaves them available.
int32_t TD_OrizToSecForm::ChosenWork() const
{
    if (cbWork->count() == 0 || cbWork->currentIndex() < 0)
        return 1;
    return cbWork->currentData().toInt();
}

void TD_OrizToSecForm::SetForm(const TOrizToSecSettings& S)
{
    // Filling the controls emits signals that lead to SetControlStates; the flag holds it off
    // while half of the form still has old values.
    FSetting = true;
    MinKilopos = S.MinKilopos;
    MaxKilopos = S.MaxKilopos;
    cbWork->clear();
    int selected = -1;
    for (const auto& work : S.Works) {
        cbWork->addItem(QString::fromStdString(work.Text), work.Code);
        // The first work with the wanted code wins. If none has it the first entry is selected,
        // and an empty list gets -1.
        if (work.Code == S.WorkCode && selected < 0)
            selected = cbWork->count() - 1;
    }
    cbWork->setCurrentIndex(selected >= 0 ? selected : (cbWork->count() > 0 ? 0 : -1));
    cbAddNew->setChecked(S.AddNew);
    cbDeleteOld->setChecked(S.DeleteOld);
    cbDeleteAll->setChecked(S.DeleteAll);
    rbStation->setChecked(S.MatchMode == 2);
    rbName->setChecked(S.MatchMode == 1);
    // A mode other than 1 or 2 selects matching by axis coordinates. GetForm writes that choice as
    // 3, so a 0 loaded here comes back as 3.
    rbAxisXY->setChecked(S.MatchMode != 1 && S.MatchMode != 2);
    EditSetFloat(xyAcc, S.XYTolerance, 3);
    cbPartial->setChecked(S.Partial);
    EditSetFloat(edFrom, S.From, 3);
    EditSetFloat(edTo, S.To, 3);
    gbSync->setVisible(S.DoSync);
    gbLine->setVisible(S.ReadGround);
    // Has to be reset before the next call, which would otherwise return at once.
    FSetting = false;
    SetControlStates();
    adjustSize();
}

bool TD_OrizToSecForm::GetForm(TOrizToSecSettings& S)
{
    // The three boxes are read into locals first, so a failure leaves S as it was. MinKilopos and
    // MaxKilopos are input for the form and are not written back.
    double acc = 0, from = 0, to = 0;
    if (!EditGetFloat(xyAcc, acc, false, 3) || !EditGetFloat(edFrom, from, true, 3) ||
        !EditGetFloat(edTo, to, true, 3))
        return false;
    S.AddNew = cbAddNew->isChecked();
    S.DeleteOld = cbDeleteOld->isChecked();
    S.DeleteAll = cbDeleteAll->isChecked();
    S.WorkCode = ChosenWork();
    S.MatchMode = rbStation->isChecked() ? 2 : rbName->isChecked() ? 1 : 3;
    S.XYTolerance = acc;
    S.Partial = cbPartial->isChecked();
    S.From = from;
    S.To = to;
    return true;
}

// Works out the enabled states anew from the present choices, so it can be called at any time and
// in any order. It changes no check or text.
void TD_OrizToSecForm::SetControlStates()
{
    if (FSetting)
        return;
    // Adding, deleting and rebuilding sections are offered for work 1 alone; matching and range do
    // not depend on the work.
    const bool optsEnabled = ChosenWork() == 1;
    const bool deleteAll = cbDeleteAll->isChecked();
    cbDeleteAll->setEnabled(optsEnabled);
    cbAddNew->setEnabled(optsEnabled && !deleteAll);
    cbDeleteOld->setEnabled(optsEnabled && !deleteAll);
    rbStation->setEnabled(!deleteAll);
    rbName->setEnabled(!deleteAll);
    rbAxisXY->setEnabled(!deleteAll);
    // The tolerance matters when sections are matched by axis coordinates, so the box follows that
    // button.
    xyAcc->setEnabled(!deleteAll && rbAxisXY->isChecked());
    cbPartial->setEnabled(!deleteAll);
    const bool partial = !deleteAll && cbPartial->isChecked();
    edFrom->setEnabled(partial);
    edTo->setEnabled(partial);
}

void RegisterUpdateDialogs()
{
    TUpdateHooks& hooks = UpdateHooks();
    // False means cancelled in either dialog. When the placement dialog is cancelled, Settings
    // already holds the first dialog's choices, while CurveParams is unchanged.
    hooks.OrizToSecDialog = [](TOrizToSecSettings& Settings) {
        TD_OrizToSecForm dialog(QApplication::activeWindow());
        dialog.SetForm(Settings);
        if (dialog.exec() != QDialog::Accepted || !dialog.GetForm(Settings))
            return false;
        // A line of a layer, solid or wall work asks for its placement.
        if (!Settings.Catalogue)
            return true;
        const int32_t family = Settings.Catalogue->Ergasia(Settings.WorkCode).fCode();
        if (family != 6 && family != 8 && family != 12)
            return true;
        TD_MazSxediaPropsDlg props(QApplication::activeWindow());
        // The catalogue goes in first because SetTab looks up the family and the works in it.
        props.aErg = Settings.Catalogue;
        props.SetTab(Settings.WorkCode);
        if (props.exec() != QDialog::Accepted)
            return false;
        return props.GetParams(Settings.CurveParams);
    };
    // The stations' ground sampled by the update: a progress window over the
    // program's while it takes longer than half a second.
    hooks.SectionProgress = [](int32_t Done, int32_t Count) {
        // Static, so the window lives from one call to the next; QPointer turns null by itself
        // when the window is destroyed, with its parent or below.
        static QPointer<QProgressDialog> progress;
        // No window is made when there is nothing left to do. With Count 40, a call with Done 0
        // creates it, later ones move it on and Done 40 removes it.
        if (!progress && Done < Count) {
            progress = new QProgressDialog(Tr("Ενημέρωση Διατομών"), QString(), 0, Count, QApplication::activeWindow());
            progress->setWindowTitle(Tr("Γίνεται υπολογισμός:"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(500);
            // With both off, reaching the maximum neither hides nor resets the dialog; the delete
            // below ends it.
            progress->setAutoClose(false);
            progress->setAutoReset(false);
        }
        if (!progress)
            return;
        progress->setMaximum(Count);
        progress->setValue(Done);
        // setValue on a modal dialog processes events, so the window may be gone by now; deleting
        // a null pointer does nothing.
        if (Done >= Count)
            delete progress;
    };
    hooks.SecToLseDialog = [](TSec& Set, TFromSecUpdateRec& Choice) {
        TD_SecToLseForm dialog(QApplication::activeWindow());
        // A set that is not a TSecProjectModel gives null here, and the form then receives null
        // for both works and diagrams.
        auto* model = dynamic_cast<TSecProjectModel*>(&Set);
        dialog.SetForm(model ? model->Ergasies.get() : nullptr, model ? model->Diagrammata() : nullptr);
        const bool ok = dialog.exec() == QDialog::Accepted;
        // Runs whatever the result, so Choice takes the form's entries on cancel too; the return
        // value tells the two cases apart.
        dialog.GetFormData(Choice);
        return ok;
    };
    hooks.SecToHorDialog = [](TSec& Set, TFromSecUpdateRec& Choice) {
        TD_SecToLseForm dialog(QApplication::activeWindow());
        dialog.setWindowTitle(Tr("Ενημέρωση Οριζοντιογραφίας"));
        dialog.lbName->setText(Tr("Επίπεδο Οριζοντιογραφίας που θα δημιουργηθεί"));
        auto* model = dynamic_cast<TSecProjectModel*>(&Set);
        const TErgasies* works = model ? model->Ergasies.get() : nullptr;
        const TDiagrammata* diagrams = model ? model->Diagrammata() : nullptr;
        // A negative xMode means there is no earlier choice to restore, so the form starts with
        // its defaults. Otherwise the frame and the name are filled from Choice.
        if (Choice.xMode < 0) {
            dialog.SetForm(works, diagrams);
            // Set after SetForm, which puts its own default name in the box; the same order holds
            // for the cached branch.
            dialog.edName->setText(Tr("Νέα ενότητα"));
        } else {
            dialog.SetFormCached(works, diagrams, Choice);
            dialog.edName->setText(QString::fromStdString(Choice.Name));
        }
        const bool ok = dialog.exec() == QDialog::Accepted;
        dialog.GetFormData(Choice);
        return ok;
    };
    hooks.ShowMessages = [](const std::vector<std::string>& Messages) {
        ShowErrorMessages(QApplication::activeWindow(), Messages);
    };
}

}  // namespace vialtro

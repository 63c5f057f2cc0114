/*
 * Applies one of four operations to all the ticked sections: delete them, clear their lines, shift
 * the lines or give the lines another work. rbClick keeps the chosen operation in aMode, and
 * DoCalculations reads it from there. That method checks the choice, asks for confirmation and
 * then either deletes sections or runs one editing loop over them. The window can supply
 * DeleteSections, EditLines and AfterNewCurrent to take part in these steps; without the first two
 * the form does the work itself. Redrawing, reloading the current section and the message come
 * last.
 */
#include "sections/batch/maz_diax_diats_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "sections/batch/work_combo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/context_help.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

constexpr int32_t GuideWork = 27;

// Only Yes counts as consent; any other result of the box stops the operation.
bool AskToGoOn(const std::string& text)
{
    return ShowMessageBoxEx(text + "\r\n" + TranslateText("Θέλετε να συνεχίσετε;"), TMsgKind::Confirmation,
                            MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

}  // namespace

TD_MazDiaxDiatsForm::TD_MazDiaxDiatsForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazDiaxDiatsForm");
    SetHelpContext(*this, 2170);
    setWindowTitle(Tr("Μαζική Διαχείριση Διατομών"));
    CalcBtn->setText(Tr("Εφαρμογή"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(OptionsHost);
    auto* g = new QGridLayout(group);
    // The place in this array is the mode number that rbClick and DoCalculations test, so a change
    // of order here must be made there and in the question texts too.
    const char* captions[4] = {"Διαγραφή διατομών", "Διαγραφή όλων των γραμμών των διατομών",
                               "Μετατόπιση γραμμών διατομών", "Μετατροπή γραμμών διατομών σε"};
    // Counted apart from m because some modes take extra rows: the buttons land on rows 0, 1, 3
    // and 6, and the list of works on row 7.
    int row = 0;
    for (int m = 0; m < 4; ++m) {
        rbMode[m] = new QRadioButton(Tr(captions[m]), group);
        g->addWidget(rbMode[m], row++, 0, 1, 3);
        // clicked is sent for the user's clicks and not for setChecked, which is why
        // InitializeForm calls rbClick(0) itself after ticking the first button.
        connect(rbMode[m], &QRadioButton::clicked, this, [this, m] { rbClick(m); });
        if (m == 1)
            g->addWidget(new QLabel(Tr("(εκτός του Φυσικού εδάφους)"), group), row++, 0, 1, 3);
        if (m == 2) {
            edDx = new QLineEdit(group);
            edDh = new QLineEdit(group);
            edDx->setToolTip(Tr("Θετική προς τα δεξιά,  αρνητική προς τα αριστερά"));
            edDh->setToolTip(Tr("Θετικό προς τα πάνω, αρνητικό προς τα κάτω."));
            g->addWidget(new QLabel("Δx", group), row, 1);
            g->addWidget(edDx, row++, 2);
            g->addWidget(new QLabel("Δh", group), row, 1);
            g->addWidget(edDh, row++, 2);
            for (QLineEdit* e : {edDx, edDh})
                connect(e, &QLineEdit::textEdited, this, [this, e] { EditGetFloat(e, e == edDx ? Dx : Dh, true); });
        }
    }
    cbWork = new QComboBox(group);
    cbWork->setObjectName("cbWork");
    g->addWidget(cbWork, row++, 1, 1, 2);
    l->addWidget(group);
    l->addStretch(1);
}

void TD_MazDiaxDiatsForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    Dx = Dh = 0;
    EditSetFloat(edDx, Dx);
    EditSetFloat(edDh, Dh);
    rbMode[0]->setChecked(true);
    FillBatchWorkCombo(cbWork, aSec, GuideWork, {19, 5});
    rbClick(0);
}

void TD_MazDiaxDiatsForm::rbClick(int Mode)
{
    aMode = Mode;
    edDx->setEnabled(Mode == 2);
    edDh->setEnabled(Mode == 2);
    cbWork->setEnabled(Mode == 3);
}

bool TD_MazDiaxDiatsForm::DoCalculations()
{
    if (!aSec)
        return true;
    TSec& set = *aSec;
    // Comes before anything is changed and is matched by ReloadDiatomh near the end, after the
    // sections have been edited or deleted.
    set.SaveDiatomh();
    const int32_t chosen = static_cast<int32_t>(
        std::count_if(set.SecIndex.begin(), set.SecIndex.end(), [](const TIndexItem* i) { return i->Checked; }));
    if (chosen == 0) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει καμία διατομή."), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return true;
    }
    EditGetFloat(edDx, Dx, true);
    EditGetFloat(edDh, Dh, true);
    const TErgasiaItem* work = BatchComboWork(cbWork);
    const std::string workName = work ? work->Name : std::string();
    const std::string groundName = aSec->Ergasies ? aSec->Ergasies->GeteName(1) : std::string();
    const char* questions[3] = {"Οι επιλεγμένες διατομές θα διαγραφούν οριστικά.",
                                "Θα διαγραφούν οριστικά οι γραμμές των επιλεγμένων διατομών.",
                                "Θα μετατοπιστούν οριστικά οι γραμμές των επιλεγμένων διατομών."};
    const std::string question =
        aMode < 3 ? TranslateText(questions[aMode])
                  : TranslateTextFmt("Όλες οι γραμμές των επιλεγμένων διατομών (εκτός από την \"%s\")", {groundName}) +
                        "\r\n" + TranslateTextFmt("θα μετατραπούν σε \"%s\".", {workName});
    // The conversion needs a target. The loop below uses work without testing it again and relies
    // on this exit.
    if (aMode == 3 && !work)
        return true;
    if (!AskToGoOn(question))
        return true;
    ProgressBar->setRange(0, chosen);
    ProgressBar->setValue(0);
    ProgressBar->show();
    std::string report;
    if (aMode == 0) {
        // The first section left becomes current.
        int32_t keepId = -1;
        std::vector<int32_t> at;
        // Walking from the end puts the highest index first, so each deletion leaves the indexes
        // still to come valid. With sections 0 to 4 and 1 and 3 ticked, at becomes {3, 1}; in
        // rising order, removing 1 would move section 3 to index 2. keepId is overwritten on the
        // way and ends as the id of section 0, the lowest one not ticked; it stays -1 if all are
        // ticked.
        for (int32_t i = set.SecIndex.Count() - 1; i >= 0; --i)
            if (set.SecIndex[i]->Checked)
                at.push_back(i);
            else
                keepId = set.SecIndex[i]->id;
        // The window's step needs a section left to hold it; every section
        // deleted leaves the placeholder current.
        if (DeleteSections && keepId >= 0) {
            DeleteSections(at, keepId);
        } else {
            // The drawing lets go of its selection and current item before the sections are
            // deleted.
            if (Grx) {
                Grx->ClearSelected();
                Grx->SetCurrentItem(nullptr);
            }
            for (int32_t i : at)
                set.DelDiatByIndex(i);
            TDiatomh* current = keepId >= 0 ? set.GetCSectionById(keepId) : set.EnsurePlaceholder(true);
            set.DiatomhId = current ? current->id() : -1;
            if (TProject* project = keepId < 0 ? aSec->Project() : nullptr)
                project->MarkChanged();
        }
        FillDiatList();
        report = TranslateTextFmt("Ολοκληρώθηκε η διαγραφή %s διατομών.", {std::to_string(chosen)});
    } else {
        // The loop is kept in a lambda so that EditLines can wrap it in a step of its own. It
        // captures local variables by reference, so EditLines has to run it before returning and
        // must not store it for later.
        const auto edit = [&] {
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            if (!set.SecIndex[i]->Checked)
                continue;
            TDiatomh* d = set.GetCSectionByIndex(i);
            if (!d)
                continue;
            // A plain pointer to the list the set owns, so messages raised while editing this
            // section reach the set's list.
            d->Errors = set.Errors.get();
            // The state of the lines before the edit, for NoteEditByHand at the end of the round;
            // reading it any later would lose the comparison.
            const std::string before = d->LinesBytes();
            if (aMode == 1) {
                d->Reset(true);
                d->CalcOk = false;
            } else if (aMode == 2) {
                // Curves and Embada move by the same amounts so that they stay in step. Dx = -0.5
                // and Dh = 0.2 shift both 0.5 to the left and 0.2 up.
                for (TCurve* c : d->Curves)
                    c->Translate(Dx, Dh, 0);
                for (TEmbado* e : d->Embada)
                    e->Translate(Dx, Dh, 0);
            } else {
                for (TCurve* c : d->Curves)
                    if (c->fCode > 0 && c->fCode != 2) {
                        c->fCode = work->fCode();
                        c->SeteCode(work->eCode());
                        c->AutoRemove = false;
                    }
                // Emptied because their contents were made for the codes the curves had before.
                d->Embada.Clear();
                d->CalcedSthles.Clear();
            }
            d->NoteEditByHand(before);
            ProgressBar->setValue(ProgressBar->value() + 1);
        }
        };
        if (EditLines)
            EditLines(edit);
        else
            edit();
        const char* done[3] = {"Ολοκληρώθηκε η διαγραφή των γραμμών σε %s διατομές.",
                               "Ολοκληρώθηκε η μετατόπιση των γραμμών σε %s διατομές.", ""};
        // Mode 0 has its own branch above, so modes 1 and 2 read entries 0 and 1; mode 3 builds
        // its text with the name of the work.
        report = aMode < 3 ? TranslateTextFmt(done[aMode - 1], {std::to_string(chosen)})
                           : TranslateTextFmt("Ολοκληρώθηκε η μετατροπή των γραμμών σε \"%s\" σε %s διατομές.",
                                              {workName, std::to_string(chosen)});
    }
    RedrawList();
    set.ReloadDiatomh();
    ProgressBar->hide();
    if (AfterNewCurrent)
        AfterNewCurrent();
    if (set.Errors)
        set.Errors->AddMsg(secInfo, nullptr, report);
    // The method returns true on every path, also when nothing is ticked or the user declines, so
    // the result does not tell whether anything changed.
    return true;
}

}  // namespace vialtro

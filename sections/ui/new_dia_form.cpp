/*
 * Proposes a chainage and a name when the dialog shows, checks what was typed, then adds an empty
 * section or copies the current one. btnOkClick picks NewSection or CopySection by CopyMode. Both
 * save the current section, move the set's current section and its id together, reload and accept.
 * A refusal returns without accept, so the dialog stays open for another try. Without aSec nothing
 * is proposed and OK does nothing.
 */
#include "sections/ui/new_dia_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "graphics/grx.h"
#include "profile/ui/dialog_buttons.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/ui/chainage_input.h"
#include "ui/controls/numeric_edit.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

TD_NewDiaForm::TD_NewDiaForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_NewDiaForm");
    setWindowTitle(Tr("Νέα διατομή"));
    edName = new QLineEdit(this);
    edName->setObjectName("edName");
    edKm = new QLineEdit(this);
    edKm->setObjectName("edKm");
    auto* form = new QFormLayout;
    form->addRow(Tr("Όνομα διατομής :"), edName);
    form->addRow(Tr("Χιλ. Θέση (m) :"), edKm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(*this, btnOk, "btnOk", btnCancel, "btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    // The value read here is discarded; btnOkClick reads the box again through ReadChainageBox.
    connect(edKm, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edKm, v, true);
    });
}

// The proposals wait for the show event because CopyMode and aSec are set only after construction.
void TD_NewDiaForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    FormShow();
}

void TD_NewDiaForm::keyReleaseEvent(QKeyEvent* E)
{
    if (E->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(E);
}

void TD_NewDiaForm::FormShow()
{
    if (CopyMode)
        setWindowTitle(Tr("Αντιγραφή διατομής"));
    if (!aSec || !aSec->Diatomh)
        return;
    const TSecIndexList& index = aSec->SecIndex;
    const int32_t p = index.idExist(aSec->DiatomhId);
    if (p >= 0 && index[p]->IsPlaceholder()) {
        // The placeholder has no chainage to go on from: the set's start,
        // or 20 m before its first section, and a name of the user's.
        EditSetFloat(edKm, p + 1 < index.Count() ? index[p + 1]->GetKmPos() - 20 : aSec->SetStartKilometer(), 3);
        edName->clear();
        return;
    }
    // With the current section at 100 the proposal is 120 when it is the last one, and 130 when
    // the next stands at 160. A section without a place in the index (p below 0) also keeps the
    // plus 20.
    double km = aSec->Diatomh->GetKmPos() + 20;
    if (p >= 0 && p + 1 < index.Count())
        km = (index[p]->GetKmPos() + index[p + 1]->GetKmPos()) / 2;
    EditSetFloat(edKm, km, 3);
    edName->setText(QString::fromStdString(aSec->Diatomh->Name() + "'"));
}

void TD_NewDiaForm::btnOkClick()
{
    if (!aSec)
        return;
    const std::string name = edName->text().trimmed().toStdString();
    if (CopyMode) {
        if (name.empty()) {
            ShowMessageBox(TranslateText("Το όνομα της διατομής δεν μπορεί να είναι κενό."), TMsgKind::Error);
            return;
        }
        double km = 0;
        if (!ReadChainageBox(edKm, km))
            return;
        // A used chainage is not refused in copy mode; CopySection asks whether to overwrite the
        // section there.
        CopySection(name, km);
        return;
    }
    // A chainage that cannot be read is refused on its own; an empty name
    // and a used chainage are told in one message.
    double km = 0;
    if (!ReadChainageBox(edKm, km))
        return;
    std::string message;
    if (name.empty())
        message = TranslateText("Το όνομα της διατομής δεν μπορεί να είναι κενό.");
    // The result is an index, so 0 also means the chainage is taken; only a negative value means
    // it is free.
    if (aSec->SecIndex.KmPosExist(km, StationTolerance) >= 0) {
        if (!message.empty())
            message += "\r";
        message += TranslateText("Αυτή η χιλιομετρική θέση χρησιμοποιείται από άλλη διατομή.");
    }
    if (!message.empty()) {
        ShowMessageBox(message, TMsgKind::Error);
        return;
    }
    NewSection(name, km);
}

void TD_NewDiaForm::NewSection(const std::string& Name, double KmPos)
{
    // Has to run while aSec->Diatomh still is the section being left.
    aSec->SaveDiatomh();
    TDiatomh* d = nullptr;
    if (!aSec->NewDiatByKmPos(Name, KmPos, DiaMode::dmIndexed, d) || !d)
        return;
    if (aGrx)
        aGrx->ClearSelected();
    // A section made by hand at a station of the user's: the plan's update
    // would drop it.
    d->HandEdited = true;
    aSec->Diatomh = d;
    aSec->DiatomhId = d->id();
    // Follows the switch to the new section, since the placeholder may itself have been the
    // current section until then.
    aSec->DropEmptyPlaceholder();
    aSec->ReloadDiatomh();
    accept();
}

void TD_NewDiaForm::CopySection(const std::string& Name, double KmPos)
{
    // Kept in a local because aSec->Diatomh is moved to the target before the method ends.
    TDiatomh* source = aSec->Diatomh;
    if (!source)
        return;
    TDiatomh* target = nullptr;
    const int32_t at = aSec->SecIndex.KmPosExist(KmPos, StationTolerance);
    if (at >= 0) {
        target = aSec->GetCSectionByIndex(at);
        // The section would be emptied before it is copied into itself.
        if (target == source) {
            ShowMessageBox(TranslateText("Η διατομή δεν μπορεί να αντιγραφεί στη δική της χιλιομετρική θέση."),
                           TMsgKind::Error);
            return;
        }
        const std::string ask = TranslateTextFmt("Υπάρχει η διατομή %s στην ίδια Χ.Θ.", {target->Name()}) + "\r" +
                                TranslateText("Να επικαλυφθεί;");
        // Any answer but Yes leaves here, before anything has been saved, reset or created.
        if (ShowMessageBoxEx(ask, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            return;
    }
    aSec->SaveDiatomh();
    // An overwritten section stays the same object and is only reset; a new one is created just
    // when the chainage was free.
    if (target)
        target->Reset(false);
    else if (!aSec->NewDiatByKmPos(Name, KmPos, DiaMode::dmIndexed, target))
        target = nullptr;
    if (!target)
        return;
    if (aGrx)
        aGrx->ClearSelected();
    source->CopyPropertiesTo(*target, false);
    source->CopyCurvesEmbadaTo(*target);
    target->HandEdited = true;
    aSec->Diatomh = target;
    aSec->DiatomhId = target->id();
    aSec->DropEmptyPlaceholder();
    aSec->ReloadDiatomh();
    accept();
}

}  // namespace vialtro

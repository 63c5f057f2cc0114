/*
 * Asks for a section's name and chainage and allows acceptance only with a non-blank name.
 */
#include "sections/ui/get_sec_name_km_dlg.h"

#include "core/translate.h"
#include "profile/ui/dialog_buttons.h"
#include "ui/controls/numeric_edit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

TD_GetSecNameKmDlg::TD_GetSecNameKmDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_GetSecNameKmDlg");
    edName = new QLineEdit(this);
    edName->setObjectName("edName");
    edKm = new QLineEdit(this);
    edKm->setObjectName("edKm");
    auto* form = new QFormLayout;
    form->addRow(Tr("Όνομα διατομής#CSEC#"), edName);
    form->addRow(Tr("Χιλ. θέση"), edKm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // Creates both buttons, so it must precede the connections and edNameChange, which use btnOk.
    layout->addLayout(OkCancelRow(*this, btnOk, "btnOk", btnCancel, "btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(edName, &QLineEdit::textChanged, this, [this] { edNameChange(); });
    // textEdited answers typing but not setText, so the opener's filling of the box does not run
    // this; the parsed number is not kept.
    connect(edKm, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edKm, v, true);
    });
    // No textChanged has fired yet, so the button's first state is set by hand.
    edNameChange();
}

void TD_GetSecNameKmDlg::edNameChange() { btnOk->setEnabled(!edName->text().trimmed().isEmpty()); }

}  // namespace vialtro

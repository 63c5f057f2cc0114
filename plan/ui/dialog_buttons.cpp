/*
 * Adds a row with a translated accept button and reject button to the end of a dialog's layout.
 */
#include "plan/ui/dialog_buttons.h"

#include "core/translate.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

void AddDialogButtons(QDialog* Dialog, QVBoxLayout* Layout, const char* Ok, const char* Cancel)
{
    // The dialog, as parent, owns the box and the box owns its buttons, so nothing is deleted
    // here.
    auto* buttons = new QDialogButtonBox(Dialog);
    QPushButton* ok = buttons->addButton(QString::fromStdString(TranslateText(Ok)), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    buttons->addButton(QString::fromStdString(TranslateText(Cancel)), QDialogButtonBox::RejectRole)
        ->setObjectName("CancelButton");
    QObject::connect(buttons, &QDialogButtonBox::accepted, Dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
    Layout->addWidget(buttons);
}

}  // namespace vialtro

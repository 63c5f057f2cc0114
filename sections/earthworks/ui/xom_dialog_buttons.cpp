/*
 * Builds one button row for a dialog, wires OK and Cancel, and hands back all four buttons; Save
 * and Load come unconnected, for the caller to attach its own handlers.
 */
#include "sections/earthworks/ui/xom_dialog_buttons.h"

#include "core/translate.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

TXomDialogButtons AddXomDialogButtons(QDialog& dialog, QVBoxLayout& layout)
{
    auto t = [](const char* greek) { return QString::fromStdString(TranslateText(greek)); };
    TXomDialogButtons b;
    auto* row = new QHBoxLayout;
    const QString def = QString::fromUtf8("\"") + t("Εξ' Ορισμού") + "\"";
    b.Save = new QPushButton(t("Σώσε ") + def, &dialog);
    b.Load = new QPushButton(t("Φόρτωσε ") + def, &dialog);
    b.Ok = new QPushButton(t("Εντάξει"), &dialog);
    b.Cancel = new QPushButton(t("Άκυρο"), &dialog);
    // Enter in one of the dialog's edits presses OK.
    b.Ok->setDefault(true);
    row->addWidget(b.Save);
    row->addWidget(b.Load);
    // The stretch keeps Save and Load at the left and pushes OK and Cancel to the right.
    row->addStretch(1);
    row->addWidget(b.Ok);
    row->addWidget(b.Cancel);
    layout.addLayout(row);
    QObject::connect(b.Ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(b.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return b;
}

}  // namespace vialtro

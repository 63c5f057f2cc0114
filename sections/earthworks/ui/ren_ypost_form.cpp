/*
 * Asks for a new title with a label, an edit box and two buttons, and reports the answer through
 * the dialog's result code.
 */
#include "sections/earthworks/ui/ren_ypost_form.h"

#include "core/translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

// Label1 and Edit1 start empty: the caller sets the question and the current title, and reads
// Edit1 after acceptance.
TD_RenYpostForm::TD_RenYpostForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_RenYpostForm");
    setWindowTitle(QString::fromStdString(TranslateText("Μετονομασία Υποστήλης")));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit1->setMinimumWidth(260);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(QString::fromStdString(TranslateText("Εντάξει")), this);
    BitBtn1 = new QPushButton(QString::fromStdString(TranslateText("Άκυρο")), this);
    // Enter in the edit box presses this button, so it accepts the dialog.
    BitBtn2->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace vialtro

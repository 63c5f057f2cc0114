/*
 * Asks for a text of several lines in a modal dialog and hands it back only when accepted.
 * InputMultilineText fills the editor before running the dialog, so the show event finds the text
 * in place and can put the caret at its end. The buttons and Escape end the dialog through accept
 * or reject, and that result decides whether the caller's string is written.
 */
#include "graphics/ui/inp_multiline_text_form.h"

#include "core/translate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Text(const char* greek) { return QString::fromStdString(TranslateText(greek)); }

}  // namespace

TInpMultilineTextForm::TInpMultilineTextForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("InpMultilineTextForm");
    setWindowTitle(Text("Εισαγωγή κειμένου"));
    setFont(QFont("Tahoma", 8));
    resize(325, 247);
    edText = new QPlainTextEdit(this);
    edText->setObjectName("edText");
    btnOK = new QPushButton(Text("Εντάξει"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(Text("Άκυρο"), this);
    btnCancel->setObjectName("btnCancel");
    // Without this, Cancel would become the default button whenever it had the focus.
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edText, 1);
    layout->addLayout(buttons);
}

void TInpMultilineTextForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // textCursor returns a copy, so the moved cursor has to be set back to take effect.
    QTextCursor cursor = edText->textCursor();
    cursor.movePosition(QTextCursor::End);
    edText->setTextCursor(cursor);
    edText->setFocus();
}

void TInpMultilineTextForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool InputMultilineText(QWidget* owner, std::string& text)
{
    TInpMultilineTextForm form(owner);
    form.edText->setPlainText(QString::fromStdString(text));
    if (form.exec() != QDialog::Accepted)
        return false;
    // The editor separates lines with LF, so a text that came in with CR LF returns with LF.
    text = form.edText->toPlainText().toStdString();
    return true;
}

}  // namespace vialtro

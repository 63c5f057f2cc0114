/*
 * Builds a dialog with a text area over a sunken line and a right-aligned button, and appends
 * entries to the text. The constructor makes the widgets as children of the dialog, so Qt deletes
 * them with it and the public pointers must not be deleted by a holder. Each AddInfo call writes
 * below the entries already there.
 */
#include "graphics/ui/user_info_form.h"

#include "core/translate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Text(const char* greek) { return QString::fromStdString(TranslateText(greek)); }

}  // namespace

TUserInfoForm::TUserInfoForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("UserInfoForm");
    setWindowTitle(Text("Πληροφορίες"));
    setFont(QFont("Tahoma", 8));
    resize(464, 349);
    setMinimumSize(200, 200);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    QPalette palette = Memo1->palette();
    // Base is the colour behind the text, so the area takes on the look of a button face.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo1->setPalette(palette);
    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    OKButton = new QPushButton(Text("Εντάξει"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
}

void TUserInfoForm::AddInfo(const std::string& Title, const std::string& s)
{
    const QString time = QTime::currentTime().toString("HH:mm:ss");
    // A line break inside Title or s would add further lines to the entry.
    Memo1->appendPlainText(time + " : " + QString::fromStdString(Title));
    Memo1->appendPlainText("  " + QString::fromStdString(s));
    Memo1->appendPlainText(QString());
}

}  // namespace vialtro

/*
 * Small modal dialogs laid out in code, each with a function that fills it, runs it and returns
 * the answer. The constructors make the widgets and connect the buttons; the functions then set
 * captions, prompts and starting values before exec and read the widgets back after it. The dialog
 * objects live on the stack of these functions, so their widgets are gone once the answer is
 * returned.
 */
#include "ui/dialogs/small_input_dialogs.h"

#include "core/translate.h"
#include "ui/controls/numeric_edit.h"
#include "ui/form_translation.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vialtro {

// The translated text (members reach it qualified, past QObject::tr).
static QString tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

namespace {

// The layout has to be installed already, since it is dereferenced here. The flags leave a title
// bar without the system menu or close button, and the size constraint ties the window to its
// contents, so the user cannot resize it.
void FixedDialog(QDialog& d)
{
    d.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The stretch pushes the buttons to the right edge. A null cancel gives a row with OK alone. The
// row has no owner until the caller adds it to a layout.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    if (cancel)
        row->addWidget(cancel);
    return row;
}

}  // namespace

// ---- by name, chainage or axis ----

TD_AskNameKmDlg::TD_AskNameKmDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TD_AskNameKmDlg");
    setProperty("HelpContext", 1000);
    setWindowTitle(vialtro::tr("Ενημέρωση"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(vialtro::tr("Θέλετε η ενημέρωση να γίνει με βάση :"), this);
    rbByKm = new QRadioButton(vialtro::tr("τη Χιλιομετρική Θέση"), this);
    rbByName = new QRadioButton(vialtro::tr("το Όνομα"), this);
    rbByXY = new QRadioButton(vialtro::tr("το XY του άξονα"), this);
    NameBtn = new QPushButton(vialtro::tr("Εντάξει"), this);
    NameBtn->setDefault(true);
    // The three radio buttons share a parent and so exclude one another. Starting with chainage
    // means that one is always chosen, and it matches the answer given for a dismissed dialog.
    rbByKm->setChecked(true);
    layout->addWidget(Label1);
    layout->addWidget(rbByKm);
    layout->addWidget(rbByName);
    layout->addWidget(rbByXY);
    layout->addLayout(ButtonRow(NameBtn, nullptr));
    setTabOrder(rbByKm, rbByName);
    connect(NameBtn, &QPushButton::clicked, this, [this] { NameBtnClick(); });
    FixedDialog(*this);
    TranslateForm(this);
}

// A hidden button takes no room in the layout, and adjustSize fits the window to what is left.
// Hiding does not uncheck it, so this is called before the user can choose.
void TD_AskNameKmDlg::EnableXY(bool ShowXY)
{
    rbByXY->setVisible(ShowXY);
    adjustSize();
}

// None of the three codes is 0, which keeps them apart from Rejected. By name is 1, the same
// number as Accepted, so the result has to be compared as a number and not as OK or Cancel.
void TD_AskNameKmDlg::NameBtnClick() { done(rbByName->isChecked() ? 1 : rbByKm->isChecked() ? 2 : 3); }

int AskNameAndChainage(bool ShowXY)
{
    TD_AskNameKmDlg dialog(QApplication::activeWindow());
    dialog.EnableXY(ShowXY);
    const int result = dialog.exec();
    // Closed by other means: the platform's cancel answer, taken as the
    // chainage.
    return result == QDialog::Rejected ? 2 : result;
}

// ---- one of a list ----

TD_PickRoadFromFile::TD_PickRoadFromFile(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TD_PickRoadFromFile");
    auto* layout = new QVBoxLayout(this);
    // Both lines stay empty here; PickRoadFromFile writes them.
    lbMes1 = new QLabel(this);
    lbMes2 = new QLabel(this);
    cbRoad = new QComboBox(this);
    cbRoad->setObjectName("cbRoad");
    cbRoad->setMinimumWidth(320);
    BtnOk = new QPushButton(vialtro::tr("Εντάξει"), this);
    BtnCancel = new QPushButton(vialtro::tr("Άκυρο"), this);
    BtnOk->setDefault(true);
    layout->addWidget(lbMes1);
    layout->addWidget(lbMes2);
    layout->addWidget(cbRoad);
    layout->addLayout(ButtonRow(BtnOk, BtnCancel));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FixedDialog(*this);
    TranslateForm(this);
}

bool PickRoadFromFile(const std::string& Caption, const std::string& Line1, const std::string& Line2,
                      const std::vector<std::string>& Items, int32_t& Index, QWidget* Owner)
{
    // Without an owner the active window takes its place, so that the dialog stays in front of it.
    TD_PickRoadFromFile dialog(Owner ? Owner : QApplication::activeWindow());
    dialog.setWindowTitle(QString::fromStdString(Caption));
    dialog.lbMes1->setText(QString::fromStdString(Line1));
    dialog.lbMes2->setText(QString::fromStdString(Line2));
    for (const std::string& item : Items)
        dialog.cbRoad->addItem(QString::fromStdString(item));
    // An empty list has no first entry, so nothing is selected and OK then returns true with Index
    // -1. A caller has to check Index as well as the answer.
    dialog.cbRoad->setCurrentIndex(Items.empty() ? -1 : 0);
    // Written before exec so that the cancelled path already holds -1 and not a position left from
    // an earlier call.
    Index = -1;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Index = dialog.cbRoad->currentIndex();
    return true;
}

// ---- a name ----

TD_GetTypNameDlg::TD_GetTypNameDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TD_GetTypNameDlg");
    setProperty("HelpContext", 2176);
    auto* layout = new QVBoxLayout(this);
    NameLabel = new QLabel(vialtro::tr("Όνομα τυπικής διατομής"), this);
    Name = new QLineEdit(this);
    Name->setObjectName("Name");
    Name->setMinimumWidth(260);
    NameLabel->setBuddy(Name);
    OKBtn = new QPushButton(vialtro::tr("Εντάξει"), this);
    CancelBtn = new QPushButton(vialtro::tr("Άκυρο"), this);
    OKBtn->setDefault(true);
    layout->addWidget(NameLabel);
    layout->addWidget(Name);
    layout->addLayout(ButtonRow(OKBtn, CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FixedDialog(*this);
    TranslateForm(this);
}

// Text is both the name offered and the name returned. It is passed back as typed, without
// trimming, so OK on an empty box gives true with an empty Text; only the answer tells that from a
// cancel.
bool GetTypNameDialog(std::string& Text, const std::string& Caption, const std::string& Prompt, QWidget* Owner)
{
    TD_GetTypNameDlg dialog(Owner);
    dialog.setWindowTitle(QString::fromStdString(Caption));
    dialog.NameLabel->setText(QString::fromStdString(Prompt));
    dialog.Name->setText(QString::fromStdString(Text));
    if (dialog.exec() == QDialog::Accepted) {
        Text = dialog.Name->text().toStdString();
        return true;
    }
    // The starting name is lost on cancel, so a caller that still needs it keeps a copy.
    Text.clear();
    return false;
}

// ---- a number ----

TD_GetNumDlg::TD_GetNumDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TD_GetNumDlg");
    auto* layout = new QVBoxLayout(this);
    lbName = new QLabel(vialtro::tr("Δώστε το νέο αριθμό"), this);
    lbName->setAlignment(Qt::AlignCenter);
    edNum = new QLineEdit(this);
    edNum->setObjectName("edNum");
    OKBtn = new QPushButton(vialtro::tr("Εντάξει"), this);
    CancelBtn = new QPushButton(vialtro::tr("Άκυρο"), this);
    OKBtn->setDefault(true);
    layout->addWidget(lbName);
    layout->addWidget(edNum);
    layout->addLayout(ButtonRow(OKBtn, CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged is also emitted for text set by code, unlike textEdited, so the number follows
    // the box however its text changes.
    connect(edNum, &QLineEdit::textChanged, this, [this] { NumChange(); });
    FixedDialog(*this);
    TranslateForm(this);
}

// The box is filled at show time and not in the constructor, because the number and its kind are
// set between the two.
void TD_GetNumDlg::showEvent(QShowEvent* Event)
{
    FormShow();
    QDialog::showEvent(Event);
}

// NumReal decides which of the two numbers is shown, and NumChange uses the same test, so it has
// to be settled before the dialog opens.
void TD_GetNumDlg::FormShow()
{
    if (NumReal)
        EditSetFloat(edNum, NumR, -1);
    else
        EditSetInt(edNum, NumI);
}

// Keeps NumR or NumI current while the user types, so nothing is left to convert on OK.
// NegAccepted is passed along at each reading.
void TD_GetNumDlg::NumChange()
{
    if (NumReal)
        EditGetFloat(edNum, NumR, NegAccepted, -1);
    else
        EditGetInt(edNum, NumI, NegAccepted);
}

// Serves real numbers only: NumReal keeps its default of true, so NumR is the field that counts.
bool GetNumberDialog(double& Value, const std::string& Caption, const std::string& Prompt, QWidget* Owner,
                     bool NegAccepted, int32_t HelpContext)
{
    TD_GetNumDlg dialog(Owner);
    dialog.setWindowTitle(QString::fromStdString(Caption));
    dialog.lbName->setText(QString::fromStdString(Prompt));
    // Has to come before exec, whose show event copies NumR into the box.
    dialog.NumR = Value;
    dialog.NegAccepted = NegAccepted;
    dialog.setProperty("HelpContext", HelpContext);
    // Typing has changed only the dialog's own NumR by now, so a cancel leaves Value untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Value = dialog.NumR;
    return true;
}

}  // namespace vialtro

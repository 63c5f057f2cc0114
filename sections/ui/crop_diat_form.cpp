/*
 * Asks for a side and a cutting method, and keeps the answers in static members that the dialog's
 * instances share. InitializeForm shows the remembered answers through SetData, and GetData checks
 * the typed offset, hands the answers out and remembers them. The offset box is open only while
 * the mouse method is not chosen.
 */
#include "sections/ui/crop_diat_form.h"

#include "core/translate.h"
#include "profile/ui/dialog_buttons.h"
#include "ui/controls/numeric_edit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

int32_t TD_CropDiatForm::LastSide = 1;
double TD_CropDiatForm::LastOffset = 5;
bool TD_CropDiatForm::LastWithMouse = true;

TD_CropDiatForm::TD_CropDiatForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_CropDiatForm");
    setWindowTitle(Tr("Επιλογές Αφαίρεσης"));
    auto* side = new QGroupBox(Tr("Πλευρά αφαίρεσης"), this);
    rbLeft = new QRadioButton(Tr("Αριστερά"), side);
    rbLeft->setObjectName("rbLeft");
    rbRight = new QRadioButton(Tr("Δεξιά"), side);
    rbRight->setObjectName("rbRight");
    auto* sideRow = new QHBoxLayout(side);
    sideRow->addWidget(rbLeft);
    sideRow->addWidget(rbRight);

    auto* method = new QGroupBox(Tr("Μέθοδος αφαίρεσης"), this);
    rbMouse = new QRadioButton(Tr("Με το ποντίκι"), method);
    rbMouse->setObjectName("rbMouse");
    rbOffset = new QRadioButton(Tr("Από άξονα στα"), method);
    rbOffset->setObjectName("rbOffset");
    edOffset = new QLineEdit(method);
    edOffset->setObjectName("edOffset");
    edOffset->setMaximumWidth(80);
    auto* methodBox = new QVBoxLayout(method);
    methodBox->addWidget(rbMouse);
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(rbOffset);
    offsetRow->addWidget(edOffset);
    offsetRow->addWidget(new QLabel(Tr("m"), method));
    offsetRow->addStretch();
    methodBox->addLayout(offsetRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(side);
    layout->addWidget(method);
    layout->addLayout(OkCancelRow(*this, btnOk, "btnOk", btnCancel, "btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(rbMouse, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    // The number read here is dropped; GetData parses the text again when the answers are fetched.
    connect(edOffset, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edOffset, v, true);
    });
}

void TD_CropDiatForm::InitializeForm() { SetData(LastSide, LastOffset, LastWithMouse); }

// The buttons of a group box exclude one another, so checking one clears its partner.
// UpdateEnabled is called outright because toggled is not sent when rbMouse keeps its state.
void TD_CropDiatForm::SetData(int32_t Side, double Offset, bool WithMouse)
{
    (Side == 1 ? rbLeft : rbRight)->setChecked(true);
    EditSetFloat(edOffset, Offset);
    (WithMouse ? rbMouse : rbOffset)->setChecked(true);
    UpdateEnabled();
}

// The text is checked before any output or remembered value is written, so a refusal changes
// nothing. It is checked with the mouse method too, because LastOffset is taken from it: with 5 in
// the box and the mouse chosen, Offset becomes 0 while LastOffset becomes 5.
bool TD_CropDiatForm::GetData(int32_t& Side, double& Offset, bool& WithMouse)
{
    double typed = 0;
    const std::string text = edOffset->text().trimmed().toStdString();
    if (text.empty() || ParseEditNumber(text, typed) != 0 || !std::isfinite(typed) || std::fabs(typed) >= 1e9)
        return false;
    Side = rbLeft->isChecked() ? 1 : 2;
    WithMouse = rbMouse->isChecked();
    Offset = WithMouse ? 0 : typed;
    LastSide = Side;
    LastOffset = typed;
    LastWithMouse = WithMouse;
    return true;
}

void TD_CropDiatForm::UpdateEnabled() { edOffset->setEnabled(!rbMouse->isChecked()); }

}  // namespace vialtro

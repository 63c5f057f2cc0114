/*
 * Builds and runs a modal dialog of five check boxes that edits a set of display switches. The
 * constructor creates the widgets, and the two Fill methods copy the switches into the boxes and
 * back. ShowVisibilityViewSettings ties them together: it fills the boxes, runs the dialog and
 * copies back only after acceptance, so the caller's switches stay untouched while the dialog is
 * open.
 */
#include "road/sight/ui/visibility_view_settings.h"

#include "core/translate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro::sight {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TfrmVisibilityViewSettings::TfrmVisibilityViewSettings(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TfrmVisibilityViewSettings");
    setWindowTitle(Tr("Επιλογές εμφάνισης"));
    auto* l = new QVBoxLayout(this);
    // Each box is a child of the dialog, which deletes it along with itself, so the returned
    // pointer is never deleted by hand. The boxes stand in the layout in the order of the calls
    // below.
    auto box = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(Tr(caption), this);
        c->setObjectName(name);
        l->addWidget(c);
        return c;
    };
    chkOrzAvailVisLength = box("chkOrzAvailVisLength", "Υφιστάμενη ορατότητα (οριζ.)");
    chkLseAvailVisLength = box("chkLseAvailVisLength", "Υφιστάμενη ορατότητα (μηκ.)");
    chkTtlAvailVisLength = box("chkTtlAvailVisLength", "Υφιστάμενη ορατότητα (ολική)");
    chkNeededVisLength = box("chkNeededVisLength", "Απαιτούμενη ορατότητα");
    chkNeededVisLengthMul = box("chkNeededVisLengthMul", "Απαιτούμενη ορατότητα (επαυξημένη)");
    cmdOK = new QPushButton(Tr("Εντάξει"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(Tr("Άκυρο"), this);
    cmdCancel->setObjectName("cmdCancel");
    // accept and reject end exec() with the result that ShowVisibilityViewSettings tests.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    l->addLayout(buttons);
}

void TfrmVisibilityViewSettings::FillFormFromData(const TVisibilityViewSwitches& s)
{
    chkOrzAvailVisLength->setChecked(s.ViewOrzAvail);
    chkLseAvailVisLength->setChecked(s.ViewLseAvail);
    chkTtlAvailVisLength->setChecked(s.ViewTtlAvail);
    chkNeededVisLength->setChecked(s.ViewNeeded);
    chkNeededVisLengthMul->setChecked(s.ViewNeededMul);
}

void TfrmVisibilityViewSettings::FillDataFromForm(TVisibilityViewSwitches& s) const
{
    s.ViewOrzAvail = chkOrzAvailVisLength->isChecked();
    s.ViewLseAvail = chkLseAvailVisLength->isChecked();
    s.ViewTtlAvail = chkTtlAvailVisLength->isChecked();
    s.ViewNeeded = chkNeededVisLength->isChecked();
    s.ViewNeededMul = chkNeededVisLengthMul->isChecked();
}

bool ShowVisibilityViewSettings(TVisibilityViewSwitches& s, QWidget* Owner)
{
    TfrmVisibilityViewSettings f(Owner);
    f.FillFormFromData(s);
    // Escape and the window's close button also end in a rejection, so s then keeps its values
    // just as it does on Cancel.
    if (f.exec() != QDialog::Accepted)
        return false;
    f.FillDataFromForm(s);
    return true;
}

}  // namespace vialtro::sight

/*
 * Builds the dialog that asks how a terrain is clipped: two groups of radio buttons above an OK
 * and a Cancel button. It clips nothing itself and leaves its public button members for the caller
 * to read after it is accepted.
 */
#include "terrain/ui/terrain_clip_form.h"

#include "core/translate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vialtro {
namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Group must already have its layout, since the button is added through Group->layout(). Sharing
// one group box as parent makes its buttons exclude each other without touching the other group.
QRadioButton* Radio(QGroupBox* Group, const char* Name, const char* Caption)
{
    auto* r = new QRadioButton(Tx(Caption), Group);
    r->setObjectName(Name);
    Group->layout()->addWidget(r);
    return r;
}

}  // namespace

TTerrainClipForm::TTerrainClipForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("TerrainClipForm");
    setWindowTitle(Tx("Αποκοπή Εδάφους"));
    auto* box = new QVBoxLayout(this);
    auto* ground = new QGroupBox(Tx("Έδαφος"), this);
    ground->setLayout(new QVBoxLayout);
    rbNewGround = Radio(ground, "rbNewGround", "Δημιουργία νέου");
    rbReplaceGround = Radio(ground, "rbReplaceGround", "Αντικατάσταση τρέχοντος");
    auto* action = new QGroupBox(Tx("Ενέργεια"), this);
    action->setLayout(new QVBoxLayout);
    rbClipInterior = Radio(action, "rbClipInterior", "Διαγραφή εσωτερικού τμήματος");
    rbClipExterior = Radio(action, "rbClipExterior", "Διαγραφή εξωτερικού τμήματος");
    // One button per group starts checked, so an accepted dialog holds an answer to both
    // questions.
    rbNewGround->setChecked(true);
    rbClipExterior->setChecked(true);
    box->addWidget(ground);
    box->addWidget(action);
    auto* buttons = new QHBoxLayout;
    btOk = new QPushButton(Tx("ΟΚ"), this);
    btOk->setObjectName("btOk");
    btOk->setDefault(true);
    btCancel = new QPushButton(Tx("Άκυρο"), this);
    btCancel->setObjectName("btCancel");
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    box->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace vialtro

/*
 * Lets the user pick the work of a new line or area and the way its points are given.
 * LoadStandards fills the combo and keeps a pointer to each work as item data, from which
 * GetValues and btnOkClick read the choice back. The works are not owned, so they have to outlive
 * their use here. Mode has to be set before LoadStandards, as it selects the default that is
 * proposed and later the one that is saved.
 */
#include "sections/ui/new_dia_line_form.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "profile/ui/dialog_buttons.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/workwindow/common_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

TD_NewDiaLineForm::TD_NewDiaLineForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_NewDiaLineForm");
    setWindowTitle(Tr("Εισαγωγή Γραμμής"));
    cbErgasia = new QComboBox(this);
    cbErgasia->setObjectName("cbErgasia");
    cbErgasia->setMinimumWidth(260);
    UseWorkColors(cbErgasia);
    rgTropos = new QGroupBox(Tr("Τρόπος εισαγωγής#CSEC#"), this);
    rgTropos->setObjectName("rgTropos");
    rbPoints = new QRadioButton(Tr("με σημεία"), rgTropos);
    rbPoints->setObjectName("rbPoints");
    rbLibrary = new QRadioButton(Tr("από βιβλιοθήκη"), rgTropos);
    rbLibrary->setObjectName("rbLibrary");
    rbPoints->setChecked(true);
    auto* group = new QVBoxLayout(rgTropos);
    group->addWidget(rbPoints);
    group->addWidget(rbLibrary);
    chkDefault = new QCheckBox(Tr("Αποθήκευση ως προεπιλογή"), this);
    chkDefault->setObjectName("chkDefault");
    auto* form = new QFormLayout;
    form->addRow(Tr("Εργασία"), cbErgasia);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rgTropos);
    layout->addWidget(chkDefault);
    layout->addLayout(OkCancelRow(*this, btnOk, "btnOk", btnCancel, "btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TD_NewDiaLineForm::LoadStandards(TErgasies* aErg, const std::vector<int32_t>& fCodes)
{
    Erg = aErg;
    cbErgasia->clear();
    if (!Erg)
        return;
    // Family codes take precedence over Mode: with fCodes {6} neither program default is looked
    // at.
    const int32_t preselect = !fCodes.empty() ? 0 : Mode == 0 ? DefaultInsertLineTask : DefaultInsertEmbadoTask;
    const TErgasiaChoices choices = Erg->ErgasiesChoices(preselect, false, fCodes);
    for (const TErgasiaChoice& c : choices.Entries) {
        if (!c.Work)
            continue;
        // The work is stored as void*, so the casts that read it back have to name the same type.
        AddWorkItem(cbErgasia, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                    QVariant::fromValue(static_cast<void*>(c.Work)));
    }
    // In an empty list count() - 1 is -1, which Qt takes as no current item.
    cbErgasia->setCurrentIndex(choices.Selected >= 0 ? choices.Selected : cbErgasia->count() - 1);
}

void TD_NewDiaLineForm::GetValues(int32_t& aeCode, std::string& aName, bool& ApoLib)
{
    // Without a current item the pointer is null, and the caller gets code 0 and an empty name.
    const auto* work = static_cast<const TErgasiaItem*>(cbErgasia->currentData().value<void*>());
    aeCode = work ? work->eCode() : 0;
    aName = work ? work->Name : std::string();
    ApoLib = rbLibrary->isChecked();
    if (ParentForm)
        ParentForm->UpdateControls();
}

void TD_NewDiaLineForm::btnOkClick()
{
    if (chkDefault->isChecked()) {
        // The conditional is itself the target of the assignment, so just one of the two defaults
        // is written; without a chosen work both stay.
        if (const auto* work = static_cast<const TErgasiaItem*>(cbErgasia->currentData().value<void*>()))
            (Mode == 0 ? DefaultInsertLineTask : DefaultInsertEmbadoTask) = work->eCode();
    }
    accept();
}

}  // namespace vialtro

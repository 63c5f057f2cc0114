/*
 * Collects the work, carriageway and level of a new typical-section line and the way its points
 * are given. LoadStandards fills the combos from the project model, and FillLevels refills the
 * levels whenever the carriageway changes, so the levels offered belong to curOdo. curOdo and
 * curLevel decide whether OK is enabled, while GetValues reads the combos themselves and stores
 * the chosen place in the typical section. The items hold plain pointers into the model, whose
 * objects have to stay alive while the dialog is used.
 */
#include "sections/ui/new_typ_grammh_dlg.h"

#include "core/translate.h"
#include "profile/ui/dialog_buttons.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/workwindow/common_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(FinishText(TranslateText(Text))); }
// For names and other data that are shown as they stand; Tr is for captions that need translation.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TD_NewTypGrammhDlg::TD_NewTypGrammhDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_NewTypGrammhDlg");
    setWindowTitle(Tr("Εισαγωγή Γραμμής"));
    CurveCombo = new QComboBox(this);
    CurveCombo->setObjectName("CurveCombo");
    CurveCombo->setMinimumWidth(260);
    UseWorkColors(CurveCombo);
    OdoCombo = new QComboBox(this);
    OdoCombo->setObjectName("OdoCombo");
    LevelCombo = new QComboBox(this);
    LevelCombo->setObjectName("LevelCombo");
    InputFromLib = new QGroupBox(Tr("Τρόπος εισαγωγής#CSEC#"), this);
    InputFromLib->setObjectName("InputFromLib");
    rbPoints = new QRadioButton(Tr("με σημεία"), InputFromLib);
    rbPoints->setObjectName("rbPoints");
    rbLibrary = new QRadioButton(Tr("από βιβλιοθήκη"), InputFromLib);
    rbLibrary->setObjectName("rbLibrary");
    rbPoints->setChecked(true);
    auto* group = new QHBoxLayout(InputFromLib);
    group->addWidget(rbPoints);
    group->addWidget(rbLibrary);
    auto* form = new QFormLayout;
    form->addRow(Tr("Εργασία"), CurveCombo);
    form->addRow(Tr("Οδοστρωσία"), OdoCombo);
    form->addRow(Tr("Επίπεδο#CSEC#"), LevelCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(InputFromLib);
    layout->addLayout(OkCancelRow(*this, OKBtn, "OKBtn", CancelBtn, "CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // activated comes only from a choice by the user, not from setCurrentIndex, so LoadStandards
    // calls FillLevels itself.
    connect(OdoCombo, &QComboBox::activated, this, [this] { OdoComboChange(); });
    // Nothing can be chosen until LoadStandards has filled the combos.
    OKBtn->setEnabled(false);
}

// Looks the typical section up by its id on each call; null when there is no model, no
// typical-editing section or no match, which the callers have to test.
TTypikh* TD_NewTypGrammhDlg::Typikh() const
{
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    return d ? Sec->TypikhById(d->TypikhId) : nullptr;
}

void TD_NewTypGrammhDlg::LoadStandards(TSecProjectModel* aSec)
{
    Sec = aSec;
    CurveCombo->clear();
    OdoCombo->clear();
    LevelCombo->clear();
    curOdo = nullptr;
    curLevel = nullptr;
    if (TErgasies* erg = Sec ? Sec->Ergasies.get() : nullptr) {
        // The work at order 1 of family 6 is proposed; when there is none, code 0 is passed
        // instead.
        const TErgasiaItem* def = erg->ErgasiaByFamilyOrder(6, 1);
        const TErgasiaChoices choices = erg->ErgasiesChoices(def ? def->eCode() : 0, false, {6, 8, 13, 5, 15});
        for (const TErgasiaChoice& c : choices.Entries)
            if (c.Work)
                AddWorkItem(CurveCombo, Q(c.Text), static_cast<uint32_t>(c.Work->Color),
                            QVariant::fromValue(static_cast<void*>(c.Work)));
        CurveCombo->setCurrentIndex(choices.Selected >= 0 && choices.Selected < CurveCombo->count()
                                        ? choices.Selected
                                        : CurveCombo->count() - 1);
    }
    TTypikh* typ = Typikh();
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    if (typ && d) {
        // The second pair of ids counts only with DyoKladoi set. An id without a carriageway is
        // skipped, so the combo may stay empty, and OK is then disabled.
        std::vector<int32_t> ids{d->OdoLid, d->OdoRid};
        if (d->DyoKladoi) {
            ids.push_back(d->OdoLesid);
            ids.push_back(d->OdoResid);
        }
        for (int32_t id : ids)
            if (TTypOdostrosia* o = typ->OdostrosiaById(id))
                OdoCombo->addItem(Q(o->NameSide()), QVariant::fromValue(static_cast<void*>(o)));
    }
    if (OdoCombo->count() > 0) {
        OdoCombo->setCurrentIndex(0);
        curOdo = static_cast<TTypOdostrosia*>(OdoCombo->itemData(0).value<void*>());
    }
    // Needs curOdo set above and sets curLevel, which the test for OK reads next.
    FillLevels();
    OKBtn->setEnabled(CurveCombo->count() > 0 && curOdo && curLevel);
}

void TD_NewTypGrammhDlg::FillLevels()
{
    LevelCombo->clear();
    // Cleared first, so a carriageway without levels leaves null here and the callers disable OK.
    curLevel = nullptr;
    if (!curOdo)
        return;
    for (int32_t i = 0; i < curOdo->Levels.Count(); ++i)
        if (TTypLevel* lvl = curOdo->Level(i)) {
            char thick[64];
            std::snprintf(thick, sizeof thick, "%.3f", lvl->Paxos);
            // A level whose first module is named A and whose Paxos is 0.05 reads "A - 0.050";
            // without a first module the text is " - 0.050".
            TTypModule* first = lvl->Module(0);
            LevelCombo->addItem(Q((first ? first->Name() : std::string()) + " - " + thick),
                                QVariant::fromValue(static_cast<void*>(lvl)));
        }
    if (LevelCombo->count() > 0) {
        LevelCombo->setCurrentIndex(0);
        curLevel = static_cast<TTypLevel*>(LevelCombo->itemData(0).value<void*>());
    }
}

void TD_NewTypGrammhDlg::OdoComboChange()
{
    curOdo = static_cast<TTypOdostrosia*>(OdoCombo->currentData().value<void*>());
    FillLevels();
    OKBtn->setEnabled(CurveCombo->count() > 0 && curOdo && curLevel);
}

void TD_NewTypGrammhDlg::GetValues(int32_t& aeCode, std::string& aName, bool& ApoLib)
{
    const auto* work = static_cast<const TErgasiaItem*>(CurveCombo->currentData().value<void*>());
    aeCode = work ? work->eCode() : 0;
    aName = work ? work->Name : std::string();
    ApoLib = rbLibrary->isChecked();
    if (TTypikh* typ = Typikh()) {
        // Both are read from the combos because no handler updates curLevel when the user picks
        // another level. An empty combo stores null.
        typ->EditOdostrosia = static_cast<TTypOdostrosia*>(OdoCombo->currentData().value<void*>());
        typ->EditLevel = static_cast<TTypLevel*>(LevelCombo->currentData().value<void*>());
    }
    if (ParentForm)
        ParentForm->UpdateControls();
}

}  // namespace vialtro

/*
 * Imports chosen sections from another project file into the current set. SetData loads the file
 * into a project of its own and lists its road sets; InitializeForm or ChooseRoad then points the
 * base form's aSec at one of them, while mSec stays the receiving set. DoCalculations builds the
 * code tables for works, columns and typical sections, and DoCalcPerSec copies each checked
 * section with them. SetData has to come before InitializeForm, because it fills the road list
 * with signals blocked and so selects no set itself.
 */
#include "sections/batch/import_dia_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/section_index.h"
#include "sections/typical/section_transfer.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/context_help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Tolerance given to KmPosExist when looking for a section already at the new chainage. The
// messages print chainages to 0.001 m, and this is half of that last digit.
constexpr double SameChainage = 0.0005;

// Looks a code up in a conversion table indexed by the old code. With the table {0, 5, 7}, code 2
// gives 7, while 3 or -1 falls outside and gives -1; an empty table gives -1 for every code.
int32_t Converted(const std::vector<int32_t>& conv, int32_t code)
{
    return code >= 0 && code < static_cast<int32_t>(conv.size()) ? conv[code] : -1;
}

}  // namespace

TD_ImportDiaForm::TD_ImportDiaForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner), mSec(mySec)
{
    setObjectName("D_ImportDiaForm");
    SetHelpContext(*this, 2161);
    setWindowTitle(Tr("Εισαγωγή Διατομών"));
    CalcBtn->setText(Tr("Εισαγωγή#Import#"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    auto* top = new QGridLayout;
    lbFile = new QLabel(OptionsHost);
    top->addWidget(new QLabel(Tr("Αρχείο :"), OptionsHost), 0, 0);
    top->addWidget(lbFile, 0, 1);
    cbRoad = new QComboBox(OptionsHost);
    top->addWidget(new QLabel(Tr("Εισαγωγή από το δρόμο"), OptionsHost), 1, 0);
    top->addWidget(cbRoad, 1, 1);
    edOffset = new QLineEdit(OptionsHost);
    top->addWidget(new QLabel(Tr("Μετατόπιση Χ.Θ. νέων διατομών κατά"), OptionsHost), 2, 0);
    top->addWidget(edOffset, 2, 1);
    l->addLayout(top);
    auto* mode = new QGroupBox(Tr("Κατά την εισαγωγή θα γίνει"), OptionsHost);
    auto* ml = new QVBoxLayout(mode);
    rbOverwrite = new QRadioButton(Tr("Επικάλυψη υπαρχουσών διατομών"), mode);
    rbKeep = new QRadioButton(Tr("Διατήρηση υπαρχουσών διατομών"), mode);
    ml->addWidget(rbOverwrite);
    ml->addWidget(rbKeep);
    l->addWidget(mode);
    cbSync = new QCheckBox(Tr("Συγχρονισμός Τυπ. Εργασιών και Τυπ. Διατομών"), OptionsHost);
    cbSync->setChecked(true);
    l->addWidget(cbSync);
    l->addStretch(1);
    connect(cbRoad, &QComboBox::currentIndexChanged, this, [this](int i) { ChooseRoad(i); });
}

TD_ImportDiaForm::~TD_ImportDiaForm()
{
    // The base form's list must not outlive the foreign set it shows.
    aSec = nullptr;
    // These are bare pointers to sets owned by the project's SecList, so they are dropped before
    // the project that frees them.
    Foreign.clear();
    ErgoIn.reset();
    AF.reset();
}

bool TD_ImportDiaForm::SetData(const std::filesystem::path& FileName)
{
    FName = FileName;
    // The list shows no set of a file read before.
    aSec = nullptr;
    lbFile->setText(QString::fromStdString(FileName.filename().string()));
    ErgoIn = std::make_unique<TProject>();
    Foreign.clear();
    // Filling the list would otherwise fire currentIndexChanged and run ChooseRoad on sets that
    // are still being loaded. Every way out of this method has to unblock the signals again.
    cbRoad->blockSignals(true);
    cbRoad->clear();
    try {
        if (!ErgoIn->ValidForImportFromOldFileSys(FileName, AF) || !AF) {
            cbRoad->blockSignals(false);
            ErgoIn.reset();
            return false;
        }
        ErgoIn->Manager->Load(*AF);
        // Two passes put the plain sets first and the composite ones after them. With road A
        // having both kinds and road B a plain one, the list reads A, B, composite A.
        for (bool composite : {false, true})
            for (const auto& rs : ErgoIn->Manager->RoadSets) {
                if (!(composite ? rs->CompSecExists : rs->SecExists))
                    continue;
                auto set = std::make_unique<TSecProjectModel>(ErgoIn.get());
                set->SetComposite(composite);
                set->SetRoadSetId(rs->Id);
                set->Load(*AF);
                // Foreign and cbRoad grow together, so a row of the list is also the index of its
                // set. The pointer is taken before the move hands ownership to SecList.
                Foreign.push_back(set.get());
                ErgoIn->SecList.push_back(std::move(set));
                cbRoad->addItem(QString::fromStdString(composite ? TranslateTextFmt("Σύνθετος %s", {rs->Name})
                                                                 : rs->Name));
            }
    } catch (const std::exception&) {
        // A file that fails halfway leaves nothing behind: list, pointers, project and file are
        // all dropped, in an order that clears the pointers before their sets.
        Foreign.clear();
        cbRoad->clear();
        cbRoad->blockSignals(false);
        ErgoIn.reset();
        AF.reset();
        return false;
    }
    cbRoad->setCurrentIndex(cbRoad->count() > 0 ? 0 : -1);
    cbRoad->blockSignals(false);
    return true;
}

void TD_ImportDiaForm::InitializeForm()
{
    const int32_t i = cbRoad->currentIndex();
    // Must be set before the base InitializeForm, which works on aSec. A file without section sets
    // leaves the row at -1 and aSec null.
    aSec = i >= 0 && i < static_cast<int32_t>(Foreign.size()) ? Foreign[i] : nullptr;
    TD_DiaSelectForm::InitializeForm();
    Offset = 0;
    EditSetFloat(edOffset, Offset);
    rbKeep->setChecked(true);
}

void TD_ImportDiaForm::ChooseRoad(int32_t i)
{
    if (i < 0 || i >= static_cast<int32_t>(Foreign.size()))
        return;
    aSec = Foreign[i];
    FillForm();
}

void TD_ImportDiaForm::CalcBtnClick()
{
    // Zeroed on every click, before the base handler, because DoCalcPerSec adds to both counts and
    // the messages below report them.
    DiaIn = DiaOut = 0;
    EditGetFloat(edOffset, Offset, true);
    TD_DiaSelectForm::CalcBtnClick();
    if (!mSec || !mSec->Errors)
        return;
    if (DiaOut == 0)
        mSec->Errors->AddMsg(secInfo, nullptr,
                             TranslateTextFmt("Συνολικά εισήχθηκαν %d διατομές.", {DiaIn}));
    else
        mSec->Errors->AddMsg(secInfo, nullptr,
                             TranslateTextFmt("Συνολικά εισήχθηκαν %d διατομές και εξαιρέθηκαν %d γιατί υπήρχαν "
                                              "άλλες στην ίδια Χ.Θ.",
                                              {DiaIn, DiaOut}));
}

bool TD_ImportDiaForm::DoCalculations()
{
    eCnv.clear();
    sCnv.clear();
    tCnv.clear();
    if (!aSec || !mSec)
        return true;
    const int32_t chosen = static_cast<int32_t>(std::count_if(aSec->SecIndex.begin(), aSec->SecIndex.end(),
                                                              [](const TIndexItem* i) { return i->Checked; }));
    if (chosen == 0) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει καμία διατομή."), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return true;
    }
    Sync = cbSync->isChecked();
    // Pairs with ReloadDiatomh at the end, with all changes to the receiving set in between. The
    // early returns above come before it, so a click with nothing checked leaves the set alone.
    mSec->SaveDiatomh();
    if (Sync && aSec->Ergasies && mSec->Ergasies) {
        const bool placeholderOnly = mSec->SecIndex.Count() == 1 && mSec->SecIndex[0]->Name == "??";
        if (placeholderOnly) {
            // Works and columns keep their codes.
            CopySectionWorks(*aSec->Ergasies, *mSec->Ergasies);
            int32_t maxWork = 0, maxCol = 0;
            for (const TErgasiaItem* e : mSec->Ergasies->Ergasies)
                maxWork = std::max(maxWork, e->eCode());
            for (const TSthlhItem* s : mSec->Ergasies->Sthles)
                maxCol = std::max(maxCol, s->sCode);
            // One entry more than the highest code, so that code is itself a valid index: a
            // highest work of 16 gives 17 entries, and eCnv[16] is 16.
            eCnv.resize(static_cast<size_t>(maxWork) + 1);
            sCnv.resize(static_cast<size_t>(maxCol) + 1);
            for (size_t c = 0; c < eCnv.size(); ++c)
                eCnv[c] = static_cast<int32_t>(c);
            for (size_t c = 0; c < sCnv.size(); ++c)
                sCnv[c] = static_cast<int32_t>(c);
        } else {
            MatchSectionWorks(*aSec->Ergasies, *mSec->Ergasies, eCnv, sCnv);
        }
        // Comes after both branches because it takes the finished work table as input.
        MatchSectionTypicals(*aSec, *mSec, eCnv, tCnv);
    }
    Overwrite = rbOverwrite->isChecked();
    ProgressBar->setRange(0, chosen);
    ProgressBar->setValue(0);
    ProgressBar->show();
    for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i) {
        if (!aSec->SecIndex[i]->Checked)
            continue;
        TDiatomh* d = aSec->GetCSectionByIndex(i);
        if (!d)
            continue;
        DoCalcPerSec(d, i);
        ProgressBar->setValue(ProgressBar->value() + 1);
    }
    RedrawList();
    ProgressBar->hide();
    eCnv.clear();
    sCnv.clear();
    tCnv.clear();
    mSec->ReloadDiatomh();
    return true;
}

void TD_ImportDiaForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia || !mSec)
        return;
    // The offset shifts the section before the search, so a clash is judged at the new place: a
    // section at 120.000 with offset 1000 is looked for at 1120.000.
    const double c = aDia->GetKmPos() + Offset;
    const int32_t taken = mSec->SecIndex.KmPosExist(c, SameChainage);
    if (taken >= 0) {
        if (!Overwrite) {
            if (mSec->Errors)
                mSec->Errors->AddMsg(secInfo, nullptr,
                                     TranslateTextFmt("Η διατομή %s στη Χ.Θ. %0.3fm δεν εισήχθει.",
                                                      {aDia->Name(), c}));
            ++DiaOut;
            return;
        }
        // The old section is removed first, so that the new one is made at a free chainage.
        mSec->DelDiatByIndex(taken);
    }
    TDiatomh* made = nullptr;
    if (!mSec->NewDiatByKmPos(aDia->Name(), c, DiaMode::dmIndexed, made) || !made) {
        ++DiaOut;
        return;
    }
    aDia->CopyPropertiesTo(*made, false);
    // The tables are empty when either set has no works catalogue, even with the synchronising box
    // checked; the curves are then copied without conversion.
    if (Sync && !eCnv.empty())
        aDia->CopyCurvesEmbadaTo(*made, eCnv, sCnv);
    else
        aDia->CopyCurvesEmbadaTo(*made);
    // -1 stands for no synchronising, no table or no match. The section then takes the set's first
    // typical section, or -1 if there is none, and MeTypikh is cleared, since the foreign id means
    // nothing in this set.
    const int32_t mapped = Sync ? Converted(tCnv, aDia->TypikhId) : -1;
    if (mapped >= 0) {
        made->TypikhId = mapped;
    } else {
        const TTypikh* first = mSec->TypikhAt(0);
        made->TypikhId = first ? first->id : -1;
        made->MeTypikh = 0;
    }
    made->NeedSave = true;
    // An imported section is the user's, not the plan's: the plan's ground
    // update would drop or resample it.
    made->HandEdited = true;
    ++DiaIn;
}

}  // namespace vialtro

/*
 * Lets the user edit one road order and hand it to many composite sections. The constructor loads
 * the set's default order into tmpSubDiats and shows it in the frame. CalcBtnClick reads the frame
 * back, stores the result as the set's default and then starts the base form's pass, in which
 * DoCalcPerSec takes from tmpSubDiats whatever the three ticks allow. tmpSubDiats must therefore
 * be final before that pass begins.
 */
#include "sections/batch/maz_comp_props_form.h"

#include "core/translate.h"
#include "geometry/unique_list.h"
#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "ui/workwindow/section_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

TDiatJoinOrderItem* JoinItem(const TDiatJoinOrder& Order, int32_t i)
{
    // The cast is not checked at run time, so Diat must hold TDiatJoinOrderItem objects only and i
    // must lie between 0 and Count() - 1.
    return static_cast<TDiatJoinOrderItem*>((*Order.Diat)[i]);
}

}  // namespace

TD_MazCompPropsForm::TD_MazCompPropsForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner, TProject* Project)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazCompPropsForm");
    setWindowTitle(Tr("Προδιαγραφές σύνθετων διατομών"));
    CalcBtn->setText(Tr("Εφαρμογή"));
    // Branches and typical sections do not concern composite sections.
    for (QWidget* w : {static_cast<QWidget*>(cbFltTyp), static_cast<QWidget*>(cbTyp), static_cast<QWidget*>(cbFltKladoi),
                       static_cast<QWidget*>(rbKladoi1), static_cast<QWidget*>(rbKladoi2)})
        w->hide();
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    OrderFrame = new TD_SortRoadsFrame(OptionsHost);
    l->addWidget(OrderFrame, 1);
    auto* tex = new QGroupBox(Tr("Υπολογισμός Χωματουργικού"), OptionsHost);
    rbOneTex = new QRadioButton(Tr("ένα ενιαίο"), tex);
    rbManyTex = new QRadioButton(Tr("πολλά διαφορετικά"), tex);
    auto* tl = new QHBoxLayout(tex);
    tl->addWidget(rbOneTex);
    tl->addWidget(rbManyTex);
    l->addWidget(tex);
    auto* apply = new QGroupBox(Tr("Θα εφαρμοστούν"), OptionsHost);
    auto* al = new QVBoxLayout(apply);
    cbOrder = new QCheckBox(Tr("Η σειρά των δρόμων"), apply);
    cbValid = new QCheckBox(Tr("Οι επιλεγμένοι δρόμοι"), apply);
    cbOneTex = new QCheckBox(Tr("Ο υπολογισμός Χωματουργικού"), apply);
    for (QCheckBox* c : {cbOrder, cbValid, cbOneTex}) {
        c->setChecked(true);
        al->addWidget(c);
    }
    l->addWidget(apply);

    // The frame works on this copy, so DefRoadOrder is written only in CalcBtnClick. A set without
    // a default order starts from a newly made one.
    tmpSubDiats = std::make_unique<TDiatJoinOrder>();
    if (aSec && aSec->DefRoadOrder)
        aSec->DefRoadOrder->CopyTo(*tmpSubDiats);
    tmpSubDiats->Diat->Sort();
    OrderFrame->SetDataToFrame(*tmpSubDiats, Project);
    OrderFrame->SetMyEnabled(true);
    (tmpSubDiats->OneTex ? rbOneTex : rbManyTex)->setChecked(true);
}

// Defined here because the header only forward declares TDiatJoinOrder, and unique_ptr needs the
// complete type to delete it.
TD_MazCompPropsForm::~TD_MazCompPropsForm() = default;

void TD_MazCompPropsForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
}

void TD_MazCompPropsForm::CalcBtnClick()
{
    if (!aSec)
        return;
    // The frame is read first, since the sort, the flags and the copy below all work on what it
    // leaves in tmpSubDiats.
    OrderFrame->GetDataFromFrame();
    tmpSubDiats->Diat->Sort();
    tmpSubDiats->WithOrder = true;
    tmpSubDiats->OneTex = rbOneTex->isChecked();
    if (!aSec->DefRoadOrder)
        aSec->DefRoadOrder = std::make_unique<TDiatJoinOrder>();
    // The default takes the whole order whatever is ticked under "Θα εφαρμοστούν"; those ticks
    // limit only what the chosen sections receive.
    tmpSubDiats->CopyTo(*aSec->DefRoadOrder);
    TD_DiaSelectForm::CalcBtnClick();
}

void TD_MazCompPropsForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia || !aDia->SubDiats)
        return;
    TDiatJoinOrder& own = *aDia->SubDiats;
    if (cbOrder->isChecked()) {
        own.SortSameAs(*tmpSubDiats);
        own.WithOrder = tmpSubDiats->WithOrder;
    }
    if (cbValid->isChecked())
        for (int32_t i = 0; i < own.Diat->Count(); ++i) {
            TDiatJoinOrderItem* rec = JoinItem(own, i);
            // Roads are matched by RoadId, not by position, because a section may hold other roads
            // than the default. With road 7 valid and road 9 not valid in tmpSubDiats, a section
            // holding 9 and 12 gets 9 switched off, while 12 finds no match and keeps its own
            // Valid.
            for (int32_t j = 0; j < tmpSubDiats->Diat->Count(); ++j)
                if (const TDiatJoinOrderItem* ref = JoinItem(*tmpSubDiats, j); ref->RoadId == rec->RoadId) {
                    rec->Valid = ref->Valid;
                    break;
                }
        }
    if (cbOneTex->isChecked())
        own.OneTex = tmpSubDiats->OneTex;
}

void RegisterMazCompPropsForm()
{
    SectionCommands()["Προδιαγραφές Σύνθετων"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        if (!set || !window || !set->Composite())
            return;
        window->MyClearActions();
        if (window->DiaGrx())
            window->DiaGrx()->ClearSelected();
        TD_MazCompPropsForm form(set, window->DiaGrx(), window, window->Project);
        window->ShowModal(form);
        window->Refresh_PickRoad();
        window->UpdateControls();
    };
}

}  // namespace vialtro

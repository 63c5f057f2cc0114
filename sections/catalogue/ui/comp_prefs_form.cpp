/*
 * Lets the user edit how the sections of a composite set are joined: the order of the roads and
 * whether the earthworks are computed as one or separately. The dialog works on a copy of the join
 * order, which the radio buttons and the ordering frame change; OK writes it back, and closing it
 * otherwise leaves the original alone. The registered command opens it from a section window.
 */
#include "sections/catalogue/ui/comp_prefs_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "ui/workwindow/section_commands.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

TD_CompPrefsForm::TD_CompPrefsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_CompPrefsForm");
    setWindowTitle(Tr("Προδιαγραφές Σύνθεσης"));
    OrderFrame = new TD_SortRoadsFrame(this);
    auto* group = new QGroupBox(Tr("Υπολογισμός Χωματουργικού"), this);
    rbOneTex = new QRadioButton(Tr("ένα ενιαίο"), group);
    rbOneTex->setObjectName("rbOneTex");
    rbManyTex = new QRadioButton(Tr("πολλά διαφορετικά"), group);
    rbManyTex->setObjectName("rbManyTex");
    auto* g = new QHBoxLayout(group);
    g->addWidget(rbOneTex);
    g->addWidget(rbManyTex);
    OKBtn = new QPushButton(Tr("Εντάξει"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    auto* main = new QVBoxLayout(this);
    main->addWidget(OrderFrame, 1);
    main->addWidget(group);
    main->addWidget(OKBtn, 0, Qt::AlignRight);
    resize(320, 380);
    // Connected to clicked, which setChecked does not emit, so showing the data in SetDataToForm
    // does not write to the copy.
    connect(rbOneTex, &QRadioButton::clicked, this, [this] {
        if (tmpSubDiats)
            tmpSubDiats->OneTex = true;
    });
    connect(rbManyTex, &QRadioButton::clicked, this, [this] {
        if (tmpSubDiats)
            tmpSubDiats->OneTex = false;
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

TD_CompPrefsForm::~TD_CompPrefsForm() = default;

// Keeps the address of Order for OKBtnClick, so Order must outlive the dialog's use. Call it
// before showing the dialog; without it OK merely rejects.
void TD_CompPrefsForm::SetDataToForm(TSecProjectModel& ASec, TDiatJoinOrder& Order, TProject* Project)
{
    Sec = &ASec;
    OrgSubDiats = &Order;
    tmpSubDiats = std::make_unique<TDiatJoinOrder>();
    Order.CopyTo(*tmpSubDiats);
    // Sorted before the frame takes it, so the rows appear in the stored order.
    tmpSubDiats->Diat->Sort();
    OrderFrame->SetDataToFrame(*tmpSubDiats, Project);
    (tmpSubDiats->OneTex ? rbOneTex : rbManyTex)->setChecked(true);
}

void TD_CompPrefsForm::OKBtnClick()
{
    if (!tmpSubDiats || !OrgSubDiats) {
        reject();
        return;
    }
    // The order of steps matters: the frame's rows go into the copy first, then the copy is sorted
    // by them, and only then does it replace the original.
    OrderFrame->GetDataFromFrame();
    tmpSubDiats->Diat->Sort();
    tmpSubDiats->WithOrder = true;
    tmpSubDiats->CopyTo(*OrgSubDiats);
    accept();
}

void RegisterCompPrefsCommand()
{
    SectionCommands()["Προδιαγραφές Σύνθετης"] = [](TCommonForm& Form, TSec*) {
        auto* d = dynamic_cast<TDiaForm*>(&Form);
        TSecProjectModel* sec = d ? d->Sec : nullptr;
        // Only a composite set with a current section that has a join order can be edited;
        // otherwise the command does nothing.
        if (!sec || !sec->Composite() || !sec->Diatomh || !sec->Diatomh->SubDiats)
            return;
        d->MyClearActions();
        if (d->DiaGrx())
            d->DiaGrx()->ClearSelected();
        // The dialog lives on the stack and exec blocks until it closes, so the references handed
        // to it need to last only for this call.
        TD_CompPrefsForm f(d);
        f.SetDataToForm(*sec, *sec->Diatomh->SubDiats, d->Project);
        f.setWindowTitle(QString::fromStdString(TranslateTextFmt("Προδιαγραφές Διατομής %s", {sec->Diatomh->Name()})));
        f.exec();
        // Runs after OK and after cancelling alike, as the result of exec is not looked at.
        d->Refresh_PickRoad();
    };
}

}  // namespace vialtro

/*
 * Sends one line, or all lines of a work or of its family, from each section handed to
 * DoCalcPerSec to the linked sections of the ticked roads. The combo, the number and the two radio
 * buttons are reduced to FromLine, FromLineNo and AllFrom, which are what the sending code reads.
 * The ticks are read from the list only while sending, through a filter given to the free
 * SendCurveToOthers. Work code 1 goes through SendFysikoToOthers instead, which gets no filter.
 */
#include "sections/batch/maz_sync_curve_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/batch/work_combo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/composite_send.h"
#include "sections/works_catalogue.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

// The widgets go into OptionsHost and CalcBtn is only relabelled, so both must exist once the base
// constructor returns.
TD_MazSyncCurveForm::TD_MazSyncCurveForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazSyncCurveForm");
    setWindowTitle(Tr("Αποστολή Γραμμών (Συνθ. Διατομές)"));
    CalcBtn->setText(Tr("Αποστολή"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(Tr("Στοιχεία αποστολής"), OptionsHost);
    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(Tr("Γραμμή για αποστολή"), group), 0, 0, 1, 2);
    cbLine = new QComboBox(group);
    cbLine->setObjectName("cbLine");
    g->addWidget(cbLine, 1, 0, 1, 2);
    g->addWidget(new QLabel(Tr("A/A"), group), 2, 0);
    udNo = new QSpinBox(group);
    udNo->setObjectName("udNo");
    // Negative numbers count back from the last line and 0 means all lines, so the range spans
    // both signs.
    udNo->setRange(-1000, 1000);
    udNo->setValue(1);
    g->addWidget(udNo, 2, 1);
    rbByWork = new QRadioButton(Tr("κατά Εργασία"), group);
    rbByFamily = new QRadioButton(Tr("κατά Οικογένεια"), group);
    rbByWork->setChecked(true);
    g->addWidget(rbByWork, 3, 0);
    g->addWidget(rbByFamily, 3, 1);
    lvRoads = new QTreeWidget(group);
    lvRoads->setObjectName("lvRoads");
    lvRoads->setHeaderLabels({Tr("Διαθέσιμοι δρόμοι για αποστολή γραμμής")});
    lvRoads->setRootIsDecorated(false);
    g->addWidget(lvRoads, 4, 0, 1, 2);
    l->addWidget(group, 1);
    connect(cbLine, &QComboBox::currentIndexChanged, this, [this] { LineChanged(); });
    connect(udNo, &QSpinBox::valueChanged, this, [this] { NumberChanged(); });
    // A switch fires toggled on both buttons; UpdateAllFrom works from the current state alone, so
    // running twice changes nothing.
    connect(rbByWork, &QRadioButton::toggled, this, [this] { UpdateAllFrom(); });
    connect(rbByFamily, &QRadioButton::toggled, this, [this] { UpdateAllFrom(); });
}

void TD_MazSyncCurveForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    FromLine = nullptr;
    FromLineNo = 1;
    rbByWork->setChecked(true);
    FillFromLineCombo();
    // FillFromLineCombo blocks the combo's signals, so this call has to set the state of the
    // number box and the list.
    LineChanged();
    lvRoads->clear();
    const TProject* project = aSec ? aSec->Project() : nullptr;
    if (project)
        for (const auto& model : project->SecList) {
            auto* set = dynamic_cast<TSec*>(model.get());
            if (!set)
                continue;
            const TRoadSet* roadSet = set->GetRoadSet();
            std::string name = roadSet ? roadSet->ShortName() : std::string();
            if (set->Composite())
                name += " (" + TranslateText("Σύνθετες") + ")";
            auto* item = new QTreeWidgetItem(lvRoads, {QString::fromStdString(name)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            // Stored from the TSec pointer, not the model's: Ticked compares bare addresses, and a
            // base pointer may hold another address for the same object.
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(set)));
        }
}

void TD_MazSyncCurveForm::FillFromLineCombo()
{
    const QSignalBlocker block(cbLine);
    FillBatchWorkCombo(cbLine, aSec, 2);
    FromLine = BatchComboWork(cbLine);
    udNo->setValue(FromLineNo);
    UpdateAllFrom();
}

// A number other than 0 gives AllFrom 0. With number 0 the radio buttons decide: by work gives 1,
// by family gives 2.
void TD_MazSyncCurveForm::UpdateAllFrom()
{
    rbByWork->setEnabled(FromLineNo == 0);
    rbByFamily->setEnabled(FromLineNo == 0);
    AllFrom = FromLineNo != 0 ? 0 : rbByWork->isChecked() ? 1 : 2;
}

void TD_MazSyncCurveForm::LineChanged()
{
    FromLine = BatchComboWork(cbLine);
    const int32_t code = FromLine ? FromLine->eCode() : 0;
    if (code == 1 || code == 2 || code == 3 || code < 0) {
        udNo->setValue(1);
        // Called directly because setValue emits nothing when the box already shows 1.
        NumberChanged();
        udNo->setEnabled(false);
        // The ground goes to the whole group whatever is ticked.
        if (code == 1)
            lvRoads->setEnabled(false);
    } else {
        udNo->setEnabled(true);
        lvRoads->setEnabled(true);
    }
}

void TD_MazSyncCurveForm::NumberChanged()
{
    FromLineNo = udNo->value();
    UpdateAllFrom();
}

// Searches by address; null, or a set that is not in the list, counts as not ticked.
bool TD_MazSyncCurveForm::Ticked(const TSec* set) const
{
    for (int i = 0; i < lvRoads->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvRoads->topLevelItem(i);
        if (item->data(0, Qt::UserRole).value<void*>() == set)
            return item->checkState(0) == Qt::Checked;
    }
    return false;
}

void TD_MazSyncCurveForm::SendCurveToOthers(TDiatomh& d, const TCurve& c) const
{
    // Qualified because the member of the same name hides the free function here. A target whose
    // set is no TSec is refused by the filter.
    vialtro::SendCurveToOthers(d, c, [this](const TDiatomh& target) {
        return Ticked(dynamic_cast<const TSec*>(target.Set()));
    });
}

TCurve* TD_MazSyncCurveForm::LineToSend(TDiatomh& d) const
{
    const int32_t code = FromLine ? FromLine->eCode() : 0;
    if (code == 1)
        return d.Fys();
    if (code == 2)
        return d.Tex();
    if (code == 3)
        return d.Fyt();
    const int32_t count = d.CurveByEKSCount(code, 0, 0);
    // With 5 lines, 1 gives index 0, -1 gives 4 and -5 gives 0; 6 and -6 fall outside and return
    // nullptr.
    const int32_t at = FromLineNo > 0 ? FromLineNo - 1 : count + FromLineNo;
    if (at < 0 || at >= count)
        return nullptr;
    int32_t inList = -1;
    return d.CurveByEKS(at, inList, code, 0, 0);
}

void TD_MazSyncCurveForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia || !FromLine)
        return;
    TDiatomh& d = *aDia;
    int32_t inList = -1;
    if (AllFrom == 1) {
        for (int32_t i = 0, n = d.CurveByEKSCount(FromLine->eCode(), 0, 0); i < n; ++i)
            if (TCurve* c = d.CurveByEKS(i, inList, FromLine->eCode(), 0, 0))
                SendCurveToOthers(d, *c);
        return;
    }
    // Family lines are counted and fetched by fCode, where the branch above uses eCode.
    if (AllFrom == 2) {
        for (int32_t i = 0, n = d.CurveByFKSCount(FromLine->fCode(), 0, 0); i < n; ++i)
            if (TCurve* c = d.CurveByFKS(i, inList, FromLine->fCode(), 0, 0))
                SendCurveToOthers(d, *c);
        return;
    }
    TCurve* c = LineToSend(d);
    if (!c)
        return;
    // A null line has already ended the call, so the ground is sent only from a section that has
    // one.
    if (FromLine->eCode() == 1)
        SendFysikoToOthers(d);
    else
        SendCurveToOthers(d, *c);
}

}  // namespace vialtro

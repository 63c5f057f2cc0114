/*
 * Lists the typical sections of a set with the number of sections using each. FormShow fills the
 * table anew on each show event, so aSec has to be set before the window is shown.
 */
#include "sections/ui/typ_stats_form.h"

#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

TD_TypStatsForm::TD_TypStatsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_TypStatsForm");
    setWindowTitle(Tr("Στατιστικά Τυπικών Διατομών"));
    ValueList = new QTableWidget(0, 2, this);
    ValueList->setObjectName("ValueList");
    ValueList->setHorizontalHeaderLabels({Tr("Τυπική Διατομή"), Tr("Διατομές")});
    ValueList->setColumnWidth(0, 150);
    ValueList->setColumnWidth(1, 144);
    ValueList->verticalHeader()->hide();
    ValueList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueList->setMinimumSize(310, 240);
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ValueList);
    layout->addLayout(row);
}

void TD_TypStatsForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    FormShow();
}

void TD_TypStatsForm::FormShow()
{
    // Emptied first, so showing the window again does not repeat rows; without a set the table
    // stays empty.
    ValueList->setRowCount(0);
    if (!aSec)
        return;
    std::map<int32_t, int32_t> uses;
    for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i)
        if (const TDiatomh* d = aSec->GetCSectionByIndex(i))
            if (d->TypikhId >= 0 && aSec->TypikhById(d->TypikhId))
                ++uses[d->TypikhId];
    for (int32_t i = 0; i < aSec->TypikhCount(); ++i) {
        const TTypikh* typ = aSec->TypikhAt(i);
        if (!typ)
            continue;
        const int32_t row = ValueList->rowCount();
        ValueList->insertRow(row);
        ValueList->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(typ->Name())));
        // Ids without an entry count as 0. With typical sections 3 and 7 and sections using 3, 3,
        // -1 and 9, the rows show 2 and 0.
        const auto it = uses.find(typ->id);
        ValueList->setItem(row, 1, new QTableWidgetItem(QString::number(it == uses.end() ? 0 : it->second)));
    }
}

}  // namespace vialtro

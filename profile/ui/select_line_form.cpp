/*
 * Lets the user pick one line of a profile or, when adding, ask for a new one. The constructor
 * lists either MLines or PLines in their own order, so a table row is also the line's index in
 * that list. The click handlers only adjust what is enabled, ticked or selected; btnOkClick alone
 * checks the choice, sets ResultLine and accepts. A ResultLine of -1 can mean a new line or all
 * lines with no row selected, and the radio buttons and check boxes tell the two apart.
 */
#include "profile/ui/select_line_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/ui/dialog_buttons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TL_SelectLineInOutForm::TL_SelectLineInOutForm(QWidget* Parent, TLse* Profile, bool IsAdding, bool IsMhko)
    : QDialog(Parent), Lse(Profile), FormIsAdding(IsAdding)
{
    setObjectName("L_SelectLineInOutForm");
    setWindowTitle(Tr("Επιλογή Γραμμής"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ListView1 = new QTableWidget(0, 1, this);
    ListView1->setObjectName("ListView1");
    ListView1->setHorizontalHeaderLabels({Tr("Γραμμή")});
    ListView1->horizontalHeader()->setStretchLastSection(true);
    ListView1->verticalHeader()->hide();
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setShowGrid(true);
    rbNewLine = new QRadioButton(Tr("Δημιουργία νέας γραμμής"), this);
    rbNewLine->setObjectName("rbNewLine");
    rbChooseLine = new QRadioButton(Tr("Επιλογή υπάρχουσας"), this);
    rbChooseLine->setObjectName("rbChooseLine");
    chkAllLines = new QCheckBox(Tr("Όλες οι γραμμές"), this);
    chkAllLines->setObjectName("chkAllLines");
    chkAllRoads = new QCheckBox(Tr("Από όλους τους δρόμους"), this);
    chkAllRoads->setObjectName("chkAllRoads");
    chkAllRoads->setEnabled(false);
    // Sets btnOk and btnCancel, so it has to run before btnOk is connected below.
    QHBoxLayout* buttons = OkCancelRow(*this, btnOk, "btnOk", btnCancel, "btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbNewLine);
    layout->addWidget(rbChooseLine);
    layout->addWidget(ListView1);
    layout->addWidget(chkAllLines);
    layout->addWidget(chkAllRoads);
    layout->addLayout(buttons);

    // The lines by their style's name, the current one selected.
    int32_t current = -1;
    // Without a profile the table stays empty and current stays -1.
    if (Lse) {
        if (IsMhko) {
            for (const auto& line : Lse->MLines) {
                const int row = ListView1->rowCount();
                ListView1->insertRow(row);
                ListView1->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(line->Props.Name)));
            }
            current = Lse->CurrentMhko;
        } else {
            for (const auto& line : Lse->PLines) {
                const int row = ListView1->rowCount();
                ListView1->insertRow(row);
                ListView1->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(line->KoryfesProps.Name)));
            }
            current = Lse->CurrentPoly();
        }
    }
    // The range test leaves the table without a selection when the profile has no current line or
    // its index does not fit the list.
    if (current >= 0 && current < ListView1->rowCount())
        ListView1->selectRow(current);
    rbNewLine->setVisible(FormIsAdding);
    rbChooseLine->setVisible(FormIsAdding);
    // A new line is the preset choice. The current line is already selected in the disabled table,
    // and rbClick clears it when the table is first enabled.
    if (FormIsAdding) {
        rbNewLine->setChecked(true);
        ListView1->setEnabled(false);
    }
    // Connected to clicked, which fires only for the button pressed and not for setChecked, so a
    // change of choice runs rbClick once.
    connect(rbNewLine, &QRadioButton::clicked, this, [this] { rbClick(); });
    connect(rbChooseLine, &QRadioButton::clicked, this, [this] { rbClick(); });
    connect(chkAllLines, &QCheckBox::clicked, this, [this] { chkAllLinesClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    resize(300, 320);
}

void TL_SelectLineInOutForm::rbClick()
{
    const bool choose = rbChooseLine->isChecked();
    // Going from new to existing drops the preselected row, so the user has to pick one. Clicking
    // the same button again finds the table enabled and keeps the row.
    if (choose && !ListView1->isEnabled())
        ListView1->clearSelection();
    ListView1->setEnabled(choose);
}

void TL_SelectLineInOutForm::chkAllLinesClick()
{
    if (chkAllLines->isChecked()) {
        chkAllRoads->setEnabled(true);
    } else {
        // Unticked as well as disabled, so the box cannot stay ticked while chkAllLines is off.
        chkAllRoads->setChecked(false);
        chkAllRoads->setEnabled(false);
    }
}

int32_t TL_SelectLineInOutForm::SelectedLine() const
{
    // With one column and single selection there is at most one item, so the first one gives the
    // row.
    const QList<QTableWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->row();
}

void TL_SelectLineInOutForm::btnOkClick()
{
    // The radio buttons count only when adding; otherwise they are hidden and the table alone
    // decides.
    if (FormIsAdding && rbNewLine->isChecked()) {
        ResultLine = -1;
        accept();
        return;
    }
    // With all lines ticked no row is needed. Otherwise the return skips accept, and the dialog
    // stays open after the message.
    if (!chkAllLines->isChecked() && SelectedLine() < 0) {
        ShowMessageBox(TranslateText("Παρακαλώ διαλέξτε μια γραμμή."), TMsgKind::Information);
        return;
    }
    ResultLine = SelectedLine();
    accept();
}

}  // namespace vialtro

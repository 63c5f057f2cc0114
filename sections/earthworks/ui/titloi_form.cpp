/*
 * Edits the main title and the five left and five right titles of one earthworks table. DataToForm
 * binds a table and fills the edits, FormToData writes them back, and the two default buttons act
 * on the bound table at once. Until DataToForm has run there is no table, and the handlers do
 * nothing.
 */
#include "sections/earthworks/ui/titloi_form.h"

#include "core/translate.h"
#include "sections/earthworks/ui/xom_dialog_buttons.h"
#include "sections/earthworks/xom_pinakas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString T(const char* greek) { return QString::fromStdString(TranslateText(greek)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TD_TitloiForm::TD_TitloiForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_TitloiForm");
    setWindowTitle(T("Τίτλοι του Πίνακα Χωματισμών"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(T("Κεντρικός Τίτλος του Πίνακα Χωματισμών"), this));
    Title = new QLineEdit(this);
    Title->setObjectName("Title");
    layout->addWidget(Title);
    auto* sides = new QHBoxLayout;
    // Fills one side's array from the top down, so edits[0] is the top line, is named TL1 or TR1
    // and pairs with TitloiL[0] or TitloiR[0] of the table.
    auto group = [&](const char* caption, std::array<QLineEdit*, 5>& edits, const char* prefix) {
        auto* box = new QGroupBox(T(caption), this);
        auto* v = new QVBoxLayout(box);
        for (size_t i = 0; i < edits.size(); ++i) {
            edits[i] = new QLineEdit(box);
            edits[i]->setObjectName(QString(prefix) + QString::number(i + 1));
            edits[i]->setMinimumWidth(220);
            v->addWidget(edits[i]);
        }
        sides->addWidget(box);
    };
    group("Τίτλοι Αριστερά", TL, "TL");
    group("Τίτλοι Δεξιά", TR, "TR");
    layout->addLayout(sides);
    const TXomDialogButtons buttons = AddXomDialogButtons(*this, *layout);
    btnSaveDef = buttons.Save;
    btnLoadDef = buttons.Load;
    BitBtn1 = buttons.Ok;
    BitBtn2 = buttons.Cancel;
    connect(btnSaveDef, &QPushButton::clicked, this, &TD_TitloiForm::btnSaveDefClick);
    connect(btnLoadDef, &QPushButton::clicked, this, &TD_TitloiForm::btnLoadDefClick);
}

void TD_TitloiForm::DataToForm(TXomPinakas& table)
{
    // Only the pointer is kept, so the table must outlive the dialog's use of it.
    MyXom = &table;
    Title->setText(Q(table.Titlos));
    for (size_t i = 0; i < 5; ++i) {
        TL[i]->setText(Q(table.TitloiL[i]));
        TR[i]->setText(Q(table.TitloiR[i]));
    }
}

void TD_TitloiForm::FormToData()
{
    if (!MyXom)
        return;
    MyXom->Titlos = Title->text().toStdString();
    for (size_t i = 0; i < 5; ++i) {
        MyXom->TitloiL[i] = TL[i]->text().toStdString();
        MyXom->TitloiR[i] = TR[i]->text().toStdString();
    }
}

void TD_TitloiForm::btnSaveDefClick()
{
    if (!MyXom)
        return;
    // The edits go into the table first, since the defaults are saved from the table; it keeps
    // them even if the dialog is then cancelled.
    FormToData();
    MyXom->SaveDefaultTitles();
}

void TD_TitloiForm::btnLoadDefClick()
{
    if (!MyXom)
        return;
    MyXom->LoadDefaultTitles();
    // The defaults went into the table, so the edits are refilled from it; typed text not yet
    // stored is replaced.
    DataToForm(*MyXom);
}

}  // namespace vialtro

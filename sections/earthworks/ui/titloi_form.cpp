#include "sections/earthworks/ui/titloi_form.h"

#include "core/translate.h"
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
    auto* buttons = new QHBoxLayout;
    const QString def = QString::fromUtf8("\"") + QString::fromStdString(TranslateText("Εξ' Ορισμού")) + "\"";
    btnSaveDef = new QPushButton(T("Σώσε ") + def, this);
    btnLoadDef = new QPushButton(T("Φόρτωσε ") + def, this);
    BitBtn1 = new QPushButton(T("Εντάξει"), this);
    BitBtn2 = new QPushButton(T("Άκυρο"), this);
    BitBtn1->setDefault(true);
    buttons->addWidget(btnSaveDef);
    buttons->addWidget(btnLoadDef);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSaveDef, &QPushButton::clicked, this, &TD_TitloiForm::btnSaveDefClick);
    connect(btnLoadDef, &QPushButton::clicked, this, &TD_TitloiForm::btnLoadDefClick);
}

void TD_TitloiForm::DataToForm(TXomPinakas& table)
{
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
    FormToData();
    MyXom->SaveDefaultTitles();
}

void TD_TitloiForm::btnLoadDefClick()
{
    if (!MyXom)
        return;
    MyXom->LoadDefaultTitles();
    DataToForm(*MyXom);
}

}  // namespace vialtro

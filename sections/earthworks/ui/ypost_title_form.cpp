/*
 * Builds a dialog of line edits that mirror the header texts of one table and copies them in both
 * directions. DataToForm binds the table and fills the edits, so it has to run first: FormToData
 * and both button handlers return at once while no table is bound. The form keeps a bare pointer,
 * so the table must stay alive as long as the form may write to it. Saving and loading defaults go
 * through the table and change its headers at once.
 */
#include "sections/earthworks/ui/ypost_title_form.h"

#include "core/translate.h"
#include "sections/earthworks/ui/xom_dialog_buttons.h"
#include "sections/earthworks/xom_pinakas.h"

#include <QGridLayout>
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

TD_YpostTitleForm::TD_YpostTitleForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_YpostTitleForm");
    setWindowTitle(T("Τίτλοι Προκαθορισμένων Στηλών"));
    auto* layout = new QVBoxLayout(this);
    auto* fixed = new QGroupBox(T("Προκαθορισμένες στήλες"), this);
    auto* fv = new QVBoxLayout(fixed);
    for (size_t i = 0; i < edDefHeader.size(); ++i) {
        edDefHeader[i] = new QLineEdit(fixed);
        edDefHeader[i]->setObjectName("edDefHeader" + QString::number(i));
        edDefHeader[i]->setMinimumWidth(260);
        fv->addWidget(edDefHeader[i]);
    }
    layout->addWidget(fixed);
    KinGGroup = new QGroupBox(T("Υποστήλες Κίνησης Γαιών"), this);
    auto* kv = new QVBoxLayout(KinGGroup);
    Label1 = new QLabel(KinGGroup);
    Label2 = new QLabel(KinGGroup);
    Label3 = new QLabel(KinGGroup);
    for (size_t i = 0; i < edKinGHeader.size(); ++i) {
        edKinGHeader[i] = new QLineEdit(KinGGroup);
        edKinGHeader[i]->setObjectName("edKinGHeader" + QString::number(i));
        // The labels go in before edits 1, 3 and 4, so the group reads edit 0, Label1, edits 1 and
        // 2, Label2, edit 3, Label3, edits 4 and 5.
        if (i == 1)
            kv->addWidget(Label1);
        if (i == 3)
            kv->addWidget(Label2);
        if (i == 4)
            kv->addWidget(Label3);
        kv->addWidget(edKinGHeader[i]);
    }
    layout->addWidget(KinGGroup);
    // The hidden edits are still filled and read back, so the movement headers make the round trip
    // without being shown.
    KinGGroup->hide();
    layout->addWidget(new QLabel(T("Ο χαρ.") + QString::fromUtf8("\" \\\"") + T(" δηλώνει αλλαγή γραμμής"), this));
    const TXomDialogButtons buttons = AddXomDialogButtons(*this, *layout);
    btnSaveDef = buttons.Save;
    btnLoadDef = buttons.Load;
    BitBtn1 = buttons.Ok;
    BitBtn2 = buttons.Cancel;
    connect(btnSaveDef, &QPushButton::clicked, this, &TD_YpostTitleForm::btnSaveDefClick);
    connect(btnLoadDef, &QPushButton::clicked, this, &TD_YpostTitleForm::btnLoadDefClick);
}

void TD_YpostTitleForm::DataToForm(TXomPinakas& table)
{
    MyXom = &table;
    for (size_t i = 0; i < edDefHeader.size(); ++i)
        edDefHeader[i]->setText(Q(table.DefHeaders[i]));
    for (size_t i = 0; i < edKinGHeader.size(); ++i)
        edKinGHeader[i]->setText(Q(table.KinGHeaders[i]));
}

void TD_YpostTitleForm::FormToData()
{
    if (!MyXom)
        return;
    for (size_t i = 0; i < edDefHeader.size(); ++i)
        MyXom->DefHeaders[i] = edDefHeader[i]->text().toStdString();
    for (size_t i = 0; i < edKinGHeader.size(); ++i)
        MyXom->KinGHeaders[i] = edKinGHeader[i]->text().toStdString();
}

void TD_YpostTitleForm::btnSaveDefClick()
{
    if (!MyXom)
        return;
    // SaveDefaultHeaders writes the table's fields, not the edits, so the typed texts must reach
    // the table first.
    FormToData();
    MyXom->SaveDefaultHeaders();
}

void TD_YpostTitleForm::btnLoadDefClick()
{
    if (!MyXom)
        return;
    // The table's headers are replaced before the edits are refilled from them; texts typed but
    // not yet stored are lost.
    MyXom->LoadDefaultHeaders();
    DataToForm(*MyXom);
}

}  // namespace vialtro

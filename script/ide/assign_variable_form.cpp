/*
 * Asks for a variable name through an editable combo box and answers with whatever text stands in
 * it. Initialize fills the list before the dialog is shown and Name reads the text afterwards,
 * while RememberScriptVariableName keeps a list in most-recent order. The form never calls that
 * function, so accepting a name does not by itself change the remembered list.
 */
#include "script/ide/assign_variable_form.h"

#include "core/translate.h"
#include "ui/form_translation.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vialtro {

TScriptVariableNames ScriptVariableNames;

void RememberScriptVariableName(TScriptVariableNames& names, const std::string& name)
{
    // The search ends at the last slot even without a match, so a new name gets k = 7 and the
    // shift drops the oldest. With a, b, c in front and "B" given, k is 1: a moves to slot 1, "B"
    // takes slot 0 and c stays.
    size_t k = 0;
    while (k < names.size() - 1 &&
           QString::compare(QString::fromStdString(names[k]), QString::fromStdString(name), Qt::CaseInsensitive) != 0)
        ++k;
    for (size_t i = k; i > 0; --i)
        names[i] = names[i - 1];
    names[0] = name;
}

TScriptAssignToVariableForm::TScriptAssignToVariableForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ScriptAssignToVariableForm");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(TranslateText("Ανάθεση Σε Μεταβλητή")));
    setFixedSize(241, 73);
    lbName = new QLabel(QString::fromStdString(TranslateText("Όνομα")), this);
    lbName->setObjectName("lbName");
    lbName->setGeometry(8, 8, 65, 21);
    cbName = new QComboBox(this);
    cbName->setObjectName("cbName");
    cbName->setEditable(true);
    // Typed text never becomes a list entry, so the list stays as Initialize made it.
    cbName->setInsertPolicy(QComboBox::NoInsert);
    cbName->setGeometry(80, 8, 153, 23);
    cbName->lineEdit()->installEventFilter(this);
    bnOk = new QPushButton(QString::fromStdString(TranslateText("Εντάξει")), this);
    bnOk->setObjectName("bnOk");
    bnOk->setGeometry(80, 40, 73, 25);
    bnOk->setDefault(true);
    bnCancel = new QPushButton(QString::fromStdString(TranslateText("Άκυρο")), this);
    bnCancel->setObjectName("bnCancel");
    bnCancel->setGeometry(160, 40, 73, 25);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    TranslateForm(this);
}

void TScriptAssignToVariableForm::Initialize(const TScriptVariableNames& names)
{
    cbName->clear();
    for (const std::string& name : names)
        if (!name.empty())
            cbName->addItem(QString::fromStdString(name));
    if (cbName->count() > 0)
        cbName->setCurrentIndex(0);
    else
        cbName->setEditText(QString());
}

QString TScriptAssignToVariableForm::Name() const { return cbName->currentText(); }

bool TScriptAssignToVariableForm::eventFilter(QObject* watched, QEvent* e)
{
    // Return true consumes the key at the line edit, so the default button does not act on the
    // same press.
    if (watched == cbName->lineEdit() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace vialtro

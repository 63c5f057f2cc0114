/*
 * Edits one breakpoint through a private copy. GetBreakpoint copies the caller's breakpoint in and
 * fills the widgets; while the dialog is open each change of the expression goes straight into the
 * copy's condition, whose status decides whether the OK button is enabled. SetBreakpoint then
 * reads the other fields and copies everything back, and RunIDEBreakpointDialog runs the three
 * steps in that order.
 */
#include "script/ide/ide_breakpoint_form.h"

#include "core/translate.h"
#include "script/editor/script_text.h"
#include "script/ide/ide_options.h"
#include "ui/form_translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

bool ToInt(const QString& text, int32_t& value) { return ParseWholeNumber(text.toStdString(), value); }

}  // namespace

std::string ConditionErrorText(const TBreakpointCondition& condition)
{
    // Just these two states carry an error position and message worth showing; for the others the
    // empty text clears the error box.
    if (condition.Status != csLexicalError && condition.Status != csSyntaxError)
        return {};
    std::string marked = condition.Source;
    // ErrorPos counts from 1 and insert from 0. For "ab+" with ErrorPos 3 the mark goes in at
    // index 2, giving "ab>+". The clamp keeps a position of 0 at the front and one past the end
    // right after the last character, where insert would otherwise throw.
    const size_t at = static_cast<size_t>(std::clamp<int32_t>(condition.ErrorPos - 1, 0, static_cast<int32_t>(marked.size())));
    marked.insert(at, ">");
    return std::string("[") + (condition.Status == csLexicalError ? "Lexical" : "Syntax") + " error] (" +
           std::to_string(condition.ErrorPos) + "): " + condition.ErrorMessage + "\n\n" + marked;
}

TIDEBreakpointPropertiesForm::TIDEBreakpointPropertiesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("IDEBreakpointPropertiesForm");
    setWindowTitle(Tr("Ιδιότητες Breakpoint"));
    auto* layout = new QVBoxLayout(this);

    auto* condition = new QGroupBox(Tr("Συνθήκη"), this);
    auto* conditionLayout = new QFormLayout(condition);
    cbExpression = new QComboBox(condition);
    cbExpression->setObjectName("cbExpression");
    cbExpression->setEditable(true);
    cbExpression->setMinimumWidth(320);
    conditionLayout->addRow(Tr("Συνάρτηση"), cbExpression);
    meExpression = new QPlainTextEdit(condition);
    meExpression->setObjectName("meExpression");
    meExpression->setReadOnly(true);
    meExpression->setLineWrapMode(QPlainTextEdit::NoWrap);
    meExpression->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meExpression->setFixedHeight(72);
    conditionLayout->addRow(meExpression);
    layout->addWidget(condition);

    auto* pass = new QGroupBox(Tr("Πλήθος περασμάτων"), this);
    auto* passLayout = new QFormLayout(pass);
    // The three radio buttons share this parent, which makes them exclude one another without a
    // button group.
    auto* ops = new QWidget(pass);
    auto* opsLayout = new QHBoxLayout(ops);
    opsLayout->setContentsMargins(0, 0, 0, 0);
    rbEqualTo = new QRadioButton(Tr("Ίσα"), ops);
    rbEqualToOrGreaterThan = new QRadioButton(Tr("Ίσα ή περισσότερα"), ops);
    rbEvery = new QRadioButton(Tr("Κάθε"), ops);
    for (QRadioButton* b : {rbEqualTo, rbEqualToOrGreaterThan, rbEvery})
        opsLayout->addWidget(b);
    passLayout->addRow(Tr("Τύπος#Operation#"), ops);
    edCountArg = new QLineEdit(pass);
    edCountArg->setObjectName("edCountArg");
    passLayout->addRow(Tr("Όρισμα"), edCountArg);
    edCountValue = new QLineEdit(pass);
    edCountValue->setObjectName("edCountValue");
    edCountValue->setReadOnly(true);
    passLayout->addRow(Tr("Τιμή"), edCountValue);
    layout->addWidget(pass);

    auto* location = new QGroupBox(Tr("Αρχείο#Location#"), this);
    auto* locationLayout = new QFormLayout(location);
    edFileName = new QLineEdit(location);
    edFileName->setObjectName("edFileName");
    edFileName->setReadOnly(true);
    locationLayout->addRow(Tr("Όνομα#Filename#"), edFileName);
    edLineNumber = new QLineEdit(location);
    edLineNumber->setObjectName("edLineNumber");
    edLineNumber->setReadOnly(true);
    locationLayout->addRow(Tr("Αριθμός γραμμής"), edLineNumber);
    layout->addWidget(location);

    auto* misc = new QGroupBox(Tr("Διάφορα"), this);
    auto* miscLayout = new QVBoxLayout(misc);
    cbEnabled = new QCheckBox(Tr("Ενεργό"), misc);
    cbEnabled->setObjectName("cbEnabled");
    miscLayout->addWidget(cbEnabled);
    layout->addWidget(misc);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    bnOk = new QPushButton(Tr("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The condition is set anew at each edit, so SetBreakpoint need not read the expression field:
    // the copy already holds the latest text and its status.
    connect(cbExpression, &QComboBox::editTextChanged, this, [this](const QString& text) {
        Breakpoint.Condition.SetSource(ToScriptBytes(text));
        ShowConditionState();
    });
    TranslateForm(this);
}

void TIDEBreakpointPropertiesForm::ShowConditionState()
{
    // Script text is held in the script's own bytes, hence the conversion here and its reverse
    // where the field is read.
    meExpression->setPlainText(FromScriptBytes(ConditionErrorText(Breakpoint.Condition)));
    const auto status = Breakpoint.Condition.Status;
    // A condition in any other state keeps the dialog from being confirmed with the OK button;
    // Cancel stays available.
    bnOk->setEnabled(status == csPassThrough || status == csValid);
}

void TIDEBreakpointPropertiesForm::GetBreakpoint(const TBreakpoint& breakpoint)
{
    Breakpoint.CopyFrom(breakpoint);
    // Without the blocker, setEditText would run the edit handler and set the source again on a
    // condition that has just been copied with its state. The call of ShowConditionState at the
    // end does the handler's other half.
    const QSignalBlocker block(cbExpression);
    cbExpression->setEditText(FromScriptBytes(Breakpoint.Condition.Source));
    rbEqualTo->setChecked(Breakpoint.Pass.CountOp == coEqualTo);
    rbEqualToOrGreaterThan->setChecked(Breakpoint.Pass.CountOp == coEqualToOrGreaterThan);
    rbEvery->setChecked(Breakpoint.Pass.CountOp == coEvery);
    edCountArg->setText(QString::number(Breakpoint.Pass.CountArg));
    edCountValue->setText(QString::number(Breakpoint.Pass.CountValue));
    edFileName->setText(QString::fromStdString(Breakpoint.Location.FileName));
    edLineNumber->setText(QString::number(Breakpoint.Location.LineIndex));
    cbEnabled->setChecked(Breakpoint.Enabled);
    ShowConditionState();
}

bool TIDEBreakpointPropertiesForm::SetBreakpoint(TBreakpoint& breakpoint)
{
    // All three numbers are parsed before anything is assigned, so a failing field leaves both the
    // form's copy and the caller's breakpoint as they were.
    int32_t countArg = 0, countValue = 0, line = 0;
    if (!ToInt(edCountArg->text(), countArg) || !ToInt(edCountValue->text(), countValue) ||
        !ToInt(edLineNumber->text(), line))
        return false;
    Breakpoint.Enabled = cbEnabled->isChecked();
    Breakpoint.Location.FileName = edFileName->text().toStdString();
    Breakpoint.Location.LineIndex = line;
    // With no button checked the result is coEqualToOrGreaterThan, the last branch.
    Breakpoint.Pass.CountOp = rbEvery->isChecked() ? coEvery : rbEqualTo->isChecked() ? coEqualTo : coEqualToOrGreaterThan;
    Breakpoint.Pass.CountArg = countArg;
    Breakpoint.Pass.CountValue = countValue;
    breakpoint.CopyFrom(Breakpoint);
    return true;
}

bool RunIDEBreakpointDialog(TBreakpoint& breakpoint, const TRunTimeClass&, QWidget* parent)
{
    // False covers two cases, a dialog that was cancelled and a number field that could not be
    // read; in both the breakpoint keeps its old values.
    TIDEBreakpointPropertiesForm form(parent);
    form.GetBreakpoint(breakpoint);
    if (form.exec() != QDialog::Accepted)
        return false;
    return form.SetBreakpoint(breakpoint);
}

}  // namespace vialtro

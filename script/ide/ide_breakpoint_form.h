#pragma once
// The properties dialog of one script breakpoint: enabled, condition (its
// error shown while typing, confirming refused while there is one) and
// pass count; it edits a copy until confirmed.
#include "script/editor/editor_options.h"
#include "script/interpreter/breakpoint.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TIDEBreakpointPropertiesForm : public QDialog {
    Q_OBJECT
public:
    explicit TIDEBreakpointPropertiesForm(QWidget* parent = nullptr);
    void GetBreakpoint(const TBreakpoint& breakpoint);
    // False (and the breakpoint unchanged) when a number field holds no
    // whole number.
    bool SetBreakpoint(TBreakpoint& breakpoint);
    void ShowConditionState();

    TBreakpoint Breakpoint{"", 0};
    QComboBox* cbExpression = nullptr;
    QPlainTextEdit* meExpression = nullptr;
    QRadioButton *rbEqualTo = nullptr, *rbEqualToOrGreaterThan = nullptr, *rbEvery = nullptr;
    QLineEdit *edCountArg = nullptr, *edCountValue = nullptr, *edFileName = nullptr, *edLineNumber = nullptr;
    QCheckBox* cbEnabled = nullptr;
    QPushButton *bnOk = nullptr, *bnCancel = nullptr;
};

// The dialog over a breakpoint: true when confirmed and written back.
bool RunIDEBreakpointDialog(TBreakpoint& breakpoint, const TRunTimeClass& runTimeClass, QWidget* parent);

// The error text of a condition: empty, or the error line, an empty line
// and the source with ">" before the faulty character.
std::string ConditionErrorText(const TBreakpointCondition& condition);

}  // namespace vialtro

#pragma once
// The dialog that names the console variable the plan window assigns its
// selection to, and the program's remembered variable names it offers.
#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace vialtro {

// The eight names used last, most recent first; empty entries unused.
using TScriptVariableNames = std::array<std::string, 8>;
extern TScriptVariableNames ScriptVariableNames;
// Makes the name the most recent: an equal entry among the first seven
// (letter case ignored) moves to the front in the new letter case, a new
// name pushes the eighth out.
void RememberScriptVariableName(TScriptVariableNames& names, const std::string& name);

class TScriptAssignToVariableForm : public QDialog {
    Q_OBJECT
public:
    explicit TScriptAssignToVariableForm(QWidget* parent = nullptr);
    // Lists the non-empty remembered names and selects the first.
    void Initialize(const TScriptVariableNames& names);
    QString Name() const;

    QLabel* lbName = nullptr;
    QComboBox* cbName = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace vialtro

#pragma once
// Context help. A window or control carries the number of its help topic
// (its help context); F1 in it, or a click on it in the "What's this?" mode
// that a window's help button starts, opens that topic's page. A control
// without a context of its own takes the nearest one of the windows around
// it; where none has one, Qt's own "What's this?" text is shown.
class QWidget;

namespace vialtro {

void SetHelpContext(QWidget& Widget, int Context);
// The help context of the widget or of the nearest parent that has one; 0
// when none has.
int HelpContextOf(const QWidget* Widget);

// From now on F1 and "What's this?" clicks open the help topics of the
// program's windows.
void InstallContextHelp();

}  // namespace vialtro

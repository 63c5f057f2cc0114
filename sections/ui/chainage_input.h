#pragma once
// A chainage typed by the user into a box of the section window's dialogs
// and status bar.
class QLineEdit;

namespace vialtro {

// Reads the box as a chainage in metres (negatives allowed). An empty box,
// "INF", a text that is not a number, or a value out of the range a station
// can take is refused: the message "Μη αποδεκτή χιλιομετρική θέση." is shown
// and false returned, Value left as it was.
bool ReadChainageBox(QLineEdit* Edit, double& Value);

}  // namespace vialtro

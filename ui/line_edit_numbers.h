#pragma once
// Numbers in line edits the way the program's dialogs show and read them:
// reals with up to three decimals, trailing zeros trimmed; text that is no
// number reads as 0.
class QLineEdit;

namespace vialtro {

void SetEditReal(QLineEdit* Edit, double Value);
double EditReal(const QLineEdit* Edit);
int EditInt(const QLineEdit* Edit);

}  // namespace vialtro

#pragma once
// Numbers in line edits the way the program's dialogs show and read them:
// reals with up to three decimals, trailing zeros trimmed; text that is no
// number reads as 0.
class QLabel;
class QLineEdit;

namespace vialtro {

void SetEditReal(QLineEdit* Edit, double Value);
double EditReal(const QLineEdit* Edit);
int EditInt(const QLineEdit* Edit);
// An angle in degrees shown in the program's angle unit (degrees or gon)
// with four decimals; the label, when given, ends with the unit's suffix
// " (°)" or " (gon)". Read back into degrees.
void SetEditAngle(QLineEdit* Edit, double Degrees, QLabel* Label = nullptr);
double EditAngle(const QLineEdit* Edit);

}  // namespace vialtro

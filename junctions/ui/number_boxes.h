#pragma once
// The number boxes of the intersection and access specifications dialogs:
// their labels, the marks that compare an entered value with the one the
// calculation used or with its limits (orange text and a hint), and the
// check that refuses a box whose text is no number before anything is
// written back (a pale red box whose hint says why).
#include <string>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace vialtro {

// A number box named Name with its label (named Name + "Label", the text
// translated) in row Row of the grid: the label in column Column, the box
// in the next one. Negative values are refused unless AllowNegative.
QLineEdit* NewNumberBox(QWidget* Parent, QGridLayout* Grid, int Row, int Column, const char* Name, const char* Label,
                      bool AllowNegative = false);
// The same without a label.
QLineEdit* NewNumberBox(QWidget* Parent, const char* Name, bool AllowNegative = false);
// The label of a box (none when it has none).
QLabel* NumberBoxLabel(const QLineEdit* Box);
// The boxes of a grid without labels of their own are named after their
// row's caption (the widget in column 0, else the nearest one above) and
// their column's title in row HeaderRow(row), for the messages about them.
void NameGridBoxes(QGridLayout* Grid, int (*HeaderRow)(int Row));
// The name a message gives a box: its label's text, else its grid name.
std::string NumberBoxName(const QLineEdit* Box);
// Shows or hides a box with its label.
void SetNumberBoxVisible(QLineEdit* Box, bool Visible);

// The value checks of the access dialog. Each sets the box's text colour
// and hint: orange (255, 140, 0) with the hint, or the window-text colour
// with none.
// |Entered - Used| > 0.01: "Ο υπολογισμός έχει γίνει με %f" (Used).
void MarkCalculatedValue(QLineEdit* Box, double Entered, double Used);
// Minimum > Value: "Η τιμή να είναι μεγαλύτερη του %f" (Minimum).
void MarkBelowMinimum(QLineEdit* Box, double Minimum, double Value);
// Maximum < Value: "Η τιμή να είναι μικρότερη του %f" (Maximum).
void MarkAboveMaximum(QLineEdit* Box, double Maximum, double Value);
// Whether the last check left a hint on the box.
bool NumberBoxHinted(const QLineEdit* Box);
// The hint of the last check (empty without one).
std::string NumberBoxHint(const QLineEdit* Box);

// Why the box's text cannot be written back: empty, not a finite number,
// or negative where that is refused; empty when it reads.
std::string NumberBoxProblem(const QLineEdit* Box);
// Marks every box under Root whose text cannot be written back (pale red,
// the reason as its hint) and clears the mark of the others; the first
// such box in the order of creation, or none.
QLineEdit* CheckNumberBoxes(QWidget* Root);
// A box whose text is not written back takes no part in the check (Unread),
// or takes part again.
void SetNumberBoxUnread(QLineEdit* Box, bool Unread = true);
// Whether a box carries the mark of a text that is no number.
bool NumberBoxRefused(const QLineEdit* Box);

}  // namespace vialtro

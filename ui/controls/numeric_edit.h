#pragma once
// The numeric edit routines of every dialog: a number written into an edit
// box in fixed notation, and read back on every change, the box corrected
// as the user types. '.' is the only decimal separator whatever the locale;
// "INF" stands for 1e9 and an empty box for 0; a character that cannot
// belong to the number is taken out again at once.
#include <cstdint>
#include <string>

class QLineEdit;

namespace vialtro {

// The decimals of edited coordinates (a decimals argument of -1).
extern int32_t DefaultEditDecimals;

// The text of a number: fixed notation with the decimals, exponent form for
// more than 12 integer digits.
std::string FloatEditText(double Value, int32_t Decimals);
// The 1-based position of the first character of Text that does not fit
// the number syntax (blanks, sign, digits, '.', digits, exponent), one past
// the end when the text stops too early; 0 when it all reads, Value then
// holds the number.
int32_t ParseEditNumber(const std::string& Text, double& Value);

// Writes the value into the box.
void EditSetFloat(QLineEdit* Edit, double Value, int32_t Decimals = -1);
// Reads the box into Value (see above): "INF" rewrites the box as 1e9, a
// refused sign or a stray character is deleted with the caret put before
// it. True when the text read as it stood.
bool EditGetFloat(QLineEdit* Edit, double& Value, bool AllowNegative, int32_t Decimals = -1);

// Reads a real clamped to [Min, Max]: "INF" gives Max, a number outside
// the limits the nearer limit, the box rewritten with the decimals in both
// cases; an empty box gives 0. A character that cannot belong to the
// number is deleted, the caret put before it and Value left as it was.
// True when the text read as it stood.
bool EditGetFloatInRange(QLineEdit* Edit, double& Value, int32_t Decimals, double Min, double Max);
// The box's text, and a text written into it (no change events).
void EditGetText(QLineEdit* Edit, std::string& Text);
void EditSetText(QLineEdit* Edit, const std::string& Text);

// Writes an integer into the box.
void EditSetInt(QLineEdit* Edit, int32_t Value);
// Reads a whole number: "INF" gives the largest 32-bit integer and rewrites
// the box, an empty box gives 0; a character that cannot belong to the
// number is deleted and Value left as it was; without negatives a negative
// number loses its sign. True when the text read as it stood.
bool EditGetInt(QLineEdit* Edit, int32_t& Value, bool AllowNegative);
// Reads a whole number clamped to [Min, Max], rewriting the box when it
// held more or less, or "INF" (which gives Max); a character that cannot
// belong to the number is deleted and the rest read.
bool EditGetIntInRange(QLineEdit* Edit, int32_t& Value, int32_t Min, int32_t Max);

}  // namespace vialtro

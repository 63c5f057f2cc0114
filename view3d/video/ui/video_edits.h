#pragma once
// Number edits of the video pages that never raise: a text that is not a
// whole number in range turns the edit's text grey and is not taken; the
// value in force stays.
#include <cstdint>

class QLineEdit;

namespace vialtro {

void ValidateIntegerEdit(QLineEdit& Edit, int32_t Min, int32_t Max);
// A real number with "." as the decimal point.
void ValidateFloatEdit(QLineEdit& Edit, double Min, double Max);
// Value takes the edit's number when valid and in range; else it stays.
void ReadIntegerEdit(const QLineEdit& Edit, int32_t Min, int32_t Max, int32_t& Value);
void ReadFloatEdit(const QLineEdit& Edit, double Min, double Max, double& Value);

}  // namespace vialtro

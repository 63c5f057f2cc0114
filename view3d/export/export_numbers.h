#pragma once
// Numbers of the exported text formats: fixed notation with a point for
// the decimal separator whatever the locale, as printf's "%W.Df" gives in
// the C locale, appended to a line being built.
#include <string>

namespace vialtro {

// Writes the value at p (room to end: 330 characters hold any double)
// and returns the end of the text.
char* FormatFixed(char* p, char* end, double Value, int Decimals);
// Value with Decimals decimals, padded on the left with spaces to at least
// Width characters.
void AppendFixed(std::string& Line, double Value, int Decimals, int Width = 0);
void AppendInteger(std::string& Line, long long Value);

}  // namespace vialtro

#pragma once
// Small routines that take text apart token by token, for the readers of
// text files, and the number reading they share: '.' is the decimal
// separator whatever the locale, and "nan" or "inf" never read as numbers.
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

using TStringArray = std::vector<std::string>;

// Reads Text as a whole as a number: optional sign, digits with an optional
// '.', an optional exponent. Returns 0 when it reads; otherwise the 1-based
// position of the first character that stops it (Text's length + 1 when the
// text ends too early, as "-" or "1e" do). An empty text stops at 1.
int ReadNumberPrefix(std::string_view text, double& value);
// The same for integers: optional sign and decimal digits, in 32 bits.
int ReadIntegerPrefix(std::string_view text, int& value);
bool TryReadNumber(std::string_view text, double& value);
bool TryReadInteger(std::string_view text, int& value);
// A typed box's number: the text without its leading and trailing blanks
// reads whole as a finite number.
bool TryReadTypedNumber(std::string_view text, double& value);

// The number before the first space, removed from S with that space; when
// it does not read (or S is empty or one space), S becomes empty and the
// result is the undefined value -98765.
double NextNumber(std::string& S);
// The text before the first Separator, removed from S with it; all of S
// (S emptied) when there is none.
std::string NextToken(std::string& S, char Separator);
// As NextToken with the earliest of any of the separators, anywhere in S.
std::string NextTokenOfAny(std::string& S, std::string_view Separators);
// The parts of Text between Separators; with MaxParts above 0 the
// MaxParts-th part is the whole rest. No trailing empty part.
TStringArray SplitString(std::string_view Separator, std::string_view Text, int MaxParts);

}  // namespace vialtro

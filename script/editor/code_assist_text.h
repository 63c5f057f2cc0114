#pragma once
// The text helpers of code completion, function assist and the editor
// hints: which run of characters around a position is an expression, and
// the display texts of script types. Positions count from 1.
#include "script/interpreter/run_results.h"

#include <string>
#include <string_view>

namespace vialtro {

class TType;

// Only these ASCII characters make words; every other character, letters
// outside ASCII included, separates them.
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline bool IsIdentStartChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsIdentChar(char c) { return IsDigitChar(c) || IsIdentStartChar(c); }
inline bool IsSectionPunctuationChar(char c) { return c == '\'' || c == '.' || c == '[' || c == ']'; }
inline bool IsBracketChar(char c) { return c == '[' || c == ']'; }
inline bool IsSectionChar(char c) { return IsIdentChar(c) || IsSectionPunctuationChar(c); }
inline bool IsIdentOrBracketChar(char c) { return IsIdentChar(c) || IsBracketChar(c); }

// The run of section characters that ends just before Position (the caret
// + 1); Length 0 when there is none. Always true.
bool GetCompletionSectionBounds(std::string_view text, int position, int& start, int& length);
// The run that ends just before the character in front of Position (the
// "(" just typed); true when it is not empty.
bool GetAssistSectionBounds(std::string_view text, int position, int& start, int& length);
// The expression under Position: section characters to the left, name
// and bracket characters to the right. False outside the text or on a
// character of neither kind.
bool GetHintSectionBounds(std::string_view text, int position, int& start, int& length);
// The same with only name characters to the right.
bool GetTextSectionBounds(std::string_view text, int position, int& start, int& length);

// Splits a section at its last dot into the expression and the typed
// prefix. Without a separator the whole section is the filter; false when
// the last separator is a bracket or an apostrophe.
bool SplitTextSection(const std::string& section, std::string& expression, std::string& filter);

// ": Integer", ": Point[]" for a list.
std::string TypeToText(const TType* form);
// "(a: Integer; b: Integer): Real".
std::string PrototypeToText(const TType* form);
// "(a, b: Integer; s: String): Real": consecutive arguments of one type
// grouped.
std::string SignatureToText(const TType* form);
// "def f(a: Integer): Real static external".
std::string FunctionToText(const std::string& name, const TType* form);
// "<Structure>", "class Name" and a line per field, joined by CR LF.
std::string StructureToText(const TType* form);

// "Lexical", "Syntax", "Runtime" or "".
std::string ErrorClassWord(TRunErrorClass errorClass);
// The text with ">" before its character at the 1-based index (at the end
// when beyond it).
std::string MarkedAt(const std::string& text, int charIndex);
// The three lines of an error in a typed section: "[Syntax error] (3):
// message", an empty line, the section marked at the error.
std::string ErrorResultsText(const TRunResults& results);
// The three lines of an error met while a file was prepared: the error
// word, the file name part, the line and the message, an empty line, the
// faulty row marked at its column.
std::string InitializationErrorText(const TRunResults& results);

}  // namespace vialtro

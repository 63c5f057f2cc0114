#pragma once
// The failures of a script: one hierarchy of exceptions. Lexical, syntax and
// run-time errors are reportable and carry their position; the control-flow
// exceptions of the run time share the base and are never reported.
//
// Run-time errors are raised by number from one table of 47 message formats
// so that every part of the interpreter and every module reports the same
// situation in the same words.
#include "core/error.h"
#include "script/interpreter/token.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace vialtro {

class TParserStatement;
class TRunTimeServices;

class ELangException : public EVialtroError {
public:
    explicit ELangException(const std::string& message) : EVialtroError(message) {}
};

// A reportable script error.
class ELangError : public ELangException {
public:
    explicit ELangError(const std::string& message) : ELangException(message) {}
    // Writes the error into the run time's results.
    virtual void Fill(TRunTimeServices& runTime) = 0;
};

class ELangLexicalError : public ELangError {
public:
    ELangLexicalError(const std::string& message, TToken token) : ELangError(message), Token(std::move(token)) {}
    // The token's position, class ecLexicalError and the message.
    void Fill(TRunTimeServices& runTime) override;
    // The token being scanned when the error arose.
    TToken Token;
};

class ELangSyntaxError : public ELangError {
public:
    ELangSyntaxError(const std::string& message, TToken token) : ELangError(message), Token(std::move(token)) {}
    // The token's position, class ecSyntaxError and the message.
    void Fill(TRunTimeServices& runTime) override;
    // The token at which parsing failed.
    TToken Token;
};

class ELangRuntimeError : public ELangError {
public:
    explicit ELangRuntimeError(const std::string& message) : ELangError(message) {}
    // Remembers the run time's current statement, then writes the run
    // time's current position, class ecRuntimeError and the message.
    void Fill(TRunTimeServices& runTime) override;
    // The statement that was executing; none before any statement ran.
    const TParserStatement* Statement = nullptr;
};

// The number of run-time messages and the format of one (empty outside).
inline constexpr int LangRuntimeErrorCount = 47;
std::string_view LangRuntimeErrorFormat(int number);

// A message with a first letter from a to z made a capital; a digit, an
// accented letter or anything else is left as it is.
std::string CapitalizeLangMessage(std::string message);

// One argument of a formatted message: an integer or a text.
using TLangErrorArg = std::variant<int, std::string>;

// The table message of that number with its placeholders (%s, %d, %.3d)
// filled in order. A placeholder without a fitting argument is left as
// written.
std::string FormatLangRuntimeError(int number, std::initializer_list<TLangErrorArg> args = {});
std::string FormatLangMessage(std::string_view format, std::initializer_list<TLangErrorArg> args);

// Each raises ELangRuntimeError with the message capitalised as above.
[[noreturn]] void RaiseLangRuntimeErrorText(const std::string& message);
[[noreturn]] void RaiseLangRuntimeErrorTextFmt(std::string_view format, std::initializer_list<TLangErrorArg> args);
[[noreturn]] void RaiseLangRuntimeError(int number);
[[noreturn]] void RaiseLangRuntimeErrorFmt(int number, std::initializer_list<TLangErrorArg> args);

}  // namespace vialtro

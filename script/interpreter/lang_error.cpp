#include "script/interpreter/lang_error.h"

#include "core/text_format.h"
#include "script/interpreter/run_time_services.h"

#include <array>
#include <vector>

namespace vialtro {

namespace {

constexpr std::array<std::string_view, LangRuntimeErrorCount> Formats = {
    "Internal error E%.3d",
    "Cannot lookup symbol '%s' (not inside valid scope)",
    "Module name must be the same as filename",
    "Module '%s' already imported",
    "Invalid argument: %s",
    "List index not an integer",
    "List index out of bounds [%d..%d]: %d",
    "List range invalid",
    "List range out of bounds [%d..%d]",
    "Range invalid",
    "Operator not applicable to type %s",
    "Operator not applicable to operand type %s",
    "Matching %s missing",
    "Expression must evaluate to type %s (instead of %s)",
    "Expression evaluates to %s",
    "Identifier already exists: '%s'",
    "Left side cannot be assigned to",
    "Not a structure",
    "Not a list",
    "Not a function",
    "Incompatible types",
    "Missing %s",
    "Boolean expression expected",
    "%s found outside loop body",
    "Unexpected type",
    "Incorrect parameter count: %d instead of %d",
    "Argument '%s' must evaluate to type %s (instead of %s)",
    "Function must return a value of type %s",
    "Unknown identifier: '%s'",
    "Unknown module: '%s'",
    "File %s not found",
    "Unexpected end of file",
    "Interface error",
    "Not implemented",
    "Operation not supported",
    "Stand alone expression must use the function call operator",
    "Property must be static",
    "Class already has a constructor",
    "Constructor is already static",
    "Constructor already returns a class instance",
    "Constructor must return an instance of class %s",
    "Cannot call constructor for type %s",
    "Cannot pass instance to static method",
    "Cannot bind unknown identifier %s",
    "Cannot read external value",
    "Cannot write external value",
    "Cannot execute external function",
};

}  // namespace

namespace {

void FillFromToken(TRunResults& results, const TToken& token, TRunErrorClass errorClass, const char* message)
{
    results.SourceFile = token.SourceFile;
    results.SourceText = token.SourceText ? *token.SourceText : std::string();
    results.CharIndex = token.CharIndex;
    results.LineCol = token.LineCol;
    results.LineIndex = token.LineIndex;
    results.ErrorClass = errorClass;
    results.ErrorMsg = message;
}

}  // namespace

void ELangLexicalError::Fill(TRunTimeServices& runTime)
{
    FillFromToken(runTime.Results(), Token, ecLexicalError, what());
}

void ELangSyntaxError::Fill(TRunTimeServices& runTime)
{
    FillFromToken(runTime.Results(), Token, ecSyntaxError, what());
}

void ELangRuntimeError::Fill(TRunTimeServices& runTime)
{
    Statement = runTime.CurrentStatement();
    const TTokenLocation location = runTime.CurrentLocation();
    TRunResults& results = runTime.Results();
    results.SourceFile = location.SourceFile;
    results.SourceText = location.SourceText ? *location.SourceText : std::string();
    results.CharIndex = location.CharIndex;
    results.LineCol = location.LineCol;
    results.LineIndex = location.LineIndex;
    results.ErrorClass = ecRuntimeError;
    results.ErrorMsg = what();
}

std::string_view LangRuntimeErrorFormat(int number)
{
    if (number < 0 || number >= LangRuntimeErrorCount)
        return {};
    return Formats[static_cast<size_t>(number)];
}

std::string CapitalizeLangMessage(std::string message)
{
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z')
        message[0] = static_cast<char>(message[0] - 'a' + 'A');
    return message;
}

std::string FormatLangMessage(std::string_view format, std::initializer_list<TLangErrorArg> args)
{
    std::vector<TFormatArg> formatArgs;
    formatArgs.reserve(args.size());
    for (const TLangErrorArg& arg : args) {
        if (const int* i = std::get_if<int>(&arg))
            formatArgs.emplace_back(*i);
        else
            formatArgs.emplace_back(std::get<std::string>(arg));
    }
    if (std::optional<std::string> text = FormatText(format, formatArgs))
        return *text;
    return std::string(format);
}

std::string FormatLangRuntimeError(int number, std::initializer_list<TLangErrorArg> args)
{
    return FormatLangMessage(LangRuntimeErrorFormat(number), args);
}

void RaiseLangRuntimeErrorText(const std::string& message)
{
    throw ELangRuntimeError(CapitalizeLangMessage(message));
}

void RaiseLangRuntimeErrorTextFmt(std::string_view format, std::initializer_list<TLangErrorArg> args)
{
    RaiseLangRuntimeErrorText(FormatLangMessage(format, args));
}

void RaiseLangRuntimeError(int number)
{
    RaiseLangRuntimeErrorText(std::string(LangRuntimeErrorFormat(number)));
}

void RaiseLangRuntimeErrorFmt(int number, std::initializer_list<TLangErrorArg> args)
{
    RaiseLangRuntimeErrorText(FormatLangRuntimeError(number, args));
}

}  // namespace vialtro

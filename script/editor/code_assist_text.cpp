/*
 * Finds the expression around a text position by scanning characters, and turns script types and
 * errors into display text. The bounds functions share WalkLeftFrom and differ in where the scan
 * begins and how far it goes to the right; SplitTextSection divides such a run for lookup. The
 * type functions build on TypeToText, which supplies the ": Type" part of arguments, results and
 * fields, and both error texts end in MarkedAt. No function keeps state between calls.
 */
#include "script/editor/code_assist_text.h"

#include "script/interpreter/symbol.h"

#include <algorithm>
#include <filesystem>

namespace vialtro {

namespace {

char At(std::string_view text, int position) { return text[static_cast<size_t>(position - 1)]; }

int WalkLeftFrom(std::string_view text, int position)
{
    // The first position of the run of section characters ending at
    // position (position + 1 when there is none).
    int i = position;
    while (i >= 1 && i <= static_cast<int>(text.size()) && IsSectionChar(At(text, i)))
        --i;
    return i + 1;
}

bool SectionAround(std::string_view text, int position, bool (*right)(char), int& start, int& length)
{
    const int size = static_cast<int>(text.size());
    if (position < 1 || position > size)
        return false;
    start = WalkLeftFrom(text, position);
    // The character at position is scanned in both directions but counted once, since length is j
    // - start. In "a.b" position 3 gives start 1 and length 3, while position 2 gives "a" alone
    // because the dot stops the scan to the right.
    int j = position;
    while (j <= size && right(At(text, j)))
        ++j;
    length = j - start;
    // A character of neither kind leaves start at position + 1 and j at position, so the length is
    // -1 and the answer false.
    return length >= 0;
}

std::string TypeName(const TType* form) { return form != nullptr ? form->Name : std::string("?"); }

}  // namespace

bool GetCompletionSectionBounds(std::string_view text, int position, int& start, int& length)
{
    // The end is held to the text, so a position beyond it still works. For "x = ab.c" and
    // position 9 the end is 8, the start 5 and the length 4.
    const int end = std::min(position - 1, static_cast<int>(text.size()));
    start = end >= 1 ? WalkLeftFrom(text, end) : std::max(end, 0) + 1;
    length = end + 1 - start;
    return true;
}

bool GetAssistSectionBounds(std::string_view text, int position, int& start, int& length)
{
    // One less than position leaves out the "(": for "f(" and position 3 the run is the "f" at 1.
    GetCompletionSectionBounds(text, position - 1, start, length);
    return length > 0;
}

bool GetHintSectionBounds(std::string_view text, int position, int& start, int& length)
{
    return SectionAround(text, position, IsIdentOrBracketChar, start, length);
}

bool GetTextSectionBounds(std::string_view text, int position, int& start, int& length)
{
    return SectionAround(text, position, IsIdentChar, start, length);
}

bool SplitTextSection(const std::string& section, std::string& expression, std::string& filter)
{
    // "a[0].x" splits into "a[0]" and "x"; "a[0]" fails because its last separator is the bracket.
    const size_t at = section.find_last_of("'.[]");
    if (at == std::string::npos) {
        expression.clear();
        filter = section;
        return true;
    }
    if (section[at] != '.')
        return false;
    expression = section.substr(0, at);
    filter = section.substr(at + 1);
    return true;
}

std::string TypeToText(const TType* form)
{
    // A null form adds nothing, so callers pass a missing argument, result or field type without a
    // test.
    if (form == nullptr)
        return {};
    if (form->Tag == tgList)
        return ": " + TypeName(form->OfForm) + "[]";
    return ": " + form->Name;
}

std::string PrototypeToText(const TType* form)
{
    std::string text = "(";
    for (size_t i = 0; i < form->Arguments.size(); ++i) {
        if (i > 0)
            text += "; ";
        text += form->Arguments[i].Name + TypeToText(form->Arguments[i].Form);
    }
    return text + ")" + TypeToText(form->ReturnType);
}

std::string SignatureToText(const TType* form)
{
    std::string text = "(";
    const auto& args = form->Arguments;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            text += args[i].Form == args[i - 1].Form ? ", " : "; ";
        text += args[i].Name;
        // The type is written at the last argument of a group. Types are compared by pointer, so
        // neighbours with null forms are grouped too.
        if (i + 1 == args.size() || args[i + 1].Form != args[i].Form)
            text += TypeToText(args[i].Form);
    }
    return text + ")" + TypeToText(form->ReturnType);
}

std::string FunctionToText(const std::string& name, const TType* form)
{
    std::string text = "def " + name + PrototypeToText(form);
    if (form->FunctionStatic)
        text += " static";
    if (form->FunctionImported)
        text += " external";
    return text;
}

std::string StructureToText(const TType* form)
{
    std::string text = "<Structure>\r\nclass " + form->Name;
    for (const TField& field : form->Fields) {
        text += "\r\n  ";
        if (field.Form != nullptr && field.Form->Tag == tgFunction)
            text += FunctionToText(field.Name, field.Form);
        else
            text += field.Name + TypeToText(field.Form);
    }
    return text;
}

std::string ErrorClassWord(TRunErrorClass errorClass)
{
    switch (errorClass) {
    case ecLexicalError: return "Lexical";
    case ecSyntaxError: return "Syntax";
    case ecRuntimeError: return "Runtime";
    default: return {};
    }
}

std::string MarkedAt(const std::string& text, int charIndex)
{
    const size_t at = charIndex < 1 ? 0 : std::min(static_cast<size_t>(charIndex - 1), text.size());
    return text.substr(0, at) + ">" + text.substr(at);
}

std::string ErrorResultsText(const TRunResults& results)
{
    return "[" + ErrorClassWord(results.ErrorClass) + " error] (" + std::to_string(results.CharIndex) +
           "): " + results.ErrorMsg + "\r\n\r\n" + MarkedAt(results.SourceText, results.CharIndex);
}

std::string InitializationErrorText(const TRunResults& results)
{
    const std::string file = std::filesystem::path(results.SourceFile).filename().string();
    std::string row;
    // The row LineIndex (from 1) of the source text.
    size_t begin = 0;
    // begin becomes npos when the text has fewer lines; the row then stays empty and only the mark
    // is shown.
    for (int line = 1; line < results.LineIndex && begin != std::string::npos; ++line) {
        begin = results.SourceText.find('\n', begin);
        if (begin != std::string::npos)
            ++begin;
    }
    if (begin != std::string::npos && begin <= results.SourceText.size()) {
        // Ending at either CR or LF keeps the CR of a CR LF pair out of the row.
        size_t end = results.SourceText.find_first_of("\r\n", begin);
        row = results.SourceText.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    return "[" + ErrorClassWord(results.ErrorClass) + " error] " + file + " (" +
           std::to_string(results.LineIndex) + "): " + results.ErrorMsg + "\r\n\r\n" + MarkedAt(row, results.LineCol);
}

}  // namespace vialtro

// Script source as a user may type or a file may hold: any bytes. Reading
// them as a script file gives a text of CR LF lines no more than twice as
// long, which scans like any other text. Scanning
// gives tokens or one lexical error (highlighting never raises), every token
// lies inside the text, and parsing as a module (strict and tolerant), as
// console statements and as one expression gives a tree or one script error.
#include "script/interpreter/lang_error.h"
#include "script/interpreter/parser.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/scanner.h"

#include <cstdint>
#include <string_view>

namespace {

void CheckPositions(const vialtro::TTokenArray& tokens, size_t size)
{
    if (tokens.empty() || tokens.back().Id != vialtro::tkEndOfText)
        __builtin_trap();
    for (const vialtro::TToken& token : tokens) {
        // One past the end is the end of the text; the closing dedents lie
        // one further.
        if (token.CharIndex < 1 || static_cast<size_t>(token.CharIndex) > size + 2 || token.LineCol < 1 ||
            token.LineIndex < 1)
            __builtin_trap();
        if (token.Text.size() > size)
            __builtin_trap();
    }
}

template <class F>
void OnlyScriptErrors(F&& f)
{
    try {
        f();
    } catch (const vialtro::ELangError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string fileText = TRunTime::ScriptTextFromBytes(text);
    if (fileText.size() > 2 * size + 2)
        __builtin_trap();
    for (size_t i = 0; i < fileText.size(); ++i) {
        const bool cr = fileText[i] == '\r';
        if (cr != (i + 1 < fileText.size() && fileText[i + 1] == '\n'))
            __builtin_trap();
        if (fileText[i] == '\n' && (i == 0 || fileText[i - 1] != '\r'))
            __builtin_trap();
    }
    OnlyScriptErrors([&] {
        TScanner fileScanner;
        fileScanner.Scan("fuzz.txt", fileText);
        CheckPositions(fileScanner.Tokens, fileText.size());
    });

    TScanner highlighter;
    highlighter.Highlighting = true;
    highlighter.Scan("fuzz.txt", text);
    CheckPositions(highlighter.Tokens, size);

    TScanner scanner;
    try {
        scanner.Scan("fuzz.txt", text);
    } catch (const ELangLexicalError& e) {
        if (e.Token.CharIndex < 1 || static_cast<size_t>(e.Token.CharIndex) > size + 2)
            __builtin_trap();
        return 0;
    }
    CheckPositions(scanner.Tokens, size);
    if (static_cast<size_t>(scanner.TokenCount) != scanner.Tokens.size())
        __builtin_trap();

    TParser parser;
    OnlyScriptErrors([&] { (void)parser.ParseModule(scanner.Tokens); });
    OnlyScriptErrors([&] { (void)parser.ParseInteractiveStatements(scanner.Tokens); });
    OnlyScriptErrors([&] { (void)parser.ParseInteractiveExpression(scanner.Tokens); });
    parser.ParseTo = true;
    // The tolerant parser turns every syntax error of a simple statement
    // into an incorrect statement; only a block-level fault may leave.
    OnlyScriptErrors([&] { (void)parser.ParseModule(scanner.Tokens); });
    return 0;
}

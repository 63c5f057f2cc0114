#include "script/interpreter/token.h"

#include <array>

namespace vialtro {

namespace {

constexpr std::array<std::string_view, TokenIdCount> Texts = {
    "and", "as", "break", "case", "class", "continue", "def", "delete", "do", "else", "elseif", "enum",
    "external", "for", "if", "import", "in", "include", "loop", "new", "not", "of", "or", "private",
    "protected", "public", "return", "sizeof", "static", "then", "typeof", "while", "with", "until",
    "an equal sign", "an asterisk", "an asterisk equal sign", "a block comment", "a comma", "a colon",
    "a colon left brace", "a colon left bracket", "a colon tilde", "a dot", "a double colon",
    "a range specifier", "an end of line", "the end of the text", "an equality sign", "a greater sign",
    "a greater or equal sign", "an identifier", "a left brace", "a left bracket", "a less sign",
    "a less or equal sign", "a line comment", "a boolean literal", "an integer literal",
    "a floating point literal", "a text literal", "a variant literal", "a left parenthesis", "a minus sign",
    "a minus equal sign", "a not equal sign", "a plus sign", "a plus equal sign", "a right brace",
    "a right bracket", "a right parenthesis", "a semicolon", "a slash", "a slash equal sign",
    "a vertical bar", "an indent token", "an dedent token", "an unknown token",
};

}  // namespace

std::string_view TokenText(TTokenId id)
{
    const auto i = static_cast<size_t>(id);
    return i < Texts.size() ? Texts[i] : std::string_view("an unknown token");
}

TTokenId KeywordOf(std::string_view word)
{
    for (int i = 0; i < KeywordCount; ++i)
        if (Texts[static_cast<size_t>(i)] == word)
            return static_cast<TTokenId>(i);
    return tkIdentifier;
}

}  // namespace vialtro

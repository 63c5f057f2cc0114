/*
 * Gives each token kind its text and finds the keyword a word spells, both from one table indexed
 * by the kind's number. TokenText reads the table directly, while KeywordOf goes through an index
 * by first letter that is computed from the same table at compile time. The table must follow the
 * order of TTokenId: a moved entry changes the messages and also which keyword a word is taken
 * for.
 */
#include "script/interpreter/token.h"

#include <array>

namespace vialtro {

namespace {

// A table with too few entries still compiles and leaves empty texts at its end, so a new kind
// needs the enumeration, the count and this list changed together.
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

namespace {

// The keywords by their first letter (at most four share one), so that an
// identifier is compared with those only, and only when its length fits.
struct RKeywordsOfLetter {
    // -1 marks a free slot. Slots fill from the front, so the first negative one ends a search.
    std::array<int8_t, 4> Ids{-1, -1, -1, -1};
};

constexpr std::array<RKeywordsOfLetter, 26> MakeKeywordsByLetter()
{
    std::array<RKeywordsOfLetter, 26> table{};
    for (int i = 0; i < KeywordCount; ++i) {
        // "case", "class" and "continue" (3, 4 and 5) all land in entry 2, the letter c.
        RKeywordsOfLetter& letter = table[static_cast<size_t>(Texts[static_cast<size_t>(i)][0] - 'a')];
        size_t k = 0;
        // This runs in a constant expression, so a fifth keyword on one letter stops the build
        // instead of running past the array.
        while (letter.Ids[k] >= 0)
            ++k;
        letter.Ids[k] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<RKeywordsOfLetter, 26> KeywordsByLetter = MakeKeywordsByLetter();

}  // namespace

TTokenId KeywordOf(std::string_view word)
{
    // Also guards the index below: capitals, digits, underscores and bytes of the high half leave
    // here.
    if (word.empty() || word[0] < 'a' || word[0] > 'z')
        return tkIdentifier;
    for (const int8_t id : KeywordsByLetter[static_cast<size_t>(word[0] - 'a')].Ids) {
        if (id < 0)
            break;
        const std::string_view keyword = Texts[static_cast<size_t>(id)];
        if (keyword.size() == word.size() && keyword == word)
            return static_cast<TTokenId>(id);
    }
    return tkIdentifier;
}

}  // namespace vialtro

#pragma once
// The tokens of the script language: their 78 kinds with the text of each
// kind, the value a token carries, and where in its source it was found.
//
// Script text is single-byte Windows-1253: one character is one byte, so
// character indexes and columns count bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// The kinds in their fixed order; the first 34 are the keywords.
enum TTokenId : uint8_t {
    tkAnd, tkAs, tkBreak, tkCase, tkClass, tkContinue, tkDef, tkDelete, tkDo, tkElse, tkElseIf, tkEnum,
    tkExternal, tkFor, tkIf, tkImport, tkIn, tkInclude, tkLoop, tkNew, tkNot, tkOf, tkOr, tkPrivate,
    tkProtected, tkPublic, tkReturn, tkSizeOf, tkStatic, tkThen, tkTypeOf, tkWhile, tkWith, tkUntil,
    tkAssignment, tkAsterisk, tkAsteriskEqual, tkBlockComment, tkComma, tkColon, tkColonLBrace,
    tkColonLBracket, tkColonTilde, tkDot, tkDoubleColon, tkDoubleDot, tkEndOfLine, tkEndOfText, tkEqual,
    tkGreater, tkGreaterOrEqual, tkIdentifier, tkLBrace, tkLBracket, tkLess, tkLessOrEqual, tkLineComment,
    tkLitBoolean, tkLitInteger, tkLitReal, tkLitString, tkLitVariant, tkLParenthesis, tkMinus, tkMinusEqual,
    tkNotEqual, tkPlus, tkPlusEqual, tkRBrace, tkRBracket, tkRParenthesis, tkSemicolon, tkSlash,
    tkSlashEqual, tkVerticalBar, tkIndent, tkDedent, tkUnknown,
};

inline constexpr int TokenIdCount = 78;
inline constexpr int KeywordCount = 34;

// The text of a kind: for a keyword the word itself, for the others the
// description that parser messages quote ("an end of line").
std::string_view TokenText(TTokenId id);
// The keyword written exactly as `word` (case matters), or tkIdentifier.
TTokenId KeywordOf(std::string_view word);

// What a token carries; only the member of the token's kind is meaningful.
// An identifier or keyword carries its name in AsString, a text literal its
// decoded bytes, "nil" a null AsVariant.
struct TTokenValue {
    bool AsBoolean = false;
    int32_t AsInteger = 0;
    double AsReal = 0.0;
    std::string AsString;
    const void* AsVariant = nullptr;
};

// The whole text of a source, shared by every token and node made from it.
using TSourceText = std::shared_ptr<const std::string>;

// A place in a source: all counts from 1. An empty location has zeros.
struct TTokenLocation {
    std::string SourceFile;
    TSourceText SourceText;
    int32_t CharIndex = 0;
    int32_t LineCol = 0;
    int32_t LineIndex = 0;
};

struct TToken {
    TTokenId Id = tkUnknown;
    TTokenValue Value;
    // The characters of the source that formed the token, exactly as
    // written; empty for indent, dedent and the end of the text.
    std::string Text;
    std::string SourceFile;
    TSourceText SourceText;
    int32_t CharIndex = 0;
    int32_t LineCol = 0;
    int32_t LineIndex = 0;

    TTokenLocation Location() const { return {SourceFile, SourceText, CharIndex, LineCol, LineIndex}; }
};

// A position and a range in a source text, for the editor.
struct TEntityLocation {
    int32_t CharIndex = 0;
    int32_t LineCol = 0;
    int32_t LineIndex = 0;
};

struct TEntitySpan {
    std::string SourceFile;
    TSourceText SourceText;
    TEntityLocation LocationStart;
    TEntityLocation LocationEnd;
};

using TTokenArray = std::vector<TToken>;

}  // namespace vialtro

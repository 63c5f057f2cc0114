#pragma once
// The element kinds of the script editors (what the colour of a piece of
// text stands for), their option records, and the run-time factory the
// editors make their private run times from.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>

namespace vialtro {

class TRunTime;

// Makes a run time of the host's class (the plain one, or the program's).
using TRunTimeClass = std::function<std::unique_ptr<TRunTime>()>;

inline constexpr int ElementKindCount = 16;
enum TElementKind : uint8_t {
    ekWhitespace, ekReservedWord, ekIdentifier, ekSymbol, ekBooleanLiteral, ekIntegerLiteral, ekRealLiteral,
    ekStringLiteral, ekVariantLiteral, ekLineComment, ekBlockComment, ekUnknown, ekPlainText, ekSidebarLeft,
    ekSidebarRight, ekLineNumbers,
};

// The settings keys, fixed English texts.
extern const std::array<const char*, ElementKindCount> ElementNames;
// The display names: the translated texts after TranslateElementCaptions.
extern std::array<std::string, ElementKindCount> ElementCaptions;
void TranslateElementCaptions();
// Whether the kind takes a font style (not the three backgrounds).
bool ElementHasStyle(int kind);

// Colours are stored as 32-bit values with blue in the high byte and red
// in the low byte; a value with the top bit set names a system colour.
using TColorValue = uint32_t;
inline constexpr TColorValue clWindow = 0x80000005;
inline constexpr TColorValue clWindowText = 0x80000008;
// The stored value as a colour of the current palette.
QColor ColorValueToQColor(TColorValue value);

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TElementAttributes {
    TColorValue Color = clWindowText;
    uint8_t Style = 0;  // TFontStyle bits
};
using TElementAttributeArray = std::array<TElementAttributes, ElementKindCount>;

struct TSyntaxEditOptions {
    bool AutoIndent = true;
    bool BackspaceUnindents = true;
    bool UseSyntaxHighlight = true;
    bool DisplayLineNumbers = true;
    bool DrawSeparatorLine = true;
    int32_t TabLength = 2;
    bool DoubleBuffered = false;
};

struct TEditorPageOptions {
    TSyntaxEditOptions Edit;
    TElementAttributeArray Attributes{};
};
using PEditorPageOptions = TEditorPageOptions*;

struct TEditorCommonOptions {
    bool HideTabOnSinglePage = false;
};

// The page kinds, also the index of their options and icon set.
enum TEditorPageTag : uint8_t { ptSession, ptFile };

struct TEditorOptions {
    TEditorCommonOptions Common;
    std::array<TEditorPageOptions, 2> Pages;
};

struct TPredefinedColors {
    std::string Name;
    TElementAttributeArray Attributes{};
};
using TPredefinedColorArray = std::vector<TPredefinedColors>;

// The options a page control starts with.
TEditorPageOptions DefaultEditorPageOptions();

}  // namespace vialtro

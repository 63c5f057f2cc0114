#pragma once
// The hint markup: the short strings in which model objects describe the
// hint boxes shown under the mouse, parsed into a THintLayout in one pass
// with one character and one token of look-ahead, building the layout as it
// reads.
//
//   hint    = "{" [ layout attributes "|" ] { row | sidebar } "}" end
//   row     = "[" [ row attributes "|" ] { cell } "]"
//   cell    = "<" cell attributes ( "|" text | ":" id | "~" id ) ">"
//   sidebar = "(" sidebar attributes ( "|" text | ":" id | "~" id ) ")"
//
// Attributes are keywords (an upper-case letter and lower-case letters)
// followed directly by their unsigned decimal value where they take one;
// spaces before a token are skipped. In a text "/" takes the next character,
// which must be "/", ">" or ")", literally: HintEscapeText makes any text
// safe to embed.
//
// The first error stops the parse with EHmlError: "[Error] (" position "): "
// message, two carriage returns and the text around the position with "_"
// before it. Positions count UTF-16 characters from 1. Any text, of any
// length, ends in a layout or in that error: the parse is linear in the
// text and allocates in proportion to it.
#include "core/error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vialtro {

class THintLayout;

class EHmlError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// Parses Layout.Markup from Layout.MarkupPosition into the layout, whose
// template is the first template of the current theme. The layout keeps
// what was built before an error; the caller frees it and draws nothing.
void ParseHintLayout(THintLayout& Layout);
// Sets the layout's markup to the text (UTF-8) and parses it from the start.
void ParseHintLayout(THintLayout& Layout, std::string_view Text);

// EHmlError at the layout's current parse position, or at a position.
[[noreturn]] void RaiseHintSyntaxError(const THintLayout& Layout, const std::string& Message);
[[noreturn]] void RaiseHintSyntaxErrorAt(const THintLayout& Layout, const std::string& Message, int32_t Position);

// The text with "/" before every "/", ">" and ")".
std::string HintEscapeText(std::string_view Text);
// The hint of one text in a box: border colour 0, full shadow, template 1.
std::string HintSingleText(std::string_view Text);

}  // namespace vialtro

/*
 * Holds the names and captions of the element kinds, turns stored colour values into colours for
 * painting, and supplies the settings a page control starts with. The arrays are indexed by
 * TElementKind, so their order has to follow the enum. The captions are empty until
 * TranslateElementCaptions has run.
 */
#include "script/editor/editor_options.h"

#include "core/translate.h"

#include <QApplication>
#include <QPalette>

namespace vialtro {

const std::array<const char*, ElementKindCount> ElementNames = {
    "Whitespace", "Reserved word", "Identifier", "Symbol", "Boolean literal", "Integer literal",
    "Real literal", "String literal", "Variant literal", "Line comment", "Block comment", "Unknown",
    "Plain text", "Sidebar left", "Sidebar right", "Line numbers",
};

std::array<std::string, ElementKindCount> ElementCaptions;

void TranslateElementCaptions()
{
    // Position i is the source text for kind i; a swapped entry would put the wrong caption on a
    // setting.
    static const std::array<const char*, ElementKindCount> greek = {
        "Φόντο", "Λέξη κλειδί", "Όνομα#Identifier#", "Σύμβολο", "Λογική σταθερά", "Ακέραια σταθερά",
        "Πραγματική σταθερά", "Σταθερά συμβολοσειράς", "Variant σταθερά", "Σχόλιο γραμμής",
        "Σχόλιο πολλαπλών γραμμών", "Άγνωστο", "Κείμενο#Plain text#", "Βοηθητική περιοχή αριστερά",
        "Βοηθητική περιοχή δεξιά", "Αριθμός γραμμής",
    };
    for (int i = 0; i < ElementKindCount; ++i)
        ElementCaptions[i] = TranslateText(greek[i]);
}

bool ElementHasStyle(int kind)
{
    return kind != ekWhitespace && kind != ekSidebarLeft && kind != ekSidebarRight;
}

QColor ColorValueToQColor(TColorValue value)
{
    // The top bit marks a system colour, looked up in the palette on each call, so a changed
    // palette shows at the next painting. Other values carry red in the low byte: 0xE8A0A0 gives
    // red 160, green 160, blue 232, a light blue.
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value) {
        case clWindow: return palette.color(QPalette::Base);
        case clWindowText: return palette.color(QPalette::Text);
        default: return palette.color(QPalette::Text);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TEditorPageOptions DefaultEditorPageOptions()
{
    TEditorPageOptions o;
    auto& a = o.Attributes;
    a[ekWhitespace] = {clWindow, 0};
    a[ekReservedWord] = {0x800000, fsBold};
    a[ekIdentifier] = a[ekSymbol] = a[ekPlainText] = {clWindowText, 0};
    a[ekBooleanLiteral] = a[ekIntegerLiteral] = a[ekRealLiteral] = {0x008000, 0};
    a[ekStringLiteral] = {0x808000, 0};
    a[ekVariantLiteral] = {0x008080, 0};
    a[ekLineComment] = a[ekBlockComment] = {0x808080, 0};
    a[ekUnknown] = {0x000080, 0};
    a[ekSidebarLeft] = {0xE8E8E8, 0};
    a[ekSidebarRight] = {0xF0F0F0, 0};
    a[ekLineNumbers] = {0xE8A0A0, 0};
    return o;
}

}  // namespace vialtro

#pragma once
// TInspectorStyle: the look parameters an inspector derives from its style
// (0 normal, 1 flat 1, 2 flat 2) and row-size configuration (0 to 3) at a
// screen resolution. Pixel sizes said to be scaled are n × ppi / 96,
// rounded to the nearest integer with halves to even.
#include <cstdint>

namespace vialtro {

enum TSortingMode : uint8_t { smDoNotSort, smSortTopLevel, smSortAllLevels };
enum TPointerStyle : uint8_t { psSingle, psDouble };
enum TCurrentPointer : uint8_t { cpLeft = 1, cpRight = 2 };
using TCurrentPointerSet = uint8_t;
enum TPropertyNameSeparator : uint8_t { nsDot, nsArrow, nsBar, nsSlash };

int ScaledPixels(int n, int ppi);

struct TInspectorStyle {
    // One indentation step and the pointer images, not scaled.
    static constexpr int IndentStep = 16;

    TSortingMode SortingMode = smDoNotSort;
    bool ShowHeadings = true;
    bool ShowSpacing = true;
    uint32_t SpacingSize = 8;
    bool Flat = false;
    int MaxIndentLevel = 1;
    TPointerStyle PointerStyle = psDouble;
    bool PointerIsShared = false;  // the shared pointer colour, else black
    TCurrentPointerSet VisiblePointers = cpLeft;
    TPropertyNameSeparator PropertyNameSeparator = nsArrow;
    bool HighlightCurrentRow = true;
    bool KeepHighlight = true;
    int DefaultPropertyGroupHeight = 21;
    int DefaultPropertyHeight = 17;

    // Derives the parameters; a style or size configuration out of range
    // leaves its parameters as they were.
    void GetStyleParameters(int style, int sizeConfiguration, int ppi);
    // The name cell's indentation of a property of that level: the indent
    // itself, and the further shift of a level deeper than the maximum.
    int IndentWidth(int level) const;
    int DeepShift(int level) const;
};

}  // namespace vialtro

#include "properties/inspector_style.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

int ScaledPixels(int n, int ppi)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(n) * ppi / 96.0));
}

void TInspectorStyle::GetStyleParameters(int style, int sizeConfiguration, int ppi)
{
    switch (style) {
    case 0:
        SortingMode = smDoNotSort;
        ShowHeadings = true;
        ShowSpacing = true;
        SpacingSize = static_cast<uint32_t>(ScaledPixels(8, ppi));
        Flat = false;
        MaxIndentLevel = 1;
        PointerStyle = psDouble;
        PointerIsShared = false;
        VisiblePointers = cpLeft;
        break;
    case 1:
        SortingMode = smSortAllLevels;
        ShowHeadings = false;
        ShowSpacing = false;
        Flat = true;
        MaxIndentLevel = 0;
        PointerStyle = psSingle;
        PointerIsShared = true;
        VisiblePointers = cpRight;
        break;
    case 2:
        SortingMode = smSortTopLevel;
        ShowHeadings = false;
        ShowSpacing = true;
        SpacingSize = static_cast<uint32_t>(ScaledPixels(2, ppi));
        Flat = true;
        MaxIndentLevel = 0;
        PointerStyle = psSingle;
        PointerIsShared = true;
        VisiblePointers = cpLeft | cpRight;
        break;
    default:
        break;
    }
    if (style >= 0 && style <= 2) {
        PropertyNameSeparator = nsArrow;
        HighlightCurrentRow = true;
        KeepHighlight = true;
    }
    static constexpr int GroupHeights[] = {21, 25, 27, 29};
    static constexpr int PropertyHeights[] = {17, 19, 21, 23};
    if (sizeConfiguration >= 0 && sizeConfiguration <= 3) {
        DefaultPropertyGroupHeight = ScaledPixels(GroupHeights[sizeConfiguration], ppi);
        DefaultPropertyHeight = ScaledPixels(PropertyHeights[sizeConfiguration], ppi);
    }
}

int TInspectorStyle::IndentWidth(int level) const
{
    const int indent = std::clamp(level, 0, MaxIndentLevel);
    return IndentStep * indent + ((VisiblePointers & cpLeft) && Flat ? IndentStep : 0);
}

int TInspectorStyle::DeepShift(int level) const
{
    return !Flat && level > MaxIndentLevel ? (level - MaxIndentLevel) * 8 : 0;
}

}  // namespace vialtro

/*
 * Builds the palette and the two hint themes as plain data, starting from a fresh setup on each
 * call. MakeGrx3dHintSetup fills the palette through AddColor, lays a table of overrides over the
 * default templates of the first theme, then derives the second theme from the finished first. The
 * table names colours by their position in the palette, so the palette's order and the table must
 * change together.
 */
#include "view3d/scene/grx3d_hints.h"

namespace vialtro {

using namespace polyra;

int32_t TGrx3dHintSetup::AddColor(const vcTColor3& C)
{
    // The match is exact on all three components, with no tolerance: 0.25 and 0.2500001 would take
    // two entries.
    for (size_t i = 0; i < Colors.size(); ++i)
        if (Colors[i].R == C.R && Colors[i].G == C.G && Colors[i].B == C.B)
            return int32_t(i);
    Colors.push_back(C);
    return int32_t(Colors.size() - 1);
}

TGrx3dHintSetup MakeGrx3dHintSetup()
{
    TGrx3dHintSetup s;
    s.Colors = {{0, 0, 0}, {1, 1, 1}};
    const vcTColor3 colors[] = {{0, 0, 0},       {1, 1, 1},          {0.05, 0.05, 0.05}, {0.1, 0.1, 0.1},
                                {0.2, 0.2, 0.2}, {0.25, 0.25, 0.25}, {0.3, 0.3, 0.3},    {0.5, 0.5, 0.5},
                                {0.5, 0, 0},     {0, 0, 0.5},        {0.25, 0.25, 0},    {0.5, 0.5, 0},
                                {1, 0.5, 0},     {0.5, 0.25, 0},     {0.25, 0.125, 0},   {0, 0.5, 1},
                                {0, 0.25, 0.5},  {0, 0.125, 0.25},   {0, 0.3, 1},        {0, 0.25, 0},
                                {0, 0.5, 0},     {0, 0.75, 0},       {0, 0.5, 0}};
    // Black and white are found at 0 and 1, so 0.05 grey becomes 2. The closing {0, 0.5, 0} is
    // found at 20, which leaves 22 colours, 0 to 21.
    for (const vcTColor3& c : colors)
        s.AddColor(c);
    // Template k: the background colours, opacity, foreground, alignment,
    // text size, vertical slack and smoothing; -1 keeps the default.
    struct TRow {
        int32_t Bg1, Bg2, BgOpacity, Fg;
        int32_t Alignment;
        int32_t Size, SlackY, Smoothing;
    };
    constexpr int32_t K = -1;
    const TRow rows[14] = {
        {12, 12, K, 0, K, K, K, K},
        {19, 21, 8, K, vcalCenter, 10, 6, K},
        {11, 11, 8, K, K, K, 5, K},
        {11, 11, 8, K, vcalBottomRight, K, 5, K},
        {6, 6, 8, K, K, K, 4, K},
        {3, 3, 8, K, vcalBottomRight, K, 4, K},
        {0, 0, 8, K, K, 16, 8, 1},
        {9, 18, 8, K, vcalBottomLeft, 16, 4, 1},
        {0, 0, 8, 12, vcalBottomLeft, 10, 4, 1},
        {0, 0, 8, 7, K, K, K, 1},
        {0, 0, 8, 1, vcalBottomRight, K, K, 1},
        {K, K, 8, K, K, K, K, K},
        {11, 11, 8, K, vcalBottomMiddle, K, 5, K},
        {0, 0, 8, K, vcalBottomRight, K, 4, K},
    };
    std::vector<THintLayoutTemplate>& first = s.Themes[0];
    first.resize(15);
    for (int32_t k = 0; k < 15; ++k)
        first[size_t(k)].Index = k;
    for (int32_t k = 1; k <= 14; ++k) {
        const TRow& r = rows[k - 1];
        THintLayoutTemplate& t = first[size_t(k)];
        // Bg1 decides for both colours. Row 2 sets 19 and 21, two greens; row 12 keeps both
        // defaults.
        if (r.Bg1 != K)
            t.BgColor[0] = r.Bg1, t.BgColor[1] = r.Bg2;
        if (r.BgOpacity != K)
            t.BgOpacity = r.BgOpacity;
        if (r.Fg != K)
            t.FgColor = r.Fg;
        if (r.Alignment != K)
            t.TextAlignment = vcTRectAlignment(r.Alignment);
        if (r.Size != K)
            t.TextSize = r.Size;
        if (r.SlackY != K)
            t.TextSlackY = r.SlackY;
        if (r.Smoothing != K)
            t.TextSmoothing = r.Smoothing != 0;
    }
    std::vector<THintLayoutTemplate>& second = s.Themes[1];
    second.resize(15);
    for (int32_t k = 0; k < 15; ++k) {
        second[size_t(k)].CopyFrom(first[size_t(k)]);
        second[size_t(k)].Index = k;
        // Templates 0 and 1 keep the first theme's opacity; the rest drop from 8 to 5.
        if (k >= 2)
            second[size_t(k)].BgOpacity = 5;
    }
    return s;
}

}  // namespace vialtro

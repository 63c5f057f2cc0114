// The placement and the software drawing of a finalized hint layout.
#include "visuals/hint_layout.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

void SetColor(const THintLayoutOwner* Owner, int32_t Color, int32_t Opacity)
{
    const vcTColor3 c = Owner ? Owner->GetColor(Color) : vcTColor3{0, 0, 0};
    vcSetColor4f(float(c.R), float(c.G), float(c.B), float(std::clamp(Opacity, 0, 10)) / 10.0f);
}

// Pixels X1..X2 of rows Y1..Y2 (inclusive) of the box, whose top-left
// corner stands at the layout's X, Y in the view.
void FillPixels(const THintLayout& L, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2)
{
    if (X2 < X1 || Y2 < Y1)
        return;
    vcRectangleFilled(double(L.X + X1), double(L.Y + Y1), double(L.X + X2 + 1), double(L.Y + Y2 + 1));
}

}  // namespace

// ---------------------------------------------------------------- elements

void THintLayoutElement::PreRender(int32_t& TextX, int32_t& TextY)
{
    const THintLayoutTemplate& t = Template;
    const THintLayoutOwner* owner = Owner->Owner;
    const THintRectangle& r = RectBackground;
    if (t.BgColor[0] == t.BgColor[1]) {
        SetColor(owner, t.BgColor[0], t.BgOpacity);
        FillPixels(*Owner, r.X1, r.Y1, r.X2, r.Y2);
    } else {
        // A horizontal gradient, one pixel column at a time.
        const vcTColor3 a = owner ? owner->GetColor(t.BgColor[0]) : vcTColor3{};
        const vcTColor3 b = owner ? owner->GetColor(t.BgColor[1]) : vcTColor3{};
        const int64_t span = int64_t(r.X2) + 1 - r.X1;
        for (int64_t x = r.X1; x <= r.X2; ++x) {
            const double f = span > 0 ? double(x - r.X1) / double(span) : 0;
            vcSetColor4f(float(a.R + (b.R - a.R) * f), float(a.G + (b.G - a.G) * f), float(a.B + (b.B - a.B) * f),
                         float(std::clamp(t.BgOpacity, 0, 10)) / 10.0f);
            FillPixels(*Owner, x, r.Y1, x, r.Y2);
        }
    }
    vcSetTextAlignment(t.TextAlignment);
    vcSetTextFontStyles(t.TextStyles);
    vcSetTextHeight(t.TextSize);
    vcSetTextSmoothing(t.TextSmoothing);
    vcSetTextOrientation(0);
    int32_t cx = 0, cy = 0;
    TextAnchor(cx, cy);
    ClientToLayout(TextX, TextY, cx, cy);
    SetColor(owner, t.FgColor, t.FgOpacity);
}

void THintLayoutElement::Render()
{
    vcPushState(vcsmColor | vcsmText | vcsmPolygon | vcsmLine);
    int32_t x = 0, y = 0;
    PreRender(x, y);
    if (!Text.empty())
        vcTextOutHeight(Owner->X + x, Owner->Y + y, Template.TextSize, Text);
    PostRender();
    vcPopState();
}

void THintLayoutElement::RenderCustom()
{
    vcPushState(vcsmColor | vcsmText | vcsmPolygon | vcsmLine);
    int32_t x = 0, y = 0;
    PreRender(x, y);
    if (THintLayoutOwner* owner = Owner->Owner) {
        THintLayoutTemplate copy = Template;
        THintLayoutCell cell;
        cell.Id = CustomDraw;
        cell.TextX = Owner->X + x;
        cell.TextY = Owner->Y + y;
        cell.Rect = RectCanvas;
        cell.Rect.X1 += Owner->X, cell.Rect.X2 += Owner->X;
        cell.Rect.Y1 += Owner->Y, cell.Rect.Y2 += Owner->Y;
        cell.Template = &copy;
        owner->CustomDraw(cell);
    }
    PostRender();
    vcPopState();
}

void THintLayoutColumn::TextAnchor(int32_t& AX, int32_t& AY) const
{
    const int32_t w = Width, h = Height, sx = Template.TextSlackX, sy = Template.TextSlackY;
    switch (Template.TextAlignment) {
    case vcalTopLeft: AX = sx, AY = sy; break;
    case vcalTopMiddle: AX = w / 2, AY = sy; break;
    case vcalTopRight: AX = w - sx, AY = sy; break;
    case vcalMiddleLeft: AX = sx, AY = h / 2; break;
    case vcalCenter: AX = w / 2, AY = h / 2; break;
    case vcalMiddleRight: AX = w - sx, AY = h / 2; break;
    case vcalBottomLeft: AX = sx, AY = h - sy; break;
    case vcalBottomMiddle: AX = w / 2, AY = h - sy; break;
    case vcalBottomRight: AX = w - sx, AY = h - sy; break;
    }
}

void THintLayoutColumn::PostRender()
{
    const THintLayoutOwner* owner = Owner->Owner;
    SetColor(owner, Owner->LineColor, Owner->LineOpacity);
    const THintRectangle& f = RectFull;
    if (Line)
        FillPixels(*Owner, f.X2, f.Y1, f.X2, f.Y2);
    if (Parent->Line)
        FillPixels(*Owner, f.X1, f.Y2, Line ? int64_t(f.X2) - 1 : f.X2, f.Y2);
}

void THintLayoutSidebar::TextAnchor(int32_t& AX, int32_t& AY) const
{
    const int32_t w = Width, h = Height, sx = Template.TextSlackX, sy = Template.TextSlackY;
    switch (Template.TextAlignment) {
    case vcalTopLeft: AX = sy, AY = h - sx; break;
    case vcalTopMiddle: AX = sy, AY = h / 2; break;
    case vcalTopRight: AX = sy, AY = sx; break;
    case vcalMiddleLeft: AX = w / 2, AY = h - sx; break;
    case vcalCenter: AX = w / 2, AY = h / 2; break;
    case vcalMiddleRight: AX = w / 2, AY = sx; break;
    case vcalBottomLeft: AX = w - sy, AY = h - sx; break;
    case vcalBottomMiddle: AX = w - sy, AY = h / 2; break;
    case vcalBottomRight: AX = w - sy, AY = sx; break;
    }
}

void THintLayoutSidebar::PreRender(int32_t& TextX, int32_t& TextY)
{
    THintLayoutElement::PreRender(TextX, TextY);
    // The sidebar's text runs upwards.
    vcSetTextOrientation(-std::numbers::pi / 2);
}

void THintLayoutSidebar::PostRender()
{
    if (!Line)
        return;
    SetColor(Owner->Owner, Owner->LineColor, Owner->LineOpacity);
    FillPixels(*Owner, RectFull.X2, RectFull.Y1, RectFull.X2, RectFull.Y2);
}

// ---------------------------------------------------------------- layout

int32_t THintLayout::GetVisibleArea(const vcTVector2i& A, const vcTVector2i& B) const
{
    int32_t w = 0, h = 0;
    if (Owner)
        Owner->ViewSize(w, h);
    if (B.X < 0 || B.Y < 0 || A.X > w - 1 || A.Y > h - 1)
        return 0;
    const int64_t area = (int64_t(std::min(B.X, w - 1)) - std::max(A.X, 0)) *
                         (int64_t(std::min(B.Y, h - 1)) - std::max(A.Y, 0));
    return int32_t(std::clamp<int64_t>(area, 0, INT32_MAX));
}

void THintLayout::SelectPlacement(int32_t AX, int32_t AY)
{
    static constexpr int32_t Factors[3] = {2, 1, 3};
    static constexpr int32_t Directions[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    const double c45 = std::cos(std::numbers::pi / 4), s45 = std::sin(std::numbers::pi / 4);
    int32_t best = -1;
    for (int32_t k : Factors)
        for (const auto& d : Directions) {
            const int32_t dx = d[0], dy = d[1];
            std::array<vcTVector2i, 5> v{};
            v[0].X = AX, v[0].Y = AY;
            if (AreaType != atNone) {
                v[0].X = clamp(int64_t(AX) + int64_t(std::nearbyint(c45 * dx * AreaSize)));
                v[0].Y = clamp(int64_t(AY) + int64_t(std::nearbyint(s45 * dy * AreaSize)));
            }
            v[1].X = clamp(int64_t(v[0].X) + 32 * dx), v[1].Y = clamp(int64_t(v[0].Y) + 32 * dy);
            v[2].X = clamp(int64_t(v[1].X) + 32 * dx), v[2].Y = v[1].Y;
            const int64_t x2 = int64_t(v[2].X) + int64_t(dx) * Width;
            const int64_t top = int64_t(v[2].Y) - (int64_t(k) * Height) / 4;
            const int64_t bottom = int64_t(v[2].Y) + ((4 - int64_t(k)) * Height) / 4;
            v[3].X = clamp(std::min<int64_t>(v[2].X, x2)), v[3].Y = clamp(top);
            v[4].X = clamp(std::max<int64_t>(v[2].X, x2)), v[4].Y = clamp(bottom);
            const int32_t area = GetVisibleArea(v[3], v[4]);
            if (area > best) {
                best = area;
                V = v;
            }
        }
}

void THintLayout::Render(int32_t AX, int32_t AY)
{
    SelectPlacement(AX, AY);
    X = V[3].X;
    Y = V[3].Y;
    vcPushState(vcsmColor | vcsmLine | vcsmPolygon | vcsmText);
    const auto leader = [this](int32_t Down) {
        vcLine(V[0].X, V[0].Y + Down, V[1].X, V[1].Y + Down);
        vcLine(V[1].X, V[1].Y + Down, V[2].X, V[2].Y + Down);
    };
    if (ShadowType != stNone) {
        vcSetColor4f(0, 0, 0, 0.5f);
        if (AreaType == atCircular)
            vcCircleOutline(AX, AY + 3, AreaSize);
        leader(3);
    }
    if (ShadowType == stInterior || ShadowType == stFull) {
        vcSetColor4f(0, 0, 0, 0.5f);
        vcRectangleFilled(V[3].X + 3, V[4].Y + 1, V[4].X + 4, V[4].Y + 4);
        vcRectangleFilled(V[4].X + 1, V[3].Y + 3, V[4].X + 4, V[4].Y + 1);
    }
    for (const auto& row : Rows)
        for (const auto& cell : row->Columns)
            if (cell->CustomDraw == 0)
                cell->Render();
    if (Sidebar && Sidebar->CustomDraw == 0)
        Sidebar->Render();
    if (Owner && Owner->HasCustomDraw()) {
        for (THintLayoutColumn* cell : CustomDrawn)
            cell->RenderCustom();
        if (Sidebar && Sidebar->CustomDraw != 0)
            Sidebar->RenderCustom();
    }
    if (AreaType == atFilledCircular) {
        SetColor(Owner, AreaColor, AreaOpacity);
        vcCircleFilled(AX, AY, AreaSize);
    }
    vcSetColor4f(1, 1, 1, 1);
    if (AreaType != atNone)
        vcCircleOutline(AX, AY, AreaSize);
    leader(0);
    vcSetLineSmoothing(false);
    if (BorderType == btRectangular) {
        SetColor(Owner, BorderColor, BorderOpacity);
        vcRectangleOutline(V[3].X, V[3].Y, V[4].X, V[4].Y);
    }
    vcPopState();
}

}  // namespace vialtro

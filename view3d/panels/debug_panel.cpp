/*
 * Lays out, paints and hit-tests a panel whose controls are stacked inside a border: racks of
 * texts and button bars, and one replaceable main control that can scroll. TDebugPanel::Compose
 * measures, places and sizes everything and leaves the positions that Render and DoPicking read,
 * so it has to run before them. Points reach the screen through a chain of ClientToScreen calls,
 * each level adding its own position. Hot flags take three steps: ClearHotFlags saves and clears
 * them, DoPicking sets those under the pointer, and HotFlagsChanged compares the two states.
 */
#include "view3d/panels/debug_panel.h"

#include "core/error.h"
#include "view3d/panels/panel_manager.h"

#include <algorithm>
#include <cmath>

namespace vialtro::panels3d {

namespace {

vcTVector2i V(int32_t X, int32_t Y) { return vcTVector2i{{{X, Y}}}; }
vcTVector2i Add(vcTVector2i A, vcTVector2i B) { return V(A.X + B.X, A.Y + B.Y); }
vcTVector2i Sub(vcTVector2i A, vcTVector2i B) { return V(A.X - B.X, A.Y - B.Y); }
vcTVector2i Min(vcTVector2i A, vcTVector2i B) { return V(std::min(A.X, B.X), std::min(A.Y, B.Y)); }
bool Same(vcTVector2i A, vcTVector2i B) { return A.X == B.X && A.Y == B.Y; }
TRectangle R(vcTVector2i P1, vcTVector2i P2) { return {true, P1, P2}; }
// Rounded to the nearest integer, halves to even.
int32_t Nearest(double V) { return int32_t(std::nearbyint(V)); }

}  // namespace

// Walks from this record up its Base chain, so a class inherits from itself. Records are compared
// by address, and a null C gives false.
bool TDebugPanelMainControlClassRec::InheritsFrom(const TDebugPanelMainControlClassRec* C) const
{
    for (const TDebugPanelMainControlClassRec* c = this; c; c = c->Base)
        if (c == C)
            return true;
    return false;
}

// Controls.

vcTVector2i TDebugPanelControl::ClientToScreen(vcTVector2i P) const { return Parent->ClientToScreen(Add(Position, P)); }

vcTVector2i TDebugPanelControl::ScreenToClient(vcTVector2i P) const { return Sub(Parent->ScreenToClient(P), Position); }

bool TDebugPanelControl::ClipToScreen(const TRectangle& Rect, TRectangle& Result) const
{
    // Result starts as the control's own area in inclusive pixels, hence the - 1, and is then cut
    // by Rect. On false the caller has nothing to draw.
    Result = R(ClientToScreen(V(0, 0)), ClientToScreen(V(Size.X - 1, Size.Y - 1)));
    return PanelClipRectangle(Rect, Result);
}

double TDebugPanelControl::Opacity() const { return Parent->Settings.Opacity; }

TDebugPanelScrollableControl::TDebugPanelScrollableControl(TDebugPanel* AParent)
    : TDebugPanelControl(AParent),
      ScrollBarH(std::make_unique<TDebugPanelScrollBar>(this)),
      ScrollBarV(std::make_unique<TDebugPanelScrollBar>(this))
{
    ScrollBarH->Kind = skHorizontal;
    ScrollBarV->Kind = skVertical;
}

vcTVector2i TDebugPanelScrollableControl::ClientToScreen(vcTVector2i P) const
{
    // Offset shifts the content, so client coordinates belong to the content and not to the window
    // on it. With Position.Y 20 and Offset.Y -30, content row 50 lands on panel row 40.
    return Parent->ClientToScreen(Add(Add(Position, Offset), P));
}

vcTVector2i TDebugPanelScrollableControl::ScreenToClient(vcTVector2i P) const
{
    return Sub(Sub(Parent->ScreenToClient(P), Position), Offset);
}

TRectangle TDebugPanelScrollableControl::VisibleArea() const
{
    // TDebugPanel::Compose widens the main control's Size.X by -Offset.X but leaves Size.Y alone,
    // so only the y end subtracts the offset. For a window of 200 by 100 and Offset (-50, -30),
    // Size is (250, 100) and columns 50 to 249 and rows 30 to 129 are in sight.
    TRectangle r = R(V(-Offset.X, -Offset.Y), V(Size.X - 1, Size.Y - Offset.Y - 1));
    if (HasScrollBar && ScrollBarsVisible) {
        r.P2.X -= ScrollBarSettings.Width;
        r.P2.Y -= ScrollBarSettings.Width;
    }
    return r;
}

void TDebugPanelScrollableControl::Render(const TRectangle& Rect, bool Software)
{
    if (!(HasScrollBar && ScrollBarsVisible))
        return;
    TRectangle visible = R(ClientToScreen(V(-Offset.X, -Offset.Y)), ClientToScreen(V(Size.X - 1, Size.Y - Offset.Y - 1)));
    if (!PanelClipRectangle(Rect, visible))
        return;
    ScrollBarH->Render(visible, Software);
    ScrollBarV->Render(visible, Software);
    const int32_t w = ScrollBarSettings.Width;
    // Each bar stops Width + Margin short of the far end; this square fills the corner between
    // them.
    const vcTVector2i p1 = ClientToScreen(V(Size.X - w, Size.Y - Offset.Y - w));
    const vcTVector2i p2 = ClientToScreen(V(Size.X - 1, Size.Y - Offset.Y));
    PanelBeginClip(visible, Software);
    PanelSetColor(ScrollBarSettings.ButtonColor, Opacity(), Software);
    PanelFillRectangle(p1, p2, Software);
    PanelSetColor(ScrollBarSettings.Pen, Opacity(), Software);
    PanelDrawRectangleSides(p1, p2, 1 | 2 | 8, Software);
    PanelEndClip();
}

// Scroll bars.

vcTVector2i TDebugPanelScrollBar::ClientToScreen(vcTVector2i P) const
{
    return Parent->ClientToScreen(Add(Position, P));
}

vcTVector2i TDebugPanelScrollBar::ScreenToClient(vcTVector2i P) const
{
    return Sub(Parent->ScreenToClient(P), Position);
}

void TDebugPanelScrollBar::GetSize()
{
    const TDebugPanelScrollableControl& p = *Parent;
    const int32_t w = p.ScrollBarSettings.Width, m = p.ScrollBarSettings.Margin;
    // Positions are in the parent's scrolled coordinates, so -Offset cancels the scrolling and the
    // bar stays put on screen. The horizontal length adds Offset.X to get the width in sight, as
    // Size.X includes the part scrolled away.
    if (Kind == skVertical) {
        Size = V(w, p.Size.Y - w - m);
        Position = V(p.Size.X - w, -p.Offset.Y);
    } else {
        Size = V(p.Offset.X + p.Size.X - w - m, w);
        Position = V(-p.Offset.X, p.Size.Y - p.Offset.Y - w);
    }
}

void TDebugPanelScrollBar::ComposeVertical()
{
    // Hit areas are inclusive pixel ranges in the bar's own coordinates: a button at each end, the
    // track between them and the thumb inside the track. They derive from Size, so GetSize must
    // have run.
    const TDebugPanelScrollableControl& p = *Parent;
    const int32_t m = p.ScrollBarSettings.Margin, bs = p.ScrollBarSettings.ButtonSize;
    const int32_t t = p.ScrollBarSettings.ThumbMargin;
    const vcTVector2i b = V(Size.X - 1, Size.Y - 1);
    HitAreas[aiNone] = {};
    HitAreas[aiScrollBarUp] = R(V(0, 0), V(b.X, bs - 1));
    HitAreas[aiScrollBarDown] = R(V(0, b.Y - bs + 1), b);
    HitAreas[aiScrollBar] = R(V(0, bs + m), V(b.X, b.Y - bs - m));
    // Room for the thumb, with ThumbMargin + 1 pixels free at each end of the track. For a bar 100
    // high with ButtonSize 16, Margin 2 and ThumbMargin 1, the track is 18 to 81 and l is 60.
    const int32_t l = (b.Y - bs - m) - (bs + m) - 2 * t - 1;
    // Without content the thumb fills the track.
    int32_t start = 0, length = l;
    if (p.AdjSize.Y > 0) {
        // Scrolling down makes Offset.Y negative, hence the minus. With l 60, 120 rows in sight of
        // 240 and Offset.Y -60, start is 15 and length 30, so the thumb covers rows 35 to 64.
        start = Nearest(double(l) * -p.Offset.Y / p.AdjSize.Y);
        length = Nearest(double(l) * p.Size.Y / p.AdjSize.Y);
    }
    length = std::max(length, p.ScrollBarSettings.ThumbSizeMin);
    HitAreas[aiScrollBarThumb] = R(V(t + 1, bs + m + t + 1 + start), V(b.X - t - 1, bs + m + t + start + length));
}

void TDebugPanelScrollBar::ComposeHorizontal()
{
    const TDebugPanelScrollableControl& p = *Parent;
    const int32_t m = p.ScrollBarSettings.Margin, bs = p.ScrollBarSettings.ButtonSize;
    const int32_t t = p.ScrollBarSettings.ThumbMargin;
    const vcTVector2i b = V(Size.X - 1, Size.Y - 1);
    HitAreas[aiNone] = {};
    HitAreas[aiScrollBarUp] = R(V(0, 0), V(bs - 1, b.Y + 1));
    HitAreas[aiScrollBarDown] = R(V(b.X - bs + 1, 0), V(b.X, b.Y + 1));
    HitAreas[aiScrollBar] = R(V(bs + m, 0), V(b.X - bs - m, b.Y));
    const int32_t l = (b.X - bs - m) - (bs + m) - 2 * t - 1;
    int32_t start = 0, length = l;
    if (p.AdjSize.X > 0) {
        start = Nearest(double(l) * -p.Offset.X / p.AdjSize.X);
        // Offset.X + Size.X is the width in sight; Size.X alone would count the part scrolled off
        // to the left.
        length = Nearest(double(l) * (p.Offset.X + p.Size.X) / p.AdjSize.X);
    }
    length = std::max(length, p.ScrollBarSettings.ThumbSizeMin);
    HitAreas[aiScrollBarThumb] = R(V(bs + m + t + 1 + start, t + 1), V(bs + m + t + start + length, b.Y - t - 1));
}

void TDebugPanelScrollBar::Compose()
{
    GetSize();
    if (Kind == skHorizontal)
        ComposeHorizontal();
    else
        ComposeVertical();
}

void TDebugPanelScrollBar::RenderButton(TDebugPanelScrollBarHitAreaId Area, uint32_t Sides, bool Software)
{
    const TDebugPanelScrollBarSettings& s = Parent->ScrollBarSettings;
    const double opacity = Parent->Opacity();
    const vcTVector2i p1 = ClientToScreen(HitAreas[Area].P1), p2 = ClientToScreen(HitAreas[Area].P2);
    PanelSetColor(s.ButtonColor, opacity, Software);
    PanelFillRectangle(p1, p2, Software);
    PanelSetColor(s.Pen, opacity, Software);
    PanelDrawRectangleSides(p1, p2, Sides, Software);
    const int32_t cx = (p1.X + p2.X) / 2, cy = (p1.Y + p2.Y) / 2;
    const bool vertical = Kind == skVertical;
    switch (Area) {
    case aiScrollBarUp:
        if (vertical)
            PanelDrawTriangle(V(cx - 3, cy + 2), V(cx + 3, cy + 2), V(cx, cy - 3), Software);
        else
            PanelDrawTriangle(V(cx + 2, cy - 3), V(cx + 2, cy + 3), V(cx - 3, cy), Software);
        break;
    case aiScrollBarDown:
        if (vertical)
            PanelDrawTriangle(V(cx - 3, cy - 2), V(cx + 3, cy - 2), V(cx, cy + 3), Software);
        else
            PanelDrawTriangle(V(cx - 2, cy - 3), V(cx - 2, cy + 3), V(cx + 3, cy), Software);
        break;
    case aiScrollBarThumb:
        for (int32_t d = -2; d <= 2; d += 2) {
            if (vertical)
                PanelDrawLine(V(cx - 4, cy + d), V(cx + 4, cy + d), Software);
            else
                PanelDrawLine(V(cx + d, cy - 4), V(cx + d, cy + 4), Software);
        }
        break;
    default:
        break;
    }
}

void TDebugPanelScrollBar::Render(const TRectangle& Rect, bool Software)
{
    const TDebugPanelScrollBarSettings& s = Parent->ScrollBarSettings;
    TRectangle bar = R(ClientToScreen(V(0, 0)), ClientToScreen(V(Size.X - 1, Size.Y - 1)));
    // Takes in the Margin beyond the bar's end, so the gap before the corner square is painted as
    // well.
    if (Kind == skHorizontal)
        bar.P2.X += s.Margin;
    else
        bar.P2.Y += s.Margin;
    TRectangle clip = bar;
    if (!PanelClipRectangle(Rect, clip))
        return;
    PanelBeginClip(clip, Software);
    const bool vertical = Kind == skVertical;
    RenderButton(aiScrollBarUp, vertical ? 14 : 11, Software);
    RenderButton(aiScrollBarDown, vertical ? 15 : 11, Software);
    RenderButton(aiScrollBarThumb, 15, Software);
    // The background between the parts, each pixel once: areas are
    // inclusive pixel ranges, the list holds edge coordinates.
    auto edges = [this](TDebugPanelScrollBarHitAreaId Id) {
        // The + 1 turns inclusive pixels into edges: pixels 18 to 81 become 18 to 82.
        const vcTVector2i p1 = ClientToScreen(HitAreas[Id].P1), p2 = ClientToScreen(HitAreas[Id].P2);
        return std::pair{p1, V(p2.X + 1, p2.Y + 1)};
    };
    TRectangleList& list = PanelRectangles();
    PanelSetColor(s.Brush, Parent->Opacity(), Software);
    const TDebugPanelScrollBarHitAreaId parts[3] = {aiScrollBarUp, aiScrollBarDown, aiScrollBarThumb};
    // The first fill is the bar outside the track, the second the track itself; the buttons and
    // the thumb, already drawn, are cut from both. The list comes from PanelRectangles and
    // outlives this call, so it is emptied before use, between the fills and at the end.
    list.Clear();
    list.Add(R(bar.P1, V(bar.P2.X + 1, bar.P2.Y + 1)));
    const auto track = edges(aiScrollBar);
    list.Remove(track.first, track.second);
    for (auto id : parts) {
        const auto e = edges(id);
        list.Remove(e.first, e.second);
    }
    list.RenderF(Software);
    list.Clear();
    list.Add(R(track.first, track.second));
    for (auto id : parts) {
        const auto e = edges(id);
        list.Remove(e.first, e.second);
    }
    list.RenderF(Software);
    list.Clear();
    PanelEndClip();
}

// Rackables.

TDebugPanel* TDebugPanelRackable::Panel() const { return Parent->Parent; }

vcTVector2i TDebugPanelRackable::ClientToScreen(vcTVector2i P) const { return Parent->ClientToScreen(Add(Position, P)); }

void TDebugPanelText::GetSize()
{
    // The style goes first, since the width is measured in the font in force. Rounding up leaves
    // room for a fraction of a pixel: with Border.X 4 and a width of 57.2, Size.X is 66.
    Style.Text.SetStyle();
    const int32_t w = int32_t(std::ceil(PanelTextWidth(Text)));
    Size = V(2 * Style.Border.X + w, 2 * Style.Border.Y + Style.Text.FontSize);
}

void TDebugPanelText::Render(const TRectangle& Rect, bool Software)
{
    TRectangle r = R(ClientToScreen(V(0, 0)), ClientToScreen(V(Size.X - 1, Size.Y - 1)));
    if (!PanelClipRectangle(Rect, r))
        return;
    const TDebugPanel& panel = *Panel();
    const double opacity = panel.Settings.Opacity;
    PanelBeginClip(r, Software);
    PanelSetColor(Style.Colors.Brush, opacity, Software);
    PanelFillRectangle(ClientToScreen(V(0, 0)), ClientToScreen(Size), Software);
    Style.Text.SetStyle();
    const double extent = PanelTextWidth(Text);
    // Size.X can exceed the text's own width, as the rack stretches a paClient item. With Size.X
    // 100, Border.X 4 and extent 40, x is 4, 30 or 56 for left, centre and right.
    double x = Style.Border.X;
    if (TextAlignment == taCenter)
        x = (Size.X - extent) / 2;
    else if (TextAlignment == taRight)
        x = Size.X - Style.Border.X - extent;
    const double y = Size.Y - Style.Border.Y;
    const vcTVector2i o = ClientToScreen(V(0, 0));
    if (Style.Text.FontStyles.Contains(fsShadowed)) {
        PanelSetColor(panel.Settings.ShadowColor, opacity, Software);
        PanelDrawText(o.X + x + panel.Settings.ShadowOffset.X, o.Y + y + panel.Settings.ShadowOffset.Y, Text, Software);
    }
    PanelSetColor(Style.Colors.Pen, opacity, Software);
    PanelDrawText(o.X + x, o.Y + y, Text, Software);
    PanelEndClip();
}

// Tool bars and their buttons.

TDebugPanel* TDebugPanelToolBarButton::Panel() const { return Parent->Panel(); }

vcTVector2i TDebugPanelToolBarButton::ClientToScreen(vcTVector2i P) const
{
    return Parent->ClientToScreen(Add(Position, P));
}

void TDebugPanelToolBarButton::Render(bool Software)
{
    // Disabled wins over Hot, so a hot button that becomes disabled stops looking hot.
    const vcTColor4& c = !Enabled ? Colors.Disabled : Hot ? Colors.Hot : Colors.Normal;
    PanelSetColor(c, Panel()->Settings.Opacity, Software);
    if (IconIndex < 0 || IconIndex >= int32_t(Icons.size()))
        return;
    const TDebugPanelRackSettings& rs = Parent->Parent->Settings;
    const vcTVector2i centre = ClientToScreen(
        V(int32_t(std::floor(rs.ButtonSize.X * 0.5)), int32_t(std::floor(rs.ButtonSize.Y * 0.5))));
    PanelDrawLineMesh(centre, rs.ButtonScale, *Icons[size_t(IconIndex)], Software);
}

void TDebugPanelToolBar::GetSize()
{
    const TDebugPanelRackSettings& rs = Parent->Settings;
    int32_t w = 0, h = 0;
    for (auto& b : Buttons) {
        b->Size = rs.ButtonSize;
        w += b->Size.X;
        h = std::max(h, b->Size.Y);
    }
    // size() is unsigned: without the check, 0 - 1 would wrap and an empty bar would come out one
    // spacing too narrow. Three buttons 20 wide with spacing 2 and Border.X 3 give 60 + 4 + 6 =
    // 70.
    if (!Buttons.empty())
        w += int32_t(Buttons.size() - 1) * rs.ButtonSpacing;
    Size = V(w + 2 * Style.Border.X, h + 2 * Style.Border.Y);
}

void TDebugPanelToolBar::Compose()
{
    const TDebugPanelRackSettings& rs = Parent->Settings;
    vcTVector2i p = Style.Border;
    for (auto& b : Buttons) {
        // Buttons refresh their Enabled flag and icon from the panel here, so a change of history
        // shows after the next Compose.
        b->Update();
        b->Position = p;
        p.X += rs.ButtonSize.X + rs.ButtonSpacing;
        b->Colors = Panel()->Settings.ButtonColors;
    }
    GetSize();
}

void TDebugPanelToolBar::Render(const TRectangle& Rect, bool Software)
{
    TRectangle r = R(ClientToScreen(V(0, 0)), ClientToScreen(V(Size.X - 1, Size.Y - 1)));
    if (!PanelClipRectangle(Rect, r))
        return;
    PanelBeginClip(r, Software);
    PanelSetColor(Style.Colors.Brush, Panel()->Settings.Opacity, Software);
    PanelFillRectangle(ClientToScreen(V(0, 0)), ClientToScreen(Size), Software);
    for (auto& b : Buttons)
        b->Render(Software);
    PanelEndClip();
}

void TDebugPanelToolBar::DoPicking(int32_t X, int32_t Y)
{
    // X and Y are screen coordinates. A disabled button is passed over, so HitButton stays null
    // above it. Hot is set here but not cleared, so ClearHotFlags has to run before.
    HitButton = nullptr;
    for (auto& b : Buttons) {
        if (!b->Enabled)
            continue;
        const vcTVector2i p1 = b->ClientToScreen(V(0, 0));
        if (X >= p1.X && X < p1.X + b->Size.X && Y >= p1.Y && Y < p1.Y + b->Size.Y) {
            HitButton = b.get();
            b->Hot = true;
        }
    }
}

void TDebugPanelToolBar::ClearHotFlags()
{
    for (auto& b : Buttons) {
        // A second call without a picking in between loses the old state, as HotStored then
        // becomes false too.
        b->HotStored = b->Hot;
        b->Hot = false;
    }
}

bool TDebugPanelToolBar::HotFlagsChanged() const
{
    return std::any_of(Buttons.begin(), Buttons.end(), [](const auto& b) { return b->Hot != b->HotStored; });
}

// Racks.

void TDebugPanelRack::DeleteRackable(TDebugPanelRackable* Rackable)
{
    // HitRackable does not own its target, so it must let go before the erase frees the item.
    if (HitRackable == Rackable)
        HitRackable = nullptr;
    std::erase_if(Rackables, [Rackable](const auto& r) { return r.get() == Rackable; });
}

void TDebugPanelRack::GetSize()
{
    ReqSize = V(0, 0);
    for (auto& r : Rackables) {
        // Natural sizes are taken anew, which undoes the width AdjustSize gave a paClient item and
        // the common height set below. Items of 80 by 16 and 70 by 22 give ReqSize (150, 22), and
        // both become 22 high.
        r->GetSize();
        ReqSize.X += r->Size.X;
        ReqSize.Y = std::max(ReqSize.Y, r->Size.Y);
    }
    for (auto& r : Rackables)
        r->Size.Y = ReqSize.Y;
}

void TDebugPanelRack::Compose()
{
    for (auto& r : Rackables)
        r->Compose();
    GetSize();
}

void TDebugPanelRack::AdjustSize()
{
    int32_t left = 0, right = Size.X;
    for (auto& r : Rackables) {
        if (r->Alignment == paLeft) {
            r->Position.X = left;
            left += r->Size.X;
        } else if (r->Alignment == paRight) {
            right -= r->Size.X;
            r->Position.X = right;
        }
        r->Position.Y = 0;
    }
    // paClient waits for a second pass, since left and right are final only after the whole list
    // is read. In a rack 300 wide with 80 taken at the left and 70 at the right, the item sits at
    // 80 and gets 150.
    for (auto& r : Rackables)
        if (r->Alignment == paClient) {
            r->Position.X = left;
            r->Size.X = right - left;
        }
}

void TDebugPanelRack::Render(const TRectangle& Rect, bool Software)
{
    TRectangle r;
    if (!ClipToScreen(Rect, r))
        return;
    // The items open and close clips of their own, so the rack's clip starts after them. Its
    // border and the lines at the items' right ends then lie on top.
    for (auto& item : Rackables)
        item->Render(r, Software);
    PanelBeginClip(r, Software);
    if (Borders) {
        PanelSetColor(BorderColor, Opacity(), Software);
        PanelDrawRectangle(r.P1, r.P2, Software);
    }
    for (auto& item : Rackables) {
        const int32_t x = item->Position.X + item->Size.X;
        PanelDrawLine(ClientToScreen(V(x, item->Position.Y + 1)),
                      ClientToScreen(V(x, item->Position.Y + item->Size.Y - 1)), Software);
    }
    PanelEndClip();
}

void TDebugPanelRack::DoPicking(int32_t X, int32_t Y)
{
    HitRackable = nullptr;
    const vcTVector2i p = ScreenToClient(V(X, Y));
    for (auto& r : Rackables) {
        if (p.X >= r->Position.X && p.X < r->Position.X + r->Size.X && p.Y >= r->Position.Y &&
            p.Y < r->Position.Y + r->Size.Y) {
            HitRackable = r.get();
            r->Hot = true;
            r->DoPicking(X, Y);
            // A hit on a text marks the panel for moving. TDebugPanel::DoPicking resets HitMove
            // before it calls down here, so the flag survives.
            if (dynamic_cast<TDebugPanelText*>(r.get()))
                Parent->HitMove = true;
        }
    }
}

void TDebugPanelRack::ClearHotFlags()
{
    for (auto& r : Rackables) {
        r->HotStored = r->Hot;
        r->Hot = false;
        r->ClearHotFlags();
    }
}

bool TDebugPanelRack::HotFlagsChanged() const
{
    return std::any_of(Rackables.begin(), Rackables.end(),
                       [](const auto& r) { return r->Hot != r->HotStored || r->HotFlagsChanged(); });
}

// The panel's own buttons.

TDebugPanelToolBarButtonBack::TDebugPanelToolBarButtonBack(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconBack());
}
void TDebugPanelToolBarButtonBack::Update() { Enabled = Panel()->HistoryIndex > 0; }
void TDebugPanelToolBarButtonBack::OnClick() { Panel()->PerformBack(); }

TDebugPanelToolBarButtonForward::TDebugPanelToolBarButtonForward(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconForward());
}
// The same limit as in PerformForward: with 3 entries the button is on at index 0 and 1 and off at
// 2.
void TDebugPanelToolBarButtonForward::Update() { Enabled = Panel()->HistoryIndex < Panel()->HistoryCount - 1; }
void TDebugPanelToolBarButtonForward::OnClick() { Panel()->PerformForward(); }

TDebugPanelToolBarButtonMinimize::TDebugPanelToolBarButtonMinimize(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconMinimize());
    Icons.push_back(PanelIconRestore());
}
void TDebugPanelToolBarButtonMinimize::Update()
{
    // The indexes follow the order of the push_back calls in the constructor.
    IconIndex = Panel()->Minimized ? 1 : 0;
    Enabled = true;
}
void TDebugPanelToolBarButtonMinimize::OnClick() { Panel()->Minimized = !Panel()->Minimized; }

TDebugPanelToolBarButtonMaximize::TDebugPanelToolBarButtonMaximize(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconMaximize());
}
void TDebugPanelToolBarButtonMaximize::OnClick()
{
    TDebugPanel& panel = *Panel();
    panel.Minimized = false;
    // GetRequiredSize counts the scroll offset in, so the offset is zeroed first; otherwise the
    // panel would be sized only for the part from the scroll position on.
    if (panel.MainControl)
        panel.MainControl->Offset = V(0, 0);
    panel.GetRequiredSize();
    panel.UserSize = Min(panel.RequiredSize, panel.MaximumSize);
}

TDebugPanelToolBarButtonClose::TDebugPanelToolBarButtonClose(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconClose());
}
void TDebugPanelToolBarButtonClose::OnClick()
{
    // Nothing may touch this object after ClosePanel, so the call stays last. A panel without an
    // Owner ignores the click.
    if (TDebugPanel* panel = Panel(); panel->Owner)
        panel->Owner->ClosePanel(panel);  // frees this button
}

// The panel.

vcTVector2i TDebugPanel::ClientToScreen(vcTVector2i P) const { return Add(Add(Position, Settings.BorderSize), P); }

vcTVector2i TDebugPanel::ScreenToClient(vcTVector2i P) const { return Sub(Sub(P, Position), Settings.BorderSize); }

void TDebugPanel::GetRequiredSize()
{
    // The first pass finds the widest control and the sum of the heights, as the controls are
    // stacked. AdjSize then tells each one the common width, and the second Compose runs with it
    // known.
    AdjustedSize = V(0, 0);
    for (auto& c : Controls) {
        c->Compose();
        AdjustedSize.X = std::max(AdjustedSize.X, c->ReqSize.X);
        AdjustedSize.Y += c->ReqSize.Y;
    }
    for (auto& c : Controls)
        c->AdjSize = V(AdjustedSize.X, c->ReqSize.Y);
    RequiredSize = V(0, 0);
    for (auto& c : Controls) {
        c->Compose();
        vcTVector2i o = V(0, 0);
        // A scrolled control asks for less room, since the part before the scroll position is out
        // of sight: 500 rows with Offset.Y -100 need 400.
        if (auto* s = dynamic_cast<TDebugPanelScrollableControl*>(c.get()))
            o = s->Offset;
        RequiredSize.X = std::max(RequiredSize.X, c->ReqSize.X + o.X);
        RequiredSize.Y += c->ReqSize.Y + o.Y;
    }
}

bool TDebugPanel::GetAutoSize()
{
    if (!MainControl)
        return false;
    GetRequiredSize();
    // The size counts as automatic while UserSize equals the required size exactly. One that
    // MaximumSize has cut is smaller, so it does not count.
    return Same(UserSize, RequiredSize);
}

void TDebugPanel::ResetSize(bool AutoSize)
{
    GetRequiredSize();
    // An automatic size follows the content both ways, while any other only shrinks to it: 300 by
    // 200 with 250 by 400 required becomes 250 by 200.
    if (AutoSize) {
        UserSize = RequiredSize;
    } else {
        UserSize.X = std::min(UserSize.X, RequiredSize.X);
        UserSize.Y = std::min(UserSize.Y, RequiredSize.Y);
    }
    UserSize = Min(UserSize, MaximumSize);
}

void TDebugPanel::Compose()
{
    ResetSize(GetAutoSize());
    // Minimizing keeps the width and the height of the persistent controls. It changes ClientSize
    // and not UserSize, so the full size is there again on restoring.
    if (Minimized) {
        ClientSize.X = UserSize.X;
        ClientSize.Y = 0;
        for (auto& c : Controls)
            if (c->Persistent)
                ClientSize.Y += c->Size.Y;
    } else {
        ClientSize = UserSize;
    }
    ClientSize = Min(ClientSize, MaximumSize);
    // top and bottom close in on each other in list order. A caClient control takes what lies
    // between them at its turn without moving them, so it must follow the others: a height of 300
    // with 20 on top and 16 at the bottom leaves 264 at y 20.
    int32_t top = 0, bottom = ClientSize.Y;
    for (auto& c : Controls) {
        if (!Shown(*c))
            continue;
        // The scrolled main control is widened so that its right edge stays at the panel's:
        // ClientSize.X 200 and Offset.X -50 give 250.
        if (c.get() == MainControl)
            c->Size.X = ClientSize.X - MainControl->Offset.X - c->Position.X;
        else
            c->Size.X = ClientSize.X - c->Position.X;
        // A rack spreads its items over Size.X, so the width must be set by now.
        c->AdjustSize();
        switch (c->Alignment) {
        case caTop:
            c->Size.Y = c->ReqSize.Y;
            c->Position.Y = top;
            top += c->Size.Y;
            break;
        case caClient:
            c->Size.Y = bottom - top;
            c->Position.Y = top;
            break;
        case caBottom:
            c->Size.Y = c->ReqSize.Y;
            bottom -= c->Size.Y;
            c->Position.Y = bottom;
            break;
        }
    }
    if (MainControl) {
        // When Size equals the whole content there is nothing to scroll. The bars derive their
        // place and thumb from Size, Offset and AdjSize, so they are composed after the loop has
        // set them.
        MainControl->ScrollBarsVisible = !Same(MainControl->Size, MainControl->AdjSize);
        if (MainControl->HasScrollBar && MainControl->ScrollBarsVisible) {
            MainControl->ScrollBarH->Compose();
            MainControl->ScrollBarV->Compose();
        }
    }
    Size = V(ClientSize.X + 2 * Settings.BorderSize.X, ClientSize.Y + 2 * Settings.BorderSize.Y);
}

void TDebugPanel::SetMainControl(TDebugPanelMainControlClass C)
{
    // Asked before the old control goes, because the answer compares UserSize with the size that
    // the old content requires.
    const bool autoSize = GetAutoSize();
    if (MainControl) {
        TDebugPanelControl* old = MainControl;
        // Both plain pointers are cleared before the erase destroys the control they point to.
        MainControl = nullptr;
        if (HitControl == old)
            HitControl = nullptr;
        std::erase_if(Controls, [old](const auto& c) { return c.get() == old; });
    }
    std::unique_ptr<TDebugPanelMainControl> control = C->Create(this);
    MainControl = control.get();
    // Controls owns the object and MainControl only points at it. Appending puts it after the
    // controls already there, the order Compose needs for a caClient control.
    Controls.push_back(std::move(control));
    if (Title)
        Title->Text = MainControl->Title;
    ResetSize(autoSize);
}

void TDebugPanel::NewMainControl(TDebugPanelMainControlClass C)
{
    // Drops the entries after the current one and appends C. With 4 entries and index 1, C goes to
    // slot 2 and the count becomes 3, so the old slots 2 and 3 can no longer be reached.
    ++HistoryIndex;
    HistoryCount = HistoryIndex;
    if (HistoryCount >= int32_t(History.size()))
        History.resize(History.size() + 8);
    History[size_t(HistoryCount)] = C;
    ++HistoryCount;
    SetMainControl(History[size_t(HistoryIndex)]);
}

void TDebugPanel::PerformBack()
{
    if (HistoryIndex <= 0)
        throw EVialtroError("Cannot go back");
    // Only the index moves, so the way forward stays open. The history holds classes, not
    // controls: the control is created anew and the old one's scroll offset is gone with it.
    --HistoryIndex;
    SetMainControl(History[size_t(HistoryIndex)]);
}

void TDebugPanel::PerformForward()
{
    if (HistoryIndex + 1 >= HistoryCount)
        throw EVialtroError("Cannot go forward");
    ++HistoryIndex;
    SetMainControl(History[size_t(HistoryIndex)]);
}

void TDebugPanel::PerformRoot()
{
    if (!MainControl)
        return;
    // A null RootClass leaves the panel as it is. Going through NewMainControl makes this a
    // history step, so PerformBack can undo it.
    if (TDebugPanelMainControlClass root = MainControl->RootClass())
        NewMainControl(root);
}

void TDebugPanel::RenderOutline(vcTVector2i Offset, bool Software)
{
    const vcTVector2i c0 = Add(Position, Offset), c2 = Add(Add(Position, Size), Offset);
    if (Settings.Rounded)
        PanelDrawRoundedRectangle(c0, c2, Settings.CornerRadius, 0xF, Software);
    else
        PanelDrawRectangle(c0, c2, Software);
}

void TDebugPanel::RenderBorders(bool Software)
{
    const double opacity = Settings.Opacity;
    // The order matters: the shadow first, the border fill over it, the pen outline last.
    if (Settings.Borders && Settings.BordersShadow) {
        PanelSetColor(Settings.ShadowColor, opacity, Software);
        RenderOutline(Settings.ShadowOffset, Software);
    }
    // Corners run upper left, lower left, lower right, upper right; c are the outer ones, i those
    // of the client area. At (100, 50) with Size (200, 120) and borders of 6, i0 is (106, 56) and
    // i2 is (294, 164).
    const vcTVector2i c0 = Position, c1 = V(Position.X, Position.Y + Size.Y), c2 = Add(Position, Size),
                      c3 = V(Position.X + Size.X, Position.Y);
    const vcTVector2i b = Settings.BorderSize;
    const vcTVector2i i0 = Add(c0, b), i1 = V(c1.X + b.X, c1.Y - b.Y), i2 = Sub(c2, b), i3 = V(c3.X - b.X, c3.Y + b.Y);
    PanelSetColor(Settings.BorderColor.Brush, opacity, Software);
    auto fill = [Software](vcTVector2i A, vcTVector2i B) {
        PanelFillRectangle(V(std::min(A.X, B.X), std::min(A.Y, B.Y)), V(std::max(A.X, B.X), std::max(A.Y, B.Y)),
                           Software);
    };
    // Four corner blocks and the four strips between them meet without overlapping and leave the
    // client area unpainted.
    if (!Settings.Rounded) {
        fill(c0, i0);
        fill(c1, i1);
        fill(c2, i2);
        fill(c3, i3);
        fill(V(c0.X, i0.Y), i1);
        fill(i1, V(i2.X, c2.Y));
        fill(i3, V(c3.X, i2.Y));
        fill(V(i0.X, c0.Y), i3);
    } else {
        // Each side is split into an outer strip as thick as the radius and an inner one of
        // thickness d. A border of 10 with radius 4 gives 4 and 6.
        const int32_t r = Settings.CornerRadius;
        const vcTVector2i d = V(b.X - r, b.Y - r);
        const vcTVector2i a0 = V(c0.X + r, c0.Y + r), a1 = V(c1.X + r, c1.Y - r), a2 = V(c2.X - r, c2.Y - r),
                          a3 = V(c3.X - r, c3.Y + r);
        PanelFillQuarterDisc(a0, r, 2, Software);
        PanelFillQuarterDisc(a1, r, 1, Software);
        PanelFillQuarterDisc(a2, r, 0, Software);
        PanelFillQuarterDisc(a3, r, 3, Software);
        // The block between a disc's centre and the client corner exists only when the border is
        // thicker than the radius. Otherwise the sorting in fill would turn the reversed corners
        // into a rectangle.
        if (d.X > 0 && d.Y > 0) {
            fill(a0, i0);
            fill(a1, i1);
            fill(a2, i2);
            fill(a3, i3);
        }
        fill(V(c0.X, a0.Y), a1);
        fill(V(a0.X, i0.Y), i1);
        fill(i1, V(i2.X, a2.Y));
        fill(a1, V(a2.X, c2.Y));
        fill(i3, V(a2.X, i2.Y));
        fill(a3, V(c2.X, a2.Y));
        fill(V(a0.X, c0.Y), a3);
        fill(V(i0.X, a0.Y), i3);
    }
    if (Settings.Borders) {
        PanelSetColor(Settings.BorderColor.Pen, opacity, Software);
        RenderOutline(V(0, 0), Software);
    }
}

void TDebugPanel::Render(bool Software)
{
    RenderBorders(Software);
    const TRectangle clip = R(ClientToScreen(V(0, 0)), ClientToScreen(V(ClientSize.X - 1, ClientSize.Y - 1)));
    for (auto& c : Controls)
        if (Shown(*c))
            c->Render(clip, Software);
}

void TDebugPanel::ClearHotFlags()
{
    for (auto& c : Controls)
        c->ClearHotFlags();
}

bool TDebugPanel::HotFlagsChanged() const
{
    return std::any_of(Controls.begin(), Controls.end(), [](const auto& c) { return c->HotFlagsChanged(); });
}

int32_t TDebugPanel::BottomHeight() const
{
    int32_t h = 0;
    for (const auto& c : Controls)
        if (c->Alignment == caBottom && Shown(*c))
            h += c->Size.Y;
    return h;
}

void TDebugPanel::DoPicking(int32_t X, int32_t Y)
{
    const vcTVector2i p = ScreenToClient(V(X, Y));
    HitControl = nullptr;
    // Reset before the controls are asked, since a rack may set HitMove during its picking.
    HitMove = HitResizeX = HitResizeY = false;
    auto in = [](int32_t V, int32_t A, int32_t B) { return V >= A && V < B; };
    for (auto& c : Controls) {
        if (!Shown(*c))
            continue;
        // The end is cut to the client area, because a control can reach beyond it. The first
        // control hit wins and the border tests below are skipped.
        const vcTVector2i end = Min(ClientSize, Add(c->Position, c->Size));
        if (in(p.X, c->Position.X, end.X) && in(p.Y, c->Position.Y, end.Y)) {
            HitControl = c.get();
            c->DoPicking(X, Y);
            return;
        }
    }
    const vcTVector2i b = Settings.BorderSize, cs = ClientSize;
    // p is relative to the client area, so the left and top borders have negative coordinates.
    // Those two move the panel; the right and bottom ones resize it.
    if (in(p.X, -b.X, 0) && in(p.Y, 0, cs.Y)) {
        HitMove = true;
    } else if (in(p.X, 0, cs.X) && in(p.Y, -b.Y, 0)) {
        HitMove = true;
    } else if (in(p.X, cs.X - 8, cs.X + b.X) && in(p.Y, cs.Y - 8, cs.Y + b.Y)) {
        // Tested before the right and bottom sides, whose ranges it overlaps by 8 pixels. With a
        // client area of 200 by 100 and borders of 6, (203, 95) resizes both ways and (203, 50)
        // only in x.
        HitResizeX = HitResizeY = true;
    } else if (in(p.X, cs.X, cs.X + b.X) && in(p.Y, 0, cs.Y)) {
        HitResizeX = true;
    } else if (in(p.X, 0, cs.X) && in(p.Y, cs.Y, cs.Y + b.Y)) {
        HitResizeY = true;
    }
}

}  // namespace vialtro::panels3d

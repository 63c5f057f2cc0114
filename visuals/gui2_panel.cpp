/*
 * Builds a view's floating panels, hit-tests them, drags and snaps them, joins them into columns
 * and draws them. The host creates a panel, which is given an optional title bar and its controls;
 * Finalize then fixes the layout that the rest works on. Each frame g2PreRender derives contacts
 * from exact positions, and the attach button turns a contact into an attachment. Restructure
 * brings links, bar height, contents and corner bits into line with State. Along a column,
 * visibility is looked up towards the top and movement is passed towards the bottom.
 */
#include "visuals/gui2_panel.h"

#include "core/translate.h"
#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/mesh_generators.h"
#include "engine/state_stack.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "engine/write_spans.h"
#include "visuals/gui2_icons.h"
#include "visuals/line_mesh_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vialtro {

using namespace polyra;

using enum TGui2ButtonState;

namespace {

// The panel of a title-bar button: the button's owner's owner.
TGui2Panel& PanelOf(TGui2PanelButton* Button) { return *Button->Owner->Owner; }

// Relies on Contact[0], which g2PreRender filled from the panels' positions; a panel touching none
// from below stays as it is.
void Attach(TGui2PanelButton* Button)
{
    TGui2Panel& p = PanelOf(Button);
    if (!p.Contact[0] || !p.TitleBar)
        return;  // nothing above to attach to
    // Restructure chooses between attaching and detaching by State, so State has to change first.
    p.State = psAttached;
    p.Restructure();
    // Thinning the bar has shortened this panel, by 16 pixels for a bar going from 20 to 4, so a
    // panel hanging under it moves up to keep the 4-pixel gap.
    if (TGui2Panel* under = p.Attached[1])
        under->Position.Y = p.Position.Y + p.Size.Y + 4;
}

// Size keeps the full height while minimised. An attached panel matches neither test and stays as
// it is.
void MinimiseRestore(TGui2PanelButton* Button)
{
    TGui2Panel& p = PanelOf(Button);
    if (p.State == psNormal) {
        p.State = psMinimized;
        Button->Hint = TranslateText("Επαναφορά");
    } else if (p.State == psMinimized) {
        p.State = psNormal;
        Button->Hint = TranslateText("Ελαχιστοποίηση");
    }
}

// Hides the panel but leaves it in the host's list. If it heads a column, the whole column
// disappears, because GetVisible asks the top panel.
void Close(TGui2PanelButton* Button) { PanelOf(Button).Visible = false; }

// Borrowed from the icon table and null until that is built, so the table has to come before any
// panel's Finalize.
const vcTLineMesh* IconMesh(TGui2IconIndex Index) { return Gui2Icons[size_t(Index)].get(); }

}  // namespace

// ---- the view's side ----

TGui2PanelHost::TGui2PanelHost() = default;
// Defined here because the header declares the host before TGui2Panel is complete, and destroying
// the list needs the full type.
TGui2PanelHost::~TGui2PanelHost() = default;

TGui2Panel* TGui2PanelHost::CreateGui2Panel()
{
    // Each panel is a separate heap object, so the returned pointer and the links between panels
    // stay valid when the vector grows.
    Gui2Panels.push_back(std::make_unique<TGui2Panel>(this));
    return Gui2Panels.back().get();
}

void TGui2PanelHost::g2PreRender()
{
    // Contacts are rebuilt from nothing each time, so a panel dragged away loses its contact and
    // its attach button.
    for (const auto& panel : Gui2Panels) {
        panel->Contact[0] = panel->Contact[1] = nullptr;
        if (panel->TitleBar && !panel->TitleBar->Buttons.empty())
            panel->TitleBar->Buttons[0]->Visible = false;
    }
    // p is the upper panel of a pair and q the lower. p may itself be attached, which lets a
    // column grow at its bottom; q must be in the normal state.
    for (const auto& p : Gui2Panels) {
        if (!p->GetVisible() || p->State == psMinimized)
            continue;
        for (const auto& q : Gui2Panels) {
            if (q == p || !q->GetVisible() || q->State != psNormal || !q->TitleBar)
                continue;
            // There is no tolerance: with p at Y 100 and 50 high, q must start at 154. ReqPosition
            // snaps to exactly this spot.
            if (q->Position.X != p->Position.X || q->Position.Y != p->Position.Y + p->Size.Y + 4)
                continue;
            q->Contact[0] = p.get();
            p->Contact[1] = q.get();
            if (!q->TitleBar->Buttons.empty())
                q->TitleBar->Buttons[0]->Visible = true;
        }
    }
}

// ---- panels ----

TGui2Panel::TGui2Panel(TGui2PanelHost* AGrx) : Grx(AGrx) {}

TGui2Panel::~TGui2Panel()
{
    // The corner lists point to controls they do not own, so they are emptied before the controls
    // go.
    CornerL.clear();
    CornerR.clear();
    Controls.clear();
}

void TGui2Panel::AddControl(std::unique_ptr<TGui2Control> Control) { Controls.push_back(std::move(Control)); }

void TGui2Panel::CreateTitleBar(int32_t AHeight, const vcTColor3& AColor1, const vcTColor3& AColor2,
                                std::string ACaption)
{
    FTitleBar = std::make_unique<TGui2TitleBar>(this, AHeight, AColor1, AColor2, std::move(ACaption));
    // This pointer stays valid when Finalize moves the bar's ownership from FTitleBar into
    // Controls.
    TitleBar = FTitleBar.get();
}

template <class T>
T* TGui2Panel::CreateControl(vcTVector2i APosition, vcTVector2i ASize, const vcTColor3& AColor, std::string AHint)
{
    auto control = std::make_unique<T>(this, APosition, ASize, AColor, std::move(AHint));
    T* result = control.get();
    AddControl(std::move(control));
    return result;
}

TGui2Label* TGui2Panel::CreateLabel(vcTVector2i APosition, vcTVector2i ASize, const vcTColor3& AColor,
                                    std::string AHint)
{
    return CreateControl<TGui2Label>(APosition, ASize, AColor, std::move(AHint));
}

TGui2PushButton* TGui2Panel::CreatePushButton(vcTVector2i APosition, vcTVector2i ASize, const vcTColor3& AColor,
                                              std::string AHint)
{
    return CreateControl<TGui2PushButton>(APosition, ASize, AColor, std::move(AHint));
}

TGui2CheckButton* TGui2Panel::CreateCheckButton(vcTVector2i APosition, vcTVector2i ASize, const vcTColor3& AColor,
                                                std::string AHint)
{
    return CreateControl<TGui2CheckButton>(APosition, ASize, AColor, std::move(AHint));
}

TGui2RadioButton* TGui2Panel::CreateRadioButton(vcTVector2i APosition, vcTVector2i ASize, const vcTColor3& AColor,
                                                std::string AHint)
{
    return CreateControl<TGui2RadioButton>(APosition, ASize, AColor, std::move(AHint));
}

TGui2Slider* TGui2Panel::CreateSlider(vcTVector2i APosition, vcTVector2i ASize, const vcTColor3& AColor,
                                      std::string AHint)
{
    return CreateControl<TGui2Slider>(APosition, ASize, AColor, std::move(AHint));
}

TGui2PushButtonPanel* TGui2Panel::CreatePushButtonPanel(vcTVector2i APosition, vcTVector2i ASize,
                                                        const vcTColor3& AColor, std::string AHint)
{
    return CreateControl<TGui2PushButtonPanel>(APosition, ASize, AColor, std::move(AHint));
}

TGui2CheckButtonPanel* TGui2Panel::CreateCheckButtonPanel(vcTVector2i APosition, vcTVector2i ASize,
                                                          const vcTColor3& AColor, std::string AHint)
{
    return CreateControl<TGui2CheckButtonPanel>(APosition, ASize, AColor, std::move(AHint));
}

// Call it once, after the last control is added: another call would shift the controls again, and
// later controls would be missing from Size and the corner bits.
void TGui2Panel::Finalize()
{
    // The bar is not in Controls yet, so only the contents move: under a bar 20 high, a control at
    // y 0 goes to 24.
    if (TitleBar)
        for (const auto& control : Controls)
            control->Position.Y += TitleBar->Size.Y + 4;
    Size = GetClientSize();
    if (FTitleBar) {
        Size.Y += TitleBar->Size.Y + 4;
        TitleBar->Size.X = Size.X;
        // The three buttons stand side by side and leave 8 pixels at the right: in a panel 200
        // wide they start at 156, 168 and 180. Their order matters, as g2PreRender and the bar's
        // Render address the first two by index.
        const vcTVector2i button = vcVector2i(12, 12), icon = vcVector2i(6, 6);
        TitleBar->AddButton(vcVector2i(Size.X - 44, 4), button, IconMesh(giSmallCircle), icon, TranslateText("Σύνδεση"))
            ->OnClick = Attach;
        // No icon is given because the bar's Render picks one from the panel's state.
        TitleBar->AddButton(vcVector2i(Size.X - 32, 4), button, nullptr, icon, TranslateText("Ελαχιστοποίηση"))
            ->OnClick = MinimiseRestore;
        TitleBar->AddButton(vcVector2i(Size.X - 20, 4), button, IconMesh(giClose), icon, TranslateText("Κλείσιμο"))
            ->OnClick = Close;
        // As the last control, the bar is drawn over the others and wins a hit it shares with
        // them.
        AddControl(std::move(FTitleBar));
    }
    ComputeCorners();
}

// Climbs to the head of the column. Panels in between are not asked, so one with Visible false
// hides itself alone.
bool TGui2Panel::GetVisible() const
{
    const TGui2Panel* top = this;
    while (top->Attached[0])
        top = top->Attached[0];
    if (top == this)
        return Visible;
    return Visible && top->Visible && top->State == psNormal;
}

vcTVector2i TGui2Panel::GetClientSize() const
{
    // The limits start reversed so that the first control sets all four. Ends are inclusive:
    // controls at x 4, 50 wide, and at x 60, 40 wide, give 4 to 99 and a width of 96.
    int32_t x1 = std::numeric_limits<int32_t>::max(), y1 = x1;
    int32_t x2 = std::numeric_limits<int32_t>::min(), y2 = x2;
    bool any = false;
    for (const auto& control : Controls) {
        if (control.get() == TitleBar)
            continue;
        any = true;
        x1 = std::min(x1, control->Position.X);
        y1 = std::min(y1, control->Position.Y);
        x2 = std::max(x2, control->Position.X + control->Size.X - 1);
        y2 = std::max(y2, control->Position.Y + control->Size.Y - 1);
    }
    if (!any)
        return vcVector2i(0, 0);  // a panel of nothing but its title bar
    return vcVector2i(x2 - x1 + 1, y2 - y1 + 1);
}

void TGui2Panel::AddCorner(int32_t Code, TGui2Control* AControl)
{
    if (Code == 0)
        CornerL.push_back(AControl);
    else if (Code == 1)
        CornerR.push_back(AControl);
}

// Bits 1, 2, 4 and 8 mark top left, top right, bottom right and bottom left. A title bar as wide
// as its panel touches both upper corners and gets 1 + 2 = 3. Size must be final, as the right and
// bottom edges are compared with it.
void TGui2Panel::ComputeCorners()
{
    CornerL.clear();
    CornerR.clear();
    const int32_t w = Size.X, h = Size.Y;
    for (const auto& c : Controls) {
        const int32_t x1 = c->Position.X, y1 = c->Position.Y;
        const int32_t x2 = x1 + c->Size.X - 1, y2 = y1 + c->Size.Y - 1;
        if (x1 == 0 && y1 == 0)
            c->Corners |= 1;
        if (x2 == w - 1 && y1 == 0)
            c->Corners |= 2;
        if (x2 == w - 1 && y2 == h - 1) {
            c->Corners |= 4;
            AddCorner(0, c.get());
        }
        if (x1 == 0 && y2 == h - 1) {
            c->Corners |= 8;
            AddCorner(1, c.get());
        }
    }
}

void TGui2Panel::Restructure()
{
    if (!TitleBar)
        return;
    int32_t d = 0;
    if (State == psAttached) {
        TGui2Panel* a = Contact[0];
        if (!a)
            return;
        // Both ends of the link are set together: GetVisible climbs by [0], SetPosition descends
        // by [1].
        Attached[0] = a;
        a->Attached[1] = this;
        // Negative when the bar gets thinner: from 20 to 4 gives -16, and the contents move up by
        // 16.
        d = TitleBar->HeightA - TitleBar->HeightF;
        TitleBar->Size.Y = TitleBar->HeightA;
        // Just the head of a column shows a caption, so a panel that itself hangs under another is
        // not renamed.
        if (!a->Attached[0] && a->TitleBar)
            a->TitleBar->Caption = TranslateText("Γενικά#Misc#");
        for (TGui2Control* c : a->CornerL)
            c->Corners = 0;
        for (TGui2Control* c : a->CornerR)
            c->Corners = 0;
    } else {
        TGui2Panel* a = Attached[0];
        if (!a)
            return;
        d = TitleBar->HeightF - TitleBar->HeightA;
        TitleBar->Size.Y = TitleBar->HeightF;
        // With a at the head nothing is left under it, since any panels below leave with this one,
        // so it gets its own caption back.
        if (!a->Attached[0] && a->TitleBar)
            a->TitleBar->Caption = a->TitleBar->CaptionF;
        for (TGui2Control* c : a->CornerL)
            c->Corners = 4;
        for (TGui2Control* c : a->CornerR)
            c->Corners = 8;
        a->Attached[1] = nullptr;
        Attached[0] = nullptr;
    }
    for (const auto& c : Controls)
        if (c.get() != TitleBar)
            c->Position.Y += d;
    // GetClientSize leaves out the bar, so the bar's new height and the gap are added here.
    Size = GetClientSize();
    Size.Y += TitleBar->Size.Y + 4;
}

bool TGui2Panel::GetControlsHit(int32_t X, int32_t Y, int32_t& Index, int32_t& SubIndex)
{
    // Hover flags from the previous test are cleared before the visibility check, so a hidden
    // panel does not keep them.
    for (const auto& c : Controls) {
        c->PreAnimate = false;
        if (auto* slider = dynamic_cast<TGui2Slider*>(c.get()))
            slider->SliderHit = false;
        if (auto* buttons = dynamic_cast<TGui2ButtonPanel*>(c.get()))
            for (const auto& b : buttons->Buttons)
                b->Hit = false;
    }
    if (!GetVisible())
        return false;
    const int32_t x = X - Position.X, y = Y - Position.Y;
    bool result = false;
    int32_t subIndex = -1;
    bool winnerIsButtonPanel = false;
    for (size_t i = 0; i < Controls.size(); ++i) {
        TGui2Control& c = *Controls[i];
        // Each control catches points up to 2 pixels outside it: at x 10 and 20 wide, it is hit
        // from 8 to 31. Margins of neighbours can overlap, and then the later control wins.
        const bool hit = c.Visible && (State != psMinimized || &c == TitleBar) && c.Position.X - 2 <= x
                         && x < c.Position.X + c.Size.X + 2 && c.Position.Y - 2 <= y && y < c.Position.Y + c.Size.Y + 2;
        if (!hit) {
            c.Hit = false;
            if (c.OnCustomRender && c.Animate)
                c.AnimationEnd();
            continue;
        }
        if (c.OnCustomRender && !c.Animate)
            c.AnimationBegin();
        c.Hit = true;
        Index = int32_t(i);
        result = true;
        // A later hit takes over, so a button found in an earlier button panel must not count.
        // Unless the last hit is a button panel, SubIndex keeps the caller's value.
        winnerIsButtonPanel = false;
        if (auto* slider = dynamic_cast<TGui2Slider*>(&c))
            slider->GetSliderHit(x);
        if (auto* buttons = dynamic_cast<TGui2ButtonPanel*>(&c)) {
            subIndex = buttons->GetButtonsHit(x, y);
            winnerIsButtonPanel = true;
        }
    }
    if (winnerIsButtonPanel)
        SubIndex = subIndex;
    return result;
}

void TGui2Panel::SetPosition(int32_t X, int32_t Y)
{
    Position = vcVector2i(X, Y);
    // Size must be current here, as the next panel is placed from this one's bottom edge.
    if (Attached[1])
        Attached[1]->SetPosition(X, Y + Size.Y + 4);
}

void TGui2Panel::ReqPosition(int32_t X, int32_t Y)
{
    if (State == psNormal) {
        const TGui2Panel* bottom = this;
        while (bottom->Attached[1])
            bottom = bottom->Attached[1];
        // Height from this panel to the end of its column, so that the lowest edge of the column
        // is what snaps above another panel.
        const int32_t h = bottom->Position.Y + bottom->Size.Y - Position.Y;
        if (Grx)
            for (const auto& panel : Grx->Gui2Panels) {
                const TGui2Panel* p = panel.get();
                if (p == this || p == Attached[1] || !p->GetVisible() || p->State == psMinimized)
                    continue;
                if (X < p->Position.X - 8 || X > p->Position.X + 8)
                    continue;
                const int32_t pb = p->Position.Y + p->Size.Y;
                // With pb at 150, a Y from 142 to 158 becomes 154. X and Y change at once, so
                // panels later in the list are tested against the snapped point.
                if (pb - 8 <= Y && Y <= pb + 8) {
                    if (!p->Attached[1]) {
                        X = p->Position.X;
                        Y = pb + 4;
                    }
                } else if (p->Position.Y - 8 <= Y + h && Y + h <= p->Position.Y + 8 && !p->Attached[0]) {
                    // With p at 300 and h 100, a Y of 205 puts the bottom at 305; Y becomes 196
                    // and the bottom 296, 4 above p.
                    X = p->Position.X;
                    Y = p->Position.Y - h - 4;
                }
            }
    } else if (State == psAttached) {
        // Up to 16 pixels on both axes are ignored; 17 on either detaches the panel, which then
        // goes to the requested point without snapping.
        if (std::abs(X - Position.X) <= 16 && std::abs(Y - Position.Y) <= 16)
            return;
        State = psNormal;
        Restructure();
    }
    SetPosition(X, Y);
}

void TGui2Panel::Render()
{
    if (!GetVisible())
        return;
    // Runs before anything is drawn, so what it changes in the panel shows in the same frame.
    if (OnShow)
        OnShow(this);
    vcSetMeshCurveQuality(1);
    vcPushState(vcsmText | vcsmColor);
    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    if (State == psMinimized) {
        if (TitleBar)
            TitleBar->Render();
    } else {
        for (const auto& c : Controls)
            if (c->Visible)
                c->Render();
    }
    vcPopMatrix();
    vcPopState();
    // Puts back the fixed 0.1 that the icon tables are built with, not the value found on entry.
    vcSetMeshCurveQuality(0.1);
}

// ---- the title bar ----

TGui2TitleBar::TGui2TitleBar(TGui2Panel* AOwner, int32_t AHeight, const vcTColor3& AColor1, const vcTColor3& AColor2,
                             std::string ACaption)
    : TGui2ButtonPanel(AOwner, vcVector2i(0, 0), vcVector2i(0, AHeight), vcColor3(0, 0, 0), std::string()),
      Color1(AColor1), Color2(AColor2), Caption(ACaption), CaptionF(std::move(ACaption)), HeightF(AHeight)
{
    HitColor = AColor2;
}

TGui2PanelButton* TGui2TitleBar::AddButton(vcTVector2i APosition, vcTVector2i ASize, const vcTLineMesh* AIcon,
                                           vcTVector2i AIconPosition, std::string AHint)
{
    return AppendButton<TGui2PanelPushButton>(APosition, ASize, AIcon, AIconPosition, std::move(AHint));
}

void TGui2TitleBar::Render()
{
    TGui2Control::Render();
    // An attached panel's bar is a thin separator without caption or buttons.
    if (Owner->State == psAttached)
        return;
    vcPushState(vcsmText);
    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    vcSetTextAlignment(vcalBottomLeft);
    vcTFontStyles bold;
    bold.Include(vcfsBold);
    vcSetTextFontStyles(bold);
    Gui2ShadowedText(GetForeColor(), 12, Size.Y - 4, 12, Caption);
    if (Buttons.size() > 1)
        Buttons[1]->Icon = IconMesh(Owner->State == psNormal ? giTriangleUp : giTriangleDown);
    RenderButtons(false, 0.7);
    vcPopMatrix();
    vcPopState();
}

// ---- drawing helpers ----

void Gui2PixelGradient(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const vcTColor4& C1, const vcTColor4& C2)
{
    if (X2 < X1 || Y2 < Y1)
        return;
    vcTViewport* viewport = vcGetViewport();
    vcTSurface* surface = viewport ? viewport->Surface : nullptr;
    // Pixels are stored as whole 32-bit words, so a surface of another depth or without a buffer
    // is left alone.
    if (!surface || surface->BitsPerPixel != 32 || !surface->PixelBuffer.Offset)
        return;
    // The scissor in surface pixels, already inside the surface.
    const vcTRectanglei& clip = vcCurrentState.CurrentScissor;
    const int64_t fx = viewport->FX, fy = viewport->FY;
    const int64_t left = std::max<int64_t>(X1 + fx, clip.Left), right = std::min<int64_t>(X2 + fx, clip.Right);
    const int64_t top = std::max<int64_t>(Y1 + fy, clip.Top), bottom = std::min<int64_t>(Y2 + fy, clip.Bottom);
    if (left > right || top > bottom)
        return;
    for (int64_t sx = left; sx <= right; ++sx) {
        const int64_t x = sx - fx;
        // Measured from the unclipped ends, so clipping does not shift the colours: for X1 0 and
        // X2 100, column 50 has t 0.5 even if it is the first one visible. Equal ends would divide
        // by zero.
        const double t = X2 == X1 ? 0.0 : double(x - X1) / (double(X2) - X1);
        const uint32_t color = vcColor4ToARGB(vcColor4Lerp(C1, C2, t));
        for (int64_t sy = top; sy <= bottom; ++sy)
            *reinterpret_cast<uint32_t*>(surface->GetPixelOffset(int32_t(sx), int32_t(sy))) = color;
    }
    // The pixels were stored without a drawing call, so the box written is reported separately.
    if (vcWriteSpans.On)
        vcSWNoteSurfaceBox(surface->PixelBuffer.Offset, surface->Width, surface->Height, left, top, right, bottom);
}

void Gui2ShadowedText(const vcTColor4& Color, double X, double Y, double Height, const std::string& Text)
{
    // The shadow goes first so that the text covers it. Color remains the current colour
    // afterwards.
    vcSetColor4f(0, 0, 0, 0.5f);
    vcTextOutHeight(X + 2, Y + 2, Height, Text);
    vcSetColor4(Color);
    vcTextOutHeight(X, Y, Height, Text);
}

}  // namespace vialtro

/*
 * Decides from pointer moves and timer ticks when a hint box is up, and draws it. PointerMoved,
 * RequestHint and Process lead to Update or SetState, which keep State, Hint and TimeStamp in
 * step, TimeStamp being the start of the current wait. Render parses the current text into a
 * layout that has this object as its owner; the owner overrides answer from the palette and from
 * the theme Render has just chosen.
 */
#include "visuals/hints.h"

#include "core/program_settings.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"
#include "visuals/hint_markup.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vialtro {

using namespace polyra;

// Coordinates compare exactly, so the smallest move counts as another hint. Camera and
// OnCustomDraw take no part: a hint that differs only in those does not replace the shown one.
bool THint::SameAs(const THint& O) const
{
    return Position.Transformed == O.Position.Transformed && Position.World.X == O.Position.World.X &&
           Position.World.Y == O.Position.World.Y && Position.World.Z == O.Position.World.Z &&
           Position.Viewport.X == O.Position.Viewport.X && Position.Viewport.Y == O.Position.Viewport.Y &&
           Text == O.Text;
}

THintSettings ProgramHintSettings()
{
    THintSettings s;
    s.AutoShow = HintAutoShow;
    s.AutoShowDelay = std::max(0, HintAutoShowDelay);
    s.AutoHide = HintAutoHide;
    s.AutoHideDelay = std::max(0, HintAutoHideDelay);
    return s;
}

uint32_t SteadyTickCount()
{
    using namespace std::chrono;
    // The cut to 32 bits wraps after about 49.7 days; the unsigned difference in Elapsed still
    // holds, as from 4294967290 to 10 gives 16.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

THints::THints(THintsView* AOwner, std::function<uint32_t()> ATicks) : Owner(AOwner), FTicks(std::move(ATicks))
{
    if (!FTicks)
        FTicks = SteadyTickCount;
    TimeStamp = FTicks();
    Colors = {vcTColor3{0, 0, 0}, vcTColor3{1, 1, 1}};
    // Render takes the front template of a theme, so neither theme may be empty.
    NewTemplate();
}

int32_t THints::AddColor(double R, double G, double B)
{
    for (size_t i = 0; i < Colors.size(); ++i)
        if (Colors[i].R == R && Colors[i].G == G && Colors[i].B == B)
            return int32_t(i);
    Colors.push_back(vcTColor3{R, G, B});
    return int32_t(Colors.size()) - 1;
}

int32_t THints::NewTemplate()
{
    const int32_t index = int32_t(Templates[0].size());
    for (auto& theme : Templates) {
        THintLayoutTemplate& t = theme.emplace_back();
        t.Owner = this;
        t.Index = index;
    }
    return index;
}

void THints::SetPalette(const std::vector<vcTColor3>& AColors, const std::array<std::vector<THintLayoutTemplate>, 2>& AThemes)
{
    Colors = AColors;
    if (Colors.size() < 2)
        Colors = {vcTColor3{0, 0, 0}, vcTColor3{1, 1, 1}};
    Templates = AThemes;
    for (auto& theme : Templates) {
        if (theme.empty())
            theme.emplace_back();
        // Copied templates can carry the owner and index of their source, so both are rewritten.
        for (size_t i = 0; i < theme.size(); ++i) {
            theme[i].Owner = this;
            theme[i].Index = int32_t(i);
        }
    }
}

void THints::SetState(THintState AState)
{
    State = AState;
    // Entering a state restarts the clock, so both delays count from here.
    TimeStamp = FTicks();
}

void THints::PointerMoved(int32_t X, int32_t Y)
{
    switch (State) {
    case hsClear: TimeStamp = FTicks(); break;
    case hsShown: Update(X, Y); break;
    // Only leaves the hidden state: the show delay must pass again before Process asks for a hint.
    case hsHidden: SetState(hsClear); break;
    }
}

void THints::RequestHint()
{
    int32_t x = 0, y = 0;
    if (Owner && Owner->PointerPosition(x, y))
        Update(x, y);
}

void THints::Update(int32_t X, int32_t Y)
{
    if (!Owner)
        return;
    THint h;
    if (Owner->GetHint(X, Y, h)) {
        // Finding the same hint again leaves TimeStamp alone, so moving within one object does not
        // put off the automatic hide. In hsHidden a found hint is ignored.
        if (State == hsClear || (State == hsShown && !h.SameAs(Hint))) {
            Hint = std::move(h);
            SetState(hsShown);
            Owner->HintChanged();
        }
        return;
    }
    if (State == hsShown && Settings.AutoHide) {
        if (Elapsed() > uint32_t(std::max(0, Settings.AutoHideDelay)))
            SetState(hsHidden);
        Owner->HintChanged();
    }
}

void THints::Process()
{
    const uint32_t elapsed = Elapsed();
    // Strictly greater: a 2000 ms delay is over at 2001. If no hint is found, State and TimeStamp
    // stay as they are and the next tick asks again.
    if (State == hsClear && Settings.AutoShow && elapsed > uint32_t(std::max(0, Settings.AutoShowDelay))) {
        RequestHint();
    } else if (State == hsShown && Settings.AutoHide && elapsed > uint32_t(std::max(0, Settings.AutoHideDelay))) {
        SetState(hsHidden);
        if (Owner)
            Owner->HintChanged();
    }
}

void THints::Render(bool Software)
{
    if (State != hsShown || Hint.Text.empty() || !Owner)
        return;
    double ax = 0, ay = 0;
    // A NaN would pass through the clamp below and has no valid int32_t conversion.
    if (!Owner->HintAnchor(Hint, ax, ay) || !std::isfinite(ax) || !std::isfinite(ay))
        return;
    // Set before the layout is built, because TemplateCount, GetTemplate and CustomDraw read it.
    ThemeIndex = Software ? 0 : 1;
    THintLayout layout(this, Templates[size_t(ThemeIndex)].front());
    ParseHintLayout(layout, Hint.Text);
    layout.Finalize();
    // Clamping before the cast keeps far-off anchors within int32_t: 5e12 becomes 1e9.
    const auto round = [](double v) { return int32_t(std::clamp(std::nearbyint(v), -1e9, 1e9)); };
    layout.Render(round(ax), round(ay), Software);
}

const THintLayoutTemplate& THints::GetTemplate(int32_t Index) const
{
    const auto& theme = Templates[size_t(ThemeIndex)];
    // Out-of-range indices go to the nearest end: in a theme of three, -1 gives template 0 and 7
    // gives template 2.
    return theme.at(size_t(std::clamp<int32_t>(Index, 0, int32_t(theme.size()) - 1)));
}

double THints::TextWidth(const std::string& Text, const THintLayoutTemplate& Template) const
{
    vcPushState(vcsmText);
    vcSetTextFontStyles(Template.TextStyles);
    vcSetTextHeight(Template.TextSize);
    vcSetTextSmoothing(Template.TextSmoothing);
    // Unrotated, so that the X extent is the text's whole width.
    vcSetTextOrientation(0);
    const double w = std::fabs(vcTextExtent(Text).X);
    vcPopState();
    return w;
}

vcTColor3 THints::GetColor(int32_t Index) const
{
    return Index >= 0 && size_t(Index) < Colors.size() ? Colors[size_t(Index)] : vcTColor3{0, 0, 0};
}

void THints::ViewSize(int32_t& W, int32_t& H) const
{
    W = H = 0;
    if (Owner)
        Owner->ViewSize(W, H);
}

void THints::CustomDraw(const THintLayoutCell& Cell)
{
    if (Hint.OnCustomDraw) {
        // The handler takes a non-const pointer, so it gets a copy and its changes do not reach
        // the layout.
        THintLayoutCell cell = Cell;
        Hint.OnCustomDraw(Grx, &cell, ThemeIndex == 0);
    }
}

}  // namespace vialtro

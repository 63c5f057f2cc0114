#include "app/sidebar.h"

#include "app/start_page_drawing.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "visuals/animation_input.h"
#include "visuals/animation_track.h"
#include "visuals/input_manager.h"
#include "visuals/vector_shapes.h"
#include "visuals/surface_blits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

namespace vialtro::welcome {

using namespace polyra;

namespace {

constexpr std::array<double, 6> SpeedTable{-16, -4, -1, 1, 4, 16};

std::string Clock(double Seconds)
{
    const auto s = static_cast<int64_t>(std::floor(std::max(Seconds, 0.0)));
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", static_cast<int>(s / 60), static_cast<int>(s % 60));
    return text;
}

// The overlay picture: a road winding through a rounded frame, fitted into
// 1.5 by 1 about the origin. Built once from the shape text.
const TShapeList& OverlayShapes()
{
    static const TShapeList shapes = [] {
        std::vector<std::string> text;
        auto point = [&](double x, double y) {
            char line[64];
            std::snprintf(line, sizeof line, "%.4f,%.4f", x, y);
            text.emplace_back(line);
        };
        auto centre = [](double x) { return 0.32 * std::sin(M_PI * x * 0.9); };
        // The frame.
        text.emplace_back("*");
        text.emplace_back("+");
        for (const auto& [x, y] : {std::pair{-1.5, -1.0}, {1.5, -1.0}, {1.5, 1.0}, {-1.5, 1.0}, {-1.5, -1.0}})
            point(x, y);
        // The road's two edges, out along one and back along the other.
        text.emplace_back("*");
        text.emplace_back("+");
        constexpr int steps = 24;
        for (int i = 0; i <= steps; ++i) {
            const double x = -1.35 + 2.7 * i / steps;
            point(x, centre(x) - 0.2);
        }
        for (int i = steps; i >= 0; --i) {
            const double x = -1.35 + 2.7 * i / steps;
            point(x, centre(x) + 0.2);
        }
        point(-1.35, centre(-1.35) - 0.2);
        // The centre line's dashes.
        for (int d = 0; d < 7; ++d) {
            const double x0 = -1.2 + 0.38 * d, x1 = x0 + 0.2;
            text.emplace_back("*");
            text.emplace_back("+");
            point(x0, centre(x0) - 0.025);
            point(x1, centre(x1) - 0.025);
            point(x1, centre(x1) + 0.025);
            point(x0, centre(x0) + 0.025);
            point(x0, centre(x0) - 0.025);
        }
        TShapeList list;
        list.LoadFromStringList(text);
        list.Aspect = 1.5;
        list.Height = 1;
        list.Process();
        return list;
    }();
    return shapes;
}

}  // namespace

double SidebarSpeedFactor(int32_t SpeedIndex) { return SpeedTable[static_cast<size_t>(std::clamp(SpeedIndex, 0, 5))]; }

std::string SidebarTrackTimeText(double FrameTime, double Duration, int32_t SpeedIndex)
{
    std::string text = Clock(FrameTime) + " / " + Clock(Duration);
    if (SpeedIndex != 3) {
        const double f = SidebarSpeedFactor(SpeedIndex);
        text += std::string(" (") + (SpeedIndex <= 2 ? "rev " : "") + "x" +
                std::to_string(static_cast<int>(std::fabs(f))) + ")";
    }
    return text;
}

double SidebarIdleAfterRelease(double SidebarTime, double DelayPeriod)
{
    return SidebarTime > 5 && SidebarTime < DelayPeriod + 1 ? 5 : SidebarTime;
}

TSidebar::TSidebar(double AScale, TInputManager* AInputManager) : ScaleFactor(AScale)
{
    CreateAnimationInput(AInputManager);
    // The start panel: no blur, always fully visible, one round button.
    AnimationInput2 = std::make_unique<TAnimationInput2>();
    TAnimationInput2& start = *AnimationInput2;
    start.VisibilityConstant = true;
    start.Visibility = 1;
    start.StylePrev = start.StyleCurr = AnimationInputStyleOrange;
    start.StyleU = 0;
    start.TargetHotFactor = 0.75;
    bnStart = start.CreateButtonIcon();
    bnStart->Position = {{{0, 0}}};
    bnStart->Size = {{{Scale(64), Scale(64)}}};
    bnStart->Pressable = true;
    bnStart->Hint = "Start animation";
    bnStart->OnClick = [this](TAnimationButton&) { AnimationStartClick(); };
    start.AfterCreate();
    start.InvalidateProc = [this] { InvalidateContext(); };
    start.Clock = [this] { return Now ? Now() : 0.0; };
    if (AInputManager) {
        start.RegisterWithInputManager(*AInputManager);
        start.InputObject->SetEnabled(false);
    }
    StaticMode = !Presentation;
    SlideshowMode = !PresentationAnimated;
    Reset();
}

TSidebar::~TSidebar()
{
    if (AnimationInput)
        AnimationInput->Unregister();
    if (AnimationInput2)
        AnimationInput2->Unregister();
    try {
        if (AnimationTrackList)
            AnimationTrackList->Reset();
    } catch (const std::exception& e) {
        LogLine(std::string("Sidebar track not finalised: ") + e.what());
    }
}

int32_t TSidebar::Scale(double Value) const { return static_cast<int32_t>(std::lround(Value * ScaleFactor)); }

void TSidebar::CreateAnimationInput(TInputManager* AInputManager)
{
    AnimationInput = std::make_unique<TAnimationInput>();
    TAnimationInput& panel = *AnimationInput;
    panel.BlurBackground = true;
    panel.StylePrev = panel.StyleCurr = AnimationInputStyleOrange;
    panel.Clock = [this] { return Now ? Now() : 0.0; };
    auto label = [&](int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Size, bool Bold, const char* Text,
                     const char* Hint) {
        TAnimationButtonText* b = panel.CreateButtonText();
        b->Position = {{{Scale(X), Scale(Y)}}};
        b->Size = {{{Scale(W), Scale(H)}}};
        b->TextSize = Scale(Size);
        b->TextStyles = Bold ? uint8_t(1u << vcfsBold) : uint8_t(0);
        b->TextJustify = jsLeft;
        b->TextSlack = {{{Scale(4), Scale(4)}}};
        b->Text = Text;
        b->Hint = Hint;
        return b;
    };
    auto button = [&](int32_t X, int32_t Y, const char* Hint, void (TSidebar::*Handler)()) {
        TAnimationButtonIcon* b = panel.CreateButtonIcon();
        b->Position = {{{Scale(X), Scale(Y)}}};
        b->Size = {{{Scale(32), Scale(32)}}};
        b->Pressable = true;
        b->Hint = Hint;
        if (Handler)
            b->OnClick = [this, Handler](TAnimationButton&) { (this->*Handler)(); };
        return b;
    };
    constexpr int32_t r = 20;  // the height of the first label
    lbCurrentTrackName = label(0, 0, 128, 20, 12, true, "", "Track currently playing");
    lbTrackControls = label(0, r + 4, 128, 16, 8, true, "Track controls", "");
    lbTrackTime = label(16, r + 24, 64, 16, 8, false, "", "Track time / Track duration");
    TAnimationButtonIcon** row[] = {&bnPause, &bnDecSpeed1, &bnIncSpeed1, &bnDecSpeed2, &bnIncSpeed2};
    for (int32_t i = 0; i < 5; ++i)
        *row[i] = button(16 + 36 * i, r + 44, "", nullptr);
    lbNextTrack = label(0, r + 80, 128, 16, 8, true, "Next track", "");
    lbNextTrackName = label(16, r + 100, 176, 16, 8, false, "", "Next track to be played");
    bnPrevTrack = button(16, r + 120, "Select previous track", &TSidebar::AnimationPrevTrackClick);
    bnNextTrack = button(52, r + 120, "Select next track", &TSidebar::AnimationNextTrackClick);
    bnGotoTrack = button(88, r + 120, "Play selected track", &TSidebar::AnimationGotoTrackClick);
    lbHint = label(0, r + 156, 128, 16, 8, false, "", "");
    panel.AfterCreate();
    panel.InvalidateProc = [this] { InvalidateContext(); };
    if (AInputManager) {
        panel.RegisterWithInputManager(*AInputManager);
        panel.InputObject->SetEnabled(false);
    }
    UpdateAnimationInputControls();
}

namespace {

// A track's name as shown: the part after the last path delimiter.
std::string ShownTrackName(const std::string& Name)
{
    const size_t slash = Name.find_last_of("/\\");
    return slash == std::string::npos ? Name : Name.substr(slash + 1);
}

}  // namespace

void TSidebar::UpdateAnimationInputControls()
{
    if (!AnimationInput)
        return;
    auto set = [this](TAnimationButtonIcon* B, const vcTLineMesh* Icon, bool Enabled, const char* Hint,
                      void (TSidebar::*Handler)()) {
        B->Icon = Icon;
        B->Enabled = Enabled;
        if (!Enabled)
            B->Hot = B->Pressed = false;
        B->Hint = Hint;
        B->OnClick = [this, Handler](TAnimationButton&) { (this->*Handler)(); };
    };
    const double time = AnimationTrack ? AnimationTrack->FrameTime : 0;
    const double duration = AnimationTrack ? AnimationTrack->CurrentDuration : 0;
    if (TrackPaused) {
        set(bnPause, IconPlay, true, "Resume animation", &TSidebar::AnimationPlayClick);
        set(bnDecSpeed1, IconBack1s, time > 0, "Move animation backward by 1 sec", &TSidebar::AnimationRev1Click);
        set(bnIncSpeed1, IconForward1s, time < duration, "Move animation forward by 1 sec",
            &TSidebar::AnimationFwd1Click);
        set(bnDecSpeed2, IconBack10s, time > 0, "Move animation backward by 10 sec", &TSidebar::AnimationRev2Click);
        set(bnIncSpeed2, IconForward10s, time < duration, "Move animation forward by 10 sec",
            &TSidebar::AnimationFwd2Click);
    } else {
        if (TrackSpeedIndex == 3)
            set(bnPause, IconPause, true, "Pause animation", &TSidebar::AnimationPauseClick);
        else
            set(bnPause, IconPlay, true, "Resume animation", &TSidebar::AnimationPlayClick);
        set(bnDecSpeed1, IconPreviousNode, TrackSpeedIndex > 0, "Skip to previous animation node",
            &TSidebar::AnimationDecSpeed1Click);
        set(bnIncSpeed1, IconNextNode, TrackSpeedIndex < 5, "Skip to next animation node",
            &TSidebar::AnimationIncSpeed1Click);
        set(bnDecSpeed2, IconSlower, TrackSpeedIndex > 0, "Decrease playback speed",
            &TSidebar::AnimationDecSpeed2Click);
        set(bnIncSpeed2, IconFaster, TrackSpeedIndex < 5, "Increase playback speed",
            &TSidebar::AnimationIncSpeed2Click);
    }
    bnPrevTrack->Icon = IconPreviousTrack;
    bnNextTrack->Icon = IconNextTrack;
    bnGotoTrack->Icon = IconGotoTrack;
    lbTrackTime->Text = TrackTimeText();
    lbCurrentTrackName->Text = AnimationTrack ? ShownTrackName(AnimationTrack->Name) : std::string();
    const size_t count = AnimationTrackList ? AnimationTrackList->Tracks.size() : 0;
    lbNextTrackName->Text = NextTrackIndex >= 0 && static_cast<size_t>(NextTrackIndex) < count
                                ? ShownTrackName(AnimationTrackList->Tracks[static_cast<size_t>(NextTrackIndex)]->Name)
                                : std::string();
    lbHint->Text = AnimationInput->Hint;
}

void TSidebar::AnimationPauseClick() { Pause(); }

void TSidebar::AnimationPlayClick()
{
    TrackSpeedIndex = 3;
    Resume();
}

void TSidebar::ChangeTrackTime(double Step)
{
    if (AnimationTrack)
        AnimationTrack->ChangeTime(Step);
    UpdateAnimationInputControls();
    InvalidateContext();
}

void TSidebar::AnimationRev1Click() { ChangeTrackTime(-1); }
void TSidebar::AnimationFwd1Click() { ChangeTrackTime(1); }
void TSidebar::AnimationRev2Click() { ChangeTrackTime(-10); }
void TSidebar::AnimationFwd2Click() { ChangeTrackTime(10); }

void TSidebar::AnimationDecSpeed1Click()
{
    if (AnimationTrack)
        AnimationTrack->SkipToNode(-1);
    UpdateAnimationInputControls();
}

void TSidebar::AnimationIncSpeed1Click()
{
    if (AnimationTrack)
        AnimationTrack->SkipToNode(1);
    UpdateAnimationInputControls();
}

void TSidebar::AnimationDecSpeed2Click()
{
    TrackSpeedIndex = std::max(TrackSpeedIndex - 1, 0);
    UpdateAnimationInputControls();
}

void TSidebar::AnimationIncSpeed2Click()
{
    TrackSpeedIndex = std::min(TrackSpeedIndex + 1, 5);
    UpdateAnimationInputControls();
}

void TSidebar::AnimationPrevTrackClick()
{
    const int32_t count = AnimationTrackList ? static_cast<int32_t>(AnimationTrackList->Tracks.size()) : 0;
    if (count > 0)
        NextTrackIndex = ((NextTrackIndex - 1) % count + count) % count;
    UpdateAnimationInputControls();
}

void TSidebar::AnimationNextTrackClick()
{
    const int32_t count = AnimationTrackList ? static_cast<int32_t>(AnimationTrackList->Tracks.size()) : 0;
    if (count > 0)
        NextTrackIndex = ((NextTrackIndex + 1) % count + count) % count;
    UpdateAnimationInputControls();
}

void TSidebar::AnimationGotoTrackClick()
{
    LoadNextTrack();
    UpdateAnimationInputControls();
}

void TSidebar::SetTrackList(std::unique_ptr<TAnimationTrackList> AList, uint32_t Seed)
{
    if (AnimationTrack)
        Reset();
    AnimationTrackList = std::move(AList);
    if (AnimationTrackList) {
        AnimationTrackList->DisplayWidth = Width;
        AnimationTrackList->DisplayHeight = Height;
    }
    FFailed.clear();
    NextTrackIndex = 0;
    // The first track is drawn among those without rendered 3D frames; when
    // every track has them, drawing until one qualifies would never end, so
    // the first track plays.
    std::vector<int32_t> candidates;
    if (AnimationTrackList)
        for (size_t i = 0; i < AnimationTrackList->Tracks.size(); ++i)
            if (!AnimationTrackList->Tracks[i]->FileSections.Has(TProjectFileSections::fs3DRendering))
                candidates.push_back(static_cast<int32_t>(i));
    if (!candidates.empty())
        NextTrackIndex = candidates[std::mt19937(Seed)() % candidates.size()];
    TrackSpeedIndex = 3;
    UpdateAnimationInputControls();
}

void TSidebar::Resize(int32_t AWidth, int32_t AHeight)
{
    if (AWidth == Width && AHeight == Height)
        return;
    Width = AWidth;
    Height = AHeight;
    TotalWidth = AWidth + 16;
    DropCachedPictures();
    // The start panel: centred across, a little above the middle.
    TAnimationInput2& start = *AnimationInput2;
    const int32_t w = start.BoundingRect.Right - start.BoundingRect.Left + 1;
    const int32_t h = start.BoundingRect.Bottom - start.BoundingRect.Top + 1;
    start.Position = {{{(Width - w) / 2, (Height - h - 96) / 2}}};
    // The playback panel: centred.
    TAnimationInput& panel = *AnimationInput;
    const int32_t pw = panel.BoundingRect.Right - panel.BoundingRect.Left + 1;
    const int32_t ph = panel.BoundingRect.Bottom - panel.BoundingRect.Top + 1;
    panel.Position = {{{(Width - pw) / 2, (Height - ph) / 2}}};
    if (AnimationTrackList) {
        AnimationTrackList->DisplayWidth = Width;
        AnimationTrackList->DisplayHeight = Height;
        AnimationTrackList->Resize();
    }
}

void TSidebar::AnimationStartClick()
{
    if (AnimationTrack)
        Reset();
    else
        StartReq = true;
    InvalidateContext();
}

void TSidebar::DrawStartPanel(double I)
{
    TAnimationInput2& start = *AnimationInput2;
    if (!start.Clock)
        start.Clock = [this] { return Now ? Now() : 0.0; };
    start.Render(I);
}

void TSidebar::DrawOverlayPicture(TSidebarLogo Kind, double I)
{
    if (Kind == TSidebarLogo::None || I <= 0)
        return;
    // 1.5 x 160 by 160 scaled units, a margin of 16 from the band's corner.
    const double h = Scale(160), w = 1.5 * h;
    const double cx = Width - Scale(16) - w / 2, cy = Height - Scale(16) - h / 2;
    if (cx - w / 2 < 0)
        return;  // a band too narrow for it
    TBlender saved = ShapeBlender;
    ShapeBlender.Initialize(bmSingle);
    const vcTColor3 ink{0, 0.25, 0.5};
    if (Kind == TSidebarLogo::Solid) {
        ShapeBlender.Brush.SetColor(ink, 0.12 * I);
        ShapeBlender.Pen.SetColor(ink, 0.35 * I);
    } else {
        ShapeBlender.Brush.SetStyle(bsClear);
        ShapeBlender.Pen.SetColor(ink, 0.35 * I);
        ShapeBlender.Pen.SetStyle(0xF0F0F0F0u, 1);
    }
    vcPushMatrix();
    vcTranslate(cx, cy);
    vcScale(h, h);
    OverlayShapes().Draw(0, 1);
    vcPopMatrix();
    ShapeBlender = saved;
}

void TSidebar::DrawTaskList(const std::string& Title, double I)
{
    if (I <= 0)
        return;
    TTextStyle title;
    title.Height = 16;
    title.Italics = true;
    title.Color = {0, 0, 0, static_cast<float>(0.5 * I)};
    DrawText(Scale(16), Scale(48), TranslateText(Title), title);
    int32_t y = Scale(72);
    for (const TSidebarTask& t : Tasks) {
        TTextStyle style;
        style.Height = 8;
        style.Bold = t.Level == 0;
        style.Color = {0, 0, 0, static_cast<float>(0.5 * I)};
        y += Scale(8);
        DrawText(Scale(16) + Scale(8) * std::clamp(t.Level, 0, 3), y, t.Description + "...", style);
        y += Scale(4);
    }
    // The orange underline, fading to nothing at its right end.
    const int32_t x0 = Scale(16), x1 = Width - Scale(8) - Scale(1);
    if (x1 <= x0)
        return;
    const int32_t length = x1 - x0, solid = std::min(64, length);
    for (int32_t row = 0; row < 2; ++row) {
        const double y0 = Scale(56) + row * Scale(1);
        FillRect(x0, y0, x0 + solid, y0 + 1, {1, 0.5f, 0, static_cast<float>(I)});
        if (length > solid)
            FillRectGradient(x0 + solid, y0, x1, y0 + 1, x0 + solid, 0, x1, 0, {1, 0.5f, 0, static_cast<float>(I)},
                             {1, 0.5f, 0, 0});
    }
}

void TSidebar::DrawLoadingStages()
{
    DrawPaper();
    DrawTaskList("Ανάγνωση", 1);
    DrawOverlayPicture(TSidebarLogo::Hatched, 1);
    DrawDottedLine(1);
    DrawShadowsFlat(1);
}

void TSidebar::AnimationTrackListInitializing(int32_t TaskLevel, const std::string& TaskDescription)
{
    Tasks.push_back({TaskLevel, TaskDescription});
    if (OnPresentLoadingStage)
        OnPresentLoadingStage();
}

void TSidebar::Reset()
{
    if (AnimationTrackList)
        AnimationTrackList->Reset();
    AnimationTrack = nullptr;
    TrackPaused = false;
    Paused = StartReq = false;
    PreviousTime = TrackPreviousTime = SidebarTime = 0;
}

void TSidebar::Pause()
{
    Paused = TrackPaused = true;
    if (AnimationTrack)
        UpdateAnimationInputControls();
}

void TSidebar::Resume()
{
    Paused = TrackPaused = false;
    PreviousTime = TrackPreviousTime = 0;
    if (AnimationTrack)
        UpdateAnimationInputControls();
}

void TSidebar::InvalidateContext()
{
    if (OnInvalidate)
        OnInvalidate(0, 0, TotalWidth, Height);
}

void TSidebar::DrawPaper()
{
    if (Paper)
        TileSurface(0, 0, TotalWidth, Height, *Paper, -8, 0);
    else
        FillRect(0, 0, TotalWidth, Height, {0.96f, 0.95f, 0.92f, 1});
}

void TSidebar::DrawGloss(double I)
{
    const float a = static_cast<float>(I * 0.5);
    FillRectGradient(0, 0, Width, Height, Width, 0, 0, 3.0 * Height / 4, {0, 0.5f, 1, a}, {0, 0, 1, a});
    // The white sheen: a circle of radius 768 about (Width / 2, -256), cut
    // to the band.
    vcPushState(vcsmAll);
    vcSetScissor(0, 0, Width - 1, Height - 1);
    FillCircleGradient(Width / 2.0, -256, 768, Width, 0, 0, 512, {1, 1, 1, static_cast<float>(0.5 * I)},
                       {1, 1, 1, 0});
    vcPopState();
}

void TSidebar::DrawDottedLine(double I)
{
    for (int32_t y = 0; y < Height; y += 4)
        FillRect(Width, y, Width + 1, y + 2, {0, 0, 0, static_cast<float>(0.5 * I)});
}

void TSidebar::DrawShadowsExtruded(double I)
{
    const float a = static_cast<float>(0.5 * I);
    FillRectGradient(0, 0, Width, 8, 0, 0, 0, 8, {0, 0, 0, a}, {0, 0, 0, 0});
    FillRectGradient(Width, 0, TotalWidth, 16, 0, 0, 0, 16, {0, 0, 0, a}, {0, 0, 0, 0});
    FillRectGradient(Width, 0, TotalWidth, Height, Width, 0, TotalWidth, 0, {0, 0, 0, a}, {0, 0, 0, 0});
}

void TSidebar::DrawShadowsFlat(double I)
{
    FillRectGradient(0, 0, TotalWidth, 16, 0, 0, 0, 16, {0, 0, 0, static_cast<float>(0.5 * I)}, {0, 0, 0, 0});
}

void TSidebar::DrawStaticBand()
{
    DrawPaper();
    DrawGloss(1);
    DrawOverlayPicture(TSidebarLogo::Solid, 1);
    DrawShadowsExtruded(1);
}

std::string TSidebar::TrackTimeText() const
{
    if (!AnimationTrack)
        return {};
    return SidebarTrackTimeText(AnimationTrack->FrameTime, AnimationTrack->CurrentDuration, TrackSpeedIndex);
}

void TSidebar::FailTrack(const std::exception& Error)
{
    // A broken track would raise on every frame: logged once, not played again.
    LogLine("Sidebar track " + std::to_string(AnimationTrackIndex) + " left out: " + Error.what());
    if (FFailed.size() > static_cast<size_t>(AnimationTrackIndex))
        FFailed[static_cast<size_t>(AnimationTrackIndex)] = true;
    AnimationTrack = nullptr;
    try {
        if (AnimationTrackList)
            AnimationTrackList->Reset();
    } catch (const std::exception& e) {
        LogLine(std::string("Sidebar track not finalised: ") + e.what());
    }
}

void TSidebar::LoadNextTrack()
{
    AnimationTrack = nullptr;
    const int32_t count = AnimationTrackList ? static_cast<int32_t>(AnimationTrackList->Tracks.size()) : 0;
    // Without tracks there is nothing to load (and no index to count on).
    if (count <= 0)
        return;
    FFailed.resize(static_cast<size_t>(count), false);
    Tasks.clear();
    if (!AnimationTrackList->OnInitializing)
        AnimationTrackList->OnInitializing = [this](int32_t Level, const std::string& Description) {
            AnimationTrackListInitializing(Level, Description);
        };
    for (int32_t tries = 0; tries < count && !AnimationTrack; ++tries) {
        AnimationTrackIndex = std::clamp(NextTrackIndex, 0, count - 1);
        NextTrackIndex = count == 1 ? 0 : (AnimationTrackIndex + 1) % count;
        if (FFailed[static_cast<size_t>(AnimationTrackIndex)])
            continue;
        try {
            AnimationTrack = AnimationTrackList->LoadTrack(AnimationTrackIndex);
        } catch (const std::exception& e) {
            FailTrack(e);
        }
    }
    TrackStartTime = TrackPreviousTime = 0;
    DropCachedPictures();
    UpdateAnimationInputControls();
}

namespace {

using TPost = TAnimationNodePostProcessing;

// The post-processing steps of Flags that Skip does not have, in order:
// gamma, grey, upside down.
void PostProcess(vcTSurface& Picture, const TPost& Flags, const TPost& Skip = {})
{
    if (Flags.ApplyGamma && !Skip.ApplyGamma)
        Picture.ApplyGamma(1 / (DisplayGamma > 0 ? DisplayGamma : 2.2));
    if (Flags.ConvertToGrayscale && !Skip.ConvertToGrayscale)
        Picture.ConvertToGrayScale(0.299, 0.587, 0.114);
    if (Flags.FlipVertical && !Skip.FlipVertical)
        Picture.FlipVertical();
}

TPost Shared(const TPost& A, const TPost& B)
{
    return {A.ApplyGamma && B.ApplyGamma, A.ConvertToGrayscale && B.ConvertToGrayscale,
            A.FlipVertical && B.FlipVertical};
}

// The rows the previous picture is read from and the current one written
// at, by which of the two are upside down.
void BlendRows(bool PrevFlipped, bool CurrFlipped, int32_t& From, int32_t& To)
{
    if (PrevFlipped && CurrFlipped)
        From = To = 0;
    else {
        From = PrevFlipped ? 8 : 4;
        To = CurrFlipped ? 8 : 4;
    }
}

}  // namespace

vcTSurface* TSidebar::CachedNodePicture(TAnimationNode* Node, int32_t Buffer)
{
    TAnimationNode*& last = Buffer == 0 ? NodeCurrLast : NodePrevLast;
    std::unique_ptr<vcTSurface>& cached = Buffer == 0 ? SurfaceCurrLast : SurfacePrevLast;
    if (Node == last && cached)
        return cached.get();
    // A new current node: the one it replaces is the previous node of the
    // cross-fade that follows, so it moves to that place.
    if (Buffer == 0 && last && cached && last != Node) {
        NodePrevLast = last;
        SurfacePrevLast = std::move(cached);
        last = nullptr;
    }
    // The other buffer may hold this node already (the current node of the
    // last frame is the previous one now).
    TAnimationNode*& other = Buffer == 0 ? NodePrevLast : NodeCurrLast;
    std::unique_ptr<vcTSurface>& otherCached = Buffer == 0 ? SurfacePrevLast : SurfaceCurrLast;
    if (Node == other && otherCached) {
        cached = otherCached->Clone();
    } else {
        vcTSurface* picture = Node->Render(Buffer);
        if (!picture)
            return nullptr;
        PostProcess(*picture, Node->PostProcessing);
        cached = picture->Clone();
        ++SlideRenders;
    }
    last = Node;
    return cached.get();
}

void TSidebar::DropCachedPictures()
{
    NodePrevLast = NodeCurrLast = nullptr;
    SurfacePrevLast.reset();
    SurfaceCurrLast.reset();
}

void TSidebar::DrawNodePictures(TAnimationNode* NodePrev, TAnimationNode* NodeCurr, double NodeU)
{
    if (!NodeCurr)
        return;
    const bool fading = NodeU < 1 && NodePrev && NodePrev != NodeCurr;
    vcTSurface* picture = nullptr;
    std::unique_ptr<vcTSurface> mixed;
    if (SlideshowMode) {
        picture = CachedNodePicture(NodeCurr, 0);
        if (picture && fading)
            if (vcTSurface* previous = CachedNodePicture(NodePrev, 1)) {
                mixed = picture->Clone();
                int32_t from, to;
                BlendRows(NodePrev->PostProcessing.FlipVertical, NodeCurr->PostProcessing.FlipVertical, from, to);
                previous->BlendOn(*mixed, 4, from, Width, Height, 4, to, 1 - NodeU);
                picture = mixed.get();
            }
    } else if (fading) {
        picture = NodeCurr->Render(0);
        vcTSurface* previous = picture ? NodePrev->Render(1) : nullptr;
        if (previous) {
            const TPost shared = Shared(NodePrev->PostProcessing, NodeCurr->PostProcessing);
            PostProcess(*picture, NodeCurr->PostProcessing, shared);
            PostProcess(*previous, NodePrev->PostProcessing, shared);
            int32_t from, to;
            BlendRows(NodePrev->PostProcessing.FlipVertical && !shared.FlipVertical,
                      NodeCurr->PostProcessing.FlipVertical && !shared.FlipVertical, from, to);
            previous->BlendOn(*picture, 4, from, Width, Height, 4, to, 1 - NodeU);
            PostProcess(*picture, shared);
        } else if (picture) {
            PostProcess(*picture, NodeCurr->PostProcessing);
        }
    } else {
        picture = NodeCurr->Render(0);
        if (picture)
            PostProcess(*picture, NodeCurr->PostProcessing);
    }
    if (picture)
        picture->BlendOnFrameBuffer(4, NodeCurr->PostProcessing.FlipVertical ? 8 : 4, Width, Height, 0, 0,
                                    FrameIntensity * AnimationTrack->Appearance.Opacity);
}

void TSidebar::RenderPlayingFrame(TAnimationNode* NodePrev, TAnimationNode* NodeCurr, double NodeU)
{
    const double d = (Now ? Now() : 0) - TrackStartTime, duration = AnimationTrack->CurrentDuration;
    if (d < 4)
        FrameIntensity = d / 4;
    else if (duration - AnimationTrack->FrameTime < 4)
        FrameIntensity = std::max(0.0, (duration - AnimationTrack->FrameTime) / 4);
    else
        FrameIntensity = 1;
    // The panel's colours follow the nodes, blended through a cross-fade.
    TAnimationInput& panel = *AnimationInput;
    if (NodeU < 1 && NodePrev && NodePrev != NodeCurr) {
        panel.StylePrev = NodePrev->GetAnimationInputStyle();
        panel.StyleCurr = NodeCurr->GetAnimationInputStyle();
        panel.StyleU = NodeU;
    } else if (NodeCurr) {
        panel.StyleCurr = NodeCurr->GetAnimationInputStyle();
        panel.StyleU = 1;
    }
    DrawPaper();
    DrawNodePictures(NodePrev, NodeCurr, NodeU);
    if (d < 4)
        DrawTaskList("Ανάγνωση", 1 - FrameIntensity);
    DrawPlaybackPanel();
    if (AnimationTrack->Appearance.Gloss.Visible)
        DrawGloss(FrameIntensity);
    // The overlay of the nodes' kinds, cross-faded between them.
    auto logo = [](const TAnimationNode* Node) {
        switch (Node ? Node->GetLogoKind() : lkNone) {
        case lkSolid: return TSidebarLogo::Solid;
        case lkHatched: return TSidebarLogo::Hatched;
        default: return TSidebarLogo::None;
        }
    };
    if (NodeU < 1 && NodePrev != NodeCurr)
        DrawOverlayPicture(logo(NodePrev), FrameIntensity * (1 - NodeU));
    DrawOverlayPicture(logo(NodeCurr), FrameIntensity * (NodeU < 1 && NodePrev != NodeCurr ? NodeU : 1));
    if (FrameIntensity < 1)
        DrawOverlayPicture(TSidebarLogo::Hatched, 1 - FrameIntensity);
    if (AnimationTrack->Appearance.Separated)
        DrawDottedLine(1);
    if (AnimationTrack->Appearance.Extruded)
        DrawShadowsExtruded(1);
    else
        DrawShadowsFlat(1);
}

void TSidebar::DrawPlaybackPanel()
{
    vcPushState(vcsmText);
    vcSetTextFont(StartPageFont);
    AnimationInput->Render();
    vcPopState();
}

void TSidebar::RenderAnimationState()
{
    if (!AnimationTrack)
        LoadNextTrack();
    if (!AnimationTrack) {
        DrawStaticBand();
        return;
    }
    const double now = Now ? Now() : 0;
    TAnimationTrack& track = *AnimationTrack;
    if (TrackStartTime == 0) {
        TrackStartTime = now;
    } else if (!TrackPaused && TrackPreviousTime > 0) {
        track.FrameTime += SidebarSpeedFactor(TrackSpeedIndex) * (now - TrackPreviousTime);
        // Fast or reverse playback stops at either end, paused at normal speed.
        if (TrackSpeedIndex != 3 && (track.FrameTime < 0 || track.FrameTime > track.CurrentDuration)) {
            track.FrameTime = std::clamp(track.FrameTime, 0.0, track.CurrentDuration);
            TrackPaused = true;
            TrackSpeedIndex = 3;
        }
        UpdateAnimationInputControls();
    } else {
        UpdateAnimationInputControls();
    }
    try {
        TAnimationNode *prev = nullptr, *curr = nullptr;
        double u = 1;
        if (!track.GetNodes(prev, curr, u, SlideshowMode)) {
            // Past the end: the next frame loads the next track.
            AnimationTrackList->Reset();
            AnimationTrack = nullptr;
            DrawStaticBand();
        } else {
            RenderPlayingFrame(prev, curr, u);
        }
    } catch (const std::exception& e) {
        FailTrack(e);
        DrawStaticBand();
    }
    TrackPreviousTime = now;
}

void TSidebar::Render()
{
    if (Width <= 0 || Height <= 0)
        return;
    if (StaticMode) {
        DrawStaticBand();
        return;
    }
    const double now = Now ? Now() : 0;
    const double D = PresentationDelayPeriod;
    // The first run of the program, or no waiting asked for: the
    // presentation plays at once.
    if (!PresentationDelay || FirstTimeDemoRuns) {
        State = 3;
        StateU = 1;
    } else {
        if (!Paused) {
            if (StartReq) {
                SidebarTime = D + 1;
                StartReq = false;
            } else {
                if (PreviousTime == 0)
                    PreviousTime = now;
                SidebarTime += now - PreviousTime;
            }
        }
        if (SidebarTime < 1) {
            State = 0;
            StateU = SidebarTime;
        } else if (D > SidebarTime - 1) {
            State = 1;
            StateU = 1;
        } else if (SidebarTime - (D + 1) < 1) {
            State = 2;
            StateU = SidebarTime - (D + 1);
        } else {
            State = 3;
            StateU = 1;
        }
    }
    // The start button takes clicks only while the introduction waits; its
    // ring counts down the wait.
    TAnimationInput2& start = *AnimationInput2;
    if (start.InputObject)
        start.InputObject->SetEnabled(State == 1);

    switch (State) {
    case 0:
        start.SelfIntensity = 0;
        start.Progress = 0;
        break;
    case 1:
        start.SelfIntensity = std::clamp((SidebarTime - 3) / 2, 0.0, 1.0);
        start.Progress = D > 4 ? std::clamp((SidebarTime - 5) / (D - 4), 0.0, 1.0) : 1;
        break;
    case 2:
        start.SelfIntensity = 1;
        start.Progress = 1;
        break;
    default:
        start.SelfIntensity = 0;
        start.Progress = 1;
        break;
    }
    switch (State) {
    case 0:
        DrawPaper();
        DrawGloss(StateU);
        DrawStartPanel(StateU);
        DrawOverlayPicture(TSidebarLogo::Solid, StateU);
        DrawShadowsExtruded(StateU);
        if (StateU < 1)
            DrawShadowsFlat(1 - StateU);
        break;
    case 1:
        DrawPaper();
        DrawGloss(1);
        DrawStartPanel(1);
        DrawOverlayPicture(TSidebarLogo::Solid, 1);
        DrawShadowsExtruded(1);
        break;
    case 2:
        DrawPaper();
        DrawGloss(1 - StateU);
        DrawStartPanel(1 - StateU);
        DrawOverlayPicture(TSidebarLogo::Solid, 1 - StateU);
        DrawShadowsExtruded(1 - StateU);
        DrawDottedLine(StateU);
        DrawOverlayPicture(TSidebarLogo::Hatched, StateU);
        DrawShadowsFlat(StateU);
        break;
    default: RenderAnimationState(); break;
    }
    // The playback panel only while a track plays: in the still band its
    // buttons are not drawn and take nothing.
    if (AnimationInput->InputObject)
        AnimationInput->InputObject->SetEnabled(State == 3 && AnimationTrack);
    PreviousTime = now;
}

}  // namespace vialtro::welcome

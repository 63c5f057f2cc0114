#include "app/sidebar.h"

#include "app/start_page_drawing.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "engine/surface.h"
#include "visuals/animation_track.h"
#include "visuals/surface_blits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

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

TSidebar::TSidebar(double AScale) : ScaleFactor(AScale)
{
    StaticMode = !Presentation;
    SlideshowMode = !PresentationAnimated;
    Reset();
}

TSidebar::~TSidebar()
{
    try {
        if (AnimationTrackList)
            AnimationTrackList->Reset();
    } catch (const std::exception& e) {
        LogLine(std::string("Sidebar track not finalised: ") + e.what());
    }
}

int32_t TSidebar::Scale(double Value) const { return static_cast<int32_t>(std::lround(Value * ScaleFactor)); }

void TSidebar::Resize(int32_t AWidth, int32_t AHeight)
{
    if (AWidth == Width && AHeight == Height)
        return;
    Width = AWidth;
    Height = AHeight;
    TotalWidth = AWidth + 16;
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

void TSidebar::Pause() { Paused = TrackPaused = true; }

void TSidebar::Resume()
{
    Paused = TrackPaused = false;
    PreviousTime = TrackPreviousTime = 0;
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
    DrawPaper();
    // The node pictures: the current one, the previous blended over it
    // while they cross-fade; the band's part of it from column and row 4.
    vcTSurface* picture = NodeCurr ? NodeCurr->Render(0) : nullptr;
    if (picture && NodeU < 1 && NodePrev && NodePrev != NodeCurr)
        if (vcTSurface* previous = NodePrev->Render(1))
            previous->BlendOn(*picture, 4, 4, Width, Height, 4, 4, 1 - NodeU);
    if (picture)
        picture->BlendOnFrameBuffer(4, 4, Width, Height, 0, 0, FrameIntensity * AnimationTrack->Appearance.Opacity);
    if (AnimationTrack->Appearance.Gloss.Visible)
        DrawGloss(FrameIntensity);
    if (AnimationTrack->Appearance.Separated)
        DrawDottedLine(1);
    if (AnimationTrack->Appearance.Extruded)
        DrawShadowsExtruded(1);
    else
        DrawShadowsFlat(1);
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
    if (!PresentationDelay) {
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
    switch (State) {
    case 0:
        DrawPaper();
        DrawGloss(StateU);
        DrawShadowsExtruded(StateU);
        if (StateU < 1)
            DrawShadowsFlat(1 - StateU);
        break;
    case 1:
        DrawPaper();
        DrawGloss(1);
        DrawShadowsExtruded(1);
        break;
    case 2:
        DrawPaper();
        DrawGloss(1 - StateU);
        DrawShadowsExtruded(1 - StateU);
        DrawDottedLine(StateU);
        DrawShadowsFlat(StateU);
        break;
    default: RenderAnimationState(); break;
    }
    PreviousTime = now;
}

}  // namespace vialtro::welcome

#pragma once
// The start page's sidebar: a paper band on the left of the page that shows
// an introduction (a glossy backdrop fading in, waiting, fading out) and
// then plays demonstration tracks one after another. Without tracks, or
// with the presentation switched off, it is a still band. A track that
// raises while it loads or draws is logged once and not played again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {
class TAnimationButton;
class TAnimationButtonIcon;
class TAnimationButtonText;
class TAnimationInput;
class TAnimationInput2;
class TAnimationNode;
class TAnimationTrack;
class TAnimationTrackList;
class TInputManager;
}

namespace vialtro::welcome {

// The factor applied to elapsed time at a speed index 0..5 (3 is normal).
double SidebarSpeedFactor(int32_t SpeedIndex);
// "mm:ss / mm:ss" of whole seconds, with " (rev x4)" style suffix at a
// speed other than normal.
std::string SidebarTrackTimeText(double FrameTime, double Duration, int32_t SpeedIndex);
// The idle time after a button release on the page: a value strictly
// between 5 and DelayPeriod + 1 goes back to 5.
double SidebarIdleAfterRelease(double SidebarTime, double DelayPeriod);

// A loading stage of a track: its indentation (0..3) and text.
struct TSidebarTask {
    int32_t Level = 0;
    std::string Description;
};

// The overlay picture of the band's lower right corner.
enum class TSidebarLogo { None, Solid, Hatched };

class TSidebar {
public:
    // The start button registers with the page's input manager (none: the
    // button is drawn but takes no clicks).
    explicit TSidebar(double AScale, TInputManager* AInputManager = nullptr);
    ~TSidebar();
    TSidebar(const TSidebar&) = delete;
    TSidebar& operator=(const TSidebar&) = delete;

    int32_t Scale(double Value) const;
    // The band width and the control height; nothing for the same size.
    void Resize(int32_t AWidth, int32_t AHeight);
    void Render();
    void Reset();
    void Pause();
    void Resume();
    void InvalidateContext();

    int32_t Width = 0, Height = 0, TotalWidth = 16;
    bool StaticMode = false;
    bool Paused = false;
    bool StartReq = false;
    double SidebarTime = 0;
    double PreviousTime = 0;
    int32_t State = 0;
    double StateU = 0;
    int32_t TrackSpeedIndex = 3;
    double ScaleFactor;
    bool TrackPaused = false;
    bool SlideshowMode = false;
    double FrameIntensity = 1;
    // The demonstration tracks (none without a list) and the one
    // playing, null between tracks.
    std::unique_ptr<TAnimationTrackList> AnimationTrackList;
    TAnimationTrack* AnimationTrack = nullptr;
    int32_t AnimationTrackIndex = 0, NextTrackIndex = 0;
    double TrackStartTime = 0, TrackPreviousTime = 0;
    // Slideshow mode: the nodes whose pictures are kept, the pictures, and
    // how many node pictures were rendered for the cache.
    TAnimationNode *NodePrevLast = nullptr, *NodeCurrLast = nullptr;
    std::unique_ptr<polyra::vcTSurface> SurfacePrevLast, SurfaceCurrLast;
    int32_t SlideRenders = 0;
    // The track time text of the control row.
    std::string TrackTimeText() const;

    // Installs the tracks and draws the first one to play at random among
    // those that need no rendered 3D frames (the first when all do).
    void SetTrackList(std::unique_ptr<TAnimationTrackList> AList, uint32_t Seed);

    // The playback panel over a playing track: the track's name and time,
    // pause or resume, seeking and skipping between nodes (while paused) or
    // changing the speed (while playing), and the choice of the next track.
    // It fades in while the pointer is over it and takes clicks only while
    // a track plays.
    std::unique_ptr<TAnimationInput> AnimationInput;
    TAnimationButtonText *lbCurrentTrackName = nullptr, *lbTrackControls = nullptr, *lbTrackTime = nullptr;
    TAnimationButtonIcon *bnPause = nullptr, *bnDecSpeed1 = nullptr, *bnIncSpeed1 = nullptr, *bnDecSpeed2 = nullptr,
                         *bnIncSpeed2 = nullptr;
    TAnimationButtonText *lbNextTrack = nullptr, *lbNextTrackName = nullptr;
    TAnimationButtonIcon *bnPrevTrack = nullptr, *bnNextTrack = nullptr, *bnGotoTrack = nullptr;
    TAnimationButtonText* lbHint = nullptr;
    // Icons, hints, handlers and enabling of the control row after the
    // track's state; the labels' texts.
    void UpdateAnimationInputControls();
    void AnimationPauseClick();
    void AnimationPlayClick();
    void AnimationRev1Click();
    void AnimationFwd1Click();
    void AnimationRev2Click();
    void AnimationFwd2Click();
    void AnimationDecSpeed1Click();
    void AnimationIncSpeed1Click();
    void AnimationDecSpeed2Click();
    void AnimationIncSpeed2Click();
    void AnimationPrevTrackClick();
    void AnimationNextTrackClick();
    void AnimationGotoTrackClick();

    // The introduction's start button: pressed while the introduction
    // waits it starts the fade-out at once; while a track plays it restarts
    // the introduction.
    std::unique_ptr<TAnimationInput2> AnimationInput2;
    TAnimationButtonIcon* bnStart = nullptr;
    void AnimationStartClick();

    // The loading stages of the track being loaded. Each stage is appended
    // and the band showing the list is drawn and presented at once, through
    // OnPresentLoadingStage (which makes the page's context current, calls
    // DrawLoadingStages and presents the frame).
    std::vector<TSidebarTask> Tasks;
    void AnimationTrackListInitializing(int32_t TaskLevel, const std::string& TaskDescription);
    void DrawLoadingStages();
    std::function<void()> OnPresentLoadingStage;

    // Seconds of the high-resolution clock; the paper tile (null: a plain
    // paper colour); the invalidation of the band. Set by the page; tests
    // give their own clock.
    std::function<double()> Now;
    const polyra::vcTSurface* Paper = nullptr;
    std::function<void(int32_t, int32_t, int32_t, int32_t)> OnInvalidate;

private:
    void CreateAnimationInput(TInputManager* AInputManager);
    void ChangeTrackTime(double Step);
    void DrawPlaybackPanel();
    void DrawPaper();
    void DrawGloss(double I);
    void DrawDottedLine(double I);
    void DrawShadowsExtruded(double I);
    void DrawShadowsFlat(double I);
    void DrawStaticBand();
    void DrawStartPanel(double I);
    void DrawOverlayPicture(TSidebarLogo Kind, double I);
    void DrawTaskList(const std::string& Title, double I);
    void RenderAnimationState();
    void RenderPlayingFrame(TAnimationNode* NodePrev, TAnimationNode* NodeCurr, double NodeU);
    void DrawNodePictures(TAnimationNode* NodePrev, TAnimationNode* NodeCurr, double NodeU);
    // The post-processed picture of a node in buffer 0 (current) or 1
    // (previous), rendered only when another node takes that place.
    polyra::vcTSurface* CachedNodePicture(TAnimationNode* Node, int32_t Buffer);
    void DropCachedPictures();
    void LoadNextTrack();
    void FailTrack(const std::exception& Error);
    std::vector<bool> FFailed;
};

}  // namespace vialtro::welcome

/*
 * Builds and plays timelines of nodes whose view parameters move linearly with time. The Add calls
 * append nodes at CurrentTime, and a node that continues another takes its start values from the
 * last one there and then, so a node must be fully set up before the next is added. Close works
 * out which views and file sections the track needs, and LoadTrack unloads the current track and
 * loads another through the list's Views. ChangeTime and SkipToNode move FrameTime; GetNodes picks
 * the nodes for it and stamps them, and their Render passes them to the views.
 */
#include "visuals/animation_track.h"

#include "core/error.h"
#include "core/text_format.h"
#include "core/translate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <filesystem>

namespace vialtro {

using namespace polyra;

namespace {

// Linear motion on each axis: Step is the change per unit of node time, so P.X = 10, Step.X = 2
// and T = 3 give 16. T may run past the node's Duration while the node fades out.
vcTVector2 At(const vcTVector2& P, const vcTVector2& Step, double T)
{
    return vcTVector2{{{P.X + Step.X * T, P.Y + Step.Y * T}}};
}

vcTVector3 At(const vcTVector3& P, const vcTVector3& Step, double T)
{
    return vcTVector3{{{P.X + Step.X * T, P.Y + Step.Y * T, P.Z + Step.Z * T}}};
}

vcTVector3 Normalised(const vcTVector3& V)
{
    const double l = std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
    // A zero vector comes back unchanged; dividing by its zero length would give NaN.
    return l > 0 ? vcTVector3{{{V.X / l, V.Y / l, V.Z / l}}} : V;
}

// Falls back to the raw format when formatting yields nothing, so an error message is never lost
// to a second failure.
std::string FormatTextOr(std::string_view Format, std::initializer_list<TFormatArg> Args)
{
    const std::optional<std::string> text = FormatText(Format, std::span(Args.begin(), Args.size()));
    return text ? *text : std::string(Format);
}

// The Follow methods use their cast pointer right after the null check and rely on this call not
// returning.
[[noreturn]] void CannotFollow() { throw EVialtroError("Cannot follow previous node"); }

// Where the previous node stands when the new one starts.
double StartTime(const TAnimationNode& Node) { return Node.Owner->CurrentTime; }

}  // namespace

// ---------------------------------------------------------------------------
// Nodes

void TAnimationNode::Follow(const TAnimationNode& Node)
{
    // The automatic choices are copied as such, not as the values they resolve to, so a follower
    // left on lkAuto still takes its logo from its own rendering mode, even one set after
    // following.
    InputStyleAuto = Node.InputStyleAuto;
    InputStyle = Node.InputStyle;
    LogoKind = Node.LogoKind;
}

TAnimationInputStyle TAnimationNode::GetAnimationInputStyle() const
{
    if (!InputStyleAuto)
        return InputStyle;
    return RendersFrames() ? AnimationInputStyleBlue : AnimationInputStyleOrange;
}

TAnimationLogoKind TAnimationNode::GetLogoKind() const { return LogoKind != lkAuto ? LogoKind : AutoLogoKind(); }

vcTSurface* TAnimationNode::Render(int32_t BufferIndex)
{
    // A track may have no list and a list no views; both give null, as does a buffer index other
    // than 0 or 1.
    TAnimationTrackViews* views = Owner->Owner ? Owner->Owner->Views : nullptr;
    if (!views || BufferIndex < 0 || BufferIndex > 1)
        return nullptr;
    if (!Is3d()) {
        // The static casts here rest on Is3d alone, so it must stay true for exactly the classes
        // derived from TAnimationNode3d.
        auto& node = static_cast<TAnimationNode2d&>(*this);
        // The callback comes before the views draw, so changes it makes to the node already count
        // for this picture.
        if (node.OnRender)
            node.OnRender(node, BufferIndex);
    } else {
        auto& node = static_cast<TAnimationNode3d&>(*this);
        if (node.OnRender)
            node.OnRender(node, BufferIndex);
    }
    return views->Render(*this, BufferIndex);
}

// Zone2 begins where Zone1 ends, and its times carry on from Duration, so motion goes on without a
// jump during the fade. With Duration 5, Zone1 10 to 15 and Zone2 15 to 17, track time 12 gives 2,
// 15 gives 5 by either branch, and 16 gives 6.
double TAnimationNode::TrackToNode(double ATime) const
{
    if (Zone1.Contains(ATime))
        return ATime - Zone1.Time1;
    if (Zone2.Contains(ATime))
        return ATime - Zone2.Time1 + Duration;
    throw EVialtroError(FormatTextOr("Node is not active at time %f", {ATime}));
}

void TAnimationNode2d::Follow(const TAnimationNode& Node)
{
    // The kind is checked before anything is copied, so a refused node keeps its own values.
    const auto* previous = dynamic_cast<const TAnimationNode2d*>(&Node);
    if (!previous)
        CannotFollow();
    TAnimationNode::Follow(Node);
    ViewSettings = previous->ViewSettings;
    // The owner's CurrentTime is still the new node's start here, which is also the end of the
    // previous node's Zone1. The previous node is thus read at its end: Position.X 100 with step 3
    // and Duration 5 hands over 115.
    Position = previous->GetPosition(StartTime(*this));
    Scale = previous->GetScale(StartTime(*this));
    // With the step copied too, the motion keeps its speed unless the caller sets another step
    // afterwards.
    PositionStep = previous->PositionStep;
    ScaleStep = previous->ScaleStep;
}

vcTVector2 TAnimationNode2d::GetPosition(double ATime) const { return At(Position, PositionStep, TrackToNode(ATime)); }
vcTVector2 TAnimationNode2d::GetScale(double ATime) const { return At(Scale, ScaleStep, TrackToNode(ATime)); }

TAnimationLogoKind TAnimationNode2d::AutoLogoKind() const
{
    return ViewSettings.RenderingMode == r2Sketch ? lkHatched : lkSolid;
}

TAnimationLogoKind TAnimationNode3d::AutoLogoKind() const
{
    switch (ViewSettings.RenderingMode) {
    case r3EditorHatchedSketch: return lkHatched;
    case r3Rendering: return lkNone;
    default: return lkSolid;
    }
}

// The cast is unchecked: callers must first have established that Node is a 3D node. The layers
// inside ViewSettings are cloned, so the two nodes can be changed independently.
void TAnimationNode3d::FollowSettings(const TAnimationNode& Node)
{
    TAnimationNode::Follow(Node);
    ViewSettings = static_cast<const TAnimationNode3d&>(Node).ViewSettings;
}

void TAnimationNode3dFree::Follow(const TAnimationNode& Node)
{
    const auto* previous = dynamic_cast<const TAnimationNode3dFree*>(&Node);
    if (!previous)
        CannotFollow();
    FollowSettings(Node);
    const double t = previous->TrackToNode(StartTime(*this));
    Position = At(previous->Position, previous->PositionStep, t);
    // The raw normal is carried over, not GetNormal's unit vector, because NormalStep is measured
    // against its length. From (0, 0, 4) with step (1, 0, 0) the view turns 45 degrees in 4 time
    // units; restarted from (0, 0, 1) it would take 1.
    Normal = At(previous->Normal, previous->NormalStep, t);
    PositionStep = previous->PositionStep;
    NormalStep = previous->NormalStep;
}

vcTVector3 TAnimationNode3dFree::GetPosition(double ATime) const { return At(Position, PositionStep, TrackToNode(ATime)); }
vcTVector3 TAnimationNode3dFree::GetNormal(double ATime) const
{
    return Normalised(At(Normal, NormalStep, TrackToNode(ATime)));
}

void TAnimationNode3dRoadSurvey::Follow(const TAnimationNode& Node)
{
    // A survey node can continue another survey node in full, or a surface node in part.
    if (const auto* survey = dynamic_cast<const TAnimationNode3dRoadSurvey*>(&Node)) {
        FollowSettings(Node);
        Position = survey->GetPosition(StartTime(*this));
        Angles = survey->GetAngles(StartTime(*this));
        PositionStep = survey->PositionStep;
        AnglesStep = survey->AnglesStep;
        FrameFactor = survey->FrameFactor;
    } else if (const auto* surface = dynamic_cast<const TAnimationNode3dRoadSurface*>(&Node)) {
        FollowSettings(Node);
        // The two road kinds share only the position along the road, which a surface node keeps in
        // Z. Angles, AnglesStep and FrameFactor keep their defaults for the caller to set.
        Position = surface->GetPosition(StartTime(*this)).Z;
        PositionStep = surface->PositionStep.Z;
    } else {
        CannotFollow();
    }
}

double TAnimationNode3dRoadSurvey::GetPosition(double ATime) const { return Position + PositionStep * TrackToNode(ATime); }
vcTVector3 TAnimationNode3dRoadSurvey::GetAngles(double ATime) const { return At(Angles, AnglesStep, TrackToNode(ATime)); }

void TAnimationNode3dRoadSurface::Follow(const TAnimationNode& Node)
{
    if (const auto* surface = dynamic_cast<const TAnimationNode3dRoadSurface*>(&Node)) {
        FollowSettings(Node);
        Position = surface->GetPosition(StartTime(*this));
        Angle = surface->GetAngle(StartTime(*this));
        PositionStep = surface->PositionStep;
        AngleStep = surface->AngleStep;
    } else if (const auto* survey = dynamic_cast<const TAnimationNode3dRoadSurvey*>(&Node)) {
        FollowSettings(Node);
        // The reverse handover: only Z and its step come from the survey node, while X, Y and the
        // angle stay as they were.
        Position.Z = survey->GetPosition(StartTime(*this));
        PositionStep.Z = survey->PositionStep;
    } else {
        CannotFollow();
    }
}

vcTVector3 TAnimationNode3dRoadSurface::GetPosition(double ATime) const
{
    return At(Position, PositionStep, TrackToNode(ATime));
}
double TAnimationNode3dRoadSurface::GetAngle(double ATime) const { return Angle + AngleStep * TrackToNode(ATime); }

void TAnimationNode3dRoaming::Follow(const TAnimationNode& Node)
{
    const auto* previous = dynamic_cast<const TAnimationNode3dRoaming*>(&Node);
    if (!previous)
        CannotFollow();
    FollowSettings(Node);
    Position = previous->GetPosition(StartTime(*this));
    Angles = previous->GetAngles(StartTime(*this));
    PositionStep = previous->PositionStep;
    AnglesStep = previous->AnglesStep;
}

vcTVector3 TAnimationNode3dRoaming::GetPosition(double ATime) const { return At(Position, PositionStep, TrackToNode(ATime)); }
vcTVector2 TAnimationNode3dRoaming::GetAngles(double ATime) const { return At(Angles, AnglesStep, TrackToNode(ATime)); }

void TAnimationNode3dLookAt::Follow(const TAnimationNode& Node)
{
    const auto* previous = dynamic_cast<const TAnimationNode3dLookAt*>(&Node);
    if (!previous)
        CannotFollow();
    FollowSettings(Node);
    Position = previous->GetPosition(StartTime(*this));
    Target = previous->GetTarget(StartTime(*this));
    PositionStep = previous->PositionStep;
    TargetStep = previous->TargetStep;
}

vcTVector3 TAnimationNode3dLookAt::GetPosition(double ATime) const { return At(Position, PositionStep, TrackToNode(ATime)); }
vcTVector3 TAnimationNode3dLookAt::GetTarget(double ATime) const { return At(Target, TargetStep, TrackToNode(ATime)); }
vcTVector3 TAnimationNode3dLookAt::GetNormal(double ATime) const
{
    const vcTVector3 p = GetPosition(ATime), t = GetTarget(ATime);
    // When position and target coincide the difference is zero and so is the result, so no
    // direction is defined.
    return Normalised(vcTVector3{{{t.X - p.X, t.Y - p.Y, t.Z - p.Z}}});
}

// ---------------------------------------------------------------------------
// Tracks

TAnimationNode2d* TAnimationTrack::AddInit2dNode(const std::string& InitText)
{
    // Initialisation nodes bypass AfterNodeCreation: they take no place on the timeline, and their
    // times and zones stay 0.
    auto node = std::make_unique<TAnimationNode2d>(this);
    node->InitText = InitText;
    Init2dNodes.push_back(std::move(node));
    // The track owns the node; the returned pointer survives growth of the vector, since only the
    // unique_ptr moves.
    return static_cast<TAnimationNode2d*>(Init2dNodes.back().get());
}

TAnimationNode3dFree* TAnimationTrack::AddInit3dNode(const std::string& InitText)
{
    auto node = std::make_unique<TAnimationNode3dFree>(this);
    node->InitText = InitText;
    Init3dNodes.push_back(std::move(node));
    return static_cast<TAnimationNode3dFree*>(Init3dNodes.back().get());
}

// Duration and FollowMode must be set before AfterNodeCreation, which derives the zones from the
// one and decides on following by the other.
template <class T>
T* TAnimationTrack::AddNode(double Duration, TAnimationNodeFollowMode FollowMode)
{
    auto node = std::make_unique<T>(this);
    node->Duration = Duration;
    node->FollowMode = FollowMode;
    // Taken before the move, which empties node. If AfterNodeCreation throws, the node is
    // destroyed and no pointer gets out.
    T* p = node.get();
    AfterNodeCreation(std::move(node));
    return p;
}

TAnimationNode2d* TAnimationTrack::AddNode2d(double D, TAnimationNodeFollowMode M) { return AddNode<TAnimationNode2d>(D, M); }
TAnimationNode3dFree* TAnimationTrack::AddNode3dFree(double D, TAnimationNodeFollowMode M)
{
    return AddNode<TAnimationNode3dFree>(D, M);
}
TAnimationNode3dRoadSurvey* TAnimationTrack::AddNode3dRoadSurvey(double D, TAnimationNodeFollowMode M)
{
    return AddNode<TAnimationNode3dRoadSurvey>(D, M);
}
TAnimationNode3dRoadSurface* TAnimationTrack::AddNode3dRoadSurface(double D, TAnimationNodeFollowMode M)
{
    return AddNode<TAnimationNode3dRoadSurface>(D, M);
}
TAnimationNode3dRoaming* TAnimationTrack::AddNode3dRoaming(double D, TAnimationNodeFollowMode M)
{
    return AddNode<TAnimationNode3dRoaming>(D, M);
}
TAnimationNode3dLookAt* TAnimationTrack::AddNode3dLookAt(double D, TAnimationNodeFollowMode M)
{
    return AddNode<TAnimationNode3dLookAt>(D, M);
}

void TAnimationTrack::AfterNodeCreation(std::unique_ptr<TAnimationNode> Node)
{
    // The fade length is fixed into Zone2 now; changing the list's Fade later affects only nodes
    // added after that.
    const double fade = Owner ? Owner->Fade : 2;
    Node->Time = CurrentTime;
    Node->Zone1 = {CurrentTime, CurrentTime + Node->Duration};
    Node->Zone2 = {CurrentTime + Node->Duration, CurrentTime + Node->Duration + fade};
    // Following must come before CurrentTime advances and before the push: Follow reads the
    // previous node at CurrentTime, and Nodes.back() must still be that node. A throw here leaves
    // the track unchanged.
    if (Node->FollowMode != fmSeparate) {
        if (Nodes.empty())
            throw EVialtroError("No previous node");
        Node->Follow(*Nodes.back());
    }
    // With durations 5 and 3 the nodes start at 0 and 5, and both totals end at 8.
    CurrentTime += Node->Duration;
    CurrentDuration += Node->Duration;
    Nodes.push_back(std::move(Node));
}

// To be called once, after the last node and before loading, since it sets the flags and file
// sections that loading depends on.
void TAnimationTrack::Close()
{
    for (const auto& n : Nodes) {
        if (!n->Is3d()) {
            ReqGraphics2d = true;
            continue;
        }
        auto& node = static_cast<TAnimationNode3d&>(*n);
        const bool rendering = node.ViewSettings.RenderingMode == r3Rendering;
        // Overwrites whatever the caller had set: rendered nodes are flipped, editor nodes are
        // not.
        node.PostProcessing.FlipVertical = rendering;
        (rendering ? ReqGraphics3dRendering : ReqGraphics3dEditor) = true;
    }
    if (ReqGraphics3dEditor)
        FileSections.Editor3D = true;
    if (ReqGraphics3dRendering)
        FileSections.Rendering3D = true;
    // Adds to the list's total on every call, so a repeated Close would count the track twice.
    if (Owner)
        Owner->TotalDuration += CurrentDuration;
}

void TAnimationTrack::Initialize()
{
    TAnimationTrackViews* views = Owner ? Owner->Views : nullptr;
    if (!views)
        throw EVialtroError("No views for the track " + Name);
    // A track that is still loaded skips the project and only gets its graphics set up again and
    // its time rewound.
    if (!Loaded) {
        Owner->ShowProgress(0, TranslateText("Φόρτωση αρχείου"));
        std::error_code ec;
        // The error_code overload does not throw, so a path that cannot be examined is reported as
        // not found too.
        if (!std::filesystem::exists(Filename, ec))
            throw EVialtroError(FormatTextOr("File %s not found", {Filename}));
        // Forgets the last block of an earlier load, so that the same name is reported again.
        PreviousBlockName.clear();
        views->LoadProject(*this);
        // Set only after LoadProject succeeds; if it throws, the next Initialize tries the load
        // again.
        Loaded = true;
        if (OnLoadProject)
            OnLoadProject(*this);
    }
    Owner->ShowProgress(0, TranslateText("Αρχικοποίηση γραφικών"));
    views->InitializeGraphics(*this);
    FrameTime = 0;
}

void TAnimationTrack::Finalize()
{
    if (Loaded && Owner && Owner->Views)
        Owner->Views->Finalize(*this);
    Loaded = false;
}

void TAnimationTrack::Resize()
{
    if (Loaded && Owner && Owner->Views)
        Owner->Views->Resize(*this);
}

void TAnimationTrack::ProjectFileBlockOpen(const std::string& BlockName, const std::string& Caption)
{
    // Only a change of name is reported: blocks A, A, B, A give three messages.
    if (BlockName == PreviousBlockName)
        return;
    if (Owner)
        Owner->ShowProgress(1, TranslateText("Ανάγνωση") + " " + Caption);
    PreviousBlockName = BlockName;
}

// Both ends of a node count and the first match wins, so on a shared boundary the earlier node is
// current: with durations 5 and 3, FrameTime 5 gives 0 and 5.1 gives 1.
int32_t TAnimationTrack::CurrentNodeIndex() const
{
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i]->Time <= FrameTime && FrameTime <= Nodes[i]->Time + Nodes[i]->Duration)
            return int32_t(i);
    return -1;
}

bool TAnimationTrack::GetNodes(TAnimationNode*& NodePrev, TAnimationNode*& NodeCurr, double& U, bool StaticMode)
{
    NodePrev = NodeCurr = nullptr;
    const int32_t i = CurrentNodeIndex();
    if (i < 0)
        return false;
    NodeCurr = Nodes[size_t(i)].get();
    // Static mode pins the picture to the node's start, while U below still follows FrameTime.
    NodeCurr->TimeStamp = StaticMode ? NodeCurr->Time : FrameTime;
    U = 1;
    // This mode carries straight on from the previous node, so there is no second picture to
    // blend.
    if (NodeCurr->FollowMode == fmContinuePrevious)
        return true;
    TAnimationNode* candidate = Nodes[size_t(i == 0 ? Nodes.size() - 1 : size_t(i) - 1)].get();
    if ((i == 0 && !Looping) || !candidate->Zone2.Contains(FrameTime))
        return true;
    NodePrev = candidate;
    NodePrev->TimeStamp = StaticMode ? NodePrev->Time : FrameTime;
    const double span = NodePrev->Zone2.Time2 - NodePrev->Zone2.Time1;
    // For a Zone2 from 10 to 12, FrameTime 10.5 gives 0.25. A fade of zero length counts as
    // finished, which avoids dividing by zero.
    U = span > 0 ? (FrameTime - NodePrev->Zone2.Time1) / span : 1;
    return true;
}

void TAnimationTrack::ChangeTime(double TimeStep)
{
    FrameTime = std::clamp(FrameTime + TimeStep, 0.0, CurrentDuration);
}

void TAnimationTrack::SkipToNode(int32_t Offset)
{
    const int32_t i = CurrentNodeIndex();
    if (i < 0)
        return;
    // Summed in 64 bits so that a large Offset cannot overflow; a target outside the list leaves
    // FrameTime alone.
    const int64_t j = int64_t(i) + Offset;
    if (j >= 0 && j < int64_t(Nodes.size()))
        FrameTime = Nodes[size_t(j)]->Time;
}

// ---------------------------------------------------------------------------
// The list

TAnimationTrackList::~TAnimationTrackList()
{
    try {
        // Runs while the tracks still exist, and calls into Views, which must therefore outlive
        // the list. An exception leaving a destructor would end the program.
        Reset();
    } catch (const std::exception&) {
        // The views report their own failures; the tracks go all the same.
    }
}

TAnimationTrack* TAnimationTrackList::AddTrack(const std::string& Filename)
{
    auto track = std::make_unique<TAnimationTrack>(this);
    track->Filename = Filename;
    track->Appearance.SetDefaults();
    Tracks.push_back(std::move(track));
    return Tracks.back().get();
}

TAnimationTrack* TAnimationTrackList::LoadTrack(int32_t TrackIndex)
{
    // Checked before anything is unloaded, so a bad index leaves the current track running.
    if (TrackIndex < 0 || TrackIndex >= int32_t(Tracks.size()))
        throw EVialtroError(FormatTextOr("List index out of bounds (%d)", {TrackIndex}));
    // The old track is released before the new one loads, so at most one is held at a time.
    // Choosing the current index again reloads it from its file.
    if (CurrentTrack)
        CurrentTrack->Finalize();
    CurrentTrackIndex = TrackIndex;
    CurrentTrack = Tracks[size_t(TrackIndex)].get();
    CurrentTrack->Initialize();
    return CurrentTrack;
}

void TAnimationTrackList::Reset()
{
    TAnimationTrack* track = CurrentTrack;
    // Cleared before Finalize, so the list has no current track even if the views throw, and a
    // second Reset does nothing.
    CurrentTrackIndex = -1;
    CurrentTrack = nullptr;
    if (track)
        track->Finalize();
}

void TAnimationTrackList::Resize()
{
    if (CurrentTrack)
        CurrentTrack->Resize();
}

void TAnimationTrackList::ShowProgress(int32_t TaskLevel, const std::string& TaskDescription)
{
    if (OnInitializing)
        OnInitializing(TaskLevel, TaskDescription);
}

// Reports at the fixed level 3; the task index is ignored.
void TAnimationTrackList::ShowProgress3d(int32_t, const std::string& TaskDescription) { ShowProgress(3, TaskDescription); }

}  // namespace vialtro

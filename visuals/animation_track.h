#pragma once
// The model behind the sidebar's presentation: a track belongs to one
// demonstration project and holds a timeline of nodes; each node shows, for
// a stretch of time, the project's plan or 3D view with a view position or
// camera whose parameters move linearly with time, and consecutive nodes
// crossfade. A track list holds the tracks, loads one at a time and reports
// the loading stages.
//
// The project and its views live above this library: a track reaches them
// through TAnimationTrackViews, which the program registers on the list
// (and tests fake). Nothing here is stored in files. Main thread only.
#include "document/project.h"
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/animation_input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

struct TAnimationTimeZone {
    double Time1 = 0, Time2 = 0;
    bool Contains(double Time) const { return Time1 <= Time && Time <= Time2; }
};

enum TAnimationNodeFollowMode : int32_t { fmSeparate, fmContinuePrevious, fmContinuePreviousFade };

struct TAnimationNodePostProcessing {
    bool ApplyGamma = false, ConvertToGrayscale = false, FlipVertical = false;
};

enum TAnimationLogoKind : int32_t { lkAuto, lkNone, lkSolid, lkHatched };

enum TAnimationNode2dRenderingMode : int32_t { r2Default, r2DefaultOnPaper, r2Sketch };
enum TAnimationNode3dRenderingMode : int32_t { r3EditorDefault, r3EditorDefaultOnPaper, r3EditorHatchedSketch, r3Rendering };

struct TAnimationNode2dDrawingViewSettings {
    bool Visible = true;
    polyra::vcTColor4 SketchColor{0, 0.5, 1, 1};
    void SetDefaults() { *this = TAnimationNode2dDrawingViewSettings{}; }
    void CopyFrom(const TAnimationNode2dDrawingViewSettings& Other) { *this = Other; }
};
struct TAnimationNode2dPrintViewSettings {
    bool Visible = true;
    polyra::vcTColor4 SketchColor{1, 0.5, 0, 1};
    void SetDefaults() { *this = TAnimationNode2dPrintViewSettings{}; }
    void CopyFrom(const TAnimationNode2dPrintViewSettings& Other) { *this = Other; }
};
struct TAnimationNode2dIntersectionViewSettings {
    bool Visible = true, HelperElements = false;
    void SetDefaults() { *this = TAnimationNode2dIntersectionViewSettings{}; }
    void CopyFrom(const TAnimationNode2dIntersectionViewSettings& Other) { *this = Other; }
};
// A box between two plan corners that the 3D view marks on the terrain.
struct TAnimationNode3dSelectBox {
    bool Visible = false;
    polyra::vcTVector2 P1{}, P2{};
    void SetDefaults() { *this = TAnimationNode3dSelectBox{}; }
    void CopyFrom(const TAnimationNode3dSelectBox& Other) { *this = Other; }
};
// The road model's parts a rendered node shows.
struct TT3dRoadExViewSettings {
    bool CSectionMarkings = false, CSectionCurves = false, Stripes = true, Markings = true, Barriers = true,
         Tags = false, Models = true;
    void SetDefaults() { *this = TT3dRoadExViewSettings{}; }
    void CopyFrom(const TT3dRoadExViewSettings& Other) { *this = Other; }
};

// The part of a node's view settings that is written in the views' own
// types (terrain display, road display, sky): made, copied and applied by
// the program's view layer, which alone knows them. A node without it
// shows those layers with their defaults.
class TAnimationNodeViewLayers {
public:
    virtual ~TAnimationNodeViewLayers() = default;
    // A deep copy.
    virtual std::unique_ptr<TAnimationNodeViewLayers> Clone() const = 0;
};

// Owns the layers and copies them deeply with the settings around it.
class TAnimationNodeViewLayersHolder {
public:
    TAnimationNodeViewLayersHolder() = default;
    TAnimationNodeViewLayersHolder(const TAnimationNodeViewLayersHolder& Other) { *this = Other; }
    TAnimationNodeViewLayersHolder& operator=(const TAnimationNodeViewLayersHolder& Other)
    {
        if (this != &Other)
            P = Other.P ? Other.P->Clone() : nullptr;
        return *this;
    }
    TAnimationNodeViewLayersHolder(TAnimationNodeViewLayersHolder&&) = default;
    TAnimationNodeViewLayersHolder& operator=(TAnimationNodeViewLayersHolder&&) = default;
    std::unique_ptr<TAnimationNodeViewLayers> P;
};

// What a plan node shows: rendering mode, drawing, intersections and print
// pages here; terrain and road display in Layers.
struct TAnimationNode2dViewSettings {
    TAnimationNode2dRenderingMode RenderingMode = r2Default;
    TAnimationNode2dDrawingViewSettings Drawing;
    TAnimationNode2dIntersectionViewSettings Intersections;
    TAnimationNode2dPrintViewSettings Print;
    TAnimationNodeViewLayersHolder Layers;
    // Layers are dropped (their defaults).
    void SetDefaults() { *this = TAnimationNode2dViewSettings{}; }
    // Every field, the layers deeply.
    void CopyFrom(const TAnimationNode2dViewSettings& Other) { *this = Other; }
};

// What a 3D node shows: rendering mode, camera angle, view switches, the
// select box and the scene object; the gadgets, sky, terrain shading and
// the object's terrain and road display in Layers.
struct TAnimationNode3dViewSettings {
    TAnimationNode3dRenderingMode RenderingMode = r3EditorDefault;
    double CameraFOV = 0.78539816339744830962;  // pi / 4
    bool Grid = false, GridFilled = false, Shadows = false, Gui = false;
    TAnimationNode3dSelectBox SelectBox;
    int32_t T3dObjectIndex = 1;
    TAnimationNodeViewLayersHolder Layers;
    void SetDefaults() { *this = TAnimationNode3dViewSettings{}; }
    void CopyFrom(const TAnimationNode3dViewSettings& Other) { *this = Other; }
};

struct TSidebarGloss {
    bool Visible = false;
    polyra::vcTColor3 Colors[2] = {{0, 0.5, 1}, {0, 0, 1}};
    double Opacity = 0.5;
};
struct TSidebarAppearance {
    double Opacity = 0.5;
    TSidebarGloss Gloss;
    bool Separated = true;
    bool Extruded = false;
    void SetDefaults() { *this = TSidebarAppearance{}; }
};


class TAnimationTrack;
class TAnimationTrackList;

class TAnimationNode {
public:
    TAnimationTrack* Owner;
    double Time = 0, Duration = 0;
    TAnimationTimeZone Zone1, Zone2;
    TAnimationNodeFollowMode FollowMode = fmSeparate;
    TAnimationNodePostProcessing PostProcessing;
    bool InputStyleAuto = true;
    TAnimationInputStyle InputStyle = AnimationInputStyleOrange;
    TAnimationLogoKind LogoKind = lkAuto;
    std::string InitText;
    double TimeStamp = 0;
    bool InvalidateReq = false, InvalidateDone = false;

    explicit TAnimationNode(TAnimationTrack* AOwner) : Owner(AOwner) {}
    virtual ~TAnimationNode() = default;
    TAnimationNode(const TAnimationNode&) = delete;
    TAnimationNode& operator=(const TAnimationNode&) = delete;

    virtual bool Is3d() const = 0;
    // Continues Node: raises EVialtroError "Cannot follow previous node"
    // for a combination of kinds that cannot continue one another.
    virtual void Follow(const TAnimationNode& Node);
    TAnimationInputStyle GetAnimationInputStyle() const;
    TAnimationLogoKind GetLogoKind() const;
    // Through the track's views: the picture for TimeStamp into buffer 0
    // (the view's own surface) or 1 (the track's second surface); null for
    // another buffer or without views.
    polyra::vcTSurface* Render(int32_t BufferIndex);
    // The node's own time: inside Zone1 from its start, inside Zone2 going
    // on past Duration; else EVialtroError "Node is not active at time %f".
    double TrackToNode(double ATime) const;

protected:
    virtual TAnimationLogoKind AutoLogoKind() const = 0;
    virtual bool RendersFrames() const { return false; }
};

class TAnimationNode2d : public TAnimationNode {
public:
    using TAnimationNode::TAnimationNode;
    TAnimationNode2dViewSettings ViewSettings;
    polyra::vcTVector2 Position{}, PositionStep{}, Scale{}, ScaleStep{};
    std::function<void(TAnimationNode2d& Node, int32_t BufferIndex)> OnRender;

    bool Is3d() const override { return false; }
    void Follow(const TAnimationNode& Node) override;
    polyra::vcTVector2 GetPosition(double ATime) const;
    polyra::vcTVector2 GetScale(double ATime) const;

protected:
    TAnimationLogoKind AutoLogoKind() const override;
};

class TAnimationNode3d : public TAnimationNode {
public:
    using TAnimationNode::TAnimationNode;
    TAnimationNode3dViewSettings ViewSettings;
    std::function<void(TAnimationNode3d& Node, int32_t BufferIndex)> OnRender;
    bool Is3d() const override { return true; }

protected:
    TAnimationLogoKind AutoLogoKind() const override;
    bool RendersFrames() const override { return ViewSettings.RenderingMode == r3Rendering; }
    // Base part of Follow for two 3D nodes: the base fields and the view settings.
    void FollowSettings(const TAnimationNode& Node);
};

// Every parameter P at track time t is P + PStep * TrackToNode(t).
class TAnimationNode3dFree : public TAnimationNode3d {
public:
    using TAnimationNode3d::TAnimationNode3d;
    polyra::vcTVector3 Position{}, PositionStep{}, Normal{}, NormalStep{};
    void Follow(const TAnimationNode& Node) override;
    polyra::vcTVector3 GetPosition(double ATime) const;
    // Normalised (a zero vector stays zero).
    polyra::vcTVector3 GetNormal(double ATime) const;
};

class TAnimationNode3dRoadSurvey : public TAnimationNode3d {
public:
    using TAnimationNode3d::TAnimationNode3d;
    double Position = 0, PositionStep = 0;
    polyra::vcTVector3 Angles{}, AnglesStep{};  // heading, pitch, distance
    double FrameFactor = 1;
    void Follow(const TAnimationNode& Node) override;
    double GetPosition(double ATime) const;
    polyra::vcTVector3 GetAngles(double ATime) const;
};

class TAnimationNode3dRoadSurface : public TAnimationNode3d {
public:
    using TAnimationNode3d::TAnimationNode3d;
    polyra::vcTVector3 Position{}, PositionStep{};  // lateral offset, eye height, frame index
    double Angle = 0, AngleStep = 0;
    void Follow(const TAnimationNode& Node) override;
    polyra::vcTVector3 GetPosition(double ATime) const;
    double GetAngle(double ATime) const;
};

class TAnimationNode3dRoaming : public TAnimationNode3d {
public:
    using TAnimationNode3d::TAnimationNode3d;
    polyra::vcTVector3 Position{}, PositionStep{};
    polyra::vcTVector2 Angles{}, AnglesStep{};
    void Follow(const TAnimationNode& Node) override;
    polyra::vcTVector3 GetPosition(double ATime) const;
    polyra::vcTVector2 GetAngles(double ATime) const;
};

class TAnimationNode3dLookAt : public TAnimationNode3d {
public:
    using TAnimationNode3d::TAnimationNode3d;
    polyra::vcTVector3 Position{}, PositionStep{}, Target{}, TargetStep{};
    void Follow(const TAnimationNode& Node) override;
    polyra::vcTVector3 GetPosition(double ATime) const;
    polyra::vcTVector3 GetTarget(double ATime) const;
    // Normalised target - position.
    polyra::vcTVector3 GetNormal(double ATime) const;
};

// The project and views of a loaded track, provided by the program's view
// layer. Each call may raise; errors propagate to the caller.
class TAnimationTrackViews {
public:
    virtual ~TAnimationTrackViews() = default;
    // Loads Track.Filename (which exists) into a demonstration project of
    // the track, reporting blocks through Track.ProjectFileBlockOpen.
    virtual void LoadProject(TAnimationTrack& Track) = 0;
    // Makes the views the track needs (ReqGraphics...) and renders its
    // initialisation nodes.
    virtual void InitializeGraphics(TAnimationTrack& Track) = 0;
    // Frees the views and the project of the track.
    virtual void Finalize(TAnimationTrack& Track) = 0;
    virtual void Resize(TAnimationTrack& Track) = 0;
    // Applies the node's settings and position (its TimeStamp) to its view
    // and renders; the view's surface (buffer 0) or the track's second one.
    virtual polyra::vcTSurface* Render(TAnimationNode& Node, int32_t BufferIndex) = 0;
};

class TAnimationTrack {
public:
    TAnimationTrackList* Owner;
    std::string Name;
    std::string Filename;
    TProjectFileSectionSet FileSections;
    std::string PreviousBlockName;
    TSidebarAppearance Appearance;
    bool Loaded = false;
    bool Looping = false;
    std::vector<std::unique_ptr<TAnimationNode>> Init2dNodes, Init3dNodes, Nodes;
    double CurrentTime = 0, CurrentDuration = 0, FrameTime = 0;
    bool ReqGraphics2d = false, ReqGraphics3dEditor = false, ReqGraphics3dRendering = false;
    std::function<void(TAnimationTrack& Track)> OnLoadProject;

    explicit TAnimationTrack(TAnimationTrackList* AOwner) : Owner(AOwner) {}
    TAnimationTrack(const TAnimationTrack&) = delete;
    TAnimationTrack& operator=(const TAnimationTrack&) = delete;

    TAnimationNode2d* AddInit2dNode(const std::string& InitText);
    TAnimationNode3dFree* AddInit3dNode(const std::string& InitText);
    TAnimationNode2d* AddNode2d(double Duration, TAnimationNodeFollowMode FollowMode);
    TAnimationNode3dFree* AddNode3dFree(double Duration, TAnimationNodeFollowMode FollowMode);
    TAnimationNode3dRoadSurvey* AddNode3dRoadSurvey(double Duration, TAnimationNodeFollowMode FollowMode);
    TAnimationNode3dRoadSurface* AddNode3dRoadSurface(double Duration, TAnimationNodeFollowMode FollowMode);
    TAnimationNode3dRoaming* AddNode3dRoaming(double Duration, TAnimationNodeFollowMode FollowMode);
    TAnimationNode3dLookAt* AddNode3dLookAt(double Duration, TAnimationNodeFollowMode FollowMode);
    // Places the node at CurrentTime; a continuing one follows the last
    // node ("No previous node" when there is none).
    void AfterNodeCreation(std::unique_ptr<TAnimationNode> Node);
    // Ends the timeline: the views it needs and the list's total duration.
    void Close();

    // Loads the project when needed, makes the views, FrameTime 0.
    void Initialize();
    void Finalize();
    void Resize();
    // The current node and the one fading out under it (U the fraction of
    // the fade, 1 without one); false when the track has ended.
    bool GetNodes(TAnimationNode*& NodePrev, TAnimationNode*& NodeCurr, double& U, bool StaticMode);
    void ChangeTime(double TimeStep);
    void SkipToNode(int32_t Offset);
    // Called by the project loader for every block: progress level 1
    // "Reading " and the caption (in the interface's language) when the
    // block's name changes.
    void ProjectFileBlockOpen(const std::string& BlockName, const std::string& Caption);

private:
    int32_t CurrentNodeIndex() const;
    template <class T>
    T* AddNode(double Duration, TAnimationNodeFollowMode FollowMode);
};

class TAnimationTrackList {
public:
    std::vector<std::unique_ptr<TAnimationTrack>> Tracks;
    // The picture size the views render at (the display control's client size).
    int32_t DisplayWidth = 0, DisplayHeight = 0;
    std::function<void(int32_t TaskLevel, const std::string& TaskDescription)> OnInitializing;
    double Fade = 2;
    double TotalDuration = 0;
    int32_t CurrentTrackIndex = -1;
    TAnimationTrack* CurrentTrack = nullptr;
    // Not owned; null: tracks cannot load (LoadTrack raises).
    TAnimationTrackViews* Views = nullptr;

    TAnimationTrackList() = default;
    ~TAnimationTrackList();
    TAnimationTrackList(const TAnimationTrackList&) = delete;
    TAnimationTrackList& operator=(const TAnimationTrackList&) = delete;

    TAnimationTrack* AddTrack(const std::string& Filename);
    // Finalises the current track and initialises the one at the index
    // (EVialtroError for an index outside the list).
    TAnimationTrack* LoadTrack(int32_t TrackIndex);
    void Reset();
    void Resize();
    void ShowProgress(int32_t TaskLevel, const std::string& TaskDescription);
    void ShowProgress3d(int32_t TaskIndex, const std::string& TaskDescription);
};

}  // namespace vialtro

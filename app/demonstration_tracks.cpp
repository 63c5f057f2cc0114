/*
 * Builds the list of demonstration tracks: a project file for each, and a timed sequence of plan
 * and 3D nodes with their looks, positions and motion. Small helpers create a node and fill its
 * settings; the AddTrack functions string them together and close the track. A separate node
 * states its whole view, while a continuing one gives only what changes, so the order of the calls
 * is part of the result. Some tracks also install NormalizeDemonstrationLabels, which renames the
 * points, vertices and stations of the loaded project.
 */
#include "app/demonstration_tracks.h"

#include "app/animation_view_settings.h"
#include "app/demonstration_track_views.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/resource_files.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/vectors.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/color_scale2.h"
#include "terrain/scale_libraries.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "visuals/animation_input.h"

#include <numbers>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

constexpr double Pi = std::numbers::pi;

// A project of the folder's "WelcomeScreen" (a folder of the resources);
// an installed copy without the user's own copy reads the one it ships.
fs::path DemoFile(const fs::path& Folder, const std::string& Name)
{
    // The user's copy wins over the installed one. When neither exists the user's path is
    // answered, so a later failure to load names that place.
    const fs::path user = FindFileIgnoringCase(Folder / "WelcomeScreen", Name);
    // The overloads with an error code do not throw; a folder that cannot be read counts as a
    // missing file.
    std::error_code ec;
    if (fs::exists(user, ec) || ProgramDataFolder.empty())
        return user;
    // The folder's place below the resources is repeated below the program data: with resources in
    // /r, the folder /r/Common becomes Resources/Common there.
    const fs::path installed = FindFileIgnoringCase(
        ProgramDataFolder / "Resources" / Folder.lexically_relative(ResourcesFolder) / "WelcomeScreen", Name);
    return fs::exists(installed, ec) ? installed : user;
}

// Gives a track the appearance common to all demonstrations; the caller adds the nodes and must
// call Close after the last one.
TAnimationTrack* NewTrack(TAnimationTrackList& List, const fs::path& File, const std::string& Name, double Opacity)
{
    TAnimationTrack* track = List.AddTrack(File.string());
    track->Name = Name;
    track->Appearance.SetDefaults();
    track->Appearance.Opacity = Opacity;
    track->Appearance.Gloss.Visible = false;
    track->Appearance.Separated = true;
    track->Appearance.Extruded = false;
    track->Looping = false;
    return track;
}

// Chooses the file sections that LoadProject hands to the loader. The road is asked for in either
// case, the drawing only where the track shows it.
void PlanSections(TAnimationTrack& Track, bool Drawing)
{
    Track.FileSections.Drawing = Drawing;
    Track.FileSections.Road = true;
}

// The elevation colouring of a terrain shading with a built-in demo scale
// (1 or 2) and the demo colours.
void ElevationShading(TTerrainSetShading& Shading, int32_t Scale)
{
    Shading.Triangles.Source = TTerrainSetShadingColorSource::csElevation;
    TColorScale2& s = Shading.ColorMapping.Elevation.Scale();
    // Any scale other than 2 means scale 1. Where the demo values were not made, the scale keeps
    // the values it has.
    if (const TListOfReals* values = Scale == 2 ? DemoTerrainValues2.get() : DemoTerrainValues1.get())
        s.SetValues(*values);
    if (DemoTerrainColors1)
        s.SetColors(*DemoTerrainColors1);
    // The texture was made from the earlier values and colours, so it has to be dropped after both
    // are set.
    Shading.ColorMapping.Elevation.InvalidateTexture();
}

// These shortcuts answer references into the node's own settings, so an assignment through them
// changes that node and no other.
TTerrainViewSettings& Terrain2d(TAnimationNode2d& N) { return ViewLayers(N.ViewSettings).Terrain.Terrain; }
TRoadLayerViewVars& Road2d(TAnimationNode2d& N) { return ViewLayers(N.ViewSettings).Road; }
void Elevation2d(TAnimationNode2d& N, int32_t Scale)
{
    ElevationShading(ViewLayers(N.ViewSettings).Terrain.Shading, Scale);
    N.InvalidateReq = true;
}
TAnimationNode3dViewLayers& L3(TAnimationNode3d& N) { return ViewLayers(N.ViewSettings); }
void Elevation3d(TAnimationNode3d& N, int32_t Scale)
{
    ElevationShading(L3(N).TerrainShading, Scale);
    N.InvalidateReq = true;
}

// With a continuing mode the caller sets only the differences from the node before, so moving or
// removing one call changes the nodes after it.
TAnimationNode2d* Plan(TAnimationTrack& T, double Duration, TAnimationNodeFollowMode Mode)
{
    return T.AddNode2d(Duration, Mode);
}
void Look(TAnimationNode2d& N, double X, double Y, double DX, double DY, double Scale, double ScaleStep)
{
    N.Position = polyra::vcVector2(X, Y);
    N.PositionStep = polyra::vcVector2(DX, DY);
    N.Scale = polyra::vcVector2(Scale, Scale);
    N.ScaleStep = polyra::vcVector2(ScaleStep, ScaleStep);
}

// The camera is placed by a frame along the road. The third component of Angles is not an angle:
// the tracks give it values such as 200, and a negative step there moves the camera closer.
TAnimationNode3dRoadSurvey* Survey(TAnimationTrack& T, double Duration, TAnimationNodeFollowMode Mode,
                                   TAnimationNode3dRenderingMode Look, double Frame, double FrameStep,
                                   const polyra::vcTVector3& Angles, const polyra::vcTVector3& AnglesStep = {})
{
    TAnimationNode3dRoadSurvey* n = T.AddNode3dRoadSurvey(Duration, Mode);
    n->ViewSettings.RenderingMode = Look;
    n->Position = Frame;
    n->PositionStep = FrameStep;
    n->Angles = Angles;
    n->AnglesStep = AnglesStep;
    return n;
}

// Only the frame advances; offset and height stay unless the caller changes PositionStep
// afterwards. From frame 1250 at 10 per second, 15 seconds lead to 1400. A negative step goes with
// a heading of Pi to drive the road the other way.
TAnimationNode3dRoadSurface* Drive(TAnimationTrack& T, double Duration, TAnimationNodeFollowMode Mode,
                                   TAnimationNode3dRenderingMode Look, double Offset, double Height, double Frame,
                                   double FrameStep, double Heading)
{
    TAnimationNode3dRoadSurface* n = T.AddNode3dRoadSurface(Duration, Mode);
    n->ViewSettings.RenderingMode = Look;
    n->Position = polyra::vcVector3(Offset, Height, Frame);
    n->PositionStep = polyra::vcVector3(0, 0, FrameStep);
    n->Angle = Heading;
    return n;
}

polyra::vcTVector3 V3(double X, double Y, double Z) { return {{{X, Y, Z}}}; }

// The hatched sketch of the 3D editor with its fill colours (line colours
// at half alpha).
void HatchedColours(TAnimationNode3d& N, polyra::vcTColor3 TerrainFill, polyra::vcTColor3 RoadFill)
{
    // The rendering mode is set here too, so a call after Survey or on a continuing node overrides
    // the look it had. The terrain's colour comes first, the road's second.
    N.ViewSettings.RenderingMode = r3EditorHatchedSketch;
    TAnimationNode3dObjectViewSettings& o = L3(N).T3dObject;
    o.Terrain.SketchFillColor = TerrainFill;
    o.Terrain.SketchLineColor = {TerrainFill.R, TerrainFill.G, TerrainFill.B, 0.5};
    o.Road.SketchFillColor = RoadFill;
    o.Road.SketchLineColor = {RoadFill.R, RoadFill.G, RoadFill.B, 0.5};
}

void RoadDetails(TAnimationNode3d& N, bool Markings, bool Curves, bool Stripes, bool Tags, bool Models)
{
    TT3dRoadExViewSettings& ex = L3(N).T3dObject.RoadEx;
    ex.CSectionMarkings = Markings;
    ex.CSectionCurves = Curves;
    // One switch covers stripes, markings and barriers together; the Markings parameter belongs to
    // the cross sections and is a different setting.
    ex.Stripes = ex.Markings = ex.Barriers = Stripes;
    ex.Tags = Tags;
    ex.Models = Models;
}

// The terrain built up on paper from its points to its elevation shading:
// the first node (Duration seconds) looks at X, Y panning by DX per second
// at Scale growing by ScaleStep; then 5-second fades switch on names and
// elevations, lines, triangles without faces, (a stop of the pan,) the
// faces, points off and the elevation shading with demo scale Scale2.
// The road layer is hidden; the last node is answered.
TAnimationNode2d* TerrainBuildUp(TAnimationTrack& T, double Duration, double X, double Y, double DX, double Scale,
                                 double ScaleStep, bool StopPan, int32_t Scale2)
{
    // The build-up starts with a separate node, so it can open a track without depending on an
    // earlier view.
    TAnimationNode2d* n = Plan(T, Duration, fmSeparate);
    n->ViewSettings.RenderingMode = r2DefaultOnPaper;
    n->LogoKind = lkHatched;
    Look(*n, X, Y, DX, 0, Scale, ScaleStep);
    TTerrainViewSettings& t = Terrain2d(*n);
    t.Triangles = t.Lines = t.Contours = false;
    Road2d(*n).Visible = false;

    // From here n is another node while t still refers to the first one's layer, so the settings
    // are fetched anew for each node.
    n = Plan(T, 5, fmContinuePreviousFade);
    Terrain2d(*n).PointNames = Terrain2d(*n).PointElevations = true;
    Terrain2d(*n).PointTextColor = {0.5, 0.25, 0, 1};
    n = Plan(T, 5, fmContinuePreviousFade);
    Terrain2d(*n).Lines = true;
    Terrain2d(*n).BoundaryColor = {0.5, 0.25, 0, 1};
    n = Plan(T, 5, fmContinuePreviousFade);
    Terrain2d(*n).Triangles = true;
    Terrain2d(*n).TriangleFaces = false;
    // A plain colour source serves until the last node, where Elevation2d changes it to the
    // elevation scale.
    ViewLayers(n->ViewSettings).Terrain.Shading.Triangles.Source = TTerrainSetShadingColorSource::csColor;
    if (StopPan) {
        // No fade is needed, since only the motion changes. With DX 10, the four nodes of 5
        // seconds before it pan by 200 in all; the scale goes on growing.
        n = Plan(T, 5, fmContinuePrevious);
        n->PositionStep = polyra::vcVector2(0, 0);
    }
    n = Plan(T, 5, fmContinuePreviousFade);
    Terrain2d(*n).TriangleFaces = true;
    Terrain2d(*n).PointTextColor = {1, 1, 1, 1};
    n = Plan(T, 5, fmContinuePreviousFade);
    Terrain2d(*n).Points = false;
    n = Plan(T, 5, fmContinuePreviousFade);
    Elevation2d(*n, Scale2);
    n->LogoKind = lkSolid;
    return n;
}

// The road layer shown (filled or not) with its details off, then its
// axis and curve details.
void RoadLayerOn(TAnimationTrack& T, bool Filled)
{
    // Continues the node before it, so the track must already have a plan node when this is
    // called.
    TAnimationNode2d* n = Plan(T, 5, fmContinuePreviousFade);
    TRoadLayerViewVars& r = Road2d(*n);
    r.Visible = true;
    r.RoadFilled = Filled;
    r.AxisVisible = r.MhkoVisible = r.SecVisible = r.KatastrVisible = r.PranhVisible = false;
    n = Plan(T, 5, fmContinuePreviousFade);
    Road2d(*n).AxisVisible = Road2d(*n).KorDetail = true;
}

// The first eleven plan nodes of "Horizontal 1" and "Horizontal 2".
void HorizontalBuildUp(TAnimationTrack& T)
{
    // The stop of the pan makes this eight nodes instead of seven; the road layer adds two and the
    // last fade one, eleven in all.
    TerrainBuildUp(T, 5, 587420, 4565840, 10, 0.5, 0.01, true, 1);
    RoadLayerOn(T, true);
    TAnimationNode2d* n = Plan(T, 5, fmContinuePreviousFade);
    Road2d(*n).KatastrVisible = true;
}

}  // namespace

// Answers the exact name when it exists, else the first entry that differs only in case, else the
// plain joined path. That last path does not exist, so callers must test the result, as DemoFile
// does.
fs::path FindFileIgnoringCase(const fs::path& Folder, const std::string& Name)
{
    std::error_code ec;
    if (fs::exists(Folder / Name, ec))
        return Folder / Name;
    // A missing folder sets the error code and the loop does not start; an error while stepping
    // ends it.
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec))
        if (SameTextIgnoringCase(it->path().filename().string(), Name))
            return it->path();
    return Folder / Name;
}

void AddTrackIntersections(TAnimationTrackList& List)
{
    TAnimationTrack& T = *NewTrack(List, DemoFile(LanguageResourcesFolder, "Intersections.qzw"), "Intersections", 0.5);
    PlanSections(T, true);
    TAnimationNode2d* n = Plan(T, 5, fmSeparate);
    n->ViewSettings.RenderingMode = r2Sketch;
    // Hidden here and shown by the next node, so the drawing appears through that node's fade.
    n->ViewSettings.Drawing.Visible = false;
    Look(*n, 0, -20, 0, 0, 8, 0.2);
    n = Plan(T, 10, fmContinuePreviousFade);
    n->ViewSettings.Drawing.Visible = true;
    // The columns are X, Y, their steps per second and the scale. The first row starts at X 10
    // and, at -0.5 for 10 seconds, ends at 5.
    const double pans[3][5] = {{10, -10, -0.5, 0, 24}, {-20, 10, 0, -0.5, 24}, {0, 0, 0.5, 0.5, 16}};
    for (const auto& p : pans) {
        n = Plan(T, 10, fmSeparate);
        n->ViewSettings.RenderingMode = r2Sketch;
        Look(*n, p[0], p[1], p[2], p[3], p[4], 0);
    }
    // Takes over from the last row above: the pan stops and the scale falls from 16 by 0.5 a
    // second, to 6 after 20 seconds.
    n = Plan(T, 20, fmContinuePrevious);
    n->PositionStep = polyra::vcVector2(0, 0);
    n->ScaleStep = polyra::vcVector2(-0.5, -0.5);
    T.Close();
    // The hook needs the loaded project, so it is only stored here and does its work when the
    // track is loaded.
    T.OnLoadProject = NormalizeDemonstrationLabels;
}

void AddTrackHorizontal1(TAnimationTrackList& List)
{
    TAnimationTrack& T = *NewTrack(List, DemoFile(CommonResourcesFolder, "Demo1.qzw"), "Horizontal 1", 0.5);
    PlanSections(T, true);
    HorizontalBuildUp(T);
    TAnimationNode2d* n = Plan(T, 5, fmContinuePreviousFade);
    // A new viewpoint in a continuing node: the fade covers the jump. The motion then runs through
    // the next two nodes, 35 seconds in all, which takes the scale from 2 to 1.65.
    Look(*n, 587500, 4565850, 0, 2, 2, -0.01);
    n = Plan(T, 10, fmContinuePreviousFade);
    Road2d(*n).SecVisible = Road2d(*n).MhkoVisible = true;
    n = Plan(T, 20, fmContinuePreviousFade);
    Road2d(*n).SecVisible = Road2d(*n).MhkoVisible = false;
    Road2d(*n).PranhVisible = true;
    n = Plan(T, 10, fmContinuePreviousFade);
    Road2d(*n).SecVisible = Road2d(*n).MhkoVisible = true;
    // Look replaces both the position and the steps, so the slow zoom of the nodes before ends
    // here.
    Look(*n, 587440, 4565840, 1, 0, 4, 0);
    n = Plan(T, 10, fmContinuePreviousFade);
    Road2d(*n).SecVisible = Road2d(*n).MhkoVisible = false;
    Look(*n, 587550, 4565800, 0, 0, 1.5, -0.01);
    n = Plan(T, 10, fmContinuePreviousFade);
    // The look changes to the sketch while the view keeps the position and zoom of the node
    // before.
    n->ViewSettings.RenderingMode = r2Sketch;
    n->LogoKind = lkHatched;
    Terrain2d(*n).TriangleFaces = false;
    Terrain2d(*n).SketchColor = {0.5, 0.5, 0, 0.5};
    TRoadLayerViewVars& r = Road2d(*n);
    r.RoadFilled = false;
    r.SecVisible = r.SecLinesVisible = true;
    r.SketchColor = {0.8, 0.8, 1, 1};
    T.Close();
    T.OnLoadProject = NormalizeDemonstrationLabels;
}

void AddTrackHorizontal2(TAnimationTrackList& List)
{
    TAnimationTrack& T = *NewTrack(List, DemoFile(CommonResourcesFolder, "Demo1.qzw"), "Horizontal 2", 0.5);
    PlanSections(T, true);
    HorizontalBuildUp(T);
    TAnimationNode2d* n = Plan(T, 10, fmContinuePreviousFade);
    Road2d(*n).SecVisible = Road2d(*n).MhkoVisible = false;
    Road2d(*n).PranhVisible = true;
    for (int i = 0; i < 2; ++i) {
        // The first shot stays at frame 0 and turns by Pi/80 a second, from Pi/8 to -Pi/8 in 20
        // seconds. The second moves from frame 100 to 300 without turning.
        TAnimationNode3dRoadSurvey* s =
            i == 0 ? Survey(T, 20, fmSeparate, r3EditorDefaultOnPaper, 0, 0, V3(Pi / 8, 3 * Pi / 4, 200),
                            V3(-Pi / 80, 0, 0))
                   : Survey(T, 20, fmSeparate, r3EditorDefaultOnPaper, 100, 10, V3(0, 7 * Pi / 8, 200));
        s->ViewSettings.CameraFOV = Pi / 3;
        // Both shots are separate nodes, so the shading and the layers switched off must be given
        // for each.
        Elevation3d(*s, 1);
        L3(*s).T3dObject.Terrain.Points = L3(*s).T3dObject.Terrain.Contours = false;
    }
    T.Close();
    T.OnLoadProject = NormalizeDemonstrationLabels;
}

void AddTrackHorizontal3(TAnimationTrackList& List)
{
    TAnimationTrack& T = *NewTrack(List, DemoFile(CommonResourcesFolder, "NiceRoad.qzw"), "Horizontal 3", 0.5);
    PlanSections(T, false);
    // Initialisation nodes are drawn by InitializeGraphics before the playback, with this text as
    // the progress message. Names and elevations are switched on so that their layout is already
    // worked out then.
    TAnimationNode2d* init2 = T.AddInit2dNode(TranslateText("Υπολογισμός διάταξης κειμένων"));
    init2->ViewSettings.RenderingMode = r2DefaultOnPaper;
    Terrain2d(*init2).PointNames = Terrain2d(*init2).PointElevations = true;
    Look(*init2, -18600, -28800, 0, 0, 0.25, 0);
    TAnimationNode3dFree* init3 = T.AddInit3dNode(TranslateText("Υπολογισμός υψομετρικών ορίων"));
    // In 3D the height is the middle component: the plan's X and Y become the first and third.
    init3->Position = V3(-18600, 500, -28800);
    // Dividing by the root of 1.25, which is 1 + 0.25, gives a direction of length 1, about
    // (-0.894, -0.447, 0).
    init3->Normal = V3(-1 / std::sqrt(1.25), -0.5 / std::sqrt(1.25), 0);
    Elevation3d(*init3, 2);

    // The terrain built up as in "Horizontal 1", around the road.
    TAnimationNode2d* n = TerrainBuildUp(T, 10, -18600, -28800, 5, 0.25, 0.005, false, 2);
    // TerrainBuildUp answered its last node, so the fixed input style begins with the elevation
    // shading.
    n->InputStyleAuto = false;
    n->InputStyle = AnimationInputStyleBlue;
    RoadLayerOn(T, false);
    n = Plan(T, 5, fmContinuePreviousFade);
    Road2d(*n).SecVisible = Road2d(*n).MhkoVisible = true;
    n = Plan(T, 5, fmContinuePreviousFade);
    Road2d(*n).KatastrVisible = true;
    n = Plan(T, 5, fmContinuePreviousFade);
    Road2d(*n).PranhVisible = true;
    n = Plan(T, 5, fmContinuePreviousFade);
    // The view jumps to another stretch of the road under the fade, keeping the layers switched on
    // so far.
    Look(*n, -19500, -28500, 5, 0, 0.5, 0);
    n = Plan(T, 2, fmContinuePrevious);
    Road2d(*n).SecVisible = false;
    n = Plan(T, 10, fmContinuePreviousFade);
    n->ViewSettings.RenderingMode = r2DefaultOnPaper;
    Road2d(*n).RoadFilled = true;

    TAnimationNode3dRoadSurvey* s = Survey(T, 10, fmSeparate, r3EditorDefault, 780, 5, V3(Pi / 2, 79 * Pi / 80, 400));
    s->FrameFactor = 0;
    Elevation3d(*s, 2);
    s = T.AddNode3dRoadSurvey(15, fmContinuePrevious);
    // Over 15 seconds the first angle goes from Pi/2 to Pi/8 and the third component from 400 to
    // 100, while the frame keeps its step of 5.
    s->AnglesStep = V3(-Pi / 40, -Pi / 80, -20);
    s = Survey(T, 15, fmSeparate, r3EditorDefault, 1000, 10, V3(Pi / 8, 13 * Pi / 16, 200));
    Elevation3d(*s, 2);
    s = Survey(T, 15, fmSeparate, r3EditorDefault, 2200, 0, V3(Pi / 4, 7 * Pi / 8, 200), V3(Pi / 80, -Pi / 320, 0));
    s->FrameFactor = 0;
    Elevation3d(*s, 2);
    s = Survey(T, 15, fmSeparate, r3EditorDefault, 1000, 0, V3(0, 7 * Pi / 8, 400), V3(0, 0, 10));
    s->FrameFactor = 0;
    Elevation3d(*s, 2);
    s = T.AddNode3dRoadSurvey(10, fmContinuePreviousFade);
    // The shot before goes on unchanged, and only its colours fade to grey.
    s->PostProcessing.ConvertToGrayscale = true;
    T.Close();
    T.OnLoadProject = NormalizeDemonstrationLabels;
}

void AddTrack3d1(TAnimationTrackList& List)
{
    // The extension's case differs from the other tracks' "Demo2.qzw"; FindFileIgnoringCase makes
    // both names lead to the same file.
    TAnimationTrack& T = *NewTrack(List, DemoFile(CommonResourcesFolder, "Demo2.QZW"), "3d1", 0.5);
    struct TStep {
        double Frame, FrameStep;
        polyra::vcTVector3 Angles, AnglesStep;
    };
    // The frame and the angles of each row have their own steps. In the second row the third
    // component falls from 150 by 5 a second, to 50 after 20 seconds.
    const TStep steps[4] = {{0, 0, V3(Pi / 8, 7 * Pi / 8, 500), V3(-Pi / 80, 0, 0)},
                            {0, 10, V3(0, 7 * Pi / 8, 150), V3(0, 0, -5)},
                            {1000, 10, V3(-Pi / 2, 3 * Pi / 4, 200), V3(0, 0, -5)},
                            {1200, 10, V3(0, 5 * Pi / 8, 50), V3(0, 0, 0)}};
    for (int i = 0; i < 4; ++i) {
        // The first node starts the track and the others fade in, but each has a complete
        // viewpoint from its row.
        TAnimationNode3dRoadSurvey* s = Survey(T, 20, i == 0 ? fmSeparate : fmContinuePreviousFade, r3EditorDefault,
                                               steps[i].Frame, steps[i].FrameStep, steps[i].Angles, steps[i].AnglesStep);
        s->ViewSettings.Grid = true;
        // The interface is shown in the first and third shots and hidden in the other two.
        s->ViewSettings.Gui = i % 2 == 0;
        Elevation3d(*s, 1);
        s->PostProcessing.ConvertToGrayscale = true;
    }
    T.Close();
}

void AddTrack3d2(TAnimationTrackList& List)
{
    TAnimationTrack& T = *NewTrack(List, DemoFile(CommonResourcesFolder, "Demo1.qzw"), "3d2", 0.5);
    TAnimationNode3dRoadSurvey* s =
        Survey(T, 10, fmSeparate, r3EditorHatchedSketch, 1000, 0, V3(-7 * Pi / 8, 5 * Pi / 8, 100), V3(-Pi / 80, 0, 0));
    HatchedColours(*s, {0, 0.25, 0.5}, {1, 0.5, 0});
    // The shot before turns from -7 Pi/8 by -Pi/80 for 10 seconds and ends at -Pi, where this one
    // starts. The turn therefore runs on through the fade and only the look changes; keep the two
    // in step.
    s = Survey(T, 10, fmContinuePreviousFade, r3Rendering, 1000, 0, V3(-Pi, 5 * Pi / 8, 100), V3(-Pi / 80, 0, 0));
    s = Survey(T, 10, fmSeparate, r3EditorHatchedSketch, 0, 10, V3(0, 5 * Pi / 8, 100));
    HatchedColours(*s, {0, 0.25, 0.5}, {1, 0.5, 0});
    s = Survey(T, 10, fmSeparate, r3EditorDefaultOnPaper, 100, 10, V3(0, 5 * Pi / 8, 100));
    s->ViewSettings.Grid = s->ViewSettings.Gui = true;
    s->PostProcessing.ConvertToGrayscale = true;
    s = T.AddNode3dRoadSurvey(5, fmContinuePrevious);
    // The ride stops at frame 200, after 10 seconds at 10 from frame 100. The camera then turns
    // one degree a second and closes in from 100 to 50.
    s->PositionStep = 0;
    s->AnglesStep = V3(Pi / 180, 0, -10);
    s->PostProcessing.ApplyGamma = true;
    s = Survey(T, 10, fmSeparate, r3EditorDefault, 0, 5, V3(0, 5 * Pi / 8, 100));
    s->ViewSettings.Grid = true;
    s = T.AddNode3dRoadSurvey(10, fmContinuePreviousFade);
    // Terrain and road exchange the colours they had in the earlier sketches.
    HatchedColours(*s, {1, 0.5, 0}, {0, 0.25, 0.5});
    // The ride begun at frame 0 goes on at 5 a second; after 10, 10 and 50 seconds it reaches
    // frame 350.
    s = T.AddNode3dRoadSurvey(50, fmContinuePreviousFade);
    HatchedColours(*s, {0.5, 0.5, 0.5}, {0, 0.25, 0.5});
    T.Close();
}

void AddTrackMountainRoad(TAnimationTrackList& List)
{
    TAnimationTrack& T = *NewTrack(List, DemoFile(CommonResourcesFolder, "MountainRoad.qzw"), "Mountain road", 0.75);
    TAnimationNode3dRoadSurface* d = Drive(T, 5, fmSeparate, r3Rendering, 2.5, 2.5, 1000, 10, 0);
    // Same ride as the node before, with OnCamera switched on for the road; together they go from
    // frame 1000 to 1200.
    d = T.AddNode3dRoadSurface(15, fmContinuePreviousFade);
    L3(*d).T3dObject.Road.Visibility.OnCamera = true;
    TAnimationNode3dRoadSurvey* s = Survey(T, 10, fmSeparate, r3Rendering, 1000, 20, V3(0, 5 * Pi / 8, 100));
    L3(*s).T3dObject.Road.Visibility.OnCamera = true;
    d = Drive(T, 15, fmContinuePreviousFade, r3Rendering, 2.5, 2.5, 1250, 10, 0);
    L3(*d).T3dObject.Road.Visibility.OnCamera = true;
    d = T.AddNode3dRoadSurface(25, fmContinuePreviousFade);
    HatchedColours(*d, {0, 0.25, 0.5}, {1, 0.5, 0});
    // The camera also climbs by 0.5 a second, from 2.5 to 15 in 25 seconds, while the frame goes
    // from 1400 to 1650.
    d->PositionStep = V3(0, 0.5, 10);
    d = T.AddNode3dRoadSurface(20, fmContinuePreviousFade);
    HatchedColours(*d, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5});
    // The climb ends but the height reached is kept, and the ride speeds up to 40 a second, from
    // 1650 to 2450.
    d->PositionStep = V3(0, 0, 40);
    d = Drive(T, 15, fmContinuePreviousFade, r3Rendering, 0, 5, 2350, 10, 0);
    // Turns from Pi/8 to 0 in 10 seconds without moving along the road.
    s = Survey(T, 10, fmContinuePreviousFade, r3Rendering, 2450, 0, V3(Pi / 8, 5 * Pi / 8, 100), V3(-Pi / 80, 0, 0));
    s = Survey(T, 10, fmContinuePreviousFade, r3Rendering, 2450, 10, V3(Pi / 8, 3 * Pi / 4, 150));
    s = Survey(T, 10, fmContinuePreviousFade, r3EditorHatchedSketch, 2450, 0, V3(-3 * Pi / 4, 3 * Pi / 4, 200));
    HatchedColours(*s, {0, 0.25, 0.5}, {1, 0.5, 0});
    s->FrameFactor = 0.2;
    const polyra::vcTVector3 turns[5] = {V3(Pi / 80, 0, 0), V3(Pi / 80, 0, -5), V3(0, 0, -5), V3(-Pi / 80, 0, -2.5),
                                         V3(0, 0, -2.5)};
    // The first turn is used here, so the loop starts at 1.
    s = Survey(T, 6, fmContinuePreviousFade, r3Rendering, 2500, 10, V3(-3 * Pi / 4, 3 * Pi / 4, 200), turns[0]);
    for (int i = 1; i < 5; ++i) {
        // Each continues from where the last one stands: turning, stopping,
        // closing in.
        s = T.AddNode3dRoadSurvey(6, fmContinuePrevious);
        // The first two of the five nodes move, from frame 2500 to 2620, and the others stand
        // there. The third component falls from 200 to 110 over the last four.
        s->PositionStep = i < 2 ? 10 : 0;
        s->AnglesStep = turns[i];
    }
    T.Close();
}

namespace {

// The rendered initialisation of the secondary structures: markings and
// tags of the cross sections built once, from the origin.
void SecondaryStructures(TAnimationTrack& T)
{
    // Being an initialisation node, it also makes InitializeGraphics find or create the 3D view.
    TAnimationNode3dFree* init = T.AddInit3dNode(TranslateText("Αρχικοποίηση δευτερευουσών δομών"));
    init->ViewSettings.RenderingMode = r3Rendering;
    RoadDetails(*init, true, false, true, true, true);
    init->Position = V3(0, 0, 0);
    init->Normal = V3(0, 0, 1);
}

}  // namespace

void AddTrackTwoBranchCrossSection(TAnimationTrackList& List)
{
    TAnimationTrack& T =
        *NewTrack(List, DemoFile(CommonResourcesFolder, "Demo2.qzw"), "Two branch cross section", 0.75);
    SecondaryStructures(T);
    Survey(T, 20, fmSeparate, r3Rendering, 725, 0, V3(-Pi / 2, 3 * Pi / 4, 30), V3(Pi / 80, -Pi / 160, 0));
    // Ten seconds at 10 bring this sketch to frame 100, where the next shot starts with the same
    // angles, so the fade changes the look and not the place.
    TAnimationNode3dRoadSurvey* s = Survey(T, 10, fmContinuePreviousFade, r3EditorHatchedSketch, 0, 10,
                                           V3(0, 3 * Pi / 4, 100));
    HatchedColours(*s, {0, 0.25, 0.5}, {1, 0.5, 0});
    Survey(T, 7, fmContinuePreviousFade, r3Rendering, 100, 10, V3(0, 3 * Pi / 4, 100));
    // Drives back along the other side: from frame 1000 at -10 for 20 seconds to 800, the frame at
    // which the detail shots below stand.
    Drive(T, 20, fmContinuePreviousFade, r3Rendering, -8.5, 2.5, 1000, -10, Pi);
    // The columns follow RoadDetails: markings, curves, stripes, tags, models. The camera is the
    // same for the three rows, so the fades show only the change of detail.
    const bool details[3][5] = {{true, false, false, true, false},
                                {false, true, false, true, false},
                                {false, false, true, false, true}};
    for (const auto& d : details) {
        s = Survey(T, 10, fmContinuePreviousFade, r3Rendering, 800, 0, V3(3 * Pi / 4, 5 * Pi / 8, 50));
        s->ViewSettings.CameraFOV = Pi / 3;
        RoadDetails(*s, d[0], d[1], d[2], d[3], d[4]);
    }
    T.Close();
}

void AddTrackProceduralSky(TAnimationTrackList& List)
{
    TAnimationTrack& T = *NewTrack(List, DemoFile(CommonResourcesFolder, "Demo2.qzw"), "Procedural sky", 0.75);
    SecondaryStructures(T);
    // The order of the sky states in the track, one for each node of 10 seconds; the index 9 comes
    // before 7 on purpose of the sequence and must not be sorted.
    const int32_t states[9] = {0, 1, 2, 3, 4, 5, 6, 9, 7};
    for (int i = 0; i < 9; ++i) {
        TAnimationNode3dRoadSurface* d =
            Drive(T, 10, i == 0 ? fmSeparate : fmContinuePreviousFade, r3Rendering, -8.5, 2.5, 1000, 0, Pi);
        L3(*d).Sky.StateIndex = states[i];
    }
    TAnimationNode3dRoadSurface* d = Drive(T, 5, fmContinuePreviousFade, r3Rendering, -8.5, 2.5, 1050, 0, 7 * Pi / 8);
    // The state of the last node above is given again, so this fade changes the viewpoint alone.
    L3(*d).Sky.StateIndex = 7;
    d = T.AddNode3dRoadSurface(10, fmContinuePreviousFade);
    L3(*d).Sky.StateIndex = 11;
    d = T.AddNode3dRoadSurface(20, fmContinuePreviousFade);
    L3(*d).Sky.StateIndex = 10;
    T.Close();
}

std::unique_ptr<TAnimationTrackList> MakeDemonstrationTracks(bool SoftwareOnly)
{
    auto list = std::make_unique<TAnimationTrackList>();
    AddTrackIntersections(*list);
    AddTrackHorizontal1(*list);
    AddTrackHorizontal2(*list);
    AddTrackHorizontal3(*list);
    AddTrack3d1(*list);
    // The tracks after this point contain nodes in the r3Rendering look and those before it have
    // none; a new track has to be added on the matching side.
    if (SoftwareOnly)
        return list;
    AddTrack3d2(*list);
    AddTrackMountainRoad(*list);
    AddTrackTwoBranchCrossSection(*list);
    AddTrackProceduralSky(*list);
    return list;
}

// Renames the labels of the loaded project in memory by their place in their lists. A track
// without an owner, with views of another class or without a project is left as it is.
void NormalizeDemonstrationLabels(TAnimationTrack& Track)
{
    auto* views = Track.Owner ? dynamic_cast<TDemonstrationTrackViews*>(Track.Owner->Views) : nullptr;
    TProject* project = views ? views->Project.get() : nullptr;
    if (!project)
        return;
    if (auto* set = dynamic_cast<TTerrainSet*>(project->TerrainSet.get()))
        for (const auto& terrain : set->Terrains) {
            const std::string& prefix = terrain->Settings.PointNamePrefix;
            // Numbering starts at 0 for each terrain, so a prefix P gives P0, P1 and so on.
            for (size_t i = 0; i < terrain->PointList.size(); ++i)
                terrain->PointList[i].FName = TTerrainPointName(prefix + std::to_string(i));
        }
    if (auto* plan = dynamic_cast<THoriz*>(project->Horiz.get())) {
        const std::string vertex = VertexLabelPrefix();
        for (int r = 0; r < plan->Count(); ++r) {
            TRoad& road = *plan->Road(r);
            // The numbers start again at 0 for each road, so vertices of two roads can carry the
            // same label.
            for (size_t i = 0; i < road.PIList.size(); ++i)
                road.PIList[i]->TopLabel = vertex + std::to_string(i);
            for (size_t i = 0; i < road.DiaPlaceList.size(); ++i) {
                TDiaPlace& station = *road.DiaPlaceList[i];
                // A code outside the list of names falls back to the first one. The sign is tested
                // before the conversion, because a negative code would become a huge index.
                const size_t code = station.Code >= 0 && size_t(station.Code) < road.Options.cDiaName.size()
                                        ? size_t(station.Code)
                                        : 0;
                // The number is the station's place in the whole list, not a count per code: names
                // A, B, A become A0, B1, A2.
                station.Name = road.Options.cDiaName[code] + std::to_string(i);
            }
        }
    }
}

}  // namespace vialtro

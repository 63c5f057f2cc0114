#pragma once
// What a road model reads of the 3D view that draws it, for the length of
// one render call: the road display settings of the view's current scene
// object, the rendering mode, the sky's light, the eye, the culling of the
// object's render quadtree and the 3D resources' textures. The 3D view
// implements it; tests give a stand-in.
//
// The passes that other parts of the road drawing add (stripes, lines,
// markings, barriers, tags, models, the car, the graphs, the visibility
// markers and the slope graph) and the generation steps of the rendering
// data they need are reached through TRoadRenderPasses, in the fixed order
// of RenderH and CreateStreamsR; an entry left empty is skipped.
#include "engine/colors.h"
#include "engine/transforms_3d.h"
#include "engine/vector_types.h"
#include "graphics/grx.h"
#include "view3d/scene/view_settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace polyra {
class TNode3ds;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

// The names the line passes ask TextureId for the three road line texture
// sets by.
inline constexpr const char* RoadLineTextureNames[3] = {"Road\\Line.bmp", "Road\\Line2.bmp", "Road\\Line3.bmp"};

class TCSectionList;
struct TColorScale;

// The sky's light as the road passes read it.
struct TRoadModelSkyLight {
    polyra::vcTColor3 Color{1, 1, 1};
    polyra::vcTVector3 Direction{};
    double Ambient = 0.3, Diffuse1 = 0.7, Diffuse2 = 0;
};

// The active camera as the visibility marker on the camera reads it.
struct TRoadModelCamera {
    enum TMode : uint8_t { cmOther, cmRoadSurvey, cmRoadSurface };
    TMode Mode = cmOther;
    // Survey: the station, the heading (Angles.X) and the frame factor.
    double SurveyPosition = 0, SurveyHeading = 0, SurveyFrameFactor = 0;
    // Surface: the lateral offset (X) and the station (Z).
    double SurfaceX = 0, SurfaceZ = 0;
};

class TRoadModelView {
public:
    virtual ~TRoadModelView() = default;
    virtual const TT3dRoadViewSettings& RoadViewSettings() const = 0;
    virtual TGrxRenderingMode RenderingMode() const = 0;
    virtual TRoadModelSkyLight SkyLight() const = 0;
    // The active camera's position in the object space, its height less
    // the view's elevation sum.
    virtual polyra::vcTVector3 EyePosition() const = 0;
    // The planes of the camera's frustum in the object space.
    virtual std::array<polyra::vcTPlane, 6> FrustumPlanes() const = 0;
    // Whether the road's triangle Index is in a visible node of the scene
    // object's render quadtree.
    virtual bool RoadTriangleVisible(int32_t Index) const = 0;
    // The texture manager's id of a 3D resource texture and its scale; -1
    // when the resources have no texture of that name.
    virtual int32_t TextureId(const std::string& Name, double& Scale) const = 0;
    // The light of the terrain shading's triangles, which the editor set of
    // the software path is lit with.
    virtual polyra::vcTVector3 TerrainLightDirection() const = 0;
    virtual double TerrainLightAmbient() const = 0;
    // The project's colour scale that the road view settings choose for
    // the sight distance (Visibility.ColorScaleIndex); null when there is
    // none.
    virtual const TColorScale* VisibilityColorScale() const = 0;
    virtual TRoadModelCamera Camera() const { return {}; }
    // The nodes of the car model; null while there is none.
    virtual const std::vector<polyra::TNode3ds*>* CarModel() const { return nullptr; }
    // The resources' unit box and unit sphere (1 x 1 x 1, centred, with
    // normals); null when the view has not made them.
    virtual const polyra::vcTTriangleMesh* UnitBox() const { return nullptr; }
    virtual const polyra::vcTTriangleMesh* UnitSphere() const { return nullptr; }
};

// The parts of RenderH and CreateStreamsR that other parts of the road
// drawing provide.
struct TRoadRenderPasses {
    using TPass = std::function<void(TCSectionList&, TRoadModelView&)>;
    using TStep = std::function<void(TCSectionList&)>;
    // RenderH, steps 3, 4 and 6 to 14 (the line pass gets whether generic
    // and cross-section lines are selected).
    TPass Stripes;
    std::function<void(TCSectionList&, TRoadModelView&, bool Generic, bool CrossSection)> Lines;
    TPass Markings, Barriers, Tags, Models, Car, Graphs, VisibilityMarkers, CameraVisibilityMarkers, SlopeGraph;
    // CreateStreamsR, steps 3, 6, 7 and 9; LightRuns lights the barrier
    // and tag runs inside step 11.
    TStep GenerateLines;
    TStep GenerateBarrierRuns, GenerateTagRuns, GenerateCrossSections;
    std::function<void(TCSectionList&, const TRoadModelSkyLight&)> LightRuns;
    // GetPrimitiveCounts: the line counters.
    TStep CountLines;
    // GetVisibility: the culling of the barrier and tag runs.
    std::function<void(TCSectionList&, const std::array<polyra::vcTPlane, 6>&)> RunVisibility;
};
// The table the program draws with: the passes and steps built so far.
TRoadRenderPasses& RoadRenderPasses();
TRoadRenderPasses BuiltRoadRenderPasses();

}  // namespace vialtro

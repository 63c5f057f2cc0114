#pragma once
// The settings of one 3D view: what it shows (ground grid, shadows, gadgets,
// the scene object, the plan drawing and roads), the terrain shading of all
// its terrains, one entry per scene object (its two view cameras and their
// external twins, its panel layout, camera lock, terrain view settings and
// road display) and one entry per plan road.
//
// Stored inside the view block: a 16-byte record of switches, then per
// scene object an empty record, the road record, both view cameras' states
// and the layout record. The plan drawing and road switches, the road
// surfaces switch, the sketch colours, the external cameras and the road
// entries are not stored; the shading and terrain settings go to a block
// of their own.
#include "engine/colors.h"
#include "view3d/camera/camera.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

class TStream;
class TTerrain;
class TTerrainViewSettings;
class TColorScaleLegend;
struct TTerrainSetShading;
class TT3dViewSettings;

struct TT3dGui2ViewSettings {
    bool Visible = true, Camera = true, World = true, Terrain = true;
};

struct TT3dGui3ViewSettings {
    bool Visible = true, AxisSystem = true, AxisSystemS = true, Compass = true, Lighting = true, Legend = true;
};

struct TT3dVisibilityViewSettings {
    bool Graph = false, OnCamera = false, ColorScale = true;
    int32_t ColorScaleIndex = 7;
    bool ColorScaleContinuous = true;
};

enum TRoadLightingMode : uint8_t { rlFlat, rlSmooth };

struct TT3dRoadViewSettings {
    bool CrossSections = true, Surfaces = true, Lighting = true;
    TRoadLightingMode LightingMode = rlFlat;
    TT3dVisibilityViewSettings Visibility;
    polyra::vcTColor3 SketchFillColor{0.8, 0.8, 1.0};
    polyra::vcTColor4 SketchLineColor{0.4, 0.4, 0.5, 1.0};
};

enum TT3dViewMode : uint8_t { vmSingle, vmSplitVertical, vmSplitHorizontal, vmInset };

// The 3D display switches of one plan road.
struct TRoadViewSettings {
    bool Visible = true, SecVisible = true, SecLinesVisible = false, SecNamesVisible = false;
    void SetDefaults() { *this = TRoadViewSettings(); }
};

// The settings of one scene object in one view. It owns the four cameras
// and its terrain's view settings.
class TT3dObjectViewSettings : public TCameraOwner {
public:
    TT3dViewSettings* Owner;
    TCameraScene* T3dObject;
    std::array<std::unique_ptr<TCamera>, 2> Cameras;
    std::array<std::unique_ptr<TCamera>, 2> CamerasExt;
    TT3dViewMode ViewMode = vmSingle;
    bool ViewLocked = false;
    std::unique_ptr<TTerrainViewSettings> Terrain;
    TT3dRoadViewSettings Road;

    // The terrain is the one the object shows (none for an object without).
    TT3dObjectViewSettings(TT3dViewSettings* AOwner, TCameraScene* AT3dObject, const TTerrain* ATerrain);
    ~TT3dObjectViewSettings() override;

    void SetDefaults();
    // The terrain view settings and the whole road record.
    void CopyFrom(const TT3dObjectViewSettings& Other);
    void SaveToStream(TStream& St) const;
    // False, reading nothing more, when the stream holds no entry here.
    bool LoadFromStream(TStream& St);

    TCameraView* CameraView() const override;
    TCameraScene* CameraScene() const override { return T3dObject; }
    bool ViewIsLocked() const override { return ViewLocked; }
    TCamera* ViewCamera(int32_t Index) const override
    {
        return Index >= 0 && Index < 2 ? Cameras[size_t(Index)].get() : nullptr;
    }
};

class TT3dViewSettings {
public:
    TCameraView* Owner;
    bool Grid = true, GridFilled = false, Shadows = true, Gui = true;
    TT3dGui2ViewSettings Gui2;
    TT3dGui3ViewSettings Gui3;
    std::unique_ptr<TTerrainSetShading> TerrainShading;
    bool T3dObject = true;
    std::vector<std::unique_ptr<TT3dObjectViewSettings>> T3dObjectViewSettings;
    std::vector<std::unique_ptr<TRoadViewSettings>> RoadViewSettings;
    bool Drawing = true, Roads = false;
    // What the cameras call when they changed: the view's rebuild and repaint.
    std::function<void()> ChangeWorld;

    // One scene object of the project as the view settings see it.
    struct TSceneObject {
        TCameraScene* Object = nullptr;
        const TTerrain* Terrain = nullptr;
    };
    // An entry per scene object and per plan road, all defaulted; the
    // elevation mapping takes the display gamma.
    TT3dViewSettings(TCameraView* AOwner, const std::vector<TSceneObject>& Objects, int32_t RoadCount,
                     std::function<void()> AChangeWorld = {});
    ~TT3dViewSettings();
    TT3dViewSettings(const TT3dViewSettings&) = delete;
    TT3dViewSettings& operator=(const TT3dViewSettings&) = delete;

    void SetDefaults();
    // Defaulted settings for a new scene object, at Index of the list (the
    // object's place in the scene), appended when Index is past the end or
    // negative.
    TT3dObjectViewSettings& InsertT3dObject(TCameraScene* AT3dObject, const TTerrain* ATerrain, int32_t Index = -1);
    // Frees the settings of that object; the others keep their order.
    void RemoveT3dObject(const TCameraScene* AT3dObject);
    TT3dObjectViewSettings& GetT3dObjectViewSettings(int32_t Index) const;
    int32_t GetT3dObjectViewSettingsIndex(const TCameraScene* AT3dObject) const;
    TT3dObjectViewSettings* GetT3dObjectViewSettings(const TCameraScene* AT3dObject) const;
    TRoadViewSettings& GetRoadViewSettings(int32_t Index) const;
    // Defaulted settings for a plan road joined at Index (at the end when
    // Index lies past it); the settings of the road leaving from Index go.
    void InsertRoad(int32_t Index);
    void RemoveRoad(int32_t Index);
    // The colour legends to draw for the current object's settings.
    void GetVisiblePanels(const TT3dObjectViewSettings* Current, std::vector<TColorScaleLegend*>& Panels) const;

    void SaveToStream(TStream& St) const;
    // Reads as many object entries as the stream holds, never more than the
    // list has; what is missing or damaged keeps its value.
    void LoadFromStream(TStream& St);
};

}  // namespace vialtro

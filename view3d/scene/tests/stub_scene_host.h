/*
 * Gives the scene a host that owns a terrain list and refuses or ignores everything to do with
 * roads.
 */
#pragma once
// The scene's host for tests of the 3D view: terrains only, no roads.
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "view3d/scene/scene_objects.h"

#include <memory>
#include <string>

namespace vialtro::testing {

class TStubSceneHost : public TVialtro3dHost {
public:
    TTerrainSet Terrains{nullptr};
    TTerrainSet& TerrainSet() override { return Terrains; }
    TTerrain* CurrentTerrain() override { return nullptr; }
    std::string RoadSetName(int32_t) override { return {}; }
    // Refuses each road and leaves the message as it was, so a test cannot expect a reason.
    bool IsRoadReadyFor3D(int32_t, std::string&) override { return false; }
    // There is no model to return, so an object built from roads needs another host.
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t, const TT3dObject&) override { return nullptr; }
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain&, TT3dRoadModel&, const TProgressCallback&) override
    {
        return nullptr;
    }
    void RegisterT3dObject(TT3dObject&) override {}
    void UnregisterT3dObject(TT3dObject&) override {}
};

}  // namespace vialtro::testing

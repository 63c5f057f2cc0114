#pragma once
// The 3D scene of a project: the scene list over the project's terrains,
// plan roads and road sets, kept in step with them, and its registration
// as the project's Scene3d model.
#include "view3d/scene/scene_objects.h"

#include <memory>
#include <string>

namespace vialtro {

class TProject;

// What the scene list needs of a project.
class TProjectVialtro3dHost final : public TVialtro3dHost {
public:
    explicit TProjectVialtro3dHost(TProject& AProject) : Project(AProject) {}

    // Raises EVialtroError when the project has no terrain set.
    TTerrainSet& TerrainSet() override;
    TTerrain* CurrentTerrain() override;
    // The road set's name in the manager; empty for an unknown id.
    std::string RoadSetName(int32_t RoadSetId) override;
    // The plan road of the set must exist and be ready for 3D.
    bool IsRoadReadyFor3D(int32_t RoadSetId, std::string& Message) override;
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t RoadSetId, const TT3dObject& Object) override;
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain& Terrain, TT3dRoadModel& Road,
                                              const TProgressCallback& Progress) override;
    void RegisterT3dObject(TT3dObject& Object) override;
    void UnregisterT3dObject(TT3dObject& Object) override;
    bool SafeMode() const override;

    TProject& Project;
};

namespace scene_detail {
struct TProjectHostHolder {
    explicit TProjectHostHolder(TProject& Project) : ProjectHost(Project) {}
    TProjectVialtro3dHost ProjectHost;
};
}  // namespace scene_detail

// The project's scene list; the project tells it of terrains added and
// removed and of road sets taken out.
class TProjectVialtro3d final : private scene_detail::TProjectHostHolder, public TVialtro3d, public TScene3dModel {
public:
    explicit TProjectVialtro3d(TProject& Project);

    // A terrain-only object for the new terrain, LastUpdated at it; a
    // terrain given back with what left with it gets back the objects that
    // left, where they were.
    void TerrainRegistered(TCloneable& Terrain, std::unique_ptr<TCloneable> LeftWith) override;
    // The terrain's terrain-only object goes, handed back as what left with
    // it; road objects built on it keep their own copy.
    std::unique_ptr<TCloneable> TerrainUnregistered(TCloneable& Terrain) override;
    // Every object that consists of that road set alone goes, handed back
    // as what left with it; given back with the set, they return where they
    // were.
    std::unique_ptr<TCloneable> RoadSetUnregistered(int32_t RoadSetId) override;
    void RoadSetRegistered(int32_t RoadSetId, std::unique_ptr<TCloneable> LeftWith) override;
    // The road objects follow their roads before the block is next written.
    void HistoryStepped() override { MarkRoadsFollowDue(); }
};

// Makes every project created from now on hold a TProjectVialtro3d.
void RegisterProjectScene3d();

}  // namespace vialtro

#pragma once
// A stand-in for what the project gives the 3D scene, for the readers of
// 3D objects: road models that read one record and a terrain set without
// terrains (the caller adds the ones it wants).
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "view3d/scene/scene_objects.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace vialtro::fuzz {

class TRecordRoad : public TT3dRoadModel {
public:
    int32_t Id;
    explicit TRecordRoad(int32_t AId) : Id(AId) {}
    int32_t RoadSetId() const override { return Id; }
    int32_t RoadHorBuild() const override { return 0; }
    int32_t RoadSecBuild() const override { return 0; }
    void Update1() override {}
    void Update2() override {}
    void SaveToStream(TStream& St) const override
    {
        StreamBeginRecord(St);
        TFieldWriter(St).Int32(Id);
        StreamEndRecord(St);
    }
    void LoadFromStream(TStream& St) override
    {
        if (StreamReadRecord(St) >= 0)
            StreamEndRecord(St);
    }
    void InvalidateStreams() override {}
    void TransformHalCoordinates(const TT3dObject&) override {}
    bool GetBoundingBox(polyra::vcTAxisAlignedBox3&) const override { return false; }
    int32_t TriangleCount() const override { return 0; }
    std::array<int32_t, 3> Triangle(int32_t) const override { return {0, 0, 0}; }
    polyra::vcTVector3 T3dVertex(int32_t) const override { return {}; }
    polyra::vcTVector2 CSectionVertex(int32_t) const override { return {}; }
    bool MarkerValid(int32_t) const override { return false; }
    polyra::vcTMatrix4 MarkerTransform(int32_t) const override { return {}; }
    bool GetPositionOfPoint(const polyra::vcTVector3&, const polyra::vcTVector3&, double&) const override
    {
        return false;
    }
    int32_t FrameCount() const override { return 0; }
    TT3dRoadFrame GetFrame(double) const override { return {}; }
};

class THost : public TVialtro3dHost {
public:
    TTerrainSet Terrains{nullptr};
    TTerrainSet& TerrainSet() override { return Terrains; }
    TTerrain* CurrentTerrain() override { return nullptr; }
    std::string RoadSetName(int32_t) override { return {}; }
    bool IsRoadReadyFor3D(int32_t, std::string&) override { return true; }
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t Id, const TT3dObject&) override { return std::make_unique<TRecordRoad>(Id); }
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain&, TT3dRoadModel&, const TProgressCallback&) override
    {
        std::abort();
    }
    void RegisterT3dObject(TT3dObject&) override {}
    void UnregisterT3dObject(TT3dObject&) override {}
};

}  // namespace vialtro::fuzz

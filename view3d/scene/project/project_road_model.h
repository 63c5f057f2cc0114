#pragma once
// A project road set as a road model of a 3D scene object: the road model
// (TCSectionList) read from the road set's plan road, section set,
// diagrams and safety table through its project source.
//
// The source caches what it reads of the road when it is made, so the
// first build stage makes a new one and a new model on it; the model is
// freed before its source, and both before the project.
#include "view3d/road/road_model.h"
#include "view3d/scene/scene_objects.h"

#include <memory>

namespace vialtro {

class TProject;
class TRoad;
class TRoadSetModelSource;

class TProjectRoadModel final : public TT3dRoadModel, private TRoadModelObjectSpace {
public:
    // An unbuilt model of the road set for the object; its build stamps are
    // those of the road as it is now (-1 when the road set has no plan road
    // or no section set).
    TProjectRoadModel(TProject& AProject, int32_t ARoadSetId, const TT3dObject& AObject);
    ~TProjectRoadModel() override;

    TCSectionList& Model() { return *FModel; }
    // The plan road the model was built from; none before the first build
    // or when the road set has none.
    TRoad* PlanRoad() const;
    const TCSectionList& Model() const { return *FModel; }

    int32_t RoadSetId() const override { return FRoadSetId; }
    int32_t RoadHorBuild() const override { return FModel->RoadHorBuild; }
    int32_t RoadSecBuild() const override { return FModel->RoadSecBuild; }
    void SetBuildStamps(int32_t HorBuild, int32_t SecBuild) override
    {
        FModel->RoadHorBuild = HorBuild;
        FModel->RoadSecBuild = SecBuild;
    }
    // Raises EVialtroError when the road set has lost its plan road or its
    // section set.
    void Update1() override;
    void Update2() override;
    void SaveToStream(TStream& St) const override { FModel->SaveToStream(St); }
    void LoadFromStream(TStream& St) override;
    void InvalidateStreams() override { FModel->InvalidateStreams(); }
    void TransformHalCoordinates(const TT3dObject& Object) override;
    bool GetBoundingBox(polyra::vcTAxisAlignedBox3& Box) const override;
    int32_t TriangleCount() const override { return int32_t(FModel->CSectionTriangles.size()); }
    std::array<int32_t, 3> Triangle(int32_t Index) const override;
    polyra::vcTVector3 T3dVertex(int32_t Index) const override;
    // Lateral offset and station, as the distance projection leaves them.
    polyra::vcTVector2 CSectionVertex(int32_t Index) const override;
    int32_t FrameCount() const override { return int32_t(FModel->T3dFrames.size()); }
    TT3dRoadFrame GetFrame(double Position) const override { return FModel->GetFrame(Position); }
    // The model's two sight-distance markers.
    bool MarkerValid(int32_t Side) const override;
    polyra::vcTMatrix4 MarkerTransform(int32_t Side) const override;
    bool SightMarker(int32_t Side, TT3dSightMarker& Marker) const override;
    bool GetPositionOfPoint(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                            double& Position) const override;
    TSectionsLeftOut SectionsLeftOut() const override;

private:
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const override;
    // The road stripe texture of the 3D resources (-1 before they are loaded).
    int32_t StripeTextureId() const override;
    // The lamp models of the 3D resources (null before they are loaded).
    polyra::TNode3ds* ModelResource(const char* Name) const override;
    void NewModel();

    TProject& FProject;
    int32_t FRoadSetId;
    const TT3dObject* FObject;
    // Declared before the model, so freed after it.
    std::unique_ptr<TRoadSetModelSource> FSource;
    std::unique_ptr<TCSectionList> FModel;
};

}  // namespace vialtro

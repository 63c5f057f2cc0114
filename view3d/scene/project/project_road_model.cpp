/*
 * Puts a project's road set behind the road model interface of a 3D object, with a TCSectionList
 * doing the work. The list is built over a source made from the road set, and gets this object as
 * the space that transforms its points. Update1 starts again with a new source and list, and
 * Update2 carries on with that same list, so they run in this order. Loading from a stream fills
 * the existing list instead. Picking reads coordinates that are projected after either route.
 */
#include "view3d/scene/project/project_road_model.h"

#include "core/error.h"
#include "engine/matrices.h"
#include "engine/vectors.h"
#include "road/road.h"
#include "view3d/road/project/road_set_model_source.h"
#include "view3d/road/road_visibility_marker.h"
#include "view3d/resources/common_resources.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

TProjectRoadModel::TProjectRoadModel(TProject& AProject, int32_t ARoadSetId, const TT3dObject& AObject)
    : FProject(AProject), FRoadSetId(ARoadSetId), FObject(&AObject)
{
    NewModel();
}

TProjectRoadModel::~TProjectRoadModel()
{
    // The model was given a bare pointer to the source, so it goes first; NewModel keeps the same
    // order.
    FModel.reset();
    FSource.reset();
}

TRoad* TProjectRoadModel::PlanRoad() const { return FSource ? &FSource->PlanRoad() : nullptr; }

void TProjectRoadModel::NewModel()
{
    FModel.reset();
    // The source can come out null, for which PlanRoad then returns null. The model is made all
    // the same, so FModel is set from construction on.
    FSource = RoadSetModelSource(FProject, FRoadSetId);
    const TRoadModelObjectSpace* space = this;
    FModel = std::make_unique<TCSectionList>(FSource.get(), space);
    FModel->RoadSetId = FRoadSetId;
}

void TProjectRoadModel::Update1()
{
    // The road set is read afresh on each update. A missing source is tolerated at construction
    // but is an error here, thrown before the model is asked to build anything.
    NewModel();
    if (!FSource)
        throw EVialtroError("Road set " + std::to_string(FRoadSetId) + " has no plan road or no cross sections");
    FModel->Update1();
}

void TProjectRoadModel::Update2()
{
    FModel->Update2();
    // The section-plane coordinates of every vertex (offset, station) for
    // picking.
    FModel->ProjectPointsDistance();
}

void TProjectRoadModel::LoadFromStream(TStream& St)
{
    // Loading bypasses Update2, so the picking coordinates are projected here as well.
    FModel->LoadFromStream(St);
    FModel->ProjectPointsDistance();
}

void TProjectRoadModel::TransformHalCoordinates(const TT3dObject& Object)
{
    // Set before the model transforms its points, so that TransformVector already answers for the
    // new object. Only the address is kept, so the object must outlive its use here.
    FObject = &Object;
    FModel->TransformHalCoordinates();
}

vcTVector3 TProjectRoadModel::TransformVector(const vcTVector3& V) const { return FObject->TransformVector(V); }

int32_t TProjectRoadModel::StripeTextureId() const { return TexRoadStripe ? TexRoadStripe->Id : -1; }

TNode3ds* TProjectRoadModel::ModelResource(const char* Name) const { return ResourceModel(Name); }

bool TProjectRoadModel::GetBoundingBox(vcTAxisAlignedBox3& Box) const
{
    // With no vertices Box is left untouched. Otherwise the box is calculated again on every call.
    if (FModel->CSectionVertices.empty())
        return false;
    FModel->CalculateBoundingBox();
    Box.P1 = FModel->BoundingBox.Min;
    Box.P2 = FModel->BoundingBox.Max;
    return true;
}

std::array<int32_t, 3> TProjectRoadModel::Triangle(int32_t Index) const
{
    // An index out of range throws std::out_of_range. So does a negative one, since -1 becomes a
    // huge size_t.
    const TCSectionTriangle& t = FModel->CSectionTriangles.at(size_t(Index));
    return {t.V[0], t.V[1], t.V[2]};
}

vcTVector3 TProjectRoadModel::T3dVertex(int32_t Index) const { return FModel->T3dVertices.at(size_t(Index)).Pos; }

vcTVector2 TProjectRoadModel::CSectionVertex(int32_t Index) const
{
    const TCSectionVertex& v = FModel->CSectionVertices.at(size_t(Index));
    return vcVector2(v.U, v.V);
}

bool TProjectRoadModel::MarkerValid(int32_t Side) const
{
    // The range test comes first and guards the array access; side 2, the camera's marker, is
    // never valid here.
    return (Side == 0 || Side == 1) && FModel->VisibilityMarkers[Side] && FModel->VisibilityMarkers[Side]->Valid;
}

vcTMatrix4 TProjectRoadModel::MarkerTransform(int32_t Side) const
{
    if (!MarkerValid(Side))
        return vcMatrix4Identity();
    // The marker stands on its side's first lane at its station.
    TT3dVisibilityMarker& m = *FModel->VisibilityMarkers[Side];
    m.Generate();
    return m.Transform;
}

bool TProjectRoadModel::SightMarker(int32_t Side, TT3dSightMarker& Marker) const
{
    TT3dVisibilityMarker* m = nullptr;
    // Sides 0 and 1 need a valid marker, while the camera's marker need only exist. Any other side
    // returns false and leaves Marker as it was.
    if (Side == 0 || Side == 1)
        m = MarkerValid(Side) ? FModel->VisibilityMarkers[Side].get() : nullptr;
    else if (Side == 2)
        m = FModel->VisibilityMarkerCamera.get();
    if (!m)
        return false;
    // Regenerated before reading, so that the transforms and the obstacle distance copied below
    // belong to the marker's present state.
    m->Generate();
    Marker.ObstacleVisible = m->ObstacleVisible;
    Marker.Transform = m->Transform;
    Marker.ObstacleTransform = m->ObstacleTransform;
    Marker.Position = m->Position();
    Marker.ObstacleDistance = m->ObstacleDistance;
    return true;
}

bool TProjectRoadModel::GetPositionOfPoint(const vcTVector3& Ro, const vcTVector3& Rd, double& Position) const
{
    // The model also reports the closest points and the side; they are dropped, as callers here
    // want only the position.
    vcTVector3 closestR, closestA;
    int32_t side = 0;
    return FModel->GetPositionOfPoint(Ro, Rd, Position, closestR, closestA, side);
}

TT3dRoadModel::TSectionsLeftOut TProjectRoadModel::SectionsLeftOut() const
{
    const TCSectionList::TSectionsOffStations& off = FModel->OffStations;
    TSectionsLeftOut out;
    out.Count = off.Count;
    out.Of = off.Of;
    out.FirstName = off.FirstName;
    out.FirstChainage = off.FirstKm;
    // The model counts from the start of the road, so the road's own start is added: 1.5 on a road
    // starting at 12 gives 13.5. Without a plan road it stays 1.5.
    if (const TRoad* road = PlanRoad())
        out.FirstChainage += road->StartKilometer();
    return out;
}

}  // namespace vialtro

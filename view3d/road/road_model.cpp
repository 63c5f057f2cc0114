// The road model's data, factories, task registry, bounding boxes, render
// data flags, build stages and the model set.
#include "view3d/road/road_model.h"
#include "engine/vectors.h"
#include "view3d/road/road_line_manager.h"
#include "view3d/road/road_marking_manager.h"
#include "view3d/road/road_stripe_manager.h"

#include "view3d/road/road_furniture.h"

#include "core/log.h"
#include "core/translate.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vialtro {

using polyra::vcTVector3;

// Returns the sign of twice the triangle's signed area. With X to the right and Y up, 1 means
// clockwise and -1 counter-clockwise: (0,0), (1,0), (0,1) gives d = 0*0 - 1*1 = -1. Swapping two
// corners flips the sign.
int32_t RoadModelOrientation(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    const double d = (X3 - X1) * (Y2 - Y1) - (X2 - X1) * (Y3 - Y1);
    // The tolerance is absolute and applies to twice the area, in squared coordinate units.
    // Slivers and repeated points within it count as collinear and yield 0, so callers have three
    // outcomes to handle.
    if (d > 1e-9)
        return 1;
    if (d < -1e-9)
        return -1;
    return 0;
}

// Several families share one material. A family without a case of its own, such as 5 or 7, ends up
// as mtUnknown.
TCSectionMaterial MaterialOfFamily(int32_t Family)
{
    switch (Family) {
    case 0:
    case 1:
    case 16: return TCSectionMaterial::mtDirt;
    case 2: return TCSectionMaterial::mtGround;
    case 3:
    case 4: return TCSectionMaterial::mtGrass;
    case 6: return TCSectionMaterial::mtAsphalt;
    case 8: return TCSectionMaterial::mtSolid;
    case 12: return TCSectionMaterial::mtWall;
    case 13:
    case 17:
    case 18: return TCSectionMaterial::mtOverlay;
    default: return TCSectionMaterial::mtUnknown;
    }
}

// Gives RGB channels in the range 0 to 1. Grass and ground share the same green, so the material
// cannot be recovered from the colour.
vcTVector3 GetColorFromMaterial(TCSectionMaterial Material)
{
    switch (Material) {
    case TCSectionMaterial::mtAsphalt: return polyra::vcVector3(0.4, 0.4, 0.4);
    case TCSectionMaterial::mtDirt: return polyra::vcVector3(0.2, 0.1, 0.0);
    case TCSectionMaterial::mtGrass: return polyra::vcVector3(0.0, 0.2, 0.0);
    case TCSectionMaterial::mtGround: return polyra::vcVector3(0.0, 0.2, 0.0);
    case TCSectionMaterial::mtOverlay: return polyra::vcVector3(0.1, 0.2, 0.0);
    case TCSectionMaterial::mtSolid: return polyra::vcVector3(0.1, 0.1, 0.1);
    case TCSectionMaterial::mtWall: return polyra::vcVector3(0.5, 0.5, 0.5);
    case TCSectionMaterial::mtUnknown: break;
    }
    // Reached through mtUnknown or a value outside the enumeration. The strong blue differs from
    // the colours of the named materials.
    return polyra::vcVector3(0.2, 0.1, 1.0);
}

// Adds a point and widens the owning section's extents by its cross-section position; PosHal plays
// no part in them. Owner must be set beforehand, as NewCurve does.
void TCSectionCurve::NewPoint(const polyra::vcTVector3& PosHal, const polyra::vcTVector2& PosCSec)
{
    // Capacity grows in steps of 32 points. Growing moves the elements, so references to earlier
    // points do not survive a call that reallocates.
    if (Points.size() == Points.capacity())
        Points.reserve(Points.size() + 32);
    TCSectionCurvePoint p;
    p.PosHal = PosHal;
    p.PosCSec = PosCSec;
    Points.push_back(p);
    Owner->MinX = std::min(Owner->MinX, PosCSec.X);
    Owner->MaxX = std::max(Owner->MaxX, PosCSec.X);
    Owner->MinY = std::min(Owner->MinY, PosCSec.Y);
    Owner->MaxY = std::max(Owner->MaxY, PosCSec.Y);
}

// The extents start inverted, so the first point sets both minimum and maximum. A section whose
// curves have no points keeps MinX > MaxX, which readers must allow for.
TCSection::TCSection(TCSectionList* AOwner)
    : Owner(AOwner), MinX(DBL_MAX), MinY(DBL_MAX), MaxX(-DBL_MAX), MaxY(-DBL_MAX)
{
}

// The section owns the segment and the caller gets a plain pointer. Each segment is a separate
// heap object, so that pointer stays valid while Segments grows, until the segment itself is
// removed.
TCSectionSegment* TCSection::NewSegment(int32_t Side, int32_t TaskIndex)
{
    auto s = std::make_unique<TCSectionSegment>();
    s->Owner = this;
    s->Side = Side;
    s->TaskIndex = TaskIndex;
    Segments.push_back(std::move(s));
    return Segments.back().get();
}

TCSectionCurve* TCSection::NewCurve()
{
    auto c = std::make_unique<TCSectionCurve>();
    c->Owner = this;
    Curves.push_back(std::move(c));
    return Curves.back().get();
}

// The returned index refers to this section's own Vertices, not to the model-wide CSectionVertices
// that ModelVertex reads.
int32_t TCSection::NewVertex(const polyra::vcTVector3& Pos, int32_t UniqueId)
{
    TCSectionVertex v;
    v.Pos = Pos;
    v.UniqueId = UniqueId;
    Vertices.push_back(v);
    return static_cast<int32_t>(Vertices.size()) - 1;
}

// The index is checked: one past the end throws std::out_of_range, and so does a negative one,
// which becomes a huge size_t. Though the method is const, the reference allows the model's vertex
// to be changed.
TCSectionVertex& TCSection::ModelVertex(int32_t Index) const { return Owner->CSectionVertices.at(size_t(Index)); }

// ---------------------------------------------------------------- list

TCSectionList::TCSectionList(const TRoadModelSource* ASource, const TRoadModelObjectSpace* AT3dObject)
    : T3dObject(AT3dObject), Source(ASource), SlopeGraph(std::make_unique<TCSectionGraph2d>(this))
{
    SlopeGraph->SampleAtVertices = false;
    for (auto& m : VisibilityMarkers)
        m = std::make_unique<TT3dVisibilityMarker>(this);
    VisibilityMarkers[1]->SetSide(1);
    VisibilityMarkerCamera = std::make_unique<TT3dVisibilityMarker>(this);
    // An inverted box marks "nothing measured yet"; CalculateBoundingBox starts from the same
    // values.
    BoundingBox.Min = polyra::vcVector3(DBL_MAX, DBL_MAX, DBL_MAX);
    BoundingBox.Max = polyra::vcVector3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    if (Source) {
        // The source's build numbers are recorded at construction, with -1 standing for a source
        // that has no road. Without a source both members keep their defaults.
        RoadHorBuild = Source->HasRoad() ? Source->RoadBuildInfo() : -1;
        RoadSecBuild = Source->SectionsBuildInfo();
    }
    RegisterT3dTasks();
}

// Resets the registry to a single entry, so the side triangles' task has both index 0 and Id 0.
// Indices handed out before such a reset no longer match. A later RegisterTask(0) finds this entry
// and does not query the source.
void TCSectionList::RegisterT3dTasks()
{
    TCSectionSegmentTask t;
    t.Id = 0;
    t.Family = 0;
    t.Name = TranslateText("Πλευρικά τρίγωνα");
    t.Color = polyra::vcVector3(1, 0, 0);
    t.Material = TCSectionMaterial::mtUnknown;
    SegmentTasks.assign(1, t);
}

TCSection* TCSectionList::NewCSection()
{
    CSections.push_back(std::make_unique<TCSection>(this));
    return CSections.back().get();
}

int32_t TCSectionList::NewVertex(const polyra::vcTVector3& Pos, bool Shared, int32_t AUniqueId)
{
    TCSectionVertex v;
    v.Pos = Pos;
    v.Shared = Shared;
    v.UniqueId = AUniqueId;
    v.SharedIndex = 0;
    CSectionVertices.push_back(v);
    return static_cast<int32_t>(CSectionVertices.size()) - 1;
}

// Direction 1 keeps the corner order; any other value swaps the first and third corners and so
// reverses the winding: 4, 5, 6 is stored as 6, 5, 4.
TCSectionTriangle* TCSectionList::NewTriangle(int32_t TaskIndex, int32_t Direction, int32_t Index1, int32_t Index2,
                                              int32_t Index3)
{
    // Both lookup structures were built from the earlier triangles, so they are marked stale
    // before the new one is added.
    AsphaltIndex.Valid = false;
    SurfaceTree.Valid = false;
    TCSectionTriangle& t = CSectionTriangles.emplace_back();
    t.Owner = this;
    t.TaskIndex = TaskIndex;
    if (Direction == 1) {
        t.V[0] = Index1;
        t.V[1] = Index2;
        t.V[2] = Index3;
    } else {
        t.V[0] = Index3;
        t.V[1] = Index2;
        t.V[2] = Index1;
    }
    return &t;
}

// Corners are stored in the order given, without a direction switch, and the lookup structures of
// the road triangles are left as they are.
TCSectionTerrainTriangle* TCSectionList::NewTerrainTriangle(int32_t Index1, int32_t Index2, int32_t Index3)
{
    TCSectionTerrainTriangle& t = TerrainTriangles.emplace_back();
    t.V[0] = Index1;
    t.V[1] = Index2;
    t.V[2] = Index3;
    return &t;
}

TCSectionTerrainLine* TCSectionList::NewTerrainPOBLine(int32_t POBType)
{
    TerrainLines.push_back(std::make_unique<TCSectionTerrainLine>(POBType));
    return TerrainLines.back().get();
}

// Registering an Id again returns its existing index, so each Id has one entry. New tasks go at
// the end, which keeps earlier indices stable. Without a source, family, name and colour keep
// their defaults.
int32_t TCSectionList::RegisterTask(int32_t TaskId)
{
    for (size_t i = 0; i < SegmentTasks.size(); ++i)
        if (SegmentTasks[i].Id == TaskId)
            return static_cast<int32_t>(i);
    TCSectionSegmentTask t;
    t.Id = TaskId;
    if (Source) {
        const TRoadModelCatalogueItem item = Source->Ergasia(TaskId);
        t.Family = item.Family;
        t.Name = item.Name;
        // The catalogue colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0
        // to 7. For example, 0xFF8000 becomes (1.0, 0.502, 0.0).
        t.Color = polyra::vcVector3(((item.Color >> 16) & 0xFF) / 255.0, ((item.Color >> 8) & 0xFF) / 255.0,
                   (item.Color & 0xFF) / 255.0);
    }
    t.Material = TCSectionMaterial::mtUnknown;
    SegmentTasks.push_back(t);
    return static_cast<int32_t>(SegmentTasks.size()) - 1;
}

// Unlike RegisterTask, this never adds an entry: an unknown Id throws, so the task must have been
// registered first.
int32_t TCSectionList::GetTaskIndexByTaskId(int32_t TaskId) const
{
    for (size_t i = 0; i < SegmentTasks.size(); ++i)
        if (SegmentTasks[i].Id == TaskId)
            return static_cast<int32_t>(i);
    throw EVialtroError("TaskId not found");
}

// Returns a copy; changing it does not affect the registry.
TCSectionSegmentTask TCSectionList::GetTaskByTaskId(int32_t TaskId) const
{
    return SegmentTasks[size_t(GetTaskIndexByTaskId(TaskId))];
}

// Raises the flag here and on the owning set, if there is one. Other lists in the set keep their
// flags.
void TCSectionList::InvalidateStreamsC()
{
    UpdateStreamsC = true;
    if (Parent)
        Parent->UpdateStreamsC = true;
}
void TCSectionList::InvalidateStreamsE()
{
    UpdateStreamsE = true;
    if (Parent)
        Parent->UpdateStreamsE = true;
}
void TCSectionList::InvalidateStreamsR()
{
    // The R streams also drop the asphalt index, so it is rebuilt rather than used against changed
    // data.
    AsphaltIndex.Valid = false;
    UpdateStreamsR = true;
    if (Parent)
        Parent->UpdateStreamsR = true;
}
void TCSectionList::InvalidateStreams()
{
    InvalidateStreamsC();
    InvalidateStreamsE();
    InvalidateStreamsR();
}

// Measures the untransformed vertex positions, not those in T3dVertices. A model without vertices
// keeps the inverted box.
void TCSectionList::CalculateBoundingBox()
{
    BoundingBox.Min = polyra::vcVector3(DBL_MAX, DBL_MAX, DBL_MAX);
    BoundingBox.Max = polyra::vcVector3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const TCSectionVertex& v : CSectionVertices)
        for (int k = 0; k < 3; ++k) {
            BoundingBox.Min.Coords[k] = std::min(BoundingBox.Min.Coords[k], v.Pos.Coords[k]);
            BoundingBox.Max.Coords[k] = std::max(BoundingBox.Max.Coords[k], v.Pos.Coords[k]);
        }
}

void TCSectionList::TransformHalCoordinates()
{
    SurfaceTree.Valid = false;
    // T3dVertices matches CSectionVertices one to one, so the same triangle indices serve both.
    // The assign resets the other fields of each vertex too, so anything computed into them has to
    // be computed again afterwards.
    T3dVertices.assign(CSectionVertices.size(), TT3dRoadVertex{});
    for (size_t i = 0; i < CSectionVertices.size(); ++i)
        T3dVertices[i].Pos = T3dObject->TransformVector(CSectionVertices[i].Pos);
    for (TT3dRoadFrame& f : T3dFrames)
        f.Position = T3dObject->TransformVector(f.PositionHal);
    for (auto& s : CSections)
        for (auto& c : s->Curves)
            for (TCSectionCurvePoint& p : c->Points)
                p.PosT3d = T3dObject->TransformVector(p.PosHal);
}

void TCSectionList::Update1()
{
    GetCrossSections();
    GetFrames();
    GetLaneSettings();
    CreateLanes();
    ClassifyRoad();
    // Visibility is imported only when the source supplies sight curves.
    if (Source && Source->SightCurves())
        ImportVisibility();
}

// A section whose profile has fewer than two points cannot be projected,
// matched or capped; it is left out of the model (logged) so that the later
// steps never read an empty profile.
void TCSectionList::DropUnusableSections()
{
    const size_t before = CSections.size();
    // Erasing destroys the sections but keeps the order of the rest. Raw pointers to a dropped
    // section are invalid from here on, including its neighbours' links.
    std::erase_if(CSections, [](const std::unique_ptr<TCSection>& s) { return s->Points[0].size() < 2; });
    if (CSections.size() != before)
        LogLine("3D Road: " + std::to_string(before - CSections.size()) +
                " cross section(s) without a road profile left out");
    // Links are rebuilt for all remaining sections. If B is dropped from A, B, C, then A's next
    // becomes C and C's previous becomes A; the two ends get null.
    for (size_t i = 0; i < CSections.size(); ++i) {
        CSections[i]->PrevCSection = i > 0 ? CSections[i - 1].get() : nullptr;
        CSections[i]->NextCSection = i + 1 < CSections.size() ? CSections[i + 1].get() : nullptr;
    }
}

// The steps build on each other's results, so their order matters.
void TCSectionList::Update2()
{
    RegisterPoints();
    GetPointDistances();
    ProjectPoints3H();
    NormalizePoints3H();
    ProjectSidePointsH();
    GetTaskIndices();
    GetSegments();
    MatchFamilies();
    TesselateMain(TBreaklineLevel::tmNoBreaklines);
    ProjectSidePointsV();
    TesselateSides();
    ProjectPoints3V();
    TesselateCaps();
    LinkTriangles();
    LinkPointsToTriangles();
    // Has to follow the last step that adds vertices, since it sizes T3dVertices from
    // CSectionVertices. The streams are invalidated after it, once the new positions are in place.
    TransformHalCoordinates();
    InvalidateStreams();
}

// ---------------------------------------------------------------- set

TCSectionList* TCSectionListSet::NewCSectionList(int32_t RoadSetId, const TRoadModelSource* Source)
{
    auto l = std::make_unique<TCSectionList>(Source, T3dObject);
    // Parent is what carries the list's stream invalidation up to this set. RoadSetId is not
    // checked for duplicates.
    l->Parent = this;
    l->RoadSetId = RoadSetId;
    CSectionLists.push_back(std::move(l));
    return CSectionLists.back().get();
}

// Returns null when no list has the Id; if several do, the first one added wins.
TCSectionList* TCSectionListSet::GetCSectionListByRoadSetId(int32_t RoadSetId) const
{
    for (const auto& l : CSectionLists)
        if (l->RoadSetId == RoadSetId)
            return l.get();
    return nullptr;
}

// Order does not matter: {5, 3} matches lists 3 and 5. Equal counts plus membership prove the same
// roads only if the Ids passed in are distinct.
bool TCSectionListSet::ConsistsOfRoads(const std::vector<int32_t>& RoadSetIds) const
{
    if (RoadSetIds.size() != CSectionLists.size())
        return false;
    return std::all_of(RoadSetIds.begin(), RoadSetIds.end(), [&](int32_t id) { return ContainsRoad(id); });
}

// Refreshes each list's box before merging it. An empty list's inverted box changes nothing, since
// min with DBL_MAX and max with -DBL_MAX return the other operand.
void TCSectionListSet::CalculateBoundingBox()
{
    BoundingBox.Min = polyra::vcVector3(DBL_MAX, DBL_MAX, DBL_MAX);
    BoundingBox.Max = polyra::vcVector3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const auto& l : CSectionLists) {
        l->CalculateBoundingBox();
        for (int k = 0; k < 3; ++k) {
            BoundingBox.Min.Coords[k] = std::min(BoundingBox.Min.Coords[k], l->BoundingBox.Min.Coords[k]);
            BoundingBox.Max.Coords[k] = std::max(BoundingBox.Max.Coords[k], l->BoundingBox.Max.Coords[k]);
        }
    }
}

void TCSectionListSet::LightE(const polyra::vcTVector3& Direction, double Ambient)
{
    for (const auto& l : CSectionLists)
        l->LightE(Direction, Ambient);
}
void TCSectionListSet::LightR(const polyra::vcTVector3& Direction, double Ambient, double Diffuse1, double Diffuse2)
{
    for (const auto& l : CSectionLists)
        l->LightR(Direction, Ambient, Diffuse1, Diffuse2);
}
void TCSectionListSet::ImportVisibility()
{
    for (const auto& l : CSectionLists)
        l->ImportVisibility();
}
// The set's own flag is raised indirectly, through each list's Parent, so a set without lists
// leaves it unchanged.
void TCSectionListSet::InvalidateStreamsC()
{
    for (const auto& l : CSectionLists)
        l->InvalidateStreamsC();
}
void TCSectionListSet::InvalidateStreamsE()
{
    for (const auto& l : CSectionLists)
        l->InvalidateStreamsE();
}
void TCSectionListSet::InvalidateStreamsR()
{
    for (const auto& l : CSectionLists)
        l->InvalidateStreamsR();
}
void TCSectionListSet::InvalidateStreams()
{
    for (const auto& l : CSectionLists)
        l->InvalidateStreams();
}

}  // namespace vialtro

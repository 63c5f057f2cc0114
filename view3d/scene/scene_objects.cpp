/*
 * Keeps the 3D objects of a project: bare terrains shown by pointer, and roads on a clipped copy
 * of a terrain that the object owns. A road object is built in two steps, the road models, then
 * the ground clipped against them, with a digest of the inputs taken in between. A later digest
 * that differs makes the object be rebuilt or an earlier version put back. Picking works in the
 * object's local frame, whose origin is the corner of its bounding box. One block stores the
 * objects, a second the road models beyond the first.
 */
#include "view3d/scene/scene_objects.h"

#include "core/digest.h"
#include "core/error.h"
#include "core/memory_stream.h"
#include "core/log.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/drawing_turn.h"
#include "engine/matrices.h"
#include "engine/quad_tree.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "terrain/terrain_dem.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vialtro {

using namespace polyra;

namespace {

constexpr const char* BlockName = "Vialtro3d (2006.12.22)";
constexpr const char* MoreModelsBlockName = "Vialtro3d road models";
// The total sent with each report. A build of one road reports 0, then 1 while the ground is
// clipped, then 22 and 23, each out of 24.
constexpr int32_t UpdateSteps = 24;

// An empty callback is allowed: FollowRoads builds without progress and passes null.
void Report(const TProgressCallback& Callback, int32_t Index)
{
    if (Callback)
        Callback(Index, UpdateSteps);
}

}  // namespace

TRoadSetIds MakeRoadSetIds(std::initializer_list<int32_t> Ids) { return TRoadSetIds(Ids); }

// ---------------------------------------------------------------- road models

bool TT3dRoadSet::ConsistsOfRoads(const TRoadSetIds& Ids) const
{
    // With the counts equal, the order of the ids does not matter: 7 and 4 match models of road
    // sets 4 and 7, while 4 alone does not.
    if (Ids.size() != CSectionLists.size())
        return false;
    return std::all_of(Ids.begin(), Ids.end(), [&](int32_t id) {
        return std::any_of(CSectionLists.begin(), CSectionLists.end(),
                           [id](const auto& m) { return m->RoadSetId() == id; });
    });
}

// Models without a box are passed over. When none has one, the result is false and Box is left as
// the caller gave it.
bool TT3dRoadSet::GetBoundingBox(vcTAxisAlignedBox3& Box) const
{
    bool any = false;
    for (const auto& m : CSectionLists) {
        vcTAxisAlignedBox3 b;
        if (!m->GetBoundingBox(b))
            continue;
        // The first box found is taken whole, since Box holds nothing meaningful before it; later
        // ones widen it.
        if (!any)
            Box = b;
        else {
            Box.P1 = vcTVector3{{{std::min(Box.P1.X, b.P1.X), std::min(Box.P1.Y, b.P1.Y), std::min(Box.P1.Z, b.P1.Z)}}};
            Box.P2 = vcTVector3{{{std::max(Box.P2.X, b.P2.X), std::max(Box.P2.Y, b.P2.Y), std::max(Box.P2.Z, b.P2.Z)}}};
        }
        any = true;
    }
    return any;
}

// ---------------------------------------------------------------- one object

TT3dObject::TT3dObject(TVialtro3d* AOwner) : Owner(AOwner)
{
    // The id is one above the largest in the list at this moment, so ids 0, 4 and 2 give 5. Two
    // objects made before either is inserted get the same id. Without an owner, or with an empty
    // list, Id keeps its initial value.
    if (Owner && !Owner->T3dObjects.empty()) {
        int32_t largest = Owner->T3dObjects.front()->Id;
        for (const auto& o : Owner->T3dObjects)
            largest = std::max(largest, o->Id);
        Id = largest + 1;
    }
}

TT3dObject::~TT3dObject() = default;

// Shows a terrain that somebody else owns. ATerrain must not be the object's own copy, because
// that copy is destroyed before the pointer is stored.
void TT3dObject::SetTerrain(TTerrain* ATerrain)
{
    FOwnTerrain.reset();
    Terrain = ATerrain;
    TerrainId = ATerrain ? ATerrain->Id : -1;
    if (Terrain)
        Terrain->T3dObject = this;
}

// Takes over a terrain of its own. ATerrainId names the project terrain the copy came from, which
// TerrainGone and ModelsDigest look up later; it is passed apart from the copy, whose own Id is
// not consulted.
void TT3dObject::SetOwnTerrain(int32_t ATerrainId, std::unique_ptr<TTerrain> ATerrain)
{
    FOwnTerrain = std::move(ATerrain);
    Terrain = FOwnTerrain.get();
    TerrainId = ATerrainId;
    if (Terrain)
        Terrain->T3dObject = this;
}

void TT3dObject::CalculateBoundingBox()
{
    // The old corner is kept to detect, at the end, whether the local frame has moved.
    const vcTVector3 origin = BoundingBox.P1;
    vcTAxisAlignedBox3 roads;
    const bool hasRoads = CSectionListSet && CSectionListSet->GetBoundingBox(roads);
    if (Terrain && Terrain->CalculateExtentsPosition()) {
        const TTerrain& t = *Terrain;
        BoundingBox.P1 = vcTVector3{{{t.MinimumX, t.MinimumY, t.MinimumZ}}};
        BoundingBox.P2 = vcTVector3{{{t.MaximumX, t.MaximumY, t.MaximumZ}}};
        if (hasRoads) {
            // The ground's box is widened by the roads': ground heights 10 to 50 and road heights
            // 8 to 45 give 8 to 50.
            for (int i = 0; i < 3; ++i) {
                BoundingBox.P1.Coords[i] = std::min(BoundingBox.P1.Coords[i], roads.P1.Coords[i]);
                BoundingBox.P2.Coords[i] = std::max(BoundingBox.P2.Coords[i], roads.P2.Coords[i]);
            }
        }
    } else if (hasRoads)
        BoundingBox = roads;
    else
        BoundingBox = vcTAxisAlignedBox3{};
    // The terrain's 3D vertices lie in the object's frame, whose origin is
    // the box's corner: a terrain grown past the box moves that origin, and
    // the vertices made in the old frame are made again (else the view and
    // the exports place the ground off by the move).
    if (Terrain && !vcVector3Same(origin, BoundingBox.P1, 0)) {
        Terrain->UpdateStreamsC = Terrain->UpdateStreamsE = Terrain->UpdateStreamsR = true;
        // The tree's triangles were entered in the old frame, so picking finds nothing until
        // UpdateQuadTree runs again. The point tree needs no reset here, as UpdatePointTree
        // compares the origin itself.
        QuadTree.reset();
    }
}

vcTVector3 TT3dObject::TransformVector(double X, double Y, double Z) const
{
    // Project coordinates have their height in Z, the local frame has it in Y. With the box's
    // corner at (1000, 2000, 50), the point (1010, 2030, 58) becomes (10, 8, 30).
    return vcTVector3{{{X - BoundingBox.P1.X, Z - BoundingBox.P1.Z, Y - BoundingBox.P1.Y}}};
}

vcTVector3 TT3dObject::TransformVector(const vcTVector3& V) const { return TransformVector(V.X, V.Y, V.Z); }

// Writes a header record, then, for a road object, the first road model and the object's own
// terrain after that record. LoadFromStream reads them in the same order. Further road models go
// into the block written by SaveMoreRoadModels.
void TT3dObject::SaveToStream(TStream& St)
{
    TFieldWriter w(St);
    // Roads count here only together with an owned terrain, because the reader expects a terrain
    // to follow the model. Otherwise the header says no roads and holds -1 for the road set and
    // both stamps.
    const bool hasRoads = CSectionListSet && CSectionListSet->Count() > 0 && FOwnTerrain;
    const TT3dRoadModel* first = hasRoads ? &CSectionListSet->GetCSectionList(0) : nullptr;
    StreamBeginRecord(St);
    w.Int32(Id);
    w.AnsiText(Name);
    w.Bool(hasRoads);
    w.Int32(first ? first->RoadSetId() : -1);
    w.Int32(TerrainId);
    w.Int32(first ? first->RoadHorBuild() : -1);
    w.Int32(first ? first->RoadSecBuild() : -1);
    StreamEndRecord(St);
    if (first) {
        first->SaveToStream(St);
        // The flag is lent to the terrain for this one write and then cleared on both, so a later
        // save starts without it.
        FOwnTerrain->UsingMemoryStream = UsingMemoryStream;
        FOwnTerrain->SaveToStream(St);
        FOwnTerrain->UsingMemoryStream = false;
    }
    UsingMemoryStream = false;
}

// Returns false when the object cannot be used. Except when the header record itself is missing,
// the stream has then still been moved on as far as the object's parts were read, and the caller
// goes on with the next object.
bool TT3dObject::LoadFromStream(TStream& St, TVialtro3dHost& Host)
{
    bool hasRoads = false;
    int32_t roadSetId = -1;
    std::optional<std::pair<int32_t, int32_t>> stamps;
    const int32_t length = StreamReadRecord(St);
    if (length < 0) {
        UsingMemoryStream = false;
        return false;
    }
    {
        // Each field is stored only if the record was long enough to hold it, so a shorter record
        // leaves the remaining members at their initial values. A record that ends after the
        // terrain id, for instance, leaves the stamps empty.
        TFieldReader r(St, length);
        const int32_t id = r.Int32();
        if (r.Complete())
            Id = id;
        std::string name = r.AnsiText();
        if (r.Complete())
            Name = std::move(name);
        const uint8_t roads = r.Byte();
        if (r.Complete())
            hasRoads = roads != 0;
        const int32_t road = r.Int32();
        if (r.Complete())
            roadSetId = road;
        const int32_t terrain = r.Int32();
        if (r.Complete())
            TerrainId = terrain;
        // The stamps of the road and the sections the model was built
        // from: a model older than its road shows so after an open too.
        const int32_t horBuild = r.Int32();
        // Both stamps are read before the test, so they are taken as a pair or not at all.
        const int32_t secBuild = r.Int32();
        if (r.Complete())
            stamps = {horBuild, secBuild};
    }
    StreamEndRecord(St);
    bool usable = true;
    if (hasRoads) {
        CSectionListSet = std::make_unique<TT3dRoadSet>();
        std::unique_ptr<TT3dRoadModel> model = Host.NewCSectionList(roadSetId, *this);
        try {
            model->LoadFromStream(St);
            // The stored stamps are set after the model has been read; without them in the header
            // the model keeps what it has.
            if (stamps)
                model->SetBuildStamps(stamps->first, stamps->second);
        } catch (const EVialtroError& e) {
            // The model's stream has been read past: the terrain that
            // follows is read too, so that the next object starts right.
            LogLine("3D object \"" + Name + "\": the road model of road set " + std::to_string(roadSetId) + " (" +
                    Host.RoadSetName(roadSetId) + ") cannot be read (" + e.what() + "); the object is left out");
            usable = false;
        }
        model->InvalidateStreams();
        // The model stays where it is when its unique_ptr moves into the set, so this reference
        // remains valid for the call at the end of the branch.
        TT3dRoadModel& m = *model;
        CSectionListSet->CSectionLists.push_back(std::move(model));
        auto terrain = std::make_unique<TTerrain>(&Host.TerrainSet());
        terrain->UsingMemoryStream = UsingMemoryStream;
        terrain->LoadFromStream(St);
        terrain->UsingMemoryStream = false;
        TTerrainLayer* layer = terrain->NewLayer();
        for (TTerrainPoint& p : terrain->PointList)
            p.SetLayer(*terrain, layer);
        // The order matters: the terrain must be in place for the box to take it in, and the model
        // is moved into the local frame only once the box's corner is known.
        SetOwnTerrain(TerrainId, std::move(terrain));
        CalculateBoundingBox();
        m.TransformHalCoordinates(*this);
    } else {
        const int32_t terrainId = TerrainId;
        try {
            // A lookup that throws leaves the object without a terrain; only this object is
            // dropped, not the rest of the list.
            SetTerrain(Host.TerrainSet().GetTerrainById(terrainId));
        } catch (const std::exception&) {
            LogLine("3D object \"" + Name + "\" shows the terrain " + std::to_string(terrainId) +
                    ", which the project does not have; the object is left out");
            usable = false;
        }
    }
    UsingMemoryStream = false;
    return usable;
}

// Builds the tree that DoPicking and SupportHeight search, from vertices already in the local
// frame. An item's id is the triangle's index in its own terrain or road model, and the class
// tells the two kinds apart.
void TT3dObject::UpdateQuadTree()
{
    QuadTree = std::make_unique<vcTQuadTree>();
    QuadTree->MaxLevel = 6;
    if (Terrain) {
        const auto& v = Terrain->T3dVertices;
        const int32_t n = Terrain->TriangleCount();
        for (int32_t i = 0; i < n; ++i) {
            const auto& p = Terrain->TriangleList[size_t(i)].Points;
            // Triangles that name a missing vertex are passed over. With 12 vertices the valid
            // indexes are 0 to 11, so the points 4, 9 and 12 fail the test.
            if (p[0] < 0 || p[1] < 0 || p[2] < 0 || size_t(std::max({p[0], p[1], p[2]})) >= v.size())
                continue;
            const double* a = v[size_t(p[0])].Pos;
            const double* b = v[size_t(p[1])].Pos;
            const double* c = v[size_t(p[2])].Pos;
            QuadTree->Triangle(i, T3dClassTerrain, a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
        }
    }
    if (CSectionListSet)
        for (const auto& road : CSectionListSet->CSectionLists)
            for (int32_t i = 0; i < road->TriangleCount(); ++i) {
                const std::array<int32_t, 3> t = road->Triangle(i);
                QuadTree->Triangle(i, T3dClassRoad, road->T3dVertex(t[0]), road->T3dVertex(t[1]),
                                   road->T3dVertex(t[2]));
            }
    // Called once, after the terrain's and the roads' triangles have all been entered.
    QuadTree->Generate();
}

// Finds what the ray meets: in mode 0 a triangle of the tree and the road markers, in mode 1 a DEM
// cell. Any other mode finds nothing. Mode 0 needs UpdateQuadTree to have run before.
bool TT3dObject::DoPicking(const vcTVector3& Ro, const vcTVector3& Rd, double ElevationSum, int32_t TerrainMode,
                           double& T, THitWorld& HitWorld, TCamera* Camera)
{
    vcTVector3 ro = Ro;
    // The scene is drawn raised by ElevationSum, and lowering the ray is cheaper than raising
    // every triangle: a start at height 10 with a sum of 3 becomes 7. The hit point is therefore
    // in the frame without the raise.
    ro.Y -= ElevationSum;
    if (TerrainMode == 0) {
        if (!QuadTree)
            return false;
        QuadTree->RayBoxCount = 0;
        QuadTree->RayTriangleCount = 0;
        int32_t id, cls;
        double u, v;
        vcTVector3 p;
        if (!QuadTree->PickTriangle(ro, Rd, id, cls, u, v, T, p)) {
            // A marker can stand clear of the ground, so it is tried even on a miss. The result
            // stays false then, and a caller has to look at HitMarker to learn of it.
            if (Camera && HasRoads())
                PickMarkers(ro, Rd, ElevationSum, *Camera, T, HitWorld);
            return false;
        }
        HitWorld.ItemId = id;
        HitWorld.ItemClass = uint8_t(cls);
        HitWorld.WorldP = p;
        HitWorld.CSectionP = vcVector2(0, 0);
        // A road hit is placed on the section plane of the first road
        // model, which the road editing of the view works on.
        if (cls == T3dClassRoad && HasRoads()) {
            const TT3dRoadModel& road = CSectionListSet->GetCSectionList(0);
            if (id >= 0 && id < road.TriangleCount()) {
                const std::array<int32_t, 3> t = road.Triangle(id);
                const vcTVector2 a = road.CSectionVertex(t[0]);
                const vcTVector2 b = road.CSectionVertex(t[1]);
                const vcTVector2 c = road.CSectionVertex(t[2]);
                // Interpolates the section coordinates with the hit's weights, u for b, v for c
                // and the rest for a. With a (0, 7), b (4, 7), c (4, 9), u 0.5 and v 0.25 this
                // gives (3, 7.5).
                HitWorld.CSectionP = vcVector2(a.X + (b.X - a.X) * u + (c.X - a.X) * v,
                                               a.Y + (b.Y - a.Y) * u + (c.Y - a.Y) * v);
            }
        }
        // The markers come after the surface, so that T already holds its distance and a marker
        // box hidden behind the surface does not count.
        if (Camera && HasRoads())
            PickMarkers(ro, Rd, ElevationSum, *Camera, T, HitWorld);
        return true;
    }
    if (TerrainMode == 1) {
        TTerrainDEM* dem = Terrain ? Terrain->DEM.get() : nullptr;
        if (!dem)
            return false;
        dem->RayBoxCount = 0;
        dem->RayTriangleCount = 0;
        vcTVector3 p;
        if (!dem->PickTriangle(ro, Rd, T, p))
            return false;
        HitWorld.DEMCell = dem->CurrentCell;
        HitWorld.DEMTriangle = dem->CurrentTriangle;
        // A DEM hit is named by its cell and triangle, so no item index applies.
        HitWorld.ItemId = -1;
        HitWorld.WorldP = p;
        HitWorld.CSectionP = vcVector2(0, 0);
        return true;
    }
    return false;
}

// Prepares the tree of terrain points for DoPickPoint. It is kept while the terrain, its number of
// points and the frame's origin stay the same.
void TT3dObject::UpdatePointTree()
{
    const size_t n = Terrain ? Terrain->PointList.size() : 0;
    if (FPointsTerrain == Terrain && FPointsCount == n && vcVector3Same(FPointsOrigin, BoundingBox.P1, 0))
        return;
    FPointsTerrain = Terrain;
    FPointsCount = n;
    FPointsOrigin = BoundingBox.P1;
    // FPoints has an entry for every point, finite or not, so its indexes equal those of
    // PointList. The order list alone leaves points out.
    FPoints.resize(n);
    FPointOrder.clear();
    FPointNodes.clear();
    for (size_t i = 0; i < n; ++i) {
        const TTerrainPoint& p = Terrain->PointList[i];
        const vcTVector3 q = TransformVector(p.FX, p.FY, p.FZ);
        FPoints[i] = q;
        // A point that is not finite is shown nowhere, so never picked.
        if (std::isfinite(q.X) && std::isfinite(q.Y) && std::isfinite(q.Z))
            FPointOrder.push_back(int32_t(i));
    }
    // BuildPointNode reads its first point unconditionally, so it must not get an empty range.
    // Having no nodes is how DoPickPoint sees that there is nothing to pick.
    if (!FPointOrder.empty())
        BuildPointNode(0, int32_t(FPointOrder.size()));
}

// Builds the node over Count entries of FPointOrder from First and returns its index. Count must
// be at least 1. The slot is reserved before the children are built, so the root is node 0.
int32_t TT3dObject::BuildPointNode(int32_t First, int32_t Count)
{
    constexpr int32_t LeafSize = 8;
    const int32_t index = int32_t(FPointNodes.size());
    FPointNodes.emplace_back();
    vcTVector3 lo = FPoints[size_t(FPointOrder[size_t(First)])], hi = lo;
    int32_t minIndex = FPointOrder[size_t(First)];
    for (int32_t i = First; i < First + Count; ++i) {
        const int32_t k = FPointOrder[size_t(i)];
        lo = vcVector3Min(lo, FPoints[size_t(k)]);
        hi = vcVector3Max(hi, FPoints[size_t(k)]);
        minIndex = std::min(minIndex, k);
    }
    // Filled in a local and stored at the end: the recursive calls append to FPointNodes and may
    // move its storage, which would leave a reference into it dangling.
    TPointNode node;
    node.Center = vcVector3Scale(vcVector3Add(lo, hi), 0.5);
    // Half the diagonal of the box, so the sphere encloses it: sides of 6, 8 and 0 give a radius
    // of 5.
    node.Radius = vcVector3Length(vcVector3Subtract(hi, lo)) / 2;
    node.Lo = lo;
    node.Hi = hi;
    node.First = First;
    node.Count = Count;
    node.MinIndex = minIndex;
    if (Count > LeafSize) {
        const vcTVector3 size = vcVector3Subtract(hi, lo);
        // The split runs along the longest side, with ties going to X before Y before Z: sides 5,
        // 9 and 9 choose Y.
        const int axis = size.X >= size.Y && size.X >= size.Z ? 0 : (size.Y >= size.Z ? 1 : 2);
        const int32_t half = Count / 2;
        auto begin = FPointOrder.begin() + First;
        // Halving by count rather than by position keeps the tree shallow even when many points
        // coincide. Nine points become 4 and 5, both small enough to be leaves.
        std::nth_element(begin, begin + half, begin + Count, [&](int32_t A, int32_t B) {
            return FPoints[size_t(A)].Coords[axis] < FPoints[size_t(B)].Coords[axis];
        });
        node.Left = BuildPointNode(First, half);
        node.Right = BuildPointNode(First + half, Count - half);
    }
    FPointNodes[size_t(index)] = node;
    return index;
}

namespace {

// Whether the ray from Ro along Rd (t >= 0) meets the box [Lo, Hi].
bool RayMeetsBox(const vcTVector3& Ro, const vcTVector3& Rd, const vcTVector3& Lo, const vcTVector3& Hi)
{
    // Starting near at 0 rejects boxes wholly behind the ray's start and accepts a start inside
    // the box.
    double near = 0, far = HUGE_VAL;
    for (int i = 0; i < 3; ++i) {
        const double o = Ro.Coords[i], d = Rd.Coords[i];
        // A ray parallel to these two faces cannot be divided by its direction: it either lies
        // between them all along or misses the box.
        if (d == 0) {
            if (o < Lo.Coords[i] || o > Hi.Coords[i])
                return false;
            continue;
        }
        // The entry and exit on this axis come out reversed for a negative direction. From 2 along
        // -1 the side from -1 to 1 gives 3 and 1, swapped to 1 and 3.
        double a = (Lo.Coords[i] - o) / d, b = (Hi.Coords[i] - o) / d;
        if (a > b)
            std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
        if (near > far)
            return false;
    }
    return true;
}

}  // namespace

// Picks the terrain point with the lowest index among those shown less than a pixel from their
// foot on the ray, not the one nearest to the camera. The tree serves to skip groups of points
// that cannot qualify or cannot improve on the index already found.
bool TT3dObject::DoPickPoint(const vcTVector3& Ro, const vcTVector3& Rd, double ElevationSum, int32_t TerrainMode,
                             TCamera& Camera, THitWorld& HitWorld)
{
    if (TerrainMode != 0 || !Terrain)
        return false;
    UpdatePointTree();
    if (FPointNodes.empty())
        return false;
    vcTVector3 ro = Ro;
    ro.Y -= ElevationSum;
    const double length = vcVector3Length(Rd);
    // Written as a negation so that a NaN length is refused along with zero. The division below
    // needs a positive length.
    if (!(length > 0))
        return false;
    const vcTVector3 rd = vcVector3Scale(Rd, 1 / length);
    const vcTVector3 lift = vcTVector3{{{0, ElevationSum, 0}}};
    const vcTMatrix4 projection = Camera.GetProjectionTransform();
    // A point shown less than a pixel from its foot lies nearer the ray
    // than a pixel's width at its depth, and its depth is at most its
    // distance along the ray: per metre along the ray, the larger of the
    // pixel's two sides at unit depth (a slight margin for rounding).
    const double width = Camera.Viewport.Width > 0 ? Camera.Viewport.Width : 1;
    const double height = Camera.Viewport.Height > 0 ? Camera.Viewport.Height : 1;
    // For a projection of 1 across 1000 pixels and 2 across 400, the sides are 0.002 and 0.0025.
    // The larger is taken, so at 100 units along the ray a point may lie 0.25 away and still be
    // tested.
    double slope = std::max(2 / (projection[0][0] * width), 2 / (projection[1][1] * height)) * (1 + 1e-6);
    // A projection that gives no usable pixel size falls back on the camera's field of view and
    // the viewport's width.
    if (!(slope > 0) || !std::isfinite(slope))
        slope = 4 * std::tan(Camera.FOV / 2) / width;
    const vcTMatrix4 m = vcMatrix4Multiply(projection, Camera.GetViewTransform());
    // Puts a local point on the screen. The raise is added back first, as the camera sees the
    // raised scene. Points in front of the near limit or without a usable W have no place on the
    // screen. The vertical axis is flipped, since pixels count downwards.
    const auto screen = [&](const vcTVector3& W, vcTVector2& S) {
        const vcTVector4 c = vcMatrix4Transform(m, vcVector3To4(vcVector3Add(W, lift), 1));
        if (c.Z < 0 || c.W == 0)
            return false;
        S = vcVector2((c.X / c.W + 1) / 2 * Camera.Viewport.Width + Camera.Viewport.X,
                      (1 - c.Y / c.W) / 2 * Camera.Viewport.Height + Camera.Viewport.Y);
        return true;
    };
    int32_t best = INT32_MAX;
    // Depth first search takes one node off and puts at most two on, so the stack grows by one
    // entry per level. Halving the count of a 32-bit range gives far fewer than 128 levels.
    int32_t stack[128];
    int32_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TPointNode& node = FPointNodes[size_t(stack[--top])];
        // No point below this node can have a lower index: with point 40 found, a node starting at
        // 52 is skipped.
        if (node.MinIndex >= best)
            continue;
        const vcTVector3 c = vcVector3Subtract(node.Center, ro);
        // t is how far along the ray the node's centre lies, d how far off it. The reach is taken
        // at the node's far end, where a pixel covers most, so no qualifying point in the node is
        // lost.
        const double t = vcVector3Dot(c, rd);
        const double d = vcVector3Length(vcVector3Subtract(c, vcVector3Scale(rd, t)));
        const double reach = slope * (t + node.Radius) + 1e-9;
        // Drops a sphere wholly behind the start, or one that stays out of reach of the ray.
        if (t + node.Radius < 0 || d - node.Radius > reach)
            continue;
        // A point of the node that near the ray puts the ray within reach
        // of the node's box: the box widened by it must meet the ray.
        if (!RayMeetsBox(ro, rd, vcVector3Subtract(node.Lo, vcTVector3{{{reach, reach, reach}}}),
                         vcVector3Add(node.Hi, vcTVector3{{{reach, reach, reach}}})))
            continue;
        if (node.Left < 0) {
            for (int32_t i = node.First; i < node.First + node.Count; ++i) {
                const int32_t k = FPointOrder[size_t(i)];
                if (k >= best)
                    continue;
                const vcTVector3& p = FPoints[size_t(k)];
                const vcTVector3 q = vcVector3Subtract(p, ro);
                const double tp = vcVector3Dot(q, rd);
                // The same reach, now for the single point at its own distance, compared as
                // squares to spare a root.
                if (tp < 0 || vcVector3LengthSquared(vcVector3Subtract(q, vcVector3Scale(rd, tp))) >
                                  (slope * tp + 1e-9) * (slope * tp + 1e-9))
                    continue;
                const vcTVector3 foot = vcVector3Add(ro, vcVector3Scale(rd, tp));
                vcTVector2 sp, sf;
                // The reach was a coarse filter; the distance measured in pixels decides.
                if (screen(p, sp) && screen(foot, sf) && std::hypot(sp.X - sf.X, sp.Y - sf.Y) < 1)
                    best = k;
            }
            continue;
        }
        // The child with the earlier points is looked at first.
        const TPointNode& l = FPointNodes[size_t(node.Left)];
        const TPointNode& r = FPointNodes[size_t(node.Right)];
        // The stack gives back last what was put on first, so the child to be searched first goes
        // on second. A low index found early lets more nodes be skipped.
        if (l.MinIndex < r.MinIndex) {
            stack[top++] = node.Right;
            stack[top++] = node.Left;
        } else {
            stack[top++] = node.Left;
            stack[top++] = node.Right;
        }
    }
    if (best == INT32_MAX)
        return false;
    // Nothing else in HitWorld is changed, so its other members still tell of whatever was picked
    // before.
    HitWorld.ItemId = best;
    return true;
}

namespace {

// The distance along the ray to the unit box around the origin that M
// places, or a negative value when the ray misses it.
double RayToPlacedUnitBox(const vcTVector3& Ro, const vcTVector3& Rd, const vcTMatrix4& M)
{
    vcTMatrix4 inverse;
    try {
        inverse = vcInvert4(M);
    } catch (const std::exception&) {
        // A transform that cannot be inverted, such as a box flattened to nothing, counts as a
        // miss.
        return -1;
    }
    const vcTVector3 o = vcMatrix4TransformPoint(inverse, Ro);
    // The direction is the difference of two transformed points, which cancels the transform's
    // translation.
    const vcTVector3 e = vcVector3Subtract(vcMatrix4TransformPoint(inverse, vcVector3Add(Ro, Rd)), o);
    double near = -HUGE_VAL, far = HUGE_VAL;
    for (int i = 0; i < 3; ++i) {
        if (e.Coords[i] == 0) {
            if (o.Coords[i] < -0.5 || o.Coords[i] > 0.5)
                return -1;
            continue;
        }
        // A start at -3 with direction 2 enters at 1.25 and leaves at 1.75.
        double t1 = (-0.5 - o.Coords[i]) / e.Coords[i], t2 = (0.5 - o.Coords[i]) / e.Coords[i];
        if (t1 > t2)
            std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
    }
    // The box is missed when the ranges do not overlap, and also when it lies entirely behind. A
    // start inside gives 0.
    if (near > far || far < 0)
        return -1;
    return near >= 0 ? near : 0;
}

}  // namespace

// Looks for the two markers of the first road model, so the object must have roads, as both
// callers check. Ro is the ray's start already lowered by ElevationSum. T is the distance to beat
// and is replaced by that of a marker hit.
void TT3dObject::PickMarkers(const vcTVector3& Ro, const vcTVector3& Rd, double ElevationSum, TCamera& Camera,
                             double& T, THitWorld& HitWorld)
{
    const TT3dRoadModel& road = CSectionListSet->GetCSectionList(0);
    const vcTVector3 lift = vcTVector3{{{0, ElevationSum, 0}}};
    HitWorld.HitMarker = false;
    for (int32_t side = 0; side < 2; ++side) {
        if (!road.MarkerValid(side))
            continue;
        const vcTMatrix4 m = road.MarkerTransform(side);
        const double box = RayToPlacedUnitBox(Ro, Rd, m);
        // A box hit must be nearer than what was found so far, so the second marker can still take
        // over from the first. The looser test by screen distance applies only while no marker has
        // been hit.
        if (box >= 0 && box < T) {
            HitWorld.HitMarker = true;
            HitWorld.HitMarkerSide = side;
            T = box;
        } else if (!HitWorld.HitMarker) {
            // Near enough on the screen counts too: the marker's origin and
            // its foot on the ray at most 6 pixels apart.
            const vcTVector3 origin = vcVector3(m[0][3], m[1][3], m[2][3]);
            // Projects the marker's origin on the ray. Dividing by the squared length makes t
            // count in lengths of Rd, so it is multiplied by the length when stored in T.
            const double t = vcVector3Dot(vcVector3Subtract(origin, Ro), Rd) / vcVector3LengthSquared(Rd);
            const vcTVector3 foot = vcVector3Add(Ro, vcVector3Scale(Rd, t));
            vcTVector2 so, sf;
            if (Camera.WorldToScreen(vcVector3Add(origin, lift), so) &&
                Camera.WorldToScreen(vcVector3Add(foot, lift), sf) && std::hypot(so.X - sf.X, so.Y - sf.Y) <= 6) {
                HitWorld.HitMarker = true;
                HitWorld.HitMarkerSide = side;
                T = t * vcVector3Length(Rd);
            }
        }
        if (HitWorld.HitMarker)
            road.GetPositionOfPoint(Ro, Rd, HitWorld.HitMarkerPosition);
    }
}

int32_t TT3dObject::FrameCount() const { return HasRoads() ? CSectionListSet->GetCSectionList(0).FrameCount() : 0; }

// As with FrameCount, the first road model answers for the object; without roads the frame is a
// default one.
TT3dRoadFrame TT3dObject::GetFrame(double Position) const
{
    return HasRoads() ? CSectionListSet->GetCSectionList(0).GetFrame(Position) : TT3dRoadFrame{};
}

// Height of the surface above the local position X, Z. Without a tree, or with nothing there, it
// is 0, which in the local frame is the bottom of the box.
double TT3dObject::SupportHeight(double X, double Z) const
{
    if (!QuadTree)
        return 0;
    int32_t id, cls;
    vcTVector3 p;
    return QuadTree->PickTriangle(X, Z, id, cls, p) ? p.Y : 0;
}

// ---------------------------------------------------------------- the list

TVialtro3d::~TVialtro3d() = default;

// An index outside the list throws, whereas the lookups by id or contents report a miss as null or
// -1.
TT3dObject* TVialtro3d::GetT3dObject(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("3D object not found");
    return T3dObjects[size_t(Index)].get();
}

TT3dObject* TVialtro3d::GetT3dObjectById(int32_t Id) const
{
    const int32_t i = GetT3dObjectIndex(Id);
    return i < 0 ? nullptr : T3dObjects[size_t(i)].get();
}

int32_t TVialtro3d::GetT3dObjectIndex(int32_t Id) const
{
    for (size_t i = 0; i < T3dObjects.size(); ++i)
        if (T3dObjects[i]->Id == Id)
            return int32_t(i);
    return -1;
}

int32_t TVialtro3d::GetT3dObjectIndex(const TT3dObject* Object) const
{
    for (size_t i = 0; i < T3dObjects.size(); ++i)
        if (T3dObjects[i].get() == Object)
            return int32_t(i);
    return -1;
}

// Finds the object that shows the terrain alone: one that has a road set is passed over even if it
// stands on the same terrain.
int32_t TVialtro3d::GetT3dObjectIndexByContents(int32_t TerrainId) const
{
    for (size_t i = 0; i < T3dObjects.size(); ++i)
        if (!T3dObjects[i]->CSectionListSet && T3dObjects[i]->TerrainId == TerrainId)
            return int32_t(i);
    return -1;
}

// The roads must match as a whole, so an object with roads 4 and 7 is not found when 4 alone is
// asked for.
int32_t TVialtro3d::GetT3dObjectIndexByContents(int32_t TerrainId, const TRoadSetIds& RoadSetIds) const
{
    for (size_t i = 0; i < T3dObjects.size(); ++i) {
        const TT3dObject& o = *T3dObjects[i];
        if (o.CSectionListSet && o.TerrainId == TerrainId && o.CSectionListSet->ConsistsOfRoads(RoadSetIds))
            return int32_t(i);
    }
    return -1;
}

int32_t TVialtro3d::GetT3dObjectIndexByContents(const TRoadSetIds& RoadSetIds) const
{
    for (size_t i = 0; i < T3dObjects.size(); ++i) {
        const TT3dObject& o = *T3dObjects[i];
        if (o.CSectionListSet && o.CSectionListSet->ConsistsOfRoads(RoadSetIds))
            return int32_t(i);
    }
    return -1;
}

std::unique_ptr<TT3dObject> TVialtro3d::NewT3dObject() { return std::make_unique<TT3dObject>(this); }

// Appending moves no other object, so LastUpdated stays right as it is. The host is told once the
// object is in the list.
TT3dObject& TVialtro3d::InsertT3dObject(std::unique_ptr<TT3dObject> Object)
{
    T3dObjects.push_back(std::move(Object));
    TT3dObject& o = *T3dObjects.back();
    Host.RegisterT3dObject(o);
    return o;
}

// The returned pointer is dropped, which destroys the object; references to it are dead after this
// call.
void TVialtro3d::RemoveT3dObject(TT3dObject* Object) { TakeT3dObject(Object); }

// Removes the object and hands its ownership to the caller, or returns null if it is not in the
// list.
std::unique_ptr<TT3dObject> TVialtro3d::TakeT3dObject(TT3dObject* Object)
{
    const int32_t i = GetT3dObjectIndex(Object);
    if (i < 0)
        return nullptr;
    // Keeps the index on the same object: with LastUpdated 3, taking object 1 makes it 2, and
    // taking object 3 itself makes it -1.
    if (LastUpdated == i)
        LastUpdated = -1;
    else if (LastUpdated > i)
        --LastUpdated;
    std::unique_ptr<TT3dObject> owned = std::move(T3dObjects[size_t(i)]);
    T3dObjects.erase(T3dObjects.begin() + i);
    // The object is out of the list but still alive when the host is told.
    Host.UnregisterT3dObject(*owned);
    // The project terrain it showed stays, without a link to it.
    if (!owned->OwnsTerrain() && owned->Terrain && owned->Terrain->T3dObject == owned.get())
        owned->Terrain->T3dObject = nullptr;
    return owned;
}

// Puts an object back at a given place, limited to the ends of the list. It restores the terrain's
// link, which TakeT3dObject cleared.
TT3dObject& TVialtro3d::InsertT3dObjectAt(int32_t Index, std::unique_ptr<TT3dObject> Object)
{
    const int32_t at = std::clamp(Index, 0, Count());
    // An object at or after the place moves up by one: inserting at 1 turns a LastUpdated of 1
    // into 2. The value -1 is never shifted, since the place is at least 0.
    if (LastUpdated >= at)
        ++LastUpdated;
    TT3dObject& o = **T3dObjects.insert(T3dObjects.begin() + at, std::move(Object));
    if (!o.OwnsTerrain() && o.Terrain)
        o.Terrain->T3dObject = &o;
    Host.RegisterT3dObject(o);
    return o;
}

// Makes the new terrain's object the last updated one, after keeping the previous index in the
// object itself.
TT3dObject& TVialtro3d::AddTerrain(TTerrain& Terrain)
{
    std::unique_ptr<TT3dObject> o = NewT3dObject();
    o->Name = Terrain.Name;
    o->SetTerrain(&Terrain);
    o->LastUpdatedBefore = LastUpdated;
    TT3dObject& inserted = InsertT3dObject(std::move(o));
    LastUpdated = Count() - 1;
    return inserted;
}

// True when an object's copied ground has lost its source: the terrain is no longer in the
// project, or its mode has changed. An object showing a project terrain directly gives false. The
// lookup's exception for a missing id is taken as the answer.
bool TVialtro3d::TerrainGone(const TT3dObject& Object) const
{
    if (!Object.OwnsTerrain() || !Object.Terrain)
        return false;
    const TTerrain* source = nullptr;
    try {
        source = Host.TerrainSet().GetTerrainById(Object.TerrainId);
    } catch (const EVialtroError&) {
    }
    return !source || source->TerrainMode != Object.Terrain->TerrainMode;
}

// Stops at the first road that is not ready and leaves that road's message. No ids, or no current
// terrain, is no obstacle.
bool TVialtro3d::ValidateRoads(const TRoadSetIds& RoadSetIds, std::string& ErrorMessage)
{
    const TTerrain* current = Host.CurrentTerrain();
    if (current && current->TerrainMode == 1) {
        ErrorMessage = TranslateText("Η λειτουργία δεν είναι δυνατή με έδαφος τύπου DEM.");
        return false;
    }
    for (const int32_t id : RoadSetIds)
        if (!Host.IsRoadReadyFor3D(id, ErrorMessage))
            return false;
    return true;
}

// First half of a build: each road model is made for the new object and calculated. The object is
// not in the list yet, so a model that throws leaves the scene untouched.
std::unique_ptr<TT3dObject> TVialtro3d::StartRoadObject(const TRoadSetIds& RoadSetIds)
{
    std::unique_ptr<TT3dObject> object = NewT3dObject();
    object->CSectionListSet = std::make_unique<TT3dRoadSet>();
    for (const int32_t id : RoadSetIds) {
        object->CSectionListSet->CSectionLists.push_back(Host.NewCSectionList(id, *object));
        object->CSectionListSet->CSectionLists.back()->Update1();
    }
    return object;
}

// Second half of a build: gives the object ground clipped by its roads. The object must come from
// StartRoadObject, with its models calculated.
void TVialtro3d::FinishRoadObject(TT3dObject& Object, int32_t TerrainId, const TProgressCallback& Progress)
{
    TTerrain* source = Host.TerrainSet().GetTerrainById(TerrainId);
    if (!source)
        throw EVialtroError("Terrain " + std::to_string(TerrainId) + " not found");
    // The clipping starts from a copy, so the project's terrain keeps its full surface. Each road
    // then cuts what the previous one left.
    auto copy = std::make_unique<TTerrain>(&Host.TerrainSet());
    copy->CopyFrom(*source);
    for (int32_t index = 0; index < Object.CSectionListSet->Count(); ++index) {
        TT3dRoadModel& road = Object.CSectionListSet->GetCSectionList(index);
        const int32_t step = index + 1;
        std::unique_ptr<TTerrain> clipped =
            Host.ClipAgainstRoad(*copy, road, [&](int32_t, int32_t) { Report(Progress, step); });
        // Clipping gives a new terrain, so the name is put on it each time. The input may be
        // released only after the call, which is why the result first lands in its own variable.
        clipped->Name = source->Name;
        copy = std::move(clipped);
    }
    Object.SetOwnTerrain(TerrainId, std::move(copy));
    Report(Progress, 22);
    Object.CalculateBoundingBox();
    // Runs when the clipped ground is in place and the box, and with it the local frame, is
    // settled.
    for (const auto& road : Object.CSectionListSet->CSectionLists)
        road->Update2();
}

// Sums up what an object is built from: the terrain's id, each road's id and saved bytes in their
// order, and the source terrain. Both callers take it after StartRoadObject and before
// FinishRoadObject, so that two digests compare models at the same stage.
TVialtro3d::TModelsDigest TVialtro3d::ModelsDigest(const TT3dObject& Object)
{
    TSha256 digest;
    digest.Add(&Object.TerrainId, sizeof Object.TerrainId);
    TMemoryStream bytes;
    for (const auto& road : Object.CSectionListSet->CSectionLists) {
        const int32_t id = road->RoadSetId();
        digest.Add(&id, sizeof id);
        bytes.Clear();
        road->SaveToStream(bytes);
        digest.Add(bytes.Memory(), size_t(bytes.DataSize()));
    }
    // The ground: a point deleted or moved, a triangle changed, rebuilds
    // the object as its roads' edits do.
    const TTerrain* source = nullptr;
    try {
        // The project's terrain is read, not the object's clipped copy, since the edits happen
        // there. If it is missing, the roads alone make up the digest.
        source = Host.TerrainSet().GetTerrainById(Object.TerrainId);
    } catch (const EVialtroError&) {
    }
    if (source) {
        const int64_t counts[] = {source->TerrainMode, source->PointCount(), source->TriangleCount()};
        digest.Add(counts, sizeof counts);
        for (const TTerrainPoint& p : source->PointList) {
            const double xyz[] = {p.X(), p.Y(), p.Z()};
            digest.Add(xyz, sizeof xyz);
        }
        for (const TTerrainTriangle& t : source->TriangleList)
            digest.Add(t.Points.data(), sizeof(int32_t) * t.Points.size());
    }
    return digest.Finish();
}

// Builds the object of these roads on this terrain, or replaces the one that exists, and returns
// it. The new object goes to the end of the list.
TT3dObject* TVialtro3d::UpdateT3dObject(int32_t TerrainId, const TRoadSetIds& RoadSetIds,
                                        const TProgressCallback& AProgressCallback)
{
    UpdateT3dObjectCallback = AProgressCallback;
    // The destructor clears the stored callback on every way out, exceptions included.
    struct TCallbackReset {
        TProgressCallback& Callback;
        ~TCallbackReset() { Callback = nullptr; }
    } reset{UpdateT3dObjectCallback};
    TTerrain* source = Host.TerrainSet().GetTerrainById(TerrainId);
    std::string name;
    // Roads A and B on terrain Ground give "A, B, Ground". TerrainRenamedIn3d relies on the comma
    // before the terrain's name.
    for (const int32_t id : RoadSetIds)
        name += Host.RoadSetName(id) + ", ";
    name += source->Name;
    // The object being rebuilt stays in the list until its successor is
    // built, so that a build that fails leaves the scene as it was.
    const int32_t existing = GetT3dObjectIndexByContents(TerrainId, RoadSetIds);
    if (existing >= 0)
        name = T3dObjects[size_t(existing)]->Name;
    Report(AProgressCallback, 0);
    std::unique_ptr<TT3dObject> object = StartRoadObject(RoadSetIds);
    object->Name = name;
    object->TerrainId = TerrainId;
    // Taken before the ground is clipped, the stage at which FollowRoads takes its own.
    const TModelsDigest builtFrom = ModelsDigest(*object);
    FinishRoadObject(*object, TerrainId, AProgressCallback);
    if (existing >= 0) {
        const int32_t oldId = T3dObjects[size_t(existing)]->Id;
        // What is remembered under the old id goes with it, since the new object may receive the
        // same id.
        FBuiltFrom.erase(oldId);
        FKept.erase(oldId);
        FLeftOut.erase(oldId);
        FToldLeftOut.erase(oldId);
        RemoveT3dObject(T3dObjects[size_t(existing)].get());
        // The id as the list stands after the removal.
        object->Id = NewT3dObject()->Id;
    }
    FBuiltFrom[object->Id] = builtFrom;
    FKept.erase(object->Id);
    // FNewRoadObjectId is set just while the object is inserted, so the host's registration can
    // tell a new road object from a rebuilt one. The destructor resets it if the insertion throws.
    struct TNewRoadObject {
        int32_t& Id;
        ~TNewRoadObject() { Id = -1; }
    } told{FNewRoadObjectId};
    told.Id = existing < 0 ? object->Id : -1;
    // Looked up before the insertion; the new object is appended, so the index still holds
    // afterwards.
    const int32_t terrainAlone = GetT3dObjectIndexByContents(TerrainId);
    TT3dObject& inserted = InsertT3dObject(std::move(object));
    told.Id = -1;
    // The next 3D window's view, which would have shown the terrain alone,
    // shows the new road on it.
    if (existing < 0 && LastUpdated >= 0 && LastUpdated == terrainAlone)
        LastUpdated = GetT3dObjectIndex(&inserted);
    Report(AProgressCallback, 23);
    NoteSectionsLeftOut(inserted.Id, inserted);
    return &inserted;
}

// Brings the road objects up to date with their roads and ground, and returns whether any was
// replaced. An object whose terrain is gone, whose roads are not ready or whose build fails stays
// as it is.
bool TVialtro3d::FollowRoads()
{
    // Reading the roads again (their operating speeds computed afresh)
    // changes nothing of the project: the views are told of an object
    // rebuilt, not of the reading.
    THeldProjectChanges held;
    bool changed = false;
    for (int32_t i = 0; i < Count(); ++i) {
        TT3dObject& current = *T3dObjects[size_t(i)];
        if (!current.HasRoads() || !current.OwnsTerrain() || TerrainGone(current))
            continue;
        TRoadSetIds ids;
        for (const auto& road : current.CSectionListSet->CSectionLists)
            ids.push_back(road->RoadSetId());
        std::string why;
        if (!ValidateRoads(ids, why))
            continue;
        std::unique_ptr<TT3dObject> fresh;
        try {
            fresh = StartRoadObject(ids);
        } catch (const EVialtroError&) {
            continue;
        }
        fresh->TerrainId = current.TerrainId;
        // What the roads give now is what the object shows once followed.
        NoteSectionsLeftOut(current.Id, *fresh);
        const TModelsDigest now = ModelsDigest(*fresh);
        const auto built = FBuiltFrom.find(current.Id);
        // Without a digest to compare with, as after a load, the object is taken as current and
        // today's digest becomes its reference.
        if (built == FBuiltFrom.end()) {
            FBuiltFrom[current.Id] = now;
            continue;
        }
        if (built->second == now)
            continue;
        const int32_t id = current.Id;
        const TModelsDigest before = built->second;
        std::vector<TKeptObject>& kept = FKept[id];
        // An edit that was taken back gives the digest of an earlier version. That version is put
        // back without clipping the ground again.
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&now](const TKeptObject& k) { return k.BuiltFrom == now && k.Object; });
        std::unique_ptr<TT3dObject> replacement;
        if (same != kept.end()) {
            replacement = std::move(same->Object);
            kept.erase(same);
        } else {
            try {
                FinishRoadObject(*fresh, current.TerrainId, nullptr);
            } catch (const EVialtroError&) {
                continue;
            }
            // The replacement takes over the id, which the digests and kept versions are filed
            // under.
            fresh->Id = id;
            fresh->Name = current.Name;
            replacement = std::move(fresh);
        }
        // The place in the list and the object last updated stay as they
        // were: the list saves as it would have, had the object been built
        // from these roads in the first place.
        const int32_t lastUpdated = LastUpdated;
        std::unique_ptr<TT3dObject> old = TakeT3dObject(&current);
        InsertT3dObjectAt(i, std::move(replacement));
        LastUpdated = lastUpdated;
        // The replaced object is filed under the digest it was built from. Beyond the limit the
        // oldest, at the front, is dropped.
        kept.push_back(TKeptObject{before, std::move(old)});
        if (kept.size() > MaxKeptVersions)
            kept.erase(kept.begin());
        FBuiltFrom[id] = now;
        changed = true;
    }
    return changed;
}

// Remembers which sections the road models leave out, and tells of them only when the list differs
// from the one last told, as FollowRoads may come here many times with the same result.
void TVialtro3d::NoteSectionsLeftOut(int32_t ObjectId, const TT3dObject& BuiltFrom)
{
    std::vector<TRoadLeftOut> roads;
    if (BuiltFrom.CSectionListSet)
        for (const auto& road : BuiltFrom.CSectionListSet->CSectionLists) {
            TRoadLeftOut r{road->RoadSetId(), road->SectionsLeftOut()};
            if (r.Sections.Count > 0)
                roads.push_back(std::move(r));
        }
    if (roads.empty()) {
        // Forgetting what was told as well means the same omission is reported afresh if it comes
        // back.
        FLeftOut.erase(ObjectId);
        FToldLeftOut.erase(ObjectId);
        return;
    }
    FLeftOut[ObjectId] = roads;
    std::vector<TRoadLeftOut>& told = FToldLeftOut[ObjectId];
    if (told == roads)
        return;
    told = roads;
    const std::vector<std::string> lines = LeftOutLines(roads);
    for (const std::string& line : lines)
        LogLine(line);
    if (OnSectionsLeftOut)
        OnSectionsLeftOut(lines);
}

std::vector<std::string> TVialtro3d::LeftOutLines(const std::vector<TRoadLeftOut>& Roads) const
{
    std::vector<std::string> lines;
    for (const TRoadLeftOut& r : Roads) {
        // The name is asked for when the text is made, so SectionsLeftOut shows a road set's
        // present name.
        const std::string name = Host.RoadSetName(r.RoadSetId);
        const std::string at = ChainageText(r.Sections.FirstChainage);
        if (r.Sections.Count == 1)
            lines.push_back(TranslateTextFmt(
                "[3D] Το 3D μοντέλο του δρόμου \"%s\" παραλείπει 1 από τις %d διατομές του, τη διατομή %s στη Χ.Θ. "
                "%s: ο δρόμος μετακινήθηκε αφότου υπολογίστηκε και δεν βρίσκεται πια σε θέση διατομής του. Κάντε "
                "Ενημέρωση Διατομών του δρόμου (Χάραξη > Ενημέρωση Διατομών) για να μπει στο μοντέλο.",
                {name, r.Sections.Of, r.Sections.FirstName, at}));
        else
            lines.push_back(TranslateTextFmt(
                "[3D] Το 3D μοντέλο του δρόμου \"%s\" παραλείπει %d από τις %d διατομές του, πρώτη τη διατομή %s "
                "στη Χ.Θ. %s: ο δρόμος μετακινήθηκε αφότου υπολογίστηκαν και δεν βρίσκονται πια σε θέσεις διατομών "
                "του. Κάντε Ενημέρωση Διατομών του δρόμου (Χάραξη > Ενημέρωση Διατομών) για να μπουν στο μοντέλο.",
                {name, r.Sections.Count, r.Sections.Of, r.Sections.FirstName, at}));
    }
    return lines;
}

std::vector<std::string> TVialtro3d::SectionsLeftOut(int32_t ObjectId) const
{
    const auto found = FLeftOut.find(ObjectId);
    return found == FLeftOut.end() ? std::vector<std::string>() : LeftOutLines(found->second);
}

bool TVialtro3d::FollowRoadsWhenDue()
{
    if (!FRoadsFollowDue)
        return false;
    std::lock_guard<std::recursive_mutex> turn(polyra::vcDrawingTurn());
    // Cleared before the roads are read, so a request made while following is kept for the next
    // time.
    FRoadsFollowDue = false;
    return FollowRoads();
}

void TVialtro3d::CreateTerrainObjects()
{
    for (const auto& terrain : Host.TerrainSet().Terrains)
        AddTerrain(*terrain);
    // Each AddTerrain points the index at its own object; after filling the whole list none is to
    // count as updated.
    LastUpdated = -1;
}

// Writes the number of objects, the objects and a last record with LastUpdated, in the order
// LoadFromStream expects.
void TVialtro3d::SaveToStream(TStream& St)
{
    TFieldWriter w(St);
    w.Int32(Count());
    for (const auto& o : T3dObjects)
        o->SaveToStream(St);
    StreamBeginRecord(St);
    // Where the background update got to: no data of the project, left
    // aside when the project compares itself with its file.
    w.Int32(TProject::WritingForComparison() ? -1 : LastUpdated);
    StreamEndRecord(St);
}

void TVialtro3d::LoadFromStream(TStream& St)
{
    // Digests and kept versions are filed by object id, and the ids read now may belong to other
    // objects.
    FBuiltFrom.clear();
    FKept.clear();
    FRoadsFollowDue = false;
    FLeftOut.clear();
    FToldLeftOut.clear();
    TFieldReader head(St);
    const int32_t stored = head.Int32();
    // Every object takes at least a record's size: a count beyond the
    // bytes that remain is damage, not a list.
    const int64_t remaining = St.Size() - St.Position();
    // With 40 bytes left, a stored count of 1000 is cut to 10, at 4 bytes for the smallest object.
    // A negative count gives none.
    const int32_t count = head.Complete() && stored > 0 ? int32_t(std::min<int64_t>(stored, remaining / 4)) : 0;
    if (head.Complete() && stored != count)
        LogLine("The 3D block counts " + std::to_string(stored) + " objects; " + std::to_string(count) + " are read");
    for (int32_t i = 0; i < count && St.Position() < St.Size(); ++i) {
        std::unique_ptr<TT3dObject> o = NewT3dObject();
        // An object that cannot be used is dropped here, and the loop goes on from where its
        // reading ended.
        if (o->LoadFromStream(St, Host))
            InsertT3dObject(std::move(o));
    }
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TFieldReader r(St, length);
        const int32_t last = r.Int32();
        if (r.Complete())
            LastUpdated = last;
        StreamEndRecord(St);
    }
    // Objects left out make the list shorter than when the index was stored: an index of 2 with
    // two objects read becomes -1.
    if (LastUpdated >= Count() || LastUpdated < -1)
        LastUpdated = -1;
}

// Stores the second and later road models, for which an object's own record has no room. Each
// object gets a record with its id and the number of models, then a record with the road set id
// and the model's stream for each.
void TVialtro3d::SaveMoreRoadModels(TStream& St) const
{
    TFieldWriter w(St);
    for (const auto& o : T3dObjects) {
        // SaveToStream writes the first model only for an object with its own terrain, so the
        // others follow the same rule.
        if (!o->CSectionListSet || o->CSectionListSet->Count() < 2 || !o->OwnsTerrain())
            continue;
        StreamBeginRecord(St);
        w.Int32(o->Id);
        w.Int32(o->CSectionListSet->Count() - 1);
        StreamEndRecord(St);
        for (int32_t i = 1; i < o->CSectionListSet->Count(); ++i) {
            StreamBeginRecord(St);
            w.Int32(o->CSectionListSet->GetCSectionList(i).RoadSetId());
            StreamEndRecord(St);
            o->CSectionListSet->GetCSectionList(i).SaveToStream(St);
        }
    }
}

// The objects must have been read before, as their ids are looked up here. Reading ends where no
// further record is found.
void TVialtro3d::LoadMoreRoadModels(TStream& St)
{
    for (int32_t length; (length = StreamReadRecord(St)) >= 0;) {
        int32_t id = 0, more = 0;
        {
            TFieldReader r(St, length);
            id = r.Int32();
            more = r.Int32();
            if (!r.Complete())
                more = 0;
        }
        StreamEndRecord(St);
        TT3dObject* o = GetT3dObjectById(id);
        for (int32_t i = 0; i < more; ++i) {
            const int32_t roadLength = StreamReadRecord(St);
            if (roadLength < 0)
                return;
            int32_t roadSetId = -1;
            {
                TFieldReader r(St, roadLength);
                roadSetId = r.Int32();
            }
            StreamEndRecord(St);
            // Stands in for an object that is not in the list, so the model's stream can still be
            // read past. It is declared before the model and so outlives it.
            TT3dObject none(nullptr);
            std::unique_ptr<TT3dRoadModel> model = Host.NewCSectionList(roadSetId, o ? *o : none);
            bool read = true;
            try {
                model->LoadFromStream(St);
            } catch (const EVialtroError& e) {
                LogLine("3D object " + std::to_string(id) + ": a road model of road set " + std::to_string(roadSetId) +
                        " (" + Host.RoadSetName(roadSetId) + ") cannot be read (" + e.what() + "); it is left out");
                read = false;
            }
            // A model of an object that was left out, or of one without
            // roads, is read past and dropped.
            if (!read || !o || !o->CSectionListSet)
                continue;
            model->InvalidateStreams();
            o->CSectionListSet->CSectionLists.push_back(std::move(model));
        }
        // The box now takes in every model, and the local frame with it.
        if (o && o->CSectionListSet && more > 0) {
            // The box comes first, because its corner is the origin the models are then moved to.
            // The first model is moved again too.
            o->CalculateBoundingBox();
            for (const auto& m : o->CSectionListSet->CSectionLists)
                m->TransformHalCoordinates(*o);
        }
    }
}

void TVialtro3d::Load(TKesFile& AFile)
{
    TRecordStream st(AFile, BlockName);
    // Without a stored block, or in safe mode, the scene starts with one object per project
    // terrain.
    if (!st.HasBlock() || Host.SafeMode()) {
        CreateTerrainObjects();
        return;
    }
    LoadFromStream(st);
    TRecordStream more(AFile, MoreModelsBlockName);
    if (more.HasBlock())
        LoadMoreRoadModels(more);
}

void TVialtro3d::Save(TKesFile& AFile)
{
    // The block holds the road objects of the roads as the last step left
    // them.
    FollowRoadsWhenDue();
    {
        TRecordStream st = TRecordStream::CreateNew(AFile, BlockName);
        SaveToStream(st);
        st.Close();
    }
    TRecordStream more = TRecordStream::CreateNew(AFile, MoreModelsBlockName);
    SaveMoreRoadModels(more);
    more.Close();
}

// Called after the rename, with Terrain.Name already new. Objects with roads are changed only
// where their name ends in the old terrain name.
void TerrainRenamedIn3d(TProject& Project, const TTerrain& Terrain, const std::string& OldName)
{
    auto* scene = dynamic_cast<TVialtro3d*>(Project.Vialtro3d.get());
    if (!scene)
        return;
    bool renamed = false;
    const std::string oldEnd = ", " + OldName;
    for (int32_t i = 0; i < scene->Count(); ++i) {
        TT3dObject& object = *scene->GetT3dObject(i);
        if (object.TerrainId != Terrain.Id)
            continue;
        std::string& name = object.Name;
        if (!object.CSectionListSet)
            name = Terrain.Name;
        else if (!OldName.empty() && name.size() > oldEnd.size() &&
                 name.compare(name.size() - oldEnd.size(), oldEnd.size(), oldEnd) == 0)
            // The roads on the terrain keep the name they were built with,
            // the terrain's part renamed.
            name = name.substr(0, name.size() - OldName.size()) + Terrain.Name;
        else
            continue;
        renamed = true;
    }
    // One notice covers all the renamed objects.
    if (renamed && Project.OnT3dObjectsChanged)
        Project.OnT3dObjectsChanged();
}

}  // namespace vialtro

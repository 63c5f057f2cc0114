/*
 * Exercises the scene's list of 3D objects with googletest: ids and order, building an object from
 * a terrain and roads, following road edits, storing to a container file, and picking. The fixture
 * puts a TVialtro3d on TFakeHost, which hands out TFakeRoad models and clipped terrain copies and
 * writes ready checks, road stages and clips into one Log, so a test can compare the order of
 * calls as a list of strings. A road takes its Tag and Fails from the host when it is made, so a
 * test changes the host first and then asks the scene to build or follow. Save, Load and
 * BlockBytes share one temporary file. The picking tests compare with distances worked out by hand
 * or by a plain search.
 */
#include "view3d/scene/scene_objects.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/matrices.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "../../../terrain/tests/terrain_test_support.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <unistd.h>

#include <filesystem>
#include <map>

namespace vialtro {
namespace {

using namespace polyra;

// A road model whose stream is one record: its road set, a box and a tag.
class TFakeRoad : public TT3dRoadModel {
public:
    int32_t FRoadSetId;
    vcTAxisAlignedBox3 Box{};
    bool HasBox = false;
    int32_t Tag = 0;
    // Belongs to the host and is shared by the roads it makes, so the host has to outlive them.
    std::vector<std::string>* Log;
    TFakeRoad(int32_t Id, std::vector<std::string>* ALog) : FRoadSetId(Id), Log(ALog) {}
    int32_t RoadSetId() const override { return FRoadSetId; }
    int32_t RoadHorBuild() const override { return 11; }
    int32_t RoadSecBuild() const override { return 12; }
    // Makes the first stage throw, which stands for a road that breaks while its object is being
    // built.
    bool Fails = false;
    void Update1() override
    {
        // Logged before the throw, so a failed attempt shows in the log too.
        Log->push_back("Update1 " + std::to_string(FRoadSetId));
        if (Fails)
            throw EVialtroError("road " + std::to_string(FRoadSetId) + " has lost its sections");
    }
    void Update2() override { Log->push_back("Update2 " + std::to_string(FRoadSetId)); }
    void SaveToStream(TStream& St) const override
    {
        TFieldWriter w(St);
        // The fields must be written in the order LoadFromStream reads them: id, tag, box flag,
        // then the two corners as six doubles.
        StreamBeginRecord(St);
        w.Int32(FRoadSetId);
        w.Int32(Tag);
        w.Bool(HasBox);
        for (const double c : {Box.P1.X, Box.P1.Y, Box.P1.Z, Box.P2.X, Box.P2.Y, Box.P2.Z})
            w.Double(c);
        StreamEndRecord(St);
    }
    void LoadFromStream(TStream& St) override
    {
        const int32_t n = StreamReadRecord(St);
        // A negative size means there is no record to read, and the fields then keep the values
        // they had.
        if (n >= 0) {
            TFieldReader r(St, n);
            FRoadSetId = r.Int32();
            Tag = r.Int32();
            HasBox = r.Bool();
            for (double* c : {&Box.P1.X, &Box.P1.Y, &Box.P1.Z, &Box.P2.X, &Box.P2.Y, &Box.P2.Z})
                *c = r.Double();
        }
        StreamEndRecord(St);
    }
    void InvalidateStreams() override {}
    // Only counts the calls; the block test uses the count to see that a model read from a file
    // has been through this step.
    void TransformHalCoordinates(const TT3dObject&) override { ++Transforms; }
    // The box is filled in even when the result is false, so the caller has to go by the result.
    bool GetBoundingBox(vcTAxisAlignedBox3& B) const override
    {
        B = Box;
        return HasBox;
    }
    int Transforms = 0;
    // One road triangle over the local square (0..10, 0..10), 1 m up.
    std::vector<vcTVector3> Vertices{vcTVector3{{{0, 1, 0}}}, vcTVector3{{{10, 1, 0}}}, vcTVector3{{{0, 1, 10}}}};
    // One section point for each vertex: across is the local x less 5, along is the local z. A hit
    // at x 2, z 3 therefore has the section point (-3, 3).
    std::vector<vcTVector2> Sections{vcTVector2{{{-5, 0}}}, vcTVector2{{{5, 0}}}, vcTVector2{{{-5, 10}}}};
    int32_t TriangleCount() const override { return Vertices.empty() ? 0 : 1; }
    std::array<int32_t, 3> Triangle(int32_t) const override { return {0, 1, 2}; }
    vcTVector3 T3dVertex(int32_t I) const override { return Vertices[size_t(I)]; }
    vcTVector2 CSectionVertex(int32_t I) const override { return Sections[size_t(I)]; }
    // Sides are indices into Markers, so a road with an empty list has no valid side.
    bool MarkerValid(int32_t Side) const override { return Side < int32_t(Markers.size()); }
    vcTMatrix4 MarkerTransform(int32_t Side) const override { return Markers[size_t(Side)]; }
    // The constant is an easily recognised station: a marker hit that reports 4.5 got its position
    // from here.
    bool GetPositionOfPoint(const vcTVector3&, const vcTVector3&, double& Position) const override
    {
        Position = 4.5;
        return true;
    }
    std::vector<vcTMatrix4> Markers;
    int32_t FrameCount() const override { return 11; }
    TT3dRoadFrame GetFrame(double Position) const override
    {
        TT3dRoadFrame f;
        f.Position = vcTVector3{{{Position, 1, 0}}};
        return f;
    }
};

// Stands in for the project around the scene. It owns the terrains, makes the fake roads and keeps
// the log; the public containers are the switches by which a test decides what the scene is told.
class TFakeHost : public TVialtro3dHost {
public:
    TTerrainSet Terrains{nullptr};
    TTerrain* Current = nullptr;
    std::map<int32_t, std::string> RoadNames;
    // Road id to the reason it is refused. An id that is not in the map counts as ready.
    std::map<int32_t, std::string> NotReady;
    std::vector<std::string> Log;
    // The objects now registered, in the order of registration. The pointers are not owned and
    // serve for counting and comparing.
    std::vector<const TT3dObject*> Registered;

    TTerrainSet& TerrainSet() override { return Terrains; }
    TTerrain* CurrentTerrain() override { return Current; }
    // An id without a name gets an empty one, because the map's operator[] adds the entry.
    std::string RoadSetName(int32_t Id) override { return RoadNames[Id]; }
    bool IsRoadReadyFor3D(int32_t Id, std::string& Message) override
    {
        Log.push_back("Ready " + std::to_string(Id));
        if (!NotReady.count(Id))
            return true;
        Message = NotReady[Id];
        return false;
    }
    // Read when a road is made, so a change here affects the next build and not the models that
    // exist already.
    std::set<int32_t> Failing;
    std::map<int32_t, int32_t> Tags;
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t Id, const TT3dObject&) override
    {
        auto road = std::make_unique<TFakeRoad>(Id, &Log);
        road->Fails = Failing.count(Id) > 0;
        // What the road set gives now (an edit of the road changes it).
        road->Tag = Tags[Id];
        return road;
    }
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain& Terrain, TT3dRoadModel& Road,
                                              const TProgressCallback& Progress) override
    {
        Log.push_back("Clip " + std::to_string(Road.RoadSetId()));
        // The clip works on a copy and returns it. Raising the point in the terrain passed in
        // would change the project's own terrain on the first clip.
        auto clipped = std::make_unique<TTerrain>(&Terrains);
        clipped->CopyFrom(Terrain);
        // Each clip raises the first point by a metre, so the result shows
        // every road it was clipped by.
        if (!clipped->PointList.empty())
            clipped->PointList[0].FZ += 1;
        Progress(1, 1);
        return clipped;
    }
    void RegisterT3dObject(TT3dObject& O) override { Registered.push_back(&O); }
    void UnregisterT3dObject(TT3dObject& O) override { std::erase(Registered, &O); }

    // Adds a 10 by 10 square of two triangles with its lowest corner at (100, 200, 10) and heights
    // 10 to 13. The expected boxes, local coordinates and clipped heights in the tests are derived
    // from these numbers.
    TTerrain& AddTerrain(int32_t Id, const std::string& Name)
    {
        Terrains.Terrains.push_back(std::make_unique<TTerrain>(&Terrains));
        // The list holds pointers, so this reference stays good when a later terrain makes the
        // list grow.
        TTerrain& t = *Terrains.Terrains.back();
        t.Id = Id;
        t.Name = Name;
        t.CurrentLayer = t.NewLayer();
        terrain_test::AddPoints(t, {{100, 200, 10}, {110, 200, 11}, {100, 210, 12}, {110, 210, 13}});
        terrain_test::AddTriangles(t, {{0, 1, 2}, {1, 3, 2}});
        terrain_test::Relink(t);
        return t;
    }
};

class SceneObjects : public ::testing::Test {
protected:
    // Declared before Scene, which is built on a reference to it; members are destroyed in reverse
    // order, so the host is still there while the scene is taken down.
    TFakeHost Host;
    TVialtro3d Scene{Host};
    // The test's name and the process id keep tests that run at the same time from writing to the
    // same file.
    std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) /
        ("scene_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".qzw");
    // Removing a file that was not made is no error, so tests that save nothing need no check
    // here.
    void TearDown() override { std::filesystem::remove(File); }

    TT3dObject& Add(const std::string& Name)
    {
        auto o = Scene.NewT3dObject();
        // The name is set before the move, after which o is empty. The reference that callers get
        // is to the object owned by the scene.
        o->Name = Name;
        return Scene.InsertT3dObject(std::move(o));
    }
    void Save(TVialtro3d& S)
    {
        auto container = TKesFile::Rewrite(File);
        S.Save(*container);
        container->Close();
    }
    void Load(TVialtro3d& S)
    {
        auto container = TKesFile::CreateRead(File);
        S.Load(*container);
    }
    // Opens the file afresh and returns the whole block as raw bytes, so that two saves can be
    // compared without going through the loader.
    std::string BlockBytes(const char* Name)
    {
        auto container = TKesFile::CreateRead(File);
        TBlockStream b(*container, Name);
        std::string bytes(size_t(b.Size()), '\0');
        b.Read(bytes.data(), int32_t(bytes.size()));
        return bytes;
    }
};

TEST_F(SceneObjects, NewIdIsOneMoreThanTheLargestAndReusedAfterItsRemoval)
{
    // The object is dropped at once without being inserted, so the id it showed is not used up:
    // the next object, "a", gets 0 again.
    EXPECT_EQ(Scene.NewT3dObject()->Id, 0);
    Add("a");
    TT3dObject& b = Add("b");
    EXPECT_EQ(b.Id, 1);
    // The ids are now 7 and 1, so the next is 8. Once the object with 7 is gone the largest is 1
    // and the next is 2.
    Scene.GetT3dObject(0)->Id = 7;
    EXPECT_EQ(Scene.NewT3dObject()->Id, 8);
    Scene.RemoveT3dObject(Scene.GetT3dObject(0));
    EXPECT_EQ(Scene.NewT3dObject()->Id, 2);
    EXPECT_EQ(Scene.GetT3dObjectById(1), &b);
    EXPECT_EQ(Scene.GetT3dObjectById(7), nullptr);
    EXPECT_EQ(Scene.GetT3dObjectIndex(7), -1);
    // Just b is left: the objects that were made to look at their ids and then dropped leave no
    // registration behind.
    EXPECT_EQ(Host.Registered.size(), 1u);
}

TEST_F(SceneObjects, RemovalKeepsLastUpdatedOnTheSameObjectOrClearsIt)
{
    for (const char* n : {"a", "b", "c", "d"})
        Add(n);
    // LastUpdated is an index, here that of "c". Removing "d" behind it changes nothing, removing
    // "a" before it moves it to 1, and removing "c" itself sets it to -1.
    Scene.LastUpdated = 2;
    Scene.RemoveT3dObject(Scene.GetT3dObject(3));
    EXPECT_EQ(Scene.LastUpdated, 2);
    Scene.RemoveT3dObject(Scene.GetT3dObject(0));
    EXPECT_EQ(Scene.LastUpdated, 1);
    EXPECT_EQ(Scene.GetT3dObject(Scene.LastUpdated)->Name, "c");
    Scene.RemoveT3dObject(Scene.GetT3dObject(1));
    EXPECT_EQ(Scene.LastUpdated, -1);
}

TEST_F(SceneObjects, UpdateNamesTheRoadsThenTheTerrainAndReportsStepsOfTwentyFour)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    Scene.AddTerrain(t);
    Host.RoadNames = {{1, "A"}, {2, "B"}};
    std::vector<std::pair<int32_t, int32_t>> steps;
    // The project terrain already has an object of its own at index 0. The roads make this a
    // different content, so a second object is added at index 1.
    TT3dObject* o = Scene.UpdateT3dObject(5, MakeRoadSetIds({1, 2}), [&](int32_t i, int32_t n) {
        steps.push_back({i, n});
    });
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name, "A, B, T");
    // The total stays the same from call to call and the steps do not go back. The last report is
    // 23 of 24, so a caller cannot wait for the step to equal the total.
    EXPECT_EQ(steps, (std::vector<std::pair<int32_t, int32_t>>{{0, 24}, {1, 24}, {2, 24}, {22, 24}, {23, 24}}));
    // Every road's first stage, then the clips in the roads' order (a clip
    // reads its own road alone), then the second stages.
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"Update1 1", "Update1 2", "Clip 1", "Clip 2", "Update2 1",
                                                  "Update2 2"}));
    // The copy is clipped by both roads; the project terrain is untouched.
    EXPECT_TRUE(o->OwnsTerrain());
    // 10 from the project terrain plus one metre for each of the two clips. A result of 11 would
    // mean that the second clip had started again from the unclipped terrain.
    EXPECT_EQ(o->Terrain->PointList[0].FZ, 12);
    EXPECT_EQ(o->Terrain->Name, "T");
    EXPECT_EQ(t.PointList[0].FZ, 10);
    EXPECT_EQ(o->TerrainId, 5);
    // Each terrain links back to its own object: the clipped copy to the new one, the project
    // terrain still to the terrain-only object.
    EXPECT_EQ(o->Terrain->T3dObject, o);
    EXPECT_EQ(t.T3dObject, Scene.GetT3dObject(0));
    // The order in which the road ids are given does not matter. The whole set has to match,
    // though: road 1 alone finds nothing, and the terrain without roads finds index 0.
    EXPECT_EQ(Scene.GetT3dObjectIndexByContents(5, MakeRoadSetIds({2, 1})), 1);
    EXPECT_EQ(Scene.GetT3dObjectIndexByContents(MakeRoadSetIds({1})), -1);
    EXPECT_EQ(Scene.GetT3dObjectIndexByContents(5), 0);
    // The local frame starts at the box's minimum corner, y up.
    EXPECT_TRUE(vcVector3Same(o->TransformVector(110, 210, 13), vcTVector3{{{10, 2, 10}}}, 1e-12));
}

// The road objects follow their road sets: an edit of a road builds the
// object again in its place, with its id, name and the list's LastUpdated;
// the road given back as it was gives back the very object it had; a road
// that cannot be built, a terrain-only object and an object whose roads
// give the same models stay as they are.
TEST_F(SceneObjects, AnEditedRoadRebuildsItsObjectInPlaceAndItsUndoGivesBackTheSameObject)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    Scene.AddTerrain(t);
    Host.RoadNames = {{1, "A"}, {2, "B"}};
    TT3dObject* one = Scene.UpdateT3dObject(5, MakeRoadSetIds({1}), {});
    TT3dObject* two = Scene.UpdateT3dObject(5, MakeRoadSetIds({2}), {});
    // A name that differs from the generated "A, T", so that a rebuild which made up the name
    // again would be noticed.
    one->Name = "Mine";
    Scene.LastUpdated = 2;
    // Copied now, because from the first rebuild on the object at index 1 may be another one;
    // after that, one is just compared as a pointer.
    const int32_t oneId = one->Id;
    const auto tagOf = [&](int32_t Index) {
        // The cast holds because the host makes no other kind of road. The model is looked up
        // again on each call, since a rebuild replaces it.
        return static_cast<TFakeRoad&>(Scene.GetT3dObject(Index)->CSectionListSet->GetCSectionList(0)).Tag;
    };

    // Nothing changed: nothing is built past the first stages.
    Host.Log.clear();
    EXPECT_FALSE(Scene.FollowRoads());
    EXPECT_EQ(Scene.GetT3dObject(1), one);
    EXPECT_EQ(Scene.GetT3dObject(2), two);
    EXPECT_EQ(std::count(Host.Log.begin(), Host.Log.end(), "Clip 1"), 0);

    struct TCase {
        const char* Name;
        int32_t Tag;          // what road 1 gives
        bool Ready;           // road 1 can be built
        bool Changed;         // the follow changes the scene
        int32_t ShownTag;     // the object's model afterwards
        bool SameAsFirst;     // the very object built first
    };
    // The rows run one after another on the same scene, and each starts from what the row before
    // left. Row two expects no change just because row one has already set tag 7.
    const std::vector<TCase> cases = {
        {"an edit", 7, true, true, 7, false},
        {"the same again", 7, true, false, 7, false},
        {"its undo", 0, true, true, 0, true},
        {"its redo", 7, true, true, 7, false},
        {"a road that cannot be built", 9, false, false, 7, false},
        {"the undo of both", 0, true, true, 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.Tags[1] = c.Tag;
        // The entry is set or erased in each row, as a refusal left over from an earlier row would
        // block the rebuild.
        if (c.Ready)
            Host.NotReady.erase(1);
        else
            Host.NotReady[1] = "not ready";
        EXPECT_EQ(Scene.FollowRoads(), c.Changed);
        ASSERT_EQ(Scene.Count(), 3);
        TT3dObject* shown = Scene.GetT3dObject(1);
        EXPECT_EQ(shown->Id, oneId);
        EXPECT_EQ(shown->Name, "Mine");
        EXPECT_EQ(tagOf(1), c.ShownTag);
        // Compares the objects themselves and not their contents: going back to tag 0 has to
        // return the first object, while a redo of 7 has to show some other one.
        EXPECT_EQ(shown == one, c.SameAsFirst);
        EXPECT_TRUE(shown->OwnsTerrain());
        // One clip on the project's height of 10. If a rebuild clipped the copy it is replacing,
        // the height would climb with each row.
        EXPECT_EQ(shown->Terrain->PointList[0].FZ, 11);
        // The other objects and the list's own state stay.
        EXPECT_EQ(Scene.GetT3dObject(2), two);
        EXPECT_EQ(Scene.LastUpdated, 2);
        // The object shown is registered once and the total stays at three, so a replaced object
        // must be unregistered when its successor goes in.
        EXPECT_EQ(std::count(Host.Registered.begin(), Host.Registered.end(), shown), 1);
        EXPECT_EQ(Host.Registered.size(), 3u);
    }
}

TEST_F(SceneObjects, RebuildKeepsTheNameGoesToTheEndAndTakesItsIdAfterTheRemoval)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    Scene.AddTerrain(t);
    Host.RoadNames = {{1, "A"}};
    TT3dObject* first = Scene.UpdateT3dObject(5, MakeRoadSetIds({1}), {});
    first->Name = "Mine";
    Add("after");
    Scene.LastUpdated = 0;
    // The ids were 0, 1 and 2. With the old object gone 0 and 2 remain, so the rebuilt one gets 3
    // and the gap at 1 is not filled. It also moves from index 1 to the end, behind "after". The
    // pointer first must not be used from here on.
    TT3dObject* rebuilt = Scene.UpdateT3dObject(5, MakeRoadSetIds({1}), {});
    EXPECT_EQ(rebuilt->Name, "Mine");
    EXPECT_EQ(Scene.GetT3dObjectIndex(rebuilt), 2);
    EXPECT_EQ(rebuilt->Id, 3);
    EXPECT_EQ(Scene.Count(), 3);
    // Index 0 lies before the removed object, so it needs no shift, and building an object does
    // not itself move LastUpdated.
    EXPECT_EQ(Scene.LastUpdated, 0);
}

TEST_F(SceneObjects, RebuildThatFailsLeavesTheObjectItWouldReplace)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    Scene.AddTerrain(t);
    Host.RoadNames = {{1, "A"}};
    TT3dObject* first = Scene.UpdateT3dObject(5, MakeRoadSetIds({1}), {});
    // Set after the first build, which therefore succeeds; the road made for the second build
    // throws in its first stage.
    Host.Failing = {1};
    EXPECT_THROW(Scene.UpdateT3dObject(5, MakeRoadSetIds({1}), {}), EVialtroError);
    ASSERT_EQ(Scene.Count(), 2);
    EXPECT_EQ(Scene.GetT3dObject(1), first);
    // The object that was being built is not left registered, and the old one has not been
    // unregistered.
    EXPECT_EQ(Host.Registered.size(), 2u);
}

TEST_F(SceneObjects, RemovedObjectLeavesNoBackLinkInTheTerrainItShowed)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    TT3dObject& o = Scene.AddTerrain(t);
    EXPECT_EQ(t.T3dObject, &o);
    Scene.RemoveT3dObject(&o);
    // The terrain belongs to the host and lives on after the object, so a link left in it would
    // point at a deleted object.
    EXPECT_EQ(t.T3dObject, nullptr);
}

TEST_F(SceneObjects, ValidationRefusesARasterTerrainAndStopsAtTheFirstRoadNotReady)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    Host.Current = &t;
    std::string message;
    EXPECT_TRUE(Scene.ValidateRoads({}, message));
    // Road 1 is missing from the map and so is ready. Road 2 ends the check with its message, and
    // the log shows that road 3 is not asked about at all.
    Host.NotReady = {{2, "road 2 has no sections"}, {3, "road 3 neither"}};
    EXPECT_FALSE(Scene.ValidateRoads(MakeRoadSetIds({1, 2, 3}), message));
    EXPECT_EQ(message, "road 2 has no sections");
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"Ready 1", "Ready 2"}));
    // The terrain is checked even when the list of roads is empty; the same call succeeded above
    // in the other mode.
    t.TerrainMode = 1;
    EXPECT_FALSE(Scene.ValidateRoads({}, message));
    EXPECT_EQ(message, TranslateText("Η λειτουργία δεν είναι δυνατή με έδαφος τύπου DEM."));
}

TEST_F(SceneObjects, ObjectWithoutExtentsOrRoadsHasAZeroBox)
{
    // Lives only as long as this test body, while the object lives in the fixture's scene. The
    // object is given another terrain before the end.
    TTerrain empty(&Host.Terrains);
    TT3dObject& o = Add("empty");
    o.SetTerrain(&empty);
    // A leftover value, so that a calculation which simply returned on an empty terrain would be
    // caught.
    o.BoundingBox.P2.X = 5;
    o.CalculateBoundingBox();
    EXPECT_TRUE(vcVector3Same(o.BoundingBox.P1, vcTVector3{{{0, 0, 0}}}, 0));
    EXPECT_TRUE(vcVector3Same(o.BoundingBox.P2, vcTVector3{{{0, 0, 0}}}, 0));
    // Road models widen the terrain's box.
    o.SetTerrain(&Host.AddTerrain(1, "T"));
    o.CSectionListSet = std::make_unique<TT3dRoadSet>();
    auto road = std::make_unique<TFakeRoad>(1, &Host.Log);
    road->HasBox = true;
    // In project coordinates, and overlapping the terrain's box (100, 200, 10) to (110, 210, 13)
    // on purpose: the lower corner takes x and z from the road and y from the terrain, the upper
    // one takes y from the road and x and z from the terrain.
    road->Box = {vcTVector3{{{90, 205, 0}}}, vcTVector3{{{105, 300, 11}}}};
    o.CSectionListSet->CSectionLists.push_back(std::move(road));
    o.CalculateBoundingBox();
    EXPECT_TRUE(vcVector3Same(o.BoundingBox.P1, vcTVector3{{{90, 200, 0}}}, 0));
    EXPECT_TRUE(vcVector3Same(o.BoundingBox.P2, vcTVector3{{{110, 300, 13}}}, 0));
}

TEST_F(SceneObjects, BlockReadBackIsWrittenAgainByteForByteWithEveryRoadModel)
{
    TTerrain& t = Host.AddTerrain(5, "Έδαφος");
    Scene.AddTerrain(t);
    Host.RoadNames = {{1, "A"}, {2, "B"}};
    TT3dObject* road = Scene.UpdateT3dObject(5, MakeRoadSetIds({1, 2}), {});
    // Only the second road gets a tag other than 0, so a file that kept just the first model, or
    // the first one twice, would not pass.
    static_cast<TFakeRoad&>(road->CSectionListSet->GetCSectionList(1)).Tag = 42;
    Scene.LastUpdated = 1;
    Save(Scene);
    // Both blocks are read before the loaded scene is saved, because that save rewrites the same
    // file.
    const std::string block = BlockBytes("Vialtro3d (2006.12.22)");
    const std::string more = BlockBytes("Vialtro3d road models");

    TVialtro3d loaded(Host);
    Load(loaded);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.LastUpdated, 1);
    const TT3dObject& o = *loaded.GetT3dObject(1);
    EXPECT_EQ(o.Name, "A, B, Έδαφος");
    ASSERT_EQ(o.CSectionListSet->Count(), 2);
    EXPECT_EQ(static_cast<TFakeRoad&>(o.CSectionListSet->GetCSectionList(1)).Tag, 42);
    // The clipped copy comes from the file with its height of 12; the project terrain still has
    // 10.
    EXPECT_EQ(o.Terrain->PointList[0].FZ, 12);
    EXPECT_EQ(o.Terrain->TriangleCount(), 2);
    EXPECT_FALSE(loaded.GetT3dObject(0)->OwnsTerrain());
    // An object that shows a project terrain is tied to the host's own terrain again on loading,
    // not to a copy of it.
    EXPECT_EQ(loaded.GetT3dObject(0)->Terrain, &t);
    EXPECT_GT(static_cast<TFakeRoad&>(o.CSectionListSet->GetCSectionList(0)).Transforms, 0);

    Save(loaded);
    EXPECT_EQ(BlockBytes("Vialtro3d (2006.12.22)"), block);
    EXPECT_EQ(BlockBytes("Vialtro3d road models"), more);
}

TEST_F(SceneObjects, MissingTerrainAndOutOfRangeLastUpdatedAreDroppedOnReading)
{
    Host.AddTerrain(5, "T");
    Scene.AddTerrain(*Host.Terrains.Terrains[0]);
    Scene.AddTerrain(Host.AddTerrain(6, "U"));
    Save(Scene);
    // The second terrain goes; its object cannot be shown.
    Host.Terrains.Terrains.pop_back();
    TVialtro3d loaded(Host);
    Load(loaded);
    // The object whose terrain cannot be found is left out, and the one before it is still read in
    // full.
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.GetT3dObject(0)->Name, "T");
    // LastUpdated pointed at the second object, which is not there.
    EXPECT_EQ(loaded.LastUpdated, -1);
}

TEST_F(SceneObjects, FileWithoutTheBlockGetsOneTerrainObjectPerTerrainInOrder)
{
    Host.AddTerrain(5, "T");
    // The ids run 5, 3 so that the order of the terrain list differs from the order of the ids.
    // The objects have to follow the list.
    Host.AddTerrain(3, "U");
    {
        // A container closed without a single block, so the loader finds no stored scene and has
        // to make the objects itself.
        auto container = TKesFile::Rewrite(File);
        container->Close();
    }
    Load(Scene);
    ASSERT_EQ(Scene.Count(), 2);
    EXPECT_EQ(Scene.GetT3dObject(0)->Name, "T");
    EXPECT_EQ(Scene.GetT3dObject(1)->TerrainId, 3);
    EXPECT_EQ(Scene.GetT3dObjectIndexByContents(3), 1);
}

TEST_F(SceneObjects, DamagedCountReadsNoMoreObjectsThanTheBlockHolds)
{
    {
        auto container = TKesFile::Rewrite(File);
        TBlockStream b = TBlockStream::CreateNew(*container, "Vialtro3d (2006.12.22)");
        // The largest signed 32-bit count, with nothing after it in the block. The reader must
        // stop at the end of the data; a loop or an allocation sized by the count would run away.
        const int32_t count = 0x7FFFFFFF;
        b.Write(&count, 4);
        b.Close();
        container->Close();
    }
    Load(Scene);
    EXPECT_EQ(Scene.Count(), 0);
    EXPECT_EQ(Scene.LastUpdated, -1);
}

TEST_F(SceneObjects, RoadHitLiesOnTheSectionPlaneAndTerrainHitHasNone)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    TT3dObject& o = Add("o");
    o.SetTerrain(&t);
    o.CalculateBoundingBox();
    t.T3dVertices.resize(size_t(t.PointCount()));
    for (size_t i = 0; i < t.T3dVertices.size(); ++i) {
        // The vertices are filled in by hand. Passing the box's lowest height for each point puts
        // them all at local y 0, which gives a flat terrain over the square from (0, 0) to (10,
        // 10).
        const vcTVector3 v = o.TransformVector(t.PointList[i].FX, t.PointList[i].FY, o.BoundingBox.P1.Z);
        t.T3dVertices[i].Pos[0] = v.X;
        t.T3dVertices[i].Pos[1] = v.Y;
        t.T3dVertices[i].Pos[2] = v.Z;
    }
    o.CSectionListSet = std::make_unique<TT3dRoadSet>();
    o.CSectionListSet->CSectionLists.push_back(std::make_unique<TFakeRoad>(1, &Host.Log));
    double none = 0;
    THitWorld nothing;
    // This ray goes through the road triangle, but nothing can be hit before UpdateQuadTree has
    // been called.
    EXPECT_FALSE(o.DoPicking(vcTVector3{{{2, 50, 3}}}, vcTVector3{{{0, -1, 0}}}, 0, 0, none, nothing));
    o.UpdateQuadTree();

    // Straight down from 50 m over a view raised by 10 m: the road lies
    // 1 m above the terrain and is hit first.
    double t1 = 0;
    THitWorld hit;
    // The lift of 10 is taken off the ray's start, so it begins at 50, and the road at height 1 is
    // 49 away. The terrain at height 0 would be 50 away.
    ASSERT_TRUE(o.DoPicking(vcTVector3{{{2, 60, 3}}}, vcTVector3{{{0, -1, 0}}}, 10, 0, t1, hit));
    EXPECT_EQ(hit.ItemClass, T3dClassRoad);
    // The road's place in the object's list; its road set id is 1.
    EXPECT_EQ(hit.ItemId, 0);
    EXPECT_NEAR(t1, 49, 1e-9);
    EXPECT_NEAR(hit.CSectionP.X, -3, 1e-9);
    EXPECT_NEAR(hit.CSectionP.Y, 3, 1e-9);
    // Outside the road triangle the terrain is hit, with no section point.
    hit.CSectionP = vcTVector2{{{7, 7}}};
    // At x 9, z 9 the sum is 18, beyond the road triangle's edge at 10, so just the terrain lies
    // below.
    ASSERT_TRUE(o.DoPicking(vcTVector3{{{9, 60, 9}}}, vcTVector3{{{0, -1, 0}}}, 10, 0, t1, hit));
    EXPECT_EQ(hit.ItemClass, T3dClassTerrain);
    EXPECT_EQ(hit.CSectionP.X, 0);
    EXPECT_EQ(hit.CSectionP.Y, 0);
    // The hit is given without the lift: the terrain is at 0 here although the view shows it at
    // 10.
    EXPECT_NEAR(hit.WorldP.Y, 0, 1e-9);
    // A raster pick on a terrain without a raster finds nothing; another
    // mode picks nothing at all.
    EXPECT_FALSE(o.DoPicking(vcTVector3{{{9, 60, 9}}}, vcTVector3{{{0, -1, 0}}}, 10, 1, t1, hit));
    EXPECT_FALSE(o.DoPicking(vcTVector3{{{9, 60, 9}}}, vcTVector3{{{0, -1, 0}}}, 10, 2, t1, hit));
    // The roaming camera stands on the terrain, and at 0 off it.
    EXPECT_NEAR(o.SupportHeight(9, 9), 0, 1e-9);
    EXPECT_EQ(o.SupportHeight(500, 500), 0);
    EXPECT_EQ(o.FrameCount(), 11);
}

// The camera sees the object through a view that only lifts it.
class TLiftView : public TCameraView {
public:
    // How far the view raises the object, handed to the camera through ElevationSum.
    double Elevation = 0;
    TCamera* Focus = nullptr;
    bool DoPicking(int32_t, int32_t, const vcTVector3&, const vcTVector3&, THitRecord&) override { return false; }
    double ElevationSum() const override { return Elevation; }
    bool UseSoftware() const override { return true; }
    bool Demonstration() const override { return false; }
    TCamera* FocusCamera() const override { return Focus; }
    void SetFocusCamera(TCamera* C) override { Focus = C; }
    void ReCalcLimits() override {}
    bool ItemsBox(double&, double&, double&, double&) override { return false; }
    bool CursorPosition(int32_t&, int32_t&) const override { return false; }
    vcTVector2 OverlayBorder() const override { return {}; }
    vcTVector3* GadgetPosition() override { return nullptr; }
};

class TLiftOwner : public TCameraOwner {
public:
    TLiftView View;
    // Not owned; a test sets it to the object under the camera before it makes the camera.
    TCameraScene* Scene = nullptr;
    // The function is const but has to return a pointer that can be changed, so the constness of
    // the member is cast away.
    TCameraView* CameraView() const override { return const_cast<TLiftView*>(&View); }
    TCameraScene* CameraScene() const override { return Scene; }
    bool ViewIsLocked() const override { return false; }
    TCamera* ViewCamera(int32_t) const override { return nullptr; }
};

TEST_F(SceneObjects, PrunedPointPickFindsTheSamePointAsTestingEveryPoint)
{
    TTerrain& t = Host.AddTerrain(5, "T");
    t.PointList.clear();
    // A 60 x 60 grid in a scrambled order, with a point that is not finite.
    uint32_t x = 1;
    std::vector<int32_t> order(3600);
    for (int32_t i = 0; i < 3600; ++i)
        order[size_t(i)] = i;
    for (int32_t i = 3599; i > 0; --i) {
        // A small generator with a fixed start, so the order is the same on each run; the unsigned
        // product wraps by definition.
        x = x * 134775813u + 1;
        // The 64-bit product shifted down by 32 gives an index from 0 to i. The first x is
        // 134775814, and times 3600 over 2^32 that is 112, so entry 3599 is swapped with entry
        // 112. In 32 bits the product would overflow.
        std::swap(order[size_t(i)], order[size_t((uint64_t(x) * uint64_t(i + 1)) >> 32)]);
    }
    for (const int32_t k : order) {
        TTerrainPoint& q = t.NewPoint();
        // Five metres between points: k = 61 is column 1 of row 1 and lies at (1005, 2005).
        q.FX = 1000 + (k % 60) * 5.0;
        q.FY = 2000 + (k / 60) * 5.0;
        q.FZ = 100 + std::sin(k * 0.1);
    }
    // Set before the box is calculated, so both the box and the pruned search have to cope with
    // it.
    t.PointList[17].FX = std::nan("");
    TT3dObject& o = Add("o");
    o.SetTerrain(&t);
    o.CalculateBoundingBox();
    TLiftOwner owner;
    owner.Scene = &o;
    owner.View.Elevation = 7;
    TCamera camera(&owner, 1.5707963267948966, 1, 20000);
    camera.SetViewport(0, 0, 640, 480);
    camera.AsFree.Initialized = true;
    camera.AsFree.Position = vcTVector3{{{150, 120, -60}}};
    // The direction has length 1, as 0.36 + 0.64 = 1. The eye is at z -60, in front of the grid,
    // which covers local z from 0 to 295.
    camera.AsFree.Normal = vcTVector3{{{0, -0.6, 0.8}}};

    // Each point's place in the world and on the screen, which no ray
    // changes, found once for the thousands of rays below.
    struct TShown {
        vcTVector3 P;
        vcTVector2 S;
        bool OnScreen = false;
    };
    std::vector<TShown> shown(size_t(t.PointCount()));
    for (int32_t i = 0; i < t.PointCount(); ++i) {
        const TTerrainPoint& q = t.PointList[size_t(i)];
        TShown& s = shown[size_t(i)];
        s.P = o.TransformVector(q.FX, q.FY, q.FZ);
        // The 7 is the view's lift: points are kept in the object's own frame and raised only when
        // they are put on the screen.
        s.OnScreen = camera.WorldToScreen(vcTVector3{{{s.P.X, s.P.Y + 7, s.P.Z}}}, s.S);
    }
    // The plain search that gives the expected answer. It returns the first index that fits and
    // not the nearest point, so the pruned pick also has to settle on the lowest index when
    // several points fit.
    const auto linear = [&](const vcTVector3& Ro, const vcTVector3& Rd) {
        vcTVector3 ro = Ro;
        // Brings the ray down into the object's frame, the reverse of raising the points.
        ro.Y -= 7;
        for (int32_t i = 0; i < t.PointCount(); ++i) {
            const TShown& s = shown[size_t(i)];
            if (!s.OnScreen)
                continue;
            const vcTVector3& p = s.P;
            // The foot of the perpendicular from the point to the ray. This form needs rd to have
            // length 1; otherwise the dot product would have to be divided by its squared length.
            const vcTVector3 f = vcVector3Add(ro, vcVector3Scale(Rd, vcVector3Dot(vcVector3Subtract(p, ro), Rd)));
            vcTVector2 sf;
            // The distance is measured on the screen between the point and that foot, so the
            // tolerance covers more metres the farther away the point is.
            if (camera.WorldToScreen(vcTVector3{{{f.X, f.Y + 7, f.Z}}}, sf) && std::hypot(s.S.X - sf.X, s.S.Y - sf.Y) < 1)
                return i;
        }
        return -1;
    };
    int hits = 0;
    // 69 rows of 128 columns, 8832 rays in all. The uneven steps keep the whole view covered
    // without testing each pixel.
    for (int32_t sy = 0; sy < 480; sy += 7)
        for (int32_t sx = 0; sx < 640; sx += 5) {
            vcTVector3 ro, rd;
            ASSERT_TRUE(camera.GetRay(sx, sy, ro, rd));
            THitWorld hit;
            // Preset, so that an id left from elsewhere cannot pass for a result.
            hit.ItemId = -1;
            const bool found = o.DoPickPoint(ro, rd, 7, 0, camera, hit);
            const int32_t expected = linear(ro, rd);
            ASSERT_EQ(found ? hit.ItemId : -1, expected) << sx << " " << sy;
            hits += found;
        }
    // Without this the comparison would also hold if both searches found nothing for any ray.
    EXPECT_GT(hits, 20);
    // Aimed at a point's own place on the screen, the pick finds it.
    const TTerrainPoint& q = t.PointList[1234];
    vcTVector3 p = o.TransformVector(q.FX, q.FY, q.FZ);
    p.Y += 7;
    vcTVector2 s;
    ASSERT_TRUE(camera.WorldToScreen(p, s));
    const vcTVector3 eye = camera.GetWorldPosition();
    // Scaled to length 1, which the projection in linear relies on.
    const vcTVector3 rd = vcVector3Scale(vcVector3Subtract(p, eye), 1 / vcVector3Length(vcVector3Subtract(p, eye)));
    THitWorld hit;
    ASSERT_TRUE(o.DoPickPoint(eye, rd, 7, 0, camera, hit));
    // Compared with the plain search and not with 1234, since a point with a lower index may lie
    // within the same tolerance.
    EXPECT_EQ(hit.ItemId, linear(eye, rd));
    EXPECT_FALSE(o.DoPickPoint(eye, rd, 7, 1, camera, hit));
}

TEST_F(SceneObjects, MarkerBoxNearerThanTheRoadIsHitAndAMarkerAloneIsNoHit)
{
    TT3dObject& o = Add("o");
    o.CSectionListSet = std::make_unique<TT3dRoadSet>();
    auto road = std::make_unique<TFakeRoad>(1, &Host.Log);
    // The road itself stays where it is when its owning pointer moves into the list, so the test
    // can go on changing it through this reference.
    TFakeRoad& r = *road;
    o.CSectionListSet->CSectionLists.push_back(std::move(road));
    o.UpdateQuadTree();
    // Marker 0 far off the ray; marker 1 a 2 m box standing on the road at (2, 3).
    vcTMatrix4 far = vcMatrix4Identity();
    // The last column holds the shift, so this moves the marker 500 along x.
    far[0][3] = 500;
    vcTMatrix4 near = vcMatrix4Identity();
    // The diagonal scales a unit box to 2 m on each side. Centred at height 2 it reaches from 1,
    // the road's surface, up to 3.
    for (int i = 0; i < 3; ++i)
        near[i][i] = 2;
    near[0][3] = 2;
    near[1][3] = 2;
    near[2][3] = 3;
    // Set after UpdateQuadTree and still found, so the markers are read at the time of the pick.
    r.Markers = {far, near};
    TLiftOwner owner;
    owner.Scene = &o;
    TCamera camera(&owner, 1.5707963267948966, 1, 20000);
    camera.SetViewport(0, 0, 640, 480);
    camera.AsFree.Initialized = true;
    camera.AsFree.Position = vcTVector3{{{2, 60, 2}}};
    camera.AsFree.Normal = vcTVector3{{{0, -0.999, 0.04}}};
    double t = 0;
    THitWorld hit;
    ASSERT_TRUE(o.DoPicking(vcTVector3{{{2, 60, 3}}}, vcTVector3{{{0, -1, 0}}}, 0, 0, t, hit, &camera));
    EXPECT_TRUE(hit.HitMarker);
    EXPECT_EQ(hit.HitMarkerSide, 1);
    // From 60 down to the top of the box at 3. The road below it is 59 away, which is the distance
    // the pick without a camera gives.
    EXPECT_NEAR(t, 57, 1e-9);
    EXPECT_EQ(hit.HitMarkerPosition, 4.5);
    // Without a camera at the pointer the markers are not looked at.
    hit = THitWorld();
    ASSERT_TRUE(o.DoPicking(vcTVector3{{{2, 60, 3}}}, vcTVector3{{{0, -1, 0}}}, 0, 0, t, hit));
    EXPECT_FALSE(hit.HitMarker);
    EXPECT_NEAR(t, 59, 1e-9);
    // Off the road the marker alone is hit, and the pick is still false.
    near[0][3] = 50;
    near[2][3] = 50;
    near[1][3] = 1;
    r.Markers = {near};
    t = 1e9;
    hit = THitWorld();
    // The result covers road and terrain only, so a caller interested in markers has to look at
    // HitMarker even when the pick is false.
    EXPECT_FALSE(o.DoPicking(vcTVector3{{{50, 60, 50}}}, vcTVector3{{{0, -1, 0}}}, 0, 0, t, hit, &camera));
    EXPECT_TRUE(hit.HitMarker);
    EXPECT_EQ(hit.HitMarkerSide, 0);
}

}  // namespace
}  // namespace vialtro

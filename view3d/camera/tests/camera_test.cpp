/*
 * Drives one or two cameras through a fake owner whose view and scene give answers simple enough
 * to work out every expected number by hand. The base fixture puts a camera with a 90 degree lens
 * on an 800 x 600 viewport; one derived fixture adds a temporary file for saved states and another
 * an input manager that feeds it mouse and key events. Zoom, rotate and move steps come from
 * global program settings, which the fixture sets before each test and sets again afterwards. The
 * free-mode tests place the eye by hand, because an uninitialised free camera frames the scene on
 * its first use.
 */
#include "view3d/camera/camera.h"

#include "core/program_settings.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

namespace vialtro {
namespace {

using namespace polyra;

constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;

// V must have a length: a zero vector would divide by zero and give components that are not
// finite.
vcTVector3 Normalise3(const vcTVector3& V) { return vcVector3Scale(V, 1 / vcVector3Length(V)); }

// A view whose pick meets the ground grid (the plane y = 0) or, when set,
// a scene point.
class TFakeView : public TCameraView {
public:
    double Elevation = 0;
    bool Software = true;
    bool Demo = false;
    TCamera* Focus = nullptr;
    int Picks = 0;
    bool SceneHit = false;
    vcTVector3 ScenePoint{};
    bool HasCursor = false;
    int32_t CursorX = 0, CursorY = 0;
    vcTVector3 Gadgets{};

    // The screen point is ignored; the ray alone decides. With SceneHit set every ray hits
    // ScenePoint, wherever it runs, otherwise the ray is cut with the plane y = 0.
    bool DoPicking(int32_t, int32_t, const vcTVector3& Ro, const vcTVector3& Rd, THitRecord& Hit) override
    {
        ++Picks;
        if (SceneHit) {
            Hit.Tag = hcWorld;
            Hit.P = ScenePoint;
            return true;
        }
        // A level or rising ray meets no ground. Leaving here also keeps the division below away
        // from zero.
        if (Rd.Y >= 0)
            return false;
        // The ray parameter at which the height becomes zero. From (0, 100, -100) along (0,
        // -0.707, 0.707) it is 141.4, and the hit is the origin.
        const double t = -Ro.Y / Rd.Y;
        Hit.Tag = hcGrid;
        Hit.P = vcVector3Add(Ro, vcVector3Scale(Rd, t));
        return true;
    }
    double ElevationSum() const override { return Elevation; }
    bool UseSoftware() const override { return Software; }
    bool Demonstration() const override { return Demo; }
    TCamera* FocusCamera() const override { return Focus; }
    void SetFocusCamera(TCamera* Camera) override { Focus = Camera; }
    void ReCalcLimits() override {}
    bool ItemsBox(double&, double&, double&, double&) override { return false; }
    // X and Y are written even when the result is false, so a caller has to go by the result and
    // not by the values.
    bool CursorPosition(int32_t& X, int32_t& Y) const override
    {
        X = CursorX;
        Y = CursorY;
        return HasCursor;
    }
    vcTVector2 OverlayBorder() const override { return vcVector2(0, 0); }
    vcTVector3* GadgetPosition() override { return &Gadgets; }
};

// A straight road along +x, 1001 frames, 3.5 m either side.
class TFakeScene : public TCameraScene {
public:
    // Stays a box without size at the origin unless a test sets it, which is the case of an empty
    // scene.
    vcTAxisAlignedBox3 Box{};
    int32_t Frames = 1001;
    vcTAxisAlignedBox3 SceneBox() const override { return Box; }
    bool HasRoads() const override { return Frames > 0; }
    int32_t FrameCount() const override { return Frames; }
    TT3dRoadFrame GetFrame(double Position) const override
    {
        TT3dRoadFrame f;
        // The inner max keeps the upper bound from falling below the lower one when Frames is 0,
        // since std::clamp with crossed bounds is undefined. With 1001 frames the last position is
        // 1000.
        const double p = std::clamp(Position, 0.0, double(std::max(Frames - 1, 0)));
        f.Position = vcVector3(p, 10, 0);
        // The same point in other axes: the height 10 is Y in Position but Z here, and the plan
        // part is moved by 1000 and 2000. A mix-up of the two positions would therefore give
        // clearly different numbers.
        f.PositionHal = vcVector3(1000 + p, 2000, 10);
        f.Angle = 0;
        f.LimitL = -3.5;
        f.LimitR = 3.5;
        return f;
    }
    double SupportHeight(double, double) const override { return 0; }
};

// Ties the fakes together. ViewCamera does not check its index, so only 0 and 1 may be asked for,
// and a slot without a camera gives nullptr.
class TFakeOwner : public TCameraOwner {
public:
    TFakeView View;
    TFakeScene Scene;
    bool Locked = false;
    TCamera* Cameras[2] = {nullptr, nullptr};
    // The interface hands out a mutable view from a const method. Casting the const away is legal
    // because the owners in these tests are not const objects themselves.
    TCameraView* CameraView() const override { return const_cast<TFakeView*>(&View); }
    TCameraScene* CameraScene() const override { return const_cast<TFakeScene*>(&Scene); }
    bool ViewIsLocked() const override { return Locked; }
    TCamera* ViewCamera(int32_t Index) const override { return Cameras[Index]; }
};

class CameraTest : public ::testing::Test {
protected:
    // Has to be declared before Camera: the camera is built with its address, and members are
    // destroyed in reverse order, so the owner outlives the camera that points to it.
    TFakeOwner Owner;
    // Half of the 90 degree field of view has the tangent 1, so across the width of the picture
    // the half extent seen equals the distance. This keeps the expected framing distances short.
    TCamera Camera{&Owner, Pi / 2, 1, 20000};
    void SetUp() override
    {
        Owner.Cameras[0] = &Camera;
        Camera.SetViewport(0, 0, 800, 600);
        CameraZoomFactor = 0.1;
        CameraRotateFactor = 5;
        CameraMoveFactor = 2;
    }
    // The three factors are globals shared by the whole test program, so a value changed in one
    // test would otherwise reach tests outside this fixture, which do not run SetUp.
    void TearDown() override
    {
        CameraZoomFactor = 0.1;
        CameraRotateFactor = 5;
        CameraMoveFactor = 2;
    }
    // A free camera 100 m above the origin looking 45 degrees down along +z.
    void PlaceFree()
    {
        Camera.Mode = cmFree;
        // Without the flag the first request for the eye would frame the scene and overwrite the
        // position and direction set below.
        Camera.AsFree.Initialized = true;
        Camera.AsFree.Position = vcVector3(0, 100, -100);
        Camera.AsFree.Normal = vcVector3(0, -std::sqrt(0.5), std::sqrt(0.5));
    }
    // The angle of the view direction below the horizon, positive when looking down. It is taken
    // from the ratio of the vertical to the horizontal part, so the length of the normal does not
    // matter; the direction set by PlaceFree gives 45 degrees.
    double Pitch() const
    {
        const vcTVector3& n = Camera.AsFree.Normal;
        return std::atan2(-n.Y, std::hypot(n.X, n.Z));
    }
};

// With a fraction of 0.1, n whole notches give 1 - 0.9^n: two give 1 - 0.81 = 0.19 and three 1 -
// 0.729 = 0.271. Half a notch counts in proportion, 0.05 rather than 1 - 0.9^0.5 = 0.051, and
// turning back one notch gives the same size with a minus sign.
TEST(CameraWheel, FurtherNotchesTakeTheFractionOfWhatIsLeft)
{
    CameraZoomFactor = 0.1;
    const struct {
        int32_t Delta;
        double Factor;
    } cases[] = {{120, 0.1}, {240, 0.19}, {360, 0.271}, {-120, -0.1}, {60, 0.05}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(WheelZoomFactor(c.Delta), c.Factor, 1e-12) << c.Delta;
}

TEST_F(CameraTest, FreeCameraFramesTheSceneOnceOnFirstUse)
{
    Camera.Mode = cmFree;
    Owner.Scene.Box = {vcVector3(0, 0, 0), vcVector3(0, 0, 0)};
    const vcTVector3 eye = Camera.GetWorldPosition();
    EXPECT_TRUE(Camera.AsFree.Initialized);
    // An empty scene is framed as 1024 x 1024 x 256 around its centre:
    // r = max(512 / tan 45, 512 / (tan 45 * 600 / 800)).
    const double r = 512 / 0.75;
    EXPECT_NEAR(eye.X, 0, 1e-9);
    EXPECT_NEAR(eye.Y, r, 1e-9);
    EXPECT_NEAR(eye.Z, -r, 1e-9);
    // A position set by hand must survive the next request for the eye, which shows that framing
    // ran only the first time.
    Camera.AsFree.Position = vcVector3(1, 2, 3);
    EXPECT_NEAR(Camera.GetWorldPosition().Y, 2, 1e-12);
}

// The box is in project coordinates, so its y becomes the scene's z. The half width 2000 needs
// 2000 m at tangent 1, the widened half depth 512 only 512 / 0.75 = 683 m, so the larger wins: the
// eye stands 2000 m up and at z = 250 - 2000 = -1750. Framing also writes through the pointer to
// the view's gadget position.
TEST_F(CameraTest, FreeZoomExtentsWidensASmallBoxToTheLeastSize)
{
    Owner.Scene.Box = {vcVector3(100, 200, 0), vcVector3(4100, 300, 5)};
    Camera.Mode = cmFree;
    Camera.AsFree.ZoomExtents();
    // x keeps its 4000 m, y widens to 1024 around 250.
    const double r = std::max(2000.0, 512 / 0.75);
    EXPECT_NEAR(Camera.AsFree.Position.X, 2100, 1e-9);
    EXPECT_NEAR(Camera.AsFree.Position.Y, r, 1e-9);
    EXPECT_NEAR(Camera.AsFree.Position.Z, 250 - r, 1e-9);
    EXPECT_NEAR(Owner.View.Gadgets.Y, 20, 1e-9);
}

// The eye is 7071 m from the target, so a tenth of the way is 707 m. Toward the grid that is cut
// to MaxZoomStep, 100 m; toward a scene point the full step is taken and the height falls from
// 5000 to 4500.
TEST_F(CameraTest, FreeZoomTowardTheGridStopsAtTheLongestStepButNotTowardTheScene)
{
    PlaceFree();
    Camera.AsFree.Position = vcVector3(0, 5000, -5000);
    Camera.AsFree.Zoom(0.1, vcVector3(0, 0, 0), true);
    const double moved = vcVector3Length(vcVector3Subtract(Camera.AsFree.Position, vcVector3(0, 5000, -5000)));
    EXPECT_NEAR(moved, 100, 1e-9);
    Camera.AsFree.Position = vcVector3(0, 5000, -5000);
    Camera.AsFree.Zoom(0.1, vcVector3(0, 0, 0), false);
    EXPECT_NEAR(Camera.AsFree.Position.Y, 4500, 1e-9);
}

// Both steps overshoot on purpose. From 100 m a factor of 0.9 would lead to 10 m and stops at 50;
// from there -5 moves away to six times the height, 300 m, and stops at 120.
TEST_F(CameraTest, FreeZoomStopsExactlyAtTheHeightLimits)
{
    PlaceFree();
    Camera.AsFree.MinHeight = 50;
    Camera.AsFree.Zoom(0.9, vcVector3(0, 0, 0), false);
    EXPECT_DOUBLE_EQ(Camera.AsFree.Position.Y, 50);
    Camera.AsFree.MaxHeight = 120;
    Camera.AsFree.Zoom(-5, vcVector3(0, 0, 0), false);
    EXPECT_DOUBLE_EQ(Camera.AsFree.Position.Y, 120);
}

// The turn is shortened to land on the limit instead of being refused. From 45 degrees, +60 would
// give 105 and ends at 85; from there -120 would give -35 and ends at 5.
TEST_F(CameraTest, FreeRotateStopsThePitchExactlyAtFiveAndEightyFiveDegrees)
{
    PlaceFree();
    Camera.AsFree.Rotate(60 * Deg, 0, vcVector3(0, 0, 0));
    EXPECT_NEAR(Pitch(), 85 * Deg, 1e-12);
    Camera.AsFree.Rotate(-120 * Deg, 0, vcVector3(0, 0, 0));
    EXPECT_NEAR(Pitch(), 5 * Deg, 1e-12);
    // Positive pitch tilts the view down while the eye orbits up round the pivot.
    PlaceFree();
    Camera.AsFree.Rotate(10 * Deg, 0, vcVector3(0, 0, 0));
    EXPECT_NEAR(Pitch(), 55 * Deg, 1e-12);
    EXPECT_GT(Camera.AsFree.Position.Y, 100);
    // Orbiting must not change the distance to the pivot: the eye began 100 m up and 100 m back
    // from the origin, which is the square root of 20000, and still is after the turn.
    EXPECT_NEAR(vcVector3Length(Camera.AsFree.Position), std::sqrt(20000.0), 1e-9);
}

// The world origin lies exactly on the view direction of the placed camera, so it has to appear at
// the viewport centre.
TEST_F(CameraTest, RayThroughTheViewportCentreRunsAlongTheViewDirection)
{
    PlaceFree();
    vcTVector3 ro, rd;
    ASSERT_TRUE(Camera.GetRay(400, 300, ro, rd));
    EXPECT_TRUE(vcVector3Same(rd, Camera.AsFree.Normal, 1e-3));
    // The right edge is exclusive: with a width of 800 the last column is 799, so 800 lies
    // outside, as does -1.
    EXPECT_FALSE(Camera.GetRay(800, 300, ro, rd));
    EXPECT_FALSE(Camera.GetRay(-1, 300, ro, rd));
    vcTVector2 s;
    ASSERT_TRUE(Camera.WorldToScreen(vcVector3(0, 0, 0), s));
    EXPECT_NEAR(s.X, 400, 1e-6);
    EXPECT_NEAR(s.Y, 300, 1e-6);
    // A ray cast back from a screen point meets the same world point.
    ASSERT_TRUE(Camera.GetRay(123, 456, ro, rd));
    // The pixel lies below the centre, so its ray points down and the division is sound.
    // Projecting the ground point back checks that GetRay and WorldToScreen are inverse to each
    // other.
    const vcTVector3 p = vcVector3Add(ro, vcVector3Scale(rd, -ro.Y / rd.Y));
    ASSERT_TRUE(Camera.WorldToScreen(p, s));
    EXPECT_NEAR(s.X, 123, 1e-6);
    EXPECT_NEAR(s.Y, 456, 1e-6);
}

// The point (0, 200, -200) is on the line of sight but 141 m behind the eye. A plain perspective
// division would still give a plausible screen point there, so the call has to refuse it; the -7
// values show that the output is not touched on failure.
TEST_F(CameraTest, WorldToScreenOfAPointBehindTheEyeFailsAndLeavesTheOutput)
{
    PlaceFree();
    vcTVector2 s = vcVector2(-7, -7);
    EXPECT_FALSE(Camera.WorldToScreen(vcVector3(0, 200, -200), s));
    EXPECT_EQ(s.X, -7);
    EXPECT_EQ(s.Y, -7);
    // A viewport without size contains no pixel, so even its own corner gives no ray, and nothing
    // is divided by the zero width or height.
    Camera.SetViewport(0, 0, 0, 0);
    vcTVector3 ro, rd;
    EXPECT_FALSE(Camera.GetRay(0, 0, ro, rd));
}

TEST_F(CameraTest, FrustumPlanesEncloseThePointTheCameraLooksAt)
{
    PlaceFree();
    const vcTFrustumPlanes planes = Camera.GetFrustumPlanes();
    // The plane normals point inward: a point is inside when its signed distance to no plane is
    // negative.
    const auto inside = [&](const vcTVector3& P) {
        for (const vcTPlane& pl : planes)
            if (vcVector3Dot(pl.N, P) + pl.D < 0)
                return false;
        return true;
    };
    EXPECT_TRUE(inside(vcVector3(0, 0, 0)));
    EXPECT_FALSE(inside(vcVector3(0, 200, -200)));
    // This point is 141 m deep in the view, where a 90 degree lens sees only 141 m to either side,
    // so 5000 m sideways is far outside.
    EXPECT_FALSE(inside(vcVector3(5000, 0, 0)));
}

// The distance is held to 20 to 200 m and the polar angle to 61 to 179 degrees, which keeps the
// view off the straight-down direction, where the heading would be lost. The heading is not
// limited but wrapped, so 270 degrees becomes -90.
TEST_F(CameraTest, SurveyDistanceAndPolarAngleAreHeldToTheirRanges)
{
    Camera.Mode = cmRoadSurvey;
    const struct {
        vcTVector3 In;
        vcTVector3 Out;
    } cases[] = {
        {vcVector3(0, 2, 10), vcVector3(0, 2, 20)},
        {vcVector3(0, 2, 250), vcVector3(0, 2, 200)},
        {vcVector3(0, 0.5, 50), vcVector3(0, 1.064650843716541, 50)},
        {vcVector3(0, 3.14, 50), vcVector3(0, 3.12413936106985, 50)},
        {vcVector3(3 * Pi / 2, 2, 50), vcVector3(-Pi / 2, 2, 50)},
    };
    for (const auto& c : cases) {
        Camera.AsRoadSurvey.SetAngles(c.In);
        EXPECT_TRUE(vcVector3Same(Camera.AsRoadSurvey.Angles, c.Out, 1e-12)) << c.In.X << " " << c.In.Y << " " << c.In.Z;
    }
    // Demonstration mode lifts the distance limit, so 1000 passes unchanged.
    Owner.View.Demo = true;
    Camera.AsRoadSurvey.SetAngles(vcVector3(0, 2, 1000));
    EXPECT_EQ(Camera.AsRoadSurvey.Angles.Z, 1000);
}

// The road point at frame 100 is 10 m high and the view raises the scene by 5, hence the target
// height 15. The default angles put the eye 50 m away at 45 degrees, 35.4 m above and behind the
// target. Positions past either end stop at frame 0 or 1000.
TEST_F(CameraTest, SurveyEyeStandsFiftyMetresFromTheRoadPointLookingDownAlongIt)
{
    Camera.Mode = cmRoadSurvey;
    Owner.View.Elevation = 5;
    Camera.AsRoadSurvey.SetPosition(100);
    const vcTVector3 eye = Camera.GetWorldPosition();
    const vcTVector3 target = vcVector3(100, 15, 0);
    EXPECT_NEAR(vcVector3Length(vcVector3Subtract(eye, target)), 50, 1e-9);
    EXPECT_NEAR(eye.Y - target.Y, 50 * std::sqrt(0.5), 1e-9);
    EXPECT_LT(eye.X, target.X);
    Camera.AsRoadSurvey.SetPosition(5000);
    EXPECT_EQ(Camera.AsRoadSurvey.Position, 1000);
    Camera.AsRoadSurvey.SetPosition(-3);
    EXPECT_EQ(Camera.AsRoadSurvey.Position, 0);
}

// The angle is wrapped before it is compared, so 2 Pi + 0.01 becomes 0.01 and then 0. A heading
// just under Pi is stored as -Pi, while -3.12 stays as given, and 0.5 is too far from the road
// direction to be drawn to it.
TEST_F(CameraTest, SurfaceHeadingSnapsToTheRoadDirectionAndItsReverse)
{
    const struct {
        double In, Out;
    } cases[] = {{3.12, -Pi}, {-0.03, 0}, {-3.12, -3.12}, {0.5, 0.5}, {2 * Pi + 0.01, 0}};
    for (const auto& c : cases) {
        Camera.AsRoadSurface.SetAngle(c.In);
        EXPECT_NEAR(Camera.AsRoadSurface.Angle, c.Out, 1e-12) << c.In;
    }
}

// Eye height is held to 1 to 5 m, the lateral offset to the frame's limits of -3.5 and 3.5, and
// the frame index to 0 to 1000. Each value is clamped on its own, so the others in the same call
// are kept.
TEST_F(CameraTest, SurfaceEyeStaysWithinTheRoadAndTheEyeHeightLimits)
{
    const struct {
        vcTVector3 In, Out;
    } cases[] = {
        {vcVector3(0, 0.5, 10), vcVector3(0, 1, 10)},
        {vcVector3(0, 7, 10), vcVector3(0, 5, 10)},
        {vcVector3(9, 2, 10), vcVector3(3.5, 2, 10)},
        {vcVector3(-9, 2, 2000), vcVector3(-3.5, 2, 1000)},
    };
    for (const auto& c : cases) {
        Camera.AsRoadSurface.SetPosition(c.In);
        EXPECT_TRUE(vcVector3Same(Camera.AsRoadSurface.Position, c.Out, 1e-12)) << c.In.X << " " << c.In.Y;
    }
    // A road model without frames keeps the camera at its start, not below it.
    Owner.Scene.Frames = 0;
    Camera.AsRoadSurface.SetPosition(vcVector3(0, 2, 10));
    EXPECT_EQ(Camera.AsRoadSurface.Position.Z, 0);
}

// The height is the sum of road 10, elevation 3 and eye height 1.5, which gives 14.5. The lateral
// offset of 1 goes to the right, and heading 0 looks level along the road.
TEST_F(CameraTest, SurfaceEyeIsRaisedStraightUpByTheEyeHeightAndTheElevation)
{
    Camera.Mode = cmRoadSurface;
    Owner.View.Elevation = 3;
    Camera.AsRoadSurface.SetPosition(vcVector3(1, 1.5, 20));
    const vcTVector3 eye = Camera.GetWorldPosition();
    // The road runs along +x; its right side lies toward -z.
    EXPECT_TRUE(vcVector3Same(eye, vcVector3(20, 14.5, -1), 1e-9));
    vcTVector3 ro, rd;
    ASSERT_TRUE(Camera.GetRay(400, 300, ro, rd));
    EXPECT_TRUE(vcVector3Same(rd, vcVector3(1, 0, 0), 1e-3));
}

// A stream whose bytes are built here, record by record.
class CameraStream : public CameraTest {
protected:
    // The test name and the process id are part of the file name, so tests run at the same time in
    // several processes do not overwrite each other's file.
    std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) /
        ("camera_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".qzw");
    void TearDown() override
    {
        std::filesystem::remove(File);
        CameraTest::TearDown();
    }
    // The record stream lives inside the container, so it is closed first and the container last.
    void Write(const std::function<void(TRecordStream&)>& Fill)
    {
        auto container = TKesFile::Rewrite(File);
        TRecordStream s = TRecordStream::CreateNew(*container, "Camera");
        Fill(s);
        s.Close();
        container->Close();
    }
    void Read(TCamera& C)
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "Camera");
        C.LoadFromStream(s);
    }
    // The five records with the free camera's reserved vector and normal
    // and the mode byte given.
    void WriteState(uint8_t Mode, const vcTVector3& Reserved, const vcTVector3& Normal, double Angle = 0.25)
    {
        Write([&](TRecordStream& s) {
            TFieldWriter w(s);
            const auto v = [&](const vcTVector3& V) {
                w.Double(V.X);
                w.Double(V.Y);
                w.Double(V.Z);
            };
            StreamBeginRecord(s);
            w.Byte(Mode);
            StreamEndRecord(s);
            StreamBeginRecord(s);
            w.Byte(1);
            v(vcVector3(1, 2, 3));
            v(Reserved);
            v(Normal);
            StreamEndRecord(s);
            StreamBeginRecord(s);
            w.Double(7);
            v(vcVector3(0.1, 2, 60));
            StreamEndRecord(s);
            StreamBeginRecord(s);
            v(vcVector3(1, 2, 30));
            w.Double(Angle);
            StreamEndRecord(s);
            StreamBeginRecord(s);
            w.Byte(1);
            v(vcVector3(4, 5, 6));
            w.Double(1.2);
            w.Double(0.7);
            StreamEndRecord(s);
        });
    }
};

// Every value differs from its default and lies within the ranges of its mode, so a field that is
// dropped, swapped or clamped shows up.
TEST_F(CameraStream, StateOfEveryModeSurvivesSaveAndLoadInFiveRecords)
{
    Camera.Mode = cmRoaming;
    Camera.AsFree.Initialized = true;
    Camera.AsFree.Position = vcVector3(10, 20, 30);
    Camera.AsFree.Normal = Normalise3(vcVector3(1, -2, 3));
    Camera.AsRoadSurvey.Position = 12.5;
    Camera.AsRoadSurvey.Angles = vcVector3(0.3, 2, 75);
    Camera.AsRoadSurface.Position = vcVector3(-1, 1.8, 40);
    Camera.AsRoadSurface.Angle = -0.4;
    Camera.AsRoaming.Initialized = true;
    Camera.AsRoaming.Position = vcVector3(5, 3, 7);
    Camera.AsRoaming.Phi = 1.1;
    Camera.AsRoaming.Theta = -2.2;
    Write([&](TRecordStream& s) { Camera.SaveToStream(s); });
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "Camera");
        for (const int32_t size : {1, 73, 32, 32, 41}) {
            EXPECT_EQ(StreamReadRecord(s), size);
            StreamEndRecord(s);
        }
    }
    // An owner of its own keeps the loaded camera apart from the fixture's. It is declared first
    // so that it outlives the camera pointing to it.
    TFakeOwner other;
    TCamera loaded(&other, Pi / 2, 1, 20000);
    Read(loaded);
    EXPECT_EQ(loaded.Mode, cmRoaming);
    EXPECT_TRUE(loaded.AsFree.Initialized);
    EXPECT_TRUE(vcVector3Same(loaded.AsFree.Position, Camera.AsFree.Position, 0));
    EXPECT_TRUE(vcVector3Same(loaded.AsFree.Normal, Camera.AsFree.Normal, 1e-15));
    EXPECT_EQ(loaded.AsRoadSurvey.Position, 12.5);
    EXPECT_TRUE(vcVector3Same(loaded.AsRoadSurvey.Angles, Camera.AsRoadSurvey.Angles, 0));
    EXPECT_TRUE(vcVector3Same(loaded.AsRoadSurface.Position, Camera.AsRoadSurface.Position, 0));
    EXPECT_EQ(loaded.AsRoadSurface.Angle, -0.4);
    EXPECT_TRUE(loaded.AsRoaming.Initialized);
    EXPECT_TRUE(vcVector3Same(loaded.AsRoaming.Position, Camera.AsRoaming.Position, 0));
    EXPECT_EQ(loaded.AsRoaming.Phi, 1.1);
    EXPECT_EQ(loaded.AsRoaming.Theta, -2.2);
}

// The flag byte in the record says initialised, but a reserved vector other than zero overrules
// it. The position is still taken from the record.
TEST_F(CameraStream, NonZeroReservedVectorLoadsTheFreeCameraUninitialised)
{
    WriteState(cmFree, vcVector3(0, 0, 1), vcVector3(0, -1, 1));
    Read(Camera);
    EXPECT_FALSE(Camera.AsFree.Initialized);
    EXPECT_TRUE(vcVector3Same(Camera.AsFree.Position, vcVector3(1, 2, 3), 0));
}

// The three directions have no length, no downward part and no horizontal part, so none gives both
// a heading and a pitch. The flag in the file is 1 every time, so the false result comes from the
// direction alone, and the matrix asked for next must be finite.
TEST_F(CameraStream, ViewDirectionWithoutLengthOrDownwardPartGivesNoNaNEye)
{
    for (const vcTVector3 normal : {vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(0, -1, 0)}) {
        WriteState(cmFree, vcVector3(0, 0, 0), normal);
        Read(Camera);
        EXPECT_FALSE(Camera.AsFree.Initialized) << normal.X << " " << normal.Y;
        const vcTMatrix4 view = Camera.GetViewTransform();
        for (const auto& row : view)
            for (const double e : row)
                EXPECT_TRUE(std::isfinite(e));
        EXPECT_TRUE(std::isfinite(Camera.GetGui3Position().X));
    }
}

// The mode byte 9 is past the last mode, 3, and the NaN replaces only the angle: the position in
// the same record is still loaded, so a bad value is skipped by field and not by record.
TEST_F(CameraStream, UnknownModeAndNonFiniteNumbersKeepTheCurrentValues)
{
    Camera.Mode = cmRoadSurvey;
    WriteState(9, vcVector3(0, 0, 0), vcVector3(0, -1, 1), std::nan(""));
    Camera.AsRoadSurface.Angle = 0.125;
    Read(Camera);
    EXPECT_EQ(Camera.Mode, cmRoadSurvey);
    EXPECT_EQ(Camera.AsRoadSurface.Angle, 0.125);
    EXPECT_TRUE(vcVector3Same(Camera.AsRoadSurface.Position, vcVector3(1, 2, 30), 0));
    // The records after the damaged ones are still read.
    EXPECT_EQ(Camera.AsRoaming.Phi, 1.2);
}

// The second record ends after its flag and a single double. That 9 would be the x of the
// position, but the vector is taken whole or not at all, so all three ones remain. The records
// after it do not exist, which leaves the survey position at 4.
TEST_F(CameraStream, ShortRecordsLeaveTheLaterFieldsAsTheyWere)
{
    Write([&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Byte(cmRoadSurface);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        w.Byte(1);
        w.Double(9);
        StreamEndRecord(s);
    });
    Camera.AsFree.Position = vcVector3(1, 1, 1);
    Camera.AsRoadSurvey.Position = 4;
    Read(Camera);
    EXPECT_EQ(Camera.Mode, cmRoadSurface);
    EXPECT_TRUE(vcVector3Same(Camera.AsFree.Position, vcVector3(1, 1, 1), 0));
    EXPECT_EQ(Camera.AsRoadSurvey.Position, 4);
}

// FrameFactor is part of the survey state but is not copied, so it keeps its default 1 although
// the source holds 0.5.
TEST_F(CameraTest, CopyFromTakesTheModesButNotTheViewportOrTheAction)
{
    TCamera other(&Owner, 1, 2, 3);
    other.Mode = cmRoadSurface;
    other.AsRoadSurface.Position = vcVector3(1, 2, 3);
    other.AsRoadSurvey.FrameFactor = 0.5;
    other.SetViewport(1, 2, 3, 4);
    other.Action.RotationLocked = true;
    Camera.CopyFrom(other);
    EXPECT_EQ(Camera.Mode, cmRoadSurface);
    EXPECT_EQ(Camera.FOV, 1);
    EXPECT_TRUE(vcVector3Same(Camera.AsRoadSurface.Position, vcVector3(1, 2, 3), 0));
    EXPECT_EQ(Camera.AsRoadSurvey.FrameFactor, 1);
    EXPECT_EQ(Camera.Viewport.Width, 800);
    EXPECT_FALSE(Camera.Action.RotationLocked);
}

// ---------------------------------------------------------------- input

class CameraInput : public CameraTest {
protected:
    // Belongs to the derived fixture and is therefore destroyed before the camera in the base
    // fixture; TearDown takes the camera off it while both still exist.
    TInputManager Manager;
    void SetUp() override
    {
        CameraTest::SetUp();
        Camera.RegisterWithInputManager(&Manager);
        PlaceFree();
    }
    void TearDown() override
    {
        Camera.Unregister();
        CameraTest::TearDown();
    }
    // Builds the set of buttons and modifier keys held during an event. The tests include a button
    // in its own press but leave it out of its release.
    static TShiftState Buttons(std::initializer_list<TShiftFlag> Flags)
    {
        TShiftState s;
        for (const TShiftFlag f : Flags)
            s.Include(f);
        return s;
    }
    // Returns whether the event was handled. The flag starts as false for each event, so true can
    // only come from this one.
    bool Down(TMouseButton B, TShiftState S, int32_t X, int32_t Y)
    {
        bool h = false;
        Manager.MouseDown(B, S, X, Y, h);
        return h;
    }
    bool Move(TShiftState S, int32_t X, int32_t Y)
    {
        bool h = false;
        Manager.MouseMove(S, X, Y, h);
        return h;
    }
    bool Up(TMouseButton B, TShiftState S, int32_t X, int32_t Y)
    {
        bool h = false;
        Manager.MouseUp(B, S, X, Y, h);
        return h;
    }
};

// The input object waits while the camera is idle and moves to the active list for the length of a
// gesture; pressing the right button is enough for that, before the mouse has moved.
TEST_F(CameraInput, RegisteredCameraWaitsAtItsPriorityAndNamesItsAction)
{
    ASSERT_EQ(Manager.WaitingObjects.size(), 1u);
    EXPECT_EQ(Manager.WaitingObjects[0]->Priority(), 4000);
    EXPECT_EQ(Manager.WaitingObjects[0]->Name, "Camera");
    EXPECT_EQ(Manager.WaitingObjects[0]->GetActionString(), "None");
    Down(TMouseButton::mbRight, Buttons({ssRight}), 400, 300);
    ASSERT_EQ(Manager.ActiveObjects.size(), 1u);
    EXPECT_EQ(Manager.ActiveObjects[0]->GetActionString(), "PreRotate");
}

// A press only arms the rotation. Three pixels leave it armed and four start it; with Ctrl seven
// are too few and ten are enough.
TEST_F(CameraInput, RightDragStartsTurningAtFourPixelsOrEightWithCtrl)
{
    const vcTVector3 before = Camera.AsFree.Normal;
    Down(TMouseButton::mbRight, Buttons({ssRight}), 400, 300);
    Move(Buttons({ssRight}), 403, 300);
    EXPECT_EQ(Camera.Action.Tag, caPreRotate);
    Move(Buttons({ssRight}), 404, 300);
    EXPECT_EQ(Camera.Action.Tag, caRotate);
    Move(Buttons({ssRight}), 414, 300);
    EXPECT_FALSE(vcVector3Same(Camera.AsFree.Normal, before, 1e-9));
    EXPECT_TRUE(Up(TMouseButton::mbRight, Buttons({}), 414, 300));
    EXPECT_EQ(Camera.Action.Tag, caNone);
    EXPECT_TRUE(Manager.ActiveObjects.empty());

    Down(TMouseButton::mbRight, Buttons({ssRight, ssCtrl}), 400, 300);
    Move(Buttons({ssRight, ssCtrl}), 402, 307);
    EXPECT_EQ(Camera.Action.Tag, caPreRotate);
    Move(Buttons({ssRight, ssCtrl}), 402, 310);
    EXPECT_EQ(Camera.Action.Tag, caRotate);
    // More down than sideways: the pitch only, for the whole gesture.
    EXPECT_EQ(Camera.Action.RotationAxis, 1);
    const vcTVector3 n = Camera.AsFree.Normal;
    // A purely sideways move of 38 pixels must now have no effect, since the axis was fixed when
    // the rotation began.
    Move(Buttons({ssRight, ssCtrl}), 440, 310);
    EXPECT_TRUE(vcVector3Same(Camera.AsFree.Normal, n, 1e-12));
}

// Shift at the press locks the pivot once the drag begins, and the lock outlives the release. A
// click without a drag frees it again and is reported as not handled, which leaves it to other
// users of the right button.
TEST_F(CameraInput, RightClickWithoutDragReleasesTheLockedPivotAndPanClearsIt)
{
    Down(TMouseButton::mbRight, Buttons({ssRight, ssShift}), 400, 300);
    Move(Buttons({ssRight, ssShift}), 410, 300);
    ASSERT_TRUE(Camera.Action.RotationLocked);
    Up(TMouseButton::mbRight, Buttons({ssShift}), 410, 300);
    EXPECT_TRUE(Camera.Action.RotationLocked);
    Down(TMouseButton::mbRight, Buttons({ssRight}), 400, 300);
    EXPECT_FALSE(Up(TMouseButton::mbRight, Buttons({}), 400, 300));
    EXPECT_FALSE(Camera.Action.RotationLocked);

    Camera.Action.RotationLocked = true;
    Camera.SetAction(caRotate);
    EXPECT_TRUE(Camera.Action.RotationLocked);
    Camera.SetAction(caPan);
    EXPECT_FALSE(Camera.Action.RotationLocked);
    Camera.SetAction(caNone);
}

// The release happened elsewhere, so the camera learns of it only from the empty button set. The
// move of 50 pixels is well past the start of a rotation, yet it must end the gesture and not
// begin to turn.
TEST_F(CameraInput, MoveWithNoButtonHeldEndsTheActionTheWindowMissed)
{
    Down(TMouseButton::mbRight, Buttons({ssRight}), 400, 300);
    ASSERT_EQ(Camera.Action.Tag, caPreRotate);
    EXPECT_TRUE(Move(Buttons({}), 450, 300));
    EXPECT_EQ(Camera.Action.Tag, caNone);
    EXPECT_TRUE(Manager.ActiveObjects.empty());
}

// A tenth of 141.4 m is 14.1 m, below the longest step of 100 m, so the limit plays no part and
// height and distance both shrink from 100 to 90.
TEST_F(CameraInput, WheelNotchOverTheGridMovesTenPercentOfTheWay)
{
    bool h = false;
    Manager.MouseWheel(Buttons({}), 120, 400, 300, h);
    EXPECT_TRUE(h);
    // The centre ray meets the grid at the origin, 141.4 m away.
    EXPECT_NEAR(Camera.AsFree.Position.Y, 90, 1e-6);
    EXPECT_NEAR(Camera.AsFree.Position.Z, -90, 1e-6);
    // Outside the viewport the wheel is not the camera's.
    h = false;
    Manager.MouseWheel(Buttons({}), 120, 900, 300, h);
    EXPECT_FALSE(h);
}

// The first ray drops only 2.9 degrees and would meet the ground 2000 m away, where a few pixels
// mean a very long way. The press is still consumed, so nothing else reacts to it.
TEST_F(CameraInput, MiddlePressAlongANearlyLevelRayStartsNoPanButIsHandled)
{
    Camera.AsFree.Normal = Normalise3(vcVector3(0, -0.05, 1));
    EXPECT_TRUE(Down(TMouseButton::mbMiddle, Buttons({ssMiddle}), 400, 300));
    EXPECT_EQ(Camera.Action.Tag, caNone);
    PlaceFree();
    EXPECT_TRUE(Down(TMouseButton::mbMiddle, Buttons({ssMiddle}), 400, 300));
    EXPECT_EQ(Camera.Action.Tag, caPan);
    // The grabbed point stays under the pointer.
    Move(Buttons({ssMiddle}), 450, 350);
    vcTVector3 ro, rd;
    ASSERT_TRUE(Camera.GetRay(450, 350, ro, rd));
    const vcTVector3 q = vcVector3Add(ro, vcVector3Scale(rd, -ro.Y / rd.Y));
    EXPECT_NEAR(q.X, 0, 1e-6);
    EXPECT_NEAR(q.Z, 0, 1e-6);
    EXPECT_TRUE(Up(TMouseButton::mbMiddle, Buttons({}), 450, 350));
}

// The viewports lie side by side, so x = 1200 is in the second one and the click moves the focus
// there. Up then adds the move factor 2 to the second camera, and the unchanged pitch shows that
// the first did not react.
TEST_F(CameraInput, KeysGoToTheFocusCameraOnly)
{
    TCamera second(&Owner, Pi / 2, 1, 20000);
    Owner.Cameras[1] = &second;
    second.SetViewport(800, 0, 800, 600);
    second.RegisterWithInputManager(&Manager);
    second.Mode = cmRoadSurvey;
    second.AsRoadSurvey.Position = 100;
    Down(TMouseButton::mbLeft, Buttons({ssLeft}), 1200, 300);
    EXPECT_EQ(Owner.View.Focus, &second);
    bool h = false;
    Manager.KeyDown(vkCameraUp, Buttons({}), h);
    EXPECT_TRUE(h);
    EXPECT_EQ(second.AsRoadSurvey.Position, 102);
    EXPECT_NEAR(Pitch(), 45 * Deg, 1e-12);
    // Turned back against the road, Up walks back along the chainage.
    second.AsRoadSurvey.SetAngles(vcVector3(Pi * 0.75, 2, 50));
    h = false;
    Manager.KeyDown(vkCameraUp, Buttons({ssShift}), h);
    EXPECT_EQ(second.AsRoadSurvey.Position, 98);
    // The second camera dies at the end of this test while the manager and the owner live on in
    // the fixture, so it leaves the manager and its slot here.
    second.Unregister();
    Owner.Cameras[1] = nullptr;
}

// Keys reach only the focus camera, so the focus is set by hand. With Ctrl the key must come back
// unhandled for others to use; the flag is thus still false when the plain key is sent, and true
// can only come from that one.
TEST_F(CameraInput, CtrlF4IsNotTheRoadSurfaceOrRoamingCamerasKey)
{
    Owner.View.Focus = &Camera;
    for (const TCameraMode mode : {cmRoadSurface, cmRoaming}) {
        Camera.Mode = mode;
        bool h = false;
        Manager.KeyDown(vkCameraF4, Buttons({ssCtrl}), h);
        EXPECT_FALSE(h) << int(mode);
        Manager.KeyDown(vkCameraF4, Buttons({}), h);
        EXPECT_TRUE(h) << int(mode);
    }
}

// While the views are unlocked the move to 250 leaves the other camera at 0. Once locked, the next
// change is carried over and translated between the modes: the survey's Position is the surface
// mode's Position.Z, both counted in frames.
TEST_F(CameraInput, LockedViewsCarryTheRoadPositionToTheOtherCamera)
{
    TCamera second(&Owner, Pi / 2, 1, 20000);
    Owner.Cameras[1] = &second;
    second.Mode = cmRoadSurface;
    Camera.Mode = cmRoadSurvey;
    Camera.AsRoadSurvey.SetPosition(250);
    EXPECT_EQ(second.AsRoadSurface.Position.Z, 0);
    Owner.Locked = true;
    Camera.AsRoadSurvey.SetPosition(300);
    EXPECT_EQ(second.AsRoadSurface.Position.Z, 300);
    Owner.Cameras[1] = nullptr;
}

}  // namespace
}  // namespace vialtro

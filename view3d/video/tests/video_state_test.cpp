#include "view3d/video/video_state.h"

#include "core/program_settings.h"
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "document/record_stream.h"
#include "engine/surface.h"
#include "view3d/video/tests/test_camera.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vialtro {
namespace {

using test::StandInCameraFactory;
using test::TStandInCamera;


std::unique_ptr<TT3dVideoState> MakeState()
{
    return std::make_unique<TT3dVideoState>(StandInCameraFactory());
}

// The result is a copy, so it stays valid after the stream is written again or destroyed.
std::vector<uint8_t> Bytes(const TMemoryStream& m) { return {m.Memory(), m.Memory() + m.DataSize()}; }

// With VIALTRO_UPDATE_GOLDEN set, writes the golden file from Actual first.
std::vector<uint8_t> ReadGolden(const char* name, const std::vector<uint8_t>& Actual)
{
    // In such a run the caller's comparison holds by construction once the write succeeds. The
    // temporary stream closes at the end of the statement, before the file is read back.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        std::ofstream(std::filesystem::path(VIALTRO_TEST_DATA) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(Actual.data()), static_cast<std::streamsize>(Actual.size()));
    std::ifstream f(std::filesystem::path(VIALTRO_TEST_DATA) / name, std::ios::binary);
    // A file that cannot be opened gives an empty vector, so the caller's comparison fails instead
    // of this function throwing.
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(VideoState, DurationFrameCountAndSamplesFollowPathSpeedAndDensity)
{
    auto s = MakeState();
    s->Path.Start = 0;
    s->Path.Finish = 1000;
    // 180 / 3.6 = 50 a second, so a length of 1000 takes 20 s or 20000 ms, and 20 s at a rate of
    // 25 make 500 frames.
    s->Path.Speed = 180;
    s->Properties.Rate = 25;
    s->GetDerivedState();
    EXPECT_EQ(s->Properties.Duration, 20000);
    EXPECT_EQ(s->Properties.FrameCount, 500);
    // A path run backwards from 1000 to 0 has the same length, so neither value may turn negative.
    std::swap(s->Path.Start, s->Path.Finish);
    s->GetDerivedState();
    EXPECT_EQ(s->Properties.Duration, 20000);
    EXPECT_EQ(s->Properties.FrameCount, 500);

    // Density 3 gives 32 samples with Adaptive off; with it on, a speed of 36 brings the same
    // density down to 13. Setting a field recomputes nothing, so GetDerivedState has to follow the
    // changes.
    s->MotionBlur.Density = 3;
    s->MotionBlur.Adaptive = false;
    s->GetDerivedState();
    EXPECT_EQ(s->MotionBlur.SampleCount, 32);
    s->MotionBlur.Adaptive = true;
    s->Path.Speed = 36;
    s->GetDerivedState();
    EXPECT_EQ(s->MotionBlur.SampleCount, 13);
}

TEST(VideoState, ZeroOrNegativeSpeedGivesNoDurationInsteadOfDividingByZero)
{
    // NaN compares false with everything, so a guard written as speed <= 0 alone would let it
    // through.
    for (double speed : {0.0, -5.0, std::nan("")}) {
        auto s = MakeState();
        s->Path.Start = 0;
        s->Path.Finish = 1000;
        s->Path.Speed = speed;
        s->GetDerivedState();
        EXPECT_EQ(s->Properties.Duration, 0) << speed;
        EXPECT_EQ(s->Properties.FrameCount, 0) << speed;
        // Even without motion the sample count stays at 1 or more; it does not drop to 0 with the
        // frame count.
        EXPECT_GE(s->MotionBlur.SampleCount, 1) << speed;
    }
}

TEST(VideoState, DefaultsComeFromTheVideoSettings)
{
    auto s = MakeState();
    EXPECT_EQ(s->Thumbnail.Width, 16);
    EXPECT_EQ(s->Thumbnail.Height, 16);
    EXPECT_EQ(s->Tag, vtUser);
    EXPECT_EQ(s->Properties.Width, 1280);
    EXPECT_EQ(s->Properties.Height, 720);
    EXPECT_EQ(s->Properties.Rate, 25);
    EXPECT_EQ(s->Encoding.FCCHandler, MakeFourCC("X265"));
    // The first character sits in the lowest byte of the code.
    EXPECT_EQ(s->Encoding.FCCHandler & 0xFF, uint32_t{'X'});
    EXPECT_EQ(s->Properties.Duration, 0);
    EXPECT_EQ(s->Properties.FrameCount, 0);
    EXPECT_EQ(s->MotionBlur.SampleCount, 22);
    const auto& cam = static_cast<const TStandInCamera&>(*s->View.Cameras[0]);
    EXPECT_DOUBLE_EQ(cam.FieldOfView, M_PI / 2);
    EXPECT_EQ(cam.NearPlane, 1);
    EXPECT_EQ(cam.FarPlane, 20000);
    // SetDefaultSettings reads the global when it runs, so a new rate reaches states that already
    // exist. EXPECT instead of ASSERT lets a mismatch go on to the restoring line; the golden
    // bytes are built from the same defaults and would change with a rate of 30.
    const int saved = VideoRate;
    VideoRate = 30;
    s->SetDefaultSettings();
    EXPECT_EQ(s->Properties.Rate, 30);
    VideoRate = saved;
}

// The default state with fixed dates, as the render grid sends it.
std::unique_ptr<TT3dVideoState> GoldenState()
{
    auto s = MakeState();
    // Both dates are part of the saved bytes, so they must not depend on the clock. 46000.5 is
    // exact in a double and can be compared with EXPECT_EQ after loading.
    s->Created = s->Modified = 46000.5;
    return s;
}

TEST(VideoState, DefaultStateOverAMemoryStreamMatchesGoldenBytesBothWays)
{
    TMemoryStream m;
    GoldenState()->SaveToStream(m);
    const auto bytes = Bytes(m);
    // The thumbnail leads: 16, 16, then 16 rows of 16 black pixels.
    ASSERT_GE(bytes.size(), 8u + 768u + 4u);
    // The size check above guarantees these bytes exist; its 768 is 16 * 16 pixels of 3 bytes.
    // memcpy has no alignment demands.
    int32_t w, h;
    std::memcpy(&w, bytes.data(), 4);
    std::memcpy(&h, bytes.data() + 4, 4);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(ReadGolden("default_state.bin", bytes), bytes);

    // Saving left the position at the end, so the stream has to be rewound before the load.
    m.SetPosition(0);
    auto r = MakeState();
    // A name set beforehand shows that loading an empty name replaces the old one.
    r->Name = "x";
    r->LoadFromStream(m);
    // Stopping exactly at the end shows that the loader consumes as many bytes as the saver wrote.
    EXPECT_EQ(m.Position(), m.Size());
    EXPECT_EQ(r->Name, "");
    EXPECT_EQ(r->Created, 46000.5);
    EXPECT_EQ(r->MotionBlur.SampleCount, 22);
    TMemoryStream again;
    r->SaveToStream(again);
    EXPECT_EQ(Bytes(again), bytes);
}

// Gives the fields values that differ from the defaults, so that a field the stream skips shows up
// as a difference after loading into a fresh state. The dates use quarters, which a double holds
// exactly.
void FillDistinct(TT3dVideoState& s)
{
    s.Thumbnail.Resize(160, 90);
    // Resize must come first, as it sets the length of Pixels. The product wraps to a byte, so
    // index 37 gives 259 - 256 = 3, and neighbouring bytes differ, which exposes a shifted read.
    for (size_t i = 0; i < s.Thumbnail.Pixels.size(); ++i)
        s.Thumbnail.Pixels[i] = static_cast<uint8_t>(i * 7);
    s.Name = "Διαδρομή Α";
    s.Tag = vtRecording;
    s.Created = 45000.25;
    s.Modified = 45001.75;
    s.View.Mode = vvmInset;
    static_cast<TStandInCamera&>(*s.View.Cameras[1]).Position[2] = 12.5;
    s.Sky.StateIndex = 5;
    s.Visibility = {true, true, false, 3, false};
    s.Properties.Width = 1920;
    s.Properties.Height = 1080;
    s.Properties.Rate = 50;
    s.Encoding = {MakeFourCC("XVID"), 7};
    s.Path = {100, 40, 90};
    s.MotionBlur.Density = 1;
    s.MotionBlur.Adaptive = false;
    s.MotionBlur.Jittering = false;
    s.Antialiasing = {3, 4};
    s.Overlay = {true, false};
    s.Editor.Frame = 77;
    // Comes last because duration, frame count and sample count depend on the path, rate and blur
    // set above; ExpectSame compares those derived values too.
    s.GetDerivedState();
}

void ExpectSame(const TT3dVideoState& a, const TT3dVideoState& b)
{
    EXPECT_EQ(a.Thumbnail.Width, b.Thumbnail.Width);
    EXPECT_EQ(a.Thumbnail.Height, b.Thumbnail.Height);
    EXPECT_EQ(a.Thumbnail.Pixels, b.Thumbnail.Pixels);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Tag, b.Tag);
    EXPECT_EQ(a.Created, b.Created);
    EXPECT_EQ(a.Modified, b.Modified);
    EXPECT_EQ(a.View.Mode, b.View.Mode);
    EXPECT_EQ(static_cast<const TStandInCamera&>(*a.View.Cameras[1]).Position[2],
              static_cast<const TStandInCamera&>(*b.View.Cameras[1]).Position[2]);
    EXPECT_EQ(a.Sky.StateIndex, b.Sky.StateIndex);
    EXPECT_EQ(a.Visibility.ColorScaleIndex, b.Visibility.ColorScaleIndex);
    EXPECT_EQ(a.Visibility.OnCamera, b.Visibility.OnCamera);
    EXPECT_EQ(a.Properties.Width, b.Properties.Width);
    EXPECT_EQ(a.Properties.Rate, b.Properties.Rate);
    EXPECT_EQ(a.Properties.Duration, b.Properties.Duration);
    EXPECT_EQ(a.Properties.FrameCount, b.Properties.FrameCount);
    EXPECT_EQ(a.Encoding.FCCHandler, b.Encoding.FCCHandler);
    EXPECT_EQ(a.Encoding.Quality, b.Encoding.Quality);
    EXPECT_EQ(a.Path.Start, b.Path.Start);
    EXPECT_EQ(a.Path.Finish, b.Path.Finish);
    EXPECT_EQ(a.Path.Speed, b.Path.Speed);
    EXPECT_EQ(a.MotionBlur.Density, b.MotionBlur.Density);
    EXPECT_EQ(a.MotionBlur.Adaptive, b.MotionBlur.Adaptive);
    EXPECT_EQ(a.MotionBlur.SampleCount, b.MotionBlur.SampleCount);
    EXPECT_EQ(a.Antialiasing.CPU, b.Antialiasing.CPU);
    EXPECT_EQ(a.Antialiasing.GPU, b.Antialiasing.GPU);
    EXPECT_EQ(a.Overlay.Version, b.Overlay.Version);
    EXPECT_EQ(a.Editor.Frame, b.Editor.Frame);
}

class VideoStateFile : public ::testing::Test {
protected:
    // The test name and process id keep test processes that run side by side off each other's
    // files. The name is available here because the fixture is constructed while its test is
    // current.
    std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) /
        ("video_state_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".qzw");
    // Removing a file that does not exist is no error, so a test that stopped before writing still
    // ends without an exception.
    void TearDown() override { std::filesystem::remove(File); }
};

TEST_F(VideoStateFile, EveryFieldRoundTripsOverRecordAndMemoryStreams)
{
    auto s = MakeState();
    FillDistinct(*s);
    {
        // The stream is closed before its container, and both before the file is opened for
        // reading below. The name "Video" has to match on both sides for the stream to be found.
        auto container = TKesFile::Rewrite(File);
        TRecordStream st = TRecordStream::CreateNew(*container, "Video");
        s->SaveToStream(st);
        st.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(File);
    TRecordStream st(*container, "Video");
    auto r = MakeState();
    r->LoadFromStream(st);
    ExpectSame(*s, *r);

    // The same state goes through the plain stream as well, because the two kinds of stream are
    // laid out differently and a field could survive in one and not in the other.
    TMemoryStream m;
    s->SaveToStream(m);
    m.SetPosition(0);
    auto q = MakeState();
    q->LoadFromStream(m);
    ExpectSame(*s, *q);
}

TEST(VideoState, ThumbnailTakesTheSurfaceSizeAndItsColours)
{
    polyra::vcTSurface surface(160, 90, 32, true);
    // The colour is 0xAARRGGBB; the thumbnail drops the alpha byte and stores blue, green, red,
    // hence 0x33, 0x22, 0x11 below.
    const uint32_t colour = 0xFF112233u;
    std::memcpy(surface.GetPixelOffset(3, 2), &colour, 4);
    auto s = MakeState();
    s->SetThumbnail(surface);
    ASSERT_EQ(s->Thumbnail.Width, 160);
    ASSERT_EQ(s->Thumbnail.Height, 90);
    // Rows are packed without padding: pixel (3, 2) starts at (2 * 160 + 3) * 3 = 969. The asserts
    // on the size come first because this index relies on them.
    const uint8_t* p = &s->Thumbnail.Pixels[(2 * 160 + 3) * 3];
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
}

// A field of a saved state patched by its offset in the plain layout.
template <typename T>
void Patch(std::vector<uint8_t>& b, size_t offset, T v)
{
    // The caller names T explicitly, since its size decides how many bytes are overwritten, and
    // must keep offset + sizeof v within the vector. memcpy allows unaligned offsets.
    std::memcpy(b.data() + offset, &v, sizeof v);
}

TEST(VideoState, OutOfRangeFieldsAndOversizedThumbnailsAreRefused)
{
    TMemoryStream m;
    GoldenState()->SaveToStream(m);
    const auto good = Bytes(m);
    // Offsets from the end of the plain layout: frame 4, overlay 2,
    // antialiasing 8, motion blur 6, path 24, encoding 8, properties 12.
    const size_t n = good.size();
    // Counting from the end avoids depending on the length of the name and cameras before these
    // fields. GPU is the second half of the antialiasing pair: n - 10.
    const size_t gpu = n - 4 - 2 - 4;
    // Density opens the motion blur block at n - 20, and speed closes the path block just before
    // it at n - 28. Rate closes the properties block: n - 20 - 24 - 8 - 4 = n - 56.
    const size_t density = n - 4 - 2 - 8 - 6;
    const size_t speed = density - 8;
    const size_t rate = density - 24 - 8 - 4;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> patch;
    };
    // Each case breaks one field of an otherwise valid state. A width of 4000 with the stored
    // height of 16 would need 4000 * 16 * 3 = 192000 bytes; the last case removes 3 of the 4 bytes
    // of the final frame field.
    const Case cases[] = {
        {"thumbnail larger than the stream", [](auto& b) { Patch<int32_t>(b, 0, 4000); }},
        {"negative thumbnail width", [](auto& b) { Patch<int32_t>(b, 0, -1); }},
        {"density 4", [&](auto& b) { Patch<int32_t>(b, density, 4); }},
        {"density -1", [&](auto& b) { Patch<int32_t>(b, density, -1); }},
        {"GPU 5", [&](auto& b) { Patch<int32_t>(b, gpu, 5); }},
        {"speed 0", [&](auto& b) { Patch<double>(b, speed, 0.0); }},
        {"rate 0", [&](auto& b) { Patch<int32_t>(b, rate, 0); }},
        {"cut short", [](auto& b) { b.resize(b.size() - 3); }},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the patches from adding up, so a refusal can be traced to
        // the one field named in c.what.
        auto bytes = good;
        c.patch(bytes);
        TMemoryStream in;
        in.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        in.SetPosition(0);
        auto s = MakeState();
        EXPECT_ANY_THROW(s->LoadFromStream(in)) << c.what;
    }
}

TEST(ObjectVideoStates, NewListHoldsOneCurrentStateAndNamesAreMadeUnique)
{
    TT3dObjectVideoStates l(nullptr, nullptr, StandInCameraFactory());
    ASSERT_EQ(l.Count(), 1);
    // The current state sits at index 0 from the start, and the checks in the other list tests
    // count on it.
    EXPECT_EQ(l.GetState(0).Tag, vtCurrent);
    EXPECT_THROW(l.GetState(1), std::out_of_range);
    const std::string base = l.GetUniqueName();
    EXPECT_EQ(base, "Νέες παράμετροι");
    // NewState hands over a state that is not yet in the list; the caller names it and pushes it.
    // With the plain name and " (1)" taken, the next unique name is " (2)".
    for (const std::string& name : {base, base + " (1)"}) {
        auto s = l.NewState();
        s->Name = name;
        l.States.push_back(std::move(s));
    }
    EXPECT_EQ(l.GetUniqueName(), base + " (2)");
    auto s = l.NewState();
    s->Name = "Video";
    l.States.push_back(std::move(s));
    // Names are compared without regard to case, yet the result keeps the spelling that was asked
    // for: "video" clashes with "Video" and becomes "video (1)".
    EXPECT_TRUE(l.NameExists("VIDEO"));
    EXPECT_EQ(l.GetUniqueName("video"), "video (1)");
}

TEST(ObjectVideoStates, SavingKeepsOnlyTheNewestRecordingStatesUpToTheHistoryLimit)
{
    const int saved = VideoStateHistoryLimit;
    // With a limit of 4 and six recordings R0 to R5, saving drops R0 and R1. The limit has to be
    // in place before SaveToStream, which does the trimming.
    VideoStateHistoryLimit = 4;
    TT3dObjectVideoStates l(nullptr, nullptr, StandInCameraFactory());
    for (int i = 0; i < 6; ++i) {
        auto s = l.NewState();
        s->Tag = vtRecording;
        s->Name = "R" + std::to_string(i);
        l.States.push_back(std::move(s));
        if (i == 2) {
            // A state of another kind in the middle shows that it neither counts towards the limit
            // nor loses its place.
            auto u = l.NewState();
            u->Name = "U";
            l.States.push_back(std::move(u));
        }
    }
    TMemoryStream m;
    // Saving changes the list in memory too, not just the bytes written, which is why the names
    // are gathered from l afterwards.
    l.SaveToStream(m);
    std::vector<std::string> names;
    for (const auto& s : l.States)
        names.push_back(s->Name);
    const std::vector<std::string> expected = {l.States[0]->Name, "R2", "U", "R3", "R4", "R5"};
    EXPECT_EQ(names, expected);

    m.SetPosition(0);
    TT3dObjectVideoStates r(nullptr, nullptr, StandInCameraFactory());
    r.LoadFromStream(m);
    ASSERT_EQ(r.Count(), 6);
    EXPECT_EQ(r.GetState(0).Tag, vtCurrent);
    EXPECT_EQ(r.GetState(2).Name, "U");
    VideoStateHistoryLimit = saved;
}

TEST(ObjectVideoStates, MergeAddsTheOtherCurrentStateAsAUserState)
{
    TT3dObjectVideoStates a(nullptr, nullptr, StandInCameraFactory());
    TT3dObjectVideoStates b(nullptr, nullptr, StandInCameraFactory());
    // The unusual rate marks this state, so it can be recognised after the merge.
    b.GetState(0).Properties.Rate = 60;
    a.MergeWith(b);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.GetState(0).Tag, vtCurrent);
    EXPECT_EQ(a.GetState(1).Tag, vtUser);
    EXPECT_EQ(a.GetState(1).Properties.Rate, 60);
    // CopyFrom replaces where MergeWith appends: the two states of a give way to the single one of
    // b, which keeps its vtCurrent tag.
    a.CopyFrom(b);
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a.GetState(0).Tag, vtCurrent);
}

TEST(ObjectVideoStates, AHugeStateCountIsRefusedAndTheListKept)
{
    TMemoryStream m;
    // The stream claims 2^30 states but ends after the count. The load must fail without having
    // emptied the list, which still holds its first state.
    const int32_t count = 1 << 30;
    m.Write(&count, 4);
    m.SetPosition(0);
    TT3dObjectVideoStates l(nullptr, nullptr, StandInCameraFactory());
    EXPECT_THROW(l.LoadFromStream(m), EVideoStateError);
    EXPECT_EQ(l.Count(), 1);
}

TEST_F(VideoStateFile, AProjectWithoutVideoStatesKeepsOneCurrentStatePerObject)
{
    // These addresses serve as distinct keys and point at no object, so nothing reached from this
    // test may dereference them.
    const auto* o1 = reinterpret_cast<const TT3dObject*>(0x10);
    const auto* o2 = reinterpret_cast<const TT3dObject*>(0x20);
    {
        auto container = TKesFile::Rewrite(File);
        TRecordStream st = TRecordStream::CreateNew(*container, "3D");
        StreamBeginRecord(st);
        int32_t scene = 2;
        st.WriteBuffer(&scene, 4);
        StreamEndRecord(st);
        st.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(File);
    TRecordStream st(*container, "3D");
    // The record is ended without reading its four bytes, which places the stream after it, where
    // the video states would begin. LoadFromStream finds nothing there and must leave the lists as
    // constructed.
    ASSERT_GE(StreamReadRecord(st), 0);
    StreamEndRecord(st);
    TT3dVideoStates states({o1, o2}, StandInCameraFactory());
    states.LoadFromStream(st);
    ASSERT_EQ(states.T3dObjectVideoStates.size(), 2u);
    EXPECT_EQ(states.GetT3dObjectVideoStates(o2)->Count(), 1);
    EXPECT_EQ(states.GetT3dObjectVideoStatesIndex(o2), 1);
}

TEST_F(VideoStateFile, SceneStatesRoundTripInTheSceneOrder)
{
    const auto* o1 = reinterpret_cast<const TT3dObject*>(0x10);
    const auto* o2 = reinterpret_cast<const TT3dObject*>(0x20);
    TT3dVideoStates states({o1, o2}, StandInCameraFactory());
    // Giving just the second object an extra state makes the counts 1 and 2, so lists loaded in
    // the wrong order would be noticed.
    auto s = states.GetT3dObjectVideoStates(o2)->NewState();
    s->Name = "Β";
    states.GetT3dObjectVideoStates(o2)->States.push_back(std::move(s));
    {
        auto container = TKesFile::Rewrite(File);
        TRecordStream st = TRecordStream::CreateNew(*container, "3D");
        states.SaveToStream(st);
        st.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(File);
    TRecordStream st(*container, "3D");
    TT3dVideoStates r({o1, o2}, StandInCameraFactory());
    r.LoadFromStream(st);
    EXPECT_EQ(r.GetT3dObjectVideoStates(0).Count(), 1);
    ASSERT_EQ(r.GetT3dObjectVideoStates(1).Count(), 2);
    EXPECT_EQ(r.GetT3dObjectVideoStates(1).GetState(1).Name, "Β");
    // Removing an object moves the later ones down, so an index kept from before is stale: o2 goes
    // from 1 to 0. Lookup by object answers null for an unknown one, while lookup by index throws.
    r.RemoveT3dObject(o1);
    EXPECT_EQ(r.GetT3dObjectVideoStatesIndex(o2), 0);
    EXPECT_EQ(r.GetT3dObjectVideoStates(o1), nullptr);
    EXPECT_THROW(r.GetT3dObjectVideoStates(1), std::out_of_range);
}

}  // namespace
}  // namespace vialtro

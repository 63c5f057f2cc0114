// The client side of the video render grid: the payload bytes, "task
// create" in both forms and its refusals, the task's saved record and its
// restart from the frames on disk, encoding and publishing.
#include "core/folders.h"
#include "engine/surface.h"
#include "grid/net.h"
#include "sample_scene.h"
#include "view3d/video/grid/video_grid_client.h"
#include "view3d/video/grid/video_grid_server.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/complete_state_file.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/tests/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace vialtro;
using namespace vialtro::videogridtest;
namespace fs = std::filesystem;

namespace {

// Gives a test its own new folder with a System folder and a user file inside. The process id
// keeps two test runs apart and the counter keeps two calls in one run apart, even with the same
// What. The folder is emptied first, because an earlier process may have had the same id and left
// files there. Removing it afterwards is left to the caller.
fs::path Scratch(const char* What)
{
    static int n = 0;
    fs::path p = fs::temp_directory_path() /
                 ("vialtro-video-grid-" + std::to_string(::getpid()) + "-" + What + std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p / "System");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a node reads it.
    std::ofstream(p / "System" / "Users.txt", std::ios::binary) << GridUserLine("anna", "pw", true, 1000) << "\r\n";
    return p;
}

// Copies the buffer by its size and not by reading, so the stream's position neither matters nor
// moves.
std::string Bytes(TMemoryStream& S) { return std::string(reinterpret_cast<const char*>(S.Memory()), size_t(S.DataSize())); }

// The error code of a failed reply, or -1 when the reply is not a failure. Zero is a real error
// code here, so success has to be compared with -1. A null reply also gives -1, since the cast of
// null is null.
int32_t Code(const std::unique_ptr<TGridNetReply>& Reply)
{
    auto* f = dynamic_cast<TGridNetReplyFailure*>(Reply.get());
    return f ? f->ErrorCode : -1;
}

// Whether a shell command succeeds.
bool Succeeds(const std::string& Command)
{
    // The command's own output is thrown away and "ok" is echoed on a zero exit status, which
    // turns the status into text that RunCommand can return.
    return vialtro::testing::RunCommand(Command + " >/dev/null 2>&1 && echo ok") == "ok\n";
}

bool HaveTool(const char* Name) { return Succeeds(std::string("command -v ") + Name); }

// Replaces what the stream held with the saved state and leaves it at the start, ready to read.
// Emptying it first matters when a stream is used again: a shorter state would otherwise keep the
// tail of the older bytes.
void SaveStateBytes(const TT3dVideoState& State, TMemoryStream& To)
{
    To.SetSize(0);
    State.SaveToStream(To);
    To.SetPosition(0);
}

// A client node with one user logged in on a local session, its folders
// under a scratch folder, the video states folder there too.
struct TClientFixture {
    fs::path Dir = Scratch("client");
    // Taken before the constructor's body changes the global folder, so that the destructor can
    // put it back for the tests that follow.
    TPath StatesBefore = VideoStatesFolder;
    TT3dVideoGridClient Node{7};
    TGridNetSession* Session = nullptr;

    // The order counts: the folders are set before the users are loaded from them, and the video
    // classes are set before the session is made, because tests cast the session and its tasks to
    // those classes.
    TClientFixture()
    {
        VideoStatesFolder = Dir / "States";
        fs::create_directories(VideoStatesFolder);
        Node.SystemDir = (Dir / "System").string() + "/";
        Node.UserDir = (Dir / "User").string() + "/";
        Node.LoadUsers();
        UseVideoGridClasses(Node);
        Session = Node.NewSession(nullptr);
        // The login is checked with EXPECT because the ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(Code(Session->DoLocalQuery("login 'anna' 'pw'")), -1);
    }
    // Closes the session while the node still exists, since members are destroyed after this body.
    // The removal takes an error code so that a folder that cannot be deleted does not throw out
    // of the destructor.
    ~TClientFixture()
    {
        Node.CloseSession(Session);
        VideoStatesFolder = StatesBefore;
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    TGridNetClientUser& User() { return static_cast<TGridNetClientUser&>(*Node.GetUser("anna")); }
    // The user's task when there is exactly one and it is a video task. The result is null for no
    // task, but also for two or more, so a test that restarts tasks directly uses the returned
    // pointer instead.
    TT3dVideoGridTask* OnlyTask()
    {
        std::vector<TGridNetClientTask*> tasks;
        User().GetTasks(tasks);
        return tasks.size() == 1 ? dynamic_cast<TT3dVideoGridTask*>(tasks[0]) : nullptr;
    }
    // "task create 'Road'" of three 64 x 48 frames in MPEG-4.
    TT3dVideoGridTask* RoadTask()
    {
        // One metre a frame makes the path of three metres three frames. The codec is set before
        // the state is written, because the task takes its settings from the file. The result may
        // be null, which callers check.
        auto state = TestState(64, 48, 3);
        state->Encoding.FCCHandler = MakeFourCC("FMP4");
        WriteStateFiles("Road", *state, "OBJECT");
        EXPECT_EQ(Code(Session->DoLocalQuery("task create 'Road'")), -1);
        return OnlyTask();
    }
    // The two files of a saved state in the states folder.
    void WriteStateFiles(const std::string& Name, const TT3dVideoState& State, const std::string& ObjectBytes)
    {
        // The object bytes are written as given, so a short word can stand for a real object in
        // tests that do not render. Both files are closed before the function returns, so "task
        // create" can follow at once.
        TMemoryStream m;
        SaveStateBytes(State, m);
        std::ofstream(VideoStatesFolder / (Name + " (msState).dat"), std::ios::binary) << Bytes(m);
        std::ofstream(VideoStatesFolder / (Name + " (msObject).dat"), std::ios::binary) << ObjectBytes;
    }
};

// A JPEG as a server returns a frame: the top half in one colour, the
// bottom half in another (the same for a solid frame).
std::string SolidJPEG(int32_t W, int32_t H, uint32_t Colour, uint32_t Bottom = 0)
{
    // With a height of 48, rows 0 to 23 take Colour and rows 24 to 47 take Bottom. A Bottom of
    // zero means no second colour, so the lower half cannot be asked for as the value 0.
    polyra::vcTSurface s(W, H, 32, false);
    for (int32_t y = 0; y < H; ++y) {
        // The pitch is in bytes, so the row address is found on the byte pointer before the cast
        // to pixels. The product is made in 64 bits so that it cannot overflow on a large picture.
        auto* row = reinterpret_cast<uint32_t*>(s.PixelBuffer.Offset + int64_t(y) * s.PixelBuffer.Pitch);
        for (int32_t x = 0; x < W; ++x)
            row[x] = y >= H / 2 && Bottom ? Bottom : Colour;
    }
    TMemoryStream m;
    // The worker's own JPEG writer is used, so the frames given to the encoder have the form that
    // a rendered frame has.
    TT3dVideoGridWorker::SaveFrameToJPEG(s, m);
    return Bytes(m);
}

}  // namespace

// Three digits are a minimum and not a limit: 7 becomes 007, while 1000 keeps its four digits.
// Past frame 999 the names therefore no longer sort in frame order as text, since Frame1000 comes
// before Frame101.
TEST(VideoGridPayloads, FrameFilesHaveAtLeastThreeDigitsAndInputsAreFourLittleEndianBytes)
{
    EXPECT_EQ(GetFrameFileName(0), "Frame000.jpg");
    EXPECT_EQ(GetFrameFileName(7), "Frame007.jpg");
    EXPECT_EQ(GetFrameFileName(42), "Frame042.jpg");
    EXPECT_EQ(GetFrameFileName(1000), "Frame1000.jpg");

    TT3dVideoGridInput in;
    // Four different bytes, so that a wrong byte order or a lost byte shows: the low byte 04 has
    // to come first.
    in.FrameIndex = 0x01020304;
    TMemoryStream m;
    in.Serialize(m);
    EXPECT_EQ(Bytes(m), std::string("\x04\x03\x02\x01", 4));
    TT3dVideoGridInput back;
    // The stream is not rewound after Serialize, so the two calls have to fit together without the
    // caller moving the position.
    back.Deserialize(m);
    EXPECT_EQ(back.FrameIndex, 0x01020304);
    // Empty, one byte short and one byte long: the size has to be exactly four, and spare bytes
    // are refused as well as missing ones.
    for (int32_t size : {0, 3, 5}) {
        TMemoryStream bad;
        bad.SetSize(size);
        EXPECT_THROW(back.Deserialize(bad), EGridException) << size;
    }
}

TEST(VideoGridPayloads, ClientDataAndFramesTravelUnchanged)
{
    TT3dVideoGridClientData data;
    TMemoryStream in;
    in.WriteBuffer("object bytes", 12);
    in.SetPosition(5);  // the whole stream, whatever its position
    data.Deserialize(in);
    TMemoryStream out;
    data.Serialize(out);
    EXPECT_EQ(Bytes(out), "object bytes");
    TT3dVideoGridOutput frame;
    // The same stream is read a second time without a rewind, so the output payload too has to
    // take the bytes from the start.
    frame.Deserialize(in);
    TMemoryStream again;
    frame.Serialize(again);
    EXPECT_EQ(Bytes(again), "object bytes");
}

TEST(VideoGridPayloads, StatesBeyondTheGridsBoundsAreRefused)
{
    struct TCase {
        const char* What;
        int32_t Width, Height;
        double Finish;
        int32_t Density;
        bool Refused;
    };
    // One metre a frame at 90 km/h and 25 frames a second.
    for (const TCase& c : {TCase{"largest", 8192, 8192, 10, 0, false}, TCase{"too wide", 8193, 64, 10, 0, true},
                           TCase{"too high", 64, 8193, 10, 0, true}, TCase{"a million frames", 64, 48, 1e6, 0, false},
                           TCase{"more frames", 64, 48, 1e6 + 1, 0, true}}) {
        // The state is first made with ten frames, then its finish is replaced and the derived
        // values are worked out again. Without the second GetDerivedState the frame count would
        // still be that of ten metres. The bounds are inclusive: a side of 8192 and 1,000,000
        // frames pass, 8193 and 1,000,001 do not.
        auto state = TestState(c.Width, c.Height, 10);
        state->Path.Finish = c.Finish;
        state->GetDerivedState();
        TMemoryStream m;
        SaveStateBytes(*state, m);
        TT3dVideoGridServerState payload;
        // The payload reads into a state that the caller supplies, made with the grid's camera
        // factory so that the cameras in the bytes can be built.
        payload.State = std::make_unique<TT3dVideoState>(VideoGridCameraFactory());
        if (c.Refused)
            EXPECT_THROW(payload.Deserialize(m), EGridException) << c.What;
        else
            EXPECT_NO_THROW(payload.Deserialize(m)) << c.What;
    }
    // The sample count is set directly and checked without a trip through a stream, which tests
    // the bound alone. The limit itself is still allowed.
    TT3dVideoState many(VideoGridCameraFactory());
    many.MotionBlur.SampleCount = VideoGridMaxSamples + 1;
    EXPECT_THROW(CheckVideoGridState(many), EGridException);
    many.MotionBlur.SampleCount = VideoGridMaxSamples;
    EXPECT_NO_THROW(CheckVideoGridState(many));
}

TEST(VideoGridPayloads, ATaskRecordReadsBackAndSizesPastItsEndAreRefused)
{
    TMemoryStream object, state;
    object.WriteBuffer("OBJ", 3);
    auto video = TestState(64, 48, 5);
    SaveStateBytes(*video, state);
    TNetStream s;
    WriteVideoGridTaskRecord(s, {&object, &state, video.get(), "Road"});
    // The record is read from the current position, which stands at the end after writing.
    s.SetPosition(0);
    TMemoryStream o2, s2;
    TT3dVideoState v2(VideoGridCameraFactory());
    // The record holds pointers to the streams and the state, so these have to outlive it. Reading
    // fills them in place, and the name is the one part that the record holds itself.
    TVideoGridTaskRecord r{&o2, &s2, &v2, {}};
    ReadVideoGridTaskRecord(s, r);
    EXPECT_EQ(Bytes(o2), "OBJ");
    EXPECT_EQ(Bytes(s2), Bytes(state));
    EXPECT_EQ(v2.Properties.FrameCount, 5);
    EXPECT_EQ(r.VideoFileName, "Road");

    // An object size larger than what follows, and a negative one.
    for (int32_t size : {1 << 30, -1}) {
        // The object size is the first field of the record. A claim of 1 << 30, or 1,073,741,824
        // bytes, with three bytes behind it has to end in a read error, and so does -1, which
        // would be huge if taken as unsigned.
        TNetStream bad;
        bad.WriteLongInt(size);
        bad.WriteBuffer("OBJ", 3);
        bad.SetPosition(0);
        EXPECT_THROW(ReadVideoGridTaskRecord(bad, r), EReadError) << size;
    }
}

// On a GPU, levels 1 to 3 give two to the power of the level: 2, 4 and 8 samples. Level 0 gives 0
// and not 1, and in software the level has no effect.
TEST(VideoGridPayloads, SamplesFollowTheGPULevelAndSoftwareHasNone)
{
    EXPECT_EQ(VideoGridSamples(0, false), 0);
    EXPECT_EQ(VideoGridSamples(1, false), 2);
    EXPECT_EQ(VideoGridSamples(2, false), 4);
    EXPECT_EQ(VideoGridSamples(3, false), 8);
    for (int32_t level = 0; level <= 4; ++level)
        EXPECT_EQ(VideoGridSamples(level, true), 0) << level;
}

// The extension runs from the last dot to the end, so "Road.final - Scene" loses ".final - Scene"
// as well. A dot before the last folder separator is not an extension, with either kind of slash:
// "a.b/c" stays whole.
TEST(VideoGridTask, VideoNamesLoseTheirExtensionOnly)
{
    EXPECT_EQ(VideoGridBaseName("Road.final - Scene"), "Road");
    EXPECT_EQ(VideoGridBaseName("Project - Scene"), "Project - Scene");
    EXPECT_EQ(VideoGridBaseName("clip.avi"), "clip");
    EXPECT_EQ(VideoGridBaseName("a.b/c"), "a.b/c");
    EXPECT_EQ(VideoGridBaseName("a.b\\c.d"), "a.b\\c");
}

TEST(VideoGridTask, TaskCreateRefusesWrongCountsTypesAndNamesWithFolders)
{
    TClientFixture f;
    struct TCase {
        const char* Query;
        int32_t Code;
    };
    // The command takes one argument or three, so none, two and four answer 16. A number in place
    // of a name, or a name with a folder in it, answers 1. A proper name without files behind it
    // answers 0, which is still a failure.
    for (const TCase& c : {TCase{"task create", 16}, TCase{"task create 'a' 'b'", 16},
                           TCase{"task create 'a' 'b' 'c' 'd'", 16}, TCase{"task create 5", 1},
                           TCase{"task create '../x'", 1}, TCase{"task create 'x/y'", 1},
                           TCase{"task create 'missing'", 0}})
        EXPECT_EQ(Code(f.Session->DoLocalQuery(c.Query)), c.Code) << c.Query;
    // A raw name that leaves the results folder.
    auto state = TestState(64, 48, 2);
    TMemoryStream bytes;
    SaveStateBytes(*state, bytes);
    // Supplies the bytes for each raw argument by its name in the query. The state is copied from
    // memory without moving its stream, so the next query gets the same full bytes. As the state
    // is valid, the refusals below come from the third argument.
    auto raws = [&](TGridQueryScanner&, const std::string& name, TNetStream& s) {
        if (name == "state")
            s.WriteBuffer(bytes.Memory(), int32_t(bytes.DataSize()));
        else
            s.WriteBuffer("OBJ", 3);
        return true;
    };
    EXPECT_EQ(Code(f.Session->DoLocalQuery("task create <object> <state> '../../Evil.avi'", raws)), 1);
    EXPECT_EQ(Code(f.Session->DoLocalQuery("task create <object> <state> 5", raws)), 1);
    EXPECT_EQ(f.OnlyTask(), nullptr);
}

// The files are found under the full state name, while the video is named after the part before
// the dot.
TEST(VideoGridTask, TaskCreateMakesOneItemPerFrameWithTheObjectThenTheStateContext)
{
    TClientFixture f;
    auto state = TestState(64, 48, 4);
    f.WriteStateFiles("Road.final - Scene", *state, "OBJECT");
    ASSERT_EQ(Code(f.Session->DoLocalQuery("task create 'Road.final - Scene'")), -1);
    TT3dVideoGridTask* t = f.OnlyTask();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->VideoFileName, "Road");
    EXPECT_EQ(Bytes(static_cast<TT3dVideoGridClientData&>(*t->T3dObject->Data).Data), "OBJECT");
    EXPECT_EQ(t->T3dObject->ClassId, 0);
    EXPECT_EQ(t->State->ClassId, 1);
    EXPECT_TRUE(t->Task->Closed);
    EXPECT_EQ(t->Task->GetState(), TGridClientTaskState::ctsRunning);
    std::vector<TGridClientTaskItem*> items;
    t->Task->GetItems(items);
    ASSERT_EQ(items.size(), 4u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(static_cast<TT3dVideoGridInput&>(*items[i]->Input).FrameIndex, int32_t(i));
        // Data carries the frame number itself in the space of a pointer. It is never an address
        // to follow.
        EXPECT_EQ(reinterpret_cast<intptr_t>(items[i]->Data), intptr_t(i));
        EXPECT_EQ(items[i]->GetState(), TGridClientTaskItemState::cisWaiting);
        // The order is part of the contract: the object comes first and the state second, with
        // class ids 0 and 1. The items share the task's two contexts and do not have copies of
        // their own.
        const auto contexts = items[i]->ContextsSnapshot();
        ASSERT_EQ(contexts.size(), 2u);
        EXPECT_EQ(contexts[0], t->T3dObject);
        EXPECT_EQ(contexts[1], t->State);
    }
    // GetItems hands out references that the caller has to give back.
    ReleaseAll(items);
    // The saved data record restarts the task as it was.
    EXPECT_TRUE(fs::is_regular_file(f.User().GetImageDir() + t->Stamp() + ".dat"));
}

TEST(VideoGridTask, AStateOfNoFramesMakesATaskWithoutItems)
{
    TClientFixture f;
    auto state = TestState(64, 48, 0);
    // Start and finish are both 0 here. This confirms that the state has no frames before the test
    // relies on it.
    ASSERT_EQ(state->Properties.FrameCount, 0);
    f.WriteStateFiles("Still", *state, "OBJECT");
    ASSERT_EQ(Code(f.Session->DoLocalQuery("task create 'Still'")), -1);
    ASSERT_NE(f.OnlyTask(), nullptr);
    EXPECT_EQ(f.OnlyTask()->Task->Items.Count(), 0);
}

TEST(VideoGridTask, ARestartWithEveryFramePresentMakesNoItemsAndOneWithGapsMakesTheirs)
{
    TClientFixture f;
    auto state = TestState(64, 48, 3);
    TMemoryStream object, stateBytes;
    object.WriteBuffer("OBJ", 3);
    SaveStateBytes(*state, stateBytes);
    TNetStream record;
    WriteVideoGridTaskRecord(record, {&object, &stateBytes, state.get(), "Road"});
    const fs::path frozen = f.Dir / "frozen";
    fs::create_directories(frozen);
    // The content is no JPEG. A restart counts a frame as done by the presence of its file and
    // does not decode it.
    for (int32_t i = 0; i < 3; ++i)
        std::ofstream(frozen / GetFrameFileName(i)) << "x";
    // TaskRestart is called directly and not through a query, so the test makes the user's
    // preparing call itself.
    f.User().DoBeforeTaskCreation();
    auto& session = static_cast<TT3dVideoGridClientSession&>(*f.Session);
    auto* t = dynamic_cast<TT3dVideoGridTask*>(session.TaskRestart(record, frozen.string() + "/"));
    ASSERT_NE(t, nullptr);
    // Frames found on disk become no items but still count, so progress stands at 3 of 3 and not 0
    // of 0.
    EXPECT_EQ(t->Task->Items.Count(), 0);
    EXPECT_EQ(t->Task->ItemCountTotal, 3);
    EXPECT_EQ(t->Task->ItemCountCompleted, 3);
    EXPECT_EQ(t->VideoFileName, "Road");
    EXPECT_EQ(Bytes(static_cast<TT3dVideoGridClientData&>(*t->T3dObject->Data).Data), "OBJ");

    fs::remove(frozen / GetFrameFileName(1));
    // The same record is passed again without a rewind, so a restart has to read it from the
    // start. Frames 0 and 2 are still found in the folder, which shows that the first restart left
    // them there. The counts add up: 2 completed and 1 item make the total of 3.
    auto* gaps = dynamic_cast<TT3dVideoGridTask*>(session.TaskRestart(record, frozen.string() + "/"));
    ASSERT_NE(gaps, nullptr);
    std::vector<TGridClientTaskItem*> items;
    gaps->Task->GetItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(static_cast<TT3dVideoGridInput&>(*items[0]->Input).FrameIndex, 1);
    EXPECT_EQ(gaps->Task->ItemCountTotal, 3);
    EXPECT_EQ(gaps->Task->ItemCountCompleted, 2);
    ReleaseAll(items);
}

TEST(VideoGridTask, PublishingNumbersTheVideoWhenTheNameIsTaken)
{
    TClientFixture f;
    auto state = TestState(64, 48, 1);
    f.WriteStateFiles("Project - Scene", *state, "OBJECT");
    ASSERT_EQ(Code(f.Session->DoLocalQuery("task create 'Project - Scene'")), -1);
    TT3dVideoGridTask* t = f.OnlyTask();
    ASSERT_NE(t, nullptr);
    const std::string results = t->GetResultsDir();
    // Each round writes the expected name as the file's content. Reading it back shows that the
    // new video got the number and that no older one was overwritten or renamed. The scratch name
    // stays the same, and the number is chosen by what the results folder already holds.
    for (const char* expected : {"Project - Scene.avi", "Project - Scene (1).avi", "Project - Scene (2).avi"}) {
        std::ofstream(t->GetScratchDir() + "Project - Scene.avi") << expected;
        f.Node.PublishFile(*t, "Project - Scene");
        std::ifstream in(results + expected);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, expected);
    }
    EXPECT_FALSE(fs::exists(t->GetScratchDir() + "Project - Scene.avi"));
    // Nothing to move: nothing happens, and no error.
    EXPECT_NO_THROW(f.Node.PublishFile(*t, "Project - Scene"));
    EXPECT_THROW(f.Node.PublishFile(*t, "../x"), EGridException);
}

TEST(VideoGridTask, AMissingFrameMakesNoVideoAndKeepsTheFramesWhileAllFramesMakeAnAVIThatFfprobeCounts)
{
    TClientFixture f;
    TT3dVideoGridTask* t = f.RoadTask();
    ASSERT_NE(t, nullptr);
    {
        // The count is guarded by the task's lock. It is set by hand in place of results from
        // servers, so the task looks finished while the frame files decide what can be encoded.
        std::lock_guard lock(t->Task->Critical);
        t->Task->ItemCountCompleted = 3;
    }
    const std::string scratch = t->GetScratchDir();
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    // Frame 0 red above blue (BGRA in memory: 0xAARRGGBB).
    std::ofstream(scratch + GetFrameFileName(0), std::ios::binary) << SolidJPEG(64, 48, colours[0], colours[2]);
    // Frame 1 is left out, so the gap lies between two good frames and a check of the first or
    // last file would miss it.
    std::ofstream(scratch + GetFrameFileName(2), std::ios::binary) << SolidJPEG(64, 48, colours[2]);
    EXPECT_THROW(f.Node.EncodeVideo(*t), EGridException);
    EXPECT_FALSE(fs::exists(scratch + "Road.avi"));
    EXPECT_TRUE(fs::exists(scratch + GetFrameFileName(0)));
    // A frame of another size is refused too, and leaves no video behind.
    std::ofstream(scratch + GetFrameFileName(1), std::ios::binary) << SolidJPEG(32, 48, colours[1]);
    EXPECT_THROW(f.Node.EncodeVideo(*t), EGridException);
    EXPECT_FALSE(fs::exists(scratch + "Road.avi"));

    std::ofstream(scratch + GetFrameFileName(1), std::ios::binary) << SolidJPEG(64, 48, colours[1]);
    // A codec that is not installed.
    t->VideoState->Encoding.FCCHandler = MakeFourCC("QQQQ");
    // The exact exception is wanted here, with its text. Further down the wider video exception
    // means that this machine has no encoder, and the test is skipped.
    try {
        f.Node.EncodeVideo(*t);
        ADD_FAILURE() << "a video without its codec";
    } catch (const EVideoFailedToFindCodec& e) {
        EXPECT_STREQ(e.what(), "Could not find codec");
    }
    EXPECT_FALSE(fs::exists(scratch + "Road.avi"));
    t->VideoState->Encoding.FCCHandler = MakeFourCC("FMP4");
    std::string file;
    try {
        file = f.Node.EncodeVideo(*t);
    } catch (const EVideoException& e) {
        GTEST_SKIP() << "no encoder: " << e.what();
    }
    EXPECT_EQ(file, scratch + "Road.avi");
    ASSERT_TRUE(fs::is_regular_file(file));
    // The frames are read after the encoding, so this also shows that EncodeVideo leaves them in
    // place. The second encoding at the end needs them too.
    if (HaveTool("djpeg")) {
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(Succeeds("djpeg -outfile /dev/null '" + scratch + GetFrameFileName(i) + "'")) << i;
    }
    if (!HaveTool("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    // With -count_frames ffprobe decodes the stream and counts what it gets, so the 3 does not
    // rest on a number in the file's header.
    const std::string out = vialtro::testing::RunCommand(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames,width,height,r_frame_rate -of default=noprint_wrappers=1 '" + file + "'");
    EXPECT_NE(out.find("width=64"), std::string::npos) << out;
    EXPECT_NE(out.find("height=48"), std::string::npos) << out;
    EXPECT_NE(out.find("r_frame_rate=25/1"), std::string::npos) << out;
    EXPECT_NE(out.find("nb_read_frames=3"), std::string::npos) << out;
    // The video stands as its frames do: red at the top of the first frame.
    if (HaveTool("ffmpeg")) {
        const std::string rgb = vialtro::testing::RunCommand("ffmpeg -v error -i '" + file +
                                                             "' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
        // Three bytes a pixel make 64 * 48 * 3 = 9216 bytes for one frame. The size is checked
        // first because the lookups below index into the string.
        ASSERT_EQ(rgb.size(), size_t(64 * 48 * 3));
        // The cast is needed because char may be signed, and a bright value such as 220 would then
        // read as negative. For example, at(32, 4, 0) is byte (4 * 64 + 32) * 3 = 864.
        const auto at = [&](int32_t x, int32_t y, int32_t c) { return uint8_t(rgb[size_t((y * 64 + x) * 3 + c)]); };
        // Rows 4 and 43 lie well away from the seam at row 24, where compression mixes the
        // colours. The limits are loose because both the JPEG and the video are lossy. An
        // upside-down picture would swap red and blue and fail all four.
        EXPECT_GT(at(32, 4, 0), 200);
        EXPECT_LT(at(32, 4, 2), 60);
        EXPECT_GT(at(32, 43, 2), 200);
        EXPECT_LT(at(32, 43, 0), 60);
    }
    // A second encoding does not overwrite the first.
    EXPECT_EQ(f.Node.EncodeVideo(*t), scratch + "Road (1).avi");
}

TEST(VideoGridTask, AStateWithTheRecordersDefaultCodecEncodesHevcInsteadOfFindingNoCodec)
{
    TClientFixture f;
    auto state = TestState(64, 48, 3);
    // The test is about the default codec, so it first makes sure that the default is still this
    // one.
    ASSERT_EQ(state->Encoding.FCCHandler, MakeFourCC("X265"));
    f.WriteStateFiles("Default", *state, "OBJECT");
    ASSERT_EQ(Code(f.Session->DoLocalQuery("task create 'Default'")), -1);
    TT3dVideoGridTask* t = f.OnlyTask();
    ASSERT_NE(t, nullptr);
    {
        std::lock_guard lock(t->Task->Critical);
        t->Task->ItemCountCompleted = 3;
    }
    // The blue channel is 0x40, 0x80 and 0xC0 in turn, so the three frames differ.
    for (int32_t i = 0; i < 3; ++i)
        std::ofstream(t->GetScratchDir() + GetFrameFileName(i), std::ios::binary)
            << SolidJPEG(64, 48, 0xFF000000u | uint32_t(0x40 * (i + 1)));
    // The encoder depends on how the video library was built. Where it is absent, the outcome has
    // to be the plain "no codec" error, and that is checked before the test is skipped.
    bool x265 = false;
    for (const vcTVideoCodec& c : GetSupportedVideoCodecs(true))
        x265 = x265 || c.Name == "libx265";
    if (!x265) {
        try {
            f.Node.EncodeVideo(*t);
            ADD_FAILURE() << "HEVC without x265";
        } catch (const EVideoFailedToFindCodec& e) {
            EXPECT_STREQ(e.what(), "Could not find codec");
        }
        GTEST_SKIP() << "no x265 encoder";
    }
    const std::string file = f.Node.EncodeVideo(*t);
    EXPECT_EQ(file, t->GetScratchDir() + "Default.avi");
    if (!HaveTool("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    const std::string out = vialtro::testing::RunCommand(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,nb_read_frames,width,height -of default=noprint_wrappers=1 '" + file + "'");
    EXPECT_NE(out.find("codec_name=hevc"), std::string::npos) << out;
    EXPECT_NE(out.find("width=64"), std::string::npos) << out;
    EXPECT_NE(out.find("nb_read_frames=3"), std::string::npos) << out;
}

TEST(VideoGridTask, TaskCreateReadsTheFilesTheRecorderWritesForAStoredState)
{
    TSampleScene scene;
    if (!scene.Grx)
        GTEST_SKIP() << "the sample does not open";
    TClientFixture f;
    auto state = scene.State(64, 48, 4);
    // The writer the recorder uses when it stores a state of that name.
    SaveCompleteStateLooseFiles("Road.final - Scene", VideoStatesFolder, scene.RoadObject(), *state);
    EXPECT_THROW(SaveCompleteStateLooseFiles("../Road", VideoStatesFolder, scene.RoadObject(), *state),
                 std::invalid_argument);
    EXPECT_FALSE(fs::exists(VideoStatesFolder.parent_path() / "Road (msState).dat"));
    ASSERT_EQ(Code(f.Session->DoLocalQuery("task create 'Road.final - Scene'")), -1);
    TT3dVideoGridTask* t = f.OnlyTask();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->VideoFileName, "Road");
    ASSERT_NE(t->VideoState, nullptr);
    EXPECT_EQ(t->VideoState->Properties.FrameCount, 4);
    std::vector<TGridClientTaskItem*> items;
    t->Task->GetItems(items);
    EXPECT_EQ(items.size(), 4u);
    ReleaseAll(items);
    // The object context carries the object file's bytes unchanged.
    std::ifstream in(VideoStatesFolder / "Road.final - Scene (msObject).dat", std::ios::binary);
    const std::string object((std::istreambuf_iterator<char>(in)), {});
    // The size check keeps the comparison below from passing on two empty or nearly empty strings.
    EXPECT_GT(object.size(), 1000u);
    EXPECT_EQ(Bytes(static_cast<TT3dVideoGridClientData&>(*t->T3dObject->Data).Data), object);
}

TEST(VideoGridPayloads, AStateWithTheViewsCamerasReadsBackFromAPlainStream)
{
    // The state bytes of the grid are a plain stream: the cameras' records
    // carry no lengths there.
    auto state = TestState(320, 200, 12);
    auto* camera = dynamic_cast<TVideoCamera*>(state->View.Cameras[1].get());
    ASSERT_NE(camera, nullptr);
    // A value that binary floating point holds exactly, so it can be compared for equality after
    // the round trip.
    camera->Camera.AsRoadSurvey.Position = 17.5;
    TMemoryStream m;
    SaveStateBytes(*state, m);
    auto back = ReadVideoGridState(m);
    // Without lengths, a camera read one field short or long would shift what follows it. Ending
    // exactly at the last byte shows that the reader and the writer agree on the layout.
    EXPECT_EQ(m.Position(), m.DataSize());
    EXPECT_EQ(back->Properties.Width, 320);
    EXPECT_EQ(back->Properties.Height, 200);
    EXPECT_EQ(back->Properties.FrameCount, 12);
    auto* read = dynamic_cast<TVideoCamera*>(back->View.Cameras[1].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Camera.Mode, cmRoadSurvey);
    EXPECT_EQ(read->Camera.AsRoadSurvey.Position, 17.5);
}

TEST(VideoGridTask, ACompletedTaskThatCannotBeEncodedKeepsItsFramesAndRestartsForTheMissingOne)
{
    TClientFixture f;
    TT3dVideoGridTask* t = f.RoadTask();
    ASSERT_NE(t, nullptr);
    // The folder names are copied while the task is alive. Once it is retired below, t is not used
    // again.
    const std::string scratch = t->GetScratchDir(), results = t->GetResultsDir();
    for (int32_t i : {0, 2})
        std::ofstream(scratch + GetFrameFileName(i), std::ios::binary) << SolidJPEG(64, 48, 0xFF808080u);
    t->SaveImage();
    // The scheduler retires the task as completed while frame 1 is missing.
    t->Task->SetState(TGridClientTaskState::ctsCompleted);
    EXPECT_EQ(f.OnlyTask(), nullptr);
    EXPECT_FALSE(fs::exists(results + "Road.avi"));
    EXPECT_TRUE(fs::exists(scratch + GetFrameFileName(2)));

    std::unique_ptr<TGridNetReply> images = f.Session->DoLocalQuery("images");
    ASSERT_EQ(Code(images), -1);
    ASSERT_EQ(static_cast<TGridNetReplyImages&>(*images).List.size(), 1u);
    std::unique_ptr<TGridNetReply> restart = f.Session->DoLocalQuery("image 0 restart");
    auto* failure = dynamic_cast<TGridNetReplyFailure*>(restart.get());
    // The message dereferences failure, which is fine because it is evaluated only when the
    // assertion fails, and then the pointer is not null.
    ASSERT_EQ(failure, nullptr) << failure->ErrorMessage << failure->ParseErrorMessage;
    TT3dVideoGridTask* again = f.OnlyTask();
    ASSERT_NE(again, nullptr);
    std::vector<TGridClientTaskItem*> items;
    // Frames 0 and 2 were kept by the failed encoding and carried into the new task's scratch
    // folder, so frame 1 is all that is left to render.
    again->Task->GetItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(static_cast<TT3dVideoGridInput&>(*items[0]->Input).FrameIndex, 1);
    ReleaseAll(items);
    EXPECT_TRUE(fs::exists(again->GetScratchDir() + GetFrameFileName(0)));
}

TEST(VideoGridServer, TheBenchmarkMakesEightFramesOfItsStoredSceneAndAMissingFileFailsTheCommand)
{
    const fs::path dir = Scratch("bench");
    TSampleScene sample;
    ASSERT_TRUE(sample.Grx) << "the sample does not open";
    // The node uses the view, and the view uses the sample's project and scene. Declared in this
    // order, they are destroyed in the reverse one, users first.
    TT3dVideoGridView view(&sample.Project, *sample.Grx);
    TT3dVideoGridServer node(3, view);
    node.SystemDir = (dir / "System").string() + "/";
    node.LoadUsers();
    UseVideoGridClasses(node);
    node.BenchmarkFolder = (dir / "Benchmark").string() + "/";
    TGridNetSession* session = node.NewSession(nullptr);
    ASSERT_EQ(Code(session->DoLocalQuery("login 'anna' 'pw'")), -1);
    // The benchmark folder does not exist yet. The command has to fail without leaving half-made
    // items behind.
    EXPECT_EQ(Code(session->DoLocalQuery("benchmark")), 0);
    EXPECT_EQ(node.Server.BenchItems.Count(), 0);

    fs::create_directories(dir / "Benchmark");
    TMemoryStream m;
    sample.RoadObject().UsingMemoryStream = true;
    sample.RoadObject().SaveToStream(m);
    std::ofstream(dir / "Benchmark" / "benchmark (Object).dat", std::ios::binary) << Bytes(m);
    // The stream still holds the object's bytes from above, and SaveStateBytes clears them first.
    // Eight metres of road give the eight frames.
    SaveStateBytes(*sample.State(32, 24, 8), m);
    std::ofstream(dir / "Benchmark" / "benchmark (State).dat", std::ios::binary) << Bytes(m);
    const int32_t objects = sample.Grx->Scene.Count();
    ASSERT_EQ(Code(session->DoLocalQuery("benchmark")), -1);
    EXPECT_EQ(node.Server.BenchContexts.Count(), 2);
    // The benchmark loads its stored object into the view's scene beside the ones already there,
    // so the count grows by one. The eight items share just two contexts.
    EXPECT_EQ(sample.Grx->Scene.Count(), objects + 1);
    const auto items = node.Server.BenchItems.Snapshot();
    ASSERT_EQ(items.size(), 8u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(static_cast<TT3dVideoGridInput&>(*items[i]->Input).FrameIndex, int32_t(i));
        const auto contexts = items[i]->ContextsSnapshot();
        ASSERT_EQ(contexts.size(), 2u);
        EXPECT_EQ(contexts[0]->ClassId, VideoGridObjectContext);
        EXPECT_EQ(contexts[1]->ClassId, VideoGridStateContext);
    }
    // The waiting items are dropped before the session closes and the objects they refer to are
    // destroyed.
    node.Server.AbortBenchmark();
    node.CloseSession(session);
    fs::remove_all(dir);
}

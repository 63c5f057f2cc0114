/*
 * Turns a saved 3D object and video state into a grid task of one item per frame, and the returned
 * frames into a published AVI file. A session checks the arguments, copies both images into
 * contexts and adds the items, or on a restart only those whose frame file is missing. The node
 * writes each completed item's JPEG to the task's scratch folder. When the task ends it encodes
 * those files, lets the base class finish the task, and then drops the contexts and publishes. The
 * frame number links these steps: it travels in the item's input, stays in its Data and names the
 * file.
 */
#include "view3d/video/grid/video_grid_client.h"

#include "core/bare_file_name.h"
#include "core/folders.h"
#include "engine/surface.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/video_tables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vialtro {

namespace {

using Tag = TGridNetCommandArgTag;

// The unchecked cast holds because the node's constructor registers the same data class for both
// context numbers.
TT3dVideoGridClientData& ClientData(TGridClientContext& Context)
{
    return static_cast<TT3dVideoGridClientData&>(*Context.Data);
}

}  // namespace

std::string VideoGridBaseName(const std::string& Name)
{
    const size_t folder = Name.find_last_of("/\\:");
    const size_t point = Name.rfind('.');
    // A point inside a folder name does not count: "a.b/c" has its point at 1 and its separator at
    // 3, and comes back whole, as does a name without a point.
    if (point == std::string::npos || (folder != std::string::npos && point < folder))
        return Name;
    return Name.substr(0, point);
}

// ---- the task

TT3dVideoGridTask::TT3dVideoGridTask(TGridNetClientUser& AParent) : TGridNetClientTask(AParent) {}

TT3dVideoGridTask::~TT3dVideoGridTask() { DeleteContexts(); }

void TT3dVideoGridTask::DeleteContexts()
{
    // The loop runs over the addresses of the two members so that it can set them to null. That
    // makes a second call do nothing, which is needed because TaskTerminate calls this and the
    // destructor calls it again.
    for (TGridClientContext** c : {&T3dObject, &State}) {
        if (!*c)
            continue;
        TGridClient& client = *(*c)->Parent;
        if (client.Contexts.Remove(*c))
            (*c)->Release();
        client.DeleteContext(*c);
        *c = nullptr;
    }
}

void TT3dVideoGridTask::Serialize(TNetStream& Stream)
{
    TVideoGridTaskRecord r;
    // A context that is gone is recorded as null. Reading is stricter: Deserialize fills objects
    // that exist already, so the caller has to make both contexts and the state first.
    r.Object = T3dObject ? &ClientData(*T3dObject).Data : nullptr;
    r.State = State ? &ClientData(*State).Data : nullptr;
    r.VideoState = VideoState.get();
    r.VideoFileName = VideoFileName;
    WriteVideoGridTaskRecord(Stream, r);
}

void TT3dVideoGridTask::Deserialize(TNetStream& Stream)
{
    if (!T3dObject || !State || !VideoState)
        throw EGridException("A video task needs its contexts and state before it is read");
    TVideoGridTaskRecord r;
    r.Object = &ClientData(*T3dObject).Data;
    r.State = &ClientData(*State).Data;
    r.VideoState = VideoState.get();
    ReadVideoGridTaskRecord(Stream, r);
    VideoFileName = r.VideoFileName;
}

void TT3dVideoGridTask::NewFrame(int32_t Index)
{
    TGridClientTaskItem* item = NewItem();
    item->Requires(T3dObject);
    item->Requires(State);
    // The number is kept twice: the input's copy goes out with the item, and Data stays on this
    // side for ItemTerminate to name the file with.
    if (auto* in = dynamic_cast<TT3dVideoGridInput*>(item->Input.get()))
        in->FrameIndex = Index;
    // The number itself is stored in the pointer, so there is nothing to free. ItemTerminate reads
    // it back through the same two casts.
    item->Data = reinterpret_cast<void*>(static_cast<intptr_t>(Index));
    // Thawed only after the contexts, the input and Data are set, so that the item is complete
    // when it becomes available.
    item->Thaw();
    item->Release();
}

double TT3dVideoGridTask::Progress() const
{
    // The lock makes both counts come from the same moment; 3 of 4 items give 0.75.
    std::lock_guard lock(Task->Critical);
    return Task->ItemCountTotal > 0 ? double(Task->ItemCountCompleted) / Task->ItemCountTotal : 0.0;
}

// ---- the session

bool TT3dVideoGridClientSession::TaskValidate()
{
    TT3dVideoGridTask* task = nullptr;
    return DoTask(true, task);
}

TGridNetClientTask* TT3dVideoGridClientSession::TaskCreate()
{
    TT3dVideoGridTask* task = nullptr;
    // A null result means that DoTask refused the arguments and has already reported the error to
    // the session.
    return DoTask(false, task) ? task : nullptr;
}

bool TT3dVideoGridClientSession::DoTask(bool ValidateOnly, TT3dVideoGridTask*& Task)
{
    Task = nullptr;
    TMemoryStream fileObject, fileState;
    // These point either at the two local streams or at the command's raw arguments, so the code
    // below treats both forms alike. They own nothing.
    TMemoryStream *object = nullptr, *state = nullptr;
    std::string name;
    int32_t nameArg = 0;
    if (Command->ArgCount == 1) {
        if (!ValidateArgType(0, Tag::atString))
            return false;
        name = Command->Args[0].AsString;
        // The name becomes part of a path in the states folder, so it must be checked before the
        // files are read.
        if (!IsBareFileName(name)) {
            ValidationError(0, "A state name without folders expected");
            return false;
        }
        // The files get the same size limit as a query, the way the images arrive in the
        // three-argument form.
        const int64_t limit = Parent.MaxQuery;
        ReadWholeFile((VideoStatesFolder / (name + " (msObject).dat")).string(), fileObject, limit);
        ReadWholeFile((VideoStatesFolder / (name + " (msState).dat")).string(), fileState, limit);
        object = &fileObject;
        state = &fileState;
    } else if (Command->ArgCount == 3) {
        if (!ValidateArgType(0, Tag::atRaw) || !ValidateArgType(1, Tag::atRaw) || !ValidateArgType(2, Tag::atString))
            return false;
        // An argument may have the raw type and still carry no stream, which the type check alone
        // does not show.
        if (!Command->Args[0].AsRaw || !Command->Args[1].AsRaw) {
            Error(16);
            return false;
        }
        object = Command->Args[0].AsRaw.get();
        state = Command->Args[1].AsRaw.get();
        name = Command->Args[2].AsString;
        // Tells the error below which argument holds the name: 2 in this form, 0 in the other.
        nameArg = 2;
    } else {
        Error(16);
        return false;
    }
    const std::string base = VideoGridBaseName(name);
    // In the three-argument form this is the first check of the name. It matters in both forms
    // because the base name becomes the AVI's file name in the scratch and results folders.
    if (!IsBareFileName(base)) {
        ValidationError(nameArg, "A video name without folders expected");
        return false;
    }
    // The state is read once, before anything is made: a state out of range
    // or beyond the grid's bounds raises out of the command.
    state->SetPosition(0);
    std::unique_ptr<TT3dVideoState> videoState = ReadVideoGridState(*state);
    if (ValidateOnly)
        return true;

    TGridNetClientUser& user = User();
    auto wrapper = std::make_unique<TT3dVideoGridTask>(user);
    // Kept because the wrapper is moved into the user's list below. If a step before that raises,
    // the wrapper is destroyed and its destructor removes the contexts made so far.
    TT3dVideoGridTask* t = wrapper.get();
    t->T3dObject = Client.NewContext(VideoGridObjectContext);
    // The images are copied into the contexts because the source streams belong to this call or to
    // the command.
    CopyWholeStream(*object, ClientData(*t->T3dObject).Data);
    t->State = Client.NewContext(VideoGridStateContext);
    CopyWholeStream(*state, ClientData(*t->State).Data);
    t->VideoState = std::move(videoState);
    t->VideoFileName = base;
    user.NewTask(std::move(wrapper));
    for (int32_t i = 0; i < t->VideoState->Properties.FrameCount; ++i)
        t->NewFrame(i);
    // All the frames are added before the task is closed, and it is resumed last. TaskRestart
    // keeps the same order.
    t->Close();
    t->Resume();
    Task = t;
    return true;
}

TGridNetClientTask* TT3dVideoGridClientSession::TaskRestart(TNetStream& Stream, const std::string& FrozenTaskDirectory)
{
    TGridNetClientUser& user = User();
    auto wrapper = std::make_unique<TT3dVideoGridTask>(user);
    TT3dVideoGridTask* t = wrapper.get();
    // Both contexts and the state must exist before Deserialize, which fills them in place and
    // raises if one is missing.
    t->T3dObject = Client.NewContext(VideoGridObjectContext);
    t->State = Client.NewContext(VideoGridStateContext);
    t->VideoState = std::make_unique<TT3dVideoState>(VideoGridCameraFactory());
    Stream.SetPosition(0);
    t->Deserialize(Stream);
    // The name now comes from a saved record and has not passed DoTask's checks, yet it will be
    // used to build paths.
    if (!IsBareFileName(t->VideoFileName))
        throw EGridException("The saved video name is not a bare file name");
    user.NewTask(std::move(wrapper));
    const int32_t count = t->VideoState->Properties.FrameCount;
    int32_t done = 0;
    std::error_code ec;
    // A frame whose file is on disk counts as done and the others become new items. With 6 frames
    // and files for 0, 1 and 4, done is 3 and the items are 2, 3 and 5.
    for (int32_t i = 0; i < count; ++i) {
        if (fs::is_regular_file(FrozenTaskDirectory + GetFrameFileName(i), ec))
            ++done;
        else
            t->NewFrame(i);
    }
    {
        std::lock_guard lock(t->Task->Critical);
        // The counts are set by hand because items exist only for the missing frames. In that
        // example the total must be 6 with 3 completed, or EncodeVideo would find fewer frames
        // completed than the video has.
        t->Task->ItemCountTotal = count;
        t->Task->ItemCountCompleted = done;
    }
    t->Close();
    t->Resume();
    return t;
}

// ---- the node

TT3dVideoGridClient::TT3dVideoGridClient(int32_t AId) : TGridNetClient(AId)
{
    Client.NewClassContext(VideoGridObjectContext, [] { return new TT3dVideoGridClientData; });
    Client.NewClassContext(VideoGridStateContext, [] { return new TT3dVideoGridClientData; });
}

void TT3dVideoGridClient::ItemTerminate(TGridClientTaskItem* Sender)
{
    // Data is an untyped pointer, so it is first cast to the base class and only then tested for a
    // video task. A task of another class gives null and skips the file.
    auto* w = dynamic_cast<TT3dVideoGridTask*>(static_cast<TGridNetClientTask*>(Sender->Parent->Data));
    if (w && Sender->GetState() == TGridClientTaskItemState::cisCompleted) {
        const int32_t index = static_cast<int32_t>(reinterpret_cast<intptr_t>(Sender->Data));
        auto* out = dynamic_cast<TT3dVideoGridOutput*>(Sender->Output.get());
        const std::string path = w->GetScratchDir() + GetFrameFileName(index);
        // An older file of the same frame is replaced, not added to.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        if (out && f)
            f.write(reinterpret_cast<const char*>(out->Frame.Memory()),
                    static_cast<std::streamsize>(out->Frame.DataSize()));
        // A frame not on disk keeps its task from being encoded.
        if (!out || !f.good())
            LogMessage("Task " + Sender->Parent->ToString() + ", frame file " + GetFrameFileName(index) +
                       " not written");
    }
    // Called for every item, including those that failed or belong to another kind of task.
    TGridNetClient::ItemTerminate(Sender);
}

void TT3dVideoGridClient::TaskTerminate(TGridClientTask* Sender)
{
    auto* w = dynamic_cast<TT3dVideoGridTask*>(static_cast<TGridNetClientTask*>(Sender->Data));
    const bool completed = Sender->GetState() == TGridClientTaskState::ctsCompleted;
    bool encoded = false;
    if (completed && w) {
        // Held for the whole encoding, so the node encodes one task at a time.
        std::lock_guard lock(Critical);
        try {
            EncodeVideo(*w);
            encoded = true;
        } catch (const std::exception& e) {
            // The frames and the task's images stay, so that the task can be
            // started again from its image and render what is missing.
            w->KeepFiles = true;
            LogMessage("Task " + Sender->ToString() + " not encoded: " + e.what());
        }
    }
    // Comes after the encoding because KeepFiles has to be set before the base class ends the
    // task.
    TGridNetClient::TaskTerminate(Sender);
    if (!w)
        return;
    w->DeleteContexts();
    // A completed task that failed to encode is not published. One that ended early goes through
    // as well; PublishFile moves a file only if there is one.
    if (!completed || encoded)
        PublishFile(*w, w->VideoFileName);
    // From here on EncodeVideo refuses this task, since it needs the state.
    w->VideoState.reset();
}

void TT3dVideoGridClient::PublishFile(TGridNetClientTask& Task, const std::string& FileName)
{
    if (!IsBareFileName(FileName))
        throw EGridException("Not a bare file name: " + FileName);
    const std::string from = Task.GetScratchDir() + FileName + ".avi";
    std::string to = Task.GetResultsDir() + FileName;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone also counts as a
    // taken name.
    if (fs::exists(fs::symlink_status(to + ".avi", ec)))
        to = UniqueNumberedFileName(to, ".avi");
    to += ".avi";
    if (fs::is_regular_file(from, ec)) {
        fs::create_directories(Task.GetResultsDir(), ec);
        fs::rename(from, to, ec);
        if (ec) {
            // Another file system: copied, then the source removed.
            if (fs::copy_file(from, to, ec))
                fs::remove(from, ec);
        }
    }
    LogMessage("Task " + Task.Task->ToString() + " results published");
}

std::string TT3dVideoGridClient::EncodeVideo(TT3dVideoGridTask& Task)
{
    if (!Task.VideoState)
        throw EGridException("The task has no video state");
    const TT3dVideoState& state = *Task.VideoState;
    const TT3dVideoStateProperties& p = state.Properties;
    const std::string scratch = Task.GetScratchDir();
    int32_t completed = 0;
    {
        // Locked only to copy the count, so the scheduler is not held up while the video is
        // encoded.
        std::lock_guard lock(Task.Task->Critical);
        completed = Task.Task->ItemCountCompleted;
    }
    if (p.FrameCount < 1)
        throw EGridException("A video of no frames");
    // With 5 of 6 frames completed the encoding stops here, before any file is touched.
    if (completed < p.FrameCount)
        throw EGridException(NetFormat("%d of %d frames completed", completed, p.FrameCount));
    // Every frame must be there before a video is begun: a partial video is
    // never published.
    std::error_code ec;
    for (int32_t i = 0; i < p.FrameCount; ++i)
        if (!fs::is_regular_file(scratch + GetFrameFileName(i), ec))
            throw EGridException("Frame file " + GetFrameFileName(i) + " is missing");

    std::string file = scratch + Task.VideoFileName;
    if (fs::exists(fs::symlink_status(file + ".avi", ec)))
        file = UniqueNumberedFileName(file, ".avi");
    file += ".avi";
    try {
        vcTVideoRecorderAVI recorder(file, p.Width, p.Height, p.Rate);
        // The codec and the quality are set between CompressionInitialize and CompressionFinalize,
        // and recording begins only after both.
        recorder.CompressionInitialize();
        // The codec the state was saved with, when it names one.
        if (state.Encoding.FCCHandler != 0)
            recorder.FCCHandler = state.Encoding.FCCHandler;
        // A quality outside the range is brought to its nearest end: 12 becomes 10 and -1 becomes
        // 0.
        recorder.Quality = std::clamp(state.Encoding.Quality, 0, 10);
        recorder.CompressionFinalize();
        recorder.RecordingBegin();
        for (int32_t i = 0; i < p.FrameCount; ++i) {
            // The 1 by 1 size is only a start; loading replaces it with the file's own size, which
            // is then compared with the state's. A new surface for each frame means that one frame
            // at a time is in memory.
            polyra::vcTSurface frame(1, 1, 32, false);
            frame.LoadFromFileJPEG(scratch + GetFrameFileName(i));
            if (frame.Width != p.Width || frame.Height != p.Height)
                throw EGridException(NetFormat("Frame file %s is %d x %d, not %d x %d", GetFrameFileName(i).c_str(),
                                               frame.Width, frame.Height, p.Width, p.Height));
            recorder.AppendFrame(frame);
        }
        recorder.RecordingEnd();
    } catch (...) {
        // The recorder lives inside the try block and is already destroyed here, so the partial
        // file is removed after its writer is gone. The frame files stay for another attempt.
        fs::remove(file, ec);
        throw;
    }
    return file;
}

void UseVideoGridClasses(TT3dVideoGridClient& Node)
{
    Node.Client.ClassInput = [] { return new TT3dVideoGridInput; };
    Node.Client.ClassOutput = [] { return new TT3dVideoGridOutput; };
    // Must be set before the node accepts connections, since a session made earlier would not be
    // of this class.
    Node.ClassSession = [](TGridNetClient& N, TNetTCPServerClient* C) { return new TT3dVideoGridClientSession(N, C); };
}

}  // namespace vialtro

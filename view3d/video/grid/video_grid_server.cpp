/*
 * Renders the items of the video grid on one shared 3D view and answers with JPEG frames. The node
 * makes a scene object or a state for a new context, and the payload then loads its bytes into it.
 * Workers enter the view's recording state when they are created and leave it when they are
 * destroyed; the first and the last of them switch the view. For an item, Process finds its
 * payloads, RenderItem draws under the view's turn, and the encoding follows outside it. The
 * serial numbers kept in the view tell whether it already shows the item's object and state, so
 * the setup is repeated just when they change.
 */
#include "view3d/video/grid/video_grid_server.h"

#include "engine/image_files.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/recording_view_state.h"
#include "view3d/scene/project/video_camera.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/video/accumulation_buffer.h"
#include "view3d/video/video_recording.h"
#include "view3d/video/video_tables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace fs = std::filesystem;

namespace vialtro {

namespace {

// The rendering context saved on the engine's state stack, popped on every
// way out.
class TContextSaved {
public:
    TContextSaved() { polyra::vcPushState(polyra::vcsmContext); }
    ~TContextSaved() { polyra::vcPopState(); }
    // A copy would pop the state stack a second time.
    TContextSaved(const TContextSaved&) = delete;
    TContextSaved& operator=(const TContextSaved&) = delete;
};

// Null for a null context, another class of context or a payload of another type, so callers can
// use the result as the test of what they were given.
TT3dVideoGridServerObject* ObjectPayload(TGridServerContext* c)
{
    return c && c->ClassId == VideoGridObjectContext ? dynamic_cast<TT3dVideoGridServerObject*>(c->Data.get())
                                                     : nullptr;
}

TT3dVideoGridServerState* StatePayload(TGridServerContext* c)
{
    return c && c->ClassId == VideoGridStateContext ? dynamic_cast<TT3dVideoGridServerState*>(c->Data.get())
                                                    : nullptr;
}

}  // namespace

int32_t VideoGridSamples(int32_t GPU, bool Software)
{
    if (Software || GPU <= 0)
        return 0;
    // Level 1 takes the first entry of the table, and a level beyond its end takes the last one.
    return VideoSamplesGPU[size_t(std::min(GPU, int32_t(VideoSamplesGPU.size())) - 1)];
}

// ---- the worker

TT3dVideoGridWorker::TT3dVideoGridWorker(TGridServer* AParent, TT3dVideoGridView& AView)
    : TGridServerWorker(AParent), View(AView), Project(AView.Project), Grx(AView.Grx), GrxLock(AView.Lock),
      FRandom(std::random_device{}())
{
}

TT3dVideoGridWorker::~TT3dVideoGridWorker()
{
    // An exception must not leave a destructor, as that would end the program, so it is logged
    // here. After a regular leave the call returns at once.
    try {
        LeaveRecordingState();
    } catch (const std::exception& e) {
        LogMessage(std::string("Recording state not left: ") + e.what());
    }
}

void TT3dVideoGridWorker::EnterRecordingState()
{
    TT3dVideoGridViewTurn turn(GrxLock);
    if (FRecording)
        return;
    // The worker is marked and counted before RecordingBegin, so if that raises,
    // LeaveRecordingState still takes it off the count. With three workers the count goes 0 to 1,
    // which begins the recording, and then to 2 and 3 without further effect.
    FRecording = true;
    if (View.Recorders++ == 0) {
        View.StoredT3dObjectIndex = Grx.CurrentT3dObjectIndex();
        Grx.RecordingBegin();
    }
}

void TT3dVideoGridWorker::LeaveRecordingState()
{
    TT3dVideoGridViewTurn turn(GrxLock);
    if (!FRecording)
        return;
    FRecording = false;
    // Both pointers lead into contexts that the worker does not own and that may be destroyed
    // after this.
    T3dObject = nullptr;
    VideoCurrent = nullptr;
    if (--View.Recorders > 0)
        return;
    // This takes the turn a second time on the same thread, which works because both mutexes are
    // recursive.
    DestroyVideoContext();
    // Without this a later recording could find its serials still applied and skip writing the
    // view.
    View.AppliedObject = View.AppliedState = 0;
    Grx.RecordingEnd();
    const int32_t stored = View.StoredT3dObjectIndex;
    // The scene may have changed since the index was stored: a stored 4 with three objects left
    // becomes -1.
    Grx.SetCurrentT3dObjectIndex(stored >= 0 && stored < Grx.Scene.Count() ? stored : -1);
    // The view's own object draws from its streams anew.
    Grx.ChangeWorld();
}

void TT3dVideoGridWorker::DestroyVideoContext()
{
    TT3dVideoGridViewTurn turn(GrxLock);
    Grx.DestroyRecordingContext();
    View.AppliedGPU = -1;
}

// VideoCurrent must be set. PrepareContext keeps a context that already fits, so a new state of
// the same size and samples costs no new one.
void TT3dVideoGridWorker::StartFrame()
{
    const TT3dVideoStateProperties& p = VideoCurrent->Properties;
    View.Renderer.PrepareContext(p.Width, p.Height, VideoGridSamples(VideoCurrent->Antialiasing.GPU, Grx.UseSoftware()));
    View.AppliedGPU = VideoCurrent->Antialiasing.GPU;
}

void TT3dVideoGridWorker::WriteVideoStateGrx()
{
    // RenderItem has made the object current by now; the settings asked for here are those of the
    // view's current object.
    TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    if (!os)
        throw EGridException("The view has no settings for the object to render");
    const TT3dVideoState& v = *VideoCurrent;
    os->ViewMode = TT3dViewMode(v.View.Mode);
    // The object's own cameras for the recording: 90 degrees, near 1, far
    // 20000, without action, then as the state stores them.
    for (size_t i = 0; i < 2; ++i) {
        // The old camera is unregistered while it still exists, since the assignment below
        // destroys it.
        if (os->Cameras[i])
            os->Cameras[i]->Unregister();
        os->Cameras[i] = std::make_unique<TCamera>(os, std::numbers::pi / 2, 1.0, 20000.0);
        os->Cameras[i]->SetAction(caNone);
        os->Cameras[i]->ClearActionPersistentFields();
        // A state without a camera in this place, or with one of another type, leaves the new
        // camera at its defaults.
        if (auto* c = dynamic_cast<const TVideoCamera*>(v.View.Cameras[i].get()))
            os->Cameras[i]->CopyFrom(c->Camera);
    }
    Grx.CamerasSet();
    Grx.CamerasSetPriorities();
    if (Grx.Cameras[0])
        Grx.Cameras[0]->SetFocus();
    if (Grx.UseSoftware()) {
        Grx.ChangeWorld();
        return;
    }
    WriteRequestedSky(Grx, v.Sky);
    const TT3dVideoStateVisibility& s = v.Visibility;
    WriteVisibility(Grx, {s.Graph, s.OnCamera, s.ColorScale, s.ColorScaleIndex, s.ColorScaleContinuous});
}

// F may lie between two frames, as motion blur needs. From station 100 to 200 in 11 frames, F =
// 2.5 is station 125.
void TT3dVideoGridWorker::RenderWorld(double F, polyra::vcTSurface& Picture)
{
    View.Renderer.RenderFrame(FrameChainage(*VideoCurrent, F), Picture);
}

void TT3dVideoGridWorker::RenderItem(TT3dVideoGridServerObject& Object, TT3dVideoGridServerState& State,
                                     int32_t FrameIndex, polyra::vcTSurface& Picture)
{
    if (!Object.T3dObject || !State.State)
        throw EGridException("An item without its object or state");
    TT3dVideoGridViewTurn turn(GrxLock);
    // Declared after the turn and so destroyed before it: the engine's state is popped while the
    // locks are still held.
    TContextSaved saved;
    // Serials are compared rather than addresses, because a new object can get the address of a
    // destroyed one. For the next frame of the same video both match and the setup is skipped.
    if (View.AppliedObject != Object.Serial || View.AppliedState != State.Serial) {
        // Marked first: a failure on the way leaves the view to be written
        // again by the next item.
        View.AppliedObject = View.AppliedState = 0;
        T3dObject = Object.T3dObject;
        VideoCurrent = State.State.get();
        const int32_t index = Grx.Scene.GetT3dObjectIndex(T3dObject);
        if (index < 0)
            throw EGridException("The object to render is not in the scene");
        // The object becomes current first, as WriteVideoStateGrx writes into the settings of the
        // current object.
        Grx.SetCurrentT3dObjectIndex(index);
        StartFrame();
        WriteVideoStateGrx();
        View.AppliedObject = Object.Serial;
        View.AppliedState = State.Serial;
    } else {
        // The view may have been set up by another worker, so this worker's own pointers are set
        // here too.
        T3dObject = Object.T3dObject;
        VideoCurrent = State.State.get();
        // DestroyVideoContext frees the context without clearing the serials, so matching serials
        // do not prove that there is one.
        if (!Grx.ContextR)
            StartFrame();
    }
    const int32_t n = VideoCurrent->MotionBlur.SampleCount;
    // Counts of 0 and 1 both mean one plain render at the whole frame number.
    if (n < 2) {
        RenderWorld(FrameIndex, Picture);
    } else {
        TAccumulationBuffer buffer(Picture.Width, Picture.Height);
        buffer.Clear();
        int32_t rendered = 0;
        for (int32_t i = 0; i < n; ++i) {
            // Picture serves as scratch for the partial renders; the buffer gathers them before
            // the next one overwrites it.
            RenderWorld(FrameIndex + SubFrameOffset(i, n, VideoCurrent->MotionBlur.Jittering, FRandom), Picture);
            buffer.StoreSSE(Picture);
            ++rendered;
            if (VideoAborted)
                break;
        }
        // The count of renders made is passed, not n: stopped after 3 of 16, the frame is made
        // from 3. The stop is tested after a render, so the count is at least 1.
        buffer.ReadSSE(Picture, static_cast<uint32_t>(rendered));
    }
    // OpenGL gives the rows bottom-up.
    if (!View.Renderer.Software())
        Picture.FlipVertical();
}

void TT3dVideoGridWorker::SaveFrameToJPEG(const polyra::vcTSurface& Picture, TMemoryStream& Frame)
{
    Frame.SetSize(0);
    Frame.SetPosition(0);
    Picture.SaveToStreamJPEG(Frame, polyra::vcSurfaceSaveOptionsJPEG(VideoGridJPEGQuality));
    Frame.SetPosition(0);
}

void TT3dVideoGridWorker::Process()
{
    if (!Item)
        return;
    auto* input = dynamic_cast<TT3dVideoGridInput*>(Item->Input.get());
    auto* output = dynamic_cast<TT3dVideoGridOutput*>(Item->Output.get());
    const std::vector<TGridServerContext*> contexts = Item->ContextsSnapshot();
    // Places matter: the object is the item's first context and the state its second, as Benchmark
    // also adds them.
    TT3dVideoGridServerObject* object = contexts.size() >= 1 ? ObjectPayload(contexts[0]) : nullptr;
    TT3dVideoGridServerState* state = contexts.size() >= 2 ? StatePayload(contexts[1]) : nullptr;
    if (!input || !output || !object || !state || !state->State)
        throw EGridException("An item of the video grid needs a frame number, the object and the state");
    const TT3dVideoStateProperties& p = state->State->Properties;
    // The picture is kept from item to item and replaced when the size changes. Its 32 bits a
    // pixel are what the renderer's direct read-back asks for.
    if (!FPicture || FPicture->Width != p.Width || FPicture->Height != p.Height)
        FPicture = std::make_unique<polyra::vcTSurface>(p.Width, p.Height, 32, true);
    RenderItem(*object, *state, input->FrameIndex, *FPicture);
    SaveFrameToJPEG(*FPicture, output->Frame);
}

// ---- the session

bool TT3dVideoGridServerSession::Benchmark()
{
    auto& node = static_cast<TT3dVideoGridServer&>(Parent);
    TMemoryStream objectBytes, stateBytes;
    // Both files are read before a context is made, so a missing file leaves nothing to release.
    ReadWholeFile(node.BenchmarkFolder + "benchmark (Object).dat", objectBytes, GridMaxStreamDefault);
    ReadWholeFile(node.BenchmarkFolder + "benchmark (State).dat", stateBytes, GridMaxStreamDefault);
    TGridServerContext* object = Server.NewBenchContext(VideoGridObjectContext);
    TGridServerContext* state = nullptr;
    try {
        object->Data->Deserialize(objectBytes);
        state = Server.NewBenchContext(VideoGridStateContext);
        state->Data->Deserialize(stateBytes);
    } catch (...) {
        // If the second context could not be made, state is still null and just the object is
        // released.
        object->Release();
        if (state)
            state->Release();
        throw;
    }
    for (int32_t i = 0; i < 8; ++i) {
        TGridServerTaskItem* item = Server.NewBenchItem();
        item->Requires(object);
        item->Requires(state);
        if (auto* in = dynamic_cast<TT3dVideoGridInput*>(item->Input.get()))
            in->FrameIndex = i;
        // The contexts and the frame number are set before the item is thawed, so it is complete
        // by then.
        item->Thaw();
        item->Release();
    }
    object->Release();
    state->Release();
    return true;
}

// ---- the node

TT3dVideoGridServer::TT3dVideoGridServer(int32_t AId, TT3dVideoGridView& AView) : TGridNetServer(AId), View(AView)
{
    // The factories below outlive this constructor, so they capture these pointers by value
    // instead of referring to its locals.
    TT3dVideoGridView* view = &View;
    TGridServer* server = &Server;
    const auto refused = [server](const std::string& Text) { server->LogMessage(Text); };
    // The payloads start empty. ServerCreateContext gives them their object or state, and that
    // must happen before Deserialize, which raises without one.
    Server.NewClassContext(VideoGridObjectContext, [view, refused] {
        auto* o = new TT3dVideoGridServerObject(view);
        o->OnRefused = refused;
        return o;
    });
    Server.NewClassContext(VideoGridStateContext, [refused] {
        auto* s = new TT3dVideoGridServerState;
        s->OnRefused = refused;
        return s;
    });
}

void TT3dVideoGridServer::ServerCreateContext(TGridServerContext* Context)
{
    if (auto* o = ObjectPayload(Context)) {
        // The scene is shared with the program's windows, so inserting needs the turn. The state
        // below belongs to the new payload alone and takes none.
        TT3dVideoGridViewTurn turn(View.Lock);
        TVialtro3d& scene = View.Grx.Scene;
        o->T3dObject = &scene.InsertT3dObject(scene.NewT3dObject());
    } else if (auto* s = StatePayload(Context)) {
        s->State = std::make_unique<TT3dVideoState>(VideoGridCameraFactory());
    }
}

void TT3dVideoGridServer::ServerDestroyContext(TGridServerContext* Context)
{
    if (auto* o = ObjectPayload(Context)) {
        TT3dVideoGridViewTurn turn(View.Lock);
        if (!o->T3dObject)
            return;
        TGrx3d& grx = View.Grx;
        if (View.AppliedObject == o->Serial)
            View.AppliedObject = 0;
        // The view leaves the object before it goes.
        if (grx.CurrentT3dObject() == o->T3dObject) {
            const int32_t stored = View.StoredT3dObjectIndex;
            grx.SetCurrentT3dObjectIndex(stored >= 0 && stored < grx.Scene.Count() ? stored : -1);
        }
        grx.Scene.RemoveT3dObject(o->T3dObject);
        // Cleared so that a second call finds nothing to remove and RenderItem refuses the
        // payload.
        o->T3dObject = nullptr;
    } else if (auto* s = StatePayload(Context)) {
        // RenderItem reads the state under the same turn, so a frame being drawn with it is
        // finished before the state is freed.
        TT3dVideoGridViewTurn turn(View.Lock);
        if (View.AppliedState == s->Serial)
            View.AppliedState = 0;
        s->State.reset();
    }
}

void TT3dVideoGridServer::ServerCreateWorker(TGridServerWorker* Worker)
{
    if (auto* w = dynamic_cast<TT3dVideoGridWorker*>(Worker))
        w->EnterRecordingState();
}

void TT3dVideoGridServer::ServerDestroyWorker(TGridServerWorker* Worker)
{
    if (auto* w = dynamic_cast<TT3dVideoGridWorker*>(Worker))
        w->LeaveRecordingState();
}

void UseVideoGridClasses(TT3dVideoGridServer& Node)
{
    TT3dVideoGridView* view = &Node.View;
    Node.Server.ClassInput = [] { return new TT3dVideoGridInput; };
    Node.Server.ClassOutput = [] { return new TT3dVideoGridOutput; };
    // The worker factory keeps the view's address, so the view has to outlive the workers made
    // from it.
    Node.Server.ClassWorker = [view](TGridServer* s) { return new TT3dVideoGridWorker(s, *view); };
    Node.ClassSession = [](TGridNetServer& N, TNetTCPServerClient* C) { return new TT3dVideoGridServerSession(N, C); };
}

}  // namespace vialtro

#pragma once
// What the nodes of the video render grid exchange: a video is one task,
// each frame one item. Context 0 is the 3D object to film (its compact
// in-memory save), context 1 the video state; an item's input is its frame
// number (4 bytes, little-endian) and its output the frame's JPEG file.
// The client holds the context bytes without interpreting them; a server
// turns them into a scene object of its project and a state.
#include "core/memory_stream.h"
#include "engine/drawing_turn.h"
#include "grid/common.h"
#include "view3d/video/grx3d_frame_renderer.h"
#include "view3d/video/video_state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vialtro {

class TGrx3d;
class TNetStream;
class TProject;
class TT3dObject;

inline constexpr int32_t VideoGridObjectContext = 0;
inline constexpr int32_t VideoGridStateContext = 1;
inline constexpr int32_t VideoGridJPEGQuality = 98;
// The largest state a node takes: sides, frames, renders a frame.
inline constexpr int32_t VideoGridMaxSide = 8192;
inline constexpr int32_t VideoGridMaxFrames = 1000000;
inline constexpr int32_t VideoGridMaxSamples = 256;

// The cameras of states read by the grid: cameras of no view.
TVideoCameraFactory VideoGridCameraFactory();
// Raises EGridException for a state outside the grid's bounds (a side above
// VideoGridMaxSide, more than VideoGridMaxFrames frames or
// VideoGridMaxSamples renders a frame).
void CheckVideoGridState(const TT3dVideoState& State);
// A state read from its whole record and checked as above.
std::unique_ptr<TT3dVideoState> ReadVideoGridState(TStream& Stream);

// The 3D view that every video server of one services window renders on,
// one frame at a time under Lock (the view lock: the view's own, or the one
// its owner gives) and the engine's drawing turn (TT3dVideoGridViewTurn).
// What was last written into the view is remembered here, for every worker
// of every server, so that a worker never draws with another worker's state.
class TT3dVideoGridView {
public:
    TT3dVideoGridView(TProject* AProject, TGrx3d& AGrx) : TT3dVideoGridView(AProject, AGrx, FOwnLock) {}
    TT3dVideoGridView(TProject* AProject, TGrx3d& AGrx, std::recursive_mutex& ALock)
        : Project(AProject), Grx(AGrx), Lock(ALock), Renderer(AGrx)
    {
    }

private:
    std::recursive_mutex FOwnLock;

public:
    TProject* const Project;
    TGrx3d& Grx;
    std::recursive_mutex& Lock;

    // Under Lock. The contexts whose object and state the view shows (0
    // none), by their serial numbers.
    uint64_t AppliedObject = 0, AppliedState = 0;
    // The GPU antialiasing level of the render context, -1 without one.
    int32_t AppliedGPU = -1;
    // Workers in the recording state; the first begins the view's recording
    // state, the last ends it.
    int32_t Recorders = 0;
    // The view's current object when the first worker came.
    int32_t StoredT3dObjectIndex = -1;
    TGrx3dFrameRenderer Renderer;
};

// The engine's drawing turn and a view's lock, for what a worker or a
// server does to the view or the project's scene on its own thread: the
// program's windows draw nothing meanwhile (their paints leave the turn to
// it), since the engine's drawing state is one for the process. Both are
// taken together, so that two threads taking them cannot deadlock.
class TT3dVideoGridViewTurn {
public:
    explicit TT3dVideoGridViewTurn(std::recursive_mutex& ViewLock) : FLock(polyra::vcDrawingTurn(), ViewLock) {}

private:
    std::scoped_lock<std::recursive_mutex, std::recursive_mutex> FLock;
};

// A serial number that no payload of this process had before (from 1).
uint64_t NewVideoGridSerial();

// The client's payload of both context classes: the bytes as they came.
class TT3dVideoGridClientData : public TGridSerializable {
public:
    void Serialize(TMemoryStream& Stream) override;
    void Deserialize(TMemoryStream& Stream) override;
    TMemoryStream Data;
};

// A server's object context: the scene object that the server made for it.
class TT3dVideoGridServerObject : public TGridSerializable {
public:
    explicit TT3dVideoGridServerObject(TT3dVideoGridView* AView) : View(AView) {}
    // The object's compact in-memory save.
    void Serialize(TMemoryStream& Stream) override;
    // Loads the object under the view's turn and sets its Id to -1; raises
    // EGridException without an object or for bytes that name none.
    void Deserialize(TMemoryStream& Stream) override;

    TT3dVideoGridView* const View;
    TT3dObject* T3dObject = nullptr;  // not owned: the scene's
    const uint64_t Serial = NewVideoGridSerial();
    // Told why bytes were refused, before the error goes on.
    std::function<void(const std::string&)> OnRefused;
};

// A server's state context.
class TT3dVideoGridServerState : public TGridSerializable {
public:
    void Serialize(TMemoryStream& Stream) override;
    // Raises EVideoStateError for a record out of range and EGridException
    // for a state outside the grid's bounds; the state is then dropped.
    void Deserialize(TMemoryStream& Stream) override;

    std::unique_ptr<TT3dVideoState> State;
    const uint64_t Serial = NewVideoGridSerial();
    // Told why bytes were refused, before the error goes on.
    std::function<void(const std::string&)> OnRefused;
};

class TT3dVideoGridInput : public TGridSerializable {
public:
    void Serialize(TMemoryStream& Stream) override;
    // Exactly 4 bytes, else EGridException.
    void Deserialize(TMemoryStream& Stream) override;
    int32_t FrameIndex = 0;
};

class TT3dVideoGridOutput : public TGridSerializable {
public:
    void Serialize(TMemoryStream& Stream) override;
    void Deserialize(TMemoryStream& Stream) override;
    TMemoryStream Frame;
};

// "Frame%.3d.jpg": Frame007.jpg, Frame1000.jpg.
std::string GetFrameFileName(int32_t Index);

// The saved record of a video task: object size and bytes, state size and
// bytes, the state record, the video name as a grid string.
struct TVideoGridTaskRecord {
    TMemoryStream* Object = nullptr;
    TMemoryStream* State = nullptr;
    TT3dVideoState* VideoState = nullptr;
    std::string VideoFileName;
};
void WriteVideoGridTaskRecord(TNetStream& Stream, const TVideoGridTaskRecord& Record);
// Raises EReadError for sizes that do not fit what remains of the stream,
// EVideoStateError and EGridException as a state context does.
void ReadVideoGridTaskRecord(TNetStream& Stream, TVideoGridTaskRecord& Record);

// Copies the whole of one stream into another from its start; the target
// is left at position 0.
void CopyWholeStream(TMemoryStream& From, TMemoryStream& To);
// A file read whole into To (at position 0). A file that cannot be opened
// or read, or is larger than Limit bytes, raises EVialtroError.
void ReadWholeFile(const std::string& Path, TMemoryStream& To, int64_t Limit);

}  // namespace vialtro

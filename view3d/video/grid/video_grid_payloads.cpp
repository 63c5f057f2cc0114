/*
 * Turns the contexts, inputs and outputs of the video grid into bytes and back, and refuses what
 * lies outside the grid's bounds. The client keeps context bytes as they came, while the server
 * payloads load them into a scene object and a state that must already be in place. A state read
 * from a context or from a task record goes through ReadVideoGridState, so both meet the same
 * limits. Refusals are exceptions, and the two server payloads also pass the reason to OnRefused
 * before the error goes on.
 */
#include "view3d/video/grid/video_grid_payloads.h"

#include "grid/net.h"
#include "view3d/scene/project/video_camera.h"
#include "view3d/scene/scene_objects.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vialtro {

TVideoCameraFactory VideoGridCameraFactory() { return VideoCameraFactory(nullptr); }

void CheckVideoGridState(const TT3dVideoState& State)
{
    // The limits themselves are accepted: a side of 8192 passes and one of 8193 is refused.
    const TT3dVideoStateProperties& p = State.Properties;
    if (p.Width > VideoGridMaxSide || p.Height > VideoGridMaxSide)
        throw EGridException("Video state refused: a picture of " + std::to_string(p.Width) + " x " +
                             std::to_string(p.Height) + " is larger than " + std::to_string(VideoGridMaxSide) +
                             " x " + std::to_string(VideoGridMaxSide));
    if (p.FrameCount < 0 || p.FrameCount > VideoGridMaxFrames)
        throw EGridException("Video state refused: " + std::to_string(p.FrameCount) + " frames are more than " +
                             std::to_string(VideoGridMaxFrames));
    if (State.MotionBlur.SampleCount > VideoGridMaxSamples)
        throw EGridException("Video state refused: " + std::to_string(State.MotionBlur.SampleCount) +
                             " renders a frame are more than " + std::to_string(VideoGridMaxSamples));
}

// The state is loaded into an object of its own, so an error while loading or checking destroys it
// and the caller gets nothing half read.
std::unique_ptr<TT3dVideoState> ReadVideoGridState(TStream& Stream)
{
    auto state = std::make_unique<TT3dVideoState>(VideoGridCameraFactory());
    state->LoadFromStream(Stream);
    CheckVideoGridState(*state);
    return state;
}

uint64_t NewVideoGridSerial()
{
    // Counting starts at 1 because 0 stands for "none" in AppliedObject and AppliedState. The
    // counter is atomic, so payloads made on different threads cannot get the same number.
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The two streams must differ, since To is emptied before From is measured. A refused copy leaves
// To empty.
void CopyWholeStream(TMemoryStream& From, TMemoryStream& To)
{
    To.SetSize(0);
    To.SetPosition(0);
    const int64_t size = From.DataSize();
    // WriteBuffer takes a 32-bit count, so a larger size would be cut by the cast below.
    if (size > INT32_MAX)
        throw EGridException("A payload of more than 2 GiB");
    if (size > 0)
        To.WriteBuffer(From.Memory(), static_cast<int32_t>(size));
    To.SetPosition(0);
}

void ReadWholeFile(const std::string& Path, TMemoryStream& To, int64_t Limit)
{
    std::error_code ec;
    // With an error code a missing file does not raise a filesystem error here but ends as
    // EVialtroError below; size means nothing until ec has been looked at.
    const auto size = std::filesystem::file_size(Path, ec);
    std::ifstream f(Path, std::ios::binary);
    if (ec || !f)
        throw EVialtroError("Cannot open file \"" + Path + "\"");
    // The smaller bound wins: with a Limit of 1000 a file of 1001 bytes is refused, and a Limit
    // above 2147483647 is cut to that number, the most one WriteBuffer can take.
    if (static_cast<int64_t>(size) > std::min<int64_t>(Limit, INT32_MAX))
        throw EVialtroError("The file \"" + Path + "\" is too large");
    std::vector<char> bytes(static_cast<size_t>(size));
    if (!f.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw EVialtroError("Cannot read file \"" + Path + "\"");
    // To is emptied once the bytes are in memory, so a file that cannot be read leaves its former
    // contents alone.
    To.SetSize(0);
    To.SetPosition(0);
    if (!bytes.empty())
        To.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    To.SetPosition(0);
}

// ---- client data

void TT3dVideoGridClientData::Serialize(TMemoryStream& Stream)
{
    if (Data.DataSize() > 0)
        Stream.WriteBuffer(Data.Memory(), static_cast<int32_t>(Data.DataSize()));
}

void TT3dVideoGridClientData::Deserialize(TMemoryStream& Stream) { CopyWholeStream(Stream, Data); }

// ---- server object

void TT3dVideoGridServerObject::Serialize(TMemoryStream& Stream)
{
    if (!T3dObject)
        throw EGridException("The object context has no scene object");
    T3dObject->UsingMemoryStream = true;
    T3dObject->SaveToStream(Stream);
}

void TT3dVideoGridServerObject::Deserialize(TMemoryStream& Stream)
{
    try {
        if (!T3dObject || !View)
            throw EGridException("The object context has no scene object");
        // The turn lasts to the end of the outer try block, so it has been given back by the time
        // the handler calls OnRefused.
        TT3dVideoGridViewTurn turn(View->Lock);
        Stream.SetPosition(0);
        T3dObject->UsingMemoryStream = true;
        bool loaded = false;
        try {
            loaded = T3dObject->LoadFromStream(Stream, T3dObject->Owner->Host);
        } catch (...) {
            T3dObject->UsingMemoryStream = false;
            throw;
        }
        T3dObject->UsingMemoryStream = false;
        if (!loaded)
            throw EGridException("The 3D object cannot be shown in this project");
        T3dObject->Id = -1;
    } catch (const std::exception& e) {
        if (OnRefused)
            OnRefused(std::string("Object context refused: ") + e.what());
        throw;
    }
}

// ---- server state

void TT3dVideoGridServerState::Serialize(TMemoryStream& Stream)
{
    if (!State)
        throw EGridException("The state context has no state");
    State->SaveToStream(Stream);
}

void TT3dVideoGridServerState::Deserialize(TMemoryStream& Stream)
{
    try {
        if (!State)
            throw EGridException("The state context has no state");
        Stream.SetPosition(0);
        auto read = ReadVideoGridState(Stream);
        // The bytes are read and checked in a second state first, so a refusal leaves State as it
        // was. Copying into the existing object also keeps pointers to it valid, such as a
        // worker's VideoCurrent.
        State->CopyFrom(*read);
    } catch (const std::exception& e) {
        if (OnRefused)
            OnRefused(std::string("State context refused: ") + e.what());
        throw;
    }
}

// ---- input and output

void TT3dVideoGridInput::Serialize(TMemoryStream& Stream)
{
    const uint32_t v = static_cast<uint32_t>(FrameIndex);
    // Shifting fixes the byte order whatever the machine: frame 300, 0x12C, goes out as 2C 01 00
    // 00.
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Stream.WriteBuffer(bytes, 4);
}

void TT3dVideoGridInput::Deserialize(TMemoryStream& Stream)
{
    if (Stream.DataSize() != 4)
        throw EGridException("A frame input of " + std::to_string(Stream.DataSize()) + " bytes, not 4");
    const uint8_t* b = Stream.Memory();
    // The bytes are widened to unsigned before the shifts, as a top byte of 128 or more would
    // overflow a signed int. Four bytes of FF give -1.
    FrameIndex = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                      uint32_t(b[3]) << 24);
}

void TT3dVideoGridOutput::Serialize(TMemoryStream& Stream)
{
    if (Frame.DataSize() > 0)
        Stream.WriteBuffer(Frame.Memory(), static_cast<int32_t>(Frame.DataSize()));
}

void TT3dVideoGridOutput::Deserialize(TMemoryStream& Stream) { CopyWholeStream(Stream, Frame); }

std::string GetFrameFileName(int32_t Index)
{
    char name[32];
    // The precision pads the digits, not the whole number, so -7 gives Frame-007.jpg. The longest
    // name, for -2147483648, has 20 characters and fits the buffer.
    std::snprintf(name, sizeof name, "Frame%.3d.jpg", Index);
    return name;
}

// ---- the task record

namespace {

void WriteSized(TNetStream& Stream, TMemoryStream* Bytes)
{
    // A null stream is written like an empty one, as size 0 without bytes, and the reader cannot
    // tell them apart.
    const int64_t size = Bytes ? Bytes->DataSize() : 0;
    if (size > INT32_MAX)
        throw EGridException("A context of more than 2 GiB");
    Stream.WriteLongInt(static_cast<int32_t>(size));
    if (size > 0)
        Stream.WriteBuffer(Bytes->Memory(), static_cast<int32_t>(size));
}

void ReadSized(TNetStream& Stream, TMemoryStream& Bytes)
{
    const int32_t size = Stream.ReadLongInt();
    // The size is compared with what remains before the target is touched or memory is taken for
    // it.
    if (size < 0 || size > Stream.Remaining())
        throw EReadError("Stream read error");
    Bytes.SetSize(0);
    Bytes.SetPosition(0);
    // In blocks of 1 MB, as the stream copies of the grid go.
    constexpr int32_t Block = 1 << 20;
    // A small context gets a buffer of its own size. One of 2621440 bytes goes in three rounds:
    // 1048576, 1048576 and 524288.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(size, Block)));
    for (int32_t left = size; left > 0;) {
        const int32_t n = std::min(left, Block);
        Stream.ReadBuffer(buffer.data(), n);
        Bytes.WriteBuffer(buffer.data(), n);
        left -= n;
    }
    Bytes.SetPosition(0);
}

}  // namespace

// The order of these writes is the record's format, and ReadVideoGridTaskRecord has to take the
// parts in the same order.
void WriteVideoGridTaskRecord(TNetStream& Stream, const TVideoGridTaskRecord& Record)
{
    WriteSized(Stream, Record.Object);
    WriteSized(Stream, Record.State);
    if (!Record.VideoState)
        throw EGridException("A video task without its state");
    Record.VideoState->SaveToStream(Stream);
    Stream.WriteString(Record.VideoFileName);
}

void ReadVideoGridTaskRecord(TNetStream& Stream, TVideoGridTaskRecord& Record)
{
    if (!Record.Object || !Record.State || !Record.VideoState)
        throw EGridException("A video task record needs its two contexts and a state");
    ReadSized(Stream, *Record.Object);
    ReadSized(Stream, *Record.State);
    // When the state is refused, Object and State already hold the new bytes, while VideoState and
    // VideoFileName keep their old values.
    auto state = ReadVideoGridState(Stream);
    Record.VideoState->CopyFrom(*state);
    Record.VideoFileName = Stream.ReadString();
}

}  // namespace vialtro

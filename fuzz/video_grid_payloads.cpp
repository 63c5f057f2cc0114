// What a node of the video render grid reads from outside: the saved record
// of a video task (read when a task is started again from its image), a
// state context as a server reads it, and an item's frame number. The first
// byte picks the reader, the rest is its input. Reading is bounded by the
// input: sizes that pass what remains, and states beyond the grid's bounds,
// are refused.
#include "grid/net.h"
#include "view3d/video/grid/video_grid_payloads.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t which = data[0] % 3;
    ++data;
    --size;
    try {
        if (which == 0) {
            TNetStream s;
            if (size > 0)
                s.WriteBuffer(data, static_cast<int32_t>(size));
            s.SetPosition(0);
            TMemoryStream object, state;
            TT3dVideoState videoState(VideoGridCameraFactory());
            TVideoGridTaskRecord r{&object, &state, &videoState, {}};
            ReadVideoGridTaskRecord(s, r);
            if (object.DataSize() + state.DataSize() > static_cast<int64_t>(size) ||
                videoState.Properties.Width > VideoGridMaxSide || videoState.Properties.Height > VideoGridMaxSide ||
                videoState.Properties.FrameCount > VideoGridMaxFrames ||
                videoState.MotionBlur.SampleCount > VideoGridMaxSamples)
                std::abort();
            // What was read writes back to the same record.
            TNetStream again;
            WriteVideoGridTaskRecord(again, r);
        } else if (which == 1) {
            TMemoryStream m;
            if (size > 0)
                m.WriteBuffer(data, static_cast<int32_t>(size));
            TT3dVideoGridServerState payload;
            payload.State = std::make_unique<TT3dVideoState>(VideoGridCameraFactory());
            payload.Deserialize(m);
            const TT3dVideoStateProperties& p = payload.State->Properties;
            if (p.Width <= 0 || p.Width > VideoGridMaxSide || p.Height <= 0 || p.Height > VideoGridMaxSide ||
                p.FrameCount > VideoGridMaxFrames)
                std::abort();
        } else {
            TMemoryStream m;
            if (size > 0)
                m.WriteBuffer(data, static_cast<int32_t>(size));
            TT3dVideoGridInput input;
            input.Deserialize(m);
            if (size != 4)
                std::abort();
        }
    } catch (const std::exception&) {
    }
    return 0;
}

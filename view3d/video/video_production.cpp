/*
 * Turns stored settings into a checked output size and rate, and copies a source's frames into a
 * recorder. EncodeFrames picks the frames by ProducedSourceFrames and resizes those that do not
 * fit, while ConvertFrames takes each source frame once, unresized. Both ask for an abort only
 * after a frame has been appended, so that frame is part of the recording.
 */
#include "view3d/video/video_production.h"

#include "core/global_texts.h"
#include "core/program_settings.h"
#include "engine/surface.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_tables.h"

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

constexpr int32_t MinCustomSide = 128, MaxCustomSide = 2048, MinCustomRate = 10, MaxCustomRate = 60;
constexpr std::array<int32_t, 3> RowDefaultWidths{960, 1024, 1280}, RowDefaultHeights{768, 768, 720};

}  // namespace

// The fallbacks for the typical and custom sizes are the initial values of the state, which stay
// when a check fails. The Width, Height and Rate in force stay 0 until ApplyProductionChoice sets
// them.
TProductionSettings LoadProductionSettings()
{
    TProductionSettings s;
    s.Tag = ProductionTag >= 0 && ProductionTag <= 2 ? static_cast<TProductionChoice>(ProductionTag) : pcNative;
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t w = ProducerResolutions.Widths[size_t(row)], h = ProducerResolutions.Heights[size_t(row)];
        // Width and height are kept or replaced as a pair, so a stored width never joins a default
        // height.
        const bool known = VideoResolutionIndex(row, w, h) >= 0;
        s.DefaultWidths[size_t(row)] = known ? w : RowDefaultWidths[size_t(row)];
        s.DefaultHeights[size_t(row)] = known ? h : RowDefaultHeights[size_t(row)];
    }
    TT3dVideoProductionState& st = s.State;
    if (VideoResolutionClass(ProductionTypicalWidth, ProductionTypicalHeight) >= 0) {
        st.TypicalWidth = ProductionTypicalWidth;
        st.TypicalHeight = ProductionTypicalHeight;
    }
    st.TypicalRate = VideoFrameRateIndex(ProductionTypicalRate) >= 0 ? ProductionTypicalRate : 25;
    const auto inSide = [](int32_t v) { return v >= MinCustomSide && v <= MaxCustomSide; };
    // One side out of range drops both: 1920 x 100 gives 1280 x 720.
    if (inSide(ProductionCustomWidth) && inSide(ProductionCustomHeight)) {
        st.CustomWidth = ProductionCustomWidth;
        st.CustomHeight = ProductionCustomHeight;
    }
    st.CustomRate = ProductionCustomRate >= MinCustomRate && ProductionCustomRate <= MaxCustomRate
                        ? ProductionCustomRate
                        : 25;
    st.Quality = ProductionQuality >= 0 && ProductionQuality <= 10 ? ProductionQuality : 2;
    s.PreserveRatio = ProductionPreserveRatio;
    return s;
}

void StoreProductionSettings(const TProductionSettings& Settings)
{
    ProductionTag = Settings.Tag;
    for (size_t row = 0; row < 3; ++row) {
        ProducerResolutions.Widths[row] = Settings.DefaultWidths[row];
        ProducerResolutions.Heights[row] = Settings.DefaultHeights[row];
    }
    const TT3dVideoProductionState& st = Settings.State;
    ProductionTypicalWidth = st.TypicalWidth;
    ProductionTypicalHeight = st.TypicalHeight;
    ProductionTypicalRate = st.TypicalRate;
    ProductionCustomWidth = st.CustomWidth;
    ProductionCustomHeight = st.CustomHeight;
    ProductionCustomRate = st.CustomRate;
    ProductionQuality = st.Quality;
}

// Writes only Width, Height and Rate, so the typical and custom values survive a switch between
// choices.
void ApplyProductionChoice(TT3dVideoProductionState& State, TProductionChoice Choice, int32_t SourceWidth,
                           int32_t SourceHeight, int32_t SourceRate)
{
    switch (Choice) {
    case pcTypical:
        State.Width = State.TypicalWidth;
        State.Height = State.TypicalHeight;
        State.Rate = State.TypicalRate;
        break;
    case pcCustom:
        State.Width = State.CustomWidth;
        State.Height = State.CustomHeight;
        State.Rate = State.CustomRate;
        break;
    default:
        State.Width = SourceWidth;
        State.Height = SourceHeight;
        State.Rate = SourceRate;
        break;
    }
}

// From rate 25 to 10 the step is 2.5, so ten source frames give 0, 2, 5, 7; from 25 to 50 it is
// 0.5 and each frame comes twice. A frame count of 0 gives an empty list.
std::vector<int32_t> ProducedSourceFrames(int32_t SourceRate, int32_t SourceFrameCount, int32_t OutputRate)
{
    if (SourceRate <= 0 || OutputRate <= 0)
        throw EVideoFailedToGetStreamInfo("Frame rate must be positive");
    std::vector<int32_t> frames;
    const double step = static_cast<double>(SourceRate) / OutputRate;
    for (int64_t k = 0;; ++k) {
        // Multiplying afresh keeps rounding errors from piling up as repeated adding would.
        const double v = static_cast<double>(k) * step;
        if (v >= SourceFrameCount)
            break;
        frames.push_back(static_cast<int32_t>(v));
    }
    return frames;
}

// For 100 frames p passes 1 and 10, which gives 2 digits, enough for 0 to 99; 101 frames give 3. A
// single frame gives 0.
int32_t FrameIndexDigitsFor(int32_t Count)
{
    if (Count <= 0)
        throw EVideoFailedToCreateStream("A frame video needs at least one frame");
    int32_t digits = 0;
    // p needs 64 bits: for a count above 1,000,000,000 it goes on to 10,000,000,000.
    for (int64_t p = 1; p < Count; p *= 10)
        ++digits;  // Ceil(log10(Count)) without rounding errors
    return digits;
}

bool EncodeFrames(vcTVideoPlayer& Source, vcTVideoRecorder& Recorder, const TProductionProgress& Progress)
{
    // Chosen before the recording begins, so a bad rate throws with nothing to end.
    const std::vector<int32_t> frames = ProducedSourceFrames(Source.Rate, Source.FrameCount, Recorder.Rate);
    auto work = std::make_unique<polyra::vcTSurface>(Recorder.Width, Recorder.Height, 32, true);
    bool aborted = false;
    Recorder.RecordingBegin();
    try {
        for (const int32_t s : frames) {
            polyra::vcTSurface* frame = Source.GetSurfaceFromIndex(s);
            if (!frame)
                throw EVideoFailedToGetFrame("Could not get frame " + std::to_string(s));
            polyra::vcTSurface* out = frame;
            if (frame->Width != Recorder.Width || frame->Height != Recorder.Height) {
                frame->ResizeTo(*work);
                out = work.get();
            }
            Recorder.AppendFrame(*out);
            if (Progress.OnFrame)
                Progress.OnFrame(s, *out);
            if (Progress.QueryAbort && Progress.QueryAbort()) {
                aborted = true;
                break;
            }
        }
    } catch (...) {
        // A second failure while ending is swallowed, so that the error that stopped the loop
        // reaches the caller.
        try {
            Recorder.RecordingEnd();
        } catch (...) {
        }
        throw;
    }
    // Outside the try, so that a failure here reaches the caller without a second RecordingEnd.
    Recorder.RecordingEnd();
    return !aborted;
}

bool ConvertFrames(vcTVideoPlayer& Source, const std::string& Target, bool ToFolder,
                   const TProductionProgress& Progress)
{
    vcTVideoRecorderFrames recorder(Target, Source.Width, Source.Height, Source.Rate);
    recorder.SeparateFiles = ToFolder;
    // Throws for a source without frames before the recording begins.
    recorder.FrameIndexDigits = FrameIndexDigitsFor(Source.FrameCount);
    recorder.FrameFormat = 3;
    recorder.FrameJPEGQuality = 100;
    // begun tells a failed RecordingBegin, after which RecordingEnd is not called, from a later
    // failure; both lead to Undo.
    bool aborted = false, begun = false;
    try {
        recorder.RecordingBegin();
        begun = true;
        for (int32_t i = 0; i < Source.FrameCount; ++i) {
            polyra::vcTSurface* frame = Source.GetSurfaceFromIndex(i);
            if (!frame)
                throw EVideoFailedToGetFrame("Could not get frame " + std::to_string(i));
            recorder.AppendFrame(*frame);
            if (Progress.OnFrame)
                Progress.OnFrame(i, *frame);
            if (Progress.QueryAbort && Progress.QueryAbort()) {
                // Leaves by the normal RecordingEnd and not by the catch, so Undo does not run.
                aborted = true;
                break;
            }
        }
        recorder.RecordingEnd();
    } catch (...) {
        if (begun) {
            try {
                recorder.RecordingEnd();  // closes the file before it goes
            } catch (...) {
            }
        }
        // Undo ignores files it cannot remove, so the first error is the one passed on.
        recorder.Written().Undo();
        throw;
    }
    return !aborted;
}

}  // namespace vialtro

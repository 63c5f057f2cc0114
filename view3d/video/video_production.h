#pragma once
// The production of videos from recorded frames: the production settings
// (the output choice, the typical and custom size and rate, the quality)
// checked as they are read from the program's settings, which source frames
// make the output frames at another rate, and the two loops of the producer:
// encoding a frame video into a video file at the output size and rate, and
// writing it into the other frame container.
#include "view3d/video/frame_video.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

struct TT3dVideoProductionState {
    int32_t Width = 0, Height = 0, Rate = 0;  // the output in force
    int32_t TypicalWidth = 1280, TypicalHeight = 720, TypicalRate = 25;
    int32_t CustomWidth = 1280, CustomHeight = 720, CustomRate = 25;
    int32_t FCCHandler = 0;
    int32_t Quality = 2;
};

// The output choices: the source's own frames, a typical size and rate, or
// the user's own.
enum TProductionChoice : int32_t { pcNative = 0, pcTypical = 1, pcCustom = 2 };

struct TProductionSettings {
    TProductionChoice Tag = pcNative;
    // The last typical size chosen per aspect row (5:4, 4:3, 16:9).
    std::array<int32_t, 3> DefaultWidths{960, 1024, 1280}, DefaultHeights{768, 768, 720};
    TT3dVideoProductionState State;
    bool PreserveRatio = true;
};

// Reads [Video Production Settings], putting right what is out of range: a
// Tag outside 0..2 becomes 0, a default size not in its row the row's own
// default, a typical size in no row 1280 x 720, a typical rate not in the
// rate table 25, a custom side outside 128..2048 makes the custom size
// 1280 x 720, a custom rate outside 10..60 25, a quality outside 0..10 2.
TProductionSettings LoadProductionSettings();
void StoreProductionSettings(const TProductionSettings& Settings);

// The output size and rate of a choice; the source's (0 when none) for
// pcNative.
void ApplyProductionChoice(TT3dVideoProductionState& State, TProductionChoice Choice, int32_t SourceWidth,
                           int32_t SourceHeight, int32_t SourceRate);

// The source frame of each output frame: Trunc(k x SourceRate / OutputRate)
// while below the frame count. Raises EVideoFailedToGetStreamInfo for a rate
// that is not positive (a source of rate 0 would never end).
std::vector<int32_t> ProducedSourceFrames(int32_t SourceRate, int32_t SourceFrameCount, int32_t OutputRate);

// Digits of the frame numbers of a frame folder of Count frames,
// Ceil(log10(Count)); raises EVideoFailedToCreateStream for no frames.
int32_t FrameIndexDigitsFor(int32_t Count);

// What the loops report after each frame: the source position and the frame
// written; a true QueryAbort ends the loop.
struct TProductionProgress {
    std::function<void(int32_t Position, const polyra::vcTSurface& Frame)> OnFrame;
    std::function<bool()> QueryAbort;
};

// Encodes the source into the recorder (already set up at the output size
// and rate, not begun): frames of another size are resampled by area
// averaging. Returns false when aborted (the recording is ended either way).
bool EncodeFrames(vcTVideoPlayer& Source, vcTVideoRecorder& Recorder, const TProductionProgress& Progress);

// Writes a frame folder's frames into a single frame file, or a single
// file's into a frame folder (bitmap frames), at the source's size and rate.
// Returns false when aborted; what was written is kept. On a failure the
// frames this conversion wrote are removed and the error passes on.
bool ConvertFrames(vcTVideoPlayer& Source, const std::string& Target, bool ToFolder,
                   const TProductionProgress& Progress);

}  // namespace vialtro

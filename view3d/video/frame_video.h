#pragma once
// Frame videos: a folder of numbered frame images with Header.txt, or one
// data file (".avf") holding every frame and a trailer with the index.
//
// Header.txt: decimal integers, one a line, each ended by CR LF: width,
// height, rate, frame count, least digits of the frame numbers, frame kind
// (1 raw, 2 TGA, 3 BMP, 4 JPEG), the JPEG quality only for kind 4, and last
// the bytes of the frame files.
//
// The single file: an int64 offset P of the trailer, the frames as the
// engine's stream savers write them, then at P int32 width, height, rate,
// frame count N, kind, the size of the extra data (4 for JPEG, else 0), the
// JPEG quality when that size is 4, and N int64 frame offsets.
#include "document/cached_file_stream.h"
#include "view3d/video/video_exceptions.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// Where the file of a frame lies in a frame folder: Folder/FrameNNN.ext,
// the number padded with zeros to Digits digits when Digits is positive.
// Empty for a frame kind outside 1 to 4.
std::filesystem::path FrameFilePath(const std::filesystem::path& Folder, int32_t Index, int32_t Digits,
                                    int32_t Format);

class vcTVideoRecorder {
public:
    vcTVideoRecorder(std::string AFileName, int32_t AWidth, int32_t AHeight, int32_t ARate);
    virtual ~vcTVideoRecorder() = default;

    std::string FileName;
    int64_t FileSize = 0;
    int32_t Width, Height, Rate;
    int32_t FrameIndex = 0;
    bool InputTopDown = false;  // the surfaces' first row is the image's bottom row
    bool InputPreserve = false; // a flipped surface is flipped back after writing

    virtual void RecordingBegin() = 0;
    virtual void AppendFrame(polyra::vcTSurface& Surface) = 0;
    virtual void RecordingEnd() = 0;
};

class vcTVideoRecorderFrames : public vcTVideoRecorder {
public:
    using vcTVideoRecorder::vcTVideoRecorder;
    ~vcTVideoRecorderFrames() override;

    bool SeparateFiles = false;
    int32_t FrameIndexDigits = 0;
    int32_t FrameFormat = 0;
    int32_t FrameJPEGQuality = 0;

    // File and folder failures raise EVideoFailedToCreateFile or
    // EVideoFailedToWriteKeyFrame with the path in the message.
    void RecordingBegin() override;
    void AppendFrame(polyra::vcTSurface& Surface) override;
    void RecordingEnd() override;

    // What this recording put on disk, so that an abandoned recording can
    // remove exactly that (Written().Undo()) and never the user's files.
    TWrittenFiles& Written() { return FWritten; }

private:
    void Save(const polyra::vcTSurface& Surface, const std::filesystem::path& Path);
    std::unique_ptr<TWriteCachedFileStream> FStream;
    std::vector<int64_t> FFramePositions;
    TWrittenFiles FWritten;
};

class vcTVideoPlayer {
public:
    explicit vcTVideoPlayer(std::string AFileName);
    virtual ~vcTVideoPlayer();

    std::unique_ptr<polyra::vcTSurface> FrameSurface;
    std::string FileName;
    int64_t FileSize = 0;
    int32_t Width = 0, Height = 0, Rate = 0, FrameCount = 0;

    virtual void Open() = 0;
    virtual void Close() = 0;
    // The frame's surface (the same object for every frame), or nullptr
    // for a time at or past the end.
    virtual polyra::vcTSurface* GetSurfaceFromIndex(int32_t Index) = 0;
    virtual polyra::vcTSurface* GetSurfaceFromTime(int32_t Time) = 0;
    const void* GetPointerFromIndex(int32_t Index);
    const void* GetPointerFromTime(int32_t Time);
};

class vcTVideoPlayerFrames : public vcTVideoPlayer {
public:
    using vcTVideoPlayer::vcTVideoPlayer;
    ~vcTVideoPlayerFrames() override;

    bool SeparateFiles = false;
    int32_t FrameIndexDigits = 0;
    int32_t FrameFormat = 0;
    int32_t FrameJPEGQuality = 0;

    // A folder of that name is a frame folder, anything else a single
    // frame file. Raises EVideoFailedToOpenFile "Could not open file" for a missing or
    // malformed header or trailer, or numbers out of range.
    void Open() override;
    void Close() override;
    // Raises EVideoFailedToGetFrame "Could not get frame" when the frame
    // cannot be read or has another size than the video.
    polyra::vcTSurface* GetSurfaceFromIndex(int32_t Index) override;
    polyra::vcTSurface* GetSurfaceFromTime(int32_t Time) override;

private:
    std::unique_ptr<TReadOnlyCachedFileStream> FStream;
    std::vector<int64_t> FFramePositions;
};

// The bounds a frame video must keep to be opened.
inline constexpr int32_t MaxFrameVideoSide = 16384;
inline constexpr int32_t MaxFrameVideoRate = 1000;
inline constexpr int32_t MaxFrameIndexDigits = 10;

}  // namespace vialtro

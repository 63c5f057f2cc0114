#pragma once
// AVI files through FFmpeg: the recorder encodes BGRA frames with the codec
// named by its four-character code (its RIFF tag, compared without regard
// to case), the player decodes the first video stream back into BGRA.
// HEVC, which FFmpeg's RIFF table lacks, goes by "X265" (the default),
// "HEVC" or "H265", is encoded by x265 only and written with the tag "HEVC".
//
// Rows: as in a bottom-up bitmap, the recorder takes a surface whose first
// row is the picture's bottom row (it flips a top-down surface in place
// first, and back only with InputPreserve), and the player hands out frames
// bottom row first.
#include "view3d/video/frame_video.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

struct vcTVideoCodec {
    uint32_t FCCType = 0;     // "vidc"
    uint32_t FCCHandler = 0;  // the RIFF tag, first character in the lowest byte
    int32_t Flags = 0, Version = 0, VersionICM = 0;
    std::string Name, Description, Driver;
};

// The two codes name the same codec: equal up to the case of ASCII letters.
bool SameFCCHandler(uint32_t FCCHandler1, uint32_t FCCHandler2);
// The video encoders (or decoders) of FFmpeg that have a RIFF tag, in the
// order FFmpeg lists them; uncompressed BGRA comes as the code 0, the x265
// encoder as "X265" and the HEVC decoders as "HEVC".
std::vector<vcTVideoCodec> GetSupportedVideoCodecs(bool Encoders);
// The first codec of the list with that code.
bool GetCodecByFCCHandler(const std::vector<vcTVideoCodec>& Codecs, uint32_t FCCHandler, vcTVideoCodec& Codec);

// The x264 encoder is there; without it, the warning asks whether to go on,
// and the answer Yes gives true.
bool CheckX264Codec();

struct TAviWriter;
struct TAviReader;

class vcTVideoRecorderAVI : public vcTVideoRecorder {
public:
    // Deletes an existing file of the name and opens the file for writing:
    // EVideoFailedToCreateFile, EVideoFailedToCreateStream.
    vcTVideoRecorderAVI(std::string AFileName, int32_t AWidth, int32_t AHeight, int32_t ARate);
    ~vcTVideoRecorderAVI() override;

    std::vector<vcTVideoCodec> Codecs;
    vcTVideoCodec Codec;
    // The chosen compression: codec code and quality 0 (smallest) to 10.
    uint32_t FCCHandler = 0;
    int32_t Quality = 0;

    // The code "X265", quality 0.
    void CompressionInitialize();
    // Resolves FCCHandler into Codec: EVideoFailedToFindCodec.
    void CompressionFinalize();
    void GetSupportedCodecs() { Codecs = GetSupportedVideoCodecs(true); }
    // The options as text blocks: the format block names the codec and the
    // picture ("Codec=FMP4", "Width=", "Height=", "Rate=", one a line), the
    // parameter block the quality ("Quality=2").
    std::string CompressionFormatText() const;
    std::string CompressionParametersText() const;
    // Takes the codec from a format block and the quality from a parameter
    // block; lines it does not know, and values out of range, are passed
    // over.
    void CompressionSetFormat(const std::string& Format);
    void CompressionSetParameters(const std::string& Parameters);
    // Writes FileName + "(lpFormat).dat" and FileName + "(lpParms).dat":
    // EVideoFailedToCreateFile when either cannot be written.
    void CompressionSaveToFile(const std::string& FileName) const;

    // EVideoFailedToFindCodec, EVideoFailedToMakeCompressedStream,
    // EVideoFailedToSetStreamFormat.
    void RecordingBegin() override;
    // EVideoFailedToWriteKeyFrame "Could not write keyframe N".
    void AppendFrame(polyra::vcTSurface& Surface) override;
    void RecordingEnd() override;
    void CleanUp();

private:
    std::unique_ptr<TAviWriter> FWriter;
};

class vcTVideoPlayerAVI : public vcTVideoPlayer {
public:
    // Reads the file's first video stream: EVideoFailedToOpenFile "Could not
    // open AVI file", EVideoFailedToGetStream, EVideoFailedToGetStreamInfo
    // (no size or a rate of 0).
    explicit vcTVideoPlayerAVI(std::string AFileName);
    ~vcTVideoPlayerAVI() override;

    std::vector<vcTVideoCodec> Codecs;
    vcTVideoCodec Codec;
    int32_t IndexStart = 0, IndexLength = 0;
    int32_t TimeStart = 0, TimeLength = 0;

    // EVideoFailedToOpenStream when the stream cannot be decoded.
    void Open() override;
    void Close() override;
    // None outside IndexStart .. IndexStart + IndexLength - 1;
    // EVideoFailedToGetFrame "Could not get frame from AVI stream" when the
    // frame cannot be decoded.
    polyra::vcTSurface* GetSurfaceFromIndex(int32_t Index) override;
    polyra::vcTSurface* GetSurfaceFromTime(int32_t Time) override;

private:
    std::unique_ptr<TAviReader> FReader;
};

}  // namespace vialtro

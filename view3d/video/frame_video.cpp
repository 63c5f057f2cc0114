/*
 * Records videos as frame images plus an index, and plays them back by frame number or time. A
 * recorder is used in the order RecordingBegin, AppendFrame for each frame, RecordingEnd; the
 * header or trailer is written only at the end, when the frame count is known. With SeparateFiles
 * each frame is its own file in a folder, otherwise all go through one stream whose frame offsets
 * are collected in memory. The player's Open finds out which form it has, checks the numbers and
 * fills the fields that the frame getters rely on. FrameFilePath names the files for both sides,
 * so they must agree on digits and kind.
 */
#include "view3d/video/frame_video.h"

#include "document/cached_file_stream.h"
#include "engine/image_files.h"
#include "engine/surface.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;
using polyra::vcTSurface;

namespace {

// A null result marks an unknown kind. The recorder then counts frames without writing images, and
// the player skips loading.
const char* FrameExtension(int32_t Format)
{
    switch (Format) {
    case 1: return ".raw";
    case 2: return ".tga";
    case 3: return ".bmp";
    case 4: return ".jpg";
    default: return nullptr;
    }
}

// The settings of all four kinds are filled in and Tag carries the kind asked for; Quality goes to
// the JPEG settings only.
polyra::vcTSurfaceSaveOptions SaveOptions(int32_t Format, int32_t Quality)
{
    polyra::vcTSurfaceSaveOptions o;
    o.Tag = Format;
    o.AsRaw = {24, true, true, false};
    o.AsTGA = {24};
    o.AsBitmap = {24};
    o.AsJPEG = {Quality};
    return o;
}

// An Error of 0 means that no system error code is known.
[[noreturn]] void CannotCreate(const fs::path& p, int Error)
{
    throw EVideoFailedToCreateFile("Could not create file " + p.string(), Error);
}

// Error: the errno value of a file that could not be read, 0 for a file
// read whose content is not a video of frames.
[[noreturn]] void CannotOpen(int Error = 0) { throw EVideoFailedToOpenFile("Could not open file", Error); }

// Writes the bytes as they lie in memory, so the width of T is part of the file format and the
// callers name it explicitly.
template <typename T>
void Put(TStream& St, T v)
{
    St.WriteBuffer(&v, sizeof v);
}

template <typename T>
T Get(TStream& St)
{
    T v{};
    // A short read means the file ends inside its trailer, and is reported as a file that cannot
    // be opened.
    if (St.Read(&v, sizeof v) != sizeof v)
        CannotOpen();
    return v;
}

// A whole line as a decimal integer within [lo, hi].
bool ParseLine(const std::string& line, int64_t lo, int64_t hi, int64_t& value)
{
    const char* b = line.data();
    const char* e = b + line.size();
    auto [p, ec] = std::from_chars(b, e, value);
    // Requiring the parse to stop at the line's end refuses "25 " and "25x", while an empty line
    // or a number too large for 64 bits fails through ec.
    return ec == std::errc() && p == e && value >= lo && value <= hi;
}

}  // namespace

// Index 7 with 4 digits and kind 4 gives "Frame0007.jpg". Digits is a least width: index 12345
// keeps all five of its digits.
fs::path FrameFilePath(const fs::path& Folder, int32_t Index, int32_t Digits, int32_t Format)
{
    const char* ext = FrameExtension(Format);
    if (!ext)
        return {};
    std::string number = std::to_string(Index);
    if (Digits > 0 && static_cast<int32_t>(number.size()) < Digits)
        number.insert(0, static_cast<size_t>(Digits) - number.size(), '0');
    return Folder / ("Frame" + number + ext);
}

// ---- recorders

vcTVideoRecorder::vcTVideoRecorder(std::string AFileName, int32_t AWidth, int32_t AHeight, int32_t ARate)
    : FileName(std::move(AFileName)), Width(AWidth), Height(AHeight), Rate(ARate)
{
}

vcTVideoRecorderFrames::~vcTVideoRecorderFrames() = default;

void vcTVideoRecorderFrames::RecordingBegin()
{
    const fs::path target(FileName);
    std::error_code ec;
    // Forgets what an earlier recording with this object wrote, so that an undo covers the current
    // one only.
    FWritten.Clear();
    if (SeparateFiles) {
        // The link itself is examined, not what it points to, so a link in the way is removed and
        // its target is left alone.
        const fs::file_status st = fs::symlink_status(target, ec);
        if (fs::is_regular_file(st) || fs::is_symlink(st)) {
            if (!fs::remove(target, ec))
                CannotCreate(target, ec.value());
        }
        bool created = false;
        if (!fs::is_directory(fs::symlink_status(target, ec))) {
            created = fs::create_directory(target, ec);
            // create_directory can return false without an error when the folder already exists,
            // so that case is given the code EEXIST.
            if (ec || !created)
                CannotCreate(target, ec ? ec.value() : EEXIST);
        }
        // Passes on whether the folder is new, which keeps a folder that was there before distinct
        // from one this recording made.
        FWritten.SetFolder(target, created);
    } else {
        try {
            // Stream errors are caught first because they carry a system error code; other
            // exceptions are reported with 0.
            FStream = std::make_unique<TWriteCachedFileStream>(target, 0, 0, false, true);
        } catch (const EStreamError& e) {
            CannotCreate(target, e.SystemError());
        } catch (const std::exception&) {
            CannotCreate(target, 0);
        }
        FWritten.Add(target);
        // Leaves the first 8 bytes for the trailer's offset, which RecordingEnd fills in once the
        // frames are written.
        FStream->SetPosition(8);
    }
}

// An open stream decides where the frame goes, and Path is then not used. Whatever the engine
// throws is turned into one exception type with the frame number and target in its text.
void vcTVideoRecorderFrames::Save(const vcTSurface& Surface, const fs::path& Path)
{
    const auto options = SaveOptions(FrameFormat, FrameJPEGQuality);
    try {
        if (FStream)
            Surface.SaveToStream(*FStream, options);
        else
            Surface.SaveToFile(Path.string(), options);
    } catch (const std::exception& e) {
        throw EVideoFailedToWriteKeyFrame("Could not write keyframe " + std::to_string(FrameIndex) + " to " +
                                          (FStream ? FileName : Path.string()) + ": " + e.what());
    }
}

void vcTVideoRecorderFrames::AppendFrame(vcTSurface& Surface)
{
    const bool flip = InputTopDown;
    // Flips the caller's own surface in place, which is why it may have to be flipped back after
    // writing.
    if (flip)
        Surface.FlipVertical();
    const bool known = FrameExtension(FrameFormat) != nullptr;
    if (SeparateFiles) {
        if (known) {
            const fs::path p = FrameFilePath(FileName, FrameIndex, FrameIndexDigits, FrameFormat);
            // Recorded before writing, so that a half-written file goes too.
            if (!fs::exists(p))
                FWritten.Add(p);
            // A file that already existed is overwritten but not listed above, so an undo does not
            // count it as made by this recording.
            Save(Surface, p);
        }
    } else {
        // Grows in steps of 256: frame 0 makes 256 entries and frame 256 makes 512. The spare
        // entries are not written out.
        if (static_cast<size_t>(FrameIndex) >= FFramePositions.size())
            FFramePositions.resize(static_cast<size_t>(FrameIndex) + 256);
        // Taken before the image is saved, so it is the frame's first byte; the first frame gets
        // 8. Frames of an unknown kind add no bytes and share one offset.
        FFramePositions[static_cast<size_t>(FrameIndex)] = FStream->Position();
        if (known)
            Save(Surface, FileName);
    }
    if (flip && InputPreserve)
        Surface.FlipVertical();
    // Reached only after a successful save, so it is both the next frame's number and the count of
    // frames so far.
    ++FrameIndex;
}

void vcTVideoRecorderFrames::RecordingEnd()
{
    if (SeparateFiles) {
        // Measured before the new header is written, since the header has to contain the total.
        FileSize = FolderSize(FileName, false);
        const fs::path header = fs::path(FileName) / "Header.txt";
        std::ostringstream text;
        text << Width << "\r\n" << Height << "\r\n" << Rate << "\r\n" << FrameIndex << "\r\n"
             << FrameIndexDigits << "\r\n" << FrameFormat << "\r\n";
        // The quality line exists only for JPEG, so the header has 8 lines for that kind and 7 for
        // the others. Open counts on this.
        if (FrameFormat == 4)
            text << FrameJPEGQuality << "\r\n";
        text << FileSize << "\r\n";
        if (!fs::exists(header))
            FWritten.Add(header);
        std::ofstream out(header, std::ios::binary | std::ios::trunc);
        // Saved right after opening, because the later stream calls may change errno. A failure
        // after a good open is reported with 0.
        const int opened = out ? 0 : errno;
        out << text.str();
        out.close();
        if (!out)
            CannotCreate(header, opened);
        return;
    }
    if (!FStream)
        CannotCreate(FileName, 0);
    try {
        // The stream stands just past the last frame here, and this is where the trailer begins.
        const int64_t p = FStream->Position();
        Put<int32_t>(*FStream, Width);
        Put<int32_t>(*FStream, Height);
        Put<int32_t>(*FStream, Rate);
        Put<int32_t>(*FStream, FrameIndex);
        Put<int32_t>(*FStream, FrameFormat);
        Put<int32_t>(*FStream, FrameFormat == 4 ? 4 : 0);
        if (FrameFormat == 4)
            Put<int32_t>(*FStream, FrameJPEGQuality);
        // Writes one offset for each recorded frame, 8 bytes apiece. An empty recording ends after
        // the fixed fields.
        if (FrameIndex > 0)
            FStream->WriteBuffer(FFramePositions.data(), FrameIndex * 8);
        // Goes back to the gap left by RecordingBegin. Writing the offset last means that it
        // points to a trailer already passed to the stream.
        FStream->SetPosition(0);
        Put<int64_t>(*FStream, p);
        FileSize = FStream->Size();
        FStream->Close();
    } catch (const EStreamError& e) {
        // Released before CannotCreate, which throws and does not return.
        FStream.reset();
        CannotCreate(FileName, e.SystemError());
    } catch (const std::exception&) {
        FStream.reset();
        CannotCreate(FileName, 0);
    }
    FStream.reset();
}

// ---- players

vcTVideoPlayer::vcTVideoPlayer(std::string AFileName)
    : FrameSurface(std::make_unique<vcTSurface>(1, 1, 32, true)), FileName(std::move(AFileName))
{
}

// Defined here, where the surface type is complete, as the unique_ptr needs that to delete it; the
// header only declares the type.
vcTVideoPlayer::~vcTVideoPlayer() = default;

// Gives the address of row 0 in the current frame surface, so it is usable only as long as that
// surface exists.
const void* vcTVideoPlayer::GetPointerFromIndex(int32_t Index)
{
    vcTSurface* s = GetSurfaceFromIndex(Index);
    return s ? s->GetScanlineOffset(0) : nullptr;
}

const void* vcTVideoPlayer::GetPointerFromTime(int32_t Time)
{
    vcTSurface* s = GetSurfaceFromTime(Time);
    return s ? s->GetScanlineOffset(0) : nullptr;
}

vcTVideoPlayerFrames::~vcTVideoPlayerFrames() = default;

void vcTVideoPlayerFrames::Open()
{
    std::error_code ec;
    // A failed query counts as no folder, so a missing path goes on to the single-file branch and
    // fails when opened there.
    SeparateFiles = fs::is_directory(fs::path(FileName), ec);
    if (SeparateFiles) {
        std::ifstream in(fs::path(FileName) / "Header.txt", std::ios::binary);
        if (!in)
            CannotOpen(errno);
        // A header is a handful of short lines: anything longer is not one.
        std::vector<std::string> lines;
        std::string line;
        // Reading up to 9 lines, one more than the longest valid header, is enough to notice
        // surplus lines without reading a large file to its end.
        while (lines.size() < 9 && std::getline(in, line)) {
            if (line.size() > 32)
                CannotOpen();
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        // Seven lines are the least a header can have, which makes the fixed indexes 0 to 6 below
        // valid.
        if (lines.size() < 7)
            CannotOpen();
        int64_t v[7];
        // Bounds for width, height, rate, frame count, digits and kind, in that order. The kind
        // may be any int32, so videos of an unknown kind can be opened too.
        const int64_t lo[6] = {1, 1, 1, 0, 0, INT32_MIN};
        const int64_t hi[6] = {MaxFrameVideoSide, MaxFrameVideoSide, MaxFrameVideoRate, INT32_MAX,
                               MaxFrameIndexDigits, INT32_MAX};
        for (int i = 0; i < 6; ++i)
            if (!ParseLine(lines[static_cast<size_t>(i)], lo[i], hi[i], v[i]))
                CannotOpen();
        size_t next = 6;
        if (v[5] == 4) {
            if (!ParseLine(lines[next++], INT32_MIN, INT32_MAX, v[6]))
                CannotOpen();
            FrameJPEGQuality = static_cast<int32_t>(v[6]);
        }
        // The last value line is the byte total; nothing may follow it.
        int64_t size = 0;
        // The count is compared first, so lines[next] is read only if it exists. For JPEG next is
        // 7 and exactly 8 lines are required.
        if (lines.size() != next + 1 || !ParseLine(lines[next], 0, INT64_MAX, size))
            CannotOpen();
        Width = static_cast<int32_t>(v[0]);
        Height = static_cast<int32_t>(v[1]);
        Rate = static_cast<int32_t>(v[2]);
        FrameCount = static_cast<int32_t>(v[3]);
        FrameIndexDigits = static_cast<int32_t>(v[4]);
        FrameFormat = static_cast<int32_t>(v[5]);
        FileSize = size;
        return;
    }
    try {
        FStream = std::make_unique<TReadOnlyCachedFileStream>(fs::path(FileName));
    } catch (const EStreamError& e) {
        CannotOpen(e.SystemError());
    } catch (const std::exception&) {
        CannotOpen(EIO);
    }
    TStream& s = *FStream;
    const int64_t size = s.Size();
    const int64_t p = Get<int64_t>(s);
    // The trailer cannot start inside the leading 8-byte offset, and its six int32 fields need 24
    // bytes before the end of the file.
    if (p < 8 || p > size - 24)
        CannotOpen();
    s.SetPosition(p);
    Width = Get<int32_t>(s);
    Height = Get<int32_t>(s);
    Rate = Get<int32_t>(s);
    FrameCount = Get<int32_t>(s);
    FrameFormat = Get<int32_t>(s);
    const int32_t extra = Get<int32_t>(s);
    (void)extra;
    // The kind, not the stored extra size, decides whether a quality value follows.
    if (FrameFormat == 4)
        FrameJPEGQuality = Get<int32_t>(s);
    // The frame count is checked against the bytes left before the table is sized: 1000 frames
    // need 8000 more bytes. A damaged count therefore cannot cause a huge allocation.
    if (Width < 1 || Height < 1 || Width > MaxFrameVideoSide || Height > MaxFrameVideoSide || Rate < 1 ||
        Rate > MaxFrameVideoRate || FrameCount < 0 || int64_t{FrameCount} * 8 > size - s.Position())
        CannotOpen();
    FFramePositions.resize(static_cast<size_t>(FrameCount));
    for (int64_t& pos : FFramePositions) {
        pos = Get<int64_t>(s);
        // An offset equal to the trailer's start is accepted, because frames of an unknown kind
        // take no bytes and can all lie there.
        if (pos < 8 || pos > p)
            CannotOpen();
    }
    FileSize = size;
}

// Lets go of the file and the offsets. The last frame surface and the video's numbers stay as they
// were.
void vcTVideoPlayerFrames::Close()
{
    FFramePositions.clear();
    FStream.reset();
}

vcTSurface* vcTVideoPlayerFrames::GetSurfaceFromIndex(int32_t Index)
{
    auto fail = [] { throw EVideoFailedToGetFrame("Could not get frame"); };
    if (Index < 0 || Index >= FrameCount)
        fail();
    // For an unknown kind nothing is loaded and the present FrameSurface is used, provided that it
    // has the video's size.
    if (FrameExtension(FrameFormat)) {
        try {
            std::unique_ptr<vcTSurface> s;
            if (SeparateFiles) {
                s = vcTSurface::LoadFromFile(FrameFilePath(FileName, Index, FrameIndexDigits, FrameFormat).string(),
                                             FrameFormat);
            } else {
                FStream->SetPosition(FFramePositions[static_cast<size_t>(Index)]);
                s = vcTSurface::LoadFromStream(*FStream, FrameFormat);
            }
            if (!s)
                fail();
            // Replaces the surface only after a successful load. The previous one is destroyed
            // here, so pointers into an earlier frame must not be kept.
            FrameSurface = std::move(s);
        } catch (const EVideoException&) {
            // Passes on the exception from fail() unchanged; other exceptions are turned into the
            // same type below.
            throw;
        } catch (const std::exception&) {
            fail();
        }
    }
    if (FrameSurface->Width != Width || FrameSurface->Height != Height)
        fail();
    return FrameSurface.get();
}

// Time is in milliseconds and is scaled by the video's whole length. With 50 frames at rate 25 the
// length is 2000, so time 1000 gives frame 25, while time 2000 gives index 50, which is past the
// end.
vcTSurface* vcTVideoPlayerFrames::GetSurfaceFromTime(int32_t Time)
{
    if (Rate <= 0 || Time < 0)
        return nullptr;
    const double d = std::floor(FrameCount * 1000.0 / Rate);
    // A video without frames has length 0, and returning here avoids dividing by it.
    if (d <= 0)
        return nullptr;
    const double index = std::floor(Time * static_cast<double>(FrameCount) / d);
    // Compared while still a double, so a very late time cannot overflow the conversion to int32.
    if (index >= FrameCount)
        return nullptr;
    return GetSurfaceFromIndex(static_cast<int32_t>(index));
}

}  // namespace vialtro

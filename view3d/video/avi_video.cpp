/*
 * Records BGRA surfaces into AVI files and plays them back, with FFmpeg doing the coding, the
 * container and the pixel conversion. A recording runs from the constructor through the choice of
 * FCCHandler and Quality to RecordingBegin, AppendFrame per picture and RecordingEnd; a choice
 * made after RecordingBegin does not reach the open encoder. For playback the constructor reads
 * the stream's facts, Open makes the decoder, and GetSurfaceFromIndex decodes forward to the
 * wanted frame, rewinding for an earlier one. The FFmpeg objects belong to TAviWriter and
 * TAviReader, whose destructors release them when an exception cuts a step short.
 */
#include "view3d/video/avi_video.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "engine/surface.h"
#include "view3d/video/video_state.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;
using polyra::vcTSurface;

namespace {

// Independent of the locale; bytes outside a to z, zero and values above 127 included, come back
// unchanged.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Codes that FFmpeg's RIFF table does not hold. HEVC has no entry there:
// the program's default code "X265" and the codes "HEVC" and "H265" that
// other writers use all name it. A video of it is written with the code
// "HEVC", the one AVI readers take for HEVC.
struct TExtraCode {
    // Four characters and the closing zero, so an entry can be passed on as a C string.
    char Code[5];
    AVCodecID Id;
};
constexpr TExtraCode ExtraCodes[] = {{"X265", AV_CODEC_ID_HEVC}, {"HEVC", AV_CODEC_ID_HEVC}, {"H265", AV_CODEC_ID_HEVC}};
constexpr const char* HevcEncoderName = "libx265";

// The codec id of a RIFF code, ignoring case; raw video for 0 and "DIB ".
AVCodecID CodecIdOfTag(uint32_t tag)
{
    if (tag == 0 || SameFCCHandler(tag, MakeFourCC("DIB ")))
        return AV_CODEC_ID_RAWVIDEO;
    // The lookup tries the code as it is, then both sides in capitals.
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
    const AVCodecID id = av_codec_get_id(tables, tag);
    if (id != AV_CODEC_ID_NONE)
        return id;
    // Reached only when FFmpeg's table does not know the code, so its own meaning of a code comes
    // first.
    for (const TExtraCode& e : ExtraCodes)
        if (SameFCCHandler(tag, MakeFourCC(e.Code)))
            return e.Id;
    return AV_CODEC_ID_NONE;
}

// The encoder the recorder uses for a codec id: HEVC only through x265 (the
// hardware encoders need devices that may not be there), the others the
// first one FFmpeg has.
const AVCodec* EncoderOf(AVCodecID id)
{
    if (id == AV_CODEC_ID_NONE)
        return nullptr;
    // Null when FFmpeg was built without x265, even if it has another HEVC encoder.
    if (id == AV_CODEC_ID_HEVC)
        return avcodec_find_encoder_by_name(HevcEncoderName);
    return avcodec_find_encoder(id);
}

// Success is told by the result and not by the tag, because 0 is the valid code of raw video. On
// false, tag keeps the caller's value.
bool RiffTagOf(AVCodecID id, uint32_t& tag)
{
    if (id == AV_CODEC_ID_RAWVIDEO) {
        tag = 0;
        return true;
    }
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
    unsigned int t = 0;
    // An id with several tags gives its first one here, so a codec is listed under that tag alone.
    if (!av_codec_get_tag2(tables, id, &t))
        return false;
    tag = t;
    return true;
}

// For failures with no system error number; where one is known, the exception is thrown in place
// with the number as second argument.
template <class E>
[[noreturn]] void Raise(const char* message)
{
    throw E(message);
}

}  // namespace

// Compares byte by byte, lowest first. "h264" equals "H264": byte 0 goes from 0x68 to 0x48 and the
// other three are digits.
bool SameFCCHandler(uint32_t a, uint32_t b)
{
    for (int i = 0; i < 4; ++i)
        if (UpperAscii(static_cast<char>(a >> (8 * i))) != UpperAscii(static_cast<char>(b >> (8 * i))))
            return false;
    return true;
}

// Several encoders of one codec give several entries with the same code; a search by code takes
// the first.
std::vector<vcTVideoCodec> GetSupportedVideoCodecs(bool Encoders)
{
    std::vector<vcTVideoCodec> list;
    void* it = nullptr;
    while (const AVCodec* c = av_codec_iterate(&it)) {
        if (c->type != AVMEDIA_TYPE_VIDEO || (Encoders ? !av_codec_is_encoder(c) : !av_codec_is_decoder(c)))
            continue;
        uint32_t tag = 0;
        // Handled ahead of RiffTagOf, which has no tag for HEVC and would drop it. Comparing with
        // EncoderOf keeps out the HEVC encoders that RecordingBegin would not use.
        if (c->id == AV_CODEC_ID_HEVC) {
            // Offered under the program's code, and found in files under
            // the code it is written with.
            if (Encoders && c != EncoderOf(c->id))
                continue;
            tag = Encoders ? MakeFourCC("X265") : MakeFourCC("HEVC");
        } else if (!RiffTagOf(c->id, tag)) {
            continue;
        }
        vcTVideoCodec v;
        v.FCCType = MakeFourCC("vidc");
        v.FCCHandler = tag;
        // FFmpeg's capability bits as they are. Version and VersionICM keep their 0.
        v.Flags = static_cast<int32_t>(c->capabilities);
        v.Name = c->name;
        // FFmpeg built for small size has no long names, so the pointer can be null.
        v.Description = c->long_name ? c->long_name : c->name;
        v.Driver = "libavcodec";
        list.push_back(std::move(v));
    }
    return list;
}

// Codec is left as it was when nothing matches; the player's constructor relies on this and keeps
// an empty Codec for an unknown code.
bool GetCodecByFCCHandler(const std::vector<vcTVideoCodec>& Codecs, uint32_t FCCHandler, vcTVideoCodec& Codec)
{
    for (const vcTVideoCodec& c : Codecs)
        if (SameFCCHandler(c.FCCHandler, FCCHandler)) {
            Codec = c;
            return true;
        }
    return false;
}

bool CheckX264Codec()
{
    if (avcodec_find_encoder_by_name("libx264"))
        return true;
    // The Greek texts say that the x264 encoder is not installed and where its setup is found, and
    // ask whether the recording should go ahead. A true result therefore does not prove that the
    // encoder exists.
    const std::string text = TranslateText("Ο κωδικοποιητής x264 VFW δεν είναι εγκατεστημένος.") + "\r\n\r\n" +
                             TranslateText("Το αρχείο εγκατάστασης μπορεί να βρεθεί στο site της Kestomar Software.") +
                             "\r\n\r\n" + TranslateText("Να προχωρήσει η διαδικασία εγγραφής;");
    return ShowMessageBoxEx(text, TMsgKind::Warning, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

namespace {

// The result has four characters whatever the code. Unprintable bytes become spaces, so code 0
// gives four spaces, which CompressionSetFormat turns back into 0.
std::string FourCCText(uint32_t code)
{
    std::string t(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(code >> (8 * i));
        t[static_cast<size_t>(i)] = c >= 32 && c < 127 ? c : ' ';
    }
    return t;
}

// Calls Take(key, value) for each "key=value" line of a short text.
template <class F>
void ForEachOption(const std::string& text, F&& Take)
{
    // Text past the first 4096 characters is not looked at.
    std::istringstream in(text.substr(0, 4096));
    std::string line;
    while (std::getline(in, line)) {
        // The blocks end their lines with CR LF and getline removes only the LF. With the CR left
        // on, "Quality=2" would fail the check that the whole value is a number.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first equals sign, so a value may hold more of them; a line without one is
        // skipped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            Take(line.substr(0, eq), line.substr(eq + 1));
    }
}

}  // namespace

std::string vcTVideoRecorderAVI::CompressionFormatText() const
{
    // Width, Height and Rate are there to be read by others: CompressionSetFormat takes back only
    // the codec, and the picture keeps the size given to the constructor.
    return "Codec=" + FourCCText(FCCHandler) + "\r\nWidth=" + std::to_string(Width) + "\r\nHeight=" +
           std::to_string(Height) + "\r\nRate=" + std::to_string(Rate) + "\r\n";
}

std::string vcTVideoRecorderAVI::CompressionParametersText() const
{
    return "Quality=" + std::to_string(Quality) + "\r\n";
}

void vcTVideoRecorderAVI::CompressionSetFormat(const std::string& Format)
{
    ForEachOption(Format, [&](const std::string& key, const std::string& value) {
        // Exactly four characters, so a short code needs its trailing space, as in "DIB ".
        if (key == "Codec" && value.size() == 4) {
            char code[5] = {value[0], value[1], value[2], value[3], 0};
            FCCHandler = value == "    " ? 0 : MakeFourCC(code);
        }
    });
}

void vcTVideoRecorderAVI::CompressionSetParameters(const std::string& Parameters)
{
    ForEachOption(Parameters, [&](const std::string& key, const std::string& value) {
        int q = 0;
        const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), q);
        // The end check refuses a number with something after it: "7x" parses as 7 but stops
        // before the x. A refused value such as "11" leaves Quality as it was.
        if (key == "Quality" && ec == std::errc() && p == value.data() + value.size() && q >= 0 && q <= 10)
            Quality = q;
    });
}

void vcTVideoRecorderAVI::CompressionSaveToFile(const std::string& Name) const
{
    // The files are written one after the other; if the second fails, the first stays on disk.
    for (const auto& [suffix, text] : {std::pair{std::string("(lpFormat).dat"), CompressionFormatText()},
                                       std::pair{std::string("(lpParms).dat"), CompressionParametersText()}}) {
        std::ofstream out(Name + suffix, std::ios::binary | std::ios::trunc);
        // Read at once, before writing and closing can change errno. A failure after a good
        // opening is reported with 0.
        const int opened = out ? 0 : errno;
        out << text;
        // Closed before the test, so that buffered text which cannot reach the disk also counts as
        // a failure.
        out.close();
        if (!out)
            throw EVideoFailedToCreateFile("Could not create file " + Name + suffix, opened);
    }
}

// ---- recorder

struct TAviWriter {
    AVFormatContext* Format = nullptr;
    // Belongs to Format and is freed with it, so the destructor leaves it alone.
    AVStream* Stream = nullptr;
    AVCodecContext* Encoder = nullptr;
    SwsContext* Scaler = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;
    // A trailer may be written only after a successful header, and only once; these two flags keep
    // that rule for RecordingEnd and the destructor.
    bool HeaderWritten = false;
    bool TrailerWritten = false;

    // Works at whatever stage the recording stopped: the pointers are null until made, and
    // FFmpeg's free functions accept null.
    ~TAviWriter()
    {
        av_packet_free(&Packet);
        av_frame_free(&Frame);
        sws_freeContext(Scaler);
        avcodec_free_context(&Encoder);
        if (Format) {
            // A recording dropped without RecordingEnd still gets its trailer, but pictures still
            // waiting in the encoder are not flushed.
            if (HeaderWritten && !TrailerWritten)
                av_write_trailer(Format);
            // Freeing the context does not close the file, so this has to come first.
            if (Format->pb)
                avio_closep(&Format->pb);
            avformat_free_context(Format);
        }
    }

    // Sends a frame (or nullptr to flush) and writes every packet that comes.
    bool Encode(AVFrame* f)
    {
        if (avcodec_send_frame(Encoder, f) < 0)
            return false;
        for (;;) {
            const int r = avcodec_receive_packet(Encoder, Packet);
            // The two normal ends: the encoder wants another frame, or it is fully flushed. Taking
            // out every packet here leaves room for the next frame to be sent.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            // The encoder counts in units of 1/Rate, while the muxer may have chosen another unit
            // for the stream when the header was written.
            av_packet_rescale_ts(Packet, Encoder->time_base, Stream->time_base);
            Packet->stream_index = Stream->index;
            // This call takes over the packet's data and leaves Packet blank, so no unref is
            // needed before the next round.
            if (av_interleaved_write_frame(Format, Packet) < 0)
                return false;
        }
    }
};

vcTVideoRecorderAVI::vcTVideoRecorderAVI(std::string AFileName, int32_t AWidth, int32_t AHeight, int32_t ARate)
    : vcTVideoRecorder(std::move(AFileName), AWidth, AHeight, ARate), FWriter(std::make_unique<TAviWriter>())
{
    // An older file of the name goes; a folder of the name is the user's
    // and stays (the file cannot be made then).
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is removed as a link. A failed
    // removal is not reported here; avio_open decides whether the file can be made.
    if (!fs::is_directory(fs::symlink_status(fs::path(FileName), ec)))
        fs::remove(fs::path(FileName), ec);
    // The sizes are tested first, and a Rate of 0 stops here, before RecordingBegin builds the
    // time base 1/Rate from it.
    if (Width <= 0 || Height <= 0 || Rate <= 0 ||
        avformat_alloc_output_context2(&FWriter->Format, nullptr, "avi", FileName.c_str()) < 0)
        Raise<EVideoFailedToCreateFile>("Could not create AVI file");
    // The reason of a file that cannot be made, for the page to tell.
    if (const int opened = avio_open(&FWriter->Format->pb, FileName.c_str(), AVIO_FLAG_WRITE); opened < 0)
        throw EVideoFailedToCreateFile("Could not create AVI file", opened > -4096 ? AVUNERROR(opened) : 0);
    FWriter->Stream = avformat_new_stream(FWriter->Format, nullptr);
    if (!FWriter->Stream)
        Raise<EVideoFailedToCreateStream>("Could not create AVI stream");
    GetSupportedCodecs();
    CompressionInitialize();
}

// Defined here because unique_ptr needs the complete TAviWriter to delete it, and the header only
// declares that type. The player's destructor is here for the same reason.
vcTVideoRecorderAVI::~vcTVideoRecorderAVI() = default;

void vcTVideoRecorderAVI::CompressionInitialize()
{
    FCCHandler = MakeFourCC("X265");
    Quality = 0;
}

void vcTVideoRecorderAVI::CompressionFinalize()
{
    // Every code of HEVC finds x265, which is listed under the program's code.
    const uint32_t listed = CodecIdOfTag(FCCHandler) == AV_CODEC_ID_HEVC ? MakeFourCC("X265") : FCCHandler;
    // Searches Codecs as it stands: after CleanUp has emptied the list, no code is found until
    // GetSupportedCodecs fills it again.
    if (!GetCodecByFCCHandler(Codecs, listed, Codec))
        Raise<EVideoFailedToFindCodec>("Could not find codec");
}

// The order is fixed by FFmpeg: settings go in before the encoder is opened, its parameters are
// copied to the stream after that, and the header follows. Frame and scaler come last and use the
// encoder's pixel format.
void vcTVideoRecorderAVI::RecordingBegin()
{
    TAviWriter& w = *FWriter;
    const AVCodecID id = CodecIdOfTag(FCCHandler);
    const AVCodec* codec = EncoderOf(id);
    if (!codec)
        Raise<EVideoFailedToFindCodec>("Could not find codec");
    w.Encoder = avcodec_alloc_context3(codec);
    if (!w.Encoder)
        Raise<EVideoFailedToMakeCompressedStream>("Could not make compressed AVI stream");
    AVCodecContext& e = *w.Encoder;
    e.width = Width;
    e.height = Height;
    // With a unit of one frame, the timestamp of a picture is simply its FrameIndex.
    e.time_base = AVRational{1, Rate};
    e.framerate = AVRational{Rate, 1};
    // Raw video keeps the surface's own format. MJPEG gets full-range YUV; other encoders get the
    // first format they list, or YUV 4:2:0 if they list none.
    if (id == AV_CODEC_ID_RAWVIDEO)
        e.pix_fmt = AV_PIX_FMT_BGRA;
    else if (id == AV_CODEC_ID_MJPEG)
        e.pix_fmt = AV_PIX_FMT_YUVJ420P;
    else
        e.pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    // Quality 0 (smallest) to 10 (best) as a fixed quantiser of 31 to 1.
    const int q = std::clamp(Quality, 0, 10);
    // The flag makes the encoder work from global_quality instead of a bit rate. Quality 2 gives
    // the quantiser 31 - 6 = 25, quality 10 gives 1; FF_QP2LAMBDA turns it into FFmpeg's lambda
    // units.
    e.flags |= AV_CODEC_FLAG_QSCALE;
    e.global_quality = FF_QP2LAMBDA * (31 - 3 * q);
    if (id == AV_CODEC_ID_HEVC && e.priv_data) {
        // x265 takes its quantiser as an option of its own, and talks only
        // about errors.
        av_opt_set_int(e.priv_data, "qp", 31 - 3 * q, 0);
        av_opt_set(e.priv_data, "x265-params", "log-level=error", 0);
    }
    if (w.Format->oformat->flags & AVFMT_GLOBALHEADER)
        e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.Encoder, codec, nullptr) < 0)
        Raise<EVideoFailedToMakeCompressedStream>("Could not make compressed AVI stream");
    // The codec written, for whoever reports on the recording: the dialog
    // route chooses only the code.
    const uint32_t listed = id == AV_CODEC_ID_HEVC ? MakeFourCC("X265") : FCCHandler;
    // A second tag of a codec is not in the list: "XVID" means MPEG-4, which is listed under its
    // first tag, "FMP4". Codec is then filled from the encoder itself, with the chosen code.
    if (!GetCodecByFCCHandler(Codecs, listed, Codec)) {
        Codec = vcTVideoCodec{};
        Codec.FCCType = MakeFourCC("vidc");
        Codec.FCCHandler = FCCHandler;
        Codec.Name = codec->name;
        Codec.Description = codec->long_name ? codec->long_name : codec->name;
        Codec.Driver = "libavcodec";
    }
    if (avcodec_parameters_from_context(w.Stream->codecpar, w.Encoder) < 0)
        Raise<EVideoFailedToSetStreamFormat>("Could not set AVI stream format");
    // Only the yes or no of RiffTagOf counts; the tag it gives is not used. The file carries the
    // chosen code itself, so "XVID" stays "XVID", while "DIB " becomes 0 and each HEVC code
    // becomes "HEVC".
    uint32_t tag = 0;
    if (RiffTagOf(id, tag))
        w.Stream->codecpar->codec_tag = id == AV_CODEC_ID_RAWVIDEO ? 0 : FCCHandler;
    else if (id == AV_CODEC_ID_HEVC)
        w.Stream->codecpar->codec_tag = MakeFourCC("HEVC");
    // A proposal to the muxer, which may replace it while writing the header; Encode converts the
    // timestamps for that reason.
    w.Stream->time_base = e.time_base;
    w.Stream->avg_frame_rate = e.framerate;
    if (avformat_write_header(w.Format, nullptr) < 0)
        Raise<EVideoFailedToSetStreamFormat>("Could not set AVI stream format");
    // Set at once, so that the destructor still writes the trailer if one of the next steps
    // raises.
    w.HeaderWritten = true;
    w.Frame = av_frame_alloc();
    w.Packet = av_packet_alloc();
    if (!w.Frame || !w.Packet)
        Raise<EVideoFailedToMakeCompressedStream>("Could not make compressed AVI stream");
    w.Frame->format = e.pix_fmt;
    w.Frame->width = Width;
    w.Frame->height = Height;
    // Allocates by the format and size set just above, which must be there first.
    if (av_frame_get_buffer(w.Frame, 0) < 0)
        Raise<EVideoFailedToMakeCompressedStream>("Could not make compressed AVI stream");
    // Source and target have the same size, so this only converts the pixel format.
    w.Scaler = sws_getContext(Width, Height, AV_PIX_FMT_BGRA, Width, Height, e.pix_fmt, SWS_POINT, nullptr, nullptr,
                              nullptr);
    if (!w.Scaler)
        Raise<EVideoFailedToMakeCompressedStream>("Could not make compressed AVI stream");
}

void vcTVideoRecorderAVI::AppendFrame(vcTSurface& Surface)
{
    TAviWriter& w = *FWriter;
    auto fail = [&] {
        throw EVideoFailedToWriteKeyFrame("Could not write keyframe " + std::to_string(FrameIndex));
    };
    // Tested before the flip, so a refused surface comes back untouched.
    if (!w.Encoder || Surface.Width != Width || Surface.Height != Height || Surface.BytesPerPixel != 4)
        fail();
    const bool flip = !InputTopDown;
    if (flip)
        Surface.FlipVertical();
    // The surface now runs bottom row first; the encoder takes the top row
    // first, so the rows are read from the last one up.
    const uint8_t* src[1] = {Surface.GetScanlineOffset(Height - 1)};
    // Steps upward through rows without padding: at a width of 640 each row starts 2560 bytes
    // before the last one.
    const int stride[1] = {-4 * Width};
    // The encoder may still hold the previous picture's buffer; the frame then gets a new one
    // instead of overwriting a picture in use.
    bool ok = av_frame_make_writable(w.Frame) >= 0 &&
              sws_scale(w.Scaler, src, stride, 0, Height, w.Frame->data, w.Frame->linesize) == Height;
    if (ok) {
        w.Frame->pts = FrameIndex;
        // Leaves the choice of key frames to the encoder.
        w.Frame->pict_type = AV_PICTURE_TYPE_NONE;
        ok = w.Encode(w.Frame);
    }
    // Done before the error is raised, so the caller gets the surface back the right way up after
    // a failed frame too.
    if (flip && InputPreserve)
        Surface.FlipVertical();
    if (!ok)
        fail();
    // Counts only frames that went through, so the number in the error text is the zero-based
    // index of the frame that failed.
    ++FrameIndex;
}

void vcTVideoRecorderAVI::RecordingEnd()
{
    TAviWriter& w = *FWriter;
    // Flushes the pictures the encoder still holds; their packets must be in the file before the
    // trailer closes it.
    if (w.Encoder && !w.Encode(nullptr))
        throw EVideoFailedToWriteKeyFrame("Could not write keyframe " + std::to_string(FrameIndex));
    if (w.HeaderWritten && !w.TrailerWritten) {
        av_write_trailer(w.Format);
        w.TrailerWritten = true;
    }
    // Destroying the writer closes the file, so the size read below includes everything written.
    CleanUp();
    std::error_code ec;
    const auto size = fs::file_size(fs::path(FileName), ec);
    FileSize = ec ? 0 : static_cast<int64_t>(size);
}

void vcTVideoRecorderAVI::CleanUp()
{
    Codecs.clear();
    // A fresh, empty writer and not null: AppendFrame can still look into it, finds no encoder and
    // raises its usual error. Codec is kept for whoever reports on the recording.
    FWriter = std::make_unique<TAviWriter>();
}

// ---- player

struct TAviReader {
    AVFormatContext* Format = nullptr;
    int StreamIndex = -1;
    AVCodecContext* Decoder = nullptr;
    SwsContext* Scaler = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;
    // After a frame has been given, Frame holds the picture with index NextIndex - 1.
    int64_t NextIndex = 0;  // the index of the frame the decoder gives next
    bool Draining = false;

    // Closing the decoder leaves Format open, so Open can follow Close without reading the file's
    // header again.
    ~TAviReader() { CloseDecoder(); avformat_close_input(&Format); }
    void CloseDecoder()
    {
        av_packet_free(&Packet);
        av_frame_free(&Frame);
        sws_freeContext(Scaler);
        // Unlike the other free functions here, sws_freeContext does not clear the pointer; left
        // as it was, it would be freed again or reused by GetSurfaceFromIndex.
        Scaler = nullptr;
        avcodec_free_context(&Decoder);
    }
    // The next decoded frame into Frame; false at the end or on an error.
    bool Next()
    {
        // The decoder is asked first and fed only when it has nothing ready, since a packet need
        // not give exactly one frame at once.
        for (;;) {
            const int r = avcodec_receive_frame(Decoder, Frame);
            if (r == 0) {
                ++NextIndex;
                return true;
            }
            if (r != AVERROR(EAGAIN))
                return false;
            if (Draining)
                return false;
            const int rd = av_read_frame(Format, Packet);
            // A read error counts as the end of the file too. The null packet makes the decoder
            // hand out the frames it still holds.
            if (rd < 0) {
                Draining = true;
                avcodec_send_packet(Decoder, nullptr);
                continue;
            }
            // Packets of other streams, such as sound, are read and dropped.
            if (Packet->stream_index == StreamIndex && avcodec_send_packet(Decoder, Packet) < 0) {
                av_packet_unref(Packet);
                return false;
            }
            av_packet_unref(Packet);
        }
    }
    bool Rewind()
    {
        // The second call is a fallback that accepts whatever position lies at or before timestamp
        // 0.
        if (av_seek_frame(Format, StreamIndex, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(Format, StreamIndex, INT64_MIN, 0, 0, 0) < 0)
            return false;
        // Drops frames from the old position and lets a decoder that was drained take packets
        // again.
        avcodec_flush_buffers(Decoder);
        NextIndex = 0;
        Draining = false;
        return true;
    }
};

vcTVideoPlayerAVI::vcTVideoPlayerAVI(std::string AFileName)
    : vcTVideoPlayer(std::move(AFileName)), FReader(std::make_unique<TAviReader>())
{
    // The reason of a file that cannot be opened, for the page to tell; a
    // file that opens but holds no video has none of the system's.
    std::error_code ec;
    const fs::file_status status = fs::status(fs::path(FileName), ec);
    // Folders and special files such as pipes are turned away before FFmpeg touches them.
    if (!fs::is_regular_file(status))
        throw EVideoFailedToOpenFile("Could not open AVI file",
                                     ec ? ec.value() : fs::is_directory(status) ? EISDIR : EINVAL);
    FileSize = static_cast<int64_t>(fs::file_size(fs::path(FileName), ec));
    // Naming the format keeps FFmpeg from guessing another one, so a different kind of video file
    // is refused.
    const AVInputFormat* avi = av_find_input_format("avi");
    // FFmpeg returns system errors as small negative numbers and its own errors as large ones;
    // only the small ones are turned back into an errno, the others give 0.
    if (const int opened = avformat_open_input(&FReader->Format, FileName.c_str(), avi, nullptr); opened < 0)
        throw EVideoFailedToOpenFile("Could not open AVI file", opened > -4096 ? AVUNERROR(opened) : 0);
    if (avformat_find_stream_info(FReader->Format, nullptr) < 0)
        Raise<EVideoFailedToGetFileInfo>("Could not get AVI file info");
    FReader->StreamIndex = av_find_best_stream(FReader->Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (FReader->StreamIndex < 0)
        Raise<EVideoFailedToGetStream>("Could not get AVI stream");
    const AVStream* st = FReader->Format->streams[FReader->StreamIndex];
    const AVCodecParameters* par = st->codecpar;
    const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (par->width <= 0 || par->height <= 0 || par->width > MaxFrameVideoSide || par->height > MaxFrameVideoSide ||
        rate.num <= 0 || rate.den <= 0 || st->nb_frames < 0 || st->nb_frames > INT32_MAX)
        Raise<EVideoFailedToGetStreamInfo>("Could not get AVI stream info");
    Width = par->width;
    Height = par->height;
    // Rounded to whole frames a second: 30000/1001 becomes 30. A rate below one half becomes 0 and
    // is refused.
    Rate = static_cast<int32_t>(std::lround(av_q2d(rate)));
    if (Rate <= 0)
        Raise<EVideoFailedToGetStreamInfo>("Could not get AVI stream info");
    FrameCount = static_cast<int32_t>(st->nb_frames);
    IndexStart = 0;
    IndexLength = FrameCount;
    TimeStart = 0;
    // The length in milliseconds is an int: a header whose frame count and
    // rate give more (years of video) is damaged.
    const double milliseconds = std::floor(IndexLength * 1000.0 / Rate);
    if (!(milliseconds <= INT32_MAX))
        Raise<EVideoFailedToGetStreamInfo>("Could not get AVI stream info");
    // Rounded down: 100 frames at 30 a second give 3333 ms.
    TimeLength = static_cast<int32_t>(milliseconds);
    Codecs = GetSupportedVideoCodecs(false);
    // An unlisted code leaves Codec empty and is no error: Open picks the decoder by codec id, not
    // by this entry.
    GetCodecByFCCHandler(Codecs, par->codec_tag, Codec);
}

vcTVideoPlayerAVI::~vcTVideoPlayerAVI() = default;

// May be called again: the old decoder goes first and reading restarts at the first frame. Objects
// made before a failing step stay in the reader and are freed by CloseDecoder.
void vcTVideoPlayerAVI::Open()
{
    TAviReader& r = *FReader;
    r.CloseDecoder();
    const AVCodecParameters* par = r.Format->streams[r.StreamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec || !(r.Decoder = avcodec_alloc_context3(codec)) ||
        avcodec_parameters_to_context(r.Decoder, par) < 0 || avcodec_open2(r.Decoder, codec, nullptr) < 0 ||
        !(r.Frame = av_frame_alloc()) || !(r.Packet = av_packet_alloc()))
        Raise<EVideoFailedToOpenStream>("Could not open AVI stream");
    // Replaces the surface of an earlier Open, so pointers handed out before are no longer valid.
    FrameSurface = std::make_unique<vcTSurface>(Width, Height, 32, true);
    if (!r.Rewind())
        Raise<EVideoFailedToOpenStream>("Could not open AVI stream");
}

void vcTVideoPlayerAVI::Close() { FReader->CloseDecoder(); }

// The surface stays the player's, and the next call overwrites it; a caller that wants to keep a
// picture must copy it.
vcTSurface* vcTVideoPlayerAVI::GetSurfaceFromIndex(int32_t Index)
{
    TAviReader& r = *FReader;
    if (Index < IndexStart || Index >= IndexStart + IndexLength)
        return nullptr;
    auto fail = [] { throw EVideoFailedToGetFrame("Could not get frame from AVI stream"); };
    if (!r.Decoder)
        fail();
    const int64_t want = Index - IndexStart;
    // After frame 4, NextIndex is 5. Asking for 7 decodes 5, 6 and 7; asking for 4 again rewinds
    // and decodes 0 to 4, so going backwards is slow in long files.
    if (want < r.NextIndex && !r.Rewind())
        fail();
    // Frames are decoded in order from the last one given (or the start).
    while (r.NextIndex <= want)
        if (!r.Next())
            fail();
    const AVFrame& f = *r.Frame;
    // The picture size can change inside a stream, but the surface has the size read from the
    // header.
    if (f.width != Width || f.height != Height)
        fail();
    // The pixel format is known only from a decoded frame; the scaler is kept while it stays the
    // same and rebuilt when it changes.
    r.Scaler = sws_getCachedContext(r.Scaler, Width, Height, static_cast<AVPixelFormat>(f.format), Width, Height,
                                    AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!r.Scaler)
        fail();
    // Bottom row first: the first surface row receives the picture's last.
    uint8_t* dst[1] = {FrameSurface->GetScanlineOffset(Height - 1)};
    const int stride[1] = {-4 * Width};
    if (sws_scale(r.Scaler, f.data, f.linesize, 0, Height, dst, stride) != Height)
        fail();
    return FrameSurface.get();
}

vcTSurface* vcTVideoPlayerAVI::GetSurfaceFromTime(int32_t Time)
{
    if (Time < 0)
        return nullptr;
    // At 25 frames a second, 79 ms gives 1.975 and so frame 1, and 80 ms gives frame 2. The
    // product is made in double because it can pass the range of an int.
    const double index = std::floor(static_cast<double>(Time) * Rate / 1000.0);
    // Compared before the cast, so the index fits an int when it is converted.
    if (index >= IndexStart + static_cast<double>(IndexLength))
        return nullptr;
    return GetSurfaceFromIndex(IndexStart + static_cast<int32_t>(index));
}

}  // namespace vialtro

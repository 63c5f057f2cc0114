/*
 * Holds the settings of a video, works out what follows from them (duration, frame count,
 * sub-frame count), and copies, saves and loads them. A scene owns one list per 3D object and a
 * list owns its states; the camera factory is handed down that chain so that a state can make its
 * two cameras. Saving and loading walk the same chain, and their field order must agree because
 * the stream carries no field names. Derived values are not stored, so code that changes the path,
 * rate or blur has to call GetDerivedState afterwards.
 */
#include "view3d/video/video_state.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/record_stream.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "engine/surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vialtro {

namespace {

// The smallest state record over a plain stream: thumbnail sizes, an empty
// name, tag, dates, view mode, visibility, properties, encoding, path,
// motion blur, antialiasing, overlay and frame. A count of states beyond
// what the bytes left could hold is refused before any state is made.
constexpr int64_t MinStateBytes = 8 + 4 + 1 + 16 + 1 + 8 + 12 + 8 + 24 + 6 + 8 + 2 + 4;

// The largest thumbnail side kept: a thumbnail is a small preview picture.
constexpr int32_t MaxThumbnailSide = 4096;

// Writes the value's bytes as they lie in memory, so T fixes the stored width. Callers name T
// explicitly to keep the layout independent of how a field happens to be declared.
template <typename T>
void Put(TStream& St, const T& v)
{
    St.WriteBuffer(&v, sizeof v);
}

template <typename T>
T Get(TStream& St)
{
    T v{};
    St.ReadBuffer(&v, sizeof v);
    return v;
}

void PutBool(TStream& St, bool b) { Put<uint8_t>(St, b ? 1 : 0); }
// Any non-zero byte reads as true, although PutBool writes just 0 or 1.
bool GetBool(TStream& St) { return Get<uint8_t>(St) != 0; }

// Bytes that the open record (or, over a plain stream, the stream) still
// holds, as the bound of what a length read from it may ask for.
int64_t BytesLeft(TStream& St, int32_t recordLength)
{
    // Inside an open record the caller's figure is the bound, already reduced by what it has read;
    // a plain stream has no record lengths, so its remaining size serves instead.
    if (auto* rs = dynamic_cast<TRecordStream*>(&St); rs && rs->rec)
        return recordLength;
    return St.Size() - St.Position();
}

// Each successful call needs its own StreamEndRecord, in nested order.
void OpenRecord(TStream& St)
{
    if (StreamReadRecord(St) < 0)
        throw EVideoStateError("Video state record missing");
}

void Refuse(const char* what) { throw EVideoStateError(std::string("Video state refused: ") + what); }

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double x)
{
    return static_cast<int32_t>(std::nearbyint(x));  // the default rounding mode is to nearest even
}

// Folds case byte by byte without the locale, so Greek letters, being outside A to Z, must match
// exactly.
bool SameNameAZ(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

// The array parameter makes the compiler reject literals that are not four characters long. For
// "X265" the result is 0x35363258. The cast through uint8_t stops a character above 127 from
// spreading its sign bit over the higher bytes.
uint32_t MakeFourCC(const char (&Code)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(Code[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(Code[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(Code[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(Code[3])) << 24);
}

// Drops the old picture and leaves a black one without row padding: 2 x 2 takes 12 bytes. W and H
// must not be negative, since the casts to size_t would turn them into huge sizes.
void TVideoThumbnail::Resize(int32_t W, int32_t H)
{
    Width = W;
    Height = H;
    Pixels.assign(static_cast<size_t>(W) * static_cast<size_t>(H) * 3, 0);
}

int32_t MotionBlurBaseSamples(int32_t Density)
{
    static constexpr int32_t base[4] = {1, 16, 24, 32};
    // A density outside the table counts as no blur, because GetDerivedState may run on fields
    // that nobody has checked.
    return Density >= 0 && Density <= 3 ? base[Density] : 1;
}

// ---- TT3dVideoState

TT3dVideoState::TT3dVideoState(const TVideoCameraFactory& CameraFactory) : FCameraFactory(CameraFactory)
{
    // The cameras have to exist before SetDefaultSettings, which calls them through these
    // pointers. The field of view is 90 degrees, with planes at 1 and 20000.
    for (auto& c : View.Cameras)
        c = FCameraFactory(std::numbers::pi / 2, 1.0, 20000.0);
    SetDefaultSettings();
}

void TT3dVideoState::SetDefaultSettings()
{
    // Blackens the pixels but keeps the thumbnail's present size.
    Thumbnail.FillBlack();
    Name.clear();
    Tag = vtUser;
    Created = Modified = DateTimeNow();
    View.Mode = vvmSingle;
    for (auto& c : View.Cameras)
        c->SetDefaultSettings();
    Sky.SetDefaults();
    Visibility = TT3dVideoStateVisibility{};
    Properties.Width = VideoWidth;
    Properties.Height = VideoHeight;
    Properties.Rate = VideoRate;
    Encoding.FCCHandler = MakeFourCC("X265");
    Encoding.Quality = VideoQuality;
    // Equal ends make a path of no length, so a fresh state has a duration and a frame count of 0
    // until a stretch is chosen.
    Path.Start = -1;
    Path.Finish = -1;
    Path.Speed = VideoCameraSpeed;
    MotionBlur.Density = VideoMotionBlur;
    MotionBlur.Adaptive = VideoMotionBlurAdaptive;
    MotionBlur.Jittering = VideoMotionBlurJittering;
    Antialiasing.CPU = VideoCpuAntialiasing;
    Antialiasing.GPU = VideoGpuAntialiasing;
    Overlay.Version = VideoOverlayVersion;
    Overlay.Logo = VideoOverlayLogo;
    Editor.Frame = 0;
    // Comes last because it reads the path, rate and blur set above.
    GetDerivedState();
}

void TT3dVideoState::GetDerivedState()
{
    // A speed of zero (or below, or not a number) would divide by zero:
    // such a path takes no time.
    double ms = 0;
    // Stations in metres and a speed in km/h give milliseconds: 1000 m at 180 km/h is 1000 x 3600
    // / 180 = 20000 ms. The absolute value lets a walk run backwards.
    if (Path.Speed > 0 && std::isfinite(Path.Start) && std::isfinite(Path.Finish))
        ms = std::floor(std::fabs(Path.Finish - Path.Start) * 3600.0 / Path.Speed);
    // A duration too long for 32 bits is held at INT32_MAX.
    Properties.Duration = ms >= 0 && ms <= INT32_MAX ? static_cast<int32_t>(ms) : INT32_MAX;
    // Multiplied in 64 bits, as rate times milliseconds soon passes the 32-bit range. 25 frames a
    // second over 20000 ms gives 500000 / 1000 = 500 frames; a part frame at the end is dropped.
    const int64_t product = static_cast<int64_t>(Properties.Rate) * Properties.Duration;
    const double frames = std::floor(static_cast<double>(product) / 1000.0);
    Properties.FrameCount = frames >= 0 && frames <= INT32_MAX ? static_cast<int32_t>(frames) : 0;
    const int32_t base = MotionBlurBaseSamples(MotionBlur.Density);
    // The faster the camera, the closer the count comes to the full base. Density 2 at 180 km/h
    // gives 24 x (1 - exp(-2.5)) = 22.03, so 22 sub-frames; at 1 km/h it rounds to 0, which
    // RecordFrames treats like 1, as a frame without sub-frames.
    if (MotionBlur.Adaptive && Path.Speed > 0 && std::isfinite(Path.Speed))
        MotionBlur.SampleCount = RoundHalfEven(base * (1.0 - std::exp(-0.05 * Path.Speed / 3.6)));
    else
        MotionBlur.SampleCount = base;
}

void TT3dVideoState::SetThumbnail(const polyra::vcTSurface& Surface)
{
    Thumbnail.Resize(Surface.Width, Surface.Height);
    uint8_t* out = Thumbnail.Pixels.data();
    for (int32_t y = 0; y < Surface.Height; ++y)
        for (int32_t x = 0; x < Surface.Width; ++x) {
            // The lowest byte goes out first and the top byte is dropped, so 0x00112233 is stored
            // as 33, 22, 11 in hexadecimal.
            const uint32_t c = Surface.GetPixel(x, y);
            *out++ = static_cast<uint8_t>(c);
            *out++ = static_cast<uint8_t>(c >> 8);
            *out++ = static_cast<uint8_t>(c >> 16);
        }
}

// The part shared by CopyFrom and CopyStateFrom; it leaves out Name, Tag and Created, which the
// two treat differently. The cameras are copied in place through their own CopyFrom, so both
// states keep separate camera objects.
void TT3dVideoState::CopyFields(const TT3dVideoState& Other)
{
    Thumbnail = Other.Thumbnail;
    View.Mode = Other.View.Mode;
    for (int i = 0; i < 2; ++i)
        View.Cameras[i]->CopyFrom(*Other.View.Cameras[i]);
    Sky.CopyFrom(Other.Sky);
    Modified = Other.Modified;
    Visibility = Other.Visibility;
    Properties = Other.Properties;
    Encoding = Other.Encoding;
    Path = Other.Path;
    MotionBlur = Other.MotionBlur;
    Antialiasing = Other.Antialiasing;
    Overlay = Other.Overlay;
    Editor = Other.Editor;
}

void TT3dVideoState::CopyFrom(const TT3dVideoState& Other)
{
    CopyFields(Other);
    Name = Other.Name;
    Tag = Other.Tag;
    Created = Other.Created;
    // Computed afresh even though the derived values were copied, in case the source's fields were
    // changed without an update.
    GetDerivedState();
}

void TT3dVideoState::CopyStateFrom(const TT3dVideoState& Other)
{
    CopyFields(Other);
    // Must follow CopyFields, which brings over the other state's date.
    Modified = DateTimeNow();
    GetDerivedState();
}

void TT3dVideoState::SaveThumbnailToStream(TStream& St) const
{
    StreamBeginRecord(St);
    Put<int32_t>(St, Thumbnail.Width);
    Put<int32_t>(St, Thumbnail.Height);
    if (!Thumbnail.Pixels.empty())
        St.WriteBuffer(Thumbnail.Pixels.data(), static_cast<int32_t>(Thumbnail.Pixels.size()));
    StreamEndRecord(St);
}

// The size is checked against the limits and the bytes left before Resize, so a damaged record
// cannot ask for more memory than its own data would fill. A 16 x 16 picture needs 768 bytes after
// the two sizes.
void TT3dVideoState::LoadThumbnailFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        Refuse("thumbnail record missing");
    const int32_t w = Get<int32_t>(St);
    const int32_t h = Get<int32_t>(St);
    const int64_t left = BytesLeft(St, length - 8);
    // The sign tests are needed beside the product, since two negative sides would multiply to a
    // positive size. At the largest sides the picture has 50331648 bytes, which still fits the
    // int32_t length passed to ReadBuffer.
    if (w < 0 || h < 0 || w > MaxThumbnailSide || h > MaxThumbnailSide || int64_t{w} * h * 3 > left)
        Refuse("thumbnail size");
    Thumbnail.Resize(w, h);
    if (!Thumbnail.Pixels.empty())
        St.ReadBuffer(Thumbnail.Pixels.data(), static_cast<int32_t>(Thumbnail.Pixels.size()));
    StreamEndRecord(St);
}

// One outer record encloses a record for each group of fields. A field added here must be read at
// the same place in LoadFromStream, and a larger minimum layout also belongs in MinStateBytes.
void TT3dVideoState::SaveToStream(TStream& St) const
{
    StreamBeginRecord(St);
    SaveThumbnailToStream(St);

    StreamBeginRecord(St);
    StreamWriteAnsiText(Name, St);
    // The tag, like the view mode below, is stored as its ordinal, so reordering either enum would
    // change the meaning of saved files.
    Put<uint8_t>(St, Tag);
    Put<double>(St, Created);
    Put<double>(St, Modified);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    Put<uint8_t>(St, View.Mode);
    View.Cameras[0]->SaveToStream(St);
    View.Cameras[1]->SaveToStream(St);
    StreamEndRecord(St);

    // The sky settings handle their own record, so none is opened around them here.
    Sky.SaveToStream(St);

    StreamBeginRecord(St);
    PutBool(St, Visibility.Graph);
    PutBool(St, Visibility.OnCamera);
    PutBool(St, Visibility.ColorScale);
    Put<int32_t>(St, Visibility.ColorScaleIndex);
    PutBool(St, Visibility.ColorScaleContinuous);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    Put<int32_t>(St, Properties.Width);
    Put<int32_t>(St, Properties.Height);
    Put<int32_t>(St, Properties.Rate);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    Put<uint32_t>(St, Encoding.FCCHandler);
    Put<int32_t>(St, Encoding.Quality);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    Put<double>(St, Path.Start);
    Put<double>(St, Path.Finish);
    Put<double>(St, Path.Speed);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    Put<int32_t>(St, MotionBlur.Density);
    PutBool(St, MotionBlur.Adaptive);
    PutBool(St, MotionBlur.Jittering);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    Put<int32_t>(St, Antialiasing.CPU);
    Put<int32_t>(St, Antialiasing.GPU);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    PutBool(St, Overlay.Version);
    PutBool(St, Overlay.Logo);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    Put<int32_t>(St, Editor.Frame);
    StreamEndRecord(St);

    StreamEndRecord(St);
}

// Reads the groups in the order SaveToStream wrote them and refuses values the rest of the program
// cannot use. Fields are assigned as they are read, which is why a list loads into new states and
// not into those it holds.
void TT3dVideoState::LoadFromStream(TStream& St)
{
    OpenRecord(St);
    LoadThumbnailFromStream(St);

    OpenRecord(St);
    StreamReadAnsiText(Name, St);
    const uint8_t tag = Get<uint8_t>(St);
    // Checked as a number before the cast. The test relies on vtUser being the last tag, as the
    // view mode test relies on vvmInset.
    if (tag > vtUser)
        Refuse("tag");
    Tag = static_cast<TT3dVideoStateTag>(tag);
    Created = Get<double>(St);
    Modified = Get<double>(St);
    StreamEndRecord(St);

    OpenRecord(St);
    const uint8_t mode = Get<uint8_t>(St);
    if (mode > vvmInset)
        Refuse("view mode");
    View.Mode = static_cast<TT3dVideoViewMode>(mode);
    View.Cameras[0]->LoadFromStream(St);
    View.Cameras[1]->LoadFromStream(St);
    StreamEndRecord(St);

    if (!Sky.LoadFromStream(St))
        Refuse("sky record missing");

    OpenRecord(St);
    Visibility.Graph = GetBool(St);
    Visibility.OnCamera = GetBool(St);
    Visibility.ColorScale = GetBool(St);
    Visibility.ColorScaleIndex = Get<int32_t>(St);
    Visibility.ColorScaleContinuous = GetBool(St);
    StreamEndRecord(St);

    OpenRecord(St);
    Properties.Width = Get<int32_t>(St);
    Properties.Height = Get<int32_t>(St);
    Properties.Rate = Get<int32_t>(St);
    StreamEndRecord(St);
    if (Properties.Width <= 0 || Properties.Height <= 0)
        Refuse("picture size");
    if (Properties.Rate <= 0)
        Refuse("frame rate");

    OpenRecord(St);
    Encoding.FCCHandler = Get<uint32_t>(St);
    Encoding.Quality = Get<int32_t>(St);
    StreamEndRecord(St);

    OpenRecord(St);
    Path.Start = Get<double>(St);
    Path.Finish = Get<double>(St);
    Path.Speed = Get<double>(St);
    StreamEndRecord(St);
    // Written as a negation so that a NaN, for which every comparison is false, is refused too.
    if (!(Path.Speed > 0) || !std::isfinite(Path.Speed))
        Refuse("camera speed");
    // The unset value -1 is finite and passes, so a state without a chosen stretch can be loaded.
    if (!std::isfinite(Path.Start) || !std::isfinite(Path.Finish))
        Refuse("path stations");

    OpenRecord(St);
    MotionBlur.Density = Get<int32_t>(St);
    MotionBlur.Adaptive = GetBool(St);
    MotionBlur.Jittering = GetBool(St);
    StreamEndRecord(St);
    if (MotionBlur.Density < 0 || MotionBlur.Density > 3)
        Refuse("motion blur density");

    OpenRecord(St);
    Antialiasing.CPU = Get<int32_t>(St);
    Antialiasing.GPU = Get<int32_t>(St);
    StreamEndRecord(St);
    if (Antialiasing.GPU < 0 || Antialiasing.GPU > 4)
        Refuse("GPU antialiasing");

    OpenRecord(St);
    Overlay.Version = GetBool(St);
    Overlay.Logo = GetBool(St);
    StreamEndRecord(St);

    OpenRecord(St);
    Editor.Frame = Get<int32_t>(St);
    StreamEndRecord(St);

    // Waits until path, rate and blur have all been read and checked.
    GetDerivedState();
    StreamEndRecord(St);
}

// ---- TT3dObjectVideoStates

TT3dObjectVideoStates::TT3dObjectVideoStates(TT3dVideoStates* AOwner, const TT3dObject* AT3dObject,
                                             const TVideoCameraFactory& CameraFactory)
    : Owner(AOwner), T3dObject(AT3dObject), FCameraFactory(CameraFactory)
{
    // Every list starts with one current state, which is what remains when a project has no stored
    // video states.
    auto state = NewState();
    state->Name = TranslateText("Τρέχουσες παράμετροι");
    state->Tag = vtCurrent;
    States.push_back(std::move(state));
}

std::unique_ptr<TT3dVideoState> TT3dObjectVideoStates::NewState() const
{
    return std::make_unique<TT3dVideoState>(FCameraFactory);
}

TT3dVideoState& TT3dObjectVideoStates::GetState(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return *States[static_cast<size_t>(Index)];
}

bool TT3dObjectVideoStates::NameExists(const std::string& Name) const
{
    return std::any_of(States.begin(), States.end(), [&](const auto& s) { return SameNameAZ(s->Name, Name); });
}

// Numbers are appended to the whole name: if "View" is taken the result is "View (1)", and if
// "View (1)" is asked for and taken it is "View (1) (1)".
std::string TT3dObjectVideoStates::GetUniqueName(const std::string& Name) const
{
    if (!NameExists(Name))
        return Name;
    // At most Count() names are taken, so one of the first Count() + 1 is free.
    for (int32_t n = 1;; ++n) {
        std::string candidate = Name + " (" + std::to_string(n) + ")";
        if (!NameExists(candidate))
            return candidate;
    }
}

std::string TT3dObjectVideoStates::GetUniqueName() const
{
    return GetUniqueName(TranslateText("Νέες παράμετροι"));
}

// Newest means nearest the end of the list; the dates are not consulted. Walking backwards lets
// the newest be counted first, and an erase does not shift the entries still to be visited. With a
// limit of 2, three recording states lose the first, while states with other tags stay.
void TT3dObjectVideoStates::TrimRecordingStates()
{
    int32_t kept = 0;
    for (size_t i = States.size(); i-- > 0;) {
        if (States[i]->Tag != vtRecording)
            continue;
        if (kept >= VideoStateHistoryLimit)
            States.erase(States.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++kept;
    }
}

// The copies are complete before the list is replaced, so an exception on the way leaves the old
// states in place. Owner, object and factory remain this list's own.
void TT3dObjectVideoStates::CopyFrom(const TT3dObjectVideoStates& Other)
{
    std::vector<std::unique_ptr<TT3dVideoState>> copies;
    for (const auto& s : Other.States) {
        auto c = NewState();
        c->CopyFrom(*s);
        copies.push_back(std::move(c));
    }
    States = std::move(copies);
}

void TT3dObjectVideoStates::MergeWith(const TT3dObjectVideoStates& Other)
{
    for (const auto& s : Other.States) {
        auto c = NewState();
        c->CopyFrom(*s);
        // Keeps the merged list from gaining a second current state. Names are taken over as they
        // are, so equal names can stand side by side.
        if (c->Tag == vtCurrent)
            c->Tag = vtUser;
        States.push_back(std::move(c));
    }
}

void TT3dObjectVideoStates::SaveToStream(TStream& St)
{
    // Has to precede the count, which must match the number of states written. The trimmed states
    // also leave the list in memory.
    TrimRecordingStates();
    StreamBeginRecord(St);
    Put<int32_t>(St, Count());
    for (const auto& s : States)
        s->SaveToStream(St);
    StreamEndRecord(St);
}

void TT3dObjectVideoStates::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        throw EVideoStateError("Video state record missing");
    const int32_t count = Get<int32_t>(St);
    // Four bytes went to the count itself. A state takes at least 102 bytes, so with 1000 left a
    // count of 10 is refused.
    if (count < 0 || count > BytesLeft(St, length - 4) / MinStateBytes)
        Refuse("state count");
    std::vector<std::unique_ptr<TT3dVideoState>> read;
    for (int32_t i = 0; i < count; ++i) {
        auto s = NewState();
        s->LoadFromStream(St);
        read.push_back(std::move(s));
    }
    StreamEndRecord(St);
    // Reached only when every state was read, so a refused record leaves the list as it was.
    States = std::move(read);
}

// ---- TT3dVideoStates

TT3dVideoStates::TT3dVideoStates(const std::vector<const TT3dObject*>& Objects, TVideoCameraFactory CameraFactory)
    : FCameraFactory(std::move(CameraFactory))
{
    for (const TT3dObject* o : Objects)
        InsertT3dObject(o);
}

void TT3dVideoStates::InsertT3dObject(const TT3dObject* T3dObject)
{
    // Lists are allocated singly, so references to them stay valid when this vector grows. The new
    // one goes to the end, and that position decides which stored list it is matched with.
    T3dObjectVideoStates.push_back(std::make_unique<TT3dObjectVideoStates>(this, T3dObject, FCameraFactory));
}

// An object without a list is ignored.
void TT3dVideoStates::RemoveT3dObject(const TT3dObject* T3dObject)
{
    const int32_t i = GetT3dObjectVideoStatesIndex(T3dObject);
    if (i >= 0)
        T3dObjectVideoStates.erase(T3dObjectVideoStates.begin() + i);
}

// Compares addresses, not contents, and gives -1 when there is no match.
int32_t TT3dVideoStates::GetT3dObjectVideoStatesIndex(const TT3dObject* T3dObject) const
{
    for (size_t i = 0; i < T3dObjectVideoStates.size(); ++i)
        if (T3dObjectVideoStates[i]->T3dObject == T3dObject)
            return static_cast<int32_t>(i);
    return -1;
}

TT3dObjectVideoStates& TT3dVideoStates::GetT3dObjectVideoStates(int32_t Index)
{
    if (Index < 0 || Index >= static_cast<int32_t>(T3dObjectVideoStates.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return *T3dObjectVideoStates[static_cast<size_t>(Index)];
}

TT3dObjectVideoStates* TT3dVideoStates::GetT3dObjectVideoStates(const TT3dObject* T3dObject)
{
    const int32_t i = GetT3dObjectVideoStatesIndex(T3dObject);
    return i >= 0 ? T3dObjectVideoStates[static_cast<size_t>(i)].get() : nullptr;
}

// Neither a count nor an object identity is written, so loading needs the same objects in the same
// order.
void TT3dVideoStates::SaveToStream(TStream& St)
{
    StreamBeginRecord(St);
    for (auto& l : T3dObjectVideoStates)
        l->SaveToStream(St);
    StreamEndRecord(St);
}

void TT3dVideoStates::LoadFromStream(TStream& St)
{
    // An older project ends before this record: every list keeps its
    // default current state.
    if (!dynamic_cast<TRecordStream*>(&St) && St.Position() >= St.Size())
        return;
    if (StreamReadRecord(St) < 0)
        return;
    // The all-or-nothing rule holds list by list: if a later one is refused, those before it have
    // already been replaced.
    for (auto& l : T3dObjectVideoStates)
        l->LoadFromStream(St);
    StreamEndRecord(St);
}

}  // namespace vialtro

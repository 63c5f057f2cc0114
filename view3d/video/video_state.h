#pragma once
// The video states of the 3D view: what a video records (layout and its two
// cameras, sky, visibility display, picture size and rate, codec, the stretch
// of road the camera travels and its speed, motion blur, antialiasing,
// overlays), the named states of each 3D object, and the states of a scene,
// with their stream layouts.
//
// A state is one record holding, in order: the thumbnail record (int32 W,
// int32 H, H rows top-down of W pixels blue, green, red), then records of
// name/tag/dates, view mode and cameras, the sky settings, the visibility
// display, size and rate, encoding, path, motion blur, antialiasing,
// overlays and the editor frame. Over a plain memory stream the record
// controls carry no bytes and the fields lie end to end.
#include "core/date_time.h"
#include "view3d/sky/sky_settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TStream;
class TT3dObject;

// A state record refused on reading: a field out of its range, or a
// thumbnail that does not fit the record that holds it.
class EVideoStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TT3dVideoStateTag : uint8_t { vtCurrent, vtRecording, vtUser };

// The layouts of the 3D view, in the order of their stored ordinals.
enum TT3dVideoViewMode : uint8_t { vvmSingle, vvmSplitVertical, vvmSplitHorizontal, vvmInset };

// One camera of a state as the state needs it: the 3D view's camera class
// provides it, with its own stream layout.
class TVideoStateCamera {
public:
    virtual ~TVideoStateCamera() = default;
    virtual void SetDefaultSettings() = 0;
    virtual void CopyFrom(const TVideoStateCamera& Other) = 0;
    virtual void SaveToStream(TStream& St) const = 0;
    virtual void LoadFromStream(TStream& St) = 0;
};
// Makes a camera with a field of view (radians) and near and far planes.
using TVideoCameraFactory =
    std::function<std::unique_ptr<TVideoStateCamera>(double FieldOfView, double NearPlane, double FarPlane)>;

// A 24-bit picture, rows top-down, each pixel blue, green, red.
struct TVideoThumbnail {
    int32_t Width = 16, Height = 16;
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(16 * 16 * 3, 0);
    void Resize(int32_t W, int32_t H);
    void FillBlack() { std::fill(Pixels.begin(), Pixels.end(), uint8_t{0}); }
};

struct TT3dVideoStateView {
    TT3dVideoViewMode Mode = vvmSingle;
    std::unique_ptr<TVideoStateCamera> Cameras[2];
};

struct TT3dVideoStateVisibility {
    bool Graph = false, OnCamera = false, ColorScale = true;
    int32_t ColorScaleIndex = 7;
    bool ColorScaleContinuous = true;
};

struct TT3dVideoStateProperties {
    int32_t Width = 1280, Height = 720, Rate = 25;
    int32_t Duration = 0, FrameCount = 0;  // derived
};

struct TT3dVideoStateEncoding {
    uint32_t FCCHandler = 0;  // first character in the lowest byte
    int32_t Quality = 2;
};

struct TT3dVideoStatePath {
    double Start = -1, Finish = -1;  // stations, -1 not set
    double Speed = 180;              // km/h
};

struct TT3dVideoStateMotionBlur {
    int32_t Density = 2;  // 0..3
    bool Adaptive = true, Jittering = true;
    int32_t SampleCount = 1;  // derived
};

struct TT3dVideoStateAntialiasing {
    int32_t CPU = 0, GPU = 2;
};

struct TT3dVideoStateOverlay {
    bool Version = false, Logo = true;
};

struct TT3dVideoStateEditor {
    int32_t Frame = 0;
};

// The four characters of a codec code, first in the lowest byte.
uint32_t MakeFourCC(const char (&Code)[5]);

class TT3dVideoState {
public:
    explicit TT3dVideoState(const TVideoCameraFactory& CameraFactory);
    TT3dVideoState(const TT3dVideoState&) = delete;
    TT3dVideoState& operator=(const TT3dVideoState&) = delete;

    TVideoThumbnail Thumbnail;
    std::string Name;
    TT3dVideoStateTag Tag = vtUser;
    TDateTime Created = 0, Modified = 0;
    TT3dVideoStateView View;
    TT3dSkySettings Sky;
    TT3dVideoStateVisibility Visibility;
    TT3dVideoStateProperties Properties;
    TT3dVideoStateEncoding Encoding;
    TT3dVideoStatePath Path;
    TT3dVideoStateMotionBlur MotionBlur;
    TT3dVideoStateAntialiasing Antialiasing;
    TT3dVideoStateOverlay Overlay;
    TT3dVideoStateEditor Editor;

    // The values of the program's video settings.
    void SetDefaultSettings();
    // Duration, FrameCount and SampleCount from the stored fields. A speed
    // that is not above zero gives a duration of 0.
    void GetDerivedState();
    // The thumbnail takes the surface's size and its pixels at 24 bits.
    void SetThumbnail(const polyra::vcTSurface& Surface);
    void CopyFrom(const TT3dVideoState& Other);
    // Every field but Name, Tag and Created; Modified becomes now.
    void CopyStateFrom(const TT3dVideoState& Other);

    // Raises EVideoStateError for a record out of range; the state then
    // holds what was read so far and must be discarded by the caller.
    void LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;
    void LoadThumbnailFromStream(TStream& St);
    void SaveThumbnailToStream(TStream& St) const;

    const TVideoCameraFactory& CameraFactory() const { return FCameraFactory; }

private:
    void CopyFields(const TT3dVideoState& Other);
    TVideoCameraFactory FCameraFactory;
};

// The base renders a frame takes for a motion blur density: 1, 16, 24, 32.
int32_t MotionBlurBaseSamples(int32_t Density);

class TT3dVideoStates;

class TT3dObjectVideoStates {
public:
    TT3dObjectVideoStates(TT3dVideoStates* AOwner, const TT3dObject* AT3dObject,
                          const TVideoCameraFactory& CameraFactory);

    TT3dVideoStates* Owner = nullptr;
    const TT3dObject* T3dObject = nullptr;
    std::vector<std::unique_ptr<TT3dVideoState>> States;

    // Raises std::out_of_range outside the list.
    TT3dVideoState& GetState(int32_t Index);
    int32_t Count() const { return static_cast<int32_t>(States.size()); }
    // Names compare without regard to the case of A to Z.
    bool NameExists(const std::string& Name) const;
    std::string GetUniqueName(const std::string& Name) const;
    // The same for the translated "Νέες παράμετροι".
    std::string GetUniqueName() const;
    // Keeps the newest VideoStateHistoryLimit states tagged vtRecording.
    void TrimRecordingStates();
    void CopyFrom(const TT3dObjectVideoStates& Other);
    // Appends copies of the other list's states; a current state comes as a
    // user state.
    void MergeWith(const TT3dObjectVideoStates& Other);
    // A new state with defaults and the factory of this list.
    std::unique_ptr<TT3dVideoState> NewState() const;

    // Loading replaces the list with the states read (all or nothing).
    void LoadFromStream(TStream& St);
    // Trims the recording states first.
    void SaveToStream(TStream& St);

private:
    TVideoCameraFactory FCameraFactory;
};

class TT3dVideoStates {
public:
    // One list for each object of the scene, in the scene's order.
    TT3dVideoStates(const std::vector<const TT3dObject*>& Objects, TVideoCameraFactory CameraFactory);

    std::vector<std::unique_ptr<TT3dObjectVideoStates>> T3dObjectVideoStates;

    void InsertT3dObject(const TT3dObject* T3dObject);
    void RemoveT3dObject(const TT3dObject* T3dObject);
    int32_t GetT3dObjectVideoStatesIndex(const TT3dObject* T3dObject) const;
    // Raises std::out_of_range outside the list.
    TT3dObjectVideoStates& GetT3dObjectVideoStates(int32_t Index);
    TT3dObjectVideoStates* GetT3dObjectVideoStates(const TT3dObject* T3dObject);

    // A stream without a further record (an older project) leaves every
    // list with its default current state.
    void LoadFromStream(TStream& St);
    void SaveToStream(TStream& St);

private:
    TVideoCameraFactory FCameraFactory;
};

}  // namespace vialtro

#pragma once
// The settings of one snapshot of the 3D view and the snapshot window's
// rules that need no window: the predefined sizes by aspect class, where a
// stored size is shown, the custom size boxes with their kept ratio, the
// sample counts of the GPU levels and the automatic file name.
#include "engine/vector_types.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/view_settings.h"
#include "view3d/sky/sky_settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TMyIniFile;

struct TT3dSnapshotStateView {
    TT3dViewMode Mode = vmSingle;
    std::array<std::unique_ptr<TCamera>, 2> Cameras;
};

struct TT3dSnapshotStateResolution {
    // 0 predefined, 1 size of the 3D window, 2 custom.
    int32_t Tag = 0;
    polyra::vcTVector2i Predefined{}, MainWindow{}, Custom{};
    int32_t Width = 0, Height = 0;
};

struct TT3dSnapshotStateAntialiasing {
    int32_t CPU = 0;  // 0..3
    int32_t GPU = 0;  // 0..4
};

struct TT3dSnapshotStateOverlay {
    bool Version = false, Logo = true;
};

// The program settings' section of the snapshot window.
inline constexpr std::string_view SnapshotSettingsSection = "Snapshot Settings";

class TT3dSnapshotState {
public:
    // Both cameras free-mode, 90 degrees, near 1, far 20000.
    explicit TT3dSnapshotState(TCameraOwner* CameraOwner);
    TT3dSnapshotState(const TT3dSnapshotState&) = delete;
    TT3dSnapshotState& operator=(const TT3dSnapshotState&) = delete;

    TT3dSnapshotStateView View;
    TT3dSkySettings Sky;
    TT3dVisibilityViewSettings Visibility;
    TT3dSnapshotStateResolution Resolution;
    TT3dSnapshotStateAntialiasing Antialiasing;
    TT3dSnapshotStateOverlay Overlay;

    // Defaults, then the size kind, sizes, antialiasing and overlays from the
    // program settings; sizes outside 32..2048 and levels outside their
    // ranges fall back to the shipped defaults.
    void SetDefaultSettings(const TMyIniFile& Settings);
    // What closing the window writes back (the window size is not kept).
    void SaveSettings(TMyIniFile& Settings) const;
    void GetDerivedState();
    void CopyFrom(const TT3dSnapshotState& Other);
};

enum TSnapshotAspect : int32_t { saFiveOverFour, saFourOverThree, saSixteenOverNine };

// The predefined sizes of a class, smallest first.
const std::vector<polyra::vcTVector2i>& SnapshotResolutionList(TSnapshotAspect Aspect);

// Where a predefined size is shown: its class and slider position, the
// first match in 5:4, 4:3, 16:9; a size in no class shows as 1600 x 1200.
struct TSnapshotResolutionPlace {
    TSnapshotAspect Aspect = saFourOverThree;
    int32_t Position = 5;
    polyra::vcTVector2i Size{{{1600, 1200}}};
};
TSnapshotResolutionPlace FindSnapshotResolution(const polyra::vcTVector2i& Size);

// The smallest and largest side of a snapshot.
inline constexpr int32_t SnapshotMinSide = 32, SnapshotMaxSide = 2048;
// The text of a custom size box as a side: an integer from 32 to 2048.
std::optional<int32_t> ParseSnapshotSide(std::string_view Text);

// The two custom size boxes: a valid side typed into one updates the other
// through the kept ratio (width / height; 0 for none); anything else
// changes nothing and marks the box invalid.
class TSnapshotCustomSize {
public:
    std::string WidthText, HeightText;
    bool WidthValid = true, HeightValid = true;
    bool PreserveRatio = true;
    double Ratio = 0;

    // The boxes of a state; the ratio from them when both are valid, else 0.
    void Load(const polyra::vcTVector2i& Custom);
    // True when the text was a valid side (the state should follow).
    bool SetWidthText(std::string_view Text);
    bool SetHeightText(std::string_view Text);
    // Checking the box takes the ratio of the boxes when both are valid;
    // unchecking keeps it.
    void SetPreserveRatio(bool Value);
    // The custom size of the state, or none while a box is invalid.
    std::optional<polyra::vcTVector2i> Size() const;
};

// Samples of the off-screen context of a GPU level: 0 for 0, then 2, 4,
// 8, 8 for 1..4.
int32_t SnapshotSamplesGPU(int32_t Level);

// "<folder>/<project> - <object>.bmp" with the project file's name without
// folder and extension; a name that exists gets " (1)", " (2)" ... before
// the extension. Path separators and ".." in the names are replaced, so the
// file always lies in the folder.
std::string SnapshotAutomaticFileName(const std::string& Folder, const std::string& ProjectFileName,
                                 const std::string& ObjectName);

}  // namespace vialtro

/*
 * Turns stored settings and typed text into the size, levels and file name of one snapshot.
 * SetDefaultSettings fills the state from the settings section and SaveSettings writes the same
 * keys back. GetDerivedState picks the effective Width and Height from the tag and the three
 * sizes, so it has to run after any of them changes. The settings reader and the custom size boxes
 * share one range check, so a size accepted in the boxes also survives a reload.
 */
#include "view3d/video/snapshot_state.h"

#include "core/my_ini_file.h"
#include "view3d/video/video_tables.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace vialtro {

namespace {

using polyra::vcTVector2i;

vcTVector2i Size(int32_t W, int32_t H) { return vcTVector2i{{{W, H}}}; }

bool ValidSide(int32_t V) { return V >= SnapshotMinSide && V <= SnapshotMaxSide; }

// The two sides stand or fall together: a stored 4000 x 720 gives the whole Default, because
// replacing one side alone would mix two shapes.
vcTVector2i ReadSize(const TMyIniFile& S, const char* W, const char* H, vcTVector2i Default)
{
    const vcTVector2i v = Size(S.ReadInteger(SnapshotSettingsSection, W, Default.X),
                               S.ReadInteger(SnapshotSettingsSection, H, Default.Y));
    return ValidSide(v.X) && ValidSide(v.Y) ? v : Default;
}

// A level out of range is replaced, not clamped: 7 with Max 4 and Default 2 gives 2.
int32_t ReadLevel(const TMyIniFile& S, const char* Key, int32_t Default, int32_t Max)
{
    const int32_t v = S.ReadInteger(SnapshotSettingsSection, Key, Default);
    return v >= 0 && v <= Max ? v : Default;
}

// A name part that cannot leave the folder: separators and ".." replaced.
std::string SafeNamePart(std::string Name)
{
    for (char& c : Name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            c = '_';
    // Each replacement shortens the name by one character, so the loop ends; "a...b" becomes
    // "a_.b".
    for (size_t p; (p = Name.find("..")) != std::string::npos;)
        Name.replace(p, 2, "_");
    return Name;
}

}  // namespace

// The cameras are made once here, and SetDefaultSettings and CopyFrom use them without a null
// check. Width and Height stay 0 until GetDerivedState runs.
TT3dSnapshotState::TT3dSnapshotState(TCameraOwner* CameraOwner)
{
    for (auto& c : View.Cameras)
        c = std::make_unique<TCamera>(CameraOwner, std::numbers::pi / 2, 1.0, 20000.0);
}

void TT3dSnapshotState::SetDefaultSettings(const TMyIniFile& Settings)
{
    View.Mode = vmSingle;
    for (auto& c : View.Cameras)
        c->SetDefaultSettings();
    Sky.SetDefaults();
    Visibility = TT3dVisibilityViewSettings{};
    // This clears MainWindow too, and no key restores it: with tag 1 the derived size is 0 x 0
    // until MainWindow is set and GetDerivedState runs again.
    Resolution = {};
    const int32_t tag = Settings.ReadInteger(SnapshotSettingsSection, "Resolution Tag", 0);
    Resolution.Tag = tag >= 0 && tag <= 2 ? tag : 0;
    Resolution.Predefined = ReadSize(Settings, "Predefined Width", "Predefined Height", Size(1280, 720));
    Resolution.Custom = ReadSize(Settings, "Custom Width", "Custom Height", Size(1280, 720));
    Antialiasing.CPU = ReadLevel(Settings, "CPU Antialiasing", 0, 3);
    Antialiasing.GPU = ReadLevel(Settings, "GPU Antialiasing", 2, 4);
    Overlay.Version = Settings.ReadBool(SnapshotSettingsSection, "Overlay Version", false);
    Overlay.Logo = Settings.ReadBool(SnapshotSettingsSection, "Overlay Logo", true);
    GetDerivedState();
}

void TT3dSnapshotState::SaveSettings(TMyIniFile& Settings) const
{
    Settings.WriteInteger(SnapshotSettingsSection, "Resolution Tag", Resolution.Tag);
    Settings.WriteInteger(SnapshotSettingsSection, "Predefined Width", Resolution.Predefined.X);
    Settings.WriteInteger(SnapshotSettingsSection, "Predefined Height", Resolution.Predefined.Y);
    Settings.WriteInteger(SnapshotSettingsSection, "Custom Width", Resolution.Custom.X);
    Settings.WriteInteger(SnapshotSettingsSection, "Custom Height", Resolution.Custom.Y);
    Settings.WriteInteger(SnapshotSettingsSection, "CPU Antialiasing", Antialiasing.CPU);
    Settings.WriteInteger(SnapshotSettingsSection, "GPU Antialiasing", Antialiasing.GPU);
    Settings.WriteBool(SnapshotSettingsSection, "Overlay Version", Overlay.Version);
    Settings.WriteBool(SnapshotSettingsSection, "Overlay Logo", Overlay.Logo);
}

// Any tag other than 1 or 2 counts as predefined.
void TT3dSnapshotState::GetDerivedState()
{
    const vcTVector2i& s = Resolution.Tag == 1   ? Resolution.MainWindow
                           : Resolution.Tag == 2 ? Resolution.Custom
                                                 : Resolution.Predefined;
    Resolution.Width = s.X;
    Resolution.Height = s.Y;
}

void TT3dSnapshotState::CopyFrom(const TT3dSnapshotState& Other)
{
    View.Mode = Other.View.Mode;
    // The contents go into the existing cameras, so pointers to them stay good and the two states
    // share no camera.
    for (size_t i = 0; i < 2; ++i)
        View.Cameras[i]->CopyFrom(*Other.View.Cameras[i]);
    Sky.CopyFrom(Other.Sky);
    Visibility = Other.Visibility;
    Resolution = Other.Resolution;
    Antialiasing = Other.Antialiasing;
    Overlay = Other.Overlay;
    GetDerivedState();
}

const std::vector<vcTVector2i>& SnapshotResolutionList(TSnapshotAspect Aspect)
{
    // The order follows the values of TSnapshotAspect, which index the array. The fallback of
    // FindSnapshotResolution also relies on 1600 x 1200 staying at position 5 of the second list.
    static const std::vector<vcTVector2i> Lists[3] = {
        {Size(800, 640), Size(960, 768), Size(1120, 896), Size(1280, 1024), Size(1600, 1280), Size(1920, 1536)},
        {Size(800, 600), Size(1024, 768), Size(1152, 864), Size(1280, 960), Size(1400, 1050), Size(1600, 1200),
         Size(2048, 1536)},
        {Size(768, 432), Size(1024, 576), Size(1280, 720), Size(1920, 1080), Size(2048, 1152)}};
    return Lists[Aspect >= 0 && Aspect <= 2 ? Aspect : saSixteenOverNine];
}

// Both sides must match exactly: 1280 x 720 gives 16:9 at position 2, while 1280 x 721 gives the
// fallback place.
TSnapshotResolutionPlace FindSnapshotResolution(const vcTVector2i& Size)
{
    for (TSnapshotAspect a : {saFiveOverFour, saFourOverThree, saSixteenOverNine}) {
        const auto& l = SnapshotResolutionList(a);
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].X == Size.X && l[i].Y == Size.Y)
                return {a, int32_t(i), l[i]};
    }
    return {};
}

std::optional<int32_t> ParseSnapshotSide(std::string_view Text)
{
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped first;
    // " +640 " gives 640.
    if (!Text.empty() && Text.front() == '+')
        Text.remove_prefix(1);
    int32_t v = 0;
    const auto r = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    // The end pointer check refuses trailing text such as "640px"; a number too large for int32_t
    // comes back as an error in ec.
    if (Text.empty() || r.ec != std::errc() || r.ptr != Text.data() + Text.size() || !ValidSide(v))
        return std::nullopt;
    return v;
}

void TSnapshotCustomSize::Load(const vcTVector2i& Custom)
{
    WidthText = std::to_string(Custom.X);
    HeightText = std::to_string(Custom.Y);
    WidthValid = ParseSnapshotSide(WidthText).has_value();
    HeightValid = ParseSnapshotSide(HeightText).has_value();
    Ratio = WidthValid && HeightValid ? double(Custom.X) / double(Custom.Y) : 0;
}

// The text is kept even when invalid, so the box shows what was typed. The result speaks for the
// width alone: at 16:9, 1920 sets the height to 1080, but 48 sets it to 27, which marks the height
// invalid and still returns true. Ratio is left as it was, so rounding does not build up from edit
// to edit.
bool TSnapshotCustomSize::SetWidthText(std::string_view Text)
{
    WidthText = Text;
    const auto w = ParseSnapshotSide(Text);
    WidthValid = w.has_value();
    if (!w)
        return false;
    if (PreserveRatio && Ratio > 0) {
        HeightText = std::to_string(std::lround(double(*w) / Ratio));
        HeightValid = ParseSnapshotSide(HeightText).has_value();
    }
    return true;
}

// Mirrors SetWidthText with the ratio multiplied: at 16:9, 1080 gives 1920, while 1200 gives 2133,
// which is over the limit and marks the width invalid.
bool TSnapshotCustomSize::SetHeightText(std::string_view Text)
{
    HeightText = Text;
    const auto h = ParseSnapshotSide(Text);
    HeightValid = h.has_value();
    if (!h)
        return false;
    if (PreserveRatio && Ratio > 0) {
        WidthText = std::to_string(std::lround(double(*h) * Ratio));
        WidthValid = ParseSnapshotSide(WidthText).has_value();
    }
    return true;
}

void TSnapshotCustomSize::SetPreserveRatio(bool Value)
{
    PreserveRatio = Value;
    if (!Value)
        return;
    // With either box invalid the earlier Ratio stays in force.
    const auto w = ParseSnapshotSide(WidthText), h = ParseSnapshotSide(HeightText);
    if (w && h)
        Ratio = double(*w) / double(*h);
}

std::optional<vcTVector2i> TSnapshotCustomSize::Size() const
{
    const auto w = ParseSnapshotSide(WidthText), h = ParseSnapshotSide(HeightText);
    if (!w || !h)
        return std::nullopt;
    return vcTVector2i{{{*w, *h}}};
}

int32_t SnapshotSamplesGPU(int32_t Level)
{
    static constexpr int32_t Samples[4] = {2, 4, 8, 8};
    return Level >= 1 && Level <= 4 ? Samples[Level - 1] : 0;
}

std::string SnapshotAutomaticFileName(const std::string& Folder, const std::string& ProjectFileName,
                                 const std::string& ObjectName)
{
    std::string project = ProjectFileName;
    const size_t slash = project.find_last_of("/\\");
    if (slash != std::string::npos)
        project.erase(0, slash + 1);
    const size_t dot = project.rfind('.');
    // A dot in first place is part of the name, so ".road" is not erased to nothing.
    if (dot != std::string::npos && dot > 0)
        project.erase(dot);
    std::string name = SafeNamePart(project) + " - " + SafeNamePart(ObjectName);
    // A trailing extension of the joined name is dropped.
    const size_t d = name.rfind('.');
    // A space after the last dot means it is no extension: "Road - Plan.v2" loses ".v2", but "Road
    // - No. 5" stays whole.
    if (d != std::string::npos && d + 1 < name.size() && name.find(' ', d) == std::string::npos)
        name.erase(d);
    // Joining a path with an absolute one would discard Folder; the separators and colons replaced
    // in both parts prevent that.
    std::string base = (std::filesystem::path(Folder) / name).string();
    if (std::filesystem::exists(base + ".bmp"))
        base = UniqueNumberedFileName(base, ".bmp");
    return base + ".bmp";
}

}  // namespace vialtro

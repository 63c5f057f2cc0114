/*
 * Fills, limits, loads and saves the option records for intersections, their corners and islands.
 * Each record gets built-in values first, and reading the settings then replaces them key by key,
 * with the value already present as the fallback. Tables that pair a key with a member pointer
 * drive both reading and writing, so the two directions share one spelling. Five program-wide
 * records live in function-local statics and are handed out by reference, so a change made through
 * one caller is seen by the others. LoadIntersectionDefaults resets these records and reads them
 * from a single opened file, while saving goes through SaveSettings.
 */
#include "junctions/intersection_options.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/my_ini_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace vialtro {

namespace {

using D = TIntersectionDefaults;

// One row ties an ini key to a member of TCornerParams. LoadFromIni and SaveToIni both walk the
// table, so a new row is read and written at once, while renaming a key makes values stored under
// the old name go unread.
struct TRealKey {
    const char* Key;
    double TCornerParams::* Field;
};

// The keyed corner parameters in block order (Ras4TaperLength has no key).
constexpr TRealKey CornerKeys[] = {
    {"Ras Radius", &TCornerParams::RasRadius},
    {"Ras Radius 1", &TCornerParams::RasRadius1},
    {"Ras Radius 2", &TCornerParams::RasRadius2},
    {"Ras Radius 3", &TCornerParams::RasRadius3},
    {"Ras Radius Angle 1", &TCornerParams::RasRadiusAngle1},
    {"Ras Radius Angle 3", &TCornerParams::RasRadiusAngle3},
    {"Ras4 Radius 1", &TCornerParams::Ras4Radius1},
    {"Ras4 Radius 2", &TCornerParams::Ras4Radius2},
    {"Ras4 Radius 3", &TCornerParams::Ras4Radius3},
    {"Ras4 Radius 4", &TCornerParams::Ras4Radius4},
    {"Ras4 Radius Angle 1", &TCornerParams::Ras4RadiusAngle1},
    {"Ras4 Radius Angle 3", &TCornerParams::Ras4RadiusAngle3},
    {"Ras4 Radius Angle 4", &TCornerParams::Ras4RadiusAngle4},
    {"Cloth Radius", &TCornerParams::ClothRadius},
    {"Cloth Param 1", &TCornerParams::ClothParam1},
    {"Cloth Param 2", &TCornerParams::ClothParam2},
    {"Taper Radius", &TCornerParams::TaperRadius},
    {"Taper Offset 1", &TCornerParams::TaperOffset1},
    {"Taper Offset 2", &TCornerParams::TaperOffset2},
    {"Taper LT 1", &TCornerParams::TaperLT1},
    {"Taper LT 2", &TCornerParams::TaperLT2},
    {"Taper2 Radius 1", &TCornerParams::Taper2Radius1},
    {"Taper2 Radius 2", &TCornerParams::Taper2Radius2},
    {"Taper2 LT", &TCornerParams::Taper2LT},
    {"Taper2 Offset", &TCornerParams::Taper2Offset},
    {"Taper2 Offset 2", &TCornerParams::Taper2Offset2},
    {"Taper3 Radius 1", &TCornerParams::Taper3Radius1},
    {"Taper3 Radius 2", &TCornerParams::Taper3Radius2},
    {"Taper3 Radius 3", &TCornerParams::Taper3Radius3},
    {"Taper3 Angle 1", &TCornerParams::Taper3Angle1},
    {"Taper3 Angle 3", &TCornerParams::Taper3Angle3},
    {"Taper3 LT", &TCornerParams::Taper3LT},
    {"Taper3 Offset", &TCornerParams::Taper3Offset},
    {"Aashto Radius 1", &TCornerParams::AashtoRadius1},
    {"Aashto Radius 2", &TCornerParams::AashtoRadius2},
    {"Aashto Radius 3", &TCornerParams::AashtoRadius3},
    {"Aashto Offset 1", &TCornerParams::AashtoOffset1},
    {"Aashto Offset 2", &TCornerParams::AashtoOffset2},
};

// The same pairing for members of TIntersectionDefaults itself; T is the value type, which must
// suit the ReadFloat/WriteFloat or ReadBool/WriteBool call in the loop that walks the table.
template <class T>
struct TKey {
    const char* Key;
    T D::* Field;
};

constexpr TKey<double> IslandKeys[] = {
    {"Island Max Width", &D::IslandMaxWidth},       {"Island Width", &D::IslandWidth},
    {"Island End Width", &D::IslandEndWidth},       {"Island Start Arc", &D::IslandStartArc},
    {"Island Head Arc", &D::IslandHeadArc},         {"Island End Arc", &D::IslandEndArc},
    {"Island Opening Width", &D::IslandOpeningWidth}, {"Island Margin", &D::IslandMargin},
    {"Island Min Length", &D::IslandMinLength},     {"Main Inc Left", &D::MainIncLeft},
    {"Main Inc Right", &D::MainIncRight},           {"Main Dec Left", &D::MainDecLeft},
    {"Main Dec Right", &D::MainDecRight},
};

// "Right Corridor" belongs to the first corridor set; the flag of the second set is in no table
// and is read and written by a line of its own.
constexpr TKey<bool> TurnKeys[] = {
    {"Left Turn", &D::LeftTurn},
    {"Left Waiting Lane", &D::LeftWaitingLane},
    {"Left Acceleration Lane", &D::LeftAccelerationLane},
    {"Across", &D::Across},
    {"Right Turn", &D::RightTurn},
    {"Right Waiting Lane", &D::RightWaitingLane},
    {"Right Acceleration Lane", &D::RightAccelerationLane},
    {"Right Corridor", &D::RightCorridor},
};

constexpr TKey<double> LaneKeys[] = {
    {"Left Turn Dec. Length", &D::LeftTurnDecLength},
    {"Left Turn Dec. Trans. Length", &D::LeftTurnDecTransLength},
    {"Left Turn Dec. Lane Width", &D::LeftTurnDecLaneWidth},
    {"Left Turn Widen Width", &D::LeftTurnWidenWidth},
    {"Left Turn Acc. Length", &D::LeftTurnAccLength},
    {"Left Turn Acc. Trans. Length", &D::LeftTurnAccTransLength},
    {"Left Turn Acc. Lane Width", &D::LeftTurnAccLaneWidth},
    {"Right Turn Dec. Length", &D::RightTurnDecLength},
    {"Right Turn Dec. Trans. Length", &D::RightTurnDecTransLength},
    {"Right Turn Dec. Lane Width", &D::RightTurnDecLaneWidth},
    {"Right Turn Dec. Aux. Width", &D::RightTurnDecAuxWidth},
    {"Right Turn Acc. Length", &D::RightTurnAccLength},
    {"Right Turn Acc. Trans. Length", &D::RightTurnAccTransLength},
    {"Right Turn Acc. Lane Width", &D::RightTurnAccLaneWidth},
    {"Right Turn Acc. Aux. Width", &D::RightTurnAccAuxWidth},
};

// The first corridor set. It has one row more than the second, the corridor length, which has no
// counterpart there.
constexpr TKey<double> Corridor1Keys[] = {
    {"Left Turn Corridor Width", &D::LeftTurnCorridorWidth},
    {"Triang. Island Offset", &D::TriangIslandOffset},
    {"Triang. Island Radius", &D::TriangIslandRadius},
    {"Triang. Island Constr. Radius", &D::TriangIslandConstrRadius},
    {"Right Turn Corridor Length", &D::RightTurnCorridorLength},
    {"Right Turn Corridor Width", &D::RightTurnCorridorWidth},
};

// The keys differ from those of the first set by the ending " 2"; without it both sets would share
// one entry in the section.
constexpr TKey<double> Corridor2Keys[] = {
    {"Left Turn Corridor Width 2", &D::LeftTurnCorridorWidth2},
    {"Triang. Island Offset 2", &D::TriangIslandOffset2},
    {"Triang. Island Radius 2", &D::TriangIslandRadius2},
    {"Triang. Island Constr. Radius 2", &D::TriangIslandConstrRadius2},
    {"Right Turn Corridor Width 2", &D::RightTurnCorridorWidth2},
};

// An empty name selects the general section. The result is a view, not a copy, so the caller's
// text must outlive its use.
std::string_view SectionOr(std::string_view section)
{
    return section.empty() ? IntersectionOptionsSection : section;
}

// The prefix keeps several widenings apart in one section, such as "RW Widening Length" and "SA C.
// Widening Length". IsIslandWidening is neither read nor written, so it keeps the value the record
// had.
void ReadWidening(const TMyIniFile& ini, std::string_view s, const std::string& prefix, TWideningOptions& w)
{
    w.Enabled = ini.ReadBool(s, prefix + " Enabled", w.Enabled);
    w.StartDist = ini.ReadFloat(s, prefix + " StartDist", w.StartDist);
    w.Length = ini.ReadFloat(s, prefix + " Length", w.Length);
    w.Width = ini.ReadFloat(s, prefix + " Width", w.Width);
    w.R1 = ini.ReadFloat(s, prefix + " R1", w.R1);
    w.R2 = ini.ReadFloat(s, prefix + " R2", w.R2);
    w.Type = ini.ReadInteger(s, prefix + " Type", w.Type);
}

// Keys and prefix must match ReadWidening exactly, or a saved value would not be found again.
void WriteWidening(TMyIniFile& ini, std::string_view s, const std::string& prefix, const TWideningOptions& w)
{
    ini.WriteBool(s, prefix + " Enabled", w.Enabled);
    ini.WriteFloat(s, prefix + " StartDist", w.StartDist);
    ini.WriteFloat(s, prefix + " Length", w.Length);
    ini.WriteFloat(s, prefix + " Width", w.Width);
    ini.WriteFloat(s, prefix + " R1", w.R1);
    ini.WriteFloat(s, prefix + " R2", w.R2);
    ini.WriteInteger(s, prefix + " Type", w.Type);
}

// The settings file to read: "Vialtro.ini", or "Pelvo.ini" while that is
// missing.
std::unique_ptr<TMyIniFile> OpenSettingsForRead()
{
    const std::filesystem::path current = SettingsFolder / "Vialtro.ini";
    // With an error code, exists does not throw; a failed check counts as missing and leads to the
    // second name.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::exists(current, ec) ? current : SettingsFolder / "Pelvo.ini";
    return OpenSettingsFile(file);
}

// The callback only fills in values; opening the file and writing it out are done here. Saves go
// to "Vialtro.ini" alone, so once it exists OpenSettingsForRead no longer turns to the other name.
void SaveSettings(const std::function<void(TMyIniFile&)>& write)
{
    std::error_code ec;
    // The folder has to be there before the file is written. An existing folder is no error, and a
    // failure is left in ec instead of being thrown.
    std::filesystem::create_directories(SettingsFolder, ec);
    TMyIniFile ini(SettingsFolder / "Vialtro.ini");
    write(ini);
    // Comes after the callback, so if that throws, this update is not reached.
    ini.UpdateFile();
}

}  // namespace

// ---- TIntersectionOptions ----

void TIntersectionOptions::AdjustForAccess(bool NormalOrder)
{
    // The cap is taken from the entered value, not from the last capped one, so a larger radius
    // gives the entered value back. Entered 40 with radius 20 gives 30; with radius 30 the cap is
    // 45 and 40 returns. The outer max is applied last, so the floor of 1 wins over the cap for a
    // very small radius.
    ClothParam1 = std::max(std::min(Entered.ClothParam1, 1.5 * ClothRadius), 1.0);
    ClothParam2 = std::max(std::min(Entered.ClothParam2, 1.5 * ClothRadius), 1.0);
    // The outer radii must exceed the middle one by a fifth: with 20 in the middle, 15 becomes 24
    // and 30 stays. This works on the field's current value, not on Entered.
    AashtoRadius1 = std::max(AashtoRadius1, 1.2 * AashtoRadius2);
    AashtoRadius3 = std::max(AashtoRadius3, 1.2 * AashtoRadius2);
    // A floor above 0 keeps the outer arcs from vanishing, as an offset of 0 would give an arc
    // angle of 0.
    AashtoOffset1 = std::max(AashtoOffset1, 0.1);
    AashtoOffset2 = std::max(AashtoOffset2, 0.1);
    RasRadius1 = std::max(RasRadius1, 1.2 * RasRadius2);
    RasRadius3 = std::max(RasRadius3, 1.2 * RasRadius2);
    RasRadiusAngle1 = std::max(RasRadiusAngle1, 1.0);
    RasRadiusAngle3 = std::max(RasRadiusAngle3, 1.0);
    // The order decides which leg's taper is limited; the other leg's value is left as it is.
    if (NormalOrder)
        TaperLT2 = std::min(Entered.TaperLT2, 2 * TaperRadius);
    else
        TaperLT1 = std::min(Entered.TaperLT1, 2 * TaperRadius);
    // Has to come before Taper2Offset2, whose cap is half of this radius. With Taper2Radius1 = 20
    // and an entered 20 here, the radius becomes 24 and the cap 12; in the other order the cap
    // would be 10.
    Taper2Radius2 = std::max(Taper2Radius2, 1.2 * Taper2Radius1);
    Taper2LT = std::min(Entered.Taper2LT, 2 * Taper2Radius1);
    Taper2Offset2 = std::max(std::min(Entered.Taper2Offset2, 0.5 * Taper2Radius2), 0.1);
}

// ---- TIslandOptions ----

void TIslandOptions::SetMajorDefaults()
{
    *this = TIslandOptions();
    Enabled = true;
    // This flag is more than a label: it selects the ini section and one of the keys when the
    // record is loaded or saved.
    Major = true;
    RadiusIn = 15.0;
    RadiusOut = 15.0;
    RadiusHead = 0.75;
    RadiusTail = 0.75;
    MinWidth = 2.5;
    MaxWidth = 5.0;
    HeadDistance = 2.0;
    SDistance = 40.0;
    EndWidth = 2.5;
    EndWidthDec = 1.0;
    Type = 0;
}

// Resets the whole record before setting the minor values, so nothing of an earlier state
// survives, and clears Major so that later loads and saves use the minor section.
void TIslandOptions::SetMinorDefaults()
{
    *this = TIslandOptions();
    Enabled = true;
    Major = false;
    RadiusIn = 12.0;
    RadiusOut = 12.0;
    RadiusHead = 0.75;
    RadiusTail = 0.75;
    MinWidth = 3.0;
    MaxWidth = 10.0;
    HeadDistance = 2.0;
    SDistance = 20.0;
    EndWidth = 1.5;
    EndWidthDec = 0;
    Type = 0;
}

// Major must be set beforehand, normally by one of the two default setters, since it picks the
// section. Enabled and Major themselves are not read.
void TIslandOptions::LoadFromIni(const TMyIniFile& ini)
{
    const std::string_view s = Major ? MajorIslandSection : MinorIslandSection;
    RadiusIn = ini.ReadFloat(s, "Radius In", RadiusIn);
    RadiusOut = ini.ReadFloat(s, "Radius Out", RadiusOut);
    RadiusHead = ini.ReadFloat(s, "Radius Head", RadiusHead);
    RadiusTail = ini.ReadFloat(s, "Radius Tail", RadiusTail);
    MinWidth = ini.ReadFloat(s, "Min Width", MinWidth);
    // One field serves both kinds but is stored under a different key for each, so the same choice
    // has to be made in SaveToIni.
    MaxWidth = ini.ReadFloat(s, Major ? "Max Width" : "Rot. Distance", MaxWidth);
    HeadDistance = ini.ReadFloat(s, "Head Distance", HeadDistance);
    SDistance = ini.ReadFloat(s, "S Distance", SDistance);
    EndWidth = ini.ReadFloat(s, "End Width", EndWidth);
    EndWidthDec = ini.ReadFloat(s, "End Width Dec", EndWidthDec);
    Type = ini.ReadInteger(s, "Type", Type);
}

// Mirrors LoadFromIni key for key; Enabled and Major are not stored.
void TIslandOptions::SaveToIni(TMyIniFile& ini) const
{
    const std::string_view s = Major ? MajorIslandSection : MinorIslandSection;
    ini.WriteFloat(s, "Radius In", RadiusIn);
    ini.WriteFloat(s, "Radius Out", RadiusOut);
    ini.WriteFloat(s, "Radius Head", RadiusHead);
    ini.WriteFloat(s, "Radius Tail", RadiusTail);
    ini.WriteFloat(s, "Min Width", MinWidth);
    ini.WriteFloat(s, Major ? "Max Width" : "Rot. Distance", MaxWidth);
    ini.WriteFloat(s, "Head Distance", HeadDistance);
    ini.WriteFloat(s, "S Distance", SDistance);
    ini.WriteFloat(s, "End Width", EndWidth);
    ini.WriteFloat(s, "End Width Dec", EndWidthDec);
    ini.WriteInteger(s, "Type", Type);
}

// The opened file is a temporary that lives until the end of the full expression, so it stays
// valid during the whole load.
void TIslandOptions::LoadFromIni() { LoadFromIni(*OpenSettingsForRead()); }

void TIslandOptions::SaveToIni() const
{
    // SaveSettings runs the callback before it returns, so capturing this is enough.
    SaveSettings([this](TMyIniFile& ini) { SaveToIni(ini); });
}

// ---- TIntersectionDefaults ----

void TIntersectionDefaults::SetDefaults()
{
    *this = TIntersectionDefaults();
    // The record has just been replaced by a fresh one, so members not named below hold their
    // initial values and not those of an earlier use.
    Specifications = 1;
    IslandMaxWidth = 3.5;
    IslandWidth = 0;
    IslandEndWidth = 1.0;
    IslandStartArc = 0.5;
    IslandHeadArc = 1.0;
    IslandEndArc = 0.5;
    IslandOpeningWidth = 2.0;
    IslandMargin = 0;
    IslandMinLength = 60.0;
    MainIncLeft = MainIncRight = MainDecLeft = MainDecRight = 1.75;
    LeftTurn = true;
    LeftWaitingLane = true;
    LeftAccelerationLane = false;
    Across = true;
    RightTurn = true;
    RightWaitingLane = false;
    RightAccelerationLane = false;
    RightCorridor = false;
    LeftTurnDecLength = 50.0;
    LeftTurnDecTransLength = 60.0;
    LeftTurnDecLaneWidth = 3.5;
    LeftTurnWidenWidth = 1.75;
    LeftTurnAccLength = 50.0;
    LeftTurnAccTransLength = 60.0;
    LeftTurnAccLaneWidth = 3.5;
    RightTurnDecLength = 90.0;
    RightTurnDecTransLength = 30.0;
    RightTurnDecLaneWidth = 3.75;
    RightTurnDecAuxWidth = 0.5;
    RightTurnAccLength = 90.0;
    RightTurnAccTransLength = 30.0;
    RightTurnAccLaneWidth = 3.75;
    RightTurnAccAuxWidth = 0.5;
    LeftTurnCorridorWidth = 6.0;
    TriangIslandOffset = 0.5;
    TriangIslandRadius = 0.5;
    TriangIslandConstrRadius = 25.0;
    RightTurnCorridorLength = 10.0;
    RightTurnCorridorWidth = 5.5;
    RightCorridor2 = false;
    LeftTurnCorridorWidth2 = 4.5;
    TriangIslandOffset2 = 0.5;
    TriangIslandRadius2 = 0.5;
    TriangIslandConstrRadius2 = 25.0;
    RightTurnCorridorWidth2 = 5.5;
    RoundaboutInnerOffset = 0;
    MedianRadiusOffset = 0;
    // Both widenings start from a fresh record and share the same three measures; the loop works
    // through pointers so that the members themselves are changed.
    for (TWideningOptions* w : {&RWWidening, &SACWidening}) {
        *w = TWideningOptions();
        w->StartDist = 40.0;
        w->Length = 20.0;
        w->Width = 1.0;
    }
    ConnectedType = 0;
    QuarterType = Aashto3;
    RasRadius = 10.0;
    RasRadius2 = 12.0;
    // Derived from RasRadius2, which must be set first: 12 gives 24 here and 36 for RasRadius3.
    // The Ras4 and Taper3 radii below follow the same 2 : 1 : 3 pattern from a middle radius of 8,
    // giving 16 and 24.
    RasRadius1 = 2 * RasRadius2;
    RasRadius3 = 3 * RasRadius2;
    RasRadiusAngle1 = 15.75;
    RasRadiusAngle3 = 20.25;
    // Having no key, this value is untouched by loading and stays until other code sets it.
    Ras4TaperLength = 5.0;
    Ras4Radius2 = 8.0;
    Ras4Radius1 = 2 * Ras4Radius2;
    Ras4Radius3 = 3 * Ras4Radius2;
    Ras4Radius4 = 60.0;
    Ras4RadiusAngle1 = 15.75;
    Ras4RadiusAngle3 = 20.25;
    Ras4RadiusAngle4 = 5.4;
    ClothRadius = 20.0;
    ClothParam1 = 10.0;
    ClothParam2 = 10.0;
    TaperRadius = 15.0;
    TaperOffset1 = 1.2;
    TaperOffset2 = 1.2;
    TaperLT1 = 10.0;
    TaperLT2 = 10.0;
    Taper2Radius1 = 25.0;
    Taper2Radius2 = 100.0;
    Taper2LT = 10.0;
    Taper2Offset = 3.5;
    Taper2Offset2 = 2.0;
    Taper3Radius2 = 8.0;
    Taper3Radius1 = 2 * Taper3Radius2;
    Taper3Radius3 = 3 * Taper3Radius2;
    Taper3Angle1 = 15.75;
    Taper3Angle3 = 20.25;
    Taper3LT = 10.0;
    Taper3Offset = 2.0;
    AashtoRadius1 = 30.0;
    AashtoRadius2 = 6.0;
    AashtoRadius3 = 30.0;
    AashtoOffset1 = 0.8;
    AashtoOffset2 = 0.8;
}

// Starts from the general defaults and overrides only part of them, so the Ras4 and Taper3 corner
// values and the lane, island and widening values stay those of SetDefaults. The call must come
// first, or it would wipe out the overrides.
void TIntersectionDefaults::SetAccessDefaults(bool Entry)
{
    SetDefaults();
    // The exit corner is the wider one: its radii are those of the entry
    // raised by one step (20 to 40 and 40 to 60).
    const double r = Entry ? 20.0 : 40.0, rOuter = Entry ? 40.0 : 60.0;
    Specifications = 0;
    RoundaboutInnerOffset = 0;
    MedianRadiusOffset = 3.0;
    QuarterType = RasSimple;
    RasRadius = r;
    RasRadius1 = rOuter;
    RasRadius2 = r;
    RasRadius3 = rOuter;
    RasRadiusAngle1 = 10.0;
    RasRadiusAngle3 = 10.0;
    ClothRadius = r;
    // Half the radius just set, so 10 for the entry and 20 for the exit; this stays below the cap
    // of 1.5 times the radius in AdjustForAccess.
    ClothParam1 = ClothRadius / 2;
    ClothParam2 = ClothRadius / 2;
    TaperRadius = r;
    TaperOffset1 = 0;
    TaperOffset2 = 0;
    TaperLT1 = 10.0;
    TaperLT2 = 10.0;
    Taper2Radius1 = r;
    Taper2Radius2 = rOuter;
    Taper2LT = 10.0;
    Taper2Offset = 0;
    Taper2Offset2 = 10.0;
    // The outer radii are 2 times the middle one for the entry (40 to 20) and 1.5 times for the
    // exit (60 to 40), both above the factor of 1.2 that AdjustForAccess demands.
    AashtoRadius1 = rOuter;
    AashtoRadius2 = r;
    AashtoRadius3 = rOuter;
    AashtoOffset1 = 10.0;
    AashtoOffset2 = 10.0;
}

// Each read passes the current member as its fallback, so a key absent from the section leaves the
// member alone. To get built-in values for absent keys, set the defaults before the call, as
// LoadIntersectionDefaults does.
void TIntersectionDefaults::LoadFromIni(const TMyIniFile& ini, std::string_view section)
{
    const std::string_view s = SectionOr(section);
    Specifications = ini.ReadInteger(s, "Specifications", Specifications);
    // The stored number selects a corner type, so it is forced into 0 to 7: a stored 9 becomes 7
    // and -1 becomes 0.
    QuarterType = std::clamp(ini.ReadInteger(s, "Quarter Type", QuarterType), 0, 7);
    for (const auto& k : IslandKeys)
        this->*k.Field = ini.ReadFloat(s, k.Key, this->*k.Field);
    // CornerParams() yields the record's corner part by reference, so the member pointers of
    // TCornerParams write straight into this object.
    for (const TRealKey& k : CornerKeys)
        CornerParams().*k.Field = ini.ReadFloat(s, k.Key, CornerParams().*k.Field);
    for (const auto& k : TurnKeys)
        this->*k.Field = ini.ReadBool(s, k.Key, this->*k.Field);
    for (const auto& k : LaneKeys)
        this->*k.Field = ini.ReadFloat(s, k.Key, this->*k.Field);
    for (const auto& k : Corridor1Keys)
        this->*k.Field = ini.ReadFloat(s, k.Key, this->*k.Field);
    RightCorridor2 = ini.ReadBool(s, "Right Corridor 2", RightCorridor2);
    for (const auto& k : Corridor2Keys)
        this->*k.Field = ini.ReadFloat(s, k.Key, this->*k.Field);
    ConnectedType = static_cast<uint8_t>(ini.ReadInteger(s, "Connected Type", ConnectedType));
    ReadWidening(ini, s, "RW Widening", RWWidening);
    ReadWidening(ini, s, "SA C. Widening", SACWidening);
    RoundaboutInnerOffset = ini.ReadFloat(s, "Roundabout Inner Offset", RoundaboutInnerOffset);
    MedianRadiusOffset = ini.ReadFloat(s, "Median Radius Offset", MedianRadiusOffset);
}

// Uses the same tables and section rule as LoadFromIni; a member added by hand to one of the two
// must be added to the other. The order of the calls differs slightly, which does not matter for a
// lookup by key.
void TIntersectionDefaults::SaveToIni(TMyIniFile& ini, std::string_view section) const
{
    const std::string_view s = SectionOr(section);
    ini.WriteInteger(s, "Specifications", Specifications);
    ini.WriteInteger(s, "Quarter Type", QuarterType);
    for (const auto& k : IslandKeys)
        ini.WriteFloat(s, k.Key, this->*k.Field);
    for (const TRealKey& k : CornerKeys)
        ini.WriteFloat(s, k.Key, CornerParams().*k.Field);
    for (const auto& k : TurnKeys)
        ini.WriteBool(s, k.Key, this->*k.Field);
    for (const auto& k : LaneKeys)
        ini.WriteFloat(s, k.Key, this->*k.Field);
    ini.WriteBool(s, "Right Corridor 2", RightCorridor2);
    for (const auto& k : Corridor1Keys)
        ini.WriteFloat(s, k.Key, this->*k.Field);
    for (const auto& k : Corridor2Keys)
        ini.WriteFloat(s, k.Key, this->*k.Field);
    ini.WriteInteger(s, "Connected Type", ConnectedType);
    WriteWidening(ini, s, "RW Widening", RWWidening);
    WriteWidening(ini, s, "SA C. Widening", SACWidening);
    ini.WriteFloat(s, "Roundabout Inner Offset", RoundaboutInnerOffset);
    ini.WriteFloat(s, "Median Radius Offset", MedianRadiusOffset);
}

void TIntersectionDefaults::LoadFromIni(std::string_view section) { LoadFromIni(*OpenSettingsForRead(), section); }

void TIntersectionDefaults::SaveToIni(std::string_view section) const
{
    // The section is captured as a view; that holds because the callback runs before SaveSettings
    // returns.
    SaveSettings([this, section](TMyIniFile& ini) { SaveToIni(ini, section); });
}

// Entry and exit corners are stored in two sections of the same file with the same keys.
// SaveConnected makes the same choice, so the flag must agree between the two calls.
void TIntersectionDefaults::LoadConnected(bool Entry)
{
    LoadFromIni(Entry ? ConnectedOptionsInSection : ConnectedOptionsOutSection);
}

void TIntersectionDefaults::SaveConnected(bool Entry) const
{
    SaveToIni(Entry ? ConnectedOptionsInSection : ConnectedOptionsOutSection);
}

// Takes over the settings of an existing intersection: island and main road widths from w, corner,
// turns and lanes from quarter a. Specifications is not assigned and keeps its value.
void TIntersectionDefaults::AssignFromIntersection(const TIntersectionWide& w, const TIntersectionOptions (&Options)[4],
                                                   int a)
{
    IslandMaxWidth = w.IslandMaxWidth;
    IslandWidth = w.IslandWidth;
    IslandEndWidth = w.IslandEndWidth;
    IslandStartArc = w.IslandStartArc;
    IslandHeadArc = w.IslandHeadArc;
    IslandEndArc = w.IslandEndArc;
    IslandOpeningWidth = w.IslandOpeningWidth;
    IslandMargin = w.IslandMargin;
    // The names differ here: the minimum length is taken from IslandLength2.
    IslandMinLength = w.IslandLength2;
    MainIncLeft = w.MainIncLeft;
    MainIncRight = w.MainIncRight;
    MainDecLeft = w.MainDecLeft;
    MainDecRight = w.MainDecRight;
    // Quarters count from 1 while the array counts from 0: a = 3 reads Options[2]. Values outside
    // 1 to 4 fall to the nearest end, so 0 reads Options[0] and no index leaves the array.
    const TIntersectionOptions& q = Options[std::clamp(a, 1, 4) - 1];
    QuarterType = q.QuarterType;
    // Copies the corner part in one assignment, including Ras4TaperLength, which the ini tables
    // leave out.
    CornerParams() = q.CornerParams();
    LeftTurn = q.LeftTurn;
    LeftWaitingLane = q.LeftWaitingLane;
    LeftAccelerationLane = q.LeftAccelerationLane;
    Across = q.Across;
    RightTurn = q.RightTurn;
    RightWaitingLane = q.RightWaitingLane;
    RightAccelerationLane = q.RightAccelerationLane;
    LeftTurnDecLength = q.LeftTurnDecLength;
    LeftTurnDecTransLength = q.LeftTurnDecTransLength;
    LeftTurnDecLaneWidth = q.LeftTurnDecLaneWidth;
    LeftTurnWidenWidth = q.LeftTurnWidenWidth;
    LeftTurnAccLength = q.LeftTurnAccLength;
    LeftTurnAccTransLength = q.LeftTurnAccTransLength;
    LeftTurnAccLaneWidth = q.LeftTurnAccLaneWidth;
    RightTurnDecLength = q.RightTurnDecLength;
    RightTurnDecTransLength = q.RightTurnDecTransLength;
    RightTurnDecLaneWidth = q.RightTurnDecLaneWidth;
    RightTurnDecAuxWidth = q.RightTurnDecAuxWidth;
    RightTurnAccLength = q.RightTurnAccLength;
    RightTurnAccTransLength = q.RightTurnAccTransLength;
    RightTurnAccLaneWidth = q.RightTurnAccLaneWidth;
    RightTurnAccAuxWidth = q.RightTurnAccAuxWidth;
    ConnectedType = q.ConnectedType;
    // The island flags belong to this record and not to the quarter, so they are put aside before
    // the two assignments overwrite them and restored afterwards.
    const bool rwIsland = RWWidening.IsIslandWidening, sacIsland = SACWidening.IsIslandWidening;
    RWWidening = q.RWWidening;
    SACWidening = q.SACWidening;
    RWWidening.IsIslandWidening = rwIsland;
    SACWidening.IsIslandWidening = sacIsland;
    RoundaboutInnerOffset = q.RoundaboutInnerOffset;
    MedianRadiusOffset = q.MedianRadiusOffset;
    // The chosen quarter fills the second corridor set, although its own members carry no 2 in
    // their names.
    RightCorridor2 = q.RightCorridor;
    LeftTurnCorridorWidth2 = q.LeftTurnCorridorWidth;
    TriangIslandOffset2 = q.TriangIslandOffset;
    TriangIslandRadius2 = q.TriangIslandRadius;
    TriangIslandConstrRadius2 = q.TriangIslandConstrRadius;
    RightTurnCorridorWidth2 = q.RightTurnCorridorWidth;
    // The first corridor set comes from the second quarter whatever a is; for a = 2 both sets are
    // thus filled from the same quarter. The corridor length exists only in this set.
    const TIntersectionOptions& q2 = Options[1];
    RightCorridor = q2.RightCorridor;
    LeftTurnCorridorWidth = q2.LeftTurnCorridorWidth;
    TriangIslandOffset = q2.TriangIslandOffset;
    TriangIslandRadius = q2.TriangIslandRadius;
    TriangIslandConstrRadius = q2.TriangIslandConstrRadius;
    RightTurnCorridorLength = q2.RightTurnCorridorLength;
    RightTurnCorridorWidth = q2.RightTurnCorridorWidth;
}

// ---- the program-wide records ----

TIntersectionDefaults& IntersectionDefaults()
{
    // Built on the first call and only once, even with several threads, so the record is ready for
    // code that runs early in the program. That guard covers the construction, not later changes
    // through the returned reference.
    static TIntersectionDefaults d = [] {
        TIntersectionDefaults r;
        r.SetDefaults();
        return r;
    }();
    return d;
}

TIntersectionDefaults& AccessEntryDefaults()
{
    // The entry record differs from the exit record only in the flag passed on, which selects
    // radii of 20 and 40 instead of 40 and 60.
    static TIntersectionDefaults d = [] {
        TIntersectionDefaults r;
        r.SetAccessDefaults(true);
        return r;
    }();
    return d;
}

TIntersectionDefaults& AccessExitDefaults()
{
    static TIntersectionDefaults d = [] {
        TIntersectionDefaults r;
        r.SetAccessDefaults(false);
        return r;
    }();
    return d;
}

TIslandOptions& MajorIslandDefaults()
{
    static TIslandOptions d = [] {
        TIslandOptions r;
        r.SetMajorDefaults();
        return r;
    }();
    return d;
}

TIslandOptions& MinorIslandDefaults()
{
    static TIslandOptions d = [] {
        TIslandOptions r;
        r.SetMinorDefaults();
        return r;
    }();
    return d;
}

// Resets the records in place before reading, so a repeated call does not carry over earlier
// values for absent keys, and references already handed out remain valid.
void LoadIntersectionDefaults()
{
    IntersectionDefaults().SetDefaults();
    AccessEntryDefaults().SetAccessDefaults(true);
    AccessExitDefaults().SetAccessDefaults(false);
    MajorIslandDefaults().SetMajorDefaults();
    MinorIslandDefaults().SetMinorDefaults();
    try {
        // Opened once and passed to all five loads, so they read from the same file.
        const std::unique_ptr<TMyIniFile> ini = OpenSettingsForRead();
        IntersectionDefaults().LoadFromIni(*ini);
        // These are the sections LoadConnected and SaveConnected use, so access corners saved
        // there are found again here.
        AccessEntryDefaults().LoadFromIni(*ini, ConnectedOptionsInSection);
        AccessExitDefaults().LoadFromIni(*ini, ConnectedOptionsOutSection);
        MajorIslandDefaults().LoadFromIni(*ini);
        MinorIslandDefaults().LoadFromIni(*ini);
    } catch (const EVialtroError& e) {
        // An EVialtroError ends here with a log line, so a settings file that cannot be opened
        // does not stop the caller; exceptions of other types pass through.
        LogLine(std::string("Intersection defaults: settings not read, built-in values kept: ") + e.what());
    }
}

}  // namespace vialtro

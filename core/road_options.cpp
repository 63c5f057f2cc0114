/*
 * Fills, loads, saves and copies the design options of a road. One table, PresetKeys, pairs the
 * key texts with the fields, and LoadFrom and SaveTo both walk it, so a preset is read back under
 * the names it was written with. Loading falls back on whatever the object already holds; a new
 * object, whose numbers start at zero, therefore needs DefaultRoadOptions before Load.
 * DefaultDsLimits reads the curve widths and the design speed, so it has to run after these are
 * set.
 */
#include "core/road_options.h"

#include "core/language.h"
#include "core/log.h"
#include "core/my_ini_file.h"
#include "core/translate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <variant>

namespace vialtro {

namespace {

// One key of a preset section and the field it holds.
struct TPresetKey {
    // Changing this text cuts off presets already saved under the old one: the load finds no such
    // key and keeps the current value.
    const char* Key;
    // The alternative held here decides which read or write call LoadFrom and SaveTo make. A
    // member added to TRoadOptions is neither loaded nor saved until PresetKeys has an entry for
    // it.
    std::variant<std::string TRoadOptions::*, double TRoadOptions::*, int32_t TRoadOptions::*, bool TRoadOptions::*,
                 int>
        Field;  // an int is an index into cDiaName
};

using O = TRoadOptions;

// The keys of a preset in their order in the section.
const TPresetKey PresetKeys[] = {
    {"Options Name", &O::OptionsName},
    {"Road Description", &O::RoadDescription},
    {"Design Speed", &O::DesignSpeed},
    {"Allowed Speed", &O::AllowedSpeed},
    {"Friction Coeff.", &O::Friction},
    {"Turn Type", &O::KorType},
    {"Classic R", &O::Classic_R},
    {"Classic A", &O::Classic_A},
    {"Classic L", &O::Classic_L},
    {"Classic e", &O::Classic_e},
    {"Vehicle Type", &O::VehicleType},
    {"Vehicle Length", &O::VehicleLength},
    {"Road Type", &O::RoadType},
    {"Ground Type", &O::GroundType},
    {"Country Specifications", &O::CountrySpecs},
    {"Corridor Type", &O::CorridorType},
    {"LseForRail", &O::LseForRail},
    {"UniDirectional", &O::UniDirectional},
    {"SameDirection", &O::SameDirection},
    {"RightTrafficDirection", &O::RightTrafficDirection},
    {"ExtCircSlopes", &O::FullHelpPrani},
    {"Pavement Width Left", &O::PlatosLeft},
    {"Pavement Width Right", &O::PlatosRight},
    {"Shoulder Width Left", &O::ErismaLeft},
    {"Shoulder Width Right", &O::ErismaRight},
    {"Median Width Left", &O::NisidaLeft},
    {"Median Width Right", &O::NisidaRight},
    {"Circ. Width Left", &O::PlatosCircLeft},
    {"Circ. Width Right", &O::PlatosCircRight},
    {"Boundaries Follow Axes", &O::OriogrFollowAxes},
    {"Median Follow Axes", &O::NisidesFollowAxes},
    {"Emerg. Lane Width Left", &O::LeaLeft},
    {"Emerg. Lane Width Right", &O::LeaRight},
    {"Sec. Axis Left", &O::SecAxisLeft},
    {"Sec. Axis Right", &O::SecAxisRight},
    {"Circ. Lane", &O::CircLane},
    {"Swept. Path Dist. Left", &O::SweptPathDistLeft},
    {"Swept. Path Dist. Right", &O::SweptPathDistRight},
    {"Max Superel. of Curve", &O::MaxEpCurve},
    {"Left Superel. on Straight", &O::EpNormLeft},
    {"Right Superel. on Straight", &O::EpNormRight},
    {"Left Shoulder Superel.", &O::EpErismaLeft},
    {"Right Shoulder Superel.", &O::EpErismaRight},
    {"Edge Superel. Difference", &O::EpiklDiff},
    {"Superel. on Curve Ext.", &O::EpiklOuterCurve},
    {"Shoulder Superel. Type", &O::EpiklErismaType},
    {"Ds Min", &O::DsMin},
    {"Ds Max", &O::DsMax},
    {"Added slope", &O::DsCycle},
    {"Superel. variation", &O::EpiklInLine},
    {"Superel. Calc. Type", &O::EpCalcType},
    {"Uni. Pavement Superel.", &O::EniaiaEpiklish},
    {"Min Line Length", &O::MinLineLength},
    {"Merge Dist. on Same Dir.", &O::UnionDistOmoropes},
    {"Merge Dist. on Opp. Dir.", &O::UnionDistAntiropes},
    {"AASHTO Half Slope", &O::AASHTOHalfKlisi},
    {"SuperElevation", &O::SuperElevation},
    {"Setting Out on Straights", &O::DiaLineStep},
    {"Setting Out on Curves", &O::DiaCurveStep},
    {"Min Space on Segment End", &O::DiaRestLength},
    {"Min Dist. from Cardinal", &O::DiaFixedDist},
    {"Insert E", &O::DiaInsertEpsillon},
    {"Insert CS", &O::DiaInsertOmega},
    {"Insert D", &O::DiaInsertDelta},
    {"Start Sec. No", &O::DiaStartDiaNo},
    {"Symm. Setting Out Straights", &O::DiaSymmPiknOnLine},
    {"Symm. Setting Out No", &O::DiaSymmPiknOnLineNo},
    {"Symm. Setting Out on Start", &O::DiaSymmPiknOnStart},
    {"Section Zone Length", &O::DiaZoneLength},
    {"Section Zone Width Left", &O::DiaZoneWidthLeft},
    {"Section Zone Width Right", &O::DiaZoneWidthRight},
    {"Symm. Setting Out Curves", &O::DiaSymmPiknOnCurve},
    {"Simple Setting Out", &O::DiaRawPikn},
    {"Simple Setting Out with Cardinals", &O::DiaRawInsertCardinals},
    {"Add Lse Sections", &O::DiaAddLseSections},
    {"Slope Max Sampling Step", &O::SlopeMaxSamplingStep},
    {"Slope Min Sampling Step", &O::SlopeMinSamplingStep},
    {"Slope Color Scale Index", &O::SlopeColorScaleIndex},
    {"Needed Vis. Length Mul.", &O::NeededVisLengthMul},
    {"NormalDia Name", 0},
    {"FirstDia Name", 8},
    {"LastDia Name", 9},
    {"KorDia Name", 10},
    {"ADia Name", 1},
    {"EDia Name", 2},
    {"VDia Name", 3},
    {"DDia Name", 4},
    {"VTDia Name", 5},
    {"ETDia Name", 6},
    {"ATDia Name", 7},
    {"InterDia Name", 11},
    {"InterHelpDia Name", 12},
};

// Whether a value text reads as a real that is not finite ("nan", "inf").
bool NonFiniteText(std::string text)
{
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos)
        return false;
    text.erase(0, b);
    // std::from_chars takes a leading minus but no plus, so "+inf" would fail to parse if the sign
    // stayed.
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // "-inf" parses and gives true; "60" parses but is finite, and "abc" does not parse, so both
    // give false.
    return r.ec == std::errc() && !std::isfinite(v);
}

std::string StationName(std::string_view key, bool alt)
{
    // Station code 0 has an empty key; it stays an empty name without a lookup.
    if (key.empty())
        return {};
    return alt ? TranslateTextTo(key, 1) : TranslateText(key);
}

}  // namespace

void DefaultRoadOptions(TRoadOptions& o, bool AltNames)
{
    // Translated at the time of the call, so a later change of language does not alter the name
    // already stored.
    o.OptionsName = TranslateText("Δρόμος");
    o.RoadDescription.clear();
    o.DesignSpeed = 60;
    o.AllowedSpeed = 60;
    o.Friction = 0.12;
    o.KorType = 1;
    o.Classic_R = 200;
    o.Classic_A = 100;
    o.Classic_L = 50;
    o.Classic_e = 0.52;
    o.VehicleType = 1;
    o.VehicleLength = 8;
    // Taken from a program-wide setting, not a constant, so two calls can give different defaults
    // if that setting changes in between.
    o.CountrySpecs = CountrySpecification;
    o.RoadType = 1;
    o.GroundType = 0;
    o.CorridorType = 0;
    o.LseForRail = true;
    o.UniDirectional = false;
    o.SameDirection = true;
    o.RightTrafficDirection = true;
    o.FullHelpPrani = false;
    o.PlatosLeft = o.PlatosRight = 5.25;
    o.ErismaLeft = o.ErismaRight = 0.75;
    o.NisidaLeft = o.NisidaRight = 0;
    o.PlatosCircLeft = o.PlatosCircRight = 3.75;
    o.OriogrFollowAxes = false;
    o.NisidesFollowAxes = true;
    o.LeaLeft = o.LeaRight = 1.5;
    o.SecAxisLeft = o.SecAxisRight = 0;
    o.CircLane = 3.75;
    o.SweptPathDistLeft = o.SweptPathDistRight = 0;
    o.MaxEpCurve = 7;
    o.EpNormLeft = o.EpNormRight = 2.5;
    o.EpErismaLeft = o.EpErismaRight = 4;
    o.EpiklDiff = 8;
    o.EpiklOuterCurve = 6;
    o.EpiklErismaType = 1;
    // These two are fixed numbers, not the result of DefaultDsLimits. With the widths and speed
    // set above (3.75 and 60), a call to it would replace 0.4 and 1.6 by 0.375 and 1.5.
    o.DsMin = 0.4;
    o.DsMax = 1.6;
    o.DsCycle = 2;
    o.EpiklInLine = 50;
    o.EpCalcType = 1;
    o.EniaiaEpiklish = 2;
    o.MinLineLength = 0;
    o.UnionDistOmoropes = o.UnionDistAntiropes = 10;
    o.AASHTOHalfKlisi = true;
    o.SuperElevation = 0.16;
    o.DiaLineStep = o.DiaCurveStep = 20;
    o.DiaRestLength = 1;
    o.DiaInsertEpsillon = false;
    o.DiaInsertOmega = true;
    o.DiaInsertDelta = true;
    o.DiaStartDiaNo = 1;
    o.DiaSymmPiknOnLine = false;
    o.DiaSymmPiknOnLineNo = 3;
    o.DiaSymmPiknOnStart = false;
    o.DiaZoneLength = 10;
    o.DiaZoneWidthLeft = o.DiaZoneWidthRight = 25;
    // This field has no entry in PresetKeys, so loading a preset leaves the value as it is here.
    o.DiaDEMSecPointsReduction = 0.005;
    o.DiaSymmPiknOnCurve = true;
    o.DiaRawPikn = false;
    o.DiaRawInsertCardinals = false;
    o.DiaAddLseSections = false;
    o.SlopeMaxSamplingStep = 1;
    o.SlopeMinSamplingStep = 0.05;
    o.SlopeColorScaleIndex = 0;
    o.NeededVisLengthMul = 1;
    const bool alt = AltNames && CurrentLanguageIndex() == 0;
    // Indexed by station code, the same index that the "Dia Name" entries of PresetKeys carry, so
    // reordering one without the other would swap names. The loop below runs to the size of
    // cDiaName, so this array must be at least as long.
    static constexpr std::string_view Keys[13] = {
        "",           "Α#Station Name#",  "Ε#Station Name#",  "Ω#Station Name#", "Δ#Station Name#",
        "Ω'#Station Name#", "Ε'#Station Name#", "Α'#Station Name#", "ΑΑ#Station Name#", "ΑΤ#Station Name#",
        "Κ#Station Name#",  "I",                "I"};
    // Codes 11 and 12 take their text as it stands; the lower codes go through StationName and
    // follow the language.
    for (size_t i = 0; i < o.cDiaName.size(); ++i)
        o.cDiaName[i] = i >= 11 ? std::string(Keys[i]) : StationName(Keys[i], alt);
}

void DefaultDsLimits(TRoadOptions& o)
{
    const double b = std::max(o.PlatosCircLeft, o.PlatosCircRight);
    const double v = o.DesignSpeed;
    // The lower bound of a band belongs to it: 100 gives band 0, 80 gives 1, 60 gives 2, and
    // anything slower gives 3.
    const int band = v >= 100 ? 0 : v >= 80 ? 1 : v >= 60 ? 2 : 3;
    static constexpr double Wide[4] = {0.9, 1.0, 1.6, 2.0};
    static constexpr double Narrow[4] = {0.2, 0.25, 0.4, 0.5};
    o.DsMin = 0.1 * b;
    // From a width of 4 up, DsMax depends on the speed alone; below that it is a share of the
    // width. At 4 the two rules meet in bands 1 to 3 (4 * 0.25 = 1.0), while in band 0 the value
    // steps from just under 0.8 to 0.9.
    o.DsMax = b >= 4 ? Wide[band] : b * Narrow[band];
}


// The kinds have gaps (3 to 9, 12 to 19 and 24 are refused), so a range test would not do. A new
// kind has to be listed here, or LoadFrom will turn it down when a preset holds it.
bool IsCurveKind(int32_t k)
{
    switch (k) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 11:
    case 20:
    case 21:
    case 22:
    case 23:
    case 25:
        return true;
    default:
        return false;
    }
}

bool TRoadOptions::LoadFrom(const TMyIniFile& ini, std::string_view Section)
{
    // Tested before the first assignment, which is what leaves the object untouched on false.
    if (!ini.SectionExists(Section))
        return false;
    for (const TPresetKey& k : PresetKeys) {
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                // A plain int can only be an index into cDiaName, since the int32_t fields are
                // held as member pointers, a different type. The index is not range-checked, so
                // entries of the table must stay within 0 to 12.
                if constexpr (std::is_same_v<F, int>) {
                    std::string& v = cDiaName[static_cast<size_t>(field)];
                    v = ini.ReadString(Section, k.Key, v);
                } else {
                    // Has to be a reference: the branches below assign through it, and the "Turn
                    // Type" test compares its address.
                    auto& v = this->*field;
                    using V = std::remove_reference_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>) {
                        v = ini.ReadString(Section, k.Key, v);
                    } else if constexpr (std::is_same_v<V, double>) {
                        // This test only decides about the log line; the value stored comes from
                        // ReadFloat below. A missing key reads as empty text here and logs
                        // nothing.
                        if (NonFiniteText(ini.ReadString(Section, k.Key, "")))
                            LogLine("Road preset " + std::string(Section) + ": \"" + k.Key +
                                    "\" is not a finite number; kept");
                        v = ini.ReadFloat(Section, k.Key, v);
                    } else if constexpr (std::is_same_v<V, int32_t>) {
                        const int32_t r = ini.ReadInteger(Section, k.Key, v);
                        // Comparing addresses singles out KorType among the int32_t fields, as the
                        // visitor sees only a type and a reference. With KorType at 1, a stored 24
                        // is logged and 1 stays, while a stored 25 is taken.
                        if (&v == &KorType && !IsCurveKind(r))
                            LogLine("Road preset " + std::string(Section) + ": \"Turn Type\" " +
                                    std::to_string(r) + " is no curve kind; kept");
                        else
                            v = r;
                    } else {
                        // Bool is simply what remains, so a further member type in the variant
                        // would need its own branch above this one.
                        v = ini.ReadBool(Section, k.Key, v);
                    }
                }
            },
            k.Field);
    }
    return true;
}

bool TRoadOptions::Load(const std::filesystem::path& FileName, std::string_view Section)
{
    // A file that is read as empty has no sections, so LoadFrom then returns false and the options
    // stay as they were.
    const std::unique_ptr<TMyIniFile> ini = OpenSettingsFile(FileName);
    return LoadFrom(*ini, Section);
}

// Changes only the settings object it is given and leaves UpdateFile to the caller, so several
// presets can be put into one object before a single update.
void TRoadOptions::SaveTo(TMyIniFile& ini, std::string_view Section) const
{
    for (const TPresetKey& k : PresetKeys) {
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                if constexpr (std::is_same_v<F, int>) {
                    ini.WriteString(Section, k.Key, cDiaName[static_cast<size_t>(field)]);
                } else {
                    // The method is const, so the type carries const as well as the reference;
                    // both must be stripped for the comparisons below to match.
                    const auto& v = this->*field;
                    using V = std::remove_cvref_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>)
                        ini.WriteString(Section, k.Key, v);
                    else if constexpr (std::is_same_v<V, double>)
                        ini.WriteFloat(Section, k.Key, v);
                    else if constexpr (std::is_same_v<V, int32_t>)
                        ini.WriteInteger(Section, k.Key, v);
                    else
                        ini.WriteBool(Section, k.Key, v);
                }
            },
            k.Field);
    }
}

void TRoadOptions::Save(const std::filesystem::path& FileName, std::string_view Section) const
{
    // With an error code, create_directories reports a failure here instead of throwing. The code
    // is not looked at, so Save goes on to the file either way.
    std::error_code ec;
    // A bare file name has no parent path, and there is no folder to make for it.
    if (FileName.has_parent_path())
        std::filesystem::create_directories(FileName.parent_path(), ec);
    TMyIniFile ini(FileName);
    SaveTo(ini, Section);
    ini.UpdateFile();
}

// DsMin and DsMax are not part of this group, although DefaultDsLimits derives them from the curve
// widths copied here. After copying widths alone, the limits still belong to the old widths until
// they are computed or copied too.
void TRoadOptions::CopyWidthsFrom(const TRoadOptions& s)
{
    PlatosLeft = s.PlatosLeft;
    PlatosRight = s.PlatosRight;
    ErismaLeft = s.ErismaLeft;
    ErismaRight = s.ErismaRight;
    NisidaLeft = s.NisidaLeft;
    NisidaRight = s.NisidaRight;
    PlatosCircLeft = s.PlatosCircLeft;
    PlatosCircRight = s.PlatosCircRight;
    OriogrFollowAxes = s.OriogrFollowAxes;
    NisidesFollowAxes = s.NisidesFollowAxes;
    LeaLeft = s.LeaLeft;
    LeaRight = s.LeaRight;
    SecAxisLeft = s.SecAxisLeft;
    SecAxisRight = s.SecAxisRight;
    CircLane = s.CircLane;
    SweptPathDistLeft = s.SweptPathDistLeft;
    SweptPathDistRight = s.SweptPathDistRight;
}

// Copies DsMin and DsMax as they stand, without fitting them to this road's own widths and speed.
// A field added to the group needs its own line here, since nothing ties this list to PresetKeys
// or to the struct.
void TRoadOptions::CopySlopesFrom(const TRoadOptions& s)
{
    MaxEpCurve = s.MaxEpCurve;
    EpNormLeft = s.EpNormLeft;
    EpNormRight = s.EpNormRight;
    EpErismaLeft = s.EpErismaLeft;
    EpErismaRight = s.EpErismaRight;
    EpiklDiff = s.EpiklDiff;
    EpiklOuterCurve = s.EpiklOuterCurve;
    EpiklErismaType = s.EpiklErismaType;
    DsMin = s.DsMin;
    DsMax = s.DsMax;
    DsCycle = s.DsCycle;
    EpiklInLine = s.EpiklInLine;
    EpCalcType = s.EpCalcType;
    EniaiaEpiklish = s.EniaiaEpiklish;
    MinLineLength = s.MinLineLength;
    UnionDistOmoropes = s.UnionDistOmoropes;
    UnionDistAntiropes = s.UnionDistAntiropes;
    AASHTOHalfKlisi = s.AASHTOHalfKlisi;
    SuperElevation = s.SuperElevation;
}

}  // namespace vialtro

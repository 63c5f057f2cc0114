// The options of direct ramps and loops: the tangent length of a ramp's
// curve, the program's two default sets with their settings sections, and
// their exchange with the diverge record of an interchange.
#include "core/folders.h"
#include "core/log.h"
#include "core/my_ini_file.h"
#include "geometry/clothoid.h"
#include "road/plan_junctions.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace vialtro {

// Tangent length of one end of the curve, in the unit of DstRadius. Deflection is in degrees;
// atStart picks the entering clothoid (DstParam), otherwise the leaving one (DstParam2) is
// measured. With no clothoid and no D1Length it comes down to R·tan(d/2): R = 100 and 90 degrees
// give 100.
double TRampOptions::TangentLength(double deflection, bool atStart, bool symmetric, bool single) const
{
    const double R = DstRadius;
    double A1 = DstParam, L1 = 0, e1 = 0;
    double A2 = DstParam2, L2 = 0, e2 = 0;
    // A parameter out of range completes nothing: no length and no shift.
    const bool fits1 = KlothParams(R, A1, L1, e1, 0);
    const bool fits2 = KlothParams(R, A2, L2, e2, 0);
    // The measured end's values are copied here, before the single case below zeroes the opposite
    // shift.
    const double A = atStart ? A1 : A2, L = atStart ? L1 : L2, e = atStart ? e1 : e2;
    double x = 0, y = 0, M = 0, rSinTau = 0, tau = 0;
    if (atStart ? fits1 : fits2)
        KlothElements(R, L, A, e, x, y, M, rSinTau, tau);
    // With a single transition the far end has no shift, so only e1 or e2 of the measured end
    // remains in the difference below.
    if (single)
        (atStart ? e2 : e1) = 0;
    const double d = deflection * std::numbers::pi / 180;
    // Unequal shifts move the arc off the bisector, which shortens one tangent and lengthens the
    // other by (e1 - e2) / sin(d). With e1 = 1, e2 = 0 and 90 degrees the start tangent loses 1
    // and the end tangent gains 1. Testing for a positive deflection also keeps a zero angle out
    // of the division.
    const double f = deflection > 0 && !symmetric ? (e1 - e2) / std::sin(d) : 0;
    return (R + e) * std::tan(d / 2) + M - (atStart ? f : -f) + D1Length;
}

// The one program-wide set, built on the first call. Callers get a reference, so a change made
// through it is seen by everyone who asks later.
TDirectRampOptions& DirectRampDefaults()
{
    static TDirectRampOptions options;
    return options;
}

TLoopOptions& LoopDefaults()
{
    static TLoopOptions options;
    return options;
}

void DefaultDirectRampOptions(TDirectRampOptions& Options) { Options = TDirectRampOptions(); }

void DefaultLoopOptions(TLoopOptions& Options) { Options = TLoopOptions(); }

namespace {

// Both sets use the same ramp keys, so the section name alone keeps them apart in the file.
// Renaming one would leave stored values unread.
const char* const DirectSection = "Direct Ramp Options";
const char* const LoopSection = "Loop Options";

// Pairs a settings key with the field it fills, so that loading and saving walk one table and
// cannot disagree on a key's spelling.
struct TRampKey {
    const char* Key;
    double TRampOptions::*Field;
};

// The thirteen reals in the file's order.
const TRampKey RampKeys[] = {
    {"Main Road Lane Width", &TRampOptions::SrcRoadLane},
    {"Main Road Trans. Lane Width", &TRampOptions::SrcRoadTransLEA},
    {"Deceleration Length", &TRampOptions::DecelerationLength},
    {"Transition Length", &TRampOptions::TransLength},
    {"Div. Road Width", &TRampOptions::DstRoadWidth},
    {"Div. Road Shoulder", &TRampOptions::DstRoadErisma},
    {"Div. Road Trans. Lane Width", &TRampOptions::DstRoadLEA},
    {"Div. Road Widen Length", &TRampOptions::DstWidenLength},
    {"Div Road Radius", &TRampOptions::DstRadius},
    {"Div Road In Cloth. Param.", &TRampOptions::DstParam},
    {"Common Length", &TRampOptions::D1Length},
    {"Main Total Road Lane Width", &TRampOptions::SrcTotalRoadLane},
    {"Div Road Out Cloth. Param.", &TRampOptions::DstParam2},
};

// The passed value is both the default for the read and the answer when the file gives an infinity
// or a NaN, so a bad entry keeps the current option.
double ReadFinite(const TMyIniFile& ini, const char* section, const char* key, double value)
{
    const double v = ini.ReadFloat(section, key, value);
    return std::isfinite(v) ? v : value;
}

// Fields without a usable entry keep what o held before. The radius floor is applied after the
// loop and so covers a kept radius too: 3 becomes 5.
void LoadRamp(TRampOptions& o, const TMyIniFile& ini, const char* section)
{
    for (const TRampKey& k : RampKeys)
        o.*k.Field = ReadFinite(ini, section, k.Key, o.*k.Field);
    // The curve needs a radius.
    if (o.DstRadius < 5)
        o.DstRadius = 5;
}

void SaveRamp(const TRampOptions& o, TMyIniFile& ini, const char* section)
{
    for (const TRampKey& k : RampKeys)
        ini.WriteFloat(section, k.Key, o.*k.Field);
}

// The settings file to read: "Vialtro.ini", or "Pelvo.ini" while that is
// missing.
std::unique_ptr<TMyIniFile> OpenForReading()
{
    const std::filesystem::path current = SettingsFolder / "Vialtro.ini";
    // The error_code form does not throw; a failed check counts as missing and leads to the older
    // name.
    std::error_code ec;
    return OpenSettingsFile(std::filesystem::exists(current, ec) ? current : SettingsFolder / "Pelvo.ini");
}

// Runs write on the opened settings and then calls UpdateFile once. The target is "Vialtro.ini"
// even when the values were read from "Pelvo.ini". A failure to create the folder does not throw
// here.
template <class F>
void SaveSettings(F&& write)
{
    std::error_code ec;
    std::filesystem::create_directories(SettingsFolder, ec);
    TMyIniFile ini(SettingsFolder / "Vialtro.ini");
    write(ini);
    ini.UpdateFile();
}

// Carries the thirteen shared fields only; the distance fields of a direct ramp have no place in
// the record. RampOptionsFromDiverge is the mirror image, so a new shared field belongs in both
// and in RampKeys.
void ToDiverge(const TRampOptions& o, TDivergeRec& r)
{
    r.SrcRoadLane = o.SrcRoadLane;
    r.SrcRoadTransLEA = o.SrcRoadTransLEA;
    r.DecelerationLength = o.DecelerationLength;
    r.TransLength = o.TransLength;
    r.DstRoadWidth = o.DstRoadWidth;
    r.DstRoadErisma = o.DstRoadErisma;
    r.DstRoadLEA = o.DstRoadLEA;
    r.DstWidenLength = o.DstWidenLength;
    r.DstRadius = o.DstRadius;
    r.DstParam = o.DstParam;
    r.D1Length = o.D1Length;
    r.SrcTotalRoadLane = o.SrcTotalRoadLane;
    r.DstParam2 = o.DstParam2;
}

}  // namespace

void LoadDirectRampOptions(TDirectRampOptions& Options, const TMyIniFile& ini)
{
    LoadRamp(Options, ini, DirectSection);
    Options.UseDist = ini.ReadBool(DirectSection, "On Distance", Options.UseDist);
    Options.Dist = ReadFinite(ini, DirectSection, "Distance", Options.Dist);
    Options.ExtraDist = ReadFinite(ini, DirectSection, "Extra Distance", Options.ExtraDist);
}

void LoadLoopOptions(TLoopOptions& Options, const TMyIniFile& ini) { LoadRamp(Options, ini, LoopSection); }

void SaveDirectRampOptions(const TDirectRampOptions& Options, TMyIniFile& ini)
{
    SaveRamp(Options, ini, DirectSection);
    ini.WriteBool(DirectSection, "On Distance", Options.UseDist);
    ini.WriteFloat(DirectSection, "Distance", Options.Dist);
    ini.WriteFloat(DirectSection, "Extra Distance", Options.ExtraDist);
}

void SaveLoopOptions(const TLoopOptions& Options, TMyIniFile& ini) { SaveRamp(Options, ini, LoopSection); }

// The opened file is a temporary that lives until the whole call has returned, long enough for the
// reading.
void LoadDirectRampOptions(TDirectRampOptions& Options) { LoadDirectRampOptions(Options, *OpenForReading()); }

void LoadLoopOptions(TLoopOptions& Options) { LoadLoopOptions(Options, *OpenForReading()); }

void SaveDirectRampOptions(const TDirectRampOptions& Options)
{
    SaveSettings([&Options](TMyIniFile& ini) { SaveDirectRampOptions(Options, ini); });
}

void SaveLoopOptions(const TLoopOptions& Options)
{
    SaveSettings([&Options](TMyIniFile& ini) { SaveLoopOptions(Options, ini); });
}

void DirectRampOptionsToDiverge(const TDirectRampOptions& Options, TDivergeRec& Rec) { ToDiverge(Options, Rec); }

void LoopOptionsToDiverge(const TLoopOptions& Options, TDivergeRec& Rec) { ToDiverge(Options, Rec); }

// Taking the base type lets it serve ramps and loops alike; a direct ramp's UseDist, Dist and
// ExtraDist stay as they were.
void RampOptionsFromDiverge(TRampOptions& Options, const TDivergeRec& Rec)
{
    Options.SrcRoadLane = Rec.SrcRoadLane;
    Options.SrcRoadTransLEA = Rec.SrcRoadTransLEA;
    Options.DecelerationLength = Rec.DecelerationLength;
    Options.TransLength = Rec.TransLength;
    Options.DstRoadWidth = Rec.DstRoadWidth;
    Options.DstRoadErisma = Rec.DstRoadErisma;
    Options.DstRoadLEA = Rec.DstRoadLEA;
    Options.DstWidenLength = Rec.DstWidenLength;
    Options.DstRadius = Rec.DstRadius;
    Options.DstParam = Rec.DstParam;
    Options.D1Length = Rec.D1Length;
    Options.SrcTotalRoadLane = Rec.SrcTotalRoadLane;
    Options.DstParam2 = Rec.DstParam2;
}

// Both sets go back to their built-in values first, so nothing from an earlier load survives where
// a key is missing. If the first load throws, the loop load is skipped and the loops keep their
// built-in values.
void LoadDefaultRampOptions()
{
    DefaultDirectRampOptions(DirectRampDefaults());
    DefaultLoopOptions(LoopDefaults());
    try {
        LoadDirectRampOptions(DirectRampDefaults());
        LoadLoopOptions(LoopDefaults());
    } catch (const std::exception& e) {
        LogLine(std::string("Ramp options not read: ") + e.what());
    }
}

}  // namespace vialtro

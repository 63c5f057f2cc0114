#include "core/road_options.h"

#include "core/language.h"
#include "core/translate.h"

#include <algorithm>

namespace vialtro {

namespace {

std::string StationName(std::string_view key, bool alt)
{
    if (key.empty())
        return {};
    return alt ? TranslateTextTo(key, 1) : TranslateText(key);
}

}  // namespace

void DefaultRoadOptions(TRoadOptions& o, bool AltNames)
{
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
    static constexpr std::string_view Keys[13] = {
        "",           "Α#Station Name#",  "Ε#Station Name#",  "Ω#Station Name#", "Δ#Station Name#",
        "Ω'#Station Name#", "Ε'#Station Name#", "Α'#Station Name#", "ΑΑ#Station Name#", "ΑΤ#Station Name#",
        "Κ#Station Name#",  "I",                "I"};
    for (size_t i = 0; i < o.cDiaName.size(); ++i)
        o.cDiaName[i] = i >= 11 ? std::string(Keys[i]) : StationName(Keys[i], alt);
}

void DefaultDsLimits(TRoadOptions& o)
{
    const double b = std::max(o.PlatosCircLeft, o.PlatosCircRight);
    const double v = o.DesignSpeed;
    const int band = v >= 100 ? 0 : v >= 80 ? 1 : v >= 60 ? 2 : 3;
    static constexpr double Wide[4] = {0.9, 1.0, 1.6, 2.0};
    static constexpr double Narrow[4] = {0.2, 0.25, 0.4, 0.5};
    o.DsMin = 0.1 * b;
    o.DsMax = b >= 4 ? Wide[band] : b * Narrow[band];
}

}  // namespace vialtro

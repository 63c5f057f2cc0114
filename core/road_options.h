#pragma once
// TRoadOptions: the design options of a road (speeds, the curve given to new
// vertices, widths, superelevation rules, station setting-out, slope
// sampling, the names of special stations), and the program's built-in
// values of them. The road templates hold the same options by name.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vialtro {

struct TRoadOptions {
    std::string OptionsName;
    std::string RoadDescription;
    double DesignSpeed = 0;
    double AllowedSpeed = 0;
    double Friction = 0;
    int32_t KorType = 0;  // curve kind of new vertices
    double Classic_R = 0, Classic_A = 0, Classic_L = 0, Classic_e = 0;
    int32_t VehicleType = 0;
    double VehicleLength = 0;
    std::string CountrySpecs;
    int32_t RoadType = 0;
    int32_t GroundType = 0;
    int32_t CorridorType = 0;  // 1 for a rail corridor
    bool LseForRail = false;
    bool UniDirectional = false;
    bool SameDirection = false;
    bool RightTrafficDirection = false;
    bool FullHelpPrani = false;
    double PlatosLeft = 0, PlatosRight = 0;          // pavement widths
    double ErismaLeft = 0, ErismaRight = 0;          // shoulder widths
    double NisidaLeft = 0, NisidaRight = 0;          // median widths
    double PlatosCircLeft = 0, PlatosCircRight = 0;  // widths in curves
    bool OriogrFollowAxes = false;
    bool NisidesFollowAxes = false;
    double LeaLeft = 0, LeaRight = 0;  // hard-shoulder lanes
    double SecAxisLeft = 0, SecAxisRight = 0;
    double CircLane = 0;
    double SweptPathDistLeft = 0, SweptPathDistRight = 0;
    double MaxEpCurve = 0;  // percent
    double EpNormLeft = 0, EpNormRight = 0;
    double EpErismaLeft = 0, EpErismaRight = 0;
    double EpiklDiff = 0;
    double EpiklOuterCurve = 0;
    int32_t EpiklErismaType = 0;
    double DsMin = 0, DsMax = 0;
    double DsCycle = 0;
    double EpiklInLine = 0;
    int32_t EpCalcType = 0;  // the run-off rule, 1, 2 or 3
    int32_t EniaiaEpiklish = 0;
    double MinLineLength = 0;
    double UnionDistOmoropes = 0, UnionDistAntiropes = 0;
    bool AASHTOHalfKlisi = false;
    double SuperElevation = 0;
    double DiaLineStep = 0, DiaCurveStep = 0;
    double DiaRestLength = 0;
    double DiaFixedDist = 0;
    bool DiaInsertEpsillon = false, DiaInsertOmega = false, DiaInsertDelta = false;
    int32_t DiaStartDiaNo = 0;
    bool DiaSymmPiknOnLine = false;
    int32_t DiaSymmPiknOnLineNo = 0;
    bool DiaSymmPiknOnStart = false;
    double DiaZoneLength = 0;
    double DiaZoneWidthLeft = 0, DiaZoneWidthRight = 0;
    double DiaDEMSecPointsReduction = 0;
    bool DiaSymmPiknOnCurve = false;
    bool DiaRawPikn = false;
    bool DiaRawInsertCardinals = false;
    bool DiaAddLseSections = false;
    double SlopeMaxSamplingStep = 0, SlopeMinSamplingStep = 0;
    int32_t SlopeColorScaleIndex = 0;
    double NeededVisLengthMul = 0;
    // The name prefixes of special stations by code: 1 the start of a curve
    // group, 7 its end, 8 and 9 the road's first and last station ...
    std::array<std::string, 13> cDiaName;

    // Reads the preset of a section of a settings file, every key defaulting
    // to the current value; false, with nothing changed, when the section is
    // missing. A real that is not finite and a "Turn Type" that is no curve
    // kind keep the current value (a log line says so). An unreadable file
    // is set aside and read as empty.
    bool Load(const std::filesystem::path& FileName, std::string_view Section);
    // The same from a settings object already open.
    bool LoadFrom(const class TMyIniFile& ini, std::string_view Section);
    // Writes every key of the preset into the section (other keys and
    // sections stay), making the file's folder when it is missing.
    void Save(const std::filesystem::path& FileName, std::string_view Section) const;
    void SaveTo(class TMyIniFile& ini, std::string_view Section) const;
    // The width group: pavement to circulating widths, the two follow-axes
    // switches, and the emergency lanes to the swept-path distances.
    void CopyWidthsFrom(const TRoadOptions& Src);
    // The superelevation group, MaxEpCurve to SuperElevation.
    void CopySlopesFrom(const TRoadOptions& Src);
    bool operator==(const TRoadOptions&) const = default;
};

// Whether a value is one of the curve kinds of a road vertex.
bool IsCurveKind(int32_t korType);

// Fills every field with the built-in values (DiaFixedDist is kept). With
// AltNames, and the interface in the table's first language, the station
// names take their alternative forms.
void DefaultRoadOptions(TRoadOptions& Options, bool AltNames = false);
// DsMin and DsMax from the larger width in curves and the design speed.
void DefaultDsLimits(TRoadOptions& Options);

}  // namespace vialtro

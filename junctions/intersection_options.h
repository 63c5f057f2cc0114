#pragma once
// The design options of intersections and accesses: the corner parameters,
// the options of one quarter (TIntersectionOptions), the teardrop island of
// one side (TIslandOptions), a widening group of an access quarter
// (TWideningOptions), and the program-wide defaults new intersections take
// (TIntersectionDefaults), with their sections of the settings file.
//
// Units: lengths, widths, offsets and radii in metres, angles in degrees; an
// LT value is a taper ratio (length per unit of lateral shift).
#include "core/real_point.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vialtro {

class TMyIniFile;

// Corner types (QuarterType).
inline constexpr int32_t RasSimple = 0;  // one arc
inline constexpr int32_t Ras3 = 1;       // three arcs by angles
inline constexpr int32_t Aashto3 = 2;    // three arcs by offsets
inline constexpr int32_t Taper = 3;      // taper, arc, taper
inline constexpr int32_t Cloth = 4;      // clothoid, arc, clothoid
inline constexpr int32_t Taper2 = 5;     // taper and two arcs
inline constexpr int32_t Ras4 = 6;       // four arcs with an optional taper
inline constexpr int32_t Taper3 = 7;     // three arcs and a taper

// The 39 corner parameters, one block in this order.
struct TCornerParams {
    double RasRadius = 0, RasRadius1 = 0, RasRadius2 = 0, RasRadius3 = 0, RasRadiusAngle1 = 0, RasRadiusAngle3 = 0;
    double Ras4TaperLength = 0, Ras4Radius1 = 0, Ras4Radius2 = 0, Ras4Radius3 = 0, Ras4Radius4 = 0;
    double Ras4RadiusAngle1 = 0, Ras4RadiusAngle3 = 0, Ras4RadiusAngle4 = 0;
    double ClothRadius = 0, ClothParam1 = 0, ClothParam2 = 0;
    double TaperRadius = 0, TaperOffset1 = 0, TaperOffset2 = 0, TaperLT1 = 0, TaperLT2 = 0;
    double Taper2Radius1 = 0, Taper2Radius2 = 0, Taper2LT = 0, Taper2Offset = 0, Taper2Offset2 = 0;
    double Taper3Radius1 = 0, Taper3Radius2 = 0, Taper3Radius3 = 0, Taper3Angle1 = 0, Taper3Angle3 = 0;
    double Taper3LT = 0, Taper3Offset = 0;
    double AashtoRadius1 = 0, AashtoRadius2 = 0, AashtoRadius3 = 0, AashtoOffset1 = 0, AashtoOffset2 = 0;

    TCornerParams& CornerParams() { return *this; }
    const TCornerParams& CornerParams() const { return *this; }
    bool operator==(const TCornerParams&) const = default;
};

// A widening group of an access quarter: the carriageway widening
// (RWWidening) or the island widening (SACWidening).
struct TWideningOptions {
    bool Enabled = false;
    double StartDist = 0;
    double Length = 0;
    double Width = 0;
    double R1 = 0, R2 = 0;
    int32_t Type = 0;  // the widening element's law
    bool IsIslandWidening = false;
    bool operator==(const TWideningOptions&) const = default;
};

// The options of one quarter of an intersection. The inherited corner
// parameters are the working values the corner solutions read; Entered
// holds them as entered or defaulted.
struct TIntersectionOptions : TCornerParams {
    int32_t QuarterType = 0;
    TCornerParams Entered;
    bool LeftTurn = false, LeftWaitingLane = false, LeftAccelerationLane = false, Across = false;
    bool RightTurn = false, RightWaitingLane = false, RightAccelerationLane = false;
    bool RightCorridor = false;
    double LeftTurnDecLength = 0, LeftTurnDecTransLength = 0, LeftTurnDecLaneWidth = 0, LeftTurnWidenWidth = 0;
    double LeftTurnAccLength = 0, LeftTurnAccTransLength = 0, LeftTurnAccLaneWidth = 0;
    double RightTurnDecLength = 0, RightTurnDecTransLength = 0, RightTurnDecLaneWidth = 0, RightTurnDecAuxWidth = 0;
    double RightTurnAccLength = 0, RightTurnAccTransLength = 0, RightTurnAccLaneWidth = 0, RightTurnAccAuxWidth = 0;
    double LeftTurnCorridorWidth = 0, TriangIslandOffset = 0, TriangIslandRadius = 0, TriangIslandConstrRadius = 0;
    double RightTurnCorridorLength = 0, RightTurnCorridorWidth = 0;
    bool Active = false;
    TRealPoint MarkPoint;
    uint8_t ConnectedType = 0;
    TWideningOptions RWWidening, SACWidening;
    // Filled by the calculation only, never stored.
    double DeckWidthMain = 0, DeckWidthSec = 0, ShoulderWidthMain = 0, ShoulderWidthSec = 0;
    double RoundaboutInnerOffset = 0, MedianRadiusOffset = 0;

    void KeepEntered() { Entered = CornerParams(); }
    void RestoreEntered() { CornerParams() = Entered; }
    // Clamps the working corner parameters of an access quarter from the
    // entered ones; NormalOrder tells which taper ratio is the corner's
    // secondary end. Entered is left as it is.
    void AdjustForAccess(bool NormalOrder);

    // The tangent length of the quarter's corner at a deflection x
    // (degrees, 90 at a right angle) on its entry side (FirstSide) or exit
    // side: from the vertex of the two road lines to where the corner
    // leaves the line. X and Y receive the far end of the element that
    // adjoins the line there, from the tangent point along the line towards
    // the vertex and across it into the corner (0 where the type has
    // none). NoAsymmetry leaves out the term that unequal side shifts add
    // (types 0 to 5). Types 6 and 7 at a deflection within 1e-9 of 0 or
    // 180 degrees, and types outside 0..7, have no tangent length:
    // undefined (-98765).
    double TangentLengthAndOffsets(double x, double& X, double& Y, bool FirstSide, bool NoAsymmetry) const;
    double TangentLength(double x, bool FirstSide, bool NoAsymmetry) const;
    // The tangent length of an at-grade corner at a deflection Delta
    // (degrees) on the main-road leg (First) or the secondary-road leg, the
    // parameters read as at-grade values (clothoid parameters A, taper
    // offsets and ratios). Types 6 and 7 within 1e-9 of a straight or
    // reversed deflection, and types outside 0..7, do not fit: undefined.
    double CornerTangentLength(double Delta, bool First) const;
};

// The teardrop island of one side.
struct TIslandOptions {
    bool Enabled = true;
    bool ForceSmall = false;
    bool HideZebra = false;
    bool Major = true;
    double RadiusIn = 0, RadiusOut = 0, RadiusHead = 0, RadiusTail = 0;
    double MinWidth = 0, MaxWidth = 0, HeadDistance = 0, SDistance = 0;
    double EndWidth = 0, EndWidthDec = 0;
    int32_t Type = 0;

    void SetMajorDefaults();
    void SetMinorDefaults();
    // The keyed fields of section "Major Island Options" (Major set) or
    // "Minor Island Options"; a missing key or a value that does not
    // convert keeps the field.
    void LoadFromIni(const TMyIniFile& ini);
    void SaveToIni(TMyIniFile& ini) const;
    // The same on "Vialtro.ini" in the settings folder (reading from
    // "Pelvo.ini" there while "Vialtro.ini" is missing).
    void LoadFromIni();
    void SaveToIni() const;
    bool operator==(const TIslandOptions&) const = default;
};

// The defaults of new intersections and accesses.
struct TIntersectionDefaults : TCornerParams {
    int32_t Specifications = 0;
    double IslandMaxWidth = 0, IslandWidth = 0, IslandEndWidth = 0, IslandStartArc = 0, IslandHeadArc = 0;
    double IslandEndArc = 0, IslandOpeningWidth = 0, IslandMargin = 0, IslandMinLength = 0;
    double MainIncLeft = 0, MainIncRight = 0, MainDecLeft = 0, MainDecRight = 0;
    bool LeftTurn = false, LeftWaitingLane = false, LeftAccelerationLane = false, Across = false;
    bool RightTurn = false, RightWaitingLane = false, RightAccelerationLane = false, RightCorridor = false;
    double LeftTurnDecLength = 0, LeftTurnDecTransLength = 0, LeftTurnDecLaneWidth = 0, LeftTurnWidenWidth = 0;
    double LeftTurnAccLength = 0, LeftTurnAccTransLength = 0, LeftTurnAccLaneWidth = 0;
    double RightTurnDecLength = 0, RightTurnDecTransLength = 0, RightTurnDecLaneWidth = 0, RightTurnDecAuxWidth = 0;
    double RightTurnAccLength = 0, RightTurnAccTransLength = 0, RightTurnAccLaneWidth = 0, RightTurnAccAuxWidth = 0;
    double LeftTurnCorridorWidth = 0, TriangIslandOffset = 0, TriangIslandRadius = 0, TriangIslandConstrRadius = 0;
    double RightTurnCorridorLength = 0, RightTurnCorridorWidth = 0;
    bool RightCorridor2 = false;
    double LeftTurnCorridorWidth2 = 0, TriangIslandOffset2 = 0, TriangIslandRadius2 = 0;
    double TriangIslandConstrRadius2 = 0, RightTurnCorridorWidth2 = 0;
    double RoundaboutInnerOffset = 0, MedianRadiusOffset = 0;
    TWideningOptions RWWidening, SACWidening;
    uint8_t ConnectedType = 0;
    int32_t QuarterType = 0;

    // The built-in values of an at-grade intersection.
    void SetDefaults();
    // SetDefaults, then the values of an access entry (Entry) or exit.
    void SetAccessDefaults(bool Entry);
    // Every keyed field from the section (empty: "Intersection Options");
    // a missing key or a value that does not convert keeps the field, a
    // corner type outside 0..7 is clamped into it.
    void LoadFromIni(const TMyIniFile& ini, std::string_view section = {});
    void SaveToIni(TMyIniFile& ini, std::string_view section = {}) const;
    // The same on the settings file: read from "Vialtro.ini" in the
    // settings folder, or "Pelvo.ini" there while it is missing; written to
    // "Vialtro.ini" (created when missing).
    void LoadFromIni(std::string_view section = {});
    void SaveToIni(std::string_view section = {}) const;
    // "Connected Intersection Options In" (Entry) or "... Out".
    void LoadConnected(bool Entry);
    void SaveConnected(bool Entry) const;
    // Copies the options of an intersection's quarter a (1..4) and its
    // intersection-wide values into the defaults; the first corridor set
    // always comes from quarter 2 (the exit island of the defaults page).
    // Specifications, the island-widening flags, Entered, Active and
    // MarkPoint are not touched.
    struct TIntersectionWide {
        double IslandMaxWidth, IslandWidth, IslandEndWidth, IslandStartArc, IslandHeadArc, IslandEndArc;
        double IslandOpeningWidth, IslandMargin, IslandLength2, MainIncLeft, MainIncRight, MainDecLeft,
            MainDecRight;
    };
    void AssignFromIntersection(const TIntersectionWide& wide, const TIntersectionOptions (&Options)[4], int a);
};

inline constexpr std::string_view IntersectionOptionsSection = "Intersection Options";
inline constexpr std::string_view ConnectedOptionsInSection = "Connected Intersection Options In";
inline constexpr std::string_view ConnectedOptionsOutSection = "Connected Intersection Options Out";
inline constexpr std::string_view MajorIslandSection = "Major Island Options";
inline constexpr std::string_view MinorIslandSection = "Minor Island Options";

// The program-wide defaults, alive for the whole run.
TIntersectionDefaults& IntersectionDefaults();
TIntersectionDefaults& AccessEntryDefaults();
TIntersectionDefaults& AccessExitDefaults();
TIslandOptions& MajorIslandDefaults();
TIslandOptions& MinorIslandDefaults();

// Start-up: the five defaults from their built-in values, then the settings
// file over them, the island sections included (so that confirmed island
// defaults survive a restart). A settings file that cannot be read leaves
// the built-in values.
void LoadIntersectionDefaults();

}  // namespace vialtro

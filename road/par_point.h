#pragma once
// TParPoint: one point of a road's parallel line: its station, the line's
// offset there, its plan position and the transition law of the stretch
// that starts at it (the widening it belongs to). The setters keep the plan
// position in step with station and offset and keep the line in station
// order, unless the point's position is fixed (OldMethod).
#include "core/real_point.h"
#include "document/cloneable.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TObjectInspector;
class TParLine;
class TStream;

// The transition codes of a stretch (_ID1 ends at the point, _ID2 starts).
inline constexpr uint8_t ParStraight = 2;
inline constexpr uint8_t ParArcIn = 21, ParArcOut = 22;
inline constexpr uint8_t ParQuadIn = 33, ParQuadOut = 34;
inline constexpr uint8_t ParCubicIn = 35, ParCubicOut = 36;
inline constexpr uint8_t ParBlend = 37;
// Whether the code measures _Ld from the widening's start (entry) or to its
// end (exit).
bool IsEntryCode(int code);
bool IsExitCode(int code);

class TParPoint : public TCloneable {
public:
    explicit TParPoint(TParLine* aOwner);

    TParLine* Line() const;
    // The 1-based number and the count: "n / c".
    std::string GetPointNoStr() const;
    int GetId1Integer() const { return _ID1; }
    int GetId2Integer() const { return _ID2; }
    bool PenIsUp() const { return _PenUp != 0; }
    int ColorInteger() const { return Color; }
    std::string ObjectName() const;
    std::string ObjectIdentifier() const { return "Road line point"; }
    // Position, distance from the previous point and hiding; the transition
    // data on the debug page with the internal features on.
    void RegisterProperties(TObjectInspector& oi);

    // ---- setters (each marks the project changed) ----
    void _SetXth(double val);
    void _SetW(double val);
    void _SetX(double val);
    void _SetY(double val);
    void _SetR(double val);
    void _SetPenUp(uint8_t val);
    void SetPenUp(bool val) { _SetPenUp(val ? 1 : 0); }
    void _SetID1(uint8_t val);
    void _SetID2(uint8_t val);
    void Translate(double XOff, double YOff, double ZOff);
    void Rotate(double XOff, double YOff, double sina, double cosa);
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY);

    // The fixed-size record of the point inside its line's multi-record.
    void SaveToStream(TStream& St) const;
    // Reads the record's fields in order; the fields a short record lacks
    // keep their values, non-finite reals become -98765.
    void LoadFromStream(TStream& St);
    // The bytes of the record.
    static constexpr int32_t RecordSize = 165;

    double _X = Undefined, _Y = Undefined;
    double _Xth = Undefined;
    double _W = Undefined;
    double _R = 0;
    double _StartW = 0, _StopW = 0;
    double _Ld = 0;
    bool _FixNext = false;
    uint8_t _PenUp = 0;
    uint8_t _ID1 = 0, _ID2 = 0;
    int32_t Top = 0;
    uint8_t idd1 = 0, idd2 = 0, Code = 0;
    bool OldMethod = false;
    bool FollowAxis = true;
    uint8_t Color = 0;
    int32_t lType = 0;
    double DistFromPrev = 0;

    // True when the point still stands where its station and offset put it
    // on the axis (the position its last station or width made, untouched
    // since), with that offset from the axis: the road's outline check
    // reads the point's distance from the axis from it.
    bool MadeFromItsStation(double& Offset) const;

private:
    void Changed() const;
    // The position just made from the station and the offset (none when
    // the axis gave no point there).
    void KeepMadeAt(int Koryfi, double Offset);
    double MadeX = Undefined, MadeY = Undefined, MadeOffset = Undefined;
    // The offset from the axis: W plus the parent line's offset at the
    // station when it has one.
    double AxisOffset(double xth) const;
};

}  // namespace vialtro

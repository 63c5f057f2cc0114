#pragma once
// TQuarterRec: the corner solutions of one road line of an intersection for
// its four quarters, every field indexed by the quarter 1 to 4. Quarters 1
// and 3 lie on the main road's left, 2 and 4 on its right; 1 and 2 before
// the crossing along the main road, 3 and 4 after it. A corner runs from its
// main-road leg (Main) to its secondary-road leg (Sec).
//
// TConnectedQuarterRec: the access geometry of one quarter, a row of 63
// eight-byte fields numbered from 0 (a point takes two, x then y) with a flag
// byte in field 6.
#include "core/real_point.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vialtro {

class TStream;

// Four values, one per quarter, indexed 1 to 4 (an index outside that range
// is held to it).
template <class T>
struct TQuarterArray {
    std::array<T, 4> V{};
    T& operator[](int q) { return V[static_cast<size_t>(std::clamp(q, 1, 4) - 1)]; }
    const T& operator[](int q) const { return V[static_cast<size_t>(std::clamp(q, 1, 4) - 1)]; }
    bool operator==(const TQuarterArray&) const = default;
};

inline bool operator==(const TRealPoint& a, const TRealPoint& b) { return a.xi == b.xi && a.yi == b.yi; }

struct TQuarterRec {
    TQuarterArray<TRealPoint> Cross, Main, Sec, Kor;
    TQuarterArray<double> R, Param1, Param2, A1, A2;
    TQuarterArray<TRealPoint> Center;
    TQuarterArray<bool> RValid;
    TQuarterArray<double> R1, R2, R3, R4, TapLength;
    TQuarterArray<double> A11, A12, A23, A33, A34, A23b;
    TQuarterArray<TRealPoint> Main2, Sec2, Sec3, Sec3T, MainOrig, Main2Orig;
    TQuarterArray<TRealPoint> Center1, Center2, Center3, Center4;

    bool operator==(const TQuarterRec&) const = default;

    // One record of the stream: the 16 points Cross, Main, Sec and Kor of
    // the four quarters, then per quarter one nested record of its arc (R,
    // A1, A2, Center, Param1, Param2), then per quarter one nested record
    // of its other curve values (R1, R2, R3, A11, A12, A23, A33, Main2,
    // Sec2, Center1, Center2, Center3, R4, A34, Sec3, Center4, Sec3T,
    // TapLength, RValid as a byte, MainOrig, Main2Orig, A23b); doubles
    // little-endian, points x then y. Reading: a short record leaves the
    // fields it lacks, a real that is not finite reads as undefined, and
    // the last three values of a quarter first take Sec3, Center4 and A23,
    // which is what a record written before they existed keeps.
    void SaveToStream(TStream& St) const;
    bool LoadFromStream(TStream& St);
};

struct TConnectedQuarterRec {
    static constexpr int FieldCount = 63;
    std::array<double, FieldCount> Field{};  // field 6 is the flag below
    uint8_t Flag = 0;

    // The fields by name: doubles and the first of the two fields of a
    // point (x, then y), in the order of the record; Crossed is the flag.
    enum TFieldNo : int {
        fStartWidth = 0, fStartXth = 1, fSecLimitXth = 2, fSecWidth = 3, fWideningOffset = 4,
        fEffectiveLength = 5, fAngle1 = 7, fAngle3 = 8, fRadius = 9, fRadius1 = 10, fRadius3 = 11,
        fMainAngle = 12, fCenter = 13, fCenter1 = 15, fCenter3 = 17, fPI = 19, fStart = 21, fMid1 = 23,
        fMid2 = 25, fMid3 = 27, fMid4 = 29, fEffectivePoint = 31, fSecTangent = 33, fMainEdgePoint = 35,
        fMainAxisPoint = 37, fDeckCorner = 39, fCornerPoint = 41, fLandTakeCorner = 43,
        fHelperSlopeCorners = 45, fMainSlopeCorners = 53
    };
    double& At(TFieldNo f) { return Field[static_cast<size_t>(f)]; }
    double At(TFieldNo f) const { return Field[static_cast<size_t>(f)]; }
    bool Crossed() const { return Flag != 0; }
    void SetCrossed(bool v) { Flag = v ? 1 : 0; }

    double& WidthInOut() { return Field[0]; }
    double& ApproachWidth() { return Field[3]; }
    double& WideningLength() { return Field[4]; }
    double& AxisInputAngle() { return Field[12]; }
    // The point that begins at a field number.
    TRealPoint PointAt(int field) const { return {Field[static_cast<size_t>(field)], Field[static_cast<size_t>(field) + 1]}; }
    void SetPointAt(int field, TRealPoint p)
    {
        Field[static_cast<size_t>(field)] = p.xi;
        Field[static_cast<size_t>(field) + 1] = p.yi;
    }
    bool operator==(const TConnectedQuarterRec&) const = default;

    // One nested record of the 40 stored reals and the flag; the corner
    // end points from field 39 on and fields 40 and 43 onwards are
    // recomputed by the calculation and not stored.
    void SaveToStream(TStream& St) const;
    bool LoadFromStream(TStream& St);
};

}  // namespace vialtro

#pragma once
// Offsets carried between the frames of two sections of one composite
// structure (a composite section and its sub-sections): shifted by the
// difference of their distances from the main road (negated when the
// source runs reversed), mirrored when one of them runs reversed and the
// other does not.
namespace vialtro {

class TCurve;
class TDiatomh;
class TEmbado;
class TSecPoint;

// The marks a point keeps when it is copied between the sections of a
// group: pen-up, branch, kind and side of kind, side and dimension marks.
void CopyGroupPointMarks(const TSecPoint& from, TSecPoint& to);

// X of the source section's frame in the target's frame.
double TransferX(const TDiatomh& source, const TDiatomh& target, double X);
// Every point of the curve carried over, then its points ordered clockwise.
void TransferCurveX(const TDiatomh& source, const TDiatomh& target, TCurve& curve);
// Every point of the area carried over; the point order stays.
void TransferAreaX(const TDiatomh& source, const TDiatomh& target, TEmbado& area);

}  // namespace vialtro

#pragma once
// A drawing of the drawings library: a name and an ordered list of points,
// relative to the drawing's base point (its first point), with the record
// layout of the library's project block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TStream;

struct TLibPoint {
    double X = 0;
    double Y = 0;

    // One record holding X and Y. Loading keeps the values of a record that
    // is cut short and reads a value that is not finite as -98765; false
    // when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;
};

// The name of a new drawing: "Νέα γραμμή βιβλιοθήκης", translated.
std::string DefaultLibCurveName();

class TLibCurve {
public:
    TLibCurve();

    int32_t Count() const { return static_cast<int32_t>(PList.size()); }
    // Point i (0-based); nullptr outside 0..Count-1.
    TLibPoint* GetPoint(int32_t i) const;
    // Inserted before index when the list is not empty and index lies in
    // 0..Count-1, else appended.
    TLibPoint* NewPoint(int32_t index, double X, double Y);
    void Clear() { PList.clear(); }
    // aTo emptied, given the name and copies of the points.
    void CopyTo(TLibCurve& aTo) const;
    void ReversePointOrder();
    // Positive when the points run counter-clockwise about their lowest
    // (then rightmost) vertex, 0 below three points; a last point on the
    // first within akribeia is left out.
    double Orientation(double akribeia) const;
    // Reversed when the points run counter-clockwise; an open line is closed
    // from far below for the test. Fewer than two points never change.
    void MakeClockWise(double akribeia);
    void MakeAntiClockWise(double akribeia);
    // Whether points i and j lie within t of each other in X and in Y
    // (strictly).
    bool Coincide(int32_t i, int32_t j, double t) const;

    // The line record (name, point count) and then one record per point.
    // Loading empties the points first and stops where the records end;
    // false when no line record follows. Complete tells whether every point
    // counted came.
    bool LoadFromStream(TStream& St, bool* Complete = nullptr);
    void SaveToStream(TStream& St) const;

    std::string Name;
    std::vector<std::unique_ptr<TLibPoint>> PList;

private:
    // Reversed when the orientation has the sign given.
    void Orient(double akribeia, bool reverseWhenPositive);
};

}  // namespace vialtro

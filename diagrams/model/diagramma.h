#pragma once
// A diagram: one quantity of a road set given as a function of the station
// (widths, offsets, crossfalls, clearances, curvature, superelevation or a
// user's quantity), a list of points between which values are
// interpolated. The code says which quantity it is and chooses how values
// between the points are found:
//   codes ±1, ±2, ±3, ±8  ramps between constant values, each end shaped by
//                         the vertex's transition kind (pCode) with R as its
//                         parameter;
//   code 15               the radius of the plan road's element there;
//   other codes           straight runs, rounded at a vertex by a circle of
//                         its radius R (stations and values in one plane).
// Stations are metres from the road set's start chainage.
//
// Points are held in ascending station; two stations within 0.0005 count
// as equal, so equal stations may repeat (a step). The segment of a station
// is the first one that holds it. Queries allocate nothing; the stations
// are searched by halving once the diagram has seen that they ascend, a
// check made again after every change (the points are changed only through
// the diagram, and a point handed out by Point() counts as changed). A
// diagram answers one thread at a time: a query keeps the segment it found
// for the next one.
#include "core/real_point.h"
#include "core/stream.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TDiagrammata;

struct TDiagrammaPoint {
    double X = 0;  // station, the sort key
    double Y = 0;
    double R = 0;           // rounding radius, transition parameter, or a second value
    int32_t pCode = 0;      // transition kind, or the generating program's mark
    int32_t I1 = 0, I2 = 0; // the generating program's indices
    double HorX = Undefined, HorY = Undefined;  // the plan point of the axis there
};

// The stored point record: R, X, Y, pCode, I1, I2, HorX, HorY.
inline constexpr int32_t DiagrammaPointRecordSize = 52;
// Two stations closer than this are the same key.
inline constexpr double DiagrammaKeyTolerance = 0.0005;

class TDiagramma {
public:
    explicit TDiagramma(TDiagrammata* aDiagrammata = nullptr) : Diagrammata(aDiagrammata) {}

    TDiagrammata* Diagrammata;  // not owned
    int32_t Code = -1;
    std::string Name;
    bool ReadOnly = false;

    int32_t Count() const { return static_cast<int32_t>(FPoints.size()); }
    // A negative index counts from the end; nullptr outside the list.
    const TDiagrammaPoint* iPoint(int32_t i) const;
    // The same for changing it: the diagram counts as changed.
    TDiagrammaPoint* Point(int32_t i);
    const std::vector<TDiagrammaPoint>& Points() const { return FPoints; }

    // Inserted at Idx without ordering (appended when Idx is negative or
    // past the end); the caller keeps the order.
    TDiagrammaPoint& NewPoint(double x, double y, int32_t Idx = -1);
    TDiagrammaPoint& NewPointXth(double xth, double y, int32_t Idx = -1);
    // Inserted in station order, after the points of an equal station.
    TDiagrammaPoint& AddPoint(int32_t Idx, double x, double y, double r);
    TDiagrammaPoint& AddPointXth(int32_t Idx, double xth, double y, double r);
    void DeletePoint(int32_t i);
    void ClearPoints();

    // The start chainage of the set's road set, 0 without one.
    double StartKilometer() const;
    double Xth(const TDiagrammaPoint& p) const { return p.X + StartKilometer(); }
    void SetXth(TDiagrammaPoint& p, double xth) const { p.X = xth - StartKilometer(); }

    // -98765 where the diagram gives no value.
    double ValueAt(double KmAA) const;
    // A station within Ext before 0 or after the last point (anywhere
    // beyond them when Ext is 0) pulled onto that end first.
    double ExtValueAt(double KmAA, double Ext) const;
    double SlopeAt(double KmAA) const;
    // The slope of the polygon's segment at the station: the index of its
    // later point, or -1 with Slope left alone.
    int32_t PolySlopeAt(double KmAA, double& Slope) const;
    // The interpolated value and second value of a clearance diagram (code
    // 6 or -6); both -98765 first.
    bool YRValueAt(double KmAA, double& YValue, double& RValue) const;
    // Where the rounding at point p begins and ends; false without points
    // or for p not below the last index.
    bool GetArcPoints(int32_t p, double& XS, double& XE) const;
    // The points where the diagram bends, both ends included; valid until
    // the diagram changes.
    std::vector<const TDiagrammaPoint*> FindStraightLines() const;

    void Translate(double XOff, double YOff);
    void CopyTo(TDiagramma& cln) const;
    // Appends copies of the points.
    void CopyPointsTo(TDiagramma& cln) const;
    // Every station becomes EndKmPos - station, in ascending order again.
    void InvertDiagram(double EndKmPos);
    bool CalculateLimits(double& MinX, double& MinY, double& MaxX, double& MaxY) const;
    // The name without a leading word "Διάγραμμα".
    std::string NameShort() const;

    void SaveToStream(TStream& St) const;
    // Appends the stored points, sorted by station (equal keys keep their
    // order); a stored diagram always loads as not read-only. False when
    // the header record is missing.
    bool LoadFromStream(TStream& St);

    // The first segment i with X[i] <= s <= X[i+1], -1 when none: found by
    // halving, and by the scan from the first point it answers for.
    int32_t Segment(double s) const;
    int32_t SegmentByScan(double s) const;

private:
    struct TRounding {
        bool Round = false;
        double Cx = 0, Cy = 0, T1x = 0, T2x = 0;
    };
    int32_t FindSegment(double s) const;
    TRounding RoundingAt(int32_t v, int32_t a, int32_t b) const;
    double OnRounding(const TRounding& r, int32_t v, double s, double straight) const;
    double RoundingSlope(const TRounding& r, int32_t v, double s, double straight) const;
    double Straight(int32_t i, int32_t j, double s) const;
    double ArcValue(int32_t i, double s) const;
    double ArcSlope(int32_t i, double s) const;
    double TransitionValue(int32_t i, double s) const;
    bool VertexValue(int32_t v, int32_t a, int32_t b, double s, bool leading, double& value) const;
    double RadiusValue(double s) const;
    double SnapToEnds(double s) const;
    void Changed() { ++FModCount; }
    void CheckAscending() const;

    std::vector<TDiagrammaPoint> FPoints;
    uint64_t FModCount = 1;
    // The stations of the last check, whether they ascend, and a guess for
    // the next search (checked before it is used). Values are asked for on
    // the work threads at once (the sections of a pass): the check is made
    // under a lock by the first of them, the others see it whole once its
    // count is stored. A copy searches afresh.
    struct TSearch {
        TSearch() = default;
        TSearch(const TSearch&) {}
        TSearch& operator=(const TSearch&)
        {
            Checked.store(0);
            Last.store(-1);
            return *this;
        }
        std::atomic<uint64_t> Checked{0};
        bool Ascending = false;
        std::vector<double> Stations;
        std::atomic<int32_t> Last{-1};
    };
    mutable TSearch FSearch;
};

}  // namespace vialtro

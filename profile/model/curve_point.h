#pragma once
// TCurvePoint: one vertex of a drawn grade line. A straight stretch ends at
// a plain point, a vertical curve at an arc point that carries the circle.
// TCurvePointList: the computed points of a grade line and the lookups of
// the finished line (tangents and vertical curves) at a station.
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TStream;

class TCurvePoint : public TCloneable {
public:
    explicit TCurvePoint(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}

    // False when no record came (the fields keep their values).
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    bool isArc = false;  // the piece from the previous point to this one is an arc
    double f = 0;        // direction (degrees) from the arc's centre to this point
    double cx = -98765.0;
    double cy = -98765.0;
    double x = -98765.0;
    double y = -98765.0;
    double Radious = 0;
    bool Ok = true;  // the curve on this side of its PI fits
    bool isInterpolation = false;
    bool isBreak = false;
    bool isClockWise = false;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

class TCurvePointList {
public:
    int64_t Count() const { return static_cast<int64_t>(FItems.size()); }
    TCurvePoint* GetItem(int64_t i) const { return FItems[static_cast<size_t>(i)].get(); }
    TCurvePoint* operator[](int64_t i) const { return GetItem(i); }
    void SetItem(int64_t i, std::unique_ptr<TCurvePoint> item)
    {
        FItems[static_cast<size_t>(i)] = std::move(item);
        Changed();
    }
    TCurvePoint* Add(std::unique_ptr<TCurvePoint> item);
    TCurvePoint* Insert(int64_t i, std::unique_ptr<TCurvePoint> item);
    void Delete(int64_t i);
    // The point at i given up without freeing it.
    std::unique_ptr<TCurvePoint> Extract(int64_t i);
    void Clear();
    // Every point's record, as each point writes its own; outside an open
    // record they go as one run of the same bytes.
    void SaveToStream(TStream& St) const;
    // Up to n points of owner read at once while their records are plain
    // ones of the layout written now, appended; the points read. From the
    // first record that is not (or that the block cuts short) the caller
    // reads record by record.
    int32_t LoadRun(TStream& St, int32_t n, TCloneable* owner);
    // Tells the list that its points were changed in place (the lookups
    // keep a flat copy of the pieces, made again after every change through
    // the list's own operations).
    void Changed() { FPrepared = false; }

    // The elevation of the finished line at a station: the index of the
    // first piece whose stations hold the station and that has a point
    // there, else of the first piece that holds it within 0.0005 of its
    // ends and has a point there, or -1 with aY -98765. Remembers the piece in
    // LastAcquired, so that lookups at increasing stations resume where the
    // last one ended; the answer never depends on it.
    int YatX(double aX, double& aY);
    // The slope in per cent (per mille when PerMil) of the piece YatX takes
    // at the station: an arc's tangent there, a straight's own grade; 1, or
    // -1 with slope 0 where the line has no elevation. hint has no effect.
    int SlopeAtX(double ax, double& slope, bool PerMil = false, int hint = 0);

    int LastAcquired = -1;

private:
    // Piece i from point i-1 (A) to point i (B), as the lookups read it.
    struct TPiece {
        double ax, ay, bx, by;
        double slope;  // (by - ay) / (bx - ax) of a straight piece
        // The grade a straight piece lies on, its slope: the tangent of the
        // vertical curve it leaves or meets where one fits there, else its
        // slope. Between two curves that touch, the straight is a few 1e-14
        // m long, and the slope of its rounded ends is anything (50 % where
        // the grade is -2 %).
        double grade;
        double cx, cy, r2;  // the circle of an arc piece
        // The arc side of the chord: a point P of the circle lies on the arc
        // when cross(P - O, U) >= 0 (O = A, U = B - A when cross(A - C,
        // B - C) > 0, else O = B, U = A - B).
        double ox, oy, ux, uy;
        // What rounding may take from that cross product: the circle's
        // points are formed as cy -+ h, numbers of the size of the centre
        // and the radius, so that by a flat curve's ends (R 1e9: 1e-7 from
        // its chord within 0.3 m of them) they may fall just off the arc.
        double slack;
        bool arc;
    };
    void Prepare() const;
    bool Holds(int i, double aX) const { return aX > FPieces[i].ax - 0.0005 && aX < FPieces[i].bx + 0.0005; }
    // Over ascending stations, the first piece from index 1 whose end lies
    // beyond aX less the tolerance (the point count when none): the piece
    // hint or the one after it when it is that one, else by bisection over
    // the pieces of the station's bucket, or over all of them for a station
    // outside the buckets.
    int FirstPiece(double aX, int hint) const;
    // The first piece in lo .. hi-1 whose end lies beyond aX less the
    // tolerance, else hi.
    int FirstEndBeyond(int lo, int hi, double aX) const;
    int PieceElevation(int i, double aX, double& aY) const;

    std::vector<std::unique_ptr<TCurvePoint>> FItems;
    mutable std::vector<TPiece> FPieces;
    // The end of piece i plus the tolerance (minus infinity at 0), as the
    // bisection reads them.
    mutable std::vector<double> FEnds;
    mutable std::vector<int> FBuckets;
    mutable double FBucketStart = 0, FBucketScale = 0;  // 1 / the bucket width
    mutable bool FPrepared = false;
    mutable bool FAscending = true;
};

}  // namespace vialtro

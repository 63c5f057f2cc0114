#pragma once
// Ordinate lines: TLine is a polyline whose points stay sorted by x, so that
// it describes a value y along an abscissa x (a quantity along the stations
// of a road). The mass-haul diagram, the profile's clearance computations,
// the safety table and the profile sight-distance search use it.
//
// Several points may share one x: they form a vertical step, through which
// the line jumps from the y at which it arrives to the y at which it leaves.
// The first point of a step is its head (EndOfProperty names the step's last
// point); the others name the head in BelongsTo; their y values run strictly
// one way from the head to the end.
//
// The line marks its peaks (local maxima and minima, flat tops and bottoms
// included) and its horizontal runs, and keeps its signed area (the polygon
// of its points closed from the last back to the first: positive for a
// valley below the closing edge, negative for a hill). The marks and the
// area are brought up to date when they are read after an insertion, so that
// building a line of n points costs n insertions, not n recomputations.
//
// Every comparison of coordinates uses the tolerance 1e-4; 1e100 stands for
// no value (plus infinity) and -1e100 for minus infinity.
#include "core/container_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

// A line on which an operation cannot be carried out (its perimeters
// cannot be traced).
class ELineError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

inline constexpr double LineInfinity = 1e100;

// 0 when |a - b| < 1e-4, 1 when a > b, else 2.
int CompareReal1e4(double a, double b);
// a <= b <= c or c <= b <= a, each <= within 1e-4.
bool BetweenReal1e4(double a, double b, double c);
// The crossing of the level Y with the segment (x1, y1)-(x2, y2). A sloping
// segment crosses it when Y lies between its ends, at x; otherwise x becomes
// 1e100. A level segment crosses it when Y equals its y, and x (passed in)
// is then clamped to the segment.
bool LevelCrossingOfSegment(double x1, double y1, double x2, double y2, double Y, double& x);

enum class TDirection { dirFront, dirBack };  // towards larger x, towards smaller x
inline constexpr TDirection dirFront = TDirection::dirFront;
inline constexpr TDirection dirBack = TDirection::dirBack;

class TLine;
class TLineList;

class TLinePoint {
public:
    // A point is made only by its line, in the line's store of points, and
    // lives as long as the line.
    TLinePoint() = default;
    TLinePoint(const TLinePoint&) = delete;
    TLinePoint& operator=(const TLinePoint&) = delete;

    // The fields every search and insertion reads come first, together.
    TLine* OwnerLine = nullptr;
    // Read by anyone; changed only by the line, whose marks, area and level
    // index follow its changes.
    double X = LineInfinity;
    double Y = LineInfinity;
    int32_t Index = 0;  // the position in the line
    int32_t ID = 0;     // the number of points the line had when this one was added
    TLinePoint* BelongsTo = nullptr;      // a step member other than the head: the head
    TLinePoint* EndOfProperty = nullptr;  // a step head: the step's last point
    TLinePoint* Corresponding = nullptr;  // the other end of a horizontal chord (larger x)
    bool ExtraFlag = false;

    // The marks of peaks and horizontal runs, current whenever they are read.
    bool IsMaximum() const;
    bool IsMinimum() const;
    TLinePoint* PeakStart() const;  // the first and last point of the peak this point belongs to
    TLinePoint* PeakEnd() const;
    TLinePoint* HorStart() const;   // the first and last point of its horizontal run
    TLinePoint* HorEnd() const;

    // The following point of the line; nullptr after the last.
    TLinePoint* Next() const;

private:
    friend class TLine;
    void UpdateOwner() const;
    bool FIsMaximum = false;
    bool FIsMinimum = false;
    TLinePoint* FPeakStart = nullptr;
    TLinePoint* FPeakEnd = nullptr;
    TLinePoint* FHorStart = nullptr;
    TLinePoint* FHorEnd = nullptr;

public:
    std::string Caption = "@";
};

// A list of lines, owning them unless made otherwise.
class TLineList {
public:
    explicit TLineList(bool ownsLines = true) : FOwns(ownsLines) {}
    ~TLineList();
    TLineList(const TLineList&) = delete;
    TLineList& operator=(const TLineList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FLines.size()); }
    // The position of the line; a list that does not own its lines takes
    // them by pointer only.
    int32_t Add(std::unique_ptr<TLine> ALine);
    // A list that does not own its lines refers to them.
    int32_t Add(TLine* ALine);
    TLine* getline(int32_t n) const;
    // Frees the old line (when the list owns it) and stores the new one; a
    // list that does not own its lines refers to the new one (given by
    // pointer, which must outlive the list).
    void setLine(int32_t n, TLine* NewLine);
    void setLine(int32_t n, std::unique_ptr<TLine> NewLine);
    void Clear();

    // The containment tree of perimeters: each perimeter's Parent is the
    // first other perimeter of the list that contains it.
    void OrganizeTree();
    // Every line's ChildLines cleared and Parent nil.
    void DecomposeTree();

private:
    bool FOwns;
    std::vector<TLine*> FLines;
};

class TLine {
public:
    double fMinX = LineInfinity, fMinY = LineInfinity;  // the extents; they grow with every point
    double fMaxX = -LineInfinity, fMaxY = -LineInfinity;
    TLine* Parent = nullptr;               // the enclosing perimeter in a containment tree
    TLineList ChildLines{false};           // the enclosed perimeters (not owned)

    TLine() = default;
    // The points n1 .. n2 of SomeLine (-1: the first, the last), added one
    // by one; a point whose Corresponding lies within the copy corresponds
    // to its copy.
    TLine(const TLine& SomeLine, int32_t n1, int32_t n2);
    // The part of SomeLine between the abscissae x1 and x2, empty unless
    // both lie within its x range: the point at x1, SomeLine's points
    // between (those at x1 and at x2 included, a step at x2 to its end) and
    // the point at x2. Correspondences within the part are kept.
    TLine(const TLine& SomeLine, double x1, double x2);
    ~TLine();
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FPoints.size()); }
    // EListIndexError outside 0 .. Count - 1.
    TLinePoint* getpoint(int32_t n) const;
    // The signed area of the points closed from the last to the first;
    // -1e100 for a line that never had a point.
    double fArea() const;

    // Appends a point without ordering, steps, marks or area (only the
    // extents); for outlines read by position. Its position.
    int32_t SimpleAdd(double x, double y);

    // The line at X by bisection: its y (the arriving y at a step), the
    // points before and after, and the nearest point. False outside the
    // line (Y = -1e100 before it, 1e100 after it, -1e100 on an empty line)
    // and on a line of one point.
    bool AcquireX(double X, double& Y, int32_t& nBefore, int32_t& nAfter, int32_t& nClosest) const;
    // nClosest of AcquireX with y, or -1 when it fails.
    int32_t YAtX(double x, double& y) const;
    int32_t FindNearestPoint(double x) const;
    int32_t FindPointAfter(double x) const;
    int32_t FindPointBefore(double x) const;
    // The Y of the point whose Y is nearest to y; the line must not be empty.
    double FindYNearest(double y) const;
    int32_t FindPrevPeak(double X) const;
    int32_t FindNextPeak(double X) const;
    // The lowest local maximum within x1 .. x2; -1e100 and 1e100 stand for
    // the line's ends, which are then candidates where the line falls from
    // its first point or rises to its last. -1 when none.
    int32_t FindLowerLocalMax(double x1, double x2) const;
    // The highest local minimum within x1 .. x2 (the ends are never
    // candidates); -1 when none.
    int32_t FindHigherLocalMin(double x1, double x2) const;
    // The mean x and y of all points (0, 0 for an empty line).
    void FindCenterOfMass(double& x, double& y) const;
    // Point n's X (Code 0) or Y (Code 1) rounded to 4 significant digits
    // and shown with 8 decimals, its Caption (Code 2), else empty.
    std::string GetPointDescr(int32_t n, int32_t Code) const;

    // Insertions: each returns the position of the inserted or matching
    // point, -1 when nothing was done.
    // A point in x order; at an existing x it forms or extends a vertical step.
    int32_t Add(double X, double Y);
    // The points XY at once, as many insertions: a point within the line
    // and clear of its points and of the other points of XY (beyond the
    // tolerance) goes in by one merge of them all; any other is added as
    // Add adds it, afterwards, in the order of XY. The point each one became
    // (nullptr where Add did nothing), in the order of XY.
    std::vector<TLinePoint*> AddPoints(const std::vector<std::pair<double, double>>& XY);
    // The point of the line at X.
    int32_t Add(double X);
    // The point of the line at X and the point where the horizontal through
    // it next meets the line in the direction, the first corresponding to
    // the second.
    int32_t Add(double X, TDirection dir);
    // From existing point n, the point where the horizontal through it next
    // meets the line in the direction, linked to point n.
    int32_t Add(int32_t n, TDirection dir);
    // Inserts the crossings of the level Y within LBorder .. RBorder and
    // links consecutive ones; their number. A crossing that falls on a
    // point of the line (within the tolerance, the point not in a step)
    // takes that point to the level instead: for working copies of a line,
    // so that a chord ending at a station closes its loops level.
    int32_t MixWithInterceptionsAtY(double Y, double LBorder, double RBorder);
    // For every peak, the crossings of its level just before and after it;
    // the number of points inserted.
    int32_t MixWithInterceptionsAtYofPeaks();
    // A vertical step of height DY at x, the part of the line before x
    // (dirBack) or after it (dirFront) moved by DY.
    bool InsStepAtX(double x, double DY, TDirection dir);
    // A new line of the crossings of the level Y whose x lies within
    // LBorder .. RBorder. From the second question on after a change the
    // line answers from an index of its segments' level ranges (built then,
    // dropped by the next change), in time growing with the crossings
    // found rather than with the segments; the answer is the walk's.
    std::unique_ptr<TLine> FindIntersections(double Y, double LBorder, double RBorder) const;
    // Recompute the marks now: the number of peaks, of runs closed.
    int32_t FindPeaks();
    int32_t FindHorSegments();

    // ---- perimeters and free-haul chords ----
    // All loops of the line closed by horizontal chords, as perimeters (the
    // outline from the chord's left end along the line to its right end,
    // the chord closing it), organised as a containment tree. ELineError
    // when the chords form a ring and the loops cannot be traced.
    std::unique_ptr<TLineList> FindAllPerimeters() const;
    // The horizontal distribution chords through the peaks.
    std::unique_ptr<TLineList> FindHelpDistrLines() const;
    // The free-haul chords of length Lf.
    std::unique_ptr<TLineList> FindFreeDistances(double Lf) const;
    // The same chords placed in perimeters already traced by
    // FindAllPerimeters of this line, which need not be traced again.
    static std::unique_ptr<TLineList> FreeDistancesIn(const TLineList& perimeters, double Lf);
    // The top and bottom sides of a perimeter.
    bool FindTopBottomWidth(double& TopX1, double& TopX2, double& TopY, double& BottomX1, double& BottomX2,
                            double& BottomY) const;
    // Over a .. b, one of the two lines stays at or below the level c and
    // the other at or above it.
    bool OnOppositeSidesOfLevel(const TLine& other, double a, double b, double c) const;

private:
    friend class TLinePoint;
    TLinePoint* NewPoint(double X, double Y);
    void InsertAt(int32_t pos, TLinePoint* p);
    void Renumber(int32_t from);
    void TakeExtent(double X, double Y);
    void Changed() const
    {
        FMarksValid = FAreaValid = false;
        FLevelIndex.reset();
        FLevelQueries = 0;
    }
    void UpdateMarks() const;
    void RecomputeArea() const;
    int32_t AddLinked(double X, double Y, double xc, TDirection dir);
    bool CrossingFrom(int32_t first, int32_t last, bool forward, double level, double x, double& xc) const;
    // The crossings at level Y that FindIntersections finds on the segments
    // first .. last - 1 (segment i from point i to i + 1), over the whole
    // range of stations. The search starts at the last segment before
    // first that fixes the crossing state, which it returns in start.
    std::unique_ptr<TLine> IntersectionsOfSegments(double Y, int32_t first, int32_t last, int32_t& start) const;

    // The crossings of a level by the walk over every segment, or by the
    // index of their level ranges.
    std::unique_ptr<TLine> CrossingsByWalk(double Y, double LBorder, double RBorder) const;
    std::unique_ptr<TLine> CrossingsByIndex(double Y, double LBorder, double RBorder) const;

    // The line's points, made one after another in blocks that the line
    // frees when it goes: a point stays where it was made while the line
    // lives, and the points of a long line lie together in memory instead
    // of in as many allocations.
    class TPointStore {
    public:
        TPointStore() = default;
        TPointStore(const TPointStore&) = delete;
        TPointStore& operator=(const TPointStore&) = delete;
        ~TPointStore();
        // A new point of the default values.
        TLinePoint* Make();

    private:
        struct TBlock;
        TBlock* FLast = nullptr;
    };
    TPointStore FStore;
    // In x order; the points are the store's.
    std::vector<TLinePoint*> FPoints;
    mutable double FArea = -LineInfinity;
    mutable bool FAreaValid = true;
    mutable bool FMarksValid = true;
    // The segments' level ranges, made by the second crossings question
    // after a change; not for questions from several threads at once.
    struct TLevelIndex;
    mutable std::shared_ptr<const TLevelIndex> FLevelIndex;
    mutable int32_t FLevelQueries = 0;
};

// Over a .. b (or at a when a equals b) the line lies at or below, or at
// or above, the level c.
bool LineAtOrBelowLevel(const TLine& line, double a, double b, double c);
bool LineAtOrAboveLevel(const TLine& line, double a, double b, double c);
// The perimeter and its top side, or else the perimeter and its bottom
// side, lie on opposite sides of the level c over a .. b.
bool PerimeterSidesSeparate(const TLine& perimeter, double a, double b, double c);

}  // namespace vialtro

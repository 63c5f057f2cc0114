#pragma once
// A balancing line of the mass-haul curve: a horizontal line at one level
// across the curve. Between its first and last chosen crossing it closes
// the haul regions (distributions) in which the cut on one side fills the
// other. The curve keeps its lines in TDistributionLines, sorted by the
// station of their first chosen crossing.
#include "geometry/line.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TBrucknerLine;

class TDistributionLine {
public:
    explicit TDistributionLine(TBrucknerLine& Owner);
    ~TDistributionLine();
    TDistributionLine(const TDistributionLine&) = delete;
    TDistributionLine& operator=(const TDistributionLine&) = delete;

    TBrucknerLine& Owner;
    // Every crossing of the curve at the line's level, over all stations.
    std::unique_ptr<TLine> Line;
    int32_t Left = -1;   // index in Line of the first chosen crossing; -1 none
    int32_t Right = -1;  // index in Line of the last chosen crossing; -1 none
    std::unique_ptr<TLineList> FreeDistances;   // the curve's free-haul chords that belong to the line
    std::unique_ptr<TLineList> HelpDistrLines;  // the curve's help lines that belong to the line
    std::unique_ptr<TLineList> Distributions;   // the haul regions, as a containment tree
    std::unique_ptr<TDistributionLine> Pre;     // the trial line of an optimisation
    bool PreActivated = false;

    bool HasSpan() const;
    // The level (Y of the crossings); 0 without crossings.
    double Level() const;
    // The stations of the first and last chosen crossing.
    double LeftX() const;
    double RightX() const;

    // Takes the curve's crossings at the level over all stations as its
    // crossings, Left and Right unset.
    void TakeCrossingsAt(double y);
    // Rebuilds the three lists from the crossings, in the order help lines,
    // free-haul chords, distributions.
    void Rebuild();
    void FindHelpDistrLines();
    void FindFreeDistances();
    void FindDistributions();

    // The level band and station range the optimisation searches.
    void FindSearchArea(double& TopY, double& BottomY, double& x1, double& x2) const;
    // The first help line spanning free-haul chord n at its level; -1 none.
    int32_t FindOverlapingHelpOfFree(int32_t n) const;

    // Moves the line to the level at which the haul lengths of its forward
    // and backward regions balance. 0 when it moved; 1 when a haul at that
    // level would be longer than the limit haul distance and 2 when the
    // line would overlap another (both with a message, the line left as it
    // was); -1 when there is no region to search.
    int Optimize();
    // The number of evaluations the last Optimize made (its bisection stops
    // after 100 steps).
    int32_t OptimizeEvaluations = 0;

    // |y - level| when x lies strictly inside the chosen span, else 1e100.
    double DistFromItem(double x, double y) const;
    std::string ObjectName() const;
    static const char* ObjectIdentifier() { return "Profile distribution line"; }

private:
    // Copies of the curve's lines of `from` that lie, over their station
    // range, on the other side of their level than the chosen span.
    void TakeBelonging(const TLineList& from, TLineList& to) const;
    // Places the trial line at y within x1 .. x2; P and Q of the evaluation.
    void Evaluate(double y, double x1, double x2, double& P, double& Q, int32_t& nb, int32_t& nf);
    void PlaceWithin(TDistributionLine& t, double y, double x1, double x2) const;
};

// The balancing lines of a curve, owned, sorted by the station of their
// first chosen crossing.
class TDistributionLines {
public:
    int32_t Count() const { return static_cast<int32_t>(FLines.size()); }
    // Appends the line, then sorts; the position it was appended at.
    int32_t add(std::unique_ptr<TDistributionLine> ALine);
    TDistributionLine* getitem(int32_t n) const;
    // Releases line n from the list without freeing it.
    std::unique_ptr<TDistributionLine> Extract(int32_t n);
    int32_t IndexOf(const TDistributionLine* ALine) const;
    void Clear() { FLines.clear(); }
    void SortByX1();
    // The first line whose chosen span holds X strictly inside; -1 none.
    int32_t FindLineThatContains(double X) const;
    // The first line other than Exclude whose chosen span touches x1 .. x2
    // (ends included); -1 none.
    int32_t FindOverlapingLine(double x1, double x2, const TDistributionLine* Exclude) const;

private:
    std::vector<std::unique_ptr<TDistributionLine>> FLines;
};

}  // namespace vialtro

#pragma once
// The earth-movement table of a mass-haul curve: one row for each stretch no
// balancing line covers (volume to deposit or to borrow) and one for each
// distribution of each balancing line (volume hauled within the free-haul
// distance, or beyond it with its mean haul distance and overhaul).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vialtro {

class TBrucknerLine;
class TLine;

class TMovementTableRec {
public:
    int32_t Index = -1;  // position of an interval row; -1 for a distribution row
    // Columns 1 to 9 at 0 to 8: from (m), to (m), volume within free haul,
    // volume beyond it (m³), mean haul distance (km), that less the free-haul
    // distance (km), overhaul (km·m³), volume to deposit, to borrow (m³).
    std::array<double, 9> col{};
    double Col(int column) const { return col[static_cast<std::size_t>(column - 1)]; }
    const TLine* Distribution = nullptr;  // the region of a distribution row (not owned)
};

// Where the overhaul of a distribution row is written on the mass-haul
// diagram: at the middle of the mean level of its region, between the two
// places the region's outline crosses that level (X1, X2), with the region's
// top and bottom there. None for a row without a region, or whose region is
// wider at its top or its bottom than the free-haul distance FreeHaul.
struct THaulLabelPlace {
    double X1 = 0, X2 = 0, Y = 0, Top = 0, Bottom = 0;
};
bool HaulLabelPlace(const TMovementTableRec& Row, double FreeHaul, THaulLabelPlace& Place);

class TMovementTable {
public:
    explicit TMovementTable(TBrucknerLine& Curve) : fBrucknerLine(Curve) {}
    // Rebuilds the rows and sums from the curve's balancing lines.
    void Generate();
    const TMovementTableRec& Item(int32_t n) const { return fRows.at(static_cast<std::size_t>(n)); }
    int32_t RowCount() const { return static_cast<int32_t>(fRows.size()); }
    double Sum3() const { return fSum[0]; }
    double Sum4() const { return fSum[1]; }
    double Sum7() const { return fSum[4]; }
    double Sum8() const { return fSum[5]; }
    double Sum9() const { return fSum[6]; }

private:
    void AddInterval(double a, double b);
    void AddDistributions(const class TDistributionLine& line);
    TBrucknerLine& fBrucknerLine;
    std::vector<TMovementTableRec> fRows;
    std::array<double, 7> fSum{};  // columns 3 to 9
};

}  // namespace vialtro

#pragma once
// The operating-speed check of a road: per curve group and per tangent the
// operating speed V85, the design speed and the three safety criteria
// (design consistency, speed change between successive elements, side
// friction margin), and from V85 the needed stopping sight distance at any
// chainage.
//
// Rows: for a road of n vertices every column has 2 n rows; row 2 i + 1
// describes the curve group of vertex i, row 2 i + 2 the tangent between
// vertex i and vertex i + 1; row 0 is not used. Every cell starts undefined
// (-98765).
#include "engine/vector_types.h"
#include "geometry/line.h"
#include "road/road_services.h"

#include <array>
#include <memory>
#include <vector>

namespace vialtro {
class TCloneable;
class TDiagramma;
class TParLine;
class TRoad;
}  // namespace vialtro

namespace vialtro::sight {

using polyra::vcTVector2;

// The columns of the table.
enum TSafetyColumn : int {
    colR = 2,        // radius of the circular element (m)
    colTL = 3,       // tangent length (m)
    colL1 = 4,       // first element of the curve group
    colLc = 5,       // circular part
    colL2 = 6,       // last element
    colSumL = 7,     // the whole curve group
    colKe = 8,       // curvature change rate (gon/km), 0 on tangents
    colGrade = 9,    // mean longitudinal grade (%)
    colQmax = 10,    // superelevation (%)
    colV85 = 11,     // operating speed (km/h)
    colVe = 12,      // design speed
    colCrit1 = 13,   // |V85 - Ve|
    colCrit2 = 14,   // |V85 - V85 of the next element that has one|
    colfR = 15,      // allowed side friction
    colfRA = 16,     // required side friction
    colDfR = 17,     // fR - fRA
    colAngle = 18,   // deflection angle (gon)
    colTLmin = 19,   // shortest tangent that is not part of the curves
    colTLmax = 20,   // tangent length from which it is fully independent
};
inline constexpr int SafetyColumnCount = 21;

class TSafetyTable : public TRoadSafetyTable {
public:
    // Raises EVialtroError "Invalid class for owner" unless ADromos is a
    // road.
    explicit TSafetyTable(TCloneable* ADromos);
    ~TSafetyTable() override;

    TRoad& Owner() const { return *fOwner; }
    const TParLine* PLkatastromaL() const { return fPLkatastromaL; }
    const TParLine* PLkatastromaR() const { return fPLkatastromaR; }
    const TParLine* PLodostromaL() const { return fPLodostromaL; }
    const TParLine* PLodostromaR() const { return fPLodostromaR; }
    const TDiagramma* LsePoly() const { return fLsePoly; }
    double MaxXth() const { return fMaxXth; }
    bool Calculated() const { return fCalculated; }
    bool IsCalculated() const override { return fCalculated; }
    int RowCount() const { return static_cast<int>(Table[0].size()); }

    void SetCalculated(bool value) override { fCalculated = value; }
    // Rebuilds the table, V85Average and V85Line.
    void Calculate() override;
    // Raises EVialtroError "Δεν βρέθηκε V85 ..." where the V85 line gives
    // no speed. A grade too steep downhill to brake on gives -98765.
    void FindShAtXth(double Xth, double& ShRight, double& ShLeft) override;
    // Over every metre of the road (kept until the next Calculate).
    void FindMinMaxSh(double& ShRightMax, double& ShRightMin, double& ShLeftMax, double& ShLeftMin);
    void FindMinMaxSh(double& ShMax, double& ShMin);
    // The needed distances and the two sight rays on the plan, from the
    // driver's path at Xth to the path that far ahead (right) and behind
    // (left).
    void LoadRayAtXth(double Xth, vcTVector2& RayRight1, vcTVector2& RayRight2, vcTVector2& RayLeft1,
                      vcTVector2& RayLeft2, double& ShRight, double& ShLeft) override;
    // The kind of the tangent of a tangent row: 1 dependent, 2 independent,
    // 3 partially independent (0 none of these).
    int CheckExarthsh(int ARow) const;

    double CalcKe(int i) const;
    double CalcAverageSAtXth(double Xth1, double Xth2) const;
    double CalcV85(double DesignSpeed, double AllowedSpeed, double Length, double S, double Ke) const;
    double CalcV85Side(double DesignSpeed, double AllowedSpeed, double Length, double S, double Ke) const;
    double CalcfR(int ARow, double DesignSpeed) const;
    double CalcfRA(int ARow) const;
    double CalcPartialV85(int ARow) const;
    // The deceleration at a speed: the table's, 4.4 at or below 50 km/h,
    // 3.0 at or above 130 km/h.
    double DecelerationAt(double V85) const;

    TLine dCoeff;
    std::array<std::vector<double>, SafetyColumnCount> Table;
    double V85Average = 0;
    // Null until Calculate, and when it could not be built.
    std::unique_ptr<TLine> V85Line;

private:
    void BuildV85Line();
    int NextCurvePI(int i) const;
    double ProfileAt(double Xth) const;

    const TParLine* fPLkatastromaL = nullptr;
    const TParLine* fPLkatastromaR = nullptr;
    const TParLine* fPLodostromaL = nullptr;
    const TParLine* fPLodostromaR = nullptr;
    const TDiagramma* fLsePoly = nullptr;
    double fMaxXth = 0;
    TRoad* fOwner = nullptr;
    bool fCalculated = false;
    bool fMinMaxKnown = false;
    double fMinMax[4] = {0, 0, 0, 0};
};

}  // namespace vialtro::sight

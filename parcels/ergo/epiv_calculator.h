#pragma once
// TEpivCalculator: the burden zone and the expropriation axis of one road,
// from the road's expropriation zones and the old-road zones. Every zone
// vertex projected on the road is a critical point; on the perpendicular at
// each one the zone's extent left and right and the width of the old road
// inside it give the burden width (at most the zone's largest counted width,
// less the old road), which places the burden boundary points and the axis
// point; between critical points extra points follow a boundary that is not
// straight.
#include "parcels/kernel/poly_intersect.h"
#include "parcels/kernel/poly_position.h"
#include "parcels/kernel/poly_set.h"

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TRoad;
}

namespace vialtro::parcels {

class TApal;
class TKthmErgo;

// How a zone boundary runs at a station where it follows the perpendicular
// itself: the width grows going forward, shrinks, or no step.
enum class TApalStepMode : uint8_t { stepToOut, stepToIn, stepNone };

// Where a step is resolved, [0] and P1 describe the boundary just before
// the station, [1] and P2 just after it.
struct TApalCriticalPoint {
    double KmPos;
    TVertex* Vertex = nullptr;
    TApal* Apal = nullptr;
    TPolySet* OldRoad = nullptr;
    // pntInner left, pntOuter right, pntCoincident on the axis.
    TPointPos Side = TPointPos::pntUndef;
    // P1 the axis point, P2 the vertex (a far point at the road's ends).
    TLine2 Line;
    TLine2 ApalL, ApalR;
    std::array<double, 2> ApalWL, ApalWR;
    TLine2 EpivL, EpivR;
    double OldRoadW;
    std::array<double, 2> Delta;
    TApalStepMode StepL = TApalStepMode::stepNone, StepR = TApalStepMode::stepNone;
    TLine2 BaseLine;
    bool IsExtraPoint = false;
    TApalCriticalPoint();
};

class TEpivCalculator {
public:
    TEpivCalculator();
    ~TEpivCalculator();
    // The burden rings of Road added to Epiv, its axis as the one open line
    // of BaseLine, copies of the refinement points (KthmIndex -2) appended
    // to ExtraPoints. The zones of the road are moved slightly where
    // vertices crowd a station or lie at the road's ends. Raises where
    // hidden points cannot be told (after a plan message).
    void Calculate(vialtro::TRoad& Road, TPolySet& Epiv, TPolySet& BaseLine, TKthmErgo& KthmErgo,
                   TVertexList* ExtraPoints);

    // Told "<road>, στάδιο k/4" and the share done.
    std::function<void(const std::string& Caption, double Fraction)> Progress;
    const std::list<TApalCriticalPoint>& CriticalPoints() const { return fCriticalPoints; }
    // For inspection: the critical points of the last road as (station,
    // value) vertices of open lines added to ASet, a new line at each change
    // of zone. ID 1 left widths, 2 right widths, 3 their sums, 4 old-road
    // widths, 5 and 7 burden widths, 6 the zone's maximum width; the value
    // after a step follows the one before where they differ. Other IDs add
    // nothing.
    void ToPolySet(TPolySet& ASet, int32_t ID) const;

private:
    using TIter = std::list<TApalCriticalPoint>::iterator;
    TVector2 AxisPoint(double Station) const;
    // The point Distance beside the axis at Station: Side 0 left, 1 right.
    TVector2 Beside(double Station, int32_t Side, double Distance) const;
    void Sort();
    void Stage(int32_t k);
    // Each vertex of the set on each element and tangent of the road that
    // takes it, as critical points within the road's stations.
    void ProjectSet(TPolySet& Set, TApal* Apal, TPolySet* OldRoad);
    void ProjectVertex(TVertex* V, TApal* Apal, TPolySet* OldRoad);
    void ProjectedPoint(TVertex* V, double Station, TPointPos Side, TApal* Apal, TPolySet* OldRoad);
    void ProjectApals();
    void SpreadClosePoints();
    void SnapRoadEnds();
    void IntersectOldRoads();
    void ProjectOldRoads();
    void DropHiddenPoints();
    void DropSameStation();
    bool CalcApalWidths(TApalCriticalPoint& P, bool ResolveSteps);
    bool ResolveSteps(TApalCriticalPoint& P);
    void CalcOldRoadWidth(TApalCriticalPoint& P);
    void CalcEpivPoints(TApalCriticalPoint& P);
    void RefineBetween(TIter L, TIter R, bool RefineLeft, bool RefineRight, int32_t Depth);
    void CalcAllEpivPoints();
    void BuildEpivRings();
    void PlanError(const std::string& Text, const TVector2& At) const;

    vialtro::TRoad* fDromos = nullptr;
    TKthmErgo* fKthmErgo = nullptr;
    TPolySet* fEpiv = nullptr;
    TVertexList* fBaseLine = nullptr;
    TVertexList* fExtraPoints = nullptr;
    double fEnd = 0;
    std::string fCaption;
    std::list<TApalCriticalPoint> fCriticalPoints;
    std::vector<TApal*> fApals;
    std::vector<bool> fRelatedApals;
    std::vector<std::unique_ptr<TPolySet>> fIntersectedOldRoads;
    std::vector<std::pair<TPolySet*, TApal*>> fOldRoadParts;
    TPolySet fFinalOldRoad;
    TPolyIntersector fIntersector;
    TPointPosFinder fPointPosFinder;
    TLinePosFinder fLinePosFinder;
};

}  // namespace vialtro::parcels

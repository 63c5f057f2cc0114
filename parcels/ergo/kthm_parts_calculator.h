#pragma once
// TKthmPartsCalculator: splits every parcel of a parcels work into its
// parts in five steps: the split by the expropriation axes into pieces with
// a side code, the remaining parts (outside the final expropriation zone),
// the expropriated parts (inside it), their public and self-compensating
// areas (inside and outside the final burden zone), and the trigona, the
// strips of a neighbour's self-compensating area between two critical lines
// of a parcel's remaining part that the parcel owes. Every failure is
// recorded per parcel, piece and part and reported at the end as plan
// messages at the parcel's first vertex.
#include "parcels/items/kthma.h"
#include "parcels/kernel/critical_points.h"
#include "parcels/kernel/poly_intersect.h"
#include "parcels/kernel/poly_position.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class THoriz;
}

namespace vialtro::parcels {

class TKthmErgo;

// Sets bit k (k modulo 32) of a side code to b; the undecided code becomes
// just that bit.
uint32_t SetSideBit(uint32_t Code, int32_t k, bool b);

// One piece of a split, with its side code.
struct TAxisSplitStruct {
    TAxisSplitStruct() = default;
    TAxisSplitStruct(const TAxisSplitStruct&) = delete;
    TAxisSplitStruct& operator=(const TAxisSplitStruct&) = delete;
    ~TAxisSplitStruct()
    {
        if (OwnsPolySet)
            delete PolySet;
    }
    bool OwnsPolySet = true;
    TPolySet* PolySet = nullptr;
    uint32_t Side = NoSide;
};

using TAxisSplitList = std::vector<std::unique_ptr<TAxisSplitStruct>>;

class TAxesSpliter {
public:
    TAxesSpliter(TPolyIntersector& Intersector, TPointPosFinder& PointPosFinder)
        : fIntersector(Intersector), fPointPosFinder(PointPosFinder)
    {
    }
    // ASet split by each axis in turn into Res (Action 0 empties Res
    // first); Action 2 does not split and gives side 1. Every record ends
    // owning its set. A failure empties Res and goes on to the caller.
    void SplitByAxes(TPolySet& ASet, const std::vector<TPolySet*>& Axes, TAxisSplitList& Res, int32_t Action);

private:
    void SplitByAxis(TAxisSplitList& Res, int32_t k);
    TPolyIntersector& fIntersector;
    TPointPosFinder& fPointPosFinder;
    const std::vector<TPolySet*>* fAxes = nullptr;
    std::unique_ptr<TPolySet> fLeftPart;
    std::unique_ptr<TPolySet> fRightPart;
};

// One piece of a parcel: a single ring and what was made of it.
struct TKthmaStruct {
    enum : uint8_t { PublicAreasFailed = 1, SelfCompensationFailed = 2 };
    uint32_t Side = NoSide;
    std::unique_ptr<TPolySet> PolySet = std::make_unique<TPolySet>();
    bool RemPartFailed = false;
    bool ApalPartFailed = false;
    std::vector<TKthmaApalPart*> ApalParts;
    std::vector<uint8_t> ApalPartErrors;
    std::vector<TKthmaRemPart*> RemParts;
    std::vector<bool> CriticalPointsError;
};

class TKthmPartsCalculator {
public:
    TKthmPartsCalculator();
    ~TKthmPartsCalculator();
    // The five steps over the work's parcels; the parts stay in the
    // parcels. Roads of Plan give the stations of the trigona.
    void Calculate(TKthmErgo& KthmErgo, const vialtro::THoriz* Plan);

    // Told the caption of each step and the share of parcels done.
    std::function<void(const std::string& Caption, double Fraction)> Progress;
    // The messages of the report, as they went to the plan.
    std::vector<std::string> Report;

private:
    void SplitParcels();
    void FindRemParts();
    void FindApalParts();
    void FindPublicAreas();
    void FindTrigona();
    void FindCriticalPoints(TKthmaRemPart& R);
    void FindDebts(TKthma& D, TKthmaRemPart& R, const TBox2& Box);
    void CutTrigona(TKthma& D, TKthmaApalPart& A, TKthmaRemPart& R);
    void ReportFailures();
    void Step(const std::string& Caption, size_t Parcel);

    TKthmErgo* fKthmErgo = nullptr;
    const vialtro::THoriz* fPlan = nullptr;
    std::vector<TKthma*> fKthmata;
    std::string fCaption;
    TPolyIntersector fIntersector;
    TPointPosFinder fPointPosFinder;
    TKthmCriticalPointList fCriticalPoints;
    TPolySet fApalNeg;
    TPolySet fEpivNeg;
    std::vector<bool> fKthmSplitFailed;
    // The parcels' boxes, found once for the search of debts.
    std::vector<TBox2> fKthmBoxes;
    std::vector<std::vector<std::unique_ptr<TKthmaStruct>>> fKthmStructs;
};

}  // namespace vialtro::parcels

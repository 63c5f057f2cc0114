// The road's sight-distance curves: the needed stopping sight distance
// sampled from the safety table, and the available distances and the
// needed free space that the sight-distance subsystem finds. Every
// operation fills curves of its own and puts them in place of the road's
// only when it ends, so that an error leaves the former curves whole.
#include "engine/geometry.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_record.h"
#include "road/road_services.h"

#include <memory>
#include <utility>

namespace vialtro {

namespace {

inline constexpr int StoredPool = 128;
inline constexpr int LargePool = 256;
inline constexpr double NeededSimplifyTolerance = 0.01;

std::unique_ptr<TRoadSightCurve> NewCurve(int pool)
{
    if (const auto& make = RoadServices().NewSightCurve)
        if (auto c = make(pool))
            return c;
    return std::make_unique<TRoadKeptSightCurve>();
}

// The curve's points kept by Douglas-Peucker (its first and last always).
void Simplify(TRoadSightCurve& c, double tolerance)
{
    polyra::vcTArrayOfVector2 points(static_cast<size_t>(c.Count()));
    for (int i = 0; i < c.Count(); ++i)
        c.Point(i, points[static_cast<size_t>(i)].X, points[static_cast<size_t>(i)].Y);
    polyra::vcTArrayOfVector2 kept;
    polyra::DouglasPeuckerSimplify(points, kept, tolerance);
    c.Clear();
    for (const polyra::vcTVector2& p : kept)
        c.AddAfterLast(p.X, p.Y);
}

using TFinder = std::function<void(TRoad&, TRoadSightCurve&, TRoadSightCurve&)>;

// A left and a right curve filled by the finder, put in place on success.
void FillPair(TRoad& road, const TFinder& finder, int pool, std::unique_ptr<TRoadSightCurve>& left,
              std::unique_ptr<TRoadSightCurve>& right)
{
    if (!finder)
        return;
    auto l = NewCurve(pool), r = NewCurve(pool);
    finder(road, *l, *r);
    left = std::move(l);
    right = std::move(r);
}

}  // namespace

void TRoad::FindNeededVisLength()
{
    if (DiaPlaceList.size() < 2)
        return;
    if (!SafetyTable && RoadServices().NewSafetyTable)
        SafetyTable = RoadServices().NewSafetyTable(*this);
    if (!SafetyTable)
        return;
    auto left = NewCurve(StoredPool), right = NewCurve(StoredPool);
    SafetyTable->Calculate();
    const double first = DiaPlaceList.front()->KiloPos, last = DiaPlaceList.back()->KiloPos;
    const auto sample = [&](double x) {
        double shR = 0, shL = 0;
        SafetyTable->FindShAtXth(x, shR, shL);
        left->AddAfterLast(x, shL);
        right->AddAfterLast(x, shR);
    };
    // Whole metres from the first station counted as steps, so that a long
    // road adds no drift.
    for (long k = 0;; ++k) {
        const double x = first + static_cast<double>(k);
        if (!(x < last))
            break;
        sample(x);
    }
    sample(last);
    Simplify(*left, NeededSimplifyTolerance);
    Simplify(*right, NeededSimplifyTolerance);
    NeededVisLengthL = std::move(left);
    NeededVisLengthR = std::move(right);
}

void TRoad::FindOrzAvailableVisLength()
{
    FillPair(*this, RoadServices().FindOrzAvailableVisibility, StoredPool, OrzAvailableVisLengthL,
             OrzAvailableVisLengthR);
}

void TRoad::FindLseAvailableVisLength()
{
    FillPair(*this, RoadServices().FindLseAvailableVisibility, StoredPool, LseAvailableVisLengthL,
             LseAvailableVisLengthR);
}

void TRoad::FindTtlAvailableVisLength()
{
    const TRoadServices& services = RoadServices();
    if (!services.FindLowerCurve)
        return;
    // A side whose plan or profile distance was never found takes the
    // other one as its total.
    const auto lower = [&](const std::unique_ptr<TRoadSightCurve>& plan,
                           const std::unique_ptr<TRoadSightCurve>& profile) {
        auto c = NewCurve(LargePool);
        if (plan || profile) {
            const auto none = NewCurve(LargePool);
            services.FindLowerCurve(plan ? *plan : *none, profile ? *profile : *none, *c);
        }
        return c;
    };
    auto right = lower(OrzAvailableVisLengthR, LseAvailableVisLengthR);
    auto left = lower(OrzAvailableVisLengthL, LseAvailableVisLengthL);
    double ratioR = AvailToNeededRatioR, ratioL = AvailToNeededRatioL;
    if (services.FindAvailToNeededRatio) {
        if (NeededVisLengthR)
            ratioR = services.FindAvailToNeededRatio(Options.NeededVisLengthMul, *right, *NeededVisLengthR);
        if (NeededVisLengthL)
            ratioL = services.FindAvailToNeededRatio(Options.NeededVisLengthMul, *left, *NeededVisLengthL);
    }
    TtlAvailableVisLengthR = std::move(right);
    TtlAvailableVisLengthL = std::move(left);
    AvailToNeededRatioR = ratioR;
    AvailToNeededRatioL = ratioL;
}

void TRoad::FindNeededFreeSpace()
{
    const TRoadServices& services = RoadServices();
    if (!services.FindNeededFreeSpace)
        return;
    FillPair(*this, services.FindNeededFreeSpace, LargePool, NeededFreeSpaceL, NeededFreeSpaceR);
    if (services.ChangeWorld)
        services.ChangeWorld(*this);
}

}  // namespace vialtro

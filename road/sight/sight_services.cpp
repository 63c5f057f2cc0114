#include "road/sight/sight_services.h"

#include "road/road_services.h"
#include "road/sight/total_visibility.h"

#include <memory>

namespace vialtro::sight {

namespace {

// The curve itself when it is one of this kernel's, else a copy of its
// points into Copy.
const TCurve& AsCurve(const TRoadSightCurve& C, std::unique_ptr<TCurve>& Copy)
{
    if (const auto* c = dynamic_cast<const TCurve*>(&C))
        return *c;
    Copy = std::make_unique<TCurve>(64);
    for (int i = 0; i < C.Count(); ++i) {
        double x = 0, y = 0;
        C.Point(i, x, y);
        Copy->AddAfterLast(x, y);
    }
    return *Copy;
}

}  // namespace

void RegisterSightServices()
{
    TRoadServices& s = RoadServices();
    s.NewSightCurve = [](int PoolSize) -> std::unique_ptr<TRoadSightCurve> {
        return std::make_unique<TCurve>(PoolSize);
    };
    s.FindLowerCurve = [](const TRoadSightCurve& A, const TRoadSightCurve& B, TRoadSightCurve& Lower) {
        std::unique_ptr<TCurve> ca, cb;
        TTotalVisibilityFinder f;
        f.fCurveA = &AsCurve(A, ca);
        f.fCurveB = &AsCurve(B, cb);
        if (auto* out = dynamic_cast<TCurve*>(&Lower)) {
            f.fUpperCurve = out;
            f.FindLowerCurve(0);
            return;
        }
        TCurve out(256);
        f.fUpperCurve = &out;
        f.FindLowerCurve(0);
        Lower.Clear();
        for (pCurveNode n = out.First(); n; n = n->fNext)
            Lower.AddAfterLast(n->fPoint.X, n->fPoint.Y);
    };
    s.FindAvailToNeededRatio = [](double Multiplier, const TRoadSightCurve& Available,
                                  const TRoadSightCurve& Needed) {
        std::unique_ptr<TCurve> ca, cn;
        TAvailToNeededFiner f;
        f.fNeededMultiplier = Multiplier;
        f.fTtlAvailVisLength = &AsCurve(Available, ca);
        f.fNeededVisLength = &AsCurve(Needed, cn);
        f.FindRatio();
        return f.fRatio;
    };
}

}  // namespace vialtro::sight

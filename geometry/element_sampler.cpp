/*
 * Prepares an element once and then yields axis points for many stations. The constructor picks
 * the kind from SampledForm and stores the frame or the start angle, and At relies on that kind
 * for its casts. A station-by-station element keeps the default kind.
 */
#include "geometry/element_sampler.h"

#include "geometry/cycle_element.h"

namespace vialtro {

TElementSampler::TElementSampler(const TKorElement& e) : FElement(&e)
{
    switch (e.SampledForm()) {
    case TKorElement::TSampledForm::Clothoid:
        FKind = TKind::Kloth;
        FFrame = static_cast<const TKlothElement&>(e).PlacementFrame();
        break;
    case TKorElement::TSampledForm::Arc: {
        const auto& c = static_cast<const TGeneralCycleElement&>(e);
        FKind = TKind::Arc;
        FLeft = c.LeftTurn();
        FTheta0 = c.StartTheta();
        break;
    }
    case TKorElement::TSampledForm::ByStation:
        break;
    }
}

// A default-constructed sampler has no element, so it must be assigned a real one before this
// call.
void TElementSampler::At(double KPos, double& x, double& y) const
{
    switch (FKind) {
    case TKind::Kloth: {
        double u, v;
        static_cast<const TKlothElement*>(FElement)->LocalXY(KPos, u, v);
        FFrame.Place(u, v, x, y);
        return;
    }
    case TKind::Arc:
        static_cast<const TGeneralCycleElement*>(FElement)->PointFromTheta(FTheta0, FLeft, KPos, x, y);
        return;
    case TKind::Other:
        FElement->AngleXYOfKiloPos(KPos, x, y);
        return;
    }
}

}  // namespace vialtro

#pragma once
// TTerrainItemBase: the part of a drawable item that a terrain needs before
// it is a drawing item of the views: an owner in the project's object model
// and plan limits with their invalidation mark. The terrain's drawable-item
// face (drawing, picking, hints) derives it from the graphics item base
// later; then this class gives way to that base.
#include "document/cloneable.h"

#include <cfloat>

namespace vialtro {

class TTerrainItemBase : public TCloneable {
public:
    explicit TTerrainItemBase(TCloneable* AOwner) : TCloneable(AOwner) {}

    double GetminX() const { return FminX; }
    double GetminY() const { return FminY; }
    double GetmaxX() const { return FmaxX; }
    double GetmaxY() const { return FmaxY; }
    bool GetLimitsInvalidated() const { return FLimitsInvalidated; }
    void SetLimitsInvalidated(bool Invalid) { FLimitsInvalidated = Invalid; }
    // Recomputes the limits and clears the invalidation mark.
    virtual void ReCalcLimits() = 0;

protected:
    double FminX = DBL_MAX, FminY = DBL_MAX, FmaxX = -DBL_MAX, FmaxY = -DBL_MAX;
    bool FLimitsInvalidated = true;
};

}  // namespace vialtro

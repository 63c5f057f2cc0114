#pragma once
// What the special works need of the section computation above them: the
// closing of one curve against its family's target and of a whole family,
// and the computed mass-table columns. The computation lends its own
// implementation to every call; tests give a recording one.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;

class TWorksClosing {
public:
    virtual ~TWorksClosing() = default;
    // The family's curves sorted by the family's rule and closed against
    // the family's target; false at the first closing that failed.
    virtual bool CalcGenCurves(TDiatomh& section, int32_t fCode) = 0;
    // One curve closed against its family's target, with its area when
    // withArea; false when the closing failed.
    virtual bool CloseCurve(TCurve& curve, bool withArea) = 0;
    // The section's computed mass-table columns anew.
    virtual void CalcedSthlesCompute(TDiatomh& section) = 0;
};

}  // namespace vialtro

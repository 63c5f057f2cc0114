#pragma once
// What the special works need of the section computation above them: the
// closing of one curve against its family's target and of a whole family,
// the computed mass-table columns, the computation of a whole section, the
// tidying of topsoil ends and the placing of a typical module. The computation lends its own
// implementation to every call; tests give a recording one.
#include <cstdint>
#include <string>

namespace vialtro {

class TCurve;
class TDiatomh;
class TTypikh;
class TTypModule;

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
    // The whole computation of a section (not in batch mode, as is, with
    // its items added); its success, which the section keeps in CalcOk.
    virtual bool ComputeSection(TDiatomh& section) = 0;
    // The redundant end points of a topsoil curve removed.
    virtual void TrimFytikaEnds(TDiatomh& section, TCurve& curve) = 0;
    // The module of the typical section placed at the section's station
    // into the curve; empty on success, else the reason.
    virtual std::string ConvertModuleToCurve(TDiatomh& section, TTypikh& typ, TTypModule& module, TCurve& curve) = 0;
};

}  // namespace vialtro

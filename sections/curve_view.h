#pragma once
// What the section curves read from and write to the section view they are
// drawn in: the label and snapping switches, the section point last snapped
// to and the base point of a module drawn in typical-section editing. A
// view that does not offer it shows no labels and snaps to nothing.
#include <cstdint>

namespace vialtro {

class TSecPoint;

struct TSecCurveViewVars {
    bool XYVisible = false;     // coordinate labels of the points
    bool DXVisible = false;     // horizontal differences of the segments
    bool DYVisible = false;     // height differences of the segments
    bool KLVisible = false;     // slope labels
    bool SnapPoint = false;     // snap to points
    bool SnapLine = false;      // snap to segments
    bool DotsInCurves = false;  // point marks on every curve
};

class ISectionCurveView {
public:
    virtual ~ISectionCurveView() = default;
    virtual const TSecCurveViewVars& CurveViewVars() const = 0;
    // The section point of the last point snap.
    virtual void SetSnapSecPoint(TSecPoint* p) = 0;
    // The base point of a module being drawn, and its validity.
    virtual TSecPoint* FirstCurveRefPnt() const { return nullptr; }
    virtual void SetFirstCurveRefPntOK(bool) {}
};

}  // namespace vialtro

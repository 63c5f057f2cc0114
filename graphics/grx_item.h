#pragma once
// TGrxItem: the base of every object a view can show and the user can pick.
// It fixes one virtual interface for limits, selection, transformation,
// streaming and property registration; TBoundedGrxItem is the item that
// keeps its own limits, selection flag, rendering mode, secondary z-index,
// help id and its binding to the project's current view. Nearly every
// concrete item derives from TBoundedGrxItem.
//
// The view object TGrx completes this interface (drawing, hit testing,
// snapping, the insertion protocol); the item reaches the view only through
// the project's current-view slot.
#include "core/error.h"
#include "core/real_point.h"
#include "document/cloneable.h"

#include <string>

namespace vialtro {

class TGrx;
class TProjectView;
class TStream;

// The part of an item a view has picked: sub-item kind, second kind, index.
struct TFloatData {
    int SelMode = 0;
    int SelMode2 = 0;
    int Item = -1;
};

// A property operation an item does not support.
class EGrxItemError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// The empty limits: min 1e100, max -1e100.
inline constexpr double EmptyLimitMin = 1e100;
inline constexpr double EmptyLimitMax = -1e100;

class TGrxItem : public TCloneable {
public:
    explicit TGrxItem(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}

    // ---- state accessors ----
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool value) = 0;
    virtual double GetmaxX() const = 0;
    virtual double GetmaxY() const = 0;
    virtual double GetminX() const = 0;
    virtual double GetminY() const = 0;
    virtual bool GetLimitsInvalidated() const = 0;
    virtual void SetLimitsInvalidated(bool value) = 0;
    // The project's current view slot (the view the project designates now),
    // nothing for an item without owner or project.
    virtual TProjectView* GetGrxView() const;
    virtual int GetSecondaryZIndex() const { return 0; }
    // Raises "SetSecondaryZIndex not available".
    virtual void SetSecondaryZIndex(int value);
    virtual int GetRenderingMode() const { return 0; }
    // Raises "SetRenderingMode not available".
    virtual void SetRenderingMode(int value);
    // Raises "SetHelpId not available" for any value but -1.
    virtual void SetHelpId(int value);
    virtual int GetHelpId() const { return -1; }

    // ---- geometry ----
    // The centre of the limits; false: no current sub-object.
    virtual bool GetSubObjectCenter(double& xc, double& yc) const;
    virtual TRealPoint GetBarycenter() const;
    // Recomputes the item's limits; the base has none of its own to compute.
    virtual void ReCalcLimits() {}
    // The distance from the point to the item, with the part hit; -98765
    // (no distance) in the base.
    virtual double DistFromItem(double xi, double yi, TFloatData& floatData) { return Undefined; }
    virtual void Translate(double XOff, double YOff, double ZOff) {}
    virtual void Rotate(double XOff, double YOff, double aAngle) {}
    virtual void Scale(double XOff, double YOff, double ScaleX, double ScaleY) {}
    // True when |DistFromItem| < MouseNear.
    bool IsOnItem(double xi, double yi, double MouseNear);

    // ---- names, streaming ----
    // The translation of "Αντικείμενα" (plural) or "Αντικείμενο".
    virtual std::string ObjectName(bool Plural, const TFloatData& floatData) const;
    virtual std::string ObjectIdentifier() const = 0;
    // The base marks the limits invalid and reads nothing.
    virtual void LoadFromStream(TStream& St) { SetLimitsInvalidated(true); }
    virtual void SaveToStream(TStream& St) const {}

    bool ItemSelected() const { return GetSelected(); }
    double minX() const { return GetminX(); }
    double maxX() const { return GetmaxX(); }
    double minY() const { return GetminY(); }
    double maxY() const { return GetmaxY(); }
};

class TBoundedGrxItem : public TGrxItem {
public:
    // Bound to the project's current-view slot (resolved through the owner
    // chain at every use, so that it follows the view the project points
    // at); limits empty.
    explicit TBoundedGrxItem(TCloneable* aOwner = nullptr);

    bool GetSelected() const override { return _Selected; }
    void SetSelected(bool value) override { _Selected = value; }
    double GetmaxX() const override { return _maxX; }
    double GetmaxY() const override { return _maxY; }
    double GetminX() const override { return _minX; }
    double GetminY() const override { return _minY; }
    bool GetLimitsInvalidated() const override { return _LimitsInvalidated; }
    // Stores the flag; setting it tells the project to redraw.
    void SetLimitsInvalidated(bool value) override;
    TProjectView* GetGrxView() const override;
    int GetSecondaryZIndex() const override { return _SecondaryZIndex; }
    void SetSecondaryZIndex(int value) override { _SecondaryZIndex = value; }
    int GetRenderingMode() const override { return _RenderingMode; }
    void SetRenderingMode(int value) override { _RenderingMode = value; }
    void SetHelpId(int value) override { _HelpId = value; }
    int GetHelpId() const override { return _HelpId; }
    // Moves the limits; concrete items move their geometry and call it.
    void Translate(double XOff, double YOff, double ZOff) override;

    // Empties the limits, telling the project to redraw first.
    void ClearLimits();
    // Widens the limits by a point; -98765 coordinates are ignored.
    void ExpandLimits(double xi, double yi);
    void ExpandHorLimits(double xi);
    void ExpandVerLimits(double yi);
    bool InLimits(double xi, double yi) const;
    // The limit writers store without notification.
    void SetminX(double v) { _minX = v; }
    void SetmaxX(double v) { _maxX = v; }
    void SetminY(double v) { _minY = v; }
    void SetmaxY(double v) { _maxY = v; }
    // Only nothing is accepted: it unbinds the item from the project's view.
    void SetGrxView(TProjectView* value);

protected:
    // Copies the four limits; selection, z-index, rendering mode, help id
    // and binding stay the clone's own.
    void AssignTo(TCloneable& clone) const override;
    // Tells the project, when there is one, that its views must redraw.
    void NotifyProject() const;

private:
    double _minX = EmptyLimitMin, _maxX = EmptyLimitMax, _minY = EmptyLimitMin, _maxY = EmptyLimitMax;
    bool _Unbound = false;  // SetGrxView(nullptr) was called
    int _SecondaryZIndex = 0;
    int _RenderingMode = 0;
    int _HelpId = 0;
    bool _LimitsInvalidated = false;
    bool _Selected = false;
};

}  // namespace vialtro

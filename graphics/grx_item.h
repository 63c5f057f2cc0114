#pragma once
// TGrxItem: the base of every object a view can show and the user can pick.
// It fixes one virtual interface for limits, selection, transformation,
// streaming and property registration; TBoundedGrxItem is the item that
// keeps its own limits, selection flag, rendering mode, secondary z-index,
// help id and its binding to the project's current view. Nearly every
// concrete item derives from TBoundedGrxItem.
//
// Items reach their view only through the project's current-view slot
// (GetGrx). The insertion protocol runs on the view's current item:
// PreCreate starts a creation (or an edit), PreInsert takes the pointer's
// points, PreDone ends it; the base versions keep the view's state (see
// TGrx) and concrete items call them first.
#include "core/error.h"
#include "core/real_point.h"
#include "document/cloneable.h"
#include "engine/vector_types.h"

#include <cstdint>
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
    // Out of line: the class's type information lives in grx_item.cpp, so
    // that a library that only casts to it links.
    ~TGrxItem() override;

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
    // The same slot when it holds a view object, else nothing.
    TGrx* GetGrx() const;
    virtual int GetSecondaryZIndex() const { return 0; }
    // Raises "SetSecondaryZIndex not available".
    virtual void SetSecondaryZIndex(int value);
    virtual int GetRenderingMode() const { return 0; }
    // Raises "SetRenderingMode not available".
    virtual void SetRenderingMode(int value);
    // Raises "SetHelpId not available" for any value but -1.
    virtual void SetHelpId(int value);
    virtual int GetHelpId() const { return -1; }

    // ---- drawing (through the engine, in the view's world transform) ----
    virtual void Draw() {}
    // Marks above all other items.
    virtual void DrawOnTopItems() {}
    // The selection marks; the current item's while the view's
    // CurrentData.DrawOp is 1.
    virtual void DrawSelected() {}
    // The item displaced, turned (degrees about the displaced point) and
    // scaled: the move and transform previews.
    virtual void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) {}
    // Through the view's output driver.
    virtual void Print() {}
    // What the view asks of an item's kind: a user drawing item (the select
    // all command takes only these) and a drawing image (its selection
    // marks go over all others).
    virtual bool IsDrawingItem() const { return false; }
    virtual bool IsDrawingImage() const { return false; }

    // ---- geometry ----
    // The centre of the limits; false: no current sub-object.
    virtual bool GetSubObjectCenter(double& xc, double& yc) const;
    virtual TRealPoint GetBarycenter() const;
    // Whether the point may be on or near the item: false without a
    // project; true anywhere when the view snaps along items (horizontal or
    // vertical snaps); else the limits widened by MouseNear.
    virtual bool NearLimits(double xi, double yi, double MouseNear) const;
    // The base widens the view's limits by the item's; bounded items
    // recompute their own limits from their geometry.
    virtual void ReCalcLimits();
    // The distance from the point to the item, with the part hit; -98765
    // (no distance) in the base.
    virtual double DistFromItem(double xi, double yi, TFloatData& floatData) { return Undefined; }
    // The distance, the snapped point and the snap code (150 none, 151
    // nearest, 152 vertex, 153 extension, 17 middle, 500 horizontal, 501
    // vertical, 502 perpendicular); -98765 and 150 in the base.
    virtual double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes);
    virtual bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) { return false; }
    // The distance of the item from a 3D view's pick ray (origin Ro,
    // direction Rd, in the scene's frame), with the part hit; -98765 (no
    // distance) in the base, which a search must never take for near.
    virtual double DistFromItem3(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, TFloatData& floatData)
    {
        return Undefined;
    }

    // ---- selection (in the view of GetGrx) ----
    // Makes the item current and selects it; true when it already was the
    // current item (a second click). While a creation runs nothing changes.
    virtual bool SelectItem();
    // The base selects the whole item and answers false.
    virtual bool SelectItemAt(double xi, double yi);
    // Makes the item the current one with the part a hover found
    // (DistFromItem's data), the part a list of the items under the pointer
    // names: the base takes the hover's modes and sub-item.
    virtual void SelectPart(const TFloatData& Part);
    // Unselects the item; the current item becomes none when it was this.
    void DeselectItem();

    // ---- the insertion protocol ----
    // -4 edit, -3 interactive creation, -2 cancel, -1 or 0 finished; the
    // base answers -1 unless this is the view's current item and no
    // creation runs, else starts the creation and answers 0.
    virtual int PreCreate(int mode);
    // -1 or 0 finished, 1 or 2 go on; the base answers -1 unless this item
    // is being created, else asks for a preview and answers 0.
    virtual int PreInsert(double px, double py, bool pfinal);
    // The preview of the creation.
    virtual void PreDraw() {}
    // 0, -1, -4 end, -3 record the created item, -2 delete it; the base
    // answers -1 unless this item is being created, else ends the creation
    // and answers 0.
    virtual int PreDone();
    // The prompt of the next step.
    virtual std::string PrePrompt() { return {}; }
    // The item's own snap before a click: the base keeps the point, 150.
    virtual int PreSnap(double xi, double yi, double& sX, double& sY);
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

    // Empties the limits, telling the project to redraw first unless the
    // view caches its world (a creation runs).
    void ClearLimits();
    // Widens the limits by a point; -98765 coordinates are ignored. The
    // project is told to redraw: the first widening after a paint tells it,
    // repeats before the next paint cost nothing more.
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
    // The same, once between two paints of the views.
    void NotifyProjectOnce();

private:
    // In this order the first field fills the room the base leaves at its
    // end and the flags come last, where a derived item's own small fields
    // follow: items made by the million (points of sections) stay small.
    int _SecondaryZIndex = 0;
    double _minX = EmptyLimitMin, _maxX = EmptyLimitMax, _minY = EmptyLimitMin, _maxY = EmptyLimitMax;
    uint64_t _NotifiedPaint = 0;  // the paint count of the last widening notice
    int _RenderingMode = 0;
    int _HelpId = 0;
    bool _Unbound = false;  // SetGrxView(nullptr) was called
    bool _LimitsInvalidated = false;
    bool _Selected = false;
};

}  // namespace vialtro

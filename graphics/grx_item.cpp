/*
 * Gives items their default limits, selection and creation steps. An item looks its view up
 * through its project at each use, so the methods here expect to find none. Selection is held
 * twice, as a flag in the item and as the list, current item and part data in the view, and
 * SelectItem and DeselectItem change both together. A creation runs from SelectItem through
 * PreCreate and PreInsert to PreDone. Bounded items also tell the project when their limits
 * change.
 */
#include "graphics/grx_item.h"

#include "graphics/grx.h"

#include "core/translate.h"
#include "document/attribute_ends.h"
#include "document/item_changes.h"
#include "document/project.h"

#include <cmath>

namespace vialtro {

TProjectView* TGrxItem::GetGrxView() const
{
    if (!Owner)
        return nullptr;
    const TProject* project = Project();
    return project ? project->GrxInProject : nullptr;
}

TGrx* TGrxItem::GetGrx() const { return dynamic_cast<TGrx*>(GetGrxView()); }

void TGrxItem::SetSecondaryZIndex(int) { throw EGrxItemError("SetSecondaryZIndex not available"); }

void TGrxItem::SetRenderingMode(int) { throw EGrxItemError("SetRenderingMode not available"); }

void TGrxItem::SetHelpId(int value)
{
    // -1 passes because it is what the base GetHelpId answers, so that value can be written back.
    if (value != -1)
        throw EGrxItemError("SetHelpId not available");
}

bool TGrxItem::GetSubObjectCenter(double& xc, double& yc) const
{
    // The centre is written even though the answer is false. Empty limits give 0, since 1e100 and
    // -1e100 cancel.
    xc = (GetminX() + GetmaxX()) / 2;
    yc = (GetminY() + GetmaxY()) / 2;
    return false;
}

TGrxItem::~TGrxItem()
{
    // The derived part is already destroyed here, so neither call may rely on the item's
    // overrides.
    TGrx::ItemEnds(this);
    AttributedObjectEnds(this);
}

TRealPoint TGrxItem::GetBarycenter() const
{
    return {(GetminX() + GetmaxX()) / 2, (GetminY() + GetmaxY()) / 2};
}

bool TGrxItem::NearLimits(double xi, double yi, double MouseNear) const
{
    if (!Owner || !Project())
        return false;
    if (const TGrx* grx = GetGrx(); grx && grx->SnapsAlongItems())
        return true;
    // The borders count as near: limits 0 to 10 with MouseNear 2 accept 12 but not 12.5. Empty
    // limits accept no ordinary point.
    return GetminX() - MouseNear <= xi && xi <= GetmaxX() + MouseNear && GetminY() - MouseNear <= yi &&
           yi <= GetmaxY() + MouseNear;
}

void TGrxItem::ReCalcLimits()
{
    if (TGrx* grx = GetGrx())
        grx->WidenLimits(*this);
}

double TGrxItem::SnapOnItem(double, double, double&, double&, int& SnapRes)
{
    SnapRes = SnapNone;
    return Undefined;
}

bool TGrxItem::SelectItem()
{
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    // Read before SetCurrentItem replaces it, or a first click would look like a second one.
    TGrxItem* previous = grx->CurrentItem();
    if (grx->PreItem)
        return previous == this;
    grx->SetCurrentItem(this);
    // An item that is already selected keeps its picked part; only a newly selected one starts
    // with none. Other selected items stay in the list.
    if (!GetSelected()) {
        SetSelected(true);
        grx->SelectedItems.push_back(this);
        TCurrentData& data = grx->CurrentData;
        data.SelMode = 0;
        data.Item = -1;
        data.Count = -1;
        data.Wrap = false;
        data.PreMode = -1;
    }
    return previous == this;
}

bool TGrxItem::SelectItemAt(double, double)
{
    SelectItem();
    return false;
}

void TGrxItem::SelectPart(const TFloatData& Part)
{
    SelectItem();
    TGrx* grx = GetGrx();
    // SelectItem changes nothing during a creation, so without this test the part could be written
    // over another item's data.
    if (!grx || grx->CurrentItem() != this)
        return;
    grx->CurrentData.SelMode = Part.SelMode;
    grx->CurrentData.SelMode2 = Part.SelMode2;
    grx->CurrentData.Item = Part.Item;
}

void TGrxItem::DeselectItem()
{
    // The flag is cleared even when there is no view to update.
    SetSelected(false);
    TGrx* grx = GetGrx();
    if (!grx)
        return;
    std::erase(grx->SelectedItems, this);
    if (grx->CurrentItem() == this) {
        grx->SetCurrentItem(nullptr);
        grx->CurrentData.Item = -1;
        grx->CurrentData.Count = 0;
    }
}

int TGrxItem::PreCreate(int mode)
{
    TGrx* grx = GetGrx();
    // The item must already be current, so SelectItem has to come before PreCreate. A second call
    // during a creation is refused.
    if (!grx || grx->PreviewMode || grx->CurrentItem() != this)
        return -1;
    grx->PreItem = this;
    TCurrentData& data = grx->CurrentData;
    data.PreMode = mode;
    data.PreFinished = false;
    data.PrePhase = -1;
    data.PreSnap = SnapNone;
    grx->PreviewMode = true;
    // Caching goes on with the preview because the 2D render pass drops preview requests while the
    // world is not cached.
    grx->CachingOn();
    grx->ChangePreview();
    return 0;
}

int TGrxItem::PreInsert(double, double, bool)
{
    TGrx* grx = GetGrx();
    if (!grx || !grx->PreviewMode || grx->PreItem != this)
        return -1;
    grx->ChangePreview();
    return 0;
}

int TGrxItem::PreDone()
{
    TGrx* grx = GetGrx();
    if (!grx || !grx->PreviewMode || grx->PreItem != this)
        return -1;
    grx->PreviewMode = false;
    grx->CachingOff();
    // This lets SelectItem work again, and a repeated PreDone answers -1. The project is told
    // last, when the view has left the creation state.
    grx->PreItem = nullptr;
    if (TProject* project = Project(); project && Owner)
        project->Change();
    return 0;
}

int TGrxItem::PreSnap(double xi, double yi, double& sX, double& sY)
{
    sX = xi;
    sY = yi;
    return SnapNone;
}

bool TGrxItem::IsOnItem(double xi, double yi, double MouseNear)
{
    TFloatData data;
    // A base item's -98765 becomes 98765 here and so counts as far away for any MouseNear up to
    // that value.
    return std::fabs(DistFromItem(xi, yi, data)) < MouseNear;
}

std::string TGrxItem::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Αντικείμενα") : TranslateText("Αντικείμενο");
}

// ---- TBoundedGrxItem ----------------------------------------------------------

TBoundedGrxItem::TBoundedGrxItem(TCloneable* aOwner) : TGrxItem(aOwner) { _LimitsInvalidated = true; }

void TBoundedGrxItem::NotifyProject() const
{
    if (!Owner)
        return;
    if (TProject* project = Project())
        ChangeProjectItem(*project, *this);
}

void TBoundedGrxItem::SetLimitsInvalidated(bool value)
{
    _LimitsInvalidated = value;
    if (value)
        NotifyProject();
}

// GetGrx goes through this override, so an unbound item also finds no view for selection or
// creation.
TProjectView* TBoundedGrxItem::GetGrxView() const { return _Unbound ? nullptr : TGrxItem::GetGrxView(); }

void TBoundedGrxItem::SetGrxView(TProjectView* value)
{
    if (!value)
        _Unbound = true;
}

void TBoundedGrxItem::Translate(double XOff, double YOff, double)
{
    // Empty limits stay empty: adding an ordinary offset to 1e100 or -1e100 does not change the
    // double.
    _minX += XOff;
    _maxX += XOff;
    _minY += YOff;
    _maxY += YOff;
}

void TBoundedGrxItem::NotifyProjectOnce()
{
    // If the count is 7, the first widening stores 7 and tells the project, and further ones
    // return here until the count changes. The count is stored only when a project was found, so
    // an item without one can still give its notice later.
    if (!Owner || _NotifiedPaint == GrxPaintCount)
        return;
    if (TProject* project = Project()) {
        _NotifiedPaint = GrxPaintCount;
        ChangeProjectItem(*project, *this);
    }
}

void TBoundedGrxItem::ClearLimits()
{
    const TGrx* grx = GetGrx();
    if (!grx || grx->WorldCaching != TWorldCaching::wcOn)
        NotifyProject();
    _minX = _minY = EmptyLimitMin;
    _maxX = _maxY = EmptyLimitMax;
}

namespace {
void Widen(double& lo, double& hi, double v)
{
    if (v == Undefined)
        return;
    // Any reversed pair counts as empty: the first value 5 gives 5 to 5, and a following 3 gives 3
    // to 5.
    if (lo > hi) {
        lo = hi = v;
        return;
    }
    if (v < lo)
        lo = v;
    if (v > hi)
        hi = v;
}
}  // namespace

void TBoundedGrxItem::ExpandLimits(double xi, double yi)
{
    NotifyProjectOnce();
    Widen(_minX, _maxX, xi);
    Widen(_minY, _maxY, yi);
}

void TBoundedGrxItem::ExpandHorLimits(double xi)
{
    NotifyProjectOnce();
    // The vertical limits are untouched, so if they were empty InLimits stays false until they are
    // widened too.
    Widen(_minX, _maxX, xi);
}

void TBoundedGrxItem::ExpandVerLimits(double yi)
{
    NotifyProjectOnce();
    Widen(_minY, _maxY, yi);
}

bool TBoundedGrxItem::InLimits(double xi, double yi) const
{
    return _minX <= xi && xi <= _maxX && _minY <= yi && yi <= _maxY;
}

void TBoundedGrxItem::AssignTo(TCloneable& clone) const
{
    TGrxItem::AssignTo(clone);
    // The fields are written directly, so copying sends no redraw notice, and the clone keeps its
    // own invalid flag.
    if (auto* c = dynamic_cast<TBoundedGrxItem*>(&clone)) {
        c->_minX = _minX;
        c->_maxX = _maxX;
        c->_minY = _minY;
        c->_maxY = _maxY;
    }
}

}  // namespace vialtro

#include "graphics/grx_item.h"

#include "core/translate.h"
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

void TGrxItem::SetSecondaryZIndex(int) { throw EGrxItemError("SetSecondaryZIndex not available"); }

void TGrxItem::SetRenderingMode(int) { throw EGrxItemError("SetRenderingMode not available"); }

void TGrxItem::SetHelpId(int value)
{
    if (value != -1)
        throw EGrxItemError("SetHelpId not available");
}

bool TGrxItem::GetSubObjectCenter(double& xc, double& yc) const
{
    xc = (GetminX() + GetmaxX()) / 2;
    yc = (GetminY() + GetmaxY()) / 2;
    return false;
}

TRealPoint TGrxItem::GetBarycenter() const
{
    return {(GetminX() + GetmaxX()) / 2, (GetminY() + GetmaxY()) / 2};
}

bool TGrxItem::IsOnItem(double xi, double yi, double MouseNear)
{
    TFloatData data;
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
        project->Change();
}

void TBoundedGrxItem::SetLimitsInvalidated(bool value)
{
    _LimitsInvalidated = value;
    if (value)
        NotifyProject();
}

TProjectView* TBoundedGrxItem::GetGrxView() const { return _Unbound ? nullptr : TGrxItem::GetGrxView(); }

void TBoundedGrxItem::SetGrxView(TProjectView* value)
{
    if (!value)
        _Unbound = true;
}

void TBoundedGrxItem::Translate(double XOff, double YOff, double)
{
    _minX += XOff;
    _maxX += XOff;
    _minY += YOff;
    _maxY += YOff;
}

void TBoundedGrxItem::ClearLimits()
{
    NotifyProject();
    _minX = _minY = EmptyLimitMin;
    _maxX = _maxY = EmptyLimitMax;
}

namespace {
void Widen(double& lo, double& hi, double v)
{
    if (v == Undefined)
        return;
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
    NotifyProject();
    Widen(_minX, _maxX, xi);
    Widen(_minY, _maxY, yi);
}

void TBoundedGrxItem::ExpandHorLimits(double xi)
{
    NotifyProject();
    Widen(_minX, _maxX, xi);
}

void TBoundedGrxItem::ExpandVerLimits(double yi)
{
    NotifyProject();
    Widen(_minY, _maxY, yi);
}

bool TBoundedGrxItem::InLimits(double xi, double yi) const
{
    return _minX <= xi && xi <= _maxX && _minY <= yi && yi <= _maxY;
}

void TBoundedGrxItem::AssignTo(TCloneable& clone) const
{
    TGrxItem::AssignTo(clone);
    if (auto* c = dynamic_cast<TBoundedGrxItem*>(&clone)) {
        c->_minX = _minX;
        c->_maxX = _maxX;
        c->_minY = _minY;
        c->_maxY = _maxY;
    }
}

}  // namespace vialtro

#include "profile/print/printing_page.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "profile/print/lektyp.h"

#include <limits>

namespace vialtro::profileprint {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

}  // namespace

TPrintingPage::TPrintingPage(TCloneable* aOwner) : TBoundedGrxItem(aOwner), AxisH(Undefined), _X(Undefined), _Y(Undefined)
{
}

TLEktyp* TPrintingPage::Job() const { return dynamic_cast<TLEktyp*>(Owner); }

const TLsePrinting* TPrintingPage::ProfileJob() const
{
    if (const TLEktyp* job = Job())
        return &job->Lse().Printing;
    return nullptr;
}

double TPrintingPage::ScaleX() const
{
    const TLsePrinting* p = ProfileJob();
    return p ? p->PrintScaleX : 1000.0;
}

double TPrintingPage::ScaleY() const
{
    const TLsePrinting* p = ProfileJob();
    return p ? p->PrintScaleY : 100.0;
}

void TPrintingPage::SetXc(double v)
{
    _X = v;
    if (TProject* project = Project())
        project->Change();
    if (_Width != Undefined)
        SetLimitsInvalidated(true);
}

void TPrintingPage::SetYc(double v)
{
    _Y = v;
    if (TProject* project = Project())
        project->Change();
    if (_Height != Undefined)
        SetLimitsInvalidated(true);
}

double TPrintingPage::WX1() const { return _X - _Width * ScaleX() / 100 / 2; }
double TPrintingPage::WX2() const { return _X + _Width * ScaleX() / 100 / 2; }
double TPrintingPage::WY1() const { return _Y - _Height * ScaleY() / 100 / 2; }
double TPrintingPage::WY2() const { return _Y + _Height * ScaleY() / 100 / 2; }

void TPrintingPage::ReCalcLimits()
{
    SetminX(WX1());
    SetmaxX(WX2());
    SetminY(WY1());
    SetmaxY(WY2());
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

double TPrintingPage::DistFromItem(double xi, double yi, TFloatData&)
{
    if (WX1() < xi && xi < WX2() && WY1() < yi && yi < WY2()) {
        const TGrx* grx = GetGrx();
        return grx ? grx->MouseClickNearX / 2 : 0;
    }
    return Infinity;
}

void TPrintingPage::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    _X += XOff;
    _Y += YOff;
}

void TPrintingPage::DeleteItem()
{
    if (GetSelected() || (GetGrx() && GetGrx()->CurrentItem() == this))
        DeselectItem();
    if (TLEktyp* job = Job())
        job->ExtractItem(this);  // the extracted page is freed here
}

std::string TPrintingPage::ObjectName(bool Plural, const TFloatData&) const
{
    return TranslateText(Plural ? "Σελίδες" : "Σελίδα");
}

std::string TPrintingPage::PrePrompt() { return TranslateText("Δώστε θέση σελίδας"); }

void TPrintingPage::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    TGrxItem::SaveToStream(St);
    w.Double(_X);
    w.Double(_Y);
    w.Double(_Width);
    w.Double(_Height);
    w.Double(AxisH);
    StreamEndRecord(St);
}

void TPrintingPage::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    TGrxItem::LoadFromStream(St);
    RecordOpened = length >= 0;
    ReadComplete = false;
    if (length < 0)
        return;
    TFieldReader r(St, length);
    _X = r.Double();
    _Y = r.Double();
    SetWidth(r.Double());
    SetHeight(r.Double());
    AxisH = r.Double();
    ReadComplete = r.Complete();
    StreamEndRecord(St);
}

std::unique_ptr<TCloneable> TPrintingPage::NewClone(TCloneable*) const
{
    return std::make_unique<TPrintingPage>(Owner);
}

void TPrintingPage::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& p = dynamic_cast<TPrintingPage&>(clone);
    p._X = _X;
    p._Y = _Y;
    p._Width = _Width;
    p._Height = _Height;
    p.AxisH = AxisH;
}

}  // namespace vialtro::profileprint

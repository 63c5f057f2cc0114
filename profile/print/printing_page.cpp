/*
 * Places one paper sheet over the profile drawing: a centre, a paper size in cm and a datum are
 * turned into an extent on the drawing through the scales of the profile's own job. The limits and
 * the hit test use that extent, while the frame is sized from the job's printer record.
 * Interactive work runs through PreCreate, PreInsert, PreDraw and PreDone, which share the view's
 * CurrentData and the static drag offset. The stored record holds five doubles, and loading must
 * take them in the order in which saving wrote them.
 */
#include "profile/print/printing_page.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "profile/model/lse.h"
#include "profile/model/section.h"
#include "profile/print/lektyp.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"

#include <cstdio>
#include <limits>

namespace vialtro::profileprint {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// "H=" and the value with two decimals.
std::string DatumLabel(double value)
{
    char text[64];
    // The buffer bounds the text: a value too long for 63 characters is cut, and the string still
    // ends properly.
    std::snprintf(text, sizeof text, "H=%.2f", value);
    return text;
}

}  // namespace

// One pair serves all pages, so only one interactive move can use it at a time. PreCreate zeroes
// it at the start and PreDone clears it once a move is finished.
double TPrintingPage::DragOfsX = 0;
double TPrintingPage::DragOfsY = 0;

TPrintingPage::TPrintingPage(TCloneable* aOwner) : TBoundedGrxItem(aOwner), AxisH(Undefined), _X(Undefined), _Y(Undefined)
{
}

// Null when the page has no owner or its owner is not a TLEktyp, so callers test the result before
// using it.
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
    // A positive scale of the page's own wins over the job's; 0 falls through to the job, and
    // without a job to 1:100.
    if (PageScaleY > 0)
        return PageScaleY;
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

// The size in cm over 100 is metres of paper, times the scale a length on the drawing, and half of
// it goes to each side: 42 cm at 1:1000 gives 42 * 1000 / 100 / 2 = 210 either way from _X.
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
    // The comparisons are strict, so a point exactly on an edge misses the page. Inside, the
    // answer is the same everywhere, not a distance to the edge or the centre, and it is 0 when
    // there is no view.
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
    // The view may still hold this page as its current item, so it is deselected while it exists.
    // ExtractItem frees the page, and no member may be touched after that call.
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
    // The record is opened before the base writes its part, and LoadFromStream mirrors this order.
    // A field added or moved here has to change there too, together with PageRecordBytes.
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
    // A negative length means that no record was found: the position, size and datum then keep
    // their earlier values and both flags are false.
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

// ---- drawing in the profile view ----

void TPrintingPage::Draw()
{
    const TLEktyp* job = Job();
    // The caption counts from 1, so the page at index 2 reads "Σελ. 3". A page not found in its
    // job's list is captioned as 1.
    int32_t n = 0;
    if (job)
        for (int32_t i = 0; i < job->Count(); ++i)
            if (job->PrintingPage(i) == this)
                n = i;
    DrawPlaisio(_X, _Y, _Width, _Height, false, TranslateTextFmt("Σελ. %s", {std::to_string(n + 1)}), 0, 0);
}

void TPrintingPage::DrawSelected() { DrawPlaisio(_X, _Y, _Width, _Height, false, {}, 0, 0); }

void TPrintingPage::DrawPlaisio(double Xc, double Yc, double, double, bool Filled, const std::string& txt,
                                double OfsX, double OfsY)
{
    TLEktyp* job = Job();
    TGrx* grx = GetGrx();
    if (!job)
        return;
    TLse& lse = job->Lse();
    const TLsePrinting& own = lse.Printing;
    // Only a TLEktyp carries the printer record, hence the cast; without one the half sizes are 0
    // and the frame shrinks to its centre.
    const auto* ownJob = dynamic_cast<const TLEktyp*>(&own);
    // Half the paper as a drawing length: W = 420000 at 1:1000 gives 0.21 * 1000 = 210, the same
    // half width WX1 finds for a page of 42 cm.
    const double w = ownJob ? ownJob->PrnRec.W / 2000000.0 * own.PrintScaleX : 0;
    const double h = ownJob ? ownJob->PrnRec.H / 2000000.0 * own.PrintScaleY : 0;
    // Pixels of the view as lengths of its world.
    const double px = grx && grx->ViewScaleX > 0 ? 1 / grx->ViewScaleX : 0;
    const double py = grx && grx->ViewScaleY > 0 ? 1 / grx->ViewScaleY : 0;
    const double left = Xc - w - OfsX, right = Xc + w - OfsX, top = Yc + h - OfsY, bottom = Yc - h - OfsY;
    const double datum = AxisH - OfsY;
    // Only the first page of the profile's own job qualifies; the first page of another job gets
    // neither the names column's edge nor the first datum label.
    const bool first = job == ownJob && job->PrintingPage(0) == this;

    // Colours and line pattern are changed below, so the state is saved here and restored at the
    // end. The return for a missing job comes before this line, which keeps push and pop paired.
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetLinePatternIndex(0xFFFFFFFFu);
    polyra::vcSetColor4f(0, 0.2f, 0.5f, 1);
    if (first) {
        // The right edge of the names column, margin included.
        const double x = left + own.AxesNamesBox.W + own.MarginsInPcm.W / 100 * own.PrintScaleX;
        polyra::vcLine(x, top, x, bottom);
    }
    polyra::vcLine(left, datum, right, datum);
    if (Filled)
        polyra::vcSetColor4f(1, 1, 1, 1);
    else
        polyra::vcSetColor4f(0, 0, 1, 1);
    const double cx[4] = {right, left, left, right}, cy[4] = {top, top, bottom, bottom};
    polyra::vcBegin(polyra::vcpmLineLoop);
    for (int i = 0; i < 4; ++i)
        polyra::vcVertex2(cx[i], cy[i]);
    polyra::vcEnd();
    if (Filled) {
        const bool current = grx && grx->CurrentItem() == this;
        // The fill is translucent, and denser for the view's current item, so the profile stays
        // visible under a page being placed.
        polyra::vcSetColor4f(0.2f, 0, 1, current ? 0.4f : 0.2f);
        polyra::vcBegin(polyra::vcpmPolygonFilled);
        for (int i = 0; i < 4; ++i)
            polyra::vcVertex2(cx[i], cy[i]);
        polyra::vcEnd();
    }
    polyra::vcSetColor4f(1, 1, 1, 1);
    if (!txt.empty())
        DrawTextAt(left + 5 * px, bottom + 5 * py, txt, polyra::vcalTopLeft, 0, 0, {});
    // The first label takes off the first section's dy: a datum of 110 with a dy of 10 reads
    // "H=100.00". After a break the station comes from the section before it and the dy from the
    // section after it.
    const int32_t n = lse.SectionsCount();
    if (first) {
        const double dy0 = n > 0 ? lse.Sections[0]->dy : 0;
        DrawTextAt(left + 3 * px, datum + 5 * py, DatumLabel(AxisH - dy0 - OfsY), polyra::vcalBottomLeft, 0, 0, {});
    }
    // The datum after every drawing break, along the whole profile.
    for (int32_t i = 1; i < n; ++i)
        if (lse.Sections[i - 1]->BreakPoint)
            DrawTextAt(lse.Sections[i - 1]->x, datum + 5 * py, DatumLabel(AxisH - lse.Sections[i]->dy - OfsY),
                       polyra::vcalBottomLeft, 0, 0, {});
    polyra::vcPopState();
}

void TPrintingPage::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Θέση"));
    // The inspector gets the field's address along with the setter; an edit made through SetXc
    // also marks the project changed.
    oi.AddReal(TranslateText("Κέντρο X"), &_X, MakeSetter<&TPrintingPage::SetXc>(this));
    oi.AddReal(TranslateText("Κέντρο Y"), &_Y, MakeSetter<&TPrintingPage::SetYc>(this));
    oi.Close();
    oi.ClosePage();
}

// ---- placing and moving ----

int TPrintingPage::PreCreate(int mode)
{
    const int r = TBoundedGrxItem::PreCreate(mode);
    if (r != 0)
        return r;
    TGrx* grx = GetGrx();
    DragOfsX = DragOfsY = 0;
    TCurrentData& data = grx->CurrentData;
    // PrePhase tells how far the placing has come: -2 before any pointer position, when PreDraw
    // draws nothing, 0 while the frame follows the pointer, and 1 once the final point is given.
    data.PrePhase = -2;
    if (mode == 0 || mode == 2)
        return 1;
    // Keeps the frame from jumping to the pointer: a page centred at 100 and grabbed at 103 has an
    // offset of 3, so letting go at 113 puts its centre at 110.
    if (mode == 3 && data.Item != 1) {
        DragOfsX = data.PreX - _X;
        DragOfsY = data.PreY - _Y;
    }
    return -4;
}

int TPrintingPage::PreInsert(double px, double py, bool pfinal)
{
    const int r = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx)
        return r;
    TCurrentData& data = grx->CurrentData;
    data.PreX = px;
    data.PreY = py;
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    if (!pfinal)
        return r;
    data.PrePhase = 1;
    return 0;
}

void TPrintingPage::PreDraw()
{
    TGrx* grx = GetGrx();
    if (!grx)
        return;
    const TCurrentData& data = grx->CurrentData;
    if (data.PrePhase == -2)
        return;
    // A move is vertical only, so the frame keeps the page's own _X and the horizontal offset is
    // dropped.
    if (data.PreMode == 3 && data.Item != 1) {
        DragOfsX = 0;
        DrawPlaisio(_X, data.PreY, _Width, _Height, true, {}, 0, DragOfsY);
    } else if (data.PreMode == 0 || data.PreMode == 2) {
        DrawPlaisio(data.PreX, data.PreY, _Width, _Height, true, {}, DragOfsX, DragOfsY);
    }
}

int TPrintingPage::PreDone()
{
    TGrx* grx = GetGrx();
    TBoundedGrxItem::PreDone();
    if (!grx)
        return -1;
    const TCurrentData& data = grx->CurrentData;
    const bool placing = data.PreMode == 0 || data.PreMode == 2;
    // Without a final point nothing is moved, and the page keeps its earlier centre.
    if (data.PrePhase <= 0)
        return placing ? -2 : -1;
    if (data.PreMode == 3 && data.Item != 1) {
        SetYc(data.PreY - DragOfsY);
        DragOfsX = DragOfsY = 0;
    } else if (placing) {
        SetXc(data.PreX);
        SetYc(data.PreY);
    }
    return placing ? -3 : -4;
}

std::unique_ptr<TCloneable> TPrintingPage::NewClone(TCloneable*) const
{
    return std::make_unique<TPrintingPage>(Owner);
}

void TPrintingPage::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    // A clone of another type makes this cast throw. The fields are then copied directly and not
    // through the setters, so copying does not mark the project changed; Index and the two read
    // flags are not copied.
    auto& p = dynamic_cast<TPrintingPage&>(clone);
    p._X = _X;
    p._Y = _Y;
    p._Width = _Width;
    p._Height = _Height;
    p.AxisH = AxisH;
    p.PageScaleY = PageScaleY;
}

}  // namespace vialtro::profileprint

/*
 * Keeps a point by station (fX) and elevation (fY), draws it, hit-tests it, and pulls a dragged
 * grade-line PI so that the line meets it. Interactive placement runs PreCreate, PreInsert and
 * PreDone in that order, sharing CurrentData.PrePhase of the view, where a final insert leaves 1
 * for PreDone to read. The list creates points under its own owner and streams a count record, the
 * points and then the line style, so saving and loading must keep the same order.
 */
#include "profile/model/mandatory_point.h"

#include "core/error.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "profile/model/profile_canvas.h"
#include "road/record_reader.h"

#include <cmath>
#include <string>

namespace vialtro {

TMandatoryPoint::TMandatoryPoint(TCloneable* aOwner) : TBoundedGrxItem(aOwner) { SetHelpId(2173); }

TLse* TMandatoryPoint::Lse() const { return TLse::Of(this); }

// fX is measured from the start of the profile, and the chainage adds the start kilometre: fX 120
// with a start of 1000 gives 1120. SetXth is the inverse.
double TMandatoryPoint::Xth() const { return fX + TLse::StartKilometerOf(this); }

void TMandatoryPoint::SetXth(double v) { fX = v - TLse::StartKilometerOf(this); }

std::unique_ptr<TCloneable> TMandatoryPoint::NewClone(TCloneable*) const
{
    return std::make_unique<TMandatoryPoint>(Owner);
}

void TMandatoryPoint::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    // The reference cast throws std::bad_cast when the target is another kind of item.
    auto& c = dynamic_cast<TMandatoryPoint&>(clone);
    c.fX = fX;
    c.fY = fY;
}

namespace {

void Mark(double x, double y, double r, double g, double b)
{
    // The state is pushed and popped so that the mark's colour does not carry over to whatever is
    // drawn next.
    TProfileCanvas& c = ProfileCanvas();
    c.PushState();
    c.SetColor(r, g, b, 1);
    c.CircleCrossMark(x, y);
    c.PopState();
}

}  // namespace

void TMandatoryPoint::Draw()
{
    const TLse* lse = Lse();
    if (!Visible || !lse)
        return;
    // In mode 1 the mark is shifted by the section's vertical offset at this station: fY 52 with
    // an offset of -10 is drawn at 42. The stored elevation does not change.
    const double offset = lse->LseMode == 1 && !lse->Sections.Empty() ? lse->Sections.SectionDy(fX) : 0;
    Mark(fX, fY + offset, 0.7, 0.7, 0.1);
}

void TMandatoryPoint::DrawSelected()
{
    const TLse* lse = Lse();
    const double offset = lse && lse->LseMode == 1 && !lse->Sections.Empty() ? lse->Sections.SectionDy(fX) : 0;
    Mark(fX, fY + offset, 0.1, 0.1, 1);
}

void TMandatoryPoint::PreDraw()
{
    if (PreX != Undefined && PreY != Undefined)
        Mark(PreX, PreY, 0.1, 0.1, 1);
}

void TMandatoryPoint::ReCalcLimits()
{
    // The extents collapse to the point itself and are set before the base class does its part.
    SetminX(fX);
    SetmaxX(fX);
    SetminY(fY);
    SetmaxY(fY);
    TBoundedGrxItem::ReCalcLimits();
}

namespace {

// The grade line the view edits, when its current item is one.
bool EditingGradeLine(const TGrx& grx) { return dynamic_cast<const TPolyLine*>(grx.CurrentItem()) != nullptr; }

}  // namespace

bool TMandatoryPoint::NearLimits(double xi, double yi, double) const
{
    const TGrx* grx = GetGrx();
    const TLse* lse = Lse();
    if (!grx || !lse)
        return false;
    // While a grade line is edited the cursor position is ignored: the point counts as near when
    // the preview line passes within MouseSnapNearY of it, measured vertically at its station.
    if (EditingGradeLine(*grx)) {
        double y = 0;
        return lse->PrePolyLine && lse->PrePolyLine->Curve.YatX(fX, y) >= 0 &&
               std::abs(y - fY) < grx->MouseSnapNearY;
    }
    return std::abs(xi - fX) < grx->MouseClickNearX && std::abs(yi - fY) < grx->MouseClickNearY;
}

double TMandatoryPoint::DistFromItem(double xi, double yi, TFloatData&)
{
    const TGrx* grx = GetGrx();
    if (grx && std::abs(xi - fX) < grx->MouseClickNearX && std::abs(yi - fY) < grx->MouseClickNearY)
        return std::hypot(xi - fX, yi - fY);
    // A huge distance lets any item really under the cursor win the comparison.
    return 1e100;
}

bool TMandatoryPoint::SelectItemAt(double, double) { return SelectItem(); }

double TMandatoryPoint::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    // 150 stands for no snap and is replaced by 152 only on success.
    SnapRes = 150;
    const TGrx* grx = GetGrx();
    TLse* lse = Lse();
    if (!grx || !lse)
        return Undefined;
    const double Sy = grx->MouseSnapNearY;
    const int item = grx->CurrentData.Item;
    TPolyLine* pre = lse->PrePolyLine.get();
    if (EditingGradeLine(*grx) && pre && item >= 0 && item < pre->PIList.Count()) {
        // The preview PI itself is moved to the cursor, because the line's elevation at fX,
        // vertical curves included, is known only after CalcAllPIs.
        TLsePolyPI& pi = *pre->PIList[item];
        pi.x = xi;
        pi.y = yi;
        pre->CalcAllPIs();
        double y = 0;
        const auto miss = [&]() { return pre->Curve.YatX(fX, y) < 0 ? Undefined : y - fY; };
        double v = miss();
        // Undefined is tested first, as it means that the line has no elevation at fX; a miss
        // beyond the snap range leaves the PI at the cursor.
        if (v == Undefined || std::abs(v) > Sy)
            return Undefined;
        int rounds = 0;
        // Each round shifts the PI by the remaining miss. With straight grades and the point
        // midway between the PI and its neighbour, the line moves half as much, so a miss of 0.4
        // becomes 0.2, then 0.1, and falls below 0.0005 after 10 rounds. The cap of 100 ends cases
        // that do not converge.
        while (std::abs(v) > 0.0005 && rounds < 100) {
            pi.y -= v;
            pre->CalcAllPIs();
            v = miss();
            ++rounds;
            if (v == Undefined)
                return Undefined;
        }
        sX = pi.x;
        sY = pi.y;
        if (std::abs(v) > 0.0005)
            return Undefined;
        SnapRes = 152;
        return std::hypot(xi - sX, yi - sY);
    }
    if (std::abs(yi - fY) < Sy && std::abs(xi - fX) < grx->MouseSnapNearX) {
        sX = fX;
        sY = fY;
        SnapRes = 152;
        return std::hypot(xi - fX, yi - fY);
    }
    return Undefined;
}

std::string TMandatoryPoint::ObjectName(bool Plural, const TFloatData&) const
{
    if (Plural)
        return TranslateText("Υποχρεωτικά σημεία");
    if (!fCaption.empty())
        return TranslateTextFmt("Υπ. σημείο (%s)", {fCaption});
    return {};
}

std::string TMandatoryPoint::PrePrompt() { return TranslateText("Επιλέξτε τη νέα θέση για το σημείο"); }

void TMandatoryPoint::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(fX);
    w.Double(fY);
    w.Bool(Visible);
    w.AnsiText(fCaption);
    w.Double(fDistFromHorAxis);
    StreamEndRecord(St);
}

bool TMandatoryPoint::LoadPoint(TStream& St)
{
    // The base part is read before the point's own record, whose fields follow the order
    // SaveToStream writes.
    TBoundedGrxItem::LoadFromStream(St);
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Double(fX);
        r.Double(fY);
        r.Bool(Visible);
        r.Text(fCaption);
        r.Double(fDistFromHorAxis);
        StreamEndRecord(St);
    }
    return length >= 0;
}

void TMandatoryPoint::DeleteItem()
{
    if (TLse* lse = Lse())
        lse->RemoveItem(this);
}

int TMandatoryPoint::PreCreate(int mode)
{
    TBoundedGrxItem::PreCreate(mode);
    if (TGrx* grx = GetGrx())
        grx->CurrentData.PrePhase = 0;
    if (mode == 1)
        return -3;
    if (mode == 2)
        return -4;
    throw EVialtroError("Invalid mode");
}

int TMandatoryPoint::PreInsert(double px, double py, bool pfinal)
{
    TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    // Only a final insert commits the position; earlier calls move just the preview that PreDraw
    // shows.
    if (pfinal) {
        fX = px;
        fY = py;
        if (grx)
            grx->CurrentData.PrePhase = 1;
        return 0;
    }
    PreX = px;
    PreY = py;
    return -4;
}

int TMandatoryPoint::PreDone()
{
    TGrx* grx = GetGrx();
    TBoundedGrxItem::PreDone();
    if (!grx)
        return -1;
    TCurrentData& data = grx->CurrentData;
    // A committed point gives 0; otherwise the answer depends on the mode, -2 for mode 1 and -1
    // for others. PrePhase is then cleared so that the next placement starts uncommitted.
    const int answer = data.PrePhase == 1 ? 0 : (data.PreMode == 1 ? -2 : -1);
    data.PrePhase = 0;
    return answer;
}

// ---- the list ----

TMandatoryPointList::TMandatoryPointList(TCloneable* AOwner) : LineHeader(AOwner), fOwner(AOwner)
{
    LineHeader.code = 0;
    LineHeader.Visible = true;
    LineHeader.Name = LineHeader.AxisName = TranslateText("Υποχρεωτικά σημεία");
    LineHeader.Layer = LineHeader.AxisLayer = TranslateText("MANDATORY_POINTS#Layer Name#");
    LineHeader.Color = 16777215;
    LineHeader.AxisFont = "Arial";
    LineHeader.AxisFontSize = 0.13;
    LineHeader.AxisDecs = 2;
    LineHeader.LWidth = 1;
    LineHeader.LType = 1;
}

TMandatoryPoint* TMandatoryPointList::Add(double Xth, double Y)
{
    auto p = std::make_unique<TMandatoryPoint>(fOwner);
    // SetXth looks up the start kilometre through the point, so the point is built with the owner
    // first.
    p->SetXth(Xth);
    p->fY = Y;
    return TOwningList::Add(std::move(p));
}

TMandatoryPoint* TMandatoryPointList::Add(std::unique_ptr<TMandatoryPoint> MandatoryPoint)
{
    return TOwningList::Add(std::move(MandatoryPoint));
}

TMandatoryPoint* TMandatoryPointList::Insert(int Index, double Xth, double y)
{
    auto p = std::make_unique<TMandatoryPoint>(fOwner);
    p->SetXth(Xth);
    p->fY = y;
    // The number comes from the count before insertion, not from Index: with two points present
    // the new one is numbered 3 wherever it goes.
    p->fCaption = TranslateText("Υποχρεωτικό σημείο") + " " + std::to_string(Count() + 1);
    return TOwningList::Insert(Index, std::move(p));
}

void TMandatoryPointList::SaveToStream(TStream& st) const
{
    TFieldWriter w(st);
    StreamBeginRecord(st);
    w.Int32(static_cast<int32_t>(Count()));
    // This byte tells LoadFromStream that a line style follows the points.
    w.Byte(1);
    StreamEndRecord(st);
    for (const auto& p : *this)
        p->SaveToStream(st);
    LineHeader.SaveToStream(st);
}

void TMandatoryPointList::LoadFromStream(TStream& st)
{
    Clear();
    // Both defaults matter: without a header record no points are read and the current style
    // stays.
    int32_t n = 0;
    uint8_t flag = 0;
    const int32_t length = StreamReadRecord(st);
    if (length >= 0) {
        TRecordReader r(st, length);
        r.Int32(n);
        r.Byte(flag);
        StreamEndRecord(st);
    }
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_unique<TMandatoryPoint>(fOwner);
        // A missing point record ends the loop, so a count larger than the stored points adds no
        // empty ones.
        if (!p->LoadPoint(st))
            break;
        TOwningList::Add(std::move(p));
    }
    if (flag != 0)
        LineHeader.LoadFromStream(st);
}

}  // namespace vialtro

/*
 * Keeps one ground line of a profile: its points hold an elevation and a valid flag, and point k
 * takes its x from station k of the owning profile's Sections. Drawing, limits, picking and
 * snapping walk the two lists side by side, so an edit that adds or removes a station has to do
 * the same to the points. Interactive editing runs through the view's CurrentData: PreCreate
 * starts it, PreDraw previews the pending point, PreInsert commits a click and PreDone pads the
 * line to the station count. Saving and loading put a header record first and the points after it,
 * in runs where the stream allows.
 */
#include "profile/model/mhko_line.h"

#include "core/error.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "geometry/plane_geometry.h"
#include "geometry/segment_offset.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "profile/model/profile_canvas.h"
#include "profile/model/record_bytes.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

namespace vialtro {

namespace {

// A point's record: its packed size, the elevation and the valid flag.
constexpr int32_t PointRecordSize = 9;
// Four bytes of record size come before the 9 bytes of data, so each point takes 13 bytes in the
// stream and 1000 points take 13000.
constexpr int32_t PointRunSize = 4 + PointRecordSize;

using record_bytes::Put;

}  // namespace


namespace {

// Works from the owner because it runs while the constructor is still initialising Points. Null
// when the owner leads to no profile; YatX then asks the line for its profile at each lookup.
const TSectionList* StationsOf(const TCloneable* owner)
{
    const TLse* lse = TLse::Of(owner);
    return lse ? &lse->Sections : nullptr;
}

}  // namespace

TMhkoLine::TMhkoLine(TCloneable* aOwner) : TBoundedGrxItem(aOwner), Points(this, StationsOf(aOwner))
{
    Props.code = -1;
    Props.Visible = true;
    Props.Color = 43008;
    Props.Name = TranslateText("Φυσικό Έδαφος");
    Props.AxisName = TranslateText("Υψόμετρα Φυσικού");
    Props.Layer = TranslateText("FYSIKO#Layer Name#");
    Props.LWidth = 1;
    Props.LType = 1;
    Props.LTypeFactor = 1.0;
    Props.PrintAxis = Props.PrintLine = true;
    Props.AxisLayer = TranslateText("YPSOMETRA_FYSIKOY#Layer Name#");
    Props.AxisFont = "Arial";
    Props.AxisFontSize = 0.2;
    Props.AxisOrder = -1;
    SetHelpId(1830);
}

TMhkoLine::~TMhkoLine() = default;

TLse* TMhkoLine::Lse() const { return TLse::Of(this); }

bool TMhkoLine::IsFirstLine() const
{
    // False for a line outside a profile. The first line is the one that creates stations when
    // points are appended; the others fill stations that already exist.
    const TLse* lse = Lse();
    return lse && lse->MLines.IndexOf(this) == 0;
}

bool TMhkoLine::IsCurrentLine() const
{
    const TLse* lse = Lse();
    return lse && lse->Fys() == this;
}

TMhkoPoint* TMhkoLine::Addpoint(int Idx, double y, bool Valid)
{
    // Stations are not checked here. A caller that inserts in the middle must also insert a
    // station at the same index, as PreInsert does, or every later point slides to its neighbour's
    // x.
    TMhkoPoint* point = Idx == -1 || Idx >= Points.Count() ? Points.Add() : Points.Insert(Idx);
    point->y = y;
    point->Valid = Valid;
    SetLimitsInvalidated(true);
    return point;
}

void TMhkoLine::DeletePoint(int i)
{
    SetLimitsInvalidated(true);
    Points.Delete(i);
    TLse* lse = Lse();
    // Outside a profile only the line's own point goes.
    if (!lse)
        return;
    // The line may hold more points than the profile has stations, so the index is checked again
    // before the station is deleted.
    if (i < lse->Sections.Count())
        lse->Sections.Delete(i);
    lse->RemoveSectionPoint(i);
    if (TGrx* grx = GetGrx())
        grx->ChangeWorld();
    lse->Change();
}

bool TMhkoLine::isEmptyLine() const
{
    // Also true for a line with no points at all.
    return std::none_of(Points.begin(), Points.end(), [](const auto& p) { return p->Valid; });
}

void TMhkoLine::StoreX()
{
    // Must run while the line still belongs to its profile, since the stations are read through
    // it. Without a profile, or for points past the last station, entries keep what an earlier
    // call left, or x 0 and an empty name when new.
    const TLse* lse = Lse();
    StoredStations.resize(static_cast<size_t>(Points.Count()));
    for (int64_t i = 0; i < Points.Count(); ++i)
        if (lse && i < lse->Sections.Count())
            StoredStations[static_cast<size_t>(i)] = {lse->Sections[i]->x, lse->Sections[i]->Name};
}

void TMhkoLine::SetColor(int32_t aColor)
{
    Props.Color = aColor;
    if (TGrx* grx = GetGrx())
        grx->ChangeWorld();
}

double TMhkoLine::SectionDy(int i, bool ZeroInNormalMode) const
{
    const TLse* lse = Lse();
    // A line without a profile counts as mode 0. In mode 1 the flag makes no difference: a station
    // with dy 2.5 answers 2.5, and an index outside the stations raises. With the flag false,
    // modes 0, 2, 3 and 4 raise as well, so callers must check the mode first, as Draw does.
    const int mode = lse ? lse->LseMode : 0;
    if (ZeroInNormalMode && (mode == 0 || mode == 2 || mode == 3 || mode == 4))
        return 0;
    if (mode == 1 && lse && i >= 0 && i < lse->Sections.Count())
        return lse->Sections[i]->dy;
    throw EVialtroError("Invalid mode");
}

void TMhkoLine::CalcYLimits(double FromX, double ToX, double& MinY, double& MaxY) const
{
    // These reversed extremes are left in place when no ground is found, so a caller can recognise
    // an empty result by MinY being greater than MaxY.
    MinY = 1e100;
    MaxY = -1e100;
    const int n = static_cast<int>(Points.Count());
    const TLse* lse = Lse();
    if (n == 0 || !lse || lse->Sections.Count() < n)
        return;
    const auto X = [lse](int k) { return lse->Sections[k]->x; };
    const auto widen = [&](double y) {
        MinY = std::min(MinY, y);
        MaxY = std::max(MaxY, y);
    };
    const double x0 = X(0), x1 = X(n - 1);
    // A range that misses the line falls back to the whole line, while one that overlaps it is
    // trimmed. With stations from 0 to 100, 120 to 150 becomes 0 to 100, and 80 to 150 becomes 80
    // to 100.
    if (ToX < x0 || FromX > x1) {
        FromX = x0;
        ToX = x1;
    } else {
        FromX = std::max(FromX, x0);
        ToX = std::min(ToX, x1);
    }
    // Finds the first station at or after FromX. When FromX falls between stations the height at
    // the cut counts too: with stations 0, 20, 40 and FromX 30, first is 2 and the height at 30
    // comes from points 1 and 2.
    int first = 0;
    while (first < n - 1 && X(first) < FromX)
        ++first;
    // Only the ground there is: the line between two stations with ground,
    // and their heights.
    const auto valid = [&](int k) { return Points[k]->Valid; };
    if (X(first) != FromX && first > 0 && valid(first - 1) && valid(first))
        widen(LineYAtX(X(first - 1), Points[first - 1]->y, X(first), Points[first]->y, FromX));
    // The mirror of the search above, for the right end. When both ends fall inside one interval,
    // such as 25 to 30 between 20 and 40, last ends up below first, the loop below does nothing
    // and the two cut heights alone give the limits.
    int last = n - 1;
    while (last > 0 && X(last) > ToX)
        --last;
    if (X(last) != ToX && last < n - 1 && valid(last) && valid(last + 1))
        widen(LineYAtX(X(last), Points[last]->y, X(last + 1), Points[last + 1]->y, ToX));
    for (int k = first; k <= last; ++k)
        if (valid(k))
            widen(Points[k]->y + SectionDy(k, true));
}

std::unique_ptr<TCloneable> TMhkoLine::NewClone(TCloneable*) const { return std::make_unique<TMhkoLine>(Owner); }

void TMhkoLine::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    // A clone of another type makes the reference cast throw std::bad_cast. The points already in
    // the clone are cleared first, so assigning replaces them.
    auto& c = dynamic_cast<TMhkoLine&>(clone);
    c._DistanceFirst = _DistanceFirst;
    c.Points.Clear();
    for (const auto& p : Points)
        c.Addpoint(-1, p->y, p->Valid);
}

void TMhkoLine::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    // Only the elevations move: a point's x is its station, shared with the other ground lines, so
    // XOff is not applied to it. Invalid points are raised as well and stay invalid.
    for (const auto& p : Points)
        p->y += YOff;
    SetLimitsInvalidated(true);
}

void TMhkoLine::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    Props.SaveToStream(St);
    w.Double(_DistanceFirst);
    // The point count belongs to the header record, because the loader has to know how many point
    // records to expect after it.
    w.Int32(static_cast<int32_t>(Points.Count()));
    StreamEndRecord(St);
    // A point is a record of 9 bytes. Outside any open record, records lie
    // in the block as their packed size and bytes, so the points go as one
    // run of the same bytes.
    auto* rs = TRecordStream::ForRecordRuns(St);
    // The stream cannot take runs at this place, so each point writes its own record.
    if (!rs) {
        for (const auto& p : Points)
            p->SaveToStream(St);
        return;
    }
    // The buffer is no larger than the line needs: 100 points ask for at most 1300 bytes, and long
    // lines stop at DefaultRunBytes.
    TRecordRunWriter run(*rs, std::min(TRecordRunWriter::DefaultRunBytes, static_cast<size_t>(Points.Count()) * PointRunSize));
    const int64_t count = Points.Count();
    // The callback fills the 9 data bytes of point i: eight for the elevation, then one for the
    // flag. This layout must match TMhkoPoint::SaveToStream and the offsets used in LoadPointRun.
    run.Records(count, PointRecordSize, [this, count](uint8_t* at, int64_t i) {
        if (i + 64 < count)
            __builtin_prefetch(Points[i + 64]);  // asked for ahead, as the stations are
        const TMhkoPoint& p = *Points[i];
        at = Put(at, p.y);
        *at = p.Valid ? 1 : 0;
    });
    run.Flush();
}

void TMhkoLine::LoadFromStream(TStream& St)
{
    TBoundedGrxItem::LoadFromStream(St);
    int32_t n = 0;
    // A negative length means that no header came: n stays 0, no points are read, and Props and
    // _DistanceFirst keep their values.
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        Props.LoadFromStream(St);
        TRecordReader r(St, length);
        r.Double(_DistanceFirst);
        r.Int32(n);
        StreamEndRecord(St);
    }
    // A point of the present layout takes a whole record in the block: no
    // more are believed than the bytes left hold (more can still come, in
    // blocks of their own).
    if (n > 0)
        Points.Reserve(Points.Count() +
                       std::min<int64_t>(n, std::max<int64_t>(0, St.Size() - St.Position()) / PointRunSize));
    // The run reader takes as many points as it can and the loop goes on from that index, so a
    // stream may hold plain records followed by others.
    int32_t i = LoadPointRun(St, n);
    for (; i < n; ++i) {
        TMhkoPoint* p = Points.Add();
        // The point is added before it is read, so a failed read has to take it off again. Loading
        // then stops with fewer points than the header announced.
        if (!p->LoadFromStream(St)) {
            Points.Delete(Points.Count() - 1);
            break;
        }
    }
}

int32_t TMhkoLine::LoadPointRun(TStream& St, int32_t n)
{
    // The points' records read in runs while each is a plain record of
    // 9 bytes; from the first that is not (or that the block cuts short)
    // the caller reads record by record, as a reader of any record does.
    if (n <= 0)
        return 0;
    TRecordRunReader run(St, record_bytes::LoadRunBytes);
    // Each record spans 13 bytes: 0 to 3 the size, 4 to 11 the elevation, 12 the flag. Record k
    // therefore starts at k * 13, and the third one at byte 26.
    return run.ReadSized(n, PointRecordSize, [this](const uint8_t* records, int32_t count) {
        Points.AddManyWith(count, [records](TMhkoPoint& p, int64_t k) {
            const uint8_t* record = records + k * PointRunSize;
            p.y = record_bytes::GetReal(record + 4);
            p.Valid = record[12] != 0;
        });
    });
}

void TMhkoLine::DeleteItem()
{
    if (TLse* lse = Lse())
        lse->RemoveItem(this);
}

std::string TMhkoLine::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Μηκοτομές") : Props.Name;
}

std::string TMhkoLine::PrePrompt() { return TranslateText("Δώστε σημείο μηκοτομής."); }

// ---- drawing ----

void TMhkoLine::Draw()
{
    const TLse* lse = Lse();
    // Every point needs a station to be drawn. Fewer points than stations is fine, as happens
    // while a line is still being entered.
    if (!lse || lse->Sections.Count() < Points.Count())
        return;
    TProfileCanvas& c = ProfileCanvas();
    const TGrx* grx = GetGrx();
    const bool print = lse->LseMode == 1;
    const int n = static_cast<int>(Points.Count());
    const auto X = [lse](int k) { return lse->Sections[k]->x; };
    // The offset is asked for only in mode 1, because SectionDy with a false flag raises in the
    // other modes.
    const auto offset = [&](int k) { return print ? SectionDy(k, false) : 0.0; };
    c.PushState();
    c.SetLineType(0);
    c.SetColorRGB(Props.Color, 1);
    bool open = false;
    // The open flag pairs each BeginStrip with one EndStrip. Points valid, valid, invalid, valid
    // give a strip of two vertices and then a new strip that starts at the fourth point.
    for (int k = 0; k < n; ++k) {
        const TMhkoPoint& p = *Points[k];
        if (!p.Valid) {
            if (open)
                c.EndStrip();
            open = false;
            continue;
        }
        if (!open)
            c.BeginStrip();
        open = true;
        c.Vertex(X(k), p.y + offset(k));
        // With height 100, offset 0 here and -5 at the next station, one strip ends at 100 and the
        // next starts at 95 at the same x. The last point is left out because it has no next
        // offset.
        if (print && lse->Sections[k]->BreakPoint && k < n - 1) {
            // The drawing goes on shifted by the next station's offset.
            c.EndStrip();
            c.BeginStrip();
            c.Vertex(X(k), p.y + offset(k + 1));
        }
    }
    if (open)
        c.EndStrip();
    // The markers' colour is set only when it differs from the one before:
    // a long ground line has thousands of points, nearly all of one colour.
    enum class TMarkerColor { Line, Selected };
    // Starts as Line because that colour was set before the strips were drawn.
    TMarkerColor current = TMarkerColor::Line;
    const auto setColor = [&](TMarkerColor wanted) {
        if (wanted == current)
            return;
        current = wanted;
        if (wanted == TMarkerColor::Line)
            c.SetColorRGB(Props.Color, 1);
        else
            c.SetColor(100 / 255.0, 100 / 255.0, 216 / 255.0, 0.8);
    };
    const bool selected = GetSelected();
    // A station without ground gets no marker: its height is none (0, or
    // the height carried on from the last ground), and a marker there
    // would show ground where there is none.
    for (int k = 0; k < n; ++k) {
        const TMhkoPoint& p = *Points[k];
        if (!p.Valid)
            continue;
        const double y = p.y + offset(k);
        if (print) {
            setColor(TMarkerColor::Line);
            c.PointMarker(X(k), y, lse->Sections[k]->Frozen ? 1 : 4);
        } else {
            setColor(selected ? TMarkerColor::Selected : TMarkerColor::Line);
            c.SquareMarker(X(k), y);
        }
        if (grx && grx->CurrentItem() == this && grx->CurrentData.Item == k) {
            // The pushed state confines the highlight colour to this one marker. Without it
            // setColor would still believe the previous colour was active and the following
            // markers would come out wrong.
            c.PushState();
            c.SetColor(0.8, 0.8, 0, 1);
            c.PointMarker(X(k), y, 6);
            c.PopState();
        }
    }
    c.PopState();
}

void TMhkoLine::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    TProfileCanvas& c = ProfileCanvas();
    c.PushState();
    c.SetColor(1, 1, 1, 0.6);
    c.SetLineType(0);
    c.BeginStrip();
    // A given angle turns the line about (XOff, YOff): with 90 degrees about (10, 100), the point
    // (15, 100) goes to (10, 105). Without an angle, two Undefined scales mean a plain vertical
    // shift by YOff; otherwise give both scales, and the line is stretched about that point.
    const double s = aAngle == Undefined ? 0 : std::sin(DegToRad(aAngle));
    const double k = aAngle == Undefined ? 1 : std::cos(DegToRad(aAngle));
    for (int i = 0; i < static_cast<int>(Points.Count()); ++i) {
        const TMhkoPoint* p = Points[i];
        const double x = GetPointX(i);
        if (aAngle != Undefined)
            c.Vertex(XOff + (x - XOff) * k - (p->y - YOff) * s, YOff + (x - XOff) * s + (p->y - YOff) * k);
        else if (ScaleX == Undefined && ScaleY == Undefined)
            c.Vertex(x, p->y + YOff);
        else
            c.Vertex(XOff + (x - XOff) * ScaleX, YOff + (p->y - YOff) * ScaleY);
    }
    c.EndStrip();
    c.PopState();
}

void TMhkoLine::PreDraw()
{
    TGrx* grx = GetGrx();
    const TLse* lse = Lse();
    if (!grx || !lse || Points.Empty())
        return;
    TCurrentData& data = grx->CurrentData;
    TProfileCanvas& c = ProfileCanvas();
    const int n = static_cast<int>(Points.Count());
    const int item = data.Item;
    // A line other than the first puts its next point, number n, on the existing station n, so the
    // preview x is pinned there whatever the mouse does.
    const auto lockToNextStation = [&] {
        if (!IsFirstLine() && n < lse->Sections.Count())
            data.PreX = lse->Sections[n]->x;
    };
    // Keeps the preview strictly between two neighbours, so that stations stay in increasing
    // order. Between 20 and 40, a mouse at 45 gives 39.999. An index outside the line leaves that
    // side free.
    const auto hold = [&](int lo, int hi) {
        if (lo >= 0 && lo < n && data.PreX <= GetPointX(lo))
            data.PreX = GetPointX(lo) + 0.001;
        if (hi >= 0 && hi < n && data.PreX >= GetPointX(hi))
            data.PreX = GetPointX(hi) - 0.001;
    };
    const auto lineFrom = [&](int k) {
        if (k >= 0 && k < n)
            c.Line(GetPointX(k), Points[k]->y, data.PreX, data.PreY);
    };
    c.PushState();
    c.SetColor(0, 0, 1, 1);
    c.SetLineType(0);
    switch (data.PreMode) {
    case 0:
    case 4:
        if (!IsFirstLine())
            lockToNextStation();
        else if (item >= 0 && item < n && GetPointX(item) >= data.PreX)
            data.PreX = GetPointX(item) + 0.001;
        lineFrom(n - 1);
        break;
    case 1:
        hold(item - 1, item + 1);
        lineFrom(item - 1);
        lineFrom(item + 1);
        break;
    // Mode 2 places the new point before the current one and mode 3 after it, so the neighbours
    // that hold the preview, and the lines drawn to it, differ by one index.
    case 2:
        hold(item - 1, item);
        lineFrom(item - 1);
        lineFrom(item);
        break;
    case 3:
        hold(item, item + 1);
        lineFrom(item);
        lineFrom(item + 1);
        break;
    default: break;
    }
    // PrePhase stays negative until PreInsert has received a first position, so no marker is drawn
    // before that.
    if (data.PrePhase >= 0) {
        if (data.PreMode == 0 || data.PreMode == 4)
            lockToNextStation();
        c.SetColor(1, 0, 0, 1);
        c.PointMarker(data.PreX, data.PreY, data.PreSnap);
    }
    c.PopState();
}

// ---- limits, picking, snapping ----

void TMhkoLine::ReCalcLimits()
{
    // The extents are those of the ground there is: a station without
    // ground has no height to reach.
    ClearLimits();
    for (int k = 0; k < static_cast<int>(Points.Count()); ++k)
        if (Points[k]->Valid)
            ExpandLimits(GetPointX(k), Points[k]->y);
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

double TMhkoLine::DistFromItem(double xi, double yi, TFloatData&)
{
    const TGrx* grx = GetGrx();
    if (!grx)
        return 1e100;
    const double Tx = grx->MouseClickNearX, Ty = grx->MouseClickNearY;
    const int n = static_cast<int>(Points.Count());
    // Points are tried before segments, and the first one within both tolerances answers, even if
    // a later one is nearer. The result 1e100 means that nothing was hit.
    for (int k = 0; k < n; ++k) {
        const double dx = std::abs(GetPointX(k) - xi);
        const double dy = std::abs(Points[k]->y + SectionDy(k, true) - yi);
        if (dx < Tx && dy < Ty)
            return std::hypot(dx, dy);
    }
    for (int k = 1; k < n; ++k) {
        const double ax = GetPointX(k - 1), ay = Points[k - 1]->y;
        const double bx = GetPointX(k), by = Points[k]->y;
        // Stations increase along the line, so once a segment starts beyond xi no later one can
        // contain it.
        if (ax > xi)
            break;
        if (xi > bx)
            continue;
        double t = 0;
        const double d = SegmentOffsetOfXY(xi, yi, ax, ay, bx, by, t);
        // The tolerances are tested along each axis at the nearest place on the segment, while the
        // value returned is the distance itself.
        const double fx = ax + t * (bx - ax), fy = ay + t * (by - ay);
        if (std::abs(fx - xi) < Tx && std::abs(fy - yi) < Ty)
            return std::abs(d);
    }
    return 1e100;
}

bool TMhkoLine::SelectItemAt(double xi, double yi)
{
    SelectItem();
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    TCurrentData& data = grx->CurrentData;
    const double Tx = grx->MouseClickNearX, Ty = grx->MouseClickNearY;
    const int n = static_cast<int>(Points.Count());
    int chosen = -1;
    double bestPoint = 1e100;
    for (int k = 0; k < n; ++k) {
        const double dx = std::abs(GetPointX(k) - xi);
        const double dy = std::abs(Points[k]->y + SectionDy(k, true) - yi);
        // Nearness is the larger of the two axis distances, and on a tie the later point wins.
        if (dx <= Tx && dy <= Ty && std::max(dx, dy) <= bestPoint) {
            bestPoint = std::max(dx, dy);
            chosen = k;
        }
    }
    // True only when the clicked point was already the current one: a first click on a point
    // selects it and answers false, and a second click on it answers true.
    bool answer = chosen >= 0 && chosen == data.Item;
    // With no point in reach, the right end of the nearest segment becomes current, however far
    // away that segment is.
    if (chosen < 0 && n >= 2) {
        double best = 1e100;
        for (int k = 1; k < n; ++k) {
            const double d = std::abs(SignedDistToSegmentXY(GetPointX(k - 1), Points[k - 1]->y + SectionDy(k - 1, true),
                                                            GetPointX(k), Points[k]->y + SectionDy(k, true), xi, yi));
            if (d <= best) {
                best = d;
                chosen = k;
            }
        }
        answer = false;
    }
    if (chosen != data.Item)
        grx->ChangeWorld();
    data.Item = chosen;
    data.Count = n;
    return answer;
}

double TMhkoLine::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    const TGrx* grx = GetGrx();
    SnapRes = 150;
    if (!grx || Points.Empty())
        return Undefined;
    const double Sx = grx->MouseSnapNearX, Sy = grx->MouseSnapNearY;
    const auto strictlyNear = [&](double x, double y) { return std::abs(xi - x) < Sx && std::abs(yi - y) < Sy; };
    double best = 1e100;
    int res = 150;
    for (int64_t k = 1; k < Points.Count(); ++k) {
        const double ax = GetPointX(k - 1), ay = Points[k - 1]->y;
        const double bx = GetPointX(k), by = Points[k]->y;
        double t = 0;
        const double d = SegmentOffsetOfXY(xi, yi, ax, ay, bx, by, t);
        if (std::abs(d) >= best)
            continue;
        // The ends are tried before the inside of the segment, so near a point the snap goes to
        // the point (152) and elsewhere to the line (151). The result 150 means no snap.
        if (strictlyNear(ax, ay)) {
            sX = ax, sY = ay, res = 152;
        } else if (strictlyNear(bx, by)) {
            sX = bx, sY = by, res = 152;
        } else if (t > 0 && t < 1) {
            sX = ax + t * (bx - ax), sY = ay + t * (by - ay), res = 151;
        }
        best = std::abs(d);
    }
    if (res != 150 && std::abs(xi - sX) <= Sx && std::abs(yi - sY) <= Sy) {
        SnapRes = res;
        return best;
    }
    // sX and sY may already have been written here, so a caller must go by the return value or
    // SnapRes, not by the coordinates.
    return Undefined;
}

// ---- insertion and editing ----

void TMhkoLine::RefreshLimits()
{
    SetLimitsInvalidated(true);
    ReCalcLimits();
}

int TMhkoLine::PreCreate(int mode)
{
    const int r = TBoundedGrxItem::PreCreate(mode);
    if (r != 0)
        return r;
    TCurrentData& data = GetGrx()->CurrentData;
    data.PreX = data.PreY = 0;
    // Mode 4 appends the shape of another line without creating stations for the copied points.
    // The first line has to create its own stations, so it falls back to plain appending.
    if (IsFirstLine() && data.PreMode == 4)
        data.PreMode = 0;
    switch (mode) {
    case 0:
    case 4: return -3;
    case 1:
    case 2:
    case 3: return -4;
    default: return 0;
    }
}

int TMhkoLine::PreInsert(double px, double py, bool pfinal)
{
    TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    TLse* lse = Lse();
    if (!grx || !lse)
        return -1;
    TCurrentData& data = grx->CurrentData;
    // PrePhase goes from negative to 0 at the first position and to 1 at a final click. PreDone
    // reads it to tell whether anything was entered.
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    const int n = static_cast<int>(Points.Count());
    const int item = data.Item;
    // Moving a point of a line that is not the current one changes its elevation only; its x stays
    // at the station.
    if (data.PreMode == 1 && !IsCurrentLine() && item >= 0 && item < n)
        px = GetPointX(item);
    data.PreX = px;
    data.PreY = py;
    if (!pfinal)
        return 2;
    data.PrePhase = 1;
    int answer = 2;
    const auto stationX = [&](int k) { return lse->Sections[k]->x; };
    // The same 0.001 margin as in PreDraw, but measured against the profile's stations, since a
    // commit changes those.
    const auto clamp = [&](double x, int lo, int hi) {
        if (lo >= 0 && lo < lse->SectionsCount() && x <= stationX(lo))
            x = stationX(lo) + 0.001;
        if (hi >= 0 && hi < lse->SectionsCount() && x >= stationX(hi))
            x = stationX(hi) - 0.001;
        return x;
    };
    switch (data.PreMode) {
    case 0:
    case 4: {
        if (IsFirstLine()) {
            if (item >= 0 && item < n && data.PreX <= GetPointX(item))
                data.PreX = GetPointX(item) + 0.001;
            // The station is created before its point and named after the number of points so far:
            // with five points the new station is named "5".
            TSection* s = lse->NewSection(-1);
            s->Name = std::to_string(n);
            s->x = data.PreX;
        }
        Addpoint(-1, py, true);
        data.Item = static_cast<int>(Points.Count()) - 1;
        data.Count = static_cast<int>(Points.Count());
        if (data.PreMode == 4) {
            const int src = data.PreState;
            if (src >= 0 && src < lse->MLines.Count() && lse->MLines[src] != this) {
                const TMhkoLine& source = *lse->MLines[src];
                if (!source.Points.Empty()) {
                    // The source is shifted to pass through the clicked elevation. If it starts at
                    // 100 and the click is at 103, diff is -3 and a source height of 102 becomes
                    // 105. Its first point is skipped because the click stands for it.
                    const double diff = source.Points[0]->y - py;
                    for (int64_t k = 1; k < source.Points.Count(); ++k)
                        Addpoint(-1, source.Points[k]->y - diff, true);
                    data.Count = static_cast<int>(Points.Count());
                }
            }
            answer = 0;
        } else {
            // Another line is finished, with answer 0, once it has a point at every station. The
            // first line makes a new station with each click and so goes on.
            answer = !IsFirstLine() && Points.Count() == lse->Sections.Count() ? 0 : 2;
        }
        break;
    }
    case 1:
        if (item >= 0 && item < n) {
            px = clamp(px, item - 1, item + 1);
            SetPointX(item, px);
            SetPointY(item, py);
            // The station moved under every ground line, so the limits of them all are worked out
            // again, not just this line's.
            for (const auto& line : lse->MLines)
                line->RefreshLimits();
        }
        answer = 0;
        break;
    case 2:
    case 3: {
        const int idx = data.PreMode == 2 ? item : item + 1;
        if (idx < 0 || idx > n)
            break;
        // The clamp must come before NewSection: afterwards index idx would be the new station
        // itself and no longer its right neighbour.
        px = clamp(px, idx - 1, idx);
        TSection* s = lse->NewSection(idx);
        s->Name = std::to_string(n);
        s->x = px;
        Addpoint(idx, py, true);
        data.Count = static_cast<int>(Points.Count());
        data.Item = idx;
        lse->AddSectionPoint(idx);
        answer = 2;
        break;
    }
    default: break;
    }
    RefreshLimits();
    return answer;
}

int TMhkoLine::PreDone()
{
    TGrx* grx = GetGrx();
    const int r = TBoundedGrxItem::PreDone();
    const TLse* lse = Lse();
    if (!grx || !lse)
        return r;
    const TCurrentData& data = grx->CurrentData;
    const bool creating = data.PreMode == 0 || data.PreMode == 4;
    // No final click was made, so there is nothing to complete and the line is left as it is.
    if (data.PrePhase != 1)
        return creating ? -2 : -1;
    if (Points.Count() == lse->Sections.Count()) {
        if (creating)
            return -3;
        return data.PreMode >= 1 && data.PreMode <= 3 ? -4 : r;
    }
    // Stations not reached get invalid points that repeat the last height, so the line has one
    // point per station again without showing ground there. With 10 stations and 7 points, three
    // are added. An empty line gets Undefined as the height.
    const double last = Points.Empty() ? Undefined : Points.Last()->y;
    while (Points.Count() < lse->Sections.Count())
        Addpoint(-1, last, false);
    return -3;
}

}  // namespace vialtro

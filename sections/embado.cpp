/*
 * Keeps the points of a polygon in a cross section, measures its area and a length, cuts it at a
 * vertical, draws it, edits it interactively and stores it. New points enter the list through
 * Place, which marks the limits stale. The area and the length are stored figures: changing points
 * leaves them as they were until a Calc method or a split runs. CalcEmbado tidies the list, renews
 * the limits and only then measures, because the area is taken from the lowest level. The
 * interactive methods share the view's CurrentData, where PreInsert leaves the mode's progress for
 * PreDraw and PreDone.
 */
#include "sections/embado.h"

#include "core/property_types.h"
#include "core/translate.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "graphics/gamma_colors.h"
#include "graphics/screen_drawing.h"
#include "properties/code_editors.h"
#include "properties/dialog_editors.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx.h"
#include "road/record_reader.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_catalogue.h"
#include "sections/section_line_geometry.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

inline constexpr double FarAway = 1e100;
// Put on the point that Arrange adds to close an open polygon, so that it does not carry the code
// of the area's work.
inline constexpr int32_t ClosingPointCode = -10000;

double PointRadius(const TSecPoint& p)
{
    if (const auto* c = AsCircle(&p))
        return c->r();
    if (const auto* a = AsArc(&p))
        return a->r();
    return 0;
}

// A plain point has no radius and is left alone, so callers need not test the kind first.
void SetPointRadius(TSecPoint& p, double r)
{
    if (auto* c = AsCircle(&p))
        c->Setr(r);
    else if (auto* a = AsArc(&p))
        a->Setr(r);
}

}  // namespace

TEmbado::TEmbado(TCloneable* aOwner) : TSecItem(aOwner)
{
    _eCode = 16;
    SetHelpId(2040);
}

std::string TEmbado::WorkName() const
{
    const TErgasies& works = SectionErgasiesOf(this);
    const TErgasiaItem& work = works.Ergasia(_eCode);
    // Works 1 and 2 take the name of the first column they feed; without a column they fall back
    // to their own name like the other works.
    if ((_eCode == 1 || _eCode == 2) && work.SeSthlh.Count() > 0)
        return works.Sthlh(work.SeSthlh.Item(0)->sCode).Name;
    return work.Name;
}

std::string TEmbado::Name() const { return TranslateText("Εμβ.") + "\"" + WorkName() + "\""; }

// ---- points ----

void TEmbado::ClearPoints()
{
    PList.Clear();
    SetLimitsInvalidated(true);
}

void TEmbado::DeletePoint(int32_t idx)
{
    const int32_t n = Count();
    // With 5 points, -1 becomes 4 and -5 becomes 0; -6 stays negative and is refused by the next
    // test.
    if (idx < 0 && idx >= -n)
        idx += n;
    if (idx < 0 || idx >= n)
        return;
    PList.Delete(idx);
    SetLimitsInvalidated(true);
}

// The common end of the NewPoint variants. A null point, which is what an unknown kind yields,
// changes nothing and is passed on as nullptr.
TSecPoint* TEmbado::Place(int32_t index, std::unique_ptr<TSecPoint> p)
{
    if (!p)
        return nullptr;
    TSecPoint* raw = p.release();
    // An index outside the list appends, which is why callers pass -1 to add at the end. The list
    // holds the pointer from here on.
    PList.Insert(index >= 0 && index < Count() ? index : Count(), raw);
    SetLimitsInvalidated(true);
    return raw;
}

TSecPoint* TEmbado::NewPoint(int32_t index, const TSecPoint& org)
{
    std::unique_ptr<TSecPoint> p = NewSecPointOfKind(org.Typos(), this, this, this);
    if (!p)
        return nullptr;
    org.CopyXY(p.get());
    org.CopyProperties(p.get());
    return Place(index, std::move(p));
}

// Unlike NewPoint from a point, the copy takes the work and road of this area instead of those of
// the source, so it suits points moved to an area of another work.
TSecPoint* TEmbado::NewPointXY(int32_t index, const TSecPoint& org)
{
    std::unique_ptr<TSecPoint> p = NewSecPointOfKind(org.Typos(), this, this, this);
    if (!p)
        return nullptr;
    org.CopyXY(p.get());
    p->SetPenUp(org.PenUp());
    p->eCode = _eCode;
    p->Road = Road;
    return Place(index, std::move(p));
}

TSecPoint* TEmbado::NewPoint(int32_t index, int32_t aTypos, double aX, double aY, double aR)
{
    std::unique_ptr<TSecPoint> p = NewSecPointOfKind(aTypos, this, this, this);
    if (!p)
        return nullptr;
    p->SetX(aX);
    p->SetY(aY);
    p->eCode = _eCode;
    p->Road = Road;
    p->FytFlag = -1;
    SetPointRadius(*p, std::fabs(aR));
    return Place(index, std::move(p));
}

void TEmbado::ReversePointOrder()
{
    // Swaps pairs from both ends inwards; with an odd count the middle point stays where it is.
    for (int32_t i = 0, j = Count() - 1; i < j; ++i, --j)
        PList.Exchange(i, j);
    SetLimitsInvalidated(true);
}

double TEmbado::GetPointX(int32_t i) const
{
    const TSecPoint* p = PList.GetItem(i);
    return p ? p->X() : 0;
}

double TEmbado::GetPointY(int32_t i) const
{
    const TSecPoint* p = PList.GetItem(i);
    return p ? p->Y() : 0;
}

void TEmbado::SetPointX(int32_t i, double v)
{
    if (TSecPoint* p = PList.GetItem(i))
        p->SetX(v);
}

void TEmbado::SetPointY(int32_t i, double v)
{
    if (TSecPoint* p = PList.GetItem(i))
        p->SetY(v);
}

int TEmbado::RegisterMultiProperties(TObjectInspector& inspector)
{
    // One X and one Y property a point: the grid keeps only the columns
    // that every point fills.
    inspector.Start();
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        inspector.AddIndexProperty(PropertyType(ptPointX), MakeGetter<&TEmbado::GetPointX>(this),
                                   MakeSetter<&TEmbado::SetPointX>(this), PropertyClassOf<TRealProperty>(), this);
        inspector.AddIndexProperty(PropertyType(ptPointY), MakeGetter<&TEmbado::GetPointY>(this),
                                   MakeSetter<&TEmbado::SetPointY>(this), PropertyClassOf<TRealProperty>(), this);
    }
    return n;
}

// ---- the inspector ----

const IEarthworkCatalogue* TEmbado::WorkCatalogue() const
{
    if (!WorkList)
        WorkList = std::make_shared<TCurveWorkCatalogue>();
    // Set again on each call, not just when the catalogue is made, so that it follows the section
    // set the area belongs to now.
    WorkList->Erg = &SectionErgasiesOf(this);
    return WorkList.get();
}

void TEmbado::SetErgasiaByCode(int32_t aCode)
{
    if (aCode < 0)
        return;
    const TErgasiaItem& work = SectionErgasiesOf(this).Ergasia(aCode);
    // The code is taken from the item found, not from the argument, so the area holds the code of
    // the work the catalogue really answered with.
    _eCode = work.eCode();
    for (TSecPoint* p : PList) {
        p->eCode = _eCode;
        p->fCode = work.fCode();
    }
}

int32_t TEmbado::CurrentPointIndex() const
{
    const TGrx* grx = GetGrx();
    // CurrentData belongs to the view and may speak of another item, so its index means a point of
    // this area only while the area is the current item.
    if (!grx || grx->CurrentItem() != this)
        return -1;
    const int32_t i = grx->CurrentData.Item;
    return i >= 0 && i < Count() ? i : -1;
}

double TEmbado::CurrentPointX() const
{
    const int32_t i = CurrentPointIndex();
    return i < 0 ? Undefined : GetPointX(i);
}

double TEmbado::CurrentPointY() const
{
    const int32_t i = CurrentPointIndex();
    return i < 0 ? Undefined : GetPointY(i);
}

void TEmbado::SetCurrentPointX(double v)
{
    if (const int32_t i = CurrentPointIndex(); i >= 0) {
        SetPointX(i, v);
        // SetPointX just hands the value to the point, so the limits are marked stale here.
        SetLimitsInvalidated(true);
    }
}

void TEmbado::SetCurrentPointY(double v)
{
    if (const int32_t i = CurrentPointIndex(); i >= 0) {
        SetPointY(i, v);
        SetLimitsInvalidated(true);
    }
}

void TEmbado::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"), 1);
    // The inspector reads the code straight from the field but writes through SetErgasiaByCode, so
    // that the points change work together with the area.
    oi.Add(TranslateText("Εργασία"), PropertyClassOf<TD_ErgasiaProperty>(), &_eCode,
           MakeSetter<&TEmbado::SetErgasiaByCode>(this));
    oi.AddReal(TranslateText("Μήκος"), &_Mhkos, MakeSetter<&TEmbado::SetMhkos>(this));
    oi.AddReal(TranslateText("Εμβαδό"), &_Embado, MakeSetter<&TEmbado::SetEmbado>(this));
    oi.Close();

    oi.Open(TranslateText("Γεωμετρία"), 1);
    auto* points = static_cast<TObjectListProperty*>(
        oi.Add(TranslateText("Σημεία"), PropertyClassOf<TObjectListProperty>(), &PList, TSetProcType{}));
    points->ListCount = [](const void* list) { return static_cast<const TSecPointList*>(list)->Count(); };
    // The group is built only if a point is current at this moment; its getters look the index up
    // again on each read and answer Undefined once no point is current.
    if (CurrentPointIndex() >= 0) {
        TPropertyGroup* selected = oi.Open(TranslateText("Επιλεγμένα"), 0);
        oi.AddReal(TranslateText("Δx από άξονα"), MakeGetter<&TEmbado::CurrentPointX>(this),
                   MakeSetter<&TEmbado::SetCurrentPointX>(this));
        oi.AddReal(TranslateText("Υψόμετρο"), MakeGetter<&TEmbado::CurrentPointY>(this),
                   MakeSetter<&TEmbado::SetCurrentPointY>(this));
        selected->Buttons |= gbPrevNext;
        oi.Close();
    }
    oi.Close();
    oi.ClosePage();
}

// ---- quantities ----

void TEmbado::Arrange()
{
    // After a deletion the index stays put, so a whole run of equal neighbours shrinks to its
    // first point: A A A B becomes A B.
    for (int32_t i = 0; i + 1 < Count();) {
        if (SecPointsEqual(PList.GetItem(i), PList.GetItem(i + 1)))
            PList.Delete(i + 1);
        else
            ++i;
    }
    for (int32_t i = 0; i < Count(); ++i) {
        const TSecPoint& a = *PList.GetItem(i);
        // Only the nearest later repeat is snapped to this point. That repeat then serves as the
        // pattern when its own turn comes, so a third one gets the same coordinates too.
        for (int32_t j = i + 1; j < Count(); ++j) {
            TSecPoint& b = *PList.GetItem(j);
            if (!SecPointsEqual(&a, &b))
                continue;
            b.SetX(a.X());
            b.SetY(a.Y());
            if (a.Typos() != spPoint)
                SetPointRadius(b, PointRadius(a));
            break;
        }
    }
    if (Count() == 0)
        return;
    const TSecPoint& first = *PList.First();
    const TSecPoint& last = *PList.Last();
    // Tested after the snapping, so an end point that nearly met the start has already been made
    // equal and gets no extra closing point.
    if (!SamePoint(first.X(), first.Y(), last.X(), last.Y()))
        if (TSecPoint* p = NewPoint(-1, spPoint, first.X(), first.Y(), 0)) {
            p->eCode = ClosingPointCode;
            p->fCode = ClosingPointCode;
        }
}

void TEmbado::CalcEmbado()
{
    if (Count() < 2)
        return;
    Arrange();
    // Arranging can drop points, so the called method tests the count once more.
    CalcEmbadoRealTime();
}

void TEmbado::CalcEmbadoRealTime()
{
    if (Count() < 2)
        return;
    // Must come before the area: GetminY is the base level of the measurement and would otherwise
    // be that of the earlier points.
    ReCalcLimits();
    _Embado = AreaAboveLevel(PList, GetminY());
}

// Chooses the measuring rule by family and overwrites the length. The side and kind matter to
// family 13 alone; family 3 and the default go by the area's own work code, even when the family
// passed in belongs to another work.
void TEmbado::MeasureByFamily(int32_t fCode, int32_t aSide, int32_t aKind)
{
    switch (fCode) {
    case 3: _Mhkos = LengthOfMarkedWork(PList, _eCode); break;
    case 6: _Mhkos = FlatWidth(PList, SectionMaxEpiklishOf(this)); break;
    case 13: _Mhkos = LengthSkippingEnd(PList, aSide, aKind); break;
    default: _Mhkos = LengthOfWork(PList, _eCode); break;
    }
}

void TEmbado::CalcMhkos(int32_t aSide, int32_t aKind)
{
    if (Count() < 2)
        return;
    _Mhkos = 0;
    MeasureByFamily(SectionErgasiesOf(this).Ergasia(_eCode).fCode(), aSide, aKind);
}

// Needs at least one point, which both callers ensure by returning early at 2 points or fewer. It
// leaves the length at 0, so a caller that wants one measures afterwards. Example: the rectangle
// (0,0) (0,2) (4,2) (4,0) (0,0) cut at 1 with KeepSide 1 gains (1,2) and (1,0), loses the two
// points at x = 4 and is left with an area of 2.
void TEmbado::Cut(double xPos, int32_t KeepSide, bool clockwise)
{
    {
        const TSecPoint& first = *PList.First();
        const TSecPoint& last = *PList.Last();
        // The loop below looks at edges between neighbours in the list, so the closing edge has to
        // be there as a real pair of points or a crossing on it would be missed.
        if (!SamePoint(first.X(), first.Y(), last.X(), last.Y()))
            NewPoint(-1, first);
    }
    // Clears the marks of an earlier cut; afterwards 1 marks the points that lie on this one.
    for (TSecPoint* p : PList)
        p->Tomh = -1;
    if (clockwise && Orientation(PList) > 0)
        ReversePointOrder();
    int32_t crossings = 0;
    for (int32_t i = 1; i < Count(); ++i) {
        const TSecPoint& a = *PList.GetItem(i - 1);
        const TSecPoint& b = *PList.GetItem(i);
        double X = 0, Y = 0;
        bool found = false;
        int codeA = 0, codeB = 0;
        IntersectSegments(a.X(), a.Y(), b.X(), b.Y(), xPos, -1e9, xPos, 1e9, X, Y, found, codeA, codeB);
        if (!found)
            continue;
        ++crossings;
        if (codeA == 3) {
            // The new point starts as a copy of the edge's far end, with its attributes, and is
            // then moved onto the cut.
            TSecPoint* q = NewPoint(i, b);
            q->SetX(X);
            q->SetY(Y);
            q->Tomh = 1;
            // Steps over the inserted point. Otherwise the rest of the same edge, which starts on
            // the cut, would be tested next and counted as another crossing.
            ++i;
        } else if (codeA == 1) {
            PList.GetItem(i - 1)->Tomh = 1;
        } else {
            PList.GetItem(i)->Tomh = 1;
        }
    }
    // With more than one crossing the points beyond the cut are removed one by one, and those
    // within the tolerance of xPos stay. Otherwise the polygon is taken to lie on one side, and
    // its first point decides whether all of it goes.
    if (crossings > 1) {
        // Runs backwards so that a deletion does not shift the points still to be visited.
        for (int32_t i = Count() - 1; i >= 0; --i) {
            const double x = PList.GetItem(i)->X();
            if (KeepSide == 1 ? GreaterTol(x, xPos, SectionTolerance) : LessTol(x, xPos, SectionTolerance))
                PList.Delete(i);
        }
    } else {
        const double x = PList.First()->X();
        if ((KeepSide == 1 && GreaterTol(x, xPos, SectionTolerance)) ||
            (KeepSide == 2 && LessTol(x, xPos, SectionTolerance)))
            PList.Clear();
    }
    SetLimitsInvalidated(true);
    CalcEmbado();
    // CalcEmbado does nothing on an empty list, so the old area and limits have to be cleared by
    // hand.
    if (Count() == 0) {
        _Embado = 0;
        ClearLimits();
    }
    _Mhkos = 0;
}

bool TEmbado::SplitEmbadoExtended(double xPos, int32_t KeepSide, int32_t tcfCode, int32_t tcside, int32_t tcEpendKind)
{
    if (Count() <= 2)
        return true;
    Cut(xPos, KeepSide, false);
    // A lining copied into a composite section is measured along the copied
    // line itself.
    if (tcfCode != 13)
        MeasureByFamily(tcfCode, tcside, tcEpendKind);
    return true;
}

bool TEmbado::SplitEmbado(double xPos, int32_t KeepSide)
{
    if (Count() <= 2)
        return true;
    Cut(xPos, KeepSide, true);
    const auto* section = dynamic_cast<const TDiatomh*>(Owner);
    // Without a section as owner or a curve with this id, the length stays at the 0 that Cut left.
    if (const TCurve* curve = section ? section->CurveById(CurveId) : nullptr)
        MeasureByFamily(curve->fCode, curve->Side(), curve->EpendKind);
    return true;
}

// ---- copies ----

void TEmbado::CopyPropertiesTo(TEmbado* cln) const
{
    if (!cln)
        return;
    cln->_eCode = _eCode;
    cln->Road = Road;
    cln->Kind = Kind;
}

void TEmbado::CopyPointsTo(TEmbado* cln) const
{
    if (!cln)
        return;
    for (const TSecPoint* p : PList)
        cln->NewPoint(-1, *p);
}

void TEmbado::CopyXYPointsTo(TEmbado* cln) const
{
    if (!cln)
        return;
    for (const TSecPoint* p : PList)
        cln->NewPointXY(-1, *p);
}

void TEmbado::CopyTo(TEmbado* cln) const
{
    if (!cln)
        return;
    CopyPropertiesTo(cln);
    cln->PList.Clear();
    CopyPointsTo(cln);
    // The figures are copied, not measured again, so an area or length typed in the inspector
    // survives in the copy.
    cln->_Embado = _Embado;
    cln->_Mhkos = _Mhkos;
    cln->SetminX(GetminX());
    cln->SetmaxX(GetmaxX());
    cln->SetminY(GetminY());
    cln->SetmaxY(GetmaxY());
}

std::unique_ptr<TCloneable> TEmbado::NewClone(TCloneable* aOwner) const
{
    // Without a new owner the clone belongs to the same owner as the source.
    return std::make_unique<TEmbado>(aOwner ? aOwner : Owner);
}

void TEmbado::AssignTo(TCloneable& clone) const
{
    auto* t = dynamic_cast<TEmbado*>(&clone);
    if (!t)
        throw EInvalidCast("Invalid class typecast");
    TSecItem::AssignTo(clone);
    CopyTo(t);
}

// ---- the drawable item ----

void TEmbado::ReCalcLimits()
{
    ClearLimits();
    ForEachLimitCorner(PList, [this](double x, double y) { ExpandLimits(x, y); });
    SetLimitsInvalidated(false);
    TGrxItem::ReCalcLimits();
}

double TEmbado::ClickTolerance() const
{
    const TGrx* grx = GetGrx();
    return grx ? grx->MouseClickNearX : 0;
}

double TEmbado::DistFromItem(double xi, double yi, TFloatData&)
{
    // The tolerance is 0 without a view: no vertex can then be near, so the answer is 0 inside the
    // polygon and FarAway outside.
    const double near = ClickTolerance();
    std::vector<double> xs, ys;
    xs.reserve(static_cast<size_t>(Count()));
    ys.reserve(static_cast<size_t>(Count()));
    double best = FarAway;
    for (const TSecPoint* p : PList) {
        xs.push_back(p->X());
        ys.push_back(p->Y());
        const double d = std::max(std::fabs(xi - p->X()), std::fabs(yi - p->Y()));
        if (d < near && d < best)
            best = d;
    }
    // Being inside overrides the vertex distance. With a tolerance of 10, a click inside answers 5
    // even when a vertex is 2 away, while a click outside at that distance answers 2.
    if (!xs.empty() && PointInPolygonXY(xi, yi, xs, ys))
        return near / 2;
    return best;
}

bool TEmbado::SelectItemAt(double xi, double yi)
{
    SelectItem();
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    const double near = grx->MouseClickNearX;
    int32_t k = -1;
    double best = FarAway;
    for (int32_t i = 0; i < Count(); ++i) {
        const TSecPoint& p = *PList.GetItem(i);
        const double d = std::max(std::fabs(xi - p.X()), std::fabs(yi - p.Y()));
        // On a tie the later vertex wins, so on a closed polygon a click at the shared corner
        // picks the closing point, not the first.
        if (d < near && d <= best) {
            best = d;
            k = i;
        }
    }
    // Compared before the current point changes: the first click on a vertex makes it current and
    // answers false, a second click on it answers true.
    const bool hit = k >= 0 && k == grx->CurrentData.Item;
    // No vertex is near, so an edge is chosen by its distance and its end point becomes the
    // current one.
    if (k < 0) {
        double rounded = FarAway;
        for (int32_t i = 1; i < Count(); ++i) {
            const TSecPoint& a = *PList.GetItem(i - 1);
            const TSecPoint& b = *PList.GetItem(i);
            double d = SignedDistToSegmentXY(a.X(), a.Y(), b.X(), b.Y(), xi, yi);
            d = d == Undefined ? 98765 : std::fabs(d);
            if (k < 0 || d <= rounded) {
                rounded = std::round(d);
                k = i;
            }
        }
    }
    if (k != grx->CurrentData.Item && k >= 0) {
        grx->CurrentData.Item = k;
        grx->ChangeWorld();
    }
    grx->CurrentData.Count = Count();
    return hit;
}

double TEmbado::SnapOnItem(double, double, double&, double&, int& SnapRes)
{
    SnapRes = SnapNone;
    return Undefined;
}

bool TEmbado::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    if (Count() == 0)
        return false;
    // Only the Y corners are put in order; the X values are used as given, so aX1 must not be
    // greater than aX2.
    const double y0 = std::min(aY1, aY2), y1 = std::max(aY1, aY2);
    for (const TSecPoint* p : PList) {
        const bool inside = aX1 <= p->X() && p->X() <= aX2 && y0 <= p->Y() && p->Y() <= y1;
        if (PartialSelect && inside)
            return true;
        if (!PartialSelect && !inside)
            return false;
    }
    // Getting here means that no vertex was inside for a partial selection, or that all of them
    // were for a full one. Only vertices count, not an edge that merely crosses the box.
    return !PartialSelect;
}

void TEmbado::Translate(double XOff, double YOff, double ZOff)
{
    // Remembered and put back at the end, so that a plain shift does not change whether the limits
    // count as stale.
    const bool invalid = GetLimitsInvalidated();
    for (TSecPoint* p : PList) {
        p->SetX(p->X() + XOff);
        p->SetY(p->Y() + YOff);
        // An arc keeps two further coordinate pairs in the same system; they have to shift too or
        // they would stay at the old place.
        if (auto* a = AsArc(p)) {
            a->Setxk(a->xk() + XOff);
            a->Setyk(a->yk() + YOff);
            a->Setxt(a->xt() + XOff);
            a->Setyt(a->yt() + YOff);
        }
    }
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    SetLimitsInvalidated(invalid);
}

void TEmbado::Rotate(double XOff, double YOff, double aAngle)
{
    const double a = aAngle * DegreeRadians;
    const double s = std::sin(a), c = std::cos(a);
    for (TSecPoint* p : PList) {
        double x = 0, y = 0;
        RotatePointSinCos(XOff, YOff, p->X(), p->Y(), s, c, x, y);
        p->SetX(x);
        p->SetY(y);
    }
}

void TEmbado::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    for (TSecPoint* p : PList) {
        double x = 0, y = 0;
        LerpPoint(XOff, YOff, p->X(), p->Y(), ScaleX, ScaleY, x, y);
        p->SetX(x);
        p->SetY(y);
    }
}

// ---- drawing ----

namespace {

inline constexpr uint32_t SolidLine = 0xFFFFFFFFu;

void Outline(const TSecPointList& points, int32_t kind)
{
    polyra::vcBegin(kind);
    for (const TSecPoint* p : points)
        polyra::vcVertex2(p->X(), p->Y());
    polyra::vcEnd();
}

}  // namespace

void TEmbado::Draw()
{
    // DrawSelected has no such test, so a computed area becomes visible when it is selected.
    if (Kind != ekUserDrawn || Count() == 0)
        return;
    SetColorRGB(static_cast<uint32_t>(SectionErgasiesOf(this).Ergasia(_eCode).Color), 0.1);
    polyra::vcSetLinePatternIndex(SolidLine);
    Outline(PList, polyra::vcpmPolygonOutline);
}

void TEmbado::DrawSelected()
{
    SetColorRGB(static_cast<uint32_t>(SectionErgasiesOf(this).Ergasia(_eCode).Color), 0.8);
    polyra::vcSetLinePatternIndex(SolidLine);
    Outline(PList, polyra::vcpmPolygonFilled);
    Outline(PList, polyra::vcpmLineLoop);
    polyra::vcSetColor4f(0.3f, 0.3f, 0.9f, 1);
    for (const TSecPoint* p : PList)
        DrawPointMarker(p->X(), p->Y(), 1);
    const TGrx* grx = GetGrx();
    if (!grx || grx->CurrentItem() != this)
        return;
    const int item = grx->CurrentData.Item;
    // Drawn last so that the red marker covers the blue one already at this point.
    if (item >= 0 && item < Count()) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(PList.GetItem(item)->X(), PList.GetItem(item)->Y(), 1);
    }
}

void TEmbado::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    polyra::vcSetColor4f(0, 0, 1, 0.8f);
    polyra::vcSetLinePatternIndex(SolidLine);
    const double a = aAngle * DegreeRadians;
    const double s = std::sin(a), c = std::cos(a);
    polyra::vcBegin(polyra::vcpmPolygon);
    for (const TSecPoint* p : PList) {
        double x = p->X() + XOff, y = p->Y() + YOff;
        // An angle goes before a scale and a scale before a shift. The sine and cosine taken above
        // mean nothing when the angle is Undefined, but then they are not used. The points
        // themselves do not change.
        if (aAngle != Undefined)
            RotatePointSinCos(XOff, YOff, p->X(), p->Y(), s, c, x, y);
        else if (ScaleX != Undefined || ScaleY != Undefined)
            LerpPoint(XOff, YOff, p->X(), p->Y(), ScaleX, ScaleY, x, y);
        polyra::vcVertex2(x, y);
    }
    polyra::vcEnd();
}

// ---- drawing an area in the window ----

int TEmbado::PreCreate(int mode)
{
    const int r = TBoundedGrxItem::PreCreate(mode);
    if (r != 0)
        return r;
    TCurrentData& data = GetGrx()->CurrentData;
    data.PreX = data.PreY = 0;
    switch (mode) {
    case 0: return -3;
    case 1:
    case 2:
    case 3: return -4;
    default: return 0;
    }
}

int TEmbado::PreInsert(double px, double py, bool pfinal)
{
    const int base = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx || base < 0)
        return base;
    TCurrentData& data = grx->CurrentData;
    // PrePhase 0 means that a position is known, 1 that a point has been confirmed. PreDraw shows
    // its marker from 0 on, and PreDone treats anything but 1 as nothing entered.
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    data.PreX = px;
    data.PreY = py;
    if (!pfinal)
        return 2;
    data.PrePhase = 1;
    switch (data.PreMode) {
    case 0:
        NewPoint(-1, spPoint, px, py, 0);
        if (Count() > 2) {
            // Measured without arranging: Arrange would close the polygon at the third point, and
            // the next point would be added behind the closing one.
            CalcEmbadoRealTime();
            CalcMhkos(1, 1);
        }
        data.Item = Count() - 1;
        data.Count = Count();
        return 2;
    case 1:
        // The index stays the same and therefore now names the new point. Without a current point
        // the insertion goes to the front.
        NewPoint(std::max(data.Item, 0), spPoint, px, py, 0);
        data.Count = Count();
        return 2;
    case 2:
        // When the current point is the last, the index equals the count and Place appends.
        NewPoint(data.Item + 1, spPoint, px, py, 0);
        ++data.Item;
        data.Count = Count();
        return 2;
    case 3:
        if (data.Item >= 0 && data.Item < Count()) {
            PList.GetItem(data.Item)->SetX(px);
            PList.GetItem(data.Item)->SetY(py);
        }
        return 0;
    default: return 2;
    }
}

void TEmbado::PreDraw()
{
    const TGrx* grx = GetGrx();
    if (!grx)
        return;
    const TCurrentData& data = grx->CurrentData;
    const int32_t n = Count();
    if (n > 0) {
        polyra::vcSetColor4f(0, 0, 0.8f, 0.8f);
        polyra::vcSetLinePatternIndex(SolidLine);
        const auto lineTo = [&](int32_t i) {
            if (i < 0 || i >= n)
                return;
            polyra::vcBegin(polyra::vcpmLines);
            polyra::vcVertex2(PList.GetItem(i)->X(), PList.GetItem(i)->Y());
            polyra::vcVertex2(data.PreX, data.PreY);
            polyra::vcEnd();
        };
        const int32_t item = data.Item;
        // In a closed polygon the last point repeats the first, so the neighbours skip over the
        // repeat: with 5 points, the one before 0 is 3 and the one after 4 is 1.
        const int32_t prev = item - 1 < 0 ? n - 2 : item - 1;
        const int32_t next = item + 1 >= n ? 1 : item + 1;
        switch (data.PreMode) {
        case 0:
            polyra::vcBegin(polyra::vcpmLineStrip);
            for (const TSecPoint* p : PList)
                polyra::vcVertex2(p->X(), p->Y());
            polyra::vcVertex2(data.PreX, data.PreY);
            polyra::vcEnd();
            break;
        case 1:
            lineTo(prev);
            lineTo(item);
            break;
        case 2:
            lineTo(item);
            lineTo(next);
            break;
        case 3:
            // The current point itself is being moved, so the lines run from both neighbours to
            // the new position.
            lineTo(prev);
            lineTo(next);
            break;
        default: break;
        }
    }
    if (data.PrePhase >= 0) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(data.PreX, data.PreY, 3);
    }
}

int TEmbado::PreDone()
{
    TGrx* grx = GetGrx();
    const int base = TBoundedGrxItem::PreDone();
    if (!grx || base < 0)
        return base;
    const TCurrentData& data = grx->CurrentData;
    int answer = 0;
    if (data.PrePhase != 1)
        answer = data.PreMode == 0 ? -2 : -1;
    else if (Count() <= 1)
        answer = -2;
    else if (data.PreMode == 0) {
        const TSecPoint& first = *PList.First();
        const TSecPoint& last = *PList.Last();
        // Closed here, before CalcEmbado, so that the closing point gets the code of the area's
        // work; Arrange then finds the polygon closed and adds no point with ClosingPointCode.
        if (!SamePoint(first.X(), first.Y(), last.X(), last.Y()))
            NewPoint(-1, spPoint, first.X(), first.Y(), 0);
        answer = -3;
    } else {
        TSecPoint& first = *PList.First();
        TSecPoint& last = *PList.Last();
        // The first and last points are one corner of the polygon, so the one that was edited
        // passes its position to the other. Otherwise the polygon would come open, and Arrange
        // would add a further point to close it.
        if (data.Item != 0 && data.Item == Count() - 1) {
            first.SetX(last.X());
            first.SetY(last.Y());
        } else if (data.Item == 0) {
            last.SetX(first.X());
            last.SetY(first.Y());
        }
        answer = -4;
    }
    if (Count() > 2) {
        // The area goes first because it arranges the points, and the length is then measured on
        // the tidied list.
        CalcEmbado();
        CalcMhkos(1, 1);
    }
    return answer;
}

std::string TEmbado::PrePrompt()
{
    const TGrx* grx = GetGrx();
    switch (grx ? grx->CurrentData.PreMode : -1) {
    case 0: return TranslateText("Δώστε νέο σημείο εμβαδού Διατομών.");
    case 1: return TranslateText("Εισαγωγή σημείου εμβαδού Πριν από το τρέχον.");
    case 2: return TranslateText("Εισαγωγή σημείου εμβαδού Μετά από το τρέχον.");
    case 3: return TranslateText("Τροποποίηση σημείου εμβαδού.");
    default: return {};
    }
}

// ---- the record ----

void TEmbado::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    TSecItem::SaveToStream(St);
    w.Int32(Road);
    w.AnsiText("");
    w.Double(_Embado);
    w.Double(_Mhkos);
    w.Int32(0);
    w.Int32(Count());
    w.Int32(Kind);
    StreamEndRecord(St);
    for (const TSecPoint* p : PList)
        SaveSecPointRecord(St, *p);
}

bool TEmbado::ReadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    // Nothing has been changed at this point, so an area without a record keeps its contents.
    if (length < 0)
        return false;
    TSecItem::LoadFromStream(St);
    TRecordReader r(St, length);
    r.Int32(Road);
    std::string reserved;
    r.Text(reserved);
    r.Double(_Embado);
    r.Double(_Mhkos);
    // Passes over the 4 bytes of the constant 0 that SaveToStream writes between the length and
    // the count.
    r.Skip(4);
    int32_t count = 0;
    r.Int32(count);
    r.Int32(Kind);
    StreamEndRecord(St);
    PList.Clear();
    // Each point is a record of its own: a count past the records the block
    // holds ends where they do.
    for (int32_t i = 0; i < count; ++i)
        if (!ReadSecPointRecord(St, [this](int32_t kind) { return NewPoint(-1, kind, 0, 0, 0); }))
            break;
    // The limits are not among the fields read here, so they are left to be worked out from the
    // points.
    SetLimitsInvalidated(true);
    return true;
}

}  // namespace vialtro

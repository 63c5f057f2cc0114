#include "sections/curve.h"

#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace vialtro {

TCurve::TCurve(TCloneable* aOwner) : TSecItem(aOwner)
{
    if (const auto* host = dynamic_cast<const TCurveHost*>(aOwner))
        Road = host->CurveRoadId();
}

TCurve::TCurve(TCloneable* aOwner, int32_t aRoad) : TSecItem(aOwner) { Road = aRoad; }

bool TCurve::NewPointCodes(RSecPointCodes& codes) const
{
    if (typeid(*this) != typeid(TCurve))
        return false;
    codes = {fCode, _eCode, id, Klados, Road};
    return true;
}

const TSecPointList* TCurve::IndexedPoints() const { return typeid(*this) == typeid(TCurve) ? &PList : nullptr; }

TSecPoint& TCurve::Point(int32_t i) const
{
    TSecPoint* p = PList.GetItem(i);
    if (!p)
        throw EListIndexError("List index out of bounds (" + std::to_string(i) + ")");
    return *p;
}

double TCurve::GetR(int32_t i) const
{
    const auto* c = AsCircle(&Point(i));
    return c ? c->r() : 0;
}

void TCurve::SetR(int32_t i, double v)
{
    if (auto* c = AsCircle(&Point(i)))
        c->Setr(v);
}

void TCurve::ClearPoints()
{
    PList.Clear();
    MovePos = -1;
}

void TCurve::DeletePoint(int32_t index)
{
    PList.Delete(index);
    SetLimitsInvalidated(true);
}

TSecPoint* TCurve::Place(int32_t index, std::unique_ptr<TSecPoint> p)
{
    if (!p)
        return nullptr;
    TSecPoint* raw = p.release();
    PList.Insert(index, raw);
    return raw;
}

void TCurve::GiveCodes(TSecPoint& p) const
{
    p.fCode = fCode;
    p.eCode = _eCode;
    p.eId = id;
    p.Side = _Side;
    p.Klados = Klados;
    p.Road = Road;
}

TSecPoint* TCurve::NewPoint(int32_t index, const TSecPoint& org)
{
    std::unique_ptr<TSecPoint> p = NewSecPointOfKind(org.Typos(), this, this, this);
    if (!p)
        return nullptr;
    org.CopyXY(p.get());
    org.CopyProperties(p.get());
    return Place(index, std::move(p));
}

TSecPoint* TCurve::NewPointXY(int32_t index, const TSecPoint& org)
{
    std::unique_ptr<TSecPoint> p = NewSecPointOfKind(org.Typos(), this, this, this);
    if (!p)
        return nullptr;
    org.CopyXY(p.get());
    p->SetPenUp(org.PenUp());
    GiveCodes(*p);
    return Place(index, std::move(p));
}

TSecPoint* TCurve::NewPoint(int32_t index, int32_t aTypos, double aX, double aY, double aR)
{
    std::unique_ptr<TSecPoint> p = NewSecPointOfKind(aTypos, this, this, this);
    if (!p)
        return nullptr;
    p->SetX(aX);
    p->SetY(aY);
    GiveCodes(*p);
    if (auto* c = AsCircle(p.get()))
        c->Setr(aR);
    else if (auto* a = AsArc(p.get()))
        a->Setr(std::fabs(aR));
    return Place(index, std::move(p));
}

void TCurve::SetPointFlags(std::vector<int32_t> Flags, std::vector<int32_t> Vals, int32_t istart, int32_t istop)
{
    if (istart == -1)
        istart = 0;
    if (istop == -1)
        istop = Count() - 1;
    istart = std::max(istart, 0);
    istop = std::min(istop, Count() - 1);
    if (istop < istart || Flags.empty())
        return;
    if (Flags.front() == -1) {
        for (int32_t i = istart; i <= istop; ++i) {
            TSecPoint& p = Point(i);
            GiveCodes(p);
            p.FytFlag = -1;
            p.DimSet = 0;
            p.IsWhat = -1;
            p.IsWhatSide = -1;
            p.Tomh = -1;
            p.InOut = 0;
            p.SetPenUp(false);
        }
        return;
    }
    const int32_t defaults[] = {fCode, _eCode, id, _Side, Klados, Road, -1, -1, -1, -1, 0, 0};
    const size_t n = std::min(Flags.size(), Vals.size());
    for (size_t k = 0; k < n; ++k)
        if (Vals[k] == PointFlagDefault && Flags[k] >= pfFCode && Flags[k] <= pfPenUp)
            Vals[k] = defaults[Flags[k]];
    for (int32_t i = istart; i <= istop; ++i) {
        TSecPoint& p = Point(i);
        for (size_t k = 0; k < n; ++k) {
            const int32_t v = Vals[k];
            switch (Flags[k]) {
            case pfFCode: p.fCode = v; break;
            case pfECode: p.eCode = v; break;
            case pfEId: p.eId = v; break;
            case pfSide: p.Side = v; break;
            case pfKlados: p.Klados = v; break;
            case pfRoad: p.Road = v; break;
            case pfFytFlag: p.FytFlag = v; break;
            case pfIsWhat: p.IsWhat = v; break;
            case pfIsWhatSide: p.IsWhatSide = v; break;
            case pfTomh: p.Tomh = v; break;
            case pfInOut: p.InOut = v; break;
            case pfPenUp: p.SetPenUp(v == 1); break;
            default: break;
            }
        }
    }
}

int32_t TCurve::GetPointFromTypPoint(const TTypPointRec& aPnt, std::string& aStr) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (PList.GetItem(i)->TypPointRec == aPnt) {
            aStr = std::to_string(i + 1);
            return i + 1;
        }
    aStr.clear();
    return -1;
}

void TCurve::SetSide(int32_t aVal)
{
    _Side = aVal;
    for (TSecPoint* p : PList)
        if (p->eId == id)
            p->Side = aVal;
}

void TCurve::SetKlados(int32_t aVal)
{
    Klados = aVal;
    for (TSecPoint* p : PList)
        if (p->eId == id)
            p->Klados = aVal;
}

void TCurve::ConverteCodes(const std::vector<int32_t>& eConv)
{
    const auto convert = [&eConv](int32_t code) {
        return code >= 0 && static_cast<size_t>(code) < eConv.size() ? eConv[static_cast<size_t>(code)] : code;
    };
    _eCode = convert(_eCode);
    for (TSecPoint* p : PList)
        p->eCode = convert(p->eCode);
}

void TCurve::SetSnapTo(int32_t aVal)
{
    if (aVal < 0 || aVal > 2)
        return;
    _SnapTo = aVal;
}

void TCurve::SetCalcOrder(int32_t aVal)
{
    if (const auto* host = dynamic_cast<const TCurveHost*>(Owner))
        for (TCurve* c : host->CurvesOfFamily(fCode))
            if (c->_CalcOrder >= aVal)
                ++c->_CalcOrder;
    _CalcOrder = aVal;
}

TSecPoint* TCurve::NextPointLast(int32_t& ipos) const
{
    const int32_t n = Count();
    if (n == 0) {
        ipos = -1;
        return nullptr;
    }
    ++ipos;
    if (ipos >= n)
        ipos = MoveInCircle ? 0 : -1;
    else if (ipos < 0)
        ipos = MoveInCircle ? n - 1 : -1;
    return ipos < 0 ? nullptr : PList.GetItem(ipos);
}

TSecPoint* TCurve::NextPointFirst(int32_t& ipos) const
{
    const int32_t n = Count();
    if (n == 0) {
        ipos = -1;
        return nullptr;
    }
    --ipos;
    if (ipos < 0)
        ipos = MoveInCircle ? n - 1 : -1;
    else if (ipos >= n)
        ipos = MoveInCircle ? 0 : -1;
    return ipos < 0 ? nullptr : PList.GetItem(ipos);
}

TSecPoint* TCurve::NextPoint(int32_t& ipos) const
{
    if (Count() == 0) {
        ipos = -1;
        return nullptr;
    }
    switch (MoveDirection) {
    case mdTowardsFirst: return NextPointFirst(ipos);
    case mdTowardsLast: return NextPointLast(ipos);
    default: return nullptr;
    }
}

TSecPoint* TCurve::PrevPoint(int32_t& ipos) const
{
    if (Count() == 0) {
        ipos = -1;
        return nullptr;
    }
    switch (MoveDirection) {
    case mdTowardsFirst: return NextPointLast(ipos);
    case mdTowardsLast: return NextPointFirst(ipos);
    default: return nullptr;
    }
}

void TCurve::CopyPropertiesTo(TCurve* cln) const
{
    if (!cln)
        return;
    cln->fCode = fCode;
    cln->_eCode = _eCode;
    cln->SetSide(_Side);
    cln->Klados = Klados;
    cln->Road = Road;
    cln->AutoRemove = AutoRemove;
    cln->ToBeRemoved = ToBeRemoved;
    cln->_SnapTo = _SnapTo;
    cln->_id2SnapTo = _id2SnapTo;
    cln->_CalcOrder = _CalcOrder;
    cln->Ref = Ref;
    cln->EniaiaIdx = EniaiaIdx;
    cln->isMainStrosi = isMainStrosi;
    cln->isCompCurve = isCompCurve;
    cln->FirstTomhOK = FirstTomhOK;
    cln->LastTomhOK = LastTomhOK;
    cln->UsedState = UsedState;
    cln->MoveDirection = MoveDirection;
    cln->MoveInCircle = MoveInCircle;
    cln->MovePos = MovePos;
    cln->OrygEpix = OrygEpix;
    cln->KlishToixioy = KlishToixioy;
    cln->EpendAuto = EpendAuto;
    cln->EpendKind = EpendKind;
    cln->ToixioActive = ToixioActive;
    cln->ToixioH = ToixioH;
    cln->ToixioAutoMark = ToixioAutoMark;
}

void TCurve::CopyPoints(TCurve* cln, bool withCodes) const
{
    if (!cln)
        return;
    for (const TSecPoint* p : PList)
        if (withCodes)
            cln->NewPoint(-1, *p);
        else
            cln->NewPointXY(-1, *p);
    cln->PList.OrgFirst = PList.OrgFirst ? cln->PList.GetItem(PList.IndexOf(PList.OrgFirst)) : nullptr;
    cln->PList.OrgLast = PList.OrgLast ? cln->PList.GetItem(PList.IndexOf(PList.OrgLast)) : nullptr;
}

void TCurve::CopyPointsTo(TCurve* cln) const { CopyPoints(cln, true); }

void TCurve::CopyXYPointsTo(TCurve* cln) const { CopyPoints(cln, false); }

void TCurve::CopyTo(TCurve* cln) const
{
    if (!cln)
        return;
    CopyPropertiesTo(cln);
    cln->ClearPoints();
    CopyPointsTo(cln);
}

std::unique_ptr<TCloneable> TCurve::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TCurve>(aOwner ? aOwner : Owner);
}

void TCurve::AssignTo(TCloneable& clone) const
{
    auto* t = dynamic_cast<TCurve*>(&clone);
    if (!t)
        throw EInvalidCast("Invalid class typecast");
    TSecItem::AssignTo(clone);
    CopyTo(t);
}

void TCurve::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    TSecItem::SaveToStream(St);
    w.Int32(id);
    w.Int32(fCode);
    w.Int32(_Side);
    w.Int32(Road);
    w.AnsiText("");
    w.Int32(0);
    w.Bool(FirstTomhOK);
    w.Bool(LastTomhOK);
    w.Int32(_SnapTo);
    w.Int32(_id2SnapTo);
    w.Bool(AutoRemove);
    w.Bool(FirstTomhOK);
    w.Bool(LastTomhOK);
    w.Byte(0);
    w.Int32(_CalcOrder);
    w.Int32(OrygEpix);
    w.Double(KlishToixioy);
    w.Int32(Count());
    w.Bool(EpendAuto);
    w.Int32(EpendKind);
    w.Bool(ToixioActive);
    w.Bool(ToixioAutoMark);
    w.Bool(isCompCurve);
    w.Double(ToixioH);
    StreamEndRecord(St);
    for (const TSecPoint* p : PList)
        SaveSecPointRecord(St, *p);
}

bool TCurve::ReadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TSecItem::LoadFromStream(St);
    // What the nested record left of this record's bytes.
    TRecordReader r(St, length);
    r.Int32(id);
    r.Int32(fCode);
    r.Int32(_Side);
    r.Int32(Road);
    std::string reserved;
    r.Text(reserved);
    r.Skip(4);
    r.Bool(FirstTomhOK);
    r.Bool(LastTomhOK);
    r.Int32(_SnapTo);
    r.Int32(_id2SnapTo);
    r.Bool(AutoRemove);
    r.Bool(FirstTomhOK);
    r.Bool(LastTomhOK);
    r.Skip(1);
    r.Int32(_CalcOrder);
    r.Int32(OrygEpix);
    r.Double(KlishToixioy);
    int32_t count = 0;
    r.Int32(count);
    r.Bool(EpendAuto);
    r.Int32(EpendKind);
    r.Bool(ToixioActive);
    r.Bool(ToixioAutoMark);
    r.Bool(isCompCurve);
    r.Double(ToixioH);
    StreamEndRecord(St);
    ClearPoints();
    ReadPointRecords(St, count);
    SetLimitsInvalidated(true);
    return true;
}

// TCurveList

int32_t TCurveList::Add(TCurve* ACurve)
{
    if (!ACurve)
        return -1;
    FItems.push_back(ACurve);
    ACurve->id = NewId();
    return Count() - 1;
}

int32_t TCurveList::AddNotOwned(TCurve* ACurve)
{
    return ACurve ? InsertLast(ACurve) : -1;
}

int32_t TCurveList::Insert(int32_t Index, TCurve* ACurve)
{
    if (!ACurve)
        return -1;
    ACurve->id = NewId();
    const int32_t at = Index < 0 || Index >= Count() ? Count() : Index;
    InsertAt(at, ACurve);
    return at;
}

void TCurveList::SetItem(int32_t Index, TCurve* ACurve)
{
    if (Index >= 0 && Index < Count())
        TObjectListOf::SetItem(Index, ACurve);
}

void TCurveList::SortBy(int (*compare)(const TCurve&, const TCurve&))
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [compare](const TCurve* a, const TCurve* b) { return compare(*a, *b) < 0; });
}

void TCurveList::Sort_id() { SortBy(CompareCurvesById); }
void TCurveList::Sort_fCode() { SortBy(CompareCurvesByFamily); }
void TCurveList::Sort_eCode() { SortBy(CompareCurvesByWork); }
void TCurveList::Sort_Klados() { SortBy(CompareCurvesByBranch); }
void TCurveList::Sort_Road() { SortBy(CompareCurvesByRoad); }
void TCurveList::Sort_Side() { SortBy(CompareCurvesBySide); }

int32_t TCurveList::NewId()
{
    if (idMax < LastCurveId)
        return idMax++;
    // A damaged file stored an id at the end of the range: the ids past the
    // largest are used up, so a new curve takes the smallest id no curve of
    // the list holds (with n curves one of 0 .. n is always free).
    std::vector<int32_t> held;
    held.reserve(FItems.size());
    for (const TCurve* c : FItems)
        if (c->id >= 0)
            held.push_back(c->id);
    std::sort(held.begin(), held.end());
    int32_t free = 0;
    for (int32_t id : held) {
        if (id > free)
            break;
        if (id == free)
            ++free;
    }
    return free;
}

void TCurveList::FixIdMaxAfterLoad()
{
    int64_t next = 0;
    for (const TCurve* c : FItems)
        next = std::max<int64_t>(next, int64_t{c->id} + 1);
    idMax = static_cast<int32_t>(std::min<int64_t>(next, LastCurveId));
}

namespace {

int Compare3(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

int CompareCurvesById(const TCurve& a, const TCurve& b) { return Compare3(a.id, b.id); }
int CompareCurvesByCalcOrder(const TCurve& a, const TCurve& b) { return Compare3(a.CalcOrder(), b.CalcOrder()); }
int CompareCurvesByFamily(const TCurve& a, const TCurve& b) { return Compare3(a.fCode, b.fCode); }
int CompareCurvesByWork(const TCurve& a, const TCurve& b) { return Compare3(a.eCode(), b.eCode()); }
int CompareCurvesByBranch(const TCurve& a, const TCurve& b) { return Compare3(a.Klados, b.Klados); }
int CompareCurvesByRoad(const TCurve& a, const TCurve& b) { return Compare3(a.Road, b.Road); }
int CompareCurvesBySide(const TCurve& a, const TCurve& b) { return Compare3(a.Side(), b.Side()); }

int CompareSecPointsByX(const TSecPoint& a, const TSecPoint& b)
{
    if (std::fabs(a.X() - b.X()) <= 0.00001)
        return 0;
    return a.X() < b.X() ? -1 : 1;
}

}  // namespace vialtro

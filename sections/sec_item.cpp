#include "sections/sec_item.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "graphics/grx.h"
#include "road/record_reader.h"

#include <cmath>

namespace vialtro {

// TSecItem

std::string TSecItem::ObjectName(bool, const TFloatData&) const { return TranslateText("Αντικείμενο διατομών"); }

std::unique_ptr<TCloneable> TSecItem::NewClone(TCloneable*) const { return std::make_unique<TSecItem>(Owner); }

void TSecItem::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& t = dynamic_cast<TSecItem&>(clone);
    t._eCode = _eCode;
    t.ItemType = ItemType;
}

void TSecItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(0);
    w.Byte(0);
    w.Int32(0);
    w.Int32(0);
    w.Double(0);
    w.Int32(0);
    w.Int32(_eCode);
    StreamEndRecord(St);
}

void TSecItem::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    TBoundedGrxItem::LoadFromStream(St);
    TRecordReader r(St, length);
    r.Skip(4 + 1 + 4 + 4 + 8 + 4);
    r.Int32(_eCode);
    StreamEndRecord(St);
}

void TSecItem::DeleteItem()
{
    if (auto* host = dynamic_cast<TSectionItemHost*>(Owner))
        host->RemoveSectionItem(this);
}

// TSplitterItem

const TSectionItemHost* TSplitterItem::CompositeHost() const
{
    const auto* host = dynamic_cast<const TSectionItemHost*>(Owner);
    return host && host->IsComposite() ? host : nullptr;
}

void TSplitterItem::Setx(double value)
{
    if (Locked)
        return;
    _x = value;
    SetminX(value);
    SetmaxX(value);
    SetRoadIdsByRoad();
}

void TSplitterItem::ResetRoads()
{
    RoadidL = -1;
    RoadidR = -1;
    RoadL.clear();
    RoadR.clear();
}

void TSplitterItem::SetLeft(const TSectionItemHost& host, int32_t k)
{
    RoadidL = host.JoinRoadId(k);
    RoadL = host.RoadShortName(RoadidL);
}

void TSplitterItem::SetRight(const TSectionItemHost& host, int32_t k)
{
    RoadidR = host.JoinRoadId(k);
    RoadR = host.RoadShortName(RoadidR);
}

void TSplitterItem::SetRoadIdsByRoad()
{
    const TSectionItemHost* host = CompositeHost();
    if (!host)
        return;
    ResetRoads();
    const int32_t n = host->JoinCount();
    int32_t k = 0;
    while (k < n && host->JoinRoadId(k) != Roadid)
        ++k;
    if (k >= n)
        return;
    const double axis = host->JoinAxisX(k);
    if (axis > _x) {
        SetRight(*host, k);
        if (k > 0)
            SetLeft(*host, k - 1);
    } else if (axis < _x) {
        SetLeft(*host, k);
        if (k < n - 1)
            SetRight(*host, k + 1);
    }
}

void TSplitterItem::SetRoadIdsByX()
{
    const TSectionItemHost* host = CompositeHost();
    if (!host)
        return;
    ResetRoads();
    const int32_t n = host->JoinCount();
    for (int32_t k = 0; k < n; ++k)
        if (host->JoinAxisX(k) > _x) {
            SetRight(*host, k);
            break;
        }
    for (int32_t k = n - 1; k >= 0; --k)
        if (host->JoinAxisX(k) < _x) {
            SetLeft(*host, k);
            break;
        }
}

bool TSplitterItem::NearLimits(double xi, double, double MouseNear) const
{
    return _x - MouseNear <= xi && xi <= _x + MouseNear;
}

double TSplitterItem::DistFromItem(double xi, double, TFloatData& floatData)
{
    floatData.SelMode = -1;
    floatData.Item = -1;
    const TGrx* grx = GetGrx();
    const double d = std::fabs(xi - _x);
    return grx && d <= grx->MouseClickNearX ? d : 1e100;
}

bool TSplitterItem::SelectItemAt(double, double)
{
    const TGrx* grx = GetGrx();
    const bool wasCurrent = grx && grx->CurrentItem() == this;
    SelectItem();
    return wasCurrent;
}

std::string TSplitterItem::ObjectName(bool, const TFloatData&) const
{
    switch (Kind) {
    case skBelowDesign: return TranslateText("Διαχωρισμός Κάτω από Τεχνητό");
    case skAboveDesign: return TranslateText("Διαχωρισμός Πάνω από Τεχνητό");
    default: return TranslateText(Locked ? "Σημείο κατάκλισης εδάφους" : "Διαχωρισμός εδάφους");
    }
}

std::unique_ptr<TCloneable> TSplitterItem::NewClone(TCloneable*) const { return std::make_unique<TSplitterItem>(Owner); }

void TSplitterItem::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& t = dynamic_cast<TSplitterItem&>(clone);
    t._x = _x;
    t.Locked = Locked;
    t.RoadidL = RoadidL;
    t.RoadidR = RoadidR;
    t.Roadid = Roadid;
    t.Kind = Kind;
}

void TSplitterItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(_x);
    w.Bool(Locked);
    w.Int32(RoadidL);
    w.Int32(RoadidR);
    w.Int32(Kind);
    w.Int32(Roadid);
    StreamEndRecord(St);
}

bool TSplitterItem::ReadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TRecordReader r(St, length);
    r.Double(_x);
    r.Bool(Locked);
    r.Int32(RoadidL);
    r.Int32(RoadidR);
    r.Int32(Kind);
    r.Int32(Roadid);
    StreamEndRecord(St);
    SetLimitsInvalidated(true);
    return true;
}

void TSplitterItem::DeleteItem()
{
    if (auto* host = dynamic_cast<TSectionItemHost*>(Owner))
        host->RemoveSectionItem(this);
}

}  // namespace vialtro

/*
 * Holds the data for making sections from a drawing: how it is copied, how the layer mappings are
 * stored and how drawing points become section points. Copies are deep, with a definition cloning
 * its lines and a line its points. A clone function fills the target it is given, or else makes a
 * new object that the caller must own. CheckScales, SectionPoint and ScalesFromReferences share
 * one test of a usable scale, so they agree on which definitions can be mapped.
 */
#include "sections/dxf_sections.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/chainage_groups.h"

#include <cmath>

namespace vialtro {

// Key is not copied: the constructor has pointed it at the item's own TaskId, and the source's
// pointer would sort the copy by the source's code.
TDxfLayerItem* TDxfLayerItem::clone(TDxfLayerItem* target) const
{
    TDxfLayerItem* t = target ? target : new TDxfLayerItem;
    t->LayerName = LayerName;
    t->JoinEndPoints = JoinEndPoints;
    t->TaskId = TaskId;
    return t;
}

bool TDxfLayerItem::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    {
        TRecordReader r(St, length);
        // Name, code, flag: the same order as in SaveToStream, and the two must change together.
        r.Text(LayerName);
        r.Int32(TaskId);
        r.Bool(JoinEndPoints);
    }
    StreamEndRecord(St);
    return true;
}

void TDxfLayerItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(LayerName);
    w.Int32(TaskId);
    w.Bool(JoinEndPoints);
    StreamEndRecord(St);
}

// This form copies the mappings but not myEpsilon; the form without a target adds it.
TDxfLayerList* TDxfLayerList::Clone(TDxfLayerList* target) const
{
    TDxfLayerList* t = target ? target : new TDxfLayerList(KeyType());
    // Clearing first would empty the list that is to be copied.
    if (t == this)
        return t;
    t->Clear();
    // The source is already in code order, so adding at the end keeps it, and mappings that share
    // a code stay in their order. The cast relies on the list holding nothing but mappings.
    for (const TKeyItem* item : *this)
        t->InsertLast(static_cast<const TDxfLayerItem*>(item)->clone());
    return t;
}

std::unique_ptr<TDxfLayerList> TDxfLayerList::Clone() const
{
    auto t = std::make_unique<TDxfLayerList>(KeyType());
    Clone(t.get());
    t->myEpsilon = myEpsilon;
    return t;
}

bool TDxfLayerList::LoadFromStream(TStream& St, const void*)
{
    return LoadSortedListRecords(*this, St, myEpsilon, [] { return std::make_unique<TDxfLayerItem>(); });
}

void TDxfLayerList::SaveToStream(TStream& St) const { SaveSortedListRecords(*this, St, myEpsilon); }

TDxfPoint* TDxfPoint::Clone(TDxfPoint* target) const
{
    TDxfPoint* t = target ? target : new TDxfPoint;
    t->x = x;
    t->y = y;
    return t;
}

void TDxfLine::AddPoint(double x, double y)
{
    auto p = std::make_unique<TDxfPoint>();
    p->x = x;
    p->y = y;
    Points.push_back(std::move(p));
}

TDxfLine* TDxfLine::Clone(TDxfLine* target) const
{
    TDxfLine* t = target ? target : new TDxfLine;
    // A line cloned onto itself would lose its points at the clear below.
    if (t == this)
        return t;
    t->LayerName = LayerName;
    t->Points.clear();
    t->Points.reserve(Points.size());
    for (const auto& p : Points)
        t->Points.emplace_back(p->Clone());
    return t;
}

TDiatFromDxf* TDiatFromDxf::Clone(TDiatFromDxf* target) const
{
    TDiatFromDxf* t = target ? target : new TDiatFromDxf;
    if (t == this)
        return t;
    t->LayerP1X = LayerP1X;
    t->LayerP1Y = LayerP1Y;
    t->LayerP2X = LayerP2X;
    t->LayerP2Y = LayerP2Y;
    t->DesiredP1X = DesiredP1X;
    t->DesiredP1Y = DesiredP1Y;
    t->DesiredP2X = DesiredP2X;
    t->DesiredP2Y = DesiredP2Y;
    t->KlimakaX = KlimakaX;
    t->KlimakaY = KlimakaY;
    t->TargetName = TargetName;
    t->TargetKmPos = TargetKmPos;
    t->AddAsDrawing = AddAsDrawing;
    t->LineList.clear();
    t->LineList.reserve(LineList.size());
    for (const auto& line : LineList)
        t->LineList.emplace_back(line->Clone());
    return t;
}

namespace {

// There is no tolerance about zero: 0.01 is usable and so is a negative scale, which mirrors the
// axis. Infinity and not-a-number are refused.
bool UsableScale(double k) { return std::isfinite(k) && k != 0.0; }

}  // namespace

std::string TDiatFromDxf::CheckScales() const
{
    if (!UsableScale(KlimakaX) || !UsableScale(KlimakaY))
        return TranslateText("Η κλίμακα δεν μπορεί να είναι μηδενική");
    return std::string();
}

bool TDiatFromDxf::SectionPoint(double x, double y, double& sx, double& sy) const
{
    if (!UsableScale(KlimakaX) || !UsableScale(KlimakaY))
        return false;
    // The first reference point anchors the mapping; the second matters just for finding the
    // scales. With LayerP1X 100, KlimakaX 2 and DesiredP1X 10, a drawing x of 130 gives 30 / 2 +
    // 10 = 25.
    sx = (x - LayerP1X) / KlimakaX + DesiredP1X;
    sy = (y - LayerP1Y) / KlimakaY + DesiredP1Y;
    return true;
}

bool TDiatFromDxf::ScalesFromReferences(std::string& message)
{
    // Kept to two decimals, as the scale edits show them.
    const double kx = std::round((LayerP2X - LayerP1X) / (DesiredP2X - DesiredP1X) * 100) / 100;
    const double ky = std::round((LayerP2Y - LayerP1Y) / (DesiredP2Y - DesiredP1Y) * 100) / 100;
    // Desired points with the same x or y divide by zero, and the infinity or not-a-number that
    // results is caught here. So is a ratio that rounds away: 0.004 becomes 0.
    if (!UsableScale(kx) || !UsableScale(ky)) {
        message = TranslateText("Η κλίμακα δεν μπορεί να είναι μηδενική");
        return false;
    }
    // Stored after both have passed, so a bad y scale doesn't leave a new x scale behind.
    KlimakaX = kx;
    KlimakaY = ky;
    return true;
}

// The definition being edited is passed as row, so that its own chainage doesn't count as a clash.
// Null entries are skipped, and message is left alone when the chainage is free.
bool DxfKmPosFree(const std::vector<TDiatFromDxf*>& defs, const TDiatFromDxf* row, double km, std::string& message)
{
    // The slack keeps a typed difference of exactly the tolerance refused.
    for (const TDiatFromDxf* d : defs)
        if (d && d != row && std::fabs(d->TargetKmPos - km) <= DxfKmPosTolerance + 1e-9) {
            message = TranslateText("Η Χ.Θ. υπάρχει ήδη");
            return false;
        }
    return true;
}

}  // namespace vialtro

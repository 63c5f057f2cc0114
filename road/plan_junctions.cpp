/*
 * Numbers and names junctions, finds their roads through the owning plan, and reads or removes the
 * widenings they made. The plan is the owner cast to THoriz and roads are looked up by id on each
 * call, so a missing plan or road shows up as null and is tested where it is used. Widenings are
 * recognised by their CreatedBy pointer, which the removal and the station queries share. Default
 * names come in two steps: a prefix first, then a number continued from the plan's list.
 */
#include "road/plan_junctions.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "geometry/clothoid.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/road.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace vialtro {

void TDivergeRec::CopyDivergeOptionsToRec(TDivergeRec& target) const
{
    // The whole record is copied and the target's own values are then put back, so a field added
    // to the record counts as an option unless it is restored here.
    TDivergeRec kept = target;
    target = *this;
    target.DstApoklisi = kept.DstApoklisi;
    target.DetectedOrMoved = kept.DetectedOrMoved;
    target.X0 = kept.X0;
    target.Y0 = kept.Y0;
    for (auto field : {&TDivergeRec::ZebraCriticalX, &TDivergeRec::ZebraCriticalY, &TDivergeRec::OdoCrossX,
                       &TDivergeRec::OdoCrossY, &TDivergeRec::KatCrossX, &TDivergeRec::KatCrossY,
                       &TDivergeRec::ZebraSplitX, &TDivergeRec::ZebraSplitY, &TDivergeRec::ZebraEndX,
                       &TDivergeRec::ZebraEndY, &TDivergeRec::DstCriticalX, &TDivergeRec::DstCriticalY,
                       &TDivergeRec::SrcCriticalX, &TDivergeRec::SrcCriticalY})
        target.*field = kept.*field;
    // Without this the target would point at the source's centre line, and two records would share
    // one clothoid.
    target.ZebraCenterLine = kept.ZebraCenterLine;
    target.DivLock = kept.DivLock;
    target.AltMode = kept.AltMode;
}

// AppendDefaultNumber skips just one character of the previous name, so numbering continues only
// with a one-character prefix. After "IC4" the rest "C4" is no number and the list count is used.
std::string InterchangePrefix() { return TranslateText("Κ#Interchange Prefix#"); }
std::string IntersectionPrefix() { return TranslateText("Κ#Intersection Prefix#"); }
std::string ApproachPrefix() { return TranslateText("Π#Approach Prefix#"); }

namespace {

// The length in bytes of the first UTF-8 character of the text.
size_t FirstCharacterBytes(const std::string& s)
{
    if (s.empty())
        return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    // The lead byte gives the length: a Greek capital starts with 0xCE and takes 2. A stray
    // continuation byte counts as 1, and the cap below keeps a truncated character inside the
    // text.
    const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, s.size());
}

// The name of a junction appended last to a list: the number after the
// reference item's first character plus one, the list count when that is
// no whole number, 1 without a reference item.
template <class T>
void AppendDefaultNumber(T& item, const std::vector<std::unique_ptr<T>>& list)
{
    const auto n = static_cast<int64_t>(list.size());
    int64_t ref = n - 1;
    // The item may already be in the list; its own unfinished name must not serve as the
    // reference.
    if (ref >= 0 && list[static_cast<size_t>(ref)].get() == &item)
        --ref;
    int64_t number = 1;
    if (ref >= 0) {
        const std::string& name = list[static_cast<size_t>(ref)]->Name;
        const std::string_view rest = std::string_view(name).substr(FirstCharacterBytes(name));
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        // The whole rest must parse. After "Κ7" the next is 8; after "Κ7a", or a value too large
        // for 64 bits, it is n, which includes the item itself if already listed.
        number = !rest.empty() && ec == std::errc() && end == rest.data() + rest.size() ? value + 1 : n;
    }
    // The number is appended, so Name must hold only the prefix here; a second call would add
    // another number.
    item.Name += std::to_string(number);
}

}  // namespace

TPlanJunction::TPlanJunction(THoriz* aOwner) : TBoundedGrxItem(aOwner) {}

THoriz* TPlanJunction::Plan() const { return dynamic_cast<THoriz*>(Owner); }

TRoad* TPlanJunction::RoadById(int32_t id) const
{
    const THoriz* plan = Plan();
    return plan ? plan->RoadByRoadSetID(id) : nullptr;
}

void TPlanJunction::ClearDiaplats(TRoad* road)
{
    if (!road)
        return;
    // Runs backwards so that a deletion does not shift entries still to be visited. The index is
    // checked again because the list may shrink by more than one entry per call.
    for (size_t i = road->DiaplatList.size(); i-- > 0;)
        if (i < road->DiaplatList.size() && road->DiaplatList[i]->CreatedBy == this)
            road->DeleteDiaplat(road->DiaplatList[i].get());
}

void TPlanJunction::DeleteItem()
{
    if (THoriz* plan = Plan())
        plan->DeleteJunction(this);
}


bool TInterchange::AllowEditFields() const
{
    const TRoad* road = DivergeRoad();
    const THoriz* plan = Plan();
    // Four vertices pass only with UseEgg; five never do. Without a diverging road both road tests
    // are skipped and DivLock alone decides.
    if (road && road->PICount() > 3 && !(road->PICount() == 4 && DivergeRec.UseEgg))
        return false;
    if (road && plan && plan->CountInterchangesWithRoad(road) > 1)
        return false;
    return !DivergeRec.DivLock;
}

void TInterchange::SetDefaultName()
{
    if (THoriz* plan = Plan())
        AppendDefaultNumber(*this, plan->InterChangeList);
}

std::string TInterchange::InterName() const
{
    const TRoad* main = MainRoad();
    const TRoad* diverge = DivergeRoad();
    return TranslateText(DivergeRec.Diverge ? "Μερισμός" : "Συμβολή") + " " + Name + " (" +
           (main ? main->Name() : std::string()) + " / " + (diverge ? diverge->Name() : std::string()) + ")";
}

void TInterchange::CalcDstApoklisi()
{
    const TDivergeRec& d = DivergeRec;
    // For sides of 1 and -1 this and CalcDstDiverge undo each other: Diverge true with side -1
    // gives false here, and from that CalcDstDiverge gives true again. Another side gives false in
    // both.
    DivergeRec.DstApoklisi = (d.Diverge && d.SrcSide == 1) || (!d.Diverge && d.SrcSide == -1);
}

void TInterchange::CalcDstDiverge()
{
    const TDivergeRec& d = DivergeRec;
    DivergeRec.Diverge = (d.DstApoklisi && d.SrcSide == 1) || (!d.DstApoklisi && d.SrcSide == -1);
}

double TPlanJunction::FirstWideningStart(const TRoad* road) const
{
    // The first match in list order is taken, not the smallest station, so the result relies on
    // the order of DiaplatList.
    if (road)
        for (const auto& d : road->DiaplatList)
            if (d->CreatedBy == this)
                return d->Xth1;
    return Undefined;
}

double TPlanJunction::LastWideningEnd(const TRoad* road) const
{
    if (road)
        for (size_t i = road->DiaplatList.size(); i-- > 0;)
            if (road->DiaplatList[i]->CreatedBy == this)
                return road->DiaplatList[i]->Xth2;
    return Undefined;
}

double TInterchange::StartXth() const { return FirstWideningStart(MainRoad()); }

double TInterchange::EndXth() const { return LastWideningEnd(MainRoad()); }

double TIntersection::StartXth(const TRoad* road) const { return FirstWideningStart(road); }

double TIntersection::EndXth(const TRoad* road) const { return LastWideningEnd(road); }

double TInterchange::TypicalStartXth() const
{
    const TDivergeRec& d = DivergeRec;
    // With the default record this is 300 - 150 - 60 = 90. The other case passes on StartXth,
    // which is Undefined when no widening was made.
    return d.DstApoklisi ? d.Xth - d.DecelerationLength - d.TransLength : StartXth();
}

double TInterchange::TypicalEndXth() const
{
    const TDivergeRec& d = DivergeRec;
    return d.DstApoklisi ? EndXth() : d.Xth + d.DecelerationLength + d.TransLength;
}

TIntersection::TIntersection(THoriz* aOwner) : TPlanJunction(aOwner), Params(std::make_unique<KlothItemType>())
{
    Name = IntersectionPrefix();
    InterX = InterY = Undefined;
    // Every quarter starts as taking part in all four corner records; later calculations take
    // quarters out.
    for (TQuarterRec* r : {&ROdo, &RKat, &RLea, &RSAxis})
        r->RValid.V.fill(true);
    DefaultOptions();
}

// Defined here because the header only forward-declares KlothItemType, and the unique_ptr Params
// needs the complete type to delete it.
TIntersection::~TIntersection() = default;

void TIntersection::SetDefaultName()
{
    if (THoriz* plan = Plan())
        AppendDefaultNumber(*this, plan->InterSectionList);
}

}  // namespace vialtro

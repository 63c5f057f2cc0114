/*
 * Gives four polygon kinds of the parcels work their colours, names, print pens and copies, and
 * two of them extra saved fields, on top of TKthmPolygon. Roads are stored by road set id while
 * the property rows work with plan indices, so RoadIndex and AssignRoad translate between the two.
 * The work's print options and frozen state are looked up through ParcelsWorkOf at each use, and
 * an item keeps no copy of them. Loading has to read the fields in the order in which saving wrote
 * them.
 */
#include "parcels/items/zone_items.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "parcels/items/kthm_print_options.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "road/horiz.h"
#include "road/road.h"

#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

// An item that belongs to no parcels work prints with default options, built once and shared by
// later calls.
const TKthmPrintOptions& PrintOptionsOf(const vialtro::TCloneable& Item)
{
    static const TKthmPrintOptions defaults;
    const IKthmErgoState* work = ParcelsWorkOf(Item);
    return work ? work->PrintOptions() : defaults;
}

// An item outside a parcels work counts as not frozen, so it can be edited.
bool Frozen(const vialtro::TCloneable& Item)
{
    const IKthmErgoState* work = ParcelsWorkOf(Item);
    return work && work->ApalLevel() == TApalLevel::apalFrozen;
}

void RefuseWhileFrozen() { ShowMessageBox(TranslateText("Θα πρέπει να γίνει αναίρεση υπολογισμού"), TMsgKind::Error); }

// Null when the item has no project, when the project has no plan, or when its plan is not a
// THoriz; callers must test the result.
vialtro::THoriz* PlanOf(const vialtro::TCloneable& Item)
{
    vialtro::TProject* project = Item.Project();
    return project ? dynamic_cast<vialtro::THoriz*>(project->Horiz.get()) : nullptr;
}

// The outline pen, an empty fill and the layer of one kind of zone.
void SetZonePen(vialtro::TGenericOutput& Output, const TKthmPrintOptions::TLinePrintOptions& o,
                const std::string& Layer)
{
    Output.PrnSetPen(o.LineColor, o.LineWidth, o.LineType, 1.0, false);
    Output.PrnSetBrush(o.LineColor, &vialtro::NonePolygonPattern());
    Output.SetLayer(Layer);
}

// Takes the layer from the same options as the pen; the overload above lets a caller name a
// different layer.
void SetZonePen(vialtro::TGenericOutput& Output, const TKthmPrintOptions::TLinePrintOptions& o)
{
    SetZonePen(Output, o, o.Layer);
}

// The id is resolved to the road first and the road to its place in the plan, so the answer
// follows the road if its index changes. An id that matches no road gives -1, the property's value
// for none.
int32_t PlanIndexOfRoadSet(const vialtro::TCloneable& Item, int32_t id)
{
    vialtro::THoriz* plan = PlanOf(Item);
    if (!plan)
        return -1;
    const vialtro::TRoad* road = plan->RoadByRoadSetID(id);
    return road ? plan->IndexOfRoad(road) : -1;
}

void Colour(TKthmPolygon& k, double r, double g, double b) { k.ViewSettings.fEdgeColor = {r, g, b}; }

}  // namespace

// ---- the road property ----

std::string TKthmRoadProperty::GetValue(int idx)
{
    // The property has no item to ask for a plan, so it depends on OwnerProject, which
    // RegisterProperties fills in after adding the row. While that is null the name is empty and
    // no road can be chosen.
    const vialtro::THoriz* plan = OwnerProject ? PlanOf(*OwnerProject) : nullptr;
    const vialtro::TRoad* road = plan ? plan->Road(GetIntegerValue(idx)) : nullptr;
    return road ? road->Name() : std::string();
}

// Turns a chosen name back into a plan index. The first road with exactly this name wins, so of
// two roads with the same name only the earlier can be picked here; an unknown name returns false
// and leaves the value alone.
bool TKthmRoadProperty::SetValue(int idx, const std::string& s)
{
    const vialtro::THoriz* plan = OwnerProject ? PlanOf(*OwnerProject) : nullptr;
    for (int32_t i = 0; plan && i < plan->Count(); ++i)
        if (plan->Road(i)->Name() == s) {
            SetIntegerValue(idx, i);
            return true;
        }
    return false;
}

std::string TKthmRoadProperty::GetListValue(int i)
{
    const vialtro::THoriz* plan = OwnerProject ? PlanOf(*OwnerProject) : nullptr;
    const vialtro::TRoad* road = plan ? plan->Road(i) : nullptr;
    return road ? road->Name() : std::string();
}

// ---- TApal ----

TApal::TApal(vialtro::TCloneable* aOwner) : TKthmPolygon(aOwner)
{
    SetClosed(true);
    Colour(*this, 1, 0, 0);
    SetHelpId(2254);
}

// The pen, brush and layer have to be set before the base prints the outline, because they are
// state of the output.
void TApal::PrintTo(vialtro::TGenericOutput& Output) const
{
    SetZonePen(Output, PrintOptionsOf(*this).Apal);
    TKthmPolygon::PrintTo(Output);
}

void TApal::SetMaxLamda(double Value)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the old width stays in force.
    if (!(Value > 0)) {
        ShowMessageBox(TranslateText("Πρέπει να δώσετε θετική τιμή"), TMsgKind::Error);
        return;
    }
    fMaxLamda = Value;
}

void TApal::RegisterProperties(vialtro::TObjectInspector& oi)
{
    // The base gives the name's row: the zone adds its own rows beside it.
    TKthmPolygon::RegisterProperties(oi);
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"), 1);
    // The edit goes through SetMaxLamda, so a value typed in the inspector meets the same refusal
    // as one set from code.
    oi.AddReal(TranslateText("Μέγιστο λ"), &fMaxLamda, vialtro::MakeSetter<&TApal::SetMaxLamda>(this));
    auto* road = static_cast<TKthmRoadProperty*>(oi.Add(TranslateText("Δρόμος"), vialtro::PropertyClassOf<TKthmRoadProperty>(),
                                                        vialtro::MakeGetter<&TApal::RoadIndex>(this),
                                                        vialtro::MakeSetter<&TApal::AssignRoad>(this)));
    // Without the project the row could neither list the plan's roads nor turn a name into an
    // index.
    road->OwnerProject = Project();
    oi.Close();
    oi.ClosePage();
}

std::string TApal::ObjectName(bool Plural, const vialtro::TFloatData&) const
{
    return Plural ? TranslateText("Ζώνες απαλλοτρίωσης") : fName;
}

std::string TApal::ActBeginStr(int32_t mode) const
{
    return mode == 0 ? TranslateText("Εισαγωγή ζώνης απαλλοτρίωσης") : TKthmPolygon::ActBeginStr(mode);
}

int TApal::PreCreate(int mode)
{
    // Mode 0, the insertion of a new zone, is let through even in a frozen work; modes 1 to 3 stop
    // here with -1 before the base has begun anything.
    if ((mode == 1 || mode == 2 || mode == 3) && Frozen(*this)) {
        RefuseWhileFrozen();
        return -1;
    }
    return TKthmPolygon::PreCreate(mode);
}

int TApal::PreDone()
{
    const int answer = TKthmPolygon::PreDone();
    // The road is assigned only on this answer of the base and only if the plan holds exactly one
    // road; with several roads the choice is left to the property row. The base's answer is
    // returned unchanged either way.
    if (answer == -3)
        if (vialtro::THoriz* plan = PlanOf(*this); plan && plan->Count() == 1)
            AssignRoad(0);
    return answer;
}

void TApal::DeleteCurrentVertex()
{
    // The check comes before the base call, so a refused deletion leaves the outline untouched.
    if (Frozen(*this)) {
        RefuseWhileFrozen();
        return;
    }
    TKthmPolygon::DeleteCurrentVertex();
}

// The vector only grows here, and fRoadCount alone tells how many entries count. Setting 2 ids on
// a fresh zone leaves 10 entries of which the first 2 are valid, and an empty list sets the count
// to 0 but keeps the storage.
void TApal::SetRoads(const std::vector<int32_t>& Ids)
{
    fRoadCount = static_cast<int32_t>(Ids.size());
    if (Ids.size() > fRoads.size())
        fRoads.resize(Ids.size());
    std::copy(Ids.begin(), Ids.end(), fRoads.begin());
}

// Replaces the first id only: a zone with ids 7 and 9 given a road with id 4 ends with 4 and 9. An
// index without a road changes nothing.
void TApal::AssignRoad(int32_t i)
{
    vialtro::THoriz* plan = PlanOf(*this);
    const vialtro::TRoad* road = plan ? plan->Road(i) : nullptr;
    if (!road)
        return;
    if (fRoadCount == 0)
        fRoadCount = 1;
    // Entry 0 exists even when the count was 0, because the vector starts with ten entries and
    // neither SetRoads nor LoadRecord empties it.
    fRoads[0] = road->RoadSetID;
}

int32_t TApal::RoadIndex() const { return fRoadCount > 0 ? PlanIndexOfRoadSet(*this, fRoads[0]) : -1; }

// Needs a plan, a road that the first id still finds in it, and a current vertex; if one of them
// is missing the result is NaN, so callers must test for that before using the station.
double TApal::GetXth() const
{
    vialtro::THoriz* plan = PlanOf(*this);
    const vialtro::TRoad* road = plan && fRoadCount > 0 ? plan->RoadByRoadSetID(fRoads[0]) : nullptr;
    if (!road || !fCurrentVertex)
        return std::numeric_limits<double>::quiet_NaN();
    return road->KmPosOfPoint(vialtro::TRealPoint{fCurrentVertex->X(), fCurrentVertex->Y()});
}

// The outer record holds the polygon's own data, the 8-byte width, an inner record with the road
// count and ids, and the 4-byte level. Only the fRoadCount valid ids are written, not the spare
// entries of the vector.
void TApal::SaveToStream(vialtro::TStream& St) const
{
    StreamBeginRecord(St);
    TKthmPolygon::SaveToStream(St);
    St.Write(&fMaxLamda, 8);
    StreamBeginRecord(St);
    St.Write(&fRoadCount, 4);
    for (int32_t i = 0; i < fRoadCount; ++i)
        St.Write(&fRoads[static_cast<size_t>(i)], 4);
    StreamEndRecord(St);
    const int32_t level = static_cast<int32_t>(fLevel);
    St.Write(&level, 4);
    StreamEndRecord(St);
}

void TApal::LoadFromStream(vialtro::TStream& St) { LoadRecord(St); }

// Each step runs only if the ones before it succeeded, and the first short read makes the result
// false. Fields read before a failure keep their loaded values, so a false result can leave the
// zone partly changed.
bool TApal::LoadRecord(vialtro::TStream& St)
{
    bool ok = StreamReadRecord(St) >= 0;
    ok = ok && TKthmPolygon::LoadRecord(St);
    double lamda = 0;
    if (ok && (ok = St.Read(&lamda, 8) == 8))
        fMaxLamda = lamda;
    if (ok) {
        const int32_t length = StreamReadRecord(St);
        int32_t count = 0;
        // The ids must fit in the record.
        ok = length >= 4 && St.Read(&count, 4) == 4 && count >= 0 && count <= (length - 4) / 4;
        if (ok) {
            // With a count of 0 the old entries stay, since AssignRoad writes to entry 0 without
            // resizing.
            if (count > 0)
                fRoads.assign(static_cast<size_t>(count), 0);
            for (int32_t i = 0; ok && i < count; ++i)
                ok = St.Read(&fRoads[static_cast<size_t>(i)], 4) == 4;
            // A read that breaks off among the ids leaves the zone with no roads rather than with
            // a partly filled list.
            fRoadCount = ok ? count : 0;
        }
        StreamEndRecord(St);
    }
    int32_t level = 0;
    // A level other than 0 or 1 is ignored: the zone keeps the level it had and the load still
    // succeeds.
    if (ok && (ok = St.Read(&level, 4) == 4) && (level == 0 || level == 1))
        fLevel = static_cast<TApalLevel>(level);
    StreamEndRecord(St);
    return ok;
}

std::unique_ptr<vialtro::TCloneable> TApal::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TApal>(aOwner);
}

void TApal::AssignTo(vialtro::TCloneable& clone) const
{
    // A target of another class makes the reference cast throw std::bad_cast before anything is
    // copied.
    auto& z = dynamic_cast<TApal&>(clone);
    TKthmPolygon::AssignTo(z);
    CopyTo(z);
    // The zone's own fields too, so that an undo gives back its roads and
    // width with its outline.
    z.fLevel = fLevel;
    z.fMaxLamda = fMaxLamda;
    // The ids and their count have to be copied together, as the vector's size does not tell how
    // many ids are valid.
    z.fRoads = fRoads;
    z.fRoadCount = fRoadCount;
}

// ---- TEpiv ----

TEpiv::TEpiv(vialtro::TCloneable* aOwner) : TKthmPolygon(aOwner)
{
    SetClosed(true);
    Colour(*this, 1, 1, 0);
    SetHelpId(2255);
}

void TEpiv::PrintTo(vialtro::TGenericOutput& Output) const
{
    SetZonePen(Output, PrintOptionsOf(*this).Epiv);
    TKthmPolygon::PrintTo(Output);
}

std::string TEpiv::ObjectName(bool Plural, const vialtro::TFloatData&) const
{
    return Plural ? TranslateText("Ζώνες επιβάρυνσης") : fName;
}

std::string TEpiv::ActBeginStr(int32_t mode) const
{
    return mode == 0 ? TranslateText("Εισαγωγή ζώνης επιβάρυνσης") : TKthmPolygon::ActBeginStr(mode);
}

std::unique_ptr<vialtro::TCloneable> TEpiv::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TEpiv>(aOwner);
}

void TEpiv::AssignTo(vialtro::TCloneable& clone) const
{
    auto& z = dynamic_cast<TEpiv&>(clone);
    TKthmPolygon::AssignTo(z);
    CopyTo(z);
}

// ---- TOldRoad ----

TOldRoad::TOldRoad(vialtro::TCloneable* aOwner) : TKthmPolygon(aOwner)
{
    SetClosed(true);
    Colour(*this, 0.5, 0.25, 0);
    SetHelpId(2253);
}

void TOldRoad::PrintTo(vialtro::TGenericOutput& Output) const
{
    SetZonePen(Output, PrintOptionsOf(*this).OldRoad);
    TKthmPolygon::PrintTo(Output);
}

// Shares the zones' pen but passes its own layer, so the axes can be told apart from the zone
// outlines in the output.
void TApalBaseLine::PrintTo(vialtro::TGenericOutput& Output) const
{
    SetZonePen(Output, PrintOptionsOf(*this).Apal, PrintLayer);
    TKthmPolygon::PrintTo(Output);
}

std::string TOldRoad::ObjectName(bool Plural, const vialtro::TFloatData&) const
{
    return Plural ? TranslateText("Ζώνες παλιού δρόμου") : fName;
}

std::string TOldRoad::ActBeginStr(int32_t mode) const
{
    return mode == 0 ? TranslateText("Εισαγωγή ζώνης παλιού δρόμου") : TKthmPolygon::ActBeginStr(mode);
}

std::unique_ptr<vialtro::TCloneable> TOldRoad::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TOldRoad>(aOwner);
}

void TOldRoad::AssignTo(vialtro::TCloneable& clone) const
{
    auto& z = dynamic_cast<TOldRoad&>(clone);
    TKthmPolygon::AssignTo(z);
    CopyTo(z);
}

// ---- TApalBaseLine ----

TApalBaseLine::TApalBaseLine(vialtro::TCloneable* aOwner) : TKthmPolygon(aOwner) { Colour(*this, 0.3, 0, 0); }

void TApalBaseLine::RegisterProperties(vialtro::TObjectInspector& oi)
{
    TKthmPolygon::RegisterProperties(oi);
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"), 1);
    auto* road = static_cast<TKthmRoadProperty*>(oi.Add(TranslateText("Δρόμος"), vialtro::PropertyClassOf<TKthmRoadProperty>(),
                                                        vialtro::MakeGetter<&TApalBaseLine::RoadIndex>(this),
                                                        vialtro::MakeSetter<&TApalBaseLine::AssignRoad>(this)));
    road->OwnerProject = Project();
    oi.Close();
    oi.ClosePage();
}

int32_t TApalBaseLine::RoadIndex() const { return PlanIndexOfRoadSet(*this, fRoadSetID); }

// Stores the road's set id, not the index i, so the link survives a change in the order of the
// plan's roads.
void TApalBaseLine::AssignRoad(int32_t i)
{
    vialtro::THoriz* plan = PlanOf(*this);
    if (const vialtro::TRoad* road = plan ? plan->Road(i) : nullptr)
        fRoadSetID = road->RoadSetID;
}

// The id follows the polygon's data inside one record; LoadRecord relies on that order.
void TApalBaseLine::SaveToStream(vialtro::TStream& St) const
{
    StreamBeginRecord(St);
    TKthmPolygon::SaveToStream(St);
    St.Write(&fRoadSetID, 4);
    StreamEndRecord(St);
}

void TApalBaseLine::LoadFromStream(vialtro::TStream& St) { LoadRecord(St); }

bool TApalBaseLine::LoadRecord(vialtro::TStream& St)
{
    bool ok = StreamReadRecord(St) >= 0;
    ok = ok && TKthmPolygon::LoadRecord(St);
    int32_t id = 0;
    // The id is taken over only after a full 4-byte read, so a short record keeps the previous
    // one.
    if (ok && (ok = St.Read(&id, 4) == 4))
        fRoadSetID = id;
    StreamEndRecord(St);
    return ok;
}

std::unique_ptr<vialtro::TCloneable> TApalBaseLine::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TApalBaseLine>(aOwner);
}

void TApalBaseLine::AssignTo(vialtro::TCloneable& clone) const
{
    auto& z = dynamic_cast<TApalBaseLine&>(clone);
    TKthmPolygon::AssignTo(z);
    CopyTo(z);
    z.fRoadSetID = fRoadSetID;
}

// Compares the road with all ids of each zone, not just the first. Null entries in the work's list
// are skipped, and a road outside a parcels work gets an empty list.
std::vector<TApal*> RoadApals(const vialtro::TRoad& Road)
{
    std::vector<TApal*> list;
    const IKthmErgoState* work = ParcelsWorkOf(Road);
    if (!work)
        return list;
    for (TApal* a : work->Apals())
        for (int32_t i = 0; a && i < a->RoadSetIDcount(); ++i)
            if (a->RoadsetID(i) == Road.RoadSetID)
                list.push_back(a);
    return list;
}

}  // namespace vialtro::parcels

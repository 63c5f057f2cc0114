/*
 * Builds and maintains one cross section as lists of curves, areas, splitters and computed
 * columns. Queries by family (fCode) or work (eCode) go through Matches or Match, and the sort and
 * delete methods build on Matches. The owner, seen through Set(), supplies road id, works
 * catalogue, start kilometre and station moves; without a set most methods fall back to defaults.
 * Reset, ResetForRead and GiveStandardCurves decide when the standard curves exist, and ResetState
 * clears the results. AddItem and ExtractItem hand objects in and out for undo, while HandEdited
 * records changes made by the user.
 */
#include "sections/diatomh.h"

#include "core/text_helpers.h"

#include "core/memory_stream.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "sections/section_index.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace vialtro {

TSecMsgOwner* TDiatomh::EditingTypical() const
{
    const TSectionSetLink* set = id() < 0 ? Set() : nullptr;
    return set && TypikhId >= 0 ? set->TypikhMsgOwner(TypikhId) : nullptr;
}

TDiatomh::TDiatomh(TCloneable* aOwner, bool aComposite) : TDiatomh(aOwner, aComposite, TSectionMaking::Standard) {}

TDiatomh::TDiatomh(TCloneable* aOwner, bool aComposite, TSectionMaking making)
    : TUndoClient(aOwner), Composite(aComposite)
{
    // Set() is null when the owner is not a set; Errors then stays nullptr, which the destructor
    // tests for, and Pososta keeps its zero-initialised values.
    if (const TSectionSetLink* set = Set()) {
        Errors = set->SetErrors();
        Pososta = set->SetPososta();
    }
    // Only a composite section gets a join order, so the Join methods test the pointer before
    // using it.
    if (aComposite)
        SubDiats = std::make_unique<TDiatJoinOrder>();
    SecUndo = std::make_unique<TUndo>(Project());
    AxesRef[0] = {0, 0, 1, 0, -1, 1};
    AxesRef[1] = {0, 0, 1, 0, 1, 1};
    AxesRef[2] = {0, 0, 1, 0, 10, 1};
    SetWithObliqueData(false);
    if (making == TSectionMaking::Standard) {
        Reset(false);
        return;
    }
    // Reset(false) but for the standard curves.
    ResetForRead();
    // Must follow ResetForRead, which clears this flag. In the other order GiveStandardCurves
    // would find nothing pending and an unread section would stay without standard curves.
    FStandardPending = true;
}

TDiatomh::~TDiatomh()
{
    // Messages are filed under this section's address, so they are withdrawn before that address
    // dies. The list itself is not freed here.
    if (Errors)
        Errors->ClearMsgs(static_cast<const TSecMsgOwner*>(this));
}

void TDiatomh::SetName(const std::string& Value)
{
    _Name = Value;
    // A negative id means the section has no index entry, so only its own name changes. Otherwise
    // the entry is updated through the direct pointer or, failing that, looked up by id in the
    // set.
    if (_id < 0)
        return;
    if (Index)
        Index->Name = Value;
    else if (TSectionSetLink* set = Set())
        set->RenameIndexEntry(_id, Value);
}

// With a set descriptor "A" and id 12 the block name becomes "A_Diatomh12"; without a set it is
// "_Diatomh12". The Index entry is not touched.
void TDiatomh::Setid(int32_t Value)
{
    _id = Value;
    const TSectionSetLink* set = Set();
    _DiaDescriptor = (set ? set->SetDescriptor() : std::string()) + "_Diatomh" + std::to_string(Value);
}

bool TDiatomh::SetKmAA(double Value)
{
    TSectionSetLink* set = Set();
    // Without an index entry or a set there is nothing to collide with, so the station is stored
    // directly. Otherwise the set decides, and a false result must be heeded. Set_KmAA skips this
    // check.
    if (_id < 0 || !set) {
        _KmAA = Value;
        return true;
    }
    return set->MoveSectionTo(*this, Value);
}

double TDiatomh::GetKmPos() const
{
    const TSectionSetLink* set = Set();
    return _KmAA + (set ? set->SetStartKilometer() : 0);
}

bool TDiatomh::SetKmAAByKmPos(double akmpos)
{
    if (_id == -1) {
        _KmAA = akmpos;
        return true;
    }
    const TSectionSetLink* set = Set();
    // KmAA is measured from the set's start: with a start of 1000, a position of 1250 is passed on
    // as 250, and GetKmPos adds the 1000 back.
    return SetKmAA(akmpos - (set ? set->SetStartKilometer() : 0));
}

// Gonia is in degrees and is read only here, so after changing it this must be called again to
// refresh the factors. At 60 degrees KlisiFactor is about 0.5 and DxFactor about 2.
void TDiatomh::SetWithObliqueData(bool Value)
{
    _WithObliqueData = Value;
    if (Value) {
        KlisiFactor = std::cos(Gonia * DegreeRadians);
        DxFactor = 1 / KlisiFactor;
    } else {
        KlisiFactor = 1;
        DxFactor = 1;
    }
}

std::string TDiatomh::ObjectName() const { return TranslateText("Διατομή"); }

const TErgasies* TDiatomh::CurveCatalogue() const
{
    const TSectionSetLink* set = Set();
    return set != nullptr ? set->SetCatalogue() : nullptr;
}

const TSectionWorks& TDiatomh::Works() const
{
    const TSectionSetLink* set = Set();
    const TSectionWorks* works = set ? set->SetWorks() : nullptr;
    return works ? *works : DefaultSectionWorks();
}

int32_t TDiatomh::CurveRoadId() const
{
    const TSectionSetLink* set = Set();
    return set ? set->SetRoadId() : -1;
}

std::vector<TCurve*> TDiatomh::CurvesOfFamily(int32_t fCode) const
{
    // The pointers are borrowed from Curves and become invalid once their curve is deleted.
    std::vector<TCurve*> found;
    for (TCurve* c : Curves)
        if (c->fCode == fCode)
            found.push_back(c);
    return found;
}

// ---- finding ----

std::vector<int32_t> TDiatomh::Matches(bool byFamily, int32_t code, int32_t aklados, int32_t aside) const
{
    // Positions are collected in ascending order, which DelMatches depends on, and they go stale
    // as soon as Curves gains or loses an item.
    std::vector<int32_t> found;
    for (int32_t i = 0; i < Curves.Count(); ++i) {
        const TCurve* c = Curves.GetItem(i);
        if ((byFamily ? c->fCode : c->eCode()) == code && (aklados == 0 || c->Klados == aklados) &&
            (aside == 0 || c->Side() == aside))
            found.push_back(i);
    }
    return found;
}

TCurve* TDiatomh::Match(bool byFamily, int32_t aidx, int32_t& idxInList, int32_t code, int32_t aklados,
                        int32_t aside) const
{
    idxInList = -1;
    int32_t k = 0;
    for (int32_t i = 0; i < Curves.Count(); ++i) {
        const TCurve* c = Curves.GetItem(i);
        // The counter comes last in the chain, so it advances only on a full match: aidx 1 gives
        // the second matching curve, wherever it lies in the list. A negative aidx never equals
        // the counter and yields nullptr with idxInList -1.
        if ((byFamily ? c->fCode : c->eCode()) == code && (aklados == 0 || c->Klados == aklados) &&
            (aside == 0 || c->Side() == aside) && k++ == aidx) {
            idxInList = i;
            return Curves.GetItem(i);
        }
    }
    return nullptr;
}

TCurve* TDiatomh::CurveByFKS(int32_t aidx, int32_t& idxInList, int32_t afcode, int32_t aklados, int32_t aside) const
{
    return Match(true, aidx, idxInList, afcode, aklados, aside);
}

int32_t TDiatomh::CurveByFKSCount(int32_t afcode, int32_t aklados, int32_t aside) const
{
    return static_cast<int32_t>(Matches(true, afcode, aklados, aside).size());
}

TCurve* TDiatomh::CurveByEKS(int32_t aidx, int32_t& idxInList, int32_t aecode, int32_t aklados, int32_t aside) const
{
    return Match(false, aidx, idxInList, aecode, aklados, aside);
}

int32_t TDiatomh::CurveByEKSCount(int32_t aecode, int32_t aklados, int32_t aside) const
{
    return static_cast<int32_t>(Matches(false, aecode, aklados, aside).size());
}

TCurve* TDiatomh::CurveById(int32_t aId) const
{
    for (TCurve* c : Curves)
        if (c->id == aId)
            return c;
    return nullptr;
}

TCurve* TDiatomh::Next(const TCurve* acur) const
{
    const int32_t at = Curves.IndexOf(acur);
    // A curve that is not in the list leads to the first one, whereas Prev answers nullptr. As the
    // last curve returns itself, a walk must stop on a repeated result, not on nullptr.
    if (at < 0)
        return Curves.GetItem(0);
    return at + 1 < Curves.Count() ? Curves.GetItem(at + 1) : Curves.GetItem(at);
}

TCurve* TDiatomh::Prev(const TCurve* acur) const
{
    const int32_t at = Curves.IndexOf(acur);
    if (at < 0)
        return nullptr;
    return Curves.GetItem(at > 0 ? at - 1 : at);
}

// Takes the first curve of that work on whatever branch or side, and adds one if there is none.
// The getters built on it can therefore lengthen Curves, so do not call them while iterating over
// it.
TCurve* TDiatomh::Standard(int32_t aecode)
{
    int32_t at = -1;
    if (TCurve* c = CurveByEKS(0, at, aecode, 0, 0))
        return c;
    return NewCurveByEKS(aecode, klSingle, 3);
}

TCurve* TDiatomh::Fys() { return Standard(1); }

bool TDiatomh::HasNoGround() const
{
    int32_t at = -1;
    // Searches directly instead of calling Fys(), which would add an empty ground line merely by
    // being asked.
    const TCurve* ground = CurveByEKS(0, at, 1, 0, 0);
    return !ground || ground->Count() < 2;
}

TCurve* TDiatomh::Tex()
{
    // With a current road in a composite section, the design line is that road's first curve of
    // family 1. It is not created when missing, so callers must expect nullptr in this mode.
    if (Composite && CurRoad >= 0) {
        for (TCurve* c : Curves)
            if (c->fCode == 1 && c->Road == CurRoad)
                return c;
        return nullptr;
    }
    return Standard(2);
}

TCurve* TDiatomh::Fyt()
{
    // Only looks up, unlike the getters that go through Standard: nullptr means there is no such
    // curve, or none for the current road of a composite section.
    for (TCurve* c : Curves)
        if (c->eCode() == 3 && (!Composite || CurRoad < 0 || c->Road == CurRoad))
            return c;
    return nullptr;
}

// ---- sorting ----

void TDiatomh::SortMatches(bool byFamily, TCurveCompare aCompare, int32_t code, int32_t aklados, int32_t aside)
{
    // Besides saving work, this keeps found[0] below from being read on an empty result.
    if (static_cast<int32_t>(Matches(byFamily, code, aklados, aside).size()) < 2)
        return;
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        const std::vector<int32_t> found = Matches(byFamily, code, aklados, aside);
        const TCurve* prev = Curves.GetItem(found[0]);
        int32_t prevPos = found[0];
        for (size_t k = 1; k < found.size(); ++k) {
            const TCurve* cur = Curves.GetItem(found[k]);
            // The comparison must be strict: equal curves return 0 and keep their order, and a
            // comparer giving a negative value both ways would keep the loop running forever.
            if (aCompare(*cur, *prev) < 0) {
                Curves.Exchange(prevPos, found[k]);
                exchanged = true;
            }
            // After an exchange prev is the curve that moved forward, not the greater one now at
            // prevPos. Keys 3,1,2 become 1,3,2 in the first pass, as 2 is compared with 1; the
            // second pass compares 2 with 3 and gives 1,2,3. The loop ends only after a pass
            // without exchanges.
            prev = cur;
            prevPos = found[k];
        }
    }
}

void TDiatomh::SortFKSBy(TCurveCompare aCompare, int32_t afcode, int32_t aklados, int32_t aside)
{
    SortMatches(true, aCompare, afcode, aklados, aside);
}

void TDiatomh::SortEKSBy(TCurveCompare aCompare, int32_t aecode, int32_t aklados, int32_t aside)
{
    SortMatches(false, aCompare, aecode, aklados, aside);
}

void TDiatomh::SortAllById()
{
    // The same repeated passes as in SortMatches, but over the whole list, so neighbours are
    // simply k - 1 and k.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        const TCurve* prev = Curves.GetItem(0);
        for (int32_t k = 1; k < Curves.Count(); ++k) {
            const TCurve* cur = Curves.GetItem(k);
            if (CompareCurvesById(*cur, *prev) < 0) {
                Curves.Exchange(k - 1, k);
                exchanged = true;
            }
            prev = cur;
        }
    }
}

// ---- creating and deleting ----

std::string TDiatomh::MsgOwnerName() const
{
    if ((_Name.empty() || _Name == "??") && _KmAA != UnsetKmAA && std::isfinite(_KmAA))
        return StationTextDec(_KmAA);
    return _Name;
}

TCurve* TDiatomh::NewCurve()
{
    auto* c = new TCurve(this);
    Curves.Add(c);
    return c;
}

// Both codes come from the catalogue record and the road from the set. The curve is in no list
// yet, so the caller must add it to one or own it.
TCurve* TDiatomh::MakeCurve(int32_t aecode, int32_t aklados, int32_t aside)
{
    const RSectionWork work = Works().Ergasia(aecode);
    auto* c = new TCurve(this);
    c->SeteCode(work.eCode);
    c->fCode = work.fCode;
    c->Klados = aklados;
    c->SetSide(aside);
    c->Road = CurveRoadId();
    return c;
}

TCurve* TDiatomh::NewCurveByEKS(int32_t aecode, int32_t aklados, int32_t aside)
{
    TCurve* c = MakeCurve(aecode, aklados, aside);
    Curves.Add(c);
    return c;
}

TCurve* TDiatomh::NewModByEKS(int32_t aecode, int32_t aklados, int32_t aside)
{
    TCurve* c = MakeCurve(aecode, aklados, aside);
    // Goes to tMods, so the searches, which look only in Curves, do not find it.
    tMods.Add(c);
    return c;
}

std::unique_ptr<TCurve> TDiatomh::NewCurveByEKSNoAdd(int32_t aecode, int32_t aklados, int32_t aside)
{
    return std::unique_ptr<TCurve>(MakeCurve(aecode, aklados, aside));
}

void TDiatomh::DelMatches(bool byFamily, int32_t aidx, int32_t code, int32_t aklados, int32_t aside)
{
    const std::vector<int32_t> found = Matches(byFamily, code, aklados, aside);
    if (aidx >= 0) {
        // An index past the last match deletes nothing.
        if (static_cast<size_t>(aidx) < found.size())
            Curves.Delete(found[static_cast<size_t>(aidx)]);
        return;
    }
    // Runs from the back because each deletion shifts the later positions: with matches at 1 and
    // 3, deleting 1 first would move the other to 2 and the wrong curve would go.
    for (auto at = found.rbegin(); at != found.rend(); ++at)
        Curves.Delete(*at);
}

void TDiatomh::DelCurveByFKS(int32_t aidx, int32_t afcode, int32_t aklados, int32_t aside)
{
    DelMatches(true, aidx, afcode, aklados, aside);
}

void TDiatomh::DelCurveByEKS(int32_t aidx, int32_t aecode, int32_t aklados, int32_t aside)
{
    DelMatches(false, aidx, aecode, aklados, aside);
}

TEmbado* TDiatomh::NewEmbado(int32_t Kind)
{
    auto* e = new TEmbado(this);
    e->Kind = Kind;
    e->Road = CurveRoadId();
    Embada.InsertLast(e);
    return e;
}

TEmbado* TDiatomh::EmbadoByCurveId(int32_t id, int32_t& indStart) const
{
    // The search includes indStart itself, so to find the next area of the same curve pass the
    // received position plus one. A negative start counts as 0.
    for (int32_t i = std::max(indStart, 0); i < Embada.Count(); ++i)
        if (Embada.GetItem(i)->CurveId == id) {
            indStart = i;
            return Embada.GetItem(i);
        }
    return nullptr;
}

void TDiatomh::DelCurve(TCurve* aCurve)
{
    const int32_t at = Curves.IndexOf(aCurve);
    if (at >= 0)
        Curves.Delete(at);
}

TObjectListOf<TSplitterItem>& TDiatomh::SplittersOfKind(int32_t kind)
{
    // Kinds other than the two design ones end up in the ground list.
    return kind == skBelowDesign ? BelowTexSplitter : kind == skAboveDesign ? AboveTexSplitter : FysSplitter;
}

bool TDiatomh::RemoveItem(TCloneable* item)
{
    if (!item)
        return false;
    // The exact class is compared, so an object of a derived class is refused with false. After a
    // true result the object is freed and the caller's pointer must not be used.
    if (typeid(*item) == typeid(TCurve)) {
        const int32_t at = Curves.IndexOf(static_cast<TCurve*>(item));
        if (at >= 0)
            Curves.Delete(at);
        return at >= 0;
    }
    if (typeid(*item) == typeid(TEmbado)) {
        const int32_t at = Embada.IndexOf(static_cast<TEmbado*>(item));
        if (at >= 0)
            Embada.Delete(at);
        return at >= 0;
    }
    // A splitter leaves whichever of the three lists holds it.
    if (typeid(*item) == typeid(TSplitterItem))
        for (auto* list : {&FysSplitter, &BelowTexSplitter, &AboveTexSplitter}) {
            const int32_t at = list->IndexOf(static_cast<TSplitterItem*>(item));
            if (at >= 0) {
                list->Delete(at);
                return true;
            }
        }
    return false;
}

void TDiatomh::RemoveCurvesWith01Points()
{
    // Counting down keeps the positions still to be visited valid. Standard curves are not spared:
    // an empty ground line goes too, and the next Fys() makes a new one.
    for (int32_t i = Curves.Count() - 1; i >= 0; --i)
        if (Curves.GetItem(i)->Count() < 2)
            Curves.Delete(i);
}

void TDiatomh::RemoveCurvesWithAutoRmv()
{
    for (int32_t i = Curves.Count() - 1; i >= 0; --i)
        if (Curves.GetItem(i)->AutoRemove)
            Curves.Delete(i);
}

std::vector<TCurve*> TDiatomh::ShapeCurves() const
{
    std::vector<TCurve*> live;
    for (TCurve* c : ShapeList)
        if (Curves.IndexOf(c) >= 0)
            live.push_back(c);
    return live;
}

void TDiatomh::Reset(bool KeepFysiko)
{
    FStandardPending = false;
    ShapeList.Clear();
    if (KeepFysiko) {
        // Every curve of work 1 stays with its points, while the others go, the design line
        // included.
        for (int32_t i = Curves.Count() - 1; i >= 0; --i)
            if (Curves.GetItem(i)->eCode() != 1)
                Curves.Delete(i);
    } else {
        Curves.Clear();
        Curves.idMax = 0;
        Fys();
    }
    Curves.FixIdMaxAfterLoad();
    // The id does not change; the call rebuilds the block name, and during construction it is what
    // first sets it.
    Setid(_id);
    // Calling the getters is what creates the missing curves, in the order -1, 2, -2. Tex() can be
    // nullptr for a composite section with a current road, hence the test.
    for (TCurve* c : {FysPer(), Tex(), TexPer()})
        if (c)
            c->ClearPoints();
    ResetState();
}

void TDiatomh::GiveStandardCurves()
{
    // Reset clears the flag, so a second call does not empty the section again.
    if (FStandardPending)
        Reset(false);
}

void TDiatomh::ResetForRead()
{
    FStandardPending = false;
    ShapeList.Clear();
    Curves.Clear();
    Curves.idMax = 0;
    Setid(_id);
    ResetState();
}

// Name, station, computation settings, HandEdited and the undo history survive. Areas drawn by the
// user are dropped along with the computed ones.
void TDiatomh::ResetState()
{
    NeedSave = true;
    DimPoints = {};
    CalcOk = false;
    Mso = {};
    Embada.Clear();
    CalcedSthles.Clear();
    FysSplitter.Clear();
    BelowTexSplitter.Clear();
    AboveTexSplitter.Clear();
    PaginesL.clear();
    PaginesR.clear();
}

int32_t TDiatomh::JoinCount() const { return SubDiats ? SubDiats->Diat->Count() : 0; }

int32_t TDiatomh::JoinRoadId(int32_t k) const
{
    const TDiatJoinOrderItem* link = SubDiats ? SubDiats->DiatRec(k) : nullptr;
    return link ? link->RoadId : -1;
}

double TDiatomh::JoinAxisX(int32_t k) const
{
    const TDiatJoinOrderItem* link = SubDiats ? SubDiats->DiatRec(k) : nullptr;
    // 0 can also be a genuine axis position, so check k against JoinCount rather than judging by
    // the result.
    return link ? link->XAxis() : 0;
}

std::string TDiatomh::RoadShortName(int32_t roadId) const
{
    const TProject* project = Project();
    const TRoadSet* roadSet = project && project->Manager ? project->Manager->RoadSetById(roadId) : nullptr;
    return roadSet ? roadSet->ShortName() : std::string();
}

// ---- undo ----

void TDiatomh::RecordedBeforeEdit(TUndo& History)
{
    // Compared by address: a step in some other history does not set the mark. Such changes are
    // reported through NoteEditByHand.
    if (&History == SecUndo.get())
        HandEdited = true;
}

std::string TDiatomh::LinesBytes() const
{
    // Sorts a copy of the pointers, so the drawing order stays as it is and merely reordering the
    // curves does not count as an edit.
    std::vector<const TCurve*> lines(Curves.begin(), Curves.end());
    std::stable_sort(lines.begin(), lines.end(), [](const TCurve* a, const TCurve* b) { return a->id < b->id; });
    TMemoryStream m;
    for (const TCurve* c : lines)
        c->SaveToStream(m);
    // The length is passed explicitly because the bytes are binary and may contain zeros.
    return std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.DataSize()));
}

void TDiatomh::NoteEditByHand(const std::string& LinesBefore)
{
    // Once the mark is set the lines are not serialised again.
    if (!HandEdited && LinesBytes() != LinesBefore)
        HandEdited = true;
}

// Returns nullptr when the section has taken the object over, and hands the object back when its
// class is not one kept here. A null item also gives nullptr.
std::unique_ptr<TCloneable> TDiatomh::AddItem(std::unique_ptr<TCloneable> item)
{
    if (!item)
        return nullptr;
    const TCloneable& object = *item;
    const std::type_info& kind = typeid(object);
    if (kind == typeid(TCurve)) {
        Curves.Add(static_cast<TCurve*>(item.release()));
        return nullptr;
    }
    if (kind == typeid(TEmbado)) {
        Embada.InsertLast(static_cast<TEmbado*>(item.release()));
        return nullptr;
    }
    if (kind == typeid(TSplitterItem)) {
        auto* s = static_cast<TSplitterItem*>(item.release());
        // The splitter's own Kind picks the list, and it is appended, so one extracted from the
        // middle comes back at the end. Areas behave the same way.
        SplittersOfKind(s->Kind).InsertLast(s);
        return nullptr;
    }
    return item;
}

// The counterpart of RemoveItem that keeps the object alive and passes ownership to the caller, so
// that it can return through AddItem.
std::unique_ptr<TCloneable> TDiatomh::ExtractItem(TCloneable* item)
{
    if (!item)
        return nullptr;
    if (typeid(*item) == typeid(TCurve))
        return Curves.Extract(Curves.IndexOf(static_cast<TCurve*>(item)));
    if (typeid(*item) == typeid(TEmbado))
        return Embada.Extract(Embada.IndexOf(static_cast<TEmbado*>(item)));
    if (typeid(*item) == typeid(TSplitterItem))
        for (auto* list : {&FysSplitter, &BelowTexSplitter, &AboveTexSplitter})
            if (auto s = list->Extract(list->IndexOf(static_cast<TSplitterItem*>(item))))
                return s;
    return nullptr;
}

void TDiatomh::CalcedSthlesPack()
{
    // The cast requires that CalcedSthles holds nothing but TCalcedSthlh items. A column with any
    // one non-zero value stays.
    for (int32_t i = CalcedSthles.Count() - 1; i >= 0; --i)
        if (static_cast<const TCalcedSthlh*>(CalcedSthles.GetItem(i))->AllZero())
            CalcedSthles.Delete(i);
}

}  // namespace vialtro

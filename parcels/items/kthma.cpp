/*
 * Keeps a parcel's outline with the lists of parts it owns, and names, prints, sums by side and
 * streams them as nested records. When a ring changes parts its pointer moves: the old set's
 * ownership is switched off for the removal, and the new set takes the ring over. The debtor of a
 * trigono ring is held in a separate array under the ring's index, so whatever shifts the rings
 * must shift the array too. List slots may be empty, and the loops skip them. Fields are stored
 * without tags, so saving and loading must keep one order.
 */
#include "parcels/items/kthma.h"
#include "parcels/items/kthm_stream.h"

#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "parcels/items/kthm_ergo_state.h"
#include "parcels/items/kthm_names.h"
#include "parcels/items/kthm_print_options.h"
#include "parcels/kernel/kernel_streams.h"
#include "parcels/kernel/structure_checks.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const TKthmPrintOptions& PrintOptionsOf(const vialtro::TCloneable& Item)
{
    // Static because the result is a reference that outlives the call. An item without a parcels
    // work gets these constructor values.
    static const TKthmPrintOptions defaults;
    const IKthmErgoState* work = ParcelsWorkOf(Item);
    return work ? work->PrintOptions() : defaults;
}

void SetArea(TKthmPolygon& k, const std::array<double, 4>& c)
{
    // Area drawing is switched on for both states but only the normal colour is set; the
    // constructors below assign the selected colour after this call.
    k.ViewSettings.fDrawArea = true;
    k.SelViewSettings.fDrawArea = true;
    k.ViewSettings.fAreaColor = c;
}


std::string RemPartName(const std::string& Name)
{
    return TranslateText("Μη απαλλοτριούμενο (Κτήμα ") + Name + ")";
}

int32_t RingIndex(const TPolySet& Set, const TVertexList* AList)
{
    // Counts empty slots too, since the index is also the key into fTrigonoDebtors. A null AList
    // would match an empty slot, which is why TakeRing tests the pointer as well.
    for (int32_t i = 0; i < Set.Count(); ++i)
        if (Set.Line(i) == AList)
            return i;
    return -1;
}

}  // namespace

TKthma* KthmaWithID(const std::vector<TKthma*>& Parcels, int64_t ID)
{
    // The first match wins, and an ID that no parcel in the list bears gives null.
    for (TKthma* k : Parcels)
        if (k && k->ID() == ID)
            return k;
    return nullptr;
}

// ---- TKthmaPart ----

TKthmaPart::TKthmaPart(vialtro::TCloneable* aOwner) : TKthmPolygon(aOwner)
{
    fClosed = true;
    SetArea(*this, {0.2, 0.2, 0.2, 0.1});
    SelViewSettings.fAreaColor = {0.2, 0.2, 1, 0.1};
    SetHelpId(2256);
}

std::string TKthmaPart::ObjectName(bool Plural, const vialtro::TFloatData&) const
{
    return Plural ? TranslateText("Τμήματα κτημάτων") : fName;
}

std::string TKthmaPart::CreatedBy() const
{
    auto* apal = dynamic_cast<const TKthmaApalPart*>(Owner);
    if (!apal || apal->Trigono() != this || !fCurrentVertex)
        return {};
    const int32_t ring = RingIndex(*fPolySet, fCurrentVertex->List());
    if (ring < 0)
        return {};
    const IKthmErgoState* work = ParcelsWorkOf(*this);
    const TKthma* debtor = work ? KthmaWithID(work->Kthmata(), apal->GetTrigonoDebtor(ring)) : nullptr;
    return debtor ? debtor->KthmaName() : std::string("???");
}

void TKthmaPart::RegisterProperties(vialtro::TObjectInspector& oi)
{
    TKthmPolygon::RegisterProperties(oi);
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"), 1);
    oi.AddReal(TranslateText("Εμβαδό"), vialtro::MakeGetter<&TKthmaPart::GetSurface>(this), vialtro::TSetProcType{});
    auto* apal = dynamic_cast<const TKthmaApalPart*>(Owner);
    // The same owner test as in CreatedBy keeps the row away from parts where it would stay empty.
    if (apal && apal->Trigono() == this)
        oi.AddString(TranslateText("Δημιουργήθηκε από"), vialtro::MakeGetter<&TKthmaPart::CreatedBy>(this),
                     vialtro::TSetProcType{});
    oi.Close();
    oi.ClosePage();
}

void TKthmaPart::SaveToStream(vialtro::TStream& St) const
{
    // The polygon's record is nested in one of the part's own, and TKthmaRemPart wraps this once
    // more; the LoadRecord methods open the same levels.
    StreamBeginRecord(St);
    TKthmPolygon::SaveToStream(St);
    StreamEndRecord(St);
}

bool TKthmaPart::LoadRecord(vialtro::TStream& St)
{
    bool ok = StreamReadRecord(St) >= 0;
    ok = ok && TKthmPolygon::LoadRecord(St);
    // Runs after a failure too, so that each opening has its close and the caller's record is the
    // current one again.
    StreamEndRecord(St);
    return ok;
}

std::unique_ptr<vialtro::TCloneable> TKthmaPart::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TKthmaPart>(aOwner);
}

void TKthmaPart::AssignTo(vialtro::TCloneable& clone) const
{
    // Throws std::bad_cast when the clone is no polygon. CopyTo is virtual, so for a TKthmaRemPart
    // the last call carries the side over as well.
    auto& p = dynamic_cast<TKthmPolygon&>(clone);
    TKthmPolygon::AssignTo(p);
    CopyTo(p);
}

// ---- TKthmaRemPart ----

void TKthmaRemPart::SaveToStream(vialtro::TStream& St) const
{
    StreamBeginRecord(St);
    TKthmaPart::SaveToStream(St);
    St.Write(&fSide, 4);
    StreamEndRecord(St);
}

bool TKthmaRemPart::LoadRecord(vialtro::TStream& St)
{
    bool ok = StreamReadRecord(St) >= 0;
    ok = ok && TKthmaPart::LoadRecord(St);
    uint32_t side = 0;
    // The side is replaced only when all four bytes came.
    if (ok && (ok = St.Read(&side, 4) == 4))
        fSide = side;
    StreamEndRecord(St);
    return ok;
}

void TKthmaRemPart::CopyTo(TKthmPolygon& Target) const
{
    TKthmaPart::CopyTo(Target);
    // A target of another kind still receives the polygon, just not the side.
    if (auto* r = dynamic_cast<TKthmaRemPart*>(&Target))
        r->fSide = fSide;
}

std::unique_ptr<vialtro::TCloneable> TKthmaRemPart::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TKthmaRemPart>(aOwner);
}

// ---- TKthmaApalPart ----

TKthmaApalPart::TKthmaApalPart(vialtro::TCloneable* aOwner)
    : TKthmPolygon(aOwner),
      fEpivPart(std::make_unique<TKthmaPart>(this)),
      fApalEpivPart(std::make_unique<TKthmaPart>(this)),
      fTrigono(std::make_unique<TKthmaPart>(this))
{
    // The sub-parts have this object as owner, which is how CreatedBy recognises the trigono. Mode
    // 1 lets closed rings be picked by a click inside them.
    fSelMode = 1;
    SetArea(*this, {0.3, 0.7, 0.1, 0.4});
    SelViewSettings.fAreaColor = DefaultSelViewSettings.fAreaColor;
    fEpivPart->SetSelMode(1);
    fEpivPart->ViewSettings.fAreaColor = {1, 0, 0, 0.1};
    fApalEpivPart->SetSelMode(1);
    fApalEpivPart->ViewSettings.fAreaColor = {0, 1, 0, 0.1};
    fTrigono->SetSelMode(1);
    fTrigono->ViewSettings.fAreaColor = {0, 0, 1, 0.1};
}

TKthmaApalPart::~TKthmaApalPart() = default;

void TKthmaApalPart::SetNames(const std::string& Name)
{
    fName = TranslateText("Συν. απαλλοτριούμενο (Κτήμα ") + Name + ")";
    fApalEpivPart->SetName(TranslateText("Αυτοαποζημιούμενο (Κτήμα ") + Name + ")");
    fEpivPart->SetName(TranslateText("Από δημόσιο (Κτήμα ") + Name + ")");
    fTrigono->SetName(TranslateText("Από παρόδιους (Κτήμα ") + Name + ")");
}

void TKthmaApalPart::AddTrigono(TVertexList* AList, int64_t Debtor)
{
    // The count is taken before the ring goes in, because it is the index the ring will get and
    // the debtor is filed under it.
    const auto rings = static_cast<size_t>(fTrigono->PolySet()->Count());
    // Grows with spare entries: the first ring makes the array 5 long, the next four fit, and the
    // sixth, with rings at 5, makes it 10. The array may therefore be longer than the set, with -1
    // in the unused entries.
    if (fTrigonoDebtors.size() <= rings)
        fTrigonoDebtors.resize(rings + 5, -1);
    fTrigonoDebtors[rings] = Debtor;
    fTrigono->PolySet()->AddAfterLast(AList);
    fTrigono->SetLimitsInvalidated(true);
}

void TKthmaApalPart::AddTrigono(TPolySet& ASet, int64_t Debtor)
{
    std::vector<TVertexList*> rings;
    for (int32_t i = 0; i < ASet.Count(); ++i)
        if (ASet.Line(i))
            rings.push_back(ASet.Line(i));
    const bool owned = ASet.OwnsObjects();
    // With ownership off, Clear lets go of the rings without freeing them. They were collected
    // beforehand because the set forgets them here, and the caller's flag is put back afterwards.
    ASet.SetOwnsObjects(false);
    ASet.Clear();
    ASet.SetOwnsObjects(owned);
    for (TVertexList* l : rings) {
        l->Owner = nullptr;
        AddTrigono(l, Debtor);
    }
}

int64_t TKthmaApalPart::GetTrigonoDebtor(int32_t n) const
{
    // An index outside the array gives -1, the same as an unfilled entry, so callers need no range
    // test.
    return n >= 0 && static_cast<size_t>(n) < fTrigonoDebtors.size() ? fTrigonoDebtors[static_cast<size_t>(n)] : -1;
}

bool TKthmaApalPart::TakeRing(TKthmaPart& From, TVertexList* AList)
{
    // Hands the ring over alive: after true the caller must put it into another set, after false
    // nothing has changed.
    TPolySet& set = *From.PolySet();
    const int32_t i = RingIndex(set, AList);
    if (i < 0 || !AList)
        return false;
    const bool owned = set.OwnsObjects();
    // Ownership is off while the slot is deleted, so that the ring survives its removal.
    set.SetOwnsObjects(false);
    set.DelLine(i);
    set.SetOwnsObjects(owned);
    // Packing closes the gap, and the rings behind it move down one index. When From is the
    // trigono, the caller has to shift the debtors likewise.
    set.PackLines();
    AList->Owner = nullptr;
    // A current vertex in the departed ring would let edits of From reach a ring it no longer
    // holds.
    if (From.CurrentVertex() && From.CurrentVertex()->List() == AList)
        From.SetCurrentVertex(nullptr);
    From.SetLimitsInvalidated(true);
    return true;
}

void TKthmaApalPart::ConvertEpivPartToApalEpivPart(TVertexList* AList)
{
    if (TakeRing(*fEpivPart, AList)) {
        fApalEpivPart->PolySet()->AddAfterLast(AList);
        // TakeRing has marked the source's limits; the target's must be marked here.
        fApalEpivPart->SetLimitsInvalidated(true);
    }
}

void TKthmaApalPart::ConvertApalEpivPartToEpivPart(TVertexList* AList)
{
    if (TakeRing(*fApalEpivPart, AList)) {
        fEpivPart->PolySet()->AddAfterLast(AList);
        fEpivPart->SetLimitsInvalidated(true);
    }
}

void TKthmaApalPart::ConvertEpivPartToTrigono(TVertexList* AList)
{
    if (TakeRing(*fEpivPart, AList))
        AddTrigono(AList, ManualDebtor);
}

void TKthmaApalPart::ConvertApalEpivPartToTrigono(TVertexList* AList)
{
    if (TakeRing(*fApalEpivPart, AList))
        AddTrigono(AList, ManualDebtor);
}

void TKthmaApalPart::ConvertTrigonoToApalEpiv(TVertexList* AList)
{
    // The index must be found before TakeRing, which removes the ring and renumbers those behind
    // it.
    const int32_t i = RingIndex(*fTrigono->PolySet(), AList);
    if (i < 0 || !TakeRing(*fTrigono, AList))
        return;
    if (static_cast<size_t>(i) < fTrigonoDebtors.size()) {
        // Keeps the later debtors beside their rings and the array at its length. With {7, 8, 9}
        // and ring 1 gone it becomes {7, 9, -1}, so the ring now at index 1 still has debtor 9.
        fTrigonoDebtors.erase(fTrigonoDebtors.begin() + i);
        fTrigonoDebtors.push_back(-1);
    }
    fApalEpivPart->PolySet()->AddAfterLast(AList);
    fApalEpivPart->SetLimitsInvalidated(true);
}

void TKthmaApalPart::ConvertTrigonoToEpiv(TVertexList* AList)
{
    const int32_t i = RingIndex(*fTrigono->PolySet(), AList);
    if (i < 0 || !TakeRing(*fTrigono, AList))
        return;
    // The debtor is dropped for good: converting the ring back with ConvertEpivPartToTrigono files
    // ManualDebtor, not the earlier ID.
    if (static_cast<size_t>(i) < fTrigonoDebtors.size()) {
        fTrigonoDebtors.erase(fTrigonoDebtors.begin() + i);
        fTrigonoDebtors.push_back(-1);
    }
    fEpivPart->PolySet()->AddAfterLast(AList);
    fEpivPart->SetLimitsInvalidated(true);
}

void TKthmaApalPart::CopyTo(TKthmPolygon& Target) const
{
    TKthmPolygon::CopyTo(Target);
    auto* a = dynamic_cast<TKthmaApalPart*>(&Target);
    // Another kind of target keeps just the polygon copied above, and copying onto itself ends
    // here.
    if (!a || a == this)
        return;
    a->fSide = fSide;
    fEpivPart->CopyTo(*a->fEpivPart);
    fApalEpivPart->CopyTo(*a->fApalEpivPart);
    fTrigono->CopyTo(*a->fTrigono);
    // Copied whole, since the entries belong to the trigono's rings by index.
    a->fTrigonoDebtors = fTrigonoDebtors;
}

void TKthmaApalPart::PrintTo(vialtro::TGenericOutput& Output) const
{
    const TKthmPrintOptions& o = PrintOptionsOf(*this);
    const std::pair<const TKthmaPart*, const TKthmPrintOptions::TAreaPrintOptions*> areas[] = {
        {fEpivPart.get(), &o.EpivArea}, {fApalEpivPart.get(), &o.ApalEpivArea}, {fTrigono.get(), &o.TrigonoArea}};
    // Leaves the last area's layer and brush set in the output, so a caller that prints on must
    // set its own.
    for (const auto& [part, area] : areas) {
        Output.SetLayer(area->Layer);
        Output.PrnSetBrush(area->AreaColor, &vialtro::SolidPolygonPattern());
        part->PrintArea(Output);
    }
}

void TKthmaApalPart::SaveToStream(vialtro::TStream& St) const
{
    StreamBeginRecord(St);
    TKthmPolygon::SaveToStream(St);
    // The three part records look alike, so their order alone identifies them: fApalEpivPart comes
    // before fEpivPart, unlike in the constructor and in printing.
    fApalEpivPart->SaveToStream(St);
    fEpivPart->SaveToStream(St);
    fTrigono->SaveToStream(St);
    WriteBool(St, true);
    // LoadRecord opens and closes this record without reading its content.
    StreamBeginRecord(St);
    WriteBool(St, true);
    StreamEndRecord(St);
    WriteBool(St, true);
    // The number of debtors is not stored. LoadRecord takes it from the trigono's rings, so the
    // trigono must come earlier in the record and one value must follow for each ring.
    const int32_t rings = fTrigono->PolySet()->Count();
    for (int32_t i = 0; i < rings; ++i) {
        const int64_t d = GetTrigonoDebtor(i);
        St.Write(&d, 8);
    }
    St.Write(&fSide, 4);
    StreamEndRecord(St);
}

bool TKthmaApalPart::LoadRecord(vialtro::TStream& St)
{
    bool ok = StreamReadRecord(St) >= 0;
    ok = ok && TKthmPolygon::LoadRecord(St);
    ok = ok && fApalEpivPart->LoadRecord(St);
    ok = ok && fEpivPart->LoadRecord(St);
    ok = ok && fTrigono->LoadRecord(St);
    bool flag = false;
    if (ok && (ok = ReadBool(St, flag)) && flag) {
        // Opening and closing skips whatever the record holds; with a false flag no record is
        // expected.
        ok = StreamReadRecord(St) >= 0;
        StreamEndRecord(St);
    }
    if (ok && (ok = ReadBool(St, flag)) && flag) {
        // The rings were read whole, so their count is bounded by the bytes
        // of the record.
        const auto rings = static_cast<size_t>(fTrigono->PolySet()->Count());
        // If the bytes run out, ok turns false and the entries behind the failing one stay -1.
        fTrigonoDebtors.assign(rings, -1);
        for (size_t i = 0; ok && i < rings; ++i)
            ok = St.Read(&fTrigonoDebtors[i], 8) == 8;
    }
    uint32_t side = 0;
    if (ok && (ok = St.Read(&side, 4) == 4))
        fSide = side;
    StreamEndRecord(St);
    return ok;
}

std::unique_ptr<vialtro::TCloneable> TKthmaApalPart::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TKthmaApalPart>(aOwner);
}

void TKthmaApalPart::AssignTo(vialtro::TCloneable& clone) const
{
    // Stricter than TKthmaPart::AssignTo: a clone that is not a TKthmaApalPart throws
    // std::bad_cast.
    auto& p = dynamic_cast<TKthmaApalPart&>(clone);
    TKthmPolygon::AssignTo(p);
    CopyTo(p);
}

// ---- TKthma ----

TKthma::TKthma(vialtro::TCloneable* aOwner) : TKthmPolygon(aOwner), fNameItem(new TTextGridItem())
{
    fNameItem->Init();
    // The name shown is the label's; the polygon's own stays empty.
    fName.clear();
    fClosed = true;
    SetHelpId(2252);
}

TKthma::~TKthma()
{
    // The parts go first, while the parcel they have as owner is still whole. A label that sits in
    // a list must leave through that list, or the list would keep links to a freed item; plain
    // delete is for a label in no list.
    fApalParts.clear();
    fUniApalParts.clear();
    fRemParts.clear();
    if (TDoubleList* list = fNameItem->OwnerList())
        list->DeleteRange(fNameItem, fNameItem, true);
    else
        delete fNameItem;
}

void TKthma::CopyTo(TKthmPolygon& Target) const
{
    TKthmPolygon::CopyTo(Target);
    auto* k = dynamic_cast<TKthma*>(&Target);
    if (!k || k == this)
        return;
    // The target's old parts are dropped and new ones made through its own New methods, so that
    // the target becomes their owner. Empty slots are not carried over, and a part may therefore
    // have a lower index in the copy.
    k->fRemParts.clear();
    for (const auto& r : fRemParts)
        if (r)
            r->CopyTo(*k->NewRemPart());
    k->fApalParts.clear();
    for (const auto& a : fApalParts)
        if (a)
            a->CopyTo(*k->NewApalPart());
    k->fUniApalParts.clear();
    for (const auto& a : fUniApalParts)
        if (a)
            a->CopyTo(*k->NewUniApalPart());
    k->fIsPublic = fIsPublic;
    k->fHalfEpsilon = fHalfEpsilon;
    k->fShowInTable = fShowInTable;
    k->fSplitbyAxis = fSplitbyAxis;
    // The copy bears the same ID, so debtor entries that name the source name the copy as well.
    k->fID = fID;
}

std::unique_ptr<vialtro::TCloneable> TKthma::NewClone(vialtro::TCloneable* aOwner) const
{
    return std::make_unique<TKthma>(aOwner);
}

void TKthma::AssignTo(vialtro::TCloneable& clone) const
{
    auto& k = dynamic_cast<TKthma&>(clone);
    TKthmPolygon::AssignTo(k);
    CopyTo(k);
    // CopyTo leaves the label out, so text and position are copied here, into the label item the
    // clone already owns.
    k.fNameItem->SetText(fNameItem->Text());
    k.fNameItem->Point = fNameItem->Point;
}

std::string TKthma::ActBeginStr(int32_t mode) const
{
    return mode == 0 ? TranslateText("Εισαγωγή κτήματος") : std::string();
}

std::string TKthma::ObjectName(bool Plural, const vialtro::TFloatData&) const
{
    return Plural ? TranslateText("Κτήματα") : TranslateText("Κτήμα ") + KthmaName();
}

void TKthma::RegisterProperties(vialtro::TObjectInspector& oi)
{
    TKthmPolygon::RegisterProperties(oi);
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"), 1);
    // This row works on the label, and SetNameProp may also start a renumbering in the parcels
    // work.
    oi.AddString(TranslateText("Όνομα"), vialtro::MakeGetter<&TKthma::KthmaName>(this),
                 vialtro::MakeSetter<&TKthma::SetNameProp>(this));
    oi.AddBoolean(TranslateText("Δημοσίου"), &fIsPublic, vialtro::MakeSetter<&TKthma::SetIsPublic>(this));
    // A single slash would start the row's second caption.
    std::string halfEpsilon;
    // Going byte by byte is right for UTF-8, where a slash byte can't occur inside a longer
    // character. Ε/2 comes out as Ε//2.
    for (char c : TranslateText("Έλεγχος Ε/2"))
        halfEpsilon += c == '/' ? std::string("//") : std::string(1, c);
    // Without a setter the row can't be edited. The choice is made at registration, from the value
    // fIsPublic has then.
    oi.AddBoolean(halfEpsilon, &fHalfEpsilon,
                  fIsPublic ? vialtro::MakeSetter<&TKthma::SetHalfEpsilon>(this) : vialtro::TSetProcType{});
    oi.AddBoolean(TranslateText("Εμφάνιση στον πίνακα"), &fShowInTable,
                  vialtro::MakeSetter<&TKthma::SetShowInTable>(this));
    const vialtro::TSetProcType none{};
    oi.AddReal(TranslateText("Εμβαδό"), vialtro::MakeGetter<&TKthma::CalcSurface>(this), none);
    // The cast picks the overload without a side, which sums over all the parts in fApalParts.
    oi.AddReal(TranslateText("Εμβαδό απαλ. έκτασης"),
               vialtro::MakeGetter<static_cast<double (TKthma::*)() const>(&TKthma::CalcTotalApalSurface)>(this), none);
    oi.AddReal(TranslateText("Αυτοαποζημίωση"),
               vialtro::MakeGetter<static_cast<double (TKthma::*)() const>(&TKthma::CalcTotalApalEpivSurface)>(this),
               none);
    oi.AddReal(TranslateText("Αποζ. από δημόσιο"),
               vialtro::MakeGetter<static_cast<double (TKthma::*)() const>(&TKthma::CalcTotalEpivSurface)>(this), none);
    oi.AddReal(TranslateText("Αποζ. από παρόδιους"), vialtro::MakeGetter<&TKthma::CalcTotalTrigonoSurface>(this),
               none);
    oi.Close();
    oi.ClosePage();
}

int TKthma::PreDone()
{
    int answer = TKthmPolygon::PreDone();
    // An outline with one vertex or none replaces the base's answer, which also skips the
    // finishing steps below.
    if (fPolySet->TotalPointCount() <= 1)
        answer = -2;
    if (answer == -3 || answer == -4) {
        if (IKthmErgoState* work = ParcelsWorkOf(*this))
            work->InvalidateNameLabels();
        // The rings are reworked before anything is derived from them: the current vertex is
        // dropped rather than kept across the change, and the name's place is computed from the
        // final outline.
        NormalizeRings(*fPolySet, true, true, 0.001);
        fCurrentVertex = nullptr;
        FindNamePos();
    }
    return answer;
}

void TKthma::ReCalcLimits()
{
    // The parts are reached only through the parcel's own flag, so a change in a part needs the
    // parcel's limits invalidated too.
    if (!GetLimitsInvalidated())
        return;
    TKthmPolygon::ReCalcLimits();
    for (const auto& a : fApalParts)
        if (a)
            a->ReCalcLimits();
}

void TKthma::PrintTo(vialtro::TGenericOutput& Output) const
{
    const TKthmPrintOptions& o = PrintOptionsOf(*this);
    // Needed twice, because printing the parts changes layer and brush; without the second call
    // the outline would take the last part's settings.
    auto pen = [&] {
        Output.PrnSetPen(o.Kthmata.LineColor, o.Kthmata.LineWidth, o.Kthmata.LineType, 1.0, false);
        Output.PrnSetBrush(o.Kthmata.LineColor, &vialtro::NonePolygonPattern());
        Output.SetLayer(o.Kthmata.Layer);
    };
    pen();
    for (const auto& a : fApalParts)
        if (a)
            a->PrintTo(Output);
    pen();
    TKthmPolygon::PrintTo(Output);
    const std::string& text = fNameItem->Text();
    const TVector2 p = NamePos();
    // A label with no text or without a finite position is skipped together with its ellipse.
    if (text.empty() || !std::isfinite(p.X) || !std::isfinite(p.Y))
        return;
    const TKthmPrintOptions::TLetterPrintOptions& n = o.KthmNames;
    Output.SetLayer(n.Layer);
    Output.PrnString(text, polyra::vcalCenter, n.FontName, n.FontStyle, n.Color, n.FontSize, 0,
                     p.X, p.Y, 0);
    const double w = Output.PrnStringSize(text, n.FontName, n.FontStyle, n.FontSize, 0).X;
    double scaleY = 1000;
    if (vialtro::TProject* project = Project(); project && project->Prefs)
        scaleY = project->Prefs->PrintScaleY();
    // The ellipse is sized from the text: 1.2 times its width, and with font size 0.4 and the
    // fallback scale of 1000 the other measure is 0.4 * 1000 / 100 / 1.2, about 3.33.
    Output.PrnEllipse(p.X, p.Y, 1.2 * w, n.FontSize * scaleY / 100 / 1.2, 0, false);
}

void TKthma::SetKthmaName(const std::string& NewName)
{
    fNameItem->SetText(NewName);
    // The captions of the parts contain the parcel's name and must follow it. Parts in
    // fUniApalParts are left out, as NewUniApalPart gives them no name either.
    for (const auto& a : fApalParts)
        if (a)
            a->SetNames(NewName);
    for (const auto& r : fRemParts)
        if (r)
            r->SetName(RemPartName(NewName));
}

void TKthma::SetNameProp(const std::string& NewName)
{
    // Read before SetKthmaName overwrites it. An old name of 12 or +12 gives 12 and leads to
    // RenumberKthmata; after 12a or an empty name only this parcel is renamed.
    const std::optional<int32_t> from = AsInteger(KthmaName());
    SetKthmaName(NewName);
    if (from)
        if (IKthmErgoState* work = ParcelsWorkOf(*this))
            work->RenumberKthmata(*this, *from);
}

void TKthma::FindNamePos()
{
    // When the finder throws, the simpler method is tried, and if that has no answer either the
    // label stays where it was.
    try {
        TKthmNamePosFinder finder;
        SetNamePos(finder.CalcNamePos(*fPolySet));
    } catch (const std::exception&) {
        if (std::optional<TVector2> p = TKthmNamePosFinder::CalcNamePosSimple(*fPolySet))
            SetNamePos(*p);
    }
}

TKthmaApalPart* TKthma::NewApalPart()
{
    // The list owns the part. The returned pointer stays valid when the list grows, because only
    // the slots move, not the part.
    fApalParts.push_back(std::make_unique<TKthmaApalPart>(this));
    fApalParts.back()->SetNames(KthmaName());
    return fApalParts.back().get();
}

TKthmaApalPart* TKthma::NewUniApalPart()
{
    fUniApalParts.push_back(std::make_unique<TKthmaApalPart>(this));
    return fUniApalParts.back().get();
}

TKthmaRemPart* TKthma::NewRemPart()
{
    fRemParts.push_back(std::make_unique<TKthmaRemPart>(this));
    TKthmaRemPart* r = fRemParts.back().get();
    r->SetSelMode(1);
    r->ViewSettings.fAreaColor = {0.1, 0.1, 0.1, 0.1};
    // A real side is put in later, by AddRemPartsFromPolySet or LoadRecord.
    r->SetSide(NoSide);
    r->SetName(RemPartName(KthmaName()));
    return r;
}

void TKthma::PackApalParts()
{
    // The parts keep their order but may get new indices.
    std::erase_if(fApalParts, [](const auto& p) { return !p; });
}

void TKthma::PackRemParts()
{
    std::erase_if(fRemParts, [](const auto& p) { return !p; });
}

namespace {

// Each ring of ASet taken out of it, the set emptied and owning again.
std::vector<TVertexList*> TakeRings(TPolySet& ASet)
{
    std::vector<TVertexList*> rings;
    for (int32_t i = 0; i < ASet.Count(); ++i)
        if (ASet.Line(i))
            rings.push_back(ASet.Line(i));
    // Clear must not free the rings, so ownership is off around it. The returned pointers own
    // nothing, and the caller has to put each ring into a set.
    ASet.SetOwnsObjects(false);
    ASet.Clear();
    ASet.SetOwnsObjects(true);
    for (TVertexList* l : rings)
        l->Owner = nullptr;
    return rings;
}

}  // namespace

void TKthma::AddApalPartsFromPolySet(TPolySet& ASet, uint32_t Side)
{
    // A set with three rings gives three parts of one ring each, all on the same side, and ASet
    // ends up empty.
    for (TVertexList* l : TakeRings(ASet)) {
        TKthmaApalPart* a = NewApalPart();
        a->SetSide(Side);
        a->PolySet()->AddAfterLast(l);
    }
}

void TKthma::AddRemPartsFromPolySet(TPolySet& ASet, uint32_t Side)
{
    for (TVertexList* l : TakeRings(ASet)) {
        TKthmaRemPart* r = NewRemPart();
        // Set after NewRemPart, which puts in NoSide.
        r->SetSide(Side);
        r->PolySet()->AddAfterLast(l);
    }
}

bool TKthma::HasSide(uint32_t Side) const
{
    return std::any_of(fApalParts.begin(), fApalParts.end(), [&](const auto& a) { return a && a->Side() == Side; });
}

bool TKthma::GetisCombinable(bool CombineApal) const
{
    // The size includes empty slots, so two parts beside a cleared slot fail here until
    // PackApalParts has run.
    if (!CombineApal || fApalParts.size() != 2 || !fApalParts[0] || !fApalParts[1])
        return false;
    const uint32_t a = fApalParts[0]->Side(), b = fApalParts[1]->Side();
    // Sides 0 and 1 pass in either order; 0 with 0 or 1 with 2 do not.
    return (a == 0 && b == 1) || (a == 1 && b == 0);
}

namespace {

// The common loop of the totals. Side counts only when BySide is true, so the 0 passed by the
// overloads without a side filters nothing. No matching part gives 0.
template <class List, class Area>
double SumOf(const List& Parts, bool BySide, uint32_t Side, Area area)
{
    double s = 0;
    for (const auto& p : Parts)
        if (p && (!BySide || p->Side() == Side))
            s += area(*p);
    return s;
}

}  // namespace

double TKthma::CalcTotalApalSurface() const
{
    // Measured on the part's own rings, so the result does not change when a ring moves between
    // its sub-parts. fUniApalParts enters none of these totals.
    return SumOf(fApalParts, false, 0, [](const TKthmaApalPart& a) { return a.PolySet()->CalcSurface(); });
}

double TKthma::CalcTotalApalSurface(uint32_t SideCode) const
{
    return SumOf(fApalParts, true, SideCode, [](const TKthmaApalPart& a) { return a.PolySet()->CalcSurface(); });
}

double TKthma::CalcTotalApalEpivSurface() const
{
    return SumOf(fApalParts, false, 0, [](const TKthmaApalPart& a) { return a.ApalEpivPart()->GetSurface(); });
}

double TKthma::CalcTotalApalEpivSurface(uint32_t SideCode) const
{
    return SumOf(fApalParts, true, SideCode, [](const TKthmaApalPart& a) { return a.ApalEpivPart()->GetSurface(); });
}

double TKthma::CalcTotalEpivSurface() const
{
    return SumOf(fApalParts, false, 0, [](const TKthmaApalPart& a) { return a.EpivPart()->GetSurface(); });
}

double TKthma::CalcTotalEpivSurface(uint32_t SideCode) const
{
    return SumOf(fApalParts, true, SideCode, [](const TKthmaApalPart& a) { return a.EpivPart()->GetSurface(); });
}

double TKthma::CalcTotalTrigonoSurface() const
{
    // Takes this parcel's trigono rings whoever the debtor is; CalcTotalTrigonaToOthers looks for
    // the rings of other parcels that name this one.
    return SumOf(fApalParts, false, 0, [](const TKthmaApalPart& a) { return a.Trigono()->GetSurface(); });
}

double TKthma::CalcTotalRemSurface() const
{
    return SumOf(fRemParts, false, 0, [](const TKthmaRemPart& r) { return r.GetSurface(); });
}

double TKthma::CalcTotalRemSurface(uint32_t SideCode) const
{
    return SumOf(fRemParts, true, SideCode, [](const TKthmaRemPart& r) { return r.GetSurface(); });
}

double TKthma::CalcTotalTrigonaToOthers(const std::vector<TKthma*>& Parcels, uint32_t SideCode) const
{
    double s = 0;
    for (const TKthma* o : Parcels) {
        if (!o || o == this)
            continue;
        for (const auto& a : o->fApalParts) {
            if (!a || a->Side() != SideCode)
                continue;
            const TPolySet& t = *a->Trigono()->PolySet();
            // Ring and debtor share the index, so the loop runs over slots. For a parcel with ID
            // 7, rings of 10, 4 and 5 with debtors 7, -1 and 7 add 15.
            for (int32_t i = 0; i < t.Count(); ++i)
                if (t.Line(i) && a->GetTrigonoDebtor(i) == fID)
                    s += t.Line(i)->CalcSurface();
        }
    }
    return s;
}

void TKthma::SaveToStream(vialtro::TStream& St) const
{
    StreamBeginRecord(St);
    TKthmPolygon::SaveToStream(St);
    // Leaves out empty slots just as the writing loops do; LoadRecord reads exactly as many part
    // records as the number says.
    auto count = [](const auto& list) {
        return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const auto& p) { return p != nullptr; }));
    };
    int32_t n = count(fApalParts);
    St.Write(&n, 4);
    for (const auto& a : fApalParts)
        if (a)
            a->SaveToStream(St);
    // The remaining parts have a record of their own. LoadRecord ignores its first flag, and the
    // second tells it whether a count and parts follow.
    StreamBeginRecord(St);
    WriteBool(St, false);
    WriteBool(St, true);
    n = count(fRemParts);
    St.Write(&n, 4);
    for (const auto& r : fRemParts)
        if (r)
            r->SaveToStream(St);
    StreamEndRecord(St);
    WriteBool(St, fIsPublic);
    WriteBool(St, fHalfEpsilon);
    StreamWriteAnsiText(fNameItem->Text(), St);
    WriteVector(St, NamePos());
    // The ID takes four bytes and is widened unsigned on loading, so values from 0 to 4294967295
    // read back unchanged.
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(fID) & 0xFFFFFFFFu);
    St.Write(&low, 4);
    WriteBool(St, fShowInTable);
    WriteBool(St, true);
    StreamBeginRecord(St);
    const int32_t lists = PinColumns;
    St.Write(&lists, 4);
    for (const auto& l : KthmPinData)
        SaveStringList(l, St);
    StreamEndRecord(St);
    WriteBool(St, fSplitbyAxis);
    n = count(fUniApalParts);
    St.Write(&n, 4);
    for (const auto& a : fUniApalParts)
        if (a)
            a->SaveToStream(St);
    StreamEndRecord(St);
}

bool TKthma::LoadRecord(vialtro::TStream& St)
{
    // The length limits the counts read below: a record of 400 bytes can't announce more than 100
    // parts, so a damaged count is refused before parts are created for it.
    const int32_t length = StreamReadRecord(St);
    bool ok = length >= 0;
    ok = ok && TKthmPolygon::LoadRecord(St);
    fName.clear();
    // Every part takes at least the 4 bytes of its record's size.
    auto readCount = [&](int32_t& n) { return St.Read(&n, 4) == 4 && n >= 0 && n <= length / 4; };
    int32_t n = 0;
    // Parts are appended and the lists are not cleared here, so parts already present would stay
    // in front of the loaded ones.
    if (ok && (ok = readCount(n)))
        for (int32_t i = 0; ok && i < n; ++i)
            ok = NewApalPart()->LoadRecord(St);
    if (ok) {
        ok = StreamReadRecord(St) >= 0;
        uint8_t ignored = 0;
        bool rems = false;
        ok = ok && St.Read(&ignored, 1) == 1 && ReadBool(St, rems);
        if (ok && rems && (ok = readCount(n)))
            for (int32_t i = 0; ok && i < n; ++i)
                ok = NewRemPart()->LoadRecord(St);
        StreamEndRecord(St);
    }
    ok = ok && ReadBool(St, fIsPublic) && ReadBool(St, fHalfEpsilon);
    if (ok) {
        std::string text;
        StreamReadAnsiText(text, St);
        TVector2 p{NaN, NaN};
        ok = ReadVector(St, p);
        // Set directly and not through SetKthmaName, since the parts have read their names from
        // their own records. Text and position change only when both steps got through.
        fNameItem->SetText(text);
        SetNamePos(p);
    }
    uint32_t low = 0;
    if (ok && (ok = St.Read(&low, 4) == 4))
        fID = static_cast<int64_t>(low);
    bool table = false;
    ok = ok && ReadBool(St, fShowInTable) && ReadBool(St, table);
    if (ok && table) {
        const int32_t tableLength = StreamReadRecord(St);
        int32_t lists = 0;
        ok = tableLength >= 4 && St.Read(&lists, 4) == 4 && lists >= 0 && lists <= tableLength / 4;
        // Further lists in the record are skipped by StreamEndRecord; with fewer lists the
        // remaining columns keep their content.
        for (int32_t i = 0; ok && i < std::min(lists, PinColumns); ++i) {
            KthmPinData[static_cast<size_t>(i)].clear();
            ok = LoadStringList(KthmPinData[static_cast<size_t>(i)], St);
        }
        StreamEndRecord(St);
    }
    bool split = true;
    ok = ok && ReadBool(St, split);
    fSplitbyAxis = true;
    if (ok && (ok = readCount(n)))
        for (int32_t i = 0; ok && i < n; ++i)
            ok = NewUniApalPart()->LoadRecord(St);
    StreamEndRecord(St);
    // Done after a failure too, because what was read before it stays in the parcel.
    SetLimitsInvalidated(true);
    return ok;
}

}  // namespace vialtro::parcels

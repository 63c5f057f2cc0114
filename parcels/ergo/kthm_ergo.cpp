/*
 * Holds a project's parcels work in memory and moves it between the user's commands, the undo
 * history, the plan views, the printer and the project's block. Parcels, expropriation zones,
 * old-road zones, burden zones and axes sit in lists of owning pointers. Delete calls leave a null
 * slot and Pack calls close the gaps, so loops over the lists test for null. The work's level
 * decides which expropriation zones are shown, and merged zones coming and going through undo
 * switch it. Saving and loading walk the same sequence of records, so a change to one needs the
 * same change in the other.
 */
#include "parcels/ergo/kthm_ergo.h"
#include "engine/vectors.h"
#include "parcels/items/kthm_stream.h"

#include "core/case_fold.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "parcels/items/kthm_names.h"
#include "parcels/kernel/kernel_streams.h"
#include "parcels/kernel/kernel_utils.h"
#include "parcels/kernel/structure_checks.h"
#include "plan/plan_contents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace vialtro::parcels {

namespace {

// Stands for a position that is not known. Code that receives one tests it with isfinite, as the
// placing of names does.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Succeeds only when the one byte was really there, so the option readers can chain it with their
// other reads.
bool ReadByte(TStream& St, uint8_t& v) { return St.Read(&v, 1) == 1; }


// Closes the gaps that the Del methods leave. Items behind a gap move down, so indices taken
// before the call no longer hold, while pointers to the items do.
template <class T>
void Pack(std::vector<std::unique_ptr<T>>& List)
{
    std::erase_if(List, [](const auto& p) { return !p; });
}

// The item taken out of the list, nothing when it is not there.
template <class T>
std::unique_ptr<vialtro::TCloneable> Take(std::vector<std::unique_ptr<T>>& List, const vialtro::TCloneable* Item)
{
    for (auto it = List.begin(); it != List.end(); ++it)
        if (it->get() == Item) {
            // Ownership leaves the slot before the slot is erased, so that the erase destroys an
            // empty pointer and not the item.
            std::unique_ptr<vialtro::TCloneable> out(it->release());
            List.erase(it);
            return out;
        }
    // An item of another list is no error: ExtractItem relies on the null answer to try its lists
    // one after the other.
    return nullptr;
}

// Borrowed pointers to the items present. Null slots are left out, so after a Del without a Pack a
// position here can differ from the one in the list: with slots A, null, C the result holds C at
// 1, the list at 2.
template <class T>
std::vector<T*> Raw(const std::vector<std::unique_ptr<T>>& List)
{
    std::vector<T*> out;
    out.reserve(List.size());
    for (const auto& p : List)
        if (p)
            out.push_back(p.get());
    return out;
}

// Parts hang from their parcels and are in none of the work's own lists, so AddItem and
// ExtractItem must treat them apart. Either of the two types counts.
bool IsPart(const vialtro::TCloneable* Item)
{
    return dynamic_cast<const TKthmaPart*>(Item) || dynamic_cast<const TKthmaApalPart*>(Item);
}

// Closed by its flag, or by ending exactly where it starts, compared without a tolerance. The
// count is tested because a single point would otherwise match itself and pass for a ring.
bool LineIsClosed(const vialtro::TDrawingLine& l)
{
    if (l.Closed)
        return true;
    return l.Count() >= 2 && l.GetPointX(0) == l.GetPointX(l.Count() - 1) &&
           l.GetPointY(0) == l.GetPointY(l.Count() - 1);
}

// The project's plan drawing, or null when the item has no project or the project has no such
// drawing. The caller has to test it.
vialtro::TDrawing* DrawingOf(const vialtro::TCloneable& Item)
{
    vialtro::TProject* project = Item.Project();
    return project ? dynamic_cast<vialtro::TDrawing*>(project->PlanDrawing.get()) : nullptr;
}

}  // namespace

// ---- options ----

void TKthmViewOptions::SaveToStream(vialtro::TStream& St) const
{
    // The order of the values is the format and must match the list of fields in LoadFromStream.
    // The constant true in seventeenth place belongs to no option: it is read back as
    // HasGenOptions and announces the header record that TKthmErgo writes next.
    StreamBeginRecord(St);
    for (bool b : {Visible, KthmataVisible, ApalsVisible, EpivsVisible, OldRoadsVisible, KthmataEpivVisible,
                   KthmataApalEpivVisible, KthmataRemVisible, KthmataTrigonaVisible, SnapKthmaPoint, SnapKthmaLine,
                   SnapZonePoint, SnapZoneLine, KthmataApalVisible, VertexLabels, KthmaLabelVisible, true,
                   SnapApalAxisPoint, ApalBaseLinesVisible, SnapApalAxisLine})
        WriteBool(St, b);
    StreamEndRecord(St);
}

// Reads straight into the fields, so after a short record the options read before the break keep
// their new values and the rest their old ones. HasGenOptions starts false, and a record that ends
// before it leaves it so.
bool TKthmViewOptions::LoadFromStream(vialtro::TStream& St, bool& HasGenOptions)
{
    HasGenOptions = false;
    bool ok = StreamReadRecord(St) >= 0;
    bool* fields[] = {&Visible, &KthmataVisible, &ApalsVisible, &EpivsVisible, &OldRoadsVisible,
                      &KthmataEpivVisible, &KthmataApalEpivVisible, &KthmataRemVisible, &KthmataTrigonaVisible,
                      &SnapKthmaPoint, &SnapKthmaLine, &SnapZonePoint, &SnapZoneLine, &KthmataApalVisible,
                      &VertexLabels, &KthmaLabelVisible, &HasGenOptions, &SnapApalAxisPoint,
                      &ApalBaseLinesVisible, &SnapApalAxisLine};
    for (bool* f : fields) {
        if (!ok)
            break;
        ok = ReadBool(St, *f);
    }
    // Reached after a failed read too, so that each opened record is ended.
    StreamEndRecord(St);
    return ok;
}

// LoadFromStream takes the values back in this same order and with these same widths. A new value
// has to be added to both.
void TKthmErgoOptions::SaveToStream(vialtro::TStream& St) const
{
    StreamBeginRecord(St);
    St.Write(&fStartVertexNumberingAt, 4);
    WriteBool(St, fSkipTrigona);
    WriteBool(St, fSimpleApalAxis);
    WriteBool(St, fEpivIntermToDrawing);
    WriteBool(St, fClearApalLabelsLayer);
    StreamWriteAnsiText(fApalLabelsLayer, St);
    St.Write(&fSortKthmata, 1);
    StreamWriteAnsiText(fVertexDelimiter, St);
    St.Write(&fGridVersion, 1);
    St.Write(&fAxisSampling, 8);
    WriteBool(St, fCombineApal);
    WriteBool(St, fFullApalDimosia);
    WriteBool(St, fSplitonAxis);
    StreamEndRecord(St);
}

bool TKthmErgoOptions::LoadFromStream(vialtro::TStream& St)
{
    bool ok = StreamReadRecord(St) >= 0;
    // The values are read into a copy, which replaces the options only when the whole record was
    // read. A damaged record therefore leaves the present options as they were.
    TKthmErgoOptions o = *this;
    ok = ok && St.Read(&o.fStartVertexNumberingAt, 4) == 4 && ReadBool(St, o.fSkipTrigona) &&
         ReadBool(St, o.fSimpleApalAxis) && ReadBool(St, o.fEpivIntermToDrawing) &&
         ReadBool(St, o.fClearApalLabelsLayer);
    // The text reader gives no result to test here, so it runs only while the earlier reads have
    // succeeded. A failure shows at the next read.
    if (ok)
        StreamReadAnsiText(o.fApalLabelsLayer, St);
    ok = ok && ReadByte(St, o.fSortKthmata);
    if (ok)
        StreamReadAnsiText(o.fVertexDelimiter, St);
    ok = ok && ReadByte(St, o.fGridVersion) && St.Read(&o.fAxisSampling, 8) == 8 && ReadBool(St, o.fCombineApal) &&
         ReadBool(St, o.fFullApalDimosia) && ReadBool(St, o.fSplitonAxis);
    StreamEndRecord(St);
    if (ok)
        *this = o;
    return ok;
}

// ---- the work ----

TKthmErgo::TKthmErgo(vialtro::TCloneable* AOwner)
    : TUndoClient(AOwner),
      ErrorReports(this),
      fKthmLabels(128, 0),
      fKthmLabelsView(this),
      fVertexLabels(128, 0),
      fVertexLabelsView(this),
      fFinalApal(std::make_unique<TApal>(this)),
      fFinalEpiv(std::make_unique<TEpiv>(this))
{
    // The views hold plain pointers to the grids, which are members of this same object.
    fKthmLabels.SetFixedFontAlign(polyra::vcalCenter);
    fVertexLabels.SetFixedFontAlign(polyra::vcalCenter);
    fKthmLabelsView.Grid = &fKthmLabels;
    fKthmLabelsView.DrawEllipses = true;
    fVertexLabelsView.Grid = &fVertexLabels;
    fVertexLabelsView.DrawEllipses = false;
    // The names print with their parcels, the vertex numbers on their own.
    fVertexLabelsView.PrintLabels = true;
    // The two final zones are made with the work and stay outside the zone lists. ExtractItem
    // empties them and never hands them out, and AddItem does not adopt them.
    fFinalApal->SetName(TranslateText("Τελική ζώνη απαλλοτρίωσης"));
    fFinalEpiv->SetName(TranslateText("Τελική ζώνη επιβάρυνσης"));
}

TKthmErgo::~TKthmErgo()
{
    // The parcels first: each takes its name label out of the name grid.
    fKthmata.clear();
}

std::vector<TApal*> TKthmErgo::Apals() const { return Raw(fApals); }

std::vector<TKthma*> TKthmErgo::Kthmata() const { return Raw(fKthmata); }

std::vector<TEpiv*> TKthmErgo::Epivs() const { return Raw(fEpivs); }

std::vector<TOldRoad*> TKthmErgo::OldRoads() const { return Raw(fOldRoads); }

std::vector<TApalBaseLine*> TKthmErgo::ApalBaseLines() const { return Raw(fApalBaseLines); }

// First half of a pair: the returned copy holds the work's state before the change and must go to
// CloseWorkState once the change is made, within the same undo block. DeleteAllKthmata shows the
// order.
std::unique_ptr<vialtro::TCloneable> TKthmErgo::OpenWorkState(vialtro::TUndo& Undo)
{
    Undo.AddAction(vialtro::atModified, &fWorkState);
    return fWorkState.CloneObject();
}

// Records the state as changed, with the copy from OpenWorkState as what it was before. Called too
// early, it would miss the changes made after it.
void TKthmErgo::CloseWorkState(vialtro::TUndo& Undo, std::unique_ptr<vialtro::TCloneable> Before)
{
    Undo.AddModified(&fWorkState, std::move(Before));
}

// Marks the project as changed. A work without a project passes through quietly.
void TKthmErgo::ChangeProject()
{
    if (vialtro::TProject* project = Project())
        project->Change();
}

// ---- undo ----

std::unique_ptr<vialtro::TCloneable> TKthmErgo::AddItem(std::unique_ptr<vialtro::TCloneable> AItem)
{
    // The answer tells who owns the item afterwards: null when a list took it, the item itself
    // when none did, as for parts and the final zones.
    vialtro::TCloneable* item = AItem.get();
    // Sets this work as owner and moves the item to the end of its list. The typed pointer must be
    // the same object as AItem, since AItem lets go of it and the list takes it over.
    auto adopt = [&](auto& list, auto* typed) {
        item->Owner = this;
        AItem.release();
        list.emplace_back(typed);
        return std::unique_ptr<vialtro::TCloneable>();
    };
    if (auto* k = dynamic_cast<TKthma*>(item)) {
        // The parcel comes back with the id it had, so the id is claimed again. CreationUndone and
        // DeleteItem are where it was given back.
        fKthmIDBroker.Hold(k->ID());
        // The label is attached only when it is in no list, so that it cannot be linked twice.
        if (!k->NameItem()->OwnerList())
            fKthmLabels.Items.AttachAfterLast(k->NameItem());
        fKthmLabelsView.SetLimitsInvalidated(true);
        return adopt(fKthmata, k);
    }
    if (IsPart(item))
        return AItem;
    if (auto* a = dynamic_cast<TApal*>(item)) {
        if (a == fFinalApal.get())
            return AItem;
        // Merged zones exist only while the parts are calculated: one
        // coming back (a redo) freezes the work again. The vertex numbers
        // come back with the work's state that the same step recorded
        // (numbering here would number the items the step has not yet
        // given back, and the step would keep those numbers).
        if (a->Level() == TApalLevel::apalFrozen)
            fApalLevel = TApalLevel::apalFrozen;
        return adopt(fApals, a);
    }
    if (auto* e = dynamic_cast<TEpiv*>(item))
        return e == fFinalEpiv.get() ? std::move(AItem) : adopt(fEpivs, e);
    if (auto* o = dynamic_cast<TOldRoad*>(item))
        return adopt(fOldRoads, o);
    if (auto* b = dynamic_cast<TApalBaseLine*>(item))
        return adopt(fApalBaseLines, b);
    return AItem;
}

// The counterpart of AddItem: the caller becomes the owner of what is returned. Null means that
// the item was in no list, or that it is a part or a final zone, which stays where it is and only
// loses its rings.
std::unique_ptr<vialtro::TCloneable> TKthmErgo::ExtractItem(vialtro::TCloneable* AItem)
{
    if (AItem == fFinalApal.get() || AItem == fFinalEpiv.get() || IsPart(AItem)) {
        static_cast<TKthmPolygon*>(dynamic_cast<TKthmPolygon*>(AItem))->Clear();
        dynamic_cast<TKthmPolygon*>(AItem)->SetLimitsInvalidated(true);
        return nullptr;
    }
    if (auto* k = dynamic_cast<TKthma*>(AItem)) {
        std::unique_ptr<vialtro::TCloneable> out = Take(fKthmata, k);
        // The name label leaves the grid with its parcel, or the plan would go on showing the name
        // of a parcel that is gone. It is taken out only if it hangs in this work's grid, and
        // AddItem attaches it again.
        if (out && k->NameItem()->OwnerList() == &fKthmLabels.Items)
            fKthmLabels.Items.DeleteRange(k->NameItem(), k->NameItem(), false);
        fKthmLabelsView.SetLimitsInvalidated(true);
        return out;
    }
    if (auto out = Take(fApals, AItem)) {
        // The last merged zone gone (an undo of the calculation): the work
        // is editable again and its vertex numbers go with the parts.
        const auto* a = static_cast<const TApal*>(out.get());
        // Tested after the zone has left the list, so it does not count itself. With two merged
        // zones, taking out the first changes nothing and taking out the second frees the work.
        if (a->Level() == TApalLevel::apalFrozen &&
            std::none_of(fApals.begin(), fApals.end(),
                         [](const auto& z) { return z && z->Level() == TApalLevel::apalFrozen; })) {
            fApalLevel = TApalLevel::apalUser;
            fVertexLabels.Items.Clear();
            fVertexLabelsView.SetLimitsInvalidated(true);
        }
        return out;
    }
    if (auto out = Take(fEpivs, AItem))
        return out;
    if (auto out = Take(fOldRoads, AItem))
        return out;
    return Take(fApalBaseLines, AItem);
}

// For an item that no undo step holds. Given a part or a final zone it only clears it, because
// ExtractItem then returns nothing and no id is given back.
void TKthmErgo::DeleteItem(TKthmPolygon& AItem)
{
    // The item is freed as the unique pointer goes out of scope; no step
    // holds it (a parcel thrown away as it was drawn), so that its id is
    // free again.
    std::unique_ptr<vialtro::TCloneable> out = ExtractItem(&AItem);
    if (const auto* k = dynamic_cast<const TKthma*>(out.get()))
        fKthmIDBroker.GiveBack(k->ID());
}

// A parcel whose creation is undone frees its id. Should the parcel return, AddItem claims the
// same id again.
void TKthmErgo::CreationUndone(const vialtro::TCloneable& AItem)
{
    if (const auto* k = dynamic_cast<const TKthma*>(&AItem))
        fKthmIDBroker.GiveBack(k->ID());
}

// ---- lists ----

TApal* TKthmErgo::NewApal(TApalLevel Level)
{
    // The zone is in the list before it is named, so its number counts itself: the first zone gets
    // 1. The returned pointer stays valid when the list grows, because the list moves the owning
    // pointers and not the zones.
    fApals.push_back(std::make_unique<TApal>(this));
    TApal* a = fApals.back().get();
    a->SetLevel(Level);
    a->SetName(TranslateText("Ζώνη απαλλοτρίωσης ") + std::to_string(fApals.size()));
    return a;
}

// Leaves an empty slot, so a caller can delete several zones by index in one pass and call
// PackApals at the end. An index outside the list raises.
void TKthmErgo::DelApal(int32_t n) { fApals.at(static_cast<size_t>(n)).reset(); }

void TKthmErgo::PackApals() { Pack(fApals); }

TEpiv* TKthmErgo::NewEpiv()
{
    fEpivs.push_back(std::make_unique<TEpiv>(this));
    fEpivs.back()->SetName(TranslateText("Ζώνη επιβάρυνσης ") + std::to_string(fEpivs.size()));
    return fEpivs.back().get();
}

// The axis at the same index goes with the burden zone, if there is one there. Both leave empty
// slots until PackEpivs.
void TKthmErgo::DelEpiv(int32_t n)
{
    fEpivs.at(static_cast<size_t>(n)).reset();
    if (static_cast<size_t>(n) < fApalBaseLines.size())
        fApalBaseLines[static_cast<size_t>(n)].reset();
}

// Both lists are packed together so that a zone and its axis keep the same index. With three pairs
// and pair 1 deleted, zone 2 and axis 2 both move to 1.
void TKthmErgo::PackEpivs()
{
    Pack(fEpivs);
    Pack(fApalBaseLines);
}

TOldRoad* TKthmErgo::NewOldRoad()
{
    fOldRoads.push_back(std::make_unique<TOldRoad>(this));
    fOldRoads.back()->SetName(TranslateText("Ζώνη παλιού δρόμου ") + std::to_string(fOldRoads.size()));
    return fOldRoads.back().get();
}

void TKthmErgo::DelOldRoad(int32_t n) { fOldRoads.at(static_cast<size_t>(n)).reset(); }

void TKthmErgo::PackOldRoads() { Pack(fOldRoads); }

// An axis is an open line, so it is set as not closed before anything is added. The axes drawn by
// the user and those being loaded pass -1 as RoadSetID.
TApalBaseLine* TKthmErgo::NewApalBaseLine(int32_t RoadSetID)
{
    auto b = std::make_unique<TApalBaseLine>(this);
    b->SetRoadSetID(RoadSetID);
    b->SetClosed(false);
    b->SetName(TranslateText("Άξονας απαλλοτρίωσης ") + std::to_string(fApalBaseLines.size()));
    fApalBaseLines.push_back(std::move(b));
    return fApalBaseLines.back().get();
}

// The parcel joins the list first, so its provisional name is its position counted from 1. Loading
// passes false for AllocateID because the stored record brings the id.
TKthma* TKthmErgo::NewKthma(bool AllocateID)
{
    fKthmata.push_back(std::make_unique<TKthma>(this));
    TKthma* k = fKthmata.back().get();
    k->SetKthmaName(std::to_string(fKthmata.size()));
    fKthmLabels.Items.AttachAfterLast(k->NameItem());
    if (AllocateID)
        k->SetID(fKthmIDBroker.Allocate());
    return k;
}

void TKthmErgo::DelKthma(int32_t n)
{
    // The parcel takes its label out of the name grid as it goes.
    fKthmata.at(static_cast<size_t>(n)).reset();
    fKthmLabelsView.SetLimitsInvalidated(true);
}

// Needed after DelKthma before the size of the list is used again, since NewKthma takes the name
// of the next parcel from it.
void TKthmErgo::PackKthmata() { Pack(fKthmata); }

// ---- lookups ----

TKthma* TKthmErgo::KthmaByName(const std::string& Name) const
{
    // The comparison ignores case, and when two parcels share a name the first in list order is
    // returned. An empty slot is passed over.
    for (const auto& k : fKthmata)
        if (k && SameTextIgnoringCase(k->KthmaName(), Name))
            return k.get();
    return nullptr;
}

// Walks the whole grid in order and gives the first label with that text, ignoring case, or null.
// The label still belongs to the grid.
TTextGridItem* TKthmErgo::VertexLabelByName(const std::string& Name) const
{
    for (TTextGridItem* l = fVertexLabels.Items.First(); l; l = static_cast<TTextGridItem*>(l->Next()))
        if (SameTextIgnoringCase(l->Text(), Name))
            return l;
    return nullptr;
}

TKthma* TKthmErgo::KthmaByID(int64_t ID) const { return KthmaWithID(Kthmata(), ID); }

// ---- renumbering ----

void TKthmErgo::RenumberKthmata(TKthma& FromKthma, int32_t FromNumber)
{
    // Only a name that reads as an integer can start a renumbering. For any other name nothing is
    // asked and nothing changes.
    const std::optional<int32_t> from = AsInteger(FromKthma.KthmaName());
    if (!from)
        return;
    // Kept in 64 bits so that adding one to the largest 32-bit number does not overflow.
    int64_t next = static_cast<int64_t>(*from) + 1;
    bool asked = false;
    for (const auto& k : fKthmata) {
        if (!k || k.get() == &FromKthma)
            continue;
        const std::optional<int32_t> v = AsInteger(k->KthmaName());
        // Parcels with a name that is not a number, or with a number below FromNumber, keep it.
        // The rest are numbered in list order, not by their old numbers: from parcel 12 with
        // FromNumber 12, parcels listed as 20, 12, 15 become 13, 14, 15.
        if (!v || *v < FromNumber)
            continue;
        // The question comes at the first parcel that would change, and once only. An answer other
        // than Yes ends here with no name touched, and when no parcel qualifies the user is not
        // asked.
        if (!asked) {
            asked = true;
            if (ShowMessageBoxEx(TranslateText("Θέλετε να διορθωθεί η αρίθμηση των επόμενων κτημάτων;"),
                                 TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
                return;
        }
        k->SetKthmaName(std::to_string(next++));
    }
    ChangeProject();
}

void TKthmErgo::RenumberAllKthmata()
{
    // Parcels already numbered in order change nothing: the block leaves no
    // step and the user reads that nothing changed.
    vialtro::TUndo* undo = GetUndo();
    if (undo) {
        undo->NewCheckedBlock(TranslateText("Επαναρίθμηση Κτημάτων"));
        // The parcels are recorded before they are renamed, so that the step holds the old names.
        for (const auto& k : fKthmata)
            if (k)
                undo->AddAction(vialtro::atModified, k.get());
    }
    // Counts the parcels and not the slots, so an empty slot leaves no gap in the numbers.
    int32_t n = 0;
    for (const auto& k : fKthmata)
        if (k)
            k->SetKthmaName(std::to_string(++n));
    if (undo)
        undo->BlockDone();
    ChangeProject();
}

bool TKthmErgo::DeleteAllApals()
{
    // While the work is frozen the merged zones and the parts come from these zones, so the
    // calculation has to be undone first. The caller learns from false that nothing was deleted.
    if (fApalLevel == TApalLevel::apalFrozen) {
        ShowMessageBox(TranslateText("Πρέπει να γίνει αναίρεση υπολογισμού"), TMsgKind::Error);
        return false;
    }
    // A separate list of pointers, because fApals itself shrinks while the history takes the zones
    // out.
    const std::vector<TApal*> zones = Apals();
    if (vialtro::TUndo* undo = GetUndo()) {
        // The history takes each zone out and keeps it for an undo.
        // Recorded last to first, so that an undo puts them back in their
        // order.
        undo->NewBlock(TranslateText("Διαγραφή ζωνών απαλλοτρίωσης"));
        for (auto a = zones.rbegin(); a != zones.rend(); ++a)
            undo->AddAction(vialtro::atDeleted, *a);
        undo->BlockDone();
    }
    // Without an undo history nothing has taken the zones yet and this is what frees them.
    fApals.clear();
    ChangeProject();
    return true;
}

void TKthmErgo::DeleteAllKthmata()
{
    // The deletion runs over this copy, since recording it takes parcels out of fKthmata. It goes
    // last to first, as with the zones, so that an undo restores the order.
    const std::vector<TKthma*> parcels = Kthmata();
    vialtro::TUndo* undo = GetUndo();
    std::unique_ptr<vialtro::TCloneable> state;
    if (undo) {
        undo->NewBlock(TranslateText("Διαγραφή κτημάτων"));
        // Taken before the first parcel goes and closed after the calculation is taken away, so
        // one undo step brings back the parcels and the state of the work together.
        state = OpenWorkState(*undo);
        for (auto k = parcels.rbegin(); k != parcels.rend(); ++k)
            undo->AddAction(vialtro::atDeleted, *k);
    }
    fKthmata.clear();
    fKthmLabelsView.SetLimitsInvalidated(true);
    // The parts were the parcels': their calculation goes with them, the
    // vertex numbers and the merged zones too.
    if (fApalLevel == TApalLevel::apalFrozen)
        TakeCalculationAway(undo);
    if (undo) {
        CloseWorkState(*undo, std::move(state));
        undo->BlockDone();
    }
    ChangeProject();
}

// ---- items from drawing lines ----

template <class T>
std::vector<T*> TKthmErgo::FromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected,
                                            const std::string& Question, const std::function<T*()>& Make)
{
    // Everything is checked and asked before the first item is made, so each early return leaves
    // the work untouched and gives an empty list.
    if (Selected.empty()) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε τουλάχιστον μία γραμμή σχεδίου"), TMsgKind::Error);
        return {};
    }
    std::vector<const vialtro::TDrawingLine*> lines;
    for (vialtro::TGrxItem* i : Selected) {
        auto* l = dynamic_cast<const vialtro::TDrawingLine*>(i);
        if (!l) {
            ShowMessageBox(TranslateText("Όλα τα επιλεγμένα αντικείμενα πρέπει να είναι γραμμές σχεδίου"),
                           TMsgKind::Error);
            return {};
        }
        lines.push_back(l);
    }
    // Only expropriation zones demand closed lines. The other kinds made here accept open ones.
    if constexpr (std::is_same_v<T, TApal>) {
        for (const vialtro::TDrawingLine* l : lines)
            if (!LineIsClosed(*l)) {
                ShowMessageBox(
                    TranslateText("Μία τουλάχιστον από τις επιλεγμένες γραμμές σχεδίου δεν είναι κλειστή"),
                    TMsgKind::Error);
                return {};
            }
    }
    // With a single line there is nothing to choose and no question. With three lines, Yes makes
    // three items and No makes one item that receives all three. Cancel, like any other answer,
    // makes nothing.
    bool each = true;
    if (lines.size() > 1) {
        const int answer = ShowMessageBoxEx(TranslateText(Question), TMsgKind::Confirmation,
                                            MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}));
        if (answer != mrYes && answer != mrNo)
            return {};
        each = answer == mrYes;
    }
    std::vector<T*> made;
    T* item = nullptr;
    for (const vialtro::TDrawingLine* l : lines) {
        // When one item takes all the lines, Make runs for the first line alone and later lines go
        // into the same set.
        if (each || !item) {
            item = Make();
            made.push_back(item);
        }
        try {
            PolySetLineFromDrawingLine(*l, *item->PolySet(), false);
        } catch (const std::exception&) {
            // A line with a point that is not finite gives no ring.
        }
        item->SetLimitsInvalidated(true);
    }
    // Recorded once the items have their lines, as a single step, so one undo removes everything
    // this command made. The first item supplies the title of the step.
    if (vialtro::TUndo* undo = GetUndo(); undo && !made.empty()) {
        undo->NewBlock(made.front()->ActBeginStr(0));
        for (T* m : made)
            undo->AddAction(vialtro::atCreated, m);
        undo->BlockDone();
    }
    ChangeProject();
    return made;
}

void TKthmErgo::NewApalFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected)
{
    // Make is handed over so that the items pass through NewApal and get their level and name
    // there. The user level marks them as zones the user may edit.
    FromDrawingLines<TApal>(
        Selected, "Να δημιουργηθεί μία ζώνη απαλλοτρίωσης για κάθε επιλεγένη γραμμή σχεδίου;",
        std::function<TApal*()>([this] { return NewApal(TApalLevel::apalUser); }));
}

void TKthmErgo::NewOldRoadFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected)
{
    FromDrawingLines<TOldRoad>(Selected,
                               "Να δημιουργηθεί μία ζώνη παλιού δρόμου για κάθε επιλεγένη γραμμή σχεδίου;",
                               std::function<TOldRoad*()>([this] { return NewOldRoad(); }));
}

void TKthmErgo::NewEpivFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected)
{
    FromDrawingLines<TEpiv>(Selected, "Να δημιουργηθεί μία ζώνη επιβάρυνσης για κάθε επιλεγένη γραμμή σχεδίου;",
                            std::function<TEpiv*()>([this] { return NewEpiv(); }));
}

void TKthmErgo::NewApalBaseLineFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected)
{
    // These axes come from a drawn line and not from a road, hence -1 for the road set.
    FromDrawingLines<TApalBaseLine>(
        Selected, "Να δημιουργηθεί ένας άξονας απαλλοτρίωσης για κάθε επιλεγένη γραμμή σχεδίου;",
        std::function<TApalBaseLine*()>([this] { return NewApalBaseLine(-1); }));
}

void TKthmErgo::NewKthmFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected)
{
    if (Selected.empty()) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε τουλάχιστον μία γραμμή σχεδίου."), TMsgKind::Error);
        return;
    }
    // Unlike FromDrawingLines, this command goes on past what it cannot use: items that are not
    // drawing lines are counted for one message at the end, and each open line gets a plan message
    // of its own.
    int32_t skipped = 0;
    std::vector<TKthma*> made;
    for (vialtro::TGrxItem* i : Selected) {
        auto* l = dynamic_cast<const vialtro::TDrawingLine*>(i);
        if (!l) {
            ++skipped;
            continue;
        }
        if (!LineIsClosed(*l)) {
            // The message points at the start of the line. A line without points has no place to
            // show, so NaN is passed.
            const TVector2 at = l->Count() > 0 ? TVector2{l->GetPointX(0), l->GetPointY(0)} : TVector2{NaN, NaN};
            AddPlanMessage(TranslateText("Η γραμμή σχεδίου δεν είναι κλειστή. Δεν δημιουργήθηκε κτήμα."),
                           PlanMessageWarning, at);
            continue;
        }
        TKthma* k = NewKthma(true);
        try {
            PolySetLineFromDrawingLine(*l, *k->PolySet(), true);
        } catch (const std::exception&) {
            // The parcel stays without that ring and goes below.
        }
        // The outline is cleaned before it is counted, because a line can end up with no ring at
        // all, either here or by the failed conversion above.
        RemoveShortEdges(*k->PolySet(), 0.00002);
        NormalizeRings(*k->PolySet(), true, true, 0.001);
        if (k->PolySet()->Count() == 0) {
            // The parcel just made is the last in the list. Packing at once lets the next one take
            // the same provisional name: the fifth parcel, dropped here, leaves the name 5 for the
            // line after it.
            DelKthma(KthmaCount() - 1);
            PackKthmata();
            continue;
        }
        k->SetLimitsInvalidated(true);
        fKthmLabelsView.SetLimitsInvalidated(true);
        // Comes after the cleaning, so that the name is placed for the outline the parcel keeps.
        k->FindNamePos();
        made.push_back(k);
    }
    if (vialtro::TUndo* undo = GetUndo(); undo && !made.empty()) {
        undo->NewBlock(made.front()->ActBeginStr(0));
        for (TKthma* k : made)
            undo->AddAction(vialtro::atCreated, k);
        undo->BlockDone();
    }
    // When no parcel was made the project is not marked as changed.
    if (!made.empty())
        ChangeProject();
    if (skipped > 0)
        ShowMessageBox(TranslateText("Ένα ή περισσότερα από τα επιλεγμένα σχήματα δεν") + "\n" +
                           TranslateText("είναι γραμμές σχεδίου."),
                       TMsgKind::Error);
}

void TKthmErgo::ExportAllKthmToDrawing(vialtro::TDrawingLayer* Layer)
{
    vialtro::TDrawing* drawing = DrawingOf(*this);
    if (!drawing)
        return;
    for (const auto& k : fKthmata)
        if (k)
            DrawPolySet(*drawing, *k->PolySet(), Layer, false);
    ChangeProject();
}

// ---- repair after loading ----

void TKthmErgo::PlaceNamesInsideTheirParcels()
{
    for (const auto& k : fKthmata) {
        if (!k)
            continue;
        // A position with NaN counts as outside. The comparison is with the bounding box of the
        // outline, edges included: with X from 0 to 10, a name at X 10 stays and one at 10.5 is
        // placed anew.
        const TVector2 p = k->NamePos();
        const TBox2 box = k->PolySet()->FindBoundingBox();
        const bool inside = std::isfinite(p.X) && std::isfinite(p.Y) && p.X >= box.P1.X && p.X <= box.P2.X &&
                            p.Y >= box.P1.Y && p.Y <= box.P2.Y;
        // When no position can be calculated the name keeps the one it has.
        if (!inside)
            if (std::optional<TVector2> q = TKthmNamePosFinder::CalcNamePosSimple(*k->PolySet()))
                k->SetNamePos(*q);
    }
}

void TKthmErgo::FixIntegrity()
{
    // Goes from the last index down so that an erase does not shift parcels still to be looked at.
    // Parcels without a ring leave before the names are placed, so placing finds a ring in each of
    // those left.
    for (size_t i = fKthmata.size(); i-- > 0;)
        if (!fKthmata[i] || fKthmata[i]->PolySet()->Count() == 0)
            fKthmata.erase(fKthmata.begin() + static_cast<std::ptrdiff_t>(i));
    PlaceNamesInsideTheirParcels();
    // Takes out rings with fewer than two points. The zone itself stays, even when it has no ring
    // left.
    auto dropShortRings = [](TKthmPolygon& z) {
        TPolySet& s = *z.PolySet();
        for (int32_t i = s.Count(); i-- > 0;)
            if (!s.Line(i) || s.Line(i)->Count() < 2)
                s.DelLine(i);
        s.PackLines();
        // The current vertex may belong to a ring that was just deleted, so it is let go.
        z.SetCurrentVertex(nullptr);
        z.SetLimitsInvalidated(true);
    };
    for (const auto& a : fApals)
        if (a)
            dropShortRings(*a);
    for (const auto& e : fEpivs)
        if (e)
            dropShortRings(*e);
    for (const auto& o : fOldRoads)
        if (o) {
            dropShortRings(*o);
            o->PolySet()->Simplify(0.001);
        }
    fKthmLabelsView.SetLimitsInvalidated(true);
    fVertexLabelsView.SetLimitsInvalidated(true);
}

// ---- drawing ----

void TKthmErgo::FillGrxList(std::vector<vialtro::TGrxItem*>& List, bool SelectableOnly, bool WithNames)
{
    // A hidden work gives nothing at all. When the caller wants only what can be selected, the
    // work must be selectable too.
    const TKthmViewOptions& v = ViewOptions;
    if (!v.Visible || (SelectableOnly && !v.Selectable))
        return;
    auto notEmpty = [](const TKthmPolygon* p) { return p->PolySet()->Count() > 0; };
    if (v.KthmataVisible)
        for (const auto& k : fKthmata) {
            if (!k)
                continue;
            List.push_back(k.get());
            // The parts of a parcel follow it directly, each under its own switch and only when it
            // has a ring. They depend on the parcels being visible, since they sit inside this
            // loop.
            for (int32_t i = 0; i < k->ApalPartCount(); ++i) {
                TKthmaApalPart* a = k->ApalPart(i);
                if (!a)
                    continue;
                if (v.KthmataApalVisible && notEmpty(a))
                    List.push_back(a);
                if (v.KthmataEpivVisible && notEmpty(a->EpivPart()))
                    List.push_back(a->EpivPart());
                if (v.KthmataApalEpivVisible && notEmpty(a->ApalEpivPart()))
                    List.push_back(a->ApalEpivPart());
                if (v.KthmataTrigonaVisible && notEmpty(a->Trigono()))
                    List.push_back(a->Trigono());
            }
            if (v.KthmataRemVisible)
                for (int32_t i = 0; i < k->RemPartCount(); ++i)
                    if (TKthmaRemPart* r = k->RemPart(i); r && notEmpty(r))
                        List.push_back(r);
        }
    if (v.ApalsVisible) {
        // Only zones of the work's present level are listed: the user's own zones while it can be
        // edited, the merged ones while it is frozen. The final zone is added whatever the level.
        for (const auto& a : fApals)
            if (a && a->Level() == fApalLevel)
                List.push_back(a.get());
        if (notEmpty(fFinalApal.get()))
            List.push_back(fFinalApal.get());
    }
    if (v.ApalBaseLinesVisible)
        for (const auto& b : fApalBaseLines)
            if (b && notEmpty(b.get()))
                List.push_back(b.get());
    if (v.EpivsVisible) {
        for (const auto& e : fEpivs)
            if (e)
                List.push_back(e.get());
        if (notEmpty(fFinalEpiv.get()))
            List.push_back(fFinalEpiv.get());
    }
    if (v.OldRoadsVisible)
        for (const auto& o : fOldRoads)
            if (o)
                List.push_back(o.get());
    if (v.KthmataVisible && v.VertexLabels && fVertexLabels.Items.Count() > 0)
        List.push_back(&fVertexLabelsView);
    if (WithNames && v.KthmataVisible && v.KthmaLabelVisible)
        List.push_back(&fKthmLabelsView);
}

double TKthmErgo::SnapOnItem(vialtro::TGrx& Grx, const TVector2& MousePos, TVector2& SnapPos,
                           vialtro::TGrxItem*& SnapItem, int32_t& SnapRes)
{
    // The result for nothing found: no item, an infinite distance, and SnapPos left as the caller
    // gave it.
    SnapRes = 150;
    SnapItem = nullptr;
    double best = std::numeric_limits<double>::infinity();
    const double nearX = Grx.MouseSnapNearX, nearY = Grx.MouseSnapNearY;
    auto tryItem = [&](TKthmPolygon* p, bool points, bool lines) {
        if (!p || (!points && !lines))
            return;
        // Brought up to date first, since the quick test below would reject a near item on an old
        // box.
        if (p->GetLimitsInvalidated())
            p->ReCalcLimits();
        // A cheap rejection before the exact search, with the box widened by the snap distance.
        // With maxX at 100 and nearX at 2, a mouse at 101 goes on and one at 102.5 does not.
        if (MousePos.X < p->GetminX() - nearX || MousePos.X > p->GetmaxX() + nearX ||
            MousePos.Y < p->GetminY() - nearY || MousePos.Y > p->GetmaxY() + nearY)
            return;
        double sx = 0, sy = 0;
        int32_t res = 150;
        const double d = p->KthmSnapOnItem(MousePos.X, MousePos.Y, sx, sy, res, points, lines);
        // Strictly nearer, so at equal distances the item tried first wins: a parcel before its
        // own parts, and parcels before zones that share the edge.
        if (std::isfinite(d) && d < best) {
            best = d;
            SnapItem = p;
            SnapPos = TVector2{sx, sy};
            SnapRes = res;
        }
    };
    const TKthmViewOptions& v = ViewOptions;
    if (v.KthmataVisible && (v.SnapKthmaPoint || v.SnapKthmaLine))
        for (const auto& k : fKthmata) {
            if (!k)
                continue;
            const bool sp = v.SnapKthmaPoint, sl = v.SnapKthmaLine;
            tryItem(k.get(), sp, sl);
            for (int32_t i = 0; i < k->ApalPartCount(); ++i) {
                TKthmaApalPart* a = k->ApalPart(i);
                if (!a)
                    continue;
                if (v.KthmataApalVisible)
                    tryItem(a, sp, sl);
                if (v.KthmataEpivVisible)
                    tryItem(a->EpivPart(), sp, sl);
                if (v.KthmataApalEpivVisible)
                    tryItem(a->ApalEpivPart(), sp, sl);
                if (v.KthmataTrigonaVisible)
                    tryItem(a->Trigono(), sp, sl);
            }
            if (v.KthmataRemVisible)
                for (int32_t i = 0; i < k->RemPartCount(); ++i)
                    tryItem(k->RemPart(i), sp, sl);
        }
    if (v.ApalsVisible)
        for (const auto& a : fApals)
            tryItem(a.get(), v.SnapZonePoint, v.SnapZoneLine);
    if (v.EpivsVisible)
        for (const auto& e : fEpivs)
            tryItem(e.get(), v.SnapZonePoint, v.SnapZoneLine);
    if (v.OldRoadsVisible)
        for (const auto& o : fOldRoads)
            tryItem(o.get(), v.SnapZonePoint, v.SnapZoneLine);
    if (v.ApalBaseLinesVisible)
        for (const auto& b : fApalBaseLines)
            tryItem(b.get(), v.SnapApalAxisPoint, v.SnapApalAxisLine);
    return best;
}

// Chooses by the print options and not by what the plan shows. Empty items are left out, and of
// the expropriation zones only those of the present level go in.
std::vector<vialtro::TGrxItem*> TKthmErgo::PrintItems()
{
    std::vector<vialtro::TGrxItem*> items;
    const TKthmPrintOptions& o = fPrintOptions;
    if (!o.GenSettings.Printable)
        return items;
    auto notEmpty = [](const TKthmPolygon* p) { return p && p->PolySet()->Count() > 0; };
    if (o.Kthmata.Printable)
        for (const auto& k : fKthmata)
            if (notEmpty(k.get()))
                items.push_back(k.get());
    if (o.Apal.Printable) {
        for (const auto& a : fApals)
            if (notEmpty(a.get()) && a->Level() == fApalLevel)
                items.push_back(a.get());
        if (notEmpty(fFinalApal.get()))
            items.push_back(fFinalApal.get());
        for (const auto& b : fApalBaseLines)
            if (notEmpty(b.get()))
                items.push_back(b.get());
    }
    if (o.Epiv.Printable) {
        for (const auto& e : fEpivs)
            if (notEmpty(e.get()))
                items.push_back(e.get());
        if (notEmpty(fFinalEpiv.get()))
            items.push_back(fFinalEpiv.get());
    }
    if (o.OldRoad.Printable)
        for (const auto& r : fOldRoads)
            if (notEmpty(r.get()))
                items.push_back(r.get());
    if (o.Indices.Printable && fVertexLabels.Items.Count() > 0)
        items.push_back(&fVertexLabelsView);
    // The limits are brought up to date here, so the caller receives items with valid extents.
    for (vialtro::TGrxItem* item : items)
        if (item->GetLimitsInvalidated())
            item->ReCalcLimits();
    return items;
}

void TKthmErgo::Print(vialtro::TGenericOutput& Output)
{
    // The list holds polygons and possibly the view of the vertex numbers. The latter prints
    // through its grid, which needs the print options.
    for (vialtro::TGrxItem* item : PrintItems()) {
        if (auto* p = dynamic_cast<TKthmPolygon*>(item))
            p->PrintTo(Output);
        else if (item == &fVertexLabelsView)
            fVertexLabels.Print(Output, fPrintOptions, false);
    }
}

// ---- the block ----

void TKthmErgo::Save(vialtro::TKesFile& AF)
{
    // A parcel's name outside its outline (one a command is still drawing)
    // is placed as the open places it, so that the file reads back as it
    // was written.
    PlaceNamesInsideTheirParcels();
    vialtro::TRecordStream s = vialtro::TRecordStream::CreateNew(AF, BlockName);
    if (!s.HasBlock())
        return;
    SaveToStream(s);
    s.Close();
}

void TKthmErgo::Load(vialtro::TKesFile& AF)
{
    // A project without this block is no error and leaves the work as it is. Only a block that is
    // there and cannot be read marks it as corrupt.
    vialtro::TRecordStream s(AF, BlockName);
    if (!s.HasBlock())
        return;
    if (!LoadFromStream(s))
        AF.SetCorrupt();
}

void TKthmErgo::SaveToStream(vialtro::TStream& St) const
{
    // 1: the header.
    ViewOptions.SaveToStream(St);
    StreamBeginRecord(St);
    Options.SaveToStream(St);
    fKthmIDBroker.SaveToStream(St);
    StreamEndRecord(St);
    // 2: the parcels and the vertex labels.
    // A parcel without a ring (one a command is still drawing) is dropped
    // by the open: it is not written.
    StreamBeginRecord(St);
    // The same test gives the count and picks the records. If they differed, the reader would take
    // the bytes after the last parcel for another one. Five slots, one null and one without a
    // ring, give a count of 3 and 3 records.
    const auto outlined = [](const auto& k) { return k && k->PolySet()->Count() > 0; };
    int32_t n = static_cast<int32_t>(std::count_if(fKthmata.begin(), fKthmata.end(), outlined));
    St.Write(&n, 4);
    for (const auto& k : fKthmata)
        if (outlined(k))
            k->SaveToStream(St);
    // The vertex labels have a record of their own inside the parcels' record, so two records are
    // ended below.
    StreamBeginRecord(St);
    n = fVertexLabels.Items.Count();
    St.Write(&n, 4);
    for (TTextGridItem* l = fVertexLabels.Items.First(); l; l = static_cast<TTextGridItem*>(l->Next())) {
        WriteVector(St, TVector2{l->Point.X, l->Point.Y});
        StreamWriteAnsiText(l->Text(), St);
    }
    StreamEndRecord(St);
    StreamEndRecord(St);
    // 3: the zones and the work's level.
    StreamBeginRecord(St);
    n = static_cast<int32_t>(Apals().size());
    St.Write(&n, 4);
    for (const auto& a : fApals)
        if (a)
            a->SaveToStream(St);
    const int32_t level = static_cast<int32_t>(fApalLevel);
    St.Write(&level, 4);
    StreamEndRecord(St);
    // 4: the old-road zones.
    StreamBeginRecord(St);
    n = static_cast<int32_t>(Raw(fOldRoads).size());
    St.Write(&n, 4);
    for (const auto& o : fOldRoads)
        if (o)
            o->SaveToStream(St);
    StreamEndRecord(St);
    // 5: the burden zones and the extra points.
    StreamBeginRecord(St);
    n = static_cast<int32_t>(Raw(fEpivs).size());
    St.Write(&n, 4);
    for (const auto& e : fEpivs)
        if (e)
            e->SaveToStream(St);
    // Tells the reader that a record with the extra points follows. LoadFromStream enters that
    // record only when this is true.
    WriteBool(St, true);
    StreamBeginRecord(St);
    n = fEpivExtraPoints.Count();
    St.Write(&n, 4);
    for (int32_t i = 0; i < fEpivExtraPoints.Count(); ++i) {
        const TVertexList* l = fEpivExtraPoints.Line(i);
        // A missing line is written as a line of zero points, so that the number of lines still
        // agrees with the count before it.
        const int32_t c = l ? l->Count() : 0;
        St.Write(&c, 4);
        for (const TVertex* v = l ? l->First() : nullptr; v; v = v->NextV())
            WriteVector(St, v->Point);
    }
    StreamEndRecord(St);
    StreamEndRecord(St);
    // 6: the print options.
    fPrintOptions.SavetoStream(St);
    // 7, 8: the axes.
    WriteBool(St, true);
    StreamBeginRecord(St);
    n = static_cast<int32_t>(Raw(fApalBaseLines).size());
    St.Write(&n, 4);
    for (const auto& b : fApalBaseLines)
        if (b)
            b->SaveToStream(St);
    StreamEndRecord(St);
}

bool TKthmErgo::LoadFromStream(vialtro::TStream& St)
{
    // A count is refused when its items, of at least MinSize bytes each,
    // cannot fit in what is left of the record.
    auto readCount = [&](int32_t Length, int32_t MinSize, int32_t& n) {
        // Guards the loops against a damaged count. For a record of 404 bytes with items of at
        // least 4 bytes, up to 100 are accepted and 101 or a negative count is refused. Callers
        // test the length first, so Length - 4 is not negative.
        return St.Read(&n, 4) == 4 && n >= 0 && n <= (Length - 4) / MinSize;
    };
    // 1: the header.
    bool hasGen = false;
    // From here on ok carries the first failure through: later parts are then not read, while
    // items already made stay in the lists. Loading adds to the lists and does not empty them, so
    // it expects a new work.
    bool ok = ViewOptions.LoadFromStream(St, hasGen);
    if (ok && hasGen) {
        ok = StreamReadRecord(St) >= 0;
        // The id broker is read before the parcels, because a parcel without an id asks it for one
        // below.
        ok = ok && Options.LoadFromStream(St) && fKthmIDBroker.LoadFromStream(St);
        StreamEndRecord(St);
    }
    // 2: the parcels and the vertex labels.
    if (ok) {
        const int32_t length = StreamReadRecord(St);
        int32_t n = 0;
        ok = length >= 4 && readCount(length, 4, n);
        for (int32_t i = 0; ok && i < n; ++i) {
            TKthma* k = NewKthma(false);
            ok = k->LoadRecord(St);
            // A parcel stored without an id takes a fresh one, so that ids
            // stay unique; an exhausted broker is a damaged block.
            try {
                // Asked after the record is read, since only then is it known whether the parcel
                // brought an id of its own.
                if (k->ID() == NoKthmaID)
                    k->SetID(fKthmIDBroker.Allocate());
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (ok) {
            const int32_t labels = StreamReadRecord(St);
            ok = labels >= 4 && readCount(labels, 20, n);
            for (int32_t i = 0; ok && i < n; ++i) {
                // The label is put in the grid empty and filled afterwards. If the read breaks off
                // it keeps a NaN position, and the load reports failure.
                TTextGridItem* l = fVertexLabels.Items.AddAfterLast(std::string(), polyra::vcVector2(NaN, NaN));
                TVector2 p{NaN, NaN};
                ok = ReadVector(St, p);
                std::string text;
                if (ok)
                    StreamReadAnsiText(text, St);
                l->Point = polyra::vcVector2(p.X, p.Y);
                l->SetText(text);
            }
            StreamEndRecord(St);
        }
        StreamEndRecord(St);
    }
    // 3: the zones and the work's level.
    if (ok) {
        const int32_t length = StreamReadRecord(St);
        int32_t n = 0;
        ok = length >= 4 && readCount(length, 4, n);
        for (int32_t i = 0; ok && i < n; ++i)
            ok = NewApal(TApalLevel::apalUser)->LoadRecord(St);
        int32_t level = 0;
        // A level that cannot be read is a failure, but a value other than 0 or 1 is not: the work
        // then keeps the level it has.
        if (ok && (ok = St.Read(&level, 4) == 4) && (level == 0 || level == 1))
            fApalLevel = static_cast<TApalLevel>(level);
        StreamEndRecord(St);
    }
    // 4: the old-road zones.
    if (ok) {
        const int32_t length = StreamReadRecord(St);
        int32_t n = 0;
        ok = length >= 4 && readCount(length, 4, n);
        for (int32_t i = 0; ok && i < n; ++i)
            ok = NewOldRoad()->LoadRecord(St);
        StreamEndRecord(St);
    }
    // 5: the burden zones and the extra points.
    if (ok) {
        const int32_t length = StreamReadRecord(St);
        int32_t n = 0;
        ok = length >= 4 && readCount(length, 4, n);
        for (int32_t i = 0; ok && i < n; ++i)
            ok = NewEpiv()->LoadRecord(St);
        bool extra = false;
        // A record that ends before this flag is accepted as having no extra points, because the
        // failed read does not touch ok.
        if (ok && ReadBool(St, extra) && extra) {
            const int32_t points = StreamReadRecord(St);
            ok = points >= 4 && readCount(points, 4, n);
            for (int32_t i = 0; ok && i < n; ++i) {
                int32_t c = 0;
                // Each line's count is held against the length of the whole record, at 16 bytes a
                // point: a record of 84 bytes allows at most 5 points in a line.
                ok = readCount(points, 16, c);
                TVertexList* l = ok ? fEpivExtraPoints.NewLine(false) : nullptr;
                for (int32_t j = 0; ok && j < c; ++j) {
                    TVector2 p{NaN, NaN};
                    // The index -2 is the mark the calculator gives its refinement points. It is
                    // not stored, so it is set again here.
                    if ((ok = ReadVector(St, p)))
                        l->AddAfterLast(p)->KthmIndex = -2;
                }
            }
            StreamEndRecord(St);
        }
        StreamEndRecord(St);
    }
    // 6: the print options.
    ok = ok && fPrintOptions.LoadFromStream(St);
    // 7, 8: the axes.
    bool axes = false;
    // As with the extra points, a stream that ends here is read as a work without axes and the
    // result stays true.
    if (ok && ReadBool(St, axes) && axes) {
        const int32_t length = StreamReadRecord(St);
        int32_t n = 0;
        ok = length >= 4 && readCount(length, 4, n);
        for (int32_t i = 0; ok && i < n; ++i)
            ok = NewApalBaseLine(-1)->LoadRecord(St);
        StreamEndRecord(St);
    }
    // The parcels and labels were filled after they joined the grids, so limits worked out earlier
    // no longer fit. This runs after a failed load as well.
    fKthmLabelsView.SetLimitsInvalidated(true);
    fVertexLabelsView.SetLimitsInvalidated(true);
    return ok;
}

// Connects the parcels work to the project and the plan: how to make one for a project, and which
// items the views draw, print and snap to. The hooks look the work up in the project at each call
// and hold no pointer to it.
void RegisterParcelsWork(vialtro::TProjectModelRegistry& Registry)
{
    Registry.ParcelsWork = [](vialtro::TProject& Project) -> std::unique_ptr<vialtro::TProjectModel> {
        return std::make_unique<TKthmErgo>(&Project);
    };
    // The plan views show the work's items above the roads.
    vialtro::PlanContentsHooks().ParcelItems = [](vialtro::TProject& Project, bool SelectableOnly, bool WithLabels) {
        std::vector<vialtro::TGrxItem*> items;
        if (auto* work = dynamic_cast<TKthmErgo*>(Project.KthmErgo.get())) {
            work->FillGrxList(items, SelectableOnly, WithLabels);
            // FillGrxList leaves out only the names when told to, so the view of the vertex
            // numbers has to be removed here.
            if (!WithLabels)
                std::erase_if(items, [](vialtro::TGrxItem* i) { return dynamic_cast<TTextGridView*>(i) != nullptr; });
        }
        return items;
    };
    vialtro::PlanContentsHooks().ParcelPrintItems = [](vialtro::TProject& Project) {
        auto* work = dynamic_cast<TKthmErgo*>(Project.KthmErgo.get());
        return work ? work->PrintItems() : std::vector<vialtro::TGrxItem*>{};
    };
    vialtro::PlanContentsHooks().SnapParcels = [](vialtro::TProject& Project, vialtro::TGrx& Grx, double X, double Y,
                                                  double& SX, double& SY, int& Code, vialtro::TGrxItem*& Item) {
        auto* work = dynamic_cast<TKthmErgo*>(Project.KthmErgo.get());
        // With no work, or a hidden one, the distance is infinite and the caller's position, code
        // and item are not touched.
        if (!work || !work->ViewOptions.Visible)
            return std::numeric_limits<double>::infinity();
        // Starts at the mouse position, so when nothing is near enough the caller gets its own
        // point back along with an infinite distance.
        TVector2 at{X, Y};
        int32_t res = 150;
        const double d = work->SnapOnItem(Grx, TVector2{X, Y}, at, Item, res);
        SX = at.X;
        SY = at.Y;
        Code = res;
        return d;
    };
}

}  // namespace vialtro::parcels

/*
 * Builds a road set's cross-section set, loads and saves it, and answers what printing, the
 * typical sections and the mass-haul curve ask of it. The works catalogue is made first and later
 * refilled in place, because the sections' view of works, the earthworks tables and the print job
 * are built on that one object. Load takes the set block first and the sections near the end; Save
 * settles the edited typical section's position before the set block is written. Sections name
 * their typical section by id, so deleting or counting walks the station index.
 */
#include "sections/project/sec_project_model.h"
#include "sections/project/set_index_state.h"
#include "sections/project/set_lists_state.h"

#include "core/case_fold.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/foreign_blocks.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "sections/earthworks/xom_run.h"
#include "sections/typical/typ_editing.h"
#include "sections/typical/typ_typikh.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/section_index.h"
#include "sections/land_take.h"
#include "sections/works_catalogue.h"
#include "sections/works/set_defaults.h"

#include <set>

namespace vialtro {

namespace {

// The name the typical-section diagrams carry after their kind's.
constexpr const char* TypDiagramsSuffix = " [T]";
// The family of topsoil lines, which the free typical-section section never
// keeps from one typical section to the next.
constexpr int32_t TopsoilFamily = 3;

// Files before this version kept the road's diagrams under the set.
constexpr double FirstFileVersionWithRoadDiagrams = 1.02;

// The works and families of a catalogue as the sections ask them: a code
// the catalogue does not hold gives its default work or family.
class TCatalogueWorks final : public TSectionWorks {
public:
    // Holds the catalogue by reference: it must outlive this object, and a catalogue refilled by
    // Load is seen here at once.
    explicit TCatalogueWorks(const TErgasies& catalogue) : FCatalogue(catalogue) {}
    RSectionWork Ergasia(int32_t eCode) const override
    {
        const TErgasiaItem& e = FCatalogue.Ergasia(eCode);
        return {e.eCode(), e.fCode(), e.Name};
    }
    RSectionFamily Family(int32_t fCode) const override
    {
        const TFamilyItem& f = FCatalogue.Family(fCode);
        // The third value says whether the family has a target at all; a TargetfCode of 0 means
        // none.
        return {f.fCode(), f.Name, f.TargetfCode != 0, f.TargetfCode, f.TargetTrimFunction};
    }

private:
    const TErgasies& FCatalogue;
};

// The range handed to MakeDefaults comes from the first diagram, so that added diagrams span the
// same stations. A first diagram with end points at 0 and 25 gives 0 to 25; no diagram, or one
// with fewer than two points, gives 0 to 10, the range of a new set.
void CompleteTypDiagrams(TDiagrammata& diagrams)
{
    const TDiagramma* first = diagrams.GetDiagramma(0);
    if (!first || first->Count() < 2)
        diagrams.MakeDefaults(0, 10, TypDiagramsSuffix);
    else
        diagrams.MakeDefaults(first->Points().front().X, first->Points().back().X, TypDiagramsSuffix);
}

}  // namespace

TSecProjectModel::TSecProjectModel(TCloneable* aOwner) : TSec(aOwner)
{
    Ergasies = std::make_unique<TErgasies>(this);
    Ergasies->Defaults();
    FWorks = std::make_unique<TCatalogueWorks>(*Ergasies);
    TypDiagrammata = std::make_unique<TDiagrammata>(Project());
    TypDiagrammata->MakeDefaults(0, 10, TypDiagramsSuffix);
    LibGfx.Owner = this;
    ToixiaLib.Owner = this;
    PrintPrefs.DefValues();
    TypikesDefaults();
    // TypikesDefaults has just linked the free section to the second typical section. This moves
    // the link to the first and, unlike that call, copies its fields too.
    AssignTypikh(*TypDiatomh, TypikhAt(0), true);
    for (size_t i = 0; i < Mso.size(); ++i) {
        // Sides count from 1: entry 0, the left barrier, gets 1 and entry 1, the right one, gets
        // 2.
        Mso[i].side = static_cast<int32_t>(i) + 1;
        Mso[i].Default();
    }
    Xomatismoi = std::make_unique<TXomPinakes>(this, Ergasies.get());
    Xomatismoi->NewPinakas();
    Printing = std::make_unique<TD_Ektyp>(*this, PrintPrefs, *Ergasies);
    // The typical section is looked up by id at each call and no pointer is stored, so one deleted
    // in the meantime gives nullptr instead of a dangling pointer.
    Printing->Sheet.TypicalOf = [this](const TDiatomh& d) -> const TTypikh* { return TypikhById(d.TypikhId); };
    Printing->RoadDiagrams = [this]() -> const IRoadSetDiagramsRead* { return Diagrammata(); };
    // Shared by the two callbacks below, which each keep a copy. It goes through the project at
    // every call and gives nullptr when the set has no project or the project no manager.
    const auto roadSet = [this](int32_t id) -> const TRoadSet* {
        const TProject* project = Project();
        return project && project->Manager ? project->Manager->RoadSetById(id) : nullptr;
    };
    Printing->Sheet.RoadSetName = [roadSet](int32_t id) {
        const TRoadSet* set = roadSet(id);
        return set ? set->Name : std::string();
    };
    // A composite section's member roads draw their axes from their own
    // road sets' diagrams.
    Printing->Sheet.RoadDiagrams = [roadSet](int32_t id) -> const IRoadSetDiagramsRead* {
        const TRoadSet* set = roadSet(id);
        return set ? DiagramsReadOf(*set) : nullptr;
    };
    // A section printed before its land take was made gets it first.
    Printing->Sheet.FillLandTake = [](TDiatomh& d, TCurve& kat) { FillKatastroma(d, kat); };
}

void TSecProjectModel::TypikesDefaults()
{
    auto earthworks = std::make_unique<TTypikh>(this);
    earthworks->DefaultPranh();
    earthworks->DefaultXom();
    AddTypikh(std::move(earthworks));
    auto layers = std::make_unique<TTypikh>(this);
    layers->DefaultPranh();
    layers->Default3Str();
    // The list owns the typical section from here on; the reference stays good while it is in the
    // list. The free section takes its id and name below, but none of its settings, since
    // UpdateFields is false.
    TTypikh& second = AddTypikh(std::move(layers));
    if (TypDiatomh)
        AssignTypikh(*TypDiatomh, &second, false);
}

void TSecProjectModel::LoadDefaultLibraries()
{
    LoadDefaultDrawings(LibGfx);
    LoadDefaultWalls(ToixiaLib);
    FDefaultWallsOffered = true;
}

bool TSecProjectModel::OfferDefaultWalls()
{
    if (FDefaultWallsOffered)
        return false;
    // Set before the library is looked at or the file read, so a library that already has tables,
    // a missing file and a failed read each use up the one offer.
    FDefaultWallsOffered = true;
    if (ToixiaLib.Count() > 0)
        return false;
    try {
        if (LoadDefaultWalls(ToixiaLib) <= 0 || ToixiaLib.Count() == 0)
            return false;
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    if (TProject* project = Project())
        project->MarkChanged();
    return true;
}

// Empties the whole library, whatever is in it, so it fits only while the library holds nothing
// but the offered walls. WasMarked has to be taken before OfferDefaultWalls, which marks the
// project itself.
void TSecProjectModel::WithdrawDefaultWalls(bool WasMarked)
{
    ToixiaLib.Clear();
    FDefaultWallsOffered = false;
    if (TProject* project = Project())
        project->ForceSave = WasMarked;
}

bool TSecProjectModel::ReadBarrierDefinitions(TStream& St)
{
    LoadMsoPair(Mso, St);
    return true;
}

void TSecProjectModel::WriteBarrierDefinitions(TStream& St) const { SaveMsoPair(Mso, St); }

TSecProjectModel::~TSecProjectModel()
{
    // The sections go before the catalogue and the typical sections they
    // name.
    TypDiatomh.reset();
    SecIndex.Clear();
    Typikes.Clear();
}

std::string TSecProjectModel::SetRoadDescription() const
{
    if (!Options.RoadDescription.empty())
        return Options.RoadDescription;
    const TProject* project = Project();
    const TRoadSet* roadSet = project && project->Manager ? project->Manager->RoadSetById(RoadSetId()) : nullptr;
    return roadSet ? roadSet->Name : std::string();
}

TCloneable* TSecProjectModel::ListsState()
{
    // Made once and kept, so that every step of a history refers to the same object. The set owns
    // it; callers get a plain pointer.
    if (!FListsState)
        FListsState = std::make_unique<TSecSetListsState>(this);
    return FListsState.get();
}

std::vector<TCloneable*> TSecProjectModel::StepObjects()
{
    std::vector<TCloneable*> list{ListsState()};
    if (Diatomh)
        list.push_back(Diatomh);
    // The shown section is already in the list when there is one, even if the index does not hold
    // it; skipping it here keeps it from being recorded twice in one step.
    for (int32_t i = 0; i < SecIndex.Count(); ++i)
        if (const TIndexItem* entry = SecIndex.GetItem(i); entry && entry->Diatomh && entry->Diatomh.get() != Diatomh)
            list.push_back(entry->Diatomh.get());
    return list;
}

// Call it before the command changes anything: the clone taken here is the state that undo returns
// to. Null entries are passed over.
void RecordStepObjects(TUndo& Undo, const std::vector<TCloneable*>& Objects, bool ByHand)
{
    for (TCloneable* o : Objects) {
        if (!o)
            continue;
        auto* section = dynamic_cast<TDiatomh*>(o);
        // Read before AddModified and put back after it, so that recording alone does not count as
        // a hand edit. The old value is restored, not cleared: a section edited by hand earlier
        // keeps its mark.
        const bool edited = section && section->HandEdited;
        Undo.AddModified(o, o->CloneObject(nullptr));
        if (section && !ByHand)
            section->HandEdited = edited;
    }
}

TSecIndexState& TSecProjectModel::IndexState()
{
    if (!FIndexState)
        FIndexState = std::make_unique<TSecIndexState>(this);
    return *FIndexState;
}

// Appends to List without clearing it. Sections without a history are left out, and the free
// typical-section section's history comes last.
void TSecProjectModel::AddHistories(std::vector<TUndo*>& List) const
{
    for (int32_t i = 0; i < SecIndex.Count(); ++i)
        if (const TIndexItem* entry = SecIndex.GetItem(i); entry && entry->Diatomh && entry->Diatomh->SecUndo)
            List.push_back(entry->Diatomh->SecUndo.get());
    if (TypDiatomh && TypDiatomh->SecUndo)
        List.push_back(TypDiatomh->SecUndo.get());
}

void TSecProjectModel::SetRoadSetId(int32_t roadSetId)
{
    TSec::SetRoadSetId(roadSetId);
    // The typical diagrams belong to this set and not to the road set, so they need the new id
    // separately; Load sets it again after reading them.
    TypDiagrammata->SetRoadSetId(roadSetId);
}

const TDiagrammata* TSecProjectModel::TypCurDiagrammata() const
{
    if (State() == ssTypicals)
        return TypDiagrammata.get();
    return Diagrammata();
}

TDiagrammata* TSecProjectModel::Diagrammata() const
{
    const TRoadSet* roadSet = GetRoadSet();
    // The cast gives nullptr both when the road set has no diagrams yet and when they are of
    // another type, so callers have to test the result.
    return roadSet ? dynamic_cast<TDiagrammata*>(roadSet->Diagrammata.get()) : nullptr;
}

std::vector<TSectionStation> TSecProjectModel::SectionStations() const
{
    std::vector<TSectionStation> stations;
    stations.reserve(static_cast<size_t>(SecIndex.Count()));
    // Name and station come from the index entry itself, whereas SectionStation and SectionName
    // prefer the section's own values when it is there.
    for (const TIndexItem* entry : SecIndex)
        stations.push_back({entry->Name, entry->KmAA});
    return stations;
}

// ---- the mass-haul curve's sections ----

namespace {

// The mass-table columns of fill and cut of the works catalogue.
constexpr int32_t FillColumn = 1;
constexpr int32_t CutColumn = 2;

}  // namespace

// An index holding just the placeholder has a Count of 1 and gives 0 here; one with three real
// sections gives 3.
int32_t TSecProjectModel::SectionCount() const
{
    const int32_t n = SecIndex.Count();
    return n > 0 && SecIndex[0]->IsPlaceholder() ? n - 1 : n;
}

// Expects i from 0 to SectionCount() - 1 and does not check it. With a placeholder in front, i = 0
// reads SecIndex[1].
const TIndexItem& TSecProjectModel::MassHaulEntry(int32_t i) const
{
    // The index is in station order: the placeholder, when there, is first.
    const int32_t first = SecIndex.Count() > 0 && SecIndex[0]->IsPlaceholder() ? 1 : 0;
    return *SecIndex[first + i];
}

double TSecProjectModel::SectionStation(int32_t i) const
{
    const TIndexItem& e = MassHaulEntry(i);
    return e.Diatomh ? e.Diatomh->KmAA() : e.KmAA;
}

std::string TSecProjectModel::SectionName(int32_t i) const
{
    const TIndexItem& e = MassHaulEntry(i);
    return e.Diatomh ? e.Diatomh->Name() : e.Name;
}

// A computed area of 12.5 with 1.5 added gives 14.0. A missing section or column gives 0, the same
// as a true zero, so SectionComputed has to be asked to tell them apart.
double TSecProjectModel::MassHaulArea(int32_t i, int32_t sCode) const
{
    const TIndexItem& e = MassHaulEntry(i);
    const TCalcedSthlh* c = e.Diatomh ? CalcedValue(*e.Diatomh, sCode) : nullptr;
    return c ? c->Embado + c->ePlus : 0.0;
}

double TSecProjectModel::SectionCut(int32_t i) const { return MassHaulArea(i, CutColumn); }

bool TSecProjectModel::SectionComputed(int32_t i) const
{
    const TIndexItem& e = MassHaulEntry(i);
    return e.Diatomh && e.Diatomh->CalcOk;
}

double TSecProjectModel::SectionFill(int32_t i) const { return MassHaulArea(i, FillColumn); }

// The cast is unchecked: Typikes must hold nothing but TTypikh objects, as AddTypikh and Load see
// to.
TTypikh* TSecProjectModel::TypikhAt(int32_t index) const { return static_cast<TTypikh*>(Typikes.Item(index)); }

TSecMsgOwner* TSecProjectModel::TypikhMsgOwner(int32_t id) const { return TypikhById(id); }

TTypikh* TSecProjectModel::TypikhById(int32_t id) const
{
    for (int32_t i = 0; i < Typikes.Count(); ++i)
        if (Typikes[i]->id == id)
            return TypikhAt(i);
    return nullptr;
}

TTypikh* TSecProjectModel::TypikhByName(const std::string& aName) const
{
    const std::string folded = FoldCase(aName);
    for (int32_t i = 0; i < Typikes.Count(); ++i)
        if (FoldCase(TypikhAt(i)->Name()) == folded)
            return TypikhAt(i);
    return nullptr;
}

// Takes ownership and makes this set the owner, whatever owner the typical section was made with.
TTypikh& TSecProjectModel::AddTypikh(std::unique_ptr<TTypikh> typ)
{
    TTypikh* t = typ.release();
    t->Owner = this;
    Typikes.Add(t);
    return *t;
}

// MeTypikh is left as it is, so the link alone does not make a section follow the typical section;
// TypikhUsedBy and DelTypikh ask for both. A null aTypikh sets the id to -1 and copies no fields.
void TSecProjectModel::AssignTypikh(TDiatomh& aDia, TTypikh* aTypikh, bool UpdateFields)
{
    aDia.Errors = Errors.get();
    aDia.TypikhId = aTypikh ? aTypikh->id : -1;
    // The free section is recognised by its address. Its topsoil lines go even when aTypikh is
    // null, while its name then stays.
    if (&aDia == TypDiatomh.get()) {
        if (aTypikh)
            aDia.SetName(aTypikh->Name());
        aDia.DelCurveByFKS(-1, TopsoilFamily, 0, 0);
    }
    if (!UpdateFields || !aTypikh)
        return;
    aDia.DyoKladoi = aTypikh->DyoKladoi;
    aDia.FytDepth = aTypikh->FytDepth;
    aDia.FytType = aTypikh->FytType;
    aDia.FytEpixLeft = aTypikh->FytEpixLeft;
    aDia.FytEpixRight = aTypikh->FytEpixRight;
    aDia.FytOrygLeft = aTypikh->FytOrygLeft;
    aDia.FytOrygRight = aTypikh->FytOrygRight;
    aDia.FytYfistamenosDel = aTypikh->FytYfistamenosDel;
    aDia.AxesRef = aTypikh->AxesRef;
    aDia.EpilSxediaApplySingle = aTypikh->EpilSxediaApplySingle;
    aDia.EpilSxediaApplyDouble = aTypikh->EpilSxediaApplyDouble;
}

int32_t TSecProjectModel::TypikhUsedBy(const TTypikh& tTyp) const
{
    int32_t n = 0;
    for (const TIndexItem* entry : SecIndex)
        if (const TDiatomh* d = entry->Diatomh.get(); d && d->MeTypikh == 1 && d->TypikhId == tTyp.id)
            ++n;
    return n;
}

void TSecProjectModel::DelTypikh(TTypikh* tTyp)
{
    // A null pointer or a typical section of another set is turned away before anything is saved
    // or unlinked.
    if (!tTyp || Typikes.IndexOf(tTyp) < 0)
        return;
    SaveDiatomh();
    // Sections that merely keep the id while using their own points (MeTypikh 0) are not touched.
    for (TIndexItem* entry : SecIndex)
        if (TDiatomh* d = entry->Diatomh.get(); d && d->MeTypikh == 1 && d->TypikhId == tTyp->id) {
            d->MeTypikh = 0;
            d->TypikhId = -1;
        }
    if (TypDiatomh && TypDiatomh->TypikhId == tTyp->id)
        TypDiatomh->TypikhId = -1;
    // This frees tTyp, so every comparison with its id has to come before it.
    Typikes.Remove(tTyp);
    ReloadDiatomh();
}

// Gathers the codes in one pass and then marks the catalogue, clearing stale marks as well. Curves
// of codes 5, 5 and 12 set Used on works 5 and 12, clear it on work 7 and leave work -1 alone.
void TSecProjectModel::CheckCurvesErgasies()
{
    std::set<int32_t> used;
    for (const TIndexItem* entry : SecIndex)
        if (const TDiatomh* d = entry->Diatomh.get())
            for (const TCurve* c : d->Curves)
                used.insert(c->eCode());
    for (TErgasiaItem* e : Ergasies->Ergasies)
        if (e->eCode() >= 0)
            e->Used = used.count(e->eCode()) > 0;
}

void TSecProjectModel::Load(TKesFile& archive)
{
    const std::string d = SecDescriptor();
    // Without a set block nothing further is read and the libraries, catalogue and typical
    // sections stay as they were. It also has to come first because TypicalPos, used below,
    // belongs to the set record.
    if (!LoadSetBlock(archive))
        return;
    LibGfx.Load(archive, d);
    ToixiaLib.Clear();
    ToixiaLib.Load(archive, d);
    PrintPrefs.Load(archive, d);

    // The road's diagrams of files older than the road sets' own blocks.
    if (TDiagrammata* road = Diagrammata();
        road && archive.Header().FileVersion < FirstFileVersionWithRoadDiagrams - 1e-9) {
        // A composite set takes these diagrams whatever DiagramLoadPriority says; an ordinary one
        // takes them only when it is 1.
        if (Composite())
            road->Load(archive, d + "_Diagr", false);
        else if (DiagramLoadPriority == 1)
            road->Load(archive, d + "_Diagr", true);
    }

    TypDiagrammata->Clear();
    TypDiagrammata->Load(archive, d + "_TypDiagr", true);
    // Runs after the read so that the range of the stored diagrams is used; with none read it
    // falls back to 0 to 10.
    CompleteTypDiagrams(*TypDiagrammata);
    TypDiagrammata->SetRoadSetId(RoadSetId());

    // The lists are emptied one by one and the TErgasies object is kept, since FWorks, Xomatismoi
    // and Printing were built on it. Replacing the object would leave the reference in FWorks
    // dangling.
    Ergasies->CalcOrderOld.Clear();
    Ergasies->CalcOrder.clear();
    Ergasies->Families.Clear();
    Ergasies->Ergasies.Clear();
    Ergasies->Sthles.Clear();
    Ergasies->Load(archive, d);
    // Works and mass-table columns fall back to defaults separately, so a file with works but no
    // columns keeps its works.
    if (Ergasies->Ergasies.Count() == 0)
        Ergasies->DefaultErgasies();
    if (Ergasies->Sthles.Count() == 0)
        Ergasies->DefaultStiles();

    // Every typical-section block of the set, in directory order; the ids
    // stay as stored.
    Typikes.Clear();
    for (int32_t entry : BlocksWithPrefix(archive, d + "_Typikh")) {
        auto typ = std::make_unique<TTypikh>(this);
        // Ownership passes to the list only after a successful read; a block that fails to load is
        // freed at the end of the turn.
        if (typ->Load(archive, archive.GetBlockName(entry)))
            Typikes.Add(typ.release());
    }
    if (Typikes.Count() == 0) {
        TSec::SetState(ssSections);
        TypikesDefaults();
    }

    TypDiatomh->Set_KmAA(0);
    // The list has at least one entry by now. With three typical sections position 2 is kept,
    // while 3 or the -1 that Save may store gives the first.
    const int32_t pos = TypicalPos >= 0 && TypicalPos < Typikes.Count() ? TypicalPos : 0;
    AssignTypikh(*TypDiatomh, TypikhAt(pos), true);

    Xomatismoi->Load(archive, d);

    // Comes after the catalogue and the typical sections, which the sections refer to by code and
    // id.
    LoadSections(archive);

    if (Composite())
        Ergasies->FixErgasiesComposite();
}

void TSecProjectModel::Save(TKesFile& archive)
{
    const std::string d = SecDescriptor();
    // The position of the edited typical section goes into the set record
    // (-1 when it is not in the list); without one the position read stays.
    if (TypDiatomh && TypDiatomh->TypikhId >= 0) {
        TypicalPos = -1;
        for (int32_t i = 0; i < Typikes.Count(); ++i)
            if (Typikes[i]->id == TypDiatomh->TypikhId)
                TypicalPos = i;
    }
    // Writes the set record, so TypicalPos must be settled before this call.
    TSec::Save(archive);
    LibGfx.Save(archive, d);
    ToixiaLib.Save(archive, d);
    PrintPrefs.Save(archive, d);
    // A copy under the set's name for older readers; Load ignores it in files of version 1.02 or
    // later.
    if (TDiagrammata* road = Diagrammata())
        road->Save(archive, d + "_Diagr");
    TypDiagrammata->Save(archive, d + "_TypDiagr");
    Ergasies->Save(archive, d);
    for (int32_t i = 0; i < Typikes.Count(); ++i)
        TypikhAt(i)->SaveTypikh(archive);
    Xomatismoi->Save(archive, d);
}

namespace {

// The part of a road's cross sections a block of them holds, in words.
std::string SectionBlockPart(const TProject& project, const std::string& name)
{
    // Tries the ordinary set's prefix and then the composite one's. An empty result means that the
    // block belongs to no section set.
    for (const bool composite : {false, true}) {
        const std::optional<TRoadSetBlockName> block = RoadSetBlockName(name, composite ? "ComSec" : "Sec");
        if (!block)
            continue;
        const std::string road = project.RoadSetWords(block->RoadSetId);
        const std::string& rest = block->Rest;
        if (rest == "_Index")
            return TranslateTextFmt("Το ευρετήριο των διατομών της οδού %s", {road});
        if (BlockNameMatches(rest, "_Diatomh#")) {
            // By its station, where the set's index was read.
            if (const auto* set = dynamic_cast<const TSec*>(project.SecByRoadSetId(block->RoadSetId, composite)))
                for (const TIndexItem* entry : set->SecIndex)
                    if (entry->Diatomh && entry->Diatomh->DiaDescriptor() == name && !entry->IsPlaceholder())
                        return TranslateTextFmt("Η διατομή %s της οδού %s", {ChainageText(entry->GetKmPos()), road});
        } else if (BlockNameMatches(rest, "_Typikh#") || rest == "_TypDiagr" || rest == "_TypErgasies") {
            return TranslateTextFmt("Οι τυπικές διατομές της οδού %s", {road});
        } else if (BlockNameMatches(rest, "_XomPin#")) {
            return TranslateTextFmt("Ο πίνακας χωματουργικών της οδού %s", {road});
        } else if (rest == "_PrintPrefs") {
            return TranslateTextFmt("Οι ρυθμίσεις εκτύπωσης των διατομών της οδού %s", {road});
        } else if (rest == "_LibSxedia") {
            return TranslateTextFmt("Η βιβλιοθήκη σχεδίων των διατομών της οδού %s", {road});
        } else if (rest == "_ToixiaLib") {
            return TranslateTextFmt("Η βιβλιοθήκη τοίχων των διατομών της οδού %s", {road});
        }
        // The set itself, and its sections where no index placed them.
        return TranslateTextFmt(composite ? "Οι σύνθετες διατομές της οδού %s" : "Οι διατομές της οδού %s", {road});
    }
    return {};
}

}  // namespace

// Call it once: a second call would append the block wording and the outdated-block test again.
void RegisterSectionSet(TProjectModelRegistry& registry)
{
    registry.BlockParts.push_back(SectionBlockPart);
    // The curves of the typical-section view edit the typical sections.
    RegisterTypicalEditing();
    registry.SectionSet = [](TProject& project) -> std::unique_ptr<TSectionSetModel> {
        return std::make_unique<TSecProjectModel>(&project);
    };
    // A section set's copy of its road set's diagrams for older readers,
    // written anew by every save and read only from files older than the
    // road sets' own blocks.
    registry.OutdatedBlocks.push_back([](const std::string& name) {
        return BlockNameMatches(name, "Sec#_v#_Diagr") || BlockNameMatches(name, "ComSec#_v#_Diagr");
    });
    // Looked up each time: the set may be computed, replaced or loaded
    // after the profile.
    TLse::MassHaulSections = [](const TLse& lse) -> const IMassHaulSections* {
        const TProject* project = lse.Project();
        return project ? dynamic_cast<const TSecProjectModel*>(project->SecByRoadSetId(lse.RoadSetId(), false))
                       : nullptr;
    };
}

}  // namespace vialtro

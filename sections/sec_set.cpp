/*
 * Keeps an indexed set of cross-sections, with one of them current, and creates, finds, moves,
 * renames and deletes them. Each index entry holds its section through an owning pointer, while
 * Diatomh only borrows the current one and DiatomhId remembers an id from which ReloadDiatomh can
 * find it again. Indexed sections are built by MakeSection, whether they come from
 * EnsurePlaceholder or NewDiatByKmAA. TypDiatomh is a separate section outside the index, so walks
 * over SecIndex do not reach it.
 */
#include "sections/sec_set.h"

#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"

#include <cmath>

namespace vialtro {

TAnabOptions DefaultAnabOptions()
{
    TAnabOptions o;
    o.GroundKlishMin = 20;
    o.GroundKlishMax = 200;
    o.GroundDxMin = 1;
    o.StepXMin = 2;
    o.StepYMin = 0.5;
    o.StepKind = 2;
    o.StepX = 2.5;
    o.StepY = 1;
    o.StepKlish = 6;
    o.StepStart = 1;
    o.VertKlish = 100000;
    return o;
}

TSec::TSec(TCloneable* aOwner) : TCloneable(aOwner), SecIndex(this)
{
    Errors = std::make_unique<TSecErrorList>();
    for (size_t k = 0; k < 5; ++k) {
        Pososta[k] = PosostaDefaults[k].Percentage;
        PosostaKatal[k] = PosostaDefaults[k].ReusablePercentage;
        SyntelEpipl[k] = PosostaDefaults[k].BulkingFactor;
        PosostaName[k] = PosostaNames[k];
    }
    EnsurePlaceholder(true);
    TDiatomh* typ = nullptr;
    NewDiatByKmAA("??", 0, DiaMode::dmFree, typ);
    // A dmFree section belongs to the caller; TypDiatomh takes it over here.
    TypDiatomh.reset(typ);
    TCurve* ground = TypDiatomh->Fys();
    ground->ClearPoints();
    for (double x : {-50.0, -25.0, -10.0, -5.0, 0.0, 5.0, 10.0, 25.0, 50.0})
        ground->NewPoint(-1, spPoint, x, 0, 0);
    // Never updated from the plan road or the profile yet.
    BuildInfo.RoadBuildNo = -1;
    BuildInfo.LseBuildNo = -1;
    BuildInfo.SecBuildDate = DateTimeNow();
    Clip = std::make_unique<TCurve>(this);
}

TSec::~TSec()
{
    // The sections go before the message list they point to.
    TypDiatomh.reset();
    SecIndex.Clear();
}

void TSec::SetComposite(bool Value)
{
    // An unchanged value must stop here, since going on would replace a filled ConvList with an
    // empty one.
    if (Value == _Composite)
        return;
    _Composite = Value;
    ConvList = Value ? std::make_unique<TUniqueList>(ktInteger) : nullptr;
    RenameSectionBlocks();
}

void TSec::SetRoadSetId(int32_t Value)
{
    _RoadSetId = Value;
    RenameSectionBlocks();
}

// The ids stay the same: Setid is called again for what it does besides storing the id, after the
// set's kind or road set id has changed.
void TSec::RenameSectionBlocks()
{
    for (TIndexItem* entry : SecIndex)
        if (entry->Diatomh)
            entry->Diatomh->Setid(entry->Diatomh->id());
    if (TypDiatomh)
        TypDiatomh->Setid(TypDiatomh->id());
}

// A composite set with road set id 3 and version 2 gives "ComSec3_v2"; a plain one gives
// "Sec3_v2".
std::string TSec::SecDescriptor() const
{
    return (_Composite ? "ComSec" : "Sec") + std::to_string(_RoadSetId) + "_v" + std::to_string(_RoadVer);
}

TRoadSet* TSec::GetRoadSet() const
{
    const TProject* project = Project();
    return project && project->Manager ? project->Manager->RoadSetById(_RoadSetId) : nullptr;
}

double TSec::SetStartKilometer() const
{
    const TRoadSet* roadSet = GetRoadSet();
    return roadSet ? roadSet->Options.StartKilometer : 0;
}

// Puts a new section into the entry, destroying any it held. The link back through Index is what
// NextDiatomh, PrevDiatomh and MoveSectionTo rely on.
TDiatomh* TSec::MakeSection(TIndexItem& entry, bool composite, TSectionMaking making)
{
    entry.Diatomh = std::make_unique<TDiatomh>(this, composite, making);
    TDiatomh* d = entry.Diatomh.get();
    d->Index = &entry;
    d->Setid(entry.id);
    d->Set_KmAA(entry.KmAA);
    d->SetName(entry.Name);
    return d;
}

// Returns the new section only when it had to make one; nullptr also means that the set already
// has entries.
TDiatomh* TSec::EnsurePlaceholder(bool needSave)
{
    if (SecIndex.Count() > 0)
        return nullptr;
    TIndexItem* entry = SecIndex.NewItem("??", UnsetKmAA);
    if (!entry)
        return nullptr;
    TDiatomh* d = MakeSection(*entry, _Composite);
    d->NeedSave = needSave;
    Diatomh = d;
    DiatomhId = d->id();
    return d;
}

// Removes the first placeholder if it is blank, and only while another entry remains. A
// placeholder with Embada or with points in a curve ends the search with false.
bool TSec::DropEmptyPlaceholder()
{
    if (SecIndex.Count() < 2)
        return false;
    for (int32_t i = 0; i < SecIndex.Count(); ++i) {
        const TIndexItem* entry = SecIndex[i];
        if (!entry->IsPlaceholder())
            continue;
        if (const TDiatomh* d = entry->Diatomh.get()) {
            if (d->Embada.Count() > 0)
                return false;
            for (int32_t c = 0; c < d->Curves.Count(); ++c)
                if (d->Curves[c]->Count() > 0)
                    return false;
        }
        // Deleting shifts the later indices, so the loop must not go on after it.
        DelDiatByIndex(i);
        return true;
    }
    return false;
}

// With dmFree the caller owns aDia, which gets no index entry, and the position is not checked. In
// other modes the index owns it and aDia is borrowed. On false aDia is nullptr.
bool TSec::NewDiatByKmAA(const std::string& aName, double aKmAA, DiaMode aMode, TDiatomh*& aDia)
{
    aDia = nullptr;
    if (aMode == DiaMode::dmFree) {
        aDia = new TDiatomh(this, false);
        aDia->Set_KmAA(aKmAA);
        aDia->SetName(aName);
        return true;
    }
    if (!std::isfinite(aKmAA))
        return false;
    TIndexItem* entry = SecIndex.NewItem(aName, aKmAA);
    if (!entry)
        return false;
    aDia = MakeSection(*entry, _Composite);
    return true;
}

// Takes a position that includes the road set's start: with a start of 1000, 1250 is stored as
// 250. Without a road set the start counts as 0.
bool TSec::NewDiatByKmPos(const std::string& aName, double aKmPos, DiaMode aMode, TDiatomh*& aDia)
{
    return NewDiatByKmAA(aName, aKmPos - SetStartKilometer(), aMode, aDia);
}

// The history reset is that of the section being entered, not of the one left. A null d leaves no
// current section. DiatomhId is not touched; callers that need it in step set it themselves.
void TSec::MakeCurrent(TDiatomh* d)
{
    // Only a change of the current section starts its history afresh: a
    // lookup of the section being edited keeps its undo steps.
    // Steps the history drops that the file has not got leave the project
    // changed.
    if (d && d != Diatomh && d->SecUndo) {
        if (!d->SecUndo->AtSavedPos())
            if (TProject* project = d->Project())
                project->MarkChanged();
        d->SecUndo->Reset();
    }
    Diatomh = d;
}

TDiatomh* TSec::GetCSectionByIndex(int32_t indexpos)
{
    const TIndexItem* entry = SecIndex.GetItem(indexpos);
    return entry ? entry->Diatomh.get() : nullptr;
}

TDiatomh* TSec::GetCSectionById(int32_t aid) { return GetCSectionByIndex(SecIndex.idExist(aid)); }

void TSec::DelDiatById(int32_t aid) { DelDiatByIndex(SecIndex.idExist(aid)); }

// The links go while the section still exists, and Diatomh is cleared before Delete destroys what
// it points to. DiatomhId keeps its value.
void TSec::DelDiatByIndex(int32_t aIndex)
{
    TIndexItem* entry = SecIndex.GetItem(aIndex);
    if (!entry)
        return;
    DelCrossSectionLinks(entry->Diatomh.get());
    if (Diatomh == entry->Diatomh.get())
        Diatomh = nullptr;
    SecIndex.Delete(aIndex);
}

// Leaves the set without even a placeholder; TypDiatomh stays.
void TSec::ClearDiatomesFromMem()
{
    SecIndex.Clear();
    Diatomh = nullptr;
    DiatomhId = -1;
}

bool TSec::HoldsHandEdits() const
{
    for (const TIndexItem* entry : SecIndex)
        if (entry->Diatomh && entry->Diatomh->HandEdited)
            return true;
    return false;
}

void TSec::SaveDiatomh() { DiatomhId = Diatomh ? Diatomh->id() : -1; }

// Falls back to the first section after the error box; in an empty set the current section becomes
// null and the id -1.
void TSec::ReloadDiatomh()
{
    TDiatomh* d = GetCSectionById(DiatomhId);
    if (!d) {
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε η διατομή με Id %s", {std::to_string(DiatomhId)}),
                       TMsgKind::Error);
        d = GetCSectionByIndex(0);
        DiatomhId = d ? d->id() : -1;
    }
    MakeCurrent(d);
}

void TSec::NextDiatomh()
{
    // Without a current indexed section the position is -1 and nothing moves. With 3 sections,
    // position 2 is the last, as 2 + 1 reaches the count.
    const int32_t at = Diatomh && Diatomh->Index ? SecIndex.IndexOf(Diatomh->Index) : -1;
    if (at < 0 || at + 1 >= SecIndex.Count())
        return;
    MakeCurrent(GetCSectionByIndex(at + 1));
    DiatomhId = Diatomh->id();
}

void TSec::PrevDiatomh()
{
    const int32_t at = Diatomh && Diatomh->Index ? SecIndex.IndexOf(Diatomh->Index) : -1;
    // Covers both the first section (0) and no indexed current section (-1).
    if (at <= 0)
        return;
    MakeCurrent(GetCSectionByIndex(at - 1));
    DiatomhId = Diatomh->id();
}

// The index moves first, and the section takes the new km only if that succeeded, so the two keep
// agreeing. Sections without an index entry are refused.
bool TSec::MoveSectionTo(TDiatomh& section, double km)
{
    if (!section.Index || !SecIndex.MoveTo(section.Index, km))
        return false;
    section.Set_KmAA(km);
    return true;
}

// Changes the name in the index only; the section's own name is left alone. An unknown id does
// nothing.
void TSec::RenameIndexEntry(int32_t id, const std::string& name)
{
    if (TIndexItem* entry = SecIndex.GetItem(SecIndex.idExist(id)))
        entry->Name = name;
}

}  // namespace vialtro

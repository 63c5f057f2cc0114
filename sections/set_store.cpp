// The blocks of a cross-section set in the project file: the set block
// with the set record, the index block and one block per section, all
// named after the set's descriptor.
#include "sections/sec_set.h"

#include "core/case_fold.h"
#include "core/error.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/keyed_list.h"

#include <algorithm>

namespace vialtro {

std::vector<int32_t> BlocksWithPrefix(const TKesFile& AF, std::string_view prefix)
{
    const std::string folded = FoldCase(prefix);
    std::vector<int32_t> entries;
    for (int32_t i = 0; i < AF.FileCount(); ++i) {
        const std::string name = FoldCase(AF.FileName(i));
        if (name.size() >= folded.size() && name.compare(0, folded.size(), folded) == 0)
            entries.push_back(AF.FileEntry(i));
    }
    return entries;
}

void TSec::SaveSetRecord(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(Options.RoadDescription);
    w.Int32(DiatomhId);
    for (const std::string& n : PosostaName)
        w.AnsiText(n);
    for (double v : PosostaKatal)
        w.Double(v);
    for (double v : SyntelEpipl)
        w.Double(v);
    w.Int32(TypicalPos);
    w.Int32(_State);
    w.Double(Options.EpErisma[0]);
    w.Double(Options.EpErisma[1]);
    w.Double(Options.EpNorm[0]);
    w.Double(Options.EpNorm[1]);
    w.Double(Options.EpiklDiff);
    w.Double(Options.MaxPaginaKlish);
    w.Double(Options.MaxEpiklish);
    w.Int32(BuildInfo.RoadBuildNo);
    w.Int32(BuildInfo.LseBuildNo);
    w.Int32(BuildInfo.SecBuildNo);
    w.Int32(BuildReserved);
    w.Double(BuildInfo.RoadBuildDate);
    w.Double(BuildInfo.LseBuildDate);
    w.Double(BuildInfo.SecBuildDate);
    w.Double(Options.PlatosCirc[0]);
    w.Double(Options.PlatosCirc[1]);
    w.Double(SetStartKilometer());
    w.Double(AnabOptions.GroundKlishMin);
    w.Double(AnabOptions.GroundDxMin);
    w.Int32(AnabOptions.StepKind);
    w.Double(AnabOptions.StepX);
    w.Double(AnabOptions.StepY);
    w.Double(AnabOptions.StepKlish);
    w.Int32(AnabOptions.StepStart);
    w.Double(AnabOptions.GroundKlishMax);
    w.Double(AnabOptions.StepXMin);
    w.Double(AnabOptions.StepYMin);
    w.Double(Options.EpiklOuterCurve);
    w.Int32(Options.EpiklErismaType);
    w.Bool(_Composite);
    w.Double(Options.MSOHeight);
    w.Double(Options.MSOMinLength);
    w.Double(Options.MSODistBetween);
    w.Double(Options.EpiklStrag);
    w.Bool(FirstCheckEpix);
    for (double v : Pososta)
        w.Double(v);
    w.Double(AnabOptions.VertKlish);
    StreamEndRecord(St);
}

void TSec::LoadSetRecord(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    TRecordReader r(St, length);
    r.Text(Options.RoadDescription);
    r.Int32(DiatomhId);
    for (std::string& n : PosostaName)
        r.Text(n);
    for (double& v : PosostaKatal)
        r.Double(v);
    for (double& v : SyntelEpipl)
        r.Double(v);
    TypicalPos = 0;
    r.Int32(TypicalPos);
    r.Int32(_State);
    r.Double(Options.EpErisma[0]);
    r.Double(Options.EpErisma[1]);
    r.Double(Options.EpNorm[0]);
    r.Double(Options.EpNorm[1]);
    r.Double(Options.EpiklDiff);
    r.Double(Options.MaxPaginaKlish);
    r.Double(Options.MaxEpiklish);
    r.Int32(BuildInfo.RoadBuildNo);
    r.Int32(BuildInfo.LseBuildNo);
    r.Int32(BuildInfo.SecBuildNo);
    r.Int32(BuildReserved);
    r.Double(BuildInfo.RoadBuildDate);
    r.Double(BuildInfo.LseBuildDate);
    r.Double(BuildInfo.SecBuildDate);
    r.Double(Options.PlatosCirc[0]);
    r.Double(Options.PlatosCirc[1]);
    double start = SetStartKilometer();
    r.Double(start);
    if (TRoadSet* roadSet = GetRoadSet())
        roadSet->Options.StartKilometer = start;
    r.Double(AnabOptions.GroundKlishMin);
    r.Double(AnabOptions.GroundDxMin);
    r.Int32(AnabOptions.StepKind);
    r.Double(AnabOptions.StepX);
    r.Double(AnabOptions.StepY);
    r.Double(AnabOptions.StepKlish);
    r.Int32(AnabOptions.StepStart);
    r.Double(AnabOptions.GroundKlishMax);
    r.Double(AnabOptions.StepXMin);
    r.Double(AnabOptions.StepYMin);
    r.Double(Options.EpiklOuterCurve);
    r.Int32(Options.EpiklErismaType);
    bool composite = _Composite;
    r.Bool(composite);
    r.Double(Options.MSOHeight);
    r.Double(Options.MSOMinLength);
    r.Double(Options.MSODistBetween);
    r.Double(Options.EpiklStrag);
    r.Bool(FirstCheckEpix);
    for (double& v : Pososta)
        r.Double(v);
    AnabOptions.VertKlish = 100000;
    r.Double(AnabOptions.VertKlish);
    StreamEndRecord(St);
    SetComposite(composite);
}

void TSec::Save(TKesFile& AF)
{
    const std::string d = SecDescriptor();
    {
        TRecordStream s = TRecordStream::CreateNew(AF, d);
        SaveSetRecord(s);
        if (!BarriersInTail)
            WriteBarrierDefinitions(s);
        if (!SetBlockTail.empty())
            s.WriteBuffer(SetBlockTail.data(), static_cast<int32_t>(SetBlockTail.size()));
        // A set never read lays out the records before the groups itself
        // when its owner writes the barrier definitions.
        const bool fresh = ListsPlace == lpNew && WritesBarrierDefinitions() && !BarriersInTail && SetBlockTail.empty();
        if (_Composite && (TailHoldsOrder || fresh)) {
            if (DefRoadOrder)
                DefRoadOrder->SaveToStream(s);
            else
                TDiatJoinOrder().SaveToStream(s);
            if (TailHoldsOrder && !SetBlockTailAfterOrder.empty())
                s.WriteBuffer(SetBlockTailAfterOrder.data(), static_cast<int32_t>(SetBlockTailAfterOrder.size()));
        }
        if (fresh || ListsPlace == lpNoGround) {
            if (TypDiatomh)
                TypDiatomh->Fys()->SaveToStream(s);
            else
                TCurve().SaveToStream(s);
            if (_Composite) {
                if (ConvList)
                    ConvList->SaveToStream(s, "TConvertItem");
                else
                    TUniqueList(ktInteger).SaveToStream(s, "TConvertItem");
            }
        }
        if (fresh || ListsPlace == lpNoGround || ListsPlace == lpAfterTail) {
            XThGroup->SaveToStream(s);
            DxfToDia->SaveToStream(s);
        }
        s.Close();
    }
    {
        TRecordStream s = TRecordStream::CreateNew(AF, d + "_Index");
        SecIndex.SaveEntries(s);
        s.Close();
    }
    for (const TIndexItem* entry : SecIndex)
        if (entry->Diatomh)
            entry->Diatomh->Save(AF);
}

namespace {

// Steps over one barrier definition of the set block: its record, its
// outline's record and the outline's point records. False where the
// records do not follow that shape.
bool SkipBarrierDefinition(TStream& St)
{
    if (StreamReadRecord(St) < 0)
        return false;
    StreamEndRecord(St);
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    std::string name;
    int32_t points = -1;
    {
        TRecordReader r(St, length);
        r.Text(name);
        r.Int32(points);
    }
    StreamEndRecord(St);
    if (points < 0 || points > St.Size() - St.Position())
        return false;
    for (int32_t i = 0; i < points; ++i) {
        if (StreamReadRecord(St) < 0)
            return false;
        StreamEndRecord(St);
    }
    return true;
}

// Steps over the ground of the typical preview and, in a composite set,
// the conversion list. False where the records do not follow that shape.
bool SkipGroundAndConversions(TStream& St, bool composite)
{
    TCurve ground;
    if (!ground.ReadFromStream(St))
        return false;
    return !composite || SkipKeyedList(St);
}

// The bytes of the block from one position to another, raw.
std::string BytesBetween(TStream& St, int64_t from, int64_t to)
{
    std::string bytes(static_cast<size_t>(std::max<int64_t>(to - from, 0)), '\0');
    St.Seek(from, TSeekOrigin::soBeginning);
    if (!bytes.empty())
        bytes.resize(static_cast<size_t>(std::max(0, St.Read(bytes.data(), static_cast<int32_t>(bytes.size())))));
    St.Seek(to, TSeekOrigin::soBeginning);
    return bytes;
}

}  // namespace

void TSec::Load(TKesFile& AF)
{
    if (LoadSetBlock(AF))
        LoadSections(AF);
}

bool TSec::LoadSetBlock(TKesFile& AF)
{
    const std::string d = SecDescriptor();
    TRecordStream set(AF, d);
    if (!set.HasBlock())
        return false;
    ClearDiatomesFromMem();
    LoadSetRecord(set);
    // What follows the set record stays as it is until its readers come;
    // only a composite set's join order is taken out, when the barrier
    // definitions before it can be followed.
    int64_t start = set.Position();
    const int64_t end = set.Size();
    // The barrier definitions go to the owner when they can be followed;
    // a block that ends with the set record has none to keep.
    bool followed = false;
    try {
        followed = SkipBarrierDefinition(set) && SkipBarrierDefinition(set);
    } catch (const EVialtroError&) {
        followed = false;
    }
    const int64_t afterBarriers = set.Position();
    set.Seek(start, TSeekOrigin::soBeginning);
    BarriersInTail = start < end;
    bool taken = false;
    try {
        taken = followed && ReadBarrierDefinitions(set);
    } catch (const EVialtroError&) {
        taken = false;
    }
    if (taken) {
        set.Seek(afterBarriers, TSeekOrigin::soBeginning);
        start = afterBarriers;
        BarriersInTail = false;
    } else {
        set.Seek(start, TSeekOrigin::soBeginning);
    }
    TailHoldsOrder = false;
    SetBlockTailAfterOrder.clear();
    // Where the records after the join order begin, when those before can
    // be followed.
    int64_t afterOrder = _Composite ? -1 : (followed ? afterBarriers : -1);
    if (_Composite) {
        DefRoadOrder = std::make_unique<TDiatJoinOrder>();
        bool held = false;
        try {
            if (!BarriersInTail || (SkipBarrierDefinition(set) && SkipBarrierDefinition(set))) {
                const int64_t orderStart = set.Position();
                auto order = std::make_unique<TDiatJoinOrder>();
                if (order->LoadFromStream(set)) {
                    const int64_t orderEnd = set.Position();
                    SetBlockTail = BytesBetween(set, start, orderStart);
                    SetBlockTailAfterOrder = BytesBetween(set, orderEnd, end);
                    DefRoadOrder = std::move(order);
                    held = true;
                    afterOrder = orderEnd;
                }
            }
        } catch (const EVialtroError&) {
            held = false;
        }
        TailHoldsOrder = held;
    }
    if (!TailHoldsOrder)
        SetBlockTail = BytesBetween(set, start, end);
    ReadGroupsAndLayers(set, start, afterOrder);
    set.Close();
    return true;
}

void TSec::ReadGroupsAndLayers(TStream& set, int64_t tailStart, int64_t afterOrder)
{
    XThGroup = std::make_unique<TXThGroupList>(ktReal);
    DxfToDia = std::make_unique<TDxfLayerList>(ktInteger);
    ListsPlace = lpUnknown;
    const int64_t end = set.Size();
    if (afterOrder < 0)
        return;
    if (afterOrder >= end) {
        ListsPlace = lpNoGround;
        return;
    }
    try {
        set.Seek(afterOrder, TSeekOrigin::soBeginning);
        if (!SkipGroundAndConversions(set, _Composite))
            return;
        const int64_t listsAt = set.Position();
        if (listsAt < end) {
            auto groups = std::make_unique<TXThGroupList>(ktReal);
            auto layers = std::make_unique<TDxfLayerList>(ktInteger);
            if (!groups->LoadFromStream(set) || !layers->LoadFromStream(set) || set.Position() != end)
                return;
            XThGroup = std::move(groups);
            DxfToDia = std::move(layers);
            if (TailHoldsOrder)
                SetBlockTailAfterOrder = BytesBetween(set, afterOrder, listsAt);
            else
                SetBlockTail = BytesBetween(set, tailStart, listsAt);
        }
        ListsPlace = lpAfterTail;
    } catch (const EVialtroError&) {
        XThGroup = std::make_unique<TXThGroupList>(ktReal);
        DxfToDia = std::make_unique<TDxfLayerList>(ktInteger);
        ListsPlace = lpUnknown;
    }
}

void TSec::LoadSections(TKesFile& AF)
{
    const std::string d = SecDescriptor();
    TRecordStream index(AF, d + "_Index");
    if (index.HasBlock()) {
        const int32_t first = SecIndex.Count();
        SecIndex.LoadEntries(index);
        for (int32_t i = first; i < SecIndex.Count(); ++i) {
            TIndexItem& entry = *SecIndex.GetItem(i);
            TDiatomh* s = MakeSection(entry, _Composite, TSectionMaking::ForReading);
            s->Load(AF);
            // The block names the section; what it holds is the entry's.
            s->Set_KmAA(entry.KmAA);
            entry.Name = s->Name();
            s->NeedSave = false;
        }
        SecIndex.SortByKmPos();
        index.Close();
    }
    const int32_t storedId = DiatomhId;
    EnsurePlaceholder(false);
    DiatomhId = storedId;

    if (DiatomhId < 0) {
        if (TIndexItem* entry = SecIndex.NewItem("??", UnsetKmAA)) {
            Diatomh = MakeSection(*entry, _Composite);
        } else {
            Diatomh = GetCSectionByIndex(0);
        }
    } else {
        Diatomh = GetCSectionById(DiatomhId);
        if (!Diatomh) {
            Diatomh = GetCSectionByIndex(0);
            DiatomhId = Diatomh ? Diatomh->id() : -1;
        }
    }
    if (Diatomh)
        Diatomh->NeedSave = true;
}

void TSec::ClearDiatomesFromDisk(TKesFile& AF) const
{
    std::vector<int32_t> entries = BlocksWithPrefix(AF, SecDescriptor() + "_Diatomh");
    for (auto at = entries.rbegin(); at != entries.rend(); ++at)
        AF.DeleteBlock(*at);
}

}  // namespace vialtro

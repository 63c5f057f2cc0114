// The blocks of a cross-section set in the project file: the set block
// with the set record, the index block and one block per section, all
// named after the set's descriptor.
#include "sections/sec_set.h"

#include "core/case_fold.h"
#include "core/error.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "platform/work_pieces.h"
#include "sections/keyed_list.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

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
    // The section the window shows is where the window stands, not data of
    // the set: kept for the next opening, left aside when the project is
    // compared with its file.
    w.Int32(TProject::WritingForComparison() ? -1 : DiatomhId);
    for (const std::string& n : PosostaName)
        w.AnsiText(n);
    for (double v : PosostaKatal)
        w.Double(v);
    for (double v : SyntelEpipl)
        w.Double(v);
    w.Int32(TypicalPos);
    // The window's mode, as the section shown: a place of the window.
    w.Int32(TProject::WritingForComparison() ? ssSections : _State);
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
    // Sections built since the ground update keep a record of their edits
    // by hand: said after the last field, so that a reader tells this set
    // from one of a file older than the records. Only a set built since
    // the update says it; the others are written as before.
    if (BuildInfo.SecBuildNo != 0)
        w.Bool(true);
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
    bool recordsEdits = false;
    r.Bool(recordsEdits);
    // A set built since its ground update in a file older than the records
    // of edits by hand may hold any: each of its sections counts as edited
    // by hand, until the next ground update.
    FEditsUnrecorded = BuildInfo.SecBuildNo != 0 && !recordsEdits;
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
    if (!set.HasBlock()) {
        // The set is read because its road set says it has one: without its
        // block every section of it is lost.
        AF.NoteMissingBlock(d, true);
        return false;
    }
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
        ReadSectionBlocks(AF, first);
        SecIndex.SortByKmPos();
        index.Close();
    } else {
        // Every set block is written with its index: without it the set's
        // sections are lost.
        AF.NoteMissingBlock(d + "_Index", true);
    }
    if (FEditsUnrecorded)
        for (const TIndexItem* entry : SecIndex)
            if (entry->Diatomh)
                entry->Diatomh->HandEdited = true;
    FEditsUnrecorded = false;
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

namespace {

// Sections decoded as one piece of work.
constexpr int32_t ChunkSections = 16;
// How far the reading runs ahead of the decoding: beyond that many bytes
// read and not yet decoded, the reading thread decodes too.
constexpr int64_t ReadAheadBytes = int64_t{4} << 20;

// A chunk's state.
constexpr uint8_t ChunkUnread = 0, ChunkRead = 1, ChunkTaken = 2;

struct TSectionSlot {
    TBlockBytes Bytes;
    std::exception_ptr Failure;
    bool ReadFailed = false;
    bool WrongBlock = false;
    bool Damaged = false;
};

// The bytes of a chunk's blocks, end to end. Kept from chunk to chunk: the
// reading takes a buffer that a decoded chunk gave back, so that the
// blocks' bytes keep to the same memory and leave the allocator's memory to
// the sections.
struct TChunkBuffer {
    std::unique_ptr<char[]> Bytes;
    size_t Capacity = 0;
    size_t Used = 0;

    // Room for n more bytes, keeping those used.
    char* Room(size_t n)
    {
        if (Used + n > Capacity) {
            const size_t capacity = std::max(Used + n, 2 * Capacity);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (Used > 0)
                std::memcpy(grown.get(), Bytes.get(), Used);
            Bytes = std::move(grown);
            Capacity = capacity;
        }
        return Bytes.get() + Used;
    }
};

class TChunkBuffers {
public:
    TChunkBuffer Take()
    {
        const std::lock_guard<std::mutex> lock(FLock);
        if (FFree.empty())
            return {};
        TChunkBuffer b = std::move(FFree.back());
        FFree.pop_back();
        b.Used = 0;
        return b;
    }
    // A buffer that finds no room on the list is freed.
    void Give(TChunkBuffer&& b) noexcept
    {
        if (!b.Bytes)
            return;
        const std::lock_guard<std::mutex> lock(FLock);
        try {
            FFree.push_back(std::move(b));
        } catch (const std::bad_alloc&) {
        }
    }

private:
    std::mutex FLock;
    std::vector<TChunkBuffer> FFree;
};

}  // namespace

void TSec::ReadSectionBlocks(TKesFile& AF, int32_t first)
{
    const int32_t count = SecIndex.Count() - first;
    if (count <= 0)
        return;
    std::vector<TDiatomh*> sections(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        sections[static_cast<size_t>(i)] = MakeSection(*SecIndex.GetItem(first + i), _Composite, TSectionMaking::ForReading);

    std::vector<TSectionSlot> slots(static_cast<size_t>(count));
    const int32_t chunks = (count + ChunkSections - 1) / ChunkSections;
    const std::unique_ptr<std::atomic<uint8_t>[]> state(new std::atomic<uint8_t>[static_cast<size_t>(chunks)]);
    for (int32_t c = 0; c < chunks; ++c)
        state[static_cast<size_t>(c)].store(ChunkUnread);
    // The chunks read; chunks + 1 once the reading is over, read or not.
    std::atomic<int32_t> published{0};
    // The first section that raised: those after it are not read.
    std::atomic<int32_t> firstFailure{count};
    std::atomic<int64_t> held{0};
    std::atomic<bool> decodedAny{false};

    auto fail = [&](int32_t i) {
        int32_t was = firstFailure.load();
        while (i < was && !firstFailure.compare_exchange_weak(was, i)) {
        }
    };
    auto take = [&](int32_t c) {
        uint8_t expected = ChunkRead;
        return state[static_cast<size_t>(c)].compare_exchange_strong(expected, ChunkTaken);
    };
    std::vector<TChunkBuffer> chunkBuffers(static_cast<size_t>(chunks));
    TChunkBuffers spare;
    auto decode = [&](int32_t c) {
        // Each curve read tells the project of its change: once, below.
        const THeldProjectChanges quiet;
        const int32_t end = std::min(count, (c + 1) * ChunkSections);
        for (int32_t i = c * ChunkSections; i < end; ++i) {
            TSectionSlot& slot = slots[static_cast<size_t>(i)];
            if (i > firstFailure.load() || slot.ReadFailed)
                break;
            try {
                slot.WrongBlock = !sections[static_cast<size_t>(i)]->LoadFromBytes(AF, slot.Bytes, slot.Damaged);
                decodedAny.store(true);
            } catch (...) {
                slot.Failure = std::current_exception();
                fail(i);
                break;
            }
        }
        TChunkBuffer& buffer = chunkBuffers[static_cast<size_t>(c)];
        held.fetch_sub(static_cast<int64_t>(buffer.Used));
        spare.Give(std::move(buffer));
    };
    auto publish = [&](int32_t value) {
        published.store(value);
        published.notify_all();
    };
    // A chunk's blocks read, one after another as ever, into one buffer.
    auto read = [&](int32_t c) {
        TChunkBuffer buffer = spare.Take();
        const int32_t end = std::min(count, (c + 1) * ChunkSections);
        std::vector<size_t> offsets;
        offsets.reserve(ChunkSections);
        for (int32_t i = c * ChunkSections; i < end; ++i) {
            TSectionSlot& slot = slots[static_cast<size_t>(i)];
            try {
                TBlockStream block(AF, sections[static_cast<size_t>(i)]->DiaDescriptor());
                offsets.push_back(buffer.Used);
                slot.Bytes = block.ReadWhole(buffer.Room(static_cast<size_t>(block.WholeSize())));
                buffer.Used += static_cast<size_t>(slot.Bytes.Size);
            } catch (...) {
                slot.Failure = std::current_exception();
                slot.ReadFailed = true;
                fail(i);
                break;
            }
        }
        // The buffer may have moved as it grew.
        for (size_t k = 0; k < offsets.size(); ++k) {
            TBlockBytes& bytes = slots[static_cast<size_t>(c * ChunkSections) + k].Bytes;
            if (bytes.Present)
                bytes.Data = buffer.Bytes ? buffer.Bytes.get() + offsets[k] : nullptr;
        }
        held.fetch_add(static_cast<int64_t>(buffer.Used));
        chunkBuffers[static_cast<size_t>(c)] = std::move(buffer);
        state[static_cast<size_t>(c)].store(ChunkRead);
        publish(c + 1);
    };

    platform::RunPiecesBeside(
        static_cast<size_t>(chunks),
        [&](size_t piece) {
            const auto c = static_cast<int32_t>(piece);
            for (int32_t seen = published.load(); seen <= c; seen = published.load())
                published.wait(seen);
            if (take(c))
                decode(c);
        },
        [&] {
            int32_t lowest = 0, c = 0;
            try {
                for (; c < chunks && c * ChunkSections <= firstFailure.load(); ++c) {
                    // Too far ahead: the reading thread decodes what waits.
                    while (held.load() > ReadAheadBytes) {
                        while (lowest < c && state[static_cast<size_t>(lowest)].load() != ChunkRead)
                            ++lowest;
                        if (lowest >= c)
                            break;
                        if (take(lowest))
                            decode(lowest);
                    }
                    read(c);
                }
            } catch (...) {
                // No memory for a chunk's buffer: its first section fails,
                // as its read would have.
                TSectionSlot& slot = slots[static_cast<size_t>(c * ChunkSections)];
                slot.Failure = std::current_exception();
                slot.ReadFailed = true;
                fail(c * ChunkSections);
            }
            // However the reading ended, no piece waits for it any more.
            publish(chunks + 1);
        });

    // What one after another would have left: the sections up to the one
    // that raised, told of and marked in order.
    const int32_t failed = firstFailure.load();
    for (int32_t i = 0; i < count && i <= failed; ++i) {
        TSectionSlot& slot = slots[static_cast<size_t>(i)];
        TDiatomh* s = sections[static_cast<size_t>(i)];
        if (slot.Damaged)
            AF.SetCorrupt();
        if (i == failed) {
            if (slot.ReadFailed) {
                // As a new section, as when its block failed to read.
                bool damaged = false;
                s->LoadFromBytes(AF, TBlockBytes{}, damaged);
            }
            break;
        }
        if (slot.WrongBlock)
            s->ShowWrongBlock();
        // Every section of the index is written with its record: one whose
        // block is gone, or holds nothing, opens as a new section, and the
        // open says so.
        if (!slot.Bytes.Present || slot.Bytes.Size == 0)
            AF.NoteMissingBlock(s->DiaDescriptor(), false);
        // The block names the section; what it holds is the entry's.
        TIndexItem& entry = *SecIndex.GetItem(first + i);
        s->Set_KmAA(entry.KmAA);
        entry.Name = s->Name();
        s->NeedSave = false;
    }
    for (int32_t i = failed + 1; i < count; ++i)
        SecIndex.GetItem(first + i)->Diatomh.reset();
    if (decodedAny.load())
        if (TProject* project = Project())
            project->Change();
    if (failed < count)
        std::rethrow_exception(slots[static_cast<size_t>(failed)].Failure);
}

void TSec::ClearDiatomesFromDisk(TKesFile& AF) const
{
    std::vector<int32_t> entries = BlocksWithPrefix(AF, SecDescriptor() + "_Diatomh");
    for (auto at = entries.rbegin(); at != entries.rend(); ++at)
        AF.DeleteBlock(*at);
}

}  // namespace vialtro

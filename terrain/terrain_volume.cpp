/*
 * Keeps, saves and loads the results of a terrain volume: a signature, columns with two heights
 * each, and cutting and filling chunks whose triangles name columns by index. Restore and Load
 * both clear the old results, fill in the new ones, rebuild and only then register the chunks with
 * the project. Save and Load mirror each other field by field, so a change of layout has to be
 * made in both.
 */
#include "terrain/terrain_volume.h"

#include "terrain/terrain_record.h"

#include "core/log.h"
#include "document/cloneable.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

namespace vialtro {

// Chunks are handed over by reference to elements of a vector, so they are registered once the
// lists are complete and unregistered before the lists are emptied. Without an owner or a project
// nothing is done.
void TTerrainVolume::RegisterChunks(bool Register)
{
    TProject* p = Owner ? Owner->Project() : nullptr;
    if (!p)
        return;
    for (TTerrainVolumeClass* c : {&Cuttings, &Fillings})
        for (TTerrainVolumeChunk& chunk : c->Chunks) {
            if (Register)
                p->RegisterTerrainVolumeChunk(chunk, *c);
            else
                p->UnregisterTerrainVolumeChunk(chunk, *c);
        }
}

TTerrainVolume::~TTerrainVolume() = default;

// Takes copies of the signature, the columns and each chunk's triangles only; Restore leaves
// everything else to Rebuild.
TTerrainVolume::TKept TTerrainVolume::Kept() const
{
    TKept k{Signature, Columns, {}, {}};
    for (const auto& [from, into] : {std::pair{&Cuttings, &k.Cuttings}, std::pair{&Fillings, &k.Fillings}})
        for (const TTerrainVolumeChunk& chunk : from->Chunks)
            into->push_back(chunk.Triangles);
    return k;
}

void TTerrainVolume::Restore(const TKept& K)
{
    Clear();
    Signature = K.Signature;
    Columns = K.Columns;
    for (const auto& [from, into] : {std::pair{&K.Cuttings, &Cuttings}, std::pair{&K.Fillings, &Fillings}})
        for (const std::vector<TTerrainVolumeTriangle>& prisms : *from) {
            TTerrainVolumeChunk chunk;
            chunk.Triangles = prisms;
            into->Chunks.push_back(std::move(chunk));
        }
    Rebuild();
    RegisterChunks(true);
}

void TTerrainVolume::Clear()
{
    // This has to come first, as it walks the chunks that the lines below remove.
    RegisterChunks(false);
    Signature = TTerrainVolumeSignature{};
    Columns.clear();
    Cuttings.ClearResults();
    Fillings.ClearResults();
    // Restore and Load raise the count too, since both go through Clear.
    ++Iteration;
}

namespace {

// One record for the class: the chunk count directly in it, then two nested records per chunk, the
// triangles and a flag byte.
void SaveClass(TRecordStream& s, const TTerrainVolumeClass& c)
{
    TTerrainRecordOut out;
    StreamBeginRecord(s);
    out.Int32(static_cast<int32_t>(c.Chunks.size()));
    out.WriteBytes(s);
    for (const TTerrainVolumeChunk& chunk : c.Chunks) {
        out.Int32(static_cast<int32_t>(chunk.Triangles.size()));
        for (const TTerrainVolumeTriangle& t : chunk.Triangles) {
            out.Int32(t.P1);
            out.Int32(t.P2);
            out.Int32(t.P3);
        }
        out.WriteRecord(s);
        // LoadClass expects this second record for each chunk although it ignores the value, so it
        // cannot be left out.
        out.Byte(0);
        out.WriteRecord(s);
    }
    StreamEndRecord(s);
}

// False when the class record is damaged.
bool LoadClass(TRecordStream& s, TTerrainVolumeClass& c, int32_t columnCount, int32_t& dropped)
{
    c.Chunks.clear();
    if (StreamReadRecord(s) < 0)
        return false;
    bool whole = true;
    {
        TTerrainRecordIn in(s, true);
        // A chunk takes at least its two record headers, 4 bytes each.
        const int32_t chunks = in.Count(8);
        if (chunks < 0)
            whole = false;
        for (int32_t k = 0; k < chunks; ++k) {
            TTerrainVolumeChunk chunk;
            TTerrainRecordIn t(s, false);
            if (!t.Open()) {
                whole = false;
                break;
            }
            // A triangle takes 12 bytes, three indices of 4 bytes each.
            const int32_t n = t.Count(12);
            if (n < 0)
                whole = false;
            for (int32_t i = 0; i < n; ++i) {
                TTerrainVolumeTriangle tri;
                t.Int32(tri.P1);
                t.Int32(tri.P2);
                t.Int32(tri.P3);
                // With 10 columns the indices 0 to 9 are valid. A triangle outside is skipped and
                // counted, but does not make the record damaged.
                auto bad = [&](int32_t p) { return p < 0 || p >= columnCount; };
                if (bad(tri.P1) || bad(tri.P2) || bad(tri.P3)) {
                    ++dropped;
                    continue;
                }
                chunk.Triangles.push_back(tri);
            }
            t.Close();
            // The chunk's flag byte is not used.
            TTerrainRecordIn f(s, false);
            if (!f.Open())
                whole = false;
            f.Close();
            // The chunk is stored before the damage test, so triangles read ahead of a fault are
            // kept.
            c.Chunks.push_back(std::move(chunk));
            if (!whole)
                break;
        }
    }
    // Reached after a break as well, so the class record is closed even when its contents are
    // damaged.
    StreamEndRecord(s);
    return whole;
}

}  // namespace

void TTerrainVolume::Save(TKesFile& archive) const
{
    TRecordStream s = TRecordStream::CreateNew(archive, BlockName);
    TTerrainRecordOut out;
    StreamBeginRecord(s);
    out.Text(Signature.Time);
    out.Text(Signature.Date);
    out.Bool(Signature.Ground);
    out.Text(Signature.GroundName1);
    out.Text(Signature.GroundName2);
    out.Double(Signature.PlaneA);
    out.Double(Signature.PlaneB);
    out.Double(Signature.PlaneC);
    out.Double(Signature.PlaneD);
    out.Bool(Signature.Valid);
    out.WriteRecord(s);
    out.Int32(ColumnCount());
    for (const TTerrainVolumeColumn& c : Columns) {
        out.Double(c.X);
        out.Double(c.Y);
        out.Double(c.Za);
        out.Double(c.Zb);
    }
    out.WriteRecord(s);
    // Against a plane the block keeps the ground under the plane first, as
    // it always has; between two terrains the cuttings come first.
    const bool planeFirstFills = !Signature.Ground;
    SaveClass(s, planeFirstFills ? Fillings : Cuttings);
    SaveClass(s, planeFirstFills ? Cuttings : Fillings);
    StreamEndRecord(s);
    s.Close();
}

// False means only that the archive has no such block. A damaged block returns true, with the
// archive marked corrupt.
bool TTerrainVolume::Load(TKesFile& archive)
{
    TRecordStream s(archive, BlockName);
    if (!s.HasBlock())
        return false;
    // Nothing has been cleared yet at this point, so the present results survive this exit.
    if (StreamReadRecord(s) < 0) {
        archive.SetCorrupt();
        LogLine("The volume block holds no record");
        return true;
    }
    Clear();
    bool whole = true;
    {
        TTerrainRecordIn g(s, false);
        if (g.Open()) {
            uint8_t b = 0;
            g.Text(Signature.Time);
            g.Text(Signature.Date);
            if (g.Byte(b))
                Signature.Ground = b != 0;
            g.Text(Signature.GroundName1);
            g.Text(Signature.GroundName2);
            g.Double(Signature.PlaneA);
            g.Double(Signature.PlaneB);
            g.Double(Signature.PlaneC);
            g.Double(Signature.PlaneD);
            // Valid is the last field of the signature, so failing to read it shows that the
            // record ended early.
            if (g.Byte(b))
                Signature.Valid = b != 0;
            else
                whole = false;
        } else {
            whole = false;
        }
    }
    if (whole) {
        TTerrainRecordIn p(s, false);
        if (p.Open()) {
            // A column takes 32 bytes, four doubles of 8 bytes each.
            const int32_t n = p.Count(32);
            if (n < 0)
                whole = false;
            // A count of -1 cast straight to size_t would become a huge size, so it is raised to 0
            // first.
            Columns.resize(static_cast<size_t>(std::max(n, 0)));
            for (TTerrainVolumeColumn& c : Columns) {
                p.Double(c.X);
                p.Double(c.Y);
                p.Double(c.Za);
                p.Double(c.Zb);
            }
        } else {
            whole = false;
        }
    }
    int32_t dropped = 0;
    // The order of the two classes depends on the signature just read, so this cannot move above
    // the loading of that record.
    const bool planeFirstFills = !Signature.Ground;
    // Each part is read only if all before it came whole, because after a fault the position in
    // the stream cannot be relied on.
    if (whole)
        whole = LoadClass(s, planeFirstFills ? Fillings : Cuttings, ColumnCount(), dropped);
    if (whole)
        whole = LoadClass(s, planeFirstFills ? Cuttings : Fillings, ColumnCount(), dropped);
    StreamEndRecord(s);
    if (dropped > 0)
        LogLine("Volume triangles with a column outside the list dropped: " + std::to_string(dropped));
    if (!whole) {
        archive.SetCorrupt();
        LogLine("The volume block is damaged; what came whole is kept");
    }
    // Done for a damaged block too, so that the part that was kept is rebuilt and registered like
    // a full result.
    Rebuild();
    RegisterChunks(true);
    return true;
}

}  // namespace vialtro

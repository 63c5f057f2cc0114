/*
 * Keeps named blocks of bytes in one file cut into clusters of equal size. Cluster 0 holds the
 * header, cluster 1 starts the table (BAT) that links each cluster to the next of its chain, and
 * cluster 2 starts the directory, whose entries give a block's name, size and first cluster. Both
 * tables are loaded into memory, changed there and marked dirty, then written by FlushDIR and
 * FlushBAT. One buffer holds the cluster last appended until WriteBuffer sends it out. Blocks are
 * used through handles from opening to CloseBlock, and checks that find damage set FCorrupt.
 */
#include "document/kes_file.h"

#include "core/codepage.h"
#include "core/log.h"
#include "core/pieced_memory_stream.h"
#include "document/cached_file_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <system_error>

namespace vialtro {

namespace {

constexpr int32_t HeaderBytes = 60;
constexpr const char* NotValidText = "Not a valid Kestomar Vialtro data file";
constexpr const char* SharingViolationText = "Sharing violation error";
constexpr int32_t FileCacheSize = TKesFile::FileCacheBytes;
// How much block data passes between two writes of the changed table and
// directory clusters.
constexpr int64_t TableFlushBytes = 4 << 20;
// The BAT arrays grow by this many BAT clusters at a time.
constexpr int32_t BATGrowth = 8;

int32_t GetInt32(const uint8_t* p)
{
    // The bytes are joined as unsigned values, so a high byte of 0x80 or more does not overflow a
    // signed shift; FF FF FF FF gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void PutInt32(uint8_t* p, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void PutDouble(uint8_t* p, double value)
{
    // The bit pattern is copied into an integer first, so the shifts below fix the byte order in
    // the file for any host.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double GetDouble(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(p[i]) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

// The offsets must stay the same as in WriteEntryTo, which writes what this reads.
RBlockHeader ParseEntry(const uint8_t* p)
{
    RBlockHeader e;
    e.Status = GetInt32(p);
    e.LongNext = GetInt32(p + 4);
    e.Size = GetInt32(p + 8);
    e.Index = GetInt32(p + 12);
    e.FirstCluster = GetInt32(p + 16);
    e.FileVersion = GetInt32(p + 20);
    e.BlockVersion = GetInt32(p + 24);
    std::memcpy(e.Name.data(), p + 28, KesNameBytes);
    return e;
}

// A shorter text is padded with zero bytes and a longer one cut at 40, so two signatures compare
// as whole arrays.
std::array<uint8_t, 40> MakeSignature(std::string_view text)
{
    std::array<uint8_t, 40> s{};
    std::memcpy(s.data(), text.data(), std::min<size_t>(40, text.size()));
    return s;
}

// A name piece that fills its field has no zero at the end, so the field's length bounds the
// search as well.
size_t PieceLength(const RBlockHeader& e)
{
    size_t n = 0;
    while (n < static_cast<size_t>(KesNameBytes) && e.Name[n] != 0)
        ++n;
    return n;
}

// Bytes outside A to Z stay as they are, the Greek letters of code page 1253 among them.
uint8_t AsciiLower(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

}  // namespace

const std::array<uint8_t, 40>& TKesFile::CurrentSignature()
{
    static const std::array<uint8_t, 40> signature =
        MakeSignature(std::string_view("QZW\x0D" "Kestomar Software" "                  " "\x1A", 40));
    return signature;
}

const std::array<uint8_t, 40>& TKesFile::OlderSignature()
{
    // In code page 1253 each Greek letter takes one byte, which makes the text exactly 40 bytes;
    // in UTF-8 its end would be cut off.
    static const std::array<uint8_t, 40> signature =
        MakeSignature(Utf8ToCp1253("Kestomar Software 2001 Βερμάντα for Win!"));
    return signature;
}

TKesFile::TKesFile() = default;

TKesFile::~TKesFile()
{
    // An exception leaving a destructor would end the program, so a failure is just logged here. A
    // caller that must know whether the save succeeded calls Close itself.
    try {
        Close();
    } catch (const std::exception& e) {
        LogLine("Closing " + FPath.string() + ": " + e.what());
    }
}

// ---------------------------------------------------------------------------
// Opening and closing

std::unique_ptr<TKesFile> TKesFile::Rewrite(const std::filesystem::path& fileName)
{
    std::unique_ptr<TKesFile> arc(new TKesFile);
    arc->FPath = fileName;
    arc->MainFile = std::make_unique<TWriteCachedFileStream>(fileName, FileCacheSize, FileCacheSize, false, true);
    arc->WriteAccess = true;
    arc->InitEmpty();
    return arc;
}

std::unique_ptr<TKesFile> TKesFile::CreateInMemory()
{
    std::unique_ptr<TKesFile> arc(new TKesFile);
    auto memory = std::make_unique<TPiecedMemoryStream>();
    // The plain pointer is taken before MainFile becomes the owner; it gives BlockBytesInMemory
    // access to the stream's own pieces.
    arc->FMemory = memory.get();
    arc->MainFile = std::move(memory);
    arc->WriteAccess = true;
    arc->InitEmpty();
    return arc;
}

// Returns views into the memory stream instead of copies, so they need the container to stay open.
// The result is empty for a container on disk or an entry that is no named block. When the chain
// proves broken, the pieces found so far are returned and FCorrupt is set.
std::vector<std::span<const uint8_t>> TKesFile::BlockBytesInMemory(int32_t entry)
{
    std::vector<std::span<const uint8_t>> pieces;
    if (!FMemory || !MainFile || entry < 0 || entry >= DirLength() || DIR[entry].Status != 1)
        return pieces;
    // The last appended cluster may still be in the buffer, where the stream's memory does not
    // show it.
    WriteBuffer();
    const int32_t clusters = ClusterCount();
    int32_t remaining = DIR[entry].Size;
    int32_t cluster = DIR[entry].FirstCluster;
    // At most one step per cluster: a ring would end there.
    for (int32_t steps = 0; remaining > 0; ++steps) {
        if (cluster <= 0 || cluster >= clusters || steps >= clusters) {
            FCorrupt = true;  // the chain ends before the block's size
            break;
        }
        int64_t at = static_cast<int64_t>(cluster) * KesClusterSize;
        // The stream's memory may be split inside a cluster, so a cluster can take several steps.
        for (int32_t left = std::min(KesClusterSize, remaining); left > 0;) {
            int64_t contiguous = 0;
            const uint8_t* bytes = FMemory->BytesAt(at, contiguous);
            if (!bytes) {
                FCorrupt = true;
                return pieces;
            }
            const auto n = static_cast<int32_t>(std::min<int64_t>(left, contiguous));
            // A piece that starts where the previous one ends extends it: two clusters side by
            // side in memory come out as one span.
            if (!pieces.empty() && pieces.back().data() + pieces.back().size() == bytes)
                pieces.back() = {pieces.back().data(), pieces.back().size() + static_cast<size_t>(n)};
            else
                pieces.emplace_back(bytes, static_cast<size_t>(n));
            at += n;
            left -= n;
            remaining -= n;
        }
        cluster = NextCluster(cluster);
    }
    return pieces;
}

// Writes the smallest valid container, a header, one table cluster and one directory cluster, and
// then loads it by the same path as an existing file, so the tables in memory come from the bytes
// written.
void TKesFile::InitEmpty()
{
    FFileLength = 0;
    for (int32_t c = 0; c < 3; ++c) {
        WriteEmptyCluster(c);
        // Each cluster goes out before the direct writes below; a buffer of zeros flushed later
        // would wipe them out.
        WriteBuffer();
    }
    MainHeader.FileID = CurrentSignature();
    MainHeader.ProgVersion = 3.91;
    MainHeader.FileVersion = 1.02;
    MainHeader.ClusterSize = KesClusterSize;
    std::array<uint8_t, HeaderBytes> header{};
    std::memcpy(header.data(), MainHeader.FileID.data(), 40);
    PutDouble(header.data() + 40, MainHeader.ProgVersion);
    PutDouble(header.data() + 48, MainHeader.FileVersion);
    PutInt32(header.data() + 56, MainHeader.ClusterSize);
    FileWrite(0, header.data(), HeaderBytes);

    // The header, table and directory clusters get -2, which TruncChain refuses to free. The link
    // at the end of the table cluster stays 0 and ends the table's chain.
    std::array<uint8_t, 12> bat{};
    for (int i = 0; i < 3; ++i)
        PutInt32(bat.data() + 4 * i, -2);
    FileWrite(KesClusterSize, bat.data(), 12);

    RBlockHeader dir;
    dir.Status = 2;
    // Size covers one whole cluster, so LoadDIR counts each entry that fits in it as present,
    // though all but this one are free.
    dir.LongNext = 0;
    dir.Size = KesClusterSize;
    dir.Index = -1;
    dir.FirstCluster = 2;
    dir.FileVersion = KesFileVersion;
    dir.BlockVersion = KesBlockVersion;
    std::array<uint8_t, KesEntrySize> entry{};
    WriteEntryTo(entry, dir);
    FileWrite(2 * KesClusterSize, entry.data(), KesEntrySize);

    LoadStructure();
}

std::unique_ptr<TKesFile> TKesFile::Create(const std::filesystem::path& fileName)
{
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec))
        return Rewrite(fileName);
    std::unique_ptr<TKesFile> arc(new TKesFile);
    arc->FPath = fileName;
    try {
        arc->MainFile = std::make_unique<TWriteCachedFileStream>(fileName, FileCacheSize, FileCacheSize);
    } catch (const EStreamError& e) {
        // A file held by another program gets its own exception type, so that callers can tell it
        // from other failures.
        if (e.SharingViolation())
            throw EOldQZWOpenError_Locked(SharingViolationText);
        throw;
    }
    arc->WriteAccess = true;
    arc->FFileLength = arc->MainFile->Size();
    arc->ReadHeader();
    // Opening for change asks for an exact signature; CreateRead also takes the older one with its
    // ASCII letters in another case.
    if (arc->MainHeader.FileID != CurrentSignature() && arc->MainHeader.FileID != OlderSignature())
        throw EOldQZWOpenError(NotValidText);
    arc->LoadStructure();
    if (arc->FCorrupt) {
        // A damaged container is left exactly as it is: no table is written
        // back and nothing is trimmed.
        arc->WriteAccess = false;
        // Without MainFile the Close in the destructor returns at once, so the dirty marks set
        // while loading lead to no write.
        arc->MainFile.reset();
        throw EKesFileDamaged("The file " + fileName.filename().string() + " is damaged and cannot be changed");
    }
    return arc;
}

std::unique_ptr<TKesFile> TKesFile::CreateRead(const std::filesystem::path& fileName)
{
    return CreateRead(fileName, TReadLock::Shared);
}

std::unique_ptr<TKesFile> TKesFile::CreateRead(const std::filesystem::path& fileName, TReadLock lock)
{
    std::unique_ptr<TKesFile> arc(new TKesFile);
    arc->FPath = fileName;
    TReadOnlyCachedFileStream* stream = nullptr;
    try {
        auto file = std::make_unique<TReadOnlyCachedFileStream>(fileName, FileCacheSize,
                                                                TReadOnlyCachedFileStream::NoHandle, lock);
        // Kept as the concrete type, since MainFile takes the ownership and the cache switches are
        // needed further down.
        stream = file.get();
        arc->MainFile = std::move(file);
    } catch (const EStreamError& e) {
        if (e.SharingViolation())
            throw EOldQZWOpenError_Locked(SharingViolationText);
        throw EOldQZWOpenError(NotValidText);
    }
    arc->WriteAccess = false;
    arc->FFileLength = arc->MainFile->Size();
    arc->ReadHeader();
    if (!StartsAsSignature(arc->MainHeader.FileID.data(), arc->MainHeader.FileID.size()))
        throw EOldQZWOpenError(NotValidText);
    // The tables are scattered clusters: read-ahead would pull in the blocks
    // between them.
    stream->DisableStreamReadCache();
    try {
        arc->LoadStructure();
    } catch (...) {
        stream->EnableStreamReadCache();
        throw;
    }
    stream->EnableStreamReadCache();
    return arc;
}

bool TKesFile::StartsAsSignature(const uint8_t* Bytes, size_t Count)
{
    // A prefix is enough: with a Count of 4 just the first four bytes are compared, and a Count of
    // 0 matches. The older signature ignores ASCII case, the current one does not.
    Count = std::min(Count, CurrentSignature().size());
    bool older = true;
    for (size_t i = 0; i < Count && older; ++i)
        older = AsciiLower(Bytes[i]) == AsciiLower(OlderSignature()[i]);
    return older || std::equal(Bytes, Bytes + Count, CurrentSignature().begin());
}

void TKesFile::ReadHeader()
{
    std::array<uint8_t, HeaderBytes> header{};
    int32_t got = 0;
    try {
        // A read that throws and a file shorter than the header end alike, as a file that is not
        // valid.
        got = FileRead(0, header.data(), HeaderBytes);
    } catch (const EVialtroError&) {
        got = 0;
    }
    if (got != HeaderBytes)
        throw EOldQZWOpenError(NotValidText);
    std::memcpy(MainHeader.FileID.data(), header.data(), 40);
    MainHeader.ProgVersion = GetDouble(header.data() + 40);
    MainHeader.FileVersion = GetDouble(header.data() + 48);
    MainHeader.ClusterSize = GetInt32(header.data() + 56);
}

void TKesFile::LoadStructure()
{
    // A length that is no multiple of the cluster size means that the file ends inside a cluster.
    if (FFileLength % KesClusterSize != 0)
        FCorrupt = true;
    // The order matters: LoadDIR follows the directory's chain through the BAT, and the chain
    // check needs both tables.
    LoadBAT();
    LoadDIR();
    CheckClusterChains();
    BufferValid = false;
    BufferedCluster = -1;
}

void TKesFile::Close()
{
    if (!MainFile)
        return;
    try {
        if (WriteAccess) {
            // The pending cluster goes out first, then the tables, and only after that may the
            // file be cut, since the cut relies on the table in its final state.
            WriteBuffer();
            FlushDIR();
            FlushBAT();
            WriteBuffer();
            // Free clusters at the end go, unless the table that calls them
            // free has proved unreliable.
            const int32_t count = ClusterCount();
            // More than three clusters are required, so the header, the first table cluster and
            // the first directory cluster stay. With ten clusters of which 7, 8 and 9 are free,
            // last stops at 6 and the file keeps seven.
            if (!FCorrupt && count > 3 && BATEntry(count - 1) == 0) {
                int32_t last = count - 1;
                while (last > 2 && BATEntry(last) == 0)
                    --last;
                MainFile->SetSize(static_cast<int64_t>(last + 1) * KesClusterSize);
                FFileLength = static_cast<int64_t>(last + 1) * KesClusterSize;
            }
            if (auto* file = dynamic_cast<TWriteCachedFileStream*>(MainFile.get()))
                file->Close();
        }
    } catch (...) {
        // Dropping the file makes the next Close, the destructor's included, return at once
        // instead of trying the failed writes again.
        MainFile.reset();
        throw;
    }
    MainFile.reset();
}

// ---------------------------------------------------------------------------
// File access

int32_t TKesFile::FileRead(int64_t offset, void* data, int32_t count)
{
    if (!MainFile)
        return 0;
    MainFile->Seek(offset, TSeekOrigin::soBeginning);
    return MainFile->Read(data, count);
}

void TKesFile::FileWrite(int64_t offset, const void* data, int32_t count)
{
    if (!MainFile || count <= 0)
        return;
    MainFile->Seek(offset, TSeekOrigin::soBeginning);
    MainFile->Write(data, count);
    // The length is tracked here rather than asked of the stream, because it also counts a cluster
    // that is still in the buffer.
    FFileLength = std::max(FFileLength, offset + count);
}

// ---------------------------------------------------------------------------
// Clusters

int32_t TKesFile::ClusterCount() const
{
    // A partial cluster at the end is not counted, and a huge file is clamped to the largest
    // int32_t cluster number.
    return static_cast<int32_t>(std::min<int64_t>(FFileLength / KesClusterSize, INT32_MAX));
}

// Moves no file position; it checks that the place lies within the file, or at its end, and brings
// out a buffered cluster of another number. FileRead and FileWrite seek for themselves.
bool TKesFile::SeekCluster(int32_t index, int32_t pos)
{
    if (BufferValid && BufferedCluster == index)
        return true;
    WriteBuffer();
    const int64_t offset = static_cast<int64_t>(index) * KesClusterSize + pos;
    if (index >= 0 && FFileLength >= offset)
        return true;
    FCorrupt = true;
    return false;
}

bool TKesFile::ReadCluster(int32_t index, void* data)
{
    // The directory and the table are written out when the container closes;
    // a read of one of their clusters before then sees them as they are.
    if (WriteAccess && IsDirtyTableCluster(index)) {
        FlushDIR();
        FlushBAT();
    }
    if (!SeekCluster(index))
        return false;
    if (BufferValid && BufferedCluster == index) {
        // The buffer is newer than the file for this cluster, which may not have been written at
        // all yet.
        std::memcpy(data, BufferBytes(), KesClusterSize);
        return true;
    }
    const int32_t got = FileRead(static_cast<int64_t>(index) * KesClusterSize, data, KesClusterSize);
    if (got == KesClusterSize)
        return true;
    // A cluster cut off by the end of the file.
    std::memset(static_cast<uint8_t*>(data) + std::max(got, 0), 0, KesClusterSize - std::max(got, 0));
    FCorrupt = true;
    return false;
}

// Bytes for the buffered cluster are merged into the buffer, so that its later flush does not
// overwrite them; bytes for another cluster go straight to the file. Writing part of a cluster
// leaves the rest of it as it was.
void TKesFile::WriteCluster(int32_t index, const void* data, int32_t pos, int32_t count)
{
    if (BufferValid && BufferedCluster != index)
        WriteBuffer();
    if (pos < 0 || pos >= KesClusterSize || count <= 0)
        return;
    // Clipped to the cluster's end, so a write cannot spill into the next cluster, which may
    // belong to another block.
    count = std::min(count, KesClusterSize - pos);
    if (BufferValid && BufferedCluster == index) {
        if (count < KesClusterSize) {
            std::memcpy(BufferBytes() + pos, data, static_cast<size_t>(count));
            return;
        }
        // The whole cluster: straight on to the file, the buffer is done.
        BufferValid = false;
        BufferedCluster = -1;
    }
    FileWrite(static_cast<int64_t>(index) * KesClusterSize + pos, data, count);
}

void TKesFile::WriteEmptyCluster(int32_t index)
{
    // There is one buffer, so the cluster it holds must leave before a new one moves in.
    WriteBuffer();
    FBufferZero = true;  // zeroed when first needed: most clusters are written whole
    BufferedCluster = index;
    BufferValid = true;
    // The cluster counts as part of the file from now on, so ClusterCount includes it and the next
    // append takes the number after it.
    FFileLength = std::max(FFileLength, static_cast<int64_t>(index + 1) * KesClusterSize);
}

void TKesFile::WriteBuffer()
{
    if (!BufferValid)
        return;
    // Marked empty first, so that a failing write is not repeated.
    BufferValid = false;
    const int32_t cluster = BufferedCluster;
    BufferedCluster = -1;
    FileWrite(static_cast<int64_t>(cluster) * KesClusterSize, BufferBytes(), KesClusterSize);
}

uint8_t* TKesFile::BufferBytes()
{
    // The bytes must be reached through this method while the flag is set; direct use would send
    // out what an earlier cluster left in the buffer.
    if (FBufferZero) {
        Buffer.fill(0);
        FBufferZero = false;
    }
    return Buffer.data();
}

// ---------------------------------------------------------------------------
// The BAT

int32_t TKesFile::BATEntry(int32_t clus) const
{
    if (clus >= 0 && clus < static_cast<int32_t>(BAT.size()))
        return BAT[clus];
    // A cluster of the file that no BAT cluster covers counts as used.
    return clus >= 0 && clus < ClusterCount() ? -1 : 0;
}

void TKesFile::GrowBAT(int64_t entries)
{
    if (entries <= static_cast<int64_t>(BAT.size()))
        return;
    const int64_t step = static_cast<int64_t>(BATGrowth) * KesBATEntriesPerCluster;
    // Rounds up to whole steps of eight table clusters, the new entries being 0, which means free.
    // BAT can thus be longer than the table clusters in the file can record; BATclusCount tells
    // how many of those there are.
    BAT.resize(static_cast<size_t>((entries + step - 1) / step * step), 0);
}

void TKesFile::SetBATEntry(int32_t clus, int32_t value)
{
    // Only clusters of the file (and the one being appended) have entries; a
    // link into nowhere from a damaged chain changes nothing.
    if (clus < 0 || clus > ClusterCount()) {
        FCorrupt = true;
        return;
    }
    GrowBAT(static_cast<int64_t>(clus) + 1);
    BAT[clus] = value;
}

// Reads the chain of table clusters from cluster 1 on. Table cluster j holds the entries for the
// clusters from j times KesBATEntriesPerCluster upwards, so its place in the chain decides what it
// describes.
void TKesFile::LoadBAT()
{
    BATclusCount = 0;
    BATclus.clear();
    BAT.clear();
    FBATlinks.clear();
    FBATdirty.clear();
    const int64_t clusters = FFileLength / KesClusterSize;
    // The number of table clusters needed, rounded up: exactly as many clusters as one table
    // cluster has entries need one, a single cluster more needs two.
    const int64_t maxBAT = (clusters - 1) / KesBATEntriesPerCluster + 1;
    std::array<uint8_t, KesClusterSize> data{};
    int32_t next = 1;
    do {
        // A repeated cluster number would make the chain endless, and each round would enlarge
        // BAT.
        if (std::find(BATclus.begin(), BATclus.end(), next) != BATclus.end() || BATclusCount >= maxBAT) {
            FCorrupt = true;  // the chain runs in a loop or is longer than the file allows
            break;
        }
        if (!ReadCluster(next, data.data())) {
            FCorrupt = true;
            break;
        }
        BATclus.push_back(next);
        const int64_t base = static_cast<int64_t>(BATclusCount) * KesBATEntriesPerCluster;
        GrowBAT(base + KesBATEntriesPerCluster);
        for (int32_t i = 0; i < KesBATEntriesPerCluster; ++i)
            BAT[base + i] = GetInt32(data.data() + 4 * i);
        // The link lies behind the entries. Both 0, as in a new container, and -1, as ExpandBAT
        // writes it, end the loop.
        next = GetInt32(data.data() + 2044);
        FBATlinks.push_back(next);
        FBATdirty.push_back(false);
        ++BATclusCount;
        if (static_cast<int64_t>(next) * KesClusterSize > FFileLength) {
            FCorrupt = true;  // a link beyond the file
            break;
        }
    } while (next > 0);

    // Every BAT cluster is marked -2, so that it is never taken for data.
    for (int32_t j = 0; j < BATclusCount; ++j) {
        const int32_t c = BATclus[j];
        if (c >= 0 && c < static_cast<int32_t>(BAT.size()) && BAT[c] == 0) {
            // SaveBAT marks the table dirty only with write access, so in a container opened for
            // reading the correction stays in memory.
            BAT[c] = -2;
            SaveBAT(c);
        }
    }
    FirstEmpty = 3;
    AdvanceFirstEmpty(3);
}

// Keeps the rule that no cluster from 3 up to FirstEmpty is free, which holds when the clusters
// below from are known to be used. Without a free cluster FirstEmpty ends at ClusterCount, which
// tells the allocators to append.
void TKesFile::AdvanceFirstEmpty(int32_t from)
{
    int32_t f = std::max(from, 3);
    const int32_t count = ClusterCount();
    while (f < count && BATEntry(f) != 0)
        ++f;
    FirstEmpty = f;
}

void TKesFile::SaveBAT(int32_t clus)
{
    // Marks the table cluster that holds the entry for clus. The entry itself is set by
    // SetBATEntry beforehand or afterwards; FlushBAT takes the values as they stand when it runs.
    const int32_t j = clus / KesBATEntriesPerCluster;
    if (clus < 0 || j >= BATclusCount) {
        FCorrupt = true;
        return;
    }
    if (WriteAccess)
        FBATdirty[j] = true;
}

void TKesFile::FlushBAT()
{
    if (!WriteAccess)
        return;
    std::array<uint8_t, KesClusterSize> data{};
    for (int32_t j = 0; j < BATclusCount; ++j) {
        if (!FBATdirty[j])
            continue;
        FBATdirty[j] = false;
        const int64_t base = static_cast<int64_t>(j) * KesBATEntriesPerCluster;
        // The whole table cluster is rebuilt, entries beyond BAT's length as free and the link
        // last, so no old bytes need to be read.
        for (int32_t i = 0; i < KesBATEntriesPerCluster; ++i)
            PutInt32(data.data() + 4 * i, base + i < static_cast<int64_t>(BAT.size()) ? BAT[base + i] : 0);
        PutInt32(data.data() + 2044, FBATlinks[j]);
        WriteCluster(BATclus[j], data.data(), 0, KesClusterSize);
    }
}

// Makes the table longer by one cluster, taken like any other from the first free place or the end
// of the file. AllocCluster calls it when a new cluster's number lies beyond what the table
// covers.
void TKesFile::ExpandBAT()
{
    int32_t b = FirstEmpty;
    WriteBuffer();
    if (b >= ClusterCount()) {
        b = ClusterCount();
        WriteEmptyCluster(b);
    }
    const int32_t last = BATclusCount - 1;
    BATclus.push_back(b);
    FBATlinks.push_back(-1);
    FBATdirty.push_back(true);
    // Counted before SaveBAT below, because the new table cluster may hold the entry for itself.
    ++BATclusCount;
    GrowBAT(BATclusters());  // room for the new BAT cluster's entries
    // Marked -2, so that the cluster holding the table is not handed out or freed as block data.
    SetBATEntry(b, -2);
    if (last >= 0) {
        // The former last table cluster now links to the new one and has to be written again too.
        FBATlinks[last] = b;
        FBATdirty[last] = true;
    }
    SaveBAT(b);
    WriteBuffer();
    AdvanceFirstEmpty(b + 1);
}

// Gives the raw entry: a positive number is the next cluster, -1 the end of a chain, -2 a reserved
// cluster and 0 a free one. A number that has no entry gives -3. Callers treat everything up to 0
// as the end.
int32_t TKesFile::NextCluster(int32_t clus) const
{
    if (clus > 0 && clus < ClusterCount() && clus < static_cast<int32_t>(BAT.size()))
        return BAT[clus];
    return -3;
}

// Takes the first free cluster, or appends one, and returns it as the end of a chain. With a
// positive clus the new cluster is linked behind it; otherwise it starts a chain of its own, whose
// first cluster the caller must record.
int32_t TKesFile::AllocCluster(int32_t clus)
{
    int32_t fresh = FirstEmpty;
    WriteBuffer();
    if (fresh >= ClusterCount()) {
        fresh = ClusterCount();
        WriteEmptyCluster(fresh);
    }
    // Moved on before the table may grow: ExpandBAT takes FirstEmpty for itself and would
    // otherwise pick this same cluster.
    AdvanceFirstEmpty(fresh + 1);
    if (clus > 0) {
        SetBATEntry(clus, fresh);
        SaveBAT(clus);
    }
    // The entry can be stored in the file only once a table cluster covers it.
    while (fresh >= BATclusters()) {
        WriteBuffer();
        ExpandBAT();
    }
    SetBATEntry(fresh, -1);
    SaveBAT(fresh);
    return fresh;
}

// Frees clus and what follows it. The cluster before clus keeps its link, so a caller that
// shortens a chain has to set its new end itself, as TruncateBlock does. The step limit stops a
// chain that runs in a ring.
void TKesFile::TruncChain(int32_t clus)
{
    const int32_t count = ClusterCount();
    int32_t lowest = INT32_MAX;
    int32_t c = clus;
    for (int32_t steps = 0; c > 0 && c < count && steps < count; ++steps) {
        // The link is read before the entry is set to 0, which would lose the rest of the chain.
        const int32_t next = BATEntry(c);
        // The header, the table and the first directory cluster are never freed.
        if (c < 3 || next == -2) {
            FCorrupt = true;
            break;
        }
        SetBATEntry(c, 0);
        SaveBAT(c);
        lowest = std::min(lowest, c);
        c = next;
    }
    // The lowest freed cluster becomes the next one handed out, which keeps free clusters from
    // lying below FirstEmpty.
    if (lowest < FirstEmpty)
        FirstEmpty = lowest;
}

// ---------------------------------------------------------------------------
// The directory

void TKesFile::WriteEntryTo(std::array<uint8_t, KesEntrySize>& bytes, const RBlockHeader& entry) const
{
    PutInt32(bytes.data(), entry.Status);
    PutInt32(bytes.data() + 4, entry.LongNext);
    PutInt32(bytes.data() + 8, entry.Size);
    PutInt32(bytes.data() + 12, entry.Index);
    PutInt32(bytes.data() + 16, entry.FirstCluster);
    PutInt32(bytes.data() + 20, entry.FileVersion);
    PutInt32(bytes.data() + 24, entry.BlockVersion);
    std::memcpy(bytes.data() + 28, entry.Name.data(), KesNameBytes);
}

void TKesFile::LoadDIR()
{
    DIR.clear();
    DIRentries = 0;
    // Opened by its cluster, since the entry that describes the directory is part of what is being
    // read. The handle's size is that of the whole chain.
    TBlockHandlePtr h = OpenBlockByCluster(2);
    if (!h) {
        FCorrupt = true;
        return;
    }
    std::vector<uint8_t>& bytes = FDIRBytes;
    bytes.assign(static_cast<size_t>(h->BlockSize), 0);
    const int32_t got = ReadBlock(h.get(), bytes.data(), h->BlockSize);
    CloseBlock(h);
    if (got != static_cast<int32_t>(bytes.size()))
        FCorrupt = true;
    LoadDIRclusters();
    // Bytes at the end that do not make up a whole entry are left out.
    const int32_t count = got / KesEntrySize;
    DIR.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        DIR.push_back(ParseEntry(bytes.data() + static_cast<size_t>(i) * KesEntrySize));
    DIRentries = count;
    if (!DIR.empty() && DIR[0].Size != 1024) {
        // Entry 0 records how many entries are in use: a chain with room for 32 and a recorded
        // size of 20 entries leaves DIRentries at 20. The others stay in DIR but lookups do not
        // see them. A recorded size of 1024 is not taken as a count.
        const int32_t recorded = DIR[0].Size / KesEntrySize;
        if (recorded < 0 || recorded > count)
            FCorrupt = true;
        DIRentries = std::clamp(recorded, 0, count);
    }
    // Counts how many links lead to each entry. This comes before CheckNameLinks, whose cuts
    // through SetLongNext lower these counts.
    FLinkedFrom.assign(DIR.size(), 0);
    for (const RBlockHeader& e : DIR)
        if (e.LongNext > 0 && e.LongNext < DirLength())
            ++FLinkedFrom[static_cast<size_t>(e.LongNext)];
    FNameIndexValid = false;
    FNamedEntriesValid = false;
    FFreeHint = 1;
    CheckNameLinks();
}

void TKesFile::CheckNameLinks()
{
    // Each name runs from its entry through continuation entries, and no
    // continuation serves two names; each link is followed once. A link that
    // breaks the rule is cut here, so that no name runs through it.
    std::vector<bool> taken(DIR.size(), false);
    for (int32_t e = 0; e < DIRentries; ++e) {
        if (DIR[e].Status != 1 && DIR[e].Status != 2)
            continue;
        for (int32_t c = e;;) {
            const int32_t next = DIR[c].LongNext;
            if (next <= 0)
                break;
            ++FChainSteps;
            // The taken marks catch a ring as well, since its second round meets an entry already
            // taken; a link back to the start fails on its status.
            if (next >= DirLength() || DIR[next].Status != 3 || taken[next]) {
                FCorrupt = true;
                SetLongNext(c, 0);
                break;
            }
            taken[next] = true;
            c = next;
        }
    }
}

void TKesFile::CheckClusterChains()
{
    // Every cluster belongs to one chain at most: the header, the BAT
    // clusters, the directory's chain and each block's chain. A block's chain
    // runs through used clusters (entry -1 at its end) and holds its size.
    const int32_t count = ClusterCount();
    std::vector<bool> used(static_cast<size_t>(count), false);
    if (count > 0)
        used[0] = true;
    // The table and directory clusters are claimed first, so a block whose chain runs into one of
    // them is found as damaged.
    for (const int32_t c : BATclus)
        if (c >= 0 && c < count)
            used[static_cast<size_t>(c)] = true;
    for (int32_t c = 2; c > 0 && c < count && !used[static_cast<size_t>(c)]; c = NextCluster(c)) {
        ++FChainSteps;
        used[static_cast<size_t>(c)] = true;
    }
    for (int32_t e = 1; e < DIRentries && !FCorrupt; ++e) {
        const RBlockHeader& entry = DIR[e];
        // A block without a first cluster has no chain to walk.
        if (entry.Status != 1 || entry.FirstCluster <= 0)
            continue;
        int64_t held = 0;
        for (int32_t c = entry.FirstCluster;;) {
            ++FChainSteps;
            // Checked for each cluster before it is claimed, so the walk ends even when the chain
            // leads back into itself.
            if (c >= count || used[static_cast<size_t>(c)]) {
                FCorrupt = true;  // out of the file, in a ring or in another chain
                break;
            }
            used[static_cast<size_t>(c)] = true;
            held += KesClusterSize;
            const int32_t next = BATEntry(c);
            if (next == -1)
                break;
            if (next <= 0) {
                FCorrupt = true;  // a free cluster, or a cluster of the table
                break;
            }
            c = next;
        }
        if (held < entry.Size)
            FCorrupt = true;
    }
}

void TKesFile::SaveDIR(int32_t entry)
{
    if (!WriteAccess || DIR.empty() || entry < 0 || entry >= DirLength())
        return;
    // The entry count is stored as the size of entry 0, so it is renewed with each saved entry and
    // the next LoadDIR sees the same number of entries.
    DIR[0].Size = DIRentries * KesEntrySize;
    PutEntry(0);
    PutEntry(entry);
}

// Copies the entry into the directory's bytes in memory; the file gets them when FlushDIR writes
// the marked clusters.
void TKesFile::PutEntry(int32_t entry)
{
    const size_t offset = static_cast<size_t>(entry) * KesEntrySize;
    if (offset + KesEntrySize > FDIRBytes.size())
        return;
    std::array<uint8_t, KesEntrySize> bytes{};
    WriteEntryTo(bytes, DIR[entry]);
    std::memcpy(FDIRBytes.data() + offset, bytes.data(), KesEntrySize);
    // From the cluster of the entry's first byte to that of its last, so an entry lying across a
    // boundary marks both.
    for (size_t j = offset / KesClusterSize; j <= (offset + KesEntrySize - 1) / KesClusterSize; ++j)
        if (j < FDIRdirty.size())
            FDIRdirty[j] = true;
}

// Lists the directory's clusters in chain order, so that piece j of FDIRBytes belongs in cluster
// FDIRclus[j]. It also clears the dirty marks, which ExpandDIR therefore saves and puts back.
void TKesFile::LoadDIRclusters()
{
    FDIRclus.clear();
    const int32_t count = ClusterCount();
    for (int32_t c = 2, steps = 0; c > 0 && c < count && steps < count; ++steps, c = NextCluster(c))
        FDIRclus.push_back(c);
    FDIRdirty.assign(FDIRclus.size(), false);
}

void TKesFile::FlushDIR()
{
    if (!WriteAccess)
        return;
    for (size_t j = 0; j < FDIRdirty.size(); ++j) {
        if (!FDIRdirty[j] || (j + 1) * KesClusterSize > FDIRBytes.size())
            continue;
        FDIRdirty[j] = false;
        WriteCluster(FDIRclus[j], FDIRBytes.data() + j * KesClusterSize, 0, KesClusterSize);
    }
}

bool TKesFile::IsDirtyTableCluster(int32_t cluster) const
{
    for (size_t j = 0; j < FDIRclus.size(); ++j)
        if (FDIRclus[j] == cluster && FDIRdirty[j])
            return true;
    for (int32_t j = 0; j < BATclusCount; ++j)
        if (BATclus[j] == cluster && FBATdirty[j])
            return true;
    return false;
}

// Adds a cluster to the directory through the ordinary block functions. The handle has no entry of
// its own, so WriteBlock changes nothing in DIR while the directory itself is growing.
void TKesFile::ExpandDIR()
{
    if (!WriteAccess)
        return;
    TBlockHandlePtr h = OpenBlockByCluster(2);
    if (!h)
        return;
    // At the end of the chain BlockPrevCluster is the last directory cluster, which is where the
    // new one gets linked.
    SeekBlock(h.get(), h->BlockSize);
    WriteEmptyBlock(h.get(), KesClusterSize);
    const int32_t chainBytes = h->BlockSize;
    const int32_t entries = chainBytes / KesEntrySize;
    CloseBlock(h);
    // The new cluster was written as zeros; the bytes in memory follow.
    FDIRBytes.resize(static_cast<size_t>(chainBytes), 0);
    const std::vector<bool> dirty = FDIRdirty;
    LoadDIRclusters();
    // The chain grew at its end, so the old positions still stand for the same clusters.
    for (size_t j = 0; j < dirty.size() && j < FDIRdirty.size(); ++j)
        FDIRdirty[j] = dirty[j];
    // Entries below the old chain's end that were not in use may become
    // visible; the new ones are zero.
    if (DIRentries < DirLength())
        FNameIndexValid = false;
    if (entries > DirLength()) {
        DIR.resize(static_cast<size_t>(entries));
        FLinkedFrom.resize(DIR.size(), 0);
    }
    DIRentries = std::min(entries, DirLength());
    FNamedEntriesValid = false;
}

// Links between entries are changed here, so that FLinkedFrom keeps matching the number of links
// into each entry.
void TKesFile::SetLongNext(int32_t entry, int32_t next)
{
    const int32_t old = DIR[entry].LongNext;
    if (old > 0 && old < DirLength())
        --FLinkedFrom[static_cast<size_t>(old)];
    DIR[entry].LongNext = next;
    if (next > 0 && next < DirLength())
        ++FLinkedFrom[static_cast<size_t>(next)];
}

void TKesFile::ClaimEntry(int32_t e, int32_t status)
{
    // A name of another entry that runs through this one would change.
    if (FLinkedFrom[static_cast<size_t>(e)] > 0)
        FNameIndexValid = false;
    // Takes the old link out of the counts before the assignment below overwrites it uncounted.
    SetLongNext(e, 0);
    DIR[e] = RBlockHeader{};
    DIR[e].Status = status;
    FNamedEntriesValid = false;
    // The search starts at this hint, so free entries must not lie below it; DeleteEntry lowers it
    // again.
    FFreeHint = e + 1;
    // The entry is listed under an empty name for now. AllocEntry moves it once the real name is
    // in place.
    if (status == 1)
        IndexInsert(e);
}

int32_t TKesFile::AllocEmptyEntry(int32_t status)
{
    // Entry 0 is the directory's own.
    for (int32_t e = std::max(FFreeHint, 1); e < DIRentries; ++e) {
        if (DIR[e].Status == 0) {
            ClaimEntry(e, status);
            return e;
        }
    }
    // No free entry was found, so the next search need not go over the same entries again.
    FFreeHint = std::max(DIRentries, 1);
    const int32_t old = std::max(DIRentries, 1);
    ExpandDIR();
    if (DIRentries <= old)
        return -1;
    // The first entry of the added room has the number that was the count before.
    ClaimEntry(old, status);
    return old;
}

// The index is built on the first lookup after it was invalidated. The returned reference points
// into it, so a caller that goes on to change entries works on a copy, as DeleteEntry does.
const std::vector<int32_t>& TKesFile::EntriesNamed(std::string_view nameBytes) const
{
    if (!FNameIndexValid) {
        FNameIndex.clear();
        for (int32_t e = 0; e < DIRentries; ++e)
            if (DIR[e].Status == 1 && !Hidden(e))
                FNameIndex[GetBlockNameBytes(e)].push_back(e);
        FNameIndexValid = true;
    }
    static const std::vector<int32_t> none;
    const auto it = FNameIndex.find(std::string(nameBytes));
    return it == FNameIndex.end() ? none : it->second;
}

void TKesFile::IndexInsert(int32_t entry)
{
    if (!FNameIndexValid)
        return;
    std::vector<int32_t>& list = FNameIndex[GetBlockNameBytes(entry)];
    // The list stays in ascending entry order, as a rebuilt index would have it, so FindEntry
    // gives the same answer either way.
    list.insert(std::lower_bound(list.begin(), list.end(), entry), entry);
}

void TKesFile::IndexRemove(int32_t entry)
{
    if (!FNameIndexValid)
        return;
    // Looks under the entry's present name, so it must run before that name changes.
    const auto it = FNameIndex.find(GetBlockNameBytes(entry));
    if (it == FNameIndex.end())
        return;
    std::vector<int32_t>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    if (list.empty())
        FNameIndex.erase(it);
}

std::string TKesFile::GetBlockNameBytes(int32_t entry) const
{
    std::string name;
    if (entry < 0 || entry >= DirLength())
        return name;
    int32_t e = entry;
    for (int32_t steps = 0;; ++steps) {
        const RBlockHeader& h = DIR[e];
        name.append(reinterpret_cast<const char*>(h.Name.data()), PieceLength(h));
        // A piece without a link is the last one; the step limit ends the loop if links form a
        // ring.
        if (h.LongNext <= 0 || h.LongNext >= DirLength() || steps >= DirLength())
            break;
        ++FChainSteps;
        e = h.LongNext;
    }
    return name;
}

std::string TKesFile::GetBlockName(int32_t entry) const
{
    return Cp1253ToUtf8(GetBlockNameBytes(entry));
}

int32_t TKesFile::FileCount() const
{
    return static_cast<int32_t>(NamedEntries().size());
}

int32_t TKesFile::FileCount(std::string_view name) const
{
    int32_t count = 0;
    for (const int32_t e : EntriesNamed(Utf8ToCp1253(name))) {
        ++count;
        // A block with a negative index stands alone and ends the count, while a series with
        // indices 0, 1, 2 gives 3.
        if (DIR[e].Index < 0)
            break;
    }
    return count;
}

int32_t TKesFile::FindEntry(std::string_view name) const
{
    const std::vector<int32_t>& entries = EntriesNamed(Utf8ToCp1253(name));
    return entries.empty() ? -1 : entries.front();
}

int32_t TKesFile::FindEntry(std::string_view name, int32_t index) const
{
    for (const int32_t e : EntriesNamed(Utf8ToCp1253(name)))
        if (DIR[e].Index == index)
            return e;
    return -1;
}

// The positions used by FileEntry, FileName and FileIndex refer to this list, so they can shift
// whenever a block is added, deleted or hidden.
const std::vector<int32_t>& TKesFile::NamedEntries() const
{
    if (!FNamedEntriesValid) {
        FNamedEntries.clear();
        for (int32_t e = 0; e < DIRentries; ++e)
            if (DIR[e].Status == 1 && !Hidden(e))
                FNamedEntries.push_back(e);
        FNamedEntriesValid = true;
    }
    return FNamedEntries;
}

int32_t TKesFile::FileEntry(int32_t idx) const
{
    const std::vector<int32_t>& named = NamedEntries();
    if (idx < 0 || idx >= static_cast<int32_t>(named.size()))
        return -1;
    return named[static_cast<size_t>(idx)];
}

std::string TKesFile::FileName(int32_t idx) const
{
    const int32_t e = FileEntry(idx);
    return e < 0 ? std::string() : GetBlockName(e);
}

int32_t TKesFile::FileIndex(int32_t idx) const
{
    const int32_t e = FileEntry(idx);
    return e < 0 ? -1 : DIR[e].Index;
}

// An index of 0 or more inserts into a series, -1 appends to it, and -2 makes a single block,
// refused when the name exists. The result is the entry number or -1.
int32_t TKesFile::AllocEntry(std::string_view name, int32_t index)
{
    if (!WriteAccess)
        return -1;
    const std::string bytes = Utf8ToCp1253(name);
    if (index >= 0) {
        // Limited to the end of the series. Inserting at 1 into 0, 1, 2 turns the old 1 and 2 into
        // 2 and 3; inserting at 9 appends at 3.
        index = std::min(index, FileCount(name));
        if (FindEntry(name, index) >= 0) {
            const std::vector<int32_t> entries = EntriesNamed(bytes);
            for (const int32_t e : entries) {
                if (DIR[e].Index >= index) {
                    ++DIR[e].Index;
                    SaveDIR(e);
                }
            }
        }
    } else if (index == -2) {
        if (FindEntry(name) >= 0)
            return -1;
    }
    const int32_t partIndex = index == -2 ? -1 : index == -1 ? FileCount(name) : index;
    // This may enlarge DIR and move its elements, so the entries are addressed by number here and
    // not through references kept across the call.
    const int32_t entry = AllocEmptyEntry(1);
    if (entry < 0)
        return -1;
    DIR[entry].Size = 0;
    // No cluster is taken yet; the first WriteBlock allocates one and records it.
    DIR[entry].FirstCluster = -1;
    DIR[entry].FileVersion = KesFileVersion;
    DIR[entry].BlockVersion = KesBlockVersion;
    DIR[entry].Index = partIndex;
    IndexRemove(entry);  // filed under the empty name until now
    const size_t first = std::min<size_t>(bytes.size(), KesNameBytes);
    std::memcpy(DIR[entry].Name.data(), bytes.data(), first);

    int32_t previous = entry;
    // A longer name runs on in continuation entries of status 3: a name of two full pieces and
    // five bytes takes two of them besides the main entry.
    for (size_t pos = first; pos < bytes.size(); pos += KesNameBytes) {
        const int32_t piece = AllocEmptyEntry(3);
        if (piece < 0)
            break;
        SetLongNext(previous, piece);
        // Saved after its link is set. The main entry is left to the end, when its name and link
        // are both complete.
        if (previous != entry)
            SaveDIR(previous);
        std::memcpy(DIR[piece].Name.data(), bytes.data() + pos, std::min<size_t>(bytes.size() - pos, KesNameBytes));
        previous = piece;
    }
    if (previous != entry)
        SaveDIR(previous);
    // Filed only now, because the key is the whole name, pieces included.
    IndexInsert(entry);
    SaveDIR(entry);
    return entry;
}

// Frees a named block with its clusters and name pieces. Given a continuation entry it frees that
// piece and the ones behind it. Entry 0, the directory, is refused.
void TKesFile::DeleteEntry(int32_t entry)
{
    if (!WriteAccess || entry <= 0 || entry >= DIRentries)
        return;
    // Frees continuation entries from c on; the names stay as they are, so
    // the index needs no change.
    auto freeContinuations = [this](int32_t c) {
        for (int32_t steps = 0; c > 0 && c < DIRentries && DIR[c].Status == 3 && steps < DIRentries; ++steps) {
            DIR[c].Status = 0;
            FFreeHint = std::min(FFreeHint, c);
            SaveDIR(c);
            c = DIR[c].LongNext;
        }
    };
    if (DIR[entry].Status == 1) {
        if (DIR[entry].Index >= 0) {
            const std::vector<int32_t> entries = EntriesNamed(GetBlockNameBytes(entry));
            for (const int32_t e : entries) {
                // Closes the gap in the series: deleting 1 from 0, 1, 2, 3 turns 2 and 3 into 1
                // and 2.
                if (e != entry && DIR[e].Index > DIR[entry].Index) {
                    --DIR[e].Index;
                    SaveDIR(e);
                }
            }
        }
        TruncChain(DIR[entry].FirstCluster);
        freeContinuations(DIR[entry].LongNext);
        IndexRemove(entry);
        DIR[entry].Status = 0;
        FNamedEntriesValid = false;
        FFreeHint = std::min(FFreeHint, entry);
        SaveDIR(entry);
    } else if (DIR[entry].Status == 3) {
        freeContinuations(entry);
    }
}

// ---------------------------------------------------------------------------
// Blocks

TBlockHandlePtr TKesFile::OpenBlock(int32_t entry)
{
    if (entry < 0 || entry >= DIRentries || (DIR[entry].Status != 1 && DIR[entry].Status != 2))
        return nullptr;
    auto h = std::make_unique<RBlockHandle>();
    h->BlockEntry = entry;
    h->BlockSize = DIR[entry].Size;
    if (h->BlockSize < 0) {
        FCorrupt = true;
        h->BlockSize = 0;
    }
    h->BlockFirst = h->BlockCluster = DIR[entry].FirstCluster;
    h->BlockPos = 0;
    // For an empty block this -1 tells AllocCluster to start a new chain instead of linking to a
    // cluster.
    h->BlockPrevCluster = -1;
    h->BufferedCluster = -1;
    h->BlockDIRchanged = false;
    if (OnBlockOpen)
        OnBlockOpen(*this, h.get());
    return h;
}

TBlockHandlePtr TKesFile::OpenBlock(std::string_view name)
{
    return OpenBlock(FindEntry(name));
}

TBlockHandlePtr TKesFile::OpenBlock(std::string_view name, int32_t index)
{
    return OpenBlock(FindEntry(name, index));
}

TBlockHandlePtr TKesFile::OpenBlockByCluster(int32_t cluster)
{
    const int32_t count = ClusterCount();
    if (cluster >= count || cluster <= 0)
        return nullptr;
    auto h = std::make_unique<RBlockHandle>();
    // Without an entry, WriteBlock and CloseBlock leave the directory alone for this handle, and
    // OnBlockOpen is not called for it.
    h->BlockEntry = -1;
    h->BlockFirst = h->BlockCluster = cluster;
    int64_t size = 0;
    int32_t c = cluster;
    for (int32_t steps = 0; c > 0; ++steps) {
        // A chain cannot have more clusters than the file, so more steps than that mean a ring.
        // The other test keeps the size within an int32_t.
        if (steps >= count || size + KesClusterSize > INT32_MAX) {
            FCorrupt = true;  // a chain that runs in a loop
            break;
        }
        size += KesClusterSize;
        c = NextCluster(c);
    }
    h->BlockSize = static_cast<int32_t>(size);
    return h;
}

void TKesFile::SetBlockVersions(int32_t entry, int32_t fileVersion, int32_t blockVersion)
{
    if (!WriteAccess || entry <= 0 || entry >= DIRentries || DIR[entry].Status != 1)
        return;
    DIR[entry].FileVersion = fileVersion;
    DIR[entry].BlockVersion = blockVersion;
    SaveDIR(entry);
}

bool TKesFile::ReadsBlockVersions(int32_t fileVersion, int32_t blockVersion)
{
    return blockVersion == KesBlockVersion || (blockVersion == 0 && fileVersion < KesFileVersion);
}

void TKesFile::HideEntry(int32_t entry)
{
    if (entry <= 0 || entry >= DirLength())
        return;
    if (FHidden.size() < DIR.size())
        FHidden.resize(DIR.size(), false);
    // The file is not changed: lookups by name and the lists pass over the entry, while OpenBlock
    // still takes its number.
    FHidden[static_cast<size_t>(entry)] = true;
    FNameIndexValid = false;
    FNamedEntriesValid = false;
}

void TKesFile::NoteMissingBlock(std::string_view name, bool essential)
{
    for (TMissingBlock& m : FMissing)
        if (m.Name == name) {
            // A block noted as essential once stays so, whatever later notes say.
            m.Essential = m.Essential || essential;
            return;
        }
    FMissing.push_back({std::string(name), essential});
}

TBlockHandlePtr TKesFile::NewBlock(std::string_view name)
{
    return OpenBlock(AllocEntry(name, -1));
}

TBlockHandlePtr TKesFile::NewBlock(std::string_view name, int32_t index)
{
    return OpenBlock(AllocEntry(name, index));
}

TBlockHandlePtr TKesFile::RewriteBlock(int32_t entry)
{
    // Only named blocks: emptying the directory's own chain would lose it.
    if (!WriteAccess || entry <= 0 || entry >= DIRentries || DIR[entry].Status != 1)
        return nullptr;
    // The old clusters are freed before anything new is written, so the new content can use them
    // again.
    TruncChain(DIR[entry].FirstCluster);
    DIR[entry].FirstCluster = -1;
    DIR[entry].Size = 0;
    DIR[entry].FileVersion = KesFileVersion;
    DIR[entry].BlockVersion = KesBlockVersion;
    SaveDIR(entry);
    return OpenBlock(entry);
}

TBlockHandlePtr TKesFile::RewriteBlock(std::string_view name)
{
    return RewriteBlock(FindEntry(name));
}

TBlockHandlePtr TKesFile::RewriteOrNewBlock(std::string_view name)
{
    TBlockHandlePtr handle = RewriteBlock(name);
    return handle ? std::move(handle) : NewBlock(name);
}

bool TKesFile::DeleteBlock(int32_t entry)
{
    // Narrower than DeleteEntry, which also takes continuation entries: only a named block passes.
    if (!WriteAccess || entry < 0 || entry >= DIRentries || DIR[entry].Status != 1)
        return false;
    DeleteEntry(entry);
    return true;
}

bool TKesFile::DeleteBlock(std::string_view name)
{
    return DeleteBlock(FindEntry(name));
}

// Moves the position and keeps BlockCluster and BlockPrevCluster matching it. Stepping into the
// next cluster follows one link, which keeps sequential reading and writing fast; other moves walk
// from the first cluster. A position beyond the end is allowed, and WriteBlock fills the gap.
void TKesFile::SeekBlock(PBlockHandle handle, int32_t pos)
{
    if (!handle || pos < 0)
        return;
    const int32_t oldIndex = std::max(handle->BlockPos, 0) / KesClusterSize;
    const int32_t newIndex = pos / KesClusterSize;
    handle->BlockPos = pos;
    if (newIndex == oldIndex)
        return;
    if (newIndex == oldIndex + 1) {
        handle->BlockPrevCluster = handle->BlockCluster;
        handle->BlockCluster = NextCluster(handle->BlockCluster);
    } else {
        handle->BlockCluster = GetBlockCluster(handle, newIndex);
    }
}

// Returns cluster n of the chain and leaves the one before it in BlockPrevCluster. For a chain 5,
// 9, 4 and n = 2 that is 4 with 9 before it; n = 3 gives -1 with 4 before it, ready for appending.
int32_t TKesFile::GetBlockCluster(PBlockHandle handle, int32_t n)
{
    if (!handle)
        return -1;
    int32_t previous = -3;
    int32_t c = handle->BlockFirst;
    for (int32_t i = 0; i < n; ++i) {
        previous = c;
        c = NextCluster(c);
        if (previous == -3 && c == -3)
            break;  // past the end: nothing changes any more
    }
    handle->BlockPrevCluster = previous;
    return c == 0 ? -3 : c;
}

int32_t TKesFile::ReadBlock(PBlockHandle handle, void* data, int32_t count)
{
    if (!handle || handle->BlockFirst < 0)
        return 0;
    // Clipped to the block's end: at position 90 of a block of 100, a request for 50 bytes reads
    // 10.
    count = std::max(0, std::min(count, handle->BlockSize - handle->BlockPos));
    auto* out = static_cast<uint8_t*>(data);
    const int32_t clusters = ClusterCount();
    int32_t done = 0;
    while (done < count) {
        const int32_t cluster = handle->BlockCluster;
        if (cluster <= 0 || cluster >= clusters) {
            FCorrupt = true;  // the chain ends before the block's size
            break;
        }
        const int32_t offset = handle->BlockPos % KesClusterSize;
        const int32_t piece = std::min(KesClusterSize - offset, count - done);
        // With write access the newest bytes of a cluster may still be in the buffer, which a
        // direct FileRead would miss; such a container goes through ReadCluster instead.
        if (piece == KesClusterSize && !WriteAccess) {
            // Whole clusters that follow each other in the file go to the
            // caller in one read.
            int32_t last = cluster;
            // The run grows while one more whole cluster is still wanted and the chain goes on to
            // the next number. For three clusters 7, 8, 9 it stops at 9, as a fourth would exceed
            // the request.
            while ((last - cluster + 2) * KesClusterSize <= count - done && last + 1 < clusters &&
                   NextCluster(last) == last + 1)
                ++last;
            const int32_t bytes = (last - cluster + 1) * KesClusterSize;
            if (FileRead(static_cast<int64_t>(cluster) * KesClusterSize, out + done, bytes) != bytes) {
                FCorrupt = true;
                break;
            }
            done += bytes;
            // Onto the last cluster of the run; the step below leaves it.
            handle->BlockPos += bytes - KesClusterSize;
            handle->BlockCluster = last;
            SeekBlock(handle, handle->BlockPos + KesClusterSize);
            continue;
        }
        if (piece == KesClusterSize && cluster != handle->BufferedCluster) {
            // A whole cluster goes straight to the caller.
            if (!ReadCluster(cluster, out + done))
                break;
        } else {
            if (cluster != handle->BufferedCluster) {
                // Cleared before reading, so that after a failed read the half-filled buffer does
                // not pass for the cluster.
                handle->BufferedCluster = -1;
                if (!ReadCluster(cluster, handle->BlockBuffer.data()))
                    break;
                handle->BufferedCluster = cluster;
            }
            // The cluster stays in the handle, so many small reads within it cost one read of the
            // file.
            std::memcpy(out + done, handle->BlockBuffer.data() + offset, static_cast<size_t>(piece));
        }
        done += piece;
        SeekBlock(handle, handle->BlockPos + piece);
    }
    return done;
}

// Writes at the position, extends the chain where it ends and returns count. The size reaches the
// entry in memory here, and the directory's bytes when the handle is closed.
int32_t TKesFile::WriteBlock(PBlockHandle handle, const void* data, int32_t count)
{
    if (!handle || !WriteAccess || count < 0)
        return 0;
    // A block's size is an int32 in the directory.
    if (static_cast<int64_t>(std::max(handle->BlockPos, handle->BlockSize)) + count > INT32_MAX)
        throw EWriteError("A block of " + FPath.filename().string() + " cannot grow beyond 2 GB");
    // The handle's copy for reading would be out of date after this write.
    handle->BufferedCluster = -1;
    if (handle->BlockPos > handle->BlockSize) {
        // Writing past the end: the gap is filled with zero bytes first.
        const int32_t target = handle->BlockPos;
        // Starting at the block's end, the nested WriteBlock calls find no gap of their own, and
        // the position comes back to target when the zeros are written.
        SeekBlock(handle, handle->BlockSize);
        WriteEmptyBlock(handle, target - handle->BlockPos);
        handle->BufferedCluster = -1;
    }
    const auto* in = static_cast<const uint8_t*>(data);
    // Whole clusters appended at the end of the file one after the other are
    // collected and written in one piece.
    int32_t runStart = -1;
    int32_t runClusters = 0;
    const uint8_t* runData = nullptr;
    auto writeRun = [&] {
        if (runClusters > 0)
            FileWrite(static_cast<int64_t>(runStart) * KesClusterSize, runData, runClusters * KesClusterSize);
        runClusters = 0;
    };
    int32_t done = 0;
    while (done < count) {
        // No cluster exists at this position, so one is linked behind the previous one, or starts
        // the chain of an empty block.
        if (handle->BlockCluster <= 0) {
            handle->BlockCluster = AllocCluster(handle->BlockPrevCluster);
            if (handle->BlockFirst <= 0)
                handle->BlockFirst = handle->BlockCluster;
        }
        const int32_t cluster = handle->BlockCluster;
        const int32_t offset = handle->BlockPos % KesClusterSize;
        const int32_t piece = std::min(KesClusterSize - offset, count - done);
        // The buffer holds this cluster and the piece replaces it whole, so the buffered bytes
        // need not be written first.
        if (piece == KesClusterSize && BufferValid && BufferedCluster == cluster) {
            // A run continues only while the clusters are neighbours in the file. The source bytes
            // follow each other anyway, because any other piece ends the run first.
            if (runClusters == 0 || runStart + runClusters != cluster) {
                writeRun();
                runStart = cluster;
                runData = in + done;
            }
            ++runClusters;
            // The new cluster's bytes come with the run; the buffer is done.
            BufferValid = false;
            BufferedCluster = -1;
        } else {
            writeRun();
            WriteCluster(cluster, in + done, offset, piece);
        }
        handle->BlockSize = std::max(handle->BlockSize, handle->BlockPos + piece);
        done += piece;
        SeekBlock(handle, handle->BlockPos + piece);
    }
    writeRun();
    FWrittenSinceTables += count;
    if (handle->BlockEntry >= 0 && handle->BlockEntry < DirLength()) {
        RBlockHeader& entry = DIR[handle->BlockEntry];
        // The first cluster is known only after the first allocation; without it the entry could
        // not lead to its data.
        if (entry.FirstCluster < 0 && handle->BlockFirst > 0) {
            entry.FirstCluster = handle->BlockFirst;
            SaveDIR(handle->BlockEntry);
        }
        entry.Size = std::max(entry.Size, handle->BlockSize);
        // Appending in small parts does not save the entry each time; CloseBlock does it once, so
        // a written handle has to be closed through it.
        handle->BlockDIRchanged = true;
    }
    return count;
}

int32_t TKesFile::WriteEmptyBlock(PBlockHandle handle, int32_t count)
{
    static const std::array<uint8_t, KesClusterSize> zeros{};
    int32_t done = 0;
    while (done < count) {
        const int32_t piece = std::min(count - done, KesClusterSize);
        // A refused write returns less than the piece, and going on would repeat it without end.
        if (WriteBlock(handle, zeros.data(), piece) != piece)
            break;
        done += piece;
    }
    return done;
}

// Ends the block at the present position, frees the clusters behind it and leaves the handle ready
// for writing on from there.
void TKesFile::TruncateBlock(PBlockHandle handle)
{
    if (!handle || !WriteAccess)
        return;
    if (handle->BlockPos > handle->BlockSize)
        WriteBlock(handle, nullptr, 0);  // fills the gap: the block grows to the position
    const int32_t pos = handle->BlockPos;
    // The clusters that still hold bytes, rounded up: position 0 keeps none, exactly one cluster's
    // length keeps one, and a byte more keeps two.
    const int32_t keep = (pos + KesClusterSize - 1) / KesClusterSize;
    handle->BufferedCluster = -1;
    if (keep == 0) {
        if (handle->BlockFirst > 0)
            TruncChain(handle->BlockFirst);
        handle->BlockFirst = -1;
        handle->BlockCluster = -3;
        handle->BlockPrevCluster = -1;
    } else {
        const int32_t last = GetBlockCluster(handle, keep - 1);
        // GetBlockCluster has just set this as a side effect; it is kept for a position inside the
        // last cluster.
        const int32_t before = handle->BlockPrevCluster;
        if (last > 0) {
            const int32_t next = NextCluster(last);
            if (next > 0)
                TruncChain(next);
            // The last kept cluster still links to the freed ones until its entry says that the
            // chain ends here.
            SetBATEntry(last, -1);
            SaveBAT(last);
        }
        if (pos % KesClusterSize == 0) {
            // The position lies just behind the last cluster. With no current cluster and last as
            // the previous one, the next write appends there.
            handle->BlockCluster = -3;
            handle->BlockPrevCluster = last;
        } else {
            handle->BlockCluster = last;
            handle->BlockPrevCluster = before;
        }
    }
    handle->BlockSize = pos;
    if (handle->BlockEntry >= 0 && handle->BlockEntry < DirLength()) {
        RBlockHeader& entry = DIR[handle->BlockEntry];
        entry.Size = pos;
        if (keep == 0)
            entry.FirstCluster = -1;
        SaveDIR(handle->BlockEntry);
    }
}

void TKesFile::CloseBlock(TBlockHandlePtr& handle)
{
    // Called before the entry is saved, and for an empty handle too, so a callback must be ready
    // for nullptr.
    if (OnBlockClose)
        OnBlockClose(*this, handle.get());
    if (!handle)
        return;
    // Taking the handle over leaves the caller with an empty one, and it is destroyed on return.
    TBlockHandlePtr closing = std::move(handle);
    if (WriteAccess && closing->BlockEntry >= 0 && closing->BlockDIRchanged) {
        SaveDIR(closing->BlockEntry);
        // Every few megabytes the changed table and directory clusters go
        // out too, while their pages are still fresh in the system's cache;
        // rewriting them all at the end would wait for pages already on
        // their way to the disk.
        if (FWrittenSinceTables >= TableFlushBytes) {
            // The counter runs across blocks, so many small blocks reach the limit together just
            // as one large block does.
            FWrittenSinceTables = 0;
            FlushDIR();
            FlushBAT();
        }
    }
}

}  // namespace vialtro

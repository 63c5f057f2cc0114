#pragma once
// TKesFile: the block container under every project document (.qzw) and
// several library files. One file holds any number of named blocks of bytes.
//
// The file is a sequence of clusters of 2048 bytes. Cluster 0 holds the main
// header, cluster 1 the first cluster of the allocation table (BAT: one int32
// per cluster, 511 to a BAT cluster, the last four bytes linking the next BAT
// cluster), cluster 2 the first cluster of the directory (DIR: 48-byte
// entries, an entry may straddle two clusters). Data clusters start at 3.
// All integers are little-endian.
//
// Block names are passed in UTF-8 and stored as Windows-1253 bytes, compared
// byte for byte (letter case included). Names longer than 20 bytes go on in
// continuation entries.
//
// A damaged file never crashes the container: walks along chains are bounded
// by the cluster count and the directory size, and inconsistencies set
// Corrupt(), which callers test. Opening checks every chain once: a name's
// continuation links and a block's clusters must run within the file without
// a ring, without meeting another chain and without a free cluster, and hold
// the block's size. A container found damaged at opening is never changed:
// Create refuses it, and no container marked corrupt is trimmed at closing.
//
// The whole BAT and DIR are held in memory; their changed clusters are written
// every few megabytes of block data and when the container closes, so that
// the file is complete and consistent after Close.
// Write failures raise; call Close() to learn of a failure there (the
// destructor can only log it).
#include "core/error.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vialtro {

class TPiecedMemoryStream;
class TStream;
enum class TReadLock : int;  // document/cached_file_stream.h

// The errors of opening a container.
class EOldQZWOpenError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};
class EOldQZWOpenError_Locked : public EOldQZWOpenError {
public:
    using EOldQZWOpenError::EOldQZWOpenError;
};
class EKesFileDamaged : public EOldQZWOpenError {
public:
    using EOldQZWOpenError::EOldQZWOpenError;
};

inline constexpr int32_t KesClusterSize = 2048;
inline constexpr int32_t KesBATEntriesPerCluster = 511;
inline constexpr int32_t KesEntrySize = 48;
inline constexpr int32_t KesNameBytes = 20;
inline constexpr int32_t KesFileVersion = 102;
inline constexpr int32_t KesBlockVersion = 1;

// The main header, the first 60 bytes of cluster 0.
struct RMainFileHeader {
    std::array<uint8_t, 40> FileID{};
    double ProgVersion = 0;
    double FileVersion = 0;
    int32_t ClusterSize = 0;
};

// One directory entry (48 bytes in the file).
struct RBlockHeader {
    int32_t Status = 0;  // 0 free, 1 a named block, 2 the directory itself, 3 a name's continuation
    int32_t LongNext = 0;
    int32_t Size = 0;
    int32_t Index = 0;
    int32_t FirstCluster = 0;
    int32_t FileVersion = 0;
    int32_t BlockVersion = 0;
    std::array<uint8_t, KesNameBytes> Name{};
};

// The state of one open block.
struct RBlockHandle {
    int32_t BlockEntry = -1;        // directory index; -1 for a chain opened by cluster
    int32_t BlockFirst = -1;        // first cluster, 0 or less while none
    int32_t BlockPos = 0;
    int32_t BlockPrevCluster = -1;  // the cluster before BlockCluster, -1 or -3 when unknown
    int32_t BlockCluster = -1;      // the cluster that holds BlockPos, 0 or less past the chain
    int32_t BufferedCluster = -1;   // the cluster in BlockBuffer, -1 when none
    int32_t BlockSize = 0;
    std::array<uint8_t, KesClusterSize> BlockBuffer{};
    bool BlockDIRchanged = false;
};
using PBlockHandle = RBlockHandle*;
using TBlockHandlePtr = std::unique_ptr<RBlockHandle>;

class TKesFile {
public:
    // The container's file streams cache 256 KB rather than the streams'
    // default 16 KB: a block of some size then reaches the system in a few
    // calls. A write of at least as many bytes goes straight to the file.
    static constexpr int32_t FileCacheBytes = 256 * 1024;

    using TKesFileBlockEvent = std::function<void(TKesFile& sender, PBlockHandle block)>;
    using TKesFileReadEvent = std::function<void(TKesFile& sender, int64_t bytesRead, int64_t bytesTotal)>;
    using TKesFileWriteEvent = std::function<void(TKesFile& sender, int64_t bytesWritten)>;

    // Opens an existing container for reading and writing, held exclusively;
    // a missing file is created as by Rewrite. Raises EOldQZWOpenError_Locked
    // "Sharing violation error" when another open holds the file,
    // EOldQZWOpenError "Not a valid Kestomar Vialtro data file" for a file
    // that cannot be read or bears neither signature (compared byte for byte),
    // EKesFileDamaged for a container whose checks fail (it is left as it
    // was; CreateRead still reads what it can), and the file stream's
    // EStreamError when it cannot be opened at all.
    static std::unique_ptr<TKesFile> Create(const std::filesystem::path& fileName);
    // Opens a container for reading only, shared with other readers. Raises
    // EOldQZWOpenError_Locked "Sharing violation error" when a writer holds the
    // file, else EOldQZWOpenError "Not a valid Kestomar Vialtro data file".
    // The older signature is accepted in any letter case. With
    // TReadLock::ProbeOnly the file is refused in the same way when a writer
    // holds it, but no lock is taken while it is read. The tables are read
    // without the stream's read-ahead, so that opening reads little more than
    // the header and the tables.
    static std::unique_ptr<TKesFile> CreateRead(const std::filesystem::path& fileName);
    static std::unique_ptr<TKesFile> CreateRead(const std::filesystem::path& fileName, TReadLock lock);
    // Creates an empty container (6144 bytes), replacing any file of that
    // name; raises the file stream's errors ("Cannot create %s.").
    static std::unique_ptr<TKesFile> Rewrite(const std::filesystem::path& fileName);
    // An empty container held in memory: written and read as one on disk,
    // but nothing reaches a file, and Close only lets go of its bytes.
    static std::unique_ptr<TKesFile> CreateInMemory();
    // For a container in memory, the bytes of the named block at a
    // directory entry where they lie, in order, clusters that follow each
    // other in memory in one piece; the buffered cluster is written out
    // first. The pieces stay valid while nothing is written to the
    // container and it is open, and may be read from any thread meanwhile.
    // None for a container on disk or an entry that is no named block;
    // Corrupt() is set where the chain ends before the block's size.
    std::vector<std::span<const uint8_t>> BlockBytesInMemory(int32_t entry);

    ~TKesFile();
    TKesFile(const TKesFile&) = delete;
    TKesFile& operator=(const TKesFile&) = delete;

    // Writes what is buffered, trims trailing free clusters of a writable
    // file (never below 6144 bytes) and closes the file. Raises when the last
    // writes fail. Every block handle must be closed first.
    void Close();

    // The signatures, 40 bytes each.
    static const std::array<uint8_t, 40>& CurrentSignature();
    static const std::array<uint8_t, 40>& OlderSignature();
    // Whether the first Count bytes of a file (at most 40) are those of a
    // signature: the older one in either case.
    static bool StartsAsSignature(const uint8_t* Bytes, size_t Count);

    // ---- blocks -----------------------------------------------------------
    // A handle on a directory entry of Status 1 or 2; nullptr for an index
    // out of range or an entry of Status 0 or 3. Fires OnBlockOpen.
    TBlockHandlePtr OpenBlock(int32_t entry);
    TBlockHandlePtr OpenBlock(std::string_view name);
    TBlockHandlePtr OpenBlock(std::string_view name, int32_t index);
    // A handle on the chain from a cluster, without a directory entry.
    TBlockHandlePtr OpenBlockByCluster(int32_t cluster);
    // A new empty block: the next part of that name, or part index inserted.
    TBlockHandlePtr NewBlock(std::string_view name);
    TBlockHandlePtr NewBlock(std::string_view name, int32_t index);
    // Empties an existing block and opens it.
    TBlockHandlePtr RewriteBlock(int32_t entry);
    TBlockHandlePtr RewriteBlock(std::string_view name);
    // The existing block of that name emptied, else a new block.
    TBlockHandlePtr RewriteOrNewBlock(std::string_view name);
    // True when a block of Status 1 was deleted (never without write access).
    bool DeleteBlock(int32_t entry);
    bool DeleteBlock(std::string_view name);
    void SeekBlock(PBlockHandle handle, int32_t pos);
    // Bytes copied.
    int32_t ReadBlock(PBlockHandle handle, void* data, int32_t count);
    // Bytes written: count, or 0 without a handle or write access. Raises
    // EWriteError for a block that would pass 2 GB.
    int32_t WriteBlock(PBlockHandle handle, const void* data, int32_t count);
    int32_t WriteEmptyBlock(PBlockHandle handle, int32_t count);
    int32_t GetBlockCluster(PBlockHandle handle, int32_t n);
    void TruncateBlock(PBlockHandle handle);
    // Writes the entry back when needed and frees the handle. Fires
    // OnBlockClose first, also for an empty handle.
    void CloseBlock(TBlockHandlePtr& handle);

    // ---- directory ----------------------------------------------------------
    int32_t FileCount() const;  // entries of Status 1
    int32_t FileCount(std::string_view name) const;
    int32_t FindEntry(std::string_view name) const;
    int32_t FindEntry(std::string_view name, int32_t index) const;
    int32_t FileEntry(int32_t idx) const;
    std::string FileName(int32_t idx) const;
    int32_t FileIndex(int32_t idx) const;
    std::string GetBlockName(int32_t entry) const;
    // The name's Windows-1253 bytes.
    std::string GetBlockNameBytes(int32_t entry) const;
    int32_t AllocEmptyEntry(int32_t status);
    int32_t AllocEntry(std::string_view name, int32_t index);
    int32_t AllocSingleEntry(std::string_view name) { return AllocEntry(name, -2); }
    void DeleteEntry(int32_t entry);
    // Gives a named block the file and block versions it was written with,
    // for a block copied whole from another container.
    void SetBlockVersions(int32_t entry, int32_t fileVersion, int32_t blockVersion);
    // Whether a block written with these versions is one the record streams
    // read: the present encoding, or the older one (block version 0) of a
    // container before 1.02. A block that says it was written by a container
    // of 1.02 or later in the older encoding contradicts itself: the present
    // containers write every block in the present one.
    static bool ReadsBlockVersions(int32_t fileVersion, int32_t blockVersion);
    // Takes a named block out of the look-ups by name and by position
    // (FindEntry, FileCount, FileEntry ...), so that no reader finds it; the
    // directory (Directory()) still holds it. For a container being read.
    void HideEntry(int32_t entry);
    bool Hidden(int32_t entry) const
    {
        return entry >= 0 && static_cast<size_t>(entry) < FHidden.size() && FHidden[static_cast<size_t>(entry)];
    }
    // The blocks a reader looked for, by what the file's other blocks say
    // of them, and did not find (or found hidden): essential when the
    // document cannot be worked on without them.
    struct TMissingBlock {
        std::string Name;
        bool Essential = false;
        bool operator==(const TMissingBlock&) const = default;
    };
    void NoteMissingBlock(std::string_view name, bool essential);
    const std::vector<TMissingBlock>& MissingBlocks() const { return FMissing; }
    void LoadDIR();
    void SaveDIR(int32_t entry);
    void ExpandDIR();

    // ---- clusters and the BAT -------------------------------------------------
    int32_t ClusterCount() const;
    bool SeekCluster(int32_t index, int32_t pos = 0);
    bool ReadCluster(int32_t index, void* data);
    void WriteCluster(int32_t index, const void* data, int32_t pos, int32_t count);
    void WriteEmptyCluster(int32_t index);
    void WriteBuffer();
    void LoadBAT();
    void SaveBAT(int32_t clus);
    void ExpandBAT();
    int32_t LastBATcluster() const { return BATclus.empty() ? -1 : BATclus[BATclusCount - 1]; }
    int32_t BATclusters() const { return BATclusCount * KesBATEntriesPerCluster; }
    int32_t NextCluster(int32_t clus) const;
    int32_t AllocCluster(int32_t clus);
    void TruncChain(int32_t clus);

    // ---- state ----------------------------------------------------------------
    const std::vector<RBlockHeader>& Directory() const { return DIR; }
    int32_t DirEntries() const { return DIRentries; }
    const RMainFileHeader& Header() const { return MainHeader; }
    int32_t BATEntry(int32_t clus) const;
    int32_t FirstEmptyCluster() const { return FirstEmpty; }
    bool HasWriteAccess() const { return WriteAccess; }
    bool Corrupt() const { return FCorrupt; }
    void SetCorrupt() { FCorrupt = true; }
    // The file's size, the clusters not yet written included.
    int64_t FileSize() const { return FFileLength; }
    const std::filesystem::path& Path() const { return FPath; }

    // Counters of the bytes that passed through block streams.
    int64_t BytesRead = 0;
    int64_t BytesWritten = 0;
    // Links and clusters followed while names were built and chains checked,
    // for tests that check that the work is linear in the file.
    int64_t ChainSteps() const { return FChainSteps; }

    TKesFileBlockEvent OnBlockOpen;
    TKesFileBlockEvent OnBlockClose;
    TKesFileReadEvent OnRead;
    TKesFileWriteEvent OnWrite;

private:
    TKesFile();
    void InitEmpty();
    void ReadHeader();
    void LoadStructure();
    // The checks of every name's links and every block's chain.
    void CheckNameLinks();
    void CheckClusterChains();

    // The file's bytes, with the size kept up to date.
    int32_t FileRead(int64_t offset, void* data, int32_t count);
    void FileWrite(int64_t offset, const void* data, int32_t count);
    void SetBATEntry(int32_t clus, int32_t value);
    void GrowBAT(int64_t entries);
    void FlushBAT();
    // The buffered cluster's bytes, zeroed first when the cluster is new.
    uint8_t* BufferBytes();
    void AdvanceFirstEmpty(int32_t from);
    int32_t DirLength() const { return static_cast<int32_t>(DIR.size()); }
    // The named blocks (Status 1, below DIRentries) of a name, in directory
    // order, from an index of names kept alongside the directory.
    const std::vector<int32_t>& EntriesNamed(std::string_view nameBytes) const;
    const std::vector<int32_t>& NamedEntries() const;
    void IndexInsert(int32_t entry);
    void IndexRemove(int32_t entry);
    void SetLongNext(int32_t entry, int32_t next);
    void PutEntry(int32_t entry);
    void LoadDIRclusters();
    void FlushDIR();
    bool IsDirtyTableCluster(int32_t cluster) const;
    // Takes entry e for a new use, zeroed.
    void ClaimEntry(int32_t e, int32_t status);
    void WriteEntryTo(std::array<uint8_t, KesEntrySize>& bytes, const RBlockHeader& entry) const;
    void SetEntryDir(PBlockHandle handle, int32_t pos);

    std::filesystem::path FPath;
    std::unique_ptr<TStream> MainFile;
    // MainFile of a container in memory.
    TPiecedMemoryStream* FMemory = nullptr;
    RMainFileHeader MainHeader;
    std::vector<int32_t> BATclus;
    std::vector<int32_t> BAT;
    int32_t BATclusCount = 0;
    int32_t FirstEmpty = 3;
    std::array<uint8_t, KesClusterSize> Buffer{};
    bool BufferValid = false;
    bool FBufferZero = false;
    int32_t BufferedCluster = -1;
    bool WriteAccess = false;
    bool FCorrupt = false;
    std::vector<RBlockHeader> DIR;
    int32_t DIRentries = 0;

    // The file's length, what the container has written but not yet handed to
    // the stream included.
    int64_t FFileLength = 0;
    // The link word of each BAT cluster, and which BAT clusters differ from
    // the file; the directory's bytes, its clusters and which of them differ.
    // Table and directory are written out cluster by cluster when the
    // container closes, rather than a few bytes at a time between the data.
    std::vector<int32_t> FBATlinks;
    std::vector<bool> FBATdirty;
    std::vector<uint8_t> FDIRBytes;
    std::vector<int32_t> FDIRclus;
    std::vector<bool> FDIRdirty;
    int64_t FWrittenSinceTables = 0;
    // The name index: full name bytes to the named blocks of that name. It is
    // updated as blocks come and go, and rebuilt after the rare changes that
    // could alter another entry's name (an entry reused while a name still
    // runs through it). FLinkedFrom counts the entries whose LongNext points
    // at each entry; FFreeHint is at or below the first free entry.
    mutable std::unordered_map<std::string, std::vector<int32_t>> FNameIndex;
    mutable bool FNameIndexValid = false;
    std::vector<int32_t> FLinkedFrom;
    int32_t FFreeHint = 1;
    // The entries of Status 1 in directory order, kept while valid.
    mutable std::vector<int32_t> FNamedEntries;
    mutable bool FNamedEntriesValid = false;
    mutable int64_t FChainSteps = 0;
    std::vector<bool> FHidden;
    std::vector<TMissingBlock> FMissing;
};

}  // namespace vialtro

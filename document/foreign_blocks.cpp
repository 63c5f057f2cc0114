/*
 * Carries unread blocks of a container from one file to the next. A handler on the archive's
 * OnBlockOpen marks each entry opened while models load; Collect then copies the named entries
 * left unmarked, and WriteForeignBlocks adds them to the new container after the models have
 * written theirs. The name helpers parse block names character by character.
 */
#include "document/foreign_blocks.h"

#include "document/kes_file.h"

#include <algorithm>
#include <set>

namespace vialtro {

TOpenedBlocks::TOpenedBlocks(TKesFile& archive) : FArchive(archive), FOpened(archive.DirEntries(), false)
{
    auto previous = archive.OnBlockOpen;
    archive.OnBlockOpen = [this, previous](TKesFile& sender, PBlockHandle block) {
        if (block && block->BlockEntry >= 0 && static_cast<size_t>(block->BlockEntry) < FOpened.size())
            FOpened[block->BlockEntry] = true;
        // The handler installed before still gets the call, whether or not the entry was marked.
        if (previous)
            previous(sender, block);
    };
}

TOpenedBlocks::~TOpenedBlocks() = default;

std::vector<TForeignBlock> TOpenedBlocks::Collect()
{
    // Reading the foreign blocks opens them too; the record is done by then.
    const std::vector<bool> opened = FOpened;
    std::vector<TForeignBlock> blocks;
    const auto& dir = FArchive.Directory();
    const int32_t count = std::min<int32_t>(FArchive.DirEntries(), static_cast<int32_t>(dir.size()));
    // Entry 0 describes the directory itself, so the walk starts at 1.
    for (int32_t entry = 1; entry < count; ++entry) {
        if (dir[entry].Status != 1 || (static_cast<size_t>(entry) < opened.size() && opened[entry]))
            continue;
        TForeignBlock block;
        block.Name = FArchive.GetBlockName(entry);
        block.Index = dir[entry].Index;
        block.FileVersion = dir[entry].FileVersion;
        block.BlockVersion = dir[entry].BlockVersion;
        TBlockHandlePtr handle = FArchive.OpenBlock(entry);
        if (!handle)
            continue;
        block.Bytes.resize(static_cast<size_t>(std::max(0, handle->BlockSize)));
        const int32_t read = FArchive.ReadBlock(handle.get(), block.Bytes.data(), handle->BlockSize);
        FArchive.CloseBlock(handle);
        // After a short read the block keeps just the bytes that came.
        block.Bytes.resize(static_cast<size_t>(std::max(0, read)));
        blocks.push_back(std::move(block));
    }
    // A numbered series is written back in the order of its indices (blocks
    // are found by name, so the order between names does not matter).
    std::stable_sort(blocks.begin(), blocks.end(), [](const TForeignBlock& a, const TForeignBlock& b) {
        return a.Name != b.Name ? a.Name < b.Name : a.Index < b.Index;
    });
    return blocks;
}

bool BlockNameMatches(const std::string& name, const std::string& pattern)
{
    size_t at = 0;
    for (const char c : pattern) {
        if (c != '#') {
            if (at >= name.size() || name[at] != c)
                return false;
            ++at;
            continue;
        }
        // A '#' takes the whole run of digits: "Lse#_v#" matches "Lse12_v3" but not "Lse_v3",
        // where the first '#' finds no digit.
        const size_t start = at;
        while (at < name.size() && name[at] >= '0' && name[at] <= '9')
            ++at;
        if (at == start)
            return false;
    }
    return at == name.size();
}

std::optional<TRoadSetBlockName> RoadSetBlockName(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    // A number of one digit or more from at; false when there is none or
    // it is too long to be an id.
    size_t at = prefix.size();
    const auto number = [&name, &at](int64_t& value) {
        const size_t start = at;
        value = 0;
        // Nine digits at most, so the value stays within 999999999 and fits an int32_t; a tenth
        // digit makes the test below fail.
        while (at < name.size() && name[at] >= '0' && name[at] <= '9' && at - start < 9)
            value = value * 10 + (name[at++] - '0');
        return at > start && (at == name.size() || name[at] < '0' || name[at] > '9');
    };
    int64_t id = 0, version = 0;
    if (!number(id) || name.compare(at, 2, "_v") != 0)
        return std::nullopt;
    at += 2;
    if (!number(version))
        return std::nullopt;
    return TRoadSetBlockName{static_cast<int32_t>(id), name.substr(at)};
}

void WriteForeignBlocks(TKesFile& archive, const std::vector<TForeignBlock>& blocks)
{
    // Taken before the loop adds anything, so the first block of a foreign series does not shut
    // out the others of its name.
    std::set<std::string> written;
    for (int32_t i = 0; i < archive.FileCount(); ++i)
        written.insert(archive.FileName(i));
    for (const TForeignBlock& block : blocks) {
        if (written.count(block.Name))
            continue;
        // NewBlock numbers a block by how many of its name exist already, so indices 0, 1, 2 come
        // back unchanged in sorted order, while 3 and 5 alone would become 0 and 1.
        TBlockHandlePtr handle = block.Index < 0 ? archive.OpenBlock(archive.AllocSingleEntry(block.Name))
                                              : archive.NewBlock(block.Name);
        if (!handle)
            continue;
        // CloseBlock empties the handle, so the entry number is kept for the versions.
        const int32_t entry = handle->BlockEntry;
        archive.WriteBlock(handle.get(), block.Bytes.data(), static_cast<int32_t>(block.Bytes.size()));
        archive.CloseBlock(handle);
        // A new entry carries this program's versions until the stored ones replace them here.
        archive.SetBlockVersions(entry, block.FileVersion, block.BlockVersion);
    }
}

}  // namespace vialtro

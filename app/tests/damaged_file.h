#pragma once
// One change of a project file, made as a hex editor makes it: a letter of
// a block's name in the file's directory, the block's version, the first
// byte of its data or its length. Where each lies is worked out from the
// container's own layout (the directory's 48-byte entries along the chain
// of clusters from cluster 2; an entry's name at byte 28, its size at 8,
// its first cluster at 16, its block version at 24), not asked of the
// reader under test.
#include "core/codepage.h"
#include "document/kes_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vialtro::testing {

enum class TFileDamage { NameLetter, Version, FirstByte, Length };

inline const char* FileDamageName(TFileDamage damage)
{
    switch (damage) {
    case TFileDamage::NameLetter: return "NameLetter";
    case TFileDamage::Version: return "Version";
    case TFileDamage::FirstByte: return "FirstByte";
    case TFileDamage::Length: return "Length";
    }
    return "";
}

// A named block of a file's directory and where its entry lies.
struct TDirectoryBlock {
    int32_t Entry = 0;
    std::string Name;  // UTF-8
    RBlockHeader Header;
    std::vector<int64_t> DirectoryClusters;  // the directory's chain, in order
};

inline std::vector<TDirectoryBlock> DirectoryBlocks(const std::filesystem::path& File)
{
    std::vector<TDirectoryBlock> blocks;
    auto archive = TKesFile::CreateRead(File);
    std::vector<int64_t> chain;
    for (int32_t c = 2; c > 0 && chain.size() < static_cast<size_t>(archive->ClusterCount()); c = archive->NextCluster(c))
        chain.push_back(c);
    for (int32_t e = 1; e < archive->DirEntries(); ++e) {
        const RBlockHeader& h = archive->Directory()[static_cast<size_t>(e)];
        if (h.Status == 1)
            blocks.push_back({e, archive->GetBlockName(e), h, chain});
    }
    archive->Close();
    return blocks;
}

// Where byte Field of the block's directory entry lies in the file.
inline int64_t EntryFieldAt(const TDirectoryBlock& Block, int32_t Field)
{
    const int64_t at = int64_t{Block.Entry} * KesEntrySize + Field;
    return Block.DirectoryClusters.at(static_cast<size_t>(at / KesClusterSize)) * KesClusterSize + at % KesClusterSize;
}

inline bool IsNameLetter(uint8_t c)
{
    // Latin letters, and the Greek letters of the Greek code page.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC1 && c <= 0xFE && c != 0xD2);
}

// The block's name as it reads after the change of the name's letter: the
// case bit of its second letter flipped ("Χάραξη" becomes "Χόραξη",
// "Sec0_v0" "SEc0_v0"). Empty when the name has no second letter.
inline std::string DamagedName(const TDirectoryBlock& Block, int32_t* Offset = nullptr)
{
    std::string bytes = Utf8ToCp1253(Block.Name);
    int letters = 0;
    for (size_t i = 0; i < bytes.size() && i < static_cast<size_t>(KesNameBytes); ++i) {
        if (!IsNameLetter(static_cast<uint8_t>(bytes[i])) || ++letters < 2)
            continue;
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ 0x20);
        if (Offset)
            *Offset = static_cast<int32_t>(i);
        return Cp1253ToUtf8(bytes);
    }
    return {};
}

inline void ChangeFileBytes(const std::filesystem::path& File, int64_t At, const std::string& Bytes)
{
    std::fstream f(File, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(At);
    f.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::string Int32Bytes(int32_t Value)
{
    const auto v = static_cast<uint32_t>(Value);
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// Makes the change; false when the block has nothing it could change (no
// second letter, no first byte).
inline bool DamageFile(const std::filesystem::path& File, const TDirectoryBlock& Block, TFileDamage Damage)
{
    switch (Damage) {
    case TFileDamage::NameLetter: {
        int32_t offset = -1;
        const std::string damaged = DamagedName(Block, &offset);
        if (damaged.empty())
            return false;
        ChangeFileBytes(File, EntryFieldAt(Block, 28 + offset), Utf8ToCp1253(damaged).substr(offset, 1));
        return true;
    }
    case TFileDamage::Version:
        // The older record encoding's version.
        ChangeFileBytes(File, EntryFieldAt(Block, 24), Int32Bytes(Block.Header.BlockVersion == 0 ? 1 : 0));
        return true;
    case TFileDamage::FirstByte: {
        if (Block.Header.Size <= 0 || Block.Header.FirstCluster <= 0)
            return false;
        const int64_t at = int64_t{Block.Header.FirstCluster} * KesClusterSize;
        std::ifstream in(File, std::ios::binary);
        in.seekg(at);
        char c = 0;
        in.get(c);
        in.close();
        ChangeFileBytes(File, at, std::string(1, static_cast<char>(c ^ 0x01)));
        return true;
    }
    case TFileDamage::Length:
        ChangeFileBytes(File, EntryFieldAt(Block, 8), Int32Bytes(Block.Header.Size > 0 ? Block.Header.Size - 1 : 1));
        return true;
    }
    return false;
}

}  // namespace vialtro::testing

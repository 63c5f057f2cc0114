#pragma once
// Video state files (".avs"): a block container holding one block, the
// record stream of one object's list of video states.
#include <filesystem>

#include <cstdint>
#include <vector>

namespace vialtro {

class TKesFile;
class TT3dObjectVideoStates;
class TT3dVideoStates;

inline constexpr const char* VideoStatesBlockName = "VideoStates (r2007.02.25)";

// Writes the list (its recording states trimmed first) into a new file.
void SaveVideoStatesFile(const std::filesystem::path& FileName, TT3dObjectVideoStates& States);
// Appends the states of the container's block to Into (a current state
// comes as a user state); a container without the block adds nothing.
// Unreadable states raise and leave Into as it was.
void MergeVideoStatesFile(TKesFile& File, TT3dObjectVideoStates& Into);
void MergeVideoStatesFile(const std::filesystem::path& FileName, TT3dObjectVideoStates& Into);

// The states of every object as the bytes a record stream of the project
// file holds them (the 3D view keeps them so in its block), and back;
// reading raises on bytes that are no such list.
std::vector<uint8_t> VideoStatesRecordBytes(TT3dVideoStates& States);
void LoadVideoStatesRecordBytes(const std::vector<uint8_t>& Bytes, TT3dVideoStates& States);

}  // namespace vialtro

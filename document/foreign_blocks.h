#pragma once
// Blocks of a project file that no model of this program reads: the models
// of a part of the program that is not there, or blocks a newer version
// added. The project keeps their bytes from opening to saving and writes them
// back unchanged, with the versions they were written with, so that saving a
// document never drops what the program does not understand.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

class TKesFile;

struct TForeignBlock {
    std::string Name;  // UTF-8; converts back to the same bytes
    int32_t Index = -1;  // -1 for a single block, else its place in a numbered series
    int32_t FileVersion = 0;
    int32_t BlockVersion = 0;
    std::string Bytes;
};

// Follows which blocks of an open container are opened while a document is
// read. Install before reading; Collect afterwards.
class TOpenedBlocks {
public:
    explicit TOpenedBlocks(TKesFile& archive);
    ~TOpenedBlocks();
    TOpenedBlocks(const TOpenedBlocks&) = delete;
    TOpenedBlocks& operator=(const TOpenedBlocks&) = delete;

    // The named blocks nobody opened, in directory order, with their bytes.
    // Blocks of a numbered series keep their order.
    std::vector<TForeignBlock> Collect();

private:
    TKesFile& FArchive;
    std::vector<bool> FOpened;
};

// Whether name is a block name of the pattern, in which each '#' stands
// for a number of one digit or more ("Lse#_v#_Diagrammata"); every other
// character stands for itself.
bool BlockNameMatches(const std::string& name, const std::string& pattern);

// The road set of a block of a road set's model: prefix, the road set's
// id, "_v", a number of the road's version, then the rest of the name
// ("Sec0_v0_Index" of "Sec": 0 and "_Index"). Nothing for a name of
// another form.
struct TRoadSetBlockName {
    int32_t RoadSetId = 0;
    std::string Rest;
};
std::optional<TRoadSetBlockName> RoadSetBlockName(const std::string& name, const std::string& prefix);

// Writes the blocks into a container being saved. A block whose name the
// save has already written is left out: the program's own model wins.
void WriteForeignBlocks(TKesFile& archive, const std::vector<TForeignBlock>& blocks);

}  // namespace vialtro

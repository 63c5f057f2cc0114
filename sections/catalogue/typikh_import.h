#pragma once
// Typical sections copied into section sets of the open project: from the
// sections of a road of another project file, or from a typical-sections
// library file (.KTD: the index record "_Typikh" of names and ids and a
// block "_Typikh" + id per typical section). Each copy is read anew from its
// block, takes the next free id of the set it joins and has its works
// fitted to that set's catalogue.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {

class TKesFile;
class TSecProjectModel;

// One entry of a library file's index.
struct TTypIndexEntry {
    std::string Name;
    int32_t id = -1;
};
// The index of a typical-sections file: as many entries as the record
// holds whole (the count is believed only as far as the bytes go); empty
// without the record.
std::vector<TTypIndexEntry> ReadTypikhIndex(TKesFile& AF);

// A typical section of a project file: its block and its name.
struct TypRec {
    std::string FName;
    std::string TName;
};
// A road of a project file with the typical sections of its section set
// (or of its composite set).
struct MyRec {
    std::string RoadName;
    int32_t id = 0;
    bool Composite = false;
    std::vector<TypRec> Typikes;
};
// The roads of the project file that have sections ("Sec" or "ComSec", the
// id, "_v0"), with the typical sections of each. False when the file is no
// project file that can be opened.
bool ListProjectTypikes(const std::filesystem::path& FileName, std::vector<MyRec>& Roads);

// What an import did: the names imported and those whose works needed
// fitting, each followed by a line break.
struct TTypImportReport {
    std::string Imported;
    std::string Repaired;
    int32_t Copies = 0;
};
// Each block of AF in Blocks read as a typical section into every target,
// in order; the targets' next free ids set above their highest afterwards.
void ImportTypikes(TKesFile& AF, const std::vector<std::string>& Blocks, const std::vector<TSecProjectModel*>& Targets,
                   TTypImportReport& Report);
// The message that reports an import.
std::string ImportReportText(const TTypImportReport& Report);

}  // namespace vialtro

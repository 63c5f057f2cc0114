#pragma once
// The typical works file (.KTE): a block container holding the catalogue
// record "_TypErgasies" (its four lists, as a section set stores its own).
#include <filesystem>
#include <functional>
#include <string>

namespace vialtro {

class TErgasies;
class TKesFile;
class TSecProjectModel;

// The file of the setting "Default Tasks" in the library folder.
std::filesystem::path TypErgasiesFile();

// Writes the catalogue to FileName. The container is built in a temporary
// file beside it and flushed; only then the earlier file becomes the file
// of the same name with ".old" appended (an older ".old" deleted) and the
// temporary file takes the name. Empty on success; else the reason, with
// FileName as it was.
std::string SaveTypErgasies(TErgasies& Catalogue, const std::filesystem::path& FileName);

// The typical sections of a set as a typical-sections library file (.KTD),
// the form the library import reads: the index record "_Typikh" (the count,
// then each name and id) and a block "_Typikh" + id for each, in list order.
// Written as SaveTypErgasies writes; empty on success, else the reason.
std::string SaveTypikesLibrary(const TSecProjectModel& Set, const std::filesystem::path& FileName);

// A block container written by Write into a temporary file beside
// FileName, flushed, and then put in its place, the earlier file kept with
// ".old" appended. Empty on success; else the reason, with FileName as it
// was.
std::string SaveLibraryContainer(const std::filesystem::path& FileName, const std::function<void(TKesFile&)>& Write);

}  // namespace vialtro

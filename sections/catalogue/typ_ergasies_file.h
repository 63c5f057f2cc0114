#pragma once
// The typical works file (.KTE): a block container holding the catalogue
// record "_TypErgasies" (its four lists, as a section set stores its own).
#include <filesystem>
#include <string>

namespace vialtro {

class TErgasies;

// The file of the setting "Default Tasks" in the library folder.
std::filesystem::path TypErgasiesFile();

// Writes the catalogue to FileName. The container is built in a temporary
// file beside it and flushed; only then the earlier file becomes the file
// of the same name with ".old" appended (an older ".old" deleted) and the
// temporary file takes the name. Empty on success; else the reason, with
// FileName as it was.
std::string SaveTypErgasies(TErgasies& Catalogue, const std::filesystem::path& FileName);

}  // namespace vialtro

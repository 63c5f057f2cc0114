#pragma once
// The read-only files of an installed copy. A build or portable tree keeps
// the program's own files beside the program, in the folders of
// core/folders.h; an installed copy ships them in share/vialtro/ of its
// prefix and reads a file there unless the user's folders hold a copy.
#include "core/folders.h"

#include <string>

namespace vialtro {

// The folder of an installed copy's own read-only files (share/vialtro/ of
// its prefix, with Resources/ and Script/ below it), found at start-up;
// empty in a build or portable tree, which keeps them beside the program.
extern TPath ProgramDataFolder;
// Makes Data (ending in a separator) the installed data folder, and points
// the script library folders at the installed library when the user's
// folders hold none. Nothing for an empty Data.
void UseProgramDataFolder(const TPath& Data);
// A read-only file of the program's resources by its path below the
// resources folder ("Common/i18n.alf"): the user's copy when there is one,
// else the installed one, else the user's path.
TPath ResourceFile(const TPath& Relative);
// The same below the common resources ("i18n.alf" is "Common/i18n.alf").
TPath CommonResourceFile(const std::string& Name);

}  // namespace vialtro

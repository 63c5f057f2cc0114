// The log of the container reader in qzwloader. A thumbnailer shows and logs
// nothing: a file manager runs it on every project it shows, and the
// program's log belongs to the program.
#include "core/log.h"

namespace vialtro {

void LogLine(std::string_view) {}
void LogRepeatedLine(std::string_view) {}

}  // namespace vialtro

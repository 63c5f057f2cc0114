/*
 * Tests the name's bytes alone, without looking at the disk or decoding UTF-8.
 */
#include "core/bare_file_name.h"

namespace vialtro {

bool IsBareFileName(const std::string& Name)
{
    return !Name.empty() && Name != "." && Name != ".." && Name.find_first_of("/\\:") == std::string::npos &&
           Name.find('\0') == std::string::npos;
}

}  // namespace vialtro

/*
 * Tries the binary form first and turns to the text form only on an unknown signature; other
 * errors pass through.
 */
#include "document/qzw_file.h"

#include "document/qzw_binary.h"
#include "document/qzw_text.h"

namespace vialtro {

std::unique_ptr<TQZW> OpenQZWFile(const std::filesystem::path& fileName)
{
    try {
        return TQZWBinary::Open(TQZWMode::fmRead, fileName);
    } catch (const EQZWUnknownSignature&) {
        return TQZWText::Open(TQZWMode::fmRead, fileName);
    }
}

}  // namespace vialtro

#include "document/qzw_file.h"

#include "document/qzw_binary.h"
#include "document/qzw_text.h"

namespace vialtro {

std::unique_ptr<TQZW> OpenQZWFile(const std::filesystem::path& fileName)
{
    try {
        return TQZWBinary::Open(TFileMode::fmRead, fileName);
    } catch (const EQZWUnknownSignature&) {
        return TQZWText::Open(TFileMode::fmRead, fileName);
    }
}

}  // namespace vialtro

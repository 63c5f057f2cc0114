#include "road/files/road_text_file.h"

#include "core/error.h"
#include "core/translate.h"

#include <fstream>

namespace vialtro {

std::string ReadRoadTextFile(const std::string& FileName, size_t MaxSize)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EVialtroError(TranslateText("Δεν είναι δυνατό το άνοιγμα του αρχείου ") + FileName);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > MaxSize)
        throw EVialtroError(TranslateText("Δεν είναι δυνατό το άνοιγμα του αρχείου ") + FileName);
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    return text;
}

}  // namespace vialtro

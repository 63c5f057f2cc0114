// qzwloader: the thumbnailer of project files (.qzw) for file managers.
//
//   qzwloader -s SIZE INPUT OUTPUT.png
//
// Draws the SIZE by SIZE square of INPUT's thumbnail and writes it as a PNG.
// A file that has no thumbnail to show (missing, not a project file, held by
// a program writing it, without a thumbnail block) gets the placeholder with
// its name. Exit status 0 when OUTPUT was written; 1 for a SIZE that is not a
// whole number from 1 to 4096, a thumbnail that cannot be decoded, an
// OUTPUT that is INPUT itself (the same file, also through a link) or an
// OUTPUT that cannot be written; then OUTPUT is as it was before.
//
// The project file is read in place and never written or locked against the
// program; nothing is written but OUTPUT, through a temporary file beside it
// that is flushed and renamed over it.
#include "thumbnail/png_file.h"
#include "thumbnail/thumbnail_square.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

using namespace vialtro;

namespace {

int Fail(const char* message, const char* detail = "")
{
    std::fprintf(stderr, "qzwloader: %s%s\n", message, detail);
    return 1;
}

// True when both names lead to one file (the same device and inode, after
// any symbolic links); a name that leads to no file is no other's.
bool SameFile(const char* a, const char* b)
{
    struct stat sa {}, sb {};
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0)
        return Fail("usage: qzwloader -s SIZE INPUT OUTPUT.png");
    const std::string_view sizeText = argv[2];
    int size = 0;
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (sizeText.empty() || error != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 ||
        size > MaxSquareSize)
        return Fail("SIZE must be a whole number from 1 to 4096: ", argv[2]);
    // The picture would replace the project it was drawn from.
    if (SameFile(argv[3], argv[4]))
        return Fail("OUTPUT is the INPUT file: ", argv[4]);
    try {
        const std::optional<TRgbImage> square = RenderThumbnailSquare(argv[3], size);
        if (!square)
            return Fail("the thumbnail cannot be decoded: ", argv[3]);
        if (!WriteOpaquePng(argv[4], *square))
            return Fail("cannot write ", argv[4]);
    } catch (const std::exception& e) {
        return Fail("", e.what());
    }
    return 0;
}

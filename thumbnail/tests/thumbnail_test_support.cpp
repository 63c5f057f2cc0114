/*
 * Builds the inputs of the thumbnail tests and checks what comes out of them. Pictures are made in
 * memory as packed RGB, turned into JPEG or bitmap bytes, and written as blocks of a container or
 * as plain files. On the other side PNG files are read back as RGBA and compared with golden ones,
 * and a program can be run to get its exit status. Failures to read a picture or to run a program
 * come back as values (Read false, -1), so the calling test has to check them.
 */
#include "thumbnail_test_support.h"
#include "core/tests/test_folders.h"

#include "document/kes_file.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

// Handed to posix_spawn below, so that the child gets this process's environment.
extern char** environ;

namespace vialtro::testing {

namespace fs = std::filesystem;

TTempFolder::TTempFolder()
{
    // mkdtemp writes the name it chose over the six X's and creates the folder, so the string must
    // be modifiable and is stored only after the call.
    std::string pattern = (fs::temp_directory_path() / "qzwloader-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TTempFolder::~TTempFolder()
{
    // A destructor must not throw, so a failed removal ends up in ec and is ignored.
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

TRgbImage GradientPicture(int width, int height)
{
    TRgbImage image;
    image.Width = width;
    image.Height = height;
    // The cast comes first so that the whole product is computed as size_t and not as int.
    image.Pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * width + x) * 3];
            // Runs from 0 in the first column to 255 in the last; with width 512, column 256 gets
            // 65280 / 511 = 127. The max keeps a picture one pixel wide from dividing by zero.
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = 96;
        }
    return image;
}

TRgbImage SolidPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    TRgbImage image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < image.Pixels.size(); i += 3) {
        image.Pixels[i] = r;
        image.Pixels[i + 1] = g;
        image.Pixels[i + 2] = b;
    }
    return image;
}

namespace {

void PutLe32(std::string& s, uint32_t v)
{
    // Shifting takes the low byte first whatever the byte order of the machine: 54 becomes 36 00
    // 00 00 in hex.
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutLe16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// Writes the 14-byte file header and the 40-byte info header, so the pixels start at offset 54. A
// positive height means rows stored bottom-up, which BmpFile follows.
std::string BmpHeaders(int32_t width, int32_t height, uint32_t pixelBytes)
{
    std::string s = "BM";
    PutLe32(s, 54 + pixelBytes);
    PutLe32(s, 0);
    PutLe32(s, 54);
    PutLe32(s, 40);
    PutLe32(s, static_cast<uint32_t>(width));
    PutLe32(s, static_cast<uint32_t>(height));
    PutLe16(s, 1);
    PutLe16(s, 24);
    PutLe32(s, 0);
    PutLe32(s, pixelBytes);
    PutLe32(s, 2835);
    PutLe32(s, 2835);
    PutLe32(s, 0);
    PutLe32(s, 0);
    return s;
}

}  // namespace

std::string JpegThumbnailBlock(const TRgbImage& picture)
{
    const std::string jpeg = EncodeJpeg(picture, 100);
    std::string block;
    // The count leaves out its own four bytes, matching ReadJpegBlock, which reads it first and
    // then allows at most the block's size less 4.
    PutLe32(block, static_cast<uint32_t>(jpeg.size()));
    return block + jpeg;
}

std::string BmpFile(const TRgbImage& picture)
{
    // Bitmap rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in
    // 12, while 4 pixels fill 12 exactly. The zeros in row are that padding.
    const size_t stride = (static_cast<size_t>(picture.Width) * 3 + 3) / 4 * 4;
    std::string s = BmpHeaders(picture.Width, picture.Height, static_cast<uint32_t>(stride * picture.Height));
    for (int y = picture.Height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < picture.Width; ++x) {
            const uint8_t* p = &picture.Pixels[(static_cast<size_t>(y) * picture.Width + x) * 3];
            // A bitmap stores blue, green, red, so the first and third bytes change places.
            row[3 * x] = static_cast<char>(p[2]);
            row[3 * x + 1] = static_cast<char>(p[1]);
            row[3 * x + 2] = static_cast<char>(p[0]);
        }
        s += row;
    }
    return s;
}

std::string EmptyBmpFile(int32_t width, int32_t height)
{
    // With a width or height of 0 these 54 bytes are just enough for DecodeThumbnailBmp to return
    // an empty picture instead of calling the decoder.
    return BmpHeaders(width, height, 0);
}

void WriteContainer(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& blocks)
{
    auto archive = TKesFile::Rewrite(file);
    for (const auto& [name, bytes] : blocks) {
        // One block is open at a time: it is filled by a single write and closed before the next
        // is created.
        TBlockHandlePtr h = archive->NewBlock(name);
        archive->WriteBlock(h.get(), bytes.data(), static_cast<int32_t>(bytes.size()));
        archive->CloseBlock(h);
    }
    archive->Close();
}

std::string ReadFileBytes(const fs::path& file)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& file, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read as soon as the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TRgbaPicture ReadPng(const fs::path& file)
{
    TRgbaPicture picture;
    png_image image{};
    // libpng refuses the structure unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return picture;
    // Must stand between the two read calls: the first fills in the file's own format, and both
    // PNG_IMAGE_SIZE and the second go by the one set here.
    image.format = PNG_FORMAT_RGBA;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without gaps, which fits the buffer's Width * Height * 4 bytes.
    picture.Read = png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return picture;
}

::testing::AssertionResult MatchesGolden(const fs::path& png, const std::string& name, int tolerance)
{
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / (name + ".png");
    // Only the value 1 replaces the golden file, and then nothing is compared. This copy throws
    // when it fails, unlike the one at the end.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::copy_file(png, golden, fs::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess();
    }
    const TRgbaPicture expected = ReadPng(golden);
    const TRgbaPicture actual = ReadPng(png);
    if (!expected.Read || !actual.Read)
        return ::testing::AssertionFailure() << "cannot read " << (expected.Read ? png : golden);
    // Equal sizes mean buffers of equal length, which the loop relies on when it indexes both.
    if (expected.Width != actual.Width || expected.Height != actual.Height)
        return ::testing::AssertionFailure() << png << " is " << actual.Width << "x" << actual.Height << ", "
                                             << golden << " " << expected.Width << "x" << expected.Height;
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.Pixels.size(); ++i) {
        // Alpha is compared like the colours. A difference equal to the tolerance still passes:
        // with tolerance 2, 100 against 102 does not count and 103 does.
        const int d = std::abs(int(actual.Pixels[i]) - int(expected.Pixels[i]));
        worst = std::max(worst, d);
        differing += d > tolerance;
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    const fs::path kept = vialtro::testing::OutputFolder() / "golden" / (name + ".png");
    // Keeping the drawn file is an extra; with ec a failed copy does not throw and the mismatch is
    // still reported.
    std::error_code ec;
    fs::create_directories(kept.parent_path(), ec);
    fs::copy_file(png, kept, fs::copy_options::overwrite_existing, ec);
    return ::testing::AssertionFailure() << png << " differs from " << golden << " in " << differing
                                         << " channels (by up to " << worst << "); drawn: " << kept;
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> args;
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so all of them must be added before this loop; a later
    // insertion could move them.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is taken as a path and not looked up in PATH. posix_spawn returns an error
    // number, so anything but 0 means no child to wait for.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status and gives -1, which cannot be mistaken for a
    // real one, as those run from 0 to 255.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TReadCount ReadsByProcess()
{
    TReadCount count;
    // Where this file does not exist the loop never runs and both counts stay -1.
    std::ifstream in("/proc/self/io");
    std::string key;
    int64_t value = 0;
    // Each line is a name with its colon and a number, split at the space. The counts run from the
    // start of the process, so the cost of an action is the difference of two calls, which also
    // includes reading this file.
    while (in >> key >> value) {
        if (key == "rchar:")
            count.Bytes = value;
        else if (key == "syscr:")
            count.Calls = value;
    }
    return count;
}

}  // namespace vialtro::testing

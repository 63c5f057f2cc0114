#pragma once
// Helpers of the qzwloader tests: project files written with the container's
// own code, bitmap files, PNG files read back, and runs of the program.
#include "document/rgb_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

// A folder of its own for each test, removed afterwards.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

private:
    std::filesystem::path FPath;
};

// A picture of the given size whose colour runs with x and y.
TRgbImage GradientPicture(int width, int height);
TRgbImage SolidPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b);

// The block "Thumbnail (2008-10-29)" as the program writes it.
std::string JpegThumbnailBlock(const TRgbImage& picture);
// An uncompressed 24-bit Windows bitmap file, rows bottom-up.
std::string BmpFile(const TRgbImage& picture);
// A bitmap file's header only, of that width and height and no pixels.
std::string EmptyBmpFile(int32_t width, int32_t height);

// A container holding these blocks (name, bytes), in this order.
void WriteContainer(const std::filesystem::path& file,
                    const std::vector<std::pair<std::string, std::string>>& blocks);

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// A PNG file read back as 8-bit RGBA.
struct TRgbaPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // Width * Height * 4
    bool Read = false;
};
TRgbaPicture ReadPng(const std::filesystem::path& file);

// Every channel within tolerance of the golden PNG of that name (in the
// test data); with VIALTRO_UPDATE_GOLDEN=1 the golden file is replaced by
// the file under test instead.
::testing::AssertionResult MatchesGolden(const std::filesystem::path& png, const std::string& name, int tolerance);

// Runs a program with its arguments; its exit status, -1 when it did not
// exit normally.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// What this process has read so far by the kernel's count: the bytes its
// read calls returned and the number of those calls; -1 each when the system
// does not tell.
struct TReadCount {
    int64_t Bytes = -1;
    int64_t Calls = -1;
};
TReadCount ReadsByProcess();

}  // namespace vialtro::testing

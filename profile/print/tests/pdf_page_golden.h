#pragma once
// The first page of a PDF file rendered by pdftoppm and compared with a
// committed picture of tests/data: rasterisers differ in antialiasing, so
// a pixel counts as different when a channel is off by more than 48, and
// 1 % of such pixels are allowed. A missing golden picture (or
// VIALTRO_UPDATE_GOLDEN=1) is written and reported as a failure.
#include "core/tests/shell_output.h"
#include "drawing_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro::testing {

inline ::testing::AssertionResult PdfPageOneMatches(const std::filesystem::path& pdf, const std::string& golden,
                                                    int dpi)
{
    namespace fs = std::filesystem;
    int status = 0;
    const fs::path png = pdf.parent_path() / (pdf.stem().string() + "_page1");
    Shell("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" +
              png.string() + "'",
          status);
    if (status != 0)
        return ::testing::AssertionFailure() << "pdftoppm failed on " << pdf;
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!polyra::testing::ReadPng(png.string() + ".png", w, h, pixels))
        return ::testing::AssertionFailure() << "no picture of " << pdf;
    const fs::path file = fs::path(VIALTRO_TEST_DATA) / golden;
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); (u && std::string(u) == "1") || !fs::exists(file)) {
        fs::copy_file(png.string() + ".png", file, fs::copy_options::overwrite_existing);
        return ::testing::AssertionFailure() << "wrote the golden picture " << file;
    }
    int32_t gw = 0, gh = 0;
    std::vector<uint32_t> expected;
    if (!polyra::testing::ReadPng(file.string(), gw, gh, expected))
        return ::testing::AssertionFailure() << "cannot read " << file;
    if (w != gw || h != gh)
        return ::testing::AssertionFailure() << golden << ": " << w << "x" << h << " against " << gw << "x" << gh;
    size_t different = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixels[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF)) > 48) {
                ++different;
                break;
            }
    if (different >= pixels.size() / 100)
        return ::testing::AssertionFailure() << golden << ": " << different << " of " << pixels.size()
                                             << " pixels differ";
    return ::testing::AssertionSuccess();
}

}  // namespace vialtro::testing

#pragma once
// Golden images of widgets for the widget tests: the widget (or an image
// drawn from several) is grabbed on the offscreen platform, saved as PNG
// beside the build and compared byte for byte with tests/data/<Name>.png;
// with VIALTRO_UPDATE_GOLDEN=1 the drawn image becomes the golden one.
#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vialtro::testing {

inline ::testing::AssertionResult ImageMatchesGolden(const QImage& Drawn, const std::string& Name)
{
    const QImage image = Drawn.convertToFormat(QImage::Format_RGB32);
    const auto drawn = vialtro::testing::OutputFolder() / (Name + ".png");
    image.save(QString::fromStdString(drawn.string()), "PNG");
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / (Name + ".png");
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    if (ReadFile(drawn) != ReadFile(golden))
        return ::testing::AssertionFailure() << Name << " differs from its golden image; the drawn one is " << drawn;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult WidgetMatchesGolden(QWidget& W, const std::string& Name)
{
    return ImageMatchesGolden(W.grab().toImage(), Name);
}

}  // namespace vialtro::testing

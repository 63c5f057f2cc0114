#include "terrain/ui/save_image_form.h"

#include "engine/surface.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace vialtro {
namespace {

TEST(SaveImageForm, TypingOneSideKeepsTheProportionAndOkWantsTwoPositiveIntegersAsTheGolden)
{
    TSaveImageForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Αποθήκευση Εικόνας");
    EXPECT_TRUE(form.cbProcessImage->isChecked());
    EXPECT_EQ(form.cbProcessImage->text().toStdString(), "Επεξεργασία");
    EXPECT_FALSE(form.bnOk->isEnabled());
    form.Aspect = 2;
    form.edWidth->setText("300");
    EXPECT_EQ(form.edHeight->text().toStdString(), "150");
    EXPECT_TRUE(form.bnOk->isEnabled());
    form.edHeight->setText("25");
    EXPECT_EQ(form.edWidth->text().toStdString(), "50");
    form.resize(260, 170);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "save_image_form"));
    // Text, a sign, a fraction or zero leave the partner and disable OK.
    for (const char* bad : {"abc", "-5", "12.5", "0", "1e3", " "}) {
        form.edWidth->setText(bad);
        EXPECT_EQ(form.edHeight->text().toStdString(), std::string(bad) == "0" ? "0" : "25") << bad;
        EXPECT_FALSE(form.bnOk->isEnabled()) << bad;
        form.edWidth->setText("50");
        EXPECT_TRUE(form.bnOk->isEnabled());
    }
}

TEST(SaveImageForm, ProcessingGivesTheInvertedLuminanceOpaque)
{
    polyra::vcTSurface s(4, 1, 32, true);
    const uint32_t in[4] = {0x00FFFFFFu, 0xFF000000u, 0x80FF0000u, 0xFF336699u};
    for (int x = 0; x < 4; ++x)
        std::memcpy(s.GetPixelOffset(x, 0), &in[x], 4);
    TSaveImageForm::ProcessImage(s);
    const auto grey = [](double r, double g, double b) {
        const auto v = static_cast<uint32_t>(std::lround((1 - (0.299 * r + 0.587 * g + 0.114 * b) / 255) * 255));
        return 0xFF000000u | v << 16 | v << 8 | v;
    };
    EXPECT_EQ(s.GetPixel(0, 0), 0xFF000000u);  // white becomes black
    EXPECT_EQ(s.GetPixel(1, 0), 0xFFFFFFFFu);  // black becomes white
    EXPECT_EQ(s.GetPixel(2, 0), grey(255, 0, 0));
    EXPECT_EQ(s.GetPixel(3, 0), grey(0x33, 0x66, 0x99));
}

}  // namespace
}  // namespace vialtro

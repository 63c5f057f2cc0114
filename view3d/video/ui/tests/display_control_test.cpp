// The display control: a small image shows 1:1 centred inside a white frame
// with its drop shadow, a texture from a frame buffer shows its first row at
// the bottom, a disabled image is dimmed, full screen is black with the key
// caption, and the look of the display in software mode.
#include "view3d/video/ui/display_control.h"

#include "engine/control.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <vector>

namespace vialtro {
namespace {

constexpr int32_t ImageW = 160, ImageH = 90;

// A test card: colour bands across, dark top rows and bright bottom rows.
std::vector<uint32_t> TestCard()
{
    std::vector<uint32_t> pixels(size_t(ImageW) * ImageH);
    for (int32_t y = 0; y < ImageH; ++y)
        for (int32_t x = 0; x < ImageW; ++x) {
            uint32_t c = x < 40 ? 0xFFC03020 : x < 80 ? 0xFF30A040 : x < 120 ? 0xFF2040C0 : 0xFF808080;
            if (y < 4)
                c = 0xFF102030;
            else if (y >= ImageH - 4)
                c = 0xFFF0E0D0;
            pixels[size_t(y) * ImageW + size_t(x)] = c;
        }
    return pixels;
}

class DisplayControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(320, 200);
        Control = new TDisplayControl(&Window);
        Control->setGeometry(0, 0, 320, 200);
        Control->Padding = {32, 48};
        Control->OnPaint = [](polyra::TPolyraControl* C) { static_cast<TDisplayControl*>(C)->Draw(); };
        Window.show();
        Control->CreateDisplay(TDisplayMode::dmSoftware);
        const std::vector<uint32_t> card = TestCard();
        Control->DisplayTexture->CopyFromPixels(ImageW, ImageH, card.data());
        Control->SetImageSize(ImageW, ImageH);
    }
    void TearDown() override { Control->DestroyDisplay(); }

    QImage Shown() { return Control->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget Window;
    TDisplayControl* Control = nullptr;
};

TEST_F(DisplayControl, ASmallImageShowsOneToOneCentredInItsFrameWithAShadow)
{
    EXPECT_EQ(Control->DisplaySize().X, ImageW);
    EXPECT_EQ(Control->DisplaySize().Y, ImageH);
    EXPECT_EQ(Control->DisplayPos().X, (320 - ImageW) / 2);
    EXPECT_EQ(Control->DisplayPos().Y, (200 - ImageH) / 2);
    const QImage shown = Shown();
    const int32_t x0 = Control->DisplayPos().X, y0 = Control->DisplayPos().Y;
    const int32_t x1 = x0 + ImageW - 1, y1 = y0 + ImageH - 1;
    // The frame is white on all four sides, on the image's outer pixels.
    for (const QPoint p : {QPoint(x0, y0 + 40), QPoint(x1, y0 + 40), QPoint(x0 + 60, y0), QPoint(x0 + 60, y1)})
        EXPECT_GE(qGray(shown.pixel(p)), 250) << p.x() << "," << p.y();
    EXPECT_LT(qGray(shown.pixel(x0 + 1, y0 + 40)), 200);
    // Inside, each band shows its own colour unscaled (within the rounding
    // of the texture filter).
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    EXPECT_PRED2(near, shown.pixel(x0 + 20, y0 + 45), 0xC03020u);
    EXPECT_PRED2(near, shown.pixel(x0 + 60, y0 + 45), 0x30A040u);
    EXPECT_PRED2(near, shown.pixel(x0 + 100, y0 + 45), 0x2040C0u);
    // The shadow darkens the background below and right of the image, not
    // above or left of it.
    const QRgb background = shown.pixel(5, 5);
    for (const QPoint p : {QPoint(x0 + 60, y1 + 1), QPoint(x0 + 60, y1 + 4), QPoint(x1 + 1, y0 + 40),
                           QPoint(x1 + 4, y0 + 40), QPoint(x1 + 4, y1 + 4)})
        EXPECT_LT(qGray(shown.pixel(p)), qGray(background) - 20) << p.x() << "," << p.y();
    EXPECT_EQ(shown.pixel(x0 + 60, y1 + 5), background);
    EXPECT_EQ(shown.pixel(x1 + 5, y0 + 40), background);
    EXPECT_EQ(shown.pixel(x0 + 2, y1 + 2), background);
    EXPECT_EQ(shown.pixel(x0 + 60, y0 - 2), background);
    EXPECT_EQ(shown.pixel(x0 - 2, y0 + 40), background);
    // Client corners of the image map to the image's corners.
    EXPECT_EQ(Control->ClientToImage(x0, y0).X, 0);
    EXPECT_EQ(Control->ClientToImage(x0, y0).Y, 0);
    EXPECT_EQ(Control->ClientToImage(x0 + ImageW, y0 + ImageH).X, ImageW);
    EXPECT_EQ(Control->ClientToImage(x0 + ImageW, y0 + ImageH).Y, ImageH);
}

TEST_F(DisplayControl, AFrameBufferTextureShowsItsFirstRowAtTheBottomEdge)
{
    const int32_t x = Control->DisplayPos().X + 60, top = Control->DisplayPos().Y + 2;
    const int32_t bottom = Control->DisplayPos().Y + ImageH - 3;
    QImage shown = Shown();
    EXPECT_LT(qGray(shown.pixel(x, top)), qGray(shown.pixel(x, bottom)));
    Control->TopDown = true;
    shown = Shown();
    EXPECT_GT(qGray(shown.pixel(x, top)), qGray(shown.pixel(x, bottom)));
}

TEST_F(DisplayControl, ADisabledImageIsDimmedAndAnInvalidOneNotDrawn)
{
    const QPoint inside(Control->DisplayPos().X + 60, Control->DisplayPos().Y + 45);
    const int32_t plain = qGray(Shown().pixel(inside));
    Control->Disabled = true;
    const QRgb dimmed = Shown().pixel(inside);
    EXPECT_LT(qGray(dimmed), plain);
    Control->Disabled = false;
    Control->Valid = false;
    const QImage empty = Shown();
    EXPECT_EQ(empty.pixel(inside), empty.pixel(5, 5));
}

TEST_F(DisplayControl, TheDisplayMatchesItsGoldenAndFullScreenItsOwn)
{
    EXPECT_TRUE(testing::ImageMatchesGolden(Shown(), "video_display"));
    Control->FullScreen = true;
    const QImage full = Shown();
    EXPECT_EQ(full.pixel(2, 2) & 0xFFFFFF, 0u);
    EXPECT_TRUE(testing::ImageMatchesGolden(full, "video_display_full_screen"));
}

TEST_F(DisplayControl, ALargerImageIsShrunkKeepingItsAspect)
{
    Control->SetImageSize(1280, 720);
    // The height limits: (200 - 48) / 720 < (320 - 32) / 1280.
    EXPECT_EQ(Control->DisplaySize().X, 270);
    EXPECT_EQ(Control->DisplaySize().Y, 152);
    EXPECT_EQ(Control->DisplayPos().X, 25);
    EXPECT_EQ(Control->DisplayPos().Y, 24);
}

}  // namespace
}  // namespace vialtro

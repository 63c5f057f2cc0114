// The plan window's image of a drawn rectangle: the dialog proposes the
// rectangle's size on screen and the BMP holds the rendered plan at the
// size chosen.
#include "road/road_pi.h"
#include "road/road.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/save_image_form.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_save_image.h"

#include "engine/qt/polyra_control.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "core/tests/shell_output.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace vialtro;

namespace {

using OrizSaveImage = vialtro::testing::TOrizSampleTest;

TEST_F(OrizSaveImage, ARectangleOfHundredByFiftyPixelsSavedThreeHundredWideIsABmpOfThreeHundredByOneFifty)
{
    TGrx& g = *Form->Grx();
    auto& t = *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain;
    t.CalculateExtentsPosition();
    const double cx = (t.MinimumX + t.MaximumX) / 2, cy = (t.MinimumY + t.MaximumY) / 2;
    const double w = 100 / g.ViewScaleX, h = 50 / g.ViewScaleY;
    TDrawingLine* line = Form->GetDrawing()->GetDefaultLayer()->NewLine();
    // Drawn from the lower right: the command orders the corners itself.
    line->AddPoint(-1, cx + w / 2, cy - h / 2, 0, false);
    line->AddPoint(-1, cx + w / 2, cy + h / 2, 0, false);
    line->AddPoint(-1, cx - w / 2, cy + h / 2, 0, false);
    line->AddPoint(-1, cx - w / 2, cy - h / 2, 0, false);
    line->Closed = true;
    g.ClearSelected();
    line->SelectItem();
    g.SetCurrentItem(line);
    const double viewX = g.ViewX, scale = g.ViewScaleX;

    const auto file = std::filesystem::path(::testing::TempDir()) / "vialtro_plan_image";
    std::filesystem::remove(file.string() + ".BMP");
    bool asked = false;
    SavePlanRectangleImage(*Form, [&](TSaveImageForm& F) {
        asked = true;
        EXPECT_EQ(F.X1, cx - w / 2);
        EXPECT_EQ(F.Y1, cy + h / 2);
        EXPECT_EQ(F.edWidth->text().toStdString(), "100");
        EXPECT_EQ(F.edHeight->text().toStdString(), "50");
        F.edWidth->setText("300");
        EXPECT_EQ(F.edHeight->text().toStdString(), "150");
        F.cbProcessImage->setChecked(false);
        // The name the save question settled, its extension given.
        F.AskFileName = [&] { return file.string() + ".BMP"; };
        return true;
    });
    ASSERT_TRUE(asked);
    const std::string bmp = file.string() + ".BMP";
    ASSERT_TRUE(std::filesystem::exists(bmp));
    QImage image(QString::fromStdString(bmp), "BMP");
    EXPECT_EQ(image.width(), 300);
    EXPECT_EQ(image.height(), 150);
    // The plan was drawn into it, and the view looks where it did.
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    bool twoColours = false;
    for (int y = 0; y < 150 && !twoColours; ++y)
        for (int x = 0; x < 300; ++x)
            if (rgb.pixel(x, y) != rgb.pixel(0, 0)) {
                twoColours = true;
                break;
            }
    EXPECT_TRUE(twoColours);
    // As an image program reads it (ImageMagick): a Windows 3 BMP of that
    // size, of as many colours as Qt read and the same one in its middle.
    int status = 0;
    EXPECT_EQ(vialtro::testing::Shell("identify -format '%m %w %h' '" + bmp + "'", status), "BMP3 300 150");
    std::set<QRgb> colours;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            colours.insert(rgb.pixel(x, y) & 0xFFFFFFu);
    const QColor c = rgb.pixelColor(150, 75);
    const std::string read =
        vialtro::testing::Shell("convert '" + bmp + "' -format '%k %[pixel:p{150,75}]' info:", status);
    EXPECT_EQ(read, std::to_string(colours.size()) + " srgb(" + std::to_string(c.red()) + "," +
                        std::to_string(c.green()) + "," + std::to_string(c.blue()) + ")");
    EXPECT_EQ(g.ViewX, viewX);
    EXPECT_EQ(g.ViewScaleX, scale);

    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "oriz_plan_image.bmp";
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::filesystem::copy_file(bmp, golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(vialtro::testing::ReadFile(bmp), vialtro::testing::ReadFile(golden));
    std::filesystem::remove(bmp);
}

}  // namespace

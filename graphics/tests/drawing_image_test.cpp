// Images: the picture's size in paper units, world files, the shared image
// set, transparency, external rasters through GDAL (fixtures made by GDAL
// at test time) with their window reads, and the drawn picture.
#include "drawing_test_support.h"
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/tests/test_folders.h"
#include "engine/image.h"
#include "engine/mouse_state.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "graphics/gamma_colors.h"
#include "graphics/project_image_set.h"
#include "graphics/screen_drawing.h"
#include "platform/gdal_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>

#ifdef VIALTRO_TEST_GDAL
#include <gdal.h>
#endif

using namespace vialtro;
using vialtro::testing::TDrawingProject;
namespace fs = std::filesystem;

namespace {

class DrawingImage : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        Open(320, 240, 0xFF000000u);
        polyra::vcSetWindow(0, 160, 0, 120);
        polyra::vcSetTransformation(true);
        BuildGammaTable();
        LoadMarkerImages();
        CurrentDPIScale = 1;
        P->Project.ImageSet = std::make_unique<TProjectImageSet>();
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Asked.push_back(r.Text);
            return Answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        P.reset();
        FreeMarkerImages();
        TDrawingTest::TearDown();
    }
    TDrawingImage* New()
    {
        auto owned = std::make_unique<TDrawingImage>(P->Drawing->GetDefaultLayer());
        TDrawingImage* t = owned.get();
        P->Drawing->GetDefaultLayer()->AddItem(std::move(owned));
        return t;
    }
    // A picture file of that size: a red left half, a blue right half.
    std::string Picture(const std::string& name, int32_t w, int32_t h)
    {
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                pixels[size_t(y) * w + x] = x < w / 2 ? 0xFFFF0000u : (y < h / 2 ? 0xFF0000FFu : 0xFF00FF00u);
        const std::string file = (Folder.Path / name).string();
        polyra::testing::WritePng(file, w, h, pixels);
        return file;
    }
    TImageSet& Images() { return ProjectImageSet(P->Project)->Images; }

    vialtro::testing::TempFolder Folder;
    std::unique_ptr<TDrawingProject> P = std::make_unique<TDrawingProject>();
    TMessageBoxHandler Previous;
    std::vector<std::string> Asked;
    int Answer = mrYes;
};

}  // namespace

TEST_F(DrawingImage, PaperHeightTimesPrintScaleAndTheAspectRatio)
{
    TDrawingImage* img = New();
    img->LoadImage(Picture("pic.png", 800, 600));
    ASSERT_FALSE(img->LoadImageFailed);
    EXPECT_EQ(img->Description, "pic.png") << "the name without the folder";
    img->SetX(100);
    img->SetY(50);
    img->SetSize(2);
    img->ReCalcLimits();
    EXPECT_NEAR(img->GetmaxY() - img->GetminY(), 20, 1e-9);
    EXPECT_NEAR(img->GetmaxX() - img->GetminX(), 80.0 / 3, 1e-9);
    EXPECT_NEAR(img->Rect.X1, 100, 1e-9) << "alignment 6: the bottom-left corner at the anchor";
    EXPECT_NEAR(img->Rect.Y1, 50, 1e-9);
    TFloatData fd;
    EXPECT_EQ(img->DistFromItem(110, 60, fd), 0);
    EXPECT_EQ(img->DistFromItem(99, 60, fd), Undefined);
    EXPECT_EQ(img->GetImageBytes(), 800 * 4 * 600);
    img->Scale(0, 0, -1, 1);
    EXPECT_EQ(img->Size, -2) << "the scale's sign is kept";
}

TEST_F(DrawingImage, WorldFileNamesAndTheQuestionOnlyInThePlan)
{
    EXPECT_EQ(WorldFileName("/a/B.JPG"), "/a/B.jgw");
    EXPECT_EQ(WorldFileName("b.jpeg"), "b.jgw");
    EXPECT_EQ(WorldFileName("c.Png"), "c.pgw");
    EXPECT_EQ(WorldFileName("d.tif"), "d.bpw");
    const std::string pic = Picture("geo.png", 10, 400);
    std::ofstream(Folder.Path / "geo.pgw") << "0.5\n0\n0\n-0.5\n1000.25\n2000.5\n";
    P->View->PrintScaleY = 500;
    TDrawingImage* img = New();
    img->LoadImage(pic);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(img->GeolocationUsed);
    EXPECT_EQ(img->X, 1000) << "the outer corner, half a pixel from the first pixel's centre";
    EXPECT_EQ(img->Y, 2000.75);
    EXPECT_EQ(img->Alignment, 0);
    EXPECT_NEAR(img->Size, 400 * 0.5 * 100 / 500, 1e-12);
    P->View->Kind = TDrawingViewKind::Profile;
    TDrawingImage* other = New();
    other->LoadImage(pic);
    EXPECT_EQ(Asked.size(), 1u) << "no question outside the plan";
    EXPECT_FALSE(other->GeolocationUsed);
}

TEST_F(DrawingImage, ShortOrNonNumericWorldFileKeepsThePicture)
{
    for (const char* text : {"0.5\n0\n0\n-0.5\n1000\n", "0.5\n0\n0\nminus\n1000\n2000\n"}) {
        const std::string pic = Picture("bad.png", 8, 8);
        std::ofstream(Folder.Path / "bad.pgw", std::ios::trunc) << text;
        Asked.clear();
        TDrawingImage* img = New();
        img->LoadImage(pic);
        EXPECT_FALSE(img->LoadImageFailed);
        EXPECT_NE(img->Image, nullptr) << "the picture stays";
        EXPECT_FALSE(img->GeolocationUsed);
        ASSERT_EQ(Asked.size(), 2u) << "the question, then the report";
        EXPECT_NE(Asked[1].find("bad.pgw"), std::string::npos);
    }
    TWorldFile w;
    EXPECT_TRUE(ReadWorldFile(" 1\r\n+2\r\n3\r\n-4\r\n5e3\r\n6", w));
    EXPECT_EQ(w.X, 5000);
    EXPECT_EQ(w.Y, 6);
}

TEST_F(DrawingImage, TwoItemsShareOneEntryUntilBothAreGone)
{
    TDrawingImage* a = New();
    a->LoadImage(Picture("shared.png", 16, 8));
    auto copy = a->CloneObject();
    auto* b = static_cast<TDrawingImage*>(copy.get());
    EXPECT_EQ(b->Image, a->Image);
    EXPECT_EQ(b->ImageLinear, a->ImageLinear);
    ASSERT_EQ(Images().Count(), 1);
    EXPECT_EQ(Images().GetImageObject(0)->RefCount, 2);
    P->Drawing->GetDefaultLayer()->RemoveItem(a);
    ASSERT_EQ(Images().Count(), 1) << "the clone keeps the picture";
    copy.reset();
    EXPECT_EQ(Images().Count(), 0) << "the last reference frees it";
}

TEST_F(DrawingImage, TransparencyKeepsTenPercentOpacity)
{
    TDrawingImage* img = New();
    struct Case {
        int32_t typed, shown;
        double alpha;
    };
    for (const Case c : {Case{95, 90, 0.1}, Case{-5, 0, 1}, Case{35, 35, 0.65}}) {
        img->SetTransparency(c.typed);
        EXPECT_NEAR(img->Alpha, c.alpha, 1e-12) << c.typed;
        EXPECT_EQ(img->GetTransparency(), c.shown);
    }
}

TEST_F(DrawingImage, AlphaRotationAndThePlaceholder)
{
    P->View->PrintScaleX = P->View->PrintScaleY = 100;
    polyra::vcSetColor4f(0.5f, 0.5f, 0.5f, 1);
    polyra::vcRectangleFilled(0, 60, 160, 120);
    const std::string pic = Picture("pic.png", 64, 32);
    TDrawingImage* plain = New();
    plain->LoadImage(pic);
    plain->SetX(10);
    plain->SetY(70);
    plain->SetSize(30);
    plain->Draw();
    TDrawingImage* faint = New();
    faint->LoadImage(pic);
    faint->SetX(100);
    faint->SetY(70);
    faint->SetSize(30);
    faint->SetTransparency(60);
    faint->Draw();
    TDrawingImage* turned = New();
    turned->LoadImage(pic);
    turned->SetX(50);
    turned->SetY(30);
    turned->SetSize(20);
    turned->SetAlignment(4);
    turned->SetAngle(30);
    turned->Draw();
    turned->ReCalcLimits();
    turned->DrawSelected();
    TDrawingImage* missing = New();
    missing->SetX(120);
    missing->SetY(40);
    missing->SetSize(20);
    missing->Draw();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "drawing_images"));
}

TEST_F(DrawingImage, PrintedPageOfTextsAndImages)
{
    // An 8 x 6 cm page at 4 pixels a millimetre showing the world 0..80 x
    // 0..60 at 1:1000: texts of lines, alignments and turns beside pictures
    // turned and aligned the same way, all through the items' Print (the
    // test driver paints a text's size as millimetres).
    vialtro::testing::TPaintingOutput out;
    out.SetColorTranslation(false);
    P->View->Output = &out;
    P->View->PrintScaleX = P->View->PrintScaleY = 1000;
    polyra::vcSetTransformation(false);
    out.SetWorld(40, 30, 8, 6, 0, 1000, 1000, TPageMargins{});
    Surface->Fill(0xFFFFFFFFu, 1);
    const std::string pic = Picture("pic.png", 64, 32);
    auto text = [&](const std::string& s, double x, double y, int align, double angle, int32_t color) {
        auto owned = std::make_unique<TDrawingString>(P->Drawing->GetDefaultLayer());
        TDrawingString* t = owned.get();
        P->Drawing->GetDefaultLayer()->AddItem(std::move(owned));
        t->SetText(s);
        t->SetX(x);
        t->SetY(y);
        t->SetSize(4);
        t->SetAlignment(align);
        t->SetAngle(angle);
        t->SetColor(color);
        t->Print();
    };
    auto image = [&](double x, double y, int align, double angle, double size) {
        TDrawingImage* img = New();
        img->LoadImage(pic);
        img->SetX(x);
        img->SetY(y);
        img->SetSize(size);
        img->SetAlignment(align);
        img->SetAngle(angle);
        img->Print();
    };
    image(5, 35, 6, 0, 2);
    text("Κάτω αριστερά", 5, 35, 6, 0, 0x000000);
    image(60, 40, 4, 30, 1.6);
    text("γραμμή 1\\Pγραμμή 2", 60, 40, 4, 30, 0x0000C0);
    image(75, 5, 8, -15, 1);
    text("δεξιά", 75, 5, 8, -15, 0xC00000);
    text("πάνω\\Pκέντρο", 25, 12, 1, 90, 0x008000);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "drawing_printed_texts_images"));
}

#ifdef VIALTRO_TEST_GDAL

namespace {

// A GeoTIFF of that size and band count made by GDAL: origin (1000, 2000),
// pixels of 2 x 2 world units, north up or turned by that many degrees; a
// fourth band is the alpha band.
std::string GeoTiff(const fs::path& folder, const std::string& name, int w, int h, int bands, double turn = 0)
{
    GDALAllRegister();
    const std::string file = (folder / name).string();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), file.c_str(), w, h, bands, GDT_Byte, nullptr);
    const double c = 2 * std::cos(turn * M_PI / 180), s = 2 * std::sin(turn * M_PI / 180);
    double gt[6] = {1000, c, s, 2000, s, -c};
    GDALSetGeoTransform(ds, gt);
    std::vector<uint8_t> band(size_t(w) * h);
    for (int b = 1; b <= bands; ++b) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                band[size_t(y) * w + x] = static_cast<uint8_t>(b == 1   ? x * 255 / w
                                                               : b == 2 ? y * 255 / h
                                                               : b == 4 ? (x + y) * 255 / (w + h)
                                                                        : 128);
        GDALRasterBandH rb = GDALGetRasterBand(ds, b);
        if (bands >= 3)
            GDALSetRasterColorInterpretation(rb, b == 1   ? GCI_RedBand
                                                 : b == 2 ? GCI_GreenBand
                                                 : b == 4 ? GCI_AlphaBand
                                                          : GCI_BlueBand);
        EXPECT_EQ(GDALRasterIO(rb, GF_Write, 0, 0, w, h, band.data(), w, h, GDT_Byte, 0, 0), CE_None);
    }
    GDALClose(ds);
    return file;
}

// A view of 160 x 120 world units (unless told otherwise) at two pixels a
// unit.
struct TWindowView : vialtro::testing::TTestDrawingView {
    bool GetExtents(double& l, double& r, double& b, double& t) const override
    {
        l = L;
        r = L + W;
        b = B;
        t = B + H;
        return true;
    }
    double L = 1100, B = 1100, W = 160, H = 120;
};

class ExternalRaster : public DrawingImage {
protected:
    void SetUp() override
    {
        DrawingImage::SetUp();
        ASSERT_TRUE(platform::LoadGdal());
    }
    // A view of W x H units from (L, B) at Scale pixels a unit, in place of
    // the test view.
    TWindowView& UseWindowView(double L, double B, double W, double H, double Scale)
    {
        auto owned = std::make_unique<TWindowView>();
        TWindowView& view = *owned;
        P->Project.ListOfGrx.push_back(std::move(owned));
        P->Project.GrxInProject = &view;
        view.L = L;
        view.B = B;
        view.W = W;
        view.H = H;
        view.ScaleX = view.ScaleY = Scale;
        return view;
    }
    // The file opened as an external raster item of that opacity.
    TDrawingImage* OpenRaster(const std::string& File, double Alpha = 1)
    {
        TDrawingImage* img = New();
        img->ExternalFile = true;
        std::string error;
        img->LoadImageFromGDAL(File, error);
        EXPECT_FALSE(img->LoadImageFailed) << error;
        img->Alpha = Alpha;
        return img;
    }
    // The frame cleared to black with the item drawn in the view.
    std::vector<uint32_t> Frame(const TWindowView& View, TDrawingImage& Img)
    {
        polyra::vcSetWindow(View.L, View.L + View.W, View.B, View.B + View.H);
        Surface->Fill(0xFF000000u, 1);
        Img.Draw();
        return polyra::testing::SurfacePixels(*Surface);
    }
};

}  // namespace

// GDAL reads the world file beside the picture: its geotransform is the
// independent answer for where the picture's four corners lie.
TEST_F(ExternalRaster, WorldFilePlacesThePictureByItsPixelCornersAndSizes)
{
    struct TCase {
        const char* Name;
        double A, D, B, E, C, F;
        int32_t W, H;
    } const cases[] = {
        {"square 2 m", 2, 0, 0, -2, 478001, 4206099, 50, 40},
        {"1 m wide, 2 m tall", 1, 0, 0, -2, 1000.5, 2000, 100, 50},
        {"3 m wide, 1 m tall", 3, 0, 0, -1, -50, 70, 20, 60},
        // Ten times taller than wide, an odd number of columns: 105 m, not
        // eleven whole tall pixels.
        {"1 m wide, 10 m tall, 105 columns", 1, 0, 0, -10, 478000.5, 4206095, 105, 10},
        // 3 rows of 1.55 m are no whole number of 1 m ones: the picture was
        // drawn 93 m wide for 100 (its 4.65 m as 5 rows).
        {"1 m wide, 1.55 m tall, 3 rows", 1, 0, 0, -1.55, 478000.5, 4206000, 100, 3},
        {"0.3 m wide, 0.2 m tall, 7 columns", 0.3, 0, 0, -0.2, 1000, 2000, 7, 11},
        {"square, turned 30", 2 * std::cos(M_PI / 6), 2 * std::sin(M_PI / 6), 2 * std::sin(M_PI / 6),
         -2 * std::cos(M_PI / 6), 500, 600, 40, 30},
        {"1.5 x 3 m, turned 120", 1.5 * std::cos(2 * M_PI / 3), 1.5 * std::sin(2 * M_PI / 3),
         3 * std::sin(2 * M_PI / 3), -3 * std::cos(2 * M_PI / 3), 12345.25, -678.5, 60, 20},
    };
    P->View->PrintScaleX = P->View->PrintScaleY = 500;
    GDALAllRegister();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string pic = Picture(std::string(c.Name) + ".png", c.W, c.H);
        std::ofstream((Folder.Path / (std::string(c.Name) + ".pgw")).string())
            << std::setprecision(17) << c.A << "\n" << c.D << "\n" << c.B << "\n" << c.E << "\n" << c.C << "\n" << c.F << "\n";
        GDALDatasetH ds = GDALOpen(pic.c_str(), GA_ReadOnly);
        ASSERT_NE(ds, nullptr);
        double gt[6];
        ASSERT_EQ(GDALGetGeoTransform(ds, gt), CE_None);
        GDALClose(ds);
        auto corner = [&](double col, double row) {
            return std::pair{gt[0] + col * gt[1] + row * gt[2], gt[3] + col * gt[4] + row * gt[5]};
        };
        Asked.clear();
        TDrawingImage* img = New();
        img->LoadImage(pic);
        ASSERT_EQ(Asked.size(), 1u) << "only the question";
        ASSERT_TRUE(img->GeolocationUsed);
        img->ReCalcLimits();
        // Bottom-left, bottom-right, top-right, top-left.
        const std::pair<double, double> expected[4] = {corner(0, c.H), corner(c.W, c.H), corner(c.W, 0),
                                                       corner(0, 0)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(img->Rect.P[i].X, expected[i].first, 1e-6) << "corner " << i;
            EXPECT_NEAR(img->Rect.P[i].Y, expected[i].second, 1e-6) << "corner " << i;
        }
    }
}

TEST_F(DrawingImage, ShearedOrMirroredWorldFileIsRefusedWithItsReason)
{
    P->View->PrintScaleX = P->View->PrintScaleY = 500;
    for (const char* text : {"1\n0.5\n0\n-1\n100\n200\n", "1\n0\n0\n1\n100\n200\n", "0\n0\n0\n-1\n100\n200\n"}) {
        SCOPED_TRACE(text);
        const std::string pic = Picture("odd.png", 8, 8);
        std::ofstream(Folder.Path / "odd.pgw", std::ios::trunc) << text;
        Asked.clear();
        TDrawingImage* img = New();
        img->LoadImage(pic);
        EXPECT_NE(img->Image, nullptr) << "the picture stays";
        EXPECT_FALSE(img->GeolocationUsed);
        ASSERT_EQ(Asked.size(), 2u) << "the question, then the reason";
        EXPECT_NE(Asked[1].find("odd.pgw"), std::string::npos);
    }
}

TEST_F(ExternalRaster, OneBandIsRefusedAndAMissingLibraryOrFileIsAPlaceholder)
{
    const std::string grey = GeoTiff(Folder.Path, "grey.tif", 8, 8, 1);
    TDrawingImage* img = New();
    img->ExternalFile = true;
    std::string error;
    img->LoadImageFromGDAL(grey, error);
    EXPECT_EQ(error, "Η εικόνα δεν είναι 24bit.");
    EXPECT_TRUE(img->LoadImageFailed);
    TDrawingImage* none = New();
    none->ExternalFile = true;
    none->LoadImageFromGDAL((Folder.Path / "nowhere.tif").string(), error);
    EXPECT_TRUE(none->LoadImageFailed);
    TDrawingImage* folder = New();
    folder->ExternalFile = true;
    folder->LoadImageFromGDAL(Folder.Path.string(), error);
    EXPECT_TRUE(folder->LoadImageFailed) << "only regular files reach GDAL";
}

TEST_F(ExternalRaster, PlacedByItsGeotransformWithAPreview)
{
    const std::string rgb = GeoTiff(Folder.Path, "rgb.tif", 640, 320, 3);
    TDrawingImage* img = New();
    img->ExternalFile = true;
    std::string error;
    img->LoadImageFromGDAL(rgb, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(img->LoadImageFailed);
    ASSERT_NE(img->Image, nullptr);
    EXPECT_EQ(img->Image->Width, 320);
    EXPECT_EQ(img->Image->Height, 160);
    EXPECT_EQ(img->GetminX(), 1000);
    EXPECT_EQ(img->GetmaxX(), 1000 + 2 * 640);
    EXPECT_EQ(img->GetminY(), 2000 - 2 * 320);
    EXPECT_FALSE(img->PaperSpace);
    EXPECT_EQ(img->Description, rgb);
    // A clone stays an external raster (undo and paste keep the raster).
    auto copy = img->CloneObject();
    auto* c = static_cast<TDrawingImage*>(copy.get());
    EXPECT_TRUE(c->ExternalFile);
    EXPECT_EQ(c->Description, rgb);
    EXPECT_NE(c->hDataset, nullptr);
}

TEST_F(ExternalRaster, ShiftReadsATurnedRasterWholeAtNoMorePixelsThanTheView)
{
    auto owned = std::make_unique<TWindowView>();
    TWindowView* view = owned.get();
    P->Project.ListOfGrx.push_back(std::move(owned));
    P->Project.GrxInProject = view;
    view->ScaleX = view->ScaleY = 2;
    auto drawn = [&](const std::string& file, bool shift) {
        TDrawingImage* img = New();
        img->ExternalFile = true;
        std::string error;
        img->LoadImageFromGDAL(file, error);
        EXPECT_FALSE(img->LoadImageFailed) << error;
        view->L = img->Rect.X1 + 200;
        view->B = img->Rect.Y1 - 300;
        polyra::vcSetWindow(view->L, view->L + 160, view->B, view->B + 120);
        polyra::vcMouse.Shift = shift;
        img->Draw();
        polyra::vcMouse.Shift = false;
        return img->LastRasterWindow();
    };
    const std::string turned = GeoTiff(Folder.Path, "turned.tif", 1000, 1000, 3, 30);
    const TDrawingImage::TRasterWindow visible = drawn(turned, false);
    EXPECT_GT(visible.W, 0);
    EXPECT_LT(visible.W, 300) << "without Shift the window the view covers";
    const TDrawingImage::TRasterWindow whole = drawn(turned, true);
    EXPECT_EQ(whole.X0, 0);
    EXPECT_EQ(whole.Y0, 0);
    EXPECT_EQ(whole.W, 1000);
    EXPECT_EQ(whole.H, 1000);
    EXPECT_LE(whole.OutW, 322) << "the read is capped at the view's pixels";
    EXPECT_LE(whole.OutH, 242);
    const std::string north = GeoTiff(Folder.Path, "north.tif", 1000, 1000, 3);
    const TDrawingImage::TRasterWindow upright = drawn(north, true);
    EXPECT_LT(upright.W, 300) << "a raster north up is read by the view's window even with Shift";
}

TEST_F(ExternalRaster, OneReadOfTheVisibleWindowPerChangedView)
{
    const std::string rgb = GeoTiff(Folder.Path, "big.tif", 1000, 1000, 3);
    // Put the view in place of the test view.
    auto owned = std::make_unique<TWindowView>();
    TWindowView* view = owned.get();
    P->Project.ListOfGrx.push_back(std::move(owned));
    P->Project.GrxInProject = view;
    view->ScaleX = view->ScaleY = 2;
    polyra::vcSetWindow(view->L, view->L + 160, view->B, view->B + 120);
    TDrawingImage* img = New();
    img->ExternalFile = true;
    std::string error;
    img->LoadImageFromGDAL(rgb, error);
    ASSERT_FALSE(img->LoadImageFailed) << error;
    const int64_t before = img->RasterReads();
    img->Draw();
    EXPECT_EQ(img->RasterReads(), before + 1);
    img->Draw();
    EXPECT_EQ(img->RasterReads(), before + 1) << "no read when the view did not change";
    EXPECT_GT(CountOther(0xFF000000u), 320 * 240 / 2);
    view->L = 1120;
    img->Draw();
    EXPECT_EQ(img->RasterReads(), before + 2);
}


namespace {

// Bytes that differ from each neighbour, so that a shift by one pixel shows.
uint8_t Texel(int x, int y, int band) { return static_cast<uint8_t>((x * 7 + y * 13) * (band + 1)); }

// A GeoTIFF of Texel's bytes made by GDAL: origin (1000, 2000), pixels of
// 2 x 2 units, north up, with overviews of those levels.
std::string SharpGeoTiff(const fs::path& folder, const std::string& name, int w, int h, std::vector<int> levels = {})
{
    GDALAllRegister();
    const std::string file = (folder / name).string();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), file.c_str(), w, h, 3, GDT_Byte, nullptr);
    double gt[6] = {1000, 2, 0, 2000, 0, -2};
    GDALSetGeoTransform(ds, gt);
    std::vector<uint8_t> band(size_t(w) * h);
    for (int b = 0; b < 3; ++b) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                band[size_t(y) * w + x] = Texel(x, y, b);
        GDALRasterBandH rb = GDALGetRasterBand(ds, b + 1);
        GDALSetRasterColorInterpretation(rb, GDALColorInterp(GCI_RedBand + b));
        EXPECT_EQ(GDALRasterIO(rb, GF_Write, 0, 0, w, h, band.data(), w, h, GDT_Byte, 0, 0), CE_None);
    }
    if (!levels.empty()) {
        EXPECT_EQ(GDALBuildOverviews(ds, "NEAREST", int(levels.size()), levels.data(), 0, nullptr, nullptr, nullptr),
                  CE_None);
    }
    GDALClose(ds);
    return file;
}

}  // namespace

TEST_F(ExternalRaster, AnUprightRasterAtTheViewsPixelsLandsPixelForPixelAndLinear)
{
    const int w = 400, h = 300;
    const std::string file = SharpGeoTiff(Folder.Path, "sharp.tif", w, h);

    // 640 x 480 world units at half a pixel a unit: one raster pixel (2 x 2
    // units) is one pixel of the 320 x 240 frame.
    auto owned = std::make_unique<TWindowView>();
    TWindowView* view = owned.get();
    P->Project.ListOfGrx.push_back(std::move(owned));
    P->Project.GrxInProject = view;
    view->B = 1000;
    view->W = 640;
    view->H = 480;
    view->ScaleX = view->ScaleY = 0.5;
    // The raster's right part and its foot: columns 50.. and rows 260..299.
    polyra::vcSetWindow(view->L, view->L + 640, view->B, view->B + 480);
    TDrawingImage* img = New();
    img->ExternalFile = true;
    std::string error;
    img->LoadImageFromGDAL(file, error);
    ASSERT_FALSE(img->LoadImageFailed) << error;
    img->Draw();
    const TDrawingImage::TRasterWindow read = img->LastRasterWindow();
    EXPECT_EQ(read.X0, 50);
    EXPECT_EQ(read.Y0, 260);
    EXPECT_EQ(read.OutW, read.W) << "read at the view's own pixels";
    auto linear = [](uint8_t v) {
        return uint32_t(std::clamp(int(std::lround(std::pow(v / 255.0, 2.2) * 255)), 0, 255));
    };
    int wrong = 0;
    for (int sy = 0; sy < 240; ++sy)
        for (int sx = 0; sx < 320; ++sx) {
            const int col = 50 + sx, row = 260 + sy;
            const uint32_t want = col < w && row < h ? 0xFF000000u | linear(Texel(col, row, 0)) << 16 |
                                                           linear(Texel(col, row, 1)) << 8 | linear(Texel(col, row, 2))
                                                     : 0xFF000000u;
            wrong += Pixel(sx, sy) != want;
        }
    EXPECT_EQ(wrong, 0) << "every pixel the raster's own, made linear, and the background beyond it untouched";
    // The same place through the textured quad (a translucent picture).
    Surface->Fill(0xFF000000u, 1);
    img->Alpha = 0.99;
    img->Draw();
    // The mean red difference from the raster moved by (dx, dy) pixels.
    auto offBy = [&](int dx, int dy) {
        double sum = 0;
        for (int sy = 1; sy < 39; ++sy)
            for (int sx = 1; sx < 319; ++sx)
                sum += std::abs(int((Pixel(sx, sy) >> 16) & 255) - int(linear(Texel(50 + sx + dx, 260 + sy + dy, 0))));
        return sum / (318 * 38);
    };
    // The filtered quad lands within half a pixel up and left of the rows put
    // straight, never a whole pixel beside them.
    EXPECT_LT(std::max({offBy(-1, 0), offBy(0, -1), offBy(0, 0)}), std::min({offBy(1, 0), offBy(0, 1), offBy(1, 1)}));
}


TEST_F(ExternalRaster, APanByWholePixelsReadsOnlyWhatCameIntoViewAndDrawsWhatAWholeReadDraws)
{
    const std::string file = SharpGeoTiff(Folder.Path, "panned.tif", 1000, 800, {2, 4});

    // Two raster pixels an output pixel: 1280 x 960 units on the 320 x 240 frame.
    TWindowView& view = UseWindowView(1100, 1000, 1280, 960, 0.25);
    auto open = [&] { return OpenRaster(file); };
    auto frame = [&](TDrawingImage& img) { return Frame(view, img); };
    TDrawingImage* panned = open();
    frame(*panned);
    // Whole output pixels each way (strips read), then half a pixel (a
    // whole read), then far (a whole read).
    // A strip that wraps round the kept pixels is read in two parts: a
    // diagonal pan reads at most six parts, a whole read one.
    struct TPan {
        double DX, DY;
        bool Strips;
    };
    const TPan pans[] = {{12, -8, true},   {-20, 0, true}, {0, 28, true},  {-36, -44, true},
                         {2, 0, false},    {12, 12, true}, {900, 0, false}};
    for (const TPan& pan : pans) {
        view.L += pan.DX;
        view.B += pan.DY;
        const int64_t before = panned->RasterReads();
        const std::vector<uint32_t> kept = frame(*panned);
        const int64_t reads = panned->RasterReads() - before;
        if (pan.Strips) {
            EXPECT_GE(reads, pan.DX != 0 && pan.DY != 0 ? 2 : 1) << pan.DX << ", " << pan.DY;
            EXPECT_LE(reads, 6) << pan.DX << ", " << pan.DY;
        } else {
            EXPECT_EQ(reads, 1) << pan.DX << ", " << pan.DY;
        }
        TDrawingImage* whole = open();
        EXPECT_EQ(frame(*whole), kept) << "the pan to " << view.L << ", " << view.B << " draws as a whole read";
        EXPECT_EQ(whole->LastRasterWindow().X0, panned->LastRasterWindow().X0);
        EXPECT_EQ(whole->LastRasterWindow().Y0, panned->LastRasterWindow().Y0);
    }
    // A translucent picture through the textured quad, from a cache that
    // wrapped round.
    view.L += 12;
    view.B += 12;
    frame(*panned);
    panned->Alpha = 0.5;
    TDrawingImage* whole = open();
    whole->Alpha = 0.5;
    EXPECT_EQ(frame(*panned), frame(*whole));
}

// The kept picture is made linear once, when it is read: drawing it again,
// straight onto the frame or through the textured quad, must not pass it
// through the gamma curve a second time, and a pan away and back draws the
// very first frame again.
TEST_F(ExternalRaster, TheKeptPictureIsMadeLinearOnceSoARedrawOrAPanAndBackDrawsTheSame)
{
    const std::string file = SharpGeoTiff(Folder.Path, "kept.tif", 1000, 800, {2, 4});
    TWindowView& view = UseWindowView(1100, 1000, 1280, 960, 0.25);
    for (const double alpha : {1.0, 0.5}) {
        view.L = 1100;
        view.B = 1000;
        TDrawingImage* img = OpenRaster(file, alpha);
        const std::vector<uint32_t> first = Frame(view, *img);
        const int64_t reads = img->RasterReads();
        EXPECT_EQ(Frame(view, *img), first) << "alpha " << alpha << ": the same view drawn again";
        EXPECT_EQ(Frame(view, *img), first) << "alpha " << alpha << ": and a third time";
        EXPECT_EQ(img->RasterReads(), reads) << "no read when the view did not change";
        view.L += 24;
        view.B -= 16;
        Frame(view, *img);
        view.L -= 24;
        view.B += 16;
        EXPECT_EQ(Frame(view, *img), first) << "alpha " << alpha << ": a pan away and back";
        EXPECT_GT(img->RasterReads(), reads);
    }
}

// Every way an external raster reaches the frame: an upright opaque raster
// at the view's own pixels (its rows copied), an upright raster with an
// alpha band and a turned translucent one (textured quads).
TEST_F(ExternalRaster, UprightTurnedTranslucentAndAlphaBandRastersDrawAsTheGolden)
{
    // One raster pixel (2 x 2 units) is one pixel of the 320 x 240 frame.
    TWindowView& view = UseWindowView(1000, 1500, 640, 480, 0.5);
    polyra::vcSetWindow(view.L, view.L + view.W, view.B, view.B + view.H);
    OpenRaster(SharpGeoTiff(Folder.Path, "opaque.tif", 400, 300))->Draw();
    OpenRaster(GeoTiff(Folder.Path, "alpha.tif", 100, 80, 4))->Draw();
    OpenRaster(GeoTiff(Folder.Path, "turned.tif", 120, 90, 3, -30), 0.6)->Draw();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "drawing_external_rasters"));
}

#endif

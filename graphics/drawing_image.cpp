/*
 * Shows a picture as an item of a drawing, either embedded, with pixels held in the project's
 * image set or by the item itself, or external, a georeferenced raster read through GDAL as the
 * view needs it. Loading fills Image and ImageLinear or opens hDataset; setters only mark the
 * limits, and ReCalcLimits turns position, size and angle, or the raster's geotransform, into the
 * quad used for hits and selection. Draw picks the path by ExternalFile and LoadImageFailed. The
 * external path keeps the last window read in FCache, shifts it on a pan, and copies it to the
 * frame or draws it as a texture.
 */
#include "graphics/drawing_image.h"

#include "core/case_fold.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/mouse_state.h"
#include "engine/pixel_rows.h"
#include "engine/rounding.h"
#include "engine/polyra_exception.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/image_set.h"
#include "graphics/one_click_placement.h"
#include "graphics/project_image_set.h"
#include "graphics/screen_drawing.h"
#include "platform/gdal_library.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// Width in pixels of the small picture MakeRasterPreview keeps of an external raster; its height
// follows from the raster's proportions.
constexpr int32_t PreviewWidth = 320;
// GDAL's colour interpretations.
enum { GciGray = 1, GciPalette = 2, GciRed = 3, GciGreen = 4, GciBlue = 5, GciAlpha = 6 };

// Splits the quad along P1-P3 and tests both halves, so a point on the diagonal or on an edge
// counts as inside.
bool InQuad(double px, double py, const polyra::vcTQuad& q)
{
    auto side = [&](const polyra::vcTVector2& a, const polyra::vcTVector2& b) {
        return (b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X);
    };
    // The point is outside only when it lies left of one edge and right of another. The test
    // therefore holds for both windings, which it must: ReCalcLimits starts an upright raster's
    // quad at the top left and an embedded picture's at the bottom left.
    auto inTriangle = [&](const polyra::vcTVector2& a, const polyra::vcTVector2& b, const polyra::vcTVector2& c) {
        const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
    };
    return inTriangle(q.P1, q.P2, q.P3) || inTriangle(q.P3, q.P4, q.P1);
}

}  // namespace

// Stretches the used part of the texture, (0, 0) to (U, V), over the quad. Texture row 0 is the
// top of the picture, so P4 has to be the top left corner and P1 the bottom left. The colour set
// by the caller is left as it is, and the texture state is restored at the end.
void DrawImageQuad(const polyra::vcTImage& Image, const polyra::vcTQuad& q)
{
    if (!Image.Surface)
        return;
    polyra::vcPushState(polyra::vcsmTexture);
    polyra::vcSetTexture(Image.Surface.get(), 0);
    polyra::vcSetTextureMagFilter(1);
    polyra::vcSetTextureMinFilter(2);
    polyra::vcSetTextureMipFilter(1, 0);
    polyra::vcSetTextureMipBias(0);
    polyra::vcSetTextureShaderArg1(1);
    polyra::vcSetTextureShaderArg2(0);
    polyra::vcSetTextureShaderOp(2);
    polyra::vcBeginFormat(polyra::vcpmQuads, polyra::vcvfVertex2d | polyra::vcvfTexCoord2d);
    polyra::vcTexCoord2d(0, 0);
    polyra::vcVertex2v(q.P4);
    polyra::vcTexCoord2d(Image.U, 0);
    polyra::vcVertex2v(q.P3);
    polyra::vcTexCoord2d(Image.U, Image.V);
    polyra::vcVertex2v(q.P2);
    polyra::vcTexCoord2d(0, Image.V);
    polyra::vcVertex2v(q.P1);
    polyra::vcEnd();
    polyra::vcPopState();
}

namespace {

// The image state of an embedded picture of that height.
void SetImageState(const TDrawingImage& t, double Height)
{
    // Writes into the current image state, so callers push vcsmImage first and pop it afterwards;
    // otherwise the settings would leak into later drawing.
    polyra::vcSetImageAspectMode(2);
    polyra::vcSetImageSizeUnits(2);
    polyra::vcSetImageSize(Height, Height);
    // Alignment may come straight from a stream; the clamp keeps the cast inside the nine values 0
    // to 8.
    polyra::vcSetImageAlignment(static_cast<polyra::vcTRectAlignment>(std::clamp(t.Alignment, 0, 8)));
    polyra::vcSetImageDisplacementUnits(2);
    polyra::vcSetImageDisplacementMode(0);
    // Displacement is a percentage, 50 becoming 0.5, and Angle is in degrees while the state takes
    // radians, 90 becoming 1.5708.
    polyra::vcSetImageDisplacement(t.Displacement / 100);
    polyra::vcSetImageOrientation(t.Angle * M_PI / 180);
    polyra::vcSetImageMagFilter(1);
    polyra::vcSetImageMinFilter(2);
    polyra::vcSetImageMipFilter(1, 0);
    polyra::vcSetImageMipBias(0);
    polyra::vcSetImageMode(1);
}

// The whole text must be one finite number: "0.05m" fails because characters are left over, "inf"
// and "nan" because they are not finite. A trailing '\r' is trimmed so that files with Windows
// line ends read too. The decimal separator is '.' whatever the locale.
bool ParseNumber(std::string_view s, double& v)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    // std::from_chars takes a leading '-' but no '+'.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// The world point of a raster pixel.
polyra::vcTVector2 PixelToWorld(const double* gt, double px, double py)
{
    // Whole pixel numbers stand for a pixel's corner, not its centre. With gt = {1000, 0.5, 0,
    // 2000, 0, -0.5} pixel (10, 20) lies at (1005, 1990).
    return polyra::vcTVector2{{{gt[0] + px * gt[1] + py * gt[2], gt[3] + px * gt[4] + py * gt[5]}}};
}

// Only local regular files reach GDAL: no virtual file systems, no
// network names, no folders of a format.
bool LocalRegularFile(const std::string& name)
{
    if (name.empty() || name.rfind("/vsi", 0) == 0 || name.find("://") != std::string::npos)
        return false;
    // With an error_code a path that cannot be examined gives false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(fs::path(name), ec);
}

}  // namespace

// The window read last: its pixels made linear (blue, green, red, alpha;
// opaque for fewer than four bands), each made linear once when it is read
// and kept for the next read of the same size, and the picture for the
// textured quad, made only when a draw needs it.
struct TDrawingImage::TRasterCache {
    // The window in raster pixels and the size it was read at. Together they are the key of the
    // cache: a draw that needs the same six numbers reads nothing.
    int32_t X0 = 0, Y0 = 0, W = 0, H = 0, OutW = 0, OutH = 0;
    int32_t Bands = 0;
    // Cleared before pixels are overwritten and set again only when all of them are in, so a read
    // that fails halfway makes the next draw read the whole window.
    bool Valid = false;
    // Raw wraps round: output pixel (i, j) of the window lies at
    // ((OriginX + i) mod OutW, (OriginY + j) mod OutH), so that a pan moves
    // the origin instead of the pixels.
    int32_t OriginX = 0, OriginY = 0;
    // Raw holds the pixels in wrapped order; Image is an unwrapped copy of them and has to be
    // dropped whenever Raw changes.
    std::unique_ptr<polyra::vcTSurface> Raw;
    std::unique_ptr<polyra::vcTImage> Image;
};

// The extension is compared without regard to case, and the new one is in small letters:
// "plan.JPG" gives "plan.jgw". Whatever is neither JPEG nor PNG, a name without an extension
// included, gets ".bpw".
std::string WorldFileName(const std::string& PictureFile)
{
    fs::path p(PictureFile);
    std::string ext = p.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    p.replace_extension(ext == ".jpg" || ext == ".jpeg" ? ".jgw" : ext == ".png" ? ".pgw" : ".bpw");
    return p.string();
}

// Takes one number from each of the first six lines and ignores what follows. World is written
// only when all six are good, so a failed read leaves it unchanged; a blank line among the six is
// a failure.
bool ReadWorldFile(std::string_view Text, TWorldFile& World)
{
    double v[6];
    size_t pos = 0;
    for (double& value : v) {
        // After a last line without a line end pos is one past the size: in "1\n2" it becomes 4
        // with a size of 3, and the third number fails here. With a closing line end pos equals
        // the size, and the empty rest is refused by ParseNumber.
        if (pos > Text.size())
            return false;
        const size_t end = std::min(Text.find('\n', pos), Text.size());
        if (!ParseNumber(Text.substr(pos, end - pos), value))
            return false;
        pos = end + 1;
    }
    World = {v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

// False means that no placement can be computed. A picture that is sheared or mirrored still
// returns true, with Upright false, so that LoadImage can give that case its own message.
bool PlaceByWorldFile(const TWorldFile& W, int32_t Columns, int32_t Rows, TWorldPlacement& Place)
{
    // x = A col + B row + C, y = D col + E row + F at a pixel's centre: the
    // picture's corner lies half a pixel up and left of (C, F).
    const double A = W.PixelWidth, D = W.RotationY, B = W.RotationX, E = W.PixelHeight;
    // The world lengths of one step along a row and of one step down a column; for an unturned
    // picture they are the width and height of a pixel.
    const double across = std::hypot(A, D), down = std::hypot(B, E);
    if (Columns <= 0 || Rows <= 0 || !std::isfinite(across) || !std::isfinite(down) || across <= 0 || down <= 0)
        return false;
    // With A = 0.5, E = -0.5, no rotation and a first pixel centred at (1000.25, 1999.75) the
    // corner is (1000, 2000).
    Place.X = W.X - (A + B) / 2;
    Place.Y = W.Y - (D + E) / 2;
    if (!std::isfinite(Place.X) || !std::isfinite(Place.Y))
        return false;
    // Rows run down the picture: a turned row step is the column step
    // turned a right angle clockwise; anything else shears or mirrors.
    const double cosine = (A * B + D * E) / (across * down), cross = (A * E - D * B) / (across * down);
    // Dividing by both lengths makes the tolerance independent of the pixel size. A = 0.5 and E =
    // -0.5 give cosine 0 and cross -1, which is upright; a positive E gives cross +1, a mirrored
    // picture.
    Place.Upright = std::abs(cosine) <= 1e-9 && cross < 0;
    Place.Angle = AngleOfVector(A, D);
    Place.Height = Rows * down;
    // Square pixels, the only ones the item draws (its width is its height
    // times columns over rows), of the finer of the two steps or a whole
    // part of it: the fewest that give both sides whole counts of them, so
    // that the picture keeps its extent (3 rows of 1.55 m are 93 rows of
    // 0.05 m, not 5 of 1 m). Within the sizes a picture may take, the
    // nearest to that.
    const double fine = std::min(across, down);
    // Both sides measured in the finer step. Five columns of 1 m and three rows of 1.55 m give
    // wide 5 and tall 4.65; k = 20 is the first multiple that makes both whole, 100 by 93.
    const double wide = Columns * (across / fine), tall = Rows * (down / fine), aspect = wide / tall;
    Place.Columns = Columns;
    Place.Rows = Rows;
    double best = HUGE_VAL;
    // k = 1 is tried whatever the size, so there is a result for large pictures too. Finer
    // divisions stop at 65536 a side or 2^24 pixels in all, and the loop at 4096 steps.
    for (int32_t k = 1; k <= 4096; ++k) {
        const double c = std::max(1.0, std::round(wide * k)), r = std::max(1.0, std::round(tall * k));
        if (k > 1 && (c > 65536 || r > 65536 || c * r > double(1 << 24)))
            break;
        const double error = std::abs(c / r - aspect);
        // The strict comparison keeps the smallest k among equally good ones, and so the smallest
        // picture.
        if (error < best) {
            best = error;
            Place.Columns = static_cast<int32_t>(std::min(c, 65536.0));
            Place.Rows = static_cast<int32_t>(std::min(r, 65536.0));
        }
        // Pixels that are square already match at k = 1 and keep their counts, which spares
        // LoadImage the resampling.
        if (error <= 1e-12 * aspect)
            break;
    }
    return true;
}

TDrawingImage::TDrawingImage(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingImageKind)
{
    Attributes = 0;
    SetHelpId(1660);
}

// Gives back both things the item holds outside its own memory: the GDAL handle and its reference
// in the image set.
TDrawingImage::~TDrawingImage()
{
    CloseDataset();
    ReleaseImage();
}

// Null without a project or when the project has no image set; SetFromSurface then keeps the
// picture in the item.
TImageSet* TDrawingImage::Images() const
{
    TProject* project = Project();
    TProjectImageSet* set = project ? ProjectImageSet(*project) : nullptr;
    return set ? &set->Images : nullptr;
}

// Can be called with no picture held. Afterwards both pointers are null, so nothing may draw from
// them until a new picture is set.
void TDrawingImage::ReleaseImage()
{
    // A picture in FOwnImage was not entered in the set, so there is no reference to give back; it
    // is destroyed below instead.
    if (Image && !FOwnImage)
        if (TImageSet* set = Images())
            set->RemoveRef(Image);
    FOwnImage.reset();
    Image = ImageLinear = nullptr;
}

// Can be called repeatedly, as OpenDataset does before each opening.
void TDrawingImage::CloseDataset()
{
    if (hDataset && platform::GdalLoaded())
        platform::Gdal().GDALClose(hDataset);
    hDataset = nullptr;
    // The cache is keyed by pixel numbers and not by file. Kept past its dataset, it could show
    // the old file's pixels in the window of the next one.
    FCache.reset();
}

// ---- setters ------------------------------------------------------------------------------

void TDrawingImage::SetX(double aX)
{
    // This setter and those that follow store the value and mark the limits. The quad is worked
    // out later by ReCalcLimits, so the run of setters in LoadImage does not repeat that work at
    // each step.
    X = aX;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetY(double aY)
{
    Y = aY;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetZ(double aZ)
{
    Z = aZ;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetAngle(double aAngle)
{
    Angle = aAngle;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetAlpha(double aAlpha)
{
    Alpha = aAlpha;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetSize(double aSize)
{
    Size = aSize;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetDisplacement(double aDisplacement)
{
    Displacement = aDisplacement;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetAlignment(int32_t aAlignment)
{
    Alignment = aAlignment;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetPaperSpace(bool aPaperSpace)
{
    PaperSpace = aPaperSpace;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetImage(polyra::vcTImage* Img)
{
    // Takes a new reference without giving back the one held before, so callers run ReleaseImage
    // first. Without an image set or a picture nothing changes.
    TImageSet* set = Images();
    if (!set || !Img)
        return;
    TImageObject* entry = set->AddRef(Img);
    Image = Img;
    // ImageLinear is what the screen paths draw, Image what is printed, saved and counted in
    // bytes. Without an entry the one picture serves as both.
    ImageLinear = entry ? entry->ImageLinear.get() : Img;
    SetLimitsInvalidated(true);
}

void TDrawingImage::SetFromSurface(const polyra::vcTSurface& Surface)
{
    std::unique_ptr<polyra::vcTImage> img;
    // The new picture is made before the old one is released: if making it throws, the item still
    // has its former picture.
    polyra::vcCreateImageFromSurface(img, Surface);
    ReleaseImage();
    if (Images()) {
        // release() passes the ownership on to the set; the item keeps plain pointers and a
        // reference.
        SetImage(img.release());
    } else {
        // No image set: the item keeps its picture and shows it as it is.
        FOwnImage = std::move(img);
        Image = ImageLinear = FOwnImage.get();
    }
    // "plan.jpg" becomes "plan". A caller that needs the full name has to store it after this
    // call, as LoadImage first does, or put it back, as MakeRasterPreview does with the raster's
    // path.
    if (Description.size() >= 4)
        Description.erase(Description.size() - 4);
    SetLimitsInvalidated(true);
}

// An Alpha of 0.25 is a transparency of 75; rounding removes the small error that the product
// leaves.
int32_t TDrawingImage::GetTransparency() const { return static_cast<int32_t>(std::nearbyint(100 - Alpha * 100)); }

// The most is 90, so an item set this way keeps an alpha of at least 0.1 and cannot vanish from
// the drawing: 95 is taken as 90.
void TDrawingImage::SetTransparency(int32_t Value) { SetAlpha(1 - std::clamp(Value, 0, 90) / 100.0); }

int64_t TDrawingImage::GetImageBytes() const { return Image ? int64_t(Image->Width) * 4 * Image->Height : 0; }

// ---- loading ------------------------------------------------------------------------------

void TDrawingImage::LoadImage(const std::string& FileName)
{
    // Declared outside the try because its size is needed further down, to place the picture by
    // its world file.
    std::unique_ptr<polyra::vcTSurface> surface;
    try {
        surface = polyra::vcTSurface::LoadFromFile(FileName, 0);
        SetFromSurface(*surface);
    } catch (const polyra::EPolyraCreateSurfaceFailed&) {
        // The former picture and description stay as they were; the flag alone makes Draw show the
        // notice.
        LoadImageFailed = true;
        return;
    }
    // Stored after SetFromSurface, which shortens whatever description it finds.
    Description = fs::path(FileName).filename().string();
    LoadImageFailed = false;
    GeolocationUsed = false;
    const std::string world = WorldFileName(FileName);
    IDrawingView* view = View();
    std::error_code ec;
    // The picture is loaded by now; each return from here on only leaves it without geolocation.
    // World coordinates are used in plan views alone.
    if (!view || view->ViewKind() != TDrawingViewKind::Plan || !fs::is_regular_file(world, ec))
        return;
    if (ShowMessageBoxEx(TranslateText("Να χρησιμοποιηθούν τα δεδομένα του αντίστοιχου αρχείου γεωτοποθεσίας;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // A world file is six short lines: more than a few kilobytes is not one.
    std::string text(4096, '\0');
    std::ifstream f(world, std::ios::binary);
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount tells how much arrived even though a file shorter than the buffer ends the read in
    // failure. A file that cannot be opened gives an empty text, which ReadWorldFile refuses.
    text.resize(static_cast<size_t>(f.gcount()));
    TWorldFile w;
    TWorldPlacement place;
    if (!ReadWorldFile(text, w) || !PlaceByWorldFile(w, surface->Width, surface->Height, place)) {
        ShowMessageBox(TranslateTextFmt("Το αρχείο γεωτοποθεσίας %s δεν είναι έγκυρο.", {world}), TMsgKind::Error);
        return;
    }
    if (!place.Upright) {
        ShowMessageBox(TranslateTextFmt("Το αρχείο γεωτοποθεσίας %s στρεβλώνει ή κατοπτρίζει την εικόνα· η εικόνα "
                                        "δεν τοποθετήθηκε.",
                                        {world}),
                       TMsgKind::Error);
        return;
    }
    if (place.Columns != surface->Width || place.Rows != surface->Height) {
        // Pixels taller or wider than they are long: the picture is
        // resampled to square pixels, the only ones the item draws.
        std::unique_ptr<polyra::vcTSurface> square;
        polyra::vcCreateSurface(square, place.Columns, place.Rows);
        surface->ResizeTo(*square);
        SetFromSurface(*square);
    }
    double sx, sy;
    GetPrintScales(sx, sy);
    SetX(place.X);
    SetY(place.Y);
    SetAngle(place.Angle);
    // Size is in hundredths, scaled by the print scale, so this inverts the height that Print
    // computes: a height of 50 with sy = 2 gives 2500, and 2500 * 2 / 100 is 50 again.
    SetSize(place.Height * 100 / sy);
    // PlaceByWorldFile gives the position of a corner, so an alignment chosen earlier must give
    // way.
    SetAlignment(0);
    GeolocationUsed = true;
}

void TDrawingImage::LoadImageFromStream(TStream& Stream, int32_t FileType)
{
    // Sets the picture alone: there is no file name to take a description or a world file from.
    // When the surface cannot be made, the former picture stays.
    try {
        std::unique_ptr<polyra::vcTSurface> surface = polyra::vcTSurface::LoadFromStream(Stream, FileType);
        SetFromSurface(*surface);
        LoadImageFailed = false;
    } catch (const polyra::EPolyraCreateSurfaceFailed&) {
        LoadImageFailed = true;
    }
}

// Opens the file named by Description, so that has to be set first. On failure LoadImageFailed is
// set; on success it is left alone, and clearing it is the caller's part.
bool TDrawingImage::OpenDataset(std::string& ErrorMsg)
{
    CloseDataset();
    // This failure leaves ErrorMsg as it was, so LoadImageFromGDAL, which clears it beforehand,
    // shows no message; GDAL's own text is passed on only when the opening itself fails.
    if (!platform::GdalLoaded() || !LocalRegularFile(Description)) {
        LoadImageFailed = true;
        return false;
    }
    const platform::TGdalApi& g = platform::Gdal();
    hDataset = g.GDALOpenEx(Description.c_str(), platform::GdalOfRaster | platform::GdalOfReadOnly, nullptr, nullptr,
                            nullptr);
    if (!hDataset) {
        const char* msg = g.CPLGetLastErrorMsg();
        ErrorMsg = msg ? msg : "";
        LoadImageFailed = true;
        return false;
    }
    return true;
}

void TDrawingImage::LoadImageFromGDAL(const std::string& FileName, std::string& ErrorMsg)
{
    // ExternalFile must be true before the call, because ReCalcLimits looks at the geotransform
    // only then.
    ErrorMsg.clear();
    Description = FileName;
    if (!OpenDataset(ErrorMsg)) {
        if (!ErrorMsg.empty())
            ShowMessageBox(ErrorMsg, TMsgKind::Error);
        return;
    }
    const platform::TGdalApi& g = platform::Gdal();
    // A raster of one band, grey or palette, is refused, and its dataset is closed again at once.
    if (g.GDALGetRasterCount(hDataset) <= 1) {
        ErrorMsg = TranslateText("Η εικόνα δεν είναι 24bit.");
        LoadImageFailed = true;
        CloseDataset();
        return;
    }
    MakeRasterPreview();
    Description = FileName;
    // Cleared before ReCalcLimits, which would otherwise take the placeholder's path. ReCalcLimits
    // sets it again when the dataset has no geotransform, and the test below reads that answer.
    LoadImageFailed = false;
    GeolocationUsed = true;
    ReCalcLimits();
    if (X == Undefined || LoadImageFailed) {
        ErrorMsg = TranslateText("Δεν βρέθηκε γεωπληροφορία.");
        LoadImageFailed = true;
    }
}

namespace {

// The values of ConvertToLinearRGB(1 / 2.2) in the channels' places; the
// opaque ramp's blue entries also carry a full alpha.
polyra::vcTGammaRamp32 MakeLinearRamp(uint32_t Alpha)
{
    // The exponent 1 / Gamma is 2.2: 0 and 255 stay as they are and 128 becomes 56. Each channel's
    // result is shifted to its place in the 32-bit pixel, so the three can be combined directly.
    constexpr double Gamma = 1 / 2.2;
    polyra::vcTGammaRamp32 r{};
    for (int i = 0; i < 256; ++i) {
        const auto t = uint32_t(std::clamp(polyra::vcRoundToInt32(std::pow(i / 255.0, 1.0 / Gamma) * 255), 0, 255));
        r.Red[i] = t << 16;
        r.Green[i] = t << 8;
        // Each pixel takes one blue entry whatever its blue value, so the alpha bits carried here
        // make all of them opaque.
        r.Blue[i] = t | Alpha;
    }
    return r;
}

// Pixels as read (alpha unset below four bands) made linear in place,
// opaque below four bands: what ConvertToLinearRGB(1 / 2.2) makes of them.
void MakeLinear(uint8_t* Pixels, int64_t Pitch, int32_t W, int32_t H, int32_t Bands)
{
    // Built on the first call and kept, as every read uses one of the two.
    static const polyra::vcTGammaRamp32 linear = MakeLinearRamp(0), opaque = MakeLinearRamp(0xFF000000u);
    if (W > 0 && H > 0)
        polyra::vcMapPixelRows(W, H, Pixels, Pitch, Bands < 4 ? opaque : linear);
}

void MakeLinear(polyra::vcTSurface& Surface, int32_t Bands)
{
    MakeLinear(Surface.GetScanlineOffset(0), Surface.PixelBuffer.Pitch, Surface.Width, Surface.Height, Bands);
}

}  // namespace

bool TDrawingImage::ReadRasterInto(polyra::vcTSurface& Surface, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    const int32_t outW = Surface.Width, outH = Surface.Height;
    // The distance between rows is measured on the surface itself. A single row has no second one
    // to measure against, so its width in bytes stands in.
    const int64_t line = outH > 1 ? Surface.GetScanlineOffset(1) - Surface.GetScanlineOffset(0) : int64_t(outW) * 4;
    return ReadRasterRect(Surface.GetScanlineOffset(0), line, x0, y0, w, h, outW, outH);
}

bool TDrawingImage::ReadRasterRect(uint8_t* Target, int64_t Pitch, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                   int32_t outW, int32_t outH)
{
    // Reads w by h raster pixels from (x0, y0) into outW by outH pixels at Target; GDAL resamples
    // where the sizes differ. The dataset must be open. The values arrive as stored, and callers
    // make them linear once.
    const platform::TGdalApi& g = platform::Gdal();
    const int32_t bands = RasterBands();
    // The surface holds blue, green, red, alpha: the band of each byte.
    int map[4];
    for (int32_t i = 0; i < bands; ++i) {
        // In a red, green, blue file band 1 is red, so byte 0 takes band 3, byte 1 band 2 and byte
        // 2 band 1. Three bands without a stated meaning fall into the same order through this
        // default.
        int mapped = bands - i;
        switch (g.GDALGetRasterColorInterpretation(g.GDALGetRasterBand(hDataset, i + 1))) {
        case GciGray:
        case GciPalette:
        case GciBlue: mapped = 1; break;
        case GciRed: mapped = 3; break;
        case GciGreen: mapped = 2; break;
        case GciAlpha: mapped = 4; break;
        default: break;
        }
        // Keeps the band number within those the raster has: with grey and alpha only, the alpha's
        // 4 becomes 2.
        map[i] = std::min(mapped, bands);
    }
    ++FRasterReads;
    // Bytes are interleaved: 4 from pixel to pixel, Pitch from row to row, 1 from band to band.
    // Below four bands the alpha byte is not written, which is why MakeLinear sets it. GDAL
    // returns 0 for success.
    return g.GDALDatasetRasterIO(hDataset, 0, x0, y0, w, h, Target, outW, outH, 1, bands, map, 4,
                                 static_cast<int>(Pitch), 1) == 0;
}

namespace {

// The wrapped places of the output span [I, I + N) for a cache of Size
// pixels whose origin is Origin: one or two runs (start in the cache, start
// in the output, length).
struct TRun {
    int32_t Cache, Output, Length;
};
int32_t WrappedRuns(int32_t Origin, int32_t I, int32_t N, int32_t Size, TRun (&Runs)[2])
{
    const int32_t start = (Origin + I) % Size;
    const int32_t first = std::min(N, Size - start);
    Runs[0] = {start, I, first};
    if (first == N)
        return 1;
    Runs[1] = {0, I + first, N - first};
    return 2;
}

// The remainder of a negative number is negative in C++: -3 in 10 gives -3, and the added Size
// makes it 7.
int32_t Wrap(int32_t V, int32_t Size) { return ((V % Size) + Size) % Size; }

}  // namespace

bool TDrawingImage::ReadNewStrips(TRasterCache& c, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t outW,
                                  int32_t outH)
{
    // Serves a pan at an unchanged zoom: keeps the pixels still in view and reads only the strips
    // that came in. False tells the caller to read the whole window, either because the cache does
    // not fit or because a strip failed.
    if (!c.Valid || !c.Raw || c.W != w || c.H != h || c.OutW != outW || c.OutH != outH)
        return false;
    // Whole raster pixels per output pixel, the same across and down: a
    // strip read then samples the very pixels a read of the whole window
    // would.
    if (w % outW != 0 || h % outH != 0 || w / outW != h / outH)
        return false;
    const int32_t r = w / outW;
    // The shift must be a whole number of output pixels. With two raster pixels to one, a shift of
    // 6 moves the cache by 3, while 5 would fall between pixels and forces a full read.
    const int32_t dx = x0 - c.X0, dy = y0 - c.Y0;
    if (dx % r != 0 || dy % r != 0)
        return false;
    const int32_t di = dx / r, dj = dy / r;
    // More than half new: one read of the whole is no dearer.
    if (2 * std::abs(di) > outW || 2 * std::abs(dj) > outH)
        return false;
    // Cleared until both strips are in. The textured picture still shows the old window, so it
    // goes too.
    c.Valid = false;
    c.Image.reset();
    // With 10 columns, origin 0 and di = 3 the origin becomes 3: output columns 0 to 6 are found
    // at 3 to 9, and the new columns 7 to 9 go to places 0 to 2, over those that left the view.
    c.OriginX = Wrap(c.OriginX + di, outW);
    c.OriginY = Wrap(c.OriginY + dj, outH);
    c.X0 = x0;
    c.Y0 = y0;
    uint8_t* base = c.Raw->GetScanlineOffset(0);
    const int64_t pitch = c.Raw->PixelBuffer.Pitch;
    // The output rectangle [I, I + N) x [J, J + M), read into its wrapped
    // places and made linear there.
    auto read = [&](int32_t I, int32_t N, int32_t J, int32_t M) {
        TRun across[2], down[2];
        // Either axis may wrap, so one strip is read as up to four rectangles.
        const int32_t na = WrappedRuns(c.OriginX, I, N, outW, across), nd = WrappedRuns(c.OriginY, J, M, outH, down);
        for (int32_t a = 0; a < na; ++a)
            for (int32_t d = 0; d < nd; ++d) {
                uint8_t* at = base + down[d].Cache * pitch + int64_t(across[a].Cache) * 4;
                if (!ReadRasterRect(at, pitch, x0 + across[a].Output * r, y0 + down[d].Output * r,
                                    across[a].Length * r, down[d].Length * r, across[a].Length, down[d].Length))
                    return false;
                // Only the pixels just read are converted; those kept are linear already, and a
                // second pass would darken them.
                MakeLinear(at, pitch, across[a].Length, down[d].Length, c.Bands);
            }
        return true;
    };
    // The columns that came in (every row), then the rows that came in
    // (the other columns).
    const int32_t ci = di > 0 ? outW - di : 0, cn = std::abs(di);
    // A positive shift brings new rows in at the end, a negative one at the start: dj = -2 gives
    // rows 0 and 1. The columns above work the same way.
    const int32_t ri = dj > 0 ? outH - dj : 0, rn = std::abs(dj);
    if (cn > 0 && !read(ci, cn, 0, outH))
        return false;
    // The corner shared by both strips came with the columns, so the rows leave those columns out:
    // it is neither read nor made linear twice.
    if (rn > 0 && cn < outW && !read(di > 0 ? 0 : cn, outW - cn, ri, rn))
        return false;
    c.Valid = true;
    return true;
}

namespace {

// The window's pixels in output order from a wrapped cache into Target.
void CopyUnwrapped(const polyra::vcTSurface& Raw, int32_t OriginX, int32_t OriginY, polyra::vcTSurface& Target)
{
    // Each row is copied in two parts, from the origin to the row's end and then from its start;
    // with an origin of 0 the second has no length. Target may be larger than Raw, and what lies
    // beyond is left to OpaqueMargin.
    const int32_t w = Raw.Width, h = Raw.Height;
    for (int32_t j = 0; j < h; ++j) {
        const uint8_t* from = Raw.GetScanlineOffset((OriginY + j) % h);
        uint8_t* to = Target.GetScanlineOffset(j);
        std::memcpy(to, from + int64_t(OriginX) * 4, size_t(w - OriginX) * 4);
        std::memcpy(to + int64_t(w - OriginX) * 4, from, size_t(OriginX) * 4);
    }
}

// The texture's margin beyond the picture (W x H of it used), opaque black
// below four bands as the picture's own pixels are opaque; transparent with
// an alpha band.
void OpaqueMargin(polyra::vcTSurface& Texture, int32_t W, int32_t H, int32_t Bands)
{
    if (Bands >= 4)
        return;
    const int64_t pitch = Texture.PixelBuffer.Pitch;
    // First the strip to the right of the picture, over its H rows, then the rows below at full
    // width, so the corner is filled once.
    polyra::vcFillPixelRows(0xFF000000u, Texture.Width - W, H, Texture.GetScanlineOffset(0) + int64_t(W) * 4, pitch);
    if (Texture.Height > H)
        polyra::vcFillPixelRows(0xFF000000u, Texture.Width, Texture.Height - H, Texture.GetScanlineOffset(H), pitch);
}

}  // namespace

int32_t TDrawingImage::RasterBands() const
{
    // The upper bound matches the four bytes of a pixel and the size of the map in ReadRasterRect;
    // further bands are ignored. The dataset must be open.
    return std::clamp(platform::Gdal().GDALGetRasterCount(hDataset), 0, 4);
}

// Returns a new surface with linear pixels, or null when GDAL could not read the window.
std::unique_ptr<polyra::vcTSurface> TDrawingImage::ReadRaster(int32_t x0, int32_t y0, int32_t w, int32_t h,
                                                             int32_t outW, int32_t outH)
{
    auto surface = std::make_unique<polyra::vcTSurface>(outW, outH, 32, true);
    if (!ReadRasterInto(*surface, x0, y0, w, h))
        return nullptr;
    MakeLinear(*surface, RasterBands());
    return surface;
}

// Reads the whole raster at a small size and keeps it as the item's embedded picture, which
// DrawMissingImage can use when the item has one. A raster that cannot be read just leaves the
// item without a preview.
void TDrawingImage::MakeRasterPreview()
{
    const platform::TGdalApi& g = platform::Gdal();
    const int32_t w = g.GDALGetRasterXSize(hDataset), h = g.GDALGetRasterYSize(hDataset);
    if (w <= 0 || h <= 0)
        return;
    // 8000 by 6000 pixels give a height of 240. The product is made in 64 bits, and a very wide
    // raster still gets one row.
    const int32_t ph = std::max<int32_t>(1, static_cast<int32_t>(int64_t(h) * PreviewWidth / w));
    if (std::unique_ptr<polyra::vcTSurface> s = ReadRaster(0, 0, w, h, PreviewWidth, std::min(ph, 8192))) {
        const std::string keep = Description;
        SetFromSurface(*s);
        Description = keep;
    }
}

// ---- drawing --------------------------------------------------------------------------------

void TDrawingImage::DrawImageAt(double x, double y)
{
    // The quad is computed around the origin, and the matrix then carries it to (x, y), so
    // previews can show the picture elsewhere without changing X and Y. The colour, and with it
    // the transparency, is the caller's.
    if (!ImageLinear)
        return;
    double sx = 1, sy = 1;
    if (PaperSpace)
        GetPrintScales(sx, sy);
    polyra::vcPushState(polyra::vcsmImage);
    // On paper Size counts hundredths and the print scales above bring it to the drawing;
    // otherwise it is a length of the drawing and the scale is 1.
    SetImageState(*this, PaperSpace ? Size / 100 : Size);
    polyra::vcPushMatrix();
    polyra::vcTranslate(x, y);
    polyra::vcScale(sx, sy);
    polyra::vcMoveTo(0, 0);
    DrawImageQuad(*ImageLinear, polyra::vcImageQuad(*ImageLinear));
    polyra::vcPopMatrix();
    polyra::vcPopState();
}

void TDrawingImage::DrawMissingImage()
{
    polyra::vcSetColor4f(1, 1, 1, 1);
    if (ImageLinear && !ExternalFile) {
        DrawImageAt(X, Y - Size);
    } else {
        // The same square that the placeholder in ReCalcLimits describes, so a click on what is
        // seen hits the item.
        polyra::vcRectangleFilled(X, Y - Size, X + Size, Y);
    }
    polyra::vcSetColor4f(0.9f, 0.05f, 0.05f, 1);
    DrawWorldTextHeight(X, Y + 0.5, TranslateText("Λείπει η εικόνα ή το αρχείο γεωπληροφορίας."), 1);
}

void TDrawingImage::DrawExternalRaster()
{
    // Works from the view to the raster: the pixel window in view, then the number of output
    // pixels worth reading, then the cache, and last the drawing.
    IDrawingView* view = View();
    if (!view || !hDataset || !platform::GdalLoaded())
        return;
    if (GetSelected()) {
        polyra::vcSetColor4f(0, 0, 1, 0.2f);
        polyra::vcQuadOutline2v(Rect.P1, Rect.P2, Rect.P3, Rect.P4);
        // The raster is drawn in the current colour, so the outline's blue has to be replaced by
        // white with the item's alpha.
        polyra::vcSetColor4f(1, 1, 1, static_cast<float>(Alpha));
    }
    double left, right, bottom, top;
    if (!view->GetExtents(left, right, bottom, top))
        return;
    const platform::TGdalApi& g = platform::Gdal();
    double gt[6] = {0, 0, 0, 0, 0, 0};
    if (g.GDALGetGeoTransform(hDataset, gt) != 0)
        return;
    // Needed to invert the geotransform; a determinant of 0 means that the pixels have no area and
    // no inverse exists.
    const double det = gt[1] * gt[5] - gt[2] * gt[4];
    if (det == 0 || !std::isfinite(det))
        return;
    const int32_t rw = g.GDALGetRasterXSize(hDataset), rh = g.GDALGetRasterYSize(hDataset);
    // The pixel window that covers the view: the inverse geotransform of the
    // view's corners, bounded by the raster. While Shift is held a turned
    // raster is read whole, at no more pixels than the view shows (below).
    int32_t x0 = 0, x1 = rw, y0 = 0, y1 = rh;
    const bool turned = Rect.X1 != Rect.X4;
    if (!turned || !polyra::vcMouse.Shift) {
        // All four corners are needed, because on a turned raster the extreme pixel can belong to
        // any of them.
        double px0 = 1e300, py0 = 1e300, px1 = -1e300, py1 = -1e300;
        for (const auto& [wx, wy] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
            const double dx = wx - gt[0], dy = wy - gt[3];
            // The inverse of PixelToWorld: with gt = {1000, 0.5, 0, 2000, 0, -0.5}, det is -0.25
            // and (1005, 1990) gives pixel (10, 20).
            const double px = (gt[5] * dx - gt[2] * dy) / det, py = (-gt[4] * dx + gt[1] * dy) / det;
            px0 = std::min(px0, px);
            px1 = std::max(px1, px);
            py0 = std::min(py0, py);
            py1 = std::max(py1, py);
        }
        // Rounding outward takes in pixels seen only in part. The clamp works on doubles, since a
        // view far from the raster could give numbers that do not fit an int32_t.
        x0 = static_cast<int32_t>(std::clamp(std::floor(px0), 0.0, double(rw)));
        x1 = static_cast<int32_t>(std::clamp(std::ceil(px1), 0.0, double(rw)));
        y0 = static_cast<int32_t>(std::clamp(std::floor(py0), 0.0, double(rh)));
        y1 = static_cast<int32_t>(std::clamp(std::ceil(py1), 0.0, double(rh)));
    }
    if (x1 - x0 < 1 || y1 - y0 < 1)
        return;
    polyra::vcTQuad q;
    // The quad follows the whole-pixel window and not the view, so pixels keep their world place
    // as the view moves. Row y1 is the lower one, which puts P1 at the bottom left as
    // DrawImageQuad expects.
    q.P1 = PixelToWorld(gt, x0, y1);
    q.P2 = PixelToWorld(gt, x1, y1);
    q.P3 = PixelToWorld(gt, x1, y0);
    q.P4 = PixelToWorld(gt, x0, y0);
    // At screen resolution, and never more pixels than the window has nor
    // than the view shows.
    const double vsx = std::fabs(view->ViewScaleX()), vsy = std::fabs(view->ViewScaleY());
    const double screenW = (right - left) * vsx, screenH = (top - bottom) * vsy;
    // The two pixels added to the view's size leave room for those cut at either edge. A window of
    // 4000 raster pixels shown over 1000 screen pixels is read at 1000; one of 50 over the same
    // 1000 is read at 50.
    auto outSize = [](double v, double cap, int32_t pixels) {
        const double r = std::nearbyint(std::min(v, cap + 2));
        return static_cast<int32_t>(std::clamp(r, 1.0, double(pixels)));
    };
    const int32_t outW = outSize(std::hypot(q.X3 - q.X4, q.Y3 - q.Y4) * vsx, screenW, x1 - x0);
    const int32_t outH = outSize(std::hypot(q.X4 - q.X1, q.Y4 - q.Y1) * vsy, screenH, y1 - y0);
    if (!FCache)
        FCache = std::make_unique<TRasterCache>();
    TRasterCache& c = *FCache;
    // Three outcomes, cheapest first: the cache fits as it is, ReadNewStrips moves it, or the
    // block reads the window anew. Turned rasters skip the second.
    if ((!c.Valid || c.X0 != x0 || c.Y0 != y0 || c.W != x1 - x0 || c.H != y1 - y0 || c.OutW != outW ||
         c.OutH != outH) &&
        !(!turned && ReadNewStrips(c, x0, y0, x1 - x0, y1 - y0, outW, outH))) {
        c.Valid = false;
        // A full read writes the rows in plain order, so the wrapping starts over.
        c.OriginX = c.OriginY = 0;
        c.Image.reset();
        bool read = false;
        try {
            // A surface of the right size is used again. Otherwise the old one is freed before the
            // new one is made, so that both are not in memory together.
            if (!c.Raw || c.Raw->Width != outW || c.Raw->Height != outH) {
                c.Raw.reset();
                c.Raw = std::make_unique<polyra::vcTSurface>(outW, outH, 32, false);
            }
            read = ReadRasterInto(*c.Raw, x0, y0, x1 - x0, y1 - y0);
            if (read)
                MakeLinear(*c.Raw, RasterBands());
        } catch (const polyra::EPolyraException& e) {
            c.Raw.reset();
            LogLine(std::string("gxDrawExternalImage: ") + e.what());
            return;
        }
        // Valid is still false here, so the next draw tries again. The name of GDAL's memory
        // setting in the error text tells an oversized JPEG from other failures and earns a
        // message of its own.
        if (!read) {
            const char* msg = g.CPLGetLastErrorMsg();
            const std::string text = msg ? msg : "";
            view->AddFormMessage(text.find("GDAL_ALLOW_LARGE_LIBJPEG_MEM_ALLOC") != std::string::npos
                                     ? TranslateText("Πολύ μεγάλο JPG. Προτείνεται μετατροπή σε TIF.")
                                     : TranslateText("Δεν μπόρεσε να γίνει μετατροπή σε raster."));
            LogLine(text);
            return;
        }
        c.X0 = x0;
        c.Y0 = y0;
        c.W = x1 - x0;
        c.H = y1 - y0;
        c.OutW = outW;
        c.OutH = outH;
        c.Bands = RasterBands();
        // Set last, once the key and the pixels agree.
        c.Valid = true;
    }
    if (PutRasterOnFrame(c, q))
        return;
    // Made only when the direct copy was refused, and kept until the window changes, so repeated
    // draws of the same window reuse it.
    if (!c.Image) {
        try {
            polyra::vcCreateImage(c.Image, outW, outH);
            CopyUnwrapped(*c.Raw, c.OriginX, c.OriginY, *c.Image->Surface);
            OpaqueMargin(*c.Image->Surface, outW, outH, c.Bands);
        } catch (const polyra::EPolyraException& e) {
            c.Image.reset();
            LogLine(std::string("gxDrawExternalImage: ") + e.what());
            return;
        }
    }
    DrawImageQuad(*c.Image, q);
}

// An opaque upright raster read at the view's own pixels needs no texture:
// its rows, linear already, are copied onto the frame, cut by the scissor.
// False (nothing drawn) when the picture is translucent, has an alpha band,
// or does not fall pixel for pixel on the frame.
bool TDrawingImage::PutRasterOnFrame(const TRasterCache& c, const polyra::vcTQuad& q) const
{
    // True means that the draw is finished, even if nothing was visible; false sends
    // DrawExternalRaster on to the texture.
    if (Alpha < 1 || c.Bands >= 4 || !c.Raw)
        return false;
    const polyra::vcTViewport* viewport = polyra::vcCurrentState.Viewport;
    polyra::vcTSurface* frame = viewport ? viewport->Surface : nullptr;
    if (!frame || frame->BitsPerPixel != 32 || !frame->PixelBuffer.Offset)
        return false;
    // The corners on the frame: top-left (P4), top-right (P3), bottom-right (P2).
    const double lx = polyra::vcTransformX(q.X4, q.Y4), ty = polyra::vcTransformY(q.X4, q.Y4);
    const double rx = polyra::vcTransformX(q.X2, q.Y2), by = polyra::vcTransformY(q.X2, q.Y2);
    const double trx = polyra::vcTransformX(q.X3, q.Y3), try_ = polyra::vcTransformY(q.X3, q.Y3);
    const double blx = polyra::vcTransformX(q.X1, q.Y1), bly = polyra::vcTransformY(q.X1, q.Y1);
    constexpr double eps = 1e-3;
    // Checks that opposite corners share a column or a row of the frame. The conditions are
    // written as a negated "all hold", so a NaN from the transform is refused too.
    if (!(std::fabs(trx - rx) < eps && std::fabs(try_ - ty) < eps && std::fabs(blx - lx) < eps &&
          std::fabs(bly - by) < eps))
        return false;  // turned on the frame
    // With OutW = 1000 a width of 1000.3 on the frame passes and 1001 does not; a larger
    // difference would need resampling.
    if (!(rx > lx && by > ty) || std::fabs((rx - lx) - c.OutW) > 0.5 || std::fabs((by - ty) - c.OutH) > 0.5)
        return false;  // mirrored, or not one raster pixel a frame pixel
    // Keeps the rounding and the later 32-bit row and column numbers within range.
    if (!(std::fabs(lx) < 1e9 && std::fabs(ty) < 1e9))
        return false;
    const int64_t left = std::llround(lx), top = std::llround(ty);
    const polyra::vcTRectanglei& s = polyra::vcCurrentState.CurrentScissor;
    int64_t cl = std::max<int64_t>(0, left), ct = std::max<int64_t>(0, top);
    int64_t cr = std::min<int64_t>(frame->Width, left + c.OutW), cb = std::min<int64_t>(frame->Height, top + c.OutH);
    // The scissor's right and bottom are inclusive while cr and cb are one past the end: Right =
    // 799 gives 800. A rectangle with its sides crossed does not restrict the copy.
    if (s.Left <= s.Right && s.Top <= s.Bottom) {
        cl = std::max<int64_t>(cl, s.Left);
        ct = std::max<int64_t>(ct, s.Top);
        cr = std::min<int64_t>(cr, int64_t(s.Right) + 1);
        cb = std::min<int64_t>(cb, int64_t(s.Bottom) + 1);
    }
    if (cl >= cr || ct >= cb)
        return true;
    // The output columns and rows shown, from their wrapped places.
    TRun across[2], down[2];
    // Offsets inside the picture, not the frame: a picture starting 20 pixels left of the frame
    // begins at output column 20. WrappedRuns then finds these columns in the cache.
    const int32_t na = WrappedRuns(c.OriginX, int32_t(cl - left), int32_t(cr - cl), c.OutW, across);
    const int32_t nd = WrappedRuns(c.OriginY, int32_t(ct - top), int32_t(cb - ct), c.OutH, down);
    for (int32_t a = 0; a < na; ++a)
        for (int32_t d = 0; d < nd; ++d)
            polyra::vcCopyPixelRows(
                across[a].Length, down[d].Length, c.Raw->GetScanlineOffset(down[d].Cache) + int64_t(across[a].Cache) * 4,
                c.Raw->PixelBuffer.Pitch,
                frame->GetScanlineOffset(int32_t(top + down[d].Output)) + (left + across[a].Output) * 4,
                frame->PixelBuffer.Pitch);
    return true;
}

TDrawingImage::TRasterWindow TDrawingImage::LastRasterWindow() const
{
    if (!FCache || !FCache->Valid)
        return {};
    return {FCache->X0, FCache->Y0, FCache->W, FCache->H, FCache->OutW, FCache->OutH};
}

void TDrawingImage::Draw()
{
    polyra::vcSetColor4f(1, 1, 1, static_cast<float>(Alpha));
    // Failure is tested first, so an external raster whose file is gone shows the notice instead
    // of being drawn from an absent dataset.
    if (LoadImageFailed || (!ExternalFile && !ImageLinear))
        DrawMissingImage();
    else if (ExternalFile)
        DrawExternalRaster();
    else
        DrawImageAt(X, Y);
}

void TDrawingImage::DrawSelected()
{
    // Rect may be out of date after a setter, and the highlight would then lie where the item used
    // to be.
    if (GetLimitsInvalidated())
        ReCalcLimits();
    polyra::vcSetColor4f(0, 0, 1, 0.2f);
    polyra::vcQuadFilled2v(Rect.P1, Rect.P2, Rect.P3, Rect.P4);
}

void TDrawingImage::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.6);
    // An external raster has no such preview, as its place comes from the file.
    if (!ExternalFile)
        one_click::PreviewAnchored(X, Y, Angle, Size, XOff, YOff, aAngle, ScaleX, ScaleY,
                                   [this](double x, double y) { DrawImageAt(x, y); });
}

void TDrawingImage::Print()
{
    IDrawingView* view = View();
    TGenericOutput* prn = view ? view->Prn() : nullptr;
    if (!prn)
        return;
    double sx, sy;
    GetPrintScales(sx, sy);
    prn->SetLayer(GetLayerName());
    // Prints Image, not the linear copy made for the screen, at its height in the drawing: Size
    // hundredths times the print scale.
    prn->PrnImage(Image, static_cast<polyra::vcTRectAlignment>(std::clamp(Alignment, 0, 8)), Size * sy / 100, Angle,
                  X, Y, Displacement);
}

void TDrawingImage::ReCalcLimits()
{
    // Sets the quad and the box around it for three cases: a raster or picture that is absent, an
    // open raster and an embedded picture. The view's limits are widened by the result.
    double x0, y0, x1, y1;
    auto placeholder = [&] {
        x0 = X;
        y0 = Y - Size;
        x1 = X + Size;
        y1 = Y;
        Rect.P1 = {{{x0, y0}}};
        Rect.P2 = {{{x1, y0}}};
        Rect.P3 = {{{x1, y1}}};
        Rect.P4 = {{{x0, y1}}};
    };
    if (ExternalFile && (LoadImageFailed || !hDataset || !platform::GdalLoaded())) {
        placeholder();
    } else if (ExternalFile) {
        SetLimitsInvalidated(false);
        const platform::TGdalApi& g = platform::Gdal();
        const int32_t w = g.GDALGetRasterXSize(hDataset), h = g.GDALGetRasterYSize(hDataset);
        double gt[6] = {0, 0, 0, 0, 0, 0};
        // Setting the flag here is how LoadImageFromGDAL learns that the file has no georeference,
        // and it makes Draw show the notice from then on.
        if (g.GDALGetGeoTransform(hDataset, gt) != 0) {
            LoadImageFailed = true;
            x0 = X;
            y0 = Y;
            x1 = X + Size;
            y1 = Y + Size;
        } else {
            // P1 is the corner of the raster's first pixel, and the quad runs along the first row
            // and back along the last.
            Rect.P1 = PixelToWorld(gt, 0, 0);
            Rect.P2 = PixelToWorld(gt, w, 0);
            Rect.P3 = PixelToWorld(gt, w, h);
            Rect.P4 = PixelToWorld(gt, 0, h);
            PaperSpace = false;
            // The drop of the raster's left side: 100 rows of 0.5 m in an upright raster give 50.
            Size = Rect.Y1 - Rect.Y4;
            x0 = y0 = 1e100;
            x1 = y1 = -1e100;
            for (const polyra::vcTVector2& p : Rect.P) {
                x0 = std::min(x0, p.X);
                y0 = std::min(y0, p.Y);
                x1 = std::max(x1, p.X);
                y1 = std::max(y1, p.Y);
            }
            // Position and angle are taken from the file at each recalculation, so values set by
            // Translate, Rotate or Scale do not last on an open raster.
            X = Rect.X1;
            Y = Rect.Y1;
            Angle = AngleOfVector(Rect.X2 - Rect.X1, Rect.Y2 - Rect.Y1);
        }
    } else if (!ImageLinear) {
        placeholder();
    } else {
        double sx, sy;
        GetPrintScales(sx, sy);
        polyra::vcPushState(polyra::vcsmImage);
        SetImageState(*this, Size / 100);
        polyra::vcMoveTo(0, 0);
        // The quad includes alignment, displacement and angle. It is scaled and moved by hand
        // below, where DrawImageAt uses the matrix.
        polyra::vcTQuad q = polyra::vcImageQuad(*ImageLinear);
        polyra::vcPopState();
        x0 = y0 = 1e100;
        x1 = y1 = -1e100;
        for (polyra::vcTVector2& p : q.P) {
            p.X = X + sx * p.X;
            p.Y = Y + sy * p.Y;
            x0 = std::min(x0, p.X);
            y0 = std::min(y0, p.Y);
            x1 = std::max(x1, p.X);
            y1 = std::max(y1, p.Y);
        }
        Rect = q;
    }
    SetminX(x0);
    SetminY(y0);
    SetmaxX(x1);
    SetmaxY(y1);
    SetLimitsInvalidated(false);
    if (IDrawingView* view = View())
        view->WidenLimits(x0, y0, x1, y1);
}

// ---- hits and transforms --------------------------------------------------------------------

double TDrawingImage::DistFromItem(double xi, double yi, TFloatData&)
{
    // Tests the turned quad and not the box around it, so a click in an empty corner of the box
    // misses. The answer is 0 or Undefined, with no distances between.
    if (GetLimitsInvalidated())
        ReCalcLimits();
    return InQuad(xi, yi, Rect) ? 0 : Undefined;
}

bool TDrawingImage::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    return LimitsInBox(aX1, aY1, aX2, aY2, PartialSelect);
}

void TDrawingImage::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    SetX(X + XOff);
    SetY(Y + YOff);
    SetZ(Z + ZOff);
}

void TDrawingImage::Rotate(double XOff, double YOff, double aAngle)
{
    double x, y;
    // The anchor moves round the centre and the angle grows by the same amount; with only one of
    // them the picture would not turn as a rigid whole.
    RotatePoint(XOff, YOff, X, Y, aAngle, x, y);
    SetX(x);
    SetY(y);
    SetAngle(NormalizeAngle360(Angle + aAngle));
}

void TDrawingImage::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    // A zero factor would collapse the position or the size for good, so the call is ignored.
    if (ScaleX == 0 || ScaleY == 0)
        return;
    double x, y;
    LerpPoint(XOff, YOff, X, Y, ScaleX, ScaleY, x, y);
    SetX(x);
    SetY(y);
    // The height follows ScaleX alone, because the picture keeps its proportions: factors 2 and 3
    // move the anchor by both but double the size.
    SetSize(Size * ScaleX);
}

// ---- insertion ------------------------------------------------------------------------------

int32_t TDrawingImage::PreCreate(int32_t Mode)
{
    // An external raster is not placed by a click. A negative answer from the base class is passed
    // on in the same way.
    if (ExternalFile)
        return -1;
    const int32_t r = TDrawingItem::PreCreate(Mode);
    return r < 0 ? r : one_click::Create(*this, Mode, X, Y);
}

int32_t TDrawingImage::PreInsert(double px, double py, bool pfinal) { return one_click::Insert(*this, px, py, pfinal); }

void TDrawingImage::PreDraw()
{
    double x, y;
    if (ExternalFile || !one_click::PreviewAt(*this, x, y))
        return;
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    DrawImageAt(x, y);
    if (IDrawingView* view = View())
        DrawPointMarker(view->CurrentData().PreX, view->CurrentData().PreY, 3);
}

int32_t TDrawingImage::PreDone() { return one_click::PlaceDone(*this); }

std::string TDrawingImage::PrePrompt() { return TranslateText("Δώστε θέση εικόνας"); }

std::string TDrawingImage::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Εικόνες") : TranslateText("Εικόνα");
}

// ---- stream ---------------------------------------------------------------------------------

void TDrawingImage::MarkImage(TImageSet& Set) const
{
    // A picture that the item owns is unknown to the set, so there is nothing to mark.
    if (Image && !FOwnImage && Set.GetIndex(Image) >= 0)
        Set.Mark(Image);
}

void TDrawingImage::SaveToStream(TStream& St) const
{
    // The order of the fields has to match LoadFromStream, which reads them by position.
    StreamBeginRecord(St);
    TDrawingItem::SaveToStream(St);
    TFieldWriter w(St);
    int32_t index = -1;
    // The index stays -1 without a picture in the set. GetIndex only tests that the set holds the
    // picture; the number written is the entry's own Index.
    if (TImageSet* set = Image && !FOwnImage ? Images() : nullptr)
        if (set->GetIndex(Image) >= 0)
            index = set->GetResourceObject(Image)->Index;
    w.Int32(index);
    w.Int32(Alignment);
    w.Double(Angle);
    w.Double(Size);
    w.Double(Displacement);
    w.Double(X);
    w.Double(Y);
    w.Bool(PaperSpace);
    w.AnsiText(Description);
    w.Double(Alpha);
    w.Bool(ExternalFile);
    StreamEndRecord(St);
}

void TDrawingImage::LoadFromStream(TStream& St)
{
    // A record that cannot be read leaves the item as it was.
    if (StreamReadRecord(St) < 0)
        return;
    TDrawingItem::LoadFromStream(St);
    TFieldReader r(St, -1);
    const int32_t index = r.Int32();
    Alignment = r.Int32();
    Angle = r.Double();
    Size = r.Double();
    Displacement = r.Double();
    X = r.Double();
    Y = r.Double();
    PaperSpace = r.Bool();
    Description = r.AnsiText();
    Alpha = r.Double();
    ExternalFile = r.Bool();
    StreamEndRecord(St);
    // The old reference goes before SetImage takes a new one. The index is looked up at once, so
    // the set must be filled before the items are read; an index outside it leaves the item
    // without a picture.
    ReleaseImage();
    if (TImageSet* set = Images())
        if (index >= 0 && index < set->Count())
            if (TImageObject* entry = set->GetImageObject(index))
                SetImage(entry->Image.get());
    if (ExternalFile) {
        std::error_code ec;
        // A raster that is no longer at its stored path is looked for under the same file name
        // beside the project, which covers a folder moved as a whole. The path found replaces
        // Description and so is what the next save writes.
        if (!fs::is_regular_file(Description, ec)) {
            TProject* project = Project();
            const fs::path beside =
                project ? project->FName.parent_path() / fs::path(Description).filename() : fs::path();
            if (project && fs::is_regular_file(beside, ec))
                Description = beside.string();
        }
        std::string error;
        if (!fs::is_regular_file(Description, ec)) {
            ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε η εικόνα %s", {Description}), TMsgKind::Error);
            LoadImageFailed = true;
        } else if (OpenDataset(error)) {
            LoadImageFailed = false;
        }
    }
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingImage::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingImage>(Owner);
}

void TDrawingImage::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingImage*>(&clone);
    if (!c)
        return;
    // SetImage does not release, so the clone's former picture goes first. The clone then holds
    // its own reference to the shared picture; one that belongs to this item alone is not passed
    // on.
    c->ReleaseImage();
    if (Image && !FOwnImage)
        c->SetImage(Image);
    c->Alignment = Alignment;
    c->Angle = Angle;
    c->Size = Size;
    c->PaperSpace = PaperSpace;
    c->Displacement = Displacement;
    c->X = X;
    c->Y = Y;
    c->Alpha = Alpha;
    // An external raster stays one: the clone opens the same file (undo
    // and paste keep the raster, not only its preview).
    c->Description = Description;
    c->ExternalFile = ExternalFile;
    // Copied before OpenDataset, which can set the flag but does not clear it.
    c->LoadImageFailed = LoadImageFailed;
    c->GeolocationUsed = GeolocationUsed;
    if (ExternalFile) {
        std::string error;
        // The clone gets a handle of its own; a shared one would be closed twice, once by each
        // item.
        c->OpenDataset(error);
    }
    c->SetLimitsInvalidated(true);
    const_cast<TDrawingImage*>(this)->SetLimitsInvalidated(true);
}

}  // namespace vialtro

#pragma once
// TDrawingImage: the raster image item of a user drawing (kind 9).
//
// An embedded image keeps its picture in the project's image set, shared
// with every item showing the same picture, and draws the set's linear copy
// as one textured quadrilateral anchored at (X, Y) by the alignment,
// displacement and rotation rules of texts; Size is its height, in paper
// units when PaperSpace is set. A world file beside the picture (".jgw",
// ".pgw", else ".bpw") may place and size it in the plan.
//
// An external raster (ExternalFile) stays on disk and is opened through
// GDAL: it lies where its geotransform puts it, and each draw reads the
// visible window of the raster at screen resolution (once for a view that
// did not change); a turned raster is read whole while Shift is held, at
// no more pixels than the view shows. A 320-pixel-wide preview of the whole raster is the
// item's picture. Without GDAL an external raster is not opened and shows
// the placeholder (LoadImageFailed).
//
// Stream: a record holding the item header record, the image's index in the
// image set of this save (-1 none) int32, Alignment int32, Angle, Size,
// Displacement, X, Y float64, PaperSpace uint8, Description (ANSI text),
// Alpha float64, ExternalFile uint8.
#include "engine/vector_types.h"
#include "graphics/drawing_item.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace polyra {
class vcTImage;
class vcTSurface;
}  // namespace polyra

namespace vialtro {

class TImageSet;

// The textured quadrilateral of a picture over the four corners (bottom-
// left, bottom-right, top-right, top-left), the texels times the current
// colour so that an alpha applies.
void DrawImageQuad(const polyra::vcTImage& Image, const polyra::vcTQuad& q);

class TDrawingImage : public TDrawingItem {
public:
    explicit TDrawingImage(TCloneable* aOwner);
    ~TDrawingImage() override;

    // The picture, held through the project's image set (one reference),
    // and the set's linear copy of it, which the screen shows.
    polyra::vcTImage* Image = nullptr;
    polyra::vcTImage* ImageLinear = nullptr;
    double X = Undefined;
    double Y = Undefined;
    double Z = 0;
    polyra::vcTQuad Rect{};
    int32_t Alignment = 6;
    double Angle = 0;
    double Size = 1;
    double Displacement = 0;
    double Alpha = 1;
    bool PaperSpace = true;
    void* hDataset = nullptr;
    std::string Description;
    bool ExternalFile = false;
    bool LoadImageFailed = false;
    bool GeolocationUsed = false;

    void SetX(double aX);
    void SetY(double aY);
    void SetZ(double aZ);
    void SetAngle(double aAngle);
    void SetAlpha(double aAlpha);
    void SetSize(double aSize);
    void SetDisplacement(double aDisplacement);
    void SetAlignment(int32_t aAlignment);
    void SetPaperSpace(bool aPaperSpace);
    // Takes a reference on the image in the project's image set (which
    // owns it from the first reference on).
    void SetImage(polyra::vcTImage* Img);
    // A new picture copied from the surface; the previous one released.
    void SetFromSurface(const polyra::vcTSurface& Surface);
    // 100 - Alpha x 100, rounded; written clamped to 0..90.
    int32_t GetTransparency() const;
    void SetTransparency(int32_t Value);
    int64_t GetImageBytes() const;

    // A picture file (format by extension). A world file beside it is
    // offered in the plan view; a world file that is short or not numeric
    // is reported and leaves the picture as loaded.
    void LoadImage(const std::string& FileName);
    void LoadImageFromStream(TStream& Stream, int32_t FileType);
    // An external raster (ExternalFile set first); ErrorMsg gets the reason
    // of a refusal.
    void LoadImageFromGDAL(const std::string& FileName, std::string& ErrorMsg);
    // The GDAL reads of the visible window so far.
    int64_t RasterReads() const { return FRasterReads; }
    // The source window and output size of the picture read last (all 0
    // when none is held).
    struct TRasterWindow {
        int32_t X0 = 0, Y0 = 0, W = 0, H = 0, OutW = 0, OutH = 0;
    };
    TRasterWindow LastRasterWindow() const;

    void DrawImageAt(double x, double y);
    void Draw() override;
    void DrawSelected() override;
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    void Print() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;

    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int32_t PreDone() override;
    std::string PrePrompt() override;

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Drawing image"; }
    bool ShowAttribute(int32_t Attribute) const override { return false; }
    void RegisterProperties(IDrawingPropertySink& Sink) override;

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    // Marks the picture as used for the project's next save.
    void MarkImage(TImageSet& Set) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    TImageSet* Images() const;
    void ReleaseImage();
    void CloseDataset();
    // Opens Description as a raster; false (LoadImageFailed set) when it is
    // not a local regular file or GDAL refuses it.
    bool OpenDataset(std::string& ErrorMsg);
    void MakeRasterPreview();
    void DrawMissingImage();
    void DrawExternalRaster();
    // The 8-bit read of a source window into a new surface of that size,
    // made linear.
    std::unique_ptr<polyra::vcTSurface> ReadRaster(int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t outW,
                                                   int32_t outH);
    // One read of a source window at the surface's size, the bytes as the
    // file gives them (the alpha byte unset below four bands); false when
    // GDAL fails.
    bool ReadRasterInto(polyra::vcTSurface& Surface, int32_t x0, int32_t y0, int32_t w, int32_t h);
    // The window (x0, y0, w, h) read into OutW x OutH pixels at Target, rows
    // Pitch bytes apart.
    bool ReadRasterRect(uint8_t* Target, int64_t Pitch, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t OutW,
                        int32_t OutH);
    int32_t RasterBands() const;

    // The picture when no image set is at hand (an item outside a project).
    std::unique_ptr<polyra::vcTImage> FOwnImage;
    // The last window read from the external raster and its picture.
    struct TRasterCache;
    std::unique_ptr<TRasterCache> FCache;
    bool PutRasterOnFrame(const TRasterCache& c, const polyra::vcTQuad& q) const;
    // A pan by whole output pixels at the same size and scale keeps what was
    // read and reads only the strips that came into view. False (the cache
    // left for a full read) when the new window is not such a pan.
    bool ReadNewStrips(TRasterCache& c, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t OutW, int32_t OutH);
    int64_t FRasterReads = 0;
};

// The world-file name of a picture: ".jpg" and ".jpeg" (any letter case)
// give ".jgw", ".png" ".pgw", any other extension ".bpw".
std::string WorldFileName(const std::string& PictureFile);

struct TWorldFile {
    double PixelWidth = 0, RotationY = 0, RotationX = 0, PixelHeight = 0, X = 0, Y = 0;
};
// The six lines of a world file (the pixel height as stored, usually
// negative); false when fewer than six lines hold numbers. Reads at most
// the first six lines.
bool ReadWorldFile(std::string_view Text, TWorldFile& World);

// Where a world file puts a picture of Columns x Rows pixels: the outer
// top-left corner (X, Y), the turn of its top edge in degrees, its height
// in world units, and the columns and rows it needs for square pixels of
// its finer pixel step (Columns and Rows themselves when they are square). Upright is false when the
// rows do not run square to the columns, clockwise (a shear or a mirror).
// False when a pixel has no size or the numbers are not finite.
struct TWorldPlacement {
    double X = 0, Y = 0, Angle = 0, Height = 0;
    int32_t Columns = 0, Rows = 0;
    bool Upright = true;
};
bool PlaceByWorldFile(const TWorldFile& W, int32_t Columns, int32_t Rows, TWorldPlacement& Place);

}  // namespace vialtro

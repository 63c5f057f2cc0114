/*
 * Shows project files as a row of thumbnails with names and dates, scrolled one file at a time,
 * and the progress of a file being loaded. Fill and Update build the entries, read each picture
 * and then rebuild the clickable areas, which hold plain pointers to the entries. Every RenderList
 * call first works out the layout with CalculateAreas, then places the areas where the pictures
 * are drawn, so clicks follow the last frame. An entry keeps its full-size picture, a channel
 * table for resampling and one scaled copy. RenderLoad draws with the layout left by an earlier
 * render call.
 */
#include "app/file_list.h"

#include "app/start_page_drawing.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/thumbnail_cache.h"
#include "core/translate.h"
#include "document/cached_file_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/rgb_image.h"
#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "visuals/surface_blits.h"
#include "platform/network_mounts.h"
#include "ui/form_translation.h"
#include "visuals/image_resampler.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>

namespace vialtro::welcome {

using namespace polyra;
namespace fs = std::filesystem;

namespace {

// Pixels are read and written as whole 32-bit values, so the surface must be a 32-bit one.
uint32_t* Row(const vcTSurface& S, int32_t Y) { return reinterpret_cast<uint32_t*>(S.GetScanlineOffset(Y)); }

// The key for comparing paths: two paths that differ only in case count as the same file. QString
// lowers Greek and other non-ASCII letters too, which a bytewise conversion of UTF-8 would not.
std::string LowerPath(const fs::path& P)
{
    return QString::fromStdString(P.string()).toLower().toStdString();
}

// Draws into a fresh off-screen context of W x H whose world window is its
// pixels with y down, and returns a copy of its picture.
template <class TDraw>
std::unique_ptr<vcTSurface> DrawOffScreen(int32_t W, int32_t H, TDraw Draw)
{
    // The context lives only for this call, so the picture is cloned before it goes. The two
    // pushes are undone in reverse order: the drawing state inside the new context first, then the
    // caller's context.
    vcTOffScreen context(W, H);
    vcPushState(vcsmContext);
    vcSetContext(&context);
    vcPushState(vcsmAll);
    vcSetWindow(0, W, H, 0);
    context.Surface->Clear(0, 1);
    Draw();
    vcPopState();
    vcPopState();
    return context.Surface->Clone();
}

// A filled polygon with Steps corners on the circle; with 24 steps the corners are 15 degrees
// apart.
void Disc(double CX, double CY, double R, int Steps)
{
    vcBegin(vcpmPolygonFilled);
    for (int i = 0; i < Steps; ++i) {
        const double a = 2 * std::numbers::pi * i / Steps;
        vcVertex2(CX + R * std::cos(a), CY + R * std::sin(a));
    }
    vcEnd();
}

// A thick segment with round caps.
void ThickSegment(double X1, double Y1, double X2, double Y2, double W)
{
    // (nx, ny) is the normal to the segment, half the width long. From (0, 0) to (10, 0) with W =
    // 8 it is (0, 4), which gives a rectangle 8 high. The two ends must differ, since the length
    // is a divisor.
    const double dx = X2 - X1, dy = Y2 - Y1, l = std::hypot(dx, dy);
    const double nx = -dy / l * W / 2, ny = dx / l * W / 2;
    vcBegin(vcpmPolygonFilled);
    vcVertex2(X1 + nx, Y1 + ny);
    vcVertex2(X2 + nx, Y2 + ny);
    vcVertex2(X2 - nx, Y2 - ny);
    vcVertex2(X1 - nx, Y1 - ny);
    vcEnd();
    Disc(X1, Y1, W / 2, 24);
    Disc(X2, Y2, W / 2, 24);
}

}  // namespace

// ---- TFileEntry ---------------------------------------------------------------

TFileEntry::TFileEntry() = default;
TFileEntry::~TFileEntry() = default;

// Makes a new surface of the full thumbnail size and nothing more; UpdateThumbnail puts the
// picture in and rebuilds the channel table that scaling reads.
void TFileEntry::CreateThumbnail() { Thumbnail = std::make_unique<vcTSurface>(ThumbnailWidth, ThumbnailHeight, 32, true); }

// Frees the picture together with everything derived from it. The entry stays usable: the next
// RenderThumbnail finds no picture and reads the file again.
void TFileEntry::DestroyThumbnail()
{
    Thumbnail.reset();
    AreaSumTable.clear();
    FScaled.reset();
}

void TFileEntry::ReadDate()
{
    std::error_code ec;
    // The error_code overload does not throw when the file has gone in the meantime.
    Date = fs::last_write_time(Filename, ec);
}

std::unique_ptr<vcTSurface> SurfaceFromImage(const TRgbImage& Image)
{
    // At least 1 x 1, so an empty image still gives a valid surface; the loops below then copy
    // nothing.
    auto s = std::make_unique<vcTSurface>(std::max(Image.Width, 1), std::max(Image.Height, 1), 32, true);
    for (int y = 0; y < Image.Height; ++y) {
        uint32_t* row = Row(*s, y);
        // The source rows are packed, three bytes a pixel without padding. The bytes 0x10, 0x20,
        // 0x30 become the pixel 0xFF102030, fully opaque. The cast makes the offset a size_t
        // product, which a tall image cannot overflow in 32 bits.
        const uint8_t* src = Image.Pixels.data() + static_cast<size_t>(y) * Image.Width * 3;
        for (int x = 0; x < Image.Width; ++x, src += 3)
            row[x] = 0xFF000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
    return s;
}

// Returns the picture stored for a project file, or nothing. Message is set only when the file is
// in use; in the other cases it stays empty, and GetErrorBitmap then shows its general text.
std::optional<TRgbImage> ReadProjectThumbnail(const fs::path& File, std::string& Message)
{
    Message.clear();
    std::error_code ec;
    const fs::path path = fs::absolute(File, ec);
    // With NetThumbnails off, a file on a network mount is not opened at all, so a slow server
    // cannot hold up the list.
    if (!NetThumbnails && platform::IsOnNetworkMount(path))
        return std::nullopt;
    try {
        // Only a regular file can be a container; a pipe or device would block.
        if (!fs::is_regular_file(path, ec))
            throw EOldQZWOpenError("Not a file");
        std::unique_ptr<TKesFile> archive = TKesFile::CreateRead(path, TReadLock::ProbeOnly);
        TProject project;
        project.LoadThumbnail(*archive, ThumbnailCacheFileName(path));
        // The archive is released as soon as the picture is loaded, before the result is handed
        // out.
        archive.reset();
        if (!project.Thumbnail.Empty())
            return std::move(project.Thumbnail);
    } catch (const EOldQZWOpenError_Locked&) {
        Message = TranslateText("Το αρχείο χρησιμοποιείται");
    } catch (const std::exception& e) {
        LogLine("Thumbnail not read: " + path.string() + ": " + e.what());
    }
    return std::nullopt;
}

// Leaves a picture in the entry either way: the project's own, or the error picture when the
// result is false. RenderThumbnail therefore does not try a failed file again on every frame.
bool TFileEntry::ReadThumbnail()
{
    if (!Thumbnail)
        CreateThumbnail();
    std::string message;
    if (const std::optional<TRgbImage> picture = ReadProjectThumbnail(Filename, message)) {
        UpdateThumbnail(*SurfaceFromImage(*picture));
        return true;
    }
    UpdateThumbnail(*GetErrorBitmap(message));
    return false;
}

void TFileEntry::UpdateThumbnail(const vcTSurface& Picture)
{
    if (!Thumbnail)
        CreateThumbnail();
    // Cleared first, because a picture smaller than the thumbnail covers only a part of it and the
    // rest would keep the previous one. The rows are copied pixel for pixel, without scaling.
    Thumbnail->Clear(0, 1);
    // A larger picture is clipped to the thumbnail, never written past it.
    const int32_t w = std::min(Picture.Width, ThumbnailWidth), h = std::min(Picture.Height, ThumbnailHeight);
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(Row(Picture, y), w, Row(*Thumbnail, y));
    // Three values a pixel, and the row length passed on is 12 bytes a pixel, so each value takes
    // four bytes.
    AreaSumTable.assign(static_cast<size_t>(ThumbnailWidth) * ThumbnailHeight * 3, 0);
    SurfaceToChannels(*Thumbnail, AreaSumTable.data(), int64_t(ThumbnailWidth) * 12);
    // The scaled copy shows the old picture; dropping it makes RenderThumbnail build a new one.
    FScaled.reset();
}

// Resamples the whole thumbnail from the channel table to the wanted size. Sizes below 1 are
// raised to 1, and without a table the new surface is returned with no picture in it.
std::unique_ptr<vcTSurface> TFileEntry::GetThumbnailAsSurface(int32_t Width, int32_t Height)
{
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    auto out = std::make_unique<vcTSurface>(Width, Height, 32, true);
    if (AreaSumTable.empty())
        return out;
    // The distance between output rows is measured from rows 0 and 1. With Height = 1 there is no
    // row 1: 1 % 1 is 0, so the distance becomes 0 and no row outside the surface is asked for.
    ResampleChannelsToPixels(0, 0, ThumbnailWidth, ThumbnailHeight, AreaSumTable.data(),
                             int64_t(ThumbnailWidth) * 12, Width, Height, out->GetScanlineOffset(0),
                             out->GetScanlineOffset(1 % Height) - out->GetScanlineOffset(0));
    // Alpha 1.
    for (int32_t y = 0; y < Height; ++y) {
        uint32_t* row = Row(*out, y);
        for (int32_t x = 0; x < Width; ++x)
            row[x] |= 0xFF000000u;
    }
    return out;
}

// Reads the file only if the entry has no picture, and resamples only when the size differs from
// the last one drawn. Repeated frames at one size cost just the blit.
void TFileEntry::RenderThumbnail(int32_t X, int32_t Y, int32_t Width, int32_t Height, const vcTRectanglei& Clip)
{
    if (!Thumbnail)
        ReadThumbnail();
    if (!FScaled || FScaled->Width != Width || FScaled->Height != Height)
        FScaled = GetThumbnailAsSurface(Width, Height);
    BlitSurfaceClipped(X, Y, *FScaled, Clip, false);
}

// Draws a crossed ring with the text below it, at the full thumbnail size so that UpdateThumbnail
// copies it whole. An empty Msg gives the general "not found" text.
std::unique_ptr<vcTSurface> GetErrorBitmap(const std::string& Msg)
{
    const std::string text = Msg.empty() ? TranslateText("Δεν βρέθηκε η εικόνα") : Msg;
    return DrawOffScreen(TFileEntry::ThumbnailWidth, TFileEntry::ThumbnailHeight, [&] {
        const double cx = 256, cy = 192;
        vcSetColor4f(0.5f, 0.5f, 0.5f, 1);
        // The strokes run from (232, 143) to (280, 191) and from (232, 191) to (280, 143). They
        // cross at (256, 167), which is also the centre of the ring.
        ThickSegment(cx - 24, cy - 49, cx + 24, cy - 1, 16);
        ThickSegment(cx - 24, cy - 1, cx + 24, cy - 49, 16);
        // The ring: a closed line of width 8 through 32 points of the circle.
        const double r = 64, ccy = cy - 25;
        for (int i = 0; i < 32; ++i) {
            const double a0 = 2 * std::numbers::pi * i / 32, a1 = 2 * std::numbers::pi * (i + 1) / 32;
            ThickSegment(cx + r * std::cos(a0), ccy + r * std::sin(a0), cx + r * std::cos(a1), ccy + r * std::sin(a1),
                         8);
        }
        TTextStyle style;
        style.Height = 18;
        style.Color = {1, 1, 1, 1};
        // The width is rounded and halved as an integer, so the text starts on a whole pixel: 101
        // wide gives 256 - 50 = 206.
        const auto w = static_cast<int32_t>(std::lround(TextWidth(text, style)));
        DrawText(cx - w / 2, cy + 89, text, style);
    });
}

// Returns a white panel of the thumbnail's size with a soft shadow to its right and below, on a
// surface S larger each way. The shadow is built from S nested rounded shapes and then blurred.
std::unique_ptr<vcTSurface> CreatePanelShadow(int32_t W, int32_t H, int32_t S)
{
    S = std::max(S, 1);
    auto shadow = DrawOffScreen(W + S, H + S, [&] {
        for (int32_t k = 0; k < S; ++k) {
            // Each shape is smaller and lighter than the one before: with S = 8 the grey goes from
            // 0 at k = 0 to 0.5 at k = 7. A single shape takes 0.5 directly, as S - 1 would be a
            // zero divisor.
            const float g = S > 1 ? static_cast<float>(k * 0.5 / (S - 1)) : 0.5f;
            const double x1 = S / 2 + k, y1 = S / 2 + k, x2 = W + S - k, y2 = H + S - k;
            // Elliptic corners of radii S.
            vcSetColor4f(g, g, g, 1);
            vcBegin(vcpmPolygonFilled);
            // Held to half the shorter side, so that the rounded corners of a small shape do not
            // overlap.
            const double r = std::min<double>(S, std::min(x2 - x1, y2 - y1) / 2);
            const int steps = 6;
            auto corner = [&](double CX, double CY, double A0) {
                for (int i = 0; i <= steps; ++i) {
                    const double a = A0 + i * (std::numbers::pi / 2) / steps;
                    vcVertex2(CX + r * std::cos(a), CY + r * std::sin(a));
                }
            };
            // The four quarter circles follow one another by angle, so their points form one
            // closed convex outline.
            corner(x2 - r, y2 - r, 0);
            corner(x1 + r, y2 - r, std::numbers::pi / 2);
            corner(x1 + r, y1 + r, std::numbers::pi);
            corner(x2 - r, y1 + r, 3 * std::numbers::pi / 2);
            vcEnd();
        }
    });
    // The blur has to come before the pass below: the panel must keep its sharp edge, and the
    // alpha is taken from the blurred grey. A grey of 0x40 gets the alpha 0x40.
    for (int i = 0; i < 4; ++i)
        shadow->ApplyGaussianBlur();
    for (int32_t y = 0; y < shadow->Height; ++y) {
        uint32_t* row = Row(*shadow, y);
        for (int32_t x = 0; x < shadow->Width; ++x) {
            if (x <= W && y <= H)
                row[x] = 0xFFFFFFFFu;
            // The alpha from the first colour byte: white is opaque, the
            // outer black clear.
            row[x] = (row[x] & 0x00FFFFFFu) | ((row[x] & 0xFF) << 24);
        }
    }
    return shadow;
}

std::string FileDateText(fs::file_time_type Date)
{
    // The epoch of the file clock depends on the implementation, so the time goes through the
    // system clock, whose milliseconds QDateTime turns into local time.
    const auto sys = std::chrono::file_clock::to_sys(Date);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    const QLocale locale = InterfaceLocale();
    return (locale.toString(t.date(), QLocale::LongFormat) + " " + locale.toString(t.time(), QLocale::ShortFormat))
        .toStdString();
}

// ---- TFileList ------------------------------------------------------------------

TFileList::TFileList(TArea* AOwner)
    : Owner(AOwner),
      ScaleFactor(AOwner ? AOwner->Heading.ScaleFactor : 1),
      pnScrollLeft(ScaleBy(ScaleFactor, 16), ScaleBy(ScaleFactor, 96), ScaleBy(ScaleFactor, 8), ScaleFactor,
                   TStartPageButton::Orange, TStartPageButton::SmallArrowLeft, 1),
      pnScrollRight(ScaleBy(ScaleFactor, 16), ScaleBy(ScaleFactor, 96), ScaleBy(ScaleFactor, 8), ScaleFactor,
                    TStartPageButton::Orange, TStartPageButton::SmallArrowRight, 1)
{
    // Distances are scaled once, here; the layout adds them up without scaling them again.
    TextSpacingFilename = Scale(12);
    TextSpacingFileDate = Scale(8);
    TextSpacingFooter = Scale(8);
    ScrollBorder = Scale(16);
    ThumbnailBorder = Scale(16);
    ShadowSize = Scale(8);
    // Placeholders of one pixel; RenderList resizes both to the fade before using them.
    txFade = std::make_unique<vcTSurface>(1, 1, 32, true);
    txFadeAlpha = std::make_unique<vcTSurface>(1, 1, 32, true);
}

TFileList::~TFileList() = default;

// Replaces the whole list, skipping names that are not regular files. The pictures are read here
// one after another, so the call lasts as long as reading all of them.
void TFileList::Fill(const std::vector<fs::path>& Filenames)
{
    // The active areas still point to the entries freed here until RebuildThumbnailAreas runs, so
    // no click may be delivered in between.
    FileEntries.clear();
    for (const fs::path& name : Filenames) {
        std::error_code ec;
        if (!fs::is_regular_file(name, ec))
            continue;
        auto entry = std::make_unique<TFileEntry>();
        entry->Filename = name;
        entry->ReadDate();
        entry->ReadThumbnail();
        FileEntries.push_back(std::move(entry));
    }
    // Keeps the scroll position within the new list: index 5 with three entries becomes 2, and an
    // empty list gives 0.
    FileIndex = std::clamp(FileIndex, 0, std::max(0, static_cast<int32_t>(FileEntries.size()) - 1));
    RebuildThumbnailAreas();
    UpdateControls();
}

// Moves a file to the front with a fresh date and picture, or adds it. A file that no longer
// exists is only removed. Filename is used again after the erase, so it must not refer to the name
// inside one of this list's entries.
void TFileList::Update(const fs::path& Filename)
{
    const std::string key = LowerPath(Filename);
    std::erase_if(FileEntries, [&](const auto& e) { return LowerPath(e->Filename) == key; });
    // The cut comes before the insertion, so the list ends with at most 101 entries.
    if (FileEntries.size() > 100)
        FileEntries.resize(100);
    std::error_code ec;
    if (fs::is_regular_file(Filename, ec)) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Filename = Filename;
        entry->ReadDate();
        entry->ReadThumbnail();
        FileEntries.insert(FileEntries.begin(), std::move(entry));
    }
    FileIndex = std::clamp(FileIndex, 0, std::max(0, static_cast<int32_t>(FileEntries.size()) - 1));
    RebuildThumbnailAreas();
    UpdateControls();
}

// The list keeps ownership; the pointer holds until Fill or Update removes the entry.
TFileEntry* TFileList::Find(const fs::path& Filename) const
{
    const std::string key = LowerPath(Filename);
    for (const auto& e : FileEntries)
        if (LowerPath(e->Filename) == key)
            return e.get();
    return nullptr;
}

// Must run before the list is filled and before the owner gets other areas: RebuildThumbnailAreas
// takes the owner's first two areas for these and drops all that follow.
void TFileList::RegisterActiveAreas()
{
    arScrollLeft = Owner->RegisterActiveArea([this](TActiveArea* s) { ScrollLeftClick(s); }, nullptr);
    arScrollRight = Owner->RegisterActiveArea([this](TActiveArea* s) { ScrollRightClick(s); }, nullptr);
}

void TFileList::UpdateControls()
{
    // Both areas are registered together, so testing one is enough. Until then the list works
    // without scroll buttons.
    if (!arScrollLeft)
        return;
    arScrollLeft->Visible = FileIndex > 0;
    // The size is cast before subtracting, so an empty list gives -1 and not a huge unsigned
    // number. With three entries, index 0 shows only the right button, 1 both, and 2 only the
    // left.
    arScrollRight->Visible = FileIndex < static_cast<int32_t>(FileEntries.size()) - 1;
}

// FileIndex is the entry drawn first, so a click moves the row by one file; the test keeps it from
// going below 0.
void TFileList::ScrollLeftClick(TActiveArea*)
{
    if (FileIndex > 0)
        --FileIndex;
    UpdateControls();
}

void TFileList::ScrollRightClick(TActiveArea*)
{
    if (FileIndex < static_cast<int32_t>(FileEntries.size()) - 1)
        ++FileIndex;
    UpdateControls();
}

void TFileList::ThumbnailClick(TActiveArea* Sender)
{
    // Data holds the entry pointer that RebuildThumbnailAreas registered with the area.
    auto* entry = static_cast<TFileEntry*>(Sender ? Sender->Data : nullptr);
    if (!entry)
        return;
    // Shift turns the click into showing the file in the file manager; the file is then not
    // loaded, even when no such function is set.
    if (ShiftDown && ShiftDown()) {
        if (ShowInFileManager)
            ShowInFileManager(entry->Filename);
    } else if (OnFileLoad) {
        // The handler may lead to Update, which frees this entry, so nothing here uses it after
        // the call.
        OnFileLoad(entry->Filename);
    }
}

// Must follow every change of FileEntries. It makes one area per entry in the same order, so
// arThumbnails[i] belongs to FileEntries[i], which RenderList relies on.
void TFileList::RebuildThumbnailAreas()
{
    // The first two active areas of the owner are the scroll buttons'.
    auto& areas = Owner->ActiveAreas;
    const size_t keep = arScrollLeft ? 2 : 0;
    if (areas.size() > keep)
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(keep), areas.end());
    arThumbnails.clear();
    for (const auto& e : FileEntries)
        arThumbnails.push_back(Owner->RegisterActiveArea([this](TActiveArea* s) { ThumbnailClick(s); }, e.get()));
}

bool TFileList::ScrollButtonsNeeded() const
{
    // The area's ends are inclusive, hence the + 1, and the last thumbnail has no gap after it.
    // Five thumbnails 128 wide with gaps of 16 take 144 * 5 - 16 = 704, so an area of 703 needs
    // the buttons and one of 704 does not.
    return (ThumbnailAreaX2 - ThumbnailAreaX1 + 1) <
           (ThumbnailBorder + ThumbnailWidth) * static_cast<int32_t>(FileEntries.size()) - ThumbnailBorder;
}

// Computes every position and draws nothing. The drawing methods, ScrollButtonsNeeded and
// GetLoadingAreaRect read the results, so it has to run first whenever the place, width or window
// size changes.
void TFileList::CalculateAreas(int32_t X, int32_t Y, int32_t MaxWidth)
{
    if (Scalable) {
        double W = 0, H = 0;
        if (vcTContext* c = vcGetContext()) {
            W = c->GetWidth();
            H = c->GetHeight();
        }
        // Thumbnails grow with the shorter side of the window. At scale 1, up to 816 gives 128 x
        // 96, 864 gives f = 0.5 and 192 x 144, and from 912 on they stay at 256 x 192. Without a
        // context the side counts as 0, which gives the smallest size.
        const double f = std::clamp((std::min(W, H) - 816) / 96 * ScaleFactor, 0.0, 1.0);
        ThumbnailWidth = Scale(128) + static_cast<int32_t>(std::lround(128 * f));
        ThumbnailHeight = Scale(96) + static_cast<int32_t>(std::lround(96 * f));
    } else {
        ThumbnailWidth = Scale(64);
        ThumbnailHeight = Scale(48);
    }
    TotalHeight = ThumbnailHeight + TextSpacingFilename + TextHeightFilename + TextSpacingFooter;
    if (ShowFileDate)
        TotalHeight += TextSpacingFileDate + Scale(TextHeightFileDate);
    // The left button lies outside X, to its left, while the right one ends at X + MaxWidth. The
    // thumbnails get the space between X and the right button, less a border.
    ScrollX1 = X - pnScrollLeft.Width - ScrollBorder;
    ScrollX2 = MaxWidth + X - pnScrollRight.TotalWidth();
    ScrollY = Y + TotalHeight / 2 - pnScrollLeft.Height / 2;
    FadeWidth = std::min(MaxWidth, 64);
    FadeHeight = TotalHeight;
    // The fade lies over the right end of the thumbnail area, where a picture may be cut off.
    FadeX = ScrollX2 - ScrollBorder - FadeWidth;
    FadeY = Y;
    ThumbnailAreaX1 = X;
    ThumbnailAreaY1 = Y;
    ThumbnailAreaX2 = ScrollX2 - ScrollBorder - Scale(1);
    ThumbnailAreaY2 = Y + TotalHeight - Scale(1);
    // The loading panel starts where the second thumbnail would be, because RenderStartLoad draws
    // the loading file in the first place. At scale 1 with a height of 160, the section lines end
    // at 119 and the progress part takes 128 to 159.
    LoadingAreaX = ThumbnailAreaX1 + ThumbnailWidth + ThumbnailBorder;
    LoadingAreaY = Y;
    LoadingProgressAreaSize = Scale(32);
    LoadingSectionsAreaY = Y;
    LoadingSectionsAreaSize = TotalHeight - Scale(32) - Scale(8);
    LoadingSectionsHeadingY = Y + Scale(8);
    LoadingSectionsTextY1 = LoadingSectionsHeadingY + Scale(4) + Scale(4);
    LoadingSectionsTextY2 = Y + LoadingSectionsAreaSize - Scale(1);
    LoadingProgressAreaY = Y + TotalHeight - Scale(32);
    LoadingProgressHeadingY = LoadingProgressAreaY + 8;
    LoadingProgressBarY1 = LoadingProgressHeadingY + Scale(4) + Scale(4);
    LoadingProgressBarY2 = LoadingProgressAreaY + Scale(32) - Scale(1);
    Width = ScrollX2 + pnScrollRight.TotalWidth() + Scale(1) - ScrollX1;
    Height = TotalHeight;
}

void TFileList::EnsureShadow()
{
    // The shadow takes four blur passes to make, so it is kept until the thumbnail size changes.
    if (!FShadow || FShadowW != ThumbnailWidth || FShadowH != ThumbnailHeight) {
        FShadow = CreatePanelShadow(ThumbnailWidth, ThumbnailHeight, ShadowSize);
        FShadowW = ThumbnailWidth;
        FShadowH = ThumbnailHeight;
    }
}

// The texts are anchored at their bottom middle, so each y is the lower edge of its line and
// includes the line's own height. Names and dates wider than the thumbnail are shortened with an
// ellipsis.
void TFileList::RenderEntryTexts(const TFileEntry& Entry, int32_t X, int32_t Y)
{
    TTextStyle name;
    name.Height = TextHeightFilename;
    name.Alignment = vcalBottomMiddle;
    const double cx = X + ThumbnailWidth / 2;
    const double y = Y + ThumbnailHeight + TextSpacingFilename + Scale(TextHeightFilename);
    DrawText(cx, y, EllipsizeText(Entry.Filename.filename().string(), ThumbnailWidth, name), name);
    if (ShowFileDate) {
        TTextStyle date = name;
        date.Height = TextHeightFileDate;
        DrawText(cx, y + TextSpacingFileDate + Scale(TextHeightFileDate),
                 EllipsizeText(FileDateText(Entry.Date), ThumbnailWidth, date), date);
    }
}

void TFileList::RenderCaption(int32_t X)
{
    if (!ShowFullFilename || FilenameCaption.empty())
        return;
    TTextStyle style;
    style.Height = TextHeightFileDate;
    DrawText(X, ThumbnailAreaY1 - 8, EllipsizeText(FilenameCaption, ThumbnailAreaX2 - X, style), style);
}

// Draws one frame of the list and moves the active areas to match it. The order matters: the
// background is copied for the fade first, then the thumbnails are drawn, then the fade goes over
// them.
void TFileList::RenderList(int32_t X, int32_t Y, int32_t MaxWidth)
{
    CalculateAreas(X, Y, MaxWidth);
    vcTContext* context = vcGetContext();
    if (!context || !context->Surface)
        return;
    vcTSurface& frame = *context->Surface;

    // The fade: the background under its rectangle with a growing alpha.
    txFadeAlpha->Resize(std::max(FadeWidth, 1), std::max(FadeHeight, 1));
    txFade->Resize(std::max(FadeWidth, 1), std::max(FadeHeight, 1));
    txFade->Clear(0, 1);
    // Has to happen before any thumbnail is drawn, as the fade must hold the bare background.
    txFade->CopyFrom(frame, FadeX, FadeY, FadeWidth, FadeHeight, 0, 0);
    for (int32_t y = 0; y < txFade->Height; ++y) {
        uint32_t* row = Row(*txFade, y);
        for (int32_t x = 0; x < txFade->Width; ++x) {
            // The alpha rises from 0 at the left to 255 at the right: with a width of 64, column
            // 32 gets 130. The maximum avoids a zero divisor when the fade is one pixel wide.
            const auto a = static_cast<uint32_t>(std::lround(255.0 * x / std::max(1, FadeWidth - 1)));
            row[x] = (row[x] & 0x00FFFFFFu) | (a << 24);
        }
    }

    // The scroll buttons.
    const int32_t count = static_cast<int32_t>(FileEntries.size());
    const bool buttons = ScrollButtons == TFileListScrollStyle::ssAlways ||
                         (ScrollButtons == TFileListScrollStyle::ssOnlyWhenNeeded && ScrollButtonsNeeded());
    if (buttons && arScrollLeft) {
        auto place = [&](TStartPageButton& panel, TActiveArea* area, int32_t PX, bool disabled) {
            // A pressed button is drawn two pixels down and to the right, and its area moves with
            // it.
            const int32_t d = area->Down ? 2 : 0;
            panel.X = PX + d;
            panel.Y = ScrollY + d;
            area->SetBounds(panel.X, panel.Y, panel.Width, panel.Height);
            panel.State = disabled ? TStartPageButton::Disabled
                                   : area->Hit ? TStartPageButton::Hot : TStartPageButton::Enabled;
            panel.Render();
        };
        place(pnScrollLeft, arScrollLeft, ScrollX1, FileIndex == 0);
        place(pnScrollRight, arScrollRight, ScrollX2, FileIndex == count - 1);
    } else if (arScrollLeft) {
        // Buttons that are not drawn get empty bounds, so the places of an earlier frame take no
        // clicks.
        arScrollLeft->SetBounds(0, 0, 0, 0);
        arScrollRight->SetBounds(0, 0, 0, 0);
    }

    // The thumbnails.
    EnsureShadow();
    vcPushState(vcsmAll);
    vcSetScissor(ThumbnailAreaX1, ThumbnailAreaY1, ThumbnailAreaX2, ThumbnailAreaY2);
    // Everything is hidden first and only the entries drawn below are shown again, so files
    // scrolled out of the row keep no clickable area.
    for (TActiveArea* a : arThumbnails)
        a->Visible = false;
    FilenameCaption.clear();
    int32_t x = ThumbnailAreaX1;
    const int32_t y = ThumbnailAreaY1;
    // Starts at the scroll position and stops at the first thumbnail that would begin beyond the
    // area; the last one drawn may be cut off.
    for (int32_t i = std::max(FileIndex, 0); i < count && x <= ThumbnailAreaX2; ++i) {
        TFileEntry& entry = *FileEntries[i];
        TActiveArea* area = i < static_cast<int32_t>(arThumbnails.size()) ? arThumbnails[i] : nullptr;
        const bool hit = area && area->Hit;
        if (hit)
            FilenameCaption = entry.Filename.string();
        // While pressed, the shadow moves up and left by d and the picture down and right by d.
        // The clip is widened by d at the top left so that the moved shadow is not cut there.
        const int32_t d = area && area->Down ? Scale(2) : 0;
        vcTRectanglei clip{};
        clip.P1 = vcVector2i(ThumbnailAreaX1 - d, ThumbnailAreaY1 - d);
        clip.P2 = vcVector2i(ThumbnailAreaX2, ThumbnailAreaY2);
        if (area) {
            vcTRectanglei r{};
            r.P1 = vcVector2i(x, y);
            r.P2 = vcVector2i(x + ThumbnailWidth, y + ThumbnailHeight);
            area->Visible = true;
            // The bounds are the thumbnail cut to the visible area, so a partly hidden picture
            // reacts only where it can be seen.
            if (ClipRectangle(clip, r))
                area->SetBounds(r.P1.X, r.P1.Y, r.P2.X - r.P1.X, r.P2.Y - r.P1.Y);
            else
                area->SetBounds(0, 0, 0, 0);
        }
        BlitSurfaceClipped(x - d, y - d, *FShadow, clip, false);
        entry.RenderThumbnail(x + d, y + d, ThumbnailWidth, ThumbnailHeight, clip);
        if (hit)
            FillRect(x + d, y + d, x + d + ThumbnailWidth, y + d + ThumbnailHeight, {1, 1, 1, 0.2f});
        RenderEntryTexts(entry, x, y);
        x += ThumbnailWidth + ThumbnailBorder;
    }
    vcPopState();
    BlitSurfaceClipped(FadeX, FadeY, *txFade,
                       vcTRectanglei{{{FadeX, FadeY, FadeX + FadeWidth - 1, FadeY + FadeHeight - 1}}}, false);
    // The caption lies above the thumbnail area, so it has to wait until the scissor is popped.
    RenderCaption(X);
}

void TFileList::RenderStartLoad(int32_t X, int32_t Y, int32_t MaxWidth)
{
    // Runs even without a loading entry, because RenderLoad takes its positions from this layout.
    CalculateAreas(X, Y, MaxWidth);
    if (!LoadingEntry)
        return;
    EnsureShadow();
    vcPushState(vcsmAll);
    vcSetScissor(ThumbnailAreaX1, ThumbnailAreaY1, ThumbnailAreaX2, ThumbnailAreaY2);
    vcTRectanglei clip{};
    clip.P1 = vcVector2i(ThumbnailAreaX1, ThumbnailAreaY1);
    clip.P2 = vcVector2i(ThumbnailAreaX2, ThumbnailAreaY2);
    BlitSurfaceClipped(ThumbnailAreaX1, ThumbnailAreaY1, *FShadow, clip, false);
    LoadingEntry->RenderThumbnail(ThumbnailAreaX1, ThumbnailAreaY1, ThumbnailWidth, ThumbnailHeight, clip);
    RenderEntryTexts(*LoadingEntry, ThumbnailAreaX1, ThumbnailAreaY1);
    vcPopState();
    FilenameCaption = LoadingEntry->Filename.string();
    RenderCaption(X);
}

// Draws the latest section names and the progress bar. It computes no layout, so RenderStartLoad
// or RenderList must have run before.
void TFileList::RenderLoad()
{
    TTextStyle heading;
    heading.Height = 8;
    heading.Italics = true;
    TTextStyle line;
    line.Height = 8;
    // At least 1, since it is a divisor in the next line.
    const int32_t step = std::max(Scale(12), 1);
    const auto n = static_cast<size_t>(std::max(0, (LoadingSectionsTextY2 - LoadingSectionsTextY1 + 1) / step));
    DrawText(LoadingAreaX, LoadingSectionsHeadingY, TranslateText("Τμήμα"), heading);
    // Only the last n lines are shown, the newest at the bottom. A text area of 104 pixels with
    // steps of 12 holds 8 lines, so of 10 texts the first two are left out. The comparison keeps
    // the unsigned difference from wrapping.
    const size_t first = LoadingText.size() > n ? LoadingText.size() - n : 0;
    for (size_t i = first; i < LoadingText.size(); ++i) {
        const auto k = static_cast<int32_t>(i - first + 1);
        DrawText(LoadingAreaX + Scale(8), LoadingSectionsTextY1 + Scale(12) * k - Scale(4), LoadingText[i], line);
    }
    DrawText(LoadingAreaX, LoadingProgressHeadingY, TranslateText("Πρόοδος"), heading);
    const int32_t a = LoadingAreaX + 8;
    // Clamped, so the filled part never leaves the outline. With the bar from 100 to 300, a
    // progress of 0.5 fills it up to 200.
    const double p = std::clamp(LoadingProgress, 0.0, 1.0);
    FillRect(a, LoadingProgressBarY1, a + std::lround((ThumbnailAreaX2 - a) * p), LoadingProgressBarY2,
             {0, 0.5f, 1, 0.5f});
    OutlineRect(a, LoadingProgressBarY1, ThumbnailAreaX2, LoadingProgressBarY2, StartPageTextColor);
}

// The corners are inclusive and come from the last CalculateAreas, so the rectangle is valid only
// after a render call.
vcTRectanglei TFileList::GetLoadingAreaRect() const
{
    return vcTRectanglei{{{LoadingAreaX, LoadingAreaY, ThumbnailAreaX2, ThumbnailAreaY2}}};
}

}  // namespace vialtro::welcome

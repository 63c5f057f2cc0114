#pragma once
// Project files with their dates and thumbnails for the start page.
//
// TFileEntry holds one project file, its modification time and its
// thumbnail (read from the document's thumbnail block, or the program's
// thumbnail cache, through the project loader), and shrinks the thumbnail to
// any size by area averaging over a summed-area table made once.
//
// TFileList is a horizontal, scrollable row of entries (the recent and the
// example projects) with shadows, captions, a fade towards its right end and
// clickable thumbnails; it also draws the loading display while a project
// opens.
#include "app/start_page_areas.h"
#include "document/rgb_image.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro::welcome {

class TFileEntry {
public:
    static constexpr int32_t ThumbnailWidth = 512, ThumbnailHeight = 384;

    TFileEntry();
    ~TFileEntry();

    std::filesystem::path Filename;
    std::filesystem::file_time_type Date{};
    // 512 x 384, 32 bits; null until made.
    std::unique_ptr<polyra::vcTSurface> Thumbnail;
    // Per pixel three 32-bit sums (one per colour channel) of every pixel
    // above and to the left, rows of width x 12 bytes; made when the
    // thumbnail is set.
    std::vector<uint32_t> AreaSumTable;

    void CreateThumbnail();
    void DestroyThumbnail();
    void ReadDate();
    // The thumbnail of the file, or the placeholder; false for the
    // placeholder. A file on a network mount is not opened while the
    // setting "Net Thumbnails" is off.
    bool ReadThumbnail();
    // The picture itself into the thumbnail at its top-left corner, clipped
    // to 512 x 384, and the summed-area table from it.
    void UpdateThumbnail(const polyra::vcTSurface& Picture);
    // The whole thumbnail shrunk to Width x Height by averaging the source
    // rectangle under each target pixel (16.16 fixed point); alpha 1.
    std::unique_ptr<polyra::vcTSurface> GetThumbnailAsSurface(int32_t Width, int32_t Height);
    // Reads the thumbnail first when there is none, then blends it shrunk at
    // (X, Y), clipped to Clip, onto the current context.
    void RenderThumbnail(int32_t X, int32_t Y, int32_t Width, int32_t Height, const polyra::vcTRectanglei& Clip);

private:
    // The last shrunk picture, kept while the size stays.
    std::unique_ptr<polyra::vcTSurface> FScaled;
};

// The thumbnail of a project file, as the project loader reads it (the
// document's thumbnail block, or the program's thumbnail cache); nothing
// for a file without one, one that cannot be read, or one on a network
// mount while the setting "Net Thumbnails" is off. Message says why where
// the placeholder should (a file in use).
std::optional<TRgbImage> ReadProjectThumbnail(const std::filesystem::path& File, std::string& Message);

// The placeholder of a file without a thumbnail to show: a grey cross in a
// ring and the message (by default "Δεν βρέθηκε η εικόνα") in white.
std::unique_ptr<polyra::vcTSurface> GetErrorBitmap(const std::string& Msg);

// A picture as a 32-bit surface, opaque.
std::unique_ptr<polyra::vcTSurface> SurfaceFromImage(const TRgbImage& Image);

// The shadow under a thumbnail: (W + S) x (H + S), opaque white under the
// thumbnail and a soft grey towards the right and bottom.
std::unique_ptr<polyra::vcTSurface> CreatePanelShadow(int32_t W, int32_t H, int32_t S);

enum class TFileListScrollStyle { ssNever, ssAlways, ssOnlyWhenNeeded };

class TFileList {
public:
    explicit TFileList(TArea* AOwner);
    ~TFileList();

    // Entries for the names that exist as files, in list order, with their
    // dates and thumbnails; then the thumbnail areas again.
    void Fill(const std::vector<std::filesystem::path>& Filenames);
    // Drops the file's entry (letter case ignored), cuts the list to 100,
    // then puts the file in front when it exists.
    void Update(const std::filesystem::path& Filename);
    TFileEntry* Find(const std::filesystem::path& Filename) const;
    void RegisterActiveAreas();
    void UpdateControls();
    void ScrollLeftClick(TActiveArea* Sender);
    void ScrollRightClick(TActiveArea* Sender);
    // Without Shift: OnFileLoad of the entry's file; with Shift: the file
    // shown in the file manager.
    void ThumbnailClick(TActiveArea* Sender);
    bool ScrollButtonsNeeded() const;
    void CalculateAreas(int32_t X, int32_t Y, int32_t MaxWidth);
    void RenderList(int32_t X, int32_t Y, int32_t MaxWidth);
    void RenderStartLoad(int32_t X, int32_t Y, int32_t MaxWidth);
    void RenderLoad();
    polyra::vcTRectanglei GetLoadingAreaRect() const;
    int32_t Scale(double Value) const { return ScaleBy(ScaleFactor, Value); }

    TArea* Owner;
    double ScaleFactor;
    TActiveArea* arScrollLeft = nullptr;
    TActiveArea* arScrollRight = nullptr;
    std::vector<TActiveArea*> arThumbnails;
    int32_t ThumbnailWidth = 0, ThumbnailHeight = 0, TotalHeight = 0;
    int32_t ScrollX1 = 0, ScrollX2 = 0, ScrollY = 0;
    int32_t FadeX = 0, FadeY = 0, FadeWidth = 0, FadeHeight = 0;
    int32_t ThumbnailAreaX1 = 0, ThumbnailAreaY1 = 0, ThumbnailAreaX2 = 0, ThumbnailAreaY2 = 0;
    std::unique_ptr<polyra::vcTSurface> txFade, txFadeAlpha;
    int32_t FileIndex = 0;
    std::string FilenameCaption;
    int32_t LoadingAreaX = 0, LoadingAreaY = 0, LoadingProgressAreaY = 0, LoadingProgressAreaSize = 0,
            LoadingSectionsAreaY = 0, LoadingSectionsAreaSize = 0, LoadingSectionsHeadingY = 0,
            LoadingSectionsTextY1 = 0, LoadingSectionsTextY2 = 0, LoadingProgressHeadingY = 0,
            LoadingProgressBarY1 = 0, LoadingProgressBarY2 = 0;
    std::vector<std::unique_ptr<TFileEntry>> FileEntries;
    TStartPageButton pnScrollLeft, pnScrollRight;
    bool Scalable = true, ShowFileDate = true, ShowFullFilename = false;
    int32_t TextSpacingFilename, TextHeightFilename = 12, TextSpacingFileDate, TextHeightFileDate = 8,
                                 TextSpacingFooter, ScrollBorder, ThumbnailBorder;
    TFileListScrollStyle ScrollButtons = TFileListScrollStyle::ssOnlyWhenNeeded;
    int32_t ShadowSize, Width = 0, Height = 0;
    std::function<void(const std::filesystem::path&)> OnFileLoad;
    TFileEntry* LoadingEntry = nullptr;
    std::vector<std::string> LoadingText;
    double LoadingProgress = 0;

    // Whether Shift is held (the click handler asks); the file manager call.
    // Tests replace them.
    std::function<bool()> ShiftDown;
    std::function<void(const std::filesystem::path&)> ShowInFileManager;

private:
    void RebuildThumbnailAreas();
    void RenderEntryTexts(const TFileEntry& Entry, int32_t X, int32_t Y);
    void RenderCaption(int32_t X);
    std::unique_ptr<polyra::vcTSurface> FShadow;
    int32_t FShadowW = -1, FShadowH = -1;
    void EnsureShadow();
};

// The modification time as the locale's long date and short time.
std::string FileDateText(std::filesystem::file_time_type Date);

}  // namespace vialtro::welcome

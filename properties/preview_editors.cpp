/*
 * Draws previews inside inspector cells: a cross-section marker in 2D and in 3D, and a culvert
 * section. Each drawing method first asks the owner object for its preview interface and draws
 * nothing if it has none. The 2D marker gathers curves and their extents, tests whether they can
 * be scaled and then draws them through the engine, so GetCSectionMarkerData has to run before
 * CanScale. The 3D marker shows a message until its state is ready, and then a picture that it
 * takes from the cache or renders.
 */
#include "properties/preview_editors.h"

#include "core/translate.h"
#include "document/cloneable.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "properties/cached_image_list.h"
#include "properties/engine_sample.h"
#include "properties/prop_paint_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

template <class I>
I* OwnerAs(const TGeneralProperty& p)
{
    return dynamic_cast<I*>(p.OwnerObject());
}

// Only widens the extents, so they must start inverted (minimum at the largest double, maximum at
// its negative). A curve without points leaves them as they are.
void Grow(const TPreviewCurve& c, double& minX, double& minY, double& maxX, double& maxY)
{
    for (const TRealPoint& p : c.Points) {
        minX = std::min(minX, p.xi);
        maxX = std::max(maxX, p.xi);
        minY = std::min(minY, p.yi);
        maxY = std::max(maxY, p.yi);
    }
}

}  // namespace

void DrawPreviewMessage(IPropCanvas& canvas, const TPropRect& rect, const std::string& text)
{
    int y = rect.Top + 1;
    int tw = canvas.TextWidth(text);
    // The width is measured again after the font change, since centring with the old font's width
    // would shift the text. A text 80 wide in a rect 200 wide starts 60 from the left.
    if (auto* p = dynamic_cast<IPropPaintCanvas*>(&canvas)) {
        TPropFont font = p->Font();
        font.SizePt = 8;
        font.Bold = false;
        p->SetFont(font);
        tw = canvas.TextWidth(text);
        y = rect.Top + (rect.Bottom - rect.Top - p->TextHeight(text)) / 2;
    }
    const uint32_t old = canvas.FontColor();
    canvas.SetFontColor(0);
    canvas.TextRect(rect, rect.Left + (rect.Right - rect.Left - tw) / 2, y, text);
    canvas.SetFontColor(old);
}

// ---- 2D marker ----

int32_t TCSectionMarker2dProperty::GetCorrespondingCSection(const ISectionMarkerPreview& marker)
{
    const std::vector<double> stations = marker.SectionStations();
    const double at = marker.MarkerStation();
    // The first station within 0.001 wins: with stations 0, 20 and 40, a marker at 20.0005 gives
    // 1.
    for (size_t i = 0; i < stations.size(); ++i)
        if (std::fabs(stations[i] - at) <= 0.001)
            return static_cast<int32_t>(i);
    return -1;
}

// Mode records which data was found: 0 no section set, 3 a set whose build number differs from the
// road's, 1 a matching set without a section at this station, 2 a section found. Only mode 2 shows
// section curves; the others fall through to the sampled ground.
void TCSectionMarker2dProperty::GetCSectionMarkerData(const ISectionMarkerPreview& marker)
{
    Curves.clear();
    MinX = MinY = std::numeric_limits<double>::max();
    MaxX = MaxY = -std::numeric_limits<double>::max();
    if (marker.HasSectionSet() && marker.SectionSetRoadBuildNo() == marker.RoadBuildNo()) {
        const int32_t i = GetCorrespondingCSection(marker);
        Mode = i >= 0 ? 2 : 1;
        if (Mode == 2) {
            // Curves with a negative work code or code 1 are left out, and they do not affect the
            // extents either. If none remains, the extents stay inverted and CanScale refuses
            // them.
            for (TPreviewCurve& c : marker.SectionCurves(i))
                if (c.WorkCode >= 0 && c.WorkCode != 1) {
                    Grow(c, MinX, MinY, MaxX, MaxY);
                    Curves.push_back(std::move(c));
                }
            return;
        }
    } else {
        Mode = marker.HasSectionSet() ? 3 : 0;
    }
    Curves.push_back(marker.SampledGround());
    Grow(Curves.back(), MinX, MinY, MaxX, MaxY);
}

bool TCSectionMarker2dProperty::CanScale(int32_t width, int32_t height) const
{
    if (width <= 15 || height <= 15)
        return false;
    const double big = std::numeric_limits<double>::max();
    if (!(MinX > -big && MaxX < big && MinY > -big && MaxY < big))
        return false;
    // The height must be positive because ListDrawValue divides by it. Zero width is allowed, as
    // the vertical scale is then used for both axes.
    return MaxY > MinY && MaxX >= MinX;
}

void TCSectionMarker2dProperty::ListDrawValue(const std::string&, IPropCanvas& canvas, const TPropRect& rect, bool,
                                              bool)
{
    auto* marker = OwnerAs<ISectionMarkerPreview>(*this);
    auto* p = dynamic_cast<IPropPaintCanvas*>(&canvas);
    if (!marker || !p)
        return;
    GetCSectionMarkerData(*marker);
    const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    if (!CanScale(w, h)) {
        Curves.clear();
        DrawPreviewMessage(canvas, rect, TranslateText("Δεν υπάρχει σχέδιο για αυτή τη θέση."));
        return;
    }
    // One scale serves both axes so that the shape is not distorted, with 15 pixels kept free in
    // all. A cell of 215 x 115 and extents of 40 x 10 give sx = 5 and sy = 10, so 5 is used.
    const double sy = (h - 15) / (MaxY - MinY);
    const double sx = MaxX > MinX ? (w - 15) / (MaxX - MinX) : sy;
    const double s = std::min(std::fabs(sx), std::fabs(sy));
    const double cx = (MinX + MaxX) / 2, cy = (MinY + MaxY) / 2;
    const auto px = [&](double x) { return w / 2.0 + s * (x - cx); };
    const auto py = [&](double y) { return h / 2.0 - s * (y - cy); };
    // The callback captures locals by reference and reads Curves, so it has to run before this
    // method clears them and returns.
    DrawEngineSample(*p, rect, [&](int32_t, int32_t, polyra::vcTViewport&) {
        polyra::vcSetLinePatternScale(0.25);
        polyra::vcSetLinePatternOffset(0);
        polyra::vcSetColor4f(0, 0.5f, 0, 1);
        polyra::vcSetLinePatternIndex(0xFFFF0180);
        polyra::vcLine(px(0), py(MinY), px(0), py(MaxY));
        for (const TPreviewCurve& c : Curves) {
            if (c.WorkCode == 2) {
                polyra::vcSetColor4f(0, 0.5f, 0, 1);
                polyra::vcSetLinePatternIndex(0xFFFFFFFF);
            } else if (c.WorkCode == 3) {
                polyra::vcSetColor4f(0, 0.25f, 0.25f, 1);
                polyra::vcSetLinePatternIndex(0xFF00FF00);
            } else {
                polyra::vcSetColor4f(0, 0, 0, 1);
                polyra::vcSetLinePatternIndex(0xFFFFFFFF);
            }
            polyra::vcSetLinePatternOffset(0);
            for (size_t i = 0; i < c.Points.size(); ++i) {
                if (i == 0)
                    polyra::vcMoveTo(px(c.Points[i].xi), py(c.Points[i].yi));
                else
                    polyra::vcLineTo(px(c.Points[i].xi), py(c.Points[i].yi));
            }
        }
    });
    Curves.clear();
}

// ---- 3D marker ----

std::string TCSectionMarker3dProperty::StateMessage(TMarker3dState state)
{
    switch (state) {
    case TMarker3dState::Ready: return {};
    case TMarker3dState::NoSectionSet: return TranslateText("Δεν έχει γίνει ενημέρωση από Διατομές.");
    case TMarker3dState::SectionSetOutOfStep:
    case TMarker3dState::ModelOutOfStep: return TranslateText("Ο δρόμος δεν είναι συγχρονισμένος με τις Διατομές.");
    case TMarker3dState::No3dObject: return TranslateText("Δεν έχει γίνει ενημέρωση 3D.");
    }
    return {};
}

// The road's build number fills the upper 32 bits and the section set's the lower: 2 and 3 give
// 0x200000003. The unsigned cast keeps a negative lower number from spreading its sign into the
// upper half.
int64_t TCSectionMarker3dProperty::PictureVersion(const ISectionMarkerPreview& marker)
{
    return (int64_t(marker.RoadBuildNo()) << 32) | uint32_t(marker.SectionSetRoadBuildNo());
}

bool TCSectionMarker3dProperty::CanDraw(const std::string&)
{
    auto* marker = OwnerAs<ISectionMarkerPreview>(*this);
    return marker && marker->Preview3dState() == TMarker3dState::Ready;
}

void TCSectionMarker3dProperty::ListDrawValue(const std::string&, IPropCanvas& canvas, const TPropRect& rect, bool,
                                              bool)
{
    auto* marker = OwnerAs<ISectionMarkerPreview>(*this);
    if (!marker)
        return;
    const TMarker3dState state = marker->Preview3dState();
    if (state != TMarker3dState::Ready) {
        DrawPreviewMessage(canvas, rect, StateMessage(state));
        return;
    }
    auto* p = dynamic_cast<IPropPaintCanvas*>(&canvas);
    const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    if (!p || w <= 0 || h <= 0)
        return;
    // Rows are copied one at a time through GetScanlineOffset, so nothing is assumed about how
    // they follow each other in memory. The surface must have 32 bits per pixel and be at least w
    // x h.
    const auto put = [&](const polyra::vcTSurface& surface) {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int32_t y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(surface.GetScanlineOffset(y));
            std::copy(row, row + w, pixels.begin() + static_cast<ptrdiff_t>(y) * w);
        }
        p->WritePixels(rect, pixels);
    };
    TCachedImageList* cache = marker->CachedImages();
    const int64_t version = PictureVersion(*marker);
    // The lookup includes size and version, so a resized cell or a new build number asks for a
    // different picture.
    if (cache)
        if (TCachedImage* entry = cache->GetImage(marker, w, h, version)) {
            put(*entry->Surface);
            return;
        }
    auto surface = std::make_unique<polyra::vcTSurface>(w, h, 32, true);
    TPreviewCamera camera;
    camera.Station = marker->MarkerStation();
    camera.ContextWidth = w + 8;
    camera.ContextHeight = h + 8;
    marker->Render3d(camera, *surface);
    // The picture is shown before the cache receives the owning pointer, because surface must not
    // be relied on after that call.
    put(*surface);
    if (cache)
        cache->AddImage(marker, version, surface);
}

// ---- culverts ----

void TStructureImageProperty::ListDrawValue(const std::string&, IPropCanvas& canvas, const TPropRect& rect, bool,
                                            bool)
{
    auto* owner = OwnerAs<IStructureImageOwner>(*this);
    auto* p = dynamic_cast<IPropPaintCanvas*>(&canvas);
    if (!owner || !p)
        return;
    DrawEngineSample(*p, rect, [owner](int32_t w, int32_t h, polyra::vcTViewport& viewport) {
        polyra::vcSetTransformation(true);
        viewport.SetWindow(0, w, 0, h);
        // The matrix is pushed and popped so that the shift ends with this section. For w = 300
        // and h = 240 the section's origin lies at (150, -80).
        polyra::vcPushMatrix();
        polyra::vcTranslate(w / 2.0, h / 2.0 - 200);
        owner->DrawInspectorSection();
        polyra::vcPopMatrix();
    });
}

}  // namespace vialtro

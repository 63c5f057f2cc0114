/*
 * Lets a test hand an editor a canvas, have it paint, and then look at the result as plain data.
 * Texts and bitmap names go into lists with the font set at that moment, while fills and block
 * writes go into the pixel array, clipped to it. A text or bitmap leaves no pixels, so tests look
 * for those in the lists and for shapes in the pixels. Colour and font are shared state, so they
 * have to be set before the text that uses them.
 */
#pragma once
// A paint canvas in memory for the editor tests: 0xAARRGGBB pixels, the
// texts written (with their place, colour and font) and a fixed text
// metric of 6 pixels a character and 13 rows.
#include "properties/prop_paint_canvas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vialtro::test {

// Bitmaps are recorded in this form too, with the resource name as the text and colour 0.
struct TWrittenText {
    int X, Y;
    std::string Text;
    uint32_t Color;
    TPropFont Font;
};

class TMemoryPaintCanvas : public IPropPaintCanvas {
public:
    // The background is given as 0xRRGGBB and made opaque here. Neither size may be negative, as
    // the cast to size_t would turn it into a huge count.
    TMemoryPaintCanvas(int w, int h, uint32_t background = 0xFFFFFF)
        : W(w), H(h), Pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u | background)
    {
    }
    void SetFontColor(uint32_t rgb) override { Color = rgb; }
    uint32_t FontColor() const override { return Color; }
    // The rectangle is ignored, so a text that would be clipped away is recorded as well.
    void TextRect(const TPropRect&, int x, int y, const std::string& text) override
    {
        Texts.push_back({x, y, text, Color, CurrentFont});
    }
    int TextWidth(const std::string& text) override
    {
        // UTF-8 continuation bytes (10xxxxxx) are not counted: Κενή is 4 letters in 8 bytes and
        // measures 24, not 48.
        return 6 * static_cast<int>(std::count_if(text.begin(), text.end(),
                                                  [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }
    void SetFont(const TPropFont& font) override { CurrentFont = font; }
    TPropFont Font() const override { return CurrentFont; }
    int TextHeight(const std::string&) override { return 13; }
    void FillRect(const TPropRect& r, uint32_t rgb) override
    {
        // Right and Bottom are exclusive.
        for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, H); ++y)
            for (int x = std::max(r.Left, 0); x < std::min(r.Right, W); ++x)
                At(x, y) = 0xFF000000u | rgb;
    }
    uint32_t SystemColor(TPropSystemColor which) const override
    {
        switch (which) {
        case TPropSystemColor::Highlight: return 0x3399FF;
        case TPropSystemColor::ButtonFace: return 0xF0F0F0;
        case TPropSystemColor::Window: return 0xFFFFFF;
        }
        return 0;
    }
    void ReadPixels(const TPropRect& r, std::vector<uint32_t>& out) override
    {
        // Places outside the canvas read as white, so the vector has one entry for each place of
        // the rectangle, row by row.
        out.clear();
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < W && y < H ? At(x, y) : 0xFFFFFFFFu);
    }
    void WritePixels(const TPropRect& r, const std::vector<uint32_t>& in) override
    {
        // The index also advances over places outside the canvas, which keeps it in step with what
        // ReadPixels gave for the same rectangle. A vector that is too short leaves the remaining
        // pixels as they were.
        size_t i = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x, ++i)
                if (x >= 0 && y >= 0 && x < W && y < H && i < in.size())
                    At(x, y) = in[i];
    }
    bool DrawBitmapResource(const std::string& name, int x, int y) override
    {
        Bitmaps.push_back({x, y, name, 0, CurrentFont});
        return true;
    }
    int BitmapResourceWidth(const std::string&) override { return 16; }

    // There is no range check: x must be in 0..W-1 and y in 0..H-1.
    uint32_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)]; }
    uint32_t Rgb(int x, int y) { return At(x, y) & 0xFFFFFF; }
    // The rows of column x that are darker than mid grey.
    int DarkRowsInColumn(int x)
    {
        int n = 0;
        // Green alone stands for the brightness: 0x7F is dark, 0x80 is not.
        for (int y = 0; y < H; ++y)
            if (((Rgb(x, y) >> 8) & 0xFF) < 128)
                ++n;
        return n;
    }
    // The columns with a dark pixel.
    int FirstDarkColumn(int from = 0)
    {
        for (int x = from; x < W; ++x)
            if (DarkRowsInColumn(x) > 0)
                return x;
        return -1;
    }

    int W, H;
    std::vector<uint32_t> Pixels;
    uint32_t Color = 0;
    TPropFont CurrentFont;
    std::vector<TWrittenText> Texts, Bitmaps;
};

}  // namespace vialtro::test

#pragma once
// A raster driver on a canvas that records what it is asked to draw, with a
// device of a given size and resolution.
#include "graphics/drivers/print_output.h"

#include <vector>

namespace vialtro::testing {

class TRecordingCanvas : public TPrintCanvas {
public:
    struct TLine {
        int32_t X1, Y1, X2, Y2;
        TCanvasState State;
    };
    struct TBox {
        int32_t Left, Top, Right, Bottom;
        bool Ellipse;
    };
    struct TMasked {
        int32_t X, Y, W, H;
        bool ClipRegion;
    };
    TCanvasOwner Owner() const override { return FOwner; }
    std::string OwnerClass() const override { return "TRecordingCanvas"; }
    void SetState(const TCanvasState& S) override { State = S; }
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Lines.push_back({X1, Y1, X2, Y2, State}); }
    void Polygon(const int32_t* XY, int32_t Count) override
    {
        Polygons.emplace_back(XY, XY + 2 * Count);
    }
    void Ellipse(int32_t L, int32_t T, int32_t R, int32_t B) override { Boxes.push_back({L, T, R, B, true}); }
    void Rectangle(int32_t L, int32_t T, int32_t R, int32_t B) override { Boxes.push_back({L, T, R, B, false}); }
    void DrawMasked(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t*, const uint32_t*, bool Clip) override
    {
        Masked.push_back({X, Y, W, H, Clip});
    }

    TCanvasOwner FOwner = coBitmap;
    TCanvasState State;
    std::vector<TLine> Lines;
    std::vector<std::vector<int32_t>> Polygons;
    std::vector<TBox> Boxes;
    std::vector<TMasked> Masked;
};

class TRecordingPrintOutput : public TPrintOutput {
public:
    explicit TRecordingPrintOutput(TProject* AProject = nullptr, int32_t W = 800, int32_t H = 600, int32_t Dpi = 75)
        : TPrintOutput(AProject), Width(W), Height(H), Dpi(Dpi)
    {
        Driver = 2;
    }
    void BeginOut(const std::string&) override {}
    void EndOut() override {}
    void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override
    {
        Canvas = &Recorded;
        SetWorldDevice(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, Width, Height, Dpi);
    }
    int32_t Width, Height, Dpi;
    TRecordingCanvas Recorded;
};

}  // namespace vialtro::testing

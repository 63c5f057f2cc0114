#pragma once
// The framework of the start page's right-hand side: sections, each a
// heading panel with areas stacked under it; an area has a heading with a
// fading underline and draws its own content; active areas are the
// rectangles on an area that the page hit-tests with the pointer and that
// call a click handler.
//
// Lengths written with Scale are multiplied by the page's scale factor
// (pixels per inch / 96) and rounded; texts are drawn with the engine in
// black at alpha 0.5.
#include "app/start_page_button.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::welcome {

class TActiveArea;
class TSection;

using TActiveAreaClickEvent = std::function<void(TActiveArea* Sender)>;

class TActiveArea {
public:
    bool Hit = false, StoredHit = false, Down = false, Visible = true;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    void* Data = nullptr;  // not owned; a file list keeps its entry here
    TActiveAreaClickEvent OnClick;

    void SetBounds(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight);
    // X <= AX < X + Width and Y <= AY < Y + Height.
    bool ContainsPoint(int32_t AX, int32_t AY) const;
};

int32_t ScaleBy(double ScaleFactor, double Value);

class TAreaHeading {
public:
    explicit TAreaHeading(double AScale) : ScaleFactor(AScale) {}
    int32_t Width = -1;
    std::string Text;
    int32_t TextSize = 20;
    bool Italics = true;
    int32_t LineSpacing = 8;
    int32_t LineWidth = 2;
    double ScaleFactor;

    // (Width, TextSize + LineSpacing + LineWidth).
    std::pair<int32_t, int32_t> GetSize() const { return {Width, TextSize + LineSpacing + LineWidth}; }
    // Y advances by the scaled text size, the text, the spacing, the
    // underline.
    void Render(int32_t X, int32_t& Y);
    void DrawLine(int32_t X, int32_t Y) const;
};

class TArea {
public:
    explicit TArea(TSection* AOwner);
    virtual ~TArea();

    // (heading width, heading height + the table's extra height); the base
    // (-1, -1).
    virtual std::pair<int32_t, int32_t> GetSize() const { return {-1, -1}; }
    // The base copies Hit into StoredHit of every active area, then renders
    // the heading.
    virtual void Render(int32_t X, int32_t& Y);
    virtual void RegisterActiveAreas() {}
    // Outlines every visible active area (a layout aid).
    void RenderActiveAreas() const;
    // Every visible active area hit-tested; AActiveArea the last one hit.
    // True when any Hit differs from its StoredHit.
    virtual bool DoPicking(int32_t X, int32_t Y, TActiveArea*& AActiveArea);

    int32_t Scale(double Value) const;
    TActiveArea* RegisterActiveArea(TActiveAreaClickEvent OnClick, void* Data);

    TSection* Owner;
    TAreaHeading Heading;
    std::vector<std::unique_ptr<TActiveArea>> ActiveAreas;
};

class TSection {
public:
    explicit TSection(double AScale);
    virtual ~TSection();

    // The heading panel at (Left, Top), Width wide.
    virtual void CalculateAreas();
    virtual void Render();
    virtual bool DoPicking(int32_t X, int32_t Y, TActiveArea*& ActiveArea);

    template <class TAreaClass>
    TAreaClass* NewArea()
    {
        auto area = std::make_unique<TAreaClass>(this);
        TAreaClass* raw = area.get();
        Areas.push_back(std::move(area));
        return raw;
    }
    void RegisterActiveAreas();
    void RenderActiveAreas() const;
    void RenderExtent() const;
    int32_t Scale(double Value) const { return ScaleBy(ScaleFactor, Value); }

    int32_t Left = 0, Top = 0, Width = 0;
    TStartPageButton Heading;
    std::vector<std::unique_ptr<TArea>> Areas;
    int32_t MouseX = 0, MouseY = 0;
    double ScaleFactor;
};

}  // namespace vialtro::welcome

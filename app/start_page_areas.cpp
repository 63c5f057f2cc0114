/*
 * Lays out, draws and hit-tests the sections of the start page. A section hands picking on to its
 * areas in order, and an area tests its own rectangles. Rendering and picking work as a pair: an
 * area's Render stores the current hit flags and DoPicking compares against them, so a change is
 * reported until the next render.
 */
#include "app/start_page_areas.h"

#include "app/start_page_drawing.h"
#include "core/translate.h"

#include <cmath>

namespace vialtro::welcome {

// Halves round away from zero: 15 at a factor of 1.5 is 22.5 and gives 23.
int32_t ScaleBy(double ScaleFactor, double Value) { return static_cast<int32_t>(std::lround(Value * ScaleFactor)); }

void TActiveArea::SetBounds(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight)
{
    X = AX;
    Y = AY;
    Width = AWidth;
    Height = AHeight;
}

bool TActiveArea::ContainsPoint(int32_t AX, int32_t AY) const
{
    return X <= AX && AX < X + Width && Y <= AY && AY < Y + Height;
}

void TAreaHeading::Render(int32_t X, int32_t& Y)
{
    // Y moves down before the text is drawn because the default alignment anchors the text at its
    // bottom left corner.
    Y += ScaleBy(ScaleFactor, TextSize);
    TTextStyle style;
    style.Height = TextSize;
    style.Italics = Italics;
    DrawText(X, Y, Text, style);
    Y += LineSpacing;
    DrawLine(X, Y);
    Y += LineWidth;
}

void TAreaHeading::DrawLine(int32_t X, int32_t Y) const { DrawFadingUnderline(X, Y, Width, LineWidth); }

TArea::TArea(TSection* AOwner) : Owner(AOwner), Heading(AOwner ? AOwner->ScaleFactor : 1) {}

TArea::~TArea() = default;

int32_t TArea::Scale(double Value) const { return ScaleBy(Heading.ScaleFactor, Value); }

void TArea::Render(int32_t X, int32_t& Y)
{
    for (const auto& a : ActiveAreas)
        a->StoredHit = a->Hit;
    Heading.Render(X, Y);
}

void TArea::RenderActiveAreas() const
{
    for (const auto& a : ActiveAreas)
        if (a->Visible)
            OutlineRect(a->X, a->Y, a->X + a->Width, a->Y + a->Height, StartPageTextColor);
}

// AActiveArea is written only on a hit, so it must hold null beforehand if a miss is to be
// recognised. Hidden areas keep their old flags, and a pointer outside an area also cancels its
// Down.
bool TArea::DoPicking(int32_t X, int32_t Y, TActiveArea*& AActiveArea)
{
    bool changed = false;
    for (const auto& a : ActiveAreas) {
        if (!a->Visible)
            continue;
        a->Hit = a->ContainsPoint(X, Y);
        if (a->Hit)
            AActiveArea = a.get();
        else
            a->Down = false;
        changed = changed || a->Hit != a->StoredHit;
    }
    return changed;
}

TActiveArea* TArea::RegisterActiveArea(TActiveAreaClickEvent OnClick, void* Data)
{
    auto area = std::make_unique<TActiveArea>();
    area->OnClick = std::move(OnClick);
    area->Data = Data;
    ActiveAreas.push_back(std::move(area));
    // The list holds pointers, so this address stays valid when later areas make the vector grow.
    return ActiveAreas.back().get();
}

TSection::TSection(double AScale)
    : Heading(ScaleBy(AScale, 256), ScaleBy(AScale, 32), ScaleBy(AScale, 16), AScale, TStartPageButton::Blue,
              TStartPageButton::Text),
      ScaleFactor(AScale)
{
    Heading.Resizable = true;
    Heading.TextSize = 16;
    Heading.Caption = TranslateText("Τίτλος");
}

TSection::~TSection() = default;

void TSection::CalculateAreas()
{
    Heading.X = Left;
    Heading.Y = Top;
    Heading.Width = Width;
}

void TSection::Render() { Heading.Render(); }

bool TSection::DoPicking(int32_t X, int32_t Y, TActiveArea*& ActiveArea)
{
    bool changed = false;
    for (const auto& a : Areas)
        changed = a->DoPicking(X, Y, ActiveArea) || changed;
    return changed;
}

void TSection::RegisterActiveAreas()
{
    for (const auto& a : Areas)
        a->RegisterActiveAreas();
}

void TSection::RenderActiveAreas() const
{
    for (const auto& a : Areas)
        a->RenderActiveAreas();
}

void TSection::RenderExtent() const { FillRect(Left, Top, Left + Width, Top + Scale(8), StartPageTextColor); }

}  // namespace vialtro::welcome

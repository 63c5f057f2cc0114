// The bands under the areas and mass-haul diagrams: stations and ordinates
// of the curve's points (codes 0, 9), distances between them (5), the cut
// and fill areas and their difference at each station (1 to 3), the
// interval volumes (6 to 8) and the section names (4). Point values are
// thinned (a label that would crowd the last is dropped); interval values
// are summed over as many intervals as their texts need.
#include "core/real_point.h"
#include "core/translate.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "geometry/kor_element.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/model/lse_stripes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

// Screen positions of diagram points: the bands draw in screen units with
// the view's world transform in force.
double ScreenY(double x, double y) { return vcTransformY(x, y); }
double ScreenXWorld(double x) { return vcTransformX(x, 0); }

class TMassHaulBand : public TStripe {
public:
    TMassHaulBand(TStripes& Stripes, TLse& ALse, int32_t code) : TStripe(Stripes), Lse(ALse)
    {
        Mode = code;
        if (const TBrucknerBandKind* k = BrucknerBandKind(code)) {
            Caption = k->Translated ? TranslateText(k->Caption) : std::string(k->Caption);
            BetweenMode = k->BetweenMode;
            BACK_COLOR = k->BackColor;
        } else {
            Caption.clear();
            BACK_COLOR = 0xFF000000;
        }
    }
    bool CanDraw() const override { return Visible && Lse.BrucknerLine; }
    void DrawDataHighDens() override {}
    void DrawDataNormalDens() override {}
    void DrawDataBetween() override {}

protected:
    const TBrucknerLine& Curve() const { return *Lse.BrucknerLine; }
    // Point labels at the band's top, each clear of the last by 15 pixels
    // and left of the band's right edge; false when the text was dropped.
    bool Label(double sx, const std::string& text, double& lastRight)
    {
        vcSetTextAlignment(vcalTopMiddle);
        const vcTRectangle box = vcTextBounds(sx, Area.Top, TextSize, text);
        const double l = std::min(box.Left, box.Right), r = std::max(box.Left, box.Right);
        if (!(l > lastRight + 15) || !(r < Area.Right))
            return false;
        vcTextOut(sx, Area.Top, text);
        lastRight = r;
        return true;
    }
    void Projection(double sx, double sy, uint32_t colour, bool useColour)
    {
        if (!DrawProjections || !(sy < ProjectionTop))
            return;
        vcPushState(vcsmColor);
        if (useColour)
            vcSetColor(colour);
        vcLine(std::round(sx), std::round(sy), std::round(sx), std::round(ProjectionTop));
        vcPopState();
    }
    // A run of intervals between stations of the cut line, from the screen
    // x of its first station to that of its last, with the values of the
    // four interval rows over it: distance (code 5), cut and fill volume
    // (6, 7), and the cut rounded to cents less the fill (8).
    struct TCell {
        double S0 = 0, S1 = 0;
        std::array<double, 4> Values{};
    };
    // The cell's borders kept within the band's data range.
    std::pair<double, double> Borders(const TCell& c) const
    {
        const TMeasures m = Measures();
        return {std::max(c.S0, m.L), std::min(c.S1, m.Rt)};
    }
    static std::string CellText(double v) { return FixedText(Round2(v), 2); }
    // At least 15 pixels wide, each of its four texts more than 5 pixels
    // inside both borders.
    bool Fits(const TCell& c) const
    {
        const auto [x0, x1] = Borders(c);
        if (!(x1 - x0 >= 15))
            return false;
        vcSetTextAlignment(vcalTopMiddle);
        for (const double v : c.Values) {
            const vcTRectangle box = vcTextBounds((x0 + x1) / 2, Area.Top, TextSize, CellText(v));
            const double l = std::min(box.Left, box.Right), r = std::max(box.Left, box.Right);
            if (!(l > x0 + 5 && r < x1 - 5))
                return false;
        }
        return true;
    }
    // The cells of the interval rows (IntervalRuns), alike in the four rows
    // so that their values stand one under the other; a cell's values are
    // the sums over its intervals.
    std::vector<TCell> IntervalCells() const
    {
        const TBrucknerLine& c = Curve();
        const TLine& cut = *c.Origmata;
        const TLine& fill = *c.Epixomata;
        const auto volume = [](const TLine& l, int32_t i) {
            if (i >= l.Count())
                return 0.0;
            const TLinePoint* a = l.getpoint(i - 1);
            const TLinePoint* b = l.getpoint(i);
            return (a->Y + b->Y) / 2 * (b->X - a->X);
        };
        // The cell from point a to point b. The runs are asked for one
        // interval longer each time, so the sums of the last run asked for
        // are grown rather than taken again from its start.
        TCell grown;
        int32_t grownA = -1, grownB = -1;
        const auto cell = [&](int32_t a, int32_t b) {
            if (a != grownA || b < grownB) {
                grown = TCell{ScreenXWorld(cut.getpoint(a)->X), 0, {}};
                grownA = grownB = a;
            }
            for (; grownB < b; ++grownB) {
                const int32_t i = grownB + 1;
                grown.Values[0] += cut.getpoint(i)->X - cut.getpoint(i - 1)->X;
                grown.Values[1] += volume(cut, i);
                grown.Values[2] += volume(fill, i);
            }
            grown.S1 = ScreenXWorld(cut.getpoint(b)->X);
            grown.Values[3] = Round2(grown.Values[1]) - grown.Values[2];
            return grown;
        };
        std::vector<TCell> cells;
        if (c.Bruckner->Count() < 2 || cut.Count() < 2)
            return cells;
        const TMeasures m = Measures();
        const auto station = [&](int32_t i) { return cut.getpoint(i)->X; };
        const auto fits = [&](int32_t a, int32_t b) { return Fits(cell(a, b)); };
        for (const TIntervalRun& run : IntervalRuns(cut.Count(), station, m.xL, m.xR, fits))
            cells.push_back(cell(run.A, run.B));
        return cells;
    }
    // The row's value of each cell, the cell filled and outlined in the
    // band's colours, the text in its middle.
    void DrawIntervalRow()
    {
        const size_t k = static_cast<size_t>(Mode - 5);
        for (const TCell& cell : IntervalCells()) {
            const auto [x0, x1] = Borders(cell);
            vcPushState(vcsmColor);
            vcSetColor(BACK_COLOR);
            vcRectangleFilled(x0, Area.Top, x1, Area.Bottom);
            vcSetColor(LINE_COLOR);
            vcRectangleOutline(x0, Area.Top, x1, Area.Bottom);
            vcSetColor(FOR_COLOR);
            vcSetTextAlignment(vcalTopMiddle);
            vcTextOut((x0 + x1) / 2, Area.Top, CellText(cell.Values[k]));
            vcPopState();
        }
    }
    // Walks the points of a line within the band's station range.
    void Walk(const TLine& line, const std::function<void(int32_t, double)>& visit) const
    {
        const TMeasures m = Measures();
        for (int32_t i = 0; i < line.Count(); ++i) {
            const double x = line.getpoint(i)->X;
            if (x < m.xL)
                continue;
            if (x > m.xR)
                break;
            visit(i, ScreenXWorld(x));
        }
    }
    TLse& Lse;
};

// Codes 0, 5 and 9: the curve's points.
class TBrucknerStripe : public TMassHaulBand {
public:
    using TMassHaulBand::TMassHaulBand;
    void DrawDataNormalDens() override
    {
        if (Mode != 0 && Mode != 9)
            return;
        const TBrucknerLine& c = Curve();
        const TLine& b = *c.Bruckner;
        double lastRight = Measures().L;
        Walk(b, [&](int32_t i, double sx) {
            const TLinePoint* p = b.getpoint(i);
            const std::string text = FixedText(Mode == 0 ? p->X + c.StartKilometer : p->Y, 2);
            double y = p->Y;
            if (Lse.LseMode == 2) {
                double v = 0;
                y = c.Origmata->YAtX(p->X, v) >= 0 ? v : 0;
            }
            vcSetColor(CAPTION_FOR_COLOR);
            if (!Label(sx, text, lastRight))
                return;
            if (Lse.LseMode == 3 && c.SingleLine->Count() > 0) {
                const int32_t k = c.SingleLine->FindNearestPoint(p->X);
                if (k >= 0 && std::abs(ScreenXWorld(c.SingleLine->getpoint(k)->X) - sx) < 10)
                    return;
            }
            Projection(sx, ScreenY(p->X, y), CAPTION_FOR_COLOR & 0x11FFFFFF, true);
        });
    }
    void DrawDataBetween() override
    {
        if (Mode != 5)
            return;
        const TLine& b = *Curve().Bruckner;
        DrawIntervalRow();
        if (!DrawProjections)
            return;
        double last = -1e100;
        Walk(b, [&](int32_t i, double sx) {
            if (sx < last + 30)
                return;
            Projection(sx, ScreenY(b.getpoint(i)->X, b.getpoint(i)->Y), CAPTION_FOR_COLOR & 0x11FFFFFF, true);
            last = sx;
        });
    }
};

// Codes 1, 2, 3, 6, 7 and 8: the areas at each station and the volumes of
// each interval.
class TOrigEpixStripe : public TMassHaulBand {
public:
    using TMassHaulBand::TMassHaulBand;
    void DrawDataNormalDens() override
    {
        if (Mode < 1 || Mode > 3)
            return;
        const TBrucknerLine& c = Curve();
        const TLine& cut = *c.Origmata;
        const TLine& fill = *c.Epixomata;
        const auto value = [&](int32_t i) {
            const double f = i < fill.Count() ? fill.getpoint(i)->Y : 0;
            return Mode == 1 ? cut.getpoint(i)->Y : Mode == 2 ? f : cut.getpoint(i)->Y - f;
        };
        double lastRight = Measures().L;
        Walk(cut, [&](int32_t i, double sx) { Label(sx, FixedText(value(i), 2), lastRight); });
        if (!DrawProjections)
            return;
        double last = -1e100;
        Walk(cut, [&](int32_t i, double sx) {
            if (!(sx > last + 30))
                return;
            const double x = cut.getpoint(i)->X;
            double y = 0;
            if (Lse.LseMode == 2)
                y = Mode == 1 ? cut.getpoint(i)->Y : Mode == 2 ? -(i < fill.Count() ? fill.getpoint(i)->Y : 0) : value(i);
            else if (c.Bruckner->YAtX(x, y) < 0)
                return;
            Projection(sx, ScreenY(x, y), 0, false);
            last = sx;
        });
    }
    void DrawDataBetween() override
    {
        if (Mode < 6 || Mode > 8)
            return;
        DrawIntervalRow();
    }
};

// Code 4: the section names.
class TNamesStripe : public TMassHaulBand {
public:
    TNamesStripe(TStripes& Stripes, TLse& ALse) : TMassHaulBand(Stripes, ALse, 4) {}
    void DrawDataNormalDens() override
    {
        const TLine& names = *Curve().Names;
        double lastRight = Measures().L;
        Walk(names, [&](int32_t i, double sx) {
            if (Label(sx, names.getpoint(i)->Caption, lastRight))
                Projection(sx, ScreenY(names.getpoint(i)->X, 0), 0, false);
        });
    }
};

}  // namespace

TBrucknerStripes::TBrucknerStripes(TLse& ALse) : TStripes(&ALse), Lse(ALse) {}

void TBrucknerStripes::SetState()
{
    ClearStripes();
    if (!Lse.BrucknerLine)
        return;
    for (const TBrucknerBand& band : Lse.BrucknerLine->Stripes.Bands) {
        std::unique_ptr<TStripe> s;
        switch (band.Mode) {
        case 0:
        case 5:
        case 9: s = std::make_unique<TBrucknerStripe>(*this, Lse, band.Mode); break;
        case 4: s = std::make_unique<TNamesStripe>(*this, Lse); break;
        default: s = std::make_unique<TOrigEpixStripe>(*this, Lse, band.Mode); break;
        }
        s->Visible = band.Visible;
        s->DrawProjections = band.DrawProjections;
        AddStripe(std::move(s));
    }
}

}  // namespace vialtro

/*
 * Sets up the pass that the printing steps share, and prints a section's dimension line, cross
 * falls and side slope ratios. TSheetPass::Prepare has to run first, since the distances, layers
 * and page that the other functions read are set there. While measuring, PrintDimensions chooses
 * DimY and raises LinesRect.Top to make room; while drawing it reads DimY back and places the
 * line, the widths and, through PrintSlopeArrow, the slopes. Slope ratios follow the same two
 * passes in SlopeRatiosOf, which handles one curve at a time.
 */
#include "sections/print/sheet_dimensions.h"

#include "core/real_point.h"
#include "core/text_helpers.h"
#include "geometry/plane_geometry.h"
#include "graphics/measure_text.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/section_index.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace vialtro {

namespace {

// Tolerance for coordinates and for slopes in percent; smaller differences count as zero.
constexpr double Eps = 1e-5;

std::string Fixed(double v, int32_t decs)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decs, 0, 12), v);
    return buf;
}

// The points of the outline that carry one of the marks, in X order.
std::vector<const TSecPoint*> Marked(const TCurve& outline, TDimSet mask)
{
    // The pointers lead into the outline itself, so they hold only while its points stay in place.
    // A mask of 3 takes points that carry mark 1, mark 2 or both.
    std::vector<const TSecPoint*> all;
    for (int32_t i = 0; i < outline.Count(); ++i)
        if (outline.Point(i).DimSet & mask)
            all.push_back(&outline.Point(i));
    // Points closer than Eps in X keep their order along the outline, so the two ends of a
    // vertical step are not swapped.
    std::stable_sort(all.begin(), all.end(),
                     [](const TSecPoint* a, const TSecPoint* b) { return a->X() < b->X() - Eps; });
    return all;
}

// A point equal to its predecessor (X and Y within 1e-5) dropped.
std::vector<const TSecPoint*> WithoutRepeats(const std::vector<const TSecPoint*>& pts)
{
    std::vector<const TSecPoint*> out;
    // The comparison is with the last point kept. A vertical step keeps both its points, since a
    // difference in Y is enough.
    for (const TSecPoint* p : pts)
        if (out.empty() || std::fabs(out.back()->X() - p->X()) > Eps || std::fabs(out.back()->Y() - p->Y()) > Eps)
            out.push_back(p);
    return out;
}

// The main axis of the point's road: its X in the shown frame and its Y.
void AxisOf(const TDiatomh& section, const TSecPoint& p, bool composite, double& x, double& y)
{
    // The section's own main axis stays the answer when no road of a composite section matches
    // p.Road.
    x = section.Axes[2].X;
    y = section.Axes[2].Y;
    if (!composite || !section.SubDiats || !section.SubDiats->Diat)
        return;
    for (int32_t i = 0; i < section.SubDiats->Diat->Count(); ++i) {
        const TDiatJoinOrderItem* link = section.SubDiats->DiatRec(i);
        if (link && link->Diatomh && link->RoadId == p.Road) {
            x = link->Diatomh->Axes[2].X + link->Diatomh->DistFromMain;
            y = link->Diatomh->Axes[2].Y;
            return;
        }
    }
}

}  // namespace

// Keeps pointers to the preferences, page and output, which must outlive the pass. WidthCache,
// MaxEpiklish and CompositeSet are not reset here, so callers set them themselves. A layer may
// come back null.
void TSheetPass::Prepare(const TPrintPrefs& P, PrintDiatPage& I, bool aDraw, TGenericOutput* aOutput)
{
    Prefs = &P;
    Info = &I;
    Draw = aDraw;
    Output = aOutput;
    DL.fill(nullptr);
    for (int32_t code = 0; code < SecLayerCount; ++code)
        DL[static_cast<size_t>(code)] = P.Layer(code);
    const double sx = I.ScaleX, sy = I.ScaleY;
    // Paper distances turned into world units: at 1:200 a millimetre is 0.2 and half a millimetre
    // 0.1.
    Dist05mmX = sx * 0.0005;
    Dist05mmY = sy * 0.0005;
    Dist1mmX = sx * 0.001;
    Dist2mmX = sx * 0.002;
    Dist1mmY = sy * 0.001;
    Dist2mmY = sy * 0.002;
}

double TSheetPass::TextWidth(const TSecLayerItem& L, const std::string& Text) const
{
    std::string key;
    if (WidthCache) {
        // The key joins font, height and text with a separator. Size and scale enter as their
        // product, so size 2.5 at scale 100 and size 1.25 at scale 200 share one entry.
        const double height = L.FontSize * Scale();
        key.reserve(L.FontName.size() + Text.size() + sizeof height + 2);
        key.append(L.FontName).push_back('\x1f');
        key.append(reinterpret_cast<const char*>(&height), sizeof height).push_back('\x1f');
        key.append(Text);
        if (const auto it = WidthCache->find(key); it != WidthCache->end())
            return it->second;
    }
    double w = 0, h = 0;
    MeasureText(Text, L.FontName, {}, L.FontSize, Scale(), w, h);
    // A width that is not finite becomes 0, so that it cannot spoil the rectangles computed from
    // it; the 0 is cached too.
    if (!std::isfinite(w))
        w = 0;
    if (WidthCache)
        WidthCache->emplace(std::move(key), w);
    return w;
}

void TSheetPass::UseLayer(const TSecLayerItem& L) const
{
    if (!Output)
        return;
    Output->SetLayer(L.Name);
    Output->PrnSetPen(L.Color, L.LWidth, L.LType, 1, false);
}

void TSheetPass::Text(const TSecLayerItem& L, const std::string& T, polyra::vcTRectAlignment Align, double Angle,
                      double X, double Y) const
{
    if (Output)
        Output->PrnStringF(T, Align, L.FontName, {}, L.Color, L.FontSize, Angle, X, Y, 0);
}

// Gives the slope from a to b in percent, positive when b is higher, whichever of them lies to the
// left. From (0, 100.0) to (-4, 99.9) it is -2.5%. With DimArrows the sign is dropped, as the
// arrow shows the direction. A nearly vertical pair gives an empty text.
std::string SlopePercentText(const TSheetPass& Pass, const TSecPoint& a, const TSecPoint& b)
{
    const double dx = std::fabs(b.X() - a.X());
    if (dx < Eps)
        return {};
    double v = (b.Y() - a.Y()) / dx * 100;
    if (std::fabs(v) < Eps)
        v = 0;
    else if (std::fabs(v) > 100000)
        v = 100000;
    else if (Pass.Prefs->DimArrows)
        v = std::fabs(v);
    // Slopes beyond 100000 percent were set to that limit above and get no text; NaN ends here as
    // well.
    if (!(v < 100000))
        return {};
    const TSecLayerItem* L = Pass.DL[slDiastaseis];
    // One decimal fewer than the layer asks for; Fixed turns the -1 of a layer without decimals
    // into 0.
    return Fixed(v, (L ? L->Decs : 2) - 1) + "%";
}

void PrintSlopeArrow(const TSheetPass& Pass, double CentreX, double CentreY, const TSecPoint& A, const TSecPoint& B,
                     double AxisX)
{
    const TSecLayerItem* L = Pass.DL[slDiastaseis];
    if (!L || std::fabs(A.X() - B.X()) < 0.01)
        return;
    const TSecPoint* a = &A;
    const TSecPoint* b = &B;
    // On the left of the axis the points are swapped so that the slope runs from the axis
    // outwards. A fall away from the axis is thus negative on both sides of the road.
    if (b->X() <= AxisX)
        std::swap(a, b);
    const std::string text = SlopePercentText(Pass, *a, *b);
    if (text.empty())
        return;
    const double gap = Pass.Dist05mmY;
    if (!Pass.Prefs->DimArrows) {
        Pass.Text(*L, text, polyra::vcalTopMiddle, 0, CentreX, Pass.Info->DimY - gap);
        return;
    }
    // The sign is settled by now; ordering by X makes the text run from left to right along the
    // slope.
    if (a->X() > b->X())
        std::swap(a, b);
    const double alpha = NormalizeAngle360(AngleOfVector(b->X() - a->X(), b->Y() - a->Y()));
    const double w = Pass.TextWidth(*L, text);
    const double len = w / 2 + Pass.Dist1mmX, d = Pass.Dist1mmX, head = 0.7 * Pass.Dist1mmY;
    std::vector<std::pair<double, double>> local;
    // The shaft is half the text width plus 1 mm to either side of the centre, and the end with
    // the head lies towards the lower point. A level stretch gets a plain line.
    if (b->Y() > a->Y())
        local = {{len, 0}, {-(len + 1.5 * d), 0}, {-len, head}, {-len, 0}};
    else if (b->Y() < a->Y())
        local = {{-len, 0}, {len + 1.5 * d, 0}, {len, head}, {len, 0}};
    else
        local = {{-len, 0}, {len, 0}};
    const double r = alpha * std::numbers::pi / 180, c = std::cos(r), s = std::sin(r);
    Pass.Output->PrnPolylineBegin(false);
    for (const auto& [x, y] : local)
        Pass.Output->PrnPolyPoint(CentreX + x * c + y * s, CentreY + x * s + y * c);
    Pass.Output->PrnPolylineEnd(0);
    Pass.Text(*L, text, polyra::vcalBottomMiddle, alpha, CentreX, CentreY + Pass.Dist05mmY);
}

// DimY links the passes: measuring stores it in the page, drawing reads it. It stays Undefined
// with fewer than two marked points, and drawing then leaves the dimensions out.
void PrintDimensions(TSheetPass& Pass, TDiatomh& Section)
{
    const TSecLayerItem* L = Pass.DL[slDiastaseis];
    if (!L || !L->Printable)
        return;
    TCurve* outline = Section.TexPer();
    if (!outline)
        return;
    PrintDiatPage& info = *Pass.Info;
    const double gap = Pass.Dist05mmY, textH = Pass.TextHeight(*L), S = Pass.Scale();
    const std::vector<const TSecPoint*> all = Marked(*outline, 3);
    const std::vector<const TSecPoint*> H = WithoutRepeats(Marked(*outline, 1));
    const std::vector<const TSecPoint*> P = WithoutRepeats(Marked(*outline, 2));

    if (!Pass.Draw) {
        double dimY = Undefined;
        if (!Pass.Prefs->DimAtTop) {
            if (all.size() > 1) {
                const double x0 = all.front()->X(), x1 = all.back()->X();
                int32_t first = -1, last = -1;
                for (int32_t i = 0; i < outline->Count(); ++i)
                    if (outline->GetX(i) >= x0 && first < 0)
                        first = i;
                for (int32_t i = outline->Count() - 1; i >= 0; --i)
                    if (outline->GetX(i) <= x1) {
                        last = i;
                        break;
                    }
                // The highest outline point between the outermost marks sets the height, so the
                // line clears points without marks too.
                if (first >= 0 && last - first >= 1) {
                    double top = -1e300;
                    for (int32_t i = first; i <= last; ++i)
                        top = std::max(top, outline->GetY(i));
                    // At scale 100 with top 100, gap 0.05, text height 0.25 and DimDycm 1, this is
                    // 100 + 0.05 + 0.25 + 0.2 + 1 = 101.5. The text above the line reaches 101.8,
                    // so a lower LinesRect.Top is raised to 101.9.
                    dimY = top + gap + textH + Pass.Dist2mmY + Pass.Prefs->DimDycm * 0.01 * S;
                    if (dimY + gap + textH > info.LinesRect.Top)
                        info.LinesRect.Top = dimY + gap + textH + Pass.Dist1mmY;
                }
            }
        } else if (all.size() >= 2) {
            // Room is added for one text above the line and one below. With the same sizes a top
            // of 101 becomes 101.6 and the line lies at 101.2.
            info.LinesRect.Top += 2 * (gap + textH);
            dimY = info.LinesRect.Top - gap - textH - Pass.Dist1mmY;
        }
        // Room for the road names of a composite set.
        if (Pass.CompositeSet)
            info.LinesRect.Top += textH + Pass.Dist05mmY;
        info.DimY = dimY;
        return;
    }

    if (info.DimY == Undefined || !Pass.Output)
        return;
    TGenericOutput& out = *Pass.Output;
    Pass.UseLayer(*L);
    const double dimY = info.DimY;
    if (all.size() > 1) {
        out.PrnPolylineBegin(false);
        for (size_t i = 0; i < all.size(); ++i) {
            // The line is broken where the road changes, so the gap between two roads is not
            // dimensioned.
            if (i > 0 && all[i]->Road != all[i - 1]->Road) {
                out.PrnPolylineEnd(0);
                out.PrnPolylineBegin(false);
            }
            out.PrnPolyPoint(all[i]->X(), dimY);
        }
        out.PrnPolylineEnd(0);
    }
    if (H.size() > 1) {
        for (size_t i = 1; i < H.size(); ++i) {
            const double dx = H[i]->X() - H[i - 1]->X();
            // Widths under 0.01 and widths across two roads get no text.
            if (std::fabs(dx) >= 0.01 && H[i]->Road == H[i - 1]->Road)
                Pass.Text(*L, Fixed(std::fabs(dx), L->Decs), polyra::vcalBottomMiddle, 0,
                          (H[i]->X() + H[i - 1]->X()) / 2, dimY + gap);
        }
        // With arrows the mark is an upright line reaching down past the row of slope texts;
        // otherwise it is a short slanted tick.
        for (const TSecPoint* p : H)
            if (Pass.Prefs->DimArrows)
                out.PrnLine(p->X(), dimY + gap, p->X(), dimY - gap - textH - Pass.Dist1mmY);
            else
                out.PrnLine(p->X() + gap, dimY + gap, p->X() - gap, dimY - gap);
    }
    // Cross falls: left of the axis towards it, then right of it.
    const auto nextOnOutline = [&](const TSecPoint* p, int step) -> const TSecPoint* {
        // Finds the point by address, which works because the marked lists point into this same
        // outline. A neighbour beyond either end is null.
        for (int32_t i = 0; i < outline->Count(); ++i)
            if (&outline->Point(i) == p) {
                const int32_t j = i + step;
                return j >= 0 && j < outline->Count() ? &outline->Point(j) : nullptr;
            }
        return nullptr;
    };
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const TSecPoint& p = *P[i];
        const TSecPoint& n = *P[i + 1];
        if (Pass.CompositeSet && p.Road != n.Road)
            continue;
        double ax, ay;
        AxisOf(Section, p, Pass.CompositeSet, ax, ay);
        const TSecPoint* q = nextOnOutline(&p, 1);
        if (!(p.X() < ax - Eps) || !q)
            continue;
        // The slope comes from the next outline point, but the label is centred up to the next
        // mark, or up to the axis when that mark lies beyond it. For p at -4, the axis at 0 and
        // the next mark at 4 the centre is -2.
        const bool toNext = n.X() <= ax + Eps;
        const double cx = toNext ? (p.X() + n.X()) / 2 : (p.X() + ax) / 2;
        const double cy = (toNext ? (p.Y() + n.Y()) / 2 : (p.Y() + ay) / 2) + Pass.Dist1mmY;
        PrintSlopeArrow(Pass, cx, cy, p, *q, ax);
    }
    // Testing i before the decrement ends the loop at index 1 and also copes with an empty list,
    // where size() - 1 would wrap around.
    for (size_t i = P.size(); i-- > 1;) {
        const TSecPoint& p = *P[i];
        const TSecPoint& b = *P[i - 1];
        if (Pass.CompositeSet && p.Road != b.Road)
            continue;
        double ax, ay;
        AxisOf(Section, p, Pass.CompositeSet, ax, ay);
        const TSecPoint* q = nextOnOutline(&p, -1);
        if (!(p.X() > ax + Eps) || !q)
            continue;
        const bool toPrev = !(b.X() < ax - Eps);
        const double cx = toPrev ? (p.X() + b.X()) / 2 : (p.X() + ax) / 2;
        const double cy = (toPrev ? (p.Y() + b.Y()) / 2 : (p.Y() + ay) / 2) + Pass.Dist1mmY;
        // The neighbour goes first because it lies before p on the outline; this keeps the
        // argument order of the left side.
        PrintSlopeArrow(Pass, cx, cy, *q, p, ax);
    }
}

namespace {

// Labels one line with its steep slopes and, if withEnds is set, the X of its two ends. Callers
// must have checked the layer, which is used here without a test.
void SlopeRatiosOf(TSheetPass& Pass, const TCurve& line, bool withEnds)
{
    const TSecLayerItem* L = Pass.DL[slSideSlopesDim];
    PrintDiatPage& info = *Pass.Info;
    const double S = Pass.Scale();
    const int32_t n = line.Count();
    if (n == 0)
        return;
    if (!Pass.Draw) {
        if (withEnds)
            for (int32_t i : {0, n - 1}) {
                const std::string t = Fixed(line.GetX(i), L->Decs);
                // The end texts stand upright, so their width raises the top. A point at 100 with
                // a text 0.9 wide at 1:100 needs 100 + 0.2 + 0.9 = 101.1.
                info.LinesRect.Top =
                    std::max(info.LinesRect.Top, line.GetY(i) + 2 * Pass.Dist1mmY + Pass.TextWidth(*L, t));
            }
        return;
    }
    if (!Pass.Output)
        return;
    Pass.UseLayer(*L);
    if (withEnds)
        for (int32_t i : {0, n - 1})
            Pass.Text(*L, Fixed(line.GetX(i), L->Decs), polyra::vcalMiddleLeft, 90, line.GetX(i),
                      line.GetY(i) + Pass.Dist1mmY);
    for (int32_t i = 1; i < n; ++i) {
        const double x0 = line.GetX(i - 1), y0 = line.GetY(i - 1), x1 = line.GetX(i), y1 = line.GetY(i);
        const double ddx = x1 - x0, ddy = y1 - y0;
        const double alpha = NormalizeAngle360(AngleOfVector(ddx, ddy));
        // A quarter turn from the segment's direction gives its normal, along which the label is
        // moved half a millimetre off the line.
        const double r = (alpha + 90) * std::numbers::pi / 180;
        const double lx = (x0 + x1) / 2 + Pass.Dist05mmY * std::cos(r);
        const double ly = (y0 + y1) / 2 + Pass.Dist05mmY * std::sin(r);
        const double dx = std::fabs(ddx), dy = std::fabs(ddy), length = std::hypot(dx, dy);
        double slope = dx <= Eps ? 100000 : dy <= Eps ? 0 : dy / dx * 100;
        if (slope < Eps)
            slope = 0;
        slope = std::min(slope, 100000.0);
        // Flat and vertical segments get no label. With a limit of 10, a segment 3 wide and 2 high
        // has 66.7 percent and is labelled, while a cross fall of 2.5 percent is not.
        if (!(slope > Pass.MaxEpiklish) || slope == 100000)
            continue;
        const std::string text = SlopeRatioText(slope);
        // A text longer than its segment would run over the neighbouring ones, so it is left out.
        if (text.empty() || length < Pass.TextWidth(*L, text))
            continue;
        Pass.Text(*L, text, polyra::vcalBottomMiddle, alpha, lx, ly);
    }
    (void)S;
}

}  // namespace

void PrintSlopeRatios(TSheetPass& Pass, TDiatomh& Section, const TErgasies& Works, bool withEnds)
{
    const TSecLayerItem* L = Pass.DL[slSideSlopesDim];
    TCurve* design = Section.Tex();
    // The labels belong to the line of work 2 and are dropped when that line is not printed.
    if (!L || !L->Printable || !design || design->Count() == 0 || !Works.Ergasia(2).PrintLine)
        return;
    SlopeRatiosOf(Pass, *design, withEnds);
}

void PrintSlopeRatiosComposite(TSheetPass& Pass, TDiatomh& Section, const TErgasies& Works)
{
    const TSecLayerItem* L = Pass.DL[slSideSlopesDim];
    if (!L || !L->Printable || !Works.Ergasia(2).PrintLine)
        return;
    // In a composite section several curves can carry the code, so they are labelled one by one,
    // with their end texts.
    for (TCurve* c : Section.Curves)
        if (c->fCode == 1 && c->Count() > 0)
            SlopeRatiosOf(Pass, *c, true);
}

}  // namespace vialtro

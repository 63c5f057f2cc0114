/*
 * Lays out and draws the sheet of one cross-section in world units, running the same steps once to
 * measure and once to draw. PrintDiatomh and PrintTypikh let PrepareCurves pick the curves, adjust
 * LinesRect for axes, reference height and dimensions, and end with a text column that climbs from
 * the lower left. The drawing pass takes its rectangles, HRef and DimY from the page and its
 * ground line from the kept copies, so a section has to be measured before it is drawn. The order
 * of steps matters, because later ones read the rectangle that earlier ones changed.
 */
#include "sections/print/section_sheet.h"

#include "core/real_point.h"
#include "core/text_format.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/road_set_diagrams_read.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/section_index.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// The digits are clamped to 0 to 12, so a negative count is taken as 0; Fixed(1.256, 2) gives
// "1.26".
std::string Fixed(double v, int32_t decs)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decs, 0, 12), v);
    return buf;
}

std::string Formatted(std::string_view format, std::initializer_list<TFormatArg> args)
{
    return FormatText(format, std::span<const TFormatArg>(args.begin(), args.size())).value_or(std::string());
}

// Rejects the Undefined marker as well as infinities and NaN.
bool Known(double v) { return v != Undefined && std::isfinite(v); }

// A null curve, one with fewer than two points and an X where YatX finds no height give Undefined.
double HeightOn(const TCurve* c, double x, int32_t from)
{
    double y = Undefined;
    int32_t idx = -1;
    if (!c || c->Count() < 2 || !c->YatX(x, y, idx, from))
        return Undefined;
    return y;
}

}  // namespace

std::string SheetChainageLine(double Chainage)
{
    return TranslateTextFmt("%s m#CSEC Plot chainage#", {ChainageText(Chainage)});
}

// HAxisFrom picks the source: 1 reads the outline, other values go through the axis record. X is
// in the section's own frame, so RoadAxes takes its shift off before the call.
double TSectionSheet::AxisElevation(const TSheetSet& Set, const IRoadSetDiagramsRead* Diagrams, TDiatomh& Section,
                                    int32_t i, double X) const
{
    const int32_t from = Set.Prefs->HAxisFrom;
    TCurve* ground = Section.Fys();
    if (from == 1) {
        TCurve* outline = Section.TexPer();
        // The lower of two known heights wins, so 100.20 and 99.95 give 99.95. One known height is
        // enough; with none the ground line is used.
        const double a = HeightOn(outline, X, 1), b = HeightOn(outline, X, 2);
        if (Known(a) && Known(b))
            return std::min(a, b);
        if (Known(a))
            return a;
        if (Known(b))
            return b;
        return HeightOn(ground, X, 1);
    }
    const TDAxisRefRec& r = Section.AxesRef[static_cast<size_t>(i)];
    // A record not tied to a diagram carries the elevation itself in Dy. It is returned as it
    // stands, and RoadAxes tests it with Known.
    if (r.YApoDiag != 1)
        return r.Dy;
    // For HAxisFrom 2 Dy is an offset: a diagram value of 100.00 with Dy 0.15 gives 100.15. The
    // value is tested before the addition, as Undefined plus an offset could pass for a height.
    // Without a diagram value the ground line decides.
    double v = Diagrams ? Diagrams->ValueAt(r.YDiag, Section.KmAA()) : Undefined;
    if (Known(v) && from == 2)
        v += r.Dy;
    return Known(v) ? v : HeightOn(ground, X, 1);
}

// Measuring returns the height needed under the lines and draws nothing; drawing returns 0,
// because the room is already part of the rectangles.
double TSectionSheet::RoadAxes(const TSheetSet& Set, const IRoadSetDiagramsRead* Diagrams, TDiatomh& Road,
                               double shift, bool composite, const std::string& RoadName)
{
    const TSecLayerItem& L = *P.DL[slVAxes];
    PrintDiatPage& I = *P.Info;
    // Branch axes that share one X are treated as a single axis, and the elevation is then written
    // at the main one.
    const bool two = Road.DyoKladoi && Road.Axes[0].X != Road.Axes[1].X;
    const auto inside = [&](double x) { return Known(x) && x > I.LinesRect.Left && x < I.LinesRect.Right; };
    const double mainX = Known(Road.Axes[2].X) ? Road.Axes[2].X + shift : Undefined;
    const std::string chainage = ChainageText(Road.GetKmPos());
    const double top = composite ? I.LinesRect.Top - 2 * P.Dist1mmY : I.Rect.Top - P.Dist1mmY;
    double room = 0;
    if (!P.Draw) {
        if (!L.Printable)
            return 0;
        if (inside(mainX)) {
            // The texts stand at 90 degrees, so their width counts as height, with half a
            // millimetre at both ends. At 1:100 a chainage 1.20 wide needs 1.20 + 2 * 0.05 = 1.30.
            // Texts stand side by side, so the longest decides.
            room = P.TextWidth(L, chainage) + 2 * P.Dist05mmY;
            if (!two)
                if (const double y = AxisElevation(Set, Diagrams, Road, 2, mainX - shift); Known(y))
                    room = std::max(room, P.TextWidth(L, Fixed(y, L.Decs)) + 2 * P.Dist05mmY);
        }
        if (two)
            for (int32_t b : {0, 1}) {
                const double x = Road.Axes[static_cast<size_t>(b)].X + shift;
                if (!inside(x))
                    continue;
                if (const double y = AxisElevation(Set, Diagrams, Road, b, x - shift); Known(y))
                    room = std::max(room, P.TextWidth(L, Fixed(y, L.Decs)) + 2 * P.Dist05mmY);
            }
        return room;
    }
    TGenericOutput& out = *P.Output;
    P.UseLayer(L);
    if (inside(mainX)) {
        out.PrnLine(mainX, I.HRef, mainX, top);
        if (L.Printable) {
            P.Text(L, chainage, polyra::vcalBottomLeft, 90, mainX - P.Dist05mmX, I.HRef + P.Dist05mmY);
            if (composite)
                P.Text(L, RoadName, polyra::vcalTopMiddle, 0, mainX - P.Dist05mmX, I.LinesRect.Top - P.Dist1mmY);
            if (!two)
                if (const double y = AxisElevation(Set, Diagrams, Road, 2, mainX - shift); Known(y))
                    P.Text(L, Fixed(y, L.Decs), polyra::vcalTopLeft, 90, mainX + P.Dist05mmX, I.HRef + P.Dist05mmY);
        }
    }
    if (two) {
        // The branch axes take width 10 and line type 2 in place of the layer's pen. This has to
        // follow the main axis, which is drawn with the layer's own pen.
        out.PrnSetPen(L.Color, 10, 2, 1, false);
        for (int32_t b : {0, 1}) {
            const double x = Road.Axes[static_cast<size_t>(b)].X + shift;
            if (!inside(x))
                continue;
            out.PrnLine(x, I.HRef, x, top);
            if (L.Printable)
                if (const double y = AxisElevation(Set, Diagrams, Road, b, x - shift); Known(y))
                    P.Text(L, Fixed(y, L.Decs), polyra::vcalBottomLeft, 90, x - P.Dist1mmX / 2,
                           I.HRef + P.Dist05mmY);
        }
    }
    return 0;
}

void TSectionSheet::PrintReferenceHeight()
{
    const TSecLayerItem& L = *P.DL[slHRef];
    if (!P.Draw || !L.Printable)
        return;
    const PrintDiatPage& I = *P.Info;
    P.UseLayer(L);
    P.Output->PrnPolylineBegin(false);
    P.Output->PrnPolyPoint(I.LinesRect.Left, I.HRef);
    P.Output->PrnPolyPoint(I.LinesRect.Right, I.HRef);
    P.Output->PrnPolylineEnd(0);
    P.Text(L, Formatted("H = %0.*fm", {L.Decs, I.HRef}), polyra::vcalTopRight, 0, I.LinesRect.Right - P.Dist1mmX,
           I.HRef - P.Dist05mmY);
}

// Handles one row of the lower left column. Both passes move y up by the text height plus 1 mm; if
// one of them skipped that, the rows would no longer fit the measured frame.
void TSectionSheet::Line(const TSecLayerItem& L, const std::string& Left, const std::string& Right, double& y) const
{
    PrintDiatPage& I = *P.Info;
    if (P.Draw) {
        P.Text(L, Left, polyra::vcalBottomLeft, 0, I.Rect.Left + P.Dist1mmX, y);
        if (!Right.empty())
            P.Text(L, Right, polyra::vcalBottomRight, 0, I.LinesRect.Left - P.Dist05mmX, y);
    } else {
        // Measuring pushes the frame left until both texts fit. With LinesRect.Left at -12 and
        // texts 3.5 wide together, Rect.Left becomes -15.5 or stays farther left. The margins used
        // in the drawing branch are added once at the end of the pass.
        I.Rect.Left = std::min(I.Rect.Left, I.LinesRect.Left - P.TextWidth(L, Left + Right));
    }
    y += P.TextHeight(L) + P.Dist1mmY;
}

void TSectionSheet::PrintScaleText(double& y)
{
    const TSecLayerItem& L = *P.DL[slKlimaka];
    if (!L.Printable)
        return;
    if (P.Draw)
        P.UseLayer(L);
    Line(L, P.Prefs->ScaleStr + "  " + "1:" + std::to_string(P.Info->ScaleX), {}, y);
    y += P.Dist1mmY;
}

void TSectionSheet::PrintPercentages(const TSheetSet& Set, TDiatomh& Section, double& y)
{
    const TSecLayerItem& L = *P.DL[slPerCent];
    if (!L.Printable)
        return;
    if (P.Draw)
        P.UseLayer(L);
    bool any = false;
    // Shares of zero or less get no row. PosostaName is read with the same index, so the two
    // arrays must keep the same order.
    for (size_t i = 0; i < Section.Pososta.size(); ++i)
        if (Section.Pososta[i] > 0) {
            Line(L, Set.PosostaName[i] + " ", Fixed(Section.Pososta[i], L.Decs) + "%", y);
            any = true;
        }
    if (any)
        y += P.Dist1mmY;
}

void TSectionSheet::PrintQuantities(const TSheetSet& Set, TDiatomh& Section, double& y)
{
    const TSecLayerItem& L = *P.DL[slPosothtes];
    if (!L.Printable || !Set.Works)
        return;
    // Largest legend order first, so that the smallest stands at the top.
    std::vector<const TCalcedSthlh*> entries;
    for (int32_t i = 0; i < Section.CalcedSthles.Count(); ++i)
        entries.push_back(static_cast<const TCalcedSthlh*>(Section.CalcedSthles.GetItem(i)));
    std::vector<const TCalcedSthlh*> ordered;
    // Takes the entry with the largest YpomnhmaOrder until none is left. The strict comparison
    // leaves equal entries in their old order; orders 1, 3, 2 come out as 3, 2, 1 and are written
    // from the bottom up.
    while (!entries.empty()) {
        auto best = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (Set.Works->Sthlh((*it)->sCode).YpomnhmaOrder > Set.Works->Sthlh((*best)->sCode).YpomnhmaOrder)
                best = it;
        ordered.push_back(*best);
        entries.erase(best);
    }
    if (P.Draw)
        P.UseLayer(L);
    bool any = false;
    // A section changed since its last computation: its quantities are
    // that computation's, and the sheet says so above them.
    if (!Section.CalcOk && Section.MeTypikh != 3 && !ordered.empty())
        Line(L, TranslateText("Μη υπολογισμένη"), {}, y);
    for (const TCalcedSthlh* e : ordered) {
        const TSthlhItem& column = Set.Works->Sthlh(e->sCode);
        if (!column.YpomnhmaShow)
            continue;
        // A nonzero kind prints an area and kind 0 a length, both with their additions: Embado
        // 12.5 and ePlus 0.5 print as 13 square metres.
        const std::string value = column.YpomnhmaKind != 0
                                      ? Formatted(" %0.*n  m\u00B2", {L.Decs, e->Embado + e->ePlus})
                                      : Formatted(" %0.*n m", {L.Decs, e->Mhkos + e->mPlus});
        Line(L, column.Name, value, y);
        any = true;
    }
    if (any)
        y += P.Dist1mmY;
}

void TSectionSheet::PrintSectionTitle(const TSheetSet& Set, TDiatomh& Section, double& y)
{
    const TSecLayerItem& L = *P.DL[slSecInfo];
    if (!L.Printable)
        return;
    const std::string chainage = SheetChainageLine(Section.GetKmPos());
    const std::string name = Formatted("%s %s", {P.Prefs->CSecNameStr, Section.Name()});
    if (P.Draw) {
        // Chainage and name share one pen but go to two layers told apart by a suffix, so the
        // layer is switched again before the second row.
        P.Output->SetLayer(L.Name + KmPosLayerSuffix());
        P.Output->PrnSetPen(L.Color, L.LWidth, L.LType, 1, false);
    }
    Line(L, chainage, {}, y);
    if (P.Draw)
        P.Output->SetLayer(L.Name + NameLayerSuffix());
    Line(L, name, {}, y);
    (void)Set;
}

void TSectionSheet::PrintRoadDescription(const TSheetSet& Set, double& y)
{
    const TSecLayerItem& L = *P.DL[slRoadDescription];
    if (!L.Printable || Set.RoadDescription.empty())
        return;
    if (P.Draw)
        P.UseLayer(L);
    Line(L, Set.RoadDescription, {}, y);
}

// Collects the curves to print, with the trimmed ground and the filled land-take outline taking
// the place of the section's own. Those copies belong to GroundCopies and LandTakeCopies, so the
// pointers in mCurves hold only while the map entries do.
bool TSectionSheet::PrepareCurves(const TSheetSet& Set, TDiatomh& Section, bool Draw, std::vector<TCurve*>& mCurves)
{
    PrintDiatPage& I = *P.Info;
    if (!Draw) {
        I.Rect = {};
        // The rectangle starts inside out, so that the first curve measured sets its four sides.
        // It stays so when no curve prints its line, which LinesExtent tests for.
        I.LinesRect = {1e10, -1e10, -1e10, 1e10};
    }
    // The ground is trimmed on a copy: the section keeps its own. The copy
    // of the last measurement stays for the drawing and the band rows.
    TCurve* fys = Section.Fys();
    std::unique_ptr<TCurve>& kept = GroundCopies[&Section];
    // Drawing reuses the copy of the measurement and builds one only when none exists. The
    // trimming below depends on the same flag, so a kept copy is not cut a second time.
    const bool trim = !Draw || !kept;
    if (trim) {
        kept = Section.NewCurveByEKSNoAdd(1, 0, fys->Side());
        fys->CopyTo(kept.get());
        kept->ReCalcLimits();
    }
    TCurve* ground = kept.get();
    TCurve* kat = Section.Kat();
    TCurve* landTake = nullptr;
    if (kat && kat->Count() == 0 && Set.FillLandTake) {
        std::unique_ptr<TCurve>& filled = LandTakeCopies[&Section];
        if (trim || !filled) {
            filled = Section.NewCurveByEKSNoAdd(kat->eCode(), 0, kat->Side());
            kat->CopyTo(filled.get());
            Set.FillLandTake(Section, *filled);
        }
        landTake = filled.get();
    }

    mCurves.clear();
    TCurve* ffys = nullptr;
    for (TCurve* c : Section.Curves) {
        TCurve* printed = c == fys ? ground : c == kat && landTake ? landTake : c;
        // Points are counted on the curve to be printed, so an empty land-take outline is accepted
        // once its filled copy has at least two.
        if (printed->Count() <= 1)
            continue;
        const TErgasiaItem& w = Set.Works->Ergasia(c->eCode());
        if (!w.PrintLine && !w.PrintCoords)
            continue;
        mCurves.push_back(printed);
        if (c->eCode() == 1)
            ffys = printed;
    }
    if (mCurves.empty())
        return false;

    const TPrintPrefs& prefs = *Set.Prefs;
    if (trim && ffys && (prefs.TrimByBank || prefs.TrimByAxis)) {
        double minX = 1e30, maxX = -1e30;
        // The bank limit starts from the outermost points of the other printed curves. The ground
        // is left out, as it would otherwise set its own limit.
        for (TCurve* c : mCurves)
            if (c != ffys) {
                c->ReCalcLimits();
                minX = std::min(minX, c->GetminX());
                maxX = std::max(maxX, c->GetmaxX());
            }
        // A limit that is switched off becomes 1e30, which min passes over, and of two limits the
        // one farther out decides. With the other curves starting at -8, BankAr 5 and AxisAr 15,
        // the limits are -13 and -15, and -15 is taken.
        const double bankL = prefs.TrimByBank && minX < 1e30 ? minX - prefs.BankAr : 1e30;
        const double axisL = prefs.TrimByAxis ? -prefs.AxisAr : 1e30;
        const double left = std::min(bankL, axisL);
        double y = Undefined;
        int32_t idx = -1;
        // Where YatX finds no height at the limit the ground keeps its end. Deleting downwards
        // keeps the remaining indexes valid, and the point left at 0 is then moved onto the limit.
        // For idx 3, points 1 and 0 go and old point 2 becomes the end.
        if (left < 1e30 - 1e-5 && ffys->YatX(left, y, idx, 1) && idx >= 1) {
            for (int32_t k = idx - 2; k >= 0; --k)
                ffys->DeletePoint(k);
            ffys->Point(0).SetX(left);
            ffys->Point(0).SetY(y);
            ffys->ReCalcLimits();
        }
        // The right side mirrors this with max: curves ending at 9 with BankDe 5 and AxisDe 12
        // give 14 and 12, and 14 is taken.
        const double bankR = prefs.TrimByBank && maxX > -1e30 ? maxX + prefs.BankDe : -1e30;
        const double axisR = prefs.TrimByAxis ? prefs.AxisDe : -1e30;
        const double right = std::max(bankR, axisR);
        // Point idx + 1 is the one kept and moved here. With 10 points and idx 6, points 9 and 8
        // are deleted and point 7 becomes the end.
        if (right > -1e30 + 1e-5 && ffys->YatX(right, y, idx, 2) && idx >= 0 && idx + 1 < ffys->Count()) {
            for (int32_t k = ffys->Count() - 1; k > idx + 1; --k)
                ffys->DeletePoint(k);
            TSecPoint& last = ffys->Point(ffys->Count() - 1);
            last.SetX(right);
            last.SetY(y);
            ffys->ReCalcLimits();
        }
    }

    if (!Draw) {
        for (TCurve* c : mCurves) {
            const TErgasiaItem& w = Set.Works->Ergasia(c->eCode());
            // Works can share a layer name; the first one met sets the layer's colour, width and
            // line type.
            if (PrintLayers.KeyExist(w.Layer) >= 0)
                continue;
            auto item = std::make_unique<TSecLayerItem>();
            item->Name = w.Layer;
            item->Caption = w.Layer;
            item->LType = w.LType;
            item->Color = w.Color;
            item->LWidth = w.LWidth;
            item->Printable = true;
            PrintLayers.Add(std::unique_ptr<TKeyItem>(std::move(item)));
        }
        for (TCurve* c : mCurves)
            if (Set.Works->Ergasia(c->eCode()).PrintLine) {
                c->ReCalcLimits();
                I.LinesRect.Left = std::min(I.LinesRect.Left, c->GetminX());
                I.LinesRect.Right = std::max(I.LinesRect.Right, c->GetmaxX());
                I.LinesRect.Bottom = std::min(I.LinesRect.Bottom, c->GetminY());
                I.LinesRect.Top = std::max(I.LinesRect.Top, c->GetmaxY());
            }
        // Saved before the 1 mm margins are added, which keeps it independent of the scale.
        FCurvesExtent = I.LinesRect;
        I.LinesRect.Top += P.Dist1mmY;
        I.LinesRect.Bottom -= P.Dist1mmY;
    }
    return true;
}

bool TSectionSheet::LinesExtent(const TSheetSet& Set, TDiatomh& Section, TRealRect& Extent)
{
    if (!Set.Prefs || !Set.Works)
        return false;
    PrintDiatPage probe;
    // Scale 1 will do because the extent is taken before any scaled margin. The call still counts
    // as a measurement and rebuilds the section's ground copy.
    probe.ScaleX = probe.ScaleY = 1;
    P.Prepare(*Set.Prefs, probe, false, nullptr);
    P.WidthCache = &WidthCache;
    bool ready = true;
    for (const TSecLayerItem* l : P.DL)
        ready = ready && l;
    std::vector<TCurve*> curves;
    ready = ready && PrepareCurves(Set, Section, false, curves);
    // probe is local, so the pass must not keep its address beyond this function.
    P.Info = nullptr;
    // The negated comparisons reject NaN limits along with an inside-out rectangle. Extent is left
    // untouched on failure.
    if (!ready || !(FCurvesExtent.Left <= FCurvesExtent.Right) || !(FCurvesExtent.Bottom <= FCurvesExtent.Top))
        return false;
    Extent = FCurvesExtent;
    return true;
}

void TSectionSheet::PrintDiatomh(const TSheetSet& Set, TDiatomh& Section, PrintDiatPage& Info, bool Draw,
                                 TGenericOutput* Output)
{
    if (!Set.Prefs || !Set.Works || (Draw && !Output))
        return;
    P.Prepare(*Set.Prefs, Info, Draw, Output);
    P.WidthCache = &WidthCache;
    P.MaxEpiklish = Set.MaxEpiklish;
    P.CompositeSet = Set.CompositeSet;
    // Later steps use layers without testing them, so one that is absent ends the pass before Info
    // is changed.
    for (const TSecLayerItem* l : P.DL)
        if (!l)
            return;
    PrintDiatPage& I = Info;
    std::vector<TCurve*> mCurves;
    if (!PrepareCurves(Set, Section, Draw, mCurves))
        return;

    // Axes.
    if (Section.Composite && Section.SubDiats && Section.SubDiats->Diat) {
        // The roads' texts share one strip under the lines, so the largest room counts and not the
        // sum: 1.3 and 1.6 give 1.6.
        double room = 0;
        for (int32_t i = 0; i < Section.SubDiats->Diat->Count(); ++i) {
            const TDiatJoinOrderItem* link = Section.SubDiats->DiatRec(i);
            if (!link || !link->Valid || !link->Diatomh)
                continue;
            TDiatomh& road = *link->Diatomh;
            const IRoadSetDiagramsRead* diagrams = Set.RoadDiagrams ? Set.RoadDiagrams(link->RoadId) : nullptr;
            const std::string name = Set.RoadSetName ? Set.RoadSetName(link->RoadId) : std::string();
            room = std::max(room, RoadAxes(Set, diagrams, road, road.DistFromMain, true, name));
        }
        if (!Draw)
            I.LinesRect.Bottom -= room;
    } else {
        const double room = RoadAxes(Set, Set.Diagrams, Section, 0, false, {});
        if (!Draw)
            I.LinesRect.Bottom -= room;
    }

    if (!Draw) {
        // HRef is a whole number at or below the room for the axis texts: 97.6 less 1.3 is 96.3
        // and gives 96. The bottom then drops by the height text and its gaps, at 1:100 with a
        // text height of 0.25 to 95.65.
        I.LinesRect.Bottom = std::floor(I.LinesRect.Bottom);
        I.HRef = I.LinesRect.Bottom;
        I.LinesRect.Bottom = I.HRef - P.Dist05mmY - P.TextHeight(*P.DL[slHRef]) - P.Dist05mmY;
    }

    PrintDimensions(P, Section);
    if (Section.Composite)
        PrintSlopeRatiosComposite(P, Section, *Set.Works);
    else
        PrintSlopeRatios(P, Section, *Set.Works, true);
    PrintReferenceHeight();
    if (Draw)
        for (TCurve* c : mCurves)
            if (Set.Works->Ergasia(c->eCode()).PrintLine)
                c->PrintTo(*Output);
    PrintCoordBands(P, BandRows[&Section], mCurves, *Set.Works, PrintLayers);

    // Rows are written from the bottom up, so the calls run in the reverse of the reading order on
    // the sheet.
    double y = I.LinesRect.Bottom + P.Dist1mmY;
    PrintScaleText(y);
    PrintPercentages(Set, Section, y);
    PrintQuantities(Set, Section, y);
    PrintSectionTitle(Set, Section, y);
    PrintRoadDescription(Set, y);
    if (!Draw) {
        // A column taller than the drawing raises the frame, and the left side gets the margins
        // that Line leaves out of its width.
        I.Rect.Top = std::max(I.Rect.Top, y);
        I.Rect.Left -= P.Dist1mmX + P.Dist05mmX;
        return;
    }
    const TSecLayerItem& box = *P.DL[slBoxes];
    P.UseLayer(box);
    Output->PrnRectangle(I.Rect.Left, I.Rect.Top, I.Rect.Right, I.Rect.Bottom, false);
}

// Lowers LinesRect.Bottom itself while measuring, where RoadAxes leaves that to its caller.
// Drawing adds lines without texts.
void TSectionSheet::PrintTypicalAxes(TDiatomh& Section)
{
    const TSecLayerItem& L = *P.DL[slVAxes];
    PrintDiatPage& I = *P.Info;
    const auto inside = [&](double x) { return Known(x) && x > I.LinesRect.Left && x < I.LinesRect.Right; };
    const double mainX = Section.Axes[2].X;
    if (!P.Draw) {
        if (L.Printable && inside(mainX))
            I.LinesRect.Bottom -= P.TextWidth(L, ChainageText(Section.GetKmPos())) + 2 * P.Dist05mmY;
        return;
    }
    TGenericOutput& out = *P.Output;
    P.UseLayer(L);
    if (inside(mainX))
        out.PrnLine(mainX, I.HRef, mainX, I.Rect.Top - P.Dist1mmY);
    if (Section.DyoKladoi && Section.Axes[0].X != Section.Axes[1].X) {
        out.PrnSetPen(L.Color, 10, 2, 1, false);
        for (int32_t b : {0, 1}) {
            const double x = Section.Axes[static_cast<size_t>(b)].X;
            if (inside(x))
                out.PrnLine(x, I.HRef + 2 * P.Dist1mmY, x, I.Rect.Top - 2 * P.Dist1mmY);
        }
    }
}

void TSectionSheet::PrintTypicalTitle(const TSheetSet& Set, TDiatomh& Section, double& y)
{
    PrintDiatPage& I = *P.Info;
    const TSecLayerItem& L0 = *P.DL[slRoadDescription];
    const TSecLayerItem& L1 = *P.DL[slSecInfo];
    const TSecLayerItem& L7 = *P.DL[slDxH];
    if (!P.Draw) {
        // This sheet has no coordinate bands, so rows from another measurement of the section are
        // dropped. Rect must be set before the first row, because Line only moves its left side
        // outwards.
        BandRows[&Section].clear();
        I.LinesRect.Left -= 1.5 * P.TextHeight(L7);
        I.LinesRect.Right += 1.5 * P.TextHeight(L7);
        I.Rect = I.LinesRect;
    }
    PrintScaleText(y);
    const TTypikh* typ = Set.TypicalOf ? Set.TypicalOf(Section) : nullptr;
    // Without a typical section, or with an id it does not know, the name is empty and the row
    // shows its label alone.
    const auto odoName = [&](int32_t id) {
        const TTypOdostrosia* o = typ ? typ->OdostrosiaById(id) : nullptr;
        return o ? o->Name : std::string();
    };
    const std::string t0 = TranslateText("Τυπ. Διατομή");
    const std::string t1 = typ ? typ->Name() : std::string();
    const std::string t2 = TranslateTextFmt("Αρ.  %s", {odoName(Section.OdoLid)});
    const std::string t3 = TranslateTextFmt("Δεξ. %s", {odoName(Section.OdoRid)});
    if (P.Draw) {
        P.Output->SetLayer(L1.Name);
        P.Output->PrnSetPen(L1.Color, L1.LWidth, L1.LType, 1, false);
    }
    Line(L1, t3, {}, y);
    Line(L1, t2, {}, y);
    if (P.Draw) {
        P.Output->SetLayer(L0.Name + NameLayerSuffix());
        P.Output->PrnSetPen(L0.Color, L0.LWidth, L0.LType, 1, false);
    }
    Line(L0, t1, {}, y);
    Line(L0, t0, {}, y);
}

void TSectionSheet::PrintTypikh(const TSheetSet& Set, TDiatomh& Section, PrintDiatPage& Info, bool Draw,
                                TGenericOutput* Output)
{
    if (!Set.Prefs || !Set.Works || (Draw && !Output))
        return;
    P.Prepare(*Set.Prefs, Info, Draw, Output);
    P.WidthCache = &WidthCache;
    P.MaxEpiklish = Set.MaxEpiklish;
    // P serves both sheets. A flag left over from a composite set would make PrintDimensions
    // reserve room for road names.
    P.CompositeSet = false;
    for (const TSecLayerItem* l : P.DL)
        if (!l)
            return;
    PrintDiatPage& I = Info;
    std::vector<TCurve*> mCurves;
    if (!PrepareCurves(Set, Section, Draw, mCurves))
        return;
    PrintTypicalAxes(Section);
    if (!Draw) {
        I.LinesRect.Bottom = std::floor(I.LinesRect.Bottom);
        // No reference line is drawn on this sheet, but the axis lines still start from HRef.
        I.HRef = I.LinesRect.Bottom;
        I.LinesRect.Bottom = I.HRef - P.Dist05mmY - P.TextHeight(*P.DL[slHRef]) - P.Dist05mmY;
    }
    PrintDimensions(P, Section);
    PrintSlopeRatios(P, Section, *Set.Works, false);
    if (Draw)
        for (TCurve* c : mCurves)
            if (Set.Works->Ergasia(c->eCode()).PrintLine)
                c->PrintTo(*Output);
    double y = I.LinesRect.Bottom + P.Dist1mmY;
    PrintTypicalTitle(Set, Section, y);
    if (!Draw) {
        I.Rect.Top = std::max(I.Rect.Top, y);
        I.Rect.Left -= P.Dist1mmX + P.Dist05mmX;
        return;
    }
    const TSecLayerItem& box = *P.DL[slBoxes];
    if (box.Printable) {
        P.UseLayer(box);
        Output->PrnRectangle(I.Rect.Left, I.Rect.Top, I.Rect.Right, I.Rect.Bottom, false);
    }
}

}  // namespace vialtro

// A road on a plan print page: its fills, ticks, polygon, labels, radii,
// widenings, station and chainage annotation, vertex tables and
// structures, as its print options say.
#include "road/road.h"

#include "core/text_helpers.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/generic_output.h"
#include "graphics/layer_view_vars.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/print/print_helpers.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>
#include <string>

namespace vialtro {

namespace {

constexpr int32_t DxfOutputDriver = 3;

double Rad(double deg) { return deg * M_PI / 180; }

bool IsDxf(const TGenericOutput& out) { return out.Driver == DxfOutputDriver; }

// Rounds to whole hundreds, halves to the even hundred.
double RoundToHundreds(double v) { return std::nearbyint(v / 100) * 100; }

}  // namespace

// Gives the turn of the page lying over a point. It is 0 for DXF output and where no page hook is
// set, so texts there keep their plain angles.
double TRoad::PrintPageAngleAt(double X, double Y) const
{
    const TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || IsDxf(*out) || !RoadHooks().PrintPageAngle)
        return 0;
    return RoadHooks().PrintPageAngle(*this, X, Y);
}

// Prints in layers from the ground up: filled areas first, then lines and texts over them, with
// vertex tables and structures at the end. Moving the fill later would cover what is already
// drawn.
void TRoad::Print()
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || !PrintOptions.Print)
        return;
    const TRoadPrintOptions& o = PrintOptions;
    const double m = roadprint::PaperMillimetre(*this);
    if (o.FilledRoad && !IsDxf(*out))
        PrintRoadFilled();
    PreCalcPranh(true, true);
    PreCalcPranh(false, true);
    if (o.LineOptions[0].Print && !PIList.empty()) {
        roadprint::UseLineItem(*this, *out, o.LineOptions[0]);
        out->PrnPolylineBegin(false);
        for (const auto& pi : PIList)
            out->PrnPolyPoint(pi->X, pi->Y);
        out->PrnPolylineEnd(0);
        for (const auto& pi : PIList)
            out->PrnPoint(pi->X, pi->Y, 0, 1, psSquare);
    }
    if (o.LetterOptions[0].Print) {
        roadprint::UseTextItem(*this, *out, o.LetterOptions[0]);
        // The page's turn is negated so that the vertex name reads level on a turned page.
        for (const auto& pi : PIList)
            roadprint::PrintText(*out, o.LetterOptions[0], pi->TopLabel, polyra::vcalBottomLeft,
                                 -PrintPageAngleAt(pi->X, pi->Y), pi->X, pi->Y, m);
    }
    if (o.LineOptions[14].Print)
        PrintRadii();
    PrintDiaplats();
    if (o.LetterOptions[1].Print)
        PrintDiaplaceNames();
    if (o.LetterOptions[5].Print)
        PrintDiaplaceDistances();
    if (o.LetterOptions[2].Print)
        PrintChainages();
    // Tables need both their frame and their text item switched on. Only DXF output with
    // BlockTables asks for mode 3; all others get 0 and are drawn directly.
    if (Calculated && o.LineOptions[15].Print && o.LetterOptions[3].Print)
        PrintPinakakia(IsDxf(*out) && o.BlockTables ? 3 : 0);
    PrintTexnika();
}

void TRoad::PrintRoadFilled()
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out)
        return;
    const TRoadPrintOptions& o = PrintOptions;
    // The lines' own print leaves their drawing points unfilled: the areas
    // are built from points made afresh, the same on every page.
    ResetParlinesDraw();
    // Takes the first line if the road has it and otherwise the second, so -52 is preferred to
    // -51. The result is null when neither exists, which the callers test.
    auto line = [this](int a, int b) {
        TParLine* l = ParLineByID(a);
        return l ? l : ParLineByID(b);
    };
    auto brush = [&](const TLinesPrintOption& item) {
        out->SetLayer(LayerWithSuffixDxf(item.Layer));
        out->PrnSetPen(item.Color, item.LnWidth, item.LnType, 1.0, false);
        out->PrnSetBrush(item.Color, nullptr);
    };
    TParLine* odoL = line(-52, -51);
    TParLine* odoR = line(52, 51);
    if (o.LineOptions[21].Print && odoL && odoR) {
        brush(o.LineOptions[21]);
        PrintParLinesPolygon(odoL, odoR);
    }
    if (o.LineOptions[22].Print) {
        TParLine* katL = line(-102, -101);
        TParLine* katR = line(102, 101);
        brush(o.LineOptions[22]);
        // Each side is filled on its own: a road lacking the lines of one side still gets the
        // other. The carriageway fill above needs both of its edges.
        if (katL && odoL)
            PrintParLinesPolygonRuns(katL, odoL);
        if (odoR && katR)
            PrintParLinesPolygonRuns(odoR, katR);
    }
    const auto& settings = RoadServices().RoadViewSettings;
    const TRoadLayerViewVars* vars = settings ? settings(*this) : nullptr;
    // Without view settings the layer counts as visible, so the option alone decides.
    if (o.LineOptions[23].Print && (!vars || vars->PranhVisible)) {
        brush(o.LineOptions[23]);
        TParLine* a = ParLineByID(-121);
        TParLine* b = ParLineByID(-111);
        if (a && b)
            PrintParLinesPolygon(a, b);
        a = ParLineByID(111);
        b = ParLineByID(121);
        if (a && b)
            PrintParLinesPolygon(a, b);
    }
    // Reset again on leaving, so that the points made for the areas are not carried into what is
    // printed next.
    ResetParlinesDraw();
}

// Sets the pen once for all vertices. PrintPIRadii and PrintRadiusLine leave it as they find it,
// so a direct call to either draws with whatever pen is current. The first and last vertex are
// left out; a road of two vertices prints nothing.
void TRoad::PrintRadii()
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || !Calculated)
        return;
    roadprint::UseLineItem(*this, *out, PrintOptions.LineOptions[14]);
    for (int i = 1; i < PICount() - 1; ++i)
        PrintPIRadii(i);
}

void TRoad::PrintPIRadii(int iKor)
{
    const TRoadPI* pi = iPI(iKor);
    if (!pi)
        return;
    for (int k = 0; k < pi->ElementCount(); ++k) {
        const TKorElement* e = pi->Element(k);
        // The negated test skips zero and negative lengths and also a NaN length.
        if (!(e->Length > 0))
            continue;
        const auto* arc = dynamic_cast<const TGeneralCycleElement*>(e);
        const auto* tr = dynamic_cast<const TTransitionFields*>(e);
        // The element type decides which ends get a line to the centre: both for 10, 11 and 12,
        // the start for 21 and 41, the end for 22 and 42. Only type 10 hands over its radius; the
        // 0 given by the others suppresses the caption.
        switch (e->ElementType) {
        case 10:
            if (arc) {
                PrintRadiusLine(e->X1, e->Y1, arc->XO, arc->YO, arc->R);
                PrintRadiusLine(e->X2, e->Y2, arc->XO, arc->YO, arc->R);
            }
            break;
        case 11:
        case 12:
            if (arc) {
                PrintRadiusLine(e->X1, e->Y1, arc->XO, arc->YO, 0);
                PrintRadiusLine(e->X2, e->Y2, arc->XO, arc->YO, 0);
            }
            break;
        case 21:
        case 41:
            if (tr)
                PrintRadiusLine(e->X1, e->Y1, tr->XO, tr->YO, 0);
            break;
        case 22:
        case 42:
            if (tr)
                PrintRadiusLine(e->X2, e->Y2, tr->XO, tr->YO, 0);
            break;
        default:
            break;
        }
    }
}

// Draws from a curve point towards its centre, at most MaxRadLength far. With a limit of 50, a
// centre 30 away is reached and marked with a square; one 300 away gets a line of 50 and no mark,
// as its end is not the centre.
void TRoad::PrintRadiusLine(double X, double Y, double XC, double YC, double Radius)
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(XC) || !std::isfinite(YC))
        return;
    const double d = std::atan2(YC - Y, XC - X);
    double ex = XC, ey = YC;
    if (std::hypot(XC - X, YC - Y) > PrintOptions.MaxRadLength) {
        ex = X + PrintOptions.MaxRadLength * std::cos(d);
        ey = Y + PrintOptions.MaxRadLength * std::sin(d);
        out->PrnLine(X, Y, ex, ey);
    } else {
        out->PrnLine(X, Y, ex, ey);
        out->PrnPoint(ex, ey, 0, 1, psSquare);
    }
    if (Radius > 0) {
        const TLettersPrintOption& t = PrintOptions.LetterOptions[2];
        // Half a millimetre of paper, 0.5 units at scale 1000, lifts the caption off the line at
        // right angles to it.
        const double shift = roadprint::PrintScale(*this) * 0.05 / 100;
        const double tx = ex + shift * std::cos(d + M_PI / 2), ty = ey + shift * std::sin(d + M_PI / 2);
        roadprint::PrintText(*out, t, "R=" + FixedText(Radius, 2), polyra::vcalBottomRight, d * 180 / M_PI, tx, ty);
    }
}

void TRoad::PrintDiaplats()
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || !Calculated)
        return;
    roadprint::UseLineItem(*this, *out, PrintOptions.LineOptions[24]);
    // Counting starts at 1, so the first entry of the list is not drawn here.
    for (size_t i = 1; i < DiaplatList.size(); ++i)
        if (DiaplatList[i]->Valid)
            DiaplatList[i]->Print();
}

namespace {

// The alignment and angle of a text along the axis at azimuth g on a page
// turned by a, as the station distances and chainage marks have them; g
// may turn by 180 degrees for reading.
void AlongAxis(bool right, double& g, double a, polyra::vcTRectAlignment& align, double& angle)
{
    // Here g is left alone and only the text is turned, so the caller's offset along g + 90 stays
    // on one side of the axis. For g = 150 on an unturned page the angle is 330, and the top
    // alignment keeps the text clear of the axis.
    if (right) {
        if (std::cos(Rad(g + a)) < 0) {
            align = polyra::vcalTopMiddle;
            angle = g + 180;
        } else {
            align = polyra::vcalBottomMiddle;
            angle = g;
        }
    } else {
        // Here g itself turns, and the caller's offset changes sides with it: 150 becomes -30, so
        // the text moves from direction 240 to 60 and keeps its bottom alignment.
        if (std::cos(Rad(g + a)) < 0)
            g -= 180;
        align = polyra::vcalBottomMiddle;
        angle = g;
    }
}

}  // namespace

// Writes each station's name beside a short tick on the axis, then in a second pass the zone
// lines. The passes are separate because text and lines need different layers and pens.
void TRoad::PrintDiaplaceNames()
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || DiaPlaceList.empty())
        return;
    const TRoadPrintOptions& o = PrintOptions;
    const TLettersPrintOption& t = o.LetterOptions[1];
    const double m = roadprint::PaperMillimetre(*this);
    roadprint::UseTextItem(*this, *out, t);
    for (const auto& d : DiaPlaceList) {
        double x = 0, y = 0;
        int kor = -1, el = -1;
        double g = ItemsofAxis(d->KiloPos, x, y, kor, el, -1);
        if (kor <= 0)
            continue;
        const double a = PrintPageAngleAt(x, y);
        const double turn = o.DiaVert ? 90 : 0;
        polyra::vcTRectAlignment align = polyra::vcalBottomMiddle;
        double angle = g, disp = d->KatPlatosLeft;
        // Tests whether the text would read backwards on the page. With DiaVert and g = 100 it
        // would: the right-hand layout keeps g and ends at 280 + 90 = 370, the other takes g to
        // -80 and ends at 10, the same direction.
        const bool flip = std::cos(Rad(g + a + turn)) < 0;
        if (o.DiatomesRight) {
            if (o.DiaVert)
                align = flip ? polyra::vcalMiddleRight : polyra::vcalMiddleLeft;
            else
                align = flip ? polyra::vcalTopMiddle : polyra::vcalBottomMiddle;
            angle = flip ? g + 180 : g;
        } else {
            if (flip) {
                g -= 180;
                // Turning g swaps the sides, so the displacement must come from the other side's
                // width.
                disp = d->KatPlatosRight;
            }
            align = o.DiaVert ? polyra::vcalMiddleLeft : polyra::vcalBottomMiddle;
            angle = g;
        }
        angle += turn;
        if (!o.DiaOffRoad)
            disp = 0;
        // The tick is one millimetre long, half on either side of the axis, and the text starts at
        // its g + 90 end. It uses g after a possible turn, so text and tick end move together.
        const double cx = std::cos(Rad(g + 90)) * m / 2, cy = std::sin(Rad(g + 90)) * m / 2;
        out->PrnLine(x + cx, y + cy, x - cx, y - cy);
        std::string text = d->Name;
        if (o.LetterOptions[7].Print)
            text += ": " + StationTextDec(StartKilometer() + d->KiloPos);
        roadprint::PrintText(*out, t, text, align, angle, x + cx, y + cy, disp);
    }
    if (o.LineOptions[19].Print) {
        roadprint::UseLineItem(*this, *out, o.LineOptions[19]);
        for (const auto& d : DiaPlaceList) {
            double x = 0, y = 0;
            int kor = -1, el = -1;
            ItemsofAxis(d->KiloPos, x, y, kor, el, -1);
            if (kor <= 0)
                continue;
            const double z = Rad(d->Azimuth(0, 0));
            // The left width is measured along the station's own azimuth and the right width
            // against it, so the two may differ.
            out->PrnLine(x + Options.DiaZoneWidthLeft * std::cos(z), y + Options.DiaZoneWidthLeft * std::sin(z),
                         x - Options.DiaZoneWidthRight * std::cos(z), y - Options.DiaZoneWidthRight * std::sin(z));
        }
    }
}

// Writes the distance between neighbouring stations at the middle of their interval. Fewer than
// two stations leave no interval.
void TRoad::PrintDiaplaceDistances()
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || DiaPlaceList.size() < 2)
        return;
    const TLettersPrintOption& t = PrintOptions.LetterOptions[5];
    const double m = roadprint::PaperMillimetre(*this);
    const TProject* project = Project();
    const int acc = project && project->Prefs ? std::clamp(project->Prefs->PrnRoadLengthAcc, 0, 12) : 2;
    roadprint::UseTextItem(*this, *out, t);
    for (size_t i = 1; i < DiaPlaceList.size(); ++i) {
        const double s1 = DiaPlaceList[i - 1]->KiloPos, s2 = DiaPlaceList[i]->KiloPos;
        double x = 0, y = 0;
        int kor = -1, el = -1;
        double g = ItemsofAxis((s1 + s2) / 2, x, y, kor, el, -1);
        if (kor < 0)
            continue;
        polyra::vcTRectAlignment align;
        double angle = 0;
        // Must come before the text is placed: it may turn g, and the offset below relies on the
        // turned value.
        AlongAxis(PrintOptions.DiatomesRight, g, PrintPageAngleAt(x, y), align, angle);
        const double dist = s2 - s1;
        const std::string text = FixedText(dist, acc);
        const double width = out->PrnStringSize(text, t.FontName, roadprint::StylesOf(t), t.Size, 0).X;
        // A text as wide as its interval or wider is left out: an interval of 12 units cannot take
        // a text of 15. Equal chainages give 0 and drop out as well.
        if (!(dist > width))
            continue;
        roadprint::PrintText(*out, t, text, align, angle, x + m * std::cos(Rad(g + 90)), y + m * std::sin(Rad(g + 90)));
    }
}

// Marks round chainages along the axis. The interval must be positive for the loop to advance, and
// the test also turns away NaN.
void TRoad::PrintChainages()
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out || !Calculated || !(PrintOptions.EkatometraInterval > 0) || PIList.empty())
        return;
    const TLettersPrintOption& t = PrintOptions.LetterOptions[2];
    const double interval = PrintOptions.EkatometraInterval;
    const double start = StartKilometer();
    const double end = start + iPI(-1)->KKiloPos;
    const double shift = roadprint::PrintScale(*this) * 0.3 / 100;
    roadprint::UseTextItem(*this, *out, t);
    double c = RoundToHundreds(start);
    // Rounding may land before the road begins. With a start of 1234 and an interval of 100, 1200
    // is too early and the first mark is 1300; a start of 1260 rounds to 1300 directly.
    if (c < start)
        c += interval;
    // Bounded: a tiny interval on a long road cannot run away.
    for (int n = 0; c <= end && n < 1000000; ++n, c += interval) {
        double x = 0, y = 0;
        int kor = -1, el = -1;
        // The axis is asked by distance from the road's start, while the text shows the full
        // chainage: mark 1300 on a road starting at 1234 lies at 66.
        double g = ItemsofAxis(c - start, x, y, kor, el, -1);
        if (kor < 0)
            continue;
        out->PrnPoint(x, y, 0, 1, psCircle);
        polyra::vcTRectAlignment align;
        double angle = 0;
        AlongAxis(PrintOptions.DiatomesRight, g, PrintPageAngleAt(x, y), align, angle);
        roadprint::PrintText(*out, t, StationText(c), align, angle, x + shift * std::cos(Rad(g + 90)),
                             y + shift * std::sin(Rad(g + 90)));
    }
}

// Looks at no option and does not ask whether the road is calculated; each structure prints itself
// in list order.
void TRoad::PrintTexnika()
{
    for (const auto& t : Texnika)
        t->Print();
}

}  // namespace vialtro

// The land-take and deck areas of a road as table rows and filled outlines,
// the outline of the area between two lines, and a constant-width line
// between two chainages.
#include "core/shared_tools.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "geometry/space_helpers.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/polygon_pattern_library.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"

#include <cmath>
#include <initializer_list>

namespace vialtro {

namespace {

std::string Fmt(std::string_view format, std::initializer_list<TFormatArg> args)
{
    return FormatText(format, std::span<const TFormatArg>(args.begin(), args.size())).value_or(std::string());
}

// A name for a row of "; "-separated fields: in double quotes (with inner
// quotes doubled) when it holds the separator, a quote or a line break.
std::string RowField(const std::string& text)
{
    return text.find_first_of(";\"\r\n") == std::string::npos ? text : CsvQuoted(text);
}

double OutlineArea(const TDrawPntArray& points, int count)
{
    ClearPointBuffer();
    for (int i = 0; i < count; ++i)
        AddToPointBuffer(points[static_cast<size_t>(i)].X, points[static_cast<size_t>(i)].Y);
    return std::abs(PointBufferArea());
}

double LineArea(const TDrawingLine& line)
{
    ClearPointBuffer();
    for (int i = 0; i < line.Count(); ++i)
        AddToPointBuffer(line.GetPointX(i), line.GetPointY(i));
    return std::abs(PointBufferArea());
}

// One outline of the areas: its area, and with a layer the filled line and
// its numbered corner labels (rows into PointList).
double AreaOutline(TRoad& road, TParLine* a, TParLine* b, std::vector<std::string>& PointList, bool AddDrawings,
                   bool AreaIsSimplified, TDrawingLayer* Layer, double Chord, double labelDist,
                   const std::string& prefix, int32_t color)
{
    if (!a || !b)
        return 0;
    TDrawPntArray points;
    const int count = road.ParLinesToPolygon(true, a, b, points);
    if (count < 3)
        return 0;
    double area = 0;
    if (!AddDrawings || !AreaIsSimplified)
        area = OutlineArea(points, count);
    if (!AddDrawings || !Layer)
        return area;
    TDrawingLine* line = Layer->NewLine();
    line->SetColor(color);
    line->SetPattern(&SolidPolygonPattern());
    for (int i = 0; i < count; ++i)
        line->AddPoint(-1, points[static_cast<size_t>(i)].X, points[static_cast<size_t>(i)].Y, 0, false);
    line->SetClosed(true);
    line->Simplify(Chord);
    if (AreaIsSimplified)
        area = LineArea(*line);
    const int n = line->Count();
    for (int k = 0; k < n; ++k) {
        const TRealPoint v{line->GetPointX(k), line->GetPointY(k)};
        const int prev = (k + n - 1) % n, next = (k + 1) % n;
        const double t = AngleOfVector(line->GetPointX(prev) - line->GetPointX(next),
                                       line->GetPointY(prev) - line->GetPointY(next));
        const TRealPoint at = PolarPoint(v, labelDist, t - 90);
        const std::string text = prefix + std::to_string(k + 1);
        TDrawingString* label = Layer->NewString();
        label->SetX(at.xi);
        label->SetY(at.yi);
        label->SetText(text);
        PointList.push_back(Fmt("%s; %f; %f", {RowField(text), at.xi, at.yi}));
    }
    return area;
}

}  // namespace

int TRoad::ParLinesToPolygon(bool Lod, TParLine* Line1, TParLine* Line2, TDrawPntArray& Points) const
{
    Points.clear();
    // The print level of detail replaces the screen's points for a while:
    // the screen's are made again on the next paint, not taken from a cache
    // that a print level overwrote.
    auto take = [Lod](TParLine& line) {
        line.PrnLod = Lod;
        line.FillForDraw();
        if (Lod) {
            line.PrnLod = false;
            line.LastLodDist = -1;
        }
    };
    if (Line1) {
        take(*Line1);
        if (Line1->LodPntCount > 1)
            Points.assign(Line1->LodPnt.begin(), Line1->LodPnt.begin() + Line1->LodPntCount);
    }
    if (Line2) {
        take(*Line2);
        if (Line2->LodPntCount > 1)
            for (int i = Line2->LodPntCount - 1; i >= 0; --i)
                Points.push_back(Line2->LodPnt[static_cast<size_t>(i)]);
    }
    return static_cast<int>(Points.size());
}

void TRoad::CalcEmvadaKatalipsis(std::vector<std::string>& AreaList, std::vector<std::string>& PointList,
                                 bool AddDrawings, bool AreaIsSimplified, TDrawingLayer* Layer, double Chord,
                                 double TextDist, const std::string& Prefix1, const std::string& Prefix2)
{
    const std::string header = TranslateText("Α/Α; X; Y");
    PointList.emplace_back();
    PointList.push_back(RowField(Name()));
    PointList.push_back(header);
    const double take = AreaOutline(*this, ParLineByID(-121), ParLineByID(121), PointList, AddDrawings,
                                    AreaIsSimplified, Layer, Chord, 4 * TextDist, Prefix1, 16538660);
    PointList.emplace_back();
    PointList.push_back(header);
    const auto deckLine = [this](int id) {
        TParLine* line = ParLineByID(id);
        return line ? line : ParLineByID(id < 0 ? -101 : 101);
    };
    const double deck = AreaOutline(*this, deckLine(-102), deckLine(102), PointList, AddDrawings, AreaIsSimplified,
                                    Layer, Chord, TextDist, Prefix2, 16579668);
    AreaList.push_back(Fmt("%s; %f; %f", {RowField(Name()), take, deck}));
}

TParLine* TRoad::MakeParLineBetween(double myXth1, double myXth2, double W1, int myId)
{
    TParLine* line = NewParLine(myId);
    line->Xth1 = myXth1;
    line->Xth2 = myXth2;
    line->w = W1;
    for (double x : {myXth1, myXth2}) {
        TParPoint* p = line->NewPoint();
        p->_SetID1(2);
        p->_SetID2(2);
        p->FollowAxis = true;
        p->_SetXth(x);
        p->_SetW(W1);
    }
    line->_LType = 2;
    line->_LTypeFactor = 0.5;
    line->ResetDrawing();
    return line;
}

TParLine* TRoad::MakeParLineBetween(TRealPoint P1, TRealPoint P2, int myId)
{
    double d1 = 0, d2 = 0;
    const double x1 = KmPosOfPoint(P1, d1);
    const double x2 = KmPosOfPoint(P2, d2);
    if (x1 == Undefined || x2 == Undefined || !(std::abs(d1 - d2) <= 0.01))
        return nullptr;
    return MakeParLineBetween(x1, x2, d1, myId);
}

}  // namespace vialtro

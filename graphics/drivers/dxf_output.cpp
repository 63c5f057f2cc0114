#include "graphics/drivers/dxf_output.h"

#include "engine/vectors.h"
#include "graphics/drivers/aci_colors.h"
#include "graphics/drivers/device_clip.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "core/codepage.h"
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/colors.h"
#include "engine/line_pattern.h"
#include "engine/polygon_clip_2d.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

constexpr double RadToDeg = 180.0 / std::numbers::pi;
constexpr const char* IsoLineTypes[] = {"ACAD_ISO02W100", "ACAD_ISO03W100", "ACAD_ISO10W100", "ACAD_ISO14W100",
                                        "ACAD_ISO07W100"};

// The name of a pattern as the DXF file holds it: one line, no commas.
std::string HatchNameOf(const TPolygonPattern& p)
{
    std::string name = DxfSingleLineText(p.Name);
    std::erase(name, ',');
    return name.empty() ? std::string("PATTERN") : name;
}

}  // namespace

TDxfOutput::TDxfOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
                       TAcadVersion aAcadVersion)
    : TDxfOutput(AProject, std::move(aDefaultLayer), std::move(aFileName), aAcadVersion,
                 DxfTemplatePath(aAcadVersion))
{
}

TDxfOutput::TDxfOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
                       TAcadVersion aAcadVersion, const std::filesystem::path& TemplateFile)
    : TGenericOutput(AProject), DXF(std::make_unique<TDXF>(aAcadVersion, TemplateFile)),
      FileName(std::move(aFileName)), CurEntitities(DXF->Entities), DefaultLayer(std::move(aDefaultLayer)),
      PatternExportFolder(ExportFolder)
{
    Driver = 3;
}

TDxfOutput::~TDxfOutput() = default;

// ---- pen, brush, line types

std::string TDxfOutput::LineTypeToString(int32_t ALineType, double& scaleSuggestion) const
{
    scaleSuggestion = 1;
    if (const TLineType* t = LineTypeByNumber(ALineType); t && DXF->LineTypeLoaded(t->Name))
        return t->Name;
    scaleSuggestion = 100;
    if (ALineType >= 2 && ALineType <= 6)
        return IsoLineTypes[ALineType - 2];
    return "CONTINUOUS";
}

int32_t TDxfOutput::LineWeightToInteger(double ALineWeight)
{
    static constexpr int32_t Weights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                          53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    const double w = std::isfinite(ALineWeight) ? std::round(ALineWeight) : 0.0;
    int32_t best = Weights[0];
    for (int32_t c : Weights)
        if (std::fabs(c - w) < std::fabs(best - w))
            best = c;
    return best;
}

void TDxfOutput::DriverPen()
{
    DXF->SetColor(RgbToAciColor(polyra::vcSwapRedBlue(curColor)));
    double suggestion = 1;
    DXF->SetLineType(LineTypeToString(curLineType, suggestion));
    DXF->SetLineFactor(1, curLineTypeScale / suggestion);
}

void TDxfOutput::DriverBrush()
{
    DXF->SetColor(RgbToAciColor(polyra::vcSwapRedBlue(curFillColor)));
    if (!curFillStyle || curFillStyle->Tag != ppGeometric)
        return;
    if (std::find(HatchList.begin(), HatchList.end(), curFillStyle) == HatchList.end())
        HatchList.push_back(curFillStyle);
    // The document carries the pattern's lines for its HATCH records.
    const std::string name = HatchNameOf(*curFillStyle);
    if (!DXF->HatchesDef.FindHatch(name)) {
        const size_t before = DXF->HatchesDef.Paterns.size();
        DXF->HatchesDef.LoadFromText(WritePatDefinition(*curFillStyle));
        auto& list = DXF->HatchesDef.Paterns;
        if (list.size() == before)
            DXF->HatchesDef.AddHatch();
        list.resize(before + 1);
        list.back()->Name = name;
    }
}

bool TDxfOutput::Fills() const { return curFillStyle && curFillStyle->Tag != ppNone; }

void TDxfOutput::HatchOf(TDXF_Boundary_Entity& Boundary)
{
    DriverBrush();
    Boundary.BoundaryOnly = FillWithoutOutline;
    const std::string name = curFillStyle->Tag == ppGeometric ? HatchNameOf(*curFillStyle) : "SOLID";
    Boundary.HatchFill(name, curFillStyle->Scale * curFillStyleScale, curFillStyle->Angle + curFillStyleAngle);
}

void TDxfOutput::DriverLine(double X1, double Y1, double X2, double Y2)
{
    if (DoPaging && !ClipLine(X1, Y1, X2, Y2))
        return;
    DXFPolyline = &CurEntitities->AddPolyLine();
    DXFPolyline->AddPoint(X1, Y1 * ratio, 0);
    DXFPolyline->AddPoint(X2, Y2 * ratio, 0);
}

void TDxfOutput::DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle,
                                  double StartAngle, double EndAngle)
{
    if (!OnPage(X, Y))
        return;
    const double sweep = EndAngle - StartAngle;
    if (RadiusX == RadiusY) {
        if (std::fabs(sweep) >= 2 * std::numbers::pi) {
            CurEntitities->AddCircle(X, Y * ratio, RadiusX);
            return;
        }
        double a1 = (StartAngle + Angle) * RadToDeg, a2 = (EndAngle + Angle) * RadToDeg;
        if (sweep < 0)
            std::swap(a1, a2);
        CurEntitities->AddArc(X, Y * ratio, RadiusX, a1, a2);
        return;
    }
    TDXF_Entity_Ellipse& e = CurEntitities->AddEllipse(X, Y * ratio, RadiusX, RadiusY);
    e.Rotate = Angle * RadToDeg;
    e.StartAngle = std::min(StartAngle, EndAngle) * RadToDeg;
    e.EndAngle = std::max(StartAngle, EndAngle) * RadToDeg;
    if (std::fabs(sweep) >= 2 * std::numbers::pi) {
        e.StartAngle = 0;
        e.EndAngle = 360;
    }
    // The major radius first turns the parameters by a quarter.
    if (RadiusY > RadiusX && std::fabs(sweep) < 2 * std::numbers::pi) {
        e.StartAngle -= 90;
        e.EndAngle -= 90;
    }
}

// ---- polylines

void TDxfOutput::PrnPolylineBegin(bool Closed)
{
    TGenericOutput::PrnPolylineBegin(Closed);
    DriverPen();
    CompositeEmuOn = false;
    if (DxfExportCompositeLinetypes) {
        const TLineType* t = LineTypeByNumber(curLineType);
        const bool held = (t && DXF->LineTypeLoaded(t->Name)) || (curLineType >= 1 && curLineType <= 6);
        if (!held && t && t->Pattern && t->Pattern->Composite && t->Pattern->Axis > 1)
            CompositeEmuOn = true;
    }
    if (CompositeEmuOn) {
        DXFPolyline = nullptr;
        return;
    }
    if (DoPaging) {
        // Written when it ends, cut to the page.
        DXFPolyline = nullptr;
        FPageLine.clear();
        FPageLineOpen = true;
        FPageLine3D = false;
        FPageLineClosed = Closed;
        return;
    }
    DXFPolyline = &CurEntitities->AddPolyLine();
    DXFPolyline->Closed = Closed;
}

void TDxfOutput::PrnPolyPoint(double X, double Y) { PrnPolyPointEx(X, Y, 0); }

void TDxfOutput::PrnPolyPointEx(double X, double Y, double Bulge)
{
    if (FPageLineOpen && !FPageLine3D && !CompositeEmuOn) {
        FPageLine.push_back({X, Y, 0, Bulge});
        return;
    }
    if (CompositeEmuOn || !DXFPolyline) {
        TGenericOutput::PrnPolyPointEx(X, Y, Bulge);
        return;
    }
    DXFPolyline->AddPoint(X, Y * ratio, Bulge);
}

void TDxfOutput::PrnPolylineEnd(double Elevation)
{
    if (CompositeEmuOn) {
        // The dashes and shapes of the line type, through DriverLine and
        // DriverEllipseArc; the outline's own closing flag closes it.
        TGenericOutput::PrnPolylineEnd(Elevation);
        CompositeEmuOn = false;
        DXFPolyline = nullptr;
        return;
    }
    if (FPageLineOpen && !FPageLine3D) {
        WritePageLine(Elevation);
        return;
    }
    if (!DXFPolyline)
        return;
    DXFPolyline->Elevation = Elevation;
    if (Fills())
        HatchOf(*DXFPolyline);
}

void TDxfOutput::PrnPolygonBegin()
{
    PrnPolylineBegin(false);
    // The outline this begin started, whether a DXF polyline or the
    // collected points of an exploded line type.
    if (CompositeEmuOn)
        PolylineClosed = true;
    else if (FPageLineOpen)
        FPageLineClosed = true;
    else
        DXFPolyline->Closed = true;
}

void TDxfOutput::PrnPolygonEnd() { PrnPolylineEnd(0); }

void TDxfOutput::PrnPolyline3DBegin(bool Closed)
{
    TGenericOutput::PrnPolyline3DBegin(Closed);
    DriverPen();
    if (DoPaging) {
        DXFPolyline3D = nullptr;
        FPageLine.clear();
        FPageLineOpen = true;
        FPageLine3D = true;
        FPageLineClosed = Closed;
        return;
    }
    DXFPolyline3D = &CurEntitities->AddPolyLine3D();
    DXFPolyline3D->Closed = Closed;
}

void TDxfOutput::PrnPolyPoint3D(double X, double Y, double Z) { PrnPolyPoint3DEx(X, Y, Z, 0); }

void TDxfOutput::PrnPolyPoint3DEx(double X, double Y, double Z, double Bulge)
{
    if (FPageLineOpen && FPageLine3D) {
        FPageLine.push_back({X, Y, Z, Bulge});
        return;
    }
    if (DXFPolyline3D)
        DXFPolyline3D->AddPoint(X, Y * ratio, Z, Bulge);
}

void TDxfOutput::PrnPolyline3DEnd()
{
    if (FPageLineOpen && FPageLine3D) {
        WritePageLine(0);
        return;
    }
    if (DXFPolyline3D && Fills())
        HatchOf(*DXFPolyline3D);
}

// ---- single entities

// ---- the page

void TDxfOutput::ClipToPage(const TPageFrame& Page)
{
    PageFrame = Page;
    DoPaging = true;
}

void TDxfOutput::NoPageClip() { DoPaging = false; }

void TDxfOutput::ToPageFrame(double X, double Y, double& U, double& V) const
{
    RotatePoint(PageFrame.Xc, PageFrame.Yc, X, Y, PageFrame.Angle, U, V);
}

void TDxfOutput::FromPageFrame(double U, double V, double& X, double& Y) const
{
    RotatePoint(PageFrame.Xc, PageFrame.Yc, U, V, -PageFrame.Angle, X, Y);
}

bool TDxfOutput::OnPage(double X, double Y) const
{
    if (!DoPaging)
        return true;
    double u = 0, v = 0;
    ToPageFrame(X, Y, u, v);
    return u >= PageFrame.X1 && u <= PageFrame.X2 && v >= PageFrame.Y1 && v <= PageFrame.Y2;
}

bool TDxfOutput::ClipLine(double& X1, double& Y1, double& X2, double& Y2) const
{
    if (!DoPaging)
        return true;
    double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    ToPageFrame(X1, Y1, u1, v1);
    ToPageFrame(X2, Y2, u2, v2);
    const double du1 = u1, dv1 = v1, du2 = u2, dv2 = v2;
    if (!ClipRealLine(PageFrame.X1, PageFrame.Y1, PageFrame.X2, PageFrame.Y2, u1, v1, u2, v2))
        return false;
    // An end the clip left where it was keeps its coordinates exactly.
    if (u1 != du1 || v1 != dv1)
        FromPageFrame(u1, v1, X1, Y1);
    if (u2 != du2 || v2 != dv2)
        FromPageFrame(u2, v2, X2, Y2);
    return true;
}

void TDxfOutput::WritePageLine(double Elevation)
{
    FPageLineOpen = false;
    std::vector<TPageVertex> line = std::move(FPageLine);
    FPageLine.clear();
    if (line.empty())
        return;
    const bool closed = FPageLineClosed && line.size() > 2;
    const bool all = std::all_of(line.begin(), line.end(), [&](const TPageVertex& p) { return OnPage(p.X, p.Y); });
    const auto write = [&](const std::vector<TPageVertex>& piece, bool close) {
        if (piece.size() < 2)
            return;
        if (FPageLine3D) {
            DXFPolyline3D = &CurEntitities->AddPolyLine3D();
            DXFPolyline3D->Closed = close;
            for (const TPageVertex& p : piece)
                DXFPolyline3D->AddPoint(p.X, p.Y * ratio, p.Z, p.Bulge);
            if (Fills())
                HatchOf(*DXFPolyline3D);
            return;
        }
        DXFPolyline = &CurEntitities->AddPolyLine();
        DXFPolyline->Closed = close;
        for (const TPageVertex& p : piece)
            DXFPolyline->AddPoint(p.X, p.Y * ratio, p.Bulge);
        DXFPolyline->Elevation = Elevation;
        if (close && Fills())
            HatchOf(*DXFPolyline);
    };
    if (all) {
        write(line, closed);
        return;
    }
    const auto between = [](const TPageVertex& a, const TPageVertex& b, double x, double y) {
        const double l = std::hypot(b.X - a.X, b.Y - a.Y);
        const double t = l > 0 ? std::hypot(x - a.X, y - a.Y) / l : 0;
        return TPageVertex{x, y, a.Z + (b.Z - a.Z) * t, 0};
    };
    if (closed && Fills()) {
        // A filled outline: cut to the page's rectangle in the page's axes
        // (Sutherland-Hodgman), its arcs as chords.
        std::vector<TPageVertex> poly;
        for (const TPageVertex& p : line) {
            TPageVertex q = p;
            ToPageFrame(p.X, p.Y, q.X, q.Y);
            q.Bulge = 0;
            poly.push_back(q);
        }
        const double edges[4] = {PageFrame.X1, PageFrame.X2, PageFrame.Y1, PageFrame.Y2};
        for (int e = 0; e < 4 && !poly.empty(); ++e) {
            const auto inside = [&](const TPageVertex& p) {
                switch (e) {
                case 0: return p.X >= edges[0];
                case 1: return p.X <= edges[1];
                case 2: return p.Y >= edges[2];
                default: return p.Y <= edges[3];
                }
            };
            const auto cut = [&](const TPageVertex& a, const TPageVertex& b) {
                const double t = e < 2 ? (edges[e] - a.X) / (b.X - a.X) : (edges[e] - a.Y) / (b.Y - a.Y);
                return TPageVertex{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t, 0};
            };
            std::vector<TPageVertex> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const TPageVertex& a = poly[(i + poly.size() - 1) % poly.size()];
                const TPageVertex& b = poly[i];
                if (inside(b)) {
                    if (!inside(a))
                        out.push_back(cut(a, b));
                    out.push_back(b);
                } else if (inside(a)) {
                    out.push_back(cut(a, b));
                }
            }
            poly = std::move(out);
        }
        for (TPageVertex& p : poly) {
            double x = 0, y = 0;
            FromPageFrame(p.X, p.Y, x, y);
            p.X = x;
            p.Y = y;
        }
        if (poly.size() >= 3)
            write(poly, true);
        return;
    }
    // A line: the pieces of it on the page, an arc kept only where both of
    // its ends are.
    const size_t segments = closed ? line.size() : line.size() - 1;
    std::vector<TPageVertex> piece;
    for (size_t i = 0; i < segments; ++i) {
        const TPageVertex& a = line[i];
        const TPageVertex& b = line[(i + 1) % line.size()];
        double x1 = a.X, y1 = a.Y, x2 = b.X, y2 = b.Y;
        if (!ClipLine(x1, y1, x2, y2)) {
            write(piece, false);
            piece.clear();
            continue;
        }
        const bool whole = x1 == a.X && y1 == a.Y && x2 == b.X && y2 == b.Y;
        if (!piece.empty() && (x1 != a.X || y1 != a.Y)) {
            write(piece, false);
            piece.clear();
        }
        if (piece.empty()) {
            TPageVertex start = x1 == a.X && y1 == a.Y ? a : between(a, b, x1, y1);
            if (!whole)
                start.Bulge = 0;
            piece.push_back(start);
        } else if (!whole) {
            piece.back().Bulge = 0;
        }
        TPageVertex end = x2 == b.X && y2 == b.Y ? b : between(a, b, x2, y2);
        end.Bulge = b.Bulge;
        piece.push_back(end);
        if (x2 != b.X || y2 != b.Y) {
            piece.back().Bulge = 0;
            write(piece, false);
            piece.clear();
        }
    }
    write(piece, false);
}

void TDxfOutput::PrnLine(double X1, double Y1, double X2, double Y2)
{
    DriverPen();
    if (!ClipLine(X1, Y1, X2, Y2))
        return;
    CurEntitities->AddLine(X1, Y1 * ratio, X2, Y2 * ratio);
}

void TDxfOutput::PrnLine3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2)
{
    DriverPen();
    if (DoPaging) {
        const double x1 = X1, y1 = Y1, z1 = Z1, l = std::hypot(X2 - X1, Y2 - Y1);
        const double dz = Z2 - Z1;
        if (!ClipLine(X1, Y1, X2, Y2))
            return;
        if (l > 0) {
            Z1 = z1 + dz * std::hypot(X1 - x1, Y1 - y1) / l;
            Z2 = z1 + dz * std::hypot(X2 - x1, Y2 - y1) / l;
        }
    }
    CurEntitities->AddLine3D(X1, Y1 * ratio, Z1, X2, Y2 * ratio, Z2);
}

void TDxfOutput::PrnPoint(double X, double Y, double Z, double, TPrintPointShape)
{
    if (!OnPage(X, Y))
        return;
    DriverPen();
    CurEntitities->AddPoint(X, Y, Z);
}

void TDxfOutput::PrnCircle(double X, double Y, double Radius, bool)
{
    if (!OnPage(X, Y))
        return;
    DriverPen();
    TDXF_Entity_Circle& c = CurEntitities->AddCircle(X, Y, Radius);
    if (Fills())
        HatchOf(c);
}

void TDxfOutput::PrnCircleArc(double x, double y, double rad, double a1, double a2, bool, int32_t CurveType)
{
    if (!OnPage(x, y))
        return;
    DriverPen();
    TDXF_Entity_Arc& a = CurEntitities->AddArc(x, y, rad, a1, a2);
    if (Fills())
        HatchOf(a);
    CloseArc(x, y, x + rad * std::cos(a1 * RadPerDeg), y + rad * std::sin(a1 * RadPerDeg),
             x + rad * std::cos(a2 * RadPerDeg), y + rad * std::sin(a2 * RadPerDeg), CurveType);
}

void TDxfOutput::PrnEllipse(double X, double Y, double RadiusX, double RadiusY, double Angle, bool Filled)
{
    if (!OnPage(X, Y))
        return;
    DriverPen();
    TDXF_Entity_Ellipse& e = CurEntitities->AddEllipse(X, Y, RadiusX, RadiusY);
    e.Rotate = Angle;
    if (Filled && Fills())
        HatchOf(e);
}

void TDxfOutput::PrnEllipseArc(double x, double y, double rx, double ry, double a1, double a2, double Angle,
                               bool Filled, int32_t CurveType)
{
    // The arc leaves as one ELLIPSE: its polar angles (from the X radius,
    // counter-clockwise from the first to the second, through 0 when the
    // second is the smaller) become the entity's parameters, so the file
    // holds the curve itself and not chords of it.
    double from = a1, to = a2;
    if (!CounterClockwiseArc(from, to) || !(to - from >= 1e-5) || !(rx > 0) || !(ry > 0) || !std::isfinite(rx + ry) ||
        !OnPage(x, y))
        return;
    if (to - from >= 360 - 1e-9) {
        TDxfOutput::PrnEllipse(x, y, rx, ry, Angle, Filled);
        return;
    }
    DriverPen();
    const auto parameter = [&](double polar) {
        const double a = polar * RadPerDeg;
        return std::atan2(rx * std::sin(a), ry * std::cos(a)) * RadToDeg;
    };
    TDXF_Entity_Ellipse& e = CurEntitities->AddEllipse(x, y, rx, ry);
    e.Rotate = Angle;
    e.StartAngle = parameter(from);
    e.EndAngle = parameter(to);
    while (e.EndAngle <= e.StartAngle)
        e.EndAngle += 360;
    // The entity's parameters run from its major axis, a quarter on when
    // the Y radius is the larger.
    if (ry > rx) {
        e.StartAngle -= 90;
        e.EndAngle -= 90;
    }
    if (Filled && Fills())
        HatchOf(e);
    if (CurveType != 1 && CurveType != 2)
        return;
    double sx = x, sy = y, ex = x, ey = y;
    EllipsePointXY(Angle, rx, ry, x, y, from, sx, sy);
    EllipsePointXY(Angle, rx, ry, x, y, to, ex, ey);
    CloseArc(x, y, sx, sy, ex, ey, CurveType);
}

void TDxfOutput::CloseArc(double X, double Y, double StartX, double StartY, double EndX, double EndY,
                          int32_t CurveType)
{
    if (CurveType == 1) {
        CurEntitities->AddLine(EndX, EndY, StartX, StartY);
    } else if (CurveType == 2) {
        CurEntitities->AddLine(EndX, EndY, X, Y);
        CurEntitities->AddLine(X, Y, StartX, StartY);
    }
}

void TDxfOutput::Prn3DTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                               double y3, double z3)
{
    DriverPen();
    if (!DoPaging || (OnPage(x1, y1) && OnPage(x2, y2) && OnPage(x3, y3))) {
        CurEntitities->Add3Dface(x1, y1, z1, x2, y2, z2, x3, y3, z3, x3, y3, z3);
        return;
    }
    // The part of the triangle on the page, in the page's axes, its heights
    // on the triangle's plane: a fan of faces from its first corner.
    const double det = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return;
    std::vector<polyra::vcTVector2> corners(3);
    ToPageFrame(x1, y1, corners[0].X, corners[0].Y);
    ToPageFrame(x2, y2, corners[1].X, corners[1].Y);
    ToPageFrame(x3, y3, corners[2].X, corners[2].Y);
    const std::vector<polyra::vcTVector2> part =
        polyra::vcClipPolygonToRect(corners, PageFrame.X1, PageFrame.Y1, PageFrame.X2, PageFrame.Y2);
    if (part.size() < 3)
        return;
    struct TCorner {
        double X, Y, Z;
    };
    std::vector<TCorner> world;
    for (const polyra::vcTVector2& p : part) {
        TCorner c{};
        FromPageFrame(p.X, p.Y, c.X, c.Y);
        const double a = ((c.X - x1) * (y3 - y1) - (x3 - x1) * (c.Y - y1)) / det;
        const double b = ((x2 - x1) * (c.Y - y1) - (c.X - x1) * (y2 - y1)) / det;
        c.Z = z1 + a * (z2 - z1) + b * (z3 - z1);
        world.push_back(c);
    }
    for (size_t i = 1; i + 1 < world.size(); ++i) {
        const TCorner &a = world[0], &b = world[i], &c = world[i + 1];
        CurEntitities->Add3Dface(a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z, c.X, c.Y, c.Z);
    }
}

// ---- texts

void TDxfOutput::TextAnchor(polyra::vcTRectAlignment TextAlign, double Displacement, double& X, double& Y) const
{
    const double d = Displacement, c = d * 1.414;
    switch (TextAlign) {
        case polyra::vcalTopLeft: X += c, Y -= c; break;
        case polyra::vcalTopMiddle: Y -= d; break;
        case polyra::vcalTopRight: X -= c, Y -= c; break;
        case polyra::vcalMiddleLeft: X += d; break;
        case polyra::vcalCenter: break;
        case polyra::vcalMiddleRight: X -= d; break;
        case polyra::vcalBottomLeft: X += c, Y += c; break;
        case polyra::vcalBottomMiddle: Y += d; break;
        case polyra::vcalBottomRight: X -= c, Y += c; break;
    }
}

void TDxfOutput::PlaceText(TDXF_Entity_Item& e, polyra::vcTRectAlignment TextAlign, int32_t Color)
{
    e.Color = DXF->CurrentColor == -1 ? -1 : RgbToAciColor(static_cast<uint32_t>(Color));
    if (auto* t = dynamic_cast<TDXF_Entity_Text*>(&e)) {
        const int32_t a = std::clamp(static_cast<int32_t>(TextAlign), 0, 8);
        t->HorAlignment = a % 3;
        t->VerAlignment = 3 - a / 3;
    }
}

void TDxfOutput::PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                           polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double X,
                           double Y, double Displacement)
{
    if (!OnPage(X, Y))
        return;
    DriverPen();
    TextAnchor(TextAlign, Displacement, X, Y);
    TDXF_Entity_MText& m = CurEntitities->AddMText(Text, TextHeight(Size), X, Y * ratio);
    PlaceText(m, TextAlign, Color);
    m.FontName = FontType;
    m.TextAlign = std::clamp(static_cast<int32_t>(TextAlign), 0, 8) + 1;
    m.Bold = FontStyle.Contains(polyra::vcfsBold);
    m.Italic = FontStyle.Contains(polyra::vcfsItalics);
    m.Angle = Angle;
}

void TDxfOutput::PrnAttribute(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string&,
                              int32_t Color, double Size, double Angle, double X, double Y, double Displacement)
{
    if (!OnPage(X, Y))
        return;
    DriverPen();
    TextAnchor(TextAlign, Displacement, X, Y);
    TDXF_Entity_Attrib& a = CurEntitities->AddAttrib(Text, TextHeight(Size), X, Y * ratio);
    PlaceText(a, TextAlign, Color);
    a.Angle = Angle;
}

void TDxfOutput::PrnStringSimpleText(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string&,
                                     int32_t Color, double Size, double Angle, double X, double Y,
                                     double Displacement)
{
    if (!OnPage(X, Y))
        return;
    DriverPen();
    TextAnchor(TextAlign, Displacement, X, Y);
    TDXF_Entity_Text& t = CurEntitities->AddText(Text, TextHeight(Size), X, Y * ratio);
    PlaceText(t, TextAlign, Color);
    t.Angle = Angle;
}

polyra::vcTVector2 TDxfOutput::PrnStringSize(const std::string& Text, const std::string&, polyra::vcTFontStyles,
                                             double Size, double)
{
    const double height = Size / 100 * PrintScaleY;
    return polyra::vcVector2(height * static_cast<double>(Utf8ToUtf16(Text).size()), height);
}

void TDxfOutput::PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                            polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX,
                            double tY, double Displacement)
{
    PrnString(Text, TextAlign, FontType, FontStyle, Color, Size, Angle, tX, tY, Displacement);
}

// ---- document and page

void TDxfOutput::BeginOut(const std::string&)
{
    if (!DXF->Ready)
        throw EDxfError("DXF export: the template is missing or broken: " + DXF->NotReadyReason);
    for (const char* n : IsoLineTypes)
        DXF->AddLineType(n);
    // The user's line types, as dash lists (gaps negative).
    const auto& types = LineTypes();
    for (size_t i = BuiltInLineTypeCount; i < types.size(); ++i) {
        const TLineType& t = *types[i];
        if (DXF->LineTypeDef.GetLineType(t.Name).Name == t.Name || !t.Pattern || t.Pattern->Count > 0)
            continue;
        std::vector<double> dashes;
        const size_t n = std::min(t.Pattern->Segment.size(), static_cast<size_t>(std::max(t.Pattern->SegmentCount, 0)));
        for (size_t k = 0; k < n; ++k)
            dashes.push_back(k % 2 == 0 ? t.Pattern->Segment[k] : -t.Pattern->Segment[k]);
        DXF->LineTypeDef.AddLineType(t.Name, "", std::move(dashes));
        DXF->AddLineType(t.Name);
    }
    if (!DXF->HatchesDef.FindHatch("SOLID"))
        DXF->HatchesDef.AddHatch().Name = "SOLID";
    PrintScaleX = PrintScaleY = ratio = 1;
    PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
    PrnSetBrush(0xFFFFFF, &NonePolygonPattern());
}

void TDxfOutput::SetWorld(double, double, double, double, double, double aScaleX, double aScaleY,
                          const TPageMargins&)
{
    PrintScaleX = aScaleX;
    PrintScaleY = aScaleY;
    ratio = aScaleY != 0 ? aScaleX / aScaleY : 1;
    PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
    PrnSetBrush(0, &NonePolygonPattern());
}

void TDxfOutput::EndOut()
{
    DXF->SaveToFile(FileName);
    const std::vector<const TPolygonPattern*> patterns(HatchList.begin(), HatchList.end());
    ExportPatternsToAutoCAD(patterns, PatternExportFolder);
}

void TDxfOutput::SetLayer(const std::string& aLayer)
{
    std::string name = aLayer;
    if (name.empty())
        name = DefaultLayerName;
    name = DxfSafeName(name);
    if (!DXF->LayerExists(name))
        DXF->AddLayer(name, "CONTINUOUS", RgbToAciColor(0xFFFFFF));
    DXF->SetLayer(name);
}

void TDxfOutput::PrnGrid(const GridInfoRec& aGrid)
{
    if (aGrid.GridType != 1 && aGrid.GridType != 2)
        return;
    DXF->SetLayer("GRID");
    ScaleX = PrintScaleX;
    ScaleY = PrintScaleY;
    const double gx = ScaleX * 0.001, gy = ScaleY * 0.001;
    const double s = aGrid.GridStep;
    if (!(s > 0) || !std::isfinite(s))
        return;
    const double x0 = std::floor(std::min(aGrid.x1, aGrid.x2) / s) * s;
    const double xN = std::ceil(std::max(aGrid.x1, aGrid.x2) / s) * s;
    const double y0 = std::floor(std::min(aGrid.y1, aGrid.y2) / s) * s;
    const double yN = std::ceil(std::max(aGrid.y1, aGrid.y2) / s) * s;
    const double columns = (xN - x0) / s, rows = (yN - y0) / s;
    if (!(columns * columns < 4000000) || !(rows * rows < 4000000)) {
        LogLine("Too large grid area.");
        return;
    }
    const auto nx = static_cast<int64_t>(std::llround(columns)), ny = static_cast<int64_t>(std::llround(rows));
    PrnSetPen(aGrid.CrossColor, 10, 1, 1.0, false);
    const polyra::vcTFontStyles none{};
    if (aGrid.GridType == 1) {
        for (int64_t i = 0; i <= nx; ++i) {
            const double x = x0 + static_cast<double>(i) * s;
            PrnLine(x, y0, x, yN);
            if (aGrid.Rulers) {
                const std::string label = DxfRealText(x);
                PrnString(label, polyra::vcalTopMiddle, aGrid.RulerFont, none, aGrid.RulerColor, aGrid.RulerFontSize,
                          0, x, y0 - gy, 0);
                PrnString(label, polyra::vcalBottomMiddle, aGrid.RulerFont, none, aGrid.RulerColor,
                          aGrid.RulerFontSize, 0, x, yN + gy, 0);
            }
        }
        for (int64_t j = 0; j <= ny; ++j) {
            const double y = y0 + static_cast<double>(j) * s;
            PrnLine(x0, y, xN, y);
            if (aGrid.Rulers) {
                const std::string label = DxfRealText(y);
                PrnString(label, polyra::vcalMiddleRight, aGrid.RulerFont, none, aGrid.RulerColor,
                          aGrid.RulerFontSize, 0, x0 - gx, y, 0);
                PrnString(label, polyra::vcalMiddleLeft, aGrid.RulerFont, none, aGrid.RulerColor, aGrid.RulerFontSize,
                          0, xN + gx, y, 0);
            }
        }
        return;
    }
    double ax = 1, ay = 1;
    GridCrossArms(aGrid, ScaleX, ScaleY, ax, ay);
    for (int64_t j = 0; j <= ny; ++j) {
        const double y = y0 + static_cast<double>(j) * s;
        for (int64_t i = 0; i <= nx; ++i) {
            const double x = x0 + static_cast<double>(i) * s;
            PrnLine(x - ax, y, x + ax, y);
            PrnLine(x, y - ay, x, y + ay);
            if (aGrid.CrossLabel) {
                PrnString(GridNodeLabel("X=", x), polyra::vcalMiddleLeft, aGrid.CrossFont, none,
                          aGrid.CrossLabelColor, aGrid.CrossFontSize, 90, x - gx, y + gy, 0);
                PrnString(GridNodeLabel("Y=", y), polyra::vcalBottomLeft, aGrid.CrossFont, none,
                          aGrid.CrossLabelColor, aGrid.CrossFontSize, 0, x + gx, y + gy, 0);
            }
        }
    }
}

}  // namespace vialtro

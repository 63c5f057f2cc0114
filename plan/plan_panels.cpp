#include "plan/plan_panels.h"

#include "plan/terrain_set_view_settings.h"

#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"

#include "core/program_settings.h"
#include "core/text_format.h"
#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "road/dia_place.h"
#include "road/road.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vialtro {

using namespace polyra;

namespace {

using TPanelPath = std::vector<std::pair<double, double>>;

// Appends an open polyline (or a closed one) to the mesh.
void AddPath(vcTLineMesh& m, const TPanelPath& path, bool closed)
{
    // The vertex array grows ahead of the count: new vertices follow the count.
    const int32_t first = m.VertexCount;
    for (auto [x, y] : path)
        m.AddVertex(x, y, 0);
    const int32_t n = static_cast<int32_t>(path.size());
    for (int32_t k = 0; k + 1 < n; ++k)
        m.AddLine(first + k, first + k + 1);
    if (closed && n > 2)
        m.AddLine(first + n - 1, first);
}

TPanelPath Arc(double r, double a0, double a1)
{
    TPanelPath p;
    const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(a1 - a0) / (2 * std::numbers::pi) * 48)));
    for (int k = 0; k <= n; ++k) {
        const double a = a0 + (a1 - a0) * k / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

TPanelPath Moved(TPanelPath p, double dx, double dy)
{
    for (auto& [x, y] : p) {
        x += dx;
        y += dy;
    }
    return p;
}

// The mesh turned by pi about the origin, its box computed, finalised.
void Finish(vcTLineMesh& m, bool turn)
{
    if (turn)
        for (int32_t i = 0; i < m.VertexCount; ++i) {
            vcTVector3& v = m.Vertices[static_cast<size_t>(i)];
            v.X = -v.X;
            v.Y = -v.Y;
        }
    m.CalculateBoundingBox();
    m.Finalize();
}

void BuildSectionIcon(vcTLineMesh& m)
{
    AddPath(m,
            {{-113.997, 4.322},  {-97.637, 4.322},  {-85.682, -11.311}, {-57.124, 23.907}, {57.228, 23.907},
             {85.516, -11.285},  {97.616, 4.252},   {114.12, 4.252},    {114.12, -6.977},  {103.375, -6.977},
             {85.951, -29.822},  {51.713, 12.483},  {-51.635, 12.483},  {-85.775, -29.944}, {-103.434, -7.042},
             {-113.811, -7.042}},
            true);
    for (auto [y0, y1] : {std::pair{28.345, 39.926}, {4.764, 16.346}, {-18.887, -7.305}, {-42.527, -30.946}})
        AddPath(m, {{-5.949, y0}, {5.667, y0}, {5.667, y1}, {-5.949, y1}}, true);
    Finish(m, true);
}

void BuildZoomIcon(vcTLineMesh& m)
{
    const double dx = -14.292, dy = -9.302;
    AddPath(m, Moved({{-15.406, -10.147}, {-41.592, -36.309}}, dx, dy), false);
    AddPath(m, Moved({{-3.763, -21.263}, {-29.949, -47.426}}, dx, dy), false);
    AddPath(m, Moved({{-41.396, -42.464}, {-36.107, -47.513}}, dx, dy), false);
    AddPath(m, Arc(24, 0, 2 * std::numbers::pi), false);
    AddPath(m, Arc(35.5, 4.1788418280500235, 10.004576338281897), false);
    Finish(m, true);
}

void BuildLockIcon(vcTLineMesh& m, bool locked)
{
    const double dx = -12, dy = locked ? -7 : -12;
    AddPath(m, Moved({{3, 11}, {3, 22}, {21, 22}, {21, 11}}, dx, dy), true);
    AddPath(m, Moved({{7, 11}, {7, 7}}, dx, dy), false);
    if (locked) {
        AddPath(m, Moved({{17, 7}, {17, 11}}, dx, dy), false);
        AddPath(m, Arc(5, std::numbers::pi, 0), false);
    } else {
        AddPath(m, Moved(Arc(5, std::numbers::pi, -0.8975979010256552), 0, -5), false);
    }
    Finish(m, false);
}

// "#,##0": whole, with a comma between thousands.
std::string GroupedInteger(long long v)
{
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

std::string Formatted(std::string_view format, double v)
{
    const TFormatArg args[] = {v};
    return FormatText(format, args).value_or(std::string());
}

}  // namespace

void DrawPanelMesh(const vcTLineMesh& Mesh, double x, double y, double s)
{
    if (Mesh.LineCount <= 0)
        return;
    vcBegin(vcpmLines);
    for (int32_t i = 0; i < Mesh.LineCount; ++i) {
        const vcTLine3& l = Mesh.Lines[static_cast<size_t>(i)];
        const vcTVector3& a = Mesh.Vertices[static_cast<size_t>(l.V[0])];
        const vcTVector3& b = Mesh.Vertices[static_cast<size_t>(l.V[1])];
        vcVertex2(x + s * a.X, y + s * a.Y);
        vcVertex2(x + s * b.X, y + s * b.Y);
    }
    vcEnd();
}

// ---------------------------------------------------------------------------

TSecPanel::TSecPanel(TGrxOriz* ARenderer) : TDrawablePanel(ARenderer), FView(ARenderer)
{
    BuildSectionIcon(CSecMesh);
    BuildZoomIcon(ZoomMesh);
    BuildLockIcon(LockOnMesh, true);
    BuildLockIcon(LockOffMesh, false);
    ButtonCount = 3;
    TSecPanel::SetDefaults();
}

void TSecPanel::SetDefaults()
{
    TDrawablePanel::SetDefaults();
    Align = TDrawablePanelAlign::alTopRight;
}

void TSecPanel::GetSize()
{
    TDrawablePanel::GetSize();
    const double f = DoubleSize ? 2 : 1;
    Width = f * 320 * DPIScale;
    Height = f * 180 * DPIScale;
}

void TSecPanel::DrawButtons()
{
    const double a = (TitleSize + 2) * DPIScale;
    double x = std::nearbyint(Left + Width - TitleBorder), y = std::nearbyint(Top + TitleBorder);
    x = std::nearbyint(x - a / 2);
    y = std::nearbyint(y + a / 2);
    DrawPanelMesh(CSecMesh, x, y, 0.09 * DPIScale);
    if (ButtonCount > 1) {
        x = std::nearbyint(x - (TitleBorder + a));
        DrawPanelMesh(ZoomMesh, x, y, 0.14 * DPIScale);
    }
    if (ButtonCount >= 3) {
        x = std::nearbyint(x - (TitleBorder + a));
        DrawPanelMesh(LockScale ? LockOnMesh : LockOffMesh, x, y, 0.7 * DPIScale);
    }
}

void TSecPanel::DrawClientArea()
{
    auto* road = dynamic_cast<TRoad*>(FView->TGrx::CurrentItem());
    if (!road || FView->TGrx::CurrentData.SelMode != 1)
        return;
    TDiaPlace* station = road->iDiaPlace(FView->TGrx::CurrentData.Item);
    if (!station || !PlanContentsHooks().DrawStationPreview)
        return;
    vcPushState(vcsmMatrix);
    vcSetTransformation(false);
    const TPanelRect rect{0, std::nearbyint(CaptionHeight) - 10, std::nearbyint(Width),
                          std::nearbyint(Height - CaptionHeight)};
    PlanContentsHooks().DrawStationPreview(*station, rect, *this);
    vcPopState();
}

// ---------------------------------------------------------------------------

TDebugPanel::TDebugPanel(TGrxOriz* ARenderer) : TDrawablePanel(ARenderer) { TDebugPanel::SetDefaults(); }

void TDebugPanel::SetDefaults()
{
    TDrawablePanel::SetDefaults();
    Align = TDrawablePanelAlign::alTopLeft;
}

void TDebugPanel::GetSize()
{
    TDrawablePanel::GetSize();
    Width = Height = 120 * DPIScale;
}

void TDebugPanel::DrawClientArea()
{
    vcPushState(vcsmColor | vcsmText);
    vcSetColor4f(1, 1, 1, 1);
    SetTextAlignment(0);
    double y = Top + TitleBorder + TitleSize * DPIScale + TitleBorder;
    const double x = Left + WidthBorder;
    for (const std::string& line : strings) {
        y += 2 * TitleBorder;
        DrawText(x, y, 8, line);
    }
    vcPopState();
}

// ---------------------------------------------------------------------------

void TGrxOriz::NarrowPanelRoom(double& Left, double& Top, double& Right, double& Bottom) const
{
    if (WorldOverlay)
        WorldOverlay->NarrowByEdgeElements(Left, Top, Right, Bottom);
}

void TGrxOriz::GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels)
{
    ViewVars.TerrainSet->GetVisiblePanels(VisiblePanels);
    auto* road = dynamic_cast<TRoad*>(TGrx::CurrentItem());
    if (ViewVars.SecWindowVisible && road && TGrx::CurrentData.SelMode == 1 && TGrx::CurrentData.Item >= 0 &&
        Contents().HasSectionSet(road->RoadSetID)) {
        if (TDiaPlace* station = road->iDiaPlace(TGrx::CurrentData.Item)) {
            SecPanel->TitleText = station->Name;
            SecPanel->SubtitleText = road->Name();
            VisiblePanels.push_back(SecPanel.get());
        }
    }
    if (InternalFeaturesEnabled && ViewVars.DebugPanelVisible) {
        DebugPanel->TitleText = "Stats";
        const polyra::vcTContext* c = RenderTarget();
        DebugPanel->strings = {Formatted("fps: %3.2f", c ? c->FramesPerSecond : 0),
                               Formatted("frame: %3.3f", c ? c->TimeElapsed : 0),
                               Formatted("1m to pixels: %3.2f", ViewScaleX),
                               "Drawcount: " + GroupedInteger(StatsDrawCount)};
        VisiblePanels.push_back(DebugPanel.get());
    }
}

}  // namespace vialtro

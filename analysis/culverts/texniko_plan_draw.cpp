// How a culvert looks on the plan: its outline, filled when the road's
// display settings ask, white when complete and red below, with the flow
// arrow and the caption of a complete culvert.
#include "analysis/culverts/orz_texniko_item.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/builtin_patterns.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/vectors.h"
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/layer_view_vars.h"
#include "analysis/culverts/texniko_placing.h"
#include "analysis/culverts/texniko_section.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace vialtro {

using namespace polyra;

// One hook shared by all culverts. It may be left unset; ShowFilled and ShowCaption test it before
// calling and answer true without it.
std::function<const TRoadLayerViewVars*(const TRoad&)> TOrzTexnikoItem::RoadViewSettings;

namespace {

// The two overloads let Strip take plan points and the culvert's 3D ends in one call; the level is
// dropped.
void Vertex(const vcTVector2& p) { vcVertex2(p.X, p.Y); }
void Vertex(const vcTVector3& p) { vcVertex2(p.X, p.Y); }

// Sends the points in the order given. With vcpmLines they are taken two by two as separate
// segments, with vcpmLineLoop the last is joined to the first.
template <class... P>
void Strip(int32_t Mode, const P&... Points)
{
    vcBegin(Mode);
    (Vertex(Points), ...);
    vcEnd();
}

std::string LevelText(const std::string& Label, double Level)
{
    char buf[64];
    // Two decimals, so 47.2 is written as 47.20; a text too long for the buffer is cut off.
    std::snprintf(buf, sizeof buf, "%.2f", Level);
    return TranslateText(Label) + " " + buf;
}

vcTVector2 Mid(const vcTVector2& a, const vcTVector2& b) { return vcVector2((a.X + b.X) / 2, (a.Y + b.Y) / 2); }

}  // namespace

bool TOrzTexnikoItem::ShowFilled() const
{
    const TRoad* road = Road();
    const TRoadLayerViewVars* vars = road && RoadViewSettings ? RoadViewSettings(*road) : nullptr;
    return vars ? vars->ShowTexnikaFilled : true;
}

bool TOrzTexnikoItem::ShowCaption() const
{
    const TRoad* road = Road();
    const TRoadLayerViewVars* vars = road && RoadViewSettings ? RoadViewSettings(*road) : nullptr;
    return vars ? vars->ShowTexnikaCaption : true;
}

// True while the road itself is the item being previewed. The drawing calls then leave its
// culverts out, since their positions depend on the axis that is changing.
bool TOrzTexnikoItem::RoadBeingEdited() const
{
    const TRoad* road = Road();
    const TGrx* grx = road ? road->GetGrx() : nullptr;
    return grx && grx->PreviewMode && grx->CurrentItem() == road;
}

void TOrzTexnikoItem::Draw()
{
    if (FKept || RoadBeingEdited())
        return;
    const TRoad* road = Road();
    // The current item is left out here; PreDraw shows the culvert while it is being placed.
    if (const TGrx* grx = road ? road->GetGrx() : nullptr; grx && grx->CurrentItem() == this)
        return;
    const bool complete = FData.fState.fCalcLevel == 3;
    // Text state is saved too because RenderDetails changes font, height and alignment.
    // DrawOnTopItems writes no caption and saves only colour and line.
    vcPushState(vcsmColor | vcsmLine | vcsmText);
    if (ShowFilled()) {
        if (complete)
            vcSetColor4f(1, 1, 1, 0.2f);
        else
            vcSetColor4f(0.5f, 0, 0, 0.2f);
        // The faint fill goes down first so that the outline lies on top of it.
        RenderFilled();
    }
    if (complete)
        vcSetColor4f(1, 1, 1, 1);
    else
        vcSetColor4f(1, 0, 0, 1);
    Render();
    if (complete)
        RenderDetails();
    vcPopState();
}

void TOrzTexnikoItem::DrawOnTopItems()
{
    // A selected culvert is left out so that its blue outline from DrawSelected is not painted
    // over in white or red.
    if (FKept || RoadBeingEdited() || GetSelected())
        return;
    const TRoad* road = Road();
    if (const TGrx* grx = road ? road->GetGrx() : nullptr; grx && grx->CurrentItem() == this)
        return;
    vcPushState(vcsmColor | vcsmLine);
    if (FData.fState.fCalcLevel == 3)
        vcSetColor4f(1, 1, 1, 1);
    else
        vcSetColor4f(1, 0, 0, 1);
    Render();
    vcPopState();
}

void TOrzTexnikoItem::DrawSelected()
{
    if (FKept || RoadBeingEdited())
        return;
    // When selected, the outline is blue at any calculation level; only the fill still tells a
    // complete culvert from an incomplete one.
    const bool complete = FData.fState.fCalcLevel == 3;
    vcPushState(vcsmColor | vcsmLine | vcsmText);
    if (ShowFilled()) {
        if (complete)
            vcSetColor4f(0, 0, 1, 0.2f);
        else
            vcSetColor4f(1, 0, 0.5f, 0.2f);
        RenderFilled();
    }
    vcSetColor4f(0, 0.2f, 1, 1);
    Render();
    if (complete)
        RenderDetails();
    vcPopState();
}

void TOrzTexnikoItem::RenderFilled() const
{
    const auto& s = FData.fState;
    // The same ring of 12 points is sent twice, first filled and then as an outline. The back side
    // runs from 1 to 6 and the front side returns from 6 to 1; with both in the same direction the
    // polygon would cross itself.
    for (int32_t mode : {vcpmPolygonFilled, vcpmPolygonOutline}) {
        vcBegin(mode);
        for (int i = 0; i < 6; ++i)
            Vertex(s.fBack[i]);
        for (int i = 5; i >= 0; --i)
            Vertex(s.fFront[i]);
        vcEnd();
    }
}

void TOrzTexnikoItem::Render() const
{
    const auto& s = FData.fState;
    const auto* f = s.fFront;
    const auto* b = s.fBack;
    const bool complete = s.fCalcLevel == 3;
    vcSetLinePattern(vcLinePatternSolid());
    // Arrays count from 0, so point 1 of the outline is index 0. This loop joins points 2 and 3 of
    // both sides at the left head, and the line after it closes the left end.
    Strip(vcpmLineLoop, b[1], b[2], f[2], f[1]);
    Strip(vcpmLines, b[0], f[0]);
    // In fill, the line from the invert end to the top end shows the embankment slope over the
    // culvert. It waits for a complete culvert because PlaceOnRoad first puts both ends at the
    // same plan point.
    if (complete && s.fLeftSideType == 0)
        Strip(vcpmLines, s.fBottomL, s.fTopL);
    Strip(vcpmLineLoop, f[4], f[3], b[3], b[4]);
    Strip(vcpmLines, b[5], f[5]);
    if (complete && s.fRightSideType == 0)
        Strip(vcpmLines, s.fTopR, s.fBottomR);
    Strip(vcpmLines, f[2], f[3]);
    Strip(vcpmLines, b[2], b[3]);
    // The top line is dashed; the pattern goes back to solid afterwards so that later lines are
    // not dashed.
    vcSetLinePattern(vcLinePatternDash4());
    vcSetLinePatternScale(0.5);
    Strip(vcpmLines, s.fTopL, s.fTopR);
    vcSetLinePattern(vcLinePatternSolid());
}

void TOrzTexnikoItem::RenderDetails() const
{
    const auto& s = FData.fState;
    double dx = s.fBottomR.X - s.fBottomL.X, dy = s.fBottomR.Y - s.fBottomL.Y;
    const double len = std::hypot(dx, dy);
    // Invert ends that coincide in plan give no direction for arrow or caption.
    if (!(len > 0) || !std::isfinite(len))
        return;
    dx /= len;
    dy /= len;
    // The culvert's direction turned by +90 degrees, used for the arrow's width and the distance
    // between text lines.
    const double px = -dy, py = dx;
    const vcTVector2 c = s.fCenter;
    if (std::fabs(s.fBottomL.Z - s.fBottomR.Z) > 1e-6) {
        // The arrow points to the lower end. A positive slope means the right end is higher, so
        // the tip lies 1.5 to the left of the centre, on a base 0.8 wide. Ends at practically the
        // same level get no arrow.
        const double sign = s.fSlope > 0 ? 1 : s.fSlope < 0 ? -1 : 0;
        const vcTVector2 a = vcVector2(c.X - 0.4 * px, c.Y - 0.4 * py),
                         tip = vcVector2(c.X - sign * 1.5 * dx, c.Y - sign * 1.5 * dy),
                         e = vcVector2(c.X + 0.4 * px, c.Y + 0.4 * py);
        Strip(vcpmTriangles, a, tip, e);
        Strip(vcpmLineLoop, a, tip, e);
    }
    if (!ShowCaption())
        return;
    const TRoad* road = Road();
    if (!road)
        return;
    const auto& letters = road->PrintOptions.LetterOptions[6];
    const TProject* project = road->Project();
    const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    // Turns the letter size on paper into plan units: a size of 0.25 at a scale of 1000 gives 2.5.
    // Without project settings the scale is 1000.
    const double h = letters.Size * scale / 100;
    if (!(h > 0) || !std::isfinite(h))
        return;
    double angle = std::atan2(dy, dx);
    // Keeps the text from standing upside down: a direction of 150 degrees is written at 330. The
    // alignments are mirrored with it so that the text still extends to the same side of the
    // culvert's end.
    const bool flipped = angle < -std::numbers::pi / 2 || angle > std::numbers::pi / 2;
    if (flipped)
        angle += std::numbers::pi;
    vcSetTextFont(letters.FontName);
    vcSetTextFontStyles({});
    vcSetTextHeightUnits(2);
    vcSetTextDisplacementUnits(2);
    vcSetTextDisplacementMode(0);
    vcSetTextMode(1);
    vcSetTextHeight(h);
    vcSetTextDisplacement(0.5 * h);
    vcSetTextOrientation(angle);
    vcSetTextAlignment(flipped ? vcalTopRight : vcalBottomLeft);
    const vcTVector2 p = Mid(s.fBack[5], s.fFront[5]);
    vcTextOut(p.X, p.Y,
              FData.fName + " (" + TranslateText("Χ.Θ.") + " " + ChainageText(road->StartKilometer() + FData.fKmPos) +
                  ")");
    // Moved 1.4 letter heights sideways, so that the right end's level forms a second line beside
    // the name. The slope's sign chooses the labels: with a negative slope the right end is the
    // lower one and takes the outflow label.
    vcTextOut(p.X - 1.4 * h * px, p.Y - 1.4 * h * py, LevelText(s.fSlope < 0 ? "Ηεξ." : "Ηεισ.", s.fBottomR.Z));
    vcSetTextAlignment(flipped ? vcalMiddleLeft : vcalMiddleRight);
    const vcTVector2 q = Mid(s.fBack[0], s.fFront[0]);
    vcTextOut(q.X, q.Y, LevelText(s.fSlope > 0 ? "Ηεξ." : "Ηεισ.", s.fBottomL.Z));
}

void TOrzTexnikoItem::Print()
{
    const TRoad* road = Road();
    TGrx* grx = road ? road->GetGrx() : nullptr;
    if (grx && grx->Prn)
        PrintTo(*grx->Prn);
}

void TOrzTexnikoItem::PrintTo(TGenericOutput& Output) const
{
    const TRoad* road = Road();
    if (!road || FKept)
        return;
    // Switching the line option off leaves out the caption as well as the outline.
    const auto& line = road->PrintOptions.LineOptions[17];
    if (!line.Print)
        return;
    const auto& s = FData.fState;
    Output.SetLayer(road->LayerWithSuffixDxf(line.Layer));
    Output.PrnSetPen(line.Color, line.LnWidth, line.LnType, 1.0, false);
    // Each side is printed as an open polyline of six points; the loop after it adds the cross
    // lines at points 2 to 5.
    for (const vcTVector2* side : {s.fBack, s.fFront}) {
        Output.PrnPolylineBegin(false);
        for (int i = 0; i < 6; ++i)
            Output.PrnPolyPoint(side[i].X, side[i].Y);
        Output.PrnPolylineEnd(0);
    }
    for (int i = 1; i <= 4; ++i)
        Output.PrnLine(s.fBack[i].X, s.fBack[i].Y, s.fFront[i].X, s.fFront[i].Y);
    const auto& letters = road->PrintOptions.LetterOptions[6];
    if (s.fCalcLevel != 3 || !letters.Print)
        return;
    const double dx = s.fBottomR.X - s.fBottomL.X, dy = s.fBottomR.Y - s.fBottomL.Y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0) || !std::isfinite(len))
        return;
    // The output takes its angles in degrees, while the text on screen is turned in radians.
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    const bool flipped = angle < -90 || angle > 90;
    if (flipped)
        angle += 180;
    const TProject* project = road->Project();
    const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    // Here dx and dy keep their full length, so the division by len is done in the step. A size of
    // 0.25 at a scale of 1000 on a 20 m culvert gives 3.5 / 20 = 0.175, which moves the second
    // line by 3.5 m.
    const double step = scale * 1.4 / 100 * letters.Size / len;
    const double px = -dy * step, py = dx * step;
    const double size = letters.Size, shift = size / 2;
    const vcTRectAlignment bottom = flipped ? vcalBottomRight : vcalBottomLeft;
    const vcTVector2 p = Mid(s.fBack[5], s.fFront[5]);
    Output.PrnString(FData.fName + " (" + TranslateText("Χ.Θ.") + " " +
                         ChainageText(road->StartKilometer() + FData.fKmPos) + ")",
                     bottom, letters.FontName, {}, letters.Color, size, angle, p.X, p.Y, shift);
    // A culvert without slope prints its level only once, at the left end.
    if (s.fSlope != 0)
        Output.PrnStringF(LevelText(s.fSlope > 0 ? "Ηεισ." : "Ηεξ.", s.fBottomR.Z), bottom, letters.FontName, {},
                          letters.Color, size, angle, p.X - px, p.Y - py, shift);
    const vcTVector2 q = Mid(s.fBack[0], s.fFront[0]);
    Output.PrnString(LevelText(s.fSlope <= 0 ? "Ηεισ." : "Ηεξ.", s.fBottomL.Z),
                     flipped ? vcalMiddleLeft : vcalMiddleRight, letters.FontName, {}, letters.Color, size, angle, q.X,
                     q.Y, shift);
}

int TOrzTexnikoItem::PreCreate(int mode)
{
    const int r = TOrzTexniko::PreCreate(mode);
    TGrx* grx = GetGrx();
    if (r < 0 || !grx)
        return r;
    grx->CurrentData.PrePhase = 0;
    // Mode 1 moves an existing culvert. Its state and station are kept so that PreDone can put
    // them back if the move is given up.
    if (mode == 1) {
        FOldState = FData.fState;
        FOldKmPos = FData.fKmPos;
    }
    return 1;
}

int TOrzTexnikoItem::PreInsert(double px, double py, bool pfinal)
{
    const int r = TOrzTexniko::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    TRoad* road = Road();
    if (r < 0 || !grx || !road || FKept)
        return r;
    TCurrentData& data = grx->CurrentData;
    data.PreX = px;
    data.PreY = py;
    if (!std::isfinite(px) || !std::isfinite(py))
        return 1;
    double dist = 0;
    const double s = road->KmPosOfPoint(TRealPoint{px, py}, dist);
    const TRoadPI* last = road->iPI(-1);
    // A pointer beyond either end of the road changes nothing, and the culvert stays at its last
    // valid station.
    if (s == Undefined || !std::isfinite(s) || !last || s < 0 || s > last->CurveEnd())
        return 1;
    FData.fKmPos = s;
    double height = 0, width = 0;
    TexnikoSizes(FData, height, width);
    // The result is not needed here: a failed placing leaves calculation level 0, and PreDraw then
    // draws nothing.
    PlaceOnRoad(FData, *road, width);
    SetLimitsInvalidated(true);
    if (TProject* project = road->Project())
        project->Change();
    // Phase 1 tells PreDone that the place was accepted; any other phase counts as giving up.
    if (pfinal) {
        data.PrePhase = 1;
        return 0;
    }
    return r;
}

void TOrzTexnikoItem::PreDraw()
{
    if (FData.fState.fCalcLevel != 1)
        return;
    vcPushState(vcsmColor | vcsmLine);
    vcSetColor4f(0, 0.5f, 1, 1);
    Render();
    vcPopState();
}

int TOrzTexnikoItem::PreDone()
{
    TGrx* grx = GetGrx();
    // Mode and phase are read before the base call, so nothing it does to them can affect the
    // choice below.
    const int mode = grx ? grx->CurrentData.PreMode : -1;
    const int phase = grx ? grx->CurrentData.PrePhase : -1;
    int r = TOrzTexniko::PreDone();
    if (!grx)
        return r;
    if (phase == 1) {
        // The result tells the four endings apart: -3 a new culvert placed, -4 an existing one
        // moved, -2 a new one given up, -1 a move undone.
        r = mode == 0 ? -3 : -4;
        // A new culvert placed that was made without a number takes it now.
        if (mode == 0 && FData.fID < 0 && !FKept)
            if (TProject* project = Project(); project && project->Manager)
                FData.fID = project->Manager->AllocateTexnikoID();
        // Placing leaves at most calculation level 1, so the calculation is started again to find
        // the rest at the new station.
        if (TTexnikoCalculator* c = Calc())
            c->CalcTexnikoAuto();
    } else if (mode == 0) {
        r = -2;
    } else {
        // State and station go back together, since the outline in the state belongs to that
        // station.
        FData.fState = FOldState;
        FData.fKmPos = FOldKmPos;
        SetLimitsInvalidated(true);
        r = -1;
    }
    grx->CurrentData.PreMode = -1;
    grx->CurrentData.PrePhase = -1;
    return r;
}

double TOrzTexnikoItem::DistFromItem(double xi, double yi, TFloatData&)
{
    const TGrx* grx = GetGrx();
    const auto& s = FData.fState;
    // Points 2 to 5 along the front and back again along the back make a ring that does not cross
    // itself. The outermost points 1 and 6 do not count for picking.
    const vcTVector2 poly[8] = {s.fFront[1], s.fFront[2], s.fFront[3], s.fFront[4],
                                s.fBack[4],  s.fBack[3],  s.fBack[2],  s.fBack[1]};
    double xs[8], ys[8];
    for (int i = 0; i < 8; ++i) {
        xs[i] = poly[i].X;
        ys[i] = poly[i].Y;
    }
    const bool inside = PointInPolygonXY(xi, yi, xs, ys);
    if (!inside || !grx)
        return 1e100;
    // Every point inside gets the same distance, just under the limit that SelectItemAt tests, so
    // a hit counts but an item nearer to the pointer has a smaller value.
    return 0.99 * grx->MouseClickNearX;
}

bool TOrzTexnikoItem::SelectItemAt(double xi, double yi)
{
    SelectItem();
    TGrx* grx = GetGrx();
    TFloatData fd;
    if (!grx || DistFromItem(xi, yi, fd) >= grx->MouseClickNearX)
        return false;
    // Read before it is set, so the first click on the culvert returns false and a further one,
    // with sub-item 1 still set, returns true.
    const bool again = grx->SubItem() == 1;
    grx->SetSubItem(1);
    return again;
}

void TOrzTexnikoItem::ReCalcLimits()
{
    TOrzTexniko::ReCalcLimits();
    // The limits start again from empty, so they cover only the twelve present outline points and
    // nothing of an earlier place.
    SetminX(EmptyLimitMin);
    SetmaxX(EmptyLimitMax);
    SetminY(EmptyLimitMin);
    SetmaxY(EmptyLimitMax);
    const auto& s = FData.fState;
    for (int i = 0; i < 6; ++i) {
        ExpandLimits(s.fFront[i].X, s.fFront[i].Y);
        ExpandLimits(s.fBack[i].X, s.fBack[i].Y);
    }
}

}  // namespace vialtro

/*
 * Builds road marking lines on the pavement and lets the user draw and change them with mouse and
 * keyboard. A line keeps its placed vertices and stroke settings; its setters mark it stale, and
 * Generate rebuilds the outline and, for a closed line with a fill pattern, the hatch strokes. The
 * manager's Action holds the current mode, line, vertex and pointer position, and Generate reads
 * it to show a change before it is stored. Mouse releases then commit that change to the line's
 * vertices. The lines themselves live in the section list, so the manager does nothing useful
 * without one.
 */
#include "view3d/road/road_line_manager.h"

#include "engine/polygon_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "view3d/resources/common_resources.h"
#include "view3d/road/road_lines.h"
#include "view3d/road/road_managed_items.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"
#include "visuals/manager_input.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro::road3d {

using namespace polyra;

namespace {

// These are Windows virtual-key codes. 107 and 109 are the plus and minus keys of the numeric
// keypad; the ones in the main key block have other codes.
constexpr uint16_t KeyEscape = 27;
constexpr uint16_t KeyPageUp = 33;
constexpr uint16_t KeyPageDown = 34;
constexpr uint16_t KeyDelete = 46;
constexpr uint16_t KeyAdd = 107;
constexpr uint16_t KeySubtract = 109;
// A click this near the first vertex closes the line being drawn.
constexpr double CloseDistance = 0.25;
// Strip ends this near meet.
constexpr double StripContact = 0.01;

double Distance(const vcTVector2& A, const vcTVector2& B) { return std::hypot(A.X - B.X, A.Y - B.Y); }

// Two types share this name: the one from the enclosing namespace holds plain numbers, the
// engine's one holds vectors. This converts the first into the second.
polyra::TThickLineTexture LineTexture(const vialtro::TThickLineTexture& T)
{
    polyra::TThickLineTexture r;
    r.Width = T.Width;
    r.Height = T.Height;
    r.ImagePos = vcTVector2i{{{T.ImagePosX, T.ImagePosY}}};
    r.ImageSize = vcTVector2i{{{T.ImageSizeX, T.ImageSizeY}}};
    return r;
}

// The stroke settings shared by the outline and the hatch strokes.
void SetStroke(TCSectionLine& L, const TLine& Line, double Width, TThickLineJoinStyle Join, TThickLineCapStyle Cap,
               TThickLineCapAlignment Alignment, bool Closed, const vcTColor4& Color)
{
    L.SetWidth(Width);
    L.SetJoinStyle(Join);
    L.SetCapStyle(Cap);
    L.SetCapAlignment(Alignment);
    L.SetClosed(Closed);
    // Each quality step divides the value by ten: quality 2 passes 0.01 and quality 4 passes
    // 0.0001.
    L.SetArcQuality(std::pow(10.0, -double(Line.ArcQuality())));
    L.Color = Color;
    L.SetTextureMode(Line.TextureMode());
    // An index outside 0 to 2 falls back to the nearest texture set instead of reading past the
    // array.
    const TRoadLineTextureSet& set = RoadLineTextures[size_t(std::clamp(Line.TextureIndex(), 0, 2))];
    L.SetTextureLine(LineTexture(set.Line.Texture));
    // A round-join image that is not square (resources not loaded right)
    // leaves the joins untextured rather than the line undrawn.
    const polyra::TThickLineTexture join = LineTexture(set.JoinRound.Texture);
    if (join.ImageSize.X == join.ImageSize.Y)
        L.SetTextureJoinRound(join);
    L.SetTextureScaled(Line.TextureScaled());
}

}  // namespace

// ------------------------------------------------------------ strip

void TLineStrip::AddPoint(const vcTVector2& Point)
{
    // Points is a buffer that grows eight entries at a time, so its size is not the number of
    // points. Readers must stop at PointCount.
    if (PointCount >= int32_t(Points.size()))
        Points.resize(Points.size() + 8);
    Points[size_t(PointCount++)] = Point;
}

// Tells which ends of two strips meet: 1 for first and first, 2 for this first and the other's
// last, 3 for this last and the other's first, 4 for last and last, 0 for none. The first match
// wins. The code depends on the order of the two strips, so GetLineStripUnion must get them in the
// same order.
int32_t TLineStrip::IsAdjacentTo(const TLineStrip& LineStrip) const
{
    if (PointCount == 0 || LineStrip.PointCount == 0)
        return 0;
    const vcTVector2& f1 = Points[0];
    const vcTVector2& l1 = Points[size_t(PointCount - 1)];
    const vcTVector2& f2 = LineStrip.Points[0];
    const vcTVector2& l2 = LineStrip.Points[size_t(LineStrip.PointCount - 1)];
    if (vcVector2Same(f1, f2, StripContact))
        return 1;
    if (vcVector2Same(f1, l2, StripContact))
        return 2;
    if (vcVector2Same(l1, f2, StripContact))
        return 3;
    if (vcVector2Same(l1, l2, StripContact))
        return 4;
    return 0;
}

// ------------------------------------------------------------ line

TLine::TLine(TLineManager* AOwner, TCSectionList* ACSectionList)
    : Owner(AOwner), CSectionList(ACSectionList), CSectionLine(std::make_unique<TCSectionLine>(ACSectionList))
{
    // Starting values for a line made on its own. NewLine replaces all of them except the pattern
    // offset and scale with the current tuning switches.
    SetPatternIndex(0);
    SetPatternOffset(0);
    SetPatternScale(1);
    SetStyle(lsContinuous);
    SetWidth(1);
    SetJoinStyle(jsMiter);
    SetCapStyle(csSquare);
    SetCapAlignment(caMajor);
    SetClosed(false);
    SetFillPatternIndex(0);
    SetFillPatternAngle(0);
    SetFillPatternScale(0);
    SetFillWidth(1);
    SetFillJoinStyle(jsMiter);
    SetFillCapStyle(csSquare);
    SetFillCapAlignment(caMajor);
    SetArcQuality(2);
    SetTextureMode(tmSingle);
    SetTextureIndex(0);
    SetTextureScaled(true);
}

TLine::~TLine() = default;

void TLine::SetPatternIndex(int32_t Value)
{
    FPatternIndex = Value;
    Invalidate();
}

void TLine::SetPatternOffset(double Value)
{
    FPatternOffset = Value;
    Invalidate();
}

void TLine::SetPatternScale(double Value)
{
    FPatternScale = Value;
    Invalidate();
}

// The style matters to the outline only for dash patterns on the segment axis, so other lines are
// not rebuilt. The value is stored in any case, and choosing such a pattern later invalidates the
// line through SetPatternIndex.
void TLine::SetStyle(TStyledThickLineStyle Value)
{
    FStyle = Value;
    const auto& patterns = LineDashPatterns();
    if (FPatternIndex >= 0 && FPatternIndex < int32_t(patterns.size()) &&
        patterns[size_t(FPatternIndex)].Axis == laSegments)
        Invalidate();
}

void TLine::SetWidth(double Value)
{
    FWidth = Value;
    Invalidate();
}

void TLine::SetJoinStyle(TThickLineJoinStyle Value)
{
    FJoinStyle = Value;
    Invalidate();
}

void TLine::SetCapStyle(TThickLineCapStyle Value)
{
    FCapStyle = Value;
    Invalidate();
}

// Alignment shows only with axis-aligned caps. Changing to that cap style later invalidates the
// line, so a value stored now still takes effect then.
void TLine::SetCapAlignment(TThickLineCapAlignment Value)
{
    FCapAlignment = Value;
    if (FCapStyle == csAxisAligned)
        Invalidate();
}

void TLine::SetClosed(bool Value)
{
    FClosed = Value;
    Invalidate();
}

void TLine::SetFillPatternIndex(int32_t Value)
{
    FFillPatternIndex = Value;
    Invalidate();
}

// Without a fill pattern there is no hatch to turn, so the stored angle waits until
// SetFillPatternIndex invalidates the line. The pattern scale works the same way.
void TLine::SetFillPatternAngle(int32_t Value)
{
    FFillPatternAngle = Value;
    if (FFillPatternIndex != 0)
        Invalidate();
}

void TLine::SetFillPatternScale(int32_t Value)
{
    FFillPatternScale = Value;
    if (FFillPatternIndex != 0)
        Invalidate();
}

void TLine::SetFillWidth(double Value)
{
    FFillWidth = Value;
    Invalidate();
}

void TLine::SetFillJoinStyle(TThickLineJoinStyle Value)
{
    FFillJoinStyle = Value;
    Invalidate();
}

void TLine::SetFillCapStyle(TThickLineCapStyle Value)
{
    FFillCapStyle = Value;
    Invalidate();
}

void TLine::SetFillCapAlignment(TThickLineCapAlignment Value)
{
    FFillCapAlignment = Value;
    if (FFillCapStyle == csAxisAligned)
        Invalidate();
}

void TLine::SetArcQuality(int32_t Value)
{
    FArcQuality = Value;
    if (RoundActive())
        Invalidate();
}

void TLine::SetColorIndex(int32_t Value)
{
    FColorIndex = Value;
    Invalidate();
}

void TLine::SetTextureIndex(int32_t Value)
{
    FTextureIndex = Value;
    Invalidate();
}

void TLine::SetTextureMode(TThickLineTextureMode Value)
{
    FTextureMode = Value;
    if (RoundActive())
        Invalidate();
}

void TLine::SetTextureScaled(bool Value)
{
    FTextureScaled = Value;
    Invalidate();
}

void TLine::SetIsCurrent(bool Value)
{
    FIsCurrent = Value;
    Invalidate();
}

// Vertices grows sixteen entries at a time and holds unused ones at its end; VertexCount is the
// real number of vertices.
void TLine::AddVertex(const vcTVector2& P)
{
    if (VertexCount >= int32_t(Vertices.size()))
        Vertices.resize(Vertices.size() + 16);
    Vertices[size_t(VertexCount++)] = P;
    Invalidate();
}

// Tests the outline as last generated, so the caller has to run Generate first, as DoPicking does.
bool TLine::ContainsPoint(const vcTVector2& P) const { return CSectionLine->ContainsPoint(P); }

int32_t TLine::GetClosestVertex(const vcTVector2& P) const
{
    int32_t best = -1;
    double bestDistance = FWidth / 2;
    const std::vector<vcTVector2>& v = CSectionLine->Vertices;
    for (int32_t i = 0; i < int32_t(v.size()); ++i) {
        const double d = Distance(v[size_t(i)], P);
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Copies the dashes out of the engine's global hatch buffer, one two-point strip each. It must
// follow GenerateHatch directly, before another hatch replaces the buffer.
void TLine::GetLineStrips()
{
    LineStrips.clear();
    for (int32_t i = 0; i < vcHatchDashCount && i < int32_t(vcHatchDashes.size()); ++i) {
        auto s = std::make_unique<TLineStrip>();
        s->AddPoint(vcHatchDashes[size_t(i)].P1);
        s->AddPoint(vcHatchDashes[size_t(i)].P2);
        LineStrips.push_back(std::move(s));
    }
}

// Joins two strips into a new one, with the meeting point taken once, and leaves both inputs as
// they are. For strips A B and A C the code is 1 and the result C A B; for A B and C B the code is
// 4 and the result A B C. The order always keeps the first strip's direction.
std::unique_ptr<TLineStrip> TLine::GetLineStripUnion(const TLineStrip& LineStrip1, const TLineStrip& LineStrip2,
                                                     int32_t Code)
{
    auto r = std::make_unique<TLineStrip>();
    const auto forward = [&](const TLineStrip& S, int32_t From, int32_t To) {
        for (int32_t i = From; i < To; ++i)
            r->AddPoint(S.Points[size_t(i)]);
    };
    const auto backward = [&](const TLineStrip& S, int32_t From, int32_t To) {
        for (int32_t i = From; i >= To; --i)
            r->AddPoint(S.Points[size_t(i)]);
    };
    const int32_t n1 = LineStrip1.PointCount, n2 = LineStrip2.PointCount;
    switch (Code) {
    case 1:
        backward(LineStrip2, n2 - 1, 0);
        forward(LineStrip1, 1, n1);
        break;
    case 2:
        forward(LineStrip2, 0, n2);
        forward(LineStrip1, 1, n1);
        break;
    case 3:
        forward(LineStrip1, 0, n1);
        forward(LineStrip2, 1, n2);
        break;
    case 4:
        // The shared last point once.
        forward(LineStrip1, 0, n1);
        backward(LineStrip2, n2 - 2, 0);
        break;
    default:
        forward(LineStrip1, 0, n1);
        break;
    }
    return r;
}

// Joins strips end to end until no two of them touch. The search starts afresh after each join
// because the list has changed, and it must end since each join leaves one strip fewer. The cost
// rises steeply with the number of dashes. A strip is not compared with itself, so a finished loop
// is left for CloseLineStrips.
void TLine::MergeLineStrips()
{
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < LineStrips.size() && !merged; ++i)
            for (size_t j = 0; j < LineStrips.size() && !merged; ++j) {
                if (i == j)
                    continue;
                const int32_t code = LineStrips[i]->IsAdjacentTo(*LineStrips[j]);
                if (code == 0)
                    continue;
                std::unique_ptr<TLineStrip> u = GetLineStripUnion(*LineStrips[i], *LineStrips[j], code);
                // The union is already a copy, so both sources can go. The higher index is erased
                // first, because erasing the lower one would shift it.
                LineStrips.erase(LineStrips.begin() + std::ptrdiff_t(std::max(i, j)));
                LineStrips.erase(LineStrips.begin() + std::ptrdiff_t(std::min(i, j)));
                LineStrips.push_back(std::move(u));
                merged = true;
            }
    }
}

// Marks strips whose two ends meet. The repeated end point stays in the strip, and Generate leaves
// it out when it builds the stroke.
void TLine::CloseLineStrips()
{
    for (auto& s : LineStrips)
        if (s->PointCount > 0 && vcVector2Same(s->Points[0], s->Points[size_t(s->PointCount - 1)], StripContact))
            s->Closed = true;
}

vcTVector3 TLine::GetLineFromPoints(const vcTVector2& P1, const vcTVector2& P2)
{
    return TCSectionLine::GetLineFromPoints(P1, P2);
}

// Fills the outline's vertices with dashes, so the outline must be set up first. The pattern index
// counts from 1, as 0 means no fill, and the caller has to make sure it is in range.
void TLine::GenerateHatch()
{
    const vcTPolygonPattern* pattern = RoadLinePatterns[size_t(FFillPatternIndex - 1)].get();
    // Pushing and popping the polygon state keeps the offset, angle, scale and pattern set here
    // from leaking into other drawing.
    vcPushState(vcsmPolygon);
    vcSetPolygonPatternOffset(0, 0);
    // The angle is stored in steps of ten degrees and passed in radians: 9 means 90 degrees, or pi
    // / 2.
    vcSetPolygonPatternAngle(FFillPatternAngle * 10 * std::numbers::pi / 180);
    // The stored scale is a step number: 0 gives 0.16, 17 gives 0.5 and 42 gives 1.
    vcSetPolygonPatternScale((FFillPatternScale * 2 + 16) * 0.01);
    vcSetPolygonPattern(const_cast<vcTPolygonPattern*>(pattern));
    vcHatchReset();
    for (const vcTVector2& p : CSectionLine->Vertices)
        vcHatchVertex(p.X, p.Y);
    vcHatchGenerate();
    vcPopState();
}

void TLine::Generate()
{
    if (!FInvalidated)
        return;
    const vcTColor4 color =
        FColorIndex == 1 ? vcColor4(1, 0.8, 0, FIsCurrent ? 1 : 0.6) : vcColor4(1, 1, 1, FIsCurrent ? 1 : 0.6);
    TCSectionLine& outline = *CSectionLine;
    outline.SetStyle(FStyle);
    // The clamp relies on the pattern list having at least four entries.
    outline.SetPattern(LineDashPatterns()[size_t(std::clamp(FPatternIndex, 0, 3))]);
    SetStroke(outline, *this, FWidth, FJoinStyle, FCapStyle, FCapAlignment, FClosed, color);
    // The outline gets its own copy without the spare entries. The preview below changes that copy
    // alone, so the line's placed vertices stay as they were until the mouse is released.
    outline.Vertices.assign(Vertices.begin(), Vertices.begin() + VertexCount);
    if (Owner && Owner->Action.CurrentLine() == this) {
        const TLineAction& a = Owner->Action;
        if (a.Tag == laInsert) {
            // Mirrors what a click would do in MouseUp: near the first vertex of an open line with
            // three or more vertices the outline closes, otherwise the pointer adds one more
            // vertex.
            if (!FClosed && VertexCount > 2 && Distance(a.CurrentPoint, Vertices[0]) <= CloseDistance)
                outline.SetClosed(true);
            else
                outline.Vertices.push_back(a.CurrentPoint);
        } else if (a.Tag == laModify && a.CurrentLineVertex >= 0 &&
                   a.CurrentLineVertex < int32_t(outline.Vertices.size())) {
            outline.Vertices[size_t(a.CurrentLineVertex)] = a.CurrentPoint;
        }
    }
    // Vertices and Color were written directly, past the outline's setters, so it has to be marked
    // stale by hand.
    outline.Invalidate();
    outline.Generate();

    // Cleared before the test, so a line that is opened or loses its pattern does not keep its old
    // hatch.
    FillPatternLines.clear();
    LineStrips.clear();
    // Uses the stored closed flag, so a line that is closed only in the preview is not hatched
    // yet.
    if (FClosed && VertexCount > 2 && FFillPatternIndex > 0 && FFillPatternIndex <= int32_t(RoadLinePatterns.size())) {
        GenerateHatch();
        GetLineStrips();
        // Without merging, each dash is drawn as a separate open stroke, with caps at both ends
        // and no joins between dashes.
        if (T3dSwitches().LinesMergeStrips) {
            MergeLineStrips();
            CloseLineStrips();
        }
        for (const auto& s : LineStrips) {
            auto l = std::make_unique<TCSectionLine>(CSectionList);
            l->SetStyle(lsContinuous);
            SetStroke(*l, *this, FFillWidth, FFillJoinStyle, FFillCapStyle, FFillCapAlignment, s->Closed, color);
            // The last point of a closed strip repeats the first: five points give a closed stroke
            // of four vertices.
            const int32_t n = s->Closed ? s->PointCount - 1 : s->PointCount;
            for (int32_t i = 0; i < n; ++i)
                l->AddVertex(s->Points[size_t(i)]);
            l->Generate();
            FillPatternLines.push_back(std::move(l));
        }
    }
    FInvalidated = false;
}

void TLineAction::SetCurrentLine(TLine* Value) { SetCurrentManagedItem(FCurrentLine, Value); }

// Actor must point to a TLineManager, since the cast is not checked. Without an actor the text is
// empty.
std::string TLineInputObject::GetActionString() const
{
    const auto* m = static_cast<const TLineManager*>(Actor);
    if (!m)
        return {};
    switch (m->Action.Tag) {
    case laNone: return "None";
    case laInsert: return "Insert";
    case laModify: return "Modify";
    }
    return {};
}

// ------------------------------------------------------------ manager

TLineManager::~TLineManager()
{
    Unregister();
    if (CSectionList)
        ReleaseManagedItems(CSectionList->ManagedLines, this);
}

void TLineManager::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    InputObject = RegisterManagerInput<TLineInputObject>(*AInputManager, *this, "Lines", InputPriority);
}

void TLineManager::Unregister() { UnregisterManagerInput(*this); }

void TLineManager::Redraw() const
{
    if (Grx)
        Grx->ChangeWorld();
}

// Switches the mode and its input registration together. Going to laNone also resets the preview
// point, line, vertex and anchor, even if the mode was laNone already, so callers must read what
// they need from Action before the call.
void TLineManager::SetAction(TLineActionTag Tag)
{
    const TLineActionTag old = Action.Tag;
    MoveManagerInput(InputObject, old, Tag);
    if (Tag != old)
        Redraw();
    Action.Tag = Tag;
    if (Tag == laNone) {
        Action.CurrentPoint = vcVector2(0, 0);
        Action.SetCurrentLine(nullptr);
        Action.CurrentLineVertex = -1;
        Action.Anchor = vcVector2(0, 0);
    }
}

// Adds a line with the settings from the tuning switches. The section list owns it; the returned
// pointer is valid until the line is removed. Without a section list the result is null.
TLine* TLineManager::NewLine()
{
    if (!CSectionList)
        return nullptr;
    const T3dTuningSwitches& sw = T3dSwitches();
    auto l = std::make_unique<TLine>(this, CSectionList);
    l->SetPatternIndex(sw.LineSegments);
    // Switch values are plain numbers, so this and the similar casts below cap them at the named
    // enumerator.
    l->SetStyle(TStyledThickLineStyle(std::min<int32_t>(sw.LineStyle, lsAdjustedCentered)));
    l->SetWidth(sw.LineWidth);
    l->SetJoinStyle(TThickLineJoinStyle(std::min<int32_t>(sw.LineJoinStyle, jsRound)));
    l->SetCapStyle(TThickLineCapStyle(std::min<int32_t>(sw.LineCapStyle, csRound)));
    l->SetCapAlignment(TThickLineCapAlignment(std::min<int32_t>(sw.LineCapAlignment, caVertical)));
    l->SetClosed(sw.LineClosed);
    l->SetFillPatternIndex(sw.LinePatternName);
    l->SetFillPatternAngle(sw.LinePatternAngle);
    l->SetFillPatternScale(sw.LinePatternScale);
    l->SetFillWidth(sw.LineFillWidth);
    l->SetFillJoinStyle(TThickLineJoinStyle(std::min<int32_t>(sw.LineFillJoinStyle, jsRound)));
    l->SetFillCapStyle(TThickLineCapStyle(std::min<int32_t>(sw.LineFillCapStyle, csRound)));
    l->SetFillCapAlignment(TThickLineCapAlignment(std::min<int32_t>(sw.LineFillCapAlignment, caVertical)));
    l->SetArcQuality(sw.LineArcQuality);
    l->SetColorIndex(sw.LineColor);
    l->SetTextureMode(TThickLineTextureMode(std::min<int32_t>(sw.LineTextureMode, tmSeparate)));
    l->SetTextureIndex(sw.LineTextureSet);
    l->SetTextureScaled(sw.LineTextureScaled);
    CSectionList->ManagedLines.push_back(std::move(l));
    return CSectionList->ManagedLines.back().get();
}

void TLineManager::InvalidateAll()
{
    if (CSectionList)
        for (auto& l : CSectionList->ManagedLines)
            l->Invalidate();
}

// Returns the first line in list order that contains P, even if later ones overlap it. LineVertex
// is -1 when the line is hit away from its vertices. Although const, this can rebuild stale lines.
TLineHitRecord TLineManager::DoPicking(const vcTVector2& P) const
{
    TLineHitRecord hit;
    if (!CSectionList)
        return hit;
    for (auto& l : CSectionList->ManagedLines) {
        // A line not drawn yet has no outline to test.
        l->Generate();
        if (l->ContainsPoint(P)) {
            hit.Line = l.get();
            hit.LineVertex = l->GetClosestVertex(P);
            return hit;
        }
    }
    return hit;
}

void TLineManager::BeginLine()
{
    SetAction(laInsert);
    Action.CurrentPoint = vcVector2(0, 0);
    Action.SetCurrentLine(NewLine());
}

void TLineManager::RemoveLine(TLine* Line)
{
    if (CSectionList)
        RemoveManagedItem(CSectionList->ManagedLines, Line);
}

// Ends drawing and discards a line that has too little to show.
void TLineManager::EndLine()
{
    TLine* line = Action.CurrentLine();
    bool drop = false;
    if (line) {
        // The outline as drawn now, with the point under the pointer.
        line->Generate();
        // The preview point counts too: with no placed vertex the outline has 1 and the line is
        // removed, with one placed vertex it has 2 and the line stays.
        drop = line->CSectionLine->Vertices.size() < 2;
    }
    // Action lets go of the line before it is removed; otherwise it would be left with a pointer
    // to a removed line. DeleteLine keeps the same order.
    SetAction(laNone);
    if (drop)
        RemoveLine(line);
}

void TLineManager::DeleteLine()
{
    TLine* line = Action.CurrentLine();
    SetAction(laNone);
    RemoveLine(line);
}

// P is meaningful only when this returns true. A position off the road counts as a miss.
bool TLineManager::PickRoad(int32_t X, int32_t Y, vcTVector2& P) const
{
    return CSectionList && Grx && Grx->PickRoadPoint(X, Y, P);
}

// Works on the current line, whether it is being drawn or was just selected by a click. Keys
// without a use here return early and leave Handled as it was.
void TLineManager::KeyDown(uint16_t Key, TShiftState Shift, bool& Handled)
{
    if (!CSectionList)
        return;
    TLine* line = Action.CurrentLine();
    if (!line)
        return;
    const bool inserting = Action.Tag == laInsert;
    T3dTuningSwitches& sw = T3dSwitches();
    switch (Key) {
    case KeyEscape:
        if (!inserting)
            return;
        EndLine();
        break;
    case KeyDelete: DeleteLine(); break;
    case KeyPageUp:
    case KeyPageDown: {
        const int32_t count = int32_t(LineDashPatterns().size());
        // Steps through the patterns and wraps at both ends. With four patterns, page up from 0
        // gives (0 + 3) % 4 = 3, and page down from 3 gives 4 % 4 = 0.
        const int32_t index = (std::clamp(line->PatternIndex(), 0, count - 1) + (Key == KeyPageUp ? count - 1 : 1)) %
                              count;
        line->SetPatternIndex(index);
        // While drawing, the choice is also written to the switches, so that the next new line
        // starts with it.
        if (inserting)
            sw.LineSegments = index;
        break;
    }
    case KeyAdd:
    case KeySubtract: {
        const bool up = Key == KeyAdd;
        // Ctrl changes the arc quality between 0 and 4, Shift the fill width, and no modifier the
        // line width. The limits are tested before the step, so a line of width 1 can be narrowed
        // but not widened. At a limit the key still counts as handled.
        if (Shift.Contains(ssCtrl)) {
            if (up ? line->ArcQuality() < 4 : line->ArcQuality() > 0)
                line->SetArcQuality(line->ArcQuality() + (up ? 1 : -1));
            sw.LineArcQuality = line->ArcQuality();
        } else if (Shift.Contains(ssShift)) {
            if (up ? line->FillWidth() < 0.5 : line->FillWidth() > 0.1)
                line->SetFillWidth(line->FillWidth() + (up ? 0.01 : -0.01));
            sw.LineFillWidth = line->FillWidth();
        } else if (up ? line->Width() < 0.5 : line->Width() > 0.1) {
            line->SetWidth(line->Width() + (up ? 0.01 : -0.01));
            if (inserting)
                sw.LineWidth = line->Width();
        }
        break;
    }
    default: return;
    }
    Redraw();
    Handled = true;
}

void TLineManager::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    if (Action.Tag == laNone)
        return;
    vcTVector2 p{};
    if (!PickRoad(X, Y, p))
        return;
    // Anchor is the gap between the grabbed point and the vertex. Subtracting it keeps the vertex
    // from jumping to the pointer: grabbed 0.1 beside the vertex, it stays 0.1 beside the pointer,
    // apart from the snapping.
    Action.CurrentPoint = SnapToGridStep(Action.Tag == laInsert ? p : vcVector2Subtract(p, Action.Anchor));
    if (TLine* line = Action.CurrentLine())
        line->Invalidate();
    Redraw();
    // Unlike a key or click used here, a move is reported as not handled.
    Handled = false;
}

// Clicks take effect on release, and for both buttons only if the pointer is over the road.
void TLineManager::MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector2 p{};
    if (!PickRoad(X, Y, p))
        return;
    TLine* line = Action.CurrentLine();
    if (Button == TMouseButton::mbRight) {
        if (Action.Tag == laInsert)
            EndLine();
        else if (Action.Tag == laModify)
            SetAction(laNone);
        else
            return;
        Handled = true;
        return;
    }
    if (Button != TMouseButton::mbLeft)
        return;
    switch (Action.Tag) {
    case laNone: {
        const TLineHitRecord hit = DoPicking(p);
        // The picked index comes from the outline, hence the check against VertexCount. A hit away
        // from the vertices selects the line without starting a move, and a click on no line
        // clears the selection.
        if (hit.Line && hit.LineVertex >= 0 && hit.LineVertex < hit.Line->VertexCount) {
            SetAction(laModify);
            Action.Anchor = vcVector2Subtract(p, hit.Line->Vertices[size_t(hit.LineVertex)]);
            Handled = true;
        }
        Action.SetCurrentLine(hit.Line);
        Action.CurrentLineVertex = hit.LineVertex;
        Redraw();
        return;
    }
    case laInsert:
        Action.CurrentPoint = SnapToGridStep(p);
        if (line) {
            // A line that is closed from the start takes every click as a new vertex, so it is
            // ended with the right button or Escape. An open one with three or more vertices is
            // finished by a click near its first vertex, which sets the closed flag and adds no
            // vertex.
            if (line->Closed())
                line->AddVertex(Action.CurrentPoint);
            else if (line->VertexCount > 2 && Distance(Action.CurrentPoint, line->Vertices[0]) <= CloseDistance) {
                line->SetClosed(true);
                SetAction(laNone);
            } else
                line->AddVertex(Action.CurrentPoint);
        }
        Redraw();
        break;
    case laModify:
        Action.CurrentPoint = SnapToGridStep(vcVector2Subtract(p, Action.Anchor));
        if (line && Action.CurrentLineVertex >= 0 && Action.CurrentLineVertex < line->VertexCount) {
            // Writing to Vertices directly skips the invalidation in AddVertex, so it is done by
            // hand. Both must come before SetAction, which resets the point and the vertex index.
            line->Vertices[size_t(Action.CurrentLineVertex)] = Action.CurrentPoint;
            line->Invalidate();
        }
        SetAction(laNone);
        break;
    }
    Handled = true;
}

}  // namespace vialtro::road3d

/*
 * Runs the interactive insertion and moving of vertices in a terrain line, where each pick snaps
 * to an existing terrain point. PreCreate prepares an edit, PreInsert handles the cursor and the
 * picks, PreDraw shows the candidate, and PreDone completes the line or removes it. They meet in
 * the cached validation: Validate fills its NodeIndex chain, which the cavity, the drawing and the
 * InsertPoints methods then read. PreCreate must come first, because the InsertPoints methods
 * reach the current vertex through the FGrx it stores.
 */
#include "terrain/editing/terrain_line_insertion.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "terrain/editing/terrain_breakline_apply.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace vialtro {

namespace {

// The remainder of a negative number is negative in C++, hence the second step: Wrap(-1, 5) is 4
// and Wrap(5, 5) is 0. With no elements it answers 0, so callers must rule out an empty list
// before indexing.
int32_t Wrap(int32_t i, int32_t n) { return n > 0 ? ((i % n) + n) % n : 0; }

bool ValidPoint(const TTerrain& T, int32_t p) { return p >= 0 && p < T.PointCount(); }

// The two ends of the segments a pick validates: in the one-segment shape
// P1 to the pick (Q none); in the two-segment shape P1 to the pick to Q.
struct TEnds {
    int32_t P1 = -1, Q = -1;
    bool Skip = false;  // a middle vertex moved in the one-segment shape: nothing to validate
};

TEnds EndsOf(const TTerrainLineValidation& V, const TTerrainLine& L, int32_t m, int32_t v)
{
    TEnds e;
    const int32_t n = L.Count();
    if (n == 0)
        return e;
    // Wrapping finds the neighbour across the seam of a closed line: after the last vertex comes
    // vertex 0.
    auto at = [&](int32_t i) { return L.POBPointList[static_cast<size_t>(Wrap(i, n))]; };
    if (V.TwoPointInsert) {
        // A moved first vertex is tied to the second one and a moved last vertex to the one before
        // it. A line of one vertex has no neighbour, so the vertex itself is taken.
        if (m == 3 && V.MovePointMode == 0)
            e.P1 = n > 1 ? at(v + 1) : at(v);
        else if (m == 3 && V.MovePointMode == 1)
            e.P1 = n > 1 ? at(v - 1) : at(v);
        else if (m == 3)
            e.Skip = true;
        else
            e.P1 = at(v);
    } else {
        e.P1 = m == 3 ? at(v - 1) : at(v);
        e.Q = m == 1 ? at(v - 1) : at(v + 1);
    }
    return e;
}

// Leaves the chain in NodeIndex and the verdict in ItemValid. Over two segments the flags go true,
// false and then false, true, so each is set once, as in the single call. Pass 2 runs once, after
// all the segments.
void Validate(TTerrainLineValidation& V, const TEnds& e, int32_t p, bool Moving)
{
    if (e.Q < 0) {
        V.ValidatePOBPass1(e.P1, p, true, true);
    } else {
        V.ValidatePOBPass1(e.P1, p, true, false);
        V.ValidatePOBPass1(p, e.Q, false, true);
    }
    V.ValidatePOBPass2(Moving);
}

}  // namespace

// Registers its own instance only when none is registered yet, but answers its own instance in
// either case.
TTerrainLineInsertion& ProgramTerrainLineInsertion()
{
    static TTerrainLineInsertion insertion;
    if (!TerrainLineInsertion())
        SetTerrainLineInsertion(&insertion);
    return insertion;
}

// One validation is kept, for one terrain. Asking for another terrain destroys it together with
// its chain and buffer, so a reference obtained earlier must not be used after that.
TTerrainLineValidation& TTerrainLineInsertion::Validation(TTerrain& Terrain)
{
    if (!FValidation || &FValidation->Terrain != &Terrain)
        FValidation = std::make_unique<TTerrainLineValidation>(Terrain);
    return *FValidation;
}

void TTerrainLineInsertion::Report(const TTerrain& T, const std::vector<TBreaklineSegmentRefusal>& Refused)
{
    // A terrain without triangles has no network to leave a segment out
    // of: its triangulation takes the whole line in.
    if (!Warn || T.TriangleCount() == 0)
        return;
    for (const TBreaklineSegmentRefusal& r : Refused)
        Warn(TranslateTextFmt("Το τμήμα %d - %d της γραμμής αλλαγής κλίσης δεν μπήκε στο τριγωνικό δίκτυο.",
                              {r.P1, r.P2}));
}

// Works on the chain of the latest Validate, so that must have run for the same pick. The null
// view means that nothing is drawn.
void TTerrainLineInsertion::Force(TTerrain& T, int32_t P1, int32_t P2, int32_t State)
{
    Report(T, ApplyBreakline(T, Validation(T), FCavity, P1, P2, State, nullptr));
}

int TTerrainLineInsertion::PreCreate(TTerrainElementItem& Item, int Mode)
{
    const int base = Item.TGrxItem::PreCreate(Mode);
    TGrx* grx = Item.GetGrx();
    if (base != 0 || !grx)
        return base;  // a refused edit leaves the line as it is drawn
    TTerrain& T = Item.Terrain;
    TTerrainLine& L = T.GetLine(Item.Index);
    TCurrentData& cd = grx->CurrentData;
    TTerrainLineValidation& V = Validation(T);
    V.InvalidatePoints();
    V.InvalidateLines();
    V.NodeBuffer.clear();
    const int32_t n = L.Count(), v = cd.Item;
    const bool breakline = L.FPOBType == pobBreakline;
    // One segment is enough when a breakline grows or is moved at an open end. With five vertices,
    // mode 2 at v = 4 qualifies and at v = 2 does not. Lines of other kinds always use the
    // two-segment shape.
    V.TwoPointInsert = breakline && (Mode == 0 || ((Mode == 1 || Mode == 3) && v == 0) ||
                                     ((Mode == 2 || Mode == 3) && v == n - 1));
    // Set only for the one-segment shape, as EndsOf and PreInsert read it only there: 0 for the
    // first vertex, 1 for the last, 2 for the others. A single vertex counts as the first.
    if (V.TwoPointInsert)
        V.MovePointMode = v == 0 ? 0 : (v == n - 1 ? 1 : 2);
    cd.PreX = cd.PreY = 0;
    auto at = [&](int32_t i) { return L.POBPointList[static_cast<size_t>(Wrap(i, n))]; };
    int answer = 0;
    if (Mode == 0) {
        answer = -3;
    } else if (Mode >= 1 && Mode <= 3) {
        answer = -4;
        if (n > 0 && v >= 0 && v < n) {
            // The vertices around the edited place, in an order that depends on the mode. Moving
            // vertex 0 of a closed line of four stores vertices 3, 0 and 1, thanks to the
            // wrapping.
            if (!V.TwoPointInsert) {
                if (Mode == 1) {
                    V.StorePoint(at(v));
                    V.StorePoint(at(v - 1));
                } else if (Mode == 2) {
                    V.StorePoint(at(v));
                    V.StorePoint(at(v + 1));
                } else {
                    V.StorePoint(at(v - 1));
                    V.StorePoint(at(v));
                    V.StorePoint(at(v + 1));
                }
            } else if (Mode == 3 && n > 1 && V.MovePointMode != 2) {
                if (V.MovePointMode == 0) {
                    V.StorePoint(at(v));
                    V.StorePoint(at(v + 1));
                } else {
                    V.StorePoint(at(v - 1));
                    V.StorePoint(at(v));
                }
            }
        }
    }
    V.ClearValidateLists();
    T.InvalidateStreams();
    // Stays set for the whole edit; PreDone clears it.
    L.Flags.SetExcluded(true);
    FGrx = grx;
    grx->ChangePreview();
    return answer;
}

// Answers 2 while the edit goes on, 0 when a move is complete and -1 when the base refuses. A call
// that is not final only records the candidate for PreDraw; a final one validates, forces the edge
// if wanted and then changes the line.
int TTerrainLineInsertion::PreInsert(TTerrainElementItem& Item, double px, double py, bool pfinal)
{
    TTerrain& T = Item.Terrain;
    TGrx* grx = Item.GetGrx();
    if (!grx || T.PointCount() == 0)
        return 2;
    const int32_t p = T.FindShmeioNearest(px, py, HUGE_VAL);
    if (!ValidPoint(T, p))
        return 2;
    const TTerrainPoint& pt = T.PointList[static_cast<size_t>(p)];
    // The base gets the found point's place and not the cursor's, so the edit stays on existing
    // terrain points.
    if (Item.TGrxItem::PreInsert(pt.FX, pt.FY, pfinal) != 0)
        return -1;
    TCurrentData& cd = grx->CurrentData;
    cd.PrePhase = 0;
    cd.PreState = 1;
    cd.PreX = pt.FX;
    cd.PreY = pt.FY;
    cd.PreZ = pt.FZ;
    cd.PreIndex = p;
    TTerrainLine& L = T.GetLine(Item.Index);
    TTerrainLineValidation& V = Validation(T);
    V.PointAccepted = L.ValidatePoint(T, p);
    if (!pfinal || !V.PointAccepted)
        return 2;
    cd.PrePhase = 1;
    // The first vertex has no segment to validate and goes straight in.
    if (L.Count() == 0) {
        L.NewPoint(T, 0, p);
        cd.Item = 0;
        cd.Count = L.Count();
        T.LinkPointsToLines();
        return 2;
    }
    const int32_t m = cd.PreMode, v = cd.Item;
    const TEnds e = EndsOf(V, L, m, v);
    // Picking an end of the segment again would make a segment without length, so the pick is
    // ignored.
    if (e.Skip || p == e.P1 || p == e.Q)
        return 2;
    Validate(V, e, p, m == 3);
    if (TTerrainLineValidation::ValidationRequired() && !V.ItemValid)
        return 2;  // refused: the insertion goes on
    // Forced only as far as the pick. For the chain 4, 9, 6, 2 with the pick 6, the pairs 4-9 and
    // 9-6 are applied now; 6-2 waits, because the next pick may replace it. PreDone goes over all
    // segments of the finished line.
    if (L.FPOBType == pobBreakline && BreaklineInsertMode == 1)
        Force(T, e.P1, p, CavityApply);
    int answer = 2;
    // Modes 0 and 2 grow the line after the current vertex, mode 1 before it. Mode 3 replaces the
    // vertex, and one pick completes it.
    if (m == 0 || m == 2) {
        InsertPointsF(T, L, p);
    } else if (m == 1) {
        InsertPointsB(T, L, p);
    } else if (m == 3) {
        if (V.TwoPointInsert && V.MovePointMode == 0)
            InsertPointsS(T, L);
        else if (V.TwoPointInsert)
            InsertPointsE(T, L);
        else
            InsertPointsA(T, L, p);
        answer = 0;
    }
    // Keeps the stretch from the pick to Q, which is not in the line yet; PreDone fetches it with
    // RestorePoints.
    if (!V.TwoPointInsert)
        V.StorePoints(p, e.Q);
    T.InvalidateStreams();
    return answer;
}

void TTerrainLineInsertion::PreDraw(TTerrainElementItem& Item)
{
    TTerrain& T = Item.Terrain;
    TGrx* grx = Item.GetGrx();
    if (!grx)
        return;
    TCurrentData& cd = grx->CurrentData;
    TTerrainLine& L = T.GetLine(Item.Index);
    TTerrainLineValidation& V = Validation(T);
    if (L.Count() > 0) {
        const int32_t c = cd.PreIndex;
        const TEnds e = EndsOf(V, L, cd.PreMode, cd.Item);
        if (e.Skip || !ValidPoint(T, c) || c == e.P1 || c == e.Q)
            return;
        // Overwrites the chain with the one to the candidate under the cursor. PreInsert therefore
        // validates again for its own pick instead of relying on this result.
        Validate(V, e, c, cd.PreMode == 3);
        if (L.FPOBType == pobBreakline && BreaklineInsertMode == 1 &&
            (!TTerrainLineValidation::ValidationRequired() || V.ItemValid))
            if (auto* view = dynamic_cast<ITerrainView*>(grx)) {
                TCavityPreviewView preview{view->TerrainViewSettings(T), view->TerrainShading()};
                // The preview runs on to Q when there is one, so both segments show, whereas a
                // pick applies only the first. The answered refusals are dropped: nothing is
                // reported while the cursor moves.
                ApplyBreakline(T, V, FCavity, e.P1, e.Q < 0 ? c : e.Q, CavityPreview, &preview);
            }
        DrawPOBExtension(T, L, c);
    }
    // Reached for an empty line too, so the first pick also shows its marker.
    if (cd.PrePhase >= 0 && cd.PreState == 1) {
        polyra::vcPushState(polyra::vcsmColor);
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(cd.PreX, cd.PreY, 3);
        polyra::vcPopState();
    }
}

// Answers -3 when the line is kept and -2 when it had too few points and was deleted.
int TTerrainLineInsertion::PreDone(TTerrainElementItem& Item)
{
    Item.TGrxItem::PreDone();
    TTerrain& T = Item.Terrain;
    TTerrainLine& L = T.GetLine(Item.Index);
    TTerrainLineValidation& V = Validation(T);
    TGrx* grx = Item.GetGrx();
    int answer = -2;
    if (L.Count() >= L.MinimumCount()) {
        if (!V.TwoPointInsert && grx) {
            V.RestorePoints();
            const int32_t m = grx->CurrentData.PreMode;
            // The restored chain runs from the last pick to Q, and both are in the line already.
            // With the chain 6, 8, 2 the node 8 is inserted next to 6; with only two nodes there
            // is nothing between them to add.
            if (V.NodeIndex.size() > 2) {
                const int32_t last = V.NodeIndex[V.NodeIndex.size() - 2];
                if (m == 0 || m == 2)
                    InsertPointsF(T, L, last);
                else if (m == 1)
                    InsertPointsB(T, L, last);
            }
        }
        // Goes over the vertices of the finished line instead of a chain, and so takes in the
        // stretch just added above. The refusals are reported together, after all the segments
        // were tried.
        if (L.FPOBType == pobBreakline && BreaklineInsertMode != 0) {
            std::vector<TBreaklineSegmentRefusal> refused;
            for (int32_t k = 0; k + 1 < L.Count(); ++k) {
                const int32_t a = L.POBPointList[static_cast<size_t>(k)], b = L.POBPointList[static_cast<size_t>(k + 1)];
                const int32_t r = FCavity.ConstructCavity(T, a, b, CavityApply);
                if (r != CavityDone)
                    refused.push_back({a, b, r});
            }
            Report(T, refused);
        }
        answer = -3;
    }
    L.Flags.SetExcluded(false);
    if (answer == -2) {
        // Too few points: the line goes now, so that no empty line is left
        // behind for a later deletion pass; the item then names no line.
        L.Flags.SetDeleted(true);
        // L must not be used after this call, which is why its excluded flag is cleared before.
        T.PerformDelete();
    }
    T.InvalidateStreams();
    return answer;
}

// Ends each InsertPoints method: the edit's count, the links and the validation's line data would
// otherwise describe the line as it was.
void TTerrainLineInsertion::Finish(TTerrain& T, TTerrainLine& L)
{
    if (FGrx)
        FGrx->CurrentData.Count = L.Count();
    T.LinkPointsToLines();
    Validation(T).InvalidateLines();
}

void TTerrainLineInsertion::InsertPointsF(TTerrain& T, TTerrainLine& L, int32_t P2)
{
    const std::vector<int32_t>& chain = Validation(T).NodeIndex;
    int32_t& v = FGrx->CurrentData.Item;
    for (size_t k = 1; k < chain.size(); ++k) {
        L.NewPoint(T, v + 1, chain[k]);
        ++v;
        if (chain[k] == P2)
            break;
    }
    Finish(T, L);
}

void TTerrainLineInsertion::InsertPointsB(TTerrain& T, TTerrainLine& L, int32_t P2)
{
    const std::vector<int32_t>& chain = Validation(T).NodeIndex;
    const int32_t v = FGrx->CurrentData.Item;
    for (size_t k = 1; k < chain.size(); ++k) {
        L.NewPoint(T, v, chain[k]);
        if (chain[k] == P2)
            break;
    }
    Finish(T, L);
}

void TTerrainLineInsertion::InsertPointsS(TTerrain& T, TTerrainLine& L)
{
    const std::vector<int32_t>& chain = Validation(T).NodeIndex;
    int32_t& v = FGrx->CurrentData.Item;
    L.RemovePoint(T, v);
    for (size_t k = 1; k < chain.size(); ++k) L.NewPoint(T, 0, chain[k]);
    v = 0;
    Finish(T, L);
}

void TTerrainLineInsertion::InsertPointsE(TTerrain& T, TTerrainLine& L)
{
    const std::vector<int32_t>& chain = Validation(T).NodeIndex;
    int32_t& v = FGrx->CurrentData.Item;
    L.RemovePoint(T, v);
    for (size_t k = 1; k < chain.size(); ++k) L.NewPoint(T, L.Count(), chain[k]);
    v = L.Count() - 1;
    Finish(T, L);
}

void TTerrainLineInsertion::InsertPointsA(TTerrain& T, TTerrainLine& L, int32_t P2)
{
    const std::vector<int32_t>& chain = Validation(T).NodeIndex;
    int32_t& v = FGrx->CurrentData.Item;
    L.RemovePoint(T, v);
    int32_t at = v;
    for (size_t k = 1; k + 1 < chain.size(); ++k) L.NewPoint(T, at++, chain[k]);
    // The number of nodes before the pick varies, so its new place is searched for; the first
    // match counts.
    for (int32_t i = 0; i < L.Count(); ++i)
        if (L.POBPointList[static_cast<size_t>(i)] == P2) {
            v = i;
            break;
        }
    Finish(T, L);
}

namespace {

void Vertex(const TTerrain& T, int32_t p)
{
    if (ValidPoint(T, p))
        polyra::vcVertex2(T.PointList[static_cast<size_t>(p)].FX, T.PointList[static_cast<size_t>(p)].FY);
}

// A point's place in the view.
void ScreenOfPoint(const TTerrain& T, int32_t p, double& x, double& y)
{
    // Indexes the list directly, so p must be a valid point.
    const TTerrainPoint& q = T.PointList[static_cast<size_t>(p)];
    x = polyra::vcTransformX(q.FX, q.FY);
    y = polyra::vcTransformY(q.FX, q.FY);
}

void ScreenDiamond(double x, double y, double r)
{
    polyra::vcBegin(polyra::vcpmLineLoop);
    polyra::vcVertex2(x - r, y);
    polyra::vcVertex2(x, y - r);
    polyra::vcVertex2(x + r, y);
    polyra::vcVertex2(x, y + r);
    polyra::vcEnd();
}

// Takes radians and multiplies by 180 / pi, so 1.5707963 reads as about 90. It leaves the colour
// white, and callers have to set theirs again before the next shape.
void Degrees(double x, double y, double radians)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f \xC2\xB0", radians * 57.29577951308232);
    polyra::vcSetColor4f(1, 1, 1, 1);
    polyra::vcTextOut(x, y, text);
}

}  // namespace

void TTerrainLineInsertion::DrawPOBExtension(const TTerrain& T, const TTerrainLine& L, int PreIndex)
{
    using namespace polyra;
    // Uses the validation only if it belongs to this terrain and does not make one, since a new
    // one would have no results to draw.
    const TTerrainLineValidation* V = FValidation && &FValidation->Terrain == &T ? FValidation.get() : nullptr;
    if (!V)
        return;
    vcPushState(vcsmColor | vcsmLine | vcsmPolygon | vcsmText | vcsmCurve);
    const bool required = TTerrainLineValidation::ValidationRequired();
    // When validation is not required, a chain that fails it is still drawn in the normal colours.
    const bool normal = !required || V->ItemValid;
    const bool breakline = L.FPOBType == pobBreakline;
    const std::array<float, 4> chainColor = normal ? (breakline ? std::array<float, 4>{1, 0, 1, 0.5f}
                                                               : std::array<float, 4>{0, 1, 1, 0.5f})
                                                   : std::array<float, 4>{1, 0, 0, 1};
    vcSetColor4f(chainColor[0], chainColor[1], chainColor[2], chainColor[3]);
    if (normal) {
        SetTerrainLinePattern(T, L);
    } else {
        vcSetLinePatternOffset(0);
        vcSetLinePatternScale(1);
        vcSetLinePatternInvert(false);
        vcSetLinePatternIndex(0xFF00FFu);
    }
    vcBegin(vcpmLineStrip);
    for (int32_t p : V->NodeIndex) Vertex(T, p);
    vcEnd();
    // The marks, in the view's pixels.
    vcSetLinePatternIndex(0xFFFFFFFFu);
    // The chain above was drawn in terrain coordinates. From here on places are converted first,
    // which keeps the marks the same size in pixels at any zoom.
    vcSetTransformation(false);
    vcSetTextAlignment(vcalBottomMiddle);
    vcSetTextDisplacement(8);
    vcSetTextHeight(8);
    const bool inclusion = TTerrainLineValidation::PointInclusion();
    for (const TTerrainValidationNode& n : V->Node) {
        if (n.NodeType == 0 || !ValidPoint(T, n.Index))
            continue;
        double x, y;
        ScreenOfPoint(T, n.Index, x, y);
        if (inclusion) {
            if (required && !V->ItemValid)
                vcSetColor4f(1, 0, 0, 1);
            else
                vcSetColor4f(chainColor[0], chainColor[1], chainColor[2], chainColor[3]);
            DrawScreenSquare(x, y, 3);
        } else {
            vcSetColor4f(0.75f, 0.75f, 0, 1);
            if (n.NodeType == 1) {
                // Gives the arms of the cross a length of 8 pixels: about 5.66 in X and in Y.
                const double d = 8 / std::numbers::sqrt2;
                vcLine(x - d, y - d, x + d, y + d);
                vcLine(x - d, y + d, x + d, y - d);
            }
            ScreenDiamond(x, y, 8);
        }
        // For this node type Distance holds an angle in radians, as it does for the proximate
        // nodes below.
        if (n.NodeType == 2)
            Degrees(x, y, n.Distance);
    }
    for (const TTerrainValidationNode& n : V->Proximate) {
        double x, y;
        ScreenOfPoint(T, n.Index, x, y);
        vcSetColor4f(0, 0.75f, 0, 1);
        ScreenDiamond(x, y, 8);
        Degrees(x, y, n.Distance);
    }
    for (const polyra::vcTVector2& c : V->Intersections) {
        // An intersection is a bare place and not a terrain point, so it is converted here without
        // an index.
        const double x = vcTransformX(c.X, c.Y), y = vcTransformY(c.X, c.Y);
        vcSetColor4f(1, 1, 0, 0.2f);
        vcCircleFilled(x, y, 8);
        vcSetColor4f(1, 1, 0, 1);
        vcCircleOutline(x, y, 8);
    }
    // The radius of 12 keeps the circle outside the marks of 8 that may lie on the same point.
    if (!V->PointAccepted && ValidPoint(T, PreIndex)) {
        double x, y;
        ScreenOfPoint(T, PreIndex, x, y);
        vcSetCurveQuality(0.1);
        vcSetColor4f(1, 1, 0, 1);
        vcCircleOutline(x, y, 12);
    }
    vcPopState();
}

void TTerrainLineInsertion::DrawPOBChord(const TTerrain& T, const TTerrainLine& L)
{
    using namespace polyra;
    const TTerrainLineValidation* V = FValidation && &FValidation->Terrain == &T ? FValidation.get() : nullptr;
    if (!V || V->NodeBuffer.empty())
        return;
    vcPushState(vcsmColor | vcsmLine);
    if (L.FPOBType == pobBreakline)
        vcSetColor4f(1, 0, 0, 0.5f);
    else
        vcSetColor4f(0, 1, 0, 0.5f);
    vcSetLinePatternIndex(0xFF00FFu);
    vcSetLinePatternScale(0.3125);
    vcBegin(vcpmLineStrip);
    for (int32_t p : V->NodeBuffer) Vertex(T, p);
    vcEnd();
    vcSetLinePatternIndex(0xFFFFFFFFu);
    vcSetTransformation(false);
    // Marks only the nodes between the two ends; a buffer of three nodes gets one square.
    for (size_t k = 1; k + 1 < V->NodeBuffer.size(); ++k)
        if (ValidPoint(T, V->NodeBuffer[k])) {
            double x, y;
            ScreenOfPoint(T, V->NodeBuffer[k], x, y);
            DrawScreenSquare(x, y, 3);
        }
    vcPopState();
}

// Draws the line without the part being edited, then the stored chord in that gap. It reads mode,
// shape and current vertex, so PreCreate must have set them.
void TTerrainLineInsertion::DrawEdited(TTerrainElementItem& Item)
{
    using namespace polyra;
    TTerrain& T = Item.Terrain;
    const TTerrainLine& L = T.GetLine(Item.Index);
    TGrx* grx = Item.GetGrx();
    if (!grx)
        return;
    const TTerrainLineValidation& V = Validation(T);
    const int32_t m = grx->CurrentData.PreMode, v = grx->CurrentData.Item, n = L.Count();
    vcPushState(vcsmColor | vcsmLine);
    if (L.FPOBType == pobBreakline)
        vcSetColor4f(1, 0, 1, 0.5f);
    else
        vcSetColor4f(0, 1, 1, 0.5f);
    auto strip = [&](int32_t from, int32_t to, bool wrap) {
        vcBegin(vcpmLineStrip);
        for (int32_t i = from; i <= to && i < n; ++i) Vertex(T, L.POBPointList[static_cast<size_t>(std::max(i, 0))]);
        if (wrap && n > 0)
            Vertex(T, L.POBPointList[0]);
        vcEnd();
    };
    if (V.TwoPointInsert) {
        // Leaves out the segment of the end that moves: with four vertices, vertices 1..3 for the
        // first one and 0..2 for the last.
        if (m == 3 && V.MovePointMode == 0)
            strip(v + 1, n - 1, false);
        else if (m == 3 && V.MovePointMode == 1)
            strip(0, n - 2, false);
        else
            strip(0, n - 1, false);
        vcPopState();
        if (m == 3)
            DrawPOBChord(T, L);
        return;
    }
    // The line falls into vertices 0..b and c..n-1, with the edited part between them. With five
    // vertices, mode 2 at v = 1 draws 0..1 and 2..4, and mode 3 at v = 1 draws 0..0 and 2..4.
    int32_t b = v, c = v + 1;
    if (m == 1) {
        b = v - 1;
        c = v;
    } else if (m == 3) {
        b = v - 1;
        c = v + 1;
    }
    if (b >= 0)
        strip(0, b, false);
    // On a closed line the second strip returns to vertex 0. With b below 0 the closing segment is
    // itself the edited one and stays out.
    strip(c, n - 1, b >= 0 && L.Closed());
    vcPopState();
    DrawPOBChord(T, L);
}

}  // namespace vialtro

/*
 * Draws the ruler as two fixed discs plus one line mesh that is refilled when its inputs change.
 * The constructor lays out the icons, then the meshes, and CreateGeometry remembers the index of
 * the line mesh, empty at first. UpdateGeometry compares State with the current inputs and calls
 * UpdateAxis only on a difference or a forced update. UpdateAxis takes position, size and
 * elevation from State, so State has to be written before it runs. The icon callbacks change
 * nothing in the gadget: they call Grx, whose new values show up at the next comparison.
 */
#include "view3d/gadgets/gui3_ruler.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "engine/vector_text.h"
#include "engine/vectors.h"

#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Axis sizes beyond this are not drawn with ticks: the view keeps its own
// within 1000 to 2000.
constexpr double LargestAxis = 100000;

vcTVector2 V2(double X, double Y)
{
    vcTVector2 v;
    v.X = X;
    v.Y = Y;
    return v;
}

// A text of the ruler at text scale Scale, its lower left corner placed by
// Place from the text's width and height.
template <class TPlace>
void AddText(vcTLineMesh& Mesh, double Scale, std::string_view Format, std::span<const TFormatArg> Args, TPlace Place)
{
    std::unique_ptr<vcTLineMesh> t = vcVectorTextMeshF(Scale, Format, Args);
    // Size and BoundingBox are read below, so the box has to be computed first. Subtracting P1
    // puts the drawn strokes, not the text's own origin, at the wanted corner: with P1.X = 3 and
    // at.X = 100 the text moves by 97.
    t->CalculateBoundingBox();
    const vcTVector3 at = Place(t->Size.X, t->Size.Y);
    Mesh.MergeWith(*t, vcMatrix4Translation(at.X - t->BoundingBox.P1.X, at.Y - t->BoundingBox.P1.Y, at.Z));
}

// Passes Text as an argument of "%s", so a percent sign inside it is not read as a format.
void AddText(vcTLineMesh& Mesh, double Scale, const std::string& Text, auto Place)
{
    const TFormatArg args[] = {TFormatArg(Text)};
    AddText(Mesh, Scale, "%s", args, Place);
}

void AddLine(vcTLineMesh& Mesh, double X1, double Y1, double Z1, double X2, double Y2, double Z2)
{
    // Taken before the vertices are added: in a mesh that already holds 10, the line joins 10 and
    // 11.
    const int32_t a = Mesh.VertexCount;
    Mesh.AddVertex(X1, Y1, Z1);
    Mesh.AddVertex(X2, Y2, Z2);
    Mesh.AddLine(a, a + 1);
}

}  // namespace

TGui3AxisSystem::TGui3AxisSystem(TGui3ObjectManager& AOwner, TGui3View& AGrx) : TGui3Object(AOwner), Grx(AGrx)
{
    Hint = TranslateText("Χάρακας");
    AddIcon(icAlpha, iaUser, TranslateText("Αρχικές τιμές"), [this](TGui3Object& G) { Grx.OnGui3SetDefaults(G); });
    AddIcon(icPlus, iaUser, TranslateText("Μεγέθυνση#Zoom in#"), nullptr);
    AddIcon(icMinus, iaUser, TranslateText("Σμίκρυνση#Zoom out#"), nullptr);
    AddIcon(icArrowUp, iaUser, TranslateText("Μετακίνηση προς τα πάνω"),
            [this](TGui3Object&) { Grx.OnGui3ChangeElevation(10); });
    AddIcon(icArrowDown, iaUser, TranslateText("Μετακίνηση προς τα κάτω"),
            [this](TGui3Object&) { Grx.OnGui3ChangeElevation(-10); });
    AddIcon(icRulerExpand, iaUser, TranslateText("Αύξηση εύρους"),
            [this](TGui3Object&) { Grx.OnGui3ChangeAxisSize(100); });
    AddIcon(icRulerContract, iaUser, TranslateText("Μείωση εύρους"),
            [this](TGui3Object&) { Grx.OnGui3ChangeAxisSize(-100); });
    // Has to run before any UpdateAxis, because IndexMeshAxis is -1 until then.
    CreateGeometry();
    SetControlArea(V2(-CenterSize, -CenterSize), V2(CenterSize, CenterSize));
    // The hit circle has the full radius of 128, wider than the larger disc drawn (0.8 * 128 =
    // 102.4).
    AddHitCircle(V2(0, 0), CenterSize);
}

void TGui3AxisSystem::CreateGeometry()
{
    vcSetMeshCurveQuality(0.1);
    AddMesh(vcCreateDiscMesh(0.8 * CenterSize).release(), vcMatrix4Identity(), vcTColor4{1, 0, 0, 0.1});
    AddMesh(vcCreateDiscMesh(0.7 * CenterSize).release(), vcMatrix4Translation(0, 0, 10), vcTColor4{1, 0.3, 0.3, 0.2});
    IndexMeshAxis = AddMesh(new vcTLineMesh(), vcMatrix4Identity(), vcTColor4{1, 1, 1, 1});
}

// Tests 10 before 5, since multiples of 10 also divide by 5. The remainder of a negative multiple
// is 0 too, so both sides of the origin match: -10 gives 80, 15 gives 40, 7 gives 8.
double TGui3AxisSystem::TickHalfLength(int64_t K)
{
    return K % 10 == 0 ? 80 : K % 5 == 0 ? 40 : 8;
}

void TGui3AxisSystem::UpdateGeometry()
{
    // The gadget lies in the ground plane: its own y runs along the owner's Z.
    const vcTVector2 w = V2(Owner.Position.X + Position.X, Owner.Position.Z + Position.Y);
    const TGui3AxisSystemState& s = State;
    // Whatever else comes to affect the drawing has to be added here, to the state struct and to
    // the assignment below; otherwise the mesh keeps showing the old value.
    if (!ForcedUpdate && s.ControlHasFocus == ControlHasFocus && s.ControlSide == ControlSide &&
        s.ControlSideways == ControlSideways && s.ControlState == ControlState &&
        vcVector2Same(s.WorldPosition, w, 0) && s.AxisElevation == Grx.Gui3AxisElevation() &&
        s.AxisSize == Grx.Gui3AxisSize())
        return;
    // Filled by position, so the values must follow the order of the struct's fields.
    State = {ControlHasFocus, ControlSide, ControlSideways, ControlState, w, Grx.Gui3AxisElevation(),
             Grx.Gui3AxisSize()};
    UpdateAxis();
    ForcedUpdate = false;
}

void TGui3AxisSystem::UpdateAxis()
{
    ++AxisBuilds;
    vcTLineMesh& m = *Meshes.at(size_t(IndexMeshAxis)).AsLineMesh;
    m.Clear();
    // Curve quality and font are set through free functions, not on the mesh, so they are set
    // again before the circles and texts are made.
    vcSetMeshCurveQuality(0.1);
    vcSetVectorTextFont("Arial", 0, 32);
    // The middle area that axis lines and ticks leave free: each side starts at an edge of r.
    vcTRectangle r{};
    if (ControlHasFocus) {
        GetControlAreas();
        r = ControlAreaBounds[3];
    } else {
        r.X1 = -CenterSize;
        r.Y1 = -CenterSize;
        r.X2 = CenterSize;
        r.Y2 = CenterSize;
    }
    const double size = State.AxisSize;
    const vcTVector2 w = State.WorldPosition;
    // Keeps the tick loops finite and the casts to int64_t defined. At the largest size an axis
    // has about 10000 ticks. When this fails, the circles and the elevation text are still drawn.
    const bool drawn = std::isfinite(size) && size > 0 && size <= LargestAxis && std::isfinite(w.X) &&
                       std::isfinite(w.Y);
    if (drawn) {
        AddLine(m, r.X2, 0, 0, size, 0, 0);
        AddLine(m, r.X1, 0, 0, -size, 0, 0);
        AddLine(m, 0, r.Y2, 0, 0, size, 0);
        AddLine(m, 0, r.Y1, 0, 0, -size, 0);
        // One side of one axis: the ticks from index K on, one step of Dir.
        const auto ticks = [&](bool AlongX, double Start, double Origin, int32_t Dir) {
            // Finds the first multiple of 20 at or beyond the edge. With Start 128 and Origin 50,
            // 178 / 20 = 8.9 rounds up to 9, so u = 180 - 50 = 130. On the other side, -78 / 20 =
            // -3.9 rounds down to -4 and u = -130.
            int64_t k = int64_t(Dir > 0 ? std::ceil((Start + Origin) / TickSpacing)
                                        : std::floor((Start + Origin) / TickSpacing));
            // u is computed afresh from k, so no rounding error adds up. As k counts multiples in
            // the view's coordinates, a tick keeps its length and value when the gadget moves.
            for (double u = TickSpacing * double(k) - Origin; Dir > 0 ? u <= size : u >= -size;
                 k += Dir, u = TickSpacing * double(k) - Origin) {
                const double half = TickHalfLength(k);
                if (AlongX)
                    AddLine(m, u, half, 0, u, -half, 0);
                else
                    AddLine(m, half, u, 0, -half, u, 0);
                // Only the long ticks, 200 apart, get a value. It sits 16 past the tick's end:
                // with half = 80 it begins 96 from the axis.
                if (k % 10 != 0)
                    continue;
                const TFormatArg value[] = {TFormatArg(TickSpacing * double(k))};
                if (AlongX)
                    AddText(m, 0.5, "%f", value,
                            [&](double W, double H) { return vcVector3(u - W / 2, -half - 16 - H, 0); });
                else
                    AddText(m, 0.5, "%f", value,
                            [&](double W, double H) { return vcVector3(-half - 16 - W, u - H / 2, 0); });
            }
        };
        ticks(true, r.X2, w.X, 1);
        ticks(true, r.X1, w.X, -1);
        ticks(false, r.Y2, w.Y, 1);
        ticks(false, r.Y1, w.Y, -1);
        // The letters stand 32 beyond the line ends, so at size 1000 the right "X" starts at 1032
        // and the left one ends at -1032.
        AddText(m, 4, std::string("X"), [&](double, double H) { return vcVector3(size + 32, -H / 2, 0); });
        AddText(m, 4, std::string("X"), [&](double W, double H) { return vcVector3(-size - 32 - W, -H / 2, 0); });
        AddText(m, 4, std::string("Y"), [&](double W, double) { return vcVector3(-W / 2, size + 32, 0); });
        AddText(m, 4, std::string("Y"), [&](double W, double H) { return vcVector3(-W / 2, -size - 32 - H, 0); });
    }
    m.MergeWith(*vcCreateCircleLineMesh(0.8 * CenterSize));
    m.MergeWith(*vcCreateCircleLineMesh(0.7 * CenterSize), vcMatrix4Translation(0, 0, 10));
    const TFormatArg elevation[] = {TFormatArg(State.AxisElevation)};
    // Z 20 lifts the text above the inner disc and its circle, which lie at 10.
    AddText(m, 0.75, "%3.2f", elevation, [](double W, double H) { return vcVector3(-W / 2, -H / 2, 20); });
    m.CalculateBoundingBox();
    CalculateBoundingBox();
}

}  // namespace vialtro

/*
 * Builds two flat gadgets out of meshes, once, in their constructors: a cross of two arms, and a
 * panel with slots for text and zones. Both constructors depend on order, since CreateGeometry
 * leaves the bounding box that SetControlAreaFromBoundingBox then reads. The panel keeps the
 * indices of meshes that start out empty, and UpdateText refills the text one in place from State.
 * Button presses reach the view through callbacks.
 */
#include "view3d/gadgets/gui3_axis_legend.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "engine/vector_text.h"
#include "view3d/gadgets/gui3_shapes.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

// Text at Scale with its lower left corner at (X, Y), or centred there.
void AddText(vcTLineMesh& Mesh, double Scale, const std::string& Text, double X, double Y, bool Centred)
{
    std::unique_ptr<vcTLineMesh> t = vcVectorTextMeshHeight(Scale, Text);
    // Size and BoundingBox are read below, so the box has to be computed first. Subtracting P1
    // cancels the text's own offset: a box that starts at (2, -1) and measures 10 by 4, centred at
    // (50, 20), gets x = 45 and y = 18 and is moved by (43, 19).
    t->CalculateBoundingBox();
    const double x = Centred ? X - t->Size.X / 2 : X, y = Centred ? Y - t->Size.Y / 2 : Y;
    Mesh.MergeWith(*t, vcMatrix4Translation(x - t->BoundingBox.P1.X, y - t->BoundingBox.P1.Y, 0));
}

// The callbacks hold View by reference, so the view must outlive the gadget. These icons follow
// the four that the TGui3Object constructor adds, from index 4 on.
void AddIcons(TGui3Object& G, TGui3View& View, bool Elevation)
{
    G.AddIcon(icAlpha, iaUser, TranslateText("Αρχικές τιμές"), [&View](TGui3Object& S) { View.OnGui3SetDefaults(S); });
    if (!Elevation)
        return;
    G.AddIcon(icPlus, iaUser, TranslateText("Μεγέθυνση#Zoom in#"), nullptr);
    G.AddIcon(icMinus, iaUser, TranslateText("Σμίκρυνση#Zoom out#"), nullptr);
    G.AddIcon(icArrowUp, iaUser, TranslateText("Μετακίνηση προς τα πάνω"),
              [&View](TGui3Object&) { View.OnGui3ChangeElevation(10); });
    G.AddIcon(icArrowDown, iaUser, TranslateText("Μετακίνηση προς τα κάτω"),
              [&View](TGui3Object&) { View.OnGui3ChangeElevation(-10); });
}

}  // namespace

TGui3AxisSystemS::TGui3AxisSystemS(TGui3ObjectManager& AOwner, TGui3View& AGrx) : TGui3Object(AOwner), Grx(AGrx)
{
    Hint = TranslateText("Σύστημα αξόνων");
    AddIcons(*this, Grx, true);
    CreateGeometry();
    SetControlAreaFromBoundingBox();
    AddHitCircle(Gui3Point(0, 0), 32);
    AddHitRectangle(Gui3Point(0, -24), Gui3Point(160, 24));
    AddHitRectangle(Gui3Point(-24, 0), Gui3Point(24, 160));
}

void TGui3AxisSystemS::CreateGeometry()
{
    vcSetMeshCurveQuality(0.1);
    vcSetVectorTextFont("Arial", 0, 32);
    const vcTMatrix4 I = vcMatrix4Identity(), up = vcMatrix4RotationZ(HalfPi);
    AddMesh(vcCreateDiscMesh(32).release(), I, vcTColor4{0.3, 0.3, 1, 0.2});
    // Both arms share this mesh, the second turned a quarter so that its tip goes from (160, 0) to
    // (0, 160). ClearMeshes copes with shared pointers and deletes the mesh once.
    vcTTriangleMesh* arm = Gui3Fill(Gui3ArmShape(32, 160));
    AddMesh(arm, I, vcTColor4{0, 0, 1, 0.2});
    AddMesh(arm, up, vcTColor4{0, 0, 1, 0.2});
    AddMesh(vcCreateCircleLineMesh(32).release(), I);
    auto* x = new vcTLineMesh();
    {
        std::unique_ptr<vcTLineMesh> t = vcVectorTextMeshHeight(1, "X");
        t->CalculateBoundingBox();
        x->MergeWith(*t, vcMatrix4Translation(168 - t->BoundingBox.P1.X, -t->Size.Y / 2 - t->BoundingBox.P1.Y, 0));
    }
    x->CalculateBoundingBox();
    AddMesh(x, I);
    auto* y = new vcTLineMesh();
    {
        std::unique_ptr<vcTLineMesh> t = vcVectorTextMeshHeight(1, "Y");
        t->CalculateBoundingBox();
        y->MergeWith(*t, vcMatrix4Translation(-t->Size.X / 2 - t->BoundingBox.P1.X, 168 - t->BoundingBox.P1.Y, 0));
    }
    y->CalculateBoundingBox();
    AddMesh(y, I);
    const TGui3ArmBase b = Gui3ArmBase(32, 160);
    auto* outline = new vcTLineMesh();
    Gui3AddPolyline(*outline, {Gui3Point(b.X, b.Y), Gui3Point(160, 0), Gui3Point(b.X, -b.Y)});
    outline->CalculateBoundingBox();
    AddMesh(outline, I);
    AddMesh(outline, up);
    CalculateBoundingBox();
}

TGui3Legend::TGui3Legend(TGui3ObjectManager& AOwner, TGui3View& AGrx) : TGui3Object(AOwner), Grx(AGrx)
{
    Hint = TranslateText("Υπόμνημα");
    AddIcons(*this, Grx, false);
    AddIcon(icTriangle, iaUser, TranslateText("Αλλαγή χρωματικής παλέττας"),
            [this](TGui3Object& S) { Grx.OnGui3ChangeZoneColorScheme(S); });
    CreateGeometry();
    SetControlAreaFromBoundingBox();
    AddHitRectangle(Gui3Point(-PanelWidth / 2, -PanelHeight / 2), Gui3Point(PanelWidth / 2, PanelHeight / 2));
}

void TGui3Legend::CreateGeometry()
{
    vcSetMeshCurveQuality(0.1);
    const double w = PanelWidth / 2, h = PanelHeight / 2;
    const vcTMatrix4 I = vcMatrix4Identity();
    AddMesh(vcCreateRoundRectMesh(-w, -h, w, h, 32).release(), I, vcTColor4{0, 0, 1, 0.2});
    for (int32_t i = 0; i < 12; ++i)
        IndexMeshZoneF[size_t(i)] = AddMesh(new vcTTriangleMesh(), I);
    AddMesh(vcCreateRoundRectLineMesh(-w, -h, w, h, 32).release(), I);
    for (int32_t i = 0; i < 12; ++i)
        IndexMeshZoneL[size_t(i)] = AddMesh(new vcTLineMesh(), I);
    // The shift to the lower left corner lets UpdateText count from there: its (32, 256) for the
    // title is (-272, 96) about the gadget's centre.
    IndexMeshText = AddMesh(new vcTLineMesh(), vcMatrix4Translation(-w, -h, 0));
    CalculateBoundingBox();
}

// Must follow CreateGeometry, since IndexMeshText is -1 until then.
void TGui3Legend::UpdateText()
{
    vcSetVectorTextFont("Arial", 0, 32);
    vcTLineMesh& m = *Meshes[size_t(IndexMeshText)].AsLineMesh;
    m.Clear();
    AddText(m, 1, State.Title, 32, PanelHeight - 64, false);
    for (int32_t i = 0; i < 12; ++i) {
        // With ZoneZMin 10 and ZoneZStep 2.5, row 3 reads 17.5 - 20.0. A failed format leaves the
        // row blank.
        const double a = State.ZoneZMin + i * State.ZoneZStep, b = a + State.ZoneZStep;
        const TFormatArg args[] = {TFormatArg(a), TFormatArg(b)};
        const std::string row = FormatText("%4.1f - %4.1f", args).value_or(std::string());
        // Two columns of six rows, going down: row 7 lands at x = 384, y = 320 - 120 - 32 = 168.
        const double x = i < 6 ? 96 : 384, y = PanelHeight - 120 - 32 * (i % 6);
        AddText(m, 0.5, row, x, y, false);
    }
    m.CalculateBoundingBox();
}

}  // namespace vialtro

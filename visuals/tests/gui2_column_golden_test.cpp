// A column of in-view panels drawn into the software overlay, and the same
// column laid over an OpenGL frame with the overlay helpers' rounded
// rectangles, a camera frustum and a 3D Studio node, each compared with its
// golden picture.
#include "visuals/gui2_panel.h"

#include "drawing_test_support.h"
#include "view_panels_test_support.h"
#include "gl_test_context.h"

#include "engine/immediate_2d.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/model_3ds.h"
#include "engine/state_setters.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "visuals/gui2_icons.h"
#include "visuals/scene_drawing.h"
#include "visuals/view_icons.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;
using enum TGui2ButtonState;

const vcTColor3 Blue1 = vcColor3(0.1, 0.2, 0.6), Blue2 = vcColor3(0.3, 0.6, 1.0);
const vcTColor3 Grey = vcColor3(0.35, 0.4, 0.45), Orange = vcColor3(0.9, 0.5, 0.1);

// Three panels at X: "Προβολή" with angle buttons, a slider and a label;
// "Έδαφος" with a row of check buttons, attached under it; and "Χώρος"
// minimised below the column.
void BuildColumn(TGui2PanelHost& Host, int32_t X)
{
    // The creation order matters here: ground is placed and attached by view's finished size, and
    // space by ground's size after attaching.
    TGui2Panel* view = Host.CreateGui2Panel();
    view->CreateTitleBar(16, Blue1, Blue2, "Προβολή");
    TGui2CheckButton* free = view->CreateCheckButton(vcVector2i(0, 0), vcVector2i(28, 28), Grey, "");
    free->CreateIcon(vcVector2i(14, 14), Gui2Icons[giAngle45].get());
    free->SetChecked(true);
    TGui2RadioButton* ninety = view->CreateRadioButton(vcVector2i(32, 0), vcVector2i(28, 28), Orange, "");
    ninety->CreateIcon(vcVector2i(14, 14), Gui2Icons[giAngle90].get());
    TGui2PushButton* grid = view->CreatePushButton(vcVector2i(64, 0), vcVector2i(28, 28), Grey, "");
    grid->CreateIcon(vcVector2i(14, 14), Gui2Icons[giGrid].get());
    TGui2Slider* slider = view->CreateSlider(vcVector2i(0, 32), vcVector2i(92, 8), Grey, "");
    slider->SetMax(18);
    slider->SetValue(9);
    TGui2Label* label = view->CreateLabel(vcVector2i(0, 44), vcVector2i(92, 16), Grey, "");
    label->AddString(vcVector2i(4, 13), 11, "Zoom 9");
    // Finalize shifts the controls under the title bar and settles the size, here 60 + 16 + 4 = 80
    // high, so it has to run before the next panel is placed from this one's Size.
    view->Finalize();
    view->SetPosition(X, 8);

    TGui2Panel* ground = Host.CreateGui2Panel();
    ground->CreateTitleBar(16, Blue1, Blue2, "Έδαφος");
    TGui2CheckButtonPanel* row = ground->CreateCheckButtonPanel(vcVector2i(0, 0), vcVector2i(92, 22), Grey, "");
    row->HitColor = vcColor3(1, 0.8, 0.2);
    row->CheckBarHeight = 18;
    row->CheckBarColor1 = vcColor4(0.2, 0.8, 0.3, 0.9);
    row->CheckBarColor2 = vcColor4(0.1, 0.4, 0.1, 0.9);
    const TGui2IconIndex icons[5] = {giPoint, giEdge, giTriangle, giBreakline, giBoundary};
    // Five buttons 18 wide starting at x = 1 end at 1 + 5 * 18 = 91, just inside the row's 92; (9,
    // 10) is the middle of each button.
    for (int32_t i = 0; i < 5; ++i)
        row->AddButton(vcVector2i(1 + 18 * i, 1), vcVector2i(18, 20), Gui2Icons[size_t(icons[i])].get(),
                       vcVector2i(9, 10), "");
    ground->Finalize();
    // The gap has to be exactly 4, which gives Y = 8 + 80 + 4 = 92. g2PreRender then records the
    // contact that the attach button needs, so the click has to come after it.
    ground->SetPosition(X, view->Position.Y + view->Size.Y + 4);
    Host.g2PreRender();
    TGui2PanelButton* attach = ground->TitleBar->Buttons[0].get();
    attach->OnClick(attach);
    // The row shows five looks: untouched, down, beta, under the pointer, and disabled while down.
    // Writing the fields directly sets them without stepping through NextState.
    row->Buttons[1]->State = bsDown;
    row->Buttons[2]->State = bsBeta;
    row->Buttons[3]->Hit = true;
    row->Buttons[4]->Enabled = false;
    row->Buttons[4]->State = bsDown;

    TGui2Panel* space = Host.CreateGui2Panel();
    space->CreateTitleBar(16, Blue1, Blue2, "Χώρος");
    space->CreatePushButton(vcVector2i(0, 0), vcVector2i(92, 20), Grey, "");
    space->Finalize();
    // Attaching has cut ground from 42 to 30 high, so this is 92 + 30 + 12 = 134. At 12 pixels the
    // panel is too far below the column to be in contact with it.
    space->SetPosition(X, ground->Position.Y + ground->Size.Y + 12);
    TGui2PanelButton* minimise = space->TitleBar->Buttons[1].get();
    minimise->OnClick(minimise);
    grid->Hit = true;  // the pointer over the grid button lights its frame
}

void RenderColumn(TGui2PanelHost& Host)
{
    vcSetTransformation(true);
    vcSetTextFont("Liberation Sans");
    for (const auto& panel : Host.Gui2Panels)
        panel->Render();
}

class Gui2Column : public polyra::testing::TDrawingTest {
protected:
    // Members are destroyed only after TearDown has returned, so the guard is reset by hand to let
    // it go before the base class tears down the drawing state.
    void TearDown() override
    {
        Icons.reset();
        TDrawingTest::TearDown();
    }
    std::unique_ptr<testing::TViewIconsGuard> Icons = std::make_unique<testing::TViewIconsGuard>();
};

TEST_F(Gui2Column, APanelColumnDrawsIntoTheSoftwareOverlay)
{
    testing::TMiscCaptionTexts greek("EL");
    Open(112, 200, 0xFF283848u);
    BeginOverlay2D(0, 112, 200, 0, OverlayOffset);
    // The panels keep raw icon pointers. As a local, the host is gone before TearDown releases the
    // icons.
    TGui2PanelHost host;
    BuildColumn(host, 10);
    RenderColumn(host);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "gui2_panel_column"));
}

// A small 3D Studio node: a pyramid of four coloured faces.
struct TPyramid {
    TPyramid() : Mesh(nullptr)
    {
        // Vertices 0 to 3 are the base and 4 is the apex; each face joins one base edge to the
        // apex, and the base itself stays open.
        Mesh.Vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1.6f, 0}};
        Mesh.VertexCount = 5;
        const uint16_t faces[4][3] = {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}};
        const vcTColor3 colours[4] = {{0.9, 0.3, 0.2}, {0.3, 0.8, 0.3}, {0.2, 0.4, 0.9}, {0.9, 0.8, 0.2}};
        Mesh.Faces.resize(4);
        for (int f = 0; f < 4; ++f) {
            for (int k = 0; k < 3; ++k) {
                Mesh.Faces[size_t(f)].Vertex[k] = faces[f][k];
                Mesh.Faces[size_t(f)].Colors[k] = colours[f];
            }
        }
        Mesh.FaceCount = 4;
        TMeshMaterial3ds* group = Mesh.NewMeshMaterial(&vcDefaultMaterial3ds());
        Mesh.MaterialCount = 1;
        for (int f = 0; f < 4; ++f)
            group->AddFace(f);
        // Node points into this same object, so a copied TPyramid would still refer to the mesh of
        // the one it was copied from.
        Node.Mesh = &Mesh;
    }
    TMesh3ds Mesh;
    TNode3ds Node;
};

TEST_F(Gui2Column, TheColumnLiesOverAnOpenGLFrameWithRoundedRectanglesAFrustumAndAModel)
{
    const int32_t w = 224, h = 200;
    testing::TMiscCaptionTexts greek("EL");
    polyra::testing::TGLContext context(w, h);
    vcSetContext(&context);
    vcResetTransforms3();
    vcGL.glClearColor(0x28 / 255.0f, 0x38 / 255.0f, 0x48 / 255.0f, 1);
    vcGL.glClearDepth(1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glEnable(GL_BLEND);
    vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The scene: a pyramid and, beside it, the frustum of another camera.
    vcGL.glEnable(GL_DEPTH_TEST);
    // The frame is 224 / 200 = 1.12 times as wide as high, so the near plane spans 0.224 by 0.2 to
    // either side and the scene is not stretched.
    const double a = double(w) / h, t = 0.2;
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, 0.5, 50, true), true);
    vcLoadMatrix3(vcMatrix4LookAt(vcTVector3{{{0, 3, -10}}}, vcTVector3{{{-2.4, 0.8, 0}}}, vcTVector3{{{0, 1, 0}}}));
    vcGL.glMatrixMode(GL_MODELVIEW);
    TPyramid pyramid;
    pyramid.Node.Pivot = {4.2f, 0, 1};
    Render3dsNode(pyramid.Node, 0);
    std::array<vcTVector3, 8> frustum = vcFrustumVertices(0.8, 1.3, 0.3, 2.2);
    // Swapping X and Z turns the depth axis sideways before the shift is added: a corner (a, b, d)
    // ends at (d - 4.6, b + 2.6, a).
    for (vcTVector3& v : frustum)
        v = vcVector3Add(vcVector3(v.Z, v.Y, v.X), vcVector3(-4.6, 2.6, 0));  // looking along +x
    DrawFrustumGL(frustum);
    // With the depth test left on, the pyramid and the frustum could hide parts of the flat
    // overlay.
    vcGL.glDisable(GL_DEPTH_TEST);

    // The overlay: rounded rectangles through OpenGL in pixels.
    BeginOverlay2D(0, w, h, 0, OverlayOffset);
    vcSetColor4f(0.9f, 0.9f, 1, 0.35f);
    FillRoundRectGL(12, 132, 100, 188, 10);
    vcSetColor4f(1, 1, 1, 1);
    DrawRoundRectOutlineGL(12, 132, 100, 188, 10);
    // The OpenGL drawing has to be finished here, because the panels are then drawn over the
    // picture that has been read back.
    context.ReadBack();

    // The panels over the frame, in the overlay of the same surface.
    TGui2PanelHost host;
    BuildColumn(host, 122);
    RenderColumn(host);
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*context.Surface, "gui2_panel_column_gl", 24, 0.02));
    // The context is a local, so the global pointer to it must be cleared before it goes out of
    // scope. The picture check is an EXPECT, which lets this clean-up run after a mismatch too.
    vcResetTransforms3();
    vcSetContext(nullptr);
}

}  // namespace
}  // namespace vialtro

// The 3D window's host panel drawn at 1024 x 768 over a plain background:
// on the root page, on the raster terrain page, on the line template and on
// the input page with a narrower size, so that the scroll bars show, in the software back end (exact) and through OpenGL
// (within a small tolerance), each against its golden picture.
#include "view3d/panels/debug_panels3d.h"
#include "view3d/panels/debug_panels_road.h"

#include "drawing_test_support.h"
#include "gl_test_context.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "view3d/tuning/tuning_switches.h"
#include "visuals/scene_drawing.h"

#include <gtest/gtest.h>

namespace vialtro::panels3d {
namespace {

using namespace polyra;

void BuildPanels(TDebugPanelManager3d& Manager, TInputManager& Input)
{
    Manager.RegisterWithInputManager(&Input);
    CreateDebugPanels3d(Manager);
    Manager.Visible = true;
    // A second panel on the input page, made smaller than its content.
    TDebugPanelCustomPanel* input = Manager.NewPanel<TDebugPanelCustomPanel>();
    input->Position = {{{420, 160}}};
    input->NewMainControl(&TDebugPanelInput::Class);
    input->Compose();
    input->UserSize = {{{input->RequiredSize.X - 40, 200}}};
    input->MainControl->Offset = {{{0, -30}}};
    // A third on the terrain page of the raster renderer.
    TDebugPanelCustomPanel* dem = Manager.NewPanel<TDebugPanelCustomPanel>();
    dem->Position = {{{700, 300}}};
    dem->NewMainControl(&TDebugPanelTerrainDEM::Class);
    dem->ResetSize(true);
    // A fourth on the line template, the longest road page.
    TDebugPanelCustomPanel* lines = Manager.NewPanel<TDebugPanelCustomPanel>();
    lines->Position = {{{40, 236}}};
    lines->NewMainControl(&TDebugPanelTemplateLines::Class);
    lines->ResetSize(true);
    // The pointer over the root page's Debug link lights it.
    Manager.DoPicking(70, 156);
}

class DebugPanelGolden : public polyra::testing::TDrawingTest { };

TEST_F(DebugPanelGolden, TheHostPanelsInTheSoftwareBackEnd)
{
    Open(1024, 768, 0xFF405060u);
    vcSetTransformation(false);
    const T3dTuningSwitches saved = T3dSwitches();
    T3dSwitches() = T3dTuningSwitches{};
    TInputManager input;
    TDebugPanelManager3d manager(nullptr);
    BuildPanels(manager, input);
    manager.Render(true);
    manager.Render(true);  // the second frame draws the same
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "debug_panels_software"));
    T3dSwitches() = saved;
}

TEST(DebugPanelGoldenGL, TheHostPanelsThroughOpenGL)
{
    std::unique_ptr<polyra::testing::TGLContext> context;
    try {
        context = std::make_unique<polyra::testing::TGLContext>(1024, 768);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen OpenGL: " << e.what();
    }
    vcSetContext(context.get());
    vcGL.glClearColor(0x40 / 255.0f, 0x50 / 255.0f, 0x60 / 255.0f, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT);
    vcGL.glEnable(GL_BLEND);
    vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BeginOverlay2D(0, 1024, 768, 0, OverlayOffset);
    const T3dTuningSwitches saved = T3dSwitches();
    T3dSwitches() = T3dTuningSwitches{};
    TInputManager input;
    TDebugPanelManager3d manager(nullptr);
    BuildPanels(manager, input);
    manager.Render(false);
    T3dSwitches() = saved;
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    context->ReadBack();
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*context->Surface, "debug_panels_opengl", 24, 0.02));
    vcSetContext(nullptr);
}

}  // namespace
}  // namespace vialtro::panels3d

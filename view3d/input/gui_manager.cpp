/*
 * Draws a row of icon buttons over a view and turns mouse events into clicks on them. The manager
 * owns icons and buttons; a button only borrows its icon. Mouse moves pick a button and make it
 * hot, a left press needs a hot button, and the release runs its handler, so the three handlers
 * depend on the action and index the previous one left. Drawing has a software path in absolute
 * pixels and an OpenGL path that moves the matrix instead. Both count y upwards, so mouse
 * positions are flipped first.
 */
#include "view3d/input/gui_manager.h"

#include "engine/context.h"
#include "engine/curves.h"
#include "engine/engine_startup.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"
#include "engine/mesh_generators.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/triangle_mesh.h"
#include "engine/vector_text.h"
#include "view3d/panels/panel_drawing.h"
#include "visuals/icon_mesh_steps.h"
#include "visuals/manager_input.h"
#include "visuals/scene_drawing.h"

#include <numbers>

namespace vialtro {

using namespace polyra;

std::unique_ptr<TGuiIcon> GuiArrowIconLeft, GuiArrowIconRight;

namespace {

constexpr double Pi = std::numbers::pi;
// The shapes are written on a grid of about 10 units, so a bar 10 long becomes 32.
constexpr double IconScale = 3.2;

using TPoints = std::initializer_list<std::pair<double, double>>;
using TPairs = std::initializer_list<std::pair<int32_t, int32_t>>;

// Vertices are numbered in the order given here, and the callers' index pairs for AddLine count on
// that order.
void AddVertices(vcTLineMesh& M, TPoints Points)
{
    for (const auto& [x, y] : Points)
        M.AddVertex(x, y, 0);
}

// Centred, turned by Angle and scaled (SY may turn the icon upside down).
std::unique_ptr<TGuiIcon> FinishIcon(std::unique_ptr<vcTLineMesh> Mesh, double Angle = 0, double SY = IconScale)
{
    // Centring comes first, because scaling and turning work about the origin: done later, the
    // icon would swing away from the middle of its button.
    CenterMesh(*Mesh);
    ScaleMesh(*Mesh, IconScale, SY, 1);
    if (Angle != 0)
        RotateMesh(*Mesh, Angle);
    FinishMesh(*Mesh);
    auto icon = std::make_unique<TGuiIcon>();
    // Read before the move in the next line, which leaves Mesh null.
    icon->Size = Mesh->Size;
    icon->LineMesh = std::move(Mesh);
    return icon;
}

std::unique_ptr<TGuiIcon> LoopsIcon(std::initializer_list<TPoints> Loops, double Angle = 0, double SY = IconScale)
{
    auto m = std::make_unique<vcTLineMesh>();
    for (TPoints loop : Loops)
        AddClosedOutline(*m, loop);
    return FinishIcon(std::move(m), Angle, SY);
}

std::unique_ptr<TGuiIcon> LetterIcon(const char* Letter)
{
    // The font is a setting of a viewport: the engine's small one, or one of
    // a scratch surface, when the manager is made with none current (a
    // window being built).
    std::unique_ptr<vcTSurface> scratch;
    // Both pushes are undone below in reverse order, so the caller gets its viewport and font
    // back. The scratch surface is declared before them and thus lives until after the last pop,
    // when its viewport is no longer current.
    vcPushState(vcsmViewport);
    if (!vcGetViewport()) {
        vcTViewport* viewport = vcSmallViewport();
        if (!viewport)
            vcCreateSurfaceViewport(scratch, 1, 1, viewport);
        vcSetViewport(viewport);
    }
    vcPushState(vcsmRaster);
    vcSetVectorTextFont("Arial", vcVectorFontStyle(vfsBold), 32);
    std::unique_ptr<vcTLineMesh> m = vcVectorTextMeshHeight(1, Letter);
    vcPopState();
    vcPopState();
    m->CalculateBoundingBox();
    // Size is valid only after the bounding box has been calculated. IconScale plays no part here,
    // unlike in FinishIcon.
    TranslateMesh(*m, -m->Size.X / 2, -m->Size.Y / 2, 0);
    FinishMesh(*m);
    auto icon = std::make_unique<TGuiIcon>();
    icon->Size = m->Size;
    icon->LineMesh = std::move(m);
    return icon;
}

std::unique_ptr<TGuiIcon> ArrowIcon(double Angle)
{
    auto icon = std::make_unique<TGuiIcon>();
    icon->LineMesh = TurnedArrow(Angle, IconScale, false);
    FinishMesh(*icon->LineMesh);
    icon->Size = icon->LineMesh->Size;
    icon->FaceMesh = std::make_unique<vcTTriangleMesh>();
    // The filled face takes the outline's finished vertices in their order, so fill and outline
    // cover the same shape.
    for (int32_t i = 0; i < icon->LineMesh->VertexCount; ++i)
        icon->FaceMesh->AddVertex(icon->LineMesh->Vertices[size_t(i)]);
    icon->FaceMesh->Tesselate(-1);
    icon->FaceMesh->Finalize();
    return icon;
}

}  // namespace

TGuiIcon::TGuiIcon() = default;
TGuiIcon::~TGuiIcon() = default;

// Calling this again replaces both icons and frees the former ones, so no pointer to them may be
// kept across a call.
void CreateGuiArrowIcons()
{
    vcSetMeshCurveQuality(0.1);
    GuiArrowIconLeft = ArrowIcon(Pi / 2);
    GuiArrowIconRight = ArrowIcon(-Pi / 2);
}

void FreeGuiArrowIcons()
{
    GuiArrowIconLeft.reset();
    GuiArrowIconRight.reset();
}

// ------------------------------------------------------------ button

bool TGuiButton::IsHot(const vcTVector2i& P)
{
    // Tests the full rectangle, rounded corners included, with both edges counted: at x 10 with
    // width 20, the pixels 10 to 30 hit. The result is also stored in Hot, which the drawing
    // reads.
    const int32_t x1 = Owner->Position.X + Position.X, y1 = Owner->Position.Y + Position.Y;
    Hot = P.X >= x1 && P.X <= x1 + Size.X && P.Y >= y1 && P.Y <= y1 + Size.Y;
    return Hot;
}

void TGuiButton::RenderIconS(const vcTVector2i& Corner) const
{
    // The halves are whole numbers here: a width of 25 puts the icon at 12, where the OpenGL path
    // uses 12.5.
    if (Icon && Icon->LineMesh)
        panels3d::PanelDrawLineMesh(vcTVector2i{{{Corner.X + Size.X / 2, Corner.Y + Size.Y / 2}}}, 1, *Icon->LineMesh,
                                    true);
}

void TGuiButton::RenderIconH() const
{
    if (!Icon || !Icon->LineMesh)
        return;
    // Expects the matrix to stand at the button's corner already, and sets no colour, so the
    // caller chooses it for shadow and body.
    vcGL.glPushMatrix();
    vcGL.glTranslatef(float(Size.X / 2.0), float(Size.Y / 2.0), 0);
    RenderLineMesh3DGL(*Icon->LineMesh);
    vcGL.glPopMatrix();
}

void TGuiButton::RenderS(double Alpha1, double Alpha2) const
{
    // The software path draws in absolute pixels.
    const int32_t press = Pressed ? 1 : 0;
    // A press moves shadow and body towards each other. Released, the shadow is 2 right and 2
    // below the body; pressed, both are offset by (1, -1) and coincide, so the button looks pushed
    // down.
    const int32_t x = Owner->Position.X + Position.X, y = Owner->Position.Y + Position.Y;
    const vcTVector2i shadow{{{x + 2 - press, y - 2 + press}}}, body{{{x + press, y - press}}};
    vcSetColor4f(0, 0, 0, 0.4f);
    vcRoundRectOutline(shadow.X, shadow.Y, shadow.X + Size.X, shadow.Y + Size.Y, CornerRadius);
    RenderIconS(shadow);
    vcSetColor4f(float(Color.R), float(Color.G), float(Color.B), 1);
    vcRoundRectOutline(body.X, body.Y, body.X + Size.X, body.Y + Size.Y, CornerRadius);
    // The outline above is opaque; only the fill takes the alpha, Alpha2 under the pointer and
    // Alpha1 otherwise. The icon follows last, so the fill does not cover it.
    vcSetColor4f(float(Color.R), float(Color.G), float(Color.B), float(Hot ? Alpha2 : Alpha1));
    vcRoundRectFilled(body.X, body.Y, body.X + Size.X, body.Y + Size.Y, CornerRadius);
    vcSetColor4f(1, 1, 1, 1);
    RenderIconS(body);
}

void TGuiButton::RenderH(double Alpha1, double Alpha2) const
{
    const int32_t press = Pressed ? 1 : 0;
    vcGL.glPushMatrix();
    // The same offsets as in RenderS, but put into the matrix, so the shapes start at (0, 0).
    // Shadow and body each get their own push and pop; otherwise the second offset would add to
    // the first.
    vcGL.glTranslatef(float(Owner->Position.X + Position.X + 2 - press),
                      float(Owner->Position.Y + Position.Y - 2 + press), 0);
    vcGL.glColor4f(0, 0, 0, 0.4f);
    DrawRoundRectOutlineGL(0, 0, Size.X, Size.Y, CornerRadius);
    RenderIconH();
    vcGL.glPopMatrix();
    vcGL.glPushMatrix();
    vcGL.glTranslatef(float(Owner->Position.X + Position.X + press), float(Owner->Position.Y + Position.Y - press),
                      0);
    vcGL.glColor4f(float(Color.R), float(Color.G), float(Color.B), 1);
    DrawRoundRectOutlineGL(0, 0, Size.X, Size.Y, CornerRadius);
    vcGL.glColor4f(float(Color.R), float(Color.G), float(Color.B), float(Hot ? Alpha2 : Alpha1));
    FillRoundRectGL(0, 0, Size.X, Size.Y, CornerRadius);
    vcGL.glColor4f(1, 1, 1, 1);
    RenderIconH();
    vcGL.glPopMatrix();
}

// ------------------------------------------------------------ manager

std::string TGuiInputObject::GetActionString() const
{
    // The cast is unchecked: Actor must be null or a TGuiManager. Null gives an empty string.
    const auto* m = static_cast<const TGuiManager*>(Actor);
    if (!m)
        return {};
    switch (m->Action.Tag) {
    case gaNone: return "None";
    case gaBtnHot: return "BtnHot";
    case gaBtnPress: return "BtnPress";
    }
    return {};
}

// The icons exist before any button can be added, so AddButton can look them up at once.
TGuiManager::TGuiManager() { CreateIcons(); }

// Runs while the members still exist, so the input side is detached before the buttons go.
TGuiManager::~TGuiManager() { Unregister(); }

// The order of the AddIcon calls is the numbering that AddButton's IconIndex uses; new icons
// belong at the end, or the existing numbers shift.
void TGuiManager::CreateIcons()
{
    vcPushState(vcsmViewport);
    vcSetMeshCurveQuality(0.1);
    // 0, 1: pause-like pairs of bars; 2: a bar turned half right; 3: a box;
    // 4: a plus turned into a cross; 5, 6: letters; 7: two overlapping
    // frames; 8: three rows; 9, 10: a triangle up and down.
    AddIcon(LoopsIcon({{{4, 0}, {4, 9}, {6, 9}, {6, 0}}, {{1, 0}, {1, 9}, {3, 9}, {3, 0}}}));
    {
        auto m = std::make_unique<vcTLineMesh>();
        AddVertices(*m, {{4, 1}, {4, 8}, {6, 8}, {6, 1}, {4, 5}, {4, 8}, {6, 8}, {6, 5}, {1, 1}, {1, 8}, {3, 8}, {3, 1},
                         {0, 0}, {7, 0}, {7, 9}, {0, 9}});
        // The last two pairs are single strokes at y 0 and y 9, below and above bars that reach
        // from 1 to 8.
        for (const auto& [a, b] : TPairs{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {8, 9}, {9, 10}, {10, 11}, {11, 8}, {12, 13},
                                         {14, 15}})
            m->AddLine(a, b);
        AddIcon(FinishIcon(std::move(m)));
    }
    AddIcon(LoopsIcon({{{0, 4}, {10, 4}, {10, 6}, {0, 6}}}, Pi / 4));
    AddIcon(LoopsIcon({{{2, 1}, {8, 1}, {8, 9}, {2, 9}}}));
    {
        auto m = std::make_unique<vcTLineMesh>();
        AddPlusOutline(*m);
        AddIcon(FinishIcon(std::move(m), -Pi / 4));
    }
    AddIcon(LetterIcon("R"));
    AddIcon(LetterIcon("Z"));
    {
        auto m = std::make_unique<vcTLineMesh>();
        AddVertices(*m, {{2, 2}, {6, 2}, {6, 4}, {4, 6}, {2, 6}, {4, 4}, {10, 4}, {10, 10}, {4, 10}});
        // The frames share the edges from (6, 4) over (4, 4) to (4, 6). The small frame stops
        // there, so its corner inside the large one is not drawn and it seems to lie behind.
        for (const auto& [a, b] : TPairs{{0, 1}, {1, 2}, {2, 5}, {5, 3}, {3, 4}, {4, 0}, {2, 6}, {6, 7}, {7, 8}, {8, 3}})
            m->AddLine(a, b);
        AddIcon(FinishIcon(std::move(m)));
    }
    AddIcon(LoopsIcon({{{2, 1}, {4, 1}, {4, 3}, {2, 3}}, {{2, 4}, {8, 4}, {8, 6}, {2, 6}}, {{2, 7}, {6, 7}, {6, 9}, {2, 9}}}));
    AddIcon(LoopsIcon({{{1, 2}, {9, 2}, {5, 8}}}));
    // The same triangle with a negative y scale, which mirrors it about its centre.
    AddIcon(LoopsIcon({{{1, 2}, {9, 2}, {5, 8}}}, 0, -IconScale));
    vcPopState();
}

void TGuiManager::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    InputObject = RegisterManagerInput<TGuiInputObject>(*AInputManager, *this, "Gui", InputPriority);
    // The buttons take no keys.
    InputObject->OnKeyDown = nullptr;
}

void TGuiManager::Unregister() { UnregisterManagerInput(*this); }

void TGuiManager::SetAction(TGuiActionTag Tag)
{
    // Action.Tag is assigned only after this call and the redraw test, as both need the old tag.
    // The index survives a change from hot to pressed, but gaNone sets it to 0, so an index means
    // something only together with its tag.
    MoveManagerInput(InputObject, Action.Tag, Tag);
    if (Tag != Action.Tag && InvalidateProc)
        InvalidateProc();
    Action.Tag = Tag;
    if (Tag == gaNone)
        Action.Index = 0;
}

void TGuiManager::AddIcon(std::unique_ptr<TGuiIcon> Icon) { Icons.push_back(std::move(Icon)); }

TGuiButton* TGuiManager::AddButton(int32_t IconIndex, const vcTVector2i& APosition, const vcTVector2i& ASize,
                                   const vcTColor3& AColor, TGuiButtonClickEvent AOnClick)
{
    auto b = std::make_unique<TGuiButton>(this);
    b->Position = APosition;
    b->Size = ASize;
    b->CornerRadius = ButtonCornerRadius;
    // An index outside the list, such as -1, gives a button without an icon, which the drawing
    // routines accept.
    b->Icon = IconIndex >= 0 && IconIndex < int32_t(Icons.size()) ? Icons[size_t(IconIndex)].get() : nullptr;
    b->Color = AColor;
    b->OnClick = std::move(AOnClick);
    Buttons.push_back(std::move(b));
    // The list holds pointers, so this address stays valid when later buttons make the list grow.
    return Buttons.back().get();
}

vcTVector2i TGuiManager::ClientToGui(int32_t X, int32_t Y)
{
    vcTContext* c = GetContextProc ? GetContextProc(*this) : nullptr;
    const int32_t h = c ? c->GetHeight() : 0;
    // Flips y: with a height of 600, client row 0 becomes 599 and row 599 becomes 0. Without a
    // context the height counts as 0, and rows from 0 on become negative.
    return vcTVector2i{{{X, h - Y - 1}}};
}

int32_t TGuiManager::DoPicking(const vcTVector2i& P)
{
    int32_t result = -1;
    // No early exit: IsHot must run for every button to refresh its Hot flag. Where buttons
    // overlap the last one wins, which is also the one drawn on top. With no hit the result is -1.
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->IsHot(P))
            result = int32_t(i);
    return result;
}

void TGuiManager::Render(bool Software)
{
    if (Software) {
        for (const auto& b : Buttons)
            b->RenderS(0.8, 0.9);
        return;
    }
    // The line bit covers the smoothing switch, so the pop gives the caller its former setting
    // back.
    vcGL.glPushAttrib(GL_LINE_BIT);
    vcGL.glEnable(GL_LINE_SMOOTH);
    for (const auto& b : Buttons)
        b->RenderH(0.5, 0.8);
    vcGL.glPopAttrib();
}

void TGuiManager::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    if (!Visible)
        return;
    const int32_t hit = DoPicking(ClientToGui(X, Y));
    switch (Action.Tag) {
    case gaNone:
        if (hit >= 0) {
            SetAction(gaBtnHot);
            // Set after SetAction, the order used throughout for a new index.
            Action.Index = hit;
            Handled = true;
        }
        break;
    case gaBtnHot:
        if (hit < 0)
            SetAction(gaNone);
        else
            Action.Index = hit;
        // Moving while hot does not claim the event, so others may still use it; entering a button
        // from gaNone does claim it.
        Handled = false;
        break;
    case gaBtnPress:
        // Leaving the pressed button cancels the press, even onto a neighbour: pressed on 2 and
        // now over 3, button 2 is let go and the action becomes gaNone. The release then clicks
        // nothing, and the next move can make 3 hot.
        if (hit != Action.Index) {
            if (Action.Index >= 0 && Action.Index < int32_t(Buttons.size()))
                Buttons[size_t(Action.Index)]->Pressed = false;
            SetAction(gaNone);
        }
        Handled = true;
        break;
    }
}

void TGuiManager::MouseDown(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    // No picking happens here: the button is the one the last mouse move found.
    if (!Visible || Action.Tag != gaBtnHot)
        return;
    if (Button == TMouseButton::mbLeft) {
        SetAction(gaBtnPress);
        if (Action.Index >= 0 && Action.Index < int32_t(Buttons.size()))
            Buttons[size_t(Action.Index)]->Pressed = true;
    }
    // Other mouse buttons are claimed too while a button is hot, though they press nothing.
    Handled = true;
}

void TGuiManager::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    if (!Visible || Action.Tag != gaBtnPress || Button != TMouseButton::mbLeft)
        return;
    if (Action.Index >= 0 && Action.Index < int32_t(Buttons.size())) {
        TGuiButton& b = *Buttons[size_t(Action.Index)];
        // The handler runs while the button still counts as pressed, and b is used again
        // afterwards, so a handler must not remove its own button from the list.
        if (b.OnClick)
            b.OnClick(b);
        b.Pressed = false;
    }
    SetAction(gaNone);
    Handled = true;
}

}  // namespace vialtro

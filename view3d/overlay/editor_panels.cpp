/*
 * Builds the projection, space and terrain panels and draws the animated icons on some of their
 * buttons. Each builder takes an empty panel from the host, adds controls at fixed pixel places,
 * hooks up their handlers and finalizes the panel last. The guide buttons are the controls that
 * reach back to the host: a click climbs the owner chain and sets one gadget's visibility. The
 * animated icons keep no state between frames; each drawing builds its mesh anew from the elapsed
 * time, poses it, projects it into overlay pixels and draws it about a point taken from the
 * control's rectangle.
 */
#include "view3d/overlay/editor_panels.h"

#include "core/translate.h"
#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine/vector_text.h"
#include "engine/vectors.h"
#include "visuals/gui2_icons.h"
#include "visuals/line_mesh_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;

// Gui2Icons keeps the ownership of the mesh; callers get a plain pointer and must not delete it.
const vcTLineMesh* Icon(int32_t Index) { return Gui2Icons[size_t(Index)].get(); }

vcTFontStyles Bold()
{
    vcTFontStyles s;
    s.Include(vcfsBold);
    return s;
}

// Climbs from the control to its owning panel and on to that panel's host. The result is null for
// a null control, for one without an owner, and for a host that is not a TEditorPanelsHost, so
// callers have to test it.
TEditorPanelsHost* HostOf(const TGui2Control* Control)
{
    return Control && Control->Owner ? dynamic_cast<TEditorPanelsHost*>(Control->Owner->Grx) : nullptr;
}

// The handlers of the controls that change only their own look.
void NoClick(TGui2Button*) {}
void NoChange(TGui2Slider*) {}
void NoPanelClick(TGui2PanelButton*) {}
void NoShow(TGui2Panel*) {}
std::string NoHintText(TGui2Control*) { return {}; }

// A guide button: its gadget shows exactly while it is checked.
void GuideClick(TGui2PanelButton* Button)
{
    // The button's direct owner is the button panel, not the in-view panel, so the host is looked
    // up from the button panel. A failed cast anywhere on the way ends the click without effect.
    auto* panel = Button ? dynamic_cast<TGui2CheckButtonPanel*>(Button->Owner) : nullptr;
    auto* check = dynamic_cast<TGui2PanelCheckButton*>(Button);
    TEditorPanelsHost* host = HostOf(panel);
    if (!panel || !check || !host)
        return;
    // The button's position in its panel is the TEditorGuide value: the third button, k = 2, is
    // egCompass. The order in which CreateSpacePanel adds the buttons must therefore stay the
    // order of the enum. Buttons past EditorGuideCount are ignored.
    for (size_t k = 0; k < panel->Buttons.size() && k < size_t(EditorGuideCount); ++k)
        if (panel->Buttons[k].get() == Button)
            host->SetGuideVisible(TEditorGuide(k), check->GetChecked());
}

// ---- the animated icons ----

double Seconds(uint32_t TimeElapsed) { return TimeElapsed / 1000.0; }

// Moves the middle of the bounding box to the origin, so that a later rotation turns the mesh
// about its own centre. With KeepY the heights stay as they were built, for a mesh whose height
// range changes from frame to frame.
void CentreOnBox(vcTLineMesh& Mesh, bool KeepY)
{
    Mesh.CalculateBoundingBox();
    const vcTAxisAlignedBox3& b = Mesh.BoundingBox;
    Mesh.Transform(vcMatrix4Translation(-(b.P1.X + b.P2.X) / 2, KeepY ? 0 : -(b.P1.Y + b.P2.Y) / 2,
                                        -(b.P1.Z + b.P2.Z) / 2));
}

// The translation, the projection from 20 units, the flip into overlay
// pixels and the finishing of a posed icon mesh.
void ProjectIcon(vcTLineMesh& Mesh, double TX, double TY, double TZ)
{
    // The translation has to come before the projection, since it sets the distance from which the
    // mesh is seen. The scaling works on the projected result and turns y downwards, as the
    // overlay counts it.
    Mesh.Transform(vcMatrix4Translation(TX, TY, TZ));
    Mesh.Project(20);
    Mesh.Transform(vcMatrix4Scaling(-48, -48, 1));
    Mesh.Finalize();
}

// X and Y are where the mesh origin lands. The matrix is put back afterwards, but the colour stays
// as set here.
void DrawLines(const vcTLineMesh& Mesh, double X, double Y, float Alpha)
{
    vcPushMatrix();
    vcTranslate(X, Y);
    vcSetColor4f(1, 1, 1, Alpha);
    RenderLineMeshGL(Mesh);
    vcPopMatrix();
}

// Black at half opacity two pixels down and right, then white at 0.7.
void DrawShadowed(const vcTLineMesh& Mesh, double X, double Y)
{
    // The shadow goes first so that the white lines lie over it. Both passes use the same mesh,
    // and the second translation takes back the offset of the first.
    vcPushMatrix();
    vcTranslate(X, Y);
    vcTranslate(2, 2);
    vcSetColor4f(0, 0, 0, 0.5f);
    RenderLineMeshGL(Mesh);
    vcTranslate(-2, -2);
    vcSetColor4f(1, 1, 1, 0.7f);
    RenderLineMeshGL(Mesh);
    vcPopMatrix();
}

// A grid of N x N points joined along both directions.
void JoinGrid(vcTLineMesh& Mesh, int32_t N)
{
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j + 1 < N; ++j) {
            Mesh.AddLine(i * N + j, i * N + j + 1);
            Mesh.AddLine(j * N + i, (j + 1) * N + i);
        }
}

// A flat square of 32 units a side that turns one radian a second, starting at 45 degrees. It is
// centred before the rotation; otherwise it would swing round its first corner.
void RenderTurningGrid(TGui2Control*, uint32_t TimeElapsed, vcTRectanglei& R)
{
    vcTLineMesh m;
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t j = 0; j < 5; ++j)
            m.AddVertex(8.0 * j, 0, 8.0 * i);
    JoinGrid(m, 5);
    CentreOnBox(m, false);
    m.Transform(vcMatrix4RotationY(Seconds(TimeElapsed) + Pi / 4));
    ProjectIcon(m, 0, -24, 24);
    DrawShadowed(m, (R.Left + R.Right) / 2.0, R.Top - 13);
}

// The heights stay within 0 to 8, as the product of cosine and sine lies within -1 to 1. Both
// angles advance together by one radian a second, so the wave repeats every pi seconds. The height
// is left out of the centring because its range changes with time, and centring on it would make
// the whole surface bob.
void RenderWavingSurface(TGui2Control*, uint32_t TimeElapsed, vcTRectanglei& R)
{
    const double f = Seconds(TimeElapsed) + Pi / 2;
    vcTLineMesh m;
    for (int32_t j = 0; j <= 8; ++j)
        for (int32_t k = 0; k <= 8; ++k)
            m.AddVertex(4.0 * k, 4 * (1 - std::cos(Pi * j / 8 + f) * std::sin(Pi * k / 8 + f)), 4.0 * j);
    JoinGrid(m, 9);
    CentreOnBox(m, true);
    ProjectIcon(m, 0, -24, 24);
    DrawShadowed(m, (R.Left + R.Right) / 2.0, R.Top - 4);
}

void RenderEngineLetter(TGui2Control*, uint32_t TimeElapsed, vcTRectanglei& R)
{
    // The font is set inside a pushed text state so that it does not leak into later text. The
    // mesh must be made before the pop, while that font is current, and the pop comes before the
    // early return so that the stack stays balanced.
    vcPushState(vcsmText);
    vcSetVectorTextFont("Arial", vcVectorFontStyle(vfsBold) | vcVectorFontStyle(vfsItalics), 32);
    std::unique_ptr<vcTLineMesh> m = vcVectorTextMeshHeight(0.3, "P");
    vcPopState();
    if (!m || m->VertexCount == 0)
        return;
    CentreOnBox(*m, false);
    m->Transform(vcMatrix4RotationY(Seconds(TimeElapsed)));
    ProjectIcon(*m, 0, 0, 10);
    DrawShadowed(*m, (R.Left + R.Right) / 2.0, (R.Top + R.Bottom) / 2.0);
}

// Poses the tetrahedron, casts its corners from the light onto the ground plane y = 0, fills the
// shadow, draws the shadow's outline and finally draws the body's edges over it. Body and shadow
// go through the same projection and the same origin, so they stay in register.
void RenderShadowedTetrahedron(TGui2Control* Self, uint32_t TimeElapsed, vcTRectanglei& R)
{
    const double t = Seconds(TimeElapsed);
    // The lift runs along the axis of the rotation, so the order of the two matrices does not
    // matter. The base floats between heights 1 and 3, and the tip reaches 21 at most, which keeps
    // the whole body below the light at height 25.
    const vcTMatrix4 pose =
        vcMatrix4Multiply(vcMatrix4Translation(0, 2 + std::cos(t), 0), vcMatrix4RotationY(t));
    std::array<vcTVector3, 4> v = {vcVector3(-5, 0, -5), vcVector3(5, 0, -5), vcVector3(0, 0, 10),
                                   vcVector3(0, 18, 0)};
    for (vcTVector3& p : v)
        p = vcMatrix4TransformPoint(pose, p);
    int32_t pointer = 0;
    TEditorPanelsHost* host = HostOf(Self);
    const bool known = host && host->PointerX(pointer);
    // Only the light's x follows the pointer; its height and depth are fixed.
    const vcTVector3 L = vcVector3(ShadowsLightX(Self && Self->Animate, known, pointer, R.Left, R.Right), 25, -10);
    // The faces (A, B, D), (B, C, D), (C, A, D), (C, B, A) and the edges
    // AB, BD, DA, BC, DC, CA each face has.
    static const int32_t Faces[4][3] = {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {2, 1, 0}};
    static const int32_t Edges[6][2] = {{0, 1}, {1, 3}, {3, 0}, {1, 2}, {3, 2}, {2, 0}};
    static const int32_t FaceEdges[4][3] = {{0, 1, 2}, {3, 4, 1}, {5, 2, 4}, {3, 0, 5}};
    std::array<vcTVector3, 4> flat{};
    for (size_t k = 0; k < 4; ++k) {
        // Follows the ray from the light through the corner down to y = 0. At time 0 the tip is at
        // (0, 21, 0); from a light at (5, 25, -10) the ray falls 4 units to reach it and 25 to
        // reach the ground, so the step is scaled by 6.25 and lands at (-26.25, 0, 52.5).
        const vcTVector3 u = vcVector3Normalize(vcVector3Subtract(v[k], L));
        const double s = u.Y != 0 ? -L.Y / u.Y : 0;
        flat[k] = vcVector3Add(L, vcVector3Scale(u, s));
    }
    vcTLineMesh shadow;
    for (const vcTVector3& p : flat)
        shadow.AddVertex(p);
    // This mesh has points only; it serves to project the corners, which are then read back by
    // index for the fill and the outline.
    ProjectIcon(shadow, 0, -10, 10);
    const double x0 = (R.Left + R.Right) / 2.0, y0 = R.Top + 22;
    std::array<bool, 6> outline{};
    vcPushMatrix();
    vcTranslate(x0, y0);
    vcSetColor4f(0, 0, 0, 0.3f);
    for (size_t f = 0; f < 4; ++f) {
        const vcTVector3& a = v[size_t(Faces[f][0])];
        // With the corner order in Faces the normals point into the body. A positive product with
        // the direction from the light therefore marks a face turned towards the light, and the
        // base, seen from above, is always skipped. The lit faces of a convex body do not overlap
        // in its shadow, so the translucent fill is nowhere laid twice.
        const vcTVector3 n = vcVector3Normalize(
            vcVector3Cross(vcVector3Subtract(v[size_t(Faces[f][1])], a), vcVector3Subtract(v[size_t(Faces[f][2])], a)));
        const vcTVector3 centre = vcVector3Scale(
            vcVector3Add(vcVector3Add(a, v[size_t(Faces[f][1])]), v[size_t(Faces[f][2])]), 1.0 / 3);
        if (vcVector3Dot(n, vcVector3Normalize(vcVector3Subtract(centre, L))) <= 0)
            continue;
        vcBegin(vcpmTriangles);
        for (int32_t k : Faces[f])
            vcVertex2(shadow.Vertices[size_t(k)].X, shadow.Vertices[size_t(k)].Y);
        vcEnd();
        // Each lit face flips its three edges. An edge between two lit faces is flipped twice and
        // drops out, which leaves just the outline of the shadow.
        for (int32_t e : FaceEdges[f])
            outline[size_t(e)] = !outline[size_t(e)];
    }
    vcSetColor4f(0, 0, 0, 0.5f);
    vcBegin(vcpmLines);
    for (size_t e = 0; e < 6; ++e)
        if (outline[e])
            for (int32_t k : Edges[e])
                vcVertex2(shadow.Vertices[size_t(k)].X, shadow.Vertices[size_t(k)].Y);
    vcEnd();
    vcPopMatrix();
    vcTLineMesh body;
    for (const vcTVector3& p : v)
        body.AddVertex(p);
    body.AddLine({0, 1, 2, 0});
    body.AddLine(0, 3);
    body.AddLine(1, 3);
    body.AddLine(2, 3);
    ProjectIcon(body, 0, -10, 10);
    DrawLines(body, x0, y0, 0.7f);
}

vcTVector2i P(int32_t X, int32_t Y) { return vcVector2i(X, Y); }

// Returns the control with its own type, so that a builder can create it, give it an icon and set
// its handler in one expression.
template <class TButtonT>
TButtonT* WithIcon(TButtonT* Control, vcTVector2i At, const vcTLineMesh* Mesh)
{
    Control->CreateIcon(At, Mesh);
    return Control;
}

// A label with the caption at the left and an empty value at the right.
void ReadOut(TGui2Panel& Panel, vcTVector2i At, vcTVector2i Size, const std::string& Hint, const std::string& Caption,
             int32_t ValueX)
{
    // ValueX is the right edge of the value, which starts out empty and is the label's second
    // string.
    TGui2Label* l = Panel.CreateLabel(At, Size, EditorPanelColors().NearBlack, Hint);
    l->AddString(P(8, 22), 8, vcalBottomLeft, Bold(), Caption);
    l->AddString(P(ValueX, 22), 16, vcalBottomRight, Bold(), "");
}

// The slider always starts from 0 and has a fixed size of 92 by 8; Max and Value are steps.
TGui2Slider* Slider(TGui2Panel& Panel, vcTVector2i At, int32_t Max, int32_t Value)
{
    TGui2Slider* s = Panel.CreateSlider(At, P(92, 8), EditorPanelColors().NearBlack, "");
    s->OnChange = NoChange;
    s->SetMin(0);
    s->SetMax(Max);
    s->SetValue(Value);
    return s;
}

TGui2Panel* NewPanel(TEditorPanelsHost& Host, const vcTColor3& C1, const vcTColor3& C2, const char* Caption)
{
    TGui2Panel* p = Host.CreateGui2Panel();
    p->OnShow = NoShow;
    p->CreateTitleBar(20, C1, C2, TranslateText(Caption));
    return p;
}

}  // namespace

// The colours are built at the first call and live until the program ends, so callers may hold the
// reference.
const TEditorPanelColors& EditorPanelColors()
{
    static const TEditorPanelColors Colors;
    return Colors;
}

double ShadowsLightX(bool Animating, bool PointerKnown, int32_t PointerX, int32_t Left, int32_t Right)
{
    if (!Animating || !PointerKnown)
        return 5;
    // For an icon from 100 to 156 the centre is 128: a pointer at 28 gives 50, while one at 328
    // gives -100, which is held at -64.
    return std::clamp(((Left + Right) / 2.0 - PointerX) / 2, -64.0, 64.0);
}

TGui2Panel* CreateProjectionPanel(TEditorPanelsHost& Host)
{
    const TEditorPanelColors& c = EditorPanelColors();
    TGui2Panel* p = NewPanel(Host, c.Blue, c.LightBlue, "Προβολή");
    TGui2PushButton* view = p->CreatePushButton(P(0, 0), P(80, 80), c.DarkGrey, "");
    view->CreateIcon(P(40, 40), nullptr);
    // The empty drawing handler goes with an icon that has no mesh.
    view->OnCustomRender = [](TGui2Control*, uint32_t, vcTRectanglei&) {};
    view->OnClick = NoClick;
    // The field of view and the zoom: two sets of controls in one place.
    ReadOut(*p, P(84, 0), P(92, 28), TranslateText("Εύρος οπτικού πεδίου"), TranslateText("ΠΕΔΙΟ"), 86);
    Slider(*p, P(84, 32), 18, 9);
    const char* fovHints[3] = {"Κατακόρυφη γωνία 45°", "Κατακόρυφη γωνία 90°", "Ελεύθερη μετακίνηση"};
    const int32_t fovIcons[3] = {giAngle45, giAngle90, giFreeMove};
    for (int32_t k = 0; k < 3; ++k) {
        TGui2CheckButton* b = WithIcon(p->CreateCheckButton(P(84 + 32 * k, 44), P(28, 36), c.Blue,
                                                            TranslateText(fovHints[k])),
                                       P(14, 18), Icon(fovIcons[k]));
        // The two sets lie on the same pixels, so each has its own group number: 1 here, 2 for the
        // zoom buttons below.
        b->Group = 1;
        b->Exclusive = true;
        b->OnClick = NoClick;
    }
    ReadOut(*p, P(84, 0), P(92, 28), TranslateText("Μεγέθυνση"), TranslateText("ΚΛΙΜΑΚΑ"), 86);
    Slider(*p, P(84, 32), 15, 5);
    const char* zoomHints[3] = {"Κατακόρυφη γωνία 45°", "Κατακόρυφη γωνία 60°", "Κατακόρυφη γωνία 90°"};
    const int32_t zoomIcons[3] = {giAngle45, giAngle60, giAngle90};
    for (int32_t k = 0; k < 3; ++k) {
        TGui2RadioButton* b = WithIcon(p->CreateRadioButton(P(84 + 32 * k, 44), P(28, 36), c.Blue,
                                                            TranslateText(zoomHints[k])),
                                       P(14, 18), Icon(zoomIcons[k]));
        b->Group = 2;
        b->OnClick = NoClick;
    }
    p->Finalize();
    return p;
}

TGui2Panel* CreateSpacePanel(TEditorPanelsHost& Host)
{
    const TEditorPanelColors& c = EditorPanelColors();
    TGui2Panel* p = NewPanel(Host, c.Blue, c.LightBlue, "Χώρος");
    TGui2PushButton* grid =
        WithIcon(p->CreatePushButton(P(0, 0), P(80, 48), c.DarkGrey, TranslateText("Κάνναβος")), P(40, 24),
                 Icon(giGrid));
    grid->OnCustomRender = RenderTurningGrid;
    grid->OnClick = NoClick;
    struct TStep {
        int32_t X;
        const char* Hint;
        bool Translated;
        int32_t Icon;
    };
    // The zoom hints are passed on as they are, without a lookup in the translations. The buttons
    // are 32 wide at steps of 36, so the last ends at 140, flush with the read-out above them.
    const TStep steps[4] = {{0, "Μετακίνηση προς τα πάνω", true, giArrowUp},
                            {36, "Μετακίνηση προς τα κάτω", true, giArrowDown},
                            {72, "Zoom in", false, giPlus},
                            {108, "Zoom out", false, giMinus}};
    for (const TStep& s : steps)
        WithIcon(p->CreatePushButton(P(s.X, 84), P(32, 28), c.Blue, s.Translated ? TranslateText(s.Hint) : s.Hint),
                 P(16, 14), Icon(s.Icon))
            ->OnClick = NoClick;
    TGui2CheckButton* shadows = p->CreateCheckButton(P(84, 0), P(56, 48), c.DarkGrey, TranslateText("Σκιές"));
    shadows->CreateIcon(P(28, 8), nullptr);
    shadows->OnCustomRender = RenderShadowedTetrahedron;
    shadows->OnClick = NoClick;
    // SpacePanelGuides finds this control by its type, so no other check button panel may be added
    // to the space panel before it.
    TGui2CheckButtonPanel* guides = p->CreateCheckButtonPanel(P(144, 0), P(32, 80), c.NearBlack, TranslateText("Οδηγοί"));
    guides->HitColor = c.LightBlue;
    guides->CheckBarHeight = 12;
    guides->CheckBarColor1 = vcColor4FromColor3(c.Blue, 0.5);
    guides->CheckBarColor2 = vcColor4FromColor3(c.Blue, 0);
    const char* guideHints[EditorGuideCount] = {"Χάρακας", "Σύστημα συντεταγμένων", "Πυξίδα", "Φωτισμός",
                                                "Υπόμνημα"};
    // Icons 16 to 20 must stay in the order of TEditorGuide, like the hints, because GuideClick
    // derives the guide from the button's position.
    for (int32_t k = 0; k < EditorGuideCount; ++k)
        guides->AddButton(P(8, 6 + 14 * k), P(16, 14), Icon(16 + k), P(12, 2), TranslateText(guideHints[k]))
            ->OnClick = GuideClick;
    ReadOut(*p, P(0, 52), P(140, 28), TranslateText("Μήκος πλευράς"), TranslateText("ΠΛΕΥΡΑ"), 132);
    TGui2Label* engine = p->CreateLabel(P(144, 84), P(32, 28), c.DarkGrey, "");
    engine->OnCustomRender = RenderEngineLetter;
    engine->OnGetHintText = NoHintText;
    p->Finalize();
    return p;
}

TGui2Panel* CreateTerrainPanel(TEditorPanelsHost& Host)
{
    const TEditorPanelColors& c = EditorPanelColors();
    TGui2Panel* p = NewPanel(Host, c.Red, c.Orange, "Έδαφος");
    TGui2PushButton* surface = WithIcon(
        p->CreatePushButton(P(84, 0), P(92, 48), c.DarkGrey, TranslateText("Τύπος σχεδίασης")), P(46, 24),
        Icon(giSurface));
    surface->OnCustomRender = RenderWavingSurface;
    surface->OnClick = NoClick;
    const char* shadingHints[3] = {"Χωρίς σκίαση", "Επίπεδη σκίαση", "Απαλή σκίαση"};
    const int32_t shadingIcons[3] = {giNoShading, giFlatShading, giSmoothShading};
    for (int32_t k = 0; k < 3; ++k) {
        TGui2RadioButton* b = WithIcon(
            p->CreateRadioButton(P(84 + 32 * k, 52), P(28, 28), c.Red, TranslateText(shadingHints[k])), P(14, 14),
            Icon(shadingIcons[k]));
        b->Group = 1;
        b->OnClick = NoClick;
    }
    TGui2CheckButtonPanel* options =
        p->CreateCheckButtonPanel(P(0, 0), P(80, 48), c.NearBlack, TranslateText("Επιλογές σχεδίασης"));
    options->HitColor = c.Orange;
    options->CheckBarHeight = 20;
    options->CheckBarColor1 = vcColor4FromColor3(c.Red, 0.5);
    options->CheckBarColor2 = vcColor4FromColor3(c.Red, 0);
    const char* optionHints[6] = {"Σημεία", "Πλευρές", "Τρίγωνα", "ΓΑΚ#Breaklines#", "Όρια", "Ισοϋψείς"};
    // Three columns and two rows: button 4 lies at x 28, y 24. The icons are taken by counting up
    // from giPoint, so the six icon indices must stay consecutive and in the order of the hints.
    for (int32_t k = 0; k < 6; ++k)
        options
            ->AddButton(P(4 + 24 * (k % 3), 24 * (k / 3)), P(24, 24), Icon(giPoint + k), P(12, 12),
                        TranslateText(optionHints[k]))
            ->OnClick = NoPanelClick;
    TGui2PushButtonPanel* stepping = p->CreatePushButtonPanel(P(0, 52), P(80, 28), c.NearBlack, "");
    stepping->HitColor = c.Orange;
    const char* stepHints[3] = {"Προηγούμενο έδαφος", "Επόμενο έδαφος", nullptr};
    const int32_t stepIcons[3] = {giArrowLeft, giArrowRight, giCrossInCircle};
    // The third button has no hint; its null entry is replaced by an empty string before it can
    // reach TranslateText.
    for (int32_t k = 0; k < 3; ++k)
        stepping
            ->AddButton(P(4 + 24 * k, 2), P(24, 24), Icon(stepIcons[k]), P(12, 12),
                        stepHints[k] ? TranslateText(stepHints[k]) : std::string())
            ->OnClick = NoPanelClick;
    p->Finalize();
    return p;
}

// Returns the first check button panel among the controls, wherever it stands, or null when there
// is none. The panel keeps the ownership.
TGui2CheckButtonPanel* SpacePanelGuides(TGui2Panel& Space)
{
    for (const auto& c : Space.Controls)
        if (auto* g = dynamic_cast<TGui2CheckButtonPanel*>(c.get()))
            return g;
    return nullptr;
}

}  // namespace vialtro

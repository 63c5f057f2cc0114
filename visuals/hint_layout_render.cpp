// The placement and the drawing of a finalized hint layout, in software
// and through OpenGL.
#include "visuals/hint_layout.h"

#include "engine/curves.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_output_gl.h"
#include "engine/viewport.h"
#include "visuals/hint_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// Software drawing and OpenGL keep separate current colours, so the flag must match the one given
// to the drawing call that follows.
void SetRGBA(double R, double G, double B, double A, bool Software)
{
    if (Software)
        vcSetColor4f(float(R), float(G), float(B), float(A));
    else
        vcGL.glColor4d(R, G, B, A);
}

void SetColor(const THintLayoutOwner* Owner, int32_t Color, int32_t Opacity, bool Software)
{
    const vcTColor3 c = Owner ? Owner->GetColor(Color) : vcTColor3{0, 0, 0};
    // Opacities count in tenths, so 5 becomes an alpha of 0.5, and values outside 0..10 are pulled
    // in. Without an owner the colour is black.
    SetRGBA(c.R, c.G, c.B, double(std::clamp(Opacity, 0, 10)) / 10.0, Software);
}

// The filled rectangle from (X1, Y1) to (X2, Y2), end points exclusive.
void FillRectangle(double X1, double Y1, double X2, double Y2, bool Software)
{
    if (Software) {
        vcRectangleFilled(X1, Y1, X2, Y2);
        return;
    }
    // With texturing left on, the quad would be tinted by whatever texture is bound. It is not
    // switched back on here; the glPushAttrib of the callers covers GL_ENABLE_BIT and restores it.
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.glBegin(GL_QUADS);
    vcGL.glVertex2d(X1, Y1);
    vcGL.glVertex2d(X2, Y1);
    vcGL.glVertex2d(X2, Y2);
    vcGL.glVertex2d(X1, Y2);
    vcGL.glEnd();
}

void DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Software)
{
    if (Software) {
        vcLine(X1, Y1, X2, Y2);
        return;
    }
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.glBegin(GL_LINES);
    vcGL.glVertex2i(X1, Y1);
    vcGL.glVertex2i(X2, Y2);
    vcGL.glEnd();
}

void DrawOutline(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Software)
{
    if (Software) {
        vcRectangleOutline(X1, Y1, X2, Y2);
        return;
    }
    vcGL.glDisable(GL_TEXTURE_2D);
    // A line loop closes itself from the last corner to the first, so four vertices are enough.
    vcGL.glBegin(GL_LINE_LOOP);
    vcGL.glVertex2i(X1, Y1);
    vcGL.glVertex2i(X2, Y1);
    vcGL.glVertex2i(X2, Y2);
    vcGL.glVertex2i(X1, Y2);
    vcGL.glEnd();
}

// The display gamma of 2.2 the software context applies when it presents,
// for a surface that OpenGL shows as it stands.
void ApplyDisplayGamma(vcTSurface& S)
{
    // The table is computed once, on the first call. 0 and 255 keep their values and middle values
    // rise: 64 becomes 136.
    static const std::array<uint8_t, 256> Curve = [] {
        std::array<uint8_t, 256> c{};
        for (int32_t i = 0; i < 256; ++i)
            c[size_t(i)] = uint8_t(std::lround(255.0 * std::pow(i / 255.0, 1 / 2.2)));
        return c;
    }();
    // Pixels take four bytes, of which the first three are changed and the fourth is left. The
    // surface is changed in place, so a second pass over the same drawing would brighten it again;
    // PreRender paints the surface anew before each use.
    for (int32_t y = 0; y < S.PixelBuffer.Height; ++y) {
        uint8_t* p = S.GetScanlineOffset(y);
        for (int32_t x = 0; x < S.PixelBuffer.Width; ++x, p += 4) {
            p[0] = Curve[p[0]];
            p[1] = Curve[p[1]];
            p[2] = Curve[p[2]];
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- elements

THintLayoutElement::THintLayoutElement(THintLayout* AOwner) : Owner(AOwner) {}

// Defined here, where the surface class is complete, because the header only declares it and
// destroying the unique_ptr needs the full type.
THintLayoutElement::~THintLayoutElement() = default;

THintRectangle THintLayoutElement::Current(const THintRectangle& R) const
{
    // Depends on FTexturePath, so PreRender must have set it before, and PostRender must not clear
    // it until the lines are drawn.
    if (!FTexturePath)
        return R;
    return {R.X1 - RectFull.X1, R.Y1 - RectFull.Y1, R.X2 - RectFull.X1, R.Y2 - RectFull.Y1};
}

void THintLayoutElement::SetDrawColor(int32_t Color, int32_t Opacity) const
{
    SetColor(Owner->Owner, Color, Opacity, DrawsInSoftware());
}

// Pixels X1..X2 of rows Y1..Y2 (inclusive) of the element's rectangles.
void THintLayoutElement::FillRect(const THintRectangle& R) const
{
    // An element of width or height 0 has its inclusive end one before its start, and nothing is
    // drawn for it.
    if (R.X2 < R.X1 || R.Y2 < R.Y1)
        return;
    // The + 1 turns the inclusive end into the exclusive one FillRectangle takes: pixels 2..51 at
    // an origin of 100 become 102 to 152, which is 50 pixels.
    FillRectangle(double(FOriginX + R.X1), double(FOriginY + R.Y1), double(FOriginX + R.X2 + 1),
                  double(FOriginY + R.Y2 + 1), DrawsInSoftware());
}

// Saves the drawing state, chooses where to draw, paints the background and sets up text and
// colour. PostRender undoes the saving, so the two must be called in pairs, with the flags set
// here valid in between.
void THintLayoutElement::PreRender(int32_t& TextX, int32_t& TextY, bool Software)
{
    FSoftware = Software;
    // In software a cell marked for the texture draws straight into the view like the others.
    FTexturePath = CustomDrawTexture && !Software;
    FOriginX = FTexturePath ? 0 : Owner->X;
    FOriginY = FTexturePath ? 0 : Owner->Y;
    CurRectCanvas = Current(RectCanvas);
    CurRectBackground = Current(RectBackground);
    // Relative to RectFull's corner the last pixel is X2, so the size is X2 + 1; at least 1 keeps
    // an empty element from asking for a surface without pixels.
    if (FTexturePath) {
        // The element draws into its own surface, as large as its background.
        const int32_t w = std::max(CurRectBackground.X2 + 1, 1), h = std::max(CurRectBackground.Y2 + 1, 1);
        if (!CustomDrawSurface)
            vcCreateSurfaceViewport(CustomDrawSurface, w, h, CustomDrawViewport);
        else if (CustomDrawSurface->PixelBuffer.Width != w || CustomDrawSurface->PixelBuffer.Height != h)
            vcResizeSurface(*CustomDrawSurface, w, h);
        // This state is pushed apart from the colour and text state below, and popped after it in
        // EndTexturePath. The window runs from 0 at the top to h at the bottom, one unit to a
        // pixel, so y points downwards as in the layout.
        vcPushState(vcsmViewport);
        vcSetViewport(CustomDrawViewport);
        vcSetWindow(0, w, h, 0);
    }
    if (!Software)
        vcGL.glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcPushState(vcsmColor | vcsmText | vcsmPolygon | vcsmLine);
    const THintLayoutTemplate& t = Template;
    const THintLayoutOwner* owner = Owner->Owner;
    const THintRectangle& r = CurRectBackground;
    // Into the element's own surface the background goes opaque: the quad
    // that shows it carries the opacity.
    const int32_t opacity = FTexturePath ? 10 : t.BgOpacity;
    if (t.BgColor[0] == t.BgColor[1]) {
        SetDrawColor(t.BgColor[0], opacity);
        FillRect(r);
    } else {
        // A horizontal gradient, one pixel column at a time.
        const vcTColor3 a = owner ? owner->GetColor(t.BgColor[0]) : vcTColor3{};
        const vcTColor3 b = owner ? owner->GetColor(t.BgColor[1]) : vcTColor3{};
        // The number of pixel columns, not the distance between the first and last, so the right
        // colour is approached but not quite reached: four columns get 0, 0.25, 0.5 and 0.75 of
        // the way.
        const int64_t span = int64_t(r.X2) + 1 - r.X1;
        for (int64_t x = r.X1; x <= r.X2; ++x) {
            const double f = span > 0 ? double(x - r.X1) / double(span) : 0;
            SetRGBA(a.R + (b.R - a.R) * f, a.G + (b.G - a.G) * f, a.B + (b.B - a.B) * f,
                    double(std::clamp(opacity, 0, 10)) / 10.0, DrawsInSoftware());
            FillRect({int32_t(x), r.Y1, int32_t(x), r.Y2});
        }
    }
    // Set in full for each element, since the state still holds the values from before the push.
    vcSetTextAlignment(t.TextAlignment);
    vcSetTextFontStyles(t.TextStyles);
    vcSetTextHeight(t.TextSize);
    vcSetTextSmoothing(t.TextSmoothing);
    vcSetTextOrientation(0);
    int32_t cx = 0, cy = 0;
    // TextAnchor and ClientToLayout are virtual, so cells and the sidebar each supply their own
    // anchor here.
    TextAnchor(cx, cy);
    ClientToLayout(TextX, TextY, cx, cy);
    if (FTexturePath) {
        TextX -= RectFull.X1;
        TextY -= RectFull.Y1;
    } else {
        TextX += Owner->X;
        TextY += Owner->Y;
    }
    // Comes after the background, which has changed the current colour, so that the text or the
    // owner's drawing starts in the text colour.
    SetDrawColor(t.FgColor, t.FgOpacity);
}

void THintLayoutElement::PostRender(bool Software)
{
    // States come off in the reverse order of PreRender: colour and text, the OpenGL attributes,
    // then the viewport in EndTexturePath. The overrides draw their lines before calling this,
    // while the element's target is still current.
    vcPopState();
    if (!Software)
        vcGL.glPopAttrib();
    if (FTexturePath)
        EndTexturePath();
    FTexturePath = false;
}

// The element's surface as a quad over its background, through the hints'
// shared texture.
void THintLayoutElement::EndTexturePath()
{
    // Popped before the early returns, so the view's viewport comes back even when there is no
    // texture to show the surface with.
    vcPopState();
    THintCustomDrawTexture* texture = Owner->Owner ? Owner->Owner->SharedTexture() : nullptr;
    if (!CustomDrawSurface || !texture)
        return;
    // The whole surface is made opaque, leaving the quad's colour below as the one source of
    // transparency.
    vcSetSurfaceAlpha(*CustomDrawSurface, 1);
    ApplyDisplayGamma(*CustomDrawSurface);
    texture->SetMode(tmOpenGL);
    texture->CopyFromSurface(*CustomDrawSurface);
    if (texture->TexId == 0)
        return;
    // The image may fill just a part of the texture, and s and t are where it ends: an image 50
    // wide in a texture 64 wide gives 0.78125.
    const double s = double(texture->ImageWidth) / texture->Width;
    const double t = double(texture->ImageHeight) / texture->Height;
    const double x1 = double(Owner->X + RectBackground.X1), y1 = double(Owner->Y + RectBackground.Y1);
    const double x2 = double(Owner->X + RectBackground.X2 + 1), y2 = double(Owner->Y + RectBackground.Y2 + 1);
    // The surface's background starts where RectFull does.
    const double u0 = double(RectBackground.X1 - RectFull.X1) / texture->ImageWidth * s;
    // GetRectangles and MergeWith leave both rectangles with the same top-left corner, so the
    // offsets come out as 0.
    const double v0 = double(RectBackground.Y1 - RectFull.Y1) / texture->ImageHeight * t;
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glBindTexture(GL_TEXTURE_2D, texture->TexId);
    // Modulating multiplies the texels by the white colour set next, so its alpha fades the whole
    // cell, text included, by the background opacity.
    vcGL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    vcGL.glColor4d(1, 1, 1, double(std::clamp(Template.BgOpacity, 0, 10)) / 10.0);
    vcGL.glBegin(GL_QUADS);
    vcGL.glTexCoord2d(u0, v0);
    vcGL.glVertex2d(x1, y1);
    vcGL.glTexCoord2d(s, v0);
    vcGL.glVertex2d(x2, y1);
    vcGL.glTexCoord2d(s, t);
    vcGL.glVertex2d(x2, y2);
    vcGL.glTexCoord2d(u0, t);
    vcGL.glVertex2d(x1, y2);
    vcGL.glEnd();
    vcGL.glBindTexture(GL_TEXTURE_2D, 0);
    vcGL.glPopAttrib();
}

void THintLayoutElement::Render(bool Software)
{
    int32_t x = 0, y = 0;
    PreRender(x, y, Software);
    // An element without text still gets its background and lines.
    if (!Text.empty()) {
        if (DrawsInSoftware())
            vcTextOutHeight(x, y, Template.TextSize, Text);
        else
            vcTextOutHeightGL(x, y, Template.TextSize, Text);
    }
    PostRender(Software);
}

void THintLayoutElement::RenderCustom(bool Software)
{
    int32_t x = 0, y = 0;
    PreRender(x, y, Software);
    if (THintLayoutOwner* owner = Owner->Owner) {
        // The owner gets a copy, so changes it makes do not reach the cell. The copy and the cell
        // description end with this call, and the owner must not keep pointers to them.
        THintLayoutTemplate copy = Template;
        THintLayoutCell cell;
        cell.Id = CustomDraw;
        cell.TextX = x;
        cell.TextY = y;
        cell.Texture = FTexturePath;
        cell.Surface = FTexturePath ? CustomDrawSurface.get() : nullptr;
        cell.Viewport = FTexturePath ? CustomDrawViewport : nullptr;
        cell.Rect = CurRectCanvas;
        // On the texture path the origin is 0 and the rectangle stays relative to the surface;
        // otherwise this moves it to the box's place in the view.
        cell.Rect.X1 += int32_t(FOriginX), cell.Rect.X2 += int32_t(FOriginX);
        cell.Rect.Y1 += int32_t(FOriginY), cell.Rect.Y2 += int32_t(FOriginY);
        cell.Template = &copy;
        owner->CustomDraw(cell);
    }
    PostRender(Software);
}

void THintLayoutColumn::TextAnchor(int32_t& AX, int32_t& AY) const
{
    // Anchors count from the canvas corner and stay a slack away from the edge they align to. With
    // a 58 x 12 cell and slacks of 8 and 2, bottom left is (8, 10) and bottom right (50, 10).
    const int32_t w = Width, h = Height, sx = Template.TextSlackX, sy = Template.TextSlackY;
    switch (Template.TextAlignment) {
    case vcalTopLeft: AX = sx, AY = sy; break;
    case vcalTopMiddle: AX = w / 2, AY = sy; break;
    case vcalTopRight: AX = w - sx, AY = sy; break;
    case vcalMiddleLeft: AX = sx, AY = h / 2; break;
    case vcalCenter: AX = w / 2, AY = h / 2; break;
    case vcalMiddleRight: AX = w - sx, AY = h / 2; break;
    case vcalBottomLeft: AX = sx, AY = h - sy; break;
    case vcalBottomMiddle: AX = w / 2, AY = h - sy; break;
    case vcalBottomRight: AX = w - sx, AY = h - sy; break;
    }
}

void THintLayoutColumn::PostRender(bool Software)
{
    SetDrawColor(Owner->LineColor, Owner->LineOpacity);
    const THintRectangle f = Current(RectFull);
    if (Line)
        FillRect({f.X2, f.Y1, f.X2, f.Y2});
    // The lower line stops one pixel short when there is a line on the right, or a translucent
    // line colour would be blended twice in the corner.
    if (Parent->Line)
        FillRect({f.X1, f.Y2, Line ? f.X2 - 1 : f.X2, f.Y2});
    THintLayoutElement::PostRender(Software);
}

void THintLayoutSidebar::TextAnchor(int32_t& AX, int32_t& AY) const
{
    // The text is turned, so its left end lies at the bottom and its top faces left, and the
    // slacks swap axes. With a 12 x 60 sidebar and slacks of 8 and 2, bottom left is (10, 52) and
    // top right (2, 8).
    const int32_t w = Width, h = Height, sx = Template.TextSlackX, sy = Template.TextSlackY;
    switch (Template.TextAlignment) {
    case vcalTopLeft: AX = sy, AY = h - sx; break;
    case vcalTopMiddle: AX = sy, AY = h / 2; break;
    case vcalTopRight: AX = sy, AY = sx; break;
    case vcalMiddleLeft: AX = w / 2, AY = h - sx; break;
    case vcalCenter: AX = w / 2, AY = h / 2; break;
    case vcalMiddleRight: AX = w / 2, AY = sx; break;
    case vcalBottomLeft: AX = w - sy, AY = h - sx; break;
    case vcalBottomMiddle: AX = w - sy, AY = h / 2; break;
    case vcalBottomRight: AX = w - sy, AY = sx; break;
    }
}

void THintLayoutSidebar::PreRender(int32_t& TextX, int32_t& TextY, bool Software)
{
    // The base sets the orientation back to 0, so the turn has to come after it.
    THintLayoutElement::PreRender(TextX, TextY, Software);
    // The sidebar's text runs upwards.
    vcSetTextOrientation(-std::numbers::pi / 2);
}

void THintLayoutSidebar::PostRender(bool Software)
{
    if (Line) {
        SetDrawColor(Owner->LineColor, Owner->LineOpacity);
        const THintRectangle f = Current(RectFull);
        FillRect({f.X2, f.Y1, f.X2, f.Y2});
    }
    THintLayoutElement::PostRender(Software);
}

// ---------------------------------------------------------------- layout

int32_t THintLayout::GetVisibleArea(const vcTVector2i& A, const vcTVector2i& B) const
{
    int32_t w = 0, h = 0;
    if (Owner)
        Owner->ViewSize(w, h);
    if (B.X < 0 || B.Y < 0 || A.X > w - 1 || A.Y > h - 1)
        return 0;
    // The product is taken in 64 bits and clamped. In a view 800 x 600, a box from (700, 100) to
    // (900, 150) counts 99 * 50 = 4950.
    const int64_t area = (int64_t(std::min(B.X, w - 1)) - std::max(A.X, 0)) *
                         (int64_t(std::min(B.Y, h - 1)) - std::max(A.Y, 0));
    return int32_t(std::clamp<int64_t>(area, 0, INT32_MAX));
}

void THintLayout::SelectPlacement(int32_t AX, int32_t AY)
{
    // Quarters of the box's height that lie above the end of the leader line: with a height of 40,
    // factor 1 puts 10 pixels above it and 30 below.
    static constexpr int32_t Factors[3] = {2, 1, 3};
    static constexpr int32_t Directions[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    // Half the 32-bit range leaves room for the small offsets Render adds to these corners.
    const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    const double c45 = std::cos(std::numbers::pi / 4), s45 = std::sin(std::numbers::pi / 4);
    // Starting below 0 makes the first candidate win even when nothing of the box is visible, so V
    // is filled in any case.
    int32_t best = -1;
    for (int32_t k : Factors)
        for (const auto& d : Directions) {
            const int32_t dx = d[0], dy = d[1];
            std::array<vcTVector2i, 5> v{};
            v[0].X = AX, v[0].Y = AY;
            // With an anchor circle the leader line starts on its edge: a radius of 8 gives 5.66,
            // rounded to 6 pixels each way.
            if (AreaType != atNone) {
                v[0].X = clamp(int64_t(AX) + int64_t(std::nearbyint(c45 * dx * AreaSize)));
                v[0].Y = clamp(int64_t(AY) + int64_t(std::nearbyint(s45 * dy * AreaSize)));
            }
            v[1].X = clamp(int64_t(v[0].X) + 32 * dx), v[1].Y = clamp(int64_t(v[0].Y) + 32 * dy);
            v[2].X = clamp(int64_t(v[1].X) + 32 * dx), v[2].Y = v[1].Y;
            const int64_t x2 = int64_t(v[2].X) + int64_t(dx) * Width;
            const int64_t top = int64_t(v[2].Y) - (int64_t(k) * Height) / 4;
            const int64_t bottom = int64_t(v[2].Y) + ((4 - int64_t(k)) * Height) / 4;
            // To the left of the anchor x2 is the smaller end: an elbow line ending at 300 and a
            // width of 100 give a box from 200 to 300.
            v[3].X = clamp(std::min<int64_t>(v[2].X, x2)), v[3].Y = clamp(top);
            v[4].X = clamp(std::max<int64_t>(v[2].X, x2)), v[4].Y = clamp(bottom);
            const int32_t area = GetVisibleArea(v[3], v[4]);
            // Strictly greater, so on a tie the earlier candidate stays.
            if (area > best) {
                best = area;
                V = v;
            }
        }
}

// Paints from back to front: shadows, text cells, custom cells, anchor circle, leader line,
// border. The layout's Finalize must have run, because the rectangles and the box size are read
// from it.
void THintLayout::Render(int32_t AX, int32_t AY, bool Software)
{
    SelectPlacement(AX, AY);
    // The elements take X and Y as their origin in PreRender, so both must be set before a cell is
    // drawn.
    X = V[3].X;
    Y = V[3].Y;
    vcPushState(vcsmColor | vcsmLine | vcsmPolygon | vcsmText);
    if (!Software) {
        vcGL.glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_SCISSOR_BIT | GL_LINE_BIT);
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glEnable(GL_BLEND);
        vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    const auto leader = [this, Software](int32_t Down) {
        DrawLine(V[0].X, V[0].Y + Down, V[1].X, V[1].Y + Down, Software);
        DrawLine(V[1].X, V[1].Y + Down, V[2].X, V[2].Y + Down, Software);
    };
    // OpenGL draws no circles.
    if (ShadowType != stNone) {
        SetRGBA(0, 0, 0, 0.5, Software);
        if (AreaType == atCircular && Software)
            vcCircleOutline(AX, AY + 3, AreaSize);
        leader(3);
    }
    // Both types draw the same edge here, while stOutline stops at the shadow of the leader line
    // and circle.
    if (ShadowType == stInterior || ShadowType == stFull) {
        SetRGBA(0, 0, 0, 0.5, Software);
        // The two strips, 3 pixels thick, meet at the lower right without overlapping, so the
        // half-transparent black is not doubled there.
        FillRectangle(V[3].X + 3, V[4].Y + 1, V[4].X + 4, V[4].Y + 4, Software);
        FillRectangle(V[4].X + 1, V[3].Y + 3, V[4].X + 4, V[4].Y + 1, Software);
    }
    for (const auto& row : Rows)
        for (const auto& cell : row->Columns)
            if (cell->CustomDraw == 0)
                cell->Render(Software);
    if (Sidebar && Sidebar->CustomDraw == 0)
        Sidebar->Render(Software);
    // When the owner draws no custom cells, these are left out altogether, background included.
    if (Owner && Owner->HasCustomDraw()) {
        for (THintLayoutColumn* cell : CustomDrawn)
            cell->RenderCustom(Software);
        // CustomDrawn holds cells of rows, so a custom sidebar needs its own call.
        if (Sidebar && Sidebar->CustomDraw != 0)
            Sidebar->RenderCustom(Software);
    }
    if (AreaType == atFilledCircular && Software) {
        SetColor(Owner, AreaColor, AreaOpacity, Software);
        vcCircleFilled(AX, AY, AreaSize);
    }
    SetRGBA(1, 1, 1, 1, Software);
    if (AreaType != atNone && Software)
        vcCircleOutline(AX, AY, AreaSize);
    leader(0);
    // Smoothing goes off for the border after the slanted leader line is drawn; the pops below
    // bring the earlier setting back.
    if (Software)
        vcSetLineSmoothing(false);
    else
        vcGL.glDisable(GL_LINE_SMOOTH);
    if (BorderType == btRectangular) {
        SetColor(Owner, BorderColor, BorderOpacity, Software);
        DrawOutline(V[3].X, V[3].Y, V[4].X, V[4].Y, Software);
    }
    if (!Software)
        vcGL.glPopAttrib();
    vcPopState();
}

}  // namespace vialtro

/*
 * Draws text through OpenGL as textured quads cut from an atlas of glyph coverage. For flat text
 * TextOutGL finds the pen and matrix as the software path does, gets an atlas, binds it and lets
 * DrawCodesGL emit the glyphs, filling those without a map from their outlines through GLU.
 * vcTextOut3 uses an unrotated atlas at font size and places the quads in a plane in space. Each
 * BindAtlas pushes attribute state that Release pops, so the two must stay paired on every path.
 */
#include "engine/text_output_gl.h"

#include "core/codepage.h"
#include "engine/application.h"
#include "engine/character_set.h"
#include "engine/current_state.h"
#include "engine/font_manager.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/texture_manager.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"
#include "engine/viewport.h"

#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace polyra {

namespace {

// The entry points are called through pointers, so a current context is not enough: glBegin must
// have been loaded too.
bool Ready() { return vcIsOpenGLContext() && vcGL.glBegin; }

// The atlas of the codes 32 to 126 and those of the text, through M.
vcTCharacterSurface* Atlas(const std::string& Text, const vcTMatrix2& M)
{
    if (vcCurrentState.TextChanged)
        vcSelectTextFont();
    vcTCharacterSet set;
    set.Clear();
    // Including the whole printable ASCII range makes ordinary texts under the same matrix ask for
    // the same set, whatever letters they use.
    set.Insert(32, 126);
    set.Insert(Text);
    return vcGetApplication().FontManager->RequestCharacterSurface(set, M);
}

// Binds the atlas's texture, making it on first use; inside a pushed
// texture attribute group with 2D texturing on.
void BindAtlas(vcTCharacterSurface& A, uint32_t MagFilter, uint32_t MinFilter)
{
    // Saves the texture binding, environment and enable flags, which Release restores for the
    // caller.
    vcGL.glPushAttrib(GL_TEXTURE_BIT);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    // Zero means no texture has been made for this atlas. The filters passed in are used at that
    // moment and not on later calls.
    if (A.TextureId == 0) {
        int32_t id = textures.CreateTexture(A.Width, A.Height, MagFilter, MinFilter, vcGLAlpha8, vcGLAlpha);
        if (vcTTextureObject* t = textures.GetTexture(id)) {
            // The pixels stay the property of the atlas; the texture just refers to them and must
            // not free them.
            t->OwnsPixels = false;
            t->Pixels = vcMemorySurface(A.Width, A.Height, const_cast<uint8_t*>(A.Offset), A.Pitch * A.Height,
                                        A.Pitch);
            A.TextureId = id;
        }
    }
    textures.SetTexture(A.TextureId);
    // With an alpha-only texture, modulate keeps the current colour and multiplies its alpha by
    // the coverage.
    vcGL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void Release(vcTCharacterSurface* A)
{
    vcGL.glPopAttrib();
    vcGetApplication().FontManager->DiscardCharacterSurface(A);
}

// A glyph too large for an atlas cell map, filled from its outline in the
// current colour (the tessellator of the GLU library, non-zero winding as
// the font's outlines are meant) at pen (PenX, PenY), y down.
void FillGlyphOutlineGL(int32_t Code, const vcTMatrix2& M, double PenX, double PenY)
{
    // The tessellator is optional: without it such a glyph is not drawn, but the caller still
    // advances the pen.
    if (!vcGL.gluNewTess || !vcGL.gluTessVertex)
        return;
    std::vector<std::vector<vcTVector2>> contours;
    if (!vcGetApplication().FontManager->CharacterOutline(Code, M, 0.25, contours))
        return;
    GLUtesselator* tess = vcGL.gluNewTess();
    if (!tess)
        return;
    struct TTess {
        static void Begin(GLenum Mode) { vcGL.glBegin(Mode); }
        static void Vertex(void* Data) { vcGL.glVertex2dv(static_cast<const GLdouble*>(Data)); }
        static void End() { vcGL.glEnd(); }
        // GLU calls this where contours cross and a new vertex is needed. The vertex must outlive
        // the call, so it is stored in the deque passed to gluTessBeginPolygon.
        static void Combine(GLdouble Coords[3], void*[4], GLfloat[4], void** Out, void* User)
        {
            auto& extra = *static_cast<std::deque<std::array<GLdouble, 3>>*>(User);
            extra.push_back({Coords[0], Coords[1], 0});
            *Out = extra.back().data();
        }
    };
    // Deques, because push_back leaves existing elements where they are. GLU keeps the pointers
    // until the polygon ends, and a growing vector would leave them dangling.
    std::deque<std::array<GLdouble, 3>> points, extra;
    using TCallback = void (*)();
    vcGL.gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<TCallback>(&TTess::Begin));
    vcGL.gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<TCallback>(&TTess::Vertex));
    vcGL.gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<TCallback>(&TTess::End));
    vcGL.gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TCallback>(&TTess::Combine));
    vcGL.gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // The points all lie in the plane z = 0, so the normal is given instead of being worked out by
    // GLU.
    vcGL.gluTessNormal(tess, 0, 0, 1);
    const double px = std::floor(PenX + 0.5), py = std::floor(PenY + 0.5);
    // The outline is plain colour and must not be modulated by the atlas. Texturing is turned on
    // again at the end for the quads that follow.
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.gluTessBeginPolygon(tess, &extra);
    for (const std::vector<vcTVector2>& contour : contours) {
        vcGL.gluTessBeginContour(tess);
        for (const vcTVector2& p : contour) {
            points.push_back({px + p.X, py - p.Y, 0});
            vcGL.gluTessVertex(tess, points.back().data(), points.back().data());
        }
        vcGL.gluTessEndContour(tess);
    }
    // GLU may hold the whole polygon back until here and then run the callbacks, so points and
    // extra must still be alive.
    vcGL.gluTessEndPolygon(tess);
    vcGL.gluDeleteTess(tess);
    vcGL.glEnable(GL_TEXTURE_2D);
}

// The codes of Text from the atlas, from pen (PX, PY) on; a code outside
// the atlas is skipped. The pen moves on past the codes drawn.
void DrawCodesGL(vcTCharacterSurface& Atlas, const std::u16string& Codes, const vcTMatrix2& M, double& PX,
                 double& PY)
{
    const double w = Atlas.Width, h = Atlas.Height;
    for (char16_t code : Codes) {
        const vcTCharacterCell* c = Atlas.CharacterCells(code);
        if (!c)
            continue;
        if (c->Printable && !c->HasAlphaMap) {
            FillGlyphOutlineGL(code, M, PX, PY);
        } else if (c->Printable) {
            // The quad starts on a whole pixel and is as large as the cell's black box, so one
            // texel covers one pixel.
            double x0 = std::floor(PX + 0.5) + c->Origin.X, y0 = std::floor(PY + 0.5) - c->Origin.Y;
            double x1 = x0 + c->BlackBox.X, y1 = y0 + c->BlackBox.Y;
            // A cell at (32, 16) with a 10 x 12 box in a 256 x 256 atlas gives s from 0.125 to 42
            // / 256 and t from 0.0625 to 28 / 256. Row t0 is the glyph's top and goes with the
            // smaller y.
            double s0 = c->Position.X / w, t0 = c->Position.Y / h;
            double s1 = (c->Position.X + c->BlackBox.X) / w, t1 = (c->Position.Y + c->BlackBox.Y) / h;
            vcGL.glBegin(GL_QUADS);
            vcGL.glTexCoord2d(s0, t1);
            vcGL.glVertex2d(x0, y1);
            vcGL.glTexCoord2d(s1, t1);
            vcGL.glVertex2d(x1, y1);
            vcGL.glTexCoord2d(s1, t0);
            vcGL.glVertex2d(x1, y0);
            vcGL.glTexCoord2d(s0, t0);
            vcGL.glVertex2d(x0, y0);
            vcGL.glEnd();
        }
        // The pen is the caller's own variable, so a text split into runs continues where the last
        // run stopped.
        PX += c->CellInc.X;
        PY -= c->CellInc.Y;
    }
}

void TextOutGL(double X, double Y, double Height, const std::string& Text)
{
    if (!Ready())
        return;
    const vcTMatrix2 m = vcTextGlyphMatrix(Height, vcCurrentState.TextMode);
    vcTQuad quad = vcTextQuad(X, Y, Height, Text);
    double px = quad.P1.X, py = quad.P1.Y;
    if (vcCurrentState.Transformation)
        vcTransformPoint(px, py);
    px = std::floor(px + 0.5);
    py = std::floor(py + 0.5);
    if (vcCurrentState.Transformation && vcCurrentState.Viewport) {
        px -= vcCurrentState.Viewport->FX;
        py -= vcCurrentState.Viewport->FY;
    }
    const std::u16string codes = vialtro::Utf8ToUtf16(Text);
    vcTCharacterSurface* atlas = Atlas(Text, m);
    if (!atlas) {
        // More codes than an atlas grid holds: the text in runs, each from
        // an atlas of the codes of its run.
        if (!std::isfinite(px) || !std::isfinite(py))
            return;
        vcTFontManager& fonts = *vcGetApplication().FontManager;
        size_t from = 0;
        while (from < codes.size()) {
            vcTCharacterSet run;
            run.Clear();
            size_t to = from;
            for (; to < codes.size(); ++to) {
                // A repeated code takes no new place and never ends a run. With 20000 different
                // codes the runs hold 16384 and 3616. An empty run accepts its first code, so each
                // pass makes progress.
                if (!run.Contains(codes[to]) && run.Count >= 16384)
                    break;
                run.Insert(codes[to]);
            }
            vcTCharacterSurface* part = fonts.RequestCharacterSurface(run, m);
            // Returning here is balanced, as this part has not been bound yet and the previous one
            // was released.
            if (!part)
                return;
            BindAtlas(*part, vcGLNearest, vcGLNearest);
            DrawCodesGL(*part, codes.substr(from, to - from), m, px, py);
            Release(part);
            from = to;
        }
        return;
    }
    BindAtlas(*atlas, vcGLNearest, vcGLNearest);
    // Tested after binding, so the pair of BindAtlas and Release is kept even when nothing is
    // drawn.
    if (std::isfinite(px) && std::isfinite(py))
        DrawCodesGL(*atlas, codes, m, px, py);
    Release(atlas);
}

}  // namespace

void vcTextOutGL(double X, double Y, const std::string& Text) { TextOutGL(X, Y, vcCurrentState.TextHeight, Text); }

void vcTextOutAtCursorGL(const std::string& Text)
{
    TextOutGL(vcCurrentState.CursorX, vcCurrentState.CursorY, vcCurrentState.TextHeight, Text);
}

void vcTextOutHeightGL(double X, double Y, double Height, const std::string& Text) { TextOutGL(X, Y, Height, Text); }

void vcTextOut3(const vcTVector3& Position, const vcTVector3& XAxis, const vcTVector3& YAxis, const std::string& Text)
{
    if (!Ready())
        return;
    const double h = vcCurrentState.TextHeight;
    // The identity matrix gives glyphs in font pixels; size and direction come from k and the two
    // axes instead.
    vcTCharacterSurface* atlas = Atlas(Text, vcMatrix2Identity());
    if (!atlas)
        return;
    // Length in space of one font pixel: a text height of 8 with font size 16 gives 0.5. A font
    // size of zero gives 0 and avoids the division.
    const double k = vcCurrentState.TextFontSize != 0 ? h / vcCurrentState.TextFontSize : 0;
    // B = k [XAxis YAxis N] with N the unit normal of the plane: a point
    // (x, y) in font pixels lies at Position + B (x, y, 0), where N takes no
    // part.
    auto at = [&](const vcTVector3& Pen, double X, double Y) {
        return vcTVector3{{{Pen.X + k * (XAxis.X * X + YAxis.X * Y), Pen.Y + k * (XAxis.Y * X + YAxis.Y * Y),
                            Pen.Z + k * (XAxis.Z * X + YAxis.Z * Y)}}};
    };
    vcTQuad quad = vcTextQuad(0, 0, h, Text);
    // The box was measured at height h, so its offset is divided by k to return to font pixels;
    // at() multiplies by k again.
    const double ox = k != 0 ? quad.P1.X / k : 0, oy = k != 0 ? quad.P1.Y / k : 0;
    // These quads can appear at any size and angle, hence linear filtering with mipmaps instead of
    // the nearest texel used for flat text.
    BindAtlas(*atlas, vcGLLinear, vcGLLinearMipmapLinear);
    if (vcGLExtensions.EXT_texture_filter_anisotropic) {
        GLfloat largest = 1;
        vcGL.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
        vcGL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, largest);
    }
    const double w = atlas->Width, th = atlas->Height;
    vcTVector3 pen = Position;
    for (char16_t code : vialtro::Utf8ToUtf16(Text)) {
        const vcTCharacterCell* c = atlas->CharacterCells(code);
        if (!c)
            continue;
        if (c->Printable) {
            double x0 = ox + c->Origin.X, y0 = oy + c->Origin.Y, bx = c->BlackBox.X, by = c->BlackBox.Y;
            double s0 = c->Position.X / w, t0 = c->Position.Y / th;
            double s1 = (c->Position.X + bx) / w, t1 = (c->Position.Y + by) / th;
            // Here y points up, so the box's lower edge is y0 - by and takes t1, the larger
            // texture row.
            const double corners[4][4] = {{x0, y0, s0, t0}, {x0 + bx, y0, s1, t0}, {x0 + bx, y0 - by, s1, t1},
                                          {x0, y0 - by, s0, t1}};
            vcGL.glBegin(GL_QUADS);
            for (const auto& q : corners) {
                vcTVector3 p = at(pen, q[0], q[1]);
                vcGL.glTexCoord2d(q[2], q[3]);
                vcGL.glVertex3f(GLfloat(p.X), GLfloat(p.Y), GLfloat(p.Z));
            }
            vcGL.glEnd();
        }
        // Moves the pen in space along both axes: with k = 0.5, XAxis (1, 0, 0) and an advance of
        // (12, 0) it shifts by 6 in x. It is not rounded, as space has no pixel grid to meet.
        pen = at(pen, c->CellInc.X, c->CellInc.Y);
    }
    Release(atlas);
}

}  // namespace polyra

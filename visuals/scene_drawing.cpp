/*
 * Draws overlays, frustums, meshes and 3DS node trees, either through the engine's immediate 3D
 * calls or straight through OpenGL. The frustum and quad helpers share their geometry and choose
 * the path by a Software flag, while the mesh functions have separate versions. Rounded rectangles
 * are built into one shared point list and then sent, so a build must be followed by its send
 * before the next build. Most OpenGL helpers draw with whatever colour and matrices are current,
 * and they need a current context.
 */
#include "visuals/scene_drawing.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_3d.h"
#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"
#include "engine/model_3ds.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/texture_manager.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"
#include "engine/utils.h"
#include "engine/vectors.h"
#include "engine/viewport.h"

#include <cmath>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

void VertexF(const vcTVector3& V) { vcGL.glVertex3f(float(V.X), float(V.Y), float(V.Z)); }

void VertexD(const vcTVector3& V) { vcGL.glVertex3d(V.X, V.Y, V.Z); }

// The frustum's six faces, each a quad of corner indices.
constexpr int32_t FrustumFaces[6][4] = {{0, 1, 5, 4}, {5, 1, 2, 6}, {6, 2, 3, 7},
                                        {0, 4, 7, 3}, {1, 0, 3, 2}, {4, 5, 6, 7}};

// The point list of the rounded rectangles, kept between calls and
// released with the program.
class TRoundRectPoints {
public:
    // Only the count is reset, so the storage is reused by the next rectangle.
    void Clear() { Count = 0; }
    void Add(double X, double Y)
    {
        // A rounded rectangle takes 28 points, so the first growth to 256 is enough for those
        // built here.
        if (Count == int32_t(Points.size()))
            Points.resize(Points.size() + 256);
        Points[size_t(Count++)] = vcVector2(X, Y);
    }
    // The size is the capacity; entries from Count on are left from earlier shapes.
    std::vector<vcTVector2> Points;
    int32_t Count = 0;
};
TRoundRectPoints RoundRectPoints;

// The angle step of the corner arcs: pi / 12 as a single, a little more.
constexpr double RoundRectStep = double(float(3.14159265358979323846 / 12));

// Because the step is slightly more than pi / 12, six steps pass the end of a quarter turn. The
// loop therefore yields 6 points, and the exact end point makes 7. A step slightly too small would
// add a near duplicate just before the end.
void QuarterArc(double CX, double CY, double R, double A, double B)
{
    for (double t = A; t < B; t += RoundRectStep)
        RoundRectPoints.Add(CX + R * std::cos(t), CY + R * std::sin(t));
    RoundRectPoints.Add(CX + R * std::cos(B), CY + R * std::sin(B));
}

// Takes the corners in the order top left, top right, bottom right, bottom left, with Top as the
// smaller y. The straight sides come from joining the end of one arc to the start of the next. R
// should be at most half the shorter side, or the arcs overlap.
void BuildRoundRect(double Left, double Top, double Right, double Bottom, double R)
{
    constexpr double pi = 3.14159265358979323846;
    RoundRectPoints.Clear();
    QuarterArc(Left + R, Top + R, R, pi, 3 * pi / 2);
    QuarterArc(Right - R, Top + R, R, 3 * pi / 2, 2 * pi);
    QuarterArc(Right - R, Bottom - R, R, 0, pi / 2);
    QuarterArc(Left + R, Bottom - R, R, pi / 2, pi);
}

// Stops at Count, not at the vector's size. The mode closes the shape, as the first point is not
// repeated at the end.
void SendRoundRect(GLenum Mode)
{
    vcGL.glBegin(Mode);
    for (int32_t i = 0; i < RoundRectPoints.Count; ++i)
        vcGL.glVertex2d(RoundRectPoints.Points[size_t(i)].X, RoundRectPoints.Points[size_t(i)].Y);
    vcGL.glEnd();
}

// Expects corners 0 to 3 around one end and 4 to 7 around the other, with i and i + 4 on the same
// side edge. Two loops of 4 and 4 joining lines give the 12 edges.
void FrustumEdges(const std::array<vcTVector3, 8>& C, bool Software)
{
    if (Software) {
        vcBegin3(vcpmLineLoop3, false);
        for (int32_t i = 0; i < 4; ++i)
            vcVertex3v(C[size_t(i)]);
        vcEnd3();
        vcBegin3(vcpmLines3, false);
        for (int32_t i = 0; i < 4; ++i) {
            vcVertex3v(C[size_t(i)]);
            vcVertex3v(C[size_t(i + 4)]);
        }
        vcEnd3();
        vcBegin3(vcpmLineLoop3, false);
        for (int32_t i = 4; i < 8; ++i)
            vcVertex3v(C[size_t(i)]);
        vcEnd3();
        return;
    }
    vcGL.glBegin(GL_LINE_LOOP);
    for (int32_t i = 0; i < 4; ++i)
        VertexD(C[size_t(i)]);
    vcGL.glEnd();
    vcGL.glBegin(GL_LINES);
    for (int32_t i = 0; i < 4; ++i) {
        VertexD(C[size_t(i)]);
        VertexD(C[size_t(i + 4)]);
    }
    vcGL.glEnd();
    vcGL.glBegin(GL_LINE_LOOP);
    for (int32_t i = 4; i < 8; ++i)
        VertexD(C[size_t(i)]);
    vcGL.glEnd();
}

// The engine's shared 3D vertex array, for indexed primitives.
void FillVertexArray(const std::vector<vcTVector3>& Vertices, int32_t Count)
{
    // Replaces the previous contents of the shared array, so it has to be filled before the
    // indexed vcBegin3 of the same mesh.
    vcBeginVertexArray3();
    for (int32_t i = 0; i < Count; ++i)
        vcArrayVertex3(Vertices[size_t(i)].X, Vertices[size_t(i)].Y, Vertices[size_t(i)].Z);
    vcEndVertexArray3();
}

void FrustumFacesOf(const std::array<vcTVector3, 8>& C, bool Software)
{
    for (const auto& f : FrustumFaces)
        DrawQuad(C[size_t(f[0])], C[size_t(f[1])], C[size_t(f[2])], C[size_t(f[3])], Software);
}

}  // namespace

void BeginOverlay2D(double Left, double Right, double Bottom, double Top, double Offset)
{
    if (vcIsOpenGLContext() && vcGL.glPushAttrib) {
        // Saves the matrix mode but not the matrices: after glPopAttrib the mode is the caller's
        // again, while the new projection and the identity modelview stay in force.
        vcGL.glPushAttrib(GL_TRANSFORM_BIT);
        vcGL.glMatrixMode(GL_PROJECTION);
        vcGL.glLoadIdentity();
        // With Left 0, Right 800 and Offset 0.5 the range is -0.5 to 799.5, so on an 800 pixel
        // wide viewport x = 0 falls on the centre of the first pixel. The engine's own window
        // below is set without the offset.
        vcGL.glOrtho(Left - Offset, Right - Offset, Bottom - Offset, Top - Offset, -1, 1);
        vcGL.glMatrixMode(GL_MODELVIEW);
        vcGL.glLoadIdentity();
        vcGL.glPopAttrib();
    }
    vcSetWindow(Left, Right, Bottom, Top);
}

// A and B are any two opposite corners; since only lines are drawn, their order does not change
// the picture.
void DrawBoxGL(const vcTVector3& A, const vcTVector3& B)
{
    const double x0 = A.X, y0 = A.Y, z0 = A.Z, x1 = B.X, y1 = B.Y, z1 = B.Z;
    const vcTVector3 bottom[4] = {vcVector3(x0, y0, z0), vcVector3(x0, y0, z1), vcVector3(x1, y0, z1),
                                  vcVector3(x1, y0, z0)};
    const vcTVector3 top[4] = {vcVector3(x0, y1, z0), vcVector3(x0, y1, z1), vcVector3(x1, y1, z1),
                               vcVector3(x1, y1, z0)};
    vcGL.glBegin(GL_LINE_LOOP);
    for (const vcTVector3& p : bottom)
        VertexF(p);
    vcGL.glEnd();
    vcGL.glBegin(GL_LINES);
    for (int32_t i = 0; i < 4; ++i) {
        VertexF(bottom[i]);
        VertexF(top[i]);
    }
    vcGL.glEnd();
    vcGL.glBegin(GL_LINE_LOOP);
    for (const vcTVector3& p : top)
        VertexF(p);
    vcGL.glEnd();
}

// The corners must follow the outline of a flat, convex quad. The software path splits it along
// P0-P2 into the triangles P0 P1 P2 and P0 P2 P3.
void DrawQuad(const vcTVector3& P0, const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& P3, bool Software)
{
    if (Software) {
        vcBegin3(vcpmTriangles3, false);
        for (const vcTVector3* p : {&P0, &P1, &P2, &P0, &P2, &P3})
            vcVertex3v(*p);
        vcEnd3();
        return;
    }
    // Texturing is switched off so that a bound texture does not tint the plain colour, and the
    // pop brings the caller's setting back. Both must stay outside glBegin/glEnd, where OpenGL
    // does not allow them.
    vcGL.glPushAttrib(GL_TEXTURE_BIT);
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.glBegin(GL_QUADS);
    for (const vcTVector3* p : {&P0, &P1, &P2, &P3})
        VertexF(*p);
    vcGL.glEnd();
    vcGL.glPopAttrib();
}

void DrawFrustumSoftware(const std::array<vcTVector3, 8>& Corners)
{
    vcPushState(vcsmRaster | vcsmColor);
    vcSetColor4f(1, 1, 1, 1);
    FrustumEdges(Corners, true);
    // Turned off after the opaque edges and before the translucent faces, so that a near face
    // drawn first does not hide a farther one through the depth buffer.
    vcSetDepthBufferWrite(false);
    vcSetColor4f(0, 1, 0, 0.2f);
    FrustumFacesOf(Corners, true);
    vcPopState();
}

void DrawFrustumGL(const std::array<vcTVector3, 8>& Corners)
{
    // These groups cover what changes below: the current colour, face culling and the depth mask.
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glDepthMask(GL_FALSE);
    // The faces must show from both sides, since the far ones are seen from within the frustum.
    vcGL.glDisable(GL_CULL_FACE);
    vcSetColor4f(1, 1, 1, 1);
    FrustumEdges(Corners, false);
    vcSetColor4f(0, 1, 0, 0.2f);
    FrustumFacesOf(Corners, false);
    vcGL.glPopAttrib();
}

void RenderLineMeshSoftware(const vcTLineMesh& Mesh)
{
    // Vertices are sent once and then referred to by index, so lines that share an end do not send
    // it again.
    FillVertexArray(Mesh.Vertices, Mesh.VertexCount);
    vcBegin3(vcpmLines3, true);
    for (int32_t i = 0; i < Mesh.LineCount; ++i)
        for (int32_t end : Mesh.Lines[size_t(i)].V)
            vcIndex3(end);
    vcEnd3();
}

void RenderTriangleMeshSoftware(const vcTTriangleMesh& Mesh)
{
    FillVertexArray(Mesh.Vertices, Mesh.VertexCount);
    vcBegin3(vcpmTriangles3, true);
    for (int32_t i = 0; i < Mesh.FaceCount; ++i)
        for (int32_t corner : Mesh.Faces[size_t(i)].V)
            vcIndex3(corner);
    vcEnd3();
}

void RenderLineMesh3DGL(const vcTLineMesh& Mesh)
{
    vcGL.glBegin(GL_LINES);
    for (int32_t i = 0; i < Mesh.LineCount; ++i)
        for (int32_t end : Mesh.Lines[size_t(i)].V)
            VertexD(Mesh.Vertices[size_t(end)]);
    vcGL.glEnd();
}

void DrawRoundRectOutlineGL(double Left, double Top, double Right, double Bottom, double Radius)
{
    BuildRoundRect(Left, Top, Right, Bottom, Radius);
    SendRoundRect(GL_LINE_LOOP);
}

void FillRoundRectGL(double Left, double Top, double Right, double Bottom, double Radius)
{
    BuildRoundRect(Left, Top, Right, Bottom, Radius);
    SendRoundRect(GL_POLYGON);
}

// Draws the node's mesh, then its children by recursion, within one matrix push and pop per node.
// The bound texture and the current colour, normal and texture coordinate are left as the last
// triangle set them.
void Render3dsNode(const TNode3ds& Node, int32_t FrameIndex)
{
    vcPushMatrix3(1);
    vcMultMatrix3(Node.GetKfMatrix(FrameIndex));
    // The pivot shift applies to the mesh only; it is taken back before the children, which
    // inherit just the node's frame matrix.
    vcTranslate3(-Node.Pivot.X, -Node.Pivot.Y, -Node.Pivot.Z);
    if (const TMesh3ds* mesh = Node.Mesh) {
        // The smaller of the stated count and the real size is used, so a count larger than its
        // array does not lead past the end.
        const int32_t vertices = std::min<int32_t>(mesh->VertexCount, int32_t(mesh->Vertices.size()));
        const int32_t faces = std::min<int32_t>(mesh->FaceCount, int32_t(mesh->Faces.size()));
        const int32_t groups = std::min<int32_t>(mesh->MaterialCount, int32_t(mesh->Materials.size()));
        for (int32_t g = 0; g < groups; ++g) {
            const TMeshMaterial3ds& group = *mesh->Materials[size_t(g)];
            const TMaterial3ds* material = group.Material ? group.Material : &vcDefaultMaterial3ds();
            const TMap3ds* map = material->TextureMap.get();
            // The texture is chosen before glBegin, as binding is not allowed inside. Without a
            // usable map texture 0 is bound, or the previous group's texture would carry over.
            if (map && map->Id != 0 && map->Manager)
                map->Manager->SetTexture(map->Id);
            else
                vcGL.glBindTexture(GL_TEXTURE_2D, 0);
            // A transparency of 0.25 gives an alpha of 0.75.
            const float alpha = 1 - material->Transparency;
            vcGL.glBegin(GL_TRIANGLES);
            const int32_t count = std::min<int32_t>(group.FaceCount, int32_t(group.Faces.size()));
            for (int32_t k = 0; k < count; ++k) {
                const int32_t index = group.Faces[size_t(k)];
                // A face is dropped before any of its vertices is sent, so the remaining ones
                // still group in threes.
                if (index < 0 || index >= faces)
                    continue;
                const TFace3ds& f = mesh->Faces[size_t(index)];
                if (f.Vertex[0] >= vertices || f.Vertex[1] >= vertices || f.Vertex[2] >= vertices)
                    continue;
                const double uv[3][2] = {{f.U1, f.V1}, {f.U2, f.V2}, {f.U3, f.V3}};
                for (int32_t c = 0; c < 3; ++c) {
                    // Normal, colour and texture coordinate come before the vertex, because
                    // glVertex takes the values current at that moment.
                    vcGL.glNormal3f(float(f.Normals[c].X), float(f.Normals[c].Y), float(f.Normals[c].Z));
                    vcGL.glColor4f(float(f.Colors[c].R), float(f.Colors[c].G), float(f.Colors[c].B), alpha);
                    vcGL.glTexCoord2d(uv[c][0], uv[c][1]);
                    const TVertex3ds& v = mesh->Vertices[f.Vertex[c]];
                    vcGL.glVertex3f(v.X, v.Y, v.Z);
                }
            }
            vcGL.glEnd();
        }
    }
    vcTranslate3(Node.Pivot.X, Node.Pivot.Y, Node.Pivot.Z);
    for (const TNode3ds* child : Node.Children)
        if (child)
            Render3dsNode(*child, FrameIndex);
    // Popped after the children, so that a sibling starts from the parent's matrix again.
    vcPopMatrix3(1);
}

// At one unit per pixel, X1 = 10 and X2 = 20 fill the 10 columns 10 to 19. Swapping one pair of
// coordinates reverses the winding, which matters when face culling is on.
void DrawRectGL(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    vcGL.glBegin(GL_QUADS);
    vcGL.glVertex2i(X1, Y1);
    vcGL.glVertex2i(X2, Y1);
    vcGL.glVertex2i(X2, Y2);
    vcGL.glVertex2i(X1, Y2);
    vcGL.glEnd();
}

}  // namespace vialtro

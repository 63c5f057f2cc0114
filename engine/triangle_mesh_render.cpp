// Drawing a triangle mesh: through OpenGL directly or as a display list,
// and through the engine's own 3D immediate mode with its colours, texture
// coordinates or reflection coordinates.
#include "engine/triangle_mesh.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/utils.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

namespace polyra {

namespace {

std::unique_ptr<std::vector<int32_t>> SortedFaces;

void SendCorner(const vcTFace3& F, int K, const vcTVector3& P, bool Colors, bool Normals, bool TexCoords)
{
    if (Colors)
        vcGL.glColor4f(float(F.Colors[K].R), float(F.Colors[K].G), float(F.Colors[K].B), float(F.Colors[K].A));
    if (Normals)
        vcGL.glNormal3f(float(F.Normals[K].X), float(F.Normals[K].Y), float(F.Normals[K].Z));
    if (TexCoords)
        vcGL.glTexCoord2f(float(F.TexCoords[K].X), float(F.TexCoords[K].Y));
    vcGL.glVertex3f(float(P.X), float(P.Y), float(P.Z));
}

vcTColor4 Multiplied(const vcTColor4& A, const vcTColor4& C) { return vcColor4(A.R * C.R, A.G * C.G, A.B * C.B, A.A * C.A); }

}  // namespace

void vcCreateSortedFaceList()
{
    if (!SortedFaces)
        SortedFaces = std::make_unique<std::vector<int32_t>>();
}

void vcFreeSortedFaceList() { SortedFaces.reset(); }

const std::vector<int32_t>* vcSortedFaceList() { return SortedFaces.get(); }

void vcTTriangleMesh::GenerateDisplayList()
{
    if (!vcIsOpenGLContext() || !vcGL.glGenLists)
        return;
    OpenGLListId = vcGL.glGenLists(1);
    vcGL.glNewList(OpenGLListId, GL_COMPILE);
    for (int32_t i = 0; i < FaceCount; ++i) {
        const vcTFace3& f = Faces[size_t(i)];
        vcGL.glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k)
            SendCorner(f, k, Vertices[size_t(f.V[k])], true, true, true);
        vcGL.glEnd();
    }
    vcGL.glEndList();
}

void vcTTriangleMesh::ReleaseDisplayList()
{
    if (vcIsOpenGLContext() && vcGL.glDeleteLists)
        vcGL.glDeleteLists(OpenGLListId, 1);
}

void vcTTriangleMesh::Render(vcTMeshRenderFlags Flags) const
{
    if (!vcIsOpenGLContext() || !vcGL.glBegin)
        return;
    const bool colors = Flags & vcMeshRenderFlag(vcrfColors), normals = Flags & vcMeshRenderFlag(vcrfNormals),
               tex = Flags & vcMeshRenderFlag(vcrfTexCoords);
    vcGL.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < FaceCount; ++i) {
        const vcTFace3& f = Faces[size_t(i)];
        for (int k = 0; k < 3; ++k)
            SendCorner(f, k, Vertices[size_t(f.V[k])], colors, normals, tex);
    }
    vcGL.glEnd();
}

template <class TFaceSetup, class TCornerSetup>
void vcTTriangleMesh::RenderFaces(bool Sorted, TFaceSetup FaceSetup, TCornerSetup CornerSetup) const
{
    vcBeginVertexArray3();
    for (int32_t i = 0; i < VertexCount; ++i)
        vcArrayVertex3(Vertices[size_t(i)].X, Vertices[size_t(i)].Y, Vertices[size_t(i)].Z);
    vcEndVertexArray3();
    vcBegin3(vcpmTriangles3, true);
    const auto face = [&](int32_t I) {
        const vcTFace3& f = Faces[size_t(I)];
        FaceSetup(f);
        for (int k = 0; k < 3; ++k) {
            CornerSetup(f, k);
            vcIndex3(f.V[k]);
        }
    };
    if (!Sorted)
        for (int32_t i = 0; i < FaceCount; ++i)
            face(i);
    else if (SortedFaces)
        for (const int32_t i : *SortedFaces)
            if (i >= 0 && i < FaceCount)
                face(i);
    vcEnd3();
}

void vcTTriangleMesh::Render0(bool Sorted) const
{
    RenderFaces(Sorted, [](const vcTFace3&) {}, [](const vcTFace3&, int) {});
}

void vcTTriangleMesh::RenderT(bool Sorted) const
{
    RenderFaces(Sorted, [](const vcTFace3&) {}, [](const vcTFace3& F, int K) { vcSetTexCoord3v(F.TexCoords[K]); });
}

void vcTTriangleMesh::Render1(bool Sorted) const
{
    RenderFaces(Sorted, [](const vcTFace3& F) { vcSetColor4(F.Colors[0]); }, [](const vcTFace3&, int) {});
}

void vcTTriangleMesh::Render2(bool Sorted) const
{
    RenderFaces(Sorted, [](const vcTFace3& F) { vcSetColor4(F.Colors[0]); },
                [](const vcTFace3& F, int K) { vcSetTexCoord3v(F.TexCoords[K]); });
}

void vcTTriangleMesh::Render1S(const vcTColor4& C, bool Sorted) const
{
    RenderFaces(Sorted, [&C](const vcTFace3& F) { vcSetColor4(Multiplied(F.Colors[0], C)); },
                [](const vcTFace3&, int) {});
}

void vcTTriangleMesh::Render2S(const vcTColor4& C, bool Sorted) const
{
    RenderFaces(Sorted, [&C](const vcTFace3& F) { vcSetColor4(Multiplied(F.Colors[0], C)); },
                [](const vcTFace3& F, int K) { vcSetTexCoord3v(F.TexCoords[K]); });
}

void vcTTriangleMesh::RenderPoints() const
{
    for (int32_t i = 0; i < VertexCount; ++i)
        vcPoint3v(Vertices[size_t(i)]);
}

void vcTTriangleMesh::RenderWireframe() const
{
    for (int32_t i = 0; i < EdgeCount; ++i)
        vcLine3v(VertexOrNaN(Edges[size_t(i)].V[0]), VertexOrNaN(Edges[size_t(i)].V[1]));
}

void vcTTriangleMesh::RenderWireframeStrips(double U, bool Coordinated) const
{
    vcBegin3(vcpmLines3, false);
    if (LineStrips)
        for (const auto& strip : *LineStrips) {
            const std::vector<double>& q = Coordinated ? strip->U : strip->L;
            const int32_t n = std::min<int32_t>(strip->PointCount, int32_t(q.size()));
            for (int32_t k = 0; k + 1 < n; ++k) {
                if (q[size_t(k)] > U)
                    break;
                const vcTVector3 a = VertexOrNaN(strip->Points[size_t(k)]),
                                 b = VertexOrNaN(strip->Points[size_t(k + 1)]);
                vcVertex3v(a);
                if (U >= q[size_t(k + 1)]) {
                    vcVertex3v(b);
                    continue;
                }
                vcVertex3v(vcVector3Lerp(a, b, (U - q[size_t(k)]) / (q[size_t(k + 1)] - q[size_t(k)])));
                break;
            }
        }
    vcEnd3();
}

void vcTTriangleMesh::RenderReflection1(const vcTMatrix4& ViewTransform, double ReflectionScale) const
{
    const vcTMatrix3 r = vcMatrix4To3(ViewTransform);
    const double s = ReflectionScale * 0.5;
    RenderFaces(false, [](const vcTFace3& F) { vcSetColor4(F.Colors[0]); },
                [&](const vcTFace3& F, int K) {
                    const vcTVector3 n = vcMatrix3Transform(r, F.Normals[K]);
                    vcSetTexCoord3v(vcVector2(s * (n.X + 1), s * (1 - n.Y)));
                });
}

void vcTTriangleMesh::RenderReflection2(const vcTVector3& ViewPos, double ReflectionScale) const
{
    RenderFaces(false, [](const vcTFace3& F) { vcSetColor4(F.Colors[0]); },
                [&](const vcTFace3& F, int K) {
                    const vcTVector3 d = vcVector3Normalize(vcVector3Subtract(ViewPos, Vertices[size_t(F.V[K])]));
                    vcSetTexCoord3v(vcVector2(ReflectionScale * d.X, ReflectionScale * d.Y));
                });
}

}  // namespace polyra

#include "view3d/export/t3d_obj_exporter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/log.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_gl_data.h"
#include "view3d/export/export_file.h"
#include "view3d/export/export_frame.h"
#include "view3d/export/export_numbers.h"
#include "view3d/export/export_textures.h"
#include "view3d/resources/common_resources.h"
#include "view3d/resources/t3d_texture.h"
#include "view3d/road/road_model.h"
#include "visuals/section_stripe.h"

#include <optional>

namespace vialtro {

namespace {

enum { TexGrass, TexAsphalt, TexDirt, TexRDirt1, TexRDirt2, TexStripe };

// "v", "vt", "vn" lines: the values with 2 decimals after the tag (a
// value that rounds to zero is written 0.00, never -0.00).
void WriteValues(TExportFile& F, const char* Tag, std::initializer_list<double> Values)
{
    std::string l = Tag;
    for (double v : Values) {
        l += ' ';
        AppendFixed(l, std::abs(v) < 0.005 ? 0.0 : v, 2);
    }
    F.WriteLine(l);
}

// A face line of "v/t/n" corners.
void WriteFace(TExportFile& F, const int32_t (&V)[3], const int32_t (&T)[3], const int32_t (&N)[3])
{
    std::string l = "f";
    for (int k = 0; k < 3; ++k) {
        l += ' ';
        AppendInteger(l, V[k]);
        l += '/';
        AppendInteger(l, T[k]);
        l += '/';
        AppendInteger(l, N[k]);
    }
    F.WriteLine(l);
}

// Whether two of a face's corners fall on one place as the file writes
// them (2 decimals): the face has no area, and readers take it for a line
// or a point.
bool Collapsed(const double (&A)[3], const double (&B)[3], const double (&C)[3])
{
    const auto same = [](const double (&P)[3], const double (&Q)[3]) {
        for (int k = 0; k < 3; ++k)
            if (std::nearbyint(P[k] * 100) != std::nearbyint(Q[k] * 100))
                return false;
        return true;
    };
    return same(A, B) || same(B, C) || same(A, C);
}

template <typename V>
void Corner(const V& P, double (&Out)[3])
{
    Out[0] = P.X, Out[1] = P.Y, Out[2] = P.Z;
}

// A coordinate as the file writes it (2 decimals).
double Written(double V)
{
    char text[340];
    char* end = FormatFixed(text, text + sizeof text, std::abs(V) < 0.005 ? 0.0 : V, 2);
    *end = 0;
    return std::strtod(text, nullptr);
}

// A face as the file writes it: its corners in the export frame, their
// normals, and the order of the corners in its face line.
struct TObjFace {
    polyra::vcTVector3 P[3]{}, N[3]{};
    int Order[3] = {0, 1, 2};
};

// Turns the face's winding (counter-clockwise seen from its front) towards
// Facing (not null), and gives every corner a normal on the front: the
// scene's where it lies on that side, the face's own where it does not or
// is none.
void Orient(TObjFace& F, const polyra::vcTVector3& Facing)
{
    // The winding of the corners as the file writes them, to the centimetre.
    polyra::vcTVector3 q[3];
    for (int k = 0; k < 3; ++k)
        q[k] = polyra::vcVector3(Written(F.P[k].X), Written(F.P[k].Y), Written(F.P[k].Z));
    polyra::vcTVector3 n = polyra::vcTriangleNormal(q[0], q[1], q[2]);
    if (polyra::vcVector3Dot(n, Facing) < 0) {
        std::swap(F.Order[1], F.Order[2]);
        n = polyra::vcVector3(-n.X, -n.Y, -n.Z);
    }
    // A face without area has no side of its own: it takes Facing's.
    const polyra::vcTVector3 u =
        polyra::vcVector3SafeNormalize(polyra::vcVector3LengthSquared(n) > 0 ? n : Facing);
    // A normal all but in the face's plane (a wall's beside a flat face)
    // would fall behind it once written to 2 decimals.
    for (polyra::vcTVector3& c : F.N)
        if (!(polyra::vcVector3Dot(c, u) > 0.05 * polyra::vcVector3Length(c)))
            c = u;
}

const polyra::vcTVector3 Up = polyra::vcVector3(0, 1, 0);

// The face's line: its corners in their order, each with its texture
// coordinate and normal, the face's three at TexBase + 1 .. 3 and
// NormalBase + 1 .. 3.
void WriteOrientedFace(TExportFile& F, const TObjFace& Face, const int32_t (&V)[3], int32_t TexBase,
                       int32_t NormalBase)
{
    int32_t v[3], t[3], n[3];
    for (int k = 0; k < 3; ++k) {
        v[k] = V[Face.Order[k]];
        t[k] = TexBase + 1 + Face.Order[k];
        n[k] = NormalBase + 1 + Face.Order[k];
    }
    WriteFace(F, v, t, n);
}

// The material of a road texture resource.
const char* RoadMaterial(const std::string& Texture)
{
    if (Texture == "Road\\Asphalt1.bmp")
        return "asphalt";
    if (Texture == "Terrain\\Dirt1.bmp")
        return "dirt";
    if (Texture == "Road\\Dirt6.bmp")
        return "rdirt1";
    if (Texture == "Road\\Dirt5.bmp")
        return "rdirt2";
    LogLine("tex ID=" + Texture);
    return "asphalt";
}

// The project point at the model's origin, for the people who read the file.
std::string ObjOriginText(const TT3dExportObject& O)
{
    std::string l = "Origin (0, 0, 0) at E ";
    AppendFixed(l, O.OriginE, 2);
    l += ", N ";
    AppendFixed(l, O.OriginN, 2);
    l += ", H ";
    AppendFixed(l, O.OriginH, 2);
    return l + "; x east, y up, z south";
}

}  // namespace

TT3dObjTextures SharedObjTextures(polyra::vcTTextureManager& Manager)
{
    TT3dObjTextures t;
    t.Textures = {TexGrass1Blurred.get(), TexRoadAsphalt1.get(), TexDirt1.get(),
                  TexRoadDirt6.get(),     TexRoadDirt5.get(),    TexRoadStripe.get()};
    t.Manager = &Manager;
    return t;
}

double TT3dOBJExporter::Scale(int Texture) const
{
    const TT3dTexture* t = Textures.Textures[size_t(Texture)];
    return t ? t->Scale : 1.0;
}

void TT3dOBJExporter::ExportT3dObject(const TT3dExportObject& T3dObject, const std::filesystem::path& Filename)
{
    VertexCount = TexCoordCount = NormalCount = 0;
    VertexOffset = TexCoordOffset = NormalOffset = 0;
    const std::filesystem::path mtl = CompanionFiles(Filename).front();
    std::string done;
    try {
        {
            TExportFile F(mtl);
            WriteMtl(F);
            F.Close();
            done = mtl.string();
        }
        {
            TExportFile F(Filename);
            F.WriteLine("# Kestomar Vialtro");
            F.WriteLine("");
            F.WriteLine("mtllib " + Filename.stem().string() + ".mtl");
            F.WriteLine("# " + ObjOriginText(T3dObject));
            ExportTerrain(F, T3dObject);
            if (T3dObject.HasRoadSet)
                ExportRoad(F, T3dObject);
            F.Close();
            done += ", " + Filename.string();
        }
        SaveBitmaps(Filename.parent_path());
    } catch (const EExportError& e) {
        throw EExportError(std::string(e.what()) +
                           (done.empty() ? "" : " " + TranslateTextFmt("(Γράφτηκαν: %s)", {done})));
    }
}

std::vector<std::filesystem::path> TT3dOBJExporter::CompanionFiles(const std::filesystem::path& Filename)
{
    std::filesystem::path mtl = Filename;
    std::vector<std::filesystem::path> files{mtl.replace_extension(".mtl")};
    for (const char* bitmap : BitmapNames)
        files.push_back(Filename.parent_path() / bitmap);
    return files;
}

void TT3dOBJExporter::WriteMtl(TExportFile& F)
{
    for (const char* m : {"grass", "asphalt", "dirt", "rdirt1", "rdirt2"}) {
        F.WriteLine(std::string("newmtl ") + m);
        F.WriteLine(std::string("map_Ka ") + m + ".bmp");
        F.WriteLine(std::string("map_Kd ") + m + ".bmp");
        F.WriteLine("");
    }
    for (const char* m : {"stripe_w", "stripe_y"}) {
        const bool white = m[7] == 'w';
        F.WriteLine(std::string("newmtl ") + m);
        F.WriteLine(white ? "Ka 1.000000 1.000000 1.000000" : "Ka 1.000000 1.000000 0.000000");
        F.WriteLine(white ? "Kd 1.000000 1.000000 1.000000" : "Kd 1.000000 1.000000 0.000000");
        F.WriteLine("map_Ka stripe.bmp");
        F.WriteLine("map_Kd stripe.bmp");
        F.WriteLine("");
    }
}

void TT3dOBJExporter::ExportTerrain(TExportFile& F, const TT3dExportObject& O)
{
    VertexOffset = VertexCount;
    TexCoordOffset = TexCoordCount;
    NormalOffset = NormalCount;
    F.WriteLine("# Terrain");
    F.WriteLine("g terrain");
    F.WriteLine("usemtl grass");
    const TTerrain* T = O.Terrain;
    const int32_t vertices = T ? int32_t(T->T3dVertices.size()) : 0;
    const int32_t triangles = T ? T->TriangleCount() : 0;
    for (int32_t i = 0; i < vertices; ++i) {
        const double* p = T->T3dVertices[size_t(i)].Pos;
        const polyra::vcTVector3 q = ExportPosition(p[0], p[1], p[2]);
        WriteValues(F, "v", {q.X, q.Y, q.Z});
    }
    VertexCount += vertices;
    F.WriteLine("");
    const double s = Scale(TexGrass);
    const auto* gl = O.TerrainStreams;
    for (int32_t i = 0; i < triangles; ++i)
        for (int k = 0; k < 3; ++k) {
            float u = 0, v = 0;
            if (gl && size_t(i) < gl->Triangles.size())
                u = gl->Triangles[size_t(i)].TexCoords[size_t(k)][0], v = gl->Triangles[size_t(i)].TexCoords[size_t(k)][1];
            WriteValues(F, "vt", {double(u) * s, double(v) * s});
        }
    TexCoordCount += 3 * triangles;
    F.WriteLine("");
    // A corner outside the vertices written would make the file unreadable.
    const auto inside = [&](int32_t i) {
        const auto& p = T->GetTriangle(i).Points;
        return std::all_of(std::begin(p), std::end(p), [vertices](int32_t c) { return c >= 0 && c < vertices; });
    };
    // The ground faces up, whatever the order of a triangle's corners.
    const auto face = [&](int32_t i) {
        TObjFace f;
        const auto& p = T->GetTriangle(i).Points;
        const auto& n = T->ShadingOf(size_t(i)).NormalsR;
        for (int k = 0; k < 3; ++k) {
            const double* q = T->T3dVertices[size_t(p[size_t(k)])].Pos;
            f.P[k] = ExportPosition(q[0], q[1], q[2]);
            f.N[k] = ExportNormal(n[size_t(k)].X, n[size_t(k)].Y, n[size_t(k)].Z);
        }
        Orient(f, Up);
        return f;
    };
    for (int32_t i = 0; i < triangles; ++i) {
        if (!inside(i)) {
            for (int k = 0; k < 3; ++k)
                WriteValues(F, "vn", {0, 1, 0});
            continue;
        }
        const TObjFace f = face(i);
        for (const polyra::vcTVector3& n : f.N)
            WriteValues(F, "vn", {n.X, n.Y, n.Z});
    }
    NormalCount += 3 * triangles;
    F.WriteLine("");
    for (int32_t i = 0; i < triangles; ++i) {
        if (!inside(i))
            continue;
        const auto& p = T->GetTriangle(i).Points;
        double a[3], b[3], c[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = T->T3dVertices[size_t(p[0])].Pos[k];
            b[k] = T->T3dVertices[size_t(p[1])].Pos[k];
            c[k] = T->T3dVertices[size_t(p[2])].Pos[k];
        }
        if (Collapsed(a, b, c))
            continue;
        const TObjFace f = face(i);
        const int32_t v[3] = {VertexOffset + 1 + p[0], VertexOffset + 1 + p[1], VertexOffset + 1 + p[2]};
        WriteOrientedFace(F, f, v, TexCoordOffset + 3 * i, NormalOffset + 3 * i);
    }
}

void TT3dOBJExporter::ExportRoad(TExportFile& F, const TT3dExportObject& O)
{
    F.WriteLine("# Road");
    F.WriteLine("g road");
    F.WriteLine("usemtl asphalt");
    const double s = Scale(TexAsphalt);
    for (size_t m = 0; m < O.RoadModels.size(); ++m) {
        const TCSectionList& L = *O.RoadModels[m];
        VertexOffset = VertexCount;
        TexCoordOffset = TexCoordCount;
        NormalOffset = NormalCount;
        for (const TT3dRoadVertex& v : L.T3dVertices) {
            const polyra::vcTVector3 q = ExportPosition(v.Pos.X, v.Pos.Y, v.Pos.Z);
            WriteValues(F, "v", {q.X, q.Y, q.Z});
        }
        VertexCount += L.T3dVertexCount();
        F.WriteLine("");
        const int32_t triangles = int32_t(L.CSectionTriangles.size());
        for (const TCSectionTriangle& t : L.CSectionTriangles)
            for (const auto& c : t.TexCoords)
                WriteValues(F, "vt", {c.X * s, c.Y * s});
        TexCoordCount += 3 * triangles;
        F.WriteLine("");
        const int32_t count = L.T3dVertexCount();
        // A corner outside the vertices written would make the file unreadable.
        const auto inside = [count](const TCSectionTriangle& t) {
            return std::all_of(std::begin(t.V), std::end(t.V), [count](int32_t c) { return c >= 0 && c < count; });
        };
        // A road face turns to the side its normals light (walls and
        // slopes have no up); one without normals keeps its corners' order.
        const auto face = [&](const TCSectionTriangle& t) {
            TObjFace f;
            polyra::vcTVector3 sum{};
            for (int k = 0; k < 3; ++k) {
                const auto& q = L.T3dVertices[size_t(t.V[k])].Pos;
                f.P[k] = ExportPosition(q.X, q.Y, q.Z);
                f.N[k] = ExportNormal(t.NormalsR[k].X, t.NormalsR[k].Y, t.NormalsR[k].Z);
                sum = polyra::vcVector3Add(sum, f.N[k]);
            }
            const polyra::vcTVector3 own = polyra::vcTriangleNormal(f.P[0], f.P[1], f.P[2]);
            Orient(f, polyra::vcVector3LengthSquared(sum) > 0   ? sum
                      : polyra::vcVector3LengthSquared(own) > 0 ? own
                                                                : Up);
            return f;
        };
        for (const TCSectionTriangle& t : L.CSectionTriangles) {
            if (!inside(t)) {
                for (int k = 0; k < 3; ++k)
                    WriteValues(F, "vn", {0, 1, 0});
                continue;
            }
            const TObjFace f = face(t);
            for (const polyra::vcTVector3& n : f.N)
                WriteValues(F, "vn", {n.X, n.Y, n.Z});
        }
        NormalCount += 3 * triangles;
        std::optional<std::string> texture;
        int32_t i = 0;
        for (const TCSectionTriangle& t : L.CSectionTriangles) {
            if (!texture || *texture != t.Texture) {
                texture = t.Texture;
                F.WriteLine(std::string("usemtl ") + RoadMaterial(t.Texture));
            }
            double a[3], b[3], d[3];
            if (inside(t)) {
                Corner(L.T3dVertices[size_t(t.V[0])].Pos, a);
                Corner(L.T3dVertices[size_t(t.V[1])].Pos, b);
                Corner(L.T3dVertices[size_t(t.V[2])].Pos, d);
            }
            if (inside(t) && !Collapsed(a, b, d)) {
                const TObjFace f = face(t);
                const int32_t v[3] = {VertexOffset + 1 + t.V[0], VertexOffset + 1 + t.V[1], VertexOffset + 1 + t.V[2]};
                WriteOrientedFace(F, f, v, TexCoordOffset + 3 * i, NormalOffset + 3 * i);
            }
            ++i;
        }
        ExportStripes(F, O, m);
    }
}

void TT3dOBJExporter::ExportStripes(TExportFile& F, const TT3dExportObject& O, size_t Model)
{
    F.WriteLine("# Road Stripes");
    F.WriteLine("g road_stripes");
    std::string material;
    if (Model < O.RoadStripes.size())
        for (const TCSectionStripe* s : O.RoadStripes[Model]) {
            const char* name = s->Color.B == 1.0 ? "stripe_w" : "stripe_y";
            if (material != name) {
                material = name;
                F.WriteLine("usemtl " + material);
            }
            ExportStripe(F, *s);
        }
    if (Model < O.RoadManagedStripes.size())
        for (const TCSectionStripe* s : O.RoadManagedStripes[Model])
            ExportStripe(F, *s);
}

void TT3dOBJExporter::ExportStripe(TExportFile& F, const TCSectionStripe& Stripe)
{
    // The arrays keep entries of earlier builds past the live counts.
    const int32_t vertices = std::clamp(Stripe.VertexCount, 0, int32_t(Stripe.Vertices.size()));
    const int32_t triangles = std::clamp(Stripe.TriangleCount, 0, int32_t(Stripe.Triangles.size()));
    VertexOffset = VertexCount;
    TexCoordOffset = TexCoordCount;
    for (int32_t i = 0; i < vertices; ++i) {
        const auto& w = Stripe.Vertices[size_t(i)].World;
        const polyra::vcTVector3 q = ExportPosition(w.X, w.Y, w.Z);
        WriteValues(F, "v", {q.X, q.Y, q.Z});
    }
    VertexCount += vertices;
    F.WriteLine("");
    for (int32_t i = 0; i < triangles; ++i)
        for (const auto& c : Stripe.Triangles[size_t(i)].TexCoords)
            WriteValues(F, "vt", {c.X, c.Y});
    TexCoordCount += 3 * triangles;
    // A stripe is painted on the road: it faces up, and its normals say so
    // (a reader gives a face without normals none in a mesh that has them).
    NormalOffset = NormalCount;
    const auto live = [&](int32_t i) {
        const int32_t* x = Stripe.Triangles[size_t(i)].Indices;
        // A corner outside the vertices written would make the file unreadable.
        return std::all_of(x, x + 3, [vertices](int32_t c) { return c >= 0 && c < vertices; });
    };
    const auto face = [&](int32_t i) {
        const int32_t* x = Stripe.Triangles[size_t(i)].Indices;
        TObjFace f;
        for (int k = 0; k < 3; ++k) {
            const auto& w = Stripe.Vertices[size_t(x[k])].World;
            f.P[k] = ExportPosition(w.X, w.Y, w.Z);
        }
        Orient(f, Up);
        return f;
    };
    for (int32_t i = 0; i < triangles; ++i) {
        const TObjFace f = live(i) ? face(i) : TObjFace{};
        for (const polyra::vcTVector3& n : f.N)
            WriteValues(F, "vn", {n.X, n.Y, n.Z});
    }
    NormalCount += 3 * triangles;
    for (int32_t i = 0; i < triangles; ++i) {
        if (!live(i))
            continue;
        const int32_t* x = Stripe.Triangles[size_t(i)].Indices;
        double a[3], b[3], d[3];
        Corner(Stripe.Vertices[size_t(x[0])].World, a);
        Corner(Stripe.Vertices[size_t(x[1])].World, b);
        Corner(Stripe.Vertices[size_t(x[2])].World, d);
        if (Collapsed(a, b, d))
            continue;
        const TObjFace f = face(i);
        const int32_t v[3] = {VertexOffset + 1 + x[0], VertexOffset + 1 + x[1], VertexOffset + 1 + x[2]};
        WriteOrientedFace(F, f, v, TexCoordOffset + 3 * i, NormalOffset + 3 * i);
    }
}

void TT3dOBJExporter::SaveBitmaps(const std::filesystem::path& Folder)
{
    for (size_t k = 0; k < 6; ++k)
        SaveTextureImage(Textures.Manager, Textures.Textures[k], Folder / BitmapNames[k]);
}

}  // namespace vialtro

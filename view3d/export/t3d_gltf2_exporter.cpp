/*
 * Turns the terrain, road and stripe triangles into a glTF 2.0 document, a .bin buffer and a set
 * of texture images in one folder. The Collect methods fill three TMeshData, which merge equal
 * corners into indexed vertices. WriteBinary then lays their arrays end to end in the buffer and
 * records where each one lies, and WriteJson turns these slices into buffer views, accessors and
 * primitives. It therefore has to run after WriteBinary, whose slices and total size it reads.
 * Material slots, textures and images share one numbering for 0 to 5, and the light and the
 * terrain texture scales go into the document's extras.
 */
#include "view3d/export/t3d_gltf2_exporter.h"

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
#include "view3d/sky/t3d_sky.h"
#include "visuals/section_stripe.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <map>

namespace vialtro {

namespace {

using polyra::vcTVector2;
using polyra::vcTVector3;
using polyra::vcTVector4;

// glTF buffers are little-endian by definition, so on such a machine the arrays can be written
// without swapping bytes.
static_assert(std::endian::native == std::endian::little, "the .bin buffer is written as the memory holds it");

constexpr int32_t ArrayBuffer = 34962, ElementArrayBuffer = 34963;

// Whether two corners fall on one place as the buffer holds them (single
// precision): the triangle has no area, and readers take it for a line or
// a point. Such triangles are left out.
bool Collapsed(const vcTVector3 (&P)[3])
{
    // Compares after rounding to float, since corners that differ in double can coincide in the
    // file: near 1000000 floats are 0.0625 apart, so 1000000.00 and 1000000.01 are the same. Three
    // distinct corners on one line still pass.
    const auto same = [](const vcTVector3& A, const vcTVector3& B) {
        return float(A.X) == float(B.X) && float(A.Y) == float(B.Y) && float(A.Z) == float(B.Z);
    };
    return same(P[0], P[1]) || same(P[1], P[2]) || same(P[0], P[2]);
}

// "%.6f" of a single-precision value.
std::string FloatText(float V)
{
    std::string s;
    AppendFixed(s, double(V), 6);
    return s;
}

std::string Vector4Text(double A, double B, double C, double D)
{
    return "[" + FloatText(float(A)) + ", " + FloatText(float(B)) + ", " + FloatText(float(C)) + ", " +
           FloatText(float(D)) + "]";
}

std::string Int(long long V)
{
    std::string s;
    AppendInteger(s, V);
    return s;
}

// Writes the entries, every one but the last followed by ",".
void WriteList(TExportFile& F, const std::vector<std::string>& Entries)
{
    for (size_t i = 0; i < Entries.size(); ++i)
        F.WriteLine(i + 1 < Entries.size() ? Entries[i] + "," : Entries[i]);
}

}  // namespace

// The position in Images is the image number used throughout: SaveTextures pairs it with
// ImageNames, and entries 0 to 5 are also the textures of materials 0 to 5. The result holds plain
// pointers to the textures and the manager, so these must outlive it.
TT3dGltfTextures SharedGltfTextures(polyra::vcTTextureManager& Manager)
{
    TT3dGltfTextures t;
    t.Images = {TexGrass1Blurred.get(), TexRoadAsphalt1.get(), TexDirt1.get(),       TexRoadDirt6.get(),
                TexRoadDirt5.get(),     TexRoadStripe.get(),   TexGrass1Detail.get(), TexDirt2.get(),
                TexDirt1Detail.get(),   TexRock1.get(),        TexRock1Detail.get()};
    t.Manager = &Manager;
    t.RoadTexture = [](const std::string& Name) { return ResourceTexture(Name); };
    return t;
}

TT3dGltfLight GltfLightOfSky(const TT3dSky& Sky)
{
    TT3dGltfLight l;
    Sky.GetLightDirection(l.Direction);
    polyra::vcTColor3 c{};
    Sky.GetLightColor(c);
    l.Color = {{{c.R, c.G, c.B}}};
    l.Ambient = Sky.GetLightAmbient();
    l.Diffuse1 = Sky.GetLightDiffuse1();
    return l;
}

// The names must match exactly, folder and backslash included. Any other name, the empty one too,
// falls to 1, the asphalt. The number serves as material slot, texture number and merge value
// alike.
int32_t TT3dGLTF2Exporter::RoadMaterialIndex(const std::string& Texture)
{
    if (Texture == "Terrain\\Dirt1.bmp")
        return 2;
    if (Texture == "Road\\Dirt6.bmp")
        return 3;
    if (Texture == "Road\\Dirt5.bmp")
        return 4;
    return 1;
}

std::string TT3dGLTF2Exporter::JsonString(const std::string& Text)
{
    std::string s = "\"";
    // Read as unsigned, because with a signed char the bytes from 0x80 up would be negative and
    // fall under the test for control characters.
    for (unsigned char c : Text) {
        switch (c) {
        case '"': s += "\\\""; break;
        case '\\': s += "\\\\"; break;
        case '\b': s += "\\b"; break;
        case '\f': s += "\\f"; break;
        case '\n': s += "\\n"; break;
        case '\r': s += "\\r"; break;
        case '\t': s += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                s += buf;
            } else {
                s += char(c);
            }
        }
    }
    s += '"';
    return s;
}

// A null object writes no file. The meshes are cleared first, so one exporter can serve several
// exports without carrying triangles over.
void TT3dGLTF2Exporter::ExportT3dObject(const TT3dExportObject* T3dObject, const TT3dGltfLight& Light,
                                        const std::filesystem::path& FileName)
{
    if (!T3dObject)
        return;
    FTerrain.Clear();
    FRoad.Clear();
    FStripes.Clear();
    CollectTerrain(*T3dObject);
    if (T3dObject->HasRoadSet)
        CollectRoads(*T3dObject);
    // Collects the paths of the files already finished, so that an error can tell the user what is
    // left on disk.
    std::string done;
    try {
        SaveTextures(FileName, done);
        WriteBinary(FileName);
        std::filesystem::path bin = FileName;
        // Reached only when WriteBinary has returned, so a buffer that failed is not listed as
        // written.
        done += ", " + bin.replace_extension(".bin").string();
        WriteJson(FileName, Light);
    } catch (const EExportError& e) {
        // Adds the list of finished files to the message, or leaves it as it was if there are
        // none. Exceptions of other types pass through unchanged.
        throw EExportError(std::string(e.what()) +
                           (done.empty() ? "" : " " + TranslateTextFmt("(Γράφτηκαν: %s)", {done})));
    }
}

void TT3dGLTF2Exporter::CollectTerrain(const TT3dExportObject& O)
{
    const TTerrain* T = O.Terrain;
    if (!T)
        return;
    const size_t n = T->T3dVertices.size();
    // Only an estimate: normals are kept per triangle corner, so one terrain vertex can end up as
    // several mesh vertices.
    FTerrain.Reserve(n);
    // The scale of the grass texture is applied to all terrain texture coordinates; without that
    // texture they stay as they are.
    const double s = Textures.Images[0] ? Textures.Images[0]->Scale : 1.0;
    const TTerrainGLStreams* gl = O.TerrainStreams;
    for (int32_t i = 0, k = T->TriangleCount(); i < k; ++i) {
        const auto& p = T->GetTriangle(i).Points;
        if (p[0] < 0 || p[1] < 0 || p[2] < 0 || size_t(p[0]) >= n || size_t(p[1]) >= n || size_t(p[2]) >= n)
            continue;
        const TTerrainTriangleShading& sh = T->ShadingOf(size_t(i));
        // The streams are optional and may be shorter than the triangle list. A triangle without
        // an entry is still exported, with zero texture coordinates and weights.
        const TTerrainTriangleGL* g = gl && size_t(i) < gl->Triangles.size() ? &gl->Triangles[size_t(i)] : nullptr;
        vcTVector3 P[3], N[3];
        vcTVector2 Tc[3];
        vcTVector4 W[3];
        for (size_t c = 0; c < 3; ++c) {
            const double* q = T->T3dVertices[size_t(p[c])].Pos;
            P[c] = ExportPosition(q[0], q[1], q[2]);
            N[c] = ExportNormal(sh.NormalsR[c].X, sh.NormalsR[c].Y, sh.NormalsR[c].Z);
            Tc[c] = g ? vcTVector2{{{g->TexCoords[c][0] * s, g->TexCoords[c][1] * s}}} : vcTVector2{};
            W[c] = g ? vcTVector4{{{g->TexWeights[c][0], g->TexWeights[c][1], g->TexWeights[c][2], g->TexWeights[c][3]}}}
                     : vcTVector4{};
        }
        if (Collapsed(P))
            continue;
        const vcTVector3 white{{{1, 1, 1}}};
        // Corners 1 and 2 change places, which reverses the winding. Positions, normals, texture
        // coordinates and weights must all be swapped alike, or a corner would get the values of
        // another. White leaves the texture colour unchanged.
        FTerrain.AddTriangle(0, P[0], P[2], P[1], N[0], N[2], N[1], Tc[0], Tc[2], Tc[1], white, white, white, W[0],
                             W[2], W[1], 0.0f);
    }
}

// The index m also selects the model's stripe lists, so a null model is skipped, along with its
// stripes, without shifting the models after it.
void TT3dGLTF2Exporter::CollectRoads(const TT3dExportObject& O)
{
    for (size_t m = 0; m < O.RoadModels.size(); ++m) {
        const TCSectionList* L = O.RoadModels[m];
        if (!L)
            continue;
        const size_t n = L->T3dVertices.size();
        for (const TCSectionTriangle& t : L->CSectionTriangles) {
            if (t.V[0] < 0 || t.V[1] < 0 || t.V[2] < 0 || size_t(t.V[0]) >= n || size_t(t.V[1]) >= n ||
                size_t(t.V[2]) >= n)
                continue;
            // A triangle without a texture name, or for which no texture is found, keeps its
            // texture coordinates unscaled.
            const TT3dTexture* tex = t.Texture.empty() || !Textures.RoadTexture ? nullptr : Textures.RoadTexture(t.Texture);
            const double s = tex ? tex->Scale : 1.0;
            vcTVector3 P[3], N[3], C[3];
            vcTVector2 Tc[3];
            for (size_t c = 0; c < 3; ++c) {
                const auto& q = L->T3dVertices[size_t(t.V[c])].Pos;
                P[c] = ExportPosition(q.X, q.Y, q.Z);
                N[c] = ExportNormal(t.NormalsR[c].X, t.NormalsR[c].Y, t.NormalsR[c].Z);
                Tc[c] = {{{t.TexCoords[c].X * s, t.TexCoords[c].Y * s}}};
                // The corner's light intensity becomes a grey vertex colour: 0.8 gives (0.8, 0.8,
                // 0.8).
                const double i = t.IntensitiesR[c];
                C[c] = {{{i, i, i}}};
            }
            if (Collapsed(P))
                continue;
            const int32_t mat = RoadMaterialIndex(t.Texture);
            const vcTVector4 w{};
            // The corners are rotated, not reversed: 2, 0, 1 has the same winding as 0, 1, 2. The
            // material number joins the merge key, so corners that agree in everything else but
            // lie on different materials stay separate vertices.
            FRoad.AddTriangle(mat, P[2], P[0], P[1], N[2], N[0], N[1], Tc[2], Tc[0], Tc[1], C[2], C[0], C[1], w, w, w,
                              float(mat));
        }
        // The stripe lists may be shorter than the list of models; a model past their end has no
        // stripes.
        if (m < O.RoadStripes.size())
            CollectStripes(O.RoadStripes[m]);
        if (m < O.RoadManagedStripes.size())
            CollectStripes(O.RoadManagedStripes[m]);
    }
}

// Stripes always get an upward normal, full white and material 5. They have a mesh of their own,
// so they never share vertices with the road below them.
void TT3dGLTF2Exporter::CollectStripes(const std::vector<const TCSectionStripe*>& Stripes)
{
    const vcTVector3 up{{{0, 1, 0}}}, white{{{1, 1, 1}}};
    const vcTVector4 w{};
    for (const TCSectionStripe* s : Stripes) {
        if (!s)
            continue;
        // The arrays keep entries of earlier builds past the live counts.
        const size_t n = std::min(size_t(std::max(s->VertexCount, 0)), s->Vertices.size());
        // A negative count is taken as 0, and a count beyond the array is cut to the array's size.
        const size_t live = std::min(size_t(std::max(s->TriangleCount, 0)), s->Triangles.size());
        for (size_t k = 0; k < live; ++k) {
            const TCSectionStripeTriangle& t = s->Triangles[k];
            const int32_t* v = t.Indices;
            if (v[0] < 0 || v[1] < 0 || v[2] < 0 || size_t(v[0]) >= n || size_t(v[1]) >= n || size_t(v[2]) >= n)
                continue;
            vcTVector3 P[3];
            for (size_t c = 0; c < 3; ++c) {
                const auto& q = s->Vertices[size_t(v[c])].World;
                P[c] = ExportPosition(q.X, q.Y, q.Z);
            }
            if (Collapsed(P))
                continue;
            FStripes.AddTriangle(5, P[2], P[0], P[1], up, up, up, t.TexCoords[2], t.TexCoords[0], t.TexCoords[1], white,
                                 white, white, w, w, w, 5.0f);
        }
    }
}

// A path is added to Done only after its image is saved, so when a texture fails the list ends
// with the one before it.
void TT3dGLTF2Exporter::SaveTextures(const std::filesystem::path& FileName, std::string& Done)
{
    const auto folder = FileName.parent_path();
    // Saved grass, grass detail, asphalt, dirt, second dirt, dirt detail, the
    // two road dirts, rock, rock detail and stripe; the document lists them
    // in image order.
    for (size_t k : {0, 6, 1, 2, 7, 8, 3, 4, 9, 10, 5}) {
        const auto path = folder / ImageNames[k];
        SaveTextureImage(Textures.Manager, Textures.Images[k], path);
        Done += (Done.empty() ? "" : ", ") + path.string();
    }
}

// The buffer holds all vertex arrays first, terrain, road, then stripes, and after them the index
// lists in the same mesh order. Each slice records byte offset, byte length and number of values
// for WriteJson.
void TT3dGLTF2Exporter::WriteBinary(const std::filesystem::path& FileName)
{
    std::filesystem::path bin = FileName;
    bin.replace_extension(".bin");
    TExportFile F(bin);
    int64_t offset = 0;
    // Every value is a 4-byte float or uint32_t, so each slice starts at a multiple of 4, as glTF
    // asks of such data. With 100 vertices the positions take 300 * 4 = 1200 bytes, and the
    // normals start at 1200.
    const auto slice = [&F, &offset, &bin](const auto& Values, TAttributeSlice& S) {
        if (Values.empty()) {
            // An empty array takes no room and gets a default slice, which replaces any slice of
            // an earlier export.
            S = {};
            return;
        }
        const int64_t bytes = int64_t(Values.size()) * 4;
        // Tested before the casts below, which would not hold a larger offset.
        if (offset + bytes > INT32_MAX)
            throw EExportError("The buffer \"" + bin.string() + "\" would exceed 2 GB");
        S = {int32_t(offset), int32_t(bytes), int32_t(Values.size())};
        F.Write(Values.data(), size_t(bytes));
        offset += bytes;
    };
    // Only the terrain has texture weights in the file. The zero weights that roads and stripes
    // carry in their meshes are not written.
    FRoadSlices.TexWeight = {};
    FStripeSlices.TexWeight = {};
    slice(FTerrain.Positions(), FTerrainSlices.Position);
    slice(FTerrain.Normals(), FTerrainSlices.Normal);
    slice(FTerrain.TexCoords(), FTerrainSlices.TexCoord);
    slice(FTerrain.Colors(), FTerrainSlices.Color);
    slice(FTerrain.TexWeights(), FTerrainSlices.TexWeight);
    for (auto [mesh, slices] : {std::pair{&FRoad, &FRoadSlices}, std::pair{&FStripes, &FStripeSlices}}) {
        slice(mesh->Positions(), slices->Position);
        slice(mesh->Normals(), slices->Normal);
        slice(mesh->TexCoords(), slices->TexCoord);
        slice(mesh->Colors(), slices->Color);
    }
    for (auto [mesh, slices] : {std::pair{&FTerrain, &FTerrainSlices}, std::pair{&FRoad, &FRoadSlices},
                                std::pair{&FStripes, &FStripeSlices}})
        for (int32_t i = 0; i < TMeshData::SlotCount; ++i)
            slice(mesh->GetIndices(i), slices->Indices[size_t(i)]);
    F.Close();
    FBinSize = offset;
}

// Views and accessors are numbered by their place in their lists, so each helper appends an entry
// and returns its index. An empty slice gives -1, which passes from view to accessor to primitive
// and leaves the item out at each stage.
void TT3dGLTF2Exporter::WriteJson(const std::filesystem::path& FileName, const TT3dGltfLight& Light)
{
    std::vector<std::string> views, accessors;
    const auto addView = [&views](const TAttributeSlice& S, int32_t Target) -> int32_t {
        if (S.Offset < 0 || S.Length == 0)
            return -1;
        views.push_back("    { \"buffer\": 0, \"byteOffset\": " + Int(S.Offset) + ", \"byteLength\": " + Int(S.Length) +
                        ", \"target\": " + Int(Target) + " }");
        return int32_t(views.size()) - 1;
    };
    struct TViews {
        int32_t Position, Normal, TexCoord, Color, TexWeight = -1;
        std::array<int32_t, 6> Indices{};
    };
    TViews tv, rv, sv;
    // A braced list is evaluated from left to right, so a filled terrain gets views 0 to 4 in this
    // order.
    tv = {addView(FTerrainSlices.Position, ArrayBuffer), addView(FTerrainSlices.Normal, ArrayBuffer),
          addView(FTerrainSlices.TexCoord, ArrayBuffer), addView(FTerrainSlices.Color, ArrayBuffer),
          addView(FTerrainSlices.TexWeight, ArrayBuffer), {}};
    for (auto [v, s] : {std::pair{&rv, &FRoadSlices}, std::pair{&sv, &FStripeSlices}}) {
        v->Position = addView(s->Position, ArrayBuffer);
        v->Normal = addView(s->Normal, ArrayBuffer);
        v->TexCoord = addView(s->TexCoord, ArrayBuffer);
        v->Color = addView(s->Color, ArrayBuffer);
    }
    for (size_t i = 0; i < 6; ++i) {
        tv.Indices[i] = addView(FTerrainSlices.Indices[i], ElementArrayBuffer);
        rv.Indices[i] = addView(FRoadSlices.Indices[i], ElementArrayBuffer);
        sv.Indices[i] = addView(FStripeSlices.Indices[i], ElementArrayBuffer);
    }

    // Component type 5126 is a 32-bit float and 5125 an unsigned 32-bit integer. Count is in
    // elements, not in single numbers: one VEC3 per vertex.
    const auto addAccessor = [&accessors](int32_t View, int32_t ComponentType, size_t Count,
                                          const char* Type) -> int32_t {
        if (View < 0)
            return -1;
        accessors.push_back("    { \"bufferView\": " + Int(View) + ", \"componentType\": " + Int(ComponentType) +
                            ", \"count\": " + Int((long long)Count) + ", \"type\": \"" + Type + "\" }");
        return int32_t(accessors.size()) - 1;
    };
    // Kept apart from addAccessor because glTF requires the minimum and maximum for positions.
    const auto addPosition = [&accessors](int32_t View, const TMeshData& M) -> int32_t {
        if (View < 0)
            return -1;
        std::string e = "    { \"bufferView\": " + Int(View) + ", \"componentType\": 5126, \"count\": " +
                        Int(M.VertexCount()) + ", \"type\": \"VEC3\"";
        if (M.HasBounds()) {
            const auto& a = M.MinPos();
            const auto& b = M.MaxPos();
            e += ", \"min\": [" + FloatText(float(a.X)) + ", " + FloatText(float(a.Y)) + ", " + FloatText(float(a.Z)) +
                 "], \"max\": [" + FloatText(float(b.X)) + ", " + FloatText(float(b.Y)) + ", " +
                 FloatText(float(b.Z)) + "]";
        }
        accessors.push_back(e + " }");
        return int32_t(accessors.size()) - 1;
    };
    struct TAccessors {
        int32_t Position, Normal, TexCoord, Color, TexWeight = -1;
        // Starts at -1 because the loop below sets a slot only where the mesh has indices for it.
        std::array<int32_t, 6> Indices{-1, -1, -1, -1, -1, -1};
    };
    TAccessors ta, ra, sa;
    const auto attributes = [&](const TViews& V, const TMeshData& M, TAccessors& A, bool Weights) {
        const size_t n = size_t(M.VertexCount());
        A.Position = addPosition(V.Position, M);
        A.Normal = addAccessor(V.Normal, 5126, n, "VEC3");
        A.TexCoord = addAccessor(V.TexCoord, 5126, n, "VEC2");
        A.Color = addAccessor(V.Color, 5126, n, "VEC3");
        if (Weights)
            A.TexWeight = addAccessor(V.TexWeight, 5126, n, "VEC4");
    };
    attributes(tv, FTerrain, ta, true);
    attributes(rv, FRoad, ra, false);
    attributes(sv, FStripes, sa, false);
    // These accessors are numbered slot by slot across the meshes. The order does not matter to
    // readers, since every primitive names its accessor by the number stored here.
    for (int32_t j = 0; j < 6; ++j)
        for (auto [v, m, a] : {std::tuple{&tv, &FTerrain, &ta}, std::tuple{&rv, &FRoad, &ra},
                               std::tuple{&sv, &FStripes, &sa}})
            if (!m->GetIndices(j).empty())
                a->Indices[size_t(j)] = addAccessor(v->Indices[size_t(j)], 5125, m->GetIndices(j).size(), "SCALAR");

    // Makes one primitive per material slot in use. They all share the mesh's vertex arrays and
    // differ only in index list and material, so a road with asphalt and dirt gives two primitives
    // over the same vertices.
    const auto primitives = [](const TAccessors& A) {
        std::vector<std::string> out;
        if (A.Position < 0 || A.Normal < 0 || A.TexCoord < 0)
            return out;
        std::string attr = "\"POSITION\": " + Int(A.Position) + ", \"NORMAL\": " + Int(A.Normal) +
                           ", \"TEXCOORD_0\": " + Int(A.TexCoord);
        if (A.Color >= 0)
            attr += ", \"COLOR_0\": " + Int(A.Color);
        // The leading underscore is what glTF demands of an attribute outside its standard set;
        // readers that do not know the name can ignore it.
        if (A.TexWeight >= 0)
            attr += ", \"_TEXWEIGHTS\": " + Int(A.TexWeight);
        for (int32_t i = 0; i < 6; ++i)
            if (A.Indices[size_t(i)] >= 0)
                out.push_back("        { \"attributes\": { " + attr + " }, \"indices\": " + Int(A.Indices[size_t(i)]) +
                              ", \"mode\": 4, \"material\": " + Int(i) + " }");
        return out;
    };

    std::filesystem::path bin = FileName;
    bin.replace_extension(".bin");
    TExportFile F(FileName);
    F.WriteLine("{");
    F.WriteLine("  \"asset\": {");
    F.WriteLine("    \"version\": \"2.0\",");
    F.WriteLine("    \"generator\": \"Kestomar Vialtro\"");
    F.WriteLine("  },");
    F.WriteLine("  \"buffers\": [");
    // Only the file name goes in, so the document finds its buffer as long as both stay in the
    // same folder.
    F.WriteLine("    { \"uri\": " + JsonString(bin.filename().string()) + ", \"byteLength\": " + Int(FBinSize) + " }");
    F.WriteLine("  ],");
    F.WriteLine("  \"bufferViews\": [");
    WriteList(F, views);
    F.WriteLine("  ],");
    F.WriteLine("  \"accessors\": [");
    WriteList(F, accessors);
    F.WriteLine("  ],");
    F.WriteLine("  \"images\": [");
    std::vector<std::string> images, textures;
    // Texture k uses image k, so the two numberings are interchangeable. Materials use the first
    // six; images 6 to 10 are there for a viewer that blends the terrain itself, with the scales
    // and weights to do so.
    for (size_t k = 0; k < 11; ++k) {
        images.push_back("    { \"uri\": \"" + std::string(ImageNames[k]) + "\" }");
        textures.push_back("    { \"source\": " + Int((long long)k) + " }");
    }
    WriteList(F, images);
    F.WriteLine("  ],");
    F.WriteLine("  \"textures\": [");
    WriteList(F, textures);
    F.WriteLine("  ],");
    F.WriteLine("  \"extras\": {");
    F.WriteLine("    \"terrainTextureScales\": {");
    const auto scale = [this](size_t k) {
        // A missing texture is reported with scale 0, whereas CollectTerrain counts a missing
        // grass texture as 1.
        return FloatText(float(Textures.Images[k] ? Textures.Images[k]->Scale : 0.0));
    };
    F.WriteLine("      \"grass\": " + scale(0) + ",");
    F.WriteLine("      \"grassDetail\": " + scale(6) + ",");
    F.WriteLine("      \"dirt2\": " + scale(7) + ",");
    F.WriteLine("      \"dirt2Detail\": " + scale(8) + ",");
    F.WriteLine("      \"rock1\": " + scale(9) + ",");
    F.WriteLine("      \"rock1Detail\": " + scale(10));
    F.WriteLine("    },");
    const auto& d = Light.Direction;
    const auto& c = Light.Color;
    const double a = Light.Ambient, f = Light.Diffuse1;
    // The strength multiplies each colour component: 0.3 with the colour (1, 0.9, 0.8) gives 0.3,
    // 0.27, 0.24, and the fourth value stays 1.
    F.WriteLine("    \"lightModelAmbient\": " + Vector4Text(a * c.X, a * c.Y, a * c.Z, 1) + ",");
    F.WriteLine("    \"lightAmbient\": " + Vector4Text(0, 0, 0, 1) + ",");
    F.WriteLine("    \"lightDiffuse1\": " + Vector4Text(f * c.X, f * c.Y, f * c.Z, 1) + ",");
    // The second light has a fixed strength of 0.4 and takes only its colour from the sky.
    F.WriteLine("    \"lightDiffuse2\": " + Vector4Text(0.4 * c.X, 0.4 * c.Y, 0.4 * c.Z, 1) + ",");
    // The direction is negated to point towards the light, and the last value 0 marks it as a
    // direction rather than a place. The second light keeps the height and turns the horizontal
    // part round: a direction (1, -2, 3) gives (-1, 2, -3) and (1, 2, 3).
    F.WriteLine("    \"lightPos1\": " + Vector4Text(-d.X, -d.Y, -d.Z, 0) + ",");
    F.WriteLine("    \"lightPos2\": " + Vector4Text(d.X, -d.Y, d.Z, 0));
    F.WriteLine("  },");
    F.WriteLine("  \"materials\": [");
    std::vector<std::string> materials;
    // In the order of the material slots, which is also the order of textures 0 to 5. A change
    // here has to follow RoadMaterialIndex and the fixed slots 0 and 5 of terrain and stripes.
    const char* names[6] = {"grass", "asphalt", "dirt", "rdirt1", "rdirt2", "stripe"};
    for (int32_t i = 0; i < 6; ++i)
        materials.push_back("    { \"name\": \"" + std::string(names[i]) +
                            "\", \"pbrMetallicRoughness\": { \"baseColorTexture\": { \"index\": " + Int(i) +
                            " }, \"metallicFactor\": 0.0, \"roughnessFactor\": 1.0 } }");
    WriteList(F, materials);
    F.WriteLine("  ],");
    F.WriteLine("  \"meshes\": [");
    // The nodes below refer to the meshes as 0, 1 and 2, so this order must stay in step with
    // them.
    const std::pair<const char*, const TAccessors*> meshes[3] = {{"Terrain", &ta}, {"Road", &ra}, {"Stripes", &sa}};
    for (int k = 0; k < 3; ++k) {
        F.WriteLine("    { \"name\": \"" + std::string(meshes[k].first) + "\", \"primitives\": [");
        WriteList(F, primitives(*meshes[k].second));
        F.WriteLine("      ]");
        F.WriteLine(k < 2 ? "    }," : "    }");
    }
    F.WriteLine("  ],");
    F.WriteLine("  \"nodes\": [");
    F.WriteLine("    { \"mesh\": 0, \"name\": \"Terrain\" },");
    F.WriteLine("    { \"mesh\": 1, \"name\": \"Road\" },");
    F.WriteLine("    { \"mesh\": 2, \"name\": \"Stripes\" }");
    F.WriteLine("  ],");
    F.WriteLine("  \"scenes\": [ { \"nodes\": [0, 1, 2] } ],");
    F.WriteLine("  \"scene\": 0");
    F.WriteLine("}");
    F.Close();
}

}  // namespace vialtro

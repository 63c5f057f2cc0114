/*
 * Builds the COLLADA document in one pass, in which elements refer to each other by ids made from
 * the geometry name. WriteT3dObject runs the sequence: asset block, effects and materials, one
 * geometry for the terrain and one for each road model, then a scene node for each geometry. Each
 * geometry goes positions, normals, vertices, triangles, with Begin and End methods that open and
 * close the surrounding elements, so they must be called in pairs and in that order. Vertex
 * normals are computed before they are written, by summing face normals at each vertex and scaling
 * the sum to unit length.
 */
#include "view3d/export/t3d_dae_exporter.h"

#include "terrain/terrain.h"
#include "view3d/export/export_numbers.h"
#include "view3d/road/road_model.h"

#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

// The symbol is the name a triangle list uses for its material; WriteNode ties it to the target,
// the id of a material from WriteEffectsMaterials. The target texts must match those ids exactly,
// or the binding points at nothing.
const char* const TerrainSymbol = "ColorMaterial1";
const char* const RoadSymbol = "ColorMaterial2";
const char* const TerrainTarget = "ColorEffectR138G8B110-material";
const char* const RoadTarget = "ColorEffectR0G0B0-material";

// The value goes in as it stands, with no XML escaping, so it must hold no quote, ampersand or
// angle bracket.
std::string Quoted(std::string_view Name, std::string_view Value)
{
    std::string s(Name);
    s += "=\"";
    s += Value;
    s += '"';
    return s;
}

std::string CountText(size_t N)
{
    std::string s;
    AppendInteger(s, static_cast<long long>(N));
    return s;
}

// Scales each sum to length 1, so (0, 0, 3) becomes (0, 0, 1). One face normal that is not finite
// is enough to make the sum at its vertex not finite, and that vertex then gets zero too.
void Normalize(std::vector<polyra::vcTVector3>& Normals)
{
    for (auto& n : Normals) {
        const double l = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
        // A vertex of no triangle, or of broken normals only, gets zero.
        n = l > 0 && std::isfinite(l) ? polyra::vcTVector3{{{n.X / l, n.Y / l, n.Z / l}}} : polyra::vcTVector3{};
    }
}

// Ignores an index without a vertex, so the normals can be summed over unchecked triangles. A
// triangle with one such corner still adds its normal to its other corners, although the writers
// leave the triangle out.
void AddAt(std::vector<polyra::vcTVector3>& Normals, int32_t Index, double X, double Y, double Z)
{
    if (Index < 0 || size_t(Index) >= Normals.size())
        return;
    auto& n = Normals[size_t(Index)];
    n.X += X;
    n.Y += Y;
    n.Z += Z;
}

}  // namespace

// The face normal is taken in its stored axis order, unlike the road's. The result has one entry
// per T3dVertices entry in the same order, which lets WriteVertices pair normals with positions
// under one index.
std::vector<polyra::vcTVector3> TerrainVertexNormals(const TTerrain& Terrain)
{
    std::vector<polyra::vcTVector3> normals(Terrain.T3dVertices.size(), polyra::vcTVector3{});
    for (int32_t i = 0, n = Terrain.TriangleCount(); i < n; ++i) {
        const TTerrainTriangle& t = Terrain.GetTriangle(i);
        const polyra::vcTVector3 f = t.Normal;
        for (int32_t p : t.Points)
            AddAt(normals, p, f.X, f.Y, f.Z);
    }
    Normalize(normals);
    return normals;
}

// Y and Z change places here because NormalE holds the height in Y, while the positions are
// written with the height last.
std::vector<polyra::vcTVector3> RoadVertexNormals(const TCSectionList& CSectionList)
{
    std::vector<polyra::vcTVector3> normals(CSectionList.T3dVertices.size(), polyra::vcTVector3{});
    for (const TCSectionTriangle& t : CSectionList.CSectionTriangles)
        for (int32_t v : t.V)
            AddAt(normals, v, t.NormalE.X, t.NormalE.Z, t.NormalE.Y);
    Normalize(normals);
    return normals;
}

std::string TT3dDAEExporter::TimeStamp(std::time_t Time)
{
    std::tm tm{};
    gmtime_r(&Time, &tm);
    char buf[80];  // room for any int the compiler cannot bound
    // tm_year counts from 1900 and tm_mon from 0, so time 0 gives 1970-01-01T00:00:00Z.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// StartSection takes the tag with its attributes, EndSection the bare tag name. The sections must
// be closed in the reverse order of their opening for the XML to nest.
void TT3dDAEExporter::WriteT3dObject(const TT3dExportObject& T3dObject)
{
    StartSection("COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\"");
    StartSection("asset");
    WriteToFile("<contributor>\r\n  <authoring_tool>Kestomar Vialtro</authoring_tool>\r\n</contributor>");
    // With StampTime set, both stamps are equal and do not depend on when the export runs.
    WriteToFile("<created>" + TimeStamp(StampTime ? *StampTime : std::time(nullptr)) + "</created>");
    WriteToFile("<modified>" + TimeStamp(StampTime ? *StampTime : std::time(nullptr)) + "</modified>");
    WriteToFile("<unit name=\"meters\" meter=\"1\"/>");
    WriteToFile("<up_axis>Z_UP</up_axis>");
    EndSection("asset");
    WriteEffectsMaterials();
    StartSection("library_geometries");
    WriteTerrain("Terrain", T3dObject.Terrain);
    // The scene loop below repeats this condition and this numbering, so that every node finds its
    // geometry: the model at index 0 is "Road0" in both. The entries are dereferenced here and
    // must not be null.
    if (T3dObject.HasRoadSet)
        for (size_t i = 0; i < T3dObject.RoadModels.size(); ++i)
            WriteRoad("Road" + std::to_string(i), *T3dObject.RoadModels[i]);
    EndSection("library_geometries");
    StartSection("library_visual_scenes");
    StartSection("visual_scene id=\"VialtroScene\"");
    WriteNode("Terrain", TerrainSymbol, TerrainTarget);
    if (T3dObject.HasRoadSet)
        for (size_t i = 0; i < T3dObject.RoadModels.size(); ++i)
            WriteNode("Road" + std::to_string(i), RoadSymbol, RoadTarget);
    EndSection("visual_scene");
    EndSection("library_visual_scenes");
    StartSection("scene");
    WriteToFile("<instance_visual_scene url=\"#VialtroScene\"/>");
    EndSection("scene");
    EndSection("COLLADA");
}

// A null terrain is written as a geometry with zero counts rather than left out, because
// WriteT3dObject writes the "Terrain" node regardless and its url needs a target.
void TT3dDAEExporter::WriteTerrain(std::string_view Name, const TTerrain* Terrain)
{
    const size_t n = Terrain ? Terrain->T3dVertices.size() : 0;
    BeginGeometry(Name);
    BeginPositions(Name, n);
    for (size_t i = 0; i < n; ++i) {
        // Pos holds east, height, north. A vertex (10, 2, 30) is therefore passed on as east 10,
        // north 30, height 2.
        const double* p = Terrain->T3dVertices[i].Pos;
        WritePosition(p[0], p[2], p[1]);
    }
    EndPositions(Name, n);
    BeginNormals(Name, n);
    if (Terrain)
        for (const auto& v : TerrainVertexNormals(*Terrain))
            WriteNormal(v);
    EndNormals(Name, n);
    WriteVertices(Name);
    // Only triangles whose corners all have a vertex are written.
    size_t count = 0;
    if (Terrain)
        for (int32_t i = 0, k = Terrain->TriangleCount(); i < k; ++i) {
            const auto& p = Terrain->GetTriangle(i).Points;
            // Each test adds 0 or 1. The count stands in an attribute ahead of the indices, so it
            // has to be known first, and the loop below must apply the very same test for the two
            // to agree.
            count += p[0] >= 0 && p[1] >= 0 && p[2] >= 0 && size_t(p[0]) < n && size_t(p[1]) < n && size_t(p[2]) < n;
        }
    BeginTriangles(Name, TerrainSymbol, count);
    if (Terrain)
        for (int32_t i = 0, k = Terrain->TriangleCount(); i < k; ++i) {
            const auto& p = Terrain->GetTriangle(i).Points;
            // The second and third corners change places, which reverses the winding: corners 4,
            // 7, 9 are written as 4 9 7. WriteRoad keeps the stored order of its triangles.
            if (p[0] >= 0 && p[1] >= 0 && p[2] >= 0 && size_t(p[0]) < n && size_t(p[1]) < n && size_t(p[2]) < n)
                WriteTriangle(p[0], p[2], p[1]);
        }
    EndTriangles();
    EndGeometry();
}

// Follows the same sequence as WriteTerrain, over the model's T3dVertices, but the triangles keep
// their corner order.
void TT3dDAEExporter::WriteRoad(std::string_view Name, const TCSectionList& CSectionList)
{
    const size_t n = CSectionList.T3dVertices.size();
    BeginGeometry(Name);
    BeginPositions(Name, n);
    for (const TT3dRoadVertex& v : CSectionList.T3dVertices)
        WritePosition(v.Pos.X, v.Pos.Z, v.Pos.Y);
    EndPositions(Name, n);
    BeginNormals(Name, n);
    for (const auto& v : RoadVertexNormals(CSectionList))
        WriteNormal(v);
    EndNormals(Name, n);
    WriteVertices(Name);
    // Used both for counting and for writing, so the count attribute cannot drift from the number
    // of triangles that follow.
    const auto inside = [n](const TCSectionTriangle& t) {
        return t.V[0] >= 0 && t.V[1] >= 0 && t.V[2] >= 0 && size_t(t.V[0]) < n && size_t(t.V[1]) < n &&
               size_t(t.V[2]) < n;
    };
    size_t count = 0;
    for (const TCSectionTriangle& t : CSectionList.CSectionTriangles)
        count += inside(t);
    BeginTriangles(Name, RoadSymbol, count);
    for (const TCSectionTriangle& t : CSectionList.CSectionTriangles)
        if (inside(t))
            WriteTriangle(t.V[0], t.V[1], t.V[2]);
    EndTriangles();
    EndGeometry();
}

// Collects the two libraries in one string and hands it over in a single call. The indentation is
// therefore written out here as a number of spaces for each line.
void TT3dDAEExporter::WriteEffectsMaterials()
{
    std::string b;
    const auto line = [&b](int Spaces, std::string_view Text) {
        b.append(size_t(Spaces), ' ');
        b += Text;
        b += '\r';
    };
    // Only the ambient and diffuse colours differ between the effects; specular, shininess and
    // reflective are the same for both.
    const auto effect = [&line](std::string_view Id, std::string_view Ambient, std::string_view Diffuse) {
        line(4, "<effect id=\"" + std::string(Id) + "\">");
        line(6, "<profile_COMMON>");
        line(8, "<technique sid=\"common\">");
        line(10, "<phong>");
        const auto colour = [&line](std::string_view Tag, std::string_view Inner) {
            line(12, "<" + std::string(Tag) + ">");
            line(14, Inner);
            line(12, "</" + std::string(Tag) + ">");
        };
        colour("ambient", "<color>" + std::string(Ambient) + "</color>");
        colour("diffuse", "<color>" + std::string(Diffuse) + "</color>");
        colour("specular", "<color>1 1 1 1</color>");
        colour("shininess", "<float>10</float>");
        colour("reflective", "<color>0 0 0 1</color>");
        line(10, "</phong>");
        line(8, "</technique>");
        line(6, "</profile_COMMON>");
        line(4, "</effect>");
    };
    line(2, "<library_effects>");
    // This effect is red despite its id. The other one takes its colour from the id, as fractions
    // of 255: 138 / 255 = 0.541176, 8 / 255 = 0.0313725 and 110 / 255 = 0.431373.
    effect("ColorEffectR0G0B0", "0.7 0 0 1", "1 0 0 1");
    effect("ColorEffectR138G8B110", "0.541176 0.0313725 0.431373 1", "0.541176 0.0313725 0.431373 1");
    line(2, "</library_effects>");
    line(2, "<library_materials>");
    for (const char* id : {"ColorEffectR0G0B0", "ColorEffectR138G8B110"}) {
        // The ids built here are the ones TerrainTarget and RoadTarget name.
        const std::string m = std::string(id) + "-material";
        line(4, "<material id=\"" + m + "\" name=\"" + m + "\">");
        line(6, "<instance_effect url=\"#" + std::string(id) + "\"/>");
        line(4, "</material>");
    }
    line(2, "</library_materials>");
    WriteToFile(b);
}

// Places one geometry in the scene. The Name must be the one its geometry was written under, and
// the Symbol the one given to BeginTriangles, since readers join the parts by these texts.
void TT3dDAEExporter::WriteNode(std::string_view Name, std::string_view Symbol, std::string_view Target)
{
    const std::string node = "Node-" + std::string(Name);
    StartSection("node " + Quoted("id", node) + " " + Quoted("name", node));
    StartSection("instance_geometry " + Quoted("url", "#geom-" + std::string(Name)));
    StartSection("bind_material");
    StartSection("technique_common");
    WriteToFile("<instance_material " + Quoted("symbol", Symbol) + " " + Quoted("target", "#" + std::string(Target)) +
                "/>");
    EndSection("technique_common");
    EndSection("bind_material");
    EndSection("instance_geometry");
    EndSection("node");
}

// The "geom-" id is the stem of all ids in the geometry: for "Road0" they are
// geom-Road0-positions, geom-Road0-normals and geom-Road0-vertices, with "-array" added for the
// number arrays.
void TT3dDAEExporter::BeginGeometry(std::string_view Name)
{
    StartSection("geometry " + Quoted("id", "geom-" + std::string(Name)) + " " + Quoted("name", Name));
    StartSection("mesh");
}

void TT3dDAEExporter::EndGeometry()
{
    EndSection("mesh");
    EndSection("geometry");
}

// Leaves the source and its float_array open for the WritePosition calls; EndPositions closes
// both. Count is in vertices and the attribute in numbers, so 4 vertices give 12, and exactly
// Count positions must follow.
void TT3dDAEExporter::BeginPositions(std::string_view Name, size_t Count)
{
    const std::string id = "geom-" + std::string(Name) + "-positions";
    StartSection("source " + Quoted("id", id));
    StartSection("float_array " + Quoted("id", id + "-array") + " " + Quoted("count", CountText(3 * Count)));
}

void TT3dDAEExporter::WritePosition(double East, double North, double Height)
{
    // East and north get 8 decimals, the height 3. The blank at the end keeps the last number
    // apart from the first one of the next position.
    std::string l;
    AppendFixed(l, East, 8, 8);
    l += ' ';
    AppendFixed(l, North, 8, 8);
    l += ' ';
    AppendFixed(l, Height, 3, 8);
    l += ' ';
    WriteToFile(l);
}

// Closes the open float_array, describes it as Count groups of three numbers and closes the
// source. Positions and normals share it, since both have a stride of 3.
void TT3dDAEExporter::WriteAccessor(std::string_view Array, size_t Count)
{
    EndSection("float_array");
    StartSection("technique_common");
    StartSection("accessor " + Quoted("source", "#" + std::string(Array)) + " " + Quoted("count", CountText(Count)) +
                 " stride=\"3\"");
    for (const char* c : {"X", "Y", "Z"})
        WriteToFile("<param name=\"" + std::string(c) + "\" type=\"float\"/>");
    EndSection("accessor");
    EndSection("technique_common");
    EndSection("source");
}

void TT3dDAEExporter::EndPositions(std::string_view Name, size_t Count)
{
    WriteAccessor("geom-" + std::string(Name) + "-positions-array", Count);
}

void TT3dDAEExporter::BeginNormals(std::string_view Name, size_t Count)
{
    const std::string id = "geom-" + std::string(Name) + "-normals";
    StartSection("source " + Quoted("id", id));
    StartSection("float_array " + Quoted("id", id + "-array") + " " + Quoted("count", CountText(3 * Count)));
}

void TT3dDAEExporter::WriteNormal(const polyra::vcTVector3& N)
{
    std::string l;
    for (double c : N.Coords) {
        // Two decimals make the written normal only nearly unit: (0.7071, 0.7071, 0) becomes 0.71
        // 0.71 0.00, about 1.004 long.
        AppendFixed(l, c, 2);
        l += ' ';
    }
    WriteToFile(l);
}

void TT3dDAEExporter::EndNormals(std::string_view Name, size_t Count)
{
    WriteAccessor("geom-" + std::string(Name) + "-normals-array", Count);
}

// Joins positions and normals under one index, so normal i belongs to position i and a triangle
// corner needs a single number.
void TT3dDAEExporter::WriteVertices(std::string_view Name)
{
    const std::string g = "geom-" + std::string(Name);
    StartSection("vertices " + Quoted("id", g + "-vertices"));
    WriteToFile("<input semantic=\"POSITION\" " + Quoted("source", "#" + g + "-positions") + "/>");
    WriteToFile("<input semantic=\"NORMAL\" " + Quoted("source", "#" + g + "-normals") + "/>");
    EndSection("vertices");
}

// With one input at offset 0, the list holds three indices per triangle. The "p" element stays
// open for the WriteTriangle calls until EndTriangles.
void TT3dDAEExporter::BeginTriangles(std::string_view Name, std::string_view Symbol, size_t Count)
{
    StartSection("triangles " + Quoted("material", Symbol) + " " + Quoted("count", CountText(Count)));
    WriteToFile("<input semantic=\"VERTEX\" source=\"#geom-" + std::string(Name) + "-vertices\" offset=\"0\"/>");
    StartSection("p");
}

void TT3dDAEExporter::WriteTriangle(int32_t A, int32_t B, int32_t C)
{
    std::string l;
    for (int32_t i : {A, B, C}) {
        AppendInteger(l, i);
        l += ' ';
    }
    WriteToFile(l);
}

void TT3dDAEExporter::EndTriangles()
{
    EndSection("p");
    EndSection("triangles");
}

}  // namespace vialtro

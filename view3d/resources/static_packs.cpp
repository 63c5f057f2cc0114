/*
 * Generates the contents of resource packs in code: shader texts, line patterns, encoder option
 * blocks, lamp models in the 3D Studio format and noise-based textures. Two functions fill a pack,
 * one with the common data and one with the static textures; both write each item to a memory
 * stream and store it under a path name. The lists of texture names drive the loops, and each
 * listed name needs a matching case in the function that makes the picture. Pictures depend only
 * on their parameters and fixed seeds, so repeated runs ask for the same noise.
 */
#include "view3d/resources/static_packs.h"

#include "core/error.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/colors.h"
#include "engine/image_files.h"
#include "engine/noise.h"
#include "engine/surface.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstring>

namespace vialtro {

using namespace polyra;

namespace {

// The chunks of a 3D Studio file, each an id, its whole length and its data.
class TChunks3ds {
public:
    // The finished file once each Begin has had its End.
    std::vector<uint8_t> Bytes;
    // Opens a chunk inside the one that is open, if any. The length is not yet known, so four zero
    // bytes hold its place until End.
    void Begin(uint16_t Id)
    {
        Starts.push_back(Bytes.size());
        Put(&Id, 2);
        const uint32_t zero = 0;
        Put(&zero, 4);
    }
    void End()
    {
        // The length counts the six header bytes and all nested chunks: a chunk with a single Word
        // has length 8. It goes two bytes past the start, just behind the id.
        const uint32_t length = uint32_t(Bytes.size() - Starts.back());
        std::memcpy(Bytes.data() + Starts.back() + 2, &length, 4);
        Starts.pop_back();
    }
    void Word(uint16_t V) { Put(&V, 2); }
    void DWord(uint32_t V) { Put(&V, 4); }
    void Float(float V) { Put(&V, 4); }
    // Includes the terminating zero, which the format uses to find a string's end.
    void Text(const std::string& S) { Put(S.c_str(), S.size() + 1); }
    void Put(const void* P, size_t N)
    {
        const auto* b = static_cast<const uint8_t*>(P);
        Bytes.insert(Bytes.end(), b, b + N);
    }

private:
    // Offsets into Bytes of the chunks still open, innermost last. Offsets stay valid when Bytes
    // grows and moves, where pointers would not.
    std::vector<size_t> Starts;
};

// Two opposite corners; each first coordinate must be the smaller one, or the faces written by
// WriteBox turn inside out. Material must equal a name given to WriteMaterial.
struct TBox {
    const char* Name;
    const char* Material;
    float X0, Y0, Z0, X1, Y1, Z1;
};

// A box mesh in file axes (z up) with its mapping and one material.
void WriteBox(TChunks3ds& W, const TBox& B)
{
    W.Begin(0x4000);
    W.Text(B.Name);
    W.Begin(0x4100);
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 is above corner i. The mapping and the face table below rely on this numbering.
    const float v[8][3] = {{B.X0, B.Y0, B.Z0}, {B.X1, B.Y0, B.Z0}, {B.X1, B.Y1, B.Z0}, {B.X0, B.Y1, B.Z0},
                           {B.X0, B.Y0, B.Z1}, {B.X1, B.Y0, B.Z1}, {B.X1, B.Y1, B.Z1}, {B.X0, B.Y1, B.Z1}};
    W.Begin(0x4110);
    W.Word(8);
    for (const auto& p : v)
        for (float c : p)
            W.Float(c);
    W.End();
    W.Begin(0x4140);
    W.Word(8);
    for (int i = 0; i < 8; ++i) {
        // Gives (0, 0), (1, 0), (1, 1), (0, 1) for corners 0 to 3, and the same again for the top
        // ring.
        W.Float(i % 4 == 1 || i % 4 == 2 ? 1.0f : 0.0f);
        W.Float(i % 4 >= 2 ? 1.0f : 0.0f);
    }
    W.End();
    // Two triangles a side, wound so that the normals point outward by the right-hand rule. For
    // example 0, 2, 1 on the bottom faces down and 4, 5, 6 on the top faces up.
    static constexpr uint16_t faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    W.Begin(0x4120);
    W.Word(12);
    for (const auto& f : faces) {
        for (uint16_t i : f)
            W.Word(i);
        // Face flags: the three low bits mark all three edges as visible.
        W.Word(7);
    }
    // Nested in the face chunk, since it assigns the material by face index; all twelve faces are
    // listed.
    W.Begin(0x4130);
    W.Text(B.Material);
    W.Word(12);
    for (uint16_t i = 0; i < 12; ++i)
        W.Word(i);
    W.End();
    W.End();
    W.End();
    W.End();
}

// Writes the name that boxes refer to, a diffuse colour in bytes and, if Map is not null, a
// texture file at 100 percent strength.
void WriteMaterial(TChunks3ds& W, const char* Name, uint8_t R, uint8_t G, uint8_t B, const char* Map)
{
    W.Begin(0xAFFF);
    W.Begin(0xA000);
    W.Text(Name);
    W.End();
    W.Begin(0xA020);
    W.Begin(0x0011);
    const uint8_t rgb[3] = {R, G, B};
    W.Put(rgb, 3);
    W.End();
    W.End();
    if (Map) {
        W.Begin(0xA200);
        W.Begin(0x0030);
        W.Word(100);
        W.End();
        W.Begin(0xA300);
        W.Text(Map);
        W.End();
        W.End();
    }
    W.End();
}

void SetPixelRGBA(vcTSurface& S, int32_t X, int32_t Y, double R, double G, double B, double A)
{
    // The finite test comes first because clamp would let NaN through. Infinity also becomes 0
    // here, not 1.
    auto c = [](double V) { return std::clamp(std::isfinite(V) ? V : 0.0, 0.0, 1.0); };
    *reinterpret_cast<uint32_t*>(S.GetPixelOffset(X, Y)) = vcPackARGBf(c(R), c(G), c(B), c(A));
}

// A tiling noise picture in a base colour: Variation of the brightness.
std::unique_ptr<vcTSurface> NoiseImage(int32_t Side, int32_t Period, int32_t Octaves, vcTColor3 Base,
                                       double Variation, uint32_t Seed)
{
    auto s = std::make_unique<vcTSurface>(Side, Side, 32, true);
    // Seed, octaves and period are shared settings of the noise functions, so all three are set
    // before sampling.
    vcInitNoise(Seed);
    vcSetNoiseOctaves(Octaves);
    vcSetNoisePeriod(Period);
    // The side covers exactly Period noise units, so the pixel after the last would equal the
    // first and the picture tiles. A side of 256 with period 8 has 32 pixels per unit.
    const double scale = double(Period) / Side;
    for (int32_t y = 0; y < Side; ++y)
        for (int32_t x = 0; x < Side; ++x) {
            const double n = vcFractalNoise2(x * scale, y * scale);
            // Noise of 0.5 keeps the base colour; a Variation of 0.25 spreads the factor from 0.75
            // to 1.25 for noise from 0 to 1. SetPixelRGBA clamps channels that go past 1.
            const double f = 1 + Variation * (2 * n - 1);
            SetPixelRGBA(*s, x, y, Base.R * f, Base.G * f, Base.B * f, 1);
        }
    return s;
}

// Blades of grass as vertical strokes whose alpha the noise thins out.
std::unique_ptr<vcTSurface> GrassBlades(vcTColor3 Base, bool Fringe, uint32_t Seed)
{
    auto s = std::make_unique<vcTSurface>(64, 64, 32, true);
    vcInitNoise(Seed);
    vcSetNoiseOctaves(3);
    vcSetNoisePeriod(16);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            // The second coordinate is constant, so a column has one noise value from top to
            // bottom, which makes the strokes. The 64 columns span 32 units, two whole periods, so
            // the picture also joins sideways.
            const double n = vcFractalNoise2(x / 2.0, 0.5);
            // The fringe variant has more uneven tips: noise 0.5 gives a height of 0.7 instead of
            // 0.8, and noise 0 gives 0.4 instead of 0.6.
            const double height = Fringe ? 0.4 + 0.6 * n : 0.6 + 0.4 * n;
            const double fromBottom = (63 - y) / 63.0;
            // Row 63 is the bottom, fully opaque; alpha falls to about a half at the tip and is 0
            // above it. The division is reached only with height above fromBottom, which is at
            // least 0, so height is positive there.
            const double alpha = fromBottom < height ? 1.0 - 0.5 * fromBottom / height : 0.0;
            const double f = 0.7 + 0.6 * n;
            SetPixelRGBA(*s, x, y, Base.R * f, Base.G * f, Base.B * f, alpha);
        }
    return s;
}

// Name serves twice: the save options are derived from it, and it is the entry's path in the pack.
// Changing an extension can therefore change how the picture is written.
void StoreSurface(TResourceStream& Pack, const vcTSurface& S, const std::string& Name)
{
    TMemoryStream stream;
    S.SaveToStream(stream, vcSurfaceSaveOptionsFromFileName(Name));
    Pack.Store(stream, Name);
}

void StoreText(TResourceStream& Pack, const std::string& Text, const std::string& Name)
{
    TMemoryStream stream;
    // Only the characters are stored, with no terminating zero.
    stream.WriteBuffer(Text.data(), int32_t(Text.size()));
    Pack.Store(stream, Name);
}

}  // namespace

// Texts 0 and 1 are the vertex and fragment halves of one program and must be changed together:
// both declare FogFactor and use texture coordinates 0 and 1. Any index outside 0 to 2 raises an
// error.
std::string StaticShaderText(int32_t Which)
{
    switch (Which) {
    // FogFactor is 1 without fog and 0 in full fog. With fog from 100 to 300, a point at distance
    // 200 gets 0.5.
    case 0:
        return "// Terrain: two texture layers blended by the vertex colour's alpha.\r\n"
               "varying float FogFactor;\r\n"
               "void main()\r\n"
               "{\r\n"
               "    gl_Position = ftransform();\r\n"
               "    gl_FrontColor = gl_Color;\r\n"
               "    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\r\n"
               "    gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;\r\n"
               "    vec4 eye = gl_ModelViewMatrix * gl_Vertex;\r\n"
               "    FogFactor = clamp((gl_Fog.end - length(eye.xyz)) * gl_Fog.scale, 0.0, 1.0);\r\n"
               "}\r\n";
    // The vertex colour's alpha picks the layer, 0 for Texture0 and 1 for Texture1, and its rgb
    // tints the mix. The output alpha is fixed at 1.
    case 1:
        return "uniform sampler2D Texture0;\r\n"
               "uniform sampler2D Texture1;\r\n"
               "varying float FogFactor;\r\n"
               "void main()\r\n"
               "{\r\n"
               "    vec4 a = texture2D(Texture0, gl_TexCoord[0].st);\r\n"
               "    vec4 b = texture2D(Texture1, gl_TexCoord[1].st);\r\n"
               "    vec4 c = mix(a, b, gl_Color.a) * vec4(gl_Color.rgb, 1.0);\r\n"
               "    gl_FragColor = vec4(mix(gl_Fog.color.rgb, c.rgb, FogFactor), 1.0);\r\n"
               "}\r\n";
    // Turns the picture grey by the usual luminance weights, which sum to 1 so that white stays
    // white, then applies the vertex colour. The picture's alpha is kept.
    case 2:
        return "uniform sampler2D Image;\r\n"
               "void main()\r\n"
               "{\r\n"
               "    vec4 c = texture2D(Image, gl_TexCoord[0].st);\r\n"
               "    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));\r\n"
               "    gl_FragColor = vec4(l, l, l, c.a) * gl_Color;\r\n"
               "}\r\n";
    default:
        throw EVialtroError("List index out of bounds (" + std::to_string(Which) + ")");
    }
}

std::string RoadLinePatternText()
{
    // Each pattern is a starred name with a description, then a line of numbers. After the first
    // five, positive numbers are dashes and negative ones gaps: 3, -9 repeats every 12 m. The
    // continuous line has none.
    return ";; Road line patterns: dashes of road markings in metres\r\n"
           "*CONTINUOUS, Continuous line\r\n"
           "0, 0, 0, 0, 1\r\n"
           "*DASHED3-3, Dashes of 3 m with gaps of 3 m\r\n"
           "0, 0, 0, 0, 1, 3, -3\r\n"
           "*DASHED3-9, Dashes of 3 m with gaps of 9 m\r\n"
           "0, 0, 0, 0, 1, 3, -9\r\n"
           "*DASHED1-1, Dashes of 1 m with gaps of 1 m\r\n"
           "0, 0, 0, 0, 1, 1, -1\r\n"
           "*DASHED6-6, Dashes of 6 m with gaps of 6 m\r\n"
           "0, 0, 0, 0, 1, 6, -6\r\n";
}

// Returns 64 bytes. Quality is meant for 0 to 10, as the caller passes; from 26 on, ten times the
// quality no longer fits a byte and would wrap.
std::vector<uint8_t> VideoCompressOptionBlock(int32_t Quality)
{
    // An option block of the encoder: a tag, the quality and a key-frame
    // interval, then reserved bytes.
    std::vector<uint8_t> block = {'W', 'M', 'V', '9', uint8_t(Quality), 0, 0, 0, 30, 0, 0, 0};
    // Must come before the next line: the list above fills only indexes 0 to 11, so index 12
    // exists only after this.
    block.resize(64, 0);
    block[12] = uint8_t(10 * Quality);
    return block;
}

// These names also appear as texture maps in the materials of LampModelBytes, and each needs a
// case in LampTexture.
const std::vector<std::string>& LampTextureNames()
{
    static const std::vector<std::string> names = {"Lamp1Metal.bmp", "Lamp1Glass.bmp"};
    return names;
}

// Raises an error for an unlisted name, so a name added to the list without a picture stops the
// filling of the pack.
std::unique_ptr<vcTSurface> LampTexture(const std::string& Name)
{
    if (Name == "Lamp1Metal.bmp")
        return NoiseImage(64, 8, 3, {0.55, 0.56, 0.6}, 0.15, 11);
    if (Name == "Lamp1Glass.bmp")
        return NoiseImage(32, 4, 2, {1, 0.95, 0.8}, 0.05, 12);
    throw EVialtroError("File " + Name + " not found");
}

// A track of one key at frame 0: the values after the angle (rotation only).
void WriteStillTrack(TChunks3ds& W, uint16_t Id, std::initializer_list<float> Values)
{
    W.Begin(Id);
    // Ten bytes of track header, then the key count 1, the frame number 0 and the key's own flags.
    // A position track thus comes to 38 bytes with its chunk header, and a rotation track, with an
    // angle and three axis values, to 42.
    for (int i = 0; i < 5; ++i)
        W.Word(0);
    W.DWord(1);
    W.DWord(0);
    W.Word(0);
    for (float v : Values)
        W.Float(v);
    W.End();
}

// The key-frame node of a mesh (or of the dummy root, Mesh "$$$DUMMY"), at
// rest: no move, no turn, unit scale.
void WriteStillNode(TChunks3ds& W, uint16_t Id, const char* Mesh, uint16_t Parent, const char* Name = nullptr)
{
    W.Begin(0xB002);
    W.Begin(0xB030);
    W.Word(Id);
    W.End();
    W.Begin(0xB010);
    W.Text(Mesh);
    W.Word(0);
    W.Word(0);
    // The id of the parent node; 0xFFFF marks a node without one.
    W.Word(Parent);
    W.End();
    // Only the dummy root gets an instance name, as it has no mesh to name it.
    if (Name) {
        W.Begin(0xB011);
        W.Text(Name);
        W.End();
    }
    W.Begin(0xB013);
    for (int i = 0; i < 3; ++i)
        W.Float(0);
    W.End();
    WriteStillTrack(W, 0xB020, {0, 0, 0});
    WriteStillTrack(W, 0xB021, {0, 0, 0, 0});
    WriteStillTrack(W, 0xB022, {1, 1, 1});
    W.End();
}

// Builds the whole file for one level of detail, with geometry first and the node tree after it.
// The same boxes feed both parts, so each mesh gets exactly one node. A level below 0 acts as 0,
// one above 2 as 2.
std::vector<uint8_t> LampModelBytes(int32_t Level)
{
    // Centimetres, as the road model scales its lamps.
    // Level 0: post, arm and head; level 1: post and head; level 2: the post.
    std::vector<TBox> boxes = {{"Post", "Metal", -10, -10, 0, 10, 10, 800}};
    if (Level <= 0)
        boxes.push_back({"Arm", "Metal", -5, -150, 780, 5, 10, 795});
    if (Level <= 1)
        boxes.push_back({"Head", "Glass", -20, -190, 760, 20, -110, 780});
    TChunks3ds w;
    w.Begin(0x4D4D);
    w.Begin(0x3D3D);
    w.Begin(0x0100);
    w.Float(1);
    w.End();
    WriteMaterial(w, "Metal", 140, 142, 150, "Lamp1Metal.bmp");
    WriteMaterial(w, "Glass", 255, 240, 200, "Lamp1Glass.bmp");
    for (const TBox& b : boxes)
        WriteBox(w, b);
    // Closes the geometry part, so that the node tree becomes its sibling within the main chunk.
    w.End();
    // One root holds the meshes, so that the model is one object.
    w.Begin(0xB000);
    w.Begin(0xB00A);
    w.Word(5);
    w.Text("Lamp1");
    w.DWord(100);
    w.End();
    w.Begin(0xB008);
    w.DWord(0);
    w.DWord(100);
    w.End();
    WriteStillNode(w, 0, "$$$DUMMY", 0xFFFF, "Lamp1");
    // Ids start at 1 because the root took 0, which is also the parent given here. The node finds
    // its mesh by name, so box names must differ from each other.
    for (size_t i = 0; i < boxes.size(); ++i)
        WriteStillNode(w, uint16_t(i + 1), boxes[i].Name, 0);
    w.End();
    w.End();
    return w.Bytes;
}

// Stores 20 entries: three shaders, eleven option blocks, three lamp models, two lamp textures and
// the line patterns.
void StoreCommonDataEntries(TResourceStream& Pack)
{
    StoreText(Pack, StaticShaderText(0), "T3d\\Shaders\\GLSL\\Shader1v.txt");
    StoreText(Pack, StaticShaderText(1), "T3d\\Shaders\\GLSL\\Shader1p.txt");
    StoreText(Pack, StaticShaderText(2), "T3d\\Shaders\\GLSL\\Monop.txt");
    for (int32_t n = 0; n <= 10; ++n) {
        const std::vector<uint8_t> block = VideoCompressOptionBlock(n);
        TMemoryStream stream;
        stream.WriteBuffer(block.data(), int32_t(block.size()));
        Pack.Store(stream, "T3d\\Video\\CompressOptions\\ATI\\Options WMV9 (Quality " + std::to_string(n) + ").dat");
    }
    for (int32_t level = 0; level < 3; ++level) {
        const std::vector<uint8_t> bytes = LampModelBytes(level);
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), int32_t(bytes.size()));
        Pack.Store(stream, "T3d\\Objects\\Lamp1-L" + std::to_string(level) + ".3ds");
    }
    // Stored in the same folder as the models, whose materials name the textures without a path.
    for (const std::string& name : LampTextureNames())
        StoreSurface(Pack, *LampTexture(name), "T3d\\Objects\\" + name);
    StoreText(Pack, RoadLinePatternText(), "T3d\\Misc\\RoadLinePatterns.pat");
}

// The order in which StoreStaticTextures fills the pack. The 22 names are the 18 recipes and four
// grass-blade pictures of CreateStaticTexture, and the spelling must match exactly.
const std::vector<std::string>& StaticTextureNames()
{
    static const std::vector<std::string> names = {
        "Sky\\Moon.bmp",
        "Terrain\\Grass1Blurred.bmp",
        "Terrain\\Grass1Detail.bmp",
        "Terrain\\Grass2Blurred.bmp",
        "Terrain\\Grass2Detail.bmp",
        "Terrain\\Dirt1.bmp",
        "Terrain\\Dirt2.bmp",
        "Terrain\\Rock1.bmp",
        "Terrain\\Rock2.bmp",
        "Terrain\\GrassBladesDarkBlurred.tga",
        "Terrain\\GrassBladesDarkBlurredF.tga",
        "Terrain\\GrassBladesLightBlurred.tga",
        "Terrain\\GrassBladesLightBlurredF.tga",
        "Road\\Asphalt1.bmp",
        "Road\\Cement1.bmp",
        "Road\\Cement2.bmp",
        "Road\\Cement3.bmp",
        "Road\\Cement4.bmp",
        "Road\\Cement5.bmp",
        "Road\\Dirt6.bmp",
        "Road\\Dirt5.bmp",
        "Road\\Metal1.bmp"};
    return names;
}

std::unique_ptr<vcTSurface> CreateStaticTexture(const std::string& Name)
{
    struct TRecipe {
        const char* Name;
        int32_t Side, Period, Octaves;
        vcTColor3 Base;
        double Variation;
    };
    // A row's position is also its noise seed, so inserting, removing or moving a row changes the
    // pictures of others. New rows at the end leave the existing ones as they are.
    static const TRecipe recipes[] = {
        {"Sky\\Moon.bmp", 256, 8, 6, {0.75, 0.75, 0.73}, 0.35},
        {"Terrain\\Grass1Blurred.bmp", 256, 8, 4, {0.32, 0.45, 0.2}, 0.25},
        {"Terrain\\Grass1Detail.bmp", 256, 32, 5, {0.5, 0.55, 0.45}, 0.4},
        {"Terrain\\Grass2Blurred.bmp", 256, 8, 4, {0.4, 0.47, 0.22}, 0.25},
        {"Terrain\\Grass2Detail.bmp", 256, 32, 5, {0.55, 0.55, 0.45}, 0.4},
        {"Terrain\\Dirt1.bmp", 256, 16, 5, {0.5, 0.42, 0.32}, 0.3},
        {"Terrain\\Dirt2.bmp", 256, 16, 5, {0.45, 0.38, 0.3}, 0.35},
        {"Terrain\\Rock1.bmp", 256, 16, 6, {0.5, 0.5, 0.48}, 0.45},
        {"Terrain\\Rock2.bmp", 256, 16, 6, {0.45, 0.43, 0.42}, 0.5},
        {"Road\\Asphalt1.bmp", 256, 64, 4, {0.28, 0.28, 0.29}, 0.25},
        {"Road\\Cement1.bmp", 256, 32, 4, {0.66, 0.65, 0.62}, 0.15},
        {"Road\\Cement2.bmp", 256, 32, 4, {0.6, 0.6, 0.58}, 0.2},
        {"Road\\Cement3.bmp", 256, 32, 4, {0.7, 0.69, 0.66}, 0.12},
        {"Road\\Cement4.bmp", 256, 16, 4, {0.62, 0.6, 0.57}, 0.18},
        {"Road\\Cement5.bmp", 256, 16, 4, {0.58, 0.57, 0.55}, 0.22},
        {"Road\\Dirt6.bmp", 256, 16, 5, {0.55, 0.46, 0.34}, 0.3},
        {"Road\\Dirt5.bmp", 256, 16, 5, {0.6, 0.5, 0.38}, 0.3},
        {"Road\\Metal1.bmp", 64, 4, 3, {0.7, 0.72, 0.75}, 0.1},
    };
    // The first recipe gets 1 and the last 18, which stays clear of the blades' seeds 31 to 34.
    uint32_t seed = 1;
    for (const TRecipe& r : recipes) {
        if (Name == r.Name)
            return NoiseImage(r.Side, r.Period, r.Octaves, r.Base, r.Variation, seed);
        ++seed;
    }
    // The blades are the pictures with transparency and have their own generator. The names ending
    // in F take the fringe form with the same base colour as their plain partner.
    if (Name == "Terrain\\GrassBladesDarkBlurred.tga")
        return GrassBlades({0.2, 0.32, 0.12}, false, 31);
    if (Name == "Terrain\\GrassBladesDarkBlurredF.tga")
        return GrassBlades({0.2, 0.32, 0.12}, true, 32);
    if (Name == "Terrain\\GrassBladesLightBlurred.tga")
        return GrassBlades({0.35, 0.5, 0.2}, false, 33);
    if (Name == "Terrain\\GrassBladesLightBlurredF.tga")
        return GrassBlades({0.35, 0.5, 0.2}, true, 34);
    throw EVialtroError("File " + Name + " not found");
}

// An error for one name leaves the entries stored before it in the pack, as nothing here takes
// them back.
void StoreStaticTextures(TResourceStream& Pack)
{
    for (const std::string& name : StaticTextureNames())
        StoreSurface(Pack, *CreateStaticTexture(name), name);
}

}  // namespace vialtro

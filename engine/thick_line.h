#pragma once
// TThickLine strokes a plane polyline of any width into triangles: one quad
// per segment, joins (none, butt, miter with a limit of twice the width,
// bevel, round), caps at the ends of open lines (butt, axis-aligned,
// triangular, square, round), texture coordinates for a line texture and a
// separate round-join texture, and the outline segments of the stroke's
// border. Left and right are seen along the direction of travel with y up.
//
// Configure, add vertices and Compose; any change invalidates and the next
// Compose rebuilds the whole output. The output arrays keep their capacity.
// Texture coordinates are kept beside the records, only for a line with a
// line texture: without one every coordinate would be not-a-number.
#include "engine/list_of_vector2.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace polyra {

enum TThickLineJoinStyle : uint8_t { jsNone, jsButt, jsMiter, jsBevel, jsRound };
enum TThickLineCapStyle : uint8_t { csButt, csAxisAligned, csTriangular, csSquare, csRound };
enum TThickLineCapAlignment : uint8_t { caMajor, caHorizontal, caVertical };
enum TThickLineTextureMode : uint8_t { tmSingle, tmSeparate };

struct TThickLineQuad {
    // 0 left start, 1 right start, 2 right end, 3 left end.
    std::array<int32_t, 4> Indices{};
};

// Sixteen bytes: a long line's triangles are most of what it writes.
struct TThickLineTriangle {
    std::array<int32_t, 3> Indices{};
    uint8_t TexIndex = 0;  // 0 the line texture, 1 the round-join texture
    // Edge k, from corner k to corner (k + 1) mod 3, lies on the border.
    std::array<bool, 3> Edges{};
};

struct TThickLineLine {
    std::array<int32_t, 2> Indices{};
};

struct TThickLineTexture {
    int32_t Width = 0, Height = 0;  // texels
    vcTVector2i ImagePos{}, ImageSize{};
};

// The stroke settings a plain and a dashed thick line share, with their
// rules of invalidation.
class TThickLineSettings {
public:
    double Width() const { return FWidth; }
    void SetWidth(double Value);
    TThickLineJoinStyle JoinStyle() const { return FJoinStyle; }
    void SetJoinStyle(TThickLineJoinStyle Value);
    TThickLineCapStyle CapStyle() const { return FCapStyle; }
    void SetCapStyle(TThickLineCapStyle Value);
    TThickLineCapAlignment CapAlignment() const { return FCapAlignment; }
    void SetCapAlignment(TThickLineCapAlignment Value);
    bool Closed() const { return FClosed; }
    void SetClosed(bool Value);
    // The largest sagitta of round joins and caps.
    double ArcQuality() const { return FArcQuality; }
    void SetArcQuality(double Value);
    TThickLineTextureMode TextureMode() const { return FTextureMode; }
    void SetTextureMode(TThickLineTextureMode Value);
    const TThickLineTexture& TextureLine() const { return FTextureLine; }
    void SetTextureLine(const TThickLineTexture& Value);
    const TThickLineTexture& TextureJoinRound() const { return FTextureJoinRound; }
    // Raises "Round join image must be rectangular" for a sub-image that is
    // not square, storing nothing.
    void SetTextureJoinRound(const TThickLineTexture& Value);
    bool TextureScaled() const { return FTextureScaled; }
    void SetTextureScaled(bool Value);
    bool Invalidated() const { return FInvalidated; }
    void Invalidate() { FInvalidated = true; }

protected:
    explicit TThickLineSettings(TThickLineTextureMode Mode) : FTextureMode(Mode) {}

    double FWidth = 1;
    TThickLineJoinStyle FJoinStyle = jsMiter;
    TThickLineCapStyle FCapStyle = csButt;
    TThickLineCapAlignment FCapAlignment = caMajor;
    bool FClosed = false;
    double FArcQuality = 0.1;
    TThickLineTextureMode FTextureMode;
    TThickLineTexture FTextureLine{};
    TThickLineTexture FTextureJoinRound{};
    bool FTextureScaled = true;
    bool FInvalidated = true;

    bool RoundActive() const { return FJoinStyle == jsRound || FCapStyle == csRound; }
};

class TThickLine : public TThickLineSettings {
public:
    TThickLine();

    void AddVertex(const vcTVector2& P);
    // Rebuilds the output when invalidated; fewer than two distinct
    // vertices leave the line invalidated and the output as it was.
    void Compose();
    // Whether P lies in an output triangle (the output must be composed).
    bool ContainsPoint(const vcTVector2& P) const;

    // Texture parameters (not-a-number without a line texture).
    double TexC = 0, TexL = 0, TexR = 0;
    vcTVector2 TexScale{};
    vcTVector2 TexRoundC{};
    double TexRoundScale = 0;

    std::vector<vcTVector2> Vertices;  // the polyline
    std::vector<double> TexCoords;     // V of each vertex (one more when closed)
    std::vector<TThickLineQuad> Quads;
    // The output. Mesh vertices 0 .. n - 1 are the polyline's vertices.
    std::vector<vcTVector2> MeshVertices;
    std::vector<TThickLineTriangle> Triangles;
    std::vector<TThickLineLine> Lines;
    // The corners' texture coordinates of each quad and of each triangle,
    // with a line texture; empty without one.
    std::vector<std::array<vcTVector2, 4>> QuadTexCoords;
    std::vector<std::array<vcTVector2, 3>> TriangleTexCoords;
    // Whether the last composition had a line texture (TextureLine of a
    // non-zero size), and so texture coordinates.
    bool Textured() const { return FTextured; }
    int32_t VertexCount() const { return int32_t(Vertices.size()); }
    int32_t MeshVertexCount() const { return int32_t(MeshVertices.size()); }
    int32_t TriangleCount() const { return int32_t(Triangles.size()); }
    int32_t LineCount() const { return int32_t(Lines.size()); }
    int32_t QuadCount() const { return int32_t(Quads.size()); }

private:
    struct TArcVertex {
        vcTVector2 Pos, TexCoord;
    };
    std::vector<TArcVertex> ArcVertices;
    bool FTextured = false;

    // The composition after the texture parameters and the duplicates, with
    // or without texture coordinates.
    template <bool WithTexture>
    class TComposer;

    void ComposeTextureParameters();
};

// Triangles in the current colour, and the outline as lines.
void DrawThickLineTriangles(const TThickLine& Line);
void DrawThickLineOutline(const TThickLine& Line);
// The points of Points to stroke: all, or all but the last when an open
// list's last point repeats its first (Closed then becomes true).
int32_t vcStrokedPointCount(const TListOfVector2& Points, bool& Closed);
// Strokes Points (left as they are: a list whose last point repeats its
// first is stroked as a closed ring without that point).
void DrawThickPolyline(double Width, bool Closed, TThickLineJoinStyle JoinStyle, TThickLineCapStyle CapStyle,
                       const TListOfVector2& Points, bool Outline);
void DrawThickSegment(double Width, TThickLineCapStyle CapStyle, double X1, double Y1, double X2, double Y2,
                      bool Outline);

}  // namespace polyra

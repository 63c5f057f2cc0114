/*
 * Collects the vertices, colours and texture coordinates given between vcBeginFormat and vcEnd in
 * growing global buffers, then draws them in one go. vcEnd converts the positions to fixed point,
 * clips those that lie too far out, computes outcodes, points the assembler registers at the
 * results and runs the banded rasteriser. Composite lines and smooth curves leave that path early
 * and work from an untransformed copy of the points. Colour setters also update the current state
 * and any OpenGL context. Everything rests on shared global state, so primitives cannot be nested
 * or built from several threads at once.
 */
#include "engine/immediate_2d.h"

#include "engine/composite_line.h"
#include "engine/context.h"
#include "engine/curves.h"
#include "engine/far_primitives.h"
#include "engine/current_state.h"
#include "engine/geometry.h"
#include "engine/monk.h"
#include "engine/outcodes.h"
#include "engine/polygon_fill.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_bands.h"
#include "engine/raster_frame.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace polyra {

// The buffers live as long as the process: their blocks go back to the
// system with the pool's own at exit.
vcTImmediateBuffers vcImmediateBuffers;
// The engine's own polygon filler and composite line patterns.
vcTImmediateHandlers vcImmediateHandlers{vcSWFlushPolygon, vcSWResetPolygon, vcSWFillComplexPolygon,
                                         vcDrawCompositeLine};

namespace {

// Counted in elements, not bytes: a full array of 65536 entries grows to 131072.
constexpr int64_t GrowthStep = 65536;

// The block may move, so pointers taken earlier are stale afterwards. Elements are moved as raw
// bytes, which suits only plain data types.
template <class T>
T* Regrow(T* Data, int64_t Capacity)
{
    return static_cast<T*>(MonkReallocMem(Data, uint64_t(Capacity) * sizeof(T)));
}

// A capacity of count + 65536, refused (as an allocation failure) where the
// count would leave 32 bits.
int32_t NextCapacity(int64_t Count)
{
    int64_t capacity = Count + GrowthStep;
    if (capacity > INT32_MAX)
        throw std::bad_alloc();
    return int32_t(capacity);
}

template <class T>
void Append(vcTPoolArray<T>& A, T Value)
{
    if (A.Count > A.Capacity - 1) {
        int32_t capacity = NextCapacity(A.Count);
        // Capacity is raised only after the block has grown, so it does not promise room that is
        // not there.
        A.Data = Regrow(A.Data, capacity);
        A.Capacity = capacity;
    }
    A.Data[A.Count++] = Value;
}

template <class T>
void Append(vcTPoolPairs<T>& A, T X, T Y)
{
    if (A.Count > A.Capacity - 1) {
        int32_t capacity = NextCapacity(A.Count);
        A.X = Regrow(A.X, capacity);
        A.Y = Regrow(A.Y, capacity);
        // One capacity covers both arrays, so it rises only when X and Y have both grown.
        A.Capacity = capacity;
    }
    A.X[A.Count] = X;
    A.Y[A.Count] = Y;
    ++A.Count;
}

// The outputs hold Count entries and two spare ones (the repeated first
// outcode, and the one more position the outcodes code for an odd count).
void GrowOutputs(int32_t Count)
{
    vcTImmediateBuffers& b = vcImmediateBuffers;
    // Widened before adding, so a count close to the 32-bit limit does not overflow.
    int64_t need = int64_t(Count) + 2;
    if (need <= b.OutputCapacity)
        return;
    b.Outcodes = Regrow(b.Outcodes, need);
    b.Positions = Regrow(b.Positions, need);
    // Two values per vertex, enough for coordinate pairs; single coordinates use only the first
    // half.
    b.Coords = Regrow(b.Coords, 2 * need);
    b.OutputCapacity = int32_t(need);
}

void AppendColor(uint32_t Color)
{
    vcCurrentState.Color = Color;
    // Outside a primitive a colour call changes just the current colour. Inside one it adds one
    // entry per call, not per vertex, so a format with vcvfColor needs a colour call for each
    // vertex.
    if (vcImmediateBuffers.Kind != 0)
        Append(vcImmediateBuffers.Colors, Color);
}

// Copies the recorded positions as doubles, before any transformation. A line loop gets its first
// point again at the end, so 4 points become 5 and the consumer can treat it as an open strip.
void CopyPolyline(int32_t Kind)
{
    vcTImmediateBuffers& b = vcImmediateBuffers;
    bool single = b.Format & vcvfVertex2f;
    int32_t n = single ? b.SinglePositions.Count : ((b.Format & vcvfVertex2d) ? b.DoublePositions.Count : 0);
    int32_t total = n + (Kind == vcpmLineLoop && n > 0 ? 1 : 0);
    // The vectors grow but never shrink here; PolylineCount, not their size, tells how many points
    // are valid.
    if (int32_t(b.PolylineX.size()) < total) {
        b.PolylineX.resize(size_t(total));
        b.PolylineY.resize(size_t(total));
    }
    for (int32_t i = 0; i < n; ++i) {
        b.PolylineX[i] = single ? b.SinglePositions.X[i] : b.DoublePositions.X[i];
        b.PolylineY[i] = single ? b.SinglePositions.Y[i] : b.DoublePositions.Y[i];
    }
    if (total > n) {
        b.PolylineX[n] = b.PolylineX[0];
        b.PolylineY[n] = b.PolylineY[0];
    }
    b.PolylineCount = total;
}

// A smooth curve through the polyline: cubic pieces whose tangents at the
// interior points bisect the turn.
void DrawSmoothCurve()
{
    const vcTImmediateBuffers& b = vcImmediateBuffers;
    const int32_t n = b.PolylineCount;
    if (n < 2)
        return;
    // Local copies, because PolylineX and PolylineY are shared and a vcEnd reached while the
    // pieces are drawn could overwrite them through CopyPolyline.
    const std::vector<double> x(b.PolylineX.begin(), b.PolylineX.begin() + n);
    const std::vector<double> y(b.PolylineY.begin(), b.PolylineY.begin() + n);
    std::vector<double> tx(size_t(n), 0.0), ty(size_t(n), 0.0);
    for (int32_t i = 1; i + 1 < n; ++i) {
        double alpha = VectorAngleXY(x[i] - x[i - 1], y[i] - y[i - 1]);
        double beta = VectorAngleXY(x[i] - x[i + 1], y[i] - y[i + 1]);
        // The tangent is perpendicular to the mean of the two angles. With alpha = pi/4 and beta =
        // 3pi/4, m is pi/2 and the tangent (1, 0). With alpha = 7pi/4 and beta = 5pi/4 the mean is
        // 3pi/2, which would point backwards; adding pi gives (1, 0) again.
        double m = (alpha + beta) / 2;
        if (alpha > beta)
            m += M_PI;
        tx[i] = std::sin(m);
        ty[i] = -std::cos(m);
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        // Control points lie a quarter of the chord length along the tangents. The two end points
        // of the curve have no tangent, so the chord's midpoint stands in there; with only two
        // points both controls are the midpoint and the piece is straight.
        double d = std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]) / 4;
        double mx = (x[i] + x[i + 1]) / 2, my = (y[i] + y[i + 1]) / 2;
        double c1x = i == 0 ? mx : x[i] + d * tx[i];
        double c1y = i == 0 ? my : y[i] + d * ty[i];
        double c2x = i + 2 == n ? mx : x[i + 1] - d * tx[i + 1];
        double c2y = i + 2 == n ? my : y[i + 1] - d * ty[i + 1];
        vcBezier(x[i], y[i], c1x, c1y, c2x, c2y, x[i + 1], y[i + 1]);
    }
}

int32_t CoordCount(int32_t Format)
{
    const vcTImmediateBuffers& b = vcImmediateBuffers;
    // The tests run in the same order as in TransformCoords, so that the count checked belongs to
    // the buffer converted when a format sets several of these bits.
    if (Format & vcvfTexCoord1f)
        return b.SingleCoords.Count;
    if (Format & vcvfTexCoord1d)
        return b.DoubleCoords.Count;
    if (Format & vcvfTexCoord2f)
        return b.SinglePairs.Count;
    if (Format & vcvfTexCoord2d)
        return b.DoublePairs.Count;
    return 0;
}

// The texture coordinates through the texture matrix; 1 for one value per
// vertex, 2 for pairs, 0 when the primitive has none for every vertex.
int32_t TransformCoords(int32_t Format, int32_t Count)
{
    vcTImmediateBuffers& b = vcImmediateBuffers;
    const vcTTransformState& t = vcTransforms2D;
    // With fewer coordinates than vertices the converters would read past the recorded entries, so
    // the primitive is treated as having none. Surplus coordinates are ignored.
    if (Count == 0 || CoordCount(Format) < Count)
        return 0;
    if (Format & vcvfTexCoord1f) {
        vcSWFloatsToFixed(Count, b.SingleCoords.Data, b.Coords, *t.TextureTableS);
        return 1;
    }
    if (Format & vcvfTexCoord1d) {
        vcSWDoublesToFixed(Count, b.DoubleCoords.Data, b.Coords, *t.TextureTableD);
        return 1;
    }
    if (Format & vcvfTexCoord2f) {
        vcSWFixConvertersS[t.TextureSelector](Count, b.SinglePairs.X, b.SinglePairs.Y, b.Coords, *t.TextureTableS);
        return 2;
    }
    if (Format & vcvfTexCoord2d) {
        vcSWFixConvertersD[t.TextureSelector](Count, b.DoublePairs.X, b.DoublePairs.Y, b.Coords, *t.TextureTableD);
        return 2;
    }
    return 0;
}

}  // namespace

void vcBeginFormat(int32_t Kind, int32_t Format)
{
    // Only the counts are reset; the blocks stay allocated for the next primitive. Vertices given
    // before this call are dropped, and a nonzero Kind makes the colour setters start recording.
    vcTImmediateBuffers& b = vcImmediateBuffers;
    b.Kind = Kind;
    b.Format = Format;
    b.SinglePositions.Count = 0;
    b.DoublePositions.Count = 0;
    b.Colors.Count = 0;
    b.SingleCoords.Count = 0;
    b.DoubleCoords.Count = 0;
    b.SinglePairs.Count = 0;
    b.DoublePairs.Count = 0;
}

void vcBegin(int32_t Kind) { vcBeginFormat(Kind, vcvfVertex2d); }

void vcEnd()
{
    vcTImmediateBuffers& b = vcImmediateBuffers;
    vcTRasterFrame& f = vcRasterFrame;
    int32_t kind = b.Kind;
    // Fill mode 1 draws the outline as a closed line loop, 2 fills, and any other mode gives kind
    // 0.
    if (kind == vcpmPolygon)
        kind = vcCurrentState.PolygonFillMode == 1 ? vcpmPolygonOutline
                                                   : (vcCurrentState.PolygonFillMode == 2 ? vcpmPolygonFilled : 0);
    if (kind == vcpmPolygonOutline)
        kind = vcpmLineLoop;

    const vcTLinePattern& pattern = vcCurrentState.LinePattern;
    bool composite = pattern.Composite && (pattern.Count > 0 || pattern.Axis != 1);
    // These kinds bypass the fixed-point path. Kind 10 draws nothing and just leaves its points in
    // the polyline buffers.
    if ((composite && kind >= vcpmLines && kind <= vcpmLineLoop) || kind == 10 || kind == vcpmSmoothCurve) {
        CopyPolyline(kind);
        if (kind == vcpmSmoothCurve)
            DrawSmoothCurve();
        else if (kind != 10 && vcImmediateHandlers.DrawCompositeLine)
            vcImmediateHandlers.DrawCompositeLine(kind);
        return;
    }

    const int32_t format = b.Format;
    const bool single = format & vcvfVertex2f;
    int32_t count = single ? b.SinglePositions.Count : ((format & vcvfVertex2d) ? b.DoublePositions.Count : 0);
    // Done even for a count of 0, so that Positions exists when its first element is addressed
    // below.
    GrowOutputs(count);
    if (b.Kind == 0)
        vcDebugOutput("vcBegin/vcEnd stream not open");

    const vcTTransformState& t = vcTransforms2D;
    if (single)
        vcSWFixConvertersS[t.PositionSelector](count, b.SinglePositions.X, b.SinglePositions.Y,
                                               &b.Positions[0].X, *t.PositionTableS);
    else if (count > 0)
        vcSWFixConvertersD[t.PositionSelector](count, b.DoublePositions.X, b.DoublePositions.Y,
                                               &b.Positions[0].X, *t.PositionTableD);
    // Tested on the converted positions, but the clipping starts again from the original
    // coordinates. The result can have a different number of vertices, so the count is replaced
    // and the outputs may have to grow again.
    if (count > 0 && vcSWHasFarPosition(count, b.Positions)) {
        std::vector<vcTVector2i> clipped;
        vcSWClipFarPrimitive(kind, count, single ? nullptr : b.DoublePositions.X, single ? nullptr : b.DoublePositions.Y,
                             single ? b.SinglePositions.X : nullptr, single ? b.SinglePositions.Y : nullptr,
                             *t.PositionTableD, t.PositionSelector, (format & vcvfColor) || f.Texturing, clipped);
        count = int32_t(clipped.size());
        GrowOutputs(count);
        std::copy(clipped.begin(), clipped.end(), b.Positions);
    }

    vcSWLoadTargetRegisters();
    // Points and lines are clipped to a rectangle of their own; all other kinds use the polygon
    // one. It has to be in place before the outcodes are computed against it.
    const vcTRectanglei& clip = kind >= vcpmPoints && kind <= vcpmLineLoop ? f.LineClipRect : f.PolygonClipRect;
    vcSWOutcodeRect = {clip.Left, clip.Top, clip.Right, clip.Bottom};
    if (count > 0) {
        vcSWComputeOutcodes2(count, b.Positions, b.Outcodes);
        // Repeats the first outcode in the spare entry after the last, so the edge that closes a
        // figure finds its end without wrapping the index.
        b.Outcodes[count] = b.Outcodes[0];
    }

    // The pointers are taken only now, since GrowOutputs may have moved the buffers during
    // clipping.
    vcTAssemblerRegisters& a = vcSWAssembler;
    a.First = 0;
    a.Count = count;
    a.PositionFetch = vcTFetch::Direct;
    a.PositionSource = reinterpret_cast<const uint8_t*>(b.Positions);
    a.PositionStep = 8;
    a.Outcodes = b.Outcodes;
    a.OutcodeStep = 1;
    a.PositionArray = b.Positions;
    a.PositionLimit = count;
    a.ColorFetch = vcTFetch::Direct;
    if (format & vcvfColor) {
        a.ColorSource = reinterpret_cast<const uint8_t*>(b.Colors.Data);
        a.ColorStep = 4;
        a.ColorLimit = b.Colors.Count;
    } else {
        a.ColorSource = reinterpret_cast<const uint8_t*>(&vcCurrentState.Color);
        // A step of 0 makes every vertex read the same current colour, as it stands when vcEnd
        // runs; without vcvfColor, a colour change between vertices therefore affects the whole
        // primitive.
        a.ColorStep = 0;
        a.ColorLimit = 1;
    }
    int32_t coords = f.Texturing ? TransformCoords(format, count) : 0;
    a.CoordFetch = vcTFetch::Direct;
    a.CoordSource = reinterpret_cast<const uint8_t*>(b.Coords);
    // Steps are in bytes: 8 for a pair of 32-bit values, 4 for a single one.
    a.CoordStep = coords == 2 ? 8 : 4;
    a.CoordArray = a.CoordSource;
    a.CoordLimit = count;
    a.BadIndex = false;

    // Without target pixels nothing is rasterised, yet the polygon flush below still runs.
    if (f.PixelBase)
        vcSWDrawPrimitivesBanded(kind, coords);
    if (kind == vcpmPolygonFilled && vcImmediateHandlers.FlushPolygon)
        vcImmediateHandlers.FlushPolygon();
    b.Kind = 0;
}

// Recorded whether or not a primitive is open. The positions go to the double buffer, which vcEnd
// reads only if the format has vcvfVertex2d and not vcvfVertex2f.
void vcVertex2(double X, double Y) { Append(vcImmediateBuffers.DoublePositions, X, Y); }
void vcAddVertex2(double X, double Y) { vcVertex2(X, Y); }
void vcVertex2v(const vcTVector2& V) { vcVertex2(V.X, V.Y); }
void vcAddVertex2v(const vcTVector2& V) { vcVertex2(V.X, V.Y); }
void vcTexCoord1f(float U) { Append(vcImmediateBuffers.SingleCoords, U); }
void vcTexCoord1d(double U) { Append(vcImmediateBuffers.DoubleCoords, U); }
void vcTexCoord2d(double U, double V) { Append(vcImmediateBuffers.DoublePairs, U, V); }

namespace {

// The components of a packed colour, 0..1, for OpenGL.
void Unpacked(uint32_t Color, double (&C)[4])
{
    // 0xFF336699 gives red 51/255 = 0.2, green 0.4, blue 0.6 and alpha 1.
    constexpr int shifts[4] = {16, 8, 0, 24};  // red, green, blue, alpha
    for (int i = 0; i < 4; ++i)
        C[i] = double((Color >> shifts[i]) & 255) / 255;
}

}  // namespace

// With an OpenGL context drawing, the colour setters also give OpenGL its
// current colour (and clear colour): the packed forms as their components,
// the others as they were given.
void vcSetColor(uint32_t Color)
{
    AppendColor(Color);
    if (vcTContext* gl = vcOpenGLContext()) {
        double c[4];
        Unpacked(Color, c);
        gl->ApplyColor(c[0], c[1], c[2], c[3]);
    }
}

void vcSetColor3f(float R, float G, float B)
{
    AppendColor(vcPackARGBf(R, G, B, 1.0));
    if (vcTContext* gl = vcOpenGLContext())
        gl->ApplyColor(R, G, B, 1.0);
}

void vcSetColor4f(float R, float G, float B, float A)
{
    AppendColor(vcPackARGBf(R, G, B, A));
    if (vcTContext* gl = vcOpenGLContext())
        gl->ApplyColor(R, G, B, A);
}

void vcSetColor3(const vcTColor3& Color)
{
    AppendColor(vcColor3ToARGB(Color, 1.0));
    if (vcTContext* gl = vcOpenGLContext())
        gl->ApplyColor(Color.R, Color.G, Color.B, 1.0);
}

void vcSetColor4(const vcTColor4& Color)
{
    // Goes through the packed form, so OpenGL receives components in steps of 1/255, unlike in
    // vcSetColor3.
    vcSetColor(vcColor4ToARGB(Color));
}

void vcSetSecondaryColor(uint32_t Color) { vcCurrentState.SecondaryColor = Color; }

void vcSetClearColor(uint32_t Color)
{
    vcCurrentState.ClearColor = Color;
    if (vcTContext* gl = vcOpenGLContext()) {
        double c[4];
        Unpacked(Color, c);
        gl->ApplyClearColor(c[0], c[1], c[2], c[3]);
    }
}

void vcSetClearColor4f(float R, float G, float B, float A)
{
    vcCurrentState.ClearColor = vcPackARGBf(R, G, B, A);
    if (vcTContext* gl = vcOpenGLContext())
        gl->ApplyClearColor(R, G, B, A);
}

void vcBeginComplexPolygon()
{
    // The handlers are replaceable pointers; a null one turns its half of the begin and end pair
    // into a no-op.
    if (vcImmediateHandlers.ResetPolygon)
        vcImmediateHandlers.ResetPolygon();
}

void vcEndComplexPolygon()
{
    if (vcImmediateHandlers.FillComplexPolygon)
        vcImmediateHandlers.FillComplexPolygon();
}

}  // namespace polyra

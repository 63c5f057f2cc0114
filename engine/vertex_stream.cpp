/*
 * Binds vertex attributes to slots by their source number and draws ranges of primitives from
 * them. Draw brings the position attribute's caches up to date, describes positions, colours and
 * coordinates in the shared register block vcSWAssembler, and hands over to the banded drawing
 * routine. The registers must be filled completely before that call, and the target registers
 * loaded before the clip rectangle is read. Problems with positions stop or shorten the draw,
 * while unusable colours or coordinates fall back to the current colour or to none.
 */
#include "engine/vertex_stream.h"

#include "engine/current_state.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_bands.h"
#include "engine/raster_frame.h"
#include "engine/utils.h"

#include <algorithm>

namespace polyra {

namespace {

// On an unknown format Fetch keeps its value, which the colour setup in Draw relies on for its
// fallback.
bool IndexFetch(int32_t IndexFormat, vcTFetch& Fetch)
{
    switch (IndexFormat) {
    case 0: Fetch = vcTFetch::Indexed8; return true;
    case 1: Fetch = vcTFetch::Indexed16; return true;
    case 2: Fetch = vcTFetch::Indexed32; return true;
    default: return false;
    }
}

// IndexDisp counts bytes, not indices.
const uint8_t* IndexStart(const vcTVertexSource& S) { return static_cast<const uint8_t*>(S.IndexBuffer) + S.IndexDisp; }

// A bound source with a usable attribute.
bool Bound(const vcTVertexSource& S)
{
    return S.Binding != 0 && S.Attribute != nullptr;
}

}  // namespace

void vcTVertexStream::SetPerVertex(vcTVertexAttribute* Attribute)
{
    // An unsupported format has Source -1 and would index outside the seven slots.
    if (!Attribute || Attribute->Source < 0 || Attribute->Source > 6)
        return;
    vcTVertexSource& s = VertexSource[size_t(Attribute->Source)];
    // Clears the index fields left by an earlier indexed binding of this slot.
    s = vcTVertexSource{};
    s.Binding = 1;
    s.Attribute = Attribute;
}

void vcTVertexStream::SetPerVertex(int32_t IndexFormat, const void* IndexBuffer, int32_t IndexDisp,
                                   int32_t IndexStride, vcTVertexAttribute* Attribute)
{
    if (!Attribute || Attribute->Source < 0 || Attribute->Source > 6)
        return;
    vcTVertexSource& s = VertexSource[size_t(Attribute->Source)];
    s.Binding = 2;
    s.IndexFormat = IndexFormat;
    s.IndexBuffer = IndexBuffer;
    s.IndexDisp = IndexDisp;
    s.IndexStride = IndexStride;
    s.Attribute = Attribute;
}

// Nothing about per-primitive use is stored: the slot alone decides how Draw treats the attribute.
void vcTVertexStream::SetPerPrimitive(vcTVertexAttribute* Attribute) { SetPerVertex(Attribute); }

void vcTVertexStream::SetPerPrimitive(int32_t IndexFormat, const void* IndexBuffer, int32_t IndexDisp,
                                      int32_t IndexStride, vcTVertexAttribute* Attribute)
{
    SetPerVertex(IndexFormat, IndexBuffer, IndexDisp, IndexStride, Attribute);
}

void vcTVertexStream::Draw(int32_t Primitive, int32_t Index, int32_t Count)
{
    vcTRasterFrame& f = vcRasterFrame;
    // Single positions win when both kinds are bound.
    const vcTVertexSource& position = Bound(VertexSource[0]) ? VertexSource[0] : VertexSource[1];
    if (!Bound(position)) {
        vcDebugOutput("Invalid vertex stream");
        return;
    }
    if (Primitive < 1 || Primitive > 6 || Count <= 0)
        return;
    vcSWLoadTargetRegisters();
    if (!f.PixelBase)
        return;
    // Kinds 1 to 4 are coded against the line rectangle, 5 and 6 against the polygon one.
    // Alternating between them on one attribute computes the outcodes again if the rectangles
    // differ.
    const vcTRectanglei& clip = Primitive <= 4 ? f.LineClipRect : f.PolygonClipRect;
    vcTVertexAttribute& p = *position.Attribute;
    p.Transform();
    p.Clip(clip.Left, clip.Top, clip.Right, clip.Bottom);
    // Also catches empty attributes and layouts without a level 1, which leave their states below
    // 2.
    if (p.L1CacheState != 2 || p.OutcodeState != 2)
        return;

    vcTAssemblerRegisters& a = vcSWAssembler;
    // Cleared for each draw, as it is read after drawing to report bad indices once.
    a.BadIndex = false;
    a.First = Index;
    a.Count = Count;
    a.PositionArray = reinterpret_cast<const vcTVector2i*>(p.L1CacheOffset);
    // The bound for index values; in the direct case the range is checked here beforehand.
    a.PositionLimit = p.Length;
    a.Outcodes = p.OutcodeOffset;
    if (position.Binding == 2) {
        if (!position.IndexBuffer || !IndexFetch(position.IndexFormat, a.PositionFetch) || Index < 0) {
            vcDebugOutput("Invalid vertex stream");
            return;
        }
        a.PositionSource = IndexStart(position);
        a.PositionStep = position.IndexStride;
        a.OutcodeStep = 0;
    } else {
        // Direct data: the range must lie inside the attribute.
        if (Index < 0 || Index >= p.Length) {
            vcDebugOutput("Vertex index out of range");
            return;
        }
        // The range is cut rather than refused: with Length 10, Index 8 and Count 5 the sum is 13,
        // so 2 vertices remain. The 64-bit sum cannot overflow.
        if (int64_t(Index) + Count > p.Length) {
            vcDebugOutput("Vertex index out of range");
            a.Count = p.Length - Index;
        }
        a.PositionFetch = vcTFetch::Direct;
        a.PositionSource = p.L1CacheOffset;
        // One level-1 position is two 32-bit integers, and it has one outcode byte.
        a.PositionStep = 8;
        a.OutcodeStep = 1;
    }

    const vcTVertexSource& color = VertexSource[2];
    // The default is the current colour with step 0, so every primitive reads the same value. It
    // stays in force if the index array is null or its format unknown.
    a.ColorFetch = vcTFetch::Direct;
    a.ColorSource = reinterpret_cast<const uint8_t*>(&vcCurrentState.Color);
    a.ColorStep = 0;
    a.ColorLimit = 1;
    if (Bound(color) && color.Attribute->Length > 0) {
        const vcTVertexAttribute& c = *color.Attribute;
        // Colours have no level 1 and are taken from the caller's array, so Transform is not
        // called for them.
        const uint8_t* colors = c.Buffer1 + c.Disp1;
        if (color.Binding == 1) {
            a.ColorSource = colors;
            a.ColorStep = c.Stride;
            a.ColorLimit = c.Length;
        } else if (color.IndexBuffer && IndexFetch(color.IndexFormat, a.ColorFetch)) {
            a.ColorSource = IndexStart(color);
            a.ColorStep = color.IndexStride;
            a.ColorArray = colors;
            a.ColorArrayStride = c.Stride;
            a.ColorLimit = c.Length;
        }
    }

    int32_t coordinates = 0;
    if (f.Texturing) {
        const vcTVertexSource* t = nullptr;
        int32_t kind = 0;
        // Single coordinates (kind 1) go before pairs (kind 2). The second choice within each kind
        // has no level 1, so it ends without coordinates.
        if (Bound(VertexSource[5]) || Bound(VertexSource[6])) {
            t = Bound(VertexSource[5]) ? &VertexSource[5] : &VertexSource[6];
            kind = 1;
        } else if (Bound(VertexSource[3]) || Bound(VertexSource[4])) {
            t = Bound(VertexSource[4]) ? &VertexSource[4] : &VertexSource[3];
            kind = 2;
        }
        if (t) {
            vcTVertexAttribute& u = *t->Attribute;
            u.Transform();
            if (u.L1CacheState == 2) {
                a.CoordArray = u.L1CacheOffset;
                a.CoordLimit = u.Length;
                // Uses the count already cut to the positions. Index 2 with 6 vertices needs 8
                // coordinates; with fewer, the draw goes on with coordinates at 0.
                if (t->Binding == 1 && int64_t(Index) + a.Count <= u.Length) {
                    a.CoordFetch = vcTFetch::Direct;
                    a.CoordSource = u.L1CacheOffset;
                    a.CoordStep = u.L1CacheStride;
                    coordinates = kind;
                } else if (t->Binding == 2 && t->IndexBuffer && IndexFetch(t->IndexFormat, a.CoordFetch)) {
                    a.CoordSource = IndexStart(*t);
                    a.CoordStep = t->IndexStride;
                    coordinates = kind;
                }
            }
        }
    }
    vcSWDrawPrimitivesBanded(Primitive, coordinates);
    if (a.BadIndex)
        vcDebugOutput("Vertex index out of range");
}

}  // namespace polyra

#pragma once
// Triangle and quad filling of the software rasteriser, in three kinds: flat
// (the primitive colour), gradient (one coordinate U per vertex through the
// first sampler set) and textured ((U, V) per vertex through the second
// sampler set, with the sampler and mip level chosen per triangle). A
// triangle is culled by its winding, its vertices sorted by y, its edges
// walked into the span table and the rows filled by the span routine of its
// kind in vcRasterFrame's slots. Rows run from ceil(top y) to
// ceil(bottom y) - 1, pixels from floor(left x) to floor(right x) - 1.
//
// Winding and area products are exact for any 32-bit coordinates; the span
// table grows to the tallest triangle drawn, and every span is cut to
// vcRasterFrame.WriteRect, so no triangle writes outside the surface.
//
// A quad P, Q, R, S is the triangles (P, Q, R) and (P, R, S). The clipped
// routines clip to the polygon clip rectangle first and fan the result.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {

void vcSWFillTriangleFlat(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C);
void vcSWFillTriangleFlatClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C);
void vcSWFillQuadFlat(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D);
void vcSWFillQuadFlatClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D);

void vcSWFillTriangleGradient(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, int32_t UA,
                              int32_t UB, int32_t UC);
void vcSWFillTriangleGradientClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, int32_t UA,
                                     int32_t UB, int32_t UC);
void vcSWFillQuadGradient(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D,
                          int32_t UA, int32_t UB, int32_t UC, int32_t UD);
void vcSWFillQuadGradientClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                                 const vcTVector2i& D, int32_t UA, int32_t UB, int32_t UC, int32_t UD);

// Texture coordinates as (U, V) in X and Y.
void vcSWFillTriangleTextured(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                              const vcTVector2i& TA, const vcTVector2i& TB, const vcTVector2i& TC);
void vcSWFillTriangleTexturedClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                                     const vcTVector2i& TA, const vcTVector2i& TB, const vcTVector2i& TC);
void vcSWFillQuadTextured(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D,
                          const vcTVector2i& TA, const vcTVector2i& TB, const vcTVector2i& TC,
                          const vcTVector2i& TD);
void vcSWFillQuadTexturedClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                                 const vcTVector2i& D, const vcTVector2i& TA, const vcTVector2i& TB,
                                 const vcTVector2i& TC, const vcTVector2i& TD);

// The alpha test of AlphaFunc against the integer AlphaRef: 0 always,
// 1 never, 2 equal, 3 not equal, 4 less, 5 less or equal, 6 greater,
// 7 greater or equal; other functions pass.
bool vcSWAlphaTestPasses(uint32_t Color);

}  // namespace polyra

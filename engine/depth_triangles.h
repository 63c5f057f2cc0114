#pragma once
// Depth-buffered triangle filling of the software 3D pipeline: flat,
// Gouraud-shaded, perspective-textured in the colour of the first vertex,
// and perspective-textured with shading. The screen vertices come with one
// winding ((x1 - x0)(y2 - y0) - (x2 - x0)(y1 - y0) <= 0 in 28.4); they are
// sorted by y, their edges walked into the span table and the rows filled
// from the first whole row at or below the top vertex to the row above the
// first one at or below the bottom vertex, the pixels of a row from the
// first column at or right of the left side to the last left of the right
// side (so triangles sharing an edge cover its pixels once).
//
// Depth: a pixel passes when its depth Z (8.24, the triangle's depth offset
// added) compared as a signed number is at most the stored value S as an
// unsigned one (so Z <= S, and a negative Z always passes); S is $7FFFFFFF
// while DepthBufferRead is off. A passing pixel goes through the surface
// combiner and, with DepthBufferWrite on, stores Z. A surface without a
// depth buffer is drawn as with both switches off.
//
// The span table grows to the tallest triangle drawn; every write stays
// inside vcRasterFrame.WriteRect (the current scissor within the surface).
#include "engine/raster_frame.h"

namespace polyra {

void vcSWFillTriangleFlatZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1, const vcTScreenVertex& V2);
void vcSWFillTriangleShadedZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1, const vcTScreenVertex& V2);
void vcSWFillTriangleTexturedZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1, const vcTScreenVertex& V2);
void vcSWFillTriangleShadedTexturedZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1,
                                     const vcTScreenVertex& V2);

// The rows the span table holds now (it grows, never shrinks).
int32_t vcSWDepthSpanRows();

}  // namespace polyra

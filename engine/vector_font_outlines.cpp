/*
 * Reads glyphs through vcGetVectorGlyph, so widths and contours follow the font and quality
 * current at the call; PlaceContours then moves the copied points into drawing coordinates.
 */
#include "engine/vector_font_outlines.h"

#include "engine/vector_text.h"
#include "engine/vectors.h"

namespace polyra {

double VectorTextWidth(double Size, std::string_view Text)
{
    double width = 0;
    for (const int32_t c : vcVectorTextCharacters(Text))
        width += Size * vcGetVectorGlyph(c)->CellIncX;
    return width;
}

const TVectorGlyph* VectorGlyphContours(int32_t Character, std::vector<TListOfVector2>& List)
{
    List.clear();
    const TVectorGlyph* g = vcGetVectorGlyph(Character);
    for (const TVectorGlyphContour& c : g->Contours) {
        TListOfVector2& l = List.emplace_back();
        // A copy, because PlaceContours rewrites points in place and the cached glyph serves later
        // calls too.
        l.Append(std::vector<vcTVector2>(c.Vertices.begin(), c.Vertices.begin() + c.VertexCount));
    }
    return g;
}

void PlaceContours(double X, double Y, double Scale, double OffsetX, std::vector<TListOfVector2>& List)
{
    for (TListOfVector2& l : List)
        for (int32_t k = 0; k < l.Count(); ++k)
            l[k] = vcVector2(X + OffsetX + Scale * l[k].X, Y + Scale * l[k].Y);
}

}  // namespace polyra

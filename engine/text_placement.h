#pragma once
// Where text and images go. An item is anchored at a point and placed round
// it by the same rules: an alignment telling which point of the item's box
// lies at the anchor, a displacement pushing the box away from the anchor,
// an orientation turning the box about the anchor, and a size rule turning
// the requested height or size into world units through the scale s of the
// current viewport (FScaleX, FScaleY in pixels per world unit with the
// transformation on, else (1, 1)). The text output draws every string from
// the bottom-left point of its placed box, the start of its baseline; the
// images map onto the corners of their placed rectangle. The fields used
// are the Text and Image groups of the current state.
//
// Texts are UTF-8; they are measured per UTF-16 code unit in the current
// font at TextFontSize pixels: the width is the pen advance up to the last
// character, whose ink's right edge counts when it has ink; the height is
// the ink above the baseline (descenders do not count). A block of n lines
// is n * vcTextLineSpacing * TextFontSize font pixels high.
//
// The 17 reference points of a box of extent W x H, before placement: 0..8
// the corners, edge middles and centre row by row from the top-left ((0, H),
// (W/2, H), (W, H), (0, H/2), (W/2, H/2), (W, H/2), (0, 0), (W/2, 0),
// (W, 0)), and 9..16 the anchors of the alignments top-left, top-middle,
// top-right, middle-left, middle-right, bottom-left, bottom-middle and
// bottom-right (the corners and middles moved outward by the displacement).
#include "engine/state.h"
#include "engine/vector_types.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace polyra {

class vcTImage;

using vcTReferencePoints = std::array<vcTVector2, 17>;

// The distance between consecutive baselines as a multiple of the text
// height (1.2 at start; callers may change it for a while and restore it).
extern double vcTextLineSpacing;

// Extents in world units at the state's TextHeight.
vcTVector2 vcTextExtent(const std::string& Text);
vcTVector2 vcTextLinesExtent(std::span<const std::string> Lines);
// The corners of the placed box anchored at the cursor: bottom-left,
// bottom-right, top-right, top-left (reference points 6, 8, 2, 0).
vcTQuad vcTextQuadAtCursor(const std::string& Text);
vcTQuad vcTextLinesQuadAtCursor(std::span<const std::string> Lines);
// The axis-aligned bounds of that quad.
vcTRectangle vcTextBoundsAtCursor(const std::string& Text);

// The general forms, with an anchor and a height.
vcTVector2 vcTextSize(double Height, const std::string& Text);
vcTVector2 vcTextLinesSize(double Height, std::span<const std::string> Lines);
vcTReferencePoints vcTextReferencePoints(double X, double Y, double Height, const std::string& Text);
vcTReferencePoints vcTextLinesReferencePoints(double X, double Y, double Height, std::span<const std::string> Lines);
vcTQuad vcTextQuad(double X, double Y, double Height, const std::string& Text);
vcTQuad vcTextLinesQuad(double X, double Y, double Height, std::span<const std::string> Lines);
vcTRectangle vcTextBounds(double X, double Y, double Height, const std::string& Text);
// The 17 placed reference points of a box of that extent (world units) by
// the text placement settings.
vcTReferencePoints vcPlaceTextBox(double X, double Y, const vcTVector2& Extent);

// Images, anchored at the cursor: the size of the placed rectangle in world
// units, its corners (lower-left, lower-right, upper-right, upper-left of the
// unrotated rectangle, turned by ImageOrientation) and their bounds.
vcTVector2 vcImageScale(const vcTImage& Image);
vcTQuad vcImageQuad(const vcTImage& Image);
vcTRectangle vcImageBounds(const vcTImage& Image);

// The metrics of a string in font pixels (identity glyph transform).
vcTVector2 vcTextMetrics(const std::u16string& Text);
// The viewport scale s used by the size rules.
vcTVector2 vcTextViewportScale();

}  // namespace polyra

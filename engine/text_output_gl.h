#pragma once
// Text output through OpenGL, for a context that draws with OpenGL: the
// glyphs of a string come from one glyph atlas of the current font (the
// codes 32 to 126 and every code unit of the text), made into an alpha
// texture once per atlas and drawn as one textured quad per glyph in the
// current OpenGL colour (GL_MODULATE).
//
// 2D text is placed as the software text output places it (the same glyph
// matrix and box rules) in pixels relative to the current viewport's
// top-left corner, y downward: the context's projection is expected to map
// one unit to one pixel so. 3D text lies on the plane of two direction
// vectors at a 3D position, TextHeight world units high, in the current
// OpenGL matrices. Nothing is drawn while no context draws with OpenGL.
#include "engine/vector_types.h"

#include <string>

namespace polyra {

void vcTextOutGL(double X, double Y, const std::string& Text);
void vcTextOutAtCursorGL(const std::string& Text);
void vcTextOutHeightGL(double X, double Y, double Height, const std::string& Text);
void vcTextOut3(const vcTVector3& Position, const vcTVector3& XAxis, const vcTVector3& YAxis,
                const std::string& Text);

}  // namespace polyra

/*
 * Adds points given as coordinates and tests whether a list closes on itself, reading FItems only
 * after the count check.
 */
#include "engine/list_of_vector2.h"

#include "engine/vectors.h"

namespace polyra {

void TListOfVector2::Add(double X, double Y) { Add(vcVector2(X, Y)); }
void TListOfVector2::Append(double X, double Y) { Add(vcVector2(X, Y)); }

bool TListOfVector2::IsClosed(double Epsilon) const
{
    return FCount > 2 && vcVector2Same(FItems[0], FItems[size_t(FCount - 1)], Epsilon);
}

}  // namespace polyra

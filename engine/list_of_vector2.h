#pragma once
// TListOfVector2, the growable list of plane points in which polylines,
// contours and outlines are collected (see growable_list.h for its rules).
#include "engine/growable_list.h"
#include "engine/vector_types.h"

namespace polyra {

class TListOfVector2 : public TGrowableList<vcTVector2, TListOfVector2> {
public:
    static constexpr const char* ClassName = "TListOfVector2";
    using TGrowableList::Add;
    using TGrowableList::Append;

    void Clear() { FCount = 0; }
    void Add(double X, double Y);
    void Append(double X, double Y);
    // More than two points and the first and the last the same within
    // Epsilon in X and in Y.
    bool IsClosed(double Epsilon) const;
};

}  // namespace polyra

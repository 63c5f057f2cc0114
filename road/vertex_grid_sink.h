#pragma once
// What the road asks of the inspector's multi-object grid when it lists its
// vertices as rows: the start of a new collection and one indexed column per
// property, read and written by the row's index. The inspector implements it
// (tests use a stand-in).
#include <functional>
#include <string>

namespace vialtro {

class TCloneable;

class TVertexGridSink {
public:
    virtual ~TVertexGridSink() = default;
    // Clears the columns collected so far.
    virtual void Start() = 0;
    // A text column and a real column of the given property type (an
    // identity of the shared property-type table), owned by `owner`.
    virtual void AddIndexString(int propertyType, std::function<std::string(int)> get,
                                std::function<void(int, const std::string&)> set, TCloneable* owner) = 0;
    virtual void AddIndexReal(int propertyType, std::function<double(int)> get, std::function<void(int, double)> set,
                              TCloneable* owner) = 0;
};

}  // namespace vialtro

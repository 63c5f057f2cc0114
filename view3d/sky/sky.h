#pragma once
// The drawable sky around the viewer: a colour-graded dome, celestial bodies
// (camera-facing quads or textured spheres) with their screen-space flares,
// and curved planes carrying the star and cloud textures. Drawn with OpenGL
// in immediate mode; every object saves and restores the attribute groups
// it changes.
#include "engine/vector_types.h"

#include <memory>
#include <vector>

namespace vialtro {

class TSkyDome;
class TCelestialBody;
class TSkyPlane;

class TSky {
public:
    TSky();
    ~TSky();
    TSky(const TSky&) = delete;
    TSky& operator=(const TSky&) = delete;

    std::unique_ptr<TSkyDome> Dome;
    std::vector<std::unique_ptr<TCelestialBody>> Bodies;
    std::vector<std::unique_ptr<TSkyPlane>> Planes;
    // The drawing order of bodies and planes (not owned); an entry is one or
    // the other.
    struct TItem {
        TCelestialBody* Body = nullptr;
        TSkyPlane* Plane = nullptr;
    };
    std::vector<TItem> Items;
    polyra::vcTMatrix4 TransformP{};
    polyra::vcTMatrix4 TransformV{};
    polyra::vcTVector3 Position{};

    TCelestialBody* NewBody();
    template <class TPlane>
    TPlane* NewPlane()
    {
        auto plane = std::make_unique<TPlane>(this);
        TPlane* result = plane.get();
        Planes.push_back(std::move(plane));
        return result;
    }
    // From a sky of the same make-up: the dome, then each body and plane.
    void CopyFrom(const TSky& Other);
    void SetTransformP(const polyra::vcTMatrix4& M);
    // Stores the view matrix; Position becomes the translation of its inverse.
    void SetTransformV(const polyra::vcTMatrix4& M);
    // The dome, then the visible items in order.
    void RenderWorld();
    // The flares and lens flares, in a 2D pixel projection of the viewport.
    void RenderScreen();
    // 512 point stars, the same every frame.
    void RenderStars();
};

}  // namespace vialtro

#pragma once
// The sky's dome: a flattened hemisphere around the viewer whose corners are
// coloured from a colour scale by height, horizon (0) to zenith (1).
#include "engine/colors.h"

#include <cstdint>
#include <memory>

namespace polyra {
class vcTTriangleMesh;
class vcTColorScale3;
}  // namespace polyra

namespace vialtro {

class TSky;

class TSkyDome {
public:
    explicit TSkyDome(TSky* AParent);
    virtual ~TSkyDome();
    TSkyDome(const TSkyDome&) = delete;
    TSkyDome& operator=(const TSkyDome&) = delete;

    TSky* Parent;
    double Radius = 0;
    int32_t TilesV = 0, TilesH = 0;
    std::unique_ptr<polyra::vcTTriangleMesh> Mesh;
    bool Visible = true;
    // The horizon colour: the fog and clear colour.
    polyra::vcTColor3 FogColor{0, 0, 0};

    void GenerateMesh();
    void SetColors(const polyra::vcTColorScale3& Scale);
    // The fog colour and the colours of every face corner.
    virtual void CopyFrom(const TSkyDome& Other);
    void Render();
};

}  // namespace vialtro

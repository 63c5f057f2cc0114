#pragma once
// The sky's curved planes: a shallow spherical cap over the viewer, opaque
// at the centre and fading to the rim, carrying a tiled texture. The cloud
// plane carries a cloud layer and answers how much of a celestial body its
// clouds let through; the star plane carries the star texture.
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>

namespace polyra {
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

class TSky;
class TCloudTexture;
class TStarTexture;

class TSkyPlane {
public:
    explicit TSkyPlane(TSky* AParent);
    virtual ~TSkyPlane();
    TSkyPlane(const TSkyPlane&) = delete;
    TSkyPlane& operator=(const TSkyPlane&) = delete;

    TSky* Parent;
    int32_t TileSize = 0, TileCount = 0;
    double Radius = 0, Height = 0, Scale = 0;
    std::unique_ptr<polyra::vcTTriangleMesh> Mesh;
    bool Visible = true;

    virtual void CopyFrom(const TSkyPlane& Other);
    virtual void Render() = 0;
    void GenerateMesh();
    // Where the line through the viewer in that direction crosses the
    // plane, as a texture position; false when it misses.
    bool GetPositionFromSpherical(double Rho, double Phi, double Theta, polyra::vcTVector2& T) const;
};

class TCloudPlane : public TSkyPlane {
public:
    explicit TCloudPlane(TSky* AParent);
    ~TCloudPlane() override;

    std::unique_ptr<TCloudTexture> Clouds;
    int32_t TextureId = 0;

    // The mean see-through of 81 samples around the direction; 1 when none
    // hits the plane.
    double GetCelestialBodyVisibility(double Rho, double Phi, double Theta) const;
    void SetTexture();
    void CopyFrom(const TSkyPlane& Other) override;
    void Render() override;
};

class TStarPlane : public TSkyPlane {
public:
    explicit TStarPlane(TSky* AParent);
    ~TStarPlane() override;

    std::unique_ptr<TStarTexture> Stars;
    int32_t TextureId = 0;

    void SetTexture();
    void CopyFrom(const TSkyPlane& Other) override;
    void Render() override;
};

}  // namespace vialtro

#pragma once
// A sun, moon or planet of the sky: a camera-facing textured quad (or a
// textured sphere) at a distance and direction from the viewer, with a
// screen-space flare sprite and lens flares. The moon's disc and glow are
// drawn by the program (an off-screen OpenGL rendering of a lit sphere).
#include "engine/vector_types.h"
#include "view3d/sky/sky_state.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {
class vcTSurface;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

class TSky;

class TCelestialBody {
public:
    explicit TCelestialBody(TSky* AParent);
    virtual ~TCelestialBody();
    TCelestialBody(const TCelestialBody&) = delete;
    TCelestialBody& operator=(const TCelestialBody&) = delete;

    TSky* Parent;
    polyra::vcTVector3 WorldUp{{{0, 1, 0}}};
    bool Impostor = true;
    double ImpostorScale = 2048;
    bool TextureAutoCreate = false;
    double Rho = 0, Phi = 0, Theta = 0;
    bool Visible = true;
    TCelestialBodyBlendFunction BlendFunction = bfAdd;
    double Intensity = 0, Size = 1;
    bool FlareStatic = false;
    double FlareScale = 0, Flare = 0, LensFlares = 0;
    double CloudVisibility = 0;
    double Visibility = 0;
    int32_t TexBodyId = 0, TexFlareId = 0;
    std::array<int32_t, 3> TexLensFlaresId{};
    int32_t TexSolidId = 0;
    std::unique_ptr<polyra::vcTSurface> Texture;  // 512 x 512
    int32_t TextureId = 0;
    std::unique_ptr<polyra::vcTSurface> TextureGlow;  // 32 x 32
    int32_t TextureGlowId = 0;
    std::unique_ptr<polyra::vcTTriangleMesh> Mesh;
    // The area-sum table of Texture (Width * 12 bytes a row).
    std::vector<uint8_t> SumTable;
    int32_t SumTablePitch = 0;

    void SetTexture(const polyra::vcTSurface& Surface);
    void SetTextureGlow(const polyra::vcTSurface& Surface);
    virtual void CopyFrom(const TCelestialBody& Other);
    void CreateMesh();
    // The disc lit from the direction (needs OpenGL: an off-screen context).
    void CreateTexture(const polyra::vcTVector3& LightDirection);
    void CreateTextureGlow();
    polyra::vcTVector3 GetNormal() const;
    polyra::vcTVector3 GetWorldPosition() const;
    // The pixel position in the current viewport; false behind the viewer.
    bool GetScreenPosition(polyra::vcTVector2& P) const;
    void GetBasis(polyra::vcTVector3& V, polyra::vcTVector3& U, polyra::vcTVector3& N) const;
    void GetQuad(polyra::vcTVector3 (&P)[4]) const;
    double GetCameraDot() const;
    void Render();
    void RenderFlare();
    void RenderLensFlares();
    void RenderBasis();
    void RenderQuad();
};

}  // namespace vialtro

#pragma once
// The particle framework of the OpenGL path: textured, alpha-blended square
// billboards that live for a while, move, and are drawn back to front.
//
// The manager owns the particle groups (how particles look: blending,
// texture, depth test, sorting), the particle systems (named sets of
// emitting streams) and every particle; a system owns its streams; a group
// only refers to its streams. Particles are recycled: taken from a free
// stack that grows by ParticleBlock particles when empty. Classes derived
// from vcTParticleStream generate and move the particles.
//
// Everything runs on the thread of the OpenGL context.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace polyra {

class vcTParticleStream;
class vcTParticleSystem;
class vcTParticleGroup;
class vcTParticleManager;

enum vcTParticleEmitterState : uint8_t { geemEnabled, geemDisabled, geemShutDown };

enum vcTBlendFactor : uint8_t {
    gebfZero,
    gebfOne,
    gebfSrcColor,
    gebfOneMinusSrcColor,
    gebfDstColor,
    gebfOneMinusDstColor,
    gebfSrcAlpha,
    gebfOneMinusSrcAlpha,
    gebfDstAlpha,
    gebfOneMinusDstAlpha,
    gebfSrcAlphaSaturate,
};

// The OpenGL blend factor of the same name.
uint32_t vcBlendFactorToGL(vcTBlendFactor Factor);

struct vcTParticleEmitter {
    vcTParticleEmitterState State = geemEnabled;
    vcTVector3 Position{};
    vcTVector3 LastPosition{};  // at the end of the previous update
};

struct vcTParticle {
    vcTParticleStream* Owner = nullptr;
    double Age = 0, LifeTime = 0;
    double Size = 0;  // half the width of the drawn square
    vcTVector3 Position{};
    vcTVector3 Velocity{};  // the displacement per update
    vcTColor4 Color{};
    double Distance = 0;  // squared distance to the viewer, set by sorting
    // A derived stream's own per-particle parameters.
    std::array<uint8_t, 32> Args{};
    vcTParticle* Prev = nullptr;
    vcTParticle* Next = nullptr;
};

class vcTParticleStream {
public:
    // Registers with the system, then with the group; the system owns the
    // stream (make streams with vcTParticleSystem::NewParticleStream).
    vcTParticleStream(vcTParticleSystem* AOwner, vcTParticleGroup* AGroup, std::string AName);
    // Releases the particles, unregisters from the system, then the group.
    virtual ~vcTParticleStream();
    vcTParticleStream(const vcTParticleStream&) = delete;
    vcTParticleStream& operator=(const vcTParticleStream&) = delete;

    vcTParticleSystem* Owner = nullptr;
    vcTParticleGroup* Group = nullptr;
    std::string Name;
    vcTParticleEmitter Emitter;
    double ParticlesPerUnitLength = 0, ParticlesPerUnitTime = 0, ParticlesLeftOver = 0;
    int32_t ParticleCount = 0;
    bool CanBeReleased = false;
    vcTParticle* UsedParticle = nullptr;  // the newest; older ones follow through Prev

    // A particle from the manager, Age 0, the newest of the stream; its
    // other fields keep the values of its previous use.
    vcTParticle* NewParticle();
    void ReleaseParticle(vcTParticle* Particle);
    // Releases every particle whose Age has reached its LifeTime.
    void ReleaseParticles();
    void Update(double TimeElapsed);

    virtual void GenerateParticles(double TimeElapsed);
    // Ages and moves every particle, the newest first.
    virtual void UpdateParticles(double TimeElapsed);
};

class vcTParticleSystem {
public:
    vcTParticleSystem(vcTParticleManager* AOwner, std::string AName);
    // Frees the streams in order.
    ~vcTParticleSystem();
    vcTParticleSystem(const vcTParticleSystem&) = delete;
    vcTParticleSystem& operator=(const vcTParticleSystem&) = delete;

    vcTParticleManager* Owner = nullptr;
    std::string Name;
    std::vector<vcTParticleStream*> ParticleStreams;  // owned, in registration order
    std::array<int32_t, 3> ParticleStreamCount{};    // by emitter state
    int32_t ParticleCount = 0;
    bool CanBeReleased = false;

    template <class TStream, class... TArgs>
    TStream* NewParticleStream(vcTParticleGroup* AGroup, std::string AName, TArgs&&... Args)
    {
        auto s = std::make_unique<TStream>(this, AGroup, std::move(AName), std::forward<TArgs>(Args)...);
        return s.release();  // registered, and so owned, by the constructor
    }
    void RegisterParticleStream(vcTParticleStream* Stream);
    // "Could not unregister particle stream" for a stream not held.
    void UnregisterParticleStream(vcTParticleStream* Stream);
    // Updates the streams, frees those that can be released and recounts.
    void Update(double TimeElapsed);
    void FreeParticleStream(vcTParticleStream* Stream);
};

class vcTParticleGroup {
public:
    explicit vcTParticleGroup(vcTParticleManager* AOwner) : Owner(AOwner) {}

    vcTParticleManager* Owner = nullptr;
    bool Sort = true;
    vcTBlendFactor SrcBlendFactor = gebfSrcAlpha;
    vcTBlendFactor DstBlendFactor = gebfOneMinusSrcAlpha;
    int32_t TextureId = 0;
    // Carried with their defaults (GL_MODULATE, GL_LINEAR,
    // GL_LINEAR_MIPMAP_LINEAR); the group's drawing does not apply them.
    uint32_t TextureEnvMode = 0x2100;
    uint32_t TextureMagFilter = 0x2601;
    uint32_t TextureMinFilter = 0x2703;
    bool DepthBufferRead = true;
    std::vector<vcTParticleStream*> ParticleStreams;
    int32_t ParticleStreamCount = 0;
    vcTMatrix4 Matrix{};  // the model-view matrix captured for drawing
    std::vector<vcTParticle*> Sorted;
    int32_t SortedCount = 0;

    void RegisterParticleStream(vcTParticleStream* Stream);
    // "Could not unregister particle stream" for a stream not held.
    void UnregisterParticleStream(vcTParticleStream* Stream);
    // Collects the particles of the streams (newest first) and, with Sort,
    // orders them by ascending squared distance to Viewer.
    void SortParticles(const vcTVector3& Viewer);
    // Ascending Distance over Sorted[L .. R].
    void QuickSort(int32_t L, int32_t R);
    // Descending Distance over the first SortedCount entries.
    void SelectionSort();
    void PreRender();
    // The entries of Sorted from the last to the first as squares.
    void Render();
    void PostRender();

private:
    int32_t Partition(int32_t L, int32_t R);
};

class vcTParticleManager {
public:
    vcTParticleManager();
    ~vcTParticleManager();
    vcTParticleManager(const vcTParticleManager&) = delete;
    vcTParticleManager& operator=(const vcTParticleManager&) = delete;

    vcTParticle* FreeParticle = nullptr;  // top of the free stack
    std::vector<std::unique_ptr<vcTParticleGroup>> ParticleGroups;
    std::vector<std::unique_ptr<vcTParticleSystem>> ParticleSystems;
    int32_t ParticleBlock = 1024;
    int32_t FreeParticleCount = 0;
    int32_t UsedParticleCount = 0;
    std::array<int32_t, 3> ParticleStreamCount{};

    // Frees every system (with its streams), every group, every particle.
    void ShutDown();
    vcTParticleGroup* NewParticleGroup();
    vcTParticleSystem* NewParticleSystem(const std::string& Name);
    // Updates the systems, frees those that can be released and sums the
    // stream counts.
    void Update(double TimeElapsed);
    // For each group: sort, set up, draw and restore.
    void Render(const vcTVector3& Viewer);

    void AddFreeParticle(vcTParticle* Particle);
    void AllocateParticles(int32_t Count);
    vcTParticle* GetFreeParticle();
    void ReturnParticle(vcTParticle* Particle);

private:
    // The particles, made in blocks; the stack links the free ones.
    std::vector<std::unique_ptr<vcTParticle[]>> Blocks;
};

}  // namespace polyra

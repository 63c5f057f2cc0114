/*
 * Runs the life of particles from a shared pool to the screen. An update goes from the manager
 * through its systems to their streams, which emit, retire, age and move particles; finished
 * streams and systems are then freed. Drawing takes the other route: each group collects the
 * particles of the streams registered with it, sorts them and draws them as squares. Prev and Next
 * link a particle into its stream while it is in use, and Next alone links it into the manager's
 * free stack afterwards.
 */
#include "engine/particle_manager.h"

#include "core/error.h"
#include "engine/application.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/matrices.h"
#include "engine/texture_manager.h"
#include "engine/transforms_2d.h"
#include "engine/transforms_3d.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <algorithm>

namespace polyra {

namespace {

// Erasing keeps the order of the remaining entries, which sets the order of updating and
// collecting.
template <class T>
void Unregister(std::vector<T*>& List, T* Item)
{
    const auto it = std::find(List.begin(), List.end(), Item);
    if (it == List.end())
        throw vialtro::EVialtroError("Could not unregister particle stream");
    List.erase(it);
}

}  // namespace

uint32_t vcBlendFactorToGL(vcTBlendFactor Factor)
{
    // Indexed by the enum's order, which puts the destination colour factors before the source
    // alpha ones, so the OpenGL values do not simply ascend. A new factor needs its entry at the
    // same position here; values past the last one give 0, which is GL_ZERO.
    static constexpr uint32_t gl[] = {0,      1,      0x0300, 0x0301, 0x0306, 0x0307,
                                      0x0302, 0x0303, 0x0304, 0x0305, 0x0308};
    return Factor <= gebfSrcAlphaSaturate ? gl[Factor] : 0;
}

// Streams.

vcTParticleStream::vcTParticleStream(vcTParticleSystem* AOwner, vcTParticleGroup* AGroup, std::string AName)
    : Owner(AOwner), Group(AGroup), Name(std::move(AName))
{
    Owner->RegisterParticleStream(this);
    Group->RegisterParticleStream(this);
}

vcTParticleStream::~vcTParticleStream()
{
    // Particles go back first, because releasing one reaches the manager through Owner and lowers
    // the system's count.
    while (UsedParticle)
        ReleaseParticle(UsedParticle);
    try {
        Owner->UnregisterParticleStream(this);
        Group->UnregisterParticleStream(this);
    } catch (const vialtro::EVialtroError& e) {
        vcDebugOutput(e.what());  // a destructor does not throw
    }
}

vcTParticle* vcTParticleStream::NewParticle()
{
    vcTParticle* p = Owner->Owner->GetFreeParticle();
    p->Owner = this;
    p->Age = 0;
    // The list runs from the newest particle back through Prev, so the former newest gets its Next
    // link here.
    p->Prev = UsedParticle;
    p->Next = nullptr;
    if (UsedParticle)
        UsedParticle->Next = p;
    UsedParticle = p;
    ++ParticleCount;
    ++Owner->ParticleCount;
    return p;
}

void vcTParticleStream::ReleaseParticle(vcTParticle* Particle)
{
    // A particle without a Next is the newest, so the head of the list steps back to the one
    // before it.
    if (Particle->Next)
        Particle->Next->Prev = Particle->Prev;
    else
        UsedParticle = Particle->Prev;
    if (Particle->Prev)
        Particle->Prev->Next = Particle->Next;
    --ParticleCount;
    --Owner->ParticleCount;
    // Comes last because the free stack overwrites both links, which the unlinking above still
    // reads.
    Owner->Owner->ReturnParticle(Particle);
}

void vcTParticleStream::ReleaseParticles()
{
    for (vcTParticle* p = UsedParticle; p;) {
        // Read before the release, which clears Prev.
        vcTParticle* older = p->Prev;
        if (p->Age >= p->LifeTime)
            ReleaseParticle(p);
        p = older;
    }
}

void vcTParticleStream::Update(double TimeElapsed)
{
    if (Emitter.State == geemEnabled)
        GenerateParticles(TimeElapsed);
    // Expired particles are removed before ageing, so one that reaches its LifeTime in this update
    // is still drawn and goes in the next. With LifeTime 2 and steps of 1, a particle made in
    // update 1 has Age 2 after update 2 and is released in update 3.
    ReleaseParticles();
    // A stream that is shut down emits nothing more but stays until its last particle has expired.
    CanBeReleased = Emitter.State == geemShutDown && ParticleCount == 0;
    UpdateParticles(TimeElapsed);
    // Set last, so that GenerateParticles can still see where the emitter was in the previous
    // update.
    Emitter.LastPosition = Emitter.Position;
}

void vcTParticleStream::GenerateParticles(double) {}

void vcTParticleStream::UpdateParticles(double TimeElapsed)
{
    for (vcTParticle* p = UsedParticle; p; p = p->Prev) {
        p->Age += TimeElapsed;
        p->Position = vcVector3Add(p->Position, p->Velocity);
    }
}

// Systems.

vcTParticleSystem::vcTParticleSystem(vcTParticleManager* AOwner, std::string AName)
    : Owner(AOwner), Name(std::move(AName))
{
}

vcTParticleSystem::~vcTParticleSystem()
{
    // The stream's destructor removes it from the list, so the front is a new stream each time and
    // the loop ends.
    while (!ParticleStreams.empty())
        FreeParticleStream(ParticleStreams.front());
}

void vcTParticleSystem::RegisterParticleStream(vcTParticleStream* Stream) { ParticleStreams.push_back(Stream); }

void vcTParticleSystem::UnregisterParticleStream(vcTParticleStream* Stream) { Unregister(ParticleStreams, Stream); }

void vcTParticleSystem::FreeParticleStream(vcTParticleStream* Stream)
{
    // The stream's destructor takes it off this system's list and its group's.
    std::unique_ptr<vcTParticleStream> owned(Stream);
}

void vcTParticleSystem::Update(double TimeElapsed)
{
    for (vcTParticleStream* s : std::vector<vcTParticleStream*>(ParticleStreams))
        s->Update(TimeElapsed);
    // Freeing a stream erases it from ParticleStreams, which would invalidate iterators over the
    // list itself; hence the loop over a copy.
    for (vcTParticleStream* s : std::vector<vcTParticleStream*>(ParticleStreams))
        if (s->CanBeReleased)
            FreeParticleStream(s);
    // A system without streams counts as finished, so a new one must get a stream before the
    // manager's next update or it is freed there.
    CanBeReleased = ParticleStreams.empty();
    ParticleStreamCount = {};
    // A state outside the enum is counted as disabled, which keeps the index within the three
    // counters.
    for (const vcTParticleStream* s : ParticleStreams)
        ++ParticleStreamCount[s->Emitter.State <= geemShutDown ? s->Emitter.State : geemDisabled];
}

// Groups.

void vcTParticleGroup::RegisterParticleStream(vcTParticleStream* Stream)
{
    ParticleStreams.push_back(Stream);
    ParticleStreamCount = int32_t(ParticleStreams.size());
}

void vcTParticleGroup::UnregisterParticleStream(vcTParticleStream* Stream)
{
    Unregister(ParticleStreams, Stream);
    ParticleStreamCount = int32_t(ParticleStreams.size());
}

void vcTParticleGroup::SortParticles(const vcTVector3& Viewer)
{
    // Sorted grows but never shrinks here; only its first SortedCount entries belong to the
    // current frame, and those behind may point to recycled particles.
    SortedCount = 0;
    for (vcTParticleStream* s : ParticleStreams)
        for (vcTParticle* p = s->UsedParticle; p; p = p->Prev) {
            if (Sort) {
                const vcTVector3 d = vcVector3Subtract(p->Position, Viewer);
                p->Distance = vcVector3Dot(d, d);
            }
            if (int32_t(Sorted.size()) <= SortedCount)
                Sorted.resize(Sorted.size() + 1024);
            Sorted[size_t(SortedCount++)] = p;
        }
    // An empty group passes the range 0 .. -1, which QuickSort leaves at once.
    if (Sort)
        QuickSort(0, SortedCount - 1);
}

int32_t vcTParticleGroup::Partition(int32_t L, int32_t R)
{
    const auto d = [this](int32_t I) { return Sorted[size_t(I)]->Distance; };
    // These swaps exchange indices, not entries, until m names the median of the first, middle and
    // last distance. That entry moves to R as the pivot. For 5, 1, 4, 2, 3 the pivot is 4; the
    // scans exchange 5 and 2, meet at index 3, and the result is 2, 1, 3, 4, 5.
    int32_t a = L, m = (L + R) / 2, b = R;
    if (d(a) > d(m))
        std::swap(a, m);
    if (d(a) > d(b))
        std::swap(a, b);
    if (d(m) > d(b))
        std::swap(m, b);
    std::swap(Sorted[size_t(m)], Sorted[size_t(R)]);
    const double pivot = d(R);
    int32_t i = L, j = R;
    while (i < j) {
        while (i < j && d(i) <= pivot)
            ++i;
        while (j > i && d(j) >= pivot)
            --j;
        if (i < j)
            std::swap(Sorted[size_t(i)], Sorted[size_t(j)]);
    }
    // The scans meet at an entry no nearer than the pivot, so it may go to R while the pivot takes
    // its final place.
    std::swap(Sorted[size_t(i)], Sorted[size_t(R)]);
    return i;
}

void vcTParticleGroup::QuickSort(int32_t L, int32_t R)
{
    // The smaller side by recursion, the larger by the loop: the depth stays
    // logarithmic when many distances are equal, and the partitions made are
    // the same, so is the order.
    while (L < R) {
        const int32_t p = Partition(L, R);
        if (p - L < R - p) {
            QuickSort(L, p - 1);
            L = p + 1;
        } else {
            QuickSort(p + 1, R);
            R = p - 1;
        }
    }
}

void vcTParticleGroup::SelectionSort()
{
    for (int32_t i = 0; i + 1 < SortedCount; ++i) {
        int32_t best = i;
        for (int32_t j = i + 1; j < SortedCount; ++j)
            if (Sorted[size_t(j)]->Distance > Sorted[size_t(best)]->Distance)
                best = j;
        std::swap(Sorted[size_t(i)], Sorted[size_t(best)]);
    }
}

void vcTParticleGroup::PreRender()
{
    vcGetMatrix3(Matrix, 1);
    // The matrix is saved above because Render transforms the centres itself. Under the identity
    // the corner offsets are then added in eye space, which keeps the squares facing the viewer.
    // The push is made even without OpenGL, since PostRender pops in every case.
    vcPushMatrix();
    vcLoadIdentity();
    if (!vcIsOpenGLContext() || !vcGL.glPushAttrib)
        return;
    // These groups cover the colour, depth test and mask, blend function and texture binding
    // changed while drawing, so that one pop restores them.
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    if (!DepthBufferRead)
        vcGL.glDisable(GL_DEPTH_TEST);
    // Particles do not write depth, so overlapping ones blend instead of hiding each other.
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glBlendFunc(vcBlendFactorToGL(SrcBlendFactor), vcBlendFactorToGL(DstBlendFactor));
    if (vcTTextureManager* textures = vcGetApplication().TextureManager.get())
        textures->SetTexture(TextureId);
}

void vcTParticleGroup::Render()
{
    if (!vcIsOpenGLContext() || !vcGL.glBegin)
        return;
    vcGL.glBegin(GL_QUADS);
    // Sorting leaves the nearest first, so walking backwards draws the farthest first, as alpha
    // blending needs. Without Sort, the oldest particle of the last stream comes first.
    for (int32_t k = SortedCount - 1; k >= 0; --k) {
        const vcTParticle& p = *Sorted[size_t(k)];
        const vcTVector3 c = vcMatrix4TransformPoint(Matrix, p.Position);
        const float s = float(p.Size), x = float(c.X), y = float(c.Y), z = float(c.Z);
        vcSetColor4(p.Color);
        vcGL.glTexCoord2f(1, 0);
        // A centre at (2, 3) with Size 0.5 gives the corners (2.5, 2.5), (2.5, 3.5), (1.5, 3.5)
        // and (1.5, 2.5).
        vcGL.glVertex3f(x + s, y - s, z);
        vcGL.glTexCoord2f(1, 1);
        vcGL.glVertex3f(x + s, y + s, z);
        vcGL.glTexCoord2f(0, 1);
        vcGL.glVertex3f(x - s, y + s, z);
        vcGL.glTexCoord2f(0, 0);
        vcGL.glVertex3f(x - s, y - s, z);
    }
    vcGL.glEnd();
}

void vcTParticleGroup::PostRender()
{
    if (vcIsOpenGLContext() && vcGL.glPopAttrib)
        vcGL.glPopAttrib();
    vcPopMatrix();
}

// The manager.

vcTParticleManager::vcTParticleManager() = default;

vcTParticleManager::~vcTParticleManager() { ShutDown(); }

void vcTParticleManager::ShutDown()
{
    // Systems go first: their streams return particles to the pool and unregister from the groups,
    // so both must still exist. The blocks go last, after the free stack that points into them is
    // emptied.
    while (!ParticleSystems.empty()) {
        const std::unique_ptr<vcTParticleSystem> system = std::move(ParticleSystems.front());
        ParticleSystems.erase(ParticleSystems.begin());
    }
    ParticleGroups.clear();
    FreeParticle = nullptr;
    FreeParticleCount = 0;
    Blocks.clear();
}

vcTParticleGroup* vcTParticleManager::NewParticleGroup()
{
    ParticleGroups.push_back(std::make_unique<vcTParticleGroup>(this));
    return ParticleGroups.back().get();
}

vcTParticleSystem* vcTParticleManager::NewParticleSystem(const std::string& Name)
{
    ParticleSystems.push_back(std::make_unique<vcTParticleSystem>(this, Name));
    return ParticleSystems.back().get();
}

void vcTParticleManager::Update(double TimeElapsed)
{
    // Indexing with a fresh size each time stays valid if an update adds a system, which is then
    // updated in the same pass.
    for (size_t i = 0; i < ParticleSystems.size(); ++i)
        ParticleSystems[i]->Update(TimeElapsed);
    std::erase_if(ParticleSystems, [](const auto& S) { return S->CanBeReleased; });
    ParticleStreamCount = {};
    for (const auto& s : ParticleSystems)
        for (size_t k = 0; k < 3; ++k)
            ParticleStreamCount[k] += s->ParticleStreamCount[k];
}

void vcTParticleManager::Render(const vcTVector3& Viewer)
{
    for (const auto& g : ParticleGroups) {
        g->SortParticles(Viewer);
        g->PreRender();
        g->Render();
        g->PostRender();
    }
}

void vcTParticleManager::AddFreeParticle(vcTParticle* Particle)
{
    Particle->Next = FreeParticle;
    Particle->Prev = nullptr;
    FreeParticle = Particle;
    ++FreeParticleCount;
}

void vcTParticleManager::AllocateParticles(int32_t Count)
{
    // At least one particle is made even when ParticleBlock is zero or negative, so
    // GetFreeParticle has one to take.
    if (Count < 1)
        Count = 1;
    // Each block keeps its address until ShutDown; growing the vector moves only the owning
    // pointers, so particle pointers remain valid.
    Blocks.push_back(std::make_unique<vcTParticle[]>(size_t(Count)));
    vcTParticle* block = Blocks.back().get();
    for (int32_t i = 0; i < Count; ++i)
        AddFreeParticle(&block[i]);
}

vcTParticle* vcTParticleManager::GetFreeParticle()
{
    if (!FreeParticle)
        AllocateParticles(ParticleBlock);
    vcTParticle* p = FreeParticle;
    FreeParticle = p->Next;
    p->Next = nullptr;
    --FreeParticleCount;
    ++UsedParticleCount;
    return p;
}

void vcTParticleManager::ReturnParticle(vcTParticle* Particle)
{
    --UsedParticleCount;
    AddFreeParticle(Particle);
}

}  // namespace polyra

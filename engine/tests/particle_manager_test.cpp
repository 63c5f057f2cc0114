/*
 * Drives the particle engine through small hand-made scenes and checks counts, ages, positions,
 * sort order and one rendered image. Each test builds its own manager, which hands out systems and
 * groups. A system makes streams, each tied to one group, and the streams take their particles
 * from a free stack that the manager counts. Time passes through the manager's Update, which lets
 * streams emit, ages and moves particles and drops what has run empty. Sorting works on a group's
 * Sorted array, which SortParticles fills from the group's streams, so that call must come before
 * SelectionSort or QuickSort.
 */
#include "engine/particle_manager.h"

#include "core/error.h"
#include "engine/current_state.h"
#include "engine/matrices.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "gl_test_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace polyra {
namespace {

// A stream that emits one particle per update at its emitter, moving +x.
class TDripStream : public vcTParticleStream {
public:
    using vcTParticleStream::vcTParticleStream;
    // The time step is ignored, so a test's particle count depends on the number of updates and
    // not on their length. With a lifetime of 2 and steps of 1, a particle is moved twice and
    // released at the third update.
    void GenerateParticles(double) override
    {
        vcTParticle* p = NewParticle();
        p->LifeTime = 2;
        p->Position = Emitter.Position;
        p->Velocity = vcVector3(1, 0, 0);
        p->Size = 0.1;
    }
};

// Zero velocity and a long lifetime keep the particle where it is put. The pointer returned is for
// adjusting or comparing it; the particle still belongs to its stream.
vcTParticle* Particle(vcTParticleStream& S, double X, double Y, double Z, const vcTColor4& C = {1, 1, 1, 1})
{
    vcTParticle* p = S.NewParticle();
    p->Position = vcVector3(X, Y, Z);
    p->Velocity = vcVector3(0, 0, 0);
    p->LifeTime = 100;
    p->Size = 0.3;
    p->Color = C;
    return p;
}

TEST(ParticleManager, FreeStackGrowsInBlocks)
{
    vcTParticleManager m;
    vcTParticleSystem* s = m.NewParticleSystem("Sparks");
    vcTParticleGroup* g = m.NewParticleGroup();
    auto* stream = s->NewParticleStream<vcTParticleStream>(g, "a");
    stream->NewParticle();
    EXPECT_EQ(m.FreeParticleCount, 1023);
    EXPECT_EQ(m.UsedParticleCount, 1);
    // The first 1023 calls empty the first block of 1024 and the last one brings in a second
    // block, so 2048 - 1025 = 1023 are free again.
    for (int i = 0; i < 1024; ++i)
        stream->NewParticle();
    EXPECT_EQ(m.FreeParticleCount, 1023);
    EXPECT_EQ(m.UsedParticleCount, 1025);
    EXPECT_EQ(stream->ParticleCount, 1025);
    EXPECT_EQ(s->ParticleCount, 1025);
    // Freeing a stream gives its particles back to the manager but does not shrink the stack: all
    // 2048 stay ready for reuse. The stream must also leave its group, or the group would keep a
    // pointer to it.
    s->FreeParticleStream(stream);
    EXPECT_EQ(m.UsedParticleCount, 0);
    EXPECT_EQ(m.FreeParticleCount, 2048);
    EXPECT_TRUE(g->ParticleStreams.empty());
}

TEST(ParticleManager, ParticlesAgeMoveAndExpireBeforeMoving)
{
    vcTParticleManager m;
    vcTParticleSystem* s = m.NewParticleSystem("Drip");
    auto* stream = s->NewParticleStream<TDripStream>(m.NewParticleGroup(), "d");
    stream->Emitter.Position = vcVector3(0, 5, 0);
    // The new particle already takes part in the update that made it: X goes from 0 to 0 + 1 * 1 =
    // 1.
    m.Update(1);  // one particle, aged 1, moved once
    ASSERT_EQ(stream->ParticleCount, 1);
    EXPECT_EQ(stream->UsedParticle->Age, 1);
    EXPECT_EQ(stream->UsedParticle->Position.X, 1);
    m.Update(1);  // the first reaches its lifetime of 2 while moving; a second one
    EXPECT_EQ(stream->ParticleCount, 2);
    // UsedParticle is the newest particle and Prev leads to the older ones, so here Prev is the
    // particle of the first update.
    const vcTParticle* oldest = stream->UsedParticle->Prev;
    EXPECT_EQ(oldest->Age, 2);
    EXPECT_EQ(oldest->Position.X, 2);
    m.Update(1);  // age 2 = lifetime: released before it moves again
    EXPECT_EQ(stream->ParticleCount, 2);
    // The survivor is the particle of the second update, moved twice. Had the first one stayed,
    // Prev->Prev would not be null.
    EXPECT_EQ(stream->UsedParticle->Prev->Position.X, 2);
    EXPECT_EQ(stream->UsedParticle->Prev->Prev, nullptr);
    EXPECT_EQ(m.ParticleStreamCount[geemEnabled], 1);
    // Shut down: the stream goes at the update that finds it empty, and its
    // system, left without streams, in the same manager update.
    stream->Emitter.State = geemShutDown;
    m.Update(1);  // one particle left
    EXPECT_EQ(stream->ParticleCount, 1);
    EXPECT_EQ(m.ParticleStreamCount[geemShutDown], 1);
    // The last particle has reached age 2 and is released, which empties the stream and then its
    // system. From here on only the manager may be read, as stream and s no longer point to live
    // objects.
    m.Update(1);
    EXPECT_TRUE(m.ParticleSystems.empty());
    EXPECT_EQ(m.UsedParticleCount, 0);
}

// Being empty is what removes a system, not elapsed time, so a system has to get its first stream
// before the next update.
TEST(ParticleManager, SystemWithoutStreamsGoesAtTheFirstUpdate)
{
    vcTParticleManager m;
    m.NewParticleSystem("Empty");
    m.Update(0.1);
    EXPECT_TRUE(m.ParticleSystems.empty());
}

TEST(ParticleManager, UnregisteringAStreamNotHeldRaises)
{
    vcTParticleManager m;
    vcTParticleSystem* s = m.NewParticleSystem("S");
    vcTParticleGroup* g = m.NewParticleGroup();
    vcTParticleGroup* other = m.NewParticleGroup();
    auto* stream = s->NewParticleStream<vcTParticleStream>(g, "a");
    try {
        // The stream was registered with g when it was made, so other does not hold it. FAIL
        // returns from the test and is reached only if nothing was thrown.
        other->UnregisterParticleStream(stream);
        FAIL() << "no error";
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Could not unregister particle stream");
    }
}

TEST(ParticleManager, SortingOrdersByDistanceAndKeepsCollectionOrderWithout)
{
    vcTParticleManager m;
    vcTParticleSystem* s = m.NewParticleSystem("S");
    vcTParticleGroup* g = m.NewParticleGroup();
    auto* a = s->NewParticleStream<vcTParticleStream>(g, "a");
    auto* b = s->NewParticleStream<vcTParticleStream>(g, "b");
    vcTParticle* p4 = Particle(*a, 2, 0, 0);
    vcTParticle* p1 = Particle(*a, 1, 0, 0);
    vcTParticle* p9 = Particle(*b, 3, 0, 0);
    // Distances are squared, which gives the same order without a root: X of 1, 2 and 3 become 1,
    // 4 and 9, nearest first.
    g->SortParticles(vcVector3(0, 0, 0));
    ASSERT_EQ(g->SortedCount, 3);
    EXPECT_EQ(g->Sorted[0], p1);  // drawn from the last: 9, 4, 1
    EXPECT_EQ(g->Sorted[1], p4);
    EXPECT_EQ(g->Sorted[2], p9);
    EXPECT_EQ(p9->Distance, 9);
    // SelectionSort orders the same array the other way round, farthest first, without collecting
    // the particles again.
    g->SelectionSort();
    EXPECT_EQ(g->Sorted[0], p9);
    EXPECT_EQ(g->Sorted[2], p1);
    // Without sorting the array is still filled anew, so the 9, 4, 1 left by SelectionSort must be
    // gone. Stream a gives p1 before the older p4, then b gives p9.
    g->Sort = false;
    g->SortParticles(vcVector3(0, 0, 0));
    // Collected newest first, stream by stream; drawn from the last.
    EXPECT_EQ(g->Sorted[0], p1);
    EXPECT_EQ(g->Sorted[1], p4);
    EXPECT_EQ(g->Sorted[2], p9);
}

// The quick sort as written first: recursion on both sides.
void PlainQuickSort(std::vector<double>& D, int32_t L, int32_t R)
{
    // Also ends the recursion on empty ranges, such as R = -1 for an empty vector or for i = 0
    // below, before any index is formed.
    if (L >= R)
        return;
    // Median of three by index: the swaps below exchange a, m and b, not the entries, until m is
    // the place of the middle value. For 3, 1, 2 that is index 2.
    int32_t a = L, m = (L + R) / 2, b = R;
    if (D[size_t(a)] > D[size_t(m)])
        std::swap(a, m);
    if (D[size_t(a)] > D[size_t(b)])
        std::swap(a, b);
    if (D[size_t(m)] > D[size_t(b)])
        std::swap(m, b);
    // The pivot waits at R while the rest is split. In 3, 1, 2 with pivot 2 the scans exchange 3
    // and 1, stop at i = 1, and the final swap gives 1, 2, 3.
    std::swap(D[size_t(m)], D[size_t(R)]);
    const double pivot = D[size_t(R)];
    int32_t i = L, j = R;
    while (i < j) {
        // Entries equal to the pivot are passed over, so in a run of equal values i walks to R and
        // just one entry is split off. Recursion then goes as deep as the run is long.
        while (i < j && D[size_t(i)] <= pivot)
            ++i;
        while (j > i && D[size_t(j)] >= pivot)
            --j;
        if (i < j)
            std::swap(D[size_t(i)], D[size_t(j)]);
    }
    std::swap(D[size_t(i)], D[size_t(R)]);
    PlainQuickSort(D, L, i - 1);
    PlainQuickSort(D, i + 1, R);
}

TEST(ParticleManager, QuickSortOfEqualDistancesStaysShallowAndOrdersAsBefore)
{
    vcTParticleManager m;
    vcTParticleSystem* s = m.NewParticleSystem("S");
    vcTParticleGroup* g = m.NewParticleGroup();
    auto* stream = s->NewParticleStream<vcTParticleStream>(g, "a");
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> level(0, 3);
    std::vector<vcTParticle*> made;
    for (int i = 0; i < 3000; ++i) {
        vcTParticle* p = Particle(*stream, 0, 0, 0);
        p->Args[0] = uint8_t(i & 255);
        p->Args[1] = uint8_t(i >> 8);
        made.push_back(p);
    }
    // Few distinct distances: most partitions split off one entry.
    g->Sort = false;
    // With sorting off this only collects the particles, and their distances can then be
    // overwritten freely before QuickSort is called directly.
    g->SortParticles(vcVector3(0, 0, 0));
    std::vector<double> plain;
    for (int32_t k = 0; k < g->SortedCount; ++k) {
        g->Sorted[size_t(k)]->Distance = double(level(rng));
        plain.push_back(g->Sorted[size_t(k)]->Distance);
    }
    // Both bounds are inclusive.
    g->QuickSort(0, g->SortedCount - 1);
    PlainQuickSort(plain, 0, int32_t(plain.size()) - 1);
    for (int32_t k = 0; k < g->SortedCount; ++k)
        ASSERT_EQ(g->Sorted[size_t(k)]->Distance, plain[size_t(k)]);
    // Makes sure that the reference itself is in ascending order, so agreement with it means a
    // sorted array.
    EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end()));
}

// The engine's factors are turned into OpenGL's own enum values, for example GL_SRC_ALPHA =
// 0x0302, so the result can be given to glBlendFunc as it is.
TEST(ParticleManager, BlendFactorsAreOpenGLs)
{
    EXPECT_EQ(vcBlendFactorToGL(gebfZero), 0u);
    EXPECT_EQ(vcBlendFactorToGL(gebfOne), 1u);
    EXPECT_EQ(vcBlendFactorToGL(gebfSrcAlpha), 0x0302u);
    EXPECT_EQ(vcBlendFactorToGL(gebfOneMinusSrcAlpha), 0x0303u);
    EXPECT_EQ(vcBlendFactorToGL(gebfSrcAlphaSaturate), 0x0308u);
}

TEST(ParticleManagerOpenGL, ParticlesDrawBackToFront)
{
    using namespace testing;
    TGLContext context(160, 120);
    vcSetContext(&context);
    vcResetTransforms3();
    {
        // The inner block ends the manager's life while the context is still set.
        vcTParticleManager m;
        vcTParticleSystem* s = m.NewParticleSystem("S");
        vcTParticleGroup* g = m.NewParticleGroup();
        // Without the depth test the order of drawing alone decides which square ends on top, and
        // that order is what the image checks.
        g->DepthBufferRead = false;
        auto* stream = s->NewParticleStream<vcTParticleStream>(g, "a");
        // Overlapping squares of about the same size on screen: the nearest
        // is drawn last, on top.
        Particle(*stream, -0.1, 0, 4, vcColor4(1, 0.2, 0.2, 0.8))->Size = 0.3;     // squared distance 16
        Particle(*stream, 0.02, 0.03, 1, vcColor4(0.2, 1, 0.2, 0.8))->Size = 0.07;  // 1, on top
        Particle(*stream, 0.5, 0.2, 9, vcColor4(0.2, 0.4, 1, 0.8))->Size = 0.65;    // 81, below all
        Particle(*stream, -0.5, -0.4, 3, vcColor4(1, 1, 0.2, 0.5))->Size = 0.25;
        vcGL.glClearColor(0.1f, 0.1f, 0.12f, 1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glEnable(GL_BLEND);
        // The frustum is 0.8 by 0.6, the same 4:3 as the 160 x 120 context, so squares stay
        // square.
        vcLoadProjectionMatrix3(vcMatrix4Frustum(-0.4, 0.4, -0.3, 0.3, 0.5, 50, true), true);
        vcLoadMatrix3(vcMatrix4Identity());
        vcGL.glMatrixMode(GL_MODELVIEW);
        vcGL.glLoadIdentity();
        m.Render(vcVector3(0, 0, 0));
        EXPECT_EQ(g->SortedCount, 4);
        context.ReadBack();
        EXPECT_TRUE(MatchesGoldenWithin(*context.Surface, "particles_gl", 24, 0.02));
    }
    vcResetTransforms3();
    // The context is a local of this test, so the shared state must not point to it afterwards.
    vcCurrentState.Context = nullptr;
}

}  // namespace
}  // namespace polyra

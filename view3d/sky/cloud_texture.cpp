/*
 * Builds the cloud layer as three stages over shared members: a value pass fills Values and raises
 * MaxValue, RayTrace reads both through TraceRay and fills Intensities, and Shade combines Values
 * and Intensities into Texture. The values come either from the engine's global noise (Generate,
 * Update) or from tables the constructor shuffles (Generate2, Generate3, Generate3b). Heights are
 * fractions of TextureSize, so the ray march scales them up to texels. Generate, RayTrace and
 * Shade hand their loops to RunRows, which may spread rows over threads, so a row function must
 * write nothing another row touches.
 */
#include "view3d/sky/cloud_texture.h"

#include "engine/color_scale.h"
#include "engine/noise.h"
#include "engine/surface.h"
#include "platform/process_info.h"
#include "visuals/texture_random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

// Maps 0..1 to 0..255, rounding rather than truncating: 0.5 gives 127.5 and so 128. NaN and
// infinities become 0 before the clamp, because converting a NaN to an integer is undefined.
uint32_t ChannelByte(double V)
{
    V = std::clamp(std::isfinite(V) ? V : 0.0, 0.0, 1.0);
    return uint32_t(std::nearbyint(V * 255));
}

// Runs Row(i) for i = 0 .. Rows - 1, the rows shared among worker threads
// in blocks. Every row writes only its own entries, so the result is the
// same as in one thread.
void ForEachRow(int32_t Rows, const std::function<void(int32_t)>& Row)
{
    // A worker needs at least 16 rows to be worth starting, and eight is the ceiling: 100 rows
    // allow at most 6 workers, and fewer than 32 rows stay on the calling thread.
    const int32_t workers =
        std::clamp(int32_t(platform::UsableProcessors()), 1, std::max(1, std::min(8, Rows / 16)));
    if (workers <= 1) {
        for (int32_t i = 0; i < Rows; ++i)
            Row(i);
        return;
    }
    std::vector<std::thread> threads;
    for (int32_t w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            // Both bounds use the same rounded-down division, so the blocks meet without gap or
            // overlap. With 100 rows and 6 workers they start at 0, 16, 33, 50, 66 and 83.
            for (int32_t i = w * Rows / workers; i < (w + 1) * Rows / workers; ++i)
                Row(i);
        });
    // The threads hold references to Row and to locals of this function, so all must be joined
    // before it returns.
    for (std::thread& t : threads)
        t.join();
}

}  // namespace

void TCloudTexture::RunRows(int32_t Rows, int32_t Step, const std::function<void(int32_t)>& Row) const
{
    // With a progress report the rows run in order on this thread.
    if (CallBack)
        for (int32_t i = 0; i < Rows; ++i) {
            // Row functions count samples while progress is measured in texels, hence the factor
            // Step. The callback runs on the caller's thread.
            Report(i * Step, TextureSize);
            Row(i);
        }
    else
        ForEachRow(Rows, Row);
}

TCloudTexture::TCloudTexture()
{
    Texture = std::make_unique<vcTSurface>(1, 1, 32, true);
    TTextureRandom& random = SharedRandom();
    random.SetSeed(0);
    for (int32_t i = 0; i < 256; ++i)
        pnPermutation[size_t(i)] = i;
    // Swapping pairs keeps the first 256 entries a permutation of 0..255. The draws for the swaps
    // must stay ahead of those for pnRandom, as both tables come from one random sequence and
    // another order would change every cloud made from them.
    for (int32_t k = 0; k < 1025; ++k) {
        const int32_t a = random.Next(256);
        const int32_t b = random.Next(256);
        std::swap(pnPermutation[size_t(a)], pnPermutation[size_t(b)]);
    }
    for (int32_t i = 256; i < 2048; ++i)
        pnPermutation[size_t(i)] = pnPermutation[size_t(i % 256)];
    for (double& v : pnRandom)
        v = random.NextReal();
}

TCloudTexture::~TCloudTexture() = default;

// Samples along one side, rounded down. A step of zero or less gives 0, which avoids the division
// and leaves RayTrace and Shade with no rows to do.
int32_t TCloudTexture::SampleCount() const { return SamplingStep > 0 ? TextureSize / SamplingStep : 0; }

void TCloudTexture::Report(int32_t Row, int32_t Rows) const
{
    // Reports only at texel rows divisible by 64, as the fraction of rows already started: row 128
    // of 512 reports 0.25.
    if (CallBack && Row % 64 == 0 && Rows > 0)
        CallBack(double(Row) / Rows);
}

// Copies settings and results, so the copy can go on from any stage. CallBack stays the target's
// own, and the noise tables are left out because each constructor fills them from the same seed.
// ColorScale is copied as a pointer: the scale must outlive both objects.
void TCloudTexture::CopyFrom(const TCloudTexture& Other)
{
    if (&Other == this)
        return;
    TextureSize = Other.TextureSize;
    SamplingStep = Other.SamplingStep;
    ValueOffset = Other.ValueOffset;
    Density = Other.Density;
    Steps = Other.Steps;
    Extinction = Other.Extinction;
    Extinction2 = Other.Extinction2;
    Sharpness = Other.Sharpness;
    Brightness = Other.Brightness;
    Contrast = Other.Contrast;
    Gamma = Other.Gamma;
    Animation = Other.Animation;
    Time = Other.Time;
    Octaves = Other.Octaves;
    OctaveMask = Other.OctaveMask;
    Tiling = Other.Tiling;
    Period = Other.Period;
    Sun = Other.Sun;
    ColorScale = Other.ColorScale;
    SkyColor = Other.SkyColor;
    Values = Other.Values;
    Intensities = Other.Intensities;
    MaxValue = Other.MaxValue;
    Texture->Resize(std::max(TextureSize, 1), std::max(TextureSize, 1));
    Texture->CopyFrom(*Other.Texture);
}

// Samples the engine's fractal noise at a texel and keeps what rises above 1 - Density. With
// Density 0.6, noise of 0.7 leaves a thickness of 0.3 and noise of 0.3 leaves clear sky. A Period
// of 0 counts as 1. The caller must have set up the global noise first.
double TCloudTexture::NoiseValue(int32_t Row, int32_t Column) const
{
    const double period = Period != 0 ? Period : 1;
    const double x = (double(Column) + ValueOffset.X) / period;
    const double y = (double(Row) + ValueOffset.Y) / period;
    const double noise = Animation ? vcFractalNoise3(x, y, Time) : vcFractalNoise2(x, y);
    return std::max(noise - (1 - Density), 0.0);
}

void TCloudTexture::Generate()
{
    MaxValue = -2147483647.0;
    const int32_t n = std::max(TextureSize, 0);
    Values.assign(size_t(n) * size_t(n), 0.0f);
    vcInitNoise(0);
    vcSetNoiseOctaves(Octaves);
    vcSetNoiseOctaveMask(OctaveMask);
    vcSetNoisePeriod(Tiling);
    // Each row keeps its own maximum, so threads never compete for MaxValue; the maxima are merged
    // after all rows are done.
    std::vector<double> rowMax(size_t(n), -2147483647.0);
    auto row = [&](int32_t i) {
        float* values = Values.data() + size_t(i) * size_t(n);
        double largest = -2147483647.0;
        for (int32_t j = 0; j < n; ++j) {
            const double v = NoiseValue(i, j);
            values[j] = float(v);
            largest = std::max(largest, v);
        }
        rowMax[size_t(i)] = largest;
    };
    // The noise tables are only read while the rows are computed.
    RunRows(n, 1, row);
    for (double m : rowMax)
        MaxValue = std::max(MaxValue, m);
}

// Recomputes a rectangle in place, with bounds inclusive and cut to the grid. If TextureSize has
// changed since Values was filled, the whole grid is first reset to zero. MaxValue can only rise
// here, so it stays an upper bound on the thickness even when the highest texel is lowered.
void TCloudTexture::Update(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    const int32_t n = std::max(TextureSize, 0);
    if (Values.size() != size_t(n) * size_t(n))
        Values.assign(size_t(n) * size_t(n), 0.0f);
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, n - 1);
    Y2 = std::min(Y2, n - 1);
    vcInitNoise(0);
    vcSetNoiseOctaves(Octaves);
    vcSetNoiseOctaveMask(OctaveMask);
    vcSetNoisePeriod(Tiling);
    for (int32_t i = Y1; i <= Y2; ++i)
        for (int32_t j = X1; j <= X2; ++j) {
            const double v = NoiseValue(i, j);
            Values[size_t(i) * size_t(n) + size_t(j)] = float(v);
            MaxValue = std::max(MaxValue, v);
        }
}

// Adds octaves onto what Values already holds, then applies the density threshold once to the sum.
// Callers must therefore zero the rectangle first and keep it inside the grid.
void TCloudTexture::AddValueNoise(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Eased)
{
    const int32_t n = TextureSize;
    double weight = Eased ? 0.5 : 1;
    for (int32_t k = 0; k < Octaves && k < 31; ++k) {
        // A masked octave is skipped before the halving at the loop's end, so the next enabled one
        // takes its weight. Eased weights start at 0.5 and sum to less than 1; linear ones start
        // at 1 and sum to less than 2.
        if (!(OctaveMask & (1u << k)))
            continue;
        if (Eased && (int64_t(1) << k) > Period)
            continue;
        const int32_t c = Period >> k;
        if (c <= 0)
            continue;
        for (int32_t i = Y1; i <= Y2; ++i) {
            const int64_t y = int64_t(i) + ValueOffset.Y;
            // Division that rounds down for negative coordinates too, keeping the cell fraction in
            // 0..1. For y = -1 and c = 64, cy is -1 and ty is 63/64; plain integer division would
            // give cell 0 and a negative fraction.
            const int64_t cy = y >= 0 ? y / c : -((-y + c - 1) / c);
            const double ty = double(y - cy * c) / c;
            for (int32_t j = X1; j <= X2; ++j) {
                const int64_t x = int64_t(j) + ValueOffset.X;
                const int64_t cx = x >= 0 ? x / c : -((-x + c - 1) / c);
                const double tx = double(x - cx * c) / c;
                // Cell numbers wrap at 256 to fit the tables, so an octave repeats every 256
                // cells; the mask also turns cell -1 into 255.
                const int32_t x0 = int32_t(cx & 255), x1 = int32_t((cx + 1) & 255);
                const int32_t y0 = int32_t(cy & 255), y1 = int32_t((cy + 1) & 255);
                const double fx = Eased ? EaseTo1(tx) : tx, fy = Eased ? EaseTo1(ty) : ty;
                const double a = Lerp(Gradient2(x0, y0), Gradient2(x1, y0), fx);
                const double b = Lerp(Gradient2(x0, y1), Gradient2(x1, y1), fx);
                Values[size_t(i) * size_t(n) + size_t(j)] += float(weight * Lerp(a, b, fy));
            }
        }
        weight /= 2;
    }
    for (int32_t i = Y1; i <= Y2; ++i)
        for (int32_t j = X1; j <= X2; ++j) {
            float& v = Values[size_t(i) * size_t(n) + size_t(j)];
            v = float(std::max(double(v) - (1 - Density), 0.0));
            MaxValue = std::max(MaxValue, double(v));
        }
}

void TCloudTexture::Generate2()
{
    MaxValue = -2147483647.0;
    const int32_t n = std::max(TextureSize, 0);
    Values.assign(size_t(n) * size_t(n), 0.0f);
    AddValueNoise(0, 0, n - 1, n - 1, true);
}

void TCloudTexture::Generate3()
{
    MaxValue = -2147483647.0;
    const int32_t n = std::max(TextureSize, 0);
    Values.assign(size_t(n) * size_t(n), 0.0f);
    Generate3b(0, 0, n - 1, n - 1);
}

// Clears and refills just the given rectangle. MaxValue is not reset, so a full rebuild goes
// through Generate3, which does that first.
void TCloudTexture::Generate3b(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    const int32_t n = std::max(TextureSize, 0);
    if (Values.size() != size_t(n) * size_t(n))
        Values.assign(size_t(n) * size_t(n), 0.0f);
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, n - 1);
    Y2 = std::min(Y2, n - 1);
    for (int32_t i = Y1; i <= Y2; ++i)
        for (int32_t j = X1; j <= X2; ++j)
            Values[size_t(i) * size_t(n) + size_t(j)] = 0;
    AddValueNoise(X1, Y1, X2, Y2, false);
}

// Marches from the cloud's underside at this texel towards the light, in texel units, and returns
// the share of light left. A cloud fills heights from -s * v to s * v around the plane z = 0.
// Without a complete value grid the result is full light.
double TCloudTexture::TraceRay(int32_t X, int32_t Y) const
{
    const int32_t n = TextureSize;
    if (n <= 0 || Values.size() < size_t(n) * size_t(n))
        return 1;
    const double s = n;
    // Positions at or beyond the grid's edges read the edge texel.
    auto valueAt = [&](double PX, double PY) {
        // A position that is not finite reads row or column 0, so the integer conversion stays
        // defined.
        const double cx = std::isfinite(PX) ? std::clamp(std::trunc(PX), 0.0, s - 1) : 0.0;
        const double cy = std::isfinite(PY) ? std::clamp(std::trunc(PY), 0.0, s - 1) : 0.0;
        return double(Value(int32_t(cy), int32_t(cx)));
    };
    const vcTVector3 l{{{Sun.X, Sun.Y, s * Sun.Z}}};
    vcTVector3 p{{{double(X), double(Y), -s * valueAt(X, Y)}}};
    double e = 1;
    // Shortens the march. With the light above, it ends at the middle plane z = 0: for s = 512,
    // thickness 0.1 and Sun.Z 0.4, p.Z is -51.2, l.Z is 204.8 and e is 0.2. With the light below
    // every cloud, it ends at the lowest cloud level. Otherwise it runs all the way to the light
    // point.
    if (Sun.Z > 0)
        e = -p.Z / (l.Z - p.Z);
    else if (Sun.Z < -MaxValue)
        e = (-s * MaxValue - p.Z) / (l.Z - p.Z);
    const vcTVector3 end{{{p.X + e * (l.X - p.X), p.Y + e * (l.Y - p.Y), p.Z + e * (l.Z - p.Z)}}};
    const int32_t steps = std::max(Steps, 1);
    const vcTVector3 d{{{(end.X - p.X) / steps, (end.Y - p.Y) / steps, (end.Z - p.Z) / steps}}};
    const double length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    // Loss per step is proportional to the step's length as a fraction of the texture, so changing
    // Steps alters the accuracy more than the overall darkness.
    double a = Extinction * length / s;
    const double b = Extinction2 * length / s;
    // When every position of the march lies well inside the grid (the two
    // ends do, and the positions between them), the edge clamping can be
    // left out: truncation alone gives the same texels.
    const double lastX = p.X + d.X * (Steps - 1), lastY = p.Y + d.Y * (Steps - 1);
    // The half-texel margin absorbs rounding that builds up as d is added repeatedly; truncation
    // still maps -0.4 to texel 0.
    const bool inside = std::isfinite(lastX) && std::isfinite(lastY) && std::isfinite(d.Z) &&
                        std::min(p.X, lastX) > -0.5 && std::max(p.X, lastX) < s - 0.5 &&
                        std::min(p.Y, lastY) > -0.5 && std::max(p.Y, lastY) < s - 0.5;
    const float* values = Values.data();
    const size_t pitch = size_t(n);
    double intensity = 1;
    for (int32_t k = 0; k < Steps; ++k) {
        const double v = s * (inside ? double(values[size_t(int32_t(p.Y)) * pitch + size_t(int32_t(p.X))])
                                     : valueAt(p.X, p.Y));
        // The start lies exactly on the cloud's boundary, so the inclusive test counts it. Each
        // step inside cloud costs a, and a itself shrinks by b: with a = 0.1 and b = 0.04 the
        // losses are 0.1, 0.06 and 0.02, then the march stops at 0.82.
        if (-v <= p.Z && p.Z <= v) {
            intensity -= a;
            if (intensity < 0)
                return 0;
            a -= b;
            if (a < 0)
                break;
        }
        p.X += d.X;
        p.Y += d.Y;
        p.Z += d.Z;
    }
    return intensity;
}

void TCloudTexture::RayTrace()
{
    const int32_t n = SampleCount();
    Intensities.resize(size_t(std::max(n, 0)) * size_t(std::max(n, 0)), 0.0f);
    if (Values.size() < size_t(std::max(TextureSize, 0)) * size_t(std::max(TextureSize, 0)))
        return;
    // Clear samples are skipped and keep their old entry, which is harmless because Shade uses the
    // light only where the value is above 0. TraceRay takes the column first, whereas Value takes
    // the row first.
    auto row = [&](int32_t i) {
        for (int32_t j = 0; j < n; ++j)
            if (Value(i * SamplingStep, j * SamplingStep) > 0)
                Intensities[size_t(i) * size_t(n) + size_t(j)] = float(TraceRay(j * SamplingStep, i * SamplingStep));
    };
    RunRows(n, SamplingStep, row);
}

void TCloudTexture::Shade()
{
    const int32_t n = SampleCount();
    const int32_t size = std::max(TextureSize, 1);
    // Resized before the checks, so the surface has the right dimensions even when there is
    // nothing to draw yet.
    Texture->Resize(size, size);
    if (n <= 0 || Values.size() < size_t(TextureSize) * size_t(TextureSize) ||
        Intensities.size() < size_t(n) * size_t(n))
        return;
    const bool plain = Brightness == 0 && Contrast == 1 && Gamma == 1;
    // A Gamma of 0 is treated as 1 to avoid dividing by zero.
    const double g = Gamma == 0 ? 1 : 1 / Gamma;
    const vcTColor3 noCloud = plain ? SkyColor : vcColor3(0.8, 0.7, 0.5);
    auto row = [&](int32_t i) {
        for (int32_t j = 0; j < n; ++j) {
            const double v = Value(i * SamplingStep, j * SamplingStep);
            const double light = Intensities[size_t(i) * size_t(n) + size_t(j)];
            vcTColor3 c = noCloud;
            if (v > 0 && ColorScale) {
                if (plain)
                    c = ColorScale->GetColorFromValue(light, 0);
                else {
                    // Contrast turns about mid light, and the clamp keeps the base of pow from
                    // going negative. Light 0.7 with Contrast 2 and no Brightness gives 0.9; Gamma
                    // 2 then lifts it to about 0.95.
                    const double b = std::clamp(Contrast * (light - 0.5) + 0.5 + Brightness, 0.0, 1.0);
                    c = ColorScale->GetColorFromValue(std::pow(b, g), 0);
                }
            } else if (v > 0)
                c = vcColor3(0, 0, 0);
            // Opacity grows with thickness but levels off below 1: v = 0.1 with Sharpness 10 gives
            // 0.63, and clear sky gives exactly 0.
            const double alpha = 1 - std::exp(-v * Sharpness);
            const uint32_t pixel = (ChannelByte(alpha) << 24) | (ChannelByte(c.R) << 16) | (ChannelByte(c.G) << 8) |
                                   ChannelByte(c.B);
            // One sample colours a whole block of SamplingStep by SamplingStep texels. Blocks of
            // different rows do not overlap, so the threads can write to the surface together.
            for (int32_t y = i * SamplingStep; y < (i + 1) * SamplingStep && y < size; ++y)
                for (int32_t x = j * SamplingStep; x < (j + 1) * SamplingStep && x < size; ++x)
                    *reinterpret_cast<uint32_t*>(Texture->GetPixelOffset(x, y)) = pixel;
        }
    };
    RunRows(n, SamplingStep, row);
}

}  // namespace vialtro

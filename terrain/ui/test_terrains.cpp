/*
 * Generates sample terrains, as loose points or as a raster of heights, from a table of named
 * generators. A generator works on the set's current terrain, which Current makes when there is
 * none. The run carries the random source, the triangulation switch and callback, and the one slot
 * in which the two-surface generators remember the terrain to return to. Points are added to those
 * the terrain already holds, whereas a raster replaces the heights that were there.
 */
#include "terrain/ui/test_terrains.h"

#include "core/error.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>

namespace vialtro {
namespace {


TTerrain& Current(TTestTerrainRun& Run)
{
    if (!Run.TerrainSet.CurrentTerrain)
        Run.TerrainSet.CurrentTerrain = Run.TerrainSet.NewTerrain();
    return *Run.TerrainSet.CurrentTerrain;
}

// An integer from 0 to K - 1; 0 when K is 0 or less.
int32_t Random(TTestTerrainRun& Run, int32_t K)
{
    // No number is drawn for K 0 or less, so a grid without jitter leaves the random sequence
    // where it was.
    return K <= 0 ? 0 : static_cast<int32_t>(Run.Random() % static_cast<uint32_t>(K));
}

void Triangulate(TTestTerrainRun& Run)
{
    if (Run.CalculateTriangles && Run.Triangulate)
        Run.Triangulate(Current(Run));
}

void SaveCurrent(TTestTerrainRun& Run) { Run.CurrentTerrain = Run.TerrainSet.CurrentTerrain; }
void RestoreCurrent(TTestTerrainRun& Run) { Run.TerrainSet.CurrentTerrain = Run.CurrentTerrain; }
void NewTerrain(TTestTerrainRun& Run) { Run.TerrainSet.CurrentTerrain = Run.TerrainSet.NewTerrain(); }

// For i and j from -20 to 20: (Step i, Step j, Height(i, j)).
template <typename F>
void AddWave(TTestTerrainRun& Run, double Step, F Height)
{
    // 41 by 41 points, 1681 in all. Height gets the indexes and not the coordinates, so Step
    // stretches the ground without changing the wave: 5 covers -100 to 100, 20 covers -400 to 400.
    for (int i = -20; i <= 20; ++i)
        for (int j = -20; j <= 20; ++j)
            AddTestPoint(Run, Step * i, Step * j, Height(i, j));
}

double Radius(int i, int j) { return std::sqrt(static_cast<double>(i * i + j * j)); }

void Grid(TTestTerrainRun& Run)
{
    AddTestGrid(Run, 1000, 1000, 2, 2, 0, 10, 0);
    Triangulate(Run);
}

void RotatedGrid(TTestTerrainRun& Run)
{
    AddTestGrid(Run, 0, 0, 0, 20, 0, 20, -17);
    Triangulate(Run);
}

void Circle(TTestTerrainRun& Run)
{
    for (int k = 0; k < 36; ++k)
        AddTestPoint(Run, 256 * std::cos(10 * k * RadPerDeg), 256 * std::sin(10 * k * RadPerDeg), 0);
    Triangulate(Run);
}

void Hemisphere(TTestTerrainRun& Run)
{
    AddTestHemisphere(Run, 400, 400, 0, 400);
    Triangulate(Run);
}

void Cos(TTestTerrainRun& Run)
{
    AddWave(Run, 5, [](int i, int j) { return std::abs(std::cos(Radius(i, j) / 4)) * 10; });
    Triangulate(Run);
}

void RandomPoints(TTestTerrainRun& Run)
{
    for (int k = 0; k < 10000; ++k) {
        // The difference of two draws lies between -999 and 999 and falls more often near 0, so
        // the points crowd towards the centre. The factor k / 10 widens the height range as the
        // loop goes on.
        const int32_t a = Random(Run, 1000), b = Random(Run, 1000), c = Random(Run, 1000), d = Random(Run, 1000);
        const double x = a - b, y = c - d;
        AddTestPoint(Run, x, y, k / 10.0 * std::cos(x / 100) * std::sin(y / 100));
    }
}

// The first surface into a new terrain, the second into the terrain current
// at the start, which is current again afterwards.
template <typename F, typename G>
void TwoTerrains(TTestTerrainRun& Run, F First, G Second)
{
    // The order matters, since Triangulate and the point helpers act on whatever terrain is
    // current. If none was current at the start, null is saved and restored, and Current then
    // makes a separate terrain for the second surface.
    SaveCurrent(Run);
    NewTerrain(Run);
    First();
    Triangulate(Run);
    RestoreCurrent(Run);
    Second();
    Triangulate(Run);
}

// The planes lie 20 apart, measured at right angles to them. At 0 degrees that is also the height
// difference; at 25 degrees the vertical gap is 20 / cos 25, about 22.07.
void TwoPlanes(TTestTerrainRun& Run, double Angle)
{
    TwoTerrains(
        Run, [&] { AddTestTiltedGrid(Run, 0, 0, -10, 20, 0, 20, Angle); },
        [&] { AddTestTiltedGrid(Run, 0, 0, 10, 20, 0, 20, Angle); });
}

// At height 0 the plane meets the hemisphere at its rim; at 30 it cuts it in a circle of radius
// sqrt(100 * 100 - 30 * 30), about 95.4.
void PlaneAndHemisphere(TTestTerrainRun& Run, double PlaneZ)
{
    TwoTerrains(
        Run, [&] { AddTestHemisphere(Run, 0, 0, 0, 100); }, [&] { AddTestRectangle(Run, 0, 0, PlaneZ, 200, 200); });
}

// A radius of 50 puts the second dome inside the first; -100 turns it down into a bowl that meets
// the first at the rim.
void TwoHemispheres(TTestTerrainRun& Run, double SecondRadius)
{
    TwoTerrains(
        Run, [&] { AddTestHemisphere(Run, 0, 0, 0, 100); }, [&] { AddTestHemisphere(Run, 0, 0, 0, SecondRadius); });
}

// Group, name, function. FindTestTerrainGenerator returns the first entry whose name matches, so
// names must stay unique across the groups.
const std::array<TTestTerrainGenerator, 18> Generators{{
    {"Μονά", "Grid", Grid},
    {"Μονά", "Περιστραμμένο grid", RotatedGrid},
    {"Μονά", "Κύκλος", Circle},
    {"Μονά", "Ημισφαίριο", Hemisphere},
    {"Μονά", "Cos", Cos},
    {"Μονά", "Τυχαία σημεία", RandomPoints},
    {"Διπλά", "Δύο επίπεδα Ι", [](TTestTerrainRun& Run) { TwoPlanes(Run, 0); }},
    {"Διπλά", "Δύο επίπεδα ΙΙ", [](TTestTerrainRun& Run) { TwoPlanes(Run, 25); }},
    {"Διπλά", "Επίπεδο & ημισφαίριο Ι", [](TTestTerrainRun& Run) { PlaneAndHemisphere(Run, 0); }},
    {"Διπλά", "Επίπεδο & ημισφαίριο ΙΙ", [](TTestTerrainRun& Run) { PlaneAndHemisphere(Run, 30); }},
    {"Διπλά", "Δύο ημισφαίρια Ι", [](TTestTerrainRun& Run) { TwoHemispheres(Run, 50); }},
    {"Διπλά", "Δύο ημισφαίρια ΙΙ", [](TTestTerrainRun& Run) { TwoHemispheres(Run, -100); }},
    {"Διπλά", "Sin & Cos I",
     [](TTestTerrainRun& Run) {
         TwoTerrains(
             Run, [&] { AddWave(Run, 20, [](int i, int j) { return std::abs(std::sin(Radius(i, j) / 5)) * 100; }); },
             [&] { AddWave(Run, 20, [](int i, int j) { return std::abs(std::cos(Radius(i, j) / 5)) * 100; }); });
     }},
    {"Διπλά", "Sin & Cos II",
     [](TTestTerrainRun& Run) {
         TwoTerrains(
             Run, [&] { AddWave(Run, 20, [](int i, int j) { return std::abs(std::sin(i * j / 40.0)) * 100; }); },
             [&] { AddWave(Run, 20, [](int i, int j) { return std::abs(std::cos(i * j / 40.0)) * 100; }); });
     }},
    {"DEM", "Super Simple DEM",
     [](TTestTerrainRun& Run) {
         MakeTestRaster(Run, 100, 100, 2, 2, 2, 2,
                        [](int32_t c, int32_t r) { return c == 1 && r == 1 ? 40.0f : 10.0f; });
     }},
    {"DEM", "Simple DEM",
     [](TTestTerrainRun& Run) {
         MakeTestRaster(Run, 100, 500, 2, -2, 100, 200, [](int32_t c, int32_t r) {
             return static_cast<float>(std::sin(2 * std::numbers::pi * c / 100) + 0.255 +
                                       std::cos(2 * std::numbers::pi * r / 200));
         });
     }},
    {"DEM", "Simple DEM inverted",
     [](TTestTerrainRun& Run) {
         MakeTestRaster(Run, 100, 100, 2, 2, 100, 200, [](int32_t c, int32_t) {
             return static_cast<float>(std::sin(2 * std::numbers::pi * c / 100) * 100);
         });
     }},
    {"DEM", "Fuji",
     [](TTestTerrainRun& Run) {
         const std::string file = Run.AskHeightsFile ? Run.AskHeightsFile() : std::string();
         if (file.empty())
             return;
         // The raster comes first because the reader takes its number of lines from the size of
         // Heights, here 512 * 512 = 262144.
         MakeTestRaster(Run, 0, 0, 1, -1, 512, 512, [](int32_t, int32_t) { return 0.0f; });
         ReadTestRasterHeights(Run, file);
     }},
}};

}  // namespace

std::span<const TTestTerrainGenerator> TestTerrainGenerators() { return Generators; }

const TTestTerrainGenerator* FindTestTerrainGenerator(const std::string& Name)
{
    for (const TTestTerrainGenerator& g : Generators)
        if (Name == g.Name)
            return &g;
    return nullptr;
}

void AddTestPoint(TTestTerrainRun& Run, double X, double Y, double Z)
{
    TTerrainPoint& p = Current(Run).NewPoint();
    p.FX = X;
    p.FY = Y;
    p.FZ = Z;
}

void AddTestRectangle(TTestTerrainRun& Run, double CX, double CY, double Z, double Width, double Height)
{
    const double w = Width / 2, h = Height / 2;
    AddTestPoint(Run, CX - w, CY - h, Z);
    AddTestPoint(Run, CX + w, CY - h, Z);
    AddTestPoint(Run, CX + w, CY + h, Z);
    AddTestPoint(Run, CX - w, CY + h, Z);
}

namespace {

// The grid's loops; Add receives the jittered offsets (u, v).
template <typename F>
void GridOffsets(TTestTerrainRun& Run, int32_t N, int32_t Jitter, double Spacing, F Add)
{
    // Integer half on both sides of 0: N 20 gives 21 points a side, N 21 gives 21 too, and N 0 a
    // single point.
    const int32_t half = N / 2;
    for (int32_t r = -half; r <= half; ++r)
        for (int32_t c = -half; c <= half; ++c) {
            const double u = r * Spacing + Random(Run, Jitter) - Random(Run, Jitter);
            const double v = c * Spacing + Random(Run, Jitter) - Random(Run, Jitter);
            Add(u, v);
        }
}

}  // namespace

void AddTestGrid(TTestTerrainRun& Run, double CX, double CY, double Z, int32_t N, int32_t Jitter, double Spacing,
                 double AngleDegrees)
{
    // Positive angles turn clockwise about the centre: at 90 degrees the offset (10, 0) lands at
    // (0, -10).
    const double a = AngleDegrees * RadPerDeg, ca = std::cos(a), sa = std::sin(a);
    GridOffsets(Run, N, Jitter, Spacing,
                [&](double u, double v) { AddTestPoint(Run, CX + ca * u + sa * v, CY + ca * v - sa * u, Z); });
}

void AddTestTiltedGrid(TTestTerrainRun& Run, double CX, double CY, double Z, int32_t N, int32_t Jitter,
                       double Spacing, double AngleDegrees)
{
    // Tilts about the X direction. Z is the plane's distance from the centre along its normal, not
    // a height: at 25 degrees with Z 10 the middle point moves to CY + 4.23 and height 9.06.
    const double a = AngleDegrees * RadPerDeg, ca = std::cos(a), sa = std::sin(a);
    GridOffsets(Run, N, Jitter, Spacing,
                [&](double u, double w) { AddTestPoint(Run, CX + u, CY + w * ca + Z * sa, -w * sa + Z * ca); });
}

void AddTestHemisphere(TTestTerrainRun& Run, double CX, double CY, double CZ, double R)
{
    // Starts 5 degrees from the top, since 0 would put 72 points on the pole; that point is added
    // once after the loops. 18 rings of 72 and the pole make 1297 points.
    for (int t = 5; t <= 90; t += 5) {
        const double tr = static_cast<float>(t * RadPerDeg);
        for (int p = 0; p < 360; p += 5) {
            const double pr = static_cast<float>(p * RadPerDeg);
            AddTestPoint(Run, CX + R * std::sin(tr) * std::cos(pr), CY + R * std::sin(tr) * std::sin(pr),
                         CZ + R * std::cos(tr));
        }
    }
    AddTestPoint(Run, CX, CY, CZ + R);
}

void MakeTestRaster(TTestTerrainRun& Run, double X, double Y, double DX, double DY, int32_t Columns, int32_t Rows,
                    const std::function<float(int32_t, int32_t)>& Height)
{
    TTerrain& t = Current(Run);
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XPosition = X;
    d.YPosition = Y;
    d.XDistance = DX;
    d.YDistance = DY;
    d.XCount = Columns;
    d.YCount = Rows;
    // Columns vary fastest: cell (c, r) is at c + r * Columns, so in a 2 by 2 raster (1, 1) is the
    // fourth value. ReadTestRasterHeights fills the file's lines in this same order.
    d.Heights.assign(static_cast<size_t>(Columns) * static_cast<size_t>(Rows), 0.0f);
    for (int32_t r = 0; r < Rows; ++r)
        for (int32_t c = 0; c < Columns; ++c)
            d.Heights[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(Columns)] = Height(c, r);
    d.CalcExtents();
    t.InvalidateStreams();
    t.CalculateExtents();
}

void ReadTestRasterHeights(TTestTerrainRun& Run, const std::string& FileName)
{
    TTerrainDEM2& d = Current(Run).DEM2;
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EVialtroError(TranslateText("Δεν ήταν δυνατό το άνοιγμα του αρχείου") + " " + FileName);
    const size_t count = d.Heights.size();
    std::string line;
    size_t k = 0;
    // One short line at a time: a longer one is no height.
    constexpr size_t LongestLine = 256;
    for (; k < count; ++k) {
        if (!std::getline(in, line))
            break;
        if (line.size() > LongestLine)
            line.resize(LongestLine + 1);
        // A comma is taken as a thousands separator, not a decimal one: "3,776" reads as 3776.
        std::erase(line, ',');
        // The file is opened as binary, so a line ending in CR LF still carries the CR, which is
        // cut here.
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        const std::optional<double> z =
            first == std::string::npos ? std::nullopt : ReadFiniteNumber(std::string_view(line).substr(first, last - first + 1));
        if (!z)
            throw EVialtroError(TranslateText("Μη αποδεκτή τιμή στη γραμμή") + " " + std::to_string(k + 1) + ": " + FileName);
        d.Heights[k] = static_cast<float>(*z);
    }
    d.CalcExtents();
    Current(Run).CalculateExtents();
    if (k < count)
        throw EVialtroError(TranslateText("Μη αποδεκτή τιμή στη γραμμή") + " " + std::to_string(k + 1) + ": " + FileName);
}

}  // namespace vialtro

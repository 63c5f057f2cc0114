#include "terrain/simplification/terrain_simplification2.h"

#include "core/real_point.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "geometry/uniform_grid.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace vialtro {
namespace {

bool Blank(unsigned char c) { return c <= ' ' || c == 0x7F; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && Blank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && Blank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The next line without its end; false at the end of the file. A line over
// the limit raises.
bool NextLine(std::istream& in, std::string& line, int32_t number)
{
    line.clear();
    char c;
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n') return true;
        if (line.size() >= MaxPointsLineLength)
            throw EPointsFileError(number, TranslateTextFmt("Η γραμμή %d του αρχείου σημείων είναι πολύ μεγάλη.", {number}));
        line.push_back(c);
    }
    return any;
}

}  // namespace

void ReadPointsFile(const std::string& FileName, const TPointsFileFormat& Format,
                    const std::function<void(int32_t, double, double, double)>& Visit,
                    const std::function<void(int32_t)>& Progress)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in) throw EPointsFileError(0, TranslateTextFmt("Δεν ανοίγει το αρχείο σημείων %s.", {FileName}));
    in.seekg(0, std::ios::end);
    const double size = std::max<double>(1, static_cast<double>(in.tellg()));
    in.seekg(0);
    const int32_t need = std::max({Format.XColumn, Format.YColumn, Format.ZColumn});
    if (std::min({Format.XColumn, Format.YColumn, Format.ZColumn}) < 0)
        throw EPointsFileError(0, TranslateText("Λάθος στήλες συντεταγμένων."));
    std::string line;
    std::vector<std::string_view> fields;
    double read = 0;
    for (int32_t number = 1; NextLine(in, line, number); ++number) {
        read += static_cast<double>(line.size());
        if ((number - 1) % 1000 == 0 && Progress) Progress(static_cast<int32_t>(std::nearbyint(std::min(100.0, 100.0 * read / size))));
        if (Trimmed(line).empty()) continue;
        fields.clear();
        std::string_view rest(line);
        for (;;) {
            const size_t at = rest.find(Format.Delimiter);
            fields.push_back(rest.substr(0, at));
            if (at == std::string_view::npos) break;
            rest.remove_prefix(at + 1);
        }
        if (static_cast<int32_t>(fields.size()) <= need)
            throw EPointsFileError(number, TranslateTextFmt("Η γραμμή %d του αρχείου σημείων έχει λιγότερες από %d στήλες.",
                                                            {number, need + 1}));
        double v[3];
        const int32_t cols[3] = {Format.XColumn, Format.YColumn, Format.ZColumn};
        for (int k = 0; k < 3; ++k)
            if (!TryTextToReal(Trimmed(fields[static_cast<size_t>(cols[k])]), v[k]))
                throw EPointsFileError(number, TranslateTextFmt("Η γραμμή %d του αρχείου σημείων δεν έχει αριθμό στη στήλη %d.",
                                                                {number, cols[k] + 1}));
        // The grid of the points, and the terrain after it, address plan
        // positions within the project's range only.
        if (!IsProjectCoordinate(v[0]) || !IsProjectCoordinate(v[1]))
            throw EPointsFileError(number, TranslateTextFmt("Η γραμμή %d του αρχείου σημείων έχει συντεταγμένες εκτός των ορίων του έργου (±1e9 m).", {number}));
        if (!IsProjectHeight(v[2]))
            throw EPointsFileError(number, TranslateTextFmt("Η γραμμή %d του αρχείου σημείων έχει υψόμετρο εκτός των ορίων του έργου (±100000 m).", {number}));
        Visit(number, v[0], v[1], v[2]);
    }
}

namespace terrain_simplification2 {

void TTerrainSimplifyOptions::SetDefaults()
{
    static_cast<TSimplifyOptionFields&>(*this) = TSimplifyOptionFields{};
    SphereRadius = 1.0;
    CylinderRadius = 1.0;
    CylinderHeight = 0.1;
}

void TTerrainSimplify::InitializeFromFile(const std::string& AFileName, TTerrain* ATerrain)
{
    FileName = AFileName;
    Terrain = ATerrain;
}

TScanResult TTerrainSimplify::ScanFile()
{
    TScanResult r;
    ReadPointsFile(
        FileName, Format,
        [&](int32_t, double x, double, double) {
            if (r.Lines == 0) r.MinX = r.MaxX = x;
            r.MinX = std::min(r.MinX, x);
            r.MaxX = std::max(r.MaxX, x);
            ++r.Lines;
        },
        Progress);
    return r;
}

int32_t TTerrainSimplify::SliceOf(double X, const TScanResult& Scan, int32_t Slices)
{
    if (Slices <= 1 || Scan.Lines <= 0) return 0;
    const double w = (Scan.MaxX - Scan.MinX) / Scan.Lines * PointsPerSlice;
    if (!(w > 0)) return 0;
    const double k = std::floor((X - Scan.MinX) / w);
    if (!(k >= 0)) return 0;
    return k >= Slices - 1 ? Slices - 1 : static_cast<int32_t>(k);
}

int32_t TTerrainSimplify::PopulateGridFromFile(int32_t Slice, int32_t Slices, const TScanResult& Scan)
{
    int32_t n = 0;
    Points.clear();
    ReadPointsFile(
        FileName, Format,
        [&](int32_t, double x, double y, double z) {
            if (SliceOf(x, Scan, Slices) != Slice) return;
            Grid->CreateItem(n, 1, x, y);
            TTerrainSimplifyPoint p;
            p.X = x;
            p.Y = y;
            p.Z = z;
            Points.push_back(p);
            ++n;
        },
        Progress);
    FillGrid();
    return n;
}

void TTerrainSimplify::ApplyMetricThreshold()
{
    simplify_core::ApplyMetricThreshold(Points, PointsTotal, Options.MetricThreshold);
}

bool TTerrainSimplify::Simplify()
{
    if (!SortBoundaries()) return false;
    ApplyBoundaries();
    if (Options.UseMetric) ApplyMetricThreshold();
    const std::vector<TTerrainSimplifyPoint>& pts = Points;
    simplify_core::Thin(*Grid, Options, Points, PointsTotal, [&pts](int32_t i) {
        const TTerrainSimplifyPoint& p = pts[static_cast<size_t>(i)];
        polyra::vcTVector3 v;
        v.X = p.X;
        v.Y = p.Y;
        v.Z = p.Z;
        return v;
    });
    PointsIncluded = CountIncluded();
    PointsMarked = CountMarked();
    return true;
}

void TTerrainSimplify::ExportResults()
{
    if (!Terrain) return;
    Terrain->ClearPointTree();
    if (Terrain->Layers.empty()) Terrain->CurrentLayer = Terrain->NewLayer();
    TTerrainLayer* first = Terrain->GetLayer(0);
    for (int32_t i = 0; i < PointsTotal; ++i) {
        const TTerrainSimplifyPoint& r = Points[static_cast<size_t>(i)];
        if (r.Marked) continue;
        TTerrainPoint& p = Terrain->NewPoint();
        p.SetLayer(*Terrain, first);
        p.FX = r.X;
        p.FY = r.Y;
        p.FZ = r.Z;
    }
}

void TTerrainSimplify::Run(bool Save)
{
    if (Progress) Progress(0);
    const TScanResult scan = ScanFile();  // every line checked before anything is saved
    const int32_t slices = (scan.Lines + PointsPerSlice - 1) / PointsPerSlice;
    int32_t included = 0, marked = 0, total = 0;
    // A slice that fails (a grid error, a file changed since the scan)
    // fails the run: the points of the slices saved before it go again.
    const int32_t before = Terrain ? Terrain->PointCount() : 0;
    try {
        for (int32_t k = 0; k < slices; ++k) {
            if (SliceStatus) SliceStatus(std::to_string(k + 1) + " / " + std::to_string(slices));
            PointsTotal = PopulateGridFromFile(k, slices, scan);
            Simplify();
            included += PointsIncluded;
            marked += PointsMarked;
            total += PointsTotal;
            if (Save) ExportResults();
            Grid = std::make_unique<gdTGrid2D>(1.0);
            Points.clear();
        }
    } catch (...) {
        Grid = std::make_unique<gdTGrid2D>(1.0);
        Points.clear();
        PointsTotal = PointsIncluded = PointsMarked = 0;
        if (Save && Terrain && Terrain->PointCount() > before) {
            for (int32_t i = before; i < Terrain->PointCount(); ++i) Terrain->GetPoint(i).Flags.SetDeleted(true);
            Terrain->PerformDelete();
        }
        throw;
    }
    if (Progress) Progress(100);
    PointsIncluded = included;
    PointsMarked = marked;
    PointsTotal = total;
}

}  // namespace terrain_simplification2
}  // namespace vialtro

// The three terrain ASCII files as the import reads them: the first byte
// chooses which of the triangle and line files take part, and the rest is
// cut into the three files at the first two 0xFF bytes. The import either
// stops with the file and line named, leaving the target as it was, or
// merges points within the project's range with triangles and lines
// naming only those points; a line block keeps at least the points its
// kind needs. The export of the result must read back the same.
#include "core/real_point.h"
#include "terrain/terrain.h"
#include "terrain/terrain_ascii_files.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

using namespace vialtro;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view parts[3];
    for (int k = 0; k < 2; ++k) {
        const size_t cut = rest.find('\xFF');
        parts[k] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    parts[2] = rest;
    std::istringstream grd{std::string(parts[0])}, trg{std::string(parts[1])}, bkl{std::string(parts[2])};
    TGroundAsciiStreams streams;
    streams.Points = &grd;
    streams.PointsName = "f.GRD";
    if (flags & 1)
        streams.Triangles = &trg;
    if (flags & 2)
        streams.Lines = &bkl;
    TTerrain target(nullptr);
    target.Settings.PointNaming = false;
    target.CurrentLayer = target.NewLayer();
    try {
        ImportGroundAscii(target, streams);
    } catch (const ETerrainAsciiFileError& e) {
        Check(e.Line >= 1);
        Check(target.PointCount() == 0 && target.TriangleCount() == 0 && target.POBCount() == 0);
        return 0;
    }
    const int32_t n = target.PointCount();
    for (const TTerrainPoint& p : target.PointList)
        Check(IsProjectCoordinate(p.FX) && IsProjectCoordinate(p.FY) && IsProjectCoordinate(p.FZ));
    for (const TTerrainTriangle& t : target.TriangleList)
        for (const int32_t v : t.Points)
            Check(v >= 0 && v < n);
    for (const TTerrainLine& l : target.POBList) {
        Check(l.Count() >= l.MinimumCount());
        for (const int32_t v : l.POBPointList)
            Check(v >= 0 && v < n);
    }
    // Written and read again: the same numbers of elements.
    const TGroundAsciiNames names = GroundAsciiExportNames(target);
    Check(static_cast<int32_t>(names.Names.size()) == n);
    std::ostringstream p, t, l;
    WriteGroundPoints(p, target, names);
    WriteGroundTriangles(t, target, names);
    WriteGroundLines(l, target, names);
    std::istringstream p2(p.str()), t2(t.str()), l2(l.str());
    TGroundAsciiStreams again;
    again.Points = &p2;
    again.Triangles = &t2;
    again.Lines = &l2;
    TTerrain copy(nullptr);
    copy.Settings.PointNaming = false;
    copy.CurrentLayer = copy.NewLayer();
    const TGroundAsciiCounts c = ReadGroundAscii(copy, again);
    Check(!c.Any());
    Check(copy.PointCount() == n && copy.TriangleCount() == target.TriangleCount() &&
          copy.POBCount() == target.POBCount());
    return 0;
}

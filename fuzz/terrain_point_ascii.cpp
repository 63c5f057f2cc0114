// A ground-points text file as the ASCII point import reads it: the first
// two bytes choose the separators, merging, the sign inversion and which
// columns feed X, Y, Z and the name; the rest is the file, read in both
// encodings. Every line must either add one point within the project's
// range to the layer or be counted as unreadable or as out of that range,
// and the extents must hold every point added.
#include "core/error.h"
#include "core/real_point.h"
#include "fuzz_temp_file.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point_import.h"
#include "ui/controls/delimited_text.h"

#include <cmath>

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1u << 20))
        return 0;
    const uint8_t a = data[0], b = data[1];
    const char* separators[] = {",", " \t", ";", ", ;\t"};
    const auto delimiters = DelimitersOf(separators[a & 3]);
    const bool merge = (a & 4) != 0, utf8 = (a & 8) != 0, invert = (a & 16) != 0;
    // Columns 0-3 for X and Y; Z and the name 0-2 or none.
    const int x = b & 3, y = (b >> 2) & 3, z = ((b >> 4) & 3) == 3 ? -1 : (b >> 4) & 3, name = (b >> 6) == 3 ? -1 : b >> 6;
    const auto& path = vialtro::fuzz::WriteTempFile("terrain_point_ascii", data + 2, size - 2);
    TTerrain terrain(nullptr);
    terrain.CurrentLayer = terrain.NewLayer();
    TTerrainLayer* layer = terrain.NewLayer();
    TTerrainPointImporter importer(terrain, *layer, invert);
    int64_t lines = 0;
    try {
        TDelimitedTextFile file(path.string(), utf8);
        std::string line;
        while (file.ReadLine(line)) {
            if (line.empty())
                continue;
            ++lines;
            const std::vector<std::string> fields = SplitDelimitedLine(line, delimiters, merge);
            const auto field = [&](int k) { return k >= 0 && static_cast<size_t>(k) < fields.size() ? std::string_view(fields[static_cast<size_t>(k)]) : std::string_view(); };
            std::string_view zText = field(z), nameText = field(name);
            TTerrainPointFields f{field(x), field(y)};
            if (z >= 0)
                f.Z = &zText;
            if (name >= 0)
                f.Name = &nameText;
            importer.AddLine(file.LineNumber(), f);
            if (file.BytesRead() > file.Size())
                __builtin_trap();
        }
    } catch (const EVialtroError&) {
    }
    if (importer.Added() + importer.Unreadable() + importer.OutOfRange() + importer.HeightOutOfRange() != lines ||
        terrain.PointCount() != importer.Added() || layer->PointCount != importer.Added() ||
        importer.BadLines().size() > TTerrainPointImporter::ListedBadLines ||
        importer.OutOfRangeLines().size() > TTerrainPointImporter::ListedBadLines ||
        importer.HeightOutOfRangeLines().size() > TTerrainPointImporter::ListedBadLines)
        __builtin_trap();
    for (int32_t i = 0; i < terrain.PointCount(); ++i) {
        const TTerrainPoint& p = terrain.GetPoint(i);
        if (!IsProjectCoordinate(p.FX) || !IsProjectCoordinate(p.FY) || !IsProjectHeight(p.FZ) || p.FX < importer.MinX ||
            p.FX > importer.MaxX || p.FY < importer.MinY || p.FY > importer.MaxY)
            __builtin_trap();
    }
    return 0;
}

/*
 * Turns the text fields of one line at a time into a terrain point, and words the refusals for the
 * user. AddLine tests in a fixed order, numbers first, then position, then height, and stops at
 * the first failure, so a refused line lands in exactly one counter. A line that passes goes
 * straight into the terrain's point list and widens the extents. The counters and the short lists
 * of line numbers have the form that the three message functions take.
 */
#include "terrain/terrain_point_import.h"

#include "core/real_point.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Text that converts to an infinity or a NaN fails here like other unreadable text, so the range
// tests and the extents get finite values.
bool FiniteNumber(std::string_view Text, double& Value)
{
    return TryTextToReal(Text, Value) && std::isfinite(Value);
}

}  // namespace

TTerrainPointImporter::TTerrainPointImporter(TTerrain& ATerrain, TTerrainLayer& ALayer, bool AInvertXY)
    : FTerrain(ATerrain), FLayer(ALayer), FInvertXY(AInvertXY)
{
    FTerrain.ClearPointTree();
}

bool TTerrainPointImporter::AddLine(int64_t LineNumber, const TTerrainPointFields& Fields)
{
    double x = 0, y = 0, z = 0;
    // Every field is converted before the point is made.
    if (!FiniteNumber(Fields.X, x) || !FiniteNumber(Fields.Y, y) || (Fields.Z && !FiniteNumber(*Fields.Z, z))) {
        ++FUnreadable;
        // The counter goes on past the cap: with 12 unreadable lines it reads 12 while the list
        // holds the first 10 numbers.
        if (FBadLines.size() < ListedBadLines)
            FBadLines.push_back(LineNumber);
        return false;
    }
    if (!IsProjectCoordinate(x) || !IsProjectCoordinate(y)) {
        ++FOutOfRange;
        if (FOutOfRangeLines.size() < ListedBadLines)
            FOutOfRangeLines.push_back(LineNumber);
        return false;
    }
    // An unmapped Z skips this test and leaves z at 0, which becomes the point's height.
    if (Fields.Z && !IsProjectHeight(z)) {
        ++FHeightOutOfRange;
        if (FHeightOutOfRangeLines.size() < ListedBadLines)
            FHeightOutOfRangeLines.push_back(LineNumber);
        return false;
    }
    if (FInvertXY) {
        x = -x;
        y = -y;
    }
    TTerrainPoint& p = FTerrain.NewPoint();
    p.DoSetLayer(&FLayer);
    // The fields are written directly, not through the point's setters; the constructor has
    // already dropped the point tree.
    p.FX = x;
    p.FY = y;
    p.FZ = z;
    p.FName = Fields.Name ? std::string(*Fields.Name) : std::string();
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
    ++FAdded;
    // The change is announced once, at the first point; an import that adds none does not mark the
    // terrain.
    if (FAdded == 1)
        FTerrain.Change();
    return true;
}

namespace {

// The count's sentence, then the first lines' numbers.
std::string LinesMessage(std::string text, int64_t Count, const std::vector<int64_t>& FirstLines)
{
    if (!FirstLines.empty()) {
        std::string lines;
        for (const int64_t n : FirstLines)
            lines += (lines.empty() ? "" : ", ") + std::to_string(n);
        // The dots tell that lines were left out: a count of 12 with ten kept numbers gets them, a
        // count of 3 with three does not.
        if (Count > static_cast<int64_t>(FirstLines.size()))
            lines += ", ...";
        text += "\n" + TranslateTextFmt("Γραμμές: %s", {lines});
    }
    return text;
}

}  // namespace

std::string UnreadableLinesMessage(int64_t Count, const std::vector<int64_t>& FirstLines)
{
    if (Count <= 0)
        return {};
    return LinesMessage(Count == 1 ? TranslateText("Δεν μπόρεσε να διαβαστεί 1 γραμμή του αρχείου.")
                                   : TranslateTextFmt("Δεν μπόρεσαν να διαβαστούν %s γραμμές του αρχείου.",
                                                      {std::to_string(Count)}),
                        Count, FirstLines);
}

std::string OutOfRangeLinesMessage(int64_t Count, const std::vector<int64_t>& FirstLines)
{
    if (Count <= 0)
        return {};
    return LinesMessage(
        Count == 1 ? TranslateText("1 γραμμή του αρχείου έχει συντεταγμένες εκτός των ορίων του έργου (±1e9 m) και δεν εισήχθη.")
                   : TranslateTextFmt("%s γραμμές του αρχείου έχουν συντεταγμένες εκτός των ορίων του έργου (±1e9 m) και δεν εισήχθησαν.",
                                      {std::to_string(Count)}),
        Count, FirstLines);
}

std::string HeightOutOfRangeLinesMessage(int64_t Count, const std::vector<int64_t>& FirstLines)
{
    if (Count <= 0)
        return {};
    return LinesMessage(
        Count == 1 ? TranslateText("1 γραμμή του αρχείου έχει υψόμετρο εκτός των ορίων του έργου (±100000 m) και δεν εισήχθη.")
                   : TranslateTextFmt("%s γραμμές του αρχείου έχουν υψόμετρο εκτός των ορίων του έργου (±100000 m) και δεν εισήχθησαν.",
                                      {std::to_string(Count)}),
        Count, FirstLines);
}

}  // namespace vialtro

/*
 * Turns text lines, a drawing line or a terrain line into a list of outline points, then judges
 * whether that list can bound a calculation. Both sources end in DropRepeatedEnd, so the later
 * checks get an open ring whose closing side is implied from the last point to the first.
 * ProcessVolumeOutline tests in a fixed order (count, finite values, repeated points, crossing
 * sides, plane) and answers with the first failure. Its state and plane are then handed to
 * VolumeOutlineStateText for the message.
 */
#include "terrain/terrain_volume_outline.h"

#include "core/translate.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "geometry/space_helpers.h"
#include "geometry/uniform_grid.h"
#include "terrain/text_line_reader.h"

#include <fstream>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

namespace vialtro {

namespace {

constexpr int32_t PointClass = 1, SideClass = 2;

// The text before the first comma of the buffer, trimmed, taken off it with
// the comma; the whole trimmed buffer when it holds none.
std::string_view TakeField(std::string_view& Buffer)
{
    // With no comma, substr(0, npos) takes everything and the buffer becomes empty, so a further
    // call yields an empty field instead of failing.
    const size_t comma = Buffer.find(',');
    const std::string_view field = TrimText(Buffer.substr(0, comma));
    Buffer = comma == std::string_view::npos ? std::string_view() : Buffer.substr(comma + 1);
    return field;
}

// Checks the form only and converts nothing, so a long number cannot overflow. "+12" passes; an
// empty field or a lone sign fails.
bool IsInteger(std::string_view s)
{
    size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

}  // namespace

TVolumeOutline ReadVolumeOutline(std::istream& In, const std::string& FileName)
{
    TVolumeOutline outline;
    TTextLineReader reader(In, FileName);
    std::string_view line;
    while (reader.Next(line)) {
        std::string_view buffer = line;
        const bool numbered = IsInteger(TakeField(buffer));
        // Each field is taken only if the one before it was good, so a bad point number or X
        // leaves y empty and the single test below catches it.
        const std::optional<double> x = numbered ? ReadTextNumber(TakeField(buffer)) : std::nullopt;
        const std::optional<double> y = x ? ReadTextNumber(TakeField(buffer)) : std::nullopt;
        // "7, 10, 20" and "7, 10, 20," both keep this zero; Z is parsed only when something other
        // than blanks follows Y.
        std::optional<double> z = 0.0;
        if (y && !TrimText(buffer).empty())
            z = ReadTextNumber(TakeField(buffer));
        if (!y || !z)
            throw ETerrainAsciiFileError(FileName, reader.Number());
        outline.push_back({*x, *y, *z});
    }
    DropRepeatedEnd(outline);
    return outline;
}

void DropRepeatedEnd(TVolumeOutline& Outline)
{
    // Heights are not compared: a closing point at the same X and Y but another Z is dropped too.
    // A, B, C, A becomes A, B, C.
    while (Outline.size() > 1 && std::fabs(Outline.back().X - Outline.front().X) <= 1e-7 &&
           std::fabs(Outline.back().Y - Outline.front().Y) <= 1e-7)
        Outline.pop_back();
}

bool OutlineFromItem(const TGrxItem& Item, TVolumeOutline& Outline)
{
    // Filled locally and moved out at the end, so the false return leaves the caller's outline as
    // it was.
    TVolumeOutline outline;
    if (const auto* line = dynamic_cast<const TDrawingLine*>(&Item)) {
        for (int32_t i = 0; i < line->Count(); ++i)
            outline.push_back({line->GetPointX(i), line->GetPointY(i), line->GetPointZ(i)});
    } else if (const auto* item = dynamic_cast<const TTerrainElementItem*>(&Item);
               item && item->Kind == TTerrainElementKind::teLine && item->Index >= 0 &&
               item->Index < item->Terrain.POBCount()) {
        const TTerrain& t = item->Terrain;
        // Point indexes outside the terrain's list are skipped, so the outline may have fewer
        // points than the line.
        for (const int32_t p : t.POBList[static_cast<size_t>(item->Index)].POBPointList)
            if (p >= 0 && p < t.PointCount())
                outline.push_back({t.GetPoint(p).FX, t.GetPoint(p).FY, t.GetPoint(p).FZ});
    } else {
        return false;
    }
    DropRepeatedEnd(outline);
    Outline = std::move(outline);
    return true;
}

TVolumeOutlineState ProcessVolumeOutline(const TVolumeOutline& Outline, std::array<double, 4>& Plane)
{
    const int32_t n = static_cast<int32_t>(Outline.size());
    if (n <= 2)
        return voTooFewPoints;
    // Non-finite coordinates are turned away before they reach the grid, under the same state as
    // repeated points.
    for (const TVolumeOutlinePoint& p : Outline)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
            return voRepeatedPoint;
    TVolumeOutlineState state = voUsable;
    {
        // Point i and side i share the id i and are told apart by class, hence room for 2 * n
        // items.
        gdTGrid2D grid(1);
        grid.ReserveItems(2 * n);
        for (int32_t i = 0; i < n; ++i)
            grid.CreateItem(i, PointClass, Outline[static_cast<size_t>(i)].X, Outline[static_cast<size_t>(i)].Y);
        for (int32_t i = 0; i < n; ++i) {
            // Wraps round to close the ring: with n = 4, side 3 runs from point 3 to point 0.
            const int32_t j = (i + 1) % n;
            gdTVertex v[2];
            v[0] = {i, PointClass, Outline[static_cast<size_t>(i)].X, Outline[static_cast<size_t>(i)].Y};
            v[1] = {j, PointClass, Outline[static_cast<size_t>(j)].X, Outline[static_cast<size_t>(j)].Y};
            grid.CreateItem(i, SideClass, gdSegment, v, 2);
            // The end points' ids keep a side apart from its own ends and
            // from the sides it shares an end with.
            gdTItem& item = grid.Item[static_cast<size_t>(grid.ItemIndexOf(i, SideClass))];
            item.Vertex[0] = v[0];
            item.Vertex[1] = v[1];
        }
        grid.Calibrate();
        grid.SearchGrid();
        // The point pass leaves the class open, since a point may lie on another point or on a
        // side; the side pass below narrows it to sides.
        grid.Search.Options.ItemClass = -1;
        grid.InsertAll();
        const auto meets = [&](int32_t id, int32_t cls) {
            grid.BeginSearch2();
            grid.GetIntersectingItems(id, cls);
            grid.EndSearch();
            return grid.SearchResultCount > 0;
        };
        // Points go first, so an outline with both faults is reported as voRepeatedPoint. Either
        // loop ends at its first hit.
        for (int32_t i = 0; i < n && state == voUsable; ++i)
            if (meets(i, PointClass))
                state = voRepeatedPoint;
        grid.Search.Options.ItemClass = SideClass;
        for (int32_t i = 0; i < n && state == voUsable; ++i)
            if (meets(i, SideClass))
                state = voCrossingSides;
    }
    if (state != voUsable)
        return state;
    const TVolumeOutlinePoint &a = Outline[0], &b = Outline[1], &c = Outline[2];
    // Plane is written before the test below, so it is also set when the answer is voNotPlanar.
    PlaneThroughPoints(a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z, Plane[0], Plane[1], Plane[2], Plane[3]);
    for (const TVolumeOutlinePoint& p : Outline)
        if (!(std::fabs(Plane[0] * p.X + Plane[1] * p.Y + Plane[2] * p.Z + Plane[3]) <= 1e-7))
            return voNotPlanar;
    return voUsable;
}

std::string VolumeOutlineStateText(TVolumeOutlineState State, const std::array<double, 4>& Plane)
{
    switch (State) {
    case voUsable: {
        char buf[160];
        // snprintf cuts the text to the buffer if the numbers are huge.
        std::snprintf(buf, sizeof buf, " (%.2f, %.2f, %.2f, %.2f)", Plane[0], Plane[1], Plane[2], Plane[3]);
        return TranslateText("Επίπεδο") + buf;
    }
    case voTooFewPoints: return TranslateText("Χρειάζονται τρία σημεία για τον ορισμό του επιπέδου");
    case voRepeatedPoint: return TranslateText("Το όριο υπολογισμού περιέχει ταυτόσημα σημεία");
    case voCrossingSides: return TranslateText("Το όριο υπολογισμού περιέχει διασταυρούμενες πλευρές");
    case voNotPlanar: return TranslateText("Τα σημεία του ορίου υπολογισμού δεν είναι συνεπίπεδα");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

bool ReadVolumeOutlineFile(const std::string& FileName, TVolumeOutline& Outline, std::string& Error)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in) {
        Error = TranslateText("Δεν είναι δυνατό το άνοιγμα του αρχείου ") + FileName;
        return false;
    }
    try {
        // The assignment happens only once the whole stream has been read, so an exception leaves
        // Outline unchanged.
        Outline = ReadVolumeOutline(in, FileName);
    } catch (const std::exception& e) {
        Error = e.what();
        return false;
    }
    return true;
}

}  // namespace vialtro

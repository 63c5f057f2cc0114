#pragma once
// Ground points read from the lines of a delimited text file into one layer
// of a terrain. The caller splits the lines and hands over the text of the
// fields that the user mapped to X, Y and, optionally, Z and the name. A
// line whose X, Y or mapped Z is not a finite number ('.' as the decimal
// separator) adds no point: it is counted, and its number kept for the
// message, and reading goes on. A line whose X or Y lies outside the
// project's range (IsProjectCoordinate, ±MaxProjectCoordinate) adds no
// point either; it is counted apart, for a message of its own, and so is a
// line whose mapped Z lies outside the heights a ground point may have
// (IsProjectHeight, ±MaxProjectHeight). Only points are added; nothing is
// triangulated.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainLayer;

// The fields of one data line; Z and Name are null when not mapped.
struct TTerrainPointFields {
    std::string_view X, Y;
    const std::string_view* Z = nullptr;
    const std::string_view* Name = nullptr;
};

class TTerrainPointImporter {
public:
    // The numbers of the first unreadable lines that the message names.
    static constexpr size_t ListedBadLines = 10;

    // Drops the terrain's point tree: it is rebuilt when next needed.
    TTerrainPointImporter(TTerrain& ATerrain, TTerrainLayer& ALayer, bool AInvertXY);
    // One data line, numbered as in its file; true when it gave a point.
    bool AddLine(int64_t LineNumber, const TTerrainPointFields& Fields);

    int32_t Added() const { return FAdded; }
    int64_t Unreadable() const { return FUnreadable; }
    const std::vector<int64_t>& BadLines() const { return FBadLines; }
    int64_t OutOfRange() const { return FOutOfRange; }
    const std::vector<int64_t>& OutOfRangeLines() const { return FOutOfRangeLines; }
    int64_t HeightOutOfRange() const { return FHeightOutOfRange; }
    const std::vector<int64_t>& HeightOutOfRangeLines() const { return FHeightOutOfRangeLines; }
    // The extents of the added points (after any sign inversion); 1e100 and
    // -1e100 while none was added.
    double MinX = 1e100, MaxX = -1e100, MinY = 1e100, MaxY = -1e100;

private:
    TTerrain& FTerrain;
    TTerrainLayer& FLayer;
    bool FInvertXY;
    int32_t FAdded = 0;
    int64_t FUnreadable = 0;
    std::vector<int64_t> FBadLines;
    int64_t FOutOfRange = 0;
    std::vector<int64_t> FOutOfRangeLines;
    int64_t FHeightOutOfRange = 0;
    std::vector<int64_t> FHeightOutOfRangeLines;
};

// The error message for the unreadable lines of an import, empty when none:
// the count in the import's wording, then the first lines' numbers.
std::string UnreadableLinesMessage(int64_t Count, const std::vector<int64_t>& FirstLines);
// The same for the lines refused for a position outside the project's range.
std::string OutOfRangeLinesMessage(int64_t Count, const std::vector<int64_t>& FirstLines);
// The same for the lines refused for a height outside the project's range.
std::string HeightOutOfRangeLinesMessage(int64_t Count, const std::vector<int64_t>& FirstLines);

}  // namespace vialtro

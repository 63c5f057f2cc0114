// A road's superelevation diagrams as a text file, written and read, and
// its stations (with ground points for the terrain) read from a
// ground-by-section file.
#include "road/road.h"

#include "road/files/road_file_stations.h"
#include "road/files/road_text_file.h"
#include "core/codepage.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/shared_tools.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

// 64 · 2^20 = 67,108,864 bytes, the limit handed to the reader of both file kinds.
constexpr size_t MaxDataFileSize = 64u << 20;

// The sign carries the side, and EpiklName relies on it.
constexpr int LeftEpikl = -4, RightEpikl = 4;

const char* EpiklName(int Code)
{
    return Code < 0 ? "Διάγραμμα επικλίσεων αριστερά" : "Διάγραμμα επικλίσεων δεξιά";
}

// The diagrams LeftRight asks for, left first.
std::vector<int> EpiklCodes(int LeftRight)
{
    std::vector<int> codes;
    // 0 asks for both sides, 1 for the left and 2 for the right; another value gives an empty
    // list.
    if (LeftRight == 0 || LeftRight == 1)
        codes.push_back(LeftEpikl);
    if (LeftRight == 0 || LeftRight == 2)
        codes.push_back(RightEpikl);
    return codes;
}

// The field up to the separator or a tab; rest moves past it.
std::string_view FieldTo(std::string_view& rest, char Separator)
{
    size_t at = 0;
    // A tab ends a field whatever the separator is. Without either, the whole text is the field
    // and rest becomes empty.
    while (at < rest.size() && rest[at] != Separator && rest[at] != '\t')
        ++at;
    const std::string_view field = rest.substr(0, at);
    rest = at < rest.size() ? rest.substr(at + 1) : std::string_view();
    return field;
}

// The first two fields of a trimmed line, the second from the trimmed
// rest after the first.
std::pair<std::string_view, std::string_view> TwoFields(std::string_view Line, char Separator)
{
    std::string_view rest = TrimBlanks(Line);
    const std::string_view first = TrimBlanks(FieldTo(rest, Separator));
    // Trimming here lets columns be padded with several blanks: "100   2.5 x" gives "100" and
    // "2.5", where the second field would otherwise be empty. Further fields are ignored.
    rest = TrimBlanks(rest);
    const std::string_view second = TrimBlanks(FieldTo(rest, Separator));
    return {first, second};
}

bool SkippedLine(std::string_view Line)
{
    Line = TrimBlanks(Line);
    return Line.empty() || Line.front() == CsvCommentMark;
}

}  // namespace

// Builds the whole text in memory. A diagram that is absent has its name put in Missing, and the
// call throws only when none of those asked for exists.
std::string TRoad::AsciiEpiklText(bool Csv, int LeftRight, std::vector<std::string>& Missing) const
{
    Missing.clear();
    const TRoadSet* set = GetRoadSet();
    const IRoadSetDiagramsRead* diagrams = set ? DiagramsReadOf(*set) : nullptr;
    const std::string sep(1, Csv ? CsvSeparator : ' ');
    const double start = StartKilometer();
    std::string text;
    bool any = false;
    for (const int code : EpiklCodes(LeftRight)) {
        // In the plain text form with both sides, a line of two zeros parts left from right; the
        // reader stops the left diagram at it. It is written even when the left diagram is
        // missing.
        if (code == RightEpikl && !Csv && LeftRight == 0)
            text += "0" + sep + "0\r\n";
        if (!diagrams || !diagrams->HasDiagram(code)) {
            Missing.push_back(TranslateText(EpiklName(code)));
            continue;
        }
        any = true;
        // Diagram stations count from the road's start, the file holds chainages: station 20 on a
        // road starting at 1000 is written as 1020.
        for (const TRealPoint& p : diagrams->DiagramPoints(code))
            text += ExchangeNumberText(p.xi + start, 3) + sep + ExchangeNumberText(p.yi, 3) + "\r\n";
    }
    if (!any)
        throw EVialtroError(TranslateText("Ο δρόμος δεν έχει διαγράμματα επικλίσεων."));
    return text;
}

void TRoad::SaveToAsciiEpikl(const std::string& FileName, bool Csv, int LeftRight) const
{
    std::vector<std::string> missing;
    // The text is complete before the file is written, so when no diagram exists the exception
    // comes before the file is touched. Missing diagrams are reported afterwards as warnings.
    WriteRoadTextFile(FileName, AsciiEpiklText(Csv, LeftRight, missing));
    for (const std::string& name : missing)
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε: %s", {name}), TMsgKind::Warning);
}

// Parses every line into blocks before changing a diagram, so a refused line leaves the road's
// diagrams as they were. CsvName picks the separator, while Csv decides whether the line of zeros
// ends the left diagram.
void TRoad::LoadFromAsciiEpiklText(const std::string& Text, bool CsvName, bool Csv, int LeftRight,
                                   const std::string& FileName)
{
    const char separator = CsvName ? CsvSeparator : ' ';
    const std::string endOfLeft = std::string("0") + separator + "0";
    if (std::string_view(Text).substr(0, 3) == Utf8ByteOrderMark)
        RefuseRoadFileLine(FileName, 1, TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    TTextLines lines(Text);
    std::vector<std::pair<int, std::vector<TRealPoint>>> blocks;
    const double start = StartKilometer();
    for (const int code : EpiklCodes(LeftRight)) {
        std::vector<TRealPoint>& points = blocks.emplace_back(code, std::vector<TRealPoint>{}).second;
        std::string_view line;
        // Both diagrams read from the same lines object, so the right one goes on where the left
        // one stopped.
        while (lines.Next(line)) {
            if (code == LeftEpikl && !Csv && TrimBlanks(line) == endOfLeft)
                break;
            if (SkippedLine(line))
                continue;
            const auto [chainage, value] = TwoFields(line, separator);
            // A line with fewer than two fields is passed over silently; one with an unreadable
            // number is refused.
            if (chainage.empty() || value.empty())
                continue;
            TRealPoint p;
            if (!ReadExchangeNumber(chainage, p.xi))
                RefuseRoadFileNumber(FileName, lines.LineNo(), chainage);
            if (!ReadExchangeNumber(value, p.yi))
                RefuseRoadFileNumber(FileName, lines.LineNo(), value);
            p.xi -= start;
            // Equal stations are allowed, which permits a sudden step in the diagram; going back
            // is refused. With a start of 1000, 1020 followed by 1020 gives 20 twice, but 1010
            // after them is an error.
            if (!points.empty() && p.xi < points.back().xi)
                RefuseRoadFileLine(FileName, lines.LineNo(),
                                   TranslateText("Οι χιλιομετρικές θέσεις δεν είναι σε αύξουσα σειρά."));
            points.push_back(p);
        }
    }
    TRoadSet* set = GetRoadSet();
    IRoadSetDiagramsWrite* diagrams = set ? DiagramsWriteOf(*set) : nullptr;
    if (!diagrams)
        throw EVialtroError(TranslateText("Ο δρόμος δεν έχει διαγράμματα επικλίσεων."));
    for (const auto& [code, points] : blocks) {
        // Each diagram asked for is reset first, so one without points in the file ends up empty.
        diagrams->ResetDiagram(code, TranslateText(EpiklName(code)));
        for (const TRealPoint& p : points)
            diagrams->AddDiagramPoint(code, p.xi, p.yi, 0);
    }
    // The diagrams now come from the file, so automatic calculation goes off before the sections
    // take their superelevation from them.
    AutoCalcEpikl = false;
    if (RoadHooks().CalcDiaplacesEpikl)
        RoadHooks().CalcDiaplacesEpikl(*this);
    if (TProject* project = Project())
        project->Change();
}

void TRoad::LoadFromAsciiEpikl(const std::string& FileName, bool Csv, int LeftRight)
{
    LoadFromAsciiEpiklText(ReadRoadTextFile(FileName, MaxDataFileSize), IsCsvFile(FileName), Csv, LeftRight,
                           FileName);
}

namespace {

struct TGroundBlock {
    std::string Name;
    double Chainage = 0;
    std::vector<std::pair<double, double>> Points;  // offset, height
};

}  // namespace

// Reads blocks of one station line with name and chainage, then lines of offset and height up to
// the next marker. The whole file is parsed before a section is added, so a bad line adds none.
void TRoad::LoadFromAsciiGrdText(const std::string& Text, bool Csv, bool AddGroundPoints, const std::string& FileName)
{
    const char separator = Csv ? CsvSeparator : ' ';
    // The marker is an asterisk followed by the separator; a blank separator is trimmed away,
    // leaving the asterisk alone.
    const std::string marker = std::string("*") + std::string(TrimBlanks(std::string_view(&separator, 1)));
    if (std::string_view(Text).substr(0, 3) == Utf8ByteOrderMark)
        RefuseRoadFileLine(FileName, 1, TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    TTextLines lines(Text);
    std::string_view line;
    bool marked = false;
    // Everything before the first marker is ignored as a heading.
    while (!marked && lines.Next(line))
        marked = TrimBlanks(line) == marker;
    if (!marked)
        throw EVialtroError(FileName + ": " + TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    std::vector<TGroundBlock> blocks;
    while (true) {
        // The station line.
        TGroundBlock block;
        bool found = false;
        while (!found && lines.Next(line)) {
            if (SkippedLine(line))
                continue;
            const auto [name, chainage] = TwoFields(line, separator);
            if (name.empty() || chainage.empty())
                continue;
            if (!ReadExchangeNumber(chainage, block.Chainage))
                RefuseRoadFileNumber(FileName, lines.LineNo(), chainage);
            block.Name = AnsiToUtf8(name);
            found = true;
        }
        if (!found)
            break;
        // Its points, up to the marker line.
        while (lines.Next(line) && TrimBlanks(line) != marker) {
            if (SkippedLine(line))
                continue;
            const auto [offset, height] = TwoFields(line, separator);
            if (offset.empty() || height.empty())
                continue;
            double d = 0, z = 0;
            if (!ReadExchangeNumber(offset, d))
                RefuseRoadFileNumber(FileName, lines.LineNo(), offset);
            if (!ReadExchangeNumber(height, z))
                RefuseRoadFileNumber(FileName, lines.LineNo(), height);
            // Offset and height are checked even when ground points are not wanted, so the same
            // file is accepted or refused either way.
            if (AddGroundPoints)
                block.Points.emplace_back(d, z);
        }
        blocks.push_back(std::move(block));
    }
    if (blocks.empty())
        return;

    const double start = StartKilometer();
    const double end = PICount() > 0 ? iPI(PICount() - 1)->KKiloPos : 0;
    std::vector<TFileStation> stations;
    stations.reserve(blocks.size());
    for (const TGroundBlock& b : blocks) {
        double station = b.Chainage - start;
        // Absorbs small rounding at the road's end: with an end of 500, 500.004 becomes 500, while
        // 500.02 is passed on unchanged.
        if (station > end && station - end < 0.01)
            station = end;
        stations.push_back({b.Name, station});
    }
    std::vector<TRoadGroundPoint> ground;
    // Each block gave one station in the same order, so index i fits both lists. A station that
    // the road does not accept gets no callback and thus no ground points.
    AddFileStations(*this, stations, [&](TDiaPlace& d, size_t i) {
        // Points are laid out from the section's place against the direction theta: at theta 0 and
        // X 100, offset 3 gives X 97 with Y unchanged. Their names add a counter to the section's
        // name, so "A" yields "A1", "A2".
        const double theta = (d.DiaAngle() - d.Angle) * std::numbers::pi / 180;
        int number = 0;
        for (const auto& [offset, height] : blocks[i].Points)
            ground.push_back({d.Name + std::to_string(++number), d.X - offset * std::cos(theta),
                              d.Y - offset * std::sin(theta), height});
    });
    TProject* project = Project();
    // The warning comes when the terrain service is absent or declines the points; the sections
    // already added stay.
    if (!ground.empty() && project &&
        (!RoadServices().AddTerrainPoints || !RoadServices().AddTerrainPoints(*project, ground)))
        ShowMessageBox(TranslateText("Δεν υπάρχει τρέχον έδαφος: τα σημεία εδάφους δεν προστέθηκαν."),
                       TMsgKind::Warning);
}

void TRoad::LoadFromAsciiGrd(const std::string& FileName, bool AddGroundPoints)
{
    LoadFromAsciiGrdText(ReadRoadTextFile(FileName, MaxDataFileSize), IsCsvFile(FileName), AddGroundPoints,
                         FileName);
}

}  // namespace vialtro

// Section stations read from a section-station table.
#include "road/road.h"

#include "road/files/road_text_file.h"
#include "core/error.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/road_hooks.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

constexpr size_t MaxStationFileSize = 64u << 20;

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The next field up to the separator (runs of blanks are one separator).
std::string_view Field(std::string_view& rest, char separator)
{
    const size_t at = rest.find(separator);
    std::string_view f = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(at + 1));
    return Trimmed(f);
}

}  // namespace

void TRoad::LoadFromAsciiDiaplacesText(const std::string& Text, bool Csv, const std::string& FileName)
{
    const char separator = Csv ? ';' : ' ';
    const char comment = Csv ? '#' : '-';
    std::string_view text = Text;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::pair<std::string, double>> rows;
    bool body = Csv;
    size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!body) {
            body = line.substr(0, 5) == "-----";
            continue;
        }
        line = Trimmed(line);
        if (line.empty() || line.front() == comment)
            continue;
        const std::string name(Field(line, separator));
        const std::string_view chainage = Field(line, separator);
        double value = 0;
        if (!chainage.empty()) {
            std::string_view c = chainage;
            if (c.front() == '+')
                c.remove_prefix(1);
            const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), value);
            if (c.empty() || ec != std::errc() || end != c.data() + c.size() || !std::isfinite(value))
                throw EVialtroError(FileName + ", " + TranslateText("Γραμμή") + " " + std::to_string(lineNo) + ": " +
                                    TranslateText("Μη έγκυρος αριθμός") + " (" + std::string(chainage) + ")");
        }
        rows.emplace_back(name, value);
    }
    if (!body)
        throw EVialtroError(FileName + ": " + TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    if (rows.empty())
        return;
    TProject* project = Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    const bool ownBlock = undo && !undo->StartedBlock();
    if (ownBlock)
        undo->NewBlock(TranslateText("Διατομές#HOR#"));
    const double start = StartKilometer();
    for (const auto& [name, chainage] : rows) {
        TDiaPlace* d = AddDiaPlace(chainage - start);
        if (!d)
            continue;
        d->Name = name;
        if (undo && undo->StartedBlock())
            undo->AddAction(atCreated, d);
    }
    if (ownBlock)
        undo->BlockDone();
    if (!DiaPlaceList.empty()) {
        AutoDiaPlace = true;
        CalcDiaplacesWidths();
        if (RoadHooks().CalcDiaplacesEpikl)
            RoadHooks().CalcDiaplacesEpikl(*this);
    }
    if (project)
        project->Change();
}

void TRoad::LoadFromAsciiDiaplaces(const std::string& FileName)
{
    LoadFromAsciiDiaplacesText(ReadRoadTextFile(FileName, MaxStationFileSize), IsCsvFile(FileName), FileName);
}

}  // namespace vialtro

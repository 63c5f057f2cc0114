// Section stations read from a section-station table.
#include "road/road.h"

#include "road/files/road_file_stations.h"
#include "road/files/road_text_file.h"
#include "core/codepage.h"
#include "core/error.h"
#include "core/program_settings.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "road/road_pi.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/road_hooks.h"

#include <charconv>
#include <filesystem>
#include <iterator>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

constexpr size_t MaxStationFileSize = 64u << 20;

// Takes off the carriage return as well: the lines are cut at the line feed, so one from a CR LF
// file still ends with it.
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
    // The remainder is trimmed after the separator, which makes a run of blanks count once: "K1
    // 120" gives "K1", then "120". Two semicolons in a row still give an empty field. Without a
    // separator the whole remainder is the field and nothing is left.
    const size_t at = rest.find(separator);
    std::string_view f = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(at + 1));
    return Trimmed(f);
}

}  // namespace

// Reads the name and the chainage from the front of each row and ignores the further columns, so a
// table written by AsciiDiaplacesText can be read back for its stations. The rows are parsed
// before AddFileStations is called, so a bad number leaves the road unchanged.
void TRoad::LoadFromAsciiDiaplacesText(const std::string& Text, bool Csv, const std::string& FileName)
{
    const char separator = Csv ? ';' : ' ';
    const char comment = Csv ? '#' : '-';
    // The 8-bit code page, or what a byte-order mark says.
    const std::string decoded = TextFileBytesToUtf8(Text);
    std::string_view text = decoded;
    std::vector<std::pair<std::string, double>> rows;
    // A plain table starts with title and heading lines, which are passed over up to the dashed
    // line. The CSV form has no such line; its headings start with the comment mark.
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
        // A row that has a name but no chainage counts as chainage 0.
        if (!chainage.empty()) {
            std::string_view c = chainage;
            // std::from_chars accepts no leading plus sign.
            if (c.front() == '+')
                c.remove_prefix(1);
            const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), value);
            // The whole field must be used up, so "12.5m" is refused. from_chars also reads "inf"
            // and "nan" as numbers, hence the test for a finite value.
            if (c.empty() || ec != std::errc() || end != c.data() + c.size() || !std::isfinite(value))
                throw EVialtroError(FileName + ", " + TranslateText("Γραμμή") + " " + std::to_string(lineNo) + ": " +
                                    TranslateText("Μη έγκυρος αριθμός") + " (" + std::string(chainage) + ")");
        }
        rows.emplace_back(name, value);
    }
    // No dashed line was found, so this is no station table. A table with its dashed line but
    // without rows is accepted and adds nothing.
    if (!body)
        throw EVialtroError(FileName + ": " + TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    if (rows.empty())
        return;
    std::vector<TFileStation> stations;
    stations.reserve(rows.size());
    // The file gives chainages, TFileStation distances from the road's start: with a start of
    // 1000, chainage 1200.5 becomes 200.5.
    for (const auto& [name, chainage] : rows)
        stations.push_back({name, chainage - StartKilometer()});
    AddFileStations(*this, stations);
}

namespace {

// "-98765.00" where a height is missing.
constexpr double NoHeight = -98765;
// Kept as ready text, so that the mark for a missing height stays the same whatever number of
// decimals the settings give.
const std::string NoHeightText = "-98765.00";

// Width is the least number of characters in the plain table. Longer text is not cut, and the CSV
// form does not use it.
struct TStationField {
    std::string Text;
    int Width;
};

}  // namespace

// Both forms hold the same sixteen columns, name and chainage first, where
// LoadFromAsciiDiaplacesText looks for them. The lines stay in UTF-8 until the end, so that widths
// can be counted in characters.
std::string TRoad::AsciiDiaplacesText(bool Csv, const std::string& FileName) const
{
    std::vector<std::string> lines;
    const std::string title = TranslateTextFmt("Στοιχεία διατομών, αρχείο %s", {FileName});
    if (Csv) {
        lines.push_back("#" + title + ";");
        lines.push_back("#;");
        lines.push_back("#;");
        std::string headings = "#";
        static constexpr const char* names[] = {
            "Κωδικός Διατομ.", "Χλμ. Θέση",     "Αποστ. μεταξύ",      "Επίκλ. Αριστ.",  "Επίκλ. Δεξιά",
            "Πλάτος Οδ. Αριστ.", "Πλάτος Οδ. Δεξιά", "Πλάτος Κατ. Αριστ.", "Πλάτος Κατ. Δεξιά", "X (m)",
            "Y (m)",           "H(m) Εδαφος",   "H(m) Ερυθρά",        "Αζιμούθιο Διατομής", "Απόστ. Απο Δ",
            "A/A Διατ."};
        for (size_t i = 0; i < std::size(names); ++i)
            headings += (i ? ";" : "") + TranslateText(names[i]);
        lines.push_back(headings);
    } else {
        lines.push_back(title);
        lines.push_back(" ");
        lines.push_back(" ");
        // The heading lines carry a context tag, which is not written.
        lines.push_back(FinishText(TranslateText("Κωδικός    Χλμ.   Αποστ.   Επίκλ. Επίκλ. Πλάτος Οδ.  Πλάτος Οδ.  Πλάτος Κατ.  "
                                      "Πλάτος Κατ.   X           Y       H(m)      H(m)   Αζιμούθιο    Απόστ.  "
                                      "A/A#ASCII Stations Header 1/2#")));
        lines.push_back(FinishText(TranslateText("Διατομ.    Θέση   μεταξύ   Αριστ. Δεξιά  Αριστ.      Δεξιά       Αριστ.       "
                                      "Δεξιά        (m)         (m)     Εδαφος    Ερυθρά  Διατομής     Απο Δ  "
                                      "Διατ.#ASCII Stations Header 2/2#")));
        // The reader starts taking rows after this line, so it must stay the last one before them.
        // Its length is the sum of the field widths below; a changed width changes it too.
        lines.push_back(std::string(154, '-'));
    }
    const double start = StartKilometer();
    // The CSV form follows the user's decimals. The plain table keeps three, to fit its fixed
    // columns.
    const int km = Csv ? RoadExportAsciiKMDecs : 3;
    const int xy = Csv ? RoadExportAsciiXYDecs : 3;
    const TRoadSet* set = GetRoadSet();
    const IRoadSetDiagramsRead* diagrams = set ? DiagramsReadOf(*set) : nullptr;
    // Design heights come from diagram 0. Without a road set or that diagram they are written as
    // missing.
    const bool profile = diagrams && diagrams->HasDiagram(0);
    const auto height = [&](double z, int digits) {
        return z == NoHeight ? NoHeightText : ExchangeNumberText(z, xy, digits);
    };
    double previous = 0;
    for (size_t i = 0; i < DiaPlaceList.size(); ++i) {
        const TDiaPlace& d = *DiaPlaceList[i];
        // Stays missing unless a ground hook is installed and reports success; z from a failed
        // call is not used.
        double ground = NoHeight;
        double z = 0;
        if (RoadHooks().GroundHeight && RoadHooks().GroundHeight(const_cast<TRoad&>(*this), d.X, d.Y, z))
            ground = z;
        const double design = profile ? diagrams->ValueAt(0, d.KiloPos) : NoHeight;
        // Null when the section's vertex index is out of range. Its distance from the vertex is
        // then written as 0.
        const TRoadPI* vertex = d.Koryfh >= 0 && d.Koryfh < PICount() ? iPI(d.Koryfh) : nullptr;
        const int xyDigits = Csv ? 14 : 12;
        const TStationField fields[] = {
            {d.Name, 6},
            {ExchangeNumberText(d.KiloPos + start, km), 10},
            {ExchangeNumberText(i ? d.KiloPos - previous : 0, km), 8},
            {ExchangeNumberText(d.OdoEpiklLeft, 2), 7},
            {ExchangeNumberText(d.OdoEpiklRight, 2), 7},
            {ExchangeNumberText(d.OdoUserLeft, 2), 7},
            {ExchangeNumberText(d.OdoUserRight, 2), 12},
            {ExchangeNumberText(d.KatUserLeft, 2), 12},
            {ExchangeNumberText(d.KatUserRight, 2), 13},
            {ExchangeNumberText(d.X, xy, xyDigits), 12},
            {ExchangeNumberText(d.Y, xy, xyDigits), 13},
            {height(ground, 10), 10},
            {height(design, xyDigits), 10},
            {ExchangeNumberText(d.Azimuth(AsciiAngleUnits, AsciiAzimuthAxis), 4), 10},
            {ExchangeNumberText(vertex ? d.KiloPos - vertex->KKiloPos : 0, km), 10},
            {std::to_string(i + 1), 7},
        };
        std::string row;
        for (const TStationField& f : fields) {
            if (Csv) {
                row += f.Text + ";";
            } else {
                // Characters, not bytes: Greek letters take two bytes in UTF-8, so "Δ1" is 2 wide
                // and gets 4 blanks in a field of 6. The comparison comes before the subtraction,
                // which would wrap around for a longer text.
                const size_t width = Utf8Length(f.Text);
                row += std::string(width < static_cast<size_t>(f.Width) ? f.Width - width : 0, ' ') + f.Text;
            }
        }
        lines.push_back(std::move(row));
        // For the distance column of the next row; the first row writes 0.
        previous = d.KiloPos;
    }
    // UTF-8 with its mark, or DOS Greek without one.
    const bool oem = OemCharacterSet == 2;
    std::string text = oem ? std::string() : std::string(Utf8ByteOrderMark);
    for (const std::string& line : lines)
        text += (oem ? Utf8ToOem(line) : line) + "\r\n";
    return text;
}

void TRoad::SaveToASCIIDiaplaces(const std::string& FileName) const
{
    // The title in the table names the file without its folder.
    WriteRoadTextFile(FileName,
                      AsciiDiaplacesText(IsCsvFile(FileName), std::filesystem::path(FileName).filename().string()));
}

void TRoad::LoadFromAsciiDiaplaces(const std::string& FileName)
{
    // The file name decides which form is expected, as it does in SaveToASCIIDiaplaces.
    LoadFromAsciiDiaplacesText(ReadRoadTextFile(FileName, MaxStationFileSize), IsCsvFile(FileName), FileName);
}

}  // namespace vialtro

// The text files of the profile's lines: the station table of a ground line,
// the PI table of a grade line (fixed columns or CSV) and the ".S02" form.
#include "profile/model/lse.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/text_file_lines.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "platform/atomic_file.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse_poly_pi.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// Stands for a number field that is missing or unreadable. The constant is passed on unchanged, so
// the readers can test for it with an exact ==.
constexpr double NoValue = -98765.0;

// fmt must take an int precision followed by one double, as "%.*f" does. Text beyond 399
// characters is cut, not overrun.
std::string Format(const char* fmt, int decimals, double v)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, fmt, decimals, v);
    return buf;
}

// Sixteen is a minimum width: 1234.5 with 3 decimals gives eight blanks and "1234.500", while a
// longer number widens its column instead of losing digits.
std::string Number(int decimals, double v) { return Format("%16.*f", decimals, v); }

// Right-aligned in 12 characters, as the file's code page counts them.
std::string Label(const std::string& text)
{
    // Counted in characters, not bytes: a Greek letter takes two bytes in UTF-8, so size() would
    // pad Greek names too little.
    const size_t length = Utf8Length(text);
    // A label of 12 or more characters is kept whole, which also keeps the unsigned subtraction
    // from wrapping.
    return length >= 12 ? text : std::string(12 - length, ' ') + text;
}

// The translated text with its one placeholder replaced.
std::string Fill(const char* key, const std::string& placeholder, const std::string& value)
{
    // The value is put in by search and replace, so a translated text is not used as a printf
    // format here. A translation without the placeholder comes back as it is.
    std::string text = TranslateText(key);
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// LoadMhkoFromBytes finds this line by its opening words, which it translates under a key of its
// own. The two translations must begin alike, or the start chainage is not found on reading.
std::string StartLine(int decimals, double start)
{
    return Fill("Χιλιομετρική θέση αρχής : %0.*f", "%0.*f", Format("%0.*f", decimals, start));
}

// LoadPolyFromBytes looks for the translated first word, two blanks and a quote, then drops the
// last character as the closing quote. A change of spacing or quotes here must be made there too.
std::string NameLine(const std::string& name) { return Fill("Γραμμή  \"%s\"", "%s", name); }

std::string FileBytes(const std::vector<std::string>& lines, bool oem) { return TextFileLinesBytes(lines, oem); }

bool OemTables() { return OemTextTables(); }

// The table flag must agree with the code page choice made on writing: the two table forms go by
// OemTables(), the S02 form is written with false.
std::string FileText(const std::string& bytes, bool table) { return TextOfFileBytes(bytes, table); }

std::vector<std::string> SplitLines(const std::string& text) { return SplitTextLines(text); }

// Each run of ',' and '.' becomes one '.', and the line is trimmed.
std::string Normalise(const std::string& line)
{
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',' || line[i] == '.') {
            while (i + 1 < line.size() && (line[i + 1] == ',' || line[i + 1] == '.'))
                ++i;
            out += '.';
        } else
            out += line[i];
    }
    // The cast matters: where char is signed, the bytes of Greek UTF-8 letters would be negative
    // and be trimmed as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t b = 0, e = out.size();
    while (b < e && blank(out[b]))
        ++b;
    while (e > b && blank(out[e - 1]))
        --e;
    return out.substr(b, e - b);
}

// Runs of separators count as one and empty fields vanish, so the same code splits padded columns
// and CSV; positions count only fields that hold text. The callers pass lines through Normalise
// first, so a ',' has already become '.' and does not split there.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::string field;
    for (char c : line) {
        if (c == '\t' || c == ' ' || c == ',' || c == ';') {
            if (!field.empty())
                out.push_back(field);
            field.clear();
        } else
            field += c;
    }
    if (!field.empty())
        out.push_back(field);
    return out;
}

std::optional<double> ReadNumber(std::string_view text) { return ReadFiniteNumber(text); }

// Gives the same answer for a field that is absent and for one that is not a finite number, so the
// caller chooses what both mean: NoValue for a required value, 0 for a radius.
double FieldOr(const std::vector<std::string>& f, size_t i, double none)
{
    if (i >= f.size())
        return none;
    return ReadNumber(f[i]).value_or(none);
}

// The line must be one unbroken field that begins with three dashes. The writers' rules of 114, 97
// or 71 dashes pass; a data row does not, having several fields.
bool IsDashLine(const std::string& line)
{
    const std::vector<std::string> f = Fields(Normalise(line));
    return f.size() == 1 && f[0].compare(0, 3, "---") == 0;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string ReadBytes(const std::string& FileName) { return ReadFileBytes(FileName, TLse::MaxLineFileSize); }

void WriteBytes(const std::string& FileName, const std::string& bytes) { WriteFileBytes(FileName, bytes); }

const char* const NoDashesText =
    "Το αρχείο δεν περιέχει επαρκή δεδομένα.#13Πρέπει πριν την πρώτη γραμμή δεδομένων να υπάρχει#13γραμμή με \"---\"";

// Chainage is as the file gives it, with the start chainage included; the start is subtracted
// before it is compared with or stored as a section's x.
struct TStationRow {
    std::string Name;
    double Chainage;
    double Elevation;
};

// A row is kept only with both chainage and elevation readable; a missing radius is 0.
struct TPIRow {
    double Chainage;
    double Elevation;
    double Radius;
};

}  // namespace

// --- Writers ----------------------------------------------------------------

std::string TLse::PolyFileBytes(int32_t lineIndex, TLineFileKind Kind)
{
    // An empty result means there is nothing to write. The Save methods test for it before opening
    // the file, so an existing file stays untouched and they return false.
    if (!Tex() || lineIndex < 0 || lineIndex >= PLines.Count())
        return {};
    const TPolyLine& line = *PLines[lineIndex];
    const int64_t n = line.PIList.Count();
    if (n == 0)
        return {};
    std::vector<std::string> lines;
    // This form has no header and no labels: the two end PIs are written as station and level,
    // those between them with the radius as a third value.
    if (Kind == lfS02) {
        const auto value = [](double v, int precision) {
            // Fixed with 3 decimals, exponent form past the precision's digits.
            char buf[64];
            // With precision 12, 1234.5 is written "1234.500", and 2e12 is written
            // "2.00000000000e+12", which keeps 12 significant digits.
            if (std::fabs(v) >= std::pow(10.0, precision))
                std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
            else
                std::snprintf(buf, sizeof buf, "%.3f", v);
            return std::string(buf);
        };
        const TLsePolyPI& first = *line.PIList[0];
        const TLsePolyPI& last = *line.PIList[n - 1];
        lines.push_back(value(first.xs(), 12) + " " + value(first.y, 12));
        for (int64_t i = 1; i + 1 < n; ++i) {
            const TLsePolyPI& pi = *line.PIList[i];
            lines.push_back(value(pi.xs(), 12) + " " + value(pi.y, 12) + " " + value(pi.Radius(), 16));
        }
        lines.push_back(value(last.xs(), 12) + " " + value(last.y, 12));
        return FileBytes(lines, false);
    }
    const bool csv = Kind == lfCsv;
    // The readers skip lines that begin with '#', so in CSV the header needs no dash line to end
    // it. The fixed-column form has no mark and depends on the dashes.
    const std::string mark = csv ? "#" : "";
    const std::string s(1, csv ? CsvSeparator : ' ');
    lines.push_back(mark + NameLine(line.KoryfesProps.Name));
    lines.push_back(mark + StartLine(LseShowXDecs, StartKilometer()));
    lines.push_back(mark + TranslateText(
                               csv ? "Κορυφή;Χιλ. Θέση;Υψόμετρο;Ακτίνα;Τ;d;Κλίση%#Tangent curve csv file header.Strings are right aligned#"
                                   : "      Κορυφή        Χιλ. Θέση         Υψόμετρο           Ακτίνα                Τ                d           Κλίση%#Tangent curve ascii file header.Strings are right aligned#"));
    // In the table form this line is required: the loaders take data only from the line after it
    // and refuse a table without one.
    lines.push_back(mark + std::string(114, '-'));
    const std::string k = TranslateText("K#Profile point number#");
    for (int64_t i = 0; i < n; ++i) {
        const TLsePolyPI& pi = *line.PIList[i];
        // Interpolated points are left out but still use up their index, so the numbers can have
        // gaps: K1 is followed by K3 when entry 2 is interpolated.
        if (pi.isInterpolation)
            continue;
        // Percent, from the previous entry of the list to this one: a rise of 2.5 over 50 gives 5.
        // It stays 0 for the first PI and where two stations coincide, which avoids a division by
        // zero.
        double slope = 0;
        if (i > 0) {
            const TLsePolyPI& prev = *line.PIList[i - 1];
            // 1e-5 apart counts as the same station, whatever the rounding.
            if (std::fabs(pi.x - prev.x) - 1e-5 > 1e-12)
                slope = 100.0 * (pi.y - prev.y) / (pi.x - prev.x);
        }
        lines.push_back(Label(k + std::to_string(i)) + s + Number(LseShowAsciiXDecs, pi.xs()) + s +
                        Number(LseShowAsciiYDecs, pi.y) + s + Number(LseShowAsciiXDecs, pi.Radius()) + s +
                        Number(LseShowAsciiXDecs, pi.T) + s + Number(LseShowAsciiYDecs, pi.d) + s +
                        Number(LseShowAsciiSlopeDecs, slope));
    }
    return FileBytes(lines, OemTables());
}

std::string TLse::MhkoFileBytes(int32_t lineIndex, TLineFileKind Kind)
{
    if (!Fys() || lineIndex < 0 || lineIndex >= MLines.Count())
        return {};
    const TMhkoLine& line = *MLines[lineIndex];
    if (line.Points.Count() == 0)
        return {};
    const bool csv = Kind == lfCsv;
    const std::string mark = csv ? "#" : "";
    const std::string s(1, csv ? CsvSeparator : ' ');
    TPolyLine* grade = Tex();
    std::vector<std::string> lines;
    lines.push_back(mark + NameLine(line.Props.Name));
    lines.push_back(mark + StartLine(LseShowAsciiXDecs, StartKilometer()));
    // The two grade columns exist only when there is a grade line, and the same test governs
    // header and rows. They come after name, chainage and elevation, so the loader finds its three
    // fields at the same places in either layout.
    if (grade) {
        lines.push_back(mark + TranslateText(
                                   csv ? "Ον. Διατομής;Χιλ. Θέση;Υψόμετρο;Υψόμ.Καμπύλης;Υψ/κή Διαφορά;Ενεργοποιημένο#Natural ground csv file header.Strings are right aligned#"
                                       : "Ον. Διατομής        Χιλ. Θέση         Υψόμετρο    Υψόμ.Καμπύλης    Υψ/κή Διαφορά   Ενεργοποιημένο#Natural ground ascii file header.Strings are right aligned#"));
        lines.push_back(mark + std::string(97, '-'));
    } else {
        lines.push_back(mark + TranslateText("Ον. Διατομής        Χιλ. Θέση         Υψόμετρο           Ενεργοποιημένο#Natural ground ascii file header.Strings are right aligned#"));
        lines.push_back(mark + std::string(71, '-'));
    }
    // Point i belongs to section i. The shorter list sets the count, so neither is read past its
    // end.
    const int64_t n = std::min<int64_t>(line.Points.Count(), Sections.Count());
    const double start = StartKilometer();
    for (int64_t i = 0; i < n; ++i) {
        const TSection& section = *Sections[i];
        const TMhkoPoint& point = *line.Points[i];
        // Sections store x from the start of the road and the file shows chainage: x 120 with
        // start 1000 is written as 1120. Loading subtracts the start again.
        std::string row = Label(section.Name) + s + Number(LseShowAsciiXDecs, section.x + start) + s +
                          Number(LseShowAsciiYDecs, point.y);
        if (grade) {
            double y = 0;
            // A negative answer from YatX means the grade line has no level at this station, and
            // both columns then show 0. Otherwise the second is grade minus ground, positive where
            // the grade lies above the ground.
            const bool defined = grade->Curve.YatX(section.x, y) >= 0;
            row += s + Number(LseShowAsciiYDecs, defined ? y : 0) + s +
                   Number(LseShowAsciiYDecs, defined ? y - point.y : 0);
        }
        char valid[32];
        std::snprintf(valid, sizeof valid, "%16d", point.Valid ? 1 : 0);
        lines.push_back(row + s + valid);
    }
    return FileBytes(lines, OemTables());
}

bool TLse::SavePolyToFile(const std::string& FileName, int32_t lineIndex)
{
    const std::string bytes = PolyFileBytes(lineIndex, IsCsvFile(FileName) ? lfCsv : lfTable);
    if (bytes.empty())
        return false;
    WriteBytes(FileName, bytes);
    return true;
}

// Writes the S02 form whatever the file is called, while LoadPolyFromFile recognises that form
// only by the ".S02" ending.
bool TLse::SavePolyToFileS02(const std::string& FileName, int32_t lineIndex)
{
    const std::string bytes = PolyFileBytes(lineIndex, lfS02);
    if (bytes.empty())
        return false;
    WriteBytes(FileName, bytes);
    return true;
}

bool TLse::SaveMhkoToFile(const std::string& FileName, int32_t lineIndex)
{
    const std::string bytes = MhkoFileBytes(lineIndex, IsCsvFile(FileName) ? lfCsv : lfTable);
    if (bytes.empty())
        return false;
    WriteBytes(FileName, bytes);
    return true;
}

// --- Readers ----------------------------------------------------------------

bool TLse::LoadMhkoFromBytes(const std::string& Bytes, TLineFileKind Kind, int32_t lineIndex)
{
    if (Bytes.size() > MaxLineFileSize)
        return false;
    // A negative index passes on purpose: it asks for a new line, which is created only once the
    // file has been accepted.
    if (lineIndex >= MLines.Count())
        return false;
    std::vector<std::string> lines = SplitLines(FileText(Bytes, true));
    const std::string startText = TranslateText("Χιλιομετρική θέση αρχής :") + " ";
    // The start chainage the file states, in a header line (marked in CSV).
    std::optional<double> start;
    // The number goes through Normalise, so a decimal comma is read too: "1000,50" gives 1000.5.
    // While no such line is met, start stays empty and the road set keeps its own start chainage.
    const auto startOf = [&](const std::string& line) {
        const std::string text = Kind == lfCsv && StartsWith(line, "#") ? line.substr(1) : line;
        if (StartsWith(text, startText))
            start = ReadNumber(Normalise(text.substr(startText.size()))).value_or(0);
    };
    size_t first = 0;
    // In CSV the start line may stand anywhere and the last one found counts. In a table only the
    // lines above the dashes are searched.
    if (Kind == lfCsv) {
        for (const std::string& line : lines)
            startOf(line);
    } else {
        bool found = false;
        for (size_t i = 0; i < lines.size() && !found; ++i) {
            if (StartsWith(lines[i], startText))
                startOf(lines[i]);
            else if (IsDashLine(lines[i])) {
                first = i + 1;
                found = true;
            }
        }
        if (!found) {
            ShowMessageBox(TranslateText(NoDashesText), TMsgKind::Warning);
            return false;
        }
    }
    std::vector<TStationRow> rows;
    for (size_t i = first; i < lines.size(); ++i) {
        const std::string line = Normalise(lines[i]);
        if (StartsWith(line, "#"))
            continue;
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 3)
            continue;
        // A row whose second field is not a number is dropped here, which also disposes of
        // unmarked column titles.
        const double chainage = FieldOr(f, 1, NoValue);
        if (chainage == NoValue)
            continue;
        rows.push_back({f[0], chainage, FieldOr(f, 2, NoValue)});
    }
    if (rows.empty())
        return false;

    const int64_t stations = Sections.Count();
    // True when the profile has no ground line yet and a new one is wanted. Otherwise the file
    // must have as many rows as there are stations, because the ground lines share one list of
    // sections.
    const bool onlyLine = lineIndex < 0 && MLines.Count() == 0;
    if (!onlyLine && static_cast<int64_t>(rows.size()) != stations) {
        ShowMessageBox(TranslateText("Το αρχείο δεν περιέχει τον ίδιο αριθμό διατομών#13με την υπάρχουσα μηκοτομή."),
                       TMsgKind::Error);
        return false;
    }
    // Stations are rebuilt for the first ground line or when the line replaced is the one Fys()
    // returns. Any other line only takes heights at the existing stations.
    const bool rebuild = onlyLine || (lineIndex >= 0 && MLines[lineIndex] == Fys());
    // Only a file that states its start chainage changes the road set's.
    TRoadSet* roadSet = GetRoadSet();
    const double newStart = start && roadSet ? *start : StartKilometer();
    // The stations of a road come from its plan: a file rebuilds them only
    // where it holds the same stations (its names and heights then replace
    // the profile's). A file of other stations, another road's, is refused
    // before anything changes.
    if (rebuild && stations > 0) {
        // By chainage: a file that states another start chainage for the
        // same stations moves the start, not the stations.
        int32_t foreign = 0;
        double first = 0;
        const double oldStart = StartKilometer();
        for (const TStationRow& row : rows) {
            bool there = false;
            // Compared with the old start, since the new one is not yet applied. Half a millimetre
            // absorbs rounding to three decimals: a row at 120.0004 meets the station at 120, one
            // at 120.001 does not.
            for (int64_t j = 0; j < stations && !there; ++j)
                there = std::fabs(oldStart + Sections[j]->x - row.Chainage) <= 0.0005;
            // Counts the rows without a station and keeps the chainage of the first of them for
            // the message.
            if (!there && foreign++ == 0)
                first = row.Chainage;
        }
        if (foreign > 0) {
            ShowMessageBox(TranslateTextFmt("Οι διατομές του αρχείου δεν είναι του δρόμου: %d από τις %d βρίσκονται σε Χ.Θ. "
                                            "όπου ο δρόμος δεν έχει διατομή (η πρώτη στη Χ.Θ. %s). Η γραμμή εδάφους δεν "
                                            "εισήχθη.",
                                            {foreign, static_cast<int32_t>(rows.size()), ChainageText(first)}),
                           TMsgKind::Error);
            return false;
        }
    }
    // Every refusal lies above this line. Creating the line any earlier would leave an empty one
    // behind when a file is turned down.
    TMhkoLine* line = lineIndex < 0 ? NewMLine() : MLines[lineIndex];
    if (start && roadSet)
        roadSet->Options.StartKilometer = newStart;
    if (rebuild) {
        // Sections and points are cleared and refilled together, one of each per row, so that
        // index i means the same station in both lists.
        Sections.Clear();
        line->Points.Clear();
        for (const TStationRow& row : rows) {
            TSection* section = NewSection(-1);
            section->Name = row.Name;
            // With a stated start of 1000, a row at 1120 becomes x 120.
            section->x = row.Chainage - newStart;
            line->Addpoint(-1, row.Elevation, true);
        }
    } else {
        // Each elevation goes to the station its chainage matches; a station
        // no row matches gets an invalid point.
        std::vector<double> elevation(static_cast<size_t>(stations), NoValue);
        // Lets a station take one row only. Of two rows with the same chainage, the second goes to
        // another station within the tolerance if there is one, and is dropped if not.
        std::vector<bool> matched(static_cast<size_t>(stations), false);
        for (const TStationRow& row : rows) {
            const double x = row.Chainage - newStart;
            for (int64_t j = 0; j < stations; ++j)
                if (std::fabs(Sections[j]->x - x) <= 0.0005 && !matched[j]) {
                    elevation[j] = row.Elevation;
                    matched[j] = true;
                    break;
                }
        }
        line->Points.Clear();
        // Adds a point for each station, matched or not, in station order; skipping one would
        // shift all later points to the wrong sections.
        for (int64_t j = 0; j < stations; ++j)
            line->Addpoint(-1, elevation[j], matched[j]);
    }
    line->ReCalcLimits();
    Change();
    return true;
}

bool TLse::LoadPolyFromBytes(const std::string& Bytes, TLineFileKind Kind, int32_t lineIndex)
{
    if (Bytes.size() > MaxLineFileSize)
        return false;
    if (lineIndex >= PLines.Count())
        return false;
    // The table and CSV forms are decoded with the table flag, S02 without it, as PolyFileBytes
    // encodes them.
    std::vector<std::string> lines = SplitLines(FileText(Bytes, Kind != lfS02));
    const std::string nameText = TranslateText("Γραμμή") + "  \"";
    std::string name;
    size_t first = 0;
    // S02 takes neither branch: it has no header, so its data begin at the first line and the name
    // stays empty.
    if (Kind == lfCsv) {
        for (const std::string& line : lines)
            if (StartsWith(line, "#" + nameText))
                name = line.substr(1 + nameText.size(), line.size() - 1 - nameText.size() - 1);
    } else if (Kind == lfTable) {
        bool found = false;
        for (size_t i = 0; i < lines.size() && !found; ++i) {
            if (StartsWith(lines[i], nameText))
                name = lines[i].substr(nameText.size(), lines[i].size() - nameText.size() - 1);
            else if (IsDashLine(lines[i])) {
                first = i + 1;
                found = true;
            }
        }
        if (!found) {
            ShowMessageBox(TranslateText(NoDashesText), TMsgKind::Error);
            return false;
        }
    }
    std::vector<TPIRow> rows;
    for (size_t i = first; i < lines.size(); ++i) {
        const std::string line = Normalise(lines[i]);
        if (StartsWith(line, "#"))
            continue;
        const std::vector<std::string> f = Fields(line);
        TPIRow row{};
        if (Kind == lfS02) {
            // A line of fewer than two values holds no PI.
            if (f.size() < 2)
                continue;
            // Chainage, elevation, radius from field 0 on. The end lines carry no radius and get
            // 0.
            row = {FieldOr(f, 0, NoValue), FieldOr(f, 1, NoValue), FieldOr(f, 2, 0)};
        } else {
            if (f.size() < 3)
                continue;
            // One field further on than in S02, because field 0 holds the PI's label.
            row = {FieldOr(f, 1, NoValue), FieldOr(f, 2, NoValue), FieldOr(f, 3, 0)};
        }
        if (row.Chainage == NoValue || row.Elevation == NoValue)
            continue;
        rows.push_back(row);
    }
    // Tested before a line is created or cleared, so a file without usable rows leaves the profile
    // as it was.
    if (rows.empty())
        return false;
    TPolyLine* target = lineIndex < 0 ? NewPLine() : PLines[lineIndex];
    target->PIList.Clear();
    for (const TPIRow& row : rows) {
        TLsePolyPI* pi = target->PIList.Add(std::make_unique<TLsePolyPI>(target));
        pi->x = 0;
        pi->y = 0;
        // Takes the full chainage, the counterpart of the xs() the writers use. The start line of
        // a grade table is not read, so the road set's start chainage does not change here.
        pi->SetXS(row.Chainage);
        pi->SetY(row.Elevation);
        pi->_ArcRadius = row.Radius;
    }
    // Run once the list is complete and the radii are stored, and before the fit, which works on
    // the finished set of PIs.
    target->CalcAllPIs();
    // A curve too long for its tangents takes the largest radius that fits,
    // as in the line editor, and the user is told.
    TPolyLine::TellFit(target->FitCurves(1, static_cast<int>(target->PIList.Count()) - 2));
    // A name that another grade line has already gets the word for "new".
    const std::string suffix = " " + TranslateText("Νέα");
    for (int64_t i = 0; i + 1 < PLines.Count(); ++i)
        if (PLines[i]->KoryfesProps.Name == name) {
            name += suffix;
            break;
        }
    target->KoryfesProps.Name = name;
    Change();
    return true;
}

bool TLse::LoadMhkoFromFile(const std::string& FileName, int32_t lineIndex)
{
    return LoadMhkoFromBytes(ReadBytes(FileName), IsCsvFile(FileName) ? lfCsv : lfTable, lineIndex);
}

bool TLse::LoadPolyFromFile(const std::string& FileName, int32_t lineIndex)
{
    // The ending is compared in capitals, so ".s02" is accepted as well. A name shorter than four
    // characters has no ending here and is judged by IsCsvFile alone.
    std::string ext = FileName.size() >= 4 ? FileName.substr(FileName.size() - 4) : "";
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const TLineFileKind kind = ext == ".S02" ? lfS02 : IsCsvFile(FileName) ? lfCsv : lfTable;
    return LoadPolyFromBytes(ReadBytes(FileName), kind, lineIndex);
}

}  // namespace vialtro

/*
 * Reads and writes diagram points as text, one point a line with station, value and radius.
 * Prepare decodes the bytes, normalizes each line and sorts the points into Single or, when a line
 * "0 0" is present, into Left before it and Right after it, collecting messages on the way.
 * AddPoints then merges such a list into a diagram. Writing goes through PointLines, and
 * DiagramPairText puts the same "0 0" line between its two diagrams so that Prepare can split them
 * again.
 */
#include "sections/project/diagram_text.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

namespace vialtro {

namespace {

// The comma separates fields, so "1,5" is read as the two numbers 1 and 5.
bool IsSeparator(char c) { return c == '\t' || c == ' ' || c == ',' || c == ';'; }

// Every run of separators one blank, trimmed.
std::string Prepared(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    // A blank is written only once another character follows, which drops trailing separators; the
    // test on out drops leading ones. A tab followed by "12,; 3 " becomes "12 3".
    bool pending = false;
    for (char c : line) {
        if (IsSeparator(c)) {
            pending = true;
            continue;
        }
        if (pending && !out.empty())
            out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    // The views point into the caller's text, which must outlive them. Single blanks are expected,
    // as Prepared leaves them; two in a row would give an empty field.
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::string LineMessage(int32_t number, std::string_view text)
{
    return TranslateText("Γραμμή") + " " + std::to_string(number) + ": " + TranslateText(text);
}

// The point of a data line; nothing, with a message, when its chainage or
// value is not a number. A radius that is not a number counts as 0.
std::optional<RDiagramTextPoint> PointOf(const std::string& line, int32_t number, std::vector<std::string>& messages)
{
    const std::vector<std::string_view> f = Fields(line);
    // A line with fewer than two fields is treated like one with a bad number. Fields after the
    // third are ignored.
    std::optional<double> x = f.size() >= 2 ? ReadFiniteNumber(f[0]) : std::nullopt;
    std::optional<double> y = f.size() >= 2 ? ReadFiniteNumber(f[1]) : std::nullopt;
    if (!x || !y) {
        messages.push_back(LineMessage(number, "Η Χ.Θ. ή η τιμή δεν είναι αριθμός"));
        return std::nullopt;
    }
    RDiagramTextPoint p{*x, *y, 0};
    if (f.size() >= 3) {
        if (std::optional<double> r = ReadFiniteNumber(f[2]))
            p.Radius = *r;
        else
            messages.push_back(LineMessage(number, "Η ακτίνα δεν είναι αριθμός"));
    }
    return p;
}

}  // namespace

void TDiagramTextFile::Prepare(const std::string& bytes)
{
    Lines.clear();
    LineNumbers.clear();
    Single.clear();
    Left.clear();
    Right.clear();
    Messages.clear();
    LongLineNumbers.clear();
    PairsOk = false;
    const std::vector<std::string> raw = SplitTextLines(TextOfFileBytes(bytes, false));
    Lines.reserve(raw.size());
    LineNumbers.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Counted over the raw lines, so skipped lines still count and messages match the file.
        const int32_t number = static_cast<int32_t>(i + 1);
        if (raw[i].size() > MaxLineLength) {
            Messages.push_back(LineMessage(number, "Η γραμμή είναι πολύ μεγάλη"));
            LongLineNumbers.push_back(number);
            continue;
        }
        std::string line = Prepared(raw[i]);
        // Lines with '*' do not enter Lines at all, while those with '#' stay there and are passed
        // over when points are read.
        if (!line.empty() && line[0] == '*')
            continue;
        // Compared after preparation, so "0;0" counts too, but "0.00 0.00" does not.
        if (line == "0 0")
            PairsOk = true;
        Lines.push_back(std::move(line));
        LineNumbers.push_back(number);
    }
    SingleOk = !PairsOk;
    // Messages in the order of the file's lines.
    std::vector<int32_t> longLines;
    longLines.swap(LongLineNumbers);
    std::vector<std::string> longMessages;
    // Messages holds only the long-line messages so far, one for each entry of longLines, so both
    // lists share one index.
    longMessages.swap(Messages);
    size_t nextLong = 0;
    bool right = false;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const std::string& line = Lines[i];
        for (; nextLong < longLines.size() && longLines[nextLong] < LineNumbers[i]; ++nextLong)
            Messages.push_back(std::move(longMessages[nextLong]));
        // Only the first "0 0" separates; a later one is read as a point.
        if (PairsOk && !right && line == "0 0") {
            right = true;
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (std::optional<RDiagramTextPoint> p = PointOf(line, LineNumbers[i], Messages))
            (PairsOk ? (right ? Right : Left) : Single).push_back(*p);
    }
    // Long lines after the last kept line have not been reported yet.
    for (; nextLong < longLines.size(); ++nextLong)
        Messages.push_back(std::move(longMessages[nextLong]));
}

void TDiagramTextFile::AddPoints(TDiagramma& d, const std::vector<RDiagramTextPoint>& points)
{
    // Strictly by station, the file's order kept between equal ones: the
    // diagram's own insertion takes stations a key's tolerance apart as
    // equal, and would leave such a pair of the file out of order.
    std::vector<RDiagramTextPoint> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RDiagramTextPoint& a, const RDiagramTextPoint& b) { return a.Xth < b.Xth; });
    const double start = d.StartKilometer();
    int32_t at = 0;
    for (const RDiagramTextPoint& p : sorted) {
        const double x = p.Xth - start;
        // After every point already there whose station is not greater.
        if (at < d.Count() && d.iPoint(-1)->X <= x)
            at = d.Count();
        // The position only moves forward, which the sorting allows. With 0, 10, 20 in place, a
        // new 10 goes to position 2, after the old one.
        while (at < d.Count() && d.iPoint(at)->X <= x)
            ++at;
        d.NewPoint(x, p.Value, at).R = p.Radius;
        ++at;
    }
}

namespace {

std::string Number(double v)
{
    char buf[64];
    // Decimals are held between 0 and 12, and a value that is not finite is written as 0.
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(SecExportAsciiXYDecs, 0, 12), std::isfinite(v) ? v : 0.0);
    return buf;
}

std::string PointLines(const TDiagramma& d)
{
    // The '#' makes Prepare pass over the name when the text is read back.
    std::string out = Utf8ToAnsi("# " + d.Name) + "\r\n";
    for (const TDiagrammaPoint& p : d.Points())
        out += Number(d.Xth(p)) + " " + Number(p.Y) + " " + Number(p.R) + "\r\n";
    return out;
}

}  // namespace

std::string DiagramText(const TDiagramma& d) { return PointLines(d); }

std::string DiagramPairText(const TDiagramma& Left, const TDiagramma& Right)
{
    // A point at 0 with value 0 cannot be taken for this line, since PointLines always adds the
    // radius as a third field.
    return PointLines(Left) + "0 0\r\n" + PointLines(Right);
}

}  // namespace vialtro

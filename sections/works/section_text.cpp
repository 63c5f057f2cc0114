/*
 * Reads section files into a TSec and writes its percentages and area points as text. A lines
 * import first turns its input into plain polylines (BlocksOfText, BlocksOfCsv or the geometry in
 * ImportAsciiXYH), and then CreateSection or UpdateSection changes the set. It calls SaveDiatomh
 * before the first change, and Reload and then Summary at the end; in between the current section
 * is remembered by its id. The percentages import has none of these steps and writes straight into
 * the sections it finds.
 */
#include "sections/works/section_text.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "core/real_point.h"
#include "core/shared_tools.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/sec_messages.h"
#include "sections/sec_point.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/works/walls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <utility>

namespace vialtro {

namespace {

using TPolyline = std::vector<std::pair<double, double>>;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

// Each run of blanks, tabs, commas and semicolons one blank; trimmed.
std::string Normalised(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    // A blank is held back until another character follows and something is already written, which
    // trims both ends: "  12.5; 3 " becomes "12.5 3". A decimal comma is a separator too, so
    // "12,5" becomes two tokens.
    bool gap = false;
    for (char c : line) {
        if (c == '\r' || c == '\n')
            continue;
        if (IsSeparator(c)) {
            gap = true;
            continue;
        }
        if (gap && !out.empty())
            out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

std::vector<std::string> NormalisedLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    // The test includes at == size, so empty text gives one empty line. A final line break gives
    // an extra empty line as well, which is removed below.
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        lines.push_back(Normalised(line));
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == '\n')
        lines.pop_back();
    return lines;
}

// A whole token as a finite number.
bool Number(std::string_view token, double& value)
{
    if (token.empty())
        return false;
    // from_chars does not take a leading plus sign.
    if (token.front() == '+')
        token.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    // A token read in part, such as "12m", fails, and so do "inf" and "nan", which from_chars
    // accepts. On failure value is untouched, so callers set their own fallback.
    if (r.ec != std::errc() || r.ptr != token.data() + token.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::vector<std::string_view> Tokens(std::string_view line)
{
    // The views point into the text behind line, which must outlive them.
    std::vector<std::string_view> t;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > at)
            t.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return t;
}

// One unit of the last decimal of a chainage text, in single precision; 1
// without a decimal point or a number.
double ChainageTolerance(std::string_view token)
{
    double v = 0;
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos || !Number(token, v))
        return 1;
    // "125.50" has 2 digits and gives 0.01, so a chainage written more finely asks for a closer
    // match in FindSection.
    const int digits = static_cast<int>(token.size() - dot - 1);
    return static_cast<double>(std::pow(10.0f, static_cast<float>(-digits)));
}

// UTF-8 after its mark, else the ANSI code page.
std::string DecodedText(const std::string& bytes)
{
    // The mark has to go, or the first line would not equal "*" and a leading quote would not be
    // seen.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        return bytes.substr(3);
    return AnsiToUtf8(bytes);
}

bool ReadBytes(const std::filesystem::path& FileName, std::string& bytes)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void SetPoints(TCurve& c, const TPolyline& points)
{
    // The old points are replaced, so of several lines set on one curve the last stays.
    c.ClearPoints();
    for (auto [x, y] : points)
        c.NewPoint(-1, spPoint, x, y, 0);
    c.ReCalcLimits();
}

double DiagramValue(const TDiagramma* d, double KmAA)
{
    if (!d)
        return 0;
    const double v = d->ValueAt(KmAA);
    // No value means no shift. The Undefined marker must not get through, since UpdateSection
    // would add it to the coordinates as a number.
    return v == Undefined || !std::isfinite(v) ? 0 : v;
}

// The counts of one import and the summary it leaves.
struct TImportCounts {
    int32_t Created = 0, Excluded = 0, Updated = 0;
};

void Summary(TSec& Set, ImportMode iMode, const TImportCounts& n)
{
    const auto text = [](const char* fmt, int32_t count) {
        return count > 0 ? TranslateTextFmt(fmt, {count}) : std::string();
    };
    const std::string created = text("Δημιουργήθηκαν %d διατομές.", n.Created);
    std::string first, second;
    // Creation reports the created sections and then the excluded ones, an update the updated and
    // then the created. A count of 0 leaves its half empty.
    if (iMode == imCreate) {
        first = created;
        second = text("Εξαιρέθηκαν %d διατομές.", n.Excluded);
    } else {
        first = text("Ενημερώθηκαν %d διατομές.", n.Updated);
        second = created;
    }
    if (Set.Errors)
        Set.Errors->AddMsg(secInfo, nullptr, first + " " + second);
}

// A new indexed section at a chainage whose ground is the last polyline of
// two points or more; the exclusion error when the chainage is taken.
bool CreateSection(TSec& Set, const std::string& Name, double Chainage, const std::vector<TPolyline>& Lines,
                   TImportCounts& n, TDiatomh** Made = nullptr)
{
    TDiatomh* d = nullptr;
    // A failure touches nothing but the message list and the excluded count; Made is left as the
    // caller set it.
    if (!Set.NewDiatByKmPos(Name, Chainage, DiaMode::dmIndexed, d) || !d) {
        if (Set.Errors)
            Set.Errors->AddMsg(secError, nullptr,
                               TranslateTextFmt("Η διατομή %s εξαιρέθηκε γιατί υπάρχει άλλη στην ίδια Χ.Θ. (%.3f)",
                                                {Name, Chainage}));
        ++n.Excluded;
        return false;
    }
    // SetPoints clears the ground first, so the last usable line wins. A block without one still
    // leaves its section in the set.
    for (const TPolyline& line : Lines)
        if (line.size() >= 2)
            SetPoints(*d->Fys(), line);
    // The file's section, not the plan's.
    d->HandEdited = true;
    ++n.Created;
    if (Made)
        *Made = d;
    return true;
}

// The lines of an updated section into its line of work aeCode (ground,
// design line, else a new curve each), moved by the diagram shifts and
// placed by the curve parameters.
void UpdateSection(TDiatomh& d, const std::vector<TPolyline>& Lines, int32_t aeCode, const TDCurveParams& spars,
                   const TDDiagOpts& dop)
{
    // The mode scales the diagram value: Dx 0.2, mode 1 and a value of 0.05 give a shift of 0.25.
    // The values are taken at the section's own chainage and hold for its whole line.
    const double dx = dop.Dx + dop.DxMode * DiagramValue(dop.DxDiag, d.KmAA());
    const double dy = dop.Dy + dop.DyMode * DiagramValue(dop.DyDiag, d.KmAA());
    // Taken before the first change, so that NoteEditByHand gets the lines as they were.
    const std::string before = d.LinesBytes();
    for (const TPolyline& line : Lines) {
        if (line.size() < 2)
            continue;
        // Codes 1 and 2 reuse the section's one line, so a later polyline replaces an earlier one.
        TCurve* c = aeCode == 1 ? d.Fys() : aeCode == 2 ? d.Tex() : d.NewCurveByEKS(aeCode, 0, 0);
        if (!c)
            continue;
        TPolyline moved = line;
        for (auto& [x, y] : moved) {
            x += dx;
            y += dy;
        }
        SetPoints(*c, moved);
        FixCurveParams(d, spars, *c);
    }
    d.NoteEditByHand(before);
}

int32_t FindSection(const TSec& Set, int32_t FindBy, const std::string& Name, double Chainage, double Tolerance)
{
    // A missing key, an Undefined chainage or an empty name, gives -1 without a search. Tolerance
    // plays no part in a search by name.
    if (FindBy == FindByChainage)
        return Chainage == Undefined ? -1 : Set.SecIndex.KmPosExist(Chainage, Tolerance);
    return Name.empty() ? -1 : Set.SecIndex.IndexOfName(Name);
}

// The remembered current section, else the first one.
void Reload(TSec& Set)
{
    // The import may have removed the section with the remembered id. -1 stands for a set without
    // sections.
    if (Set.SecIndex.idExist(Set.DiatomhId) < 0) {
        const TIndexItem* first = Set.SecIndex.GetItem(0);
        Set.DiatomhId = first ? first->id : -1;
    }
    Set.ReloadDiatomh();
}

// Creation mode's end: a placeholder that was current goes once real
// sections exist; the first section becomes current.
void EndCreation(TSec& Set, int32_t StartId)
{
    const int32_t at = Set.SecIndex.idExist(StartId);
    // The placeholder goes only when another section exists, so that the set does not end up
    // empty.
    if (Set.SecIndex.Count() > 1 && at >= 0 && Set.SecIndex.GetItem(at)->IsPlaceholder()) {
        // Set.Diatomh must not keep pointing at the section deleted next.
        if (Set.Diatomh == Set.GetCSectionByIndex(at))
            Set.Diatomh = nullptr;
        Set.DelDiatByIndex(at);
    }
    const TIndexItem* first = Set.SecIndex.GetItem(0);
    Set.DiatomhId = first ? first->id : -1;
}

}  // namespace

namespace {

// One section of a lines file: its name, its chainage (with the tolerance
// of the decimals it was written with) and its polylines.
struct TLinesBlock {
    std::string Name;
    double At = 0, Tolerance = 1;
    std::vector<TPolyline> Polylines;
};

// The block form: "*" (each block its own chainage) or a start chainage on
// the first line, then per section a header "name chainage", its points
// "offset elevation", "-98765 0" between two polylines, and "*".
std::vector<TLinesBlock> BlocksOfText(std::string_view Text)
{
    std::vector<TLinesBlock> blocks;
    const std::vector<std::string> lines = NormalisedLines(Text);
    const size_t count = lines.size();
    bool own = false;
    double chainage = 0;
    if (count > 0) {
        own = lines[0] == "*";
        if (!own && !Number(lines[0], chainage))
            chainage = 0;
    }
    size_t i = 1;
    while (i < count) {
        const std::string& header = lines[i];
        if (header.empty() || header == "*") {
            ++i;
            continue;
        }
        // A header on the last line has no points after it and makes no section.
        if (i + 1 == count)
            break;
        TLinesBlock& b = blocks.emplace_back();
        b.Name = header;
        double value = 0;
        // The last blank splits the header, so a name may hold blanks: "K 1 125.50" gives "K 1",
        // 125.5 and a tolerance of 0.01. Without a blank the whole line is the name and the value
        // 0.
        if (const size_t blank = header.rfind(' '); blank != std::string::npos) {
            b.Name = header.substr(0, blank);
            const std::string_view token = std::string_view(header).substr(blank + 1);
            if (!Number(token, value))
                value = 0;
            b.Tolerance = ChainageTolerance(token);
        }
        b.At = own ? value : chainage + value;
        if (!own)
            chainage = b.At;
        ++i;
        b.Polylines.resize(1);
        for (; i < count && lines[i] != "*"; ++i) {
            const std::vector<std::string_view> t = Tokens(lines[i]);
            double x = 0, y = 0;
            // A line that is not two numbers is passed over and does not end the section.
            if (t.size() != 2 || !Number(t[0], x) || !Number(t[1], y))
                continue;
            // A second break in a row, or one before the first point, opens nothing. A break at
            // the end leaves an empty polyline, which CreateSection and UpdateSection pass over as
            // too short.
            if (x == Undefined) {
                if (!b.Polylines.back().empty())
                    b.Polylines.emplace_back();
                continue;
            }
            b.Polylines.back().emplace_back(x, y);
        }
        if (i < count)
            ++i;
    }
    return blocks;
}

// The comma-separated form (ExportSectionLinesCsv): a quoted header, then a
// row a point "name", chainage, line, offset, elevation; the separator is
// the one after the header's first field. Consecutive rows of one name and
// chainage make a section, a new line number a new polyline of it; a row
// whose numbers do not read is left out.
std::vector<TLinesBlock> BlocksOfCsv(std::string_view Text)
{
    std::vector<TLinesBlock> blocks;
    // The caller has seen the opening quote at 0, so the search begins at 1. For "Name";"X" the
    // closing quote is at 5 and the separator is ';'.
    const size_t close = Text.find('"', 1);
    const char separator = close != std::string_view::npos && close + 1 < Text.size() ? Text[close + 1] : ',';
    std::string name, chainageText, lineText;
    bool firstLine = true;
    for (size_t at = 0; at < Text.size();) {
        size_t end = Text.find('\n', at);
        if (end == std::string_view::npos)
            end = Text.size();
        std::string_view line = Text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (std::exchange(firstLine, false))
            continue;
        const std::vector<std::string> f = CsvFields(line, separator);
        double chainage = 0, number = 0, x = 0, y = 0;
        if (f.size() < 5 || !Number(f[1], chainage) || !Number(f[2], number) || !Number(f[3], x) ||
            !Number(f[4], y))
            continue;
        if (blocks.empty() || f[0] != name || f[1] != chainageText) {
            TLinesBlock& b = blocks.emplace_back();
            b.Name = f[0].empty() ? std::string("??") : f[0];
            b.At = chainage;
            b.Tolerance = ChainageTolerance(f[1]);
            b.Polylines.resize(1);
            name = f[0];
            chainageText = f[1];
            lineText = f[2];
        } else if (f[2] != lineText) {
            blocks.back().Polylines.emplace_back();
            lineText = f[2];
        }
        blocks.back().Polylines.back().emplace_back(x, y);
    }
    return blocks;
}

}  // namespace

void ImportAsciiText(TSec& Set, std::string_view Text, int32_t aeCode, ImportMode iMode, const TDCurveParams& spars,
                     const TDDiagOpts& dop, int32_t FindBy)
{
    // A file that begins with a quoted field is the comma-separated form.
    const std::vector<TLinesBlock> blocks = !Text.empty() && Text.front() == '"' ? BlocksOfCsv(Text)
                                                                                 : BlocksOfText(Text);
    Set.SaveDiatomh();
    // EndCreation needs the section that was current before the import, since it removes that one
    // if it is a placeholder.
    const int32_t startId = Set.DiatomhId;
    const int32_t target = iMode == imCreate ? 1 : aeCode;
    TImportCounts n;
    for (const TLinesBlock& b : blocks) {
        if (iMode == imCreate) {
            CreateSection(Set, b.Name, b.At, b.Polylines, n);
            continue;
        }
        const int32_t found = FindSection(Set, FindBy, b.Name, b.At, b.Tolerance);
        if (TDiatomh* d = found >= 0 ? Set.GetCSectionByIndex(found) : nullptr) {
            ++n.Updated;
            UpdateSection(*d, b.Polylines, target, spars, dop);
        } else if (target == 1) {
            // A section that is not found can be added only as ground; for another work its block
            // is dropped. If the chainage is taken, the message stays but the excluded count goes
            // back to what it was.
            const int32_t excluded = n.Excluded;
            CreateSection(Set, b.Name, b.At, b.Polylines, n);
            n.Excluded = excluded;
        }
    }
    // Comes before Reload, because it may delete the current section and sets the id that Reload
    // goes by.
    if (iMode == imCreate)
        EndCreation(Set, startId);
    Reload(Set);
    Summary(Set, iMode, n);
}

void ImportAscii(TSec& Set, const std::filesystem::path& FileName, int32_t aeCode, ImportMode iMode,
                 const TDCurveParams& spars, const TDDiagOpts& dop, int32_t FindBy)
{
    std::string bytes;
    // A file that cannot be read ends the import before the set is touched.
    if (!ReadBytes(FileName, bytes))
        return;
    ImportAsciiText(Set, DecodedText(bytes), aeCode, iMode, spars, dop, FindBy);
}

// Turns lists of X, Y, Z points into offset and height lines. The first point of a list is the
// axis point at offset 0, and the chainage is the running distance between these axis points plus
// the set's start kilometre. The second point lies on the side that FirstPointLeft names and fixes
// the sides for the rest of its list.
void ImportAsciiXYH(TSec& Set, const std::vector<TXYZDiat>& dList, int32_t aeCode, ImportMode iMode,
                    const TDCurveParams& spars, const TDDiagOpts& dop, bool FirstPointLeft, int32_t FindBy)
{
    // Every section line is built before the set is touched.
    struct TBuilt {
        const TXYZDiat* List;
        double Chainage;
        TPolyline Line;
    };
    std::vector<TBuilt> built;
    const TXYZPnt* previous = nullptr;
    double chainage = 0;
    for (const TXYZDiat& list : dList) {
        // An empty list leaves previous alone, so the next distance runs from the last list that
        // had points.
        if (list.pnt.empty())
            continue;
        const TXYZPnt& p0 = list.pnt[0];
        if (previous)
            chainage += std::hypot(p0.X - previous->X, p0.Y - previous->Y);
        previous = &p0;
        TPolyline line{{0, p0.Z}};
        double sideSign = FirstPointLeft ? -1 : 1, direction = 0;
        for (size_t k = 1; k < list.pnt.size(); ++k) {
            const TXYZPnt& q = list.pnt[k];
            const double g = std::hypot(q.X - p0.X, q.Y - p0.Y);
            const double angle = std::atan2(q.Y - p0.Y, q.X - p0.X) * 180 / std::numbers::pi;
            if (k == 1) {
                direction = angle;
                line.emplace_back(sideSign * g, q.Z);
                continue;
            }
            // The difference is brought into 0 to 360 first: directions 170 and -170 differ by
            // -340, which becomes 20, so both are on one side. A difference of 180 is the other
            // side, where with FirstPointLeft a point 5 away gets offset +5.
            double between = std::fmod(angle - direction, 360.0);
            if (between < 0)
                between += 360;
            line.emplace_back((between <= 90 || between >= 270 ? sideSign : -sideSign) * g, q.Z);
        }
        // A stable sort keeps points at equal offsets, as on a vertical face, in the order of the
        // list.
        std::stable_sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        built.push_back({&list, chainage, std::move(line)});
    }
    Set.SaveDiatomh();
    TImportCounts n;
    const int32_t target = iMode == imCreate ? 1 : aeCode;
    if (iMode == imCreate) {
        // Returns before the clearing below, so an import without points does not cost the set its
        // sections.
        if (built.empty()) {
            Reload(Set);
            Summary(Set, iMode, n);
            return;
        }
        Set.ClearDiatomesFromMem();
    }
    const double startKm = Set.SetStartKilometer();
    for (const TBuilt& b : built) {
        const std::vector<TPolyline> lines{b.Line};
        const double km = b.Chainage + startKm;
        if (iMode == imCreate) {
            TDiatomh* made = nullptr;
            // The axis point gives a new section its plan position; a section that is updated
            // keeps the one it has.
            if (CreateSection(Set, b.List->name, km, lines, n, &made)) {
                made->HorX = b.List->pnt[0].X;
                made->HorY = b.List->pnt[0].Y;
            }
            continue;
        }
        // These chainages are computed and have no written decimals to judge by, so the tolerance
        // is fixed at half a unit of the third decimal.
        const int32_t found = FindSection(Set, FindBy, b.List->name, km, 0.0005);
        if (TDiatomh* d = found >= 0 ? Set.GetCSectionByIndex(found) : nullptr) {
            ++n.Updated;
            UpdateSection(*d, lines, target, spars, dop);
        } else if (target == 1) {
            const int32_t excluded = n.Excluded;
            TDiatomh* made = nullptr;
            if (CreateSection(Set, b.List->name, km, lines, n, &made)) {
                made->HorX = b.List->pnt[0].X;
                made->HorY = b.List->pnt[0].Y;
            }
            n.Excluded = excluded;
        }
    }
    if (iMode == imCreate) {
        const TIndexItem* first = Set.SecIndex.GetItem(0);
        Set.DiatomhId = first ? first->id : -1;
    }
    Reload(Set);
    Summary(Set, iMode, n);
}

// A line is name, chainage, then percentages: "K 1" 125.50 2.5 -2.5 sets Pososta[0] to 2.5 and
// Pososta[1] to -2.5. The chainage has to be there even when sections are found by name, because
// the first token after the name is never read as a percentage.
void ImportPosostaText(TSec& Set, std::string_view Text, int32_t FindBy)
{
    for (const std::string& line : NormalisedLines(Text)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string name;
        std::string_view rest;
        if (line[0] == '"' || line[0] == '\'') {
            // The closing quote must be the same character as the opening one. Without it the rest
            // of the line is the name and no values follow.
            const size_t close = line.find(line[0], 1);
            name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            rest = close == std::string::npos ? std::string_view() : std::string_view(line).substr(close + 1);
        } else {
            const size_t blank = line.find(' ');
            name = line.substr(0, blank);
            rest = blank == std::string::npos ? std::string_view() : std::string_view(line).substr(blank + 1);
        }
        const std::vector<std::string_view> t = Tokens(rest);
        double km = Undefined;
        // An unreadable chainage finds no section by chainage, while a search by name still goes
        // on.
        if (t.empty() || !Number(t[0], km))
            km = Undefined;
        const int32_t found = FindSection(Set, FindBy, name, km, 0.0005);
        TDiatomh* d = found >= 0 ? Set.GetCSectionByIndex(found) : nullptr;
        if (!d)
            continue;
        // Ends at the shorter of the two lists or at the first token that is no number.
        // Percentages stored before that stay, and the later ones keep their old values.
        for (size_t k = 0; k < d->Pososta.size() && k + 1 < t.size(); ++k) {
            double v = 0;
            if (!Number(t[k + 1], v))
                break;
            d->Pososta[k] = v;
            d->NeedSave = true;
        }
    }
}

void ImportPososta(TSec& Set, const std::filesystem::path& FileName, int32_t FindBy)
{
    std::string bytes;
    if (ReadBytes(FileName, bytes))
        ImportPosostaText(Set, DecodedText(bytes), FindBy);
}

namespace {

// A name that the reader takes back whole: quoted when it holds a blank or
// a separator.
std::string ExportedName(const std::string& name)
{
    // An empty name needs quotes too, or the reader would take the chainage for the name.
    const bool quote = name.empty() || std::any_of(name.begin(), name.end(), IsSeparator);
    return quote && name.find('"') == std::string::npos ? "\"" + name + "\"" : name;
}

std::string Fixed(double v, int decimals)
{
    return FixedDecimalsText(v, std::clamp(decimals, 0, 12));
}

std::string Encoded(const std::string& text) { return OemCharacterSet == 2 ? Utf8ToOem(text) : Utf8ToAnsi(text); }

}  // namespace

// With Aps the rows have columns of fixed width and no header; otherwise they are ";"-separated
// under a "#" line, which ImportPosostaText skips. Sections are written whether checked or not,
// and placeholders are left out.
std::string ExportPosostaText(TSec& Set, bool Aps)
{
    std::string out;
    const int decimals = std::clamp(SecExportAsciiKMDecs, 0, 12);
    if (!Aps) {
        std::string header = "#";
        const char* words[] = {"Διατομή", "Χ.Θ.", "Κ1", "Κ2", "Κ3", "Κ4", "Κ5"};
        for (size_t k = 0; k < std::size(words); ++k)
            header += (k ? ";" : "") + TranslateText(words[k]);
        out += Utf8ToAnsi(header) + "\r\n";
    }
    const double startKm = Set.SetStartKilometer();
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i) {
        const TIndexItem* e = Set.SecIndex.GetItem(i);
        const TDiatomh* d = e->Diatomh.get();
        if (!d || e->IsPlaceholder())
            continue;
        const std::string name = Encoded(ExportedName(d->Name()));
        const double km = e->KmAA + startKm;
        if (Aps) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%10s %12.*f ", name.c_str(), decimals, km);
            out += buf;
            for (double p : d->Pososta) {
                std::snprintf(buf, sizeof buf, "%7.2f ", p);
                out += buf;
            }
        } else {
            // The ";" after the last value does no harm on reading, as Normalised trims it.
            out += name + ";" + Fixed(km, decimals) + ";";
            for (double p : d->Pososta)
                out += Fixed(p, 2) + ";";
        }
        out += "\r\n";
    }
    return out;
}

namespace {

std::string LowerExtension(const std::filesystem::path& FileName)
{
    std::string ext = FileName.extension().string();
    // tolower is defined for the values of unsigned char, so a negative char must be converted
    // first.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool WriteBytes(const std::filesystem::path& FileName, const std::string& bytes)
{
    // Binary mode keeps the CR LF of the texts; in text mode Windows would write CR CR LF. An
    // existing file is replaced.
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool ExportPososta(TSec& Set, const std::filesystem::path& FileName)
{
    return WriteBytes(FileName, ExportPosostaText(Set, LowerExtension(FileName) == ".aps"));
}

std::string ExportShmeiaEmvadonText(TSec& Set, bool Csv)
{
    const std::string sep = Csv ? ";" : " ";
    const int km = std::clamp(SecExportAsciiKMDecs, 0, 12), xy = std::clamp(SecExportAsciiXYDecs, 0, 12);
    std::string header = Csv ? "#" : "";
    const char* words[] = {"Διατομή", "Χ.Θ.", "Γραμμή", "Χ", "H", "Εμβαδό", "Μήκος"};
    for (size_t k = 0; k < std::size(words); ++k)
        header += (k ? sep : "") + (std::string_view(words[k]) == "H" ? std::string("H") : TranslateText(words[k]));
    std::string out = Utf8ToAnsi(header) + "\r\n";
    const double startKm = Set.SetStartKilometer();
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i) {
        const TIndexItem* e = Set.SecIndex.GetItem(i);
        const TDiatomh* d = e->Diatomh.get();
        // Unlike the percentages, the area points are limited to the checked sections.
        if (!d || !e->Checked)
            continue;
        const std::string name = Encoded(d->Name());
        const std::string chainage = Fixed(e->KmAA + startKm, km);
        for (const TEmbado* area : d->Embada) {
            int32_t at = -1;
            // The name comes from the section's curve of the same work, or from the area itself
            // when there is no such curve.
            const TCurve* curve = d->CurveByEKS(0, at, area->eCode(), 0, 0);
            const std::string line = Encoded(curve ? curve->GetName() : area->Name());
            for (int32_t k = 0; k < area->Count(); ++k) {
                out += name + sep + chainage + sep + line + sep + Fixed(area->GetPointX(k), xy) + sep +
                       Fixed(area->GetPointY(k), xy) + sep;
                // Area and length stand in the first row of an area. In the other rows this
                // separator follows the one after the height and leaves both fields empty, so the
                // ";" form has seven fields in each row.
                out += k == 0 ? Fixed(area->Embado(), xy) + sep + Fixed(area->Mhkos(), xy) : sep;
                out += "\r\n";
            }
        }
    }
    return out;
}

bool ExportShmeiaEmvadon(TSec& Set, const std::filesystem::path& FileName)
{
    // The extension decides in either case of letters: ".CSV" gives the ";" form, another one the
    // form with blanks.
    return WriteBytes(FileName, ExportShmeiaEmvadonText(Set, LowerExtension(FileName) == ".csv"));
}

}  // namespace vialtro

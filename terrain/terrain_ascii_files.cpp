/*
 * Reads and writes ground models as comma-separated text in three streams: points, triangles and
 * lines. Reading takes the points first and builds a case-insensitive name index, through which
 * triangles and lines then find their points; entries with unknown or ambiguous names are left out
 * and counted. An import fills a temporary terrain and merges it into the target afterwards, and
 * the counts can be turned into a report. Exporting works from a list of cleaned, unique names
 * with one entry per point position, and the three writers share that list so that references
 * match the point lines.
 */
#include "terrain/terrain_ascii_files.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "terrain/text_line_reader.h"

#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vialtro {

ETerrainAsciiFileError::ETerrainAsciiFileError(const std::string& AFileName, int64_t ALine)
    : EVialtroError(TranslateTextFmt("Το αρχείο \"%s\" δεν έχει έγκυρα δεδομένα στη γραμμή %d",
                                     {std::string_view(AFileName), static_cast<long long>(ALine)})),
      FileName(AFileName), Line(ALine)
{
}

namespace {

// The fields of a line one after another: the text up to the next comma.
class TFields {
public:
    // Keeps a view, not a copy, so the text of the line must outlive this object and the fields
    // taken from it.
    explicit TFields(std::string_view Line) : FRest(Line) {}
    // The next field, trimmed; empty past the last.
    std::string_view Next(bool* Present = nullptr)
    {
        if (Present)
            *Present = !FEnded;
        if (FEnded)
            return {};
        const size_t comma = FRest.find(',');
        std::string_view field = FRest.substr(0, comma);
        // The flag, not an empty rest, marks the end. "a," gives "a" and then a present but empty
        // field, while "a" ends after one field.
        if (comma == std::string_view::npos)
            FEnded = true;
        else
            FRest.remove_prefix(comma + 1);
        return TrimText(field);
    }

private:
    std::string_view FRest;
    bool FEnded = false;
};

// The key of a name in the index: the UTF-8 text folded to small letters
// (ASCII at once, the rest through the case folding).
std::string NameKey(std::string_view Utf8)
{
    bool ascii = true;
    for (const char c : Utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // One byte outside ASCII sends the whole name through the full folding. Either way "Point 1"
    // and "POINT 1" get the same key.
    if (!ascii)
        return FoldCase(Utf8);
    std::string key(Utf8);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// The points by name: the last point of a name, and the points whose name
// an earlier point had.
struct TNameIndex {
    std::unordered_map<std::string, int32_t> Last;
    // Indexed by point index, one entry per point read. For the names A, B, a it holds false,
    // false, true, and Last maps "a" to 2.
    std::vector<bool> Repeated;
    // -1 when no point bears the name.
    int32_t Find(std::string_view AnsiName) const
    {
        // Names in the file are in the code page while the keys are made from UTF-8, so the text
        // is converted before folding.
        const auto it = Last.find(NameKey(AnsiToUtf8(AnsiName)));
        return it == Last.end() ? -1 : it->second;
    }
};

// Repeated gets one entry per line, so it lines up with the point indices only if Into has no
// points at the start. A line without three readable numbers throws, and the points read before it
// stay in Into.
void ReadPoints(TTerrain& Into, TTextLineReader& In, TNameIndex& Index, TGroundAsciiCounts& Counts)
{
    std::string_view line;
    std::string utf8;
    while (In.Next(line)) {
        TFields fields(line);
        const std::optional<double> x = ReadTextNumber(fields.Next());
        // Each number is tried only after the one before it was read, so a value in z proves that
        // x and y hold values too.
        const std::optional<double> y = x ? ReadTextNumber(fields.Next()) : std::nullopt;
        const std::optional<double> z = y ? ReadTextNumber(fields.Next()) : std::nullopt;
        if (!z)
            throw ETerrainAsciiFileError(In.Name(), In.Number());
        AnsiToUtf8(fields.Next(), utf8);
        TTerrainPoint& p = Into.NewPoint();
        p.FX = *x;
        p.FY = *y;
        p.FZ = *z;
        p.FName = utf8;
        // A repeated name keeps both points but moves the index entry to the later one, whose
        // Repeated flag is set. A lookup of that name therefore lands on a flagged point, which is
        // how the ambiguity is noticed. Points without a name share the empty key and count as
        // repeats of one another.
        const auto [it, added] = Index.Last.try_emplace(NameKey(utf8), p.Index);
        Index.Repeated.push_back(!added);
        if (!added) {
            it->second = p.Index;
            ++Counts.RepeatedPoints;
        }
    }
}

// Must run after ReadPoints has filled the index. A triangle that cannot be resolved is counted
// and skipped; it does not stop the reading.
void ReadTriangles(TTerrain& Into, TTextLineReader& In, const TNameIndex& Index, TGroundAsciiCounts& Counts)
{
    std::string_view line;
    while (In.Next(line)) {
        TFields fields(line);
        std::array<int32_t, 3> pts{};
        bool missing = false;
        for (int32_t& p : pts) {
            p = Index.Find(fields.Next());
            missing = missing || p < 0;
        }
        // This test has to come before the ambiguity test, because a missing point is -1 and
        // cannot index Repeated. A triangle with both problems is counted as missing.
        if (missing) {
            ++Counts.TrianglesMissing;
            continue;
        }
        bool ambiguous = false;
        for (const int32_t p : pts)
            ambiguous = ambiguous || Index.Repeated[static_cast<size_t>(p)];
        if (ambiguous) {
            ++Counts.TrianglesAmbiguous;
            continue;
        }
        Into.NewTriangle().Points = pts;
    }
}

int32_t KindOfHeader(std::string_view Header)
{
    // The field is a view into the header text, not into the temporary TFields, so it stays usable
    // after this statement. Any kind other than "2" or "3", an empty one included, becomes a
    // breakline.
    const std::string_view kind = TFields(Header).Next();
    if (kind == "2")
        return pobPerimeter;
    if (kind == "3")
        return pobOasis;
    return pobBreakline;
}

// Each entry is a header line with the kind, then one point name per line up to a line with "*".
// The end of the stream also closes an entry. The terrain line is created only after the whole
// entry has been checked, so a rejected one leaves nothing behind in Into.
void ReadLines(TTerrain& Into, TTextLineReader& In, const TNameIndex& Index, TGroundAsciiCounts& Counts)
{
    std::string_view line;
    std::vector<int32_t> points;
    while (In.Next(line)) {
        const int32_t kind = KindOfHeader(line);
        // Clearing keeps the capacity, so the buffer is reused from one entry to the next.
        points.clear();
        bool missing = false, ambiguous = false;
        while (In.Next(line)) {
            const std::string_view name = TFields(line).Next();
            if (name == "*")
                break;
            const int32_t p = Index.Find(name);
            if (p < 0) {
                // Reading goes on to the "*" even though the entry is already lost; stopping here
                // would make the next point name be taken for a header.
                missing = true;
                continue;
            }
            ambiguous = ambiguous || Index.Repeated[static_cast<size_t>(p)];
            if (points.size() == points.capacity())
                points.reserve(points.size() + 256);
            points.push_back(p);
        }
        if (missing) {
            ++Counts.LinesMissing;
        } else if (ambiguous) {
            ++Counts.LinesAmbiguous;
        } else if (static_cast<int32_t>(points.size()) < (kind == pobBreakline ? 2 : 3)) {
            ++Counts.LinesTooShort;
        } else {
            // The line is kept by its index and looked up again for each point, so no reference to
            // it is held across the NewPoint calls.
            const int32_t at = Into.NewLine(kind).Index;
            for (const int32_t p : points)
                Into.GetLine(at).NewPoint(Into, p);
        }
    }
}

void AppendCount(std::string& Text, int64_t Count, const char* Singular, const char* Plural, const char* Reason)
{
    if (Count <= 0)
        return;
    // Each part ends with ", ", and the report cuts off the last one.
    Text += "\r\r" + std::to_string(Count) + " " + GroundAsciiWord(Singular, Plural, Count) + " " +
            TranslateText(Reason) + ", ";
}

std::string Fixed3(double v)
{
    // to_chars ignores the locale and writes a decimal point, never a comma, which would split the
    // field. 12.5 becomes "12.500". A value too long for the buffer gives an empty string.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string();
}

// The name as the file holds it and the reader gives it back: in the code
// page (a character it lacks becomes '?'), commas and control characters
// made '_', the blanks about it gone.
std::string WritableName(std::string_view Utf8, bool& Replaced)
{
    // The round trip through the code page shows what a reader will get back; any difference means
    // a character was lost. With " a,b " the text survives this step, becomes " a_b " in the loop
    // and "a_b" after trimming, with Replaced set.
    const std::string back = AnsiToUtf8(Utf8ToAnsi(Utf8));
    Replaced = back != Utf8;
    std::string out;
    out.reserve(back.size());
    for (const char c : back) {
        // The unsigned cast keeps the bytes of multi-byte UTF-8 characters, which are 0x80 and
        // above, from passing for control characters.
        if (c == ',' || (static_cast<unsigned char>(c) < ' ' && c != ' ') || c == '\x7F') {
            out += '_';
            Replaced = true;
        } else {
            out += c;
        }
    }
    const std::string_view trimmed = TrimText(out);
    if (trimmed.size() != out.size())
        Replaced = true;
    return std::string(trimmed);
}

void WriteLine(std::ostream& Out, std::string_view Utf8)
{
    // Callers pass UTF-8, and the conversion to the code page happens here. The line end is
    // written in full, so a stream that translates newlines itself would double the carriage
    // return.
    const std::string ansi = Utf8ToAnsi(Utf8);
    Out.write(ansi.data(), static_cast<std::streamsize>(ansi.size()));
    Out.write("\r\n", 2);
}

}  // namespace

std::string GroundAsciiWord(const char* Singular, const char* Plural, int64_t Count)
{
    // Counts of 0 and 1 take the singular.
    return FinishText(TranslateText(Count > 1 ? Plural : Singular));
}

TGroundAsciiCounts ReadGroundAscii(TTerrain& Into, const TGroundAsciiStreams& Streams)
{
    TGroundAsciiCounts counts;
    // Without points no name could be resolved, so the other streams are left unread and all
    // counts come back as they were initialised.
    if (!Streams.Points)
        return counts;
    TNameIndex index;
    {
        TTextLineReader in(*Streams.Points, Streams.PointsName);
        ReadPoints(Into, in, index, counts);
    }
    if (Streams.Triangles) {
        TTextLineReader in(*Streams.Triangles, Streams.TrianglesName);
        ReadTriangles(Into, in, index, counts);
    }
    if (Streams.Lines) {
        TTextLineReader in(*Streams.Lines, Streams.LinesName);
        ReadLines(Into, in, index, counts);
    }
    return counts;
}

TGroundAsciiCounts ImportGroundAscii(TTerrain& Target, const TGroundAsciiStreams& Streams)
{
    auto temp = std::make_unique<TTerrain>(Target.OwnerSet());
    temp->Settings.PointNaming = false;
    temp->CurrentLayer = temp->NewLayer();
    // A malformed point line throws out of here before the merge, so Target does not receive part
    // of a file.
    const TGroundAsciiCounts counts = ReadGroundAscii(*temp, Streams);
    Target.MergePointName = TTerrainMergePointName::mnReplace;
    Target.MergePointZ = TTerrainMergePointZ::mzReplace;
    Target.MergeWith(*temp);
    Target.InvalidateStreams();
    Target.Change();
    return counts;
}

std::string GroundAsciiImportReport(const TGroundAsciiCounts& Counts)
{
    if (!Counts.Any())
        return {};
    std::string text = TranslateText("Απορρίφθηκαν:");
    const char* notUnique = "λόγω μή μοναδικού ονόματος";
    const char* missing = "λόγω αναφοράς σε ανύπαρκτο σημείο";
    const char* ambiguous = "λόγω αμφίσημης αναφοράς σε σημείο";
    AppendCount(text, Counts.RepeatedPoints, "σημείο", "σημεία", notUnique);
    AppendCount(text, Counts.TrianglesMissing, "τρίγωνο", "τρίγωνα", missing);
    AppendCount(text, Counts.TrianglesAmbiguous, "τρίγωνο", "τρίγωνα", ambiguous);
    AppendCount(text, Counts.LinesMissing, "ΓΑΚ", "ΓΑΚ#Breaklines#", missing);
    AppendCount(text, Counts.LinesAmbiguous, "ΓΑΚ", "ΓΑΚ#Breaklines#", ambiguous);
    AppendCount(text, Counts.LinesTooShort, "ΓΑΚ", "ΓΑΚ#Breaklines#", "λόγω πολύ λίγων σημείων");
    // Removes the ", " after the last part so that the sentence can end with a full stop. This
    // relies on at least one part having been added, which is why empty counts return early.
    text.resize(text.size() - 2);
    return text + ".";
}

// Names[i] belongs to the point at position i, so the result fits only this terrain and must be
// made again once its point list changes.
TGroundAsciiNames GroundAsciiExportNames(const TTerrain& Terrain)
{
    TGroundAsciiNames out;
    out.Names.reserve(Terrain.PointList.size());
    std::unordered_set<std::string> taken;
    taken.reserve(Terrain.PointList.size());
    for (size_t i = 0; i < Terrain.PointList.size(); ++i) {
        const std::string_view own = Terrain.PointList[i].FName;
        std::string name;
        if (!own.empty()) {
            bool replaced = false;
            name = WritableName(own, replaced);
            out.Replaced += replaced;
        }
        // Unnamed, or a name of blanks and control characters alone.
        if (name.empty()) {
            name = std::to_string(i);
            // A name of blanks alone also gets the position as its name, but it has already been
            // counted in Replaced and is not counted as unnamed.
            out.Unnamed += own.empty();
        }
        // Compares folded keys, as the reader does, so names differing only in case are told apart
        // too: "A" and "a" at positions 0 and 1 become "A" and "a (1)". The loop repeats because
        // the suffixed name may itself be taken; the name grows each time, so it ends.
        while (taken.contains(NameKey(name))) {
            name += " (" + std::to_string(i) + ")";
            ++out.Renamed;
        }
        taken.insert(NameKey(name));
        out.Names.push_back(std::move(name));
    }
    return out;
}

// An empty result means there is nothing to ask. Otherwise the parts with a count are joined into
// one sentence, and the opening verb agrees in number with the first of them.
std::string GroundAsciiExportQuestion(const TGroundAsciiNames& Names)
{
    struct TPart {
        int64_t Count;
        const char* What;
    };
    const TPart parts[] = {{Names.Unnamed, "χωρίς όνομα"},
                           {Names.Renamed, "με μή μοναδικό όνομα"},
                           {Names.Replaced, "με χαρακτήρες στο όνομα που δεν γράφονται στο αρχείο"}};
    std::string text;
    for (const TPart& part : parts) {
        if (part.Count <= 0)
            continue;
        const std::string count = std::to_string(part.Count) + " " + GroundAsciiWord("σημείο", "σημεία", part.Count) +
                                  " " + TranslateText(part.What);
        if (text.empty())
            text = GroundAsciiWord("Βρέθηκε", "Βρέθηκαν", part.Count) + " " + count;
        else
            text += ", " + TranslateText("καθώς και") + " " + count;
    }
    if (text.empty())
        return {};
    return text + ".\r\r" + TranslateText("Να γίνουν διορθώσεις και να προχωρήσει η εξαγωγή;");
}

void WriteGroundPoints(std::ostream& Out, const TTerrain& Terrain, const TGroundAsciiNames& Names)
{
    std::string line;
    for (size_t i = 0; i < Terrain.PointList.size(); ++i) {
        const TTerrainPoint& p = Terrain.PointList[i];
        line = Fixed3(p.FX) + ", " + Fixed3(p.FY) + ", " + Fixed3(p.FZ) + ", ";
        // A point beyond the name list is written with its position as its name. The triangle and
        // line writers fall back to the same number, so references still match.
        line += i < Names.Names.size() ? Names.Names[i] : std::to_string(i);
        WriteLine(Out, line);
    }
}

void WriteGroundTriangles(std::ostream& Out, const TTerrain& Terrain, const TGroundAsciiNames& Names)
{
    const auto name = [&](int32_t p) {
        return p >= 0 && static_cast<size_t>(p) < Names.Names.size() ? Names.Names[static_cast<size_t>(p)]
                                                                       : std::to_string(p);
    };
    for (const TTerrainTriangle& t : Terrain.TriangleList)
        WriteLine(Out, name(t.Points[0]) + ", " + name(t.Points[1]) + ", " + name(t.Points[2]));
}

void WriteGroundLines(std::ostream& Out, const TTerrain& Terrain, const TGroundAsciiNames& Names)
{
    for (const TTerrainLine& l : Terrain.POBList) {
        // Kinds other than perimeter and oasis are written as "1", which the reader takes for a
        // breakline.
        WriteLine(Out, l.FPOBType == pobPerimeter ? "2" : l.FPOBType == pobOasis ? "3" : "1");
        for (const int32_t p : l.POBPointList)
            WriteLine(Out, p >= 0 && static_cast<size_t>(p) < Names.Names.size() ? Names.Names[static_cast<size_t>(p)]
                                                                                  : std::to_string(p));
        // Closes the entry; without it the reader would take the next header for a point name.
        WriteLine(Out, "*");
    }
}

}  // namespace vialtro

/*
 * Keeps the program's one set of hatch patterns and moves patterns between memory and .pat files.
 * InitPolygonPatterns fills the set; until then, and after FreePolygonPatterns, the system list is
 * empty. Reading goes through the engine's registry, from which LoadPatFile takes copies. Writing
 * builds the text with WritePatDefinition and converts it to ANSI in WriteText. The internal
 * volume, island and dock site patterns live apart from the set, between their own Create and Free
 * calls.
 */
#include "graphics/polygon_pattern_library.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/file_error_text.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "engine/pattern_parser.h"
#include "engine/polygon_pattern.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// Geometric owns the patterns from files, and the other three are members. List only points to
// both, so it has to be rebuilt whenever Geometric changes, and the object must stay in one place.
struct TSystemPatterns {
    TPolygonPattern ByLayer{ppByLayer, "Basic", "", nullptr};
    TPolygonPattern None{ppNone, "Basic", "", nullptr};
    TPolygonPattern Solid{ppSolid, "Basic", "", nullptr};
    TPolygonPatternList Geometric;
    std::vector<TPolygonPattern*> List;

    // The order is fixed: by layer, none and solid at 0 to 2, geometric patterns from 3 on.
    void Rebuild()
    {
        List.clear();
        List.reserve(Geometric.size() + 3);
        List.push_back(&ByLayer);
        List.push_back(&None);
        List.push_back(&Solid);
        for (const auto& p : Geometric)
            List.push_back(p.get());
    }
};

TSystemPatterns& System()
{
    // Built on the first call, so it is ready for whoever asks first, whatever the order of static
    // initialisation.
    static TSystemPatterns s;
    return s;
}

// The engine's registry holds the definitions of one file at a time; it is
// emptied again whatever happens.
struct TRegistryGuard {
    // Emptying at the start as well keeps definitions left by someone else from being taken for
    // those of the file about to be read.
    TRegistryGuard() { polyra::vcFreePolygonPatterns(); }
    ~TRegistryGuard() { polyra::vcFreePolygonPatterns(); }
};

// Makes a family of solid parallel lines through the origin, dy apart. The angle is in radians, as
// the engine keeps it, and the namespace is empty. The scale goes to the pattern, not into the
// definition.
std::unique_ptr<TPolygonPattern> OneLinePattern(const char* name, double angle, double dy, double scale)
{
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    def->Name = name;
    def->AddLine(angle, 0, 0, 0, dy);
    auto p = std::make_unique<TPolygonPattern>(ppGeometric, "", name, std::move(def));
    p->Scale = scale;
    return p;
}

// pi / 4 as the single-precision value the internal patterns were made with.
const double QuarterPi = static_cast<double>(static_cast<float>(M_PI / 4));

// Null until the matching Create call and again after the Free call.
std::unique_ptr<TPolygonPattern> GVolumeCuttings, GVolumeFillings, GIsland, GDockSite;

// Whether the file holds exactly these bytes (read no further than their
// length and one more).
bool HoldsBytes(const fs::path& FileName, const std::string& Bytes)
{
    std::error_code ec;
    const auto size = fs::file_size(FileName, ec);
    // The size decides first, so a file of another length is never opened. A missing file ends
    // here too, through ec.
    if (ec || size != Bytes.size())
        return false;
    std::ifstream in(FileName, std::ios::binary);
    std::string held(Bytes.size(), '\0');
    in.read(held.data(), static_cast<std::streamsize>(held.size()));
    return in.gcount() == static_cast<std::streamsize>(held.size()) && held == Bytes;
}

void WriteText(const fs::path& FileName, const std::string& utf8)
{
    // What reaches the disk is the ANSI form, so a comparison with a file has to convert its text
    // the same way.
    if (std::error_code ec = platform::WriteFileAtomically(FileName, Utf8ToAnsi(utf8)))
        throw EPolygonPatternError(FileErrorText(TFileStep::WriteFile, FileName.string(), ec));
}

}  // namespace

const std::vector<TPolygonPattern*>& SystemPolygonPatterns() { return System().List; }
TPolygonPattern& ByLayerPolygonPattern() { return System().ByLayer; }
TPolygonPattern& NonePolygonPattern() { return System().None; }
TPolygonPattern& SolidPolygonPattern() { return System().Solid; }

void InitPolygonPatterns() { InitPolygonPatterns(HatchPatternsFolder); }

void InitPolygonPatterns(const fs::path& Folder)
{
    TSystemPatterns& s = System();
    // Destroys the patterns while List still points to them; the Rebuild below removes those
    // pointers.
    s.Geometric.clear();
    s.ByLayer.Name = TranslateText("Ενότητας#By Layer#");
    s.None.Name = TranslateText("Κενή");
    s.Solid.Name = TranslateText("Συμπαγής");
    // Done before anything can fail on the disk: if the library is missing, the list still holds
    // the three system patterns and no dead pointers.
    s.Rebuild();
    const fs::path library = Folder / (std::string(ProgramPatternLibrary) + ".pat");
    std::error_code ec;
    // The form with an error code returns false for a path that cannot be examined, so this too
    // ends in the message below. Only this one file is required.
    if (!fs::is_regular_file(library, ec))
        throw EPolygonPatternError("Cannot open file " + library.string());
    // The program's library goes first, so its patterns stand ahead of those from other files. The
    // loop leaves it out, or it would be loaded twice.
    std::vector<fs::path> files{library};
    for (fs::path& f : ListFilesWithExtension(Folder, ".pat"))
        if (f.stem().string() != ProgramPatternLibrary)
            files.push_back(std::move(f));
    for (const fs::path& f : files) {
        try {
            // Adds a file's patterns all or none, so a skipped file leaves nothing behind. Only
            // syntax errors are skipped; other exceptions end the whole loading.
            LoadPatFile(f, s.Geometric);
        } catch (const polyra::patterns::EPatternSyntaxError& e) {
            LogLine("Hatch patterns of " + f.string() + " skipped: " + e.what());
        }
    }
    s.Rebuild();
}

// Pointers to geometric patterns handed out earlier are invalid after this. The three system
// patterns leave the list but can still be reached through their own functions.
void FreePolygonPatterns()
{
    TSystemPatterns& s = System();
    s.Geometric.clear();
    s.List.clear();
}

void LoadPatFile(const fs::path& FileName, TPolygonPatternList& List)
{
    // The namespace is the file name without its extension: "metal.pat" gives "metal".
    const std::string ns = FileName.stem().string();
    TRegistryGuard registry;
    polyra::vcLoadPolygonPatternsFromFile(FileName.string());
    // Collected aside first, so an exception while reading or copying leaves List as it was.
    TPolygonPatternList loaded;
    loaded.reserve(polyra::vcPolygonPatterns.size());
    for (const auto& def : polyra::vcPolygonPatterns) {
        if (!def)
            continue;
        // The registry is emptied when this function ends, so the pattern needs a definition of
        // its own.
        auto copy = std::make_unique<polyra::vcTPolygonPattern>();
        copy->CopyFrom(*def);
        copy->FileName = def->FileName;
        copy->FilePath = def->FilePath;
        loaded.push_back(std::make_unique<TPolygonPattern>(ppGeometric, ns, def->Name, std::move(copy)));
    }
    for (auto& p : loaded)
        List.push_back(std::move(p));
}

void ImportPatFile(const fs::path& FileName, const fs::path& Folder)
{
    TPolygonPatternList checked;
    // Parsing comes before writing: a file with a syntax error throws here and never reaches the
    // folder.
    LoadPatFile(FileName, checked);
    std::ifstream in(FileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened has its fail bit set without the end bit, and is caught
    // here.
    if (!in.good() && !in.eof())
        throw EPolygonPatternError("Cannot read " + FileName.string());
    const fs::path target = Folder / FileName.filename();
    if (std::error_code ec = platform::WriteFileAtomically(target, bytes.str()))
        throw EPolygonPatternError(FileErrorText(TFileStep::WriteFile, target.string(), ec));
    // The shared set changes only after the file was written, so a failed write leaves both list
    // and patterns unchanged.
    TSystemPatterns& s = System();
    for (auto& p : checked)
        s.Geometric.push_back(std::move(p));
    s.Rebuild();
}

// Gives a number in plain decimal notation, never with an exponent. to_chars does not depend on
// the locale, so the decimal mark is always a point, and the comma stays free as separator.
std::string PatNumberText(double Value)
{
    if (!std::isfinite(Value))
        return "0";
    // Also turns a negative zero into "0" and keeps zero away from the logarithm below.
    if (Value == 0)
        return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    std::string text(buf, r.ptr);
    if (text.find('e') == std::string::npos)
        return text;
    // Fixed notation with the same 15 significant digits, trailing zeros cut.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(Value))));
    // For 0.00001234 the first attempt gives "1.234e-05". The exponent is -5, so 19 decimals are
    // written, which are 15 significant digits, and cutting the zeros leaves "0.00001234".
    const int decimals = std::clamp(14 - exponent, 0, 340);
    // Room for the longest cases: 309 digits before the point, or 340 decimals, with sign and
    // point.
    std::string fixed(400, '\0');
    auto f = std::to_chars(fixed.data(), fixed.data() + fixed.size(), Value, std::chars_format::fixed, decimals);
    fixed.resize(static_cast<size_t>(f.ptr - fixed.data()));
    // Without a point the zeros are part of the value: 1e20 must keep all twenty of them.
    if (fixed.find('.') != std::string::npos) {
        while (!fixed.empty() && fixed.back() == '0')
            fixed.pop_back();
        if (!fixed.empty() && fixed.back() == '.')
            fixed.pop_back();
    }
    return fixed;
}

// Writes the name and then a row per line: angle, origin X and Y, offset X and Y, dashes. A solid
// level line with spacing 12 reads "0, 0, 0, 0, 12". The pattern's own scale, angle and offsets
// are not written, and without a definition only the name row appears.
std::string WritePatDefinition(const TPolygonPattern& Pattern)
{
    std::string out = "*" + Pattern.Name + "\r\n";
    const polyra::vcTPolygonPattern* def = Pattern.Pattern.get();
    if (!def)
        return out;
    // A negative counter is raised to 0 before the cast, which would otherwise make it a huge
    // size.
    const size_t lines = std::min(def->Line.size(), static_cast<size_t>(std::max(def->LineCount, 0)));
    for (size_t i = 0; i < lines; ++i) {
        const polyra::hpTLine& l = def->Line[i];
        // From radians to degrees, the factor being 180 / pi: a quarter of pi becomes 45.
        out += PatNumberText(l.Angle * 57.29577951308232);
        for (double v : {l.Origin.X, l.Origin.Y, l.Delta.X, l.Delta.Y})
            out += ", " + PatNumberText(v);
        const size_t dashes = std::min(l.Segment.size(), static_cast<size_t>(std::max(l.SegmentCount, 0)));
        for (size_t k = 0; k < dashes; ++k)
            out += ", " + PatNumberText(l.Segment[k]);
        out += "\r\n";
    }
    return out;
}

void SavePatFile(const fs::path& FileName, std::span<TPolygonPattern* const> Patterns, bool WithSource)
{
    std::string out = ";\r\n; Kestomar Vialtro - " + TranslateText("Διαγραμμίσεις") + "\r\n;\r\n";
    if (WithSource)
        out += "; " + TranslateText("Πηγή διαγραμμίσεων") + ": " + FileName.filename().string() + "\r\n;\r\n";
    // Null entries are passed over. The kind is not checked here, so callers choose which patterns
    // belong in the file.
    for (const TPolygonPattern* p : Patterns)
        if (p)
            out += WritePatDefinition(*p);
    WriteText(FileName, out);
}

namespace {

// The namespaces of the geometric patterns, sorted ignoring case, each once
// in its first spelling.
std::vector<std::string> GeometricNamespaces(std::span<TPolygonPattern* const> Patterns)
{
    std::vector<std::string> namespaces;
    for (const TPolygonPattern* p : Patterns) {
        if (!p || p->Tag != ppGeometric)
            continue;
        // The first spelling met is the one kept, and it later names the file.
        const bool known = std::any_of(namespaces.begin(), namespaces.end(),
                                       [&](const std::string& n) { return SameTextIgnoringCase(n, p->Namespace); });
        if (!known)
            namespaces.push_back(p->Namespace);
    }
    std::stable_sort(namespaces.begin(), namespaces.end(),
                     [](const std::string& a, const std::string& b) { return FoldCase(a) < FoldCase(b); });
    return namespaces;
}

fs::path NamespaceFile(const fs::path& Folder, const std::string& Namespace)
{
    return Folder / (SafeFileNamePart(Namespace) + ".pat");
}

}  // namespace

// Gives the paths SavePatFilesByNamespace would write for the same arguments, in the same order,
// without touching the disk. Both build them with the same two helpers and must go on doing so.
std::vector<fs::path> PatFilesByNamespace(const fs::path& Folder, std::span<TPolygonPattern* const> Patterns)
{
    std::vector<fs::path> files;
    for (const std::string& ns : GeometricNamespaces(Patterns))
        files.push_back(NamespaceFile(Folder, ns));
    return files;
}

void SavePatFilesByNamespace(const fs::path& Folder, std::span<TPolygonPattern* const> Patterns)
{
    for (const std::string& ns : GeometricNamespaces(Patterns)) {
        std::vector<TPolygonPattern*> group;
        // Gathers the group in list order whatever the letter case: patterns of "Metal" and
        // "METAL" share one file, named after the first spelling.
        for (TPolygonPattern* p : Patterns)
            if (p && p->Tag == ppGeometric && SameTextIgnoringCase(p->Namespace, ns))
                group.push_back(p);
        SavePatFile(NamespaceFile(Folder, ns), group, true);
    }
}

// Works in two passes: the first builds the texts and sorts out which files differ, the second
// writes. Patterns must hold no null. Returns the files that kept their old text because replacing
// was refused.
std::vector<fs::path> ExportPatternsToAutoCAD(std::span<const TPolygonPattern* const> Patterns, const fs::path& Export)
{
    const fs::path folder = Export / "AutoCAD" / "Hatches";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Each file once, with its text; those that hold another text already.
    std::vector<std::pair<fs::path, std::string>> files;
    std::vector<std::string> other;
    for (const TPolygonPattern* p : Patterns) {
        const fs::path file = folder / PatFileNameOf(p->Name);
        // When two names lead to one file, the pattern queued first keeps it.
        if (std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.first == file; }))
            continue;
        std::string text =
            ";\r\n; Kestomar Vialtro - " + TranslateText("Διαγράμμιση") + " " + p->Name + "\r\n;\r\n" + WritePatDefinition(*p);
        // symlink_status looks at a link itself, so even a link whose target is missing counts as
        // an existing file and is not replaced unasked.
        if (!fs::exists(fs::symlink_status(file, ec)))
            files.emplace_back(file, std::move(text));
        else if (!HoldsBytes(file, Utf8ToAnsi(text))) {
            // A file that already holds this very text gets here by neither branch: it is not
            // written, asked about or reported.
            other.push_back(file.string());
            files.emplace_back(file, std::move(text));
        }
    }
    // One question covers all files that differ, before the first is written. Files that did not
    // exist are written whatever the answer.
    const bool replace = MayReplaceFiles(other);
    std::vector<fs::path> kept;
    for (const auto& [file, text] : files) {
        if (!replace && std::find(other.begin(), other.end(), file.string()) != other.end())
            kept.push_back(file);
        else
            WriteText(file, text);
    }
    return kept;
}

std::string PatFileNameOf(std::string_view Name)
{
    std::string name = SafeFileNamePart(Name);
    // Drops one dot at a time until no pair is left: "a...b" becomes "a..b" and then "a.b".
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find(".."))
        name.erase(at, 1);
    const size_t first = name.find_first_not_of(" .");
    const size_t last = name.find_last_not_of(" .");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    // If nothing but dots and spaces was there, the file becomes "_.pat".
    return (name.empty() ? std::string("_") : name) + ".pat";
}

void CreateVolumePatterns()
{
    // Cuttings and fillings have the same spacing and lean in opposite directions. A repeated call
    // destroys the former patterns, and pointers to them with it.
    GVolumeCuttings = OneLinePattern("VolumeCuttingsPattern", -QuarterPi, 12, 1);
    GVolumeFillings = OneLinePattern("VolumeFillingsPattern", QuarterPi, 12, 1);
}
void FreeVolumePatterns()
{
    GVolumeCuttings.reset();
    GVolumeFillings.reset();
}
void CreateIslandPattern() { GIsland = OneLinePattern("IslandPattern", 0, 12, 0.05); }
void FreeIslandPattern() { GIsland.reset(); }
void CreateDockSitePattern() { GDockSite = OneLinePattern("DrawablePanelDockSitePattern", -QuarterPi, 6, 1); }
void FreeDockSitePattern() { GDockSite.reset(); }
// This and the three functions below lend a pointer that is null before Create and after Free.
TPolygonPattern* VolumeCuttingsPattern() { return GVolumeCuttings.get(); }
TPolygonPattern* VolumeFillingsPattern() { return GVolumeFillings.get(); }
TPolygonPattern* IslandPattern() { return GIsland.get(); }
TPolygonPattern* DockSitePattern() { return GDockSite.get(); }

}  // namespace vialtro

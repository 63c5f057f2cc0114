/*
 * Builds two trees of scale lists in memory, one of numbers and one of colours, and exchanges
 * their user part with text chunk files. The order of use is create, load, then replace or save as
 * needed, and free at the end; loading does nothing until the matching tree exists. Both trees go
 * through the same templates for reading, writing and lookup, and differ only in the small
 * functions that handle a single list. Raw default pointers aim at lists inside the trees, so any
 * step that rebuilds or frees a tree must also renew or clear them. A failed load sets a flag that
 * later makes the matching save return without touching the file.
 */
#include "terrain/scale_libraries.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/qzw_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace vialtro {

std::unique_ptr<TListOfRealsGroup> NumericalScaleLibrary;
std::unique_ptr<TListOfColorsGroup> ColorScaleLibrary;
// Non-owning pointers into the trees above: set while the built-in lists are made, looked up again
// after a replacement and cleared before the owning tree is freed.
TListOfReals* DefaultAspectValues = nullptr;
TListOfReals* DefaultElevationValues = nullptr;
TListOfReals* DefaultSlopeValues = nullptr;
TListOfColors* DefaultAspectColors = nullptr;
TListOfColors* DefaultElevationColors = nullptr;
TListOfColors* DefaultSlopeColors = nullptr;
// Owned here and not by a library folder, so these lists are neither found by the default lookup
// nor written to the library files.
std::unique_ptr<TListOfReals> DemoTerrainValues1, DemoTerrainValues2;
std::unique_ptr<TListOfColors> DemoTerrainColors1, DemoTerrainColors2;
std::filesystem::path ScaleLibraryFolder;

namespace {

// Open end of a scale: a first limit of -Inf or a last one of Inf leaves no value outside the list
// on that side.
constexpr double Inf = std::numeric_limits<double>::infinity();
// Deeper folders than this are refused as damaged.
constexpr int MaxDepth = 200;

// The files whose reading failed this run: they are not written over.
bool NumericalReadFailed = false;
// Kept apart from the numerical flag, so that one damaged file does not stop the other library
// from being saved.
bool ColorReadFailed = false;

// Folder and list name, both untranslated. The folder is needed because list names repeat:
// "Κλίμακα 1" exists under three numerical folders.
struct TDefaultRef {
    const char* Folder;
    const char* List;
};
// These texts must stay identical to the ones passed when the built-in folders and lists are
// created below. If one side is renamed alone, the lookup finds nothing and that default becomes
// nullptr after a replacement.
constexpr TDefaultRef AspectValuesRef{"Προσανατολισμός", "Προσανατολισμός"};
constexpr TDefaultRef ElevationValuesRef{"Υψόμετρα", "Υψομετρική 1"};
constexpr TDefaultRef SlopeValuesRef{"Κλίσεις Εδάφους", "Κλίμακα 1"};
constexpr TDefaultRef AspectColorsRef{"Πολυχρωματικές", "Φάσμα"};
constexpr TDefaultRef ElevationColorsRef{"Τριχρωματικές", "Καφέ-Πορτοκαλί-Λευκό"};
constexpr TDefaultRef SlopeColorsRef{"Τριχρωματικές", "Λευκό-Πορτοκαλί-Κόκκινο σκούρο"};

// Looks only at folders directly under the root, not at deeper ones. Names are compared in
// translated form, so the language must be the one in which the items were named. The System tests
// keep a user's folder or list of the same name from being taken as the default.
template <class TList>
TList* FindDefault(const TScaleListGroup<TList>* root, const TDefaultRef& ref)
{
    if (!root)
        return nullptr;
    // A system folder and list of the translated names.
    for (const auto& g : root->Groups)
        if (g->System && g->Name == TranslateText(ref.Folder))
            for (const auto& l : g->Lists)
                if (l->System && l->Name == TranslateText(ref.List))
                    return l.get();
    // No match is a normal outcome, for instance when an edited copy no longer holds the list, so
    // users of the default pointers must expect nullptr.
    return nullptr;
}

// The returned reference stays owned by root. The System mark set here is what the default lookup
// later asks for.
TListOfRealsGroup& SystemFolder(TListOfRealsGroup& root, const char* name)
{
    TListOfRealsGroup& g = root.NewGroup();
    g.Name = TranslateText(name);
    g.System = true;
    return g;
}

// Values are appended in the order given, so callers must list them ascending.
TListOfReals& SystemList(TListOfRealsGroup& folder, const char* name, std::initializer_list<double> values)
{
    TListOfReals& l = folder.NewList();
    l.Name = TranslateText(name);
    l.System = true;
    for (double v : values)
        l.Append(v);
    return l;
}

// -INF, From, From + Step, ..., To, +INF.
TListOfReals& SteppedList(TListOfRealsGroup& folder, const char* name, double from, double to, double step)
{
    TListOfReals& l = SystemList(folder, name, {-Inf});
    // The half step of slack keeps the last limit in even if repeated addition drifts slightly.
    // From 100 to 400 by 25 the bound is 412.5: 400 is appended and 425 is not, giving 13 finite
    // limits between the two infinite ones.
    for (double v = from; v <= to + step / 2; v += step)
        l.Append(v);
    l.Append(Inf);
    return l;
}

using C = polyra::vcTColor3;

TListOfColors& ColorList(TListOfColorsGroup& folder, const char* name, std::initializer_list<C> colors)
{
    TListOfColors& l = folder.NewList();
    l.Name = TranslateText(name);
    l.System = true;
    for (const C& c : colors)
        l.Append(c);
    return l;
}

TListOfColorsGroup& ColorFolder(TListOfColorsGroup& root, const char* name)
{
    TListOfColorsGroup& g = root.NewGroup();
    g.Name = TranslateText(name);
    g.System = true;
    return g;
}

void Warn(const std::exception& e) { ShowMessageBox(e.what(), TMsgKind::Warning); }

// ---- reading ----

std::string Upper(std::string s)
{
    // Changes ASCII letters only; the bytes of other UTF-8 characters pass through unaltered,
    // whatever the locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Turns the text of one limit into a number. The infinity words are matched first and in any
// letter case, so "-inf" works too. Everything else must be a number up to its last character:
// "2.5" passes, while "2.5 m" and an empty text throw.
double ValueOfText(const std::string& text)
{
    const std::string t = Upper(text);
    if (t == "-INF")
        return -Inf;
    if (t == "+INF")
        return Inf;
    double v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are stepped over by
    // hand: " +12.5" is read as 12.5.
    while (b < e && *b == ' ')
        ++b;
    if (b < e && *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, v);
    // Three separate refusals: no number or one out of range such as "1e999", characters left
    // after the number, and "nan", which from_chars would accept but which has no place in an
    // ordered scale.
    if (r.ec != std::errc() || r.ptr != e || std::isnan(v))
        throw EQZWError("Value is not a number: " + text);
    return v;
}

void ReadRealsList(TQZW& f, TListOfReals& l)
{
    // ReadBegin steps through the chunks inside the list until none is left. Unknown ids fall to
    // the default branch and are still closed by ReadEnd, so extra chunks do not stop the reading.
    while (f.ReadBegin()) {
        switch (f.Chunk().Id) {
        case 0: l.Name = f.LoadString(); break;
        // A text that is not a number throws out of the whole file read, so one bad value rejects
        // the file and not just its list.
        case 1: l.Insert(ValueOfText(f.LoadString())); break;
        default: break;
        }
        f.ReadEnd();
    }
}

void ReadColor(TQZW& f, polyra::vcTColor3& c)
{
    while (f.ReadBegin()) {
        const uint32_t id = f.Chunk().Id;
        if (id <= 2) {
            const double v = f.LoadReal();
            // Checked before it is stored, so no infinite or NaN channel reaches a list. The size
            // of the number is not limited here.
            if (!std::isfinite(v))
                throw EQZWError("Colour channel is not a number");
            (id == 0 ? c.R : id == 1 ? c.G : c.B) = v;
        }
        f.ReadEnd();
    }
}

void ReadColorsList(TQZW& f, TListOfColors& l)
{
    while (f.ReadBegin()) {
        switch (f.Chunk().Id) {
        case 0: l.Name = f.LoadString(); break;
        case 1: {
            // Starts at black, so a channel absent from the file counts as 0: a colour with only
            // "Red" 1 becomes {1, 0, 0}.
            polyra::vcTColor3 c{0, 0, 0};
            ReadColor(f, c);
            l.Append(c);
            break;
        }
        default: break;
        }
        f.ReadEnd();
    }
}

// Fills g from the open group chunk and calls itself for each sub-group. New folders and lists are
// attached to the tree before they are read, so an exception leaves a half-filled tree; the caller
// must own it separately and drop it.
template <class TList, class FReadList>
void ReadGroup(TQZW& f, TScaleListGroup<TList>& g, int depth, FReadList readList)
{
    // The root is depth 0, so 200 levels below it are read and the next one throws. This bounds
    // the recursion, and with it the stack, whatever the file holds.
    if (depth > MaxDepth)
        throw EQZWError("Groups nested too deep");
    while (f.ReadBegin()) {
        switch (f.Chunk().Id) {
        // Ids have meaning only within their parent chunk: 0 is a sub-group here but the name
        // inside a list. The switch accepts the three kinds in any order.
        case 0: ReadGroup(f, g.NewGroup(), depth + 1, readList); break;
        case 1: g.Name = f.LoadString(); break;
        case 2: readList(f, g.NewList()); break;
        default: break;
        }
        f.ReadEnd();
    }
}

// Reads into a tree of its own and hands it over last. On an EQZWError the user gets the warning,
// the result is false and Group keeps what it held before.
template <class TList, class FReadList>
bool ReadListsFile(const std::filesystem::path& FileName, std::unique_ptr<TScaleListGroup<TList>>& Group,
                   FReadList readList)
{
    try {
        std::unique_ptr<TQZWText> f = TQZWText::Open(TQZWMode::fmRead, FileName);
        // The first chunk must be the root group; an empty file or another leading id is refused
        // before any tree is made.
        if (!f->ReadBegin() || f->Chunk().Id != 0)
            throw EQZWError("Group expected");
        auto root = std::make_unique<TScaleListGroup<TList>>();
        ReadGroup(*f, *root, 0, readList);
        f->ReadEnd();
        f->Close();
        // Reached only after the whole file has been read and closed, so the caller never sees a
        // partial tree.
        Group = std::move(root);
        return true;
    } catch (const EQZWError& e) {
        Warn(e);
        return false;
    }
}

// ---- writing ----

std::string TextOfValue(double v)
{
    // The infinities get fixed words, the same ones that ValueOfText matches on reading.
    if (IsNegInfinity(v))
        return "-INF";
    if (IsPosInfinity(v))
        return "+INF";
    char buf[64];
    // Fifteen significant digits keep the text short: 0.1 is written as "0.1" and not as
    // 0.10000000000000001. The longest result, with sign, point and exponent, fits easily in the
    // buffer.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

void WriteRealsList(TQZW& f, const TListOfReals& l)
{
    // The ids here and in the other writers are the contract with the readers, which select by id
    // and ignore the names. Changing one means changing both sides, and files already written
    // would no longer be understood.
    f.WriteBegin(2, "List");
    f.WriteString(0, "Name", l.Name);
    for (double v : l.Values())
        f.WriteString(1, "Value", TextOfValue(v));
    f.WriteEnd();
}

void WriteColorsList(TQZW& f, const TListOfColors& l)
{
    f.WriteBegin(2, "List");
    f.WriteString(0, "Name", l.Name);
    for (const polyra::vcTColor3& c : l.Colors()) {
        f.WriteBegin(1, "Value");
        f.WriteReal(0, "Red", c.R);
        f.WriteReal(1, "Green", c.G);
        f.WriteReal(2, "Blue", c.B);
        f.WriteEnd();
    }
    f.WriteEnd();
}

// Writes the group's name, then its sub-groups by recursion, then its lists. The root is written
// as a group like any other, which is why the reader expects id 0 first.
template <class TList, class FWriteList>
void WriteGroup(TQZW& f, const TScaleListGroup<TList>& g, FWriteList writeList)
{
    f.WriteBegin(0, "Group");
    f.WriteString(1, "Name", g.Name);
    for (const auto& s : g.Groups)
        WriteGroup(f, *s, writeList);
    for (const auto& l : g.Lists)
        writeList(f, *l);
    f.WriteEnd();
}

template <class TList, class FWriteList>
bool WriteListsFile(const std::filesystem::path& FileName, const TScaleListGroup<TList>& Group, FWriteList writeList)
{
    try {
        std::unique_ptr<TQZWText> f = TQZWText::Open(TQZWMode::fmWrite, FileName);
        WriteGroup(*f, Group, writeList);
        f->Close();
        return true;
    } catch (const EQZWError& e) {
        Warn(e);
        return false;
    }
}

// Common path of both saves. The write argument is the public writer for the list type, so a
// failure to write is reported there and comes back as false.
template <class TList>
bool SaveLibrary(const TScaleListGroup<TList>* library, bool readFailed, const std::filesystem::path& file,
                 bool (*write)(const std::filesystem::path&, const TScaleListGroup<TList>&))
{
    // Leaves before the folder is made or the file is opened, so a file that failed to load keeps
    // its content.
    if (!library || readFailed)
        return false;
    // A temporary tree takes the user's part, so the library in memory is not changed by saving.
    TScaleListGroup<TList> user;
    user.ExtractFrom(*library, false);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return write(file, user);
}

}  // namespace

// ---- the built-in scales ----

void CreateBuiltInNumericalScales()
{
    // Assigning drops any earlier tree with all its lists, including merged ones, so loading has
    // to follow this call and not precede it.
    NumericalScaleLibrary = std::make_unique<TListOfRealsGroup>();
    TListOfRealsGroup& root = *NumericalScaleLibrary;
    root.Name = TranslateText("Αριθμητικές Κλίμακες");
    TListOfRealsGroup& road = SystemFolder(root, "Κλίσεις Δρόμου");
    SystemList(road, "Κλίμακα 1", {0, 0.5, 1, 1.5, 2, 2.5, 5, Inf});
    SystemList(road, "Κλίμακα 2", {0, 0.25, 0.5, 0.75, 1, 1.5, 2, 5, Inf});
    TListOfRealsGroup& ground = SystemFolder(root, "Κλίσεις Εδάφους");
    // The address stays good while more lists are added, because each folder holds its lists
    // through smart pointers and not by value.
    DefaultSlopeValues = &SystemList(ground, "Κλίμακα 1", {0, 2.5, 5, 7.5, 10, 20, 30, 40, 50, 100, Inf});
    SystemList(ground, "Κλίμακα 2", {0, 5, 10, 25, 50, 100, Inf});
    SystemList(ground, "Κλίμακα 3", {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 100, Inf});
    TListOfRealsGroup& aspect = SystemFolder(root, "Προσανατολισμός");
    // Unlike the slope scales this one has no infinite end: eight limits in steps of 45, the last
    // being 315.
    DefaultAspectValues = &SystemList(aspect, "Προσανατολισμός", {0, 45, 90, 135, 180, 225, 270, 315});
    TListOfRealsGroup& heights = SystemFolder(root, "Υψόμετρα");
    SteppedList(heights, "Χαμηλή υψομετρική 1", 0, 300, 25);
    SteppedList(heights, "Χαμηλή υψομετρική 2", 0, 300, 50);
    DefaultElevationValues = &SteppedList(heights, "Υψομετρική 1", 100, 400, 25);
    SteppedList(heights, "Υψομετρική 2", 100, 400, 50);
    SteppedList(heights, "Υψομετρική 3", 300, 600, 50);
    SteppedList(heights, "Υψομετρική 4", 300, 600, 25);
    TListOfRealsGroup& distances = SystemFolder(root, "Αποστάσεις");
    SystemList(distances, "Κλίμακα 1", {0, 50, 100, 150, 200, 250});
    SystemList(distances, "Κλίμακα 2", {0, 100, 200, 300, 400, Inf});

    // Makes a list that belongs to no folder. Its name is used as given, without translation.
    const auto demo = [](const char* name, std::initializer_list<double> values) {
        auto l = std::make_unique<TListOfReals>();
        l->Name = name;
        l->System = true;
        for (double v : values)
            l->Append(v);
        return l;
    };
    DemoTerrainValues1 = demo("Terrain Demo 1", {250, 260, 270, 280, 290, 300, 310, 350, 400});
    DemoTerrainValues2 = demo("Terrain Demo 2", {100, 120, 140, 180, 200, 220, 240, 280, 300, 320, 340});
}

void CreateBuiltInColorScales()
{
    // Same rules as for the numerical tree: an earlier tree is dropped, and the three default
    // pointers are set as their lists are made.
    ColorScaleLibrary = std::make_unique<TListOfColorsGroup>();
    TListOfColorsGroup& root = *ColorScaleLibrary;
    root.Name = TranslateText("Χρωματικές Κλίμακες");
    TListOfColorsGroup& mono = ColorFolder(root, "Μονοχρωματικές");
    ColorList(mono, "Κόκκινο", {{0.5, 0, 0}, {1, 0, 0}});
    ColorList(mono, "Πράσινο", {{0, 0.5, 0}, {0, 1, 0}});
    ColorList(mono, "Μπλέ", {{0, 0, 0.5}, {0, 0, 1}});
    ColorList(mono, "Πορτοκαλί", {{0.5, 0.25, 0}, {1, 0.5, 0}});
    ColorList(mono, "Καφέ", {{0.25, 0.125, 0}, {0.75, 0.375, 0}});
    ColorList(mono, "Κυανό", {{0, 0.25, 0.5}, {0, 0.5, 1}});
    TListOfColorsGroup& two = ColorFolder(root, "Διχρωματικές");
    ColorList(two, "Λευκό-Κόκκινο", {{1, 1, 1}, {1, 0, 0}});
    ColorList(two, "Λευκό-Πράσινο", {{1, 1, 1}, {0, 1, 0}});
    ColorList(two, "Λευκό-Μπλέ", {{1, 1, 1}, {0, 0, 1}});
    ColorList(two, "Λευκό-Πορτοκαλί", {{1, 1, 1}, {1, 0.5, 0}});
    ColorList(two, "Λευκό-Καφέ", {{1, 1, 1}, {0.5, 0.25, 0}});
    ColorList(two, "Λευκό-Κυανό", {{1, 1, 1}, {0, 0.5, 1}});
    ColorList(two, "Πορτοκαλί-Κυανό", {{1, 0.5, 0}, {0, 0.5, 1}});
    ColorList(two, "Πορτοκαλί-Καφέ", {{1, 0.5, 0}, {0.5, 0.25, 0}});
    TListOfColorsGroup& three = ColorFolder(root, "Τριχρωματικές");
    ColorList(three, "Λευκό-Κίτρινο-Πράσινο", {{1, 1, 1}, {1, 1, 0}, {0, 1, 0}});
    ColorList(three, "Λευκό-Κυανό σκούρο-Μπλέ σκούρο", {{1, 1, 1}, {0, 0.25, 0.5}, {0, 0, 0.5}});
    ColorList(three, "Λευκό-Καφέ-Κόκκινο σκούρο", {{1, 1, 1}, {0.5, 0.25, 0}, {0.5, 0, 0}});
    // This list and the other two defaults are found again by name after a replacement, so their
    // names must match the references at the top.
    DefaultSlopeColors = &ColorList(three, "Λευκό-Πορτοκαλί-Κόκκινο σκούρο", {{1, 1, 1}, {1, 0.5, 0}, {0.5, 0, 0}});
    ColorList(three, "Λευκό-Πορτοκαλί-Καφέ", {{1, 1, 1}, {1, 0.5, 0}, {0.5, 0.25, 0}});
    ColorList(three, "Πορτοκαλί-Καφέ-Κόκκινο σκούρο", {{1, 0.5, 0}, {0.5, 0.25, 0}, {0.5, 0, 0}});
    DefaultElevationColors = &ColorList(three, "Καφέ-Πορτοκαλί-Λευκό", {{0.5, 0.25, 0}, {1, 0.5, 0}, {1, 1, 1}});
    TListOfColorsGroup& many = ColorFolder(root, "Πολυχρωματικές");
    ColorList(many, "Γήινα χρώματα 1", {{0, 0.5, 0}, {0.5, 0.25, 0}, {0.75, 0.5, 0}, {1, 1, 1}});
    ColorList(many, "Γήινα χρώματα 2", {{0.5, 0.25, 0}, {0.75, 0.5, 0}, {1, 1, 1}});
    ColorList(many, "Γήινα χρώματα 3", {{0.5, 0, 0}, {0.5, 0.25, 0}, {0.75, 0.5, 0}, {1, 1, 1}});
    DefaultAspectColors =
        &ColorList(many, "Φάσμα", {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0, 1}});

    const auto demo = [](const char* name, std::initializer_list<C> colors) {
        auto l = std::make_unique<TListOfColors>();
        l->Name = name;
        l->System = true;
        for (const C& c : colors)
            l->Append(c);
        return l;
    };
    DemoTerrainColors1 = demo("Terrain Demo 1", {{1, 1, 1}, {1, 0.5, 0}, {0.5, 0, 0}});
    DemoTerrainColors2 = demo("Terrain Demo 2", {{1, 1, 1}, {0, 0.5, 1}, {0, 0, 0.5}});
}

void FreeBuiltInNumericalScales()
{
    DemoTerrainValues1.reset();
    DemoTerrainValues2.reset();
    // Cleared before the tree goes, since these pointers own nothing and would otherwise aim at
    // freed lists.
    DefaultAspectValues = DefaultElevationValues = DefaultSlopeValues = nullptr;
    NumericalScaleLibrary.reset();
}

void FreeBuiltInColorScales()
{
    DemoTerrainColors1.reset();
    DemoTerrainColors2.reset();
    DefaultAspectColors = DefaultElevationColors = DefaultSlopeColors = nullptr;
    ColorScaleLibrary.reset();
}

// Sets all six pointers at once, whichever library changed. A library that does not exist gives
// nullptr for its three.
void ResolveDefaultScaleLists()
{
    DefaultAspectValues = FindDefault(NumericalScaleLibrary.get(), AspectValuesRef);
    DefaultElevationValues = FindDefault(NumericalScaleLibrary.get(), ElevationValuesRef);
    DefaultSlopeValues = FindDefault(NumericalScaleLibrary.get(), SlopeValuesRef);
    DefaultAspectColors = FindDefault(ColorScaleLibrary.get(), AspectColorsRef);
    DefaultElevationColors = FindDefault(ColorScaleLibrary.get(), ElevationColorsRef);
    DefaultSlopeColors = FindDefault(ColorScaleLibrary.get(), SlopeColorsRef);
}

void ReplaceNumericalScaleLibrary(const TListOfRealsGroup& Copy)
{
    // Allows a replacement even when the built-in scales were never created or have been freed.
    if (!NumericalScaleLibrary)
        NumericalScaleLibrary = std::make_unique<TListOfRealsGroup>();
    NumericalScaleLibrary->CopyFrom(Copy, false);
    // Must follow the copy directly: the old pointers refer to lists of the content just replaced.
    ResolveDefaultScaleLists();
}

void ReplaceColorScaleLibrary(const TListOfColorsGroup& Copy)
{
    if (!ColorScaleLibrary)
        ColorScaleLibrary = std::make_unique<TListOfColorsGroup>();
    ColorScaleLibrary->CopyFrom(Copy, false);
    ResolveDefaultScaleLists();
}

// ---- the files ----

std::filesystem::path NumericalScalesFile()
{
    // Worked out anew on each call, so a change of either folder between loading and saving moves
    // the file that is written.
    const std::filesystem::path folder = ScaleLibraryFolder.empty() ? LanguageLibraryFolder : ScaleLibraryFolder;
    return folder / "Scales" / "NumericalScales.txt";
}

std::filesystem::path ColorScalesFile()
{
    const std::filesystem::path folder = ScaleLibraryFolder.empty() ? LanguageLibraryFolder : ScaleLibraryFolder;
    return folder / "Scales" / "ColorScales.txt";
}

bool ReadValueListsFile(const std::filesystem::path& FileName, std::unique_ptr<TListOfRealsGroup>& Group)
{
    return ReadListsFile(FileName, Group, ReadRealsList);
}

bool ReadColorListsFile(const std::filesystem::path& FileName, std::unique_ptr<TListOfColorsGroup>& Group)
{
    return ReadListsFile(FileName, Group, ReadColorsList);
}

bool WriteValueListsFile(const std::filesystem::path& FileName, const TListOfRealsGroup& Group)
{
    return WriteListsFile(FileName, Group, WriteRealsList);
}

bool WriteColorListsFile(const std::filesystem::path& FileName, const TListOfColorsGroup& Group)
{
    return WriteListsFile(FileName, Group, WriteColorsList);
}

void LoadNumericalScaleLibrary()
{
    // Cleared first, so a repeated load judges the file afresh. A missing file leaves it false,
    // which lets the first save create the file.
    NumericalReadFailed = false;
    std::error_code ec;
    const std::filesystem::path file = NumericalScalesFile();
    if (!NumericalScaleLibrary || !std::filesystem::exists(file, ec))
        return;
    // Read apart from the library and merged only on success, so a damaged file leaves the
    // built-in lists as they were.
    std::unique_ptr<TListOfRealsGroup> loaded;
    if (ReadValueListsFile(file, loaded))
        NumericalScaleLibrary->MergeWith(*loaded);
    else
        NumericalReadFailed = true;
}

void LoadColorScaleLibrary()
{
    // Same steps as for the numbers, with the flag that guards the colour file.
    ColorReadFailed = false;
    std::error_code ec;
    const std::filesystem::path file = ColorScalesFile();
    if (!ColorScaleLibrary || !std::filesystem::exists(file, ec))
        return;
    std::unique_ptr<TListOfColorsGroup> loaded;
    if (ReadColorListsFile(file, loaded))
        ColorScaleLibrary->MergeWith(*loaded);
    else
        ColorReadFailed = true;
}

bool SaveNumericalScaleLibrary()
{
    // Passes the flag of its own library; mixing up the two would let a save overwrite a file that
    // could not be read.
    return SaveLibrary<TListOfReals>(NumericalScaleLibrary.get(), NumericalReadFailed, NumericalScalesFile(),
                                     WriteValueListsFile);
}

bool SaveColorScaleLibrary()
{
    return SaveLibrary<TListOfColors>(ColorScaleLibrary.get(), ColorReadFailed, ColorScalesFile(),
                                      WriteColorListsFile);
}

}  // namespace vialtro

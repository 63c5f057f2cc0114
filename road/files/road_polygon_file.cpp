// A road's vertices written as a road polygon file (also its CSV form and
// the older version-3 layout) and as an S01 file, and read from S01 files.
#include "road/road.h"

#include "road/files/road_text_file.h"
#include "core/codepage.h"
#include "core/error.h"
#include "core/global_texts.h"
#include "core/program_globals.h"
#include "core/shared_tools.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "road/horiz.h"
#include "road/road_pi.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

namespace {

// 64 MiB, 67108864 bytes, handed to ReadRoadTextFile as the size bound when LoadFromS01Poly reads
// a file.
constexpr size_t MaxS01FileSize = 64u << 20;

// Null when the road belongs to no project or the project holds no preferences. ASCIIPolyText then
// works with edit type 0.
const TPrefs* PrefsOf(const TRoad& Road)
{
    const TProject* project = Road.Project();
    return project ? project->Prefs.get() : nullptr;
}

// The file's code of a curve kind; a kind the files do not know is
// written as a vertex without curve.
int CodeOfKind(int32_t Kind)
{
    switch (Kind) {
    case KorClassic: return 1;
    case KorCubic: return 2;
    case KorKanistr: return 3;
    case KorEgg: return 4;
    case KorTwoClassic: return 5;
    case KorTwoArcs: return 6;
    case KorAuxiliary: return 10;
    default: return 0;
    }
}

// The radius of element k, whether it is an arc or a transition. A missing element or one of
// another class gives 0, because dynamic_cast of a null pointer is null too.
double RadiusOf(const TRoadPI& Pi, int k)
{
    const TKorElement* e = Pi.Element(k);
    if (const auto* arc = dynamic_cast<const TGeneralCycleElement*>(e))
        return arc->R;
    if (const auto* t = dynamic_cast<const TTransitionFields*>(e))
        return t->R;
    return 0;
}

// Null when element k is missing or is no transition, so callers test the result before reading
// its fields.
const TTransitionFields* TransitionOf(const TRoadPI& Pi, int k)
{
    return dynamic_cast<const TTransitionFields*>(Pi.Element(k));
}

// The given value of a transition by the edit type: A, L or e.
double EditedValue(const TTransitionFields* t, int EditType)
{
    if (!t)
        return 0;
    switch (EditType) {
    case 0: return t->A;
    case 1: return t->L;
    case 2: return t->e;
    default: return 0;
    }
}

// The counterpart of EditedValue for the outer arcs of a basket curve, chosen by KanistrEditType:
// f, e or KA for 0, 1 or 2. This is the same order as the basket heading lines in ASCIIPolyText,
// and the two must stay in step.
double SideArcValue(const TRoadPI& Pi, int k, int EditType)
{
    const auto* side = dynamic_cast<const TCycleSideElement*>(Pi.Element(k));
    if (!side)
        return 0;
    switch (EditType) {
    case 0: return side->f;
    case 1: return side->e;
    case 2: return side->KA;
    default: return 0;
    }
}

// The name as the file's bytes; a name that holds the separator would not
// read back, and is refused.
std::string FileName8Bit(const TRoadPI& Pi, char Separator)
{
    if (Pi.TopLabel.find(Separator) != std::string::npos || Pi.TopLabel.find_first_of("\r\n") != std::string::npos)
        throw EVialtroError(TranslateTextFmt("Το όνομα της κορυφής %s περιέχει το διαχωριστικό του αρχείου.",
                                             {Pi.TopLabel}));
    return Utf8ToAnsi(Pi.TopLabel);
}

// Three decimals for the vertex files. ASCIIPolyV3Unheld compares values through this text as
// well, so changing the decimals also changes which curves count as alike.
std::string Num(double v) { return ExchangeNumberText(v, 3); }

}  // namespace

// Builds comment lines that explain the columns, then one row for each vertex: code, name, X, Y
// and the values of its curve kind. What the transition columns mean (A, L or e; f, e or KA)
// depends on the project's edit types, so the heading lines are chosen by the same types as the
// values. A vertex name that holds the separator throws, and no text is returned.
std::string TRoad::ASCIIPolyText(bool Csv) const
{
    // The CSV form takes its separator and comment mark from the program settings. The plain form
    // is fixed to a comma and two slashes.
    const char separator = Csv ? CsvSeparator : ',';
    const std::string sep(1, separator);
    const std::string c = Csv ? std::string(1, CsvCommentMark) : std::string("//");
    const TPrefs* prefs = PrefsOf(*this);
    // Without preferences both types are 0, so transitions are written as A and the outer arcs of
    // a basket curve as f.
    const int klothEdit = prefs ? prefs->KlothEditType : 0;
    const int kanistrEdit = prefs ? prefs->KanistrEditType : 0;
    std::vector<std::string> lines;
    lines.push_back(c + " " + TranslateText("Στήλη 1: Τύπος"));
    static constexpr std::pair<int, int32_t> codes[] = {{1, KorClassic},    {2, KorCubic},      {3, KorKanistr},
                                                        {4, KorEgg},        {5, KorTwoClassic}, {6, KorTwoArcs},
                                                        {10, KorAuxiliary}};
    for (const auto& [code, kind] : codes)
        lines.push_back(c + "   " + KorTypeName(kind) + "= " + std::to_string(code));
    static constexpr const char* classic[] = {"Κλασσική, Κυβ. παραβολή: Όνομα,Χ,Υ,A1,R,A2",
                                              "Κλασσική, Κυβ. παραβολή: Όνομα,Χ,Υ,L1,R,L2",
                                              "Κλασσική, Κυβ. παραβολή: Όνομα,Χ,Υ,e1,R,e2"};
    static constexpr const char* basket[] = {"Κανιστροειδής: Όνομα,Χ,Υ,f1,R1,R2,R3,f2",
                                             "Κανιστροειδής: Όνομα,Χ,Υ,e1,R1,R2,R3,e2",
                                             "Κανιστροειδής: Όνομα,Χ,Υ,ΚΑ1,R1,R2,R3,ΚΑ2"};
    static constexpr const char* twoVertex[] = {"Διπλής κορυφής: Όνομα,Χ,Υ,A1,R1,R2,A2",
                                                "Διπλής κορυφής: Όνομα,Χ,Υ,L1,R1,R2,L2",
                                                "Διπλής κορυφής: Όνομα,Χ,Υ,e1,R1,R2,e2"};
    // The check guards the array index: an edit type outside 0 to 2 gets no heading line, and
    // EditedValue and SideArcValue give 0 for it.
    if (klothEdit >= 0 && klothEdit <= 2)
        lines.push_back(c + " " + TranslateText(classic[klothEdit]));
    if (kanistrEdit >= 0 && kanistrEdit <= 2)
        lines.push_back(c + " " + TranslateText(basket[kanistrEdit]));
    if (klothEdit >= 0 && klothEdit <= 2)
        lines.push_back(c + " " + TranslateText(twoVertex[klothEdit]));

    // Null when the road's owner is no THoriz. The lambda below then reads the transition's own
    // field by the edit type instead of asking the plan.
    const auto* plan = dynamic_cast<const THoriz*>(Owner);
    const auto kloth = [&](const TRoadPI& pi, int k) {
        const TKorElement* e = pi.Element(k);
        return plan && e ? plan->GetFromKloth(*e) : EditedValue(TransitionOf(pi, k), klothEdit);
    };
    std::string text;
    // The comment lines are converted to the 8-bit code page here. In the rows the name is the one
    // part that needs it, and FileName8Bit has done that.
    for (std::string& line : lines)
        text += Utf8ToAnsi(line) + "\r\n";
    for (int i = 0; i < PICount(); ++i) {
        const TRoadPI& pi = *iPI(i);
        const int code = CodeOfKind(pi.KorType);
        std::vector<double> values;
        switch (code) {
        // Elements 0, 1 and 2 are the entering transition, the arc and the leaving transition,
        // written in the order in which the curve is driven.
        case 1: values = {kloth(pi, 0), RadiusOf(pi, 1), kloth(pi, 2)}; break;
        case 2:
            // A cubic parabola has the same three columns as the classic curve, but its values
            // come straight from the transition's fields, because GetFromKloth is asked for
            // clothoids.
            values = {EditedValue(TransitionOf(pi, 0), klothEdit), RadiusOf(pi, 1),
                      EditedValue(TransitionOf(pi, 2), klothEdit)};
            break;
        case 3:
            // A basket curve is three arcs without transitions. The outer two give a radius and a
            // side value each, the middle one a radius alone.
            values = {SideArcValue(pi, 0, kanistrEdit), RadiusOf(pi, 0), RadiusOf(pi, 1), RadiusOf(pi, 2),
                      SideArcValue(pi, 2, kanistrEdit)};
            break;
        case 4:
        case 5:
        // These kinds have their arcs at elements 1 and 3 and their transitions at 0 and 4.
        // Element 2, between the arcs, has no column.
        case 6: values = {kloth(pi, 0), RadiusOf(pi, 1), RadiusOf(pi, 3), kloth(pi, 4)}; break;
        // Codes 0 and 10 have no values, so their row ends with the separator after Y, as in
        // "0,name,X,Y,".
        default: break;
        }
        std::string row = std::to_string(code) + sep + FileName8Bit(pi, separator) + sep + Num(pi.X) + sep +
                          Num(pi.Y) + sep;
        // The row already ends with a separator, so the first value gets none. Putting one there
        // would make an empty field and shift the values after it by one column.
        for (size_t k = 0; k < values.size(); ++k)
            row += (k ? sep : std::string()) + Num(values[k]);
        text += row + "\r\n";
    }
    return text;
}

void TRoad::SaveToASCIIPoly(const std::string& FileName) const
{
    // The file name decides between the CSV and the plain form. The text is complete before
    // writing starts, so a refused vertex name leaves an existing file untouched.
    WriteRoadTextFile(FileName, ASCIIPolyText(IsCsvFile(FileName)));
}

// One row for each vertex: name, X, Y, R, L and e, parted by blanks, with the name in the OEM code
// page. There are no heading lines. The layout has room for one transition, the entering one;
// ASCIIPolyV3Unheld tells which curves lose something by that.
std::string TRoad::ASCIIPolyV3Text() const
{
    std::string text;
    for (int i = 0; i < PICount(); ++i) {
        const TRoadPI& pi = *iPI(i);
        // Fields are told apart by blanks alone, so a name with a blank in it would read back as
        // two fields and move the numbers along.
        if (pi.TopLabel.find_first_of(" \r\n") != std::string::npos)
            throw EVialtroError(TranslateTextFmt("Το όνομα της κορυφής %s περιέχει το διαχωριστικό του αρχείου.",
                                                 {pi.TopLabel}));
        text += TextToOem(pi.TopLabel) + " " + Num(pi.X) + " " + Num(pi.Y) + "    ";
        const TTransitionFields* in = TransitionOf(pi, 0);
        // A classic curve with its three elements and an entering transition gives its values.
        // Other vertices get three zeros, and a zero radius is what LoadFromASCIIPolyV3Text takes
        // for a vertex without curve.
        if (pi.KorType == KorClassic && pi.Elements.size() == 3 && in)
            text += Num(RadiusOf(pi, 1)) + "     " + Num(in->L) + "      " + Num(in->e);
        else
            text += "0     0      0";
        text += "\r\n";
    }
    return text;
}

// The names of the vertices whose curve the version-3 layout cannot give back, in road order.
// Nothing is written or changed here, so it can be asked before SaveToASCIIPolyV3, which itself
// reports no such loss.
std::vector<std::string> TRoad::ASCIIPolyV3Unheld() const
{
    // Two values alike as the file writes them, to the millimetre.
    const auto same = [](double a, double b) { return Num(a) == Num(b); };
    std::vector<std::string> names;
    for (int i = 0; i < PICount(); ++i) {
        const TRoadPI& pi = *iPI(i);
        if (pi.KorType == KorNone || pi.KorType == KorAuxiliary)
            continue;
        const TTransitionFields* in = TransitionOf(pi, 0);
        const TTransitionFields* out = TransitionOf(pi, 2);
        // The reader gives both transitions the one stored value, so a curve is held when its two
        // sides agree in L and e. With L1 = 50 and L2 = 60 the vertex is listed; with 50.0001 and
        // 50.0002 it is not, as both are written alike.
        const bool held = pi.KorType == KorClassic && pi.Elements.size() == 3 && in && out && same(in->L, out->L) &&
                          same(in->e, out->e);
        if (!held)
            names.push_back(pi.TopLabel);
    }
    return names;
}

// Curves that do not fit the layout are simplified without a message. A caller that wants to warn
// asks ASCIIPolyV3Unheld first.
void TRoad::SaveToASCIIPolyV3(const std::string& FileName) const
{
    WriteRoadTextFile(FileName, ASCIIPolyV3Text());
}

// The first line is the start kilometre, then one line for each vertex. The first and last
// vertices are written as X, Y and name, without curve values, so the check for classic curves
// passes over them and looks at the inner vertices alone.
std::string TRoad::S01PolyText() const
{
    for (int i = 1; i + 1 < PICount(); ++i)
        if (iPI(i)->KorType != KorClassic)
            throw EVialtroError(TranslateTextFmt(
                "Ο δρόμος δεν μπορεί να εξαχθεί σε ΠΨΜΟ γιατί περιέχει σύνθετες καμπύλες στην κορυφη %s.",
                {iPI(i)->TopLabel}));
    std::string text = Num(StartKilometer()) + "\r\n";
    const auto end = [&](const TRoadPI& pi) {
        text += Num(pi.X) + " " + Num(pi.Y) + " " + FileName8Bit(pi, ' ') + "\r\n";
    };
    // Without vertices the text is the start kilometre alone; the calls of end need at least one
    // vertex to index.
    if (PICount() == 0)
        return text;
    end(*iPI(0));
    for (int i = 1; i + 1 < PICount(); ++i) {
        const TRoadPI& pi = *iPI(i);
        const TTransitionFields* in = TransitionOf(pi, 0);
        const TTransitionFields* out = TransitionOf(pi, 2);
        // Eight fields: X, Y, R, L1, 1, L2, 1, name. The first 1 is the kind that
        // LoadFromS01PolyText reads as a classic curve given by its transition lengths; it reads
        // the second 1 and drops it. Changing L to another value here means changing the kind with
        // it.
        text += Num(pi.X) + " " + Num(pi.Y) + " " + Num(RadiusOf(pi, 1)) + " " + Num(in ? in->L : 0) + " 1 " +
                Num(out ? out->L : 0) + " 1 " + FileName8Bit(pi, ' ') + "\r\n";
    }
    end(*iPI(PICount() - 1));
    return text;
}

void TRoad::SaveToS01Poly(const std::string& FileName) const { WriteRoadTextFile(FileName, S01PolyText()); }

namespace {

// One parsed line of an S01 file. End marks the short form without curve values. T1 and T2 are the
// entering and leaving transition's value, and Kind decides whether that is a length, an A or a
// shift e.
struct TS01Row {
    bool End = false;
    double X = 0, Y = 0, R = 0, T1 = 0, T2 = 0;
    int Kind = 0;
    std::string Name;
};

// Blank-separated fields; runs of blanks (and tabs) are one separator.
std::string_view NextS01Field(std::string_view& rest)
{
    // Takes the next field off the front of rest. At the end of the line both come back empty, so
    // asking further is harmless. The field is a view into the line and lives no longer than the
    // line's text.
    rest = TrimBlanks(rest);
    size_t at = 0;
    while (at < rest.size() && rest[at] != ' ' && rest[at] != '\t')
        ++at;
    const std::string_view field = rest.substr(0, at);
    rest.remove_prefix(at);
    return field;
}

// The project's transition edit type set for one vertex and put back when
// the reading ends, whatever way it ends.
class TKlothEditTypeKeeper {
public:
    // A null Prefs is allowed and makes the keeper do nothing. The pointer is kept, so the
    // preferences must outlive the keeper.
    explicit TKlothEditTypeKeeper(TPrefs* Prefs) : FPrefs(Prefs), FSaved(Prefs ? Prefs->KlothEditType : 0) {}
    ~TKlothEditTypeKeeper()
    {
        if (FPrefs)
            FPrefs->KlothEditType = FSaved;
    }
    void Set(int EditType)
    {
        if (FPrefs)
            FPrefs->KlothEditType = EditType;
    }

private:
    TPrefs* FPrefs;
    int FSaved;
};

}  // namespace

// Works in two passes: the whole text is parsed into rows first, and the road is touched after
// that, so a line that is refused leaves no half-read road behind. The vertices are added with
// NewPI; those the road already has are not removed here.
void TRoad::LoadFromS01PolyText(const std::string& Text, const std::string& FileName)
{
    TTextLines lines(Text);
    std::string_view line;
    // The names are read as 8-bit ANSI text, so a file that opens with the UTF-8 mark is refused
    // rather than read with garbled names.
    if (Text.substr(0, 3) == Utf8ByteOrderMark)
        RefuseRoadFileLine(FileName, 1, TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    bool hasStart = false;
    double start = 0;
    // The first line holds the start kilometre. It may be blank, and the road set then keeps the
    // start it has; a line with something else than a number is refused.
    if (lines.Next(line)) {
        const std::string_view first = TrimBlanks(line);
        if (!first.empty()) {
            if (!ReadExchangeNumber(first, start))
                RefuseRoadFileNumber(FileName, lines.LineNo(), first);
            hasStart = true;
        }
    }
    std::vector<TS01Row> rows;
    while (lines.Next(line)) {
        std::string_view rest = line;
        // Fields that the line lacks stay empty, and those past the eighth are ignored.
        std::array<std::string_view, 8> f;
        for (std::string_view& field : f)
            field = NextS01Field(rest);
        if (f[0].empty())
            continue;  // an empty line
        TS01Row row;
        const auto number = [&](std::string_view field, double& value) {
            if (!ReadExchangeNumber(field, value))
                RefuseRoadFileNumber(FileName, lines.LineNo(), field);
        };
        number(f[0], row.X);
        number(f[1], row.Y);
        // Three fields, as in "100 200 A", make an end vertex with its name third. A fourth field
        // means the long form with curve values, whose name is eighth.
        if (f[3].empty()) {
            row.End = true;
            row.Name = AnsiToUtf8(f[2]);
        } else {
            number(f[2], row.R);
            number(f[3], row.T1);
            if (!ReadExchangeInteger(f[4], row.Kind))
                RefuseRoadFileNumber(FileName, lines.LineNo(), f[4]);
            number(f[5], row.T2);
            // This field has to be an integer for the line to be accepted, but its value is not
            // used.
            int unused = 0;
            if (!ReadExchangeInteger(f[6], unused))
                RefuseRoadFileNumber(FileName, lines.LineNo(), f[6]);
            row.Name = AnsiToUtf8(f[7]);
        }
        rows.push_back(std::move(row));
    }

    // The start belongs to the road set, not to the road, and is set once the whole file has
    // parsed.
    if (hasStart)
        if (TRoadSet* set = GetRoadSet())
            set->Options.StartKilometer = start;
    TProject* project = Project();
    TKlothEditTypeKeeper editType(project ? project->Prefs.get() : nullptr);
    const auto* plan = dynamic_cast<const THoriz*>(Owner);
    for (const TS01Row& row : rows) {
        TRoadPI& pi = *NewPI();
        pi.X = row.X;
        pi.Y = row.Y;
        pi.TopLabel = row.Name;
        // The first and the last vertex: the file gives them no curve.
        if (row.End) {
            pi.KorType = KorNone;
            pi.DefaultElements();
            continue;
        }
        // The kind: the curve and which transition value the file gives.
        static constexpr struct {
            int32_t KorType;
            int EditType;
        } kinds[] = {{KorClassic, 1}, {KorClassic, 0}, {KorClassic, 2}, {KorCubic, 1}, {KorCubic, 2}};
        // An unknown kind keeps its position and name but loses its curve. The test also guards
        // the index into kinds below.
        if (row.Kind < 1 || row.Kind > 5) {
            pi.KorType = KorNone;
            pi.DefaultElements();
            continue;
        }
        // Kind 3, for example, picks kinds[2]: a classic curve with edit type 2, so T1 and T2 are
        // shifts. Kind 4 is a cubic parabola given by its lengths.
        const auto& kind = kinds[row.Kind - 1];
        // Has to come before the put calls below, so that T1 and T2 are taken as the value this
        // row's kind gives and not as the one the user last chose.
        editType.Set(kind.EditType);
        pi.KorType = kind.KorType;
        pi.DefaultElements();
        // The radius goes into the arc and both transitions before their values are put. A
        // clothoid's values hang together through it (A² = R·L: R = 400 and L = 100 give A = 200),
        // so a value put first would meet the wrong radius.
        for (int k : {1, 0, 2}) {
            if (auto* arc = dynamic_cast<TGeneralCycleElement*>(pi.Element(k)))
                arc->R = row.R;
            else if (auto* t = dynamic_cast<TTransitionFields*>(pi.Element(k)))
                t->R = row.R;
        }
        // Stores one transition value through the plan. Without a plan or without the element
        // nothing is stored and the defaults stay.
        const auto put = [&](int k, double v) {
            TKorElement* e = pi.Element(k);
            if (!plan || !e)
                return;
            if (kind.KorType == KorClassic)
                plan->PutToKloth(*e, v);
            else
                plan->PutToCubic(*e, v);
        };
        auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1));
        put(0, row.T1);
        // The arc keeps a copy of the shift on each side. It is taken after the put, when the
        // transition has the values of this row.
        if (const TTransitionFields* in = TransitionOf(pi, 0); arc && in)
            arc->e1 = in->e;
        put(2, row.T2);
        if (const TTransitionFields* out = TransitionOf(pi, 2); arc && out)
            arc->e2 = out->e;
    }
    // A file that gave neither a start nor a vertex leaves the project unmarked.
    if (project && (hasStart || !rows.empty()))
        project->Change();
}

namespace {

// The blank-separated fields of a version-3 row: a name (which an unnamed
// vertex lacks), X, Y, R, L and e.
bool V3Fields(std::string_view Line, std::vector<std::string_view>& Fields)
{
    // The caller's vector is used again from line to line, so it is emptied first. The fields are
    // views into Line.
    Fields.clear();
    std::string_view rest = Line;
    for (std::string_view f = NextS01Field(rest); !f.empty(); f = NextS01Field(rest)) {
        if (Fields.size() == 6)
            return false;
        Fields.push_back(f);
    }
    return Fields.size() == 5 || Fields.size() == 6;
}

}  // namespace

// The first line that is not blank decides: five or six blank-separated fields of which the last
// five are numbers. A text without such a line, an empty one too, is not version 3.
bool TRoad::IsASCIIPolyV3Text(std::string_view Text)
{
    TTextLines lines(Text);
    std::string_view line;
    std::vector<std::string_view> f;
    while (lines.Next(line)) {
        if (TrimBlanks(line).empty())
            continue;
        // The rows of the road polygon file join their fields with commas
        // (semicolons in its CSV form), its comment lines have words: after
        // the name, neither gives five numbers apart.
        if (!V3Fields(line, f))
            return false;
        double v = 0;
        // Counts from the end because the name may be missing: five fields start at index 0, six
        // at index 1. V3Fields has made sure that there are at least five, so the subtraction
        // cannot wrap.
        for (size_t k = f.size() - 5; k < f.size(); ++k)
            if (!ReadExchangeNumber(f[k], v))
                return false;
        return true;
    }
    return false;
}

// Parses the whole text before the first vertex is added, as the S01 reader does. Names come from
// the OEM code page, matching ASCIIPolyV3Text.
void TRoad::LoadFromASCIIPolyV3Text(const std::string& Text, const std::string& FileName)
{
    struct TV3Row {
        std::string Name;
        double X = 0, Y = 0, R = 0, L = 0, e = 0;
    };
    std::vector<TV3Row> rows;
    TTextLines lines(Text);
    std::string_view line;
    std::vector<std::string_view> f;
    while (lines.Next(line)) {
        if (TrimBlanks(line).empty())
            continue;
        if (!V3Fields(line, f))
            RefuseRoadFileLine(FileName, lines.LineNo(), TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
        TV3Row row;
        // The index of X: 0 in a row without a name, 1 after a name.
        const size_t first = f.size() - 5;
        if (first == 1)
            row.Name = OemToUtf8(f[0]);
        // In the order of the file's columns; the loop fills the row through these pointers.
        double* values[5] = {&row.X, &row.Y, &row.R, &row.L, &row.e};
        for (size_t k = 0; k < 5; ++k)
            if (!ReadExchangeNumber(f[first + k], *values[k]))
                RefuseRoadFileNumber(FileName, lines.LineNo(), f[first + k]);
        rows.push_back(std::move(row));
    }
    TProject* project = Project();
    TKlothEditTypeKeeper editType(project ? project->Prefs.get() : nullptr);
    const auto* plan = dynamic_cast<const THoriz*>(Owner);
    for (const TV3Row& row : rows) {
        TRoadPI& pi = *NewPI();
        pi.X = row.X;
        pi.Y = row.Y;
        pi.TopLabel = row.Name;
        // A vertex without radius was written without curve.
        pi.KorType = row.R != 0 ? KorClassic : KorNone;
        pi.DefaultElements();
        if (pi.KorType != KorClassic)
            continue;
        for (int k : {0, 1, 2}) {
            if (auto* arc = dynamic_cast<TGeneralCycleElement*>(pi.Element(k)))
                arc->R = row.R;
            else if (auto* t = dynamic_cast<TTransitionFields*>(pi.Element(k)))
                t->R = row.R;
        }
        // The layout holds the entering clothoid, taken for both: by its
        // length, or by its shift when the length is not given.
        const bool byLength = row.L != 0 || row.e == 0;
        // With L = 0 and e = 0.5 the shift is used, edit type 2. With both zero the curve gets
        // transitions of length 0. When both are given the length wins and e is not used.
        editType.Set(byLength ? 1 : 2);
        auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1));
        for (int k : {0, 2}) {
            TKorElement* e = pi.Element(k);
            if (plan && e)
                plan->PutToKloth(*e, byLength ? row.L : row.e);
        }
        // Copied after both transitions have got their values, so that the arc's shifts agree with
        // them.
        if (const TTransitionFields* in = TransitionOf(pi, 0); arc && in)
            arc->e1 = in->e;
        if (const TTransitionFields* out = TransitionOf(pi, 2); arc && out)
            arc->e2 = out->e;
    }
    if (project && !rows.empty())
        project->Change();
}

void TRoad::LoadFromS01Poly(const std::string& FileName)
{
    LoadFromS01PolyText(ReadRoadTextFile(FileName, MaxS01FileSize), FileName);
}

}  // namespace vialtro

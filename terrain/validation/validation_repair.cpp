#include "terrain/validation/validation_repair.h"

#include "core/codepage.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_set>

namespace vialtro {

namespace {

bool CodeIn(int32_t Code, std::initializer_list<int32_t> Codes)
{
    return std::find(Codes.begin(), Codes.end(), Code) != Codes.end();
}

template <class R>
void ResetRecords(std::vector<R>& Table)
{
    for (R& r : Table) {
        r.View = true;
        r.ActionSys = sysNone;
        r.ActionArg1 = 0;
        r.ActionArg2 = 0;
    }
}

template <class R>
bool EraseRecords(std::vector<R>& Table, std::initializer_list<int32_t> Codes)
{
    bool any = false;
    for (R& r : Table) {
        if (r.State == evNone)
            continue;
        for (const tnTEvent& e : r.Event)
            if (CodeIn(e.EventSubClass, Codes)) {
                r.ActionSys = sysErase;
                any = true;
                break;
            }
    }
    return any;
}

int32_t RecordOf(int64_t Key, int32_t Class)
{
    if (Class == icBreakline || Class == icBoundary) {
        int32_t r = 0, v = 0;
        UnpackLineItem(Key, r, v);
        return r;
    }
    return static_cast<int32_t>(Key);
}

}  // namespace

std::string UpperFirst(const std::string& Text)
{
    std::u16string w = Utf8ToUtf16(Text);
    if (w.empty())
        return Text;
    char16_t& c = w[0];
    if (c < 0x80)
        c = static_cast<char16_t>(std::toupper(c));
    else if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        c = static_cast<char16_t>(c - 0x20);
    else if (c == 0x3C2)
        c = 0x3A3;
    else if (c == 0x3AC)
        c = 0x386;
    else if (c >= 0x3AD && c <= 0x3AF)
        c = static_cast<char16_t>(c - 0x25);
    else if (c == 0x3CC)
        c = 0x38C;
    else if (c == 0x3CD || c == 0x3CE)
        c = static_cast<char16_t>(c - 0x3F);
    return Utf16ToUtf8(w);
}

// ---- set-up ----

void TValidationRepair::ProcessLists()
{
    TValidationData& d = ValidationData();
    RelinkRequired = false;
    MergeSetUp = false;
    ResetRecords(d.Points);
    ResetRecords(d.Edges);
    ResetRecords(d.Triangles);
    ResetRecords(d.Breaklines);
    ResetRecords(d.Boundaries);
    bool erase = EraseRecords(d.Edges, {204, 300, 301, 305, 308, 309, 310});
    erase |= EraseRecords(d.Triangles, {300, 301, 302, 303, 304, 308, 309});
    erase |= EraseRecords(d.Breaklines, {311, 312});
    erase |= EraseRecords(d.Boundaries, {312});
    if (erase)
        RelinkRequired = true;
}

int32_t TValidationRepair::MergeTarget(int32_t Point) const
{
    const TValidationData& d = ValidationData();
    const auto n = static_cast<int32_t>(d.Points.size());
    int32_t p = Point;
    // A chain is at most as long as the table; a repeat ends it.
    for (int32_t steps = 0; steps < n && p >= 0 && p < n; ++steps) {
        const tnTPoint& r = d.Points[static_cast<size_t>(p)];
        if (r.ActionSys != sysMerge2)
            return p;
        const auto next = static_cast<int32_t>(r.ActionArg1);
        if (next == Point || next < 0 || next >= n)
            return p;
        p = next;
    }
    return p;
}

void TValidationRepair::SetUpFinding(const tnTEvent& Event, int64_t Key, int32_t Class)
{
    TValidationData& d = ValidationData();
    const auto np = static_cast<int64_t>(d.Points.size());
    if (Event.EventSubClass == 315) {
        RelinkRequired = true;
        if (Event.ItemClass == icPoint && Event.ItemIndex >= 0 && Event.ItemIndex < np) {
            tnTPoint& p = d.Points[static_cast<size_t>(Event.ItemIndex)];
            p.ActionSys = sysRemove;
            p.ActionArg1 = Key;
            p.ActionArg2 = Class;
        }
        return;
    }
    if ((Event.EventSubClass != 318 && Event.EventSubClass != 200) || Class != icPoint ||
        Event.ItemClass != icPoint || Key < 0 || Key >= np || Event.ItemIndex < 0 || Event.ItemIndex >= np)
        return;
    const auto q = static_cast<int32_t>(Event.ItemIndex);
    const int32_t r = MergeTarget(static_cast<int32_t>(Key));
    // A point already merged into r, or r itself, is not merged again: that
    // would make a cycle.
    if (q == r || MergeTarget(q) == r)
        return;
    tnTPoint& R = d.Points[static_cast<size_t>(r)];
    tnTPoint& Q = d.Points[static_cast<size_t>(q)];
    if (Event.EventSubClass == 318 && std::fabs(Q.Z) > 1e-12 && std::fabs(R.Z) > 1e-12 &&
        std::fabs(Q.Z - R.Z) > 0.01)
        return;
    MergeSetUp = true;
    if (R.ActionSys == sysNone) {
        R.ActionSys = sysMerge1;
        R.ActionArg1 = q;
        R.ActionArg2 = icPoint;
    } else {
        R.ActionArg1 = 0;
        R.ActionArg2 = 0;
    }
    Q.ActionSys = sysMerge2;
    Q.ActionArg1 = r;
    Q.ActionArg2 = icPoint;
}

void TValidationRepair::SetDefaultChecks()
{
    RelinkChecked = RelinkRequired;
    MergeChecked = MergeSetUp;
}

void TValidationRepair::SetUpAll()
{
    TValidationData& d = ValidationData();
    ProcessLists();
    auto walk = [&](const std::vector<int64_t>& list, int32_t cls) {
        for (int64_t key : list) {
            const tnTRecord* r = d.Record(key, cls);
            if (!r)
                continue;
            for (const tnTEvent& e : r->Event) SetUpFinding(e, key, cls);
        }
    };
    for (auto [a, c] : {std::pair{&d.EdgeAnalysis, icEdge}, {&d.TriangleAnalysis, icTriangle},
                        {&d.BreaklineAnalysis, icBreakline}, {&d.BoundaryAnalysis, icBoundary}})
        walk(a->Invalid, c);
    walk(d.PointAnalysis.Excepted, icPoint);
    for (auto [a, c] : {std::pair{&d.PointAnalysis, icPoint}, {&d.TriangleAnalysis, icTriangle},
                        {&d.BreaklineAnalysis, icBreakline}, {&d.BoundaryAnalysis, icBoundary}})
        walk(a->Rejected, c);
    SetDefaultChecks();
}

bool TValidationRepair::HasActionSys(int32_t ActionSys) const
{
    return (RelinkChecked && (ActionSys == sysErase || ActionSys == sysRemove)) ||
           (MergeChecked && (ActionSys == sysMerge1 || ActionSys == sysMerge2));
}

bool TValidationRepair::HasAction(int32_t Action, int32_t ActionSys) const
{
    return Action != usrNone || HasActionSys(ActionSys);
}

bool TValidationRepair::NamedHasAction(int64_t Key, int32_t Class) const
{
    if (Class == 0)
        return false;
    const tnTRecord* r = ValidationData().Record(Key, Class);
    return r && HasAction(r->Action, r->ActionSys);
}

bool TValidationRepair::IsClosed(const tnTRecord& Record) const
{
    if (HasAction(Record.Action, Record.ActionSys))
        return true;
    if (Record.Event.empty())
        return false;
    return std::all_of(Record.Event.begin(), Record.Event.end(),
                       [&](const tnTEvent& e) { return NamedHasAction(e.ItemIndex, e.ItemClass); });
}

void TValidationRepair::UpdateStatistics()
{
    TValidationData& d = ValidationData();
    auto count = [&](auto& table, tnTAnalysis& a) {
        a.Completed.fill(0);
        for (const auto& r : table)
            if (r.State >= 0 && r.State <= 3 && IsClosed(r))
                ++a.Completed[static_cast<size_t>(r.State)];
    };
    count(d.Points, d.PointAnalysis);
    count(d.Triangles, d.TriangleAnalysis);
    count(d.Edges, d.EdgeAnalysis);
    count(d.Breaklines, d.BreaklineAnalysis);
    count(d.Boundaries, d.BoundaryAnalysis);
    auto text = [](tnTAnalysis& a, size_t k, const std::vector<int64_t>& list, const char* fmt) {
        a.Text[k] = TranslateTextFmt(fmt, {static_cast<int>(list.size()), a.Total, a.Completed[k]});
    };
    text(d.PointAnalysis, 2, d.PointAnalysis.Excepted, "Σημεία %d από %d (κλειστά %d)");
    text(d.PointAnalysis, 3, d.PointAnalysis.Rejected, "Σημεία %d από %d (κλειστά %d)");
    for (auto [a, fmt] : {std::pair{&d.EdgeAnalysis, "Πλευρές %d από %d (κλειστές %d)"},
                          {&d.TriangleAnalysis, "Τρίγωνα %d από %d (κλειστά %d)"},
                          {&d.BreaklineAnalysis, "ΓΑΚ %d από %d (κλειστές %d)"},
                          {&d.BoundaryAnalysis, "Όρια %d από %d (κλειστά %d)"}}) {
        text(*a, 1, a->Invalid, fmt);
        text(*a, 3, a->Rejected, fmt);
    }
}

// ---- texts ----

int32_t TValidationRepair::LineKind(int64_t Key, int32_t Class) const
{
    TValidationData& d = ValidationData();
    const int32_t r = RecordOf(Key, Class);
    if (Class == icBreakline && r >= 0 && r < static_cast<int32_t>(d.Breaklines.size()))
        return d.Breaklines[static_cast<size_t>(r)].POBType;
    if (Class == icBoundary && r >= 0 && r < static_cast<int32_t>(d.Boundaries.size()))
        return d.Boundaries[static_cast<size_t>(r)].POBType;
    return -1;
}

std::string TValidationRepair::ClassString(int64_t Key, int32_t Class, TPhraseForm Form) const
{
    static const char* const Phrases[3][7] = {
        {"το σημείο", "το τρίγωνο", "η πλευρά", "η ΓΑΚ", "η περίμετρος", "η όαση", "η άγνωστη γραμμή"},
        {"το σημείο", "το τρίγωνο", "την πλευρά", "την ΓΑΚ", "την περίμετρο", "την όαση", "την άγνωστη γραμμή"},
        {"στο σημείο", "στο τρίγωνο", "στην πλευρά", "στην ΓΑΚ", "στην περίμετρο", "στην όαση",
         "στην άγνωστη γραμμή"}};
    const auto form = static_cast<size_t>(Form);
    auto phrase = [&](size_t column) { return TranslateText(Phrases[form][column]); };
    switch (Class) {
    case icPoint: return phrase(0) + " " + PointDisplayName(Ground, static_cast<int32_t>(Key));
    case icTriangle: return phrase(1) + " " + std::to_string(Key);
    case icEdge: return phrase(2) + " " + std::to_string(Key);
    case icBreakline:
    case icBoundary: {
        int32_t r = 0, v = 0;
        UnpackLineItem(Key, r, v);
        const int32_t kind = LineKind(Key, Class);
        const size_t column = Class == icBreakline ? (kind == pobBreakline ? 3 : 6) : (kind == pobPerimeter ? 4 : 5);
        return phrase(column) + " " + std::to_string(r) + " (" + TranslateText("τμήμα") + " " + std::to_string(v) +
               ")";
    }
    default: return {};
    }
}

std::string TValidationRepair::ItemText(int64_t Key, int32_t Class) const
{
    switch (Class) {
    case icPoint: return TranslateTextFmt("Σημείο %s", {PointDisplayName(Ground, static_cast<int32_t>(Key))});
    case icTriangle: return TranslateTextFmt("Τρίγωνο %s", {std::to_string(Key)});
    case icEdge: return TranslateTextFmt("Πλευρά %s", {std::to_string(Key)});
    case icBreakline:
    case icBoundary: {
        const std::string r = std::to_string(RecordOf(Key, Class));
        const int32_t kind = LineKind(Key, Class);
        if (Class == icBreakline)
            return TranslateTextFmt(kind == pobBreakline ? "ΓΑΚ %s" : "Άγνωστη γραμμή %s", {r});
        if (kind == pobOasis)
            return TranslateTextFmt("Όαση %s", {r});
        if (kind == pobPerimeter)
            return TranslateTextFmt("Περίμετρος %s", {r});
        return {};
    }
    default: return {};
    }
}

std::string TValidationRepair::ItemString(int64_t Index, int32_t Class) const
{
    if (Class == icBreakline || Class == icBoundary) {
        const int64_t key = PackLineItem(static_cast<int32_t>(Index), 0);
        const std::string r = std::to_string(Index);
        if (Class == icBreakline)
            return TranslateTextFmt(LineKind(key, Class) == pobBreakline ? "ΓΑΚ %s" : "Άγνωστη γραμμή %s", {r});
        return TranslateTextFmt(LineKind(key, Class) == pobPerimeter ? "Περίμετρος %s" : "Όαση %s", {r});
    }
    return ItemText(Index, Class);
}

std::string TValidationRepair::ErrorMessage(const tnTEvent& E) const
{
    auto phrase = [&](TPhraseForm f) { return ClassString(E.ItemIndex, E.ItemClass, f); };
    auto name = [&] { return PointDisplayName(Ground, static_cast<int32_t>(E.ItemIndex)); };
    const auto acc = TPhraseForm::Accusative, loc = TPhraseForm::Locative, nom = TPhraseForm::Nominative;
    std::string m;
    switch (E.EventSubClass) {
    case 101: m = TranslateText("Εξαιρέθηκε από τον χρήστη"); break;
    case 200: m = TranslateTextFmt("Σχεδόν ταυτίζεται με %s", {phrase(acc)}); break;
    case 201: m = TranslateTextFmt("Βρίσκεται σχεδόν πάνω %s", {phrase(loc)}); break;
    case 202: m = TranslateText("Βρίσκεται δυσανάλογα μακριά από τα υπόλοιπα σημεία"); break;
    case 204: m = TranslateText("Δεν αναφέρεται σε κανένα τρίγωνο"); break;
    case 300: m = TranslateTextFmt("%s δεν έχει οριστεί", {phrase(nom)}); break;
    case 301: m = TranslateTextFmt("Δύο κορυφές αναφέρονται στο ίδιο σημείο (%s)", {name()}); break;
    case 302: m = TranslateTextFmt("Όλες οι κορυφές αναφέρονται στο ίδιο σημείο (%s)", {name()}); break;
    case 303:
        m = TranslateTextFmt("Δύο πλευρές αναφέρονται στην ίδια ευθεία (%d)", {static_cast<int>(E.ItemIndex)});
        break;
    case 304:
        m = TranslateTextFmt("Όλες οι πλευρές αναφέρονται στην ίδια ευθεία (%d)", {static_cast<int>(E.ItemIndex)});
        break;
    case 305:
        m = TranslateTextFmt("Αναφέρει ως εγγύς δύο φορές το ίδιο τρίγωνο (%d)", {static_cast<int>(E.ItemIndex)});
        break;
    case 306: m = TranslateTextFmt("Αναφέρεται σε σημείο που έχει εξαιρεθεί (%s)", {name()}); break;
    case 307: m = TranslateTextFmt("Αναφέρεται σε σημείο που έχει απορριφθεί (%s)", {name()}); break;
    case 308: m = TranslateText("Αντιφατική διασύνδεση σημείων"); break;
    case 309: m = TranslateText("Αντιφατική διασύνδεση πλευρών"); break;
    case 310: m = TranslateText("Αντιφατική διασύνδεση τριγώνων"); break;
    case 311: m = TranslateTextFmt("Άγνωστος τύπος γραμμής εδάφους (%d)", {E.ValueAsInteger}); break;
    case 312: m = TranslateTextFmt("Μη αποδεκτός αριθμός σημείων (%d)", {E.ValueAsInteger}); break;
    case 313: m = TranslateText("Περιβάλλεται από περίμετρο"); break;
    case 314: m = TranslateText("Περιβάλλεται από όαση"); break;
    case 315: m = TranslateTextFmt("Συνεχόμενη διπλή αναφορά %s", {phrase(loc)}); break;
    case 316: m = TranslateTextFmt("Διασταύρωση %s", {phrase(loc)}); break;
    case 317: m = TranslateTextFmt("Διασταύρωση %s με άλλο όριο", {phrase(loc)}); break;
    case 318: m = TranslateTextFmt("Ταυτίζεται με %s", {phrase(acc)}); break;
    case 321:
    case 324: m = TranslateTextFmt("Περνάει πάνω από %s", {phrase(acc)}); break;
    case 322:
    case 323:
    case 325:
    case 326: m = TranslateTextFmt("Τέμνεται από %s", {phrase(acc)}); break;
    case 328: m = TranslateTextFmt("Αναφέρεται στα ίδια σημεία με %s", {phrase(acc)}); break;
    case 329: m = TranslateText("Δεν είναι πλευρά του δικτύου τριγώνων"); break;
    default: break;
    }
    return UpperFirst(m);
}

std::string TValidationRepair::FindingText(const tnTEvent& E) const
{
    const char* letter = E.EventSubClass < 200 ? "H" : E.EventSubClass < 300 ? "W" : "E";
    return letter + std::to_string(E.EventClass) + std::to_string(E.EventSubClass) + " : " + ErrorMessage(E);
}

int32_t TValidationRepair::FindingImage(const tnTEvent& E) const
{
    if (NamedHasAction(E.ItemIndex, E.ItemClass))
        return 4;
    return E.EventSubClass < 200 ? 1 : E.EventSubClass < 300 ? 2 : 3;
}

// ---- preview ----

std::vector<TRepairActionRow> TValidationRepair::ActionList() const
{
    const TValidationData& d = ValidationData();
    std::vector<TRepairActionRow> rows;
    const std::string ground = TranslateText("Έδαφος");
    auto general = [&](const char* action) { rows.push_back({ground, TranslateText(action), false}); };
    auto sys = [&](int64_t index, int32_t cls, std::string action) {
        rows.push_back({ItemString(index, cls), std::move(action), true});
    };
    const auto acc = TPhraseForm::Accusative;
    if (RelinkChecked) {
        general("Επανασύνθεση δομής");
        for (size_t i = 0; i < d.Points.size(); ++i)
            if (d.Points[i].ActionSys == sysRemove)
                sys(static_cast<int64_t>(i), icPoint,
                    TranslateTextFmt("Απαλοιφή από %s",
                                     {ClassString(d.Points[i].ActionArg1, d.Points[i].ActionArg2, acc)}));
        auto erased = [&](const auto& table, int32_t cls) {
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].ActionSys == sysErase)
                    sys(static_cast<int64_t>(i), cls, TranslateText("Διαγραφή"));
        };
        erased(d.Edges, icEdge);
        erased(d.Triangles, icTriangle);
        erased(d.Breaklines, icBreakline);
        erased(d.Boundaries, icBoundary);
    }
    if (d.WrongTriangleOrientation)
        general("Διόρθωση προσανατολισμού τριγώνων");
    if (MergeChecked) {
        general("Συγχώνευση σημείων");
        for (size_t i = 0; i < d.Points.size(); ++i) {
            const tnTPoint& p = d.Points[i];
            if (p.ActionSys == sysMerge1 && p.ActionArg2 == 0)
                sys(static_cast<int64_t>(i), icPoint, TranslateText("Συγχώνευση με πολλαπλά σημεία"));
            else if (p.ActionSys == sysMerge1 || p.ActionSys == sysMerge2)
                sys(static_cast<int64_t>(i), icPoint,
                    TranslateTextFmt("Συγχώνευση με %s", {ClassString(p.ActionArg1, icPoint, acc)}));
        }
    }
    auto user = [&](const auto& table, int32_t cls) {
        for (size_t i = 0; i < table.size(); ++i) {
            const tnTRecord& r = table[i];
            if (r.Action == usrNone || HasActionSys(r.ActionSys))
                continue;
            const char* a = r.Action == usrDelete ? "Διαγραφή" : r.Action == usrEnable ? "Ενεργοποίηση" : "Απενεργοποίηση";
            rows.push_back({ItemString(static_cast<int64_t>(i), cls), TranslateText(a), false});
        }
    };
    // Edge choices are kept on their records but the repair applies none,
    // so none is previewed.
    user(d.Points, icPoint);
    user(d.Triangles, icTriangle);
    user(d.Breaklines, icBreakline);
    user(d.Boundaries, icBoundary);
    return rows;
}

// ---- repair ----

namespace {

// The vertex list of a rebuilt line: consecutive repeats collapse and, for
// a ring, a last vertex repeating the first goes; vertices that named no
// point (Broken) are dropped instead of being routed through another point.
std::vector<int32_t> RebuiltVertices(const std::vector<int32_t>& P, const std::vector<bool>& Broken, bool Ring)
{
    std::vector<int32_t> kept;
    for (size_t j = 0; j < P.size(); ++j)
        if (j >= Broken.size() || !Broken[j])
            kept.push_back(P[j]);
    std::vector<int32_t> out;
    const size_t n = kept.size();
    for (size_t j = 0; j < n; ++j) {
        const bool last = j + 1 == n;
        if (last && !Ring) {
            out.push_back(kept[j]);
        } else if (kept[j] != kept[last ? 0 : j + 1]) {
            out.push_back(kept[j]);
        }
    }
    return out;
}

template <class R>
void DropErased(std::vector<R>& Table)
{
    Table.erase(std::remove_if(Table.begin(), Table.end(), [](const R& r) { return r.ActionSys == sysErase; }),
                Table.end());
}

}  // namespace

void TValidationRepair::Relink()
{
    TValidationData& d = ValidationData();
    DropErased(d.Triangles);
    DropErased(d.Breaklines);
    DropErased(d.Boundaries);
    // Which vertices named no point, read from the lines before they go.
    const int32_t np = Ground.PointCount();
    auto broken = [&](const tnTRecord& r) {
        std::vector<bool> b;
        if (r.Index >= 0 && r.Index < Ground.POBCount())
            for (int32_t p : Ground.GetLine(r.Index).POBPointList) b.push_back(p < 0 || p >= np);
        return b;
    };
    std::vector<std::vector<bool>> brokenB, brokenR;
    for (const tnTBreakline& b : d.Breaklines) brokenB.push_back(broken(b));
    for (const tnTBoundary& b : d.Boundaries) brokenR.push_back(broken(b));

    Ground.TriangleList.clear();
    Ground.TriangleShading.clear();
    Ground.TriangleIntensity.clear();
    Ground.ClearTriangleEdges();
    Ground.ForgetAcross();
    Ground.POBList.clear();
    for (tnTTriangle& r : d.Triangles) {
        TTerrainTriangle& t = Ground.NewTriangle();
        r.Index = t.Index;
        t.Points = {r.P1, r.P2, r.P3};
    }
    auto rebuild = [&](tnTRecord& r, const std::vector<int32_t>& P, const std::vector<bool>& b, int32_t kind,
                       bool ring) {
        const int32_t l = Ground.NewLine(kind).Index;
        r.Index = l;
        for (int32_t p : RebuiltVertices(P, b, ring)) Ground.GetLine(l).NewPoint(Ground, p);
    };
    for (size_t i = 0; i < d.Breaklines.size(); ++i)
        rebuild(d.Breaklines[i], d.Breaklines[i].P, brokenB[i], pobBreakline, false);
    for (size_t i = 0; i < d.Boundaries.size(); ++i)
        rebuild(d.Boundaries[i], d.Boundaries[i].P, brokenR[i], d.Boundaries[i].POBType, true);
    Ground.SetVertexOrder();
    Ground.LinkTriangles();
    Ground.LinkPointsToTriangles();
    Ground.LinkPointsToLines();
    Ground.GenerateNormals();
}

void TValidationRepair::ReorderVertices()
{
    Ground.SetVertexOrder();
    Ground.GenerateNormals();
}

void TValidationRepair::Merge()
{
    TValidationData& d = ValidationData();
    const auto np = static_cast<int32_t>(std::min<size_t>(d.Points.size(), static_cast<size_t>(Ground.PointCount())));
    std::vector<int32_t> target(static_cast<size_t>(np), -1);
    for (int32_t i = 0; i < np; ++i)
        if (d.Points[static_cast<size_t>(i)].ActionSys == sysMerge2) {
            const int32_t t = MergeTarget(i);
            if (t != i && t >= 0 && t < np)
                target[static_cast<size_t>(i)] = t;
        }
    for (int32_t i = 0; i < np; ++i) {
        const int32_t t = target[static_cast<size_t>(i)];
        if (t < 0)
            continue;
        TTerrainPoint& P = Ground.GetPoint(i);
        TTerrainPoint& T = Ground.GetPoint(t);
        if (T.FName.empty())
            T.SetName(Ground, P.FName);
        else if (!P.FName.empty())
            T.SetName(Ground, T.FName + " (" + P.FName + ")");
        if (std::fabs(T.Z()) <= 1e-12 && std::fabs(P.Z()) > 1e-12)
            T.SetZ(Ground, P.Z());
        P.Flags.SetDeleted(true);
    }
    auto moved = [&](int32_t& p) {
        if (p >= 0 && p < np && target[static_cast<size_t>(p)] >= 0)
            p = target[static_cast<size_t>(p)];
    };
    for (TTerrainTriangleEdge& e : Ground.TriangleEdges())
        for (int32_t& p : e.Points) moved(p);
    for (TTerrainTriangle& t : Ground.TriangleList)
        for (int32_t& p : t.Points) moved(p);
    for (TTerrainLine& l : Ground.POBList)
        for (int32_t& p : l.POBPointList) moved(p);
}

void TValidationRepair::Repair()
{
    TValidationData& d = ValidationData();
    if (RelinkChecked)
        Relink();
    if (d.WrongTriangleOrientation)
        ReorderVertices();
    if (MergeChecked)
        Merge();
    const auto np = static_cast<int32_t>(std::min<size_t>(d.Points.size(), static_cast<size_t>(Ground.PointCount())));
    for (int32_t i = 0; i < np; ++i) {
        const tnTPoint& r = d.Points[static_cast<size_t>(i)];
        if (r.ActionSys == sysMerge1 && MergeChecked)
            continue;
        TTerrainPoint& p = Ground.GetPoint(i);
        if (r.Action == usrDelete)
            p.Flags.SetDeleted(true);
        else if (r.Action == usrEnable)
            p.SetEnabled(true);
        else if (r.Action == usrDisable)
            p.SetEnabled(false);
    }
    for (const tnTTriangle& r : d.Triangles)
        if (r.Action == usrDelete && r.Index >= 0 && r.Index < Ground.TriangleCount())
            Ground.GetTriangle(r.Index).Flags.SetDeleted(true);
    auto lines = [&](const auto& table) {
        for (const tnTRecord& r : table)
            if (r.Action == usrDelete && r.Index >= 0 && r.Index < Ground.POBCount())
                Ground.GetLine(r.Index).Flags.SetDeleted(true);
    };
    lines(d.Breaklines);
    lines(d.Boundaries);
    Ground.LinkPointsToTriangles();
    Ground.LinkPointsToLines();
    Ground.PerformDelete();
}

}  // namespace vialtro

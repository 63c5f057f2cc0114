/*
 * Keeps a road set's diagrams in one list and serves other code by diagram code, so that callers
 * need not hold a diagram themselves. Lookups walk the list and take the first match, and a
 * missing diagram becomes a null, a fallback or an empty result. The fixed table of kinds supplies
 * names and default values, from which the standard diagrams that are absent get built. Saving
 * writes a header and then the diagrams in list order; loading merges them back by code.
 * Registration gives the project a factory for these sets and a readable title for their stored
 * blocks.
 */
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/foreign_blocks.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "road/road.h"

#include <array>
#include <limits>

namespace vialtro {

namespace {

// One row of the kind table. Default has a meaning only where HasDefault is true; the 0 in the
// other rows is a filler that DiagramKindDefault does not hand out.
struct RKindKeys {
    const char* Full;
    const char* Medium;
    const char* Short;
    bool HasDefault;
    double Default;
};

// The table index is the code minus FirstKind: code -7 is row 0, code 0 is row 7 and code 16 is
// row 23. A row added or removed in the middle would shift the kinds after it.
constexpr int32_t FirstKind = -7;
constexpr int32_t LastKind = 16;

// By code from -7 to 16.
constexpr std::array<RKindKeys, LastKind - FirstKind + 1> KindKeys = {{
    {"Διάγραμμα επικλίσεων υφιστ. αριστερά", "επικλίσεων υφιστ. αριστερά", "Επίκλ. Υφιστ. αριστερά", true, -2},
    {"Διάγρ. απαιτ. πλευρ. ελ. χώρου αριστερά", "απαιτ. πλ. ελ. χώρου αριστερά", "Πλ. ελ. χώρος αριστερά", false, 0},
    {"Διάγραμμα υφ. δρόμου αριστερά", "υφ. δρόμου αριστερά", "Υφ. δρόμος αριστερά", true, 3},
    {"Διάγραμμα επικλίσεων αριστερά", "επικλίσεων αριστερά", "Επίκλιση αριστερά", true, -2.5},
    {"Διάγραμμα πλάτους καταστρώματος αριστερά", "πλάτους καταστρώματος αριστερά", "Κατάστρωμα αριστερά", true, 4.5},
    {"Διάγραμμα πλάτους οδοστρώματος αριστερά", "πλάτους οδοστρώματος αριστερά", "Οδόστρωμα αριστερά", true, 3.75},
    {"Διάγραμμα Δx αριστερού ημιάξονα", "Δx αριστερού ημιάξονα", "Αριστερός ημιάξονας", true, 1.2},
    {"Διάγραμμα ερυθράς μηκοτομής", "ερυθράς μηκοτομής", "Υψ. μηκοτομής", true, 2},
    {"Διάγραμμα Δx δεξιού ημιάξονα", "Δx δεξιού ημιάξονα", "Δεξιός ημιάξονας", true, 1.2},
    {"Διάγραμμα πλάτους οδοστρώματος δεξιά", "πλάτους οδοστρώματος δεξιά", "Οδόστρωμα δεξιά", true, 3.75},
    {"Διάγραμμα πλάτους καταστρώματος δεξιά", "πλάτους καταστρώματος δεξιά", "Κατάστρωμα δεξιά", true, 4.5},
    {"Διάγραμμα επικλίσεων δεξιά", "επικλίσεων δεξιά", "Επίκλιση δεξιά", true, -2.5},
    {"Διάγραμμα υφ. δρόμου δεξιά", "υφ. δρόμου δεξιά", "Υφ. δρόμος δεξιά", true, 3},
    {"Διάγρ. απαιτ. πλευρ. ελ. χώρου δεξιά", "απαιτ. πλ. ελ. χώρου δεξιά", "Πλευρ. ελ. χώρος δεξιά", false, 0},
    {"Διάγραμμα επικλίσεων υφιστ. δεξιά", "επικλίσεων υφιστ. δεξιά", "Επίκλ. Υφιστ. δεξιά", true, -2},
    {"", "", "", false, 0},
    {"", "", "", false, 0},
    {"Διάγραμμα Δx κύριου άξονα", "Δx κύριου άξονα", "Κύριος άξονας", true, 0},
    {"Διάγραμμα εδάφους μηκοτομής", "εδάφους μηκοτομής", "Εδάφος μηκοτομής", false, 0},
    {"Διάγραμμα εγκάρσιας κλίσης εδάφους", "εγκάρσιας κλίσης εδάφους", "Εγκάρσια κλίση", false, 0},
    {"", "", "", false, 0},
    {"", "", "", false, 0},
    {"Διάγραμμα καμπυλότητας", "καμπυλότητας", "Καμπυλότητα", false, 0},
    {"Διάγραμμα υπερύψωσης", "υπερύψωσης", "Υπερύψωση", true, 0},
}};

// The codes here are those with HasDefault set in the table. A code added without a default there
// would get a flat diagram at 0 from MakeDefaults.
constexpr std::array<int32_t, 15> DefaultOrder = {0, 10, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -7, 7, 16};

// An empty key skips the translation, so codes without a kind keep empty names.
std::string Translated(const char* key) { return *key ? TranslateText(key) : std::string(); }

// The bytes of a Greek letter in UTF-8 lie outside a to z and pass unchanged, so Greek names must
// match exactly, case included.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameUpperAscii(std::string_view a, std::string_view b)
{
    // Comparing the sizes first lets the loop index both strings by the same i.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

}  // namespace

const TDiagramKindNames& DiagramKindNames(int32_t code)
{
    // The names of the language of the first use.
    static const std::array<TDiagramKindNames, KindKeys.size()> names = [] {
        // Built once and then shared, because callers receive references that must outlive the
        // call. A later change of language does not reach these strings.
        std::array<TDiagramKindNames, KindKeys.size()> n;
        for (size_t i = 0; i < KindKeys.size(); ++i)
            n[i] = {Translated(KindKeys[i].Full), Translated(KindKeys[i].Medium), Translated(KindKeys[i].Short)};
        return n;
    }();
    // An out-of-range code also needs an object that lives on, since the function returns a
    // reference.
    static const TDiagramKindNames none;
    if (code < FirstKind || code > LastKind)
        return none;
    return names[static_cast<size_t>(code - FirstKind)];
}

const std::string& DiagramPairName(int32_t leftCode)
{
    // By the left code, -1 to -7.
    static const std::array<std::string, 7> names = [] {
        constexpr std::array<const char*, 7> keys = {
            "Διαγράμματα Δx ημιαξόνων",           "Διαγράμματα πλάτους οδοστρώματος",
            "Διαγράμματα πλάτους καταστρώματος", "Διαγράμματα επικλίσεων",
            "Διαγράμματα υφ.Δρόμου",              "Διαγράμματα απαιτ. πλευρ ελ. χώρου",
            "Διαγράμματα επικλίσεων υφιστάμενου"};
        std::array<std::string, 7> n;
        for (size_t i = 0; i < keys.size(); ++i)
            n[i] = TranslateText(keys[i]);
        return n;
    }();
    static const std::string none;
    // The left code is turned into an index: -1 gives 0 and -7 gives 6.
    return leftCode >= -7 && leftCode <= -1 ? names[static_cast<size_t>(-leftCode - 1)] : none;
}

const std::string& UserDiagramWord()
{
    static const std::string word = TranslateText("γενικής χρήσης");
    return word;
}

const std::string& StraightsAndCurvesDiagramName()
{
    static const std::string name = TranslateText("Διάγραμμα ευθυγραμμιών καμπυλών");
    return name;
}

// On false the value is left as the caller set it, both for a code outside the table and for a
// kind without a default.
bool DiagramKindDefault(int32_t code, double& value)
{
    if (code < FirstKind || code > LastKind)
        return false;
    const RKindKeys& k = KindKeys[static_cast<size_t>(code - FirstKind)];
    if (k.HasDefault)
        value = k.Default;
    return k.HasDefault;
}

TDiagrammata::TDiagrammata(TProject* aProject, std::string aName)
    : TRoadSetDiagrams(nullptr), Project(aProject), Name(std::move(aName))
{
}

TDiagramma* TDiagrammata::GetDiagramma(int32_t index) const
{
    return index >= 0 && index < Count() ? Diags[static_cast<size_t>(index)].get() : nullptr;
}

// For a Code of 100 or more the number passed in is just a request for a user diagram: with
// CurCode at 105, asking for 100 or for 300 gives 105 and moves CurCode to 106. Callers must read
// the code from the returned diagram.
TDiagramma& TDiagrammata::NewDiagramma(int32_t Code, const std::string& aName)
{
    auto d = std::make_unique<TDiagramma>(this);
    if (Code >= 100)
        d->Code = CurCode++;
    else
        d->Code = Code;
    d->Name = aName;
    Diags.push_back(std::move(d));
    // The reference survives later growth of the list, because the vector moves the owning
    // pointers and not the diagrams.
    return *Diags.back();
}

// A code of 100 or more that is not in the list goes through NewDiagramma and so gets the next
// free number, not the one asked for.
TDiagramma& TDiagrammata::ReNewDiagramma(int32_t Code, const std::string& aName)
{
    if (TDiagramma* d = DiagrammaByCode(Code)) {
        // The existing object is reused, so pointers to the diagram itself stay valid while its
        // points go.
        d->ClearPoints();
        d->Name = aName;
        return *d;
    }
    return NewDiagramma(Code, aName);
}

// NewDiagramma accepts a code that is already taken, so duplicates are possible; the earliest in
// the list wins.
TDiagramma* TDiagrammata::DiagrammaByCode(int32_t Code) const
{
    for (const auto& d : Diags)
        if (d->Code == Code)
            return d.get();
    return nullptr;
}

// Destroys the first diagram of the code, which leaves pointers to it dangling. A second one with
// the same code would remain and be found next.
bool TDiagrammata::DeleteDiagram(int32_t Code)
{
    for (auto it = Diags.begin(); it != Diags.end(); ++it)
        if ((*it)->Code == Code) {
            Diags.erase(it);
            return true;
        }
    return false;
}

bool TDiagrammata::CopyDiagramTo(int32_t Code, TRoadSetDiagrams& Dst) const
{
    const TDiagramma* src = DiagrammaByCode(Code);
    auto* dst = dynamic_cast<TDiagrammata*>(&Dst);
    // The check against this set matters: ReNewDiagramma would empty the source's own points
    // before they were copied.
    if (!src || !dst || dst == this)
        return false;
    TDiagramma& copy = dst->ReNewDiagramma(Code, src->Name);
    src->CopyPointsTo(copy);
    return true;
}

TDiagramma* TDiagrammata::DiagrammaByName(std::string_view aName) const
{
    for (const auto& d : Diags)
        if (SameUpperAscii(d->Name, aName))
            return d.get();
    return nullptr;
}

// A missing diagram and a station where the diagram has no value both give defValue, so the caller
// cannot tell them apart.
double TDiagrammata::DiagValueAt(int32_t Code, double kmAA, double defValue) const
{
    const TDiagramma* d = DiagrammaByCode(Code);
    if (!d)
        return defValue;
    const double v = d->ValueAt(kmAA);
    return v == Undefined ? defValue : v;
}

// Diagrams already present are not touched, so a repeated call adds nothing. A new one is level:
// both points carry the same value, such as 3.75 for codes 2 and -2.
void TDiagrammata::MakeDefaults(double kmAA_A, double kmAA_T, const std::string& mes)
{
    for (int32_t code : DefaultOrder) {
        if (DiagrammaByCode(code))
            continue;
        double value = 0;
        DiagramKindDefault(code, value);
        TDiagramma& d = NewDiagramma(code, DiagramKindNames(code).Full + mes);
        d.AddPoint(-1, kmAA_A, value, 0);
        d.AddPoint(-1, kmAA_T, value, 0);
    }
}

double TDiagrammata::UpdateDefaults(const std::string& mes)
{
    // The limits start crossed over, so the first diagram with points replaces both. Diagrams over
    // 0 to 500 and 100 to 800 give 0 to 800 and a returned middle of 400.
    double a = 1e9, t = -1e9;
    bool any = false;
    for (const auto& d : Diags) {
        if (d->Count() == 0)
            continue;
        any = true;
        // The first and last points are taken as the ends of the diagram, which relies on the
        // points being in order of X.
        a = std::min(a, d->iPoint(0)->X);
        t = std::max(t, d->iPoint(-1)->X);
    }
    if (!any) {
        // With no points anywhere the defaults span a range wide enough for practical stations,
        // and the returned middle is 0.
        a = -1e9;
        t = 1e9;
    }
    MakeDefaults(a, t, mes);
    return (a + t) / 2;
}

void TDiagrammata::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    // LoadFromStream reads these three fields in the same order and width; both must change
    // together.
    w.Int32(Count());
    w.Int32(CurCode);
    w.UInt32(RoadSetID);
    StreamEndRecord(St);
    for (const auto& d : Diags)
        d->SaveToStream(St);
}

void TDiagrammata::LoadFromStream(TStream& St, bool Overwrite)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    // Stays -1 when the header is incomplete, so the loop below does not run and the set keeps
    // what it had.
    int32_t count = -1;
    {
        TFieldReader r(St, length);
        // Read into locals first, so a short record cannot leave CurCode and RoadSetID half
        // replaced. A complete one replaces both even when Overwrite is false.
        const int32_t n = r.Int32();
        const int32_t cur = r.Int32();
        const uint32_t id = r.UInt32();
        if (r.Complete()) {
            count = n;
            CurCode = cur;
            RoadSetID = id;
        }
        StreamEndRecord(St);
    }
    // Each diagram takes at least its header record: the count is believed
    // only as far as diagrams follow.
    for (int32_t i = 0; i < count; ++i) {
        auto d = std::make_unique<TDiagramma>(this);
        // A diagram that fails to load ends the reading; those added before it stay.
        if (!d->LoadFromStream(St))
            break;
        // The search covers diagrams added earlier in this loop too. If the stream holds a code
        // twice, the later one wins with Overwrite and the earlier one without.
        const auto existing = std::find_if(Diags.begin(), Diags.end(),
                                           [&](const auto& e) { return e->Code == d->Code; });
        if (existing != Diags.end()) {
            if (!Overwrite)
                continue;
            // The replacement goes to the end of the list rather than into the old position, and
            // the old object is destroyed.
            Diags.erase(existing);
        }
        Diags.push_back(std::move(d));
    }
}

void TDiagrammata::Load(TKesFile& AF, const std::string& aName, bool Overwrite)
{
    // The container takes block names in UTF-8 and stores them in the
    // Greek code page itself.
    if (AF.FindEntry(aName) < 0)
        return;
    TRecordStream s(AF, aName);
    LoadFromStream(s, Overwrite);
}

void TDiagrammata::Save(TKesFile& archive, const std::string& blockName)
{
    TRecordStream s = TRecordStream::CreateNew(archive, blockName);
    SaveToStream(s);
    s.Close();
}

double TDiagrammata::StartKilometer() const
{
    if (!Project || !Project->Manager)
        return 0;
    // Looked up on each call, so a changed start chainage is seen at once. The id is stored
    // unsigned and cast back to the signed form that SetRoadSetId received.
    const TRoadSet* rs = Project->Manager->RoadSetById(static_cast<int32_t>(RoadSetID));
    return rs ? rs->Options.StartKilometer : 0;
}

const TRoad* TDiagrammata::Road() const
{
    if (!Project || !Project->Horiz)
        return nullptr;
    return dynamic_cast<const TRoad*>(Project->Horiz->RoadByRoadSetId(static_cast<int32_t>(RoadSetID)));
}

// An empty result can mean no diagram or a diagram without points; HasDiagram tells which. The
// third value of a point, its R, is not passed on.
std::vector<TRealPoint> TDiagrammata::DiagramPoints(int32_t Code) const
{
    std::vector<TRealPoint> points;
    if (const TDiagramma* d = DiagrammaByCode(Code))
        for (const TDiagrammaPoint& p : d->Points())
            points.push_back({p.X, p.Y});
    return points;
}

double TDiagrammata::ValueAt(int32_t Code, double Station) const
{
    const TDiagramma* d = DiagrammaByCode(Code);
    return d ? d->ValueAt(Station) : Undefined;
}

// A point for a missing diagram is dropped silently, so ResetDiagram has to come first for a
// standard code.
void TDiagrammata::AddDiagramPoint(int code, double x, double y, double r)
{
    if (TDiagramma* d = DiagrammaByCode(code))
        d->AddPoint(-1, x, y, r);
}

// Without a diagram the result is -1 and slope keeps the caller's value.
int TDiagrammata::PolySlopeAt(int code, double x, double& slope) const
{
    const TDiagramma* d = DiagrammaByCode(code);
    return d ? d->PolySlopeAt(x, slope) : -1;
}

std::vector<TRealPoint> TDiagrammata::StraightLines(int code) const
{
    std::vector<TRealPoint> points;
    if (const TDiagramma* d = DiagrammaByCode(code))
        for (const TDiagrammaPoint* p : d->FindStraightLines())
            points.push_back({p->X, p->Y});
    return points;
}

// The clone starts with just the project and the name; AssignTo fills in the diagrams, the counter
// and the road set id.
std::unique_ptr<TCloneable> TDiagrammata::NewClone(TCloneable*) const
{
    return std::make_unique<TDiagrammata>(Project, Name);
}

void TDiagrammata::AssignTo(TCloneable& clone) const
{
    auto* target = dynamic_cast<TDiagrammata*>(&clone);
    // Assigning a set to itself must stop here, since the clear below would destroy the diagrams
    // about to be copied.
    if (!target || target == this)
        return;
    target->Diags.clear();
    target->CurCode = CurCode;
    target->RoadSetID = RoadSetID;
    for (const auto& d : Diags) {
        // Each copy is constructed with the target as its set, so the two sets share no diagram
        // objects.
        auto copy = std::make_unique<TDiagramma>(target);
        d->CopyTo(*copy);
        target->Diags.push_back(std::move(copy));
    }
}

void RegisterDiagrams(TProjectModelRegistry& registry)
{
    // The new set has no name and a road set id of 0 until SetRoadSetId is called.
    registry.Diagrams = [](TProject& project) -> std::unique_ptr<TRoadSetDiagrams> {
        return std::make_unique<TDiagrammata>(&project);
    };
    registry.BlockParts.push_back([](const TProject& project, const std::string& name) {
        const std::string prefix = "UniDiagrams ";
        // At most nine characters may follow the prefix, so the largest number is 999999999, which
        // std::stoi can hold in an int. An empty result means the block is not one of these.
        if (!BlockNameMatches(name, prefix + "#") || name.size() > prefix.size() + 9)
            return std::string();
        return TranslateTextFmt("Τα διαγράμματα της οδού %s",
                                {project.RoadSetWords(std::stoi(name.substr(prefix.size())))});
    });
    // The plan roads build their diagrams in these sets.
    RegisterRoadDiagrams();
}

}  // namespace vialtro

/*
 * Holds one typical section as two lists of parts, Odostrosies and Pranh, plus three EpilSxedia,
 * and edits, compares, clones, saves and loads them as a whole. Parts and defaults are tied
 * together by id, so lookups by id carry most of the work and ids have to be settled before links
 * are made. Level edits run over the Odostrosies in step, so that a level index means the same in
 * each of them. Load reads the header and then the parts from the stream, and InitAfterLoad
 * afterwards pairs the Odostrosies and repairs defaults that name no usable part. The dependents
 * queries walk levels from a point's own level onward.
 */
#include "sections/typical/typ_typikh.h"

#include "core/translate.h"
#include "geometry/dependent_module.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "sections/typical/typ_records.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// An absolute tolerance, the same for small and large values: 2.000005 and 2 count as equal,
// 2.00002 and 2 do not.
constexpr double SameTolerance = 1e-5;

// A NaN on either side compares as different, even from another NaN.
bool Near(double a, double b) { return std::fabs(a - b) <= SameTolerance; }

// Written in the reserved words of the header; any other value read there
// is an older record's default id.
constexpr int32_t ReservedWord = -98765;

// Lets a reserved word override the default id read just before it. With def at 3, a stored 5
// makes it 5, while a stored -98765 leaves it 3.
void ReadReplacing(TRecordReader& r, int32_t& def)
{
    // Starts as the reserved word, so a read that leaves it untouched changes nothing in def.
    int32_t word = ReservedWord;
    r.Int32(word);
    if (word != ReservedWord)
        def = word;
}

// The cast is unchecked: T must be the type of the parts that this list holds. The first part with
// the id wins, and nullptr means that there is none.
template <class T>
T* ById(const TTypRootList& list, int32_t id)
{
    for (TTypRoot* part : list)
        if (part->id == id)
            return static_cast<T*>(part);
    return nullptr;
}

// The order of the six fields is the stored format and has to stay the mirror of WriteAxisRef.
void ReadAxisRef(TRecordReader& r, TDAxisRefRec& a)
{
    r.Double(a.Dy);
    r.Int32(a.YDiag);
    r.Int32(a.YApoDiag);
    r.Double(a.Dx);
    r.Int32(a.XDiag);
    r.Int32(a.XApoDiag);
}

// A field added, dropped or moved here needs the same change in ReadAxisRef, or the fields after
// it are read into the wrong members.
void WriteAxisRef(TFieldWriter& w, const TDAxisRefRec& a)
{
    w.Double(a.Dy);
    w.Int32(a.YDiag);
    w.Int32(a.YApoDiag);
    w.Double(a.Dx);
    w.Int32(a.XDiag);
    w.Int32(a.XApoDiag);
}

// The id of the first part that fits, or def when none does.
template <class T, class Fits>
int32_t FirstId(const TTypRootList& list, int32_t def, Fits fits)
{
    // The list order decides between several parts that fit. The caller answers for T, as the cast
    // is not checked.
    for (TTypRoot* part : list)
        if (fits(*static_cast<T*>(part)))
            return part->id;
    return def;
}

}  // namespace

// The id keeps the blocks of several sections under one descriptor apart: "A" with id 5 gives
// "A_Typikh5".
std::string TypikhBlockName(std::string_view descriptor, int32_t id)
{
    return std::string(descriptor) + "_Typikh" + std::to_string(id);
}

// The three EpilSxedia exist from construction on, and the other methods use them without a null
// check.
TTypikh::TTypikh(TCloneable* aOwner) : TTypikhLookup(aOwner)
{
    for (int32_t position = 1; position <= 3; ++position)
        EpilSxedia[static_cast<size_t>(position - 1)] = NewEpilSxedia(position);
    // The three axes differ just in XDiag; the remaining references start out alike.
    static constexpr int32_t xDiag[] = {-1, 1, 10};
    for (size_t i = 0; i < 3; ++i) {
        AxesRef[i].YDiag = 0;
        AxesRef[i].YApoDiag = 1;
        AxesRef[i].XApoDiag = 1;
        AxesRef[i].XDiag = xDiag[i];
    }
}

// Builds the part for a position counted from 1: position 2 gives Klados 2 and a name that ends in
// K2. The result is not in Odostrosies, so loops over that list do not reach it.
std::unique_ptr<TTypOdostrosia> TTypikh::NewEpilSxedia(int32_t position)
{
    auto o = std::make_unique<TTypOdostrosia>(this);
    o->id = EpilSxediaId(position);
    o->Side = 3;
    o->Klados = position;
    o->Name = "Sel.Drawings Odostr K" + std::to_string(position);
    // Needs the id set above, since the Ependysh refers to its own part by that id.
    o->Ependysh->Ref.OdoId = o->id;
    o->NewLevel(-1);
    return o;
}

void TTypikh::RefreshAllNames()
{
    FName = TranslateText(FName);
    for (TTypRoot* o : Odostrosies)
        static_cast<TTypOdostrosia*>(o)->RefreshAllNames();
    for (TTypRoot* p : Pranh)
        static_cast<TTypPranes*>(p)->RefreshAllNames();
}

TTypOdostrosia* TTypikh::Odostrosia(int32_t i) const { return static_cast<TTypOdostrosia*>(Odostrosies.Item(i)); }

// Counts just the parts on the given side, with side 0 taking them all. With sides 1, 2, 1, 2 in
// the list, index 1 on side 2 is the fourth part.
TTypOdostrosia* TTypikh::Odostrosia(int32_t index, int32_t side) const
{
    int32_t n = 0;
    for (TTypRoot* part : Odostrosies) {
        auto* o = static_cast<TTypOdostrosia*>(part);
        // n grows only when the side fits, because the && skips the increment otherwise.
        if ((side == 0 || o->Side == side) && n++ == index)
            return o;
    }
    return nullptr;
}

// The sign of the id chooses where to look: positive ids are in Odostrosies, ids below -1 among
// the EpilSxedia. The ids 0 and -1 name nothing and give nullptr.
TTypOdostrosia* TTypikh::OdostrosiaById(int32_t id) const
{
    if (id > 0)
        return ById<TTypOdostrosia>(Odostrosies, id);
    for (const auto& e : EpilSxedia)
        if (id < -1 && e->id == id)
            return e.get();
    return nullptr;
}

TTypPranes* TTypikh::Pranes(int32_t i) const { return static_cast<TTypPranes*>(Pranh.Item(i)); }

// The index runs within one kind, from 0 to PranhCount(kind) - 1; beyond that the result is
// nullptr.
TTypPranes* TTypikh::Pranes(int32_t index, int32_t kind) const
{
    int32_t n = 0;
    for (TTypRoot* part : Pranh) {
        auto* p = static_cast<TTypPranes*>(part);
        if (p->Kind == kind && n++ == index)
            return p;
    }
    return nullptr;
}

TTypPranes* TTypikh::PranesById(int32_t id) const { return ById<TTypPranes>(Pranh, id); }

int32_t TTypikh::PranhCount(int32_t kind) const
{
    int32_t n = 0;
    for (TTypRoot* part : Pranh)
        n += static_cast<TTypPranes*>(part)->Kind == kind ? 1 : 0;
    return n;
}

// The catalogue belongs to the owner. Callers must expect nullptr, which comes back when there is
// no owner or it is not a TTypikhOwner.
TErgasies* TTypikh::Ergasies() const
{
    const auto* owner = dynamic_cast<const TTypikhOwner*>(Owner);
    return owner ? owner->TypErgasies() : nullptr;
}

// The list takes the new part by raw pointer, and the reference returned is valid only while the
// part stays in the list.
TTypOdostrosia& TTypikh::NewOdostrosia(int32_t index, const std::string& name)
{
    auto* o = new TTypOdostrosia(this);
    o->Name = name;
    Odostrosies.Insert(index, o);
    // Read after Insert, so the Ependysh refers to the id that the part has once it is in the
    // list.
    o->Ependysh->Ref.OdoId = o->id;
    o->NewGenericLevel();
    return *o;
}

TTypPranes& TTypikh::NewPranes(int32_t index, const std::string& name)
{
    auto* p = new TTypPranes(this);
    p->Name = name;
    Pranh.Insert(index, p);
    return *p;
}

// The first Odostrosia speaks for them all, as SetPaxos writes the same value to each. A missing
// part or level gives 0.
double TTypikh::Paxos(int32_t i) const
{
    const TTypOdostrosia* o = Odostrosia(0);
    const TTypLevel* l = o ? o->Level(i) : nullptr;
    return l ? l->Paxos : 0;
}

// Parts that have no level i are passed over, so they may have different numbers of levels.
void TTypikh::SetPaxos(int32_t i, double v)
{
    for (TTypRoot* o : Odostrosies)
        if (TTypLevel* l = static_cast<TTypOdostrosia*>(o)->Level(i))
            l->Paxos = v;
}

// Reads the first Odostrosia alone, like Paxos; a missing level counts as false.
bool TTypikh::Eniaio(int32_t i) const
{
    const TTypOdostrosia* o = Odostrosia(0);
    const TTypLevel* l = o ? o->Level(i) : nullptr;
    return l && l->Eniaio;
}

void TTypikh::SetEniaio(int32_t i, bool v)
{
    for (TTypRoot* o : Odostrosies)
        if (TTypLevel* l = static_cast<TTypOdostrosia*>(o)->Level(i))
            l->Eniaio = v;
}

// Level indices start at 0 but are shown from 1, so index 0 is named with 1.
std::string TTypikh::GetLevelName(int32_t i) const { return TranslateTextFmt("Επίπεδο %d#CSEC#", {i + 1}); }

void TTypikh::NewLevelForAllOdos(int32_t i)
{
    for (TTypRoot* o : Odostrosies)
        static_cast<TTypOdostrosia*>(o)->NewLevel(i);
}

// Splits level i in each Odostrosia: a copy goes in below it and is hung from the axis point of
// the original. When the first module of both has eCode 2, the original takes another work and
// thickness, and the copy below keeps the old work.
void TTypikh::NewLevelAfterIndex(int32_t i)
{
    for (TTypRoot* part : Odostrosies) {
        auto* o = static_cast<TTypOdostrosia*>(part);
        TTypLevel* src = o->Level(i);
        if (!src)
            continue;
        TTypLevel* dst = o->NewLevel(i + 1);
        // Must come before the changes to src below, so that the copy receives the work src had
        // until now.
        o->CopyLevel(*src, *dst);
        TTypModule* srcFirst = src->Module(0);
        const TTypModule* dstFirst = dst->Module(0);
        if (srcFirst && dstFirst && srcFirst->eCode == 2 && dstFirst->eCode == 2) {
            // The top level has none above to follow, so it takes the first work of family 6.
            // Without a catalogue or such a work the codes stay, but the thickness still becomes
            // 0.2.
            if (i == 0) {
                const TErgasies* works = Ergasies();
                if (const TErgasiaItem* layer = works ? works->ErgasiaByFamily(6, 0) : nullptr) {
                    srcFirst->eCode = layer->eCode();
                    srcFirst->fCode = layer->fCode();
                }
                src->Paxos = 0.2;
            } else if (const TTypLevel* above = o->Level(i - 1)) {
                // A level further down continues the one above it. If that one has no module, only
                // its thickness is taken over.
                if (const TTypModule* aboveFirst = above->Module(0)) {
                    srcFirst->eCode = aboveFirst->eCode;
                    srcFirst->fCode = aboveFirst->fCode;
                }
                src->Paxos = above->Paxos;
            }
        }
        // Set after CopyLevel, as the copied axis point has to give way to one measured from src.
        // It also has to follow the change of src->Paxos: splitting a top level with eCode 2 puts
        // Dy at 0.2, not at the former thickness.
        TTypPoint& axis = *dst->LevelAxisPnt;
        axis.Kind = 0;
        axis.DxF = axis.DyF = 1;
        axis.Dx = 0;
        axis.Dy = src->Paxos;
        SetTypPointRef(src->LevelAxisPnt.get(), axis.DxPointRec);
        SetTypPointRef(src->LevelAxisPnt.get(), axis.DyPointRec);
        (void)o->SortModules();
    }
}

// Removes level i from each Odostrosia and lets the level above stand in for it. Both levels have
// to exist, otherwise that part is left alone.
void TTypikh::DelLevelForAllOdos(int32_t i)
{
    // Level 0 has no level above to take over its references, so it cannot be deleted here.
    if (i <= 0)
        return;
    for (TTypRoot* part : Odostrosies) {
        auto* o = static_cast<TTypOdostrosia*>(part);
        TTypLevel* del = o->Level(i);
        const TTypLevel* repl = o->Level(i - 1);
        if (!del || !repl)
            continue;
        // Runs while del is still in the list, because the levels below may refer to it and
        // FixLevelForDeletion needs both levels.
        for (int32_t j = i + 1; j < o->Levels.Count(); ++j)
            o->FixLevelForDeletion(*o->Level(j), *del, *repl);
        o->Levels.Remove(del);
        // The index now means the level that followed the deleted one. Deleting 2 out of 0 to 3
        // makes the old level 3 the new 2, and its axis is set by the thickness of level 1.
        if (TTypLevel* now = o->Level(i))
            now->LevelAxisPnt->Dy = repl->Paxos;
        (void)o->SortModules();
    }
}

// True only when all eight defaults are set; one negative id is enough for false, while 0 counts
// as set.
bool TTypikh::Has2Kladoys() const
{
    for (int32_t d : {DefOdosEL, DefOdosELes, DefOdosOL, DefOdosOLes, DefOdosER, DefOdosERes, DefOdosOR, DefOdosORes})
        if (d < 0)
            return false;
    return true;
}

// The EpilSxedia are held outside Odostrosies and need their own loop, or their codes would stay
// unconverted.
void TTypikh::ConvertErgasies(const TConvArray& eConv)
{
    for (const auto& e : EpilSxedia)
        e->ConvertErgasies(eConv);
    for (TTypRoot* o : Odostrosies)
        static_cast<TTypOdostrosia*>(o)->ConvertErgasies(eConv);
}

namespace {

// The code of the first work of a family, or of the fallback family when
// it has none; -1 when neither has one.
int32_t FirstWorkOf(const TErgasies& catalogue, int32_t fCode, int32_t fallback)
{
    // First means first in the catalogue's order within the family, so the result depends on that
    // order.
    const TErgasiaItem* w = catalogue.ErgasiaByFamily(fCode, 0);
    if (!w)
        w = catalogue.ErgasiaByFamily(fallback, 0);
    return w ? w->eCode() : -1;
}

// A module's work made one of its family; whether it changed.
bool FixModuleWork(TTypModule& m, const TErgasies& catalogue, int32_t fallback)
{
    // An unknown code and a code from another family are treated alike: both lead to a
    // replacement.
    const TErgasiaItem* w = catalogue.Ergasies.Find(m.eCode);
    if (w && w->fCode() == m.fCode)
        return false;
    const int32_t code = FirstWorkOf(catalogue, m.fCode, fallback);
    // A negative code means that neither family has a work, so the module stays as it is. The
    // fallback may also yield the code already held; that is no change, and without this test each
    // further call would report one.
    if (code < 0 || code == m.eCode)
        return false;
    m.eCode = code;
    return true;
}

}  // namespace

// Replaces works that the catalogue lacks or holds under another family, and returns whether
// anything was altered. A second call with the same catalogue finds nothing more to change.
bool TTypikh::CheckAndFixErgasies(const TErgasies& catalogue)
{
    constexpr int32_t LiningFamily = 13;
    bool changed = false;
    for (TTypRoot* part : Odostrosies) {
        auto* o = static_cast<TTypOdostrosia*>(part);
        const TErgasiaItem* w = catalogue.Ergasies.Find(o->Ependysh->eCode);
        if (!w || w->fCode() != LiningFamily) {
            // The family is its own fallback here, so a lining is never replaced by a work of
            // another family.
            const int32_t code = FirstWorkOf(catalogue, LiningFamily, LiningFamily);
            if (code >= 0 && code != o->Ependysh->eCode) {
                o->Ependysh->eCode = code;
                changed = true;
            }
        }
        // FixModuleWork stands on the left of the || so that it runs for each module. The other
        // way round, the first change would stop all later repairs.
        for (TTypRoot* l : o->Levels)
            for (TTypRoot* m : static_cast<TTypLevel*>(l)->Modules)
                changed = FixModuleWork(*static_cast<TTypModule*>(m), catalogue, 6) || changed;
    }
    // These parts are repaired at level 0 only, and with family 8 as the fallback instead of 6.
    for (const auto& e : EpilSxedia)
        if (TTypLevel* l = e->Level(0))
            for (TTypRoot* m : l->Modules)
                changed = FixModuleWork(*static_cast<TTypModule*>(m), catalogue, 8) || changed;
    return changed;
}

// Compares contents, with cheap fields first and the parts last. The ids and KmAA of the two
// sections take no part in it. A null a is different.
bool TTypikh::isSameWith(const TTypikh* a, const TConvArray& eConv) const
{
    if (!a || FName != a->FName || Odostrosies.Count() != a->Odostrosies.Count() || Pranh.Count() != a->Pranh.Count())
        return false;
    if (!Near(FytDepth, a->FytDepth) || !Near(FytEpixLeft, a->FytEpixLeft) || !Near(FytEpixRight, a->FytEpixRight) ||
        !Near(FytOrygLeft, a->FytOrygLeft) || !Near(FytOrygRight, a->FytOrygRight) || FytType != a->FytType ||
        FytYfistamenosDel != a->FytYfistamenosDel || OdoYfistamenosDel != a->OdoYfistamenosDel)
        return false;
    // Both arrays must list the ids in the same order, as they are compared position by position.
    const std::array<int32_t, 12> mine = {DefOdosEL, DefOdosER, DefOdosOL, DefOdosOR, DefOdosELes, DefOdosERes,
                                          DefOdosOLes, DefOdosORes, DefPranOrygL, DefPranEpixL, DefPranOrygR, DefPranEpixR};
    const std::array<int32_t, 12> theirs = {a->DefOdosEL, a->DefOdosER, a->DefOdosOL, a->DefOdosOR,
                                            a->DefOdosELes, a->DefOdosERes, a->DefOdosOLes, a->DefOdosORes,
                                            a->DefPranOrygL, a->DefPranEpixL, a->DefPranOrygR, a->DefPranEpixR};
    if (mine != theirs || DyoKladoi != a->DyoKladoi)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const TDAxisRefRec& x = AxesRef[i];
        const TDAxisRefRec& y = a->AxesRef[i];
        if (!Near(x.Dy, y.Dy) || !Near(x.Dx, y.Dx) || x.YApoDiag != y.YApoDiag || x.XApoDiag != y.XApoDiag ||
            x.YDiag != y.YDiag || x.XDiag != y.XDiag)
            return false;
    }
    for (size_t i = 0; i < 3; ++i)
        if (!EpilSxedia[i]->IsSameWith(a->EpilSxedia[i].get(), eConv))
            return false;
    // Partners are found by id, not by position, so the same parts in another order still match.
    // The equal counts checked at the top are what rules out extra parts in a.
    for (TTypRoot* o : Odostrosies)
        if (!static_cast<TTypOdostrosia*>(o)->IsSameWith(a->OdostrosiaById(o->id), eConv))
            return false;
    for (TTypRoot* p : Pranh)
        if (!static_cast<TTypPranes*>(p)->IsSameWith(a->PranesById(p->id)))
            return false;
    return true;
}

namespace {

// Covers the axis point as well as the module points, since it is held by the level and not in any
// module.
void ClearLevelDimSets(TTypLevel& lvl)
{
    lvl.LevelAxisPnt->DimSet = 0;
    for (TTypRoot* m : lvl.Modules)
        for (TTypRoot* p : static_cast<TTypModule*>(m)->Points)
            static_cast<TTypPoint*>(p)->DimSet = 0;
}

}  // namespace

void TTypikh::ClearDimSets()
{
    for (TTypRoot* part : Odostrosies) {
        auto* o = static_cast<TTypOdostrosia*>(part);
        for (TTypRoot* l : o->Levels)
            ClearLevelDimSets(*static_cast<TTypLevel*>(l));
        // The generic level is not in Levels and may be absent, so it is cleared separately.
        if (o->GenericLevel)
            ClearLevelDimSets(*o->GenericLevel);
        o->Ependysh->DimSet = 0;
        for (int32_t i = 0; i < TypKliseisMax; ++i)
            o->Ependysh->KliseisDx[i].DimSet = 0;
    }
    for (TTypRoot* p : Pranh)
        for (int32_t i = 0; i < TypKliseisMax; ++i)
            static_cast<TTypPranes*>(p)->KliseisDy[i].DimSet = 0;
}

namespace {

// The modules from the level of a part down (every level for the generic
// level) and, with generic, those of the generic level.
template <class F>
void ForModulesBelow(const TTypOdostrosia& o, const TTypLevel* from, bool generic, F&& f)
{
    // An index below 0, for a level not in the list, is raised to 0 and so covers every level.
    // With four levels and from at index 2, levels 2 and 3 are visited.
    const int32_t start = from == o.GenericLevel.get() ? 0 : std::max<int32_t>(o.Levels.IndexOf(from), 0);
    for (int32_t i = start; i < o.Levels.Count(); ++i)
        for (TTypRoot* m : o.Level(i)->Modules)
            f(*static_cast<const TTypModule*>(m));
    if (generic && o.GenericLevel)
        for (TTypRoot* m : o.GenericLevel->Modules)
            f(*static_cast<const TTypModule*>(m));
}

// Each module's points that pred accepts, added to the list per module.
template <class Pred>
int32_t CollectDependents(const TTypOdostrosia& o, const TTypLevel* from, TDependentModuleList& list, Pred pred)
{
    // Counts accepted points, not modules: a module with two such points adds one entry to the
    // list and 2 to n.
    int32_t n = 0;
    ForModulesBelow(o, from, true, [&](const TTypModule& m) {
        TDependentModule* dep = nullptr;
        for (int32_t i = 0; i < m.Points.Count(); ++i) {
            const TTypPoint& q = *m.Point(i);
            if (!pred(m, q))
                continue;
            // Made at the first accepted point, so modules without one leave no empty entry in the
            // list.
            if (!dep)
                dep = list.NewDepMod(&m);
            dep->AddPnt(i, &q);
            ++n;
        }
    });
    return n;
}

// Answers yes or no for the whole point, however many of its references lead to p.
bool RefersTo(const TTypPoint& q, const TTypPoint& p)
{
    bool found = false;
    // Once found is true it stays true; a later reference that does not match cannot reset it.
    ForUsedTypRefs(q, true, [&](const TTypPointRec& r) { found = found || RecRefersToPoint(r, p); });
    return found;
}

}  // namespace

// Adds to the list without clearing it. Other points in P's own module are included when they
// refer to P. A point with no level or no Odostrosia adds nothing.
void TTypikh::PointListRefToMe(const TTypPoint& P, TDependentModuleList& list) const
{
    const TTypLevel* lvl = P.Level();
    const TTypOdostrosia* o = lvl ? lvl->Odostr() : nullptr;
    if (!o)
        return;
    CollectDependents(*o, lvl, list, [&](const TTypModule&, const TTypPoint& q) { return RefersTo(q, P); });
}

// Returns the number of points outside M that refer to any of its points. A point that refers to
// several of them counts once.
int32_t TTypikh::ModsRefToMe(const TTypModule& M, TDependentModuleList& list) const
{
    const TTypLevel* lvl = M.OwnerLevel();
    const TTypOdostrosia* o = lvl ? lvl->Odostr() : nullptr;
    if (!o)
        return 0;
    return CollectDependents(*o, lvl, list, [&](const TTypModule& m, const TTypPoint& q) {
        // References inside M do not make it depend on itself, so its own points are left out.
        if (&m == &M)
            return false;
        for (const TTypRoot* p : M.Points)
            if (RefersTo(q, *static_cast<const TTypPoint*>(p)))
                return true;
        return false;
    });
}

// Counts references rather than points: a point with two references to P adds 2. Unlike
// PointListRefToMe it leaves out the modules of the generic level.
int32_t TTypikh::PointsRefToMe(const TTypPoint& P) const
{
    const TTypLevel* lvl = P.Level();
    const TTypOdostrosia* o = lvl ? lvl->Odostr() : nullptr;
    if (!o)
        return 0;
    int32_t n = 0;
    ForModulesBelow(*o, lvl, false, [&](const TTypModule& m) {
        for (const TTypRoot* q : m.Points)
            ForUsedTypRefs(*static_cast<const TTypPoint*>(q), false,
                        [&](const TTypPointRec& r) { n += RecRefersToPoint(r, P) ? 1 : 0; });
    });
    return n;
}

// Without a new owner the clone gets the owner of this section, and with it the same catalogue
// through Ergasies.
std::unique_ptr<TCloneable> TTypikh::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypikh>(aOwner ? aOwner : Owner);
}

// Makes a deep copy: the parts are cloned with the target as their owner, while the ids stay the
// same. Members added to the class must be added here too, or copies lose them.
void TTypikh::AssignTo(TCloneable& clone) const
{
    // A target of another type makes the cast throw std::bad_cast before anything has been
    // changed.
    auto& t = dynamic_cast<TTypikh&>(clone);
    t.CopiedIn = true;
    t.id = id;
    t.FName = FName;
    t.KmAA = KmAA;
    t.DyoKladoi = DyoKladoi;
    t.FytDepth = FytDepth;
    t.FytType = FytType;
    t.FytEpixLeft = FytEpixLeft;
    t.FytEpixRight = FytEpixRight;
    t.FytOrygLeft = FytOrygLeft;
    t.FytOrygRight = FytOrygRight;
    t.FytYfistamenosDel = FytYfistamenosDel;
    t.OdoYfistamenosDel = OdoYfistamenosDel;
    t.DefOdosEL = DefOdosEL, t.DefOdosER = DefOdosER, t.DefOdosOL = DefOdosOL, t.DefOdosOR = DefOdosOR;
    t.DefOdosELes = DefOdosELes, t.DefOdosERes = DefOdosERes;
    t.DefOdosOLes = DefOdosOLes, t.DefOdosORes = DefOdosORes;
    t.DefPranOrygL = DefPranOrygL, t.DefPranEpixL = DefPranEpixL;
    t.DefPranOrygR = DefPranOrygR, t.DefPranEpixR = DefPranEpixR;
    t.AxesRef = AxesRef;
    t.EpilSxediaApplySingle = EpilSxediaApplySingle;
    t.EpilSxediaApplyDouble = EpilSxediaApplyDouble;
    // Cleared before the lists are refilled, since the target's old pointers may lead to parts
    // that are about to go.
    t.EditOdostrosia = nullptr;
    t.EditLevel = nullptr;
    CloneTypParts(Pranh, t.Pranh, &t);
    CloneTypParts(Odostrosies, t.Odostrosies, &t);
    // CloneObject hands back a base pointer, so ownership is released and taken up again under the
    // real type.
    for (size_t i = 0; i < 3; ++i) {
        auto c = EpilSxedia[i]->CloneObject(&t);
        t.EpilSxedia[i].reset(static_cast<TTypOdostrosia*>(c.release()));
    }
    // The edit pointers of this section lead into its own lists. The copy needs its own
    // counterparts, found by the ids that cloning preserved; if the part is not found, both stay
    // null.
    if (EditOdostrosia) {
        t.EditOdostrosia = ById<TTypOdostrosia>(t.Odostrosies, EditOdostrosia->id);
        int32_t index = -1;
        if (t.EditOdostrosia && EditLevel)
            t.EditLevel = t.EditOdostrosia->LevelById(EditLevel->id, index);
    }
}

// Writes one header record, then the parts in the fixed order Odostrosies, EpilSxedia, Pranh.
// LoadFromStream relies on this order, because nothing in the header says which kind comes next.
void TTypikh::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(id);
    w.AnsiText(FName);
    w.Double(KmAA);
    w.Int32(DefOdosOL);
    w.Int32(DefOdosORes);
    // Each of the four reserved words keeps the place of a default id in older records, so the
    // fields after it stay where the reader expects them.
    w.Int32(ReservedWord);
    w.Int32(DefOdosEL);
    w.Int32(DefOdosERes);
    w.Int32(ReservedWord);
    w.Int32(DefOdosOLes);
    w.Int32(DefOdosOR);
    w.Int32(ReservedWord);
    w.Int32(DefOdosELes);
    w.Int32(DefOdosER);
    w.Int32(ReservedWord);
    w.Int32(DefPranOrygL);
    w.Int32(DefPranEpixL);
    w.Int32(DefPranOrygR);
    w.Int32(DefPranEpixR);
    w.Int32(Odostrosies.Count());
    w.Double(FytDepth);
    w.Int32(FytType);
    w.Double(FytEpixLeft);
    w.Double(FytEpixRight);
    w.Double(FytOrygLeft);
    w.Double(FytOrygRight);
    w.Int32(Pranh.Count());
    w.Bool(DyoKladoi);
    w.Bool(FytYfistamenosDel);
    w.Bool(OdoYfistamenosDel);
    for (const TDAxisRefRec& a : AxesRef)
        WriteAxisRef(w, a);
    w.Bool(EpilSxediaApplySingle);
    w.Bool(EpilSxediaApplyDouble);
    StreamEndRecord(St);
    for (const TTypRoot* o : Odostrosies)
        static_cast<const TTypOdostrosia*>(o)->SaveToStream(St);
    for (const auto& e : EpilSxedia)
        e->SaveToStream(St);
    for (const TTypRoot* p : Pranh)
        static_cast<const TTypPranes*>(p)->SaveToStream(St);
}

// Reads the header first, as its two counts say how many parts follow. Links between parts are
// left to InitAfterLoad, which Load calls afterwards.
void TTypikh::LoadFromStream(TStream& St)
{
    // Zero to begin with, so a header that does not supply the counts leads to empty lists.
    int32_t odoCount = 0;
    int32_t pranCount = 0;
    ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(id);
        r.Text(FName);
        r.Double(KmAA);
        r.Int32(DefOdosOL);
        r.Int32(DefOdosORes);
        // In the first two groups the reserved word overrides the first id of the group, DefOdosOL
        // and then DefOdosEL.
        ReadReplacing(r, DefOdosOL);
        r.Int32(DefOdosEL);
        r.Int32(DefOdosERes);
        ReadReplacing(r, DefOdosEL);
        r.Int32(DefOdosOLes);
        r.Int32(DefOdosOR);
        // From here on it overrides the second id of the group, DefOdosOR and then DefOdosER, so
        // the groups are not interchangeable.
        ReadReplacing(r, DefOdosOR);
        r.Int32(DefOdosELes);
        r.Int32(DefOdosER);
        ReadReplacing(r, DefOdosER);
        r.Int32(DefPranOrygL);
        r.Int32(DefPranEpixL);
        r.Int32(DefPranOrygR);
        r.Int32(DefPranEpixR);
        r.Int32(odoCount);
        r.Double(FytDepth);
        r.Int32(FytType);
        r.Double(FytEpixLeft);
        r.Double(FytEpixRight);
        r.Double(FytOrygLeft);
        r.Double(FytOrygRight);
        r.Int32(pranCount);
        r.Bool(DyoKladoi);
        r.Bool(FytYfistamenosDel);
        r.Bool(OdoYfistamenosDel);
        for (TDAxisRefRec& a : AxesRef)
            ReadAxisRef(r, a);
        r.Bool(EpilSxediaApplySingle);
        r.Bool(EpilSxediaApplyDouble);
    });
    // Has to precede Clear, as both pointers may lead to parts in the list being emptied.
    EditOdostrosia = nullptr;
    EditLevel = nullptr;
    Odostrosies.Clear();
    for (int32_t i = 0; i < odoCount; ++i) {
        // The part is put in the list first and loaded there. If loading fails it is taken out
        // again and the loop ends, so no half-read part remains.
        TTypOdostrosia& o = NewOdostrosia(-1, "");
        if (!o.LoadFromStream(St)) {
            Odostrosies.Remove(&o);
            break;
        }
    }
    Odostrosies.FixIdAfterLoad();
    // These carry no count in the header: there are always three, and they are loaded into the
    // existing objects.
    for (const auto& e : EpilSxedia)
        e->LoadFromStream(St);
    Pranh.Clear();
    for (int32_t i = 0; i < pranCount; ++i) {
        TTypPranes& p = NewPranes(-1, "");
        if (!p.LoadFromStream(St)) {
            Pranh.Remove(&p);
            break;
        }
    }
    Pranh.FixIdAfterLoad();
}

void TTypikh::Save(TKesFile& AF, std::string_view descriptor) const
{
    TRecordStream s = TRecordStream::CreateNew(AF, descriptor);
    SaveToStream(s);
    s.Close();
}

// False means that there is no such block, and the section is then unchanged. InitAfterLoad has to
// come last, since it looks up the loaded parts by id.
bool TTypikh::Load(TKesFile& AF, std::string_view descriptor)
{
    const std::string name(descriptor);
    if (AF.FindEntry(name) < 0)
        return false;
    TRecordStream s(AF, name);
    LoadFromStream(s);
    InitAfterLoad();
    return true;
}

// Reads just the first two header fields, for listing names without loading the parts. The name
// goes to the parameter and FName is untouched, but the id of this object is overwritten.
bool TTypikh::LoadName(TKesFile& AF, std::string_view descriptor, std::string& name)
{
    const std::string block(descriptor);
    if (AF.FindEntry(block) < 0)
        return false;
    TRecordStream s(AF, block);
    // The order must follow the start of the header in SaveToStream: id, then name.
    ReadRecordFields(s, [&](TRecordReader& r) {
        r.Int32(id);
        r.Text(name);
    });
    return true;
}

// The owner's descriptor is the prefix of the block name; without a TTypikhOwner the name has only
// the _Typikh part and the id.
void TTypikh::SaveTypikh(TKesFile& AF) const
{
    const auto* owner = dynamic_cast<const TTypikhOwner*>(Owner);
    Save(AF, TypikhBlockName(owner ? owner->TypDescriptor() : std::string(), id));
}

// Rebuilds what depends on final ids, so it must run after FixIdAfterLoad has been applied to both
// lists.
void TTypikh::InitAfterLoad()
{
    // Neighbours are paired by position: 0 with 1, 2 with 3. With five parts the last one gets no
    // partner here.
    for (int32_t i = 0; i + 1 < Odostrosies.Count(); i += 2) {
        Odostrosia(i)->SyzygesId = Odostrosia(i + 1)->id;
        Odostrosia(i + 1)->SyzygesId = Odostrosia(i)->id;
    }
    const auto side = [](int32_t s) { return [s](const TTypOdostrosia& o) { return o.Side == s; }; };
    // Negative ids are replaced even when OdostrosiaById finds one of the EpilSxedia for them. The
    // first part on side 1 steps in, or the old id stays when that side has none.
    for (int32_t* d : {&DefOdosEL, &DefOdosOL})
        if (!OdostrosiaById(*d) || *d < 0)
            *d = FirstId<TTypOdostrosia>(Odostrosies, *d, side(1));
    // The same repair for the other two defaults, which take their replacement from side 2.
    for (int32_t* d : {&DefOdosER, &DefOdosOR})
        if (!OdostrosiaById(*d) || *d < 0)
            *d = FirstId<TTypOdostrosia>(Odostrosies, *d, side(2));
    const auto kind = [](int32_t k) { return [k](const TTypPranes& p) { return p.Kind == k; }; };
    // Left and right share the same substitute, the first part of kind 0, because the search does
    // not look at sides.
    for (int32_t* d : {&DefPranOrygL, &DefPranOrygR})
        if (!PranesById(*d))
            *d = FirstId<TTypPranes>(Pranh, *d, kind(0));
    for (int32_t* d : {&DefPranEpixL, &DefPranEpixR})
        if (!PranesById(*d))
            *d = FirstId<TTypPranes>(Pranh, *d, kind(1));
}

}  // namespace vialtro

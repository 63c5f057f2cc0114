// The content a new section set gives its typical sections: the default
// slope sets, the earthworks-only typical section, the one of three
// pavement layers, and the inner carriageway of a branch of a dual road.
// Works codes are those of the default catalogue: 22 wearing course, 9
// shoulder, 5 base, 6 sub-base (family 6), 2 earthworks (family 1) and 7
// lined ditch (family 8).
#include "core/translate.h"
#include "sections/typical/typ_typikh.h"

#include <initializer_list>
#include <utility>

namespace vialtro {

namespace {

struct TStep {
    double Klish;
    double D;
    bool Required = false;
    TDimSet DimSet = 0;
};

TDimSet Marks(std::initializer_list<TDimFlag> flags)
{
    TDimSet set = 0;
    for (TDimFlag f : flags)
        set |= DimFlagBit(f);
    return set;
}

void FillPranes(TTypPranes& p, int32_t kind, std::initializer_list<TStep> steps)
{
    p.Kind = kind;
    int32_t i = 0;
    for (const TStep& s : steps) {
        TTypKlish& k = p.KliseisDy[i++];
        k.Klish = s.Klish;
        k.D = s.D;
        k.KlishF = k.DF = 0;
        k.KlishCalcCode = k.DCalcCode = 0;
        k.Required = s.Required;
        k.DimSet = s.DimSet;
    }
    p.Count = i;
}

// Kind 0 at dx across from dxRef and dy below dyRef.
void Offsets(TTypPoint& p, const TTypPoint& dxRef, double dx, const TTypPoint& dyRef, double dy)
{
    p.Kind = 0;
    p.Dx = dx;
    p.DxF = 1;
    SetTypPointRef(&dxRef, p.DxPointRec);
    p.Dy = dy;
    p.DyF = 1;
    SetTypPointRef(&dyRef, p.DyPointRec);
}

void Offsets(TTypPoint& p, const TTypPoint& ref, double dx, double dy) { Offsets(p, ref, dx, ref, dy); }

// The slope of the segment ending at ref, plus klish.
void SlopeOfSegment(TTypPoint& p, const TTypPoint& ref, double klish = 0)
{
    p.Klish = klish;
    p.KlishF = 1;
    SetTypPointRef(&ref, p.KlishPointRec);
}

// Kind 1: the offset of a diagram and the slope of a diagram (or rule).
void FromDiagrams(TTypPoint& p, int32_t dxCode, int32_t klishF, int32_t klishCode)
{
    p.Kind = 1;
    p.Dx = 0;
    p.DxF = 2;
    p.DXCalcCode = dxCode;
    p.Klish = 0;
    p.KlishF = klishF;
    p.KlishCalcCode = klishCode;
}

// Kind 1 at dx across from ref with a fixed slope.
void AcrossWithSlope(TTypPoint& p, const TTypPoint& ref, double dx, double klish)
{
    p.Kind = 1;
    p.Dx = dx;
    p.DxF = 1;
    SetTypPointRef(&ref, p.DxPointRec);
    p.Klish = klish;
}

// Kind 2 at dy below ref; the slope set by the caller.
void BelowWithSlope(TTypPoint& p, const TTypPoint& ref, double dy, double klish = 0)
{
    p.Kind = 2;
    p.Dy = dy;
    p.DyF = 1;
    SetTypPointRef(&ref, p.DyPointRec);
    p.Klish = klish;
}

// Kind 4 onto the segment ending at seg, sloped as the segment ending at
// slopeRef.
void OntoSegment(TTypPoint& p, const TTypPoint& seg, const TTypPoint& slopeRef)
{
    p.Kind = 4;
    SetTypPointRef(&seg, p.SegPointRec);
    p.SegDx = 0;
    SlopeOfSegment(p, slopeRef);
}

// A level appended: level 0 on the branch axis, a further one below the
// axis of the level above by that level's thickness.
TTypLevel& AppendLevel(TTypOdostrosia& o)
{
    TTypLevel& lvl = *o.NewLevel(-1);
    const int32_t i = o.Levels.Count() - 1;
    if (i > 0) {
        const TTypLevel& above = *o.Level(i - 1);
        Offsets(*lvl.LevelAxisPnt, *above.LevelAxisPnt, 0, above.Paxos);
    }
    return lvl;
}

// The axis point of a level takes the thickness of the level above it.
void RestOnLevelAbove(TTypOdostrosia& o)
{
    for (int32_t i = 1; i < o.Levels.Count(); ++i)
        o.Level(i)->LevelAxisPnt->Dy = o.Level(i - 1)->Paxos;
}

TTypModule& AppendModule(TTypLevel& lvl, int32_t eCode, int32_t fCode)
{
    TTypModule& m = *lvl.NewModule(-1);
    m.eCode = eCode;
    m.fCode = fCode;
    return m;
}

TTypPoint& AtAxis(TTypModule& m, TDimSet marks = 0)
{
    TTypPoint& p = *m.NewPoint(-1);
    const TTypPoint& axis = *m.OwnerLevel()->LevelAxisPnt;
    Offsets(p, axis, 0, 0);
    p.DimSet = marks;
    return p;
}

TTypPoint& Append(TTypModule& m, TDimSet marks = 0)
{
    TTypPoint& p = *m.NewPoint(-1);
    p.DimSet = marks;
    return p;
}

// The wearing course of the top level: from the axis to the carriageway
// edge of the width and crossfall diagrams, 0.01 down at the edge.
TTypModule& WearingCourse(TTypLevel& top)
{
    TTypModule& m = AppendModule(top, 22, 6);
    AtAxis(m, Marks({dfDx, dfKliseis}));
    TTypPoint& edge = Append(m, Marks({dfDx, dfKliseis, dfOdo}));
    FromDiagrams(edge, -2, 2, -4);
    Offsets(Append(m), edge, 0, 0.01);
    return m;
}

// The mirror of o on side 2, paired with it.
TTypOdostrosia& MirrorPair(TTypikh& t, TTypOdostrosia& o)
{
    TTypOdostrosia& r = t.NewOdostrosia(-1, o.Name);
    r.Side = 2;
    o.MirrorTo(r);
    o.SyzygesId = r.id;
    r.SyzygesId = o.id;
    return r;
}

void SortAllModules(TTypikh& t)
{
    for (TTypRoot* o : t.Odostrosies)
        static_cast<TTypOdostrosia*>(o)->SortModules();
}

// The three layers under the top level of a fill or cut carriageway; the
// first one's point P1 is given by the caller.
void LowerLayers(TTypOdostrosia& o)
{
    const TTypModule& base = *o.Level(1)->Module(0);
    const TTypPoint& baseP1 = *base.Point(1);
    const TTypPoint& baseP2 = *base.Point(2);

    TTypModule& sub = AppendModule(*o.Level(2), 6, 6);
    AtAxis(sub);
    TTypPoint& subP1 = Append(sub);
    OntoSegment(subP1, baseP2, baseP1);
    TTypPoint& subP2 = Append(sub);
    BelowWithSlope(subP2, subP1, 0.01);
    SlopeOfSegment(subP2, baseP2);

    TTypModule& earth = AppendModule(*o.Level(3), 2, 1);
    AtAxis(earth);
    OntoSegment(Append(earth), subP2, subP1);
}

// Four levels, the top one 0.14 thick in every carriageway, the next two
// 0.2, the last 0.
TTypOdostrosia& FourLevels(TTypikh& t, const std::string& name)
{
    TTypOdostrosia& o = t.NewOdostrosia(-1, name);
    o.Side = 1;
    AppendLevel(o);
    t.SetPaxos(0, 0.14);
    AppendLevel(o).Paxos = 0.2;
    AppendLevel(o).Paxos = 0.2;
    AppendLevel(o).Paxos = 0;
    RestOnLevelAbove(o);
    return o;
}

}  // namespace

void TTypikh::DefaultPranh()
{
    FillPranes(NewPranes(-1, TranslateText("Επ. 3 Κλίσεις")), 1, {{33.33, 1.5}, {50, 1.5}, {66.66, 0}});
    FillPranes(NewPranes(-1, TranslateText("Ορ.2:1.ΧμΤφρ.")), 0,
               {{-33.33, 0.4, true, Marks({dfTexBegin})}, {200, 7}, {-6, 0.24}, {200, 0}});
    FillPranes(NewPranes(-1, TranslateText("Ορ. 2:1")), 0, {{200, 7}, {-6, 0.24}, {200, 0}});
    if (TTypPranes* fill = Pranes(0, 1))
        DefPranEpixL = DefPranEpixR = fill->id;
    if (TTypPranes* cut = Pranes(0, 0))
        DefPranOrygL = DefPranOrygR = cut->id;
}

void TTypikh::DefaultXom()
{
    const std::string name = TranslateText("Χωματουργικό");
    SetName(name);
    KmAA = 0;
    DyoKladoi = false;
    TTypOdostrosia& left = NewOdostrosia(-1, name);
    left.Side = 1;
    TTypLevel& lvl = AppendLevel(left);
    SetPaxos(0, 0);
    TTypModule& m = AppendModule(lvl, 2, 1);
    AtAxis(m, Marks({dfDx}));
    FromDiagrams(Append(m, Marks({dfDx, dfKliseis})), -2, 2, -4);

    TTypOdostrosia& right = MirrorPair(*this, left);
    DefOdosEL = DefOdosOL = left.id;
    DefOdosER = DefOdosOR = right.id;
    SortAllModules(*this);
}

void TTypikh::Default3Str()
{
    SetName(TranslateText("3 Στρώσεις"));
    KmAA = 0;
    DyoKladoi = false;

    // Fill: the shoulder beside the wearing course, the base under both.
    {
        TTypOdostrosia& o = FourLevels(*this, TranslateText("Επίχωμα"));
        const TTypModule& wearing = WearingCourse(*o.Level(0));
        const TTypPoint& edge = *wearing.Point(1);
        TTypModule& shoulder = AppendModule(*o.Level(0), 9, 6);
        Offsets(Append(shoulder), edge, 0, 0);
        TTypPoint& outer = Append(shoulder, Marks({dfDx, dfKat}));
        FromDiagrams(outer, -3, 4, 0);
        TTypPoint& outerDown = Append(shoulder);
        BelowWithSlope(outerDown, outer, 0.01, 33.33);

        TTypModule& base = AppendModule(*o.Level(1), 5, 6);
        AtAxis(base);
        TTypPoint& b1 = Append(base);
        OntoSegment(b1, outerDown, edge);
        TTypPoint& b2 = Append(base);
        BelowWithSlope(b2, b1, 0.01);
        SlopeOfSegment(b2, outerDown);
        LowerLayers(o);
        DefOdosEL = o.id;
        DefOdosER = MirrorPair(*this, o).id;
    }

    // Cut: the lined ditch beside the wearing course.
    {
        TTypOdostrosia& o = FourLevels(*this, TranslateText("Ορυγμα"));
        const TTypModule& wearing = WearingCourse(*o.Level(0));
        const TTypPoint& edge = *wearing.Point(1);
        TTypModule& ditch = AppendModule(*o.Level(0), 7, 8);
        Offsets(Append(ditch), edge, 0, 0.2);
        TTypPoint& d1 = Append(ditch);
        Offsets(d1, edge, 0, 0);
        TTypPoint& d2 = Append(ditch, Marks({dfTafBi}));
        AcrossWithSlope(d2, d1, 1.0, 16.67);
        TTypPoint& d3 = Append(ditch);
        Offsets(d3, d2, 0.05, d1, 0);
        TTypPoint& d4 = Append(ditch, Marks({dfDx, dfTaf}));
        Offsets(d4, d3, 0.1, 0);
        Offsets(Append(ditch), d4, 0, 0.15);

        TTypModule& base = AppendModule(*o.Level(1), 5, 6);
        AtAxis(base);
        TTypPoint& b1 = Append(base);
        AcrossWithSlope(b1, d4, 0.1, 0);
        SlopeOfSegment(b1, edge);
        TTypPoint& b2 = Append(base);
        BelowWithSlope(b2, b1, 0.01, 33.33);
        LowerLayers(o);
        MirrorPair(*this, o);
    }

    DefOdosOL = DefOdosEL;
    DefOdosOR = DefOdosER;
    SortAllModules(*this);
}

TTypOdostrosia* TTypikh::MakeDefaultEsoterikh2Kladon(int32_t outerId, int32_t branch)
{
    const TTypOdostrosia* O = OdostrosiaById(outerId);
    if (!O || O->Levels.Count() == 0)
        return nullptr;
    const auto codesOf = [](const TTypLevel& lvl, TTypLevel& into) -> TTypModule& {
        const TTypModule* first = lvl.Module(0);
        return AppendModule(into, first ? first->eCode : 0, first ? first->fCode : 0);
    };
    const int32_t levels = O->Levels.Count();

    TTypOdostrosia& n = NewOdostrosia(-1, TranslateText("Εσωτερική"));
    n.Side = O->Side == 1 ? 2 : 1;
    TTypLevel& top = AppendLevel(n);
    top.Paxos = O->Level(0)->Paxos;
    TTypModule& m0 = codesOf(*O->Level(0), top);
    TTypPoint& p0 = AtAxis(m0);
    TTypPoint& p1 = Append(m0);
    if (levels == 1) {
        AcrossWithSlope(p1, p0, 0.1, 4.0);
        return &n;
    }
    AcrossWithSlope(p1, p0, 0.1, 0);
    p1.KlishF = 3;
    p1.KlishCalcCode = branch == 1 ? -4 : 4;
    BelowWithSlope(Append(m0), p1, 0.01, 100);

    for (int32_t i = 1; i < levels; ++i) {
        TTypLevel& lvl = AppendLevel(n);
        lvl.Paxos = O->Level(i)->Paxos;
        RestOnLevelAbove(n);
        TTypModule& m = codesOf(*O->Level(i), lvl);
        TTypPoint& q0 = AtAxis(m);
        TTypPoint& q1 = Append(m);
        if (i == levels - 1) {
            AcrossWithSlope(q1, q0, 0.1, 4.0);
            break;
        }
        const TTypModule& above = *n.Level(i - 1)->Module(0);
        OntoSegment(q1, *above.Point(2), *above.Point(1));
        TTypPoint& q2 = Append(m);
        BelowWithSlope(q2, q1, 0.01);
        SlopeOfSegment(q2, *above.Point(2));
    }
    return &n;
}

namespace {

bool NamesCarriageway(const TTypikh& t, int32_t id)
{
    for (TTypRoot* part : t.Odostrosies)
        if (part->id == id)
            return true;
    return false;
}

// The inner carriageways of both branches from the outer ones of those ids,
// on the inner sides, partners when both were made.
std::pair<TTypOdostrosia*, TTypOdostrosia*> BuildInnerPair(TTypikh& t, int32_t leftOuter, int32_t rightOuter)
{
    TTypOdostrosia* l = t.MakeDefaultEsoterikh2Kladon(leftOuter, 1);
    if (l)
        l->Side = 2;
    TTypOdostrosia* r = t.MakeDefaultEsoterikh2Kladon(rightOuter, 2);
    if (r)
        r->Side = 1;
    if (l && r) {
        l->SyzygesId = r->id;
        r->SyzygesId = l->id;
    }
    return {l, r};
}

}  // namespace

void TTypikh::MakeKladoiValid()
{
    if (!DyoKladoi)
        return;
    if (!NamesCarriageway(*this, DefOdosOLes) && !NamesCarriageway(*this, DefOdosORes)) {
        auto [l, r] = BuildInnerPair(*this, DefOdosOL, DefOdosOR);
        if (l)
            DefOdosOLes = l->id;
        if (r)
            DefOdosORes = r->id;
    }
    if (!NamesCarriageway(*this, DefOdosELes))
        DefOdosELes = DefOdosOLes;
    if (!NamesCarriageway(*this, DefOdosERes))
        DefOdosERes = DefOdosORes;
}

void TTypikh::MakeEsoterikiOdostrosia() { BuildInnerPair(*this, DefOdosEL, DefOdosER); }

}  // namespace vialtro

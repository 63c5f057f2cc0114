// The stages of the section computation that are built, in its table.
#include "sections/diatomh.h"
#include "sections/pipeline/auto_pavement.h"
#include "sections/pipeline/closing.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/design_line.h"
#include "sections/pipeline/computed_columns.h"
#include "sections/pipeline/module_curve.h"
#include "sections/pipeline/sek_closing.h"
#include "sections/pipeline/topsoil.h"
#include "sections/pipeline/slope_rounding.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/benches.h"
#include "sections/works/composite_join.h"
#include "sections/works/composite_send.h"
#include "sections/works/existing_road.h"
#include "sections/works/linings.h"
#include "sections/works/walls.h"
#include "sections/works/works_closing.h"
#include "sections/typical/typ_typikh.h"
#include "sections/sec_messages.h"

#include <array>
#include <string>

namespace vialtro {

namespace {

// The walls of the current road fixed in the outline before a composite
// closing of that road.
TCompositeRoadSteps RoadSteps(TSectionComputation& c)
{
    // The steps hold the computation by reference and must not be kept beyond it.
    TCompositeRoadSteps steps;
    // CurRoad is read when the step runs, not when it is set up, so a closing that goes from road
    // to road gets the walls of the one it is at.
    steps.FixWalls = [&c](TDiatomh& dia, TCurve& outline) { c.CompFixToixiaInTexPer(outline, dia.CurRoad); };
    // The entry may be empty in a table other than the default; the step is then left empty too,
    // for the closing to do without.
    if (c.Stages.FixOdostrosiaSides)
        steps.FixPavementSides = [&c](TDiatomh&) { c.Stages.FixOdostrosiaSides(c); };
    return steps;
}

// The closing the special works take from the computation.
class TComputationClosing final : public TWorksClosing {
public:
    explicit TComputationClosing(TSectionComputation& c) : C(c) {}
    // The namespace must be named here and in the methods below: inside the class the plain name
    // finds the member, which would call itself.
    bool CalcGenCurves(TDiatomh& section, int32_t fCode) override { return vialtro::CalcGenCurves(section, fCode); }
    bool CloseCurve(TCurve& curve, bool withArea) override { return vialtro::CloseCurve(curve, withArea); }
    void CalcedSthlesCompute(TDiatomh& section) override { vialtro::CalcedSthlesCompute(section, C.Catalogue()); }
    bool ComputeSection(TDiatomh& section) override
    {
        // Compared by address, so only the very section being computed takes this way. A fresh
        // computation is made with the same typical section, diagrams and stage table, so a
        // replaced stage also holds for the nested run.
        if (&section == &C.Dia)
            return TSectionComputation(section, C.Typ, C.Diagrams, &C.Stages).ComputeSection(false, true, true);
        // Another section (one of a composite's partial sets): computed with
        // its own set's typical section and diagrams, not this one's.
        return ComputeSectionInSet(section, false, true, true);
    }
    void TrimFytikaEnds(TDiatomh&, TCurve& curve) override { vialtro::TrimFytikaEnds(curve); }
    std::string ConvertModuleToCurve(TDiatomh& section, TTypikh& typ, TTypModule& module, TCurve& curve) override
    {
        return vialtro::ConvertModuleToCurve(section, typ, &module, &curve);
    }

private:
    // A reference, not a copy: the closing reads the computation's current typical section and
    // diagrams, and must not outlive it.
    TSectionComputation& C;
};

// A step of the works given the computation's closing.
template <bool (*Step)(TDiatomh&, TWorksClosing&)>
bool WithClosing(TSectionComputation& c)
{
    // Lives just for this step. As the step is a template argument, each instance is a plain
    // function that can be put straight into the table.
    TComputationClosing closing(c);
    return Step(c.Dia, closing);
}

// The set's barrier definitions; none outside a project's set.
const std::array<TMso, 2>& BarrierDefinitions(const TSectionComputation& c)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::array<TMso, 2> none{};
    // Gives null both for a computation without a set and for a set of another type, so both cases
    // fall to the empty definitions.
    const auto* set = dynamic_cast<const TSecProjectModel*>(c.Set());
    return set ? set->Mso : none;
}

// The barrier points of the section's left and right carriageways, and
// with Automatic the barriers themselves.
bool PlaceBarriers(TSectionComputation& c, bool automatic)
{
    // Nothing to place without a typical section; this counts as success so that the computation
    // goes on.
    if (!c.Typ)
        return true;
    const std::array<TMso, 2>& mso = BarrierDefinitions(c);
    for (int32_t side : {1, 2}) {
        // Side 1 takes the pavement named by OdoLid, side 2 the one named by OdoRid.
        TTypOdostrosia* odo = c.Typ->OdostrosiaById(side == 1 ? c.Dia.OdoLid : c.Dia.OdoRid);
        // A pavement that is not found skips this side only; the other is still handled.
        if (!odo)
            continue;
        // An error text becomes a message on the section but stops nothing: the automatic barriers
        // are still added and the stage still returns true.
        const std::string err = CalcMsoPos(c.Dia, *c.Typ, *odo, mso);
        if (!err.empty() && c.Dia.Errors)
            c.Dia.Errors->AddMsg(secError, &c.Dia, err);
        // With DyoKladoi the calls pass 1 and then 2; without it both pass 3, each with its own
        // side's pavement.
        if (automatic)
            AddAutoMSO(c.Dia, *odo, c.Dia.DyoKladoi ? side : 3, mso);
    }
    return true;
}

}  // namespace

// The caller owns the closing, but it refers to the given computation, which has to live at least
// as long.
std::unique_ptr<TWorksClosing> NewWorksClosing(TSectionComputation& c)
{
    return std::make_unique<TComputationClosing>(c);
}

// Built on the first call and shared by all later ones; the language makes that first building
// thread-safe. The entries capture nothing and get their computation as an argument, so the table
// carries no state from one section to another.
const TSectionStages& DefaultSectionStages()
{
    static const TSectionStages stages = [] {
        TSectionStages s;
        // These five already have the signature of their entries; the lambdas further down adapt
        // functions that take a section or need more arguments.
        s.CalcTex = CalcTex;
        s.CalcTexSingleComposite = CalcTexSingleComposite;
        s.CalcTexAndKStrosTMultiComposite = CalcTexAndKStrosTMultiComposite;
        s.AutoOdostrosiaPranhNew = AutoOdostrosiaPranhNew;
        s.AutoOdostrosiaPranh2KladoiNew = AutoOdostrosiaPranh2KladoiNew;

        s.CalcGenCurves = [](TSectionComputation& c, int32_t f) { return CalcGenCurves(c.Dia, f); };
        s.CalcFytika = [](TSectionComputation& c) { return CalcFytika(c.Dia); };
        s.CalcSkafes = [](TSectionComputation& c) { return CalcSkafes(c.Dia); };
        s.CalcOdostrosia = [](TSectionComputation& c, double& l, double& r) { return CalcOdostrosia(c.Dia, l, r); };
        s.CalcEpendysh = [](TSectionComputation& c, bool withAddItems) {
            // Automatic linings come from the typical section, so without one the closing runs
            // with no callback to add them.
            if (!c.Typ)
                return CalcEpendysh(c.Dia, withAddItems);
            const TTypikh& typ = *c.Typ;
            // The callback refers to the typical section of this computation and is meant for this
            // call alone.
            return CalcEpendysh(c.Dia, withAddItems, [&typ](TDiatomh& d) { return AddAutoEpendyseis(d, typ); });
        };
        s.CalcSek = [](TSectionComputation& c) { return CalcSek(c.Dia); };
        s.CalcKStrosT = [](TSectionComputation& c) { return CalcKStrosT(c.Dia); };
        s.CalcFytikaComposite = [](TSectionComputation& c) { return CalcFytikaComposite(c.Dia); };
        s.CalcOdostrosiaComposite = [](TSectionComputation& c, TCurve& tp) {
            // The road steps are made anew for each call, since they are bound to the computation
            // passed in.
            return CalcOdostrosiaComposite(c.Dia, tp, RoadSteps(c));
        };
        s.CalcEpendyseisComposite = [](TSectionComputation& c, TCurve& tp) {
            return CalcEpendyseisComposite(c.Dia, tp, RoadSteps(c));
        };
        s.CalcKStrosTCompositeOneTex = [](TSectionComputation& c) { return CalcKStrosTCompositeOneTex(c.Dia); };
        s.CalcSekCompositeOneTex = [](TSectionComputation& c) { return CalcSekCompositeOneTex(c.Dia); };
        s.AddFytika = [](TSectionComputation& c) { return AddFytika(c.Dia, c.Diagrams); };
        // The stage reports success whatever the call does, so it cannot stop the computation by
        // its result; the other entries ending in a plain true work alike.
        s.FixFytikaApoPranh = [](TSectionComputation& c) {
            FixFytikaApoPranh(c.Dia);
            return true;
        };

        // These steps close curves or compute sections again, so they get a closing bound to the
        // computation running them.
        s.CalcAnabs = WithClosing<CalcAnabs>;
        s.CalcAnabsComposite = WithClosing<CalcAnabsComposite>;
        s.CalcThemOryg = WithClosing<CalcThemOryg>;
        s.CalcPlhroseis = WithClosing<CalcPlhroseis>;
        s.CalcPlirToixOryg = WithClosing<CalcPlirToixOryg>;
        s.AddToixiaEpix = [](TSectionComputation& c) { return AddToixiaEpix(c.Dia); };
        s.CalcToixiaEmb = [](TSectionComputation& c) {
            CalcToixiaEmb(c.Dia);
            return true;
        };
        s.MarkToixia = [](TSectionComputation& c) {
            MarkToixia(c.Dia);
            return true;
        };
        s.AddShapeSnapCurvesToTexPer = [](TSectionComputation& c) { return AddShapeSnapCurvesToTexPer(c.Dia); };
        s.CalcMSO = [](TSectionComputation& c) { return CalcMSO(c.Dia); };
        s.CalcSxedia = [](TSectionComputation& c) { return CalcSxedia(c.Dia); };
        // The selected drawings are optional: a branch whose drawing holds
        // no module adds nothing and reports nothing.
        s.AddEpilSxedia = [](TSectionComputation& c, int32_t klados) {
            // Branches count from 1 and the drawings from 0: klados 3 reads element 2, and 0 or 4
            // returns an empty text before the array is touched.
            if (!c.Typ || klados < 1 || klados > 3)
                return std::string();
            const TTypOdostrosia* drawing = c.Typ->EpilSxedia[static_cast<size_t>(klados - 1)].get();
            const TTypLevel* level = drawing ? drawing->Level(0) : nullptr;
            // Only a level that exists and has no modules ends here; a missing drawing or level
            // goes on to AddEpilSxedia.
            if (level && level->Modules.Count() == 0)
                return std::string();
            TComputationClosing closing(c);
            return AddEpilSxedia(c.Dia, *c.Typ, klados, closing);
        };
        s.PlaceBarriers = PlaceBarriers;
        // Without a typical section there is no rounding to do, and the stage succeeds.
        s.RoundSlopes = [](TSectionComputation& c) { return c.Typ ? CalcStrogPranon(c.Dia, *c.Typ) : true; };
        s.MakeUnifiedLayers = [](TSectionComputation& c) {
            MakeEniaiesStroseis(c.Dia);
            MakeEniaiaEpendysh(c.Dia);
            return true;
        };
        // The entry takes side before klados while the function takes klados before side; both are
        // int32_t, so the compiler would not notice a swap. A null curve becomes false.
        s.AddMSOCurve = [](TSectionComputation& c, int32_t side, int32_t klados) {
            return AddMSOCurve(c.Dia, BarrierDefinitions(c), klados, side) != nullptr;
        };
        // Needs a closing as the works above do, but also the diagrams, so it does not fit
        // WithClosing.
        s.CalcYfistamenh = [](TSectionComputation& c) {
            TComputationClosing closing(c);
            return CalcYfistameno(c.Dia, c.Diagrams, closing);
        };
        s.FillDimPoints = [](TSectionComputation& c) {
            FillDimPoints(c.Dia, c.Dia.DimPoints);
            return true;
        };
        s.SendFysikoToOthers = [](TSectionComputation& c) {
            SendFysikoToOthers(c.Dia);
            return true;
        };
        s.SendGuideToOthers = [](TSectionComputation& c) {
            SendGuideToOthers(c.Dia);
            return true;
        };
        s.JoinTexComposite = [](TSectionComputation& c) {
            JoinStepseis(c.Dia);
            return true;
        };
        // Used in two ways: as a stage, and through RoadSteps inside the composite closings. It
        // works on the road that is current at the time of the call.
        s.FixOdostrosiaSides = [](TSectionComputation& c) {
            CompFixOdostrosiesSide(c.Dia, c.Dia.CurRoad);
            return true;
        };
        return s;
    }();
    return stages;
}

}  // namespace vialtro

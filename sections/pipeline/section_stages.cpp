// The stages of the section computation that are built, in its table.
#include "sections/diatomh.h"
#include "sections/pipeline/auto_pavement.h"
#include "sections/pipeline/closing.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/design_line.h"
#include "sections/pipeline/sek_closing.h"
#include "sections/pipeline/computed_columns.h"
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

namespace vialtro {

namespace {

// The walls of the current road fixed in the outline before a composite
// closing of that road.
TCompositeRoadSteps RoadSteps(TSectionComputation& c)
{
    TCompositeRoadSteps steps;
    steps.FixWalls = [&c](TDiatomh& dia, TCurve& outline) { c.CompFixToixiaInTexPer(outline, dia.CurRoad); };
    if (c.Stages.FixOdostrosiaSides)
        steps.FixPavementSides = [&c](TDiatomh&) { c.Stages.FixOdostrosiaSides(c); };
    return steps;
}

// The closing the special works take from the computation.
class TComputationClosing final : public TWorksClosing {
public:
    explicit TComputationClosing(TSectionComputation& c) : C(c) {}
    bool CalcGenCurves(TDiatomh& section, int32_t fCode) override { return vialtro::CalcGenCurves(section, fCode); }
    bool CloseCurve(TCurve& curve, bool withArea) override { return vialtro::CloseCurve(curve, withArea); }
    void CalcedSthlesCompute(TDiatomh& section) override { vialtro::CalcedSthlesCompute(section, C.Catalogue()); }

private:
    TSectionComputation& C;
};

// A step of the works given the computation's closing.
template <bool (*Step)(TDiatomh&, TWorksClosing&)>
bool WithClosing(TSectionComputation& c)
{
    TComputationClosing closing(c);
    return Step(c.Dia, closing);
}

}  // namespace

const TSectionStages& DefaultSectionStages()
{
    static const TSectionStages stages = [] {
        TSectionStages s;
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
            if (!c.Typ)
                return CalcEpendysh(c.Dia, withAddItems);
            const TTypikh& typ = *c.Typ;
            return CalcEpendysh(c.Dia, withAddItems, [&typ](TDiatomh& d) { return AddAutoEpendyseis(d, typ); });
        };
        s.CalcSek = [](TSectionComputation& c) { return CalcSek(c.Dia); };
        s.CalcKStrosT = [](TSectionComputation& c) { return CalcKStrosT(c.Dia); };
        s.CalcFytikaComposite = [](TSectionComputation& c) { return CalcFytikaComposite(c.Dia); };
        s.CalcOdostrosiaComposite = [](TSectionComputation& c, TCurve& tp) {
            return CalcOdostrosiaComposite(c.Dia, tp, RoadSteps(c));
        };
        s.CalcEpendyseisComposite = [](TSectionComputation& c, TCurve& tp) {
            return CalcEpendyseisComposite(c.Dia, tp, RoadSteps(c));
        };
        s.CalcKStrosTCompositeOneTex = [](TSectionComputation& c) { return CalcKStrosTCompositeOneTex(c.Dia); };
        s.CalcSekCompositeOneTex = [](TSectionComputation& c) { return CalcSekCompositeOneTex(c.Dia); };
        s.AddFytika = [](TSectionComputation& c) { return AddFytika(c.Dia, c.Diagrams); };
        s.FixFytikaApoPranh = [](TSectionComputation& c) {
            FixFytikaApoPranh(c.Dia);
            return true;
        };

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
        s.RoundSlopes = [](TSectionComputation& c) { return c.Typ ? CalcStrogPranon(c.Dia, *c.Typ) : true; };
        s.MakeUnifiedLayers = [](TSectionComputation& c) {
            MakeEniaiesStroseis(c.Dia);
            MakeEniaiaEpendysh(c.Dia);
            return true;
        };
        s.AddMSOCurve = [](TSectionComputation& c, int32_t side, int32_t klados) {
            const auto* set = dynamic_cast<const TSecProjectModel*>(c.Set());
            return set && AddMSOCurve(c.Dia, set->Mso, klados, side) != nullptr;
        };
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
        s.FixOdostrosiaSides = [](TSectionComputation& c) {
            CompFixOdostrosiesSide(c.Dia, c.Dia.CurRoad);
            return true;
        };
        return s;
    }();
    return stages;
}

}  // namespace vialtro

#pragma once
// The computation of one cross section: from its ground line, its typical
// section or its own points, the diagrams of its road set and the works
// catalogue it rebuilds the outlines, the design line, pavement and
// slopes, topsoil and the closing of every work family into areas, then
// the computed mass-table columns and the axis heights. The stages run in
// the catalogue's order of calculation, each returning whether it
// succeeded (a failed stage has put its own message); the first failure
// ends the pass it runs in.
//
// The stages that other parts of the model provide (the closing of work
// families, topsoil, walls, benches, barriers, drawings, the existing road,
// the dimension points and what a section sends to its composite group)
// are called through a table of stages, so that the computation's order
// can be followed and each stage plugged in where it is built. An entry
// left empty succeeds without doing anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

struct TBuildInfo;
class TCurve;
class TDiagrammata;
class TDiatomh;
class TErgasies;
class TSec;
class TTypikh;
class TSectionComputation;

struct TSectionStages {
    using Step = std::function<bool(TSectionComputation&)>;
    using StepWith = std::function<bool(TSectionComputation&, bool)>;
    using StepCode = std::function<bool(TSectionComputation&, int32_t)>;
    using StepCurve = std::function<bool(TSectionComputation&, TCurve&)>;

    // ---- design line and pavement with slopes ----
    Step CalcTex;
    StepWith AutoOdostrosiaPranhNew;         // asIs
    StepWith AutoOdostrosiaPranh2KladoiNew;  // asIs
    Step CalcTexSingleComposite;
    Step CalcTexAndKStrosTMultiComposite;
    // ---- closing of work families ----
    StepCode CalcGenCurves;
    Step CalcFytika;
    Step CalcSkafes;
    std::function<bool(TSectionComputation&, double& Left, double& Right)> CalcOdostrosia;
    StepWith CalcEpendysh;  // WithAddItems
    Step CalcSek;
    Step CalcKStrosT;
    Step CalcFytikaComposite;
    StepCurve CalcOdostrosiaComposite;
    StepCurve CalcEpendyseisComposite;
    Step CalcKStrosTCompositeOneTex;
    Step CalcSekCompositeOneTex;
    // ---- topsoil ----
    Step AddFytika;
    Step FixFytikaApoPranh;
    // ---- slope rounding and unified layers, after the slopes ----
    Step RoundSlopes;
    Step MakeUnifiedLayers;
    // ---- special works and composites ----
    Step MarkToixia;
    Step AddToixiaEpix;
    Step CalcPlhroseis;
    Step CalcThemOryg;
    Step CalcPlirToixOryg;
    Step AddShapeSnapCurvesToTexPer;
    Step CalcSxedia;
    Step CalcAnabs;
    Step CalcAnabsComposite;
    Step CalcToixiaEmb;
    Step CalcMSO;
    // A barrier curve of side 1 or 2 on branch aKlados.
    std::function<bool(TSectionComputation&, int32_t side, int32_t aKlados)> AddMSOCurve;
    // The barriers of the pavement's carriageways; with Automatic also the
    // automatic ones.
    StepWith PlaceBarriers;
    // The typical section's optional drawing of a branch: empty, or the
    // error text.
    std::function<std::string(TSectionComputation&, int32_t aKlados)> AddEpilSxedia;
    // The existing road computed: whether it was.
    Step CalcYfistamenh;
    Step FillDimPoints;
    Step SendFysikoToOthers;
    Step SendGuideToOthers;
    // The pavement sides of the current road of a composite section.
    Step FixOdostrosiaSides;
    // The design lines of a composite section joined into one.
    Step JoinTexComposite;
};

// The table with every stage built so far.
const TSectionStages& DefaultSectionStages();

class TWorksClosing;
// The closing the special works take from a computation of c's section,
// for the works added outside a computation (the benches of a command).
std::unique_ptr<TWorksClosing> NewWorksClosing(TSectionComputation& c);

class TSectionComputation {
public:
    // typ: the section's typical section (nullptr when it has none);
    // diagrams: those in use for the section (nullptr when none); stages:
    // the table of stages (the default one when nullptr).
    TSectionComputation(TDiatomh& dia, TTypikh* typ, const TDiagrammata* diagrams,
                        const TSectionStages* stages = nullptr);

    // Computes the section; success, stored in CalcOk. inBatchMode is not
    // used; asIs goes to the automatic pavement and slopes; without
    // WithAddItems the curves are only closed and measured.
    bool ComputeSection(bool inBatchMode, bool asIs, bool WithAddItems);
    bool ComputeSection_AddItems(bool asIs);
    bool ComputeSection_CloseItems(bool WithAddItems);
    bool ComputeSection_CloseItemsComposite(bool WithAddItems);
    bool CalcAxesMeShmeia();
    bool CalcAxesMeTypikh();
    void FixStereaEnds();
    void FixToixiaEnds();
    void CompFixToixiaInTexPer(TCurve& tp, int32_t aRoadId);

    // Whether the set's build number and date advance (a pass over many
    // sections advances them once per section itself).
    bool CountBuild = true;

    TDiatomh& Dia;
    TTypikh* Typ;
    const TDiagrammata* Diagrams;
    const TSectionStages& Stages;

    // The owning set, nullptr for a free section.
    TSec* Set() const;
    // The set's state: 1 sections, 2 typical sections.
    int32_t State() const;
    const TErgasies& Catalogue() const;

private:
    bool Run(const TSectionStages::Step& s);
    void DeleteShortCurves(bool arrange);
    void DeleteComputedAreas();
    void Sweep();
    void SideOfGroundOutline();
    // Marks the section not computed and drops its computed areas.
    void FailedWithoutAreas();
    void AxisX();
    bool AxisHeightFromDiagram(int32_t axis);
    double DiagramAt(int32_t code, double def) const;
};

// The section computed with its set's typical section (when it is computed
// from one) and the diagrams the set evaluates typical sections with.
bool ComputeSectionInSet(TDiatomh& dia, bool inBatchMode, bool asIs, bool WithAddItems);

// The set's section build number advanced (from the largest value back to
// 1) and its date set to now.
void AdvanceSecBuild(TBuildInfo& info);

// Every curve arranged and made clockwise.
void ArrangeOrientation(TDiatomh& dia);

}  // namespace vialtro

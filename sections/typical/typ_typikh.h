#pragma once
// A typical section: the template from which the cross sections of one road
// set are built. It holds the carriageways and the slope sets, three
// drawing-selection carriageways, the carriageways and slope sets a section
// uses by default on each side in cut and in fill, the branch
// configuration, the topsoil parameters and the definitions of the three
// axes of a section. Each typical section is stored in a block of its own.
#include "geometry/section_constants.h"
#include "sections/sec_messages.h"
#include "sections/typ_root.h"
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TDependentModuleList;
class TDiagramma;
class TDiagrammata;
class TDiatomh;
class TObjectInspector;
class TKesFile;
struct TSecRoadOptions;

// The ids of the drawing-selection carriageways of branch positions 1 to 3.
inline constexpr int32_t EpilSxediaId(int32_t position) { return -10 * position; }
// The name of the block a typical section is stored in.
std::string TypikhBlockName(std::string_view descriptor, int32_t id);

class TTypikh : public TTypikhLookup, public TSecMsgOwner {
public:
    explicit TTypikh(TCloneable* aOwner = nullptr);

    // Messages about the typical section carry its name.
    bool IsSectionMsgOwner() const override { return false; }
    std::string MsgOwnerName() const override { return FName; }

    const std::string& Name() const { return FName; }
    void SetName(const std::string& s) { FName = s; }

    double KmAA = 0;
    bool DyoKladoi = false;
    // Indexed by branch position - 1.
    std::array<std::unique_ptr<TTypOdostrosia>, 3> EpilSxedia;
    bool EpilSxediaApplySingle = true;
    bool EpilSxediaApplyDouble = true;
    TTypRootList Odostrosies;
    TTypRootList Pranh;
    // Indexed by axis - 1: the left branch, the right branch, the main axis.
    TDAxes Axes{};
    TDAxesRef AxesRef{};
    int32_t DefOdosEL = -1, DefOdosER = -1, DefOdosOL = -1, DefOdosOR = -1;
    int32_t DefOdosELes = -1, DefOdosERes = -1, DefOdosOLes = -1, DefOdosORes = -1;
    int32_t DefPranOrygL = -1, DefPranEpixL = -1, DefPranOrygR = -1, DefPranEpixR = -1;
    // Being edited in the typical-section panel; not owned.
    TTypOdostrosia* EditOdostrosia = nullptr;
    TTypLevel* EditLevel = nullptr;
    double FytDepth = 0.3;
    // 1 by segments, 2 a zone from the axis, 3 a zone from the slopes, 4
    // free points.
    int32_t FytType = 3;
    double FytEpixLeft = 1.0, FytEpixRight = 1.0;
    double FytOrygLeft = 0, FytOrygRight = 0;
    bool FytYfistamenosDel = true;
    bool OdoYfistamenosDel = false;

    bool Undoable() const override { return true; }
    // Its values were last copied in from another (the history giving back
    // a step, whose record holds the preview computed from them), not
    // computed since: the preview needs no computation, which would number
    // its lines, and the ids the modules keep of them, anew.
    bool CopiedIn = false;
    void RefreshAllNames();

    TTypOdostrosia* Odostrosia(int32_t i) const;
    // The index-th carriageway of that side, of any side for side 0.
    TTypOdostrosia* Odostrosia(int32_t index, int32_t side) const;
    // A listed carriageway for a positive id, a drawing-selection one for
    // an id below -1.
    TTypOdostrosia* OdostrosiaById(int32_t id) const override;
    TTypPranes* Pranes(int32_t i) const;
    TTypPranes* Pranes(int32_t index, int32_t kind) const;
    TTypPranes* PranesById(int32_t id) const override;
    int32_t PranhCount(int32_t kind) const;
    TErgasies* Ergasies() const override;
    // Inserted at index (-1 appends), its lining and its generic level bound
    // to its id.
    TTypOdostrosia& NewOdostrosia(int32_t index, const std::string& name);
    TTypPranes& NewPranes(int32_t index, const std::string& name);

    // Level i of the first carriageway; writing sets level i of every one.
    double Paxos(int32_t i) const;
    void SetPaxos(int32_t i, double v);
    bool Eniaio(int32_t i) const;
    void SetEniaio(int32_t i, bool v);
    std::string GetLevelName(int32_t i) const;
    // The level names are not the user's: a written name is ignored.
    void SetLevelName(int32_t, const std::string&) {}
    // The inspector's grid of the levels: per level its name, its
    // thickness and, with two branches, whether it is merged (drawn with
    // "LEVEL_ENIAIO" and "LEVEL_SPLIT"). The number of levels of the first
    // carriageway.
    int32_t RegisterMultiProperties(TObjectInspector& inspector);
    void NewLevelForAllOdos(int32_t i);
    // A copy of level i below it in every carriageway, resting on level i;
    // a level i over the formation becomes a pavement layer.
    void NewLevelAfterIndex(int32_t i);
    // Level i (never level 0) out of every carriageway, the levels below
    // it defined anew where they referred to it.
    void DelLevelForAllOdos(int32_t i);

    // All eight default carriageways named.
    bool Has2Kladoys() const;
    void ConvertErgasies(const TConvArray& eConv);
    // Works the catalogue lacks or of the wrong family replaced: linings by
    // the first lining work (family 13), modules by the first work of their
    // family, else of family 6 (family 8 for the drawing selections).
    // Whether anything changed.
    bool CheckAndFixErgasies(const TErgasies& catalogue);
    bool isSameWith(const TTypikh* other, const TConvArray& eConv) const;
    void ClearDimSets();

    // The points that are defined from P (through the references their
    // kind uses), per module, in the levels from P's level down and the
    // generic level.
    void PointListRefToMe(const TTypPoint& P, TDependentModuleList& list) const;
    // The same for the points of other modules defined from any point of
    // M; their number.
    int32_t ModsRefToMe(const TTypModule& M, TDependentModuleList& list) const;
    // The references to P in the levels from P's level down, the generic
    // level left out, points of two slopes not examined.
    int32_t PointsRefToMe(const TTypPoint& P) const;

    // ---- evaluation at the station of one section (typ_station.cpp) ----
    // The point functions: X from a side sign and a point; Y, slope and
    // length from a point.
    using TxFunction = double (TTypikh::*)(double s, const TTypPoint& P) const;
    using TkymFunction = double (TTypikh::*)(const TTypPoint& P) const;

    // The section being computed; not owned.
    TDiatomh* CurDia = nullptr;
    double _KlisiFactor = 1;
    double _DxFactor = 1;
    double OdoL = 0, OdoR = 0, KatL = 0, KatR = 0;
    double EpiklOdL = 0, EpiklOdR = 0, EpiklErAixL = 0, EpiklErAixR = 0, EpiklErOutL = 0, EpiklErOutR = 0;
    double EpiklErFolL = 0, EpiklErFolR = 0, EpiklStragisisFolL = 0, EpiklStragisisFolR = 0;
    // Those of a normal section until CalcNormal or CalcOblique installs
    // its own.
    TxFunction XfromDx = &TTypikh::CalcXNormal;
    TkymFunction YfromDy = &TTypikh::CalcYFromDy;
    TkymFunction KlishFrom = &TTypikh::CalcKlishNormal;
    TkymFunction MhkosFrom = &TTypikh::CalcMhkosNormal;

    // The factors of CurDia and the functions of a section normal to the
    // axis.
    void CalcNormal();
    // The factors, the oblique widths of CurDia, the functions of an
    // oblique section and the crossfalls of its carriageway and platform
    // edges.
    void CalcOblique();
    // Places P: empty when it was placed, else the reason. P takes X and Y
    // (its former place stays when the evaluation ends early); a place of
    // 1e9 or more, or not finite, is refused with the reason.
    std::string FindXYfromTypPoint(double& X, double& Y, TTypPoint& P);
    // The definition of the module point P changed so that it lies at
    // (newX, newY). False, nothing changed, for a point outside a module or
    // a position that is not finite.
    bool UpdateModulePoint(TTypPoint& P, double newX, double newY);
    // A point at (newX, newY) before (firstLast 1) or after (2) P in its
    // module (the two exchanged on the left), defined by offsets from the
    // point before it; nullptr for a point outside a module or a position
    // that is not finite.
    TTypPoint* AddModulePoint(TTypPoint& P, int32_t firstLast, double newX, double newY);
    // The slope of the segment from the point before P in its module to P;
    // -98765 when P is first.
    double SegmentKlish(const TTypPoint& P) const;

    double CalcXNormal(double s, const TTypPoint& P) const;
    double CalcXOblique(double s, const TTypPoint& P) const;
    double CalcYFromDy(const TTypPoint& P) const;
    double CalcKlishNormal(const TTypPoint& P) const;
    double CalcKlishOblique(const TTypPoint& P) const;
    double CalcMhkosNormal(const TTypPoint& P) const;
    double CalcMhkosOblique(const TTypPoint& P) const;

    // The diagrams and the options the evaluation reads, from the section
    // set that owns the typical section: none and the defaults outside one.
    const TDiagrammata* CurDiagrammata() const;
    const TSecRoadOptions& RoadOptions() const;

    // ---- default content (typ_defaults.cpp) ----
    // The three default slope sets and the default slope-set ids.
    void DefaultPranh();
    // "Χωματουργικό": one carriageway pair of the earthworks line alone.
    void DefaultXom();
    // "3 Στρώσεις": a fill pair and a cut pair of three pavement layers over
    // the earthworks line; the fill pair is the default on both kinds.
    void Default3Str();
    // The inner carriageway of a branch built after the outer carriageway
    // of that id; nullptr when there is none.
    TTypOdostrosia* MakeDefaultEsoterikh2Kladon(int32_t outerId, int32_t branch);
    // After a switch to two branches: when neither inner default of cut
    // names a carriageway, the inner pair is built from the outer defaults
    // of cut (left branch side 2, right branch side 1) and becomes the
    // inner default of cut; an inner default of fill that names nothing
    // takes the one of cut. Nothing for one branch.
    void MakeKladoiValid();
    // A new inner pair from the outer defaults of fill (left branch side
    // 2, right branch side 1), partners of each other; the defaults stay.
    void MakeEsoterikiOdostrosia();

    // The block named descriptor.
    void Save(TKesFile& AF, std::string_view descriptor) const;
    // Nothing when the block does not exist; false then.
    bool Load(TKesFile& AF, std::string_view descriptor);
    // The id and the name alone; false when the block does not exist.
    bool LoadName(TKesFile& AF, std::string_view descriptor, std::string& name);
    // In the block named after the owning section set and the id.
    void SaveTypikh(TKesFile& AF) const;
    void SaveToStream(TStream& St) const;
    void LoadFromStream(TStream& St);
    // Pairs the carriageways in list order and points default ids that name
    // nothing at the first carriageway of their side and the first slope
    // set of their kind.
    void InitAfterLoad();

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    std::string FName;
    // The diagram of a code in the current diagrams; nullptr when none.
    const TDiagramma* Diagram(int32_t code) const;
    // The value of the diagram of a code at KmAA: false without the
    // diagram; v -98765 where it gives no value.
    bool DiagramValue(int32_t code, double& v) const;
    // The slope of the segment ending at P's slope reference, seen from
    // P's carriageway.
    double RefSegmentKlish(const TTypPoint& P) const;
    // The value the shoulder rule of P's side adds (normal section).
    double ShoulderRule(const TTypPoint& P) const;
    std::unique_ptr<TTypOdostrosia> NewEpilSxedia(int32_t position);
};

}  // namespace vialtro

#pragma once
// A typical section: the template from which the cross sections of one road
// set are built. It holds the carriageways and the slope sets, three
// drawing-selection carriageways, the carriageways and slope sets a section
// uses by default on each side in cut and in fill, the branch
// configuration, the topsoil parameters and the definitions of the three
// axes of a section. Each typical section is stored in a block of its own.
#include "geometry/section_constants.h"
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
class TObjectInspector;
class TKesFile;

// The ids of the drawing-selection carriageways of branch positions 1 to 3.
inline constexpr int32_t EpilSxediaId(int32_t position) { return -10 * position; }
// The name of the block a typical section is stored in.
std::string TypikhBlockName(std::string_view descriptor, int32_t id);

class TTypikh : public TTypikhLookup {
public:
    explicit TTypikh(TCloneable* aOwner = nullptr);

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
    std::unique_ptr<TTypOdostrosia> NewEpilSxedia(int32_t position);
};

}  // namespace vialtro

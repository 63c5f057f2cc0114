#pragma once
// A set of diagrams: those of a road set (shared by its plan road, profile
// and sections), of a section set, of a profile or of the plan. It finds
// diagrams by code or name, numbers user diagrams from 100, answers values
// with a fallback, makes the standard diagrams with their default values
// and stores itself as one named record:
//   a record of the diagram count, CurCode and RoadSetID (uint32), then
//   each diagram's stored form in list order.
//
// Diagram codes: -7 to 16 the standard kinds, a negative code the left twin
// of the positive one (±1 half-axis offsets, ±2 pavement widths, ±3
// formation widths, ±4 crossfalls, ±5 existing road, ±6 lateral clearances,
// ±7 existing crossfalls, 0 grade line, 10 main-axis offset, 11 ground, 12
// transverse ground slope, 15 curvature, 16 superelevation); from 100 up
// user diagrams.
#include "diagrams/model/diagramma.h"
#include "document/project_models.h"
#include "document/road_set_diagrams_read.h"
#include "profile/model/lse.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TProject;
class TRoad;

// The names of a standard kind (-7 to 16): the full name, the medium name
// a new diagram of the kind gets in the editor, the short label; empty for
// codes without a kind. Translated once, when first asked.
struct TDiagramKindNames {
    std::string Full, Medium, Short;
};
const TDiagramKindNames& DiagramKindNames(int32_t code);
// The name of a pair of left and right kinds, by the left code (-7 to -1);
// empty for other codes.
const std::string& DiagramPairName(int32_t leftCode);
// The word for user diagrams, and the name of the curvature diagram that
// follows the straights and curves of the plan.
const std::string& UserDiagramWord();
const std::string& StraightsAndCurvesDiagramName();
// The value of the two points of a default diagram; false for a kind
// without a default diagram.
bool DiagramKindDefault(int32_t code, double& value);

class TDiagrammata : public TRoadSetDiagrams,
                     public IRoadSetDiagramsRead,
                     public IRoadSetDiagramsWrite,
                     public ILseDiagrams {
public:
    explicit TDiagrammata(TProject* aProject = nullptr, std::string aName = {});

    TProject* Project;
    std::string Name;
    std::vector<std::unique_ptr<TDiagramma>> Diags;
    int32_t CurCode = 100;
    uint32_t RoadSetID = 0;

    int32_t Count() const { return static_cast<int32_t>(Diags.size()); }
    // nullptr outside the list.
    TDiagramma* GetDiagramma(int32_t index) const;
    // A code of 100 or more takes CurCode, which grows by 1; another code
    // is taken as it is, even when a diagram of it exists.
    TDiagramma& NewDiagramma(int32_t Code, const std::string& aName);
    // The diagram of the code emptied and renamed, or a new one.
    TDiagramma& ReNewDiagramma(int32_t Code, const std::string& aName);
    TDiagramma* DiagrammaByCode(int32_t Code) const;
    // Names equal when the Latin letters a to z of both are upper-cased.
    TDiagramma* DiagrammaByName(std::string_view aName) const;
    double DiagValueAt(int32_t Code, double kmAA, double defValue) const;
    // Each missing standard diagram, in the order 0, 10, -1, 1, -2, 2, -3,
    // 3, -4, 4, -5, 5, -7, 7, 16, with two points of its default value.
    void MakeDefaults(double kmAA_A, double kmAA_T, const std::string& mes);
    // MakeDefaults over the stations of the set's diagrams; the middle of
    // that range.
    double UpdateDefaults(const std::string& mes);

    // The record; a missing one changes nothing. Without Overwrite a loaded
    // diagram whose code the set holds already is dropped.
    void Load(TKesFile& AF, const std::string& aName, bool Overwrite);
    void SaveToStream(TStream& St) const;
    void LoadFromStream(TStream& St, bool Overwrite);

    // The start chainage of the set's road set, 0 without one.
    double StartKilometer() const;
    // The plan road of the set's road set, nullptr without one.
    const TRoad* Road() const;

    // The road set's diagrams.
    void SetRoadSetId(int32_t roadSetId) override { RoadSetID = static_cast<uint32_t>(roadSetId); }
    void Clear() override { Diags.clear(); }
    void Load(TKesFile& archive, const std::string& blockName) override { Load(archive, blockName, true); }
    void Save(TKesFile& archive, const std::string& blockName) override;
    bool DeleteDiagram(int32_t Code) override;
    bool CopyDiagramTo(int32_t Code, TRoadSetDiagrams& Dst) const override;

    // What the views and the profile read and write.
    bool HasDiagram(int32_t Code) const override { return DiagrammaByCode(Code) != nullptr; }
    std::vector<TRealPoint> DiagramPoints(int32_t Code) const override;
    double ValueAt(int32_t Code, double Station) const override;
    void ResetDiagram(int code, const std::string& name) override { ReNewDiagramma(code, name); }
    void AddDiagramPoint(int code, double x, double y, double r) override;
    int PolySlopeAt(int code, double x, double& slope) const override;
    std::vector<TRealPoint> StraightLines(int code) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

// Registers the diagram sets of road sets with the project's models, and
// the diagram steps of the plan roads with the road's hooks.
void RegisterDiagrams(TProjectModelRegistry& registry);

}  // namespace vialtro

#pragma once
// A road set's profile diagram (code 0) of given points, for the tests of
// what the plan draws and copies from it.
#include "document/project_models.h"
#include "document/road_set_diagrams_read.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

class TProfileDiagram : public TRoadSetDiagrams, public IRoadSetDiagramsRead {
public:
    explicit TProfileDiagram(std::vector<TRealPoint> Points) : TRoadSetDiagrams(nullptr), Points(std::move(Points)) {}
    void SetRoadSetId(int32_t) override {}
    void Clear() override {}
    void Load(TKesFile&, const std::string&) override {}
    void Save(TKesFile&, const std::string&) override {}
    bool HasDiagram(int32_t Code) const override { return Code == 0; }
    std::vector<TRealPoint> DiagramPoints(int32_t Code) const override
    {
        return Code == 0 ? Points : std::vector<TRealPoint>{};
    }
    double ValueAt(int32_t, double) const override { return -98765; }
    std::vector<TRealPoint> Points;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return nullptr; }
};

}  // namespace vialtro::testing

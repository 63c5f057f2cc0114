#pragma once
// A stand-in for the section set and a recorder of the messages shown.
#include "core/message_box.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"

#include <string>
#include <vector>

namespace vialtro::test {

struct TSectionRow {
    std::string Name;
    double Station, Cut, Fill;
};

class TSectionsStandIn : public IMassHaulSections {
public:
    std::vector<TSectionRow> Rows;
    int32_t BuildNo = 7;
    int32_t SectionCount() const override { return static_cast<int32_t>(Rows.size()); }
    double SectionStation(int32_t i) const override { return Rows[static_cast<size_t>(i)].Station; }
    std::string SectionName(int32_t i) const override { return Rows[static_cast<size_t>(i)].Name; }
    double SectionCut(int32_t i) const override { return Rows[static_cast<size_t>(i)].Cut; }
    double SectionFill(int32_t i) const override { return Rows[static_cast<size_t>(i)].Fill; }
    int32_t SecBuildNo() const override { return BuildNo; }
};

// Sections A to E at 0, 20, 40, 60, 80.
inline TSectionsStandIn FixtureSections()
{
    TSectionsStandIn s;
    s.Rows = {{"A", 0, 10, 0}, {"B", 20, 6, 2}, {"C", 40, 1, 5}, {"D", 60, 0, 6}, {"E", 80, 0, 0}};
    return s;
}

// Records the texts of the messages shown while it lives, answering Yes.
class TMessageRecorder {
public:
    std::vector<std::string> Texts;
    TMessageRecorder()
    {
        FPrevious = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return static_cast<int>(mrYes);
        });
    }
    ~TMessageRecorder() { SetMessageBoxHandler(FPrevious); }

private:
    TMessageBoxHandler FPrevious;
};

// A curve given by its ordinates directly.
inline void SetCurve(TBrucknerLine& c, const std::vector<std::pair<double, double>>& pts)
{
    c.Bruckner = std::make_unique<TLine>();
    for (auto [x, y] : pts)
        c.Bruckner->Add(x, y);
    c.RebuildConstructions();
}

}  // namespace vialtro::test

#pragma once
// A progress box drawn with the engine into the lower right corner of the
// current view context: a caption, one row of 16 cells per stage and the
// percentage of the current stage. Long computations set the progress and
// call ShowProgress between their steps; no window of its own.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TVProgressBar {
public:
    explicit TVProgressBar(int32_t StageCount);
    int32_t Stage = 0;
    std::string Caption;  // the translated "Γίνεται υπολογισμός:" at first

    void SetProgress(double Value);
    double Progress(int32_t AStage) const { return FProgress.at(static_cast<size_t>(AStage)); }
    int32_t StageCount() const { return static_cast<int32_t>(FProgress.size()); }
    // The green level of each of a stage's 16 cells: 0.5 filled, 0.1 + 0.4 r
    // for the partly filled one, 0.1 empty.
    std::vector<double> CellLevels(int32_t AStage) const;
    // The current stage's percentage as shown ("%3d%%").
    std::string PercentText() const;
    // Draws the box into the current engine context and presents it.
    void ShowProgress() const;

private:
    std::vector<double> FProgress;
};

}  // namespace vialtro

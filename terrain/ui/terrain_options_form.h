#pragma once
// TTerrainOptionsForm: the dialog "Επιλογές Εδάφους", every setting of the
// project's terrains that is not geometry in one tree of sections: how
// points and terrain lines are inserted, how contours and triangles are
// computed, how each terrain is shown in the plan view and printed, and how
// volume results are shown. Its pages are bound to live model objects.
#include "ui/options/options_form.h"

#include <functional>
#include <string>

namespace vialtro {

class TPrinting;
class TTerrainOptionsTabFrame;
class TTerrainSet;
class TTerrainSetViewSettings;

class TTerrainOptionsForm : public TOptionsForm {
    Q_OBJECT
public:
    explicit TTerrainOptionsForm(QWidget* Owner);

    // The project's print pages (their terrain print settings); not owned.
    TPrinting* Printing = nullptr;
    // The terrain-set settings of the plan window's view; null when the
    // main window has no plan window, which leaves out the plan sections.
    TTerrainSetViewSettings* PlanViewSettings = nullptr;

    void CreateFrames() override;
    void TerrainInsertionCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainCalculationCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainDisplayHorCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainPrintingCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainExportCreateFrames(TTerrainOptionsTabFrame& TabFrame);

    TTerrainSet* TerrainSet() const;
};

// The section path that opens the printing page of the terrain set's
// current terrain (translated captions, as the tree shows them).
std::string TerrainPrintingSection(const TTerrainSet* Set);

// Fills, shows (Show, or QDialog::exec when empty) and commits the dialog,
// starting at StartSection (the remembered section when empty) and storing
// the section left open in "Terrain Options Active Section" whatever the
// result. True when the user confirmed.
bool ExecuteTerrainOptions(TTerrainOptionsForm& Form, const std::string& StartSection = {},
                           const std::function<int(TOptionsForm&)>& Show = {});

}  // namespace vialtro

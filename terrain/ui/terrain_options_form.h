#pragma once
// TTerrainOptionsForm: the dialog "Επιλογές Εδάφους", every setting of the
// project's terrains that is not geometry in one tree of sections: how
// points and terrain lines are inserted, how contours and triangles are
// computed, how each terrain is shown in the plan view and printed, and how
// volume results are shown. Its pages are bound to live model objects.
#include "ui/options/options_form.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

class TPrinting;
class TTerrain;
class TTerrainViewSettings;
struct TTerrainSetShading;

// What the dialog edits of one 3D view: the shading of its terrains and, per
// scene object in the scene's order, the tab caption (the object's name when
// it carries roads, else its terrain's), the object's terrain and that
// terrain's settings in the view.
struct TTerrainOptions3dView {
    struct TObject {
        std::string Caption;
        TTerrain* Terrain = nullptr;
        TTerrainViewSettings* Settings = nullptr;
    };
    TTerrainSetShading* Shading = nullptr;
    std::vector<TObject> Objects;
};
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
    // The 3D window's view and the dockable 3D view; each section is left
    // out while its view is not there.
    std::optional<TTerrainOptions3dView> T3dWindow, T3dDockView;

    void CreateFrames() override;
    void TerrainInsertionCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainCalculationCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainDisplayHorCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainDisplayT3dCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    void TerrainDisplayT3dViewCreateFrames(TTerrainOptionsTabFrame& TabFrame);
    // The terrains of the 3D views' objects.
    std::vector<TTerrain*> T3dTerrains() const;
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

/*
 * Builds the tree of terrain option pages and ties the pages to the live objects they edit. The
 * caller sets the public pointers and the 3D views first, because CreateFrames reads them to
 * decide which sections exist. CreateFrames adds the nodes and gives each tab page one of the
 * builder methods, which later makes the tabs, mostly one per terrain or scene object, and hands
 * them their settings by address. ExecuteTerrainOptions runs the filled dialog and remembers the
 * section left open.
 */
#include "terrain/ui/terrain_options_form.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "plan/printing.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "plan/terrain_set_view_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_options_frames.h"

#include <QTreeWidget>

#include <algorithm>

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return TranslateText(Text); }

// A tab frame under Parent whose tabs Build adds when it is initialised.
template <class Build>
QTreeWidgetItem* AddTabFrame(TTerrainOptionsForm& Form, QTreeWidgetItem* Parent, const std::string& Caption,
                             Build Builder)
{
    TTerrainOptionsTabFrame* frame = nullptr;
    QTreeWidgetItem* node = Form.AddFrame(Parent, Caption, frame);
    // The callback holds the form by reference, so the form must outlive the page. The cast relies
    // on the callback being given the page it was set on, which was created as a
    // TTerrainOptionsTabFrame.
    frame->FOnCreateFrames = [&Form, Builder](TOptionsTabFrame& TabFrame) {
        (Form.*Builder)(static_cast<TTerrainOptionsTabFrame&>(TabFrame));
    };
    return node;
}

}  // namespace

TTerrainOptionsForm::TTerrainOptionsForm(QWidget* Owner)
    : TOptionsForm(Owner)
{
    setObjectName("TerrainOptionsForm");
    setWindowTitle(QString::fromStdString(Tr("Επιλογές Εδάφους")));
    resize(1073, 569);
}

// Null without a project, without a set, or when the project's set is of another type, so the
// builders test the result before looping.
TTerrainSet* TTerrainOptionsForm::TerrainSet() const
{
    return Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
}

void TTerrainOptionsForm::CreateFrames()
{
    using Form = TTerrainOptionsForm;
    QTreeWidgetItem* terrain = AddFrameNode<TOptionsEmptyNodeFrame>(nullptr, Tr("Έδαφος"));
    AddTabFrame(*this, terrain, Tr("Εισαγωγή"), &Form::TerrainInsertionCreateFrames);
    AddTabFrame(*this, terrain, Tr("Υπολογισμός"), &Form::TerrainCalculationCreateFrames);
    QTreeWidgetItem* display = AddFrameNode<TOptionsEmptyNodeFrame>(terrain, Tr("Εμφάνιση"));
    if (PlanViewSettings)
        AddTabFrame(*this, display, Tr("Οριζοντιογραφία"), &Form::TerrainDisplayHorCreateFrames);
    // "3D" is the same in every language.
    if (T3dWindow)
        AddTabFrame(*this, display, "3D", &Form::TerrainDisplayT3dCreateFrames);
    if (T3dDockView)
        AddTabFrame(*this, display, Tr("Παράθυρο 3D"), &Form::TerrainDisplayT3dViewCreateFrames);
    AddTabFrame(*this, display, Tr("Εκτύπωση"), &Form::TerrainPrintingCreateFrames);
    AddTabFrame(*this, terrain, Tr("Εξαγωγή DXF"), &Form::TerrainExportCreateFrames);

    QTreeWidgetItem* volume = AddFrameNode<TOptionsEmptyNodeFrame>(nullptr, Tr("Ογκομέτρηση"));
    AddFrameNode<TTerrainOptionsVolumeCalculationFrame>(volume, Tr("Υπολογισμός"));
    QTreeWidgetItem* volumeDisplay = AddFrameNode<TOptionsEmptyNodeFrame>(volume, Tr("Εμφάνιση"));
    // One variable serves both volume display pages: each AddFrame call points it at the page just
    // made, so Settings must be assigned before the next call.
    TTerrainOptionsVolumeDisplayFrame* frame = nullptr;
    if (PlanViewSettings) {
        AddFrame(volumeDisplay, Tr("Οριζοντιογραφία"), frame);
        frame->Settings = &PlanViewSettings->Volume;
    }
    AddFrame(volumeDisplay, Tr("Εκτύπωση"), frame);
    // Unlike the plan page, the print page is added even without print settings. Settings is then
    // null and the page neither loads nor stores anything.
    frame->Settings = Printing && Printing->TerrainSetPrintSettings ? &Printing->TerrainSetPrintSettings->Volume : nullptr;

    tvOptions->expandAll();
    tvOptions->setCurrentItem(volume);
}

void TTerrainOptionsForm::TerrainInsertionCreateFrames(TTerrainOptionsTabFrame& TabFrame)
{
    TabFrame.CreateFrame<TTerrainOptionsInsertionSetFrame>(Tr("Έργο"));
    if (TTerrainSet* set = TerrainSet())
        for (int32_t i = 0; i < set->Count(); ++i)
            TabFrame.CreateTerrainFrame<TTerrainOptionsInsertionFrame>(set->GetTerrain(i)->Name, set->GetTerrain(i));
}

void TTerrainOptionsForm::TerrainCalculationCreateFrames(TTerrainOptionsTabFrame& TabFrame)
{
    if (TTerrainSet* set = TerrainSet())
        for (int32_t i = 0; i < set->Count(); ++i)
            TabFrame.CreateTerrainFrame<TTerrainOptionsCalculationFrame>(set->GetTerrain(i)->Name,
                                                                         set->GetTerrain(i));
}

namespace {

// Null Settings gives no tabs at all, while a null Set still gives the general shading tab.
// Printing has to reach the page before it updates its controls, since it changes a caption there
// and hides a box.
void ViewElementsTabs(TTerrainOptionsTabFrame& TabFrame, TTerrainSet* Set, TTerrainSetViewSettings* Settings,
                      bool Printing)
{
    if (!Settings)
        return;
    TabFrame.CreateFrame<TTerrainOptionsShadingFrame>(TranslateText("Γενικά"))->Settings = &Settings->Terrain.Shading;
    for (int32_t i = 0; Set && i < Set->Count(); ++i) {
        TTerrain* terrain = Set->GetTerrain(i);
        auto* frame = TabFrame.CreateTerrainFrame<TTerrainOptionsViewElementsFrame>(terrain->Name, terrain);
        // A terrain made after the settings were read has no entry yet: it
        // gets one with the defaults, as the printer gives it.
        frame->Settings = &Settings->Terrain.InsertTerrain(terrain);
        frame->Printing = Printing;
    }
}

}  // namespace

void TTerrainOptionsForm::TerrainDisplayHorCreateFrames(TTerrainOptionsTabFrame& TabFrame)
{
    ViewElementsTabs(TabFrame, TerrainSet(), PlanViewSettings, false);
}

namespace {

// Makes one tab per scene object, not per terrain: two objects on the same terrain get two tabs,
// each with its own Settings pointer.
void T3dTabs(TTerrainOptionsTabFrame& TabFrame, const std::optional<TTerrainOptions3dView>& View)
{
    if (!View)
        return;
    TabFrame.CreateFrame<TTerrainOptionsShadingFrame>(TranslateText("Γενικά"))->Settings = View->Shading;
    for (const TTerrainOptions3dView::TObject& object : View->Objects)
        TabFrame.CreateTerrainFrame<TTerrainOptionsViewElements3dFrame>(object.Caption, object.Terrain)->Settings =
            object.Settings;
}

}  // namespace

void TTerrainOptionsForm::TerrainDisplayT3dCreateFrames(TTerrainOptionsTabFrame& TabFrame)
{
    T3dTabs(TabFrame, T3dWindow);
}

void TTerrainOptionsForm::TerrainDisplayT3dViewCreateFrames(TTerrainOptionsTabFrame& TabFrame)
{
    T3dTabs(TabFrame, T3dDockView);
}

// Lists a terrain once however many objects of the two views use it, in order of first appearance,
// and skips objects without a terrain.
std::vector<TTerrain*> TTerrainOptionsForm::T3dTerrains() const
{
    std::vector<TTerrain*> out;
    for (const auto* view : {&T3dWindow, &T3dDockView})
        if (*view)
            for (const TTerrainOptions3dView::TObject& object : (*view)->Objects)
                if (object.Terrain && std::find(out.begin(), out.end(), object.Terrain) == out.end())
                    out.push_back(object.Terrain);
    return out;
}

void TTerrainOptionsForm::TerrainPrintingCreateFrames(TTerrainOptionsTabFrame& TabFrame)
{
    ViewElementsTabs(TabFrame, TerrainSet(), Printing ? Printing->TerrainSetPrintSettings.get() : nullptr, true);
}

void TTerrainOptionsForm::TerrainExportCreateFrames(TTerrainOptionsTabFrame& TabFrame)
{
    TTerrainSet* set = TerrainSet();
    TTerrainSetDxfExportSettings* dxf = Printing ? Printing->TerrainDxfExportSettings.get() : nullptr;
    if (!set || !dxf)
        return;
    for (int32_t i = 0; i < set->Count(); ++i) {
        TTerrain* terrain = set->GetTerrain(i);
        auto* frame = TabFrame.CreateTerrainFrame<TTerrainOptionsExportFrame>(terrain->Name, terrain);
        // A negative index means the terrain has no export entry yet, so one is inserted. The page
        // edits the entry in place.
        const int32_t at = dxf->GetSettingsIndex(terrain);
        frame->Settings = at >= 0 ? &dxf->GetSettings(at) : &dxf->InsertTerrain(terrain);
    }
}

// The captions must match those CreateFrames gives the nodes. With untranslated captions and a
// current terrain "A" the result is "Έδαφος.Εμφάνιση.Εκτύπωση.A"; without a current terrain the
// path ends in the dot.
std::string TerrainPrintingSection(const TTerrainSet* Set)
{
    std::string path = Tr("Έδαφος") + "." + Tr("Εμφάνιση") + "." + Tr("Εκτύπωση") + ".";
    if (Set && Set->CurrentTerrain)
        path += Set->CurrentTerrain->Name;
    return path;
}

bool ExecuteTerrainOptions(TTerrainOptionsForm& Form, const std::string& StartSection,
                           const std::function<int(TOptionsForm&)>& Show)
{
    // path goes in as the section to open and comes back as the one left open. It is stored on the
    // exception path too, before the exception goes on to the caller.
    std::string path = StartSection.empty() ? TerrainOptionsActiveSection : StartSection;
    bool ok = false;
    try {
        ok = ExecuteOptionsForm(Form, path, Show);
    } catch (...) {
        TerrainOptionsActiveSection = path;
        throw;
    }
    TerrainOptionsActiveSection = path;
    return ok;
}

}  // namespace vialtro

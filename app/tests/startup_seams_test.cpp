// The program's seams after its own start. Every seam the sources declare
// (see seam_scanner.h: the hooks, providers, service records and registries
// that a lower layer keeps for a higher one) has a row in the table below:
// wired at start-up (checked filled after the start), optional with the
// reason it may stay empty, program state that the census finds but that is
// no seam, or wired by work that is still to be merged. A seam added to the
// sources without a row fails the first test; a row whose seam is gone fails
// it too. The second test runs the program's own start (the calls of
// RunProgram, offscreen, in folders of its own) and checks every wired row;
// then it opens the sample in the main window and checks the seams that the
// program fills on the objects of an open project.
// The model headers come before Qt's, whose "emit" they use as a name.
#include "graphics/drawing_kloth.h"

#include "app/tests/seam_scanner.h"
#include "app/tests/started_program_fixture.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/swept/swept_path_calc.h"
#include "app/delete_commands.h"
#include "app/ergo_admin_form.h"
#include "app/file_dialogs.h"
#include "app/main_form.h"
#include "app/multi_select_form.h"
#include "app/program_body.h"
#include "app/shared_forms.h"
#include "core/beep.h"
#include "core/busy_state.h"
#include "core/command_guard.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/main_thread_call.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "document/project.h"
#include "document/project_models.h"
#include "engine/application.h"
#include "engine/gl/egl_context.h"
#include "engine/qt/polyra_control_host.h"
#include "engine/qt/save_file_dialog.h"
#include "graphics/drawing.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "graphics/overlay_timer.h"
#include "graphics/screen_drawing.h"
#include "grid/ui/grid_services_form.h"
#include "grid/ui/grid_visualizer_launch.h"
#include "junctions/island.h"
#include "parcels/kernel/kernel_utils.h"
#include "plan/plan_contents.h"
#include "plan/printing.h"
#include "ui/controls/drawing_tables.h"
#include "plan/ui/diat_from_dxf_form.h"
#include "plan/ui/oriz_form.h"
#include "profile/model/lse.h"
#include "profile/model/lse_texniko.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/ui/lse_form.h"
#include "properties/typed_editor_services.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/intersection_dialogs.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/road_hooks.h"
#include "road/road_print_options.h"
#include "road/road_services.h"
#include "script/bindings/vialtro_application.h"
#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/print/section_print_job.h"
#include "sections/project/sec_project_model.h"
#include "document/road_set_diagrams_read.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "sections/typical_editing.h"
#include "sections/works/road_pick.h"
#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set_freed.h"
#include "terrain/terrain_undo_state.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "ui/shell/shell_services.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/point_list_form.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/workspaces.h"
#include "updates/update_messages.h"
#include "view3d/resources/common_resources.h"
#include "view3d/road/road_render_view.h"
#include "view3d/road/ui/road_to_terrain_form.h"
#include "view3d/scene/grx3d.h"
#include "view3d/workspace/vialtro3d_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

using namespace vialtro;
namespace fs = std::filesystem;

// The kind decides which test looks behind a row's name. All rows take part in the comparison with
// the names found in the sources. Beyond that, Wired and Pending rows carry a check that is run on
// the started program, Object rows are looked up as assignments in the text of the sources, and
// Optional and State rows carry only a reason. The choice matters: a hook listed as Optional
// raises no failure when the start stops filling it.
enum class TSeamKind {
    Wired,     // filled by the program's start
    Optional,  // may stay empty: the reason says why
    State,     // found by the census, but program state rather than a seam
    Pending,   // wired by work that is to be merged: its check is reported
    Object,    // a member of an object's record of services: whoever makes
               // the object fills it (the reason names it), so the sources
               // must assign it somewhere
};

// A plain aggregate that the macros below fill by position: name, kind, check, reason. A change in
// the order of the members has to be made in the macros as well. The two texts are bare pointers,
// which is enough because the rows give string literals, and these live as long as the process,
// like the table itself.
struct TSeamRow {
    // The key that ties a row to the sources, compared character for character with the name
    // FindSeams gives. A member of a record reads "TRecord::Member", an accessor function
    // "Function()", a global variable its bare name, and something local to one source file has
    // the file's path in front, as in "core/log.cpp: RepeatedLineClock". Moving such a file or
    // renaming a member therefore shows as two failures at once: a seam without a row and a row
    // without a seam.
    const char* Name;
    TSeamKind Kind;
    // Empty for Optional, State and Object rows. Calling an empty std::function throws
    // std::bad_function_call, so the kind has to be looked at before the call, as the test of the
    // started program does.
    std::function<bool()> Filled;
    // What the text means depends on the kind: why the seam may stay empty, what the state is, or
    // who fills the member. It may be an empty string, as WIRED gives, but not null, because the
    // tests build a std::string from it and stream it into their messages.
    const char* Reason;
};

// The expression is wrapped in a lambda and so read when Filled is called, not when the table is
// built; a table built before any program has started still answers for the present moment. It
// arrives as __VA_ARGS__ because the preprocessor does not see angle brackets as grouping: a comma
// between template arguments would otherwise split it into two macro arguments. The cast is needed
// since std::function turns into bool only explicitly, and without it the lambda would return the
// hook itself.
#define WIRED(name, ...) TSeamRow{name, TSeamKind::Wired, [] { return static_cast<bool>(__VA_ARGS__); }, ""}
// No check goes with the row, so a seam that happens to be filled after the start passes just as
// an empty one does. The reason is what the row has to offer, and the first test insists on one.
#define OPTIONAL(name, reason) TSeamRow{name, TSeamKind::Optional, nullptr, reason}
// The census goes by the form of a declaration and not by its meaning, so a cache or a pool of the
// same form is found as well. Such a find needs a row too, or the first test reports it as a seam
// nobody wired.
#define STATE(name, reason) TSeamRow{name, TSeamKind::State, nullptr, reason}
// A member of this kind exists once in each object, so there is no single place to ask after the
// start. The sources are searched for an assignment to it instead, and the second argument, which
// names the filler, is printed when none is found.
#define OBJECT(name, by) TSeamRow{name, TSeamKind::Object, nullptr, by}
#define PENDING(name, by, ...) TSeamRow{name, TSeamKind::Pending, [] { return static_cast<bool>(__VA_ARGS__); }, by}

// A setter that answers the value it replaces, asked for the present one.
template <class T, class F>
bool Installed(F Set)
{
    // Some seams have no getter, only a setter that returns the previous value. Handing it an
    // empty T (an empty function, or a null pointer for IVialtroApplication*) brings the installed
    // value out. Until the next line the seam is really empty, so nothing that needs the handler
    // may run between the two calls.
    T present = Set(T{});
    // Puts the value back straight away. Without this the check would itself unwire the program,
    // and the same test goes on to open a project with these handlers in place.
    Set(present);
    // The setter was handed present as a named value and not as a temporary, so it can still be
    // tested here after it has been installed again.
    return static_cast<bool>(present);
}

// The one list that the tests of the sources and the test of the started program share. The order
// of the rows plays no part in the outcome, since names are compared as sets; the headings only
// group them by subsystem. Some rows ask for more than a filled slot: Views, OutdatedBlocks and
// WorkspaceFactories() need at least four entries, so three registered ones fail although the list
// is not empty. The row of the shared forms' factories asks whether five forms have been made, not
// whether their factories are registered.
const std::vector<TSeamRow>& SeamTable()
{
    // Built once, on the first call, whichever test that comes from. Building runs none of the
    // checks, as each is kept as a function, so it does not matter whether a program is running at
    // that moment.
    static const std::vector<TSeamRow> rows = {
        // ---- core, platform, document ----
        WIRED("BeepHook()", BeepHook()),
        WIRED("core/message_box.cpp: Handler()", Installed<TMessageBoxHandler>(
                                                     SetMessageBoxHandler)),
        WIRED("engine/qt/save_file_dialog.cpp: OpenProjectFiles()",
              Installed<std::function<QStringList()>>(SetOpenProjectFiles)),
        WIRED("core/outside_programs.cpp: Handler()",
              Installed<TOpenHandler>(SetOpenHandler)),
        WIRED("core/main_thread_call.cpp: Runner()",
              Installed<TMainThreadRunner>(SetMainThreadRunner)),
        WIRED("TBusyStateHooks::Begin", BusyStateHooks().Begin),
        WIRED("TBusyStateHooks::End", BusyStateHooks().End),
        OPTIONAL("core/log.cpp: RepeatedLineClock", "a test's clock for the repeated log lines; the steady clock without"),
        OPTIONAL("document/cached_file_stream.cpp: FaultHook()", "a test's injected write faults"),
        OPTIONAL("document/project.cpp: AttributedList()",
                 "the projects that hold attributes, each entered by its first; empty while none does"),
        OPTIONAL("document/project.cpp: AttributedMutex()", "the lock of that list, nothing to fill"),
        OPTIONAL("platform/file_faults.cpp: Seam()", "a test's injected file faults"),
        OPTIONAL("platform/system_open.cpp: Reporter()",
                 "the test programs' report of an outside program they refused; the program starts them"),
        OPTIONAL("sections/batch/export_ascii_form.cpp: DiagramChooser()",
                 "a test's answer to the diagram export's choice; the dialog asks without one"),
        STATE("platform/work_pieces.cpp: Instance()", "the worker thread pool, made on first use"),
        STATE("core/block_pool.cpp: Pools()", "the lists of pooled blocks that threads hand on, made on first use"),
        WIRED("TProjectHooks::ChooseImportedRoad", ProjectHooks().ChooseImportedRoad),
        WIRED("TProjectModelRegistry::ImageSet", ProjectModelRegistry().ImageSet),
        WIRED("TProjectModelRegistry::PolygonPatterns", ProjectModelRegistry().PolygonPatterns),
        WIRED("TProjectModelRegistry::DrawingLineTypes", ProjectModelRegistry().DrawingLineTypes),
        WIRED("TProjectModelRegistry::PlanDrawing", ProjectModelRegistry().PlanDrawing),
        WIRED("TProjectModelRegistry::TerrainSet", ProjectModelRegistry().TerrainSet),
        WIRED("TProjectModelRegistry::PlanNetwork", ProjectModelRegistry().PlanNetwork),
        WIRED("TProjectModelRegistry::PrintPages", ProjectModelRegistry().PrintPages),
        WIRED("TProjectModelRegistry::Scene3d", ProjectModelRegistry().Scene3d),
        WIRED("TProjectModelRegistry::ParcelsWork", ProjectModelRegistry().ParcelsWork),
        WIRED("TProjectModelRegistry::Profile", ProjectModelRegistry().Profile),
        WIRED("TProjectModelRegistry::BlockParts", !ProjectModelRegistry().BlockParts.empty()),
        WIRED("TProjectModelRegistry::SectionSet", ProjectModelRegistry().SectionSet),
        WIRED("TProjectModelRegistry::Diagrams", ProjectModelRegistry().Diagrams),
        WIRED("TProjectModelRegistry::Views", ProjectModelRegistry().Views.size() >= 4),
        // The plan's, the profile's, the sections' and the images' copies.
        WIRED("TProjectModelRegistry::OutdatedBlocks", ProjectModelRegistry().OutdatedBlocks.size() >= 4),
        OPTIONAL("geometry/unique_list.cpp: KeyItemClasses()",
                 "record classes beyond the built-in ones, registered by their library when its stream first reads one"),
        OPTIONAL("geometry/unique_list.cpp: SUKeyItemClasses()",
                 "record classes beyond the built-in ones, registered by their library when its stream first reads one"),

        // ---- engine ----
        WIRED("engine/gl/egl_context.cpp: DisplaySource",
              Installed<polyra::vcTEGLDisplaySource>(polyra::vcSetEGLDisplaySource)),
        OPTIONAL("engine/gl/opengl_binding.cpp: ProcAddress",
                 "the lookup of a context of another kind than EGL; eglGetProcAddress without one"),
        OPTIONAL("engine/surface.cpp: BlockAllocator", "a limited allocator while a script draws; the plain one without"),
        OPTIONAL("engine/utils.cpp: DebugHandler()", "where the engine's debug lines go; standard error without"),
        STATE("engine/qt/polyra_control_host.cpp: QtEGLDisplay()", "Qt's EGL display, asked once"),
        STATE("engine/scratch_surface.cpp: Scratch()", "a scratch surface, made on first use"),
        STATE("vcFullScreenContext()", "the full-screen context while one shows"),
        STATE("vcPbufferSupport", "whether the driver offers pixel buffers, found when the first context is made"),
        WIRED("vcTApplication::TextureManager", polyra::vcGetApplication().TextureManager),
        WIRED("vcTApplication::FontManager", polyra::vcGetApplication().FontManager),
        WIRED("vcTApplication::ParticleManager", polyra::vcGetApplication().ParticleManager),
        WIRED("vcTApplication::Processor", polyra::vcGetApplication().Processor),
        WIRED("vcTApplication::GraphicsAdapter", polyra::vcGetApplication().GraphicsAdapter),
        WIRED("vcTApplication::DisplayAdapter", polyra::vcGetApplication().DisplayAdapter),
        OPTIONAL("vcTApplication::OnEntry", "the engine's own message loop, which the program does not run (Qt runs it)"),
        OPTIONAL("vcTApplication::OnLoop", "the engine's own message loop, which the program does not run (Qt runs it)"),
        OPTIONAL("vcTApplication::OnExit", "the engine's own message loop, which the program does not run (Qt runs it)"),
        OPTIONAL("vcTApplication::MessagePump", "the engine's own message loop, which the program does not run (Qt runs it)"),
        STATE("TMaterial3ds::TextureMap", "the engine's default material of 3DS models"),
        STATE("TMaterial3ds::OpacityMap", "the engine's default material of 3DS models"),
        STATE("TMaterial3ds::BumpMap", "the engine's default material of 3DS models"),
        STATE("TMaterial3ds::SpecularMap", "the engine's default material of 3DS models"),
        STATE("TMaterial3ds::ReflectionMap", "the engine's default material of 3DS models"),

        // ---- visuals, graphics ----
        OPTIONAL("visuals/gui2_control.cpp: TickSource", "a test's clock for the in-view controls; the steady clock without"),
        WIRED("NewOverlayTimer", NewOverlayTimer),
        WIRED("TGrxServices::ScreenDPIScale", GrxServices().ScreenDPIScale),
        WIRED("TGrxServices::TickCount", GrxServices().TickCount),
        WIRED("TDrawing::ShowInfo", TDrawing::ShowInfo),
        OPTIONAL("TDrawing::DrapeOnTerrain", "set while the plan window imports a drawing, to drape it on its terrain"),
        OPTIONAL("TDrawing::ImportProgress", "set while the plan window imports a drawing, to show its progress"),
        WIRED("TDrawing::InputQuery", TDrawing::InputQuery),
        WIRED("TDrawingKloth::EditParameters", TDrawingKloth::EditParameters),
        WIRED("TDrawingString::EditTextDialog", TDrawingString::EditTextDialog),
        WIRED("graphics/drawing_line.cpp: MapImageService()",
              Installed<TMapImageService>(SetMapImageService)),
        OPTIONAL("graphics/screen_drawing.cpp: GVectorGlyphs",
                 "a test's glyphs of known shapes; the engine's vector font without"),
        STATE("graphics/drawing_vertex.cpp: VertexPool()", "the pool of drawing vertices"),
        STATE("graphics/grx.cpp: LiveViews()", "the views alive on the views' thread, each added as it is made"),
        STATE("TPolygonPattern::Pattern", "the line definition of the built-in hatch patterns"),
        WIRED("TStyleComboClasses::Color", StyleComboClasses().Color),
        WIRED("TStyleComboClasses::LineType", StyleComboClasses().LineType),
        WIRED("TStyleComboClasses::LineWidth", StyleComboClasses().LineWidth),
        WIRED("TStyleComboClasses::Layer", StyleComboClasses().Layer),
        WIRED("TTypedEditorServices::LineWidths", TypedEditorServices().LineWidths),
        WIRED("TTypedEditorServices::ScreenFonts", TypedEditorServices().ScreenFonts),
        WIRED("TTypedEditorServices::ChooseColor", TypedEditorServices().ChooseColor),
        WIRED("TTypedEditorServices::ChoosePattern", TypedEditorServices().ChoosePattern),
        WIRED("TTypedEditorServices::EditKloth", TypedEditorServices().EditKloth),
        WIRED("TTypedEditorServices::ChooseImageFile", TypedEditorServices().ChooseImageFile),
        WIRED("TTypedEditorServices::PointListOwnerOf", TypedEditorServices().PointListOwnerOf),

        // ---- the work-window base ----
        WIRED("TWorkWindowHooks::RoadAtText", WorkWindowHooks().RoadAtText),
        WIRED("TWorkWindowHooks::DeleteKey", WorkWindowHooks().DeleteKey),
        WIRED("TWorkWindowHooks::DeleteThrownAwayItem", WorkWindowHooks().DeleteThrownAwayItem),
        WIRED("TWorkWindowHooks::EditDone", WorkWindowHooks().EditDone),
        WIRED("TWorkWindowHooks::TransformItem", WorkWindowHooks().TransformItem),
        WIRED("TWorkWindowHooks::TerrainZ", WorkWindowHooks().TerrainZ),
        OPTIONAL("TWorkWindowHooks::NewDrawingItem",
                 "drawing items of kinds the drawing does not make itself; the drawing makes every kind the program has"),
        WIRED("TWorkWindowHooks::SetUpNewItem", WorkWindowHooks().SetUpNewItem),
        WIRED("TWorkWindowHooks::LoadDrawingImage", WorkWindowHooks().LoadDrawingImage),
        WIRED("TWorkWindowHooks::SetImageOpacity", WorkWindowHooks().SetImageOpacity),
        WIRED("TWorkWindowHooks::PickAndInsertSymbol", WorkWindowHooks().PickAndInsertSymbol),
        WIRED("TWorkWindowHooks::PointListSelectionChanged", WorkWindowHooks().PointListSelectionChanged),
        WIRED("TWorkWindowHooks::EnableViewCommands", WorkWindowHooks().EnableViewCommands),
        WIRED("TWorkWindowHooks::OwnerDrawPopup", WorkWindowHooks().OwnerDrawPopup),
        WIRED("MenuItemClickHook()", MenuItemClickHook()),
        WIRED("CommandGuard()", CommandGuard()),
        OPTIONAL("HistoryGuardFinding()",
                 "the test programs' history guard tells its findings there; the program never turns the guard on"),
        WIRED("WorkspaceFactories()", WorkspaceFactories().size() >= 4),
        WIRED("SectionCommands()", !SectionCommands().empty()),
        WIRED("ui/workwindow/point_list_form.cpp: WindowParent()", PointListWindowParent()),
        STATE("ui/context_help.cpp: InstallContextHelp()", "the help filter, installed once"),
        STATE("ui/screen_fit.cpp: InstallScreenFit()", "the screen-fit filter, installed once"),
        STATE("ui/cursors.cpp: Table()", "the cursors the main window loads"),
        OPTIONAL("ui/docking/dock_common.cpp: Clock()", "a test's clock for the dock buttons; the steady clock without"),
        WIRED("TShellServices::GetWMSCapabilities", ShellServices().GetWMSCapabilities),
        WIRED("TShellServices::CheckVersionNow", ShellServices().CheckVersionNow),
        WIRED("TShellServices::ChooseLibraryFile", ShellServices().ChooseLibraryFile),
        WIRED("TShellServices::DropWmsBackground", ShellServices().DropWmsBackground),
        OPTIONAL("TShellServices::StoreDockSettings",
                 "set while the general options of a main window are open, to store that window's layout"),
        WIRED("TShellServices::LogGdalDrivers", ShellServices().LogGdalDrivers),
        WIRED("TShellServices::OpenUrl", ShellServices().OpenUrl),

        // ---- terrain ----
        WIRED("TTerrain::ClipperSource", TTerrain::ClipperSource),
        WIRED("TTerrainNameState::Shown", TTerrainNameState::Shown),
        WIRED("TTerrainNameState::Renamed", TTerrainNameState::Renamed),
        WIRED("TerrainSetFreed()", TerrainSetFreed()),
        WIRED("terrain/modifier_keys.cpp: gQuery",
              Installed<TModifierKeysQuery>(SetModifierKeysQuery)),
        WIRED("terrain/triangulation/triangulate_terrain.cpp: ValidationWindow",
              Installed<TValidationWindowHook>(SetValidationWindowHook)),
        WIRED("terrain/terrain_items.cpp: InstalledLineInsertion()", TerrainLineInsertion()),
        STATE("terrain/terrain_dem.cpp: TerrainDEMTables()", "the DEM's lookup tables, made on first use"),
        STATE("TValidationData::Terrain", "the terrain of the last validation"),
        STATE("TValidationData::View", "the view of the last validation"),

        // ---- road ----
        WIRED("TRoadServices::UpdateHub", RoadServices().UpdateHub),
        WIRED("TRoadServices::PlanFromSections", RoadServices().PlanFromSections),
        WIRED("TRoadServices::IntersectionZoneLimit", RoadServices().IntersectionZoneLimit),
        WIRED("TRoadServices::CornerIslandCrossings", RoadServices().CornerIslandCrossings),
        WIRED("TRoadServices::MessagePane", RoadServices().MessagePane),
        WIRED("TRoadServices::UpdateWorkspaceButtons", RoadServices().UpdateWorkspaceButtons),
        WIRED("TRoadServices::ChangeWorld", RoadServices().ChangeWorld),
        WIRED("TRoadServices::NewSafetyTable", RoadServices().NewSafetyTable),
        WIRED("TRoadServices::NewSweptPath", RoadServices().NewSweptPath),
        WIRED("TRoadServices::NewVisibilityPrint", RoadServices().NewVisibilityPrint),
        WIRED("TRoadServices::NewSightCurve", RoadServices().NewSightCurve),
        WIRED("TRoadServices::FindOrzAvailableVisibility", RoadServices().FindOrzAvailableVisibility),
        WIRED("TRoadServices::FindLseAvailableVisibility", RoadServices().FindLseAvailableVisibility),
        WIRED("TRoadServices::FindNeededFreeSpace", RoadServices().FindNeededFreeSpace),
        WIRED("TRoadServices::FindLowerCurve", RoadServices().FindLowerCurve),
        WIRED("TRoadServices::FindAvailToNeededRatio", RoadServices().FindAvailToNeededRatio),
        OPTIONAL("TRoadServices::CurveRoutines",
                 "curve kinds the road library does not compute itself; it computes every kind the program has"),
        OPTIONAL("TRoadServices::PreviewEditedVertex",
                 "a stand-in for tests; without it the road reads the vertex being moved from its view"),
        WIRED("TRoadServices::DivergeInterchanges", RoadServices().DivergeInterchanges),
        WIRED("TRoadServices::MarkForRecalcInterchanges", RoadServices().MarkForRecalcInterchanges),
        WIRED("TRoadServices::FinalizeInterchanges", RoadServices().FinalizeInterchanges),
        WIRED("TRoadServices::ShowVertexDialog", RoadServices().ShowVertexDialog),
        WIRED("TRoadServices::ShowTexnikoSection", RoadServices().ShowTexnikoSection),
        WIRED("TRoadServices::RecalcTexnika", RoadServices().RecalcTexnika),
        WIRED("TRoadServices::MainDiaplace", RoadServices().MainDiaplace),
        WIRED("TRoadServices::StatusMessage", RoadServices().StatusMessage),
        WIRED("TRoadServices::PickVisibility", RoadServices().PickVisibility),
        WIRED("TRoadServices::IntersectionsHandlesVisible", RoadServices().IntersectionsHandlesVisible),
        WIRED("TRoadServices::IntersectionsZebrasVisible", RoadServices().IntersectionsZebrasVisible),
        WIRED("TRoadServices::IntersectionsHelperVisible", RoadServices().IntersectionsHelperVisible),
        WIRED("TRoadServices::JunctionViewFlags", RoadServices().JunctionViewFlags),
        WIRED("TRoadServices::RoadViewSettings", RoadServices().RoadViewSettings),
        WIRED("TRoadServices::PrintPagesVisible", RoadServices().PrintPagesVisible),
        WIRED("TRoadServices::ShowIntersectionsHelper", RoadServices().ShowIntersectionsHelper),
        WIRED("TRoadServices::RoadAdded", RoadServices().RoadAdded),
        WIRED("TRoadServices::RoadRemoved", RoadServices().RoadRemoved),
        WIRED("TRoadServices::JunctionRoadViewSettings", RoadServices().JunctionRoadViewSettings),
        WIRED("TRoadServices::HelperRoadViewSettings", RoadServices().HelperRoadViewSettings),
        WIRED("TRoadServices::CopyRoadViewSettings", RoadServices().CopyRoadViewSettings),
        WIRED("TRoadServices::PlanClosing", RoadServices().PlanClosing),
        WIRED("TRoadServices::SlopeAtXth", RoadServices().SlopeAtXth),
        WIRED("TRoadServices::ZAtXth", RoadServices().ZAtXth),
        WIRED("TRoadServices::ZAtPoint", RoadServices().ZAtPoint),
        WIRED("TRoadServices::TerrainZAtXY", RoadServices().TerrainZAtXY),
        WIRED("TRoadServices::AddTerrainPoints", RoadServices().AddTerrainPoints),
        WIRED("TRoadServices::FallAtXth", RoadServices().FallAtXth),
        WIRED("TRoadServices::ProfileGradeAtXth", RoadServices().ProfileGradeAtXth),
        WIRED("TRoadServices::DrawSweptPathAt", RoadServices().DrawSweptPathAt),
        WIRED("TRoadServices::CreateSweptPathCar", RoadServices().CreateSweptPathCar),
        WIRED("TRoadServices::AddUserMandatory", RoadServices().AddUserMandatory),
        WIRED("TRoadServices::ProfileMandatoryMarks", RoadServices().ProfileMandatoryMarks),
        WIRED("TRoadServices::PaintSightCurve", RoadServices().PaintSightCurve),
        WIRED("TRoadServices::IntersectionHelperWidths", RoadServices().IntersectionHelperWidths),
        WIRED("TRoadServices::HelperMiddleLinesWanted", RoadServices().HelperMiddleLinesWanted),
        WIRED("TRoadServices::RoundAboutProfile", RoadServices().RoundAboutProfile),
        WIRED("TRoadServices::IntersectionQ1Q2", RoadServices().IntersectionQ1Q2),
        WIRED("TRoadServices::IntersectionSecXth", RoadServices().IntersectionSecXth),
        WIRED("TRoadServices::UncalculatedSections", RoadServices().UncalculatedSections),
        WIRED("TRoadServices::NewTexniko", RoadServices().NewTexniko),
        WIRED("TRoadServices::ActiveFormMessage", RoadServices().ActiveFormMessage),
        WIRED("TRoadHooks::SideLineFromSec", RoadHooks().SideLineFromSec),
        WIRED("TRoadHooks::ResetPranh", RoadHooks().ResetPranh),
        WIRED("TRoadHooks::AddPranTick", RoadHooks().AddPranTick),
        WIRED("TRoadHooks::CalculateWidthDiagrams", RoadHooks().CalculateWidthDiagrams),
        WIRED("TRoadHooks::CalcDiaplacesEpikl", RoadHooks().CalcDiaplacesEpikl),
        WIRED("TRoadHooks::CalculateLseDiagrams", RoadHooks().CalculateLseDiagrams),
        WIRED("TRoadHooks::CalculateEpiklDiagrams", RoadHooks().CalculateEpiklDiagrams),
        WIRED("TRoadHooks::CalculateSuperElevationDiagrams", RoadHooks().CalculateSuperElevationDiagrams),
        WIRED("TRoadHooks::DiagramsFollowRoadEnd", RoadHooks().DiagramsFollowRoadEnd),
        WIRED("TRoadHooks::AddLseSections", RoadHooks().AddLseSections),
        WIRED("TRoadHooks::GroundHeight", RoadHooks().GroundHeight),
        WIRED("TRoadHooks::ProfileHeight", RoadHooks().ProfileHeight),
        WIRED("TRoadHooks::PrintPageAngle", RoadHooks().PrintPageAngle),
        WIRED("TRoadHooks::PrintPageFrames", RoadHooks().PrintPageFrames),
        WIRED("TRoadHooks::StationSectionSet", RoadHooks().StationSectionSet),
        WIRED("TRoadHooks::StationSectionCurves", RoadHooks().StationSectionCurves),
        WIRED("TRoadHooks::StationGround", RoadHooks().StationGround),
        WIRED("TRoadHooks::Station3dState", RoadHooks().Station3dState),
        WIRED("TRoadHooks::Station3dPicture", RoadHooks().Station3dPicture),
        WIRED("TRoadHooks::StationPictures", RoadHooks().StationPictures),
        WIRED("TRoadHooks::StationPicturesGone", RoadHooks().StationPicturesGone),
        OPTIONAL("TInterchangeHooks::NewDivergeRoad", "a stand-in of the interchange engine's own step for tests of its callers"),
        OPTIONAL("TInterchangeHooks::FinalizeInterchanges",
                 "a stand-in of the interchange engine's own step for tests of its callers"),
        OPTIONAL("TInterchangeHooks::DetectInterValuesFromDstRoad",
                 "a stand-in of the interchange engine's own step for tests of its callers"),
        WIRED("TInterchangeHooks::EditNewInterchange", InterchangeHooks().EditNewInterchange),
        WIRED("TInterchangeHooks::ShowInterchangeSpecs", InterchangeHooks().ShowInterchangeSpecs),
        WIRED("TInterchangeHooks::PiknosiOnMain", InterchangeHooks().PiknosiOnMain),
        WIRED("TInterchangeHooks::PiknosiOnDiverge", InterchangeHooks().PiknosiOnDiverge),
        WIRED("TInterchangeHooks::CreateLseObligPoints", InterchangeHooks().CreateLseObligPoints),
        WIRED("TInterMergeHooks::AskRampRoad", InterMergeHooks().AskRampRoad),
        WIRED("TInterMergeHooks::CreateMergedProfile", InterMergeHooks().CreateMergedProfile),
        WIRED("TInterMergeHooks::UpdateSecondaryLses", InterMergeHooks().UpdateSecondaryLses),
        WIRED("TIntersectionDialogs::ShowSpecifications", IntersectionDialogs().ShowSpecifications),
        WIRED("TIntersectionDialogs::EditIntersectionDefaults", IntersectionDialogs().EditIntersectionDefaults),
        WIRED("TIntersectionDialogs::EditAccessDefaults", IntersectionDialogs().EditAccessDefaults),
        WIRED("TIntersectionSteps::CalcTeardrops", IntersectionSteps().CalcTeardrops),
        OPTIONAL("TIntersectionSteps::CalcMedianIsland",
                 "a stand-in for tests: the teardrop step makes the median island from the teardrops' outputs"),
        WIRED("TIntersectionSteps::CalculateTwins", IntersectionSteps().CalculateTwins),
        WIRED("TIntersectionSteps::CalcFixedMiddleAxes", IntersectionSteps().CalcFixedMiddleAxes),
        WIRED("TIntersectionSteps::CreateHelperAxes", IntersectionSteps().CreateHelperAxes),
        WIRED("TIntersectionSteps::PiknosiOnHelperAndMore", IntersectionSteps().PiknosiOnHelperAndMore),
        WIRED("TIntersectionSteps::UpdateHelperSecIfNeeded", IntersectionSteps().UpdateHelperSecIfNeeded),
        WIRED("TIntersectionSteps::SyncIntersectionDiagramsMain", IntersectionSteps().SyncIntersectionDiagramsMain),
        WIRED("TIntersectionSteps::SyncIntersectionDiagramsSec", IntersectionSteps().SyncIntersectionDiagramsSec),
        WIRED("TIntersectionSteps::SyncWidthDiagramsHelpers", IntersectionSteps().SyncWidthDiagramsHelpers),
        WIRED("TIntersectionSteps::SecCornerXths", IntersectionSteps().SecCornerXths),
        WIRED("TIntersectionSteps::SecCornerSidePoints", IntersectionSteps().SecCornerSidePoints),
        WIRED("TIntersectionSteps::SyncProfiles", IntersectionSteps().SyncProfiles),
        WIRED("TIntersectionSteps::SecRoadLsePolyExists", IntersectionSteps().SecRoadLsePolyExists),
        WIRED("TIntersectionSteps::AccessOfProfileRoad", IntersectionSteps().AccessOfProfileRoad),
        OPTIONAL("IntersectionFactory()", "a stand-in for tests; without it the plan makes its designed intersections"),
        WIRED("InterQuarterDialog()", InterQuarterDialog()),
        WIRED("TIsland::PatternSource()", TIsland::PatternSource()),
        STATE("TDivergeRec::ZebraCenterLine", "the gore centre line of an interchange's record, owned by its nose code"),

        // ---- plan ----
        WIRED("DefaultPrintingHost()", DefaultPrintingHost()),
        WIRED("TPlanContentsHooks::DrawStationPreview", PlanContentsHooks().DrawStationPreview),
        WIRED("TPlanContentsHooks::PrintPages", PlanContentsHooks().PrintPages),
        WIRED("TPlanContentsHooks::ParcelItems", PlanContentsHooks().ParcelItems),
        WIRED("TPlanContentsHooks::ParcelPrintItems", PlanContentsHooks().ParcelPrintItems),
        WIRED("TPlanContentsHooks::SnapParcels", PlanContentsHooks().SnapParcels),
        WIRED("TOrizEditHooks::Delete", OrizEditHooks().Delete),
        WIRED("TOrizEditHooks::CopyWithBasePoint", OrizEditHooks().CopyWithBasePoint),
        WIRED("TOrizEditHooks::FileInUse", OrizEditHooks().FileInUse),
        WIRED("TOrizForm::TerrainManagerCommand", TOrizForm::TerrainManagerCommand),
        WIRED("TOrizForm::UpdateSectionsCommand", TOrizForm::UpdateSectionsCommand),
        WIRED("TOrizForm::UpdatePlanFromSectionsCommand", TOrizForm::UpdatePlanFromSectionsCommand),
        WIRED("TOrizForm::VehicleWindowCommand", TOrizForm::VehicleWindowCommand),
        WIRED("TOrizForm::SweptPathCommand", TOrizForm::SweptPathCommand),
        WIRED("TOrizForm::TexnikoToSecCommand", TOrizForm::TexnikoToSecCommand),
        WIRED("TScriptAssignHooks::AssignToVariable", TOrizForm::ScriptAssignHooks.AssignToVariable),
        WIRED("TScriptAssignHooks::LastVariableName", TOrizForm::ScriptAssignHooks.LastVariableName),
        WIRED("ProjectFileOpenCheck()", ProjectFileOpenCheck()),
        STATE("plan/ui/geo_image_thread.cpp: Running()", "the map-image download under way"),
        STATE("plan/ui/select_road_form.cpp: LastChosen()", "the road chosen last in the road selection dialog"),
        OPTIONAL("CurrentPlanMessagePane()", "set while a parcels command of the plan window runs, to its messages"),

        // ---- profile ----
        WIRED("TLse::NewPrintJob", TLse::NewPrintJob),
        WIRED("TLse::NewSuperElevationPrint", TLse::NewSuperElevationPrint),
        WIRED("TLse::NewBrucknerPrint", TLse::NewBrucknerPrint),
        WIRED("TLse::MassHaulSections", TLse::MassHaulSections),
        WIRED("TLse::ComputeMassHaulSections", TLse::ComputeMassHaulSections),
        WIRED("TLse::RoadLseChanged", TLse::RoadLseChanged),
        WIRED("TLseTexniko::ViewVarsOf", TLseTexniko::ViewVarsOf),
        OPTIONAL("TPolyLine::EditMessage", "set while a profile window is the active one, to its status line"),
        WIRED("TLEktyp::Printer", TLEktyp::Printer),
        WIRED("TLEktyp::NewPrinterOutput", TLEktyp::NewPrinterOutput),
        WIRED("TLseEditHooks::Delete", LseEditHooks().Delete),
        WIRED("TLseEditHooks::Message", LseEditHooks().Message),
        WIRED("LseCommands()", !LseCommands().empty()),

        // ---- sections ----
        WIRED("sections/works/road_pick.cpp: Handler()",
              Installed<TRoadPickHandler>(SetRoadPickHandler)),
        WIRED("sections/works/road_pick.cpp: InputHandler()",
              Installed<TTextInputHandler>(SetTextInputHandler)),
        WIRED("sections/typical_editing.cpp: Registered()", TypicalEditing()),
        OPTIONAL("sections/curve_debug.cpp: Sink()", "where a debugging session sends the section computation's traces"),
        STATE("sections/ui/edit_line_form.cpp: SharedForm()", "the shared line editor, made at start-up"),
        STATE("sections/ui/edit_point_form.cpp: SharedForm()", "the shared point editor, made at start-up"),
        STATE("sections/ui/set_point_flags_form.cpp: SharedForm()", "the shared point flags editor, made at start-up"),
        OPTIONAL("SortModulesFormRunner()", "a test's run of the ordering dialog; without it the dialog is shown modally"),
        WIRED("TUpdateHooks::OrizToSecDialog", UpdateHooks().OrizToSecDialog),
        WIRED("TUpdateHooks::ShowMessages", UpdateHooks().ShowMessages),
        WIRED("TUpdateHooks::SectionProgress", UpdateHooks().SectionProgress),
        WIRED("TUpdateHooks::SecToLseDialog", UpdateHooks().SecToLseDialog),
        WIRED("TUpdateHooks::SecToHorDialog", UpdateHooks().SecToHorDialog),
        WIRED("TUpdateHooks::SyncRoadTexnikaToLse", UpdateHooks().SyncRoadTexnikaToLse),
        WIRED("TUpdateHooks::SyncLseTexnikaToRoad", UpdateHooks().SyncLseTexnikaToRoad),
        WIRED("TUpdateHooks::FixObliqueWidthMain", UpdateHooks().FixObliqueWidthMain),
        WIRED("TUpdateHooks::FixObliqueWidthSec", UpdateHooks().FixObliqueWidthSec),
        STATE("TFromSecUpdateRec::Diag", "the diagram of the last update of the plan from the sections"),
        STATE("TFromSecUpdateRec::SrcLine", "the line of the last update of the plan from the sections"),

        // ---- 3D, script, analysis, grid, parcels ----
        OPTIONAL("OnResourceProgress", "set while a 3D view loads its resources, to draw their progress"),
        WIRED("TRoadRenderPasses::Stripes", RoadRenderPasses().Stripes),
        WIRED("TRoadRenderPasses::Lines", RoadRenderPasses().Lines),
        WIRED("TRoadRenderPasses::Markings", RoadRenderPasses().Markings),
        WIRED("TRoadRenderPasses::Barriers", RoadRenderPasses().Barriers),
        WIRED("TRoadRenderPasses::Tags", RoadRenderPasses().Tags),
        WIRED("TRoadRenderPasses::Models", RoadRenderPasses().Models),
        WIRED("TRoadRenderPasses::Car", RoadRenderPasses().Car),
        WIRED("TRoadRenderPasses::Graphs", RoadRenderPasses().Graphs),
        WIRED("TRoadRenderPasses::VisibilityMarkers", RoadRenderPasses().VisibilityMarkers),
        WIRED("TRoadRenderPasses::CameraVisibilityMarkers", RoadRenderPasses().CameraVisibilityMarkers),
        WIRED("TRoadRenderPasses::SlopeGraph", RoadRenderPasses().SlopeGraph),
        WIRED("TRoadRenderPasses::GenerateLines", RoadRenderPasses().GenerateLines),
        WIRED("TRoadRenderPasses::GenerateBarrierRuns", RoadRenderPasses().GenerateBarrierRuns),
        WIRED("TRoadRenderPasses::GenerateTagRuns", RoadRenderPasses().GenerateTagRuns),
        WIRED("TRoadRenderPasses::GenerateCrossSections", RoadRenderPasses().GenerateCrossSections),
        WIRED("TRoadRenderPasses::LightRuns", RoadRenderPasses().LightRuns),
        WIRED("TRoadRenderPasses::CountLines", RoadRenderPasses().CountLines),
        WIRED("TRoadRenderPasses::RunVisibility", RoadRenderPasses().RunVisibility),
        WIRED("RoadGroundClip()", RoadGroundClip()),
        STATE("TSectionMatchingDrawing::Road", "the road model the matching editor works on while it runs"),
        STATE("TSectionMatchingDrawing::Hatch", "the hatch of the group the matching editor works on while it runs"),
        WIRED("GridServicesShowHook()", GridServicesShowHook()),
        WIRED("VideoRemotePageHook()", VideoRemotePageHook()),
        OPTIONAL("TGridServicesNodeClasses::NewClient",
                 "set while the grid services window runs, to the video nodes of its 3D view"),
        OPTIONAL("TGridServicesNodeClasses::NewServer",
                 "set while the grid services window runs, to the video nodes of its 3D view"),
        WIRED("GridLocalVisualizerLaunch()", GridLocalVisualizerLaunch()),
        WIRED("GridRemoteVisualizerLaunch()", GridRemoteVisualizerLaunch()),
        OPTIONAL("grid/vis/vis_renderer.cpp: TickSource", "a test's clock for the grid visualiser; the steady clock without"),
        WIRED("script/bindings/vialtro_application.cpp: Registered()", &VialtroApplication() != nullptr &&
                                                                           Installed<IVialtroApplication*>(SetVialtroApplication)),
        OPTIONAL("script/bindings/item_values.cpp: Makers()",
                 "richer script values of item classes; every drawable item shows to scripts as a Drawable"),
        STATE("app/script_application.cpp: Registered()", "the program's script application object"),
        WIRED("NewSweptPathProgress", NewSweptPathProgress),
        WIRED("TOrzTexnikoItem::SectionView", TOrzTexnikoItem::SectionView),
        WIRED("TOrzTexnikoItem::RoadViewSettings", TOrzTexnikoItem::RoadViewSettings),

        // ---- the program ----
        WIRED("app/program_body.cpp: VersionCheckStarter",
              Installed<TVersionCheckStarter>(SetVersionCheckStarter)),
        // The slots whose subsystem makes its form at start-up; the other
        // shared forms are made by their subsystems on first use.
        WIRED("app/shared_forms.cpp: Factories()",
              SharedForm(TSharedForm::BoundariesForm) && SharedForm(TSharedForm::DirectInterForm) &&
                  SharedForm(TSharedForm::KoryfhForm) && SharedForm(TSharedForm::TerrainSlopesForm) &&
                  SharedForm(TSharedForm::TerrainVolumeForm)),
        STATE("app/menu_painting.cpp: MainMenuStyle()", "the menus' style, made on first use"),
        WIRED("TErgoAdminServices::UpdateSectionsFromPlan", ErgoAdminServices().UpdateSectionsFromPlan),
        WIRED("TErgoAdminServices::UpdateProfileFromPlan", ErgoAdminServices().UpdateProfileFromPlan),
        WIRED("TErgoAdminServices::UpdateSectionsFromProfile", ErgoAdminServices().UpdateSectionsFromProfile),
        WIRED("TErgoAdminServices::UpdatePlanFromProfile", ErgoAdminServices().UpdatePlanFromProfile),
        WIRED("TErgoAdminServices::UpdatePlanFromSections", ErgoAdminServices().UpdatePlanFromSections),
        WIRED("TErgoAdminServices::UpdateProfileFromSections", ErgoAdminServices().UpdateProfileFromSections),
        WIRED("TErgoAdminServices::RepairCompositeSections", ErgoAdminServices().RepairCompositeSections),
        WIRED("TErgoAdminServices::CalculatedSectionCount", ErgoAdminServices().CalculatedSectionCount),
        WIRED("TErgoAdminServices::RefreshSectionsRoadPicker", ErgoAdminServices().RefreshSectionsRoadPicker),
        WIRED("TErgoAdminServices::ValidateRoad3d", ErgoAdminServices().ValidateRoad3d),
        WIRED("TErgoAdminServices::UpdateT3dObject", ErgoAdminServices().UpdateT3dObject),
        WIRED("TErgoAdminServices::Refresh3dWindow", ErgoAdminServices().Refresh3dWindow),
        WIRED("TDeleteCommands::IsDrawingItem", DeleteCommands().IsDrawingItem),
        WIRED("TDeleteCommands::RefuseDeletion", DeleteCommands().RefuseDeletion),
        WIRED("TDeleteCommands::DeleteCurrentItem", DeleteCommands().DeleteCurrentItem),
        WIRED("TDeleteCommands::DeletePickedPoint", DeleteCommands().DeletePickedPoint),
        WIRED("TDeleteCommands::ModeDelete", DeleteCommands().ModeDelete),
        WIRED("TDeleteCommands::HolderState", DeleteCommands().HolderState),
        WIRED("TDeleteCommands::FinishHolder", DeleteCommands().FinishHolder),
        WIRED("TFileDialogs::Open", FileDialogs().Open),
        WIRED("TFileDialogs::Save", FileDialogs().Save),
        WIRED("TMultiSelectForm::DrawingPickableIn", TMultiSelectForm::DrawingPickableIn),

        // ---- the records of services of single objects ----
        OBJECT("TSheetSet::RoadSetName", "the section set's print job, made with its section set (checked on the sample)"),
        OBJECT("TSheetSet::RoadDiagrams", "the section set's print job, made with its section set (checked on the sample)"),
        OBJECT("TSheetSet::TypicalOf", "the section set's print job, made with its section set (checked on the sample)"),
        OBJECT("TSheetSet::FillLandTake", "the section set's print job, made with its section set (checked on the sample)"),
        OBJECT("TStartPageCommands::LoadFile", "the main window, as it makes its start page"),
        OBJECT("TStartPageCommands::NewProject", "the main window, as it makes its start page"),
        OBJECT("TStartPageCommands::OpenProject", "the main window, as it makes its start page"),
        OBJECT("TStartPageCommands::QuickStart", "the main window, as it makes its start page"),
        OBJECT("TStartPageCommands::TrainingVideos", "the main window, as it makes its start page"),
        OBJECT("TStartPageCommands::CheckForUpdates", "the main window, as it makes its start page"),
        OBJECT("TStartPageCommands::VersionCheckText", "the main window, as it makes its start page"),
        OBJECT("TLastCommand::Event", "the command repeater, as each command given by menu or button runs"),
        OBJECT("TTerrainPointImportCalls::ChooseFile", "the plan window, as it starts a terrain point import"),
        OBJECT("TTerrainPointImportCalls::RunColumns", "the plan window, as it starts a terrain point import"),
        OBJECT("TTerrainPointImportCalls::RunSimplify", "the plan window, as it starts a terrain point import"),
        OBJECT("TTerrainPointImportCalls::Report", "the plan window, as it starts a terrain point import"),
        OBJECT("TT3dGltfTextures::RoadTexture", "the glTF export, as it gathers the textures it writes"),
        OBJECT("TT3dOverlayHooks::EditorPanels", "the 3D view, as it makes its overlay"),
        OBJECT("TT3dOverlayHooks::DebugPanels", "the 3D view, as it makes its overlay"),
        OBJECT("TT3dOverlayHooks::Hints", "the 3D view, as it makes its overlay"),
        OBJECT("TT3dOverlayHooks::IconButtons", "the 3D view, as it makes its overlay"),
        OBJECT("TDebugPanelTreeNodeOnClick::AsProperty", "the diagnostic panel that makes the node"),
        OBJECT("TDebugPanelViewInfo::FramesPerSecond", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::CameraSurveyAngle", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::InvalidateTerrainStreams", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::RebuildTerrainLightmap", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::TerrainRendererCounts", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::ExternalViewChanged", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::InvalidateStripes", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::InvalidateLines", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::InvalidateMarkings", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::InvalidateRoadStreams", "the 3D window, as it makes its diagnostic panels"),
        OBJECT("TDebugPanelViewInfo::Gui3Manager", "the 3D window, as it makes its diagnostic panels"),
    };
    // The rows are handed out by reference to a const static, so a caller may keep pointers into
    // them, and no test can change what the next one sees.
    return rows;
}

// The folder from which the program's sources and the samples are reached. It is worked out from
// the test data folder that the build passes in, by the same three steps up as SourceSample in the
// fixture, so a move of the data folder concerns both places.
std::string SourceRoot()
{
    // Each parent_path drops one component: a data folder /x/a/b/c gives /x/a/b, then /x/a, then
    // /x. The macro's path must not end in a slash, because the first step would then remove only
    // the empty last component and the result would be /x/a.
    return fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().string();
}

// A new seam without a row, and a row whose seam is gone, both fail.
TEST(StartupSeams, EverySeamTheSourcesDeclareHasARowOfTheTable)
{
    // The sources are read from disk each time the test runs, so the comparison is with the tree
    // as it stands now and not with what was compiled into this program.
    const auto seams = vialtro::testing::FindSeams(vialtro::testing::ProgramSources(SourceRoot()));
    // A lower bound and not the exact count, so that adding or removing a seam does not touch it.
    // It is an ASSERT because with an empty census the last loop would report each row of the
    // table as gone and bury the real cause.
    ASSERT_GT(seams.size(), 200u) << "the census found too little: the scanner no longer reads the sources";
    // Collects the names for the comparison in both directions below. A set makes the order of the
    // table irrelevant and gives the test for duplicates along the way.
    std::set<std::string> rows;
    for (const TSeamRow& row : SeamTable()) {
        // insert answers false in second when the name is already there. Two rows of one name
        // could contradict each other, say one Wired and one Optional, and the comparison of names
        // alone would not show it, as both fall together in the set.
        EXPECT_TRUE(rows.insert(row.Name).second) << "two rows of " << row.Name;
        // Wired rows are left out because their macro gives an empty reason; for them the check
        // speaks. The other kinds need a text of at least 11 characters, which keeps out an empty
        // string or a mere "none" but cannot judge what the text says.
        if (row.Kind != TSeamKind::Wired) {
            EXPECT_GT(std::string(row.Reason).size(), 10u) << row.Name << " needs its reason";
        }
    }
    // Gathers the other side while the loop makes the first comparison, so that the sources are
    // scanned once and both directions work from the same census.
    std::set<std::string> declared;
    for (const vialtro::testing::TSeamDeclaration& seam : seams) {
        declared.insert(seam.Name);
        // An EXPECT, so one run lists all the seams that lack a row. The file and line in the
        // message come from the scanner, and seam.Name is the exact text to put into the new row.
        EXPECT_TRUE(rows.count(seam.Name))
            << "a seam without a row: " << seam.Name << " (" << seam.File << ":" << seam.Line
            << "): fill it at start-up and add a WIRED row, or add it as OPTIONAL with the reason it may stay empty";
    }
    // The opposite direction. A row left behind after its seam was removed or renamed would
    // otherwise look like cover for something that no longer exists. After a rename this message
    // and the one above come as a pair, with the old name here and the new one there.
    for (const std::string& row : rows)
        EXPECT_TRUE(declared.count(row)) << "a row whose seam the sources no longer declare: " << row;
}

// A composite section's print read its member roads' diagrams through a
// member of its record that nothing assigned, and drew their axes at the
// ground. A member of an object's record that the program's sources never
// assign stays empty in every object.
TEST(StartupSeams, EveryMemberOfAnObjectsRecordOfServicesIsAssignedByTheProgram)
{
    // Read once before the loop, as each Object row searches the same texts from the start.
    const auto sources = vialtro::testing::ProgramSources(SourceRoot());
    for (const TSeamRow& row : SeamTable()) {
        // Other kinds are passed over: Wired rows are asked on the running program, and the rest
        // promise no assignment.
        if (row.Kind != TSeamKind::Object)
            continue;
        const std::string name(row.Name);
        // Takes what follows the last "::". In "TSheetSet::RoadSetName" that pair stands at index
        // 9, so the member starts at 11 and reads "RoadSetName". Names of Object rows have to
        // contain "::", because without it rfind gives npos, npos + 2 wraps round to 1, and the
        // search would run for the name without its first letter.
        const std::string member = name.substr(name.rfind("::") + 2);
        // Turned true by the first assignment found, which also ends the three loops below it.
        // Where the assignment stands is not kept, since one is enough for the row.
        bool assigned = false;
        for (const auto& file : sources) {
            // An assignment counts only when it goes through an object or a pointer, as in
            // "hooks.Hints = ..." or "hooks->Hints = ...". The leading dot also matches a
            // designated initialiser such as "{.Hints = ...}". A bare "Hints = ..." inside the
            // record's own code is not matched, nor is a value given by position in braces. The
            // match is on the member's name, and the record's type takes no part in it.
            for (const std::string& lead : {"." + member, "->" + member}) {
                // Walks through the occurrences in one file. The step of at + 1 moves past the
                // start of the last match, so that the search cannot find the same place again,
                // and the test of assigned stops it as soon as one occurrence qualifies. The
                // continue further down goes through this same step.
                for (size_t at = file.Text.find(lead); at != std::string::npos && !assigned;
                     at = file.Text.find(lead, at + 1)) {
                    // The first character after the member's name, from which the text is read on
                    // to see what is done with the member.
                    size_t k = at + lead.size();
                    // The match has to end where the name ends: searching ".Report" also hits
                    // ".ReportAll", where the next character is a letter, and such a hit is
                    // skipped. The cast to unsigned char is required by std::isalnum, whose
                    // behaviour is undefined for negative values, and the bytes of Greek text in
                    // UTF-8 are negative where char is signed.
                    if (k < file.Text.size() && (std::isalnum(static_cast<unsigned char>(file.Text[k])) || file.Text[k] == '_'))
                        continue;
                    // Only blanks are skipped, so the equals sign has to stand on the same line as
                    // the name. An assignment broken before the "=" is not recognised.
                    while (k < file.Text.size() && file.Text[k] == ' ')
                        ++k;
                    // One "=" that is not followed by another. "x.Hints = f" qualifies, "x.Hints
                    // == f" fails on the second sign, and "x.Hints != f" or a call "x.Hints(...)"
                    // fails on the first character. The bound is on k + 1 because two characters
                    // are read; a name at the very end of a file is no assignment.
                    assigned = k + 1 < file.Text.size() && file.Text[k] == '=' && file.Text[k + 1] != '=';
                }
            }
            // Leaves the remaining files unread once the row is settled. The loop over the two
            // leads needs no break of its own, as its inner loop does not start while assigned is
            // true.
            if (assigned)
                break;
        }
        // Checked once for each row after all the files, so the failure names the member and, from
        // the reason, the place in the program that is expected to fill it.
        EXPECT_TRUE(assigned) << "nothing in the program fills " << name << " (" << row.Reason << ")";
    }
}

// The forms of the census: what the scanner must find, and what it must
// leave alone (constants, references, an object's own callbacks).
TEST(StartupSeams, TheCensusFindsEveryFormOfASeamAndNoOrdinaryMember)
{
    // Two invented files, a header and its source, since FindSeams works on texts and needs no
    // real tree. The aliases THandler and TStarter are declared in the header and used in the
    // source, so they have to be resolved across files. TJobRecord and TLooseRecord differ in one
    // point: TJob holds the first by value, while the second is only passed by reference. OnClick,
    // the constant Fixed and the declaration inside a string literal are there to be left alone.
    const std::vector<vialtro::testing::TSourceFile> files = {
        {"low/hooks.h", R"(
#pragma once
#include <functional>
namespace vialtro {
using THandler = std::function<int(const char*)>;
using TStarter = void (*)();
struct TLowHooks {
    // A member over two lines.
    std::function<bool(int Side,
                       double& Out)>
        TwoLines;
    THandler ByAlias;
    TStarter Pointer = nullptr;
    std::function<void()> First, Second;
    struct TInner { int Plain = 0; };
    const int Constant = 0;
};
TLowHooks& LowHooks();
extern THandler GlobalHandler;
std::function<void()>& BeepLike();
class TWindow {
public:
    static std::function<void(TWindow&)> Command;
    static THandler& Source();
    std::function<void()> OnClick;  // the window's own callback
    void Method() { static THandler local; }
};
// A record of an object's services, held by value in the object, and one
// that no object holds.
struct TJobRecord {
    std::function<int(int)> Source;
    int Count = 0;
};
struct TLooseRecord { std::function<void()> Done; };
class TJob {
public:
    TJobRecord Record;
    void Run(const TLooseRecord& Loose);
};
}  // namespace vialtro
)"},
        {"low/hooks.cpp", R"(
#include "low/hooks.h"
namespace vialtro {
namespace {
TStarter Starter = nullptr;
THandler& Handler()
{
    static THandler handler;
    return handler;
}
const THandler Fixed = [](const char*) { return 0; };
}  // namespace
std::function<void(TWindow&)> TWindow::Command;
THandler GlobalHandler;
TLowHooks& LowHooks() { static TLowHooks h; return h; }
std::function<void()>& BeepLike() { static std::function<void()> hook; return hook; }
void TWindow::Method2() { const char* s = "static std::function<void()> InAString;"; }
}  // namespace vialtro
)"},
    };
    // Only the names are compared. File, line and the other details of a declaration are left out,
    // so the invented files can gain or lose lines without a change to the expected list.
    std::vector<std::string> names;
    for (const vialtro::testing::TSeamDeclaration& seam : vialtro::testing::FindSeams(files))
        names.push_back(seam.Name);
    // Compared as a vector, so order and number count too. FindSeams has to answer sorted by
    // bytes, with capitals before small letters, which puts the "low/" names last. Each seam
    // appears once although GlobalHandler, TWindow::Command and BeepLike() stand in both files.
    // The accessor LowHooks() is not a name itself; its record's members are. "First, Second" in
    // one declaration gives two names, and a static inside a function goes by the function, as in
    // "low/hooks.h: Method()".
    EXPECT_EQ(names, (std::vector<std::string>{"BeepLike()", "GlobalHandler", "TJobRecord::Source", "TLowHooks::ByAlias",
                                               "TLowHooks::First", "TLowHooks::Pointer", "TLowHooks::Second",
                                               "TLowHooks::TwoLines", "TWindow::Command", "TWindow::Source()", "low/hooks.cpp: Handler()",
                                               "low/hooks.cpp: Starter", "low/hooks.h: Method()"}));
}

// Runs the real start and asks the rows while the program is alive. The order matters: the table
// is checked before a project is opened, so that a seam filled only by loading a project counts as
// empty. The members that belong to an open project are checked after that, on the objects
// themselves. The fixture's destructor then closes the project, stops the program and puts the
// process's wiring back, also when an ASSERT leaves the test early.
TEST(StartupSeams, AfterTheProgramsOwnStartEveryWiredSeamIsFilled)
{
    // With the default options: the start page is on and the interface is in "EL". The object has
    // to outlive the checks, as its destructor takes the program's services and windows down.
    vialtro::testing::TStartedProgram program;
    // When the start gives up, Messages holds the texts of the message boxes the fixture answered,
    // and the first of them is printed as the likeliest explanation. The test for an empty list is
    // needed because front() on an empty vector is undefined.
    ASSERT_TRUE(program.Started) << (program.Messages.empty() ? "" : program.Messages.front());
    // Main is set only after a successful start, from what CreateProgramWindows returns. The lines
    // below use it without asking again, so a null pointer has to end the test here.
    ASSERT_NE(program.Main, nullptr);
    program.Main->show();
    // Delivers the events that showing the window has queued, so that work the window leaves to
    // its first events has had a chance to run before the seams are asked.
    QCoreApplication::processEvents();
    // Collected first and printed after the loop, so these lines stand together and not between
    // the failures of the Wired rows.
    std::vector<std::string> pending;
    for (const TSeamRow& row : SeamTable()) {
        // The kind is tested before Filled is called, because the rows of the remaining kinds have
        // an empty Filled, which throws when called. An EXPECT lets one run name all the empty
        // seams. Rows built on Installed take their handler out and put it back within the call,
        // so the program is wired as before when the loop ends.
        if (row.Kind == TSeamKind::Wired)
            EXPECT_TRUE(row.Filled()) << "empty after the start: " << row.Name;
        else if (row.Kind == TSeamKind::Pending && !row.Filled())
            pending.push_back(std::string(row.Name) + ", by " + row.Reason);
    }
    // Printed to the output and not counted as failures. Nothing is printed when the list is
    // empty.
    for (const std::string& p : pending)
        std::printf("[ pending  ] %s\n", p.c_str());

    // The seams the program fills on an open project's objects.
    const fs::path sample = program.Root / "Sample.qzw";
    // The program works on a copy, because closing the fixture saves the project and reads it
    // back, and that must not touch the sample in the source tree. copy_file throws when the
    // target exists, which cannot be the case here: the fixture made the folder anew for this
    // program and puts no file of that name in it. The copy goes away with the folder.
    fs::copy_file(fs::path(SourceRoot()) / "samples" / "Sample.qzw", sample);
    // An ASSERT, since the rest of the test looks into the project that this call opens.
    ASSERT_TRUE(program.Main->DoLoadFile(sample));
    // Follows the load as it does in the fixture's OpenSampleInPlan. The members checked below are
    // those of a project that has been loaded and then initialised.
    program.Main->InitializeProject();
    TProject& project = *program.Main->Project;
    // Both members belong to the project object and not to the process, so they can only be asked
    // now that one is open.
    EXPECT_TRUE(project.OnTerrainsChanged) << "TProject::OnTerrainsChanged";
    EXPECT_TRUE(project.OnT3dObjectsChanged) << "TProject::OnT3dObjectsChanged";
    // The project hands out its 3D view through a more general type, and the cast gives null both
    // for no view and for a view of another class. Both cases have to stop the test before the
    // view's members are read.
    auto* view3d = dynamic_cast<TGrx3d*>(project.FindOrCreateGrx3d());
    ASSERT_NE(view3d, nullptr);
    EXPECT_TRUE(view3d->DrawingItems) << "TGrx3d::DrawingItems";
    EXPECT_TRUE(view3d->RoadPasses) << "TGrx3d::RoadPasses";
    // A section set's print job: the member roads of its composite
    // sections answer their names and their own road sets' diagrams.
    int sets = 0;
    for (const auto& set : project.Manager->RoadSets) {
        // A road set without a section set gives null here, as would a model of another class.
        // Both are passed over, because the print job hangs on the section model.
        auto* sections = dynamic_cast<TSecProjectModel*>(project.SecByRoadSetId(set->Id, false));
        if (!sections)
            continue;
        // Counts the section sets that were really examined, for the check after the loop.
        ++sets;
        // Held by reference, so what is checked is the record of the section set's own print job
        // and not a copy of it.
        const TSheetSet& sheet = sections->Printing->Sheet;
        // Three members in one check: a failure tells which road set is concerned but not which of
        // the members is empty.
        EXPECT_TRUE(sheet.RoadSetName && sheet.TypicalOf && sheet.FillLandTake) << set->Name;
        // Kept apart from the three above and made an ASSERT because the inner loop calls it, and
        // an empty std::function throws when called.
        ASSERT_TRUE(sheet.RoadDiagrams) << "TSheetSet::RoadDiagrams of " << set->Name;
        // Runs over all the road sets of the project, the one the section set belongs to among
        // them. With three road sets that all have sections the body runs nine times. This shows
        // that a print job can answer for other roads than its own, which a composite section
        // needs for its members.
        for (const auto& member : project.Manager->RoadSets) {
            EXPECT_EQ(sheet.RoadSetName(member->Id), member->Name);
            // Compared with what DiagramsReadOf gives for the road set itself, so an answer that
            // returned the section set's own diagrams for each member would fail as soon as two
            // road sets differ.
            EXPECT_EQ(sheet.RoadDiagrams(member->Id), DiagramsReadOf(*member)) << member->Name;
            // Needed beside the comparison above, because two null pointers would be equal and
            // pass it.
            EXPECT_NE(sheet.RoadDiagrams(member->Id), nullptr) << member->Name;
        }
    }
    // Without this a sample that holds no section set would skip the whole loop body, and the test
    // would pass without having looked at a print job.
    EXPECT_GT(sets, 0) << "the sample has no section set";
}

// A program started and ended in a test leaves the next test what it found:
// the program settings its start read (on a screen of 1366 x 768 the main
// window opens maximised, which moved every later plan view under the
// pointer as it grew), the project models it registered (the print pages,
// drawn over the next test's plan), the views' services it installed and
// the drawing colours, station labels and general print options named in
// its language.
TEST(ProgramEnd, TheNextTestFindsTheSettingsTheModelsAndTheDrawingTablesAsBefore)
{
    // Recorded before the start and compared after the end. The values are whatever this process
    // holds now, so the test makes no assumption about which tests ran before it.
    const bool maximized = MainFormMaximized;
    const int width = MainFormWidth, height = MainFormHeight;
    // Only whether the slot is filled is recorded, not what fills it. The comparison after the end
    // therefore notices a model left behind or one taken away, but not one exchanged for another.
    const bool printPages = static_cast<bool>(ProjectModelRegistry().PrintPages);
    const bool screenScale = static_cast<bool>(GrxServices().ScreenDPIScale);
    // auto without a reference makes a copy of the texts. A reference would follow the start's
    // changes, and the comparison at the end would compare the labels with themselves.
    const auto stationLabels = StationLabels;
    // The print options as a process starts with them; the test's own end puts back those it found.
    const TRoadPrintOptions printOptions = GeneralPrintOptions();
    // Starts from freshly made options, so that the names seen during the run must come from this
    // start and not from an earlier test. TProgramWiring has no member for these options, so the
    // empty name expected at the end depends on another step of the program's end.
    GeneralPrintOptions() = TRoadPrintOptions{};
    {
        // Without the start page, which these checks do not need. The inner block is what ends the
        // program: its closing brace runs the fixture's destructor, and the lines after it see the
        // process as the next test would.
        vialtro::testing::TStartedProgram program(false);
        ASSERT_TRUE(program.Started);
        // The checks inside the block prove that the start really changed each thing. Without them
        // the comparisons after the end would also pass for a start that filled nothing. front()
        // relies on LineOptions having at least one entry even in freshly made options, as the
        // check after the end reads it as well.
        EXPECT_FALSE(GeneralPrintOptions().LineOptions.front().Name.empty()) << "the start filled the print options";
        // The size comes from the fixture, which gives StartProgramServices a screen of 1366 x 768
        // whatever screen the test runs on. The settings file it writes has entries for the start
        // and the language but none for the window, so the value follows from the screen.
        EXPECT_TRUE(MainFormMaximized) << "the start read the settings of a 1366 x 768 screen";
        EXPECT_TRUE(ProjectModelRegistry().PrintPages);
        // The names in this table depend on the interface's language, so it belongs to one run of
        // the program.
        EXPECT_FALSE(DrawingColors.empty());
        EXPECT_TRUE(GrxServices().ScreenDPIScale);
    }
    // The fixture writes the settings to Before.ini ahead of the start and reads them back in its
    // destructor. The size is compared along with the maximised state, because putting back one
    // without the other would still move the views of a later test.
    EXPECT_EQ(MainFormMaximized, maximized);
    EXPECT_EQ(MainFormWidth, width);
    EXPECT_EQ(MainFormHeight, height);
    // Put back by TProgramWiring. If the process had no print pages before, both sides have to be
    // false; if an earlier step had registered them, both have to be true.
    EXPECT_EQ(static_cast<bool>(ProjectModelRegistry().PrintPages), printPages);
    // Expected empty outright and not as it was recorded, unlike the values above: the colours and
    // the line widths are not among the members of TProgramWiring, so the end of the program has
    // to clear them itself.
    EXPECT_TRUE(DrawingColors.empty()) << "the colours keep the names of the ended program's language";
    EXPECT_TRUE(LineWidths.empty());
    // A view made by a later test would otherwise ask for its scale through a function that
    // belongs to the ended program.
    EXPECT_EQ(static_cast<bool>(GrxServices().ScreenDPIScale), screenScale) << "the views still ask the ended program's screen";
    // Compares all the texts with the copy taken at the top, so a single label left in the started
    // program's language is enough to fail.
    EXPECT_EQ(StationLabels, stationLabels);
    // A road made or read later takes these options (the colours of its
    // vertex markers among them), and their names are in the ended program's language.
    EXPECT_TRUE(GeneralPrintOptions().LineOptions.front().Name.empty());
    // Comes last, after the check of the emptied options, and gives the process back the options
    // that this test itself replaced at its beginning.
    GeneralPrintOptions() = printOptions;
}

}  // namespace

#pragma once
// TOrizForm: the plan work window "Οριζοντιογραφία". It shows the project's
// plan view in the engine control of the work-window base and turns the
// control's mouse, wheel and keys into panning, zooming about the pointer,
// fitting the extents (F4), selection by click (Ctrl, Shift, Alt) and by
// box, and the status text of the pointer (coordinates, terrain values,
// the road under the pointer).
//
// What the pointer does is decided by the current mouse function
// (MouseFunc: 0 hover and select, 101/102 zoom window, 105 selection box,
// the rest started by commands) and the press state MouseStat (0 idle,
// 1 panning, 2 after a wheel step, 3 left press that may open a box,
// 4 right press that pans once it moves more than 6 pixels).
#include "plan/ui/oriz_tool_bars.h"
#include "plan/ui/quick_search_form.h"
#include "terrain/editing/terrain_triangle_insertion.h"
#include "terrain/ui/boundaries_form.h"
#include "graphics/view_item_ref.h"
#include "ui/workwindow/common_form.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include "core/outside_programs.h"

#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QMenu;
class QMenuBar;
class QToolBar;

namespace vialtro {

class IOrizPlanLink;
class TCloneable;
class TGrx;
class TGrxItem;
class TMsgEvent;
class ICommonFormView;
class TQuickSearchForm;
class TDrawingPropertyBridge;
class TObjectInspector;
class TOrizForm;
class TDiatomh;
class TOrzTexniko;
class TRoad;
class THoriz;
class TInterchange;
class TInterMerge;
struct TOrizOrderObject;
class TTerrain;
class TIntersection;
class TTerrainLine;
class TTerrainWorkView;
namespace parcels {
class TKthmErgo;
class TKthmPolygon;
}  // namespace parcels
struct TOrizMessage;

// The road a command works on, or every road.
struct TRoadSelection {
    TRoad* Road = nullptr;
    bool AllRoads = false;
};

// A circular road's widths from its roundabout options.
void SetCircularRoadWidths(TRoad& Road);

// The project's delete, cut and copy in a plan window, which the main
// window provides: the Delete key (2 cut, 1 delete, -1 the current point)
// and the copy once the user has given its base point.
struct TOrizEditHooks {
    std::function<void(TOrizForm&, int32_t Mode)> Delete;
    std::function<void(TOrizForm&)> CopyWithBasePoint;
    // Whether a document file is open in any main window.
    std::function<bool(const std::string& FileName)> FileInUse;
};
TOrizEditHooks& OrizEditHooks();

// The main window's edit entries by a plan view's selection: delete and
// deselect with any selection, cut and copy when it holds drawing items
// only, select all always; its tool buttons follow the entries.
void EnableMainEditCommands(TOrizForm& Form);

class TOrizForm : public TCommonForm {
    Q_OBJECT
public:
    // T when it holds something for a terrain command to work on (points,
    // or a raster's cells); otherwise the user reads that it has no points
    // (or that there is no terrain), and null.
    TTerrain* TerrainToWorkOn(TTerrain* T);
    // True when the plan has a road; otherwise the user reads that the
    // project has none.
    bool HasRoads() const;
    explicit TOrizForm(QWidget* Parent = nullptr);
    ~TOrizForm() override;

    // Shows a plan view (nothing: an empty window) with its plan link (may
    // be nothing); the view's control context is made on the engine control.
    void SetView(TGrx* View, IOrizPlanLink* Link);
    TGrx* Grx() const { return FGrx; }
    // The link the window owns, when it made its own.
    std::unique_ptr<IOrizPlanLink> OwnedLink;
    // The program's quick-search window (not owned).
    QPointer<TQuickSearchForm> QuickSearchForm;
    // "Γρήγορη Εύρεση": the quick search bound to this window and shown.
    void mi_QuickFindClick();
    // The quick-search window, when it searches this window's project,
    // forgets it and hides.
    void ReleaseQuickSearch();
    void InitializeForms() override;
    void ShowForms() override;
    void UpdateForms() override;
    void HideForms() override;
    // The plan view becomes the project's current view: its items pick and
    // draw through it.
    void WorkspaceSet() override;
    // The quick search lets go of this window's project and view.
    void FinalizeForms() override;
    IOrizPlanLink* PlanLink() const { return FLink; }

    // The main window's plan inspector.
    TInspector2Form* GetInspectorForm() override;
    // The project's plan undo history.
    TUndo* GetUndo() override;
    // The project's plan drawing.
    TDrawing* GetDrawing() override;
    // Nothing selected: the plan drawing's default item (the attributes
    // new drawing items take).
    void InspectorFillDefaultProperties(TObjectInspector& oi) override;
    bool IsPlanWindow() const override { return true; }

    bool PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    virtual void PolyraControlKeyUp(int Key, Qt::KeyboardModifiers Shift);
    void PolyraControlMouseDown(QMouseEvent* E) override;
    void PolyraControlMouseMove(QMouseEvent* E) override;
    void PolyraControlMouseUp(QMouseEvent* E) override;
    void PolyraControlMouseWheelDown(QWheelEvent* E) override;
    void PolyraControlMouseWheelUp(QWheelEvent* E) override;
    void PolyraControlPaint() override;
    // Presents the frame just drawn.
    void PresentFrame();
    void PolyraControlResize() override;
    // The next resize to a real size zooms the view to its extents.
    bool ZoomExtentsWhenSized = false;

    // Ends the running action: mode 0, preview ended (a road whose vertex
    // was being dragged is restored from RoadBackup first).
    void IdleAction() override;
    // The selection changed: the window's controls follow it.
    void SelectionChanged() override;
    // A shown vertex dialog follows the view's selected vertex.
    void FollowVertexDialog();
    // The status text of panel 0 for a world point.
    std::string PointerStatusText(double X, double Y, bool QueryTerrain);

    // ---- tool bars, menus and lock states ----
    // The binding of the base, then the lock buttons from the view.
    void InitializeForm() override;
    // The four state buttons follow the view's switches.
    void SetLockButtons();
    // The switches, tool bars, menus and quick-search fields follow the
    // four state buttons (a button down: the kind can be edited); selected
    // items that can no longer be picked are deselected.
    void LockStateSet() override;
    // After the view's display options, the layer of selected items, the
    // current terrain, its kind or its items changed: the drawing and
    // terrain commands follow what the view shows (while their kind is
    // unlocked) and selected items that can no longer be picked are
    // deselected. The locks, their switches and their menus (Printing
    // among them) stay as they are.
    void ViewStateSet() override;
    // A command of the window or of its main menu by name: a QAction of
    // the window, else of the main window; nothing when neither has it.
    QAction* Command(const QString& Name) const;
    // The window's main menu, merged into the main window's menu.
    QMenuBar* OrizMenu = nullptr;
    QMenuBar* GetFormMenu() override { return OrizMenu; }
    QToolBar* tbSelectable = nullptr;
    QAction *bStateDrawing = nullptr, *bStateEdafos = nullptr, *bStateXaraji = nullptr, *bStatePrint = nullptr;
    // The insertion tool bars at the sides of the view: the drawing,
    // terrain and print bars in one column at the left, the road bar at
    // the right; each panel is as wide as its first bar's buttons. The
    // parcels bar is made but not placed.
    QWidget *pnVerticalLeft = nullptr, *pnVerticalRight = nullptr;
    QToolBar *tbVerticalDrawing = nullptr, *tbVerticalTerrain = nullptr, *tbVerticalPrint = nullptr,
             *tbVerticalRoad = nullptr, *tbVerticalCadastre = nullptr;
    // The icons of the state and insertion bars, normal and grey
    // (oriz_tool_bars.h), kept by the window.
    std::vector<TOrizIconListPair> IconLists;

    // ---- the current terrain ----
    // The controls after a selection change or a change of the terrains:
    // the triangle buttons (off on a grid terrain), the current-terrain menu
    // and button (names with " [DEM]" or " [TIN]"), the view redrawn with
    // its height-search seed reset.
    void UpdateControls() override;
    // The terrain of a current-terrain menu entry made current; the
    // current-terrain button steps to the next terrain (after the last the
    // first).
    void pmCurrentTerrainClick(TCloneable* Terrain);
    void tbCurrentTerrainClick();
    // "Νέο Έδαφος": a new terrain of the set, made current.
    void mi_NewTerrainClick();
    // "Διαχείριση Εδάφους" (the Terrain menu and the terrain tool bar): the
    // main window's terrain manager, which the program registers here;
    // nothing happens without it.
    static std::function<void(TOrizForm& Form)> TerrainManagerCommand;
    // "Ενημέρωση Διατομών" (the Road menu): the cross sections of a
    // calculated road rebuilt from its stations by the update hub, which
    // the program registers here; the entry is disabled without it.
    static std::function<void(TOrizForm& Form, TRoad& Road)> UpdateSectionsCommand;
    void mi_HorToSecClick();
    // "Ενημέρωση Οριζοντιογραφίας" (the Road menu): the stations of a road
    // take the widths of its computed cross sections, through the update
    // hub the program registers here; disabled without it.
    static std::function<void(TOrizForm& Form, TRoad& Road)> UpdatePlanFromSectionsCommand;
    void mi_SecToHorClick();
    // "Τροχιές Οχημάτων" (the Road menu): the vehicle library window in the
    // layout of the task (VehicleLibrary alone, VehicleSweptPath without the
    // layer choice, VehiclePlacement without the side choice), which the
    // program registers here; true after OK, with the side chosen (0 both,
    // 1 left, 2 right). The entries are disabled without it.
    enum TVehicleWindowLayout { VehicleLibrary = 0, VehicleSweptPath = 1, VehiclePlacement = 2 };
    static std::function<bool(TOrizForm& Form, TVehicleWindowLayout Layout, int& Side)> VehicleWindowCommand;
    // The swept paths of a road on the side chosen, registered with it.
    static std::function<void(TRoad& Road, int Side)> SweptPathCommand;
    // "Βιβλιοθήκη Οχημάτων": the library alone.
    void mi_SweptLibraryClick();
    // "Υπολογισμός Τροχιών": the swept paths of a calculated road.
    void mi_CalcSweptBothClick();
    // "Γραφική Τοποθέτηση Οχήματος": after the window the placement tool of
    // a calculated road drives the current vehicle to the pointer and the
    // click inserts it.
    void BeginVehiclePlacement();
    // The road of those two: the current or chosen one, which must be
    // calculated (an error box otherwise); none without the window.
    TRoad* SweptPathRoad();
    void mi_TerrainManagerClick();
    // The weighted centroid of the current terrain's triangles as a new
    // point "Centroid" (red triangles weigh negative); no point when the
    // weights cancel.
    void ToolButton1Click();
    QToolBar* tbTerrainAux = nullptr;
    QToolBar* tbTerrain = nullptr;
    // "Έλεγχος Εδάφους": the check of the current terrain in this view.
    void mi_ValidateTerrainClick();

    // ---- terrain commands ----
    // Every selected item is a terrain point or a breakline (false for an
    // empty selection); every selected item is a terrain line of one of
    // the kinds (0 oasis, 1 breakline, 2 perimeter).
    bool SelectionIsPointsOrBreaklines() const;
    bool SelectionIsTerrainLinesOf(std::initializer_list<int32_t> Kinds) const;
    // "Υπολογισμός Τριγώνων": the whole current terrain with nothing
    // selected (asking first when it has triangles), inside the hull of the
    // selected points with points and breaklines selected, inside each
    // selected perimeter with only perimeters selected; the wait cursor and
    // the view's progress panel while it runs.
    void mi_CalculateTriangulationClick();
    void CalculateTriangulationAll();
    void CalculateTriangulationPoints();
    void CalculateTriangulationBoundary();
    // Checks a perimeter against the terrain (the message for a crossed
    // triangle or breakline) and triangulates inside it when it is sound.
    void TriangulateInside(TTerrain& T, const TTerrainLine& Perimeter, TTerrainWorkView& View,
                           const char* CrossesTriangles, const char* CrossesBreaklines);
    // "Υπολογισμός Κυρτής Περιμέτρου": the convex hull of the selected
    // points (with points and breaklines selected) or of every enabled
    // point of the current terrain, as a new perimeter.
    void mi_CalculateConvexHullClick();
    // "Υπολογισμός Προσαρμοσμένης Περιμέτρου": the hull of the selected
    // points as a new perimeter, adjusted to run along the triangles.
    void mi_CalculateAdjustedHullClick();
    // "Αυτόματη Προσαρμογή Ορίου": each selected terrain line adjusted to
    // run along the triangles of its terrain.
    void mi_AutoAdjustBoundaryClick();
    // "Υπολογισμός Εμβαδού": the plan area and the surface of the current
    // terrain as messages.
    void mi_CalculateAreaClick();
    // "Υπολογισμός Ογκομετρικής Διαφοράς": the shared volume dialog filled
    // from the project's terrain volume and shown beside the plan.
    void mi_CalculateVolumeDifferenceClick();
    // "Προσαρμογή Υψομέτρων": one terrain takes another's heights.
    void mi_FitZClick();
    // "Ορισμός Εδάφους Επαναληπτικής Ογκομέτρησης": the wind-turbine
    // platform dialog over the project and the plan view, modally.
    void mi_TeacherVolumeClick();
    // "Χρωματικές Κλίμακες": the project's zone colour scales edited in a
    // modal dialog; OK writes them back and the slope colouring follows.
    void mi_EditColorScalesClick();
    // "Υπολογισμός Εμβαδού ανά Ζώνη": the shared slope-area dialog over the
    // project and this view, beside the plan.
    void mi_CalculateTerrainSlopeAreaClick();
    // "Προσαρμογή Ορίου": the one selected oasis or perimeter of the current
    // terrain taken out and adjusted vertex by vertex with the wheel and the
    // boundary window's buttons: mouse function 510 ("Συστολή" of an oasis,
    // modal) cuts vertices off, 520 (modeless, the pointer moves the local
    // stretch) inserts inner points. The window's OK or Cancel (which gives
    // the line back exactly) ends it.
    void mi_AdjustBoundaryClick(int32_t MouseFunction);
    // The line made again from the adjustment's vertices and selected, the
    // mouse function cleared; nothing when no adjustment runs.
    void EndAdjustBoundary();
    // The boundary window's Cancel: the line given back as it was.
    void CancelAdjustBoundary();
    TBoundaryAdjustment* BoundaryAdjustment() const { return FBoundary.get(); }
    // The window the adjustment shows (the program's shared one).
    TBoundariesForm* BoundariesForm();
    // Context 710 "Ένωση γραμμών": the selected breaklines of the current
    // terrain joined where their ends meet into new breaklines, which
    // replace them.
    void JoinTerrainLines();
    // "Νέα Γραμμή Αλλαγής Κλίσης", "Νέα Περίμετρος", "Νέα Όαση": an empty
    // terrain line of the kind in the current terrain, drawn point by point
    // by picking terrain points (removed again when it gets too few).
    void mi_NewTerrainLineClick(int32_t Kind);
    // Context "Επέκταση προς αρχή" (mode 1), "Επέκταση προς τέλος" (2),
    // "Μετακίνηση σημείου" (3) on the current terrain line at its selected
    // vertex.
    void EditTerrainLine(int32_t Mode);
    // Context "Δημιουργία ΓΑΚ" on selected terrain points: a breakline
    // through them along their best-fit line.
    void CreateLineFromSelectedTerrainPoints();
    // Context 700 "Σπάσιμο γραμμών", 790 "Μετατροπή σε γραμμές σχεδίου"
    // (into the drawing's current layer) on the selected terrain lines, 720
    // "Σπάσιμο στο σημείο", 750 "Απαλοιφή σημείου", 760 "Διαγραφή σημείου"
    // at the current line's picked vertex, 810 "Προσαρμογή υψομέτρων" on the
    // selected terrain points.
    void TerrainLineCommand(int32_t Id);
    // Context 802: the selected drawing points become points of the current
    // terrain (a TIN); they stay.
    void DrawingPointsToTerrain();
    // Context 800, 803 to 807: the selected drawing lines (or every line of
    // Layer) made terrain lines of the kind through the terrain points at
    // their vertices (within 0.001), new points made for unmatched vertices
    // when AddMissingPoints; a line with arcs is skipped with a message, the
    // first unmatched vertex is warned of and shown. The drawing lines go
    // unless KeepSource.
    void DrawingLinesToTerrainLines(int32_t LineKind, bool KeepSource, bool AddMissingPoints, bool CreateLine,
                                    class TDrawingLayer* Layer = nullptr);
    // "Υπολογισμός Ισοϋψών": the current terrain's contours made anew (a
    // raster sampled every n-th node, n asked when its cells call for it)
    // and clipped by the drawing lines that clip contours.
    void mi_CalculateContoursClick();
    // "Διόρθωση Τριγώνων" (mode 500: a click exchanges the diagonal under
    // the pointer where the two triangles make a convex quadrilateral) and
    // "Διαγραφή Τριγώνων" (mode 505: a click deletes the triangle under the
    // pointer); the edge's two triangles, or the triangle, are marked as
    // the pointer moves.
    void mi_FlipTrianglesClick();
    void mi_DeleteTrianglesClick();
    int32_t HotEdgeTriangle = -1, HotEdgeIndex = -1, HotTriangleIndex = -1;
    // The pointer of modes 500 and 505 at a world point: the mark follows
    // it; a left click there flips or deletes.
    void TriangleToolMove(double X, double Y);
    void TriangleToolClick(double X, double Y);
    // "Νέα Τρίγωνα" (mode 403): triangles added to the current terrain by
    // picking its points, in the insertion's mode Action (0 independent
    // points, 1 repeating the last point, 2 a point and an edge). The
    // pointer's nearest point is the candidate; a left click takes it when
    // the side or triangle it makes is valid; the right button ends.
    void mi_NewTrianglesClick(int32_t Action);
    void TriangleInsertionMove(double X, double Y);
    void TriangleInsertionClick();
    int32_t HotPointIndex = -1;
    std::unique_ptr<TTerrainTriangleInsertion> TriangleInsertion;
    void DrawModePreview() override;
    QAction* tbCurrentTerrain = nullptr;
    QMenu* pmCurrentTerrain = nullptr;

    // ---- calculation sessions and the message tree ----
    // A session: the counter raised and the tree emptied; at its end the
    // messages of the objects that calculated in it, by the time they were
    // made (messages without an event last).
    void StartOrizSession();
    void EndOrizSession();
    // A road just made (drawn, read from a file, built from lines) calculated
    // as Recalculate Road calculates it, in a session of its own: what it
    // says is in the messages and, when it cannot be calculated, why in the
    // status bar.
    void CalculateNewRoads(const std::vector<TRoad*>& Roads);
    // Obj is the message's TMsgEvent or nothing.
    void AddFormMessage(const std::string& s, const void* Obj, bool ShowMessage) override;
    // A node "hh:nn:ss text" (the event's time, else now); the messages
    // window comes forward when asked or for an event that is not
    // information. The node keeps a copy of the event.
    void AddOrizMessage(const std::string& S, const TMsgEvent* Obj, bool ShowMessage);
    void AddOrizMessages(const std::vector<TOrizMessage>& S);
    void AddOrizError(const std::string& ErrorText);
    void ClearOrizMessages();
    // Every line of the messages that tells S.
    void RemoveOrizMessage(const std::string& S);
    // A message about a plan point: the view centred there and the error
    // marker set.
    void MessagesTreeViewDblClick(QTreeWidgetItem* Node);
    void mi_CopyMessagesClick();
    void mi_ClearMessagesClick() { ClearOrizMessages(); }
    // The tree's text as the copy command puts it on the clipboard.
    std::string MessagesText() const;
    // The pop-up menu of the message tree (OutputControl: in the main
    // window's messages window, else the window's own).
    QMenu* MsgMenu = nullptr;

    // ---- the road of a command ----
    TRoad* CurrentRoad();
    // The current road, or the user's choice in the road selection dialog
    // (SelectRoad); with no visible road a warning and no road.
    TRoadSelection CurrentRoadOrSelect(bool AllRoadsOption);
    // The road selection dialog: the user's choice, nothing on Cancel.
    std::function<std::optional<TRoadSelection>(const std::vector<TRoad*>& Roads, bool AllRoadsOption)>
        SelectRoad;
    // Scrolls the view to the item's centre in 30 repainted steps.
    void AnimateCenterObject(TGrxItem& Item);
    // Paints of the engine control so far.
    int64_t PaintCount = 0;

    // The hover list: the items under the pointer (at most 21 names).
    static constexpr size_t MaxFloatTexts = 21;

    // Space held: moves pan.
    bool SpaceDown = false;
    // The state of a road before one of its vertices was picked up.
    std::unique_ptr<TCloneable> RoadBackup;
    bool WMSOk = true;
    // The outcome of a map download: a failure also switches the map off
    // until the view's settings switch it on again.
    void SetWMSOK(bool Ok);
    // The main window's pulse: a map image for the view once the pointer
    // has rested 700 ms in it, while the map is on and the server answers.
    void TimerProcess() override;
    // A raster read through GDAL: ".img", ".tif" (of one band) and ".dem"
    // become terrain, anything else a geo-referenced image; the message
    // tree says which. Also the main window's drop of raster files.
    void ImportWithGDAL(const std::string& FileName);
    // Emptied by the road's end.
    TViewItemRef<TGrxItem> LastRoadSelected;
    // The right-click menu of a world point (mode 0): the plan's context
    // menu, unless a test puts its own handler here.
    std::function<void(double X, double Y)> OnContextMenu;
    void ContextMenuAt(double Wx, double Wy);
    // The section view of the current culvert, then the project changed
    // and the inspector refilled; an error without a culvert.
    void cmdDebugTexnikaClick();
    // "Μεταφορά τεχνικού σε διατομή" (context 492): the current culvert drawn
    // into the cross section of its road at its station, which the sections
    // window then shows; a warning when the road has no station there or the
    // sections no such section.
    void cmdTexnikoToSec();
    // Draws a culvert into a cross section, registered by the program; the
    // entry is not offered without it.
    static std::function<bool(TDiatomh& Section, TOrzTexniko& Culvert)> TexnikoToSecCommand;

    // ---- the context menu ----
    // Builds the menu of a world point and runs the chosen entry's command
    // (nothing when the window starts closing meanwhile).
    void CreateAndShowOrizPopupMenu(double Wx, double Wy);
    // The menu of the point in Generalpopup; the items under the point in
    // PopupItems until the chosen command has run.
    void BuildOrizPopupMenu(double Wx, double Wy);
    // "Ενημέρωση οριογραμμών": the access's outer lines taken over from its
    // roads' sections and its corner outlines joined again with the other
    // accesses on its main road, in one undo step.
    void UpdateAccessOuterLines(TIntersection& Access);
    std::vector<TGrxItem*> PopupItems;
    // The assignment of the selection to a script console variable, which
    // the program's script windows serve: with asking, the name comes from
    // the assign dialog; without, the most recent name is used again.
    struct TScriptAssignHooks {
        std::function<void(TOrizForm&, bool QueryUser)> AssignToVariable;
        std::function<std::string()> LastVariableName;
    };
    static inline TScriptAssignHooks ScriptAssignHooks;
    void AssignToVariable(bool QueryUser)
    {
        if (ScriptAssignHooks.AssignToVariable)
            ScriptAssignHooks.AssignToVariable(*this, QueryUser);
    }
    void PopupClicked(const std::vector<TCloneable*>* Objects, int32_t PopResult, double wX, double wY) override;
    // Drawing order: every selected item is a terrain point or line, a
    // road or a drawing item; the lowest and highest index of every
    // terrain, road and drawing item (0, 0 when there is none).
    bool SelectedAreOrderable() const;
    void ZIndexRange(int32_t& Lo, int32_t& Hi) const;
    // Each selected item's order object behind or before all others; an
    // index that cannot step further is left and said so.
    void MoveSelectedInOrder(bool ToBack);
    void PutInFrontOf(TGrxItem& Front, TGrxItem& Reference);
    // The objects put at their new places in the drawing order, one step.
    void ChangeOrder(const std::string& Caption, const std::vector<std::pair<TOrizOrderObject, int32_t>>& Moves);
    // "Δημιουργία ενιαίας μηκοτομής" of the merge, one step of the plan's
    // history when it makes the help road set and its profile.
    void CreateMergedProfileStep(TInterMerge& Merge);

    // ---- road dialogs ----
    // "Προδιαγραφές Δρόμου": the specifications of the current road (or
    // the chosen one) in one undo block.
    void mi_RoadPropertiesClick();
    // "Προδιαγραφές Δρόμων (Εξ Ορισμού)": the road templates; Cancel puts
    // the template file back as it was.
    void mi_RoadDefaultPropertiesClick();
    // "Πίνακας Κορυφών Δρόμου": the vertex list of the current road.
    void mi_KoryfesListClick();
    // "Στατιστικά Οριζοντιογραφίας": the counts of the plan.
    void mi_OrizStatsClick();
    // "Γενικές Προδιαγραφές": the project's calculation preferences.
    void mi_PrefsClick();
    // ---- drawing commands ----
    // "Διαγραφή Όλων" > "Στοιχείων Σχεδίου": every item of the plan drawing
    // deleted in one undo block; "Κενών Ενοτήτων": its empty layers but the
    // default one.
    void mi_DeleteDrawingItemsClick();
    void mi_DeleteEmptyLayersClick();
    // "Νέα Εικόνα με Γεωαναφορά": a raster chosen in the open dialog, through
    // LoadGeoImage.
    void mi_NewGeoImageClick();
    // An external raster in the plan drawing's current layer (size 5) placed
    // by its georeference at 60 % opacity, in one undo block; true when
    // placed. A raster that does not load, or has no georeference, is
    // reported with the reason and leaves no item.
    bool LoadGeoImage(const std::string& FileName);

    // ---- file commands ----
    // "Εισαγωγή" > "Στοιχείων Σχεδίου": drawing lines read from a text
    // file into the plan drawing.
    void mi_LoadAsciiDrawingClick();
    // "Εισαγωγή" > "Σχεδίου από .shp, .json, .kml κ.α.": the layers of a
    // vector file (through GDAL) as new drawing layers, with the features'
    // attributes.
    void mi_ImportSHPClick();
    // A DXF file into the plan drawing; with the dialog also into the
    // current terrain.
    void mi_ImportDXFClick();
    void mi_LandXMLClick();
    // Cross sections from the drawn sections of the plan into a road of
    // another project file.
    void mi_DiatFromDxfClick();
    // A web map image into the current layer over a rectangle the user
    // drags; the rectangle stays as a drawing line.
    void mi_ImageFromWMSClick();
    // A raster file chosen by the user into the current terrain, as a
    // terrain raster or as points; the current DEM terrain written as
    // GeoTIFF.
    void ImportDemClick(bool AsRaster);
    bool ImportDemFile(const std::string& file, bool AsRaster);
    void mi_ExportDEMToFileClick();
    // A LandXML file into the project: its terrains, roads, profiles and
    // sections; a file refused is reported and changes nothing.
    void ImportLandXMLFile(const std::string& file);
    // The file into the plan drawing with the reader's defaults; the view
    // then shows the whole drawing. A file that is not there is said so.
    void ImportDxfFile(const std::string& File);
    void mi_ImportDXFTerrainClick();
    // File > Import > "Σημείων Εδάφους": ground points from a text file into
    // the current terrain's current layer, then the view fits them.
    void mi_LoadASCIIGroundPointsClick();
    // File > Import / Export > "Στοιχείων Εδάφους": the current terrain's
    // points, triangles and lines from and to their three text files.
    void mi_LoadAsciiGroundClick();
    void mi_SaveAsciiGroundClick();
    // "Εξαγωγή" > "Στοιχείων Σχεδίου": every drawing line written to a text
    // file.
    void mi_SaveASCIIDrawingClick();
    // "Εξαγωγή" > "Μεσοσταθμικών Κλίσεων": the weighted gradients of the
    // selected drawing lines, along their own heights and along the current
    // terrain under them, up to a typed gradient limit.
    void mi_SaveAsciiMesostathmikesClick();
    // The current road's structures from and to their text file.
    void mi_ImportTexnikaClick();
    void mi_ExportTexnikaClick();

    // ---- road commands ----
    // "Νέος Δρόμος": a new road with its road set, drawn vertex by vertex.
    void mi_NewRoadClick();
    // "Νέος Κυκλικός Δρόμος": a new one-way road whose widths come from its
    // roundabout options (pavements half the ring plus the inner margin or
    // the margin, traffic widths without them), drawn as a circle.
    void mi_NewCircularRoadClick();
    // A new interchange on the current road (calculated, given its
    // hard-shoulder lines), its lane after its station (DstApoklisi) or
    // before it, placed with the mouse.
    void mi_NewInterchangeClick(bool DstApoklisi);
    // A tool that runs through a temporary station of the current road,
    // which must be calculated: 0 a new station, 1 a drawing line across
    // the road, 2 the flow lines from a point, 3 the placement of the
    // current design vehicle, 4 a mandatory point of the road set's
    // profile at a plan point (Caption: the Greek action
    // caption, the undo block's title).
    void StartDiaplaceTool(int Mode, const std::string& Caption, TRoad* OnRoad = nullptr);
    // A new road drawn (with the mouse or typed vertices, a ring) is
    // calculated as Recalculate Road calculates it.
    void NewItemComplete(TGrxItem& Item, int32_t Kind) override;
    // The place of a new intersection, where it is built: what the build
    // says (a failure, its reason) is in the messages at the command's end,
    // a failure in the status bar too.
    void ItemPointComing(TGrxItem& Item) override;
    void ItemPointTaken() override;
    bool FJunctionPlaceSession = false;
    // A station placed with the mouse starts the next one at once.
    void InsertionCompleted(TGrxItem& Item, int32_t Kind) override;
    // A terrain line drawn or edited with the mouse: one step of the plan's
    // history with the terrain's elements as they were before it.
    void EditCompleted(TGrxItem& Item) override;
    // A road left uncalculated by the tool that just ended says why in the
    // status bar.
    void SayWhyUncalculated(const TGrxItem& Item);
    // The status bar's reason why a road was left uncalculated, taken away
    // once no road of the plan is uncalculated for it any more (a
    // recalculation that succeeded, an Undo).
    void ForgetReasonOfCalculatedRoads();
    // A step of the history made, undone or redone.
    void HistoryStepped() override;
    // After a step of the history: a junction's failure in the status bar
    // that no junction has any more (the junction deleted, or built again
    // without it) goes with the step.
    void ForgetJunctionFailuresGone();
    // After a step of the history: a branch's note that it has no
    // cross-section stations leaves the Messages and the status bar when
    // the branch has its stations or is gone.
    void ForgetBranchNotesGone();
    // A new interchange's branch without cross-section stations says where
    // they come from, in the messages and the status bar.
    void SayBranchHasNoStations(const TInterchange& Interchange);
    // A new interchange whose branch could not be calculated: the branch's
    // reasons in the messages and the status bar.
    void SayWhyBranchUncalculated(const TInterchange& Interchange);
    // The terrain's elements before a terrain command that changes them,
    // and the step they become once it did (a step of the plan's history
    // named Caption); nothing without a history.
    std::unique_ptr<TCloneable> TerrainBefore(TTerrain& T);
    void TerrainStep(TTerrain& T, const char* Caption, std::unique_ptr<TCloneable> Before);
    // A terrain command given by a dialog that may end with nothing done
    // (a cancel, an OK with nothing chosen): Run's change of T becomes one
    // step named Caption, and the project is marked, only when what Save
    // writes is no longer what it was. True when it changed.
    bool TerrainDialogStep(TTerrain& T, const char* Caption, const std::function<void()>& Run);
    // A new box culvert on the current road, placed at the clicked station.
    void mi_NewTexnikoClick();
    // A new intersection (an access of a roundabout with Connected) placed
    // by a click where two roads cross.
    void mi_NewIntersectionClick(bool Connected);
    // A new widening of the current road's line ParId placed by mouse.
    void NewDiaplatClick(int ParId, const char* Caption);
    // "Αναίρεση Υπολογισμού Δρόμου": the road's automatic calculation off;
    // a calculated road uncalculated in one undo block.
    void mi_DeCalcRoadClick();
    // "Πύκνωση Διατομών": the stations of a calculated road densified over
    // its length in one undo block.
    void mi_PiknClick();
    void DoPiknosi(TRoad& Road);
    // "Διαγραφή Διατομών": the road's stations deleted and their automatic
    // placement off, in one undo block.
    void mi_unPiknClick();
    // "Επόμενη Ανενεργή Διαπλάτυνση": the next inactive widening of the road
    // after the current one (wrapping) selected.
    void mi_NextInvlalidDiaplClick();
    // The selection emptied and the inspector refilled.
    void DeSelectRoad();
    // ---- numeric input ----
    // Panel 1 of the status bar: the numbers of the running command (move,
    // rotate, scale, mirror, a placed or edited item) typed in a dialog
    // and handed over as a click would; Cancel or a text that is no number
    // hands nothing over and the command goes on.
    void PanelClick(int32_t Panel) override;
    // A number typed as text; nothing on Cancel or (with a message) when
    // the text is no number.
    std::optional<double> AskNumber(const std::string& Caption, const std::string& Prompt, const std::string& Default);
    // Shows a modal dialog of the window: exec, or what a test puts in
    // ExecDialog.
    int ShowModal(QDialog& Dialog);
    std::function<int(QDialog&)> ExecDialog;

    // ---- print pages (oriz_form_print.cpp) ----
    // The print pages' entries of the window's menu "Εκτύπωση".
    void BuildPrintPagesMenu(QMenu& Print);
    // A new page on the current printer's paper placed with the mouse:
    // mode 0 anywhere, 2 beside an existing page.
    void mi_NewPageClick(int32_t Mode);
    void mi_PrintPagesClick();
    // The first selected page (else the first page) drawn by the bitmap
    // driver in a dialog.
    void mi_PreviewPageClick();
    void mi_PrintPdfClick();
    void mi_PrintPdf2Click();
    void mi_PrintToDrawingClick();
    void mi_DxfOutClick(bool Pages);
    // The file names the PDF and drawing exports ask for; what a test puts
    // here answers instead of the save dialog (empty: cancelled).
    std::function<std::string(const std::string& Filter)> AskSaveFileName;
    // Shows a written file's folder to the user (the desktop's file
    // manager); tests put their own here.
    std::function<void(const std::string& Folder)> ShowFolder = [](const std::string& Folder) {
        OpenWithSystem(Folder);
    };

private:
    // The reason the status bar was last given for a road left
    // uncalculated (empty when none is shown).
    std::string FUncalculatedShown;
    // The junctions' failures after the last step of the history: one shown
    // in the status bar goes with the step that takes it away.
    std::set<std::string> FJunctionFailures;
    // The notes said of branches without cross-section stations.
    std::set<std::string> FBranchNotes;
    // The terrain line being drawn or edited with the mouse: its terrain's
    // elements before it, for the step its end makes.
    struct TTerrainLineEdit {
        TTerrain* Terrain = nullptr;
        std::string Caption;
        std::unique_ptr<TCloneable> Before;
    } FTerrainLineEdit;
    void StartTerrainLineEdit(TTerrain& T, const char* Caption);
    void EndTerrainLineEdit(TGrxItem& Item);
    // The drawing part of LockStateSet: the drawing insertion commands
    // enabled on a shown current layer of a shown drawing.
    void SetDrawingCommands();
    // The terrain part of LockStateSet: the terrain commands shown and
    // enabled by the current terrain's kind and what the view shows of it.
    void SetTerrainCommands();
    // Selected items that can no longer be picked leave the selection,
    // unless an insertion preview runs.
    void DropUnpickableSelection();
    void PanelInput();
    void PlacementInput();
    bool AskPoint(bool Prefill, bool WithZ, double& X, double& Y, double& Z);
    THoriz* Plan() const;
    // The start of a new item's insertion: mode 401, the action cleared,
    // the selection emptied; false without a plan or view.
    bool StartNewItem(bool NotifySelection);
    // StartNewItem for a command that goes on Road, chosen before: Road
    // when the plan still holds it afterwards, else null. Ending the running
    // command may throw a road away (the road being drawn, given up).
    TRoad* StartNewItemOn(TRoad* Road);
    void BeginNewRoad(TRoad& Road, int32_t Kind);
    // The road of a command that needs a calculated one: an error box and
    // nothing for a road not calculated.
    TRoad* CalculatedRoadOrSelect();
    // Whether two visible roads are calculated for a junction to be placed
    // on: the visible roads not calculated yet are calculated first (one
    // undo step); fewer than two is refused with a message, and a road
    // left uncalculated is named in the messages.
    bool JunctionRoadsCalculated();
    TTerrain* CurrentTerrainOfSet() const;
    // The terrain of the first selected terrain element, else the current one.
    TTerrain* SelectionTerrain() const;
    int32_t TriangleUnder(TTerrain& T, double X, double Y);
    // The terrain drawn again (what changed is a step of the history, which
    // marks the project).
    void RedrawTerrainView();
    void PanTo(const QPoint& P) override;
    void HoverHitTest(double X, double Y);
    void LeftClickModeZero(double X, double Y, Qt::KeyboardModifiers Shift);
    void SelectClassOfItem(TGrxItem& Item, bool KeepSelection);
    // Picks up the handle of the clicked item (mode 400, or false when the
    // item's class has no handle to drag).
    bool StartHandleDrag(TGrxItem& Item);
    // The snap of a placement: the item's own first, then the view's.
    void PlaceClick(double X, double Y);
    // The current item takes the point; a road is calculated again.
    void TakePoint(double X, double Y);
    std::string NameWithOwner(TGrxItem& Item, double X, double Y);
    // The pointer snapped on the items into DownPos.
    void SnapOnItems(double X, double Y);
    void WheelStep(QWheelEvent* E, bool Down);
    void CreateMessageTree();
    void BuildToolBars();
    // The icon lists and the vertical insertion bars with their panels
    // (oriz_form_tool_bars.cpp), after the menus.
    void BuildVerticalToolBars();
    void BuildMenus();
    void BuildFileMenu();
    // The parcels menu "Κτήματα".
    void BuildParcelsMenu();
    parcels::TKthmErgo* ParcelsWork() const;
    std::vector<TGrxItem*> SelectedPlanItems() const;
    // The item selected and its insertion of mode 0 begun.
    void StartNewParcelsItem(parcels::TKthmPolygon& Item);
    // A command on the parcels work: the selection cleared, its progress
    // and plan messages in this window, the view redrawn afterwards.
    // Marks: the command records no step of the history (a calculation,
    // the labels or drawing lines it makes) and marks the project changed.
    void RunParcelsCommand(const std::function<void(parcels::TKthmErgo&)>& Command, bool Marks = false);
    QPoint PressPos;
    // The accessors of the default item's rows, one set per inspector that
    // read them (the inspector and its visibility menu's full read).
    std::vector<std::pair<TObjectInspector*, std::unique_ptr<TDrawingPropertyBridge>>> FDefaultPropertyBridges;
    TGrx* FGrx = nullptr;
    IOrizPlanLink* FLink = nullptr;
    std::shared_ptr<TBoundaryAdjustment> FBoundary;
    TTerrain* FBoundaryTerrain = nullptr;
    QPointer<TBoundariesForm> FBoundaryForm;
    QMetaObject::Connection FBoundaryFinished;
    // The adjusted boundary's step: its caption, its terrain as it was when
    // the adjustment began, and whether what Save writes has changed since.
    struct TBoundaryStep {
        std::string Caption;
        std::unique_ptr<TCloneable> Before;
        std::function<bool()> Changed;
    } FBoundaryStep;
    // The menu entries of the adjustment follow the selected line's kind.
    void UpdateAdjustBoundaryEntries();
};

// The print pages of every project, with the program's printer behind
// their flows (at start-up, before a project is made).
void RegisterPrintPagesHost();

// Takes one line out of a terrain with nothing else: the terrain's marks are
// cleared, the line alone marked deleted.
void DeleteTerrainLine(TTerrain& T, int32_t Index);

}  // namespace vialtro

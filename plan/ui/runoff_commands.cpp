// The plan window's run-off lines, the model terrain of a ring, the step
// dialog and the context and menu entries that reach them.
#include "plan/ui/runoff_commands.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/color_ref.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/dialog_buttons.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace vialtro {

// Both steps live as long as the program: AskSteps offers them as defaults and overwrites them
// with the accepted entries, so a later command starts from the last values used.
double RunOffStepAlong = 1.5;
double RunOffStepAcross = 0.5;

namespace {

std::string Tr(const char* Text) { return TranslateText(Text); }

// Together with a space and the ring's name this becomes the terrain's name, by which a later run
// finds the model and refills it.
constexpr const char* RingModelName = "Μοντέλο δακτυλίου";

// Null without a project, or when the project's plan is not a THoriz; callers have to test the
// result.
THoriz* PlanOf(TOrizForm& Form)
{
    return Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr;
}

TRoad* RoadOf(TOrizForm& Form, int32_t RoadSetId)
{
    THoriz* plan = PlanOf(Form);
    // A negative id stands for no road and is answered with null before the plan is searched, so
    // callers may pass an access's ids unchecked.
    return plan && RoadSetId >= 0 ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
}

std::string NoGradeLine(const TRoad& Road)
{
    return TranslateTextFmt("Δεν βρέθηκε μηκοτομή στον δρόμο %s.", {Road.Name()});
}

// Asks the two steps under the caption and keeps them; false on Cancel or,
// with its message, when a step is not a positive number.
bool AskSteps(TOrizForm& Form, const char* Caption)
{
    TRunOffStepsDialog d(Tr(Caption), &Form);
    // Up to 15 significant digits without padding zeros: 1.5 is shown as "1.5", and a finer step
    // typed earlier is not visibly rounded.
    d.edAlong->setText(QString::number(RunOffStepAlong, 'g', 15));
    d.edAcross->setText(QString::number(RunOffStepAcross, 'g', 15));
    if (Form.ShowModal(d) != QDialog::Accepted)
        return false;
    double along = 0, across = 0;
    // Both texts are parsed into locals first, so a bad entry leaves both stored steps as they
    // were: 2 with 0 stores neither. Infinity would pass the test for a positive number, hence the
    // separate finite test, and NaN fails both.
    if (!TryTextToReal(d.edAlong->text().trimmed().toStdString(), along) ||
        !TryTextToReal(d.edAcross->text().trimmed().toStdString(), across) || !std::isfinite(along) ||
        !std::isfinite(across) || !(along > 0) || !(across > 0)) {
        ShowMessageBox(Tr("Μη αποδεκτός αριθμός."), TMsgKind::Error);
        return false;
    }
    RunOffStepAlong = along;
    RunOffStepAcross = across;
    return true;
}

// The layer of the exact name, made when missing (registered with the
// project's views unless Unique), emptied through the undo history.
TDrawingLayer* PreparedLayer(TDrawing& Drawing, const std::string& Name, bool Unique, bool Coloured)
{
    // A layer that already has the name is reused whatever Unique says; Unique only decides how a
    // missing one is made.
    TDrawingLayer* layer = Drawing.LayerByName(Name);
    if (!layer)
        layer = Unique ? NewUniqueDrawingLayer(Drawing, Name) : Drawing.NewLayer(Name);
    if (!layer)
        return nullptr;
    if (Coloured)
        layer->SetColor(DrawingColorOfColorRef(RunOffLayerColourRef));
    // Emptying makes a repeated command replace the earlier lines instead of drawing over them.
    layer->DeleteAll();
    return layer;
}

std::vector<TIntersection*> AccessesOf(TOrizForm& Form, const TRoad& Ring)
{
    THoriz* plan = PlanOf(Form);
    return plan ? plan->GetIntersectionsWithMainRoad_Connected(&Ring) : std::vector<TIntersection*>{};
}

// The single selected item of a kind, the current one.
template <class T>
T* SelectedOne(TOrizForm& Form)
{
    TGrx* g = Form.Grx();
    // Two selected items give null even when both are of the wanted kind, so the commands never
    // have to choose between them.
    if (!g || g->SelectedCount() != 1)
        return nullptr;
    return dynamic_cast<T*>(g->CurrentItem());
}

TIntersection* SelectedAccess(TOrizForm& Form)
{
    TIntersection* x = SelectedOne<TIntersection>(Form);
    // An access without a connected road is treated as if nothing were selected, which hides its
    // entries and stops its commands.
    return x && x->ConnectedRoad ? x : nullptr;
}

bool RunsOff(const TRoad& Road)
{
    // Being closed is not enough: a closed road also needs its RoundAbout option on. A road that
    // is the helper of an intersection qualifies without either.
    return (Road.IsRoadClosed() && Road.GradeOptions.RoundAbout) || Road.GetIntersectionOfHelper();
}

// Everything the command drew or emptied as one step of the plan's undo
// history.
struct TRunOffUndo {
    // Opens the step when constructed and closes it when destroyed, so the block is closed on
    // every way out of the scope. When the form has no history both ends do nothing.
    TUndo* Undo;
    explicit TRunOffUndo(TOrizForm& Form, const char* Caption) : Undo(Form.GetUndo())
    {
        if (Undo)
            Undo->NewBlock(Tr(Caption));
    }
    ~TRunOffUndo()
    {
        if (Undo)
            Undo->BlockDone();
    }
};

void Refresh(TOrizForm& Form)
{
    if (Form.Project)
        Form.Project->Change();
    if (TGrx* g = Form.Grx())
        g->ChangeWorld();
}

}  // namespace

// The edits start empty and AskSteps fills and reads them. The widgets get the dialog as parent
// and the form layout goes into the outer one, so Qt deletes them with the dialog.
TRunOffStepsDialog::TRunOffStepsDialog(const std::string& Caption, QWidget* Parent) : QDialog(Parent)
{
    setObjectName("RunOffStepsDialog");
    setWindowTitle(QString::fromStdString(Caption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edAlong = new QLineEdit(this);
    edAlong->setObjectName("edAlong");
    edAcross = new QLineEdit(this);
    edAcross->setObjectName("edAcross");
    form->addRow(QString::fromStdString(Tr("Βήμα κατά μήκος")), edAlong);
    form->addRow(QString::fromStdString(Tr("Εγκάρσιο βήμα")), edAcross);
    layout->addLayout(form);
    AddDialogButtons(this, layout);
    setMinimumWidth(320);
}

bool HasUsableGradeLine(const TRoad& Road)
{
    const TDiagrammata* diagrams = RoadDiagrams(Road);
    const TDiagramma* grade = diagrams ? diagrams->DiagrammaByCode(0) : nullptr;
    // A grade line needs two points to have a slope; a single point counts as no grade line. A
    // road without diagrams also gives false.
    return grade && grade->Count() >= 2;
}

TDrawingLayer* NewUniqueDrawingLayer(TDrawing& Drawing, const std::string& Name)
{
    std::string name = Name;
    // Numbers are tried from 1 until a name is free: with "A" and "A 1" taken, the result is "A
    // 2".
    for (int n = 1; Drawing.LayerByName(name); ++n)
        name = Name + " " + std::to_string(n);
    auto layer = std::make_unique<TDrawingLayer>(&Drawing);
    layer->Name = name;
    // The pointer is taken before the move, which leaves the local empty; the drawing's list then
    // owns the layer.
    TDrawingLayer* made = layer.get();
    Drawing.LayerList.push_back(std::move(layer));
    return made;
}

// Draws one road's lines into its own layers. It opens no undo block itself, so callers put one
// around the call, and one block can then cover several roads.
bool CreateRoadRunOffLines(TOrizForm& Form, int32_t RoadSetId, double Along, double Across, bool WithArrows,
                           bool ForModel)
{
    TRoad* road = RoadOf(Form, RoadSetId);
    TDrawing* drawing = Form.GetDrawing();
    if (!road || !drawing)
        return false;
    // Tested before any layer is prepared, because preparing empties it: a road without a grade
    // line keeps the lines it already has.
    if (!HasUsableGradeLine(*road)) {
        ShowMessageBox(NoGradeLine(*road), TMsgKind::Warning);
        return false;
    }
    // The suffix keeps a model's working lines off the layer of the user's run-off lines.
    // ConvertRunOffLayersToTerrain builds the same names, so the two must change together.
    const std::string temp = ForModel ? "TEMP" : "";
    TDrawingLayer* arrows =
        WithArrows ? PreparedLayer(*drawing, road->LayerWithSuffix("RunOffArrows"), false, true) : nullptr;
    TDrawingLayer* lines = PreparedLayer(*drawing, road->LayerWithSuffix("RunOffLines") + temp, ForModel, true);
    TDrawingLayer* bk =
        ForModel ? PreparedLayer(*drawing, road->LayerWithSuffix("RunOffBkLines") + temp, true, false) : nullptr;
    // Counted after the emptying and before the drawing, so items from these indexes on are
    // exactly the ones this call adds.
    const int keptLines = lines ? lines->Count() : 0, keptArrows = arrows ? arrows->Count() : 0;
    road->CreateDrawingSlopeLines(Along, Across, lines, bk, arrows);
    // The new lines and arrows, undone with the command.
    if (TUndo* undo = Form.GetUndo(); undo && !ForModel) {
        // Skipped for a model, whose temporary layers are deleted after conversion; recorded
        // actions would refer to lines no longer in the drawing.
        for (int i = keptLines; lines && i < lines->Count(); ++i)
            undo->AddAction(atCreated, lines->Item(i));
        for (int i = keptArrows; arrows && i < arrows->Count(); ++i)
            undo->AddAction(atCreated, arrows->Item(i));
    }
    return true;
}

void CreateRunOffLines(TOrizForm& Form, TRoad* Road, TIntersection* Access)
{
    // The steps are asked before the undo block is opened, so Cancel leaves no empty step in the
    // history.
    if ((!Road && !Access) || !AskSteps(Form, "Δημιουργία γραμμών ροής"))
        return;
    {
        // The inner scope ends the block before Refresh runs.
        TRunOffUndo block(Form, "Δημιουργία γραμμών ροής");
        if (Road) {
            CreateRoadRunOffLines(Form, Road->RoadSetID, RunOffStepAlong, RunOffStepAcross, true, false);
        } else {
            // An access draws its main, incoming and outgoing roads in one undo step. Ids without
            // a road are skipped, and a road without a grade line is reported while the others are
            // still drawn.
            for (const int32_t id : {Access->MainRoadId, Access->InRoadId, Access->OutRoadId})
                if (RoadOf(Form, id))
                    CreateRoadRunOffLines(Form, id, RunOffStepAlong, RunOffStepAcross, true, false);
        }
    }
    Refresh(Form);
}

// Works on the ring and the in and out roads of its accesses, either as lines or as a terrain
// model. All grade lines are checked before the steps are asked or anything is changed, so a
// missing one does not leave a half-drawn roundabout.
void CreateRoundaboutRunOff(TOrizForm& Form, TRoad& Ring, bool AsModel)
{
    if (!HasUsableGradeLine(Ring)) {
        ShowMessageBox(NoGradeLine(Ring) + "\r" + Tr("Χρειάζεται Υψομετρική διαμόρφωση δακτυλίου."),
                       TMsgKind::Warning);
        return;
    }
    const std::vector<TIntersection*> accesses = AccessesOf(Form, Ring);
    for (TIntersection* x : accesses)
        for (const int32_t id : {x->InRoadId, x->OutRoadId})
            if (const TRoad* r = RoadOf(Form, id); r && !HasUsableGradeLine(*r)) {
                ShowMessageBox(NoGradeLine(*r) + "\r" +
                                   TranslateTextFmt("Χρειάζεται Ανταλλαγή στοιχείων μηκοτομής στην Πρόσβαση %s.",
                                                    {x->Name}),
                               TMsgKind::Warning);
                return;
            }
    if (!AskSteps(Form, AsModel ? "Δημιουργία μοντέλου" : "Δημιουργία γραμμών ροής"))
        return;
    if (AsModel) {
        auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
        if (!set)
            return;
        const std::string name = Tr(RingModelName) + " " + Ring.Name();
        TTerrain* model = nullptr;
        for (const auto& t : set->Terrains)
            if (t->Name == name) {
                model = t.get();
                break;
            }
        if (model) {
            // A model of the same name is reused and emptied, so points of an earlier run do not
            // mix with the new ones.
            model->DeleteAllPoints();
        } else {
            model = set->NewTerrain();
            model->Name = name;
        }
        // Set before the drawing starts, because the conversion done inside draw is handed no
        // terrain to fill.
        set->CurrentTerrain = model;
    }
    const auto draw = [&](int32_t id) {
        TRoad* road = RoadOf(Form, id);
        if (!road)
            return;
        // A model gets boundary lines and no arrows, plain lines the reverse. Each road is
        // converted before the next is drawn, so its temporary layers are gone by then.
        CreateRoadRunOffLines(Form, id, RunOffStepAlong, RunOffStepAcross, !AsModel, AsModel);
        if (AsModel)
            ConvertRunOffLayersToTerrain(Form, *road);
    };
    {
        TRunOffUndo block(Form, AsModel ? "Δημιουργία μοντέλου" : "Δημιουργία γραμμών ροής");
        draw(Ring.RoadSetID);
        for (TIntersection* x : accesses) {
            draw(x->InRoadId);
            draw(x->OutRoadId);
        }
    }
    // Done once, after the last road has been converted, rather than after each one.
    if (AsModel && Form.Project)
        if (auto* set = dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()))
            set->InvalidateStreams();
    Refresh(Form);
}

void ConvertRunOffLayersToTerrain(TOrizForm& Form, TRoad& Road)
{
    TDrawing* drawing = Form.GetDrawing();
    if (!drawing)
        return;
    // Both layers are optional here and a missing one is skipped. Only the "RunOffBkLines" layer
    // is passed on as boundary.
    for (const char* prefix : {"RunOffLines", "RunOffBkLines"}) {
        TDrawingLayer* layer = drawing->LayerByName(Road.LayerWithSuffix(prefix) + "TEMP");
        if (!layer)
            continue;
        const bool boundary = std::string(prefix) == "RunOffBkLines";
        Form.DrawingLinesToTerrainLines(1, false, true, boundary, layer);
        // Deleted only after its lines have been converted, so no temporary layer stays in the
        // drawing.
        drawing->DeleteLayer(layer);
    }
}

void DrawAccessMiddleLines(TOrizForm& Form, TIntersection& Access)
{
    std::vector<TDrawingLine*> made;
    for (const int32_t id : {Access.InRoadId, Access.OutRoadId})
        if (TDrawingLine* line = Access.DrawMiddleLine(id))
            made.push_back(line);
    // The lines are already drawn at this point; the step is opened only when at least one was
    // made, which avoids an empty entry in the history.
    if (TUndo* undo = Form.GetUndo(); undo && !made.empty()) {
        undo->NewBlock(Tr("Δημιουργία μέσων γραμμών βοηθητικών"));
        for (TDrawingLine* line : made)
            undo->AddAction(atCreated, line);
        undo->BlockDone();
    }
    Refresh(Form);
}

void BeginFlowLine(TOrizForm& Form)
{
    // Without a current or chosen road the tool is not started.
    if (TRoad* road = Form.CurrentRoadOrSelect(false).Road)
        Form.StartDiaplaceTool(2, "Νέα γραμμή ροής", road);
}

void AddRunOffPopupItems(TOrizForm& Form, const std::function<void(const std::string&)>& Add)
{
    const auto id = [](int Id) { return std::to_string(Id) + ":"; };
    const std::string tools = Tr("Εργαλεία") + "\\";
    if (TRoad* road = SelectedOne<TRoad>(Form)) {
        Add(id(485) + tools + Tr("Δημιουργία γραμμής ροής"));
        const bool ring = road->IsRoadClosed();
        // The two conditions are independent: a closed road without the RoundAbout option gets 604
        // and 605 but not 602, while a helper road that is not closed can get only 602. The
        // separator appears when either holds.
        const bool lines = InternalFeaturesEnabled && RunsOff(*road);
        if (ring || lines)
            Add("-");
        if (lines)
            Add(id(602) + Tr("Δημιουργία γραμμών ροής"));
        if (ring) {
            Add(id(604) + Tr("Μοντέλο δακτυλίου και προσβάσεων"));
            Add(id(605) + Tr("Γραμμές ροής δακτυλίου και προσβάσεων"));
        }
    }
    if (SelectedAccess(Form)) {
        Add("-");
        Add(id(603) + Tr("Δημιουργία γραμμών ροής"));
        Add(id(606) + Tr("Δημιουργία μέσων γραμμών βοηθητικών"));
    }
}

// The selection is tested again here, since it is read at the click and not taken from the menu.
// An id of this group returns true even when nothing could be run; false means only that the id is
// not handled here.
bool RunOffPopupClicked(TOrizForm& Form, int Id)
{
    switch (Id) {
    case 485: BeginFlowLine(Form); return true;
    case 602:
        if (TRoad* road = SelectedOne<TRoad>(Form); road && RunsOff(*road))
            CreateRunOffLines(Form, road, nullptr);
        return true;
    case 603:
        if (TIntersection* x = SelectedAccess(Form))
            CreateRunOffLines(Form, nullptr, x);
        return true;
    case 604:
    case 605:
        // Both ring entries share this branch; 604 asks for the model and 605 for the lines.
        if (TRoad* road = SelectedOne<TRoad>(Form); road && road->IsRoadClosed())
            CreateRoundaboutRunOff(Form, *road, Id == 604);
        return true;
    case 606:
        if (TIntersection* x = SelectedAccess(Form))
            DrawAccessMiddleLines(Form, *x);
        return true;
    default: return false;
    }
}

// Unlike the context entries, these commands take the current road or let the user choose one, so
// they do not depend on a single selected item.
void AddRunOffMenu(TOrizForm& Form, QMenu& Road)
{
    QMenu* menu = Road.addMenu(QString::fromStdString(Tr("Γραμμές ροής")));
    menu->setObjectName("mi_RunOff");
    menu->menuAction()->setObjectName("mi_RunOff");
    TOrizForm* form = &Form;
    const auto item = [&](const char* Name, const char* Caption, std::function<void()> Command) {
        QAction* a = menu->addAction(QString::fromStdString(Tr(Caption)));
        a->setObjectName(Name);
        // The form is the connection's context object, so Qt drops the connection when the form is
        // destroyed and the captured pointer is not used afterwards.
        QObject::connect(a, &QAction::triggered, &Form, std::move(Command));
    };
    // The current road (or one chosen): a ring or a helper road.
    item("mi_RunOffLines", "Δημιουργία γραμμών ροής", [form] {
        TRoad* road = form->CurrentRoadOrSelect(false).Road;
        // The message is for a road of the wrong kind; when no road was chosen the command ends
        // silently.
        if (road && !RunsOff(*road)) {
            ShowMessageBox(Tr("Ο δρόμος δεν είναι δακτύλιος ή βοηθητικός δρόμος πρόσβασης."), TMsgKind::Error);
            return;
        }
        if (road)
            CreateRunOffLines(*form, road, nullptr);
    });
    const auto ring = [form](bool AsModel) {
        TRoad* road = form->CurrentRoadOrSelect(false).Road;
        if (road && !road->IsRoadClosed()) {
            ShowMessageBox(Tr("Ο δρόμος δεν είναι κλειστός."), TMsgKind::Error);
            return;
        }
        if (road)
            CreateRoundaboutRunOff(*form, *road, AsModel);
    };
    // The helper is captured by value because it is a local of this function, while the actions
    // fire long after it has returned.
    item("mi_RunOffRingLines", "Γραμμές ροής δακτυλίου και προσβάσεων", [ring] { ring(false); });
    item("mi_RunOffRingModel", "Μοντέλο δακτυλίου και προσβάσεων", [ring] { ring(true); });
}

}  // namespace vialtro

// Drawing lines into width and height diagrams of a road.
#include "road/road.h"

#include "plan/ui/oriz_diagram_lines.h"
#include "plan/ui/oriz_form.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/prefs.h"
#include "document/project.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_plan_link.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_set.h"
#include "ui/dialogs/small_input_dialogs.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <exception>

namespace vialtro {

namespace {

using TVertices = std::vector<std::pair<double, double>>;

const char* const ReplaceDiagramText = "Προσοχή. Το διάγραμμα υπάρχει ήδη και θα αντικατασταθεί. Συνέχεια;";

bool AskReplace()
{
    return ShowMessageBoxEx(TranslateText(ReplaceDiagramText), TMsgKind::Confirmation,
                            MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

// The one selected drawing line, the view's current item.
TDrawingLine* CurrentDrawingLine(TOrizForm& Form)
{
    TGrx* g = Form.Grx();
    // The cast gives null both for no current item and for an item of another kind, so callers
    // need one test.
    return g ? dynamic_cast<TDrawingLine*>(g->CurrentItem()) : nullptr;
}

TVertices LineVertices(const TDrawingLine& Line)
{
    TVertices v;
    v.reserve(static_cast<size_t>(Line.Count()));
    for (int32_t i = 0; i < Line.Count(); ++i)
        v.emplace_back(Line.GetPointX(i), Line.GetPointY(i));
    return v;
}

// The name of a new user diagram from the user, proposed free; empty on
// Cancel.
std::string AskNewDiagramName(TOrizForm& Form, const TDiagrammata& Diagrams)
{
    // An accepted but empty field also returns an empty name, which TargetDiagram treats like
    // Cancel.
    TD_GetTypNameDlg dialog(&Form);
    dialog.setWindowTitle(QString::fromStdString(TranslateText("Διάγραμμα χρήστη")));
    dialog.NameLabel->setText(QString::fromStdString(TranslateText("Δώστε το όνομα του νέου διαγράμματος")));
    dialog.Name->setText(QString::fromStdString(FreeNewDiagramName(Diagrams)));
    if (Form.ShowModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.Name->text().toStdString();
}

// The diagram the line goes to: the coded one emptied (asked first when
// it holds points) or made, or a user diagram named by the user (a width
// diagram may reuse one of that name after asking). Null when the user
// declines.
TDiagramma* TargetDiagram(TOrizForm& Form, TDiagrammata& Diagrams, int32_t Code, bool Width)
{
    // Codes below 100, negative ones included, name a fixed diagram. The question comes before
    // ReNewDiagramma because that call gives up the old points; a diagram without points is
    // renewed unasked.
    if (Code < 100) {
        if (const TDiagramma* old = Diagrams.DiagrammaByCode(Code); old && old->Count() > 0 && !AskReplace())
            return nullptr;
        return &Diagrams.ReNewDiagramma(Code, DiagramKindNames(Code).Full);
    }
    const std::string name = AskNewDiagramName(Form, Diagrams);
    if (name.empty())
        return nullptr;
    // Only the width commands look for a diagram of the same name. The ground command goes
    // straight to a new one, whatever name was given.
    if (Width)
        if (TDiagramma* same = Diagrams.DiagrammaByName(name)) {
            if (!AskReplace())
                return nullptr;
            same->ClearPoints();
            return same;
        }
    return &Diagrams.NewDiagramma(100, name);
}

// Whether the stations of the vertices run one way; with LogBroken each
// vertex examined after the direction broke is logged.
bool RunsOneWay(const TRoad& Road, const TVertices& Vertices, bool LogBroken)
{
    // The first step sets the direction and later steps are compared with it. Stations 10, 20, 15,
    // 30 break at 15, and with LogBroken both 15 and 30 are logged, since the flag is not set
    // back. An equal station counts as not rising: 10, 20, 20 breaks, while 20, 10, 10 does not.
    if (Vertices.size() < 2)
        return true;
    double d = 0;
    double last = Road.KmPosOfPoint(TRealPoint{Vertices[0].first, Vertices[0].second}, d);
    bool firstUp = false, monotone = true;
    for (size_t k = 1; k < Vertices.size(); ++k) {
        const double s = Road.KmPosOfPoint(TRealPoint{Vertices[k].first, Vertices[k].second}, d);
        const bool up = s > last;
        if (k == 1)
            firstUp = up;
        else if (up != firstUp)
            monotone = false;
        if (!monotone && LogBroken)
            LogReal("Problem", s);
        last = s;
    }
    return monotone;
}

void WarnNotMonotone()
{
    ShowMessageBox(TranslateText("Η γραμμή δεν είναι μονότονη ως προς τον άξονα του δρόμου, κάποιο τμήμα του διαγράμματος δεν είναι σωστό."),
                   TMsgKind::Warning);
}

// The road, the line's vertices and the diagram of a command; no diagram
// when there is no road or line or the user declines.
struct TLineTarget {
    TRoad* Road = nullptr;
    TVertices Vertices;
    // The one field callers test. Road and Vertices may be filled even when this is null, because
    // the user can decline after the road was chosen.
    TDiagramma* Diagram = nullptr;
};

TLineTarget ChooseLineTarget(TOrizForm& Form, int32_t Code, bool Width)
{
    // Each step needs the one before it: no road means the line is not looked up, and no line
    // means no diagrams. The user is asked about the diagram only once all three are there, so
    // nothing is emptied for a command that cannot run.
    TLineTarget target;
    target.Road = Form.CurrentRoadOrSelect(false).Road;
    TDrawingLine* line = target.Road ? CurrentDrawingLine(Form) : nullptr;
    TDiagrammata* diagrams = line ? RoadDiagrams(*target.Road) : nullptr;
    if (!diagrams)
        return {};
    target.Diagram = TargetDiagram(Form, *diagrams, Code, Width);
    target.Vertices = LineVertices(*line);
    return target;
}

}  // namespace

TVertices WidthDiagramSamples(const TVertices& Vertices)
{
    TVertices samples;
    // A single vertex has no segment, so the loop below would give no sample for it. An empty line
    // gives an empty result.
    if (Vertices.size() == 1)
        samples.push_back(Vertices.front());
    // Written as k + 1 < size because size() - 1 would wrap round for an empty vector.
    for (size_t k = 0; k + 1 < Vertices.size(); ++k) {
        const auto [x1, y1] = Vertices[k];
        const auto [x2, y2] = Vertices[k + 1];
        const double dx = x2 - x1, dy = y2 - y1;
        const double length = std::hypot(dx, dy);
        // One sample a metre: the length rounded, halves to even.
        const double n = std::isfinite(length) && length < 1e9 ? std::nearbyint(length) : 0;
        // The step divides the segment evenly, so it is close to a metre rather than exactly one:
        // a length of 2.6 gives n = 3 and steps of about 0.867. With n = 0, for a very short
        // segment or a length that is not finite or too large, the step is the whole segment and
        // count is 1, which also keeps the cast to an integer in range.
        const double sx = n >= 1 ? dx / n : dx, sy = n >= 1 ? dy / n : dy;
        const int64_t count = n >= 1 ? static_cast<int64_t>(n) : 1;
        const bool last = k + 2 == Vertices.size();
        // Each segment gives its start but not its end, so a shared vertex is sampled once; only
        // the last segment adds its end. For (0,0), (2,0), (2,1) the first gives (0,0) and (1,0),
        // the second (2,0) and (2,1).
        for (int64_t t = 0; t < count + (last ? 1 : 0); ++t)
            samples.emplace_back(x1 + static_cast<double>(t) * sx, y1 + static_cast<double>(t) * sy);
    }
    return samples;
}

std::string FreeNewDiagramName(const TDiagrammata& Diagrams)
{
    // Gaps are filled: with numbers 1 and 3 taken, 2 is returned. The name is compared in its
    // translated form, so the count follows the language in use.
    for (int i = 1;; ++i) {
        std::string name = TranslateTextFmt("Νέο Διάγραμμα %s", {std::to_string(i)});
        if (!Diagrams.DiagrammaByName(name))
            return name;
    }
}

void DrawingLineToWidthDiagram(TOrizForm& Form, int32_t Code, int32_t Side)
{
    const TLineTarget target = ChooseLineTarget(Form, Code, true);
    if (!target.Diagram)
        return;
    TRoad* road = target.Road;
    TDiagramma* diagram = target.Diagram;
    const TVertices& vertices = target.Vertices;
    // Judged on the line's own vertices, not on the samples, and before filling; the warning waits
    // until the diagram is complete.
    const bool monotone = RunsOneWay(*road, vertices, true);
    for (const auto& [x, y] : WidthDiagramSamples(vertices)) {
        double across = 0;
        const double station = road->KmPosOfPoint(TRealPoint{x, y}, across);
        // Undefined marks a point with no station, not a position, so it must not reach AddPoint.
        // The distance is multiplied by Side: with -1, an across of -3.2 is stored as 3.2.
        if (station != Undefined)
            diagram->AddPoint(-1, station, across * Side, 0);
    }
    // Called even when no point was added, since choosing the target has already made or emptied a
    // diagram.
    if (Form.Project)
        Form.Project->Change();
    if (!monotone)
        WarnNotMonotone();
}

void DrawingLineToGroundDiagram(TOrizForm& Form, int32_t Code)
{
    // Tested before a road or a name is asked for, so a refusal leaves the diagrams as they were.
    // Without a project or preferences the command goes on.
    if (Form.Project && Form.Project->Prefs && !Form.Project->Prefs->UseTriangles) {
        ShowMessageBox(TranslateText("Η λειτουργία δεν είναι διαθέσιμη με λήψη εδάφους από Ζώνες."),
                       TMsgKind::Warning);
        return;
    }
    const TLineTarget target = ChooseLineTarget(Form, Code, false);
    if (!target.Diagram)
        return;
    TRoad* road = target.Road;
    TDiagramma* diagram = target.Diagram;
    const TVertices& vertices = target.Vertices;
    const bool monotone = RunsOneWay(*road, vertices, false);
    if (!monotone)
        WarnNotMonotone();
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
    TTerrainPath* path = terrain ? terrain->Path.get() : nullptr;
    // Stays 0 when there is no terrain, path or vertex, and becomes -1 when building the path
    // throws. Neither value enters the loop below, so path is not dereferenced when null; only 0
    // leads to the message at the end.
    int32_t points = 0;
    if (path && !vertices.empty()) {
        try {
            // The order matters: the path is opened, takes the vertices in line order and is
            // closed in the way its terrain mode needs; PointCount is read only after that. The
            // triangle under the first vertex is passed to Close alone.
            path->Open();
            const int32_t seed = terrain->GetTriangleFromXY(vertices[0].first, vertices[0].second);
            for (const auto& [x, y] : vertices)
                path->Vertex(x, y);
            if (terrain->TerrainMode == 1)
                path->CloseDEM();
            else
                path->Close(seed);
            points = path->PointCount;
        } catch (const std::exception&) {
            // A path that cannot be built leaves the diagram empty.
            points = -1;
        }
    }
    // Runs from the last path point to the first. The path has its own points, which need not be
    // the line's vertices, so each is projected on the axis again for its station.
    for (int32_t i = points - 1; i >= 0; --i) {
        const TTerrainPathPoint& p = path->Point[static_cast<size_t>(i)];
        // A point without a valid height is left out, so no false height enters the diagram.
        if (!p.ValidZ)
            continue;
        double across = 0;
        const double station = road->KmPosOfPoint(TRealPoint{p.X, p.Y}, across);
        if (station != Undefined)
            diagram->AddPoint(-1, station, p.Z, 0);
    }
    if (Form.Project)
        Form.Project->Change();
    if (points == 0)
        ShowMessageBox(TranslateText("Δεν βρέθηκε έδαφος."), TMsgKind::Warning);
}

void AddDiagramLinePopupEntries(TOrizForm& Form, const std::function<void(const std::string&)>& Add)
{
    TGrx* g = Form.Grx();
    // The count alone does not tell the kind of item, so the current item must also be a drawing
    // line. PlanLink is tested for null before its roads are read.
    if (!g || g->SelectedCount() != 1 || !CurrentDrawingLine(Form) || !Form.PlanLink() ||
        Form.PlanLink()->PlanRoads().empty())
        return;
    const std::string convert = TranslateText("Μετατροπή") + "\\";
    // An entry is the id, a colon, the shared prefix with its backslash and the caption, as in
    // 25:Μετατροπή\σε Διάγραμμα υφ. δρόμου αριστερά. The ids must match the cases of
    // RunDiagramLinePopupEntry.
    const auto entry = [&](int Id, const char* Caption) {
        Add(std::to_string(Id) + ":" + convert + TranslateText(Caption));
    };
    Add(convert + "-");
    entry(25, "σε Διάγραμμα υφ. δρόμου αριστερά");
    entry(26, "σε Διάγραμμα υφ. δρόμου δεξιά");
    entry(27, "σε Νέο αριστερό διάγραμμα");
    entry(28, "σε Νέο δεξιό διάγραμμα");
    entry(29, "σε Νέο διάγραμμα H");
}

bool RunDiagramLinePopupEntry(TOrizForm& Form, int32_t Id)
{
    // The id fixes both code and side: 25 and 27 differ only in the target, -5 or a new user
    // diagram, and both use side -1. True means the id was handled here, even if the user then
    // declined.
    switch (Id) {
    case 25: DrawingLineToWidthDiagram(Form, -5, -1); return true;
    case 26: DrawingLineToWidthDiagram(Form, 5, 1); return true;
    case 27: DrawingLineToWidthDiagram(Form, 100, -1); return true;
    case 28: DrawingLineToWidthDiagram(Form, 100, 1); return true;
    case 29: DrawingLineToGroundDiagram(Form, 100); return true;
    default: return false;
    }
}

}  // namespace vialtro

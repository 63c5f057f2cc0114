#pragma once
// The plan window's run-off (flow) lines: the lines of steepest descent of
// a ring road and of the helper roads of its accesses drawn into layers of
// the plan drawing, a model terrain of a ring and its accesses made from
// them, and the step dialog both commands share.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QMenu;

namespace vialtro {

class TDrawing;
class TDrawingLayer;
class TIntersection;
class TOrizForm;
class TProject;
class TRoad;

// The steps along and across the road that both run-off commands offer and
// keep, for as long as the program runs.
extern double RunOffStepAlong;
extern double RunOffStepAcross;

// The run-off lines' and arrows' layer colour as the project stores colours
// (red in the low byte: red 167, green 128, blue 45).
inline constexpr uint32_t RunOffLayerColourRef = 0x002D80A7;

// The two steps, under a caption.
class TRunOffStepsDialog : public QDialog {
    Q_OBJECT
public:
    TRunOffStepsDialog(const std::string& Caption, QWidget* Parent = nullptr);
    QLineEdit* edAlong;
    QLineEdit* edAcross;
};

// Whether the road set's grade line (its diagram of code 0) has at least 2
// points.
bool HasUsableGradeLine(const TRoad& Road);
// A new layer named Name, else Name + " 1", " 2", ..., appended to the
// drawing without registering it with the project's views.
TDrawingLayer* NewUniqueDrawingLayer(TDrawing& Drawing, const std::string& Name);
// Draws the run-off lines of the road of the road set (its arrows too when
// WithArrows; into the TEMP layers with the boundary lines ForModel); false
// without the road or, with its warning, without a grade line.
bool CreateRoadRunOffLines(TOrizForm& Form, int32_t RoadSetId, double Along, double Across, bool WithArrows,
                           bool ForModel);
// "Δημιουργία γραμμών ροής": asks the steps, then draws the lines of the
// road, or of an access's main road and both helper roads.
void CreateRunOffLines(TOrizForm& Form, TRoad* Road, TIntersection* Access);
// The run-off lines (or, AsModel, the terrain "Μοντέλο δακτυλίου <name>")
// of a ring and of every access on it; nothing is drawn unless every road
// involved has its grade line.
void CreateRoundaboutRunOff(TOrizForm& Form, TRoad& Ring, bool AsModel);
// The road's TEMP run-off layer gives the current terrain its points, its
// TEMP boundary layer its breaklines; both layers leave the drawing.
void ConvertRunOffLayersToTerrain(TOrizForm& Form, TRoad& Road);
// The middle lines of both helper roads of an access.
void DrawAccessMiddleLines(TOrizForm& Form, TIntersection& Access);
// A flow line through a clicked point of the current road (or one chosen).
void BeginFlowLine(TOrizForm& Form);

// The context entries 602 to 606 and 485 for the current selection, and
// their dispatch (false for an id that is not one of them).
void AddRunOffPopupItems(TOrizForm& Form, const std::function<void(const std::string&)>& Add);
bool RunOffPopupClicked(TOrizForm& Form, int Id);
// The road menu's run-off entries.
void AddRunOffMenu(TOrizForm& Form, QMenu& Road);

}  // namespace vialtro

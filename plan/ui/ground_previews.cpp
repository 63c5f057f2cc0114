/*
 * Draws a road's ground and grade lines, and the terrain across its selected station, in two
 * engine panels. The shared base builds the toolbar, panel and status bar; its render callback
 * clears the panel and calls the derived PaintScene while Ergo is set. Painting also brings the
 * form up to date: it zooms when the road differs from LastRoad, writes the status text and, for
 * the section, samples the terrain. Project, road and station are plain pointers, so Unbind has to
 * run before the project is destroyed.
 */
#include "road/dia_place.h"
#include "road/road.h"

#include "plan/ui/ground_previews.h"

#include "core/program_settings.h"
#include "geometry/kor_element.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "engine/builtin_patterns.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "plan/ui/oriz_form.h"
#include "sections/curve.h"
#include "ui/form_translation.h"
#include "ui/workwindow/polyra_panel.h"
#include "updates/section_ground.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

// Code 15 shows the height range divided by V, held within 20 either way: with limits 0 and 10, V
// = 2 gives 5, V = 0.1 gives 20 instead of 100, and V = -0.1 gives -20. V = 0 is not divided by.
double GroundPreviewDisplayedValue(int32_t Code, double V, double MinY, double MaxY)
{
    if (Code == 15) {
        if (V > 0)
            return std::min(20.0, (MaxY - MinY) / V);
        if (V < 0)
            return std::max(-20.0, (MaxY - MinY) / V);
        return 0;
    }
    if (Code == 16)
        return V * 10;
    return V;
}

// A DV of -1 over a DX of 40 gives "-2.50 %"; code 16 drops the sign of DV, so -0.1 over 40 gives
// "2.50 ‰".
std::string GroundPreviewGradientLabel(int32_t Code, double DX, double DV, double ScreenLength)
{
    // Negated as a whole so that a NaN difference, which fails every comparison, also ends without
    // a label.
    if (!(std::fabs(DX) > 0.001 && std::fabs(DV) > 0.001 && ScreenLength >= 4.0 * FixedFontHeight))
        return {};
    if (Code == 16)
        return FixedText(std::fabs(DV) / DX * 1000, 2) + " \u2030";
    return FixedText(DV / DX * 100, 2) + " %";
}

// Built at the first call and shared by the program. The QPointers turn null when their form is
// deleted, so test them before use.
TGroundPreviews& GroundPreviews()
{
    static TGroundPreviews previews;
    return previews;
}

// ---- both previews ----

TGroundPreviewBase::TGroundPreviewBase(QWidget* Parent) : TDockableForm(Parent)
{
    DockGroup = 2;
    DockGroupSet = {2};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    mi_ZoomExtents = ToolBar1->addAction("[ ]");
    mi_ZoomExtents->setObjectName("mi_ZoomExtents");
    mi_ZoomExtents->setToolTip(Tr("Zoom στα όρια του έργου"));
    mi_Prev = ToolBar1->addAction("<");
    mi_Prev->setObjectName("mi_Prev");
    mi_Next = ToolBar1->addAction(">");
    mi_Next->setObjectName("mi_Next");
    connect(mi_ZoomExtents, &QAction::triggered, this, [this] {
        ZoomExtents();
        Repaint();
    });
    connect(mi_Prev, &QAction::triggered, this, [this] { mi_PrevClick(); });
    connect(mi_Next, &QAction::triggered, this, [this] { mi_NextClick(); });
    layout->addWidget(ToolBar1);
    pnl = new TPolyraPanel(this);
    pnl->setObjectName("pnl");
    pnl->PanEnabled = true;
    // Runs at each panel paint, not during construction, so the virtual PaintScene reaches the
    // derived class. Clearing comes before the test of Ergo: an unbound form is plain black.
    pnl->OnRenderScene = [this](TPolyraPanel&) {
        using namespace polyra;
        vcPushState(vcsmColor | vcsmLine);
        vcSetClearColor4f(0, 0, 0, 1);
        vcClear();
        if (Ergo)
            PaintScene();
        vcPopState();
    };
    layout->addWidget(pnl, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusBar1->addWidget(StatusPanel0, 1);
    layout->addWidget(StatusBar1);
}

TGroundPreviewBase::~TGroundPreviewBase() = default;

bool TGroundPreviewBase::StationSelected() const
{
    return Grx && Grx->CurrentItem() && dynamic_cast<TRoad*>(Grx->CurrentItem()) && Grx->CurrentData.SelMode == 1;
}

void TGroundPreviewBase::mi_PrevClick()
{
    if (StationSelected() && OnPrevItem)
        OnPrevItem();
}

void TGroundPreviewBase::mi_NextClick()
{
    if (StationSelected() && OnNextItem)
        OnNextItem();
}

void TGroundPreviewBase::FormMouseWheelDown()
{
    pnl->Zoom(1 / 1.1);
    Repaint();
}

void TGroundPreviewBase::FormMouseWheelUp()
{
    pnl->Zoom(1.1);
    Repaint();
}

void TGroundPreviewBase::wheelEvent(QWheelEvent* Event)
{
    // One zoom step per event, whatever the size of delta; a purely sideways turn has delta 0 and
    // zooms nothing.
    const int delta = Event->angleDelta().y();
    if (delta < 0)
        FormMouseWheelDown();
    else if (delta > 0)
        FormMouseWheelUp();
    Event->accept();
}

// Only queues a paint: update() returns at once, and several requests made before the event loop
// runs are merged into one.
void TGroundPreviewBase::Repaint() { pnl->update(); }

void TGroundPreviewBase::Unbind()
{
    Ergo = nullptr;
    Grx = nullptr;
    LastRoad = nullptr;
    // Nothing of the project gone stays named: the next project's window
    // says what it shows at its first paint.
    StatusPanel0->clear();
    Repaint();
}

void TLseGroundForm::Unbind()
{
    TGroundPreviewBase::Unbind();
    ParentForm = nullptr;
}

// myDia is cleared too: UpdateSection samples only when the station's address differs from it, and
// a station of the next project may lie at the same address.
void TSecGroundForm::Unbind()
{
    TGroundPreviewBase::Unbind();
    myRoad = nullptr;
    myDia = nullptr;
    myCurve.reset();
}

// ---- the ground profile ----

TLseGroundForm::TLseGroundForm(QWidget* Parent) : TGroundPreviewBase(Parent)
{
    setObjectName("HorRoadProfile");
    setWindowTitle(Tr("Μηκοτομή Εδάφους"));
    TranslateForm(this);
    pnl->CreateContext();
    pnl->SetScale(1, 10);
}

TRoad* TLseGroundForm::CurrentRoad() const { return ParentForm ? ParentForm->CurrentRoad() : nullptr; }

namespace {

// The ground line and the grade line of the road, those it has: the ground
// line the road set's, or, for a calculated road with none stored, worked
// out into Ground; the road set is not written.
std::vector<const TDiagramma*> ShownDiagrams(TRoad& Road, const TDiagrammata& Diags, TDiagramma& Ground)
{
    // The list may point at Ground, so the caller's Ground has to outlive it. The ground line
    // comes first, so the grade line is painted over it. Either may be missing.
    std::vector<const TDiagramma*> shown;
    if (const TDiagramma* d = Diags.DiagrammaByCode(11))
        shown.push_back(d);
    else if (Road.Calculated && LseGroundLine(Road, Ground))
        shown.push_back(&Ground);
    if (const TDiagramma* d = Diags.DiagrammaByCode(0))
        shown.push_back(d);
    return shown;
}

}  // namespace

void TLseGroundForm::ZoomExtents()
{
    TRoad* road = CurrentRoad();
    TDiagrammata* diags = road ? RoadDiagrams(*road) : nullptr;
    if (!diags)
        return;
    // The ground line and the grade line, both whole: centred, and scaled
    // to the panel with heights drawn ten times the chainage scale, or
    // less where the heights would not fit. A panel with no size yet keeps
    // its scale.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    TDiagramma ground(diags);
    for (const TDiagramma* d : ShownDiagrams(*road, *diags, ground)) {
        double x0, y0, x1, y1;
        if (!d->CalculateLimits(x0, y0, x1, y1))
            continue;
        // The limits are counted from the diagram's own start: 0 to 500 with a start of 1000
        // become 1000 to 1500.
        const double start = d->StartKilometer();
        x0 += start;
        x1 += start;
        // The first diagram with limits sets the box. Starting from the zeros would stretch
        // heights of 300 to 320 down to 0.
        if (!any) {
            minX = x0, minY = y0, maxX = x1, maxY = y1;
            any = true;
        } else {
            minX = std::min(minX, x0), minY = std::min(minY, y0);
            maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
        }
    }
    if (!any || !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return;
    // The factors leave a margin. For a panel of 1000 by 500 pixels and a profile 2000 long and
    // 100 high, sx is 900 / 2000 = 0.45; ten times that is 4.5, but the height allows only 400 /
    // 100 = 4, so sy is 4. A level profile has no height to divide by and keeps the tenfold scale.
    const double w = 0.9 * pnl->width(), h = 0.8 * pnl->height();
    if (w >= 1 && h >= 1 && maxX - minX > 1e-6) {
        const double sx = w / (maxX - minX);
        double sy = 10 * sx;
        if (maxY - minY > 1e-6)
            sy = std::min(sy, h / (maxY - minY));
        pnl->SetScale(sx, sy);
    }
    pnl->Center((minX + maxX) / 2, (minY + maxY) / 2);
}

void TLseGroundForm::DrawDiagram(const TDiagramma& D)
{
    using namespace polyra;
    vcPushState(vcsmColor | vcsmText | vcsmLine);
    switch (D.Code) {
    case 0:
    case -4: vcSetColor4f(1, 0, 0, 1); break;
    case 4: vcSetColor4f(1, 1, 0, 1); break;
    case 11: vcSetColor4f(0, 1, 0, 1); break;
    case 16: vcSetColor4f(0.1f, 0, 0.5f, 1); break;
    default: vcSetColor4f(1, 1, 1, 1); break;
    }
    vcSetLinePattern(vcLinePatternSolid());
    const auto& points = D.Points();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Only code 15 is scaled by the height range; for the other codes minY and maxY stay 0 and are
    // not used.
    if (D.Code == 15)
        D.CalculateLimits(minX, minY, maxX, maxY);
    const auto value = [&](double v) { return GroundPreviewDisplayedValue(D.Code, v, minY, maxY); };
    vcSetTransformation(true);
    vcBegin(vcpmLineStrip);
    for (const auto& p : points)
        vcVertex2(D.Xth(p), value(p.Y));
    vcEnd();
    // Code 15 gets no labels, only the line and the markers. Starting at the second point leaves
    // nothing to do for a diagram of one point or none.
    if (D.Code != 15)
        for (size_t i = 1; i < points.size(); ++i) {
            vcSetTransformation(true);
            const double x0 = D.Xth(points[i - 1]), x1 = D.Xth(points[i]);
            const double v0 = value(points[i - 1].Y), v1 = value(points[i].Y);
            const double dx = x1 - x0, dv = v1 - v0;
            const double sx0 = vcTransformX(x0, v0), sy0 = vcTransformY(x0, v0);
            const double sx1 = vcTransformX(x1, v1), sy1 = vcTransformY(x1, v1);
            // A segment whose sides on screen add up to less than half the
            // shortest labelled length is unlabelled whatever its exact
            // length: the many short ones of a dense ground line are not
            // measured.
            const double ax = std::fabs(sx1 - sx0), ay = std::fabs(sy1 - sy0);
            const double screenLength = ax + ay < 2.0 * FixedFontHeight ? ax + ay : std::hypot(ax, ay);
            const std::string label = GroundPreviewGradientLabel(D.Code, dx, dv, screenLength);
            const double mx = x0 + dx / 2, my = v0 + dv / 2;
            if (!label.empty()) {
                DrawTextAt(mx, my, label, vcTRectAlignment(7), 5.0, -std::atan2(dv, dx) * 180 / M_PI, {});
            } else if (D.Code == 16 && std::fabs(dv) < 0.001 && std::fabs(v0) > 0.001) {
                // A level segment of code 16 has no gradient to show; away from zero it carries
                // its value instead, unrotated.
                DrawTextAt(mx, my, FixedText(v0, 2), vcTRectAlignment(7), 5.0, 0, {});
            }
        }
    vcSetTransformation(true);
    for (const auto& p : points)
        DrawPointMarker(D.Xth(p), value(p.Y), 4);
    vcPopState();
}

void TLseGroundForm::PaintScene()
{
    TRoad* road = CurrentRoad();
    // Only a change of road zooms, so panning and wheel zoom survive later paints of the same
    // road.
    if (road && road != LastRoad) {
        ZoomExtents();
        LastRoad = road;
    }
    // The status names the road drawn, or says that none is: a road no
    // longer current, or one of a project closed, is not named over an
    // empty panel.
    const QString status = road ? QString::fromStdString(road->Name()) : Tr("Δεν έχετε επιλέξει δρόμο.");
    if (StatusPanel0->text() != status)
        StatusPanel0->setText(status);
    if (TDiagrammata* diags = road ? RoadDiagrams(*road) : nullptr) {
        TDiagramma ground(diags);
        for (const TDiagramma* d : ShownDiagrams(*road, *diags, ground))
            DrawDiagram(*d);
    }
}

// ---- the ground section ----

TSecGroundForm::TSecGroundForm(QWidget* Parent) : TGroundPreviewBase(Parent)
{
    setObjectName("HorRoadCrossSection");
    setWindowTitle(Tr("Έδαφος Διατομής"));
    TranslateForm(this);
    pnl->CreateContext();
}

// Defined here, where TCurve is complete: the unique_ptr could not delete a type that is only
// declared in the header.
TSecGroundForm::~TSecGroundForm() = default;

std::string TSecGroundForm::UpdateSection()
{
    // This exit leaves myDia and myCurve as they were, which is why PaintScene asks
    // StationSelected again before drawing.
    if (!StationSelected())
        return TranslateText("Δεν έχετε επιλέξει διατομή.");
    myRoad = dynamic_cast<TRoad*>(Grx->CurrentItem());
    TDiaPlace* station = myRoad->iDiaPlace(Grx->CurrentData.Item);
    if (!station)
        return TranslateText("Δεν έχετε επιλέξει διατομή.");
    // This runs at every paint, so the terrain is sampled only when the station changes.
    // SelectionChanged forces a new sampling by clearing myDia.
    if (station != myDia) {
        myCurve.reset();
        myDia = station;
        myCurve = std::make_unique<TCurve>();
        int32_t seed = -1, noGround = 0;
        bool terrainError = false, discontinuity = false;
        GetSecPoints(*station, *myCurve, false, seed, terrainError, discontinuity, noGround);
    }
    return myRoad->Name() + " " + TranslateText("Διατομή") + " " + station->Name;
}

void TSecGroundForm::SelectionChanged()
{
    myDia = nullptr;
    myCurve.reset();
    TGroundPreviewBase::SelectionChanged();
}

void TSecGroundForm::ZoomExtents()
{
    // Brings the curve up to date first, so that the button frames the station selected now. Only
    // the centre moves; the scale is not touched.
    StatusPanel0->setText(QString::fromStdString(UpdateSection()));
    if (!myCurve || myCurve->Count() == 0)
        return;
    double minX = myCurve->GetX(0), maxX = minX, minY = myCurve->GetY(0), maxY = minY;
    for (int32_t i = 1; i < myCurve->Count(); ++i) {
        minX = std::min(minX, myCurve->GetX(i));
        maxX = std::max(maxX, myCurve->GetX(i));
        minY = std::min(minY, myCurve->GetY(i));
        maxY = std::max(maxY, myCurve->GetY(i));
    }
    pnl->Center((minX + maxX) / 2, (minY + maxY) / 2);
}

// Saves no state itself, unlike TLseGroundForm::DrawDiagram: it relies on the push and pop of the
// render callback around it.
void TSecGroundForm::DrawSection(const TCurve& Curve)
{
    using namespace polyra;
    vcSetTransformation(true);
    vcSetColor4f(1, 1, 1, 1);
    vcSetLinePattern(vcLinePatternDashDot());
    vcBegin(vcpmLineStrip);
    vcVertex2(0, -9999);
    vcVertex2(0, 9999);
    vcEnd();
    vcSetColor4f(0, 0.8f, 0, 1);
    vcSetLinePattern(vcLinePatternSolid());
    vcBegin(vcpmLineStrip);
    for (int32_t i = 0; i < Curve.Count(); ++i)
        vcVertex2(Curve.GetX(i), Curve.GetY(i));
    vcEnd();
}

void TSecGroundForm::PaintScene()
{
    // Has to come first, as it sets the myRoad and myCurve tested below.
    StatusPanel0->setText(QString::fromStdString(UpdateSection()));
    // A station over no terrain has a curve without points: only the
    // background shows.
    if (myCurve && StationSelected()) {
        // A new road is centred, another station of the same road is not, so stepping along a road
        // keeps the view. The UpdateSection inside ZoomExtents finds the same station and does not
        // sample again.
        if (!LastRoad || LastRoad != myRoad)
            ZoomExtents();
        LastRoad = myRoad;
        DrawSection(*myCurve);
    }
}

}  // namespace vialtro

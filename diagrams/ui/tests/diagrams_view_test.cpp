// The diagrams window over a small road (three vertices, a clothoid group,
// five stations) with both superelevation diagrams and the radius from a
// stand-in of the diagram model: the ratio, the wheel, the quick settings,
// the layout by height, railways, coinciding points, dropped station
// columns, the radius line, what a pointer move redraws, and the frame
// against golden images.
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "diagrams/ui/diagrams_quick_settings_form.h"
#include "diagrams/ui/diagrams_view_form.h"
#include "graphics/world_overlay2d_rulers.h"

#include "core/error.h"
#include "core/program_globals.h"
#include "core/road_options.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "drawing_test_support.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/qt/polyra_control.h"
#include "engine/surface.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/graphics_start.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_scroll_bars.h"
#include "road/dia_place.h"
#include "core/tests/test_folders.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QToolButton>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The diagram model's stand-in: points by code, values interpolated.
class TFakeDiagrams : public TRoadSetDiagrams, public IRoadSetDiagramsRead {
public:
    std::map<int32_t, std::vector<TRealPoint>> Diagrams;
    void SetRoadSetId(int32_t) override {}
    void Clear() override { Diagrams.clear(); }
    void Load(TKesFile&, const std::string&) override {}
    void Save(TKesFile&, const std::string&) override {}
    bool HasDiagram(int32_t Code) const override { return Diagrams.count(Code) != 0; }
    std::vector<TRealPoint> DiagramPoints(int32_t Code) const override
    {
        const auto it = Diagrams.find(Code);
        return it == Diagrams.end() ? std::vector<TRealPoint>{} : it->second;
    }
    double ValueAt(int32_t Code, double Station) const override
    {
        const auto it = Diagrams.find(Code);
        if (it == Diagrams.end())
            return Undefined;
        const std::vector<TRealPoint>& p = it->second;
        for (size_t i = 1; i < p.size(); ++i)
            if (Station >= p[i - 1].xi && Station <= p[i].xi) {
                const double ds = p[i].xi - p[i - 1].xi;
                return ds == 0 ? p[i].yi : p[i - 1].yi + (p[i].yi - p[i - 1].yi) * (Station - p[i - 1].xi) / ds;
            }
        return Undefined;
    }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TFakeDiagrams>(); }
    void AssignTo(TCloneable&) const override {}
};

class DiagramsView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        CurrentDPIScale = 1;
        Icons = new vialtro::testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return uint32_t(1000); });
        BuildGammaTable();
        CreateDockSitePattern();
    }
    static void TearDownTestSuite()
    {
        FreeDockSitePattern();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        delete Icons;
        ProjectModelRegistry() = TProjectModelRegistry{};
    }
    void SetUp() override
    {
        InitializeDockCommon(96);
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        Road = plan.NewRoad(true);
        Road->AutoDiaPlace = false;
        Road->Options.PlatosCircLeft = Road->Options.PlatosCircRight = 3.5;
        const double xy[3][2] = {{0, 0}, {300, 0}, {560, 150}};
        for (auto [x, y] : xy) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        TRoadPI* pi = Road->iPI(1);
        pi->KorType = KorClassic;
        pi->DefaultElements();
        for (int k : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi->Element(k));
            t->R = 250;
            t->A = 120;
            KlothParams(t->R, t->A, t->L, t->e, 0);
        }
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        arc->R = 250;
        arc->e1 = arc->e2 = static_cast<TKlothElement*>(pi->Element(0))->e;
        // The characteristic points' names as the translation table gives
        // them (without their context tags).
        for (std::string& name : Road->Options.cDiaName)
            if (const size_t tag = name.find('#'); tag != std::string::npos)
                name.resize(tag);
        Road->Calculate();
        ASSERT_TRUE(Road->Calculated);
        RoadSet = Project->Manager->RoadSetById(Road->RoadSetID);
        ASSERT_NE(RoadSet, nullptr);
        RoadSet->Name = "Α1";
        RoadSet->Options.StartKilometer = 1000;
        Ts = pi->Element(0)->Kilopos;
        Sc = pi->Element(1)->Kilopos;
        Cs = pi->Element(2)->Kilopos;
        St = pi->Element(2)->EndKiloPos();
        End = Road->EndXth();
        Road->DiaPlaceList.clear();
        int n = 1;
        for (double s : {0.0, Ts, (Sc + Cs) / 2, St, End})
            Road->AddDiaPlace(s)->Name = std::to_string(n++);
        auto diagrams = std::make_unique<TFakeDiagrams>();
        Diagrams = diagrams.get();
        // Both sides at 2.5 % on the straights (the right one drawn
        // thinner there), banked to 6 % round the curve.
        Diagrams->Diagrams[-4] = {{0, 2.5}, {Ts, 2.5}, {Sc, -6}, {Cs, -6}, {St, 2.5}, {End, 2.5}};
        Diagrams->Diagrams[4] = {{0, 2.5}, {Ts, 2.5}, {Sc, 6}, {Cs, 6}, {St, 2.5}, {End, 2.5}};
        Diagrams->Diagrams[15] = {{0, 0}, {Ts, 0}, {Sc, 250}, {Cs, 250}, {St, 0}, {End, 0}};
        RoadSet->Diagrammata = std::move(diagrams);
        Form = std::make_unique<TDiagramsViewForm>();
    }
    void TearDown() override
    {
        if (Form && Form->Project)
            Form->Finalize();
        Form.reset();
        Project.reset();
        ProjectModelRegistry() = TProjectModelRegistry{};
        FinalizeDockCommon();
    }
    // The window at a control size, bound to the project and zoomed.
    void Open(int Width, int Height)
    {
        Form->PolyraControl->setFixedSize(Width, Height);
        Form->adjustSize();
        Form->show();
        Pump();
        Form->Project = Project.get();
        Form->Initialize();
        Form->ZoomExtents();
        Repaint();
    }
    void Repaint()
    {
        Form->PolyraControl->repaint();
        Pump();
    }
    polyra::vcTSurface& Frame() { return *Form->Context->Surface; }
    uint32_t Pixel(int x, int y) { return Frame().GetPixel(x, y) & 0xFFFFFF; }
    void Key(int key, Qt::KeyboardModifiers mods = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        Form->ViewKeyDown(key, mods);
    }

    std::unique_ptr<TProject> Project;
    TRoad* Road = nullptr;
    TRoadSet* RoadSet = nullptr;
    TFakeDiagrams* Diagrams = nullptr;
    double Ts = 0, Sc = 0, Cs = 0, St = 0, End = 0;
    std::unique_ptr<TDiagramsViewForm> Form;
    static inline vialtro::testing::TempFolder* Icons = nullptr;
};

TEST_F(DiagramsView, TheRatioCyclesThroughItsTableAndAnOffTableRatioGoesToTwo)
{
    Open(800, 600);
    EXPECT_EQ(Form->YToXRatio, 10);
    EXPECT_EQ(Form->tbYToXRatio->text().toStdString(), "x1.0");
    std::vector<int32_t> seen;
    for (int i = 0; i < 6; ++i) {
        Form->tbYToXRatioClick();
        seen.push_back(Form->YToXRatio);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{20, 50, 1, 2, 5, 10})) << "after 50 comes 1";
    Key(Qt::Key_F5);
    EXPECT_EQ(Form->YToXRatio, 11);
    EXPECT_EQ(Form->tbYToXRatio->text().toStdString(), "x1.1");
    Form->tbYToXRatioClick();
    EXPECT_EQ(Form->YToXRatio, 2) << "a ratio off the table is followed by 2";
    Form->miYToXRatioClick(50);
    EXPECT_TRUE(Form->ViewKeyDown(Qt::Key_F5, {})) << "the key is consumed at the limit";
    EXPECT_EQ(Form->YToXRatio, 50);
    EXPECT_EQ(Form->tbYToXRatio->text().toStdString(), "x5.0");
    Form->miYToXRatioClick(1);
    Key(Qt::Key_F6);
    EXPECT_EQ(Form->YToXRatio, 1);
    EXPECT_FALSE(Form->ViewKeyDown(Qt::Key_A, {}));
}

TEST_F(DiagramsView, AWheelDeltaOfAThousandOrMoreZoomsByExactlyTwoAboutThePointer)
{
    Open(800, 600);
    struct TCase {
        int32_t Delta;
        double Factor;
    };
    for (const TCase& c : {TCase{120, 1.12}, TCase{1000, 2}, TCase{4000, 2}, TCase{-1000, 0.5}, TCase{-120, 1 / 1.12}}) {
        Form->Camera.Scale = 0.8;
        Form->Camera.Position = polyra::vcTVector2{{{1300, 10}}};
        const QPoint at(600, 150);
        const polyra::vcTVector2 before = Form->ScreenToWorld(at.x(), at.y());
        Form->ViewMouseWheel(c.Delta, at);
        EXPECT_NEAR(Form->Camera.Scale, 0.8 * c.Factor, 1e-12) << c.Delta;
        const polyra::vcTVector2 after = Form->ScreenToWorld(at.x(), at.y());
        EXPECT_NEAR(after.X, before.X, 1e-9) << "the point under the pointer stays";
        EXPECT_NEAR(after.Y, before.Y, 1e-9);
    }
}

TEST_F(DiagramsView, QuickSettingsMapTheirNodesAndAnUnknownNodeIdRaisesItsNumber)
{
    Open(800, 600);
    TDiagramsQuickSettingsForm& panel = *Form->QuickSettingsForm;
    EXPECT_EQ(panel.Settings, &Form->Settings);
    EXPECT_EQ(panel.windowTitle().toStdString(), "Επιλογές Διαγράμματος Επικλίσεων");
    try {
        panel.DataToState(16, -1, -1, 0);
        ADD_FAILURE() << "node 16 carries no setting";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Unknown node id: 16");
    }
    EXPECT_THROW(panel.DataToState(8, -1, -1, 0), EVialtroError) << "a heading has no state";
    panel.StateToData(99, 3, -1, -1, 0);  // ignored
    struct TCase {
        int32_t Id;
        bool* Setting;
    };
    TDiagramsSettings& s = Form->Settings;
    for (const TCase& c : {TCase{1, &s.Grid}, {2, &s.Rulers.Visible}, {4, &s.Rulers.Slope}, {7, &s.RoadAxisLines},
                           {11, &s.Curves.SuperelevationText}, {13, &s.Curves.Radius}, {14, &s.Table.Visible},
                           {15, &s.Table.Lines}, {20, &s.Table.Rows.Radius}}) {
        const bool was = *c.Setting;
        EXPECT_EQ(panel.DataToState(c.Id, -1, -1, 0), TQuickSettingsForm::CheckStateImage(was)) << c.Id;
        panel.StateToData(c.Id, TQuickSettingsForm::CheckStateImage(!was), -1, -1, 0);
        EXPECT_EQ(*c.Setting, !was) << c.Id;
    }
    // Switching the table off through the panel redraws the window without it.
    s = TDiagramsSettings();
    const int64_t frames = Form->FramePaints;
    panel.StateToData(14, TQuickSettingsForm::CheckStateImage(false), -1, -1, 0);
    Form->QuickSettingsChanged();
    Repaint();
    EXPECT_GT(Form->FramePaints, frames);
    EXPECT_FALSE(Form->DisplayTable);
}

TEST_F(DiagramsView, BelowAHeightOf256TheTableHidesAndTheAxisSitsAt33AboveTheBottom)
{
    Open(800, 600);
    const int32_t bar = Form->WorldOverlay->ScrollBars->Options.Size;
    const auto bottomBar = [&] { return Form->BottomScrollBarDrawn() ? bar : 0; };
    EXPECT_TRUE(Form->DisplayTable);
    EXPECT_TRUE(Form->DisplayChainage);
    EXPECT_EQ(Form->RoadAxisY, 600 - 33 - Form->TableHeight - bottomBar());
    EXPECT_EQ(Form->TableHeight, 24 + 4 * 18) << "name, station, both sides and the radius";

    struct TCase {
        int FormHeight;
        bool Table, Chainage;
    };
    for (const TCase& c : {TCase{256, true, true}, TCase{255, false, true}, TCase{128, false, true},
                           TCase{127, false, false}}) {
        const int bars = Form->height() - Form->PolyraControl->height();
        Form->PolyraControl->setFixedSize(800, c.FormHeight - bars);
        Form->adjustSize();
        Pump();
        ASSERT_EQ(Form->height(), c.FormHeight);
        Repaint();
        const int h = Form->PolyraControl->height();
        EXPECT_EQ(Form->DisplayTable, c.Table) << c.FormHeight;
        EXPECT_EQ(Form->DisplayChainage, c.Chainage) << c.FormHeight;
        if (!c.Table) {
            EXPECT_EQ(Form->RoadAxisY, h - 33 - bottomBar()) << c.FormHeight;
        }
    }
}

TEST_F(DiagramsView, ARailwayUsesTenfoldValuesPerMilleAndOnlyTheCantRowAndDiagram)
{
    Road->Options.CorridorType = 1;
    Diagrams->Diagrams[16] = {{0, 0}, {Ts, 0}, {Sc, 1.2}, {Cs, 1.2}, {St, 0}, {End, 0}};
    Open(800, 600);
    EXPECT_TRUE(Form->RoadIsARailway);
    EXPECT_EQ(Form->SuperelevationFactor, 10);
    EXPECT_EQ(Form->SuperelevationSymbol, "‰");
    std::vector<TTableRowMode> shown;
    for (const auto& row : Form->TableRows)
        if (Form->RowShown(*row))
            shown.push_back(row->Mode);
    EXPECT_EQ(shown, (std::vector<TTableRowMode>{trName, trPosition, trSuperelevationRail, trRadius}));
    // The cant point in the middle of the arc lies at ten times its value,
    // in the cant's colour; nothing of the left diagram's red is drawn.
    const double x = Form->Camera.Scale * (1000 + (Sc + Cs) / 2 - Form->Camera.Position.X) + 400;
    const double y = 300 - Form->Camera.Scale * (10 * 10 * 1.2 - Form->Camera.Position.Y);
    const uint32_t cant = Pixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    EXPECT_EQ(cant >> 16, 0u);
    EXPECT_NEAR((cant >> 8) & 0xFF, 0x80, 1);
    EXPECT_NEAR(cant & 0xFF, 0xFF, 1);
    int red = 0;
    for (int py = 0; py < 600; ++py)
        for (int px = 0; px < 800; ++px)
            red += Pixel(px, py) == 0xFF0000u;
    EXPECT_EQ(red, 0);
    EXPECT_EQ(Form->tbYToXRatio->text().toStdString(), "x1.0");
}

TEST_F(DiagramsView, RightPointsOnTheLeftDiagramWithinTheTolerancesAreDrawnThinner)
{
    Diagrams->Diagrams[-4] = {{0, 2.5}, {100, 2.5}, {200, 3}, {300, 3}};
    Diagrams->Diagrams[4] = {{0 + 0.9e-7, 2.5 + 0.9e-5}, {100 + 2e-7, 2.5}, {200, 3 + 2e-5}, {300, 3}};
    Open(800, 600);
    ASSERT_EQ(Form->DiagramPointDataR.size(), 4u);
    std::vector<bool> overlapping;
    for (const TDiagramPointData& d : Form->DiagramPointDataR)
        overlapping.push_back(d.Overlapping);
    EXPECT_EQ(overlapping, (std::vector<bool>{true, false, false, true}));
    // With one side switched off nothing overlaps.
    Form->Settings.Curves.SuperelevationL = false;
    Form->InvalidateContext();
    Repaint();
    for (const TDiagramPointData& d : Form->DiagramPointDataR)
        EXPECT_FALSE(d.Overlapping);
}

TEST_F(DiagramsView, AnOverlappingStationColumnIsDroppedLeavingAHatchedGap)
{
    // Stations 2 and 3 a metre apart: the third one's column cannot fit.
    Road->DiaPlaceList.clear();
    int n = 1;
    for (double s : {0.0, 200.0, 201.0, 400.0, End})
        Road->AddDiaPlace(s)->Name = std::to_string(n++);
    Open(800, 600);
    ASSERT_EQ(Form->SecMarkerData.size(), 5u);
    std::vector<bool> accepted;
    for (const TSecMarkerData& m : Form->SecMarkerData)
        accepted.push_back(m.Accepted);
    EXPECT_EQ(accepted, (std::vector<bool>{true, true, false, true, true}));
    const TSecMarkerData& b = Form->SecMarkerData[1];
    const TSecMarkerData& d = Form->SecMarkerData[3];
    ASSERT_LT(b.PositionR + 8, d.PositionL);
    // The gap between the accepted columns is hatched: faint dark grey
    // lines on black, black edges.
    const int y = Form->TableTop + Form->TableHeight / 2;
    int black = 0, lines = 0, brighter = 0;
    for (int x = b.PositionR + 1; x < d.PositionL - 1; ++x) {
        const uint32_t p = Pixel(x, y);
        black += p == 0;
        lines += p != 0 && p <= 0x1A1A1Au && (p & 0xFF) == ((p >> 8) & 0xFF);
        brighter += (p & 0xFF) > 0x1A;
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(lines, 0);
    EXPECT_EQ(brighter, 0) << "no column is drawn in the gap";
    EXPECT_EQ(Pixel(b.PositionR, y), 0u);
    // Adjacent accepted columns meet in the middle.
    EXPECT_EQ(Form->SecMarkerData[3].PositionR, Form->SecMarkerData[4].PositionL);
}

TEST_F(DiagramsView, TheRadiusLineIsNormalisedByTheLargestAbsoluteRadiusOfTheDiagram)
{
    Diagrams->Diagrams[15] = {{0, 0}, {100, 400}, {200, -200}, {300, 100}, {400, Undefined}, {500, 800}};
    Open(800, 600);
    EXPECT_DOUBLE_EQ(Form->RadiusNormaliser(), 800);
    struct TCase {
        double Radius, Plotted;
    };
    for (const TCase& c : {TCase{0, 0}, {800, 1}, {-800, -1}, {400, 2}, {-400, -2}, {100, 2}, {1600, 0.5},
                           {Undefined, 0}})
        EXPECT_DOUBLE_EQ(Form->DiagramPlotValue(15, c.Radius), c.Plotted) << c.Radius;
    EXPECT_DOUBLE_EQ(Form->DiagramPlotValue(4, -3), -3) << "other diagrams plot their values";
    // An undefined radius reads as infinite in the table.
    double v = 0;
    ASSERT_TRUE(Form->GetDiagramValue(trRadius, 400, v));
    EXPECT_TRUE(std::isinf(v));
    EXPECT_THROW(Form->GetDiagramValue(trName, 0, v), EVialtroError);
}

TEST_F(DiagramsView, APointerMoveRedrawsOnlyTheStatusRow)
{
    Open(800, 600);
    const int64_t frames = Form->FramePaints, rows = Form->StatusRowPaints;
    for (const QPoint p : {QPoint(300, 200), QPoint(310, 220), QPoint(500, 100)}) {
        QMouseEvent e(QEvent::MouseMove, p, Form->PolyraControl->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        Form->ViewMouseMove(&e);
        Repaint();
    }
    EXPECT_EQ(Form->FramePaints, frames) << "no whole frame for a pointer move";
    EXPECT_EQ(Form->StatusRowPaints, rows + 3);
    // A pan redraws the frame.
    const QPoint a(400, 300), b(420, 300);
    QMouseEvent down(QEvent::MouseButtonPress, a, Form->PolyraControl->mapToGlobal(a), Qt::RightButton,
                     Qt::RightButton, {});
    Form->ViewMouseDown(&down);
    QMouseEvent move(QEvent::MouseMove, b, Form->PolyraControl->mapToGlobal(b), Qt::NoButton, Qt::RightButton, {});
    const double x = Form->Camera.Position.X;
    Form->ViewMouseMove(&move);
    Repaint();
    EXPECT_NEAR(Form->Camera.Position.X, x - 20 / Form->Camera.Scale, 1e-9);
    EXPECT_EQ(Form->FramePaints, frames + 1);
    QMouseEvent up(QEvent::MouseButtonRelease, b, Form->PolyraControl->mapToGlobal(b), Qt::RightButton,
                   Qt::NoButton, {});
    Form->ViewMouseUp(&up);
    EXPECT_EQ(Form->Camera.Action.Tag, TDiagramsViewForm::TCameraActionTag::caNone);
}

TEST_F(DiagramsView, TheRoadButtonStepsThroughTheRoadSetsAndNoneAfterTheLast)
{
    THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
    TRoad* second = plan.NewRoad(true);
    Project->Manager->RoadSetById(second->RoadSetID)->Name = "Α10";
    Open(800, 600);
    EXPECT_EQ(Form->RoadSetId, RoadSet->Id) << "the first road set is shown at the start";
    EXPECT_EQ(Form->tbCurrentRoad->text().toStdString(), "Α1");
    Form->tbCurrentRoadClick();
    EXPECT_EQ(Form->RoadSetId, second->RoadSetID);
    Form->tbCurrentRoadClick();
    EXPECT_EQ(Form->RoadSetId, -1);
    EXPECT_EQ(Form->tbCurrentRoad->text().toStdString(), "<Καμία επιλογή>");
    Form->tbCurrentRoadClick();
    EXPECT_EQ(Form->RoadSetId, RoadSet->Id);
    // The menu lists none first, then the road sets in natural order.
    const auto actions = Form->pmCurrentRoad->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->data().toInt(), -1);
    EXPECT_EQ(actions[1]->text().toStdString(), "Α1");
    EXPECT_EQ(actions[2]->text().toStdString(), "Α10");
    // A removed road set falls back to the first.
    Form->pmCurrentRoadClick(second->RoadSetID);
    plan.RoadList.pop_back();
    Project->Manager->RoadSets.pop_back();
    Form->UpdateRoads();
    EXPECT_EQ(Form->RoadSetId, RoadSet->Id);
}

TEST_F(DiagramsView, WithoutDiagramsTheWindowShowsTheAxisAndTheStationsAndNoDiagrams)
{
    RoadSet->Diagrammata.reset();
    Open(800, 600);
    double a, b, c, d;
    EXPECT_FALSE(Form->GetDiagramsLimits(a, b, c, d));
    const auto plot = Form->ExtentsRect();
    EXPECT_DOUBLE_EQ(Form->Camera.Scale, (plot.Right - plot.Left + 1) / End) << "the road's stations across the plot";
    EXPECT_TRUE(Form->DisplayTable);
    EXPECT_EQ(Form->SecMarkerData.size(), 5u);
    EXPECT_EQ(Form->RoadAxisLabels.size(), 3u + 4u) << "three vertices and the group's four marks";
    EXPECT_EQ(Form->GetCellText(0, *Form->TableRows[1]), "1000.000");
    EXPECT_EQ(Form->GetCellText(0, *Form->TableRows[2]), "") << "a missing diagram has no text";
}

// The value labels of a left and a right diagram a few tenths of a percent
// apart lay over each other: a label that would cover one drawn before it
// is left out, so the label column holds separate texts only, zero's among
// them.
TEST_F(DiagramsView, ValueLabelsOfCloseValuesNeverCoverEachOther)
{
    Diagrams->Diagrams[4] = {{0, 2.1}, {Ts, 2.1}, {Sc, 6.4}, {Cs, 6.4}, {St, 2.1}, {End, 2.1}};
    for (const int height : {600, 300}) {
        Open(800, height);
        const int R = Form->WorldOverlay->Rulers->Options.Size;
        const auto plot = Form->GetPlotRect();
        std::vector<std::pair<int, int>> runs;
        bool zero = false;
        for (int y = plot.Top; y < Form->RoadAxisY - 16; ++y) {
            bool text = false;
            for (int x = R + 32; x < R + 80; ++x) {
                const uint32_t p = Pixel(x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                // The labels of values other than zero are white; the
                // diagrams crossing the column are red and orange, the
                // level lines dark grey.
                text = text || std::min({r, g, b}) > 0x60;
                zero = zero || (r > 0xC0 && g > 0x50 && g < 0xB0 && b < 0x40);
            }
            if (text && (runs.empty() || runs.back().second != y - 1))
                runs.push_back({y, y});
            else if (text)
                runs.back().second = y;
        }
        ASSERT_GE(runs.size(), 2u) << height;
        EXPECT_TRUE(zero) << height;
        // A whole text is 5 to 12 rows high; a taller run is two texts
        // together, a lower one what a later label's box left of a text.
        for (const auto& [top, bottom] : runs) {
            EXPECT_LE(bottom - top, 12) << height << ": texts run together at " << top;
            EXPECT_GE(bottom - top, 4) << height << ": a text covered at " << top;
        }
    }
}

TEST_F(DiagramsView, TheFrameOfTheFixtureRoadDrawsAsTheGoldenImages)
{
    Open(800, 600);
    EXPECT_TRUE(polyra::testing::MatchesGolden(Frame(), "diagrams_view_800x600"));
    const int bars = Form->height() - Form->PolyraControl->height();
    Form->PolyraControl->setFixedSize(800, 200 - bars);
    Form->adjustSize();
    Pump();
    Form->ZoomExtents();
    Repaint();
    ASSERT_FALSE(Form->DisplayTable);
    EXPECT_TRUE(polyra::testing::MatchesGolden(Frame(), "diagrams_view_height_200"));
}

}  // namespace

namespace {

TEST_F(DiagramsView, WithoutAPlanRoadOrARoadSetOnlyTheNoticeAndTheOverlayAreDrawn)
{
    Open(800, 600);
    // The road set's plan road gone: the overlay, the status row and the
    // notice, no table.
    static_cast<THoriz&>(*Project->Horiz).RoadList.clear();
    Road = nullptr;
    Form->SetRoadSetId(RoadSet->Id);
    Form->InvalidateContext();
    Repaint();
    EXPECT_EQ(Form->RoadHor, nullptr);
    EXPECT_FALSE(Form->DisplayTable);
    int lit = 0;
    for (int x = 300; x < 500; ++x)
        lit += Pixel(x, 300) != 0;
    EXPECT_GT(lit, 0) << "the notice in the middle";
    // No road set: the notice alone.
    Form->pmCurrentRoadClick(-1);
    Repaint();
    EXPECT_EQ(Form->RoadSet, nullptr);
    int elsewhere = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7)
            elsewhere += (y < 280 || y > 320) && Pixel(x, y) != 0;
    EXPECT_EQ(elsewhere, 0) << "no ruler, no status row";
}

}  // namespace

namespace {

// The zoom frames what is drawn: the superelevation at its plotted height
// (ratio applied), the radius by its stations only (its line lies about the
// axis band, whatever its radii).
TEST_F(DiagramsView, ZoomExtentsFramesThePlottedDiagramsAndNotTheRadii)
{
    Diagrams->Diagrams[-4] = {{0, 1}, {Ts, 1}, {Sc, 7}, {Cs, 7}, {St, 1}, {End - 50, 1}};
    Diagrams->Diagrams[4] = {{0, 1}, {Ts, 1}, {Sc, -6}, {Cs, -6}, {St, 1}, {End, 1}};
    Diagrams->Diagrams[15] = {{0, 0}, {Sc, 250}, {End, 0}};
    Open(800, 600);
    // Fitted into the plot, inside the rulers and above the table.
    const auto plot = Form->ExtentsRect();
    EXPECT_GT(plot.Left, 0);
    EXPECT_GT(plot.Top, 0);
    const double pw = plot.Right - plot.Left + 1, ph = plot.Bottom - plot.Top + 1;
    EXPECT_DOUBLE_EQ(Form->Camera.Scale, std::min(pw / End, ph / (10 * 13.0)));
    const polyra::vcTVector2 centre = Form->ScreenToWorld(0, 0);
    const double s = Form->Camera.Scale;
    EXPECT_NEAR(centre.X + (plot.Left + pw / 2) / s, 1000 + End / 2, 1e-9);
    EXPECT_NEAR(centre.Y - (plot.Top + ph / 2) / s, 10 * (-6 + 7) / 2.0, 1e-9)
        << "the left side's 7 and the right side's -6";
    double minX, maxX, minY, maxY;
    ASSERT_TRUE(Form->GetDiagramsLimits(minX, maxX, minY, maxY));
    EXPECT_DOUBLE_EQ(maxY, 70);
    // With another ratio the same diagrams give other heights.
    Form->miYToXRatioClick(20);
    ASSERT_TRUE(Form->GetDiagramsLimits(minX, maxX, minY, maxY));
    EXPECT_DOUBLE_EQ(maxY, 140);
    EXPECT_DOUBLE_EQ(minY, -120);
}

}  // namespace

namespace {

// Without diagrams the window opened centred on station 0 at one pixel a
// metre: for a road starting at 1000 it showed 400 m before the start and
// none of the road. Then its start sat under the slope ruler. It opens on
// the road, its start at the plot's left edge, inside the ruler.
TEST_F(DiagramsView, WithoutDiagramsTheWindowOpensOnTheRoadFromItsStart)
{
    RoadSet->Diagrammata.reset();
    Open(800, 600);
    const int h = Form->PolyraControl->height();
    auto plot = Form->ExtentsRect();
    ASSERT_GT(plot.Left, 0) << "the slope ruler";
    const int mid = (plot.Top + plot.Bottom + 1) / 2;
    EXPECT_NEAR(Form->ScreenToWorld(plot.Left, mid).X, 1000, 1e-9);
    EXPECT_NEAR(Form->ScreenToWorld(plot.Right + 1, mid).X, 1000 + End, 1e-9);
    EXPECT_NEAR(Form->ScreenToWorld(plot.Left, mid).Y, 0, 1e-6);
    EXPECT_LT(Form->ScreenToWorld(0, mid).X, 1000) << "the ruler covers what lies before the start";
    // Zoomed before the window had its final size: a resize with the camera
    // unmoved frames the road again; once moved, the camera stays.
    Form->PolyraControl->setFixedSize(1000, 600);
    Pump();
    plot = Form->ExtentsRect();
    EXPECT_NEAR(Form->ScreenToWorld(plot.Left, h / 2).X, 1000, 1e-9);
    EXPECT_NEAR(Form->ScreenToWorld(plot.Right + 1, h / 2).X, 1000 + End, 1e-9);
    Form->MoveWorld(32, 0);
    const double moved = Form->Camera.Position.X;
    Form->PolyraControl->setFixedSize(800, 600);
    Pump();
    EXPECT_EQ(Form->Camera.Position.X, moved);
    // A road set without plan road starts at its start too, at one pixel a
    // metre.
    static_cast<THoriz&>(*Project->Horiz).RoadList.clear();
    Road = nullptr;
    Form->SetRoadSetId(RoadSet->Id);
    Form->ZoomExtents();
    EXPECT_EQ(Form->Camera.Scale, 1);
    EXPECT_NEAR(Form->ScreenToWorld(Form->ExtentsRect().Left, h / 2).X, 1000, 1e-9);
}

// The status row read the pointer's height as a superelevation wherever
// it was: "Επίκλιση 8.30%" before the road's start and over a road without
// diagrams. It gives a value only where a diagram runs.
TEST_F(DiagramsView, TheStatusRowGivesNoSuperelevationWhereNoDiagramRuns)
{
    Open(800, 600);
    const auto move = [&](double Station) {
        // The pixel of a world station, at the height of the axis.
        const int x = static_cast<int>(std::lround(400 + (Station - Form->Camera.Position.X) * Form->Camera.Scale));
        const QPoint p(x, 100);
        QMouseEvent e(QEvent::MouseMove, p, Form->PolyraControl->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        Form->ViewMouseMove(&e);
        Repaint();
        return Form->LastStatusValueShown;
    };
    Form->Camera.Scale = 0.5;  // the road and a stretch before and after it
    Form->Camera.Position.X = 1000 + End / 2;
    Form->InvalidateContext();
    Repaint();
    EXPECT_FALSE(move(1000 - 200)) << "before the start";
    EXPECT_TRUE(move(1000 + Sc));
    EXPECT_FALSE(move(1000 + End + 200)) << "after the end";
    // Only the right side runs on: its stations count.
    Diagrams->Diagrams[-4].pop_back();
    EXPECT_TRUE(move(1000 + End - 1));
    // A road without diagrams gives no value anywhere.
    RoadSet->Diagrammata.reset();
    Form->SetRoadSetId(RoadSet->Id);
    Form->InvalidateContext();
    Repaint();
    EXPECT_FALSE(move(1000 + Sc));
}

}  // namespace

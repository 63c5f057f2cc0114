// The project preview of the dialogs: the wheel's zoom about the pointer,
// panning with every button, a missing file's grey sheet, empty limits,
// the layer highlight and its undo, and the sample project's picture.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "plan/ui/dxf_viewer.h"
#include "plan/ui/ring_form.h"
#include "road/road.h"

#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "ui/tests/widget_golden.h"

#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace vialtro;
using vialtro::testing::TPlanStandIn;

namespace {

// Gives each test a fresh viewer in a shown 300 x 200 frame, on top of the sample project's
// fixture. The tests read the camera, the graphics context and the layer colours directly, while
// mouse and wheel input goes to PolyraControl, the widget that draws the preview.
class DxfViewer : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Panel = std::make_unique<QFrame>();
        Panel->resize(300, 200);
        Viewer = new TDxfViewer(Panel.get(), Panel.get());
        Panel->show();
        vialtro::testing::Pump();
    }
    void TearDown() override
    {
        // The frame goes before the base fixture is torn down, the reverse of SetUp. Viewer isn't
        // cleared, so nothing may use it after this.
        Panel.reset();
        TOrizSampleTest::TearDown();
    }
    // Sends a wheel event straight to the control, with At in its own pixels and Delta as the
    // vertical angle. sendEvent returns after the handlers have run, so a test may read the camera
    // at once.
    void Wheel(QPoint At, int Delta)
    {
        QWidget* c = Viewer->PolyraControl;
        QWheelEvent e(At, c->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &e);
        Accepted = e.isAccepted();
    }
    std::unique_ptr<QFrame> Panel;
    TDxfViewer* Viewer = nullptr;
    bool Accepted = false;
};

TEST_F(DxfViewer, TheWheelZoomsAboutThePointerByAtMostTwo)
{
    // One notch of 120 enlarges by 1.12, and a notch back gives the reciprocal, so the two cancel
    // out. A single event of ten notches is held at 2, and a delta of 0 changes nothing.
    EXPECT_DOUBLE_EQ(TDxfViewer::WheelFactor(120), 1.12);
    EXPECT_DOUBLE_EQ(TDxfViewer::WheelFactor(1200), 2);
    EXPECT_DOUBLE_EQ(TDxfViewer::WheelFactor(-120), 1 / 1.12);
    EXPECT_DOUBLE_EQ(TDxfViewer::WheelFactor(0), 1);
    Viewer->LoadQzw(TPlanStandIn::SamplePath());
    ASSERT_NE(Viewer->GetProject(), nullptr);
    const QPoint at(70, 40);
    // Zooming about the pointer means that this pixel still maps to the same world point
    // afterwards, whatever the scale has become.
    const auto before = Viewer->ScreenToWorld(at.x(), at.y());
    const double scale = Viewer->Camera.Scale;
    // Ten separate events multiply up to 1.12^10, about 3.11 times the first scale. That is more
    // than 2, so the limit holds for each event and not for their total.
    for (int i = 0; i < 10; ++i)
        Wheel(at, 120);
    EXPECT_NEAR(Viewer->Camera.Scale, scale * std::pow(1.12, 10), scale * 1e-9);
    const auto after = Viewer->ScreenToWorld(at.x(), at.y());
    EXPECT_NEAR(after.X, before.X, 1e-6);
    EXPECT_NEAR(after.Y, before.Y, 1e-6);
    // Compared exactly: the context must carry the camera's own scale, not one worked out
    // separately.
    EXPECT_EQ(Viewer->GetGrx()->ViewScaleX, Viewer->Camera.Scale);
    Wheel(at, 1200);
    EXPECT_NEAR(Viewer->Camera.Scale, scale * std::pow(1.12, 10) * 2, scale * 1e-9);
    // Outside the control the wheel is left to the dialog.
    const double s = Viewer->Camera.Scale;
    Wheel(QPoint(-20, 500), 120);
    EXPECT_EQ(Viewer->Camera.Scale, s);
}

TEST_F(DxfViewer, EveryButtonPansKeepingTheGrabbedPointUnderThePointer)
{
    Viewer->LoadQzw(TPlanStandIn::SamplePath());
    QWidget* c = Viewer->PolyraControl;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        const QPoint from(100, 80), to(140, 50);
        // Read anew for each button, because the pan before it has already moved the camera.
        const auto grabbed = Viewer->ScreenToWorld(from.x(), from.y());
        QTest::mousePress(c, b, {}, from);
        // A move isn't caused by a button, so the fifth argument is NoButton and the held button
        // is passed in the set of pressed ones.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), c->mapToGlobal(QPointF(to)), Qt::NoButton, b, {});
        QApplication::sendEvent(c, &move);
        const auto under = Viewer->ScreenToWorld(to.x(), to.y());
        EXPECT_NEAR(under.X, grabbed.X, 1e-6);
        EXPECT_NEAR(under.Y, grabbed.Y, 1e-6);
        QTest::mouseRelease(c, b, {}, to);
        // The release must end the pan, or the next button of the loop would start with an action
        // still running.
        EXPECT_EQ(Viewer->Camera.Action.Tag, TDxfViewer::TCameraActionTag::caaNone);
    }
}

TEST_F(DxfViewer, AMissingFileShowsTheGreySheetAndEmptyLimitsKeepTheScale)
{
    Viewer->LoadQzw("/nonexistent/figure.qzw");
    EXPECT_EQ(Viewer->GetProject(), nullptr);
    // The clear colour DFDFDF through the context's gamma of 1 / 2.2.
    const QImage image = Viewer->PolyraControl->grab().toImage();
    // DF is 223, and 255 x (223 / 255)^(1 / 2.2) is about 239.9, which rounds to 240 or F0. The
    // mask drops the alpha byte. Pixels near two opposite corners are read to show that the sheet
    // reaches across the control.
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(image.pixel(image.width() - 5, image.height() - 5) & 0xFFFFFF, 0xF0F0F0u);
    // A new preview has no limits: fitting it leaves the camera as it was.
    Viewer->NewProject();
    ASSERT_NE(Viewer->GetGrx(), nullptr);
    Viewer->ZoomExtents();
    EXPECT_EQ(Viewer->Camera.Scale, 1);
    // Dividing by the size of empty limits would leave an infinity or a NaN here.
    EXPECT_TRUE(std::isfinite(Viewer->Camera.Position.X));
}

// The viewer keeps one saved colour, not a stack: each highlight overwrites it with the layer's
// present colour. A caller that wants the original back must undo a highlight before it makes the
// next one.
TEST_F(DxfViewer, TheHighlightGivesBackTheColourItSavedLast)
{
    Viewer->LoadQzw(TPlanStandIn::SamplePath());
    // The cast to a reference throws if the plan drawing is of another type, so the test fails
    // here and not on a null pointer later.
    auto& drawing = dynamic_cast<TDrawing&>(*Viewer->GetProject()->PlanDrawing);
    ASSERT_GE(drawing.Count(), 2);
    TDrawingLayer* layer = drawing.Layer(1);
    const int own = layer->Color;
    Viewer->HighLightLayer("no such layer", "", false, 0x0000FF);
    EXPECT_EQ(layer->Color, own);
    Viewer->HighLightLayer(layer->Name, "", false, 0x00FF00);
    Viewer->HighLightLayer(layer->Name, "", false, 0x0000FF);
    EXPECT_EQ(layer->Color, 0x0000FF);
    // With true the call restores and ignores the colour it is given. The layer went own, 00FF00,
    // 0000FF, and the last highlight had saved 00FF00, so that comes back and not own.
    Viewer->HighLightLayer(layer->Name, "", true, 0x0000FF);
    EXPECT_EQ(layer->Color, 0x00FF00) << "the colour saved by the second call";
}

TEST_F(DxfViewer, TheSampleProjectPreviewLooksAsBefore)
{
    Viewer->LoadQzw(TPlanStandIn::SamplePath());
    vialtro::testing::Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Viewer->PolyraControl, "dxf_viewer_sample"));
}

// No file is loaded by the test itself, so a project in the form's viewer proves that the
// constructor found and read the figure.
TEST_F(DxfViewer, TheRingDialogLoadsItsFigureFromTheCommonResources)
{
    TInpRoundRoadForm f;
    ASSERT_NE(f.DxfViewer, nullptr);
    EXPECT_EQ(f.DxfViewer->PolyraControl->parentWidget(), f.Panel1);
    ASSERT_NE(f.DxfViewer->GetProject(), nullptr) << "the build's figure beside the test programs";
    EXPECT_NE(dynamic_cast<TDrawing&>(*f.DxfViewer->GetProject()->PlanDrawing).LayerByName("Apron"), nullptr);
}

TEST_F(DxfViewer, TheRingFigureNamesEveryDimensionsLayerAndTheHoveredOneTurnsBlue)
{
    // The figure the build writes into its common resources, beside the
    // test programs.
    const std::filesystem::path figure = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                                         "Resources" / "Common" / "FormFigures" / "InpRoundRoad_Demo.Qzw";
    // Checked first because LoadQzw reports a missing file only by leaving the project null.
    ASSERT_TRUE(std::filesystem::exists(figure)) << figure;
    TInpRoundRoadForm f;
    f.resize(700, 420);
    f.show();
    vialtro::testing::Pump();
    f.DxfViewer->LoadQzw(figure);
    ASSERT_NE(f.DxfViewer->GetProject(), nullptr);
    // Set after the load and before the picture is taken, so the golden image depends on this
    // factor.
    f.DxfViewer->Camera.Scale *= 1.75;
    auto& drawing = dynamic_cast<TDrawing&>(*f.DxfViewer->GetProject()->PlanDrawing);
    // LayerOfEdit ties each edit to a layer by name. A layer renamed in the figure would leave its
    // edit with nothing to highlight, and this loop names the one that is lost.
    for (QLineEdit* e : {f.lblICD, f.lblApron, f.lblInnMargin, f.lblRingWidth, f.lblMargin, f.lblShoulder})
        EXPECT_NE(drawing.LayerByName(f.LayerOfEdit(e)), nullptr) << f.LayerOfEdit(e);
    TDrawingLayer* ring = drawing.LayerByName("Circulatory_roadway_width");
    const int own = ring->Color;
    // Made by hand so that the test doesn't depend on where the real pointer is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.lblRingWidth, &enter);
    EXPECT_EQ(ring->Color, 0x0000FF);
    // The colour has already changed by now; the pending events are run so that the picture shows
    // it. The leave event has to wait until the picture is compared.
    vialtro::testing::Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "ring_form_figure"));
    QCoreApplication::sendEvent(f.lblRingWidth, &leave);
    EXPECT_EQ(ring->Color, own);
}

// A centre given with the pointer still on it, on a road of two 3.75 m
// lanes with 1.5 m shoulders: the radius 0 gives 2 x (0 + 3.75) = 7.5 m,
// which OK refuses; the dialog shows the smallest ring those widths allow,
// 2 x (1.5 + 7.5) = 18 m, which is the ring its OK builds.
TEST_F(DxfViewer, TheRingDialogOfACentreGivenInPlaceShowsTheRingItsOkBuilds)
{
    TRoad road;
    road.Options.RightTrafficDirection = true;
    road.Options.PlatosLeft = road.Options.PlatosRight = 3.75;
    road.Options.LeaLeft = road.Options.LeaRight = 0;
    road.Options.ErismaLeft = road.Options.ErismaRight = 1.5;
    TInpRoundRoadForm f;
    f.FillFormData(0, road);
    EXPECT_EQ(f.lblICD->text().toStdString(), "18");
    // This is the ring's width, the two lanes of 3.75 together, and not the refused diameter,
    // which happens to be 7.5 as well. Both fields are compared as text, so their number format
    // counts too.
    EXPECT_EQ(f.lblRingWidth->text().toStdString(), "7.5");
    f.resize(700, 420);
    f.show();
    vialtro::testing::Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "ring_form_centre_in_place"));
}

}  // namespace

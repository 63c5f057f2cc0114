// The web map under the plan window, from a local server: fetched for the
// window widened by 30 pixels, fetched again after any pan (vertical ones
// too), switched off with a message when the server fails, and handed over
// from the map-image thread on the main thread only.
#include "road/road.h"
#include "road/horiz.h"
#include "geometry/clothoid.h"
#include "plan/grx_oriz.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "engine/image.h"
#include "online/tests/local_server.h"
#include "plan/ui/geo_image_thread.h"
#include "ui/shell/shell_services.h"
#include "ui/docking/dock_common.h"

#include "plan/ui/oriz_form.h"

#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// A map picture: four coloured quarters, as a JPEG.
std::string MapJpeg()
{
    // A new QImage has undefined pixels. The four 128 pixel quarters cover all of the 256 by 256
    // picture, so each run encodes the same image.
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 128, 128, QColor(200, 230, 200));
    p.fillRect(128, 0, 128, 128, QColor(230, 220, 180));
    p.fillRect(0, 128, 128, 128, QColor(180, 210, 240));
    p.fillRect(128, 128, 128, 128, QColor(240, 200, 200));
    // The painter must let go of the image before it is saved below.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    // The conversion goes by the array's size, so the zero bytes inside a JPEG are kept.
    return bytes.toStdString();
}

// The map settings are globals that outlive a test, so the fixture saves them, sets known values
// and puts them back.
class OrizWms : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // The order here is a contract with TearDown, which reads the strings back by index.
        Saved = {WmsServerUrl, WmsLayer, ProjectCrs, WmsCrs};
        SavedBackground = WmsBackgroundDownload;
        SavedCorrection = WmsImageCorrection;
        WmsLayer = "ortho";
        ProjectCrs = "EPSG:2100";
        WmsCrs = "epsg:2100";
        // With the correction off and both coordinate systems named alike but for letter case, the
        // tests can compare the map's rectangle directly with the view's coordinates.
        WmsImageCorrection = false;
        // With the download in the foreground the request is finished when RequestGeoImage
        // returns, so a test can count requests on the next line. The thread's own test turns this
        // on again.
        WmsBackgroundDownload = false;
        View = dynamic_cast<TGrxOriz*>(Form->Grx());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use View
        // without checking it. TearDown still runs.
        ASSERT_NE(View, nullptr);
        View->ViewVars.WMSVisible = true;
    }
    void TearDown() override
    {
        // The thread is stopped before the settings change back and before the base class takes
        // the window down, so no download is left running across either.
        StopGeoImageThread();
        WmsServerUrl = Saved[0];
        WmsLayer = Saved[1];
        ProjectCrs = Saved[2];
        WmsCrs = Saved[3];
        WmsBackgroundDownload = SavedBackground;
        WmsImageCorrection = SavedCorrection;
        TOrizSampleTest::TearDown();
    }
    std::array<std::string, 4> Saved;
    bool SavedBackground = true, SavedCorrection = true;
    TGrxOriz* View = nullptr;
};

TEST_F(OrizWms, MapLiesUnderThePlanOverTheWidenedWindowAndAnyPanAsksAgain)
{
    vialtro::testing::TLocalServer server({{"/wms", {200, MapJpeg()}}});
    WmsServerUrl = server.Address() + "/wms";
    Form->show();
    vialtro::testing::Pump();
    Form->Grx()->ZoomExtents();
    RequestGeoImage(*Form);
    ASSERT_EQ(server.Requests(), 1);
    ASSERT_NE(View->GeoImage, nullptr);
    EXPECT_TRUE(Form->WMSOk);
    // Pixels become plan units through the view's scale. At 2 pixels per unit the margin is 15
    // units; a view 800 pixels wide has a half width of 200, so the map is 2 * (200 + 15) = 430
    // units wide.
    const double margin = 30 / View->ViewScaleX;
    const double halfW = View->ContextWidth() / 2.0 / View->ViewScaleX;
    EXPECT_NEAR(View->GeoImageX, View->ViewX - halfW - margin, 1e-6);
    EXPECT_NEAR(View->GeoImageWidth, 2 * (halfW + margin), 1e-6);
    // The request names the window's pixels.
    const std::string request = server.LastRequest();
    // Thirty pixels on both sides make 60 in each direction: a view of 900 by 560 asks for 960 by
    // 620.
    EXPECT_NE(request.find("&WIDTH=" + std::to_string(View->ContextWidth() + 60) + "&HEIGHT=" +
                           std::to_string(View->ContextHeight() + 60)),
              std::string::npos)
        << request;
    Form->PolyraControl->repaint();
    vialtro::testing::Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form->PolyraControl, "oriz_wms_background"));

    // The same window asks nothing; a vertical pan asks anew.
    RequestGeoImage(*Form);
    EXPECT_EQ(server.Requests(), 1);
    // Only Y changes, so a comparison of windows that looked at X and the width alone would miss
    // this pan.
    View->ViewY += 10;
    RequestGeoImage(*Form);
    EXPECT_EQ(server.Requests(), 2);
}

TEST_F(OrizWms, FailedServerSwitchesTheMapOffAndSaysSo)
{
    // A server given no paths has no picture for /wms, which makes the request fail without
    // leaving the machine.
    vialtro::testing::TLocalServer server({});
    WmsServerUrl = server.Address() + "/wms";
    RequestGeoImage(*Form);
    EXPECT_FALSE(Form->WMSOk);
    // The view's own switch goes off as well as the window's flag.
    EXPECT_FALSE(View->ViewVars.WMSVisible);
    EXPECT_EQ(View->GeoImage, nullptr);
    EXPECT_NE(Form->MessagesText().find("Δεν μπόρεσε να γίνει σύνδεση στον WMS server."), std::string::npos);
}

TEST_F(OrizWms, AnImageFromTheServerBecomesAnUndoableDrawingImageOverTheRectangle)
{
    vialtro::testing::TLocalServer server({{"/wms", {200, MapJpeg()}}});
    WmsServerUrl = server.Address() + "/wms";
    auto* drawing = dynamic_cast<TDrawing*>(Project->PlanDrawing.get());
    ASSERT_NE(drawing, nullptr);
    TDrawingLayer* layer = drawing->CurrentLayer();
    ASSERT_NE(layer, nullptr);
    // Reads the layer afresh at each call, because the insertion and the undo both change the
    // list. The pointers it returns hold only until the next such change.
    const auto images = [layer] {
        std::vector<TDrawingImage*> out;
        for (const auto& item : layer->List)
            if (auto* i = dynamic_cast<TDrawingImage*>(item.get()))
                out.push_back(i);
        return out;
    };
    ASSERT_TRUE(images().empty());
    // y1 is the upper edge and y2 the lower one, and the call below passes the lower first. The
    // rectangle is 200 by 100 units.
    const double x1 = View->ViewX - 100, x2 = View->ViewX + 100, y1 = View->ViewY + 50, y2 = View->ViewY - 50;
    ASSERT_TRUE(InsertWMSImage(*Form, x1, x2, y2, y1, *layer));
    ASSERT_EQ(images().size(), 1u);
    const TDrawingImage& image = *images().front();
    EXPECT_DOUBLE_EQ(image.X, x1);
    EXPECT_DOUBLE_EQ(image.Y, y2);
    EXPECT_DOUBLE_EQ(image.Alpha, 0.8);
    // Size is converted to plan units by the print scale over 100 and must give the rectangle's
    // height: at a scale of 500, a Size of 20 gives 20 * 500 / 100 = 100.
    EXPECT_NEAR(image.Size * Project->Prefs->PrintScaleX() / 100, 100, 1e-9);
    // No margin is added for an inserted image: 200 units at 2.5 pixels per unit ask for exactly
    // 500 pixels.
    EXPECT_NE(server.LastRequest().find("&WIDTH=" + std::to_string(std::lround(200 * View->ViewScaleX))),
              std::string::npos);
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_TRUE(images().empty());

    // No server: a warning and no image.
    vialtro::testing::TLocalServer none({});
    WmsServerUrl = none.Address() + "/wms";
    std::vector<std::string> boxes;
    // Stands in for the message box, which would wait for a user. It refers to the local list of
    // texts, so the former handler is put back right after the call.
    const TMessageBoxHandler saved = SetMessageBoxHandler([&boxes](const TMessageRequest& r) {
        boxes.push_back(r.Text);
        return int(mrOk);
    });
    EXPECT_FALSE(InsertWMSImage(*Form, x1, x2, y2, y1, *layer));
    SetMessageBoxHandler(saved);
    EXPECT_EQ(boxes, std::vector<std::string>{"Δεν μπόρεσε να γίνει σύνδεση στον WMS server."});
    EXPECT_TRUE(images().empty());
}

TEST_F(OrizWms, BackgroundDownloadIsHandedOverOnTheMainThreadAndAStoppedOneNever)
{
    vialtro::testing::TLocalServer server({{"/wms", {200, MapJpeg()}}});
    WmsServerUrl = server.Address() + "/wms";
    WmsBackgroundDownload = true;
    RequestGeoImage(*Form);
    QElapsedTimer clock;
    clock.start();
    // The hand-over needs the main thread to process its events, so the test pumps them while it
    // waits. The ten second limit turns a lost image into a failed assertion instead of an endless
    // loop.
    while (!View->GeoImage && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(View->GeoImage, nullptr);
    EXPECT_FALSE(GeoImageThreadRunning());

    // A download stopped before its hand-over leaves the old image.
    polyra::vcTImage* before = View->GeoImage.get();
    // The view has to move first, since a request for the window already shown asks nothing.
    View->ViewX += 25;
    RequestGeoImage(*Form);
    // No events are processed between the request and the stop, so even a finished download cannot
    // have been handed over yet. The Pump afterwards gives anything still queued its chance to
    // arrive.
    StopGeoImageThread();
    vialtro::testing::Pump();
    EXPECT_EQ(View->GeoImage.get(), before);
}

TEST_F(OrizWms, TheMapIsAskedForOnce700MsAfterThePointerRestsAndAgainOnlyWhenTheViewMoved)
{
    vialtro::testing::TLocalServer server({{"/wms", {200, MapJpeg()}}});
    WmsServerUrl = server.Address() + "/wms";
    Form->WMSOk = true;
    uint32_t now = 10000;
    // The clock reads a local variable, so the test moves time by hand and never sleeps.
    SetDockTickCount([&now] { return now; });
    Form->ActivityTimestamp = now;
    const auto move = [&] {
        QMouseEvent e(QEvent::MouseMove, QPointF(50, 60), QPointF(50, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        Form->PolyraControlMouseMove(&e);
    };
    // The pointer keeps moving: no map.
    for (int i = 0; i < 5; ++i) {
        // Two seconds pass in all, but each step moves the pointer just before the timer runs, so
        // the rest is 0 ms every time.
        now += 400;
        move();
        Form->TimerProcess();
    }
    EXPECT_EQ(server.Requests(), 0);
    // The limit is strict: a rest of exactly 700 ms asks nothing, and the 701st does.
    now += 700;
    Form->TimerProcess();
    EXPECT_EQ(server.Requests(), 0);
    now += 1;
    Form->TimerProcess();
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(Form->WMSOk);
    // Resting on: the view shows that window already.
    for (int i = 0; i < 4; ++i) {
        now += 800;
        Form->TimerProcess();
    }
    EXPECT_EQ(server.Requests(), 1);
    // A pan, a rest, one new map.
    View->ViewX += 50 / View->ViewScaleX;
    move();
    now += 701;
    Form->TimerProcess();
    // The second tick must not fetch again, so the total stays at one map for the one pan.
    now += 701;
    Form->TimerProcess();
    EXPECT_EQ(server.Requests(), 2);
    // Switched off: nothing is asked.
    View->ViewVars.WMSVisible = false;
    // The view has moved and rested long enough for a new map, which leaves the switch as the one
    // thing holding the request back.
    View->ViewX += 50 / View->ViewScaleX;
    now += 701;
    Form->TimerProcess();
    EXPECT_EQ(server.Requests(), 2);
    // The clock set above refers to a local variable, so it is replaced by one that captures
    // nothing before the test returns.
    SetDockTickCount([] { return uint32_t(1000); });
}

}  // namespace

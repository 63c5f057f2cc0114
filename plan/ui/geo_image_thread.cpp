/*
 * Fetches map images from a WMS server for the plan view, as a background for the window in sight
 * or as a picture item in a drawing layer. A background request works out the window, then
 * downloads in place or on a worker thread, and both ways end in the same hand-over to the view.
 * One worker job at most is held, in a static slot without a lock, so the functions here belong on
 * the main thread. The worker touches just its own job and posts its result back through the Qt
 * event queue.
 */
#include "plan/ui/geo_image_thread.h"

#include "plan/ui/oriz_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "core/translate.h"
#include "core/memory_stream.h"
#include "engine/image.h"
#include "engine/image_files.h"
#include "engine/surface.h"
#include "graphics/gamma_colors.h"
#include "online/wms/wms_client.h"
#include "plan/grx_oriz.h"
#include "ui/shell/shell_services.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

namespace vialtro {

namespace {

// The edges are in world units with Top above Bottom; Width and Height are the image's size in
// pixels.
struct TGeoWindow {
    double Left = 0, Right = 0, Bottom = 0, Top = 0;
    int Width = 0, Height = 0;
};

// One download: the worker writes only Image and Ok; the main thread reads
// them after the worker has ended.
struct TThreadGeoImage {
    // Lets a queued hand-over see whether its job is still the held one.
    uint64_t Serial = 0;
    QPointer<TOrizForm> Form;  // main thread only
    TGeoWindow Window;
    TWMSSettings Settings;
    TWMSImage Image;
    bool Ok = false;
    // Set by the worker once Image and Ok are written.
    std::atomic<bool> Finished{false};
    // Declared last so that it is destroyed first: the jthread stops and joins before the fields
    // its worker uses go away.
    std::jthread Thread;
};

std::unique_ptr<TThreadGeoImage>& Running()
{
    static std::unique_ptr<TThreadGeoImage> running;
    return running;
}

uint64_t NextSerial()
{
    static uint64_t serial = 0;
    // Numbers are not reused, whereas a new job could get the address of a freed one.
    return ++serial;
}

TWMSSettings CurrentSettings()
{
    // A copy, taken on the main thread, so the worker does not read the program's settings while
    // they may change.
    TWMSSettings s = ProgramWMSSettings();
    s.Reprojection = WmsImageCorrection;
    return s;
}

bool Fetch(const TWMSSettings& Settings, const TGeoWindow& W, TWMSImage& Image, const std::function<bool()>& Stop)
{
    return GetWMSImage(Settings, W.Left, W.Top, W.Right, W.Bottom, W.Width, W.Height, Image, Stop);
}

// The outcome on the main thread: the decoded, gamma-corrected image in
// the view, or the window's messages.
void HandOver(TOrizForm& Form, const TWMSImage& Image, bool Ok)
{
    auto* view = dynamic_cast<TGrxOriz*>(Form.Grx());
    // The form may show another kind of view by the time a download ends; the result is then
    // dropped.
    if (!view)
        return;
    if (!Ok) {
        // A cancelled download leaves the form's WMS state alone; a real failure clears it.
        if (Image.Cancelled) {
            Form.AddFormMessage("Canceled", nullptr, true);
        } else {
            Form.SetWMSOK(false);
            Form.AddFormMessage(Image.Error.empty() ? TranslateText("Δεν μπόρεσε να γίνει σύνδεση στον WMS server.")
                                                    : Image.Error,
                                nullptr, true);
        }
        return;
    }
    std::unique_ptr<polyra::vcTImage> picture;
    try {
        TMemoryStream stream;
        stream.Write(Image.Bytes.data(), static_cast<int32_t>(Image.Bytes.size()));
        // Writing leaves the position at the end, and the decoder has to read from the start.
        stream.Seek(0, TSeekOrigin::soBeginning);
        const std::unique_ptr<polyra::vcTSurface> surface = polyra::vcTSurface::LoadFromStream(
            stream, Image.Format == TWMSImageFormat::Bmp ? polyra::vcImageFileBitmap : polyra::vcImageFileJPEG);
        std::unique_ptr<polyra::vcTImage> plain;
        polyra::vcCreateImageFromSurface(plain, *surface);
        picture = GammaCorrectedImage(*plain, DisplayGamma);
    } catch (const std::exception&) {
        Form.SetWMSOK(false);
        Form.AddFormMessage(TranslateText("Δεν μπόρεσε να γίνει σύνδεση στον WMS server."), nullptr, true);
        return;
    }
    // Corners 0 and 2 are opposite; min and max make their order irrelevant. (100, 900) and (500,
    // 600) give the origin (100, 600) and the size 400 by 300.
    const auto& c = Image.Corners;
    const double x1 = std::min(c[0][0], c[2][0]), x2 = std::max(c[0][0], c[2][0]);
    const double y1 = std::min(c[0][1], c[2][1]), y2 = std::max(c[0][1], c[2][1]);
    view->SetGeoImage(std::move(picture), x1, y1, x2 - x1, y2 - y1);
    view->ChangeWorld();
    Form.SetWMSOK(true);
}

}  // namespace

bool GeoImageThreadRunning()
{
    const auto& r = Running();
    // A finished job may still sit in the slot; it does not count as running, so a new request can
    // replace it.
    return r && !r->Finished;
}

void StopGeoImageThread()
{
    std::unique_ptr<TThreadGeoImage>& r = Running();
    if (!r)
        return;
    // Blocks until the worker has noticed the stop and returned. The worker posts its hand-over
    // without waiting for it, so this join cannot deadlock with the main thread. A hand-over
    // already queued finds the slot empty or a different serial and does nothing.
    r->Thread.request_stop();
    if (r->Thread.joinable())
        r->Thread.join();
    r.reset();
}

void RequestGeoImage(TOrizForm& Form)
{
    // A request made during a download is dropped, not queued, so the caller has to ask again for
    // a window that has changed since.
    if (GeoImageThreadRunning())
        return;
    auto* view = dynamic_cast<TGrxOriz*>(Form.Grx());
    // The scales are divisors below.
    if (!view || view->ViewScaleX <= 0 || view->ViewScaleY <= 0)
        return;
    // The window in sight, widened by 30 pixels on every side.
    const double halfW = view->ContextWidth() / 2.0 / view->ViewScaleX;
    const double halfH = view->ContextHeight() / 2.0 / view->ViewScaleY;
    const double mx = 30 / view->ViewScaleX, my = 30 / view->ViewScaleY;
    TGeoWindow w;
    w.Left = view->ViewX - halfW - mx;
    w.Right = view->ViewX + halfW + mx;
    w.Bottom = view->ViewY - halfH - my;
    w.Top = view->ViewY + halfH + my;
    // Comes to the context's width plus 60: 800 pixels at scale 2 span 400 + 2 * 15 = 430 units,
    // which gives 860.
    w.Width = static_cast<int>(std::lround((w.Right - w.Left) * view->ViewScaleX));
    w.Height = static_cast<int>(std::lround((w.Top - w.Bottom) * view->ViewScaleY));
    // Every edge and the size: any pan or zoom asks anew.
    const std::array<double, 6> window{w.Left, w.Right, w.Bottom, w.Top, double(w.Width), double(w.Height)};
    // Exact comparison works because an unmoved view computes the same values again. Without an
    // image the same window is asked for once more.
    if (view->GeoImage && view->GeoImageWindow == window)
        return;
    view->GeoImageWindow = window;
    const TWMSSettings settings = CurrentSettings();
    if (!WmsBackgroundDownload) {
        TWMSImage image;
        // The empty stop function means this download cannot be cancelled; the main thread waits
        // for it.
        const bool ok = Fetch(settings, w, image, {});
        HandOver(Form, image, ok);
        return;
    }
    // What is left in the slot here has finished, so this just joins and frees it.
    StopGeoImageThread();
    auto job = std::make_unique<TThreadGeoImage>();
    job->Serial = NextSerial();
    job->Form = &Form;
    job->Window = w;
    job->Settings = settings;
    // The job is in the slot before its thread starts. Moving the unique_ptr does not move the
    // job, and the job is joined before it is freed, so j stays valid for the worker.
    TThreadGeoImage* j = job.get();
    Running() = std::move(job);
    j->Thread = std::jthread([j](std::stop_token stop) {
        // An exception leaving a thread function would end the program, so it becomes an error
        // text for the hand-over.
        try {
            j->Ok = Fetch(j->Settings, j->Window, j->Image, [&stop] { return stop.stop_requested(); });
        } catch (const std::exception& e) {
            j->Ok = false;
            j->Image.Error = e.what();
        }
        // The queued call may run after the job is gone, so it carries the serial and not j.
        const uint64_t serial = j->Serial;
        const bool stopped = stop.stop_requested();
        j->Finished = true;
        // Whoever asked for the stop also discards the job, so nothing is handed over.
        if (stopped)
            return;
        // The hand-over runs on the main thread, and only for the download
        // that is still the running one.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [serial] {
                std::unique_ptr<TThreadGeoImage>& r = Running();
                if (!r || r->Serial != serial)
                    return;
                // The worker has posted its call and is about to return, so the wait is short;
                // after it Image and Ok can be read.
                if (r->Thread.joinable())
                    r->Thread.join();
                // The QPointer is null if the form was destroyed during the download.
                if (TOrizForm* form = r->Form.data())
                    HandOver(*form, r->Image, r->Ok);
            },
            Qt::QueuedConnection);
    });
}

// Downloads on the calling thread and adds the result to Layer as one undo block. The corners may
// come in either order. False means nothing was added.
bool InsertWMSImage(TOrizForm& Form, double X1, double X2, double Y2, double Y1, TDrawingLayer& Layer)
{
    TGrx* view = Form.Grx();
    if (!view || !Form.Project)
        return false;
    const double left = std::min(X1, X2), right = std::max(X1, X2);
    const double top = std::max(Y1, Y2), bottom = std::min(Y1, Y2);
    // The resolution follows the current zoom: 50 units at scale 4 ask for 200 pixels.
    const int width = static_cast<int>(std::lround((right - left) * view->ViewScaleX));
    const int height = static_cast<int>(std::lround((top - bottom) * view->ViewScaleY));
    TWMSImage image;
    if (!GetWMSImage(CurrentSettings(), left, top, right, bottom, width, height, image)) {
        ShowMessageBox(image.Error.empty() ? TranslateText("Δεν μπόρεσε να γίνει σύνδεση στον WMS server.")
                                           : image.Error,
                       TMsgKind::Warning);
        return false;
    }
    std::unique_ptr<TDrawingItem> made = NewDrawingItemOfKind(DrawingImageKind, Layer);
    auto* picture = dynamic_cast<TDrawingImage*>(made.get());
    if (!picture)
        return false;
    // The layer now owns the item; picture still points to it.
    Layer.List.push_back(std::move(made));
    picture->SetDefaults();
    TMemoryStream stream;
    stream.Write(image.Bytes.data(), static_cast<int32_t>(image.Bytes.size()));
    stream.Seek(0, TSeekOrigin::soBeginning);
    TUndo* undo = Form.GetUndo();
    if (undo) {
        // The block stays open over the loading and placing below, and BlockDone closes it.
        undo->NewBlock(TranslateText("Νέα εικόνα"));
        undo->AddAction(atCreated, picture);
    }
    picture->LoadImageFromStream(
        stream, image.Format == TWMSImageFormat::Bmp ? polyra::vcImageFileBitmap : polyra::vcImageFileJPEG);
    picture->SetAlpha(0.8);
    picture->SetX(image.Corners[0][0]);
    picture->SetY(image.Corners[2][1]);
    // Turns the world height into a size at the print scale: 300 units at 500 give 300 / 5 = 60.
    // Without Prefs the divisor is 1.
    const double scale = Form.Project->Prefs ? Form.Project->Prefs->PrintScaleX() : 100;
    picture->SetSize(std::fabs(image.Corners[0][1] - image.Corners[2][1]) / (scale / 100));
    if (undo)
        undo->BlockDone();
    Form.Project->Change();
    view->ChangeWorld();
    return true;
}

}  // namespace vialtro

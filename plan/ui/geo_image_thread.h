#pragma once
// The web map under a plan view: the view's window, widened by 30 pixels on
// every side, fetched from the WMS server at screen resolution, on the one
// map-image thread of the program or at once, and installed in the view on
// the main thread only.
namespace vialtro {

class TDrawingLayer;
class TOrizForm;

// A new image for the plan window's view, unless a download is running or
// the view already shows the same window. In the background when
// background download is on; otherwise at once, with the outcome in the
// window's WMS state.
void RequestGeoImage(TOrizForm& Form);
// Ends a running download and waits for it; its image is never installed.
void StopGeoImageThread();
// Whether a download is under way (not yet handed over).
bool GeoImageThreadRunning();

// A map image of the rectangle between the two corners, at the view's
// screen resolution, as a new image of the layer (one undo step "Νέα
// εικόνα", opacity 0.8). False, with the warning shown, when no image came.
bool InsertWMSImage(TOrizForm& Form, double X1, double X2, double Y2, double Y1, TDrawingLayer& Layer);

}  // namespace vialtro

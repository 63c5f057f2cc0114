#pragma once
// The plan window's command that saves a drawn rectangle of the plan (the
// current drawing line, vertices 0 and 2 its opposite corners) as a BMP image.
#include <functional>

namespace vialtro {

class TOrizForm;
class TSaveImageForm;

// RunDialog runs the dialog (true for OK); the modal dialog when not set.
// A file that cannot be written is shown as an error message.
void SavePlanRectangleImage(TOrizForm& Form, const std::function<bool(TSaveImageForm&)>& RunDialog = nullptr);

}  // namespace vialtro

/*
 * Orders two opposite corners of the current line into left, top, right and bottom, gives them to
 * the dialog with the project and view, and writes the image once the dialog is accepted.
 */
#include "plan/ui/oriz_form_save_image.h"

#include "core/error.h"
#include "core/message_box.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/ui/save_image_form.h"

#include <utility>

namespace vialtro {

void SavePlanRectangleImage(TOrizForm& Form, const std::function<bool(TSaveImageForm&)>& RunDialog)
{
    TGrx* g = Form.Grx();
    auto* line = g ? dynamic_cast<TDrawingLine*>(g->CurrentItem()) : nullptr;
    if (!line || line->Count() < 3)
        return;
    double x1 = line->GetPointX(0), y1 = line->GetPointY(0);
    double x2 = line->GetPointX(2), y2 = line->GetPointY(2);
    // The first corner the upper left, the second the lower right.
    if (x2 < x1) {
        // Both coordinates move together: (10,0) and (0,5) become (0,5) and (10,0), already upper
        // left to lower right.
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y2 > y1)
        std::swap(y1, y2);
    TSaveImageForm form(&Form);
    form.ImportData(Form.Project, *g, x1, y1, x2, y2);
    if (!(RunDialog ? RunDialog(form) : form.exec() == QDialog::Accepted))
        return;
    try {
        form.SaveImage();
    } catch (const EVialtroError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

}  // namespace vialtro

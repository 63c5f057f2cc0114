// The plan window's numeric input: a click on the input panel of the
// status bar (or Enter in the view) asks for the numbers of the running
// command and hands them to the routine a mouse click would reach.
#include "road/road.h"

#include "plan/ui/oriz_form.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "graphics/drawing_circle.h"
#include "graphics/grx.h"
#include "plan/ui/ring_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_point.h"
#include "ui/controls/string_split.h"
#include "ui/workwindow/input_dialogs.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>

#include <cmath>
#include <numbers>

namespace vialtro {

// Gives nullopt both for a cancelled dialog and for a refused entry; the refused one has already
// been reported here, so callers simply do nothing. Text mode leaves it to TryReadNumber to decide
// what counts as a number.
std::optional<double> TOrizForm::AskNumber(const std::string& Caption, const std::string& Prompt,
                                           const std::string& Default)
{
    QInputDialog dialog(this);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(QString::fromStdString(TranslateText(Caption)));
    dialog.setLabelText(QString::fromStdString(TranslateText(Prompt)));
    dialog.setTextValue(QString::fromStdString(Default));
    if (ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Commas, "INF" or nothing are no number: said so, the command goes on.
    double value = 0;
    const std::string text = dialog.textValue().trimmed().toStdString();
    if (!TryReadNumber(text, value) || !std::isfinite(value)) {
        ShowMessageBox(TranslateText("Μη αποδεκτός αριθμός."), TMsgKind::Error);
        return std::nullopt;
    }
    return value;
}

// X, Y and Z are written only when true is returned. Without Prefill the coordinates start as the
// form sets them, not at the pointer. Z starts at 0 and its field is locked unless WithZ is set.
bool TOrizForm::AskPoint(bool Prefill, bool WithZ, double& X, double& Y, double& Z)
{
    TInpXYForm form(this);
    if (Prefill) {
        form.X = MouseX;
        form.Y = MouseY;
    }
    form.Z = 0;
    form.edtZ->setEnabled(WithZ);
    if (WithZ)
        form.resize(form.sizeHint().width() + 120, form.sizeHint().height());
    // Undefined marks a coordinate without a value and is treated like Cancel.
    if (ShowModal(form) != QDialog::Accepted || form.X == Undefined || form.Y == Undefined)
        return false;
    X = form.X;
    Y = form.Y;
    Z = form.Z;
    return true;
}

void TOrizForm::PanelClick(int32_t Panel)
{
    if (Panel == 1 && FGrx)
        PanelInput();
    TCommonForm::PanelClick(Panel);
}

// Picks the question by the running command in _MouseFunc and, within it, by InsertPhase, where -1
// means that no first point has been taken yet. The dialogs that return early when cancelled also
// skip the refresh at the end.
void TOrizForm::PanelInput()
{
    double x = 0, y = 0, z = 0;
    switch (_MouseFunc) {
    case 106:
        if (InsertPhase == -1) {
            TInpXYCForm form(this);
            form.X = MouseX;
            form.Y = MouseY;
            if (ShowModal(form) != QDialog::Accepted || form.X == Undefined || form.Y == Undefined)
                return;
            if (form.chkRel->isChecked()) {
                // An offset: the base point at the origin, the target at it.
                MoveSelectedClick(0, 0);
                MoveSelectedClick(form.X, form.Y);
            } else {
                MoveSelectedClick(form.X, form.Y);
            }
        } else if (AskPoint(true, false, x, y, z)) {
            MoveSelectedClick(x, y);
        }
        break;
    case 107:
        if (InsertPhase == -1) {
            if (AskPoint(true, false, x, y, z))
                RotateSelectedClick(x, y);
        } else {
            TInpAngleForm form(this);
            form.Angle = 0;
            if (ShowModal(form) != QDialog::Accepted || form.Angle == Undefined)
                return;
            // Degrees become radians, then a point 10 units from Pnt[0] in that direction: an
            // angle of 0 gives Pnt[0] plus (10, 0), and 90 gives Pnt[0] plus (0, 10).
            const double a = form.Angle * std::numbers::pi / 180;
            RotateSelectedClick(Pnt[0].xi + 10 * std::cos(a), Pnt[0].yi + 10 * std::sin(a));
        }
        break;
    case 108:
        if (InsertPhase == -1) {
            if (AskPoint(true, false, x, y, z))
                ScaleMirrorSelectedClick(x, y);
        } else {
            TInpScaleForm form(this);
            form.Scale = 100;
            // ViewScaleX is the divisor below, so a zero scale ends here. With ViewScaleX at 2, an
            // entry of 100 gives 50 world units, which are 100 pixels and so a factor of 1.
            if (ShowModal(form) != QDialog::Accepted || form.Scale == Undefined || FGrx->ViewScaleX == 0)
                return;
            // The world length that shows as the percentage in pixels: the
            // command divides the pixel distance by 100.
            ScaleMirrorSelectedClick(Pnt[0].xi + form.Scale / FGrx->ViewScaleX, Pnt[0].yi);
        }
        break;
    case 110:
    case 111:
        // Only one coordinate is used: entering (5, 7) passes (0, 7) for 110 and (5, 0) for 111.
        // Before the first point nothing is asked.
        if (InsertPhase != -1 && AskPoint(false, false, x, y, z))
            ScaleMirrorSelectedClick(_MouseFunc == 110 ? 0 : x, _MouseFunc == 110 ? y : 0);
        break;
    case 301:
    case 400:
    case 401: PlacementInput(); break;
    default: break;
    }
    if (FGrx)
        FGrx->ChangeWorld();
}

// Takes typed values for the item being inserted. The special cases come first (circle radius,
// circular road, road vertex radius) and each returns even when cancelled, so the plain point at
// the end is never asked after them. Needs FGrx, which PanelClick tests before it calls
// PanelInput.
void TOrizForm::PlacementInput()
{
    TCurrentData& d = FGrx->CurrentData;
    TGrxItem* item = FGrx->CurrentItem();
    auto* road = dynamic_cast<TRoad*>(item);
    if (dynamic_cast<TDrawingCircle*>(item) && d.PrePhase == 0 && d.PreMode == 3) {
        // A single number travels as the first coordinate, with Undefined as the second.
        if (const auto r = AskNumber("Αλλαγή ακτίνας", "Δώστε νέα ακτίνα", ""))
            InsertItemPoint(*r, Undefined);
        return;
    }
    if (road && d.PrePhase == 1 && d.PreMode == 5) {
        // The ring of a circular road from its centre to the pointer.
        const double r = std::hypot(MouseX - d.PrePnt[0].X, MouseY - d.PrePnt[0].Y);
        d.PrePnt[1] = {MouseX, MouseY};
        TInpRoundRoadForm form(this);
        form.FillFormData(r, *road);
        if (ShowModal(form) != QDialog::Accepted)
            return;
        form.StoreFormData(*road);
        // ExtraData points at the road's own options, not at a copy. StoreFormData has to come
        // first so that InsertItemPoint finds the values just entered.
        d.ExtraData = &road->GradeOptions;
        InsertItemPoint(r, Undefined);
        return;
    }
    if (road && d.SelMode2 == 1) {
        if (const auto r = AskNumber("Αλλαγή ακτίνας κορυφής", "Δώστε νέα ακτίνα", "100"))
            TakePoint(*r, Undefined);
        return;
    }
    auto* element = dynamic_cast<TTerrainElementItem*>(item);
    const bool terrainPoint = element && element->Kind == TTerrainElementKind::tePoint;
    double x, y, z;
    if (!AskPoint(true, terrainPoint, x, y, z))
        return;
    InsertItemPoint(x, y);
    // The item is looked up again because InsertItemPoint may have changed the current one. The
    // height is set only now, and only on a valid terrain point.
    element = dynamic_cast<TTerrainElementItem*>(FGrx->CurrentItem());
    if (element && element->Kind == TTerrainElementKind::tePoint && element->Valid())
        element->Terrain.GetPoint(element->Index).SetZ(element->Terrain, z);
}

}  // namespace vialtro

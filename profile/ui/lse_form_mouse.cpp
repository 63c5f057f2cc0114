// What the mouse does in the profile window: panning, the zoom and selection
// boxes, hover, picking, the start of the edits of profile items, the
// position texts and the numeric input of a running command.
#include "profile/ui/lse_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/print/printing_page.h"
#include "ui/cursors.h"
#include "ui/docking/dock_common.h"
#include "ui/controls/numeric_edit.h"
#include "ui/workwindow/input_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

// Turns mouse events in the profile window into hover texts, selections, previews and points of
// the running command. The number in _MouseFunc decides what a move or a release does, with 0
// meaning that no command runs. A move stores the world position in MouseX and MouseY and updates
// the preview; a release snaps the pointer again and passes the point to the command's click
// method. PanelClick takes typed numbers to the same click methods, so both ways of input share
// one path. Panels, panning and boxes are served before the command, and an event they consume
// goes no further.
std::string Fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Every number box of an input dialog holds a number; else the refusal is
// said and the caller changes nothing.
bool Accepted(TLseForm& Form, QDialog& Dialog)
{
    if (Form.ShowModal(Dialog) != QDialog::Accepted)
        return false;
    for (QLineEdit* edit : Dialog.findChildren<QLineEdit*>()) {
        // Hidden boxes are not part of the question asked, so their content must not cause a
        // refusal.
        if (edit->isHidden())
            continue;
        double v = 0;
        const std::string text = edit->text().toStdString();
        // ParseEditNumber answers 0 for a readable number; isfinite also turns away infinities and
        // NaN, which would spoil coordinates.
        if (text.empty() || ParseEditNumber(text, v) != 0 || !std::isfinite(v)) {
            ShowMessageBox(TranslateText("Δεν δώσατε πραγματικό αριθμό."), TMsgKind::Error);
            return false;
        }
    }
    return true;
}

}  // namespace

void TLseForm::PolyraControlMouseDown(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseDown(E);
    const QPoint p = E->position().toPoint();
    // The press position is kept in pixels, before HandleMouseDown acts on it.
    PressPos = p;
    HandleMouseDown(E->button(), p.x(), p.y());
}

// Heights are shown only in modes 0 and 1, and the difference only where the ground has a height
// at X. A pointer at 105 over ground at 102.5 gives a difference of 2.5; below the ground it is
// negative.
std::string TLseForm::PointerText(double X, double Y)
{
    std::string s = TranslateText("Χ.Θ.") + "=" + ChainageText(X);
    if (Lse && (Lse->LseMode == 0 || Lse->LseMode == 1)) {
        s += "  H=" + HeightText(Y);
        double g = 0;
        if (GroundHeightAt(X, g))
            s += "  " + TranslateText("Δh") + "=" + HeightText(Y - g);
    }
    return s;
}

// Gives position, height over the ground and the slopes in percent to the neighbours of the
// dragged vertex. With the previous vertex at (100, 50), the pointer at (150, 51) and the next at
// (250, 50), the slopes are 100*1/50 = 2 and 100*(-1)/100 = -1.
std::string TLseForm::GradeLineText(double X, double Y)
{
    auto* grade = dynamic_cast<TPolyLine*>(FGrx->CurrentItem());
    std::string s = PositionText(X, Y) + "  ";
    double g = 0;
    if (GroundHeightAt(X, g))
        s += TranslateText("Δh") + "=" + HeightText(Y - g) + "  ";
    const int i = FGrx->CurrentData.Item;
    const int64_t n = grade ? grade->PIList.Count() : 0;
    // Testing i - 1 lets i equal the vertex count, as for a point added after the last one; it
    // then has an incoming slope only.
    if (grade && i > 0 && i - 1 < n) {
        const TLsePolyPI& prev = *grade->PIList[i - 1];
        // Equal chainages would divide by zero, so a vertical leg shows no slope.
        if (X != prev.x)
            s += SlopeText(100 * (Y - prev.y) / (X - prev.x)) + "%" + "  ";
    }
    if (grade && i >= 0 && i < n - 1) {
        const TLsePolyPI& next = *grade->PIList[i + 1];
        if (next.x != X)
            s += SlopeText(100 * (next.y - Y) / (next.x - X)) + "%";
    }
    return s;
}

std::string ShownLineName(const std::string& Name)
{
    // A profile keeps its lines' names as they were given, the default ones
    // ("Πολυγωνική", "Φυσικό Έδαφος", "Πολυγωνική 2") in the language of the
    // program that named them: those read through the table, a name of the
    // user's own as it stands.
    if (std::string t = TranslateText(Name); t != Name)
        return t;
    // A name such as "Πολυγωνική 2" is split at its last space: the base is translated and " 2" is
    // put back with its space. Without digits alone after that space, as in "Πολυγωνική 2α", the
    // name stays whole.
    const size_t space = Name.find_last_of(' ');
    if (space == std::string::npos || space + 1 >= Name.size() ||
        Name.find_first_not_of("0123456789", space + 1) != std::string::npos)
        return Name;
    const std::string base = Name.substr(0, space);
    const std::string t = TranslateText(base);
    return t == base ? Name : t + Name.substr(space);
}

std::string TLseForm::NameOf(TGrxItem& Item, double X, double Y)
{
    TFloatData data;
    // The distance itself is not used; the call is made for data, which ObjectName needs to name
    // the part under the pointer.
    Item.DistFromItem(X, Y, data);
    std::string name = ShownLineName(Item.ObjectName(false, data));
    if (auto* drawing = dynamic_cast<TDrawingItem*>(&Item))
        if (TDrawingLayer* layer = drawing->Layer())
            name += " [" + layer->Name + "]";
    return name;
}

void TLseForm::HoverHitTest(double X, double Y)
{
    // The larger of the two axis tolerances is taken, as the pick distance can differ between the
    // axes.
    const double tolerance = std::max(FGrx->MouseClickNearX, FGrx->MouseClickNearY);
    TGrxItem* hot = nullptr;
    TFloatData data;
    // The current item is tried first, so it keeps the hover even where another item lies nearer.
    if (TGrxItem* current = FGrx->CurrentItem(); current && std::fabs(current->DistFromItem(X, Y, data)) < tolerance)
        hot = current;
    else
        hot = FGrx->FindItemNear(X, Y, tolerance, data);
    if (!hot) {
        ClearMsg(2);
        return;
    }
    ShowHoverName(NameOf(*hot, X, Y));
    PolyraControl->setCursor(ScreenCursor(7));
}

void TLseForm::PolyraControlMouseMove(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseMove(E);
    if (!FGrx)
        return;
    const QPoint p = E->position().toPoint();
    double x, y;
    // The world position is stored before any early return, so it is up to date even when a panel
    // or a pan takes the move.
    FGrx->PixelToWorld(p.x(), p.y(), x, y);
    MouseX = x;
    MouseY = y;
    UpdateCursor();
    if (HandlePanelMove(p.x(), p.y()))
        return;
    if (TrackPanAndBox(p, E->buttons(), E->modifiers()))
        return;
    switch (_MouseFunc) {
    case 0:
        HoverHitTest(x, y);
        AddMsg(PointerText(x, y), 0);
        break;
    case 101: AddMsg(PointerText(x, y), 0); break;
    case 102: FollowBoxCorner(x, y, PositionText(ZoomBox.X1, ZoomBox.Y1) + ") --> " + PositionText(x, y) + ")"); break;
    case 105:
        FollowBoxCorner(x, y,
                        "(X=" + Fixed2(ZoomBox.X1) + "  " + "Y=" + Fixed2(ZoomBox.Y1) + ") --> " + "(X=" + Fixed2(x) +
                            "  " + "Y=" + Fixed2(y) + ")");
        break;
    case 106:
    case 107:
    case 108:
    case 110:
    case 111:
    case 170:
    case 109:
    case 171: {
        // The tools follow the snapped pointer; paste and copy with a
        // reference point snap without extensions.
        double sx, sy;
        // This must match the snapping on release, or the point set would differ from the one
        // previewed: command 109 snaps without extensions in both places.
        SnapPointer(x, y, sx, sy, _MouseFunc != 109 && _MouseFunc != 171);
        // The snapped point replaces the raw one, so the dialogs of PanelClick open with the
        // coordinates shown.
        MouseX = sx;
        MouseY = sy;
        // The previews end at the pointer; the copy's base point is its
        // own marker.
        if (_MouseFunc == 171) {
            Pnt[0] = TRealPoint{sx, sy};
        } else {
            DownPos.X = sx;
            DownPos.Y = sy;
        }
        AddMsg(PositionText(sx, sy), 0);
        DrawPreviewFrame();
        break;
    }
    case 400:
    case 401: {
        double sx, sy;
        SnapPointer(x, y, sx, sy);
        if (TGrxItem* current = FGrx->CurrentItem()) {
            // The preview is drawn over the cached world.
            if (dynamic_cast<TPolyLine*>(current)) {
                const auto move = [&] {
                    // With SelMode 10 the text is left alone, while the preview below still moves.
                    if (FGrx->CurrentData.SelMode != 10)
                        AddMsg(GradeLineText(sx, sy), 0);
                    current->PreInsert(sx, sy, false);
                };
                // Only the part of the window where the preview changed is
                // painted again.
                TGrxLse::TPixelRect dirty;
                // Three cases: without a dragged preview the item just moves; if the partial
                // redraw is refused, the whole window is painted; otherwise only the changed
                // rectangle is, and an empty one paints nothing.
                if (!FGrx->DraggedPreview())
                    move();
                else if (!FGrx->MoveDraggedPreview(move, dirty))
                    PolyraControl->update();
                else if (!dirty.Empty())
                    PolyraControl->update(QRect(QPoint(dirty.X1, dirty.Y1), QPoint(dirty.X2, dirty.Y2)));
            } else {
                AddMsg(PointerText(x, y), 0);
                ActionFloat(sx, sy);
            }
        }
        break;
    }
    default: break;
    }
}

// Does nothing unless an item is being inserted, so it may be called on any move.
void TLseForm::ActionFloat(double x, double y)
{
    TGrxItem* drawn = FGrx ? FGrx->InsertedItem() : nullptr;
    if (!drawn)
        return;
    AddMsg(PositionText(x, y), 0);
    drawn->PreInsert(x, y, false);
}

bool TLseForm::StartEdit(TGrxItem& Item, Qt::KeyboardModifiers Shift)
{
    // Distribution lines choose their own kind from Shift, so they are tried before the general
    // list.
    if (StartDistrLineEdit(Item, Shift.testFlag(Qt::ShiftModifier)))
        return true;
    int32_t kind = 0;
    const char* caption = nullptr;
    // In mode 1 only pages and flags can be moved; other items return false here and never reach
    // the tests for modes with a profile drawing.
    if (Lse && Lse->LseMode == 1) {
        if (dynamic_cast<profileprint::TPrintingPage*>(&Item)) {
            // A page moves up or down only.
            kind = 3;
            caption = "Μετακίνηση σελίδας";
        } else if (dynamic_cast<TPIFlag*>(&Item)) {
            kind = 1;
            caption = "Μετακίνηση σημαίας πολυγωνικής";
        } else {
            return false;
        }
    } else if (dynamic_cast<TMandatoryPoint*>(&Item)) {
        kind = 2;
        caption = "Μετακίνηση υποχρεωτικού σημείου";
    } else if (dynamic_cast<TLseTexniko*>(&Item)) {
        kind = 2;
        caption = "Μετακίνηση τεχνικού";
    } else if (dynamic_cast<TMhkoLine*>(&Item)) {
        kind = 1;
        caption = "Μετακίνηση σημείου μηκοτομής";
    } else if (dynamic_cast<TPolyLine*>(&Item)) {
        kind = 1;
        caption = "Μετακίνηση σημείου πολυγωνικής";
    } else if (dynamic_cast<TDrawingLine*>(&Item)) {
        kind = 3;
        caption = "Μετακίνηση σημείου γραμμής";
    } else if (auto* circle = dynamic_cast<TDrawingCircle*>(&Item)) {
        kind = circle->Closed ? 5 : 4;
        caption = circle->Closed ? "Μετακίνηση σημείου κύκλου" : "Μετακίνηση σημείου κυκλικού τόξου";
    } else if (auto* ellipse = dynamic_cast<TDrawingEllipse*>(&Item)) {
        kind = ellipse->Closed ? 4 : 5;
        caption = ellipse->Closed ? "Μετακίνηση σημείου έλλειψης" : "Μετακίνηση σημείου τόξου έλλειψης";
    } else if (dynamic_cast<TDrawingString*>(&Item)) {
        kind = 1;
        caption = "Μετακίνηση κειμένου";
    } else if (dynamic_cast<TDrawingImage*>(&Item)) {
        kind = 1;
        caption = "Μετακίνηση εικόνας";
    } else {
        return false;
    }
    // Command 400 is set first, so later moves and releases reach the insertion branches, and kind
    // tells BeginInsertItem how the item takes its points.
    SetMouseFunc(400);
    BeginInsertItem(kind, TranslateText(caption));
    return true;
}

// A plain click selects an item, and a further click on the same current item starts its edit.
// Ctrl adds or removes items and never starts an edit.
void TLseForm::LeftClickModeZero(double X, double Y, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift & Qt::ControlModifier;
    TGrxLse& g = *FGrx;
    SetMouseFunc(0);
    const double tolerance = std::max(g.MouseClickNearX, g.MouseClickNearY);
    TGrxItem* item = nullptr;
    TFloatData data;
    TGrxItem* current = g.CurrentItem();
    if (current && current->IsOnItem(X, Y, tolerance))
        item = current;
    else
        item = g.FindItemNear(X, Y, tolerance, data);
    if (!item) {
        // A Ctrl click that misses keeps the selection, so a set being gathered is not lost.
        if (ctrl)
            return;
        // On empty ground the first click only clears the selection; a box can start only when
        // nothing was selected.
        if (g.SelectedCount() > 0) {
            IdleAction();
            g.ClearSelected();
            SelectionChanged();
        } else if (MouseStat == 3) {
            // Both corners begin at the click, so the box has no size until the pointer moves.
            ZoomBox.X1 = ZoomBox.X2 = X;
            ZoomBox.Y1 = ZoomBox.Y2 = Y;
            SetMouseFunc(105);
        }
        return;
    }
    // A sole current item stays selected here, since clearing it would make the second click look
    // like a first one.
    if (!ctrl && (item != current || g.SelectedCount() > 1)) {
        IdleAction();
        g.ClearSelected();
        SelectionChanged();
    }
    // Deselecting returns at once, or the selection step below would select the item again.
    if (ctrl && item->GetSelected()) {
        IdleAction();
        item->DeselectItem();
        MouseStat = 0;
        UpdateCursor();
        g.ChangeWorld();
        SelectionChanged();
        return;
    }
    // A page answers no second click of its own: clicking the current page
    // again moves it.
    const bool again = item->SelectItemAt(X, Y) || (item == current && dynamic_cast<profileprint::TPrintingPage*>(item));
    g.ChangeWorld();
    SelectionChanged();
    // SelectItemAt may have changed the current item, so it is compared afresh before an edit
    // starts.
    if (ctrl || item != g.CurrentItem() || !again)
        return;
    // The click position is set before StartEdit, so the edit begins from this point and not from
    // an earlier press.
    DownPos.X = X;
    DownPos.Y = Y;
    StartEdit(*item, Shift);
}

void TLseForm::PolyraControlMouseUp(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseUp(E);
    ActivityTimestamp = DockTickCount();
    if (!FGrx) {
        MouseStat = 0;
        return;
    }
    const QPoint p = E->position().toPoint();
    double x, y;
    FGrx->PixelToWorld(p.x(), p.y(), x, y);
    MouseX = x;
    MouseY = y;
    const bool right = E->button() == Qt::RightButton, left = E->button() == Qt::LeftButton;
    if (HandlePanelDrop(p.x(), p.y()))
        return;
    if (MouseStat == 1) {
        // The press panned: the release ends the pan only.
        MouseStat = 0;
        UpdateCursor();
        return;
    }
    const auto cancel = [this] {
        SetMouseFunc(0);
        ClearMsg(-1);
        FGrx->ClearExtMarks();
    };
    // A finished zoom or selection box uses up the release, so it is not also taken as a click.
    if (ReleaseBox(left, x, y, E->modifiers())) {
        MouseStat = 0;
        UpdateCursor();
        return;
    }
    switch (_MouseFunc) {
    case 0:
        if (left) {
            LeftClickModeZero(x, y, E->modifiers());
        } else if (right) {
            CreateAndShowPopupMenu(x, y);
            // A menu command may have closed the window; nothing more is then touched, not even
            // the cursor.
            if (Closing)
                return;
        }
        break;
    case 106:
    case 107:
    case 108:
    case 110:
    case 111:
        if (left) {
            double sx, sy;
            SnapPointer(x, y, sx, sy);
            // Commands 108, 110 and 111 share the last method, which therefore has to tell them
            // apart by _MouseFunc.
            if (_MouseFunc == 106)
                MoveSelectedClick(sx, sy);
            else if (_MouseFunc == 107)
                RotateSelectedClick(sx, sy);
            else
                ScaleMirrorSelectedClick(sx, sy);
            FGrx->ChangeWorld();
        } else {
            cancel();
        }
        break;
    case 109:
        if (left) {
            double sx, sy;
            // Snaps without extensions, as the move did, so the paste lands where the preview
            // showed it.
            SnapPointer(x, y, sx, sy, false);
            PasteAt(sx, sy);
        } else {
            SetMouseFunc(0);
        }
        ClearMsg(-1);
        break;
    case 170:
        if (left) {
            MeasurePointAt(x, y);
        } else {
            cancel();
        }
        break;
    case 400:
    case 401:
        if (left) {
            double sx, sy;
            SnapPointer(x, y, sx, sy);
            InsertItemPoint(sx, sy);
            FGrx->ChangeWorld();
        } else if (right) {
            EndInsertItem();
        }
        break;
    default: break;
    }
    MouseStat = 0;
    UpdateCursor();
}

// On panel 1 the running command takes typed numbers through a dialog, and a refused entry changes
// nothing. The base class gets the click in every case.
void TLseForm::PanelClick(int32_t Panel)
{
    if (Panel == 1 && FGrx) {
        switch (_MouseFunc) {
        case 106: {
            TInpXYCForm form(this);
            form.X = MouseX;
            form.Y = MouseY;
            if (Accepted(*this, form)) {
                // Before the first point is given, a relative entry first sends (0, 0) as the
                // base, so typed values 5 and 2 act as the displacement from it.
                if (InsertPhase == -1 && form.chkRel->isChecked()) {
                    MoveSelectedClick(0, 0);
                }
                MoveSelectedClick(form.X, form.Y);
            }
            break;
        }
        case 108:
            if (InsertPhase == -1) {
                TInpXYForm form(this);
                form.X = MouseX;
                form.Y = MouseY;
                if (Accepted(*this, form))
                    ScaleMirrorSelectedClick(form.X, form.Y);
            } else {
                TInpScaleForm form(this);
                form.Scale = 100;
                if (Accepted(*this, form)) {
                    double bx, by;
                    // The typed scale becomes a distance in pixels: 100 gives the point 100 pixels
                    // to the left of DownPos at the same height. Going through pixels makes the
                    // result independent of the zoom.
                    FGrx->WorldToPixel(DownPos.X, DownPos.Y, bx, by);
                    double wx, wy;
                    FGrx->PixelToWorld(bx - form.Scale, by, wx, wy);
                    ScaleMirrorSelectedClick(wx, DownPos.Y);
                }
            }
            break;
        case 110:
        case 111:
            if (InsertPhase == 0) {
                TInpXYForm form(this);
                form.X = MouseX;
                form.Y = MouseY;
                if (Accepted(*this, form)) {
                    // Each command uses one typed coordinate, 110 the Y and 111 the X; the other
                    // is passed as 0.
                    if (_MouseFunc == 110)
                        ScaleMirrorSelectedClick(0, form.Y);
                    else
                        ScaleMirrorSelectedClick(form.X, 0);
                }
            }
            break;
        case 400:
        case 401: {
            TInpXYCForm form(this);
            form.X = MouseX;
            form.Y = MouseY;
            if (Accepted(*this, form)) {
                if (!form.chkRel->isChecked()) {
                    InsertItemPoint(form.X, form.Y);
                } else {
                    // PreState serves as an index into MLines and is checked against both ends,
                    // and the line must have points before its first one is read.
                    const int source = FGrx->CurrentData.PreState;
                    if (dynamic_cast<TMhkoLine*>(FGrx->CurrentItem()) && Lse && source >= 0 &&
                        source < Lse->MLines.Count() && !Lse->MLines[source]->Points.Empty())
                        InsertItemPoint(MouseX + form.X, Lse->MLines[source]->Points.First()->y + form.Y);
                    else
                        InsertItemPoint(MouseX + form.X, MouseY + form.Y);
                }
                FGrx->ChangeWorld();
            }
            break;
        }
        default: break;
        }
    }
    TCommonForm::PanelClick(Panel);
}

}  // namespace vialtro

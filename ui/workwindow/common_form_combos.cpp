// The style tool bar of a work window: four owner-drawn combos that show
// and change the colour, line type, line width and drawing layer of the
// selection through the property editors the selection registered in the
// inspector, each change one undo block.
#include "ui/workwindow/common_form.h"

#include "graphics/drawing.h"
#include "graphics/line_type.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "ui/controls/drawing_tables.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/propgrid/qt_prop_canvas.h"
#include "ui/window_helpers.h"
#include "properties/inspector_presenter.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>

namespace vialtro {

// One shared set of property classes, built on the first call. StyleComboEditor reads it anew on
// each call, so a class filled in later takes effect without rebuilding the combos, and a class
// left null gives its combo no editor.
TStyleComboClasses& StyleComboClasses()
{
    static TStyleComboClasses classes;
    return classes;
}

namespace {

// Each item of a combo drawn by the combo's editor, value i of its list.
class TStyleComboDelegate : public QStyledItemDelegate {
public:
    TStyleComboDelegate(TCommonForm& Form, int32_t Which, QObject* Parent)
        : QStyledItemDelegate(Parent), FForm(Form), FWhich(Which)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FForm.StyleComboDrawItem(FWhich, *p, index.row(), option.rect, option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The line type combo (1) gets rows of 24 pixels, the other three 18.
        return {option.rect.width(), FWhich == 1 ? 24 : 18};
    }

private:
    TCommonForm& FForm;
    int32_t FWhich;
};

void Blank(QComboBox* combo, size_t count)
{
    // Clearing and adding items moves the current index, so signals stay blocked until the list is
    // complete.
    const QSignalBlocker block(combo);
    combo->clear();
    // The rows carry no text because the delegate paints them through the property editor. Only
    // their number matters: row i stands for value i of the editor's list.
    for (size_t i = 0; i < count; ++i)
        combo->addItem(QString());
}

}  // namespace

void TCommonForm::BuildStyleCombos()
{
    SxComboToolbar = new QToolBar(this);
    SxComboToolbar->setObjectName("SxComboToolbar");
    SxComboToolbar->hide();
    // The position in this array is the combo's number everywhere: 0 colour, 1 line type, 2 line
    // width, 3 layer. StyleCombo and StyleComboEditor list theirs in the same order, so a change
    // here must be made in all of them.
    QComboBox** combos[] = {&sxColorCombo, &sxLnTypeCombo, &sxPaxosCombo, &sxLayerCombo};
    const char* names[] = {"sxColorCombo", "sxLnTypeCombo", "sxPaxosCombo", "sxLayerCombo"};
    for (int32_t i = 0; i < 4; ++i) {
        if (i > 0)
            SxComboToolbar->addSeparator();
        auto* combo = new QComboBox(SxComboToolbar);
        combo->setObjectName(names[i]);
        combo->setMinimumWidth(i == 3 ? 140 : 110);
        combo->setItemDelegate(new TStyleComboDelegate(*this, i, combo));
        // Qt sends activated only for a choice of the user, so setting the index from code does
        // not come back as a change of the selection.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, i] { StyleComboChange(i); });
        SxComboToolbar->addWidget(combo);
        *combos[i] = combo;
    }
}

TObjectInspector* TCommonForm::StyleInspector()
{
    TInspector2Form* inspector = GetInspectorForm();
    return inspector ? &inspector->Presenter().Reader.ObjectInspector : nullptr;
}

// Gives null when there is no inspector, the number is outside 0 to 3, the class is not set or the
// inspector finds no editor of that class. The callers take null as a combo with nothing to edit.
TPropertyEditor* TCommonForm::StyleComboEditor(int32_t Which)
{
    const TStyleComboClasses& c = StyleComboClasses();
    const TPropertyClass classes[] = {c.Color, c.LineType, c.LineWidth, c.Layer};
    TObjectInspector* oi = StyleInspector();
    if (!oi || Which < 0 || Which > 3 || !classes[Which])
        return nullptr;
    return oi->PropertyEditorByType(classes[Which]);
}

QComboBox* TCommonForm::StyleCombo(int32_t Which) const
{
    QComboBox* combos[] = {sxColorCombo, sxLnTypeCombo, sxPaxosCombo, sxLayerCombo};
    return Which >= 0 && Which < 4 ? combos[Which] : nullptr;
}

void TCommonForm::FillStyleCombos()
{
    PrepareColorCombo(sxColorCombo, true);
    // One row more than there are line types, and the same for the widths below. The layer combo
    // has exactly one row per layer, and none without a drawing.
    Blank(sxLnTypeCombo, static_cast<size_t>(LineTypeCount()) + 1);
    TDrawing* drawing = GetDrawing();
    Blank(sxLayerCombo, drawing ? static_cast<size_t>(drawing->Count()) : 0);
    Blank(sxPaxosCombo, LineWidths.size() + 1);
}

void TCommonForm::UpdateStyleCombos()
{
    for (int32_t i = 0; i < 4; ++i) {
        QComboBox* combo = StyleCombo(i);
        TPropertyEditor* e = StyleComboEditor(i);
        const QSignalBlocker block(combo);
        combo->setEnabled(e != nullptr);
        // Index -1 leaves a combo without an editor showing no value.
        combo->setCurrentIndex(e ? e->GetListIndex() : -1);
    }
}

void TCommonForm::StyleComboChange(int32_t Which)
{
    if (!Project)
        return;
    QComboBox* combo = StyleCombo(Which);
    if (Which == 3 && combo->currentIndex() < 0)
        return;
    TPropertyEditor* e = StyleComboEditor(Which);
    if (e) {
        // The text of the chosen row comes from the editor's own list, since the combo's items are
        // empty.
        const std::string value = e->GetListValue(combo->currentIndex());
        // One undo block for the whole selection.
        const bool set = e->SetValue(value, GetUndo());
        if (Which == 0) {
            // A colour that was accepted can change the list of colours, so the list is built
            // again and the current row is asked from the editor. The row the user picked may no
            // longer be the right one.
            if (set)
                PrepareColorCombo(sxColorCombo, true);
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(e->GetListIndex());
        }
    }
    if (Which == 3)
        ViewStateSet();
    // The inspector is filled again even when no editor was found or the value was refused, so it
    // shows what the selection really holds.
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->Refill();
}

void TCommonForm::StyleComboDrawItem(int32_t Which, QPainter& Painter, int32_t Index, const QRect& Rect, bool Selected)
{
    if (!Project && Which != 3)
        return;
    Painter.fillRect(Rect, QApplication::palette().color(Selected ? QPalette::Highlight : QPalette::Base));
    if (TPropertyEditor* e = StyleComboEditor(Which)) {
        TQtPropCanvas canvas(Painter);
        // QRect's right and bottom are the last pixels inside, while the edges passed here lie one
        // past them: left 10 and width 100 give right() 109, passed as 110.
        e->ListDrawValue(Index, canvas, TPropRect{Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1},
                         Selected, true);
    }
}

}  // namespace vialtro

#include "ui/inspector/inspector_grid_view.h"

#include "properties/general_property.h"
#include "properties/inspector_presenter.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "properties/value_kinds.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/property_button_images.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace vialtro {

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);

class TEditorKeys : public QObject {
public:
    TEditorKeys(TInspectorGridView* view, std::function<bool(QKeyEvent*)> handler)
        : QObject(view), FHandler(std::move(handler))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        return e->type() == QEvent::KeyPress && FHandler(static_cast<QKeyEvent*>(e));
    }

private:
    std::function<bool(QKeyEvent*)> FHandler;
};

// The entries of a drawn list (colours, line types, patterns ...) drawn by
// their editor, each as high as the editor's list rows.
class TDrawnListDelegate : public QStyledItemDelegate {
public:
    TDrawnListDelegate(TPropertyEditor*& editor, QObject* parent) : QStyledItemDelegate(parent), FEditor(editor) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!FEditor || !(FEditor->GetAttributes() & paCustomDrawValue)) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QRect& r = option.rect;
        TQtPropCanvas canvas(*p);
        canvas.FillRect(TPropRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                        canvas.SystemColor(selected ? TPropSystemColor::Highlight : TPropSystemColor::Window));
        FEditor->ListDrawValue(index.row(), canvas, TPropRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                               selected, true);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!FEditor || !(FEditor->GetAttributes() & paCustomDrawValue))
            return QStyledItemDelegate::sizeHint(option, index);
        return {option.rect.width(), FEditor->ListHeight()};
    }

private:
    TPropertyEditor*& FEditor;
};

}  // namespace

TInspectorGridView::TInspectorGridView(QWidget* parent)
    : QWidget(parent), FLine(new QLineEdit(this)), FList(new QComboBox(this)), FButton(new QToolButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    FLine->hide();
    FList->hide();
    FButton->hide();
    FButton->setText("…");
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QToolButton::clicked, this, [this] {
        if (!Presenter)
            return;
        const bool committed = Presenter->EditButtonClick();
        Sync();
        if (committed && OnCommitted)
            OnCommitted();
    });
    FLine->setFrame(false);
    auto* keys = new TEditorKeys(this, [this](QKeyEvent* e) {
        FSeenKey = e;
        return HandleKey(e);
    });
    FLine->installEventFilter(keys);
    FList->installEventFilter(keys);
    connect(FLine, &QLineEdit::returnPressed, this, [this] { CommitCell(); });
    connect(FLine, &QLineEdit::editingFinished, this, [this] { CommitCell(); });
    connect(FList, &QComboBox::activated, this, [this](int) { CommitCell(); });
    FList->setItemDelegate(new TDrawnListDelegate(FListEditor, FList));
}

QRect TInspectorGridView::RowRect(int row) const
{
    int top = 0;
    for (int r = 0; r < row; ++r)
        top += Rows.RowHeight(r);
    return QRect(0, top, width(), row < Rows.GetRowCount() ? Rows.RowHeight(row) : 0);
}

int TInspectorGridView::RowAt(int y) const
{
    int top = 0;
    for (int r = 0; r < Rows.GetRowCount(); ++r) {
        const int h = Rows.RowHeight(r);
        if (y >= top && y < top + h)
            return r;
        top += h;
    }
    return -1;
}

QWidget* TInspectorGridView::Editor() const
{
    if (FLine->isVisible())
        return FLine;
    if (FList->isVisible())
        return FList;
    return nullptr;
}

void TInspectorGridView::Sync()
{
    FSyncing = true;
    FLine->hide();
    FList->hide();
    FButton->hide();
    const int row = Rows.GetRow();
    TPropertyEditor* editor = Presenter && row > 0 ? Presenter->GetPropertyEditor(row) : nullptr;
    if (editor && !editor->GetProperty()->ReadOnly) {
        const QRect r = RowRect(row);
        QRect cell(NameWidth + 1, r.top() + 1, width() - NameWidth - 2, r.height() - 2);
        FEditStart = Presenter->GetEditText(row);
        if (editor->GetAttributes() & paEditDialog) {
            const int side = std::max(1, static_cast<int>(std::lround(16.0 * Presenter->PixelsPerInch / 96.0)));
            FButton->setGeometry(cell.right() + 1 - side, cell.top() + (cell.height() - side) / 2, side,
                                 std::min(side, cell.height()));
            FButton->show();
            cell.setRight(cell.right() - side);
        }
        if (editor->GetAttributes() & paEditList) {
            FListEditor = editor;
            FList->clear();
            editor->GetValues([this](const std::string& v) { FList->addItem(QString::fromStdString(v)); });
            FList->setCurrentIndex(FList->findText(QString::fromStdString(FEditStart)));
            FList->setGeometry(cell);
            FList->show();
        } else {
            FLine->setText(QString::fromStdString(FEditStart));
            FLine->setGeometry(cell);
            FLine->show();
        }
    }
    FSyncing = false;
    update();
}

void TInspectorGridView::CommitCell()
{
    if (FSyncing || !Presenter)
        return;
    QWidget* editor = Editor();
    if (!editor)
        return;
    const std::string text =
        (editor == FLine ? FLine->text() : FList->currentText()).toStdString();
    if (text == FEditStart)
        return;
    FEditStart = text;
    if (!Presenter->CommitEdit(text))
        FEditStart.clear();  // refused: the row's stored value comes back
    Sync();
    if (OnCommitted)
        OnCommitted();
}

void TInspectorGridView::MoveTo(int row)
{
    if (row <= 0 || !Presenter)
        return;
    CommitCell();
    Presenter->SetCurrentRow(row);
    Sync();
    if (OnRowChanged)
        OnRowChanged();
}

bool TInspectorGridView::HandleKey(QKeyEvent* e)
{
    if (!Presenter)
        return false;
    const int row = Rows.GetRow();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool onProperty = row > 0;
    TPropertyEditor* editor = onProperty ? Presenter->GetPropertyEditor(row) : nullptr;
    const TEditorAttributes attrs = editor ? editor->GetAttributes() : 0;
    switch (e->key()) {
    case Qt::Key_Tab:
        MoveTo(Presenter->GetNextSelectableRow(row));
        return true;
    case Qt::Key_Backtab:
        MoveTo(Presenter->GetPrevSelectableRow(row));
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Escape:
        if (onProperty && (attrs & paEditNormal)) {
            Sync();
            return true;
        }
        return false;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (onProperty && !(attrs & paEditNormal)) {
            MoveTo(e->key() == Qt::Key_Home ? Presenter->GetNextSelectableRow(-1)
                                            : Presenter->GetPrevSelectableRow(Rows.GetRowCount()));
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (ctrl) {
            if (onProperty)
                MoveTo(Presenter->GetPrevOwnerSelectableRow(row));
        } else {
            MoveTo(Presenter->GetPrevSelectableRow(row));
        }
        return true;
    case Qt::Key_Down:
        if (ctrl) {
            if (onProperty)
                MoveTo(Presenter->GetNextOwnerSelectableRow(row));
        } else {
            MoveTo(Presenter->GetNextSelectableRow(row));
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (onProperty && ctrl) {
            if (OnStepItem)
                OnStepItem(e->key() == Qt::Key_Right);
            return false;
        }
        if (onProperty && !ctrl && (e->modifiers() & Qt::AltModifier) && !(attrs & paEditNormal) &&
            (attrs & paEditList)) {
            const std::string current = FList->currentText().toStdString();
            FList->setCurrentText(
                QString::fromStdString(Presenter->CycleValue(current, e->key() == Qt::Key_Right)));
            CommitCell();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TInspectorGridView::keyPressEvent(QKeyEvent* event)
{
    // A key the in-place editor left reaches the grid too: it was seen.
    const bool seen = event == FSeenKey;
    FSeenKey = nullptr;
    if (seen || !HandleKey(event))
        QWidget::keyPressEvent(event);
}

void TInspectorGridView::wheelEvent(QWheelEvent* event)
{
    if (Presenter) {
        const int row = Rows.GetRow();
        const int target = event->angleDelta().y() < 0 ? Presenter->GetNextSelectableRow(row)
                                                       : Presenter->GetPrevSelectableRow(row);
        if (target > 0)
            MoveTo(target);
    }
    event->accept();
}

void TInspectorGridView::mousePressEvent(QMouseEvent* event)
{
    const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
    if (event->button() == Qt::LeftButton) {
        const int under = RowAt(y);
        if (const int i = ButtonAt(under, QPoint(x, y)); i >= 0) {
            Rows.GetRowData(under).Buttons[static_cast<size_t>(i)].Pressed = true;
            FPressedRow = under;
            update();
            return;
        }
        if (OnColumnEdge(x) && RowAt(y) > 0) {
            CommitCell();
            FDrag = TDrag::Column;
            return;
        }
        if (const int edge = RowEdgeAt(y); edge > 0) {
            CommitCell();
            FDrag = TDrag::Row;
            FDragRow = edge;
            return;
        }
    }
    const int row = RowAt(y);
    if (row > 0 && Presenter && Presenter->IsSelectableRow(row))
        MoveTo(row);
}

int TInspectorGridView::RowEdgeAt(int y) const
{
    int bottom = 0;
    for (int r = 0; r < Rows.GetRowCount(); ++r) {
        bottom += Rows.RowHeight(r);
        if (std::abs(y - bottom) <= 2)
            return Presenter && Presenter->GetProperty(r) ? r : -1;
    }
    return -1;
}

bool TInspectorGridView::OnColumnEdge(int x) const { return std::abs(x - NameWidth) <= 2; }

int TInspectorGridView::ButtonAt(int row, const QPoint& pt)
{
    if (row <= 0 || row >= Rows.GetRowCount())
        return -1;
    const auto& buttons = Rows.GetRowData(row).Buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TRowDataButton& b = buttons[i];
        if (b.Valid && b.Visible && QRect(b.BoundsLeft, b.BoundsTop, b.BoundsWidth, b.BoundsHeight).contains(pt))
            return static_cast<int>(i);
    }
    return -1;
}

void TInspectorGridView::CheckButtons(const QPoint& pt)
{
    bool changed = false;
    for (int r = 0; r < Rows.GetRowCount(); ++r)
        for (TRowDataButton& b : Rows.GetRowData(r).Buttons) {
            if (!b.Valid || !b.Visible)
                continue;
            const bool in = QRect(b.BoundsLeft, b.BoundsTop, b.BoundsWidth, b.BoundsHeight).contains(pt);
            if (b.Pressed && !in) {
                b.Pressed = false;
                changed = true;
            }
            if (b.Hot != in) {
                b.Hot = in;
                changed = true;
            }
        }
    if (changed)
        update();
}

QString TInspectorGridView::HintAt(const QPoint& pt)
{
    const int row = RowAt(pt.y());
    if (row < 0 || !Presenter)
        return {};
    TRowData& data = Rows.GetRowData(row);
    if (data.Tag == rdProperty) {
        FLastHintElement = data.ObjectProperty;
        return QString::fromStdString(Presenter->RowHint(row));
    }
    const int i = ButtonAt(row, pt);
    if (i < 0 || !data.Buttons[static_cast<size_t>(i)].Hot)
        return {};
    FLastHintElement = &data.Buttons[static_cast<size_t>(i)];
    return QString::fromStdString(data.Buttons[static_cast<size_t>(i)].Hint);
}

void TInspectorGridView::leaveEvent(QEvent* event)
{
    CheckButtons(QPoint(-1, -1));
    QToolTip::hideText();
    FLastHintElement = nullptr;
    QWidget::leaveEvent(event);
}

void TInspectorGridView::mouseMoveEvent(QMouseEvent* event)
{
    const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
    if (FDrag == TDrag::None) {
        CheckButtons(QPoint(x, y));
        const void* before = FLastHintElement;
        const QString hint = HintAt(QPoint(x, y));
        if (hint.isEmpty()) {
            QToolTip::hideText();
            FLastHintElement = nullptr;
        } else if (FLastHintElement != before) {
            QToolTip::showText(mapToGlobal(QPoint(x, y)), hint, this);
        }
    }
    if (FDrag == TDrag::Column) {
        NameWidth = std::clamp(x, 24, std::max(24, width() - 24));
        Sync();
        return;
    }
    if (FDrag == TDrag::Row) {
        update();
        return;
    }
    if (OnColumnEdge(x) && RowAt(y) > 0)
        setCursor(Qt::SplitHCursor);
    else if (RowEdgeAt(y) > 0)
        setCursor(Qt::SplitVCursor);
    else
        unsetCursor();
}

void TInspectorGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (FPressedRow >= 0) {
        const int row = FPressedRow;
        FPressedRow = -1;
        const int i = ButtonAt(row, event->position().toPoint());
        const bool click = i >= 0 && Rows.GetRowData(row).Buttons[static_cast<size_t>(i)].Pressed;
        for (TRowDataButton& b : Rows.GetRowData(row).Buttons)
            b.Pressed = false;
        update();
        if (click && Presenter) {
            // The handler may fill the grid again.
            Presenter->ClickButton(row, i);
            FLastHintElement = nullptr;
            Sync();
            if (OnCommitted)
                OnCommitted();
        }
        return;
    }
    const TDrag drag = FDrag;
    FDrag = TDrag::None;
    if (drag == TDrag::Column) {
        if (OnNameWidthChanged)
            OnNameWidthChanged(NameWidth);
    } else if (drag == TDrag::Row) {
        const int height = static_cast<int>(event->position().y()) - RowRect(FDragRow).top();
        if (height > 0 && height != Rows.RowHeight(FDragRow) && OnRowSized)
            OnRowSized(FDragRow, height);
        update();
    }
}

void TInspectorGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = RowAt(static_cast<int>(event->position().y()));
    if (row <= 0 || row != Rows.GetRow() || !Presenter || !FList->isVisible())
        return;
    FList->setCurrentText(QString::fromStdString(Presenter->CycleValue(FList->currentText().toStdString(), true)));
    CommitCell();
}

void TInspectorGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Sync();
}

namespace {

enum : int { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };

// Silver borders on the cell's edges, each shrinking the cell by a pixel.
void DrawBorders(QPainter& p, QRect& r, int borders)
{
    p.setPen(Silver);
    if (borders & BorderLeft) {
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        r.setLeft(r.left() + 1);
    }
    if (borders & BorderRight) {
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.setRight(r.right() - 1);
    }
    if (borders & BorderTop) {
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        r.setTop(r.top() + 1);
    }
    if (borders & BorderBottom) {
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        r.setBottom(r.bottom() - 1);
    }
}

// Each pixel row (or column) in the colour between start and end.
void FillGradient(QPainter& p, const QRect& r, const QColor& start, const QColor& end, bool horizontal)
{
    if (r.isEmpty())
        return;
    const int from = horizontal ? r.left() : r.top();
    const int to = horizontal ? r.right() + 1 : r.bottom() + 1;
    for (int k = from; k < to; ++k) {
        const double t = static_cast<double>(k - from) / (to - from);
        p.setPen(MixColors(start, end, t));
        if (horizontal)
            p.drawLine(k, r.top(), k, r.bottom());
        else
            p.drawLine(r.left(), k, r.right(), k);
    }
}

const QColor SharedPointerColor(0xE0, 0xA0, 0x50);

}  // namespace

int TInspectorGridView::IndentLevel(int row)
{
    if (row < 0 || row >= Rows.GetRowCount() || !Presenter)
        return 0;
    const TObjectProperty* property = Rows.GetRowData(row).ObjectProperty;
    return property ? std::clamp(property->Level, 0, Presenter->Style.MaxIndentLevel) : 0;
}

QRect TInspectorGridView::DrawIndent(QPainter& p, const QRect& cell, int row, int borders, bool highlighted)
{
    const TInspectorStyle& style = Presenter->Style;
    const int level = IndentLevel(row);
    const int right = cell.left() + TInspectorStyle::IndentStep * level +
                      ((style.VisiblePointers & cpLeft) && style.Flat ? TInspectorStyle::IndentStep : 0);
    p.fillRect(QRect(QPoint(cell.left(), cell.top()), QPoint(right - 1, cell.bottom())), palette().button());
    if ((style.VisiblePointers & cpLeft) && highlighted)
        DrawBitmapInColor(p, right - PropertyButtonSize, cell.top() + (cell.height() - PropertyButtonSize) / 2,
                          PropertyButtonImage(style.PointerStyle == psSingle ? 8 : 10),
                          style.PointerIsShared ? SharedPointerColor : QColor(Qt::black));
    if ((borders & BorderBottom) && row + 1 < Rows.GetRowCount() && Rows.GetRowData(row + 1).ObjectProperty) {
        const int d = level - IndentLevel(row + 1);
        if (d > 0) {
            p.setPen(Silver);
            p.drawLine(right - TInspectorStyle::IndentStep * d, cell.bottom(), right, cell.bottom());
        }
    }
    return QRect(QPoint(right, cell.top()), cell.bottomRight());
}

void TInspectorGridView::DrawButtons(QPainter& p, const QRect& r, TRowData& data)
{
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    const int side = Presenter ? ScaledPixels(16, Presenter->PixelsPerInch) : 16;
    int left = r.right() + 1 - side - 4;
    for (TRowDataButton& b : data.Buttons) {
        if (!b.Visible)
            continue;
        b.BoundsLeft = left;
        b.BoundsTop = r.top() + (r.height() - side) / 2 + 1;
        b.BoundsWidth = b.BoundsHeight = side;
        b.Valid = true;
        b.Hot = QRect(b.BoundsLeft, b.BoundsTop, side, side).contains(mouse);
        const int shift = b.Pressed ? 1 : 0;
        DrawBitmapInColor(p, b.BoundsLeft + shift, b.BoundsTop + shift, PropertyButtonImage(b.IconIndex),
                          QColor::fromRgb(static_cast<QRgb>(b.Hot ? b.ColorHot : b.Color)));
        left -= side + 2;
    }
}

void TInspectorGridView::CalculateRealValueMaxWidths(QPainter& p)
{
    const int count = Rows.GetRowCount();
    for (int r = 0; r < count;) {
        auto* real = dynamic_cast<TRealProperty*>(Rows.GetRowData(r).ObjectProperty);
        if (!real) {
            ++r;
            continue;
        }
        int end = r, widest = -2147483647;
        while (end < count) {
            auto* next = dynamic_cast<TRealProperty*>(Rows.GetRowData(end).ObjectProperty);
            if (!next || next->Level != real->Level)
                break;
            widest = std::max(widest, RealIntegerPartWidth(p, next->GetRealValue(-1)));
            ++end;
        }
        for (int k = r; k < end; ++k)
            Rows.GetRowData(k).RealValueMaxWidth = widest;
        r = end;
    }
}

void TInspectorGridView::GetRequiredColumnWidths(int& reqWidthName, int& reqWidthValue)
{
    // A measuring pass fills the rows' required widths.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    p.setFont(font());
    CalculateRealValueMaxWidths(p);
    reqWidthName = reqWidthValue = -2147483647;
    for (int r = 0; r < Rows.GetRowCount(); ++r) {
        TRowData& data = Rows.GetRowData(r);
        if (!data.ObjectProperty || !Presenter)
            continue;
        const int left = Presenter->Style.IndentWidth(data.ObjectProperty->Level) +
                         Presenter->Style.DeepShift(data.ObjectProperty->Level);
        if (data.Tag == rdPropertyGroup) {
            DrawPropertyGroupName(p, QRect(QPoint(left, 0), QPoint(left - 1, -1)), &data, *data.ObjectProperty,
                                  Presenter->Options.PageMode == pmSinglePage, nsBar);
        } else if (auto* property = dynamic_cast<TGeneralProperty*>(data.ObjectProperty)) {
            DrawPropertyName(p, QRect(QPoint(left, 0), QPoint(left - 1, -1)), &data, *property,
                             !Presenter->Style.ShowHeadings, Presenter->Style.PropertyNameSeparator, false, false);
            if (property->PropertyEditor)
                DrawPropertyEditorValue(p, MeasureOnlyRect(), &data, *property->PropertyEditor,
                                        Presenter->Options.IndicateApproximation,
                                        Presenter->Options.AlignDecimalNumbers);
        }
        reqWidthName = std::max(reqWidthName, data.RowLeft + data.ReqWidthName);
        if (auto* property = dynamic_cast<TGeneralProperty*>(data.ObjectProperty)) {
            int value = data.ReqWidthValue;
            if (property->GetAttributes() & paCustomDrawValue) {
                TQtPropCanvas canvas(p);
                value = property->GetCustomDrawWidth(canvas, TPropRect{0, 0, -1, -1});
                if (value == -1)
                    value = 128;
            }
            reqWidthValue = std::max(reqWidthValue, value);
        }
    }
}

void TInspectorGridView::PaintRow(QPainter& p, int row, bool last)
{
    const QRect r = RowRect(row);
    TRowData& data = Rows.GetRowData(row);
    if (!data.ObjectProperty || !Presenter) {
        // Dummy and spacing rows: the grid's colour, a bottom border but
        // on the last row.
        QRect cell = r;
        p.fillRect(cell, palette().button());
        if (!last)
            DrawBorders(p, cell, BorderBottom);
        return;
    }
    const TInspectorStyle& style = Presenter->Style;
    const TInspectorOptions& options = Presenter->Options;
    const TInspectorColorScheme& colors = InspectorColors();
    auto* property = data.Tag == rdProperty ? dynamic_cast<TGeneralProperty*>(data.ObjectProperty) : nullptr;
    TPropertyEditor* editor = property ? property->PropertyEditor : nullptr;
    const bool current = row == Rows.GetRow();
    QWidget* inPlace = Editor();
    const bool highlighted = current && ((inPlace && inPlace->hasFocus()) || style.KeepHighlight);
    const TEditorAttributes attrs = editor ? editor->GetAttributes() : 0;
    const bool fullWidth = !property || (attrs & paFullWidth);
    const int level = data.ObjectProperty->Level;

    // The background of a property cell of a column (0 name, 1 value).
    const auto fillBackground = [&](const QRect& cell, int column) {
        const QColor* c = colors.CellColors[column];
        p.fillRect(cell, property && property->ReadOnly ? c[2] : (highlighted && style.HighlightCurrentRow ? c[1] : c[0]));
    };
    const auto fillCell = [&](const QRect& cell, int column) {
        if (data.Tag == rdPropertyGroup) {
            const QColor* g = colors.GroupColors[std::clamp(level, 0, 2)];
            FillGradient(p, cell, g[0], g[1], false);
        } else if (!((attrs & paDoNotEraseBackground) && property->CanDraw(property->GetValue(-1)))) {
            fillBackground(cell, column);
        }
    };
    const auto drawValue = [&](const QRect& cell) {
        if (!editor || (current && inPlace))
            return;
        DrawPropertyEditorValue(p, cell, &data, *editor, options.IndicateApproximation, options.AlignDecimalNumbers);
    };

    // Column 0, or the whole row for full-width rows.
    QRect name = fullWidth ? r : QRect(QPoint(r.left(), r.top()), QPoint(NameWidth - 1, r.bottom()));
    const int nameBorders = BorderLeft | BorderRight | BorderBottom;
    name = DrawIndent(p, name, row, nameBorders, highlighted);
    DrawBorders(p, name, nameBorders);
    fillCell(name, 0);
    if (!style.Flat && level > style.MaxIndentLevel)
        name.setLeft(name.left() + (level - style.MaxIndentLevel) * 8);
    if (data.Tag == rdPropertyGroup) {
        DrawPropertyGroupName(p, name, &data, *data.ObjectProperty, options.PageMode == pmSinglePage, nsBar);
        DrawButtons(p, name, data);
        return;
    }
    if (fullWidth) {
        drawValue(name);
        return;
    }
    const bool modified = current && inPlace && FLine->isVisible() && FLine->text().toStdString() != FEditStart;
    DrawPropertyName(p, name, &data, *property, !style.ShowHeadings, style.PropertyNameSeparator, modified,
                     highlighted);
    // Column 1.
    QRect value(QPoint(NameWidth, r.top()), r.bottomRight());
    DrawBorders(p, value, BorderRight | BorderBottom);
    fillCell(value, 1);
    drawValue(value);
}

void TInspectorGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setFont(font());
    CalculateRealValueMaxWidths(p);
    const int count = Rows.GetRowCount();
    for (int r = 0; r < count; ++r)
        PaintRow(p, r, r == count - 1);
    if (FDrag == TDrag::Row) {
        // Where the row's bottom edge goes.
        const int y = mapFromGlobal(QCursor::pos()).y();
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(0, y, width(), y);
    }
}

}  // namespace vialtro

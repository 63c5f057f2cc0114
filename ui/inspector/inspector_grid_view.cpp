#include "ui/inspector/inspector_grid_view.h"

#include "properties/general_property.h"
#include "properties/inspector_presenter.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "ui/inspector/qt_prop_canvas.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace vialtro {

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor NameColor(0xF0, 0xF0, 0xF0);
const QColor ReadOnlyColor(0xF0, 0xF0, 0xF0);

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

}  // namespace

TInspectorGridView::TInspectorGridView(QWidget* parent)
    : QWidget(parent), FLine(new QLineEdit(this)), FList(new QComboBox(this))
{
    setFocusPolicy(Qt::StrongFocus);
    FLine->hide();
    FList->hide();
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
    const int row = Rows.GetRow();
    TPropertyEditor* editor = Presenter && row > 0 ? Presenter->GetPropertyEditor(row) : nullptr;
    if (editor && !editor->GetProperty()->ReadOnly) {
        const QRect r = RowRect(row);
        const QRect cell(NameWidth + 1, r.top() + 1, width() - NameWidth - 2, r.height() - 2);
        FEditStart = Presenter->GetEditText(row);
        if (editor->GetAttributes() & paEditList) {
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
    const int row = RowAt(static_cast<int>(event->position().y()));
    if (row > 0 && Presenter && Presenter->IsSelectableRow(row))
        MoveTo(row);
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

void TInspectorGridView::PaintRow(QPainter& p, int row)
{
    const QRect r = RowRect(row);
    TRowData& data = Rows.GetRowData(row);
    if (!data.ObjectProperty) {
        p.fillRect(r, palette().button());
        return;
    }
    const TInspectorStyle* style = Presenter ? &Presenter->Style : nullptr;
    const int level = data.ObjectProperty->Level;
    const int indent = style ? style->IndentWidth(level) : 0;
    p.fillRect(QRect(r.left(), r.top(), indent, r.height()), palette().button());
    TQtPropCanvas canvas(p);
    if (data.Tag == rdPropertyGroup) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, level <= 0 ? QColor(Qt::white) : QColor(0xEE, 0xEE, 0xEE));
        g.setColorAt(1, level <= 0 ? QColor(0xDD, 0xDD, 0xDD) : QColor(0xEE, 0xEE, 0xEE));
        p.fillRect(r.adjusted(indent, 0, 0, 0), g);
        QFont f = font();
        f.setBold(level <= 0);
        f.setPointSize(level <= 0 ? 10 : 8);
        p.setFont(f);
        canvas.SetFontColor(0);
        canvas.TextRect({r.left() + indent, r.top(), r.right(), r.bottom() + 1}, r.left() + indent + 2,
                        r.top() + (r.height() - QFontMetrics(f).height()) / 2, data.ObjectProperty->Name);
        p.setFont(font());
    } else {
        auto* property = static_cast<TGeneralProperty*>(data.ObjectProperty);
        TPropertyEditor* editor = property->PropertyEditor;
        const bool current = row == Rows.GetRow();
        const int shift = style ? style->DeepShift(level) : 0;
        const QRect name(r.left() + indent, r.top(), NameWidth - indent, r.height());
        const QRect value(NameWidth, r.top(), r.width() - NameWidth, r.height());
        p.fillRect(name, current ? QColor(0xF8, 0xD8, 0xA8) : NameColor);
        p.fillRect(value, property->ReadOnly ? ReadOnlyColor : (current ? QColor(0xFF, 0xEC, 0xD0) : Qt::white));
        const int textTop = r.top() + (r.height() - QFontMetrics(font()).height()) / 2 - 1;
        if (editor) {
            const std::string shown = style && !style->ShowHeadings ? property->GetFullName() : editor->Name2;
            const TEditorAttributes attrs = editor->GetAttributes();
            canvas.SetFontColor((attrs & paReadOnly) && !(attrs & (paEditList | paEditDialog)) ? 0x808080 : 0);
            canvas.TextRect({name.left() + shift, name.top(), name.right(), name.bottom() + 1},
                            name.left() + shift + 2, textTop, shown);
            if (!current || property->ReadOnly) {
                canvas.SetFontColor(0);
                canvas.TextRect({value.left(), value.top(), value.right(), value.bottom() + 1}, value.left() + 3,
                                textTop, editor->GetExactValue());
            }
        }
        p.setPen(Silver);
        p.drawLine(NameWidth - 1, r.top(), NameWidth - 1, r.bottom());
    }
    p.setPen(Silver);
    p.drawLine(r.left() + indent, r.bottom(), r.right(), r.bottom());
    p.drawLine(r.left() + indent, r.top(), r.left() + indent, r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void TInspectorGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    for (int r = 0; r < Rows.GetRowCount(); ++r)
        PaintRow(p, r);
}

}  // namespace vialtro

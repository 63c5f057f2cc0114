#include "ui/inspector/property_filter_form.h"

#include "core/translate.h"
#include "properties/inspector_presenter.h"
#include "properties/item_group.h"
#include "ui/inspector/inspector2_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstdio>

namespace vialtro {
namespace {

QString Tr(const char* text)
{
    return QString::fromStdString(TranslateText(text));
}

std::string CountText(int count)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%8d", count);
    return buffer;
}

}  // namespace

// ---- rows ----

TPropertyFilterListBoxColumn& TPropertyFilterListBoxRow::AddColumn(const std::string& text, int textSize, bool bold,
                                                                   const QColor& textColor, int size)
{
    auto column = std::make_unique<TPropertyFilterListBoxColumn>();
    column->Owner = this;
    column->Text = text;
    column->TextSize = textSize;
    column->Bold = bold;
    column->TextColor = textColor;
    column->Size = size;
    Width += size;
    Columns.push_back(std::move(column));
    return *Columns.back();
}

TPropertyFilterListBoxColumn* TPropertyFilterListBoxRow::GetColumn(int x) const
{
    if (x < 0)
        return nullptr;
    int left = 0;
    for (size_t i = 0; i < Columns.size(); ++i) {
        const int right = left + Columns[i]->Size;
        if (x < right || i + 1 == Columns.size())
            return Columns[i].get();
        left = right;
    }
    return nullptr;
}

void TPropertyFilterListBoxRow::DoClick(int x)
{
    TPropertyFilterListBoxColumn* column = nullptr;
    if (x == -1) {
        if (DefaultColumn >= 0 && DefaultColumn < static_cast<int>(Columns.size()))
            column = Columns[static_cast<size_t>(DefaultColumn)].get();
    } else {
        column = GetColumn(x);
    }
    if (column && column->OnClick)
        column->OnClick(*column);
}

void TPropertyFilterListBoxRow::Draw(QPainter& painter, const QRect& rect, bool selected) const
{
    const QPalette& palette = QApplication::palette();
    painter.fillRect(rect, Selectable && selected ? palette.color(QPalette::Highlight) : Color);
    int left = rect.left();
    for (size_t i = 0; i < Columns.size(); ++i) {
        const TPropertyFilterListBoxColumn& column = *Columns[i];
        const int right = i + 1 == Columns.size() ? rect.right() + 1 : left + column.Size;
        const QRect cell(left, rect.top(), right - left, rect.height());
        if (column.OnDraw) {
            column.OnDraw(painter, cell);
        } else {
            QFont font = painter.font();
            font.setPointSize(column.TextSize);
            font.setBold(column.Bold);
            painter.setFont(font);
            painter.setPen(Selectable && selected ? palette.color(QPalette::HighlightedText) : column.TextColor);
            painter.drawText(cell.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(column.Text));
        }
        left = right;
    }
}

// ---- the list ----

TPropertyFilterListBox::TPropertyFilterListBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPropertyFilterListBox::~TPropertyFilterListBox() = default;

TPropertyFilterListBoxRow& TPropertyFilterListBox::AddRow()
{
    FRows.push_back(std::make_unique<TPropertyFilterListBoxRow>());
    return *FRows.back();
}

void TPropertyFilterListBox::AddCaption(const std::string& caption)
{
    TPropertyFilterListBoxRow& row = AddRow();
    row.Height = 20;
    row.Color = QApplication::palette().color(QPalette::Base);
    row.AddColumn(caption, 8, true, Qt::black, 128);
}

void TPropertyFilterListBox::AddHeadings(const std::vector<std::string>& headings, const std::vector<int>& sizes)
{
    TPropertyFilterListBoxRow& row = AddRow();
    row.Height = 16;
    row.Color = QApplication::palette().color(QPalette::Base);
    for (size_t i = 0; i < headings.size() && i < sizes.size(); ++i)
        row.AddColumn(headings[i], 8, false, QColor(0xC0, 0xC0, 0xC0), sizes[i]);
}

void TPropertyFilterListBox::AddItemGroup(TItemGroup& group)
{
    TPropertyFilterListBoxRow& row = AddRow();
    row.Selectable = true;
    row.Height = 16;
    row.Color = QApplication::palette().color(QPalette::Base);
    row.AsItemGroup = &group;
    const auto toggle = [this, &group](TPropertyFilterListBoxColumn&) {
        if (OnToggleGroup)
            OnToggleGroup(group);
    };
    TPropertyFilterListBoxColumn& check = row.AddColumn("", 8, false, Qt::black, 16);
    check.OnDraw = [this, &row](QPainter& painter, const QRect& rect) { SelectedDraw(row, painter, rect); };
    check.OnClick = toggle;
    row.AddColumn(group.ItemCount == 1 ? group.ItemSingular : group.ItemPlural, 8, false, Qt::black, 128).OnClick =
        toggle;
    row.AddColumn(CountText(group.ItemCount), 8, false, Qt::black, 128).OnClick = toggle;
}

void TPropertyFilterListBox::AddKeepSelected()
{
    TPropertyFilterListBoxRow& row = AddRow();
    row.Selectable = true;
    row.Height = 24;
    row.Color = QApplication::palette().color(QPalette::Button);
    row.AddColumn(TranslateText("Διατήρηση επιλεγμένων"), 8, false, Qt::black, 256).OnClick =
        [this](TPropertyFilterListBoxColumn&) {
            if (OnKeepSelected)
                OnKeepSelected();
        };
}

void TPropertyFilterListBox::Clear()
{
    FRows.clear();
    FItemIndex = -1;
    ReqWidth = ReqHeight = 0;
    update();
}

void TPropertyFilterListBox::SetItemIndex(int index)
{
    if (index < -1 || index >= static_cast<int>(FRows.size()))
        index = -1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    update();
}

void TPropertyFilterListBox::DoUp()
{
    for (int i = FItemIndex - 1; i >= 0; --i)
        if (FRows[static_cast<size_t>(i)]->Selectable) {
            SetItemIndex(i);
            return;
        }
}

void TPropertyFilterListBox::DoDown()
{
    for (int i = FItemIndex + 1; i < static_cast<int>(FRows.size()); ++i)
        if (FRows[static_cast<size_t>(i)]->Selectable) {
            SetItemIndex(i);
            return;
        }
}

int TPropertyFilterListBox::RowAt(int y) const
{
    int top = 0;
    for (size_t i = 0; i < FRows.size(); ++i) {
        if (y >= top && y < top + FRows[i]->Height)
            return static_cast<int>(i);
        top += FRows[i]->Height;
    }
    return -1;
}

QRect TPropertyFilterListBox::RowRect(int index) const
{
    int top = 0;
    for (int i = 0; i < index && i < static_cast<int>(FRows.size()); ++i)
        top += FRows[static_cast<size_t>(i)]->Height;
    if (index < 0 || index >= static_cast<int>(FRows.size()))
        return {};
    return QRect(0, top, width(), FRows[static_cast<size_t>(index)]->Height);
}

void TPropertyFilterListBox::SelectedDraw(const TPropertyFilterListBoxRow& row, QPainter& painter,
                                          const QRect& rect) const
{
    if (!row.AsItemGroup || !row.AsItemGroup->Selected)
        return;
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.state = QStyle::State_On | QStyle::State_Enabled;
    const int size = std::min(rect.height(), style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this));
    option.rect = QRect(rect.left() + 2, rect.top(), size, size);
    style()->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &option, &painter, this);
}

void TPropertyFilterListBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    int top = 0;
    for (size_t i = 0; i < FRows.size(); ++i) {
        const QRect r(0, top, width(), FRows[i]->Height);
        FRows[i]->Draw(painter, r, static_cast<int>(i) == FItemIndex);
        top += FRows[i]->Height;
    }
}

bool TPropertyFilterListBox::event(QEvent* event)
{
    // The list takes Tab itself.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void TPropertyFilterListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        DoUp();
        break;
    case Qt::Key_Down:
        DoDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FItemIndex >= 0 && FRows[static_cast<size_t>(FItemIndex)]->Selectable)
            FRows[static_cast<size_t>(FItemIndex)]->DoClick(-1);
        break;
    case Qt::Key_Escape:
        if (OnEscape)
            OnEscape();
        break;
    case Qt::Key_Tab:
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPropertyFilterListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int row = RowAt(static_cast<int>(event->position().y()));
    if (row >= 0)
        SetItemIndex(row);
}

void TPropertyFilterListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = RowAt(static_cast<int>(event->position().y()));
    if (row >= 0 && FRows[static_cast<size_t>(row)]->Selectable)
        FRows[static_cast<size_t>(row)]->DoClick(static_cast<int>(event->position().x()));
}

// ---- the form ----

TInspectorPropertyFilterForm::TInspectorPropertyFilterForm(TInspector2Form& inspector)
    : QWidget(&inspector, Qt::Popup), FInspector(inspector)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Φίλτρο αντικειμένων"));
    FListBox = new TPropertyFilterListBox(this);
    FListBox->OnToggleGroup = [this](TItemGroup& group) { ToggleGroup(group); };
    FListBox->OnKeepSelected = [this] { KeepSelected(); };
    FListBox->OnEscape = [this] { close(); };
    FListBox->setFocus();
}

TInspectorPropertyFilterForm::~TInspectorPropertyFilterForm() = default;

void TInspectorPropertyFilterForm::FillListBox(const std::vector<std::unique_ptr<TItemGroup>>& itemGroups)
{
    FListBox->Clear();
    FListBox->AddCaption(TranslateText("Ομάδες αντικειμένων"));
    FListBox->AddHeadings({"", TranslateText("Όνομα"), TranslateText("Αριθμός")}, {16, 128, 64});
    for (const auto& group : itemGroups)
        FListBox->AddItemGroup(*group);
    FListBox->AddKeepSelected();
    for (const auto& row : FListBox->Rows()) {
        FListBox->ReqWidth = std::max(FListBox->ReqWidth, row->Width);
        FListBox->ReqHeight += row->Height;
    }
    FListBox->SetItemIndex(1);
    resize(FListBox->ReqWidth, FListBox->ReqHeight);
    FListBox->update();
}

void TInspectorPropertyFilterForm::ToggleGroup(TItemGroup& group)
{
    group.Selected = !group.Selected;
    FListBox->update();
    FInspector.UpdateProperties();
}

void TInspectorPropertyFilterForm::KeepSelected()
{
    FInspector.KeepSelected();
}

void TInspectorPropertyFilterForm::resizeEvent(QResizeEvent*)
{
    FListBox->setGeometry(rect());
}

void TInspectorPropertyFilterForm::closeEvent(QCloseEvent* event)
{
    FInspector.setFocus();
    QWidget::closeEvent(event);
}

}  // namespace vialtro

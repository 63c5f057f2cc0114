/*
 * Draws and runs a pop-up list that ticks groups of drawing items and script conditions on or off,
 * and lets conditions be typed in place. The form fills the list from the inspector's data, and
 * each row carries columns whose click handlers call the list's callbacks, which the form wires to
 * the inspector. Rows refer to the groups and conditions without owning them, so the list has to
 * be filled again before any of those objects goes away. The row under edit and the highlighted
 * row are separate state: opening the editor clears the highlight, and mouse movement leaves it
 * alone until the editor closes.
 */
#include "ui/inspector/property_filter_form.h"

#include "core/translate.h"
#include "properties/inspector_presenter.h"
#include "properties/item_group.h"
#include "properties/script_condition.h"
#include "script/bindings/script_conditions.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/scanner.h"
#include "ui/inspector/inspector2_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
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

// Right-aligns the number in eight characters, so 42 becomes six spaces and "42". The longest int,
// with its sign, takes 11 characters and a terminator, which fits the buffer.
std::string CountText(int count)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%8d", count);
    return buffer;
}

// The colour and weight of a token's class in a condition's source.
struct TTokenStyle {
    QColor Color;
    bool Bold = false;
};

// Picks the style by token class; the one-value results leave Bold false.
TTokenStyle StyleOf(TTokenId id)
{
    const QColor text = QApplication::palette().color(QPalette::Text);
    // The comparison depends on the order of the enumerators: every id up to and including tkUntil
    // is drawn bold navy, so one inserted before it takes that style too.
    if (id <= tkUntil)
        return {QColor(0x00, 0x00, 0x80), true};
    switch (id) {
    case tkIdentifier: return {text};
    case tkLitBoolean:
    case tkLitInteger:
    case tkLitReal: return {QColor(0x00, 0x80, 0x00)};
    case tkLitString: return {QColor(0x00, 0x80, 0x80)};
    case tkLitVariant: return {QColor(0x80, 0x80, 0x00)};
    case tkLineComment:
    case tkBlockComment: return {QColor(0x80, 0x80, 0x80)};
    case tkUnknown: return {QColor(0x80, 0x00, 0x00)};
    default: return {text};
    }
}

}  // namespace

// ---- rows ----

TPropertyFilterListBoxColumn& TPropertyFilterListBoxRow::AddColumn(const std::string& text, int textSize, bool bold,
                                                                   const QColor& textColor, int size)
{
    // Each column is allocated on its own, so the returned reference and the ones held by callers
    // stay valid while further columns are added.
    auto column = std::make_unique<TPropertyFilterListBoxColumn>();
    column->Owner = this;
    column->Text = text;
    column->TextSize = textSize;
    column->Bold = bold;
    column->TextColor = textColor;
    column->Size = size;
    // The running width is what FillListBox later reads to size the form, so columns have to be
    // added through here.
    Width += size;
    Columns.push_back(std::move(column));
    return *Columns.back();
}

// Walks the columns and adds up their sizes. With sizes 16, 128 and 64, x = 20 is past the first
// right edge (16) and below the second (144), so the second column is returned; x = 500 falls to
// the last. A row without columns gives nullptr.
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
    // -1 stands for a click from the keyboard, which has no position. DefaultColumn is 0 unless
    // changed, which is the tick column on group and condition rows.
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
    // The current row may be one that is not selectable, such as a heading; it then keeps its own
    // colour.
    painter.fillRect(rect, Selectable && selected ? palette.color(QPalette::Highlight) : Color);
    int left = rect.left();
    for (size_t i = 0; i < Columns.size(); ++i) {
        const TPropertyFilterListBoxColumn& column = *Columns[i];
        // The last column stretches to the row's edge, matching GetColumn, which gives it all
        // clicks further right. QRect::right() is left + width - 1, hence the + 1.
        const int right = i + 1 == Columns.size() ? rect.right() + 1 : left + column.Size;
        const QRect cell(left, rect.top(), right - left, rect.height());
        if (column.OnDraw) {
            column.OnDraw(painter, cell);
        } else {
            // The font set here stays on the painter for the following cells and rows, so size and
            // weight are both set anew for each text.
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
    // Without tracking, Qt sends move events only while a button is down, and the highlight would
    // not follow the pointer.
    setMouseTracking(true);
    // Tells Qt not to erase the background first, which obliges paintEvent to fill the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because the header only forward-declares TScriptCondition, and destroying the
// unique_ptr to it needs the complete type.
TPropertyFilterListBox::~TPropertyFilterListBox() = default;

TPropertyFilterListBoxRow& TPropertyFilterListBox::AddRow()
{
    // Rows live on the heap one by one, so the row references captured by the drawing handlers
    // survive the growth of FRows.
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
    // Stops at the shorter of the two lists, so a heading without a size, or a size without a
    // heading, adds no column.
    for (size_t i = 0; i < headings.size() && i < sizes.size(); ++i)
        row.AddColumn(headings[i], 8, false, QColor(0xC0, 0xC0, 0xC0), sizes[i]);
}

// The handlers capture the group by reference, so it must outlive the row. All three columns share
// the same toggle, which makes the whole row clickable.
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
    // The name and the count are taken as text now; a change in the group's count shows after the
    // list is filled again. The tick, in contrast, is read at each paint.
    row.AddColumn(group.ItemCount == 1 ? group.ItemSingular : group.ItemPlural, 8, false, Qt::black, 128).OnClick =
        toggle;
    row.AddColumn(CountText(group.ItemCount), 8, false, Qt::black, 128).OnClick = toggle;
}

// Builds a row that reads the condition while painting, so a new source, tick or count shows after
// a plain update() without refilling the list. The condition must outlive the row.
void TPropertyFilterListBox::AddCondition(TScriptCondition& condition)
{
    TPropertyFilterListBoxRow& row = AddRow();
    row.Selectable = true;
    row.Height = 16;
    row.Color = QApplication::palette().color(QPalette::Base);
    row.AsCondition = &condition;
    const auto toggle = [this, &condition](TPropertyFilterListBoxColumn&) {
        if (OnToggleCondition)
            OnToggleCondition(condition);
    };
    TPropertyFilterListBoxColumn& check = row.AddColumn("", 8, false, Qt::black, 16);
    check.OnDraw = [this, &row](QPainter& painter, const QRect& rect) { SelectedDraw(row, painter, rect); };
    check.OnClick = toggle;
    TPropertyFilterListBoxColumn& source = row.AddColumn(condition.Source, 8, false, Qt::black, 128);
    // OnDraw gets no selection flag, so the handler finds out by comparing this row's address with
    // the current row's. The test for a negative index has to come first, as it guards the access
    // to FRows.
    source.OnDraw = [this, &row, &condition](QPainter& painter, const QRect& rect) {
        ConditionSourceDraw(condition, painter, rect, row.Selectable && FItemIndex >= 0 &&
                                                          FRows[static_cast<size_t>(FItemIndex)].get() == &row);
    };
    source.OnClick = toggle;
    // The counts of the last read, as they stand when drawn.
    for (int32_t TScriptCondition::*count :
         {&TScriptCondition::CountTrue, &TScriptCondition::CountFalse, &TScriptCondition::CountError}) {
        TPropertyFilterListBoxColumn& column = row.AddColumn("", 8, false, Qt::black, 64);
        // The member pointer is captured by value, because the loop variable is gone by the time
        // the cell is painted; the condition is read through it then.
        column.OnDraw = [this, &row, &condition, count](QPainter& painter, const QRect& rect) {
            const bool selected = FItemIndex >= 0 && FRows[static_cast<size_t>(FItemIndex)].get() == &row;
            QFont font = painter.font();
            font.setPointSize(8);
            font.setBold(false);
            painter.setFont(font);
            painter.setPen(selected ? QApplication::palette().color(QPalette::HighlightedText) : QColor(Qt::black));
            painter.drawText(rect.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(CountText(condition.*count)));
        };
        column.OnClick = toggle;
    }
}

void TPropertyFilterListBox::AddNewFilter()
{
    TPropertyFilterListBoxRow& row = AddRow();
    row.Selectable = true;
    row.Height = 16;
    row.Color = QApplication::palette().color(QPalette::Base);
    row.NewFilter = true;
    TPropertyFilterListBoxColumn& status = row.AddColumn("", 8, false, Qt::black, 16);
    status.OnDraw = [this, &row](QPainter& painter, const QRect& rect) { ConditionStatusDraw(row, painter, rect); };
    // FItemIndex is read at the time of the click, not when the row is added. mouseReleaseEvent
    // makes the clicked row current before it passes the click on, so the index is this row's;
    // with -1 ShowEditor returns at once.
    const auto edit = [this](TPropertyFilterListBoxColumn&) { ShowEditor(FItemIndex); };
    status.OnClick = edit;
    row.AddColumn("<" + TranslateText("Νέο φίλτρο") + ">", 8, false, QColor(0xC0, 0xC0, 0xC0), 256).OnClick = edit;
}

// Draws a mark only on the row being edited, and none while the typed condition is pass-through.
// Both error states, lexical and syntax, get the same cross.
void TPropertyFilterListBox::ConditionStatusDraw(const TPropertyFilterListBoxRow& row, QPainter& painter,
                                                 const QRect& rect) const
{
    if (FEditorRow < 0 || FRows[static_cast<size_t>(FEditorRow)].get() != &row || FEditedCondition == nullptr ||
        FEditedCondition->Status == csPassThrough)
        return;
    // A green mark for a condition that compiles, a red cross for one that
    // does not.
    const QRect mark(rect.left() + 3, rect.top() + (rect.height() - 10) / 2, 10, 10);
    // The pen and the antialiasing set here would otherwise carry over to the cells drawn
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (FEditedCondition->Status == csValid) {
        painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        painter.drawLine(mark.left(), mark.center().y(), mark.center().x() - 1, mark.bottom());
        painter.drawLine(mark.center().x() - 1, mark.bottom(), mark.right(), mark.top());
    } else {
        painter.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2));
        painter.drawLine(mark.topLeft(), mark.bottomRight());
        painter.drawLine(mark.topRight(), mark.bottomLeft());
    }
    painter.restore();
}

// Splits the source into coloured runs and draws them side by side, moving x on by the width of
// each.
void TPropertyFilterListBox::ConditionSourceDraw(const TScriptCondition& condition, QPainter& painter,
                                                 const QRect& rect, bool selected) const
{
    QFont font = painter.font();
    font.setPointSize(8);
    const std::string& source = condition.Source;
    // Each token from where it starts to where the next one starts, so
    // that the source keeps its spacing; a text the scanner refuses is
    // drawn plain.
    std::vector<std::pair<size_t, TTokenStyle>> runs;
    try {
        TScanner scanner;
        scanner.Highlighting = true;
        scanner.Scan("", source);
        for (const TToken& token : scanner.Tokens)
            if (token.Id != tkEndOfText && token.CharIndex >= 1)
                runs.emplace_back(static_cast<size_t>(token.CharIndex - 1), StyleOf(token.Id));
    } catch (const ELangException&) {
        // Tokens gathered before the error are dropped, so that the fallback below draws the whole
        // text in one style.
        runs.clear();
    }
    if (runs.empty())
        runs.emplace_back(0, TTokenStyle{QColor(Qt::black)});
    int x = rect.left() + 8;
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t begin = std::min(runs[i].first, source.size());
        // The last run reaches to the end of the source. An empty source leaves begin equal to
        // end, and nothing is drawn.
        const size_t end = i + 1 < runs.size() ? std::min(runs[i + 1].first, source.size()) : source.size();
        if (end <= begin)
            continue;
        const QString text = QString::fromStdString(source.substr(begin, end - begin));
        font.setBold(runs[i].second.Bold);
        painter.setFont(font);
        painter.setPen(selected ? QApplication::palette().color(QPalette::HighlightedText) : runs[i].second.Color);
        painter.drawText(QRect(x, rect.top(), rect.right() - x + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        // Measured with the same font the run was drawn in, since bold text is wider and the next
        // run would otherwise overlap it.
        x += QFontMetrics(font).horizontalAdvance(text);
        if (x > rect.right())
            break;
    }
}

void TPropertyFilterListBoxEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (OnEnter)
            OnEnter();
        // An accepted key does not travel on to the parent list, where Enter would click a row and
        // Escape would close the form.
        event->accept();
        return;
    case Qt::Key_Escape:
        if (OnEscape)
            OnEscape();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TPropertyFilterListBoxEdit::focusOutEvent(QFocusEvent* event)
{
    // The line edit does its own focus handling first, because OnExit may hide it.
    QLineEdit::focusOutEvent(event);
    if (OnExit)
        OnExit();
}

// Opens the editor over a condition row or the new-filter row and ignores other rows and indexes
// out of range. One editor widget is made on first use and then moved from row to row.
void TPropertyFilterListBox::ShowEditor(int index)
{
    if (index < 0 || index >= static_cast<int>(FRows.size()))
        return;
    TPropertyFilterListBoxRow& row = *FRows[static_cast<size_t>(index)];
    if (!row.AsCondition && !row.NewFilter)
        return;
    // Closes an edit still under way before the new state is set; HideEditor would otherwise wipe
    // the row and condition chosen below.
    HideEditor();
    SetItemIndex(-1);
    if (FEditor == nullptr) {
        FEditor = new TPropertyFilterListBoxEdit(this);
        FEditor->setFrame(false);
        FEditor->OnEnter = [this] { EditorEnter(); };
        FEditor->OnEscape = [this] { HideEditor(); };
        FEditor->OnExit = [this] {
            // HideEditor itself moves the focus, which brings control back here; by then
            // FEditorRow is -1 and the call ends without recursion.
            if (FEditorRow >= 0 && !FEditor->hasFocus())
                HideEditor();
        };
        // textEdited fires for the user's typing and not for setText, so loading the source below
        // does not compile it.
        QObject::connect(FEditor, &QLineEdit::textEdited, FEditor, [this](const QString& text) { EditorChange(text); });
    }
    FEditorRow = index;
    if (row.AsCondition) {
        // A listed condition is edited directly, not as a copy, so each keystroke reaches the
        // object the row draws from.
        FEditedCondition = row.AsCondition;
    } else {
        FNewCondition = std::make_unique<TScriptCondition>();
        FEditedCondition = FNewCondition.get();
    }
    // The 24 pixels skip the 16 of the mark column and the 8 of padding before a cell's text.
    FEditor->setGeometry(RowRect(index).adjusted(24, 0, 0, 0));
    FEditor->setText(QString::fromStdString(FEditedCondition->Source));
    FEditor->show();
    FEditor->setFocus();
    update();
}

// Does nothing when no editor is open, so callers need not check first.
void TPropertyFilterListBox::HideEditor()
{
    if (FEditorRow < 0)
        return;
    // The row is reset before setFocus, because the editor's loss of focus calls OnExit, which
    // tests it.
    FEditorRow = -1;
    FEditedCondition = nullptr;
    setFocus();
    FEditor->hide();
    // Frees the unaccepted condition after FEditedCondition, which may point to it, has been
    // cleared.
    FNewCondition.reset();
    update();
}

void TPropertyFilterListBox::EditorChange(const QString& text)
{
    if (FEditedCondition == nullptr || Compiler == nullptr)
        return;
    // Compiles on every change, so that Status is up to date for the mark and for EditorEnter.
    FEditedCondition->SetSource(text.toStdString(), *Compiler);
    update();
}

// Acts on the state left by the last compile: pass-through closes the editor without a callback,
// an error keeps it open, and a valid condition is reported after closing.
void TPropertyFilterListBox::EditorEnter()
{
    if (FEditedCondition == nullptr)
        return;
    switch (FEditedCondition->Status) {
    case csPassThrough:
        HideEditor();
        return;
    case csLexicalError:
    case csSyntaxError:
        // A condition that does not compile is not accepted.
        return;
    case csValid:
        break;
    }
    if (FNewCondition) {
        // The list gets a copy of its own; the edited one goes with the
        // editor.
        const std::unique_ptr<TScriptCondition> accepted = std::move(FNewCondition);
        FEditedCondition = nullptr;
        HideEditor();
        if (OnAcceptCondition)
            OnAcceptCondition(*accepted);
        return;
    }
    // Kept in a local because HideEditor clears FEditedCondition.
    TScriptCondition* changed = FEditedCondition;
    HideEditor();
    if (OnConditionChanged)
        OnConditionChanged(*changed);
}

// The row must be a condition row, as the delete action dereferences its condition; the mouse
// handler checks this before calling.
void TPropertyFilterListBox::ShowConditionMenu(const QPoint& at, int row)
{
    QMenu menu(this);
    TScriptCondition* condition = FRows[static_cast<size_t>(row)]->AsCondition;
    menu.addAction(Tr("Clear all conditions"), [this] {
        if (OnClearConditions)
            OnClearConditions();
    });
    menu.addSeparator();
    menu.addAction(Tr("Edit condition"), [this, row] { ShowEditor(row); });
    menu.addAction(Tr("Delete condition"), [this, condition] {
        if (OnDeleteCondition)
            OnDeleteCondition(*condition);
    });
    menu.exec(at);
}

void TPropertyFilterListBox::AddKeepSelected()
{
    TPropertyFilterListBoxRow& row = AddRow();
    row.Selectable = true;
    row.Height = 24;
    row.Color = QApplication::palette().color(QPalette::Button);
    // A single column holds the click, so the row works as one wide button.
    row.AddColumn(TranslateText("Διατήρηση επιλεγμένων"), 8, false, Qt::black, 256).OnClick =
        [this](TPropertyFilterListBoxColumn&) {
            if (OnKeepSelected)
                OnKeepSelected();
        };
}

void TPropertyFilterListBox::Clear()
{
    // The editor goes first, since its row index refers to the rows removed next.
    HideEditor();
    FRows.clear();
    FItemIndex = -1;
    // FillListBox accumulates into these, so a refill has to start from zero.
    ReqWidth = ReqHeight = 0;
    update();
}

// An index out of range becomes -1, meaning no current row. Rows that are not selectable are
// accepted; the drawing and the click code check for that themselves.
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

// From -1 the search starts at row 0, so Down finds the first selectable row, while Up from -1
// does nothing.
void TPropertyFilterListBox::DoDown()
{
    for (int i = FItemIndex + 1; i < static_cast<int>(FRows.size()); ++i)
        if (FRows[static_cast<size_t>(i)]->Selectable) {
            SetItemIndex(i);
            return;
        }
}

// Rows have different heights, so they are added up. With heights 20, 16 and 16, y = 35 is still
// row 1 and y = 36 is row 2; above the first or below the last row the result is -1.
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

// An index out of range gives an empty rectangle.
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
    // A group is ticked by Selected, a condition by Enabled; a row with neither draws no tick.
    const bool on = row.AsItemGroup ? row.AsItemGroup->Selected : row.AsCondition && row.AsCondition->Enabled;
    if (!on)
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

// QWidget::event would use Tab to move the focus before keyPressEvent saw it, so the key is routed
// by hand.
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
        // On the new-filter row Enter does nothing: the editor opens by a
        // click or with Tab.
        if (FItemIndex >= 0 && FRows[static_cast<size_t>(FItemIndex)]->Selectable &&
            !FRows[static_cast<size_t>(FItemIndex)]->NewFilter)
            FRows[static_cast<size_t>(FItemIndex)]->DoClick(-1);
        break;
    case Qt::Key_Escape:
        if (OnEscape)
            OnEscape();
        break;
    case Qt::Key_Tab:
        // Tab on a group row or on the keep-selected row does nothing, yet still counts as
        // handled.
        if (FItemIndex >= 0 && (FRows[static_cast<size_t>(FItemIndex)]->AsCondition ||
                                FRows[static_cast<size_t>(FItemIndex)]->NewFilter))
            ShowEditor(FItemIndex);
        break;
    case Qt::Key_Delete:
        if (FItemIndex >= 0 && FRows[static_cast<size_t>(FItemIndex)]->AsCondition && OnDeleteCondition)
            OnDeleteCondition(*FRows[static_cast<size_t>(FItemIndex)]->AsCondition);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns before the accept below, so keys the list does not use can travel on to the
        // parent.
        return;
    }
    event->accept();
}

void TPropertyFilterListBox::mouseMoveEvent(QMouseEvent* event)
{
    // While a row is edited the highlight stays off, as ShowEditor left it.
    if (FEditorRow >= 0)
        return;
    const int row = RowAt(static_cast<int>(event->position().y()));
    if (row >= 0)
        SetItemIndex(row);
}

void TPropertyFilterListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = RowAt(static_cast<int>(event->position().y()));
    // The menu opens on condition rows and only with the editor closed; a right click elsewhere
    // falls through and ends at the left-button test.
    if (event->button() == Qt::RightButton && row >= 0 && FEditorRow < 0 &&
        FRows[static_cast<size_t>(row)]->AsCondition) {
        SetItemIndex(row);
        ShowConditionMenu(event->globalPosition().toPoint(), row);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (row < 0 || !FRows[static_cast<size_t>(row)]->Selectable)
        return;
    // The clicked row is the current one (the new-filter row opens its
    // editor on it).
    if (FEditorRow < 0)
        SetItemIndex(row);
    FRows[static_cast<size_t>(row)]->DoClick(static_cast<int>(event->position().x()));
}

// ---- the form ----

TInspectorPropertyFilterForm::TInspectorPropertyFilterForm(TInspector2Form& inspector)
    : QWidget(&inspector, Qt::Popup), FInspector(inspector)
{
    // Closing destroys the form, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Φίλτρο αντικειμένων"));
    FListBox = new TPropertyFilterListBox(this);
    FListBox->OnToggleGroup = [this](TItemGroup& group) { ToggleGroup(group); };
    FListBox->OnKeepSelected = [this] { KeepSelected(); };
    FListBox->OnEscape = [this] { close(); };
    FCompiler = std::make_unique<TScriptConditionCompiler>();
    // The list borrows the compiler; the form keeps ownership. Until this is set, EditorChange
    // ignores typing.
    FListBox->Compiler = FCompiler.get();
    FListBox->OnToggleCondition = [this](TScriptCondition& condition) {
        condition.Enabled = !condition.Enabled;
        FInspector.UpdateProperties();
        // The counts are read at paint time, so this repaint shows what the inspector's update
        // left in the condition.
        FListBox->update();
    };
    FListBox->OnAcceptCondition = [this](const TScriptCondition& condition) { FInspector.AddCondition(condition); };
    FListBox->OnConditionChanged = [this](TScriptCondition&) { FInspector.ConditionsChanged(); };
    FListBox->OnDeleteCondition = [this](TScriptCondition& condition) { FInspector.DeleteCondition(condition); };
    FListBox->OnClearConditions = [this] { FInspector.ClearConditions(); };
    FListBox->setFocus();
}

// Defined where the compiler interface is a complete type, as the header only declares it.
TInspectorPropertyFilterForm::~TInspectorPropertyFilterForm() = default;

// The rows keep references to the objects behind these pointers, so the form must be filled again
// once one of them is removed.
void TInspectorPropertyFilterForm::FillListBox(const std::vector<std::unique_ptr<TItemGroup>>& itemGroups,
                                               const std::vector<std::unique_ptr<TScriptCondition>>& conditions)
{
    FListBox->Clear();
    FListBox->AddCaption(TranslateText("Ομάδες αντικειμένων"));
    FListBox->AddHeadings({"", TranslateText("Όνομα"), TranslateText("Αριθμός")}, {16, 128, 64});
    for (const auto& group : itemGroups)
        FListBox->AddItemGroup(*group);
    FListBox->AddCaption(TranslateText("Συνθήκες script"));
    FListBox->AddHeadings({"", TranslateText("Κώδικας"), "True", "False", TranslateText("Λάθος")},
                          {16, 128, 64, 64, 64});
    for (const auto& condition : conditions)
        FListBox->AddCondition(*condition);
    FListBox->AddNewFilter();
    FListBox->AddKeepSelected();
    for (const auto& row : FListBox->Rows()) {
        // The width is that of the widest row, the height the sum of all. The script headings need
        // 16 + 128 + 3 * 64 = 336, the widest here; three groups and two conditions give 112 + 5 *
        // 16 = 192 in height.
        FListBox->ReqWidth = std::max(FListBox->ReqWidth, row->Width);
        FListBox->ReqHeight += row->Height;
    }
    // Row 1 is the first headings row, which is not selectable: nothing is highlighted at first,
    // and Down moves to the next selectable row, the first group if there is one.
    FListBox->SetItemIndex(1);
    resize(FListBox->ReqWidth, FListBox->ReqHeight);
    FListBox->update();
}

void TInspectorPropertyFilterForm::ToggleGroup(TItemGroup& group)
{
    group.Selected = !group.Selected;
    // update() only schedules a paint, so the list is redrawn after the inspector has finished
    // below.
    FListBox->update();
    FInspector.UpdateProperties();
}

void TInspectorPropertyFilterForm::KeepSelected()
{
    FInspector.KeepSelected();
}

void TInspectorPropertyFilterForm::resizeEvent(QResizeEvent*)
{
    // The form has no layout, so the list is fitted to it here.
    FListBox->setGeometry(rect());
}

void TInspectorPropertyFilterForm::closeEvent(QCloseEvent* event)
{
    // Ends an open edit, dropping a new condition not yet accepted, before the focus goes back to
    // the inspector.
    FListBox->HideEditor();
    FInspector.setFocus();
    QWidget::closeEvent(event);
}

}  // namespace vialtro

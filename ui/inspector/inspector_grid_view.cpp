/*
 * Paints and drives a value grid whose rows, texts and commands come from a presenter. The
 * constructor hooks the grid's callbacks; typed text, keys, wheel steps and button clicks go to
 * the presenter, after which Sync brings widths, editor and picture back in line and the owner's
 * callbacks are told. Painting also serves as measuring: the widths it leaves in the row data feed
 * FittedNameWidth and WrapCutNames, and paintEvent paints again when they change a column or row.
 * A call into the presenter may refill the grid, so a row number must be checked again after one.
 */
#include "ui/inspector/inspector_grid_view.h"

#include "properties/general_property.h"
#include "properties/inspector_presenter.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "properties/value_kinds.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/property_button_images.h"

#include <QKeyEvent>
#include <QPainter>

#include <limits>

#include <algorithm>

namespace vialtro {

using namespace propgrid;

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);

}  // namespace

// Presenter starts null and is set from outside, so the callbacks that need it test it when they
// run, not here.
TInspectorGridView::TInspectorGridView(QWidget* parent) : TValueListEditor(parent)
{
    // The value grid as the inspector configures it.
    DefaultDrawing = false;
    SetDisplayOptions(doAutoColResize | doKeyColFixed);
    SetDropDownRows(12);
    SetOptions(goRowSizing | goColSizing | goEditing | goTabs | goRowSelectEx | goAlwaysShowEditor);
    setFocusPolicy(Qt::StrongFocus);
    Color = palette().color(QPalette::Button);
    HighlightCurrentRow = true;
    KeepHighlight = false;
    const TInspectorColorScheme& colors = InspectorColors();
    PropertyValueEditorColor = colors.CellColors[1][0];
    PropertyValueEditorColorHighlight = colors.CellColors[1][1];
    SetColWidth(0, NameWidth);

    OnDrawCell = [this](TCustomGrid&, int, int r, const QRect&, TGridDrawStates) {
        QPainter& p = *Canvas();
        // The first cell drawn in a pass measures the values for the whole pass, because a painter
        // is at hand only now. paintEvent clears the flag before each pass; save and restore keep
        // the measuring from changing the painter's state for the cells.
        if (!FMeasured) {
            FMeasured = true;
            p.save();
            CalculateRealValueMaxWidths(p);
            p.restore();
        }
        // Both cells paint the whole row, each inside its own clip: a
        // full-width row spans the columns.
        PaintCell(p, r, GetRowRect(r), r == GetRowCount() - 1);
    };
    OnKeyDown = [this](QKeyEvent& e) { return HandleKey(e); };
    OnGetEditText = [this](int, int r, std::string& text) {
        // Row 0 holds no property here: this test, the pick list, HandleKey and MoveTo all leave
        // it out.
        if (Presenter && r > 0)
            text = Presenter->GetEditText(r);
    };
    OnGetPickList = [this](int r, std::vector<std::string>& values) {
        TPropertyEditor* editor = Presenter && r > 0 ? Presenter->GetPropertyEditor(r) : nullptr;
        if (editor)
            editor->GetValues([&](const std::string& v) { values.push_back(v); });
    };
    OnCommitEdit = [this](int, int r) { CommitEdited(r); };
    // The name's star follows the typing.
    OnEditorChange = [this] { InvalidateRow(Row()); };
    OnExit = [this] { CommitCell(); };
    SetOnEditButtonClick([this] {
        if (!Presenter)
            return;
        // The handler may have changed the grid even when it reports no commit, so Sync runs
        // either way and only OnCommitted depends on the result.
        const bool committed = Presenter->EditButtonClick();
        Sync();
        if (committed && OnCommitted)
            OnCommitted();
    });
    OnToggleProperty = [this](int) {
        // A double click on a truth value: the other one, committed.
        if (!Presenter || !InplaceEditor())
            return;
        // The new value is put into the editor and committed from there, the same route HandleKey
        // takes for Alt+Left/Right.
        InplaceEditor()->setText(QString::fromStdString(Presenter->CycleValue(InplaceEditor()->Text(), true)));
        CommitCell();
    };
    OnColResize = [this](int c) {
        if (c != 0)
            return;
        NameWidth = ColWidth(0);
        // From here on FittedNameWidth returns NameWidth unchanged, so the automatic widening no
        // longer overrides the user's choice.
        FNamesDragged = true;
        if (OnNameWidthChanged)
            OnNameWidthChanged(NameWidth);
    };
    OnRowResize = [this](int r) {
        if (OnRowSized)
            OnRowSized(r, RowHeight(r));
    };
    // The wheel moves the current row instead of scrolling. It counts as handled even without a
    // presenter or a further row to go to.
    OnMouseWheel = [this](bool down) {
        if (Presenter) {
            const int row = GetRow();
            const int target = down ? Presenter->GetNextSelectableRow(row) : Presenter->GetPrevSelectableRow(row);
            if (target > 0)
                MoveTo(target);
        }
        return true;
    };
    PropertyHint = [this](int r) {
        std::string hint = Presenter ? Presenter->RowHint(r) : std::string();
        // A name cut to its column shows whole in the hint, first.
        const TRowData& data = GetRowData(r);
        // A cut name "Width" with the hint "In metres" gives "Width", an empty line, then "In
        // metres"; with no hint the name stands alone.
        if (data.NameCut && data.ObjectProperty)
            hint = data.ObjectProperty->Name + (hint.empty() ? "" : "\n\n" + hint);
        return hint;
    };
}

void TInspectorGridView::Clear()
{
    // CommitEdited compares this count before and after a commit to learn whether the rows were
    // replaced. FWrapped is keyed by row number and means nothing after a refill, while
    // FTwoLineWidths is keyed by the name itself and stays.
    ++FFills;
    FWrapped.clear();
    TValueListEditor::Clear();
}

int TInspectorGridView::RowAt(int y) const
{
    // A row number at or past the row count is turned into -1, so callers need only test for a
    // negative result.
    const int row = RowAtY(y);
    return row < GetRowCount() ? row : -1;
}

QWidget* TInspectorGridView::Editor() const
{
    TInplaceEdit* editor = InplaceEditor();
    // An editor object can exist while hidden or without a row, so all three conditions must hold
    // before it counts as showing.
    return editor && editor->isVisible() && InplaceRow() >= 0 ? editor : nullptr;
}

void TInspectorGridView::Sync()
{
    if (Presenter) {
        HighlightCurrentRow = Presenter->Style.HighlightCurrentRow;
        KeepHighlight = Presenter->Style.KeepHighlight;
    }
    // The name column is set before AdjustColWidths and the editor refreshed after it, so that the
    // editor is placed in columns that already have their final widths.
    const int names = FittedNameWidth();
    if (ColWidth(0) != names)
        SetColWidth(0, names);
    AdjustColWidths();
    InvalidateEditor();
    viewport()->update();
}

int TInspectorGridView::FittedNameWidth()
{
    const int total = viewport()->width();
    // A dragged column keeps its width, and a viewport without width gives nothing to share out.
    if (FNamesDragged || total <= 0)
        return NameWidth;
    // What each property row painted last needs: its name on one line from
    // the row's start (the measure holds 16 pixels after the name, the cell
    // wants 3 before its border and the border), no more than the column
    // it showed whole in, or on two lines where names may wrap; its value
    // in the rest of the row.
    struct TNeeds {
        int OneLine, TwoLines, Value;
    };
    std::vector<TNeeds> needs;
    for (int r = 0; r < GetRowCount(); ++r) {
        const TRowData& data = GetRowData(r);
        if (data.Tag != rdProperty || !data.ObjectProperty || data.ReqWidthName <= 0)
            continue;
        // With RowLeft 12 and ReqWidthName 110 the name needs 12 + 110 - 16 + 6 = 112 pixels.
        const int name = data.RowLeft + data.ReqWidthName - 16 + 6;
        const bool cut = data.NameCut || FWrapped.count(r);
        // A name that showed whole needs no more than the present column, even if the sum says a
        // little more; without this cap such a name would widen the column for nothing. Names cut
        // or already wrapped keep their full need and get a two-line width as the cheaper choice.
        needs.push_back({cut ? name : std::min(name, ColWidth(0)), cut ? TwoLineWidth(data) : name,
                         data.ReqWidthValue + 8});
    }
    // The width, from NameWidth up, at which the fewest names and values
    // are cut, then the fewest names take two lines; of equal ones the
    // narrowest, and the values keep a third.
    const auto cost = [&needs, total](int width) {
        // The pair compares its first number first: names and values cut at this width, then names
        // on two lines. With total 300, a name needing 160 on one line or 100 on two, and a value
        // needing 120, width 128 costs (0, 1) and width 160 costs (0, 0), so 160 wins.
        std::pair<int, int> n{0, 0};
        for (const TNeeds& need : needs) {
            n.first += (need.OneLine > width && need.TwoLines > width) + (need.Value > total - width);
            n.second += need.OneLine > width && need.TwoLines <= width;
        }
        return n;
    };
    int best = NameWidth;
    std::pair<int, int> least = cost(NameWidth);
    // The cost can fall only where some name begins to fit, so these widths and NameWidth are the
    // only candidates worth trying.
    for (const TNeeds& need : needs)
        for (const int width : {need.OneLine, need.TwoLines}) {
            // With total 300 nothing above 200 is taken. The largest int that TwoLineWidth returns
            // for names that cannot wrap drops out here as well.
            if (width <= NameWidth || width > total - total / 3)
                continue;
            const std::pair<int, int> n = cost(width);
            // Candidates come in row order, not by size, so an equal cost must be compared by
            // width to find the narrowest.
            if (n < least || (n == least && width < best)) {
                best = width;
                least = n;
            }
        }
    return best;
}

// Data must have an ObjectProperty. The result is cached by name because the search measures the
// text up to a dozen times and runs during painting.
int TInspectorGridView::TwoLineWidth(const TRowData& Data)
{
    if (!Presenter || !Presenter->Style.ShowHeadings)
        return std::numeric_limits<int>::max();
    const std::string& name = Data.ObjectProperty->Name;
    const auto known = FTwoLineWidths.find(name);
    int text = 0;
    if (known != FTwoLineWidths.end()) {
        text = known->second;
    } else {
        // The narrowest text width that holds the name on two lines.
        int low = 1, high = 2048;
        // A name that does not fit even at 2048 is remembered as -1, so the search is not repeated
        // for it.
        if (!FitsTwoLines(name, high))
            high = -1;
        // high is a width known to fit and low - 1 one taken not to; the halving ends where they
        // meet. It relies on a name that fits a width also fitting every wider one.
        while (high > 0 && low < high) {
            const int mid = (low + high) / 2;
            FitsTwoLines(name, mid) ? high = mid : low = mid + 1;
        }
        text = high;
        FTwoLineWidths.emplace(name, text);
    }
    // The 12 and 1 added here are the 13 that WrapCutNames takes off again: RowLeft 10 and text 61
    // give a column of 84, and 84 - 10 - 13 is 61.
    return text < 0 ? std::numeric_limits<int>::max() : Data.RowLeft + 12 + text + 1;
}

bool TInspectorGridView::FitsTwoLines(const std::string& Name, int Width) const
{
    QFont f = font();
    f.setPointSize(8);
    const QFontMetrics metrics(f);
    // The box is four lines high, but the measured rectangle may exceed it. A single word wider
    // than Width is not broken, so it shows as too wide and the name is refused. A negative Width
    // is measured as 1 and then fails the comparison below.
    const QRect needs = metrics.boundingRect(QRect(0, 0, std::max(Width, 1), 4 * metrics.height()),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(Name));
    return needs.width() <= Width && needs.height() <= 2 * metrics.height();
}

bool TInspectorGridView::WrapCutNames()
{
    if (!Presenter || !Presenter->Style.ShowHeadings)
        return false;
    // Relies on NameCut and ReqWidthName from the last painting, so it must run after the rows
    // were painted at the present column width.
    const int tall = TwoLineNameHeight(font());
    bool changed = false;
    for (int r = 0; r < GetRowCount(); ++r) {
        const TRowData& data = GetRowData(r);
        if (data.Tag != rdProperty || !data.ObjectProperty)
            continue;
        const auto wrapped = FWrapped.find(r);
        // On one line in the column now: the row's own height again.
        const bool fits = data.RowLeft + data.ReqWidthName - 16 + 6 <= ColWidth(0);
        // Only rows listed in FWrapped get a height back; a row that was tall enough by itself was
        // never entered and is left alone.
        if (wrapped != FWrapped.end() && fits) {
            SetRowHeight(r, wrapped->second);
            FWrapped.erase(wrapped);
            changed = true;
        } else if (wrapped == FWrapped.end() && data.NameCut && RowHeight(r) < tall &&
                   FitsTwoLines(data.ObjectProperty->Name, ColWidth(0) - data.RowLeft - 13)) {
            // The row's own height must be stored before it is changed, since this entry is the
            // only record of it.
            FWrapped.emplace(r, RowHeight(r));
            SetRowHeight(r, tall);
            changed = true;
        }
    }
    return changed;
}

std::vector<TPaintedText> TInspectorGridView::PaintedTexts() const
{
    std::vector<TPaintedText> texts;
    // GetRowData needs a non-const grid; the rows are only read here. Rows without a visible
    // rectangle are skipped below.
    auto& self = const_cast<TInspectorGridView&>(*this);
    for (int r = 0; r < GetRowCount(); ++r) {
        const TRowData& data = self.GetRowData(r);
        const QRect row = GetRowRect(r);
        if (data.Tag != rdProperty || !data.ObjectProperty || row.isEmpty())
            continue;
        texts.push_back({QString::fromStdString(data.ObjectProperty->Name),
                         QRect(row.left(), row.top(), ColWidth(0), row.height()), data.NameCut});
    }
    return texts;
}

void TInspectorGridView::CommitEdited(int row)
{
    if (!Presenter)
        return;
    // A refill during the commit raises FFills through Clear. The row number may then stand for
    // another property, and writing the old row's text into it would show a wrong value.
    const int fills = FFills;
    Presenter->CommitEdit(CellText(row));
    // Unless the commit filled the grid again, the cell and the editor show
    // the stored value (a refused text is dropped).
    if (fills == FFills && row < GetRowCount())
        SetCell(1, row, Presenter->GetEditText(row));
    Sync();
    if (OnCommitted)
        OnCommitted();
}

void TInspectorGridView::MoveTo(int row)
{
    if (row <= 0 || !Presenter)
        return;
    // The text being edited is committed before the current row changes. That commit can refill
    // the grid with fewer rows, which is why the target is checked against the count only
    // afterwards.
    CommitCell();
    if (row >= GetRowCount())
        return;
    Presenter->SetCurrentRow(row);
    Sync();
    if (OnRowChanged)
        OnRowChanged();
}

void TInspectorGridView::ClickButton(int row, int index)
{
    if (!Presenter)
        return;
    // The handler may fill the grid again.
    Presenter->ClickButton(row, index);
    // Cleared because a refill may have replaced the element it points to.
    LastHintElement = nullptr;
    Sync();
    if (OnCommitted)
        OnCommitted();
}

void TInspectorGridView::scrollContentsBy(int dx, int dy)
{
    TValueListEditor::scrollContentsBy(dx, dy);
    // Scrolling is reported through the same callback as a row change, so a listener cannot take a
    // call as proof that the current row is another one.
    if (OnRowChanged)
        OnRowChanged();
}

bool TInspectorGridView::HandleKey(QKeyEvent& e)
{
    if (!Presenter)
        return false;
    const int row = GetRow();
    const bool ctrl = e.modifiers() & Qt::ControlModifier;
    const bool onProperty = row > 0;
    TPropertyEditor* editor = onProperty ? Presenter->GetPropertyEditor(row) : nullptr;
    // The attributes are copied before any move, since MoveTo may commit and refill the grid. With
    // no editor they are 0, so the row counts as one without normal text editing. Returning true
    // means the key is used up.
    const TEditorAttributes attrs = editor ? editor->GetAttributes() : 0;
    switch (e.key()) {
    case Qt::Key_Tab:
        MoveTo(Presenter->GetNextSelectableRow(row));
        return true;
    case Qt::Key_Backtab:
        MoveTo(Presenter->GetPrevSelectableRow(row));
        return true;
    case Qt::Key_PageUp:
    // Paging is swallowed without moving, so the keys do not reach the grid's own handling.
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Escape:
        if (onProperty && (attrs & paEditNormal)) {
            RestoreCurrentRow();
            return true;
        }
        return false;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Where text is edited normally, Home and End are left to the caret. Elsewhere the
        // searches start just outside the grid, at -1 and at the row count, so that the first and
        // last rows are candidates too.
        if (onProperty && !(attrs & paEditNormal)) {
            MoveTo(e.key() == Qt::Key_Home ? Presenter->GetNextSelectableRow(-1)
                                           : Presenter->GetPrevSelectableRow(GetRowCount()));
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
        // Tested before Alt, so Ctrl+Alt with an arrow steps to another object and does not cycle
        // the value.
        if (onProperty && ctrl) {
            if (OnStepItem)
                OnStepItem(e.key() == Qt::Key_Right);
            return false;
        }
        // Only values picked from a list and not typed freely are cycled; in a text the arrows
        // stay with the caret.
        if (onProperty && (e.modifiers() & Qt::AltModifier) && !(attrs & paEditNormal) && (attrs & paEditList) &&
            InplaceEditor()) {
            InplaceEditor()->setText(QString::fromStdString(
                Presenter->CycleValue(InplaceEditor()->Text(), e.key() == Qt::Key_Right)));
            CommitCell();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TInspectorGridView::paintEvent(QPaintEvent* event)
{
    FMeasured = false;
    TValueListEditor::paintEvent(event);
    // The names painted now may want the name column wider (or narrower
    // again), and a name still cut two lines: the rows follow and are
    // painted once more at once.
    // The rows wrap only once the width stands.
    bool changed = false;
    // Two passes at most, so a width and a row height that keep influencing each other cannot
    // loop. Usually the first pass sets the column and repaints, and the second wraps the names
    // still cut at that width.
    for (int pass = 0; pass < 2; ++pass) {
        const int names = FittedNameWidth();
        bool now = false;
        if (ColWidth(0) != names) {
            SetColWidth(0, names);
            // The values fill the rest, painted unshown too (the grid
            // adjusts its columns only while shown).
            if (ColCount() > 1)
                SetColWidth(1, std::max(0, viewport()->width() - names));
            now = true;
        } else {
            now = WrapCutNames();
        }
        if (!now)
            break;
        changed = true;
        InvalidateEditor();
        FMeasured = false;
        TValueListEditor::paintEvent(event);
    }
    // The passes above paint inside the region of this event only, while a new width or height
    // also moves cells outside it.
    if (changed)
        viewport()->update();
}

namespace {

enum : int { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };

// Silver borders on the cell's edges, each shrinking the cell by a pixel.
void DrawBorders(QPainter& p, QRect& r, int borders)
{
    p.setPen(Silver);
    // The sides go first and shrink the rectangle, so the horizontal lines run between them. A
    // cell of 0..99 by 0..19 with left, right and bottom borders leaves 1..98 by 0..18.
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
    // QRect's right and bottom are the last pixels inside, hence the + 1. For 20 rows t runs from
    // 0 to 0.95, so the end colour itself is not reached.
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
    // Any row number is accepted and rows without a property count as level 0.
    if (row < 0 || row >= GetRowCount() || !Presenter)
        return 0;
    const TObjectProperty* property = GetRowData(row).ObjectProperty;
    return property ? std::clamp(property->Level, 0, Presenter->Style.MaxIndentLevel) : 0;
}

QRect TInspectorGridView::DrawIndent(QPainter& p, const QRect& cell, int row, int borders, bool highlighted)
{
    const TInspectorStyle& style = Presenter->Style;
    const int level = IndentLevel(row);
    // First pixel column after the indentation. Level 2 gives two steps, and a flat style with
    // left pointers adds one more to hold the pointer. Presenter must be set; PaintCell checks it
    // before calling.
    const int right = cell.left() + TInspectorStyle::IndentStep * level +
                      ((style.VisiblePointers & cpLeft) && style.Flat ? TInspectorStyle::IndentStep : 0);
    p.fillRect(QRect(QPoint(cell.left(), cell.top()), QPoint(right - 1, cell.bottom())), palette().button());
    if ((style.VisiblePointers & cpLeft) && highlighted)
        DrawBitmapInColor(p, right - PropertyButtonSize, cell.top() + (cell.height() - PropertyButtonSize) / 2,
                          PropertyButtonImage(style.PointerStyle == psSingle ? 8 : 10),
                          style.PointerIsShared ? SharedPointerColor : QColor(Qt::black));
    if ((borders & BorderBottom) && row + 1 < GetRowCount() && GetRowData(row + 1).ObjectProperty) {
        // Going from level 3 to level 1 draws a line two steps long beneath the indentation,
        // closing both levels. Before a row without a property, or at the end, none is drawn.
        const int d = level - IndentLevel(row + 1);
        if (d > 0) {
            p.setPen(Silver);
            p.drawLine(right - TInspectorStyle::IndentStep * d, cell.bottom(), right, cell.bottom());
        }
    }
    return QRect(QPoint(right, cell.top()), cell.bottomRight());
}

void TInspectorGridView::PaintCell(QPainter& p, int row, const QRect& r, bool last)
{
    if (row < 0 || row >= GetRowCount() || r.isEmpty())
        return;
    TRowData& data = GetRowData(row);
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
    const bool current = row == GetRow();
    QWidget* inPlace = Editor();
    const bool highlighted = current && ((inPlace && inPlace->hasFocus()) || style.KeepHighlight);
    const TEditorAttributes attrs = editor ? editor->GetAttributes() : 0;
    // Null for everything but a general property, and such rows are full width. Past the fullWidth
    // return below, property can therefore be used without a test.
    const bool fullWidth = !property || (attrs & paFullWidth);
    const int level = data.ObjectProperty->Level;

    // The background of a property cell of a column (0 name, 1 value).
    const auto fillBackground = [&](const QRect& cell, int column) {
        const QColor* c = colors.CellColors[column];
        // Read-only wins over highlighted, so a read-only current row keeps its read-only colour.
        p.fillRect(cell, property && property->ReadOnly ? c[2] : (highlighted && style.HighlightCurrentRow ? c[1] : c[0]));
    };
    const auto fillCell = [&](const QRect& cell, int column) {
        if (data.Tag == rdPropertyGroup) {
            const QColor* g = colors.GroupColors[std::clamp(level, 0, 2)];
            // attrs is nonzero only when there is an editor, and so a property; that order of
            // tests guards the property calls on this line.
            FillGradient(p, cell, g[0], g[1], false);
        } else if (!((attrs & paDoNotEraseBackground) && property->CanDraw(property->GetValue(-1)))) {
            fillBackground(cell, column);
        }
    };
    const auto drawValue = [&](const QRect& cell) {
        // The in-place editor covers the current row's value, so nothing is painted beneath it.
        if (!editor || (current && inPlace))
            return;
        DrawPropertyEditorValue(p, cell, &data, *editor, options.IndicateApproximation, options.AlignDecimalNumbers);
    };

    // Column 0, or the whole row for full-width rows.
    QRect name = fullWidth ? r : QRect(QPoint(r.left(), r.top()), QPoint(r.left() + ColWidth(0) - 1, r.bottom()));
    const int nameBorders = BorderLeft | BorderRight | BorderBottom;
    // Each step narrows name for the next: indentation, then borders, then the fill. Filling
    // before the borders were taken off would let later changes to the rectangle paint over the
    // lines.
    name = DrawIndent(p, name, row, nameBorders, highlighted);
    DrawBorders(p, name, nameBorders);
    fillCell(name, 0);
    // Levels past the limit get no further indentation, only a shift of 8 pixels each within the
    // filled cell: level 5 with a limit of 2 moves the text by 24.
    if (!style.Flat && level > style.MaxIndentLevel)
        name.setLeft(name.left() + (level - style.MaxIndentLevel) * 8);
    if (data.Tag == rdPropertyGroup) {
        DrawPropertyGroupName(p, name, &data, *data.ObjectProperty, options.PageMode == pmSinglePage, nsBar);
        DrawButtons(p, name, row);
        return;
    }
    if (fullWidth) {
        drawValue(name);
        return;
    }
    // The star of a typed text not yet committed.
    const bool modified = current && inPlace && InplaceEditor()->EditStyle() == esSimple &&
                          InplaceEditor()->Text() != Presenter->GetEditText(row);
    // A name alone may take the two lines of a row made taller for it.
    if (style.ShowHeadings)
        DrawPropertyNameWrapped(p, name, &data, *property, modified, highlighted);
    else
        DrawPropertyName(p, name, &data, *property, true, style.PropertyNameSeparator, modified, highlighted);
    // Column 1.
    QRect value(QPoint(r.left() + ColWidth(0), r.top()), r.bottomRight());
    // No left border, since the name cell's right border already separates the two.
    DrawBorders(p, value, BorderRight | BorderBottom);
    fillCell(value, 1);
    drawValue(value);
}

}  // namespace vialtro

#include "grid/ui/task_grids.h"

#include "core/translate.h"
#include "grid/thread_log.h"
#include "grid/ui/console_frame.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

int32_t Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

constexpr int32_t TaskProgressColumn = 3;

// Paints the progress column of the task grid: a 64-pixel bar, then the text.
class TTaskProgressDelegate : public QStyledItemDelegate {
public:
    explicit TTaskProgressDelegate(TTaskGrid* grid) : QStyledItemDelegate(grid), Grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TGridNetTaskDesc* task = Grid->RowTask(index.row());
        if (!task || Grid->LogicalColumn(index.column()) != TaskProgressColumn) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        const QRect r = option.rect;
        p->fillRect(r, selected ? pal.highlight() : pal.base());
        const QRect bar(r.left() + 8, r.top() + 7, 64, std::max(r.height() - 12, 1));
        p->fillRect(bar, pal.color(QPalette::Button).darker(110));
        const int32_t done = GridProgressBarWidth(task->ItemCountCompleted, task->ItemCountTotal);
        if (done > 0)
            p->fillRect(QRect(bar.left(), bar.top(), done, bar.height()), QColor(160, 160, 160));
        p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        p->drawText(r.adjusted(80, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }

private:
    TTaskGrid* Grid;
};

}  // namespace

int32_t GridProgressBarWidth(int32_t completed, int32_t total)
{
    return total > 0 ? static_cast<int32_t>(std::nearbyint(completed * 64.0 / total)) : 0;
}

// ---- TSortedGrid ----

TSortedGrid::TSortedGrid(QWidget* owner) : QTableWidget(owner)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(16);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::NoFocus);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        TitleClick(col);
        UpdateItems();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (FUpdating)
            return;
        StoreColumnWidths();
        if (OnColumnResized)
            OnColumnResized();
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (FUpdating || row < 0 || row >= static_cast<int>(FRows.size()) || !FRows[static_cast<std::size_t>(row)])
            return;
        SelectRow(row);
        if (OnSelectionChanged)
            OnSelectionChanged();
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        FillColumnsMenu(menu);
        menu.exec(viewport()->mapToGlobal(at));
    });
}

void TSortedGrid::AddColumn(const std::string& caption, bool visible, int32_t width)
{
    TSortedGridColumn c;
    c.Visible = visible;
    c.Caption = TranslateText(caption);
    c.Width = width;
    Columns.push_back(c);
}

int32_t TSortedGrid::LogicalColumn(int32_t gridColumn) const
{
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Col == gridColumn)
            return static_cast<int32_t>(i);
    return -1;
}

const void* TSortedGrid::RowObject(int32_t row) const
{
    return row >= 0 && row < static_cast<int32_t>(FRows.size()) ? FRows[static_cast<std::size_t>(row)] : nullptr;
}

int32_t TSortedGrid::GetColumnWidth(int32_t col, int32_t row)
{
    if (row < 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? horizontalHeader()->fontMetrics().horizontalAdvance(h->text()) : 0;
    }
    const QTableWidgetItem* i = item(row, col);
    return i ? fontMetrics().horizontalAdvance(i->text()) : 0;
}

void TSortedGrid::ResizeColumns()
{
    FUpdating = true;
    for (int c = 0; c < columnCount(); ++c) {
        int32_t w = GetColumnWidth(c, -1);
        for (int r = 0; r < rowCount(); ++r)
            w = std::max(w, GetColumnWidth(c, r));
        setColumnWidth(c, w + 1 + 28);
    }
    FUpdating = false;
    StoreColumnWidths();
}

int32_t TSortedGrid::CompareRows(int32_t, int32_t, int32_t) const { return 0; }

void TSortedGrid::ExchangeRows(int32_t row1, int32_t row2)
{
    std::swap(FRows[static_cast<std::size_t>(row1)], FRows[static_cast<std::size_t>(row2)]);
}

void TSortedGrid::Sort(int32_t colIndex, bool ascending)
{
    const int32_t s = ascending ? 1 : -1, n = static_cast<int32_t>(FRows.size());
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (s * CompareRows(colIndex, i, j) > 0)
                ExchangeRows(i, j);
}

void TSortedGrid::StoreColumnWidths()
{
    for (TSortedGridColumn& c : Columns)
        if (c.Visible && c.Col >= 0)
            c.Width = columnWidth(c.Col);
}

void TSortedGrid::TitleClick(int32_t gridColumn)
{
    const int32_t logical = LogicalColumn(gridColumn);
    if (logical < 0)
        return;
    if (logical == SortColumn)
        SortAscending = !SortAscending;
    else
        SortColumn = logical;
}

void TSortedGrid::ColumnsClick(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(Columns.size()))
        return;
    Columns[static_cast<std::size_t>(index)].Visible = !Columns[static_cast<std::size_t>(index)].Visible;
    UpdateItems();
}

void TSortedGrid::FillColumnsMenu(QMenu& menu)
{
    menu.clear();
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        QAction* a = menu.addAction(Q(Columns[i].Caption));
        a->setCheckable(true);
        a->setChecked(Columns[i].Visible);
        connect(a, &QAction::triggered, this, [this, i] { ColumnsClick(static_cast<int32_t>(i)); });
    }
}

void TSortedGrid::SetCell(int32_t row, int32_t logical, const std::string& text)
{
    const int32_t col = Columns[static_cast<std::size_t>(logical)].Col;
    if (col >= 0)
        setItem(row, col, new QTableWidgetItem(Q(text)));
}

void TSortedGrid::Rebuild(const std::vector<const void*>& list, const std::function<void(int32_t, const void*)>& fill,
                          const std::function<bool(const void*)>& isSelected,
                          const std::function<void(const void*)>& select)
{
    FUpdating = true;
    const QSignalBlocker block(this);
    const int32_t previous = currentRow();
    int32_t visible = 0;
    for (TSortedGridColumn& c : Columns)
        c.Col = c.Visible ? visible++ : -1;
    if (visible == 0 && !Columns.empty()) {
        Columns[0].Visible = true;
        Columns[0].Col = 0;
        visible = 1;
    }
    clear();
    setColumnCount(visible);
    setRowCount(std::max<int>(static_cast<int>(list.size()), 1));
    for (const TSortedGridColumn& c : Columns)
        if (c.Col >= 0) {
            setHorizontalHeaderItem(c.Col, new QTableWidgetItem(Q(c.Caption)));
            setColumnWidth(c.Col, c.Width);
        }
    FRows = list;
    if (SortColumn < 0 || SortColumn >= static_cast<int32_t>(Columns.size()) ||
        Columns[static_cast<std::size_t>(SortColumn)].Col < 0)
        SortColumn = LogicalColumn(0);
    Sort(SortColumn, SortAscending);
    for (int32_t r = 0; r < static_cast<int32_t>(FRows.size()); ++r)
        fill(r, FRows[static_cast<std::size_t>(r)]);
    horizontalHeader()->setSortIndicator(Columns[static_cast<std::size_t>(SortColumn)].Col,
                                         SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The selection follows its description, else the one at the place of
    // the current row.
    int32_t current = -1;
    for (int32_t r = 0; r < static_cast<int32_t>(FRows.size()); ++r)
        if (isSelected(FRows[static_cast<std::size_t>(r)]))
            current = r;
    if (current < 0) {
        if (list.empty()) {
            select(nullptr);
            current = 0;
        } else {
            const std::size_t pos = static_cast<std::size_t>(std::clamp<int32_t>(previous, 0, static_cast<int32_t>(list.size()) - 1));
            select(list[pos]);
            current = static_cast<int32_t>(std::find(FRows.begin(), FRows.end(), list[pos]) - FRows.begin());
        }
    }
    setCurrentCell(current, 0);
    FUpdating = false;
}

// ---- TTaskGrid ----

TTaskGrid::TTaskGrid(QWidget* owner) : TSortedGrid(owner)
{
    setObjectName("sgTasks");
    AddColumn("Αριθμός", true, 96);
    AddColumn("Κατάσταση", true, 96);
    AddColumn("Προτεραιότητα", true, 96);
    AddColumn("Πρόοδος", true, 192);
    AddColumn("Δημιουργία#Created#", true, 96);
    AddColumn("Τελευταία ενέργεια", false, 96);
    AddColumn("Απόκριση", false, 96);
    AddColumn("Χρήση CPU", false, 96);
    AddColumn("Χρήση CPU ανά καρέ", false, 96);
    AddColumn("Συνολική χρήση CPU", false, 96);
    AddColumn("Απαιτούμενη χρήση CPU", false, 96);
    AddColumn("Χρόνος ανά καρέ", false, 96);
    AddColumn("Απαιτούμενος χρόνος", true, 96);
    setItemDelegate(new TTaskProgressDelegate(this));
}

void TTaskGrid::SelectRow(int32_t row)
{
    if (const TGridNetTaskDesc* t = RowTask(row))
        TaskId = t->Id;
}

void TTaskGrid::RegisterTask(int32_t row, const TGridNetTaskDesc& t)
{
    TGridTaskEstimates e;
    CalcGridTaskEstimates(e, t);
    const bool done = t.ItemCountCompleted > 0;
    const auto est = [done](const std::string& s) { return done ? s : std::string("-"); };
    SetCell(row, 0, NetFormat("%d", t.Id));
    SetCell(row, 1, GridTaskStateName(t.State));
    SetCell(row, 2, NetFormat("%.2f", t.Priority));
    SetCell(row, 3, t.ItemCountTotal > 0 ? NetFormat("%d/%d (%.1f%%)", t.ItemCountCompleted, t.ItemCountTotal,
                                                     100.0 * t.ItemCountCompleted / t.ItemCountTotal)
                                         : std::string("-"));
    SetCell(row, 4, GridStampText(t.Created));
    SetCell(row, 5, GridStampText(t.LastDispatched));
    SetCell(row, 6, FormatDuration(t.ServiceTime));
    SetCell(row, 7, NetFormat("%s / %.2f", FormatDuration(t.CPUTime).c_str(), t.CPUWork));
    SetCell(row, 8, est(NetFormat("%s / %.2f", FormatDuration(e.CPUTimePerItem).c_str(), e.CPUWorkPerItem)));
    SetCell(row, 9, est(NetFormat("%s / %.2f", FormatDuration(e.CPUTimeTotal).c_str(), e.CPUWorkTotal)));
    SetCell(row, 10, est(NetFormat("%s / %.2f", FormatDuration(e.CPUTimeRemaining).c_str(), e.CPUWorkRemaining)));
    SetCell(row, 11, est(FormatDuration(e.TimePerItem)));
    SetCell(row, 12, est(FormatDuration(e.TimeRemaining)));
}

int32_t TTaskGrid::GetColumnWidth(int32_t col, int32_t row)
{
    return TSortedGrid::GetColumnWidth(col, row) + (LogicalColumn(col) == TaskProgressColumn ? 72 : 0);
}

int32_t TTaskGrid::CompareRows(int32_t colIndex, int32_t row1, int32_t row2) const
{
    const TGridNetTaskDesc* a = RowTask(row1);
    const TGridNetTaskDesc* b = RowTask(row2);
    if (!a || !b)
        return 0;
    TGridTaskEstimates ea, eb;
    CalcGridTaskEstimates(ea, *a);
    CalcGridTaskEstimates(eb, *b);
    switch (colIndex) {
    case 0: return Sign(double(a->Id) - b->Id);
    case 1: return Sign(double(a->State) - b->State);
    case 2: return Sign(a->Priority - b->Priority);
    case 3: return Sign(ea.Progress - eb.Progress);
    case 4: return Sign(a->Created - b->Created);
    case 5: return Sign(a->LastDispatched - b->LastDispatched);
    case 6: return Sign(a->ServiceTime - b->ServiceTime);
    case 7: return Sign(a->CPUTime - b->CPUTime);
    case 8: return Sign(ea.CPUTimePerItem - eb.CPUTimePerItem);
    case 9: return Sign(ea.CPUTimeTotal - eb.CPUTimeTotal);
    case 10: return Sign(ea.CPUTimeRemaining - eb.CPUTimeRemaining);
    case 11: return Sign(ea.TimePerItem - eb.TimePerItem);
    case 12: return Sign(ea.TimeRemaining - eb.TimeRemaining);
    default: return 0;
    }
}

int32_t TTaskGrid::GetRowFromTaskId(int32_t id) const
{
    for (int32_t r = 0; r < static_cast<int32_t>(FRows.size()); ++r)
        if (const TGridNetTaskDesc* t = RowTask(r); t && t->Id == id)
            return r;
    return -1;
}

void TTaskGrid::UpdateItems()
{
    std::vector<const void*> list;
    if (Tasks)
        for (const auto& t : *Tasks)
            list.push_back(t.get());
    Rebuild(
        list, [this](int32_t row, const void* t) { RegisterTask(row, *static_cast<const TGridNetTaskDesc*>(t)); },
        [this](const void* t) { return static_cast<const TGridNetTaskDesc*>(t)->Id == TaskId; },
        [this](const void* t) { TaskId = t ? static_cast<const TGridNetTaskDesc*>(t)->Id : -1; });
}

// ---- TFileGrid ----

TFileGrid::TFileGrid(QWidget* owner) : TSortedGrid(owner)
{
    setObjectName("sgFiles");
    AddColumn("Όνομα", true, 96);
    AddColumn("Μέγεθος", true, 96);
    AddColumn("Δημιουργία#Created#", true, 96);
}

void TFileGrid::SelectRow(int32_t row)
{
    if (const TGridNetFileDesc* f = RowFile(row))
        FileName = f->Name;
}

void TFileGrid::RegisterFile(int32_t row, const TGridNetFileDesc& f)
{
    SetCell(row, 0, f.Name);
    SetCell(row, 1, FormatByteSize(f.Size));
    SetCell(row, 2, GridStampText(f.Time));
}

int32_t TFileGrid::CompareRows(int32_t colIndex, int32_t row1, int32_t row2) const
{
    const TGridNetFileDesc* a = RowFile(row1);
    const TGridNetFileDesc* b = RowFile(row2);
    if (!a || !b)
        return 0;
    switch (colIndex) {
    case 0: return Sign(a->Name.compare(b->Name));
    case 1: return Sign(double(a->Size) - double(b->Size));
    case 2: return Sign(a->Time - b->Time);
    default: return 0;
    }
}

int32_t TFileGrid::GetRowFromFileName(const std::string& name) const
{
    for (int32_t r = 0; r < static_cast<int32_t>(FRows.size()); ++r)
        if (const TGridNetFileDesc* f = RowFile(r); f && strcasecmp(f->Name.c_str(), name.c_str()) == 0)
            return r;
    return -1;
}

void TFileGrid::UpdateItems()
{
    std::vector<const void*> list;
    if (Files)
        for (const auto& f : *Files)
            list.push_back(f.get());
    Rebuild(
        list, [this](int32_t row, const void* f) { RegisterFile(row, *static_cast<const TGridNetFileDesc*>(f)); },
        [this](const void* f) { return strcasecmp(static_cast<const TGridNetFileDesc*>(f)->Name.c_str(), FileName.c_str()) == 0; },
        [this](const void* f) { FileName = f ? static_cast<const TGridNetFileDesc*>(f)->Name : std::string(); });
}

}  // namespace vialtro

/*
 * Builds the tool windows of the script IDE: program output, messages, heap, inspector, local
 * variables, an evaluator and a console. Text reaches the output and messages windows as posted
 * events that carry a TTextMsg, which each window's event() unpacks and hands to its TextMsg. The
 * heap, inspector and local variables windows are snapshots: Fill reads a TRunTime, which may be
 * null, and rebuilds the rows or nodes, so they show the state at that call. The two grids share
 * TIDEGridModel, which takes finished rows through Reset. The evaluator and the console each own a
 * TEditor whose sessions run on a TVialtroRunTime.
 */
#include "script/ide/ide_tool_forms.h"

#include "core/file_error_text.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "script/bindings/vialtro_run_time.h"
#include "script/editor/editor_pages.h"
#include "script/editor/script_text.h"
#include "script/editor/syntax_edit.h"
#include "script/editor/syntax_edit_line.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/symbol.h"
#include "script/interpreter/symbol_table.h"
#include "script/interpreter/value.h"
#include "ui/form_translation.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QFileDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// A text of a run with its row breaks as the editor keeps them.
QString ScriptTextToDisplay(const std::string& text)
{
    // Pairs go first: were single "\r" replaced before them, "a\r\nb" would become "a\n\nb" and
    // show an empty row between a and b.
    QString s = FromScriptBytes(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Writes each line with "\r\n" after it, the last one too; an empty list gives an empty file.
// Failure is thrown as a runtime_error with the file's error text, so callers need no result to
// test.
void WriteLines(const std::string& fileName, const QStringList& lines)
{
    // Binary mode keeps the stream from translating line ends; in text mode on Windows the "\r\n"
    // below would come out as "\r\r\n".
    std::ofstream out(fileName, std::ios::binary);
    for (const QString& line : lines)
        out << ToScriptBytes(line) << "\r\n";
    if (!out)
        throw std::runtime_error(FileErrorText(TFileStep::WriteFile, fileName, FileCreationError(fileName)));
}

// The save dialog of the tool windows: no folder, text files first.
std::string AskSaveName(QWidget* parent)
{
    // An empty result means that no file was chosen; callers test for it before they write.
    return AskFileToWrite(parent, QString(), QString(),
                          Tr("Αρχεία κειμένου") + QStringLiteral(" (*.txt);;") + Tr("Όλα τα αρχεία") +
                              QStringLiteral(" (*)"))
        .toStdString();
}

// The context menu of a text tool window: "&Clear" and "&Save to File...".
void ClearSaveMenu(QWidget* form, QWidget* control, std::function<void()> clear,
                   std::function<void(const std::string&)> save)
{
    // customContextMenuRequested is emitted just under this policy. The form is the context of the
    // connection, so the handler goes away with the form, and the handler holds its own copies of
    // clear and save.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, form, [form, control, clear, save](const QPoint& at) {
        QMenu menu(form);
        menu.addAction(Tr("&Clear"), form, clear);
        menu.addAction(Tr("&Save to File..."), form, [form, save] {
            const std::string name = AskSaveName(form);
            if (!name.empty())
                save(name);
        });
        // exec blocks until the menu closes, which is why the menu can live on the stack. The
        // requested point is in the control's coordinates and has to be mapped to the screen.
        menu.exec(control->mapToGlobal(at));
    });
}

// Common set-up of the docked tool windows. They share dock group 4, while the console window
// below sets itself up with group 2. The caption is translated here, so callers pass the
// untranslated text.
void SetUpToolForm(TDockableForm& form, const char* name, const char* caption)
{
    form.setObjectName(name);
    form.setWindowTitle(Tr(caption));
    form.setWindowFlag(Qt::Tool);
    form.DockGroup = 4;
    form.DockGroupSet = {4};
    form.resize(360, 240);
}

QVBoxLayout* FillLayout(QWidget* form)
{
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Makes a grid with the given column widths, assigned from the left. setModel has to come before
// setColumnWidth, because the header has no sections to size until the model supplies its columns.
QTableView* NewGrid(QWidget* parent, TIDEGridModel* model, std::initializer_list<int> widths)
{
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->verticalHeader()->setMinimumSectionSize(16);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    int column = 0;
    for (int w : widths)
        grid->setColumnWidth(column++, w);
    // The last column takes up the space that is left, so its entry in widths serves as a starting
    // value.
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

}  // namespace

// Text of a value for the debug windows. An imported value shows a fixed word in angle brackets
// and inspectText is ignored, so callers pass an empty string for it and never call GetInspectText
// on such a value.
QString DebugValueText(bool imported, const std::string& inspectText)
{
    if (imported)
        return QStringLiteral("<") + Tr("Εξωτερική") + QStringLiteral(">");
    return FromScriptBytes(inspectText);
}

QEvent::Type TTextMsgEvent::EventType()
{
    // Registered once, at the first call, and then reused: sender and receiver must compare the
    // same number, and a second registration would return a different one.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostTextMsg(QObject* receiver, std::unique_ptr<TTextMsg> msg)
{
    // postEvent may be called from any thread and takes ownership of the event, which owns the
    // message in turn. The receiver handles it later in its own thread, so no window is touched
    // from here.
    QCoreApplication::postEvent(receiver, new TTextMsgEvent(std::move(msg)));
}

// ---- output ----

TIDEOutputForm::TIDEOutputForm(QWidget* parent) : TDockableForm(parent)
{
    SetUpToolForm(*this, "IDEOutputForm", "Έξοδος#Output#");
    meConsole = new QPlainTextEdit(this);
    meConsole->setObjectName("meConsole");
    meConsole->setReadOnly(true);
    // Output can grow without limit; an undo history would keep a second record of every
    // insertion.
    meConsole->setUndoRedoEnabled(false);
    meConsole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meConsole->setContextMenuPolicy(Qt::CustomContextMenu);
    meConsole->installEventFilter(this);
    FillLayout(this)->addWidget(meConsole);
    ClearSaveMenu(this, meConsole, [this] { Clear(); }, [this](const std::string& name) { SaveToFile(name); });
}

void TIDEOutputForm::TextMsg(std::unique_ptr<TTextMsg> msg)
{
    // Collects the text and queues one Flush for the next turn of the event loop. A hundred
    // messages handled before that turn cost one insertion into the document instead of a hundred.
    FPending += ScriptTextToDisplay(msg->Text);
    if (!FFlushQueued) {
        FFlushQueued = true;
        QTimer::singleShot(0, this, [this] { Flush(); });
    }
}

// Moves the collected text into the document. It runs from the timer and also directly, from
// Text() and the key handler; a timer that fires after such a direct call finds nothing pending
// and returns.
void TIDEOutputForm::Flush()
{
    // Reset before the early return, since otherwise a run with no pending text would leave the
    // flag set and later messages would never queue a flush.
    FFlushQueued = false;
    if (FPending.isEmpty())
        return;
    // A cursor of its own inserts at the end without dropping the user's selection, and works
    // although the widget is read-only. Unlike appendPlainText it starts no new paragraph, so the
    // messages "a" and "b" join to "ab".
    QTextCursor cursor(meConsole->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(FPending);
    FPending.clear();
    meConsole->verticalScrollBar()->setValue(meConsole->verticalScrollBar()->maximum());
}

void TIDEOutputForm::Clear()
{
    // Pending text has to go as well, or the queued Flush would bring old output back into the
    // cleared window.
    FPending.clear();
    meConsole->clear();
}

QString TIDEOutputForm::Text()
{
    // Brings in text still waiting for the timer, so a save right after a message includes it.
    Flush();
    return meConsole->toPlainText();
}

void TIDEOutputForm::SaveToFile(const std::string& fileName)
{
    // Lines were joined with "\n" for display; splitting there lets WriteLines put "\r\n" back.
    // "a\nb" is saved as "a\r\nb\r\n", and an empty window as a single line break.
    WriteLines(fileName, Text().split(QLatin1Char('\n')));
}

bool TIDEOutputForm::event(QEvent* e)
{
    if (e->type() == TTextMsgEvent::EventType()) {
        // The message is moved out of the event, because Qt deletes the event after delivery.
        TextMsg(std::move(static_cast<TTextMsgEvent*>(e)->Msg));
        return true;
    }
    return TDockableForm::event(e);
}

// Echoes typed characters into the output: pressing x adds the line 'x' pressed. Keys without a
// printable character, such as Enter or the arrows, and combinations with Ctrl or Alt go on to the
// widget, so copying and scrolling still work.
bool TIDEOutputForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == meConsole && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const QString typed = key->text();
        if (typed.size() == 1 && typed[0].isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Pending output came before the key press and must stand above its line.
            Flush();
            meConsole->appendPlainText(QStringLiteral("'") + typed + QStringLiteral("' pressed"));
            return true;
        }
    }
    return TDockableForm::eventFilter(watched, e);
}

// ---- messages ----

TIDEMessagesForm::TIDEMessagesForm(QWidget* parent) : TDockableForm(parent)
{
    SetUpToolForm(*this, "IDEMessagesForm", "Μηνύματα");
    lxMessages = new QListWidget(this);
    lxMessages->setObjectName("lxMessages");
    lxMessages->setContextMenuPolicy(Qt::CustomContextMenu);
    FillLayout(this)->addWidget(lxMessages);
    ClearSaveMenu(this, lxMessages, [this] { Clear(); }, [this](const std::string& name) { SaveToFile(name); });
}

void TIDEMessagesForm::TextMsg(std::unique_ptr<TTextMsg> msg)
{
    // Each message becomes one list item, added at once rather than collected as in the output
    // window. OnMessage is optional and runs after the item is in the list, so a handler already
    // sees it.
    lxMessages->addItem(FromScriptBytes(msg->Text));
    if (OnMessage)
        OnMessage();
}

void TIDEMessagesForm::Clear() { lxMessages->clear(); }

void TIDEMessagesForm::SaveToFile(const std::string& fileName)
{
    QStringList lines;
    for (int i = 0; i < lxMessages->count(); ++i)
        lines << lxMessages->item(i)->text();
    WriteLines(fileName, lines);
}

bool TIDEMessagesForm::event(QEvent* e)
{
    if (e->type() == TTextMsgEvent::EventType()) {
        TextMsg(std::move(static_cast<TTextMsgEvent*>(e)->Msg));
        return true;
    }
    return TDockableForm::event(e);
}

// ---- grids ----

void TIDEGridModel::Reset(std::vector<TRow> rows)
{
    // The rows may be swapped just between these two calls: the views drop their indexes and read
    // sizes, cells and headers anew. Set Headers before calling Reset so that both appear
    // together.
    beginResetModel();
    Rows = std::move(rows);
    endResetModel();
}

int TIDEGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children; the same test stands in
    // columnCount.
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TIDEGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

// Supplies text and text colour; other roles get an empty value, which leaves the view's defaults
// in force.
QVariant TIDEGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(Rows.size()))
        return {};
    const TRow& row = Rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return row.Cells[static_cast<size_t>(index.column())];
    if (role == Qt::ForegroundRole) {
        // GreyCells takes precedence over TextColor but spares the middle column. For an imported
        // local variable the name and the value turn grey while the type keeps its normal colour.
        if (row.GreyCells.isValid() && index.column() != 1)
            return row.GreyCells;
        if (row.TextColor.isValid())
            return row.TextColor;
    }
    return {};
}

QVariant TIDEGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < Headers.size())
        return Headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TIDEGridModel::flags(const QModelIndex& index) const
{
    // Without the selectable and editable flags the cells are for display alone.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// ---- heap ----

TIDEHeapForm::TIDEHeapForm(QWidget* parent) : TDockableForm(parent)
{
    SetUpToolForm(*this, "IDEHeapForm", "Σωρός");
    Model = new TIDEGridModel();
    Model->setParent(this);
    Model->Headers = {Tr("Τύπος"), Tr("Αναφορές#Count#"), Tr("Τιμή")};
    sgHeap = NewGrid(this, Model, {128, 69, 140});
    sgHeap->setObjectName("sgHeap");
    sgHeap->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = FillLayout(this);
    layout->addWidget(sgHeap, 1);
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(new QLabel(Tr("Σύνολο"), bottom));
    meTotal = new QLineEdit(bottom);
    meTotal->setObjectName("meTotal");
    meTotal->setReadOnly(true);
    meTotal->setAlignment(Qt::AlignRight);
    meTotal->setFixedWidth(64);
    row->addWidget(meTotal);
    row->addWidget(new QLabel(Tr("Απομονωμένα"), bottom));
    meUnreachable = new QLineEdit(bottom);
    meUnreachable->setObjectName("meUnreachable");
    meUnreachable->setReadOnly(true);
    meUnreachable->setAlignment(Qt::AlignRight);
    meUnreachable->setFixedWidth(64);
    row->addWidget(meUnreachable);
    row->addStretch(1);
    bnCollect = new QPushButton(Tr("Σύλλεξη"), bottom);
    bnCollect->setObjectName("bnCollect");
    bnCollect->setEnabled(false);
    row->addWidget(bnCollect);
    layout->addWidget(bottom);
    connect(bnCollect, &QPushButton::clicked, this, [this] { Collect(); });
    FillGrid();
}

void TIDEHeapForm::Fill(TRunTime* runTime)
{
    // The heap pointer is kept for the Collect button, so it must stay valid until the next Fill;
    // Fill(nullptr) lets go of it and empties the grid.
    Heap = runTime != nullptr ? runTime->Heap : nullptr;
    // Comes before FillGrid, which reads the Unreachable mark of each entry.
    if (Heap != nullptr)
        Heap->DoGarbageCollection(true);
    FillGrid();
}

// Rebuilds the grid, the two totals and the button from the heap's entries. It also changes the
// heap: the Modified marks are cleared as they are read, so the next fill shows as modified what
// has changed since this one.
void TIDEHeapForm::FillGrid()
{
    std::vector<TIDEGridModel::TRow> rows;
    Modified.clear();
    Unreachable.clear();
    int unreachable = 0;
    if (Heap != nullptr) {
        const auto& entries = Heap->Entries();
        rows.reserve(entries.size());
        for (const THeapEntry& constEntry : entries) {
            // Entries() gives read access, but the Modified mark has to be reset below.
            auto& entry = const_cast<THeapEntry&>(constEntry);
            Modified.push_back(entry.Modified ? 1 : 0);
            Unreachable.push_back(entry.Unreachable ? 1 : 0);
            entry.Modified = false;
            if (entry.Unreachable)
                ++unreachable;
            TIDEGridModel::TRow row;
            // An entry may hold no value, and a value may have no type; the cells concerned then
            // stay empty while the reference count is still shown.
            TValue* value = entry.Value.get();
            if (value != nullptr) {
                row.Cells[0] = value->Form != nullptr ? FromScriptBytes(value->Form->Name) : QString();
                row.Cells[2] = DebugValueText(value->Imported, value->Imported ? std::string() : value->GetInspectText());
            }
            row.Cells[1] = QString::number(entry.RefCount);
            const bool m = Modified.back() != 0, u = Unreachable.back() != 0;
            // 0x00BBGGRR: 0x404080, maroon, grey, black.
            row.TextColor = m && u ? QColor(0x80, 0x40, 0x40) : m ? QColor(0x80, 0, 0) : u ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
            rows.push_back(std::move(row));
        }
    }
    // One extra 0 closes both lists, so they are one longer than the number of entries and not
    // empty even without a heap.
    Modified.push_back(0);
    Unreachable.push_back(0);
    // Taken before the placeholder row is added, so an empty heap reads 0 although the grid has
    // one row. With five entries, two of them unreachable, the fields read 5 and 2 and the button
    // is enabled.
    meTotal->setText(QString::number(static_cast<qlonglong>(rows.size())));
    meUnreachable->setText(QString::number(unreachable));
    if (rows.empty())
        rows.emplace_back();
    Model->Reset(std::move(rows));
    bnCollect->setEnabled(unreachable > 0);
}

void TIDEHeapForm::Collect()
{
    // The same pass as in Fill, but with false. The grid is rebuilt afterwards because the entries
    // may have changed.
    if (Heap != nullptr)
        Heap->DoGarbageCollection(false);
    FillGrid();
}

void TIDEHeapForm::resizeEvent(QResizeEvent* e)
{
    TDockableForm::resizeEvent(e);
    // The value column gets what the other two leave, and at least 16 pixels. With columns of 128
    // and 69, a viewport of 340 gives it 143; one of 200 would leave 3, so it gets 16.
    sgHeap->setColumnWidth(2, std::max(16, sgHeap->viewport()->width() - sgHeap->columnWidth(0) - sgHeap->columnWidth(1)));
}

// ---- inspector ----


TIDEInspectorForm::TIDEInspectorForm(QWidget* parent) : TDockableForm(parent)
{
    SetUpToolForm(*this, "IDEInspectorForm", "Διερευνητής");
    tvInspector = new QTreeWidget(this);
    tvInspector->setObjectName("tvInspector");
    tvInspector->setHeaderHidden(true);
    tvInspector->setSelectionMode(QAbstractItemView::NoSelection);
    tvInspector->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FillLayout(this)->addWidget(tvInspector);
}

namespace {

// The inspector's pictures: a coloured tile with the mark of what the node
// is, by the index the nodes name.
struct RInspectorImage {
    QRgb Color;
    const char* Mark;
};
// The position in this table is the image number used by Node and TypeImage, so entries must not
// be moved or removed. For example, 7 is the "T" of a type name, 16 the "=" of a value and 22 to
// 31 the kinds of type.
constexpr RInspectorImage InspectorImageTable[InspectorImageCount] = {
    {0x808080, "?"}, {0x808080, ""},   {0x808080, ""},  {0x2060C0, "x"}, {0x808080, ""},  {0x808080, ""},
    {0x808080, ""},  {0x208080, "T"},  {0x808080, ""},  {0x808080, ""},  {0x808080, ""}, {0x808080, ""},
    {0x808080, ""},  {0x808000, "^"},  {0x808080, ""},  {0x808080, ""},  {0x208020, "="}, {0x7030A0, "M"},
    {0xD07010, "e"}, {0x808080, ""},   {0xD07010, ".."}, {0x905020, "{}"}, {0x606060, "V"}, {0x2080C0, "B"},
    {0x2040C0, "I"}, {0x4020C0, "R"},  {0xC02040, "S"}, {0xD07010, "E"}, {0x208080, "T"}, {0x20A060, "[]"},
    {0xA03030, "C"}, {0x3060A0, "f"},
};

// Creates a child under parent, which owns it. The image number is stored in the item beside the
// icon, since it can't be read back from a QIcon.
QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& text, int image)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    item->setData(0, InspectorImageRole, image);
    item->setIcon(0, InspectorImage(image));
    return item;
}

QString TypeName(const TType* type) { return type != nullptr ? FromScriptBytes(type->Name) : QString(); }

// The picture of a type node by the type's kind.
int TypeImage(const TType* type)
{
    // A missing type and a tag without a case share picture 0, the question mark.
    if (type == nullptr)
        return 0;
    switch (type->Tag) {
    case tgVariant: return 22;
    case tgBoolean: return 23;
    case tgInteger: return 24;
    case tgReal: return 25;
    case tgString: return 26;
    case tgEnumerated: return 27;
    case tgType: return 28;
    case tgList: return 29;
    case tgStructure: return 30;
    case tgFunction: return 31;
    default: return 0;
    }
}

}  // namespace

QIcon InspectorImage(int index)
{
    // All icons are drawn at the first call and kept. Pixmaps need a running QGuiApplication, so
    // the first call must not come from static initialisation.
    static std::vector<QIcon> images = [] {
        std::vector<QIcon> list;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(9);
        font.setBold(true);
        for (const RInspectorImage& entry : InspectorImageTable) {
            QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // The table's colours have no alpha byte; fromRgb ignores alpha and gives an opaque
            // colour, where fromRgba would give a fully transparent one.
            const QColor color = QColor::fromRgb(entry.Color);
            painter.setPen(color.darker(140));
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
            painter.setPen(Qt::white);
            painter.setFont(font);
            painter.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QString::fromLatin1(entry.Mark));
            // Painting has to end before the image is converted and goes out of scope.
            painter.end();
            list.emplace_back(QPixmap::fromImage(image));
        }
        return list;
    }();
    // Numbers out of range take the nearest end: -1 gives the picture 0, a too large one the last
    // picture.
    return images[static_cast<size_t>(std::clamp(index, 0, InspectorImageCount - 1))];
}

// Adds a node for a type and children that depend on its kind. Struct fields and function
// arguments go through this method again, so their own types unfold below them; the list element,
// parent, includes and return type are leaves that show just a name.
QTreeWidgetItem* TIDEInspectorForm::AddTypeNode(QTreeWidgetItem* parent, TType* type, const QString& text)
{
    QTreeWidgetItem* node = Node(parent, text, TypeImage(type));
    if (type == nullptr)
        return node;
    switch (type->Tag) {
    case tgEnumerated:
        // An enumeration with bounds 0 and 2 starts with the child "0..2", followed by one child
        // per name, such as "Red: 0".
        Node(node, QStringLiteral("%1..%2").arg(type->LoBound).arg(type->HiBound), 20);
        for (const auto& value : type->OfNames)
            Node(node, FromScriptBytes(value->Name) + QStringLiteral(": ") + QString::number(value->Data), 18);
        break;
    case tgList: Node(node, TypeName(type->OfForm), 7); break;
    case tgStructure:
        if (type->Parent != nullptr)
            Node(node, TypeName(type->Parent), 13);
        for (TType* included : type->Includes)
            Node(node, TypeName(included), 13);
        for (const TField& field : type->Fields)
            if (field.Tag == ftLocal)
                AddTypeNode(node, field.Form, TypeName(field.Form) + QLatin1Char(' ') + FromScriptBytes(field.Name));
        break;
    case tgFunction:
        for (const TArgument& argument : type->Arguments)
            AddTypeNode(node, argument.Form, TypeName(argument.Form) + QLatin1Char(' ') + FromScriptBytes(argument.Name));
        // A function without a return type shows Void, so the last child is always the result.
        Node(node, type->ReturnType != nullptr ? TypeName(type->ReturnType) : QStringLiteral("Void"), 0);
        break;
    default: break;
    }
    return node;
}

// Sorts a module's symbols into types, enumeration values and variables; symbols with other tags
// are passed over. NodeRoot must be the module's node, which Fill sets before the call.
void TIDEInspectorForm::AddSymbols(TSymbolTable& module)
{
    QTreeWidgetItem* symbols = Node(NodeRoot, Tr("Σύμβολα"), 17);
    QTreeWidgetItem* types = Node(symbols, Tr("Τύποι"), 21);
    QTreeWidgetItem* enums = Node(symbols, Tr("Απαριθμήσεις"), 21);
    QTreeWidgetItem* variables = Node(symbols, Tr("Μεταβλητές"), 21);
    for (const auto& symbol : module.Symbols) {
        const QString name = FromScriptBytes(symbol->Name);
        // The Tag tells the actual class of the symbol, so each static_cast is valid just under
        // its own test.
        if (symbol->Tag == stType) {
            auto* type = static_cast<TType*>(symbol.get());
            AddTypeNode(types, type, name);
        } else if (symbol->Tag == stEnumValue) {
            auto* value = static_cast<TEnumValue*>(symbol.get());
            QTreeWidgetItem* node = Node(enums, name, 18);
            Node(node, TypeName(value->Form), 7);
            Node(node, QString::number(value->Data), 16);
        } else if (symbol->Tag == stVariable) {
            auto* variable = static_cast<TVariable*>(symbol.get());
            QTreeWidgetItem* node = Node(variables, name, 3);
            Node(node, TypeName(variable->Form), 7);
            // Either the variable or its value can carry the import mark. A variable may have no
            // value yet, hence the null test before it is read.
            const bool imported = variable->Imported || (variable->Value != nullptr && variable->Value->Imported);
            Node(node, variable->Value == nullptr
                           ? QString()
                           : DebugValueText(imported, imported ? std::string() : variable->Value->GetInspectText()),
                 16);
        }
    }
    symbols->setExpanded(true);
}

void TIDEInspectorForm::Fill(TRunTime* runTime)
{
    // Deletes the old nodes, and with them what the user had unfolded.
    tvInspector->clear();
    auto* root = new QTreeWidgetItem(tvInspector);
    root->setText(0, Tr("Περιβάλλον Εκτέλεσης"));
    root->setData(0, InspectorImageRole, 17);
    root->setIcon(0, InspectorImage(17));
    if (runTime == nullptr)
        return;
    for (const auto& module : runTime->Modules()) {
        NodeRoot = Node(root, FromScriptBytes(module->Name), 17);
        QTreeWidgetItem* imports = Node(NodeRoot, Tr("Ενότητες#Modules#"), 21);
        // Imported modules appear by name without being entered, so modules that import each other
        // cause no endless descent.
        for (TSymbolTable* imported : module->Imported)
            Node(imports, FromScriptBytes(imported->Name), 17);
        AddSymbols(*module);
    }
    root->setExpanded(true);
    // The next clear() deletes the node, so no pointer to it is kept.
    NodeRoot = nullptr;
}

// ---- local variables ----

TIDELocalVariablesForm::TIDELocalVariablesForm(QWidget* parent) : TDockableForm(parent)
{
    SetUpToolForm(*this, "IDELocalVariablesForm", "Τοπικές μεταβλητές");
    edScope = new QLineEdit(this);
    edScope->setObjectName("edScope");
    edScope->setReadOnly(true);
    Model = new TIDEGridModel();
    Model->setParent(this);
    sgLocals = NewGrid(this, Model, {94, 113, 135});
    sgLocals->setObjectName("sgLocals");
    sgLocals->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = FillLayout(this);
    layout->addWidget(edScope);
    layout->addWidget(sgLocals, 1);
}

void TIDELocalVariablesForm::Fill(TRunTime* runTime)
{
    // The scope is the one the run time is in at this moment; its variables alone are listed.
    TSymbolTable* scope = runTime != nullptr ? runTime->Scope : nullptr;
    if (scope == nullptr) {
        edScope->setText(QStringLiteral("<") + Tr("Κανένα") + QStringLiteral(">"));
        return;
    }
    std::vector<TIDEGridModel::TRow> rows;
    Markers.clear();
    for (const auto& symbol : scope->Symbols) {
        if (symbol->Tag != stVariable)
            continue;
        auto* variable = static_cast<TVariable*>(symbol.get());
        // Same rule as in the inspector: the mark may sit on the variable or on its value.
        const bool imported = variable->Imported || (variable->Value != nullptr && variable->Value->Imported);
        TIDEGridModel::TRow row;
        row.Cells[0] = FromScriptBytes(variable->Name);
        row.Cells[1] = TypeName(variable->Form);
        row.Cells[2] = variable->Value == nullptr
                           ? QString()
                           : DebugValueText(imported, imported ? std::string() : variable->Value->GetInspectText());
        if (imported)
            row.GreyCells = QColor(0x80, 0x80, 0x80);
        // One marker per row, in row order: 1 for an imported variable, 2 for any other, and 0 for
        // the placeholder row below.
        Markers.push_back(imported ? 1 : 2);
        rows.push_back(std::move(row));
    }
    // A scope without variables shows one blank row under blank headers. Headers are set in both
    // branches because an earlier fill may have left the other set.
    if (rows.empty()) {
        Model->Headers = {QString(), QString(), QString()};
        rows.emplace_back();
        Markers.push_back(0);
    } else {
        Model->Headers = {Tr("Όνομα"), Tr("Τύπος"), Tr("Τιμή")};
    }
    Model->Reset(std::move(rows));
    edScope->setText(FromScriptBytes(scope->GetQualifiedName()));
}

// ---- evaluator ----

TIDEEvaluateForm::TIDEEvaluateForm(QWidget* parent) : TDockableForm(parent)
{
    SetUpToolForm(*this, "IDEEvaluateForm", "Άμεση εκτέλεση");
    Editor = new TEditor(this);
    Editor->setObjectName("Editor");
    // The factory must be in place before NewSession below; it is what makes this editor's
    // sessions run on a TVialtroRunTime.
    Editor->RunTimeClass = [] { return std::unique_ptr<TRunTime>(std::make_unique<TVialtroRunTime>()); };
    Editor->Options.Common.HideTabOnSinglePage = true;
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    FillLayout(this)->addWidget(Editor);
    // If NewSession throws, Session is not assigned and the window still opens, without a session.
    // The other methods therefore test Session before they use it.
    try {
        Session = Editor->NewSession(true);
        Session->Prompt(QStringLiteral("> "));
    } catch (const std::exception& e) {
        LogLine(std::string("Script evaluator: ") + e.what());
    }
    ClearSaveMenu(this, Editor, [this] { Clear(); }, [this](const std::string& name) {
        if (Session != nullptr)
            Session->SaveToFile(name);
    });
}

void TIDEEvaluateForm::Clear()
{
    if (Session == nullptr)
        return;
    // Clearing removes the prompt together with the text, so a new one has to follow.
    Session->Editor().ClearText();
    Session->Prompt(QStringLiteral("> "));
}

void TIDEEvaluateForm::Fill(TRunTime* runTime)
{
    // Passed on even when null, so the session does not keep a run time that the caller has
    // withdrawn.
    if (Session != nullptr)
        Session->SetSibling(runTime);
}

void TIDEEvaluateForm::showEvent(QShowEvent* e)
{
    TDockableForm::showEvent(e);
    if (Session != nullptr)
        Session->SetFocusToEditor();
}

// ---- the console window ----

TIDEInteractiveForm::TIDEInteractiveForm(QWidget* parent) : TDockableForm(parent)
{
    setObjectName("ScriptInteractive");
    setWindowTitle(Tr("Κονσόλα"));
    setWindowFlag(Qt::Tool);
    DockGroup = 2;
    DockGroupSet = {2};
    resize(480, 260);
    Editor = new TEditor(this);
    Editor->setObjectName("Editor");
    Editor->RunTimeClass = [] { return std::unique_ptr<TRunTime>(std::make_unique<TVialtroRunTime>()); };
    Editor->Options.Common.HideTabOnSinglePage = true;
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    FillLayout(this)->addWidget(Editor);
    PopupMenu = new QMenu(this);
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { BuildPopupMenu()->exec(Editor->mapToGlobal(at)); });
    // A separate action carries the shortcut, because the menu's own entry does not exist until
    // the menu is first opened. The context limits it to times when the focus is in this window or
    // its children.
    auto* newSession = new QAction(this);
    newSession->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    newSession->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(newSession, &QAction::triggered, this, [this] { NewSessionCommand(); });
    addAction(newSession);
    // Without the script library no console can start; the window stays
    // empty and "New session" tries again.
    try {
        NewSession();
    } catch (const std::exception& e) {
        LogLine(std::string("Script console: ") + e.what());
    }
    // Runs last, when the child widgets exist; the menu is filled later and translates its own
    // texts.
    TranslateForm(this);
}

void TIDEInteractiveForm::InitializeSession(TEditorPageLine& page)
{
    page.Prompt(QStringLiteral("> "));
    // Entered as if typed at the prompt, so every console session starts with this import.
    page.Enter(QStringLiteral("import VialtroRoot"), false);
}

// Lets exceptions through: the constructor logs them and NewSessionCommand shows them to the user.
TEditorPageLine* TIDEInteractiveForm::NewSession()
{
    TEditorPageLine* page = Editor->NewSession();
    page->SetFocusToEditor();
    InitializeSession(*page);
    return page;
}

void TIDEInteractiveForm::NewSessionCommand()
{
    // Shortcut and menu call this from Qt's event handling, which exceptions must not pass
    // through.
    try {
        NewSession();
    } catch (const std::exception& e) {
        ShowCustomDialog(windowTitle().toStdString(), e.what(), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
    }
}

// Fills the menu anew each time it is about to open, so that the enabled states fit the current
// page. The commands look up the current page when they are chosen.
QMenu* TIDEInteractiveForm::BuildPopupMenu()
{
    // Deletes the entries of the previous call; the miPopup pointers are valid again once they are
    // reassigned below.
    PopupMenu->clear();
    miPopupNew = PopupMenu->addAction(Tr("&Νέα συνεδρία"), this, [this] { NewSessionCommand(); });
    miPopupNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    PopupMenu->addSeparator();
    miPopupClose = PopupMenu->addAction(Tr("&Κλείσιμο συνεδρίας"), this, [this] {
        Editor->ClosePage(Editor->currentIndex());
    });
    miPopupCloseOthers = PopupMenu->addAction(Tr("Κλείσιμο όλ&ων των άλλων συνεδριών"), this, [this] {
        QWidget* keep = Editor->currentWidget();
        // Runs backwards because closing a page shifts those after it. Of four pages with the
        // second kept, 3, 2 and 0 are closed, and the kept page ends up at index 0.
        for (int i = Editor->count() - 1; i >= 0; --i)
            if (Editor->widget(i) != keep)
                Editor->ClosePage(i);
        if (auto* page = Editor->Page(0))
            page->SetFocusToEditor();
    });
    PopupMenu->addSeparator();
    miPopupClear = PopupMenu->addAction(Tr("&Διαγραφή όλων"), this, [this] {
        // The cast gives null for a missing page and for one that is not a console page; the
        // command then does nothing.
        if (auto* page = dynamic_cast<TEditorPageLine*>(Editor->Page(Editor->currentIndex()))) {
            page->Editor().ClearText();
            page->Prompt(QStringLiteral("> "));
        }
    });
    miPopupSaveToFile = PopupMenu->addAction(Tr("&Αποθήκευση σε αρχείο..."), this, [this] {
        auto* page = dynamic_cast<TEditorPageLine*>(Editor->Page(Editor->currentIndex()));
        if (page == nullptr)
            return;
        // AskSaveFileName, when set, takes the place of the dialog; an empty name from either one
        // means that nothing is saved.
        const std::string name = AskSaveFileName ? AskSaveFileName() : AskSaveName(this);
        if (!name.empty())
            page->SaveToFile(name);
    });
    // With a single session both close commands are disabled, so the menu can't remove the last
    // one.
    const bool several = Editor->count() > 1;
    miPopupClose->setEnabled(several);
    miPopupCloseOthers->setEnabled(several);
    auto* page = Editor->Page(Editor->currentIndex());
    const bool hasText = page != nullptr && !page->reEditor->toPlainText().isEmpty();
    miPopupClear->setEnabled(hasText);
    miPopupSaveToFile->setEnabled(hasText);
    return PopupMenu;
}

void TIDEInteractiveForm::showEvent(QShowEvent* e)
{
    TDockableForm::showEvent(e);
    if (auto* page = Editor->Page(Editor->currentIndex()))
        page->SetFocusToEditor();
}

bool TIDEInteractiveForm::event(QEvent* e)
{
    // The console keeps the Delete key from the shortcuts of other windows.
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut bound to it.
        e->accept();
        return true;
    }
    return TDockableForm::event(e);
}

}  // namespace vialtro

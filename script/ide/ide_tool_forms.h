#pragma once
// The tool windows of the script IDE (output, messages, heap, inspector,
// local variables, evaluator) and the script console window of a main
// window. Texts of a run reach the output and messages windows as posted
// events that own their message, so a run on its own thread never touches
// a window.
#include "ui/docking/dockable_form_base.h"

#include <QAbstractTableModel>
#include <QEvent>

#include <QColor>
#include <QIcon>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TEditor;
class TEditorPageLine;
class THeap;
class TRunTime;
class TSymbolTable;
class TType;

// A text of a run for a window; the window that receives it frees it.
struct TTextMsg {
    const TRunTime* Owner = nullptr;
    std::string Text;  // in the script's code page
};

class TTextMsgEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit TTextMsgEvent(std::unique_ptr<TTextMsg> msg) : QEvent(EventType()), Msg(std::move(msg)) {}
    std::unique_ptr<TTextMsg> Msg;
};

// Posts the message to the window (any thread); the window takes it over.
void PostTextMsg(QObject* receiver, std::unique_ptr<TTextMsg> msg);

class TIDEOutputForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDEOutputForm(QWidget* parent = nullptr);
    // Appends the text at the end with no separator. Texts that arrive in
    // one turn of the event loop are appended together.
    void TextMsg(std::unique_ptr<TTextMsg> msg);
    // Appends what is pending now.
    void Flush();
    void Clear();
    void SaveToFile(const std::string& fileName);
    QString Text();
    QPlainTextEdit* meConsole = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString FPending;
    bool FFlushQueued = false;
};

class TIDEMessagesForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDEMessagesForm(QWidget* parent = nullptr);
    void TextMsg(std::unique_ptr<TTextMsg> msg);
    void Clear();
    void SaveToFile(const std::string& fileName);
    QListWidget* lxMessages = nullptr;
    // Told when a message has been added (the IDE brings the window into view).
    std::function<void()> OnMessage;

protected:
    bool event(QEvent* e) override;
};

// The rows of a grid of the debugger, kept as shown so that a heap of any
// size costs one pass when filled and nothing when scrolled.
class TIDEGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TRow {
        std::array<QString, 3> Cells;
        QColor TextColor;
        QColor GreyCells;  // valid: the name and value cells in this colour
    };
    QStringList Headers;
    std::vector<TRow> Rows;
    void Reset(std::vector<TRow> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class TIDEHeapForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDEHeapForm(QWidget* parent = nullptr);
    void Fill(TRunTime* runTime);
    void FillGrid();
    void Collect();
    THeap* Heap = nullptr;
    QTableView* sgHeap = nullptr;
    TIDEGridModel* Model = nullptr;
    QLineEdit* meTotal = nullptr;
    QLineEdit* meUnreachable = nullptr;
    QPushButton* bnCollect = nullptr;
    // The flags of each entry as last shown.
    std::vector<uint8_t> Modified, Unreachable;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The inspector's node pictures by index, and the item role that holds a
// node's index.
inline constexpr int InspectorImageCount = 32;
inline constexpr int InspectorImageRole = Qt::UserRole + 1;
QIcon InspectorImage(int index);

class TIDEInspectorForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDEInspectorForm(QWidget* parent = nullptr);
    void Fill(TRunTime* runTime);
    QTreeWidget* tvInspector = nullptr;
    QTreeWidgetItem* NodeRoot = nullptr;

private:
    void AddSymbols(TSymbolTable& module);
    QTreeWidgetItem* AddTypeNode(QTreeWidgetItem* parent, TType* type, const QString& text);
};

class TIDELocalVariablesForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDELocalVariablesForm(QWidget* parent = nullptr);
    void Fill(TRunTime* runTime);
    QLineEdit* edScope = nullptr;
    QTableView* sgLocals = nullptr;
    TIDEGridModel* Model = nullptr;
    // Per row: 1 an imported value, 2 the script's own.
    std::vector<int> Markers;
};

class TIDEEvaluateForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDEEvaluateForm(QWidget* parent = nullptr);
    void Clear();
    // Binds the console to a paused run, whose state every input then
    // works on; none while nothing is paused.
    void Fill(TRunTime* runTime);
    TEditor* Editor = nullptr;
    TEditorPageLine* Session = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// The stand-alone script console of a main window.
class TIDEInteractiveForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDEInteractiveForm(QWidget* parent = nullptr);
    // Writes the prompt and imports the program's root module.
    void InitializeSession(TEditorPageLine& page);
    TEditorPageLine* NewSession();
    // The command: a console that cannot start says why.
    void NewSessionCommand();
    // The context menu as it stands when opened now.
    QMenu* BuildPopupMenu();
    TEditor* Editor = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *miPopupNew = nullptr, *miPopupClose = nullptr, *miPopupCloseOthers = nullptr, *miPopupClear = nullptr,
            *miPopupSaveToFile = nullptr;
    // The file the save command writes to (asked when empty).
    std::function<std::string()> AskSaveFileName;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
};

// The inspect text of a value as the debugger's windows show it.
QString DebugValueText(bool imported, const std::string& inspectText);

}  // namespace vialtro

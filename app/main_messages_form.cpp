/*
 * Keeps a stack of message lists in one dockable window, with at most one recorded as the visible
 * one. The work windows register a list through the Add methods, which all end in AddOutput, then
 * switch to it with SetVisibleOutput and give it up with ReleaseOutput. The lists are children of
 * this form, so Qt deletes them with it, and the registry holds plain pointers to them.
 */
#include "app/main_messages_form.h"

#include "core/error.h"
#include "core/translate.h"
#include "ui/form_translation.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

TMainMessagesForm::TMainMessagesForm(QWidget* Parent) : TDockableForm(Parent)
{
    setObjectName("MainMessagesForm");
    setWindowTitle(QString::fromStdString(TranslateText("Μηνύματα")));
    setWindowFlag(Qt::Tool);
    DockGroup = 2;
    DockGroupSet = {2};
    ShowNoActivate = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(637, 282);
    TranslateForm(this);
}

QTreeWidget* TMainMessagesForm::AddOutput(const TOutputOptions& options)
{
    auto* list = new QTreeWidget(this);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setToolTip(options.Hint);
    // An empty handler is not connected, since calling an empty std::function would throw. The
    // handler is copied into the connection, so it lives until the list goes or ReleaseOutput cuts
    // it.
    if (options.OnDblClick)
        connect(list, &QTreeWidget::itemDoubleClicked, list,
                [handler = options.OnDblClick](QTreeWidgetItem* item, int) { handler(item); });
    if (options.PopupMenu) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in viewport coordinates, so the viewport, not the list, maps it to
        // the screen.
        connect(list, &QWidget::customContextMenuRequested, list,
                [list, menu = options.PopupMenu](const QPoint& p) { menu->popup(list->viewport()->mapToGlobal(p)); });
    }
    layout()->addWidget(list);
    FOutputControls.push_back(list);
    return list;
}

QTreeWidget* TMainMessagesForm::AddHorizontalForm(std::function<void(QTreeWidgetItem*)> OnDblClick, QMenu* MsgMenu)
{
    return AddOutput({QString::fromStdString(TranslateText("Διπλό click για zoom στο λάθος.")), std::move(OnDblClick),
                      MsgMenu});
}

QTreeWidget* TMainMessagesForm::AddCrossSectionsForm(std::function<void(QTreeWidgetItem*)> OnDblClick,
                                                     QMenu* MessagePopup)
{
    return AddOutput({{}, std::move(OnDblClick), MessagePopup});
}

QTreeWidget* TMainMessagesForm::AddLongSectionForm() { return AddOutput({}); }
QTreeWidget* TMainMessagesForm::AddT3dForm() { return AddOutput({}); }

void TMainMessagesForm::SetVisibleOutput(QWidget* OutputControl)
{
    // Checked before anything changes, so after the exception the list shown before is still the
    // visible one.
    if (!OutputControl || std::find(FOutputControls.begin(), FOutputControls.end(), OutputControl) ==
                              FOutputControls.end())
        throw EVialtroError("Output control not found");
    if (OutputControl == FVisibleOutputControl)
        return;
    if (FVisibleOutputControl)
        FVisibleOutputControl->hide();
    FVisibleOutputControl = OutputControl;
    OutputControl->show();
}

// Only cuts the list off: it stays in FOutputControls and remains a child of the form. A list that
// is not registered, or null, is ignored, unlike in SetVisibleOutput.
void TMainMessagesForm::ReleaseOutput(QWidget* OutputControl)
{
    if (std::find(FOutputControls.begin(), FOutputControls.end(), OutputControl) == FOutputControls.end())
        return;
    OutputControl->disconnect(OutputControl);
    QObject::disconnect(OutputControl, nullptr, nullptr, nullptr);
    OutputControl->setContextMenuPolicy(Qt::NoContextMenu);
    OutputControl->hide();
    // Without this, SetVisibleOutput would later hide the released list once more, or return early
    // if asked for that same list.
    if (FVisibleOutputControl == OutputControl)
        FVisibleOutputControl = nullptr;
}

}  // namespace vialtro

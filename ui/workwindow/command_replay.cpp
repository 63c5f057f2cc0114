#include "ui/workwindow/command_replay.h"

#include "core/command_guard.h"
#include "core/translate.h"
#include "graphics/grx.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/menu_tools.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <cmath>

namespace vialtro {

namespace {

std::string WithoutAccelerator(const QString& text)
{
    QString t = text;
    t.remove(QRegularExpression("&(?!&)"));
    t.replace("&&", "&");
    return t.toStdString();
}

}  // namespace

QString ShownReplayCaption(const QString& caption, const QFont& font)
{
    constexpr char32_t arrow = 0x2B9E;
    if (!caption.contains(QString::fromUcs4(&arrow, 1)))
        return caption;
    const QFontMetrics fm(font);
    if (fm.inFontUcs4(arrow))
        return caption;
    QString shown = caption;
    shown.replace(QString::fromUcs4(&arrow, 1), fm.inFontUcs4(0x25BA) ? QString(QChar(0x25BA)) : QStringLiteral(">"));
    return shown;
}

TCommandReplay::TCommandReplay(QWidget* MainWindow) : QObject(MainWindow)
{
    setObjectName("LastCommand");
    mi_ReplayLastCommand = new QAction(this);
    mi_ReplayLastCommand->setObjectName("mi_ReplayLastCommand");
    connect(mi_ReplayLastCommand, &QAction::triggered, this, &TCommandReplay::mi_ReplayLastCommandClick);
    b_ReplayButton = new QToolButton(MainWindow);
    b_ReplayButton->setObjectName("b_ReplayButton");
    b_ReplayButton->setToolTip(QString::fromStdString(TranslateText("Επανάληψη εντολής (Enter)")));
    b_ReplayButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b_ReplayButton->hide();
    connect(b_ReplayButton, &QToolButton::clicked, this, &TCommandReplay::mi_ReplayLastCommandClick);
    ClearLastCommand();
}

void TCommandReplay::UpdateControls()
{
    const bool can = static_cast<bool>(LastCommand.Event);
    const std::string caption = LastCommand.Event || !LastCommand.Caption.empty() ? LastCommand.Caption : "-";
    mi_ReplayLastCommand->setText(ShownReplayCaption(
        QString::fromStdString(TranslateText("Επανάληψη#Redo#") + ": " + caption), mi_ReplayLastCommand->font()));
    mi_ReplayLastCommand->setEnabled(can);
    b_ReplayButton->setText(ShownReplayCaption(QString::fromStdString(LastCommand.Caption), b_ReplayButton->font()));
    b_ReplayButton->setEnabled(can);
    const QWidget* w = qobject_cast<QWidget*>(parent());
    const double ppi = w ? w->logicalDpiX() : 96;
    const int base = static_cast<int>(std::nearbyint(ppi / 96 * 60));
    b_ReplayButton->setFixedWidth(base + b_ReplayButton->fontMetrics().horizontalAdvance(b_ReplayButton->text()));
}

void TCommandReplay::RememberCommand(std::function<void()> Event, const std::string& Caption, QObject* Component,
                                     bool InPopup)
{
    std::string caption = Caption;
    bool onItem = false;
    int32_t popupTag = 0;
    if (InPopup) {
        auto* item = qobject_cast<TMenuItem*>(Component);
        if (item && MenuTag(*item) > 0 && ClientForm && ClientForm()) {
            popupTag = MenuTag(*item);
            Event = [this] {
                if (TCommonForm* form = ClientForm ? ClientForm() : nullptr)
                    form->PopupClickFromReplay(*this);
            };
            onItem = true;
        } else {
            Event = nullptr;
            caption = "-";
            Component = nullptr;
        }
    }
    LastCommand.Event = std::move(Event);
    LastCommand.Caption = caption;
    LastCommand.Control = Component;
    LastCommand.SelectedItem = nullptr;
    LastCommand.SelectedClass = typeid(void);
    LastCommand.OnSelectedItem = false;
    LastCommand.PopupTag = popupTag;
    if (TCommonForm* form = ClientForm ? ClientForm() : nullptr)
        if (TGrx* grx = form->Grx()) {
            LastCommand.SelectedItem = grx->CurrentItem();
            if (const TGrxItem* current = grx->CurrentItem())
                LastCommand.SelectedClass = typeid(*current);
            LastCommand.SelectedItemPoint = grx->CurrentData.Item;
            LastCommand.OnSelectedItem = onItem && LastCommand.SelectedItem;
        }
    UpdateControls();
}

void TCommandReplay::ClearLastCommand()
{
    LastCommand.Event = nullptr;
    LastCommand.Caption.clear();
    LastCommand.Control = nullptr;
    LastCommand.PopupTag = 0;
    UpdateControls();
}

void TCommandReplay::ForgetCommandOn(const TGrxItem* Item)
{
    if (Item && LastCommand.Event && LastCommand.OnSelectedItem && LastCommand.SelectedItem == Item)
        ClearLastCommand();
}

void TCommandReplay::ForgetCommandsOf(const QObject& Window)
{
    for (const QObject* o = LastCommand.Control.data(); o; o = o->parent())
        if (o == &Window) {
            ClearLastCommand();
            return;
        }
}

void TCommandReplay::mi_ReplayLastCommandClick()
{
    if (LastCommand.Event) {
        // The command may replace the record: run a copy.
        const std::function<void()> event = LastCommand.Event;
        event();
    }
}

TCommandReplay* TCommandReplay::FindOwnerMainForm(QObject* Component, bool& InPopup)
{
    InPopup = false;
    for (QObject* o = Component ? Component->parent() : nullptr; o; o = o->parent()) {
        if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->property("vialtroPopup").toBool())
            InPopup = true;
        if (auto* form = qobject_cast<TCommonForm*>(o)) {
            QWidget* main = form->ParentForm;
            return main ? main->findChild<TCommandReplay*>("LastCommand", Qt::FindDirectChildrenOnly) : nullptr;
        }
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !qobject_cast<QMenu*>(w))
            return w->findChild<TCommandReplay*>("LastCommand", Qt::FindDirectChildrenOnly);
    }
    return nullptr;
}

void TCommandReplay::MenuItemClick(TMenuItem& Item)
{
    if (Item.menu() || Item.objectName().contains("mi_ReplayLastCommand", Qt::CaseInsensitive))
        return;
    std::string caption = WithoutAccelerator(Item.text());
    if (caption.rfind("@B", 0) == 0)
        caption.erase(0, 2);
    // An item of a sub-menu: the sub-menu's caption first.
    if (auto* parentItem = qobject_cast<QAction*>(Item.parent()))
        caption = WithoutAccelerator(parentItem->text()) + " ⮞ " + caption;
    else if (auto* menu = qobject_cast<QMenu*>(Item.parent());
             menu && !menu->property("vialtroPopup").toBool() && !menu->title().isEmpty())
        caption = WithoutAccelerator(menu->title()) + " ⮞ " + caption;
    bool inPopup = false;
    TCommandReplay* replay = FindOwnerMainForm(&Item, inPopup);
    if (!replay)
        return;
    QPointer<TMenuItem> item(&Item);
    replay->RememberCommand([item] {
        if (item) {
            const auto hook = MenuItemClickHook();
            MenuItemClickHook() = nullptr;  // a replay is not remembered again
            item->trigger();
            MenuItemClickHook() = hook;
        }
    }, caption, &Item, inPopup);
}

void TCommandReplay::ToolButtonClick(QToolButton& Button, std::function<void()> Command)
{
    if (!Command)
        return;
    bool inPopup = false;
    if (TCommandReplay* replay = FindOwnerMainForm(&Button, inPopup))
        replay->RememberCommand(Command, Button.toolTip().toStdString(), &Button, false);
    Command();
}

void InstallCommandReplay() { MenuItemClickHook() = [](TMenuItem& item) { TCommandReplay::MenuItemClick(item); }; }

void ConnectToolButtonCommand(QToolBar& Bar, QAction& Action, std::function<void()> Command)
{
    if (!Command)
        return;
    QObject::connect(&Action, &QAction::triggered, &Action, [bar = &Bar, action = &Action, Command] {
        RunCommand(action->toolTip().toStdString() + " (" + action->objectName().toStdString() + ")", [&] {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                TCommandReplay::ToolButtonClick(*button, Command);
            else
                Command();
        });
    });
}

}  // namespace vialtro

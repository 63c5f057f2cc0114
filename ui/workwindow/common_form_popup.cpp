// The general popup menu of a work window, built from path strings and
// shown at the cursor, and the refresh of the window's chrome after every
// change of the view's selection.
#include "ui/workwindow/common_form.h"

#include "core/error.h"
#include "graphics/grx.h"
#include "core/translate.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/menu_tools.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

#include <charconv>
#include <typeindex>

namespace vialtro {

namespace {

constexpr const char* TagProperty = "vialtroTag";

int32_t TagOf(const QAction* a) { return a->property(TagProperty).isValid() ? a->property(TagProperty).toInt() : -1; }

void ClearMenu(QMenu* menu)
{
    // Depth first: every sub-menu is emptied before its item goes.
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            ClearMenu(sub);
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (QMenu* sub = a->menu())
            sub->deleteLater();
        a->deleteLater();
    }
}

}  // namespace

void TCommonForm::ClearPopup()
{
    ClearMenu(Generalpopup);
    PopupCount = 0;
    PopupResult = -1;
}

QAction* TCommonForm::AddPopupItem(const std::string& Path, std::function<void()> Handler)
{
    std::string rest = Path;
    int32_t id = -1;
    if (const size_t colon = rest.find(':'); colon != std::string::npos) {
        const std::string text = rest.substr(0, colon);
        int32_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            throw EVialtroError("'" + text + "' is not a valid integer value");
        id = v;
        rest.erase(0, colon + 1);
    }
    const auto click = [this, Handler](QAction* a) {
        return [this, Handler, a] {
            if (Handler)
                Handler();
            else if (TagOf(a) >= 0)
                PopupResult = TagOf(a);
        };
    };
    QMenu* level = Generalpopup;
    for (size_t slash; (slash = rest.find('\\')) != std::string::npos;) {
        const std::string part = rest.substr(0, slash);
        rest.erase(0, slash + 1);
        if (part.empty())
            continue;
        const QString caption = QString::fromStdString(part);
        QMenu* found = nullptr;
        for (QAction* a : level->actions())
            if (a->menu() && a->text() == caption) {
                found = a->menu();
                break;
            }
        if (!found) {
            found = new QMenu(caption, Generalpopup);
            found->menuAction()->setProperty(TagProperty, -1);
            level->addMenu(found);
        }
        level = found;
    }
    if (rest.empty())
        return nullptr;
    if (rest == "-") {
        return level->addSeparator();
    }
    auto* a = new TMenuItem(level);
    const char mark = rest[0];
    if (mark == '*' || mark == '+' || mark == '-') {
        rest.erase(0, 1);
        a->setCheckable(true);
        a->setChecked(mark != '-');
        a->setProperty("vialtroRadio", mark != '*');
    }
    a->setText(QString::fromStdString(rest));
    a->setProperty(TagProperty, id >= 0 ? id : PopupCount + 1);
    SetMenuTag(*a, id >= 0 ? id : PopupCount + 1);
    ++PopupCount;
    connect(a, &QAction::triggered, a, [a] {
        if (const auto& hook = MenuItemClickHook())
            hook(*a);
    });
    connect(a, &QAction::triggered, this, click(a));
    level->addAction(a);
    return a;
}

int32_t TCommonForm::ShowPopup()
{
    PopupResult = -1;
    Generalpopup->exec(QCursor::pos());
    QApplication::processEvents();
    return PopupResult;
}

void TCommonForm::PopupClickFromReplay(TCommandReplay& Replay)
{
    const TLastCommand last = Replay.LastCommand;
    // The entry itself may be gone with a popup opened since.
    const int32_t tag = last.PopupTag;
    if (tag <= 0)
        return;
    const QPoint cursor = QCursor::pos();
    TGrx* grx = Grx();
    if (!last.SelectedItem || !grx) {
        PopupClicked(nullptr, tag, cursor.x(), cursor.y());
        return;
    }
    const std::string refused = TranslateText("Επανάληψη εντολής: Πρέπει να επιλέξετε αντικείμενο ίδιου τύπου.");
    if (TGrxItem* current = grx->CurrentItem()) {
        if (std::type_index(typeid(*current)) == last.SelectedClass)
            PopupClicked(nullptr, tag, cursor.x(), cursor.y());
        else
            AddFormMessage(refused, nullptr, true);
        return;
    }
    // The remembered item only when the view still holds it.
    grx->FillGrxList(GrxAllItems);
    TGrxItem* found = nullptr;
    for (TGrxItem* item : grx->GrxList)
        if (item == last.SelectedItem && std::type_index(typeid(*item)) == last.SelectedClass)
            found = item;
    if (!found) {
        AddFormMessage(refused, nullptr, true);
        return;
    }
    found->SelectItem();
    if (last.SelectedItemPoint < grx->CurrentData.Count)
        grx->CurrentData.Item = last.SelectedItemPoint;
    PopupClicked(nullptr, tag, cursor.x(), cursor.y());
}

void TCommonForm::SelectionChanged()
{
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->SelectionChanged();
    UpdateStyleCombos();
    if (const auto& pointList = WorkWindowHooks().PointListSelectionChanged)
        pointList(*this);
}

void TCommonForm::UpdateControls()
{
    FillStyleCombos();
    if (const auto& enable = WorkWindowHooks().EnableViewCommands; enable && ParentForm)
        enable(*this);
}

}  // namespace vialtro

// The plan window's calculation sessions, its message tree and the road a
// command works on.
#include "plan/ui/oriz_form.h"

#include "core/date_time.h"
#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "plan/ui/oriz_plan_link.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// The copy of a message's event that its node keeps.
enum TMessageRole : int {
    // Only roleHasEvent is set on every node. The roles after it are filled only when it is true,
    // so read it first: an unset role reads as 0 through toInt.
    roleHasEvent = Qt::UserRole,
    roleErrorType,
    roleEventType,
    roleData1,
    roleData2,
};

// The time of day sits in the fraction of t: 0.75 gives 64800 seconds and so "18:00:00". The whole
// days are dropped.
std::string TimeOfDay(TDateTime t)
{
    double day = t - std::floor(t);
    // The small addition lifts a product that rounding left just under a whole second:
    // 64799.9999999 counts as 64800, not 64799.
    int seconds = static_cast<int>(std::floor(day * 86400.0 + 1e-6));
    // A fraction just under 1 can reach 86400 through that addition, which would print as
    // "24:00:00"; the clamp holds it at 23:59:59.
    seconds = std::clamp(seconds, 0, 86399);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

// A node drawn as one line of text on white, red for an error, cut at the
// row's right edge; no image, focus frame or selection.
class TMessageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class's paint is not called, so whatever a row should show has to be drawn here.
    // The painter is shared between rows, hence the save and restore around the clip, pen and
    // font.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const QRect r = Option.rect;
        Painter->save();
        Painter->setClipRect(r);
        Painter->fillRect(r, Qt::white);
        // Only a node that carries an event can be red, and only for ErrorType 2, the value
        // AddOrizError sets.
        const bool error = Index.data(roleHasEvent).toBool() && Index.data(roleErrorType).toInt() == 2;
        Painter->setPen(error ? QColor(255, 0, 0) : QColor(0, 0, 0));
        Painter->setFont(Option.font);
        Painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Index.data().toString());
        Painter->restore();
    }
};

}  // namespace

// Runs when the first message arrives, from AddOrizMessage. The host is asked for a list first and
// gets the double-click handler and the menu; a tree owned by the form is made only when there is
// no host or it returns null.
void TOrizForm::CreateMessageTree()
{
    MsgMenu = new QMenu(this);
    MsgMenu->setObjectName("MsgMenu");
    QAction* copy = MsgMenu->addAction(QString::fromStdString(TranslateText("Αντιγραφή μηνυμάτων")));
    copy->setObjectName("mi_CopyMessages");
    connect(copy, &QAction::triggered, this, [this] { mi_CopyMessagesClick(); });
    QAction* clear = MsgMenu->addAction(QString::fromStdString(TranslateText("Καθάρισμα μηνυμάτων")));
    clear->setObjectName("mi_ClearMessages");
    connect(clear, &QAction::triggered, this, [this] { mi_ClearMessagesClick(); });
    const auto onDblClick = [this](QTreeWidgetItem* node) { MessagesTreeViewDblClick(node); };
    if (Host)
        OutputControl = Host->AddMessageList(0, onDblClick, MsgMenu);
    if (!OutputControl) {
        // A window without a messages window keeps its tree to itself.
        OutputControl = new QTreeWidget(this);
        OutputControl->setHeaderHidden(true);
        OutputControl->setRootIsDecorated(false);
        OutputControl->hide();
        connect(OutputControl, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem* node, int) { MessagesTreeViewDblClick(node); });
    }
    // setItemDelegate does not take ownership, so the tree is made the delegate's parent and
    // deletes it.
    OutputControl->setItemDelegate(new TMessageDelegate(OutputControl));
}

// The event's fields are copied into the node and the pointer is not kept, so Obj need only live
// until the call returns; AddOrizError relies on this by passing a local event.
void TOrizForm::AddOrizMessage(const std::string& S, const TMsgEvent* Obj, bool ShowMessage)
{
    if (!OutputControl)
        CreateMessageTree();
    // An event brings its own time, so a message collected at the end of a session shows when it
    // arose, not when it was listed.
    const TDateTime time = Obj ? Obj->EventDateTime : DateTimeNow();
    auto* node = new QTreeWidgetItem(QStringList(QString::fromStdString(TimeOfDay(time) + " " + S)));
    // A line longer than the panel is wide reads whole under the pointer.
    node->setToolTip(0, QString::fromStdString(S));
    node->setData(0, roleHasEvent, Obj != nullptr);
    if (Obj) {
        node->setData(0, roleErrorType, Obj->ErrorType);
        node->setData(0, roleEventType, Obj->EventType);
        node->setData(0, roleData1, Obj->EventData1);
        node->setData(0, roleData2, Obj->EventData2);
    }
    OutputControl->addTopLevelItem(node);
    // ShowMessage false does not keep the list hidden when the event's ErrorType is other than 1:
    // an error from AddOrizError still brings it up. A message without an event follows
    // ShowMessage alone.
    if ((ShowMessage || (Obj && Obj->ErrorType != 1)) && Host)
        Host->ShowMessageList(OutputControl);
}

void TOrizForm::AddFormMessage(const std::string& s, const void* Obj, bool ShowMessage)
{
    // The cast is unchecked: Obj must be null or point to a TMsgEvent.
    AddOrizMessage(s, static_cast<const TMsgEvent*>(Obj), ShowMessage);
}

void TOrizForm::AddOrizMessages(const std::vector<TOrizMessage>& S)
{
    for (const TOrizMessage& m : S)
        AddOrizMessage(m.Text, m.Event, false);
}

void TOrizForm::AddOrizError(const std::string& ErrorText)
{
    TMsgEvent event;
    event.ErrorType = 2;
    event.EventType = 0;
    event.EventDateTime = DateTimeNow();
    AddOrizMessage(ErrorText, &event, false);
}

void TOrizForm::ClearOrizMessages()
{
    if (OutputControl)
        OutputControl->clear();
}

// Removes every line with this text, duplicates included. It walks backwards because taking an
// item out shifts the later ones down, and it deletes each item since takeTopLevelItem hands over
// ownership.
void TOrizForm::RemoveOrizMessage(const std::string& S)
{
    if (!OutputControl)
        return;
    // The line's whole text is its tooltip; its caption starts with the time.
    for (int i = OutputControl->topLevelItemCount(); i-- > 0;)
        if (OutputControl->topLevelItem(i)->toolTip(0).toStdString() == S)
            delete OutputControl->takeTopLevelItem(i);
}

void TOrizForm::MessagesTreeViewDblClick(QTreeWidgetItem* Node)
{
    // Only an event of EventType 1 is treated as having a place in the plan; its two data values
    // are then read as x and y.
    if (!Node || !Node->data(0, roleHasEvent).toBool() || Node->data(0, roleEventType).toInt() != 1 || !FGrx)
        return;
    const double x = Node->data(0, roleData1).toDouble(), y = Node->data(0, roleData2).toDouble();
    FGrx->MoveWorldAbsolute(x, y);
    if (FLink)
        FLink->SetCurrentError(x, y);
}

std::string TOrizForm::MessagesText() const
{
    std::string text;
    if (!OutputControl)
        return text;
    // Parents before their children, in the tree's order.
    std::vector<QTreeWidgetItem*> stack;
    // Pushed last to first, so that the first line is on top of the stack and comes out first. The
    // children below follow the same rule: for a and b, b is pushed before a.
    for (int i = OutputControl->topLevelItemCount(); i-- > 0;)
        stack.push_back(OutputControl->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* node = stack.back();
        stack.pop_back();
        text += node->text(0).toStdString() + "\r\n";
        for (int i = node->childCount(); i-- > 0;)
            stack.push_back(node->child(i));
    }
    return text;
}

void TOrizForm::mi_CopyMessagesClick() { QApplication::clipboard()->setText(QString::fromStdString(MessagesText())); }

// The new counter value is the session's mark. EndOrizSession picks out the message sources,
// interchanges and roads whose OrizSession equals it, so this has to run before the calculation
// stamps them.
void TOrizForm::StartOrizSession()
{
    ++PlanSessionCounter;
    CurrentOrizSession = PlanSessionCounter;
    ClearOrizMessages();
}

void TOrizForm::EndOrizSession()
{
    if (!FLink)
        return;
    std::vector<TOrizMessage> list;
    for (TOrizMessageSource& source : FLink->MessageSources())
        if (source.OrizSession == PlanSessionCounter)
            list.insert(list.end(), source.Messages.begin(), source.Messages.end());
    // Messages with an event come first, by their microseconds; those without one follow. The sort
    // is stable, so equal times and eventless messages keep the order in which they were
    // collected.
    std::stable_sort(list.begin(), list.end(), [](const TOrizMessage& a, const TOrizMessage& b) {
        if (!a.Event || !b.Event)
            return a.Event && !b.Event;
        return a.Event->EventMicroSecs < b.Event->EventMicroSecs;
    });
    AddOrizMessages(list);
    // A branch the session's interchanges built without stations.
    if (const THoriz* plan = Plan())
        for (const auto& inter : plan->InterChangeList)
            if (inter->OrizSession == PlanSessionCounter) {
                SayBranchHasNoStations(*inter);
                SayWhyBranchUncalculated(*inter);
            }
    // A road of the session left uncalculated says why in the status bar
    // at once, as the messages do.
    for (TRoad* road : FLink->PlanRoads())
        if (road && road->OrizSession == PlanSessionCounter && !road->Calculated) {
            // Only the first uncalculated road is reported, and the return leaves the reason just
            // shown in place instead of going on to forget it.
            FUncalculatedShown = road->UncalculatedReason();
            AddMsg(FUncalculatedShown, 3);
            return;
        }
    // A reason shown before for a road this session calculated is no longer so.
    ForgetReasonOfCalculatedRoads();
}

// ---- the road of a command ----------------------------------------------------------

TRoad* TOrizForm::CurrentRoad()
{
    // Null means that no single road can be told, and CurrentRoadOrSelect then asks. More than one
    // selected item is such a case, even in a plan with one road.
    if (!FGrx || !FLink)
        return nullptr;
    if (FGrx->SelectedCount() > 1)
        return nullptr;
    const std::vector<TRoad*> roads = FLink->PlanRoads();
    // The only road of the plan is taken whatever the current item is, and even when it is not
    // visible.
    if (roads.size() == 1)
        return roads.front();
    if (TGrxItem* current = FGrx->CurrentItem()) {
        // The current item may be a part of a road, so its owners are climbed until a road is met.
        // An item that belongs to no road ends the search with null; the visible roads are not
        // tried.
        for (TCloneable* o = current; o; o = o->Owner)
            if (auto* road = dynamic_cast<TRoad*>(o))
                return road;
        return nullptr;
    }
    TRoad* visible = nullptr;
    for (size_t i = 0; i < roads.size(); ++i)
        if (FLink->RoadVisible(static_cast<int32_t>(i))) {
            // A second visible road makes the choice ambiguous.
            if (visible)
                return nullptr;
            visible = roads[i];
        }
    return visible;
}

TRoadSelection TOrizForm::CurrentRoadOrSelect(bool AllRoadsOption)
{
    TRoadSelection result;
    result.Road = CurrentRoad();
    // With AllRoadsOption the question is put even when a current road is known, since the user
    // may want more than that one.
    if (!AllRoadsOption && result.Road)
        return result;
    const std::vector<TRoad*> roads = FLink ? FLink->PlanRoads() : std::vector<TRoad*>{};
    bool anyVisible = false;
    for (size_t i = 0; i < roads.size() && !anyVisible; ++i)
        anyVisible = FLink->RoadVisible(static_cast<int32_t>(i));
    if (!anyVisible) {
        ShowMessageBox(MustSelectRoadText, TMsgKind::Warning);
        return {};
    }
    if (!SelectRoad)
        return {};
    // No value means that nothing was chosen; the caller gets an empty selection, as it does when
    // no road is visible or SelectRoad is not set.
    const std::optional<TRoadSelection> chosen = SelectRoad(roads, AllRoadsOption);
    if (!chosen)
        return {};
    result = *chosen;
    // A chosen road out of sight is brought into view (a road without
    // limits has no place to go to).
    if (TRoad* road = result.Road; road && FGrx && road->GetminX() <= road->GetmaxX() &&
                                   road->GetminY() <= road->GetmaxY() &&
                                   !FGrx->AbsBoxInWorld(road->GetminX(), road->GetminY(), road->GetmaxX(),
                                                        road->GetmaxY()))
        AnimateCenterObject(*road);
    return result;
}

// Moves the view to the item's barycenter in 30 equal steps from where it stands: from x 0 to 300
// it passes 10, 20 and so on up to 290.
void TOrizForm::AnimateCenterObject(TGrxItem& Item)
{
    if (!FGrx)
        return;
    const TRealPoint target = Item.GetBarycenter();
    double sx, sy;
    FGrx->GetViewPosition(sx, sy);
    for (int i = 1; i <= 30; ++i) {
        // The last step uses the target itself, so no rounding of the interpolation is left in the
        // final position.
        if (i == 30)
            FGrx->MoveWorldAbsolute(target.xi, target.yi);
        else
            FGrx->MoveWorldAbsolute(sx + i * (target.xi - sx) / 30, sy + i * (target.yi - sy) / 30);
        // repaint draws at once; update would merge the steps, as the loop does not return to the
        // event loop between them.
        PolyraControl->repaint();
    }
}

}  // namespace vialtro

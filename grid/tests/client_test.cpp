/*
 * Drives the client's scheduler with no connection behind it: a test builds groups, tasks and
 * items, asks Schedule for an item on behalf of a server, and then plays the connection's part
 * with Dispatch and Complete. Fixture supplies a client with a log and byte payloads. Work can be
 * scheduled once the item is thawed and both its task and its group are resumed, and the helpers
 * take these steps in turn. The tests then look at the serving order, item states, callbacks, log
 * lines and messages, some of them with several threads on one client.
 */
#include "grid/client.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>

using namespace vialtro;
using namespace vialtro::gridtest;

namespace {

struct Fixture {
    TGridClient Client;
    // Reference counted: the fixture's own reference, taken in the constructor and released in the
    // destructor, keeps the log readable for Logged.
    TThreadLog* Log = new TThreadLog;
    Fixture()
    {
        Client.ClassInput = [] { return new TBytes; };
        Client.ClassOutput = [] { return new TBytes; };
        Log->AddRef();
        Client.SetLog(Log);
    }
    ~Fixture() { Log->Release(); }

    bool Logged(const std::string& text) const
    {
        for (int32_t i = 0; i < Log->Count(); ++i)
            if (Log->GetEntry(i)->Text.find(text) != std::string::npos)
                return true;
        return false;
    }

    // A running group with one running task of `items` waiting items.
    TGridClientTask* RunningTask(TGridClientTaskGroup* group, int items)
    {
        // NewItem leaves an item frozen, and Thaw makes it waiting. The task runs once resumed
        // here, but Schedule gives out nothing of it until the group is resumed too, which is left
        // to the caller.
        TGridClientTask* t = group->NewTask();
        for (int i = 0; i < items; ++i)
            t->NewItem()->Thaw();
        t->Resume();
        return t;
    }
    TGridClientTaskGroup* RunningGroup(double priority, int items)
    {
        TGridClientTaskGroup* g = Client.NewTaskGroup();
        g->SetPriority(priority);
        RunningTask(g, items);
        g->Resume();
        return g;
    }
};

// What a connection does once the item has been written to its server.
void Dispatch(TGridClientTaskItem* item, TGridClientServer* server)
{
    // The server id is set first because SetState sends the dispatch message, which carries it;
    // ReissueItems also finds a lost server's items by this id.
    item->ServerId = server->Id;
    item->WorkerId = 0;
    item->SetState(TGridClientTaskItemState::cisDispatched);
}

void Complete(TGridClientTaskItem* item)
{
    // The state changes first, so that CheckCompletion already counts this item when it decides
    // whether a closed task is done.
    item->SetState(TGridClientTaskItemState::cisCompleted);
    item->Parent->CheckCompletion();
}

}  // namespace

TEST(GridClientSchedule, GroupsOfPriorityTwoAndOneAreServedTwoToOne)
{
    Fixture f;
    // Twenty items each, so neither group runs dry in the 12 picks and only the priorities shape
    // the order.
    TGridClientTaskGroup* a = f.RunningGroup(2, 20);
    TGridClientTaskGroup* b = f.RunningGroup(1, 20);
    TGridClientServer* s = f.Client.NewServer();
    std::string order;
    for (int i = 0; i < 12; ++i) {
        TGridClientTaskItem* item = f.Client.Schedule(s);
        ASSERT_NE(item, nullptr);
        order += item->GroupId == a->Id ? 'A' : (item->GroupId == b->Id ? 'B' : '?');
        Dispatch(item, s);
    }
    // Eight A and four B: after the opening ABAB the cycle is AAB, two picks for priority 2 to
    // each one for priority 1.
    EXPECT_EQ(order, "ABABAABAABAA");
}

TEST(GridClientSchedule, TaskBoundToOneServerNeverReachesAnother)
{
    Fixture f;
    TGridClientTaskGroup* g = f.Client.NewTaskGroup();
    TGridClientTask* bound = f.RunningTask(g, 10);
    TGridClientTask* free = f.RunningTask(g, 10);
    g->Resume();
    TGridClientServer* s1 = f.Client.NewServer();
    TGridClientServer* s2 = f.Client.NewServer();
    // The task is bound when it already runs with its items waiting, so the binding has to be
    // looked at when an item is chosen.
    bound->BindServer(s1->Id);
    int freeToS2 = 0;
    for (int i = 0; i < 10; ++i) {
        TGridClientTaskItem* item = f.Client.Schedule(s2);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->TaskId, bound->Id) << "a bound task's item reached an unbound server";
        freeToS2 += item->TaskId == free->Id;
        Dispatch(item, s2);
    }
    EXPECT_EQ(freeToS2, 10);
    // The ten free items are gone; ten bound ones still wait, yet s2 gets null.
    EXPECT_EQ(f.Client.Schedule(s2), nullptr);
    TGridClientTaskItem* item = f.Client.Schedule(s1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->TaskId, bound->Id);
}

TEST(GridClientSchedule, NothingForASuspendedClientOrServerOrAnUnboundServer)
{
    Fixture f;
    f.RunningGroup(1, 3);
    TGridClientServer* s = f.Client.NewServer();
    TGridClientServer* other = f.Client.NewServer();
    // Three items wait throughout, so a null here comes from the suspension or the binding and not
    // from lack of work.
    f.Client.Suspend();
    EXPECT_EQ(f.Client.Schedule(s), nullptr);
    f.Client.Resume();
    s->Suspend();
    EXPECT_EQ(f.Client.Schedule(s), nullptr);
    s->Resume();
    // Binding the client restricts all its work: s is shut out while other still gets an item.
    f.Client.BindServer(other->Id);
    EXPECT_EQ(f.Client.Schedule(s), nullptr);
    EXPECT_NE(f.Client.Schedule(other), nullptr);
    // A suspended group leaves the queue: nothing runs.
    Fixture g;
    TGridClientTaskGroup* group = g.RunningGroup(1, 3);
    group->Suspend();
    // Index -1 marks a group that is not in the queue.
    EXPECT_EQ(group->Index, -1);
    EXPECT_EQ(g.Client.Schedule(g.Client.NewServer()), nullptr);
}

TEST(GridClientSchedule, ResumeTakesTheQueueMinimumAndGoesLast)
{
    Fixture f;
    TGridClientTaskGroup* a = f.RunningGroup(1, 1);
    TGridClientTaskGroup* b = f.RunningGroup(1, 1);
    TGridClientTaskGroup* c = f.Client.NewTaskGroup();
    // Set by hand to tell the minimum, 7, from the first in the queue, 9, and from 0.
    a->Index = 9;
    b->Index = 7;
    c->Resume();
    EXPECT_EQ(c->Index, 7);
    std::vector<TGridClientTaskGroup*> queue = f.Client.TaskGroupQueue.Snapshot();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.back(), c);
    // Resuming a running group resets its index without queueing it twice.
    a->Resume();
    // The lowest index in the queue is still 7, so a drops from 9 to 7.
    EXPECT_EQ(a->Index, 7);
    EXPECT_EQ(f.Client.TaskGroupQueue.Count(), 3);
    // An empty queue starts at 0.
    Fixture e;
    TGridClientTaskGroup* first = e.Client.NewTaskGroup();
    first->Resume();
    EXPECT_EQ(first->Index, 0);
}

TEST(GridClientSchedule, TwoServersNeverTakeTheSameWaitingItem)
{
    Fixture f;
    constexpr int Items = 400;
    f.RunningGroup(1, Items);
    TGridClientServer* servers[4];
    for (auto& s : servers)
        s = f.Client.NewServer();
    std::mutex lock;
    std::vector<TGridClientTaskItem*> taken;
    std::vector<std::thread> threads;
    // s is captured by value, since the loop variable changes while the threads run; the rest is
    // shared by reference.
    for (TGridClientServer* s : servers)
        threads.emplace_back([&, s] {
            // The gap between the choice and the dispatch is where a second
            // server could be handed the same item.
            while (TGridClientTaskItem* item = f.Client.Schedule(s)) {
                std::this_thread::yield();
                Dispatch(item, s);
                std::lock_guard l(lock);
                taken.push_back(item);
            }
        });
    for (auto& t : threads)
        t.join();
    // taken holds 400 entries if no item was lost, and the set is just as large if none was handed
    // out twice.
    std::set<TGridClientTaskItem*> unique(taken.begin(), taken.end());
    EXPECT_EQ(taken.size(), static_cast<size_t>(Items));
    EXPECT_EQ(unique.size(), taken.size());
}

// The groups' queues share one lock and the waiting items their own: with
// servers of several groups scheduling at once, a lost server's items
// given back meanwhile and a group suspended and resumed in between, no
// item is handed out while it is not waiting, none twice, none lost, and
// nothing deadlocks.
TEST(GridClientSchedule, ManyGroupsSchedulingWhileItemsAreGivenBackNeverHandAnItemOutTwice)
{
    Fixture f;
    // Three groups of two tasks with 60 items each make 360 items, at priorities 1, 2 and 3.
    constexpr int Groups = 3, TasksEach = 2, ItemsEach = 60;
    constexpr int Items = Groups * TasksEach * ItemsEach;
    std::vector<TGridClientTaskGroup*> groups;
    for (int g = 0; g < Groups; ++g) {
        TGridClientTaskGroup* group = f.Client.NewTaskGroup();
        group->SetPriority(1 + g);
        for (int t = 0; t < TasksEach; ++t)
            f.RunningTask(group, ItemsEach);
        group->Resume();
        groups.push_back(group);
    }
    TGridClientServer* working[4];
    for (auto& s : working)
        s = f.Client.NewServer();
    TGridClientServer* lost = f.Client.NewServer();
    std::mutex lock;
    std::map<TGridClientTaskItem*, int> completed;
    std::atomic<int> done{0}, notWaiting{0};
    std::atomic<bool> stopLost{false};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto timeUp = [&] { return std::chrono::steady_clock::now() > deadline; };
    std::vector<std::thread> threads;
    for (TGridClientServer* s : working)
        threads.emplace_back([&, s] {
            // Unlike in the test above, null does not mean the work is finished: items may be with
            // the lost server or in the suspended group. Each worker therefore goes on until all
            // 360 are done or time is up.
            while (done.load() < Items && !timeUp()) {
                TGridClientTaskItem* item = f.Client.Schedule(s);
                if (!item) {
                    std::this_thread::yield();
                    continue;
                }
                // Checked before Dispatch overwrites the state; an item handed out twice in the
                // gap before that shows up in completed instead.
                if (item->GetState() != TGridClientTaskItemState::cisWaiting)
                    ++notWaiting;
                Dispatch(item, s);
                Complete(item);
                std::lock_guard l(lock);
                // The map entry is made before done goes up, so once done reaches 360 the map is
                // whole.
                ++completed[item];
                ++done;
            }
        });
    // The lost server takes items and loses them again and again.
    threads.emplace_back([&] {
        // Each round takes up to three items, so up to 600 over 200 rounds, and gives them back
        // without completing any.
        for (int round = 0; round < 200 && !stopLost.load(); ++round) {
            for (int k = 0; k < 3; ++k)
                if (TGridClientTaskItem* item = f.Client.Schedule(lost)) {
                    if (item->GetState() != TGridClientTaskItemState::cisWaiting)
                        ++notWaiting;
                    Dispatch(item, lost);
                }
            f.Client.ReissueItems(lost->Id);
            std::this_thread::yield();
        }
        f.Client.ReissueItems(lost->Id);
    });
    // A group leaves the queue and comes back.
    threads.emplace_back([&] {
        // Each round ends with Resume, so the thread cannot leave the group suspended with its 120
        // items stranded.
        for (int round = 0; round < 100 && done.load() < Items && !timeUp(); ++round) {
            groups[0]->Suspend();
            std::this_thread::yield();
            groups[0]->Resume();
        }
    });
    // The lost server stops once the others are well on their way, so that
    // its last items come back for them.
    while (done.load() < Items / 2 && !timeUp())
        std::this_thread::yield();
    // Also reached when time is up, so that the lost server's thread ends and can be joined.
    stopLost = true;
    for (auto& t : threads)
        t.join();
    ASSERT_FALSE(timeUp()) << done.load() << " of " << Items << " items completed";
    EXPECT_EQ(notWaiting.load(), 0);
    EXPECT_EQ(completed.size(), static_cast<size_t>(Items));
    for (const auto& [item, times] : completed)
        EXPECT_EQ(times, 1) << item->ToString();
}

TEST(GridClientSchedule, ItemsGoInCreationOrderWhateverTheThawOrder)
{
    Fixture f;
    TGridClientTaskGroup* g = f.Client.NewTaskGroup();
    TGridClientTask* t = g->NewTask();
    std::vector<TGridClientTaskItem*> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(t->NewItem());
    for (int i : {3, 1, 0, 2})
        items[i]->Thaw();
    // Item 1 was thawed and goes back to frozen, so 0, 2 and 3 remain, and they come by id
    // although 3 was thawed first.
    items[1]->Freeze();
    t->Resume();
    g->Resume();
    TGridClientServer* s = f.Client.NewServer();
    std::vector<int32_t> ids;
    while (TGridClientTaskItem* item = f.Client.Schedule(s)) {
        ids.push_back(item->Id);
        Dispatch(item, s);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 3}));
}

TEST(GridClientSchedule, IdleHandlerAddsAnItemOrSkips)
{
    Fixture f;
    bool skip = false;
    int calls = 0;
    // Schedule calls this when a running open task has no waiting item. If the flag s is left
    // false, it looks again and finds the new item; if true, the task is passed over for this
    // call, though the item stays.
    f.Client.FOnTaskIdle = [&](TGridClientTask* task, TGridClientServer*, bool& s) {
        ++calls;
        task->NewItem()->Thaw();
        s = skip;
    };
    TGridClientTaskGroup* g = f.Client.NewTaskGroup();
    TGridClientTask* t = f.RunningTask(g, 0);
    g->Resume();
    TGridClientServer* s = f.Client.NewServer();
    TGridClientTaskItem* item = f.Client.Schedule(s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(calls, 1);
    Dispatch(item, s);
    // With skip set, the next call adds a second item but returns null; a later Schedule hands
    // that item out with calls still at 2.
    skip = true;
    EXPECT_EQ(f.Client.Schedule(s), nullptr);
    EXPECT_EQ(calls, 2);
    // The item the skipped call added goes next, without asking; a closed
    // task is not asked at all.
    skip = false;
    Dispatch(f.Client.Schedule(s), s);
    EXPECT_EQ(calls, 2);
    // Nothing waits now, and without Close the handler would be called a third time.
    t->Close();
    EXPECT_EQ(f.Client.Schedule(s), nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(GridClientStatistics, FirstDispatchFeedsNoServiceTime)
{
    Fixture f;
    TGridClientTaskGroup* g = f.RunningGroup(1, 3);
    TGridClientTask* t = g->DoGetTask(0);
    TGridClientServer* s = f.Client.NewServer();
    Dispatch(f.Client.Schedule(s), s);
    // A service time is the gap between two dispatches, so one dispatch gives none and two give
    // one. The average of no gaps is 0.
    EXPECT_EQ(t->Ring.ServiceTimeCount, 0);
    EXPECT_EQ(t->GetAverageServiceTime(), 0);
    EXPECT_EQ(g->Ring.ServiceTimeCount, 0);
    Dispatch(f.Client.Schedule(s), s);
    EXPECT_EQ(t->Ring.ServiceTimeCount, 1);
    EXPECT_EQ(g->Ring.ServiceTimeCount, 1);
    EXPECT_GE(t->GetAverageServiceTime(), 0);
    EXPECT_NE(f.Client.Times.LastDispatched, -1);
}

TEST(GridClientStatistics, ServiceRingKeepsTheLastFourIntervals)
{
    TGridServiceTimeRing r;
    for (double v : {1.0, 2.0, 3.0, 4.0, 10.0, 20.0})
        r.Update(v);
    EXPECT_EQ(r.ServiceTimeCount, 4);
    // The ring holds four values, so 10 and 20 push out 1 and 2: (3 + 4 + 10 + 20) / 4 = 9.25.
    EXPECT_DOUBLE_EQ(r.Average(), (3.0 + 4.0 + 10.0 + 20.0) / 4);
}

TEST(GridClientLifecycle, AbortSparesCompletedItemsAndReportsOnce)
{
    Fixture f;
    int taskTerminations = 0, itemTerminations = 0;
    f.Client.FOnTaskTerminate = [&](TGridClientTask*) { ++taskTerminations; };
    f.Client.FOnItemTerminate = [&](TGridClientTaskItem*) { ++itemTerminations; };
    TGridClientTaskGroup* g = f.RunningGroup(1, 3);
    TGridClientTask* t = g->DoGetTask(0);
    TGridClientServer* s = f.Client.NewServer();
    TGridClientTaskItem* done = f.Client.Schedule(s);
    Dispatch(done, s);
    // Extra references keep the three items readable after the abort, whatever the task lets go;
    // they are released at the end.
    done->AddRef();
    Complete(done);
    TGridClientTaskItem* out = f.Client.Schedule(s);
    Dispatch(out, s);
    TGridClientTaskItem* waiting = t->DoGetItem(2);
    out->AddRef();
    waiting->AddRef();
    t->Abort();
    t->Abort();
    EXPECT_EQ(done->GetState(), TGridClientTaskItemState::cisCompleted);
    EXPECT_EQ(out->GetState(), TGridClientTaskItemState::cisAborted);
    EXPECT_EQ(waiting->GetState(), TGridClientTaskItemState::cisAborted);
    EXPECT_EQ(t->GetState(), TGridClientTaskState::ctsAborted);
    EXPECT_EQ(taskTerminations, 1);
    // One for the completion and two for the aborts; the repeated abort adds none.
    EXPECT_EQ(itemTerminations, 3);
    EXPECT_EQ(t->ItemCountCompleted, 1);
    EXPECT_EQ(f.Client.Schedule(s), nullptr);
    for (TGridClientTaskItem* i : {done, out, waiting})
        i->Release();
}

TEST(GridClientLifecycle, ClosedTaskCompletesOnItsLastItemAndAnOpenOneNever)
{
    // Both runs complete the same two items; they differ only in the Close calls on the task and
    // its group.
    for (bool closed : {true, false}) {
        Fixture f;
        int groupDone = 0;
        f.Client.FOnTaskGroupTerminate = [&](TGridClientTaskGroup*) { ++groupDone; };
        TGridClientTaskGroup* g = f.RunningGroup(1, 2);
        TGridClientTask* t = g->DoGetTask(0);
        if (closed) {
            t->Close();
            g->Close();
        }
        TGridClientServer* s = f.Client.NewServer();
        TGridClientTaskItem* first = f.Client.Schedule(s);
        Dispatch(first, s);
        Complete(first);
        EXPECT_EQ(t->GetState(), TGridClientTaskState::ctsRunning);
        TGridClientTaskItem* last = f.Client.Schedule(s);
        Dispatch(last, s);
        Complete(last);
        EXPECT_EQ(t->GetState(), closed ? TGridClientTaskState::ctsCompleted : TGridClientTaskState::ctsRunning)
            << "closed " << closed;
        EXPECT_EQ(g->GetState(), closed ? TGridClientTaskGroupState::cgsCompleted : TGridClientTaskGroupState::cgsRunning);
        EXPECT_EQ(groupDone, closed ? 1 : 0);
        // The completed task has left its group's queue, while the open one stays, ready for more
        // items.
        EXPECT_EQ(g->TaskQueue.Count(), closed ? 0 : 1);
        EXPECT_EQ(g->ItemCountCompleted, 2);
        EXPECT_EQ(g->ItemCountTotal, 2);
    }
}

TEST(GridClientLifecycle, UnknownContextClassIsRefusedAndCreatesNothing)
{
    Fixture f;
    f.Client.NewClassContext(0, [] { return new TBytes; });
    f.Client.NewClassContext(1, [] { return new TBytes; });
    try {
        f.Client.NewContext(7);
        FAIL() << "no exception";
    } catch (const EGridException& e) {
        EXPECT_STREQ(e.what(), "Unknown context class id");
    }
    EXPECT_EQ(f.Client.Contexts.Count(), 0);
    TGridClientContext* c = f.Client.NewContext(1);
    // The text is the id and the class id: the refused NewContext(7) has used up no id, so this
    // one is 0.
    EXPECT_EQ(c->ToString(), "0/1");
    EXPECT_EQ(f.Client.GetContext(0), c);
    // An item that requires the context keeps it until the item goes.
    TGridClientTask* t = f.Client.NewTaskGroup()->NewTask();
    t->NewItem()->Requires(c);
    f.Client.DeleteContext(c);
    EXPECT_EQ(c->RefCount(), 2);
}

TEST(GridClientLoss, LostServersItemsWaitAgainForOtherServers)
{
    Fixture f;
    TGridClientTaskGroup* g = f.RunningGroup(1, 4);
    TGridClientServer* lost = f.Client.NewServer();
    TGridClientServer* other = f.Client.NewServer();
    std::vector<TGridClientTaskItem*> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(f.Client.Schedule(lost));
        Dispatch(held.back(), lost);
    }
    TGridClientTaskItem* elsewhere = f.Client.Schedule(other);
    Dispatch(elsewhere, other);
    // Only the three items dispatched to the lost server go back to waiting; the fourth, with
    // other, is untouched.
    f.Client.ReissueItems(lost->Id);
    EXPECT_TRUE(f.Logged("Reissued 1 tasks, 3 items"));
    for (TGridClientTaskItem* i : held) {
        EXPECT_EQ(i->GetState(), TGridClientTaskItemState::cisWaiting);
        EXPECT_EQ(i->WorkerId, -1);
        EXPECT_EQ(i->ServerId, -1);
    }
    EXPECT_EQ(elsewhere->GetState(), TGridClientTaskItemState::cisDispatched);
    std::set<TGridClientTaskItem*> again;
    while (TGridClientTaskItem* i = f.Client.Schedule(other)) {
        again.insert(i);
        Dispatch(i, other);
    }
    EXPECT_EQ(again, std::set<TGridClientTaskItem*>(held.begin(), held.end()));
    EXPECT_EQ(g->DoGetTask(0)->ItemCountTotal, 4);
}

TEST(GridClientLog, ItemLinesNameGroupTaskAndItem)
{
    Fixture f;
    TGridClientTaskGroup* g = f.Client.NewTaskGroup();
    g->NewTask()->NewItem()->Thaw();
    // The numbers build up from the outside in: 0 is the group, 0.0 group and task, 0.0.0 group,
    // task and item.
    EXPECT_TRUE(f.Logged("TaskGroup 0: Task 0.0: Item 0.0.0: State changed from Frozen to Waiting"));
    EXPECT_TRUE(f.Logged("TaskGroup 0: Task 0.0: Item 0.0.0 created"));
    TGridClientServer* s = f.Client.NewServer();
    s->Peer = {static_cast<int32_t>(0x0A000005), 90};
    s->SetState(TGridClientServerState::cssConnected);
    EXPECT_TRUE(f.Logged("Server 0 (10.0.0.5:90): State changed from Disconnected to Connected"));
}

namespace {

class TRecordingSender : public TGridMsgSender {
public:
    void SendMessage(std::unique_ptr<TGridMsg> msg) override
    {
        std::lock_guard lock(Lock);
        Messages.push_back(std::move(msg));
    }
    // The returned pointers stay owned by Messages and keep the order of sending. Each message is
    // its own heap object, so they survive growth of the vector.
    template <class T>
    std::vector<T*> Of()
    {
        std::vector<T*> out;
        for (auto& m : Messages)
            if (auto* t = dynamic_cast<T*>(m.get()))
                out.push_back(t);
        return out;
    }
    std::mutex Lock;
    std::vector<std::unique_ptr<TGridMsg>> Messages;
};

}  // namespace

TEST(GridClientMessages, EveryChangeOfWorkBecomesAMessage)
{
    auto* sender = new TRecordingSender;
    sender->AddRef();
    {
        Fixture f;
        f.Client.SetMsgSender(sender);
        f.Client.NewClassContext(1, [] { return new TBytes; });
        TGridClientContext* c = f.Client.NewContext(1);
        TGridClientTaskGroup* g = f.RunningGroup(2, 2);
        TGridClientTask* t = g->DoGetTask(0);
        t->Close();
        TGridClientServer* s = f.Client.NewServer();
        s->BytesSent = 40;
        TGridClientTaskItem* first = f.Client.Schedule(s);
        Dispatch(first, s);
        // Set before Complete, since the message is built when the state changes; items[3] below
        // must carry 2.5.
        first->CPUWork = 2.5;
        Complete(first);
        t->SetPriority(3);
        f.Client.Suspend();
        t->Abort();
        f.Client.DeleteContext(c);

        ASSERT_EQ(sender->Of<TGridMsgClientContextCreate>().size(), 1u);
        ASSERT_EQ(sender->Of<TGridMsgClientTaskCreate>().size(), 1u);
        EXPECT_EQ(sender->Of<TGridMsgClientItemCreate>().size(), 2u);
        std::vector<TGridMsgClientItemAction> actions;
        for (auto* m : sender->Of<TGridMsgClientItem>())
            actions.push_back(m->Action);
        using A = TGridMsgClientItemAction;
        // Two thaws from RunningGroup, then the first item's dispatch and completion, then the
        // second item's abort; creation has its own message class.
        EXPECT_EQ(actions, (std::vector<A>{A::iaThaw, A::iaThaw, A::iaDispatch, A::iaComplete, A::iaAbort}));
        auto items = sender->Of<TGridMsgClientItem>();
        EXPECT_EQ(items[2]->ServerId, s->Id);
        EXPECT_EQ(items[2]->ServerBytesSent, 40);
        EXPECT_EQ(items[3]->ItemCPUWork, 2.5);
        EXPECT_NE(items[4]->ItemTime, 0);
        std::vector<TGridMsgClientTaskAction> taskActions;
        for (auto* m : sender->Of<TGridMsgClientTask>())
            taskActions.push_back(m->Action);
        using T = TGridMsgClientTaskAction;
        // Close sends none of these, so the resume from RunningTask is followed directly by the
        // new priority and the abort.
        EXPECT_EQ(taskActions, (std::vector<T>{T::taResume, T::taPriority, T::taAbort}));
        EXPECT_EQ(sender->Of<TGridMsgClientTask>()[1]->Priority, 3);
        ASSERT_EQ(sender->Of<TGridMsgClient>().size(), 1u);
        EXPECT_EQ(sender->Of<TGridMsgClient>()[0]->Action, TGridMsgClientAction::caSuspended);
        std::vector<TGridMsgClientGroupAction> groupActions;
        for (auto* m : sender->Of<TGridMsgClientGroup>())
            groupActions.push_back(m->Action);
        using G = TGridMsgClientGroupAction;
        EXPECT_EQ(groupActions, (std::vector<G>{G::gaPriority, G::gaResume}));
    }
    // With the fixture gone, the client must have given up its reference, which leaves just the
    // test's own.
    EXPECT_EQ(sender->RefCount(), 1);
    sender->Release();
}

namespace {

// Items given back (a lost server's, or thawed again) come before the later
// ones and a frozen item never comes, across many words of waiting slots:
// the scheduler hands a task's waiting items out smallest id first, each
// once.
TEST(GridClientWaiting, ItemsGivenBackComeFirstAndAFrozenOneNever)
{
    Fixture f;
    f.RunningGroup(1, 300);
    TGridClientServer* s = f.Client.NewServer();
    std::vector<TGridClientTaskItem*> handed;
    for (int i = 0; i < 200; ++i) {
        TGridClientTaskItem* item = f.Client.Schedule(s);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Id, i);
        Dispatch(item, s);
        handed.push_back(item);
    }
    // Set back to waiting out of order, after 200 items have gone out: they must come as 3, 70,
    // 130 and ahead of 200.
    for (int id : {130, 3, 70})
        handed[static_cast<size_t>(id)]->SetState(TGridClientTaskItemState::cisWaiting);
    std::vector<int32_t> order;
    while (TGridClientTaskItem* item = f.Client.Schedule(s)) {
        order.push_back(item->Id);
        Dispatch(item, s);
        // Halfway through the rest one of the later items is frozen.
        if (item->Id == 250)
            for (TGridClientTaskItem* other : item->Parent->Items.Snapshot())
                if (other->Id == 280)
                    other->Freeze();
    }
    // Three returned items and 99 of the last hundred, since 280 is frozen while it still waits
    // behind 250.
    std::vector<int32_t> expected{3, 70, 130};
    for (int32_t id = 200; id < 300; ++id)
        if (id != 280)
            expected.push_back(id);
    EXPECT_EQ(order, expected);
}

TEST(GridClientWaiting, IdsBeyondTheSlotsKeepTheirPlaceInTheOrder)
{
    TGridWaitingItems w;
    std::vector<TGridClientTaskItem*> items(6);
    // These pointers lead to no real items, so the container must never follow them; distinct
    // non-null values are enough, as null means empty.
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = reinterpret_cast<TGridClientTaskItem*>(uintptr_t(16 * (i + 1)));
    EXPECT_TRUE(w.Empty());
    EXPECT_EQ(w.TakeFirst(), nullptr);
    // Ids may be negative or huge, and both kinds must sort with the ordinary ones: -5, 0, 1, 64,
    // 2000000000.
    w.Put(2000000000, items[0]);
    w.Put(65, items[1]);
    w.Put(-5, items[2]);
    w.Put(0, items[3]);
    w.Put(64, items[4]);
    w.Erase(65);
    w.Erase(65);
    w.Put(1, items[5]);
    std::vector<TGridClientTaskItem*> order;
    // First only looks: the same item is still the first that TakeFirst returns.
    EXPECT_EQ(w.First(), items[2]);
    while (TGridClientTaskItem* i = w.TakeFirst())
        order.push_back(i);
    EXPECT_EQ(order, (std::vector<TGridClientTaskItem*>{items[2], items[3], items[5], items[4], items[0]}));
    EXPECT_TRUE(w.Empty());
}

}  // namespace

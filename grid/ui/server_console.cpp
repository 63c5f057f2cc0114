/*
 * Prints a server node's replies as aligned text tables. DoReply picks the layout from the reply's
 * Tag, casts the reply to the matching type and writes it line by line through NetFormat and
 * WriteLn. The helpers before it turn states, ids and stamps into cell text and put "-" where a
 * value does not apply. Nothing is kept here between replies.
 */
#include "grid/ui/server_console.h"

#include "grid/server.h"
#include "grid/server_replies.h"
#include "grid/thread_log.h"

namespace vialtro {

namespace {

// Lets a std::string fill a "%s". The pointer lives as long as the string: a temporary such as
// C(RemoteId(i)) lasts until the whole NetFormat call has ended, but the result must not be stored
// for later.
const char* C(const std::string& s) { return s.c_str(); }

// The range check comes before the array access, since the state arrives as a plain number: 2
// gives "Disconnected", 3 or -1 gives "-".
const char* ClientStateName(int32_t state)
{
    static const char* const names[] = {"Suspended", "Running", "Disconnected"};
    return state >= 0 && state < 3 ? names[state] : "-";
}

// Checks the number before the cast, so GridServerWorkerStateName is asked for states 0 to 3 only;
// a further worker state needs this bound raised too.
const char* WorkerStateName(int32_t state)
{
    return state >= 0 && state < 4 ? GridServerWorkerStateName(static_cast<TGridServerWorkerState>(state)) : "-";
}

// A share of a total that is zero or negative counts as 0, which avoids the division; 30 of 40
// gives 75.
double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// The three remote numbers joined by dots: group 2, task 5 and id 17 give "2.5.17".
std::string RemoteId(const TGridNetServerItemDesc& i)
{
    return NetFormat("%d.%d.%d", i.RemoteGroupId, i.RemoteTaskId, i.RemoteId);
}

// WorkerId -1 marks an item without a worker, so its dispatch stamp is not shown.
std::string Dispatched(const TGridNetServerItemDesc& i)
{
    return i.WorkerId == -1 ? std::string("-") : GridStampText(i.Dispatched);
}

std::string Worker(const TGridNetServerItemDesc& i)
{
    return i.WorkerId == -1 ? std::string("-") : std::to_string(i.WorkerId);
}

}  // namespace

// The base class handles each reply first, and tags outside 200 to 207 get nothing more here. The
// casts are unchecked: a tag has to come with exactly the reply type its case names.
void TGridNetServerConsoleFrame::DoReply(const TGridNetReply& reply)
{
    TGridNetConsoleFrame::DoReply(reply);
    // Shared by the item, client and worker replies (201, 204 and 207); an empty list still prints
    // the heading.
    const auto contexts = [this](const std::vector<std::unique_ptr<TGridNetServerContextDesc>>& list) {
        WriteLn(NetFormat("    %4s  %9s  %8s", "Id", "Remote Id", "Class Id"));
        for (const auto& c : list)
            WriteLn(NetFormat("    %4d  %9d  %8d", c->Id, c->RemoteId, c->ClassId));
    };
    switch (reply.Tag) {
    case 200: {
        const auto& r = static_cast<const TGridNetReplyClients&>(reply);
        // The totals need a pass of their own, because every row shows its client's share of them.
        // The item sum is 64-bit so that adding many clients' counts does not overflow an int.
        double T = 0, W = 0;
        int64_t I = 0;
        for (const auto& c : r.Clients) {
            T += c->CPUTime;
            W += c->CPUWork;
            I += c->ItemsCompleted;
        }
        WriteLn("Clients");
        WriteLn(NetFormat("  %4s  %10s  %8s  %5s  %18s  %15s  %14s  %12s", "Id", "State", "Priority", "Index", "CPU Time",
                          "CPU Work", "Items", "Service Time"));
        for (const auto& c : r.Clients) {
            // Each cell is built as text first so that value and percentage fill one column: 9 + 9
            // characters make the 18 of the time heading, 6 + 9 the 15 for work, 5 + 9 the 14 for
            // items. With work of 30 and 10, W is 40 and the shares are 75.0% and 25.0%. A total
            // of zero gives "-" instead.
            const std::string time =
                T > 0 ? NetFormat("%9s (%5.1f%%)", C(FormatDuration(c->CPUTime)), Percent(c->CPUTime, T)) : "-";
            const std::string work = W > 0 ? NetFormat("%6.1f (%5.1f%%)", c->CPUWork, Percent(c->CPUWork, W)) : "-";
            const std::string items =
                I > 0 ? NetFormat("%5d (%5.1f%%)", c->ItemsCompleted, Percent(c->ItemsCompleted, double(I))) : "-";
            WriteLn(NetFormat("  %4d  %10s  %8.2f  %5.1f  %18s  %15s  %14s  %12s", c->Id, ClientStateName(c->State),
                              c->Priority, c->Index, C(time), C(work), C(items), C(FormatDuration(c->ServiceTime))));
        }
        WriteLn("Total");
        WriteLn(NetFormat("  CPU Time         %s", C(FormatDuration(T))));
        WriteLn(NetFormat("  CPU Work         %.2f", W));
        // int64_t may be long rather than long long, so the cast makes the argument match "%lld".
        WriteLn(NetFormat("  Items processed  %lld", static_cast<long long>(I)));
        break;
    }
    case 201: {
        const TGridNetServerItemDesc& i = static_cast<const TGridNetReplyItemQuery&>(reply).Item;
        WriteLn(NetFormat("  Id               %d", i.Id));
        WriteLn(NetFormat("  Remote Id        %s", C(RemoteId(i))));
        WriteLn(NetFormat("  Received         %s", C(GridStampText(i.Created))));
        WriteLn(NetFormat("  Dispatched       %s", C(Dispatched(i))));
        WriteLn("  Contexts");
        contexts(i.Contexts);
        break;
    }
    case 202: {
        const auto& r = static_cast<const TGridNetReplyItems&>(reply);
        WriteLn(NetFormat("    %9s  %4s  %12s  %19s  %19s  %6s", "Client Id", "Id", "Remote Id", "Received", "Dispatched",
                          "Worker"));
        for (const auto& i : r.Items)
            WriteLn(NetFormat("    %9d  %4d  %12s  %19s  %19s  %6s", i->ClientId, i->Id, C(RemoteId(*i)),
                              C(GridStampText(i->Created)), C(Dispatched(*i)), C(Worker(*i))));
        break;
    }
    case 203: {
        const TGridNetServerDesc& s = static_cast<const TGridNetReplyServerQuery&>(reply).Server;
        WriteLn("Identity");
        WriteLn(NetFormat("  Name         %s", C(s.Name)));
        WriteLn("Capacity");
        WriteLn(NetFormat("  Workers      %d", s.Workers));
        WriteLn(NetFormat("  Performance  %.1f", s.Performance));
        WriteLn("Load");
        WriteLn(NetFormat("  Clients      %d", s.Clients));
        WriteLn(NetFormat("  Service time %s", C(FormatDuration(s.ServiceTime))));
        WriteLn("Tracking");
        WriteLn(NetFormat("  Time started %s", C(GridStampText(s.TimeStarted))));
        WriteLn(NetFormat("  CPU time     %s", C(FormatDuration(s.CPUTime))));
        WriteLn(NetFormat("  CPU Work     %.1f", s.CPUWork));
        break;
    }
    case 204: {
        const TGridNetServerClientDesc& c = static_cast<const TGridNetReplyServerClientQuery&>(reply).Client;
        WriteLn("Identity");
        WriteLn(NetFormat("  Id           %d", c.Id));
        WriteLn(NetFormat("  Name         %s", C(c.Name)));
        WriteLn(NetFormat("  Address      %s", C(NetAddressToStr(c.Address))));
        WriteLn("Connection");
        WriteLn(NetFormat("  Established  %s", C(GridStampText(c.TimeEst))));
        WriteLn(NetFormat("  Last message %s", C(GridStampText(c.TimeLast))));
        WriteLn("Scheduler");
        WriteLn(NetFormat("  State        %s", ClientStateName(c.State)));
        WriteLn(NetFormat("  Priority     %.2f", c.Priority));
        WriteLn(NetFormat("  Index        %.2f", c.Index));
        WriteLn(NetFormat("  Service time %s", C(FormatDuration(c.ServiceTime))));
        WriteLn(NetFormat("  CPU time     %s", C(FormatDuration(c.CPUTime))));
        WriteLn(NetFormat("  CPU Work     %.1f", c.CPUWork));
        WriteLn("Items");
        WriteLn(NetFormat("  Received     %d", c.ItemsReceived));
        WriteLn(NetFormat("  Completed    %d", c.ItemsCompleted));
        WriteLn(NetFormat("  Aborted      %d", c.ItemsAborted));
        WriteLn(NetFormat("  Sent         %d", c.ItemsSent));
        WriteLn("ItemQueue");
        WriteLn(NetFormat("  Size         %d", c.ItemQueueSize));
        // No client column here, unlike reply 202: these items all come from the one client shown.
        WriteLn(NetFormat("    %4s  %12s  %19s  %19s  %6s", "Id", "Remote Id", "Received", "Dispatched", "Worker"));
        for (const auto& i : c.Items)
            WriteLn(NetFormat("    %4d  %12s  %19s  %19s  %6s", i->Id, C(RemoteId(*i)), C(GridStampText(i->Created)),
                              C(Dispatched(*i)), C(Worker(*i))));
        WriteLn("Contexts");
        contexts(c.Contexts);
        break;
    }
    case 205: {
        const auto& r = static_cast<const TGridNetReplyWorkers&>(reply);
        WriteLn(NetFormat("  %4s  %12s", "Id", "State"));
        for (const auto& w : r.Workers)
            WriteLn(NetFormat("  %4d  %12s", w->Id, WorkerStateName(w->State)));
        break;
    }
    case 206:
        WriteLn(NetFormat("Worker %d created.", static_cast<const TGridNetReplyWorkerCreate&>(reply).Id));
        break;
    case 207: {
        const TGridNetServerWorkerDesc& w = static_cast<const TGridNetReplyWorkerQuery&>(reply).Worker;
        WriteLn("Identity");
        WriteLn(NetFormat("  Id               %d", w.Id));
        WriteLn(NetFormat("  State            %s", WorkerStateName(w.State)));
        WriteLn("Scheduler");
        WriteLn(NetFormat("  Time started     %s", C(GridStampText(w.TimeStarted))));
        WriteLn(NetFormat("  CPU time         %s", C(FormatDuration(w.CPUTime))));
        WriteLn(NetFormat("  CPU Work         %.1f", w.CPUWork));
        WriteLn(NetFormat("  Items processed  %d", w.ItemsProcessed));
        WriteLn("Item");
        // Without a valid item none of its fields are read; the break leaves the whole case.
        if (!w.Item.Valid) {
            WriteLn("  None");
            break;
        }
        WriteLn(NetFormat("  Id               %d", w.Item.Id));
        WriteLn(NetFormat("  Remote Id        %s", C(RemoteId(w.Item))));
        WriteLn(NetFormat("  Received         %s", C(GridStampText(w.Item.Created))));
        WriteLn(NetFormat("  Dispatched       %s", C(Dispatched(w.Item))));
        WriteLn("  Contexts");
        contexts(w.Item.Contexts);
        break;
    }
    default:
        break;
    }
}

}  // namespace vialtro

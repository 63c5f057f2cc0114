#include "grid/ui/client_console.h"

#include "grid/client_replies.h"
#include "grid/thread_log.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace vialtro {

namespace {

const char* C(const std::string& s) { return s.c_str(); }

std::string Duration(double d) { return FormatDuration(d); }

double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

std::string DateTimeText(TDateTime t)
{
    const double days = std::floor(t);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::lround((t - days) * 86400000.0)) % 86400000);
    // In the program's locale, the interface's, not the machine's.
    return QLocale().toString(QDateTime(date, time), QLocale::ShortFormat).toStdString();
}

std::string Ids(const std::vector<int32_t>& ids, const char* separator)
{
    std::string s;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i)
            s += separator;
        s += std::to_string(ids[i]);
    }
    return s;
}

// The derived values of a group or a task: per item, total and left of
// time and work, "-" while no item is done.
struct TEstimateTexts {
    std::string TimePer = "-", TimeTotal = "-", TimeLeft = "-", WorkPer = "-", WorkTotal = "-", WorkLeft = "-",
                ElapsedPer = "-", ElapsedLeft = "-";
};

TEstimateTexts Estimates(int32_t c, int32_t t, double cpuTime, double cpuWork, TDateTime created, TDateTime lastRetired)
{
    TEstimateTexts e;
    if (c <= 0)
        return e;
    const double timePer = cpuTime / c, workPer = cpuWork / c, elapsed = (lastRetired - created) / c;
    e.TimePer = Duration(timePer);
    e.TimeTotal = Duration(timePer * t);
    e.TimeLeft = Duration(timePer * t - cpuTime);
    e.WorkPer = NetFormat("%.2f", workPer);
    e.WorkTotal = NetFormat("%.2f", workPer * t);
    e.WorkLeft = NetFormat("%.2f", workPer * t - cpuWork);
    e.ElapsedPer = Duration(elapsed);
    e.ElapsedLeft = Duration(elapsed * (t - c));
    return e;
}

std::string Progress(int32_t c, int32_t t) { return NetFormat("%d/%d (%.1f%%)", c, t, Percent(c, t)); }

// The scheduler, tracking, CPU time and CPU work blocks of a group or a task.
template <class D>
void SchedulerBlocks(TConsoleFrame& out, const D& k, int32_t c, int32_t t, const TEstimateTexts& e)
{
    out.WriteLn("Scheduler");
    out.WriteLn(NetFormat("  State            %s", GridTaskStateName(k.State)));
    out.WriteLn(NetFormat("  Priority         %.2f", k.Priority));
    out.WriteLn(NetFormat("  Index            %.1f", k.Index));
    out.WriteLn(NetFormat("  Bound servers    %s", C("[" + Ids(k.BoundServers, " ") + "]")));
    out.WriteLn("Tracking");
    out.WriteLn(NetFormat("  Created          %s", C(GridStampText(k.Created))));
    out.WriteLn(NetFormat("  Retired          %s", C(GridStampText(k.Retired))));
    out.WriteLn(NetFormat("  Last dispatched  %s", C(GridStampText(k.LastDispatched))));
    out.WriteLn(NetFormat("  Last retired     %s", C(GridStampText(k.LastRetired))));
    out.WriteLn(NetFormat("  Progress         %s", C(Progress(c, t))));
    out.WriteLn("CPU time");
    out.WriteLn(NetFormat("  Used             %s", C(Duration(k.CPUTime))));
    out.WriteLn(NetFormat("  Per item         %s", C(e.TimePer)));
    out.WriteLn(NetFormat("  Total            %s", C(e.TimeTotal)));
    out.WriteLn(NetFormat("  Left             %s", C(e.TimeLeft)));
    out.WriteLn("CPU work");
    out.WriteLn(NetFormat("  Used             %.2f", k.CPUWork));
    out.WriteLn(NetFormat("  Per Item         %s", C(e.WorkPer)));
    out.WriteLn(NetFormat("  Total            %s", C(e.WorkTotal)));
    out.WriteLn(NetFormat("  Left             %s", C(e.WorkLeft)));
}


}  // namespace

std::string GridFileNameLeaf(const std::string& name)
{
    const std::size_t cut = name.find_last_of("/\\:");
    std::string leaf = cut == std::string::npos ? name : name.substr(cut + 1);
    if (leaf == "." || leaf == "..")
        leaf.clear();
    return leaf;
}

std::string GridThousands(int64_t value)
{
    std::string digits = std::to_string(value < 0 ? -value : value), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void TGridNetClientConsoleFrame::DoReply(const TGridNetReply& reply)
{
    TGridNetConsoleFrame::DoReply(reply);
    switch (reply.Tag) {
    case 100: {
        const TGridNetClientDesc& c = static_cast<const TGridNetReplyClientQuery&>(reply).Client;
        WriteLn(NetFormat("Name             %s", C(c.Name)));
        WriteLn(NetFormat("Performance      %.1f", c.Performance));
        WriteLn(NetFormat("Service time     %s", C(Duration(c.ServiceTime))));
        WriteLn(NetFormat("Last dispatched  %s", C(GridStampText(c.LastDispatched))));
        WriteLn(NetFormat("Last retired     %s", C(GridStampText(c.LastRetired))));
        WriteLn(NetFormat("CPU Time         %s", C(Duration(c.CPUTime))));
        WriteLn(NetFormat("CPU Work         %.2f", c.CPUWork));
        break;
    }
    case 101: {
        const TGridNetClientServerDesc& s = static_cast<const TGridNetReplyClientServerQuery&>(reply).Server;
        WriteLn(NetFormat("Id               %d", s.Id));
        WriteLn(NetFormat("Connected        %s", GridYesNo(s.State == 1)));
        WriteLn(NetFormat("Address          %s", C(NetAddressToStr(s.Peer))));
        WriteLn(NetFormat("Name             %s", C(s.Name)));
        WriteLn(NetFormat("Workers          %d", s.Workers));
        WriteLn(NetFormat("Performance      %.1f", s.Workers * s.Performance));
        WriteLn(NetFormat("Service time     %s", C(Duration(s.ServiceTime))));
        WriteLn(NetFormat("CPU time         %s", C(Duration(s.CPUTime))));
        WriteLn(NetFormat("CPU work         %.2f", s.CPUWork));
        WriteLn(NetFormat("Items completed  %d", s.ItemCount));
        break;
    }
    case 102: {
        const auto& f = static_cast<const TGridNetReplyFileGet&>(reply);
        // Only the name's last part: the peer does not choose the folder.
        const std::string leaf = GridFileNameLeaf(f.FileName);
        if (leaf.empty())
            throw std::runtime_error("Invalid file name " + f.FileName);
        const std::string path = DownloadDirectory.empty() ? leaf : DownloadDirectory + leaf;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (f.FileData && f.FileData->DataSize() > 0)
            out.write(reinterpret_cast<const char*>(f.FileData->Memory()), f.FileData->DataSize());
        out.close();
        if (!out)
            throw std::runtime_error("Cannot create file " + path);
        WriteLn("File transfered.");
        break;
    }
    case 103: {
        const auto& r = static_cast<const TGridNetReplyFiles&>(reply);
        WriteLn(NetFormat("  %24s  %12s  %24s", "File", "Size", "Date"));
        for (const auto& f : r.Files)
            WriteLn(NetFormat("  %24s  %12s  %24s", C(f->Name), C(GridThousands(f->Size)), C(DateTimeText(f->Time))));
        break;
    }
    case 104: {
        const TGridNetGroupDesc& g = static_cast<const TGridNetReplyGroupQuery&>(reply).Group;
        const int32_t c = g.ItemCountCompleted, t = g.ItemCountTotal;
        const TEstimateTexts e = Estimates(c, t, g.CPUTime, g.CPUWork, g.Created, g.LastRetired);
        WriteLn("Identity");
        WriteLn(NetFormat("  Id               %d", g.Id));
        WriteLn(NetFormat("  User             %s", C(g.Name)));
        SchedulerBlocks(*this, g, c, t, e);
        break;
    }
    case 105: {
        const auto& r = static_cast<const TGridNetReplyGroups&>(reply);
        WriteLn(NetFormat("  %4s  %10s  %10s  %5s  %6s", "Id", "User", "State", "Sp", "Ss"));
        for (const auto& g : r.Groups)
            WriteLn(NetFormat("  %4d  %10s  %10s  %5.2f  %6.1f", g->Id, C(g->Name), GridTaskStateName(g->State),
                              g->Priority, g->Index));
        break;
    }
    case 106: {
        const auto& r = static_cast<const TGridNetReplyImages&>(reply);
        WriteLn(NetFormat("  %4s  %7s  %19s  %6s  %16s", "Id", "Task Id", "Task Created", "Closed", "Progress"));
        int32_t i = 0;
        for (const auto& m : r.Images) {
            const int32_t c = m->TaskItemCountCompleted, t = m->TaskItemCountTotal;
            const std::string progress = t > 0 ? NetFormat("%3d/%3d (%5.1f%%)", c, t, Percent(c, t)) : std::string();
            WriteLn(NetFormat("  %4d  %7d  %19s  %6s  %16s", i++, m->TaskId, C(GridStampText(m->TaskCreated)),
                              GridYesNo(m->TaskClosed), C(progress)));
        }
        break;
    }
    case 107:
    case 114: {
        const bool work = reply.Tag == 114;
        const auto& list = work ? static_cast<const TGridNetReplyWorkServers&>(reply).WorkServers
                                : static_cast<const TGridNetReplyServers&>(reply).Servers;
        double P = 0, T = 0, W = 0;
        int64_t K = 0, I = 0;
        for (const auto& s : list) {
            P += s->Workers * s->Performance;
            K += s->Workers;
            I += s->ItemCount;
            T += s->CPUTime;
            W += s->CPUWork;
        }
        WriteLn("Servers");
        WriteLn(NetFormat("  %2s  %9s  %18s  %12s  %7s  %16s  %12s  %21s  %16s  %14s", "Id", "Connected", "Address",
                          "Name", "Workers", "Performance", "Service time", "CPU time", "CPU work", "Items"));
        for (const auto& s : list) {
            const bool unknown = work && !s->Known;
            const double p = s->Workers * s->Performance;
            const std::string performance = unknown ? std::string("-")
                                            : P > 0 ? NetFormat("%7.1f (%5.1f%%)", p, Percent(p, P))
                                                    : NetFormat("%7.1f", p);
            const std::string time = T > 0 ? NetFormat("%12s (%5.1f%%)", C(Duration(s->CPUTime)), Percent(s->CPUTime, T))
                                           : Duration(s->CPUTime);
            const std::string workText = W > 0 ? NetFormat("%7.1f (%5.1f%%)", s->CPUWork, Percent(s->CPUWork, W))
                                               : NetFormat("%7.1f", s->CPUWork);
            const std::string items = I > 0 ? NetFormat("%5d (%5.1f%%)", s->ItemCount, Percent(s->ItemCount, double(I)))
                                            : NetFormat("%5d", s->ItemCount);
            WriteLn(NetFormat("  %2d  %9s  %18s  %12s  %7d  %16s  %12s  %21s  %16s  %14s", s->Id, GridYesNo(s->State == 1),
                              unknown ? "-" : C(NetAddressToStr(s->Peer)), unknown ? "-" : C(s->Name), s->Workers,
                              C(performance), C(Duration(s->ServiceTime)), C(time), C(workText), C(items)));
        }
        WriteLn("Total");
        WriteLn(NetFormat("  Workers      %lld", static_cast<long long>(K)));
        WriteLn(NetFormat("  Performance  %.1f", P));
        WriteLn(NetFormat("  CPU time     %s", C(Duration(T))));
        WriteLn(NetFormat("  CPU work     %.1f", W));
        WriteLn(NetFormat("  Items        %lld", static_cast<long long>(I)));
        if (work) {
            WriteLn("Bound");
            WriteLn("  [" + Ids(static_cast<const TGridNetReplyWorkServers&>(reply).BoundServers, ", ") + "]");
        }
        break;
    }
    case 108: {
        const auto& r = static_cast<const TGridNetReplyTaskItems&>(reply);
        WriteLn(NetFormat("  %4s  %12s  %9s  %19s  %14s  %9s", "Id", "State", "Server Id", "Retired", "CPU Time",
                          "CPU Work"));
        for (const auto& i : r.Items) {
            const bool retired = i->Retired >= 0;
            WriteLn(NetFormat("  %4d  %12s  %9s  %19s  %14s  %9s", i->Id, GridItemStateName(i->State),
                              i->ServerId == -1 ? "-" : C(std::to_string(i->ServerId)),
                              retired ? C(FormatLogTime(i->Retired)) : "-", retired ? C(Duration(i->CPUTime)) : "-",
                              retired ? C(NetFormat("%6.1f", i->CPUWork)) : "-"));
        }
        break;
    }
    case 109:
        WriteLn(NetFormat("Task %d created.", static_cast<const TGridNetReplyTaskCreate&>(reply).Id));
        break;
    case 110: {
        const TGridNetTaskDesc& k = static_cast<const TGridNetReplyTaskQuery&>(reply).Task;
        const int32_t c = k.ItemCountCompleted, t = k.ItemCountTotal;
        const TEstimateTexts e = Estimates(c, t, k.CPUTime, k.CPUWork, k.Created, k.LastRetired);
        WriteLn("Identity");
        WriteLn(NetFormat("  Id               %d", k.Id));
        SchedulerBlocks(*this, k, c, t, e);
        WriteLn("Time");
        WriteLn(NetFormat("  Per item         %s", C(e.ElapsedPer)));
        WriteLn(NetFormat("  Left             %s", C(e.ElapsedLeft)));
        break;
    }
    case 111: {
        const auto& r = static_cast<const TGridNetReplyTasks&>(reply);
        WriteLn(NetFormat("  %4s  %10s  %5s  %6s  %16s  %10s", "Id", "State", "Sp", "Ss", "Progress", "Tc"));
        for (const auto& k : r.Tasks) {
            const int32_t c = k->ItemCountCompleted, t = k->ItemCountTotal;
            const TEstimateTexts e = Estimates(c, t, k->CPUTime, k->CPUWork, k->Created, k->LastRetired);
            WriteLn(NetFormat("  %4d  %10s  %5.2f  %6.1f  %3d/%3d (%5.1f%%)  %10s", k->Id, GridTaskStateName(k->State),
                              k->Priority, k->Index, c, t, Percent(c, t), C(e.ElapsedLeft)));
        }
        break;
    }
    case 112: {
        const auto& r = static_cast<const TGridNetReplyUsers&>(reply);
        const char* format = "  %10s  %8s  %5s  %10s  %5s  %6s";
        WriteLn(NetFormat(format, "Name", "LoggedIn", "Group", "State", "Sp", "Ss"));
        for (const auto& u : r.Users) {
            if (u->Group)
                WriteLn(NetFormat(format, C(u->Name), GridYesNo(u->LoggedIn), C(std::to_string(u->GroupId)),
                                  GridTaskStateName(u->GroupState), C(NetFormat("%5.2f", u->GroupPriority)),
                                  C(NetFormat("%6.1f", u->GroupIndex))));
            else
                WriteLn(NetFormat(format, C(u->Name), GridYesNo(u->LoggedIn), "-", "-", "-", "-"));
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace vialtro

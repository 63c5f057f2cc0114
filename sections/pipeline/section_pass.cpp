/*
 * Computes many sections on several threads while leaving the results one by one computation would
 * give. ComputeSections resolves the typical sections, moves each section's message list aside and
 * makes the workers' copies on the caller's thread, then hands the items to RunSectionWorkers.
 * That function deals out blocks of indices through a shared counter, gathers exceptions and
 * project changes, and returns only when its workers have ended. Afterwards ComputeSections
 * restores the lists in order, advances the build number and rethrows a failure.
 * ComputeSetSections fills such a pass from a set.
 */
#include "sections/pipeline/section_pass.h"

#include "document/held_project_changes.h"
#include "document/project.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/sec_set.h"
#include "sections/typical/typ_typikh.h"
#include "platform/process_info.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace vialtro {

// Returned by reference, so a caller changes the limit by assigning to the result; the value lasts
// for the whole process.
int32_t& SectionPassWorkerLimit()
{
    static int32_t limit = 0;
    return limit;
}

int32_t SectionPassWorkers(int32_t n)
{
    // A worker takes its sections four at a time: fewer sections than that
    // per worker are not worth a thread.
    int32_t most = std::min(platform::UsableProcessors(), 64);
    // Zero or a negative limit leaves the processor count, capped at 64, as the only bound.
    if (SectionPassWorkerLimit() > 0)
        most = std::min(most, SectionPassWorkerLimit());
    // With 8 usable processors and no limit, 40 sections give 40 / 4 = 10, cut to 8; 3 sections
    // give 0, raised to 1.
    return std::clamp(n / 4, 1, most);
}

std::exception_ptr RunSectionWorkers(int32_t n, int32_t Workers, const std::function<void(int32_t, int32_t)>& Work,
                                     const std::function<void(int32_t, int32_t)>& Progress, std::vector<char>* Taken)
{
    // Sized before the early return, so the caller gets a vector that matches n even when there is
    // nothing to do.
    if (Taken)
        Taken->assign(static_cast<size_t>(std::max(n, 0)), 0);
    if (n <= 0) {
        if (Progress)
            Progress(0, 0);
        return nullptr;
    }
    const int32_t workers = std::max<int32_t>(1, std::min(Workers, n));
    // One slot for each item, written only by the worker that took it, so no lock is needed; the
    // slots are read after the joins.
    std::vector<std::exception_ptr> failures(static_cast<size_t>(n));
    std::atomic<int32_t> next{0}, done{0};
    std::atomic<bool> stop{false};
    constexpr int32_t Block = 4;
    const auto work = [&](int32_t w, bool report) {
        for (;;) {
            // Each call claims the next block: with n = 10 the claims start at 0, 4 and 8, and the
            // last one covers only 8 and 9. A claim of 12 ends the worker.
            const int32_t from = next.fetch_add(Block);
            if (from >= n || stop.load())
                return;
            for (int32_t i = from; i < std::min(n, from + Block); ++i) {
                // Marked before the work runs, so an item that throws still counts as taken. The
                // elements are char because neighbouring vector<bool> bits could not be written
                // from different threads.
                if (Taken)
                    (*Taken)[static_cast<size_t>(i)] = 1;
                try {
                    Work(w, i);
                } catch (...) {
                    failures[static_cast<size_t>(i)] = std::current_exception();
                    // The flag is looked at only between blocks: the other workers finish the
                    // block they hold, while the failing one leaves the rest of its own.
                    stop.store(true);
                }
                done.fetch_add(1);
                if (report && Progress)
                    Progress(done.load(), n);
                if (failures[static_cast<size_t>(i)])
                    return;
            }
        }
    };
    // One worker runs on the caller's own thread, so project changes need no holding and progress
    // is told after each item.
    if (workers == 1) {
        work(0, true);
    } else {
        std::mutex m;
        std::condition_variable cv;
        int32_t finished = 0;
        // A section's curves tell their project of each change, and the
        // project tells its views, which are windows of the caller's
        // thread: the workers hold the changes, and the caller tells each
        // project changed once, when the workers are done.
        std::vector<TProject*> changed;
        std::vector<std::thread> threads;
        for (int32_t w = 0; w < workers; ++w)
            threads.emplace_back([&, w] {
                std::vector<TProject*> mine;
                {
                    // The holder must live around the work, and the changes must be read before it
                    // goes out of scope; the list is declared outside so that it survives this
                    // block.
                    const THeldProjectChanges held;
                    const size_t mark = HeldProjectChangesMark();
                    work(w, false);
                    mine = HeldProjectChangesSince(mark);
                }
                // Guards both the merged list and the finished count, which the caller reads under
                // the same mutex.
                const std::lock_guard<std::mutex> lock(m);
                for (TProject* p : mine)
                    if (std::find(changed.begin(), changed.end(), p) == changed.end())
                        changed.push_back(p);
                ++finished;
                cv.notify_one();
            });
        {
            std::unique_lock<std::mutex> lock(m);
            while (finished < workers) {
                // Wakes on a finished worker or after 40 ms, whichever is first; the loop tests
                // the count again, so a spurious wake-up only causes an extra progress call.
                cv.wait_for(lock, std::chrono::milliseconds(40));
                if (Progress && finished < workers) {
                    // Released during the callback, so a slow one does not hold up workers that
                    // want to hand in their changes.
                    lock.unlock();
                    Progress(done.load(), n);
                    lock.lock();
                }
            }
        }
        // The count rises before a thread has really ended, so the join is still needed; after it
        // the list can be read without the lock.
        for (std::thread& t : threads)
            t.join();
        for (TProject* p : changed)
            p->Change();
    }
    if (Progress)
        Progress(done.load(), n);
    // Searched by index, not by time: if item 5 fails and then item 2, the exception of item 2 is
    // returned.
    for (const std::exception_ptr& e : failures)
        if (e)
            return e;
    return nullptr;
}

int32_t ComputeSections(const TSectionPass& pass)
{
    const int32_t n = static_cast<int32_t>(pass.Sections.size());
    if (n == 0) {
        if (pass.Progress)
            pass.Progress(0, 0);
        return 0;
    }
    TSec* set = pass.Sections.front() ? dynamic_cast<TSec*>(pass.Sections.front()->Set()) : nullptr;

    // The typical section of each section, and the distinct ones.
    std::vector<TTypikh*> typs(static_cast<size_t>(n), pass.Typikh);
    if (pass.TypikhOf)
        for (int32_t i = 0; i < n; ++i)
            typs[static_cast<size_t>(i)] = pass.TypikhOf(*pass.Sections[static_cast<size_t>(i)]);
    // Kept distinct so that sections sharing a typical section share one copy per worker: 2
    // typical sections and 4 workers make 8 copies, whatever the number of sections.
    std::vector<TTypikh*> used;
    for (TTypikh* t : typs)
        if (t && std::find(used.begin(), used.end(), t) == used.end())
            used.push_back(t);
    int32_t workers = std::max<int32_t>(1, std::min(pass.Workers, n));
    if (workers > 1 && !used.empty() && !pass.CopyTypikh)
        workers = 1;

    // Each section gathers its messages apart; the old ones go first, as
    // one computation removes them.
    std::vector<TSecErrorList> messages(static_cast<size_t>(n));
    // The sections' own lists, kept here while their Errors point into the local messages; that
    // vector must not be resized while they do.
    std::vector<TSecErrorList*> lists(static_cast<size_t>(n));
    std::vector<char> ok(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i) {
        TDiatomh* d = pass.Sections[static_cast<size_t>(i)];
        lists[static_cast<size_t>(i)] = d->Errors;
        // Sections with MeTypikh 3 keep their old messages, and the new ones are added after them.
        if (d->Errors && d->MeTypikh != 3)
            d->Errors->ClearMsgs(d);
        d->Errors = &messages[static_cast<size_t>(i)];
    }

    // Each worker's typical sections: the sets' own for one worker, copies
    // made here, on the caller's thread, for several.
    std::vector<std::map<const TTypikh*, TTypikh*>> own(static_cast<size_t>(workers));
    std::vector<std::unique_ptr<TTypikh>> copies;
    for (int32_t w = 0; w < workers; ++w)
        for (TTypikh* t : used) {
            TTypikh* mine = t;
            if (workers > 1) {
                copies.push_back(pass.CopyTypikh(*t));
                mine = copies.back().get();
            }
            own[static_cast<size_t>(w)][t] = mine;
        }

    std::vector<char> ran;
    const std::exception_ptr failure = RunSectionWorkers(
        n, workers,
        [&](int32_t w, int32_t i) {
            TDiatomh& d = *pass.Sections[static_cast<size_t>(i)];
            TTypikh* source = typs[static_cast<size_t>(i)];
            // The maps are complete before the threads start and each worker reads only its own;
            // at() finds a key for every source that is not null.
            TTypikh* typ = source ? own[static_cast<size_t>(w)].at(source) : nullptr;
            if (pass.Prepare)
                pass.Prepare(w, d, typ);
            TSectionComputation c(d, typ, pass.Diagrams);
            // The build number belongs to the whole set, so it is not counted on the workers but
            // in the loop below.
            c.CountBuild = false;
            ok[static_cast<size_t>(i)] = c.ComputeSection(false, pass.AsIs, pass.WithAddItems) ? 1 : 0;
        },
        pass.Progress, &ran);

    int32_t succeeded = 0;
    for (int32_t i = 0; i < n; ++i) {
        TDiatomh* d = pass.Sections[static_cast<size_t>(i)];
        d->Errors = lists[static_cast<size_t>(i)];
        if (d->Errors)
            d->Errors->TakeAll(messages[static_cast<size_t>(i)]);
        // Advanced once for each section taken, also when its computation returned false or threw;
        // untaken sections do not count.
        if (set && set->State() == ssSections && d->MeTypikh != 3 && ran[static_cast<size_t>(i)])
            AdvanceSecBuild(set->BuildInfo);
        succeeded += ok[static_cast<size_t>(i)];
    }
    // Thrown only now because an earlier exit would leave the sections' Errors pointing into
    // vectors destroyed with this function.
    if (failure)
        std::rethrow_exception(failure);
    return succeeded;
}

int32_t ComputeSetSections(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections,
                           const std::function<void(int32_t, int32_t)>& Progress)
{
    TSectionPass pass;
    pass.Sections = Sections;
    // MeTypikh 0 gives no typical section; any other value looks one up by the section's TypikhId.
    pass.TypikhOf = [&Set](TDiatomh& d) { return d.MeTypikh != 0 ? Set.TypikhById(d.TypikhId) : nullptr; };
    // The clone keeps the owner of its source, but the returned pointer owns it, so the pass
    // destroys it at its end.
    pass.CopyTypikh = [](const TTypikh& t) {
        return std::unique_ptr<TTypikh>(static_cast<TTypikh*>(t.CloneObject(t.Owner).release()));
    };
    pass.Diagrams = Set.TypCurDiagrammata();
    pass.Workers = SectionPassWorkers(static_cast<int32_t>(Sections.size()));
    pass.Progress = Progress;
    return ComputeSections(pass);
}

}  // namespace vialtro

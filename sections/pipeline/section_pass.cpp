#include "sections/pipeline/section_pass.h"

#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/sec_messages.h"
#include "sections/sec_set.h"
#include "sections/typical/typ_typikh.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace vialtro {

int32_t ComputeSections(const TSectionPass& pass)
{
    const int32_t n = static_cast<int32_t>(pass.Sections.size());
    if (n == 0)
        return 0;
    TSec* set = pass.Sections.front() ? dynamic_cast<TSec*>(pass.Sections.front()->Set()) : nullptr;
    int32_t workers = std::max<int32_t>(1, std::min(pass.Workers, n));
    if (workers > 1 && pass.Typikh && !pass.NewTypikh)
        workers = 1;

    // Each section gathers its messages apart; the old ones go first, as
    // one computation removes them.
    std::vector<TSecErrorList> messages(static_cast<size_t>(n));
    std::vector<TSecErrorList*> lists(static_cast<size_t>(n));
    std::vector<char> ok(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i) {
        TDiatomh* d = pass.Sections[static_cast<size_t>(i)];
        lists[static_cast<size_t>(i)] = d->Errors;
        if (d->Errors && d->MeTypikh != 3)
            d->Errors->ClearMsgs(d);
        d->Errors = &messages[static_cast<size_t>(i)];
    }

    std::atomic<int32_t> next{0};
    constexpr int32_t Block = 4;
    const auto work = [&](int32_t w, TTypikh* typ) {
        for (;;) {
            const int32_t from = next.fetch_add(Block);
            if (from >= n)
                return;
            for (int32_t i = from; i < std::min(n, from + Block); ++i) {
                TDiatomh& d = *pass.Sections[static_cast<size_t>(i)];
                if (pass.Prepare)
                    pass.Prepare(w, d);
                TSectionComputation c(d, typ, pass.Diagrams);
                c.CountBuild = false;
                ok[static_cast<size_t>(i)] = c.ComputeSection(false, pass.AsIs, pass.WithAddItems) ? 1 : 0;
            }
        }
    };
    if (workers == 1) {
        work(0, pass.Typikh);
    } else {
        std::vector<std::unique_ptr<TTypikh>> copies;
        for (int32_t w = 0; w < workers; ++w)
            copies.push_back(pass.Typikh ? pass.NewTypikh() : nullptr);
        std::vector<std::thread> threads;
        for (int32_t w = 0; w < workers; ++w)
            threads.emplace_back(work, w, copies[static_cast<size_t>(w)].get());
        for (std::thread& t : threads)
            t.join();
    }

    int32_t done = 0;
    for (int32_t i = 0; i < n; ++i) {
        TDiatomh* d = pass.Sections[static_cast<size_t>(i)];
        d->Errors = lists[static_cast<size_t>(i)];
        if (d->Errors)
            d->Errors->TakeAll(messages[static_cast<size_t>(i)]);
        if (set && set->State() == ssSections && d->MeTypikh != 3)
            AdvanceSecBuild(set->BuildInfo);
        done += ok[static_cast<size_t>(i)];
    }
    return done;
}

}  // namespace vialtro

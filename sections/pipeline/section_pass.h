#pragma once
// The computation of many sections of one set in one pass, by several
// workers: the result is the one of computing them one by one in the given
// order (curves, ids, areas, columns, messages in that order, the set's
// build number), each worker owning its copies of the typical sections and
// the messages of each section gathered apart and appended in order at the
// end. A single section is computed by TSectionComputation on the caller's
// thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

class TDiagrammata;
class TDiatomh;
class TSec;
class TSecProjectModel;
class TTypikh;

struct TSectionPass {
    // The sections in the order their results must follow; all of one set.
    std::vector<TDiatomh*> Sections;
    // The typical section each section is computed from (nullptr: none),
    // asked on the caller's thread before the workers start; without it
    // every section is computed from Typikh.
    std::function<TTypikh*(TDiatomh&)> TypikhOf;
    TTypikh* Typikh = nullptr;
    // A worker's own copy of a typical section (the computation writes into
    // the typical section it uses); with one worker the typical sections
    // themselves are used. Without it a pass that needs typical sections
    // runs on one worker.
    std::function<std::unique_ptr<TTypikh>(const TTypikh&)> CopyTypikh;
    const TDiagrammata* Diagrams = nullptr;
    // Run by a worker on each of its sections before it is computed (the
    // worker's index, the section, the worker's typical section for it),
    // for example to take its ground line; it must touch nothing but the
    // section, the typical section given and the worker's own data.
    std::function<void(int32_t, TDiatomh&, TTypikh*)> Prepare;
    // Called on the caller's thread while the pass runs, and once at its
    // end: the sections done so far and their number.
    std::function<void(int32_t, int32_t)> Progress;
    int32_t Workers = 1;
    bool AsIs = false;
    bool WithAddItems = true;
};

// Computes every section of the pass; the number that succeeded. An
// exception of a section's computation ends the pass (the sections not yet
// taken are left as they were) and is thrown again once every section's
// messages are back in their lists: the first one in the pass's order.
int32_t ComputeSections(const TSectionPass& pass);

// Sections of a set computed as the set computes them: each from the
// typical section it follows (from its points when it follows none), with
// the set's diagrams, on the workers the program gives; Progress as for
// the pass. The number that succeeded.
int32_t ComputeSetSections(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections,
                           const std::function<void(int32_t, int32_t)>& Progress = {});

// The workers the program gives a pass of n sections: one per core of the
// machine, fewer for a few sections, at most the limit when one is set.
int32_t SectionPassWorkers(int32_t n);
// The most workers SectionPassWorkers gives (0, the default: no limit).
int32_t& SectionPassWorkerLimit();

// The worker pass itself, for any work on sections: Work(worker, i) runs for
// every i in [0, n) on Workers threads (the caller's own for one), taken
// four at a time in order; Progress (when set) is called on the caller's
// thread while they run and once at the end, with the items done and n.
// An exception of an item stops the taking of new items; the first one in
// the items' order is handed back once every worker has finished (nullptr
// when none). Taken, when given, is sized n and tells the items taken.
// The project changes the items make on the workers' threads are told on
// the caller's, once for each project, when every worker has finished.
std::exception_ptr RunSectionWorkers(int32_t n, int32_t Workers, const std::function<void(int32_t, int32_t)>& Work,
                                     const std::function<void(int32_t, int32_t)>& Progress,
                                     std::vector<char>* Taken = nullptr);

}  // namespace vialtro

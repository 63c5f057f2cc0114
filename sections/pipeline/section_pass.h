#pragma once
// The computation of many sections of one set in one pass, by several
// workers: the result is the one of computing them one by one in the given
// order (curves, ids, areas, columns, messages in that order, the set's
// build number), each worker owning its copy of the typical section and
// the messages of each section gathered apart and appended in order at the
// end. A single section is computed by TSectionComputation on the caller's
// thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

class TDiagrammata;
class TDiatomh;
class TSec;
class TTypikh;

struct TSectionPass {
    // The sections in the order their results must follow; all of one set.
    std::vector<TDiatomh*> Sections;
    // The typical section the sections are computed from (nullptr: none);
    // each worker computes with a copy of it made by NewTypikh (the
    // typical section itself when there is one worker).
    TTypikh* Typikh = nullptr;
    std::function<std::unique_ptr<TTypikh>()> NewTypikh;
    const TDiagrammata* Diagrams = nullptr;
    // Run by a worker on each of its sections before it is computed (the
    // worker's index, the section), for example to take its ground line;
    // it must touch nothing but the section and the worker's own data.
    std::function<void(int32_t, TDiatomh&)> Prepare;
    int32_t Workers = 1;
    bool AsIs = false;
    bool WithAddItems = true;
};

// Computes every section of the pass; the number that succeeded.
int32_t ComputeSections(const TSectionPass& pass);

}  // namespace vialtro

// Many sections computed in one pass by several workers give what
// computing them one by one in order gives.
#include "sections/pipeline/section_pass.h"

#include "core/message_box.h"
#include "document/project.h"
#include "sections/curve_join.h"
#include "sections/pipeline/tests/section_fixture.h"
#include "sections/tests/curve_fixture.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A set of 60 sections over grounds in cut, in fill, across both and out
// of reach (whose computation fails with its messages), from one typical
// section.
struct PassFixture {
    TypicalSectionFixture f{{{-40, 100}, {40, 100}}};
    std::vector<TDiatomh*> sections;

    PassFixture()
    {
        for (int32_t i = 0; i < 60; ++i) {
            TDiatomh* d = nullptr;
            EXPECT_TRUE(f.set.NewDiatByKmAA("s" + std::to_string(i), 600 + 7 * i, DiaMode::dmIndexed, d));
            d->Errors = f.set.Errors.get();
            d->MeTypikh = 1;
            d->AxesRef = f.dia->AxesRef;
            d->Axes = f.dia->Axes;
            d->FytDepth = f.dia->FytDepth;
            d->FytType = f.dia->FytType;
            d->FytYfistamenosDel = f.dia->FytYfistamenosDel;
            const double lift = 6 * std::sin(i * 0.7);
            const double tilt = (i % 3 - 1) * 0.15;
            TCurve* g = d->Fys();
            if (i % 17 == 5) {
                g->NewPoint(-1, spPoint, -8, 300, 0);
                g->NewPoint(-1, spPoint, 8, 300, 0);
            } else {
                for (double x = -40; x <= 40; x += 8)
                    g->NewPoint(-1, spPoint, x, 100 + lift + tilt * x + 0.3 * std::cos(x + i), 0);
            }
            sections.push_back(d);
        }
    }
    std::string Dump() const
    {
        std::string text = "build " + std::to_string(f.set.BuildInfo.SecBuildNo) + "\n";
        for (const TDiatomh* d : sections)
            text += DumpSection(*d, d->CalcOk);
        for (const std::string& m : f.Messages())
            text += "message " + m + "\n";
        return text;
    }
};

}  // namespace

TEST(SectionPass, WorkersGiveTheResultOfComputingTheSectionsOneByOne)
{
    PassFixture one;
    int32_t okOne = 0;
    for (TDiatomh* d : one.sections)
        okOne += TSectionComputation(*d, one.f.typ.get(), &one.f.source.Diagrams).ComputeSection(false, false, true);

    PassFixture many;
    TSectionPass pass;
    pass.Sections = many.sections;
    pass.Typikh = many.f.typ.get();
    pass.CopyTypikh = [&](const TTypikh& t) {
        return std::unique_ptr<TTypikh>(static_cast<TTypikh*>(t.CloneObject(&many.f.source).release()));
    };
    std::vector<int32_t> reported;
    pass.Progress = [&](int32_t done, int32_t total) {
        EXPECT_EQ(total, 60);
        reported.push_back(done);
    };
    pass.Diagrams = &many.f.source.Diagrams;
    pass.Workers = 4;
    EXPECT_EQ(ComputeSections(pass), okOne);
    EXPECT_GT(okOne, 50);
    EXPECT_LT(okOne, 60);
    EXPECT_EQ(many.Dump(), one.Dump());
    // The progress only grows, and ends at all of them.
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), 60);

    // Again, over sections that hold the results and messages of the first
    // pass.
    for (TDiatomh* d : one.sections)
        TSectionComputation(*d, one.f.typ.get(), &one.f.source.Diagrams).ComputeSection(false, false, true);
    pass.Workers = 3;
    ComputeSections(pass);
    EXPECT_EQ(many.Dump(), one.Dump());
}

// A section's curves tell their project of each change they make, and the
// project tells its views, the windows of the caller's thread: told on the
// workers' threads, a window asked to draw again there raced with the
// interface (an update region of the plan window lost, found at the
// program's end). The changes are told on the caller's thread, once for
// each project changed, when the workers are done; a pass that changes
// nothing tells nothing.
TEST(SectionPass, TheWorkersProjectChangesAreToldOnTheCallersThreadWhenTheyAreDone)
{
    TProject project, other, untouched;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    int told = 0, toldOther = 0, toldUntouched = 0;
    std::atomic<int> running{0};
    bool beside = false;
    const auto on = [&](int& Count) {
        return [&] {
            if (std::this_thread::get_id() != caller)
                ++elsewhere;
            else
                ++Count;
            if (running.load() > 0)
                beside = true;
        };
    };
    project.OnChange = on(told);
    other.OnChange = on(toldOther);
    untouched.OnChange = on(toldUntouched);
    for (int32_t workers : {4, 3}) {
        SCOPED_TRACE(workers);
        told = toldOther = 0;
        const std::exception_ptr failure = RunSectionWorkers(
            40, workers,
            [&](int32_t, int32_t i) {
                ++running;
                project.Change();
                if (i == 7)
                    other.Change();
                --running;
            },
            {}, nullptr);
        EXPECT_FALSE(failure);
        EXPECT_EQ(elsewhere.load(), 0) << "changes told on a worker's thread";
        EXPECT_FALSE(beside) << "a change told while the workers ran";
        EXPECT_EQ(told, 1);
        EXPECT_EQ(toldOther, 1);
        EXPECT_EQ(toldUntouched, 0);
    }
}

// Sections of two typical sections, each worker computing with its own copy
// of the one a section names, give the sequential result; a section whose
// computation throws ends the pass with that exception, the messages of
// every section back in their list.
TEST(SectionPass, EachSectionIsComputedFromItsOwnTypicalSectionAndAThrowEndsThePass)
{
    const auto run = [](int32_t workers, bool sequential) {
        auto f = std::make_unique<PassFixture>();
        std::unique_ptr<TTypikh> other(static_cast<TTypikh*>(f->f.typ->CloneObject(&f->f.source).release()));
        other->FytDepth = 0.6;
        const auto typOf = [&](const TDiatomh& d) { return d.KmAA() < 800 ? f->f.typ.get() : other.get(); };
        if (sequential) {
            for (TDiatomh* d : f->sections)
                TSectionComputation(*d, typOf(*d), &f->f.source.Diagrams).ComputeSection(false, false, true);
        } else {
            TSectionPass pass;
            pass.Sections = f->sections;
            pass.TypikhOf = typOf;
            pass.CopyTypikh = [&](const TTypikh& t) {
                return std::unique_ptr<TTypikh>(static_cast<TTypikh*>(t.CloneObject(&f->f.source).release()));
            };
            pass.Diagrams = &f->f.source.Diagrams;
            pass.Workers = workers;
            ComputeSections(pass);
        }
        return f->Dump();
    };
    const std::string one = run(1, true);
    EXPECT_EQ(run(1, false), one);
    EXPECT_EQ(run(5, false), one);

    PassFixture f;
    TSectionPass pass;
    pass.Sections = f.sections;
    pass.Typikh = f.f.typ.get();
    pass.CopyTypikh = [&](const TTypikh& t) {
        return std::unique_ptr<TTypikh>(static_cast<TTypikh*>(t.CloneObject(&f.f.source).release()));
    };
    pass.Diagrams = &f.f.source.Diagrams;
    pass.Workers = 4;
    pass.Prepare = [](int32_t, TDiatomh& d, TTypikh* typ) {
        EXPECT_NE(typ, nullptr);
        if (d.Name() == "s7")
            throw std::runtime_error("broken section");
    };
    EXPECT_THROW(ComputeSections(pass), std::runtime_error);
    for (const TDiatomh* d : f.sections)
        EXPECT_EQ(d->Errors, f.f.set.Errors.get());
}

// Started with taskset on two processors of a bigger machine, the pass must
// not start a worker for every processor of the machine: they would only
// take turns on the two it may use.
TEST(SectionPass, WorkersAreNoMoreThanTheProcessorsTheProcessMayUse)
{
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int32_t workers = SectionPassWorkers(10000);
    const int32_t saved_limit = SectionPassWorkerLimit();
    SectionPassWorkerLimit() = 1;
    const int32_t limited = SectionPassWorkers(10000);
    SectionPassWorkerLimit() = saved_limit;
    sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_EQ(workers, taken);
    EXPECT_EQ(limited, 1) << "the setting's limit still holds";
}

// A section computed on a worker of a pass meets a join that breaks off: its
// message goes into that section's messages, which the pass hands back to
// the set's list (the messages window), and no message box is asked for on
// the worker's thread (the program's interface thread waits for the pass).
TEST(SectionPass, AJoinThatBreaksOffOnAWorkerTellsItsSectionNotAMessageBox)
{
    std::atomic<int> boxes{0};
    const TMessageBoxHandler old = SetMessageBoxHandler([&boxes](const TMessageRequest&) {
        ++boxes;
        return 0;
    });
    constexpr int32_t n = 16;
    std::vector<std::unique_ptr<vialtro::testing::TCurveTestSection>> sections;
    std::vector<std::pair<TCurve*, TCurve*>> lines;
    for (int32_t i = 0; i < n; ++i) {
        sections.push_back(std::make_unique<vialtro::testing::TCurveTestSection>());
        // Not trimmed first: mode 2 turns down along A at (3,0) and reaches
        // A's end at a point that is no crossing.
        TCurve* B = sections.back()->Curve({{0, 0}, {10, 0}}, 0, 1);
        TCurve* A = sections.back()->Curve({{2, -1}, {5, 2}, {8, -1}}, 0, 2);
        lines.emplace_back(A, B);
    }
    std::vector<char> joined(n, 1);
    const std::exception_ptr failure = RunSectionWorkers(
        n, 4, [&](int32_t, int32_t i) { joined[static_cast<size_t>(i)] = JoinAtoBinN(lines[i].first, lines[i].second, lines[i].second, 2); },
        {});
    SetMessageBoxHandler(old);
    EXPECT_EQ(failure, nullptr);
    EXPECT_EQ(boxes.load(), 0);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_FALSE(joined[static_cast<size_t>(i)]) << i;
        const std::vector<std::string> texts = sections[static_cast<size_t>(i)]->set.Texts();
        ASSERT_EQ(texts.size(), 1u) << i;
        EXPECT_NE(texts[0].find("Λάθος στην ένωση γραμμών. E3 JoinAtoBinN  A=" + lines[i].first->GetName()),
                  std::string::npos)
            << texts[0];
    }
}

// The busy state: nested holders show it once, and it ends on every way out.
#include "core/busy_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vialtro;

namespace {

struct CountingHooks {
    int Begins = 0, Ends = 0;
    CountingHooks()
    {
        BusyStateHooks() = {[this] { ++Begins; }, [this] { ++Ends; }};
    }
    ~CountingHooks() { BusyStateHooks() = {}; }
};

}  // namespace

TEST(BusyState, NestedRunsShowItOnceAndTheLastEndRestores)
{
    CountingHooks hooks;
    EXPECT_FALSE(IsBusy());
    {
        TBusyState outer;
        EXPECT_EQ(hooks.Begins, 1);
        {
            TBusyState inner;
            EXPECT_TRUE(IsBusy());
        }
        EXPECT_EQ(hooks.Begins, 1);
        EXPECT_EQ(hooks.Ends, 0) << "the inner end must not restore while the outer run goes on";
        EXPECT_TRUE(IsBusy());
    }
    EXPECT_EQ(hooks.Ends, 1);
    EXPECT_FALSE(IsBusy());
}

TEST(BusyState, AnExceptionLeavingTheRunRestores)
{
    CountingHooks hooks;
    EXPECT_THROW(
        {
            TBusyState busy;
            throw std::runtime_error("stopped");
        },
        std::runtime_error);
    EXPECT_EQ(hooks.Begins, 1);
    EXPECT_EQ(hooks.Ends, 1);
    EXPECT_FALSE(IsBusy());
}

TEST(BusyState, WithoutHooksNothingShows)
{
    BusyStateHooks() = {};
    TBusyState busy;
    EXPECT_TRUE(IsBusy());
}

// The nesting guards of the parser, of the value walks and of the calls on a
// thread whose stack holds far fewer levels than their counts allow (as the
// unoptimised, sanitized fuzz build's frames are large): each ends in its
// script error where the stack runs low, never in a stack overflow.
#include "script_fixture.h"
#include "script_run.h"

#include "platform/stack_room.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/parser.h"
#include "script/interpreter/scanner.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

using namespace vialtro;

namespace {

// Runs the work on a thread of its own with a stack of the given size.
void RunOnStackOf(size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    auto* job = new std::function<void()>(work);
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      auto* f = static_cast<std::function<void()>*>(p);
                      (*f)();
                      delete f;
                      return nullptr;
                  },
                  job),
              0);
    pthread_attr_destroy(&attr);
    pthread_join(thread, nullptr);
}

std::string SmallStackParse(const std::string& text)
{
    TScanner scanner;
    scanner.Scan("", text);
    TParser parser;
    try {
        (void)parser.ParseInteractiveExpression(scanner.Tokens);
    } catch (const ELangSyntaxError& e) {
        return e.what();
    }
    return "parsed";
}

std::string SmallStackWriteText(TAsList& list)
{
    try {
        return list.GetWriteText();
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A stack of 320 KB: the reserve the guards keep and 64 KB more, far fewer
// levels than the guards' counts in any build.
constexpr size_t SmallStack = 320 * 1024;

}  // namespace

TEST(ScriptNesting, GuardsStopWhereASmallStackRunsLowNotAtTheirCount)
{
    std::string parsed, called, written;
    size_t left = 0;
    test::TTestRunTime rt;
    TAsList* outer = rt.Heap->CreateList(rt.System->CListOfVariant);
    rt.Module->CreateVariable("deep", rt.System->CListOfVariant, false, outer);
    TAsList* at = outer;
    for (int i = 0; i < 999; ++i) {
        TAsList* inner = rt.Heap->CreateList(rt.System->CListOfVariant);
        at->Add(inner);
        at = inner;
    }
    RunOnStackOf(SmallStack, [&] {
        left = platform::StackLeft();
        parsed = SmallStackParse(std::string(999, '(') + "1" + std::string(999, ')'));
        called = test::RunScript("def f(n)\r\n  return f(n + 1)\r\nf(0)\r\n").Results.ErrorMsg;
        written = SmallStackWriteText(*outer);
    });
    // The thread's stack is known, and smaller than the guards' counts need.
    EXPECT_GT(left, platform::StackReserve);
    EXPECT_LT(left, SmallStack);
    EXPECT_EQ(parsed.rfind("Nesting too deep: the stack holds no more than ", 0), 0u) << parsed;
    EXPECT_EQ(called.rfind("Calls nested too deep: the stack holds no more than ", 0), 0u) << called;
    EXPECT_EQ(written, "Value nested too deeply (more than 1000 levels, or it holds itself)");
    // On the main thread's stack the same nesting is fine.
    EXPECT_EQ(SmallStackParse(std::string(999, '(') + "1" + std::string(999, ')')), "parsed");
    EXPECT_EQ(outer->GetWriteText(), std::string(1000, '[') + std::string(1000, ']'));
}

#include "script_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::test::TTestRunTime;

namespace {

std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "nothing raised";
}

// A class C with the integer members x and y and one script method.
struct RPointClass {
    TType* Class = nullptr;
    TType* Method = nullptr;
};

RPointClass MakePointClass(TTestRunTime& rt)
{
    RPointClass c;
    c.Class = rt.Module->CreateTypeClass("C", nullptr);
    c.Class->Add("x", rt.System->CInteger, {});
    c.Class->Add("y", rt.System->CInteger, {});
    c.Method = rt.DeclareFunction("def sum(): Integer\r  return self.x + self.y", c.Class);
    c.Class->Add("sum", c.Method, {});
    return c;
}

}  // namespace

TEST(ScriptLists, TypedListsConcatenateAndCompareByTheirTypes)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TAsList* ints = h.CreateList(rt.ListOf(rt.System->CInteger));
    ints->Add(h.CreateInteger(1));
    TAsList* reals = h.CreateList(rt.ListOf(rt.System->CReal));
    reals->Add(h.CreateReal(2.5));
    TAsList* strings = h.CreateList(rt.ListOf(rt.System->CString));
    TValue* both = ints->EvaluatePlus(reals);
    EXPECT_EQ(both->Form, rt.System->CListOfVariant);
    EXPECT_EQ(both->GetWriteText(), "[1, 2.5]");
    EXPECT_EQ(ints->EvaluatePlus(ints)->Form, ints->Form);
    EXPECT_EQ(Message([&] { ints->EvaluateEqual(strings); }), "Incompatible types");
    EXPECT_EQ(Message([&] { ints->Add(h.CreateString("a")); }),
              "Expression must evaluate to type System.Integer (instead of System.String)");
    EXPECT_EQ(ints->Count, 1);
    // The elements are shared, not copied.
    EXPECT_EQ(both->AsList()->GetItem(0), ints->GetItem(0));
}

TEST(ScriptLists, InsertRemoveAndCloneKeepTheCountsBalanced)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TAsList* list = h.CreateList(rt.System->CListOfVariant);
    rt.Module->CreateVariable("l", rt.System->CListOfVariant, false, list);
    TAsInteger* one = h.CreateInteger(1);
    list->Add(one);
    list->Add(h.CreateInteger(3));
    list->Insert(1, h.CreateInteger(2));
    list->Insert(0, h.CreateInteger(0));
    EXPECT_EQ(list->GetWriteText(), "[0, 1, 2, 3]");
    EXPECT_EQ(one->Entry->RefCount, 1);
    list->Remove(0);
    EXPECT_EQ(list->GetWriteText(), "[1, 2, 3]");
    EXPECT_EQ(one->Entry->RefCount, 1);
    TValue* copy = list->Clone();
    EXPECT_EQ(copy->GetWriteText(), "[1, 2, 3]");
    EXPECT_NE(copy->AsList()->GetItem(0), one);
    h.DoGarbageCollection(false);
    // The list and its three elements survive; the removed 0 and the copy go.
    EXPECT_EQ(h.GetAsText(), "List (1), Integer (1), Integer (1), Integer (1)");
    // A slot address taken from an element stays valid while the list grows.
    TValue* first = list->GetItem(0);
    for (int i = 0; i < 1000; ++i)
        list->Add(h.CreateInteger(i));
    first->Write(h.CreateInteger(99));
    EXPECT_EQ(list->GetItem(0)->ToInteger(), 99);
}

TEST(ScriptLists, AFilterWithoutIteratorSeesTheMembersByTheirNames)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    TAsList* list = rt.Heap->CreateList(rt.System->CListOfVariant);
    for (int i = 0; i < 3; ++i) {
        TValue* p = rt.Heap->CreateValue(c.Class);
        p->AsStructure()->SetInteger("x", i);
        list->Add(p);
    }
    rt.Let("points", list);
    EXPECT_EQ(rt.Run("points:{ x > 0 }"), "[<1; 0>, <2; 0>]");
    EXPECT_EQ(rt.Run("points:[ p | p.x * 2 ]"), "[0, 2, 4]");
    EXPECT_TRUE(rt.Withs.empty());
    EXPECT_EQ(rt.Scope, rt.Module.get());
    // An error in the condition leaves the scopes as they were.
    EXPECT_EQ(rt.Run("points:{ q }"), "error: Unknown identifier: 'q'");
    EXPECT_TRUE(rt.Withs.empty());
    EXPECT_EQ(rt.Scope, rt.Module.get());
}

TEST(ScriptStructures, TextsShowTheDataMembersOnly)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    TAsStructure* p = rt.Heap->CreateValue(c.Class)->AsStructure();
    p->SetInteger("x", 1);
    p->SetInteger("y", 2);
    EXPECT_EQ(p->GetWriteText(), "<1; 2>");
    EXPECT_EQ(p->GetInspectText(), "C: <x = Integer: 1; y = Integer: 2>");
    rt.Let("p", p);
    rt.Let("q", rt.Heap->CreateValue(c.Class));
    EXPECT_EQ(rt.Run("p == q"), "error: Operator not applicable to operand type C");
    EXPECT_EQ(rt.Run("p == nil"), "false");
    EXPECT_EQ(rt.Run("p.z"), "error: Unknown identifier: 'z'");
    EXPECT_EQ(rt.Run("p.sum()"), "3");
    EXPECT_EQ(rt.Run("p.sum"), "*");
}

TEST(ScriptStructures, ACloneIsDeepAndKeepsItsOwnMethods)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    TAsStructure* p = rt.Heap->CreateValue(c.Class)->AsStructure();
    p->SetInteger("x", 4);
    TAsStructure* copy = p->Clone()->AsStructure();
    p->SetInteger("x", 5);
    EXPECT_EQ(copy->GetWriteText(), "<4; 0>");
    rt.Let("copy", copy);
    EXPECT_EQ(rt.Run("copy.sum()"), "4");
    EXPECT_EQ(Message([&] { copy->GetValue("sum")->Clone(); }), "Operator not applicable to type sum_type");
}

TEST(ScriptStructures, IncludeValueCopiesEveryMemberOfAnotherInstance)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    TAsStructure* from = rt.Heap->CreateValue(c.Class)->AsStructure();
    from->SetInteger("x", 7);
    from->SetInteger("y", 8);
    TAsStructure* to = rt.Heap->CreateValue(c.Class)->AsStructure();
    to->IncludeValue(from);
    EXPECT_EQ(to->GetWriteText(), "<7; 8>");
    EXPECT_EQ(to->GetInteger("y"), 8);
}

TEST(ScriptCalls, ArgumentsAreCountedAndTestedAgainstTheDeclaration)
{
    TTestRunTime rt;
    rt.DeclareFunction("def add(a, b: Integer): Integer\r  return a + b");
    rt.DeclareFunction("def none(): Integer\r  f = 1");
    rt.DeclareFunction("def text(): Integer\r  return 'a'");
    EXPECT_EQ(rt.Run("add(1, 2)"), "3");
    EXPECT_EQ(rt.Run("add(1, 2, 3)"), "error: Incorrect parameter count: 3 instead of 2");
    EXPECT_EQ(rt.Run("add(1, 'x')"),
              "error: Argument 'b' must evaluate to type System.Integer (instead of System.String)");
    EXPECT_EQ(rt.Run("none()"), "nil");
    EXPECT_EQ(rt.Run("text()"), "error: Function must return a value of type System.Integer");
    EXPECT_EQ(rt.Scope, rt.Module.get());
    // The counts the arguments held are released again.
    rt.Heap->DoGarbageCollection(false);
    EXPECT_EQ(rt.Heap->GetAsText(), "add_type (1), none_type (1), text_type (1)");
}

TEST(ScriptCalls, AClassWithoutConstructorDoesNotEvaluateItsArguments)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    (void)c;
    rt.DeclareFunction("def boom(): Integer\r  return 1 / 0");
    const int before = rt.Evaluations;
    EXPECT_EQ(rt.Run("C(boom(), boom())"), "<0; 0>");
    // The call and its callee, nothing else.
    EXPECT_EQ(rt.Evaluations - before, 2);
    EXPECT_EQ(rt.Run("Integer(1)"), "error: Cannot call constructor for type Integer");
}

TEST(ScriptCalls, AnEmptyTypeValueRaisesInsteadOfFailing)
{
    TTestRunTime rt;
    rt.Let("t", rt.Heap->CreateType(nullptr));
    EXPECT_EQ(rt.Run("t()"), "error: Cannot call constructor for type nil");
    EXPECT_EQ(rt.Run("t.x"), "error: Unknown identifier: 'x'");
}

TEST(ScriptCalls, ScriptConstructorsMakeTheInstanceAndMayNotReturn)
{
    TTestRunTime rt;
    TType* c = rt.Module->CreateTypeClass("P", nullptr);
    c->Add("x", rt.System->CInteger, {});
    TType* ctor = rt.DeclareFunction("def P(a: Integer): P\r  self.x = a", c);
    ctor->FunctionConstructor = true;
    ctor->FunctionStatic = true;
    c->Add("P", ctor, {});
    EXPECT_EQ(rt.Run("P(5)"), "<5>");
    TType* bad = rt.Module->CreateTypeClass("Q", nullptr);
    TType* badCtor = rt.DeclareFunction("def Q(): Q\r  return nil", bad);
    badCtor->FunctionConstructor = true;
    badCtor->FunctionStatic = true;
    bad->Add("Q", badCtor, {});
    EXPECT_EQ(rt.Run("Q()"), "error: Constructor already returns a class instance");
}

TEST(ScriptCalls, StaticAndInstanceMethodsAreReachedOnlyTheirWay)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    TType* make = rt.DeclareFunction("def make(): Integer\r  return 7", c.Class);
    make->FunctionStatic = true;
    c.Class->Add("make", make, {});
    c.Class->Add("count", rt.System->CInteger, {});
    rt.Let("p", rt.Heap->CreateValue(c.Class));
    EXPECT_EQ(rt.Run("C.make()"), "7");
    EXPECT_EQ(rt.Run("C.sum"), "error: Property must be static");
    EXPECT_EQ(rt.Run("p.make"), "error: Cannot pass instance to static method");
    EXPECT_EQ(rt.Run("C.count"), "0");
    EXPECT_EQ(rt.Run("C.none"), "error: Unknown identifier: 'none'");
}

TEST(ScriptCalls, NativeProceduresSeeSelfFirstAndTheirLinkObject)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    TType* native = rt.Module->CreateTypeFunction("scale_type", c.Class);
    native->AddArgument("k", rt.System->CInteger, {});
    native->ReturnType = rt.System->CInteger;
    native->FunctionImported = true;
    std::vector<std::string> seen;
    int32_t heldCount = -1;
    native->ExecuteProc = [&](TLink& link) -> TValue* {
        for (const auto& a : *link.Arguments)
            seen.push_back(a->Name);
        heldCount = link.GetArgument(1)->Value->Entry->RefCount;
        return link.CreateInteger(link.GetArgument(0)->Value->AsStructure()->GetInteger("x") *
                                  link.GetArgument(1)->Value->ToIntegerEx());
    };
    c.Class->Add("scale", native, {});
    TAsStructure* p = rt.Heap->CreateValue(c.Class)->AsStructure();
    p->SetInteger("x", 3);
    rt.Let("p", p);
    EXPECT_EQ(rt.Run("p.scale(4)"), "12");
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "k"}));
    // The argument is held against the collection during the call.
    EXPECT_EQ(heldCount, 1);

    TType* plain = rt.Module->CreateTypeFunction("twice_type", nullptr);
    plain->AddArgument("v", rt.System->CInteger, {});
    plain->FunctionImported = true;
    plain->ExecuteProc = [](TLink& link) -> TValue* {
        return link.CreateInteger(2 * link.GetArgument(0)->Value->ToIntegerEx());
    };
    rt.Module->CreateVariable("twice", plain, false, *rt.Heap);
    EXPECT_EQ(rt.Run("twice(21)"), "42");
    plain->ExecuteProc = [](TLink&) -> TValue* { return nullptr; };
    EXPECT_EQ(rt.Run("twice(1)"), "nil");
    plain->ExecuteProc = nullptr;
    EXPECT_EQ(rt.Run("twice(1)"), "error: Cannot execute external function");
}

TEST(ScriptCalls, ANativeConstructorMustAnswerAnInstanceOfItsClass)
{
    TTestRunTime rt;
    TType* c = rt.Module->CreateTypeClass("N", nullptr);
    TType* ctor = rt.Module->CreateTypeFunction("N_constructor", c);
    ctor->ReturnType = c;
    ctor->FunctionImported = true;
    ctor->FunctionConstructor = true;
    ctor->FunctionStatic = true;
    TType* answer = c;
    ctor->ExecuteProc = [&](TLink& link) -> TValue* { return link.CreateValue(answer); };
    c->Add("N", ctor, {});
    EXPECT_EQ(rt.Run("N()"), "<>");
    answer = rt.System->CInteger;
    EXPECT_EQ(rt.Run("N()"), "error: Constructor must return an instance of class N");
}

TEST(ScriptLists, AListHoldingItselfRaisesInsteadOfOverflowingTheStack)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TAsList* list = h.CreateList(rt.System->CListOfVariant);
    rt.Module->CreateVariable("l", rt.System->CListOfVariant, false, list);
    list->Add(list);
    const std::string expected = "Value nested too deeply (more than 1000 levels, or it holds itself)";
    EXPECT_EQ(Message([&] { list->GetWriteText(); }), expected);
    EXPECT_EQ(Message([&] { list->GetInspectText(); }), expected);
    EXPECT_EQ(Message([&] { list->Clone(); }), expected);
    EXPECT_EQ(Message([&] { list->EvaluateEqual(list); }), expected);
    // Nesting that deep is still fine below the limit.
    TAsList* outer = h.CreateList(rt.System->CListOfVariant);
    TAsList* at = outer;
    for (int i = 0; i < 500; ++i) {
        TAsList* inner = h.CreateList(rt.System->CListOfVariant);
        at->Add(inner);
        at = inner;
    }
    EXPECT_EQ(outer->GetWriteText(), std::string(501, '[') + std::string(501, ']'));
}

TEST(ScriptCalls, AMethodValueThatOutlivesItsInstanceForgetsIt)
{
    TTestRunTime rt;
    RPointClass c = MakePointClass(rt);
    rt.Let("p", rt.Heap->CreateValue(c.Class));
    rt.Let("f", rt.EvaluateText("p.sum"));
    EXPECT_EQ(rt.Run("f()"), "0");
    rt.Let("p", rt.Heap->CreateInteger(0));
    rt.Heap->DoGarbageCollection(false);
    // The instance is gone: the call has no self instead of a freed one.
    EXPECT_EQ(rt.Run("f()"), "error: Unknown identifier: 'self'");
}

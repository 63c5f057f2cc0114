/*
 * Checks how symbol tables enter, find, remove and describe their symbols, using the run time of
 * the fixture for types and values. Failures are compared by message through the Message helper,
 * followed in several tests by a check that the refused call changed nothing. The tests on
 * reference counts pair a table operation with a garbage collection, since releasing a value and
 * freeing it are separate steps.
 */
#include "script_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::test::TTestRunTime;

namespace {

// Gives the message of whatever standard exception the call raises, or a fixed text if it returns,
// so a single comparison covers both outcomes.
std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "nothing raised";
}

// Takes over the constructors and overrides nothing, so every binding call on it reaches the base
// class.
class TNoCodeModule : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
};

}  // namespace

TEST(ScriptSymbolTables, ADuplicateNameRaisesAndLeavesTheTableUnchanged)
{
    TTestRunTime rt;
    TSymbolTable& m = *rt.Module;
    m.CreateVariable("x", rt.System->CInteger, false, *rt.Heap);
    // The table's text lists its symbols, so comparing it later shows that neither refused call
    // left anything behind.
    const std::string before = m.GetValueAsText();
    EXPECT_EQ(Message([&] { m.CreateVariable("x", rt.System->CInteger, false, *rt.Heap); }),
              "Identifier already exists: 'x'");
    // Types and variables share one set of names: the variable x also blocks a type x.
    EXPECT_EQ(Message([&] { m.CreateType("x", tgInteger); }), "Identifier already exists: 'x'");
    EXPECT_EQ(m.GetValueAsText(), before);
    EXPECT_EQ(m.SymbolCount(), 1);
    // An inner scope may declare it and hides the outer one.
    TSymbolTable inner("f", &m);
    TVariable* local = inner.CreateVariable("x", rt.System->CString, false, *rt.Heap);
    EXPECT_EQ(inner.LookUpSymbol("x"), local);
    EXPECT_NE(m.LookUpSymbol("x"), local);
    // The root is the outermost parent, and the qualified name joins the names from there down to
    // the scope.
    EXPECT_EQ(inner.GetRoot(), &m);
    EXPECT_EQ(inner.GetQualifiedName(), "Main.f");
}

TEST(ScriptSymbolTables, NamesResolveThroughParentsThenImportsLastFirst)
{
    TTestRunTime rt;
    TSymbolTable a("A", nullptr);
    TSymbolTable b("B", nullptr);
    TSymbolTable deep("Deep", nullptr);
    TVariable* inA = a.CreateVariable("v", rt.System->CInteger, false, *rt.Heap);
    TVariable* inB = b.CreateVariable("v", rt.System->CInteger, false, *rt.Heap);
    TVariable* inDeep = deep.CreateVariable("only", rt.System->CInteger, false, *rt.Heap);
    b.Imported.push_back(&deep);
    rt.Module->Imported.push_back(&a);
    rt.Module->Imported.push_back(&b);
    TSymbolTable scope("call", rt.Module.get());
    // A and B both declare v. B was imported last, so its variable wins.
    EXPECT_EQ(scope.FindSymbol("v"), inB);
    EXPECT_EQ(scope.FindSymbol("Integer"), rt.System->CInteger);
    // Only B imports Deep. FindSymbol stops at the direct imports, so it misses the name that the
    // recursive search finds one step further on.
    EXPECT_EQ(scope.FindSymbol("only"), nullptr);
    EXPECT_EQ(scope.FindSymbolRecursive("only"), inDeep);
    EXPECT_EQ(rt.Module->LookUpModule("A"), &a);
    EXPECT_EQ(Message([&] { rt.Module->GetModule("Q"); }), "Module Q not found");
    (void)inA;
    // Two modules importing each other do not loop.
    a.Imported.push_back(rt.Module.get());
    // Main imports A and A now imports Main. A name that exists nowhere forces the search through
    // the whole circle, and it must still come to an end.
    EXPECT_EQ(rt.Module->FindSymbolRecursive("missing"), nullptr);
}

TEST(ScriptSymbolTables, GetTypeFailuresArePlainExceptions)
{
    TTestRunTime rt;
    rt.Module->CreateVariable("v", rt.System->CInteger, false, *rt.Heap);
    EXPECT_EQ(Message([&] { rt.Module->GetType("v"); }), "Symbol vis not a type");
    EXPECT_EQ(Message([&] { rt.Module->GetType("Q"); }), "Type Q not found in module Main");
    EXPECT_EQ(Message([&] { rt.Module->GetListOfType("Q"); }), "List of type Q not found in module Main");
    EXPECT_EQ(rt.Module->GetListOfType("Variant"), rt.System->CListOfVariant);
    EXPECT_EQ(rt.Module->GetType("Integer")->GetQualifiedName(), "System.Integer");
    // Message drops the class of the exception, so the class needs a try of its own. That the call
    // raises at all is checked above.
    try {
        rt.Module->GetType("v");
    } catch (const ELangError&) {
        FAIL() << "not a script error";
    } catch (const std::exception&) {
    }
}

TEST(ScriptSymbolTables, DeletingAVariableReleasesItsValue)
{
    TTestRunTime rt;
    TVariable* v = rt.Module->CreateVariable("v", rt.System->CInteger, false, rt.Heap->CreateInteger(3));
    rt.Module->DestroySymbol(v);
    EXPECT_EQ(rt.Module->LookUpSymbol("v"), nullptr);
    // Destroying the variable only gives up its reference to the value; the entry leaves the heap
    // at the next collection.
    rt.Heap->DoGarbageCollection(false);
    EXPECT_EQ(rt.Heap->EntryCount(), 0u);
    TSymbolTable other("Other", nullptr);
    TVariable* foreign = other.CreateVariable("w", rt.System->CInteger, false, *rt.Heap);
    EXPECT_EQ(Message([&] { rt.Module->DestroySymbol(foreign); }), "Internal error E004");
    EXPECT_EQ(Message([&] { rt.Module->RemoveSymbol(foreign); }), "Internal error E004");
    // The count is still the variable's own single reference, so neither refused call touched a
    // symbol of another table.
    EXPECT_EQ(foreign->Value->Entry->RefCount, 1);
    // Unlike DestroySymbol, this hands the symbol to the caller alive. It is declared after rt, so
    // it is gone before the heap is.
    std::unique_ptr<TSymbol> removed = other.RemoveSymbol(foreign);
    EXPECT_EQ(removed.get(), foreign);
    EXPECT_EQ(other.SymbolCount(), 0);
}

TEST(ScriptSymbolTables, TextsAndUniqueNames)
{
    TTestRunTime rt;
    rt.Module->CreateType("Colour", tgEnumerated, {"red"});
    rt.Module->CreateVariable("a", rt.System->CInteger, false, *rt.Heap);
    rt.Module->CreateVariable("b", rt.System->CInteger, false, *rt.Heap);
    // Symbols are listed in the order they were created, types and variables alike.
    EXPECT_EQ(rt.Module->GetValueAsText(), "Type: Colour, Variable: a, Variable: b");
    // The number agrees with the three symbols in the table. Asking for a name does not enter it,
    // so the second call starts with 3 as well.
    EXPECT_EQ(rt.Module->GetUniqueName(""), "3_");
    EXPECT_EQ(rt.Module->GetUniqueName("with"), "3_with");
    // Gives up the values of all variables while the variables stay in the table, after which a
    // collection can empty the heap.
    rt.Module->DecVariableRefCounts();
    rt.Heap->DoGarbageCollection(false);
    EXPECT_EQ(rt.Heap->EntryCount(), 0u);
}

TEST(ScriptSymbolTables, BaseBindingsRefuseWhatAModuleWithoutCodeCannotBind)
{
    TTestRunTime rt;
    TNoCodeModule module("Plain", nullptr);
    TVariable v("f", rt.System->CInteger, true);
    EXPECT_EQ(Message([&] { module.Initialize(rt); }), "Cannot initialize module Plain: not implemented");
    EXPECT_EQ(Message([&] { module.BindVariable(rt, v); }), "Module Plain does not implement variable binding: f");
    EXPECT_EQ(Message([&] { module.BindClassFunction(rt, "C", "m", *rt.System->CInteger); }),
              "Module Plain does not implement class function binding: C.m");
    // A class function named _destroy is exempt from the refusal, and so is binding a type: a
    // module without code accepts both silently.
    EXPECT_EQ(Message([&] { module.BindClassFunction(rt, "C", "_destroy", *rt.System->CInteger); }),
              "nothing raised");
    EXPECT_EQ(Message([&] { module.BindType(rt, "C", *rt.System->CInteger); }), "nothing raised");
}

TEST(ScriptSymbolTables, AVariableOfADeclaredTypeTakesOnlyWhatTheTypeAccepts)
{
    TTestRunTime rt;
    // The declared type is checked against the value when the variable is created, and a mismatch
    // must leave no symbol s behind.
    EXPECT_EQ(Message([&] { rt.Module->CreateVariable("s", rt.System->CString, false, rt.Heap->CreateInteger(1)); }),
              "Expression must evaluate to type System.String (instead of System.Integer)");
    EXPECT_EQ(rt.Module->LookUpSymbol("s"), nullptr);
    // A variable made with a static form starts without a value, so Value is null until something
    // sets it. Its declared form is Variant here, with Real kept apart as the static one.
    TVariable* t = rt.Module->CreateVariableStaticForm("t", rt.System->CVariant, false, rt.System->CReal);
    EXPECT_EQ(t->Value, nullptr);
    EXPECT_EQ(t->StaticForm, rt.System->CReal);
}

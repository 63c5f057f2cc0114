/*
 * Checks what script values do in arithmetic, comparison, conversion and assignment, and how they
 * are written as text. The first test runs expressions as script text and compares the printed
 * result or error; the others create values and types directly through the heap and the symbol
 * tables of a TTestRunTime. Each test has its own run time, so names and types declared in one
 * don't reach the next. Operations that the language refuses are expected as an ELangRuntimeError
 * with its exact message.
 */
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vialtro;
using vialtro::test::TTestRunTime;

namespace {

// Expected is the written value, or "error: " and the message when the expression is refused.
struct RValueCase {
    const char* Text;
    const char* Expected;
};

}  // namespace

TEST(ScriptValues, OperationsGiveTheirTextOrTheirError)
{
    TTestRunTime rt;
    // These names stay declared for all cases below, which use x and s as operands.
    rt.Let("x", rt.Heap->CreateInteger(5));
    rt.Let("s", rt.Heap->CreateString("it's"));
    // Wrapping keeps the low 32 bits: 2147483647 * 2 is 4294967294, read as signed -2. Rounding to
    // 15 digits turns 1234567890123456.0 into 1.23456789012346E15, while 123456789012345.0 fits as
    // it is. Equality is stricter inside lists: 1 == 1.0 holds, but [1, 2.0] and [1, 2] differ. A
    // range index includes both ends, [0, 1] giving two items, and a reversed one such as [2, 1]
    // gives an empty list.
    const RValueCase cases[] = {
        // Integers wrap in 32 bits; a slash always gives a real.
        {"7 / 2", "3.5"},
        {"2147483647 + 1", "-2147483648"},
        {"-(-2147483647 - 1)", "-2147483648"},
        {"2147483647 * 2", "-2"},
        {"-2147483647 - 2", "2147483647"},
        {"+x", "5"},
        {"1 == 1.0", "true"},
        {"1 < 1.5", "true"},
        {"2 > 1", "true"},
        {"1 >= 2", "false"},
        {"1 <= 1.0", "true"},
        // Reals: 15 significant digits, ".0" where no point is shown.
        {"1.0 / 0", "INF"},
        {"-1.0 / 0", "-INF"},
        {"0.0 / 0", "NAN"},
        {"0.0 / 0 == 0.0 / 0", "false"},
        {"2.0", "2.0"},
        {"1.5 * 2", "3.0"},
        {"100000000000000000000.0", "1E20.0"},
        {"0.1 + 0.2", "0.3"},
        {"0.0000001", "1E-7.0"},
        {"0.00001", "0.00001"},
        {"123456789012345.0", "123456789012345.0"},
        {"1234567890123456.0", "1.23456789012346E15"},
        {"-2.5", "-2.5"},
        {"0.0", "0.0"},
        // Strings, byte by byte.
        {"'ab' < 'abc'", "true"},
        {"'B' < 'a'", "true"},
        {"'abc' == 'ABC'", "false"},
        {"'a' + 'b'", "ab"},
        {"sizeof 'abc\\200'", "4"},
        {"'\\200' > 'z'", "true"},
        // By code point: the euro sign (U+20AC) after alpha (U+03B1).
        {"'\\128' > '\\225'", "true"},
        {"'\\225' < '\\226'", "true"},
        {"s", "it's"},
        // Variants and the comparisons derived from equality and order.
        {"x == nil", "false"},
        {"x <> nil", "true"},
        {"nil == nil", "true"},
        {"'a' <> nil", "true"},
        {"x < nil", "error: Operator not applicable to operand type Variant"},
        {"x <= nil", "error: Operator not applicable to operand type Variant"},
        {"true < false", "error: Operator not applicable to type Boolean"},
        {"typeof 1 == typeof 2", "error: Operator not applicable to type Type"},
        {"typeof 1", "Integer"},
        {"true and 1", "error: Operator not applicable to operand type Integer"},
        {"true or false", "true"},
        {"not true", "false"},
        {"not 1", "error: Operator not applicable to type Integer"},
        {"'a' + 1", "error: Operator not applicable to operand type Integer"},
        {"- 'a'", "error: Operator not applicable to type String"},
        {"nil", "nil"},
        // Lists.
        {"[1, 2, 3][3]", "error: List index out of bounds [0..2]: 3"},
        {"[1, 2, 3][-1]", "error: List index out of bounds [0..2]: -1"},
        {"[1, 2, 3][1.0]", "error: List index not an integer"},
        {"[1, 2, 3][1]", "2"},
        {"[1, 2, 3][[2, 1]]", "[]"},
        {"[1, 2, 3][[0, 1]]", "[1, 2]"},
        {"[1, 2, 3][[0, 5]]", "error: List range out of bounds [0..2]"},
        {"[1, 2, 3][[0, 1.0]]", "error: List range invalid"},
        {"[1, 2] == [1, 2]", "true"},
        {"[1, 2.0] == [1, 2]", "false"},
        {"[1, 2] == [1, 3]", "false"},
        {"[1, 2] == [1]", "false"},
        {"[1] == nil", "false"},
        {"[1] == 1", "error: Operator not applicable to operand type Integer"},
        {"[1] + 1", "error: Incompatible types"},
        {"[1, 2] + ['a']", "[1, 2, a]"},
        {"[]", "[]"},
        {"sizeof [1, 2, 3]", "3"},
        {"[1, 2, 3, 4]:{ e | e > 2 }", "[3, 4]"},
        {"[1, 2]:[ e | e * 10 ]", "[10, 20]"},
        {"[1, 2]:{ e | e }", "error: Expression must evaluate to type System.Boolean (instead of System.Integer)"},
        {"[[1], [2, 3]]:[ e | sizeof e ]", "[1, 2]"},
    };
    for (const RValueCase& c : cases)
        EXPECT_EQ(rt.Run(c.Text), c.Expected) << "text: " << c.Text;
}

TEST(ScriptValues, InspectTextsNameTheTypeAndQuoteStringsWithoutDoubling)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    EXPECT_EQ(h.CreateString("it's")->GetInspectText(), "String: 'it's'");
    EXPECT_EQ(h.CreateInteger(-3)->GetInspectText(), "Integer: -3");
    EXPECT_EQ(h.CreateReal(2)->GetInspectText(), "Real: 2.0");
    EXPECT_EQ(h.CreateBoolean(true)->GetInspectText(), "Boolean: true");
    EXPECT_EQ(h.CreateVariant(nullptr)->GetInspectText(), "Variant: nil");
    EXPECT_EQ(h.CreateType(rt.System->CInteger)->GetInspectText(), "Type: Integer");
    // A null type is accepted and written as "nil".
    EXPECT_EQ(h.CreateType(nullptr)->GetWriteText(), "nil");
    // The list inspects its items in turn, so each one carries its own type name even though the
    // list is of Variant.
    TAsList* list = h.CreateList(rt.System->CListOfVariant);
    list->Add(h.CreateInteger(1));
    list->Add(h.CreateString("a"));
    EXPECT_EQ(list->GetInspectText(), "List: [Integer: 1, String: 'a']");
}

TEST(ScriptValues, AVariantHoldingAProgramObjectHasNoText)
{
    TTestRunTime rt;
    // The variant holds the address of this local, which stands for an object of the program; any
    // non-null pointer would do.
    int object = 0;
    TAsVariant* v = rt.Heap->CreateVariant(&object);
    try {
        (void)v->GetWriteText();
        FAIL();
    } catch (const ELangRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Internal error E007");
    }
    EXPECT_EQ(PointerToText(nullptr), "nil");
    // Hexadecimal without a prefix, filled with zeros to four digits: 0x2A gives "002A".
    EXPECT_EQ(PointerToText(reinterpret_cast<void*>(0x2A)), "002A");
}

TEST(ScriptValues, RealSlotTakesAnIntegerAndKeepsItAnInteger)
{
    TTestRunTime rt;
    TVariable* r = rt.Module->CreateVariable("r", rt.System->CReal, false, *rt.Heap);
    // The slot's type decides whether the value is accepted but doesn't convert it. The text is
    // therefore "5" and not "5.0", and the value's Form differs from the variable's.
    rt.Heap->Assign(&r->Value, r->Form, rt.Heap->CreateInteger(5));
    EXPECT_EQ(r->Value->GetWriteText(), "5");
    EXPECT_EQ(r->Value->Form, rt.System->CInteger);
    TVariable* i = rt.Module->CreateVariable("i", rt.System->CInteger, false, *rt.Heap);
    try {
        rt.Heap->Assign(&i->Value, i->Form, rt.Heap->CreateReal(1.5));
        FAIL();
    } catch (const ELangRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Expression must evaluate to type System.Integer (instead of System.Real)");
    }
    // The refused assignment leaves the 0 that the variable had before it.
    EXPECT_EQ(i->Value->GetWriteText(), "0");
}

TEST(ScriptValues, RaisingConversionsNameBothTypes)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    EXPECT_EQ(h.CreateInteger(3)->ToRealEx(), 3.0);
    // Returns the message as a string, so a conversion that raises nothing shows up as a readable
    // mismatch. Exceptions of other classes pass through and fail the test.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const ELangRuntimeError& e) {
            return std::string(e.what());
        }
        return std::string("nothing raised");
    };
    // A real is refused even when it is whole, as 3.0 is here; the opposite direction, just above,
    // is allowed.
    EXPECT_EQ(message([&] { h.CreateReal(3)->ToIntegerEx(); }),
              "Expression must evaluate to type System.Integer (instead of System.Real)");
    EXPECT_EQ(message([&] { h.CreateString("a")->AsStructureEx(); }),
              "Expression must evaluate to type System.Structure (instead of System.String)");
    EXPECT_EQ(message([&] { h.CreateString("a")->AsListEx(); }),
              "Expression must evaluate to type System.List (instead of System.String)");
    // The accessor without "Ex" throws std::bad_cast, which names no script types.
    EXPECT_THROW(h.CreateString("a")->AsInteger(), std::bad_cast);
}

TEST(ScriptValues, EnumerationsCountOnAndPrintTheirNamesOrOrdinals)
{
    TTestRunTime rt;
    // The names get the ordinals 0, 1 and 2 in the order given, and the bounds follow from them.
    TType* colour = rt.Module->CreateType("Colour", tgEnumerated, {"a", "b", "c"});
    ASSERT_EQ(colour->OfNames.size(), 3u);
    EXPECT_EQ(colour->OfNames[2]->Data, 2);
    EXPECT_EQ(colour->LoBound, 0);
    EXPECT_EQ(colour->HiBound, 2);
    // An explicit 0 after the first value counts as "next".
    colour->AddEnumValue("d", 0);
    EXPECT_EQ(colour->OfNames[3]->Data, 3);
    // The jump from 3 to 10 leaves ordinals inside the bounds that have no name. That is why the
    // value 7 below is written as its number.
    colour->AddEnumValue("e", 10);
    EXPECT_EQ(colour->HiBound, 10);
    THeap& h = *rt.Heap;
    EXPECT_EQ(h.CreateEnumerated(colour, 1)->GetWriteText(), "b");
    EXPECT_EQ(h.CreateEnumerated(colour, 7)->GetWriteText(), "7");
    // The sum stays an enumeration value: 1 + 1 is ordinal 2, written as "c".
    EXPECT_EQ(h.CreateEnumerated(colour, 1)->EvaluatePlus(h.CreateInteger(1))->GetWriteText(), "c");
    EXPECT_EQ(h.CreateEnumerated(colour, 1)->EvaluateLess(h.CreateInteger(2))->GetWriteText(), "true");
    EXPECT_EQ(h.CreateEnumerated(colour, 2)->EvaluateEqual(h.CreateEnumerated(colour, 2))->GetWriteText(), "true");
}

TEST(ScriptValues, TypesAcceptValuesByTheAssignabilityRules)
{
    TTestRunTime rt;
    TSymbolTable& s = *rt.System;
    TType* intList = rt.ListOf(s.CInteger);
    TType* realList = rt.ListOf(s.CReal);
    // An integer fits a real slot but not the reverse, and lists follow their element types in
    // this. EquivalentTo is the stricter test: a list that can be assigned is still not
    // equivalent.
    EXPECT_TRUE(s.CReal->CanBeAssigned(s.CInteger));
    EXPECT_FALSE(s.CInteger->CanBeAssigned(s.CReal));
    EXPECT_TRUE(realList->CanBeAssigned(intList));
    EXPECT_FALSE(intList->CanBeAssigned(realList));
    EXPECT_FALSE(realList->EquivalentTo(intList));
    TType* base = rt.Module->CreateTypeClass("Base", nullptr);
    base->Add("x", s.CInteger, {});
    TType* derived = rt.Module->CreateTypeClass("Derived", base);
    // Derived declares nothing itself; its one field is the entry for what it inherits.
    EXPECT_EQ(derived->Fields.size(), 1u);
    EXPECT_EQ(derived->Fields[0].Tag, ftInherited);
    // Inheritance doesn't make a derived class assignable to its base; the base accepts its own
    // type.
    EXPECT_FALSE(base->CanBeAssigned(derived));
    EXPECT_TRUE(base->CanBeAssigned(base));
    // The lookup works on types and gives the type of the member, here found through the inherited
    // entry.
    EXPECT_EQ(derived->EvaluateDot("x"), s.CInteger);
    EXPECT_EQ(intList->EvaluateIndex(), s.CInteger);
    // Indexing or calling a type that doesn't allow it, or asking for an unknown member, raises
    // the language's own error and returns no null type.
    EXPECT_THROW(s.CInteger->EvaluateIndex(), ELangRuntimeError);
    EXPECT_THROW(derived->EvaluateDot("y"), ELangRuntimeError);
    EXPECT_THROW(s.CInteger->EvaluateCall(), ELangRuntimeError);
}

/*
 * Tests the link, the token path through which a script reaches data held by the program. Names,
 * indexes and a length token are pushed in path order, and get procedures consume them from the
 * front while AsObject points at the data reached so far. The fixture builds such a chain for
 * a.b[i].c, where a procedure hands an address and the next procedure on to CreateValue. The
 * remaining tests cover comparison of imported lists, missing procedures and copies.
 */
#include "script_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::test::TTestRunTime;

namespace {

// Turns a raised exception into its text, so that one EXPECT_EQ checks both that the call raised
// and what it said.
std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "nothing raised";
}

}  // namespace

TEST(ScriptLinks, ThePathIsReadTokenByToken)
{
    TTestRunTime rt;
    TLink link(rt.Heap.get());
    EXPECT_EQ(link.LookAhead(), ltEndOfLink);
    link.Push("b");
    link.Push(3);
    link.PushLength();
    EXPECT_EQ(link.MatchName(), "b");
    EXPECT_EQ(link.LookAhead(), ltIndex);
    EXPECT_EQ(link.MatchIndex(), 3);
    EXPECT_EQ(link.LookAhead(), ltLength);
    // The length token carries no value to match, so the read position is moved past it by hand.
    ++link.TokenIndex;
    EXPECT_EQ(link.LookAhead(), ltEndOfLink);
    EXPECT_TRUE(link.EndOfLink());
    EXPECT_EQ(Message([&] { link.PeekName(); }), "No more tokens");
    // ReadName and ReadIndex take an absolute position and ignore how far the link has been read:
    // token 1 is the index 3 and token 0 is the name b.
    EXPECT_EQ(Message([&] { link.ReadName(1); }), "Not a name");
    EXPECT_EQ(Message([&] { link.ReadIndex(0); }), "Not an index");
}

TEST(ScriptLinks, CapacityGrowsByEightAndKeepsTheOrder)
{
    TTestRunTime rt;
    TLink link(rt.Heap.get());
    for (int i = 0; i < 8; ++i)
        link.Push(i);
    // Tokens.size() is the capacity, not the number of tokens pushed. Eight pushes fill the first
    // block exactly, and the ninth makes it 16.
    EXPECT_EQ(link.Tokens.size(), 8u);
    link.Push(8);
    EXPECT_EQ(link.Tokens.size(), 16u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(link.ReadIndex(i), i);
}

TEST(ScriptLinks, ACopyStartsAtTheFirstToken)
{
    TTestRunTime rt;
    int object = 0;
    TLink link(rt.Heap.get());
    link.AsObject = &object;
    link.Push(2);
    // Reads the source to its end first. Had the copy taken over the read position, PeekIndex
    // below would find no token.
    link.MatchIndex();
    TLink copy(rt.Heap.get());
    copy.CopyFrom(link);
    EXPECT_EQ(copy.PeekIndex(), 2);
    EXPECT_EQ(copy.AsObject, &object);
    EXPECT_EQ(Message([&] { copy.ValidateIndex(0, 1); }), "List index out of bounds [0..1]: 2");
}

TEST(ScriptLinks, ValidateIndexPopAndOutput)
{
    TTestRunTime rt;
    TLink link(rt.Heap.get());
    link.Push(3);
    EXPECT_EQ(Message([&] { link.ValidateIndex(0, 2); }), "List index out of bounds [0..2]: 3");
    // The failed check has still consumed the index token, so the link is at its end afterwards.
    EXPECT_TRUE(link.EndOfLink());
    link.Pop();
    EXPECT_EQ(Message([&] { link.Pop(); }), "Link contains no tokens");
    // The output calls go through the link's run time, which therefore has to be set before them.
    link.RunTime = &rt;
    link.StdOutLn("abc");
    link.StdOut("d");
    EXPECT_EQ(rt.Output, "abc\r\nd");
}

// A program object with a list member b of objects that hold an integer c.
struct RElement {
    int32_t C = 0;
};
struct RObject {
    std::vector<RElement> B;
};

// Imports Object into the script as the variable a. The procedures are nested like the path:
// getObject handles b, getB an index or the length, getElement handles c, and getC and setC reach
// the integer itself. The casts of AsObject rely on this order, since the step before decides what
// the pointer refers to.
class ScriptImportedValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        Object.B.resize(5);
        Object.B[3].C = 42;
        ElementClass = Rt.Module->CreateTypeClass("Element", nullptr);
        ElementClass->Add("c", Rt.System->CInteger, {});
        ElementList = Rt.Module->CreateTypeList("Elements", ElementClass);
        ObjectClass = Rt.Module->CreateTypeClass("Object", nullptr);
        ObjectClass->Add("b", ElementList, {});
        TSetValueProc setC = [](TValue* value, TLink& link) {
            static_cast<RElement*>(link.AsObject)->C = value->ToIntegerEx();
        };
        TGetValueProc getC = [](TLink& link) -> TValue* {
            return link.CreateInteger(static_cast<RElement*>(link.AsObject)->C);
        };
        TGetValueProc getElement = [this, getC, setC](TLink& link) -> TValue* {
            // The look-ahead comes first, so MatchName runs only when the next token is a name.
            if (link.LookAhead() != ltName || link.MatchName() != "c")
                return nullptr;
            return link.CreateValue(Rt.System->CInteger, link.AsObject, getC, setC);
        };
        TGetValueProc getB = [this, getElement](TLink& link) -> TValue* {
            auto* object = static_cast<RObject*>(link.AsObject);
            // sizeof arrives as a length token and has to be answered before ValidateIndex, which
            // expects an index.
            if (link.LookAhead() == ltLength)
                return link.CreateInteger(static_cast<int32_t>(object->B.size()));
            // For five elements the range is 0 to 4. An index outside it raises here, before the
            // vector is touched.
            const int32_t i = link.ValidateIndex(0, static_cast<int32_t>(object->B.size()) - 1);
            // Passes the address of an element inside the vector, so B must not be reallocated
            // while that address is in use.
            return link.CreateValue(ElementClass, &object->B[static_cast<size_t>(i)], getElement, {});
        };
        TGetValueProc getObject = [this, getB](TLink& link) -> TValue* {
            if (link.MatchName() != "b")
                return nullptr;
            return link.CreateValue(ElementList, link.AsObject, getB, {});
        };
        // The factory link ends with SetUp while its value lives on in the variable a, so the
        // value cannot depend on the factory.
        TLink factory(Rt.Heap.get());
        Rt.Let("a", factory.CreateValue(ObjectClass, &Object, getObject, {}));
    }

    TTestRunTime Rt;
    RObject Object;
    TType* ElementClass = nullptr;
    TType* ElementList = nullptr;
    TType* ObjectClass = nullptr;
};

TEST_F(ScriptImportedValues, MembersAndElementsAreReadAndWrittenThroughTheLink)
{
    EXPECT_EQ(Rt.Run("a.b[3].c"), "42");
    EXPECT_EQ(Rt.Run("sizeof a.b"), "5");
    EXPECT_EQ(Rt.Run("a.b[5]"), "error: List index out of bounds [0..4]: 5");
    EXPECT_EQ(Rt.Run("a.q"), "error: Unknown identifier: 'q'");
    TValue* c = Rt.EvaluateText("a.b[3].c");
    // The write ends in setC, which changes the program's own object and not a copy held by the
    // script.
    c->Write(Rt.Heap->CreateInteger(5));
    EXPECT_EQ(Object.B[3].C, 5);
    EXPECT_EQ(Rt.Run("a.b[3].c + 1"), "6");
    // The data is read again at every use.
    Object.B[3].C = 9;
    EXPECT_EQ(c->GetWriteText(), "9");
    EXPECT_EQ(Message([&] { c->Write(Rt.Heap->CreateString("x")); }),
              "Expression must evaluate to type System.Integer (instead of System.String)");
    // Every path token is popped again after its read.
    TVariable* a = static_cast<TVariable*>(Rt.Module->LookUpSymbol("a"));
    EXPECT_EQ(a->Value->Link->TokenCount, 0);
    // An index that is itself a list gives a list: elements 1 and 2, which both still hold 0.
    EXPECT_EQ(Rt.Run("a.b[[1, 2]]"), "[<0>, <0>]");
    EXPECT_EQ(Rt.Run("a"), "<[<0>, <0>, <0>, <9>, <0>]>");
}

TEST_F(ScriptImportedValues, TwoImportedListsCompareByWhatTheyHold)
{
    RObject other;
    other.B.resize(5);
    TValue* mine = Rt.EvaluateText("a.b")->IncRefCount();
    TVariable* a = static_cast<TVariable*>(Rt.Module->LookUpSymbol("a"));
    // Reuses the get procedure of the first list, so the two values differ only in the object
    // behind them.
    TValue* theirs = a->Value->Link->CreateValue(ElementList, &other, mine->GetValueProc, {});
    // The elements are structures, which compare with nil only.
    EXPECT_EQ(Message([&] { mine->EvaluateEqual(theirs); }), "Operator not applicable to operand type Element");
    // With 5 elements against 4 the lists differ by length alone. No elements are compared, so the
    // error above does not occur.
    other.B.resize(4);
    EXPECT_FALSE(mine->EvaluateEqual(theirs)->ToBoolean());
}

TEST(ScriptImportedScalars, GetAndSetProceduresAreRequired)
{
    TTestRunTime rt;
    TLink factory(rt.Heap.get());
    int32_t data = 3;
    TValue* none = factory.CreateValue(rt.System->CInteger, &data, {}, {});
    EXPECT_EQ(Message([&] { none->ToInteger(); }), "Cannot read external value");
    // A missing get procedure and one that returns null are told apart: the first cannot be read,
    // the second breaks the interface.
    TValue* broken = factory.CreateValue(rt.System->CInteger, &data, [](TLink&) -> TValue* { return nullptr; }, {});
    EXPECT_EQ(Message([&] { broken->ToInteger(); }), "Interface error");
    EXPECT_EQ(Message([&] { broken->GetWriteText(); }), "Interface error");
    TValue* readOnly = factory.CreateValue(rt.System->CInteger, &data, [](TLink& link) -> TValue* {
        return link.CreateInteger(*static_cast<int32_t*>(link.AsObject));
    }, {});
    EXPECT_EQ(readOnly->ToInteger(), 3);
    TValue* read = readOnly->Read();
    EXPECT_TRUE(read->VarImported);
    EXPECT_EQ(Message([&] { read->Write(rt.Heap->CreateInteger(1)); }), "Cannot write external value");
    // A copy of an imported value is a plain value with the current data.
    TValue* copy = readOnly->Clone();
    // Changing the data after the copy was made separates the two: the copy keeps 3, the imported
    // value reads 8.
    data = 8;
    EXPECT_FALSE(copy->Imported);
    EXPECT_EQ(copy->ToInteger(), 3);
    EXPECT_EQ(readOnly->ToInteger(), 8);
}

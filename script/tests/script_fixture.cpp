/*
 * Sets up a System and a Main symbol table and a heap, then evaluates parsed expressions by
 * walking the tree and asking the values to carry out each operator. Run and EvaluateText take a
 * text through scanner, parser and Evaluate. DeclareFunction parses a declaration and enters it in
 * Main, and ExecuteFunctionBody runs the statements of a function's block, coming back to Evaluate
 * for their expressions. Identifiers are looked up in Withs first and then from Scope. Parsed
 * trees are kept in the fixture, because types and calls refer to them after the parse is over.
 */
#include "script_fixture.h"

#include <stdexcept>

namespace vialtro::test {

TTestRunTime::TTestRunTime()
{
    // System comes first: the module imports it, and the heap is given its type pointers.
    System = std::make_unique<TSymbolTable>("System", nullptr);
    TType* variant = System->CreateType("Variant", tgVariant);
    System->CVariant = variant;
    System->CBoolean = System->CreateType("Boolean", tgBoolean);
    System->CInteger = System->CreateType("Integer", tgInteger);
    System->CReal = System->CreateType("Real", tgReal);
    System->CString = System->CreateType("String", tgString);
    System->CType = System->CreateType("Type", tgType);
    System->CListOfVariant = System->CreateTypeList("List", variant);
    Module = std::make_unique<TSymbolTable>("Main", nullptr);
    // The import is a plain pointer, while the fixture owns both tables. It is through this import
    // that names such as Integer are found from Main.
    Module->Imported.push_back(System.get());
    Heap = std::make_unique<THeap>(this);
    Heap->CVariant = System->CVariant;
    Heap->CBoolean = System->CBoolean;
    Heap->CInteger = System->CInteger;
    Heap->CReal = System->CReal;
    Heap->CString = System->CString;
    Heap->CType = System->CType;
    Heap->CListOfVariant = System->CListOfVariant;
    Scope = Module.get();
}

TTestRunTime::~TTestRunTime()
{
    // The heap's values point at the types, so they go first.
    Heap.reset();
}

TType* TTestRunTime::ListOf(TType* element)
{
    // An existing list type is reused, so that two requests for the same element do not make two
    // types. A new one is entered in System under the element's name with brackets, such as
    // Integer[].
    if (TType* type = Module->FindListOfType(element->Name))
        return type;
    return System->CreateTypeList(element->Name + "[]", element);
}

TVariable* TTestRunTime::Let(const std::string& name, TValue* value)
{
    // CreateVariable raises on a name the table already holds, so an older symbol of that name has
    // to go first. The new variable is declared as Variant, whatever the type of the value.
    if (TSymbol* old = Module->LookUpSymbol(name))
        Module->DestroySymbol(old);
    return Module->CreateVariable(name, System->CVariant, false, value);
}

TValue* TTestRunTime::Evaluate(const TParserExpression& e)
{
    // Counts every node, not every call from a test: an operator over two literals adds 3, one for
    // itself and one for each operand.
    ++Evaluations;
    // Nothing is evaluated until arg is called, so each case decides which operands are evaluated
    // and when.
    auto arg = [&](int i) { return Evaluate(*e.Args[i]); };
    switch (e.Code) {
    case opLitVariant: return Heap->CreateVariant(nullptr);
    case opLitBoolean: return Heap->CreateBoolean(e.Literal.AsBoolean);
    case opLitInteger: return Heap->CreateInteger(e.Literal.AsInteger);
    case opLitReal: return Heap->CreateReal(e.Literal.AsReal);
    case opLitString: return Heap->CreateString(e.Literal.AsString);
    case opLitList: {
        // A list literal is a list of Variant, held while its items are
        // evaluated.
        TAsList* list = Heap->CreateList(System->CListOfVariant);
        list->IncRefCount();
        for (const auto& item : e.Literal.AsList)
            list->Add(Evaluate(*item));
        // The list is returned without a count of its own. This relies on a value outliving a
        // count of zero until the heap collects; the same holds for the left operand below.
        list->DecRefCount();
        return list;
    }
    case opIdentifier: {
        // The innermost with is searched first, and a field found there hides a variable of the
        // same name. Values that are not structures, or lack the field, are passed over.
        for (auto it = Withs.rbegin(); it != Withs.rend(); ++it)
            if ((*it)->Form->Tag == tgStructure && (*it)->Form->IndexOf(e.Identifier) >= 0)
                return (*it)->EvaluateDot(e.Identifier);
        TSymbol* symbol = Scope->FindSymbol(e.Identifier);
        if (symbol == nullptr)
            RaiseLangRuntimeErrorFmt(28, {e.Identifier});
        if (symbol->Tag == stType)
            return Heap->CreateType(static_cast<TType*>(symbol));
        // Whatever is not tagged as a type is taken to be a variable, so a scope may hold no third
        // kind of symbol that a script can name.
        auto* variable = static_cast<TVariable*>(symbol);
        TValue* value = variable->Value;
        // The value is told which variable it was read from. ExecuteFunctionBody depends on this:
        // it evaluates the left side of an assignment like any other expression and then calls
        // Write on the result.
        value->VarAddress = &variable->Value;
        value->VarForm = variable->Form;
        value->VarImported = variable->Imported;
        return value;
    }
    case opIndex: {
        TValue* left = arg(0);
        const TParserExpression& index = *e.Args[1];
        // An index written as a literal of two items, as in a[1, 2], goes to the form of
        // EvaluateIndex with two arguments, and no list is made for it. A literal of any other
        // length is evaluated to a list and passed as one index.
        if (index.Code == opLitList && index.Literal.AsList.size() == 2)
            return left->EvaluateIndex(Evaluate(*index.Literal.AsList[0]), Evaluate(*index.Literal.AsList[1]));
        return left->EvaluateIndex(Evaluate(index));
    }
    // The condition goes over unevaluated, with the name of the item and this run time, so that
    // the list can evaluate it itself. Mapping and calls work the same way.
    case opListFilter: return arg(0)->EvaluateListFilter(*this, *e.Args[1], e.Identifier);
    case opListMap: return arg(0)->EvaluateListMap(*this, *e.Args[1], e.Identifier);
    case opMemberAccess: return arg(0)->EvaluateDot(e.Identifier);
    case opCall: return arg(0)->EvaluateCall(*this, e.Arguments);
    case opUnaryPlus: return arg(0)->EvaluatePlus();
    case opUnaryMinus: return arg(0)->EvaluateMinus();
    case opSizeOf: return arg(0)->EvaluateSizeOf();
    case opTypeOf: return arg(0)->EvaluateTypeOf();
    case opNot: return arg(0)->EvaluateNot();
    default: break;
    }
    // The left value is held because evaluating the right side may run a function and create
    // values. Both sides are evaluated before the operator is chosen, for and and or as well.
    TValue* left = arg(0)->IncRefCount();
    TValue* right = arg(1);
    left->DecRefCount();
    switch (e.Code) {
    case opAsterisk: return left->EvaluateAsterisk(right);
    case opSlash: return left->EvaluateSlash(right);
    case opBinaryPlus: return left->EvaluatePlus(right);
    case opBinaryMinus: return left->EvaluateMinus(right);
    case opEqual: return left->EvaluateEqual(right);
    case opNotEqual: return left->EvaluateNotEqual(right);
    case opLess: return left->EvaluateLess(right);
    case opLessOrEqual: return left->EvaluateLessOrEqual(right);
    case opGreater: return left->EvaluateGreater(right);
    case opGreaterOrEqual: return left->EvaluateGreaterOrEqual(right);
    case opAnd: return left->EvaluateAnd(right);
    case opOr: return left->EvaluateOr(right);
    // This is not a script error, so Run does not turn it into an "error: " text and the test
    // fails with the exception.
    default: throw std::logic_error("operator not handled by the test evaluator");
    }
}

RFunctionBodyResult TTestRunTime::ExecuteFunctionBody(const TParserStatement& body)
{
    const TParserStatementList* statements = nullptr;
    TParserStatementList single;
    if (auto* block = dynamic_cast<const TParserBlockStatement*>(&body))
        statements = &block->Statements;
    for (const auto& statement : statements != nullptr ? *statements : single) {
        // The first return ends the body. The flag tells a return without an expression, which
        // gives true and null, from reaching the end of the body.
        if (auto* r = dynamic_cast<const TParserReturn*>(statement.get()))
            return {true, r->Expression ? Evaluate(*r->Expression) : nullptr};
        if (auto* v = dynamic_cast<const TParserVarExpression*>(statement.get())) {
            if (v->RSide) {
                // The target is evaluated before the right side, and the write comes last.
                TValue* target = Evaluate(*v->LSide);
                target->Write(Evaluate(*v->RSide));
            } else {
                Evaluate(*v->LSide);
            }
        }
    }
    return {};
}

TValue* TTestRunTime::EvaluateText(const std::string& text)
{
    TScanner scanner;
    scanner.Scan("", text);
    TParser parser;
    // The tree is stored before it is evaluated and lives as long as the fixture, not just for
    // this call.
    Expressions.push_back(parser.ParseInteractiveExpression(scanner.Tokens));
    return Evaluate(*Expressions.back());
}

std::string TTestRunTime::Run(const std::string& text)
{
    try {
        return EvaluateText(text)->GetWriteText();
    } catch (const ELangRuntimeError& e) {
        return std::string("error: ") + e.what();
    }
}

TType* TTestRunTime::DeclareFunction(const std::string& text, TType* functionOf)
{
    TScanner scanner;
    scanner.Scan("", text);
    TParser parser;
    // The type made below keeps a bare pointer to the function's statement, so the tree that owns
    // it must stay in Trees.
    Trees.push_back(parser.ParseModule(scanner.Tokens));
    // The text must begin with the def, as only its first statement is used.
    auto* def = dynamic_cast<TParserDefFunction*>(Trees.back()->Statements.at(0).get());
    TType* type = Module->CreateTypeFunction(def->Name + "_type", functionOf);
    // Argument types are looked up by name in the module, so a type the test declares itself must
    // exist before the function does.
    for (const auto& a : def->Signature.Arguments)
        type->AddArgument(a->Name, a->FormDesc.List ? ListOf(Module->GetType(a->FormDesc.Name))
                                                    : Module->GetType(a->FormDesc.Name),
                          a->Location);
    type->ReturnType = Module->GetType(def->Signature.ReturnType.Name);
    type->FunctionStatement = def->Statement.get();
    // Methods are members of their class, not variables of the module.
    if (functionOf == nullptr)
        Module->CreateVariable(def->Name, type, false, *Heap);
    return type;
}

}  // namespace vialtro::test

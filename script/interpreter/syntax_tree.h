#pragma once
// The nodes of a parsed script: statements, declarations, expressions and
// the module root. Every node owns its children. A node is made by the
// parser with the token it starts at, filled field by field, and not changed
// afterwards.
#include "script/interpreter/token.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TRunTime;
class TSymbol;
class TSymbolTable;
class TType;
class TValue;
class TVariable;
class TParserExpression;

// The kind of an expression node, in its fixed order.
enum TParserExprOperator : uint8_t {
    opLitVariant, opLitBoolean, opLitInteger, opLitReal, opLitString, opLitList, opIdentifier, opIndex,
    opListFilter, opListMap, opMemberAccess, opCall, opUnaryPlus, opUnaryMinus, opSizeOf, opTypeOf,
    opAsterisk, opSlash, opBinaryPlus, opBinaryMinus, opEqual, opNotEqual, opLess, opLessOrEqual, opGreater,
    opGreaterOrEqual, opNot, opAnd, opOr,
};

enum TParserAssignmentOperator : uint8_t {
    opAssignment, opAsteriskEqual, opMinusEqual, opPlusEqual, opSlashEqual,
};

// "=", "*=", "-=", "+=", "/=".
std::string_view AssignmentOperatorText(TParserAssignmentOperator op);

using TParserExpressionPtr = std::unique_ptr<TParserExpression>;

// The value of a literal node; AsList holds the items of a list literal.
struct TParserExprLiteral {
    const void* AsVariant = nullptr;
    bool AsBoolean = false;
    int32_t AsInteger = 0;
    double AsReal = 0.0;
    std::string AsString;
    std::vector<TParserExpressionPtr> AsList;
};

class TParserExpression {
public:
    TParserExpression(TParserExprOperator code, const TToken& token);
    TParserExpression(TParserExprOperator code, TParserExpressionPtr arg, const TToken& token);
    TParserExpression(TParserExprOperator code, TParserExpressionPtr arg1, TParserExpressionPtr arg2,
                      const TToken& token);
    // Frees the children without recursion, so that a long chain of
    // operators cannot exhaust the stack.
    ~TParserExpression();
    TParserExpression(const TParserExpression&) = delete;
    TParserExpression& operator=(const TParserExpression&) = delete;

    TParserExprOperator Code;
    TParserExpressionPtr Args[2];
    TParserExprLiteral Literal;
    // For an identifier the module it was qualified with (empty when not).
    std::string ModuleName;
    // The name of an identifier, the member of a member access, the item
    // name of a list filter or map.
    std::string Identifier;
    std::vector<TParserExpressionPtr> Arguments;
    TTokenLocation Location;
    // What an identifier resolved to the last time, in which scope and at
    // which symbol generation: the resolution is reused while neither
    // changed. A tree runs on one thread at a time.
    mutable const TSymbolTable* ResolvedScope = nullptr;
    mutable uint64_t ResolvedGeneration = 0;
    mutable TSymbol* ResolvedSymbol = nullptr;
    // Where in the scope chain the identifier was found (the number of
    // parents above the current scope and the index among that table's
    // symbols), -1 when not in the chain: a call's scope is new each time
    // and is laid out alike each time.
    mutable int32_t ResolvedDepth = -1;
    mutable uint32_t ResolvedIndex = 0;
    // The layout of the scope it was found from (see TSymbolTable::Layout):
    // another scope of that layout finds it at the same place.
    mutable const void* ResolvedLayout = nullptr;
};

// A declared type reference: the name as written ("Variant" where the
// declaration gives none) and whether "[]" followed it.
struct TAttrType {
    std::string Name = "Variant";
    bool List = false;
    // The name, followed by "[]" for a list.
    std::string Text() const { return List ? Name + "[]" : Name; }
};

class TParserStatement {
public:
    explicit TParserStatement(const TToken& token) : Location(token.Location()) {}
    virtual ~TParserStatement() = default;
    TParserStatement(const TParserStatement&) = delete;
    TParserStatement& operator=(const TParserStatement&) = delete;

    // Runs the statement: the prologue (current statement and position,
    // the debugger's chance to stop), then its own work.
    virtual void Execute(TRunTime& runTime);
    // The type pass of code completion: declarations get static types
    // instead of values and nothing runs. Before each statement it stops
    // (ELangRunTimeStopTypeInference) when the statement lies on or after
    // the row of the run time's pending run-to-line command; the scopes
    // entered up to there stay current. Base: that check only.
    virtual void ExecuteType(TRunTime& runTime);

    TTokenLocation Location;

protected:
    void Prologue(TRunTime& runTime);
    void TypePrologue(TRunTime& runTime);
};

using TParserStatementPtr = std::unique_ptr<TParserStatement>;
using TParserStatementList = std::vector<TParserStatementPtr>;

class TParserIncorrectStatement : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
};

class TParserBlockStatement : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    TParserStatementList Statements;
};

class TParserDelete : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    std::vector<std::string> Names;
};

class TParserPrint : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    std::vector<TParserExpressionPtr> Expressions;
};

class TParserImport : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    std::vector<std::string> Names;
};

class TParserDoLoop : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    // 0 repeat while the condition holds, 1 until it holds, 2 no condition.
    int32_t LoopKind = 2;
    TParserStatementList Statements;
    TParserExpressionPtr Condition;
};

class TParserFor : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    std::string Iterator;
    bool Range = false;
    TParserExpressionPtr Expression1;
    TParserExpressionPtr Expression2;
    TParserStatementPtr Statement;
    bool IteratorLocal = false;
    TTokenLocation IteratorLocation;
    TVariable* IteratorVar = nullptr;
};

class TParserLoop : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    // 0 "while", 1 "until".
    int32_t LoopKind = 0;
    TParserExpressionPtr Condition;
    TParserStatementPtr Statement;
};

// One clause of an if statement; the else clause has no condition.
struct TAttrClause {
    TParserExpressionPtr Condition;
    TParserStatementPtr Statement;
};

class TParserIf : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    std::unique_ptr<TAttrClause> ClauseIf;
    std::vector<std::unique_ptr<TAttrClause>> ClausesElseIf;
    std::unique_ptr<TAttrClause> ClauseElse;
};

class TParserWith : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    TParserExpressionPtr Expression;
    std::string Alias;
    TTokenLocation AliasLocation;
    TParserStatementPtr Statement;
};

class TParserBreak : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
};

class TParserContinue : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
};

class TParserReturn : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    TParserExpressionPtr Expression;
};

struct TAttrEnumValue {
    std::string Name;
    TParserExpressionPtr Expression;
};

class TParserDefEnumeration : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    std::string Name;
    std::vector<std::unique_ptr<TAttrEnumValue>> Values;
    void AddValue(std::string name, TParserExpressionPtr expression);
};

struct TAttrFunctionArgument {
    std::string Name;
    TAttrType FormDesc;
    TTokenLocation Location;
};

struct TAttrFunctionSignature {
    std::vector<std::unique_ptr<TAttrFunctionArgument>> Arguments;
    TAttrType ReturnType;
    void AddArgument(std::string name, TAttrType formDesc, TTokenLocation location);
};

class TAttrClassAttribute {
public:
    explicit TAttrClassAttribute(TTokenLocation location) : Location(std::move(location)) {}
    virtual ~TAttrClassAttribute() = default;
    TTokenLocation Location;
};

class TAttrClassProperty : public TAttrClassAttribute {
public:
    using TAttrClassAttribute::TAttrClassAttribute;
    std::string Name;
    TAttrType FormDesc;
};

class TAttrClassFunction : public TAttrClassAttribute {
public:
    using TAttrClassAttribute::TAttrClassAttribute;
    std::string Name;
    TAttrFunctionSignature Signature;
    bool IsConstructor = false;
    bool IsStatic = false;
    bool IsExternal = false;
    TParserStatementPtr Statement;
};

class TAttrClassInclude : public TAttrClassAttribute {
public:
    using TAttrClassAttribute::TAttrClassAttribute;
    std::string Name;
};

class TParserDefClass : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    std::string Name;
    std::string ParentName;
    std::vector<std::unique_ptr<TAttrClassAttribute>> Attributes;
};

class TParserDefFunction : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    std::string Name;
    TAttrFunctionSignature Signature;
    bool IsExternal = false;
    TParserStatementPtr Statement;
};

class TParserVarName : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    void ExecuteType(TRunTime& runTime) override;
    std::string Name;
    TAttrType FormDesc;
    bool IsExternal = false;
    TParserAssignmentOperator AssignOp = opAssignment;
    TParserExpressionPtr Assignment;
    // The declared type and the symbol of the name (none before the
    // statement declared it) as the last run found them, in which scope and
    // at which symbol generation: both hold while neither changed.
    mutable const TSymbolTable* ResolvedScope = nullptr;
    mutable uint64_t ResolvedGeneration = 0;
    mutable TType* ResolvedForm = nullptr;
    mutable TSymbol* ResolvedSymbol = nullptr;
};

class TParserVarExpression : public TParserStatement {
public:
    using TParserStatement::TParserStatement;
    void Execute(TRunTime& runTime) override;
    TParserAssignmentOperator AssignOp = opAssignment;
    TParserExpressionPtr LSide;
    TParserExpressionPtr RSide;
    std::string Iterator;
    TTokenLocation IteratorLocation;
    TParserStatementPtr Statement;
};

// The root of a parsed module.
class TParserDefModule {
public:
    // The type pass of the module: makes Module the current scope (and
    // leaves it current) and runs the type pass of every top-level
    // statement; a run-time error of one statement is absorbed and the
    // next one follows. Module must be set.
    void ExecuteType(TRunTime& runTime);

    std::string ModuleName;
    TParserStatementList Statements;
    // The module's symbol table once executed (not owned here).
    TSymbolTable* Module = nullptr;
    std::string SourceFile;
    TSourceText SourceText;
};

}  // namespace vialtro

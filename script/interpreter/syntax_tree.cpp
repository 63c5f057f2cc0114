/*
 * Holds the out-of-line parts of the syntax tree: construction and teardown of expression nodes,
 * and the builders that add enumeration values and function arguments. Child nodes are taken as
 * owning pointers and moved in, so the caller's pointer is empty afterwards and the node alone
 * frees the child.
 */
#include "script/interpreter/syntax_tree.h"

namespace vialtro {

std::string_view AssignmentOperatorText(TParserAssignmentOperator op)
{
    switch (op) {
    case opAssignment: return "=";
    case opAsteriskEqual: return "*=";
    case opMinusEqual: return "-=";
    case opPlusEqual: return "+=";
    case opSlashEqual: return "/=";
    }
    // Reached only by a value outside the enumeration, since the switch covers each enumerator and
    // has no default.
    return "=";
}

TParserExpression::TParserExpression(TParserExprOperator code, const TToken& token)
    : Code(code), Location(token.Location())
{
}

TParserExpression::TParserExpression(TParserExprOperator code, TParserExpressionPtr arg, const TToken& token)
    : Code(code), Location(token.Location())
{
    // Args[1] stays null, which is how a node with one operand differs from one with two.
    Args[0] = std::move(arg);
}

TParserExpression::TParserExpression(TParserExprOperator code, TParserExpressionPtr arg1,
                                     TParserExpressionPtr arg2, const TToken& token)
    : Code(code), Location(token.Location())
{
    Args[0] = std::move(arg1);
    Args[1] = std::move(arg2);
}

TParserExpression::~TParserExpression()
{
    // The work list takes the place of nested destructor calls, so its length, not the stack,
    // grows with the tree.
    std::vector<TParserExpressionPtr> pending;
    const auto detach = [&pending](TParserExpression& node) {
        for (TParserExpressionPtr& arg : node.Args)
            if (arg)
                pending.push_back(std::move(arg));
        for (TParserExpressionPtr& arg : node.Arguments)
            if (arg)
                pending.push_back(std::move(arg));
        for (TParserExpressionPtr& item : node.Literal.AsList)
            if (item)
                pending.push_back(std::move(item));
        node.Arguments.clear();
        node.Literal.AsList.clear();
    };
    detach(*this);
    while (!pending.empty()) {
        TParserExpressionPtr node = std::move(pending.back());
        pending.pop_back();
        // Once detached, the node has no children, so its destructor at the end of this turn finds
        // nothing to queue and goes no deeper.
        detach(*node);
    }
}

// Appends without looking for an earlier value of the same name, so Values keeps the order of the
// calls, duplicates included.
void TParserDefEnumeration::AddValue(std::string name, TParserExpressionPtr expression)
{
    auto value = std::make_unique<TAttrEnumValue>();
    value->Name = std::move(name);
    value->Expression = std::move(expression);
    Values.push_back(std::move(value));
}

void TAttrFunctionSignature::AddArgument(std::string name, TAttrType formDesc, TTokenLocation location)
{
    auto argument = std::make_unique<TAttrFunctionArgument>();
    argument->Name = std::move(name);
    argument->FormDesc = std::move(formDesc);
    argument->Location = std::move(location);
    Arguments.push_back(std::move(argument));
}

}  // namespace vialtro

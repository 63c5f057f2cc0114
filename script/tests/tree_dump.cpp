/*
 * Turns a syntax tree into one line of text, so that a test can compare a whole parse with a
 * single string. DumpStatement and DumpStatements call each other to go down through nested
 * statements, and both hand conditions, operands and initial values to DumpExpression, which
 * recurses by itself. The text is built from return values alone, with no shared state. A missing
 * node is written as "-" and a statement class or operator without a case as "?", so gaps in a
 * tree stay visible in the text.
 */
#include "tree_dump.h"

#include <sstream>

namespace vialtro::test {

namespace {

// The signs are named "neg" and "pos" so that they can't be mistaken for the binary "-" and "+" in
// a dump.
std::string OperatorName(TParserExprOperator code)
{
    switch (code) {
    case opAsterisk: return "*";
    case opSlash: return "/";
    case opBinaryPlus: return "+";
    case opBinaryMinus: return "-";
    case opEqual: return "==";
    case opNotEqual: return "<>";
    case opLess: return "<";
    case opLessOrEqual: return "<=";
    case opGreater: return ">";
    case opGreaterOrEqual: return ">=";
    case opAnd: return "and";
    case opOr: return "or";
    case opNot: return "not";
    case opUnaryMinus: return "neg";
    case opUnaryPlus: return "pos";
    case opSizeOf: return "sizeof";
    case opTypeOf: return "typeof";
    case opIndex: return "index";
    default: return "?";
    }
}

std::string Type(const TAttrType& t) { return t.Text(); }

}  // namespace

// Operands are written after their operator and each operator has its own parentheses, so the text
// shows how the parser grouped them: 1 + x * 2 gives "(+ 1 (* x 2))" when the product binds
// tighter.
std::string DumpExpression(const TParserExpression* e)
{
    if (e == nullptr)
        return "-";
    std::ostringstream out;
    switch (e->Code) {
    case opLitVariant: return "nil";
    case opLitBoolean: return e->Literal.AsBoolean ? "true" : "false";
    case opLitInteger: return std::to_string(e->Literal.AsInteger);
    // The stream writes 2.0 as "2", the same as an integer; the 'r' in front keeps the two
    // literals apart ("r2" against "2").
    case opLitReal: out << 'r' << e->Literal.AsReal; return out.str();
    case opLitString: return "'" + e->Literal.AsString + "'";
    case opLitList:
        out << '[';
        // The separator goes before each item but the first, so two integers give "[1 2]" and an
        // empty list "[]".
        for (size_t i = 0; i < e->Literal.AsList.size(); ++i)
            out << (i ? " " : "") << DumpExpression(e->Literal.AsList[i].get());
        out << ']';
        return out.str();
    case opIdentifier: return e->ModuleName.empty() ? e->Identifier : e->ModuleName + "::" + e->Identifier;
    // The member's name is held in Identifier and not as a second argument: p.x gives "(. p x)".
    case opMemberAccess: return "(. " + DumpExpression(e->Args[0].get()) + " " + e->Identifier + ")";
    case opListFilter:
    case opListMap:
        // With the iterator e the text starts "(filter e| "; without a name, the part up to the
        // bar is left out and the two arguments follow at once.
        out << '(' << (e->Code == opListFilter ? "filter " : "map ");
        if (!e->Identifier.empty())
            out << e->Identifier << "| ";
        out << DumpExpression(e->Args[0].get()) << ' ' << DumpExpression(e->Args[1].get()) << ')';
        return out.str();
    case opCall:
        // The called expression is Args[0], while the values passed are in Arguments: f(1, 2)
        // gives "(call f 1 2)".
        out << "(call " << DumpExpression(e->Args[0].get());
        for (const auto& a : e->Arguments)
            out << ' ' << DumpExpression(a.get());
        out << ')';
        return out.str();
    default:
        // The remaining codes are taken as operators with one or two operands. A second operand is
        // written just where there is one, so a unary minus gives "(neg x)" and a subtraction "(-
        // a b)".
        out << '(' << OperatorName(e->Code) << ' ' << DumpExpression(e->Args[0].get());
        if (e->Args[1])
            out << ' ' << DumpExpression(e->Args[1].get());
        out << ')';
        return out.str();
    }
}

std::string DumpStatements(const TParserStatementList& list)
{
    std::string text;
    // The "; " depends on the text gathered so far, not on a position, so the first statement gets
    // none: "break; continue".
    for (const auto& s : list)
        text += (text.empty() ? "" : "; ") + DumpStatement(s.get());
    return text;
}

// The casts are tried from top to bottom and the first that fits wins. A class derived from
// another one tested here must therefore be tested before its base, or it would be dumped as the
// base.
std::string DumpStatement(const TParserStatement* s)
{
    if (s == nullptr)
        return "-";
    std::ostringstream out;
    // The braces tell a block of one statement, "{break}", from the bare statement "break".
    if (auto* b = dynamic_cast<const TParserBlockStatement*>(s))
        return "{" + DumpStatements(b->Statements) + "}";
    if (dynamic_cast<const TParserIncorrectStatement*>(s))
        return "incorrect";
    if (dynamic_cast<const TParserBreak*>(s))
        return "break";
    if (dynamic_cast<const TParserContinue*>(s))
        return "continue";
    // A return without a value gives "(return -)".
    if (auto* r = dynamic_cast<const TParserReturn*>(s))
        return "(return " + DumpExpression(r->Expression.get()) + ")";
    if (auto* d = dynamic_cast<const TParserDelete*>(s)) {
        out << "(delete";
        for (const auto& n : d->Names)
            out << ' ' << n;
        out << ')';
        return out.str();
    }
    if (auto* d = dynamic_cast<const TParserImport*>(s)) {
        out << "(import";
        for (const auto& n : d->Names)
            out << ' ' << n;
        out << ')';
        return out.str();
    }
    if (auto* p = dynamic_cast<const TParserPrint*>(s)) {
        out << "(print";
        for (const auto& e : p->Expressions)
            out << ' ' << DumpExpression(e.get());
        out << ')';
        return out.str();
    }
    if (auto* d = dynamic_cast<const TParserDoLoop*>(s)) {
        // LoopKind is written as it is, right behind "do". The condition follows the body, and the
        // body has no braces because it is a plain statement list.
        out << "(do" << d->LoopKind << ' ' << DumpStatements(d->Statements) << " " << DumpExpression(d->Condition.get())
            << ')';
        return out.str();
    }
    if (auto* f = dynamic_cast<const TParserFor*>(s)) {
        // A missing iterator becomes "_" to keep the positions of the parts. Over a range the text
        // is "(for i 1 .. 2 break)", over a list "(for i names break)".
        out << "(for " << (f->Iterator.empty() ? "_" : f->Iterator) << ' ' << DumpExpression(f->Expression1.get());
        if (f->Range)
            out << " .. " << DumpExpression(f->Expression2.get());
        out << ' ' << DumpStatement(f->Statement.get()) << ')';
        return out.str();
    }
    if (auto* l = dynamic_cast<const TParserLoop*>(s)) {
        out << '(' << (l->LoopKind == 0 ? "while " : "until ") << DumpExpression(l->Condition.get()) << ' '
            << DumpStatement(l->Statement.get()) << ')';
        return out.str();
    }
    if (auto* i = dynamic_cast<const TParserIf*>(s)) {
        // ClauseIf is read without a check, so every if node must have one; the else clause may be
        // null.
        out << "(if " << DumpExpression(i->ClauseIf->Condition.get()) << ' ' << DumpStatement(i->ClauseIf->Statement.get());
        for (const auto& c : i->ClausesElseIf)
            out << " elseif " << DumpExpression(c->Condition.get()) << ' ' << DumpStatement(c->Statement.get());
        if (i->ClauseElse)
            out << " else " << DumpStatement(i->ClauseElse->Statement.get());
        out << ')';
        return out.str();
    }
    if (auto* w = dynamic_cast<const TParserWith*>(s)) {
        out << "(with " << DumpExpression(w->Expression.get());
        if (!w->Alias.empty())
            out << " as " << w->Alias;
        out << ' ' << DumpStatement(w->Statement.get()) << ')';
        return out.str();
    }
    if (auto* e = dynamic_cast<const TParserDefEnumeration*>(s)) {
        out << "(enum " << e->Name;
        for (const auto& v : e->Values) {
            out << ' ' << v->Name;
            // A value shows a number just where the script gave one: "(enum E A B=5)" says nothing
            // of the ordinal A gets.
            if (v->Expression)
                out << '=' << DumpExpression(v->Expression.get());
        }
        out << ')';
        return out.str();
    }
    // Shared by functions and class methods, so both write arguments alike: "(a:Integer
    // s:String):Point", with no comma between them.
    auto signature = [](const TAttrFunctionSignature& sig) {
        std::string text = "(";
        for (size_t i = 0; i < sig.Arguments.size(); ++i)
            text += (i ? " " : "") + sig.Arguments[i]->Name + ":" + Type(sig.Arguments[i]->FormDesc);
        return text + "):" + Type(sig.ReturnType);
    };
    if (auto* f = dynamic_cast<const TParserDefFunction*>(s)) {
        // For an external function the word "external" stands in place of the body, and Statement
        // is not read.
        out << "(def " << f->Name << signature(f->Signature)
            << (f->IsExternal ? " external" : " " + DumpStatement(f->Statement.get())) << ')';
        return out.str();
    }
    if (auto* c = dynamic_cast<const TParserDefClass*>(s)) {
        out << "(class " << c->Name;
        if (!c->ParentName.empty())
            out << '(' << c->ParentName << ')';
        // The attributes keep the order they have in the tree. An attribute of another class than
        // these three adds nothing to the text.
        for (const auto& a : c->Attributes) {
            if (auto* p = dynamic_cast<const TAttrClassProperty*>(a.get()))
                out << ' ' << p->Name << ':' << Type(p->FormDesc);
            else if (auto* i = dynamic_cast<const TAttrClassInclude*>(a.get()))
                out << " include " << i->Name;
            else if (auto* f = dynamic_cast<const TAttrClassFunction*>(a.get()))
                out << " (def" << (f->IsConstructor ? " ctor" : "") << (f->IsStatic ? " static" : "") << ' '
                    << f->Name << signature(f->Signature)
                    << (f->IsExternal ? " external" : " " + DumpStatement(f->Statement.get())) << ')';
        }
        out << ')';
        return out.str();
    }
    if (auto* v = dynamic_cast<const TParserVarName*>(s)) {
        out << "(var " << v->Name << ':' << Type(v->FormDesc) << (v->IsExternal ? " external" : "");
        if (v->Assignment)
            out << " = " << DumpExpression(v->Assignment.get());
        out << ')';
        return out.str();
    }
    // One class stands for three forms. A statement makes it an "each", a right side an
    // assignment, and with neither it is a plain expression, such as a call, written without a
    // wrapper.
    if (auto* v = dynamic_cast<const TParserVarExpression*>(s)) {
        if (v->Statement) {
            out << "(each " << DumpExpression(v->LSide.get()) << ' ';
            if (!v->Iterator.empty())
                out << v->Iterator << "| ";
            out << DumpStatement(v->Statement.get()) << ')';
        } else if (v->RSide) {
            out << "(set " << DumpExpression(v->LSide.get()) << ' ' << AssignmentOperatorText(v->AssignOp) << ' '
                << DumpExpression(v->RSide.get()) << ')';
        } else {
            out << DumpExpression(v->LSide.get());
        }
        return out.str();
    }
    return "?";
}

}  // namespace vialtro::test

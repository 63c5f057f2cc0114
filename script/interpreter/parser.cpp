/*
 * Turns an array of tokens into a tree of statements and expressions by recursive descent. An
 * entry point calls Start, which resets the position; from then on the methods decide by looking
 * ahead and Accept moves a token into Current, from which nodes take their values and locations.
 * ParseStatement is the centre for blocks and bodies, and expressions run down a chain of methods
 * from the loosest operator to the tightest. Errors are thrown as ELangSyntaxError; with ParseTo
 * set, ParseStatement catches them and goes on with the next line. Console allows bare expressions
 * as print statements.
 */
#include "script/interpreter/parser.h"

#include "script/interpreter/lang_error.h"

#include "platform/stack_room.h"

#include <string_view>

namespace vialtro {

namespace {

// Keeps the nesting count right whichever way a level is left.
class TNestingLevel {
public:
    // Does not raise the count itself: Enter has done so, and the guard must be created right
    // after it so that each raise is matched by one decrement, also when an exception passes.
    TNestingLevel(int& nesting) : FNesting(nesting) {}
    ~TNestingLevel() { --FNesting; }
    TNestingLevel(const TNestingLevel&) = delete;
    TNestingLevel& operator=(const TNestingLevel&) = delete;

private:
    int& FNesting;
};

std::string FileNameWithoutFolderAndExtension(const std::string& path)
{
    // The folder is cut off first, so a dot in a folder name does no harm: "my.dir/main" gives
    // "main". Just the last extension goes, so "geo.v2.txt" gives "geo.v2".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// The tokens that can begin a printed expression at the console. Identifiers are absent because
// ParseIdentifierStatement takes them and does its own printing.
bool StartsPrint(TTokenId id)
{
    switch (id) {
    case tkLitBoolean: case tkLitInteger: case tkLitReal: case tkLitString: case tkLitVariant:
    case tkLParenthesis: case tkLBracket: case tkMinus: case tkPlus: case tkNot: case tkSizeOf:
    case tkTypeOf:
        return true;
    default:
        return false;
    }
}

}  // namespace

void TParser::Start(const TTokenArray& tokens)
{
    // Keeps a pointer, not a copy, so the array must outlive the parsing and stay unchanged during
    // it.
    Tokens = &tokens;
    TokenIndex = 0;
    Nesting = 0;
    Current = TToken{};
    EndToken = TToken{};
    EndToken.Id = tkEndOfText;
    // The end token borrows the location of the last real token, so that an error at the end of
    // the text points to a place in the source. For an empty array it keeps the default location.
    if (!tokens.empty()) {
        const TToken& last = tokens.back();
        EndToken.SourceFile = last.SourceFile;
        EndToken.SourceText = last.SourceText;
        EndToken.CharIndex = last.CharIndex;
        EndToken.LineCol = last.LineCol;
        EndToken.LineIndex = last.LineIndex;
    }
}

const TToken& TParser::Next() const { return Peek(0); }

// Any position past the end yields EndToken, so callers may look one token further without a
// check. With 5 tokens and TokenIndex 4, Peek(1) asks for index 5 and gets EndToken.
const TToken& TParser::Peek(int n) const
{
    const size_t at = static_cast<size_t>(TokenIndex) + static_cast<size_t>(n);
    if (Tokens == nullptr || at >= Tokens->size())
        return EndToken;
    return (*Tokens)[at];
}

void TParser::Accept()
{
    // Copied before the index moves. At the end of the text the index stays put and Current
    // becomes EndToken, so a loop that accepts tokens has to test for tkEndOfText itself.
    Current = Next();
    if (Tokens != nullptr && static_cast<size_t>(TokenIndex) < Tokens->size())
        ++TokenIndex;
}

// Does not return, nor does Expected, which ends here; the code after a call to either relies on
// that.
void TParser::Fail(const std::string& message, const TToken& at) const
{
    throw ELangSyntaxError(CapitalizeLangMessage(message), at);
}

void TParser::Expected(std::string_view what) const
{
    Fail(std::string(what) + " was expected (" + std::string(TokenText(NextId())) + " was found instead)", Next());
}

// On a mismatch nothing is taken, so the error and any recovery start at the unexpected token. On
// success Current holds the matched token.
void TParser::Expect(TTokenId id)
{
    if (NextId() != id)
        Expected(TokenText(id));
    Accept();
}

// Current is still the identifier on return, which lets callers create a node or read a location
// from it straight after the call.
std::string TParser::ExpectIdentifier()
{
    Expect(tkIdentifier);
    return Current.Value.AsString;
}

void TParser::SkipEndOfLines()
{
    while (NextId() == tkEndOfLine)
        Accept();
}

// A dedent or the end of the text also ends a statement but is left in place, since the enclosing
// block still has to take the dedent.
void TParser::EndOfSimpleStatement()
{
    if (NextId() != tkEndOfText && NextId() != tkDedent)
        Expect(tkEndOfLine);
}

// Must undo its own increment before it throws, as the caller's TNestingLevel does not exist yet
// at that moment. Without that the count would stay one too high in tolerant parsing, which goes
// on after the error.
void TParser::Enter()
{
    if (++Nesting > MaxNesting) {
        --Nesting;
        Fail("Nesting too deep: more than " + std::to_string(MaxNesting) + " levels", Next());
    }
    // A build or a thread whose stack holds fewer levels stops where the
    // stack runs low.
    if (platform::StackRunningLow()) {
        // The decremented value is the number of levels that did fit, which the message reports.
        const int levels = --Nesting;
        Fail("Nesting too deep: the stack holds no more than " + std::to_string(levels) + " levels", Next());
    }
}

std::unique_ptr<TParserDefModule> TParser::ParseModule(const TTokenArray& tokens)
{
    Start(tokens);
    Console = false;
    auto module = std::make_unique<TParserDefModule>();
    // For an empty array this is EndToken, and the module then has no statements and the default
    // file and text.
    const TToken& first = Next();
    module->SourceFile = first.SourceFile;
    module->SourceText = first.SourceText;
    module->ModuleName = FileNameWithoutFolderAndExtension(first.SourceFile);
    SkipEndOfLines();
    while (NextId() != tkEndOfText) {
        module->Statements.push_back(ParseStatement());
        SkipEndOfLines();
    }
    return module;
}

// Parses until the text ends, so one input may hold several statements; the first error leaves by
// exception.
TParserStatementList TParser::ParseInteractiveStatements(const TTokenArray& tokens)
{
    Start(tokens);
    // Console input is parsed strictly, whatever the owner set.
    struct TConsoleMode {
        // Saves ParseTo when it is created, hence before the assignments below, and its destructor
        // puts the modes back even when a syntax error is thrown.
        TParser& Parser;
        bool Tolerant;
        ~TConsoleMode()
        {
            Parser.Console = false;
            Parser.ParseTo = Tolerant;
        }
    } mode{*this, ParseTo};
    Console = true;
    ParseTo = false;
    TParserStatementList statements;
    SkipEndOfLines();
    while (NextId() != tkEndOfText) {
        statements.push_back(ParseStatement());
        SkipEndOfLines();
    }
    Expect(tkEndOfText);
    return statements;
}

// The whole input must be a single expression, apart from blank lines around it; anything left
// over is a syntax error.
TParserExpressionPtr TParser::ParseInteractiveExpression(const TTokenArray& tokens)
{
    Start(tokens);
    Console = false;
    SkipEndOfLines();
    TParserExpressionPtr expression = ParseExpression();
    SkipEndOfLines();
    Expect(tkEndOfText);
    return expression;
}

// Reads an indented block, or one simple statement in strict or tolerant mode. Bodies of
// functions, loops and branches come back here, so this is where statement nesting is counted, and
// in tolerant mode an error is caught by the innermost statement around it.
TParserStatementPtr TParser::ParseStatement()
{
    Enter();
    TNestingLevel level(Nesting);
    SkipEndOfLines();
    TParserStatementPtr statement;
    if (NextId() == tkIndent) {
        Expect(tkIndent);
        auto block = std::make_unique<TParserBlockStatement>(Next());
        // The nested call skips the line ends after its statement, so the loop meets either the
        // next statement or the end of the block.
        while (NextId() != tkDedent && NextId() != tkEndOfText)
            block->Statements.push_back(ParseStatement());
        Expect(tkDedent);
        statement = std::move(block);
    } else if (!ParseTo) {
        statement = ParseSimpleStatement();
    } else {
        // Remembered to tell whether the failed attempt took any token at all.
        const int32_t start = TokenIndex;
        const int nesting = Nesting;
        try {
            statement = ParseSimpleStatement();
        } catch (const ELangSyntaxError&) {
            // The count has to be back at the level of this statement, because parsing continues
            // and the test for the top level below depends on it.
            Nesting = nesting;
            // The node is placed at the token where parsing stopped. In the line "x 5" the error
            // comes after x has been taken, so the node gets 5 and the loop then skips it. If the
            // failed line was the head of a function, its indented body is parsed next as a block
            // of its own.
            statement = std::make_unique<TParserIncorrectStatement>(Next());
            while (NextId() != tkEndOfText && NextId() != tkEndOfLine && NextId() != tkDedent)
                Accept();
            // A stray dedent at the top, which no block takes, must not
            // stop the parser from moving on; deeper down the enclosing
            // block takes it.
            if (TokenIndex == start && NextId() == tkDedent && Nesting == 1)
                Accept();
        }
    }
    // Looks past blank lines so that the caller sees what follows: ParseIf can find its else on a
    // later line, and ParseDoLoop its closing word.
    SkipEndOfLines();
    return statement;
}

// Chooses by the next token and leaves it for the chosen method to take.
TParserStatementPtr TParser::ParseSimpleStatement()
{
    switch (NextId()) {
    case tkBreak: {
        Accept();
        auto statement = std::make_unique<TParserBreak>(Current);
        EndOfSimpleStatement();
        return statement;
    }
    case tkContinue: {
        Accept();
        auto statement = std::make_unique<TParserContinue>(Current);
        EndOfSimpleStatement();
        return statement;
    }
    case tkClass: return ParseClass();
    case tkDef: return ParseFunction();
    case tkDelete: return ParseNames(false);
    case tkImport: return ParseNames(true);
    case tkDo: return ParseDoLoop();
    case tkEnum: return ParseEnum();
    case tkFor: return ParseFor();
    case tkIf: return ParseIf();
    case tkReturn: {
        Accept();
        auto statement = std::make_unique<TParserReturn>(Current);
        // A return that ends its line or the text carries no expression.
        if (NextId() != tkEndOfLine && NextId() != tkEndOfText)
            statement->Expression = ParseExpression();
        EndOfSimpleStatement();
        return statement;
    }
    case tkWhile:
    case tkUntil: return ParseLoop();
    case tkWith: return ParseWith();
    case tkIdentifier: return ParseIdentifierStatement();
    default:
        // At the console a line that begins with a literal, a bracket or a prefix operator prints
        // its values; in a module it is an error.
        if (Console && StartsPrint(NextId()))
            return ParsePrintList();
        Expected("A statement");
    }
}

// After the end of line of a function head: the body must be a block.
TParserStatementPtr TParser::ParseBlockBody()
{
    Expect(tkEndOfLine);
    SkipEndOfLines();
    // Expect is called here just to raise the error. ParseStatement would accept a simple
    // statement in place of a block; when the indent is there, it is left for ParseStatement to
    // take.
    if (NextId() != tkIndent)
        Expect(tkIndent);
    return ParseStatement();
}

// Reads a colon and a name, with an optional pair of brackets for a list. A single pair is taken,
// so a list of lists cannot be written this way.
TAttrType TParser::ParseTypeReference()
{
    Expect(tkColon);
    TAttrType type;
    type.Name = ExpectIdentifier();
    if (NextId() == tkLBracket) {
        Accept();
        Expect(tkRBracket);
        type.List = true;
    }
    return type;
}

// Commas join names that share a type and semicolons separate the groups: "(a, b: Integer; c)"
// gives a and b the type Integer and c an empty type. With returnType false a colon after the
// parenthesis is left unread, and the caller then fails on it.
void TParser::ParseSignature(TAttrFunctionSignature& signature, bool returnType)
{
    Expect(tkLParenthesis);
    if (NextId() != tkRParenthesis) {
        for (;;) {
            std::vector<std::pair<std::string, TTokenLocation>> names;
            names.emplace_back(ExpectIdentifier(), Current.Location());
            while (NextId() == tkComma) {
                Accept();
                names.emplace_back(ExpectIdentifier(), Current.Location());
            }
            // Made anew for each group, so a group without a type does not inherit that of the
            // group before.
            TAttrType type;
            if (NextId() == tkColon)
                type = ParseTypeReference();
            for (auto& [name, location] : names)
                signature.AddArgument(std::move(name), type, std::move(location));
            if (NextId() != tkSemicolon)
                break;
            Accept();
        }
    }
    Expect(tkRParenthesis);
    if (returnType && NextId() == tkColon)
        signature.ReturnType = ParseTypeReference();
}

// Members are read directly here, not through ParseStatement. In tolerant mode an error in a
// member's head therefore gives up the class statement as a whole, while an error inside a
// function body is caught within that body.
TParserStatementPtr TParser::ParseClass()
{
    Expect(tkClass);
    const std::string name = ExpectIdentifier();
    // Current is the class name here, so the node is located at the name and not at the keyword.
    auto node = std::make_unique<TParserDefClass>(Current);
    node->Name = name;
    if (NextId() == tkLParenthesis) {
        Accept();
        node->ParentName = ExpectIdentifier();
        Expect(tkRParenthesis);
    }
    SkipEndOfLines();
    Expect(tkIndent);
    bool hasConstructor = false;
    for (;;) {
        const TTokenId id = NextId();
        if (id == tkEndOfLine) {
            Accept();
        } else if (id == tkDef) {
            Accept();
            const std::string functionName = ExpectIdentifier();
            auto function = std::make_unique<TAttrClassFunction>(Current.Location());
            function->Name = functionName;
            // A function named like its class is the constructor. It is marked static, returns the
            // class without having to declare it, and may occur once.
            function->IsConstructor = functionName == node->Name;
            if (function->IsConstructor) {
                if (hasConstructor)
                    Fail(std::string(LangRuntimeErrorFormat(37)), Current);
                hasConstructor = true;
                function->IsStatic = true;
            }
            // A constructor may not write a return type; the next lines fill it in with the class
            // name.
            ParseSignature(function->Signature, !function->IsConstructor);
            if (function->IsConstructor)
                function->Signature.ReturnType = TAttrType{node->Name, false};
            if (NextId() == tkStatic) {
                Accept();
                // The word static is refused on a constructor, which is marked static already; the
                // error is placed at that word.
                if (function->IsConstructor)
                    Fail(std::string(LangRuntimeErrorFormat(38)), Current);
                function->IsStatic = true;
            }
            if (NextId() == tkExternal) {
                Accept();
                // An external function has no body, so its Statement stays null and the
                // declaration must end the line.
                function->IsExternal = true;
                EndOfSimpleStatement();
            } else {
                function->Statement = ParseBlockBody();
            }
            node->Attributes.push_back(std::move(function));
        } else if (id == tkInclude) {
            Accept();
            const std::string includeName = ExpectIdentifier();
            auto include = std::make_unique<TAttrClassInclude>(Current.Location());
            include->Name = includeName;
            EndOfSimpleStatement();
            node->Attributes.push_back(std::move(include));
        } else if (id == tkIdentifier) {
            const std::string propertyName = ExpectIdentifier();
            auto property = std::make_unique<TAttrClassProperty>(Current.Location());
            property->Name = propertyName;
            // The type is optional; without it FormDesc keeps its default.
            if (NextId() == tkColon)
                property->FormDesc = ParseTypeReference();
            EndOfSimpleStatement();
            node->Attributes.push_back(std::move(property));
        } else {
            // Any other token ends the member list, and the dedent demanded after the loop turns
            // anything but the end of the block into an error.
            break;
        }
    }
    Expect(tkDedent);
    return node;
}

TParserStatementPtr TParser::ParseFunction()
{
    Expect(tkDef);
    // A copy is kept so that the node is located at the keyword, while Current moves on to the
    // name.
    const TToken start = Current;
    auto node = std::make_unique<TParserDefFunction>(start);
    node->Name = ExpectIdentifier();
    ParseSignature(node->Signature, true);
    if (NextId() == tkExternal) {
        Accept();
        node->IsExternal = true;
        EndOfSimpleStatement();
    } else {
        node->Statement = ParseBlockBody();
    }
    return node;
}

// Shared by import and delete, which differ in the node they create; the caller has already seen
// the keyword but not taken it.
TParserStatementPtr TParser::ParseNames(bool import)
{
    Accept();
    std::unique_ptr<TParserStatement> node;
    // Points into the node on the heap, so it stays valid when the owning pointer is moved into
    // node.
    std::vector<std::string>* names = nullptr;
    if (import) {
        auto statement = std::make_unique<TParserImport>(Current);
        names = &statement->Names;
        node = std::move(statement);
    } else {
        auto statement = std::make_unique<TParserDelete>(Current);
        names = &statement->Names;
        node = std::move(statement);
    }
    names->push_back(ExpectIdentifier());
    while (NextId() == tkComma) {
        Accept();
        names->push_back(ExpectIdentifier());
    }
    EndOfSimpleStatement();
    return node;
}

TParserStatementPtr TParser::ParseDoLoop()
{
    Expect(tkDo);
    auto node = std::make_unique<TParserDoLoop>(Current);
    SkipEndOfLines();
    // Stopping at a dedent or the end of the text as well lets a missing loop word be reported by
    // the Expect below, rather than by an attempt to read another statement.
    while (NextId() != tkLoop && NextId() != tkDedent && NextId() != tkEndOfText) {
        node->Statements.push_back(ParseStatement());
        SkipEndOfLines();
    }
    Expect(tkLoop);
    if (NextId() == tkWhile || NextId() == tkUntil) {
        // The kinds are 0 for while, 1 for until and 2 for a loop without a condition, whose
        // Condition stays null. ParseLoop uses the same 0 and 1.
        node->LoopKind = NextId() == tkWhile ? 0 : 1;
        Accept();
        node->Condition = ParseExpression();
    } else {
        node->LoopKind = 2;
    }
    EndOfSimpleStatement();
    return node;
}

TParserStatementPtr TParser::ParseEnum()
{
    Expect(tkEnum);
    auto node = std::make_unique<TParserDefEnumeration>(Current);
    node->Name = ExpectIdentifier();
    Expect(tkLParenthesis);
    for (;;) {
        std::string name = ExpectIdentifier();
        // Stays null for a name without an assigned value. At least one name is required, since
        // the list is read before any comma is looked for.
        TParserExpressionPtr expression;
        if (NextId() == tkAssignment) {
            Accept();
            expression = ParseExpression();
        }
        node->AddValue(std::move(name), std::move(expression));
        if (NextId() != tkComma)
            break;
        Accept();
    }
    Expect(tkRParenthesis);
    EndOfSimpleStatement();
    return node;
}

TParserStatementPtr TParser::ParseFor()
{
    Expect(tkFor);
    auto node = std::make_unique<TParserFor>(Current);
    // Two tokens decide, because an identifier can also begin the expression: in "for i in list
    // do" i is the iterator, while in "for n do" n is the expression itself.
    if (NextId() == tkIdentifier && Peek(1).Id == tkIn) {
        node->Iterator = ExpectIdentifier();
        node->IteratorLocation = Current.Location();
        Expect(tkIn);
    }
    node->Expression1 = ParseExpression();
    // With a double dot the two expressions are the bounds of a range; otherwise Expression2 stays
    // null and Range keeps its default.
    if (NextId() == tkDoubleDot) {
        Accept();
        node->Range = true;
        node->Expression2 = ParseExpression();
    }
    Expect(tkDo);
    // The body ends the line itself, so no end of line is demanded after it, here or in the other
    // statements that finish with a body.
    node->Statement = ParseStatement();
    return node;
}

TParserStatementPtr TParser::ParseIf()
{
    Expect(tkIf);
    auto node = std::make_unique<TParserIf>(Current);
    node->ClauseIf = std::make_unique<TAttrClause>();
    node->ClauseIf->Condition = ParseExpression();
    Expect(tkThen);
    node->ClauseIf->Statement = ParseStatement();
    // The clauses keep their source order. A simple statement as a branch must end its line, so
    // elseif and else stand on a later line; with nested ifs that are not indented, the innermost
    // one reaches them first.
    while (NextId() == tkElseIf) {
        Accept();
        auto clause = std::make_unique<TAttrClause>();
        clause->Condition = ParseExpression();
        Expect(tkThen);
        clause->Statement = ParseStatement();
        node->ClausesElseIf.push_back(std::move(clause));
    }
    if (NextId() == tkElse) {
        Accept();
        node->ClauseElse = std::make_unique<TAttrClause>();
        node->ClauseElse->Statement = ParseStatement();
    }
    return node;
}

// The caller accepts while and until alike, so the keyword is taken unchecked and then read back
// from Current to set the kind.
TParserStatementPtr TParser::ParseLoop()
{
    Accept();
    auto node = std::make_unique<TParserLoop>(Current);
    node->LoopKind = Current.Id == tkWhile ? 0 : 1;
    node->Condition = ParseExpression();
    Expect(tkDo);
    node->Statement = ParseStatement();
    return node;
}

TParserStatementPtr TParser::ParseWith()
{
    Expect(tkWith);
    auto node = std::make_unique<TParserWith>(Current);
    node->Expression = ParseExpression();
    // The alias is optional and is left empty, with its location unset, when absent.
    if (NextId() == tkAs) {
        Accept();
        node->Alias = ExpectIdentifier();
        node->AliasLocation = Current.Location();
    }
    Expect(tkDo);
    node->Statement = ParseStatement();
    return node;
}

// The token after the identifier decides. A colon, external or an assignment makes it a plain
// variable name; otherwise a full expression is read and the token behind it tells what the
// statement is.
TParserStatementPtr TParser::ParseIdentifierStatement()
{
    const TTokenId after = Peek(1).Id;
    if (after == tkColon || after == tkExternal || after == tkAssignment) {
        Accept();
        auto node = std::make_unique<TParserVarName>(Current);
        node->Name = Current.Value.AsString;
        // The three parts are optional but come in this order, so a type may be followed by
        // external and then by a value.
        if (NextId() == tkColon)
            node->FormDesc = ParseTypeReference();
        if (NextId() == tkExternal) {
            Accept();
            node->IsExternal = true;
        }
        if (NextId() == tkAssignment) {
            Accept();
            node->AssignOp = opAssignment;
            node->Assignment = ParseExpression();
        }
        EndOfSimpleStatement();
        return node;
    }
    // The expression nodes below are located at this first token, not where the left side ended.
    const TToken first = Next();
    TParserExpressionPtr left = ParseExpression();
    if (NextId() == tkColonTilde) {
        auto node = std::make_unique<TParserVarExpression>(first);
        node->LSide = std::move(left);
        Accept();
        // A name counts as the iterator only when a vertical bar follows; otherwise the identifier
        // already belongs to the statement to run.
        if (NextId() == tkIdentifier && Peek(1).Id == tkVerticalBar) {
            node->Iterator = ExpectIdentifier();
            node->IteratorLocation = Current.Location();
            Expect(tkVerticalBar);
        }
        node->Statement = ParseStatement();
        return node;
    }
    TParserAssignmentOperator op = opAssignment;
    bool assignment = true;
    switch (NextId()) {
    case tkAssignment: op = opAssignment; break;
    case tkAsteriskEqual: op = opAsteriskEqual; break;
    case tkMinusEqual: op = opMinusEqual; break;
    case tkPlusEqual: op = opPlusEqual; break;
    case tkSlashEqual: op = opSlashEqual; break;
    // Not an assignment: op keeps a value that is then not used.
    default: assignment = false; break;
    }
    if (assignment) {
        auto node = std::make_unique<TParserVarExpression>(first);
        node->LSide = std::move(left);
        Accept();
        node->AssignOp = op;
        node->RSide = ParseExpression();
        EndOfSimpleStatement();
        return node;
    }
    // At the console a bare expression is printed, and this includes a call.
    if (Console) {
        auto node = std::make_unique<TParserPrint>(Current);
        node->Expressions.push_back(std::move(left));
        EndOfSimpleStatement();
        return node;
    }
    // In a module the outermost operation must be a call: "a.b()" may stand alone, while "a.b" and
    // "f().b" are errors.
    if (left->Code != opCall)
        Fail(std::string(LangRuntimeErrorFormat(35)), Current);
    auto node = std::make_unique<TParserVarExpression>(first);
    node->LSide = std::move(left);
    EndOfSimpleStatement();
    return node;
}

TParserStatementPtr TParser::ParsePrintList()
{
    auto node = std::make_unique<TParserPrint>(Next());
    node->Expressions.push_back(ParseExpression());
    while (NextId() == tkComma) {
        Accept();
        node->Expressions.push_back(ParseExpression());
    }
    EndOfSimpleStatement();
    return node;
}

// The loosest level. Brackets, arguments and parentheses all come back here, so counting the
// nesting in this one method covers the recursion of expressions. "a or b and c" becomes or(a,
// and(b, c)), since the operands are read by the tighter ParseAnd.
TParserExpressionPtr TParser::ParseExpression()
{
    Enter();
    TNestingLevel level(Nesting);
    TParserExpressionPtr left = ParseAnd();
    while (NextId() == tkOr) {
        Accept();
        // Copied before the right operand is read, because parsing it overwrites Current. The
        // operator methods below do the same so that errors can point to the operator.
        const TToken op = Current;
        left = std::make_unique<TParserExpression>(opOr, std::move(left), ParseAnd(), op);
    }
    return left;
}

TParserExpressionPtr TParser::ParseAnd()
{
    TParserExpressionPtr left = ParseNot();
    while (NextId() == tkAnd) {
        Accept();
        const TToken op = Current;
        left = std::make_unique<TParserExpression>(opAnd, std::move(left), ParseNot(), op);
    }
    return left;
}

// Binds looser than a comparison, so "not a < b" negates the whole comparison. The operand is read
// by ParseComparison, so a second not needs parentheses.
TParserExpressionPtr TParser::ParseNot()
{
    if (NextId() != tkNot)
        return ParseComparison();
    Accept();
    const TToken op = Current;
    return std::make_unique<TParserExpression>(opNot, ParseComparison(), op);
}

// Chains group to the left: "a < b < c" compares the result of the first comparison with c.
TParserExpressionPtr TParser::ParseComparison()
{
    TParserExpressionPtr left = ParseSum();
    for (;;) {
        TParserExprOperator code;
        switch (NextId()) {
        case tkEqual: code = opEqual; break;
        case tkNotEqual: code = opNotEqual; break;
        case tkLess: code = opLess; break;
        case tkLessOrEqual: code = opLessOrEqual; break;
        case tkGreater: code = opGreater; break;
        case tkGreaterOrEqual: code = opGreaterOrEqual; break;
        default: return left;
        }
        Accept();
        const TToken op = Current;
        left = std::make_unique<TParserExpression>(code, std::move(left), ParseSum(), op);
    }
}

// The loop wraps what it has so far as the left operand, so "a - b - c" becomes (a - b) - c. A
// sign in front of an operand is left to ParsePrefix.
TParserExpressionPtr TParser::ParseSum()
{
    TParserExpressionPtr left = ParseProduct();
    while (NextId() == tkPlus || NextId() == tkMinus) {
        const TParserExprOperator code = NextId() == tkPlus ? opBinaryPlus : opBinaryMinus;
        Accept();
        const TToken op = Current;
        left = std::make_unique<TParserExpression>(code, std::move(left), ParseProduct(), op);
    }
    return left;
}

// Operands are read with their prefix, so "-a * b" is (-a) * b.
TParserExpressionPtr TParser::ParseProduct()
{
    TParserExpressionPtr left = ParsePrefix();
    while (NextId() == tkAsterisk || NextId() == tkSlash) {
        const TParserExprOperator code = NextId() == tkAsterisk ? opAsterisk : opSlash;
        Accept();
        const TToken op = Current;
        left = std::make_unique<TParserExpression>(code, std::move(left), ParsePrefix(), op);
    }
    return left;
}

// Takes at most one prefix operator, which applies to the operand with all its postfixes:
// "-a.b(1)" negates the result of the call. A second prefix operator needs parentheses.
TParserExpressionPtr TParser::ParsePrefix()
{
    TParserExprOperator code;
    switch (NextId()) {
    case tkSizeOf: code = opSizeOf; break;
    case tkTypeOf: code = opTypeOf; break;
    case tkMinus: code = opUnaryMinus; break;
    case tkPlus: code = opUnaryPlus; break;
    default: return ParsePostfix();
    }
    Accept();
    const TToken op = Current;
    return std::make_unique<TParserExpression>(code, ParsePostfix(), op);
}

// Each postfix wraps the expression built so far, so "a.b[1](2)" is a call of an index of a member
// access. The loop ends at the first token that is no postfix.
TParserExpressionPtr TParser::ParsePostfix()
{
    TParserExpressionPtr left = ParsePrimary();
    for (;;) {
        switch (NextId()) {
        case tkLBracket: {
            Accept();
            const TToken op = Current;
            TParserExpressionPtr index = ParseExpression();
            Expect(tkRBracket);
            left = std::make_unique<TParserExpression>(opIndex, std::move(left), std::move(index), op);
            break;
        }
        case tkColonLBrace:
        case tkColonLBracket: {
            // Read before Accept moves on, as it also decides which closing token is expected
            // after the condition.
            const bool filter = NextId() == tkColonLBrace;
            Accept();
            const TToken op = Current;
            std::string name;
            // The item name is recognised by the bar behind it; without one the identifier starts
            // the condition and the name stays empty.
            if (NextId() == tkIdentifier && Peek(1).Id == tkVerticalBar) {
                name = ExpectIdentifier();
                Expect(tkVerticalBar);
            }
            TParserExpressionPtr condition = ParseExpression();
            Expect(filter ? tkRBrace : tkRBracket);
            left = std::make_unique<TParserExpression>(filter ? opListFilter : opListMap, std::move(left),
                                                       std::move(condition), op);
            left->Identifier = std::move(name);
            break;
        }
        case tkDot: {
            Accept();
            const TToken op = Current;
            std::string member = ExpectIdentifier();
            left = std::make_unique<TParserExpression>(opMemberAccess, std::move(left), op);
            left->Identifier = std::move(member);
            break;
        }
        case tkLParenthesis: {
            Accept();
            // Created before the arguments are read, while Current is still the left parenthesis,
            // which becomes the token of the call.
            auto call = std::make_unique<TParserExpression>(opCall, std::move(left), Current);
            if (NextId() != tkRParenthesis) {
                call->Arguments.push_back(ParseExpression());
                while (NextId() == tkComma) {
                    Accept();
                    call->Arguments.push_back(ParseExpression());
                }
            }
            Expect(tkRParenthesis);
            left = std::move(call);
            break;
        }
        default:
            return left;
        }
    }
}

TParserExpressionPtr TParser::ParsePrimary()
{
    switch (NextId()) {
    case tkIdentifier: {
        Accept();
        auto node = std::make_unique<TParserExpression>(opIdentifier, Current);
        node->Identifier = Current.Value.AsString;
        if (NextId() == tkDoubleColon) {
            Accept();
            // The first name turns out to be the module, so it is moved away before Identifier is
            // filled again: "Math::x" gives ModuleName "Math" and Identifier "x". The node keeps
            // the location of the module name.
            node->ModuleName = std::move(node->Identifier);
            node->Identifier = ExpectIdentifier();
        }
        return node;
    }
    case tkLBracket: {
        Accept();
        auto node = std::make_unique<TParserExpression>(opLitList, Current);
        // An empty list is allowed, but each comma must be followed by an expression.
        if (NextId() != tkRBracket) {
            node->Literal.AsList.push_back(ParseExpression());
            while (NextId() == tkComma) {
                Accept();
                node->Literal.AsList.push_back(ParseExpression());
            }
        }
        Expect(tkRBracket);
        return node;
    }
    case tkLitBoolean: {
        Accept();
        auto node = std::make_unique<TParserExpression>(opLitBoolean, Current);
        node->Literal.AsBoolean = Current.Value.AsBoolean;
        return node;
    }
    case tkLitInteger: {
        Accept();
        auto node = std::make_unique<TParserExpression>(opLitInteger, Current);
        node->Literal.AsInteger = Current.Value.AsInteger;
        return node;
    }
    case tkLitReal: {
        Accept();
        auto node = std::make_unique<TParserExpression>(opLitReal, Current);
        node->Literal.AsReal = Current.Value.AsReal;
        return node;
    }
    case tkLitString: {
        Accept();
        auto node = std::make_unique<TParserExpression>(opLitString, Current);
        node->Literal.AsString = Current.Value.AsString;
        return node;
    }
    case tkLitVariant: {
        Accept();
        auto node = std::make_unique<TParserExpression>(opLitVariant, Current);
        node->Literal.AsVariant = Current.Value.AsVariant;
        return node;
    }
    case tkLParenthesis: {
        Accept();
        // Parentheses leave no node of their own; the shape of the tree already holds the
        // grouping.
        TParserExpressionPtr inner = ParseExpression();
        Expect(tkRParenthesis);
        return inner;
    }
    default:
        Expected("A literal, an identifier or a left parenthesis");
    }
}

}  // namespace vialtro

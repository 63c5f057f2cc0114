#pragma once
// The recursive-descent parser of the script language: a token array of the
// scanner becomes a syntax tree. Three entry points: a whole module, the
// statements typed into the console, and one expression. The first syntax
// error raises ELangSyntaxError, except in the tolerant mode (ParseTo),
// where a simple statement that does not parse becomes an incorrect
// statement and parsing goes on with the next line.
//
// Nesting of blocks and expressions is capped (MaxNesting levels, fewer
// where the thread's stack runs low first): deeper input raises a syntax
// error at the offending token instead of exhausting the stack.
#include "script/interpreter/syntax_tree.h"
#include "script/interpreter/token.h"

#include <memory>
#include <string>

namespace vialtro {

class TParser {
public:
    static constexpr int MaxNesting = 1000;

    TParser() = default;

    std::unique_ptr<TParserDefModule> ParseModule(const TTokenArray& tokens);
    TParserStatementList ParseInteractiveStatements(const TTokenArray& tokens);
    TParserExpressionPtr ParseInteractiveExpression(const TTokenArray& tokens);

    // The token consumed last.
    TToken Current;
    int32_t TokenIndex = 0;
    // Tolerant mode, for type inference.
    bool ParseTo = false;
    // The cursor of type inference; kept here, not read by parsing.
    std::string ParseToSourceFile;
    int32_t ParseToLineIndex = 0;

private:
    void Start(const TTokenArray& tokens);
    const TToken& Next() const;
    const TToken& Peek(int n) const;
    TTokenId NextId() const { return Next().Id; }
    void Accept();
    void Expect(TTokenId id);
    std::string ExpectIdentifier();
    [[noreturn]] void Expected(std::string_view what) const;
    [[noreturn]] void Fail(const std::string& message, const TToken& at) const;
    void SkipEndOfLines();
    void EndOfSimpleStatement();
    void Enter();
    void Leave() { --Nesting; }

    TParserStatementPtr ParseStatement();
    TParserStatementPtr ParseSimpleStatement();
    TParserStatementPtr ParseBlockBody();
    TParserStatementPtr ParseClass();
    TParserStatementPtr ParseFunction();
    TParserStatementPtr ParseDoLoop();
    TParserStatementPtr ParseEnum();
    TParserStatementPtr ParseFor();
    TParserStatementPtr ParseIf();
    TParserStatementPtr ParseNames(bool import);
    TParserStatementPtr ParseLoop();
    TParserStatementPtr ParseWith();
    TParserStatementPtr ParseIdentifierStatement();
    TParserStatementPtr ParsePrintList();
    TAttrType ParseTypeReference();
    void ParseSignature(TAttrFunctionSignature& signature, bool returnType);

    TParserExpressionPtr ParseExpression();
    TParserExpressionPtr ParseAnd();
    TParserExpressionPtr ParseNot();
    TParserExpressionPtr ParseComparison();
    TParserExpressionPtr ParseSum();
    TParserExpressionPtr ParseProduct();
    TParserExpressionPtr ParsePrefix();
    TParserExpressionPtr ParsePostfix();
    TParserExpressionPtr ParsePrimary();

    const TTokenArray* Tokens = nullptr;
    TToken EndToken;
    bool Console = false;
    int Nesting = 0;
};

}  // namespace vialtro

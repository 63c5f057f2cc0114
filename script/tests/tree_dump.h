#pragma once
// A compact text of a syntax tree for the tests: statements and expressions
// in prefix form.
#include "script/interpreter/syntax_tree.h"

#include <string>

namespace vialtro::test {

std::string DumpExpression(const TParserExpression* e);
std::string DumpStatement(const TParserStatement* s);
std::string DumpStatements(const TParserStatementList& list);

}  // namespace vialtro::test

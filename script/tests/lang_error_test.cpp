/*
 * Checks how script errors get their text and their position. A number picks a format, the
 * arguments fill it, and the finished text arrives as the exception's what(). The later tests
 * catch errors by their base class and call Fill, which puts class, message, position and source
 * into the run time's RunResults. A lexical error brings the position the scanner stopped at,
 * while a run-time error depends on the statement and location the run time holds.
 */
#include "script/interpreter/lang_error.h"
#include "script/interpreter/scanner.h"
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;

namespace {

// Takes a plain function pointer, so the lambdas passed here cannot capture anything. Exceptions
// of another type escape and fail the test. No statement is being run, hence the check for a null
// Statement.
std::string Raised(void (*raise)())
{
    try {
        raise();
    } catch (const ELangRuntimeError& e) {
        EXPECT_EQ(e.Statement, nullptr);
        return e.what();
    }
    return "nothing raised";
}

}  // namespace

TEST(ScriptErrors, RuntimeMessagesAreFormattedFromTheTableByNumber)
{
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(6, {0, 4, 7}); }), "List index out of bounds [0..4]: 7");
    // The number is padded to three digits: 11 becomes E011 and 4 becomes E004.
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(0, {11}); }), "Internal error E011");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(0, {4}); }), "Internal error E004");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeError(19); }), "Not a function");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(25, {3, 2}); }), "Incorrect parameter count: 3 instead of 2");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(13, {std::string("System.Integer"), std::string("System.Real")}); }),
              "Expression must evaluate to type System.Integer (instead of System.Real)");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(15, {std::string("x")}); }), "Identifier already exists: 'x'");
    EXPECT_EQ(LangRuntimeErrorFormat(46), "Cannot execute external function");
    EXPECT_EQ(LangRuntimeErrorFormat(35), "Stand alone expression must use the function call operator");
    // 47 and -1 have no format and give an empty text instead of raising.
    EXPECT_TRUE(LangRuntimeErrorFormat(47).empty());
    EXPECT_TRUE(LangRuntimeErrorFormat(-1).empty());
}

TEST(ScriptErrors, OnlyAFirstLetterFromAToZIsCapitalised)
{
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorText("cannot do that"); }), "Cannot do that");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorText("3 things"); }), "3 things");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorText("\xE1\xE2"); }), "\xE1\xE2");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorText(""); }), "");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorTextFmt("module %s: %d", {std::string("m"), 5}); }), "Module m: 5");
}

TEST(ScriptErrors, AFormatWithAMissingArgumentIsKeptAsWritten)
{
    EXPECT_EQ(FormatLangRuntimeError(6, {1}), "List index out of bounds [%d..%d]: %d");
    // One argument is enough for this format, but 5 is a number where %s wants a text, so the
    // format stays unfilled.
    EXPECT_EQ(FormatLangRuntimeError(28, {5}), "Unknown identifier: '%s'");
}

TEST(ScriptErrors, AllScriptErrorsShareOneBase)
{
    try {
        RaiseLangRuntimeError(5);
    } catch (const ELangException& e) {
        EXPECT_NE(dynamic_cast<const ELangError*>(&e), nullptr);
        EXPECT_NE(dynamic_cast<const EVialtroError*>(&e), nullptr);
    }
}

TEST(ScriptErrors, ErrorsFillTheRunResultsWithTheirPosition)
{
    vialtro::test::TTestRunTime rt;
    TScanner scanner;
    try {
        scanner.Scan("m.txt", "x = 1\r  y = '");
        FAIL();
    } catch (ELangLexicalError& e) {
        e.Fill(rt);
    }
    EXPECT_EQ(rt.RunResults.ErrorClass, ecLexicalError);
    EXPECT_EQ(rt.RunResults.ErrorMsg, "Unterminated text literal");
    EXPECT_EQ(rt.RunResults.SourceFile, "m.txt");
    EXPECT_EQ(rt.RunResults.SourceText, "x = 1\r  y = '");
    EXPECT_EQ(rt.RunResults.LineIndex, 2);
    EXPECT_EQ(rt.RunResults.LineCol, 7);
    EXPECT_EQ(rt.RunResults.CharIndex, 13);

    // Before any statement ran a run-time error has no position and no
    // statement.
    rt.RunResults.Clear();
    try {
        RaiseLangRuntimeError(30);
    } catch (ELangRuntimeError& e) {
        e.Fill(rt);
        EXPECT_EQ(e.Statement, nullptr);
    }
    EXPECT_EQ(rt.RunResults.ErrorClass, ecRuntimeError);
    EXPECT_EQ(rt.RunResults.LineIndex, 0);
    EXPECT_TRUE(rt.RunResults.SourceFile.empty());

    TScanner s2;
    s2.Scan("m.txt", "f()");
    TParserBreak statement(s2.Tokens[0]);
    // Sets by hand what a running statement would leave in the run time, so that Fill has the
    // position of the token f to report.
    rt.Statement = &statement;
    rt.Location = s2.Tokens[0].Location();
    try {
        RaiseLangRuntimeErrorFmt(28, {std::string("f")});
    } catch (ELangRuntimeError& e) {
        e.Fill(rt);
        EXPECT_EQ(e.Statement, &statement);
    }
    EXPECT_EQ(rt.RunResults.ErrorMsg, "Unknown identifier: 'f'");
    EXPECT_EQ(rt.RunResults.LineIndex, 1);
    EXPECT_EQ(rt.RunResults.LineCol, 1);
    EXPECT_EQ(rt.RunResults.SourceText, "f()");
}

#include "script/interpreter/lang_error.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;

namespace {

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
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(0, {11}); }), "Internal error E011");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(0, {4}); }), "Internal error E004");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeError(19); }), "Not a function");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(25, {3, 2}); }), "Incorrect parameter count: 3 instead of 2");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(13, {std::string("System.Integer"), std::string("System.Real")}); }),
              "Expression must evaluate to type System.Integer (instead of System.Real)");
    EXPECT_EQ(Raised([] { RaiseLangRuntimeErrorFmt(15, {std::string("x")}); }), "Identifier already exists: 'x'");
    EXPECT_EQ(LangRuntimeErrorFormat(46), "Cannot execute external function");
    EXPECT_EQ(LangRuntimeErrorFormat(35), "Stand alone expression must use the function call operator");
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
